// TKSLibrary: the callback table, the language service and the driver's current library.
#include "plugin/kslibrary.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <new>
#include <vector>

#include "runtime/exceptions.h"

namespace {

// The libraries that exist, in the order they were registered.
struct Registered {
    std::mutex mutex;
    std::vector<TKSLibrary*> libraries;
};

// Never destroyed, so a library released while the process ends still finds it.
Registered& TheRegistered() {
    alignas(Registered) static unsigned char storage[sizeof(Registered)];
    static Registered* registered = new (storage) Registered;
    return *registered;
}

// The library of the exported call running on this thread.
thread_local TKSLibrary* t_running = nullptr;

// Accepted callback types in slot order.
constexpr int kSlotTypes[] = {5, 6, 11, 12, 13, 14, 15, 32, 16, 17, 18,
                              19, 20, 21, 22, 23, 24, 25, 28, 31, 33};

}  // namespace

TKSLibrary::TKSLibrary(int hostContext) : hostContext_(hostContext) {
    Registered& r = TheRegistered();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.libraries.push_back(this);
}

TKSLibrary::~TKSLibrary() {
    Registered& r = TheRegistered();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.libraries.erase(std::remove(r.libraries.begin(), r.libraries.end(), this),
                      r.libraries.end());
    // The last one gone leaves no block behind (the library itself may be unloaded next).
    if (r.libraries.empty()) std::vector<TKSLibrary*>().swap(r.libraries);
}

int TKSLibrary::ShowWindow(TKSActionBase*, int, char*, int*, bool) { return 0; }

void TKSLibrary::VerifySessionType(int sessionHandle, const std::string&) {
    if (sessionHandle != 0)
        throw Exception(GetString(LgTools(), "kstools_KSLib", "TKSLibraWeryfikuExceptio", 0,
                                  "Niezgodny typ sesji w sterowniku"));
}

void TKSLibrary::KeepSessionAlive(int*, std::string&, int, bool) {}

int TKSLibrary::SlotOfType(int type) {
    static_assert(std::size(kSlotTypes) == sizeof(slots_) / sizeof(slots_[0]));
    for (int i = 0; i < static_cast<int>(std::size(kSlotTypes)); ++i)
        if (kSlotTypes[i] == type) return i;
    return -1;
}

void TKSLibrary::RegisterCallback(void* function, int type) {
    if (type == TARGO_CB_LANGUAGE) {
        // Only the function changes: a call running now may still hold the service.
        lgTools_.SetFunction(reinterpret_cast<TargoLanguageFunction>(function));
        return;
    }
    const int slot = SlotOfType(type);
    if (slot >= 0) slots_[slot] = function;
}

void* TKSLibrary::Callback(int type) const {
    const int slot = SlotOfType(type);
    return slot >= 0 ? slots_[slot] : nullptr;
}

TKSLibrary* TKSLibrary::Current() {
    Registered& r = TheRegistered();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.libraries.empty() ? nullptr : r.libraries.back();
}

TKSLibrary* TKSLibrary::Running() { return t_running; }

TKSLibrary::RunningScope::RunningScope(TKSLibrary* library) noexcept
    : outer_(t_running), language_(library ? &library->lgTools_ : nullptr) {
    t_running = library;
}

TKSLibrary::RunningScope::~RunningScope() { t_running = outer_; }
