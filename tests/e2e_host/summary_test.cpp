// The export summary from kasa.exp, wynik.exp and dibal.exp.
#include <gtest/gtest.h>

#include "summary.h"
#include "targodll.h"

namespace host {
namespace {

// Builds the input for Summarise from the three file texts. resultFound is always set, so a test
// of a missing wynik.exp clears it afterwards, as MissingOrEmptyFiles does.
SummaryInput Files(std::string_view kasa, std::string_view wynik, std::string_view records) {
    SummaryInput in;
    in.kasa = kasa;
    in.wynik = wynik;
    in.records = records;
    in.resultFound = true;
    // An empty records text stands for an absent dibal.exp. Every reported goods then lands in
    // withoutRecord rather than in sent or written.
    in.recordsFound = !records.empty();
    return in;
}

// Returns the PLU numbers of the goods a group names, in its order. first holds at most listLimit
// entries while count keeps the full total, so this list can be shorter than count.
std::vector<std::string> Plus(const GoodsGroup& g) {
    std::vector<std::string> out;
    for (const auto& goods : g.first) out.push_back(goods.plu);
    return out;
}

TEST(HostSummary, CountsActionsAndFindsGoodsNotReported) {
    const char* kasa =
        "# comment\r\nVAT;23\r\n"
        "PLU;1;10;2101;A;1;1;1;1;5;1;T;3;T;F;F;;;1;DOD\r\n"
        "  PLU;2;20;2102;B;1;1;1;1;5;1;T;3;T;F;F;;;1;AKT\r\n"
        "PLU;3;30;2103;C;1;1;1;1;5;1;T;3;T;F;F;;;1;USU\r\n"
        "PLU;3;30;2103;C;1;1;1;1;5;1;T;3;T;F;F;;;1;CEN\r\n"
        "plu;9;9;9;lower case is no goods\r\n";
    const char* wynik = "PLU;1;10;2101;DOD\r\nPLU;3;30;2103;USU\r\nPLU;4;40;2104;XYZ\r\n";
    const ExportSummary s = Summarise(Files(kasa, wynik, ""));
    // Four goods: the blanks before the second PLU are tolerated, while the comment, the VAT line
    // and the lower-case plu line are not goods.
    EXPECT_EQ(s.goodsInExport, 4);
    // Every wynik.exp line counts as reported, including PLU 4, which the export never held.
    EXPECT_EQ(s.reported, 3);
    // The action tallies come from wynik.exp, not from the export. Its DOD lands in slot 0 and its
    // USU in slot 3, while AKT, found only in kasa.exp, leaves slot 1 at zero.
    EXPECT_EQ(s.perAction[0], 1);
    EXPECT_EQ(s.perAction[1], 0);
    EXPECT_EQ(s.perAction[3], 1);
    // XYZ matches none of the tallied actions and is counted apart.
    EXPECT_EQ(s.otherAction, 1);
    // Goods 2 is missing, and of the two equal goods 3 only one was reported.
    ASSERT_EQ(s.notReported.count, 2u);
    // Unreported goods are listed in export order, each with the action from its own export line.
    EXPECT_EQ(s.notReported.first[0].plu, "2");
    EXPECT_EQ(s.notReported.first[0].action, "AKT");
    EXPECT_EQ(s.notReported.first[1].plu, "3");
    EXPECT_EQ(s.notReported.first[1].action, "CEN");
    // Without dibal.exp every reported goods is done without a record.
    EXPECT_EQ(s.withoutRecord.count, 2u);
    // Nothing can count as sent when there are no record lines at all.
    EXPECT_EQ(s.sent.count, 0u);
}

// Record lines of series L as the driver writes them: address, record letter
// and number, action, six-digit PLU code, key, 24-character name; '*' over the
// letter once sent.
std::string L2(const std::string& code, const std::string& name, bool marked) {
    // The name follows a 16-character head: two-character address, mark, four characters,
    // six-digit code and three characters.
    std::string line = std::string("00") + (marked ? '*' : 'L') + "200M" + code + "000" + name;
    // Pads or cuts the line to 50 characters, which leaves 34 for the name and its trailing
    // blanks.
    line.resize(40 + 10, ' ');
    return line + "\r\n";
}
// A second record line for the same code, without a name; whether it is marked decides between
// sent and written.
std::string L3(const std::string& code, bool marked) {
    return std::string("00") + (marked ? '*' : 'L') + "300" + code + "0000\r\n";
}

TEST(HostSummary, SeparatesGoodsSentWrittenDoneWithoutARecordAndNotReported) {
    const char* kasa =
        "PLU;1;101;2101001000000;Szynka;1;1;1;1;5;1;T;3;T;F;F;;;1;DOD\r\n"
        "PLU;2;102;2101002000000;Kie\xB3"
        "basa \x9Cl\xB9ska;1;1;1;1;5;1;T;3;T;F;F;;;1;AKT\r\n"
        "PLU;3;103;2101003000000;Ser;1;1;1;1;5;1;T;3;T;F;F;;;1;CEN\r\n"
        "PLU;6;106;123;Bulka;1;1;1;1;5;1;T;3;T;F;F;;;1;DOD\r\n"
        "PLU;8;108;2101A08000000;Twarog;1;1;1;1;5;1;T;3;T;F;F;;;1;AKT\r\n"
        "PLU;9;109;2101009000000;Miod;1;1;1;1;5;1;T;3;T;F;F;;;1;DOD\r\n";
    const char* wynik =
        "PLU;1;101;2101001000000;DOD\r\nPLU;2;102;2101002000000;AKT\r\n"
        "PLU;3;103;2101003000000;CEN\r\nPLU;6;106;123;DOD\r\nPLU;8;108;"
        "2101A08000000;AKT\r\n";
    // Goods 2's name re-coded to plain letters for the scale; goods 3's record
    // waits unsent behind a marked first line; goods 9 was refused by DibalCom.
    const std::string records = L2("010010", "Szynka", true) + L3("010010", true) +
                                L2("010020", "Kielbasa slaska", true) + L2("010030", "Ser", true) +
                                L3("010030", false) + L2("010090", "Miod", false);
    // A driver error line naming PLU 8. The reason taken from it drops the leading dots, as the
    // expectation on withoutRecord shows.
    const std::vector<WindowLine> window = {
        {TARGO_MSG_ERROR, "...PLU: 8; KOD: 2101A08000000 (kod niezgodny)", ""}};
    SummaryInput in = Files(kasa, wynik, records);
    // The summary reads the window lines through this pointer, so the vector must live until
    // Summarise returns.
    in.window = &window;
    const ExportSummary s = Summarise(in);
    // Goods 1 has both record lines marked and goods 2 a single marked line, so both count as
    // sent. In these data a barcode such as 2101001000000 names the code 010010, the six digits
    // after its leading 21.
    EXPECT_EQ(Plus(s.sent), (std::vector<std::string>{"1", "2"}));
    // Only a marked first line with an unmarked second one counts as written.
    EXPECT_EQ(Plus(s.written), (std::vector<std::string>{"3"}));
    // Goods 6 has no record and no driver message, so it gets the fixed reason. Goods 8 has no
    // record either and takes the window message that names its PLU.
    EXPECT_EQ(Plus(s.withoutRecord), (std::vector<std::string>{"6", "8"}));
    EXPECT_EQ(s.withoutRecord.first[0].reason, "nie dla tej wagi");
    EXPECT_EQ(s.withoutRecord.first[1].reason, "PLU: 8; KOD: 2101A08000000 (kod niezgodny)");
    // Goods 9 has a record but no wynik.exp line, so it is not reported, and its reason speaks of
    // the unmarked record.
    EXPECT_EQ(Plus(s.notReported), (std::vector<std::string>{"9"}));
    EXPECT_NE(s.notReported.first[0].reason.find("nie oznaczył"), std::string::npos);
}

// A barcode names a record's code as a whole (leading zeros aside) or by the digits after its
// prefix; a whole barcode of more than six digits names none. Long names match past their
// first eight characters only where the scale's letters stand.
TEST(HostSummary, BarcodesAndNamesFindTheirRecords) {
    // Goods 1's barcode is 123 behind leading zeros and names 000123. Goods 2's 2101234500000
    // names 012345 by the digits after 21. Goods 3's 9999999 has seven digits as a whole and names
    // no record, although 999999 exists.
    const char* kasa =
        "PLU;1;1;0000000000123;Chleb;1\r\n"
        "PLU;2;2;2101234500000;Kie\xB3" "basa krakowska;1\r\n"
        "PLU;3;3;9999999;Mleko;1\r\n"
        "PLU;4;4;000077;Maslo extra swieze;1\r\n";
    const char* wynik = "PLU;1;1;0000000000123;DOD\r\nPLU;2;2;2101234500000;DOD\r\n"
                        "PLU;3;3;9999999;DOD\r\nPLU;4;4;000077;DOD\r\n";
    const std::string records = L2("000123", "Chleb", true) +
                                L2("012345", "Kielbasa krakowska", true) +
                                L2("999999", "Mleko", true) +
                                L2("000077", "Maslo extra SWIEZE", true);
    // No window lines are given, so only the grouping of goods is checked here, not their reasons.
    const ExportSummary s = Summarise(Files(kasa, wynik, records));
    EXPECT_EQ(Plus(s.sent), (std::vector<std::string>{"1", "2"}));
    // Goods 4 finds its code 000077, but its name differs from the record's past the first eight
    // characters in letter case, so, like goods 3, it counts as done without a record.
    EXPECT_EQ(Plus(s.withoutRecord), (std::vector<std::string>{"3", "4"}));
}

TEST(HostSummary, ResultInAnotherOrderThanTheExportStillMatchesEveryGoods) {
    // Five export lines, with goods 2 twice. The lines end in a bare newline rather than CRLF.
    const char* kasa = "PLU;1;1;11;a\nPLU;2;2;22;b\nPLU;3;3;33;c\nPLU;2;2;22;b\nPLU;4;4;44;d\n";
    const struct {
        const char* wynik;
        std::vector<std::string> notReported;
    } cases[] = {
        {"PLU;1;1;11;DOD\nPLU;2;2;22;DOD\nPLU;3;3;33;DOD\nPLU;2;2;22;DOD\nPLU;4;"
         "4;44;DOD\n",
         {}},
        {"PLU;4;4;44;DOD\nPLU;2;2;22;DOD\nPLU;3;3;33;DOD\nPLU;1;1;11;DOD\n", {"2"}},
        {"PLU;1;1;11;DOD\nPLU;3;3;33;DOD\nPLU;2;2;22;DOD\n", {"2", "4"}},
        {"PLU;2;2;22;DOD\nPLU;2;2;22;DOD\nPLU;2;2;22;DOD\n", {"1", "3", "4"}},
    };
    // Each wynik line pairs with one export line only. In the second case one of the two goods 2
    // stays unreported, and in the last the surplus goods 2 lines cannot stand in for goods 1, 3
    // and 4.
    for (const auto& c : cases) {
        const ExportSummary s = Summarise(Files(kasa, c.wynik, ""));
        EXPECT_EQ(Plus(s.notReported), c.notReported) << c.wynik;
        // With no records every reported export line is done without a record, so the two groups
        // always add up to the five export lines.
        EXPECT_EQ(s.withoutRecord.count, 5 - c.notReported.size()) << c.wynik;
    }
}

TEST(HostSummary, RecordsInAnotherOrderThanTheExportStillMatchTheirGoods) {
    const char* kasa =
        "PLU;1;1;2101001000000;Szynka\r\nPLU;2;2;2101002000000;Ser\r\n"
        "PLU;3;3;2101003000000;Miod\r\n";
    const char* wynik =
        "PLU;1;1;2101001000000;DOD\r\nPLU;2;2;2101002000000;DOD\r\n"
        "PLU;3;3;2101003000000;DOD\r\n";
    // Each record is built on its own so the cases can put them in any order; threeUnsent leaves
    // its second line unmarked.
    const std::string one = L2("010010", "Szynka", true), two = L2("010020", "Ser", true),
                      three = L2("010030", "Miod", true) + L3("010030", true),
                      threeUnsent = L2("010030", "Miod", true) + L3("010030", false);
    const struct {
        std::string records;
        std::vector<std::string> sent, written, withoutRecord;
    } cases[] = {
        {one + two + three, {"1", "2", "3"}, {}, {}}, {three + one + two, {"1", "2", "3"}, {}, {}},
        {two + three, {"2", "3"}, {}, {"1"}},         {one + threeUnsent, {"1"}, {"3"}, {"2"}},
        {threeUnsent + two, {"2"}, {"3"}, {"1"}},
    };
    // Records are matched by code, not by position. Goods missing from the record text fall into
    // withoutRecord, and a record placed ahead of the goods before it in the export still finds
    // its goods.
    for (const auto& c : cases) {
        const ExportSummary s = Summarise(Files(kasa, wynik, c.records));
        EXPECT_EQ(Plus(s.sent), c.sent) << c.records;
        EXPECT_EQ(Plus(s.written), c.written) << c.records;
        EXPECT_EQ(Plus(s.withoutRecord), c.withoutRecord) << c.records;
        // wynik.exp reports all three goods in every case, so none is unreported.
        EXPECT_EQ(s.notReported.count, 0u) << c.records;
    }
}

TEST(HostSummary, NamesOnlyTheFirstFewOfALargeGroup) {
    std::string kasa;
    // A thousand goods with distinct PLU numbers and an empty wynik.exp, so all of them are
    // unreported.
    for (int i = 0; i < 1000; ++i) kasa += "PLU;" + std::to_string(i) + ";1;1;x\n";
    SummaryInput in = Files(kasa, "", "");
    // Caps the named entries of each group at three, while the counts stay complete.
    in.listLimit = 3;
    const ExportSummary s = Summarise(in);
    EXPECT_EQ(s.notReported.count, 1000u);
    // The three named are the first three in export order.
    EXPECT_EQ(Plus(s.notReported), (std::vector<std::string>{"0", "1", "2"}));
}

TEST(HostSummary, MissingOrEmptyFiles) {
    SummaryInput none = Files("PLU;1;1;1;x\n", "", "");
    none.resultFound = false;
    // A missing result file is passed through to the summary, and the export is still counted.
    EXPECT_FALSE(Summarise(none).resultFound);
    EXPECT_EQ(Summarise(none).goodsInExport, 1);
    const ExportSummary empty = Summarise(Files("", "", ""));
    EXPECT_EQ(empty.goodsInExport, 0);
    EXPECT_EQ(empty.reported, 0);
    EXPECT_EQ(empty.notReported.count, 0u);
    // A truncated line has fewer fields than a goods line, a record line is cut
    // short: no crash, empty fields.
    const ExportSummary shortLine = Summarise(Files("PLU;5\n", "PLU\n", "00L2\r\n00*200M01\r\n"));
    EXPECT_EQ(shortLine.goodsInExport, 1);
    ASSERT_EQ(shortLine.notReported.count, 1u);
    // A field missing from the short export line comes out as an empty string.
    EXPECT_EQ(shortLine.notReported.first[0].code, "");
}

}  // namespace
}  // namespace host
