/*
 * Carries player state to the parts of the client that hold or show it: costume display, PvP
 * events, mutes and penalties, points, rankings, the clock, chat lines and notice boxes. Other
 * players are found by serial id through the scene graph, and the local player's bans through its
 * item slots. Targets are looked up at each call, and a missing one usually means that the call
 * has no effect. Points and rankings go straight to their windows and are not kept here, so a
 * window created later does not receive earlier values from this code.
 */
#include "shell/ClientPlayerState.h"

#include <string>

#include "core/CTimer.h"
#include "core/ClientLog.h"
#include "core/FormatText.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "entity/HalixActorClass.h"
#include "item/CEquipManager.h"
#include "item/EntityEquipSide.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "net/CDisposer.h"
#include "net/NetEntityLink.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "windows/chat/CChatWindows.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CUIAssassinKillPoint.h"
#include "windows/hud/CUIGMBlackPoint.h"
#include "windows/hud/CUIWatch.h"
#include "windows/npc/CUITicketWindow.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int32_t kInfoKind = 12;
constexpr uint32_t kCostumeShownBit = 0x10;
constexpr int kCostumeSlot = 14;
constexpr int kArmourSlots[] = {1, 2, 3, 4};
constexpr int kCostumeSlots[] = {7, 8, 14, 28};
constexpr int32_t kNoticeBoxKind = 33;

std::string StateText(int id) {
    CDisposer* disposer = CDisposer::GetInstance();
    // Without a disposer the text is empty, so the lines built from it still appear but lack their
    // labels.
    return disposer ? disposer->Text(id) : std::string();
}

CPlayer* PlayerBySerial(uint32_t serialId) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // The cast also turns an object that is not a CPlayer into null, so callers treat it like an
    // unknown id.
    return graph ? dynamic_cast<CPlayer*>(graph->FindPlayerById(serialId)) : nullptr;
}

// Takes the listed slots' items off the player's model (meshes hidden) or puts them on.
void DressSlots(CPlayer& player, const int (&slots)[4], bool on) {
    CEquipManager* equip = CEquipManager::GetInstance();
    HalixActorClass* actor = player.GetActor();
    const HalixItemSlotManager* items = player.GetItemSlots();
    // While the model is not loaded this changes nothing, and SetCharOptions still answers true
    // because the player has been given the option word by then.
    if (!equip || !actor || !actor->CheckLoaded() || !items) return;
    EntityEquipSide side(&player);
    for (int slot : slots)
        if (HalixItem* item = items->GetItem(HalixItemSlotManager::kEquipInven, slot))
            equip->EquipItem(&side, actor->GetActorInstance(), on ? item : nullptr, on ? nullptr : item, slot,
                             true);
}

std::string Money(uint64_t amount) {
    std::string out;
    FontClass::FormatMoney(out, static_cast<int64_t>(amount));
    return out;
}

}  // namespace

// False means only that no such player is in the scene; a player that cannot be dressed yet still
// counts as done.
bool ClientPlayerState::SetCharOptions(uint32_t serialId, uint32_t optionWord) {
    CPlayer* player = PlayerBySerial(serialId);
    if (!player) return false;
    player->SetCharOptions(optionWord);
    player->SetCharacterOptions(static_cast<int32_t>(optionWord));
    if (!player->GetItemSlots()) return true;
    if (optionWord & kCostumeShownBit) {
        // Armour is hidden only when slot 14 is filled. With costume items in slots 7 and 8 alone,
        // those are put on and the armour stays, so the body is not left bare.
        if (player->GetItemSlots()->GetItem(HalixItemSlotManager::kEquipInven, kCostumeSlot))
            DressSlots(*player, kArmourSlots, false);
        DressSlots(*player, kCostumeSlots, true);
    } else {
        DressSlots(*player, kCostumeSlots, false);
        DressSlots(*player, kArmourSlots, true);
    }
    return true;
}

void ClientPlayerState::OnPvPEvent(uint32_t playerId, uint32_t kind, const uint8_t* block, int size) {
    // The event may concern another player, yet it is dropped until a local player exists.
    if (!CPlayer::GetLocalPlayer() || !block) return;
    CPlayer* player = PlayerBySerial(playerId);
    CClientPvPSystem* pvp = player ? player->GetPvPSystem() : nullptr;
    if (!pvp) return;
    // Kinds other than 0 and 1 are ignored.
    if (kind == 1)
        pvp->OnPvPEvent1(block, size);
    else if (kind == 0)
        pvp->OnPvPEvent0(block, size);
}

void ClientPlayerState::SetEntityStates(uint32_t typeWord, uint32_t id, uint8_t stateA, uint8_t stateB) {
    NetEntityLink::Get().SetEntityStates(HalixID2(typeWord, id), stateA, stateB);
}

std::string ClientPlayerState::LocalPlayerName() const {
    NetEntityLink& link = NetEntityLink::Get();
    const HalixID2 local = link.LocalPlayerKey();
    // A null key means there is no local player yet, and the name is then empty.
    return local.IsNull() ? std::string() : link.DisplayName(local);
}

void ClientPlayerState::StartMute(uint32_t minutes) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->StartMute(static_cast<int>(minutes));
}

void ClientPlayerState::PrintChat(int32_t kind, const std::string& line) {
    Services().Chat().AddSystemMessage(line.c_str(), kind);
}

void ClientPlayerState::ShowNoticeBox(const std::string& text, int32_t code) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    CUIMsgBox* box = boxes ? boxes->ShowMessageBox(0, kNoticeBoxKind, HalixID2(0x10000, code | 0x1B58), 0, 0,
                                                   0, 0, text.c_str(), true, false, 0.0f)
                           : nullptr;
    // The box is null both without a box manager and when the manager returns none, so one test
    // covers both.
    if (box) box->CenterOnUpperScreen();
}

void ClientPlayerState::ShowCharacterInfo(const GmCharacterInfo& info) {
    auto line = [this](const std::string& text) { PrintChat(kInfoKind, text); };
    // Each label is a temporary string whose c_str() pointer is valid only to the end of the full
    // statement. Use it inside the same line(...) call; a pointer saved for a later statement
    // would dangle.
    auto t = [](int id) { return StateText(id); };
    line(info.name);
    line(FormatText("%s %d, %s %d", t(1905234).c_str(), info.valueB, t(1905235).c_str(), info.valueA));
    line(FormatText("%s%f, %s%f, %s%f", t(1905237).c_str(), static_cast<double>(info.x), t(1905238).c_str(),
                    static_cast<double>(info.y), t(1905239).c_str(), static_cast<double>(info.z)));
    line(FormatText("%s %d", t(1905236).c_str(), info.at21));
    line(FormatText("%s:%d, %s:%d", t(11106).c_str(), info.at63, t(11107).c_str(), info.at65));
    line(FormatText("%s:%d, %s:%d", t(11108).c_str(), info.at35, t(11109).c_str(), info.at39));
    line(FormatText("%s:%d, %s:%d", t(11110).c_str(), info.at41, t(11111).c_str(), info.at43));
    // The labels run from 1905240 to 1905243 alongside money[0] to money[3]. The next id, 1905244,
    // already labels the guild rank, so a fifth amount could not simply extend the loop.
    for (int i = 0; i < 4; ++i)
        line(FormatText("%s %s", t(1905240 + i).c_str(), Money(info.money[static_cast<size_t>(i)]).c_str()));
    line(FormatText("%s %s (%d)", t(1905244).c_str(),
                    GuildDataManager::GetGuildRankName(info.guildRank).c_str(), info.guildRank));
    line(FormatText("GuildGrade: %s (%d)",
                    (t(1905245) + " " + GuildDataManager::GetGuildGradeName(info.guildGrade)).c_str(),
                    info.guildGrade));
    line(info.guildName);
    line(info.name);
    if (info.at154 != 0)
        line(FormatText("%s: %d(%s)", t(1900028).c_str(), info.at154, t(1900029).c_str()));
    else
        line(FormatText("%s: %d", t(1900028).c_str(), 0));
    line(FormatText("%s %d  %s %d", t(1905246).c_str(), info.at155, t(1905247).c_str(), info.at159));
    const int32_t s = info.seconds;
    // Splits the seconds into days, hours, minutes and seconds, each taken from the remainder of
    // the larger unit. For 93784: 93784 / 86400 is 1 day, the remaining 7384 / 3600 is 2 hours,
    // 93784 % 3600 is 184 and gives 3 minutes, and 93784 % 60 leaves 4 seconds.
    line(FormatText("%s : %d %s %d %s %d %s %d %s", t(1900031).c_str(), s / 86400, t(517).c_str(),
                    s % 86400 / 3600, t(600025).c_str(), s % 3600 / 60, t(5036).c_str(), s % 60,
                    t(8012).c_str()));
}

void ClientPlayerState::SetTimedPenalty(uint32_t minutes) {
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    if (!items) return;
    // The comparison is made unsigned, before the cast to int32_t below. A value such as
    // 4294967295 is therefore cut to the maximum, where the cast alone would turn it into -1.
    if (minutes > static_cast<uint32_t>(HalixItemSlotManager::kMaxTimedBanMinutes)) {
        ClientLogOnce("timed-penalty-minutes", "timed penalty of %u minutes kept as %d\n", minutes,
                      HalixItemSlotManager::kMaxTimedBanMinutes);
        minutes = HalixItemSlotManager::kMaxTimedBanMinutes;
    }
    items->StartTimedBan(static_cast<int32_t>(minutes));
    // The start is a reading of the local performance clock, not the time given to SetServerTime,
    // so elapsed time has to be measured against that same clock.
    items->SetTimedBanStart(static_cast<float>(GetPerformanceTime()));
}

void ClientPlayerState::SetPenaltyFlag(bool set) {
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->SetBlockFlag(set ? 1 : 0);
}

void ClientPlayerState::ShowDemeritPoints(uint32_t points) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    // A missing window manager, a window that is not open and a window of another class under this
    // id all give null, and the points are then dropped.
    if (auto* window =
            windows ? dynamic_cast<CUIGMBlackPoint*>(windows->FindWindowById(CUIGMBlackPoint::kWindowId))
                    : nullptr)
        window->SetCurrentPoints(static_cast<int32_t>(points));
}

void ClientPlayerState::SetServerTime(uint32_t time) {
    // The timer comes first: UpdateTime is passed no value, so the new time must already be in
    // place when the watch refreshes.
    if (CTimer* timer = CTimer::GetInstance()) timer->SetServerTime(time);
    if (CUIWatch* watch = CUIWatch::Find()) watch->UpdateTime();
}

void ClientPlayerState::SetKillPoints(uint32_t kept, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    if (CUIAssassinKillPoint* window = CUIAssassinKillPoint::Find())
        window->SetKillCounts(kept, {static_cast<int32_t>(a), static_cast<int32_t>(b),
                                     static_cast<int32_t>(c), static_cast<int32_t>(d)});
}

void ClientPlayerState::SetKillRanking(const std::array<KillRankingSlot, 3>& slots) {
    CUIAssassinKillPoint* window = CUIAssassinKillPoint::Find();
    if (!window) return;
    std::array<CUIAssassinKillPoint::RankingRecord, 3> records{};
    // Fields are matched by position, so the order rank, player id, first value, second value must
    // agree with RankingRecord. Both arrays hold three entries, which keeps the index in range.
    for (size_t i = 0; i < slots.size(); ++i)
        records[i] = {slots[i].rank, slots[i].playerId, slots[i].valueA, slots[i].valueB};
    window->SetRanking(records);
}

void ClientPlayerState::ShowRankNotice(uint32_t rankedId, uint32_t namedId) {
    if (CUIAssassinKillPoint* window = CUIAssassinKillPoint::Find())
        window->ShowKillNotice(rankedId, namedId);
}

void ClientPlayerState::OnWaterTempleAnswer(uint8_t code) {
    if (CUIWarterTemple_Enter* temple = CUIWarterTemple_Enter::Find()) temple->OnEnterAnswer(code);
}
