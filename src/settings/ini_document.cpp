// The INI document and the file format of the library's settings files.
#include "settings/ini_document.h"

#include "frame/runtime/ui_model.h"
#include "frame/runtime/os.h"
#include "frame/runtime/process.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <utility>
#include <vector>

// The document behind an IniText handle.
struct IniStructForwardReferenceTag {
    struct NameLess {
        bool operator()(const std::string &a, const std::string &b) const {
            return orrery::ini::CompareNames(a, b) < 0;
        }
    };
    struct Value {
        std::string text; // escaped for strings
        bool quoted = false;
    };
    using Items = std::multimap<std::string, Value, NameLess>;
    // Equal names keep the order they were added in, so the first of two
    // same-named sections or items in a hand-edited file is the one found.
    std::multimap<std::string, Items, NameLess> sections;
};

namespace orrery {
namespace {

using Doc = IniStructForwardReferenceTag;

bool IsSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// The number a whole text spells, read the same way on every platform.
bool ParseWhole(const std::string &s, double *out) {
    const char *b = s.data();
    const char *e = b + s.size();
    bool plus = b != e && *b == '+';
    if (plus)
        ++b;
    if (b == e || (plus && *b == '-'))
        return false;
    auto r = std::from_chars(b, e, *out);
    return r.ec == std::errc() && r.ptr == e;
}

std::string Format(double value, int precision) {
    char text[40];
    auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision);
    return std::string(text, r.ptr);
}

using ini::CompareNames;

std::string Trim(const char *s, std::size_t n) {
    std::size_t b = 0;
    while (b < n && IsSpace(static_cast<unsigned char>(s[b])))
        ++b;
    while (n > b && IsSpace(static_cast<unsigned char>(s[n - 1])))
        --n;
    return std::string(s + b, n - b);
}

std::string Trim(const char *s) { return s ? Trim(s, std::strlen(s)) : std::string(); }

bool EqualsNoCase(const std::string &a, const char *b) { return CompareNames(a, b) == 0; }

// The first entry of that name, or end.
template <class Map> auto FirstOf(Map &m, const std::string &name) {
    auto it = m.lower_bound(name);
    return (it != m.end() && CompareNames(it->first, name) == 0) ? it : m.end();
}

const Doc::Value *Find(IniText doc, const char *section, const char *item) {
    if (!doc)
        return nullptr;
    auto s = FirstOf(doc->sections, Trim(section));
    if (s == doc->sections.end())
        return nullptr;
    auto i = FirstOf(s->second, Trim(item));
    return i == s->second.end() ? nullptr : &i->second;
}

// The value of a number or boolean item: NULL when missing, empty or blank.
const std::string *NumberText(IniText doc, const char *section, const char *item) {
    const Doc::Value *v = Find(doc, section, item);
    if (!v)
        return nullptr;
    for (char c : v->text)
        if (!IsSpace(static_cast<unsigned char>(c)))
            return &v->text;
    return nullptr;
}

int Put(IniText doc, const char *section, const char *item, std::string text, bool quoted) {
    if (!doc)
        return ini::kNoMemory;
    std::string sectionName = Trim(section);
    auto s = FirstOf(doc->sections, sectionName);
    if (s == doc->sections.end())
        s = doc->sections.emplace(std::move(sectionName), Doc::Items());
    std::string itemName = Trim(item);
    s->second.erase(itemName);
    s->second.emplace(std::move(itemName), Doc::Value{std::move(text), quoted});
    return 0;
}

// ---------------------------------------------------------------------------
// Writing

class Writer {
  public:
    explicit Writer(std::FILE *fp) : fp_(fp) { buf_.reserve(kChunk + 512); }
    void Add(const std::string &s) {
        buf_ += s;
        if (buf_.size() >= kChunk)
            Flush();
    }
    bool Flush() {
        if (!buf_.empty() && ok_) {
            if (!rt::WriteAll(fp_, buf_.data(), buf_.size()))
                ok_ = false;
        }
        buf_.clear();
        return ok_;
    }
    bool ok() const { return ok_; }

  private:
    static constexpr std::size_t kChunk = 16384;
    std::FILE *fp_;
    std::string buf_;
    bool ok_ = true;
};

void WriteItem(Writer &w, const std::string &name, const Doc::Value &v) {
    const std::string &t = v.text;
    const char *q = v.quoted ? "\"" : "";
    if (t.size() <= ini::kLongValue) {
        w.Add(name + " = " + q + t + q + "\r\n");
        return;
    }
    // Pieces of 80 bytes, or 79 where the 80th byte would start a double-byte
    // character, named "<name> Line0001", "<name> Line0002", ...
    int line = 1;
    for (std::size_t at = 0; at < t.size(); ++line) {
        std::size_t n = cp949::Boundary(t.data() + at, t.size() - at, ini::kLongValue);
        char number[16];
        std::snprintf(number, sizeof number, "%04d", line);
        w.Add(name + " Line" + number + " = " + q + t.substr(at, n) + q + "\r\n");
        at += n;
    }
}

// The temporary file's name beside the target: ini$$0.TMP .. ini$$999.TMP.
std::string TemporaryName(const std::string &dir, const std::string &, int n) {
    return dir + "ini$$" + std::to_string(n) + ".TMP";
}

// ---------------------------------------------------------------------------
// Reading

struct RawItem {
    std::string name;
    Doc::Value value;
};
struct RawSection {
    std::string name;
    std::vector<RawItem> items;
};

// 1 when name ends in " Line" and digits numbering 1, 2 for any other
// number, 0 when it is no line name. base receives the name before " Line".
int LineNumber(const std::string &name, std::string *base) {
    std::size_t at = name.find(" Line");
    if (at == std::string::npos)
        return 0;
    std::size_t d = at + 5;
    if (d >= name.size())
        return 0;
    for (std::size_t i = d; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return 0;
    if (base)
        *base = Trim(name.data(), at);
    while (d + 1 < name.size() && name[d] == '0')
        ++d;
    return (d + 1 == name.size() && name[d] == '1') ? 1 : 2;
}

// Joins every run of numbered "Line" items back into one item.
std::vector<RawItem> JoinLongValues(std::vector<RawItem> items) {
    std::vector<RawItem> out;
    out.reserve(items.size());
    for (std::size_t i = 0; i < items.size();) {
        std::string base;
        if (LineNumber(items[i].name, &base) != 1) {
            out.push_back(std::move(items[i++]));
            continue;
        }
        RawItem joined{std::move(base), std::move(items[i].value)};
        for (++i; i < items.size() && LineNumber(items[i].name, nullptr) == 2; ++i)
            joined.value.text += items[i].value.text;
        out.push_back(std::move(joined));
    }
    return out;
}

class Reader {
  public:
    void Line(const char *s, std::size_t n) {
        std::size_t b = 0;
        while (b < n && IsSpace(static_cast<unsigned char>(s[b])))
            ++b;
        if (b == n || s[b] == ';')
            return;
        s += b;
        n -= b;
        if (s[0] == '[') {
            Header(s, n);
            return;
        }
        const char *eq = static_cast<const char *>(std::memchr(s, '=', n));
        if (!eq || !current_)
            return;
        std::string name = Trim(s, static_cast<std::size_t>(eq - s));
        std::string value = Trim(eq + 1, n - static_cast<std::size_t>(eq + 1 - s));
        if (name.empty() || value.empty())
            return;
        bool quoted = false;
        // Trail bytes never take the value of a double quote, so a quote at
        // the end is always a real one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
            quoted = true;
        }
        current_->items.push_back(RawItem{std::move(name), Doc::Value{std::move(value), quoted}});
    }

    void Finish(Doc *doc) {
        for (RawSection &s : sections_) {
            auto &items = doc->sections.emplace(std::move(s.name), Doc::Items())->second;
            for (RawItem &i : JoinLongValues(std::move(s.items)))
                items.emplace(std::move(i.name), std::move(i.value));
        }
        sections_.clear();
    }

  private:
    void Header(const char *s, std::size_t n) {
        std::size_t close = n;
        while (close > 0 && s[close - 1] != ']')
            --close;
        if (close == 0)
            return; // no "]": not a header, the items stay where they were
        --close;
        for (std::size_t i = close + 1; i < n; ++i)
            if (!IsSpace(static_cast<unsigned char>(s[i])))
                return;
        std::string name = close >= 1 ? Trim(s + 1, close - 1) : std::string();
        if (name.empty()) {
            // A section without a name can never be asked for: its items
            // are dropped.
            current_ = nullptr;
            return;
        }
        sections_.push_back(RawSection{std::move(name), {}});
        current_ = &sections_.back();
    }

    std::vector<RawSection> sections_;
    RawSection *current_ = nullptr; // set again after every push_back
};

int ReadStream(std::FILE *fp, Doc *doc) {
    Reader reader;
    // One byte more than the longest line, to see whether a cut at 255 would
    // split a double-byte character.
    char line[ini::kMaxLine + 1];
    std::size_t len = 0;
    std::vector<char> chunk(65536);
    auto endLine = [&]() {
        if (len > ini::kMaxLine)
            len = cp949::Boundary(line, len, ini::kMaxLine);
        if (len > 0)
            reader.Line(line, len);
        len = 0;
    };
    for (;;) {
        std::size_t got = std::fread(chunk.data(), 1, chunk.size(), fp);
        for (std::size_t i = 0; i < got; ++i) {
            char c = chunk[i];
            if (c == '\r' || c == '\n' || c == '\0')
                endLine();
            else if (len < sizeof line)
                line[len++] = c;
        }
        if (got < chunk.size())
            break;
    }
    if (std::ferror(fp))
        return ini::kFileError;
    endLine();
    reader.Finish(doc);
    return 0;
}

} // namespace

namespace ini {

namespace {
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
} // namespace

int CompareNames(const std::string &a, const std::string &b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = Fold(static_cast<unsigned char>(a[i]));
        unsigned char y = Fold(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::string Escape(const std::string &text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = cp949::CharLen(text.data(), i, text.size());
        if (n == 2) {
            out.append(text, i, 2);
            i += 2;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(text[i++]);
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::string Unescape(const std::string &e) {
    std::string out;
    out.reserve(e.size());
    for (std::size_t i = 0; i < e.size();) {
        std::size_t n = cp949::CharLen(e.data(), i, e.size());
        if (n == 2 || e[i] != '\\') {
            out.append(e, i, n);
            i += n;
            continue;
        }
        if (++i == e.size())
            break; // a backslash at the very end gives nothing
        char c = e[i];
        if (c == 'n') {
            out += '\n';
        } else if (c == 'r') {
            out += '\r';
        } else if (c == 't') {
            out += '\t';
        } else if (c == 'x' && i + 2 < e.size() && HexDigit(e[i + 1]) >= 0 && HexDigit(e[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(e[i + 1]) * 16 + HexDigit(e[i + 2]));
            i += 2;
        } else {
            // Any other character stands for itself, a double-byte one whole.
            std::size_t m = cp949::CharLen(e.data(), i, e.size());
            out.append(e, i, m);
            i += m - 1;
        }
        ++i;
    }
    return out;
}

std::string FormatDouble(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    // "%.16g" is the file's form; a double that needs a seventeenth digit
    // gets it, so that no value changes on its way through a file.
    std::string text = Format(value, 16);
    double back = 0;
    if (!ParseWhole(text, &back) || back != value)
        text = Format(value, 17);
    return text;
}

} // namespace ini

IniText Ini_New(int) {
    void *mem = rt::Malloc(sizeof(Doc));
    if (!mem)
        return nullptr;
    return new (mem) Doc();
}

void Ini_Dispose(IniText doc) {
    if (!doc)
        return;
    doc->~Doc();
    std::free(doc);
}

int Ini_PutInt(IniText doc, const char *section, const char *item, int value) {
    return Put(doc, section, item, std::to_string(value), false);
}

int Ini_PutDouble(IniText doc, const char *section, const char *item, double value) {
    return Put(doc, section, item, ini::FormatDouble(value), false);
}

int Ini_PutBoolean(IniText doc, const char *section, const char *item, int value) {
    return Put(doc, section, item, value ? "True" : "False", false);
}

int Ini_PutString(IniText doc, const char *section, const char *item, const char *value) {
    return Put(doc, section, item, ini::Escape(value ? value : ""), true);
}

int Ini_WriteToFile(IniText doc, const char *path) {
    if (!doc || !path || !*path)
        return ini::kFileError;
    const std::string target(path);
    if (!rt::CanWriteFile(rt::ResolvedPath(target)))
        return ini::kFileError;
    // One safe replace: the old file stays whole until the new one is
    // complete, and there is no moment without a settings file.
    auto write = [&](std::FILE *fp) {
        std::setvbuf(fp, nullptr, _IOFBF, 16384);
        Writer w(fp);
        for (const auto &section : doc->sections) {
            w.Add("[" + section.first + "]\r\n");
            for (const auto &item : section.second)
                WriteItem(w, item.first, item.second);
            w.Add("\r\n");
        }
        return w.Flush();
    };
    return rt::SafeReplace(target, TemporaryName, write) == rt::kReplaceDone ? 0 : ini::kFileError;
}

int Ini_ReadFromFile(IniText doc, const char *path) {
    if (!doc || !path)
        return ini::kFileError;
    std::FILE *fp = std::fopen(path, "rb");
    if (!fp)
        return ini::kFileError;
    int result = ReadStream(fp, doc);
    std::fclose(fp);
    return result;
}

int Ini_GetInt(IniText doc, const char *section, const char *item, int *value) {
    const std::string *t = NumberText(doc, section, item);
    if (!t)
        return 0;
    const char *p = t->c_str();
    while (IsSpace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    if (*p < '0' || *p > '9')
        return ini::kInvalidValue;
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > 2147483648LL)
            return ini::kInvalidValue;
    }
    while (IsSpace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p)
        return ini::kInvalidValue;
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return ini::kInvalidValue;
    *value = static_cast<int>(v);
    return 1;
}

int Ini_GetDouble(IniText doc, const char *section, const char *item, double *value) {
    const std::string *t = NumberText(doc, section, item);
    if (!t)
        return 0;
    std::string s = Trim(t->c_str());
    if (EqualsNoCase(s, "Inf") || EqualsNoCase(s, "+Inf")) {
        *value = HUGE_VAL;
        return 1;
    }
    if (EqualsNoCase(s, "-Inf")) {
        *value = -HUGE_VAL;
        return 1;
    }
    if (EqualsNoCase(s, "NaN")) {
        *value = std::nan("");
        return 1;
    }
    double exact = 0;
    if (ParseWhole(s, &exact)) {
        *value = exact;
        return 1;
    }
    // Not one plain number: strtod's reading decides what the variable gets.
    errno = 0;
    char *end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    bool overflow = errno == ERANGE && std::isinf(d);
    *value = d;
    if (end == s.c_str() || *end != '\0' || overflow)
        return ini::kInvalidValue;
    return 1;
}

int Ini_GetBoolean(IniText doc, const char *section, const char *item, int *value) {
    const std::string *t = NumberText(doc, section, item);
    if (!t)
        return 0;
    std::string s = Trim(t->c_str());
    if (EqualsNoCase(s, "True")) {
        *value = 1;
        return 1;
    }
    if (EqualsNoCase(s, "False")) {
        *value = 0;
        return 1;
    }
    return ini::kInvalidValue;
}

int Ini_GetStringCopy(IniText doc, const char *section, const char *item, char **value) {
    if (!value)
        return 0;
    *value = nullptr;
    const Doc::Value *v = Find(doc, section, item);
    if (!v)
        return 0;
    std::string text = ini::Unescape(v->text);
    char *copy = static_cast<char *>(rt::Malloc(text.size() + 1));
    if (!copy)
        return ini::kNoMemory;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    *value = copy;
    return 1;
}

int Ini_NumberOfSections(IniText doc) { return doc ? static_cast<int>(doc->sections.size()) : 0; }

int Ini_NumberOfItems(IniText doc, const char *section) {
    if (!doc)
        return 0;
    auto s = FirstOf(doc->sections, Trim(section));
    return s == doc->sections.end() ? 0 : static_cast<int>(s->second.size());
}

void Ini_ForEach(IniText doc, const std::function<void(const std::string &)> &section,
                 const std::function<void(const std::string &, const std::string &, bool)> &item) {
    if (!doc)
        return;
    for (const auto &s : doc->sections) {
        section(s.first);
        for (const auto &i : s.second)
            item(i.first, i.second.text, i.second.quoted);
    }
}

int Ini_PutStored(IniText doc, const char *section, const char *item, const std::string &text, bool quoted) {
    return Put(doc, section, item, text, quoted);
}

} // namespace orrery
