// Receipts and other cash operations: their blocks in the import file and their sums.
#include <gtest/gtest.h>

#include "import_fixture.h"
#include "importdata/ksimpbuf.h"
#include "runtime/exceptions.h"

namespace {

// Every record here carries this moment, and kWhenText is how the writer prints it, so expected
// lines are built by concatenating kWhenText.
const double kWhen = At(2025, 3, 7, 14, 25, 10);
const std::string kWhenText = "2025-03-07 14:25:10";

// The receipt blocks of a written file: everything after the "[FLAGI]" section.
std::string Blocks(KSImpBuf& buf) {
    TempDir dir;
    buf.Save(dir.File("f"), false);
    std::string text = ReadBytes(dir.File("f"));
    // Cutting after the last flag line leaves only what the receipt writer added; without that
    // line the helper returns "(no flags)", which no expectation matches.
    const std::string lastFlag = "DOKLEJ_PLU;N\r\n";
    std::size_t at = text.find(lastFlag);
    return at == std::string::npos ? "(no flags)" : text.substr(at + lastFlag.size());
}

// A goods number of -1 prints as an empty field, so Position(-1, "590", 1, 300) becomes
// ZAW;;590;1;300;0;0;<time> and Position(42, "", 2, 700) becomes ZAW;42;;2;700;0;0;<time>.
TargoPosition Position(int number, const std::string& code, int quantity, std::int64_t value) {
    TargoPosition p;
    p.NrTowaru = number;
    p.Kod = code;
    p.Ilosc = quantity;
    p.Wartosc = value;
    p.DataCzas = kWhen;
    return p;
}

TargoPayment Payment(int form, std::int64_t amount, int rate) {
    TargoPayment p;
    p.Forma = form;
    p.Kwota = amount;
    p.Kurs = rate;
    p.DataCzas = kWhen;
    return p;
}

// With number 17 the header is TRN;5;17;2;1;11;12;txt;13;<time>;25;9, where 2 and 1 are the counts
// of positions and payments, written between the number and Opcja1.
TargoParagon* Receipt(int number, bool ksk) {
    auto* r = new TargoParagon;
    r->Ksk = ksk;
    r->Liczba1 = 5;
    r->NrParagonu = number;
    r->Opcja1 = 11;
    r->Opcja2 = 12;
    r->Tekst = "txt";
    r->Opcja3 = 13;
    r->DataCzas = kWhen;
    r->Rabat = 25;
    r->LiczbaOstatnia = 9;
    r->Pozycje = {Position(-1, "590", 1, 300), Position(42, "", 2, 700)};
    r->Platnosci = {Payment(3, 1000, 100)};
    return r;
}

// The KSK and NIP cases share one receipt with the TRN case and differ only in Ksk and Nip.
TEST(ReceiptBlockTest, TrnAndKskReceipts) {
    struct Case {
        const char* name;
        bool ksk;
        const char* nip;
        std::string expected;
    };
    const std::string zaw = "ZAW;;590;1;300;0;0;" + kWhenText + "\nZAW;42;;2;700;0;0;" + kWhenText +
                            "\n";
    const std::string pmt = "PMT;3;1000;100;0;0;0;1;0;;" + kWhenText + "\n";
    // A KSK header still counts two positions but no ZAW lines follow; an empty Nip and "-1" both
    // leave the NIP line out, and a real one goes between the header and the positions.
    const Case cases[] = {
        {"TRN with positions", false, "",
         "\r\n[Paragon nr 17]\r\nTRN;5;17;2;1;11;12;txt;13;" + kWhenText + ";25;9\r\n" + zaw + pmt},
        {"KSK counts but does not write positions", true, "-1",
         "\r\n[Paragon nr 17]\r\nKSK;5;17;2;1;11;12;txt;13;" + kWhenText + ";25;9\r\n" + pmt},
        {"NIP line", false, "5250000000",
         "\r\n[Paragon nr 17]\r\nTRN;5;17;2;1;11;12;txt;13;" + kWhenText +
             ";25;9\r\nNIP;5250000000\r\n" + zaw + pmt},
    };
    for (const Case& c : cases) {
        KSImpBuf buf;
        buf.ZapiszParagony = true;
        TargoParagon* r = Receipt(17, c.ksk);
        r->Nip = c.nip;
        buf.AddReceipt(r);
        EXPECT_EQ(Blocks(buf), c.expected) << c.name;
    }
}

TEST(ReceiptBlockTest, AbsentNumbersGiveEmptyFields) {
    KSImpBuf buf;
    buf.ZapiszParagony = true;
    auto* r = new TargoParagon;  // every optional number -1, no positions, no payments
    r->DataCzas = kWhen;
    buf.AddReceipt(r);
    // The receipt number prints even as -1, while the three options and the text become empty
    // fields and the counts, Liczba1, Rabat and LiczbaOstatnia print 0.
    EXPECT_EQ(Blocks(buf), "\r\n[Paragon nr -1]\r\nTRN;0;-1;0;0;;;;;" + kWhenText + ";0;0\r\n");
}

TEST(ReceiptBlockTest, OnlyTheLastPaymentIsMarkedLast) {
    KSImpBuf buf;
    buf.ZapiszParagony = true;
    auto* r = new TargoParagon;
    r->NrParagonu = 3;
    r->Ksk = true;
    r->DataCzas = kWhen;
    TargoPayment first = Payment(0, 500, 100);
    TargoPayment second = Payment(1, 250, 100);
    second.Flaga = true;
    second.Tekst = "bon";
    second.DodNumer = 0;
    second.DodTekst = "extra";
    second.DodLiczba1 = -4;
    second.DodLiczba2 = 8;
    r->Platnosci = {first, second};
    buf.AddReceipt(r);
    // The eighth PMT field marks the last payment, 0 on the first and 1 on the second, followed by
    // Flaga; only the second, with its Dod fields set, gets ;0;extra;-4;8 after the time.
    EXPECT_EQ(Blocks(buf), "\r\n[Paragon nr 3]\r\nKSK;0;3;0;2;;;;;" + kWhenText + ";0;0\r\n" +
                               "PMT;0;500;100;0;0;0;0;0;;" + kWhenText + "\n" +
                               "PMT;1;250;100;0;0;0;1;1;bon;" + kWhenText + ";0;extra;-4;8\n");
}

TEST(ReceiptBlockTest, ReceiptsAreWrittenOnlyWhenAskedButAlwaysConsumed) {
    KSImpBuf buf;
    buf.AddReceipt(Receipt(1, false));
    auto* bad = new TargoOther;
    bad->TypOperacji = 9;  // not checked when nothing is written
    buf.AddReceiptOtherInfo(bad);
    // Null records are accepted but not stored, so both counts stay at 1.
    buf.AddReceipt(nullptr);
    buf.AddReceiptOtherInfo(nullptr);
    EXPECT_EQ(buf.GetReceiptsCount(), 1);
    EXPECT_EQ(buf.GetReceiptsOtherCount(), 1);
    EXPECT_NE(buf.GetReceipts(0), nullptr);
    // Save consumes the stored records even with ZapiszParagony off, so slot 0 then reads null;
    // indexes outside the count throw ERangeError.
    EXPECT_EQ(Blocks(buf), "");
    EXPECT_EQ(buf.GetReceipts(0), nullptr);
    EXPECT_EQ(buf.GetReceiptsOther(0), nullptr);
    EXPECT_THROW(buf.GetReceipts(1), ERangeError);
    EXPECT_THROW(buf.GetReceiptsOther(-1), ERangeError);
}

TEST(OtherOperationTest, EveryTypeHasItsPrefix) {
    const char* prefixes[] = {"OP_WPL;", "OP_WYPL;", "OP_STORNO;", "OP_ANUL;", "OP_OTW_ZW;",
                              "OP_ZAMK_ZM;"};
    // The type indexes the prefix table, so types 0 to 5 map in order onto these six prefixes.
    for (int type = 0; type < 6; ++type) {
        TargoOther other;
        other.TypOperacji = type;
        other.Tekst1 = "a";
        other.Tekst2 = "b";
        other.Tekst3 = "c";
        other.Liczba1 = 1;
        other.Liczba2 = -2;
        other.DataCzas = kWhen;
        other.Pozycje = {Position(3, "", 1, 10)};
        TargoPayment pay = Payment(0, 10, 100);
        other.Platnosci = {pay, pay};
        // After the prefix come Tekst1, Tekst2, the position and payment counts 1 and 2, Liczba1,
        // Liczba2, an empty field, 0, the time, an empty field and Tekst3; unlike a receipt,
        // neither payment gets the last-payment marker.
        EXPECT_EQ(other.ToString(), std::string("\n[INNA_OPER]\n") + prefixes[type] +
                                        "a;b;1;2;1;-2;;0;" + kWhenText + ";;c\r\n" +
                                        "ZAW;3;;1;10;0;0;" + kWhenText + "\n" +
                                        "PMT;0;10;100;0;0;0;0;0;;" + kWhenText + "\n" +
                                        "PMT;0;10;100;0;0;0;0;0;;" + kWhenText + "\n")
            << type;
    }
}

TEST(OtherOperationTest, UnknownTypeStopsTheWrite) {
    // Any type outside 0 to 5 makes ToString throw, and Save passes the message on.
    for (int type : {-1, 6, 1000}) {
        KSImpBuf buf;
        buf.ZapiszParagony = true;
        auto* other = new TargoOther;
        other->TypOperacji = type;
        buf.AddReceiptOtherInfo(other);
        TempDir dir;
        // Seeding the target lets the test show that a failing Save leaves an existing file
        // unchanged.
        WriteBytes(dir.File("f"), "the previous import");
        EXPECT_EQ(MessageOf([&] { buf.Save(dir.File("f"), false); }),
                  "TargoOther::ToString() - nieobs\xB3ugiwany tyoOperacji")
            << type;
        // Nothing written before the bad record replaces the file the host reads.
        EXPECT_EQ(ReadBytes(dir.File("f")), "the previous import") << type;
    }
}

TEST(ReceiptHeaderTest, LongTextsAreCutButLineEndsStay) {
    struct Case {
        std::size_t textLength;
        std::size_t nipLength;
    };
    // With the fixed 69 bytes, text 100 gives 169 and fits, text 200 gives 269 and is cut to 255,
    // a 10-digit NIP adds 16 bytes and stays whole, and a 300-digit NIP keeps only its start and
    // the CR LF.
    const Case cases[] = {{100, 0}, {200, 0}, {300, 0}, {300, 10}, {0, 300}, {300, 300}};
    for (const Case& c : cases) {
        TargoParagon r;
        r.NrParagonu = 123456;
        r.Tekst = std::string(c.textLength, 't');
        r.Nip = std::string(c.nipLength, '7');
        r.DataCzas = kWhen;
        const std::string header = targoparag::ReceiptHeader(r);
        const std::string tail = ";" + kWhenText + ";0;0\r\n";
        SCOPED_TRACE("text " + std::to_string(c.textLength) + " nip " +
                     std::to_string(c.nipLength));
        EXPECT_LE(header.size(), 255u);
        EXPECT_EQ(header.rfind("\r\n[Paragon nr 123456]\r\nTRN;0;123456;0;0;;;", 0), 0u);
        // That is 23 bytes of title with its CR LFs, 19 of "TRN;0;123456;0;0;;;" and 27 after the
        // text: the separator, the empty Opcja3, the 19-character time and ";0;0\r\n".
        const std::size_t fixed = 69;  // title and receipt line without the text
        if (c.nipLength == 0) {
            EXPECT_EQ(header.substr(header.size() - tail.size()), tail);
        } else if (fixed + c.nipLength + 6 <= 255) {
            EXPECT_EQ(header.substr(header.size() - tail.size() - c.nipLength - 6),
                      tail + "NIP;" + r.Nip + "\r\n");  // the NIP is kept whole
        } else {
            EXPECT_NE(header.find(tail + "NIP;777"), std::string::npos);
            EXPECT_EQ(header.substr(header.size() - 2), "\r\n");
        }
        const bool fits = fixed + c.textLength + (c.nipLength ? c.nipLength + 6 : 0) <= 255;
        if (fits) {
            EXPECT_NE(header.find(r.Tekst + ";"), std::string::npos);
        } else {
            EXPECT_EQ(header.size(), 255u);  // cut, at the limit
        }
    }
}

TEST(ReceiptWriteTest, PausesAfterEveryHundredPositions) {
    FakePauses pauses;
    KSImpBuf buf;
    buf.ZapiszParagony = true;
    auto* r = Receipt(1, false);
    r->Pozycje.assign(250, Position(1, "", 1, 1));
    buf.AddReceipt(r);
    const std::string blocks = Blocks(buf);
    // 250 positions give exactly two pauses of 100, one per full hundred; the last 50 give none,
    // and all 250 ZAW lines are still written.
    EXPECT_EQ(FakePauses::sleeps(), (std::vector<int>{100, 100}));
    std::size_t lines = 0;
    for (std::size_t at = blocks.find("ZAW;"); at != std::string::npos;
         at = blocks.find("ZAW;", at + 1))
        ++lines;
    EXPECT_EQ(lines, 250u);
}

TEST(PaymentSumTest, FormsAndRates) {
    struct Case {
        int form;
        std::int64_t amount;
        int rate;
        const char* line;  // the payment lines of "[FINANSOWE]"
    };
    // Forms 1 to 4 feed BON, CZEK, KARTA and INNE, while 0 and 5 feed none; amounts are scaled by
    // rate/100 and truncated toward zero, so 999 at 50 gives 499, -999 gives -499, and
    // 4000000000000 at 100000 gives 4000000000000000.
    const Case cases[] = {
        {3, 1050, 100, "FPLATN_BON;0\r\nFPLATN_CZEK;0\r\nFPLATN_KARTA;1050\r\nFPLATN_INNE;0"},
        {3, 1050, 150, "FPLATN_BON;0\r\nFPLATN_CZEK;0\r\nFPLATN_KARTA;1575\r\nFPLATN_INNE;0"},
        {1, 999, 50, "FPLATN_BON;499\r\nFPLATN_CZEK;0\r\nFPLATN_KARTA;0\r\nFPLATN_INNE;0"},
        {2, -999, 50, "FPLATN_BON;0\r\nFPLATN_CZEK;-499\r\nFPLATN_KARTA;0\r\nFPLATN_INNE;0"},
        {4, 7, 100, "FPLATN_BON;0\r\nFPLATN_CZEK;0\r\nFPLATN_KARTA;0\r\nFPLATN_INNE;7"},
        {0, 1050, 100, "FPLATN_BON;0\r\nFPLATN_CZEK;0\r\nFPLATN_KARTA;0\r\nFPLATN_INNE;0"},
        {5, 1050, 100, "FPLATN_BON;0\r\nFPLATN_CZEK;0\r\nFPLATN_KARTA;0\r\nFPLATN_INNE;0"},
        {3, 4000000000000LL, 100000,
         "FPLATN_BON;0\r\nFPLATN_CZEK;0\r\nFPLATN_KARTA;4000000000000000\r\nFPLATN_INNE;0"},
    };
    for (const Case& c : cases) {
        KSImpBuf buf;
        buf += Payment(c.form, c.amount, c.rate);
        TempDir dir;
        buf.Save(dir.File("f"), false);
        EXPECT_NE(ReadBytes(dir.File("f")).find(c.line), std::string::npos)
            << c.form << " " << c.amount << " " << c.rate;
    }
}

TEST(ReceiptSumTest, SummedReceiptFeedsGoodsHoursPaymentsAndDiscounts) {
    KSImpBuf buf;
    buf.SumujParagony = true;
    buf.ZapiszParagony = false;
    auto* r = Receipt(1, false);
    r->Rabat = -25;
    // The code is trimmed before summing, so "  590 " is counted as 590.
    r->Pozycje[0].Kod = "  590 ";
    r->Pozycje.push_back(Position(42, " ", 1, 50));  // a blank code means the goods number
    TargoPosition bottle = Position(-1, "B1", 1, 60);
    bottle.RodzajOpakowania = 1;
    bottle.DataCzas = At(2025, 3, 7, 9, 59, 59);
    TargoPosition returned = Position(-1, "B1", -1, -60);
    returned.RodzajOpakowania = 2;
    r->Pozycje.push_back(bottle);
    r->Pozycje.push_back(returned);
    r->Platnosci.push_back(Payment(1, 200, 100));
    buf.AddReceipt(r);

    TempDir dir;
    buf.Save(dir.File("f"), false);
    const std::string text = ReadBytes(dir.File("f"));
    // Goods 42 is one line: quantity 2 + 1 = 3 and value 700 + 50 = 750; B1's sale and return
    // cancel to quantity 0 and leave no line.
    EXPECT_EQ(text.substr(0, text.find("\r\n\r\n[OPERACJE]")),
              "[TOWAROWE]\r\nPLU;;590;1;300\r\nPLU;42;;3;750");  // B1 sums to quantity 0
    // Positions go by their own hour: the bottle sold at 9:59:59 puts 60 into hour 9, and hour 14
    // gets 300 + 700 + 50 - 60 = 990 and the one receipt.
    EXPECT_NE(text.find("\r\n[RAPORT_GODZINOWY]\r\nGODZ;9;60;0;0\r\nGODZ;14;990;1;5\r\n"),
              std::string::npos);
    // The discount of -25 sums as 25, packaging kinds 1 and 2 feed sale and return, and payment
    // forms 1 and 3 give BON 200 and KARTA 1000.
    EXPECT_NE(text.find("RABATY;25\r\nZWROT_OPAKOWAN;60\r\nSPRZEDAZ_OPAKOWAN;60\r\n"
                        "FPLATN_BON;200\r\nFPLATN_CZEK;0\r\nFPLATN_KARTA;1000\r\n"),
              std::string::npos);
}

TEST(ReceiptSumTest, WithoutSumujParagonyNothingIsSummedButThePreparationRuns) {
    // Counting Przygotuj calls shows that AddReceipt runs it once even with SumujParagony off.
    struct CountingReceipt : TargoParagon {
        explicit CountingReceipt(int* calls) : calls_(calls) {}
        void Przygotuj() override { ++*calls_; }
        int* calls_;
    };
    int calls = 0;
    KSImpBuf buf;
    auto* r = new CountingReceipt(&calls);
    r->Pozycje = {Position(1, "", 1, 100)};
    r->Platnosci = {Payment(3, 100, 100)};
    r->Rabat = 5;
    buf.AddReceipt(r);
    EXPECT_EQ(calls, 1);
    // Nothing reaches the sums: no goods are counted and the discount of 5 leaves RABATY at 0.
    EXPECT_EQ(buf.CountPlu(), 0);
    TempDir dir;
    buf.Save(dir.File("f"), false);
    EXPECT_NE(ReadBytes(dir.File("f")).find("RABATY;0\r\n"), std::string::npos);
}

TEST(ReceiptDefaultsTest, TakesNumberAndTimeOnlyWhenMissing) {
    TargoParagon source;
    source.NrParagonu = 8;
    source.DataCzas = kWhen;
    TargoParagon empty;
    // A default receipt lacks a number and a time, so both are copied from source, while the 3 and
    // 1.5 below are kept.
    empty.UzupelnijZ(source);
    EXPECT_EQ(empty.NrParagonu, 8);
    EXPECT_EQ(empty.DataCzas, kWhen);
    TargoParagon full;
    full.NrParagonu = 3;
    full.DataCzas = 1.5;
    full.UzupelnijZ(source);
    EXPECT_EQ(full.NrParagonu, 3);
    EXPECT_EQ(full.DataCzas, 1.5);
}

}  // namespace
