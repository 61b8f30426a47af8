// What the world map draws over its current map: the player, the party, the NPCs, the store found and the
// memo buttons; the memo window and the store search that the manager drives.
#include <algorithm>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/RotationHelpers.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixTexture.h"
#include "tables/CRegionTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUITextureMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "windows/chat/CPartyData.h"
#include "windows/maps/CWorldMapPages.h"
#include "windows/quest/QuestSystemManager.h"
#include "world/CRegionAttrMap.h"

namespace {

// Matches the five images kept in m_PartyImages. Drawing and hit testing both stop at this count,
// so neither reads past that array when the party has more marks.
constexpr int kMaxWorldMapPartyMarks = 5;

// Goes from a texture id to a handle and from there to the batcher's texture. Id 0 means no
// picture, and a failure on the way gives null, so callers must test the result before using its
// size.
HalixTexture* OverlayTexture(int32_t id) {
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!textures || id == 0) return nullptr;
    const ResHandle handle = textures->GetTexture(id);
    return handle.IsNull() ? nullptr : GetUI2DBatcher().GetTexture(handle);
}

// The control's own image wins; id 0 there falls back to its first child image. A null control
// gives 0, which OverlayTexture turns into null.
int OverlayControlTexture(const CUIControlBase* control) {
    if (!control) return 0;
    const int id = control->GetImageTextureId();
    return id ? id : control->GetChildImageId(0);
}

// Gives null when there is no page or when its name control is not a text box, so both label
// methods give up instead of writing to the wrong kind of control.
CUIControlTextBox* OverlayNameLabel(CWorldMapParent* map) {
    return map ? dynamic_cast<CUIControlTextBox*>(map->GetNameTextBox()) : nullptr;
}

void PutOverlayLabel(CUIControlTextBox& label, const std::string& text, uint32_t colour, int x, int y) {
    label.SetText(text);
    label.m_Colour = colour;
    label.SetPosition(x, y);
}

// The town page of each town index and the world tile it shows.
bool SearchTownTile(int index, int& tileX, int& tileZ) {
    // On false the two outputs are left as the caller set them, so they may be used only after a
    // true result.
    if (!CWorldMapManager::IsTownIndex(index)) return false;
    CWorldMapManager::MapTile(index, tileX, tileZ);
    return true;
}

}  // namespace

// Called by the overview page while it is built. The manager keeps plain pointers to controls of
// that page, so they are usable only while the page exists. Any of them may be null, and each user
// below checks for that.
void CWorldMapManager::SetOverviewTemplates(CUIControlButton* memo, CUIControlBase* const (&party)[5],
                                            CUIControlButton* npc, CUIControlButton* questNpc) {
    m_pMemoTemplate = memo;
    for (int i = 0; i < kMaxWorldMapPartyMarks; ++i) m_PartyImages[i] = party[i];
    m_pNpcTemplate = npc;
    m_pQuestNpcTemplate = questNpc;
}

// Turns a map point into the top left corner of a w by h picture centred on it. With a map origin
// of 100, mapX 40 and a width of 16, the untransformed branch gives x = 100 + 40 - 8 = 132.
void CWorldMapManager::PlaceMapPoint(int mapX, int mapY, int w, int h, bool town, int& x, int& y) const {
    if (town && m_pCurrent) {
        // Zeroed first because a town page may leave both values unwritten for a point outside its
        // range.
        int sx = 0, sy = 0;
        m_pCurrent->MapToScreen(mapX, mapY, sx, sy);
        x = sx - w / 2;
        y = sy - h / 2;
        return;
    }
    // Without a current page the origin counts as 0, so the result is then just the centred map
    // point.
    const int originX = m_pCurrent ? m_pCurrent->m_MapOriginX : 0;
    const int originY = m_pCurrent ? m_pCurrent->m_MapOriginY : 0;
    x = originX + mapX - w / 2;
    y = originY + mapY - h / 2;
}

// Rebuilds the marker list for one world tile. If the NPC manager is missing the old list stays;
// if the region map is missing the list ends up empty. Buttons are not made here but in
// DrawNpcMarkers.
void CWorldMapManager::LoadNpcMarkers(int tileX, int tileZ) {
    const CNpcInfoManager* npcs = CNpcInfoManager::GetInstance();
    if (!npcs) return;
    m_NpcMarkers.clear();
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!regions) return;
    const CRegionTable* table = GetRegionTable();
    for (NpcMarkerInfo& info : npcs->GetNpcInfo(tileX, tileZ)) {
        if (!info.m_bShownOnMaps) continue;
        WorldMapNpcMarker marker;
        uint8_t high = 0, low = 0;
        // The high byte of the cell is used as the region id and the low byte as the room id in
        // the lookups below.
        regions->GetCellBytesAt(info.m_Position.x, info.m_Position.z, &high, &low);
        marker.region = high;
        marker.area = low;
        if (table) {
            // The region's map layer is set first and the room's layer then replaces it, so the
            // order of these two lookups matters. Without a matching room the marker stays on the
            // region's page.
            if (const RegionEntry* r = table->GetRegion(high)) marker.mapIndex = r->mapLayer;
            if (const RoomEntry* r = table->GetRoom(low)) {
                marker.mapIndex = r->mapLayer;
                marker.town = r->flag1;
            }
        }
        int tile = 0;
        CRegionAttrMap::WorldToTileCellFlipped(info.m_Position.x, info.m_Position.z, &tile, &marker.mapX,
                                               &marker.mapY);
        // Marks 1 to 3 select the quest template, so 2 gives quest = 1 while 0 or 4 gives 0. The
        // choice is made here at load time, and the button copied later keeps that look.
        const int mark =
            QuestSystemManager::Instance().GetNpcMapMark(static_cast<int32_t>(info.m_Key.m_Type));
        marker.quest = mark >= 1 && mark <= 3 ? 1 : 0;
        // Moved last, because the position and key are still read from info above.
        marker.record = std::move(info);
        m_NpcMarkers.push_back(std::move(marker));
    }
}

// Builds the party marks from scratch, so the list is empty when there is no local player or no
// party. Each mark keeps the member's key, with which ShowPartyLabel looks the member up again.
void CWorldMapManager::RefreshPartyMarkers() {
    m_PartyMarks.clear();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const CPartyData& party = CPartyData::Instance();
    if (!player || !party.IsInParty() || party.GetMemberCount() == 0) return;
    int ordinal = 0;
    for (size_t i = 0; i < party.GetMemberCount(); ++i) {
        const HalixID2 key = party.GetMemberKeyAt(i);
        const CPartyMember* member = party.FindMember(key);
        // The local player is left out and takes no ordinal, since DrawPlayerMarkers draws that
        // marker separately.
        if (!member || key.m_ID == player->GetSceneKey().m_ID) continue;
        int tile = 0, x = 0, y = 0;
        const auto& p = member->GetPosition();
        // Only members on the player's own tile get a mark. The tile may be compared only after
        // the conversion has succeeded, which the order of the && operands ensures.
        if (CRegionAttrMap::WorldToTileCellFlipped(p[0], p[2], &tile, &x, &y) && tile == m_PlayerTile)
            m_PartyMarks.push_back({ordinal, key, x, y});
        // Counts members on other tiles too. With B, C and D in the party and C elsewhere, B gets
        // 0 and D gets 2, while D is second in m_PartyMarks.
        ++ordinal;
    }
}

// Draws the local player's arrow and then up to five party images, both placed through
// PlaceMapPoint. Draw calls this only while the player is not browsing other pages.
void CWorldMapManager::DrawPlayerMarkers() {
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (!m_PlayerMarker.IsNull() && m_PlayerMapIndex >= 0)
        if (HalixTexture* texture = batcher.GetTexture(m_PlayerMarker)) {
            // The arrow turns with the camera's view direction, not with the character. Without a
            // device or camera it falls back to looking along positive z.
            D3DXVECTOR3 view(0, 0, 1);
            if (Halix3DClass* system = Halix3DClass::Get())
                if (HalixCamera* camera = system->GetCamera()) view = *camera->GetViewDirection();
            int x = 0, y = 0;
            PlaceMapPoint(m_PlayerMapX, m_PlayerMapY, texture->GetWidth(), texture->GetHeight(),
                          m_TownTransform != 0, x, y);
            batcher.DrawTextureColorEx(texture, x, y, 255, 255, 255, 255, 2, DirectionToYaw(view), 1.0f);
        }
    const size_t count = std::min<size_t>(m_PartyMarks.size(), kMaxWorldMapPartyMarks);
    for (size_t i = 0; i < count; ++i) {
        CUIControlBase* image = m_PartyImages[i];
        HalixTexture* texture = image ? OverlayTexture(OverlayControlTexture(image)) : nullptr;
        if (!texture) continue;
        int x = 0, y = 0;
        PlaceMapPoint(m_PartyMarks[i].mapX, m_PartyMarks[i].mapY, texture->GetWidth(), texture->GetHeight(),
                      m_TownTransform != 0, x, y);
        // The image keeps the position it was drawn at because ShowPartyLabel later hit-tests the
        // same control against the cursor.
        image->SetPosition(x, y);
        batcher.DrawTexture(texture, x, y, 2);
    }
}

// Draws the NPC buttons of the shown page and creates each one the first time it is needed. A
// marker whose page has not been drawn has no button, and ShowNpcLabel skips it for that reason.
void CWorldMapManager::DrawNpcMarkers() {
    const bool town = IsTownIndex(m_ShownIndex);
    for (WorldMapNpcMarker& marker : m_NpcMarkers) {
        if (marker.mapIndex != m_ShownIndex) continue;
        if (!marker.button) {
            const CUIControlButton* tmpl = marker.quest ? m_pQuestNpcTemplate : m_pNpcTemplate;
            if (!tmpl) continue;
            // A copy, so moving this marker does not move the template or the other markers. It is
            // kept with the marker, and later frames only place it again.
            marker.button = std::make_unique<CUIControlButton>(*tmpl);
            marker.button->SetVisible(true);
        }
        int x = 0, y = 0;
        // Worked out again each frame, so the buttons follow the page when the map is dragged.
        PlaceMapPoint(marker.mapX, marker.mapY, marker.button->m_Width, marker.button->m_Height, town, x, y);
        marker.button->SetPosition(x, y);
        marker.button->Draw();
    }
}

// Draws the arrow only on the page where the store was found. PlaceMapPoint is not used because
// the arrow's lower edge, not its middle, has to point at the spot.
void CWorldMapManager::DrawSearchMarker() {
    if (!m_SearchResult.active || m_SearchResult.mapIndex != m_ShownIndex || m_SearchArrow.IsNull()) return;
    HalixTexture* texture = GetUI2DBatcher().GetTexture(m_SearchArrow);
    if (!texture || !m_pCurrent) return;
    int sx = 0, sy = 0;
    if (IsTownIndex(m_ShownIndex)) {
        m_pCurrent->MapToScreen(m_SearchResult.mapX, m_SearchResult.mapY, sx, sy);
    } else {
        sx = m_pCurrent->m_MapOriginX + m_SearchResult.mapX;
        sy = m_pCurrent->m_MapOriginY + m_SearchResult.mapY;
    }
    const int x = sx - texture->GetWidth() / 2;
    // The counter runs from 0 to 19, so the division adds 0 or 1 and the arrow bobs by one pixel.
    // For sy 200 and a height of 32, y is 168 for ten frames and 169 for the next ten.
    const int y = sy - texture->GetHeight() + m_FrameCounter / 10;
    GetUI2DBatcher().DrawTexture(texture, x, y, 2);
}

void CWorldMapManager::LoadMarkerTextures() {
    // Looked up when first drawn, not when built: a world map that never opens loads nothing.
    if (m_MarkerTexturesLoaded) return;
    // Set before loading, so a single attempt is made whether or not it succeeds. A handle that
    // stays null makes the drawing code skip that marker.
    m_MarkerTexturesLoaded = 1;
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!textures) return;
    const std::string folder = textures->GetProgramFolder();
    m_PlayerMarker = textures->LoadTexture(folder + "\\bitmaps\\interface4\\MiniMap\\minimap_charpos.gtx",
                                           CUITextureMgr::kLoadParameter);
    m_SearchArrow = textures->LoadTexture(folder + "\\bitmaps\\interface4\\WorldMap\\WorldMap_Arrow.gtx",
                                          CUITextureMgr::kLoadParameter);
}

// Draws from back to front: page, player and party, NPCs, search arrow, memo buttons, then the two
// windows on top. Changing this order changes what covers what.
void CWorldMapManager::Draw() {
    m_FrameCounter = (m_FrameCounter + 1) % 20;
    if (!m_pCurrent) return;
    LoadMarkerTextures();
    m_pCurrent->Draw();
    if (!m_Browsing) DrawPlayerMarkers();
    DrawNpcMarkers();
    DrawSearchMarker();
    for (WorldMapMemo& memo : m_Memos)
        if (memo.shown && memo.button) memo.button->Draw();
    if (m_pMemoWindow && m_pMemoWindow->IsVisible()) m_pMemoWindow->Draw();
    if (m_pStoreSearch && m_pStoreSearch->IsVisible()) m_pStoreSearch->Draw();
}

// Names the party member under the cursor and returns true once a label is placed. It depends on
// the positions left by the last DrawPlayerMarkers, because images and marks are paired by index.
bool CWorldMapManager::ShowPartyLabel() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    CUIControlTextBox* label = OverlayNameLabel(m_pCurrent);
    if (!input || !player || !label) return false;
    const size_t count = std::min<size_t>(m_PartyMarks.size(), kMaxWorldMapPartyMarks);
    for (size_t i = 0; i < count; ++i) {
        const CUIControlBase* image = m_PartyImages[i];
        if (!image || !image->HitTest(input->GetMouseX(), input->GetMouseY())) continue;
        const CPartyMember* member = CPartyData::Instance().FindMember(m_PartyMarks[i].key);
        // The member may have left since the marks were built, so the label is switched off and
        // the search goes on.
        if (!member) {
            m_pCurrent->m_NameLabelShown = 0;
            continue;
        }
        // Centred on the cursor and overlapping it by 7 pixels. With the cursor at (300, 200) and
        // a label of 80 by 20, it goes to (260, 187).
        PutOverlayLabel(*label, member->GetName(), 0xFFFFFF00, input->GetMouseX() - label->m_Width / 2,
                        input->GetMouseY() - label->m_Height + 7);
        m_pCurrent->m_NameLabelShown = 1;
        return true;
    }
    return false;
}

// Labels the NPC button under the cursor. The loop does not stop at the first hit, so where
// buttons overlap the last marker in the list sets the text.
void CWorldMapManager::ShowNpcLabel() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    CUIControlTextBox* label = OverlayNameLabel(m_pCurrent);
    if (!input || !label) return;
    for (const WorldMapNpcMarker& marker : m_NpcMarkers) {
        const CUIControlButton* button = marker.button.get();
        if (!button || marker.mapIndex != m_ShownIndex ||
            !button->HitTest(input->GetMouseX(), input->GetMouseY()))
            continue;
        // Centred above the button. A button at (100, 50) with width 20 and a label of 60 by 20
        // give (80, 35).
        PutOverlayLabel(*label, marker.record.m_Name + marker.record.m_Description, 0xFFFFFFFF,
                        button->m_X + button->m_Width / 2 - label->m_Width / 2,
                        button->m_Y - label->m_Height / 2 - 5);
        m_pCurrent->m_NameLabelShown = 1;
        m_MarkerLabelShown = 1;
        m_TooltipsAllowed = 0;
    }
}

// While either window is visible it takes the whole move, wherever the cursor is, so no label or
// hover changes on the map behind it.
bool CWorldMapManager::OnMouseMove() {
    if (m_pMemoWindow && m_pMemoWindow->IsVisible()) {
        m_pMemoWindow->OnMouseMove();
        return true;
    }
    if (m_pStoreSearch && m_pStoreSearch->IsVisible()) {
        m_pStoreSearch->OnMouseMove();
        return true;
    }
    if (m_pCurrent) {
        // Cleared on each move, so the label goes away as soon as the cursor is on nothing that
        // has a name.
        m_pCurrent->m_NameLabelShown = 0;
        if (!m_Browsing && ShowPartyLabel()) return true;
    }
    for (WorldMapMemo& memo : m_Memos)
        if (memo.shown && memo.button) memo.button->OnMouseHover();
    // Both flags are reset before ShowNpcLabel may set them the other way, and the page's own
    // OnMouseMove runs last, when they are settled for this move.
    m_MarkerLabelShown = 0;
    m_TooltipsAllowed = 1;
    ShowNpcLabel();
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

// Unlike a move, a press reaches a window only when the cursor is over it. If the window does not
// take it, the press passes on to the page below.
bool CWorldMapManager::OnLButtonDown() {
    if (m_pMemoWindow && m_pMemoWindow->IsVisible() && m_pMemoWindow->IsMouseOver() &&
        m_pMemoWindow->OnLButtonDown())
        return true;
    if (m_pStoreSearch && m_pStoreSearch->IsVisible() && m_pStoreSearch->IsMouseOver() &&
        m_pStoreSearch->OnLButtonDown())
        return true;
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CWorldMapManager::OnLButtonUp() {
    if (m_pMemoWindow && m_pMemoWindow->IsVisible() && m_pMemoWindow->IsMouseOver() &&
        m_pMemoWindow->OnLButtonUp())
        return true;
    if (m_pStoreSearch && m_pStoreSearch->IsVisible() && m_pStoreSearch->IsMouseOver() &&
        m_pStoreSearch->OnLButtonUp())
        return true;
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

// The page gets the wheel first; the store search sees only what the page did not take.
bool CWorldMapManager::OnMouseWheel(int delta) {
    if (m_pCurrent && m_pCurrent->OnMouseWheel(delta)) return true;
    return m_pStoreSearch && m_pStoreSearch->IsVisible() && m_pStoreSearch->OnMouseWheel(delta);
}

// ---- store search ----

bool CWorldMapManager::IsInTownMapRoom(float worldX, float worldZ) const {
    CRegionAttrMap* regions = GetRegionAttrMap();
    const CRegionTable* table = GetRegionTable();
    if (!regions || !table) return false;
    uint8_t high = 0, low = 0;
    regions->GetCellBytesAt(worldX, worldZ, &high, &low);
    // Rooms with flag1 set are also the ones the store search lists as towns, so this test and
    // that list agree. An unknown room counts as no.
    const RoomEntry* room = table->GetRoom(low);
    return room && room->flag1 != 0;
}

// Searches the tile of one town for an NPC with the wanted function code. The first match in the
// list wins: its place becomes the search result, its page is opened and the search window closes.
void CWorldMapManager::FindNpcOnTownMap(int townIndex, int npcKind) {
    int tileX = 0, tileZ = 0;
    if (!SearchTownTile(townIndex, tileX, tileZ)) return;
    // Dropped before searching, so a search without a match leaves no arrow from the previous one.
    // An invalid town index has already returned above and keeps the old result.
    m_SearchResult.active = 0;
    if (const CNpcInfoManager* npcs = CNpcInfoManager::GetInstance())
        for (const NpcMarkerInfo& info : npcs->GetNpcInfo(tileX, tileZ)) {
            if (info.m_FunctionCode != npcKind || !IsInTownMapRoom(info.m_Position.x, info.m_Position.z))
                continue;
            int tile = 0;
            // Filled as a local and copied only when complete, so an NPC whose position cannot be
            // converted never leaves half a result behind.
            WorldMapSearchResult found;
            if (!CRegionAttrMap::WorldToTileCellFlipped(info.m_Position.x, info.m_Position.z, &tile,
                                                        &found.mapX, &found.mapY))
                continue;
            found.active = 1;
            found.mapIndex = townIndex;
            found.x = info.m_Position.x;
            found.y = info.m_Position.y;
            found.z = info.m_Position.z;
            found.key = info.m_Key;
            m_SearchResult = found;
            SetMapSelection(true, townIndex);
            CloseStoreSearch();
            return;
        }
    // Reached only when nothing matched. The search window stays open behind the message, so
    // another choice can be made.
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    if (CUIMsgBox* box = boxes->ShowMessageBox(253, 9, HalixID2(), 0, 0, 0, 0, " ", false, false, 1.5f)) {
        const char* text = g_pTextTable ? g_pTextTable->GetText(3493) : nullptr;
        box->SetText(text ? text : "", 13);
        box->SetText(" ", 13);
        box->CenterOnScreen();
    }
}

void CWorldMapManager::OpenStoreSearch() {
    // The memo window and the store search are not shown together: this hides the first, and
    // OnLButtonDblClk refuses to open a memo while the second is visible.
    if (m_pMemoWindow && m_pMemoWindow->IsVisible()) m_pMemoWindow->Hide();
    if (m_pStoreSearch) m_pStoreSearch->Show();
}

void CWorldMapManager::CloseStoreSearch() {
    if (m_pStoreSearch) m_pStoreSearch->Hide();
}

// The result is copied out even when it is inactive, so the caller must go by the return value and
// not by the contents.
bool CWorldMapManager::GetDestination(WorldMapSearchResult& out) const {
    out = m_SearchResult;
    return m_SearchResult.active != 0;
}

// Compares only the m_Type part of the key, so any key that shares it clears the arrow. The other
// fields of the result stay as they were.
void CWorldMapManager::ClearSearchMarkerFor(uint32_t keyWord) {
    if (keyWord == m_SearchResult.key.m_Type) m_SearchResult.active = 0;
}

// Centres on the overview page whichever page is shown. With the overview at x 100 and 800 wide, a
// window 200 wide goes to x = 100 + 400 - 100 = 400.
void CWorldMapManager::CentreStoreSearch() {
    const CWorldMapParent* overview = m_Maps[kOverviewIndex].get();
    if (!m_pStoreSearch || !overview) return;
    m_pStoreSearch->SetRect(overview->m_X + overview->m_Width / 2 - m_pStoreSearch->m_Width / 2,
                            overview->m_Y + overview->m_Height / 2 - m_pStoreSearch->m_Height / 2,
                            m_pStoreSearch->m_Width, m_pStoreSearch->m_Height);
}

// ---- memo window ----

int CWorldMapManager::FindMemoAt(int x, int y) const {
    if (!m_pMemoTemplate) return -1;
    // Returns the first hit on the shown page as a position in m_Memos, or -1. That position is
    // good only until the list changes.
    for (size_t i = 0; i < m_Memos.size(); ++i) {
        const WorldMapMemo& memo = m_Memos[i];
        if (memo.mapIndex == m_ShownIndex && memo.button && memo.button->HitTest(x, y))
            return static_cast<int>(i);
    }
    return -1;
}

void CWorldMapManager::AttachMemoButton(WorldMapMemo& memo) const {
    // A memo that already has a button keeps it, so this can be called repeatedly. The button is
    // shared, so copies of the memo refer to the same one.
    if (!m_pMemoTemplate || memo.button) return;
    memo.button = std::make_shared<CUIControlButton>(*m_pMemoTemplate);
    memo.button->SetVisible(true);
    memo.button->SetPosition(m_X, m_Y);
}

// Opens the memo window for the spot under the cursor, to change the memo found there or to write
// a new one. The overview takes no memos. A double click outside the memo area goes to the page.
bool CWorldMapManager::OnLButtonDblClk() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input || !m_pCurrent || m_CurrentIndex == kOverviewIndex || !m_pMemoWindow) return false;
    if (m_pStoreSearch && m_pStoreSearch->IsVisible()) return false;
    const int mx = input->GetMouseX(), my = input->GetMouseY();
    const int ox = m_pCurrent->m_MapOriginX, oy = m_pCurrent->m_MapOriginY;
    const CUIControlBase* box = m_pCurrent->GetMapBox();
    if (!box || !box->HitTest(mx, my) || mx < ox || mx >= ox + kMemoMapSize || my < oy ||
        my >= oy + kMemoMapSize)
        return m_pCurrent->OnLButtonDblClk();
    CUIWorldMapMemo& window = *m_pMemoWindow;
    // Opens to the lower right if the window fits there, otherwise to the upper left, with x held
    // at the map's left edge. With the map from x 100 to 600 and a window 150 wide, a cursor at
    // 500 would reach 650, so x becomes 350.
    if (mx + window.m_Width < ox + kMemoMapSize && my + window.m_Height < oy + kMemoMapSize)
        window.SetRect(mx, my, window.m_Width, window.m_Height);
    else
        window.SetRect(std::max(ox, mx - window.m_Width), my - window.m_Height, window.m_Width,
                       window.m_Height);
    // Kept as screen coordinates; SaveMemo subtracts the map origin from them.
    window.m_MemoX = mx;
    window.m_MemoY = my;
    m_SelectedMemo = FindMemoAt(mx, my);
    if (m_SelectedMemo >= 0) {
        // Mode 1 makes SaveMemo send a change of m_SelectedMemo, mode 0 a new memo.
        window.m_Mode = 1;
        window.SetMemoText(m_Memos[static_cast<size_t>(m_SelectedMemo)].text);
    } else {
        // Only a new memo is held to the limit; an existing one can still be opened when the list
        // is full.
        if (static_cast<int>(m_Memos.size()) >= kMaxMemos) {
            ShowMemoError(5);
            return false;
        }
        window.m_Mode = 0;
        // A space and not an empty string, because SetMemoText ignores empty text and would leave
        // the previous memo in the box.
        window.SetMemoText(" ");
    }
    Services().Sound().PlayInterfaceSound("openwindow.wav");
    window.Show();
    return true;
}

void CWorldMapManager::SaveMemo() {
    if (!m_pMemoWindow) return;
    CUIWorldMapMemo& window = *m_pMemoWindow;
    if (m_pCurrent) {
        // The cast to 16 bits wraps a negative offset to a large number, for example -3 to 65533,
        // so the single upper bound below also turns away points left of or above the map.
        const int x = static_cast<uint16_t>(window.m_MemoX - m_pCurrent->m_MapOriginX);
        const int y = static_cast<uint16_t>(window.m_MemoY - m_pCurrent->m_MapOriginY);
        const std::string text = window.GetMemoText();
        if (x <= kMemoMapSize && y <= kMemoMapSize) {
            if (window.m_Mode == 0)
                SendNewMemo(x, y, text);
            else
                SendMemoChange(m_SelectedMemo, text);
        }
    }
    // Closes even when nothing was sent.
    window.Hide();
}

// Sends the index chosen by the last double click. The memo list itself is not changed here.
void CWorldMapManager::DeleteSelectedMemo() {
    SendMemoDelete(m_SelectedMemo);
    if (m_pMemoWindow) m_pMemoWindow->Hide();
}

void CWorldMapManager::CloseMemoWindow() {
    if (m_pMemoWindow) m_pMemoWindow->Hide();
}
