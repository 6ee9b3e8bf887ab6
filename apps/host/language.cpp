/*
 * Picks the language for the host's texts and the translation file that goes with it. An explicit
 * request is either a file path or a short name looked up as NAME.ini in the translation
 * directories, in order. Without a request, the first non-empty locale variable decides, falling
 * back to English when its language has no file and to "pl", which needs no file, otherwise.
 * ShippedTranslations lists the .ini files across the same directories, one per name.
 */
#include "language.h"
#include "host_texts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include "hostos.h"

namespace host {

// One to 16 letters, '_' or '-': "en_US" qualifies, while "en_US.UTF-8" or "./de.ini" is taken as
// a path.
bool IsShortName(const std::string& value) {
    if (value.empty() || value.size() > 16) return false;
    return std::all_of(value.begin(), value.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

namespace {

// The language part of a short name or locale, lower-case: "en_US.UTF-8" -> "en".
std::string LanguageOf(const std::string& value) {
    // Stops at the first non-letter, so "C" gives "c" and "" gives "".
    std::string code;
    for (char c : value) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

// The first NAME.ini in `dirs`, or empty.
std::string Installed(const std::string& name, const std::vector<std::string>& dirs) {
    // The first directory holding the file wins; a filesystem error counts as not found.
    std::error_code ec;
    for (const auto& dir : dirs) {
        const std::filesystem::path file = std::filesystem::path(dir) / (name + ".ini");
        if (std::filesystem::is_regular_file(file, ec)) return file.string();
    }
    return std::string();
}

std::string Listed(const std::vector<std::string>& dirs) {
    std::string list;
    for (const auto& dir : dirs) list += (list.empty() ? "" : ", ") + dir;
    return list.empty() ? std::string(Text("Nowhere")) : list;
}

}  // namespace

// The search order: "lang" beside the executable, then the installed directory, then the source
// examples when that path is compiled in.
std::vector<std::string> TranslationDirs() {
    const std::string exe = ExecutableDir();
    return {exe + "lang",
            exe + SKALNIX_INSTALLED_LANG,
#ifdef SKALNIX_SOURCE_EXAMPLES
            SKALNIX_SOURCE_EXAMPLES "/lang"
#endif
    };
}

std::vector<std::string> ShippedTranslations(const std::vector<std::string>& dirs) {
    // emplace never replaces, so for one name the earliest directory's file is kept; the map also
    // sorts the result by name.
    std::map<std::string, std::string> byName;
    for (const auto& dir : dirs) {
        std::error_code ec;
        // An unreadable or missing directory stops its own loop and the rest are still scanned.
        for (auto it = std::filesystem::directory_iterator(dir, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            const std::filesystem::path& file = it->path();
            if (file.extension() != ".ini" || !it->is_regular_file(ec)) continue;
            byName.emplace(file.stem().string(), file.string());
        }
    }
    std::vector<std::string> files;
    for (const auto& [name, file] : byName) files.push_back(file);
    return files;
}

bool ChooseLanguage(const std::string& requested, const std::string& requestedBy,
                    const EnvironmentReader& environment, const std::vector<std::string>& dirs,
                    LanguageChoice& out, std::string& error) {
    out = LanguageChoice{};
    if (!requested.empty()) {
        out.reason = requestedBy + " " + requested;
        // Anything that is not a short name is taken as a path, unchecked here; "/x/de.ini" is
        // named "de".
        if (!IsShortName(requested)) {
            out.file = requested;
            out.name = std::filesystem::path(requested).stem().string();
            return true;
        }
        out.name = LanguageOf(requested);
        out.file = Installed(requested, dirs);
        // "en_GB" tries en_GB.ini, then en.ini.
        if (out.file.empty() && out.name != requested) out.file = Installed(out.name, dirs);
        // "pl" succeeds without a file; any other language needs one.
        if (!out.file.empty() || out.name == "pl") return true;
        error = Formatted(Text("NoTranslation"), requested.c_str(), Listed(dirs).c_str());
        return false;
    }
    // LC_ALL, then LC_MESSAGES, then LANG: the first non-empty one decides, the rest are ignored.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // With no environment reader, every variable counts as unset.
        const std::string value = environment ? environment(variable) : std::string();
        if (value.empty()) continue;
        out.reason = std::string(variable) + "=" + value;
        const std::string code = LanguageOf(value);
        // "C" and "POSIX" name no language: the built-in one stays.
        if (code.size() < 2 || code == "pl" || code == "posix") {
            out.name = "pl";
            out.file = code == "pl" ? Installed("pl", dirs) : std::string();
            return true;
        }
        out.file = Installed(code, dirs);
        out.name = code;
        // "de_DE.UTF-8" without de.ini becomes "en" when en.ini exists, and otherwise "pl".
        if (out.file.empty()) {
            out.file = Installed("en", dirs);
            out.name = out.file.empty() ? "pl" : "en";
        }
        return true;
    }
    // Reached only when no variable is set.
    out.name = "pl";
    out.reason = Text("LanguageNoLocale");
    return true;
}

}  // namespace host
