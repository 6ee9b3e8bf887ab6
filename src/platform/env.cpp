// The current Env and its replacement in tests; the route of message boxes.
#include "platform/env.h"

#include <string>

#include "platform/platform.h"

namespace platform {

namespace {
MessageBoxRoute g_messageRoute = nullptr;
void* g_messageRouteContext = nullptr;
}  // namespace

void SetMessageBoxRoute(MessageBoxRoute route, void* context) {
    g_messageRoute = route;
    g_messageRouteContext = context;
}

// The route set last, for the POSIX message box.
void RouteMessage(const std::string& text, const std::string& caption) {
    if (g_messageRoute != nullptr) g_messageRoute(g_messageRouteContext, text, caption);
}

namespace {

Env* g_current = nullptr;

}  // namespace

Env& env() {
    if (g_current != nullptr) return *g_current;
    // Asked once: the system's object lives in another file, and this is asked on every call.
    static Env& system = DefaultEnv();
    return system;
}

std::string TemporaryPathFor(const std::string& path) {
    std::size_t nameStart = path.size();
    while (nameStart > 0 && !IsPathSeparator(path[nameStart - 1])) --nameStart;
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart) dot = path.size();
    return path.substr(0, dot) + "." + std::to_string(env().ProcessId()) + ".tmp";
}

ScopedEnv::ScopedEnv(Env& replacement) : previous_(g_current) { g_current = &replacement; }

ScopedEnv::~ScopedEnv() { g_current = previous_; }

}  // namespace platform
