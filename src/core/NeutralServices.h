#pragma once
// Services that answer as if their subsystem held nothing: no skill, no effect, no target, no item
// (the answers an unset hook gave its caller). The hub's empty slots and the stand-ins of subsystems
// that are not running are these; each names the operation it was asked through Unserved, which logs.
// A test's fake derives from one and overrides only what it records.
#include "core/ServiceHub.h"

// Nothing plays: channels -1, queries false, settings ignored.
class NeutralSoundServices : public SoundServices {
public:
    // The default arguments stand only on SoundServices. A call through that interface may leave
    // out loop and fadeSeconds, while a call through this class must pass them, because an
    // override does not inherit defaults.
    int PlayInterfaceSound(const char* fileName, bool loop, float fadeSeconds) override;
    bool StopInterfaceSound(int channel, float fadeSeconds) override;
    int PlayEntitySound(const char* fileName, const D3DXVECTOR3& position, bool loop, float minDistance,
                        float maxDistance, float volumeScale, int priority) override;
    bool StopEntitySound(int channel) override;
    bool IsEntitySoundPlaying(int channel) override;
    void StopAllSounds() override;
    void SetEntitySoundsEnabled(bool enabled) override;
    int PlaySystemVoice(const char* fileName) override;
    int PlayMessageVoice(const char* text) override;
    bool PlayMusic(const char* fileName, bool loop, float fadeSeconds) override;
    bool IsMusicPlaying(const char* fileName) override;
    bool StopMusic(const char* fileName, float fadeSeconds) override;
    void ChangeBackgroundMusic(const char* fileName, int loop) override;
    std::string GetCurrentBackgroundMusic() override;
    void SetSoundVolume(float volume) override;
    void SetMusicVolume(float volume) override;
    void SetMasterVolume(float volume) override;
    float GetMusicVolume() override;
    void SetSoundMute(bool mute) override;
    void SetMusicMute(bool mute) override;
    void SetMasterMute(bool mute) override;
    bool SetReverbPreset(unsigned index) override;
    void ResetReverb() override;

protected:
    // The body is empty, so a derived class that does not override the hook stays silent. Each of
    // the five classes declares its own hook and no common base has one, so a mixed set of fakes
    // needs one override per class.
    virtual void Unserved(const char* /*operation*/) {}
};

// A new pure virtual in SkillServices has to be answered here too, or EmptySkills in the hub
// becomes abstract and stops compiling.
class NeutralSkillServices : public SkillServices {
public:
    void UseSkill(int32_t skillId) override;
    void UseSkillChecked(int32_t skillId) override;
    bool IsSkillLocked(const CSkillIcon& icon) override;
    int SkillState(const CSkillIcon& icon) override;
    void DrawSkillCoolDown(const CSkillIcon& icon) override;
    void AddRemoteSkill(NetEntityClass2* entity, const MapLoginSkillSlot& slot) override;
    void AddSkillEffect(NetEntityClass2* entity, const MapLoginEffect& effect) override;
    void RefreshEntityStateEffect(NetEntityClass2* entity) override;
    int RefreshEquipStateEffect(NetEntityClass2* entity, bool weaponEquipped) override;
    bool PlayStatueEffect(NetEntityClass2* statue, uint32_t typeWord) override;
    bool PlayNpcEffect(EntityObjectClass* npc, int32_t code, int32_t subtype) override;
    void PlayEtcEffect(CPlayer* player, int32_t id, int32_t subtype) override;
    bool StartEntityEffect(SceneGraphEntity* entity, uint32_t id, uint32_t subtype) override;
    void PlayKind49EntityEffect(SceneGraphEntity* entity) override;
    bool StartPositionEffect(const D3DXVECTOR3& position, uint32_t id, uint32_t subtype) override;
    void StopEntityGameEffect(SceneGraphEntity* entity, uint32_t effectKey) override;
    // False says the queue is empty, so the result has to be tested before *skillId or *target is
    // read.
    bool FirstQueuedSkill(NetEntityClass2& entity, uint16_t* skillId, HalixID2* target) override;
    bool IsSkillQueueBusy(NetEntityClass2& entity) override;
    bool QueuedSkillInfo(NetEntityClass2& entity, uint16_t skillId, float* reach, bool* takesTarget) override;
    bool UseQueuedSkill(NetEntityClass2& entity) override;
    bool ActorMotionFlag(NetEntityClass2& entity) override;
    // The result is the speed itself, not a bonus to add: with no additions the given speed comes
    // back, while a zero would mean no speed at all.
    float PlayerSpeedFirstRule(NetEntityClass2& entity, float v) override;
    float PlayerSpeedSecondRule(NetEntityClass2& entity, float v, float runSpeed) override;
    bool IsHoldingPlayer(NetEntityClass2& entity) override;
    void ClampMoveTarget(D3DXVECTOR3* goal) override;
    void HoldInFence(NetEntityClass2& caster, NetEntityClass2& target) override;
    void Notice(NetEntityClass2* entity, EntityStateNotice notice, uint32_t arg) override;
    // None is -1 rather than 0, so the result cannot be tested as a bool.
    int GetHidingEffect(const NetEntityClass2* entity) override;
    bool IsSupportSkill(const NetEntityClass2* entity, uint32_t skill) override;
    bool CastingSkill(const NetEntityClass2* entity, uint16_t* skill, uint32_t* targetSerial) override;
    uint32_t SkillKind(uint16_t skill) override;
    uint32_t SkillTargetFlag(uint16_t skill) override;
    bool MayPush(const NetEntityClass2* attacker, const NetEntityClass2* target) override;
    bool HasProjectile(const NetCommandRecord* command) override;
    void DropCommandProjectiles(const NetCommandRecord* command) override;
    void ResetHidingAllowance(NetEntityClass2* entity) override;
    bool HidingAllowanceOver(const NetEntityClass2* entity) override;
    void SwingTrails(CPlayer* player, bool restart) override;
    void RenderSubsystems(CPlayer* player) override;
    bool HasBattleModeEffect(const SceneGraphEntity* entity) override;
    bool ShouldHideEntity(const SceneGraphEntity* entity) override;
    void UpdateProjectiles() override;
    void RenderProjectiles() override;
    // The list is returned by value and leaves the service with the call, so the caller has to
    // deal with what it gets; an empty vector means nothing waits.
    std::vector<SceneGraphEntity*> TakeDelayedRemovals() override;

protected:
    virtual void Unserved(const char* /*operation*/) {}
};

// All three operations return nothing, so a caller cannot tell from the call that no effect was
// started or drawn; the Unserved hook is what shows it.
class NeutralEffectServices : public EffectServices {
public:
    void CreateNamedEffect(EntityObjectClass* entity, const char* name) override;
    void StopAllEffects(EntityObjectClass* entity) override;
    void RenderEffects() override;

protected:
    virtual void Unserved(const char* /*operation*/) {}
};

class NeutralTargetingServices : public TargetingServices {
public:
    HalixID2 PickedEntity() override;
    HalixID2 SelectedEntity() override;
    // Two outcomes share the true result: with a live target *metres is its distance, and with a
    // target that is gone it is negative. False means there is no target, and neither output
    // should be read then.
    bool ActionTarget(ResHandle* picture, int* metres) override;
    HalixID2 GetTarget(const NetEntityClass2* entity) override;
    HalixID2 GetAttackableTarget(const NetEntityClass2* entity) override;
    HalixID2 GetSelectedTarget(const NetEntityClass2* entity) override;
    void SetTarget(NetEntityClass2* entity, const HalixID2& id) override;
    void SetSelectedTarget(NetEntityClass2* entity, const HalixID2& id) override;
    void ClearTargets(NetEntityClass2* entity) override;
    void ClearSelectedTarget(NetEntityClass2* entity) override;
    void ResetInteractionMode(NetEntityClass2* entity) override;
    void SelectTargetChecked(NetEntityClass2* entity, NetEntityClass2* target) override;
    void ChangeTarget(NetEntityClass2* entity, NetEntityClass2* target) override;
    void SetTargetState(NetEntityClass2* entity, int32_t state) override;
    HalixID2 GetMarkTarget(const NetEntityClass2* entity) override;
    double GetAttackRequestTime(const NetEntityClass2* entity) override;
    bool IsWalkMode(const NetEntityClass2* entity) override;
    void ShowGroundMarker(NetEntityClass2* entity, const D3DXVECTOR3& point, bool refused) override;
    bool HasUserControl() override;
    bool IsKeyboardControl() override;
    bool IsFollowing() override;
    bool IsCameraMode() override;
    bool IsCameraHeld() override;
    bool IsKeyboardMoving() override;
    bool MovementActive() override;
    void MouseFrame(bool begin) override;
    void ClickWorldUnderCursor() override;

protected:
    virtual void Unserved(const char* /*operation*/) {}
};

class NeutralItemWindowServices : public ItemWindowServices {
public:
    // -1 and 0 differ: -1 says that no inventory holds the item, while 0 would be a count.
    int ItemStackCount(const HalixID2& item) override;
    void UseItem(HalixItem* item) override;
    void DrawItemCoolDown(const CItemIcon& icon) override;
    bool IsCoolDownOver(const CItemIcon& icon) override;
    void UpdateCarriedWeight() override;
    void ShowItemError(int32_t code) override;
    bool GetUseItem(CPlayer* player, PlayerUseItem* use) override;
    bool IsUseItemCasting(const NetEntityClass2* entity) override;
    bool IsUseItemIdle(const NetEntityClass2* entity) override;
    void UseItemMoved(NetEntityClass2& entity, bool inSafeZone, bool onDungeonTile) override;
    void CancelUseItem(NetEntityClass2& entity) override;
    bool UseEntity(const HalixID2& entity) override;
    // A code and not a success flag: 0 lets the local player take an item, and a nonzero value
    // says it cannot.
    int CheckCanObtainItem() override;

protected:
    virtual void Unserved(const char* /*operation*/) {}
};
