// ReadSettings: the order of the reads, the number, text and directory reads, the lenient and
// strict conversions and the tables that turn parameters into the scale settings.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "records_fixture.h"
#include "runtime/exceptions.h"

namespace {

// With only the host's list stocked and no parameter set, one ReadSettings queries the host for
// each parameter in this fixed order and leaves every setting at the value it takes when unset.
// Clearing parameterQueries first keeps queries made before this point out of the recorded list.
TEST_F(RecordsTest, DefaultsInReadOrder) {
    host.list = {"21GGSSSSWWWWC", "22SSSSSSWWWWC"};
    host.parameterQueries.clear();
    SkalnixAction& action = Action();
    action.ReadSettings();
    // StrictSettings depends on this order: its check that the failing parameter is the last query
    // holds because reading stops at that parameter, so moving a read changes which later
    // parameters are never asked for.
    EXPECT_EQ(host.parameterQueries,
              (std::vector<std::string>{"DibalKodyKD", "DibalKodPocz", "DibalKodKonc",
                                        "DibalPodgrupaPLU", "DibalPluExact", "DibalPlZnaki",
                                        "DibalKatalogDrv", "PoziomCen", "DibalSeria",
                                        "DibalGrupa", "DibalAdres", "DibalPort", "DibalBaudRate",
                                        "DibalDataBits", "DibalAddTextsFrom", "DibalExitApp",
                                        "DibalSendAddData", "Pojemnosc", "DibalSendExpDate",
                                        "DibalPluSendGroup", "DibalMuxChannel",
                                        "DibalUserConfigTxt", "DibalIPAddress"}));
    // The templates come from the host's list rather than a parameter; they are copied as they are
    // and counted, here 2.
    EXPECT_EQ(action.Settings.CodeTemplates, host.list);
    EXPECT_EQ(action.Settings.CodeTemplateCount, 2);
    EXPECT_EQ(action.Settings.WeightedCodeMode, 1);
    EXPECT_EQ(action.Settings.ShortCodeFirst, 0);
    EXPECT_EQ(action.Settings.ShortCodeLast, 0);
    // An unset subgroup reads as -1, the same value the Others cases get for text that is not a
    // number.
    EXPECT_EQ(action.Settings.SubGroup, -1);
    EXPECT_TRUE(action.Settings.SubGroupOnly);
    EXPECT_EQ(action.Settings.CodePage, 0);
    // DriverDir always ends in a separator, whatever the stored directory ends in (see
    // DriverDirGetsOneSeparator).
    EXPECT_EQ(action.Settings.DriverDir, driver.WithSeparator());
    EXPECT_EQ(action.Settings.PriceLevel, 0);
    EXPECT_EQ(action.Settings.Series, "A");
    EXPECT_EQ(action.Settings.ScaleGroup, 0);
    EXPECT_EQ(action.Settings.ScaleAddress, "00");
    // An unset port is position 0: file-only output whose port name is "PLIK" unless a translation
    // replaces it (see FileOnlyPortNameIsTranslated).
    EXPECT_EQ(action.Settings.ConnectionType, dibal::Connection::FileOnly);
    EXPECT_EQ(action.Settings.PortName, "PLIK");
    EXPECT_EQ(action.Settings.BaudRate, "300");
    EXPECT_EQ(action.Settings.DataBits, "8");
    EXPECT_EQ(action.Settings.TextsFrom, 0);
    EXPECT_FALSE(action.Settings.ExitDibalCom);
    EXPECT_TRUE(action.Settings.SendAddData);
}

// One parameter value to feed to ReadSettings. read turns the setting under test into text, so
// settings of different types share one comparison with expected.
struct SettingCase {
    const char* parameter;
    const char* value;
    std::function<std::string(const SkalnixAction&)> read;
    std::string expected;
};
// gtest finds this PrintTo by argument-dependent lookup and names a failing case by parameter and
// value rather than by the struct's raw bytes.
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.parameter << "=\"" << c.value << "\""; }

std::string Num(int n) { return std::to_string(n); }

const auto kSeries = [](const SkalnixAction& a) { return a.Settings.Series; };
// Connection type and port name fold into one string; for example, port position 6 gives "1|COM6",
// which is type 1 with the name COM6.
const auto kPort = [](const SkalnixAction& a) { return Num(static_cast<int>(a.Settings.ConnectionType)) + "|" + a.Settings.PortName; };
const auto kBaud = [](const SkalnixAction& a) { return a.Settings.BaudRate; };
const auto kSubGroup = [](const SkalnixAction& a) { return Num(a.Settings.SubGroup); };
const auto kTexts = [](const SkalnixAction& a) { return Num(a.Settings.TextsFrom); };

class Settings : public RecordsTest, public ::testing::WithParamInterface<SettingCase> {};

// Only the case's parameter is set, and every other parameter keeps its unset default, so a case
// checks one conversion alone.
TEST_P(Settings, Interpreted) {
    const SettingCase& c = GetParam();
    host.params[c.parameter] = c.value;
    Action().ReadSettings();
    EXPECT_EQ(c.read(Action()), c.expected);
}

// Digits 0 to 5 are positions in the table A, K, M, L, H, H2, and spaces around them are trimmed,
// so " 5 " gives the sixth entry, "H2". A number outside the table, such as 9 or -1, gives an
// empty series. Text that is not a number, such as "Xyz", is kept as written.
INSTANTIATE_TEST_SUITE_P(
    Series, Settings,
    ::testing::Values(SettingCase{"DibalSeria", "0", kSeries, "A"},
                      SettingCase{"DibalSeria", "1", kSeries, "K"},
                      SettingCase{"DibalSeria", "2", kSeries, "M"},
                      SettingCase{"DibalSeria", "3", kSeries, "L"},
                      SettingCase{"DibalSeria", "4", kSeries, "H"},
                      SettingCase{"DibalSeria", "5", kSeries, "H2"},
                      SettingCase{"DibalSeria", " 5 ", kSeries, "H2"},
                      SettingCase{"DibalSeria", "L", kSeries, "L"},
                      SettingCase{"DibalSeria", "A", kSeries, "A"},
                      SettingCase{"DibalSeria", "H2", kSeries, "H2"},
                      SettingCase{"DibalSeria", "9", kSeries, ""},
                      SettingCase{"DibalSeria", "-1", kSeries, ""},
                      SettingCase{"DibalSeria", "Xyz", kSeries, "Xyz"},
                      SettingCase{"DibalSeria", "", kSeries, ""}));

// Positions 1 to 8 give type 1 and COM1 to COM8, and 0 gives file-only with "PLIK". 9 gives type 3
// and 10 gives type 2 (Tcp, as SettingsAreReadAfreshEveryTime shows), both with an empty name. 11
// and -1 fall back to type 0 but with an empty name rather than "PLIK".
INSTANTIATE_TEST_SUITE_P(
    Port, Settings,
    ::testing::Values(SettingCase{"DibalPort", "0", kPort, "0|PLIK"},
                      SettingCase{"DibalPort", "1", kPort, "1|COM1"},
                      SettingCase{"DibalPort", "6", kPort, "1|COM6"},
                      SettingCase{"DibalPort", "8", kPort, "1|COM8"},
                      SettingCase{"DibalPort", "9", kPort, "3|"},
                      SettingCase{"DibalPort", "10", kPort, "2|"},
                      SettingCase{"DibalPort", "11", kPort, "0|"},
                      SettingCase{"DibalPort", "-1", kPort, "0|"},
                      SettingCase{"DibalPort", " 6 ", kPort, "1|COM6"}));

// Positions 0 to 7 give rates from 300 to 38400, each double the one before. Position 8, past the
// table, gives an empty rate rather than an error; only text that is not a whole number is refused
// (see StrictSettings).
INSTANTIATE_TEST_SUITE_P(
    BaudRate, Settings,
    ::testing::Values(SettingCase{"DibalBaudRate", "0", kBaud, "300"},
                      SettingCase{"DibalBaudRate", "1", kBaud, "600"},
                      SettingCase{"DibalBaudRate", "2", kBaud, "1200"},
                      SettingCase{"DibalBaudRate", "3", kBaud, "2400"},
                      SettingCase{"DibalBaudRate", "4", kBaud, "4800"},
                      SettingCase{"DibalBaudRate", "5", kBaud, "9600"},
                      SettingCase{"DibalBaudRate", "6", kBaud, "19200"},
                      SettingCase{"DibalBaudRate", "7", kBaud, "38400"},
                      SettingCase{"DibalBaudRate", "8", kBaud, ""}));

// These reads are lenient: spaces around a number are trimmed, and text that is not a whole number
// ("x", "", "12a") falls back to a default rather than failing. The data bits read "x" as position
// 0, giving "7" where an unset parameter gives "8". TextsFrom keeps 1 and 4 but turns 7 and -1
// into 0. The scale address is kept untrimmed.
INSTANTIATE_TEST_SUITE_P(
    Others, Settings,
    ::testing::Values(
        SettingCase{"DibalPodgrupaPLU", "3", kSubGroup, "3"},
        SettingCase{"DibalPodgrupaPLU", " 12 ", kSubGroup, "12"},
        SettingCase{"DibalPodgrupaPLU", "x", kSubGroup, "-1"},
        SettingCase{"DibalPodgrupaPLU", "", kSubGroup, "-1"},
        SettingCase{"DibalDataBits", "0", [](const SkalnixAction& a) { return a.Settings.DataBits; }, "7"},
        SettingCase{"DibalDataBits", "x", [](const SkalnixAction& a) { return a.Settings.DataBits; }, "7"},
        SettingCase{"DibalAddTextsFrom", "1", kTexts, "1"},
        SettingCase{"DibalAddTextsFrom", "4", kTexts, "4"},
        SettingCase{"DibalAddTextsFrom", "7", kTexts, "0"},
        SettingCase{"DibalAddTextsFrom", "-1", kTexts, "0"},
        SettingCase{"DibalKodyKD", "10", [](const SkalnixAction& a) { return Num(a.Settings.WeightedCodeMode); }, "10"},
        SettingCase{"DibalKodPocz", " 5", [](const SkalnixAction& a) { return Num(a.Settings.ShortCodeFirst); }, "5"},
        SettingCase{"DibalKodKonc", "900", [](const SkalnixAction& a) { return Num(a.Settings.ShortCodeLast); }, "900"},
        SettingCase{"DibalPluExact", "0", [](const SkalnixAction& a) { return Num(a.Settings.SubGroupOnly); }, "0"},
        SettingCase{"DibalPlZnaki", "7", [](const SkalnixAction& a) { return Num(a.Settings.CodePage); }, "7"},
        SettingCase{"PoziomCen", "2", [](const SkalnixAction& a) { return Num(a.Settings.PriceLevel); }, "2"},
        SettingCase{"DibalGrupa", "12a", [](const SkalnixAction& a) { return Num(a.Settings.ScaleGroup); }, "0"},
        SettingCase{"DibalGrupa", "5", [](const SkalnixAction& a) { return Num(a.Settings.ScaleGroup); }, "5"},
        SettingCase{"DibalAdres", " 4", [](const SkalnixAction& a) { return a.Settings.ScaleAddress; }, " 4"},
        SettingCase{"DibalExitApp", "1", [](const SkalnixAction& a) { return Num(a.Settings.ExitDibalCom); }, "1"},
        SettingCase{"DibalSendAddData", "0", [](const SkalnixAction& a) { return Num(a.Settings.SendAddData); }, "0"}));

// A stored directory with or without a trailing separator ends up with exactly one, so a separator
// is never doubled.
TEST_F(RecordsTest, DriverDirGetsOneSeparator) {
    for (const std::string& stored : {driver.Path(), driver.WithSeparator()}) {
        host.params["DibalKatalogDrv"] = stored;
        Action().ReadSettings();
        EXPECT_EQ(Action().Settings.DriverDir, driver.Path() + platform::kPathSeparator) << stored;
    }
}

// The file-only port name is looked up in the translation table under this context and key, so a
// translated text replaces "PLIK".
TEST_F(RecordsTest, FileOnlyPortNameIsTranslated) {
    host.SetTranslation("skalnix_dbaction", "SkalnixAReadParabuforek", "FILE");
    Action().ReadSettings();
    EXPECT_EQ(Action().Settings.PortName, "FILE");
}

struct StrictCase {
    const char* parameter;
    const char* value;
};
void PrintTo(const StrictCase& c, std::ostream* os) { *os << c.parameter << "=\"" << c.value << "\""; }

class StrictSettings : public RecordsTest, public ::testing::WithParamInterface<StrictCase> {};

// Port and baud rate are list positions; any other text ends the operation where it is read,
// and the error names the parameter (an empty value alone would tell the user nothing).
TEST_P(StrictSettings, NotAWholeNumberEndsWithConversionErrorNamingTheParameter) {
    const StrictCase& c = GetParam();
    host.params[c.parameter] = c.value;
    // The log is cleared after the parameter is stored, so its last entry is the parameter being
    // read when the conversion fails.
    host.parameterQueries.clear();
    try {
        Action().ReadSettings();
        // FAIL returns from the test, so reaching it means the value was accepted.
        FAIL() << "no conversion error";
    } catch (const EConvertError& e) {
        const std::string message = e.Message();
        // The fixed part of the message is matched as raw bytes, so this literal must stay in the
        // same encoding as the thrown text.
        EXPECT_NE(message.find("nie jest poprawn\xB9 liczb\xB9 ca\xB3kowit\xB9"), std::string::npos) << message;
        EXPECT_TRUE(message.ends_with(std::string(" (parametr ") + c.parameter + ")")) << message;
    }
    // ASSERT stops here on an empty log before back() is called on it.
    ASSERT_FALSE(host.parameterQueries.empty());
    // Reading ends at the bad parameter: no parameter after it in the read order is queried.
    EXPECT_EQ(host.parameterQueries.back(), c.parameter);
}

// "1.5", "COM1" and a number too large for the conversion are refused just like "x" and "": only
// whole numbers that fit are positions.
INSTANTIATE_TEST_SUITE_P(Cases, StrictSettings,
                         ::testing::Values(StrictCase{"DibalPort", "x"}, StrictCase{"DibalPort", ""},
                                           StrictCase{"DibalPort", "1.5"},
                                           StrictCase{"DibalPort", "COM1"},
                                           StrictCase{"DibalPort", "99999999999"},
                                           StrictCase{"DibalBaudRate", "x"},
                                           StrictCase{"DibalBaudRate", ""}));

// refused tells whether ReadSettings must throw for this value read with this port.
struct ControlCase {
    const char* parameter;
    std::string value;
    const char* port;
    bool refused;
};
// Prints the value's size instead of the value, so control bytes cannot garble the name of a
// failing case.
void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.parameter << " of " << c.value.size() << " bytes, port " << c.port;
}

class ControlCharacters : public RecordsTest, public ::testing::WithParamInterface<ControlCase> {};

// A line end in a text that goes into DibalCom's files would split every record line (or the
// control file's line) in two: the export ends naming the parameter instead.
TEST_P(ControlCharacters, InTextsForDibalComEndTheOperationNamingTheParameter) {
    const ControlCase& c = GetParam();
    host.params[c.parameter] = c.value;
    // Which texts are checked depends on the connection: the IP address is refused on ports 9 and
    // 10 but accepted on port 0.
    host.params["DibalPort"] = c.port;
    if (!c.refused) {
        EXPECT_NO_THROW(Action().ReadSettings());
        return;
    }
    try {
        Action().ReadSettings();
        ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
        // The message is the fixed text followed by the parameter name, for example "...:
        // DibalAdres".
        EXPECT_EQ(e.Message(),
                  Cp("Wartość parametru zawiera znak sterujący: ") + c.parameter);
    }
}

// CR, LF, tab and DEL (0x7f) are all refused, whether they lead, trail or make up the whole value.
// A leading space is an ordinary character and passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlCharacters,
    ::testing::Values(ControlCase{"DibalAdres", "\r\n", "0", true},
                      ControlCase{"DibalAdres", "0\n", "1", true},
                      ControlCase{"DibalAdres", "\t1", "0", true},
                      ControlCase{"DibalAdres", "\x7f", "0", true},
                      ControlCase{"DibalAdres", " 1", "0", false},
                      ControlCase{"DibalIPAddress", "10.0.0.1\r\n", "10", true},
                      ControlCase{"DibalIPAddress", "10.0.0.1\r\n", "9", true},
                      // A file-only export never writes the address anywhere.
                      ControlCase{"DibalIPAddress", "10.0.0.1\r\n", "0", false}));

// A second ReadSettings replaces every value of the first. Port 10 gives Tcp with an empty name,
// so no "PLIK" is left over from the first read's file-only default.
TEST_F(RecordsTest, SettingsAreReadAfreshEveryTime) {
    Action().ReadSettings();
    host.params["DibalSeria"] = "2";
    host.params["DibalPort"] = "10";
    Action().ReadSettings();
    EXPECT_EQ(Action().Settings.Series, "M");
    EXPECT_EQ(Action().Settings.ConnectionType, dibal::Connection::Tcp);
    EXPECT_EQ(Action().Settings.PortName, "");
}

}  // namespace
