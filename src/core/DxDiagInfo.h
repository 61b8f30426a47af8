#pragma once
// The machine's description gathered at start-up: operating system, memory and display devices.
// Start-up turns it into the bug report's system summary; the game client manager picks its
// memory budgets from it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/WinDefs.h"

struct DxDiagSystemInfo {
    uint32_t dwOSMajorVersion = 0;
    uint32_t dwOSMinorVersion = 0;
    uint32_t dwOSBuildNumber = 0;
    uint64_t ullPhysicalMemory = 0;
    uint64_t ullUsedPageFile = 0;
    uint64_t ullAvailPageFile = 0;
    std::string szProcessorEnglish;
    std::string szPhysicalMemoryEnglish;
    std::string szOSExLongEnglish;
    std::string szPageFileEnglish;
};

struct DxDiagDisplayDevice {
    std::string szDeviceName;
    std::string szDescription;
    std::string szDisplayMemoryLocalized;
    std::string szDisplayMemoryEnglish;
    uint32_t dwWidth = 0;
    uint32_t dwHeight = 0;
    uint32_t dwBpp = 0;
    uint32_t dwRefreshRate = 0;
};

class DxDiagInfo {
public:
    DxDiagInfo();
    ~DxDiagInfo();
    DxDiagInfo(const DxDiagInfo&) = delete;
    DxDiagInfo& operator=(const DxDiagInfo&) = delete;

    HRESULT Init(bool allowWhqlChecks);
    // E_INVALIDARG before Init; otherwise fills what it can and succeeds.
    HRESULT GatherAll();

    // Null until GatherAll.
    const DxDiagSystemInfo* GetSystemInfo() const { return m_pSystemInfo.get(); }
    const std::vector<std::unique_ptr<DxDiagDisplayDevice>>& GetDisplayDevices() const {
        return m_DisplayDevices;
    }

private:
    bool m_Initialized = false;
    std::unique_ptr<DxDiagSystemInfo> m_pSystemInfo;
    std::vector<std::unique_ptr<DxDiagDisplayDevice>> m_DisplayDevices;
};

// The instance start-up creates; null before and after.
extern DxDiagInfo* g_pDxDiagInfo;
