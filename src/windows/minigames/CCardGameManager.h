#pragma once
// The controller of the card games: owns the rules, remembers the screen, room type and game kind,
// sends every card-game request (one pending request at a time for the guarded ones) and turns every
// card-game reply into calls on the current rule and on the windows of the root window (306).
#include <cstdint>
#include <memory>
#include <string>

#include "windows/minigames/CardGameRecords.h"

class CUICardGame;
class CCardGameRule;
class CSutdaRule;
class CBadugiPokerRule;
class C20BadugiPokerRule;
class HalixItem;
struct GR_Item;
struct OneToOneChatRecord;
struct OneToOneChatReceived;

class CCardGameManager {
public:
    explicit CCardGameManager(CUICardGame* root);
    virtual ~CCardGameManager();
    CCardGameManager(const CCardGameManager&) = delete;
    CCardGameManager& operator=(const CCardGameManager&) = delete;

    // Kind 1 to 3; the current rule for any other value. Null for a kind whose rule is not built.
    CCardGameRule* GetRule(int32_t kind) const;
    CCardGameRule* GetCurrentRule() const { return m_CurrentRule; }
    CSutdaRule* GetSutdaRule() const { return m_SutdaRule.get(); }
    CUICardGame* GetRoot() const { return m_Root; }

    // Requests.
    void RequestEnterCardGame();
    void RequestSelectRoomType(int32_t type);
    void RequestLeaveLobby();
    void RequestRoomList(int32_t page, int32_t filter);
    void RequestRoomInfo(int32_t room);
    void RequestJoinRoom(int32_t room, const std::string& password);
    // Title and password are cut to 50 and 6 characters.
    void RequestMakeRoom(const std::string& title, const std::string& password, int32_t maxPlayers,
                         int32_t stake);
    void RequestQuickJoin();
    void RequestReserveLeave(bool on);
    void RequestStartGame();
    void RequestExchange(uint8_t mask);
    void SendBettingAction(uint8_t code);
    void RequestBanish();
    void RequestMoney();
    void RequestLeaveCardGame();
    void RequestWebRechargeInfo();
    void RequestFreeRechargeInfo();
    void RequestExchangeMoney(int64_t amount);
    void RequestWebRecharge(int64_t amount);
    void RequestFreeRecharge();
    void OpenMall();
    // The mall and the one-to-one chat.
    void LeaveMall();
    void RequestBuyMallItem(const HalixItem* item, int32_t tab, int32_t slot, int32_t count);
    void SendOneToOneChat(const OneToOneChatRecord& record);

    void Update(float seconds);

    // Replies and broadcasts.
    void OnEnterCardGame(int64_t cardMoney, uint32_t localNumber);
    void OnRoomTypeSelected();
    void OnLeaveLobby();
    void OnRoomList(int32_t page, int32_t pageCount, int32_t count, const CardGameRoomRecord* records);
    void OnRoomInfo(const CardRoomState& room);
    void OnEnterRoom(const std::string& title, const CardRoomState& room);
    void OnPlayerEnter(int32_t seat, const CardPlayerRecord& record);
    void OnLeaveRoom();
    void OnPlayerLeave(const CardPlayerKey& key);
    void OnSeatMark(uint8_t kind, const CardPlayerKey& key);
    void OnReady(const uint32_t (&ids)[5], const uint32_t (&numbers)[5]);
    void OnStart();
    void OnStartWithFirst(const CardPlayerKey& first);
    void OnGiveCard(int32_t position, int32_t card);
    void OnDealCards(uint8_t mask, const CardPlayerKey& key);
    void OnExchangeRefused();
    void OnExchangedCards(const int32_t (&cards)[4]);
    void OnBettingBegin(const CardPlayerKey& key, uint8_t allowed, int64_t callAmount);
    void OnBettingResult(const CardBetResult& result);
    void OnRoundResult(CardRoundResult (&results)[5]);
    void OnGiveCards(const int32_t (&cards)[4]);
    void OnExchangeStep(uint8_t step);
    void OnMoney(int64_t cardMoney);
    void OnTurn(const CardPlayerKey& key);
    void OnExchangeMoney(int64_t amount, int64_t cardMoney);
    void OnWebRecharge(int64_t amount, int64_t cardMoney);
    void OnFreeRecharge(int64_t amount, int64_t cardMoney);
    void OnWebRechargeInfo(int64_t webMoney);
    void OnFreeRechargeInfo(int64_t amount, int32_t count);
    void OnBanished();
    void OnBuyMallItem(uint8_t result, const GR_Item& item, int64_t cardMoney);
    void OnOneToOneChat(const OneToOneChatReceived& record);

    void ShowReplyError(int32_t code);
    void ShowMoneyWarning(int32_t which);
    // The text id of a reply error code; 0 when the code has none.
    static int32_t ReplyErrorText(int32_t code);

    // The local player's key: the local entity's id with the number of the enter reply.
    CardPlayerKey LocalKey() const;

    CUICardGame* m_Root;
    CCardGameRule* m_CurrentRule = nullptr;
    uint8_t m_RequestPending = 0;
    int32_t m_ScreenState = 1;
    int32_t m_RoomType = 0;
    int32_t m_GameKind = 0;
    uint8_t m_InRoom = 0;
    int32_t m_RoundPhase = 0;

private:
    bool SendGuarded(uint16_t id, const void* body);
    static bool Send(uint16_t id, const void* body);
    void ApplyRoomType();

    std::unique_ptr<CSutdaRule> m_SutdaRule;
    std::unique_ptr<CBadugiPokerRule> m_BadugiRule;
    std::unique_ptr<C20BadugiPokerRule> m_20BadugiRule;
};

// Room type to game kind and lobby screen; 0 for a type that selects nothing.
int32_t CardGameKindOfRoomType(int32_t type);
int32_t CardGameLobbyScreenOfRoomType(int32_t type);
