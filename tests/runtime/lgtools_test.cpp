/*
 * These tests cover GetString. It asks the translation callback held in a TMLgExtTools for a
 * module and key, and falls back to the converted default text. They also cover the conversion of
 * fixed texts, the class-name ancestry check on the runtime's exceptions, and the per-thread
 * language scope that selects the runtime's own message texts. The callbacks here answer only the
 * pairs they know and record the buffer size they were given.
 */
#include "runtime/lgtools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/exceptions.h"

namespace {

// This records the size GetString offered on the last callback call, so a test can check the
// buffer is 301 bytes.
int g_lastSize = 0;

// Knows ("m", "k") and ("m", "long"); the latter fills the whole buffer without a terminator.
int TARGO_CALL Translate(char* buffer, int size, const char* module, const char* key) {
    g_lastSize = size;
    if (std::strcmp(module, "m") != 0) return 0;
    if (std::strcmp(key, "k") == 0) {
        std::strcpy(buffer, "Translated");
        return 1;
    }
    if (std::strcmp(key, "long") == 0) {
        std::memset(buffer, 'x', static_cast<std::size_t>(size));
        return 1;
    }
    // The callback writes text here but answers 0, so GetString must ignore the buffer whenever
    // the answer is "not found".
    std::strcpy(buffer, "left behind");  // text written but "not found" answered
    return 0;
}

TEST(GetString, TranslationWinsOverDefault) {
    const TMLgExtTools tools(Translate);
    EXPECT_EQ(GetString(&tools, "m", "k", 0, "Domyślny"), "Translated");
    // 301 bytes is 300 characters plus a terminator, which matches the 300-character cut tested
    // below.
    EXPECT_EQ(g_lastSize, 301);
}

// The cases miss in four ways: an unknown key, an unknown module, a null function and a null tools
// pointer. Each falls back to the same converted default.
TEST(GetString, DefaultIsConvertedWhenThereIsNoTranslation) {
    const TMLgExtTools tools(Translate);
    const TMLgExtTools noFunction(nullptr);
    const std::string expected = "Domy\x9Clny b\xB3\xB9" "d";
    EXPECT_EQ(GetString(&tools, "m", "other", 0, "Domyślny błąd"), expected);
    EXPECT_EQ(GetString(&tools, "x", "k", 0, "Domyślny błąd"), expected);
    EXPECT_EQ(GetString(&noFunction, "m", "k", 0, "Domyślny błąd"), expected);
    EXPECT_EQ(GetString(nullptr, "m", "k", 0, "Domyślny błąd"), expected);
}

// The callback fills all 301 bytes with 'x' and writes no terminator, yet exactly 300 characters
// come back.
TEST(GetString, FullBufferIsCutAtThreeHundredCharacters) {
    const TMLgExtTools tools(Translate);
    EXPECT_EQ(GetString(&tools, "m", "long", 0, "d"), std::string(300, 'x'));
}

TEST(FixedText, ConvertsToCp1250) {
    EXPECT_EQ(FixedText("nieprawidłowy ident"), "nieprawid\xB3owy ident");
}

// The check is true for the object's own class name and its ancestors. It is false for a sibling
// class, for a name differing only in case, for a null object and for a null name.
TEST(Exceptions, ClassTreeAnswersAncestors) {
    const EConvertError convert("c");
    const EAbort abort("a");
    const EMException em("e");
    const Exception plain("p");
    struct Case {
        const Exception* object;
        const char* name;
        bool expected;
    } cases[] = {
        {&convert, "EConvertError", true}, {&convert, "Exception", true},
        {&convert, "ERangeError", false},  {&abort, "EAbort", true},
        {&abort, "EInOutError", false},    {&em, "EMException", true},
        {&em, "Exception", true},          {&plain, "EMException", false},
        {&plain, "exception", false},      {nullptr, "Exception", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNameOfObjectParentClass(c.object, c.name), c.expected)
            << (c.object ? c.object->ClassName() : "null") << " / " << c.name;
    }
    EXPECT_FALSE(IsNameOfObjectParentClass(&convert, nullptr));
}

// Answers the runtime's integer text in English, and nothing else.
int TARGO_CALL EnglishRuntime(char* buffer, int size, const char* module, const char* key) {
    // The runtime builds the message as the quoted value followed by this text, so the reply
    // starts with a space.
    if (std::strcmp(module, kRuntimeTextModule) != 0 || std::strcmp(key, "SInvalidInteger") != 0)
        return 0;
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", " is not a valid integer value");
    return 1;
}

// The error is thrown and caught inside the call, so its message is built under whichever
// CallLanguageScope is active at that moment.
std::string ConvertMessage() {
    try {
        ThrowConvertError("x");
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return "no error";
}

// The runtime's texts speak the language of the call running on the thread; a nested call's
// language ends with it, and outside any call the built-in texts stand.
TEST(Exceptions, StandardTextsFollowTheRunningCallsLanguage) {
    const std::string polish = "'x' nie jest poprawn\xB9 liczb\xB9 ca\xB3kowit\xB9";
    const TMLgExtTools english(&EnglishRuntime);
    const TMLgExtTools none(nullptr);
    EXPECT_EQ(ConvertMessage(), polish);
    {
        const CallLanguageScope outer(&english);
        EXPECT_EQ(ConvertMessage(), "'x' is not a valid integer value");
        {
            // A scope with no function falls back to the built-in texts rather than the outer
            // scope's English, and leaving it restores the outer language.
            const CallLanguageScope inner(&none);
            EXPECT_EQ(ConvertMessage(), polish);
        }
        EXPECT_EQ(ConvertMessage(), "'x' is not a valid integer value");
    }
    EXPECT_EQ(ConvertMessage(), polish);
}

TEST(Exceptions, StandardTextsAndTopics) {
    try {
        ThrowConvertError("12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12a' nie jest poprawn\xB9 liczb\xB9 ca\xB3kowit\xB9");
    }
    try {
        ThrowRangeError();
        FAIL();
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "B\xB3\xB9" "d sprawdzania zakresu");
    }
    const EMException em("head", {{7, "T1", "D1"}, {9, "T2", "D2"}});
    // Topics are indexed from 0, so with two topics index 1 is the second one, and index 2 throws
    // std::out_of_range.
    ASSERT_EQ(em.GetTopicCount(), 2);
    EXPECT_EQ(em.GetTopics(1).code, 9);
    EXPECT_EQ(em.GetTopics(1).description, "D2");
    EXPECT_THROW(em.GetTopics(2), std::out_of_range);
}

}  // namespace
