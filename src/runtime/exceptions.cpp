/*
 * Builds the runtime exceptions and their standard message texts. The texts are looked up in the
 * language of the running call, with the Polish built-in text as the fallback. QuotedValue
 * prepares an offending value for a message: it cuts the value and masks its control bytes.
 */
#include "runtime/exceptions.h"

#include <utility>

#include "runtime/lgtools.h"

Exception::Exception(std::string message, std::string reason)
    : message_(std::move(message)), reason_(std::move(reason)) {}

EMException::EMException(std::string message, std::vector<Topic> topics)
    : Exception(std::move(message)), topics_(std::move(topics)) {}

// 0 until the host sets it.
int EMException::Language = 0;

bool IsNameOfObjectParentClass(const Exception* object, const char* className) {
    if (object == nullptr || className == nullptr) return false;
    return object->InheritsFrom(className);
}

// The loop starts at 1 so that the opening quote is kept. A text of 100 bytes shows its first 64
// bytes, then "...".
std::string QuotedValue(std::string_view text) {
    constexpr std::size_t kShown = 64;
    std::string quoted = "'";
    quoted.append(text.substr(0, kShown));
    for (std::size_t i = 1; i < quoted.size(); ++i)
        if (static_cast<unsigned char>(quoted[i]) < 32) quoted[i] = '?';
    if (text.size() > kShown) quoted += "...";
    return quoted + "'";
}

std::string RuntimeText(const char* key, const char* polishUtf8) {
    return GetString(CallLanguage(), kRuntimeTextModule, key, 0, polishUtf8);
}

void ThrowConvertError(std::string_view text) {
    std::string message = QuotedValue(text);
    message += RuntimeText("SInvalidInteger", " nie jest poprawną liczbą całkowitą");
    throw EConvertError(std::move(message));
}

void ThrowRangeError() {
    throw ERangeError(RuntimeText("SRangeError", "Błąd sprawdzania zakresu"));
}
