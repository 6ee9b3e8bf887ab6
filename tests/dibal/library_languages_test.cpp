// Two libraries registered in one process, each with its own language function: every call
// speaks the language of the library it runs on, before and after the other is released.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "plugin/kslibrary.h"
#include "support/test_host.h"
#include "targodll.h"

namespace {

// Each language answers every key with its own word, so a text shows whose function gave it.
int Answer(char* buffer, int size, const char* word) {
    if (buffer == nullptr || size <= 0) return 0;
    std::strncpy(buffer, word, static_cast<std::size_t>(size - 1));
    buffer[size - 1] = '\0';
    return 1;
}
int TARGO_CALL English(char* buffer, int size, const char*, const char*) {
    return Answer(buffer, size, "english");
}
int TARGO_CALL Czech(char* buffer, int size, const char*, const char*) {
    return Answer(buffer, size, "cesky");
}

// The connection test's only line is a driver text.
std::string ConnectionTestLine(TestHost& host) {
    host.ClearMessages();
    EXPECT_EQ(host.Operation(TARGO_OP_CONNECTION_TEST), 0);
    return host.messages.empty() ? std::string() : host.messages.front().text;
}

// The additional function's name: a driver text of an object call.
std::string FunctionName(HTARGODLLLIB lib) {
    char buf[TARGODLL_BUFSIZE] = {};
    int number = -1;
    TargoDLLSerKasPokazOkno(lib, 1, 0, 0, &number, buf);
    return buf;
}

// The same name through the description call, which needs no library.
std::string DescribedFunctionName() {
    char buf[TARGODLL_BUFSIZE] = {};
    TargoDLLSerKasOpisOkna(buf, 0);
    return buf;
}

bool Has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

TEST(LibraryLanguages, EachLibrarySpeaksItsOwnLanguageUntilItIsReleased) {
    auto first = std::make_unique<TestHost>();
    auto second = std::make_unique<TestHost>();
    TargoDLLRejestrujCallback(first->Handle(), reinterpret_cast<void*>(&English), TARGO_CB_LANGUAGE);
    TargoDLLRejestrujCallback(second->Handle(), reinterpret_cast<void*>(&Czech), TARGO_CB_LANGUAGE);

    EXPECT_TRUE(Has(ConnectionTestLine(*first), "english"));
    EXPECT_TRUE(Has(ConnectionTestLine(*second), "cesky"));
    EXPECT_EQ(FunctionName(first->Handle()), "english");
    EXPECT_EQ(FunctionName(second->Handle()), "cesky");
    EXPECT_EQ(DescribedFunctionName(), "cesky") << "descriptions follow the last registered";

    // A call into the other library from inside a callback leaves the outer call's language.
    std::string inner;
    bool called = false;
    first->inCallback = [&] {
        if (called) return;
        called = true;
        inner = FunctionName(second->Handle());
    };
    first->ClearMessages();
    EXPECT_EQ(first->Operation(TARGO_OP_CONNECTION_TEST), 0);
    first->inCallback = nullptr;
    EXPECT_EQ(inner, "cesky");
    ASSERT_FALSE(first->messages.empty());
    EXPECT_TRUE(std::all_of(first->messages.begin(), first->messages.end(),
                            [](const HostMessage& m) { return !Has(m.text, "cesky"); }));

    second.reset();
    EXPECT_TRUE(Has(ConnectionTestLine(*first), "english")) << "after the other is released";
    EXPECT_EQ(FunctionName(first->Handle()), "english");
    EXPECT_EQ(DescribedFunctionName(), "english") << "the library still registered describes";

    // Released the other way round: the later library keeps its language too.
    second = std::make_unique<TestHost>();
    TargoDLLRejestrujCallback(second->Handle(), reinterpret_cast<void*>(&Czech), TARGO_CB_LANGUAGE);
    first.reset();
    EXPECT_TRUE(Has(ConnectionTestLine(*second), "cesky"));
    second.reset();
    EXPECT_EQ(DescribedFunctionName(), Cp("Zapisz konfigurację DibalCom")) << "none registered";
}

}  // namespace
