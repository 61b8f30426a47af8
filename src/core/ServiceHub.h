#pragma once
// The service hub: one slot per later subsystem's top-level manager, for the calls that earlier
// libraries make into subsystems above them. Each slot holds an abstract interface listing what the
// callers need; the composition root installs the subsystem (or its stand-in) at start-up. A slot
// asked for while empty answers with a null service that logs the slot's name once and does nothing.
// The interfaces name the callers' types only by pointer or reference, so the hub stays at the bottom.
#include <cstdint>
#include <string>
#include <vector>

#include "core/HalixID2.h"

class CItemIcon;
class CPlayer;
class CSkillIcon;
class EntityObjectClass;
class HalixItem;
class NetEntityClass2;
class SceneGraphEntity;
struct D3DXVECTOR3;
struct MapLoginEffect;
struct MapLoginSkillSlot;
struct NetCommandRecord;
struct PlayerUseItem;
struct ResHandle;
enum class EntityStateNotice;
class SheetClass;

// What every service says of itself: a stand-in answers while its subsystem is not running (the front
// end, a failed start-up), and names for each method it cannot answer the function that would.
class ServiceBase {
public:
    struct UnservedMethod {
        const char* method;
        const char* filler;
    };
    virtual ~ServiceBase() = default;
    virtual bool IsStandIn() const { return false; }
    virtual std::vector<UnservedMethod> UnservedMethods() const { return {}; }
};

// The sound system (HalixSoundSystem, the voices and the zone music player) as the interface,
// front-end, item, skill and shell code reach it. Channels are ints, -1 for none.
class SoundServices : public ServiceBase {
public:
    // A 2D interface sound (file under the interface sound folder, or "SystemVoice\..."): its channel,
    // -1 when it cannot play. A looping sound's channel is stopped later, fading over seconds above 0.
    virtual int PlayInterfaceSound(const char* fileName, bool loop = false, float fadeSeconds = 0.0f) = 0;
    virtual bool StopInterfaceSound(int channel, float fadeSeconds = 0.0f) = 0;
    // A 3D sound at a world position ("folder\file.wav" of the entity banks, or a bare file name).
    virtual int PlayEntitySound(const char* fileName, const D3DXVECTOR3& position, bool loop,
                                float minDistance, float maxDistance, float volumeScale, int priority) = 0;
    virtual bool StopEntitySound(int channel) = 0;
    virtual bool IsEntitySoundPlaying(int channel) = 0;
    virtual void StopAllSounds() = 0;
    // Entity sounds are silenced while a mini-game window holds the screen.
    virtual void SetEntitySoundsEnabled(bool enabled) = 0;

    // System voices ("SystemVoice\sys_voiceNN.wav") and the voice of a message text, each kept from
    // repeating within its delay: the channel, -1 when nothing played.
    virtual int PlaySystemVoice(const char* fileName) = 0;
    virtual int PlayMessageVoice(const char* text) = 0;

    // Music streams by their name under the music folder ("zone01.mp3", "JukeBox\...").
    virtual bool PlayMusic(const char* fileName, bool loop = false, float fadeSeconds = 0.0f) = 0;
    virtual bool IsMusicPlaying(const char* fileName) = 0;
    virtual bool StopMusic(const char* fileName, float fadeSeconds = 0.0f) = 0;
    // The world's background music: switch to the named track; the name now playing.
    virtual void ChangeBackgroundMusic(const char* fileName, int loop = 0) = 0;
    virtual std::string GetCurrentBackgroundMusic() = 0;

    // The player's settings, 0..1, and the reverb environment (0 off, 1..23 the presets).
    virtual void SetSoundVolume(float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float GetMusicVolume() = 0;
    virtual void SetSoundMute(bool mute) = 0;
    virtual void SetMusicMute(bool mute) = 0;
    virtual void SetMasterMute(bool mute) = 0;
    virtual bool SetReverbPreset(unsigned index) = 0;
    virtual void ResetReverb() = 0;
};

// The chat window set as the shell, items and entities reach it.
class ChatServices : public ServiceBase {
public:
    // A system line in the chat windows (kind 0: debug channel lines, 12: debug prints).
    virtual void AddSystemMessage(const char* text, int kind) = 0;
    // Puts the chat window in its input state and gives its input line the focus.
    virtual void OpenInput() = 0;
    // Processes a line as if typed into the chat window's input; false when there is no chat window.
    virtual bool ProcessInputText(const char* text) = 0;
};

// The skills, actions and combat effects (the skill slot managers, game effects, projectiles, fences
// and the skill queue) as the entities, the world, the items and the icons reach them.
class SkillServices : public ServiceBase {
public:
    // The local player's use of a skill from its icon; the checked form runs the precondition checks.
    virtual void UseSkill(int32_t skillId) = 0;
    virtual void UseSkillChecked(int32_t skillId) = 0;
    // A skill icon: the skill lock is set or the local player is using this skill; the skill's state
    // (1 drawn dark, 4 cooling; 0 when unknown); the cooling overlay.
    virtual bool IsSkillLocked(const CSkillIcon& icon) = 0;
    virtual int SkillState(const CSkillIcon& icon) = 0;
    virtual void DrawSkillCoolDown(const CSkillIcon& icon) = 0;

    // Another entity's skill slots and skill effects from its appearance record.
    virtual void AddRemoteSkill(NetEntityClass2* entity, const MapLoginSkillSlot& slot) = 0;
    virtual void AddSkillEffect(NetEntityClass2* entity, const MapLoginEffect& effect) = 0;
    // Re-selects the entity's state effect (after an equipment change).
    virtual void RefreshEntityStateEffect(NetEntityClass2* entity) = 0;
    // The weapon glow after the hand items were attached again (set) or taken off (clear).
    virtual int RefreshEquipStateEffect(NetEntityClass2* entity, bool weaponEquipped) = 0;

    // Game effects of the tables; a start answers false when the table has no such entry.
    // The statue's effect (type word, 8), an NPC's (code, subtype), an ETC effect on a player.
    virtual bool PlayStatueEffect(NetEntityClass2* statue, uint32_t typeWord) = 0;
    virtual bool PlayNpcEffect(EntityObjectClass* npc, int32_t code, int32_t subtype) = 0;
    virtual void PlayEtcEffect(CPlayer* player, int32_t id, int32_t subtype) = 0;
    virtual bool StartEntityEffect(SceneGraphEntity* entity, uint32_t id, uint32_t subtype) = 0;
    // A kind-49 box's opening effect; other kinds show nothing.
    virtual void PlayKind49EntityEffect(SceneGraphEntity* entity) = 0;
    virtual bool StartPositionEffect(const D3DXVECTOR3& position, uint32_t id, uint32_t subtype) = 0;
    virtual void StopEntityGameEffect(SceneGraphEntity* entity, uint32_t effectKey) = 0;

    // The local player's skill queue: its first entry (false when empty), whether it is busy, a learned
    // skill's reach before the 50-unit margin and whether it takes a target (false when not learned),
    // and the use of the first entry on its target (true when the use started).
    virtual bool FirstQueuedSkill(NetEntityClass2& entity, uint16_t* skillId, HalixID2* target) = 0;
    virtual bool IsSkillQueueBusy(NetEntityClass2& entity) = 0;
    virtual bool QueuedSkillInfo(NetEntityClass2& entity, uint16_t skillId, float* reach,
                                 bool* takesTarget) = 0;
    virtual bool UseQueuedSkill(NetEntityClass2& entity) = 0;
    // The actor's motion flag that, with a set-A effect, makes the entity face its walking direction.
    virtual bool ActorMotionFlag(NetEntityClass2& entity) = 0;
    // A player's speed with the additions of equipment, vehicle and item pet: the first speed rule
    // (v in, v out) and the second (v and the run speed in, v out).
    virtual float PlayerSpeedFirstRule(NetEntityClass2& entity, float v) = 0;
    virtual float PlayerSpeedSecondRule(NetEntityClass2& entity, float v, float runSpeed) = 0;
    // Circle fences: a player held in place; the local player's movement goal clamped to its fence
    // circle (left as it is when no fence holds it).
    virtual bool IsHoldingPlayer(NetEntityClass2& entity) = 0;
    virtual void ClampMoveTarget(D3DXVECTOR3* goal) = 0;
    // A fence skill's target taken into its caster's fence (nothing when the caster has none).
    virtual void HoldInFence(NetEntityClass2& caster, NetEntityClass2& target) = 0;

    // What the state handlers of server-driven entities ask and tell.
    virtual void Notice(NetEntityClass2* entity, EntityStateNotice notice, uint32_t arg) = 0;
    // The active hiding effect's id, -1 when none.
    virtual int GetHidingEffect(const NetEntityClass2* entity) = 0;
    // False for attack skills, for id 0 and for a skill the table does not know.
    virtual bool IsSupportSkill(const NetEntityClass2* entity, uint32_t skill) = 0;
    // The skill being cast and the serial of its target; false when none.
    virtual bool CastingSkill(const NetEntityClass2* entity, uint16_t* skill, uint32_t* targetSerial) = 0;
    // Skill table: kind (5 or 0x80000003 aim at the ground) and target flag (0: takes no target).
    virtual uint32_t SkillKind(uint16_t skill) = 0;
    virtual uint32_t SkillTargetFlag(uint16_t skill) = 0;
    // Whether a melee hit of a player may push the monster (the monster's effects, when one is given; the
    // fences).
    virtual bool MayPush(const NetEntityClass2* attacker, const NetEntityClass2* target) = 0;
    // The projectile controller's hold on a command's projectiles.
    virtual bool HasProjectile(const NetCommandRecord* command) = 0;
    virtual void DropCommandProjectiles(const NetCommandRecord* command) = 0;
    // The local player's hiding allowance: reset, and whether its second float is above the first.
    virtual void ResetHidingAllowance(NetEntityClass2* entity) = 0;
    virtual bool HidingAllowanceOver(const NetEntityClass2* entity) = 0;

    // A player's swing trails: stop (state 0x20001) or restart when an attack animation starts; the
    // drawing of what the player owns (swing trails near the camera, the fishing line).
    virtual void SwingTrails(CPlayer* player, bool restart) = 0;
    virtual void RenderSubsystems(CPlayer* player) = 0;

    // The scene graph's questions: battle-mode effects, an entity kept out of the local player's scene
    // by its effects, the projectiles' frame, and the entities waiting for their delayed removal
    // (taken out of that list).
    virtual bool HasBattleModeEffect(const SceneGraphEntity* entity) = 0;
    virtual bool ShouldHideEntity(const SceneGraphEntity* entity) = 0;
    virtual void UpdateProjectiles() = 0;
    virtual void RenderProjectiles() = 0;
    virtual std::vector<SceneGraphEntity*> TakeDelayedRemovals() = 0;
};

// The effect engine as the entities and the scene graph reach it.
class EffectServices : public ServiceBase {
public:
    // Starts the effect of that name on the entity, into its effect list.
    virtual void CreateNamedEffect(EntityObjectClass* entity, const char* name) = 0;
    // Stops every effect of the entity's effect list.
    virtual void StopAllEffects(EntityObjectClass* entity) = 0;
    // Draws the queued effect lists (after the scene's objects).
    virtual void RenderEffects() = 0;
};

// The mouse handler, picking and the targeting state of the entities (with the user-control manager
// that moves the local player), as the entities, the scene graph and the icons reach them.
class TargetingServices : public ServiceBase {
public:
    // The entity under the mouse and the selected entity; the empty id when none.
    virtual HalixID2 PickedEntity() = 0;
    virtual HalixID2 SelectedEntity() = 0;
    // Action 0 while the basic-action manager has a target: its picture and the distance to the target
    // in metres (negative when the target is gone). False without a target.
    virtual bool ActionTarget(ResHandle* picture, int* metres) = 0;

    // An entity's targeting state: its current, attackable and selected target (the empty id when
    // none), a new current target, and the clearing of its targets, its selected target and its
    // interaction mode.
    virtual HalixID2 GetTarget(const NetEntityClass2* entity) = 0;
    virtual HalixID2 GetAttackableTarget(const NetEntityClass2* entity) = 0;
    virtual HalixID2 GetSelectedTarget(const NetEntityClass2* entity) = 0;
    virtual void SetTarget(NetEntityClass2* entity, const HalixID2& id) = 0;
    virtual void SetSelectedTarget(NetEntityClass2* entity, const HalixID2& id) = 0;
    virtual void ClearTargets(NetEntityClass2* entity) = 0;
    virtual void ClearSelectedTarget(NetEntityClass2* entity) = 0;
    virtual void ResetInteractionMode(NetEntityClass2* entity) = 0;
    // The entity's choice of a target with the player's attack checks (an attackable one is then
    // approached and attacked); a change of target without them; its target state; its mark target
    // (the empty id when none); the system-clock seconds of its last attack request.
    virtual void SelectTargetChecked(NetEntityClass2* entity, NetEntityClass2* target) = 0;
    virtual void ChangeTarget(NetEntityClass2* entity, NetEntityClass2* target) = 0;
    virtual void SetTargetState(NetEntityClass2* entity, int32_t state) = 0;
    virtual HalixID2 GetMarkTarget(const NetEntityClass2* entity) = 0;
    virtual double GetAttackRequestTime(const NetEntityClass2* entity) = 0;
    // The player walks instead of running.
    virtual bool IsWalkMode(const NetEntityClass2* entity) = 0;
    // The destination marker of a ground click; a refused point (the player may not walk there) gets
    // the refused marker and is kept as the refused destination.
    virtual void ShowGroundMarker(NetEntityClass2* entity, const D3DXVECTOR3& point, bool refused) = 0;

    // The user-control manager: whether it exists, its keyboard-control, follow and camera modes, its
    // camera-hold flag (refreshed from the input devices on each ask), its keyboard-movement flag, and
    // whether its movement controller is active.
    virtual bool HasUserControl() = 0;
    virtual bool IsKeyboardControl() = 0;
    virtual bool IsFollowing() = 0;
    virtual bool IsCameraMode() = 0;
    virtual bool IsCameraHeld() = 0;
    virtual bool IsKeyboardMoving() = 0;
    virtual bool MovementActive() = 0;
    // The mouse handler's frame bracket around the scene graph's drawing.
    virtual void MouseFrame(bool begin) = 0;
    // A press a window lets through to the world: the world object under the cursor goes to the game
    // frame's world-click handling.
    virtual void ClickWorldUnderCursor() = 0;
};

// The item windows (inventory, cool-downs, use items) as the entities, the scene graph, the window
// manager and the icons reach them.
class ItemWindowServices : public ServiceBase {
public:
    // Stack count (attribute 9) of the item with the key, or -1 when no inventory holds it.
    virtual int ItemStackCount(const HalixID2& item) = 0;
    virtual void UseItem(HalixItem* item) = 0;
    // An item icon's cool-down overlay, drawn while one runs; true once the cool-down is over.
    virtual void DrawItemCoolDown(const CItemIcon& icon) = 0;
    virtual bool IsCoolDownOver(const CItemIcon& icon) = 0;
    // The local player's item slot manager recomputes the carried weight.
    virtual void UpdateCarriedWeight() = 0;
    // The item error text of a code.
    virtual void ShowItemError(int32_t code) = 0;
    // The player's vehicle use-item (false when none); whether the use item is being cast; the local
    // player casting it moved into a safe zone or onto a dungeon tile (the item side checks its cast
    // flags and pending request and sends the use).
    virtual bool GetUseItem(CPlayer* player, PlayerUseItem* use) = 0;
    virtual bool IsUseItemCasting(const NetEntityClass2* entity) = 0;
    // Whether the player's use item is idle (a hit may then show the struck reaction).
    virtual bool IsUseItemIdle(const NetEntityClass2* entity) = 0;
    virtual void UseItemMoved(NetEntityClass2& entity, bool inSafeZone, bool onDungeonTile) = 0;
    // The player ends its ride locally (it died): its vehicle use-item goes and the vehicle is taken off.
    virtual void CancelUseItem(NetEntityClass2& entity) = 0;
    // The local player used a world entity (a treasure box): the use request for it goes out.
    virtual bool UseEntity(const HalixID2& entity) = 0;
    // A nonzero code when the local player cannot take an item now.
    virtual int CheckCanObtainItem() = 0;
};

// The frame manager's screens as the network and the front end reach them: the current frame and
// sheet, the sheets of the current front-end frame, and the gate frame's login error box and loading
// sheet (the step the map-login chain waits for, and its failure).
class ScreenServices : public ServiceBase {
public:
    // 0 when there is none.
    virtual int32_t CurrentFrameId() = 0;
    virtual int32_t CurrentSheetId() = 0;
    // A sheet of the current system or gate frame by id, current or not; null when there is none.
    virtual SheetClass* FindSheet(int32_t sheetId) = 0;
    virtual bool GameFrameExists() = 0;
    // The gate's login error box for a gate error code; codes without a text show nothing.
    virtual void ShowLoginErrorBox(int32_t code) = 0;
    // The loading sheet, when the current frame has one: waits for `step` (0: answered) ...
    virtual void SetLoginStep(int32_t step) = 0;
    // ... or reports a failed login step (protocol 100: the step's time-out).
    virtual void ReportLoginFail(int32_t protocol, int32_t result) = 0;
};

class ServiceHub {
public:
    static ServiceHub& Get();

    SoundServices& Sound();
    ChatServices& Chat();
    SkillServices& Skills();
    EffectServices& Effects();
    TargetingServices& Targeting();
    ItemWindowServices& ItemWindows();
    // The installed services (null when empty); a test's fake puts the previous one back with them.
    SoundServices* InstalledSound() const { return m_pSound; }
    ChatServices* InstalledChat() const { return m_pChat; }
    SkillServices* InstalledSkills() const { return m_pSkills; }
    EffectServices* InstalledEffects() const { return m_pEffects; }
    TargetingServices* InstalledTargeting() const { return m_pTargeting; }
    ItemWindowServices* InstalledItemWindows() const { return m_pItemWindows; }
    void SetSound(SoundServices* service) { m_pSound = service; }
    void SetChat(ChatServices* service) { m_pChat = service; }
    void SetSkills(SkillServices* service) { m_pSkills = service; }
    void SetEffects(EffectServices* service) { m_pEffects = service; }
    void SetTargeting(TargetingServices* service) { m_pTargeting = service; }
    void SetItemWindows(ItemWindowServices* service) { m_pItemWindows = service; }
    ScreenServices& Screens();
    ScreenServices* InstalledScreens() const { return m_pScreens; }
    void SetScreens(ScreenServices* service) { m_pScreens = service; }

    struct Slot {
        std::string name;
        std::string subsystem;  // the subsystem whose top-level manager fills the slot
        bool installed = false;
        bool standIn = false;
        std::vector<ServiceBase::UnservedMethod> unserved;  // a stand-in's methods still waiting
    };
    // Every slot, for the wiring check.
    std::vector<Slot> Census() const;

private:
    SoundServices* m_pSound = nullptr;
    ChatServices* m_pChat = nullptr;
    SkillServices* m_pSkills = nullptr;
    EffectServices* m_pEffects = nullptr;
    TargetingServices* m_pTargeting = nullptr;
    ItemWindowServices* m_pItemWindows = nullptr;
    ScreenServices* m_pScreens = nullptr;
};

inline ServiceHub& Services() {
    return ServiceHub::Get();
}
