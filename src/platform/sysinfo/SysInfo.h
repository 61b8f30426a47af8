#pragma once
// What the machine says about itself: kernel, memory, processor, distribution, disk, and the display
// devices from the DRM folders and the GL renderer strings. Readers take their folders as arguments
// so that tests can hand them sample files.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sysinfo {

struct KernelInfo {
    std::string sysname;
    std::string nodename;
    std::string release;
    std::string machine;
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t patch = 0;
};

struct MemoryInfo {
    bool valid = false;
    uint64_t physicalBytes = 0;
    uint64_t swapTotalBytes = 0;
    uint64_t swapFreeBytes = 0;
};

struct CpuInfo {
    std::string model;
    int count = 0;
    double mhz = 0.0;
};

struct DiskInfo {
    bool valid = false;
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;
};

struct DmiInfo {
    std::string vendor;
    std::string product;
    std::string biosVersion;
};

struct GLStrings {
    bool valid = false;
    std::string vendor;
    std::string renderer;
    std::string version;
    // Dedicated video memory when the driver tells it (NVX or ATI memory info), else 0.
    uint64_t videoMemoryBytes = 0;
};

struct DisplayDevice {
    std::string name;  // "card0"
    std::string driver;
    std::string vendorId;  // "0x10de"
    std::string deviceId;
    std::string subsystemId;
    std::string revisionId;
    uint64_t videoMemoryBytes = 0;  // 0 when unknown
    GLStrings gl;                   // filled for the device that renders
};

struct Sources {
    std::string procFolder = "/proc";
    std::string sysFolder = "/sys";
    std::string osReleaseFile = "/etc/os-release";
    // The folder whose file system's free space is reported; empty skips it.
    std::string diskFolder;
    // Makes a throw-away offscreen GL context to read the renderer strings.
    bool queryGL = true;
};

struct MachineInfo {
    KernelInfo kernel;
    MemoryInfo memory;
    CpuInfo cpu;
    DiskInfo disk;
    DmiInfo dmi;
    std::string osName;  // PRETTY_NAME of os-release
    std::string language;
    std::vector<DisplayDevice> displays;
};

// "6.1.0-18-amd64" gives 6, 1, 0; missing parts stay 0.
void ParseKernelRelease(std::string_view release, uint32_t* major, uint32_t* minor, uint32_t* patch);
MemoryInfo ParseMeminfo(std::string_view text);
CpuInfo ParseCpuinfo(std::string_view text);
// PRETTY_NAME, else NAME, unquoted; empty when neither is there.
std::string ParseOsReleaseName(std::string_view text);

KernelInfo ReadKernel();
DiskInfo ReadDisk(const std::string& folder);
DmiInfo ReadDmi(const std::string& sysFolder);
// One record per sysFolder/class/drm/cardN that has a device folder, in card-number order.
std::vector<DisplayDevice> ReadDrmDevices(const std::string& sysFolder);
// Surfaceless EGL; invalid when no GL is there.
GLStrings QueryGL();

MachineInfo ReadMachine(const Sources& sources);

// A whole small file (proc and sys files report size 0, so it reads until the end); empty on failure.
std::string ReadSmallFile(const std::string& path);

}  // namespace sysinfo
