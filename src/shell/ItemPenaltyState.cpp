/*
 * Hands values from player-state messages to whatever shows or enforces them: the item slot
 * manager, the timer, a few windows and a player's PvP state. Targets are looked up on each call
 * and skipped when absent. Where a member keeps the value, it is stored before the lookup, so it
 * is kept even with no target to tell.
 */
#include "shell/ItemPenaltyState.h"

#include "core/ByteReader.h"
#include "core/CTimer.h"
#include "core/PerformanceTime.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "item/HalixItemSlotManager.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUIAssassinKillPoint.h"
#include "windows/hud/CUIGMBlackPoint.h"
#include "windows/hud/CUIWatch.h"
#include "windows/npc/CUITicketWindow.h"
#include "world/SceneGraphClass.h"

void ItemPenaltyState::SetTimedPenalty(uint32_t minutes) {
    // The member holds seconds while the item manager is given minutes: 5 is kept as 300 here and
    // passed on as 5.
    m_PenaltySeconds = minutes * 60;
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    if (!items) return;
    items->StartTimedBan(static_cast<int32_t>(minutes));
    items->SetTimedBanStart(static_cast<float>(GetPerformanceTime()));
}

void ItemPenaltyState::SetPenaltyFlag(bool set) {
    m_PenaltyFlag = set;
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->SetBlockFlag(set ? 1 : 0);
}

void ItemPenaltyState::ShowDemeritPoints(uint32_t points) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (auto* window =
            windows ? dynamic_cast<CUIGMBlackPoint*>(windows->FindWindowById(CUIGMBlackPoint::kWindowId))
                    : nullptr)
        window->SetCurrentPoints(static_cast<int32_t>(points));
}

void ItemPenaltyState::SetServerTime(uint32_t time) {
    m_ServerTime = time;
    if (CTimer* timer = CTimer::GetInstance()) timer->SetServerTime(time);
    if (CUIWatch* watch = CUIWatch::Find()) watch->UpdateTime();
}

void ItemPenaltyState::SetKillPoints(uint32_t kept, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    if (CUIAssassinKillPoint* window = CUIAssassinKillPoint::Find())
        window->SetKillCounts(kept, {static_cast<int32_t>(a), static_cast<int32_t>(b),
                                     static_cast<int32_t>(c), static_cast<int32_t>(d)});
}

void ItemPenaltyState::SetKillRanking(const std::array<KillRankingSlot, 3>& slots) {
    m_Ranking = slots;
    CUIAssassinKillPoint* window = CUIAssassinKillPoint::Find();
    if (!window) return;
    std::array<CUIAssassinKillPoint::RankingRecord, 3> records{};
    // The slots are copied field by field into the window's own record type, and index i stays the
    // same place in both arrays.
    for (size_t i = 0; i < slots.size(); ++i)
        records[i] = {slots[i].rank, slots[i].playerId, slots[i].valueA, slots[i].valueB};
    window->SetRanking(records);
}

void ItemPenaltyState::ShowRankNotice(uint32_t rankedId, uint32_t namedId) {
    if (CUIAssassinKillPoint* window = CUIAssassinKillPoint::Find())
        window->ShowKillNotice(rankedId, namedId);
}

void ItemPenaltyState::OnWaterTempleAnswer(uint8_t code) {
    if (CUIWarterTemple_Enter* temple = CUIWarterTemple_Enter::Find()) temple->OnEnterAnswer(code);
}

void ItemPenaltyState::OnPvPEvent(uint32_t playerId, uint32_t kind, const uint8_t* block, int size) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // The block must reach 16 bytes because the reads below end there: 8 skipped, then two 32-bit
    // words.
    if (!block || size < 16 || !graph || !CPlayer::GetLocalPlayer()) return;
    auto* player = dynamic_cast<CPlayer*>(graph->FindPlayerById(playerId));
    CClientPvPSystem* pvp = player ? player->GetPvPSystem() : nullptr;
    if (!pvp) return;
    ByteReader r(block, static_cast<size_t>(size));
    r.Seek(8);
    // The type is read in its own statement because C++ leaves the evaluation order of constructor
    // arguments open; two reads inside the parentheses could swap type and id.
    const uint32_t type = r.U32();
    const HalixID2 other(type, r.U32());
    if (kind == 1)
        pvp->OnAttackedFirst(&other);
    else if (kind == 0)
        pvp->OnSkillAttack(&other);
}
