#pragma once
// What a living entity aims at. Other entities only keep the current target the server's commands
// name; for the local player the record is the whole targeting front end (markers, click sound,
// selected and mark targets, refusals in the chat and the stop-attack request), reached through
// CPlayerTarget.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"

class CBiotic;
class CPlayer;
class NetEntityClass2;
class SceneGraphEntity;

// What the targeting rules ask of the libraries above the entities (input, party, guilds, siege, the
// game frame, the basic actions, the pursuit). The shell installs them.
struct TargetingHooks {
    // Force attack held (or implied by a battle zone).
    Hook<std::function<bool()>> forceAttack{"TargetingHooks.forceAttack"};
    // The local player's party holds the player of that serial (false without a party).
    Hook<std::function<bool(uint32_t serial)>> isPartyMember{"TargetingHooks.isPartyMember"};
    // Guild data: present at all, own guild, alliance guild, allied with the own guild.
    Hook<std::function<bool()>> hasGuildData{"TargetingHooks.hasGuildData"};
    Hook<std::function<bool(int32_t guildId)>> isMyGuild{"TargetingHooks.isMyGuild"};
    Hook<std::function<bool(int32_t guildId)>> isAllianceGuild{"TargetingHooks.isAllianceGuild"};
    Hook<std::function<bool(int32_t guildId)>> isAlliedWithMyGuild{"TargetingHooks.isAlliedWithMyGuild"};
    // The mode of a player's PvP mode timer (0 without one).
    Hook<std::function<int32_t(const CPlayer*)>> pvpMode{"TargetingHooks.pvpMode"};
    // The weapon type of the player's equipped weapon (0 without one).
    Hook<std::function<int32_t(const CPlayer*)>> weaponType{"TargetingHooks.weaponType"};
    // The game frame's cursor-pick byte is cleared on every change of target.
    Hook<std::function<void()>> clearCursorPick{"TargetingHooks.clearCursorPick"};
    // The basic actions: refresh the action on the selected target; drop the action's target flag.
    Hook<std::function<void(const HalixID2&)>> actOnTarget{"TargetingHooks.actOnTarget"};
    Hook<std::function<void()>> resetActionTarget{"TargetingHooks.resetActionTarget"};
    // Every change of the local player's target turns the basic actions' auto-run switch off.
    Hook<std::function<void()>> stopAutoRun{"TargetingHooks.stopAutoRun"};
    // The pursuit's immediate attack request of the entity on its current target.
    Hook<std::function<void(NetEntityClass2*)>> sendAttackRequest{"TargetingHooks.sendAttackRequest"};
    // The target state a siege building gives (castle binders, centres, doors, add-ons) for a player of
    // that guild; -1 leaves the state unchanged.
    Hook<std::function<int32_t(const NetEntityClass2* building, int32_t guildId)>> siegeTargetState{
        "TargetingHooks.siegeTargetState"};
    // The owning guild of an object that is not server-driven (0 when unknown).
    Hook<std::function<int32_t(const NetEntityClass2*)>> objectGuild{"TargetingHooks.objectGuild"};
    // The two terrain cursor decals of the local player; their release.
    Hook<std::function<void*(const char* file, const char* alphaFile, float range)>> createCursorDecal{
        "TargetingHooks.createCursorDecal"};
    Hook<std::function<void(void*)>> destroyCursorDecal{"TargetingHooks.destroyCursorDecal"};
};

TargetingHooks& GetTargetingHooks();

class CBioticTarget {
public:
    enum TargetState : int32_t {
        kNothing = 0,
        kApproachAndAttack = 1,
        kAttackRequested = 2,
        kChase = 3,
        kPickUp = 4,
        kUseOrTalk = 5,
        kUseTarget = 6,
    };
    static constexpr uint32_t kStopAttackMessage = 0x1308;
    // ETC effect ids of the markers.
    static constexpr uint32_t kMarkerPlayerOrNpc = 59;
    static constexpr uint32_t kMarkerMonster = 57;
    static constexpr uint32_t kMarkerGroundItem = 60;
    static constexpr uint32_t kMarkerExtra = 98;
    static constexpr uint32_t kGroundWalkable = 61;
    static constexpr uint32_t kGroundNoArea = 62;

    explicit CBioticTarget(CBiotic* owner);
    ~CBioticTarget();
    CBioticTarget(const CBioticTarget&) = delete;
    CBioticTarget& operator=(const CBioticTarget&) = delete;

    HalixID2 GetTarget() const { return m_CurrentTarget.IsNull() ? m_SecondaryTarget : m_CurrentTarget; }
    bool HasTarget() const { return !m_CurrentTarget.IsNull() || !m_SecondaryTarget.IsNull(); }
    bool HasCurrentTarget() const { return m_CurrentTarget.m_Type != 0; }
    HalixID2 GetAttackableTarget() const;
    bool HasAttackableTarget() const { return !GetAttackableTarget().IsNull(); }
    HalixID2 GetSelectedTarget() const;
    void ClearSelectedTarget() { m_SelectedTarget = HalixID2(); }
    HalixID2 GetPlayerMarkTarget() const { return m_MarkTarget; }
    void SetPlayerMarkTarget(const HalixID2& id);

    HalixID2 GetCurrentTarget() const { return m_CurrentTarget; }
    // What the server's commands name for entities other than the local player.
    void SetCurrentTarget(const HalixID2& id) { m_CurrentTarget = id; }
    HalixID2 GetPendingTarget() const { return m_PendingTarget; }
    void SetPendingTarget(const HalixID2& id) { m_PendingTarget = id; }
    void ClearPendingTarget() { m_PendingTarget = HalixID2(); }
    void SetSelectedTarget(const HalixID2& id);
    int32_t GetTargetState() const { return m_TargetState; }
    void SetTargetState(int32_t value);
    HalixID2 GetSecondaryTarget() const { return m_SecondaryTarget; }
    // Nothing in the client sets a secondary target; it is read, expired and cleared only.
    void SetSecondaryTargetForTesting(const HalixID2& id, float now) {
        m_SecondaryTarget = id;
        m_fSecondaryTargetTime = now;
    }
    void ExpireSecondaryTarget();
    void ClearTargets();

    float GetAttackRequestTime() const { return m_fAttackRequestTime; }
    void SetAttackRequestTime(float seconds) { m_fAttackRequestTime = seconds; }
    bool IsNoAreaFlag() const { return m_bNoAreaFlag != 0; }
    void SetNoAreaFlag(bool on) { m_bNoAreaFlag = on ? 1 : 0; }
    // Switched by the staff's screen-capture commands; nothing reads it.
    bool IsDisplayed() const { return m_bDisplay != 0; }
    void SetDisplayed(bool on) { m_bDisplay = on ? 1 : 0; }
    // The ground point the player clicked but may not walk to.
    void SetNoAreaPoint(float x, float y, float z) {
        m_NoAreaPoint[0] = x;
        m_NoAreaPoint[1] = y;
        m_NoAreaPoint[2] = z;
    }
    const float* GetNoAreaPoint() const { return m_NoAreaPoint; }
    HalixID2 GetMarkedEntityId() const { return m_MarkedEntityId; }
    uint32_t GetMarkerEffect() const { return m_MarkerEffect; }
    uint32_t GetExtraMarkerEffect() const { return m_ExtraMarkerEffect; }
    bool HasCursorDecals() const { return m_pTerrainCursor != nullptr || m_pNoAreaCursor != nullptr; }

    // A global flag of the game: while set, giving up an attack sends no stop-attack request. No
    // message sets it in the client.
    static void SetStopAttackSuppressedForTesting(bool on) { s_bStopAttackSuppressed = on; }
    static bool IsStopAttackSuppressed() { return s_bStopAttackSuppressed; }

    CBiotic* GetOwner() const { return m_pOwner; }

private:
    friend class CPlayerTarget;
    bool OwnerIsLocalPlayer() const;
    void SendStopAttackIfRunning();
    void StopMarkersOnMarkedEntity();

    inline static bool s_bStopAttackSuppressed = false;

    float m_fAttackRequestTime = 0.0f;
    HalixID2 m_CurrentTarget;
    HalixID2 m_PendingTarget;
    uint32_t m_MarkerEffect = 0;
    HalixID2 m_MarkedEntityId;
    uint32_t m_ExtraMarkerEffect = 0;
    CBiotic* m_pOwner;
    HalixID2 m_SecondaryTarget;
    float m_fSecondaryTargetTime = 0.0f;
    HalixID2 m_SelectedTarget;
    HalixID2 m_MarkTarget;
    int32_t m_TargetState = kNothing;
    uint8_t m_bNoAreaFlag = 0;
    uint8_t m_bDisplay = 1;
    float m_NoAreaPoint[3] = {};
    void* m_pTerrainCursor = nullptr;
    void* m_pNoAreaCursor = nullptr;
};

// The local player's targeting operations on its record; for another owner they do the parts that
// are not the local player's.
class CPlayerTarget {
public:
    explicit CPlayerTarget(CBioticTarget& record) : m_Record(record) {}

    void SetTarget(NetEntityClass2* entity);
    void ChangeTarget(NetEntityClass2* entity);
    void SelectTargetChecked(NetEntityClass2* entity);
    void SelectAndAttack(NetEntityClass2* entity);
    void ShowGroundMarker(float x, float y, float z);
    void StopOwnMarkerEffects();
    void CreateCursorDecals();

private:
    // A refusal line in the chat; the text goes out as text, never as a format.
    static void Refuse(int32_t textId);
    // Clears the cursor pick and changes to the entity (or clears the targets without one); true when
    // the record is the local player's, whose choice goes on.
    bool ChangeTargetOfLocalPlayer(NetEntityClass2* entity);

    CBioticTarget& m_Record;
};
