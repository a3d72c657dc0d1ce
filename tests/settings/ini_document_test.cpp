// SPDX-License-Identifier: MIT
// The INI document: exact files written, every reading rule, the Get
// conversions, round trips of arbitrary values, and failed writes.
#include "settings/ini_document.h"

#include "support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace orrery::test {
namespace {

// unique_ptr calls this only for a non-null pointer, so Ini_Dispose never sees null through
// DocPtr, even where Ini_New gave no document.
struct DocDeleter {
    void operator()(IniStructForwardReferenceTag *d) const { Ini_Dispose(d); }
};
using DocPtr = std::unique_ptr<IniStructForwardReferenceTag, DocDeleter>;

// Ownership goes straight into the smart pointer, so a document is disposed when a test returns
// early from a failed ASSERT or assigns a new document to the same variable.
DocPtr NewDoc() { return DocPtr(Ini_New(1)); }

// Fixture for tests that write and read one file. The file is deleted before and after each test,
// so no test depends on what an earlier one left. The helpers below share that path: Written
// leaves its output there, and Read overwrites it with the bytes it is given.
class IniDocument : public ModelTest {
  protected:
    std::string path;
    // The base SetUp runs first and the base TearDown runs last, so the fixture's own work happens
    // between the two.
    void SetUp() override {
        ModelTest::SetUp();
        path = TempPath("settings.ini");
        // The result is ignored because the file is normally not there yet.
        std::remove(path.c_str());
    }
    void TearDown() override {
        std::remove(path.c_str());
        ModelTest::TearDown();
    }
    // The bytes a document writes.
    std::string Written(IniText doc) {
        // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile
        // in a function that returns a string. After a failed write the caller therefore still
        // compares whatever the file holds.
        EXPECT_EQ(Ini_WriteToFile(doc, path.c_str()), 0);
        return ReadFile(path);
    }
    // A document read from the given file bytes.
    DocPtr Read(const std::string &bytes) {
        // Overwrites the shared file. The usual call Read(ReadFile(path)) still works, because the
        // argument is read completely into a string before this line truncates the file.
        WriteFile(path, bytes);
        DocPtr doc = NewDoc();
        EXPECT_EQ(Ini_ReadFromFile(doc.get(), path.c_str()), 0);
        return doc;
    }
    // Returns the value as a std::string, with "<missing>" when the lookup hands back no copy. An
    // absent item and an item holding an empty string therefore give different results. A zero
    // byte in a decoded value would end the result there, since the copy is taken as a C string.
    static std::string String(IniText doc, const char *section, const char *item) {
        char *copy = nullptr;
        Ini_GetStringCopy(doc, section, item, &copy);
        std::string s = copy ? copy : "<missing>";
        // The copy belongs to the caller and is released with free; free accepts the null of a
        // missing item.
        std::free(copy);
        return s;
    }
};

// ---------------------------------------------------------------------------
// Files written

TEST_F(IniDocument, WritesSortedItemsWithCrLfAndATrailingEmptyLine) {
    DocPtr doc = NewDoc();
    Ini_PutInt(doc.get(), "Comm", "Port", 7);
    Ini_PutDouble(doc.get(), "Comm", "Gain", 0.1);
    Ini_PutBoolean(doc.get(), "Comm", "Enabled", 1);
    // The items were put as Port, Gain, Enabled and come out ordered by name, not by time of
    // insertion. The last CR LF pair is the empty line that closes the section.
    EXPECT_EQ(Written(doc.get()), "[Comm]\r\nEnabled = True\r\nGain = 0.1\r\nPort = 7\r\n\r\n");
}

TEST_F(IniDocument, WritesSectionsInCaseInsensitiveOrderAndReplacesDuplicates) {
    DocPtr doc = NewDoc();
    // Two different rules decide which spelling survives. The section header keeps the spelling of
    // the first put, [Alpha], while a replaced item takes the spelling of the latest one, so B
    // becomes b. Blanks around a name are dropped before it is compared or stored.
    Ini_PutInt(doc.get(), "zeta", "b", 1);
    Ini_PutInt(doc.get(), "Alpha", "B", 2);
    Ini_PutInt(doc.get(), "alpha", " a ", 3);
    Ini_PutInt(doc.get(), "  ALPHA ", "b", 4); // replaces B = 2, same section
    Ini_PutString(doc.get(), "beta", "_x", "u");
    Ini_PutString(doc.get(), "beta", "Y", "v");
    Ini_PutBoolean(doc.get(), "beta", "]", 0);
    // The order ], _x, Y shows that names are compared in lower case: ']' is 0x5D, '_' is 0x5F and
    // 'y' is 0x79. Folding to upper case would put Y (0x59) first and change the order of existing
    // files.
    EXPECT_EQ(Written(doc.get()), "[Alpha]\r\na = 3\r\nb = 4\r\n\r\n"
                                  "[beta]\r\n] = False\r\n_x = \"u\"\r\nY = \"v\"\r\n\r\n"
                                  "[zeta]\r\nb = 1\r\n\r\n");
}

// The empty line belongs to a section, not to the file, so a document without sections writes no
// bytes at all.
TEST_F(IniDocument, EmptyDocumentWritesAnEmptyFile) {
    DocPtr doc = NewDoc();
    EXPECT_EQ(Written(doc.get()), "");
}

TEST_F(IniDocument, NumbersAndBooleansAsWritten) {
    // The expected texts fix the number format: as few digits as bring the same double back, plain
    // digits for 1e10 but an exponent for 1e22, at least two exponent digits as in 1.5e-07, and a
    // kept sign on negative zero.
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {1.0 / 3.0, "0.3333333333333333"}, {0.1, "0.1"},       {-2.5, "-2.5"},  {1e10, "10000000000"},
        {1e22, "1e+22"},                   {1.5e-7, "1.5e-07"}, {0.0, "0"},      {-0.0, "-0"},
        {HUGE_VAL, "Inf"},                 {-HUGE_VAL, "-Inf"}, {0.3, "0.3"},    {123456789.125, "123456789.125"},
        // needs a seventeenth digit to come back unchanged
        {0.1 + 0.2, "0.30000000000000004"},
    };
    // A new document for each value keeps the expected file down to one section with one item.
    for (const Case &c : cases) {
        DocPtr doc = NewDoc();
        Ini_PutDouble(doc.get(), "S", "D", c.value);
        EXPECT_EQ(Written(doc.get()), std::string("[S]\r\nD = ") + c.text + "\r\n\r\n") << c.text;
    }
    DocPtr doc = NewDoc();
    // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
    // sign would have a wider type.
    Ini_PutInt(doc.get(), "S", "Min", -2147483647 - 1);
    Ini_PutInt(doc.get(), "S", "Max", 2147483647);
    // Any nonzero value is written as True; the 2 itself is not kept.
    Ini_PutBoolean(doc.get(), "S", "Two", 2);
    Ini_PutBoolean(doc.get(), "S", "Zero", 0);
    EXPECT_EQ(Written(doc.get()), "[S]\r\nMax = 2147483647\r\nMin = -2147483648\r\nTwo = True\r\nZero = False\r\n\r\n");
}

// Each value is checked in both directions, first the exact bytes in the file and then the value
// read back. Control characters without a short form, 0x7F among them, become \x and two lower
// case hexadecimal digits, while bytes of double-byte characters stay raw.
TEST_F(IniDocument, EscapesStringsAndQuotesThem) {
    struct Case {
        std::string value;
        std::string written;
    } cases[] = {
        {"a\"b\\z", "\"a\\\"b\\\\z\""},
        {"", "\"\""},
        {"tab\there\nnl\rcr", "\"tab\\there\\nnl\\rcr\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\x01\\x1f\\x7f\""},
        {"  spaced  ", "\"  spaced  \""},
        {"\xC7\xD1\xB1\xDB", "\"\xC7\xD1\xB1\xDB\""}, // 한글 passes unchanged
        {";=[]", "\";=[]\""},
    };
    for (const Case &c : cases) {
        DocPtr doc = NewDoc();
        Ini_PutString(doc.get(), "S", "Name", c.value.c_str());
        EXPECT_EQ(Written(doc.get()), "[S]\r\nName = " + c.written + "\r\n\r\n");
        DocPtr back = Read(ReadFile(path));
        EXPECT_EQ(String(back.get(), "S", "Name"), c.value);
    }
}

// A value is split only when its text is longer than 80 bytes. The 200 bytes give pieces of 80, 80
// and 40, while the value of exactly 80 stays on one line under its plain name.
TEST_F(IniDocument, LongValuesAreWrittenAsNumberedLines) {
    DocPtr doc = NewDoc();
    std::string v200(200, 'x');
    std::string v80(80, 'y');
    Ini_PutString(doc.get(), "S", "Name", v200.c_str());
    Ini_PutString(doc.get(), "S", "Exact", v80.c_str());
    EXPECT_EQ(Written(doc.get()), "[S]\r\nExact = \"" + v80 + "\"\r\n" +        //
                                      "Name Line0001 = \"" + std::string(80, 'x') + "\"\r\n" + //
                                      "Name Line0002 = \"" + std::string(80, 'x') + "\"\r\n" + //
                                      "Name Line0003 = \"" + std::string(40, 'x') + "\"\r\n\r\n");
    DocPtr back = Read(ReadFile(path));
    EXPECT_EQ(String(back.get(), "S", "Name"), v200);
    EXPECT_EQ(String(back.get(), "S", "Exact"), v80);
    // The three numbered lines of Name count as one item after reading, so the total is Name and
    // Exact.
    EXPECT_EQ(Ini_NumberOfItems(back.get(), "S"), 2);
}

TEST_F(IniDocument, LongValuesNeverSplitADoubleByteCharacter) {
    // 79 ASCII bytes, then 한 (0xC7 0xD1): the 80th byte would start it.
    std::string v = std::string(79, 'a') + "\xC7\xD1" + std::string(10, 'b');
    DocPtr doc = NewDoc();
    Ini_PutString(doc.get(), "S", "K", v.c_str());
    // A first piece of 80 bytes would end with 0xC7 and leave 0xD1 to start the next line. The cut
    // moves back by one byte, giving 79 bytes and then 2 + 10.
    EXPECT_EQ(Written(doc.get()), "[S]\r\nK Line0001 = \"" + std::string(79, 'a') + "\"\r\n" +
                                      "K Line0002 = \"\xC7\xD1" + std::string(10, 'b') + "\"\r\n\r\n");
    EXPECT_EQ(String(Read(ReadFile(path)).get(), "S", "K"), v);
    // An escape may be cut between its bytes: the pieces join before decoding.
    std::string q = std::string(79, 'a') + "\"tail";
    doc = NewDoc();
    Ini_PutString(doc.get(), "S", "K", q.c_str());
    // The first line ends in a backslash and a closing quote, which looks like an escaped quote.
    // The reader takes off the outer quotes by position, without decoding, and gets back the
    // backslash and the quote as neighbours once the pieces are joined.
    EXPECT_EQ(Written(doc.get()), "[S]\r\nK Line0001 = \"" + std::string(79, 'a') + "\\\"\r\n" +
                                      "K Line0002 = \"\"tail\"\r\n\r\n");
    EXPECT_EQ(String(Read(ReadFile(path)).get(), "S", "K"), q);
}

// Writing must not change the document. The 300-byte value is cut into four pieces (80, 80, 80,
// 60) for the file, and the second write has to start again from the whole value.
TEST_F(IniDocument, SavingTwiceGivesIdenticalFiles) {
    DocPtr doc = NewDoc();
    Ini_PutString(doc.get(), "A", "x", std::string(300, 'q').c_str());
    Ini_PutDouble(doc.get(), "B", "y", 2.75);
    std::string first = Written(doc.get());
    EXPECT_EQ(Written(doc.get()), first);
}

// ---------------------------------------------------------------------------
// Reading

TEST_F(IniDocument, LookupsIgnoreCaseAndSurroundingBlanks) {
    DocPtr doc = Read("[comm]\r\nPort = 7\r\n[COMM]\r\nBaud = 9600\r\n");
    int v = 0;
    EXPECT_EQ(Ini_GetInt(doc.get(), "Comm", "port", &v), 1);
    EXPECT_EQ(v, 7);
    // Blanks in the names passed to a lookup are dropped as well, not just those in the file.
    EXPECT_EQ(Ini_GetInt(doc.get(), " COMM ", " PORT ", &v), 1);
    // A second header of the same name starts a second section; lookups use
    // the first.
    EXPECT_EQ(Ini_NumberOfSections(doc.get()), 2);
    // Baud stands under the second header, which a lookup by name does not reach.
    EXPECT_EQ(Ini_GetInt(doc.get(), "comm", "baud", &v), 0);
}

TEST_F(IniDocument, ReadingRulesLineByLine) {
    // One file that holds a case for each reading rule. Lines end at CR, LF or a zero byte, and
    // the LF CR pair only adds an empty line. The last part is built with an explicit length of
    // 10, since its zero bytes would otherwise end the string before [Z] is included.
    const std::string file = std::string("   ; comment = 1\n"
                                         "orphan = 1\n"
                                         "[  Main  ]  \n"
                                         "  Port=7\r"
                                         "Port2  =  8\n\r"
                                         "Empty =\n"
                                         " = 5\n"
                                         "no separator\n"
                                         "[Broken] junk\n"
                                         "StillMain = 9\n"
                                         "[NoClose\n"
                                         "Also = 10\n"
                                         "\t\v\f \n"
                                         "Quoted = \"  q  \"\n"
                                         "Half = \"\n"
                                         "Inner = a \" b\n"
                                         "[]\n"
                                         "Dropped = 1\n"
                                         "[Next]\n"
                                         "N = 1") +
                             std::string("\0[Z]\0Z = 2", 10);
    DocPtr doc = Read(file);
    int v = -1;
    EXPECT_EQ(Ini_GetInt(doc.get(), "Main", "Port", &v), 1);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(Ini_GetInt(doc.get(), "Main", "Port2", &v), 1);
    EXPECT_EQ(v, 8);
    v = -1;
    // A name with nothing after the '=' gives the same answer as an absent item.
    EXPECT_EQ(Ini_GetInt(doc.get(), "Main", "Empty", &v), 0);
    // "[Broken] junk" does not end in ']', so it is no header, and having no '=' it is no item
    // either. Main stays the current section, and the same holds after "[NoClose".
    EXPECT_EQ(Ini_GetInt(doc.get(), "Main", "StillMain", &v), 1);
    EXPECT_EQ(v, 9);
    EXPECT_EQ(Ini_GetInt(doc.get(), "Main", "Also", &v), 1);
    EXPECT_EQ(v, 10);
    EXPECT_EQ(String(doc.get(), "Main", "Quoted"), "  q  ");
    // A single quote character cannot be both the opening and the closing quote, so it stays as
    // text.
    EXPECT_EQ(String(doc.get(), "Main", "Half"), "\"");
    EXPECT_EQ(String(doc.get(), "Main", "Inner"), "a \" b");
    // The header "[]" ends Main without starting a usable section. Items below it are dropped
    // until the next header with a name, instead of falling back into Main.
    EXPECT_EQ(String(doc.get(), "Main", "Dropped"), "<missing>");
    EXPECT_EQ(String(doc.get(), "Main", "orphan"), "<missing>");
    EXPECT_EQ(Ini_GetInt(doc.get(), "Next", "N", &v), 1);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(Ini_GetInt(doc.get(), "Z", "Z", &v), 1); // a zero byte ends a line
    EXPECT_EQ(v, 2);
    // Main, Next and Z. The empty header is not counted.
    EXPECT_EQ(Ini_NumberOfSections(doc.get()), 3);
    // The seven are Port, Port2, StillMain, Also, Quoted, Half and Inner. "Empty =", " = 5" and
    // the line without a separator leave no item behind.
    EXPECT_EQ(Ini_NumberOfItems(doc.get(), "Main"), 7);
}

TEST_F(IniDocument, OnlyTheFirst255CharactersOfALineAreRead) {
    std::string name = "Long = \"";
    std::string line = name + std::string(300 - name.size(), 'z');
    DocPtr doc = Read("[S]\r\n" + line + "\r\nAfter = 1\r\n");
    // The part before the value is 8 bytes, so 255 - 8 = 247 of the z characters are kept. No
    // closing quote falls within the cut, so the opening quote stays in the value.
    EXPECT_EQ(String(doc.get(), "S", "Long"), "\"" + std::string(255 - name.size(), 'z'));
    int v = 0;
    // The rest of an overlong line is thrown away up to its line end, not read as a further line,
    // so the next item is found as usual.
    EXPECT_EQ(Ini_GetInt(doc.get(), "S", "After", &v), 1);
    // The cut does not split a double-byte character: 254 bytes and a lead
    // byte at 255 keep 254.
    std::string lead = "K = " + std::string(250, 'a') + "\xB0\xA1" + "tail";
    doc = Read("[S]\n" + lead + "\n");
    EXPECT_EQ(String(doc.get(), "S", "K"), std::string(250, 'a'));
}

TEST_F(IniDocument, NumberedLinesJoinInFileOrderBeforeSorting) {
    // The item A between the B lines ends the run, so B Line0003 is kept as an item with its full
    // name. Sorting before joining would move A away and bring the three B lines together, giving
    // "1234lost run".
    DocPtr doc = Read("[S]\n"
                      "B Line0001 = \"12\"\n"
                      "B Line0002 = \"34\"\n"
                      "A = 1\n"
                      "B Line0003 = \"lost run\"\n"
                      "C Line1 = x\n"
                      "D Line0007 = y\n"
                      "E Line0001 = \"e\"\n"
                      "Other Line0000 = \"f\"\n"
                      "G Line0001x = 2\n"
                      "H Line = 3\n");
    EXPECT_EQ(String(doc.get(), "S", "B"), "1234");
    EXPECT_EQ(String(doc.get(), "S", "B Line0003"), "lost run");
    // A run goes on over any numbered item whose number is not 1, whatever
    // name stands before " Line".
    EXPECT_EQ(String(doc.get(), "S", "C"), "xy");
    EXPECT_EQ(String(doc.get(), "S", "D Line0007"), "<missing>");
    // The number 0 also continues a run; only the number 1 starts a new one.
    EXPECT_EQ(String(doc.get(), "S", "E"), "ef");
    // A letter after the digits, or no digits at all as in H Line, makes it an ordinary item name.
    EXPECT_EQ(String(doc.get(), "S", "G Line0001x"), "2");
    EXPECT_EQ(String(doc.get(), "S", "H Line"), "3");
}

TEST_F(IniDocument, MissingFileIsAnError) {
    DocPtr doc = NewDoc();
    EXPECT_LT(Ini_ReadFromFile(doc.get(), (path + ".absent").c_str()), 0);
    // After a failed read the document is still usable and simply has no sections.
    EXPECT_EQ(Ini_NumberOfSections(doc.get()), 0);
    // A directory is no file to read.
    std::string dir = TempPath("a_dir_to_read");
    rt::MakeDir(dir);
    EXPECT_LT(Ini_ReadFromFile(doc.get(), dir.c_str()), 0);
    EXPECT_EQ(Ini_NumberOfSections(doc.get()), 0);
    rt::RemoveDir(dir);
}

// Files no writer made: defined results, never a crash; what was read is
// written back.
TEST_F(IniDocument, MalformedFilesGiveDefinedResults) {
    // A fixed seed gives the same bytes on every platform, since the sequence of mt19937 is set by
    // the standard. A failure can therefore be repeated.
    std::mt19937 rng(20261216);
    std::string out = TempPath("rewritten.ini");
    for (int round = 0; round < 60; ++round) {
        std::string bytes(rng() % 2000, '\0');
        for (char &c : bytes) {
            unsigned r = rng() % 16;
            // Line feeds, brackets, '=' and quotes are drawn far more often than chance would give
            // them, so that the random bytes form headers, items and quoted values and reach
            // beyond the first checks of the reader.
            c = r == 0 ? '\n' : r == 1 ? '[' : r == 2 ? ']' : r == 3 ? '=' : r == 4 ? '"' : static_cast<char>(rng());
        }
        DocPtr doc = Read(bytes);
        int v = 0;
        double d = 0;
        // The results are not checked, since the random file may or may not hold such an item. The
        // calls just have to return.
        Ini_GetInt(doc.get(), "a", "b", &v);
        Ini_GetDouble(doc.get(), "a", "b", &d);
        // An existing file is put in place first, so each write has to replace something.
        WriteFile(out, "old");
        EXPECT_EQ(Ini_WriteToFile(doc.get(), out.c_str()), 0);
    }
    std::remove(out.c_str());
    // A lone lead byte at the end of a line, and lines of nothing but it:
    // the ']' and the closing quote are second bytes, so there is no header.
    DocPtr doc = Read("[S]\n[T\xB0]\nK = \"ab\xB0\"\n\xB0\n\xB0");
    EXPECT_EQ(String(doc.get(), "S", "K"), "\"ab\xB0\"");
    // A megabyte on one line.
    doc = Read("[S]\nK = " + std::string(1 << 20, 'x') + "\nL = 2\n");
    int v = 0;
    EXPECT_EQ(Ini_GetInt(doc.get(), "S", "L", &v), 1);
    EXPECT_EQ(v, 2);
}

// ---------------------------------------------------------------------------
// Get conversions

TEST_F(IniDocument, GetIntAcceptsOnlyAWholeDecimalInRange) {
    // The whole text must be a number. Nothing is stored on an error, so 99 remains, even for
    // "12abc", where GetDouble would store the leading 12. A quoted 7 is accepted because the
    // quotes are taken off when the file is read.
    struct Case {
        const char *text;
        int result;
        int value; // 99: unchanged
    } cases[] = {
        {"7", 1, 7},           {"+7", 1, 7},          {"-7", 1, -7},         {"007", 1, 7},
        {"12abc", -1, 99},     {"1.5", -1, 99},       {"+-1", -1, 99},       {"- 1", -1, 99},
        {"2147483647", 1, 2147483647}, {"-2147483648", 1, -2147483647 - 1}, {"2147483648", -1, 99},
        {"-2147483649", -1, 99}, {"99999999999999999999", -1, 99}, {"0x10", -1, 99}, {"\"7\"", 1, 7},
    };
    for (const Case &c : cases) {
        DocPtr doc = Read(std::string("[S]\nPort = ") + c.text + "\n");
        int v = 99;
        int r = Ini_GetInt(doc.get(), "S", "Port", &v);
        // Only the sign of the result is compared: positive for found, negative for text that is
        // no valid number, 0 for absent.
        EXPECT_EQ(r > 0 ? 1 : r < 0 ? -1 : 0, c.result) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

// Unlike GetInt, this stores a value even when it reports an error, so a caller must look at the
// result and not only at the variable. "12abc" stores 12 and "abc" stores 0. "1e999" stores
// infinity as an error, while the word Inf gives the same value as a success.
TEST_F(IniDocument, GetDoubleStoresTheLeadingNumberEvenOnError) {
    struct Case {
        const char *text;
        int result;
        double value;
    } cases[] = {
        {"0.1", 1, 0.1},      {"-2.5e3", 1, -2500.0}, {"12abc", -1, 12.0},     {"abc", -1, 0.0},
        {"Inf", 1, HUGE_VAL}, {"+inf", 1, HUGE_VAL},  {"-INF", 1, -HUGE_VAL}, {"1e999", -1, HUGE_VAL},
        {"5", 1, 5.0},        {".5", 1, 0.5},        {"1e-5", 1, 1e-5},      {"+2", 1, 2.0},
        {"+-2", -1, 0.0},     {"0x10", 1, 16.0},     {"1e", -1, 1.0},        {"-", -1, 0.0},
    };
    for (const Case &c : cases) {
        DocPtr doc = Read(std::string("[S]\nGain = ") + c.text + "\n");
        // Starting from 99 shows that the 0 expected for "abc" was really stored.
        double v = 99;
        int r = Ini_GetDouble(doc.get(), "S", "Gain", &v);
        EXPECT_EQ(r > 0 ? 1 : r < 0 ? -1 : 0, c.result) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // NaN stands apart from the table because it compares unequal to itself, so EXPECT_EQ could
    // not check it.
    DocPtr doc = Read("[S]\nN = NaN\n");
    double v = 0;
    EXPECT_EQ(Ini_GetDouble(doc.get(), "S", "N", &v), 1);
    EXPECT_TRUE(std::isnan(v));
}

TEST_F(IniDocument, GetBooleanTakesTrueOrFalseInAnyCase) {
    // Only the two words count. "1" is refused although PutBoolean takes any nonzero number, and
    // text after the word, as in "Truex", makes it invalid. The variable then keeps its 99.
    struct Case {
        const char *text;
        int value; // 99: unchanged
    } cases[] = {{"True", 1}, {"true", 1}, {"FALSE", 0}, {"yes", 99}, {"1", 99}, {"Truex", 99}};
    for (const Case &c : cases) {
        DocPtr doc = Read(std::string("[S]\nEnabled = ") + c.text + "\n");
        int v = 99;
        Ini_GetBoolean(doc.get(), "S", "Enabled", &v);
        EXPECT_EQ(v, c.value) << c.text;
    }
}

// For the number getters a blank text counts as absent: the result is 0, not an error, and the
// variable keeps its default. The string getter still finds the item and returns the blanks as
// they are.
TEST_F(IniDocument, MissingAndBlankValues) {
    DocPtr doc = NewDoc();
    Ini_PutString(doc.get(), "S", "Blank", "   ");
    Ini_PutString(doc.get(), "S", "Empty", "");
    int i = 5;
    double d = 5;
    EXPECT_EQ(Ini_GetInt(doc.get(), "S", "Blank", &i), 0);
    EXPECT_EQ(Ini_GetDouble(doc.get(), "S", "Empty", &d), 0);
    EXPECT_EQ(Ini_GetInt(doc.get(), "S", "None", &i), 0);
    EXPECT_EQ(Ini_GetInt(doc.get(), "T", "Blank", &i), 0);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(String(doc.get(), "S", "Empty"), "");
    EXPECT_EQ(String(doc.get(), "S", "Blank"), "   ");
    // An invalid pointer that is never followed. It shows that a miss sets the output to null
    // itself, so a caller may pass the result to free in either case.
    char *copy = reinterpret_cast<char *>(1);
    EXPECT_EQ(Ini_GetStringCopy(doc.get(), "S", "None", &copy), 0);
    EXPECT_EQ(copy, nullptr);
}

// Calls the decoder directly, without a file. \x needs exactly two hexadecimal digits and a small
// x; where that fails, or the escape is unknown, only the backslash is dropped, so \x4 becomes x4
// and \q becomes q. A backslash at the very end disappears.
TEST_F(IniDocument, DecodingRules) {
    struct Case {
        std::string escaped;
        std::string decoded;
    } cases[] = {
        {"a\\nb", "a\nb"}, {"\\x41\\X", "AX"}, {"\\x4", "x4"}, {"\\xZZ", "xZZ"}, {"\\q", "q"},
        {"end\\", "end"},  {"\\\\\\\"", "\\\""}, {"\\xfF", "\xff"}, {"\\\xC7\xD1", "\xC7\xD1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini::Unescape(c.escaped), c.decoded) << c.escaped;
}

// GetStringInto must give the same bytes as taking the full copy and cutting it with CopyBounded.
// The test compares the two over random texts and several buffer sizes.
TEST_F(IniDocument, GetStringIntoCutsAsTheBoundedCopyOfTheCopyDoes) {
    std::mt19937 rng(1024);
    for (int round = 0; round < 300; ++round) {
        std::string escaped;
        for (int k = static_cast<int>(rng() % 40); k > 0; --k) {
            // The pieces can combine: a lone backslash escapes whatever comes next, a lone 0xB0
            // pairs with the first byte of the next piece or with the closing quote, and \x00 puts
            // a zero byte into the decoded value.
            const char *pieces[] = {"a", "\\x00", "\\n", "\xC7\xD1", "\xB0", "\\\\", "\\x41", "\xB0\x41", "\\"};
            escaped += pieces[rng() % 9];
        }
        DocPtr doc = Read("[S]\nK = \"" + escaped + "\"\n");
        char *copy = nullptr;
        Ini_GetStringCopy(doc.get(), "S", "K", &copy);
        for (std::size_t cap : {1, 2, 3, 5, 8, 13, 64}) {
            // Both buffers are filled with '#' and compared over their full size, so bytes written
            // beyond the end of the string show up too. Without a copy the expected buffer stays
            // all '#', meaning that a miss must not touch the caller's buffer.
            std::string expected(cap, '#'), got(cap, '#');
            if (copy)
                cp949::CopyBounded(&expected[0], cap, copy);
            EXPECT_EQ(Ini_GetStringInto(doc.get(), "S", "K", &got[0], cap), copy ? 1 : 0);
            EXPECT_EQ(got, expected) << escaped << " cap " << cap;
        }
        std::free(copy);
    }
    char buf[4] = "abc";
    DocPtr doc = NewDoc();
    // A miss leaves the old contents, so a caller can fill the buffer with a default beforehand.
    EXPECT_EQ(Ini_GetStringInto(doc.get(), "S", "None", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "abc");
}

// ---------------------------------------------------------------------------
// Round trips

TEST_F(IniDocument, RandomStringsAndDoublesComeBackUnchanged) {
    std::mt19937_64 rng(42);
    for (int round = 0; round < 30; ++round) {
        DocPtr doc = NewDoc();
        std::vector<std::string> strings;
        std::vector<double> doubles;
        for (int i = 0; i < 40; ++i) {
            // Up to 399 bytes before escaping, so many of the values are spread over numbered
            // lines as well.
            std::string s(rng() % 400, 'x');
            for (char &c : s) {
                unsigned r = rng() % 4;
                // A quarter of the draws are lead bytes, which makes characters across a cut or in
                // front of an escape frequent. Zero is left out because the value is passed as a C
                // string.
                c = r == 0 ? static_cast<char>(0xB0 + rng() % 0x10) // lead bytes of Hangul
                           : static_cast<char>(1 + rng() % 255);    // any byte but zero
            }
            strings.push_back(s);
            double d;
            // Random bit patterns cover the whole range of doubles, including very small and very
            // large ones. NaN is replaced, since its text does not record which of the many NaN
            // patterns it was.
            std::uint64_t bits = rng();
            std::memcpy(&d, &bits, sizeof d);
            if (std::isnan(d))
                d = static_cast<double>(rng()) / 7.0;
            doubles.push_back(d);
            std::string item = "item" + std::to_string(i);
            Ini_PutString(doc.get(), "Strings", item.c_str(), s.c_str());
            Ini_PutDouble(doc.get(), "Doubles", item.c_str(), d);
        }
        ASSERT_EQ(Ini_WriteToFile(doc.get(), path.c_str()), 0);
        DocPtr back = Read(ReadFile(path));
        for (int i = 0; i < 40; ++i) {
            std::string item = "item" + std::to_string(i);
            EXPECT_EQ(String(back.get(), "Strings", item.c_str()), strings[i]);
            double d = 0;
            EXPECT_EQ(Ini_GetDouble(back.get(), "Doubles", item.c_str(), &d), 1);
            // Compared by bytes, so that a lost sign on zero would fail; with == the two zeros are
            // equal.
            EXPECT_EQ(std::memcmp(&d, &doubles[i], sizeof d), 0) << ini::FormatDouble(doubles[i]);
        }
    }
}

// Puts 20000 items with the numbers falling from 19999 to 0. The names are ordered as text, where
// k10 comes before k2, so this is not simply the reverse of the stored order.
TEST_F(IniDocument, ManyItemsInOneSection) {
    DocPtr doc = NewDoc();
    const int n = 20000;
    for (int i = n - 1; i >= 0; --i)
        Ini_PutInt(doc.get(), "S", ("k" + std::to_string(i)).c_str(), i);
    ASSERT_EQ(Ini_WriteToFile(doc.get(), path.c_str()), 0);
    DocPtr back = Read(ReadFile(path));
    EXPECT_EQ(Ini_NumberOfItems(back.get(), "S"), n);
    int v = -1;
    EXPECT_EQ(Ini_GetInt(back.get(), "S", "K12345", &v), 1);
    EXPECT_EQ(v, 12345);
}

// ---------------------------------------------------------------------------
// Double-byte characters: a lead byte (0x81..0xFE) and the byte after it,
// whatever it is, are one character for every scan of the format.

TEST_F(IniDocument, ALeadByteKeepsTheByteAfterItWhenEscaping) {
    // A pair is written raw whatever its second byte is, except for a line end, which would break
    // the line in the file. A lead byte at the end is escaped because it would otherwise take the
    // closing quote as its second byte.
    struct Case {
        std::string value;
        std::string written; // between the quotes
    } cases[] = {
        {"\xB0\"x", "\xB0\"x"},                   // quote after a lead byte: no escape
        {"\xB0\\x", "\xB0\\x"},                   // backslash after a lead byte: no escape
        {"\xB0 x", "\xB0 x"},                     // blank
        {"\xB0\tx", "\xB0\tx"},                   // control character
        {"\xB0\x41x", "\xB0\x41x"},               // ASCII letter
        {"\xB0\xB0\\", "\xB0\xB0\\\\"},           // a pair, then a backslash of its own
        // A line end cannot follow its lead byte into the file: the lead byte
        // is written as a hexadecimal escape, the line end as usual.
        {"\xB0\nx", "\\xb0\\nx"},
        {"\xB0\rx", "\\xb0\\rx"},
        {"ab\xB0", "ab\\xb0"},                    // a lead byte with nothing after it
    };
    for (const Case &c : cases) {
        DocPtr doc = NewDoc();
        Ini_PutString(doc.get(), "S", "Name", c.value.c_str());
        EXPECT_EQ(Written(doc.get()), "[S]\r\nName = \"" + c.written + "\"\r\n\r\n") << c.written;
        // Decoding pairs the bytes of the escaped text, not those it has produced. The 0xB0 that
        // comes from \xb0 therefore does not take the backslash behind it, and the \n that follows
        // is still decoded to a line feed.
        EXPECT_EQ(String(Read(ReadFile(path)).get(), "S", "Name"), c.value) << c.written;
    }
}

// The decoder has to split the text into the same characters as the writer did, or a backslash
// that is a second byte would be read as the start of an escape.
TEST_F(IniDocument, ALeadByteKeepsTheByteAfterItWhenDecoding) {
    struct Case {
        std::string escaped;
        std::string decoded;
    } cases[] = {
        {"\xB0\\n", "\xB0\\n"},   // not a line feed: the backslash belongs to the lead byte
        {"\xB0\\\\n", "\xB0\\\n"}, // the pair, then an escaped line feed
        {"\\\xB0\\", "\xB0\\"},   // an escaped double-byte character is that character
        {"\xB0", "\xB0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini::Unescape(c.escaped), c.decoded);
}

// The blank is not a usual second byte, yet it must move to the next line together with 0xE9. Left
// at the start of a piece on its own it would also separate 0xE9 from it at the cut.
TEST_F(IniDocument, LongValuesAreCutBeforeALeadByteWhateverFollowsIt) {
    // 79 ASCII bytes, then 0xE9 and a blank: the 80th byte starts a character.
    std::string v = std::string(79, 'a') + "\xE9 " + std::string(10, 'b');
    DocPtr doc = NewDoc();
    Ini_PutString(doc.get(), "S", "K", v.c_str());
    EXPECT_EQ(Written(doc.get()), "[S]\r\nK Line0001 = \"" + std::string(79, 'a') + "\"\r\n" +
                                      "K Line0002 = \"\xE9 " + std::string(10, 'b') + "\"\r\n\r\n");
    EXPECT_EQ(String(Read(ReadFile(path)).get(), "S", "K"), v);
}

TEST_F(IniDocument, ReadingPairsALeadByteWithTheByteAfterIt) {
    DocPtr doc = Read("[S]\n"
                      "Blank = x\xB0 \n"         // the blank after the lead byte is no trailing blank
                      "Quote = \"ab\xB0\"\n"     // the last quote belongs to the lead byte: not quoted
                      "K\xB0= = 5\n"             // the first '=' belongs to the lead byte
                      "T\xB0  = 6\n"             // so does the first blank after the name
                      "[R\xB0]]\n"               // the first ']' belongs to the lead byte
                      "In = 7\n"
                      "[Q\xB0]\n"                // no ']' of its own: no header, items stay in R
                      "Also = 8\n");
    EXPECT_EQ(String(doc.get(), "S", "Blank"), "x\xB0 ");
    EXPECT_EQ(String(doc.get(), "S", "Quote"), "\"ab\xB0\"");
    int v = 0;
    EXPECT_EQ(Ini_GetInt(doc.get(), "S", "K\xB0=", &v), 1);
    EXPECT_EQ(v, 5);
    // The name on this line is T, 0xB0 and one blank; the second blank is the separator and is
    // dropped. The lookup has to include the blank, and the shorter name without it is a different
    // item.
    EXPECT_EQ(Ini_GetInt(doc.get(), "S", "T\xB0 ", &v), 1);
    EXPECT_EQ(v, 6);
    EXPECT_EQ(Ini_GetInt(doc.get(), "S", "T\xB0", &v), 0);
    EXPECT_EQ(Ini_GetInt(doc.get(), "R\xB0]", "In", &v), 1);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(Ini_GetInt(doc.get(), "R\xB0]", "Also", &v), 1);
    EXPECT_EQ(v, 8);
    // The two are S and the section with 0xB0 in its name. The line starting with [Q made none,
    // which is why Also was found beside In.
    EXPECT_EQ(Ini_NumberOfSections(doc.get()), 2);
    // The 255-byte cut keeps a lead byte and the byte after it together.
    doc = Read("[S]\nK = " + std::string(250, 'a') + "\xB0 tail\n");
    EXPECT_EQ(String(doc.get(), "S", "K"), std::string(250, 'a'));
}

TEST_F(IniDocument, NamesDifferingInTheByteAfterALeadByteAreDifferent) {
    // 0xB0 0x41 and 0xB0 0x61: the second bytes differ only in letter case,
    // but they are parts of two different characters.
    DocPtr doc = NewDoc();
    // Put in the reverse of the expected order, so the result shows that second bytes are sorted
    // by their raw value, 0x41 before 0x61. If they were folded like single letters, the later put
    // would replace the earlier one and the count would be 1.
    Ini_PutInt(doc.get(), "S", "\xB0\x61", 2);
    Ini_PutInt(doc.get(), "S", "\xB0\x41", 1);
    Ini_PutInt(doc.get(), "\xB1\x61", "k", 4);
    Ini_PutInt(doc.get(), "\xB1\x41", "k", 3);
    EXPECT_EQ(Ini_NumberOfItems(doc.get(), "S"), 2);
    EXPECT_EQ(Written(doc.get()), "[S]\r\n\xB0\x41 = 1\r\n\xB0\x61 = 2\r\n\r\n"
                                  "[\xB1\x41]\r\nk = 3\r\n\r\n"
                                  "[\xB1\x61]\r\nk = 4\r\n\r\n");
    DocPtr back = Read(ReadFile(path));
    int v = 0;
    EXPECT_EQ(Ini_GetInt(back.get(), "S", "\xB0\x41", &v), 1);
    EXPECT_EQ(v, 1);
    // Ordinary letters still ignore case here, s for S and K for k.
    EXPECT_EQ(Ini_GetInt(back.get(), "s", "\xB0\x61", &v), 1);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(Ini_GetInt(back.get(), "\xB1\x41", "K", &v), 1);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(Ini_GetInt(back.get(), "\xB1\x61", "K", &v), 1);
    EXPECT_EQ(v, 4);
}

TEST_F(IniDocument, RandomValuesAndNamesWithLeadBytesComeBackUnchanged) {
    // Lead bytes followed by every kind of byte, in values and in names.
    const char kAfter[] = {'"', '\\', ' ', '\t', '=', ']', '[', ';', 'A', 'a', '\x01', '\x7f', '\xB0', '\xFF', 'x'};
    std::mt19937 rng(949);
    for (int round = 0; round < 40; ++round) {
        DocPtr doc = NewDoc();
        std::vector<std::pair<std::string, std::string>> items;
        for (int i = 0; i < 20; ++i) {
            std::string value, name = "n" + std::to_string(i);
            // Two of three bytes come from 0x81..0xFE, the lead byte range, and the rest from the
            // table. Values run up to 119 bytes, so some of them are cut into numbered lines.
            for (int k = static_cast<int>(rng() % 120); k > 0; --k)
                value += rng() % 3 ? static_cast<char>(0x81 + rng() % 0x7E) : kAfter[rng() % sizeof kAfter];
            // Each name ends in a complete pair. A lead byte as its last byte would be a name the
            // writer leaves out, and the table holds no line feed or carriage return for the same
            // reason.
            name += static_cast<char>(0x81 + rng() % 0x7E);
            name += kAfter[rng() % sizeof kAfter];
            items.emplace_back(name, value);
            Ini_PutString(doc.get(), "S", name.c_str(), value.c_str());
        }
        ASSERT_EQ(Ini_WriteToFile(doc.get(), path.c_str()), 0);
        DocPtr back = Read(ReadFile(path));
        for (const auto &item : items) {
            char *copy = nullptr;
            Ini_GetStringCopy(doc.get(), "S", item.first.c_str(), &copy);
            std::string expected = copy ? copy : "<missing>"; // the last put of that name
            std::free(copy);
            EXPECT_EQ(String(back.get(), "S", item.first.c_str()), expected);
        }
    }
}

// ---------------------------------------------------------------------------
// Names the format cannot hold

// A name the file cannot hold costs only its own item (or its section);
// every other value is written and the left-out names are reported.
TEST_F(IniDocument, ANameTheFormatCannotHoldIsLeftOutAndTheRestWritten) {
    // The last field is the text expected in the report: the section in brackets and then the
    // item, or the section alone when its own name is at fault.
    struct Case {
        const char *section;
        const char *item;
        const char *leftOut;
    } cases[] = {
        {"S", "k=v", "[S] k=v"},                   // would read back as k
        {"S", ";k", "[S] ;k"},                      // a comment when read back
        {"S", "[k", "[S] [k"},                      // a header when read back
        {"S", "a\nb", "[S] a\nb"},                  // a line break anywhere
        {"S", "a\rb", "[S] a\rb"},
        {"S", "k\xB0", "[S] k\xB0"},                // a lead byte at the end pairs with what follows it
        {"S", "\xB0\n", "[S] \xB0\n"},              // a line break after a lead byte is still a line break
        {"S\xB0", "k", "[S\xB0]"},                  // a whole section goes with its name
        {"S]\r\n[T", "k", "[S]\r\n[T]"},            // would write a second header
        {"S", nullptr, nullptr}, // a name of 252 bytes: 252 + " = 2" > 255, the reader would cut it
    };
    const std::string longName(252, 'n');
    // Taken by value, because the row without an item gets its name filled in here.
    for (Case c : cases) {
        if (!c.item)
            c.item = longName.c_str();
        std::string item = c.item;
        std::string expectedLeftOut = c.leftOut ? c.leftOut : "[S] " + item;
        WriteFile(path, "old\r\n");
        DocPtr doc = NewDoc();
        Ini_PutInt(doc.get(), "Good", "k", 1);
        // Kept shares the section S with most of the bad names, which shows that just the one item
        // is lost. Good shows that other sections are unaffected.
        Ini_PutInt(doc.get(), "S", "Kept", 3);
        Ini_PutInt(doc.get(), c.section, item.c_str(), 2);
        std::vector<std::string> leftOut;
        // The write returns 0 even though a name was left out. A caller that needs to know has to
        // pass the list and look into it.
        EXPECT_EQ(Ini_WriteToFile(doc.get(), path.c_str(), &leftOut), 0) << expectedLeftOut;
        EXPECT_EQ(leftOut, std::vector<std::string>{expectedLeftOut});
        EXPECT_EQ(ReadFile(path), "[Good]\r\nk = 1\r\n\r\n[S]\r\nKept = 3\r\n\r\n") << expectedLeftOut;
    }
    // Gives the directory with its trailing separator. Without a separator, npos + 1 wraps to 0
    // and the result is empty, meaning the current directory.
    std::string dir = path.substr(0, path.find_last_of("/\\") + 1);
    // -1 stands for no such file: no temporary file is left beside the target.
    EXPECT_EQ(rt::GetFileAttrs(dir + "ini$$0.TMP"), -1);
}

// Section names as other programs write them: '[' and ']' inside a name
// come back exactly, since the reader takes the name up to the last ']'.
TEST_F(IniDocument, SectionNamesWithBracketsRoundTrip) {
    // The file is already in the form the writer produces: sections in order, CR LF line ends and
    // an empty line after each section. Reading and writing it must therefore give the same bytes.
    // In "[x]]" the last bracket closes the header, so the name is "x]".
    const char kFile[] = "[Applications][vlc]\r\nPath = \"C:\\\\vlc\"\r\n\r\n"
                         "[DEF, SF.Seq[0].Setup[2].TS.SData]\r\nLimit = 2.5\r\n\r\n"
                         "[x]]\r\ny = 1\r\n\r\n";
    DocPtr doc = Read(kFile);
    EXPECT_EQ(String(doc.get(), "Applications][vlc", "Path"), "C:\\vlc");
    double d = 0;
    EXPECT_EQ(Ini_GetDouble(doc.get(), "DEF, SF.Seq[0].Setup[2].TS.SData", "Limit", &d), 1);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(Written(doc.get()), kFile);
    // The same document built by puts has to give the same file, so names with brackets are
    // treated alike whether read or put.
    DocPtr put = NewDoc();
    Ini_PutString(put.get(), "Applications][vlc", "Path", "C:\\vlc");
    Ini_PutDouble(put.get(), "DEF, SF.Seq[0].Setup[2].TS.SData", "Limit", 2.5);
    Ini_PutInt(put.get(), "x]", "y", 1);
    EXPECT_EQ(Written(put.get()), kFile);
}

// Counterpart to the names left out above. A '[' or ';' matters only as the first character of an
// item name, a ']' may even start one, and an '=' does no harm as the second byte of a character.
TEST_F(IniDocument, NamesTheFormatHoldsAreWritten) {
    DocPtr doc = NewDoc();
    Ini_PutInt(doc.get(), "S\xB0]", "k\xB0=", 1); // the ']' and '=' belong to lead bytes
    Ini_PutInt(doc.get(), "a [b c", "x ; y", 2);
    Ini_PutInt(doc.get(), "a [b c", "]", 3);
    Ini_PutInt(doc.get(), "T", "k\xB0 ", 4);      // the blank belongs to the lead byte
    std::string file = Written(doc.get());
    // Two blanks follow 0xB0 in the last item: the first is part of the name, the second belongs
    // to the separator.
    EXPECT_EQ(file, "[a [b c]\r\n] = 3\r\nx ; y = 2\r\n\r\n"
                    "[S\xB0]]\r\nk\xB0= = 1\r\n\r\n"
                    "[T]\r\nk\xB0  = 4\r\n\r\n");
    DocPtr back = Read(file);
    int v = 0;
    EXPECT_EQ(Ini_GetInt(back.get(), "S\xB0]", "k\xB0=", &v), 1);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(Ini_GetInt(back.get(), "a [b c", "x ; y", &v), 1);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(Ini_GetInt(back.get(), "T", "k\xB0 ", &v), 1);
    EXPECT_EQ(v, 4);
}

// 251 bytes of name and the 4 of " = 1" make 255, the longest line the reader takes in full. One
// byte more and the item is left out.
TEST_F(IniDocument, ALineOfExactlyWhatTheReaderTakesIsWritten) {
    DocPtr doc = NewDoc();
    Ini_PutInt(doc.get(), "S", std::string(251, 'n').c_str(), 1); // 255 exactly
    std::vector<std::string> leftOut;
    EXPECT_EQ(Ini_WriteToFile(doc.get(), path.c_str(), &leftOut), 0);
    EXPECT_TRUE(leftOut.empty());
    EXPECT_EQ(ReadFile(path), "[S]\r\n" + std::string(251, 'n') + " = 1\r\n\r\n");
}

// Each entry of the list binds a variable to a section and an item: Save takes the values from the
// variables and Open stores into them. The entry named k=v cannot be written and must not stop the
// others.
TEST_F(IniDocument, TheDataListWritesEveryBindingTheFileCanHold) {
    QV_INIDATA2_LIST l{};
    QV_INIDATA2_LIST_Initialize(&l, 3);
    int a = 1, b = 2, c = 3;
    char s[] = "S", good[] = "good", bad[] = "k=v", odd[] = "Applications][vlc", other[] = "other";
    QV_INIDATA2_Add(l.qid2, 0, &a, s, good, QVDE_INT);
    QV_INIDATA2_Add(l.qid2, 1, &b, s, bad, QVDE_INT);
    QV_INIDATA2_Add(l.qid2, 2, &c, odd, other, QVDE_INT);
    l.numData = 3;
    WriteFile(path, "[S]\r\ngood = 5\r\n");
    // Save still reports 1 with one entry left out, and the old good = 5 gives way to the value of
    // a.
    EXPECT_EQ(QV_INIDATA2_LIST_Save(&path[0], &l), 1);
    EXPECT_EQ(ReadFile(path), "[Applications][vlc]\r\nother = 3\r\n\r\n[S]\r\ngood = 1\r\n\r\n");
    // Cleared so that the values checked below can only come from the file.
    a = c = 0;
    EXPECT_EQ(QV_INIDATA2_LIST_Open(&path[0], &l), 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 3);
    QV_INIDATA2_LIST_Finish(&l);
}

// ---------------------------------------------------------------------------
// Documents read, then put into and written

TEST_F(IniDocument, AReadDocumentTakesPutsAndIsWrittenInOrder) {
    // The file is out of order on purpose: sections reversed, z first, one name twice in different
    // case, and a value in two numbered lines. Lookups and puts have to work on it before anything
    // was written in order.
    DocPtr doc = Read("[b]\n"
                      "z = 1\n"
                      "Y = \"dup first\"\n"
                      "y = \"dup second\"\n"
                      "x Line0001 = \"" + std::string(80, 'l') + "\"\n"
                      "x Line0002 = \"ong\"\n"
                      "[A]\n"
                      "k1=1\n"
                      "k3 = 3\n");
    // Both lines with this name are kept when reading, and a lookup returns the one that comes
    // first in the file.
    EXPECT_EQ(String(doc.get(), "B", "y"), "dup first"); // the first of two
    Ini_PutInt(doc.get(), "a", "k2", 2);                 // between two read items
    Ini_PutInt(doc.get(), "a", "K4", 4);                 // after them
    Ini_PutInt(doc.get(), "A", "k1", 10);                // replaces a read item
    Ini_PutString(doc.get(), "b", "Y", "one");           // replaces both of them
    Ini_PutInt(doc.get(), "c", "n", 5);
    // The headers keep the spelling they were read with, although the puts used "a" and "b" in
    // either case. The joined value of x has 83 bytes, so it is cut at 80 again and gives the same
    // two lines.
    EXPECT_EQ(Written(doc.get()), "[A]\r\nk1 = 10\r\nk2 = 2\r\nk3 = 3\r\nK4 = 4\r\n\r\n"
                                  "[b]\r\n"
                                  "x Line0001 = \"" + std::string(80, 'l') + "\"\r\n"
                                  "x Line0002 = \"ong\"\r\n"
                                  "Y = \"one\"\r\n"
                                  "z = 1\r\n\r\n"
                                  "[c]\r\nn = 5\r\n\r\n");
}

TEST_F(IniDocument, LookupsInAnyOrderFindEveryItem) {
    // One section in strict order (as this library writes it), one not.
    std::string file = "[Sorted]\n";
    // Adding 100000 gives each number six digits, so the order as text is the same as the order by
    // number. The first section is thus strictly ascending and the second strictly descending.
    for (int i = 0; i < 1500; ++i)
        file += "k" + std::to_string(100000 + i) + " = " + std::to_string(i) + "\n";
    file += "[Mixed]\n";
    for (int i = 1499; i >= 0; --i)
        file += "k" + std::to_string(100000 + i) + " = " + std::to_string(i) + "\n";
    DocPtr doc = Read(file);
    std::vector<int> order(1500);
    for (int i = 0; i < 1500; ++i)
        order[i] = i;
    // The order can differ between standard libraries even with the same seed; the checks hold for
    // any order.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    // The first pass looks names up in random order, the second in ascending order, which follows
    // the file in Sorted and runs against it in Mixed.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i : order) {
            std::string name = "K" + std::to_string(100000 + i);
            for (const char *section : {"sorted", "MIXED"}) {
                int v = -1;
                ASSERT_EQ(Ini_GetInt(doc.get(), section, name.c_str(), &v), 1) << section << " " << name;
                EXPECT_EQ(v, i);
            }
            int v = -1;
            // A name that falls between two neighbours: k100005x sorts after k100005 and before
            // k100006. The search must report a miss and not return the nearest item.
            EXPECT_EQ(Ini_GetInt(doc.get(), "Sorted", (name + "x").c_str(), &v), 0);
        }
        std::sort(order.begin(), order.end()); // then in file order
    }
}

// ---------------------------------------------------------------------------
// Failed writes

TEST_F(IniDocument, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    WriteFile(path, "old contents\r\n");
    DocPtr doc = NewDoc();
    Ini_PutInt(doc.get(), "S", "K", 1);
    // The three stages of a write: opening the temporary file, filling it, and putting it in the
    // place of the target. The old file has to survive a failure in each of them.
    const rt::FileOp ops[] = {rt::FileOp::kOpenWrite, rt::FileOp::kWrite, rt::FileOp::kReplace};
    for (rt::FileOp op : ops) {
        rt::FailFileOpAfter(op, 1);
        EXPECT_LT(Ini_WriteToFile(doc.get(), path.c_str()), 0);
        // Switches the failure off again before the file is checked and the next operation is
        // tried.
        rt::FailFileOpAfter(op, 0);
        EXPECT_EQ(ReadFile(path), "old contents\r\n");
    }
    std::string dir = path.substr(0, path.find_last_of("/\\") + 1);
    EXPECT_EQ(rt::GetFileAttrs(dir + "ini$$0.TMP"), -1);
    // The same document is written successfully after the failures, so a failed write does not
    // damage it.
    EXPECT_EQ(Ini_WriteToFile(doc.get(), path.c_str()), 0);
    EXPECT_EQ(ReadFile(path), "[S]\r\nK = 1\r\n\r\n");
}

TEST_F(IniDocument, TheTemporaryNameSkipsNamesInUse) {
    std::string dir = path.substr(0, path.find_last_of("/\\") + 1);
    std::string busy = dir + "ini$$0.TMP";
    WriteFile(busy, "someone else's");
#ifndef _WIN32
    // flock ties the lock to this open of the file, so a second open conflicts with it even within
    // the same process. The test can therefore play the other writer itself.
    int held = open(busy.c_str(), O_RDONLY); // a writer at work holds its file locked
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
#endif
    DocPtr doc = NewDoc();
    Ini_PutInt(doc.get(), "S", "K", 1);
    EXPECT_EQ(Ini_WriteToFile(doc.get(), path.c_str()), 0);
    // The file in use keeps its contents, and the temporary file under the next name must be gone
    // after the write.
    EXPECT_EQ(ReadFile(busy), "someone else's");
    EXPECT_EQ(rt::GetFileAttrs(dir + "ini$$1.TMP"), -1);
#ifndef _WIN32
    // Closing the only descriptor also releases the lock.
    close(held);
#endif
    std::remove(busy.c_str());
}

TEST_F(IniDocument, AWriteIntoAMissingDirectoryChangesNothing) {
    std::string missing = TempPath("no_such_dir");
    std::string target = rt::MakePathname(missing, "x.ini");
    DocPtr doc = NewDoc();
    Ini_PutInt(doc.get(), "S", "K", 1);
    EXPECT_LT(Ini_WriteToFile(doc.get(), target.c_str()), 0);
    // The failed write did not create the missing directory.
    EXPECT_EQ(rt::GetFileAttrs(missing), -1);
    // A directory in place of the file is no file to replace.
    std::string dir = TempPath("a_dir");
    rt::MakeDir(dir);
    EXPECT_LT(Ini_WriteToFile(doc.get(), dir.c_str()), 0);
    // The directory must still be there after the attempt; a missing one would give -1.
    EXPECT_EQ(rt::GetFileAttrs(dir), 1);
    rt::RemoveDir(dir);
}

TEST_F(IniDocument, AWriteIntoAReadOnlyDirectoryChangesNothing) {
    std::string dir = TempPath("read_only");
    rt::MakeDir(dir);
    std::string target = rt::MakePathname(dir, "x.ini");
    WriteFile(target, "old");
    // Takes away write permission on the directory but not on the file in it. Creating or
    // replacing a file needs the first, so the write must fail, while code that opened the target
    // in place would succeed and destroy "old".
    chmod(dir.c_str(), 0555);
    std::string probe = rt::MakePathname(dir, "probe");
    std::FILE *fp = std::fopen(probe.c_str(), "wb");
    if (fp) {
        // An administrator (or Windows, where the flag does not bind
        // directories) may write there anyway.
        std::fclose(fp);
        std::remove(probe.c_str());
        // Write permission comes back before the clean-up, because deleting a file needs it on the
        // directory. The skip below leaves the test at once, so everything has to be removed
        // first.
        chmod(dir.c_str(), 0755);
        std::remove(target.c_str());
        rt::RemoveDir(dir);
        GTEST_SKIP() << "the directory stays writable for this user";
    }
    DocPtr doc = NewDoc();
    Ini_PutInt(doc.get(), "S", "K", 1);
    // The checks are EXPECT and not ASSERT, so that the permission is restored and the directory
    // removed even when one of them fails.
    EXPECT_LT(Ini_WriteToFile(doc.get(), target.c_str()), 0);
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(rt::GetFileAttrs(rt::MakePathname(dir, "ini$$0.TMP")), -1);
    chmod(dir.c_str(), 0755);
    std::remove(target.c_str());
    rt::RemoveDir(dir);
}

TEST_F(IniDocument, NoDocumentWhenMemoryRunsOut) {
    // Makes the allocation fail, and Ini_New has to answer with null. An exception leaving it
    // would fail the test, so callers can rely on checking the pointer.
    rt::FailAllocationAfter(1);
    EXPECT_EQ(Ini_New(1), nullptr);
}

} // namespace
} // namespace orrery::test
