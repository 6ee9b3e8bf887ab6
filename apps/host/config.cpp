/*
 * Builds HostSettings from an optional INI file and then from --set, --exchange and --lang, each
 * later source adding to or overriding the earlier one. [driver] entries pass through as values
 * tagged with their file:line origin and the INI directory, while [host] entries set the exchange
 * directory, templates, journal and language. Any other host key, or any other section holding
 * entries, is an error. Relative paths in the file are taken from the file's directory, not the
 * working directory.
 */
#include "config.h"

#include <filesystem>

#include "host_texts.h"
#include "hostos.h"
#include "ini.h"
#include "language.h"

namespace host {
namespace {

void SplitTemplates(std::string_view list, std::vector<std::string>& out) {
    std::string word;
    for (char c : list) {
        // Commas and any byte up to space, whitespace included, separate words, and runs of
        // separators make no empty entries, e.g. "a, b,,c" gives a, b and c.
        if (c == ',' || static_cast<unsigned char>(c) <= 32) {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) out.push_back(word);
}

}  // namespace

std::string DirectoryPath(const std::string& path) {
    std::error_code ec;
    // The system resolves the path, links included: "link/.." is the parent of the link's
    // target, as every program opening the path finds it, not the directory holding the link.
    // A part that does not exist yet is taken as written.
    std::string dir =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path.empty() ? "." : path, ec),
                                          ec)
            .string();
    // When no canonical form can be made, falls back to a purely lexical absolute path, and
    // failing that to the path as given.
    if (ec) {
        ec.clear();
        dir = std::filesystem::absolute(path.empty() ? "." : path, ec).lexically_normal().string();
        if (ec) dir = path;
    }
    // A trailing separator is ensured, so callers can append a file name directly.
    if (dir.empty() || dir.back() != PathSeparator()) dir += PathSeparator();
    return dir;
}

std::string FromDirectory(const std::string& baseDir, const std::string& path) {
    // For example, base "/etc/x/" with "out" gives "/etc/x/out", while "/var/y" stays as it is.
    if (baseDir.empty() || path.empty() || std::filesystem::path(path).is_absolute()) return path;
    return (std::filesystem::path(baseDir) / path).string();
}

bool LoadSettings(const std::string& configPath, const std::vector<std::string>& sets,
                  const std::string& exchange, const std::string& lang, HostSettings& out,
                  std::string& error) {
    out = HostSettings{};
    // The exchange directory is the working directory when neither the file nor --exchange names
    // one.
    out.exchangeDir = ".";
    if (!configPath.empty()) {
        IniFile ini;
        if (!ReadIniFile(configPath, ini, error)) return false;
        const std::string iniDir =
            DirectoryPath(std::filesystem::path(configPath).parent_path().string());
        const auto where = [&](int line) { return configPath + ":" + std::to_string(line); };
        for (const auto& section : ini.sections) {
            const bool isHost = EqualsNoCase(section.name, "host");
            const bool isDriver = EqualsNoCase(section.name, "driver");
            // Section names are compared without case, and any other section is an error only when
            // it holds entries.
            if (!isHost && !isDriver && !section.entries.empty()) {
                error = Formatted(Text("SettingsOutsideSections"), configPath.c_str(),
                                  section.entries[0].line);
                return false;
            }
            for (const auto& e : section.entries) {
                if (isDriver) {
                    out.values.push_back({e.key, e.value, where(e.line), iniDir});
                } else if (EqualsNoCase(e.key, "exchange")) {
                    out.exchangeDir = FromDirectory(iniDir, e.value);
                    out.exchangeOrigin = where(e.line);
                } else if (EqualsNoCase(e.key, "templates") || EqualsNoCase(e.key, "template")) {
                    SplitTemplates(e.value, out.templates);
                } else if (EqualsNoCase(e.key, "journal")) {
                    out.journalSet = true;
                    out.journalPath = FromDirectory(iniDir, e.value);
                } else if (EqualsNoCase(e.key, "lang")) {
                    // a short name is looked up among the translations, a path beside the file
                    out.langPath = IsShortName(e.value) ? e.value : FromDirectory(iniDir, e.value);
                    out.langOrigin = where(e.line);
                } else {
                    error = Formatted(Text("UnknownHostSetting"), configPath.c_str(), e.line,
                                      e.key.c_str());
                    return false;
                }
            }
        }
    }
    for (const auto& set : sets) {
        const size_t eq = set.find('=');
        // The name is trimmed but the value is kept exactly, so "--set A = b" stores the name "A"
        // and the value " b".
        if (eq == std::string::npos || Trim(std::string_view(set).substr(0, eq)).empty()) {
            error = Formatted(Text("BadSet"), set.c_str());
            return false;
        }
        out.values.push_back({std::string(Trim(std::string_view(set).substr(0, eq))),
                              set.substr(eq + 1), "--set"});
    }
    // Command-line options are applied last, so they override the INI file.
    if (!exchange.empty()) {
        out.exchangeDir = exchange;
        out.exchangeOrigin = "--exchange";
    }
    if (!lang.empty()) {
        out.langPath = lang;
        out.langOrigin = "--lang";
    }
    return true;
}

}  // namespace host
