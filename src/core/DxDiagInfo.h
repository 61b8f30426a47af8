#pragma once
// The machine's description gathered at start-up: operating system, memory and display devices, in
// the records the rest of the client reads. Start-up turns it into the bug report's system summary;
// the game client manager picks its memory budgets from it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sysinfo/SysInfo.h"
#include "platform/win32/WinDefs.h"

struct DxDiagSystemInfo {
    // Windows version numbers, which the client's rules read (5 and above is the modern system): the
    // Windows family of today. The kernel's own version is only in the texts.
    uint32_t dwOSMajorVersion = 0;
    uint32_t dwOSMinorVersion = 0;
    uint32_t dwOSBuildNumber = 0;
    uint32_t dwOSPlatformID = 0;
    uint32_t dwDirectXVersionMajor = 0;
    uint32_t dwDirectXVersionMinor = 0;
    std::string szDirectXVersionLetter;
    uint64_t ullPhysicalMemory = 0;
    uint64_t ullUsedPageFile = 0;
    uint64_t ullAvailPageFile = 0;
    std::string szProcessorEnglish;
    std::string szSystemManufacturerEnglish;
    std::string szSystemModelEnglish;
    std::string szBIOSEnglish;
    std::string szPhysicalMemoryEnglish;
    std::string szDirectXVersionEnglish;
    std::string szMachineNameEnglish;
    std::string szOSEnglish;
    std::string szOSExLongEnglish;
    std::string szLanguagesEnglish;
    std::string szPageFileEnglish;
    // Free and total space of the program folder's file system.
    std::string szDiskSpaceEnglish;
};

struct DxDiagDisplayDevice {
    std::string szDeviceName;
    std::string szDescription;
    std::string szManufacturer;
    std::string szChipType;
    std::string szDisplayMemoryLocalized;
    std::string szDisplayMemoryEnglish;
    std::string szDisplayModeEnglish;
    uint32_t dwWidth = 0;
    uint32_t dwHeight = 0;
    uint32_t dwBpp = 0;
    uint32_t dwRefreshRate = 0;
    std::string szDriverName;
    std::string szDriverVersion;
    std::string szVendorId;
    std::string szDeviceId;
    std::string szSubSysId;
    std::string szRevisionId;
};

class DxDiagInfo {
public:
    DxDiagInfo();
    ~DxDiagInfo();
    DxDiagInfo(const DxDiagInfo&) = delete;
    DxDiagInfo& operator=(const DxDiagInfo&) = delete;

    // Where the machine is read from; tests point it at sample files.
    void SetSources(const sysinfo::Sources& sources) { m_Sources = sources; }
    HRESULT Init(bool allowWhqlChecks);
    // E_INVALIDARG before Init; otherwise fills what it can and succeeds.
    HRESULT GatherAll();
    // Fills the records from a description read elsewhere.
    void Fill(const sysinfo::MachineInfo& machine);

    // Null until GatherAll.
    const DxDiagSystemInfo* GetSystemInfo() const { return m_pSystemInfo.get(); }
    const std::vector<std::unique_ptr<DxDiagDisplayDevice>>& GetDisplayDevices() const {
        return m_DisplayDevices;
    }

private:
    bool m_Initialized = false;
    sysinfo::Sources m_Sources;
    std::unique_ptr<DxDiagSystemInfo> m_pSystemInfo;
    std::vector<std::unique_ptr<DxDiagDisplayDevice>> m_DisplayDevices;
};

// "256.0 MB" for a byte count, "n/a" for none (a text without an "M" leaves the budgets alone).
std::string DisplayMemoryText(uint64_t bytes);

// The instance start-up creates; null before and after.
extern DxDiagInfo* g_pDxDiagInfo;
