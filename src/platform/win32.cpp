// The platform layer on Windows: the ANSI (...A) API, since every text is Windows-1250 bytes;
// only the message box goes through the wide API, converted from Windows-1250.
#include "platform/cp1250_text.h"
#include "platform/platform.h"
#include "platform/stream_file.h"
#include "platform/system_env.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>

// windows.h maps these names to their ...A forms; the layer's own functions keep theirs.
#undef DeleteFile
#undef MessageBox
#undef ReplaceFile

namespace platform {

namespace {

// The one translation of a failed Windows call: what was attempted, on which path, and the
// system's own text for the error code.
Status WindowsError(const char* what, const std::string& path, DWORD error) {
    // FormatMessage allocates the text itself and stores its address in text, which LocalFree
    // releases below.
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // When the system has no text for the code, the number stands in, e.g. "error 5".
    std::string system = length != 0 && text != nullptr ? std::string(text, length)
                                                        : "error " + std::to_string(error);
    if (text != nullptr) LocalFree(text);
    // System texts end in a line break; trimming it keeps the message on one line after the path.
    while (!system.empty() && (system.back() == '\r' || system.back() == '\n' || system.back() == ' '))
        system.pop_back();
    return Status::Error(what, path, system);
}

// INVALID_FILE_ATTRIBUTES comes back both for a missing path and for one that cannot be queried.
DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

std::string StripTrailingSeparators(std::string path) {
    // Trailing slashes go, but a drive root keeps its own: "C:\a\\" becomes "C:\a", "C:\" stays,
    // and a lone "\" stays since size must exceed one.
    while (path.size() > 1 && IsPathSeparator(path.back()) && path[path.size() - 2] != ':') {
        path.pop_back();
    }
    return path;
}

// Set by SetOwnerWindow and used as the owner of every message box; null shows the box without an
// owner.
void* g_ownerWindow = nullptr;

bool IsDirectory(const std::string& path) {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

Env& DefaultEnv() {
    // Built on first call; a function-local static is initialised once, even with concurrent first
    // calls.
    static SystemEnv env;
    return env;
}

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

bool SystemEnv::FileExists(const std::string& path) {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool SystemEnv::DirectoryExists(const std::string& path) { return IsDirectory(path); }

bool SystemEnv::PathExists(const std::string& path) {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

Status SystemEnv::CreateDirectories(const std::string& path) {
    // An empty path fails at once instead of recursing.
    if (path.empty()) return WindowsError("Cannot create directory", path, ERROR_PATH_NOT_FOUND);
    const std::string dir = StripTrailingSeparators(path);
    if (DirectoryExists(dir)) return Status();
    // Parents are made first by recursion: for "C:\a\b" the parent "C:\a" is made, whose own
    // parent "C:" is a drive and skipped.
    const auto cut = dir.find_last_of("\\/");
    if (cut != std::string::npos && cut > 0) {
        const std::string parent = dir.substr(0, cut);
        // A parent that cannot be made shows in the failure to make the directory itself.
        if (!(parent.size() == 2 && parent[1] == ':')) (void)CreateDirectories(parent);
    }
    // The result is judged by whether the directory exists afterwards, so one made meanwhile by
    // someone else still counts as success.
    const DWORD error = CreateDirectoryA(dir.c_str(), nullptr) ? 0 : GetLastError();
    if (DirectoryExists(dir)) return Status();
    // A file at the name fails CreateDirectoryA and is not a directory, so it lands here;
    // ERROR_DIRECTORY covers the case where no error code was left.
    return WindowsError("Cannot create directory", dir, error != 0 ? error : ERROR_DIRECTORY);
}

Status SystemEnv::DeleteFile(const std::string& path) {
    // Only plain files are removed; the reason comes straight from GetLastError.
    if (DeleteFileA(path.c_str()) == 0) return WindowsError("Cannot delete file", path, GetLastError());
    return Status();
}

Status SystemEnv::RenameFile(const std::string& from, const std::string& to) {
    // MoveFileA refuses an existing target, so this never replaces anything.
    if (MoveFileA(from.c_str(), to.c_str()) == 0)
        return WindowsError("Cannot rename file", from, GetLastError());
    return Status();
}

// MoveFileEx replaces the target in one step. A failure is the target's when the source is
// there and something at the target refused to go (a directory, a file in use or read-only).
Status SystemEnv::ReplaceFile(const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return Status();
    const DWORD error = GetLastError();
    // When the source is gone the failure is reported against the source, as a rename.
    if (PathExists(from) && PathExists(to))
        return WindowsError("Cannot replace file", to, error).WithCode(StatusCode::kTargetInTheWay);
    return WindowsError("Cannot rename file", from, error);
}

Status SystemEnv::CreateNewFile(const std::string& path, const std::string& data) {
    // CREATE_NEW fails on any existing name, and share mode 0 keeps others out while the data is
    // written.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return WindowsError("Cannot create file", path, GetLastError());
    DWORD written = 0;
    // The whole content goes in one WriteFile call; a short count is a failure too.
    const BOOL ok = WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    const DWORD error = ok ? 0 : GetLastError();
    // The handle is closed before any failure is reported, so no handle stays open on either path.
    CloseHandle(h);
    if (!ok || written != data.size())
        return WindowsError("Cannot write file", path, error != 0 ? error : ERROR_WRITE_FAULT);
    return Status();
}

std::vector<std::string> SystemEnv::FindFiles(const std::string& pattern,
                                              bool plainFilesOnly) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(pattern.c_str(), &found);
    // No match and an invalid pattern both give an empty list.
    if (h == INVALID_HANDLE_VALUE) return names;
    const DWORD excluded =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    do {
        // cFileName is the bare name, without the directory part of the pattern.
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        // With plainFilesOnly, directories, hidden and system files are all left out.
        if (plainFilesOnly && (found.dwFileAttributes & excluded)) continue;
        names.push_back(name);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
}

std::string SystemEnv::ShortPathName(const std::string& path) {
    // With no buffer the call returns the size needed, terminator included.
    const DWORD needed = GetShortPathNameA(path.c_str(), nullptr, 0);
    if (needed == 0) return {};
    std::string buffer(needed, '\0');
    const DWORD length = GetShortPathNameA(path.c_str(), buffer.data(), needed);
    // A length at or beyond the buffer means the result no longer fits, and an empty string is
    // returned as for any failure.
    if (length == 0 || length >= needed) return {};
    buffer.resize(length);
    return buffer;
}

namespace {

class WindowsStartedProgram : public StartedProgram {
public:
    explicit WindowsStartedProgram(HANDLE process) : process_(process) {}
    // The process handle is closed here; the program itself keeps running.
    ~WindowsStartedProgram() override { CloseHandle(process_); }
    // A zero wait only polls: WAIT_TIMEOUT means the process has not ended.
    bool Running() override { return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

private:
    HANDLE process_;
};

}  // namespace

Status SystemEnv::StartProgram(const std::string& program, const std::string& workDir,
                               std::unique_ptr<StartedProgram>* started) {
    // Cleared first so the caller sees no handle on any failure.
    if (started) started->reset();
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof(info);
    // Keep the process handle, wait for the shell's start-up to finish (0x140), and never let the
    // shell show its own error box: the failure is returned and reported by the driver, and a
    // modal box would hold the host's thread until someone closes it (forever when unattended).
    info.fMask = 0x140 | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "Open";
    info.lpFile = program.c_str();
    info.lpParameters = nullptr;
    // lpDirectory becomes the started program's working directory.
    info.lpDirectory = workDir.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&info)) return WindowsError("Cannot start program", program, GetLastError());
    // The driver never waits for it; the handle only tells whether it still runs. The shell
    // may hand over a running program without a handle: then nothing can be told.
    if (info.hProcess) {
        if (started)
            *started = std::make_unique<WindowsStartedProgram>(info.hProcess);
        else
            CloseHandle(info.hProcess);
    }
    return Status();
}

std::FILE* OpenStream(const std::string& path, const char* mode) {
    if (path.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    // The empty path above fails with ENOENT without reaching fopen, so callers can always read
    // errno.
    return std::fopen(path.c_str(), mode);  // the ANSI name, as every path of this build
}

std::FILE* OpenAppendStream(const std::string& path, Status& status) {
    if (path.empty() || IsDirectory(path)) {
        status = WindowsError("Cannot open file", path,
                              path.empty() ? ERROR_PATH_NOT_FOUND : ERROR_DIRECTORY);
        return nullptr;
    }
    // OPEN_ALWAYS creates the file when missing; sharing stays wide so readers and other appenders
    // can open it too.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        status = WindowsError("Cannot open file", path, GetLastError());
        return nullptr;
    }
    // A byte far beyond any content is the append lock: Windows locks bar other handles from
    // the bytes they cover, and the content itself must stay writable through the stream.
    OVERLAPPED beyondContent{};
    beyondContent.OffsetHigh = 0x7FFFFFFF;
    // Without LOCKFILE_FAIL_IMMEDIATELY this call blocks until whoever holds the lock closes the
    // file.
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &beyondContent)) {
        status = WindowsError("Cannot lock file", path, GetLastError());
        CloseHandle(handle);
        return nullptr;
    }
    // On success the descriptor owns the handle, so from here closing the descriptor closes the
    // handle and gives the lock up.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_APPEND | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        status = WindowsError("Cannot open file", path, ERROR_TOO_MANY_OPEN_FILES);
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "a+b");
    if (stream == nullptr) {
        // _close releases the handle and with it the lock.
        _close(fd);
        status = WindowsError("Cannot open file", path, ERROR_TOO_MANY_OPEN_FILES);
    }
    return stream;
}

std::FILE* CreateNewStream(const std::string& path, Status& status) {
    if (path.empty()) {
        status = WindowsError("Cannot create file", path, ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    // CREATE_NEW fails on any existing name, a link included, instead of opening it.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        status = WindowsError("Cannot create file", path, error);
        // A directory at the name is refused as access denied.
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
            (error == ERROR_ACCESS_DENIED && Attributes(path) != INVALID_FILE_ATTRIBUTES))
            status = status.WithCode(StatusCode::kTargetInTheWay);
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        // The file was just made by this call, so removing it leaves no empty file behind when no
        // stream can be made.
        DeleteFileA(path.c_str());
        status = WindowsError("Cannot create file", path, ERROR_TOO_MANY_OPEN_FILES);
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "r+b");
    if (stream == nullptr) {
        _close(fd);
        DeleteFileA(path.c_str());
        status = WindowsError("Cannot create file", path, ERROR_TOO_MANY_OPEN_FILES);
    }
    return stream;
}

bool SeekFile(std::FILE* file, std::int64_t offset, int origin) {
    // The 64-bit seek reaches offsets past 2 GiB; a null stream fails instead of crashing.
    return file != nullptr && _fseeki64(file, offset, origin) == 0;
}

// -1 marks both a null stream and a failed tell.
std::int64_t TellFile(std::FILE* file) { return file == nullptr ? -1 : _ftelli64(file); }

bool TruncateFile(std::FILE* file, std::int64_t size) {
    // Buffered writes are flushed first so they land before the size changes and are not written
    // past the new end afterwards.
    if (file == nullptr || size < 0 || std::fflush(file) != 0) return false;
    return _chsize_s(_fileno(file), size) == 0;
}

// Advising the system about a large block has no Windows counterpart here, so this does nothing.
void AdviseLargeBlock(void*, std::size_t) {}

void SystemEnv::SleepMs(int milliseconds) {
    // A negative wait is clamped to zero instead of turning into a huge DWORD.
    Sleep(static_cast<DWORD>(milliseconds < 0 ? 0 : milliseconds));
}

// GetVersion sets its high bit only on the non-NT systems.
bool SystemEnv::IsWindowsNT() { return (GetVersion() & 0x80000000u) == 0; }

unsigned long SystemEnv::ProcessId() { return GetCurrentProcessId(); }

std::int64_t SystemEnv::NowMicros() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    // Whole seconds and the remainder are scaled apart so counter times a million cannot overflow:
    // with frequency 10,000,000 and counter 25,000,003 this gives 2 × 1,000,000 + 5,000,003 ×
    // 1,000,000 / 10,000,000 = 2,500,000.
    return static_cast<std::int64_t>(counter.QuadPart / frequency.QuadPart * 1000000 +
                                     counter.QuadPart % frequency.QuadPart * 1000000 /
                                         frequency.QuadPart);
}

LocalTime SystemEnv::LocalNow() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

namespace {

class WindowsFileLock : public FileLock {
public:
    explicit WindowsFileLock(HANDLE file) : file_(file) {}
    // The lock lives exactly as long as this object.
    ~WindowsFileLock() override { CloseHandle(file_); }  // closing the file gives the lock up

private:
    HANDLE file_;
};

}  // namespace

Status SystemEnv::TryLockFile(const std::string& path, std::unique_ptr<FileLock>& lock) {
    lock.reset();
    // Read access is all LockFileEx needs: a lock file another user created must lock too.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return WindowsError("Cannot lock file", path, GetLastError());
    OVERLAPPED whole{};
    // Only the first byte is locked, and LOCKFILE_FAIL_IMMEDIATELY makes a lock held elsewhere
    // fail at once instead of waiting.
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        lock = std::make_unique<WindowsFileLock>(file);
        return Status();
    }
    const DWORD error = GetLastError();
    CloseHandle(file);
    // Held elsewhere is no error: success comes back with lock still empty, which is how the
    // caller tells the two apart.
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return Status();
    return WindowsError("Cannot lock file", path, error);
}


bool SystemEnv::ReadRegistryString(const std::string& keyPath, const std::string& valueName,
                                   std::string& value) {
    HKEY key;
    // Only keys under HKEY_LOCAL_MACHINE are read; a missing key just yields false.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    bool ok = false;
    DWORD type = 0, size = 0;
    // The first query only asks for the size, and only REG_SZ values are accepted.
    if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, nullptr, &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
        // One extra byte guarantees a terminator even when the stored value lacks one.
        std::string buffer(size + 1, '\0');
        DWORD got = size;
        if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(buffer.data()), &got) == ERROR_SUCCESS &&
            type == REG_SZ) {
            // Stored strings usually include their terminator, so trailing NULs are cut; a value
            // that grew since the size query fails the read and returns false.
            buffer.resize(got < buffer.size() ? got : buffer.size());
            while (!buffer.empty() && buffer.back() == '\0') buffer.pop_back();
            // value is left untouched unless the whole read succeeds.
            value = buffer;
            ok = true;
        }
    }
    RegCloseKey(key);
    return ok;
}

namespace {

// The texts are Windows-1250 whatever the system's code page is, so the box is shown through
// the wide API.
std::wstring WideFromCp1250(const std::string& text) {
    const std::string utf8 = Cp1250ToUtf8(text);
    if (utf8.empty()) return std::wstring();
    // Two passes: the first measures the wide length, the second fills a string of exactly that
    // size.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                            size);
    return wide;
}

}  // namespace

int SystemEnv::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    // Both texts are converted on every call; the return value is the button the user chose.
    return MessageBoxW(static_cast<HWND>(g_ownerWindow), WideFromCp1250(text).c_str(),
                       WideFromCp1250(caption).c_str(), flags);
}

// ---- Serial port ----

namespace {

class WindowsSerialPort : public SerialPort {
public:
    WindowsSerialPort(HANDLE handle, std::string name) : handle_(handle), name_(std::move(name)) {}
    // Close is idempotent, so an explicit Close before destruction is harmless.
    ~WindowsSerialPort() override { Close(); }

    Status SetRTS(bool on) override { return Escape(on ? SETRTS : CLRRTS); }
    Status SetDTR(bool on) override { return Escape(on ? SETDTR : CLRDTR); }

    Status PutByte(std::uint8_t byte) override {
        // A closed port fails as an invalid handle without touching the system.
        if (!IsOpen()) return WindowsError("Cannot write to serial port", name_, ERROR_INVALID_HANDLE);
        DWORD written = 0;
        if (!WriteFile(handle_, &byte, 1, &written, nullptr) || written != 1)
            return WindowsError("Cannot write to serial port", name_, GetLastError());
        FlushFileBuffers(handle_);  // waits until the byte has left
        return Status();
    }

    void Close() override {
        if (IsOpen()) CloseHandle(handle_);
        // Set after closing so later calls see a closed port and fail with ERROR_INVALID_HANDLE.
        handle_ = INVALID_HANDLE_VALUE;
    }

    bool IsOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }

private:
    Status Escape(DWORD function) {
        if (!IsOpen() || EscapeCommFunction(handle_, function) == 0)
            return WindowsError("Cannot set modem line of", name_,
                                IsOpen() ? GetLastError() : ERROR_INVALID_HANDLE);
        return Status();
    }

    HANDLE handle_;
    std::string name_;
};

}  // namespace

Status SystemEnv::OpenSerialPort(const std::string& name, const SerialSettings& settings,
                                 std::unique_ptr<SerialPort>& port) {
    port.reset();
    const std::string device = "\\\\.\\" + name;
    // Share mode 0 gives this process sole use of the port.
    HANDLE h = CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return WindowsError("Cannot open serial port", name, GetLastError());
    DCB dcb{};
    dcb.DCBlength = sizeof(dcb);
    // The current state is read first so fields not set below keep the driver's values.
    bool ok = GetCommState(h, &dcb) != 0;
    if (ok) {
        dcb.BaudRate = static_cast<DWORD>(settings.baudRate);
        dcb.ByteSize = static_cast<BYTE>(settings.dataBits);
        // parity 1 is odd, 2 is even, any other value none; stopBits 2 is two, anything else one.
        dcb.Parity = static_cast<BYTE>(settings.parity == 1 ? ODDPARITY
                                       : settings.parity == 2 ? EVENPARITY
                                                              : NOPARITY);
        dcb.StopBits = static_cast<BYTE>(settings.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT);
        dcb.fBinary = TRUE;
        // Parity checking is turned on only when a parity is chosen.
        dcb.fParity = settings.parity != 0;
        ok = SetCommState(h, &dcb) != 0;
    }
    if (!ok) {
        const DWORD error = GetLastError();
        CloseHandle(h);
        // The error is read before CloseHandle, which could overwrite it.
        return WindowsError("Cannot set up serial port", name, error);
    }
    SetupComm(h, 2048, 2048);
    COMMTIMEOUTS timeouts{};
    // A read ends when the gap between bytes, or the whole read, passes readTimeoutMs; no per-byte
    // multiplier is added.
    timeouts.ReadIntervalTimeout = static_cast<DWORD>(settings.readTimeoutMs);
    timeouts.ReadTotalTimeoutConstant = static_cast<DWORD>(settings.readTimeoutMs);
    timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(settings.writeTimeoutMs);
    SetCommTimeouts(h, &timeouts);
    port = std::make_unique<WindowsSerialPort>(h, name);
    return Status();
}

// Only the stored pointer changes; message boxes opened later use it as their owner.
void SetOwnerWindow(void* window) { g_ownerWindow = window; }
void* OwnerWindow() { return g_ownerWindow; }

}  // namespace platform
