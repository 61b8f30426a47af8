/*
 * Checks how machine details are read, first by giving text straight to the parsers, then by
 * pointing ReadMachine at a made-up tree of proc, sys and os-release files. The sources object
 * carries the folder names, so most answers are known in advance and do not depend on the machine
 * running the test. Missing or malformed input has to give empty, zero or clamped values, not a
 * failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sysinfo/SysInfo.h"
#include "support/TempDir.h"

namespace {

TEST(SysInfoTest, ParsesProcAndOsReleaseText) {
    sysinfo::MemoryInfo memory = sysinfo::ParseMeminfo(
        "MemTotal:        786432 kB\nMemFree:  1000 kB\nSwapTotal:  2048 kB\nSwapFree:    1024 kB\n");
    EXPECT_TRUE(memory.valid);
    // The kB figures are multiplied by 1024 to give bytes.
    EXPECT_EQ(memory.physicalBytes, 786432ull * 1024);
    EXPECT_EQ(memory.swapTotalBytes, 2048ull * 1024);
    EXPECT_EQ(memory.swapFreeBytes, 1024ull * 1024);
    // No MemTotal: nothing is known; a free count above the total is clamped.
    memory = sysinfo::ParseMeminfo("SwapTotal: 10 kB\nSwapFree: 20 kB\ngarbage\n");
    // Validity hangs on MemTotal alone; the swap figures are filled in all the same, with 20 kB
    // free cut to the total of 10.
    EXPECT_FALSE(memory.valid);
    EXPECT_EQ(memory.swapFreeBytes, 10ull * 1024);
    // A number too large for 64 bits stops at the maximum instead of wrapping to a small,
    // believable size.
    EXPECT_EQ(sysinfo::ParseMeminfo("MemTotal: 99999999999999999999999 kB\n").physicalBytes, UINT64_MAX);

    sysinfo::CpuInfo cpu = sysinfo::ParseCpuinfo(
        "processor\t: 0\nmodel name\t: Example CPU 3000\ncpu MHz\t\t: 2800.000\n\n"
        "processor\t: 1\nmodel name\t: Example CPU 3000\ncpu MHz\t\t: 1200.000\n");
    // The count comes from the two processor entries. Their speeds differ, and the answer is the
    // 2800 of the first, neither the second's 1200 nor a mean.
    EXPECT_EQ(cpu.count, 2);
    EXPECT_EQ(cpu.model, "Example CPU 3000");
    EXPECT_DOUBLE_EQ(cpu.mhz, 2800.0);

    // PRETTY_NAME wins although NAME comes first, and the quotes are dropped. NAME serves when it
    // is the only one.
    EXPECT_EQ(sysinfo::ParseOsReleaseName(
                  "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(sysinfo::ParseOsReleaseName("NAME=Arch\n"), "Arch");
    EXPECT_EQ(sysinfo::ParseOsReleaseName(""), "");

    // Parts that are absent read as 0, and a patch number ends at the first non-digit, as in
    // "0-18". Once a part is unreadable the later ones are not used: "x.1" gives no minor 1. A
    // part that is too large is capped, and reading goes on to the next.
    const struct {
        const char* release;
        uint32_t major, minor, patch;
    } releases[] = {{"6.1.0-18-amd64", 6, 1, 0},
                    {"4.19.260", 4, 19, 260},
                    {"5", 5, 0, 0},
                    {"", 0, 0, 0},
                    {"x.1", 0, 0, 0},
                    {"99999999999.2", UINT32_MAX, 2, 0}};
    for (const auto& r : releases) {
        SCOPED_TRACE(r.release);
        // Starting from 7 shows that each output is written even for an empty string.
        uint32_t major = 7, minor = 7, patch = 7;
        sysinfo::ParseKernelRelease(r.release, &major, &minor, &patch);
        EXPECT_EQ(major, r.major);
        EXPECT_EQ(minor, r.minor);
        EXPECT_EQ(patch, r.patch);
    }
}

TEST(SysInfoTest, ReadsTheMachineFromTheGivenFolders) {
    testsupport::TempDir dir;
    dir.Write("proc/meminfo", "MemTotal: 2097152 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n");
    dir.Write("proc/cpuinfo", "processor : 0\nmodel name : Test CPU\n");
    dir.Write("os-release", "PRETTY_NAME=\"Test OS 1\"\n");
    // card1 is created before card0, so the order checked below cannot come from the order of
    // creation.
    dir.Write("sys/class/drm/card1/device/vendor", "0x1002\n");
    dir.Write("sys/class/drm/card1/device/device", "0x6798\n");
    dir.Write("sys/class/drm/card1/device/uevent", "DRIVER=amdgpu\nPCI_ID=1002:6798\n");
    dir.Write("sys/class/drm/card1/device/mem_info_vram_total", "3221225472\n");
    dir.Write("sys/class/drm/card0/device/vendor", "0x8086\n");
    dir.Write("sys/class/drm/card0/device/device", "0x3e92\n");
    // A connector shares the "card0" prefix, so matching the prefix alone would count it as a
    // third device.
    dir.Write("sys/class/drm/card0-HDMI-A-1/status", "connected\n");
    dir.Write("sys/class/drm/renderD128/dev", "226:128\n");

    sysinfo::Sources sources;
    sources.procFolder = dir.Join("proc");
    sources.sysFolder = dir.Join("sys");
    sources.osReleaseFile = dir.Join("os-release");
    sources.diskFolder = dir.Path();
    // Asking OpenGL would bring in the graphics driver of the machine running the test.
    sources.queryGL = false;
    sysinfo::MachineInfo machine = sysinfo::ReadMachine(sources);

    EXPECT_EQ(machine.memory.physicalBytes, 2048ull * 1024 * 1024);
    EXPECT_EQ(machine.cpu.model, "Test CPU");
    EXPECT_EQ(machine.osName, "Test OS 1");
    EXPECT_TRUE(machine.disk.valid);
    // None of the files written above holds a kernel release, so its value cannot be known here,
    // just that there is one.
    EXPECT_FALSE(machine.kernel.release.empty());
    // Cards in number order; connectors and render nodes are not devices.
    ASSERT_EQ(machine.displays.size(), 2u);
    EXPECT_EQ(machine.displays[0].name, "card0");
    // card0 has no mem_info_vram_total file, which reads as 0 and does not drop the card.
    EXPECT_EQ(machine.displays[0].videoMemoryBytes, 0u);
    EXPECT_EQ(machine.displays[1].name, "card1");
    EXPECT_EQ(machine.displays[1].vendorId, "0x1002");
    EXPECT_EQ(machine.displays[1].driver, "amdgpu");
    // This is 3 GiB, more than a signed 32-bit number can hold.
    EXPECT_EQ(machine.displays[1].videoMemoryBytes, 3221225472ull);

    // Nothing there: empty answers, no failure.
    sysinfo::Sources missing;
    missing.procFolder = dir.Join("none");
    missing.sysFolder = dir.Join("none");
    missing.osReleaseFile = dir.Join("none");
    missing.queryGL = false;
    machine = sysinfo::ReadMachine(missing);
    EXPECT_FALSE(machine.memory.valid);
    EXPECT_TRUE(machine.displays.empty());
    // With no cpuinfo to count, at least one processor is still reported.
    EXPECT_GE(machine.cpu.count, 1);
}

}  // namespace
