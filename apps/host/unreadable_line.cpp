/*
 * Finds the export line on which the driver stopped. It scans the window's error lines for the
 * driver's line and field suffixes, using the translated wording when one is loaded, and later
 * matching error lines override earlier ones. It then reads that line of the export file to take
 * the PLU and the code from it.
 */
#include "unreadable_line.h"

#include <cstdlib>

#include "line_reader.h"
#include "summary_lines.h"
#include "targodll.h"
#include "textconv.h"

namespace host {
namespace {

// The driver's own suffix text, in the language the run gave it.
std::string Suffix(const Translations* translations, const char* key, const char* builtIn) {
    // Translated suffixes are looked up under the module kstools_KSExpBuf; otherwise the built-in
    // text is used.
    if (translations)
        if (const std::string* text = translations->Find("kstools_KSExpBuf", key)) return *text;
    return builtIn;
}

// The number right after `prefix` at `at` in `text`, moving `at` past it; 0 when there is none.
long NumberAfter(const std::string& text, const std::string& prefix, size_t& at) {
    if (text.compare(at, prefix.size(), prefix) != 0) return 0;
    size_t end = at + prefix.size();
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // No digits, or more than nine, gives 0 and leaves `at` where it was, so atol never overflows
    // even a 32-bit long.
    if (end == at + prefix.size() || end - at - prefix.size() > 9) return 0;
    const long value = std::atol(text.c_str() + at + prefix.size());
    at = end;
    return value;
}

}  // namespace

UnreadableLine FindUnreadableLine(const std::vector<WindowLine>& window,
                                  const Translations* translations,
                                  const std::string& exportFile) {
    UnreadableLine found;
    const std::string lineText = Suffix(translations, "ReadFromFileLineNumber", " (wiersz ");
    const std::string fieldText = Suffix(translations, "ReadFromFileFieldNumber", ", pole ");
    for (const WindowLine& w : window) {
        if (w.kind != TARGO_MSG_ERROR) continue;
        // The place closes the driver's text.
        const std::string& whole = w.text;
        // The suffix is searched from the end backwards; when a candidate fails, the search
        // resumes before it.
        for (size_t at = whole.rfind(lineText); at != std::string::npos && at > 0;
             at = whole.rfind(lineText, at - 1)) {
            size_t end = at;
            const long line = NumberAfter(whole, lineText, end);
            if (line == 0) continue;
            const long field = NumberAfter(whole, fieldText, end);
            // The place must close the text with a single ")": "... (wiersz 17, pole 9)" gives 17
            // and 9, while "(wiersz 17) more" is passed over.
            if (end + 1 != whole.size() || whole[end] != ')') continue;
            found.line = line;
            found.field = field;
            found.message = whole;
            break;
        }
    }
    if (found.line == 0) return found;
    LineReader lines(exportFile);
    std::string_view text;
    // Lines are counted from 1; only when the reported line starts with PLU are its fields 1 and 3
    // taken, and a shorter file leaves both empty.
    for (long n = 1; lines.Next(text); ++n) {
        if (n < found.line) continue;
        if (FieldOf(text, 0) == "PLU") {
            found.plu = Cp1250ToUtf8(FieldOf(text, 1));
            found.code = Cp1250ToUtf8(FieldOf(text, 3));
        }
        break;
    }
    return found;
}

}  // namespace host
