// Whole INI files for the orrery tool, over the INI document.
#include "settings/ini_listing.h"

#include "settings/ini_document.h"
#include "settings/settings_io.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace orrery::ini_listing {
namespace {

struct Dispose {
    void operator()(IniText doc) const { Ini_Dispose(doc); }
};
using Document = std::unique_ptr<IniStructForwardReferenceTag, Dispose>;

// The document of the file at path; NULL when it cannot be read. With
// missingIsEmpty, a path where no file exists gives an empty document.
Document Read(const char *path, bool missingIsEmpty = false) {
    Document doc(Ini_New(1));
    if (!doc || !path)
        return nullptr;
    if (missingIsEmpty) {
        std::FILE *fp = std::fopen(path, "rb");
        if (!fp)
            return errno == ENOENT ? std::move(doc) : nullptr;
        std::fclose(fp);
    }
    return Ini_ReadFromFile(doc.get(), path) == 0 ? std::move(doc) : nullptr;
}

Result Write(const Document &doc, const char *path) {
    return Ini_WriteToFile(doc.get(), path) == 0 ? Result::kDone : Result::kCannotWrite;
}

} // namespace

Result List(const char *path, std::vector<Section> *sections) {
    Document doc = Read(path);
    if (!doc)
        return Result::kCannotRead;
    sections->clear();
    Ini_ForEach(
        doc.get(), [&](const std::string &name) { sections->push_back(Section{name, {}}); },
        [&](const std::string &name, const std::string &text, bool quoted) {
            sections->back().items.push_back(Item{name, text, quoted ? ini::Unescape(text) : text, quoted});
        });
    return Result::kDone;
}

Result Find(const char *path, const char *section, const char *item) {
    Document doc = Read(path);
    if (!doc)
        return Result::kCannotRead;
    char *value = nullptr;
    Ini_GetStringCopy(doc.get(), section, item, &value);
    bool found = value != nullptr;
    std::free(value);
    return found ? Result::kDone : Result::kNotFound;
}

Result SaveKeeping(const char *path, const QV_INIDATA2 *bindings, int count) {
    Document doc = Read(path, true);
    if (!doc)
        return Result::kCannotRead;
    for (int i = 0; i < count; ++i)
        PutBound(doc.get(), bindings[i].Section, bindings[i].Tag, bindings[i].Addr, bindings[i].DataType);
    return Write(doc, path);
}

Result Unset(const char *path, const char *section, const char *item) {
    Document doc = Read(path);
    if (!doc)
        return Result::kCannotRead;
    int removed = item ? Ini_RemoveItem(doc.get(), section, item) : Ini_RemoveSection(doc.get(), section);
    return removed > 0 ? Write(doc, path) : Result::kNotFound;
}

Result Rewrite(const char *in, const char *out) {
    Document doc = Read(in);
    if (!doc)
        return Result::kCannotRead;
    return Write(doc, out);
}

} // namespace orrery::ini_listing
