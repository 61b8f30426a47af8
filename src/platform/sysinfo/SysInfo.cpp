/*
 * Gathers a description of the machine from small text files under the proc and sys folders, from
 * uname and statvfs, and from a short-lived GL context. ReadMachine ties it together: it fetches
 * text through ReadSmallFile, hands it to parsers that work on plain text, and stores the results
 * in one MachineInfo. The parsers of line-based files share ForEachLine for the splitting and Trim
 * for the cleaning. A source that cannot be read leaves its fields at their defaults, and the
 * remaining sources are still read. Nothing is remembered between calls.
 */
#include "platform/sysinfo/SysInfo.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sysinfo {

namespace {

constexpr GLenum kDedicatedVideoMemoryNvx = 0x9047;  // kilobytes
constexpr GLenum kTextureFreeMemoryAti = 0x87FC;     // four kilobyte counts, the first the total free

// The result is a view into the caller's text, so it must not outlive that text. Line ends are
// stripped at the back but not at the front.
std::string_view Trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    size_t end = text.size();
    while (end > begin &&
           (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
    return text.substr(begin, end - begin);
}

// Calls visit(key, value) for each "key<separator>value" line.
template <typename Visit>
void ForEachLine(std::string_view text, char separator, Visit visit) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still visited: substr takes the rest, and the emptied
        // text ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Splitting at the first separator leaves later ones in the value: with '=', "NAME=a=b"
        // gives the key "NAME" and the value "a=b".
        size_t at = line.find(separator);
        if (at == std::string_view::npos) continue;
        visit(Trim(line.substr(0, at)), Trim(line.substr(at + 1)));
    }
}

// Reads the leading digits and stops at the first other character, so "16318572 kB" gives
// 16318572. Text without leading digits gives 0, and a number too large for 64 bits gives
// UINT64_MAX.
uint64_t ParseUnsigned(std::string_view text) {
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        uint64_t next = value * 10 + static_cast<uint64_t>(c - '0');
        // Unsigned arithmetic wraps, and dividing back exposes it: for 18446744073709551616 the
        // last step wraps to 0, and 0 / 10 differs from the value before it.
        if (next / 10 != value) return UINT64_MAX;
        value = next;
    }
    return value;
}

// "16318572 kB" in bytes.
uint64_t ParseKilobytes(std::string_view text) {
    uint64_t kb = ParseUnsigned(text);
    // Saturates instead of wrapping, which also carries through the UINT64_MAX that ParseUnsigned
    // gives on overflow. 16318572 becomes 16710217728.
    return kb > UINT64_MAX / 1024 ? UINT64_MAX : kb * 1024;
}

std::string Unquote(std::string_view value) {
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string FirstLine(const std::string& path) {
    std::string text = ReadSmallFile(path);
    // Without a newline, find gives npos and substr takes the whole text. A file that cannot be
    // read gives an empty string, which callers take as "not known".
    return std::string(Trim(text.substr(0, text.find('\n'))));
}

}  // namespace

std::string ReadSmallFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    char buffer[4096];
    // Bounded: these files are small, and a runaway one must not grow without end.
    while (text.size() < (1u << 20)) {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        // A signal may interrupt the read before data arrives; that is neither the end nor a
        // failure, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

void ParseKernelRelease(std::string_view release, uint32_t* major, uint32_t* minor, uint32_t* patch) {
    uint32_t* parts[3] = {major, minor, patch};
    // Zeroing comes first, so that the early returns below leave the parts not reached at 0.
    for (uint32_t* part : parts) *part = 0;
    size_t at = 0;
    for (uint32_t* part : parts) {
        if (at >= release.size() || release[at] < '0' || release[at] > '9') return;
        uint64_t value = 0;
        while (at < release.size() && release[at] >= '0' && release[at] <= '9') {
            // Clamping at each digit keeps the value small enough that the next multiplication
            // fits in 64 bits. The remaining digits are still consumed, so the dot after an
            // oversized part is found.
            value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(release[at] - '0'), UINT32_MAX);
            ++at;
        }
        *part = static_cast<uint32_t>(value);
        // In "6.1.0-18-amd64" the third part ends at '-'. A release such as "6.1-rc2" stops here
        // after two parts and leaves patch at 0.
        if (at >= release.size() || release[at] != '.') return;
        ++at;
    }
}

MemoryInfo ParseMeminfo(std::string_view text) {
    MemoryInfo info;
    ForEachLine(text, ':', [&](std::string_view key, std::string_view value) {
        if (key == "MemTotal") {
            info.physicalBytes = ParseKilobytes(value);
            // Validity hangs on MemTotal alone; a machine without swap lines is still valid, with
            // zero swap.
            info.valid = true;
        } else if (key == "SwapTotal") {
            info.swapTotalBytes = ParseKilobytes(value);
        } else if (key == "SwapFree") {
            info.swapFreeBytes = ParseKilobytes(value);
        }
    });
    // Keeps free swap within the total, so that a caller subtracting the two cannot wrap below
    // zero.
    info.swapFreeBytes = std::min(info.swapFreeBytes, info.swapTotalBytes);
    return info;
}

CpuInfo ParseCpuinfo(std::string_view text) {
    CpuInfo info;
    ForEachLine(text, ':', [&](std::string_view key, std::string_view value) {
        if (key == "processor") {
            ++info.count;
        } else if (info.model.empty() && (key == "model name" || key == "Model" || key == "cpu model")) {
            // The key differs between processor architectures. The first value that is not empty
            // is kept, so the repeated blocks of further processors change nothing.
            info.model = std::string(value);
        } else if (info.mhz == 0.0 && key == "cpu MHz") {
            // The copy gives strtod a terminated string; the view itself runs on into the
            // following lines.
            info.mhz = std::strtod(std::string(value).c_str(), nullptr);
        }
    });
    return info;
}

std::string ParseOsReleaseName(std::string_view text) {
    std::string pretty, name;
    ForEachLine(text, '=', [&](std::string_view key, std::string_view value) {
        // Both names are collected before choosing, so the order of the lines does not matter.
        if (key == "PRETTY_NAME") pretty = Unquote(value);
        if (key == "NAME") name = Unquote(value);
    });
    return pretty.empty() ? name : pretty;
}

KernelInfo ReadKernel() {
    KernelInfo info;
    struct utsname names;
    if (::uname(&names) != 0) return info;
    info.sysname = names.sysname;
    info.nodename = names.nodename;
    info.release = names.release;
    info.machine = names.machine;
    ParseKernelRelease(info.release, &info.major, &info.minor, &info.patch);
    return info;
}

DiskInfo ReadDisk(const std::string& folder) {
    DiskInfo info;
    struct statvfs fs;
    if (folder.empty() || ::statvfs(folder.c_str(), &fs) != 0) return info;
    info.valid = true;
    info.totalBytes = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
    // f_bavail counts the blocks open to unprivileged processes, leaving out those reserved for
    // root. Both counts are in units of f_frsize, and the cast makes the product 64 bits wide.
    info.freeBytes = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
    return info;
}

DmiInfo ReadDmi(const std::string& sysFolder) {
    DmiInfo info;
    std::string base = sysFolder + "/class/dmi/id/";
    info.vendor = FirstLine(base + "sys_vendor");
    info.product = FirstLine(base + "product_name");
    info.biosVersion = FirstLine(base + "bios_version");
    return info;
}

std::vector<DisplayDevice> ReadDrmDevices(const std::string& sysFolder) {
    // The number is stored ahead of the name so that sorting is numeric: card2 comes before
    // card10, which plain name order would reverse.
    std::vector<std::pair<unsigned long, std::string>> cards;
    std::string drm = sysFolder + "/class/drm";
    if (DIR* dir = ::opendir(drm.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            // "card0" but not the connectors "card0-HDMI-A-1".
            const char* name = entry->d_name;
            if (std::strncmp(name, "card", 4) != 0 || !name[4]) continue;
            char* end = nullptr;
            unsigned long number = std::strtoul(name + 4, &end, 10);
            if (end == name + 4 || *end) continue;
            cards.emplace_back(number, name);
        }
        ::closedir(dir);
    }
    std::sort(cards.begin(), cards.end());
    std::vector<DisplayDevice> devices;
    for (const auto& card : cards) {
        std::string device = drm + "/" + card.second + "/device/";
        DisplayDevice record;
        record.name = card.second;
        record.vendorId = FirstLine(device + "vendor");
        record.deviceId = FirstLine(device + "device");
        // An entry with neither id gives no record, so the result can be shorter than the list of
        // cards.
        if (record.vendorId.empty() && record.deviceId.empty()) continue;
        record.subsystemId = FirstLine(device + "subsystem_device");
        record.revisionId = FirstLine(device + "revision");
        // The temporary string from ReadSmallFile lives until the ForEachLine call ends; the
        // driver is copied out because the views die with it.
        ForEachLine(ReadSmallFile(device + "uevent"), '=', [&](std::string_view key, std::string_view value) {
            if (key == "DRIVER") record.driver = std::string(value);
        });
        record.videoMemoryBytes = ParseUnsigned(FirstLine(device + "mem_info_vram_total"));
        // An overflowing number counts as unknown, like a missing file, so that ReadMachine can
        // fill in the GL figure.
        if (record.videoMemoryBytes == UINT64_MAX) record.videoMemoryBytes = 0;
        devices.push_back(std::move(record));
    }
    return devices;
}

GLStrings QueryGL() {
    GLStrings strings;
    EGLDisplay display = EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The surfaceless platform needs no window system, so it is tried before the default display.
    if (getPlatformDisplay)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return strings;
    eglBindAPI(EGL_OPENGL_API);
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Without a matching config the context is still attempted with a null one; if that fails too,
    // the result stays invalid.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) config = nullptr;
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        auto text = [](GLenum name) {
            // glGetString can return null, from which a std::string must not be built.
            const char* value = reinterpret_cast<const char*>(glGetString(name));
            return std::string(value ? value : "");
        };
        strings.vendor = text(GL_VENDOR);
        strings.renderer = text(GL_RENDERER);
        strings.version = text(GL_VERSION);
        strings.valid = !strings.renderer.empty();
        std::string extensions = text(GL_EXTENSIONS);
        // The ATI query writes four integers, so the array must hold four although one is used.
        GLint values[4] = {};
        if (extensions.find("GL_NVX_gpu_memory_info") != std::string::npos) {
            glGetIntegerv(kDedicatedVideoMemoryNvx, values);
            if (glGetError() == GL_NO_ERROR && values[0] > 0)
                strings.videoMemoryBytes = static_cast<uint64_t>(values[0]) * 1024;
        } else if (extensions.find("GL_ATI_meminfo") != std::string::npos) {
            glGetIntegerv(kTextureFreeMemoryAti, values);
            if (glGetError() == GL_NO_ERROR && values[0] > 0)
                strings.videoMemoryBytes = static_cast<uint64_t>(values[0]) * 1024;
        }
        // The context is released from the thread first; destroying one that is still current
        // merely marks it for deletion.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglTerminate(display);
    return strings;
}

MachineInfo ReadMachine(const Sources& sources) {
    MachineInfo info;
    info.kernel = ReadKernel();
    info.memory = ParseMeminfo(ReadSmallFile(sources.procFolder + "/meminfo"));
    info.cpu = ParseCpuinfo(ReadSmallFile(sources.procFolder + "/cpuinfo"));
    // Covers a cpuinfo without "processor" lines. sysconf returns -1 on failure, which becomes 1.
    if (info.cpu.count == 0) info.cpu.count = static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
    info.osName = ParseOsReleaseName(ReadSmallFile(sources.osReleaseFile));
    info.disk = ReadDisk(sources.diskFolder);
    info.dmi = ReadDmi(sources.sysFolder);
    const char* language = std::getenv("LANG");
    info.language = language ? language : "";
    info.displays = ReadDrmDevices(sources.sysFolder);
    if (sources.queryGL) {
        GLStrings gl = QueryGL();
        if (gl.valid) {
            // GL can work where no card was listed, so an otherwise empty record is made to carry
            // its strings.
            if (info.displays.empty()) info.displays.emplace_back();
            info.displays.front().gl = gl;
            // The size read from sysfs wins; the GL figure just fills a gap.
            if (info.displays.front().videoMemoryBytes == 0)
                info.displays.front().videoMemoryBytes = gl.videoMemoryBytes;
        }
    }
    return info;
}

}  // namespace sysinfo
