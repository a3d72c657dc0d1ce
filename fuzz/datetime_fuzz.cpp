// SPDX-License-Identifier: MIT
// The date-time texts on arbitrary values and caller formats: the duration
// text within its 40 bytes, the caller-format texts (QV_GenString_by_DateTime
// and mode 30 of QV_DATETIME_Generate_String) with formats of any bytes, the
// date and time texts of any broken-down time, the wind direction, and the
// binary records read from arbitrary streams.
//
// Input: 48 bytes of values (six ints, two doubles, a long, a mode byte
// pair...), then the caller's format (the rest, up to its first NUL).
#include "orrery.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Values {
    int32_t v[6];
    double sec, deg;
    int32_t ltime;
    uint8_t mode, count;
    uint8_t pad[2];
};

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// A buffer with a guard after its size: nothing may be written there.
struct Guarded {
    std::vector<char> bytes;
    size_t size;
    explicit Guarded(size_t n, const std::string &content = "") : bytes(n + 64, '\x7f'), size(n) {
        std::memcpy(bytes.data(), content.c_str(), std::min(content.size() + 1, n));
    }
    char *p() { return bytes.data(); }
    bool Intact() const {
        for (size_t i = size; i < bytes.size(); ++i)
            if (bytes[i] != '\x7f')
                return false;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Values in{};
    if (size > 0)
        std::memcpy(&in, data, std::min(size, sizeof in));
    std::string form;
    if (size > sizeof in)
        form.assign(reinterpret_cast<const char *>(data) + sizeof in, size - sizeof in);
    form = form.c_str();
    const int *v = in.v;

    { // the duration text: 40 bytes for every value
        Guarded out(40);
        QVStr_GenString_Time_by_seconds(out.p(), in.sec, in.mode % 4);
        Check(out.Intact());
    }
    { // caller formats: the result fits the format's work buffer or nothing is written
        Guarded out(100, "unchanged");
        std::string f = form;
        QV_GenString_by_DateTime(out.p(), &f[0], in.mode % 4, v[0], v[1], v[2], v[3], v[4], v[5]);
        Check(out.Intact());
    }
    { // the record texts, mode 30 with the caller's format in the buffer
        QV_DATETIME t{};
        t.year = static_cast<unsigned short>(v[0]);
        t.month = static_cast<signed char>(v[1]);
        t.day = static_cast<signed char>(v[2]);
        t.hour = static_cast<signed char>(v[3]);
        t.minute = static_cast<signed char>(v[4]);
        t.second = static_cast<signed char>(v[5]);
        static const int kModes[] = {0, 1, 10, 20, 21, 30, 31};
        Guarded out(1024, form);
        QV_DATETIME_Generate_String(&t, out.p(), kModes[in.mode % 7]);
        Check(out.Intact());
        QV_DATETIME_Get(&t, in.ltime);
        QV_DATETIME2 t2{};
        QV_DATETIME2_Get(&t2, in.ltime);
    }
    { // date and time texts of any broken-down time
        std::tm tm{};
        tm.tm_year = v[0];
        tm.tm_mon = v[1];
        tm.tm_mday = v[2];
        tm.tm_hour = v[3];
        tm.tm_min = v[4];
        tm.tm_sec = v[5];
        tm.tm_wday = in.mode - 100;
        Guarded date(64), time(40);
        QV_Generate_Date_string(&tm, date.p());
        QV_Generate_Time_string(&tm, time.p());
        Check(date.Intact() && time.Intact());
        Guarded wind(16);
        QV_GenStr_WindDirection(in.deg, wind.p());
        Check(wind.Intact());
    }
    { // binary records from an arbitrary stream
        std::string bytes(reinterpret_cast<const char *>(data), size);
        if (std::FILE *fp = fmemopen(bytes.empty() ? nullptr : &bytes[0], bytes.size(), "rb")) {
            int n = in.count % 8;
            std::vector<QV_DATETIME> a(n + 1);
            std::vector<QV_DATETIME2> b(n + 1);
            fread_QV_DATETIME(a.data(), n, fp);
            std::rewind(fp);
            fread_QV_DATETIME2(b.data(), n, fp);
            std::fclose(fp);
        }
    }
    return 0;
}
