/*
 * Keeps the client's side of a baccarat table: chips, channel, bets, hands, round state and
 * history. The Request methods do nothing while m_ReplyPending is set; Send sets it, and the reply
 * handlers clear it before they look at the result code. A bet is built up with PlaceChip, sent by
 * ConfirmBet and settled by OnPlaceBet. The round runs on server messages, with OnCards storing
 * the outcome that round state 5 later announces and records. The room window is looked up on each
 * use and may be absent, so the data must stay right without it.
 */
#include "windows/minigames/CUIBaccaratData.h"

#include <algorithm>
#include <cstdio>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "windows/minigames/CUIBaccaratMgr.h"

namespace {

// Indexed by channel, in step with kChannelNames. A channel's stake is also its table's highest
// bet, and a tenth of it is both the least chips needed to enter and the lowest bet.
constexpr int64_t kStakes[CUIBaccaratData::kChannelCount] = {100000,   1000000,  5000000,
                                                             10000000, 50000000, 100000000};
constexpr int32_t kChannelNames[CUIBaccaratData::kChannelCount] = {13013, 13014, 13015, 13016, 13017, 13051};
constexpr const char* kMusic1 = "MiniCardGame\\b_bg_01.mp3";
constexpr const char* kMusic2 = "MiniCardGame\\b_bg_02.mp3";

// Alternates the two background tracks from round to round, for the whole process.
int g_BaccaratMusicToggle = 0;

void BaccaratPlay(const char* file) {
    Services().Sound().PlayInterfaceSound(file);
}

std::string BaccaratDataMoney(int64_t amount) {
    std::string text;
    FontClass::FormatMoney(text, amount);
    return text;
}

// The toggle is flipped when a track starts, so 1 means kMusic1 was started last and 0 means
// kMusic2, or nothing yet.
void BaccaratStopLastTrack() {
    Services().Sound().StopMusic(g_BaccaratMusicToggle == 1 ? kMusic1 : kMusic2, 0.0f);
}

}  // namespace

void BaccaratChatLine(const std::string& line, int kind) {
    Services().Chat().AddSystemMessage(line.c_str(), kind);
}

void BaccaratChat(int32_t textId, int kind) {
    BaccaratChatLine(GameText(textId), kind);
}

// Without a data instance the answer is false, the same as when in the game.
bool BaccaratRoomOutsideGameChannel() {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    return data && !data->IsInGame();
}

CUIBaccaratData::CUIBaccaratData() {
    s_pInstance = this;
}

CUIBaccaratData::~CUIBaccaratData() {
    // Clears the pointer only if it still names this object, so destroying an older instance does
    // not drop a newer one.
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Gives 0 for a channel out of range, including the -1 that stands for no channel.
int64_t CUIBaccaratData::StakeOf(int channel) {
    return channel >= 0 && channel < kChannelCount ? kStakes[channel] : 0;
}

CUIGameRoom* CUIBaccaratData::Room() {
    CUIBaccaratMgr* manager = CUIBaccaratMgr::Find();
    return manager ? manager->GetRoom() : nullptr;
}

// The pending flag is set only after a successful send; a failed one leaves it clear, so the
// player can try again. No length is passed, so the caller must lay out the body as the message id
// expects.
bool CUIBaccaratData::Send(uint16_t id, const void* body) {
    CDisposer* disposer = CDisposer::GetInstance();
    if (!disposer || disposer->SendProtocol(id, body) != 0) return false;
    m_ReplyPending = 1;
    return true;
}

void CUIBaccaratData::RequestEnter() {
    if (m_ReplyPending) return;
    const uint8_t body = 0;
    Send(0x0301, &body);
}

void CUIBaccaratData::RequestChipsToMoney(int64_t amount) {
    if (m_ReplyPending) return;
    if (amount <= 0) {
        BaccaratChat(13029, 12);
        return;
    }
    uint8_t body[8];
    // Writes the amount with the lowest byte first, whatever the byte order of the machine: 100000
    // becomes A0 86 01 followed by five zero bytes.
    for (int i = 0; i < 8; ++i) body[i] = static_cast<uint8_t>(static_cast<uint64_t>(amount) >> (8 * i));
    Send(0x0303, body);
}

void CUIBaccaratData::RequestMoneyToChips(int64_t amount) {
    if (m_ReplyPending) return;
    if (amount <= 0) {
        BaccaratChat(13027, 12);
        return;
    }
    uint8_t body[8];
    for (int i = 0; i < 8; ++i) body[i] = static_cast<uint8_t>(static_cast<uint64_t>(amount) >> (8 * i));
    Send(0x0304, body);
}

void CUIBaccaratData::RequestEnterChannel() {
    if (m_ReplyPending) return;
    if (m_Channel < 0 || m_Channel >= kChannelCount) {
        BaccaratChat(13026, 6);
        return;
    }
    // Channel 0 has a stake of 100000, so 9999 chips are refused and 10000 are enough.
    if (static_cast<double>(m_Chips) < 0.1 * static_cast<double>(StakeOf(m_Channel))) {
        BaccaratChat(13064, 6);
        return;
    }
    const uint8_t body = static_cast<uint8_t>(m_Channel);
    Send(0x0307, &body);
}

void CUIBaccaratData::RequestLeaveTable() {
    if (m_ReplyPending) return;
    if (m_LeavePending) {
        BaccaratChat(13007, kChatKind);
        return;
    }
    const uint8_t body = static_cast<uint8_t>(m_Channel < 0 ? 0 : m_Channel);
    // m_LeavePending outlasts the reply flag: only a successful leave reply clears it. Until then
    // further leave requests, chips and bets are answered with text 13007, which is also the text
    // of error code 11.
    if (Send(0x0308, &body)) m_LeavePending = 1;
}

void CUIBaccaratData::RequestPlaceBet() {
    if (m_ReplyPending) return;
    if (m_LeavePending) {
        BaccaratChat(13007, kChatKind);
        return;
    }
    uint8_t body[9];
    // One byte of target, then the amount in eight bytes. Both come from the members, so
    // ConfirmBet has to set m_BetTarget first.
    body[0] = static_cast<uint8_t>(m_BetTarget);
    for (int i = 0; i < 8; ++i)
        body[1 + i] = static_cast<uint8_t>(static_cast<uint64_t>(m_PendingBet) >> (8 * i));
    Send(0x0309, body);
}

void CUIBaccaratData::FillChannels() {
    for (int i = 0; i < kChannelCount; ++i) {
        m_Channels[i].m_Name = GameText(kChannelNames[i]);
        m_Channels[i].m_Description = GameText(13087 + i);
        m_Channels[i].m_Stake = kStakes[i];
    }
}

void CUIBaccaratData::OnEnter(const uint8_t* body) {
    m_ReplyPending = 0;
    // 33 bytes: the result, six 4-byte channel values and the 8-byte chip count.
    ByteReader r(body, 33);
    const uint8_t result = r.U8();
    if (result != 0) {
        ShowError(result);
        return;
    }
    for (BaccaratChannel& channel : m_Channels) channel.m_Value = r.I32();
    m_Chips = r.I64();
    FillChannels();
    // The channel list is filled before the window is toggled, so it holds the new values when
    // shown.
    if (CUIBaccaratMgr* manager = CUIBaccaratMgr::Find()) manager->FillChannelList();
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
        windows->ToggleWindowById(CUIBaccaratMgr::kWindowId);
}

void CUIBaccaratData::OnGameMoney(const uint8_t* body) {
    ByteReader r(body, 17);
    const uint8_t kind = r.U8();
    const int64_t result = r.I64();
    const int64_t chips = r.I64();
    // Only kind 31 is announced as a win or loss. Other kinds just update the numbers, and are
    // ignored altogether while feature 149 is on.
    if (kind != 31) {
        if (!CFeatureSwitch::Instance().IsEnabled(149)) {
            m_LastResult = result;
            m_Chips = chips;
        }
        return;
    }
    m_LastResult = result;
    m_Chips = chips;
    // A result of 0 is stored but gets no sound, chat line or effect.
    if (result == 0) return;
    CUIGameRoom* room = Room();
    if (result > 0) {
        BaccaratPlay("MiniCardGame\\b_youwin.wav");
        BaccaratChatLine(BaccaratDataMoney(result) + " " + GameText(13046), kChatKind);
    } else {
        BaccaratPlay("MiniCardGame\\b_youlose.wav");
        // The loss is shown as a positive amount. INT64_MIN has no positive counterpart and
        // negating it would overflow, so it is shown as INT64_MAX.
        BaccaratChatLine(BaccaratDataMoney(result == INT64_MIN ? INT64_MAX : -result) + " " + GameText(13047),
                         kChatKind);
    }
    if (room) {
        room->SetPhase(0);
        room->StartEffect(result > 0 ? 4 : 5);
    }
}

void CUIBaccaratData::OnChipsToMoney(const uint8_t* body) {
    m_ReplyPending = 0;
    ByteReader r(body, 25);
    const uint8_t result = r.U8();
    if (result != 0) {
        ShowError(result);
        return;
    }
    const int64_t amount = r.I64();
    m_LastResult = amount;
    m_Money = r.I64();
    m_Chips = r.I64();
    BaccaratChatLine(BaccaratDataMoney(amount) + GameText(13061) + " " + GameText(13030), 12);
}

void CUIBaccaratData::OnMoneyToChips(const uint8_t* body) {
    ByteReader r(body, 25);
    const uint8_t result = r.U8();
    // The fields are read into locals one by one because the order in which call arguments are
    // evaluated is not fixed; only the last read may stand in the call itself.
    const int64_t amount = r.I64();
    const int64_t money = r.I64();
    OnMoneyToChips(result, amount, money, r.I64());
}

void CUIBaccaratData::OnMoneyToChips(uint8_t result, int64_t amount, int64_t money, int64_t chips) {
    m_ReplyPending = 0;
    if (result != 0) {
        ShowError(result);
        return;
    }
    m_LastResult = amount;
    m_Money = money;
    m_Chips = chips;
    BaccaratChatLine(BaccaratDataMoney(amount) + GameText(13061) + " " + GameText(13028), 12);
}

void CUIBaccaratData::StoreTargets(const uint8_t* at) {
    // Three targets of three 8-byte amounts make 72 bytes. The caller must pass a pointer to at
    // least that many.
    ByteReader r(at, 72);
    for (BaccaratTargetAmounts& target : m_Target) {
        target.m_Total = r.I64();
        target.m_Other = r.I64();
        target.m_Limit = r.I64();
    }
}

void CUIBaccaratData::OnCountdown(const uint8_t* body) {
    ByteReader r(body, 4);
    // The countdown is in milliseconds, and it also opens betting: PlaceChip and ConfirmBet refuse
    // while it is 0.
    m_Countdown = r.U32();
    StoreTargets(body + 4);
    static const char* const kVoices[6] = {
        "MiniCardGame\\b_count_voice0.wav", "MiniCardGame\\b_count_voice1.wav",
        "MiniCardGame\\b_count_voice2.wav", "MiniCardGame\\b_count_voice3.wav",
        "MiniCardGame\\b_count_voice4.wav", "MiniCardGame\\b_count_voice5.wav"};
    // Only whole seconds make a sound. 3000 plays voice 3, 7000 plays the shared tick for 6 to 9,
    // and 2500 or 10000 stay silent.
    if (m_Countdown % 1000 != 0) return;
    const uint32_t seconds = m_Countdown / 1000;
    if (seconds <= 5)
        BaccaratPlay(kVoices[seconds]);
    else if (seconds <= 9)
        BaccaratPlay("MiniCardGame\\b_count9_6.wav");
}

bool CUIBaccaratData::OnCards(const uint8_t* body) {
    // Every card indexes the card window's face tables: a suit past 3 or a number past 13 drops the deal.
    for (int i = 0; i < 6; ++i) {
        const uint8_t suit = body[3 + 2 * i];
        const uint8_t number = body[4 + 2 * i];
        if (suit > 3 || number > 13) {
            ClientLogOnce("baccarat.0306.card",
                          "baccarat: 0x0306 card %d has suit %u number %u outside the card table; dropped", i,
                          suit, number);
            return false;
        }
    }
    BaccaratPlay("MiniCardGame\\b_batt_bell.wav");
    // Nothing is stored until all six cards have passed, so a dropped deal leaves the earlier
    // hands and winner as they were. The winner waits here until RecordRoundResult uses it.
    m_Winner = body[0];
    m_HandA.m_Score = body[1];
    m_HandB.m_Score = body[2];
    // Each card is a suit byte and a number byte; hand A takes bytes 3 to 8 and hand B bytes 9 to
    // 14.
    for (int i = 0; i < 3; ++i) {
        m_HandA.m_Suit[i] = body[3 + 2 * i];
        m_HandA.m_Number[i] = body[4 + 2 * i];
        m_HandB.m_Suit[i] = body[9 + 2 * i];
        m_HandB.m_Number[i] = body[10 + 2 * i];
    }
    BaccaratPlay("MiniCardGame\\b_bg_card_zero.wav");
    return true;
}

void CUIBaccaratData::OnEnterChannel(const uint8_t* body) {
    m_ReplyPending = 0;
    if (body[0] != 0) {
        ShowError(body[0]);
        return;
    }
    // The reply does not name the channel, so m_Channel must still hold the one that was
    // requested.
    BaccaratChatLine(GetChannel(m_Channel).m_Name + " " + GameText(13037), kChatKind);
    m_RoundState = body[1];
    m_TableMaxBet = StakeOf(m_Channel);
    CUIGameRoom* room = Room();
    // Brings a player who joins in mid-round to the matching phase. State 4 also starts effect 6,
    // which OnRoundState stops when state 5 arrives.
    switch (m_RoundState) {
        case 1:
        case 2:
            if (room) {
                room->ResetTable();
                room->SetPhase(2);
            }
            break;
        case 4:
            if (room) {
                room->ResetTable();
                room->SetPhase(2);
                room->StartEffect(6);
            }
            BaccaratChat(13063, kChatKind);
            break;
        case 5:
            if (room) {
                room->ResetTable();
                room->SetPhase(5);
            }
            break;
        default:
            break;
    }
    if (CUIBaccaratMgr* manager = CUIBaccaratMgr::Find()) manager->SwitchPage(CUIBaccaratMgr::kRoomPage);
}

void CUIBaccaratData::OnLeaveTable(const uint8_t* body) {
    m_ReplyPending = 0;
    if (body[0] != 0) {
        ShowError(body[0]);
        return;
    }
    // Cleared only on success; see RequestLeaveTable.
    m_LeavePending = 0;
    m_Channel = -1;
    m_TableMaxBet = 0;
    m_CountOutcome0 = m_CountTie = m_CountOutcome1 = 0;
    m_History.clear();
    // The round must be reset here when no room window exists to handle the leaving.
    if (CUIGameRoom* room = Room())
        room->LeaveToChannelPage();
    else
        ResetRound();
    // Both tracks are stopped, whichever one the toggle names.
    Services().Sound().StopMusic(kMusic1, 0.0f);
    Services().Sound().StopMusic(kMusic2, 0.0f);
}

void CUIBaccaratData::OnPlaceBet(const uint8_t* body) {
    m_ReplyPending = 0;
    if (body[0] != 0) {
        // A refused bet goes back through the room before the error is shown.
        if (CUIGameRoom* room = Room()) {
            room->ReturnPendingBet();
            BaccaratChat(13036, kChatKind);
        }
        ShowError(body[0]);
        return;
    }
    // The pending amount is still needed for the round total and the chat line, so it is zeroed
    // only after both.
    m_PlacedThisRound += m_PendingBet;
    // The text ids do not follow the target order: target 1 uses 13060 and target 2 uses 13059.
    static const int32_t kTargetNames[3] = {13058, 13060, 13059};
    const int target = m_BetTarget >= 0 && m_BetTarget <= 2 ? m_BetTarget : 0;
    BaccaratChatLine(std::string(GameText(kTargetNames[target])) + " " + BaccaratDataMoney(m_PendingBet) +
                         GameText(13061) + " " + GameText(13035),
                     kChatKind);
    m_PendingBet = 0;
    // The same body also carries the new totals; its result byte is already known to be 0.
    OnBetTotals(body);
}

void CUIBaccaratData::OnBetTotals(const uint8_t* body) {
    m_ReplyPending = 0;
    if (body[0] != 0) {
        ShowError(body[0]);
        return;
    }
    // After the result byte come the countdown at 1, the target amounts at 5 to 76 and the chips
    // at 77. The server's chip count replaces the one PlaceChip lowered locally.
    ByteReader r(body + 1, 4);
    m_Countdown = r.U32();
    StoreTargets(body + 5);
    ByteReader chips(body + 77, 8);
    m_Chips = chips.I64();
}

void CUIBaccaratData::OnRoundState(uint8_t state) {
    m_RoundState = state;
    CUIGameRoom* room = Room();
    switch (state) {
        case 1:
            BaccaratPlay("MiniCardGame\\b_start.wav");
            BaccaratChat(13038, kChatKind);
            ResetRound();
            if (room) {
                room->SetPhase(1);
                room->StartEffect(0);
            }
            break;
        case 2:
            BaccaratPlay("MiniCardGame\\b_batt_bell.wav");
            if (room) room->SetPhase(2);
            BaccaratChat(13039, kChatKind);
            // The toggle starts at 0, so the first round plays kMusic1, the next kMusic2, and so
            // on in turn.
            if (g_BaccaratMusicToggle == 0) {
                g_BaccaratMusicToggle = 1;
                Services().Sound().PlayMusic(kMusic1, false, 0.0f);
            } else {
                g_BaccaratMusicToggle = 0;
                Services().Sound().PlayMusic(kMusic2, false, 0.0f);
            }
            break;
        case 4:
            // State 4 ends the betting: chips laid down but never confirmed go back to the player.
            // Without a room this is done here, so 900000 chips and a pending 100000 become
            // 1000000 again.
            BaccaratStopLastTrack();
            if (room)
                room->ReturnPendingBet();
            else if (m_PendingBet != 0) {
                BaccaratChat(13032, kChatKind);
                m_Chips += m_PendingBet;
                m_PendingBet = 0;
            }
            BaccaratChat(13040, kChatKind);
            if (room) room->SetPhase(3);
            break;
        case 5:
            BaccaratStopLastTrack();
            if (room) {
                room->SetPhase(0);
                room->StopEffect(6);
            }
            // Uses the winner that OnCards stored, so the cards have to arrive before state 5.
            RecordRoundResult();
            BaccaratPlay("MiniCardGame\\b_card_shuffle.wav");
            BaccaratChat(13041, kChatKind);
            break;
        default:
            break;
    }
}

void CUIBaccaratData::ShowError(int32_t code) {
    static const int32_t kTexts[16] = {0,     0,     13001, 0,     13002, 13003, 0,     0,
                                       13004, 13005, 13006, 13007, 13008, 13062, 13009, 13024};
    std::string line;
    // The range check guards the table lookup; codes outside 0 to 15 are shown as a number
    // instead.
    if (code > 15 || code < 0) {
        char text[40];
        std::snprintf(text, sizeof text, "Error Code : %d", code);
        line = text;
    } else if (kTexts[code] != 0) {
        line = GameText(kTexts[code]);
    }
    // The same line goes out under two chat kinds.
    BaccaratChatLine(line, kChatKind);
    BaccaratChatLine(line, 6);
}

void CUIBaccaratData::ResetRound() {
    // Without a window manager nothing at all is reset, not even the plain fields.
    if (!CUIWindowMgr::GetInstance()) return;
    m_BetTarget = 0;
    m_Winner = -1;
    m_LastResult = 0;
    m_PlacedThisRound = 0;
    m_Countdown = 0;
    m_HandA = BaccaratHand();
    m_HandB = BaccaratHand();
    for (BaccaratTargetAmounts& target : m_Target) target = BaccaratTargetAmounts();
    // Clears one round only; history, counts, channel and chips stay.
    if (CUIGameRoom* room = Room()) {
        room->ReturnPendingBet();
        room->ResetTable();
    }
}

void CUIBaccaratData::Reset() {
    ResetRound();
    m_InGame = 0;
    m_CountOutcome0 = m_CountTie = m_CountOutcome1 = 0;
    // Swapping with an empty vector also releases the storage, which clear() would keep.
    std::vector<BaccaratHistoryEntry>().swap(m_History);
    m_TableMaxBet = 0;
    // Zeroed only after ResetRound, which first lets the room return the pending bet. m_Chips and
    // m_Money are left alone.
    m_PendingBet = 0;
    m_PlacedThisRound = 0;
    m_Countdown = 0;
    m_SelectedStake = 0;
    m_RoundState = 0;
    m_Channel = -1;
}

void CUIBaccaratData::RecordRoundResult() {
    // -1 means no outcome is waiting. It is set again at the end, so a repeated state 5 does not
    // record the same deal twice.
    if (m_Winner == -1) return;
    BaccaratPlay("MiniCardGame\\b_firstwin.wav");
    // Drops the oldest entry at the limit, so the history never grows past kHistoryMax here.
    if (m_History.size() >= kHistoryMax) m_History.erase(m_History.begin());
    BaccaratHistoryEntry entry;
    entry.m_Outcome = m_Winner;
    if (CUIGameRoom* room = Room()) {
        switch (m_Winner) {
            case 0:
                BaccaratChat(13042, kChatKind);
                room->StartEffect(1);
                entry.m_Score = m_HandA.m_Score;
                break;
            case 1:
                BaccaratChat(13043, kChatKind);
                room->StartEffect(2);
                entry.m_Score = m_HandB.m_Score;
                break;
            case 2:
                BaccaratChat(13044, kChatKind);
                room->StartEffect(3);
                // Outcome 2 is the tie, for which hand A's score is recorded.
                entry.m_Score = m_HandA.m_Score;
                break;
            default:
                break;
        }
    }
    m_History.push_back(entry);
    // Counted afresh from the history instead of being incremented, so an entry that was dropped
    // also leaves the counts.
    m_CountOutcome0 = m_CountTie = m_CountOutcome1 = 0;
    for (const BaccaratHistoryEntry& e : m_History) {
        if (e.m_Outcome == 0) ++m_CountOutcome0;
        if (e.m_Outcome == 2) ++m_CountTie;
        if (e.m_Outcome == 1) ++m_CountOutcome1;
    }
    m_Winner = -1;
}

BaccaratTargetAmounts CUIBaccaratData::GetTargetAmounts(int target) const {
    // A target out of range gives default amounts, so callers need no check of their own.
    return target >= 0 && target < 3 ? m_Target[target] : BaccaratTargetAmounts();
}

BaccaratChannel CUIBaccaratData::GetChannel(int index) const {
    return index >= 0 && index < kChannelCount ? m_Channels[index] : BaccaratChannel();
}

bool CUIBaccaratData::PlaceChip(int64_t amount) {
    if (m_LeavePending) {
        BaccaratChat(13007, kChatKind);
        return false;
    }
    if (m_Countdown == 0) {
        BaccaratChat(13034, kChatKind);
        return false;
    }
    // Subtracting from the limit avoids an overflow in adding the two amounts. With a limit of
    // 100000 and 60000 pending, a chip of 40000 still fits and one of 50000 is refused.
    if (m_PendingBet > m_TableMaxBet - amount) {
        BaccaratChat(13009, kChatKind);
        return false;
    }
    if (m_Chips < amount) {
        BaccaratChat(13033, kChatKind);
        return false;
    }
    // The chips are taken at once, before the server knows of the bet; a refusal or the end of
    // betting gives them back.
    m_Chips -= amount;
    AddPendingBet(amount);
    return true;
}

bool CUIBaccaratData::ConfirmBet(int target) {
    if (m_LeavePending) {
        BaccaratChat(13007, kChatKind);
        return false;
    }
    if (m_Countdown == 0) {
        BaccaratChat(13034, kChatKind);
        return false;
    }
    if (m_PendingBet <= 0) {
        BaccaratChat(13045, kChatKind);
        return false;
    }
    // The target's range is tested first because it indexes m_Target. The limit here is the
    // server's latest for that target, separate from the table limit in PlaceChip.
    if (target < 0 || target > 2 || m_PendingBet > m_Target[target].m_Limit) {
        BaccaratChat(13009, kChatKind);
        return false;
    }
    // At a table limit of 100000 the lowest bet is 10000.
    if (m_PendingBet < m_TableMaxBet / 10) {
        BaccaratChat(13065, kChatKind);
        return false;
    }
    m_BetTarget = static_cast<int16_t>(target);
    RequestPlaceBet();
    // True means the checks passed, not that a message went out: RequestPlaceBet returns quietly
    // while a reply is pending.
    return true;
}
