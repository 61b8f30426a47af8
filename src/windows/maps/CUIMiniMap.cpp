/*
 * Runs the minimap window: the zoomed map canvas with markers, pointers and signs over it, and the
 * buttons around it. Update works out where each marker belongs and whether it shows; Draw then
 * paints the layers from the map upward. The map manager converts between world positions and
 * canvas texels, and the render box control anchors texels to the screen. Markers for NPCs and
 * detected objects are button copies owned by this window through raw pointers, so whoever drops
 * an entry must delete its control. Several values pass from one frame's Draw to the next Update,
 * such as the detection range.
 */
#include "windows/maps/CUIMiniMap.h"

#include <algorithm>
#include <cmath>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "entity/RotationHelpers.h"
#include "entity/WarpPlacement.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/SkillTables.h"
#include "net/CDisposer.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixQuaternion.h"
#include "render/HalixTexture.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CRegionTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CPartyData.h"
#include "windows/maps/CUIWorldMap_GuildWar.h"
#include "windows/maps/CUIWorldMap_Tutorial.h"
#include "windows/maps/MapTextures.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CUIBaccaratMgr.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/npc/TeleportMessages.h"
#include "windows/quest/CTutorialMgr.h"
#include "windows/quest/QuestSystemManager.h"
#include "world/CRegionAttrMap.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr uint16_t kStaffTeleport = 0x1B02;
constexpr int kStaffTeleportProbe = 100000;
constexpr float kMovedEpsilon = 0.0001f;

// The position of a name in this table is its control index, so an entry must not be moved or
// inserted without changing the index constants used with GetControl.
const char* const kMiniMapNames[] = {
    "CO_TITLEBAR",
    "CO_REGION_TEXTBOX",
    "CO_WORLDMAP_BTN",
    "CO_ZOOM_IN_BTN",
    "CO_ZOOM_OUT_BTN",
    "CO_ARROW_IMG1",
    "CO_ARROW_IMG2",
    "CO_RENDER_BOX",
    "CO_PEACE_RGNSIGNBTN",
    "CO_PARTYMEMBER_1",
    "CO_PARTYMEMBER_2",
    "CO_PARTYMEMBER_3",
    "CO_PARTYMEMBER_4",
    "CO_PARTYMEMBER_5",
    "CO_COMBAT_RGNSIGNBTN",
    "CO_PLAYERSHOW1",
    "CO_PLAYERSHOW2",
    "CO_NORMALNPC_BTN",
    "CO_QUESTNPC_BTN",
    "CO_TEXTBOX",
    "CO_MAGICBOX_BTN",
    "CO_BACCARAT_BTN",
    "CO_EVENTEVENT_BTN",
    "CO_PRISON_BTN",
    "CO_DIRIMG",
    "CO_MALLEVENT_BTN",
    "CO_DIRIMG2",
    "CO_BTN_G",
    "CO_BTN_H",
    "CO_TUTORIAL_ARROW",
    "CO_WARNING",
    "CO_VS",
    "CO_WINNER",
    "CO_LOSER",
};
constexpr int kNamedCount = static_cast<int>(sizeof(kMiniMapNames) / sizeof(kMiniMapNames[0]));
static_assert(kNamedCount == 34);

bool Feature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

// Visibility and the enabled state change together, so a hidden button cannot stay enabled. A null
// control is accepted, which lets callers pass GetControl results straight in.
void ShowControl(CUIControlBase* control, bool shown) {
    if (!control) return;
    control->SetVisible(shown);
    control->SetEnable(shown);
}

// The control's own image comes first; with none set, the image of its first child is used. 0
// means there is no texture, and InterfaceTexture turns that into null.
int ControlTexture(const CUIControlBase* control) {
    if (!control) return 0;
    const int id = control->GetImageTextureId();
    return id ? id : control->GetChildImageId(0);
}

HalixTexture* InterfaceTexture(int32_t id) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!textures || id == 0) return nullptr;
    const auto found = textures->find(id);
    return found == textures->end() ? nullptr : GetUI2DBatcher().GetTexture(found->second);
}

}  // namespace

CUIMiniMap::CUIMiniMap(CUIWindowMgr* windows, std::unique_ptr<MinimapImageSource> images)
    : CUIBase(kWindowId), m_pWindows(windows), m_pMaps(std::make_unique<ZeravMapManager>(std::move(images))) {
    InitControlNames();
    LoadCountedLayout(*this, "MiniMap.ui", kControlCount);
    m_Width = 256;
    m_Height = 256;
    // The buttons are adjusted only after the layout load, since these calls act on the loaded
    // controls.
    HideEventButton();
    HideMallEventButton();
    // A click on this button opens window 348 under feature 192 or window 248 under feature 61.
    // With both off it has nothing to open, so it is hidden.
    if (!Feature(192) && !Feature(61)) ShowControl(GetControl(kPrison), false);
    if (Feature(113)) ShowControl(GetControl(kBaccarat), false);
    // The direction image is hidden as a control because DrawPointers only borrows its texture and
    // paints it turned toward the target.
    for (int i : {kDirImage, kDirImage2, kButtonG, kButtonH}) ShowControl(GetControl(i), false);
    if (CUIControlBase* tooltip = GetControl(kTooltip)) tooltip->SetVisible(false);
    m_ArrowTexture = LoadMapTexture("\\bitmaps\\interface4\\WorldMap\\WorldMap_Arrow.gtx");
    InitBattleOverlays();
}

CUIMiniMap::~CUIMiniMap() {
    // The marker lists hold raw pointers to controls created here, so each control is deleted by
    // hand; clearing the vectors alone would not free them.
    ClearNpcMarkers();
    for (auto* list : {&m_TreasureBoxes, &m_Kind76})
        for (DetectionEntry& entry : *list) delete entry.control;
    ClearStatueEntries();
    ClearGuildPlayers();
    delete m_pFlagA;
    delete m_pFlagB;
}

CUIMiniMapHooks& CUIMiniMap::Hooks() {
    static CUIMiniMapHooks s_Hooks;
    return s_Hooks;
}

CUIMiniMap* CUIMiniMap::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIMiniMap*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUIMiniMap::InitControlNames() {
    m_ControlNames.clear();
    for (int i = 0; i < kNamedCount; ++i) m_ControlNames[kMiniMapNames[i]] = i;
    // The radar names continue after the table: CO_RADAR_1 gets 34 - 1 + 1 = 34 and CO_RADAR_25
    // gets 58.
    for (int i = 1; i <= 25; ++i) m_ControlNames["CO_RADAR_" + std::to_string(i)] = kNamedCount - 1 + i;
}

// An unknown name gives 0, which is also the index of CO_TITLEBAR, so the result alone does not
// tell the two apart.
int32_t CUIMiniMap::GetControlIndexByName(std::string name) {
    const auto found = m_ControlNames.find(name);
    return found == m_ControlNames.end() ? 0 : found->second;
}

// Six buttons count as part of the window even where they reach beyond its rectangle, and they
// count whether visible or not. The click handlers below ask the base version instead, so this
// wider area does not apply to them.
bool CUIMiniMap::IsMouseOver() {
    if (CUIBase::IsMouseOver()) return true;
    for (int i : {kPlayerShow1, kPlayerShow2, kBaccarat, kEvent, kMallEvent, kPrison}) {
        const CUIControlBase* c = GetControl(i);
        if (c && IsMouseInRect(c->m_X, c->m_Y, c->m_Width, c->m_Height)) return true;
    }
    return false;
}

bool CUIMiniMap::OnLButtonDown() {
    if (!CUIBase::IsMouseOver()) return false;
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

void CUIMiniMap::ChangeZoom(float delta) {
    Services().Sound().PlayInterfaceSound("click.wav");
    // The clamp keeps the zoom between 1.0 and 2.0, so a click at either end changes nothing. It
    // also keeps the divisor in MouseToTexel away from zero.
    m_Zoom = std::clamp(m_Zoom + delta, 1.0f, 2.0f);
    // Five steps of 0.2 must land on 2.0 exactly: the zoom buttons compare for equality.
    m_Zoom = std::round(m_Zoom * 10.0f) / 10.0f;
    if (m_pMaps) m_pMaps->RecomposeNext();
}

// Undoes the zoom about the centre of the render box, the reverse of the scaling in
// DrawPlayerArrow. With the box at x 10, width 128 and zoom 2.0, the centre is 74; a mouse at 134
// is 60 pixels off, which is 30 texels, so px becomes 64 + 30 = 94. The result is not clamped: a
// mouse outside the box can give texels outside it.
bool CUIMiniMap::MouseToTexel(int mx, int my, int& px, int& py) const {
    const CUIControlBase* box = GetControl(kRenderBox);
    if (!box) return false;
    const float hw = static_cast<float>(box->m_Width) * 0.5f, hh = static_cast<float>(box->m_Height) * 0.5f;
    const int dx = static_cast<int>(
        static_cast<float>(mx - static_cast<int>(static_cast<float>(box->m_X) + hw)) / m_Zoom);
    const int dy = static_cast<int>(
        static_cast<float>(my - static_cast<int>(static_cast<float>(box->m_Y) + hh)) / m_Zoom);
    px = static_cast<int>(hw + static_cast<float>(dx));
    py = static_cast<int>(hh + static_cast<float>(dy));
    return true;
}

// Chooses the map window for the player's position; 0 tells the caller to open nothing. With
// feature 102 off the ordinary world map is the answer even without a local player. The guild war
// zone is tested before areas 191 to 194 and wins if both apply.
int32_t CUIMiniMap::WorldMapForHere() const {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!CFeatureSwitch::Instance().IsEnabled(102)) return kWorldMapWindow;
    // Nobody to place on a map yet: the button does nothing.
    if (!local) return 0;
    if (!regions) return kWorldMapWindow;
    const D3DXVECTOR3 at = local->GetPosition();
    if (regions->IsInGuildWarZone(at)) return CUIWorldMap_GuildWar::kWindowId;
    if (regions->IsInAreas191To194(at)) return CUIWorldMap_Tutorial::kWindowId;
    return kWorldMapWindow;
}

// The controls get the double click first, and only one on the render box goes on to the teleport.
// That click counts as handled even when the teleport is refused, so it is not passed on.
bool CUIMiniMap::OnLButtonDblClk() {
    if (!CUIBase::IsMouseOver()) return false;
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDblClk);
    if (index < 0) return false;
    if (index != kRenderBox) return true;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    int px = 0, py = 0;
    D3DXVECTOR3 world;
    // The order of these tests matters: MouseToTexel fills px and py, which CanvasToWorld then
    // reads, and the null checks come before the pointers are used. A player of grade 0 stops
    // here.
    if (!player || player->GetGrade() == 0 || !m_pMaps || !m_pMaps->HasCanvas() || !input ||
        !MouseToTexel(input->GetMouseX(), input->GetMouseY(), px, py) ||
        !m_pMaps->CanvasToWorld(px, py, world))
        return true;
    // The clicked ground is searched far above it, so that a roof or a bridge there is found.
    DropWarpDestination(player->GetID(), &world, kStaffTeleportProbe);
    // Starts as the destination itself, so a usable position is sent even if the teleport leaves
    // it as it is.
    D3DXVECTOR3 grounded = world;
    if (!TeleportLocalPlayer(world, &grounded)) return true;
    // The message carries the grounded position as x, y, z, and goes out only after the local
    // teleport has succeeded.
    const float body[3] = {grounded.x, grounded.y, grounded.z};
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(kStaffTeleport, body);
    return true;
}

// Button actions run on release, chosen by the first control that takes the event. A taken release
// returns true even when its action does nothing.
bool CUIMiniMap::OnLButtonUp() {
    if (!CUIBase::IsMouseOver()) return false;
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    switch (index) {
        case kWorldMapButton:
            // A result of 0, from a missing window manager or a missing player, fails this
            // condition, so nothing is opened or closed.
            if (const int32_t map = m_pWindows ? WorldMapForHere() : 0) {
                if (m_pWindows->IsWindowOpen(map))
                    m_pWindows->CloseWindowById(map);
                else
                    m_pWindows->OpenWindowById(map, 0);
            }
            break;
        case kZoomIn:
            ChangeZoom(0.2f);
            break;
        case kZoomOut:
            ChangeZoom(-0.2f);
            break;
        case kPlayerShow1:
        case kPlayerShow2:
            // Update shows the second button while players are visible and the first while they
            // are hidden, so a click on the second asks for hiding and a click on the first ends
            // it.
            SetHidePlayers(index == kPlayerShow2);
            break;
        case kRenderBox: {
            Services().Sound().PlayInterfaceSound("click.wav");
            const InputDeviceClass* input = InputDeviceClass::GetInstance();
            int px = 0, py = 0;
            D3DXVECTOR3 world;
            if (m_pMaps && m_pMaps->HasCanvas() && input &&
                MouseToTexel(input->GetMouseX(), input->GetMouseY(), px, py) &&
                m_pMaps->CanvasToWorld(px, py, world))
                m_pMaps->AddPing(3, world, "", 2.0f);
            break;
        }
        case kBaccarat:
            if (!Feature(113)) OpenBaccaratFromMinimap();
            break;
        case kEvent:
            Services().Sound().PlayInterfaceSound("click.wav");
            if (m_pWindows) m_pWindows->ToggleWindowById(223);
            break;
        case kPrison:
            Services().Sound().PlayInterfaceSound("click.wav");
            if (!m_pWindows) break;
            // Feature 192 takes precedence: with both features on, window 348 is toggled and 248
            // is left alone.
            if (Feature(192))
                m_pWindows->ToggleWindowById(348);
            else if (Feature(61))
                m_pWindows->ToggleWindowById(248);
            break;
        case kMallEvent:
            Services().Sound().PlayInterfaceSound("click.wav");
            if (m_pWindows) m_pWindows->ToggleWindowById(224);
            break;
        default:
            break;
    }
    return true;
}

void CUIMiniMap::ShowTooltipAbove(CUIControlBase& tooltip, const CUIControlBase& marker,
                                  const std::string& text) {
    SetControlText(*this, kTooltip, text);
    if (auto* box = dynamic_cast<CUIControlTextBox*>(&tooltip)) box->m_Colour = 0xFFFFFFFF;
    // Centres the box on the marker horizontally. A marker at (100, 50) with width 10 and a
    // tooltip of 60 by 20 give left 100 + 5 - 30 = 75 and top 50 - 10 - 5 = 35.
    tooltip.SetPosition(marker.m_X + marker.m_Width / 2 - tooltip.m_Width / 2,
                        marker.m_Y - tooltip.m_Height / 2 - 5);
    tooltip.SetVisible(true);
}

bool CUIMiniMap::OnMouseMove() {
    CUIControlBase* tooltip = GetControl(kTooltip);
    // Hiding the tooltip on each move makes it disappear once the cursor leaves a marker; the
    // loops below show it again if the cursor is still on one.
    if (tooltip) tooltip->SetVisible(false);
    for (const NpcEntry& npc : m_Npcs) {
        const CUIControlBase* c = npc.control;
        if (!tooltip || !c || !c->m_Visible || !IsMouseInRect(c->m_X, c->m_Y, c->m_Width, c->m_Height))
            continue;
        // The loop does not stop at the first hit, so where NPC markers overlap, the name of the
        // last one in the list remains.
        ShowTooltipAbove(*tooltip, *c, npc.info.m_Name);
    }
    ShowStatueTooltips(tooltip);
    for (int i : {kWorldMapButton, kZoomIn, kZoomOut, kPlayerShow1, kPlayerShow2, kBaccarat, kPrison})
        if (CUIControlBase* c = GetControl(i)) c->OnMouseHover();
    // The move is never claimed, even when a tooltip is shown or a button is hovered.
    return false;
}

// Tests terrain attribute 1 at the player's scene position, the same test Draw uses for the peace
// sign. Without a player or terrain the answer is no, so mini-games are refused.
bool CUIMiniMap::InSafeZone() const {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    if (!player || !terrain) return false;
    const D3DXVECTOR3& at = player->GetScenePosition();
    return terrain->TestAttribute(1, at.x, at.y, at.z);
}

// The click sound plays before any test, so the player hears it even when the feature is off.
// Outside a safe zone a chat message is shown and no request is made.
void CUIMiniMap::OpenMiniGame(uint32_t feature, int32_t windowId, const char* name) {
    Services().Sound().PlayInterfaceSound("MiniCardGame\\b_click_01.wav");
    if (!Feature(feature)) return;
    if (!InSafeZone()) {
        Services().Chat().AddSystemMessage(GameText(13024), 6);
        return;
    }
    if (windowId == CUICardGame::kWindowId) {
        if (CCardGameManager* manager = CUICardGame::FindManager()) manager->RequestEnterCardGame();
        return;
    }
    if (windowId == CUIBaccaratMgr::kWindowId) {
        // The entry request is made only when the window manager really holds a baccarat window
        // under this id and the baccarat data exists; otherwise the click ends quietly.
        if (dynamic_cast<CUIBaccaratMgr*>(m_pWindows ? m_pWindows->FindWindowById(windowId) : nullptr))
            if (CUIBaccaratData* baccarat = CUIBaccaratData::GetInstance()) baccarat->RequestEnter();
        return;
    }
    // Reached only for window ids other than the two handled above; the name serves the log key
    // and the log text.
    if (m_pWindows && m_pWindows->FindWindowById(windowId))
        ClientLogOnce(std::string("minimap.minigame.") + name,
                      "minimap: the %s entry request waits for the mini-games; not sent", name);
}

void CUIMiniMap::OnMeetPlaceButton() {
    OpenMiniGame(149, 306, "card game");
}

void CUIMiniMap::OpenBaccaratFromMinimap() {
    OpenMiniGame(29, 218, "baccarat");
}

// With feature 113 on, the button itself is left as it is and only the flag is raised.
// HideEventButton undoes both forms, whichever was used.
void CUIMiniMap::ShowEventButton() {
    if (Feature(113))
        m_EventFlag = 1;
    else
        ShowControl(GetControl(kEvent), true);
}

void CUIMiniMap::HideEventButton() {
    ShowControl(GetControl(kEvent), false);
    m_EventFlag = 0;
}

void CUIMiniMap::ShowMallEventButton() {
    if (Feature(113))
        m_MallEventFlag = 1;
    else
        ShowControl(GetControl(kMallEvent), true);
}

void CUIMiniMap::HideMallEventButton() {
    ShowControl(GetControl(kMallEvent), false);
    m_MallEventFlag = 0;
}

void CUIMiniMap::OnDetectionEntity(HalixID2 key, bool add) {
    // The kind is the upper half of the type word: 0x00120034 gives 0x12. Keys of kinds other than
    // the two below are ignored.
    const uint32_t kind = key.m_Type >> 16;
    if (kind == kTreasureBoxKind) {
        if (add)
            AddTreasureBoxMarker(key);
        else
            RemoveTreasureBoxMarker(key);
    } else if (kind == kDetectableKind) {
        if (add)
            AddKind76Marker(key);
        else
            RemoveKind76Marker(key);
    }
}

namespace {

// The result points into the vector, so it is valid only until the list next grows or loses an
// entry.
CUIMiniMap::DetectionEntry* FindDetectionEntry(std::vector<CUIMiniMap::DetectionEntry>& list, HalixID2 key) {
    for (CUIMiniMap::DetectionEntry& entry : list)
        if (entry.key == key) return &entry;
    return nullptr;
}

void RemoveDetectionEntry(std::vector<CUIMiniMap::DetectionEntry>& list, HalixID2 key) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->key != key) continue;
        // The control must go before the entry, because erase would drop the only pointer to it.
        // The return right after erase is needed too, since the iterator is no longer valid.
        delete it->control;
        list.erase(it);
        return;
    }
}

}  // namespace

void CUIMiniMap::AddTreasureBoxMarker(HalixID2 key) {
    // A key already in the list is ignored, so one object never gets two markers and a single
    // removal is enough.
    if (!Feature(32) || FindDetectionEntry(m_TreasureBoxes, key)) return;
    if (GetDetectionEntryCount() >= kMaxDetectionEntries) {
        ClientLogOnce("minimap.detection", "minimap: more than %zu detection markers; the rest are not kept",
                      kMaxDetectionEntries);
        return;
    }
    const auto* tmpl = dynamic_cast<const CUIControlButton*>(GetControl(kMagicBox));
    // The magic box button serves as the pattern for each copy. If it is missing, the entry is
    // still kept with a null control, and the placing and drawing loops pass over it.
    m_TreasureBoxes.push_back(DetectionEntry{key, tmpl ? new CUIControlButton(*tmpl) : nullptr});
    // A new marker stays hidden until PlaceDetectionMarkers has found its object and given it a
    // position; otherwise it could appear at the pattern's place.
    if (m_TreasureBoxes.back().control) m_TreasureBoxes.back().control->SetVisible(false);
}

void CUIMiniMap::RemoveTreasureBoxMarker(HalixID2 key) {
    if (Feature(32)) RemoveDetectionEntry(m_TreasureBoxes, key);
}

// Works as AddTreasureBoxMarker does, with the same pattern button but its own list. Both log the
// limit under one key, so the message appears once for the two together.
void CUIMiniMap::AddKind76Marker(HalixID2 key) {
    if (!Feature(32) || FindDetectionEntry(m_Kind76, key)) return;
    if (GetDetectionEntryCount() >= kMaxDetectionEntries) {
        ClientLogOnce("minimap.detection", "minimap: more than %zu detection markers; the rest are not kept",
                      kMaxDetectionEntries);
        return;
    }
    const auto* tmpl = dynamic_cast<const CUIControlButton*>(GetControl(kMagicBox));
    m_Kind76.push_back(DetectionEntry{key, tmpl ? new CUIControlButton(*tmpl) : nullptr});
    if (m_Kind76.back().control) m_Kind76.back().control->SetVisible(false);
}

void CUIMiniMap::RemoveKind76Marker(HalixID2 key) {
    if (Feature(32)) RemoveDetectionEntry(m_Kind76, key);
}

// Finds the level first, then reads the range from that level's skill record. The learned skill,
// with its bonus level, goes before the active effect. It returns 0 when neither exists, the level
// is outside the table or the skill is unknown.
int32_t CUIMiniMap::TreasureBoxRange() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
    if (!skills) return 0;
    int level = -1;
    if (const LearnedSkill* skill = skills->FindSkill(kTreasureSkill))
        level = (skill->m_Level + skill->m_BonusLevel) & 0xFF;
    else if (const SkillEffectRecord* effect = skills->FindSkillEffect(kTreasureEffect))
        level = effect->level;
    const SkillInfo* info = FindSkillInfo(kTreasureSkill);
    if (level < 0 || level >= SkillInfo::kLevelCount || !info) return 0;
    // The range is a little-endian 32-bit value at byte 29 of the level record, built byte by byte
    // because that offset need not be aligned. Bytes 2C 01 00 00 give 300.
    const uint8_t* b = info->levels[level].bytes + 29;
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

bool CUIMiniMap::UpdateDetectionRange() {
    // Reset before anything else, so taking off the equipment or losing the feature brings the
    // range back to 0 instead of keeping the old one.
    m_DetectionRange = 0;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const HalixItemSlotManager* slots = player ? player->GetItemSlots() : nullptr;
    if (!Feature(32) || !slots) return false;
    for (int slot = 18; slot <= 27; ++slot)
        if (const HalixItem* item = slots->GetItem(0, slot))
            m_DetectionRange = std::max(m_DetectionRange, item->GetAttribute(107));
    return m_DetectionRange > 0;
}

void CUIMiniMap::PlaceDetectionMarkers(std::vector<DetectionEntry>& entries, uint32_t kind, int32_t range) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const CUIControlBase* box = GetControl(kRenderBox);
    for (DetectionEntry& entry : entries) {
        if (!entry.control) continue;
        const SceneGraphEntity* entity = graph ? graph->FindEntity(entry.key) : nullptr;
        int px = 0, py = 0;
        // A marker is hidden when its object is not in the scene, has another kind than this list
        // expects, or lies off the minimap. The box test is required here because PlaceOnTexel
        // uses the render box without checking it.
        if (!entity || SceneGraphEntity::KindOf(entity->GetSceneKey()) != kind || !box || !player ||
            !m_pMaps->IsOnMinimap(entity->GetScenePosition(), px, py)) {
            entry.control->SetVisible(false);
            continue;
        }
        PlaceOnTexel(*entry.control, px, py);
        const D3DXVECTOR3 d = entity->GetScenePosition() - player->GetScenePosition();
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // The distance includes height and the limit itself still counts: an offset of (3, 0, 4)
        // is 5 away and shows with a range of 5.
        entry.control->SetVisible(distance <= static_cast<float>(range));
    }
}

void CUIMiniMap::ClearNpcMarkers() {
    for (NpcEntry& npc : m_Npcs) delete npc.control;
    m_Npcs.clear();
}

// A negative or unknown region leaves the last title standing. A known region with an empty
// display name gets the general text instead.
void CUIMiniMap::SetRegionTitle(int32_t region) {
    const CRegionTable* table = GetRegionTable();
    const RegionEntry* entry =
        table && region >= 0 ? table->GetRegion(static_cast<uint32_t>(region)) : nullptr;
    if (entry) {
        m_RegionTitle =
            entry->displayName.empty() ? std::string(GameText(kUnnamedRegionText)) : entry->displayName;
        SetControlText(*this, kRegionText, m_RegionTitle);
    }
}

// The room's map layer overrides the region's: layer 2 from the region and 5 from the room give 5.
// When neither is known, mapId is not touched and the result is false; both callers rely on this
// to keep their previous id.
bool CUIMiniMap::MapIdAt(const D3DXVECTOR3& position, int32_t& mapId) {
    CRegionAttrMap* regions = GetRegionAttrMap();
    const CRegionTable* table = GetRegionTable();
    if (!regions || !table) return false;
    uint8_t region = 0, area = 0;
    regions->GetCellBytesAt(position.x, position.z, &region, &area);
    bool known = false;
    if (const RegionEntry* entry = table->GetRegion(region)) {
        mapId = entry->mapLayer;
        known = true;
    }
    if (const RoomEntry* entry = table->GetRoom(area)) {
        mapId = entry->mapLayer;
        known = true;
    }
    return known;
}

void CUIMiniMap::PlacePartyMarkers() {
    const CPartyData& party = CPartyData::Instance();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    int n = kPartyMember1;
    for (size_t i = 0; i < party.GetMemberCount(); ++i) {
        const HalixID2 key = party.GetMemberKeyAt(i);
        const CPartyMember* member = party.FindMember(key);
        // The local player is skipped without using up a marker, so the images go to the other
        // members only.
        if (!member || (player && key == player->GetID())) continue;
        // A sixth other member would take the combat-zone sign: it gets no marker.
        auto* image = n <= kPartyMember5 ? dynamic_cast<CUIControlImage*>(GetControl(n)) : nullptr;
        const HalixTexture* texture = image ? InterfaceTexture(ControlTexture(image)) : nullptr;
        int px = 0, py = 0;
        const std::array<float, 3>& p = member->GetPosition();
        if (texture && GetControl(kRenderBox) &&
            m_pMaps->IsOnMinimap(D3DXVECTOR3(p[0], p[1], p[2]), px, py)) {
            const CUIControlBase* box = GetControl(kRenderBox);
            image->SetPosition(box->m_X + px - texture->GetWidth() / 2,
                               box->m_Y + py - texture->GetHeight() / 2);
            image->SetVisible(true);
        }
        // The index moves on even when a member was not placed, so each member keeps the same
        // image while another is off the map.
        ++n;
    }
}

void CUIMiniMap::RebuildNpcMarkers() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return;
    int tx = 0, tz = 0;
    CRegionAttrMap::WorldToTile(player->GetScenePosition().x, player->GetScenePosition().z, &tx, &tz);
    // The NPC list is fetched again only when the player enters another tile; between those moves
    // PlaceNpcMarkers works on the stored entries.
    if (tx == m_NpcTileX && tz == m_NpcTileZ) return;
    ClearNpcMarkers();
    int32_t mapId = 0;
    if (CNpcInfoManager* npcs = CNpcInfoManager::GetInstance())
        for (NpcMarkerInfo& info : npcs->GetNpcInfo(tx, tz)) {
            if (!info.m_bShownOnMaps) continue;
            MapIdAt(info.m_Position, mapId);  // unknown: the NPC before it gives the id
            // The position has to be read before this line, which moves the info away. The control
            // starts as null and is made by PlaceNpcMarkers once the NPC is on the minimap.
            m_Npcs.push_back(NpcEntry{std::move(info), nullptr, 0, mapId});
        }
    m_NpcTileX = tx;
    m_NpcTileZ = tz;
}

// Centres a control on a canvas texel: with the box at x 10, px 64 and a control 8 wide, left is
// 10 + 64 - 4 = 70. The caller must make sure that the render box exists.
void CUIMiniMap::PlaceOnTexel(CUIControlBase& control, int px, int py) const {
    const CUIControlBase* box = GetControl(kRenderBox);
    control.SetPosition(box->m_X + px - control.m_Width / 2, box->m_Y + py - control.m_Height / 2);
}

void CUIMiniMap::PlaceNpcMarkers() {
    // Where the player's map cannot be told, the last known id stays, so the markers do not vanish
    // over such cells.
    if (const CPlayer* player = CPlayer::GetLocalPlayer())
        MapIdAt(player->GetScenePosition(), m_CurrentMapId);
    const CUIControlBase* box = GetControl(kRenderBox);
    for (NpcEntry& npc : m_Npcs) {
        int px = 0, py = 0;
        if (npc.mapId != m_CurrentMapId || !m_pMaps || !m_pMaps->IsOnMinimap(npc.info.m_Position, px, py)) {
            if (npc.control) npc.control->SetVisible(false);
            continue;
        }
        const int mark =
            QuestSystemManager::Instance().GetNpcMapMark(static_cast<int32_t>(npc.info.m_Key.m_Type));
        // Quest marks 1 to 3 select the quest button as the pattern; other values select the
        // ordinary NPC button.
        const uint8_t quest = mark >= 1 && mark <= 3 ? 1 : 0;
        if (npc.control && quest != npc.quest) {
            // A change between quest and ordinary needs a new copy, as the look comes from the
            // pattern. The pointer must be cleared as well: the next test creates the new control
            // only when it is null, and a missing pattern leaves it so.
            delete npc.control;
            npc.control = nullptr;
        }
        if (!npc.control) {
            const auto* tmpl =
                dynamic_cast<const CUIControlButton*>(GetControl(quest ? kQuestNpcTemplate : kNpcTemplate));
            if (!tmpl) continue;
            npc.control = new CUIControlButton(*tmpl);
            npc.quest = quest;
        }
        if (box) {
            PlaceOnTexel(*npc.control, px, py);
            npc.control->SetVisible(true);
        } else {
            npc.control->SetVisible(false);
        }
    }
}

// Gives the flat direction from player to target and its yaw. Height is dropped first, so a target
// 50 units higher gives the same pointer as one at the player's level. The heading turns the
// forward vector (0, 0, 1), and the result is brought to length 1 unless its length is 0.
CUIMiniMap::Pointer CUIMiniMap::PointerToward(const D3DXVECTOR3& player, const D3DXVECTOR3& target) {
    D3DXVECTOR3 d = target - player;
    d.y = 0;
    const float heading = DirectionToYawRotation(d).y;
    HalixQuaternion turn;
    turn.SetAxisAngle(heading, D3DXVECTOR3(0, 1, 0));
    const D3DXVECTOR3 ahead(0, 0, 1);
    Pointer pointer;
    turn.RotateVector(&pointer.direction, &ahead);
    const float length =
        std::sqrt(pointer.direction.x * pointer.direction.x + pointer.direction.y * pointer.direction.y +
                  pointer.direction.z * pointer.direction.z);
    if (length > 0) pointer.direction /= length;
    pointer.yaw = DirectionToYaw(pointer.direction);
    return pointer;
}

void CUIMiniMap::UpdateDestinationPointer() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const auto* world =
        m_pWindows ? dynamic_cast<const CWorldMapManager*>(m_pWindows->FindWindowById(kWorldMapWindow))
                   : nullptr;
    // Without the world map or the player, the last pointer and its flag stay as they are.
    if (!world || !player) return;
    WorldMapSearchResult found;
    const bool set = world->GetDestination(found);
    const D3DXVECTOR3 at(found.x, found.y, found.z);
    const D3DXVECTOR3 d = at - player->GetScenePosition();
    // The pointer is dropped when no destination is set or the player has come closer than the
    // minimum distance. A NaN height ends there too, because it makes the distance NaN and the
    // comparison false.
    if (set && std::isfinite(at.x) && std::isfinite(at.z) &&
        std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >= kDestinationMinDistance) {
        m_DestinationPointer = PointerToward(player->GetScenePosition(), at);
        m_DestinationSet = 1;
        m_Destination = found;
    } else {
        // Only the minimap's copy is cleared; the destination held by the world map is left alone,
        // so the pointer returns if the player moves away again.
        m_DestinationSet = 0;
        m_Destination = WorldMapSearchResult{};
    }
}

bool CUIMiniMap::IsTutorialPointerActive() const {
    const CTutorialMgr* tutorial = CTutorialMgr::GetInstance();
    return Feature(153) && tutorial && tutorial->IsNavigating();
}

void CUIMiniMap::UpdateTutorialPointer() {
    CTutorialMgr* tutorial = CTutorialMgr::GetInstance();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // The first test also proves that the tutorial manager is not null, which the code below
    // depends on.
    if (!IsTutorialPointerActive() || !m_pWindows || !player ||
        !dynamic_cast<const CWorldMapManager*>(m_pWindows->FindWindowById(kWorldMapWindow)))
        return;
    const D3DXVECTOR3 target = tutorial->GetDestination();
    // The position (-1, -1, -1) means that there is no target. That value, or a coordinate that is
    // not finite, switches navigation off instead of leaving an arrow toward nowhere.
    if (target == D3DXVECTOR3(-1, -1, -1) || !std::isfinite(target.x) || !std::isfinite(target.z)) {
        tutorial->SetNavigate(false);
        return;
    }
    m_TutorialTarget = target;
    m_TutorialPointer = PointerToward(player->GetScenePosition(), target);
}

void CUIMiniMap::Update(float elapsedSeconds) {
    if (IsMapDeviceLost()) return;
    const bool party = CPartyData::Instance().GetMemberCount() > 0;
    if (party) {
        // All image controls from the first party marker on are hidden, and PlacePartyMarkers
        // shows again those whose member is on the minimap. Without this, a member who left the
        // map would keep an old marker. With no party this is skipped, and Draw leaves the party
        // images out.
        for (int i = kPartyMember1; i <= kLastControl; ++i)
            if (auto* image = dynamic_cast<CUIControlImage*>(GetControl(i))) image->SetVisible(false);
        PlacePartyMarkers();
    }
    RebuildNpcMarkers();
    PlaceNpcMarkers();
    RebuildStatueMarkers();
    PlaceStatueMarkers();
    if (Feature(32)) {
        PlaceDetectionMarkers(m_TreasureBoxes, kTreasureBoxKind, TreasureBoxRange());
        // This range was worked out by DrawDetectionMarkers in an earlier Draw, so a change of
        // equipment reaches these markers one frame later.
        PlaceDetectionMarkers(m_Kind76, kDetectableKind, m_DetectionRange);
    }
    UpdateDestinationPointer();
    if (IsTutorialPointerActive()) UpdateTutorialPointer();
    RebuildGuildPlayerMarkers();
    PlaceGuildPlayerMarkers();
    PlaceFlagMarkers();
    CUIControlBase* in = GetControl(kZoomIn);
    CUIControlBase* out = GetControl(kZoomOut);
    // At either end of the zoom range the button that could go no further disappears. The exact
    // comparison works because ChangeZoom rounds to tenths.
    ShowControl(in, m_Zoom != 2.0f);
    ShowControl(out, m_Zoom != 1.0f);
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (m_pMaps && m_pMaps->HasCanvas()) {
        m_pMaps->AgePings(elapsedSeconds);
        // The zoom is handed over before the map update, so the update already works with the
        // current value.
        m_pMaps->SetZoom(m_Zoom);
        if (player) m_pMaps->Update(player->GetScenePosition());
    }
    // Without the hook, players count as shown, and the button that hides them is the one
    // displayed.
    const bool hidden = Hooks().hidePlayers && Hooks().hidePlayers();
    ShowControl(GetControl(kPlayerShow1), hidden);
    ShowControl(GetControl(kPlayerShow2), !hidden);
    if (player) {
        const D3DXVECTOR3& at = player->GetScenePosition();
        // The guild direction is worked out again only after a move of at least 0.0001 on some
        // axis. The stored position changes only then, so many tiny moves add up until they pass
        // the limit.
        if (std::fabs(at.x - m_LastPlayerPosition.x) >= kMovedEpsilon ||
            std::fabs(at.y - m_LastPlayerPosition.y) >= kMovedEpsilon ||
            std::fabs(at.z - m_LastPlayerPosition.z) >= kMovedEpsilon) {
            m_LastPlayerPosition = at;
            UpdateGuildTargetDirection();
        }
        ++m_FrameCounter;
        UpdateStatueAlerts();
    }
    if (Feature(kBattleFeature)) UpdateBattleOverlays();
}

// The switch is passed on only under feature 1, and only in a marked region or in areas 191 to
// 194; elsewhere the click has no effect. The buttons are not changed here: Update reads the state
// back through the hidePlayers hook.
void CUIMiniMap::SetHidePlayers(bool on) {
    CUIMiniMapHooks& hooks = Hooks();
    if (!Feature(1) || !hooks.setHidePlayers) return;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    if ((hooks.regionMarked && hooks.regionMarked()) ||
        (player && regions && regions->IsInAreas191To194(player->GetScenePosition())))
        hooks.setHidePlayers(on);
}

void CUIMiniMap::DrawRotatedImage(int index, float yaw) {
    const CUIControlBase* image = GetControl(index);
    // A missing control gives texture id 0 and so a null texture, which is why the image needs no
    // null check of its own.
    if (HalixTexture* texture = InterfaceTexture(ControlTexture(image)))
        GetUI2DBatcher().DrawTextureColorEx(texture, image->m_X, image->m_Y, 255, 255, 255, 255, 2, yaw,
                                            1.0f);
}

void CUIMiniMap::DrawPointers() {
    if (m_DestinationSet) {
        int px = 0, py = 0;
        const CUIControlBase* box = GetControl(kRenderBox);
        HalixTexture* arrow = GetMapTexture(m_ArrowTexture);
        // A destination off the minimap is shown by the turned direction image; once it is on the
        // minimap, an upright arrow marks the spot itself.
        if (!m_pMaps->IsOnMinimap(D3DXVECTOR3(m_Destination.x, m_Destination.y, m_Destination.z), px, py)) {
            DrawRotatedImage(kDirImage, m_DestinationPointer.yaw);
        } else if (arrow && box) {
            const RECT source{0, 0, arrow->GetWidth() - 1, arrow->GetHeight() - 1};
            // The counter runs from 0 to 19, so this is 0 for ten draws and 1 for the next ten:
            // the arrow moves by one pixel.
            const int bob = m_AnimCounter / 10;
            const int left = box->m_X + px - arrow->GetWidth() / 2;
            // Lifts the arrow by two thirds of its texture height, less the bob. With height 30, a
            // target at y 100 and bob 1, top is 100 - (20 - 1) = 81.
            const int top = static_cast<int>(static_cast<double>(box->m_Y + py) -
                                             (arrow->GetHeight() * 0.6666666666666666 - bob));
            GetUI2DBatcher().DrawTextureRectColorEx(arrow, &source, left, top, 255, 255, 255, 255, 2, 0.0f,
                                                    0.5f);
        }
    }
    if (IsTutorialPointerActive()) DrawRotatedImage(kTutorialArrow, m_TutorialPointer.yaw);
}

void CUIMiniMap::DrawDetectionMarkers() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!Feature(32) || !player) return;
    const CSkillSlotManager* skills = player->GetSkillSlotManager();
    const uint32_t type = player->GetID().m_Type;
    // Treasure markers need either the active effect, which works for any player, or the learned
    // skill together with a type whose upper half is 3 and whose bit 0x800 is set.
    const bool treasure =
        skills && (((type >> 16) == 3 && (type & 0x800) && skills->FindSkill(kTreasureSkill)) ||
                   skills->FindSkillEffect(kTreasureEffect));
    if (treasure)
        for (DetectionEntry& entry : m_TreasureBoxes)
            if (entry.control && entry.control->m_Visible) DrawControl(entry.control);
    // A resource record carries no nation number (its bytes 208-257 are a text), so every detected
    // object within the equipment's range is drawn, whatever the player's craft type.
    if (UpdateDetectionRange())
        for (DetectionEntry& entry : m_Kind76)
            if (entry.control && entry.control->m_Visible) DrawControl(entry.control);
}

void CUIMiniMap::DrawPlayerArrow() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const CUIControlBase* box = GetControl(kRenderBox);
    // The second picture is used for counter values 17 to 19, that is for 3 draws out of 20.
    const CUIControlBase* image = GetControl(m_AnimCounter > 16 ? kArrow2 : kArrow1);
    HalixTexture* texture = InterfaceTexture(ControlTexture(image));
    int px = 0, py = 0;
    if (!player || !box || !texture || !m_pMaps->IsOnMinimap(player->GetScenePosition(), px, py)) return;
    const int hx = static_cast<int>(box->m_Width * 0.5f), hy = static_cast<int>(box->m_Height * 0.5f);
    // Scales the texel's offset from the box centre by the zoom. With the box at x 10, width 128,
    // px 70 and zoom 2.0, the result is 74 + 6 * 2 = 86.
    const int cx = static_cast<int>(box->m_Width * 0.5f + box->m_X) + static_cast<int>((px - hx) * m_Zoom);
    const int cy = static_cast<int>(box->m_Height * 0.5f + box->m_Y) + static_cast<int>((py - hy) * m_Zoom);
    // The arrow follows the camera's view, not the way the character faces. Without a camera it
    // points along +Z.
    D3DXVECTOR3 view(0, 0, 1);
    if (Halix3DClass* system = Halix3DClass::Get())
        if (HalixCamera* camera = system->GetCamera()) view = *camera->GetViewDirection();
    view.y = 0;
    const float length = std::sqrt(view.x * view.x + view.z * view.z);
    // A camera looking straight down leaves no horizontal part, and dividing by that length would
    // give invalid numbers.
    if (length > 0) {
        view.x /= length;
        view.z /= length;
    }
    m_ArrowX = static_cast<int>(cx - (image->m_Width - 1) * 0.5f);
    m_ArrowY = static_cast<int>(cy - (image->m_Height - 1) * 0.5f);
    GetUI2DBatcher().DrawTextureColorEx(texture, m_ArrowX, m_ArrowY, 255, 255, 255, 255, 2,
                                        DirectionToYaw(view), 1.0f);
}

void CUIMiniMap::DrawBlink(int index, int& alpha, bool& rising) {
    CUIControlBase* button = GetControl(index);
    if (!button || !button->m_Visible) return;
    // Alpha moves by 10 for each draw, not by elapsed time, and turns round at the limits: 250
    // rising becomes 260, is cut to 255 and then falls. A hidden button returns earlier, so its
    // blink pauses where it was.
    alpha += rising ? 10 : -10;
    if (alpha >= 255) {
        alpha = 255;
        rising = false;
    } else if (alpha <= 0) {
        alpha = 0;
        rising = true;
    }
    if (HalixTexture* texture = InterfaceTexture(button->GetChildImageId(0)))
        GetUI2DBatcher().DrawTextureColorEx(texture, button->m_X, button->m_Y, alpha, 255, 255, 255, 2, 0.0f,
                                            1.0f);
}

void CUIMiniMap::Draw() {
    if (IsMapDeviceLost()) return;
    const CUIControlBase* box = GetControl(kRenderBox);
    if (m_pMaps && m_pMaps->HasCanvas() && box) {
        static const RECT kSource{0, 0, 127, 127};
        UI2DBatcher& batcher = GetUI2DBatcher();
        // The canvas goes first and the overlay on top of it, both at the same zoom; the markers
        // drawn afterwards lie above both.
        for (HalixTexture* texture : {m_pMaps->GetCanvasTexture(), m_pMaps->GetOverlayTexture()})
            if (texture)
                batcher.DrawTextureRectColorEx(texture, &kSource, box->m_X, box->m_Y, 255, 255, 255, 255, 2,
                                               0.0f, m_Zoom);
        for (CUIControlBase* control : m_BackControls) DrawControl(control);
        if (CPartyData::Instance().GetMemberCount() > 0)
            for (int i = kPartyMember1; i <= kPartyMember5; ++i)
                if (CUIControlBase* image = GetControl(i); image && image->m_Visible) DrawControl(image);
        for (NpcEntry& npc : m_Npcs)
            if (npc.control && npc.control->m_Visible) DrawControl(npc.control);
        DrawGuildWarLayer();
        // Advanced once per draw and before the pointers and the player arrow, so both take the
        // same animation step.
        m_AnimCounter = (m_AnimCounter + 1) % 20;
        DrawPointers();
        DrawPlayerArrow();
        DrawDetectionMarkers();
        if (CUIControlBase* tooltip = GetControl(kTooltip); tooltip && tooltip->m_Visible)
            DrawControl(tooltip);
    }
    // A name from the map manager replaces the title text on each draw; an empty one leaves the
    // text that SetRegionTitle set.
    if (m_pMaps && !m_pMaps->GetRegionName().empty())
        SetControlText(*this, kRegionText, m_pMaps->GetRegionName());
    const CPlayer* player = CPlayer::GetLocalPlayer();
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    const D3DXVECTOR3 at = player ? player->GetScenePosition() : D3DXVECTOR3(0, 0, 0);
    const bool safe = player && terrain && terrain->TestAttribute(1, at.x, at.y, at.z);
    const bool battle = Feature(kBattleFeature);
    // Only the controls named in the switch are drawn here. The rest default to not drawn, because
    // many are patterns or texture sources, and the markers, tooltip and blinking buttons have
    // their own drawing steps.
    for (int i = 0; i < GetControlCount(); ++i) {
        bool drawn = false;
        switch (i) {
            case kTitleBar:
            case kRegionText:
            case kWorldMapButton:
            case kZoomIn:
            case kZoomOut:
            case kPlayerShow1:
            case kPlayerShow2:
            case kPrison:
                drawn = true;
                break;
            case kPeaceSign:
                drawn = safe;
                break;
            case kCombatSign:
                // The combat sign is the exact opposite of the peace sign, so it also shows while
                // there is no player or terrain to test.
                drawn = !safe;
                break;
            case kBaccarat:
                drawn = Feature(29) && !Feature(113);
                break;
            default:
                break;
        }
        CUIControlBase* control = GetControl(i);
        if (drawn && control && control->m_Visible) DrawControl(control);
        if (battle && i != kDirImage) {
            DrawWarning();
            DrawVersus(i);
            DrawRadar();
        }
    }
    // The two event buttons are left out of the loop above and painted here, as their alpha
    // changes from draw to draw.
    DrawBlink(kEvent, m_EventAlpha, m_EventRising);
    DrawBlink(kMallEvent, m_MallAlpha, m_MallRising);
    if (box) {
        DrawGuildTargetPointer();
        DrawStatueAlerts();
    }
}
