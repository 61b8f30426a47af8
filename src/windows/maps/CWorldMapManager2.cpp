/*
 * Maps world positions to cells and cells to screen pixels, one pixel per cell, to draw a
 * scrolling map. Its shared state is the scroll offset in cells: m_ScrollX is the cell at the left
 * edge, m_ScrollY the one at the bottom edge. Show centres the offset on the player; held keys and
 * right-button drags then change it through Scroll. Update polls the keys and gathers the NPCs in
 * view, and Draw loads the images on its first call, then paints from the current offset and the
 * last gathered list.
 */
#include "windows/maps/CWorldMapManager2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "entity/CPlayer.h"
#include "entity/RotationHelpers.h"
#include "platform/win32/Messages.h"
#include "platform/win32/WinDefs.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixTexture.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "windows/maps/MapTextures.h"
#include "world/CRegionAttrMap.h"

namespace {

// Cells of a world coordinate, refused where an int cannot hold them.
bool TileMapCellOf(float world, int& cell) {
    const double v = static_cast<double>(world) / CWorldMapManager2::kCellUnits;
    // Casting a value outside int's range is undefined, so NaN, infinity and huge values are
    // refused first and cell stays untouched. World 51200 gives cell 100.
    if (!std::isfinite(v) || v <= -2147483648.0 || v >= 2147483648.0) return false;
    cell = static_cast<int>(v);
    return true;
}

// Held keys may raise the step every frame; past the scroll range it only risks overflow.
constexpr int kTileMapMaxStep = 2048;

}  // namespace

// The rectangle passed in is ignored in favour of the whole screen. Without a device the view
// stays 0 x 0 until KeepPositionOnResize.
CWorldMapManager2::CWorldMapManager2(CUIWindowMgr* windows, int, int, int, int)
    : CUIBase(kWindowId), m_pWindows(windows) {
    m_Blocks.fill(ResHandle::Null());
    const Halix3DClass* system = Halix3DClass::Get();
    if (system && system->GetDevice()) {
        m_Right = GetUI2DBatcher().GetScreenWidth();
        m_Bottom = GetUI2DBatcher().GetScreenHeight();
    }
    m_X = m_Left;
    m_Y = m_Top;
    m_Width = m_Right - m_Left;
    m_Height = m_Bottom - m_Top;
}

// Rounds up so that a partly covered block counts: 800 pixels give (800 + 127) / 128 = 7 columns.
int CWorldMapManager2::Columns() const {
    return (m_Right - m_Left + kBlock - 1) / kBlock;
}

int CWorldMapManager2::Rows() const {
    return (m_Bottom - m_Top + kBlock - 1) / kBlock;
}

// Moves only the window's own position; m_Left to m_Bottom, which place and clip the map, stay as
// they are.
void CWorldMapManager2::SetRect(int x, int y, int, int) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

void CWorldMapManager2::KeepPositionOnResize() {
    m_Left = m_Top = 0;
    m_Right = std::max(0, GetUI2DBatcher().GetScreenWidth());
    m_Bottom = std::max(0, GetUI2DBatcher().GetScreenHeight());
    m_X = m_Y = 0;
    m_Width = m_Right;
    m_Height = m_Bottom;
}

void CWorldMapManager2::Show() {
    CUIBase::Show();
    CenterOnPlayer();
}

void CWorldMapManager2::Scroll(int dx, int dy) {
    // The upper limit is applied last, so it wins if a wide screen pushes it below 512, where
    // std::clamp would be undefined. A 1024 pixel screen has 8 columns, so the range is 512 to
    // 1024.
    m_ScrollX = std::min((16 - Columns()) * kBlock, std::max(512, m_ScrollX + dx));
    m_ScrollY = std::min((16 - Rows()) * kBlock, std::max(0, m_ScrollY + dy));
}

void CWorldMapManager2::CenterOnPlayer() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    int cx = 0, cz = 0;
    if (!player || !TileMapCellOf(player->GetScenePosition().x, cx) ||
        !TileMapCellOf(player->GetScenePosition().z, cz))
        return;
    // Half the columns go to the left of the player: cell 1200 with 8 columns gives 1200 - 512 =
    // 688.
    m_ScrollX = std::clamp(cx - (Columns() / 2) * kBlock, 512, 1920);
    m_ScrollY = std::clamp(cz - (Rows() / 2) * kBlock, 0, 1920);
}

ResHandle CWorldMapManager2::GetTileImage(int bx, int bz) const {
    // Negatives are refused before the division, since -1 / 4 is 0 and row -1 would pass as tile
    // 0.
    if (bx < 0 || bz < 0 || bx / 4 < 1 || bx / 4 > 3 || bz / 4 > 4) return ResHandle::Null();
    // A tile has 4 x 4 images numbered from its top row down, while bz counts upward, hence 12 - 4
    // * (bz % 4). Block (5, 2) is tile (1, 0), image 1 + 12 - 8 = 5, slot 133, the same slot
    // LoadTileImages fills.
    const int index = (bx / 4) * 128 + (bz / 4) * 16 + (bx % 4) + 12 - 4 * (bz % 4);
    return m_Blocks[static_cast<size_t>(index)];
}

void CWorldMapManager2::LoadTileImages() {
    m_Blocks.fill(ResHandle::Null());
    char name[64];
    for (int x = 1; x <= 3; ++x)
        for (int z = 0; z <= 3; ++z)
            for (int s = 0; s < 16; ++s) {
                std::snprintf(name, sizeof name, "\\World\\MiniMap\\MiniMap_%d-%d-%d.gtx", x, z, s);
                m_Blocks[static_cast<size_t>(x * 128 + z * 16 + s)] = LoadMapTexture(name);
            }
    m_PlayerMarker = LoadMapTexture("\\bitmaps\\interface4\\MiniMap\\minimap_charpos.gtx");
    m_NpcDot = LoadMapTexture("\\bitmaps\\interface4\\MiniMap\\minimap_point_npc.gtx");
}

// The step keys come first, so a changed step already counts in this poll. Space comes last and
// overrides any movement made before it.
void CWorldMapManager2::PollKeys(const std::function<bool(int)>& down) {
    if (down(VK_ADD)) s_Step = std::min(s_Step + 1, kTileMapMaxStep);
    if (down(VK_SUBTRACT)) s_Step = std::max(s_Step - 1, 1);
    if (down(VK_HOME)) Scroll(0, s_Step);
    if (down(VK_END)) Scroll(0, -s_Step);
    if (down(VK_DELETE)) Scroll(-s_Step, 0);
    if (down(VK_NEXT)) Scroll(s_Step, 0);
    if (down(VK_SPACE)) {
        m_ScrollX = 512;
        m_ScrollY = 0;
        s_Step = 1;
    }
}

void CWorldMapManager2::Update(float) {
    PollKeys([](int key) { return win32::GetAsyncKeyState(key) != 0; });
    CollectVisibleNpcs();
}

int CWorldMapManager2::CellToScreenX(float worldX) const {
    int cell = 0;
    // A position without a cell lands one pixel outside the view, so CollectVisibleNpcs leaves it
    // out.
    return TileMapCellOf(worldX, cell) ? m_Left + cell - m_ScrollX : m_Left - 1;
}

int CWorldMapManager2::CellToScreenY(float worldZ) const {
    int cell = 0;
    // Screen y grows downward and world z upward, so the cell is subtracted: bottom 768, offset 0
    // and cell 100 give y 668.
    return TileMapCellOf(worldZ, cell) ? m_Bottom + m_ScrollY - cell : m_Top - 1;
}

void CWorldMapManager2::CollectVisibleNpcs() {
    const CNpcInfoManager* npcs = CNpcInfoManager::GetInstance();
    // Returning before the clear keeps the previous list.
    if (!npcs || !GetRegionAttrMap()) return;
    m_Npcs.clear();
    for (int tz = 0; tz <= 4; ++tz)
        for (int tx = 1; tx <= 3; ++tx)
            for (NpcMarkerInfo& npc : npcs->GetNpcInfo(tx, tz)) {
                const int sx = CellToScreenX(npc.m_Position.x), sy = CellToScreenY(npc.m_Position.z);
                if (m_Left <= sx && sx <= m_Right && m_Top <= sy && sy <= m_Bottom)
                    m_Npcs.push_back(std::move(npc));
            }
}

bool CWorldMapManager2::OnRButtonDown() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    m_Dragging = 1;
    m_DragX = input ? input->GetMouseX() : 0;
    m_DragY = input ? input->GetMouseY() : 0;
    return true;
}

bool CWorldMapManager2::OnRButtonUp() {
    const bool was = m_Dragging != 0;
    m_Dragging = 0;
    return was;
}

bool CWorldMapManager2::OnMouseMove() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!m_Dragging || !input) return false;
    // The start point is not moved along, so each move adds the full distance from it: moves to 10
    // and then 15 pixels right scroll by 25 in all.
    Scroll(input->GetMouseX() - m_DragX, m_DragY - input->GetMouseY());
    return true;
}

void CWorldMapManager2::DrawTiles() {
    const int cols = Columns(), rows = Rows();
    const int c0 = std::max(4, m_ScrollX / kBlock);
    const RECT clip{m_Left, m_Top, m_Right, m_Bottom};
    int row = std::max(0, m_ScrollY / kBlock);
    // Rows are drawn from the bottom up as the block row rises. The extra row -1 and the extra
    // column fill the gaps that a partial block offset opens at the top and right; the clip cuts
    // the overhang.
    for (int n = rows - 1; n >= -1; --n, ++row)
        for (int i = 0; i <= cols; ++i)
            if (HalixTexture* image = GetMapTexture(GetTileImage(c0 + i, row)))
                DrawUITexture(m_Left + i * kBlock - m_ScrollX % kBlock,
                              m_Top + m_ScrollY % kBlock + n * kBlock, kBlock, kBlock, image, 0, 0, m_Fade, 0,
                              &clip);
}

void CWorldMapManager2::DrawPlayerMarker() {
    HalixTexture* marker = GetMapTexture(m_PlayerMarker);
    const CPlayer* player = CPlayer::GetLocalPlayer();
    Halix3DClass* system = Halix3DClass::Get();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    if (!marker || !player || !camera) return;
    D3DXVECTOR3 view = *camera->GetViewDirection();
    // Flattened so that only the camera's heading turns the marker, not its pitch.
    view.y = 0;
    const D3DXVECTOR3& p = player->GetScenePosition();
    GetUI2DBatcher().DrawTextureColorEx(marker, CellToScreenX(p.x) - 8, CellToScreenY(p.z) - 13,
                                        static_cast<int>((1 - m_Fade) * 255), 255, 255, 255, 2,
                                        DirectionToYaw(view), 1.0f);
}

void CWorldMapManager2::DrawNpcDots() {
    HalixTexture* dot = GetMapTexture(m_NpcDot);
    Halix3DClass* system = Halix3DClass::Get();
    if (!dot || !system || !system->GetCamera()) return;
    for (const NpcMarkerInfo& npc : m_Npcs)
        GetUI2DBatcher().DrawTextureColorEx(
            dot, CellToScreenX(npc.m_Position.x) - 3, CellToScreenY(npc.m_Position.z) - 3,
            static_cast<int>((1 - m_Fade) * 255), 255, 255, 255, 2, 0.0f, 1.0f);
}

void CWorldMapManager2::Draw() {
    if (!m_ImagesLoaded) {
        LoadTileImages();
        // Set whether or not the textures were found, so loading is not tried again on each frame.
        m_ImagesLoaded = 1;
    }
    DrawTiles();
    DrawPlayerMarker();
    DrawNpcDots();
}
