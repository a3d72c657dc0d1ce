// SPDX-License-Identifier: MIT
// The two date-time records: filling them from a calendar time value or the
// clock, their texts, and their binary file form.
//
// The file form is fixed byte by byte (16-bit fields low byte first, no
// padding, ltime never stored), independent of the compiler's record layout
// and the host's byte order, so files move between programs and targets.
#include "orrery.h"

#include "frame/fatal.h"
#include "datetime/format_check.h"
#include "frame/runtime/time.h"
#include "frame/runtime/ui_model.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace orrery {
namespace {

// Broken-down time of t, or false when the platform cannot convert it or its
// year does not fit the records' 16-bit year field.
bool BrokenDown(long ltime, bool utc, std::tm &out) {
    std::time_t t = static_cast<std::time_t>(ltime);
    if (!(utc ? rt::UtcTime(t, &out) : rt::LocalTime(t, &out)))
        return false;
    long year = static_cast<long>(out.tm_year) + 1900;
    return year >= 0 && year <= 0xFFFF;
}

void Fill(QV_DATETIME *qvt, const std::tm &tm) {
    qvt->year = static_cast<unsigned short>(tm.tm_year + 1900);
    qvt->month = static_cast<signed char>(tm.tm_mon + 1);
    qvt->day = static_cast<signed char>(tm.tm_mday);
    qvt->hour = static_cast<signed char>(tm.tm_hour);
    qvt->minute = static_cast<signed char>(tm.tm_min);
    qvt->second = static_cast<signed char>(tm.tm_sec);
}

// Text formats. The Korean ones are CP949 bytes.
constexpr const char kDate[] = "%04d-%02d-%02d";
constexpr const char kDateKo[] = "%04d\xB3\xE2 %d\xBF\xF9 %d\xC0\xCF"; // %04d년 %d월 %d일
constexpr const char kTime[] = "%02d:%02d:%02d";
constexpr const char kDateTime[] = "%04d-%02d-%02d %02d:%02d:%02d";
constexpr const char kDateTimeKo[] = "%04d\xB3\xE2 %d\xBF\xF9 %d\xC0\xCF %02d:%02d:%02d"; // %04d년 %d월 %d일 ...

constexpr int kCallerFormatValues = 6;

// The binary form moves one field at a time, each a single fwrite/fread item
// of its own width, 16-bit fields low byte first.
struct FieldWriter {
    FILE *fp;
    bool operator()(signed char v) const {
        unsigned char b = static_cast<unsigned char>(v);
        return std::fwrite(&b, 1, 1, fp) == 1;
    }
    bool operator()(unsigned short v) const {
        unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)};
        return std::fwrite(b, 2, 1, fp) == 1;
    }
};

struct FieldReader {
    FILE *fp;
    bool operator()(signed char &v) const {
        unsigned char b;
        if (std::fread(&b, 1, 1, fp) != 1)
            return false;
        v = static_cast<signed char>(b);
        return true;
    }
    bool operator()(unsigned short &v) const {
        unsigned char b[2];
        if (std::fread(b, 2, 1, fp) != 1)
            return false;
        v = static_cast<unsigned short>(b[0] | (b[1] << 8));
        return true;
    }
};

// The fields of each record in file order; the result is that of the last.
template <class Io, class Record> bool Fields(const Io &io, Record &r) {
    io(r.year);
    io(r.month);
    io(r.day);
    io(r.hour);
    io(r.minute);
    return io(r.second);
}

template <class Io> bool Fields(const Io &io, QV_DATETIME2 &r) {
    Fields<Io, QV_DATETIME2>(io, r);
    io(r.wday);
    io(r.yday);
    return io(r.isdst);
}

template <class Io> bool Fields(const Io &io, const QV_DATETIME2 &r) {
    Fields<Io, const QV_DATETIME2>(io, r);
    io(r.wday);
    io(r.yday);
    return io(r.isdst);
}

// Only the last field of a record decides: a failure there ends the transfer
// and the result is num - 1, however many records got through.
template <class Io, class Record> int Transfer(const Io &io, Record *qvt, int num) {
    for (int k = 0; k < num; ++k)
        if (!Fields(io, qvt[k]))
            return num - 1;
    return num;
}

} // namespace
} // namespace orrery

using namespace orrery;

extern "C" {

ORRERY_API void ORRERY_CALL QV_DATETIME_Get(QV_DATETIME *qvt, long ltime) try {
    std::tm tm{};
    if (BrokenDown(ltime, false, tm))
        Fill(qvt, tm);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_DATETIME_GetUTC(QV_DATETIME *qvt, long ltime) try {
    std::tm tm{};
    if (BrokenDown(ltime, true, tm))
        Fill(qvt, tm);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_DATETIME_Get_Current(QV_DATETIME *qvt) try {
    qvt->ltime = static_cast<long>(rt::CurrentTime());
    QV_DATETIME_Get(qvt, qvt->ltime);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_DATETIME_GetUTC_Current(QV_DATETIME *qvt) try {
    qvt->ltime = static_cast<long>(rt::CurrentTime());
    QV_DATETIME_GetUTC(qvt, qvt->ltime);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_DATETIME_Reset(QV_DATETIME *qvt) try {
    qvt->year = 0;
    qvt->month = qvt->day = qvt->hour = qvt->minute = qvt->second = 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_DATETIME_Generate_String(QV_DATETIME *qvt, char *str, int mode) try {
    int y = qvt->year, mo = qvt->month, d = qvt->day, h = qvt->hour, mi = qvt->minute, s = qvt->second;
    switch (mode) {
    case 0:
        std::sprintf(str, kDate, y, mo, d);
        break;
    case 1:
        std::sprintf(str, kDateKo, y, mo, d);
        break;
    case 10:
        std::sprintf(str, kTime, h, mi, s);
        break;
    case 20:
        std::sprintf(str, kDateTime, y, mo, d, h, mi, s);
        break;
    case 21:
        std::sprintf(str, kDateTimeKo, y, mo, d, h, mi, s);
        break;
    case 30: {
        // The caller's text is the format. It is used only when it asks for
        // nothing but the six int values and fits the work buffer; anything
        // else would make sprintf read arguments that were never passed.
        if (!IsIntFormat(str, kCallerFormatValues))
            break;
        char format[kIntFormatMaxLength + 1];
        std::strcpy(format, str);
        std::sprintf(str, format, y, mo, d, h, mi, s);
        break;
    }
    default:
        break;
    }
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_DATETIME2_Get(QV_DATETIME2 *qvt, long ltime) try {
    std::tm tm{};
    if (!BrokenDown(ltime, false, tm))
        return;
    qvt->year = static_cast<unsigned short>(tm.tm_year + 1900);
    qvt->month = static_cast<signed char>(tm.tm_mon + 1);
    qvt->day = static_cast<signed char>(tm.tm_mday);
    qvt->hour = static_cast<signed char>(tm.tm_hour);
    qvt->minute = static_cast<signed char>(tm.tm_min);
    qvt->second = static_cast<signed char>(tm.tm_sec);
    qvt->wday = static_cast<signed char>(tm.tm_wday);
    qvt->yday = static_cast<unsigned short>(tm.tm_yday);
    qvt->isdst = static_cast<signed char>(tm.tm_isdst > 0 ? 1 : tm.tm_isdst < 0 ? -1 : 0);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_DATETIME2_Reset(QV_DATETIME2 *qvt) try {
    qvt->year = 0;
    qvt->month = qvt->day = qvt->hour = qvt->minute = qvt->second = qvt->wday = 0;
    qvt->yday = 0;
    qvt->isdst = 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL fwrite_QV_DATETIME(QV_DATETIME *qvt, int num, FILE *Stream) try {
    return Transfer(FieldWriter{Stream}, static_cast<const QV_DATETIME *>(qvt), num);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL fread_QV_DATETIME(QV_DATETIME *qvt, int num, FILE *Stream) try {
    return Transfer(FieldReader{Stream}, qvt, num);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL fwrite_QV_DATETIME2(QV_DATETIME2 *qvt, int num, FILE *Stream) try {
    return Transfer(FieldWriter{Stream}, static_cast<const QV_DATETIME2 *>(qvt), num);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL fread_QV_DATETIME2(QV_DATETIME2 *qvt, int num, FILE *Stream) try {
    return Transfer(FieldReader{Stream}, qvt, num);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
