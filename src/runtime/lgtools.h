// The language service: texts looked up by (module, key) through the host's language function,
// with the built-in Polish text as the fallback.
#pragma once

#include <atomic>
#include <string>

#include "runtime/api.h"
#include "targodll.h"

class SKALNIX_FRAMEWORK_API TMLgExtTools {
public:
    explicit TMLgExtTools(TargoLanguageFunction function);

    // The host's translation of (module, key); false when the host has none.
    bool Lookup(const char* module, const char* key, std::string& text) const;

    // The host may replace or remove its function from inside a callback while a call still
    // holds this object: the object stays, and every lookup takes the function of the moment.
    void SetFunction(TargoLanguageFunction function) { function_.store(function); }
    bool HasFunction() const { return function_.load() != nullptr; }

private:
    std::atomic<TargoLanguageFunction> function_;
};

// The text for (module, key) in the current language: the host's translation when `tools`
// has one, else `defaultUtf8` converted to Windows-1250. `reserved` is not used.
std::string GetString(const TMLgExtTools* tools, const char* module, const char* key,
                      int reserved, const char* defaultUtf8);

// A fixed built-in text that does not pass through the language service, in Windows-1250.
std::string FixedText(const char* utf8);

// The language of the exported call running on this thread, for texts made where no library
// is at hand (the runtime's conversion errors); null: the built-in texts.
const TMLgExtTools* CallLanguage();

// Makes `tools` the call's language for the scope's lifetime; nested scopes restore the outer.
class SKALNIX_FRAMEWORK_API CallLanguageScope {
public:
    explicit CallLanguageScope(const TMLgExtTools* tools) noexcept;
    ~CallLanguageScope();
    CallLanguageScope(const CallLanguageScope&) = delete;
    CallLanguageScope& operator=(const CallLanguageScope&) = delete;

private:
    const TMLgExtTools* outer_;
};
