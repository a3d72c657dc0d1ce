// SPDX-License-Identifier: MIT
// Base-560 numerals written with Korean syllables, and the PC identifier built
// on them: a short, pronounceable, reversible writing of a 48-bit adapter
// address, optionally followed by a check number.
//
// Numbers are held least significant place first. A syllable's code is its
// two CP949 bytes read as a little-endian 16-bit value.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/text_util.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orrery {
namespace {

constexpr int kDigits = 560;
constexpr int kPlacesMax = 30;     // the work array of the whole conversions
constexpr size_t kHalfMax = 11;    // bytes of one identifier half
constexpr size_t kCheckedMax = 51; // bytes of an identifier with check
constexpr size_t kAddressMax = 31; // address bytes once white space is gone

// The digits in order: initial consonant, vowel and final consonant run
// through their lists like the places of a number, so the table is in
// dictionary order. Digit 549 lies in the CP949 extension area.
constexpr char kTable[kDigits * 2 + 1] =
    "\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA5\xB0\xA8\xB0\xA9\xB0\xAB\xB0\xAD\xB0\xC5\xB0\xC6\xB0\xC7\xB0\xC9\xB0\xCB\xB0\xCC\xB0\xCD\xB0\xCF\xB0\xED\xB0\xEE\xB0\xEF\xB0\xF1" // 0-19 가각간갈감갑갓강거걱건걸검겁것겅고곡곤골
    "\xB0\xF5\xB0\xF6\xB0\xF7\xB0\xF8\xB1\xB8\xB1\xB9\xB1\xBA\xB1\xBC\xB1\xC0\xB1\xC1\xB1\xC2\xB1\xC3\xB1\xE2\xB1\xE3\xB1\xE4\xB1\xE6\xB1\xE8\xB1\xE9\xB1\xEA\xB1\xEB" // 20-39 곰곱곳공구국군굴굼굽굿궁기긱긴길김깁깃깅
    "\xB3\xAA\xB3\xAB\xB3\xAD\xB3\xAF\xB3\xB2\xB3\xB3\xB3\xB4\xB3\xB6\xB3\xCA\xB3\xCB\xB3\xCD\xB3\xCE\xB3\xD1\xB3\xD2\xB3\xD3\xB3\xD5\xB3\xEB\xB3\xEC\xB3\xED\xB3\xEE" // 40-59 나낙난날남납낫낭너넉넌널넘넙넛넝노녹논놀
    "\xB3\xF0\xB3\xF1\xB3\xF2\xB3\xF3\xB4\xA9\xB4\xAA\xB4\xAB\xB4\xAD\xB4\xAE\xB4\xAF\xB4\xB0\xB4\xB1\xB4\xCF\xB4\xD0\xB4\xD1\xB4\xD2\xB4\xD4\xB4\xD5\xB4\xD6\xB4\xD7" // 60-79 놈놉놋농누눅눈눌눔눕눗눙니닉닌닐님닙닛닝
    "\xB4\xD9\xB4\xDA\xB4\xDC\xB4\xDE\xB4\xE3\xB4\xE4\xB4\xE5\xB4\xE7\xB4\xF5\xB4\xF6\xB4\xF8\xB4\xFA\xB4\xFD\xB4\xFE\xB5\xA1\xB5\xA2\xB5\xB5\xB5\xB6\xB5\xB7\xB5\xB9" // 80-99 다닥단달담답닷당더덕던덜덤덥덧덩도독돈돌
    "\xB5\xBC\xB5\xBD\xB5\xBE\xB5\xBF\xB5\xCE\xB5\xCF\xB5\xD0\xB5\xD1\xB5\xD2\xB5\xD3\xB5\xD4\xB5\xD5\xB5\xF0\xB5\xF1\xB5\xF2\xB5\xF4\xB5\xF5\xB5\xF6\xB5\xF7\xB5\xF9" // 100-119 돔돕돗동두둑둔둘둠둡둣둥디딕딘딜딤딥딧딩
    "\xB6\xF3\xB6\xF4\xB6\xF5\xB6\xF6\xB6\xF7\xB6\xF8\xB6\xF9\xB6\xFB\xB7\xAF\xB7\xB0\xB7\xB1\xB7\xB2\xB7\xB3\xB7\xB4\xB7\xB5\xB7\xB7\xB7\xCE\xB7\xCF\xB7\xD0\xB7\xD1" // 120-139 라락란랄람랍랏랑러럭런럴럼럽럿렁로록론롤
    "\xB7\xD2\xB7\xD3\xB7\xD4\xB7\xD5\xB7\xE7\xB7\xE8\xB7\xE9\xB7\xEA\xB7\xEB\xB7\xEC\xB7\xED\xB7\xEE\xB8\xAE\xB8\xAF\xB8\xB0\xB8\xB1\xB8\xB2\xB8\xB3\xB8\xB4\xB8\xB5" // 140-159 롬롭롯롱루룩룬룰룸룹룻룽리릭린릴림립릿링
    "\xB8\xB6\xB8\xB7\xB8\xB8\xB8\xBB\xB8\xBE\xB8\xBF\xB8\xC0\xB8\xC1\xB8\xD3\xB8\xD4\xB8\xD5\xB8\xD6\xB8\xD8\xB8\xD9\xB8\xDA\xB8\xDB\xB8\xF0\xB8\xF1\xB8\xF3\xB8\xF4" // 160-179 마막만말맘맙맛망머먹먼멀멈멉멋멍모목몬몰
    "\xB8\xF6\xB8\xF7\xB8\xF8\xB8\xF9\xB9\xAB\xB9\xAC\xB9\xAE\xB9\xB0\xB9\xB3\xB9\xB4\xB9\xB5\xB9\xB6\xB9\xCC\xB9\xCD\xB9\xCE\xB9\xD0\xB9\xD2\xB9\xD3\xB9\xD4\xB9\xD6" // 180-199 몸몹못몽무묵문물뭄뭅뭇뭉미믹민밀밈밉밋밍
    "\xB9\xD9\xB9\xDA\xB9\xDD\xB9\xDF\xB9\xE3\xB9\xE4\xB9\xE5\xB9\xE6\xB9\xF6\xB9\xF7\xB9\xF8\xB9\xFA\xB9\xFC\xB9\xFD\xB9\xFE\xBA\xA1\xBA\xB8\xBA\xB9\xBA\xBB\xBA\xBC" // 200-219 바박반발밤밥밧방버벅번벌범법벗벙보복본볼
    "\xBA\xBD\xBA\xBE\xBA\xBF\xBA\xC0\xBA\xCE\xBA\xCF\xBA\xD0\xBA\xD2\xBA\xD5\xBA\xD6\xBA\xD7\xBA\xD8\xBA\xF1\xBA\xF2\xBA\xF3\xBA\xF4\xBA\xF6\xBA\xF7\xBA\xF8\xBA\xF9" // 220-239 봄봅봇봉부북분불붐붑붓붕비빅빈빌빔빕빗빙
    "\xBB\xE7\xBB\xE8\xBB\xEA\xBB\xEC\xBB\xEF\xBB\xF0\xBB\xF1\xBB\xF3\xBC\xAD\xBC\xAE\xBC\xB1\xBC\xB3\xBC\xB6\xBC\xB7\xBC\xB8\xBC\xBA\xBC\xD2\xBC\xD3\xBC\xD5\xBC\xD6" // 240-259 사삭산살삼삽삿상서석선설섬섭섯성소속손솔
    "\xBC\xD8\xBC\xD9\xBC\xDA\xBC\xDB\xBC\xF6\xBC\xF7\xBC\xF8\xBC\xFA\xBC\xFB\xBC\xFC\xBC\xFD\xBC\xFE\xBD\xC3\xBD\xC4\xBD\xC5\xBD\xC7\xBD\xC9\xBD\xCA\xBD\xCB\xBD\xCC" // 260-279 솜솝솟송수숙순술숨숩숫숭시식신실심십싯싱
    "\xBE\xC6\xBE\xC7\xBE\xC8\xBE\xCB\xBE\xCF\xBE\xD0\xBE\xD1\xBE\xD3\xBE\xEE\xBE\xEF\xBE\xF0\xBE\xF3\xBE\xF6\xBE\xF7\xBE\xF9\xBE\xFB\xBF\xC0\xBF\xC1\xBF\xC2\xBF\xC3" // 280-299 아악안알암압앗앙어억언얼엄업엇엉오옥온올
    "\xBF\xC8\xBF\xC9\xBF\xCA\xBF\xCB\xBF\xEC\xBF\xED\xBF\xEE\xBF\xEF\xBF\xF2\xBF\xF3\xBF\xF4\xBF\xF5\xC0\xCC\xC0\xCD\xC0\xCE\xC0\xCF\xC0\xD3\xC0\xD4\xC0\xD5\xC0\xD7" // 300-319 옴옵옷옹우욱운울움웁웃웅이익인일임입잇잉
    "\xC0\xDA\xC0\xDB\xC0\xDC\xC0\xDF\xC0\xE1\xC0\xE2\xC0\xE3\xC0\xE5\xC0\xFA\xC0\xFB\xC0\xFC\xC0\xFD\xC1\xA1\xC1\xA2\xC1\xA3\xC1\xA4\xC1\xB6\xC1\xB7\xC1\xB8\xC1\xB9" // 320-339 자작잔잘잠잡잣장저적전절점접젓정조족존졸
    "\xC1\xBB\xC1\xBC\xC1\xBD\xC1\xBE\xC1\xD6\xC1\xD7\xC1\xD8\xC1\xD9\xC1\xDC\xC1\xDD\xC1\xDE\xC1\xDF\xC1\xF6\xC1\xF7\xC1\xF8\xC1\xFA\xC1\xFC\xC1\xFD\xC1\xFE\xC2\xA1" // 340-359 좀좁좃종주죽준줄줌줍줏중지직진질짐집짓징
    "\xC2\xF7\xC2\xF8\xC2\xF9\xC2\xFB\xC2\xFC\xC2\xFD\xC2\xFE\xC3\xA2\xC3\xB3\xC3\xB4\xC3\xB5\xC3\xB6\xC3\xB7\xC3\xB8\xC3\xB9\xC3\xBB\xC3\xCA\xC3\xCB\xC3\xCC\xC3\xCD" // 360-379 차착찬찰참찹찻창처척천철첨첩첫청초촉촌촐
    "\xC3\xCE\xC3\xCF\xC3\xD0\xC3\xD1\xC3\xDF\xC3\xE0\xC3\xE1\xC3\xE2\xC3\xE3\xC3\xE4\xC3\xE5\xC3\xE6\xC4\xA1\xC4\xA2\xC4\xA3\xC4\xA5\xC4\xA7\xC4\xA8\xC4\xA9\xC4\xAA" // 380-399 촘촙촛총추축춘출춤춥춧충치칙친칠침칩칫칭
    "\xC4\xAB\xC4\xAC\xC4\xAD\xC4\xAE\xC4\xAF\xC4\xB0\xC4\xB1\xC4\xB2\xC4\xBF\xC4\xC0\xC4\xC1\xC4\xC3\xC4\xC4\xC4\xC5\xC4\xC6\xC4\xC8\xC4\xDA\xC4\xDB\xC4\xDC\xC4\xDD" // 400-419 카칵칸칼캄캅캇캉커컥컨컬컴컵컷컹코콕콘콜
    "\xC4\xDE\xC4\xDF\xC4\xE0\xC4\xE1\xC4\xED\xC4\xEE\xC4\xEF\xC4\xF0\xC4\xF1\xC4\xF2\xC4\xF3\xC4\xF4\xC5\xB0\xC5\xB1\xC5\xB2\xC5\xB3\xC5\xB4\xC5\xB5\xC5\xB6\xC5\xB7" // 420-439 콤콥콧콩쿠쿡쿤쿨쿰쿱쿳쿵키킥킨킬킴킵킷킹
    "\xC5\xB8\xC5\xB9\xC5\xBA\xC5\xBB\xC5\xBD\xC5\xBE\xC5\xBF\xC5\xC1\xC5\xCD\xC5\xCE\xC5\xCF\xC5\xD0\xC5\xD2\xC5\xD3\xC5\xD4\xC5\xD6\xC5\xE4\xC5\xE5\xC5\xE6\xC5\xE7" // 440-459 타탁탄탈탐탑탓탕터턱턴털텀텁텃텅토톡톤톨
    "\xC5\xE8\xC5\xE9\xC5\xEA\xC5\xEB\xC5\xF5\xC5\xF6\xC5\xF7\xC5\xF8\xC5\xF9\xC5\xFA\xC5\xFB\xC5\xFC\xC6\xBC\xC6\xBD\xC6\xBE\xC6\xBF\xC6\xC0\xC6\xC1\xC6\xC2\xC6\xC3" // 460-479 톰톱톳통투툭툰툴툼툽툿퉁티틱틴틸팀팁팃팅
    "\xC6\xC4\xC6\xC5\xC6\xC7\xC6\xC8\xC6\xCA\xC6\xCB\xC6\xCC\xC6\xCE\xC6\xDB\xC6\xDC\xC6\xDD\xC6\xDE\xC6\xDF\xC6\xE0\xC6\xE1\xC6\xE3\xC6\xF7\xC6\xF8\xC6\xF9\xC6\xFA" // 480-499 파팍판팔팜팝팟팡퍼퍽펀펄펌펍펏펑포폭폰폴
    "\xC6\xFB\xC6\xFC\xC6\xFD\xC6\xFE\xC7\xAA\xC7\xAB\xC7\xAC\xC7\xAE\xC7\xB0\xC7\xB1\xC7\xB2\xC7\xB3\xC7\xC7\xC7\xC8\xC7\xC9\xC7\xCA\xC7\xCB\xC7\xCC\xC7\xCD\xC7\xCE" // 500-519 폼폽폿퐁푸푹푼풀품풉풋풍피픽핀필핌핍핏핑
    "\xC7\xCF\xC7\xD0\xC7\xD1\xC7\xD2\xC7\xD4\xC7\xD5\xC7\xD6\xC7\xD7\xC7\xE3\xC7\xE4\xC7\xE5\xC7\xE6\xC7\xE8\xC7\xE9\xC7\xEA\xC7\xEB\xC8\xA3\xC8\xA4\xC8\xA5\xC8\xA6" // 520-539 하학한할함합핫항허헉헌헐험헙헛헝호혹혼홀
    "\xC8\xA8\xC8\xA9\xC8\xAA\xC8\xAB\xC8\xC4\xC8\xC5\xC8\xC6\xC8\xC7\xC8\xC9\xC4\x67\xC8\xCA\xC8\xCB\xC8\xF7\xC8\xF8\xC8\xF9\xC8\xFA\xC8\xFB\xC8\xFC\xC8\xFD\xC8\xFE" // 540-559 홈홉홋홍후훅훈훌훔훕훗훙히힉힌힐힘힙힛힝
    ;

inline unsigned short CodeOf(int digit) {
    return static_cast<unsigned short>(static_cast<unsigned char>(kTable[2 * digit]) |
                                       static_cast<unsigned char>(kTable[2 * digit + 1]) << 8);
}

// Code to digit for every 16-bit value, built once on first use (the
// initialisation of a function-local static is thread-safe).
const std::array<short, 65536> &Index() {
    static const std::array<short, 65536> index = [] {
        std::array<short, 65536> a;
        a.fill(-1);
        for (int d = kDigits - 1; d >= 0; --d)
            a[CodeOf(d)] = static_cast<short>(d);
        return a;
    }();
    return index;
}

int Lookup(short code) { return Index()[static_cast<unsigned short>(code)]; }

// Value of a numeral text, most significant syllable first; a trailing odd
// byte is ignored. Exact modulo 2^32 for any length.
bool TextToValue(const char *str, size_t len, unsigned int *val) {
    size_t units = len / 2;
    uint32_t acc = 0;
    for (size_t i = 0; i < units; ++i) {
        short code = static_cast<short>(static_cast<unsigned char>(str[2 * i]) |
                                        static_cast<unsigned char>(str[2 * i + 1]) << 8);
        int d = Lookup(code);
        if (d < 0) {
            *val = 0;
            return false;
        }
        acc = acc * kDigits + static_cast<uint32_t>(d);
    }
    *val = acc;
    return true;
}

// Writes the numeral of val into str (at most 4 syllables and a zero).
void ValueToText(unsigned int val, char *str) {
    short places[kPlacesMax];
    int n = 0;
    QVSys560_ui_to_Sys560Number(val, places, &n);
    QVSys560_Sys560Number_to_String(places, n, str);
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

unsigned HexPair(const char *p) {
    auto nibble = [](char c) -> unsigned {
        if (c >= '0' && c <= '9')
            return static_cast<unsigned>(c - '0');
        return static_cast<unsigned>(std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
    };
    return nibble(p[0]) << 4 | nibble(p[1]);
}

// Reads the two 24-bit halves of an address text. The separators are never
// looked at, so colons and hyphens give the same result. False when the text
// is too short, too long, or a pair is not hexadecimal.
bool ReadAddress(const char *strMAC, uint32_t *hi, uint32_t *lo) {
    size_t kept = 0;
    for (const char *p = strMAC; *p; ++p)
        if (!IsWhite(*p) && ++kept > kAddressMax)
            return false;
    if (kept < 17)
        return false;
    char work[kAddressMax + 1];
    QV_Limit_ContWS(const_cast<char *>(strMAC), work, 0);
    uint32_t half[2] = {0, 0};
    for (int i = 0; i < 6; ++i) {
        const char *pair = work + 3 * i;
        if (!IsHex(pair[0]) || !IsHex(pair[1]))
            return false;
        half[i / 3] = half[i / 3] << 8 | HexPair(pair);
    }
    *hi = half[0];
    *lo = half[1];
    return true;
}

unsigned CheckNumber(uint32_t hi, uint32_t lo) { return (hi % 97 + lo % 97) % 97; }

// Both halves of an identifier without check to their values. A half longer
// than kHalfMax bytes, or a text without "-", is refused.
bool ReadIdentifier(const char *text, size_t len, uint32_t *hi, uint32_t *lo) {
    const char *dash = static_cast<const char *>(std::memchr(text, '-', len));
    if (!dash)
        return false;
    size_t hiLen = static_cast<size_t>(dash - text);
    size_t loLen = len - hiLen - 1;
    if (hiLen > kHalfMax || loLen > kHalfMax)
        return false;
    unsigned h, l;
    if (!TextToValue(text, hiLen, &h) || !TextToValue(dash + 1, loLen, &l))
        return false;
    *hi = h;
    *lo = l;
    return true;
}

// The address text of two halves. A half of 2^24 or more has more than six
// hexadecimal digits; its first six are used.
void WriteAddress(uint32_t hi, uint32_t lo, char *strMAC) {
    char h[16], l[16];
    std::snprintf(h, sizeof h, "%06X", static_cast<unsigned>(hi));
    std::snprintf(l, sizeof l, "%06X", static_cast<unsigned>(lo));
    std::snprintf(strMAC, 18, "%.2s-%.2s-%.2s-%.2s-%.2s-%.2s", h, h + 2, h + 4, l, l + 2, l + 4);
}

} // namespace
} // namespace orrery

using namespace orrery;

extern "C" {

ORRERY_API void ORRERY_CALL QVSys560_Initialize(void) try {
    (void)Index();
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVSys560_FindIndex(short val) try {
    return Lookup(val);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVSys560_GetSys560Char(short sys560num, char *str) try {
    if (sys560num < 0 || sys560num >= kDigits) {
        str[0] = '\0'; // not a digit: nothing to write
        return;
    }
    str[0] = kTable[2 * sys560num];
    str[1] = kTable[2 * sys560num + 1];
    str[2] = '\0';
} catch (...) {
    orrery::StopOnException();
}

// Counts of 0 or less are empty arrays (num - 1 is not computed for them).
ORRERY_API void ORRERY_CALL QVSys560_FlipShortArray(short *ArrShort, int num) try {
    if (num <= 0)
        return;
    for (int i = 0, j = num - 1; i < j; ++i, --j) {
        short t = ArrShort[i];
        ArrShort[i] = ArrShort[j];
        ArrShort[j] = t;
    }
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVSys560_ui_to_Sys560Number(unsigned int val_ui, short *sys560num, int *n) try {
    int i = 0;
    while (val_ui >= static_cast<unsigned>(kDigits) && i < kPlacesMax) {
        sys560num[i++] = static_cast<short>(val_ui % kDigits);
        val_ui /= kDigits;
    }
    if (i < kPlacesMax)
        sys560num[i++] = static_cast<short>(val_ui);
    *n = i;
    return i;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVSys560_Sys560Number_to_String(short *sys560num, int n, char *str) try {
    char *out = str;
    for (int i = n > 0 ? n - 1 : -1; i >= 0; --i) {
        QVSys560_GetSys560Char(sys560num[i], out);
        out += std::strlen(out);
    }
    *out = '\0';
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVSys560_String_to_Sys560Number(char *str, short *sys560num, int *n) try {
    int units = static_cast<int>(std::strlen(str) / 2);
    for (int i = 0; i < units; ++i)
        sys560num[i] = static_cast<short>(static_cast<unsigned char>(str[2 * i]) |
                                          static_cast<unsigned char>(str[2 * i + 1]) << 8);
    sys560num[units] = 0;
    QVSys560_FlipShortArray(sys560num, units);
    *n = units;
    return units;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVSys560_Sys560Number_to_ui(short *sys560num, int n, unsigned int *val) try {
    // Modulo 2^32 throughout; exact wherever a value is defined.
    uint32_t acc = 0, power = 1;
    for (int i = 0; i < n; ++i) {
        int d = Lookup(sys560num[i]);
        if (d < 0) {
            *val = 0;
            return 0;
        }
        acc += static_cast<uint32_t>(d) * power;
        power *= kDigits;
    }
    *val = acc;
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVSys560_ui_to_String(unsigned int val, char *str) try {
    ValueToText(val, str);
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVSys560_String_to_ui(char *str, unsigned int *val) try {
    return TextToValue(str, std::strlen(str), val) ? 1 : 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Conv_MAC_to_PCID(char *strMAC, char *strPCID) try {
    uint32_t hi, lo;
    if (!ReadAddress(strMAC, &hi, &lo)) {
        strPCID[0] = '\0';
        return;
    }
    char h[12], l[12], id[32];
    ValueToText(hi, h);
    ValueToText(lo, l);
    std::snprintf(id, sizeof id, "%s-%s", h, l);
    std::memcpy(strPCID, id, std::strlen(id) + 1); // 24-bit halves: at most 13 bytes
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Conv_MAC_to_PCID_with_Check(char *strMAC, char *strPCID) try {
    uint32_t hi, lo;
    if (!ReadAddress(strMAC, &hi, &lo)) {
        strPCID[0] = '\0';
        return;
    }
    char h[12], l[12], id[40];
    ValueToText(hi, h);
    ValueToText(lo, l);
    std::snprintf(id, sizeof id, "%s-%s(%u)", h, l, CheckNumber(hi, lo));
    std::memcpy(strPCID, id, std::strlen(id) + 1); // at most 6 + 1 + 6 + 4 bytes
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Conv_PCID_to_MAC(char *strPCID, char *strMAC) try {
    strMAC[0] = '\0';
    uint32_t hi, lo;
    if (!ReadIdentifier(strPCID, std::strlen(strPCID), &hi, &lo))
        return 0;
    WriteAddress(hi, lo, strMAC);
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Conv_PCID_to_MAC_with_Check(char *strPCID, char *strMAC) try {
    strMAC[0] = '\0';
    size_t len = std::strlen(strPCID);
    if (len > kCheckedMax)
        return 0;
    char work[kCheckedMax + 1];
    std::memcpy(work, strPCID, len + 1);
    const char *check = nullptr;
    for (size_t i = 0; i < len; ++i) {
        if (work[i] == '(') {
            work[i] = '\0';
            check = work + i + 1;
        } else if (work[i] == ')') {
            work[i] = '\0';
        }
    }
    uint32_t hi, lo;
    if (!ReadIdentifier(work, std::strlen(work), &hi, &lo))
        return 0;
    WriteAddress(hi, lo, strMAC);
    if (!check)
        return 1; // the check is optional
    // A check text that holds no number never matches.
    char *end = nullptr;
    errno = 0;
    long number = std::strtol(check, &end, 10);
    if (end != check && errno == 0 && number == static_cast<long>(CheckNumber(hi, lo)))
        return 1;
    strMAC[0] = '\0';
    return 0;
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
