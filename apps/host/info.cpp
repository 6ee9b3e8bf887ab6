// skalnix-host info: the driver's description, parameters and additional functions.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "commands.h"
#include "host_texts.h"
#include "prepare.h"
#include "report.h"
#include "session.h"

namespace host {
namespace {

// The type is compared with one library constant; every other value is shown with the same generic
// label.
const char* LibraryTypeName(int type) {
    return Text(type == TARGODLL_LIBRARY_TYPE ? "LibraryTypeScale" : "LibraryTypeOther");
}

// Indices 1 to 3 have their own labels; any other index, such as 105 in PrintProperties, gets the
// flag label.
const char* PropertyName(int index) {
    switch (index) {
        case 1: return Text("PropertyMaker");
        case 2: return Text("PropertyDriver");
        case 3: return Text("PropertyNotes");
        default: return Text("PropertyFlag");
    }
}

// The translated list is used only when it has exactly as many entries as the original, so a
// stored position still picks the same choice; a shorter or longer translation falls back to the
// originals.
const std::vector<std::string>& ShownListTexts(const ParameterDef& p) {
    return p.translatedListTexts.size() == p.listTexts.size() ? p.translatedListTexts
                                                               : p.listTexts;
}

// "1 = COM1" for a choice given by its position, else the value itself.
std::string ShowValue(const ParameterDef& p, const std::string& cp1250) {
    const auto& texts = ShownListTexts(p);
    // For type 7 the value is a position in the list. With texts {"none","COM1"}, "1" becomes 1 =
    // COM1, while "1x", "-1", "2" and "" fall through to the quoted form. The empty check is
    // needed because strtol leaves end at the terminator for "".
    if (p.type == 7) {
        char* end = nullptr;
        const long position = std::strtol(cp1250.c_str(), &end, 10);
        if (!cp1250.empty() && *end == '\0' && position >= 0 &&
            static_cast<size_t>(position) < texts.size())
            return cp1250 + " = " + Show(texts[static_cast<size_t>(position)], "");
    }
    return "\"" + Show(cp1250, "") + "\"";
}

// Prints the definition, the description, then the value in effect with its origin when one is
// given, then the extras only when any is set. Last come the list entries numbered from 0, the
// same positions ShowValue accepts.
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

void PrintProperties(const DriverApi& api) {
    std::fputs(Text("Properties"), stdout);
    for (int index : {1, 2, 3, 105}) {
        // A fresh zero-filled buffer for each index, so text left from an earlier property never
        // shows.
        char buf[TARGODLL_BUFSIZE] = {};
        api.Wlasciwosci(buf, index);
        const std::string text = Buffer(buf);
        // Property 105 is a flag: exactly "1" reads as set, and any other text, empty included,
        // reads as not set.
        if (index == 105)
            std::printf("  %3d %-7s %s (%s)\n", index,
                        (std::string(PropertyName(index)) + ":").c_str(), Show(text, "").c_str(),
                        Text(text == "1" ? "FlagSet" : "FlagNotSet"));
        else
            std::printf("  %3d %-7s %s\n", index, (std::string(PropertyName(index)) + ":").c_str(),
                        Show(text, "              ").c_str());
    }
}

}  // namespace

// Prepare must succeed before the driver is touched; its exit code is passed straight back.
int RunInfo(const Options& o) {
    Prepared p;
    if (const int rc = Prepare(o, p); rc != kExitOk) return rc;
    const DriverApi& api = p.driver.Api();
    const std::vector<ParameterDef> catalogue = ReadCatalogueIn(api, p);
    // With a configuration, the values it puts in effect are checked and shown.
    const bool configured = !o.configPath.empty() || !o.sets.empty();
    std::map<std::string, ParameterValue> values;
    std::string error;
    // Parameters are resolved only when a configuration or --set was given; a resolution error
    // ends the run with the usage code before anything is printed.
    if (configured && !ResolveParameters(catalogue, p.settings.values, values, error)) {
        Report("skalnix-host: %s\n", error.c_str());
        return kExitUsage;
    }
    // A registered library with the language callback makes the texts follow --lang.
    SessionData data;
    data.translations = p.hasTranslations ? &p.translations : nullptr;
    // The session stays in scope until return, so it spans every driver query below.
    Session session(api, std::move(data), nullptr);

    const int type = api.TypBiblioteki();
    std::printf(Text("LibraryType"), type, LibraryTypeName(type));
    PrintProperties(api);
    // A heading is printed whenever the group changes from the previous parameter, so parameters
    // of group 0 at the start get none.
    int group = 0;
    for (const auto& param : catalogue) {
        if (param.group != group) {
            group = param.group;
            std::printf(Text("ParameterGroup"), group);
        }
        const auto it = values.find(param.name);
        // Without a configuration no in-effect line is shown, even where a value was found.
        PrintParameter(param, configured && it != values.end() ? &it->second : nullptr);
    }
    std::fputs(Text("AdditionalFunctions"), stdout);
    // Functions are asked for from index 0 until the driver first answers false, and never past
    // 99.
    for (int index = 0; index < 100; ++index) {
        char buf[TARGODLL_BUFSIZE] = {};
        if (!api.SerKasOpisOkna(buf, index)) break;
        std::printf("  %d: %s\n", index, Show(Buffer(buf), "     ").c_str());
    }
    // The built-in label is used when the language has no file.
    const std::string from = p.language.file.empty()
                                 ? std::string(Text("LanguageBuiltIn"))
                                 : Formatted(Text("LanguageFrom"), p.language.file.c_str());
    std::printf(Text("LanguageLine"), p.language.name.c_str(), from.c_str(),
                p.language.reason.c_str());
    return kExitOk;
}

}  // namespace host
