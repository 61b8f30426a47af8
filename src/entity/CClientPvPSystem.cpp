/*
 * Keeps one player's PvP state and answers whether another player may be targeted. Attack events
 * fill two expiring id sets and restart the mode timer; the checks read these together with the
 * flags and mode of both sides. The opponent is looked up in the scene on each call, and one that
 * is not found counts as having no flags and mode 0. The record lists are filled under m_Lock,
 * either added to from a raw block or replaced as a whole.
 */
#include "entity/CClientPvPSystem.h"

#include <algorithm>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityStateHooks.h"
#include "platform/win32/Time.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kInputLockSkill = 32830;

CPlayer* FindPlayerOf(const HalixID2* id) {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    if (!id || !scene) return nullptr;
    // A null id, a missing scene and an entity that is no CPlayer all end as null, which the
    // helpers below accept.
    return dynamic_cast<CPlayer*>(scene->FindPlayerById(id->m_ID));
}

bool HasFlag(const CPlayer* player, uint32_t bit) {
    // A null player reads as a flag that is off.
    return player && (player->GetPvpFlags() & bit) != 0;
}

bool HasInputLock(const CPlayer* player) {
    NetEntityStateHooks& hooks = GetNetEntityStateHooks();
    return player && hooks.hasSkillEffect && hooks.hasSkillEffect(player, kInputLockSkill);
}

}  // namespace

PvPSystemHooks& GetPvPSystemHooks() {
    static PvPSystemHooks hooks;
    return hooks;
}

CPVPSystem::~CPVPSystem() {
    m_RecordLists.Kills().Clear();
    m_RecordLists.Deaths().Clear();
    m_AggressorSets.Clear();
}

void CClientPvPSystem::ExpireAggressors() {
    m_AggressorSets.ExpireAll();
}

bool CClientPvPSystem::IsOwnerFlagBit0() const {
    return HasFlag(m_pOwner, CPlayer::kPvpOn);
}

bool CClientPvPSystem::IsOwnerFlagBit1() const {
    return HasFlag(m_pOwner, CPlayer::kPvpSecond);
}

bool CClientPvPSystem::IsOpponentFlagBit0(const HalixID2* id) const {
    return HasFlag(FindPlayerOf(id), CPlayer::kPvpOn);
}

bool CClientPvPSystem::IsOpponentFlagBit1(const HalixID2* id) const {
    return HasFlag(FindPlayerOf(id), CPlayer::kPvpSecond);
}

uint8_t CClientPvPSystem::GetOpponentState(const HalixID2* id) const {
    const CPlayer* player = FindPlayerOf(id);
    CClientPvPSystem* pvp = player ? player->GetPvPSystem() : nullptr;
    return pvp ? pvp->GetModeTimer().GetMode() : 0;
}

std::string CClientPvPSystem::GetOpponentName(const HalixID2* id) const {
    const CPlayer* player = FindPlayerOf(id);
    return player ? player->GetName() : std::string();
}

bool CClientPvPSystem::IsOwnerTypeBit0x800() const {
    // One bit is tested, not the whole race field: 0x0900 passes as well as 0x0800, but 0x8000
    // does not.
    return m_pOwner && m_pOwner->GetKind() == 3 && (m_pOwner->GetID().m_Type & 0x800) != 0;
}

bool CClientPvPSystem::BothFlagBit1(const HalixID2* id) const {
    return IsOwnerFlagBit1() && IsOpponentFlagBit1(id);
}

bool CClientPvPSystem::CanTarget(const HalixID2* id) {
    if (!IsInnocentTarget(id)) return false;
    const CPlayer* other = FindPlayerOf(id);
    if (!other) return true;
    PvPSystemHooks& hooks = GetPvPSystemHooks();
    // Without an owner or an installed hook the guild test is skipped and the locks decide.
    if (m_pOwner && hooks.alliedGuilds && hooks.alliedGuilds(m_pOwner->GetGuildId(), other->GetGuildId()))
        return false;
    // The lock counts on either side: a locked owner can target nobody, and a locked opponent
    // cannot be targeted.
    if (HasInputLock(other) || HasInputLock(m_pOwner)) return false;
    return true;
}

bool CClientPvPSystem::IsDuelReady(const HalixID2* id) {
    // The own mode must already be aggressor, so OnAttackedByChecked can renew a running aggressor
    // time through this test but cannot start one.
    return m_ModeTimer.GetMode() == CPvPModeTimer::kAggressor &&
           GetOpponentState(id) == CPvPModeTimer::kNormal && !IsOwnerFlagBit0() && !IsOpponentFlagBit0(id);
}

void CClientPvPSystem::SetOpponentAndMode(int32_t serial, int32_t mode, int32_t seconds) {
    m_Opponent = serial;
    // Set without a test for the fixed mode, unlike in the event handlers.
    m_ModeTimer.Set(mode, seconds);
}

void CClientPvPSystem::OnPvPEvent0(const uint8_t* block, int size) {
    // The id occupies bytes 12 to 15, so 16 bytes are enough and a block of 15 is ignored.
    if (!block || size < 16) return;
    m_Opponent = static_cast<int32_t>(ByteReader(block + 12, 4).U32());
    // In fixed mode the opponent above is still recorded; only the timer is left alone.
    if (m_ModeTimer.GetMode() != CPvPModeTimer::kFixed)
        m_ModeTimer.Set(CPvPModeTimer::kAggressor, kAggressorSeconds);
}

void CClientPvPSystem::OnPvPEvent1(const uint8_t* block, int size) {
    OnPvPEvent0(block, size);
}

void CClientPvPSystem::SetModeByCode(int32_t code) {
    if (code == 2)
        m_ModeTimer.Set(CPvPModeTimer::kAggressor, kAggressorSeconds);
    else if (code == 1)
        m_ModeTimer.Set(CPvPModeTimer::kNormal, 0);
}

void CClientPvPSystem::SetCounters(int32_t kills, int32_t deaths) {
    // Negative counts are stored as 0.
    m_Kills = std::max(kills, 0);
    m_Deaths = std::max(deaths, 0);
}

void CClientPvPSystem::StartCooldown(int32_t seconds) {
    m_CooldownStart = win32::timeGetTime();
    m_CooldownSeconds = seconds;
}

int32_t CClientPvPSystem::GetCooldownSeconds() {
    // The unsigned subtraction stays right when the millisecond clock wraps: a start at 0xFFFFFC18
    // read at 1000 gives 2000, so 2 seconds. Part seconds are dropped: after 2999 ms a cooldown of
    // 10 still shows 8.
    const int64_t passed = (win32::timeGetTime() - m_CooldownStart) / 1000;
    const int64_t left = static_cast<int64_t>(m_CooldownSeconds) - passed;
    if (left > 0) return static_cast<int32_t>(left);
    // Once seen as over, the cooldown is zeroed; otherwise it would seem to run again when the
    // clock comes round to the start value.
    m_CooldownSeconds = 0;
    return 0;
}

bool CClientPvPSystem::OnAttackedFirst(const HalixID2* id) {
    if (!id) return false;
    // Recorded before the checks, even when false is returned, because OnAttackedBy needs to know
    // who was struck first by this player.
    m_AggressorSets.TouchFirst(id->m_ID);
    // An opponent still in the second set fails CanTarget, so striking back at someone who
    // attacked first does not turn this player into an aggressor.
    if (m_ModeTimer.GetMode() == CPvPModeTimer::kFixed || BothFlagBit1(id) || !CanTarget(id)) return false;
    m_ModeTimer.Set(CPvPModeTimer::kAggressor, kAggressorSeconds);
    return true;
}

void CClientPvPSystem::OnSkillAttack(const HalixID2* id) {
    if (!id) return;
    // A skill attack skips the target checks of OnAttackedFirst: outside fixed mode it restarts
    // the aggressor time whoever was hit.
    m_AggressorSets.TouchFirst(id->m_ID);
    if (m_ModeTimer.GetMode() != CPvPModeTimer::kFixed)
        m_ModeTimer.Set(CPvPModeTimer::kAggressor, kAggressorSeconds);
}

void CClientPvPSystem::OnAttackedBy(const HalixID2* id) {
    // A player this one struck first is not noted as an attacker when it hits back, as long as its
    // id is in the first set.
    if (id && !m_AggressorSets.ContainsFirst(id->m_ID)) m_AggressorSets.TouchSecond(id->m_ID);
}

void CClientPvPSystem::OnAttackedByChecked(const HalixID2* id) {
    OnAttackedBy(id);
    if (!BothFlagBit1(id) && IsDuelReady(id)) m_ModeTimer.Set(CPvPModeTimer::kAggressor, kAggressorSeconds);
}

bool CClientPvPSystem::IsInnocentTarget(const HalixID2* id) {
    // An id in the second set belongs to someone who attacked first, so it is not innocent
    // whatever its flags and mode say.
    if (!id || m_AggressorSets.ContainsSecond(id->m_ID)) return false;
    return !IsOpponentFlagBit0(id) && !IsOwnerFlagBit0() && GetOpponentState(id) == CPvPModeTimer::kNormal;
}

size_t CClientPvPSystem::LoadRecords(std::span<const uint8_t> block, int32_t count) {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Only whole records count: 130 bytes hold 2 records of 59, and the last 12 bytes are ignored.
    // A count of 5 is then cut to 2, and a negative count becomes 0.
    const size_t held = block.size() / PvPRecord::kSize;
    size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
    if (wanted > held) {
        ClientLogOnce("pvp.record-count",
                      "pvp: record block says %d records but holds %zu; the rest is dropped", count, held);
        wanted = held;
    }
    for (size_t i = 0; i < wanted; ++i) {
        PvPRecord record;
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(i * PvPRecord::kSize), PvPRecord::kSize,
                    record.bytes.begin());
        // Must precede the add, so that the lists receive only texts that end inside their fields.
        record.TerminateTexts();
        // The lists are not emptied first, unlike in ReplaceRecords, so these records join the
        // ones already held.
        m_RecordLists.AddRecordFromBlock(record, nullptr);
    }
    m_ListsReady = 1;
    return wanted;
}

void CClientPvPSystem::ReplaceRecords(bool killList, const std::vector<PvPRecord>& records) {
    std::lock_guard<std::mutex> lock(m_Lock);
    CPvPRecordList& list = killList ? m_RecordLists.Kills() : m_RecordLists.Deaths();
    list.Clear();
    for (const PvPRecord& record : records) list.Add(record);
    // Set for an empty list too, so ready means that an answer was taken, not that there are
    // records.
    m_ListsReady = 1;
}

void CClientPvPSystem::SetPkState(uint32_t points, uint8_t state, uint32_t seconds) {
    m_PkPoints = points;
    // The cap keeps the cast from turning negative: 0xFFFFFFFF becomes 2147483647.
    m_ModeTimer.Set(state, static_cast<int32_t>(std::min<uint32_t>(seconds, 0x7FFFFFFF)));
}

bool CClientPvPSystem::GetKillRecord(size_t index, PvPRecord* out) const {
    return m_RecordLists.Kills().GetAt(index, out);
}

bool CClientPvPSystem::GetDeathRecord(size_t index, PvPRecord* out) const {
    return m_RecordLists.Deaths().GetAt(index, out);
}

bool CClientPvPSystem::FindDeathRecord(uint32_t serial, PvPRecord* out) const {
    return m_RecordLists.Deaths().Find(serial, out);
}

bool CClientPvPSystem::IsDeathRecordOpen(uint32_t serial) const {
    PvPRecord record;
    // A record is closed only with D set and E zero: D 1 with E 0 gives false, D 1 with E 1 gives
    // true. A serial without a record gives false.
    return FindDeathRecord(serial, &record) && (record.GetFlagD() == 0 || record.GetFlagE() != 0);
}
