// SPDX-License-Identifier: MIT
// Base-560 numerals and PC identifiers.
#include "orrery.h"

#include "support.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// UTF-8 of one code point in the Hangul syllable block.
std::string Utf8(char32_t cp) {
    // Builds the three-byte form, which is right only for U+0800 to U+FFFF. U+AC00 gives EA B0 80.
    std::string s;
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
    return s;
}

// The digit's syllable from the composition rule, independent of the table.
std::string Composed(int d) {
    // A digit splits in mixed radix as 14 initials * 5 vowels * 8 finals = 560, and these arrays
    // turn the small indices into Unicode jamo indices. For 549, c = 13, v = 3 and f = 5 select
    // 18, 13 and 17, so the code point is 0xAC00 + (18 * 21 + 13) * 28 + 17 = U+D6D5, 훕.
    static const int L[] = {0, 2, 3, 5, 6, 7, 9, 11, 12, 14, 15, 16, 17, 18};
    static const int V[] = {0, 4, 8, 13, 20};
    static const int T[] = {0, 1, 4, 8, 16, 17, 19, 21};
    int c = d / 40, v = d % 40 / 8, f = d % 8;
    return Utf8(0xAC00 + (L[c] * 21 + V[v]) * 28 + T[f]);
}

// The buffer starts without a terminator, so the conversion has to write one itself, even for a
// digit it refuses; the returned string is built by reading up to that terminator.
std::string Digit(int d) {
    char buf[3] = {'x', 'x', 'x'};
    QVSys560_GetSys560Char(static_cast<short>(d), buf);
    return buf;
}

// The numeral functions work on CP949 bytes while the literals here are UTF-8. Inputs go through
// Cp, and results come back through Term so that a failed comparison prints readable text.
std::string Cp(const char *utf8) { return rt::Utf8ToCp949(utf8); }
std::string Term(const std::string &cp949) { return rt::Cp949ToUtf8(cp949); }

TEST(Sys560, TableFollowsTheCompositionRule) {
    for (int d = 0; d < 560; ++d) {
        std::string bytes = Digit(d);
        ASSERT_EQ(bytes.size(), 2u) << d;
        EXPECT_EQ(Term(bytes), Composed(d)) << "digit " << d;
    }
    EXPECT_EQ(Term(Digit(11)), u8"걸");
    EXPECT_EQ(Term(Digit(40)), u8"나");
    // Compared as raw bytes because the second byte, 0x67, is also ASCII 'g'. Text must be walked
    // in two-byte units; a byte-wise search for ASCII could stop inside a syllable.
    EXPECT_EQ(Digit(549), "\xC4\x67"); // 훕, outside KS X 1001
    EXPECT_EQ(Term(Digit(549)), u8"훕");
    EXPECT_EQ(Term(Digit(559)), u8"힝");
}

TEST(Sys560, FindIndexInvertsTheTable) {
    for (int d = 0; d < 560; ++d) {
        std::string b = Digit(d);
        // The first text byte becomes the low byte of the code, so B0 A1 is 0xA1B0. The unsigned
        // casts keep bytes above 0x7F from sign-extending into the high half.
        short code = static_cast<short>(static_cast<unsigned char>(b[0]) | static_cast<unsigned char>(b[1]) << 8);
        EXPECT_EQ(QVSys560_FindIndex(code), d);
    }
    EXPECT_EQ(QVSys560_FindIndex(static_cast<short>(0xA1B0)), 0); // 가 is B0 A1
    // Every other code is no digit.
    int digits = 0;
    // The counter is an int because a short could never pass 32767 and end the loop. The loop
    // above already found 560 codes with different indices, so a total of exactly 560 leaves no
    // room for another accepted code.
    for (int c = -32768; c <= 32767; ++c)
        digits += QVSys560_FindIndex(static_cast<short>(c)) >= 0;
    EXPECT_EQ(digits, 560);
    EXPECT_EQ(QVSys560_FindIndex(0), -1);
    EXPECT_EQ(QVSys560_FindIndex('a' | 'b' << 8), -1);
}

TEST(Sys560, DigitOutsideTheTableWritesNothing) {
    // Takes the nearest neighbours of the range 0..559 and both extremes of short. The expected
    // empty string means a terminator is still stored at the first byte.
    for (int d : {-1, 560, 32767, -32768})
        EXPECT_EQ(Digit(d), "") << d;
}

TEST(Sys560, FlipReversesThePrefix) {
    short a[] = {1, 2, 3, 4, 5};
    QVSys560_FlipShortArray(a, 4);
    EXPECT_EQ(std::vector<short>(a, a + 5), (std::vector<short>{4, 3, 2, 1, 5}));
    QVSys560_FlipShortArray(a, 0);
    QVSys560_FlipShortArray(a, -3);
    QVSys560_FlipShortArray(a, 1);
    EXPECT_EQ(std::vector<short>(a, a + 5), (std::vector<short>{4, 3, 2, 1, 5}));
}

// A count of 0 or less is an empty array, however far below 0 it lies.
TEST(Sys560, CountsOfZeroOrLessTouchNothing) {
    // INT_MIN is listed because n - 1 or -n would overflow there, so a count has to be tested
    // before any arithmetic on it.
    for (int n : {0, -1, -2, INT_MIN + 1, INT_MIN}) {
        short a[] = {46, 337, 12};
        QVSys560_FlipShortArray(a, n);
        EXPECT_EQ(std::vector<short>(a, a + 3), (std::vector<short>{46, 337, 12})) << n;
        // The old text and the 7 below must be replaced: an empty numeral succeeds as "" and as
        // value 0, rather than leaving the outputs alone.
        char str[8] = "xyz";
        EXPECT_EQ(QVSys560_Sys560Number_to_String(a, n, str), 1) << n;
        EXPECT_STREQ(str, "") << n;
        unsigned v = 7;
        EXPECT_EQ(QVSys560_Sys560Number_to_ui(a, n, &v), 1) << n;
        EXPECT_EQ(v, 0u) << n;
    }
}

TEST(Sys560, ValueToDigits) {
    short num[30];
    int n = -1;
    // Digits are stored least significant first: 560 = 0 + 1 * 560 gives {0, 1}. The return value
    // and n both carry the digit count, and zero still takes one digit.
    EXPECT_EQ(QVSys560_ui_to_Sys560Number(560, num, &n), 2);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(std::vector<short>(num, num + 2), (std::vector<short>{0, 1}));
    EXPECT_EQ(QVSys560_ui_to_Sys560Number(0, num, &n), 1);
    EXPECT_EQ(num[0], 0);
    // 560^3 is 175616000 and 560^4 exceeds 2^32, so four digits are the most an unsigned value
    // needs.
    EXPECT_EQ(QVSys560_ui_to_Sys560Number(4294967295u, num, &n), 4);
}

// The text is UTF-8 with the most significant syllable first, the reverse of the digit arrays. For
// example 6699 = 11 * 560 + 539 reads 걸홀.
struct NumeralCase {
    unsigned value;
    const char *text;
};

TEST(Sys560, NumeralsBothWays) {
    const NumeralCase cases[] = {
        {0, u8"가"},           {559, u8"힝"},           {560, u8"각가"},     {561, u8"각각"},
        {313599, u8"힝힝"},    {313600, u8"각가가"},    {175615999, u8"힝힝힝"}, {4294967295u, u8"구성추성"},
        {6699, u8"걸홀"},      {3951966, u8"검족낫"},
    };
    for (const auto &c : cases) {
        char str[32];
        std::memset(str, 'x', sizeof str);
        EXPECT_EQ(QVSys560_ui_to_String(c.value, str), 1);
        EXPECT_EQ(Term(str), c.text) << c.value;
        // Starts at a value that is in none of the cases, so a call that leaves v unwritten fails.
        unsigned v = 12345;
        std::string cp = Cp(c.text);
        EXPECT_EQ(QVSys560_String_to_ui(cp.data(), &v), 1) << c.text;
        EXPECT_EQ(v, c.value);
    }
}

TEST(Sys560, RoundTripProperty) {
    // A fixed seed makes a failing value come up again on the next run.
    std::mt19937 rng(560);
    std::vector<unsigned> values = {0, 1, 559, 560, 0xFFFFFFFFu, 0x80000000u};
    for (int i = 0; i < 20000; ++i)
        values.push_back(rng());
    for (unsigned v : values) {
        char str[16];
        QVSys560_ui_to_String(v, str);
        // Four digits of two CP949 bytes each, without the terminator.
        ASSERT_LE(std::strlen(str), 8u);
        unsigned back = 0;
        ASSERT_EQ(QVSys560_String_to_ui(str, &back), 1);
        ASSERT_EQ(back, v);
    }
}

TEST(Sys560, TextToValueRejectsNonDigits) {
    struct Case {
        std::string text;
        int result;
        unsigned value;
    } cases[] = {
        {"", 1, 0},
        {"ab", 0, 0},
        {Cp(u8"가꿈"), 0, 0}, // 꿈 starts with a tense consonant: no digit
        {Cp(u8"각가") + "x", 1, 560},
        {Cp(u8"각") + "ab", 0, 0},
        {Cp(u8"뷁"), 0, 0},
        {std::string("\xB0"), 1, 0}, // a lone byte is ignored
    };
    for (auto &c : cases) {
        // Rejected text must set the value to 0, so v starts at something else. The cases also
        // show that text is read in pairs: a single byte left at the end is dropped, while a full
        // pair that is no digit fails the whole text.
        unsigned v = 99;
        EXPECT_EQ(QVSys560_String_to_ui(c.text.data(), &v), c.result) << Term(c.text);
        EXPECT_EQ(v, c.value) << Term(c.text);
    }
}

TEST(Sys560, TextToCodesAndBack) {
    std::string t = Cp(u8"각가") + "z";
    short codes[8];
    // The filler marks where writing stops. Two units fill two codes and a closing 0, so the array
    // needs one element more than the count.
    std::fill(codes, codes + 8, short(-7));
    int n = -1;
    EXPECT_EQ(QVSys560_String_to_Sys560Number(t.data(), codes, &n), 2);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(static_cast<unsigned short>(codes[0]), 0xA1B0); // 가, the last unit, first
    EXPECT_EQ(static_cast<unsigned short>(codes[1]), 0xA2B0); // 각
    EXPECT_EQ(codes[2], 0);
    EXPECT_EQ(codes[3], -7);
    unsigned v = 0;
    // This function reads two-byte character codes, not digit indices. Here 가 and 각 give 0 + 1 *
    // 560.
    EXPECT_EQ(QVSys560_Sys560Number_to_ui(codes, n, &v), 1);
    EXPECT_EQ(v, 560u);
    EXPECT_EQ(QVSys560_Sys560Number_to_ui(codes, 0, &v), 1);
    EXPECT_EQ(v, 0u);
    // 0x4141 is the pair "AA", no digit. It sits in the most significant place, and the failure
    // still resets v to 0.
    codes[1] = 0x4141;
    v = 5;
    EXPECT_EQ(QVSys560_Sys560Number_to_ui(codes, 2, &v), 0);
    EXPECT_EQ(v, 0u);
}

TEST(Sys560, DigitsToText) {
    // Here the elements are digit indices, unlike the codes above, lowest first: 12 * 313600 + 337
    // * 560 + 46 = 3951966.
    short digits[] = {46, 337, 12};
    char str[16];
    EXPECT_EQ(QVSys560_Sys560Number_to_String(digits, 3, str), 1);
    EXPECT_EQ(Term(str), u8"검족낫");
    EXPECT_EQ(QVSys560_Sys560Number_to_String(digits, 0, str), 1);
    EXPECT_STREQ(str, "");
}

TEST(Sys560, LongTextsStayInsideTheirBuffers) {
    // More syllables than any fixed work array would hold.
    std::string t;
    for (int i = 0; i < 100; ++i)
        t += Cp(u8"각");
    // 560 is 16 * 35, so 560^8 is a multiple of 2^32 and only the last eight digits can affect the
    // wrapped value. The test checks that the long text is accepted, not which value results.
    unsigned v = 0;
    EXPECT_EQ(QVSys560_String_to_ui(t.data(), &v), 1); // defined modulo 2^32
}

// ---------------------------------------------------------------------------
// PC identifiers

std::string ToPcid(const std::string &mac, bool check) {
    char out[32];
    // The filler exposes a result that was never written, and the final zero keeps Term from
    // reading past the array in that case.
    std::memset(out, 'x', sizeof out);
    out[31] = '\0';
    std::string in = mac;
    if (check)
        QV_Conv_MAC_to_PCID_with_Check(in.data(), out);
    else
        QV_Conv_MAC_to_PCID(in.data(), out);
    return Term(out);
}

// Both identifiers are UTF-8, and an empty one means the address is refused.
struct MacCase {
    const char *mac;
    const char *pcid;
    const char *pcidChecked;
};

TEST(PcId, AddressToIdentifier) {
    // The address is split into two 24-bit halves, each written as a numeral: 001A2B is 6699, 걸홀,
    // and 3C4D5E is 3951966, 검족낫. In these rows the number in parentheses equals the sum of the
    // halves modulo 97: 3958665 leaves 95.
    const MacCase cases[] = {
        {"00-1A-2B-3C-4D-5E", u8"걸홀-검족낫", u8"걸홀-검족낫(95)"},
        {"00:1a:2b:3c:4d:5e", u8"걸홀-검족낫", u8"걸홀-검족낫(95)"},
        {"  00-1A-2B -3C-4D-5E\t\n", u8"걸홀-검족낫", u8"걸홀-검족낫(95)"},
        {"0 0-1 A-2B-3C-4D-5E", u8"걸홀-검족낫", u8"걸홀-검족낫(95)"},
        {"FF-FF-FF-FF-FF-FF", u8"넙싱멍-넙싱멍", u8"넙싱멍-넙싱멍(93)"},
        {"00-00-00-00-00-00", u8"가-가", u8"가-가(0)"},
        {"001A2B3C4D5E", "", ""},                        // too short
        {"00-1A-2B-3C-4D-5G", "", ""},                   // not hexadecimal
        {"", "", ""},
        {"00-1A-2B-3C-4D-5E-00-00-00-00-00-00", "", ""}, // longer than 31 bytes
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ToPcid(c.mac, false), c.pcid) << c.mac;
        EXPECT_EQ(ToPcid(c.mac, true), c.pcidChecked) << c.mac;
    }
    // Text after the first 17 characters does not change the result, but it counts towards the
    // length limit.
    EXPECT_EQ(ToPcid("00-1A-2B-3C-4D-5E-00-00-00-00-0", false), u8"걸홀-검족낫"); // 31 bytes
    EXPECT_EQ(ToPcid("00-1A-2B-3C-4D-5E-00-00-00-00-00", false), "");                // 32 bytes
    EXPECT_EQ(ToPcid("00-1A-2B-3C-4D-5E-00-00-00-0", false), u8"걸홀-검족낫"); // 29 bytes
    // Whitespace does not count towards that limit: 5017 bytes pass because 17 remain once the
    // blanks are gone.
    EXPECT_EQ(ToPcid(std::string(5000, ' ') + "00-1A-2B-3C-4D-5E", true), u8"걸홀-검족낫(95)");
    EXPECT_EQ(ToPcid(std::string(5000, 'A'), true), "");
}

// One identifier goes through both converters, since they differ on the parenthesised number. A
// result of 0 goes with an empty address.
struct BackCase {
    const char *pcid; // UTF-8
    int result;
    const char *mac;
    int resultChecked;
    const char *macChecked;
};

TEST(PcId, IdentifierToAddress) {
    // The plain converter refuses a number, while the checked one accepts an identifier without
    // one but requires a given number to match. An empty half counts as 0, so "-" is the all-zero
    // address. A long half wraps modulo 2^32, and six of its eight hexadecimal digits are kept.
    const BackCase cases[] = {
        {u8"걸홀-검족낫", 1, "00-1A-2B-3C-4D-5E", 1, "00-1A-2B-3C-4D-5E"},
        {u8"걸홀-검족낫(95)", 0, "", 1, "00-1A-2B-3C-4D-5E"},
        {u8"걸홀-검족낫(94)", 0, "", 0, ""},
        {u8"걸홀-검족낫()", 0, "", 0, ""},        // no number: never a match
        {u8"걸홀-검족낫(x)", 0, "", 0, ""},
        {u8"걸홀-검족낫(95", 0, "", 1, "00-1A-2B-3C-4D-5E"},
        {u8"넙싱멍-넙싱멍", 1, "FF-FF-FF-FF-FF-FF", 1, "FF-FF-FF-FF-FF-FF"},
        {u8"넙싱멍-넙싱멍(93)", 0, "", 1, "FF-FF-FF-FF-FF-FF"},
        {u8"가-가(0)", 0, "", 1, "00-00-00-00-00-00"},
        {u8"-", 1, "00-00-00-00-00-00", 1, "00-00-00-00-00-00"},
        {u8"걸홀검족낫", 0, "", 0, ""},             // no separator
        {u8"걸홀-검족-낫", 0, "", 0, ""},
        {u8"ab-cd", 0, "", 0, ""},
        {u8"걸홀걸홀걸홀-가", 0, "", 0, ""},        // half of 12 bytes
        {u8"가-걸홀걸홀걸홀", 0, "", 0, ""},
        {u8"걸홀걸홀걸-가", 1, "EA-33-CE-00-00-00", 1, "EA-33-CE-00-00-00"}, // 11 bytes: EA33CE1B, first six digits
        {"", 0, "", 0, ""},
    };
    for (const auto &c : cases) {
        std::string id = Cp(c.pcid);
        char mac[32];
        std::memset(mac, 'x', sizeof mac);
        EXPECT_EQ(QV_Conv_PCID_to_MAC(id.data(), mac), c.result) << c.pcid;
        EXPECT_STREQ(mac, c.mac) << c.pcid;
        // Refilled so that the address left by the first call cannot satisfy the second check.
        std::memset(mac, 'x', sizeof mac);
        EXPECT_EQ(QV_Conv_PCID_to_MAC_with_Check(id.data(), mac), c.resultChecked) << c.pcid;
        EXPECT_STREQ(mac, c.macChecked) << c.pcid;
    }
}

TEST(PcId, OverlongIdentifiersAreRefused) {
    char mac[32];
    // The text begins with a complete, valid identifier, so a parser that stopped at the first ')'
    // would accept it.
    std::string longId = Cp(u8"가-가(0)") + std::string(60, ')');
    EXPECT_EQ(QV_Conv_PCID_to_MAC_with_Check(longId.data(), mac), 0);
    EXPECT_STREQ(mac, "");
    std::string huge(100000, '-');
    EXPECT_EQ(QV_Conv_PCID_to_MAC(huge.data(), mac), 0);
    EXPECT_STREQ(mac, "");
}

TEST(PcId, RandomAddressesRoundTrip) {
    std::mt19937 rng(97);
    for (int i = 0; i < 5000; ++i) {
        unsigned char b[6];
        for (auto &x : b)
            x = static_cast<unsigned char>(rng());
        char mac[18], id[32], back[32];
        // Upper case and dashes match the form the converter writes back, which the exact string
        // comparison below relies on.
        std::snprintf(mac, sizeof mac, "%02X-%02X-%02X-%02X-%02X-%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
        QV_Conv_MAC_to_PCID(mac, id);
        // Each half is at most 16777215, below 560^3, so it needs no more than three syllables: 6
        // + 1 + 6 bytes.
        ASSERT_LE(std::strlen(id), 13u);
        ASSERT_EQ(QV_Conv_PCID_to_MAC(id, back), 1) << mac;
        ASSERT_STREQ(back, mac);
        QV_Conv_MAC_to_PCID_with_Check(mac, id);
        // The number adds at most four bytes, two parentheses and two digits, to the 13.
        ASSERT_LE(std::strlen(id), 17u);
        ASSERT_EQ(QV_Conv_PCID_to_MAC_with_Check(id, back), 1) << mac;
        ASSERT_STREQ(back, mac);
    }
}

// Random bytes and random mixes of syllables and punctuation: every result is
// defined and stays inside the documented 18-byte outputs (ASan watches the
// exact-size buffers).
TEST(PcId, MalformedInputStaysInsideTheBuffers) {
    std::mt19937 rng(18);
    const std::string pieces[] = {Cp(u8"가"), Cp(u8"힝"), Cp(u8"훕"), "-", "(", ")", "9", " ", ":", "A", "\xB0", "\xFF"};
    for (int i = 0; i < 20000; ++i) {
        std::string in;
        int len = static_cast<int>(rng() % 70);
        bool bytes = rng() % 2;
        // A two-byte piece may overshoot the target by one. Random bytes are drawn from 1 to 255,
        // because a zero would end the C string early.
        while (static_cast<int>(in.size()) < len)
            in += bytes ? std::string(1, static_cast<char>(1 + rng() % 255)) : pieces[rng() % 12];
        // Allocated at exactly 17 characters plus terminator, so a write one byte too far leaves
        // the heap block and can be detected.
        std::vector<char> out(18, 'x');
        int r = QV_Conv_PCID_to_MAC(in.data(), out.data());
        ASSERT_EQ(std::strlen(out.data()), r ? 17u : 0u);
        r = QV_Conv_PCID_to_MAC_with_Check(in.data(), out.data());
        ASSERT_EQ(std::strlen(out.data()), r ? 17u : 0u);
        QV_Conv_MAC_to_PCID(in.data(), out.data());
        ASSERT_LE(std::strlen(out.data()), 13u);
        QV_Conv_MAC_to_PCID_with_Check(in.data(), out.data());
        ASSERT_LE(std::strlen(out.data()), 17u);
        // The value is not examined; the call is made only to exercise its reads on malformed
        // text.
        unsigned v;
        QVSys560_String_to_ui(in.data(), &v);
    }
}

TEST(PcId, ThisMachinesAdapterRoundTrips) {
    unsigned char b[6];
    std::string ip;
    // Without a hardware address b holds nothing to convert, so the test is skipped rather than
    // failed. The ip result is not used.
    if (!rt::FirstAdapter(b, &ip))
        GTEST_SKIP() << "no network adapter with a hardware address";
    char mac[18], id[32], back[32];
    std::snprintf(mac, sizeof mac, "%02X-%02X-%02X-%02X-%02X-%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
    QV_Conv_MAC_to_PCID(mac, id);
    EXPECT_EQ(QV_Conv_PCID_to_MAC(id, back), 1);
    EXPECT_STREQ(back, mac);
    QV_Conv_MAC_to_PCID_with_Check(mac, id);
    EXPECT_EQ(QV_Conv_PCID_to_MAC_with_Check(id, back), 1);
    EXPECT_STREQ(back, mac);
}

} // namespace
} // namespace orrery::test
