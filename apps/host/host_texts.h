// The host's own texts (frame, help, summary, errors): one table of keys with the built-in
// Polish text, answered in the run's language from the [host] module of its translation file.
#pragma once

#include <string>

#include "translations.h"

namespace host {

// The module of a translation file that holds the host's texts.
constexpr const char* kHostModule = "host";

struct HostText {
    const char* key;
    const char* polish;  // UTF-8; a printf format when it holds conversions
};

// Every host text, in the table's order.
const HostText* HostTexts(size_t& count);

// Makes a copy of `translations` (null: none, the built-in Polish) answer the host's texts from
// now on.
void UseHostLanguage(const Translations* translations);

// The UTF-8 text of `key` in the run's language. A translation whose printf conversions differ
// from the built-in text's is not used: a format taken from a file could read arguments that
// are not there. An unknown key answers itself.
const char* Text(const char* key);

// Text(key) used as a printf format.
#if defined(__GNUC__) && !defined(_WIN32)
__attribute__((format(printf, 1, 2)))
#endif
std::string Formatted(const char* format, ...);

// The printf conversions of a format, in order ("%d%s" for "a %d b %-5s"); "%%" is none.
std::string Conversions(const char* format);

}  // namespace host
