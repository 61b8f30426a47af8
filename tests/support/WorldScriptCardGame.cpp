// The map server's card-game tables: one sutda room, where the other player waits, and one round in it.
#include "core/ByteReader.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace testsupport {
namespace {

constexpr uint8_t kOwnSeat = 2;
constexpr int64_t kPartnerMoney = 1000;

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
    w.U8(count);
    PutKey(w, owner.id, owner.number);
    PutKey(w, owner.id, owner.number);
    w.I64(WorldScript::kCardStake).U8(0);
    for (size_t i = 0; i < 5; ++i) {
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
    if (m_CardGameRequests.size() < kHeardKept) m_CardGameRequests.push_back({id, request});
    const uint32_t me = m_OwnId;
    ByteWriter w;
    switch (id) {
        case 0x0328:
            if (request.size() != 1u) return {};
            w.U8(0).I64(kCardMoney).U32(kCardNumber);
            return {{id, w.Str()}};
        case 0x0329:
            if (request.size() != 1u) return {};
            // Only the sutda rooms (type 1) are kept.
            return {{id, std::string(1, request[0] == 1 ? '\0' : '\x01')}};
        case 0x032B: {
            if (request.size() != 2u) return {};
            w.U8(0).U8(1).U8(1).U8(1);
            w.I16(kCardRoom).U8(0).U8(1).U8(5).FixedString(kCardRoomTitle, 51).U8(0);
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
            r.Skip(7);
            if (r.I16() != kCardRoom) {
                w.U8(1).Zeros(51);
                PutRoomState(w, {}, 0, {});
                return {{id, w.Str()}};
            }
            w.U8(0).FixedString(kCardRoomTitle, 51);
            PutRoomState(w, Partner(), 1, {Partner()});
            std::vector<FakeMessage> out{{id, w.Str()}};
            ByteWriter seat;
            PutKey(seat, me, kCardNumber);
            seat.I64(kCardMoney).FixedString(m_OwnName, 21).U8(kOwnSeat);
            out.push_back({0x0330, seat.Str()});
            ByteWriter ready;
            ready.U32(kPlayerId).U32(me).Zeros(12).U32(kCardPartnerNumber).U32(kCardNumber).Zeros(12);
            out.push_back({0x0334, ready.Str()});
            out.push_back({0x0335, std::string(1, '\0')});
            // The pair of eights.
            out.push_back({0x0337, std::string{'\0', '\x01', '\x08'}});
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
                w.U8(52).Zeros(63);
                return {{id, w.Str()}};
            }
            w.U8(0).U32(type).U32(kCardMallItemId);
            w.Zeros(12 * 3).U8(0).U8(kCardMallBagSlot).U8(1).U8(0).U8(0).Zeros(6);
            w.I64(kCardMoney - SampleItems::kCardCharmPrice);
            return {{id, w.Str()}};
        }
        default:
            return {};
    }
}

}  // namespace testsupport
