// PrepareGoods keeps back goods the scale would misread: a negative number in a field that has
// no sign, and two goods that would meet under one scale code.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "records_fixture.h"

namespace {

struct SignCase {
    const char* name;
    const char* series;
    long double cena, cenaHurt, cenaNoc, cenaDod;
    int priceLevel;
    int factor;  // ile_w_kodzie, as read (the reader has already scaled the prices by it)
    const char* opis2;
    int terminW;
    bool sendExpiry;
    int field;  // the field named, 0: the goods is sent
};
void PrintTo(const SignCase& c, std::ostream* os) { *os << c.name; }

class NegativeFields : public RecordsTest, public ::testing::WithParamInterface<SignCase> {};

// Only a field the series' records carry can spoil them; the others are passed over as before.
TEST_P(NegativeFields, KeepTheGoodsBackNamingTheField) {
    const SignCase& c = GetParam();
    host.params["DibalSendExpDate"] = c.sendExpiry ? "1" : "0";
    Action().Settings.Series = c.series;
    Action().Settings.PriceLevel = c.priceLevel;
    KSTowRec odd = Goods(8, "8", "Odd", c.cena);
    odd.cena_hurt = c.cenaHurt;
    odd.cena_noc = c.cenaNoc;
    odd.cena_dod = c.cenaDod;
    odd.ile_w_kodzie = c.factor;
    odd.opis2 = c.opis2;
    odd.TerminW = c.terminW;
    KSTowRec after = Goods(9, "9");
    Prepare({odd, after});

    const std::string records = RecordText();
    // The action letter and the code: five digits on series M, six on the others.
    const auto written = [&](char plu) {
        const std::string code = std::string(c.series == std::string("M") ? 4 : 5, '0') + plu;
        return records.find("M" + code) != std::string::npos;
    };
    EXPECT_TRUE(written('9'));
    if (c.field == 0) {
        EXPECT_TRUE(Action().RejectedList.empty());
        EXPECT_TRUE(written('8'));
        EXPECT_EQ(Action().Plan.SentCounter, 2);
        return;
    }
    EXPECT_EQ(Action().RejectedList,
              std::vector<std::string>{Cp(("PLU: 8; KOD: 8 (pole nr " + std::to_string(c.field) +
                                           " ma wartość ujemną)")
                                              .c_str())});
    EXPECT_FALSE(written('8'));
    EXPECT_EQ(records.find('-'), std::string::npos);
    EXPECT_EQ(Action().Plan.SentCounter, 1);
    EXPECT_FALSE(Buffer().TrOk(0));
    EXPECT_EQ(Buffer().CzytajAnsiPluRec(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NegativeFields,
    ::testing::Values(
        SignCase{"Price22", "M", -1500, 0, 0, 0, 0, 1000, "", 0, true, 5},
        SignCase{"PriceRoundingToMinusZero", "A", -0.4L, 0, 0, 0, 0, 1000, "", 0, true, 5},
        SignCase{"PriceRoundingToMinusOne22", "M", -0.6L, 0, 0, 0, 0, 1000, "", 0, true, 5},
        SignCase{"NegativeZeroWholesale", "A", 5, -0.0L, 8, 0, 0, 1000, "", 0, true, 6},
        SignCase{"WholesaleX1", "A", 1, -1, 0, 0, 0, 1000, "", 0, true, 6},
        SignCase{"NightL2", "L", 1, 0, -1, 0, 0, 1000, "", 0, true, 7},
        SignCase{"AdditionalLevelH2", "H2", 1, 0, 0, -1500, 3, 1000, "", 0, true, 8},
        SignCase{"NegativeFactorH2", "H2", -1500, -1400, -1300, -1200, 0, -1000, "", 0, true, 26},
        SignCase{"WholesaleNotOnRecord22", "M", 1, -1, -1, 0, 0, 1000, "", 0, true, 0},
        SignCase{"KeyX1", "A", 1, 0, 0, 0, 0, 1000, "-5", 0, true, 21},
        SignCase{"Key22", "M", 1, 0, 0, 0, 0, 1000, "-1", 0, true, 21},
        SignCase{"LabelX1", "A", 1, 0, 0, 0, 0, 1000, "0,-1", 0, true, 21},
        SignCase{"LabelNotOnRecord22", "M", 1, 0, 0, 0, 0, 1000, "0,-1,-1,-1", -5, true, 0},
        SignCase{"PictureNotOnRecordX1", "A", 1, 0, 0, 0, 0, 1000, "0,0,-1", 0, true, 0},
        SignCase{"PictureL3", "L", 1, 0, 0, 0, 0, 1000, "0,0,-1", 0, false, 21},
        SignCase{"SectionH3", "H2", 1, 0, 0, 0, 0, 1000, "0,0,0,-1", 0, false, 21},
        SignCase{"ExpiryX1EvenWhenNotAsked", "A", 1, 0, 0, 0, 0, 1000, "", -5, false, 24},
        SignCase{"ExpiryL3", "L", 1, 0, 0, 0, 0, 1000, "", -5, true, 24},
        SignCase{"ExpiryNotSentL3", "L", 1, 0, 0, 0, 0, 1000, "", -5, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A deletion carries the same fields: a minus sign there is as unreadable.
TEST_F(RecordsTest, NegativeDeletionIsKeptBackToo) {
    Prepare({Goods(8, "8", "Odd", -1500, stUsu)});
    EXPECT_EQ(Action().RejectedList,
              std::vector<std::string>{Cp("PLU: 8; KOD: 8 (pole nr 5 ma wartość ujemną)")});
    EXPECT_EQ(RecordText(), "");
}

struct SharedCase {
    const char* name;
    std::vector<KSTowRec> goods;
    std::vector<std::string> rejected;
    std::vector<int> sentRows;
};
void PrintTo(const SharedCase& c, std::ostream* os) { *os << c.name; }

class SharedCodes : public RecordsTest, public ::testing::WithParamInterface<SharedCase> {};

TEST_P(SharedCodes, KeepBothGoodsBackNamingEachOther) {
    const SharedCase& c = GetParam();
    Prepare(c.goods);
    std::vector<std::string> rejected;
    for (const std::string& r : c.rejected) rejected.push_back(Cp(r.c_str()));
    EXPECT_EQ(Action().RejectedList, rejected);
    // The record file holds the sent goods' action letters and codes, in row order.
    std::string sent;
    const std::string records = RecordText();
    for (std::size_t at = 0; at < records.size(); at = records.find("\r\n", at) + 2)
        sent += records.substr(at + 6, 7) + " ";
    std::string expected;
    for (const int row : c.sentRows) {
        const KSTowRec& g = c.goods[static_cast<std::size_t>(row)];
        expected += std::string(1, g.status == stUsu ? 'B' : 'M') +
                    std::string(6 - g.kod.size(), '0') + g.kod + " ";
    }
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(Action().Plan.SentCounter, static_cast<int>(c.sentRows.size()));
}

const SharedCase kSharedCases[] = {
    {"TwoGoodsOneCode",
     {RecordsTest::Goods(1, "5"), RecordsTest::Goods(2, "6"), RecordsTest::Goods(3, "5")},
     {"PLU: 1; KOD: 5 (ten sam kod w wadze co PLU: 3)",
      "PLU: 3; KOD: 5 (ten sam kod w wadze co PLU: 1)"},
     {1}},
    // Leading zeros of a short code make the same scale code.
    {"SpelledDifferently",
     {RecordsTest::Goods(1, "05"), RecordsTest::Goods(2, "005", "Ser", 1, stCen)},
     {"PLU: 1; KOD: 05 (ten sam kod w wadze co PLU: 2)",
      "PLU: 2; KOD: 005 (ten sam kod w wadze co PLU: 1)"},
     {}},
    {"ThreeGoodsOneCode",
     {RecordsTest::Goods(1, "5"), RecordsTest::Goods(2, "5", "Ser", 1, stAkt),
      RecordsTest::Goods(3, "5")},
     {"PLU: 1; KOD: 5 (ten sam kod w wadze co PLU: 2)",
      "PLU: 2; KOD: 5 (ten sam kod w wadze co PLU: 1)",
      "PLU: 3; KOD: 5 (ten sam kod w wadze co PLU: 1)"},
     {}},
    // One goods written twice is still one goods: the scale keeps its last record.
    {"OneGoodsTwice",
     {RecordsTest::Goods(1, "5"), RecordsTest::Goods(1, "5", "Ser", 1, stCen)},
     {},
     {0, 1}},
    // Once a second PLU meets the code, every goods of it is kept back, the repeated one too.
    {"OneGoodsTwiceAndAnother",
     {RecordsTest::Goods(1, "5"), RecordsTest::Goods(1, "5", "Ser", 1, stCen),
      RecordsTest::Goods(2, "5"), RecordsTest::Goods(3, "6")},
     {"PLU: 1; KOD: 5 (ten sam kod w wadze co PLU: 2)",
      "PLU: 1; KOD: 5 (ten sam kod w wadze co PLU: 2)",
      "PLU: 2; KOD: 5 (ten sam kod w wadze co PLU: 1)"},
     {3}},
    // A deletion and an add of one code are not ambiguous, nor is a goods with nothing to send.
    {"DeletionAndNothingMakeNoPair",
     {RecordsTest::Goods(1, "5", "Ser", 1, stUsu), RecordsTest::Goods(2, "5"),
      RecordsTest::Goods(3, "5", "Ser", 1, stNic)},
     {},
     {0, 1}},
    {"PluZeroKeepsItsWay",
     {RecordsTest::Goods(0, "5"), RecordsTest::Goods(2, "5"), RecordsTest::Goods(0, "5")},
     {},
     {0, 1, 2}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SharedCodes, ::testing::ValuesIn(kSharedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Weighted codes meet on the code the scale gets, not on the barcode.
TEST_F(RecordsTest, WeightedCodesMeetOnTheScaleCode) {
    Action().Settings.WeightedCodeMode = 1;
    Action().Settings.CodeTemplates = {"21GGSSSSWWWWC"};
    Action().Settings.SubGroup = -1;
    Action().Settings.SendGroup = false;
    // Sub-groups 01 and 02, one article number: without the sub-group both are 002345.
    Prepare({Goods(1, "2101234500000"), Goods(2, "2102234599999")});
    EXPECT_EQ(Action().RejectedList,
              (std::vector<std::string>{
                  Cp("PLU: 1; KOD: 2101234500000 (ten sam kod w wadze co PLU: 2)"),
                  Cp("PLU: 2; KOD: 2102234599999 (ten sam kod w wadze co PLU: 1)")}));
    Action().RejectedList.clear();
    Action().Settings.SendGroup = true;
    Prepare({Goods(1, "2101234500000"), Goods(2, "2102234599999")});
    EXPECT_TRUE(Action().RejectedList.empty());
}

}  // namespace
