/*
 * Answers the host's texts. Text looks a key up in a map built once from HostTexts and prefers the
 * current translation's [host] text when its printf conversions match. UseHostLanguage switches
 * the translation, and Formatted renders a format to a string.
 */
#include "host_texts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {
namespace {

// The run's translation, or null for the built-in Polish.
Translations* g_language = nullptr;

const std::unordered_map<std::string_view, const char*>& BuiltIn() {
    static const auto* table = [] {
        // The map is never freed, so the keys and texts stay valid until the program ends. For a
        // duplicate key, emplace keeps the first entry.
        auto* map = new std::unordered_map<std::string_view, const char*>;
        size_t count = 0;
        const HostText* texts = HostTexts(count);
        for (size_t i = 0; i < count; ++i) map->emplace(texts[i].key, texts[i].polish);
        return map;
    }();
    return *table;
}

}  // namespace

void UseHostLanguage(const Translations* translations) {
    // Every translation used is kept, so that a text handed out earlier stays valid.
    static std::vector<std::unique_ptr<Translations>> kept;
    // Cleared first, so a null argument returns to the built-in Polish.
    g_language = nullptr;
    if (!translations) return;
    kept.push_back(std::make_unique<Translations>(*translations));
    g_language = kept.back().get();
}

// A lone '%' at the end still adds '%': "50%" gives "%".
std::string Conversions(const char* format) {
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        // Flags, width, precision and length up to the conversion letter.
        out += '%';
        for (++p; *p && std::strchr("-+ #0123456789.*hlzjtL", *p); ++p) out += *p;
        if (!*p) break;
        out += *p;
    }
    return out;
}

const char* Text(const char* key) {
    const auto it = BuiltIn().find(key);
    if (it == BuiltIn().end()) return key;
    if (g_language) {
        const std::string* translated = g_language->Find(kHostModule, key);
        if (translated && Conversions(translated->c_str()) == Conversions(it->second))
            return translated->c_str();
    }
    return it->second;
}

std::string Formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // The first pass only measures, so args is copied beforehand. A length of zero or an error
    // gives an empty string.
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

}  // namespace host
