/*
 * Owns one Direct3D 9 texture, fills it from pictures or files and saves it as DDS or GTX. The
 * picture loaders decode into HalixEmpImage, create an A8R8G8B8 texture, write level 0 pixel by
 * pixel between Lock and Unlock, and let D3DX build the smaller levels from it. The file loaders
 * hand DDS data to D3DX instead. Every path releases the former texture before making a new one.
 * m_Usage records whether alpha matters and later decides the compression used for saving.
 */
#include "render/HalixPixelTexture.h"

#include <cstdio>
#include <vector>

#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "core/GemFileSystem.h"
#include "platform/d3d9/D3DXTexture.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixEmpImage.h"
#include "render/HalixMultiRender.h"
#include "render/HalixPixelFormat.h"

namespace {

// drive + folder + base name of path, with a new extension.
std::string PixelTextureRename(const std::string& path, const char* extension) {
    // The old extension is dropped, so callers may pass a path with any extension, or none.
    std::string folder, base;
    HalixEmpImage::SplitPath(path, folder, base);
    return folder + base + extension;
}

}  // namespace

HalixPixelTexture::HalixPixelTexture(Halix3DClass* owner, HalixMultiRender* multiRender)
    : m_Owner(owner), m_MultiRender(multiRender) {}

HalixPixelTexture::~HalixPixelTexture() {
    ReleaseTexture();
}

// May be called repeatedly, since the pointer and the lock flag are cleared. A lock still open on
// level 0 is closed before the reference is given up.
void HalixPixelTexture::ReleaseTexture() {
    if (m_Texture && m_Locked) m_Texture->UnlockRect(0);
    m_Locked = false;
    if (m_Texture) m_Texture->Release();
    m_Texture = nullptr;
}

bool HalixPixelTexture::IsPowerOfTwoSize(int n) {
    // A power of two shares no bit with the number below it: 256 & 255 is 0, while 300 & 299 is
    // 296. The lower bound is needed because 0 would pass the bit test.
    return n >= 1 && n <= 1024 && (n & (n - 1)) == 0;
}

// The former texture is gone even when creation fails. Without a multi-render object nothing is
// created and the result is false.
bool HalixPixelTexture::Create(int usage, int width, int height, int levels) {
    ReleaseTexture();
    m_Usage = usage;
    // Must agree with the D3DFMT_A8R8G8B8 requested below, because SetPixel packs by this number.
    m_PixelFormat = 17;
    m_Width = width & 0xFFFF;
    m_Height = height & 0xFFFF;
    if (m_MultiRender) m_MultiRender->CreateTexture(&m_Texture, width, height, D3DFMT_A8R8G8B8, levels);
    return m_Texture != nullptr;
}

bool HalixPixelTexture::CreateArgb(int width, int height, int levels) {
    return Create(kUsageArgb, width, height, levels);
}

bool HalixPixelTexture::CreateAlphaTexture(int width, int height, int levels) {
    return Create(kUsageAlpha, width, height, levels);
}

void HalixPixelTexture::UseArgbFormat() {
    m_Usage = kUsageArgb;
    m_PixelFormat = 17;
}

// Remembers the address and pitch of the level for SetPixel and GetPixel. A failed lock leaves the
// earlier lock state as it was.
bool HalixPixelTexture::Lock(int level) {
    if (!m_Texture || level < 0) return false;
    D3DLOCKED_RECT locked;
    if (FAILED(m_Texture->LockRect(static_cast<UINT>(level), &locked, nullptr, 0))) return false;
    m_LockPitch = locked.Pitch;
    m_LockBits = static_cast<unsigned char*>(locked.pBits);
    m_Locked = true;
    return true;
}

bool HalixPixelTexture::Unlock(int level) {
    if (!m_Texture || level < 0 || FAILED(m_Texture->UnlockRect(static_cast<UINT>(level)))) return false;
    m_Locked = false;
    return true;
}

void HalixPixelTexture::SetPixel(int x, int y, int red, int green, int blue, int alpha) {
    // Pixels outside the texture, or written without a lock, are ignored.
    if (!m_Locked || !m_LockBits || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    // Rows are m_LockPitch bytes apart, which can exceed width * 4. The mask comes before
    // WritePixel's clamp, so 256 wraps to 0 instead of becoming 255.
    WritePixel(m_PixelFormat, m_LockBits + static_cast<size_t>(y) * m_LockPitch + static_cast<size_t>(x) * 4,
               red & 0xFF, green & 0xFF, blue & 0xFF, alpha & 0xFF);
}

void HalixPixelTexture::GetPixel(int x, int y, int* red, int* green, int* blue, int* alpha) const {
    int v[4] = {0, 0, 0, 0};
    if (m_Locked && m_LockBits && x >= 0 && y >= 0 && x < m_Width && y < m_Height) {
        const unsigned char* p =
            m_LockBits + static_cast<size_t>(y) * m_LockPitch + static_cast<size_t>(x) * 4;
        // Undoes the blue, green, red, alpha byte order of format 17. Without a lock, or out of
        // range, the four values stay 0.
        v[0] = p[2];
        v[1] = p[1];
        v[2] = p[0];
        v[3] = p[3];
    }
    // A caller may pass null for any channel it does not need.
    if (red) *red = v[0];
    if (green) *green = v[1];
    if (blue) *blue = v[2];
    if (alpha) *alpha = v[3];
}

// Expects width * height pixels, row after row from the top, with no padding. Alpha is set to
// opaque throughout.
bool HalixPixelTexture::LoadFromRgb(const HalixRgbPixel* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return false;
    if (!Create(kUsageRgb, width, height, 0)) return false;
    // Marks the texture as having no useful alpha, which makes SaveAsDds choose DXT1.
    m_Usage = kUsageRgb;
    if (Lock(0)) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const HalixRgbPixel& p = pixels[static_cast<size_t>(y) * width + x];
                SetPixel(x, y, p.red, p.green, p.blue, 255);
            }
        Unlock(0);
    }
    // Rebuilds the smaller levels from level 0, so it has to follow the pixel writes and the
    // unlock.
    D3DXFilterTexture(m_Texture, nullptr, 0, D3DX_DEFAULT);
    return true;
}

bool HalixPixelTexture::LoadEmp(std::string name, const std::string& folder) {
    HalixEmpImage image(m_Owner);
    if (!image.LoadFromFolder(folder, name)) return false;
    // The pixels belong to the local image, which outlives the call that copies them.
    return LoadFromRgb(image.GetPixels().data(), image.GetWidth(), image.GetHeight());
}

bool HalixPixelTexture::LoadEmpPath(const std::string& path) {
    HalixEmpImage image(m_Owner);
    if (!image.LoadFromPath(path)) return false;
    return LoadFromRgb(image.GetPixels().data(), image.GetWidth(), image.GetHeight());
}

// Takes colour from one picture and alpha from the red channel of the other. A colour pixel (10,
// 20, 30) with an alpha pixel of red 128 becomes (10, 20, 30, 128). Both pictures must already be
// loaded.
bool HalixPixelTexture::CombineColourAndAlpha(HalixEmpImage& colour, HalixEmpImage& alpha,
                                              const std::string& colourName, const std::string& alphaName,
                                              int usage, int levels) {
    char text[1024];
    // Pictures of different sizes mean broken data files: the player is told and the client ends.
    const bool widths = colour.GetWidth() != alpha.GetWidth();
    // The fill loop reads both pictures at the same x and y, so their sizes must be equal.
    if (widths || colour.GetHeight() != alpha.GetHeight()) {
        std::snprintf(text, sizeof(text), widths ? " %s ,%s width dismatch \n" : " %s ,%s height dismatch \n",
                      colourName.c_str(), alphaName.c_str());
        ClientLog("%s", text);
        win32::MessageBox(nullptr, text, "textureloading", MB_OK);
        win32::ExitProcess(1);
        return false;
    }
    // An unusual size, such as 300 or 2048, only brings up a message; loading then goes on.
    if (!IsPowerOfTwoSize(colour.GetWidth()) || !IsPowerOfTwoSize(colour.GetHeight())) {
        std::snprintf(text, sizeof(text), "%s %d ,%d width height not good \n", colourName.c_str(),
                      colour.GetWidth(), colour.GetHeight());
        win32::MessageBox(nullptr, text, "textureloading", MB_OK);
    }
    if (!Create(usage, colour.GetWidth(), colour.GetHeight(), levels)) return false;
    if (Lock(0)) {
        for (int y = 0; y < colour.GetHeight(); ++y)
            for (int x = 0; x < colour.GetWidth(); ++x) {
                const HalixRgbPixel& c = colour.At(x, y);
                SetPixel(x, y, c.red, c.green, c.blue, alpha.At(x, y).red);
            }
        Unlock(0);
    }
    D3DXFilterTexture(m_Texture, nullptr, 0, D3DX_DEFAULT);
    return true;
}

bool HalixPixelTexture::LoadWithAlpha(std::string colourName, std::string alphaName,
                                      const std::string& folder, int levels) {
    HalixEmpImage colour(m_Owner), alpha(m_Owner);
    if (!colour.LoadFromFolder(folder, colourName) || !alpha.LoadFromFolder(folder, alphaName)) return false;
    return CombineColourAndAlpha(colour, alpha, colourName, alphaName, kUsageArgb, levels);
}

bool HalixPixelTexture::LoadWithAlphaMap(const std::string& colourPath, const std::string& alphaPath,
                                         int levels) {
    HalixEmpImage colour(m_Owner), alpha(m_Owner);
    if (!colour.LoadFromPath(colourPath) || !alpha.LoadFromPath(alphaPath)) return false;
    return CombineColourAndAlpha(colour, alpha, colourPath, alphaPath, kUsageArgb, levels);
}

bool HalixPixelTexture::LoadWithAlphaMapDepth(const std::string& colourPath, const std::string& alphaPath,
                                              int levels) {
    HalixEmpImage colour(m_Owner), alpha(m_Owner);
    if (!colour.LoadFromPath(colourPath) || !alpha.LoadFromPath(alphaPath)) return false;
    // Differs from LoadWithAlphaMap in the recorded usage alone; SaveAsDds treats both as textures
    // with alpha.
    return CombineColourAndAlpha(colour, alpha, colourPath, alphaPath, kUsageAlpha, levels);
}

// Reads a GTX file, which is a DDS file with its first three bytes replaced, as SaveAsGtx writes
// it. The former texture survives a missing or unreadable file and a missing device, because it is
// released only after those checks.
bool HalixPixelTexture::LoadGtx(const std::string& path) {
    const std::string name = PixelTextureRename(path, ".gtx");
    GemFileSystem& files = GemFileSystem::Get();
    char text[1024];
    GemFile* file = files.Open(name);
    if (!file) {
        std::snprintf(text, sizeof(text), "%s File Creation failed \n", name.c_str());
        SendBugReport(0, "texture load", text);
        return false;
    }
    const long long size = files.GetSize(file);
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    // At least 4 bytes are required, which also keeps the three writes to the header below inside
    // the buffer.
    if (size < 4 || !files.Read(file, bytes.data(), bytes.size())) {
        files.Close(file);
        std::snprintf(text, sizeof(text), "%s File Read failed \n", name.c_str());
        SendBugReport(0, "texture load", text);
        return false;
    }
    files.Close(file);
    // Restores the DDS signature in memory; its fourth byte, a space, was never changed in the
    // file. D3DX would not recognise the data without this.
    bytes[0] = 'D';
    bytes[1] = 'D';
    bytes[2] = 'S';
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    if (!d3d) return false;
    ReleaseTexture();
    // The zero sizes let D3DX take the dimensions from the data, and the managed pool lets the
    // texture survive a device reset.
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(d3d, bytes.data(), static_cast<UINT>(bytes.size()), 0, 0,
                                                   0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                   D3DX_DEFAULT, 0, nullptr, nullptr, &m_Texture))) {
        m_Texture = nullptr;
        return false;
    }
    D3DSURFACE_DESC desc;
    // The size was left to D3DX, so it is read back from the finished texture.
    m_Texture->GetLevelDesc(0, &desc);
    m_Width = static_cast<int>(desc.Width);
    m_Height = static_cast<int>(desc.Height);
    return true;
}

bool HalixPixelTexture::LoadDds(const std::string& path) {
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    if (!d3d) return false;
    ReleaseTexture();
    if (FAILED(D3DXCreateTextureFromFileA(d3d, PixelTextureRename(path, ".dds").c_str(), &m_Texture))) {
        m_Texture = nullptr;
        return false;
    }
    return true;
}

// Compresses into a temporary texture and saves that, leaving m_Texture itself as it is.
bool HalixPixelTexture::SaveAsDds(const std::string& path) {
    if (!m_Texture) return false;
    D3DSURFACE_DESC desc;
    m_Texture->GetLevelDesc(0, &desc);
    // DXT works in blocks of 4 by 4 pixels, so a width of 130 (130 % 4 = 2) is saved unconverted.
    // DXT2 and DXT4 hold colour already multiplied by alpha and keep their format too.
    const bool keep = desc.Format == D3DFMT_DXT2 || desc.Format == D3DFMT_DXT4 || desc.Width % 4 != 0 ||
                      desc.Height % 4 != 0;
    if (keep) {
        D3DXSaveTextureToFileA(path.c_str(), D3DXIFF_DDS, m_Texture, nullptr);
        return true;
    }
    IDirect3DDevice9* d3d = m_Owner && m_Owner->GetDevice() ? m_Owner->GetDevice()->GetD3DDevice() : nullptr;
    IDirect3DTexture9* packed = nullptr;
    const UINT levels = m_Texture->GetLevelCount();
    // For level 0 of a 256 by 256 texture, DXT1 takes 32768 bytes and DXT3, which stores 4 bits of
    // alpha per pixel, takes 65536. If no compressed texture can be made, the current one is saved
    // as it stands.
    if (!d3d || FAILED(d3d->CreateTexture(desc.Width, desc.Height, levels, 0,
                                          m_Usage == kUsageRgb ? D3DFMT_DXT1 : D3DFMT_DXT3, D3DPOOL_MANAGED,
                                          &packed))) {
        D3DXSaveTextureToFileA(path.c_str(), D3DXIFF_DDS, m_Texture, nullptr);
        return true;
    }
    // Each level is converted from its own counterpart, so the existing smaller levels are kept,
    // not rebuilt.
    for (UINT i = 0; i < levels; ++i) {
        IDirect3DSurface9 *to = nullptr, *from = nullptr;
        packed->GetSurfaceLevel(i, &to);
        m_Texture->GetSurfaceLevel(i, &from);
        D3DXLoadSurfaceFromSurface(to, nullptr, nullptr, from, nullptr, nullptr, D3DX_FILTER_TRIANGLE, 0);
        // GetSurfaceLevel adds a reference, which must be given back or the textures would never
        // be freed.
        if (to) to->Release();
        if (from) from->Release();
    }
    D3DXSaveTextureToFileA(path.c_str(), D3DXIFF_DDS, packed, nullptr);
    packed->Release();
    return true;
}

// Saves a DDS file under the .gtx name and then overwrites its signature in place; LoadGtx
// reverses that step.
void HalixPixelTexture::SaveAsGtx(const std::string& path) {
    const std::string name = PixelTextureRename(path, ".gtx");
    SaveAsDds(name);
    // This mode opens the existing file without emptying it, so the DDS data after the signature
    // stays.
    FILE* f = win32::OpenFile(name, "r+b");
    char text[1024];
    if (!f) {
        std::snprintf(text, sizeof(text), "%s openmapfile failed \n", path.c_str());
        win32::MessageBox(nullptr, text, "texturecompress", MB_OK);
        return;
    }
    // Exactly three bytes, the same three that LoadGtx puts back; the string's terminating zero
    // must not be written over the fourth.
    if (std::fwrite("KVT", 1, 3, f) != 3) {
        std::snprintf(text, sizeof(text), "%s filemapping failed \n", path.c_str());
        win32::MessageBox(nullptr, text, "texturecompress", MB_OK);
    }
    std::fclose(f);
}
