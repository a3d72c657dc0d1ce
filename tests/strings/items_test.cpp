// SPDX-License-Identifier: MIT
// Items, word lists, declarations, numbers in names and name look-ups.
#include "orrery.h"

#include "support.h"

#include <climits>
#include <cstring>
#include <random>
#include <utility>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// 한글 (CP949)
const std::string kKorean = "\xC7\xD1\xB1\xDB";

// The library takes char *, hence the non-const access. Writes through the pointer change the
// string's bytes but not its size(), so a text shortened in place must be read back through
// c_str() or data().
char *C(std::string &s) { return s.data(); }

// A buffer with room to spare and a known filler, for outputs.
struct Out {
    // Since the text is read up to the first zero byte, a missing terminator shows up as trailing
    // '#' characters, and an untouched '#' proves that a byte was not written.
    std::vector<char> b = std::vector<char>(8192, '#');
    char *p() { return b.data(); }
    std::string str() const { return std::string(b.data()); }
};

// Ties the escaped bytes to the readable text, so that the rows using them really test two-byte
// characters.
TEST(StringsItems, KoreanTestWordIsCp949) { EXPECT_EQ(rt::Cp949ToUtf8(kKorean), u8"한글"); }

// The two counts differ in what splits the text. Words end only at white space, while items are
// runs of printable ASCII, so a CP949 character or the byte 7F ends an item: "a" + kKorean + "b"
// is one word but two items.
TEST(StringsItems, CountWordsAndPrintableItems) {
    struct Row {
        std::string in;
        int words;
        int items;
    };
    const std::vector<Row> rows = {
        {"  a bb\tc ", 3, 3},
        {"", 0, 0},
        {" \t ", 0, 0},
        {"ab, cd", 2, 2},
        {" " + kKorean + " ", 1, 0},
        {"a" + kKorean + "b", 1, 2},
        {"x\x7Fy", 1, 2},
        {"one", 1, 1},
    };
    // The rows are copied because the functions want a writable char *, which a const row cannot
    // give.
    for (auto r : rows) {
        EXPECT_EQ(QVParse_Count_StringItem(C(r.in)), r.words) << r.in;
        EXPECT_EQ(Count_item_in_string(C(r.in)), r.items) << r.in;
    }
}

// Each colon counts, also the two that stand side by side.
TEST(StringsItems, SearchColonCounts) {
    std::string a = "a:b::c", b = "none";
    EXPECT_EQ(QV_Search_colon(C(a)), 3);
    EXPECT_EQ(QV_Search_colon(C(b)), 0);
}

// Words are numbered from 0 and the end index is one past the last byte: in "  a bb\tc " word 1
// fills bytes 4 and 5, so the result is 4 and 6. Indices count bytes, not characters, which is why
// the two Korean characters end at 4.
TEST(StringsItems, IndexOfNthWord) {
    struct Row {
        std::string in;
        int n;
        int found, start, end;
    };
    const std::vector<Row> rows = {
        {"  a bb\tc ", 1, 1, 4, 6}, {"  a bb\tc ", 0, 1, 2, 3}, {"a bb c", 2, 1, 5, 6},
        {"a bb c", 3, 0, 0, 0},     {"a bb c", -1, 0, 0, 0},    {"", 0, 0, 0, 0},
        {kKorean + " x", 0, 1, 0, 4},
    };
    for (auto r : rows) {
        // The value 77 shows that a failed look-up sets both indices to 0 rather than leaving them
        // alone.
        int s = 77, e = 77;
        EXPECT_EQ(QVParse_GetIndex_nth_Item(C(r.in), r.n, &s, &e), r.found) << r.in << " n=" << r.n;
        EXPECT_EQ(s, r.start) << r.in << " n=" << r.n;
        EXPECT_EQ(e, r.end) << r.in << " n=" << r.n;
    }
}

TEST(StringsItems, NthWordAndNthToMthWords) {
    struct Row {
        std::string in;
        int n, m; // m < -5: the single-word function
        int result;
        std::string out;
    };
    // A range is copied with the white space between its words. When m lies past the last word,
    // the copy runs to the end of the text and keeps the trailing space, as in "bb c d ". The
    // result tells only whether word n exists, so it is 1 even for the empty range with m before
    // n.
    const std::vector<Row> rows = {
        {"a  bb c d ", 1, -9, 1, "bb"},
        {"a  bb c d ", 4, -9, 0, ""},
        {" " + kKorean + " z", 0, -9, 1, kKorean},
        {"a  bb c d ", 1, 2, 1, "bb c"},
        {"a  bb c d ", 1, 9, 1, "bb c d "},
        {"a  bb c d ", 1, 1, 1, "bb"},
        {"a  bb c d ", 2, 0, 1, ""}, // m before n: empty, word n exists
        {"a  bb c d ", 7, 8, 0, ""},
        {"a  bb c d ", -1, 2, 0, ""},
    };
    for (const auto &r : rows) {
        // Each case runs a second time with the input as its own output, which callers may rely
        // on. The input is copied afresh for every run because that second run overwrites it.
        for (bool same : {false, true}) {
            std::string in = r.in;
            Out out;
            char *dst = same ? C(in) : out.p();
            int got = r.m < -5 ? QVParse_GetString_nth_Item(C(in), dst, r.n)
                               : QVParse_GetString_nth_to_mth_Item(C(in), dst, r.n, r.m);
            EXPECT_EQ(got, r.result) << r.in << " " << r.n << ".." << r.m << (same ? " same" : "");
            EXPECT_EQ(std::string(dst), r.out) << r.in << " " << r.n << ".." << r.m << (same ? " same" : "");
        }
    }
}

// Ranges include the start and exclude the end, and both are first brought inside the string: 4 to
// 50 in a six-byte text becomes 4 to 6, and -3 to 2 becomes 0 to 2. A range that is empty or
// reversed fills nothing and cuts out an empty text.
TEST(StringsItems, IndexRanges) {
    struct Row {
        std::string in;
        int start, end;
        std::string filled, cut;
    };
    const std::vector<Row> rows = {
        {"abcdef", 1, 3, "a**def", "bc"},
        {"abcdef", 3, 3, "abcdef", ""},
        {"abcdef", 4, 2, "abcdef", ""},
        {"abcdef", 0, 6, "******", "abcdef"},
        {"abcdef", 4, 50, "abcd**", "ef"}, // kept inside the string
        {"abcdef", -3, 2, "**cdef", "ab"},
        {"abc", 7, 9, "abc", ""},
    };
    for (const auto &r : rows) {
        std::string in = r.in;
        Out out;
        QVStr_FillChar_for_IndexRange(C(in), out.p(), '*', r.start, r.end);
        EXPECT_EQ(out.str(), r.filled) << r.start << ".." << r.end;
        // The terminator stands at index size(), so this is the first byte behind it.
        EXPECT_EQ(out.b[r.in.size() + 1], '#') << "nothing written past the terminator";
        QVStr_FillChar_for_IndexRange(C(in), C(in), '*', r.start, r.end);
        EXPECT_EQ(in, r.filled) << r.start << ".." << r.end << " same buffer";
        in = r.in;
        QVStr_GetString_for_IndexRange(C(in), out.p(), r.start, r.end);
        EXPECT_EQ(out.str(), r.cut) << r.start << ".." << r.end;
        QVStr_GetString_for_IndexRange(C(in), C(in), r.start, r.end);
        // Cutting in place leaves the string object at its old size with old bytes behind the new
        // terminator, so only the part up to that terminator is compared.
        EXPECT_EQ(std::string(in.c_str()), r.cut) << r.start << ".." << r.end << " same buffer";
    }
}

// The range copy writes the bytes copied and a terminator, never more than
// strlen(StrIn) + 1: heap buffers of exactly the stated sizes.
TEST(StringsItems, IndexRangeOutputFitsItsStatedSize) {
    std::string in = "abcdef";
    std::vector<char> whole(in.size() + 1, '#');
    QVStr_GetString_for_IndexRange(C(in), whole.data(), -4, 1000);
    EXPECT_EQ(std::string(whole.data()), in);
    std::vector<char> part(3, '#'); // min(4, 6) - 2 + 1
    QVStr_GetString_for_IndexRange(C(in), part.data(), 2, 4);
    EXPECT_EQ(std::string(part.data()), "cd");
    std::vector<char> empty(1, '#');
    QVStr_GetString_for_IndexRange(C(in), empty.data(), 9, 12);
    EXPECT_EQ(empty[0], '\0');
}

// The word by position is copied with its white space before that is taken
// out, so its output needs the bytes from the position to the next one and a
// terminator; strlen(StrIn) + 1 bytes hold every case, stale positions too.
TEST(StringsItems, WordByPositionFitsTheInputLength) {
    std::string s = "alpha  \t beta";
    std::vector<char> first(std::string("alpha  \t ").size() + 1, '#');
    EXPECT_EQ(QVStr_GetStr_in_String(C(s), 0, first.data(), 0, nullptr), 1);
    EXPECT_EQ(std::string(first.data()), "alpha");
    int stale[1] = {-3};
    std::vector<char> all(s.size() + 1, '#');
    EXPECT_EQ(QVStr_GetStr_in_String(C(s), 0, all.data(), 1, stale), 1);
    EXPECT_EQ(std::string(all.data()), "alphabeta");
}

// str_out needs strlen(str_in) + 12 bytes when nothing is replaced and the
// number is the longest one.
TEST(StringsItems, RenumberedTextFitsItsStatedSize) {
    std::string in = "name";
    std::vector<char> out(in.size() + 12, '#');
    QVStr_Append_IntNumber_in_String(out.data(), C(in), 4, 3, INT_MIN);
    EXPECT_EQ(std::string(out.data()), "name-2147483648");
    std::vector<char> replaced(in.size() - 2 + 2 + 1, '#'); // "na" + "42"
    QVStr_Append_IntNumber_in_String(replaced.data(), C(in), 2, 3, 42);
    EXPECT_EQ(std::string(replaced.data()), "na42");
}

// Shows how the two functions work together: the first records where words start, the second cuts
// a word out, either by finding the positions itself (count 0 and no array) or from the recorded
// ones.
TEST(StringsItems, WordPositionsAndWordsByPosition) {
    std::string s = " x  yy z";
    int pos[2] = {-1, -1};
    // The result counts all three words though the array has room for two; positions that do not
    // fit are not stored.
    EXPECT_EQ(QVStr_GetNumItem_in_String(C(s), 2, pos), 3);
    EXPECT_EQ(pos[0], 1);
    EXPECT_EQ(pos[1], 4);

    Out out;
    EXPECT_EQ(QVStr_GetStr_in_String(C(s), 1, out.p(), 0, nullptr), 1);
    EXPECT_EQ(out.str(), "yy");
    EXPECT_EQ(QVStr_GetStr_in_String(C(s), 2, out.p(), 0, nullptr), 1);
    EXPECT_EQ(out.str(), "z");
    EXPECT_EQ(QVStr_GetStr_in_String(C(s), 3, out.p(), 0, nullptr), 0);
    EXPECT_EQ(out.str(), "");

    // With the caller's recorded positions: word 1 runs to the end of the
    // string when it is the last recorded one.
    EXPECT_EQ(QVStr_GetStr_in_String(C(s), 1, out.p(), 2, pos), 1);
    // With recorded positions a word is the text from its own position to the next one, with the
    // white space dropped. Word 1 has no next position, so "yy z" from byte 4 to the end becomes
    // "yyz". Word 2 was not recorded and is not found, although the text has it.
    EXPECT_EQ(out.str(), "yyz");
    EXPECT_EQ(QVStr_GetStr_in_String(C(s), 2, out.p(), 2, pos), 0);

    // Positions from another text are limited to this one: -5 becomes 0 and 999 becomes the length
    // 8, so word 0 is the whole text without its white space.
    int stale[2] = {-5, 999};
    EXPECT_EQ(QVStr_GetStr_in_String(C(s), 0, out.p(), 2, stale), 1) << "stale positions stay inside";
    EXPECT_EQ(out.str(), "xyyz");
}

// Counting has no such limit, but the look-up without recorded positions covers only words 0 to
// 99; word 100 is reported as missing although the text has 120.
TEST(StringsItems, WordsByPositionReachTheFirstHundredWords) {
    std::string s;
    for (int i = 0; i < 120; ++i)
        s += "w" + std::to_string(i) + " ";
    Out out;
    EXPECT_EQ(QVStr_GetNumItem_in_String(C(s), 0, nullptr), 120);
    EXPECT_EQ(QVStr_GetStr_in_String(C(s), 99, out.p(), 0, nullptr), 1);
    EXPECT_EQ(out.str(), "w99");
    EXPECT_EQ(QVStr_GetStr_in_String(C(s), 100, out.p(), 0, nullptr), 0);
}

TEST(StringsItems, LongWordsHaveNoLimit) {
    std::string word(5000, 'k');
    std::string s = "  " + word + " b";
    std::vector<int> pos(4);
    EXPECT_EQ(QVStr_GetNumItem_in_String(C(s), 4, pos.data()), 2);
    // Two leading spaces, 5000 letters and one separating space put the second word at byte 5003.
    EXPECT_EQ(pos[1], 5003);
    std::vector<char> out(6000);
    EXPECT_EQ(QVStr_GetStr_in_String(C(s), 0, out.data(), 0, nullptr), 1);
    EXPECT_EQ(std::string(out.data()), word);
}

// Gives each test a zeroed list and releases it afterwards. Finish accepts a list that was never
// initialized or is already finished, so tests may call it themselves. The list is released before
// the base class's own TearDown runs.
class StringsWordList : public ModelTest {
  protected:
    QVParse_s l{};
    void TearDown() override {
        QVParse_Finish(&l);
        ModelTest::TearDown();
    }
    void Add(int i, std::string w) { QVParse_Add(&l, i, C(w)); }
};

TEST_F(StringsWordList, InitializeAddFinish) {
    // A value other than 0 beforehand proves that Initialize resets this field; Finish, checked
    // further down, leaves it alone.
    l.numIndex = 5;
    QVParse_Initialize(&l, 3, 4);
    EXPECT_EQ(l.numTotal, 3);
    EXPECT_EQ(l.numData, 0);
    EXPECT_EQ(l.numIndex, 0);
    EXPECT_EQ(l.numEachMaxStrLen, 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::string(l.Str[i], 4), std::string(4, '\0'));
    Add(0, "abcdef");
    EXPECT_EQ(std::string(l.Str[0]), "abc") << "cut to the slot less its terminator";
    Add(1, "x");
    EXPECT_EQ(std::string(l.Str[1], 4), std::string("x\0\0\0", 4));
    // Valid slots are 0 to 2, so both calls must be ignored without writing outside the list.
    Add(3, "no");
    Add(-1, "no");
    EXPECT_EQ(l.numData, 0) << "Add leaves numData to the caller";
    l.numIndex = 2;
    QVParse_Finish(&l);
    EXPECT_EQ(l.Str, nullptr);
    EXPECT_EQ(l.numTotal, 0);
    EXPECT_EQ(l.numEachMaxStrLen, 0);
    EXPECT_EQ(l.numIndex, 2);
    QVParse_Finish(&l); // a second Finish does nothing
}

TEST_F(StringsWordList, EmptyCapacityIsAnEmptyList) {
    QVParse_Initialize(&l, 0, 10);
    EXPECT_EQ(l.numTotal, 0);
    Add(0, "x");
    std::string w = "x";
    EXPECT_EQ(QVParse_HasString_in_StringList(&l, C(w)), 0);
}

// The list is searched only up to numData, which Add does not change, so filled slots stay
// invisible until the caller sets it. With an empty list no word exists: one function blanks
// nothing and returns 0, the other blanks every word and returns 1.
TEST_F(StringsWordList, LookUpAndBlankingUseOnlyTheUsedSlots) {
    QVParse_Initialize(&l, 4, 16);
    Add(0, "bb");
    Add(1, kKorean);
    std::string bb = "bb", ko = kKorean, b = "b";
    EXPECT_EQ(QVParse_HasString_in_StringList(&l, C(bb)), 0) << "numData 0: empty list";

    std::string in = "a bb c";
    Out out;
    EXPECT_EQ(QVParse_SetSpace_for_ExistWord_in_StringList(&l, C(in), out.p()), 0);
    EXPECT_EQ(out.str(), "a bb c");
    EXPECT_EQ(QVParse_SetSpace_for_NotExistWord_in_StringList(&l, C(in), out.p()), 1);
    EXPECT_EQ(out.str(), "      ");

    l.numData = 2;
    EXPECT_EQ(QVParse_HasString_in_StringList(&l, C(bb)), 1);
    EXPECT_EQ(QVParse_HasString_in_StringList(&l, C(ko)), 1);
    EXPECT_EQ(QVParse_HasString_in_StringList(&l, C(b)), 0);
    EXPECT_EQ(QVParse_SetSpace_for_NotExistWord_in_StringList(&l, C(in), out.p()), 1);
    EXPECT_EQ(out.str(), "  bb  ");
    EXPECT_EQ(QVParse_SetSpace_for_ExistWord_in_StringList(&l, C(in), out.p()), 1);
    // A blanked word is replaced by as many spaces as it has bytes, so the words that remain keep
    // their positions.
    EXPECT_EQ(out.str(), "a    c");

    std::string mixed = "x\t" + kKorean + "\nbbb";
    // The Korean word turns into four spaces, one for each byte, while "bbb" stays because only
    // whole words match the entry "bb".
    EXPECT_EQ(QVParse_SetSpace_for_ExistWord_in_StringList(&l, C(mixed), C(mixed)), 1);
    EXPECT_EQ(mixed, "x\t    \nbbb") << "same buffer, white space kept";

    l.numData = 99; // beyond the capacity: only the slots that exist are read
    EXPECT_EQ(QVParse_HasString_in_StringList(&l, C(b)), 0);
}

// The last word is the stored one with a further 'q', so a comparison that stopped early, at 1000
// bytes for instance, would blank it too. The slot size of 2000 keeps Add from cutting the entry.
TEST_F(StringsWordList, WordsLongerThanAnyOldBufferCompareWhole) {
    QVParse_Initialize(&l, 1, 2000);
    l.numData = 1;
    std::string w(1500, 'q');
    Add(0, w);
    std::string in = "a " + w + " " + w + "q";
    Out out;
    EXPECT_EQ(QVParse_SetSpace_for_ExistWord_in_StringList(&l, C(in), out.p()), 1);
    EXPECT_EQ(out.str(), "a " + std::string(1500, ' ') + " " + w + "q");
}

TEST_F(StringsWordList, FailedAllocationStops) {
    // The statement runs in a child process, so neither the armed failure nor a half-built list
    // reaches this process, where l stays zeroed for TearDown. The exit status expected is 0, and
    // the empty pattern accepts whatever is printed.
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(false);
            rt::FailAllocationAfter(1);
            QVParse_Initialize(&l, 3, 8);
        },
        ::testing::ExitedWithCode(0), "");
    // The same with the failure placed at a later point of the set-up.
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(false);
            rt::FailAllocationAfter(3);
            QVParse_Initialize(&l, 3, 8);
        },
        ::testing::ExitedWithCode(0), "");
}

// The declaration must match a known spelling exactly. Other case, a second space, a leading space
// or a pointer star gives an empty text, which is the only sign of an unknown type.
TEST(StringsItems, Declarations) {
    struct Row {
        std::string in, out;
    };
    const std::vector<Row> rows = {
        {"char", "QVDT_CHAR"},
        {"unsigned char", "QVDT_UCHAR"},
        {"short", "QVDT_SHORT"},
        {"short int", "QVDT_SHORT"},
        {"int", "QVDT_INT"},
        {"long", "QVDT_LONG"},
        {"long int", "QVDT_LONG"},
        {"unsigned short", "QVDT_USHORT"},
        {"unsigned short int", "QVDT_USHORT"},
        {"unsigned int", "QVDT_UINT"},
        {"unsigned", "QVDT_UINT"},
        {"unsigned long", "QVDT_ULONG"},
        {"unsigned long int", "QVDT_ULONG"},
        {"float", "QVDT_FLOAT"},
        {"double", "QVDT_DOUBLE"},
        {"unsigned  int", ""},
        {"Int", ""},
        {"signed char", ""},
        {"long double", ""},
        {"int *", ""},
        {" int", ""},
        {"", ""},
    };
    for (auto r : rows) {
        Out out;
        QVParse_GetQVDTString_from_DeclarationString(C(r.in), out.p());
        EXPECT_EQ(out.str(), r.out) << "'" << r.in << "'";
    }
}

// Mode 0 takes the first run of digits and mode 1 the last one. The indices name the first and
// last digit, both included, unlike the word and range functions of this file: in "scan07a12" mode
// 1 gives 12 at 7 to 8. A minus sign or decimal point is not part of the number, and a value too
// large for an int becomes INT_MAX while the indices still cover all its digits.
TEST(StringsItems, NumbersInNames) {
    struct Row {
        std::string in;
        int mode;
        int value, begin, end; // begin -1: no digit, indices untouched
    };
    const std::vector<Row> rows = {
        {"scan07a12", 0, 7, 4, 5},
        {"scan07a12", 1, 12, 7, 8},
        {"run42", 0, 42, 3, 4},
        {"run42", 3, 42, 3, 4},
        {"-12", 0, 12, 1, 2},
        {"1.5", 1, 5, 2, 2},
        {"none", 0, 0, -1, -1},
        {"", 1, 0, -1, -1},
        {"x2147483647", 0, INT_MAX, 1, 10},
        {"x99999999999999999999999999y", 0, INT_MAX, 1, 26},
        {kKorean + "3", 0, 3, 4, 4},
    };
    for (auto r : rows) {
        int b = -1, e = -1;
        EXPECT_EQ(QVStr_Extract_IntNumber_in_String(C(r.in), r.mode, &b, &e), r.value) << r.in;
        EXPECT_EQ(b, r.begin) << r.in;
        EXPECT_EQ(e, r.end) << r.in;
    }
}

// The bytes from begin to end, both included, are replaced by the plain decimal number. Leading
// zeros are not kept, so 07 replaced by 8 shortens the name by a byte. A begin of -1 copies the
// name unchanged.
TEST(StringsItems, RenumberNames) {
    struct Row {
        std::string in;
        int begin, end, num;
        std::string out;
    };
    const std::vector<Row> rows = {
        {"scan07.dat", 4, 5, 8, "scan8.dat"},
        {"scan9.dat", 4, 4, 10, "scan10.dat"},
        {"scan9.dat", 4, 4, -3, "scan-3.dat"},
        {"scan.dat", -1, -1, 5, "scan.dat"},
        {"a1", 1, 1, 123456, "a123456"},
        {"a1", 1, 40, 2, "a2"}, // an end past the string stops at its end
    };
    for (const auto &r : rows) {
        std::string in = r.in;
        Out out;
        QVStr_Append_IntNumber_in_String(out.p(), C(in), r.begin, r.end, r.num);
        EXPECT_EQ(out.str(), r.out) << r.in;
        // The new name may be longer than the old one ("a1" grows to "a123456"), so the in-place
        // run needs a buffer with spare room; the added zero bytes also end the text.
        std::vector<char> same(in.begin(), in.end());
        same.resize(64, '\0');
        QVStr_Append_IntNumber_in_String(same.data(), same.data(), r.begin, r.end, r.num);
        EXPECT_EQ(std::string(same.data()), r.out) << r.in << " same buffer";
    }
}

// The indices of the first call can go straight into the second because both treat the end as
// included. Where a name may have no digit, start them at -1: the first call then leaves them
// alone and the second copies the name as it is.
TEST(StringsItems, ExtractThenRenumber) {
    std::string name = "scan07.dat";
    int b = 0, e = 0;
    int v = QVStr_Extract_IntNumber_in_String(C(name), 0, &b, &e);
    Out out;
    QVStr_Append_IntNumber_in_String(out.p(), C(name), b, e, v + 1);
    EXPECT_EQ(out.str(), "scan8.dat");
}

// The result is the index just behind the first match, or -1 when there is none or the searched
// text is empty. "aab" in "aaab" matches at 1 and ends at 4, which is found only if the search
// falls back correctly after its first partial match.
TEST(StringsItems, NextStringIndex) {
    struct Row {
        std::string source, str;
        int index;
    };
    const std::vector<Row> rows = {
        {"bbabbb", "bbb", 6}, {"bbabb", "bbb", -1}, {"bbabb", "", -1},
        {"abc", "a", 1},      {"aaab", "aab", 4},   {"x" + kKorean + "y", kKorean, 5},
    };
    for (auto r : rows)
        EXPECT_EQ(QV_Move_String_Index_next_string(C(r.source), C(r.str)), r.index) << r.source << " / " << r.str;
}

// The search keeps a table as long as the name; without it there is no
// search, and "not found" would be a wrong answer.
void SearchWithoutTable() {
    // The message has to reach the error output, where the death test looks for it.
    rt::SetPopupEcho(true);
    char text[] = "alpha beta";
    char name[] = "beta";
    rt::FailAllocationAfter(1);
    QV_Move_String_Index_next_string(text, name);
}

TEST(StringsItemsDeath, SearchWithoutItsTableStops) {
    EXPECT_EXIT(SearchWithoutTable(), ::testing::ExitedWithCode(0), "Error: Memory not allocated!");
}

// A value runs from the end of the name to the next line feed, so the "\r" of a CR LF line stays
// in the text. A missing name leaves the output buffer or the default as it was. An empty value
// gives an empty text but the default number, whereas a value that is no number, such as "fast",
// gives 0.
TEST(StringsItems, NameLookUpsInAText) {
    std::string text = "A=1\r\nGain=2.5\nB=3\nS=fast\nE=\nN=" + kKorean + "\n";
    struct Row {
        std::string name;
        std::string text; // "?" stands for the untouched default
        long asLong;
        double asDouble;
    };
    const std::vector<Row> rows = {
        {"Gain=", "2.5", 2, 2.5},          {"A=", "1\r", 1, 1.0},   {"B=", "3", 3, 3.0},
        {"C=", "?", 7, 7.5},               {"S=", "fast", 0, 0.0},  {"E=", "", 7, 7.5},
        {"N=", kKorean, 0, 0.0},           {"ain=", "2.5", 2, 2.5}, // found anywhere, not only at a line start
    };
    for (auto r : rows) {
        std::vector<char> val(300, '\0');
        std::strcpy(val.data(), "?");
        EXPECT_EQ(QV_GetStringItem_from_String(C(text), C(r.name), val.data()), val.data());
        EXPECT_EQ(std::string(val.data()), r.text) << r.name;
        EXPECT_EQ(QV_GetStringItem_long_from_String(C(text), C(r.name), 7), r.asLong) << r.name;
        EXPECT_DOUBLE_EQ(QV_GetStringItem_double_from_String(C(text), C(r.name), 7.5), r.asDouble) << r.name;
    }
}

// Whole numbers are limited to the range of int in both directions.
TEST(StringsItems, LongValueTextsAreCutForTheNumericLookUps) {
    std::string text = "V=" + std::string(1000, '1') + "\n";
    std::string name = "V=";
    EXPECT_EQ(QV_GetStringItem_long_from_String(C(text), C(name), 0), INT_MAX);
    // The bound only asks that more than 250 digits be used; it does not fix the exact length of
    // the cut.
    EXPECT_GT(QV_GetStringItem_double_from_String(C(text), C(name), 0), 1e250);
    std::string big = "V=99999999999\n", neg = "V=-99999999999\n";
    EXPECT_EQ(QV_GetStringItem_long_from_String(C(big), C(name), 0), INT_MAX);
    EXPECT_EQ(QV_GetStringItem_long_from_String(C(neg), C(name), 0), INT_MIN);
}

} // namespace
} // namespace orrery::test

namespace orrery::test {
namespace {

// The word functions against a plain split on random texts that mix white
// space, ASCII and CP949 bytes.
TEST(StringsItems, WordFunctionsAgreeWithAPlainSplitOnRandomTexts) {
    // The single bytes of the Korean characters, 80 and FF are drawn independently, so broken
    // pairs occur as well. As signed chars they are negative, which a careless white space test
    // would get wrong.
    const std::string alphabet = std::string(" \t\n\r\v\fab:") + "\xC7\xD1\xB1\xDB\x80\xFF";
    const std::string white = " \t\n\v\f\r";
    std::mt19937 rng(4711);
    for (int round = 0; round < 500; ++round) {
        std::string s;
        for (std::size_t n = rng() % 40; n > 0; --n)
            s += alphabet[rng() % alphabet.size()];
        // The reference result: start and end of each word, the end being one past its last byte.
        std::vector<std::pair<int, int>> words;
        for (std::size_t i = s.find_first_not_of(white); i != std::string::npos;
             i = s.find_first_not_of(white, i)) {
            std::size_t e = s.find_first_of(white, i);
            if (e == std::string::npos)
                e = s.size();
            words.push_back({static_cast<int>(i), static_cast<int>(e)});
            i = e;
        }
        std::string in = s;
        ASSERT_EQ(QVParse_Count_StringItem(C(in)), static_cast<int>(words.size())) << round;
        // The spare slot makes the array longer than the word list, so that every word's position
        // is recorded.
        std::vector<int> pos(words.size() + 1, -1);
        ASSERT_EQ(QVStr_GetNumItem_in_String(C(in), static_cast<int>(pos.size()), pos.data()),
                  static_cast<int>(words.size()));
        // The last round asks for the word after the final one, which must not be found.
        for (std::size_t n = 0; n <= words.size(); ++n) {
            int a = -1, b = -1;
            int found = QVParse_GetIndex_nth_Item(C(in), static_cast<int>(n), &a, &b);
            if (n < words.size()) {
                ASSERT_EQ(found, 1);
                ASSERT_EQ(a, words[n].first);
                ASSERT_EQ(b, words[n].second);
                ASSERT_EQ(pos[n], words[n].first);
            } else {
                ASSERT_EQ(found, 0);
            }
        }
        // Trim and run limiting against the same notion of white space.
        std::size_t first = s.find_first_not_of(white), last = s.find_last_not_of(white);
        std::string trimmed = first == std::string::npos ? "" : s.substr(first, last - first + 1);
        // Trimming and limiting never lengthen the text, so the input's size plus a terminator is
        // enough.
        std::vector<char> out(s.size() + 1);
        QV_Trim(C(in), out.data());
        ASSERT_EQ(std::string(out.data()), trimmed) << round;
        std::string squeezed;
        // Keeps a white space byte only at the start or behind a byte that is not white, so the
        // first byte of each run survives, whichever it is: " \t\na" becomes " a".
        for (std::size_t i = 0; i < s.size(); ++i)
            if (white.find(s[i]) == std::string::npos || i == 0 || white.find(s[i - 1]) == std::string::npos)
                squeezed += s[i];
        QV_Limit_ContWS(C(in), out.data(), 1);
        ASSERT_EQ(std::string(out.data()), squeezed) << round;
        ASSERT_EQ(in, s) << "input untouched";
    }
}

} // namespace
} // namespace orrery::test

namespace orrery::test {
namespace {

TEST(StringsItems, NextStringIndexAgreesWithAPlainSearchOnRandomTexts) {
    std::mt19937 rng(99);
    // Only three different bytes are used, so that matches, repeats and partial matches are
    // frequent even in short texts.
    auto random = [&](std::size_t n) {
        std::string s;
        for (; n > 0; --n)
            s += "ab\xC7"[rng() % 3];
        return s;
    };
    for (int round = 0; round < 2000; ++round) {
        std::string text = random(rng() % 60), needle = random(rng() % 5);
        std::size_t at = text.find(needle);
        // The empty needle is tested first because find() reports it at 0, while the function
        // under test answers -1.
        int expected = needle.empty() || at == std::string::npos ? -1 : static_cast<int>(at + needle.size());
        ASSERT_EQ(QV_Move_String_Index_next_string(C(text), C(needle)), expected) << text << " / " << needle;
    }
}

} // namespace
} // namespace orrery::test
