#include "support/ListedPictures.h"

#include <cstdio>

#include "fixtures/TextureWriter.h"
#include "platform/win32/Paths.h"

namespace testsupport {

std::vector<uint32_t> Picture(int w, int h, const PixelFunction& pixel) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y * w + x)] = pixel(x, y);
    return pixels;
}

void WriteListedPicture(fixtures::CitWriter& list, const std::string& dir, int32_t id, const std::string& file,
                        int w, int h, const PixelFunction& pixel) {
    list.Texture(static_cast<uint32_t>(id), file);
    const std::string bytes = fixtures::GtxFromTga(fixtures::Tga32(w, h, Picture(w, h, pixel)));
    if (FILE* out = win32::OpenFile(dir + "/" + file, "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

}  // namespace testsupport
