#pragma once
// A player's PvP rules: its mode with the mode timer, who attacked whom first (two 40-second sets),
// its kill and death counters and the two record lists the PvP windows show. The attack rules read the
// mode; the attack results and the PvP messages feed it; the player update expires the sets and
// returns a mode 2 that ran out to normal.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "effect/TimedIdSetPair.h"
#include "entity/CPvPModeTimer.h"
#include "entity/CPvPRecordList.h"

class CPlayer;

// What the rules ask of the guilds (the windows' guild data), installed by the window library.
struct PvPSystemHooks {
    Hook<std::function<bool(int32_t guildA, int32_t guildB)>> alliedGuilds{"PvPSystemHooks.alliedGuilds"};
    // The kill-list windows and the recharge window take a list the server sent.
    Hook<std::function<void()>> refreshWindows{"PvPSystemHooks.refreshWindows"};
};
PvPSystemHooks& GetPvPSystemHooks();

class CPVPSystem {
public:
    static constexpr int32_t kAggressorSeconds = 40;

    CPVPSystem() = default;
    virtual ~CPVPSystem();
    CPVPSystem(const CPVPSystem&) = delete;
    CPVPSystem& operator=(const CPVPSystem&) = delete;

    CPvPModeTimer& GetModeTimer() { return m_ModeTimer; }
    int32_t GetOpponent() const { return m_Opponent; }
    int32_t GetKills() const { return m_Kills; }
    int32_t GetDeaths() const { return m_Deaths; }
    bool AreListsReady() const { return m_ListsReady != 0; }
    CPvPRecordLists& GetRecordLists() { return m_RecordLists; }
    TimedIdSetPair& GetAggressorSets() { return m_AggressorSets; }

protected:
    int32_t m_Opponent = 0;
    int32_t m_Kills = 0;
    int32_t m_Deaths = 0;
    CPvPRecordLists m_RecordLists;
    // First: players this player attacked before they attacked it; second: those who attacked it first.
    TimedIdSetPair m_AggressorSets;
    CPvPModeTimer m_ModeTimer;
    uint32_t m_ListsReady = 0;
    std::mutex m_Lock;
};

class CClientPvPSystem : public CPVPSystem {
public:
    explicit CClientPvPSystem(CPlayer* owner) : m_pOwner(owner) {}

    virtual void ExpireAggressors();
    virtual bool IsOwnerFlagBit0() const;
    virtual bool IsOwnerFlagBit1() const;
    virtual bool IsOpponentFlagBit0(const HalixID2* id) const;
    virtual bool IsOpponentFlagBit1(const HalixID2* id) const;
    virtual uint8_t GetOpponentState(const HalixID2* id) const;
    virtual std::string GetOpponentName(const HalixID2* id) const;
    virtual bool IsOwnerTypeBit0x800() const;
    virtual bool CanTarget(const HalixID2* id);
    virtual bool IsDuelReady(const HalixID2* id);

    void SetOpponentAndMode(int32_t serial, int32_t mode, int32_t seconds);
    // A PvP event the server tells about this player (its 21-byte block: the other entity's id at 12):
    // the other entity is recorded and, unless the mode is fixed (3), the aggressor time restarts.
    void OnPvPEvent0(const uint8_t* block, int size);
    void OnPvPEvent1(const uint8_t* block, int size);
    // 2: aggressor for 40 seconds; 1: normal; other codes change nothing.
    void SetModeByCode(int32_t code);
    void SetCounters(int32_t kills, int32_t deaths);
    void StartCooldown(int32_t seconds);
    int32_t GetCooldownSeconds();
    bool OnAttackedFirst(const HalixID2* id);
    void OnSkillAttack(const HalixID2* id);
    void OnAttackedBy(const HalixID2* id);
    void OnAttackedByChecked(const HalixID2* id);
    bool IsInnocentTarget(const HalixID2* id);
    // The server's record block: count records of 59 bytes. A count that the block cannot hold is cut
    // to what it holds (and logged); texts are ended inside their fields. Returns the records taken.
    size_t LoadRecords(std::span<const uint8_t> block, int32_t count);
    // The server's whole list (the kill list or the death list), in the order sent; at most 50 are kept.
    void ReplaceRecords(bool killList, const std::vector<PvPRecord>& records);
    // The PK points, and the mode timer restarted with the state and its seconds.
    void SetPkState(uint32_t points, uint8_t state, uint32_t seconds);
    uint32_t GetPkPoints() const { return m_PkPoints; }
    bool GetKillRecord(size_t index, PvPRecord* out) const;
    bool GetDeathRecord(size_t index, PvPRecord* out) const;
    bool FindDeathRecord(uint32_t serial, PvPRecord* out) const;
    bool IsDeathRecordOpen(uint32_t serial) const;

    CPlayer* GetOwner() const { return m_pOwner; }
    uint32_t GetChaseId() const { return m_ChaseId; }
    void SetChaseId(uint32_t id) { m_ChaseId = id; }
    // The three values of the last challenge another player sent (the challenge box answers with them).
    void SetChallenge(uint32_t a, uint32_t b, uint32_t c) { m_Challenge = {a, b, c}; }
    const std::array<uint32_t, 3>& GetChallenge() const { return m_Challenge; }

private:
    bool BothFlagBit1(const HalixID2* id) const;

    CPlayer* m_pOwner = nullptr;
    // The opponent the PvP window chose to chase (the teleport request and its answer carry it).
    uint32_t m_ChaseId = 0;
    uint32_t m_PkPoints = 0;
    std::array<uint32_t, 3> m_Challenge{};
    uint32_t m_CooldownStart = 0;
    int32_t m_CooldownSeconds = 0;
};
