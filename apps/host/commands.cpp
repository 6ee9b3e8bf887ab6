#include "commands.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "catalogue.h"
#include "config.h"
#include "deadline.h"
#include "driver.h"
#include "files.h"
#include "host_texts.h"
#include "hostos.h"
#include "ini.h"
#include "journal.h"
#include "language.h"
#include "parameters.h"
#include "resource_lock.h"
#include "session.h"
#include "summary.h"
#include "textconv.h"
#include "translations.h"
#include "window.h"

#ifndef SKALNIX_VERSION
#  define SKALNIX_VERSION "unknown"
#endif

namespace host {
namespace {

// The last line the host wrote to standard error, for the journal.
std::string g_lastError;

// Writes a message to standard error and keeps its last line (without the program's name).
#if defined(__GNUC__) && !defined(_WIN32)
__attribute__((format(printf, 1, 2)))
#endif
void Report(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    // A message longer than the buffer is written whole; only the journal's copy is cut.
    if (static_cast<size_t>(n) >= sizeof text) {
        std::string whole(static_cast<size_t>(n) + 1, '\0');
        va_start(args, format);
        std::vsnprintf(whole.data(), whole.size(), format, args);
        va_end(args);
        std::fputs(whole.c_str(), stderr);
    } else {
        std::fputs(text, stderr);
    }
    std::string line(text, std::min(static_cast<size_t>(n), sizeof text - 1));
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (const size_t at = line.rfind('\n'); at != std::string::npos) line.erase(0, at + 1);
    const std::string program = "skalnix-host: ";
    if (line.rfind(program, 0) == 0) line.erase(0, program.size());
    g_lastError = line;
}

// What a run leaves in the journal, gathered as it goes.
struct RunRecord {
    JournalEntry entry;
    std::string journal;  // where the line goes; empty: nowhere (none chosen, or not known)
    bool defaultJournal = true;  // the journal follows the exchange directory
    std::string driverError;     // the driver's last error line
};

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

// Display form of a driver text: UTF-8, line breaks shown as new indented lines.
std::string Show(std::string_view cp1250, const char* indent) {
    std::string s;
    for (size_t i = 0; i < cp1250.size(); ++i) {
        const char c = cp1250[i];
        if (c == '\r' && i + 1 < cp1250.size() && cp1250[i + 1] == '\n') continue;
        if (c == '\r' || c == '\n') {
            s += '\n';
            s += indent;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            s += '?';
        } else {
            s += c;
        }
    }
    return Cp1250ToUtf8(s);
}

std::string Buffer(const char (&buf)[TARGODLL_BUFSIZE]) {
    return std::string(buf, strnlen(buf, TARGODLL_BUFSIZE - 1));
}

const char* OperationName(int code) {
    switch (code) {
        case TARGO_OP_CONNECTION_TEST: return Text("OpConnectionTest");
        case TARGO_OP_EXPORT: return Text("OpExport");
        case TARGO_OP_AUTO_EXPORT: return Text("OpAutoExport");
        case TARGO_OP_ADDITIONAL_FUNCTION: return Text("OpFunction");
        default: return Text("OpOther");
    }
}

const char* LibraryTypeName(int type) {
    return Text(type == TARGODLL_LIBRARY_TYPE ? "LibraryTypeScale" : "LibraryTypeOther");
}

const char* PropertyName(int index) {
    switch (index) {
        case 1: return Text("PropertyMaker");
        case 2: return Text("PropertyDriver");
        case 3: return Text("PropertyNotes");
        default: return Text("PropertyFlag");
    }
}

// "FILE:LINE: " before a message about a setting, or nothing for a default.
std::string Where(const std::string& origin) {
    return origin.empty() ? std::string() : origin + ": ";
}

// Everything an operation or the description needs: driver, settings, translations.
struct Prepared {
    Driver driver;
    HostSettings settings;
    Translations translations;
    bool hasTranslations = false;
    LanguageChoice language;
};

std::string ReadEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

int Prepare(const Options& o, Prepared& p, RunRecord* record = nullptr) {
    std::string error;
    if (record && !o.journalPath.empty()) {
        // --journal wins over the file and holds even when the file cannot be read.
        record->defaultJournal = false;
        if (o.journalPath != "-") record->journal = AbsolutePath(o.journalPath);
    }
    if (!LoadSettings(o.configPath, o.sets, o.exchangeDir, o.langPath, p.settings, error)) {
        Report("skalnix-host: %s\n", error.c_str());
        return kExitUsage;
    }
    if (record) {
        std::error_code ec;
        if (std::filesystem::is_directory(p.settings.exchangeDir, ec))
            record->entry.exchange = DirectoryPath(p.settings.exchangeDir);
        if (record->defaultJournal && p.settings.journalSet) {
            record->defaultJournal = false;
            if (!p.settings.journalPath.empty())
                record->journal = AbsolutePath(p.settings.journalPath);
        }
        if (record->defaultJournal && !record->entry.exchange.empty())
            record->journal = record->entry.exchange + kJournalName;
    }
    // --lang wins over [host] lang, which wins over the locale variables.
    const char* requestedBy = !o.langPath.empty() ? "--lang" : "[host] lang =";
    if (!ChooseLanguage(p.settings.langPath, requestedBy, ReadEnvironment, TranslationDirs(),
                        p.language, error)) {
        Report("skalnix-host: %s%s\n", Where(p.settings.langOrigin).c_str(),
               error.c_str());
        return kExitUsage;
    }
    if (!p.language.file.empty()) {
        if (!p.translations.Load(p.language.file, error)) {
            Report("skalnix-host: %s%s\n", Where(p.settings.langOrigin).c_str(),
                   error.c_str());
            return kExitUsage;
        }
        p.hasTranslations = true;
    }
    UseHostLanguage(p.hasTranslations ? &p.translations : nullptr);
    const std::string path = o.driverPath.empty() ? Driver::DefaultPath() : o.driverPath;
    if (record) record->entry.driver = AbsolutePath(path);
    if (!p.driver.Load(path, error)) {
        Report("skalnix-host: %s\n", error.c_str());
        return kExitNoDriver;
    }
    return kExitOk;
}

// The catalogue as the driver describes it under `translations`.
std::vector<ParameterDef> ReadCatalogueUnder(const DriverApi& api, const Translations& translations) {
    SessionData translated;
    translated.translations = &translations;
    const Session probe(api, std::move(translated), nullptr);
    return ReadCatalogue(api);
}

// The catalogue in the driver's own language, with the list texts and descriptions of the
// chosen language next to them, and the list texts of every shipped translation: a choice may
// be named in any of them.
std::vector<ParameterDef> ReadCatalogueIn(const DriverApi& api, const Prepared& p) {
    std::vector<ParameterDef> catalogue = ReadCatalogue(api);
    if (p.hasTranslations) {
        const std::vector<ParameterDef> inLanguage = ReadCatalogueUnder(api, p.translations);
        for (size_t i = 0; i < catalogue.size() && i < inLanguage.size(); ++i) {
            catalogue[i].translatedListTexts = inLanguage[i].listTexts;
            catalogue[i].description = inLanguage[i].description;
        }
    }
    for (const std::string& file : ShippedTranslations(TranslationDirs())) {
        Translations shipped;
        std::string error;
        if (!shipped.Load(file, error)) continue;  // a broken one only loses its own names
        const std::vector<ParameterDef> inShipped = ReadCatalogueUnder(api, shipped);
        for (size_t i = 0; i < catalogue.size() && i < inShipped.size(); ++i)
            catalogue[i].shippedListTexts.push_back(inShipped[i].listTexts);
    }
    return catalogue;
}

const std::vector<std::string>& ShownListTexts(const ParameterDef& p) {
    return p.translatedListTexts.size() == p.listTexts.size() ? p.translatedListTexts
                                                               : p.listTexts;
}

// "1 = COM1" for a choice given by its position, else the value itself.
std::string ShowValue(const ParameterDef& p, const std::string& cp1250) {
    const auto& texts = ShownListTexts(p);
    if (p.type == 7) {
        char* end = nullptr;
        const long position = std::strtol(cp1250.c_str(), &end, 10);
        if (!cp1250.empty() && *end == '\0' && position >= 0 &&
            static_cast<size_t>(position) < texts.size())
            return cp1250 + " = " + Show(texts[static_cast<size_t>(position)], "");
    }
    return "\"" + Show(cp1250, "") + "\"";
}

void PrintParameter(const ParameterDef& p, const ParameterValue* inEffect) {
    std::printf(Text("ParameterLine"), Show(p.name, "").c_str(), TypeName(p.type),
                p.type, ShowValue(p, p.defaultValue).c_str());
    std::printf("      %s\n", Show(p.description, "      ").c_str());
    if (inEffect)
        std::printf(Text("ParameterInEffect"), ShowValue(p, inEffect->value).c_str(),
                    inEffect->origin.c_str());
    if (!p.extra1.empty() || !p.extra2.empty() || p.extraInt != 0)
        std::printf(Text("ParameterExtra"), Show(p.extra1, "").c_str(),
                    Show(p.extra2, "").c_str(), p.extraInt);
    const auto& texts = ShownListTexts(p);
    for (size_t i = 0; i < texts.size(); ++i)
        std::printf("      %2zu: %s\n", i, Show(texts[i], "          ").c_str());
}

// The Windows-1250 parameter value as a UTF-8 path, or empty.
std::string PathValue(const std::map<std::string, ParameterValue>& values, const char* name) {
    const auto it = values.find(name);
    return it == values.end() ? std::string() : Cp1250ToUtf8(it->second.value);
}

ExportSummary PrintExportSummary(const std::string& exchange, const std::string& driverDir,
                                 const std::map<std::string, ParameterValue>& values,
                                 const OperationWindow& window) {
    SummaryInput in;
    // The files are read a block at a time: they reach hundreds of megabytes.
    std::error_code ec;
    in.kasaPath = exchange + "kasa.exp";
    // A pipe would hold the summary forever, a device never end: neither is counted.
    if (!std::filesystem::is_regular_file(in.kasaPath, ec)) in.kasaPath.clear();
    in.wynikPath = exchange + "wynik.exp";
    in.resultFound = std::filesystem::is_regular_file(in.wynikPath, ec);
    if (!driverDir.empty()) {
        in.recordsPath = driverDir + "dibal.exp";
        in.recordsFound = std::filesystem::is_regular_file(in.recordsPath, ec);
    }
    // The series by list position (A, K, M, L, H, H2) or as a letter.
    const auto series = values.find("DibalSeria");
    const std::string s = series == values.end() ? "" : series->second.value;
    in.seriesM = s == "2" || s == "M";
    in.oneLinePerGoods = in.seriesM || s == "0" || s == "1" || s == "A" || s == "K";
    in.window = &window.Lines();
    ExportSummary summary = Summarise(in);
    PrintSummary(stdout, summary);
    return summary;
}

// The status of a run stopped by a signal, as shells report a program the signal ended.
int StoppedStatus() {
    switch (InterruptSignal()) {
        case SIGTERM: return kExitTerminated;
#if defined(SIGHUP)
        case SIGHUP: return kExitHungUp;
#endif
        default: return kExitInterrupted;
    }
}

const char* StopName() {
    switch (InterruptSignal()) {
#if defined(_WIN32)
        case SIGTERM: return Text("StopCtrlBreak");
#else
        case SIGTERM: return Text("StopSigterm");
#endif
#if defined(SIGHUP)
        case SIGHUP: return Text("StopSighup");
#endif
        default: return Text("StopCtrlC");
    }
}

// Why the export file cannot be read, or empty when it can. Without it the driver would find
// no goods and the run would look like an export of nothing. A pipe or device is left to the
// driver, which refuses it with its own reason; opening one here could wait for ever.
std::string ExportFileProblem(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) return Text("IsADirectory");
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return std::string();
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // The usual reasons in the run's language; the system's text for the rest.
        const int why = errno != 0 ? errno : ENOENT;
        if (why == ENOENT) return Text("NoSuchFile");
        if (why == EACCES) return Text("NoPermission");
        return std::strerror(why);
    }
    std::fclose(file);
    return std::string();
}

// Whether the port writes the records to a file only: there, records written and not sent are
// the whole of the job.
bool FileOnlyPort(const std::map<std::string, ParameterValue>& values) {
    const auto port = values.find("DibalPort");
    return port == values.end() || port->second.value == "0";
}

// An export that ended without error lines still leaves goods off the scale when they were
// kept back or never reported, or when their records wait unsent where DibalCom should have
// sent them. A monitor learns it from the status, and the reader from one line each.
bool WarnIfIncomplete(const ExportSummary& s, bool fileOnly) {
    const size_t unsent = fileOnly ? 0 : s.written.count;
    bool incomplete = false;
    if (s.notReported.count > 0 || unsent > 0) {
        Report("skalnix-host: %s", Formatted(Text("Incomplete"), s.notReported.count, unsent).c_str());
        incomplete = true;
    }
    if (s.goodsInExport > 0 && s.withoutRecord.count == static_cast<size_t>(s.goodsInExport)) {
        Report("skalnix-host: %s", Formatted(Text("NoneForScale"), s.goodsInExport).c_str());
        incomplete = true;
    }
    return incomplete;
}

}  // namespace

void ChooseHostTexts(const Options& o) {
    LanguageChoice choice;
    Translations translations;
    std::string error;
    const bool loaded = ChooseLanguage(o.langPath, "--lang", ReadEnvironment, TranslationDirs(),
                                       choice, error) &&
                        !choice.file.empty() && translations.Load(choice.file, error);
    UseHostLanguage(loaded ? &translations : nullptr);
}

int RunInfo(const Options& o) {
    Prepared p;
    if (const int rc = Prepare(o, p); rc != kExitOk) return rc;
    const DriverApi& api = p.driver.Api();
    const std::vector<ParameterDef> catalogue = ReadCatalogueIn(api, p);
    // With a configuration, the values it puts in effect are checked and shown.
    const bool configured = !o.configPath.empty() || !o.sets.empty();
    std::map<std::string, ParameterValue> values;
    std::string error;
    if (configured && !ResolveParameters(catalogue, p.settings.values, values, error)) {
        Report("skalnix-host: %s\n", error.c_str());
        return kExitUsage;
    }
    // A registered library with the language callback makes the texts follow --lang.
    SessionData data;
    data.translations = p.hasTranslations ? &p.translations : nullptr;
    Session session(api, std::move(data), nullptr);

    const int type = api.TypBiblioteki();
    std::printf(Text("LibraryType"), type, LibraryTypeName(type));
    std::fputs(Text("Properties"), stdout);
    for (int index : {1, 2, 3, 105}) {
        char buf[TARGODLL_BUFSIZE] = {};
        api.Wlasciwosci(buf, index);
        const std::string text = Buffer(buf);
        if (index == 105)
            std::printf("  %3d %-7s %s (%s)\n", index, (std::string(PropertyName(index)) + ":").c_str(), Show(text, "").c_str(),
                        Text(text == "1" ? "FlagSet" : "FlagNotSet"));
        else
            std::printf("  %3d %-7s %s\n", index, (std::string(PropertyName(index)) + ":").c_str(),
                        Show(text, "              ").c_str());
    }
    int group = 0;
    for (const auto& param : catalogue) {
        if (param.group != group) {
            group = param.group;
            std::printf(Text("ParameterGroup"), group);
        }
        const auto it = values.find(param.name);
        PrintParameter(param, configured && it != values.end() ? &it->second : nullptr);
    }
    std::fputs(Text("AdditionalFunctions"), stdout);
    for (int index = 0; index < 100; ++index) {
        char buf[TARGODLL_BUFSIZE] = {};
        if (!api.SerKasOpisOkna(buf, index)) break;
        std::printf("  %d: %s\n", index, Show(Buffer(buf), "     ").c_str());
    }
    const std::string from = p.language.file.empty()
                                 ? std::string(Text("LanguageBuiltIn"))
                                 : Formatted(Text("LanguageFrom"), p.language.file.c_str());
    std::printf(Text("LanguageLine"), p.language.name.c_str(), from.c_str(),
                p.language.reason.c_str());
    return kExitOk;
}

// One operation run; `record` gathers what the journal tells of it.
int RunRecorded(const Options& o, int code, int flags, RunRecord& record) {
    Prepared p;
    if (const int rc = Prepare(o, p, &record); rc != kExitOk) return rc;
    const DriverApi& api = p.driver.Api();

    SessionData data;
    std::string error;
    const std::vector<ParameterDef> catalogue = ReadCatalogueIn(api, p);
    std::map<std::string, ParameterValue> values;
    if (!ResolveParameters(catalogue, p.settings.values, values, error)) {
        Report("skalnix-host: %s\n", error.c_str());
        return kExitUsage;
    }
    data.parameters = ValuesOnly(values);
    const std::string exchange = DirectoryPath(p.settings.exchangeDir);
    const std::string exchangeWhere = Where(p.settings.exchangeOrigin);
    if (!std::filesystem::is_directory(exchange)) {
        Report("skalnix-host: %s", Formatted(Text("ExchangeMissing"), exchangeWhere.c_str(),
                                             exchange.c_str()).c_str());
        return kExitUsage;
    }
    bool lossless = true;
    data.exchangeDir = Utf8ToCp1250(exchange, &lossless);
    if (!lossless) {
        // The driver would be handed '?' in its place and open another directory.
        Report("skalnix-host: %s", Formatted(Text("ExchangeNotCp1250"), exchangeWhere.c_str(),
                                             exchange.c_str()).c_str());
        return kExitUsage;
    }
    if (data.exchangeDir.size() > TARGODLL_DIRSIZE - 1) {
        Report("skalnix-host: %s", Formatted(Text("ExchangeTooLong"), exchangeWhere.c_str(),
                                             TARGODLL_DIRSIZE - 1).c_str());
        return kExitUsage;
    }
    const bool isExport = code == TARGO_OP_EXPORT || code == TARGO_OP_AUTO_EXPORT;
    std::string driverDir = PathValue(values, "DibalKatalogDrv");
    if (!driverDir.empty()) driverDir = DirectoryPath(driverDir);
    if (isExport) {
        // Setup faults are told before anything is written, with what to mend.
        const std::string kasa = exchange + "kasa.exp";
        if (const std::string why = ExportFileProblem(kasa); !why.empty()) {
            Report("skalnix-host: %s", Formatted(Text("ExportFileUnreadable"), exchangeWhere.c_str(),
                                                 kasa.c_str(), why.c_str()).c_str());
            return kExitUsage;
        }
        const std::string program = driverDir + "dibalcom.exe";
        std::error_code ec;
        if (!FileOnlyPort(values) && !driverDir.empty() &&
            !std::filesystem::is_regular_file(program, ec)) {
            const auto dir = values.find("DibalKatalogDrv");
            Report("skalnix-host: %s", Formatted(Text("NoDibalCom"), Where(dir->second.origin).c_str(),
                                                 driverDir.c_str()).c_str());
            return kExitUsage;
        }
    }
    for (const auto& t : p.settings.templates) {
        data.templates.push_back(Utf8ToCp1250(t, &lossless));
        if (!lossless) {
            Report("skalnix-host: %s", Formatted(Text("TemplateNotCp1250"), t.c_str()).c_str());
            return kExitUsage;
        }
    }
    data.translations = p.hasTranslations ? &p.translations : nullptr;
    data.refuseSave = o.refuseSave;

    const char* term = std::getenv("TERM");
    const bool terminal = StdoutIsTerminal() && !(term && std::string(term) == "dumb");
    const int columns = terminal ? TerminalWidth() : 80;
    const bool color = terminal && std::getenv("NO_COLOR") == nullptr;
    OperationWindow window(stdout, terminal, color, terminal ? std::min(columns - 1, 100) : 80,
                           columns);
    const Deadline deadline(o.timeoutSeconds);
    data.deadline = &deadline;
    Session session(api, std::move(data), &window);
    if (!session.Registered()) {
        Report("skalnix-host: %s", Text("NotRegistered"));
        return kExitNoDriver;
    }
    InstallInterruptHandler();

    // Operations on one shared resource take turns, as in the back office.
    char resource[TARGODLL_BUFSIZE] = {};
    api.SerKasNazwaZasobuDzielonego(session.Handle(), session.NextOperationContext(), resource);
    ResourceLock turn;
    const bool ourTurn = turn.Take(
        Buffer(resource),
        [&] {
            std::printf(Text("WaitingForTurn"), Show(Buffer(resource), "").c_str());
            std::fflush(stdout);
        },
        [&] { return InterruptRequested() || deadline.Passed(); });
    if (!ourTurn) {
        Report("skalnix-host: %s",
               Formatted(Text("StoppedWaiting"), Show(Buffer(resource), "").c_str()).c_str());
        return InterruptRequested() ? StoppedStatus() : kExitTimedOut;
    }
    if (isExport) {
        // The summary must describe this export, never an earlier one: a result file that
        // cannot go would be taken for this export's.
        std::error_code ec;
        std::filesystem::remove(exchange + "wynik.exp", ec);
        if (ec) {
            Report("skalnix-host: %s", Formatted(Text("StaleResult"), exchange.c_str(),
                                                 ec.message().c_str()).c_str());
            return kExitNoDriver;
        }
    }

    std::vector<std::string> watched{exchange};
    if (!driverDir.empty() && driverDir != exchange) watched.push_back(driverDir);
    const FileSnapshot files(watched);

    std::printf(Text("OpStarted"), OperationName(code), code, flags);
    std::fflush(stdout);
    int sessionHandle = 0;
    char sessionText[TARGODLL_BUFSIZE] = {};
    const int result = api.SerKasOperacja(session.Handle(), session.NextOperationContext(),
                                          &sessionHandle, sessionText, code, flags);
    window.Finish();
    if (result != 0) std::printf(Text("ResultCode"), result);
    for (const WindowLine& line : window.Lines())
        if (line.kind == TARGO_MSG_ERROR)
            record.driverError = line.text + (line.status.empty() ? "" : " " + line.status);

    const SessionLog& log = session.Log();
    ExportSummary summary;
    if (isExport) {
        summary = PrintExportSummary(exchange, driverDir, values, window);
        JournalEntry& e = record.entry;
        e.counted = true;
        e.goods = summary.goodsInExport;
        e.sent = static_cast<long long>(summary.sent.count);
        e.written = static_cast<long long>(summary.written.count);
        e.withoutRecord = static_cast<long long>(summary.withoutRecord.count);
        e.keptBack = static_cast<long long>(summary.keptBack);
        e.notReported = static_cast<long long>(summary.notReported.count - summary.keptBack);
        if (log.saveRequests == 0)
            std::fputs(Text("SaveNotRequested"), stdout);
        else if (log.lastSaveAnswer)
            std::fputs(Text("SaveStored"), stdout);
        else
            std::fputs(Text("SaveRefused"), stdout);
    } else {
        std::fputs(Text("OutcomeTitle"), stdout);
        std::string what = OperationName(code);
        if (code == -8) what += " " + std::to_string(flags);
        if (window.ErrorLines() > 0) {
            std::printf(Text("OutcomeFailed"), what.c_str(), window.ErrorLines());
        } else {
            std::printf(Text("OutcomeNoErrors"), what.c_str());
        }
        if (!window.Lines().empty()) {
            const WindowLine& last = window.Lines().back();
            std::printf(Text("OutcomeLastMessage"), last.text.c_str(),
                        last.status.empty() ? "" : " ", last.status.c_str());
        }
    }
    const std::vector<std::string> written = files.Written();
    if (written.empty()) {
        std::fputs(Text("FilesWrittenNone"), stdout);
    } else {
        std::fputs(Text("FilesWritten"), stdout);
        for (const auto& f : written) std::printf("    %s\n", f.c_str());
    }
    std::fflush(stdout);
    if (InterruptRequested()) {
        Report("skalnix-host: %s", Formatted(Text("StoppedBy"), StopName()).c_str());
        return StoppedStatus();
    }
    if (log.timedOut) {
        Report("skalnix-host: %s",
               Formatted(Text("StoppedAfter"), deadline.Seconds(), OperationName(code),
                         log.waitingFor.empty() ? Text("NoMessageYet") : log.waitingFor.c_str())
                   .c_str());
        return kExitTimedOut;
    }
    if (window.ErrorLines() > 0) return kExitErrorLines;
    if (isExport && WarnIfIncomplete(summary, FileOnlyPort(values))) return kExitIncomplete;
    return kExitOk;
}

int RunOperation(const Options& o, int code, int flags) {
    RunRecord record;
    record.entry.start = std::time(nullptr);
    g_lastError.clear();
    const int status = RunRecorded(o, code, flags, record);
    // The demo's scratch run keeps no journal.
    if (o.command == Command::Demo || record.journal.empty()) return status;
    JournalEntry& e = record.entry;
    e.end = std::time(nullptr);
    e.command = CommandWord(o.command);
    if (o.autoExport) e.command += " --auto";
    if (o.command == Command::Function || o.command == Command::Op)
        e.command += " " + std::to_string(o.number);
    e.status = status;
    if (!o.configPath.empty()) e.config = AbsolutePath(o.configPath);
    e.version = SKALNIX_VERSION;
    e.error = !g_lastError.empty() ? g_lastError : record.driverError;
    std::string error;
    // A journal that cannot be written is told, but the run's status stays the run's.
    if (!AppendJournalLine(record.journal, FormatJournalLine(e), kJournalBound, error))
        std::fprintf(stderr, "skalnix-host: %s", Formatted(Text("JournalWarning"), error.c_str()).c_str());
    return status;
}

}  // namespace host
