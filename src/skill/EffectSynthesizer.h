#pragma once
// The game-side effect functions: the per-frame queue of flying projectiles drawn once per render pass,
// the weapon glow of the state skill effects, and the positional sounds of combat and ambience with
// their three categories (effect, motion, ambient), heard within a range of the local player.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"

class CBiotic;
class CPlayer;
class NetEntityClass2;
class UFO_Entity;
struct GameEffectEntry;
class EntityEffectList;
class EntityObjectClass;
struct NetCommandRecord;
struct SkillUseRecord;

struct SoundCategory {
    float volume;
    float minDistance;
    float maxDistance;
    float audibleRange;
};

inline constexpr SoundCategory kEffectSoundCategory{1.0f, 5.0f, 1000000000.0f, 5000.0f};
inline constexpr SoundCategory kMotionSoundCategory{1.0f, 5.0f, 1000000000.0f, 4000.0f};
inline constexpr SoundCategory kAmbientSoundCategory{1.0f, 0.0f, 1000000000.0f, 8000.0f};

// An effect or motion sound started while "SHOW_SOUND" was on.
struct SoundDebugRecord {
    std::string fileName;
    D3DXVECTOR3 position{0, 0, 0};
    int channel = -1;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float volume = 0.0f;
};

// What the synthesizer asks of the layers above it.
struct EffectSynthesizerHooks {
    // The camera's eye; false without a camera.
    Hook<std::function<bool(D3DXVECTOR3*)>> cameraEye{"EffectSynthesizerHooks.cameraEye"};
    // A world point on the screen; false when it cannot be placed.
    Hook<std::function<bool(const D3DXVECTOR3&, int*, int*)>> worldToScreen{
        "EffectSynthesizerHooks.worldToScreen"};
    // Debug text queued at a screen position in a font (the text is never a format).
    Hook<std::function<void(int font, int x, int y, const std::string& text)>> debugText{
        "EffectSynthesizerHooks.debugText"};
    // The sound settings shown by the debug overlay: master, sound and music volumes.
    Hook<std::function<void(float* master, float* sound, float* music)>> soundVolumes{
        "EffectSynthesizerHooks.soundVolumes"};
};
EffectSynthesizerHooks& GetEffectSynthesizerHooks();

// Replaces the weapon glow of an entity by the one its state skill effects and weapons call for; without
// any state skill effect the present glow stays. Always -1.
int RefreshEntityStateEffect(NetEntityClass2* entity, bool mainSubtype);

// The scene graph draws the queued projectiles once the controllers have queued them.
void InstallArrowQueue();
// The entities' effect-object frame and drawing, their script effect and the static objects' extra effect.
void InstallEffectObjects();

// Positional sounds of the effect and motion categories: the channel, or -1 when nothing started.
int PlayEffectSound(const D3DXVECTOR3& position, const char* fileName, float volumeFactor);
int PlayMotionSound(const D3DXVECTOR3& position, const char* fileName, float volumeFactor);

class EffectSynthesizer {
public:
    static constexpr int32_t kCriticalHitResult = 258;
    static constexpr int32_t kBlockResult = 260;
    static constexpr uint32_t kTwinSwordEffect = 16388;
    static constexpr uint32_t kSkillSoundFeature = 81;
    static constexpr uint32_t kWeaponVariantFeature = 64;

    EffectSynthesizer() { s_pInstance = this; }
    ~EffectSynthesizer() {
        if (s_pInstance == this) s_pInstance = nullptr;
    }
    EffectSynthesizer(const EffectSynthesizer&) = delete;
    EffectSynthesizer& operator=(const EffectSynthesizer&) = delete;

    static EffectSynthesizer* GetInstance() { return s_pInstance; }

    // The projectiles queued by the projectile controllers' render pass, drawn once and then dropped.
    static void AddArrow(UFO_Entity* projectile);
    static void RenderArrows();
    static void ClearArrows();
    // Projectiles about to go back to their pool leave the queue first (their entries are skipped);
    // the list is left empty. The pool, not the queue, owns them.
    static void ReleaseEntityArrows(std::vector<UFO_Entity*>& projectiles);
    static size_t GetArrowCount();

    // A player's swing trails for the weapon in hand, its class and its state skill effects.
    static void SetupWeaponTrails(CPlayer* player);
    // Stops the trails, or sets them up and starts them as an attack animation begins.
    static void SwingTrails(CPlayer* player, bool restart);
    // Advances the trails (main pass) and draws them within 4000 of the camera.
    static void RenderSwingTrails(CPlayer* player);

    // The weapon glow after a hand item was attached (flag set) or removed: 1, or -1 when no item is
    // held and no state skill effect either.
    static int RefreshEquipStateEffect(NetEntityClass2* entity, bool weaponEquipped);
    // A state skill's use by a player: phase 4 starts its glow, phase 1 ends it. Always true.
    static bool ApplyStateEffectEvent(NetEntityClass2* caster, int32_t skillId, int32_t phase);
    // The first held state skill effect (19073-19076, or 0), and the swing-trail texture the held effects
    // call for (null: the trail's own).
    static int32_t HeldStateSkill(const NetEntityClass2* entity);
    static const char* StateTrailTexture(const NetEntityClass2* entity);

    // The ambient category, once or looping, with the caller's minimum distance.
    static int PlayAmbientSound(const D3DXVECTOR3& position, const char* fileName, float volumeFactor,
                                float minDistance);
    static int PlayAmbientLoop(const D3DXVECTOR3& position, const char* fileName, float volumeFactor,
                               float minDistance);

    // Hits of a player's weapon at the target (weapon kinds 1-12; others play nothing).
    static int PlayWeaponHitSound(int32_t weaponKind, const EntityObjectClass* target,
                                  const CBiotic* attacker);
    static int PlayCriticalHitSound(int32_t weaponKind, const EntityObjectClass* target,
                                    const CBiotic* attacker);
    // The attacker's shout when the command's first target took a critical hit.
    static int PlayCriticalHitVoice(const NetCommandRecord& command);
    // A player target's block.
    static int PlayBlockSound(const EntityObjectClass* target);
    // The SkillSound.bin sound of a skill phase, at the caster raised by 100.
    static int PlaySkillSound(int32_t skillId, int32_t variant, const EntityObjectClass* caster,
                              int32_t phase);
    // The built-in sound of a skill phase (feature 81 off), at the caster raised by 100.
    static int PlayBuiltInSkillSound(int32_t skillId, const EntityObjectClass* caster, int32_t phase);
    static int PlaySpecialSkillSound(int32_t skillId, const EntityObjectClass* caster);
    // The weapon hit file for a variant number v (1..N of the kind); null when none.
    static const char* WeaponHitFile(int32_t weaponKind, int v, bool twinSwords);
    static int WeaponVariantCount(int32_t weaponKind);

    // The "SHOW_SOUND" overlay, once per frame.
    static void ShowSoundDebug();
    static const std::vector<SoundDebugRecord>& GetSoundDebugRecords();

    // An ambient sound object's frame (kind 17).
    static void UpdateAmbientObject(EntityObjectClass* entity);

    // A scripted effect owned by the caster, handed to the list: kind 1 a sealing square at the point,
    // 2 and 3 a walk of 6 or 7 steps from the caster to the target over the skill's length, 4 a meteor
    // shower at the point. Other kinds, and a missing list, caster or (walks) target, make nothing.
    static void CreateSpecialEffect(uint32_t skillId, int32_t kind, float x, float y, float z,
                                    EntityEffectList* list, EntityObjectClass* caster,
                                    EntityObjectClass* target);

    // ---- Skill and attack events shown on the entities (effects and sounds; no state of their own). ----
    // A skill record of the skill managers (cast, use, aura start and end, start, end): the caster's
    // effect of the phase, its sounds, the aura's target effect. Returns -1.
    static int32_t PresentSkillEvent(const SkillUseRecord& record);
    // The phases of an entity's skill action: cast (the cast effect), fire (the fire effect and sound),
    // the impact on every target of the command, and the cast broken off. Each returns the started
    // effect's handle or -1.
    static int32_t PresentSkillCast(const NetCommandRecord& command, EntityEffectList* list);
    static int32_t PresentSkillFire(const NetCommandRecord& command, EntityEffectList* list);
    static int32_t PresentSkillTargets(const NetCommandRecord& command, EntityEffectList* list);
    static int32_t StopSkillCastEffect(uint32_t skillId, uint32_t casterType, uint32_t casterId,
                                       EntityEffectList* list);
    static int32_t StopActionCastEffect(const NetCommandRecord& command, EntityEffectList* list);
    // A skill's or projectile's impact on one target: 1 when an effect started.
    static int32_t PresentSkillImpact(uint32_t skillId, EntityObjectClass* caster, EntityObjectClass* target);
    static void PlaySkillTargetEffect(EntityObjectClass* entity, uint32_t skillId);
    static void StopSkillTargetEffect(EntityObjectClass* entity, uint32_t skillId);
    static void GetSkillPhaseEffect(uint32_t skillId, int32_t phase, GameEffectEntry* out);
    static void GetSkillSecondPhaseEffect(uint32_t skillId, int32_t phase, GameEffectEntry* out);
    static void StopTransformedSkillEffects(uint32_t skillId, int32_t phase, EntityObjectClass* entity);
    // The effect names of table entries, "NoEffectFile" when absent.
    static std::string GetMonsterEffectName(int32_t monster, int32_t subtype);
    static std::string GetSkillEffectName(uint32_t skillId, int32_t subtype);
    static void PlayManaBurnLine(EntityObjectClass* caster, EntityObjectClass* target);
    static int32_t OnAttackBegin(const NetCommandRecord& command, EntityEffectList* list);
    // The game-effect subtype of a skill phase: 1 gives 17, 2 and 3 give 13, 4 gives 12, 6 gives 14,
    // 7 gives 16, 8 gives 15; any other phase is its own subtype.
    static int32_t PhaseSubtype(int32_t phase);

    // ---- Effect objects (kind 12) and the extra effect of static objects. ----
    // The EtcEffect.bin texture shift of the model's key on the entity's actor, once per life.
    static void CreateExtraEffect(EntityObjectClass* entity);
    // On within 25000 of the local player and inside the script's hour window, off otherwise; then
    // advances the object's effects (both held while the zone's guild war holds the object).
    static void UpdateEffectObject(EntityObjectClass* entity);
    // Queues an active object's effects for drawing when in view; the "SHOW_ALL_EFFECT_ENTITY_STATUS" line.
    static void RenderEffectObject(EntityObjectClass* entity);

    // ---- Attack hits, the attack shake and the table preview. ----
    // The hit of an attack on one target of the command: the target's hit light, the attacker's result
    // effects, the skill's and the weapon's hit effects on the given list, the result shown to the local
    // player, the hit sounds and a monster's attack effects. May clear the command's skill id so that
    // later targets of the same command leave out the skill's hit effect. Returns -1.
    static int32_t PresentAttackHit(NetCommandRecord& command, EntityEffectList* list, int index);
    // The camera shake and attack effect of the monsters that have one, on the update of their attack.
    static void PlayAttackShake(EntityObjectClass* entity);
    // Starts table entries on the local player: type 1 monster, 2 skill, 3 item, 4 etc, 5 pet, 6 trap,
    // 8 statue, 9 NPC, -1 every monster and then every skill entry; a key of 0 or less walks all keys of
    // types 1 and 2. A positive limit ends the walk once more than limit entries were started. Returns
    // the number started.
    static int PreviewEffectTable(int32_t type, int32_t key, int32_t limit);

private:
    inline static EffectSynthesizer* s_pInstance = nullptr;
};
