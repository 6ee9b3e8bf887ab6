#include "parameters.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "host_texts.h"
#include "hostos.h"
#include "ini.h"
#include "suggest.h"
#include "targodll.h"
#include "textconv.h"

namespace host {
namespace {

constexpr int kTypeNumber = 4;
constexpr int kTypeDirectory = 6;
constexpr int kTypeChoice = 7;

// Where a POSIX host keeps DibalCom when the driver's default names a Windows drive.
constexpr const char* kPosixDriverDir = "/opt/dibalcom/";

// Values a choice takes besides its list texts and positions: the series letters the driver
// reads as written.
const std::vector<std::string>* ExtraChoices(const std::string& name) {
    static const std::vector<std::string> series = {"H", "H2"};
    return EqualsNoCase(name, "DibalSeria") ? &series : nullptr;
}

bool WholeNumber(std::string_view text, long& out) {
    const std::string s(Trim(text));
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = v;
    return true;
}

bool IsDrivePath(const std::string& path) {
    return path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') ||
                                (path[0] >= 'a' && path[0] <= 'z')) &&
           path[1] == ':' && path[2] == '\\';
}

// "PLIK (0), COM1 (1), …": the list texts with their positions, in the language shown.
std::string AcceptedChoices(const ParameterDef& def) {
    const auto& texts = def.translatedListTexts.size() == def.listTexts.size()
                            ? def.translatedListTexts
                            : def.listTexts;
    std::string list;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) list += ", ";
        list += Cp1250ToUtf8(texts[i]) + " (" + std::to_string(i) + ")";
    }
    if (const auto* extra = ExtraChoices(def.name))
        for (const auto& e : *extra) list += ", " + e;
    return list;
}

// The choice's position as text, or empty when `value` names none.
std::string ChoicePosition(const ParameterDef& def, const std::string& cp1250) {
    // The driver's own texts first, then the run's language, then the other shipped ones.
    std::vector<const std::vector<std::string>*> lists = {&def.listTexts, &def.translatedListTexts};
    for (const auto& shipped : def.shippedListTexts) lists.push_back(&shipped);
    for (const auto* texts : lists) {
        if (texts->size() != def.listTexts.size()) continue;
        for (size_t i = 0; i < texts->size(); ++i)
            if (EqualsNoCase(Trim((*texts)[i]), Trim(cp1250))) return std::to_string(i);
    }
    long position = 0;
    if (WholeNumber(cp1250, position) && position >= 0 &&
        static_cast<size_t>(position) < def.listTexts.size())
        return std::to_string(position);
    if (const auto* extra = ExtraChoices(def.name))
        for (const auto& e : *extra)
            if (EqualsNoCase(e, Trim(cp1250))) return e;
    return std::string();
}

// The first control character of a value (a byte below 32, or 127), or -1. A line end would
// split a record line the driver writes, and a zero byte would cut the value in the driver's
// buffer.
int FirstControlCharacter(const std::string& value) {
    for (const char c : value)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return static_cast<unsigned char>(c);
    return -1;
}

}  // namespace

ParameterValue DefaultValue(const ParameterDef& def) {
    if (def.type == kTypeDirectory && PathSeparator() == '/' && IsDrivePath(def.defaultValue))
        return {kPosixDriverDir, Text("OriginHostDefault")};
    return {def.defaultValue, Text("OriginDriverDefault")};
}

std::map<std::string, std::string> ValuesOnly(
    const std::map<std::string, ParameterValue>& resolved) {
    std::map<std::string, std::string> out;
    for (const auto& [name, v] : resolved) out[name] = v.value;
    return out;
}

bool ResolveParameters(const std::vector<ParameterDef>& catalogue,
                       const std::vector<ConfiguredValue>& values,
                       std::map<std::string, ParameterValue>& out, std::string& error) {
    out.clear();
    std::vector<std::string> names;
    for (const auto& p : catalogue) {
        out[p.name] = DefaultValue(p);
        names.push_back(p.name);
    }
    for (const auto& v : values) {
        const ParameterDef* def = nullptr;
        for (const auto& p : catalogue)
            if (EqualsNoCase(p.name, v.name)) def = &p;
        const std::string where = v.origin + ": ";
        if (!def) {
            error = Formatted(Text("UnknownParameter"), where.c_str(), v.name.c_str(),
                              DidYouMean(v.name, names).c_str());
            return false;
        }
        const std::string shown = def->name + " = \"" + v.value + "\"";
        bool lossless = true;
        std::string value = Utf8ToCp1250(v.value, &lossless);
        if (!lossless) {
            error = Formatted(Text("ValueNotCp1250"), where.c_str(), shown.c_str());
            return false;
        }
        if (const int code = FirstControlCharacter(value); code >= 0) {
            error = Formatted(Text("ValueControl"), where.c_str(), def->name.c_str(), code);
            return false;
        }
        if (def->type == kTypeChoice && !def->listTexts.empty()) {
            value = ChoicePosition(*def, value);
            if (value.empty()) {
                error = Formatted(Text("NotAChoice"), where.c_str(), shown.c_str(),
                                  def->name.c_str(), AcceptedChoices(*def).c_str());
                return false;
            }
        } else if (def->type == kTypeNumber) {
            long number = 0;
            if (!WholeNumber(value, number)) {
                error = Formatted(Text("NotANumber"), where.c_str(), shown.c_str(),
                                  def->name.c_str(), INT_MIN, INT_MAX);
                return false;
            }
            value = std::to_string(number);
        } else if (def->type == kTypeDirectory && !Trim(value).empty()) {
            // The absolute path may take characters from the directory it is taken from.
            const std::string path = DirectoryPath(FromDirectory(v.baseDir, v.value));
            value = Utf8ToCp1250(path, &lossless);
            if (!lossless) {
                error = Formatted(Text("DirNotCp1250"), where.c_str(), def->name.c_str(),
                                  path.c_str());
                return false;
            }
        }
        // A value filling the driver's buffer to its last character may have been cut on the
        // way, so the driver refuses it: the longest the host hands over is one less.
        if (value.size() >= TARGODLL_BUFSIZE - 1) {
            error = Formatted(Text("ValueTooLong"), where.c_str(), def->name.c_str(),
                              value.size(), TARGODLL_BUFSIZE - 2);
            return false;
        }
        out[def->name] = {value, v.origin};
    }
    return true;
}

}  // namespace host
