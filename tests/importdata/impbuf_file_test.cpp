// The sales import file written by KSImpBuf.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>

#include "import_fixture.h"
#include "importdata/ksimpbuf.h"
#include "platform/env.h"
#include "runtime/exceptions.h"
#include "runtime/mfile.h"

namespace {

// Saves into a new temporary directory on each call and returns the bytes written, so one call's
// file never meets another's.
std::string Written(KSImpBuf& buf, bool stripZeros = false) {
    TempDir dir;
    buf.Save(dir.File("import.txt"), stripZeros);
    return ReadBytes(dir.File("import.txt"));
}

// The sections after the goods of an otherwise empty buffer, from "[OPERACJE]" on.
const std::string kEmptyTail =
    "\r\n[OPERACJE]\r\n"
    "\r\n[RAPORT_GODZINOWY]\r\n"
    "\r\n[RAPORT_WALUTOWY]\r\n"
    "\r\n[FINANSOWE]\r\n"
    "WPLATY;0\r\nWYPLATY;0\r\nRABATY;0\r\nZWROT_OPAKOWAN;0\r\nSPRZEDAZ_OPAKOWAN;0\r\n"
    "FPLATN_BON;0\r\nFPLATN_CZEK;0\r\nFPLATN_KARTA;0\r\nFPLATN_INNE;0\r\n"
    "IL_KOSZYKOW;0\r\nIL_LINII_PAR;0\r\n"
    "\r\n[FLAGI]\r\n"
    "DATA_SPRZEDAZY;1899-12-30 00:00:00\r\n"
    "FISK_Z_PLU;N\r\nNADPISZ_FISK;N\r\nNADPISZ_OPAK;T\r\nPODSUMUJ_OPAK;N\r\n"
    "NADPISZ_PLU;N\r\nDOKLEJ_PLU;N\r\n";

TEST(ImportFileTest, WholeFileOfASmallRegister) {
    KSImpBuf buf;
    buf.DataSprzedazy = TdtTools(At(2025, 3, 7, 18, 30));
    buf.ZapiszParagony = true;
    // Same code and identifier as the sale two lines down: the two merge into one line with
    // quantity 2 + 1 = 3 and value 798 + 399 = 1197.
    buf.AddToPlu("5901234123457", 2, 798, ident_2);
    buf.AddToPlu("12", 2, 1199, ident_1);
    buf.AddToPlu("5901234123457", 1, 399, ident_2);
    // ident_default with DomyslnyIdent2 unset puts the code in the first field, and without
    // stripping it keeps its leading zeros.
    buf.AddToPlu("0000777", 1, 250, ident_default);
    // Quantity 0, so no line is written for it.
    buf.AddPlu("99", 0, 0, ident_1);  // nothing sold: not written
    buf.AddNetTax(1, 1108);
    buf.AddVatTax(1, 89);
    buf.AddBruTax(1, 1197);
    // Only the gross total is set for rate 2, so its line has 0 for net and for VAT.
    buf.AddBruTax(2, 1449);
    buf.AddPayIn(10000);
    buf.AddPayOut(2500);
    // The negative discount and bottle amount appear as RABATY;150 and SPRZEDAZ_OPAKOWAN;50.
    buf.AddDiscount(-150, true);
    buf.AddBottlesSaled(-50);
    buf.AddBony(1000);
    buf.AddKarty(500);
    buf.AddKoszyk(3);
    buf.AddLiniaPar(5);
    // Hours are written in ascending order, 9 before 18, whatever order they were added in.
    buf.AddGodzinowy(18, 1146, 1, 3);
    buf.AddGodzinowy(9, 1500, 2, 4);
    buf.AddParameter("Raport", "Z123");
    // Two exchanges with the same currency and the same second field add up into one line: 500 +
    // 250 = 750.
    buf += KSWymiana{"EUR", 1, 500};
    buf += KSWymiana{"EUR", 1, 250};
    buf.Kas_SetNumer(3);
    buf.Kas_SetNrKasjera(7);
    buf.Kas_SetNazwisko("Kowalska");
    // The register balance accumulates: 10000 - 2500 = 7500.
    buf.Kas_AddStankasy(10000);
    buf.Kas_AddStankasy(-2500);
    buf.Kas_SetParagonow(3);
    buf.Kas_AddWaluta("EUR", 430, 1000, 200);
    // Without this call a buffer with no register text writes no [STAN_KASY] section, as the
    // new-buffer test shows.
    buf.Kas_ActiveKasjerSection();

    // The receipt is handed to the buffer by pointer; the save consumes it, and afterwards its
    // slot reads null.
    auto* receipt = new TargoParagon;
    receipt->Liczba1 = 1;
    receipt->NrParagonu = 17;
    receipt->Opcja2 = 4;
    receipt->Tekst = "Paragon";
    receipt->Nip = "-1";
    receipt->DataCzas = At(2025, 3, 7, 18, 5);
    receipt->Rabat = 150;
    receipt->LiczbaOstatnia = 2;
    // A first field of -1 is written empty, and the empty code of the next position leaves its
    // second field empty.
    receipt->Pozycje.push_back({-1, "5901234123457", 2, 798, 1, 0, At(2025, 3, 7, 18, 5), 0});
    receipt->Pozycje.push_back({12, "", 2, 1199, 0, 0, At(2025, 3, 7, 18, 5), 0});
    TargoPayment cash;
    cash.Kwota = 2000;
    cash.Tekst = "Gotowka";
    cash.DataCzas = At(2025, 3, 7, 18, 5);
    receipt->Platnosci.push_back(cash);
    buf.AddReceipt(receipt);
    // Operation type 0 is written as an OP_WPL line in the [INNA_OPER] block.
    auto* payIn = new TargoOther;
    payIn->TypOperacji = 0;
    payIn->Tekst1 = "Wplata";
    payIn->Liczba1 = 1;
    payIn->Liczba2 = 2;
    payIn->DataCzas = At(2025, 3, 7, 9, 0);
    payIn->Tekst3 = "Kasjer 7";
    buf.AddReceiptOtherInfo(payIn);

    // The lines of the receipt block after TRN, and the [INNA_OPER] heading, end in a bare LF
    // rather than CR LF; the expected text holds them exactly as written.
    EXPECT_EQ(Written(buf),
              "[TOWAROWE]\r\n"
              "PLU;;5901234123457;3;1197\r\n"
              "PLU;12;;2;1199\r\n"
              "PLU;0000777;;1;250\r\n"
              "\r\n[OPERACJE]\r\n"
              "KASPAR;Raport;Z123\r\n"
              "\r\n[RAPORT_GODZINOWY]\r\n"
              "GODZ;9;1500;2;4\r\n"
              "GODZ;18;1146;1;3\r\n"
              "\r\n[RAPORT_WALUTOWY]\r\n"
              "WALUTA;EUR;1;750\r\n"
              "\r\n[FINANSOWE]\r\n"
              "VAT;1;1108;89;1197\r\n"
              "VAT;2;0;0;1449\r\n"
              "WPLATY;10000\r\nWYPLATY;2500\r\nRABATY;150\r\nZWROT_OPAKOWAN;0\r\n"
              "SPRZEDAZ_OPAKOWAN;50\r\nFPLATN_BON;1000\r\nFPLATN_CZEK;0\r\nFPLATN_KARTA;500\r\n"
              "FPLATN_INNE;0\r\nIL_KOSZYKOW;3\r\nIL_LINII_PAR;5\r\n"
              "\r\n[STAN_KASY]\r\n"
              "KAS_NUMER;3\r\nKAS_NR_KASJERA;7\r\nKAS_NAZWISKO;Kowalska\r\nKAS_STANKASY;7500\r\n"
              "KAS_PARAGONOW;3\r\n"
              "KAS_WAL1_NAZWA;EUR\r\nKAS_WAL1_KURS;430\r\nKAS_WAL1_STAN;1000\r\n"
              "KAS_WAL1_BILANS;200\r\n"
              "\r\n[FLAGI]\r\n"
              "DATA_SPRZEDAZY;2025-03-07 18:30:00\r\n"
              "FISK_Z_PLU;N\r\nNADPISZ_FISK;N\r\nNADPISZ_OPAK;T\r\nPODSUMUJ_OPAK;N\r\n"
              "NADPISZ_PLU;N\r\nDOKLEJ_PLU;N\r\n"
              "\r\n[Paragon nr 17]\r\n"
              "TRN;1;17;2;1;;4;Paragon;;2025-03-07 18:05:00;150;2\r\n"
              "ZAW;;5901234123457;2;798;1;0;2025-03-07 18:05:00\n"
              "ZAW;12;;2;1199;0;0;2025-03-07 18:05:00\n"
              "PMT;0;2000;100;0;0;0;1;0;Gotowka;2025-03-07 18:05:00\n"
              "\n[INNA_OPER]\n"
              "OP_WPL;Wplata;;0;0;1;2;;0;2025-03-07 09:00:00;;Kasjer 7\r\n");

    // The receipts were consumed: a second file has no receipt blocks.
    EXPECT_EQ(buf.GetReceiptsCount(), 1);
    EXPECT_EQ(buf.GetReceipts(0), nullptr);
    EXPECT_EQ(buf.GetReceiptsOther(0), nullptr);
    // The count still says one receipt, but a second save writes no receipt block and no
    // other-operation block.
    const std::string again = Written(buf);
    EXPECT_EQ(again.find("[Paragon"), std::string::npos);
    EXPECT_EQ(again.find("[INNA_OPER]"), std::string::npos);
}

// With nothing added, the sale date prints as the zero date-time, 1899-12-30 00:00:00, and the
// [STAN_KASY] section is left out.
TEST(ImportFileTest, NewBufferWritesEverySectionButTheRegisterState) {
    KSImpBuf buf;
    EXPECT_EQ(Written(buf), "[TOWAROWE]\r\n" + kEmptyTail);
}

TEST(ImportFileTest, GoodsLinesByIdentifierAndStripZeros) {
    struct Case {
        const char* code;
        int identifier;
        bool defaultIdent2;
        bool strip;
        const char* line;
    };
    // Stripping touches only the second field and removes only leading zeros: 000123 gives 123,
    // 0000 keeps one 0, 0a0 gives a0; identifier 0 picks the second field only when DomyslnyIdent2
    // is set.
    const Case cases[] = {
        {"000123", 1, false, false, "PLU;000123;;1;5"},
        {"000123", 1, false, true, "PLU;000123;;1;5"},  // first field keeps its zeros
        {"000123", 2, false, false, "PLU;;000123;1;5"},
        {"000123", 2, false, true, "PLU;;123;1;5"},
        {"0000", 2, false, true, "PLU;;0;1;5"},
        {"0", 2, false, true, "PLU;;0;1;5"},
        {"", 2, false, true, "PLU;;;1;5"},
        {"0a0", 2, false, true, "PLU;;a0;1;5"},
        {"0077", 0, false, true, "PLU;0077;;1;5"},
        {"0077", 0, true, true, "PLU;;77;1;5"},
    };
    for (const Case& c : cases) {
        KSImpBuf buf;
        buf.DomyslnyIdent2 = c.defaultIdent2;
        buf.AddPlu(c.code, 1, 5, static_cast<e_identifier>(c.identifier));
        EXPECT_EQ(Written(buf, c.strip),
                  std::string("[TOWAROWE]\r\n") + c.line + "\r\n" + kEmptyTail)
            << c.code << " id " << c.identifier << " strip " << c.strip;
    }
}

TEST(ImportFileTest, LinesWithoutQuantityOrSaveFlagAreLeftOut) {
    KSImpBuf buf;
    buf.AddPlu("1", 0, 100, ident_1);
    buf.AddPlu("2", 1, 100, ident_1);
    // A negative quantity is written; only a zero quantity drops the line.
    buf.AddPlu("3", -1, -100, ident_1);
    buf.AddPlu("4", 1, 100, ident_1);
    // Index 1 is the second line added, code 2, which this flag leaves out.
    buf.SetSaveFlag(1, false);
    EXPECT_EQ(Written(buf), "[TOWAROWE]\r\nPLU;3;;-1;-100\r\nPLU;4;;1;100\r\n" + kEmptyTail);
}

TEST(ImportFileTest, BadIdentifierStopsTheWriteAfterTheLinesBeforeIt) {
    TempDir dir;
    KSImpBuf buf;
    buf.AddPlu("1", 1, 1, ident_1);
    // Identifier 3 is neither field; the write stops with an error when it reaches this line.
    buf.AddPlu("2", 1, 1, static_cast<e_identifier>(3));
    // A zero-quantity line is left out before its identifier is looked at, so identifier 7 raises
    // nothing, as the last part of the test shows.
    buf.AddPlu("3", 0, 1, static_cast<e_identifier>(7));  // not written, so not checked
    WriteBytes(dir.File("f"), "the previous import\r\n");
    EXPECT_EQ(MessageOf([&] { buf.Save(dir.File("f"), false); }),
              "KSExpBuf::WriteToFile() - nieprawid\xB3owy ident");
    // The lines before the bad one never reach the file the host reads.
    EXPECT_EQ(ReadBytes(dir.File("f")), "the previous import\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left";

    KSImpBuf skipped;
    skipped.AddPlu("3", 0, 1, static_cast<e_identifier>(7));
    EXPECT_EQ(Written(skipped), "[TOWAROWE]\r\n" + kEmptyTail);
}

TEST(ImportFileTest, FiskZPluDropsTheVatLines) {
    KSImpBuf buf;
    buf.AddBruTax(1, 100);
    // With FiskZPlu set the VAT lines are left out, so [FINANSOWE] starts directly with WPLATY.
    buf.FiskZPlu = true;
    const std::string text = Written(buf);
    EXPECT_EQ(text.find("VAT;"), std::string::npos);
    EXPECT_NE(text.find("\r\n[FINANSOWE]\r\nWPLATY;0\r\n"), std::string::npos);
    EXPECT_NE(text.find("FISK_Z_PLU;T\r\n"), std::string::npos);
}

TEST(ImportFileTest, FlagsAreWrittenAsTAndN) {
    KSImpBuf buf;
    buf.FiskZPlu = true;
    buf.NadpiszFisk = true;
    // NADPISZ_OPAK is the only flag that starts true, so it is set false here to show the N.
    buf.NadpiszOpak = false;
    buf.PodsumujOpak = true;
    buf.NadpiszPlu = true;
    buf.DoklejPlu = true;
    const std::string text = Written(buf);
    EXPECT_NE(text.find("FISK_Z_PLU;T\r\nNADPISZ_FISK;T\r\nNADPISZ_OPAK;N\r\nPODSUMUJ_OPAK;T\r\n"
                        "NADPISZ_PLU;T\r\nDOKLEJ_PLU;T\r\n"),
              std::string::npos);
}

TEST(ImportFileTest, RegisterTextLosesTrailingLineEnds) {
    KSImpBuf buf;
    // The trailing line ends are dropped and one CR LF is written, and the register text alone
    // brings in the [STAN_KASY] section without Kas_ActiveKasjerSection.
    buf.AddLinieStanuKasy("KAS_NUMER;1\r\n");  // one more line end from AddLinieStanuKasy
    const std::string text = Written(buf);
    EXPECT_NE(text.find("IL_LINII_PAR;0\r\n\r\n[STAN_KASY]\r\nKAS_NUMER;1\r\n\r\n[FLAGI]"),
              std::string::npos);
}

TEST(ImportFileTest, HoursReportSkipsEmptyHoursAndIgnoresBadHours) {
    KSImpBuf buf;
    // Hours 24 and -1 lie outside 0 to 23 and are ignored.
    buf.AddGodzinowy(24, 100, 1, 1);
    buf.AddGodzinowy(-1, 100, 1, 1);
    buf.AddGodzinowy(0, 0, 5, 5);  // counts without value are not reported
    // Both hour-23 entries add up: value 7 + 3 = 10, first count 1 + 1 = 2, second count 2 + 0 =
    // 2.
    buf.AddGodzinowy(23, 7, 1, 2);
    buf.AddGodzinowy(23, 3, 1, 0);
    const std::string text = Written(buf);
    EXPECT_NE(text.find("\r\n[RAPORT_GODZINOWY]\r\nGODZ;23;10;2;2\r\n\r\n[RAPORT_WALUTOWY]"),
              std::string::npos);
}

TEST(ImportFileTest, ParametersReplaceAndRemove) {
    KSImpBuf buf;
    buf.AddParameter("A", "1");
    // The equals sign in the value comes out as a field separator: KASPAR;B;x;y.
    buf.AddParameter("B", "x=y");
    // A repeated name replaces the value and keeps its first place, so A;2 is written before B.
    buf.AddParameter("A", "2");
    buf.AddParameter("C", "3");
    // An empty value removes C, and D, never given a value, is not written at all.
    buf.AddParameter("C", "");
    buf.AddParameter("D", "");
    const std::string text = Written(buf);
    EXPECT_NE(text.find("\r\n[OPERACJE]\r\nKASPAR;A;2\r\nKASPAR;B;x;y\r\n\r\n[RAPORT_GODZINOWY]"),
              std::string::npos);
}

TEST(ImportFileTest, ClearKeepsFlagsParametersAndRegisterText) {
    KSImpBuf buf;
    buf.NadpiszPlu = true;
    buf.AddParameter("A", "1");
    buf.AddLinieStanuKasy("KAS_NUMER;4");
    buf.AddPlu("1", 1, 1, ident_1);
    buf.AddBruTax(1, 1);
    buf.AddPayIn(5);
    buf.AddGodzinowy(3, 1, 1, 1);
    buf.AddLiniaParEx("1", 1, 1, 1, "", 0, 1, 1, ident_1);
    // Clear empties the goods, totals, hours and receipt lines but keeps the flags, the parameters
    // and the register text, as the file below shows.
    buf.Clear();
    EXPECT_EQ(buf.CountPlu(), 0);
    EXPECT_EQ(buf.LiniePar(), "");
    EXPECT_EQ(Written(buf),
              "[TOWAROWE]\r\n\r\n[OPERACJE]\r\nKASPAR;A;1\r\n"
              "\r\n[RAPORT_GODZINOWY]\r\n\r\n[RAPORT_WALUTOWY]\r\n\r\n[FINANSOWE]\r\n"
              "WPLATY;0\r\nWYPLATY;0\r\nRABATY;0\r\nZWROT_OPAKOWAN;0\r\nSPRZEDAZ_OPAKOWAN;0\r\n"
              "FPLATN_BON;0\r\nFPLATN_CZEK;0\r\nFPLATN_KARTA;0\r\nFPLATN_INNE;0\r\n"
              "IL_KOSZYKOW;0\r\nIL_LINII_PAR;0\r\n"
              "\r\n[STAN_KASY]\r\nKAS_NUMER;4\r\n"
              "\r\n[FLAGI]\r\nDATA_SPRZEDAZY;1899-12-30 00:00:00\r\n"
              "FISK_Z_PLU;N\r\nNADPISZ_FISK;N\r\nNADPISZ_OPAK;T\r\nPODSUMUJ_OPAK;N\r\n"
              "NADPISZ_PLU;T\r\nDOKLEJ_PLU;N\r\n");
}

TEST(ImportFileTest, CountersWrapInsteadOfOverflowing) {
    KSImpBuf buf;
    // Counters wrap in two's complement: 2147483647 + 1 gives -2147483648.
    buf.AddKoszyk(2147483647);
    buf.AddKoszyk(1);
    // -2147483648 + -1 wraps to 2147483647.
    buf.AddLiniaPar(-2147483647 - 1);
    buf.AddLiniaPar(-1);
    // The hour's first count wraps, 2147483647 + 2 = -2147483647, while its value is 1 + 1 = 2.
    buf.AddGodzinowy(5, 1, 2147483647, 0);
    buf.AddGodzinowy(5, 1, 2, 0);
    buf.Kas_SetNumer(1);
    // 2147483647 added twice wraps to -2.
    buf.Kas_AddParagonow(2147483647);
    buf.Kas_AddParagonow(2147483647);
    buf.Kas_ActiveKasjerSection();
    const std::string text = Written(buf);
    EXPECT_NE(text.find("IL_KOSZYKOW;-2147483648\r\nIL_LINII_PAR;2147483647\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("GODZ;5;2;-2147483647;0\r\n"), std::string::npos);
    EXPECT_NE(text.find("KAS_PARAGONOW;-2\r\n"), std::string::npos);
}

TEST(ImportFileTest, SaveReplacesALongerFileAndWriteToFileAppendsAtThePointer) {
    TempDir dir;
    const std::string path = dir.File("import.txt");
    WriteBytes(path, std::string(5000, 'x'));
    KSImpBuf buf;
    // Save leaves no trace of the 5000 bytes already in the file.
    buf.Save(path, false);
    EXPECT_EQ(ReadBytes(path), "[TOWAROWE]\r\n" + kEmptyTail);

    WriteBytes(path, "HEAD");
    TMFile file;
    file.SetPath(path);
    file.SetReadOnly(false);
    file.Open();
    // WriteToFile writes at the file's current position, so moving to the end puts the import
    // after HEAD.
    file.SetPointer(file.GetSize());
    buf.WriteToFile(file, false);
    file.Close();
    EXPECT_EQ(ReadBytes(path), "HEAD[TOWAROWE]\r\n" + kEmptyTail);
}

// Fails the n-th write or close of a file (0: none) and, before every write, lets a reader look
// at the file the host reads.
class FailingSaveEnv : public platform::EnvWrapper {
public:
    // Wraps the current environment and counts writes and closes across every file it opens, so
    // failAt numbers them in the order the save issues them.
    FailingSaveEnv(int failAt, std::function<void()> reader)
        : platform::EnvWrapper(platform::env()), failAt_(failAt), reader_(std::move(reader)) {}
    platform::Status OpenFile(const std::string& p, platform::FileMode m,
                              std::unique_ptr<platform::File>& f) override {
        platform::Status opened = target().OpenFile(p, m, f);
        // Only a file that opened is wrapped; a failed open passes through untouched.
        if (opened) f = std::make_unique<Hooked>(*this, std::move(f));
        return opened;
    }
    int calls = 0;

private:
    class Hooked : public platform::File {
    public:
        Hooked(FailingSaveEnv& env, std::unique_ptr<platform::File> file)
            : env_(env), file_(std::move(file)) {}
        platform::Status Read(void* b, std::size_t n, std::size_t& got) override {
            return file_->Read(b, n, got);
        }
        platform::Status Write(const void* b, std::size_t n) override {
            // The reader runs before the write is tried, so it also looks just before the write
            // that fails.
            env_.reader_();
            return env_.Fails() ? platform::Status::Error("Cannot write file: disk full")
                                : file_->Write(b, n);
        }
        platform::Status Seek(std::int64_t o, int origin) override { return file_->Seek(o, origin); }
        std::int64_t Tell() override { return file_->Tell(); }
        platform::Status Truncate(std::int64_t size) override { return file_->Truncate(size); }
        platform::Status Close() override {
            // The real file is closed before the failure is reported, so a failed close still
            // releases it.
            platform::Status closed = file_->Close();
            return env_.Fails() ? platform::Status::Error("Cannot write file: disk full") : closed;
        }

    private:
        FailingSaveEnv& env_;
        std::unique_ptr<platform::File> file_;
    };
    // Pre-increment makes the first write or close number 1, so failAt 0 never matches.
    bool Fails() { return ++calls == failAt_; }
    int failAt_;
    std::function<void()> reader_;
};

// The host reads the import file as soon as it is there. A save that fails at any write or at
// the close leaves the previous file whole and no temporary file; a reader looking meanwhile
// always finds the previous file, whole; a save that succeeds leaves exactly the new file.
TEST(ImportFileTest, SaveFailingMidwayLeavesThePreviousFileWhole) {
    FakePauses pauses;
    KSImpBuf buf;
    // 20000 goods lines make the file large enough to need several writes, which the assertion
    // below checks.
    for (int i = 1; i <= 20000; ++i) buf.AddPlu(std::to_string(i), 1, 1, ident_1);
    const std::string expected = Written(buf);
    ASSERT_GT(expected.size(), 4u * 65536) << "several writes";
    const std::string previous = "the previous import\r\n";
    // failAt 0 is a run with no failure that also counts the calls; each later pass fails one more
    // call in turn, and the loop ends at the first failAt beyond that count, which again fails
    // nothing.
    for (int failAt = 0;; ++failAt) {
        SCOPED_TRACE(failAt);
        TempDir dir;
        const std::string path = dir.File("import.txt");
        WriteBytes(path, previous);
        int looks = 0;
        FailingSaveEnv os(failAt, [&] {
            ++looks;
            // Before every write the target still holds the previous import, so the new text is
            // kept elsewhere until the end.
            EXPECT_EQ(ReadBytes(path), previous);
        });
        std::string message;
        {
            platform::ScopedEnv scope(os);
            message = MessageOf([&] { buf.Save(path, false); });
        }
        EXPECT_GT(looks, 0);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator()),
                  1)
            << "no temporary file is left";
        if (failAt == 0 || failAt > os.calls) {
            EXPECT_EQ(message, "(no exception)");
            EXPECT_EQ(ReadBytes(path), expected);
            if (failAt > os.calls) break;  // every write and the close have failed once
            continue;
        }
        // The error names the target path, whichever call failed.
        EXPECT_EQ(message, "Cannot write file \"" + path + "\"");
        EXPECT_EQ(ReadBytes(path), previous);
    }
}

TEST(ImportFileTest, SaveIntoAMissingDirectoryFails) {
    TempDir dir;
    KSImpBuf buf;
    // Both the whole-file save and the single-receipt save report a missing directory as an
    // input/output error.
    EXPECT_THROW(buf.Save(dir.File("none") + "/import.txt", false), EInOutError);
    EXPECT_THROW(buf.SaveOneParag(dir.File("none") + "/par.txt"), EInOutError);
}

TEST(ImportFileTest, AmountsAreRoundedWholeNumbers) {
    KSImpBuf buf;
    // Amounts are rounded to whole numbers: 2.4 gives 2 and 1234.6 gives 1235.
    buf.AddPlu("1", 2.4L, 1234.6L, ident_1);
    // 1e20 is printed in full, though it lies past the range of a 64-bit integer.
    buf.AddPlu("2", 1, 1e20L, ident_1);
    const std::string text = Written(buf);
    EXPECT_NE(text.find("PLU;1;;2;1235\r\nPLU;2;;1;100000000000000000000\r\n"), std::string::npos);
}

TEST(ReceiptLineTextTest, AddLiniaParExFieldsAndSaveOneParag) {
    struct Case {
        const char* name;
        int identifier;
        bool defaultIdent2;
        int n1, n2;
        const char* line;
    };
    // A count of -1 is written as an empty field, while 0 is written as 0; identifier 0 follows
    // DomyslnyIdent2.
    const Case cases[] = {
        {"first field", 1, false, 3, 4, "PAR;590;;2;1500;-30;opis;2025-03-07 12:00:00;3;4\r\n"},
        {"second field", 2, false, 0, 0, "PAR;;590;2;1500;-30;opis;2025-03-07 12:00:00;0;0\r\n"},
        {"default is 1", 0, false, -1, 5, "PAR;590;;2;1500;-30;opis;2025-03-07 12:00:00;;5\r\n"},
        {"default is 2", 0, true, 7, -1, "PAR;;590;2;1500;-30;opis;2025-03-07 12:00:00;7;\r\n"},
    };
    for (const Case& c : cases) {
        KSImpBuf buf;
        buf.DomyslnyIdent2 = c.defaultIdent2;
        buf.AddLiniaParEx("590", 2, 1500, -30, "opis", At(2025, 3, 7, 12), c.n1, c.n2,
                          static_cast<e_identifier>(c.identifier));
        // LiniePar holds the receipt lines as text, each ending in CR LF.
        EXPECT_EQ(buf.LiniePar(), c.line) << c.name;
    }

    KSImpBuf buf;
    buf.AddLiniaParEx("1", 1, 1, 1, "a", At(2025, 1, 1), 1, 2, ident_1);
    buf.AddLiniaParEx("2", 1, 1, 1, "b", At(2025, 1, 1), -1, -1, ident_2);
    // An invalid identifier throws before anything is appended, so the saved text below has only
    // the two earlier lines.
    EXPECT_EQ(MessageOf([&] {
                  buf.AddLiniaParEx("3", 1, 1, 1, "c", 0, 1, 1, static_cast<e_identifier>(-1));
              }),
              "KSExpBuf::AddLiniaParEx() - nieprawid\xB3owy _ident");
    TempDir dir;
    WriteBytes(dir.File("par.txt"), std::string(300, 'z'));
    // The 300 bytes already in the file are replaced, not overwritten only in part.
    buf.SaveOneParag(dir.File("par.txt"));
    const std::string expected = "PAR;1;;1;1;1;a;2025-01-01 00:00:00;1;2\r\n"
                                 "PAR;;2;1;1;1;b;2025-01-01 00:00:00;;\r\n";
    EXPECT_EQ(ReadBytes(dir.File("par.txt")), expected);
    EXPECT_EQ(buf.LiniePar(), expected);  // the text stays in the buffer
}

TEST(GoodsThrottleTest, PausesAfterEveryPeriodOfRows) {
    {
        FakePauses pauses(0.5e-6);  // the first 0.1 s is over after the third row
        KSImpBuf buf;
        // The period becomes the three rows done within the first 0.1 s, and each further period
        // brings one pause of 20, giving the two sleeps below.
        for (int i = 0; i < 10; ++i) buf.AddPlu(std::to_string(i), 1, 1, ident_1);
        Written(buf);
        EXPECT_EQ(FakePauses::sleeps(), (std::vector<int>{20, 20}));  // rows 6 and 9
    }
    {
        FakePauses pauses(0);  // a fast write never pauses
        KSImpBuf buf;
        for (int i = 0; i < 10; ++i) buf.AddPlu(std::to_string(i), 0, 1, ident_1);
        Written(buf);
        EXPECT_TRUE(FakePauses::sleeps().empty());
    }
    {
        FakePauses pauses(2e-6);  // slow: every row counts, skipped rows too
        // The throttle is driven directly here, with one RowDone per row and no buffer.
        importpause::GoodsThrottle throttle;
        for (int i = 0; i < 4; ++i) throttle.RowDone();
        // Each row alone outlasts 0.1 s, so the period is one row and, after the first row, every
        // row pauses: 3 sleeps for 4 rows.
        EXPECT_EQ(throttle.Period(), 1);
        EXPECT_EQ(FakePauses::sleeps().size(), 3u);
    }
}

}  // namespace
