/*
 * Runs the world map as a set of pages, one per map index, of which one is current. Each Update
 * reads the player's region and area, derives the map index from their table entries and switches
 * the page when the index changes; while the player browses, the chosen index stays instead. Pages
 * send clicks and drags back to the manager, which records the selection and moves all pages
 * together, so a switch keeps the window's place. Hide drops the current page, and the next Show
 * selects it again from the player's position.
 */
#include "windows/maps/CWorldMapManager.h"

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "tables/CRegionTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/maps/CWorldMapPages.h"
#include "windows/maps/MapTextures.h"
#include "world/CRegionAttrMap.h"

namespace {

// A tile map shows one region-map tile at a pixel per cell.
constexpr int kTileCells = 512;

// clang-format off
// Map index to tile (x, z); the overview (and unknown indexes) show (16, 16).
const int kMapTiles[CWorldMapManager::kMapCount][2] = {
    {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {1, 1}, {1, 0}, {2, 1},
    {2, 4}, {16, 16}, {3, 3}, {3, 4}, {3, 4}, {1, 4}, {3, 2}, {3, 1}, {3, 0}, {3, 0}, {3, 0}, {0, 3}, {0, 4},
};
// clang-format on

void ClickSound() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

}  // namespace

CWorldMapParent::CWorldMapParent(int32_t id, int x, int y, int width, int height) : CUIBase(id) {
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
}

CUIWorldMapTile::CUIWorldMapTile(CWorldMapManager* manager, const WorldMapTileRow& row, int x, int y,
                                 int width, int height)
    : CWorldMapParent(row.windowId, x, y, width, height), m_pManager(manager), m_Row(row) {
    if (!LoadCountedLayout(*this, row.layout, row.controlCount)) return;
    SetupMapOrigin();
    // Without feature 50 the manager creates no store search window, so its button is switched off
    // here.
    if (!CFeatureSwitch::Instance().IsEnabled(50))
        if (CUIControlBase* search = GetControl(row.storeSearch)) {
            search->SetEnable(false);
            search->SetVisible(false);
        }
    // Pages start hidden, because SelectMapWindow calls Show only on a page that is not yet
    // visible.
    m_Visible = 0;
}

void CUIWorldMapTile::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}

// The origin is the screen position of map cell (0, 0). It goes stale when the page moves, so
// MoveMapWindows calls this after each SetRect.
void CUIWorldMapTile::SetupMapOrigin() {
    if (const CUIControlBase* box = GetMapBox()) {
        m_MapOriginX = box->m_X + m_Row.originX;
        m_MapOriginY = box->m_Y + m_Row.originY;
    }
}

bool CUIWorldMapTile::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < 0) return false;
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    // Layouts place the common controls at different starting indexes; adding the row's first
    // index to a role gives the real control.
    if (index == m_Row.first + kTitleBar && input) {
        m_GrabX = input->GetMouseX() - m_X;
        m_GrabY = input->GetMouseY() - m_Y;
    }
    return true;
}

bool CUIWorldMapTile::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    // Close, return and overview are compared as roles relative to the row's first index, while
    // the store search and town buttons are stored as full control indexes.
    const int role = index - m_Row.first;
    if (role == kClose) {
        ClickSound();
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
            windows->CloseWindowById(CWorldMapManager::kWindowId);
    } else if (role == kReturn) {
        ClickSound();
        // The index is ignored when browsing ends; the next UpdateMapIndex puts the player's own
        // map back.
        m_pManager->SetMapSelection(false, 0);
    } else if (role == kOverview) {
        ClickSound();
        m_pManager->SetMapSelection(true, CWorldMapManager::kOverviewIndex);
    } else if (index == m_Row.storeSearch) {
        if (CFeatureSwitch::Instance().IsEnabled(50)) {
            ClickSound();
            m_pManager->OpenStoreSearch();
        }
    } else if (index == m_Row.townButton) {
        ClickSound();
        // A negative town index means that the button leads to no page; the click is still taken.
        if (m_Row.townIndex >= 0) m_pManager->SetMapSelection(true, m_Row.townIndex);
    }
    return true;
}

bool CUIWorldMapTile::OnMouseMove() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const CUIControlBase* title = RoleControl(kTitleBar);
    if (input && title && title->m_Pressed) {
        // Moves all the pages, not just this one, so that another page opens at the same place.
        m_pManager->MoveMapWindows(input->GetMouseX() - m_GrabX, input->GetMouseY() - m_GrabY);
        SetupMapOrigin();
    }
    for (CUIControlBase* control : m_Controls) {
        if (!control || !control->OnMouseHover()) continue;
        if (auto* button = dynamic_cast<CUIControlButton*>(control))
            button->m_ShowToolTip = m_pManager->AreTooltipsAllowed() ? 1 : 0;
        return true;
    }
    // An NPC's name put up by the manager this move stays.
    if (m_pManager->IsMarkerLabelShown()) return true;
    // Reached only when no control and no marker label claimed the cursor, so an old name is
    // dropped before a new one is looked up.
    m_NameLabelShown = 0;
    const CUIControlBase* box = GetMapBox();
    if (input && box && box->HitTest(input->GetMouseX(), input->GetMouseY())) {
        // One pixel is one cell: with the origin at 120, a cursor at 320 is over cell 200. Cells
        // outside 0 to 511 are not in the tile and get no name.
        const int x = input->GetMouseX() - m_MapOriginX, y = input->GetMouseY() - m_MapOriginY;
        if (x >= 0 && x < kTileCells && y >= 0 && y < kTileCells) {
            std::string region, area;
            m_pManager->GetRegionAreaNamesAt(x, y, region, area);
            if (auto* label = dynamic_cast<CUIControlTextBox*>(RoleControl(kNameLabel))) {
                label->SetText(area.empty() ? region : region + " - " + area);
                label->m_Colour = 0xFFFFFFFF;
                // Centred on the cursor and above it, overlapping by 7 pixels: an 80 by 20 label
                // for a cursor at (300, 200) goes to (260, 187).
                label->SetPosition(input->GetMouseX() - label->m_Width / 2,
                                   input->GetMouseY() - label->m_Height + 7);
                m_NameLabelShown = 1;
            }
        }
    }
    return IsMouseOver();
}

void CUIWorldMapTile::Draw() {
    if (IsMapDeviceLost()) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    const int box = m_Row.first + kMapBox, label = m_Row.first + kNameLabel;
    // The map box is not drawn as a control, and the name label is held back until the end so that
    // it lies over the others.
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (control && control->m_Visible && i != box && i != label) DrawControl(control);
    }
    // The caption names the player's own place: it is left alone while another map is browsed.
    if (!m_pManager->IsBrowsing()) {
        std::string caption;
        // Region A and area B give "[ A ] - [ B ]".
        if (!m_pManager->GetRegionName().empty()) caption = "[ " + m_pManager->GetRegionName() + " ]";
        if (!m_pManager->GetAreaName().empty()) caption += " - [ " + m_pManager->GetAreaName() + " ]";
        SetControlText(*this, m_Row.caption, caption);
    }
    // Hover names are looked up in the player's tile, which need not be the browsed one, so while
    // browsing the label is drawn only when it belongs to a marker.
    if (!m_pManager->IsMarkerLabelShown() && m_pManager->IsBrowsing()) return;
    if (CUIControlBase* name = GetControl(label)) {
        name->SetVisible(m_NameLabelShown != 0);
        if (m_NameLabelShown) DrawControl(name);
    }
}

// Town pages share their tile with an ordinary page: indexes 10 and 1 both stand for tile (1, 1).
// The constructor therefore has to tell them apart by index, as the tile alone would match the
// wrong page.
bool CWorldMapManager::IsTownIndex(int index) {
    return index == 10 || index == 11 || index == 12 || index == 13 || index == 17 || index == 18 ||
           index == 22 || index == 23;
}

void CWorldMapManager::MapTile(int index, int& tileX, int& tileZ) {
    // An index out of range is treated as the overview, which keeps the table access in bounds.
    if (index < 0 || index >= kMapCount) index = kOverviewIndex;
    tileX = kMapTiles[index][0];
    tileZ = kMapTiles[index][1];
}

CWorldMapManager::CWorldMapManager(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CWorldMapParent(kWindowId, x, y, width, height), m_pWindows(windows) {
    // The overview first: it hands the manager the marker templates.
    m_Maps[kOverviewIndex] = std::make_unique<CUIWorldMapPartMain>(this, x, y, width, height);
    // Town pages are matched by page index and the others by tile. An index with no matching row
    // keeps a null slot, so users of m_Maps test the pointer.
    for (int index = 0; index < kMapCount; ++index) {
        int tx = 0, tz = 0;
        MapTile(index, tx, tz);
        if (index == kOverviewIndex) continue;
        if (IsTownIndex(index)) {
            for (const WorldMapTownRow& row : kWorldMapTownRows)
                if (row.page == index)
                    m_Maps[static_cast<size_t>(index)] =
                        std::make_unique<CUIWorldMapTown>(this, row, x, y, width, height);
            continue;
        }
        for (const WorldMapTileRow& row : kWorldMapTileRows)
            if (row.tileX == tx && row.tileZ == tz)
                m_Maps[static_cast<size_t>(index)] =
                    std::make_unique<CUIWorldMapTile>(this, row, x, y, width, height);
    }
    CopyLayout(m_Maps[kOverviewIndex].get());
    m_pMemoWindow = std::make_unique<CUIWorldMapMemo>(this);
    if (CFeatureSwitch::Instance().IsEnabled(50))
        m_pStoreSearch = std::make_unique<CUIWorldMapStoreSearch>(this);
    // Runs whether or not the store search window was created above.
    CentreStoreSearch();
}

CWorldMapManager::~CWorldMapManager() = default;

// Null both for an index out of range and for a slot that got no page.
CWorldMapParent* CWorldMapManager::GetMapWindow(int index) const {
    return index >= 0 && index < kMapCount ? m_Maps[static_cast<size_t>(index)].get() : nullptr;
}

bool CWorldMapManager::CanOpen() {
    for (const auto& map : m_Maps)
        if (map && map->CanOpen()) return true;
    return false;
}

// Only records the choice; the page itself changes when SelectMapWindow next runs, normally from
// Update. A bad index changes nothing, not even the browsing state.
void CWorldMapManager::SetMapSelection(bool browse, int index) {
    if (!browse) {
        m_Browsing = 0;
        return;
    }
    if (index < 0 || index >= kMapCount) return;
    m_ShownIndex = index;
    m_Browsing = 1;
}

void CWorldMapManager::MoveMapWindows(int x, int y) {
    for (auto& map : m_Maps) {
        if (!map) continue;
        // Hidden pages move too and each keeps its own size. The origin is taken after SetRect,
        // since it depends on the new place of the map box.
        map->SetRect(x, y, map->m_Width, map->m_Height);
        map->SetupMapOrigin();
    }
    CentreStoreSearch();
}

void CWorldMapManager::GetRegionAreaNamesAt(int mapX, int mapY, std::string& region,
                                            std::string& area) const {
    // Cleared first, so each early return hands back two empty names.
    region.clear();
    area.clear();
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!regions) return;
    const uint32_t regionId = regions->GetRegionIdInTile(m_PlayerTile, mapX, mapY);
    const uint32_t areaCode = regions->GetAreaCodeInTile(m_PlayerTile, mapX, mapY);
    // Either id out of range drops both names, so the label never pairs a found region with a
    // failed area.
    if (regionId >= 100000 || areaCode >= 100000) return;
    if (const CRegionTable* table = GetRegionTable()) {
        if (const RegionEntry* r = table->GetRegion(regionId)) region = r->displayName;
        if (const RoomEntry* r = table->GetRoom(areaCode)) area = r->displayName;
    }
}

void CWorldMapManager::UpdateRegionNames() {
    CRegionAttrMap* regions = GetRegionAttrMap();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!regions || !player) return;
    const D3DXVECTOR3& p = player->GetScenePosition();
    // A cell that is not loaded leaves both at their last values.
    uint8_t high = static_cast<uint8_t>(m_PlayerRegion), low = static_cast<uint8_t>(m_PlayerArea);
    // The bytes start with the present ids because the call may leave them unwritten.
    regions->GetCellBytesAt(p.x, p.z, &high, &low);
    m_PlayerRegion = high;
    m_PlayerArea = low;
    m_RegionName.clear();
    m_AreaName.clear();
    if (const CRegionTable* table = GetRegionTable()) {
        if (const RegionEntry* r = table->GetRegion(m_PlayerRegion)) m_RegionName = r->displayName;
        if (const RoomEntry* r = table->GetRoom(m_PlayerArea)) m_AreaName = r->displayName;
    }
    // Must follow the id update, since the map index is read from the table entries of these ids.
    UpdateMapIndex();
}

void CWorldMapManager::UpdateMapIndex() {
    const CRegionTable* table = GetRegionTable();
    if (GetRegionAttrMap() && CPlayer::GetLocalPlayer() && table) {
        m_TownTransform = 0;
        // The region sets the index first and the area's entry then overrides it: region layer 1
        // with area layer 10 ends at map 10. While browsing only the player's index follows, not
        // the shown one.
        if (const RegionEntry* r = table->GetRegion(m_PlayerRegion)) {
            m_PlayerMapIndex = r->mapLayer;
            if (!m_Browsing) m_ShownIndex = r->mapLayer;
        }
        if (const RoomEntry* r = table->GetRoom(m_PlayerArea)) {
            m_PlayerMapIndex = r->mapLayer;
            if (!m_Browsing) m_ShownIndex = r->mapLayer;
            m_TownTransform = r->flag1;
        }
    }
    // Runs even without tables or a player, so a map chosen by browsing still opens.
    SelectMapWindow();
}

void CWorldMapManager::SelectMapWindow() {
    const int index = m_ShownIndex >= 0 && m_ShownIndex < kMapCount ? m_ShownIndex : kOverviewIndex;
    // This runs every Update; leaving early for an unchanged index avoids loading the NPC markers
    // again each time.
    if (index == m_CurrentIndex) return;
    CWorldMapParent* next = m_Maps[static_cast<size_t>(index)].get();
    // The new page is shown before the old one is hidden. A page that cannot open still becomes
    // current, and an index without a page makes the current pointer null, so callers check it.
    if (next && next->CanOpen() && !next->IsVisible()) next->Show();
    if (m_pCurrent && m_pCurrent->CanOpen() && m_pCurrent->IsVisible()) m_pCurrent->Hide();
    m_pCurrent = next;
    m_CurrentIndex = index;
    MapTile(index, m_TileX, m_TileZ);
    LoadNpcMarkers(m_TileX, m_TileZ);
}

void CWorldMapManager::UpdatePlayerCell() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player || !GetRegionAttrMap()) return;
    const D3DXVECTOR3& p = player->GetScenePosition();
    int tx = 0, tz = 0;
    CRegionAttrMap::WorldToTile(p.x, p.z, &tx, &tz);
    // Inside a dungeon the last tile and cell outside are kept, as they are when the conversion
    // fails.
    if (CRegionAttrMap::IsDungeonTile(tx, tz)) return;
    int tile = 0, cx = 0, cz = 0;
    if (!CRegionAttrMap::WorldToTileCellFlipped(p.x, p.z, &tile, &cx, &cz)) return;
    m_PlayerTile = tile;
    m_PlayerMapX = cx;
    m_PlayerMapY = cz;
}

void CWorldMapManager::Update(float elapsedSeconds) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    // Only the overview shares the world map's window id: the war zone closes the world map under it.
    if (player && regions && m_pCurrent && m_pWindows &&
        regions->IsInGuildWarZone(player->GetScenePosition()))
        m_pWindows->RequestCloseWindow(m_pCurrent->GetId());
    // May replace the current page, so it runs before the page's own Update at the end, which then
    // reaches the new page.
    UpdateRegionNames();
    UpdatePlayerCell();
    RefreshPartyMarkers();
    RefreshMemoButtons();
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CWorldMapManager::Show() {
    // Hide left no current page, so this has to select one before the page can be shown below.
    UpdateRegionNames();
    UpdatePlayerCell();
    RefreshPartyMarkers();
    // Asked again at each opening until the list is marked as loaded.
    if (!m_MemoListLoaded) RequestMemoList();
    if (m_pCurrent) {
        Services().Sound().PlayInterfaceSound("openwindow.wav");
        m_pCurrent->Show();
    }
    m_Visible = 1;
}

void CWorldMapManager::Hide() {
    if (m_pCurrent) {
        Services().Sound().PlayInterfaceSound("openwindow.wav");
        m_pCurrent->Hide();
        // Ownership stays with m_Maps, so nothing is freed. Resetting the index to kNoMap makes
        // SelectMapWindow take a page again even for the same map, and clearing the browse flag
        // makes the next opening start at the player's own map.
        m_pCurrent = nullptr;
        m_CurrentIndex = kNoMap;
        m_Browsing = 0;
    }
    if (m_pMemoWindow) m_pMemoWindow->Hide();
    if (m_pStoreSearch) m_pStoreSearch->Hide();
    // A reply still awaited is no longer matched: the list is read again at the next opening.
    if (m_MemoRequest != MemoRequest::kNone) {
        m_MemoRequest = MemoRequest::kNone;
        m_MemoListLoaded = 0;
    }
    m_Visible = 0;
}

bool CWorldMapManager::OnRButtonDblClk() {
    return m_pCurrent && m_pCurrent->OnRButtonDblClk();
}

void CWorldMapManager::SetRect(int x, int y, int width, int height) {
    // Moves the current page only; MoveMapWindows is the way to keep all pages in step.
    if (m_pCurrent) m_pCurrent->SetRect(x, y, width, height);
}

// The overview carries the place every map window shares.
void CWorldMapManager::KeepPositionOnResize() {
    if (CWorldMapParent* overview = m_Maps[kOverviewIndex].get()) {
        overview->SetRect(overview->m_X, overview->m_Y, overview->m_Width, overview->m_Height);
        // The new corner is worked out once, from the overview, and then given to all pages so
        // that they cannot drift apart.
        const auto [x, y] = overview->RescaleToScreen();
        MoveMapWindows(x, y);
    }
    // MoveMapWindows does not carry the memo window along, so an open one is hidden rather than
    // left at its old place.
    if (m_pMemoWindow && m_pMemoWindow->m_Visible) m_pMemoWindow->Hide();
}

void CWorldMapManager::ResetToLayoutPosition() {
    if (CWorldMapParent* overview = m_Maps[kOverviewIndex].get()) {
        // Back to the layout's offsets and size first, then the anchor is applied to them, and
        // only the resulting corner is passed on to the other pages.
        overview->SetRect(overview->m_AnchorOffsetX, overview->m_AnchorOffsetY, overview->m_LayoutWidth,
                          overview->m_LayoutHeight);
        overview->ApplyAnchor(overview->m_AnchorKind);
        MoveMapWindows(overview->m_X, overview->m_Y);
    }
    if (m_pMemoWindow && m_pMemoWindow->m_Visible) m_pMemoWindow->Hide();
}

// With no current page the mouse is over nothing, whatever rectangle the manager itself holds.
bool CWorldMapManager::IsMouseOver() {
    return m_pCurrent && m_pCurrent->IsMouseOver();
}
