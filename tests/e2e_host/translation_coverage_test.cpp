// The English translation file covers every text the driver and the host look up, and nothing
// else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host_texts.h"
#include "ini.h"
#include "textconv.h"
#include "translations.h"

namespace host {
namespace {

// Pairs a translation module with the keys the driver looks up in it.
struct ModuleKeys {
    const char* module;
    std::vector<const char*> keys;
};

// Built once, on the first call. The list serves as the expected content of en.ini and as the
// reference the source scan is compared against. Its module names are also removed from the scan's
// results.
const std::vector<ModuleKeys>& DriverKeys() {
    static const std::vector<ModuleKeys> keys = {
        {"kstools_KSLib",
         {"TKSLibraWeryfikuExceptio", "SerKasOperacjaNazwa_test", "SerKasOperacjaNazwa_eksport",
          "SerKasOperacjaNazwa_import", "SerKasOperacjaNazwa_paragon",
          "SerKasOperacjaNazwa_eksportauto", "SerKasOperacjaNazwa_importauto",
          "SerKasOperacjaNazwa_nasluch", "SerKasOperacjaNazwa_licznik", "SerKasOperacjaNazwa_inna",
          "SerKasOperacjaNazwa_sesja", "SerKasOperacjaSesjaMsgAdd", "SerKasOperacjaMsgBox",
          "SerKasOperacjaMsgBox_00001", "WlasciwosciUrzadzeniaNazwa", "JakSzukacParagonuNazwa",
          "JakSzukacParagonuNazwa_00001", "PokazOknoNazwa", "NazwaZasobuDzielonegoNazwa",
          "TKSActioOstateczstr", "TKSActioOstateczstr_00001",
          "TKSActioOstateczstr_00002", "TKSActioOstateczstr_00003", "TKSActioOstateczstr_00004",
          "TKSActioOstateczstr_00005", "TKSActioOperacjaExceptio", "TKSActioZapiszWyExceptio",
          "TKSActioParamAsDstr", "TKSActioParamAsDstrdir", "TKSActioParamAsDstr_00001",
          "TKSActioParamAsDstr_00002", "TKSActioParamAsDstrdir_00001",
          "TKSActioParamAsSExceptio", "TKSActioHostListExceptio"}},
        {"kstools_KSAction",
         {"KSActionLogujOdrMsgAdd", "KSActionLogujOdrMsgAdd_00001", "LogujOdrDodajKomAnsiStri",
          "LogujOdrDodajKomAnsiStri_00001", "KSActionLogujOdrheader",
          "LogujOdrheaderdtDateTime"}},
        {"kstools_KSExpBuf",
         {"ufReadFromksactionMsgAdd", "ufReadFromksactionMsgAdd_00001",
          "ReadFromFileLineNumber", "ReadFromFileFieldNumber", "ReadFromFileNotAFile",
          "ReadFromFileLineTooLong",
          "KSTowRecFromLineExceptio", "KSTowRecBoolExceptio", "KSKontrRBoolExceptio",
          "KSKasjerGetNumerExceptio", "KSKasjerGetNazwiExceptio", "KSKasjerGetPozioExceptio",
          "KSKasjerGetIdentExceptio", "KSKasjerGetKodKaExceptio", "KSWalutaGetKodExceptio",
          "KSWalutaGetNazwaExceptio", "KSWalutaGetKursExceptio", "KSWalutaGetCzyDoExceptio",
          "KSWalutaGetCzyMoExceptio", "ufZapiszWyksactionMsgAdd", "KSExpBufIdxJednIExceptio",
          "KSExpBufIdxJednPExceptio", "KSExpBufIdxJednNExceptio", "KSExpBufGetKasjeExceptio",
          "KSExpBufGetWalutExceptio", "ufUtworzToksactionMsgAdd", "KSExpBufUtworzTo_debug",
          "KSExpBufUtworzTo_debug_00001", "KSExpBufUtworzToExceptio"}},
        {"kstools_LTools",
         {"oolsInitDebulineAnsiStri", "oolsArchiveFlineAnsiStri",
          "oolsArchiveFlineAnsiStri_00001", "sArchiveFto_fileWriteLin",
          "sArchiveFto_fileWriteLin_00001", "sArchiveFto_fileWriteLin_00002",
          "sArchiveFto_fileWriteLin_00003", "sRenFileExceptioAnsiStri",
          "sRenFileExceptioAnsiStri_00001"}},
        {"kstools_KartaRab",
         {"TKartaRaSprawdzPExceptio", "TKartaRaSprawdzPExceptio_00001",
          "TKartaRaSprawdzPExceptio_00002", "TKartaRaSprawdzPExceptio_00003",
          "TKartaRaSprawdzPExceptio_00004", "TKartaRaSprawdzPExceptio_00005",
          "TKartaRaSprawdzPExceptio_00006"}},
        {"runtime_SysConst",
         {"SInvalidInteger", "SInvalidFloat", "SInvalidTime", "SInvalidDateTime", "SRangeError",
          "SDateEncodeError", "STimeEncodeError"}},
        {"skalnix_dbaction",
         {"TKSLibraOpisOknareturn", "TKSLibraWlasciworeturn_00002",
          "TKSLibraWlasciworeturn_00003", "alPokazOknstrcpyop_nazwa",
          "TKSLibraParametrAOpis", "TKSLibraParametrAOpis_00001", "TKSLibraParametrAOpis_00002",
          "TKSLibraParametrAOpis_00003", "TKSLibraParametrAOpis_00004",
          "TKSLibraParametrAOpis_00005", "TKSLibraParametrAOpis_00006",
          "TKSLibraParametrAOpis_00007", "TKSLibraParametrAOpis_00008",
          "TKSLibraParametrAOpis_00009", "TKSLibraParametrAOpis_00010",
          "TKSLibraParametrAOpis_00011", "TKSLibraParametrAOpis_00012",
          "TKSLibraParametrAOpis_00013", "TKSLibraParametrAOpis_00014",
          "TKSLibraParametrAOpis_00015", "TKSLibraParametrAOpis_00016",
          "TKSLibraParametrAOpis_00017", "TKSLibraParametrAOpis_00018",
          "TKSLibraParametrAOpis_00019", "TKSLibraParametrAOpis_00020",
          "TKSLibraParametrAOpis_00021", "TKSLibraParametrAOpis_00022", "TKSLibraTekstLisreturn",
          "TKSLibraTekstLisreturn_00001", "TKSLibraTekstLisreturn_00002",
          "TKSLibraTekstLisreturn_00003", "TKSLibraTekstLisreturn_00004",
          "TKSLibraTekstLisreturn_00005", "TKSLibraTekstLisreturn_00006",
          "TKSLibraTekstLisreturn_00007", "TKSLibraTekstLisreturn_00008",
          "TKSLibraTekstLisreturn_00009", "TKSLibraTekstLisreturn_00010",
          "TKSLibraTekstLisreturn_00011", "TKSLibraTekstLisreturn_00012",
          "TKSLibraTekstLisreturn_00013", "TKSLibraTekstLisreturn_00014",
          "TKSLibraTekstLisreturn_00015", "TKSLibraTekstLisreturn_00016",
          "TKSLibraTekstLisreturn_00017", "TKSLibraTekstLisreturn_00018",
          "TKSLibraTekstLisreturn_00019", "TKSLibraTekstLisreturn_00020",
          "TKSLibraTekstLisreturn_00021", "TKSLibraTekstLisreturn_00022",
          "TKSLibraTekstLisreturn_00023", "TKSLibraTekstLisreturn_00024",
          "TKSLibraTekstLisreturn_00025", "TKSLibraTekstLisreturn_00026",
          "TKSLibraTekstLisreturn_00027", "TKSLibraTekstLisreturn_00028",
          "SkalnixAReadParabuforek", "SkalnixAReadParaExceptio", "SkalnixAReadParaZnakSter",
          "SkalnixAReadParaParametr", "SkalnixAMakePluRMsgAdd",
          "tujerror_loAdd_towreckod_00001", "tujerror_loAdd_towreckod_00002",
          "PluRerror_loAddtowreckod", "matujerror_loAddIntToStr_00001",
          "matujerror_loAddIntToStr_00002", "ePluRerror_loAddIntToStr", "SkalnixAPrepareGstr",
          "SkalnixAPrepareGstr_00001", "SkalnixAPrepareGExceptio", "SkalnixAUstawParExceptio_00001",
          "SkalnixASendPluRMsgAdd_00007",
          "SkalnixAFormatujExceptio", "SkalnixAUstawParExceptio", "SkalnixASetElzabExceptio",
          "SkalnixASendPluRMsgAdd", "SkalnixASendPluRMsgAdd_00001",
          "SkalnixASendPluRMsgAdd_00002", "SkalnixASendPluRMsgAdd_00003",
          "SkalnixASendPluRMsgAdd_00004", "SkalnixASendPluRMsgAdd_00005",
          "SkalnixASendPluRMsgAdd_00006", "UruchomDExceptioAnsiStri",
          "SkalnixAUruchomDExceptio", "SkalnixAExecuteExceptio", "ARenFileExceptioAnsiStri",
          "SkalnixALockExceptio", "SkalnixALockWaitMsgAdd", "SkalnixADibalComGoneExceptio",
          "SkalnixAAutoLimitExceptio", "SkalnixAAutoLimitMsgAdd",
          "ARenFileExceptioAnsiStri_00001", "SkalnixASprawdzEMsgAdd", "SkalnixASprawdzEheader",
          "SprawdzEheaderdtDateTime", "SkalnixASprawdzEMsgAdd_00001", "SkalnixATestConnMsgAdd",
          "SkalnixADodFuncEExceptio", "SkalnixAPrepareDExceptio", "SkalnixAEksportMsgAdd",
          "AEksportDodajKomTargoDLL_Z", "SkalnixAOdrzuconeMsgAdd", "SkalnixAOdrzuconeDalej",
          "SkalnixAOdrzuconeheader", "OdrzuconeheaderdtDateTime", "SkalnixAPrepareNstr", "SkalnixABrakTowarow", "SkalnixAUtf8Nazwy",
          "SkalnixAPrepareNstr_00001", "SkalnixAPrepareNstr_00002", "SkalnixABrakSzablonuKod",
          "SkalnixABrakSzablonu", "SkalnixAPrepareUjemne", "SkalnixAPrepareUjemne_00001",
          "SkalnixAPrepareUjemne_00002", "SkalnixAPrepareDubel", "SkalnixAPrepareDubel_00001",
          "SkalnixAPrepareDubel_00002"}},
    };
    return keys;
}

// en.ini under the examples directory, whose path the build passes in as SKALNIX_EXAMPLES_DIR.
const std::string kEnglish = std::string(SKALNIX_EXAMPLES_DIR) + "/lang/en.ini";

TEST(EnglishTexts, EveryDriverKeyHasAWindows1250Text) {
    Translations t;
    std::string error;
    ASSERT_TRUE(t.Load(kEnglish, error)) << error;
    size_t total = 0;
    for (const auto& m : DriverKeys()) {
        for (const char* key : m.keys) {
            // Counts every listed key, for the comparison with the file's size below.
            ++total;
            // Find returns null when the module or the key is absent.
            const std::string* text = t.Find(m.module, key);
            ASSERT_NE(text, nullptr) << m.module << " " << key;
            // A text of blanks only counts as missing.
            EXPECT_FALSE(Trim(*text).empty()) << key;
            bool lossless = false;
            // Only the flag matters here; the converted text is thrown away.
            Utf8ToCp1250(*text, &lossless);
            EXPECT_TRUE(lossless) << key << " has a character without a Windows-1250 form";
        }
    }
    size_t hostCount = 0;
    // Called only for the number of host texts; the returned table is not used here.
    HostTexts(hostCount);
    // The file must hold exactly the driver's keys plus the host's, so a stray or leftover entry
    // in en.ini makes the counts differ.
    EXPECT_EQ(t.Size(), total + hostCount) << "the file holds texts nobody looks up";
}

TEST(EnglishTexts, KeepsTheOuterBlanksAndLineBreaksTheDriverJoinsWith) {
    Translations t;
    std::string error;
    ASSERT_TRUE(t.Load(kEnglish, error)) << error;
    // Each case states whether the English text must begin or end with a blank. The driver joins
    // these texts with others, so that blank is what separates the parts.
    const struct {
        const char* module;
        const char* key;
        bool leadingBlank, trailingBlank;
    } cases[] = {
        {"skalnix_dbaction", "SkalnixASendPluRMsgAdd_00002", true, false},
        {"skalnix_dbaction", "SkalnixASprawdzEMsgAdd", true, true},
        {"skalnix_dbaction", "SkalnixAReadParaParametr", true, true},
        {"skalnix_dbaction", "ARenFileExceptioAnsiStri", false, true},
        {"skalnix_dbaction", "matujerror_loAddIntToStr_00001", false, true},
        {"kstools_KSAction", "KSActionLogujOdrMsgAdd", true, false},
        {"kstools_KSLib", "TKSActioOstateczstr", false, false},
        {"runtime_SysConst", "SInvalidInteger", true, false},
    };
    // Only the first and last characters are tested, so the rest of each text may change freely.
    for (const auto& c : cases) {
        const std::string* text = t.Find(c.module, c.key);
        ASSERT_NE(text, nullptr) << c.key;
        EXPECT_EQ(text->front() == ' ', c.leadingBlank) << c.key;
        EXPECT_EQ(text->back() == ' ', c.trailingBlank) << c.key;
    }
    // Whole values are compared where a line break belongs to the text, so the CRLF escape must
    // survive loading.
    EXPECT_EQ(*t.Find("skalnix_dbaction", "TKSLibraWlasciworeturn_00002"),
              "Driver: DibalCom 1.25I\r\n");
    EXPECT_EQ(*t.Find("kstools_KSLib", "TKSActioOstateczstr_00005"),
              "' an error occurred:\r\n");
}

// Every key the driver's sources look up, in the forms its lookups take: a key-shaped literal
// followed by the Polish default (a literal or a named constant, maybe after the unused
// argument 0), or handed on right after the language tools or a message kind. Comments and
// module names, which precede the key in the same way, are left out.
std::set<std::string> KeysInSources() {
    namespace fs = std::filesystem;
    // Matches a quoted key, a letter and at least five more letters, digits or underscores, then a
    // comma and an optional "0,". The lookahead asks for a string literal, a constant named k…Text
    // or expbuftext::k after it without consuming it. For example, "SInvalidInteger", "…" yields
    // SInvalidInteger.
    static const std::regex beforeDefault(
        R"re("([A-Za-z][A-Za-z0-9_]{5,})"\s*,\s*(?:0\s*,\s*)?(?="|k\w*Text\b|expbuftext::k))re");
    // Matches a quoted key passed right after an argument named lg or lg_, or an identifier
    // starting with msg and a capital letter. The word boundary stops longer names that merely end
    // in lg.
    static const std::regex afterTools(
        R"re((?:\blg_?|\bmsg[A-Z]\w*)\s*,\s*"([A-Za-z][A-Za-z0-9_]{5,})")re");
    // Finds // comments at the start of a line or after whitespace. A // right after another
    // character, as inside a path string, is left alone, and group 1 keeps the character before
    // the slashes.
    static const std::regex comment(R"re((^|\s)//[^\n]*)re");
    std::set<std::string> modules;
    // Module names sit in the same argument position as keys, so any match equal to one is
    // dropped.
    for (const auto& m : DriverKeys()) modules.insert(m.module);
    std::set<std::string> keys;
    // Walks every file below src, however deep. SKALNIX_SOURCE_DIR is a string literal from the
    // build, joined here with "/src" by literal concatenation.
    for (const auto& entry : fs::recursive_directory_iterator(SKALNIX_SOURCE_DIR "/src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Comments go first, so a commented-out lookup adds no key, and $1 puts back the blank or
        // line start before each.
        const std::string source = std::regex_replace(text.str(), comment, "$1");
        for (const auto* form : {&beforeDefault, &afterTools}) {
            for (std::sregex_iterator it(source.begin(), source.end(), *form), end; it != end;
                 ++it)
                if (!modules.count((*it)[1].str())) keys.insert((*it)[1].str());
        }
    }
    return keys;
}

TEST(EnglishTexts, TheKeyListHoldsEveryKeyTheSourcesLookUp) {
    std::set<std::string> listed;
    for (const auto& m : DriverKeys())
        for (const char* key : m.keys) listed.insert(key);
    const std::set<std::string> found = KeysInSources();
    // The scan must see the lookups at all: every listed key is among them, and the other way
    // round.
    for (const auto& key : listed) EXPECT_TRUE(found.count(key)) << key << " not in the sources";
    // A key the scan finds but the list lacks would never be checked against en.ini, so it fails
    // here.
    for (const auto& key : found) EXPECT_TRUE(listed.count(key)) << key << " missing from the list";
}

// The host's texts: each has its English, whose printf conversions are the Polish ones in the
// same order (Text() would refuse it otherwise and show Polish in an English run).
TEST(EnglishTexts, EveryHostTextHasItsEnglishWithTheSameConversions) {
    Translations t;
    std::string error;
    ASSERT_TRUE(t.Load(kEnglish, error)) << error;
    size_t count = 0;
    const HostText* texts = HostTexts(count);
    // A lower bound on the table size, so an empty or cut-down table cannot pass the loop without
    // checking anything.
    ASSERT_GT(count, 50u);
    for (size_t i = 0; i < count; ++i) {
        // kHostModule names the section of en.ini that holds the host's texts.
        const std::string* english = t.Find(kHostModule, texts[i].key);
        ASSERT_NE(english, nullptr) << texts[i].key;
        EXPECT_FALSE(english->empty()) << texts[i].key;
        // Conversions extracts the printf conversions of a text, and both lists must agree in kind
        // and order.
        EXPECT_EQ(Conversions(english->c_str()), Conversions(texts[i].polish)) << texts[i].key;
        // An English text equal to the Polish one counts as untranslated.
        EXPECT_NE(*english, texts[i].polish) << texts[i].key << " is not translated";
    }
}

// Every key the host's sources ask for (Text("Key")) is in the table, and every table key is
// asked for somewhere.
TEST(EnglishTexts, TheHostTableHoldsEveryKeyTheHostUses) {
    namespace fs = std::filesystem;
    // Catches direct lookups whose only argument is a literal of letters and digits.
    static const std::regex lookup(R"re(\bText\(\s*"([A-Za-z0-9]+)"\s*\))re");
    // Catches a lookup that picks one of two literals with ?:, taking both keys. The condition
    // must contain no parentheses and no question mark for the pattern to match.
    static const std::regex chosen(R"re(Text\(\s*[^()?]*\?\s*"([A-Za-z0-9]+)"\s*:\s*"([A-Za-z0-9]+)"\s*\))re");
    std::set<std::string> used;
    // Only the top level of apps/host is read, and only its .cpp files.
    for (const auto& entry : fs::directory_iterator(SKALNIX_SOURCE_DIR "/apps/host")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it)
            used.insert((*it)[1].str());
        for (std::sregex_iterator it(source.begin(), source.end(), chosen), end; it != end; ++it) {
            used.insert((*it)[1].str());
            used.insert((*it)[2].str());
        }
    }
    size_t count = 0;
    const HostText* texts = HostTexts(count);
    std::set<std::string> listed;
    for (size_t i = 0; i < count; ++i)
        EXPECT_TRUE(listed.insert(texts[i].key).second) << texts[i].key << " listed twice";
    // Checks both directions: a used key absent from the table, and a table key no source asks
    // for.
    for (const auto& key : used) EXPECT_TRUE(listed.count(key)) << key << " missing from the table";
    for (const auto& key : listed) EXPECT_TRUE(used.count(key)) << key << " never used";
}

}  // namespace
}  // namespace host
