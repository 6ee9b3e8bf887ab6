// Lines of a file read a block at a time must be the lines of the same text in memory, however
// the blocks cut it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "line_reader.h"
#include "unique_temp_file.h"

namespace host {
namespace {

// Collects every line Next yields until it returns false, copying each view into a string of its
// own.
std::vector<std::string> AllLines(LineReader& reader) {
    std::vector<std::string> out;
    std::string_view line;
    while (reader.Next(line)) out.emplace_back(line);
    return out;
}

// The in-memory reader of the same text gives the expected lines. The file reader must match it at
// block sizes from 1 byte up to 1 << 20 (1048576), which is larger than any of these texts, so the
// text is read in one block.
TEST(LineReader, FileReadInBlocksGivesTheLinesOfTheText) {
    const std::string longLine(300, 'x');
    const std::string texts[] = {
        "",
        "one line without an end",
        "a\nb\r\nc\n",
        "\n\n\r\n",
        "PLU;1;2\r\nPLU;3;4\r\n" + longLine + "\r\nlast",
        longLine + "\n" + longLine,
        "cr only\rstays\n",
    };
    const auto path = UniqueTempFile("lines", ".txt");
    for (const std::string& text : texts) {
        // Binary mode writes \r\n bytes unchanged, so the file and the in-memory text hold the
        // same bytes.
        std::ofstream(path, std::ios::binary) << text;
        LineReader inMemory{std::string_view(text)};
        const std::vector<std::string> expected = AllLines(inMemory);
        for (std::size_t block : {1, 2, 3, 7, 64, 1 << 20}) {
            LineReader file(path.string(), block);
            EXPECT_TRUE(file.Found());
            EXPECT_EQ(AllLines(file), expected) << "block " << block << " text " << text;
        }
    }
    std::filesystem::remove(path);
}

// With 4-byte blocks, "first\r\n" takes bytes 0 to 6, so "second" starts at byte 7 and crosses the
// edge at byte 8. Unread must hand that same line back, not a part of it.
TEST(LineReader, UnreadAnswersTheSameLineAgainAcrossABlockEdge) {
    const auto path = UniqueTempFile("unread", ".txt");
    std::ofstream(path, std::ios::binary) << "first\r\nsecond\nthird";
    LineReader reader(path.string(), 4);
    std::string_view line;
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(reader.Next(line));
    reader.Unread();
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "second");
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "third");
    EXPECT_FALSE(reader.Next(line));
    std::filesystem::remove(path);
}

// A line past the bound is passed over whole, however the blocks cut it, and the buffer never
// grows for it; the lines around it are read as usual.
TEST(LineReader, LinesLongerThanTheBoundArePassedOver) {
    // The bound is 100: a line of exactly 100 'z' is kept, while lines of 101 or 5000 bytes are
    // dropped, both in the middle and as a last line with no line end.
    const std::string texts[] = {
        "a\r\n" + std::string(5000, 'x') + "\r\nb\n" + std::string(12, 'y') + "\nc",
        std::string(101, 'x') + "\r\n" + std::string(100, 'z') + "\r\nd",
        "e\n" + std::string(5000, 'x'),
        std::string(101, 'x') + "\nf",
    };
    const std::vector<std::string> expected[] = {
        {"a", "b", std::string(12, 'y'), "c"},
        {std::string(100, 'z'), "d"},
        {"e"},
        {"f"},
    };
    const auto path = UniqueTempFile("long_lines", ".txt");
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        std::ofstream(path, std::ios::binary) << texts[i];
        LineReader inMemory{std::string_view(texts[i])};
        inMemory.SetMaxLine(100);
        EXPECT_EQ(AllLines(inMemory), expected[i]) << i;
        // Block 1 cuts every long line at every byte; 1 << 20 reads each text whole, so the bound
        // is checked in both extremes.
        for (std::size_t block : {1, 7, 64, 1 << 20}) {
            LineReader file(path.string(), block);
            file.SetMaxLine(100);
            EXPECT_EQ(AllLines(file), expected[i]) << i << " block " << block;
        }
    }
    std::filesystem::remove(path);
}

// No file is written at this name, so the reader reports it as not found and gives no lines.
TEST(LineReader, MissingFileReadsAsEmpty) {
    LineReader reader(UniqueTempFile("missing", ".txt").string());
    EXPECT_FALSE(reader.Found());
    std::string_view line;
    EXPECT_FALSE(reader.Next(line));
}

}  // namespace
}  // namespace host
