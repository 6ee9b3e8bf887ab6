// What every command that talks to the driver does first: settings, language, driver.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "cli.h"
#include "config.h"
#include "driver.h"
#include "journal.h"
#include "language.h"
#include "parameters.h"
#include "translations.h"

namespace host {

// Everything an operation or the description needs: driver, settings, translations.
struct Prepared {
    Driver driver;
    HostSettings settings;
    Translations translations;
    bool hasTranslations = false;
    LanguageChoice language;
};

// What a run leaves in the journal and the JSON summary, gathered as it goes.
struct RunRecord {
    JournalEntry entry;
    std::string journal;  // where the line goes; empty: nowhere (none chosen, or not known)
    bool defaultJournal = true;  // the journal follows the exchange directory
    std::string driverError;     // the driver's last error line
};

// Loads the settings, the language and the driver; a status other than kExitOk was reported.
// `record`, when given, learns where the journal goes.
int Prepare(const Options& o, Prepared& p, RunRecord* record = nullptr);

// The catalogue in the driver's own language, with the list texts and descriptions of the
// chosen language and of every shipped translation next to them.
std::vector<ParameterDef> ReadCatalogueIn(const DriverApi& api, const Prepared& p);

// Display form of a driver text: UTF-8, line breaks shown as new indented lines.
std::string Show(std::string_view cp1250, const char* indent);

// The text in a host buffer, up to its terminator.
std::string Buffer(const char (&buf)[TARGODLL_BUFSIZE]);

// "FILE:LINE: " before a message about a setting, or nothing for a default.
std::string Where(const std::string& origin);

std::string AbsolutePath(const std::string& path);

// The Windows-1250 parameter value as a UTF-8 path, or empty.
std::string PathValue(const std::map<std::string, ParameterValue>& values, const char* name);

}  // namespace host
