/*
 * Loads the driver's shared library and binds its exported functions into a DriverApi. Load either
 * binds every name or leaves the Driver as it was. The library handle is held until the Driver is
 * destroyed or loads another library.
 */
#include "driver.h"

#include <type_traits>

#include "host_texts.h"
#include "hostos.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#  include <unistd.h>
#endif

namespace host {
namespace {

void* OpenLibrary(const std::string& path, std::string& error) {
#if defined(_WIN32)
    HMODULE h = LoadLibraryA(path.c_str());
    if (!h)
        error = Formatted(Text("CannotLoad"), path.c_str(),
                          Formatted(Text("LoadErrorCode"),
                                    std::to_string(GetLastError()).c_str()).c_str());
    return reinterpret_cast<void*>(h);
#else
    // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here rather than
    // at a later call. RTLD_LOCAL keeps the driver's symbols out of lookups made for other
    // libraries.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        // dlerror may answer null, in which case the message gets no reason appended.
        const char* why = dlerror();
        error = Formatted(Text("CannotLoad"), path.c_str(),
                          why ? (std::string(": ") + why).c_str() : "");
    }
    return h;
#endif
}

void CloseLibrary(void* handle) {
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

void* Symbol(void* handle, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

}  // namespace

Driver::~Driver() {
    if (handle_) CloseLibrary(handle_);
}

const char* Driver::FileName() {
#if defined(_WIN32)
    return "skalnix.dll";
#else
    return "libskalnix.so";
#endif
}

// On Windows, or without SKALNIX_INSTALLED_DRIVER, the path beside the program is answered even
// when no file is there.
std::string Driver::DefaultPath() {
    const std::string beside = ExecutableDir() + FileName();
#if !defined(_WIN32) && defined(SKALNIX_INSTALLED_DRIVER)
    // Installed, the host sits in bin/ and the driver in the prefix's library directory.
    if (access(beside.c_str(), F_OK) != 0) return ExecutableDir() + SKALNIX_INSTALLED_DRIVER;
#endif
    return beside;
}

bool Driver::Load(const std::string& path, std::string& error) {
    void* h = OpenLibrary(path, error);
    if (!h) return false;
    DriverApi api;
    std::string missing;
    // Every missing name is recorded, comma separated, so one error lists them all. The slot still
    // receives the null pointer.
    auto bind = [&](auto& slot, const char* name) {
        void* p = Symbol(h, name);
        if (!p) missing += std::string(missing.empty() ? "" : ", ") + name;
        // decltype(slot) is a reference to the slot's function pointer type, which
        // remove_reference_t strips to give the type to cast to.
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(p);
    };
    bind(api.TypBiblioteki, "TargoDLLTypBiblioteki");
    bind(api.Wlasciwosci, "TargoDLLWlasciwosci");
    bind(api.Parametr, "TargoDLLParametr");
    bind(api.TekstListyParametru, "TargoDLLTekstListyParametru");
    bind(api.SerKasOpisOkna, "TargoDLLSerKasOpisOkna");
    bind(api.UstawJezykKomponentow, "TargoDLLUstawJezykKomponentow");
    bind(api.RejestrujBiblioteke, "TargoDLLRejestrujBiblioteke");
    bind(api.RejestrujCallback, "TargoDLLRejestrujCallback");
    bind(api.ZwolnijBiblioteke, "TargoDLLZwolnijBiblioteke");
    bind(api.WlasciwosciUrzadzenia, "TargoDLLWlasciwosciUrzadzenia");
    bind(api.SerKasJakSzukacParagonu, "TargoDLLSerKasJakSzukacParagonu");
    bind(api.SerKasPokazOkno, "TargoDLLSerKasPokazOkno");
    bind(api.SerKasNazwaZasobuDzielonego, "TargoDLLSerKasNazwaZasobuDzielonego");
    bind(api.SerKasOperacja, "TargoDLLSerKasOperacja");
    bind(api.SerKasPodtrzymajSesje, "TargoDLLSerKasPodtrzymajSesje");
    // The new library is closed, and any previously loaded one stays bound.
    if (!missing.empty()) {
        error = Formatted(Text("LacksExports"), path.c_str(), missing.c_str());
        CloseLibrary(h);
        return false;
    }
    // Only a fully bound library replaces the old handle, which is closed first.
    if (handle_) CloseLibrary(handle_);
    handle_ = h;
    api_ = api;
    return true;
}

}  // namespace host
