// The DIBAL record lines byte for byte: one full goods per series, the per-family limits of the
// opis2 numbers, prices (level, rounding), piece flag, expiry and the scale address.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dibal/dibalcom_contract.h"
#include "dibal/records_layouts.h"
#include "records_fixture.h"

namespace {

// A goods that fills every field of the records with a distinct value.
KSTowRec FullGoods() {
    // Each price differs (1234, 1100, 1000, 999), and opis2 gives key 5, label 12, picture 3 and
    // section 7, so each value can be found at its own place in the expected lines.
    KSTowRec goods = RecordsTest::Goods(7, "123", Cp("Ser żółty"), 1234);
    goods.cena_hurt = 1100;
    goods.cena_noc = 1000;
    goods.cena_dod = 999;
    goods.TerminW = 14;
    goods.opis2 = "5,12,3,7";
    return goods;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    // Splits at CRLF and keeps the terminator with each line, so a full record line measures 132.
    // A last piece without CRLF is kept as it is, and empty text gives no lines.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end + 2 - start));
        start = end + 2;
    }
    return lines;
}

struct SeriesCase {
    const char* series;
    std::string expected;
    std::vector<std::size_t> lengths;
};
void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.series; }

class RecordLayouts : public RecordsTest, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(RecordLayouts, FullGoodsGivesExactLines) {
    const SeriesCase& c = GetParam();
    Action().Settings.Series = c.series;
    Action().Settings.ScaleAddress = "02";
    Action().Settings.ScaleGroup = 3;
    const std::string text = Lines(FullGoods());
    EXPECT_EQ(text, c.expected);
    std::vector<std::size_t> lengths;
    for (const std::string& line : SplitLines(text)) lengths.push_back(line.size());
    EXPECT_EQ(lengths, c.lengths);
}

const std::string kName = Cp("Ser żółty");

// Record X1 is 132 characters. It starts with address 02 and key 005 at 14-16, then the name
// padded to 24 and 24 blanks. Prices 1234, 1100 and 1000 sit at 65-82, piece flag 1 at 83, expiry
// 14 at 84-89, label 12 at 101-102 and section 7 at 109-112. The fourth price, 999, and picture 3
// are not on it.
const std::string kX1 = "02X100M000123005" + PadRight(kName, 24) + Spaces(24) +
                        "001234" "001100" "001000" "1" "000014" "000000" "00000" "12" "00"
                        "0000" "0007" "00" "0" "0" "0" "00" "00000" "000000\r\n";
// Series L gives two lines. L2 is 132 characters, with the name and the three prices as eight
// digits each. L3 is 69 characters, with expiry at 14-19, label 12 at 39, section 0007 at 45 and
// picture 03 at 58.
const std::string kL = "02L200M000123005" + PadRight(kName, 24) + Spaces(48) +
                       "00001234" "00001100" "00001000" + Spaces(18) + "\r\n" +
                       "02L300000123" "1" "000014" "000000" "000000" "00000" "00" "12" "00" "00"
                       "0007" "00" "0" "00" "00" "00" "03" "0000" "0" "   \r\n";

// A and K share the X1 line, and L and H share L2 and L3. M gives one 35-character record 22 with
// the five-digit code 00123, key 05 at 13, a 14-character name and the price at 29-33. H2's second
// line has expiry at 15, label at 40, section at 46 and picture 003 at 52.
INSTANTIATE_TEST_SUITE_P(
    AllSeries, RecordLayouts,
    ::testing::Values(
        SeriesCase{"M", "022203M0012305" + PadRight(kName, 14) + "01234\r\n", {35}},
        SeriesCase{"A", kX1, {132}},
        SeriesCase{"K", kX1, {132}},
        SeriesCase{"L", kL, {132, 69}},
        SeriesCase{"H", kL, {132, 69}},
        SeriesCase{"H2",
                   "02H200M000123005" + PadRight(kName, 30) + Spaces(30) +
                       "00001234" "00001100" "00001000" + Spaces(30) + "\r\n" +
                       "02H300000123" "1" "0" "000014" "000000" "000000" "00000" "00" "12" "00"
                       "00" "0007" "00" "003" "00" "000" "0" "000" "0" +
                       Spaces(17) + "0000" "000" "00" "00" "000000" "000000" "00" "00" "0"
                       "000000" "000" "00" "000000" + Spaces(4) + "\r\n",
                   {132, 132}}));

// Field of `line` at 1-based position `pos` with `width` characters.
std::string At(const std::string& line, std::size_t pos, std::size_t width) {
    // Positions are 1-based, so At(line, 14, 3) reads characters 14 to 16, the key of X1, L2 and
    // H2.
    return line.substr(pos - 1, width);
}

struct LimitCase {
    const char* series;
    const char* opis2;
    std::size_t line;  // 0-based line of the goods
    std::size_t pos, width;
    const char* expected;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.series << " opis2=" << c.opis2; }

class NumberLimits : public RecordsTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(NumberLimits, ApplyPerRecordFamily) {
    const LimitCase& c = GetParam();
    Action().Settings.Series = c.series;
    KSTowRec goods = Goods(1, "123");
    goods.opis2 = c.opis2;
    const std::vector<std::string> lines = SplitLines(Lines(goods));
    ASSERT_GT(lines.size(), c.line);
    // A number over its field's limit is written as zeros, not cut to its last digits: key 100 in
    // the two digits of record 22 gives "00", and label 1200 on X1 gives "00".
    EXPECT_EQ(At(lines[c.line], c.pos, c.width), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    KeyLabelPicture, NumberLimits,
    ::testing::Values(
        // Key: 99 in record 22, 999 elsewhere.
        LimitCase{"M", "99", 0, 13, 2, "99"}, LimitCase{"M", "100", 0, 13, 2, "00"},
        LimitCase{"A", "999", 0, 14, 3, "999"}, LimitCase{"A", "1000", 0, 14, 3, "000"},
        LimitCase{"L", "100", 0, 14, 3, "100"}, LimitCase{"L", "1000", 0, 14, 3, "000"},
        LimitCase{"H2", "1000", 0, 14, 3, "000"},
        // Label 99 in X1, L3, H3.
        LimitCase{"A", "5,1200,3,7", 0, 101, 2, "00"}, LimitCase{"A", "5,99", 0, 101, 2, "99"},
        LimitCase{"L", "0,100,5", 1, 39, 2, "00"}, LimitCase{"H2", "0,100,5", 1, 40, 2, "00"},
        // Picture 99 in L3 (two digits) and H3 (three digits).
        LimitCase{"L", "0,1,99", 1, 58, 2, "99"}, LimitCase{"L", "0,1,100", 1, 58, 2, "00"},
        LimitCase{"H2", "0,1,99", 1, 52, 3, "099"}, LimitCase{"H2", "0,1,100", 1, 52, 3, "000"},
        // Sections are not limited.
        LimitCase{"A", "0,0,0,9999", 0, 109, 4, "9999"},
        LimitCase{"L", "0,0,0,42", 1, 45, 4, "0042"},
        LimitCase{"H2", "0,0,0,42", 1, 46, 4, "0042"}));

struct PriceCase {
    int level;
    long double cena;
    const char* expected;  // record 22, positions 29-33
};
void PrintTo(const PriceCase& c, std::ostream* os) { *os << "level " << c.level << " cena " << static_cast<double>(c.cena); }

class Prices : public RecordsTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(Prices, LevelAndRounding) {
    const PriceCase& c = GetParam();
    Action().Settings.Series = "M";
    // Level 1 takes cena_hurt (201), 2 takes cena_noc (302) and 3 takes cena_dod (403). Any other
    // level, such as 7 or -1, falls back to cena.
    Action().Settings.PriceLevel = c.level;
    KSTowRec goods = Goods(1, "123", "X", c.cena);
    goods.cena_hurt = 201;
    goods.cena_noc = 302;
    goods.cena_dod = 403;
    EXPECT_EQ(At(Lines(goods), 29, 5), c.expected);
}

// Worked halves: 1234.5 goes to the even 1234, 1235.5 goes to 1236, and 0.5 goes to 0. Values
// under a half, such as 0.4 and 99999.4, go down.
INSTANTIATE_TEST_SUITE_P(
    LevelsAndHalves, Prices,
    ::testing::Values(PriceCase{0, 100, "00100"}, PriceCase{1, 100, "00201"},
                      PriceCase{2, 100, "00302"}, PriceCase{3, 100, "00403"},
                      PriceCase{7, 100, "00100"}, PriceCase{-1, 100, "00100"},
                      // Nearest whole number, halves to even as printf rounds them.
                      PriceCase{0, 1234.5L, "01234"}, PriceCase{0, 1235.5L, "01236"},
                      PriceCase{0, 0.4L, "00000"}, PriceCase{0, 99999.4L, "99999"},
                      PriceCase{0, 0.5L, "00000"}));

// In one export a price column may hold whole numbers only or not: every goods' prices are
// written alike either way (a fraction, a half to even, a zero among whole prices).
TEST_F(RecordsTest, PricesOfWholeAndFractionalColumnsAlike) {
    // The second goods' wholesale price 99999.5 rounds to the even 100000 and takes all six
    // digits, while 1234.5 rounds down to 1234.
    const struct {
        long double cena, hurt, noc;
        const char* expected;  // record X1, positions 65-82
    } goods[] = {
        {100, 201, 302, "000100" "000201" "000302"},
        {1234.5L, 99999.5L, 7, "001234" "100000" "000007"},
        {5, 0.0L, 8, "000005" "000000" "000008"},
    };
    std::vector<KSTowRec> rows;
    for (const auto& g : goods) {
        KSTowRec rec = Goods(static_cast<int>(rows.size()) + 1,
                             std::to_string(rows.size() + 1), "X", g.cena);
        rec.cena_hurt = g.hurt;
        rec.cena_noc = g.noc;
        rows.push_back(rec);
    }
    Prepare(rows);
    const std::string records = RecordText();
    // Three goods must give exactly three 132-character X1 lines and nothing else.
    ASSERT_EQ(records.size(), 132u * std::size(goods));
    for (std::size_t i = 0; i < std::size(goods); ++i)
        EXPECT_EQ(At(records.substr(132 * i, 132), 65, 18), goods[i].expected) << i;
}

TEST_F(RecordsTest, PieceFlagFollowsPrecision) {
    // Precision 0 sets the piece flag at 83 of X1 to 1, and precision 3 sets it to 0.
    for (const auto& [precision, flag] : {std::pair{0, "1"}, {3, "0"}}) {
        KSTowRec goods = Goods(1, "123");
        goods.precyzja = precision;
        EXPECT_EQ(At(Lines(goods), 83, 1), flag) << precision;
    }
}

TEST_F(RecordsTest, ExpiryIsLeftOutOfL3AndH3WhenNotSent) {
    // Each Lines call runs Prepare, which reads DibalSendExpDate again, so this one setting holds
    // for all three series.
    host.params["DibalSendExpDate"] = "0";
    KSTowRec goods = Goods(1, "123");
    goods.TerminW = 30;
    goods.opis2 = "0,0,0,1";  // keeps L3/H3
    Action().Settings.Series = "L";
    // L3 carries the expiry at 14-19, and H3 one place later at 15-20.
    EXPECT_EQ(At(SplitLines(Lines(goods))[1], 14, 6), "000000");
    Action().Settings.Series = "H2";
    EXPECT_EQ(At(SplitLines(Lines(goods))[1], 15, 6), "000000");
    // X1 always carries it.
    Action().Settings.Series = "A";
    EXPECT_EQ(At(Lines(goods), 84, 6), "000030");
}

// A one-character address is padded on the left with a blank in the main lines (" 2") and with a
// zero in the L4 lines ("02").
TEST_F(RecordsTest, ShortAddressIsPaddedWithSpacesInMainLinesAndZerosInDescriptions) {
    Action().Settings.Series = "L";
    Action().Settings.ScaleAddress = "2";
    Action().Settings.TextsFrom = 1;
    KSTowRec goods = Goods(1, "123");
    goods.opis2 = "0,0,0,1";
    goods.opis1 = "1";
    const std::vector<std::string> lines = SplitLines(Lines(goods));
    // Seven lines in all: L2, then L3 kept by section 1, then five L4 lines, because opis1 "1" is
    // a list of codes.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].substr(0, 4), " 2L2");
    EXPECT_EQ(lines[1].substr(0, 4), " 2L3");
    EXPECT_EQ(lines[2].substr(0, 4), "02L4");
    EXPECT_EQ(lines[2].size(), 132u);
}

}  // namespace

// The result check names a goods by the code and name it reads back from the first record line
// at the places DibalCom's contract gives: each first record must write them exactly there.
TEST(FirstRecordLine, CarriesCodeAndNameWhereTheCheckReadsThem) {
    using Append = bool (*)(const dibal::RecordFields&, std::string&);
    // Each first record with the function that appends it, the code width its series uses (five
    // digits for 22, six for the rest), and the contract positions that the result check reads.
    struct Case {
        const char* record;
        Append append;
        const char* code;
        dibal::FirstLineFields at;
    } cases[] = {
        {"22", dibal::AppendRecord22, "12345", dibal::kFirstLineFieldsM},
        {"X1", dibal::AppendRecordX1, "123456", dibal::kFirstLineFields},
        {"L2", dibal::AppendRecordL2, "123456", dibal::kFirstLineFields},
        {"H2", dibal::AppendRecordH2, "123456", dibal::kFirstLineFields},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        dibal::RecordFields f;
        f.address = "04";
        f.pluCode = c.code;
        f.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // longer than every name field
        f.key = 9;
        std::string line;
        // The append must report success before its line is read.
        ASSERT_TRUE(c.append(f, line));
        // The contract's positions are 1-based, hence the - 1.
        EXPECT_EQ(line.substr(c.at.codeFirst - 1, c.at.codeWidth), c.code);
        EXPECT_EQ(line.substr(c.at.nameFirst - 1, c.at.nameWidth), f.name.substr(0, c.at.nameWidth));
        // Characters 3 and 4 of every line name the record, right after the two-character address.
        EXPECT_EQ(line.substr(2, 2), c.record);
    }
}
