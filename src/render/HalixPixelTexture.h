#pragma once
// A managed texture whose pixels the CPU writes and reads: filled from .emp pictures (with an
// optional alpha picture), edited pixel by pixel, saved as a compressed DDS or .gtx file and loaded
// from one. A new load releases the texture held before.
#include <string>

class Halix3DClass;
class HalixMultiRender;
class IDirect3DTexture9;
struct HalixRgbPixel;

class HalixPixelTexture {
public:
    static constexpr int kUsageRgb = 1;
    static constexpr int kUsageAlpha = 2;
    static constexpr int kUsageArgb = 3;

    HalixPixelTexture(Halix3DClass* owner, HalixMultiRender* multiRender);
    virtual ~HalixPixelTexture();
    HalixPixelTexture(const HalixPixelTexture&) = delete;
    HalixPixelTexture& operator=(const HalixPixelTexture&) = delete;

    bool CreateArgb(int width, int height, int levels);
    bool CreateAlphaTexture(int width, int height, int levels);
    void UseArgbFormat();

    bool Lock(int level);
    bool Unlock(int level);
    void SetPixel(int x, int y, int red, int green, int blue, int alpha);
    void GetPixel(int x, int y, int* red, int* green, int* blue, int* alpha) const;

    // pixels: width x height, top row first, bytes blue, green, red.
    bool LoadFromRgb(const HalixRgbPixel* pixels, int width, int height);
    bool LoadEmp(std::string name, const std::string& folder);
    bool LoadEmpPath(const std::string& path);
    bool LoadWithAlpha(std::string colourName, std::string alphaName, const std::string& folder, int levels);
    bool LoadWithAlphaMap(const std::string& colourPath, const std::string& alphaPath, int levels);
    bool LoadWithAlphaMapDepth(const std::string& colourPath, const std::string& alphaPath, int levels);
    bool LoadGtx(const std::string& path);
    bool LoadDds(const std::string& path);
    // DXT1 for pictures filled from 24-bit colour, DXT3 otherwise; sizes not a multiple of 4 stay as they
    // are.
    bool SaveAsDds(const std::string& path);
    // The DDS file under the path's base name with ".gtx", its marker written over the DDS magic.
    void SaveAsGtx(const std::string& path);

    static bool IsPowerOfTwoSize(int n);

    IDirect3DTexture9* GetTexture() const { return m_Texture; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetUsage() const { return m_Usage; }
    bool IsLocked() const { return m_Locked; }
    int GetPixelFormat() const { return m_PixelFormat; }

private:
    bool Create(int usage, int width, int height, int levels);
    bool CombineColourAndAlpha(class HalixEmpImage& colour, class HalixEmpImage& alpha,
                               const std::string& colourName, const std::string& alphaName, int usage,
                               int levels);
    void ReleaseTexture();

    int m_Usage = kUsageRgb;
    bool m_Locked = false;
    int m_LockPitch = 0;
    unsigned char* m_LockBits = nullptr;
    int m_PixelFormat = 17;
    Halix3DClass* m_Owner;
    HalixMultiRender* m_MultiRender;
    int m_Width = 0;
    int m_Height = 0;
    IDirect3DTexture9* m_Texture = nullptr;
};
