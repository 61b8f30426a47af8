/*
 * Loads textures from game files into managed Direct3D textures, and also holds empty or handed-in
 * ones. Create records the path, mode and file size and registers the resource without reading
 * pixels; Recreate later loads by mode, and ReleaseData frees the texture. TextureMemoryBytes goes
 * up by the file size in Recreate and down in ReleaseData, so the two must pair. A null m_Texture
 * is how the methods tell that nothing is loaded. Recreate, UnloadLocked and IsUnloaded take
 * m_Lock; ReleaseData does not take it itself.
 */
#include "render/HalixTexture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/CBugReport.h"
#include "core/EngineMemoryFile.h"
#include "core/GemFileSystem.h"
#include "core/HalixException.h"
#include "core/HalixResFactory.h"
#include "core/HalixResourceManager.h"
#include "platform/d3d9/D3DXTexture.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixMultiRender.h"

namespace {

constexpr const char* kSource = "Render/HalixTexture2";

// The category number 50 has to match the one passed to RegisterCategory. Prepare gives a pooled
// texture its renderer, which Device and SetSize use later; a null owner is allowed, and Device
// then falls back to the global device.
class TextureCategoryFactory : public HalixPooledCategoryFactory<HalixTexture> {
public:
    TextureCategoryFactory() : HalixPooledCategoryFactory(50, HalixResourceManager::kPoolTexture) {}

protected:
    void Prepare(HalixTexture* texture) override {
        Halix3DClass* owner = Halix3DClass::Get();
        texture->SetRenderer(owner, owner ? owner->GetMultiRender() : nullptr);
    }
};

// format must hold exactly one %s, filled with text; a message over 1023 characters is cut.
void Report(int line, const char* format, const std::string& text) {
    char description[1024];
    std::snprintf(description, sizeof(description), format, text.c_str());
    HalixException(10, description, "no function info", kSource, line);
}

}  // namespace

HalixTexture::HalixTexture() = default;

HalixTexture::~HalixTexture() {
    ReleaseData();
}

uint32_t HalixTexture::LoadedBytes() {
    int64_t bytes = TextureMemoryBytes.load();
    // The signed counter is clamped to the unsigned result: -5 gives 0, and a total above
    // UINT32_MAX gives UINT32_MAX.
    return bytes < 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(bytes, UINT32_MAX));
}

void HalixTexture::RegisterWithFactory() {
    HalixResourceManager::RegisterPoolClass<HalixTexture>(HalixResourceManager::kPoolTexture);
    HalixResFactory::RegisterCategory(50, [] { return std::make_unique<TextureCategoryFactory>(); });
}

std::string HalixTexture::GtxNameFor(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    size_t dot = path.find_last_of('.');
    std::string name = path;
    // A dot counts as an extension only after the last slash: "ui/icon.dds" becomes "ui/icon.gtx",
    // while "v1.2/icon" keeps its folder name and becomes "v1.2/icon.gtx".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
    name.append(".gtx");
    return name;
}

IDirect3DDevice9* HalixTexture::Device() const {
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : HalixD3DDevice::Get();
    return device ? device->GetD3DDevice() : nullptr;
}

void HalixTexture::SetRenderer(Halix3DClass* owner, HalixMultiRender* multiRender) {
    m_Owner = owner;
    m_MultiRender = multiRender;
}

bool HalixTexture::Create(ResHandle handle, const ResourceRequest& request) {
    m_LoadMode = request.loadMode;
    SetName(request.path);
    // The budget counts the bytes of the file the loader will read.
    std::string sized = (m_LoadMode >= 1 && m_LoadMode <= 3) ? GtxNameFor(request.path) : request.path;
    // The qualified name is needed because the two-argument SetSize of this class hides the base
    // one.
    HalixResource::SetSize(GemFileSystem::Get().GetFileSize(sized));
    SetHandle(handle);
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    m_Lod = manager ? manager->GetTextureDetail() : 0;
    SetLoadState(2);
    return manager && manager->AddResource(handle, this);
}

bool HalixTexture::Recreate() {
    // The resource manager's texture budget is compared with this count.
    TextureMemoryBytes.fetch_add(GetSize());
    bool loaded;
    {
        std::lock_guard lock(m_Lock);
        EngineMemoryFile unused;
        loaded = Load(&unused, 0);
    }
    if (!loaded) {
        // ReleaseData subtracts only when a texture is held, so a failed load must take its bytes
        // off here.
        TextureMemoryBytes.fetch_sub(GetSize());
        return false;
    }
    // Resources of kInterfaceKind skip the detail setting, so their sharpest mip level stays in
    // use.
    if (GetHandle().Kind() != kInterfaceKind) {
        HalixResourceManager* manager = HalixResourceManager::GetInstance();
        if (manager) SetLOD(manager->GetTextureDetail());
    }
    return true;
}

bool HalixTexture::ReleaseData() {
    // The null test and the reset make repeated calls subtract the bytes once. The result is false
    // either way, so it does not tell whether a texture was freed.
    if (m_Texture) {
        TextureMemoryBytes.fetch_sub(GetSize());
        m_Texture->Release();
        m_Texture = nullptr;
    }
    return false;
}

bool HalixTexture::UnloadLocked() {
    std::lock_guard lock(m_Lock);
    return ReleaseData();
}

bool HalixTexture::IsUnloaded() {
    std::lock_guard lock(m_Lock);
    return m_Texture == nullptr;
}

bool HalixTexture::Load(EngineMemoryFile* /*file*/, int /*flag*/) {
    bool ok = false;
    // Modes 1 to 3 read the .gtx form of the name as DDS, 4 and 6 read a TGA behind a three-byte
    // prefix, and 5 lets D3DX open the path itself. Mode 4 asks for one mip level; mode 6 passes
    // 0, which means a full chain.
    switch (m_LoadMode) {
        case 1:
        case 2:
        case 3:
            ok = LoadDdsKind(GetName());
            break;
        case 4:
            ok = LoadTgaKind(GetName(), 1);
            break;
        case 5:
            ok = LoadFile(GetName());
            break;
        case 6:
            ok = LoadTgaKind(GetName(), 0);
            break;
        default:
            return false;
    }
    if (ok) m_PixelFormat = kFilePixelFormat;
    return ok;
}

bool HalixTexture::ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, int missingLine,
                             int readLine, const char* missingText) {
    GemFileSystem& files = GemFileSystem::Get();
    GemFile* file = files.Open(path);
    if (!file) {
        Report(missingLine, missingText, path);
        return false;
    }
    long long size = files.GetSize(file);
    if (size < 0 || size > static_cast<long long>(HalixResource::kMaxFileSize)) {
        files.Close(file);
        Report(readLine, "%s File Read failed \n", path);
        return false;
    }
    // An empty file gets no block and so ends as a failed read. Otherwise the bytes pass through a
    // pooled block, which goes back to the pool whether or not the read worked.
    MemoryFileBlock* block =
        size > 0 ? MemoryFileBufferPool::Instance().Acquire(static_cast<size_t>(size)) : nullptr;
    bool ok = block && files.Read(file, block->data, static_cast<size_t>(size));
    if (ok) bytes.assign(block->data, block->data + size);
    if (block) MemoryFileBufferPool::Instance().Release(block);
    files.Close(file);
    if (!ok) Report(readLine, "%s File Read failed \n", path);
    return ok;
}

// lines holds the position to report for, in order, NOTAVAILABLE, OUTOFVIDEOMEMORY, INVALIDCALL
// and E_OUTOFMEMORY. Invalid data is sent as a bug report with the path instead; other codes fail
// without a report.
bool HalixTexture::TakeCreated(HRESULT hr, const std::string& path, const int lines[4]) {
    if (SUCCEEDED(hr) && m_Texture) {
        D3DSURFACE_DESC desc;
        m_Texture->GetLevelDesc(0, &desc);
        m_Width = static_cast<int>(desc.Width);
        m_Height = static_cast<int>(desc.Height);
        return true;
    }
    m_Texture = nullptr;
    const char* what = nullptr;
    int line = 0;
    if (hr == D3DERR_NOTAVAILABLE) {
        what = "D3DXCreateTextureFromFileInMemoryEx Fails ( D3DERR_NOTAVAILABLE ) !";
        line = lines[0];
    } else if (hr == D3DERR_OUTOFVIDEOMEMORY) {
        what = "D3DXCreateTextureFromFileInMemoryEx Fails ( D3DERR_OUTOFVIDEOMEMORY ) !";
        line = lines[1];
    } else if (hr == D3DERR_INVALIDCALL) {
        what = "D3DXCreateTextureFromFileInMemoryEx Fails ( D3DERR_INVALIDCALL ) !";
        line = lines[2];
    } else if (hr == E_OUTOFMEMORY) {
        what = "D3DXCreateTextureFromFileInMemoryEx Fails ( E_OUTOFMEMORY ) !";
        line = lines[3];
    }
    if (what) {
        HalixException(10, what, "no function info", kSource, line);
    } else if (hr == D3DXERR_INVALIDDATA) {
        std::string body =
            "D3DXCreateTextureFromFileInMemoryEx Fails ( D3DXERR_INVALIDDATA ) ! : [" + path + "]";
        SendBugReport(0, "D3DXCreateTextureFromFileInMemoryEx Fails", body);
    }
    return false;
}

bool HalixTexture::LoadDdsKind(const std::string& path) {
    std::string name = GtxNameFor(path);
    std::vector<uint8_t> bytes;
    if (!ReadWhole(name, bytes, 452, 480, "%s File not exsisted")) return false;
    // A file too short for the marker cannot be a texture: refuse it before touching its bytes.
    if (bytes.size() < 4) {
        Report(480, "%s File Read failed \n", name);
        return false;
    }
    // The first three bytes are replaced by the DDS signature that D3DX looks for; the fourth is
    // kept as read and must already be the space that ends it.
    bytes[0] = 'D';
    bytes[1] = 'D';
    bytes[2] = 'S';
    // A missing device is turned into D3DERR_INVALIDCALL, so TakeCreated reports it like a refusal
    // by D3DX.
    IDirect3DDevice9* device = Device();
    HRESULT hr =
        device ? D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), static_cast<UINT>(bytes.size()), 0,
                                                     0, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                     D3DX_DEFAULT, 0, nullptr, nullptr, &m_Texture)
               : D3DERR_INVALIDCALL;
    static const int kLines[4] = {512, 516, 520, 531};
    return TakeCreated(hr, path, kLines);
}

bool HalixTexture::LoadTgaKind(const std::string& path, UINT mipLevels) {
    std::vector<uint8_t> bytes;
    if (!ReadWhole(path, bytes, 214, 243, "%s File not existed")) return false;
    // A bad marker or a file too short for a TGA header fails this load only.
    if (bytes.size() < 3 + 18 || bytes[3] != 0) {
        HalixException(10, "badformat targa gtx", "no function info", kSource, 252);
        return false;
    }
    // The TGA starts after three prefix bytes and its header takes 18, so 21 bytes is the least
    // that gets here. Its first byte, the image ID length, is 0 by now.
    IDirect3DDevice9* device = Device();
    HRESULT hr = device ? D3DXCreateTextureFromFileInMemoryEx(
                              device, bytes.data() + 3, static_cast<UINT>(bytes.size() - 3), 0, 0, mipLevels,
                              0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                              nullptr, &m_Texture)
                        : D3DERR_INVALIDCALL;
    static const int kLines[4] = {282, 286, 290, 301};
    return TakeCreated(hr, path, kLines);
}

// The path goes straight to D3DX, past GemFileSystem, so it has to name a file on disk. A failure
// is sent as a bug report with the HRESULT in hex as its subject, for example "Err : 8876086C" for
// D3DERR_INVALIDCALL.
bool HalixTexture::LoadFile(const std::string& path) {
    IDirect3DDevice9* device = Device();
    HRESULT hr =
        device ? D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                              0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                              0, nullptr, nullptr, &m_Texture)
               : D3DERR_INVALIDCALL;
    if (FAILED(hr) || !m_Texture) {
        m_Texture = nullptr;
        char subject[32];
        std::snprintf(subject, sizeof(subject), "Err : %X", static_cast<unsigned>(hr));
        SendBugReport(0, subject, path);
        return false;
    }
    D3DSURFACE_DESC desc;
    m_Texture->GetLevelDesc(0, &desc);
    m_Width = static_cast<int>(desc.Width);
    m_Height = static_cast<int>(desc.Height);
    return true;
}

void HalixTexture::SetSize(int width, int height) {
    // Only the low 16 bits are kept: 65536 becomes 0, for which CreateEmpty makes no texture and
    // returns false.
    m_Width = width & 0xFFFF;
    m_Height = height & 0xFFFF;
    m_LoadMode = 1;
    m_PixelFormat = m_MultiRender ? m_MultiRender->GetPixelFormat() : kFilePixelFormat;
}

bool HalixTexture::CreateEmpty(int width, int height, int levels) {
    SetSize(width, height);
    IDirect3DDevice9* device = Device();
    // The old texture must go first, since D3DXCreateTexture writes over the pointer. A levels
    // value of 0 or less asks for a full mip chain, and the pointer, not the HRESULT, decides the
    // result.
    if (m_Texture) ReleaseTexture();
    if (device && m_Width > 0 && m_Height > 0)
        D3DXCreateTexture(device, static_cast<UINT>(m_Width), static_cast<UINT>(m_Height),
                          static_cast<UINT>(std::max(levels, 0)), 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                          &m_Texture);
    m_Lod = levels;
    return m_Texture != nullptr;
}

bool HalixTexture::LockSurface(int level) {
    // Without a texture there is nothing to lock: fail this call, report once, keep running.
    if (!m_Texture) {
        HalixException(10, "no surface lock", "LockSurface", kSource, 0);
        return false;
    }
    // Locks the whole level and leaves its pitch and pixel pointer in m_LockedRect. UnlockSurface
    // must follow with the same level.
    return m_Texture->LockRect(static_cast<UINT>(level), &m_LockedRect, nullptr, 0) == D3D_OK;
}

bool HalixTexture::UnlockSurface(int level) {
    if (!m_Texture) {
        HalixException(10, "no surface lock", "UnlockSurface", kSource, 0);
        return false;
    }
    return m_Texture->UnlockRect(static_cast<UINT>(level)) == D3D_OK;
}

void HalixTexture::TakeTexture(IDirect3DTexture9* texture, int width, int height) {
    // Handing in the texture already held must not release it. No reference is added, so this
    // object takes over the caller's and releases it later.
    if (m_Texture && m_Texture != texture) ReleaseTexture();
    SetSize(width, height);
    m_Texture = texture;
}

void HalixTexture::ReleaseTexture() {
    if (m_Texture) m_Texture->Release();
    m_Texture = nullptr;
}

void HalixTexture::SetLOD(int lod) {
    m_Lod = lod;
    // m_Lod keeps the value as given while Direct3D gets at least 0: -1 is stored as -1 and
    // applied as 0. Without a texture only the number is stored.
    if (m_Texture) m_Texture->SetLOD(static_cast<DWORD>(std::max(lod, 0)));
}
