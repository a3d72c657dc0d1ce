// SPDX-License-Identifier: MIT
// Bound host variables in and out of an INI document: one binding at a time
// (GetBound, PutBound) and whole lists of them (OpenBindings, SaveBindings).
#include "orrery.h"

#include "frame/fatal.h"
#include "settings/ini_document.h"
#include "settings/settings_io.h"
#include "support.h"

#include <cstring>
#include <string>

namespace orrery::test {
namespace {

// A binding record of the shape both lists use.
struct Binding {
    void *Addr;
    char Section[kBoundNameField];
    char Tag[kBoundNameField];
    int DataType;
};

Binding Bound(void *addr, const char *section, const char *tag, int type) {
    Binding b{addr, {}, {}, type};
    std::strncpy(b.Section, section, sizeof b.Section - 1);
    std::strncpy(b.Tag, tag, sizeof b.Tag - 1);
    return b;
}

class SettingsIo : public ModelTest {
  protected:
    IniText doc = nullptr;
    std::string path;
    void SetUp() override {
        ModelTest::SetUp();
        doc = Ini_New();
        path = TempPath("bound.ini");
        std::remove(path.c_str());
    }
    void TearDown() override {
        Ini_Dispose(doc);
        std::remove(path.c_str());
        ModelTest::TearDown();
    }
    // The document's text as it would be saved.
    std::string Saved() {
        Ini_WriteToFile(doc, path.c_str());
        return ReadFile(path);
    }
};

// What a stored text does to a variable of each type: the value read, or
// the variable left as it was (7, 0.5, 2, "old").
TEST_F(SettingsIo, GetBoundReadsEachTypeAndKeepsWhatItCannotRead) {
    const struct {
        const char *stored;
        int asInt;
        double asDouble;
        int asBoolean;
        const char *asString;
    } cases[] = {
        {"12", 12, 12.0, 2, "12"},
        {"-3", -3, -3.0, 2, "-3"},
        {"2.5", 7, 2.5, 2, "2.5"},
        {"3x", 7, 3.0, 2, "3x"}, // a double takes the number at the start
        {"12abc", 7, 12.0, 2, "12abc"},
        {"True", 7, 0.0, 1, "True"}, // no number at the start: 0
        {"FALSE", 7, 0.0, 0, "FALSE"},
        {"yes", 7, 0.0, 2, "yes"},
        {"two words", 7, 0.0, 2, "two words"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_GE(Ini_PutStored(doc, "S", "K", c.stored, false), 0);
        int i = 7, b = 2;
        double d = 0.5;
        char s[QV_INI_STRING_MAX] = "old";
        const Binding k = Bound(nullptr, "S", "K", 0);
        GetBound(doc, k.Section, k.Tag, &i, QVDE_INT);
        GetBound(doc, k.Section, k.Tag, &d, QVDE_DOUBLE);
        GetBound(doc, k.Section, k.Tag, &b, QVDE_BOOLEAN);
        GetBound(doc, k.Section, k.Tag, s, QVDE_STRING);
        EXPECT_EQ(i, c.asInt);
        EXPECT_EQ(d, c.asDouble);
        EXPECT_EQ(b, c.asBoolean);
        EXPECT_STREQ(s, c.asString);
    }
}

TEST_F(SettingsIo, MissingItemsOtherTypesAndNoVariableChangeNothing) {
    Ini_PutInt(doc, "S", "K", 5);
    const Binding missing = Bound(nullptr, "S", "Other", 0), present = Bound(nullptr, "S", "K", 0),
                  skipped = Bound(nullptr, "S", "Skipped", 0), nothing = Bound(nullptr, "S", "Nothing", 0);
    int v = 7;
    GetBound(doc, missing.Section, missing.Tag, &v, QVDE_INT);
    EXPECT_EQ(v, 7);
    for (int type : {0, 1, 2, 4, 5, 8, 10, 11, -1}) {
        GetBound(doc, present.Section, present.Tag, &v, type);
        EXPECT_EQ(v, 7) << type;
        PutBound(doc, skipped.Section, skipped.Tag, &v, type);
    }
    GetBound(doc, present.Section, present.Tag, nullptr, QVDE_INT);
    PutBound(doc, nothing.Section, nothing.Tag, nullptr, QVDE_INT);
    EXPECT_EQ(Ini_NumberOfItems(doc, "S"), 1);
}

TEST_F(SettingsIo, PutBoundWritesEachType) {
    int i = -4, b = 1;
    double d = 0.25;
    char s[QV_INI_STRING_MAX] = "probe";
    const Binding k = Bound(nullptr, "S", "", 0);
    PutBound(doc, k.Section, Bound(nullptr, "", "Int", 0).Tag, &i, QVDE_INT);
    PutBound(doc, k.Section, Bound(nullptr, "", "Double", 0).Tag, &d, QVDE_DOUBLE);
    PutBound(doc, k.Section, Bound(nullptr, "", "Boolean", 0).Tag, &b, QVDE_BOOLEAN);
    PutBound(doc, k.Section, Bound(nullptr, "", "String", 0).Tag, s, QVDE_STRING);
    EXPECT_EQ(Saved(), "[S]\r\nBoolean = True\r\nDouble = 0.25\r\nInt = -4\r\nString = \"probe\"\r\n\r\n");
}

// A host may fill a name field to its last byte without a terminator: the
// name is the whole field and nothing behind it is read.
TEST_F(SettingsIo, ANameFillingItsWholeFieldIsReadNoFurther) {
    const std::string section(kBoundNameField, 's'), tag(kBoundNameField, 't');
    struct {
        Binding b;
        char behind[8];
    } full;
    full.b.DataType = QVDE_INT;
    std::memcpy(full.b.Section, section.data(), kBoundNameField);
    std::memcpy(full.b.Tag, tag.data(), kBoundNameField);
    std::memcpy(full.behind, "garbage", 8);
    int v = 5;
    PutBound(doc, full.b.Section, full.b.Tag, &v, QVDE_INT);
    EXPECT_EQ(Saved(), "[" + section + "]\r\n" + tag + " = 5\r\n\r\n");
    v = 0;
    GetBound(doc, full.b.Section, full.b.Tag, &v, QVDE_INT);
    EXPECT_EQ(v, 5);
}

TEST_F(SettingsIo, TextsAreCutToTheDocumentedMaximum) {
    const std::string longText(QV_INI_STRING_MAX + 40, 'x');
    Ini_PutString(doc, "S", "K", longText.c_str());
    std::string buffer(QV_INI_STRING_MAX + 40, '#');
    const Binding k = Bound(nullptr, "S", "K", 0);
    GetBound(doc, k.Section, k.Tag, &buffer[0], QVDE_STRING);
    EXPECT_EQ(std::string(buffer.c_str()), std::string(QV_INI_STRING_MAX - 1, 'x'));
    EXPECT_EQ(buffer[QV_INI_STRING_MAX], '#'); // nothing written past the bound
}

// A whole list: saved (unnamed bindings put or skipped as asked; the
// document sorts the items) and loaded back; a file that cannot be read
// loads nothing.
TEST_F(SettingsIo, ListsSaveAndLoadInOrder) {
    int port = 7, unnamed = 3;
    double gain = 0.5;
    const Binding list[] = {
        Bound(&port, "Comm", "Port", QVDE_INT),
        Bound(&unnamed, "Comm", "", QVDE_INT),
        Bound(&gain, "Comm", "Gain", QVDE_DOUBLE),
    };
    IniText held = reinterpret_cast<IniText>(0x1);
    const struct {
        Unnamed unnamed;
        const char *file;
    } saves[] = {
        {Unnamed::kSkip, "[Comm]\r\nGain = 0.5\r\nPort = 7\r\n\r\n"},
        {Unnamed::kPut, "[Comm]\r\n = 3\r\nGain = 0.5\r\nPort = 7\r\n\r\n"},
    };
    for (const auto &s : saves) {
        EXPECT_EQ(SaveBindings(&held, path.c_str(), list, 3, s.unnamed, kInitializerStop), Status::kDone);
        EXPECT_EQ(held, nullptr); // the document lives for the call only
        EXPECT_EQ(ReadFile(path), s.file);
    }
    port = 0;
    gain = 0;
    EXPECT_EQ(OpenBindings(&held, path.c_str(), list, 3, kInitializerStop), Status::kDone);
    EXPECT_EQ(port, 7);
    EXPECT_EQ(gain, 0.5);
    EXPECT_EQ(OpenBindings(&held, path.c_str(), list, 0, kInitializerStop), Status::kDone); // nothing read
    std::remove(path.c_str());
    port = 1;
    EXPECT_EQ(OpenBindings(&held, path.c_str(), list, 3, kInitializerStop), Status::kCannotRead);
    EXPECT_EQ(port, 1);
}

TEST_F(SettingsIo, WithoutADocumentNothingIsLoadedOrSaved) {
    int port = 7;
    const Binding list[] = {Bound(&port, "Comm", "Port", QVDE_INT)};
    IniText held = nullptr;
    rt::FailAllocationAfter(1);
    EXPECT_EQ(SaveBindings(&held, path.c_str(), list, 1, Unnamed::kPut, kInitializerStop), Status::kCannotWrite);
    EXPECT_EQ(rt::GetFileAttrs(path), -1);
    WriteFile(path, "[Comm]\r\nPort = 9\r\n");
    rt::FailAllocationAfter(1);
    EXPECT_EQ(OpenBindings(&held, path.c_str(), list, 1, kInitializerStop), Status::kCannotRead);
    EXPECT_EQ(port, 7);
}

} // namespace
} // namespace orrery::test
