// The minimap inside the guild-war zone: statues coloured by their holder, guild and alliance mates, the
// guild-war map's two flag points, the pointer toward a point announced for the guild and the pointers
// toward statues under attack; in the battle event the warning, the kills' names and the radar sweep.
#include <cmath>
#include <cstdio>

#include "core/ClientLog.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CBiotic.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "platform/win32/Time.h"
#include "render/HalixTexture.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/maps/CUIMiniMap.h"
#include "windows/maps/CUIWorldMap_GuildWar.h"
#include "windows/maps/MapTextures.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"

namespace {

// The value GetGuildWarSide returns for players who may not read the holder's guild name on a
// statue that is not friendly; StatueTooltip tests it.
constexpr int kMiniMapRestrictedSide = 4;

// Area 0 stands for "not in the war zone" in the methods below. It is returned both for a point
// outside the zone and while there is no region map, so callers need no null check of their own.
int MiniMapWarArea(const D3DXVECTOR3& p) {
    CRegionAttrMap* regions = GetRegionAttrMap();
    return regions && regions->IsInGuildWarZone(p) ? regions->GetGuildWarZoneArea(p) : 0;
}

bool MiniMapInWarZone(const D3DXVECTOR3& p) {
    CRegionAttrMap* regions = GetRegionAttrMap();
    return regions && regions->IsInGuildWarZone(p);
}

// Height counts here, while PointerToward works in the ground plane only. A target straight above
// the player can therefore be far enough away to keep a pointer.
float MiniMapDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The caller owns the returned control. Texture id 0 gives null, so a missing template simply
// leaves the marker without a control. The size is copied from the texture because the tooltips
// test the mouse against the control's width and height; without a loaded texture the control
// keeps its default size.
CUIControlImage* MiniMapImageOf(int32_t textureId) {
    if (textureId == 0) return nullptr;
    auto* image = new CUIControlImage();
    image->m_TextureId = textureId;
    if (HalixTexture* texture = UIGetTexture(textureId)) {
        image->m_Width = texture->GetWidth();
        image->m_Height = texture->GetHeight();
    }
    return image;
}

}  // namespace

bool CUIMiniMap::IsAlertDrawnOnFrame(uint32_t frame, uint8_t blink) {
    // Integer division turns the byte into a frame period: 30 gives 3, so frames 0, 3 and 6 are
    // skipped and the others are drawn. The zero test must come before the modulo, which would
    // otherwise divide by zero.
    const uint32_t period = blink / 10u;
    if (period == 0) return true;
    return frame % period != 0;
}

void CUIMiniMap::ClearStatueEntries() {
    // The entries hold plain owning pointers with no destructor, so the controls have to be
    // deleted before the vector is cleared. Copying an entry does not copy its control.
    for (StatueEntry& entry : m_Statues) delete entry.control;
    m_Statues.clear();
}

void CUIMiniMap::ClearGuildPlayers() {
    for (GuildPlayerEntry& entry : m_GuildPlayers) delete entry.control;
    m_GuildPlayers.clear();
}

void CUIMiniMap::LeaveGuildWarMode() {
    // The stored tile is zeroed along with the list. If it stayed, a player coming back to the
    // same tile would hit the early return in RebuildStatueMarkers and see no statues.
    m_StatueTileX = m_StatueTileZ = 0;
    if (CUIWorldMap_GuildWar* map = CUIWorldMap_GuildWar::Find()) map->ClearMarks();
    // Guild mates are not cleared here; RebuildGuildPlayerMarkers does that once it finds the mode
    // off.
    ClearStatueEntries();
}

// Decides whether guild-war mode is on, and the other rebuild and place methods only read that
// flag, so this one has to run before them. Outside the zone it clears the layer on each call,
// which is harmless when the layer is already empty.
void CUIMiniMap::RebuildStatueMarkers() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return;
    const D3DXVECTOR3& p = player->GetScenePosition();
    const int area = MiniMapWarArea(p);
    if (area == 0) {
        m_GuildWarMode = 0;
        LeaveGuildWarMode();
        return;
    }
    m_GuildWarArea = area;
    m_GuildWarMode = 1;
    int tx = 0, tz = 0;
    CRegionAttrMap::WorldToTile(p.x, p.z, &tx, &tz);
    // The statue list is built again only when the player steps onto another tile. The area and
    // mode above are refreshed on every call all the same.
    if (tx == m_StatueTileX && tz == m_StatueTileZ) return;
    ClearStatueEntries();
    if (CStatueInfoManager* statues = CStatueInfoManager::GetInstance())
        for (const CMiniMapMarker& marker : statues->GetStatueInfo(area)) {
            // A statue whose script was not found is not shown.
            if (marker.m_Kind != 1) continue;
            int32_t mapId = 0;
            MapIdAt(marker.m_Position, mapId);
            // The control starts out null and the guild as 0; PlaceStatueMarkers picks the image
            // once it knows who holds the statue.
            m_Statues.push_back({marker, nullptr, 0, mapId});
        }
    m_StatueTileX = tx;
    m_StatueTileZ = tz;
}

// Moves each statue's marker to its place on the current canvas and swaps the image when the
// holder changes. Controls are made only for statues that are on the minimap, and kept hidden when
// they go off it.
void CUIMiniMap::PlaceStatueMarkers() {
    if (!m_GuildWarMode) return;
    const CUIWorldMap_GuildWar* map = CUIWorldMap_GuildWar::Find();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const GuildDataManager& guilds = GuildDataManager::Instance();
    const CUIControlBase* box = GetControl(kRenderBox);
    for (StatueEntry& entry : m_Statues) {
        int px = 0, py = 0;
        // A statue of another map is hidden even if its coordinates would fall on this canvas,
        // since two maps can cover the same coordinates.
        if (entry.mapId != m_CurrentMapId || !m_pMaps ||
            !m_pMaps->IsOnMinimap(entry.marker.m_Position, px, py)) {
            if (entry.control) entry.control->SetVisible(false);
            continue;
        }
        const auto* statue =
            graph
                ? dynamic_cast<const NetEntityClass2*>(graph->FindNetEntityByType(entry.marker.m_Key.m_Type))
                : nullptr;
        // A statue whose entity is not in the scene counts as held by guild 0 and so gets the free
        // image.
        const int32_t g = statue ? static_cast<int32_t>(statue->GetGuildId()) : 0;
        int control = CUIWorldMap_GuildWar::kFreeStatue;
        // With own guild 7 and alliance 3, holder 7 gives the own image, 3 the alliance image, 9
        // the other image and 0 the free one. The g > 0 tests keep an unheld statue from matching
        // a player whose own guild or alliance id is 0.
        if (g > 0 && g == guilds.GetGuildId())
            control = CUIWorldMap_GuildWar::kOwnStatue;
        else if (g > 0 && g == guilds.GetAllianceId())
            control = CUIWorldMap_GuildWar::kAllianceStatue;
        else if (g != 0)
            control = CUIWorldMap_GuildWar::kOtherStatue;
        // The image is fixed when the control is made, so a new holder means dropping the control
        // and letting the next step build another. While the entity is absent this happens on
        // every pass.
        if (!statue || g != entry.lastGuild) {
            delete entry.control;
            entry.control = nullptr;
        }
        if (!entry.control && map) entry.control = MiniMapImageOf(map->GetTemplateImageId(control));
        // Kept for the next comparison and also read by StatueTooltip, which therefore names the
        // holder seen at the last placement.
        entry.lastGuild = g;
        if (!entry.control) continue;
        if (box) {
            PlaceOnTexel(*entry.control, px, py);
            entry.control->SetVisible(true);
        } else {
            entry.control->SetVisible(false);
        }
    }
}

// Takes a fresh snapshot of guild and alliance mates from the scene. All earlier entries and their
// controls are deleted each time, so no pointer to a control may be kept across a call.
void CUIMiniMap::RebuildGuildPlayerMarkers() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const CPlayer* local = CPlayer::GetLocalPlayer();
    if (!m_GuildWarMode) {
        if (!m_GuildPlayers.empty()) ClearGuildPlayers();
        return;
    }
    if (!graph || !local) return;
    ClearGuildPlayers();
    const GuildDataManager& guilds = GuildDataManager::Instance();
    const int32_t alliance = guilds.GetAllianceId();
    for (const auto& [key, entity] : graph->GetManagerEntities(SceneGraphClass::kPlayerManager)) {
        const auto* other = dynamic_cast<const CPlayer*>(entity);
        if (!other || other == local) continue;
        // 10 means neither guild nor alliance, and the filter below drops everything above 1. Only
        // relations 0 and 1 ever reach the list.
        uint8_t relation = 10;
        if (other->GetGuildId() == local->GetGuildId())
            relation = 0;
        else if (alliance != 0 && static_cast<int32_t>(other->GetGuildId()) == alliance)
            relation = 1;
        // Players with bit 0x40 set in their PvP flags are left out, even when they belong to the
        // own guild.
        if ((other->GetPvpFlags() & 0x40u) != 0 || relation > 1) continue;
        m_GuildPlayers.push_back({other->GetName(), other->GetScenePosition(), relation, nullptr});
    }
}

// Uses the positions saved by the last rebuild, so markers move only as often as
// RebuildGuildPlayerMarkers runs.
void CUIMiniMap::PlaceGuildPlayerMarkers() {
    if (!m_GuildWarMode) return;
    const CUIWorldMap_GuildWar* map = CUIWorldMap_GuildWar::Find();
    // The guild-war map's member button is the pattern when that window exists, otherwise the
    // minimap's own NPC template. Each entry gets its own copy, which it can then delete without
    // touching the template.
    const auto* tmpl =
        map ? map->GetMemberTemplate() : dynamic_cast<const CUIControlButton*>(GetControl(kNpcTemplate));
    const CUIControlBase* box = GetControl(kRenderBox);
    for (GuildPlayerEntry& entry : m_GuildPlayers) {
        int px = 0, py = 0;
        if (!m_pMaps || !m_pMaps->IsOnMinimap(entry.position, px, py)) {
            if (entry.control) entry.control->SetVisible(false);
            continue;
        }
        if (!entry.control && tmpl) entry.control = new CUIControlButton(*tmpl);
        if (entry.control && box) {
            PlaceOnTexel(*entry.control, px, py);
            entry.control->SetVisible(true);
        }
    }
}

void CUIMiniMap::PlaceFlagMarkers() {
    if (!m_GuildWarMode) {
        if (m_pFlagA) m_pFlagA->SetVisible(false);
        if (m_pFlagB) m_pFlagB->SetVisible(false);
        return;
    }
    const CUIWorldMap_GuildWar* map = CUIWorldMap_GuildWar::Find();
    if (!map) return;
    // Both flags are made together. If only one image could be made, the pair is deleted and tried
    // again on the next call, which keeps the surviving one from leaking.
    if (!m_pFlagA || !m_pFlagB) {
        delete m_pFlagA;
        delete m_pFlagB;
        m_pFlagA = MiniMapImageOf(map->GetTemplateImageId(CUIWorldMap_GuildWar::kOwnTarget));
        m_pFlagB = MiniMapImageOf(map->GetTemplateImageId(CUIWorldMap_GuildWar::kAllianceTarget));
        for (CUIControlBase* flag : {m_pFlagA, m_pFlagB})
            if (flag) flag->SetVisible(false);
    }
    const CUIControlBase* box = GetControl(kRenderBox);
    if (!box) return;
    CUIControlBase* flags[2] = {m_pFlagA, m_pFlagB};
    for (int i = 0; i < 2; ++i) {
        // Marks 2 and 3 of the guild-war map belong to flag A and flag B, in the order of the
        // array above.
        const CUIWorldMap_GuildWar::Mark& mark = map->GetMark(2 + i);
        CUIControlBase* flag = flags[i];
        if (!flag || !mark.visible) continue;
        int px = 0, py = 0;
        if (m_pMaps && m_pMaps->IsOnMinimap(D3DXVECTOR3(mark.x, mark.y, mark.z), px, py)) {
            flag->SetPosition(box->m_X + px, box->m_Y + py);
            flag->SetVisible(true);
        } else {
            flag->SetVisible(false);
        }
    }
}

void CUIMiniMap::OnGuildTargetMessage(int area, int32_t guildId, const D3DXVECTOR3& position) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player || static_cast<uint32_t>(guildId) == player->GetID().m_ID) return;
    const GuildDataManager& guilds = GuildDataManager::Instance();
    // A target is taken only from the player's own guild and for the area the player stands in. A
    // message that fails this leaves the current target as it was.
    if (area == MiniMapWarArea(player->GetScenePosition()) && guildId == guilds.GetGuildId()) {
        // A position outside the war zone withdraws the target, so the same message serves to set
        // and to clear it.
        if (MiniMapInWarZone(position)) {
            m_GuildTarget = position;
            m_GuildTargetValid = 1;
        } else {
            m_GuildTargetValid = 0;
        }
    }
    m_LastPlayerPosition = D3DXVECTOR3(0, 0, 0);
    // The direction is worked out at once, so the pointer never shows the heading of the previous
    // target.
    UpdateGuildTargetDirection();
}

void CUIMiniMap::UpdateGuildTargetDirection() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player || !m_GuildTargetValid) return;
    const D3DXVECTOR3& p = player->GetScenePosition();
    // At exactly 500 the pointer stays; at 499 the target is dropped for good, and walking away
    // again does not bring it back until another message arrives.
    if (MiniMapInWarZone(m_GuildTarget) && MiniMapDistance(p, m_GuildTarget) >= kGuildTargetMinDistance)
        m_GuildTargetPointer = PointerToward(p, m_GuildTarget);
    else
        m_GuildTargetValid = 0;
}

void CUIMiniMap::OnStatueAlertMessage(int32_t area, const HalixID2& statue, uint8_t blink) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player || area != MiniMapWarArea(player->GetScenePosition())) return;
    // One alert per statue key: a repeated message reuses the entry, takes the new blink and
    // starts the lifetime again.
    StatueAlert& alert = m_Alerts[statue.m_Type];
    alert.area = area;
    alert.blink = blink;
    alert.time = win32::timeGetTime();
    m_LastPlayerPosition = D3DXVECTOR3(0, 0, 0);
    // Fills in the position and pointer before anything can draw the new entry, and may remove it
    // straight away if the player is already near the statue.
    UpdateStatueAlerts();
}

void CUIMiniMap::UpdateStatueAlerts() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player || m_Alerts.empty()) return;
    const D3DXVECTOR3& p = player->GetScenePosition();
    const int area = MiniMapWarArea(p);
    // Alerts belong to the area they were raised in, so moving to another area or out of the zone
    // discards them.
    std::erase_if(m_Alerts, [area](const auto& item) { return item.second.area != area; });
    if (m_Alerts.empty()) return;
    CStatueInfoManager* statues = CStatueInfoManager::GetInstance();
    const std::vector<CMiniMapMarker> markers =
        statues ? statues->GetStatueInfo(area) : std::vector<CMiniMapMarker>{};
    const uint32_t now = win32::timeGetTime();
    for (auto it = m_Alerts.begin(); it != m_Alerts.end();) {
        StatueAlert& alert = it->second;
        const CMiniMapMarker* marker = nullptr;
        for (const CMiniMapMarker& m : markers)
            if (m.m_Key.m_Type == it->first) {
                marker = &m;
                break;
            }
        // The unsigned subtraction stays right when the millisecond clock wraps round to 0. An
        // alert aged exactly 20000 ms is kept and one of 20001 ms goes, as does one whose statue
        // is not in the area's list.
        if (now - alert.time > kAlertLifetimeMs || !marker) {
            it = m_Alerts.erase(it);
            continue;
        }
        alert.position = marker->m_Position;
        // Within 500 of the statue the player has arrived, and the alert is erased rather than
        // hidden.
        if (MiniMapDistance(marker->m_Position, p) < kGuildTargetMinDistance) {
            it = m_Alerts.erase(it);
            continue;
        }
        alert.pointer = PointerToward(p, marker->m_Position);
        ++it;
    }
}

// Builds "<name - 5 pt>", or "< 5 pt>" for a restricted player looking at a statue that is neither
// his guild's nor his alliance's. An unheld statue shows its own name in place of a guild's.
std::string CUIMiniMap::StatueTooltip(const StatueEntry& statue) {
    const GuildDataManager& guilds = GuildDataManager::Instance();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const bool restricted = player && player->GetGuildWarSide() == kMiniMapRestrictedSide;
    const int32_t g = statue.lastGuild;
    const bool friendly = g != 0 && (guilds.IsMyGuild(g) || guilds.IsAllianceGuild(g));
    std::string name;
    if (g == 0) {
        name = statue.marker.m_Name;
    } else if (const GuildDirectoryRecord* record = guilds.FindGuild(g)) {
        if (!record->name.empty()) {
            if (!restricted || friendly) name = record->name;
        } else {
            // Asked again on every pass over the statue until the reply fills the record.
            CDisposer* disposer = CDisposer::GetInstance();
            // A result of 0 from SendProtocol is taken as sent, and text 400029 fills the name's
            // place until the reply is in.
            if (disposer && disposer->SendProtocol(kGuildNameRequest, &g) == 0) {
                const char* text = GameText(400029);
                name = text ? text : "";
            }
        }
    }
    // The cast keeps the low 16 bits as a signed number, so 0xFFFF would show as -1.
    const int points = static_cast<int16_t>(statue.marker.m_IconValue);
    // snprintf cuts a longer text to fit and still ends it with a zero, so a long guild name
    // cannot run past the buffer.
    char text[160];
    if (restricted && !friendly)
        std::snprintf(text, sizeof(text), "< %d pt>", points);
    else
        std::snprintf(text, sizeof(text), "<%s - %d pt>", name.c_str(), points);
    return text;
}

// All markers share one tooltip control. Where several lie under the mouse the last one handled
// wins, so a guild mate's name replaces a statue's text.
void CUIMiniMap::ShowStatueTooltips(CUIControlBase* tooltip) {
    if (!tooltip) return;
    for (const StatueEntry& entry : m_Statues) {
        const CUIControlBase* c = entry.control;
        if (entry.mapId != m_CurrentMapId || !c || !c->m_Visible ||
            !IsMouseInRect(c->m_X, c->m_Y, c->m_Width, c->m_Height))
            continue;
        ShowTooltipAbove(*tooltip, *c, StatueTooltip(entry));
    }
    for (const GuildPlayerEntry& entry : m_GuildPlayers) {
        const CUIControlBase* c = entry.control;
        if (!c || !c->m_Visible || !IsMouseInRect(c->m_X, c->m_Y, c->m_Width, c->m_Height)) continue;
        ShowTooltipAbove(*tooltip, *c, entry.name);
    }
}

// Has two forms: a bobbing arrow on the spot when the target is on the minimap, or a pointer at
// the rim when it is off it.
void CUIMiniMap::DrawGuildTargetPointer() {
    const CUIControlBase* box = GetControl(kRenderBox);
    if (!m_GuildTargetValid || !box) return;
    int px = 0, py = 0;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (m_pMaps && m_pMaps->IsOnMinimap(m_GuildTarget, px, py)) {
        HalixTexture* arrow = GetMapTexture(m_ArrowTexture);
        if (!arrow) return;
        const RECT source{0, 0, arrow->GetWidth() - 1, arrow->GetHeight() - 1};
        const int left = box->m_X + px - arrow->GetWidth() / 2;
        // Lifts the arrow two thirds of its height above the target, less the animation step. With
        // height 30, counter 50 and the target at screen y 140, the lift is 20 - 5 = 15 and the
        // top is 125.
        const int top = static_cast<int>(static_cast<double>(box->m_Y + py) -
                                         (arrow->GetHeight() * 0.6666666666666666 - m_AnimCounter / 10));
        batcher.DrawTextureRectColorEx(arrow, &source, left, top, 255, 255, 255, 255, 2, 0.0f, 0.5f);
        return;
    }
    DrawRotatedImage(kDirImage, m_GuildTargetPointer.yaw);
    const CUIControlBase* dir = GetControl(kDirImage);
    const CUIControlBase* button = GetControl(kButtonG);
    HalixTexture* child = button ? UIGetTexture(button->GetChildImageId(0)) : nullptr;
    if (!dir || !child) return;
    // Sets the child image 36 pixels from the middle of the direction image, along the unit
    // direction. For direction x 0, z 1, an 80 by 80 image at (100, 50) and a 10 by 10 child, left
    // is 135 and top is 49. z is subtracted because it grows upward on the map while screen y
    // grows downward.
    const int left = static_cast<int>(m_GuildTargetPointer.direction.x * 36) + dir->m_X +
                     (dir->m_Width / 2 - child->GetWidth() / 2);
    const int top = dir->m_Height / 2 + dir->m_Y - child->GetHeight() / 2 -
                    static_cast<int>(m_GuildTargetPointer.direction.z * 36);
    batcher.DrawTextureColorEx(child, left, top, 255, 255, 255, 255, 2, m_GuildTargetPointer.yaw, 1.0f);
}

void CUIMiniMap::DrawStatueAlerts() {
    const CUIControlBase* box = GetControl(kRenderBox);
    const CUIControlBase* dir = GetControl(kDirImage2);
    const CUIControlBase* button = GetControl(kButtonH);
    HalixTexture* image = dir ? UIGetTexture(dir->GetImageTextureId()) : nullptr;
    HalixTexture* child = button ? UIGetTexture(button->GetChildImageId(0)) : nullptr;
    if (!CPlayer::GetLocalPlayer() || !box || !image || !child) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    for (auto it = m_Alerts.begin(); it != m_Alerts.end();) {
        const StatueAlert& alert = it->second;
        // An alert in its dark frame is skipped before the test below, so one that has come onto
        // the minimap is removed on its next drawn frame.
        if (!IsAlertDrawnOnFrame(m_FrameCounter, alert.blink)) {
            ++it;
            continue;
        }
        int px = 0, py = 0;
        // Once the statue is on the minimap its own marker shows the place, so the alert is erased
        // for good and not just left undrawn.
        if (m_pMaps && m_pMaps->IsOnMinimap(alert.position, px, py)) {
            it = m_Alerts.erase(it);
            continue;
        }
        batcher.DrawTextureColorEx(image, dir->m_X, dir->m_Y, 255, 255, 255, 255, 2, alert.pointer.yaw, 1.0f);
        const int left = static_cast<int>(alert.pointer.direction.x * 36) + dir->m_X +
                         (dir->m_Width / 2 - child->GetWidth() / 2);
        const int top = dir->m_Height / 2 + dir->m_Y - child->GetHeight() / 2 -
                        static_cast<int>(alert.pointer.direction.z * 36);
        batcher.DrawTextureColorEx(child, left, top, 255, 255, 255, 255, 2, alert.pointer.yaw, 1.0f);
        ++it;
    }
}

// The order sets what covers what: statues at the bottom, guild mates over them and the two flags
// on top.
void CUIMiniMap::DrawGuildWarLayer() {
    for (StatueEntry& entry : m_Statues)
        if (entry.control && entry.control->m_Visible) DrawControl(entry.control);
    for (GuildPlayerEntry& entry : m_GuildPlayers)
        if (entry.control && entry.control->m_Visible) DrawControl(entry.control);
    for (CUIControlBase* flag : {m_pFlagA, m_pFlagB})
        if (flag && flag->m_Visible) DrawControl(flag);
}

// ---- battle-event overlays ----

bool CUIMiniMap::HoldsBattleEffect(const SceneGraphEntity* entity) {
    // The cast of a null entity gives null and the result is false, so callers pass
    // GetLocalPlayer() without testing it.
    const auto* biotic = dynamic_cast<const CBiotic*>(entity);
    const CSkillSlotManager* skills = biotic ? biotic->GetSkillSlotManager() : nullptr;
    return skills && (skills->HasSkillEffect(kBattleEffectA) || skills->HasSkillEffect(kBattleEffectB));
}

void CUIMiniMap::InitBattleOverlays() {
    m_WarningOn = m_VersusOn = m_RadarOn = false;
    // Starting the clocks at the present time puts the first warning and radar checks 30 seconds
    // away and the first names 3 seconds away.
    m_WarningCheck = m_VersusCheck = m_RadarCheck = GetPerformanceTime();
    m_RadarAlpha = 40;
    m_RadarColour = 210;
    m_VersusQueue.clear();
}

void CUIMiniMap::UpdateBattleOverlays() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // While this returns true all three overlays stay off. The clocks and the queue are left
    // alone, so checks that came due in the meantime run on the first call after it.
    if (graph && graph->UpdateBattleModeSafeZones()) {
        m_WarningOn = m_VersusOn = m_RadarOn = false;
        return;
    }
    const double now = GetPerformanceTime();
    if (now - m_WarningCheck >= 30.0) {
        m_WarningCheck = now;
        if (graph && graph->CheckBattleModeRange()) {
            // The sound plays only when the warning goes from off to on, not at each 30-second
            // check that finds it still on.
            if (!m_WarningOn) Services().Sound().PlayInterfaceSound("BattleMode_Warning.wav");
            m_WarningOn = true;
        } else {
            m_WarningOn = false;
        }
    }
    if (now - m_VersusCheck >= 3.0) {
        m_VersusCheck = now;
        // A pair stays up until the next check, three seconds later, which shows the following
        // pair or switches the overlay off.
        if (!m_VersusQueue.empty()) {
            m_VersusOn = true;
            SetControlText(*this, kWinnerText, m_VersusQueue.front().first);
            SetControlText(*this, kLoserText, m_VersusQueue.front().second);
            if (auto* winner = dynamic_cast<CUIControlTextBox*>(GetControl(kWinnerText)))
                winner->m_Colour = 0xFFFFFF00;
            if (auto* loser = dynamic_cast<CUIControlTextBox*>(GetControl(kLoserText)))
                loser->m_Colour = 0xFFFF8000;
            m_VersusQueue.pop_front();
        } else {
            m_VersusOn = false;
        }
    }
    if (now - m_RadarCheck >= 30.0) {
        m_RadarCheck = now;
        // Only ever switches the radar on; DrawRadar switches it off at the end of its sweep, even
        // if the effect has run out before then.
        if (HoldsBattleEffect(CPlayer::GetLocalPlayer())) m_RadarOn = true;
    }
}

void CUIMiniMap::AddVersusEntry(const HalixID2& attacker, const HalixID2& target) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!graph) return;
    const auto* a = dynamic_cast<const CBiotic*>(graph->FindEntity(attacker));
    const auto* t = dynamic_cast<const CBiotic*>(graph->FindEntity(target));
    if (!a || !t || !HoldsBattleEffect(CPlayer::GetLocalPlayer()) || !HoldsBattleEffect(a) ||
        !HoldsBattleEffect(t))
        return;
    // Drained one pair every three seconds: a flood of kills keeps the latest ones.
    if (m_VersusQueue.size() >= kMaxVersusEntries) {
        ClientLogOnce("minimap.versus.full",
                      "minimap: more than %zu kills waiting to be shown; the oldest go", kMaxVersusEntries);
        m_VersusQueue.pop_front();
    }
    // The names are copied as text because either entity may have left the scene by the time its
    // pair is shown.
    m_VersusQueue.emplace_back(a->GetName(), t->GetName());
}

void CUIMiniMap::DrawWarning() {
    if (!m_WarningOn) return;
    // The brightness moves one step in every ten calls, between 0 and 210, so one fade in takes
    // 2100 calls. The speed follows the number of draws, not the time.
    if (++m_WarningCalls % 10 == 0) {
        m_WarningAlpha += m_WarningRising ? 1 : -1;
        if (m_WarningAlpha >= 210) {
            m_WarningAlpha = 210;
            m_WarningRising = false;
        } else if (m_WarningAlpha <= 0) {
            m_WarningAlpha = 0;
            m_WarningRising = true;
        }
    }
    const CUIControlBase* image = GetControl(kWarningImage);
    if (HalixTexture* texture = image ? UIGetTexture(image->GetImageTextureId()) : nullptr)
        GetUI2DBatcher().DrawTextureColorEx(texture, image->m_X, image->m_Y, m_WarningAlpha, 200, 200, 200, 2,
                                            0.0f, 1.0f);
}

void CUIMiniMap::DrawVersus(int index) {
    if (!m_VersusOn) return;
    if (index == kWinnerText || index == kLoserText) DrawControl(GetControl(index));
    // The versus image is drawn whatever the index, after the text that the index selects.
    const CUIControlBase* image = GetControl(kVersusImage);
    if (HalixTexture* texture = image ? UIGetTexture(image->GetImageTextureId()) : nullptr)
        GetUI2DBatcher().DrawTextureColorEx(texture, image->m_X, image->m_Y, 255, 255, 255, 255, 2, 0.0f,
                                            1.0f);
}

// Shows the images 34 to 58 one after another, each fading out. Alpha falls from 40 to 0 by one in
// every ten calls, which is 400 calls for an image, while the grey level drops from 210 to 170.
void CUIMiniMap::DrawRadar() {
    if (!m_RadarOn) return;
    if (m_RadarFrame < kRadarEnd) {
        const CUIControlBase* image = GetControl(m_RadarFrame);
        if (HalixTexture* texture = image ? UIGetTexture(image->GetImageTextureId()) : nullptr)
            GetUI2DBatcher().DrawTextureColorEx(texture, image->m_X, image->m_Y, m_RadarAlpha, m_RadarColour,
                                                m_RadarColour, m_RadarColour, 2, 0.0f, 1.0f);
    }
    ++m_RadarCalls;
    if (m_RadarAlpha >= 1) {
        if (m_RadarCalls % 10 == 0) {
            --m_RadarAlpha;
            --m_RadarColour;
        }
        return;
    }
    m_RadarAlpha = 40;
    m_RadarColour = 210;
    // Frame 59 has no image but still runs through a full fade, leaving a blank pause before the
    // sweep ends. Only then is the radar switched off and the frame set back to 34 for the next
    // sweep.
    if (m_RadarFrame < kRadarEnd) {
        ++m_RadarFrame;
    } else {
        m_RadarOn = false;
        m_RadarFrame = kRadarFirst;
    }
}
