/*
 * Reads the render target back as 32-bit pixels, reduces them to RGB, encodes them in memory with
 * stb and writes the result to disk. TakeScreenshot drives this: it fetches the pixels, takes one
 * time stamp, finds and creates the folder, then hands everything to WriteScreenshotFiles. The
 * request counter and the replaceable clock are plain static state without locking, so calls
 * belong on one thread.
 */
#include "shell/Screenshot.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <utility>

#include "core/ClientLog.h"
#include "platform/d3d9/D3D9.h"
#include "platform/win32/Time.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "shell/CGameOptionStore.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#undef STB_IMAGE_WRITE_IMPLEMENTATION
#undef STB_IMAGE_WRITE_STATIC

namespace {

int g_Requests = 0;

// Holding the clock in a function makes it exist from the first use, whatever order static objects
// are initialised in.
std::function<ScreenshotTime()>& ScreenshotClock() {
    static std::function<ScreenshotTime()> clock;
    return clock;
}

ScreenshotTime ScreenshotNow() {
    if (ScreenshotClock()) return ScreenshotClock()();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    ScreenshotTime time;
    // tm_mon counts from 0, so January arrives as 0 and is stored as 1.
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    // Whole milliseconds, cut and not rounded: 987654321 ns gives 987, so the value stays within 0
    // to 999.
    time.millisecond = static_cast<int>(now.tv_nsec / 1000000);
    return time;
}

// A value of user-dirs.dirs: "$HOME/Pictures" with $HOME expanded.
std::string ScreenshotUserDir(const std::string& home) {
    // An unset or empty XDG_CONFIG_HOME falls back to .config in the home folder. If the file
    // cannot be opened, the loop reads nothing and the result is empty.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string path = config && *config ? std::string(config) : home + "/.config";
    std::ifstream file(path + "/user-dirs.dirs");
    std::string line;
    while (std::getline(file, line)) {
        static const std::string kKey = "XDG_PICTURES_DIR=\"";
        // The key must begin the line, so commented-out entries do not match. The first match
        // decides the result, even if its value is then rejected.
        if (line.compare(0, kKey.size(), kKey) != 0) continue;
        std::string value = line.substr(kKey.size());
        if (value.empty() || value.back() != '"') return {};
        value.pop_back();
        // With home "/home/user", "$HOME/Pictures" becomes "/home/user/Pictures". A value that is
        // still not absolute is returned as empty, which sends the caller on to its next choice.
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        return value.empty() || value[0] != '/' ? std::string() : value;
    }
    return {};
}

// Creates each missing level in turn, because mkdir makes only one. For "/a/b" it tries "/a" and
// then "/a/b"; starting at index 1 skips the leading slash. A level that already exists is no
// failure.
bool ScreenshotMakeFolder(const std::string& folder) {
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// stb may deliver an image in several pieces, so each one is appended to the vector passed as
// context.
void ScreenshotAppend(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The result of fclose counts too, since buffered bytes may reach the disk only then and a full
// disk can show up that late.
bool ScreenshotSave(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

// The remainders hold each field to its digits, so the name fits the buffer. 3 July, 14:05:09 and
// 42 ms with ".bmp" gives "zerav0703140509042.bmp".
std::string ScreenshotFileName(const ScreenshotTime& time, const char* extension) {
    char name[64];
    std::snprintf(name, sizeof(name), "zerav%02d%02d%02d%02d%02d%03d%s", time.month % 100, time.day % 100,
                  time.hour % 100, time.minute % 100, time.second % 100, time.millisecond % 1000, extension);
    return name;
}

std::string ScreenshotFolder() {
    std::string pictures;
    // A relative path in the variable is ignored, as it would depend on the working directory.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg == '/') pictures = xdg;
    const char* home = std::getenv("HOME");
    if (pictures.empty() && home && *home) pictures = ScreenshotUserDir(home);
    if (pictures.empty() && home && *home) pictures = std::string(home) + "/Pictures";
    if (pictures.empty()) return {};
    while (pictures.size() > 1 && pictures.back() == '/') pictures.pop_back();
    return pictures + "/ZeravScreenShot";
}

// Returns an empty list when a dimension is not positive or the pixel count does not match,
// because the encoders read width * height * 3 bytes without knowing the buffer's size.
std::vector<std::string> WriteScreenshotFiles(const std::string& folder, const ScreenshotTime& time, bool bmp,
                                              bool jpeg, const std::vector<uint32_t>& argb, int width,
                                              int height) {
    std::vector<std::string> written;
    if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return written;
    std::vector<uint8_t> rgb(argb.size() * 3);
    for (size_t i = 0; i < argb.size(); ++i) {
        // Pixels are 0xAARRGGBB and the alpha is dropped: 0xFF102030 becomes the bytes 10, 20, 30
        // in hexadecimal.
        rgb[i * 3] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(argb[i]);
    }
    // Encodes into memory first, so a failed encoding creates no file. A failure is logged and
    // leaves the other format unaffected. The 90 is stb's JPEG quality, on a scale up to 100.
    auto save = [&](const char* extension, bool jpg) {
        std::vector<uint8_t> bytes;
        const int ok =
            jpg ? stbi_write_jpg_to_func(ScreenshotAppend, &bytes, width, height, 3, rgb.data(), 90)
                : stbi_write_bmp_to_func(ScreenshotAppend, &bytes, width, height, 3, rgb.data());
        const std::string path = folder + "/" + ScreenshotFileName(time, extension);
        if (ok && ScreenshotSave(path, bytes))
            written.push_back(path);
        else
            ClientLog("screenshot: %s could not be written", path.c_str());
    };
    // Both switches on: both files, so the bitmap the player asked for is not overwritten by the JPEG.
    if (bmp) save(".bmp", false);
    if (jpeg) save(".jpg", true);
    return written;
}

// The request is counted before any check, so the counter also includes calls that save nothing.
void TakeScreenshot() {
    ++g_Requests;
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    if (!d3d) return;
    std::vector<uint32_t> argb;
    UINT width = 0, height = 0;
    if (!d3d->ReadRenderTarget(argb, width, height)) return;
    // Taken once, so a BMP and a JPEG of the same picture differ only in their extension.
    const ScreenshotTime time = ScreenshotNow();
    const std::string folder = ScreenshotFolder();
    if (!folder.empty() && ScreenshotMakeFolder(folder)) {
        if (CGameOptionStore* options = CGameOptionStore::GetInstance())
            WriteScreenshotFiles(folder, time, options->m_BmpScreenshots != 0,
                                 options->m_JpegScreenshots != 0, argb, static_cast<int>(width),
                                 static_cast<int>(height));
    } else {
        ClientLogOnce("screenshot.folder", "screenshot: no pictures folder to save into");
    }
    // Blocks the calling thread for 10 ms, also when no folder was available; the early returns
    // above skip it.
    win32::Sleep(10);
}

int ScreenshotRequests() {
    return g_Requests;
}

void SetScreenshotClockForTesting(std::function<ScreenshotTime()> clock) {
    ScreenshotClock() = std::move(clock);
}
