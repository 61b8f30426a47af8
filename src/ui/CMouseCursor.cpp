/*
 * Loads a texture for each cursor kind and hands its pixels to the system as the mouse cursor.
 * SetCursorKind and SetCursorImage both go through HandOver, which reads the pixels and passes
 * them on; some kinds fall back on a system shape when that fails. Textures are reached through
 * the replaceable functions in Hooks. m_bEnabled gates the work: it goes to 0 when the system
 * refuses an image, and later requests to change the cursor then do nothing.
 */
#include "ui/CMouseCursor.h"

#include "core/ClientLog.h"
#include "core/HalixResourceManager.h"
#include "platform/d3d9/D3D9.h"
#include "platform/win32/Cursor.h"
#include "render/HalixTexture.h"
#include "ui/CUITextureMgr.h"

namespace {

// Hot spots by kind; kinds 2, 4 and 5 have no caller and get (0, 0).
constexpr int32_t kCursorHotSpots[CMouseCursor::kKindCount][2] = {
    {1, 1},  {0, 0}, {0, 0},   {3, 3},   {0, 0},   {0, 0},   {12, 12}, {16, 8},
    {8, 16}, {1, 1}, {12, 12}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {0, 0},
};

// A null resource and one that is not a HalixTexture both fail here, since dynamic_cast gives null
// for either.
bool CursorPixelsOfTexture(HalixResource* resource, std::vector<uint32_t>& argb, int& width, int& height) {
    auto* texture = dynamic_cast<HalixTexture*>(resource);
    IDirect3DTexture9* d3d = texture ? texture->GetTexture() : nullptr;
    if (!d3d) return false;
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(d3d->GetSurfaceLevel(0, &surface)) || !surface) return false;
    D3DSURFACE_DESC desc;
    bool ok = SUCCEEDED(surface->GetDesc(&desc)) && D3D9DecodeToArgb(desc.Format, d3d->Level(0), argb);
    // GetSurfaceLevel added a reference, so it is dropped before either outcome is returned. desc
    // is a copy and stays valid.
    surface->Release();
    if (!ok) return false;
    width = static_cast<int>(desc.Width);
    height = static_cast<int>(desc.Height);
    // Refuses a buffer smaller than the stated size: 32 by 32 needs at least 1024 entries. The
    // casts come first so that the product is computed in size_t.
    return argb.size() >= static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace

// The defaults are built once, on the first call. The reference is not const, so single hooks can
// be replaced; the code below tests a hook for being empty before calling it.
CMouseCursor::Hooks& CMouseCursor::GetHooks() {
    static Hooks s_Hooks = [] {
        Hooks hooks;
        hooks.textureHandle = [](int32_t textureId) {
            CUITextureMgr* textures = CUITextureMgr::GetInstance();
            return textures ? textures->GetTexture(textureId) : ResHandle::Null();
        };
        hooks.acquire = [](ResHandle handle) -> HalixResource* {
            HalixResourceManager* manager = HalixResourceManager::GetInstance();
            if (!manager || handle.IsNull()) return nullptr;
            HalixResource* resource = manager->AddRefResource(handle);
            // Textures load on first use; the cursor reads the pixels at once.
            if (resource && resource->IsUnloaded()) manager->FindOrReloadResource(handle);
            return resource;
        };
        hooks.release = [](HalixResource* resource) {
            // The manager is looked up at each call, so a release after it is gone does nothing.
            if (HalixResourceManager* manager = HalixResourceManager::GetInstance())
                manager->ReleaseResourceOf(resource);
        };
        hooks.readPixels = &CursorPixelsOfTexture;
        return hooks;
    }();
    return s_Hooks;
}

CMouseCursor::CMouseCursor() {
    s_pInstance = this;
    m_bEnabled = win32::ColorCursorAvailable() ? 1 : 0;
    if (m_bEnabled) {
        // The textures have to be loaded before a kind is set. m_Kind starts as kNoKind (17), so
        // asking for kind 1 counts as a change.
        LoadTextures();
        SetCursorKind(1);
    }
}

CMouseCursor::~CMouseCursor() {
    Release();
    if (s_pInstance == this) s_pInstance = nullptr;
}

int32_t CMouseCursor::LoadTextures() {
    if (!m_bEnabled) return 0;
    const Hooks& hooks = GetHooks();
    for (int kind = 0; kind < kKindCount; ++kind) {
        // Kinds 13 and 14 show the images of 11 and 12; kind 15 takes the texture after kind 12's.
        int32_t image = kind == 13 ? 11 : kind == 14 ? 12 : kind == 15 ? 13 : kind;
        // Kind 14 asks for 0xF201 + 12 = 0xF20D and kind 15 for 0xF201 + 13 = 0xF20E.
        m_Handles[kind] =
            hooks.textureHandle ? hooks.textureHandle(kFirstTextureId + image) : ResHandle::Null();
        // Each slot takes its own reference, even where two kinds share an image, so each slot
        // also has to be released by itself.
        m_Textures[kind] = hooks.acquire ? hooks.acquire(m_Handles[kind]) : nullptr;
        m_HotSpots[kind][0] = kCursorHotSpots[kind][0];
        m_HotSpots[kind][1] = kCursorHotSpots[kind][1];
    }
    return kKindCount;
}

// False has two meanings. Unreadable pixels leave m_bEnabled alone, so a system shape can still be
// tried; a refusal by the system clears it, which rules that out too.
bool CMouseCursor::HandOver(HalixResource* texture, int hotX, int hotY) {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    const Hooks& hooks = GetHooks();
    if (!texture || !hooks.readPixels || !hooks.readPixels(texture, argb, width, height)) return false;
    if (!win32::SetColorCursor(argb.data(), width, height, width, hotX, hotY)) {
        // The system refused the image: from now on the system cursor stays.
        m_bEnabled = 0;
        m_bSurface = false;
        return false;
    }
    m_bSurface = true;
    win32::ShowColorCursor(true);
    return true;
}

void CMouseCursor::ReleaseCustomImage() {
    if (!m_pCustomImage) return;
    if (const auto& release = GetHooks().release) release(m_pCustomImage);
    // Cleared even when there is no release hook, so the same reference is not dropped twice.
    m_pCustomImage = nullptr;
}

// The arrow and the resize kinds of window frames have system shapes to fall back on when the
// game's image of them is missing.
bool CMouseCursor::ShowSystemShape(int32_t kind) {
    if (!m_bEnabled) return false;
    win32::SystemCursorShape shape;
    switch (kind) {
        case 1:
            shape = win32::SystemCursorShape::kArrow;
            break;
        case 6:
            shape = win32::SystemCursorShape::kSizeNWSE;
            break;
        case 7:
            shape = win32::SystemCursorShape::kSizeWE;
            break;
        case 8:
            shape = win32::SystemCursorShape::kSizeNS;
            break;
        case 10:
            shape = win32::SystemCursorShape::kSizeNESW;
            break;
        default:
            return false;
    }
    return win32::SetSystemCursorShape(shape);
}

void CMouseCursor::SetCursorKind(int32_t kind) {
    // Asking for the current kind again returns here, before any pixels are read.
    if (kind == m_Kind || !m_bEnabled || kind < 0 || kind >= kKindCount) return;
    m_bSurface = false;
    ReleaseCustomImage();
    // Kind 15 is not remapped, because LoadTextures has already put its texture in slot 15.
    int32_t image = (kind == 13) ? 11 : (kind == 14) ? 12 : kind;
    if (!HandOver(m_Textures[image], m_HotSpots[image][0], m_HotSpots[image][1]) && !ShowSystemShape(kind)) {
        if (m_bEnabled)
            ClientLogOnce("cursor.no-image",
                          "cursor: kind %d has no image to show (%s); the last cursor stays",
                          static_cast<int>(kind), m_Textures[image] ? "no pixels" : "no texture");
        // m_Kind keeps its old value, so the next request for the same kind tries again.
        return;
    }
    m_Kind = kind;
    m_bDecalVisible = kind >= 11 && kind <= 14;
}

void CMouseCursor::SetCursorImage(HalixResource* texture) {
    if (!m_bEnabled || !texture) return;
    m_bSurface = false;
    ReleaseCustomImage();
    const Hooks& hooks = GetHooks();
    // Our own reference, taken by the resource's handle.
    m_pCustomImage = hooks.acquire ? hooks.acquire(texture->GetHandle()) : nullptr;
    if (!m_pCustomImage) return;
    // The reference is held while the image is in use; the next change of cursor drops it. A
    // failed hand-over drops it at once and leaves m_Kind as it was.
    if (!HandOver(m_pCustomImage, 16, 16)) {
        ReleaseCustomImage();
        return;
    }
    // 18 lies outside the kinds 0 to 15, so going back to the earlier kind is not taken for a
    // repeat.
    m_Kind = kCustomKind;
}

// The pointer is lent without a new reference, so the caller must not release it. It is null for a
// kind whose texture could not be had.
HalixResource* CMouseCursor::GetTexture(int32_t kind) const {
    if (!m_bEnabled || kind < 0 || kind >= kKindCount) return nullptr;
    return m_Textures[kind];
}

bool CMouseCursor::ShowDeviceCursor() {
    if (!m_bEnabled) return false;
    win32::ShowColorCursor(true);
    return true;
}

void CMouseCursor::Release() {
    // The destructor calls this again after an explicit Release; the flag makes that second call
    // do nothing.
    if (m_Released) return;
    m_Released = true;
    if (m_bEnabled) {
        m_bSurface = false;
        ReleaseCustomImage();
        win32::ShowColorCursor(false);
        win32::ShowCursor(true);
        const Hooks& hooks = GetHooks();
        for (HalixResource*& texture : m_Textures) {
            if (texture && hooks.release) hooks.release(texture);
            texture = nullptr;
        }
    }
    m_bDecalVisible = false;
}
