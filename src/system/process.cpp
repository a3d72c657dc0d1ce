// SPDX-License-Identifier: MIT
// Process and machine services: the duplicate-instance check, the first
// network adapter's addresses, the start-with-the-system entry and the
// monitor list.
#include "orrery.h"

#include "frame/capacity_list.h"
#include "frame/fatal.h"
#include "frame/runtime/os.h"
#include "frame/runtime/ui_model.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orrery {
namespace {

namespace texts {
inline constexpr const char kInstanceTitle[] = "ChkAppInstance";
inline constexpr const char kCheckFailed[] = "Out of memory, or not Win 2000/NT/9x";
inline constexpr const char kDuplicate[] = "Prevent duplicate instance";
inline constexpr const char kInformationKo[] = "\xC1\xA4\xBA\xB8"; // 정보
inline constexpr const char kMemoryErrorKo[] =                      // 메모리 초과 에러입니다.
    "\xB8\xDE\xB8\xF0\xB8\xAE \xC3\xCA\xB0\xFA \xBF\xA1\xB7\xAF\xC0\xD4\xB4\xCF\xB4\xD9.";
inline constexpr const char kAlreadyRunningKo[] = // 프로그램이 이미 실행되어 있습니다.
    "\xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5\xC0\xCC \xC0\xCC\xB9\xCC \xBD\xC7\xC7\xE0\xB5\xC7\xBE\xEE "
    "\xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9.";
} // namespace texts

constexpr const char kZeroMac[] = "00-00-00-00-00-00";
constexpr const char kZeroIp[] = "0.0.0.0";

// The work buffers of the autostart entry: the value name holds 99
// characters; the directory, the full path and the command line 259 each.
// Longer inputs change nothing.
constexpr std::size_t kValueNameMax = 99;
constexpr std::size_t kPathMax = 259;

// The first adapter's address as "XX-XX-XX-XX-XX-XX" (18 bytes with the
// terminator) and its IPv4 text; false with the zero forms when there is no
// adapter.
bool FirstAdapterText(char *mac, std::string *ipv4) {
    unsigned char bytes[6] = {};
    bool found = rt::FirstAdapter(bytes, ipv4);
    if (!found) {
        std::memset(bytes, 0, sizeof bytes);
        if (ipv4)
            *ipv4 = kZeroIp;
    }
    std::snprintf(mac, sizeof kZeroMac, "%02X-%02X-%02X-%02X-%02X-%02X", bytes[0], bytes[1], bytes[2], bytes[3],
                  bytes[4], bytes[5]);
    return found;
}

void SetAutoRun(const char *name, const char *exeFileName, const char *opt, int mode) {
    if (!name || std::strlen(name) > kValueNameMax)
        return;
    if (mode != 1) {
        rt::RemoveAutoStart(name);
        return;
    }
    if (!exeFileName)
        return;
    const std::string args = opt ? opt : "";
    const std::string dir = rt::ProjectDir();
    const std::string path = rt::MakePathname(dir, exeFileName);
    // The command line is "\"path\" args".
    if (dir.size() > kPathMax || path.size() > kPathMax || path.size() + 3 + args.size() > kPathMax)
        return;
    rt::WriteAutoStart(name, path, args);
}

using MonitorList = caplist::PlainList<QVMonitorList_s, &QVMonitorList_s::Monitor>;

} // namespace
} // namespace orrery

using namespace orrery;

extern "C" {

ORRERY_API void ORRERY_CALL QV_Check_DualAppInstance(void) try {
    int other = 0;
    if (rt::CheckForDuplicateAppInstance(1, &other) != 0)
        FatalStop(texts::kInstanceTitle, texts::kCheckFailed, -1);
    if (other)
        FatalStop(texts::kInstanceTitle, texts::kDuplicate, 0);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Check_DualAppInstance2(void) try {
    int other = 0;
    if (rt::CheckForDuplicateAppInstance(1, &other) != 0) {
        rt::MessagePopup(texts::kInformationKo, texts::kMemoryErrorKo);
        return 0;
    }
    if (other) {
        rt::MessagePopup(texts::kInformationKo, texts::kAlreadyRunningKo);
        return 1;
    }
    return 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_GetMAC(char *str) try {
    return FirstAdapterText(str, nullptr) ? 1 : 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_GetAdaptersInfo(QV_NetInfo *netinfo) try {
    std::string ip;
    bool found = FirstAdapterText(netinfo->MACAddress, &ip);
    std::snprintf(netinfo->IPAddress, sizeof netinfo->IPAddress, "%s", ip.c_str());
    return found ? 1 : 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_SetReg_AutoRun(char *RegKeyName, char *ExeFileName, char *Opt, int mode) try {
    SetAutoRun(RegKeyName, ExeFileName, Opt, mode);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVMonitor_Initialize(QVMonitorList_s *p_list, int numTotalData) try {
    p_list->numIndex = 0;
    // One record behind the capacity: the end of the identifier chain.
    MonitorList::Allocate(p_list, numTotalData, 1, kInitializerStop);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVMonitor_GetAllMonitorInfo(QVMonitorList_s *p_list) try {
    if (!p_list->Monitor)
        return; // not initialised, or finished: no records to fill
    const auto &monitors = rt::Monitors();
    const int count = static_cast<int>(monitors.size());
    // The identifier chain: each record learns the next monitor's
    // identifier (0 after the last), so the record after the last one
    // described holds the identifier of the first one left out.
    auto idAt = [&](int i) { return i < count ? monitors[i].id : 0; };
    p_list->numData = count;
    p_list->numIndex = 0;
    p_list->Monitor[0].ID = idAt(0);
    if (p_list->numData > p_list->numTotal)
        p_list->numData = p_list->numTotal;
    p_list->Top = 0;
    p_list->Left = 0;
    p_list->Height = 0;
    p_list->Width = 0;
    for (; p_list->numIndex < p_list->numData; ++p_list->numIndex) {
        const int i = p_list->numIndex;
        const rt::Monitor &m = monitors[i];
        QVMonitor_s &r = p_list->Monitor[i];
        p_list->Monitor[i + 1].ID = idAt(i + 1);
        r.numColorBits = m.colorBits;
        r.Height = m.height;
        r.Width = m.width;
        r.Left = m.left;
        r.Top = m.top;
        if (r.Top < p_list->Top)
            p_list->Top = r.Top;
        if (r.Left < p_list->Left)
            p_list->Left = r.Left;
        if (r.Top + r.Height > p_list->Height)
            p_list->Height = r.Top + r.Height;
        if (r.Left + r.Width > p_list->Width)
            p_list->Width = r.Left + r.Width;
    }
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVMonitor_Finish(QVMonitorList_s *p_list) try {
    MonitorList::Release(p_list);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
