/*
 * Runs a group of drops that fall from random points above a centre until they meet the terrain.
 * Setup creates the drops and their falling effects in the local player's effect list, and Process
 * then moves them, once per call, and erases those that landed or lost their effect. The effects
 * belong to that list, so a drop's pointer is looked up there again before each use. Once no drop
 * is left, Process switches the effect off and returns false.
 */
#include "skill/CMeteoEffect.h"

#include <cstdio>

#include "effect/EffectInstance.h"
#include "effect/EffectTimer.h"
#include "effect/EntityEffectList.h"
#include "entity/CPlayer.h"
#include "skill/GameEffectStart.h"
#include "world/EnviornmentSystemClass.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr int32_t kDropEffectKind = 3;
constexpr float kSpread = 5.0f;
constexpr float kDropHeight = 1200.0f;
constexpr float kHeightSpread = 9.0f;
constexpr uint32_t kLandingEffectId = 1;

// A name longer than the entry's buffer is cut to fit and stays terminated.
GameEffectEntry NamedEntry(uint32_t id, const char* name) {
    GameEffectEntry entry;
    entry.m_EffectId = id;
    std::snprintf(entry.m_EffectName, sizeof entry.m_EffectName, "%s", name);
    return entry;
}

EntityEffectList* LocalPlayerEffects() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetEffectList() : nullptr;
}

// The instance when the list still holds it; the list may have ended and freed it meanwhile.
EffectInstance* StillRunning(const EntityEffectList* list, const EffectInstance* instance) {
    if (!list || !instance) return nullptr;
    for (const auto& running : list->GetEffects())
        if (running.get() == instance) return running.get();
    return nullptr;
}

}  // namespace

// Replaces earlier drops. Without a local player, or with a count of zero or less, the list stays
// empty and the next Process ends the effect.
void CMeteoEffect::Setup(float cx, float cy, float cz, int dropCount) {
    m_Centre = D3DXVECTOR3(cx, cy, cz);
    m_Drops.clear();
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return;
    EntityEffectList* list = player->GetEffectList();
    m_Acceleration = kAcceleration;

    for (int i = 0; i < dropCount; ++i) {
        Drop drop;
        drop.position.x = cx + kSpread * static_cast<float>(RandomIntBetween(-50, 50));
        // Start heights lie within 450 of 1200 above the centre, so between 750 and 1650; sideways
        // a drop starts at most 250 away on each axis.
        drop.position.y = cy + kDropHeight + kHeightSpread * static_cast<float>(RandomIntBetween(-50, 50));
        drop.position.z = cz + kSpread * static_cast<float>(RandomIntBetween(-50, 50));
        // Negative velocity points down.
        drop.velocity = RandomFloatInRange(-100.0f, -70.0f);
        drop.falling = CreatePositionEffectIfVisible(
            drop.position.x, drop.position.y, drop.position.z, kDropEffectKind,
            NamedEntry(kFallingEffectId + static_cast<uint32_t>(i), kFallingEffect), list);
        // A drop that got no effect is still stored, but inactive, and the first active and shown
        // Process erases it without a landing burst.
        drop.active = drop.falling ? 1 : 0;
        if (drop.falling) drop.falling->SetPosition(drop.position);
        m_Drops.push_back(drop);
    }
    m_LastUpdateTime = EffectTimer::Now();
}

bool CMeteoEffect::Process() {
    if (m_Drops.empty()) {
        SetActive(false);
        SetShown(false);
        return false;
    }
    const double now = EffectTimer::Now();
    if (IsActive() && IsShown()) {
        const float dt = static_cast<float>(now - m_LastUpdateTime);
        EntityEffectList* list = LocalPlayerEffects();
        TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
        for (auto it = m_Drops.begin(); it != m_Drops.end();) {
            Drop& drop = *it;
            EffectInstance* falling = drop.active ? StillRunning(list, drop.falling) : nullptr;
            // Covers inactive drops, effects the list has already ended, and a missing player,
            // whose null list drops them all.
            if (!falling) {
                it = m_Drops.erase(it);
                continue;
            }
            drop.velocity = drop.velocity + dt + m_Acceleration;
            drop.position.y = drop.position.y + drop.velocity + dt;
            falling->SetPosition(drop.position);
            // Unloaded terrain leaves the drop's own height, which counts as landed.
            float ground = drop.position.y;
            if (terrain) terrain->GetHeight(drop.position.x, drop.position.z, &ground);
            if (ground < drop.position.y) {
                ++it;
                continue;
            }
            falling->Stop();
            drop.falling = nullptr;
            drop.landed = 1;
            drop.active = 0;
            CreatePositionGameEffect(drop.position.x, drop.position.y, drop.position.z, kDropEffectKind,
                                     NamedEntry(kLandingEffectId, kLandingEffect), list);
            it = m_Drops.erase(it);
        }
    }
    // Also taken while inactive or hidden, so the time spent paused does not count as elapsed
    // afterwards.
    m_LastUpdateTime = now;
    return true;
}
