/*
 * These tests cover TMFile. ReadLine and the whole-file ReadStringsFromFile must split lines alike
 * for CR, LF and CRLF, even when a CRLF straddles a read block. A writable Open creates a missing
 * file or keeps an existing one. Writing and block reading after a line read start at the logical
 * position where the reader stopped, not at the end of its read-ahead. Failures raise EInOutError
 * naming the path, with the system's reason kept apart.
 */
#include "runtime/mfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/scratch_dir.h"

namespace {

// The loop reads until ReadLine returns false, and one more call must stay false at the end.
std::vector<std::string> ReadAllByLine(const std::string& path) {
    TMFile file;
    file.SetPath(path);
    file.Open();
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(line, "\r\n")) lines.push_back(line);
    EXPECT_FALSE(file.ReadLine(line, "\r\n"));  // stays at the end
    return lines;
}

std::vector<std::string> ReadAllAtOnce(const std::string& path) {
    // The list starts with "kept" to show that ReadStringsFromFile appends rather than replacing;
    // the seed is removed before comparing.
    std::vector<std::string> lines{"kept"};
    TMFile::ReadStringsFromFile(path, lines, 4096);
    EXPECT_EQ(lines.front(), "kept");  // appends
    lines.erase(lines.begin());
    return lines;
}

struct LineCase {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
};

// PrintTo lets googletest show a case by its name instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineEnds : public testing::TestWithParam<LineCase> {};

TEST_P(LineEnds, BothReadersSplitAlike) {
    ScratchDir dir;
    const std::string path = dir.Write("f.txt", GetParam().content);
    EXPECT_EQ(ReadAllByLine(path), GetParam().lines);
    EXPECT_EQ(ReadAllAtOnce(path), GetParam().lines);
}

// A last line without an end is still returned. A final line end adds no empty line. LF followed
// by CR is two ends. NUL and high bytes are kept, which is why those strings are built with
// explicit lengths 7 and 5.
INSTANTIATE_TEST_SUITE_P(
    Files, LineEnds,
    testing::Values(
        LineCase{"Empty", "", {}},
        LineCase{"CrLf", "a\r\nbb\r\n", {"a", "bb"}},
        LineCase{"Lf", "a\nbb\n", {"a", "bb"}},
        LineCase{"LoneCr", "a\rbb\r", {"a", "bb"}},
        LineCase{"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        LineCase{"NoFinalLineEnd", "a\r\nlast", {"a", "last"}},
        LineCase{"EmptyLines", "\r\n\n\r\r\n", {"", "", "", ""}},
        LineCase{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
        LineCase{"BinaryBytesKept", std::string("\x01\0\xB3;\t\r\n", 7), {std::string("\x01\0\xB3;\t", 5)}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// A CR ending one block of the readers and its LF starting the next is still one line end.
TEST(LineEndsAcrossBlocks, CrLfSplitByBlockBoundary) {
    ScratchDir dir;
    for (std::size_t block : {std::size_t{64} * 1024, std::size_t{4} * 1024 * 1024}) {
        // A line of block - 1 characters puts its CR at offset block - 1, the last byte of a block
        // of that size, and the LF at the first byte of the next block. The final lone CR ends the
        // third line without adding an empty one.
        const std::string longLine(block - 1, 'x');
        const std::string path = dir.Write("big.txt", longLine + "\r\nb\r\n" + longLine + "\r");
        const std::vector<std::string> expected{longLine, "b", longLine};
        EXPECT_EQ(ReadAllByLine(path), expected) << block;
        EXPECT_EQ(ReadAllAtOnce(path), expected) << block;
    }
}

TEST(TMFile, WritableOpenCreatesAppendsAndEmpties) {
    ScratchDir dir;
    const std::string path = dir.File("new.txt");
    {
        TMFile file;
        file.SetPath(path);
        file.SetReadOnly(false);
        file.Open();
        EXPECT_EQ(file.GetSize(), 0);
        file.WriteLine("first", "\r\n");
        // "first" plus CRLF is 7 bytes, and GetSize already counts them while they are still
        // buffered.
        EXPECT_EQ(file.GetSize(), 7);  // buffered bytes count
    }
    for (const char* text : {"second", "third"}) {
        TMFile file;
        file.SetPath(path);
        file.SetReadOnly(false);
        file.Open();  // an existing file is kept
        // The existing content is kept, and moving to GetSize places the new line after it.
        // WriteLine without an ending still writes CRLF, as the final content shows.
        file.SetPointer(file.GetSize());
        file.WriteLine(text);
        file.Close();
    }
    EXPECT_EQ(dir.Read("new.txt"), "first\r\nsecond\r\nthird\r\n");

    TMFile file;
    file.SetPath(path);
    file.SetReadOnly(false);
    file.Open();
    // Setting the pointer to 0 and then calling SetEof truncates the file to nothing before the
    // single "z" is written.
    file.SetPointer(0);
    file.SetEof();
    EXPECT_EQ(file.GetSize(), 0);
    file.Write("z", 1);
    file.Close();
    EXPECT_EQ(dir.Read("new.txt"), "z");
}

// Writing after reading goes where the reader stopped, not where its read-ahead ended.
TEST(TMFile, SwitchingBetweenReadingAndWriting) {
    ScratchDir dir;
    const std::string path = dir.Write("rw.txt", "abc\r\ndef\r\nghi\r\n");
    TMFile file;
    file.SetPath(path);
    file.SetReadOnly(false);
    file.Open();
    std::string line;
    // After "abc\r\n" the logical position is 5, so "X" overwrites 'd'. The next line then reads
    // "ef", and SetEof at position 10 cuts off "ghi\r\n".
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "abc");
    file.Write("X");
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "ef");
    file.SetEof();
    EXPECT_EQ(file.GetSize(), 10);
    ASSERT_FALSE(file.ReadLine(line));
    file.Close();
    EXPECT_EQ(dir.Read("rw.txt"), "abc\r\nXef\r\n");
}

// A block read after a line read starts where the line ended, not where the read-ahead did,
// and a write after it goes where the block read stopped.
TEST(TMFile, BlockReadsContinueLineReads) {
    ScratchDir dir;
    const std::string path = dir.Write("block.txt", "abc\r\ndef\r\nghi");
    TMFile file;
    file.SetPath(path);
    file.SetReadOnly(false);
    file.Open();
    std::string line;
    // After the first line the position is 5. Read takes "def" (offsets 5 to 7), "+" overwrites
    // the '\r' at offset 8, and the rest is the 4 bytes "\nghi", then 0 at the end.
    ASSERT_TRUE(file.ReadLine(line));
    char buffer[16] = {};
    ASSERT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "def");
    file.Write("+");
    ASSERT_EQ(file.Read(buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "\nghi");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    file.Close();
    EXPECT_EQ(dir.Read("block.txt"), "abc\r\ndef+\nghi");
}

TEST(TMFile, FailuresNameThePath) {
    ScratchDir dir;
    const std::string missing = dir.File("missing.exp");
    TMFile file;
    file.SetPath(missing);
    try {
        file.Open();
        FAIL() << "opened a missing file";
    } catch (const EInOutError& e) {
        EXPECT_NE(e.Message().find(missing), std::string::npos) << e.Message();
    }
    // A failed Open leaves the file closed, and ReadLine on a closed file throws instead of
    // returning false.
    EXPECT_FALSE(file.IsOpen());
    std::string line;
    EXPECT_THROW(file.ReadLine(line), EInOutError);

    std::vector<std::string> lines;
    try {
        TMFile::ReadStringsFromFile(missing, lines);
        FAIL() << "read a missing file";
    } catch (const EInOutError& e) {
        EXPECT_NE(e.Message().find(missing), std::string::npos) << e.Message();
    }

    // Opening a directory fails both read-only and writable.
    for (bool readOnly : {true, false}) {
        TMFile directory;
        directory.SetPath(dir.Path());
        directory.SetReadOnly(readOnly);
        EXPECT_THROW(directory.Open(), EInOutError) << readOnly;
    }
    EXPECT_THROW(TMFile::ReadStringsFromFile(dir.Path(), lines), EInOutError);

    TMFile inMissingDir;
    inMissingDir.SetPath(dir.File("no/such/dir.txt"));
    inMissingDir.SetReadOnly(false);
    // A writable Open does not create missing parent directories.
    EXPECT_THROW(inMissingDir.Open(), EInOutError);

    const std::string existing = dir.Write("ro.txt", "keep");
    TMFile readOnly;
    readOnly.SetPath(existing);
    readOnly.Open();
    // Write and SetEof on a read-only file throw, and the content stays "keep".
    EXPECT_THROW(readOnly.Write("x"), EInOutError);
    EXPECT_THROW(readOnly.SetEof(), EInOutError);
    readOnly.Close();
    EXPECT_EQ(dir.Read("ro.txt"), "keep");
}

// The message names the path in the runtime's words; the system's own words go with it.
TEST(TMFile, FailuresKeepTheSystemsReason) {
    ScratchDir dir;
    const std::string missing = dir.File("missing.exp");
    const std::string inMissingDir = dir.File("no/such/dir.txt");
    std::vector<std::string> lines;
    const struct {
        const char* name;
        std::string path;
        std::function<void()> fail;
    } cases[] = {
        {"read a missing file", missing, [&] {
             TMFile file;
             file.SetPath(missing);
             file.Open();
         }},
        {"create in a missing directory", inMissingDir, [&] {
             TMFile file;
             file.SetPath(inMissingDir);
             file.SetReadOnly(false);
             file.Open();
         }},
        {"read every line of a missing file", missing,
         [&] { TMFile::ReadStringsFromFile(missing, lines); }},
    };
    for (const auto& c : cases) {
        try {
            c.fail();
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const EInOutError& e) {
            // The message is exactly "Cannot open file" and the quoted path, and the system's text
            // is held only in Reason. Outside Windows it must equal the text for ENOENT; on
            // Windows it only has to be non-empty.
            EXPECT_EQ(e.Message(), "Cannot open file \"" + c.path + "\"") << c.name;
#if defined(_WIN32)
            EXPECT_FALSE(e.Reason().empty()) << c.name;
#else
            EXPECT_EQ(e.Reason(), std::strerror(ENOENT)) << c.name;
#endif
        }
    }
}

}  // namespace
