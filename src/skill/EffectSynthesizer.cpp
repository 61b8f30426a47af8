/*
 * Picks and plays the client's positioned sounds and creates the special effects that skills add
 * to an entity's effect list. The weapon, block and skill methods only choose a file;
 * PlayInCategory then tests range and volume and asks the sound service for a channel, with -1 for
 * a sound that was not played. Ambient objects carry their own sound state from one
 * UpdateAmbientObject call to the next. While SHOW_SOUND is on, effect and motion sounds also
 * leave records in a shared list, which ShowSoundDebug prunes and draws.
 */
#include "skill/EffectSynthesizer.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ServiceHub.h"
#include "effect/EffectTimer.h"
#include "effect/EntityEffectList.h"
#include "entity/CBiotic.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "net/NetCommand.h"
#include "platform/win32/Crt.h"
#include "skill/BuiltInSkillSounds.h"
#include "skill/CMeteoEffect.h"
#include "skill/CSealingSquareEffect.h"
#include "skill/CSkillSlotManager.h"
#include "skill/CStraightEffect.h"
#include "skill/SkillSoundTable.h"
#include "tables/EntityScript.h"
#include "world/EnviornmentSystemClass.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kPlayerKind = 3;
constexpr uint32_t kAmbientObjectKind = 17;
// Tested in the low part of an entity's type: set selects the male sound file, clear the female
// one.
constexpr uint32_t kMaleBit = 0x80;
constexpr float kSkillSoundHeight = 100.0f;
constexpr float kAmbientObjectRange = 8000.0f;

// PlayInCategory appends to this list and ShowSoundDebug removes the records whose channel has
// stopped; both do so only while SHOW_SOUND is on.
std::vector<SoundDebugRecord> g_SoundDebug;

bool ShowSoundOn() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat("SHOW_SOUND") != 0.0f;
}

// Audible range is measured from the local player, not from the camera. Without a scene or a local
// player the result is null and no sound starts.
const SceneGraphEntity* SoundListener() {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    return scene ? scene->GetLocalPlayer() : nullptr;
}

float SoundDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool IsFinitePosition(const D3DXVECTOR3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The way to the sound service for all sounds started here. The category supplies audible range,
// maximum distance and base volume, while minDistance comes from the caller because ambient
// objects bring their own. An empty file name, a missing listener, a position out of range and a
// silent category each give -1.
int PlayInCategory(const SoundCategory& category, const D3DXVECTOR3& position, const char* fileName,
                   float volumeFactor, float minDistance, bool loop, bool keepDebugRecord) {
    if (!fileName || !*fileName) return -1;
    const SceneGraphEntity* player = SoundListener();
    if (!player) return -1;
    // Not-less-than with the negation, so a position of NaN counts as out of range.
    if (!IsFinitePosition(position) ||
        !(SoundDistance(player->GetScenePosition(), position) < category.audibleRange))
        return -1;
    // Written as a negated greater-than so that a volume of NaN is refused along with zero and
    // negative ones. Only the category's volume is tested, not the caller's factor.
    if (!(category.volume > 0.0f)) return -1;
    const float volume = category.volume * volumeFactor;
    const int channel = Services().Sound().PlayEntitySound(fileName, position, loop, minDistance,
                                                           category.maxDistance, volume, 0);
    // A refused sound has no channel to watch, so it leaves no record. Ambient sounds pass
    // keepDebugRecord as false and never appear in the list.
    if (keepDebugRecord && channel >= 0 && ShowSoundOn())
        g_SoundDebug.push_back({fileName, position, channel, minDistance, category.maxDistance, volume});
    return channel;
}

bool IsPlayerEntity(const SceneGraphEntity* entity) {
    // The high 16 bits of the type are the entity's kind: 0x00030080 is kind 3, a player, with the
    // male bit set in the low half.
    return entity && (entity->GetSceneKey().m_Type >> 16) == kPlayerKind;
}

// Twin swords are recognised by a skill effect on the attacker, not by the weapon kind. An
// attacker that is null or has no slot manager counts as not holding them.
bool HoldsTwinSwords(const CBiotic* attacker) {
    const CSkillSlotManager* skills = attacker ? attacker->GetSkillSlotManager() : nullptr;
    return skills && skills->HasSkillEffect(EffectSynthesizer::kTwinSwordEffect);
}

D3DXVECTOR3 RaisedForSkill(const D3DXVECTOR3& p) {
    return {p.x, p.y + kSkillSoundHeight, p.z};
}

// Keeps NaN and infinity from the script out of the distance, hour and volume arithmetic, where
// they would make comparisons fail or spread into results.
float FiniteOrDefault(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// What an ambient sound object's script (EtcSound.bin) gives it.
struct AmbientScript {
    float startHour = 0.0f;
    float endHour = 0.0f;
    std::string soundName;
    float minDistance = 0.0f;
    float volume = 0.0f;
    // Above 0 it is the wait between single plays, in the unit of EffectTimer::Now; at 0 or below
    // the sound loops instead.
    float interval = 0.0f;
};

bool FindAmbientScript(const EntityObjectClass& entity, AmbientScript* out) {
    const auto* script =
        dynamic_cast<const EtcSoundScript*>(EntityTemplateDb::FindScript(entity.GetID().m_Type));
    // Also taken when the type has a script of another class. The output keeps its defaults then.
    if (!script) return false;
    out->startHour = FiniteOrDefault(script->m_Value7, 0.0f);
    out->endHour = FiniteOrDefault(script->m_Value8, 0.0f);
    out->soundName = script->m_Text104;
    // These words hold the bits of floats, so they are reinterpreted, not converted: 0x3F800000
    // becomes 1.0, where a numeric cast would give 1065353216.
    out->minDistance = FiniteOrDefault(std::bit_cast<float>(script->m_Words156[0]), 0.0f);
    out->volume = FiniteOrDefault(std::bit_cast<float>(script->m_Words156[1]), 0.0f);
    out->interval = FiniteOrDefault(std::bit_cast<float>(script->m_Words156[2]), 0.0f);
    return true;
}

bool InHourWindow(const AmbientScript& script) {
    // Two zeros mean no window at all, so the object may sound at any hour, even without an
    // environment to ask.
    if (script.startHour == 0.0f && script.endHour == 0.0f) return true;
    const EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance();
    if (!environment) return false;
    const float hour = static_cast<float>(environment->GetHour());
    // The start hour is inside and the end hour outside: with 8 and 18, hour 8 passes and 18 does
    // not.
    if (script.startHour < script.endHour) return script.startHour <= hour && hour < script.endHour;
    // A window over midnight. With 22 and 5, hour 23 passes the first test, 3 the second, and 12
    // neither. Equal hours other than zero, such as 6 and 6, admit every hour.
    return hour >= script.startHour || hour < script.endHour;
}

}  // namespace

EffectSynthesizerHooks& GetEffectSynthesizerHooks() {
    static EffectSynthesizerHooks hooks;
    return hooks;
}

int PlayEffectSound(const D3DXVECTOR3& position, const char* fileName, float volumeFactor) {
    return PlayInCategory(kEffectSoundCategory, position, fileName, volumeFactor,
                          kEffectSoundCategory.minDistance, false, true);
}

int PlayMotionSound(const D3DXVECTOR3& position, const char* fileName, float volumeFactor) {
    return PlayInCategory(kMotionSoundCategory, position, fileName, volumeFactor,
                          kMotionSoundCategory.minDistance, false, true);
}

int EffectSynthesizer::PlayAmbientSound(const D3DXVECTOR3& position, const char* fileName, float volumeFactor,
                                        float minDistance) {
    return PlayInCategory(kAmbientSoundCategory, position, fileName, volumeFactor, minDistance, false, false);
}

int EffectSynthesizer::PlayAmbientLoop(const D3DXVECTOR3& position, const char* fileName, float volumeFactor,
                                       float minDistance) {
    // Differs from PlayAmbientSound only in the loop flag, so the channel goes on until something
    // stops it.
    return PlayInCategory(kAmbientSoundCategory, position, fileName, volumeFactor, minDistance, true, false);
}

// Number of hit sounds per weapon kind; kinds outside 1 to 12 have none. WeaponHitFile checks its
// index against these counts alone, so a count larger than the matching file array would read past
// that array's end. Change both together.
int EffectSynthesizer::WeaponVariantCount(int32_t weaponKind) {
    static constexpr int kCounts[] = {0, 7, 7, 7, 5, 2, 6, 2, 3, 1, 1, 2, 2};
    return weaponKind >= 1 && weaponKind <= 12 ? kCounts[weaponKind] : 0;
}

const char* EffectSynthesizer::WeaponHitFile(int32_t weaponKind, int v, bool twinSwords) {
    static constexpr const char* kDagger[] = {
        "weapon\\dagger_01.wav", "weapon\\dagger_02.wav", "weapon\\dagger_03.wav",  "weapon\\dagger_04.wav",
        "weapon\\dagger_05.wav", "weapon\\dagger_06.wav", "weapon\\dagger_skin.wav"};
    static constexpr const char* kOneHand[] = {"weapon\\onehand_01.wav",    "weapon\\onehand_02.wav",
                                               "weapon\\onehand_03.wav",    "weapon\\onehand_04.wav",
                                               "weapon\\onehand_05.wav",    "weapon\\onehand_skin01.wav",
                                               "weapon\\onehand_skin02.wav"};
    static constexpr const char* kClub[] = {
        "weapon\\club_01.wav", "weapon\\club_02.wav",     "weapon\\club_03.wav",    "weapon\\club_04.wav",
        "weapon\\club_05.wav", "weapon\\club_skin01.wav", "weapon\\club_skin02.wav"};
    static constexpr const char* kAxe[] = {"weapon\\axe_01.wav", "weapon\\axe_02.wav", "weapon\\axe_03.wav",
                                           "weapon\\axe_04.wav", "weapon\\axe_skin.wav"};
    static constexpr const char* kTwoHand[] = {"weapon\\twohand_01.wav", "weapon\\twohand_02.wav"};
    // The skin sound fills three of the six places, so a random pick from 1 to 6 lands on it half
    // of the time.
    static constexpr const char* kKatar[] = {"weapon\\katar_01.wav",   "weapon\\katar_02.wav",
                                             "weapon\\katar_03.wav",   "weapon\\katar_skin.wav",
                                             "weapon\\katar_skin.wav", "weapon\\katar_skin.wav"};
    static constexpr const char* kPole[] = {"weapon\\paul_01.wav", "weapon\\paul_02.wav"};
    static constexpr const char* kTwinSword[] = {
        "weapon\\decan_twosword_01.wav", "weapon\\decan_twosword_02.wav", "weapon\\decan_twosword_skin.wav"};
    static constexpr const char* kZen[] = {"weapon\\decan_zenattack_01.wav", "weapon\\decan_zenattack_02.wav",
                                           "weapon\\decan_zenattack_skin.wav"};
    static constexpr const char* kWand[] = {"spell\\300_WM_FarAttack_MA.wav"};
    static constexpr const char* kBow[] = {"weapon\\bow_01.wav", "weapon\\bow_02.wav"};
    // Indexed by weapon kind. Kinds 9 and 10 share the wand sound, 11 and 12 the bow sounds. The
    // null at index 0 is not reached, because kind 0 has a count of 0.
    static constexpr const char* const* kFiles[] = {nullptr, kDagger, kOneHand, kClub, kAxe, kTwoHand, kKatar,
                                                    kPole,   kZen,    kWand,    kWand, kBow, kBow};
    const int count = WeaponVariantCount(weaponKind);
    // Variants count from 1. With kind 5, which has two files, 1 and 2 are accepted while 0 and 3
    // give null. A kind without sounds is refused here as well, before kFiles is indexed.
    if (v < 1 || v > count) return nullptr;
    // Only kind 8 has a second set. Both of its arrays must keep three files, as they share one
    // count.
    const char* const* files = weaponKind == 8 && twinSwords ? kTwinSword : kFiles[weaponKind];
    return files[v - 1];
}

int EffectSynthesizer::PlayWeaponHitSound(int32_t weaponKind, const EntityObjectClass* target,
                                          const CBiotic* attacker) {
    const int count = WeaponVariantCount(weaponKind);
    if (!target || count == 0) return -1;
    // Kind 8 sounds only for a player attacker; a null attacker is refused by the same test.
    if (weaponKind == 8 && !IsPlayerEntity(attacker)) return -1;
    // With the feature on, any variant of the kind can come up; with it off, only the first two.
    // For kind 1 that is 1 to 7 against 1 to 2.
    const int v = CFeatureSwitch::Instance().IsEnabled(kWeaponVariantFeature) ? RandomInRange(1, count)
                                                                              : win32::CrtRand() % 2 + 1;
    const char* file = WeaponHitFile(weaponKind, v, HoldsTwinSwords(attacker));
    return file ? PlayEffectSound(target->GetPosition(), file, 1.0f) : -1;
}

int EffectSynthesizer::PlayCriticalHitSound(int32_t weaponKind, const EntityObjectClass* target,
                                            const CBiotic* attacker) {
    static constexpr const char* kFiles[] = {nullptr,
                                             "weapon\\dagger_cr.wav",
                                             "weapon\\onehand_cr.wav",
                                             "weapon\\club_cr.wav",
                                             "weapon\\axe_cr.wav",
                                             "weapon\\twohand_cr.wav",
                                             "weapon\\katar_cr.wav",
                                             "weapon\\paul_cr.wav",
                                             "weapon\\decan_zenattack_cr.wav",
                                             "spell\\300_WM_FarAttack_MA.wav",
                                             "spell\\300_WM_FarAttack_MA.wav",
                                             "weapon\\bow_cr.wav",
                                             "weapon\\bow_cr.wav"};
    // This range check is what keeps the null first entry and indexes beyond the array from being
    // used below.
    if (!target || weaponKind < 1 || weaponKind > 12) return -1;
    const char* file = kFiles[weaponKind];
    if (weaponKind == 8) {
        if (!IsPlayerEntity(attacker)) return -1;
        if (HoldsTwinSwords(attacker)) file = "weapon\\decan_twosword_cr.wav";
    }
    return PlayEffectSound(target->GetPosition(), file, 1.0f);
}

int EffectSynthesizer::PlayCriticalHitVoice(const NetCommandRecord& command) {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    const SceneGraphEntity* attacker = scene ? scene->FindEntity(command.m_Entity) : nullptr;
    if (!IsPlayerEntity(attacker) || command.m_TargetCount == 0) return -1;
    // Only the first target's result decides, so a critical hit on a later target alone gives no
    // voice. The target count was tested before, which makes the first entry readable.
    if (command.m_Targets[0].m_ResultCode != static_cast<uint32_t>(kCriticalHitResult)) return -1;
    const bool male = (attacker->GetSceneKey().m_Type & kMaleBit) != 0;
    PlayEffectSound(attacker->GetScenePosition(),
                    male ? "chr\\same\\man_cr_hitvoice.wav" : "chr\\same\\wm_cr_hitvoice.wav", 1.0f);
    return -1;
}

int EffectSynthesizer::PlayBlockSound(const EntityObjectClass* target) {
    // The sound belongs to the one who blocks: it is played at the target, and only when that is a
    // player.
    if (!IsPlayerEntity(target)) return -1;
    return PlayEffectSound(target->GetPosition(), "chr\\block_01.wav", 1.0f);
}

int EffectSynthesizer::PlaySkillSound(int32_t skillId, int32_t variant, const EntityObjectClass* caster,
                                      int32_t phase) {
    if (!caster) return -1;
    // A skill without a record for this variant and phase is silent. Unlike the two built-in
    // lookups below, this one does not require the caster to be a player.
    const SkillSoundRecord* record = SkillSoundTable::Shared().Find(skillId, variant, phase);
    if (!record) return -1;
    const bool male = (caster->GetID().m_Type & kMaleBit) != 0;
    const std::string file = "spell\\" + (male ? record->maleFile : record->femaleFile);
    return PlayEffectSound(RaisedForSkill(caster->GetPosition()), file.c_str(), 1.0f);
}

int EffectSynthesizer::PlayBuiltInSkillSound(int32_t skillId, const EntityObjectClass* caster,
                                             int32_t phase) {
    if (!IsPlayerEntity(caster)) return -1;
    // The whole type is passed, not just the male bit, and the lookup returns null when there is
    // no sound for it.
    const char* file = FindBuiltInSkillSound(phase, skillId, caster->GetID().m_Type);
    return file ? PlayEffectSound(RaisedForSkill(caster->GetPosition()), file, 1.0f) : -1;
}

int EffectSynthesizer::PlaySpecialSkillSound(int32_t skillId, const EntityObjectClass* caster) {
    if (!IsPlayerEntity(caster)) return -1;
    const char* file = FindSpecialSkillSound(skillId, caster->GetID().m_Type);
    return file ? PlayEffectSound(RaisedForSkill(caster->GetPosition()), file, 1.0f) : -1;
}

void EffectSynthesizer::ShowSoundDebug() {
    if (!ShowSoundOn()) return;
    SoundServices& sound = Services().Sound();
    // Pruned before anything is drawn, so finished sounds leave no label, and before the hook
    // test, so the list is cleaned even when no text hook is set.
    std::erase_if(g_SoundDebug,
                  [&](const SoundDebugRecord& r) { return !sound.IsEntitySoundPlaying(r.channel); });
    EffectSynthesizerHooks& hooks = GetEffectSynthesizerHooks();
    if (!hooks.debugText) return;
    if (hooks.worldToScreen) {
        for (const SoundDebugRecord& r : g_SoundDebug) {
            int x = 0, y = 0;
            if (hooks.worldToScreen(r.position, &x, &y)) hooks.debugText(2, x, y, r.fileName);
        }
    }
    // The music volume starts as the service's own value and is shown when no volume hook is set;
    // master and wave then read 0.
    float master = 0.0f, wave = 0.0f, music = sound.GetMusicVolume();
    if (hooks.soundVolumes) hooks.soundVolumes(&master, &wave, &music);
    char line[160];
    std::snprintf(line, sizeof line, "RollOff = %f , MasterVol = %f ,Wav Vol[%f] , Music Vol[%f]", 0.0,
                  static_cast<double>(master), static_cast<double>(wave), static_cast<double>(music));
    hooks.debugText(0, 10, 270, line);
}

const std::vector<SoundDebugRecord>& EffectSynthesizer::GetSoundDebugRecords() {
    return g_SoundDebug;
}

// Runs one step for an ambient sound object: switch it on or off by player distance and hour,
// measure the time since the last step, then either wait for the current sound to end or start the
// next. Entities of other kinds are left alone, and without a listener nothing changes.
void EffectSynthesizer::UpdateAmbientObject(EntityObjectClass* entity) {
    if (!entity || entity->GetKind() != kAmbientObjectKind) return;
    const SceneGraphEntity* player = SoundListener();
    if (!player) return;
    AmbientScript script;
    const bool hasScript = FindAmbientScript(*entity, &script);
    const D3DXVECTOR3& position = entity->GetPosition();
    // An object without a script is deactivated too, so the code below the active test works with
    // a script that was found.
    if (hasScript && SoundDistance(position, player->GetScenePosition()) < kAmbientObjectRange &&
        InHourWindow(script))
        entity->Activate();
    else
        entity->Deactivate();
    if (!entity->IsActive()) return;

    AmbientSoundState& state = entity->GetAmbientSound();
    const double now = EffectTimer::Now();
    // A negative lastTime marks an object that has not been timed yet. Its first step counts as
    // zero; otherwise the whole clock value would be added to the wait.
    const float frame = state.lastTime < 0.0 ? 0.0f : static_cast<float>(now - state.lastTime);
    state.lastTime = now;
    // While a sound plays, the wait does not grow, because this branch returns before the
    // accumulation. The interval therefore runs from the end of one sound to the start of the
    // next.
    if (state.playing) {
        state.playing = Services().Sound().IsEntitySoundPlaying(state.channel);
        return;
    }
    const std::string file = "ambi\\" + script.soundName;
    if (script.interval > 0.0f) {
        // The wait has to exceed the interval, and playing takes a step of its own. With an
        // interval of 10 and steps of 0.5, the sum is 10.5 after 21 steps and the sound is tried
        // on the 22nd.
        if (state.accumulated > script.interval) {
            // Reset before the camera is tested, so an attempt with the camera too far away or
            // unknown costs a full interval before the next one.
            state.accumulated = 0.0f;
            D3DXVECTOR3 eye;
            EffectSynthesizerHooks& hooks = GetEffectSynthesizerHooks();
            // This second range test uses the camera's eye, whereas activation above used the
            // player's position.
            if (hooks.cameraEye && hooks.cameraEye(&eye) &&
                SoundDistance(eye, position) < kAmbientObjectRange) {
                state.channel = PlayAmbientSound(position, file.c_str(), script.volume, script.minDistance);
                // Set whatever channel came back; the next step replaces it with the sound
                // service's answer for that channel.
                state.playing = true;
            }
        } else {
            state.accumulated += frame;
        }
    } else {
        // A loop is started once and then held by the playing test above. It starts again only
        // after the service reports its channel as stopped.
        state.channel = PlayAmbientLoop(position, file.c_str(), script.volume, script.minDistance);
        state.playing = true;
    }
}

namespace {

// Effect handles keep their family in the high 16 bits: 1070 is 0x042E, which makes this
// 0x042E0000. The low half stays 0.
constexpr uint32_t kSealingSquareHandle = 1070u << 16;
constexpr uint32_t kMeteorHandle = 5000u << 16;
constexpr int kMeteorDrops = 8;

// The learned skill's reach at its level plus bonus level; 0 when the caster has not learned it.
float SpecialEffectLength(EntityObjectClass* caster, uint32_t skillId) {
    const CBiotic* biotic = dynamic_cast<CBiotic*>(caster);
    const CSkillSlotManager* skills = biotic ? biotic->GetSkillSlotManager() : nullptr;
    const LearnedSkill* skill = skills ? skills->FindSkill(skillId) : nullptr;
    const SkillLevelInfo* level = skill ? skill->GetLevelInfo() : nullptr;
    return level ? static_cast<float>(level->Value(4)) : 0.0f;
}

}  // namespace

// Builds the effect that the kind asks for, then gives it an owner, activates it and offers it to
// the list. Kinds 1 and 4 stand at the given point; kinds 2 and 3 run from the caster to the
// target and do not use x, y and z.
void EffectSynthesizer::CreateSpecialEffect(uint32_t skillId, int32_t kind, float x, float y, float z,
                                            EntityEffectList* list, EntityObjectClass* caster,
                                            EntityObjectClass* target) {
    // Checked first: a meteor starts its falling effects while it is set up.
    if (!list || !caster) return;
    std::unique_ptr<CSpecialEffectBaseInstance> effect;
    switch (kind) {
        case 1: {
            auto square = std::make_unique<CSealingSquareEffect>();
            square->SetHandle(kSealingSquareHandle);
            square->SetCentre(D3DXVECTOR3(x, y, z));
            effect = std::move(square);
            break;
        }
        case 2:
        case 3: {
            // The path needs an end point, so without a target no effect is created.
            if (!target) return;
            auto walk = std::make_unique<CStraightEffect>();
            // The skill id becomes the handle's family: skill 1089, which is 0x0441, gives
            // 0x04410000.
            walk->SetHandle((skillId & 0xFFFFu) << 16);
            walk->SetSkillId(skillId);
            const D3DXVECTOR3& from = caster->GetPosition();
            const D3DXVECTOR3& to = target->GetPosition();
            // The length is the caster's learned reach, or 0 when the skill or its level record is
            // not found. The last argument is the one thing that sets kind 3 apart from kind 2.
            walk->Setup(from.x, from.y, from.z, to.x, to.y, to.z, SpecialEffectLength(caster, skillId),
                        kind == 3 ? 7 : 6);
            walk->SetShown(true);
            effect = std::move(walk);
            break;
        }
        case 4: {
            auto meteor = std::make_unique<CMeteoEffect>();
            meteor->SetHandle(kMeteorHandle);
            meteor->SetSkillId(skillId);
            meteor->Setup(x, y, z, kMeteorDrops);
            meteor->SetShown(true);
            effect = std::move(meteor);
            break;
        }
        default:
            // An unknown kind leaves before the shared steps below, which dereference the effect
            // and need it to be set.
            return;
    }
    // Owner and active flag are set before the hand-over, because the pointer may be empty once
    // the list has accepted the effect.
    effect->SetOwner(caster->GetID());
    effect->SetActive(true);
    list->AddSpecialEffect(effect);  // a refused effect dies with the pointer
}
