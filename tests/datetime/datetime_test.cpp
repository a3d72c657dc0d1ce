// SPDX-License-Identifier: MIT
// The date-time records: conversions, texts and the binary file form.
#include "orrery.h"

#include "support.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// 2006-11-05 09:07:03 UTC, a Sunday, day 308 of the year counted from 0.
constexpr long kMoment = 1162717623L;
// 2006-12-31 20:00:00 UTC: already 2007 nine hours east.
constexpr long kNewYearEve = 1167595200L;

// Pins the time zone for one test and restores the old one afterwards.
class TimeZone : public ModelTest {
  protected:
    // Can be called again within a test, as the table of local times does.
    void Set(const char *tz) { zone_.Set(tz); }

  private:
    // Lives as long as the fixture object, which GoogleTest creates anew for each test.
    ScopedTimeZone zone_;
};

// The calendar part of a QV_DATETIME without ltime, so comparing two of these says nothing about
// ltime and tests check that separately. The int members print as numbers even if the record
// stores a character type.
struct Fields {
    int year, month, day, hour, minute, second;
};

// Brace initialization forbids narrowing, so this stops compiling if a record field becomes wider
// than int.
Fields Of(const QV_DATETIME &r) { return {r.year, r.month, r.day, r.hour, r.minute, r.second}; }

// EXPECT_EQ needs this to compare two Fields.
bool operator==(const Fields &a, const Fields &b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

// GoogleTest picks this up to print a failed comparison; otherwise it would dump the bytes of the
// struct.
std::ostream &operator<<(std::ostream &os, const Fields &f) {
    return os << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":" << f.second;
}

// ------------------------------------------------------------ conversions

TEST_F(TimeZone, UtcFieldsDoNotDependOnTheZone) {
    // With a zone nine hours off, a slip into local time would show hour 18 instead of 9.
    Set("KST-9");
    QV_DATETIME r{};
    // A marker: the conversion fills the calendar fields and must not store the time it was given.
    r.ltime = 55;
    QV_DATETIME_GetUTC(&r, kMoment);
    EXPECT_EQ(Of(r), (Fields{2006, 11, 5, 9, 7, 3}));
    EXPECT_EQ(r.ltime, 55);
}

TEST_F(TimeZone, LocalFieldsFollowTheZone) {
    // At 20:00 UTC on New Year's Eve, nine hours more make 05:00 on 1 January, so year, month and
    // day all have to follow the zone. Time 0 is an ordinary value and gives the start of 1970,
    // not an empty record.
    const struct {
        const char *tz;
        long t;
        Fields want;
    } cases[] = {
        {"UTC0", kMoment, {2006, 11, 5, 9, 7, 3}},
        {"KST-9", kMoment, {2006, 11, 5, 18, 7, 3}},
        {"KST-9", kNewYearEve, {2007, 1, 1, 5, 0, 0}},
        {"UTC0", kNewYearEve, {2006, 12, 31, 20, 0, 0}},
        {"UTC0", 0, {1970, 1, 1, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        Set(c.tz);
        QV_DATETIME r{};
        r.ltime = -3;
        QV_DATETIME_Get(&r, c.t);
        EXPECT_EQ(Of(r), c.want) << c.tz << " " << c.t;
        // The local conversion leaves ltime alone as well; storing the time is the job of the
        // Current functions.
        EXPECT_EQ(r.ltime, -3);
    }
}

TEST_F(TimeZone, SecondRecordCarriesWeekdayYeardayAndDst) {
    Set("KST-9");
    QV_DATETIME2 r{};
    QV_DATETIME2_Get(&r, kMoment);
    EXPECT_EQ(r.year, 2006);
    EXPECT_EQ(r.month, 11);
    EXPECT_EQ(r.day, 5);
    EXPECT_EQ(r.hour, 18);
    EXPECT_EQ(r.minute, 7);
    EXPECT_EQ(r.second, 3);
    EXPECT_EQ(r.wday, 0);
    // October ends after 304 days in a common year, so 1 November is day 304 and the 5th is day
    // 308.
    EXPECT_EQ(r.yday, 308);
    EXPECT_EQ(r.isdst, 0);
    // The same record is filled again, so the old weekday and day of the year have to be
    // overwritten, including with 0.
    QV_DATETIME2_Get(&r, kNewYearEve);
    EXPECT_EQ(r.year, 2007);
    EXPECT_EQ(r.wday, 1);
    EXPECT_EQ(r.yday, 0);
}

TEST_F(TimeZone, CurrentThenGetWithItsOwnTimeChangesNothing) {
    Set("KST-9");
    QV_DATETIME r{};
    // The clock is read on both sides because the stored second may be any in between.
    long before = static_cast<long>(std::time(nullptr));
    QV_DATETIME_Get_Current(&r);
    long after = static_cast<long>(std::time(nullptr));
    EXPECT_GE(r.ltime, before);
    EXPECT_LE(r.ltime, after);
    QV_DATETIME copy = r;
    // Converting the stored time again must give the same fields, which ties ltime and the
    // calendar fields to one moment. A second clock reading inside the Current function could
    // break this at a second boundary.
    QV_DATETIME_Get(&r, r.ltime);
    EXPECT_EQ(Of(r), Of(copy));
    EXPECT_EQ(r.ltime, copy.ltime);

    QV_DATETIME_GetUTC_Current(&r);
    copy = r;
    QV_DATETIME_GetUTC(&r, r.ltime);
    EXPECT_EQ(Of(r), Of(copy));
    // Two equal records could both be blank, so this also asks for a plausible year.
    EXPECT_GE(r.year, 2006);
}

TEST(DateTimeReset, KeepsTheTimeValue) {
    // The seventh value is ltime, and it is the one field that survives a reset.
    QV_DATETIME r{2006, 11, 5, 9, 7, 3, 1000};
    QV_DATETIME_Reset(&r);
    EXPECT_EQ(Of(r), (Fields{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.ltime, 1000);
    // This record has no ltime; after the six common fields come wday, yday and isdst, and all of
    // them are cleared.
    QV_DATETIME2 r2{2006, 11, 5, 9, 7, 3, 0, 308, 1};
    QV_DATETIME2_Reset(&r2);
    EXPECT_EQ(r2.year, 0);
    EXPECT_EQ(r2.second, 0);
    EXPECT_EQ(r2.wday, 0);
    EXPECT_EQ(r2.yday, 0);
    EXPECT_EQ(r2.isdst, 0);
}

// A time the platform cannot convert (or whose year the 16-bit field cannot
// hold) leaves the record as it was.
TEST_F(TimeZone, UnconvertibleTimesLeaveTheRecord) {
    Set("UTC0");
    std::vector<long> bad;
    // Which times fail depends on the platform: a negative time, for example, is refused by some C
    // libraries and converted by others. gmtime is therefore asked at run time.
    for (long t : {LONG_MAX, LONG_MIN, -1L}) {
        std::time_t tt = static_cast<std::time_t>(t);
        if (std::gmtime(&tt) == nullptr)
            bad.push_back(t);
    }
#if LONG_MAX > 0x7FFFFFFFL
    // 2147483647000 seconds are about 68,000 years, which passes the largest 16-bit year, 65535,
    // although gmtime may well convert it. The product needs a 64-bit long, hence the condition.
    bad.push_back(2147483647L * 1000L); // about the year 70000
#endif
    // With an empty list the loop below would pass without testing anything.
    ASSERT_FALSE(bad.empty());
    for (long t : bad) {
        QV_DATETIME r{2006, 11, 5, 9, 7, 3, 77};
        QV_DATETIME_Get(&r, t);
        EXPECT_EQ(Of(r), (Fields{2006, 11, 5, 9, 7, 3})) << t;
        QV_DATETIME_GetUTC(&r, t);
        EXPECT_EQ(Of(r), (Fields{2006, 11, 5, 9, 7, 3})) << t;
        EXPECT_EQ(r.ltime, 77);
        // Other values than in the first record; year and yday, near the two ends, stand for the
        // whole record.
        QV_DATETIME2 r2{1, 2, 3, 4, 5, 6, 0, 9, 0};
        QV_DATETIME2_Get(&r2, t);
        EXPECT_EQ(r2.year, 1);
        EXPECT_EQ(r2.yday, 9);
    }
}

// ------------------------------------------------------------------ texts

TEST(DateTimeText, FixedFormats) {
    QV_DATETIME r{2006, 11, 5, 9, 7, 3, 0};
    // Modes 0 and 1 are the two date styles and 10 is the time; 20 and 21 join those dates with
    // that time.
    const struct {
        int mode;
        const char *utf8;
    } cases[] = {
        {0, "2006-11-05"},
        {1, u8"2006\uB144 11\uC6D4 5\uC77C"},
        {10, "09:07:03"},
        {20, "2006-11-05 09:07:03"},
        {21, u8"2006\uB144 11\uC6D4 5\uC77C 09:07:03"},
    };
    for (const auto &c : cases) {
        char str[128] = "untouched";
        QV_DATETIME_Generate_String(&r, str, c.mode);
        EXPECT_EQ(rt::Cp949ToUtf8(str), c.utf8) << c.mode;
    }
}

TEST(DateTimeText, KoreanFormatIsCp949Bytes) {
    QV_DATETIME r{2006, 11, 5, 9, 7, 3, 0};
    char str[64];
    QV_DATETIME_Generate_String(&r, str, 1);
    // Checks the bytes without the converter, so an error shared by both directions cannot hide.
    EXPECT_STREQ(str, "2006\xB3\xE2 11\xBF\xF9 5\xC0\xCF");
}

TEST(DateTimeText, UnknownModesLeaveTheText) {
    QV_DATETIME r{2006, 11, 5, 9, 7, 3, 0};
    // Neighbours of the valid modes. 30 is absent because it takes the format from the text buffer
    // itself.
    for (int mode : {2, -1, 11, 22, 29, 31, 100}) {
        char str[32] = "as it was";
        QV_DATETIME_Generate_String(&r, str, mode);
        EXPECT_STREQ(str, "as it was") << mode;
    }
}

TEST(DateTimeText, CallerFormat) {
    QV_DATETIME r{2006, 11, 5, 9, 7, 3, 0};
    // 96 characters and the four of the conversion make a format of exactly 100, one more than is
    // accepted.
    const std::string tooLong = std::string(96, 'x') + "%04d";
    // At most six values are available, so a seventh conversion is refused. They are passed in the
    // order year to second: 2006 is 7d6 in hexadecimal and 11 is 13 in octal.
    const struct {
        std::string format;
        const char *want; // nullptr: unchanged
    } cases[] = {
        {"%04d%02d%02d_%02d%02d%02d", "20061105_090703"},
        {"%04d%02d%02d", "20061105"},
        {"%d/%d/%d %d:%d:%d", "2006/11/5 9:7:3"},
        {"%x %o %%", "7d6 13 %"},
        {"", ""},
        {"no values", "no values"},
        {std::string(99, 'y'), nullptr}, // fits: written as it is
        {"%s", nullptr},
        {"%d%d%d%d%d%d%d", nullptr},
        {"%n", nullptr},
        {"%ld-%d", nullptr},
        {"%f", nullptr},
        {"%*d", nullptr},
        {tooLong, nullptr},
    };
    for (const auto &c : cases) {
        char str[256];
        // In mode 30 the buffer carries the format in and the text out.
        std::strcpy(str, c.format.c_str());
        QV_DATETIME_Generate_String(&r, str, 30);
        // A refused format leaves the buffer as it was, so what is expected then is the format
        // itself.
        EXPECT_EQ(std::string(str), c.want ? std::string(c.want) : c.format) << c.format;
    }
}

// ------------------------------------------------------------ binary form

// Four QV_DATETIME records then three QV_DATETIME2 records, as written by
// the native build (tests/datetime/fixtures/records.bin holds the same bytes).
const unsigned char kFixture[] = {
    0xd6, 0x07, 0x0b, 0x05, 0x09, 0x07, 0x03, 0xcf, 0x07, 0x0c, 0x1f, 0x17, 0x3b, 0x3b, 0xf6, 0x07, 0x01,
    0x13, 0x03, 0x0e, 0x07, 0xff, 0xff, 0xff, 0x7f, 0x80, 0x3c, 0x3d, 0xd6, 0x07, 0x0b, 0x05, 0x09, 0x07,
    0x03, 0x00, 0x34, 0x01, 0x00, 0xe8, 0x07, 0x02, 0x1d, 0x0c, 0x00, 0x00, 0x04, 0x3b, 0x00, 0x01, 0xff,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
};
// The length is given explicitly because the data contains zero bytes, at which a plain C string
// would end.
const std::string kFixtureBytes(reinterpret_cast<const char *>(kFixture), sizeof kFixture);

// The last value in each row is ltime, which has no place in the file. The fourth record puts
// fields at the limits of their stored width, and shows that impossible dates pass through
// unchecked.
QV_DATETIME kRecords[4] = {{2006, 11, 5, 9, 7, 3, 111},
                           {1999, 12, 31, 23, 59, 59, 222},
                           {2038, 1, 19, 3, 14, 7, 333},
                           {65535, -1, 127, -128, 60, 61, 444}};
// Here too the last record is no real date: the 16-bit year and yday are unsigned, while the
// one-byte fields keep -1.
QV_DATETIME2 kRecords2[3] = {{2006, 11, 5, 9, 7, 3, 0, 308, 0},
                             {2024, 2, 29, 12, 0, 0, 4, 59, 1},
                             {65535, -1, -1, -1, -1, -1, -1, 65535, -1}};

// Compares field by field, since a memcmp would also compare any padding between the fields.
bool Same(const QV_DATETIME2 &a, const QV_DATETIME2 &b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.wday == b.wday && a.yday == b.yday && a.isdst == b.isdst;
}

class DateTimeFile : public ModelTest {};

TEST_F(DateTimeFile, SingleRecordsAreByteExact) {
    std::string path = TempPath("one.bin");
    // Binary mode matters: in text mode Windows would expand a byte of value 10 into two.
    FILE *fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    // A nonzero ltime would show up in the file if it were written.
    QV_DATETIME one{2006, 11, 5, 9, 7, 3, 123456};
    EXPECT_EQ(fwrite_QV_DATETIME(&one, 1, fp), 1);
    QV_DATETIME2 two{2006, 11, 5, 9, 7, 3, 0, 308, 0};
    EXPECT_EQ(fwrite_QV_DATETIME2(&two, 1, fp), 1);
    std::fclose(fp);
    // Read after fclose, which flushes the buffered output. The records take 7 and 11 bytes
    // without padding, year and yday as two bytes with the low one first, so 2006, or 0x07D6,
    // becomes D6 07. The length 18 keeps the zero bytes in the expected string.
    EXPECT_EQ(ReadFile(path), std::string("\xD6\x07\x0B\x05\x09\x07\x03"
                                          "\xD6\x07\x0B\x05\x09\x07\x03\x00\x34\x01\x00",
                                          18));
    std::remove(path.c_str());
}

TEST_F(DateTimeFile, WritesTheFixtureExactly) {
    std::string path = TempPath("fixture.bin");
    FILE *fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(fwrite_QV_DATETIME(kRecords, 4, fp), 4);
    // The second array follows on the same stream, so this order must match the fixture.
    EXPECT_EQ(fwrite_QV_DATETIME2(kRecords2, 3, fp), 3);
    std::fclose(fp);
    EXPECT_EQ(ReadFile(path), kFixtureBytes);
    std::remove(path.c_str());
}

TEST_F(DateTimeFile, ReadsTheFixtureBack) {
    std::string path = TempPath("fixture.bin");
    WriteFile(path, kFixtureBytes);
    FILE *fp = std::fopen(path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    QV_DATETIME got[4];
    // A marker to show that reading leaves ltime untouched.
    for (QV_DATETIME &g : got)
        g.ltime = -42;
    QV_DATETIME2 got2[3] = {};
    EXPECT_EQ(fread_QV_DATETIME(got, 4, fp), 4);
    EXPECT_EQ(fread_QV_DATETIME2(got2, 3, fp), 3);
    // Nothing may be left over, which proves that the two reads used up exactly the stored sizes.
    EXPECT_EQ(std::fgetc(fp), EOF);
    std::fclose(fp);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Of(got[k]), Of(kRecords[k])) << k;
        EXPECT_EQ(got[k].ltime, -42) << "ltime is never read";
    }
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(Same(got2[k], kRecords2[k])) << k;
    std::remove(path.c_str());
}

// The checked-in fixture was written by the native build; every target must
// read its bytes as the embedded copy says. The source tree is found through
// this file's own path, which the 32-bit build under wine sees as well.
TEST_F(DateTimeFile, CheckedInFixtureMatches) {
    std::string source = __FILE__;
    // Either kind of slash may separate the path, depending on the compiler's platform.
    std::string::size_type slash = source.find_last_of("/\\");
    ASSERT_NE(slash, std::string::npos);
    std::string path = source.substr(0, slash + 1) + "fixtures/records.bin";
    FILE *fp = std::fopen(path.c_str(), "rb");
    // The compiler may record a path that cannot be reached where the test runs, so an unopened
    // file skips the test instead of failing it.
    if (!fp)
        GTEST_SKIP() << "source tree not reachable: " << path;
    QV_DATETIME got[4];
    QV_DATETIME2 got2[3];
    EXPECT_EQ(fread_QV_DATETIME(got, 4, fp), 4);
    EXPECT_EQ(fread_QV_DATETIME2(got2, 3, fp), 3);
    std::fclose(fp);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Of(got[k]), Of(kRecords[k])) << k;
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(Same(got2[k], kRecords2[k])) << k;
    // Also compares the raw bytes, so the checked-in file and the embedded copy cannot drift
    // apart.
    EXPECT_EQ(ReadFile(path), kFixtureBytes);
}

TEST_F(DateTimeFile, ShortFileReportsNumMinusOne) {
    std::string path = TempPath("short.bin");
    // Three whole records of 7 bytes, though five are asked for below.
    WriteFile(path, kFixtureBytes.substr(0, 3 * 7));
    FILE *fp = std::fopen(path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    QV_DATETIME got[5];
    for (QV_DATETIME &g : got)
        g = QV_DATETIME{1, 2, 3, 4, 5, 6, 7};
    // A failed read returns the requested number less one, here 5 - 1 = 4, although three records
    // arrived. Callers can detect a failure from it but cannot count records.
    EXPECT_EQ(fread_QV_DATETIME(got, 5, fp), 4);
    std::fclose(fp);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Of(got[k]), Of(kRecords[k])) << k;
    // The record where the data ran out keeps its former contents.
    EXPECT_EQ(Of(got[3]), (Fields{1, 2, 3, 4, 5, 6}));
    std::remove(path.c_str());
}

TEST_F(DateTimeFile, RecordCutInsideKeepsTheFieldsRead) {
    std::string path = TempPath("cut.bin");
    // Offset 28 skips the four 7-byte records. The 4 extra bytes cover the two-byte year, the
    // month and the day of the next record.
    WriteFile(path, kFixtureBytes.substr(28, 11 + 4)); // one QV_DATETIME2 and 4 bytes
    FILE *fp = std::fopen(path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    QV_DATETIME2 got[2];
    for (QV_DATETIME2 &g : got)
        g = QV_DATETIME2{1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(fread_QV_DATETIME2(got, 2, fp), 1);
    std::fclose(fp);
    EXPECT_TRUE(Same(got[0], kRecords2[0]));
    EXPECT_EQ(got[1].year, 2024);
    EXPECT_EQ(got[1].month, 2);
    EXPECT_EQ(got[1].day, 29);
    // The data ended before the hour, so it and the later fields keep the 1 set beforehand; there
    // is no rollback of the fields already read.
    EXPECT_EQ(got[1].hour, 1);
    EXPECT_EQ(got[1].isdst, 1);
    std::remove(path.c_str());
}

TEST_F(DateTimeFile, NothingTransferredForNumBelowOne) {
    std::string path = TempPath("none.bin");
    FILE *fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(fwrite_QV_DATETIME(kRecords, 0, fp), 0);
    // A count below one comes back as it is, even when negative, and leaves the file empty.
    EXPECT_EQ(fwrite_QV_DATETIME2(kRecords2, -2, fp), -2);
    std::fclose(fp);
    EXPECT_EQ(ReadFile(path), "");
    fp = std::fopen(path.c_str(), "rb");
    // With nothing to read, a null record pointer is accepted.
    EXPECT_EQ(fread_QV_DATETIME(nullptr, 0, fp), 0);
    EXPECT_EQ(fread_QV_DATETIME2(nullptr, -1, fp), -1);
    std::fclose(fp);
    std::remove(path.c_str());
}

TEST_F(DateTimeFile, FailedWriteReportsNumMinusOne) {
    std::string path = TempPath("readonly.bin");
    WriteFile(path, "x");
    FILE *fp = std::fopen(path.c_str(), "rb"); // writes to a read-only stream fail
    ASSERT_NE(fp, nullptr);
    // None of the three records gets written, yet the answer is 3 - 1 = 2, the same rule as for a
    // short read.
    EXPECT_EQ(fwrite_QV_DATETIME(kRecords, 3, fp), 2);
    EXPECT_EQ(fwrite_QV_DATETIME2(kRecords2, 3, fp), 2);
    std::fclose(fp);
    std::remove(path.c_str());
}

TEST_F(DateTimeFile, ThreeRecordsRoundTrip) {
    std::string path = TempPath("three.bin");
    FILE *fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(fwrite_QV_DATETIME(kRecords, 3, fp), 3);
    EXPECT_EQ(fwrite_QV_DATETIME2(kRecords2, 3, fp), 3);
    std::fclose(fp);
    // 21 bytes for the first kind and 33 for the second, 54 in all.
    EXPECT_EQ(ReadFile(path).size(), 3u * 7 + 3u * 11);
    fp = std::fopen(path.c_str(), "rb");
    QV_DATETIME got[3] = {{0, 0, 0, 0, 0, 0, 9}, {0, 0, 0, 0, 0, 0, 9}, {0, 0, 0, 0, 0, 0, 9}};
    QV_DATETIME2 got2[3] = {};
    EXPECT_EQ(fread_QV_DATETIME(got, 3, fp), 3);
    EXPECT_EQ(fread_QV_DATETIME2(got2, 3, fp), 3);
    std::fclose(fp);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Of(got[k]), Of(kRecords[k]));
        // The 9 set before reading survives because the file holds no ltime.
        EXPECT_EQ(got[k].ltime, 9);
        EXPECT_TRUE(Same(got2[k], kRecords2[k]));
    }
    std::remove(path.c_str());
}

} // namespace
} // namespace orrery::test
