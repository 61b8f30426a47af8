#pragma once
// Decoded minimap tile and room images held in memory, handed to the map manager in place of the
// resource manager's textures. Images are found by file name (the last path part, lower-cased).
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "windows/maps/ZeravMapManager.h"

namespace testsupport {

struct MinimapPixels {
    int width = 0;
    int height = 0;
    int format = ZeravMapManager::kCanvasFormat;
    std::vector<uint32_t> texels;
};

// Every texel names its image and place: 0xFF000000 | tag << 16 | y << 8 | x (x, y below 256).
inline MinimapPixels TaggedImage(int tag, int width = 128, int height = 128) {
    MinimapPixels image{width, height, ZeravMapManager::kCanvasFormat, {}};
    image.texels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.texels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                0xFF000000u | (static_cast<uint32_t>(tag & 0xFF) << 16) |
                (static_cast<uint32_t>(y & 0xFF) << 8) | static_cast<uint32_t>(x & 0xFF);
    return image;
}

inline uint32_t TaggedTexel(int tag, int x, int y) {
    return 0xFF000000u | (static_cast<uint32_t>(tag) << 16) | (static_cast<uint32_t>(y) << 8) |
           static_cast<uint32_t>(x);
}

class FakeMinimapImages : public MinimapImageSource {
public:
    // Shared between the test and the manager that owns the source.
    struct Store {
        std::map<std::string, MinimapPixels> images;
        std::vector<std::string> found;
        int locks = 0;
        int unlocks = 0;
    };

    explicit FakeMinimapImages(Store& store) : m_Store(store) {}

    ResHandle Find(const std::string& path) override {
        const size_t slash = path.find_last_of("\\/");
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        m_Store.found.push_back(name);
        auto it = m_Store.images.find(name);
        if (it == m_Store.images.end()) return ResHandle::Null();
        const uint32_t id = static_cast<uint32_t>(std::distance(m_Store.images.begin(), it));
        return ResHandle{50, id};
    }
    bool Lock(ResHandle handle, MinimapImage& image) override {
        if (handle.IsNull() || handle.id >= m_Store.images.size()) return false;
        auto it = std::next(m_Store.images.begin(), static_cast<std::ptrdiff_t>(handle.id));
        const MinimapPixels& pixels = it->second;
        image = {pixels.texels.data(), pixels.width, pixels.height, pixels.width, pixels.format};
        ++m_Store.locks;
        return true;
    }
    void Unlock(ResHandle) override { ++m_Store.unlocks; }

private:
    Store& m_Store;
};

}  // namespace testsupport
