/*
 * Gets a run ready to talk to the driver by loading the settings, then choosing and loading the
 * language, then loading the driver. Each failure is reported and gives its exit status. Along the
 * way an optional RunRecord learns the journal path. ChooseHostTexts can run before any settings
 * exist, using only --lang and the locale. ReadCatalogueIn reads the parameter catalogue once per
 * language, each time while a probe Session holding that language's translations is alive. The
 * remaining helpers turn driver buffers and Windows-1250 texts into display text.
 */
#include "prepare.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "commands.h"
#include "host_texts.h"
#include "report.h"
#include "session.h"
#include "textconv.h"

namespace host {
namespace {

std::string ReadEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, as EnvironmentReader requires.
    return value != nullptr ? value : "";
}

// The catalogue as the driver describes it under `translations`.
std::vector<ParameterDef> ReadCatalogueUnder(const DriverApi& api, const Translations& translations) {
    SessionData translated;
    translated.translations = &translations;
    // The probe is not used by name; it exists so that ReadCatalogue runs while a session holding
    // `translations` is live.
    const Session probe(api, std::move(translated), nullptr);
    return ReadCatalogue(api);
}

}  // namespace

void ChooseHostTexts(const Options& o) {
    LanguageChoice choice;
    Translations translations;
    std::string error;
    // Settings are not loaded yet, so only --lang and the locale variables decide here.
    const bool loaded = ChooseLanguage(o.langPath, "--lang", ReadEnvironment, TranslationDirs(),
                                       choice, error) &&
                        !choice.file.empty() && translations.Load(choice.file, error);
    UseHostLanguage(loaded ? &translations : nullptr);
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    // On failure the path is returned as given.
    return ec ? path : absolute.string();
}

std::string Show(std::string_view cp1250, const char* indent) {
    std::string s;
    for (size_t i = 0; i < cp1250.size(); ++i) {
        const char c = cp1250[i];
        // CR LF makes one break: the CR is skipped and the LF breaks. For example "a\r\nb" with
        // indent "  " becomes "a", a new line, then "  b". A lone CR also breaks.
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
    // The length is bounded to one less than the buffer, so a buffer filled without a terminator
    // still reads no further than its end.
    return std::string(buf, strnlen(buf, TARGODLL_BUFSIZE - 1));
}

std::string Where(const std::string& origin) {
    return origin.empty() ? std::string() : origin + ": ";
}

std::string PathValue(const std::map<std::string, ParameterValue>& values, const char* name) {
    const auto it = values.find(name);
    // An absent name gives an empty string, the same as an empty value.
    return it == values.end() ? std::string() : Cp1250ToUtf8(it->second.value);
}

int Prepare(const Options& o, Prepared& p, RunRecord* record) {
    std::string error;
    if (record && !o.journalPath.empty()) {
        // --journal wins over the file and holds even when the file cannot be read.
        record->defaultJournal = false;
        // "-" clears defaultJournal but sets no path, so the journal stays empty and nothing is
        // written.
        if (o.journalPath != "-") record->journal = AbsolutePath(o.journalPath);
    }
    if (!LoadSettings(o.configPath, o.sets, o.exchangeDir, o.langPath, p.settings, error)) {
        Report("skalnix-host: %s\n", error.c_str());
        return kExitUsage;
    }
    if (record) {
        std::error_code ec;
        // The exchange directory enters the record only if it exists as a directory; an error in
        // the check counts as not a directory.
        if (std::filesystem::is_directory(p.settings.exchangeDir, ec))
            record->entry.exchange = DirectoryPath(p.settings.exchangeDir);
        // Reached only when --journal was not given; a journal set but empty in the file also
        // means none.
        if (record->defaultJournal && p.settings.journalSet) {
            record->defaultJournal = false;
            if (!p.settings.journalPath.empty())
                record->journal = AbsolutePath(p.settings.journalPath);
        }
        // Only when neither the command line nor the file chose does the journal go into the
        // exchange directory; with none known it stays empty.
        if (record->defaultJournal && !record->entry.exchange.empty())
            record->journal = record->entry.exchange + kJournalName;
    }
    // --lang wins over [host] lang, which wins over the locale variables.
    const char* requestedBy = !o.langPath.empty() ? "--lang" : "[host] lang =";
    if (!ChooseLanguage(p.settings.langPath, requestedBy, ReadEnvironment, TranslationDirs(),
                        p.language, error)) {
        Report("skalnix-host: %s%s\n", Where(p.settings.langOrigin).c_str(), error.c_str());
        return kExitUsage;
    }
    if (!p.language.file.empty()) {
        // The error gets the origin of the language setting in front, from Where.
        if (!p.translations.Load(p.language.file, error)) {
            Report("skalnix-host: %s%s\n", Where(p.settings.langOrigin).c_str(), error.c_str());
            return kExitUsage;
        }
        p.hasTranslations = true;
    }
    // The host texts switch again, now also heeding [host] lang; nullptr keeps the built-in
    // Polish.
    UseHostLanguage(p.hasTranslations ? &p.translations : nullptr);
    const std::string path = o.driverPath.empty() ? Driver::DefaultPath() : o.driverPath;
    // Recorded before loading, so the record names the driver even when loading fails.
    if (record) record->entry.driver = AbsolutePath(path);
    if (!p.driver.Load(path, error)) {
        Report("skalnix-host: %s\n", error.c_str());
        return kExitNoDriver;
    }
    return kExitOk;
}

std::vector<ParameterDef> ReadCatalogueIn(const DriverApi& api, const Prepared& p) {
    std::vector<ParameterDef> catalogue = ReadCatalogue(api);
    if (p.hasTranslations) {
        const std::vector<ParameterDef> inLanguage = ReadCatalogueUnder(api, p.translations);
        // Entries are matched by position, bounded by the shorter catalogue, so each language's
        // read must list the parameters in the same order.
        for (size_t i = 0; i < catalogue.size() && i < inLanguage.size(); ++i) {
            catalogue[i].translatedListTexts = inLanguage[i].listTexts;
            catalogue[i].description = inLanguage[i].description;
        }
    }
    for (const std::string& file : ShippedTranslations(TranslationDirs())) {
        Translations shipped;
        std::string error;
        // Each shipped file adds one list per parameter, in the order ShippedTranslations gives.
        if (!shipped.Load(file, error)) continue;  // a broken one only loses its own names
        const std::vector<ParameterDef> inShipped = ReadCatalogueUnder(api, shipped);
        for (size_t i = 0; i < catalogue.size() && i < inShipped.size(); ++i)
            catalogue[i].shippedListTexts.push_back(inShipped[i].listTexts);
    }
    return catalogue;
}

}  // namespace host
