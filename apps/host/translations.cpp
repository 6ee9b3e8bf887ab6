/*
 * Keeps translated texts keyed by module (an INI section name) and key. Load fills the map from an
 * INI file, Find returns the UTF-8 text, and Lookup copies it as Windows-1250 into a caller's
 * buffer.
 */
#include "translations.h"

#include <algorithm>
#include <cstring>

#include "host_texts.h"
#include "ini.h"
#include "textconv.h"

namespace host {

bool Translations::Load(const std::string& path, std::string& error) {
    IniFile ini;
    if (!ReadIniFile(path, ini, error)) return false;
    // The old texts are cleared only after the file has been read.
    texts_.clear();
    for (const auto& section : ini.sections) {
        // Entries that come before any section header are rejected, with the line of the first
        // such entry.
        if (section.name.empty() && !section.entries.empty()) {
            error = Formatted(Text("TextOutsideModule"), path.c_str(),
                              section.entries.front().line);
            return false;
        }
        // A key repeated within a module keeps its last value.
        for (const auto& e : section.entries) texts_[{section.name, e.key}] = e.value;
    }
    return true;
}

const std::string* Translations::Find(const std::string& module, const std::string& key) const {
    const auto it = texts_.find({module, key});
    return it == texts_.end() ? nullptr : &it->second;
}

bool Translations::Lookup(const char* module, const char* key, char* buffer, int size) const {
    if (!module || !key || !buffer || size < 1) return false;
    const std::string* text = Find(module, key);
    if (!text) return false;
    const std::string bytes = Utf8ToCp1250(*text);
    // The copy is cut to size - 1 bytes to leave room for the terminator: with size 4, "abcdef"
    // becomes "abc".
    const size_t n = std::min(bytes.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, bytes.data(), n);
    buffer[n] = '\0';
    return true;
}

}  // namespace host
