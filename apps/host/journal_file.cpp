// Appending to the journal: the file is locked for one whole line, and its rotation happens
// under the same lock. A host that waited for the lock on a file another one has just renamed
// finds the name now names another file and starts again with the new one, so its line never
// lands in the previous generation behind the rotation's back.
#include <cerrno>
#include <cstring>

#include "host_texts.h"
#include "journal.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <sys/file.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace host {
namespace {

constexpr int kAttempts = 20;  // renames by other hosts in a row before giving up

#if defined(_WIN32)

std::string SystemMessage(DWORD code) {
    char text[256] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, text, sizeof text, nullptr);
    std::string s(text, n);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s.empty() ? Formatted(Text("SystemError"), std::to_string(code).c_str()) : s;
}

HANDLE OpenShared(const std::string& path, DWORD access, DWORD disposition) {
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Whether `handle` is still the file that `path` names.
bool StillNamed(HANDLE handle, const std::string& path) {
    BY_HANDLE_FILE_INFORMATION ours{}, named{};
    const HANDLE other = OpenShared(path, 0, OPEN_EXISTING);
    if (other == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(handle, &ours) &&
                       GetFileInformationByHandle(other, &named);
    CloseHandle(other);
    return known && ours.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
           ours.nFileIndexHigh == named.nFileIndexHigh && ours.nFileIndexLow == named.nFileIndexLow;
}

#else

// Whether the open file `fd` is still the file that `path` names, and its size.
bool StillNamed(int fd, const std::string& path, off_t& size) {
    struct stat ours {}, named {};
    if (::fstat(fd, &ours) != 0 || ::stat(path.c_str(), &named) != 0) return false;
    size = ours.st_size;
    return ours.st_dev == named.st_dev && ours.st_ino == named.st_ino;
}

#endif

}  // namespace

bool AppendJournalLine(const std::string& path, const std::string& line, std::uintmax_t bound,
                       std::string& error) {
    const std::string previous = path + ".1";
#if defined(_WIN32)
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const HANDLE file = OpenShared(path, GENERIC_READ | FILE_APPEND_DATA, OPEN_ALWAYS);
        if (file == INVALID_HANDLE_VALUE) {
            error = Formatted(Text("JournalCannotOpen"), path.c_str(),
                              SystemMessage(GetLastError()).c_str());
            return false;
        }
        // A byte far beyond any content is the lock, as for the driver's appended files.
        OVERLAPPED beyondContent{};
        beyondContent.OffsetHigh = 0x7FFFFFFF;
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &beyondContent)) {
            error = Formatted(Text("JournalCannotLock"), path.c_str(),
                              SystemMessage(GetLastError()).c_str());
            CloseHandle(file);
            return false;
        }
        bool done = false, again = false;
        LARGE_INTEGER size{};
        if (!StillNamed(file, path)) {
            again = true;
        } else if (!GetFileSizeEx(file, &size)) {
            error = Formatted(Text("JournalCannotRead"), path.c_str(),
                              SystemMessage(GetLastError()).c_str());
        } else if (size.QuadPart > 0 &&
                   static_cast<std::uintmax_t>(size.QuadPart) + line.size() > bound &&
                   MoveFileExA(path.c_str(), previous.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            again = true;
        } else {
            // A journal that cannot be renamed grows past its bound rather than lose the line.
            DWORD wrote = 0;
            done = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &wrote, nullptr) &&
                   wrote == line.size();
            if (!done)
                error = Formatted(Text("JournalCannotWrite"), path.c_str(),
                                  SystemMessage(GetLastError()).c_str());
        }
        UnlockFileEx(file, 0, 1, 0, &beyondContent);
        CloseHandle(file);
        if (!again) return done;
    }
#else
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Without O_NONBLOCK a pipe at the name would hold the host until something reads it.
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd < 0) {
            error = Formatted(Text("JournalCannotOpen"), path.c_str(), std::strerror(errno));
            return false;
        }
        struct stat kind {};
        if (::fstat(fd, &kind) != 0 || !S_ISREG(kind.st_mode)) {
            error = Formatted(Text("JournalNotRegular"), path.c_str());
            ::close(fd);
            return false;
        }
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            error = Formatted(Text("JournalCannotLock"), path.c_str(), std::strerror(errno));
            ::close(fd);
            return false;
        }
        bool done = false, again = false;
        off_t size = 0;
        if (!StillNamed(fd, path, size)) {
            again = true;
        } else if (size > 0 && static_cast<std::uintmax_t>(size) + line.size() > bound &&
                   ::rename(path.c_str(), previous.c_str()) == 0) {
            again = true;
        } else {
            // One write while the lock is held: nobody else appends in between. A journal that
            // cannot be renamed grows past its bound rather than lose the line.
            size_t at = 0;
            while (at < line.size()) {
                const ssize_t n = ::write(fd, line.data() + at, line.size() - at);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                at += static_cast<size_t>(n);
            }
            done = at == line.size();
            if (!done) error = Formatted(Text("JournalCannotWrite"), path.c_str(),
                              std::strerror(errno));
        }
        ::close(fd);  // gives the lock up
        if (!again) return done;
    }
#endif
    error = Formatted(Text("JournalRenamed"), path.c_str());
    return false;
}

}  // namespace host
