/*
 * Turns a per-pixel function into a 32-bit picture file, optionally listing it under a texture id.
 * Picture fills the buffer, WritePicture encodes and stores it, and the two public writers go
 * through WritePicture.
 */
#include "support/ListedPictures.h"

#include <cstdio>

#include "fixtures/TextureWriter.h"
#include "platform/win32/Paths.h"

namespace testsupport {

std::vector<uint32_t> Picture(int w, int h, const PixelFunction& pixel) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    // Pixel (3, 2) of a picture 32 wide lands at 2 * 32 + 3 = 67.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y * w + x)] = pixel(x, y);
    return pixels;
}

namespace {

void WritePicture(const std::string& path, int w, int h, const PixelFunction& pixel) {
    const std::string bytes = fixtures::GtxFromTga(fixtures::Tga32(w, h, Picture(w, h, pixel)));
    // If the file can't be opened, nothing is written and the caller isn't told.
    if (FILE* out = win32::OpenFile(path, "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

}  // namespace

// Unlike WriteIconPicture, this doesn't create dir.
void WriteListedPicture(fixtures::CitWriter& list, const std::string& dir, int32_t id, const std::string& file,
                        int w, int h, const PixelFunction& pixel) {
    list.Texture(static_cast<uint32_t>(id), file);
    WritePicture(dir + "/" + file, w, h, pixel);
}

void WriteIconPicture(const std::string& dir, const std::string& file, uint32_t argb) {
    win32::CreateDirectories(dir);
    WritePicture(dir + "/" + file, 32, 32, [argb](int x, int y) {
        // The OR sets one bit per colour channel and leaves alpha alone: 0xFF102030 becomes
        // 0xFF506070. A channel that already has the bit, such as 0xC0, stays the same.
        return x < 2 || y < 2 || x > 29 || y > 29 ? argb | 0x00404040 : argb;
    });
}

}  // namespace testsupport
