/*
 * Exercises the platform layer through platform::env() and free functions: wildcard file search,
 * directory and file creation, renaming and deletion, stdio seeking and truncation, OpenFile in
 * its modes, file locks, the Windows-1250 to UTF-8 mapping of names, the local clock and the
 * message box route. Each test works in its own ScratchDir. A returned Status converts to bool and
 * carries a message naming the path, and a failed open leaves the file pointer null. POSIX-only
 * tests sit behind _WIN32 checks, and the cross-user lock test skips itself unless run as root.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <memory>
#include <string>
#include <vector>

#include "platform/cp1250_text.h"
#include "platform/platform.h"
#include "runtime/scratch_dir.h"

namespace {

// The pattern applies to the last component only; plain mode drops the dot name and the directory,
// as the first two cases show, matching ignores case so B.EXP counts, brackets are literal, and
// "*.*" also takes noext.
TEST(FindFiles, MatchesLastComponentOnly) {
    ScratchDir dir;
    for (const char* name : {"a.exp", "B.EXP", ".hidden.exp", "c.txt", "x[1].exp", "noext"})
        dir.Write(name, "x");
    ASSERT_TRUE(platform::env().CreateDirectories(dir.File("sub.exp")));
    struct Case {
        const char* pattern;
        bool plain;
        std::vector<std::string> names;
    } cases[] = {
        {"*.exp", true, {"B.EXP", "a.exp", "x[1].exp"}},
        {"*.exp", false, {".hidden.exp", "B.EXP", "a.exp", "sub.exp", "x[1].exp"}},
        {"?.exp", true, {"B.EXP", "a.exp"}},
        {"x[1].exp", true, {"x[1].exp"}},
        {"*.*", true, {"B.EXP", "a.exp", "c.txt", "noext", "x[1].exp"}},
        {"zzz*", true, {}},
    };
    // Results come sorted by byte value, so upper-case B.EXP precedes a.exp.
    for (const Case& c : cases) {
        EXPECT_EQ(platform::env().FindFiles(dir.File(c.pattern), c.plain), c.names) << c.pattern;
    }
    // A missing directory gives an empty list rather than a failure.
    EXPECT_TRUE(platform::env().FindFiles(dir.File("missing/*.exp"), true).empty());
}

TEST(FileSystem, CreateRenameDelete) {
    ScratchDir dir;
    const std::string deep = dir.File("a/b/c");
    // A trailing slash is accepted, and a repeated call on an existing directory still succeeds.
    EXPECT_TRUE(platform::env().CreateDirectories(deep + "/"));
    EXPECT_TRUE(platform::env().DirectoryExists(deep));
    EXPECT_TRUE(platform::env().CreateDirectories(deep));  // already there
    // FileExists is false for a directory, while PathExists is true for anything there.
    EXPECT_FALSE(platform::env().FileExists(deep));
    EXPECT_TRUE(platform::env().PathExists(deep));

    const std::string file = dir.File("a/new.tmp");
    EXPECT_TRUE(platform::env().CreateNewFile(file, "data"));
    EXPECT_FALSE(platform::env().CreateNewFile(file, "other"));  // never overwrites
    EXPECT_EQ(dir.Read("a/new.tmp"), "data");
    EXPECT_FALSE(platform::env().CreateDirectories(file + "/sub"));  // a file is in the way

    const std::string target = dir.Write("a/final.exp", "old");
    // RenameFile refuses an existing target and leaves it untouched, so the target is deleted
    // first; deleting it a second time reports failure.
    EXPECT_FALSE(platform::env().RenameFile(file, target));  // target exists
    EXPECT_EQ(dir.Read("a/final.exp"), "old");
    EXPECT_TRUE(platform::env().DeleteFile(target));
    EXPECT_FALSE(platform::env().DeleteFile(target));
    EXPECT_TRUE(platform::env().RenameFile(file, target));
    EXPECT_EQ(dir.Read("a/final.exp"), "data");
    EXPECT_FALSE(platform::env().FileExists(file));
    EXPECT_FALSE(platform::env().DeleteFile(deep));  // not a file

    // ShortPathName returns an existing path as given and an empty string for one that is gone.
    EXPECT_EQ(platform::env().ShortPathName(target), target);
    EXPECT_EQ(platform::env().ShortPathName(file), "");
    EXPECT_TRUE(platform::env().IsWindowsNT());
    EXPECT_TRUE(platform::IsPathSeparator('/'));
}

TEST(FileStreams, SeekTellTruncate) {
    ScratchDir dir;
    std::FILE* f = std::fopen(dir.File("s.bin").c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    std::fputs("0123456789", f);
    EXPECT_EQ(platform::TellFile(f), 10);
    // Truncating at the current position 4 cuts the six trailing bytes, which the seek to the end
    // then confirms.
    EXPECT_TRUE(platform::SeekFile(f, 4, SEEK_SET));
    EXPECT_TRUE(platform::TruncateFile(f, platform::TellFile(f)));
    EXPECT_TRUE(platform::SeekFile(f, 0, SEEK_END));
    EXPECT_EQ(platform::TellFile(f), 4);
    // A negative absolute offset fails.
    EXPECT_FALSE(platform::SeekFile(f, -1, SEEK_SET));
    std::fclose(f);
    EXPECT_EQ(dir.Read("s.bin"), "0123");
}

TEST(OpenFile, ModesAndFailuresNameThePath) {
    ScratchDir dir;
    platform::Env& os = platform::env();
    std::unique_ptr<platform::File> file;
    const std::string path = dir.File("f.bin");
    // Read needs an existing file, and the failure message quotes the path.
    const platform::Status missing = os.OpenFile(path, platform::FileMode::Read, file);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.message().find("Cannot open file \"" + path + "\""), std::string::npos);
    // ReadWrite does not create the file either, and a directory cannot be opened for reading.
    EXPECT_FALSE(os.OpenFile(path, platform::FileMode::ReadWrite, file));
    EXPECT_FALSE(os.OpenFile(dir.File(""), platform::FileMode::Read, file));  // a directory
    EXPECT_EQ(file, nullptr);

    ASSERT_TRUE(os.OpenFile(path, platform::FileMode::ReadWriteCreate, file));
    EXPECT_TRUE(file->Write("0123456789", 10));
    EXPECT_EQ(file->Tell(), 10);
    EXPECT_TRUE(file->Truncate(6));
    EXPECT_TRUE(file->Close());
    // Reopening with ReadWriteCreate keeps the six bytes left by Truncate rather than emptying the
    // file.
    ASSERT_TRUE(os.OpenFile(path, platform::FileMode::ReadWriteCreate, file));  // not cut
    char buffer[16];
    std::size_t got = 99;
    EXPECT_TRUE(file->Read(buffer, sizeof buffer, got));
    EXPECT_EQ(std::string(buffer, got), "012345");
    EXPECT_TRUE(file->Read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 0u);  // the end
    EXPECT_TRUE(file->Seek(2, SEEK_SET));
    // Writing after a seek overwrites in place, so "23" becomes "ab".
    EXPECT_TRUE(file->Write("ab", 2));
    EXPECT_FALSE(file->Seek(-1, SEEK_SET));
    EXPECT_TRUE(file->Close());
    EXPECT_EQ(dir.Read("f.bin"), "01ab45");
}

// A file created new is the only safe way to hand a file to another program through a shared
// directory: whatever already has the name - a file, a directory, a link to a file, a link to
// nothing - fails the open as a name in the way, and is neither followed nor changed.
TEST(OpenFile, CreateNewNeverOpensWhatIsAlreadyThere) {
    ScratchDir dir;
    platform::Env& os = platform::env();
    dir.Write("victim", "precious");
    dir.Write("file", "old");
    ASSERT_TRUE(os.CreateDirectories(dir.File("directory")));
    std::vector<std::string> inTheWay = {"file", "directory"};
#if !defined(_WIN32)
    // Symbolic links are made only off Windows: one points at a file with content, one at a name
    // that does not exist.
    ASSERT_EQ(::symlink(dir.File("victim").c_str(), dir.File("link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.File("nothing").c_str(), dir.File("dangling").c_str()), 0);
    inTheWay.insert(inTheWay.end(), {"link", "dangling"});
#endif
    std::unique_ptr<platform::File> file;
    for (const std::string& name : inTheWay) {
        const platform::Status opened = os.OpenFile(dir.File(name), platform::FileMode::CreateNew, file);
        EXPECT_FALSE(opened) << name;
        // TargetInTheWay separates a name already taken from other failures, such as the missing
        // parent below.
        EXPECT_TRUE(opened.TargetInTheWay()) << name;
        EXPECT_NE(opened.message().find("\"" + dir.File(name) + "\""), std::string::npos) << name;
        EXPECT_EQ(file, nullptr);
    }
    // Neither link was followed: the linked file keeps its content and the dangling link's target
    // was not created.
    EXPECT_EQ(dir.Read("victim"), "precious");
    EXPECT_EQ(dir.Read("file"), "old");
    EXPECT_FALSE(os.PathExists(dir.File("nothing")));

    const platform::Status missingDir =
        os.OpenFile(dir.File("none/new"), platform::FileMode::CreateNew, file);
    EXPECT_FALSE(missingDir);
    EXPECT_FALSE(missingDir.TargetInTheWay());

    ASSERT_TRUE(os.OpenFile(dir.File("new"), platform::FileMode::CreateNew, file));
    EXPECT_TRUE(file->Write("abc", 3));
    EXPECT_TRUE(file->Close());
    EXPECT_EQ(dir.Read("new"), "abc");
}

// Appending writes at the end whatever the position, and holds the file's lock until the close.
TEST(OpenFile, AppendWritesAtTheEndUnderTheFilesLock) {
    ScratchDir dir;
    platform::Env& os = platform::env();
    const std::string path = dir.File("log");
    dir.Write("log", "first\n");
    std::unique_ptr<platform::File> file;
    ASSERT_TRUE(os.OpenFile(path, platform::FileMode::Append, file));
    // The seek to the start does not move the write, which still lands after "first\n".
    EXPECT_TRUE(file->Seek(0, SEEK_SET));
    EXPECT_TRUE(file->Write("second\n", 7));
#if !defined(_WIN32)
    std::unique_ptr<platform::FileLock> other;
    // A busy lock still returns success but leaves the lock pointer null.
    EXPECT_TRUE(os.TryLockFile(path, other));
    EXPECT_EQ(other, nullptr) << "held while the file is open";
#endif
    EXPECT_TRUE(file->Close());
    EXPECT_EQ(dir.Read("log"), "first\nsecond\n");
#if !defined(_WIN32)
    EXPECT_TRUE(os.TryLockFile(path, other));
    EXPECT_NE(other, nullptr) << "released at the close";
    other.reset();
#endif
    // Append creates a file that does not exist, while a directory fails.
    ASSERT_TRUE(os.OpenFile(dir.File("created"), platform::FileMode::Append, file));
    EXPECT_TRUE(file->Write("x", 1));
    EXPECT_TRUE(file->Close());
    EXPECT_EQ(dir.Read("created"), "x");
    EXPECT_FALSE(os.OpenFile(dir.Path(), platform::FileMode::Append, file));  // a directory
}

#if !defined(_WIN32)
// A lock file another user created (mode 0644: readable, not writable for others) locks for
// everyone: the lock needs no write access to it.
TEST(TryLockFile, AnotherUsersReadOnlyLockFileStillLocks) {
    // Switching to another user needs root, so the test skips otherwise.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ScratchDir dir;
    const std::string path = dir.File("dibal.lck");
    dir.Write("dibal.lck", "");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // The directory is opened to everyone, so the file's own mode is what limits the other user.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    // The lock is tried in a forked child so the parent's identity stays unchanged; the child's
    // exit code reports the outcome.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another user: 0 when the lock was taken, 1 when it was busy, 2 when it failed.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        std::unique_ptr<platform::FileLock> lock;
        const platform::Status status = platform::env().TryLockFile(path, lock);
        ::_exit(!status ? 2 : lock ? 0 : 1);
    }
    int wstatus = 0;
    ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(WIFEXITED(wstatus));
    // Exit code 0 means the other user took the lock.
    EXPECT_EQ(WEXITSTATUS(wstatus), 0);
}
#endif

TEST(Cp1250Text, EveryByteSurvivesTheWayToUtf8AndBack) {
    std::string all;
    // Bytes 1 to 255 are mapped to UTF-8 and back, and each must return unchanged.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(platform::FileNameFromUtf8(platform::Cp1250ToUtf8(all)), all);
    EXPECT_EQ(platform::Cp1250ToUtf8("\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"
                                     "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF"),
              "ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
    EXPECT_EQ(platform::Cp1250ToUtf8("\x81"), "\xC2\x81");  // unassigned: the control character
    // A letter the code page lacks and a byte that is not valid UTF-8 each become one question
    // mark.
    EXPECT_EQ(platform::FileNameFromUtf8("ж\xFF"), "??");
}

#if !defined(_WIN32)
// Paths are Windows-1250 inside the driver; the file system sees the same names in UTF-8.
TEST(FileSystem, Windows1250NamesAreUtf8OnDisk) {
    ScratchDir dir;
    platform::Env& os = platform::env();
    const std::string letters = "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"
                                "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF";  // all eighteen
    // The directory and file names are built from the Windows-1250 bytes; utf8Sub names the same
    // directory in UTF-8.
    const std::string sub = dir.File(letters), file = sub + "/" + letters + ".exp";
    const std::string utf8Sub = dir.File("ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
    ASSERT_TRUE(os.CreateDirectories(sub));
    EXPECT_TRUE(os.DirectoryExists(sub));
    struct stat st;
    // stat with the UTF-8 spelling proves the on-disk name is UTF-8.
    EXPECT_EQ(::stat(utf8Sub.c_str(), &st), 0);
    ASSERT_TRUE(os.CreateNewFile(file, "x"));
    EXPECT_EQ(dir.Read("ĄĆĘŁŃÓŚŹŻąćęłńóśźż/ĄĆĘŁŃÓŚŹŻąćęłńóśźż.exp"), "x");
    // FindFiles turns names back into Windows-1250, and a pattern starting with a non-ASCII byte
    // still matches.
    EXPECT_EQ(os.FindFiles(sub + "/*.exp", true), std::vector<std::string>{letters + ".exp"});
    EXPECT_EQ(os.FindFiles(sub + "/\xA5*", true), std::vector<std::string>{letters + ".exp"});
    std::unique_ptr<platform::File> open;
    EXPECT_TRUE(os.OpenFile(file, platform::FileMode::Read, open));
    std::unique_ptr<platform::FileLock> lock;
    EXPECT_TRUE(os.TryLockFile(sub + "/\xB3.lck", lock));
    EXPECT_TRUE(lock != nullptr);
    // The lock file's name is converted the same way.
    EXPECT_EQ(::stat((utf8Sub + "/ł.lck").c_str(), &st), 0);
    EXPECT_TRUE(os.RenameFile(file, sub + "/\xBF.exp"));
    EXPECT_TRUE(os.CreateNewFile(file, "y"));
    // Unlike RenameFile, ReplaceFile overwrites the existing target, which then holds "y".
    EXPECT_TRUE(os.ReplaceFile(file, sub + "/\xBF.exp"));
    EXPECT_EQ(dir.Read("ĄĆĘŁŃÓŚŹŻąćęłńóśźż/ż.exp"), "y");
    EXPECT_TRUE(os.DeleteFile(sub + "/\xBF.exp"));
    EXPECT_FALSE(os.PathExists(sub + "/\xBF.exp"));
}
#endif

TEST(Clock, NowIsAPlausibleLocalTime) {
    // The bounds only check that each field lies in its calendar range and that the year is
    // plausible.
    const platform::LocalTime t = platform::env().LocalNow();
    EXPECT_GE(t.year, 2024);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31);
    EXPECT_TRUE(t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60);
    EXPECT_TRUE(t.second >= 0 && t.second < 60 && t.millisecond >= 0 && t.millisecond < 1000);
}

// POSIX has no message box: the text goes to the route the driver sets (the host's window) and
// never to standard error, which belongs to the host.
TEST(MessageBox, GoesToTheRouteAndNeverToStandardError) {
    struct Seen {
        std::string text, caption;
        int calls = 0;
    } seen;
    // The callback captures nothing, so it can pass as a plain function, with the context pointer
    // carrying the record.
    auto record = [](void* context, const std::string& text, const std::string& caption) {
        auto* s = static_cast<Seen*>(context);
        s->text = text;
        s->caption = caption;
        ++s->calls;
    };
    testing::internal::CaptureStderr();
    // With no route the text is dropped and the call returns 1.
    EXPECT_EQ(platform::env().MessageBox("dropped", "Uwaga!!!", 0), 1) << "no route: as if OK";
    platform::SetMessageBoxRoute(record, &seen);
    EXPECT_EQ(platform::env().MessageBox("Wyj\xB9tek\r\nw", "Uwaga!!!", 0), 1);
    // Clearing the route returns to dropping, so the third call is not recorded.
    platform::SetMessageBoxRoute(nullptr, nullptr);
    platform::env().MessageBox("dropped again", "Uwaga!!!", 0);
    // None of the three calls wrote to standard error.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.text, "Wyj\xB9tek\r\nw");
    // The text, with its Windows-1250 byte and CR LF, reaches the route unchanged.
    EXPECT_EQ(seen.caption, "Uwaga!!!");
}

TEST(MessageBox, OwnerWindowIsKept) {
    int owner = 0;
    // The stored pointer is returned as set, then cleared so later tests start without an owner.
    platform::SetOwnerWindow(&owner);
    EXPECT_EQ(platform::OwnerWindow(), &owner);
    platform::SetOwnerWindow(nullptr);
}

}  // namespace
