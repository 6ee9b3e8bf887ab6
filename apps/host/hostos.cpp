#include "hostos.h"

#include <csignal>
#include <filesystem>

#if defined(_WIN32)
#  include <io.h>
#  include <windows.h>
#else
#  include <signal.h>
#  include <sys/ioctl.h>
#  include <unistd.h>
#endif

namespace host {
namespace {

// The signal that asked the operation to stop (SIGINT for Ctrl-C), 0 while none has.
volatile std::sig_atomic_t g_stopSignal = 0;

#if defined(_WIN32)
BOOL WINAPI OnConsoleCtrl(DWORD type) {
    if ((type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) || g_stopSignal) return FALSE;
    g_stopSignal = type == CTRL_C_EVENT ? SIGINT : SIGTERM;
    return TRUE;
}
#else
// The first signal only asks the driver to stop, so that it takes back a command DibalCom has
// not taken and the summary is still written; any second one ends the program the usual way.
void OnStopSignal(int signal) {
    if (g_stopSignal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_stopSignal = signal;
}
#endif

}  // namespace

char PathSeparator() {
#if defined(_WIN32)
    return '\\';
#else
    return '/';
#endif
}

std::string ExecutableDir() {
    std::filesystem::path self;
#if defined(_WIN32)
    char buf[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    self = std::string(buf, n);
#else
    std::error_code ec;
    self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
#endif
    std::string dir = self.parent_path().string();
    if (!dir.empty() && dir.back() != PathSeparator()) dir += PathSeparator();
    return dir;
}

void PrepareConsole() {
#if defined(_WIN32)
    SetConsoleOutputCP(CP_UTF8);
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode))
        SetConsoleMode(out, mode | 0x0004 /* ENABLE_VIRTUAL_TERMINAL_PROCESSING */);
#endif
}

bool StdoutIsTerminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stdout)) != 0;
#else
    return isatty(STDOUT_FILENO) != 0;
#endif
}

int TerminalWidth() {
#if defined(_WIN32)
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
#endif
    return 80;
}

void InstallInterruptHandler() {
#if defined(_WIN32)
    SetConsoleCtrlHandler(OnConsoleCtrl, TRUE);
#else
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sa.sa_flags = 0;
    sigemptyset(&sa.sa_mask);
    // Schedulers and service managers stop programs with SIGTERM, a closed session hangs up.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sa.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &sa, nullptr);
#endif
}

bool InterruptRequested() { return g_stopSignal != 0; }

int InterruptSignal() { return g_stopSignal; }

}  // namespace host
