/*
 * Turns INI text into an ordered list of sections. ReadIniFile loads a whole regular file under a
 * size limit and hands it to ParseIni. ParseIni walks the text line by line, opening a new section
 * at each heading and adding each "key=value" to the newest one. ValueText and CommentStart cut a
 * value free of its quotes or trailing comment, and UnescapeValue then decodes its escapes.
 * Section lookup goes through Find, which compares names with EqualsNoCase.
 */
#include "ini.h"
#include "host_texts.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace host {

// Any byte up to 32 counts as blank, so a '\r' left by CRLF line ends is dropped too. The unsigned
// cast keeps bytes above 127, such as UTF-8 text, from being trimmed.
std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

// Only ASCII letters are folded, so other bytes must match exactly; strings of different lengths
// are never equal.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The first section in file order wins, so a repeated heading's later entries are never found
// here.
const IniSection* IniFile::Find(std::string_view name) const {
    for (const auto& s : sections)
        if (EqualsNoCase(s.name, name)) return &s;
    return nullptr;
}

std::string UnescapeValue(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // A backslash that ends the value is kept as a plain character.
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        const char n = raw[i + 1];
        switch (n) {
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            // An unknown escape keeps both characters: "\q" stays as written. A known one is still
            // decoded, so "C:\new" gives "C:", a line break and "ew".
            default: out += '\\'; out += n; break;
        }
        // Skips the character just decoded.
        ++i;
    }
    return out;
}

namespace {

// Where a comment begins in an unquoted value: a ';' or '#' at its start or after a blank,
// so "COM1 ; port" is COM1 while "a;b" and "#1" inside a word stay as written.
size_t CommentStart(std::string_view v) {
    for (size_t i = 0; i < v.size(); ++i) {
        if ((v[i] == ';' || v[i] == '#') &&
            (i == 0 || v[i - 1] == ' ' || v[i - 1] == '\t'))
            return i;
    }
    return std::string_view::npos;
}

// The value of "key = value": a quoted value is the text up to its closing, unescaped quote
// (a comment may follow it); otherwise the text before a comment, trimmed.
std::string_view ValueText(std::string_view v) {
    // A lone '"' is too short to be quoted and is taken literally.
    if (v.size() >= 2 && v.front() == '"') {
        for (size_t i = 1; i < v.size(); ++i) {
            // A backslash skips the next character, so \" does not close the value; escapes stay
            // raw here and are decoded later.
            if (v[i] == '\\') {
                ++i;
                continue;
            }
            if (v[i] != '"') continue;
            const std::string_view rest = Trim(v.substr(i + 1));
            // For "\" COM1 \" ; port" this returns " COM1 " with its blanks, without the quotes.
            if (rest.empty() || rest[0] == ';' || rest[0] == '#') return v.substr(1, i - 1);
            // When other text follows the closing quote, the value is read as unquoted, quotes and
            // all: "\"a\" b" stays "\"a\" b".
            break;
        }
    }
    return Trim(v.substr(0, CommentStart(v)));
}

}  // namespace

bool ParseIni(std::string_view text, IniFile& out, std::string& error) {
    out.sections.clear();
    // The unnamed first section always exists, so entries before any heading have a place. On
    // failure, out keeps what was read before the bad line.
    out.sections.push_back({});
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNo = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        // A last line without '\n' is consumed whole.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // Blank and comment lines are counted as well, so the numbers in errors match the file's
        // lines.
        ++lineNo;
        const std::string_view line = Trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // The first ']' ends the name: "[a]b]" leaves "b]" and is rejected. "[ Port ]" gives
            // Port, and "[]" opens another section named "".
            const size_t close = line.find(']');
            const std::string_view rest =
                close == std::string_view::npos ? line : Trim(line.substr(close + 1));
            if (close == std::string_view::npos ||
                !(rest.empty() || rest[0] == ';' || rest[0] == '#')) {
                error = Formatted(Text("IniUnterminated"), lineNo);
                return false;
            }
            out.sections.push_back({std::string(Trim(line.substr(1, close - 1))), {}});
            continue;
        }
        const size_t eq = line.find('=');
        // A line with no '=' or with an empty key is an error.
        if (eq == std::string_view::npos || Trim(line.substr(0, eq)).empty()) {
            error = Formatted(Text("IniExpectedKey"), lineNo);
            return false;
        }
        // Only the first '=' splits, so "a=b=c" has the value "b=c".
        const std::string_view value = ValueText(Trim(line.substr(eq + 1)));
        out.sections.back().entries.push_back(
            {std::string(Trim(line.substr(0, eq))), UnescapeValue(value), lineNo});
    }
    return true;
}

bool ReadIniFile(const std::string& path, IniFile& out, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = Formatted(Text("IniIsDirectory"), path.c_str());
        return false;
    }
    // A pipe or a device (/dev/zero) may never end: only a regular file is read.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        error = Formatted(Text("NotRegularFile"), path.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = Formatted(Text("CannotRead"), path.c_str());
        return false;
    }
    // Read whole or not at all: a configuration cut short would be taken for a smaller one.
    std::string text;
    char chunk[64 * 1024];
    // read() fails on a short last chunk, but its gcount is still appended; the loop ends when
    // nothing more was read.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        // The limit is checked before appending, so the text never grows past it; a file of
        // exactly kMaxIniFileBytes is accepted.
        if (text.size() + static_cast<size_t>(in.gcount()) > kMaxIniFileBytes) {
            error = Formatted(Text("IniTooLarge"), path.c_str(),
                              std::to_string(kMaxIniFileBytes).c_str());
            return false;
        }
        text.append(chunk, static_cast<size_t>(in.gcount()));
    }
    // Reaching the end sets fail and eof, which is normal; only bad marks a real read error.
    if (in.bad()) {
        error = Formatted(Text("CannotReadToEnd"), path.c_str());
        return false;
    }
    if (!ParseIni(text, out, error)) {
        // The line-numbered parse error gets the path in front.
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace host
