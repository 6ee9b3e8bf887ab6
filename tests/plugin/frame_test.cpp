// The frame of the object exports around an operation that fails: which name the failure
// report carries, what the host gets back, and that nothing escapes.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/live_libraries.h"
#include "plugin/kslibrary.h"
#include "probe_action.h"
#include "runtime/exceptions.h"
#include "support/test_host.h"

namespace {

// How the operation of the scripted library behaves.
enum class Fail { None, Standard, Other };

// Fail::Standard throws a std::runtime_error and Fail::Other throws a plain int, which is not a
// std::exception; Fail::None returns normally.
void Raise(Fail fail) {
    if (fail == Fail::Standard) throw std::runtime_error("boom");
    if (fail == Fail::Other) throw 42;
}

struct ScriptedAction : ProbeAction {
    ScriptedAction(TKSLibrary* library, int opContext, Fail fail)
        : ProbeAction(library, opContext), fail_(fail) {}
    // The comma operator runs Raise first, so the value is returned only when fail_ is None.
    std::string GetSharedResourceName() override { return Raise(fail_), "res"; }
    bool HowToFindReceipt(int, int, int) override { return Raise(fail_), true; }
    std::string DeviceProperty(int) override { return Raise(fail_), " prop "; }
    // The operation writes the result code and the session text before it may fail, so the tests
    // can see which of these writes reach the host after a failure.
    void Operation(HTARGODLLSRODOWISKO& env, int, int) override {
        env.ResultCode = 5;
        std::strcpy(env.SessionText, "changed");
        Raise(fail_);
    }
    Fail fail_;
};

// A library on the test host's callbacks whose operations follow `fail`.
struct ScriptedLibrary : TKSLibrary {
    // Copies only the operation info callback and the two message callbacks from the test host's
    // own library, so failure reports land in host.messages.
    explicit ScriptedLibrary(const TestHost& host) : TKSLibrary(host.Context()) {
        for (int type : {TARGO_CB_OPERATION_INFO, TARGO_CB_ADD_MESSAGE, TARGO_CB_REPLACE_MESSAGE})
            RegisterCallback(host.Library()->Callback(type), type);
    }
    // Each new ScriptedAction copies fail as it stands at that moment. failCreate makes creation
    // itself throw.
    TKSActionBase* CreateOperation(int opContext) override {
        if (failCreate) throw std::runtime_error("no operation");
        return new ScriptedAction(this, opContext, fail);
    }
    // Returns 3 on success, so a success can be told from the 0 that a failure gives.
    int ShowWindow(TKSActionBase*, int, char*, int*, bool) override { return Raise(fail), 3; }
    Fail fail = Fail::None;
    bool failCreate = false;
};

// A ScriptedLibrary the driver knows as a live handle, as if the host had registered it;
// released with the object.
class LiveScripted {
public:
    // library refers to a heap object registered as live, so the exports accept &library as a
    // handle. The destructor passes it to the release export rather than deleting it here.
    explicit LiveScripted(const TestHost& host) : library(*new ScriptedLibrary(host)) {
        live_libraries::Add(&library);
    }
    ~LiveScripted() { TargoDLLZwolnijBiblioteke(&library); }
    // Copying is deleted because each copy's destructor would release the same library.
    LiveScripted(const LiveScripted&) = delete;
    LiveScripted& operator=(const LiveScripted&) = delete;
    ScriptedLibrary& library;
};

// Head builds the first line of a failure report for a standard exception. Unknown builds the
// single line that is used when the thrown value is of any other type.
std::string Head(const char* name) {
    return Cp("Podczas wykonywania operacji '") + Cp(name) + Cp("' wystąpił błąd:");
}
std::string Unknown(const char* name) {
    return Cp("Podczas wykonywania operacji '") + Cp(name) + Cp("' wystąpił nierozpoznawalny błąd");
}

TEST(ObjectFrame, SuccessfulCallsPassTheirAnswers) {
    TestHost host;
    LiveScripted live(host);
    ScriptedLibrary& lib = live.library;
    char buf[TARGODLL_BUFSIZE];
    TargoDLLWlasciwosciUrzadzenia(&lib, 1, buf, 0);
    // The property's surrounding blanks are trimmed before it is written.
    EXPECT_STREQ(buf, "prop");
    // The receipt answer true comes back as 1.
    EXPECT_EQ(TargoDLLSerKasJakSzukacParagonu(&lib, 1, 0, 0, 0), 1);
    EXPECT_EQ(TargoDLLSerKasPokazOkno(&lib, 1, 0, 0, nullptr, buf), 3);
    TargoDLLSerKasNazwaZasobuDzielonego(&lib, 1, buf);
    EXPECT_STREQ(buf, "res");
    std::strcpy(buf, "s");
    int handle = 0;
    // ResultCode 5 becomes the return value, and SessionText is copied back into buf.
    EXPECT_EQ(TargoDLLSerKasOperacja(&lib, 1, &handle, buf, TARGO_OP_EXPORT, 0), 5);
    EXPECT_STREQ(buf, "changed");
    EXPECT_TRUE(host.messages.empty());
}

TEST(ObjectFrame, FailuresAreReportedUnderTheCallsName) {
    const struct {
        Fail fail;
        std::vector<std::string> properties, receipt, window, resource, operation;
    } cases[] = {
        {Fail::Standard,
         {Head("właściwości urządzenia"), "boom"},
         {Head("jak szukać paragonu"), "boom"},
         {Head("wyświetlanie okna"), "boom"},
         {Head("identyfikacja zasobu dzielonego"), "boom"},
         {Head("eksport"), "boom"}},
        {Fail::Other,
         {Unknown("właściwości urządzenia")},
         {Unknown("jak szukać paragonua")},
         {Unknown("wyświetlanie okna")},
         {Unknown("identyfikacja zasobu dzielonego")},
         {Unknown("eksport")}},
    };
    for (const auto& c : cases) {
        TestHost host;
        LiveScripted live(host);
    ScriptedLibrary& lib = live.library;
        lib.fail = c.fail;
        char buf[TARGODLL_BUFSIZE];
        // Filling the buffer with 'Z' shows that a failing call writes an empty string rather than
        // leaving the buffer as it was.
        std::memset(buf, 'Z', sizeof buf);
        TargoDLLWlasciwosciUrzadzenia(&lib, 1, buf, 0);
        EXPECT_STREQ(buf, "");
        EXPECT_EQ(host.Errors(), c.properties);

        host.ClearMessages();
        EXPECT_EQ(TargoDLLSerKasJakSzukacParagonu(&lib, 1, 0, 0, 0), 0);
        EXPECT_EQ(host.Errors(), c.receipt);

        host.ClearMessages();
        int number = 8;
        // A failed window call answers 0.
        EXPECT_EQ(TargoDLLSerKasPokazOkno(&lib, 1, 0, 0, &number, buf), 0);
        EXPECT_EQ(host.Errors(), c.window);

        host.ClearMessages();
        std::memset(buf, 'Z', sizeof buf);
        TargoDLLSerKasNazwaZasobuDzielonego(&lib, 1, buf);
        EXPECT_STREQ(buf, "");
        EXPECT_EQ(host.Errors(), c.resource);

        // A failed operation returns 0 but its session text still comes back.
        host.ClearMessages();
        std::strcpy(buf, "s");
        int handle = 0;
        // The operation writes "changed" before throwing, and that text still reaches the buffer.
        EXPECT_EQ(TargoDLLSerKasOperacja(&lib, 1, &handle, buf, TARGO_OP_EXPORT, 0), 0);
        EXPECT_STREQ(buf, "changed");
        EXPECT_EQ(host.Errors(), c.operation);
    }
}

// The operation export's last resort is a message box. This system has none: the text becomes
// one error line in the host's window, and nothing goes to the host's standard error.
TEST(ObjectFrame, OperationThatCannotBeCreatedLeavesTheHostUntouched) {
    TestHost host;
    LiveScripted live(host);
    ScriptedLibrary& lib = live.library;
    lib.failCreate = true;
    // The buffer keeps its text because no operation was ever created.
    char buf[TARGODLL_BUFSIZE] = "keep";
    int handle = 0;
    // Standard error is captured here and checked at the end of the test to be empty.
    testing::internal::CaptureStderr();
    EXPECT_EQ(TargoDLLSerKasOperacja(&lib, 1, &handle, buf, TARGO_OP_EXPORT, 0), 0);
    EXPECT_STREQ(buf, "keep");
#if !defined(_WIN32)
    EXPECT_EQ(host.messages, (std::vector<HostMessage>{
                                 {TARGO_MSG_ERROR, Cp("Uwaga!!! Wyjątek w TargoDLLSerKasOperacja"),
                                  false}}));
#endif
    host.ClearMessages();
    // With creation failing, every other export gives its empty or zero answer and reports
    // nothing.
    TargoDLLWlasciwosciUrzadzenia(&lib, 1, buf, 0);
    EXPECT_STREQ(buf, "") << "the first byte is cleared";
    EXPECT_EQ(TargoDLLSerKasJakSzukacParagonu(&lib, 1, 0, 0, 0), 0);
    EXPECT_EQ(TargoDLLSerKasPokazOkno(&lib, 1, 0, 0, nullptr, buf), 0);
    std::strcpy(buf, "old");
    TargoDLLSerKasNazwaZasobuDzielonego(&lib, 1, buf);
    EXPECT_STREQ(buf, "");
    EXPECT_TRUE(host.messages.empty());

    // Without a window callback, and for a handle of no library, the message is dropped.
    lib.RegisterCallback(nullptr, TARGO_CB_ADD_MESSAGE);
    EXPECT_EQ(TargoDLLSerKasOperacja(&lib, 1, &handle, buf, TARGO_OP_EXPORT, 0), 0);
    // A null library handle has no window to report to.
    EXPECT_EQ(TargoDLLSerKasOperacja(nullptr, 1, &handle, buf, TARGO_OP_EXPORT, 0), 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
