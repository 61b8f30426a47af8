#include "core/DxDiagInfo.h"

#include <cinttypes>
#include <cstdio>

#include "platform/win32/Display.h"
#include "platform/win32/Module.h"

DxDiagInfo* g_pDxDiagInfo = nullptr;

namespace {

constexpr uint64_t kMegabyte = 1024 * 1024;
// Windows 10 22H2, an NT platform: the system the client's version rules treat as modern.
constexpr uint32_t kReportedWindowsMajor = 10;
constexpr uint32_t kReportedWindowsMinor = 0;
constexpr uint32_t kReportedWindowsBuild = 19045;
constexpr uint32_t kPlatformWin32Nt = 2;

std::string FormatDiagLine(const char* fmt, uint64_t a, uint64_t b = 0) {
    char text[128];
    std::snprintf(text, sizeof(text), fmt, a, b);
    return text;
}

std::string GigabyteText(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f GB", static_cast<double>(bytes) / (1024.0 * kMegabyte));
    return text;
}

}  // namespace

std::string DisplayMemoryText(uint64_t bytes) {
    if (bytes == 0) return "n/a";
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f MB", static_cast<double>(bytes) / kMegabyte);
    return text;
}

DxDiagInfo::DxDiagInfo() = default;

DxDiagInfo::~DxDiagInfo() = default;

HRESULT DxDiagInfo::Init(bool) {
    if (m_Sources.diskFolder.empty()) m_Sources.diskFolder = win32::GetModuleFolder();
    // A throw-away GL context is no use without a display, and tests run without one.
    if (win32::IsHeadless()) m_Sources.queryGL = false;
    m_Initialized = true;
    return S_OK;
}

HRESULT DxDiagInfo::GatherAll() {
    if (!m_Initialized) return E_INVALIDARG;
    Fill(sysinfo::ReadMachine(m_Sources));
    return S_OK;
}

void DxDiagInfo::Fill(const sysinfo::MachineInfo& machine) {
    auto system = std::make_unique<DxDiagSystemInfo>();
    system->dwOSMajorVersion = kReportedWindowsMajor;
    system->dwOSMinorVersion = kReportedWindowsMinor;
    system->dwOSBuildNumber = kReportedWindowsBuild;
    system->dwOSPlatformID = kPlatformWin32Nt;
    system->dwDirectXVersionMajor = 9;
    system->szDirectXVersionLetter = "c";
    system->szDirectXVersionEnglish = "DirectX 9.0c (OpenGL)";
    system->szMachineNameEnglish = machine.kernel.nodename;
    system->szOSEnglish = machine.osName.empty() ? machine.kernel.sysname : machine.osName;
    std::string kernel = machine.kernel.sysname + " " + machine.kernel.release;
    if (!machine.kernel.machine.empty()) kernel += " " + machine.kernel.machine;
    system->szOSExLongEnglish = machine.osName.empty() ? kernel : machine.osName + " (" + kernel + ")";
    if (machine.memory.valid) {
        system->ullPhysicalMemory = machine.memory.physicalBytes;
        system->ullAvailPageFile = machine.memory.swapFreeBytes;
        system->ullUsedPageFile = machine.memory.swapTotalBytes - machine.memory.swapFreeBytes;
        system->szPhysicalMemoryEnglish =
            FormatDiagLine("%" PRIu64 "MB RAM", machine.memory.physicalBytes / kMegabyte);
        system->szPageFileEnglish =
            FormatDiagLine("%" PRIu64 "MB used, %" PRIu64 "MB available", system->ullUsedPageFile / kMegabyte,
                           system->ullAvailPageFile / kMegabyte);
    }
    system->szProcessorEnglish = machine.cpu.model;
    if (machine.cpu.count > 0) {
        if (!system->szProcessorEnglish.empty()) system->szProcessorEnglish += " ";
        system->szProcessorEnglish +=
            FormatDiagLine("(%" PRIu64 " CPUs)", static_cast<uint64_t>(machine.cpu.count));
    }
    if (machine.cpu.mhz > 0.0) {
        char text[32];
        std::snprintf(text, sizeof(text), ", ~%.1fGHz", machine.cpu.mhz / 1000.0);
        system->szProcessorEnglish += text;
    }
    system->szSystemManufacturerEnglish = machine.dmi.vendor;
    system->szSystemModelEnglish = machine.dmi.product;
    system->szBIOSEnglish = machine.dmi.biosVersion;
    system->szLanguagesEnglish = machine.language;
    if (machine.disk.valid)
        system->szDiskSpaceEnglish =
            GigabyteText(machine.disk.freeBytes) + " free of " + GigabyteText(machine.disk.totalBytes);
    m_pSystemInfo = std::move(system);

    m_DisplayDevices.clear();
    for (const sysinfo::DisplayDevice& source : machine.displays) {
        auto device = std::make_unique<DxDiagDisplayDevice>();
        device->szDeviceName = source.name;
        device->szDescription = source.gl.renderer;
        device->szChipType = source.gl.renderer;
        device->szManufacturer = source.gl.vendor;
        device->szDriverName = source.driver;
        device->szDriverVersion = source.gl.version;
        device->szVendorId = source.vendorId;
        device->szDeviceId = source.deviceId;
        device->szSubSysId = source.subsystemId;
        device->szRevisionId = source.revisionId;
        device->szDisplayMemoryLocalized = DisplayMemoryText(source.videoMemoryBytes);
        device->szDisplayMemoryEnglish = device->szDisplayMemoryLocalized;
        m_DisplayDevices.push_back(std::move(device));
    }
}
