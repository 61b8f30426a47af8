#pragma once
// The two-card room game's document: the room state, the five seats and the room facts of the players
// (leader, title, stake, member count), kept from the server's room messages (0x0316 to 0x0327). The game
// frame (235) shows the page of the state; the seat view (240) follows the seats.
#include <array>
#include <cstdint>
#include <map>
#include <string>

struct WolnampongCard {
    uint8_t suit = 0;
    uint8_t number = 0;
    bool Empty() const { return suit == 0 && number == 0; }
};

struct CVietnamGame1Player {
    int32_t m_PlayerId = 0;
    int64_t m_Money = 0;
    int64_t m_SeatState = 0;
    uint8_t m_ReserveLeave = 0;
    std::array<WolnampongCard, 3> m_Cards{};
    int32_t m_Stakes = 0;
};

// What a player's entity shows of the room it leads or belongs to.
struct WolnampongRoomFacts {
    int32_t leaderId = 0;
    std::string title;
    int64_t stakes = 0;
    int32_t memberCount = 0;
};

class CVietnamGame1Doc {
public:
    static constexpr int kSeats = 5;
    static constexpr size_t kTitleSize = 51;
    // The game's frame; this client builds none of the room windows, so opening it finds nothing.
    static constexpr int32_t kFrameWindowId = 235;

    CVietnamGame1Doc();
    virtual ~CVietnamGame1Doc();
    CVietnamGame1Doc(const CVietnamGame1Doc&) = delete;
    CVietnamGame1Doc& operator=(const CVietnamGame1Doc&) = delete;

    static CVietnamGame1Doc* GetInstance() { return s_pInstance; }

    // Each takes the message body as read (whole; the readers drop short ones).
    void OnCreate(uint8_t result);
    void OnCreateBroadcast(const uint8_t* body);
    void OnEnter(const uint8_t* body);
    void OnEnterRoomBroadcast(const uint8_t* body);
    void OnEnterBroadcast(const uint8_t* body);
    void OnLeaveBroadcast(const uint8_t* body);
    void OnChangeStateBroadcast(const uint8_t* body);
    void OnStartRoomBroadcast(const uint8_t* body);
    void OnAssignRoomBroadcast(const uint8_t* body);
    void OnAutoGiveUpBroadcast(const uint8_t* body);
    void OnStartBettingBroadcast(const uint8_t* body);
    void OnBettingBroadcast(const uint8_t* body);
    void OnGiveUpBroadcast(const uint8_t* body);
    void OnReserveLeaveBroadcast(const uint8_t* body);
    // Any reply to the room requests and the mini-game money updates.
    void ClearMoneyUpdatePending() { m_MoneyUpdatePending = 0; }
    void SetMoneyUpdatePending() { m_MoneyUpdatePending = 1; }
    bool IsMoneyUpdatePending() const { return m_MoneyUpdatePending != 0; }

    // The developer keys (4 and 5 while "VG1LOG" is at least 1): the create or enter dialog of window 235;
    // the enter dialog takes the local player's target as the room's leader.
    void OpenCreateDialog();
    void OpenEnterDialog();
    bool IsInRoom() const { return m_State >= 1 && m_State <= 12; }
    const CVietnamGame1Player* GetPlayer(int seat) const;
    int64_t GetState() const { return m_State; }
    int64_t GetStake() const { return m_Stake; }
    int32_t GetLeadPlayerId() const { return m_LeadPlayerId; }
    int32_t GetTurnPlayerId() const { return m_TurnPlayerId; }
    // The room facts of a player, empty when none were received.
    WolnampongRoomFacts GetRoomFacts(int32_t playerId) const;

private:
    CVietnamGame1Player* FirstSeatOf(int32_t playerId);
    static void PutCard(CVietnamGame1Player& seat, WolnampongCard card);
    static int32_t LocalId();
    static void OpenGameFrame();

    inline static CVietnamGame1Doc* s_pInstance = nullptr;
    std::array<CVietnamGame1Player, kSeats> m_Players{};
    int32_t m_LeadPlayerId = 0;
    int32_t m_TurnPlayerId = 0;
    int64_t m_State = 0;
    int64_t m_Stake = 0;
    uint8_t m_MoneyUpdatePending = 0;
    std::map<int32_t, WolnampongRoomFacts> m_RoomFacts;
};
