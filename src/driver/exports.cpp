// The fifteen exported entry points of the driver. Every body is wrapped so that no exception
// leaves the library; texts go to the host through bounded copies. A library handle is only
// used once the registry of live handles has found it: any other handle takes the same path as
// a null one.
#include <exception>
#include <memory>
#include <string>

#include "dibal/catalogue.h"
#include "driver/library_factory.h"
#include "driver/live_libraries.h"
#include "platform/platform.h"
#include "plugin/hostbuffer.h"
#include "plugin/ksactionbase.h"
#include "plugin/kslibrary.h"
#include "runtime/exceptions.h"
#include "runtime/lgtools.h"
#include "runtime/xtools.h"
#include "targodll.h"

namespace {

// A text of the exported calls, in the host's language when the library has its translation.
std::string LibText(const TKSLibrary* library, const char* key, const char* defaultUtf8) {
    // With no live library no translation tools are passed, so the text can only come from the
    // default given here.
    return GetString(library ? library->LgTools() : nullptr, "kstools_KSLib", key, 0,
                     defaultUtf8);
}

// A fresh operation of the library; no live library counts as an operation that could not be
// created.
std::unique_ptr<TKSActionBase> NewOperation(TKSLibrary* library, int opContext) {
    // The throw lands in the exported function's catch-all, so a null, unknown or released handle
    // ends in that function's failure result.
    if (library == nullptr) throw Exception("no live library");
    std::unique_ptr<TKSActionBase> operation(library->CreateOperation(opContext));
    if (!operation) throw Exception("no operation object");
    return operation;
}

// Runs `call` on the operation; a failure is reported through the operation's FinalError
// under `name` (`otherName` after a non-standard exception).
template <typename Call>
void Guarded(TKSActionBase& operation, const std::string& name, const std::string& otherName,
             Call&& call) {
    // A failure inside `call` never leaves Guarded, so the caller's result keeps the value it was
    // initialised with, e.g. 0 or an empty string.
    try {
        call();
    } catch (const std::exception& e) {
        operation.FinalError(name, &e);
    } catch (...) {
        operation.FinalError(otherName, nullptr);
    }
}

// An unlisted code gets the generic name with the code appended: code 99 gives "operacja [99]" in
// the default language.
std::string OperationName(const TKSLibrary* lib, int code) {
    switch (code) {
        case TARGO_OP_CONNECTION_TEST: return LibText(lib, "SerKasOperacjaNazwa_test", "test połączenia");
        case TARGO_OP_EXPORT: return LibText(lib, "SerKasOperacjaNazwa_eksport", "eksport");
        case TARGO_OP_SALES_IMPORT: return LibText(lib, "SerKasOperacjaNazwa_import", "import sprzedaży");
        case TARGO_OP_RECEIPT_IMPORT: return LibText(lib, "SerKasOperacjaNazwa_paragon", "import paragonu");
        case TARGO_OP_AUTO_EXPORT: return LibText(lib, "SerKasOperacjaNazwa_eksportauto", "eksport automatyczny");
        case TARGO_OP_AUTO_IMPORT: return LibText(lib, "SerKasOperacjaNazwa_importauto", "import automatyczny");
        case TARGO_OP_LISTEN: return LibText(lib, "SerKasOperacjaNazwa_nasluch", "nasłuch");
        case TARGO_OP_COUNTER_IMPORT: return LibText(lib, "SerKasOperacjaNazwa_licznik", "import licznika");
        default:
            return LibText(lib, "SerKasOperacjaNazwa_inna", "operacja") + " [" +
                   std::to_string(code) + "]";
    }
}

// Where the last-resort message of an export goes when the system has no message box: the
// host's operation window of the call's library, as an error line.
struct HostWindowRoute {
    const TKSLibrary* library;
    int opContext;
};

// `context` is the HostWindowRoute on LastResortMessage's stack, so this callback is only valid
// while that route is installed; caption and text reach the host as one line joined by a space.
void ToHostWindow(void* context, const std::string& text, const std::string& caption) {
    const auto* route = static_cast<const HostWindowRoute*>(context);
    if (route->library == nullptr) return;
    auto add = reinterpret_cast<TargoCbMessage>(route->library->Callback(TARGO_CB_ADD_MESSAGE));
    if (add == nullptr) return;
    add(route->library->HostContext(), route->opContext, TARGO_MSG_ERROR,
        hostbuf::Outgoing(caption + " " + text).c_str());
}

// The message box of a failure no operation could report: shown on Windows; elsewhere sent to
// the host's window callback when there is one, else dropped.
void LastResortMessage(const TKSLibrary* library, int opContext, const std::string& text,
                       const std::string& caption) {
    // The route is installed before MsgBox and cleared after it, so the platform layer never keeps
    // a pointer to this stack object once the call returns.
    HostWindowRoute route{library, opContext};
    platform::SetMessageBoxRoute(ToHostWindow, &route);
    try {
        MsgBox(text, caption, 0);
    } catch (...) {
    }
    // Cleared also when MsgBox threw, since that exception is swallowed above.
    platform::SetMessageBoxRoute(nullptr, nullptr);
}

}  // namespace

extern "C" {

TARGO_API int TARGO_CALL TargoDLLTypBiblioteki(void) {
    try {
        return TARGODLL_LIBRARY_TYPE;
    } catch (...) {
        return 1;
    }
}

// On failure the host's buffer is emptied, so it never reads text left over from an earlier call.
TARGO_API void TARGO_CALL TargoDLLWlasciwosci(char* buf, int propertyNumber) {
    try {
        hostbuf::CopyOut(buf, Trim(DriverProperty(propertyNumber)));
    } catch (...) {
        if (buf != nullptr) buf[0] = '\0';
    }
}

TARGO_API void TARGO_CALL TargoDLLWlasciwosciUrzadzenia(HTARGODLLLIB lib, int opContext,
                                                        char* buf, int propertyNumber) {
    // The Use is made before the try so the library stays alive through the catch as well; its
    // destructor runs after the return value is built.
    live_libraries::Use use(lib);
    TKSLibrary* library = use.Library();
    try {
        std::string result;
        auto operation = NewOperation(library, opContext);
        const std::string name =
            LibText(library, "WlasciwosciUrzadzeniaNazwa", "właściwości urządzenia");
        Guarded(*operation, name, name,
                [&] { result = operation->DeviceProperty(propertyNumber); });
        // The operation is destroyed before the text is copied out, so a throw from its destructor
        // reaches the catch and leaves `buf` empty.
        operation.reset();
        hostbuf::CopyOut(buf, Trim(result));
    } catch (...) {
        if (buf != nullptr) buf[0] = '\0';
    }
}

// The handle returned is the library object's own address, which is also its key in the live
// registry.
TARGO_API HTARGODLLLIB TARGO_CALL TargoDLLRejestrujBiblioteke(int hostContext, int, int,
                                                             HTARGOWND appWindow) {
    TKSLibrary* library = nullptr;
    try {
        // A failure while creating or registering returns a null handle; after Add the registry
        // owns the object, so nothing here deletes it.
        library = CreateDriverLibrary(hostContext);
        live_libraries::Add(library);  // owns it from here, also when it throws
    } catch (...) {
        return nullptr;
    }
    try {
        // Failing to set the owner window does not undo the registration: the live handle is still
        // returned.
        platform::SetOwnerWindow(appWindow);
    } catch (...) {
    }
    return library;
}

TARGO_API void TARGO_CALL TargoDLLRejestrujCallback(HTARGODLLLIB lib, void* function,
                                                    int callbackType) {
    live_libraries::Use use(lib);
    try {
        // A callback for an unknown or released handle is dropped silently.
        if (TKSLibrary* library = use.Library()) library->RegisterCallback(function, callbackType);
    } catch (...) {
    }
}

// Release is noexcept and ignores unknown handles, so no try is needed here.
TARGO_API void TARGO_CALL TargoDLLZwolnijBiblioteke(HTARGODLLLIB lib) {
    // While a call of this library runs (the host releases it from one of its callbacks) the
    // object lives on until that call returns.
    live_libraries::Release(lib);
}

TARGO_API int TARGO_CALL TargoDLLParametr(int group, int index, char* name, char* description,
                                          char* defaultValue, char* extra1, char* extra2,
                                          int* extraInt) {
    try {
        const ParameterInfo info = ParameterDefinition(group, index);
        hostbuf::CopyOut(name, info.name);
        hostbuf::CopyOut(description, info.description);
        hostbuf::CopyOut(defaultValue, info.defaultValue);
        hostbuf::CopyOut(extra1, info.extra1);
        hostbuf::CopyOut(extra2, info.extra2);
        // A null `extraInt` is skipped; the text pointers are left to hostbuf::CopyOut.
        if (extraInt != nullptr) *extraInt = info.extraInt;
        // The parameter's type is returned; 0 also stands for a failure.
        return info.type;
    } catch (...) {
        return 0;
    }
}

TARGO_API int TARGO_CALL TargoDLLTekstListyParametru(const char* parameterName, int index,
                                                     char* buf) {
    try {
        const std::string text = Trim(ParameterListText(hostbuf::ReadIn(parameterName), index));
        hostbuf::CopyOut(buf, text);
        // 1 only for a text that is non-empty after trimming, so a list of blanks ends at the
        // first such entry.
        return text.empty() ? 0 : 1;
    } catch (...) {
        return 0;
    }
}

TARGO_API int TARGO_CALL TargoDLLSerKasJakSzukacParagonu(HTARGODLLLIB lib, int opContext,
                                                         int searchValue1, int searchValue2,
                                                         int searchValue3) {
    live_libraries::Use use(lib);
    TKSLibrary* library = use.Library();
    try {
        int result = 0;
        auto operation = NewOperation(library, opContext);
        // The second name is used only after a non-standard exception.
        Guarded(*operation, LibText(library, "JakSzukacParagonuNazwa", "jak szukać paragonu"),
                LibText(library, "JakSzukacParagonuNazwa_00001", "jak szukać paragonua"),
                [&] {
                    result = operation->HowToFindReceipt(searchValue1, searchValue2,
                                                         searchValue3)
                                 ? 1
                                 : 0;
                });
        // `result` is only ever 0 or 1 here, so the mask leaves it unchanged.
        return result & 0xFF;
    } catch (...) {
        return 0;
    }
}

TARGO_API int TARGO_CALL TargoDLLSerKasOpisOkna(char* buf, int functionIndex) {
    try {
        const std::string text = Trim(AdditionalWindowName(functionIndex));
        hostbuf::CopyOut(buf, text);
        return text.empty() ? 0 : 1;
    } catch (...) {
        return 0;
    }
}

TARGO_API int TARGO_CALL TargoDLLSerKasPokazOkno(HTARGODLLLIB lib, int opContext,
                                                 int functionIndex, int windowFlag,
                                                 int* functionNumber, char* buf) {
    live_libraries::Use use(lib);
    TKSLibrary* library = use.Library();
    try {
        int result = 0;
        auto operation = NewOperation(library, opContext);
        const std::string name = LibText(library, "PokazOknoNazwa", "wyświetlanie okna");
        Guarded(*operation, name, name, [&] {
            // ShowWindow writes `buf` and `functionNumber` directly; on failure the result stays 0
            // and whatever it wrote stays.
            result = library->ShowWindow(operation.get(), functionIndex, buf, functionNumber,
                                         windowFlag != 0);
        });
        return result;
    } catch (...) {
        return 0;
    }
}

TARGO_API void TARGO_CALL TargoDLLSerKasNazwaZasobuDzielonego(HTARGODLLLIB lib, int opContext,
                                                              char* buf) {
    live_libraries::Use use(lib);
    TKSLibrary* library = use.Library();
    try {
        // Cleared first so that every failure, a dead handle included, leaves the host an empty
        // name.
        if (buf != nullptr) buf[0] = '\0';
        std::string result;
        auto operation = NewOperation(library, opContext);
        const std::string name =
            LibText(library, "NazwaZasobuDzielonegoNazwa", "identyfikacja zasobu dzielonego");
        Guarded(*operation, name, name,
                [&] { result = operation->GetSharedResourceName(); });
        operation.reset();
        hostbuf::CopyOut(buf, result);
    } catch (...) {
    }
}

TARGO_API int TARGO_CALL TargoDLLSerKasOperacja(HTARGODLLLIB lib, int opContext,
                                                int* sessionHandle, char* sessionText, int code,
                                                int flags) {
    live_libraries::Use use(lib);
    TKSLibrary* library = use.Library();
    try {
        // Until the session is verified, a failure is reported under the session-check name;
        // OperationName replaces it below.
        std::string operationName =
            LibText(library, "SerKasOperacjaNazwa_sesja", "weryfikacja typu sesji");
        auto operation = NewOperation(library, opContext);
        // A null session handle takes the outer path: last-resort message and result 0.
        if (sessionHandle == nullptr) throw Exception("null session handle");

        // The session text travels in a buffer of the host's size, so the operation can
        // change it in place.
        char session[TARGODLL_BUFSIZE];
        // The host's text is copied into a local buffer of the same size so the library may
        // rewrite it in place without writing past what the host gave.
        hostbuf::CopyOut(session, hostbuf::ReadIn(sessionText));

        try {
            library->VerifySessionType(*sessionHandle, session);
        } catch (...) {
            // Another session still holds the device: tell the user and let the host retry.
            operation->Message(msgInfo, LibText(library, "SerKasOperacjaSesjaMsgAdd",
                                                "Oczekiwanie na zamknięcie sesji '") +
                                            session + "'");
            platform::env().SleepMs(1000);
            // Returning 1 after the one-second pause leaves the operation to the host's next
            // attempt; the operation is destroyed on return.
            return 1;
        }

        operation->SetOperationFlags(flags);
        // The flags are set before the operation runs, as Operation receives them again as an
        // argument.
        operationName = OperationName(library, code);

        HTARGODLLSRODOWISKO env{session, sessionHandle, 0};
        try {
            // A failure is reported under the operation's own name and turns the result into 0,
            // whatever the operation had set.
            operation->Operation(env, code, flags);
        } catch (const std::exception& e) {
            operation->FinalError(operationName, &e);
            env.ResultCode = 0;
        } catch (...) {
            operation->FinalError(operationName, nullptr);
            env.ResultCode = 0;
        }
        // Forces a terminator in case the operation filled the local buffer to its last byte, so
        // ReadIn stops inside it.
        session[TARGODLL_BUFSIZE - 1] = '\0';
        // The text is taken from env.SessionText, which the operation may have pointed elsewhere
        // than `session`.
        const std::string text = hostbuf::ReadIn(env.SessionText);
        // The operation ends before the result is written back, so the host only sees the session
        // text once the operation is gone.
        operation.reset();
        hostbuf::CopyOut(sessionText, text);
        return env.ResultCode;
    } catch (...) {
        try {
            // Reached only when no operation exists or the operation itself failed outside the
            // guarded steps, so no FinalError could report it.
            LastResortMessage(
                library, opContext,
                LibText(library, "SerKasOperacjaMsgBox", "Wyjątek w TargoDLLSerKasOperacja"),
                LibText(library, "SerKasOperacjaMsgBox_00001", "Uwaga!!!"));
        } catch (...) {
        }
        return 0;
    }
}

TARGO_API void TARGO_CALL TargoDLLSerKasPodtrzymajSesje(HTARGODLLLIB lib, int* sessionHandle,
                                                        char* sessionText, int keepAliveValue,
                                                        int keepAliveFlag) {
    live_libraries::Use use(lib);
    try {
        TKSLibrary* library = use.Library();
        // Without a live library or a session handle there is nothing to keep alive, and the
        // host's text stays untouched.
        if (library == nullptr || sessionHandle == nullptr) return;
        std::string text = hostbuf::ReadIn(sessionText);
        // A session of another type throws here, so the keep-alive is skipped and `sessionText` is
        // not rewritten.
        library->VerifySessionType(*sessionHandle, text);
        library->KeepSessionAlive(sessionHandle, text, keepAliveValue, keepAliveFlag != 0);
        // The text goes back only when both steps succeeded.
        hostbuf::CopyOut(sessionText, text);
    } catch (...) {
    }
}

TARGO_API void TARGO_CALL TargoDLLUstawJezykKomponentow(int language) {
    try {
        // The language is process-wide: it applies to the messages of every library, not to one
        // handle.
        EMException::Language = language;
    } catch (...) {
    }
}

}  // extern "C"
