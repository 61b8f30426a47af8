/*
 * Holds the table state shared by the card games and passes each change on to the play window,
 * when there is one. Seats are kept by room seat number, while m_Turns lists the same seats
 * starting from the local player, so position 0 is always the player's own place on screen. A
 * round runs through OnReady, StartRound, the dealing calls, betting turns with their results,
 * then ApplyRoundResult and ShowRoundResult. Whatever changes who sits where must rebuild the turn
 * list, because dealing, betting and drawing all go through it.
 */
#include "windows/minigames/CCardGameRule.h"

#include <cstdio>

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "tables/CTextTable.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CUICardGamePlay.h"

namespace {

constexpr const char* kRuleTableMusic = "MiniCardGame\\card_bgm01.mp3";

// Number 12 and name Ann give "[12][Ann] " followed by the text, with a full stop when period is
// set. Anything beyond 511 characters is cut.
std::string RuleSeatLine(uint32_t number, const std::string& name, int32_t textId, bool period) {
    char line[512];
    std::snprintf(line, sizeof line, period ? "[%u][%s] %s." : "[%u][%s] %s", number, name.c_str(),
                  GameText(textId));
    return line;
}

}  // namespace

// A player is known by character id and player number together, so both must match a seat.
CardPlayerKey CCardGameRule::LocalKey() const {
    return {CPlayer::GetLocalPlayerId(), m_LocalNumber};
}

// Back to the defaults of CardSeat; the owner mark can be carried over, since it is set separately
// by MarkOwner.
void CCardGameRule::ResetSeat(CardSeat& seat, bool keepOwner) {
    const uint8_t owner = seat.owner;
    seat = CardSeat();
    if (keepOwner) seat.owner = owner;
}

int32_t CCardGameRule::FindSeat(const CardPlayerKey& key) const {
    // Without this test an empty key would match the first free seat.
    if (key.IsEmpty()) return -1;
    for (int i = 0; i < kSeats; ++i)
        if (m_Seats[i].key == key) return i;
    return -1;
}

// Gives a place in the turn list, not a seat number: 0 is the local player.
int32_t CCardGameRule::FindTurnPosition(const CardPlayerKey& key) const {
    if (key.IsEmpty()) return -1;
    for (int i = 0; i < kSeats; ++i)
        if (m_Turns[i].key == key) return i;
    return -1;
}

CardRoundResult* CCardGameRule::FindResult(const CardPlayerKey& key) {
    if (key.IsEmpty()) return nullptr;
    for (CardRoundResult& result : m_Results)
        if (result.key == key) return &result;
    return nullptr;
}

// The pointer reaches into the seat's own string and is good only until that seat is reset or
// renamed.
const char* CCardGameRule::FindSeatName(const CardPlayerKey& key) const {
    const int32_t seat = FindSeat(key);
    return seat < 0 ? nullptr : m_Seats[seat].name.c_str();
}

// The reverse of the order field: finds the screen position of the player who acts at the given
// place, or -1.
int32_t CCardGameRule::TurnPositionOfOrder(int32_t order) const {
    for (int p = 0; p < kSeats; ++p) {
        const int32_t seat = m_Turns[p].seat;
        if (seat >= 0 && seat < kSeats && m_Seats[seat].order == order) return p;
    }
    return -1;
}

// Null for a position out of range and for one where nobody sits, so callers need a single test.
const CardSeat* CCardGameRule::SeatAtTurn(int32_t position) const {
    if (position < 0 || position >= kSeats) return nullptr;
    const int32_t seat = m_Turns[position].seat;
    return seat >= 0 && seat < kSeats ? &m_Seats[seat] : nullptr;
}

int32_t CCardGameRule::GetTurnCard(int32_t position, int32_t card) const {
    const CardSeat* seat = SeatAtTurn(position);
    if (!seat || card < 0 || card >= 4) return 0;
    // Only states 2 and 3 hold cards: 2 is a player in the round and 3 one who has folded. Others
    // read as 0.
    return seat->state == 2 || seat->state == 3 ? seat->cards[card] : 0;
}

// Rotates the seats so the local player comes first. With five seats and the local player on seat
// 3, positions 0 to 4 stand for seats 3, 4, 0, 1 and 2. Empty seats keep their position with a
// default entry.
void CCardGameRule::BuildTurnList() {
    const int32_t local = FindSeat(LocalKey());
    // Without a local seat there is no starting point, and the previous list stays as it was.
    if (local < 0) return;
    for (int k = 0; k < kSeats; ++k) {
        const int32_t seat = (local + k) % kSeats;
        m_Turns[k] = CardTurnEntry();
        if (!m_Seats[seat].key.IsEmpty()) m_Turns[k] = {m_Seats[seat].key, seat};
    }
    m_TurnCount = kSeats;
}

// Numbers the players from the first player onwards, skipping empty positions. With players at
// positions 0, 2 and 4 and the first at 2, position 2 gets 0, position 4 gets 1 and position 0
// gets 2. Without a first player the orders stay unchanged.
void CCardGameRule::AssignPlayOrder() {
    for (int i = 0; i < kSeats; ++i) {
        if (!m_Seats[i].first) continue;
        const int32_t p = FindTurnPosition(m_Seats[i].key);
        if (p < 0) continue;
        m_Seats[i].order = 0;
        int32_t next = 1;
        for (int k = 1; k < kSeats; ++k) {
            const int32_t seat = m_Turns[(p + k) % kSeats].seat;
            if (seat >= 0 && seat < kSeats) m_Seats[seat].order = next++;
        }
        return;
    }
}

void CCardGameRule::StopCountdown() {
    m_CountdownOn = 0;
    m_CountdownFraction = 0.0f;
    m_Countdown = -1;
}

// Rebuilds the whole table from the room's snapshot, which may be of a round already under way.
void CCardGameRule::EnterRoom(const CardRoomState& room) {
    m_Stake = room.stake;
    // The call amount starts at the stake until a betting turn brings a real one.
    m_CallAmount = room.stake;
    m_Pot = 0;
    StopCountdown();
    if (m_pPlayWindow) m_pPlayWindow->DrawCountdown();
    m_AllowedActions = 0;
    if (m_pPlayWindow) m_pPlayWindow->SetAllFolded(false);
    for (int i = 0; i < kSeats; ++i) {
        ResetSeat(m_Seats[i], false);
        const CardRoomSeatEntry& entry = room.seats[i];
        if (entry.key.IsEmpty()) continue;
        m_Seats[i].key = entry.key;
        m_Seats[i].money = entry.money;
        m_Seats[i].name = entry.name;
        m_Seats[i].state = entry.state;
        m_Seats[i].owner = entry.key == room.owner ? 1 : 0;
        m_Seats[i].first = entry.key == room.firstPlayer ? 1 : 0;
    }
    // The order matters: play order is read from the turn list, and dealing needs both the list
    // and the seat states filled above.
    BuildTurnList();
    AssignPlayOrder();
    // At most four cards lie on a seat, whatever the room claims.
    const int dealt = room.dealtCount > 4 ? 4 : room.dealtCount;
    // The values of cards already dealt are not known here, so the player's own get 0 and the
    // others lie face down.
    for (int n = 0; n < dealt; ++n) DealNextCard(n, 0);
}

void CCardGameRule::OnPlayerEnter(int32_t seat, const CardPlayerRecord& record) {
    if (seat < 0 || seat >= kSeats) return;
    CardSeat& s = m_Seats[seat];
    // The owner mark of the seat survives, as it does in OnPlayerLeave.
    ResetSeat(s, true);
    s.key = record.key;
    s.name = record.name;
    s.money = record.money;
    const bool local = IsLocal(record.key);
    if (local) {
        // Kept as the starting point for the gain or loss that ShowRoundResult shows.
        m_EntryMoney = record.money;
        if (m_pPlayWindow) {
            m_pPlayWindow->ShowMyResult(0);
            m_pPlayWindow->ShowBanishButtons(false);
        }
    }
    // Must follow the new key, and RefreshSeats must follow the list.
    BuildTurnList();
    if (m_pPlayWindow) m_pPlayWindow->RefreshSeats();
    AddRoomLog(RuleSeatLine(record.key.playerNumber, record.name, 19003, true), 15);
    if (local) AddRoomLog(GameText(19093), 15);
}

void CCardGameRule::OnPlayerLeave(const CardPlayerKey& key) {
    // Done before the seat lookup, so the player's own display is reset even if the seat is
    // already empty.
    if (IsLocal(key)) {
        m_EntryMoney = 0;
        if (m_pPlayWindow) {
            m_pPlayWindow->ShowMyResult(0);
            m_pPlayWindow->ShowBanishButtons(false);
            m_pPlayWindow->SetAllFolded(false);
        }
    }
    const int32_t seat = FindSeat(key);
    if (seat < 0) return;
    // The line needs the name, which the reset below wipes.
    AddRoomLog(RuleSeatLine(key.playerNumber, m_Seats[seat].name, 19004, true), 15);
    ResetSeat(m_Seats[seat], true);
    BuildTurnList();
    if (m_pPlayWindow) m_pPlayWindow->RefreshSeats();
}

// Moves the mark to the seat with this key. An empty key clears it everywhere.
void CCardGameRule::MarkOwner(const CardPlayerKey& key) {
    for (CardSeat& seat : m_Seats) {
        if (!(seat.key == key) || key.IsEmpty()) {
            seat.owner = 0;
            continue;
        }
        // A repeated mark for the same owner ends here, so the log line and the button call are
        // not repeated.
        if (seat.owner) return;
        seat.owner = 1;
        if (IsLocal(key) && m_pPlayWindow) m_pPlayWindow->ShowBanishButtons(true);
        AddRoomLog(RuleSeatLine(key.playerNumber, seat.name, 19006, false), 34);
    }
}

// Same pattern as MarkOwner, for the player who opens the round; only the flag changes, not the
// play order.
void CCardGameRule::MarkFirstPlayer(const CardPlayerKey& key) {
    for (CardSeat& seat : m_Seats) {
        if (!(seat.key == key) || key.IsEmpty()) {
            seat.first = 0;
            continue;
        }
        if (seat.first) return;
        seat.first = 1;
        AddRoomLog(RuleSeatLine(key.playerNumber, seat.name, 19007, false), 34);
    }
}

// Prepares a new round. All seats fall back to state 1, then the listed players get state 2, with
// their index in the lists as play order.
void CCardGameRule::OnReady(const uint32_t (&ids)[5], const uint32_t (&numbers)[5]) {
    if (m_pPlayWindow) m_pPlayWindow->ShowBet(-1, 0);
    for (CardSeat& seat : m_Seats) {
        seat.first = 0;
        seat.state = 1;
        seat.handValue = 0;
        for (int32_t& card : seat.cards) card = 0;
        seat.betTotal = 0;
        seat.order = -1;
    }
    for (int i = 0; i < kSeats; ++i) {
        const CardPlayerKey key{ids[i], numbers[i]};
        const int32_t seat = FindSeat(key);
        if (key.IsEmpty() || seat < 0) continue;
        m_Seats[seat].state = 2;
        // The ante already counts as bet, though the money itself is only taken in TakeAnte.
        m_Seats[seat].betTotal = m_Stake;
        m_Seats[seat].order = i;
        if (i == 0) {
            // With the flag set beforehand, MarkFirstPlayer finds it and returns without a log
            // line.
            m_Seats[seat].first = 1;
            MarkFirstPlayer(key);
        }
    }
    BuildTurnList();
    // In a replay the pot and call amount of the previous round stand. Otherwise the pot is one
    // stake per occupied seat: three players at 100 make 300.
    if (!m_ReplayPending) {
        int occupied = 0;
        for (const CardSeat& seat : m_Seats) occupied += seat.key.IsEmpty() ? 0 : 1;
        m_Pot = CardMoneyMul(occupied, m_Stake);
        m_CallAmount = m_Stake;
    }
    StopCountdown();
    m_AllowedActions = 0;
    if (CUICardGamePlay* w = m_pPlayWindow) {
        w->DrawCountdown();
        w->ClearChips();
        w->SetRandomChips();
        w->AddChip();
        w->SetWinAnimation(false);
        w->SetWinFrame(0);
        w->ClearResultMarks();
        w->SetAllFolded(false);
        w->ClearHandTexts();
        w->RefreshSeats();
        // Clears the last bet shown at each position; -1 stands for no amount.
        for (int p = 0; p < kSeats; ++p) w->SetSeatAmount(p, -1);
    }
}

void CCardGameRule::StartRound() {
    AddRoomLog(std::string("----------") + GameText(13071) + "---------", 13);
    if (m_pPlayWindow) {
        m_pPlayWindow->StartWinSplash(true);
        m_pPlayWindow->SetAllFolded(false);
    }
    SoundServices& sound = Services().Sound();
    // Started only when not already playing, so the music does not begin again with each round.
    if (!sound.IsMusicPlaying(kRuleTableMusic)) sound.PlayMusic(kRuleTableMusic, true, 0.0f);
    // Lets the first betting turn of this round make the cards selectable again.
    m_BettingStarted = 0;
    TakeAnte();
    if (m_pPlayWindow) m_pPlayWindow->RefreshSeats();
}

// Each occupied seat pays one stake, matching the pot worked out in OnReady. A pending replay
// takes nothing, and the flag is used up here, so OnReady has to come first.
void CCardGameRule::TakeAnte() {
    if (!m_ReplayPending)
        for (CardSeat& seat : m_Seats)
            if (!seat.key.IsEmpty()) seat.money = CardMoneySub(seat.money, m_Stake);
    m_ReplayPending = 0;
}

// Gives all four cards at once. Real values are known only for position 0, the local player; the
// other players in the round get face-down cards.
void CCardGameRule::DealFirstCards(const int32_t (&cards)[4]) {
    if (m_pPlayWindow) m_pPlayWindow->ShowStartButton(false);
    for (int p = 0; p < kSeats; ++p) {
        const int32_t seat = m_Turns[p].seat;
        if (seat < 0 || seat >= kSeats) continue;
        CardSeat& s = m_Seats[seat];
        if (s.state != 2 && s.state != 3) continue;
        for (int c = 0; c < 4; ++c) s.cards[c] = p == 0 ? cards[c] : kFaceDownCard;
    }
    AddRoomLog(GameText(19027), 34);
}

// Here position is the card's slot on the seat, 0 to 3, not a turn position. The start button is
// hidden even when the slot is out of range.
void CCardGameRule::DealNextCard(int32_t position, int32_t card) {
    if (m_pPlayWindow) m_pPlayWindow->ShowStartButton(false);
    if (position < 0 || position >= 4) return;
    for (int p = 0; p < kSeats; ++p) {
        const int32_t seat = m_Turns[p].seat;
        if (seat < 0 || seat >= kSeats) continue;
        CardSeat& s = m_Seats[seat];
        // A folded seat gets a face-down card, the local player's included, and is marked as
        // folded again, which restores the mark after entering a running room.
        if (s.state == 3) {
            s.cards[position] = kFaceDownCard;
            if (m_pPlayWindow) m_pPlayWindow->SetFolded(p, true);
        } else if (s.state == 2) {
            s.cards[position] = p == 0 ? card : kFaceDownCard;
        }
    }
    AddRoomLog(GameText(19027), 34);
}

// Opens a player's betting turn with a seven-second countdown. A key not in the turn list changes
// nothing.
void CCardGameRule::SetBettingTurn(const CardPlayerKey& key, uint8_t allowed, int64_t callAmount) {
    const int32_t p = FindTurnPosition(key);
    if (p < 0 || p >= m_TurnCount) return;
    // Only the first betting turn of a round does this; StartRound and ApplyRoundResult reset the
    // flag.
    if (!m_BettingStarted) {
        m_BettingStarted = 1;
        if (m_pPlayWindow) m_pPlayWindow->SetCardSelectable(true);
    }
    m_CountdownOn = 1;
    m_CountdownFraction = 0.0f;
    m_Countdown = 7;
    if (m_pPlayWindow) {
        m_pPlayWindow->DrawCountdown();
        m_pPlayWindow->SetTurnSeat(p);
    }
    // Stored before AutoBet is asked, so the current turn's values are in place by then.
    m_AllowedActions = allowed;
    m_CallAmount = callAmount;
    if (m_pPlayWindow) m_pPlayWindow->ShowCallAmount();
    // Buttons are for the local player only. AutoBet is not even asked on another player's turn,
    // and when it returns true the buttons stay as they are.
    if (p != 0 || AutoBet() || !m_pPlayWindow) return;
    // The action codes serve as bits in the allowed mask, and the same table gives SendBetting the
    // code to send.
    for (int index = 0; index < 7; ++index)
        if (allowed & kActionCodes[index]) m_pPlayWindow->EnableBetButton(index, true);
}

// Marks whose turn it is without any betting. An unknown or empty key ends the countdown and
// passes -1 to the window.
void CCardGameRule::SetTurn(const CardPlayerKey& key) {
    const int32_t p = FindTurnPosition(key);
    if (p >= 0 && p < m_TurnCount) {
        m_CountdownOn = 1;
        m_CountdownFraction = 0.0f;
        m_Countdown = 7;
    } else {
        StopCountdown();
    }
    if (m_pPlayWindow) {
        m_pPlayWindow->DrawCountdown();
        m_pPlayWindow->SetCurrentTurn(p >= 0 && p < m_TurnCount ? p : -1);
    }
}

void CCardGameRule::DealCardToSeat(uint8_t, uint32_t, uint32_t) {}

void CCardGameRule::UpdateCountdown(float seconds) {
    if (!m_CountdownOn) return;
    m_CountdownFraction += seconds;
    // The remainder is carried over, so uneven frames do not lose time: 0.9 plus 0.25 takes one
    // second off and leaves 0.15. One call takes off at most one second.
    if (m_CountdownFraction >= 1.0f) {
        m_Countdown -= 1;
        m_CountdownFraction -= 1.0f;
    }
}

void CCardGameRule::SendBetting(int32_t buttonIndex) {
    if (!m_pManager) return;
    // An index outside 0 to 6 sends code 0.
    m_pManager->SendBettingAction(buttonIndex >= 0 && buttonIndex < 7 ? kActionCodes[buttonIndex] : 0);
}

// Takes over the result of a bet. Pot, bet total and money are set from the record, not added up
// here.
void CCardGameRule::UpdateSeat(const CardBetResult& result) {
    // Any result ends the running turn, even one whose player is not found at the table.
    StopCountdown();
    if (m_pPlayWindow) {
        m_pPlayWindow->DrawCountdown();
        m_pPlayWindow->SetTurnSeat(-1);
    }
    m_AllowedActions = 0;
    const int32_t p = FindTurnPosition(result.key);
    const int32_t seat = p < 0 ? -1 : m_Turns[p].seat;
    if (seat < 0 || seat >= kSeats) return;
    m_Pot = result.pot;
    m_Seats[seat].betTotal = result.betTotal;
    m_Seats[seat].money = result.money;
    CUICardGamePlay* w = m_pPlayWindow;
    if (!w) return;
    w->ShowPot();
    w->SetSeatMoney(p, result.money, result.betTotal, result.key.characterId);
    w->SetSeatAmount(p, result.amount);
    w->ShowBet(p, result.action);
    // Actions 16 and 32 put no chip on the table.
    if (result.action != 16 && result.action != 32) w->AddChip();
    if (p == 0) w->DisableBetButtons();
}

void CCardGameRule::ClearResults() {
    for (CardRoundResult& result : m_Results) result = CardRoundResult();
}

// Ends the betting and empties the stored results. Nothing is copied from the records passed in,
// so m_Results must be filled after this and before ShowRoundResult.
void CCardGameRule::ApplyRoundResult(const CardRoundResult (&)[5]) {
    ClearResults();
    if (m_pPlayWindow) {
        m_pPlayWindow->SetCardSelectable(false);
        m_pPlayWindow->ClearExchangeCounts();
    }
    m_BettingStarted = 0;
}

// Prefers the local player when several have won. With winners on seats 1 and 3, a local player on
// seat 3 gets 3 for both values; one on seat 0 gets 1, with localSeat at -1. Without a winner it
// returns -1.
int32_t CCardGameRule::WinnerRecord(const CardRoundResult (&results)[5], int32_t* localSeat) const {
    const int32_t local = FindSeat(LocalKey());
    *localSeat = -1;
    // The key is compared as well, so a record left for someone who sat there before does not
    // count.
    if (local >= 0 && results[local].winner && results[local].key == m_Seats[local].key) {
        *localSeat = local;
        return local;
    }
    for (int i = 0; i < kSeats; ++i)
        if (results[i].winner) return i;
    return -1;
}

// Results are stored by seat number. Cards replace the face-down ones only when the record belongs
// to the player now on that seat and its first card is above 0; other hands stay hidden.
void CCardGameRule::RevealResultCards() {
    if (FindSeat(LocalKey()) < 0) return;
    for (int i = 0; i < kSeats; ++i) {
        const CardRoundResult& r = m_Results[i];
        if (r.key.characterId == 0 || r.cards[0] <= 0 || r.key.characterId != m_Seats[i].key.characterId)
            continue;
        for (int c = 0; c < 4; ++c) m_Seats[i].cards[c] = r.cards[c];
    }
}

// The amount shown is the change since entering, not that of the last round: 1000 on entry and
// 1300 now gives 300.
void CCardGameRule::ShowRoundResult() {
    const CardSeat* local = SeatAtTurn(0);
    if (m_pPlayWindow && local && IsLocal(local->key))
        m_pPlayWindow->ShowMyResult(CardMoneySub(local->money, m_EntryMoney));
    // Comes before NameHands, so the seats already hold the revealed cards when the hands are
    // evaluated.
    RevealResultCards();
    NameHands();
    if (CUICardGamePlay* w = m_pPlayWindow) {
        w->ShowGameResult();
        w->ClearChips();
        w->DisableBetButtons();
        w->ShowBet(-1, 0);
    }
}

// Goes through all positions, so a position whose evaluation gives no text has its old one
// overwritten with an empty string.
void CCardGameRule::NameHands() {
    for (int p = 0; p < kSeats; ++p) {
        std::string text;
        EvaluateHand(p, text, false);
        if (m_pPlayWindow) m_pPlayWindow->SetHandText(p, text);
    }
}

void CCardGameRule::AddRoomLog(const std::string& text, int32_t colour) {
    if (m_pPlayWindow) m_pPlayWindow->AddRoomLog(text, colour);
}
