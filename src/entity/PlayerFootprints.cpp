// Footprints of players: laid at the steps of the movement animations, drawn as terrain decals and
// gone after two seconds.
#include <cmath>

#include "core/CFeatureSwitch.h"
#include "core/HalixSystemClass.h"
#include "entity/CBiotic.h"
#include "entity/CPlayer.h"
#include "tables/CRegionTable.h"
#include "world/CRegionAttrMap.h"

namespace {

// Both switches have to be on. While either is off, footprints are not added, aged, drawn or
// textured, and those already stored stay in the list.
bool FootprintsEnabled() {
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    return features.IsEnabled(97) && features.IsEnabled(161);
}

double FootprintNow() {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? system->GetElapsedTime() : 0.0;
}

// The region's room says whether footprints show there.
bool NoFootprintsAt(const D3DXVECTOR3& at) {
    // Without a region map, a region table or a room entry nothing forbids footprints, but a
    // dungeon tile forbids them before the room is looked up.
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!regions) return false;
    int tileX = 0, tileZ = 0;
    CRegionAttrMap::WorldToTile(at.x, at.z, &tileX, &tileZ);
    if (CRegionAttrMap::IsDungeonTile(tileX, tileZ)) return true;
    uint8_t region = 0, area = 0;
    regions->GetCellBytesAt(at.x, at.z, &region, &area);
    const RoomEntry* room = g_pRegionTable ? g_pRegionTable->GetRoom(region) : nullptr;
    return room && room->flag3 != 0;
}

constexpr uint32_t kFootprintRaces[] = {0x100, 0x200, 0x400, 0x800, 0x8000};

}  // namespace

// Adds one footprint beside the player, its side and kind following from the newest one stored.
// Switching the option off empties the list, while a forbidden place only stops new footprints and
// lets the old ones run out.
void CPlayer::AddFootprint(bool mounted) {
    if (!FootprintsEnabled()) return;
    const PlayerHooks& hooks = GetPlayerHooks();
    if (!hooks.footprintOption || !hooks.footprintOption()) {
        m_Footprints.clear();
        m_bFootprintsOn = 0;
        return;
    }
    if (NoFootprintsAt(m_Position)) {
        m_bFootprintsOn = 0;
        return;
    }
    m_bFootprintsOn = 1;
    // Drops the oldest entry to make room. New ones go to the back, so the front is the oldest.
    if (m_Footprints.size() >= kMaxFootprints) m_Footprints.erase(m_Footprints.begin());
    const int32_t previous = m_Footprints.empty() ? 0 : m_Footprints.back().m_Kind;
    int32_t kind = 0;
    float d = 0.0f;
    if (!mounted) {
        // Feet take turns: an empty list starts with 2 at +10, followed by 1 at -10, then 2 again.
        kind = previous == 0 || previous == 1 ? 2 : 1;
        d = kind == 2 ? 10.0f : -10.0f;
    } else {
        const float step = (m_ID.m_Type & 0x800) ? 80.0f : 20.0f;
        // Mounted prints swap sides in pairs: a first print is 5, then 4, then 5 again.
        switch (previous) {
            case 3:
                kind = 6;
                break;
            case 4:
                kind = 5;
                break;
            case 5:
                kind = 4;
                break;
            case 6:
                kind = 3;
                break;
            default:
                kind = 5;
                break;
        }
        d = kind == 4 || kind == 6 ? -step : step;
        // The first mounted print after none or after one on foot uses 20 whatever the type. For
        // type bit 0x800 the offsets therefore run 20, -80, 80.
        if (previous < 3 || previous > 6) d = 20.0f;
    }
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Turns the sideways offset by the player's yaw, so that it lies beside the facing and not
    // along the world's x axis.
    RotateMatrixY(matrix, m_Rotation.y);
    const D3DXVECTOR3 local(d, 0.0f, 0.0f);
    D3DXVECTOR3 offset;
    TransformPoint(&offset, matrix, &local);
    FootprintDecal footprint;
    footprint.m_Position = m_Position + offset;
    footprint.m_Rotation = m_Rotation;
    footprint.m_Kind = kind;
    footprint.m_Time = FootprintNow();
    footprint.m_Alpha = 200;
    footprint.m_Active = 1;
    m_Footprints.push_back(footprint);
}

void CPlayer::UpdateFootprints() {
    if (!FootprintsEnabled()) return;
    const double now = FootprintNow();
    const PlayerHooks& hooks = GetPlayerHooks();
    const uint32_t race = m_ID.m_Type & 0xFF00;
    bool listedRace = false;
    for (uint32_t r : kFootprintRaces) listedRace = listedRace || race == r;
    for (auto it = m_Footprints.begin(); it != m_Footprints.end();) {
        if (it->m_Kind == 0) {
            ++it;
            continue;
        }
        if (now - it->m_Time >= kFootprintSeconds) {
            it->m_Active = 0;
            // Erasing invalidates the iterator, so the loop goes on from the one returned and must
            // not step again.
            it = m_Footprints.erase(it);
            continue;
        }
        float size = 64.0f;
        bool draw = true;
        // Prints on foot are drawn just for the listed races, at size 32 unless type bit 0x80 is
        // set. Mounted prints skip the race test and keep 64.
        if (it->m_Kind == 1 || it->m_Kind == 2) {
            draw = listedRace;
            size = (m_ID.m_Type & 0x80) ? 64.0f : 32.0f;
        }
        if (draw && hooks.drawFootprint) hooks.drawFootprint(this, *it, size);
        ++it;
    }
}

void CPlayer::ApplyFootprintTextures() {
    if (!FootprintsEnabled()) return;
    const uint32_t race = m_ID.m_Type & 0xFF00;
    for (FootprintDecal& footprint : m_Footprints) {
        if (footprint.m_Kind == 2) {
            footprint.m_Texture = 6;
        } else if (footprint.m_Kind == 1) {
            footprint.m_Texture = 5;
        } else if (footprint.m_Kind != 0) {
            // On foot the texture follows the foot alone, but for mounted prints it follows the
            // race. A race not named here keeps the texture that the footprint already had.
            if (race == 0x100 || race == 0x200) footprint.m_Texture = 7;
            if (race == 0x400) footprint.m_Texture = 9;
            if (race == 0x800) footprint.m_Texture = 8;
        }
    }
}
