// The scale driver's description: driver properties, the configuration parameters with their
// list texts, and the name of the additional function. All of it is fixed data.
#include "dibal/catalogue.h"

#include <cctype>
#include <iterator>
#include <span>

#include "plugin/kslibrary.h"
#include "runtime/lgtools.h"
#include "runtime/xtools.h"

namespace {

// Every driver text in this file and in the driver's other files is looked up under this one
// module name, through DriverText.
constexpr const char* kModule = "skalnix_dbaction";

// Description key null: the text is fixed, not translated.
struct ParamDef {
    // The parameter's name as the host stores it; kLists ties a list of texts to it by the same
    // name, compared ignoring case.
    const char* name;
    // Handed to the host as ParameterInfo::type, where 0 means no parameter, so each entry here
    // uses a nonzero type; every type 7 entry in both groups has a list in kLists.
    int type;
    // The default is text, as the host shows and stores it, not a number.
    const char* defaultValue;
    const char* key;
    // The Polish text DriverText falls back to for `key`, or the fixed text when `key` is null.
    const char* description;
};

// The position in this table is the index ParameterDefinition(101, index) answers; inserting an
// entry moves every later parameter to a new index. The table has 18 entries, so index 18 already
// answers type 0.
constexpr ParamDef kGroup101[] = {
    {"DibalPodgrupaPLU", 1, "", "TKSLibraParametrAOpis", "Skojarzona podgrupa PLU"},
    {"DibalSeria", 7, "A", "TKSLibraParametrAOpis_00001", "Seria"},
    {"DibalAdres", 2, "00", "TKSLibraParametrAOpis_00002", "Adres (numer) wagi"},
    {"DibalGrupa", 4, "0", "TKSLibraParametrAOpis_00003", "Grupa"},
    {"DibalPort", 7, "0", "TKSLibraParametrAOpis_00004", "Złącze"},
    {"DibalBaudRate", 7, "0", "TKSLibraParametrAOpis_00005", "(RS-232) Prędkość transmisji"},
    {"DibalDataBits", 7, "1", "TKSLibraParametrAOpis_00006", "(RS-232) Ilość bitów danych"},
    {"DibalMuxChannel", 7, "0", "TKSLibraParametrAOpis_00007",
     "(RS-232) Kanał multipleksera Elzab MUX 8xRS232"},
    {"DibalIPAddress", 1, "192.168.0.12", "TKSLibraParametrAOpis_00008", "(TCP/IP, UDP) Adres IP"},
    {"Pojemnosc", 4, "20479", "TKSLibraParametrAOpis_00009", "Pojemność wagi"},
    {"PoziomCen", 7, "0", "TKSLibraParametrAOpis_00010", "Poziom cen"},
    {"DibalPluExact", 7, "1", "TKSLibraParametrAOpis_00011", "Wysyłaj tylko ze skojarzonej podgrupy"},
    {"DibalPluSendGroup", 7, "1", "TKSLibraParametrAOpis_00018",
     "Wysyłać numer skojarzonej podgrupy do PLU (GSSS..)"},
    {"DibalAddTextsFrom", 7, "0", "TKSLibraParametrAOpis_00012",
     "Opisy wysyłaj z pola karty towaru (tylko Dibal-L i \"500 Series\")"},
    {"DibalSendAddData", 7, "1", "TKSLibraParametrAOpis_00019",
     "Wysyłaj nr klawisza, etykiety, rysunku, numer sekcji z pola Opis2"},
    {"DibalSendExpDate", 7, "1", "TKSLibraParametrAOpis_00020", "Wysyłaj datę ważności"},
    {"DibalExitApp", 7, "0", "TKSLibraParametrAOpis_00021",
     "Zamknij program Dibalcom po wykonaniu eksportu"},
    {"DibalUserConfigTxt", 7, "0", "TKSLibraParametrAOpis_00022", "Obsługa pliku dibctrl.txt"},
};

// Group 102 holds the DibalCom directory, which GetSharedResourceName also reads as the name of
// the shared resource.
constexpr ParamDef kGroup102[] = {
    {"DibalKatalogDrv", 6, "C:\\Program Files\\Dibalcom", "TKSLibraParametrAOpis_00013",
     "DIBAL - Katalog sterownika \"Dibalcom\""},
    {"DibalKodyKD", 7, "1", "TKSLibraParametrAOpis_00014", "DIBAL - Jako kody ważone"},
    {"DibalKodPocz", 4, "0", "TKSLibraParametrAOpis_00015",
     "DIBAL - Kod początkowy zakresu kodów krótkich"},
    {"DibalKodKonc", 4, "0", "TKSLibraParametrAOpis_00016",
     "DIBAL - Kod końcowy zakresu kodów krótkich"},
    {"DibalPlZnaki", 7, "0", "TKSLibraParametrAOpis_00017", "DIBAL - Strona kodowa polskich znaków"},
};

// Key null: a fixed text.
struct ListItem {
    // Translation key of the list text, or null for a text shown as it is.
    const char* key;
    const char* text;
};

// A list's order gives the index ParameterListText answers; the last two entries both start with H
// and differ only in their text.
constexpr ListItem kSeria[] = {{nullptr, "A"},
                               {nullptr, "K"},
                               {nullptr, "M"},
                               {nullptr, "L"},
                               {nullptr, "H (500 Series / Record L)"},
                               {nullptr, "H (500 Series / Record H )"}};
// Sixteen even addresses from 00 to 30; the default "00" is the first of them.
constexpr ListItem kAdres[] = {{nullptr, "00"}, {nullptr, "02"}, {nullptr, "04"}, {nullptr, "06"},
                               {nullptr, "08"}, {nullptr, "10"}, {nullptr, "12"}, {nullptr, "14"},
                               {nullptr, "16"}, {nullptr, "18"}, {nullptr, "20"}, {nullptr, "22"},
                               {nullptr, "24"}, {nullptr, "26"}, {nullptr, "28"}, {nullptr, "30"}};
// Index 0 is the only translated entry; 1 to 8 are COM1 to COM8, 9 is UDP and 10 is TCP/IP.
constexpr ListItem kPort[] = {{"TKSLibraTekstLisreturn", "PLIK"},
                              {nullptr, "COM1"},
                              {nullptr, "COM2"},
                              {nullptr, "COM3"},
                              {nullptr, "COM4"},
                              {nullptr, "COM5"},
                              {nullptr, "COM6"},
                              {nullptr, "COM7"},
                              {nullptr, "COM8"},
                              {nullptr, "UDP"},
                              {nullptr, "TCP/IP"}};
constexpr ListItem kBaudRate[] = {{nullptr, "300"},  {nullptr, "600"},   {nullptr, "1200"},
                                  {nullptr, "2400"}, {nullptr, "4800"},  {nullptr, "9600"},
                                  {nullptr, "19200"}, {nullptr, "38400"}};
constexpr ListItem kDataBits[] = {{"TKSLibraTekstLisreturn_00001", "7 bitów"},
                                  {"TKSLibraTekstLisreturn_00002", "8 bitów"}};
constexpr ListItem kPoziomCen[] = {{"TKSLibraTekstLisreturn_00003", "Detaliczna"},
                                   {"TKSLibraTekstLisreturn_00004", "Hurtowa"},
                                   {"TKSLibraTekstLisreturn_00005", "Nocna"},
                                   {"TKSLibraTekstLisreturn_00006", "Dodatkowa"}};
constexpr ListItem kKodyKD[] = {
    {"TKSLibraTekstLisreturn_00007", "Krótkie z zadanego zakresu(np 123)"},
    {"TKSLibraTekstLisreturn_00008", "Długie z prefixem 21 (np.210123\?\?\?\?\?\?\?)"},
    {"TKSLibraTekstLisreturn_00009", "Długie z prefixem 22 (np.220123\?\?\?\?\?\?\?)"},
    {"TKSLibraTekstLisreturn_00010", "Długie z prefixem 23 (np.230123\?\?\?\?\?\?\?)"},
    {"TKSLibraTekstLisreturn_00011", "Długie z prefixem 24 (np.240123\?\?\?\?\?\?\?)"},
    {"TKSLibraTekstLisreturn_00012", "Długie z prefixem 25 (np.250123\?\?\?\?\?\?\?)"},
    {"TKSLibraTekstLisreturn_00013", "Długie z prefixem 26 (np.260123\?\?\?\?\?\?\?)"},
    {"TKSLibraTekstLisreturn_00014", "Długie z prefixem 27 (np.270123\?\?\?\?\?\?\?)"},
    {"TKSLibraTekstLisreturn_00015", "Długie z prefixem 28 (np.280123\?\?\?\?\?\?\?)"},
    {"TKSLibraTekstLisreturn_00016", "Długie z prefixem 29 (np.290123\?\?\?\?\?\?\?)"},
    {"TKSLibraTekstLisreturn_00017", "Długie w zależności od podgrupy"}};
// One yes/no list shared by four parameters: index 0 is "Nie", index 1 is "Tak".
constexpr ListItem kNieTak[] = {{"TKSLibraTekstLisreturn_00018", "Nie"},
                                {"TKSLibraTekstLisreturn_00019", "Tak"}};
// The second item reuses the key of kNieTak's "Tak", so both translate alike.
constexpr ListItem kSendAddData[] = {
    {"TKSLibraTekstLisreturn_00025", "Nie (domyślne wartości 0)"},
    {"TKSLibraTekstLisreturn_00019", "Tak"}};
constexpr ListItem kPlZnaki[] = {{nullptr, "Windows"}, {nullptr, "Latin II"}, {nullptr, "ASCII"}};
constexpr ListItem kAddTextsFrom[] = {{"TKSLibraTekstLisreturn_00020", "(nie wysyłaj opisów)"},
                                      {"TKSLibraTekstLisreturn_00021", "Opis 1"},
                                      {"TKSLibraTekstLisreturn_00022", "Opis 3"},
                                      {"TKSLibraTekstLisreturn_00023", "Opis 4"},
                                      {"TKSLibraTekstLisreturn_00026",
                                       "Łączony (Opis 1, Opis 3, Opis 4)"}};
// Index 0 means no multiplexer; indexes 1 to 8 are the channels IsMuxChannel accepts when the
// configuration is written.
constexpr ListItem kMuxChannel[] = {{"TKSLibraTekstLisreturn_00024", "Brak multipleksera"},
                                    {nullptr, "CH1"},
                                    {nullptr, "CH2"},
                                    {nullptr, "CH3"},
                                    {nullptr, "CH4"},
                                    {nullptr, "CH5"},
                                    {nullptr, "CH6"},
                                    {nullptr, "CH7"},
                                    {nullptr, "CH8"}};
constexpr ListItem kUserConfigTxt[] = {
    {"TKSLibraTekstLisreturn_00027", "utwórz na podst. konfiguracji"},
    {"TKSLibraTekstLisreturn_00028", "wykorzystaj istniejący w katalogu sterownika"}};

struct ParamList {
    const char* name;
    // A view of one ListItem table; its size bounds the index ParameterListText accepts.
    std::span<const ListItem> items;
};

// Searched from the first entry; the first name that matches decides, and a parameter not named
// here has no list texts.
constexpr ParamList kLists[] = {
    {"DibalSeria", kSeria},           {"DibalAdres", kAdres},
    {"DibalPort", kPort},             {"DibalBaudRate", kBaudRate},
    {"DibalDataBits", kDataBits},     {"PoziomCen", kPoziomCen},
    {"DibalKodyKD", kKodyKD},         {"DibalPluExact", kNieTak},
    {"DibalPluSendGroup", kNieTak},   {"DibalSendExpDate", kNieTak},
    {"DibalExitApp", kNieTak},        {"DibalSendAddData", kSendAddData},
    {"DibalPlZnaki", kPlZnaki},       {"DibalAddTextsFrom", kAddTextsFrom},
    {"DibalMuxChannel", kMuxChannel}, {"DibalUserConfigTxt", kUserConfigTxt},
};

// A keyed text goes through the driver's language module with `text` as its default; a null key
// hands `text` to FixedText.
std::string Localised(const char* key, const char* text) {
    return key != nullptr ? DriverText(key, text) : FixedText(text);
}

// Both strings are compared byte by byte after tolower; the cast to unsigned char keeps bytes
// above 127 from reaching tolower as negative values. `b` must end with a NUL.
bool SameNameIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Equal only when both end together: "dibalport" matches "DibalPort", but "DibalPort" against
    // "DibalPortX" stops at 'X' and fails.
    return i == a.size() && b[i] == '\0';
}

}  // namespace

const TMLgExtTools* DriverLgTools() {
    // A call on a library speaks that library's language; a call that needs no library (the
    // descriptions) takes the current one's.
    const TKSLibrary* library = TKSLibrary::Running();
    if (library == nullptr) library = TKSLibrary::Current();
    return library != nullptr ? library->LgTools() : nullptr;
}

std::string DriverText(const char* key, const char* defaultUtf8) {
    return GetString(DriverLgTools(), kModule, key, 0, defaultUtf8);
}

// A group other than 101 or 102 leaves the table empty, so every index gives the default
// ParameterInfo with type 0. A negative or too large index gives the same answer.
ParameterInfo ParameterDefinition(int group, int index) {
    std::span<const ParamDef> table;
    if (group == 101) table = kGroup101;
    if (group == 102) table = kGroup102;
    ParameterInfo info;
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return info;
    const ParamDef& def = table[static_cast<std::size_t>(index)];
    info.type = def.type;
    info.name = def.name;
    info.description = Localised(def.key, def.description);
    info.defaultValue = def.defaultValue;
    // DibalGrupa is the only parameter whose extra1 is set.
    if (info.name == "DibalGrupa") info.extra1 = "0";
    return info;
}

// The name is trimmed first, so " dibalport " finds kPort. ("DibalPort", 10) gives "TCP/IP", while
// index 11, an unknown name or an empty name gives an empty string.
std::string ParameterListText(const std::string& parameterName, int index) {
    const std::string name = Trim(parameterName);
    // A negative index is turned away here, before the casts to size_t below.
    if (name.empty() || index < 0) return std::string();
    for (const ParamList& list : kLists) {
        if (!SameNameIgnoringCase(name, list.name)) continue;
        if (static_cast<std::size_t>(index) >= list.items.size()) return std::string();
        const ListItem& item = list.items[static_cast<std::size_t>(index)];
        return Localised(item.key, item.text);
    }
    return std::string();
}

std::string DriverProperty(int index) {
    switch (index) {
        case 1: return "Dibal";
        case 2: return "Skalnix";
        case 3:
            // The first text ends with CR LF, so the two texts show as two lines.
            return DriverText("TKSLibraWlasciworeturn_00002", "Sterownik: DibalCom 1.25I\r\n") +
                   DriverText("TKSLibraWlasciworeturn_00003",
                              "Testowano na: Dibal L-865, Dibal K-265, Dibal 500 Series");
        case 105: return "1";
        default: return std::string();
    }
}

// Index 0 is the only additional window; RunAdditionalFunction likewise accepts only function
// number 0.
std::string AdditionalWindowName(int index) {
    return index == 0 ? DriverText("TKSLibraOpisOknareturn", "Zapisz konfigurację DibalCom")
                      : std::string();
}
