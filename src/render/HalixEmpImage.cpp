/*
 * Both loaders reduce their argument to a path ending in ".emp" and pass it to Read, which checks
 * the header, flips the rows and finally lets HalveWidth512 shrink the picture for a device with
 * small textures. A load refused before the sizes are accepted leaves the earlier pixels and sizes
 * untouched.
 */
#include "render/HalixEmpImage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "core/GemFileSystem.h"
#include "core/HalixResource.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"

void HalixEmpImage::SplitPath(const std::string& path, std::string& folder, std::string& base) {
    const size_t slash = path.find_last_of("\\/");
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // The dot is looked for after the last slash, so dots in directory names do not count:
    // "a.b\c.tga" gives folder "a.b\" and base "c".
    const size_t dot = file.find_last_of('.');
    base = dot == std::string::npos ? file : file.substr(0, dot);
}

bool HalixEmpImage::LoadFromFolder(const std::string& folder, std::string& name) {
    std::string unusedFolder, base;
    SplitPath(name, unusedFolder, base);
    // The caller's name is rewritten before the file is opened, so it changes even when the load
    // fails.
    name = base + ".emp";
    const std::string bitmaps = m_Owner ? m_Owner->GetBitmapsPath() : ".\\bitmaps";
    return Read(bitmaps + "\\" + folder + "\\" + name);
}

bool HalixEmpImage::LoadFromPath(const std::string& path) {
    std::string folder, base;
    SplitPath(path, folder, base);
    return Read(folder + base + ".emp");
}

bool HalixEmpImage::Read(const std::string& path) {
    GemFileSystem& files = GemFileSystem::Get();
    GemFile* file = files.Open(path);
    if (!file) return false;
    char magic[1024];
    int required = 0;
    int32_t width = 0, height = 0;
    if (!files.ReadCString(file, magic, sizeof(magic), &required) || std::strcmp(magic, "EMP") != 0 ||
        required != 4) {
        files.Close(file);
        return false;
    }
    if (!files.ReadInt(file, &width) || !files.ReadInt(file, &height)) {
        files.Close(file);
        return false;
    }
    // The sizes come from the file: a negative one or a picture past the largest file is refused. A file
    // shorter than its rows leaves the missing ones black.
    const long long bytes = static_cast<long long>(width) * height * 3;
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide ||
        bytes > static_cast<long long>(HalixResource::kMaxFileSize)) {
        ClientLogOnce("emp-size:" + path, "%s: picture size %d x %d is out of range", path.c_str(), width,
                      height);
        files.Close(file);
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Pixels.assign(static_cast<size_t>(width) * height, HalixRgbPixel{});
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    // A width of zero is accepted and gives an empty picture; the test keeps the loop from
    // indexing an empty pixel array.
    for (int r = 0; width > 0 && r < height; ++r) {
        std::fill(row.begin(), row.end(), uint8_t{0});
        // A row cut short keeps what was there; the rows after it stay black.
        const bool whole = files.Read(file, row.data(), row.size());
        // The flip to top row first: with a height of 4, file row 0 lands in row 3 and file row 3
        // in row 0.
        HalixRgbPixel* out = &m_Pixels[static_cast<size_t>(height - 1 - r) * width];
        for (int x = 0; x < width; ++x) out[x] = {row[x * 3u], row[x * 3u + 1], row[x * 3u + 2]};
        if (!whole) break;
    }
    files.Close(file);
    HalveWidth512();
    return true;
}

// Acts when the device reports a largest texture width of exactly 256 and the picture is exactly
// 512 wide. Each new pixel is the truncated mean of a 2x2 block. An odd height loses its last row:
// 512 x 5 becomes 256 x 2.
void HalixEmpImage::HalveWidth512() {
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    const D3DCAPS9* caps = device ? device->GetDeviceCaps() : nullptr;
    if (!caps || caps->MaxTextureWidth != 256 || m_Width != 512) return;
    const int w = 256, h = m_Height / 2;
    std::vector<HalixRgbPixel> half(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const HalixRgbPixel& a = At(2 * x, 2 * y);
            const HalixRgbPixel& b = At(2 * x + 1, 2 * y);
            const HalixRgbPixel& c = At(2 * x, 2 * y + 1);
            const HalixRgbPixel& d = At(2 * x + 1, 2 * y + 1);
            half[static_cast<size_t>(y) * w + x] = {
                static_cast<uint8_t>((a.blue + b.blue + c.blue + d.blue) >> 2),
                static_cast<uint8_t>((a.green + b.green + c.green + d.green) >> 2),
                static_cast<uint8_t>((a.red + b.red + c.red + d.red) >> 2)};
        }
    // The swap and the new sizes must come after the loop, because At reads m_Pixels using the old
    // m_Width.
    m_Pixels.swap(half);
    m_Width = w;
    m_Height = h;
}
