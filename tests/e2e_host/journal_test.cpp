// The journal line's text: local times with their offset, and values that cannot split it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "journal.h"

namespace {

void PutZone(const char* tz) {
#if defined(_WIN32)
    _putenv_s("TZ", tz != nullptr ? tz : "");
    _tzset();
#else
    if (tz != nullptr)
        setenv("TZ", tz, 1);
    else
        unsetenv("TZ");
    tzset();
#endif
}

// Sets TZ for one test and puts the earlier value back.
class JournalText : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        had_ = tz != nullptr;
        if (had_) saved_ = tz;
    }
    void TearDown() override { PutZone(had_ ? saved_.c_str() : nullptr); }
    static void Zone(const char* tz) { PutZone(tz); }

private:
    bool had_ = false;
    std::string saved_;
};

#if !defined(_WIN32)  // zone rules in the POSIX form
TEST_F(JournalText, LocalTimeCarriesItsOffsetOnEitherSideOfTheDateLine) {
    const struct {
        const char* zone;
        std::time_t when;
        const char* expected;
    } cases[] = {
        {"UTC0", 1795916000, "2026-11-29T01:33:20+00:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1795916000, "2026-11-29T02:33:20+01:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1782000000, "2026-06-21T02:00:00+02:00"},
        // Half-hour offsets west of Greenwich, across midnight into the day before.
        {"<-0330>3:30", 1795916000, "2026-11-28T22:03:20-03:30"},
        // East of the date line, across midnight into the next year.
        {"<+14>-14", 1798722000, "2027-01-01T03:00:00+14:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        Zone(c.zone);
        EXPECT_EQ(host::IsoLocalTime(c.when), c.expected);
    }
}
#endif

TEST_F(JournalText, ValuesWithTabsAndLineBreaksStayInTheirField) {
    Zone("UTC0");
    host::JournalEntry e;
    e.start = 1795916000;
    e.end = 1795916061;
    e.command = "export --auto";
    e.status = 4;
    e.config = "/srv/shop\tA/skalnix.ini";
    e.counted = true;
    e.goods = 8;
    e.keptBack = 7;
    e.error = "first\r\nsecond\tthird";
    EXPECT_EQ(host::FormatJournalLine(e),
              "start=2026-11-29T01:33:20+00:00\tend=2026-11-29T01:34:21+00:00\t"
              "command=export --auto\tstatus=4\tconfig=/srv/shop A/skalnix.ini\texchange=\t"
              "driver=\tversion=\tgoods=8\tsent=0\twritten=0\twithout_record=0\tkept_back=7\t"
              "not_reported=0\terror=first  second third\n");
    e.counted = false;
    const std::string line = host::FormatJournalLine(e);
    EXPECT_NE(line.find("\tgoods=-\tsent=-\twritten=-\twithout_record=-\tkept_back=-\t"
                        "not_reported=-\t"),
              std::string::npos)
        << line;
}

}  // namespace
