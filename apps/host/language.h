// The language of a run: named on the command line or in the INI file (a short name such as
// "en" or a translation file's path), else taken from the locale variables. Polish is built in;
// other languages come from installed translation files NAME.ini.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host {

struct LanguageChoice {
    std::string name;    // "pl", "en", ... or the file's name for a path
    std::string file;    // the translation file; empty for the built-in Polish
    std::string reason;  // what chose it, for `info`: "--lang en", "LANG=en_US.UTF-8", ...
};

// Reads an environment variable; empty when unset.
using EnvironmentReader = std::function<std::string(const char* name)>;

// Where installed translations are looked for, in order: lang/ beside the program, then the
// installation's share/skalnix/lang (and, in the build tree, the sources' examples/lang).
std::vector<std::string> TranslationDirs();

// The shipped translation files: every NAME.ini of `dirs`, the first of each name.
std::vector<std::string> ShippedTranslations(const std::vector<std::string>& dirs);

// A short language name ("en", "pl", "en_GB"): letters, with "_" or "-" before a region;
// anything with a dot or a separator is a path.
bool IsShortName(const std::string& value);

// Chooses the run's language. `requested` is the value of --lang or of [host] lang (empty:
// none), `requestedBy` says which. Without one, the first of LC_ALL, LC_MESSAGES and LANG that
// is set decides: Polish for pl_*, the installed translation of its language, else English when
// installed, else the built-in Polish. False with `error` when a requested short name has no
// installed translation.
bool ChooseLanguage(const std::string& requested, const std::string& requestedBy,
                    const EnvironmentReader& environment, const std::vector<std::string>& dirs,
                    LanguageChoice& out, std::string& error);

}  // namespace host
