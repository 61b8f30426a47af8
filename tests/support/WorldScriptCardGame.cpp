// The map server's card-game tables: one sutda room, where the other player waits, and one round in it;
// the money exchange and a made badugi room with its three exchange steps.
#include "core/ByteReader.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace testsupport {
namespace {

// Answers card-game requests with fixed scripted rounds: AnswerCardGame records each request while
// there is room, handles the sutda room and the mall itself, and passes three ids on to
// AnswerBadugi under the lock it already holds. The Put helpers write the layouts that both share,
// and players are identified by an id and number pair. Balances in rooms and results are computed
// from constants, whereas the money exchange really changes m_Money. Badugi has no round counter;
// its progress is derived from the recorded requests.
constexpr uint8_t kOwnSeat = 2;
// The badugi hand dealt (suit, number pairs: A of clubs, 2 of hearts, 3 of diamonds, 5 of spades) and the
// cards an exchange brings at each position.
constexpr char kBadugiCards[8] = {1, 1, 2, 2, 3, 3, 4, 5};
constexpr char kBadugiNewCards[8] = {2, 6, 1, 9, 4, 13, 1, 4};
constexpr int64_t kPartnerMoney = 1000;

// The defaults describe an empty seat, which is what PutRoomState writes for places nobody holds.
struct CardSeatFields {
    uint32_t id = 0, number = 0;
    uint8_t state = 0;
    int64_t money = 0;
    std::string name;
};

void PutKey(ByteWriter& w, uint32_t id, uint32_t number) {
    w.U32(id).U32(number);
}

// A room's state: member count, owner, first player, stake, dealt cards, five 38-byte seats.
void PutRoomState(ByteWriter& w, const CardSeatFields& owner, uint8_t count,
                  const std::vector<CardSeatFields>& seats) {
    // The count is written as given and not checked against seats, so callers must keep the two in
    // step.
    w.U8(count);
    PutKey(w, owner.id, owner.number);
    // The owner's key goes out a second time as the first player.
    PutKey(w, owner.id, owner.number);
    w.I64(WorldScript::kCardStake).U8(0);
    for (size_t i = 0; i < 5; ++i) {
        // Five seats are written whatever the vector holds: missing ones become blanks and entries
        // past the fifth are left out. This keeps the block at a fixed size.
        const CardSeatFields s = i < seats.size() ? seats[i] : CardSeatFields();
        PutKey(w, s.id, s.number);
        w.U8(s.state).I64(s.money).FixedString(s.name, 21);
    }
}

CardSeatFields Partner() {
    return {WorldScript::kPlayerId, WorldScript::kCardPartnerNumber, 1, kPartnerMoney,
            WorldScript::kPlayerName};
}

// One result entry: key, four cards (suit, number), new money, winner, replay.
void PutResult(ByteWriter& w, uint32_t id, uint32_t number, const uint8_t (&cards)[4], int64_t money,
               bool winner) {
    // An entry is 8 + 4 + 4 + 8 + 4 + 4 = 32 bytes, the unit callers use to zero the three unused
    // entries. The money is the balance after the round, worked out by the caller.
    PutKey(w, id, number);
    w.U8(cards[0]).U8(cards[1]).U8(cards[2]).U8(cards[3]).Zeros(4);
    w.I64(money).I32(winner ? 1 : 0).I32(0);
}

}  // namespace

std::vector<FakeMessage> WorldScript::CardGameRequests() const {
    std::lock_guard lock(m_Lock);
    return m_CardGameRequests;
}

std::vector<FakeMessage> WorldScript::AnswerCardGame(uint16_t id, const std::string& request) {
    std::lock_guard lock(m_Lock);
    // This has to come before the dispatch, because AnswerBadugi counts the recorded 0x033A
    // requests, the current one included.
    if (m_CardGameRequests.size() < kHeardKept) m_CardGameRequests.push_back({id, request});
    const uint32_t me = m_OwnId;
    ByteWriter w;
    switch (id) {
        case 0x0328:
            if (request.size() != 1u) return {};
            w.U8(0).I64(kCardMoney).U32(kCardNumber);
            return {{id, w.Str()}};
        // The reply is one byte: 0 for room types 1 and 4, and 1 for any other.
        case 0x0329:
            if (request.size() != 1u) return {};
            // Only the sutda rooms (type 1) and the badugi rooms (type 4) are kept.
            return {{id, std::string(1, request[0] == 1 || request[0] == 4 ? '\0' : '\x01')}};
        case 0x032B: {
            if (request.size() != 2u) return {};
            w.U8(0).U8(1).U8(1).U8(1);
            w.I16(kCardRoom).U8(0).U8(1).U8(5).FixedString(kCardRoomTitle, 51).U8(0);
            // The room above takes 2 + 1 + 1 + 1 + 51 + 1 = 57 bytes, so eight zeroed entries fill
            // the list up to nine.
            w.Zeros(8 * 57);
            return {{id, w.Str()}};
        }
        case 0x032C:
            if (request.size() != 1u) return {};
            w.U8(0);
            PutRoomState(w, Partner(), 1, {Partner()});
            return {{id, w.Str()}};
        case 0x032E: {
            if (request.size() != 9u) return {};
            ByteReader r(request);
            // The room number is the last two of the nine bytes.
            r.Skip(7);
            if (r.I16() != kCardRoom) {
                // A refusal has the same layout and length as a successful entry, with a blank
                // title and five empty seats.
                w.U8(1).Zeros(51);
                PutRoomState(w, {}, 0, {});
                return {{id, w.Str()}};
            }
            w.U8(0).FixedString(kCardRoomTitle, 51);
            // The snapshot holds only the waiting partner; the character is added by the 0x0330
            // message that follows, so the order matters.
            PutRoomState(w, Partner(), 1, {Partner()});
            std::vector<FakeMessage> out{{id, w.Str()}};
            ByteWriter seat;
            PutKey(seat, me, kCardNumber);
            seat.I64(kCardMoney).FixedString(m_OwnName, 21).U8(kOwnSeat);
            out.push_back({0x0330, seat.Str()});
            ByteWriter ready;
            // Ids and numbers are two separate columns of five, not pairs: two values plus 12 zero
            // bytes make 20 bytes each.
            ready.U32(kPlayerId).U32(me).Zeros(12).U32(kCardPartnerNumber).U32(kCardNumber).Zeros(12);
            out.push_back({0x0334, ready.Str()});
            out.push_back({0x0335, std::string(1, '\0')});
            // The pair of eights.
            out.push_back({0x0337, std::string{'\0', '\x01', '\x08'}});
            // Together with the card before it, this must match ownCards in the 0x033C result: 1-8
            // and 2-8.
            out.push_back({0x0337, std::string{'\x01', '\x02', '\x08'}});
            ByteWriter turn;
            PutKey(turn, me, kCardNumber);
            turn.U8(kCardBetMask).I64(kCardStake);
            out.push_back({0x033B, turn.Str()});
            return out;
        }
        case 0x033C: {
            if (request.size() != 1u) return {};
            const uint8_t action = static_cast<uint8_t>(request[0]);
            // Each player has put in two stakes. With a stake of 10 for illustration, the pot is
            // 40, the character drops by 20 during the bet and ends 20 up after winning the pot,
            // and the partner ends 20 down. The action is echoed but does not alter the amounts.
            const int64_t pot = 4 * kCardStake;
            PutKey(w, me, kCardNumber);
            w.U8(action).I64(pot).I64(2 * kCardStake).I64(kCardMoney - 2 * kCardStake).I64(kCardStake);
            ByteWriter result;
            const uint8_t partnerCards[4] = {1, 2, 2, 7};
            const uint8_t ownCards[4] = {1, 8, 2, 8};
            PutResult(result, kPlayerId, kCardPartnerNumber, partnerCards, kPartnerMoney - 2 * kCardStake,
                      false);
            PutResult(result, me, kCardNumber, ownCards, kCardMoney + 2 * kCardStake, true);
            result.Zeros(3 * 32);
            return {{0x033D, w.Str()}, {0x0341, result.Str()}};
        }
        case 0x0350: {
            // The mall: only the charm is sold, at its table price.
            if (request.size() != 15u) return {};
            ByteReader r(request);
            const uint32_t type = r.U32();
            if (type != SampleItems::kCardCharm) {
                // Refusal and sale are both 64 bytes long: 1 + 63 here, and 1 + 4 + 4 + 36 + 5 + 6
                // + 8 below.
                w.U8(52).Zeros(63);
                return {{id, w.Str()}};
            }
            w.U8(0).U32(type).U32(kCardMallItemId);
            w.Zeros(12 * 3).U8(0).U8(kCardMallBagSlot).U8(1).U8(0).U8(0).Zeros(6);
            // The balance is calculated from the constant and stored nowhere, so a repeated
            // purchase reports the same figure.
            w.I64(kCardMoney - SampleItems::kCardCharmPrice);
            return {{id, w.Str()}};
        }
        case 0x0304:
        case 0x032D:
        case 0x033A:
            return AnswerBadugi(id, request);
        default:
            return {};
    }
}

// The badugi side of the card games, with m_Lock held: the money exchange, the made room and its game.
std::vector<FakeMessage> WorldScript::AnswerBadugi(uint16_t id, const std::string& request) {
    const uint32_t me = m_OwnId;
    ByteWriter w;
    auto exchangedOf = [&](uint8_t mask) {
        ByteWriter partner;
        PutKey(partner, kPlayerId, kCardPartnerNumber);
        partner.U8(mask);
        return FakeMessage{0x0339, partner.Str()};
    };
    auto step = [](uint8_t n) { return FakeMessage{0x0349, std::string(1, static_cast<char>(n))}; };
    switch (id) {
        case 0x0304: {
            if (request.size() != 8u) return {};
            ByteReader r(request);
            const int64_t amount = r.I64();
            // Zero and negative amounts are ruled out first, so the cast keeps the value. With 500
            // in hand, 500 passes and 501 is refused, which also keeps the subtraction below from
            // wrapping.
            if (amount <= 0 || static_cast<uint64_t>(amount) > m_Money) {
                w.U8(1).Zeros(24);
                return {{id, w.Str()}};
            }
            m_Money -= static_cast<uint64_t>(amount);
            // A non-negative m_BaccaratChips is a running balance that the exchange raises and
            // keeps. Otherwise the total is only reported, starting from kCardMoney, and not
            // stored.
            const int64_t chips = m_BaccaratChips >= 0 ? (m_BaccaratChips += amount) : kCardMoney + amount;
            w.U8(0).I64(amount).I64(static_cast<int64_t>(m_Money)).I64(chips);
            return {{id, w.Str()}};
        }
        case 0x032D: {
            if (request.size() != 68u) return {};
            ByteReader r(request);
            // The title fills the last 51 of the 68 bytes and is echoed in the room reply.
            r.Skip(17);
            const std::string title = r.FixedString(51);
            w.U8(0).FixedString(title, 51);
            PutRoomState(w, Partner(), 1, {Partner()});
            std::vector<FakeMessage> out{{0x032E, w.Str()}};
            ByteWriter seat;
            PutKey(seat, me, kCardNumber);
            seat.I64(kCardMoney).FixedString(m_OwnName, 21).U8(kOwnSeat);
            out.push_back({0x0330, seat.Str()});
            ByteWriter ready;
            ready.U32(kPlayerId).U32(me).Zeros(12).U32(kCardPartnerNumber).U32(kCardNumber).Zeros(12);
            out.push_back({0x0334, ready.Str()});
            out.push_back({0x0335, std::string(1, '\0')});
            // The array has no terminating zero, so the length must be passed.
            out.push_back({0x0348, std::string(kBadugiCards, 8)});
            ByteWriter turn;
            PutKey(turn, me, kCardNumber);
            turn.U8(kCardBetMask).I64(kCardStake);
            out.push_back({0x033B, turn.Str()});
            out.push_back(step(1));
            return out;
        }
        case 0x033A: {
            if (request.size() != 1u) return {};
            size_t exchanges = 0;
            // The first exchange counts as 1, since it is already in the record. Requests of the
            // wrong size were recorded too and therefore count.
            for (const FakeMessage& m : m_CardGameRequests) exchanges += m.id == 0x033A ? 1 : 0;
            // New cards for the exchanged positions; a pair of suit 0 keeps the card held there.
            std::string cards(8, '\0');
            // Bit k selects the pair at 2k and 2k + 1. Mask 0x05 picks positions 0 and 2 and gives
            // 2,6, 0,0, 4,13, 0,0.
            const uint8_t mask = static_cast<uint8_t>(request[0]);
            for (int k = 0; k < 4; ++k)
                if (mask & (1 << k)) {
                    cards[static_cast<size_t>(2 * k)] = kBadugiNewCards[2 * k];
                    cards[static_cast<size_t>(2 * k + 1)] = kBadugiNewCards[2 * k + 1];
                }
            std::vector<FakeMessage> out{
                {0x033A, std::string(1, '\0') + std::string(1, mask ? '\x01' : '\0') + cards}};
            // The first two exchanges each report the partner's own exchange and open the next
            // step. Any other count ends the game with the result.
            if (exchanges == 1) {
                out.push_back(exchangedOf(0x01));
                out.push_back(step(2));
            } else if (exchanges == 2) {
                out.push_back(exchangedOf(0x03));
                out.push_back(step(3));
            } else {
                out.push_back(exchangedOf(0x00));
                ByteWriter result;
                const uint8_t partnerCards[4] = {1, 13, 2, 13};
                const uint8_t ownCards[4] = {2, 6, 2, 2};
                PutResult(result, kPlayerId, kCardPartnerNumber, partnerCards, kPartnerMoney - kCardStake,
                          false);
                // One stake changes hands here, so the character's gain equals the partner's loss.
                PutResult(result, me, kCardNumber, ownCards, kCardMoney + kCardStake, true);
                result.Zeros(3 * 32);
                out.push_back({0x0341, result.Str()});
            }
            return out;
        }
        default:
            return {};
    }
}

}  // namespace testsupport
