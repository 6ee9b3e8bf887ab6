/*
 * targodll.h - the C interface between the Targo back-office host and a device driver library
 * (here Skalnix, which sends goods to DIBAL scales through the scale maker's program DibalCom).
 *
 * Texts. Every text that crosses this interface is a zero-terminated string of Windows-1250
 * bytes. Output buffers handed to the driver hold TARGODLL_BUFSIZE (301) bytes: the driver writes
 * at most 300 characters and always stores a zero byte at index 300. Buffers the driver hands to
 * a callback have the same size (the exchange directory: TARGODLL_DIRSIZE).
 *
 * Order of calls (docs/interface.md has the whole picture of one export):
 *   1. Any time, no library object needed: TargoDLLTypBiblioteki, TargoDLLWlasciwosci,
 *      TargoDLLParametr and TargoDLLTekstListyParametru (to show the configuration form),
 *      TargoDLLSerKasOpisOkna, TargoDLLUstawJezykKomponentow.
 *   2. TargoDLLRejestrujBiblioteke -> library handle.
 *   3. TargoDLLRejestrujCallback once per callback type the host answers (TARGO_CB_...).
 *   4. Object calls on that handle, each on a fresh operation object that lives for the one
 *      call: TargoDLLSerKasOperacja (an export and the other operation codes),
 *      TargoDLLWlasciwosciUrzadzenia, TargoDLLSerKasPokazOkno, TargoDLLSerKasNazwaZasobuDzielonego,
 *      TargoDLLSerKasJakSzukacParagonu, and the session call TargoDLLSerKasPodtrzymajSesje.
 *   5. TargoDLLZwolnijBiblioteke.
 * Every call runs on the caller's thread and every callback is called synchronously on it. The
 * host must not make two calls on one library at the same time.
 *
 * Failures. No call ever lets an exception out to the host. An operation that fails
 * reports it to the host's operation window (TARGO_CB_ADD_MESSAGE) as error lines: first
 * "Podczas wykonywania operacji '<name>' wystąpił błąd:", then the reason, one line per line of
 * it ("Operacja '<name>' została przerwana" when the user stopped it through callback 5); the
 * call itself still answers as given below (TargoDLLSerKasOperacja answers 0 on success
 * and on failure alike: the window and the result file tell the two apart). A handle that is not
 * a live library gets the failure answer of its call and nothing is read behind it.
 *
 * Binary interface:
 *  - 32-bit Windows: every export and every callback uses the standard-call convention
 *    (TARGO_CALL = __stdcall); integers, handles and pointers are 32 bits; the exports carry
 *    their plain, undecorated names.
 *  - Other platforms: the platform's default calling convention (TARGO_CALL is empty); every
 *    integer and context value is a 32-bit int; the library handle and the window handle are
 *    pointer-sized.
 *  - 64-bit Windows is not a product platform: the same sources are built for it only to test
 *    the Windows code on machines that cannot run 32-bit programs. There the compiler ignores
 *    __stdcall (x64 has one calling convention), integers and context values stay 32-bit ints,
 *    and the library handle, the window handle and every pointer are 64 bits.
 */
#ifndef TARGODLL_H
#define TARGODLL_H

/* Release of the driver this header belongs to. The build takes the library's version from
 * these lines, so they are the one place a release number is written. */
#define SKALNIX_VERSION_MAJOR 0
/* Minor release: new features that keep the interface. */
#define SKALNIX_VERSION_MINOR 1
/* Patch release: fixes only. */
#define SKALNIX_VERSION_PATCH 0
/* The release as text, "MAJOR.MINOR.PATCH". */
#define SKALNIX_VERSION_STRING "0.1.0"

#ifdef __cplusplus
extern "C" {
#endif

/* TARGO_CALL: the calling convention of every export and callback; TARGO_API: what a
 * declaration of an export needs to leave (or, for a host, to come from) the library. */
#if defined(_WIN32)
#  define TARGO_CALL __stdcall
#  if defined(SKALNIX_BUILDING_DRIVER)
#    define TARGO_API __declspec(dllexport)
#  else
#    define TARGO_API
#  endif
#else
#  define TARGO_CALL
#  if defined(SKALNIX_BUILDING_DRIVER)
#    define TARGO_API __attribute__((visibility("default")))
#  else
#    define TARGO_API
#  endif
#endif

/* Size of every text buffer exchanged with the driver: 300 characters and a terminator. */
#define TARGODLL_BUFSIZE 301
/* Size of the exchange-directory buffer of the operation-info callback. */
#define TARGODLL_DIRSIZE 261

/* Library type answered by TargoDLLTypBiblioteki: 2, a scale driver. */
#define TARGODLL_LIBRARY_TYPE 2

/* Opaque handle of a registered library object (TargoDLLRejestrujBiblioteke). The host only
 * passes it back; it never looks behind it. */
typedef void* HTARGODLLLIB;
/* Owner window of the driver's user interface (HWND on Windows). */
typedef void* HTARGOWND;

/* Message kinds of the host's operation window: the `kind` argument of the message callbacks
 * (TARGO_CB_ADD_MESSAGE, TARGO_CB_REPLACE_MESSAGE). */
enum {
    TARGO_MSG_INFO = 0,    /* msgInfo */
    TARGO_MSG_WARNING = 1, /* msgWarning */
    TARGO_MSG_ERROR = 2    /* msgError */
};

/* How the driver builds its progress lines ("stages"); the host only sees their result in the
 * message callbacks. The character with code 1 (TARGO_STATUS_SEPARATOR) separates a line's text
 * from the status column that the host shows on the right: "Przygotowanie towarów:\x01" "12".
 * A running counter or percentage is updated through TARGO_CB_REPLACE_MESSAGE, which replaces
 * the last line of the window. */
enum {
    TARGO_STAGE_DONE = 0,    /* text + "\x01OK" */
    TARGO_STAGE_ERROR = 1,   /* sent as an error message */
    TARGO_STAGE_WARNING = 2, /* sent as a warning */
    TARGO_STAGE_PERCENT = 3, /* text + ":\x01" + "N %" */
    TARGO_STAGE_COUNTER = 4, /* text + ":\x01" + N */
    TARGO_STAGE_PLAIN = 5    /* text unchanged */
};
/* Separates a line's text from its right-hand status column in a message. */
#define TARGO_STATUS_SEPARATOR '\x01'

/* Operation codes (the `code` argument of TargoDLLSerKasOperacja). This driver carries out
 * -1 (answers in the window that the scale has no connection test), -2 and -5 (the export) and
 * -8 (additional function 0: writes DibalCom's configuration file). Every other code fails with
 * the error line "Urządzenie nie obsługuje zleconego typu operacji". */
enum {
    TARGO_OP_CONNECTION_TEST = -1,     /* "test połączenia" */
    TARGO_OP_EXPORT = -2,              /* "eksport": kasa.exp -> scale -> wynik.exp */
    TARGO_OP_SALES_IMPORT = -3,        /* "import sprzedaży" (not supported) */
    TARGO_OP_RECEIPT_IMPORT = -4,      /* "import paragonu" (not supported) */
    TARGO_OP_AUTO_EXPORT = -5,         /* "eksport automatyczny": the export, unattended */
    TARGO_OP_AUTO_IMPORT = -6,         /* "import automatyczny" (not supported) */
    TARGO_OP_LISTEN = -7,              /* "nasłuch" (not supported) */
    TARGO_OP_ADDITIONAL_FUNCTION = -8, /* flags: the function's number (0 is the only one) */
    TARGO_OP_COUNTER_IMPORT = -9       /* "import licznika" (not supported) */
};

/* Environment record of one operation call. TargoDLLSerKasOperacja builds it on its own stack
 * from its arguments and hands it to the driver's operation; no export takes it, and a host
 * never builds one. It is here because drivers of the same framework share it. */
typedef struct HTARGODLLSRODOWISKO_ {
    char* SessionText;  /* the caller's session text, copied back afterwards */
    int* SessionHandle; /* the host's session handle variable */
    int ResultCode;     /* returned to the host */
} HTARGODLLSRODOWISKO;

/* Callback type numbers (third argument of TargoDLLRejestrujCallback). The first two
 * arguments of every callback are the library's host context (the first argument of
 * TargoDLLRejestrujBiblioteke) and the operation context (the second argument of the object
 * call that runs). Every callback is optional; what the driver does without one is told at its
 * type below. Registering a type again replaces the earlier function; a null function removes
 * it. The export (-2, -5) uses 5, 6, 11, 12, 13, 14 and 16; every object call uses 11 once
 * when its operation starts, and 12 for its failure report. */
enum {
    TARGO_CB_BREAK_QUERY = 5,     /* TargoCbBreakQuery */
    TARGO_CB_PARAMETER = 6,       /* TargoCbParameterValue */
    TARGO_CB_OPERATION_INFO = 11, /* TargoCbOperationInfo */
    TARGO_CB_ADD_MESSAGE = 12,    /* TargoCbMessage */
    TARGO_CB_REPLACE_MESSAGE = 13,/* TargoCbMessage */
    TARGO_CB_LIST_ITEM = 14,      /* TargoCbListItem */
    TARGO_CB_SAVE_RESULT = 16,    /* TargoCbSaveResult */
    TARGO_CB_LANGUAGE = 34        /* TargoLanguageFunction */
    /* 15, 17-25, 28, 31, 32 and 33 are accepted and stored; this driver never calls them. */
};

/* 5: answers non-zero when the user wants to stop the operation. Polled during the export and
 * every second while DibalCom runs. Without it the driver takes every poll as "stop", so an
 * export that has to wait for DibalCom ends at the first wait. */
typedef int(TARGO_CALL* TargoCbBreakQuery)(int hostContext, int opContext);
/* 6: writes the stored value of parameter `name` (a name of TargoDLLParametr) into `value`
 * (301 bytes, empty on entry). A choice parameter (type 7) is answered with the 0-based position
 * of the chosen text written in decimal ("0", "1", ...). The result is ignored. Without it every
 * parameter reads as empty text (a number as 0) and the export fails on the first parameter it
 * cannot do without; a choice that must be a number names itself in that error
 * ("'' nie jest poprawną liczbą całkowitą (parametr DibalPort)", in English "'' is not a valid
 * integer value (parameter DibalPort)"). */
typedef int(TARGO_CALL* TargoCbParameterValue)(int hostContext, int opContext, const char* name,
                                               char* value);
/* 11: data of the operation that starts, asked once per object call. value1 (-1 on entry),
 * value2 (0), text1 and text2 (301 bytes, empty) are kept for the operation but not used by
 * this driver. exchangeDir (261 bytes, empty on entry) receives the exchange directory, ending
 * with the path separator: the export reads kasa.exp there and writes wynik.exp there. The
 * result is ignored. Without it the exchange directory is empty (the current directory). */
typedef int(TARGO_CALL* TargoCbOperationInfo)(int hostContext, int opContext, int* value1,
                                              int* value2, char* text1, char* text2,
                                              char* exchangeDir);
/* 12 and 13: add a line to (12) / replace the last line of (13) the host's operation window.
 * `kind` is a TARGO_MSG_... value; `text` is trimmed Windows-1250 text, at most 300
 * characters, maybe with a TARGO_STATUS_SEPARATOR. The result is ignored. Without them nothing
 * is shown, failures included. */
typedef int(TARGO_CALL* TargoCbMessage)(int hostContext, int opContext, int kind,
                                        const char* text);
/* 14: item `index` (0, 1, 2, ...) of the host's list of weighted-barcode templates into `item`
 * (301 bytes, empty on entry); answers 0 when there is no item at this index. An empty item
 * also ends the list. Without it the list is empty. */
typedef int(TARGO_CALL* TargoCbListItem)(int hostContext, int opContext, int index, char* item);
/* 16: the export has written wynik.exp into the exchange directory; the host stores that
 * result in its database and answers non-zero when it did. An answer of 0, or no callback,
 * makes the export fail with "Błąd zapisu wyniku eksportu do bazy danych". */
typedef int(TARGO_CALL* TargoCbSaveResult)(int hostContext, int opContext);
/* 34: the host's language function. Looks up the translation of (module, key) and writes it,
 * zero-terminated, into `buffer` of `size` bytes; answers non-zero when a translation exists.
 * When it answers 0, or is not registered, the driver uses its built-in Polish text. Unlike
 * the other callbacks it gets no context arguments. */
typedef int(TARGO_CALL* TargoLanguageFunction)(char* buffer, int size, const char* module,
                                               const char* key);

/* ---- Description of the library: no library object needed ---- */

/* Library type: always TARGODLL_LIBRARY_TYPE (2). */
TARGO_API int TARGO_CALL TargoDLLTypBiblioteki(void);

/* Driver property number `propertyNumber` into `buf` (301 bytes), trimmed: 1 the device maker
 * ("Dibal"), 2 the driver's name ("Skalnix"), 3 a two-line description (driver version and
 * tested models, "\r\n" between the lines), 105 "1"; any other number gives empty text. */
TARGO_API void TARGO_CALL TargoDLLWlasciwosci(char* buf, int propertyNumber);

/* Definition of configuration parameter `index` (0, 1, 2, ...) of parameter group `group`
 * (101: the scale and its connection; 102: DibalCom and the barcodes). Answers its type, 0 when
 * there is no such parameter, which ends the group:
 *   1 free text, 2 text with offered values, 4 number, 6 directory, 7 choice (the value is the
 *   0-based position of one of the list texts of TargoDLLTekstListyParametru, in decimal).
 * Fills the five buffers (301 bytes each, not trimmed): `name` the key under which the host
 * stores the value and the driver asks for it (callback 6), `description` the label for the
 * user, `defaultValue` the value before the user sets one, `extra1` and `extra2` kept for the
 * host (extra1 "0" for DibalGrupa); `extraInt`, when not null, gets 0. With no parameter all
 * texts are empty. */
TARGO_API int TARGO_CALL TargoDLLParametr(int group, int index, char* name, char* description,
                                          char* defaultValue, char* extra1, char* extra2,
                                          int* extraInt);

/* List text `index` (0, 1, 2, ...) of choice parameter `parameterName` (compared trimmed and
 * without regard to letter case) into `buf` (301 bytes), trimmed. Answers 1 when there is a
 * text, 0 when not, which ends the list; a parameter without a list has none. */
TARGO_API int TARGO_CALL TargoDLLTekstListyParametru(const char* parameterName, int index,
                                                     char* buf);

/* Name of additional function `functionIndex` into `buf` (301 bytes), for the host's menu.
 * Answers 1 when the function exists (only 0: "Zapisz konfigurację DibalCom"), else 0 with an
 * empty `buf`. Run a function with TargoDLLSerKasOperacja(code TARGO_OP_ADDITIONAL_FUNCTION,
 * flags = its number). */
TARGO_API int TARGO_CALL TargoDLLSerKasOpisOkna(char* buf, int functionIndex);

/* Language number of the host's components; kept, never read by this driver (its texts follow
 * the language function, callback 34). */
TARGO_API void TARGO_CALL TargoDLLUstawJezykKomponentow(int language);

/* ---- Life of the library object ---- */

/* Creates a library object and answers its handle; null when it could not be created.
 * `hostContext` comes back as the first argument of every callback. The two unused arguments
 * are ignored. `appWindow` (may be null) owns the driver's message boxes on Windows. The newest
 * library is the one whose language function translates the description calls' texts. */
TARGO_API HTARGODLLLIB TARGO_CALL TargoDLLRejestrujBiblioteke(int hostContext, int unused1,
                                                             int unused2, HTARGOWND appWindow);

/* Registers `function` as the library's callback of type `callbackType` (TARGO_CB_...); the
 * function must have the prototype of that type. An unknown type, or a handle of no live
 * library, is ignored. */
TARGO_API void TARGO_CALL TargoDLLRejestrujCallback(HTARGODLLLIB lib, void* function,
                                                    int callbackType);

/* Destroys the library object. A null, unknown or already released handle is ignored. Called
 * from inside one of the library's own callbacks, it takes effect when that call returns. */
TARGO_API void TARGO_CALL TargoDLLZwolnijBiblioteke(HTARGODLLLIB lib);

/* ---- Calls that run on a short-lived operation object ---- */

/* Device property number `propertyNumber` into `buf` (301 bytes), trimmed: 1104 gives "-1",
 * every other number empty text. Uses callback 11; on failure `buf` is empty. */
TARGO_API void TARGO_CALL TargoDLLWlasciwosciUrzadzenia(HTARGODLLLIB lib, int opContext,
                                                        char* buf, int propertyNumber);

/* How the host should look for a receipt; this driver imports no receipts and answers 0. The
 * three values are passed to the operation unread. */
TARGO_API int TARGO_CALL TargoDLLSerKasJakSzukacParagonu(HTARGODLLLIB lib, int opContext,
                                                         int searchValue1, int searchValue2,
                                                         int searchValue3);

/* Shows additional window (function) `functionIndex` of TargoDLLSerKasOpisOkna. For 0 it shows
 * nothing itself: it writes the function's name into `buf` (301 bytes), sets
 * `*functionNumber` to 0 (the flags to pass with TARGO_OP_ADDITIONAL_FUNCTION) and answers 1.
 * Any other index answers 0 and touches nothing. `windowFlag` is not used. */
TARGO_API int TARGO_CALL TargoDLLSerKasPokazOkno(HTARGODLLLIB lib, int opContext,
                                                 int functionIndex, int windowFlag,
                                                 int* functionNumber, char* buf);

/* Name of the resource that operations of this configuration share into `buf` (301 bytes):
 * the DibalCom directory as the parameter DibalKatalogDrv holds it. A host runs only one
 * operation at a time on one resource. Uses callbacks 11 and 6; empty on failure. */
TARGO_API void TARGO_CALL TargoDLLSerKasNazwaZasobuDzielonego(HTARGODLLLIB lib, int opContext,
                                                              char* buf);

/* Runs operation `code` (TARGO_OP_...) with `flags` (for TARGO_OP_ADDITIONAL_FUNCTION the
 * function's number; 0 otherwise).
 * `sessionHandle` points to the host's session variable: when it is not 0 another session holds
 * the device, and the call only posts "Oczekiwanie na zamknięcie sesji '<sessionText>'", waits
 * one second and answers 1 (the host retries later). With 0 it runs the operation and answers
 * 0, whether the operation succeeded or failed: success and failure show in the operation window
 * (callbacks 12, 13) and, for an export, in wynik.exp. `sessionText` (301 bytes) is copied back
 * after the operation, at most 300 characters.
 * The export reads the parameters (6), kasa.exp from the exchange directory (11) and the
 * barcode templates (14), runs DibalCom while polling (5), writes wynik.exp and asks the host to
 * store it (16). When not even the operation could be started, the call answers 0 and shows the
 * message box "Wyjątek w TargoDLLSerKasOperacja" on Windows; elsewhere that text goes to
 * callback 12 as an error line, or nowhere. The driver never writes to standard output or
 * standard error. */
TARGO_API int TARGO_CALL TargoDLLSerKasOperacja(HTARGODLLLIB lib, int opContext,
                                                int* sessionHandle, char* sessionText, int code,
                                                int flags);

/* Keeps the host's session alive between operations; this driver keeps none. With
 * `*sessionHandle` 0 the session text is copied back unchanged; otherwise nothing changes.
 * No operation object and no callback. `keepAliveValue` and `keepAliveFlag` are not used. */
TARGO_API void TARGO_CALL TargoDLLSerKasPodtrzymajSesje(HTARGODLLLIB lib, int* sessionHandle,
                                                        char* sessionText, int keepAliveValue,
                                                        int keepAliveFlag);

#ifdef __cplusplus
}
#endif

#endif /* TARGODLL_H */
