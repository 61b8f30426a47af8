/*
 * Values four-card hands and keeps the exchange state of a round for the two draw games. Cards
 * become bit masks, so a shared suit or number shows up as a shared bit and a larger sum means
 * lower numbers. StartRound arms the deal animation and the exchange turn, DealFirstCards and
 * ExchangeStep move the round on, and ApplyRoundResult clears the exchange state and fills in the
 * records to display. The base rule does the common seat work, and the badugi window is optional
 * throughout. The "20" game reuses this flow and replaces only the hand value.
 */
#include "windows/minigames/CBadugiPokerRule.h"

#include <algorithm>
#include <cstdio>

#include "tables/CTextTable.h"
#include "windows/minigames/CUIBadugiPokerPlay.h"

namespace {

// Number bits occupy the low 13 bits and suit bits start at 0x10000, so this mask strips the suit.
constexpr uint32_t kNumberMask = 0xFFFF;

uint32_t NumberPart(uint32_t value) {
    return value & kNumberMask;
}

bool ShareNoBit(std::initializer_list<uint32_t> values) {
    uint32_t seen = 0;
    for (uint32_t v : values) {
        if (seen & v) return false;
        seen |= v;
    }
    return true;
}

// Number 13 has the smallest bit, so ascending order puts the highest card number first, where
// TopCardMark expects it.
void SortByNumber(uint32_t* values, int count) {
    std::sort(values, values + count, [](uint32_t a, uint32_t b) { return NumberPart(a) < NumberPart(b); });
}

// ",7" and text 19357 for the highest number of the set (the smallest number bit); nothing without one.
std::string TopCardMark(uint32_t value) {
    const uint32_t bit = NumberPart(value);
    if (bit == 0) return {};
    // Each shift steps down one number from 13: bit 4 shifts twice and gives 11, shown as "J".
    int number = 13;
    for (uint32_t b = bit; b > 1; b >>= 1) --number;
    static const char* const kFaces[3] = {"J", "Q", "K"};
    char mark[64];
    if (number >= 11)
        std::snprintf(mark, sizeof mark, ",%s%s", kFaces[number - 11], GameText(19357));
    else
        std::snprintf(mark, sizeof mark, ",%d%s", number, GameText(19357));
    return mark;
}

std::string Joined(int32_t first, int32_t second) {
    return std::string(GameText(first)) + "," + GameText(second);
}

// The best set of `size` of the four values without a shared bit: the largest number sum, an earlier set
// kept on a tie. False when no set qualifies.
template <size_t N>
bool BestSet(const uint32_t (&values)[4], const int (&sets)[N][3], int size, uint32_t (&out)[4]) {
    // Lower card numbers have larger bits, so the largest sum wins: 1, 2, 3 gives 7168 and beats
    // 1, 2, 13 with 6145.
    uint32_t best = 0;
    bool found = false;
    for (const auto& set : sets) {
        uint32_t sum = 0, seen = 0;
        bool clean = true;
        for (int i = 0; i < size; ++i) {
            const uint32_t v = values[set[i]];
            if (seen & v) clean = false;
            seen |= v;
            sum += NumberPart(v);
        }
        // The found test lets the first qualifying set in whatever its sum; after that only a
        // strictly larger sum replaces it.
        if (!clean || (found && sum <= best)) continue;
        found = true;
        best = sum;
        for (int i = 0; i < size; ++i) out[i] = values[set[i]];
    }
    return found;
}

}  // namespace

uint32_t CBadugiPokerRule::CardValue(int32_t card) {
    if (card < 100) return 0;
    uint32_t suit = 0x40000;
    if (card < 200)
        suit = 0x10000;
    else if (card < 300)
        suit = 0x80000;
    else if (card < 400)
        suit = 0x20000;
    const int32_t number = card % 100;
    // Card 207 becomes 0x80000 | 1 << 6 = 0x80040. A number outside 1 to 13 leaves the suit bit
    // alone.
    const uint32_t numberBit = number >= 1 && number <= 13 ? 1u << (13 - number) : 0u;
    return suit | numberBit;
}

int32_t CBadugiPokerRule::ClassifyHand(const int32_t (&cards)[4], std::string& text) {
    uint32_t values[4];
    for (int i = 0; i < 4; ++i) values[i] = CardValue(cards[i]);
    text.clear();
    // Tries four cards, then three, then two, so a smaller set counts only when no larger one
    // qualifies.
    if (ShareNoBit({values[0], values[1], values[2], values[3]})) {
        SortByNumber(values, 4);
        uint32_t sum = 0;
        for (uint32_t v : values) sum += NumberPart(v);
        // The bits are distinct here, so a sum names exactly one set of numbers: 7680 is 1-2-3-4,
        // 7424 is 1-2-3-5 and 6912 is 1-2-4-5.
        if (sum == 7680) return text = Joined(19353, 19356), 7;
        if (sum == 7424) return text = Joined(19353, 19355), 6;
        if (sum == 6912) return text = Joined(19353, 19354), 5;
        text = std::string(GameText(19353)) + TopCardMark(values[0]);
        return 4;
    }
    static const int kThrees[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    // The third index only fills the row to the width BestSet takes; with size 2 it is not read.
    static const int kTwos[6][3] = {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {1, 2, 0}, {1, 3, 0}, {2, 3, 0}};
    uint32_t set[4] = {};
    if (BestSet(values, kThrees, 3, set)) {
        SortByNumber(set, 3);
        text = std::string(GameText(19352)) + TopCardMark(set[0]);
        return 3;
    }
    if (BestSet(values, kTwos, 2, set)) {
        SortByNumber(set, 2);
        text = std::string(GameText(19351)) + TopCardMark(set[0]);
        return 2;
    }
    return 1;
}

void CBadugiPokerRule::AttachPlayWindow(CUICardGamePlay* window) {
    m_pPlayWindow = window;
    // Null when the window is of another class, which is why each use of the pointer is guarded.
    m_pBadugiWindow = dynamic_cast<CUIBadugiPokerPlay*>(window);
    m_FirstDealPending = 1;
}

int32_t CBadugiPokerRule::EvaluateHand(int32_t position, std::string& text, bool) {
    const CardSeat* found = position >= 0 && position < m_TurnCount ? SeatAtTurn(position) : nullptr;
    if (!found) return 0;
    CardSeat& seat = const_cast<CardSeat&>(*found);
    // The result is also kept in the seat, hence the cast away from the const lookup.
    seat.handValue = ClassifyHand(seat.cards, text);
    return seat.handValue;
}

void CBadugiPokerRule::SetBettingTurn(const CardPlayerKey& key, uint8_t allowed, int64_t callAmount) {
    CCardGameRule::SetBettingTurn(key, allowed, callAmount);
    // Turn position 0 is the local player. The pending flag is used up here, so one exchange step
    // opens at most one exchange turn, which UpdateSeat closes after the local player's bet.
    if (FindTurnPosition(key) == 0 && m_ExchangeTurnPending) {
        m_ExchangeTurn = 1;
        m_ExchangeTurnPending = 0;
    }
}

void CBadugiPokerRule::DealCardToSeat(uint8_t mask, uint32_t characterId, uint32_t playerNumber) {
    if (!m_pBadugiWindow) return;
    m_pBadugiWindow->DealExchangeCards(mask, {characterId, playerNumber});
    m_pBadugiWindow->m_AnimateAll = 1;
}

// The rule's own fields are cleared even when no badugi window is attached.
void CBadugiPokerRule::ResetExchangeDisplay() {
    m_ExchangeTurn = 0;
    m_ExchangeCount = 0;
    m_PendingExchangeMask = 0;
    if (!m_pBadugiWindow) return;
    m_pBadugiWindow->SetCardToggles(0);
    m_pBadugiWindow->m_ExchangeMask = 0;
}

void CBadugiPokerRule::StartRound() {
    // Every badugi round takes the ante, a replay or not.
    m_ReplayPending = 0;
    CCardGameRule::StartRound();
    // Armed once a round, so the opening deal is animated and later hands passed to DealFirstCards
    // are not.
    m_FirstDealPending = 1;
    m_ExchangeTurnPending = 1;
    ResetExchangeDisplay();
    if (m_pBadugiWindow) {
        m_pBadugiWindow->ShowExchange(0, CardPlayerKey{});
        m_pBadugiWindow->ShowStepBanner(255);
    }
}

void CBadugiPokerRule::DealFirstCards(const int32_t (&cards)[4]) {
    CCardGameRule::DealFirstCards(cards);
    // 1 is the lowest class ClassifyHand returns; it stands until EvaluateHand stores a result.
    if (const CardSeat* local = SeatAtTurn(0)) const_cast<CardSeat*>(local)->handValue = 1;
    if (m_FirstDealPending && m_pBadugiWindow) {
        m_pBadugiWindow->StartDealAnimation();
        m_pBadugiWindow->m_AnimateAll = 0;
    }
    m_FirstDealPending = 0;
    if (m_pPlayWindow) m_pPlayWindow->ShowOwnHandName();
}

void CBadugiPokerRule::UpdateSeat(const CardBetResult& result) {
    CCardGameRule::UpdateSeat(result);
    if (FindTurnPosition(result.key) == 0) m_ExchangeTurn = 0;
}

void CBadugiPokerRule::ExchangeStep(uint8_t step) {
    // Any other step keeps the count but is still announced: banners 4 and 5 belong to steps 4 and 5.
    if (step >= 1 && step <= 3) m_ExchangesLeft = static_cast<uint8_t>(4 - step);
    if (m_pBadugiWindow) {
        // The count is updated first: step 1 passes 3, step 2 passes 2 and step 3 passes 1.
        m_pBadugiWindow->BeginExchange(m_ExchangesLeft);
        m_pBadugiWindow->ShowStepBanner(step);
    }
    m_ExchangeTurnPending = 1;
    ++m_ExchangeCount;
}

void CBadugiPokerRule::ApplyRoundResult(const CardRoundResult (&results)[5]) {
    ResetExchangeDisplay();
    m_Countdown = 0;
    m_ExchangeTurnPending = 1;
    m_CountdownOn = 0;
    m_ReplayPending = 0;
    CCardGameRule::ApplyRoundResult(results);
    for (int i = 0; i < kSeats; ++i) m_Results[i] = results[i];
    int32_t localWinner = -1;
    const int32_t winner = WinnerRecord(results, &localWinner);
    // Copied before the loop writes new money into m_Seats, because the change and the fallback
    // cards need the earlier values.
    CardSeat before[kSeats];
    for (int i = 0; i < kSeats; ++i) before[i] = m_Seats[i];
    for (int k = 0; k < kSeats; ++k) {
        CardRoundResult& r = m_Results[k];
        const int32_t seat = FindSeat(r.key);
        // Records whose player has no turn position or seat keep the values copied from the reply.
        if (FindTurnPosition(r.key) < 0 || seat < 0) continue;
        for (int c = 0; c < 4; ++c) {
            int32_t card = kFaceDownCard;
            // With three shown cards the fourth stays face down. The others come from the winner's
            // record, or from the local winner's seat when that record has no card.
            if (c < m_ShownCards) {
                if (winner >= 0 && results[winner].cards[c] > 0)
                    card = results[winner].cards[c];
                else if (localWinner >= 0)
                    card = before[localWinner].cards[c];
            }
            r.cards[c] = card;
        }
        const CardSeat& s = before[seat];
        // The winner's change is the new money less the bet total and the money held before; other
        // records carry the bet total.
        r.moneyChange =
            k == winner ? CardMoneySub(CardMoneySub(r.newMoney, s.betTotal), s.money) : s.betTotal;
        r.name = s.name;
        m_Seats[seat].money = r.newMoney;
    }
    ShowRoundResult();
}

int32_t C20BadugiPokerRule::SumOfCards(const int32_t (&cards)[4]) {
    int32_t sum = 0;
    // The fourth card is ignored: 105, 212 and 309 give 5 + 10 + 9 = 24.
    for (int c = 0; c < 3; ++c) {
        if (cards[c] == kFaceDownCard || cards[c] <= 0) return 0;
        const int32_t number = cards[c] % 100;
        sum += number <= 10 ? number : number <= 13 ? 10 : 0;
    }
    return sum;
}

int32_t C20BadugiPokerRule::EvaluateHand(int32_t position, std::string& text, bool) {
    const CardSeat* found = position >= 0 && position < m_TurnCount ? SeatAtTurn(position) : nullptr;
    if (!found) return 0;
    CardSeat& seat = const_cast<CardSeat&>(*found);
    seat.handValue = SumOfCards(seat.cards);
    // A sum of 0 means the hand cannot be counted, so the text stays empty instead of reading "0".
    text = seat.handValue > 0 ? std::to_string(seat.handValue) : std::string();
    return seat.handValue;
}
