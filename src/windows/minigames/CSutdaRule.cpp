/*
 * Ranks two-card sutda hands and adds the deal, betting and result steps of this game to the base
 * card rule. RankCards works from the two card codes alone; EvaluateHand and both deal methods
 * store its rank in a seat's handValue. StartRound, the deals and ApplyRoundResult run the base
 * rule first and then update their own state. m_DealtCount and m_FirstDealPending follow the deal
 * within a round and decide when the animation starts and when the automatic bet may go out.
 * Window calls are skipped while no play window is attached.
 */
#include "windows/minigames/CSutdaRule.h"

#include <cstdio>

#include "core/ServiceHub.h"
#include "tables/CTextTable.h"
#include "windows/minigames/CUISutdaPlay.h"

namespace {

bool SutdaMonths(int32_t m1, int32_t m2, int32_t a, int32_t b) {
    return (m1 == a && m2 == b) || (m1 == b && m2 == a);
}

bool SutdaCodes(int32_t c1, int32_t c2, int32_t a, int32_t b) {
    return (c1 == a && c2 == b) || (c1 == b && c2 == a);
}

bool SutdaIsKwang(int32_t code) {
    return code == 201 || code == 203 || code == 208;
}

}  // namespace

CSutdaRule::HandRank CSutdaRule::RankCards(int32_t c1, int32_t c2) {
    static const char* const kPairSounds[10] = {
        "card_s_1.wav", "card_s_2.wav", "card_s_3.wav", "card_s_4.wav", "card_s_5.wav",
        "card_s_6.wav", "card_s_7.wav", "card_s_8.wav", "card_s_9.wav", "card_s_j.wav"};
    HandRank r;
    if (c1 < 1 || c1 > 413 || c2 < 1 || c2 > 413) return r;
    // The last two digits of a code are the month, so 408 is month 8. The sum keeps only the last
    // digit: 403 and 409 add to 812 and give 2, and month 10 counts as 0.
    const int32_t m1 = c1 % 100, m2 = c2 % 100;
    const int32_t sum = (c1 + c2) % 10;
    auto set = [&r](int32_t rank, const char* sound) {
        r.rank = rank;
        r.textId = 19300 + rank;
        r.sound = sound;
        return r;
    };
    // The first match wins, so special hands must be tested before the digit sum. Tested later,
    // 403 with 408 would end as sum 1, and 201 with 208 as rank 19.
    if (SutdaCodes(c1, c2, 403, 408)) return set(1, "card_s_g-38.wav");
    // Equal codes, such as 201 twice, are kept out here and fall to the pair test.
    if (c1 != c2 && SutdaIsKwang(c1) && SutdaIsKwang(c2)) return set(2, "card_s_gd.wav");
    if (m1 == m2) {
        if (m1 < 1 || m1 > 10) return r;
        // Higher months rank better: a pair of month 10 gives rank 3, a pair of month 1 gives rank
        // 12.
        return set(13 - m1, kPairSounds[m1 - 1]);
    }
    if (SutdaMonths(m1, m2, 1, 2)) return set(13, "card_s_a.wav");
    if (SutdaMonths(m1, m2, 1, 4)) return set(14, "card_s_d.wav");
    if (SutdaMonths(m1, m2, 1, 9)) return set(15, "card_s_gb.wav");
    if (SutdaMonths(m1, m2, 1, 10)) return set(16, "card_s_jb.wav");
    if (SutdaMonths(m1, m2, 4, 10)) return set(17, "card_s_js.wav");
    if (SutdaMonths(m1, m2, 4, 6)) return set(18, "card_s_s.wav");
    if (sum == 9) return set(19, "card_s_k.wav");
    // Must precede the month test for 4 and 9, which these codes also meet, and the digit sum,
    // since 813 ends in 3.
    if (SutdaCodes(c1, c2, 404, 409)) return set(24, "card_s_m.wav");
    if (SutdaMonths(m1, m2, 4, 9)) return set(23, "card_s_gs.wav");
    if (sum >= 1 && sum <= 8) {
        set(20, nullptr);
        r.sumDigit = sum;
        return r;
    }
    // Only a digit sum of 0 gets this far; 3 and 7 add to 10 and are told apart from the other
    // such hands.
    if (SutdaMonths(m1, m2, 3, 7)) return set(22, "card_s_dd.wav");
    return set(21, "card_s_mt.wav");
}

std::string CSutdaRule::RankText(const HandRank& rank) {
    if (rank.rank <= 0) return {};
    if (rank.rank != 20) return GameText(rank.textId);
    char text[64];
    std::snprintf(text, sizeof text, "%d%s", rank.sumDigit, GameText(19320));
    return text;
}

int32_t CSutdaRule::RankOfTurn(int32_t position) const {
    const CardSeat* seat = SeatAtTurn(position);
    return seat ? RankCards(seat->cards[0], seat->cards[1]).rank : 0;
}

void CSutdaRule::AttachPlayWindow(CUICardGamePlay* window) {
    m_pPlayWindow = window;
    // The cast gives null for a window of another type, which turns off the sutda-only calls but
    // keeps the general ones.
    m_pSutdaWindow = dynamic_cast<CUISutdaPlay*>(window);
    m_FirstDealPending = 1;
}

int32_t CSutdaRule::EvaluateHand(int32_t position, std::string& text, bool playSound) {
    if (position < 0 || position >= m_TurnCount) return 0;
    const int32_t seatIndex = m_Turns[position].seat;
    if (seatIndex < 0 || seatIndex >= kSeats) return 0;
    CardSeat& seat = m_Seats[seatIndex];
    const HandRank rank = RankCards(seat.cards[0], seat.cards[1]);
    // The seat takes the rank even when it is 0, while text is written only for a valid hand.
    seat.handValue = rank.rank;
    if (rank.rank <= 0) return 0;
    text = RankText(rank);
    if (playSound) {
        // Rank 20 is the one valid rank whose sound pointer is null, so its file name is built
        // from the shown text instead.
        const std::string file = rank.rank == 20 ? "card_s_kk_0" + text + ".wav" : std::string(rank.sound);
        Services().Sound().PlayInterfaceSound(("MiniCardGame\\card_s\\" + file).c_str());
    }
    return rank.rank;
}

void CSutdaRule::DealCardToSeat(uint8_t mask, uint32_t characterId, uint32_t playerNumber) {
    if (m_pSutdaWindow) m_pSutdaWindow->DealExchangeCards(mask, {characterId, playerNumber});
}

void CSutdaRule::StartRound() {
    CCardGameRule::StartRound();
    m_FirstDealPending = 1;
    m_DealtCount = 0;
    m_CountdownOn = 0;
    m_Countdown = 0;
}

void CSutdaRule::DealFirstCards(const int32_t (&cards)[4]) {
    CCardGameRule::DealFirstCards(cards);
    if (CardSeat* local = const_cast<CardSeat*>(SeatAtTurn(0))) local->handValue = RankOfTurn(0);
    if (m_pPlayWindow) m_pPlayWindow->ShowOwnHandName();
}

void CSutdaRule::DealNextCard(int32_t position, int32_t card) {
    CCardGameRule::DealNextCard(position, card);
    // A card of 0 is not counted and does not use up the pending deal animation.
    if (card == 0) return;
    ++m_DealtCount;
    if (CardSeat* local = const_cast<CardSeat*>(SeatAtTurn(0))) local->handValue = RankOfTurn(0);
    if (m_FirstDealPending) {
        if (m_pSutdaWindow) m_pSutdaWindow->StartDealAnimation();
        m_FirstDealPending = 0;
    }
    if (m_pPlayWindow) m_pPlayWindow->ShowOwnHandName();
}

bool CSutdaRule::AutoBet() {
    // Bets only while exactly one card has been counted since the round began, so a second card
    // closes the chance.
    if (m_DealtCount != 1 || !m_pPlayWindow || !m_pPlayWindow->m_AutoBet) return false;
    SendBetting((m_AllowedActions & 2) ? 2 : 4);
    return true;
}

void CSutdaRule::ExchangeStep(uint8_t) {
    if (m_pSutdaWindow) m_pSutdaWindow->BeginExchange();
}

void CSutdaRule::ApplyRoundResult(const CardRoundResult (&results)[5]) {
    CCardGameRule::ApplyRoundResult(results);
    if (m_pSutdaWindow) {
        m_pSutdaWindow->SetCardToggles(0);
        m_pSutdaWindow->SetAutoBetButtonVisible(false);
    }
    m_ChosenCard = 0;
    m_Countdown = 0;
    m_DealtCount = 0;
    m_CountdownOn = 0;

    for (int i = 0; i < kSeats; ++i) m_Results[i] = results[i];
    int32_t replay = -1;
    // When several records ask for a replay, the last one is kept.
    for (int i = 0; i < kSeats; ++i)
        if (m_Results[i].replay) {
            m_ReplayPending = 1;
            replay = i;
        }
    int32_t localWinner = -1;
    const int32_t winner = WinnerRecord(results, &localWinner);

    // Cards of the deciding record, or of a seat, per position; kept as they stood before this result.
    CardSeat before[kSeats];
    for (int i = 0; i < kSeats; ++i) before[i] = m_Seats[i];
    // Takes the card from the given record if it has one, then from the seat's snapshot, and falls
    // back to the face-down card. Negative indexes mean there is no such record or seat.
    auto pick = [&](int32_t record, int32_t seat, int c) -> int32_t {
        if (record >= 0 && results[record].cards[c] > 0) return results[record].cards[c];
        return seat >= 0 ? before[seat].cards[c] : kFaceDownCard;
    };
    for (int k = 0; k < kSeats; ++k) {
        CardRoundResult& r = m_Results[k];
        const int32_t seat = FindSeat(r.key);
        if (FindTurnPosition(r.key) < 0 || seat < 0) continue;
        for (int c = 0; c < 2; ++c) {
            int32_t card = kFaceDownCard;
            if (k == localWinner) {
                card = replay >= 0 ? pick(replay, replay, c) : pick(winner, localWinner, c);
            } else if (results[k].cards[c] > 0) {
                if (replay >= 0)
                    card = pick(replay, localWinner >= 0 ? replay : -1, c);
                else
                    card = pick(winner, localWinner, c);
            }
            r.cards[c] = card;
        }
        // The amounts are worked out from the snapshot, so storing the new money in m_Seats below
        // cannot disturb them.
        const CardSeat& s = before[seat];
        if (r.winner)
            r.moneyChange = replay >= 0 && r.newMoney == s.money
                                ? CardMoneySub(0, s.betTotal)
                                : CardMoneySub(CardMoneySub(r.newMoney, s.betTotal), s.money);
        else
            r.moneyChange = s.betTotal;
        r.name = s.name;
        m_Seats[seat].money = r.newMoney;
    }
    ShowRoundResult();
}
