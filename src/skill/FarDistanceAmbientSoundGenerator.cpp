/*
 * Plays distant ambience at random spots around the local player. Update gathers frame time into
 * steps of at least a second, forgets finished sounds and, once the burst interval has passed and
 * nothing is still playing, makes a random number of attempts. Each attempt in Generate may fail
 * by chance or for lack of a sound, and otherwise picks a record by region and a file by time of
 * day. The channels it stores are what Update polls and the destructor stops.
 */
#include "skill/FarDistanceAmbientSoundGenerator.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/CVariableManagerClass.h"
#include "core/HalixSystemClass.h"
#include "core/RandomFloatBetween.h"
#include "core/ServiceHub.h"
#include "skill/EffectSynthesizer.h"
#include "skill/EtcEffectTables.h"
#include "world/CRegionAttrMap.h"
#include "world/EnviornmentSystemClass.h"
#include "world/SceneGraphClass.h"

namespace {

const SceneGraphEntity* AmbienceListener() {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    return scene ? scene->GetLocalPlayer() : nullptr;
}

}  // namespace

FarDistanceAmbientSoundGenerator::FarDistanceAmbientSoundGenerator() {
    s_pInstance = this;
}

FarDistanceAmbientSoundGenerator::~FarDistanceAmbientSoundGenerator() {
    SoundServices& sound = Services().Sound();
    for (int channel : m_Channels) sound.StopEntitySound(channel);
    // A newer generator may have taken over the instance pointer, so it is cleared only if it
    // still points here.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void FarDistanceAmbientSoundGenerator::Init(int32_t maxBurst, float outerDistance, float innerDistance) {
    m_MaxBurst = maxBurst;
    m_OuterDistance = outerDistance;
    m_InnerDistance = innerDistance;
    m_bEnabled = 1;
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    // The timer starts at the system's elapsed time, not at zero, so a burst can be due at the
    // first step if that value already reaches kBurstInterval.
    m_BurstTimer = system ? static_cast<float>(system->GetElapsedTime()) : 0.0f;
}

int32_t FarDistanceAmbientSoundGenerator::AmbientRegion(int32_t regionId) {
    // Only regions 14 to 34 and 55 to 58 keep their own number. Region 40, for example, becomes 0
    // and uses the common list.
    return (regionId >= 14 && regionId <= 34) || (regionId >= 55 && regionId <= 58) ? regionId : 0;
}

// Hour 12 is 0.5 and gives slot 2; hour 21 is 0.875 and gives slot 0, the same as early morning. A
// fraction of 1 or more, or one that is not a number, gives -1, which Generate treats as no sound.
int FarDistanceAmbientSoundGenerator::SoundSlotFor(float dayFraction) {
    const float f = std::fabs(dayFraction);
    if (f < 0.25f) return 0;
    if (f < 0.417f) return 1;
    if (f < 0.584f) return 2;
    if (f < 0.833f) return 3;
    if (f < 1.0f) return 0;
    return -1;
}

void FarDistanceAmbientSoundGenerator::Update(float elapsed, float timeOfDay) {
    // A single NaN would stay in the sum for good, so such frames are skipped. Frames of 0.4 give
    // 0.4, 0.8 and 1.2, and the third one passes the whole 1.2 on to the burst timer.
    if (std::isfinite(elapsed)) m_SecondAccumulator += elapsed;
    if (m_SecondAccumulator < 1.0f || !m_bEnabled) return;
    m_BurstTimer += m_SecondAccumulator;
    m_SecondAccumulator = 0.0f;

    SoundServices& sound = Services().Sound();
    // Must run before the empty test below, or finished sounds would hold back the next burst.
    std::erase_if(m_Channels, [&](int channel) { return !sound.IsEntitySoundPlaying(channel); });
    if (m_BurstTimer >= kBurstInterval) {
        if (m_Channels.empty() && m_MaxBurst >= 1) {
            const int attempts = RandomInRange(1, m_MaxBurst);
            for (int i = 0; i < attempts; ++i) Generate(timeOfDay / 24.0f);
        }
        // Reset even when no burst was allowed, so a sound still playing costs a full further
        // interval.
        m_BurstTimer = 0.0f;
    }

    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    EffectSynthesizerHooks& hooks = GetEffectSynthesizerHooks();
    if (variables && variables->GetFloat("SHOW_SOUND") != 0.0f && hooks.debugText) {
        char line[128];
        std::snprintf(line, sizeof line, "ZeravTime = %f , Current Playing Generated Ambi %d",
                      static_cast<double>(timeOfDay), static_cast<int>(m_Channels.size()));
        hooks.debugText(0, 10, 300, line);
    }
}

void FarDistanceAmbientSoundGenerator::Generate(float dayFraction) {
    const SceneGraphEntity* player = AmbienceListener();
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!player || !regions || !m_bActive) return;
    // Every attempt draws its own chance, so a burst can end with fewer sounds than attempts, or
    // none.
    if (!(RandomFloatBetween(0.0f, 1.0f) <= kAttemptChance)) return;

    const D3DXVECTOR3& origin = player->GetScenePosition();
    const int32_t region = AmbientRegion(regions->GetRegionIdAt(origin.x, origin.z));
    const EtcEffectTables& tables = GetEtcEffectTables();
    const int count = tables.GetAmbienceCount(region);
    if (count <= 0) return;
    const AmbienceRecord* record = tables.GetAmbience(RandomInRange(0, count - 1), region);
    const int slot = SoundSlotFor(dayFraction);
    if (!record || slot < 0 || record->sounds[slot].empty()) return;
    const std::string file = "ambi\\" + record->sounds[slot];

    D3DXVECTOR3 direction(RandomFloatBetween(-1.0f, 1.0f), RandomFloatBetween(-1.0f, 1.0f),
                          RandomFloatBetween(-1.0f, 1.0f));
    const float length =
        std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // Scales the direction to length 1 so that distance alone sets how far away the sound is. A
    // zero vector cannot be scaled and leaves the sound at the player's position.
    if (length > 0.0f)
        direction = D3DXVECTOR3(direction.x / length, direction.y / length, direction.z / length);
    // Blends between the two distances: with 1000 inside, 3000 outside and a draw of 0.25 the
    // result is 1500.
    const float distance =
        m_InnerDistance + RandomFloatBetween(0.0f, 1.0f) * (m_OuterDistance - m_InnerDistance);
    const D3DXVECTOR3 position(origin.x + direction.x * distance, origin.y + direction.y * distance,
                               origin.z + direction.z * distance);
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
    const int channel =
        Services().Sound().PlayEntitySound(file.c_str(), position, false, 5.0f, 1000000000.0f, 1.0f, 0);
    // A negative channel is not stored, so it neither gets polled nor counts as a playing sound.
    if (channel >= 0) m_Channels.push_back(channel);
}
