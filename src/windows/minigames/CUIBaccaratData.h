#pragma once
// The baccarat tables' game state: chips and money as the server last reported them, the six channels,
// the chosen channel, the round's countdown, the per-target amounts, the pending bet, the last round's
// cards and the history of the last 50 outcomes. It sends the game's requests, takes its eleven server
// messages and drives window 218 by looking it up; it owns no window. One instance, made by the world
// frame while feature 29 is on.
#include <cstdint>
#include <string>
#include <vector>

struct BaccaratChannel {
    std::string m_Name;
    std::string m_Description;
    int64_t m_Stake = 0;
    int32_t m_Value = 0;
};

struct BaccaratTargetAmounts {
    int64_t m_Total = 0;
    int64_t m_Limit = 0;
    int64_t m_Other = 0;
};

struct BaccaratHand {
    int16_t m_Suit[3] = {};
    int16_t m_Number[3] = {};
    int16_t m_Score = 0;
};

struct BaccaratHistoryEntry {
    int16_t m_Outcome = 0;
    int16_t m_Score = 0;
};

class CUIGameRoom;

class CUIBaccaratData {
public:
    static constexpr uint32_t kFeature = 29;
    static constexpr int kChannelCount = 6;
    static constexpr size_t kHistoryMax = 50;
    static constexpr int kChatKind = 19;

    CUIBaccaratData();
    virtual ~CUIBaccaratData();
    CUIBaccaratData(const CUIBaccaratData&) = delete;
    CUIBaccaratData& operator=(const CUIBaccaratData&) = delete;

    static CUIBaccaratData* GetInstance() { return s_pInstance; }

    // Requests; each is dropped silently while a reply is pending.
    void RequestEnter();
    void RequestChipsToMoney(int64_t amount);
    void RequestMoneyToChips(int64_t amount);
    void RequestEnterChannel();
    void RequestLeaveTable();
    void RequestPlaceBet();

    // Server messages, each given the whole body (sizes checked by the readers).
    void OnEnter(const uint8_t* body);
    void OnGameMoney(const uint8_t* body);
    void OnChipsToMoney(const uint8_t* body);
    void OnMoneyToChips(const uint8_t* body);
    void OnMoneyToChips(uint8_t result, int64_t amount, int64_t money, int64_t chips);
    void OnCountdown(const uint8_t* body);
    // False (nothing stored) when a card's suit or number lies outside the card tables.
    bool OnCards(const uint8_t* body);
    void OnEnterChannel(const uint8_t* body);
    void OnLeaveTable(const uint8_t* body);
    void OnPlaceBet(const uint8_t* body);
    void OnBetTotals(const uint8_t* body);
    void OnRoundState(uint8_t state);

    void ShowError(int32_t code);
    void ResetRound();
    void Reset();
    void RecordRoundResult();
    void AddPendingBet(int64_t amount) { m_PendingBet += amount; }
    BaccaratTargetAmounts GetTargetAmounts(int target) const;
    BaccaratChannel GetChannel(int index) const;

    // The chip and bet rules of the table's buttons: true when the chips moved / the bet was sent.
    bool PlaceChip(int64_t amount);
    bool ConfirmBet(int target);

    bool IsInGame() const { return m_InGame != 0; }
    void SetInGame(bool on) { m_InGame = on ? 1 : 0; }
    // Kept for the older callers: the channel page's in-game flag.
    bool IsInGameChannel() const { return IsInGame(); }

    uint8_t m_InGame = 0;
    uint8_t m_ReplyPending = 0;
    int64_t m_DisplayAmount = 0;
    BaccaratChannel m_Channels[kChannelCount];
    int16_t m_Channel = -1;
    int64_t m_TableMaxBet = 0;
    int64_t m_Money = 0;
    int64_t m_Chips = 0;
    std::vector<BaccaratHistoryEntry> m_History;
    int16_t m_CountOutcome0 = 0;
    int16_t m_CountTie = 0;
    int16_t m_CountOutcome1 = 0;
    BaccaratTargetAmounts m_Target[3];
    int64_t m_PendingBet = 0;
    int64_t m_PlacedThisRound = 0;
    int16_t m_BetTarget = 0;
    int16_t m_Winner = -1;
    int64_t m_LastResult = 0;
    uint32_t m_Countdown = 0;
    int64_t m_SelectedStake = 0;
    BaccaratHand m_HandA;
    BaccaratHand m_HandB;
    uint8_t m_LeavePending = 0;
    uint16_t m_RoundState = 0;

    static int64_t StakeOf(int channel);

private:
    void FillChannels();
    void StoreTargets(const uint8_t* at);
    bool Send(uint16_t id, const void* body);
    static CUIGameRoom* Room();

    inline static CUIBaccaratData* s_pInstance = nullptr;
};

// True when the game state exists and is not in use (the zone music may play).
bool BaccaratRoomOutsideGameChannel();
// Text n printed as a chat system line of kind k.
void BaccaratChat(int32_t textId, int kind);
void BaccaratChatLine(const std::string& line, int kind);
