// The library's callback table and the operation's six ways of calling the host back, with
// and without the host's functions registered.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugin/kslibrary.h"
#include "probe_action.h"
#include "runtime/exceptions.h"
#include "targodll.h"
#include "support/test_host.h"

namespace {

// These are the 21 callback type numbers the library keeps, in the order listed. Number 34 is
// absent; it is covered separately through LgTools and the window description.
constexpr int kAccepted[] = {5, 6, 11, 12, 13, 14, 15, 32, 16, 17, 18,
                             19, 20, 21, 22, 23, 24, 25, 28, 31, 33};

// A library with no callbacks, released at the end of the scope.
struct BareLibrary {
    // Constructing a BareLibrary registers it, which also makes it TKSLibrary::Current until a
    // later library is registered. The handle is the TKSLibrary that get() casts back to.
    HTARGODLLLIB handle = TargoDLLRejestrujBiblioteke(77, 0, 0, nullptr);
    ~BareLibrary() { TargoDLLZwolnijBiblioteke(handle); }
    TKSLibrary* get() const { return static_cast<TKSLibrary*>(handle); }
};

// Gives each type a distinct, non-null pointer that is only compared and never called; for
// example, type 5 gives 0x1005.
void* Fake(int n) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x1000 + n)); }

TEST(CallbackTable, EachAcceptedTypeHasItsOwnSlotAndOthersAreIgnored) {
    BareLibrary lib;
    // The rejected numbers go in first, including negatives and 35 just past 34. Any of them
    // landing in a slot would show in the null checks that follow.
    for (int type : {0, 1, 4, 7, 10, 26, 27, 29, 30, 34 + 1, -5, 1000})
        TargoDLLRejestrujCallback(lib.handle, Fake(type), type);
    for (int type : kAccepted) EXPECT_EQ(lib.get()->Callback(type), nullptr) << type;
    // Looking up a number that is not accepted answers null instead of failing.
    for (int type : {0, 7, 10, 26, 35}) EXPECT_EQ(lib.get()->Callback(type), nullptr) << type;

    for (int type : kAccepted) TargoDLLRejestrujCallback(lib.handle, Fake(type), type);
    for (int type : kAccepted) EXPECT_EQ(lib.get()->Callback(type), Fake(type)) << type;

    TargoDLLRejestrujCallback(lib.handle, Fake(99), 16);
    EXPECT_EQ(lib.get()->Callback(16), Fake(99)) << "registering again replaces";
    EXPECT_EQ(lib.get()->Callback(5), Fake(5));
    // Filling the 21 plain slots does not create LgTools.
    EXPECT_EQ(lib.get()->LgTools(), nullptr);
}

// A language function with the host's signature. It copies its fixed answer into the buffer,
// bounded by size, ignores both string arguments and reports success.
int TARGO_CALL LanguageA(char* buffer, int size, const char*, const char*) {
    std::strncpy(buffer, "A", static_cast<std::size_t>(size));
    return 1;
}
int TARGO_CALL LanguageB(char* buffer, int size, const char*, const char*) {
    std::strncpy(buffer, "B", static_cast<std::size_t>(size));
    return 1;
}

// Asks the driver for the window description with argument 0. The answer depends on the language
// function of the current library.
std::string WindowName() {
    char buf[TARGODLL_BUFSIZE];
    TargoDLLSerKasOpisOkna(buf, 0);
    return buf;
}

// Without a language function the built-in description is used. Registering type 34 creates
// LgTools, and registering null under 34 removes it, which brings the built-in text back.
TEST(CallbackTable, LanguageFunctionRebuildsTheService) {
    BareLibrary lib;
    EXPECT_EQ(WindowName(), Cp("Zapisz konfigurację DibalCom"));
    TargoDLLRejestrujCallback(lib.handle, reinterpret_cast<void*>(&LanguageA), 34);
    EXPECT_EQ(WindowName(), "A");
    TargoDLLRejestrujCallback(lib.handle, reinterpret_cast<void*>(&LanguageB), 34);
    EXPECT_EQ(WindowName(), "B") << "the second function replaces the first";
    EXPECT_NE(lib.get()->LgTools(), nullptr);
    TargoDLLRejestrujCallback(lib.handle, nullptr, 34);
    EXPECT_EQ(lib.get()->LgTools(), nullptr);
    EXPECT_EQ(WindowName(), Cp("Zapisz konfigurację DibalCom"));
}

// Current is the most recently registered library that is still alive, and releasing it falls back
// to the one registered before. The first check needs every earlier test to have released its
// libraries.
TEST(CurrentLibrary, IsTheLastRegisteredThatStillExists) {
    EXPECT_EQ(TKSLibrary::Current(), nullptr);
    auto first = std::make_unique<BareLibrary>();
    EXPECT_EQ(TKSLibrary::Current(), first->get());
    {
        BareLibrary second;
        EXPECT_EQ(TKSLibrary::Current(), second.get());
        // The function is registered on first while second is current, so the description must not
        // use it yet.
        TargoDLLRejestrujCallback(first->handle, reinterpret_cast<void*>(&LanguageA), 34);
        EXPECT_EQ(WindowName(), Cp("Zapisz konfigurację DibalCom"))
            << "descriptions follow the current library";
    }
    EXPECT_EQ(TKSLibrary::Current(), first->get()) << "the one registered before comes back";
    // Once second is gone, first is current again, and the function registered on it earlier now
    // answers.
    EXPECT_EQ(WindowName(), "A");
    auto third = std::make_unique<BareLibrary>();
    // Releasing first, which is not current, leaves third as current.
    first.reset();
    EXPECT_EQ(TKSLibrary::Current(), third->get()) << "releasing another library keeps it";
}

// Session type 0 passes, and any other value, here -1 and 1, throws Exception.
TEST(SessionCheck, OnlyAFreeSessionPasses) {
    TestHost host;
    EXPECT_NO_THROW(host.Library()->VerifySessionType(0, "s"));
    try {
        host.Library()->VerifySessionType(-1, "s");
        ADD_FAILURE() << "a busy session must raise";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Niezgodny typ sesji w sterowniku");
    }
    // Once a translation is registered under this section and key, the same failure carries the
    // translated message.
    host.SetTranslation("kstools_KSLib", "TKSLibraWeryfikuExceptio", "Session type mismatch");
    // The inner catch checks the text and rethrows, so EXPECT_THROW still sees the Exception type.
    EXPECT_THROW(
        {
            try {
                host.Library()->VerifySessionType(1, "s");
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), "Session type mismatch");
                throw;
            }
        },
        Exception);
}

// ---- The operation's callbacks ----

TEST(OperationBase, VirtualDefaults) {
    BareLibrary lib;
    ProbeAction op(lib.get(), 5);
    // Properties 1101 and 1103 answer "0"; 1102, 1104 and the unknown 0 answer an empty string.
    const std::pair<int, const char*> properties[] = {{1101, "0"}, {1103, "0"}, {1102, ""},
                                                      {1104, ""},  {0, ""}};
    for (const auto& [number, text] : properties) EXPECT_EQ(op.DeviceProperty(number), text);
    EXPECT_FALSE(op.HowToFindReceipt(1, 2, 3));
    EXPECT_EQ(op.Unnamed(), 10);
    HTARGODLLSRODOWISKO env{nullptr, nullptr, 0};
    try {
        // The base class runs no operation of any code and throws instead.
        op.Operation(env, TARGO_OP_EXPORT, 0);
        ADD_FAILURE() << "the base runs no operation";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), Cp("Urządzenie nie obsługuje zleconego typu operacji"));
    }
}

// With no host callbacks, each query falls back to a fixed answer: host values -1 and 0, empty
// texts, an empty parameter, an empty list and a requested break.
TEST(OperationCallbacks, WithoutFunctionsEveryFormHasItsAnswer) {
    BareLibrary lib;
    ProbeAction op(lib.get(), 5);
    EXPECT_EQ(op.HostValue1, -1);
    EXPECT_EQ(op.HostValue2, 0);
    EXPECT_EQ(op.HostText1 + op.HostText2 + op.ExchangeDir, "");
    EXPECT_TRUE(op.BreakRequested()) << "no break query means stop";
    // CheckBreak turns a requested break into EAbort.
    EXPECT_THROW(op.CheckBreak(), EAbort);
    EXPECT_EQ(op.ParamAsString("DibalPort"), "");
    // A missing parameter read as an integer gives 0.
    EXPECT_EQ(op.ParamAsInt("DibalPort"), 0);
    EXPECT_TRUE(op.HostList().empty());
    // Without a message callback the text still becomes LastMessage, with its leading and trailing
    // blanks kept.
    op.Message(msgInfo, "  text ");
    EXPECT_EQ(op.LastMessage, "  text ");
    // ReplaceMessage returns the previous LastMessage.
    EXPECT_EQ(op.ReplaceMessage(msgInfo, "new"), "  text ");
    try {
        // When no save callback confirms, saving throws.
        op.SaveResultToDatabase();
        ADD_FAILURE() << "an unconfirmed save must raise";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), Cp("Błąd zapisu wyniku eksportu do bazy danych"));
    }
}

TEST(OperationCallbacks, OperationInfoFillsTheFieldsWithBoundedTexts) {
    TestHost host;
    host.hostValue1 = 11;
    host.hostValue2 = -12;
    host.hostText1 = std::string(350, 'a');  // no terminator reaches the driver
    host.hostText2 = "b";
    // The texts have different bounds: the first host text is cut at 300 characters and the
    // exchange directory at 260. So 350 'a' become 300 and 270 'd' become 260.
    host.exchangeDir = std::string(270, 'd');
    auto op = MakeProbe(host);
    EXPECT_EQ(op->HostValue1, 11);
    EXPECT_EQ(op->HostValue2, -12);
    EXPECT_EQ(op->HostText1, std::string(300, 'a'));
    EXPECT_EQ(op->HostText2, "b");
    EXPECT_EQ(op->ExchangeDir, std::string(260, 'd'));
    // The host's callback must see the same operation context the operation was built with.
    EXPECT_EQ(host.seenOpContext, host.opContext);
}

TEST(OperationCallbacks, ParameterNameGoesTrimmedAndTheValueComesBackBounded) {
    TestHost host;
    // The value keeps its blanks; only the name sent to the host is trimmed.
    host.params["DibalPort"] = " 3 ";
    host.params["Long"] = std::string(301, 'v');
    auto op = MakeProbe(host);
    EXPECT_EQ(op->ParamAsString("  DibalPort\t"), " 3 ");
    // A value of 301 characters throws rather than being cut.
    EXPECT_THROW(op->ParamAsString("Long"), Exception);
    EXPECT_EQ(op->ParamAsString("Missing"), "");
    // The host receives each name trimmed of spaces and tabs, one query per call, including the
    // queries that fail or find nothing.
    EXPECT_EQ(host.parameterQueries, (std::vector<std::string>{"DibalPort", "Long", "Missing"}));
}

// A value that fills the host's buffer to its last character may have been cut: an error that
// names the parameter, never the first 300 characters taken for the whole value.
TEST(OperationCallbacks, ValueFillingTheWholeBufferIsAnErrorNamingTheParameter) {
    // The expected message is this prefix followed by the trimmed parameter name.
    const std::string tooLong =
        Cp("Wartość parametru jest za długa (300 znaków lub więcej), mogła zostać obcięta: ");
    const struct {
        std::size_t length;
        bool refused;
    } cases[] = {{0, false}, {1, false}, {299, false}, {300, true}, {301, true}, {1000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        TestHost host;
        host.params["DibalKatalogDrv"] = std::string(c.length, 'd');
        auto op = MakeProbe(host);
        if (!c.refused) {
            EXPECT_EQ(op->ParamAsString(" DibalKatalogDrv "), std::string(c.length, 'd'));
            continue;
        }
        try {
            op->ParamAsString(" DibalKatalogDrv ");
            ADD_FAILURE() << "a value of " << c.length << " characters was taken";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), tooLong + "DibalKatalogDrv");
        }
    }
    TestHost host;
    // Translating the prefix changes only the text in front of the name.
    host.SetTranslation("kstools_KSLib", "TKSActioParamAsSExceptio", "Too long: ");
    host.params["DibalAdres"] = std::string(300, 'a');
    auto op = MakeProbe(host);
    EXPECT_THROW(
        try { op->ParamAsInt("DibalAdres"); } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Too long: DibalAdres");
            throw;
        },
        Exception);
}

// The host is asked by index until it answers nothing or an all-blank item, and each item is
// trimmed and cut to 300. The call count includes the query that ended the list: " b " is trimmed
// to b and the blank fourth item ends the list, which gives 4 calls, while an empty list gives 1.
TEST(OperationCallbacks, HostListEndsAtZeroOrBlankAndIsFetchedOnce) {
    const struct {
        std::vector<std::string> items;
        std::vector<std::string> list;
        int calls;
    } cases[] = {
        {{"a", " b ", "c", "  ", "d"}, {"a", "b", "c"}, 4},
        {{"a", "b", "c", ""}, {"a", "b", "c"}, 4},
        {{"x"}, {"x"}, 2},
        {{}, {}, 1},
        {{std::string(301, 'L')}, {std::string(300, 'L')}, 2},
    };
    for (const auto& c : cases) {
        TestHost host;
        host.list = c.items;
        auto op = MakeProbe(host);
        EXPECT_EQ(op->HostList(), c.list);
        // A second call returns the same reference, so listCalls keeps the count from the first
        // fetch.
        EXPECT_EQ(&op->HostList(), &op->HostList());
        EXPECT_EQ(host.listCalls, c.calls) << "the list is fetched once";
    }
}

// A host whose list never ends (it answers every index) is stopped at the bound with an error;
// a list of exactly the bound's length is whole.
TEST(OperationCallbacks, HostListThatNeverEndsIsAnError) {
    // A list of exactly bound items is whole. For bound+1 or more, the query past the bound is
    // what shows the list did not end, so the host is asked bound+1 times.
    const int bound = TKSActionBase::kMaxHostListItems;
    for (const int items : {bound, bound + 1, 5 * bound}) {
        TestHost host;
        host.list.assign(static_cast<std::size_t>(items), "21GGSSSSWWWWC");
        auto op = MakeProbe(host);
        if (items == bound) {
            EXPECT_EQ(op->HostList().size(), static_cast<std::size_t>(bound));
            continue;
        }
        try {
            op->HostList();
            ADD_FAILURE() << items << " items accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), Cp("Lista podana przez program nie kończy się (pozycji ponad ") +
                                       std::to_string(bound) + ")");
        }
        EXPECT_EQ(host.listCalls, bound + 1) << items;
    }
}

// A break query returning false lets CheckBreak pass; one returning true makes both calls report a
// break. Each save attempt calls the host, and the second answers false.
TEST(OperationCallbacks, BreakAndSaveFollowTheHostsAnswers) {
    TestHost host;
    auto op = MakeProbe(host);
    EXPECT_FALSE(op->BreakRequested());
    EXPECT_NO_THROW(op->CheckBreak());
    host.breakQuery = [] { return true; };
    EXPECT_TRUE(op->BreakRequested());
    EXPECT_THROW(op->CheckBreak(), EAbort);

    EXPECT_NO_THROW(op->SaveResultToDatabase());
    host.saveResult = false;
    EXPECT_THROW(op->SaveResultToDatabase(), Exception);
    EXPECT_EQ(host.saveCalls, 2);
}

// The host gets each text trimmed of blanks and control characters, while LastMessage keeps it as
// given. The third field is false for Message and true for ReplaceMessage.
TEST(OperationCallbacks, MessagesGoTrimmedAndKeepTheUntrimmedText) {
    TestHost host;
    auto op = MakeProbe(host);
    op->Message(msgWarning, " \tfirst\r\n");
    EXPECT_EQ(op->ReplaceMessage(msgError, " second "), " \tfirst\r\n");
    EXPECT_EQ(op->LastMessage, " second ");
    EXPECT_EQ(host.messages, (std::vector<HostMessage>{{msgWarning, "first", false},
                                                       {msgError, "second", true}}));
    // A host buffer holds 300 characters: a longer message reaches the host cut to them.
    const std::string longText = " " + std::string(299, 'a') + "bcd ";
    // Trimming comes before cutting: the leading blank goes, the first 300 characters are then 299
    // 'a' and a 'b', and "cd " is lost.
    op->Message(msgInfo, longText);
    op->ReplaceMessage(msgInfo, longText);
    ASSERT_EQ(host.messages.size(), 4u);
    EXPECT_EQ(host.messages[2].text, std::string(299, 'a') + "b");
    EXPECT_EQ(host.messages[3].text, std::string(299, 'a') + "b");
    EXPECT_EQ(op->LastMessage, longText);
    // Blanks only in front, exactly 300 characters after them, and 301 without any blanks.
    op->ReplaceMessage(msgInfo, "  \x01lead only");
    op->ReplaceMessage(msgInfo, "   " + std::string(300, 'x'));
    op->ReplaceMessage(msgInfo, std::string(301, 'y'));
    ASSERT_EQ(host.messages.size(), 7u);
    EXPECT_EQ(host.messages[4].text, "lead only");
    EXPECT_EQ(host.messages[5].text, std::string(300, 'x'));
    EXPECT_EQ(host.messages[6].text, std::string(300, 'y'));
    // With the add-message callback unregistered, Message sends nothing but still updates
    // LastMessage.
    host.Unregister(TARGO_CB_ADD_MESSAGE);
    op->Message(msgInfo, "lost");
    EXPECT_EQ(host.messages.size(), 7u);
    EXPECT_EQ(op->LastMessage, "lost");
}

}  // namespace
