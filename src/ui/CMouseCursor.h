#pragma once
// The game's cursor images, shown as a colour hardware cursor (an SDL colour cursor made from the
// texture's pixels) so that the cursor moves at the system's speed whatever the frame rate: 16 kinds
// with their hot spots, and a custom image (an item held on the cursor).
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Hook.h"
#include "core/ResHandle.h"

class HalixResource;

// The mark on the ground under a ground-targeting cursor.
// Minimal for now: only the visible flag; nothing draws it yet.
class CursorGroundMark {
public:
    bool m_bVisible = false;
};

class CMouseCursor {
public:
    static constexpr int kKindCount = 16;
    static constexpr int32_t kNoKind = 17;
    static constexpr int32_t kCustomKind = 18;
    static constexpr int32_t kFirstTextureId = 0xF201;

    // How the cursor reaches the interface textures and the resource manager.
    struct Hooks {
        // CUITextureMgr::GetTexture: interface texture id -> handle (empty when unknown).
        Hook<std::function<ResHandle(int32_t textureId)>> textureHandle{"CMouseCursor.Hooks.textureHandle"};
        // The texture resource of a handle, with a reference taken; null when it cannot be had.
        Hook<std::function<HalixResource*(ResHandle)>> acquire{"CMouseCursor.Hooks.acquire"};
        // Drops one reference of a resource.
        Hook<std::function<void(HalixResource*)>> release{"CMouseCursor.Hooks.release"};
        // Level 0 of the resource's texture as ARGB pixels; false without a texture.
        Hook<std::function<bool(HalixResource*, std::vector<uint32_t>& argb, int& width, int& height)>>
            readPixels{"CMouseCursor.Hooks.readPixels"};
    };
    // Defaults: the interface texture manager's ids, the resource manager and HalixTexture's pixels.
    static Hooks& GetHooks();

    CMouseCursor();
    virtual ~CMouseCursor();
    CMouseCursor(const CMouseCursor&) = delete;
    CMouseCursor& operator=(const CMouseCursor&) = delete;

    static CMouseCursor* GetInstance() { return s_pInstance; }

    int32_t LoadTextures();
    void SetCursorKind(int32_t kind);
    void SetCursorImage(HalixResource* texture);
    bool IsInRangeKind() const { return m_Kind == 11 || m_Kind == 13; }
    bool IsOutOfRangeKind() const { return m_Kind == 12 || m_Kind == 14; }
    HalixResource* GetTexture(int32_t kind) const;
    // Frees everything and gives the system cursor back; the destructor calls it.
    void Release();
    // The main window asks on WM_SETCURSOR: true (and the device cursor is shown) while enabled.
    bool ShowDeviceCursor();

    bool IsEnabled() const { return m_bEnabled != 0; }
    bool IsReleased() const { return m_Released; }
    int32_t GetKind() const { return m_Kind; }
    bool IsDecalVisible() const { return m_DecalPlane.m_bVisible; }
    // Tells a re-created cursor from the one before it; an address may be reused.
    int GetGeneration() const { return m_Generation; }

private:
    bool HandOver(HalixResource* texture, int hotX, int hotY);
    bool ShowSystemShape(int32_t kind);
    void ReleaseCustomImage();

    inline static CMouseCursor* s_pInstance = nullptr;
    inline static int s_LastGeneration = 0;
    int32_t m_Kind = kNoKind;
    ResHandle m_Handles[kKindCount];
    HalixResource* m_Textures[kKindCount] = {};
    int32_t m_HotSpots[kKindCount][2] = {};
    uint8_t m_bEnabled = 0;
    [[maybe_unused]] uint8_t m_bAlwaysOne = 1;
    CursorGroundMark m_DecalPlane;
    bool m_bSurface = false;  // a cursor image is handed to the system
    HalixResource* m_pCustomImage = nullptr;
    bool m_Released = false;
    int m_Generation = ++s_LastGeneration;
};
