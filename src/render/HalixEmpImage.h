#pragma once
// One .emp picture: "EMP", width, height, then 24-bit rows (blue, green, red) from the bottom row
// up. Held top row first. Read through the packed file system.
#include <cstdint>
#include <string>
#include <vector>

class Halix3DClass;

struct HalixRgbPixel {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
};

class HalixEmpImage {
public:
    // The largest side a file may give.
    static constexpr int32_t kMaxSide = 8192;

    explicit HalixEmpImage(Halix3DClass* owner) : m_Owner(owner) {}

    // bitmaps\folder\<base name of name>.emp; name becomes that base name + ".emp".
    bool LoadFromFolder(const std::string& folder, std::string& name);
    // The path with its extension replaced by ".emp".
    bool LoadFromPath(const std::string& path);

    const std::vector<HalixRgbPixel>& GetPixels() const { return m_Pixels; }
    const HalixRgbPixel& At(int x, int y) const { return m_Pixels[static_cast<size_t>(y) * m_Width + x]; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

    // drive + directory and base name of a Windows path (as _splitpath gives them).
    static void SplitPath(const std::string& path, std::string& folder, std::string& base);

private:
    bool Read(const std::string& path);
    void HalveWidth512();

    Halix3DClass* m_Owner;
    std::vector<HalixRgbPixel> m_Pixels;
    int m_Width = 0;
    int m_Height = 0;
};
