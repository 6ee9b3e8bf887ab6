// The goods line that ended an export: found from the driver's error line in the run's
// language and read back from the export file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "targodll.h"
#include "translations.h"
#include "unique_temp_file.h"
#include "unreadable_line.h"

namespace host {
namespace {

// Each case hands FindUnreadableLine a two-line window ending in the driver's message, plus the
// export file written below, and checks the line, field, goods and message it reports.
TEST(HostUnreadableLine, NamesTheLineFieldAndGoodsTheDriverCouldNotRead) {
    const std::filesystem::path kasa = UniqueTempFile("kasa", ".exp");
    std::ofstream(kasa, std::ios::binary)
        << "VAT;23\r\nPLU;1;10;2101001000000;Ser;1290\r\nPLU;17;0;2101017000000;Kr\xF3tki\r\n"
           "X;nothing\r\n";
    const std::filesystem::path english = UniqueTempFile("en", ".ini");
    // These words replace the built-in Polish ones, so a case without this translation does not
    // recognise the English place.
    std::ofstream(english) << "[kstools_KSExpBuf]\nReadFromFileLineNumber = \" (line \"\n"
                              "ReadFromFileFieldNumber = \", field \"\n";
    Translations en;
    std::string error;
    ASSERT_TRUE(en.Load(english.string(), error)) << error;

    // A line and field of 0 mean no place was found; plu, code and message are then expected
    // empty.
    const struct {
        const char* what;
        int kind;
        std::string text;
        const Translations* translations;
        long line, field;
        const char* plu;
        const char* code;
    } cases[] = {
        {"built-in Polish with a field", TARGO_MSG_ERROR,
         "'' nie jest poprawną liczbą (wiersz 3, pole 9)", nullptr, 3, 9, "17", "2101017000000"},
        {"the translation's words", TARGO_MSG_ERROR,
         "'' is not a valid integer value (line 2, field 6)", &en, 2, 6, "1", "2101001000000"},
        {"a line without a field", TARGO_MSG_ERROR, "za długi (wiersz 3)", nullptr, 3, 0, "17",
         "2101017000000"},
        {"a line that holds no goods", TARGO_MSG_ERROR, "x (wiersz 4, pole 1)", nullptr, 4, 1,
         "", ""},
        {"a line past the file's end", TARGO_MSG_ERROR, "x (wiersz 99)", nullptr, 99, 0, "", ""},
        {"the words inside the message are not the place", TARGO_MSG_ERROR,
         "bad (wiersz abc) (wiersz 2, pole 3)", nullptr, 2, 3, "1", "2101001000000"},
        {"the other language's words", TARGO_MSG_ERROR, "x (line 2, field 6)", nullptr, 0, 0,
         "", ""},
        {"a warning is no end of the export", TARGO_MSG_WARNING, "x (wiersz 2, pole 3)", nullptr,
         0, 0, "", ""},
        {"a place not at the end", TARGO_MSG_ERROR, "x (wiersz 2, pole 3) more", nullptr, 0, 0,
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the second line varies per case; the info line before it carries no place and has
        // an empty-free status.
        const std::vector<WindowLine> window = {{TARGO_MSG_INFO, "Wczytywanie", "OK"},
                                                {c.kind, c.text, ""}};
        const UnreadableLine u = FindUnreadableLine(window, c.translations, kasa.string());
        EXPECT_EQ(u.line, c.line);
        EXPECT_EQ(u.field, c.field);
        EXPECT_EQ(u.plu, c.plu);
        EXPECT_EQ(u.code, c.code);
        EXPECT_EQ(u.message, c.line != 0 ? c.text : std::string());
    }
    std::filesystem::remove(kasa);
    std::filesystem::remove(english);
}

}  // namespace
}  // namespace host
