#pragma once
// The tile-image map (window 275, feature 101): a full-screen view put together from the minimap's block
// images (one 128 x 128 picture per 128 x 128 cells of 512 world units), north up, with the player's
// marker and a dot for every NPC in view. It scrolls with the right button held and with polled keys.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/ResHandle.h"
#include "entity/CNpcInfoManager.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;

class CWorldMapManager2 : public CUIBase {
public:
    static constexpr int32_t kWindowId = 275;
    static constexpr int kBlockSlots = 1024;
    static constexpr int kBlock = 128;
    static constexpr float kCellUnits = 512.0f;

    CWorldMapManager2(CUIWindowMgr* windows, int x, int y, int width, int height);

    bool OnLButtonDown() override { return false; }
    bool OnLButtonUp() override { return false; }
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override { m_Visible = 0; }
    void SetRect(int x, int y, int width, int height) override;
    // A new screen size: the view covers the whole screen again.
    void KeepPositionOnResize() override;

    void Scroll(int dx, int dy);
    void CenterOnPlayer();
    // The block image of block column bx, block row bz; the null handle outside the loaded tiles.
    ResHandle GetTileImage(int bx, int bz) const;
    void LoadTileImages();
    // One poll of the scroll keys; down answers whether a virtual key is held.
    void PollKeys(const std::function<bool(int virtualKey)>& down);
    void CollectVisibleNpcs();

    int GetScrollX() const { return m_ScrollX; }
    int GetScrollY() const { return m_ScrollY; }
    static int GetStep() { return s_Step; }
    const std::vector<NpcMarkerInfo>& GetVisibleNpcs() const { return m_Npcs; }
    int Columns() const;
    int Rows() const;

private:
    void DrawTiles();
    void DrawPlayerMarker();
    void DrawNpcDots();
    int CellToScreenX(float worldX) const;
    int CellToScreenY(float worldZ) const;

    inline static int s_Step = 1;

    CUIWindowMgr* m_pWindows;
    float m_Fade = 0.0f;
    int m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;
    std::array<ResHandle, kBlockSlots> m_Blocks;
    ResHandle m_PlayerMarker = ResHandle::Null();
    ResHandle m_NpcDot = ResHandle::Null();
    uint8_t m_ImagesLoaded = 0;
    uint8_t m_Dragging = 0;
    int m_DragX = 0, m_DragY = 0;
    int m_ScrollX = 512, m_ScrollY = 0;
    std::vector<NpcMarkerInfo> m_Npcs;
};
