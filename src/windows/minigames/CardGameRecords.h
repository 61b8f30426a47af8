#pragma once
// The records the card games share: player keys, seats, the turn list, room states, bet and round results,
// and the lobby's room information. In memory only; messages are read field by field (CardGameMessages).
#include <climits>
#include <cstdint>
#include <string>

struct CardPlayerKey {
    uint32_t characterId = 0;
    uint32_t playerNumber = 0;

    bool IsEmpty() const { return characterId == 0; }
    bool operator==(const CardPlayerKey&) const = default;
};

struct CardSeat {
    CardPlayerKey key;
    std::string name;
    int64_t money = 0;
    uint8_t owner = 0;
    uint8_t first = 0;
    // 1 seated, 2 playing the round, 3 out of the round.
    uint8_t state = 1;
    int32_t handValue = 0;
    int32_t cards[4] = {};
    int64_t betTotal = 0;
    int32_t order = -1;
};

struct CardTurnEntry {
    CardPlayerKey key;
    int32_t seat = -1;
};

struct CardRoomSeatEntry {
    CardPlayerKey key;
    uint8_t state = 0;
    int64_t money = 0;
    std::string name;
};

struct CardRoomState {
    static constexpr size_t kSize = 216;
    static constexpr int kSeats = 5;
    uint8_t count = 0;
    CardPlayerKey owner;
    CardPlayerKey firstPlayer;
    int64_t stake = 0;
    uint8_t dealtCount = 0;
    CardRoomSeatEntry seats[kSeats];
};

struct CardRoundResult {
    CardPlayerKey key;
    std::string name;
    uint8_t winner = 0;
    uint8_t replay = 0;
    int32_t cards[4] = {};
    int64_t moneyChange = 0;
    int64_t newMoney = 0;
};

// A seat's record of a round's result (0x0341).
using CCardGameSeat = CardRoundResult;

struct CardBetResult {
    CardPlayerKey key;
    uint8_t action = 0;
    int64_t pot = 0;
    int64_t betTotal = 0;
    int64_t money = 0;
    int64_t amount = 0;
};

struct CardPlayerRecord {
    CardPlayerKey key;
    std::string name;
    int64_t money = 0;
};

struct CardGameRoomMember {
    CardPlayerKey key;
    std::string name;
    int64_t money = 0;
};

struct CardGameRoomInfo {
    int64_t stake = 0;
    int32_t memberCount = 0;
    CardGameRoomMember members[5];

    void Clear() { *this = CardGameRoomInfo(); }
};

// One 57-byte room of a room-list page.
struct CardGameRoomRecord {
    static constexpr size_t kSize = 57;
    int16_t roomNumber = 0;
    uint8_t locked = 0;
    uint8_t players = 0;
    uint8_t maxPlayers = 0;
    std::string title;
    uint8_t stakeKind = 0;
};

// Suit 1 to 4 gives suit x 100 + number; any other suit is no card.
inline int32_t CardCode(uint8_t suit, uint8_t number) {
    return suit >= 1 && suit <= 4 ? suit * 100 + number : 0;
}

constexpr int32_t kFaceDownCard = 1000;

// Amounts come from the server: sums and products saturate instead of overflowing.
inline int64_t CardMoneyAdd(int64_t a, int64_t b) {
    int64_t out;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? INT64_MAX : INT64_MIN;
}
inline int64_t CardMoneySub(int64_t a, int64_t b) {
    int64_t out;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? INT64_MAX : INT64_MIN;
}
inline int64_t CardMoneyMul(int64_t a, int64_t b) {
    int64_t out;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
}
