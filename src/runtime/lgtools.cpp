/*
 * Turns a (module, key) pair into text through the host's language function. It falls back to the
 * built-in UTF-8 text converted to Windows-1250. CallLanguageScope sets, for its lifetime, which
 * tools the calls on this thread use; nested scopes put the outer tools back when they end.
 */
#include "runtime/lgtools.h"

#include <cstring>

#include "runtime/cp1250.h"

namespace {
constexpr int kTextBufferSize = 301;  // 300 characters and the terminator
// Per thread, so calls running at once on different threads each keep their own language.
thread_local const TMLgExtTools* t_callLanguage = nullptr;
}  // namespace

TMLgExtTools::TMLgExtTools(TargoLanguageFunction function) : function_(function) {}

bool TMLgExtTools::Lookup(const char* module, const char* key, std::string& text) const {
    const TargoLanguageFunction function = function_.load();
    if (function == nullptr) return false;
    char buffer[kTextBufferSize] = {};
    const int found = function(buffer, kTextBufferSize, module ? module : "", key ? key : "");
    // The string is terminated even when the host wrote all 301 bytes.
    buffer[kTextBufferSize - 1] = '\0';  // the host may fill the whole buffer
    // A zero answer means the host has no text, and the fallback is used.
    if (found == 0) return false;
    text.assign(buffer, std::strlen(buffer));
    return true;
}

std::string GetString(const TMLgExtTools* tools, const char* module, const char* key,
                      int /*reserved*/, const char* defaultUtf8) {
    std::string text;
    if (tools != nullptr && tools->Lookup(module, key, text)) return text;
    return Utf8ToCp1250(defaultUtf8 ? defaultUtf8 : "");
}

std::string FixedText(const char* utf8) { return Utf8ToCp1250(utf8 ? utf8 : ""); }

const TMLgExtTools* CallLanguage() { return t_callLanguage; }

// Saves the thread's current tools so that the destructor can restore them.
CallLanguageScope::CallLanguageScope(const TMLgExtTools* tools) noexcept
    : outer_(t_callLanguage) {
    t_callLanguage = tools;
}

CallLanguageScope::~CallLanguageScope() { t_callLanguage = outer_; }
