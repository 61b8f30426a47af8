/*
 * Connects the card game screens, the three rule objects and the server messages. Request methods
 * pack a body byte by byte and send it, mostly through SendGuarded, which lets one request wait at
 * a time; the On methods take the replies and pass them to the current rule or to a window under
 * the root. The room type decides the game kind, the current rule and the lobby screen, and these
 * fields are set and cleared together as the player moves between channel, lobby, table and mall.
 * The manager owns all three rules for its whole life, while m_CurrentRule only points at one of
 * them and is null outside a game.
 */
#include "windows/minigames/CCardGameManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "windows/minigames/CBadugiPokerRule.h"
#include "windows/minigames/CCardGameOneToOneChatMgr.h"
#include "windows/minigames/CSutdaRule.h"
#include "windows/minigames/CUIBadugiPokerPlay.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGameChannel.h"
#include "windows/minigames/CUICardGameLobby.h"
#include "windows/minigames/CUICardGameMall.h"
#include "windows/minigames/CUICardGameMoney.h"
#include "windows/minigames/CUICardGamePlay.h"
#include "windows/minigames/CUISutdaPlay.h"

namespace {

// Body for requests that have nothing to say beyond their id.
constexpr uint8_t kManagerUnused = 0;

// Writes the low byte first whatever the machine's own order: 0x1234 in two bytes becomes 34 12.
void ManagerPutLe(uint8_t* at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

// Two room types share each game kind; 0 means the type belongs to no game, and ApplyRoomType then
// changes nothing.
int32_t CardGameKindOfRoomType(int32_t type) {
    switch (type) {
        case 1:
        case 3:
            return 1;
        case 4:
        case 6:
            return 2;
        case 7:
        case 9:
            return 3;
        default:
            return 0;
    }
}

// Unlike the game kind, each room type has its own lobby screen. OnLeaveRoom relies on 0 to mean
// that there is no lobby to go back to.
int32_t CardGameLobbyScreenOfRoomType(int32_t type) {
    switch (type) {
        case 1:
            return 2;
        case 3:
            return 3;
        case 4:
            return 4;
        case 6:
            return 5;
        case 7:
            return 6;
        case 9:
            return 7;
        default:
            return 0;
    }
}

CCardGameManager::CCardGameManager(CUICardGame* root)
    : m_Root(root),
      m_SutdaRule(std::make_unique<CSutdaRule>(this)),
      m_BadugiRule(std::make_unique<CBadugiPokerRule>(this)),
      m_20BadugiRule(std::make_unique<C20BadugiPokerRule>(this)) {}

// Defined here, where the rule classes are fully known, because unique_ptr needs the complete
// types to delete them.
CCardGameManager::~CCardGameManager() = default;

CCardGameRule* CCardGameManager::GetRule(int32_t kind) const {
    switch (kind) {
        case 1:
            return m_SutdaRule.get();
        case 2:
            return m_BadugiRule.get();
        case 3:
            return m_20BadugiRule.get();
        default:
            // Any other kind falls back to the rule in play, which can be null.
            return m_CurrentRule;
    }
}

CardPlayerKey CCardGameManager::LocalKey() const {
    // The sutda rule exists as long as the manager does, while m_CurrentRule may be null;
    // OnEnterCardGame gives all three rules the same number.
    return m_SutdaRule->LocalKey();
}

bool CCardGameManager::Send(uint16_t id, const void* body) {
    CDisposer* disposer = CDisposer::GetInstance();
    // SendProtocol reports success as 0; a missing disposer counts as a failed send.
    return disposer && disposer->SendProtocol(id, body) == 0;
}

// False means either that an earlier request is still waiting or that the send failed. Until
// m_RequestPending is cleared, every further guarded request is dropped, not queued.
bool CCardGameManager::SendGuarded(uint16_t id, const void* body) {
    if (m_RequestPending) return false;
    // The flag is set only for a request that really left, so a failed send leaves no wait behind.
    if (!Send(id, body)) return false;
    m_RequestPending = 1;
    return true;
}

void CCardGameManager::RequestEnterCardGame() {
    SendGuarded(0x0328, &kManagerUnused);
}

void CCardGameManager::RequestSelectRoomType(int32_t type) {
    if (type < 1) return;
    const uint8_t body = static_cast<uint8_t>(type);
    // Skips the pending check but still starts a wait when the send works. The type is remembered
    // here because OnRoomTypeSelected receives none and reads m_RoomType.
    if (Send(0x0329, &body)) m_RequestPending = 1;
    m_RoomType = type;
}

void CCardGameManager::RequestLeaveLobby() {
    Send(0x032A, &kManagerUnused);
}

void CCardGameManager::RequestRoomList(int32_t page, int32_t filter) {
    if (m_RequestPending || m_RoomType < 1) return;
    // The filter counts only for room types 3, 6 and 9 with feature 181 on; otherwise the byte is
    // 0, whatever the caller passed.
    const bool filtered =
        CFeatureSwitch::Instance().IsEnabled(181) && (m_RoomType == 3 || m_RoomType == 6 || m_RoomType == 9);
    const uint8_t body[2] = {static_cast<uint8_t>(page), static_cast<uint8_t>(filtered ? filter : 0)};
    SendGuarded(0x032B, body);
}

void CCardGameManager::RequestRoomInfo(int32_t room) {
    // The request carries one byte of the room number.
    if (room < 0 || room > 0xFF)
        ClientLogOnce("cardgame.room-byte",
                      "card games: room number %d does not fit the info request; sent as %d", room,
                      room & 0xFF);
    const uint8_t body = static_cast<uint8_t>(room);
    SendGuarded(0x032C, &body);
}

void CCardGameManager::RequestMakeRoom(const std::string& title, const std::string& password,
                                       int32_t maxPlayers, int32_t stake) {
    // Stake in bytes 0-7, password flag in 8, player limit in 9, password from 10 and title from
    // 17. The array starts zeroed and the copies stop at 6 and 50 bytes, so a zero byte follows
    // each text. Password "1234" fills bytes 10-13 and leaves 14-16 zero.
    uint8_t body[68] = {};
    ManagerPutLe(body, static_cast<uint64_t>(static_cast<int64_t>(stake)), 8);
    body[8] = password.empty() ? 0 : 1;
    body[9] = static_cast<uint8_t>(maxPlayers);
    std::memcpy(body + 10, password.data(), std::min<size_t>(password.size(), 6));
    std::memcpy(body + 17, title.data(), std::min<size_t>(title.size(), 50));
    SendGuarded(0x032D, body);
}

void CCardGameManager::RequestJoinRoom(int32_t room, const std::string& password) {
    // The password takes bytes 0-5, byte 6 stays zero and the room number follows in bytes 7-8.
    uint8_t body[9] = {};
    std::memcpy(body, password.data(), std::min<size_t>(password.size(), 6));
    ManagerPutLe(body + 7, static_cast<uint16_t>(room), 2);
    SendGuarded(0x032E, body);
}

void CCardGameManager::RequestQuickJoin() {
    SendGuarded(0x032F, &kManagerUnused);
}

// Sent without the guard, so it goes out while another request waits and starts no wait of its
// own.
void CCardGameManager::RequestReserveLeave(bool on) {
    const uint8_t body = on ? 1 : 0;
    Send(0x0331, &body);
}

void CCardGameManager::RequestStartGame() {
    SendGuarded(0x0335, &kManagerUnused);
}

void CCardGameManager::RequestExchange(uint8_t mask) {
    SendGuarded(0x033A, &mask);
}

// Unguarded as well: a betting choice is not held back by an unanswered request.
void CCardGameManager::SendBettingAction(uint8_t code) {
    Send(0x033C, &code);
}

void CCardGameManager::RequestBanish() {
    // Character id 0 means that no player has been picked for banishing.
    if (!m_CurrentRule || m_CurrentRule->m_BanishCharacterId == 0) return;
    const CardPlayerKey target{m_CurrentRule->m_BanishCharacterId, m_CurrentRule->m_BanishPlayerNumber};
    const char* name = m_CurrentRule->FindSeatName(target);
    char line[512];
    // The name lookup can give null, which %s must not receive. A longer line is cut to fit the
    // buffer, ending included.
    std::snprintf(line, sizeof line, "[%u][%s] %s", target.playerNumber, name ? name : "", GameText(19029));
    m_CurrentRule->AddRoomLog(line, 15);
    uint8_t body[8];
    ManagerPutLe(body, target.characterId, 4);
    ManagerPutLe(body + 4, target.playerNumber, 4);
    Send(0x0342, body);
}

void CCardGameManager::RequestMoney() {
    SendGuarded(0x034B, &kManagerUnused);
}

void CCardGameManager::RequestLeaveCardGame() {
    // Leaving works only from the channel screen, state 1; from a lobby, table or the mall the
    // call does nothing.
    if (m_ScreenState != 1) return;
    SendGuarded(0x034D, &kManagerUnused);
    // The window leaves without waiting for the reply.
    if (m_Root) m_Root->LeaveCardGame();
}

void CCardGameManager::RequestWebRechargeInfo() {
    SendGuarded(0x0351, &kManagerUnused);
}

void CCardGameManager::RequestFreeRechargeInfo() {
    SendGuarded(0x0352, &kManagerUnused);
}

void CCardGameManager::RequestExchangeMoney(int64_t amount) {
    uint8_t body[8];
    ManagerPutLe(body, static_cast<uint64_t>(amount), 8);
    SendGuarded(0x0304, body);
}

void CCardGameManager::RequestWebRecharge(int64_t amount) {
    uint8_t body[8];
    ManagerPutLe(body, static_cast<uint64_t>(amount), 8);
    SendGuarded(0x034A, body);
}

void CCardGameManager::RequestFreeRecharge() {
    SendGuarded(0x034E, &kManagerUnused);
}

void CCardGameManager::OpenMall() {
    // The mall belongs to no game, so kind, room type and rule are dropped together; otherwise
    // later messages would still reach the old rule.
    m_ScreenState = 11;
    m_GameKind = 0;
    m_RoomType = 0;
    m_CurrentRule = nullptr;
    if (!m_Root) return;
    m_Root->ShowScreen(11);
    if (CUICardGameMall* mall = m_Root->GetMall()) {
        mall->BuildGoods();
        // Starts from the amount the channel page holds, or 0 without that page; OnBuyMallItem
        // replaces it after a purchase.
        mall->SetCardMoney(m_Root->GetChannel() ? m_Root->GetChannel()->GetCardMoney() : 0);
    }
}

void CCardGameManager::LeaveMall() {
    m_ScreenState = 1;
    if (m_Root) {
        if (CUICardGameMall* mall = m_Root->GetMall()) mall->ClearGoods();
        m_Root->ShowScreen(1);
    }
    m_GameKind = 0;
    m_RoomType = 0;
    m_CurrentRule = nullptr;
    // A purchase updates the amount in the mall only, so the channel page needs a fresh one, which
    // OnMoney stores.
    RequestMoney();
}

void CCardGameManager::RequestBuyMallItem(const HalixItem* item, int32_t tab, int32_t slot, int32_t count) {
    if (!item) return;
    // Item type in bytes 0-3, item id in 4-7, single bytes at 8, 9 and 10, and the count in 11-14.
    // Tab and slot are cut to one byte each.
    uint8_t body[15];
    ManagerPutLe(body, item->GetID().m_Type, 4);
    ManagerPutLe(body + 4, item->GetID().m_ID, 4);
    body[8] = 1;
    body[9] = static_cast<uint8_t>(tab);
    body[10] = static_cast<uint8_t>(slot);
    ManagerPutLe(body + 11, static_cast<uint32_t>(count), 4);
    SendGuarded(0x0350, body);
}

void CCardGameManager::SendOneToOneChat(const OneToOneChatRecord& record) {
    if (record.senderId == 0 || record.text.empty()) return;
    // Kept in a named string so that the bytes stay alive until Send returns.
    const std::string payload = record.Payload();
    Send(0x1F2A, payload.data());
}

void CCardGameManager::OnBuyMallItem(uint8_t result, const GR_Item& item, int64_t cardMoney) {
    CUICardGameMall* mall = m_Root ? m_Root->GetMall() : nullptr;
    if (!mall) return;
    // Only result 0 changes the money and adds the item. The other listed codes become notices
    // inside the mall, and the rest go to the general error box.
    switch (result) {
        case 0:
            mall->SetCardMoney(cardMoney);
            mall->ShowBuyResult(1);
            if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->AddPurchasedItem(item);
            break;
        case 51:
            mall->ShowBuyResult(6);
            break;
        case 52:
        case 53:
            mall->ShowBuyResult(4);
            break;
        case 55:
            mall->ShowBuyResult(5);
            break;
        default:
            ShowReplyError(result);
            break;
    }
}

void CCardGameManager::OnOneToOneChat(const OneToOneChatReceived& record) {
    CCardGameOneToOneChatMgr* chats = m_Root ? m_Root->GetChatManager() : nullptr;
    if (!chats) return;
    // The listed codes reach the chat manager with the whole record, so it can still tell them
    // apart; other codes are shown as errors.
    switch (record.code) {
        case 0:
        case 3:
        case 9:
        case 44:
        case 45:
            chats->OnChatMessage(record);
            break;
        default:
            ShowReplyError(record.code);
            break;
    }
}

void CCardGameManager::Update(float seconds) {
    // Only the rule in play counts down; the other two stand still.
    if (m_CurrentRule) m_CurrentRule->UpdateCountdown(seconds);
}

void CCardGameManager::OnEnterCardGame(int64_t cardMoney, uint32_t localNumber) {
    m_ScreenState = 1;
    if (m_Root && m_Root->GetChannel()) m_Root->GetChannel()->SetCardMoney(cardMoney);
    if (m_Root) m_Root->ShowScreen(1);
    // All three rules get the number, since the game is not chosen yet and LocalKey reads it from
    // the sutda rule. The casts give the list a single element type.
    for (CCardGameRule* rule :
         {static_cast<CCardGameRule*>(m_SutdaRule.get()), static_cast<CCardGameRule*>(m_BadugiRule.get()),
          static_cast<CCardGameRule*>(m_20BadugiRule.get())})
        rule->m_LocalNumber = localNumber;
}

void CCardGameManager::ApplyRoomType() {
    const int32_t kind = CardGameKindOfRoomType(m_RoomType);
    // An unknown type leaves kind, rule and screen as they were.
    if (kind == 0) return;
    m_GameKind = kind;
    m_CurrentRule = GetRule(kind);
    m_ScreenState = CardGameLobbyScreenOfRoomType(m_RoomType);
}

void CCardGameManager::OnRoomTypeSelected() {
    // Must run before ShowScreen, which takes the screen state set here.
    ApplyRoomType();
    if (m_Root) m_Root->ShowScreen(m_ScreenState);
    // Sends nothing while m_RequestPending is set, so the wait begun by RequestSelectRoomType has
    // to be over by now.
    RequestRoomList(1, 0);
}

void CCardGameManager::OnLeaveLobby() {
    m_ScreenState = 1;
    // The lobby is looked up by m_RoomType, so its list is reset before the type goes back to 0.
    if (m_Root)
        if (CUICardGameLobby* lobby = m_Root->GetLobby(m_RoomType)) lobby->ResetRoomList();
    if (m_Root) m_Root->ShowScreen(1);
    m_RoomType = 0;
    m_GameKind = 0;
    m_CurrentRule = nullptr;
}

void CCardGameManager::OnRoomList(int32_t page, int32_t pageCount, int32_t count,
                                  const CardGameRoomRecord* records) {
    if (m_Root)
        if (CUICardGameLobby* lobby = m_Root->GetLobby(m_RoomType))
            lobby->OnRoomList(page, pageCount, count, records);
    // A room list is taken as proof that the player is back in the lobby.
    m_InRoom = 0;
}

void CCardGameManager::OnRoomInfo(const CardRoomState& room) {
    CardGameRoomInfo info;
    info.stake = room.stake;
    // Capped so that a larger count in the message cannot run past the seat array.
    const int n = room.count > CardRoomState::kSeats ? CardRoomState::kSeats : room.count;
    for (int i = 0; i < n; ++i) {
        const CardRoomSeatEntry& entry = room.seats[i];
        // Empty seats are skipped but the others keep their index: with seats 0 and 2 taken,
        // members 0 and 2 are filled and memberCount is 2.
        if (entry.key.IsEmpty()) continue;
        info.members[i] = {entry.key, entry.name, entry.money};
        ++info.memberCount;
    }
    if (m_Root)
        if (CUICardGameLobby* lobby = m_Root->GetLobby(m_RoomType)) lobby->OnRoomInfo(info);
}

void CCardGameManager::OnEnterRoom(const std::string& title, const CardRoomState& room) {
    ClientLog("RCRES_MAP_MINIGAME_GAMBLING_ENTER_ROOM");
    m_InRoom = 1;
    // The phase is 0 between rounds, 1 when ready, 2 at the start, 3 once cards are dealt and 4
    // during betting; the round result sets it back to 0.
    m_RoundPhase = 0;
    // Game kinds 1, 2 and 3 give the table screens 8, 9 and 10.
    if (m_GameKind >= 1 && m_GameKind <= 3) m_ScreenState = 7 + m_GameKind;
    CUICardGamePlay* play = m_Root ? m_Root->GetPlayWindow(m_GameKind) : nullptr;
    // The table window attaches its rule when shown; show it first so the room's seats reach it.
    if (m_Root) m_Root->ShowScreen(m_ScreenState);
    if (m_CurrentRule) m_CurrentRule->EnterRoom(room);
    if (play) play->EnterRoom(title);
}

void CCardGameManager::OnPlayerEnter(int32_t seat, const CardPlayerRecord& record) {
    if (m_CurrentRule) m_CurrentRule->OnPlayerEnter(seat, record);
}

void CCardGameManager::OnLeaveRoom() {
    // Returns to the lobby of the room type, which stays chosen along with its rule; without a
    // lobby screen the state is kept.
    if (const int32_t screen = CardGameLobbyScreenOfRoomType(m_RoomType)) m_ScreenState = screen;
    if (m_Root) m_Root->ShowScreen(m_ScreenState);
    RequestRoomList(1, 0);
    if (!m_CurrentRule) return;
    // Turn position 0 is the local player, who is warned on leaving with no money left.
    const CardSeat* local = m_CurrentRule->SeatAtTurn(0);
    if (local && local->money <= 0) ShowMoneyWarning(1);
}

void CCardGameManager::OnPlayerLeave(const CardPlayerKey& key) {
    if (m_CurrentRule) m_CurrentRule->OnPlayerLeave(key);
}

void CCardGameManager::OnSeatMark(uint8_t kind, const CardPlayerKey& key) {
    if (!m_CurrentRule) return;
    // Kind 0 marks the room owner and kind 1 the first player; other kinds are ignored.
    if (kind == 0) m_CurrentRule->MarkOwner(key);
    if (kind == 1) m_CurrentRule->MarkFirstPlayer(key);
}

void CCardGameManager::OnReady(const uint32_t (&ids)[5], const uint32_t (&numbers)[5]) {
    ClientLog("RCRES_MAP_MINIGAME_GAMBLING_READY_BROADCAST");
    m_RoundPhase = 1;
    if (m_CurrentRule) m_CurrentRule->OnReady(ids, numbers);
}

void CCardGameManager::OnStart() {
    ClientLog("RCRES_MAP_MINIGAME_GAMBLING_START");
    m_RoundPhase = 2;
    if (m_CurrentRule) m_CurrentRule->StartRound();
}

void CCardGameManager::OnStartWithFirst(const CardPlayerKey& first) {
    OnStart();
    // Marked after the round has started, so the mark belongs to the new round and is not set
    // ahead of its StartRound.
    if (m_CurrentRule) m_CurrentRule->MarkFirstPlayer(first);
    if (m_Root)
        if (CUICardGamePlay* play = m_Root->GetPlayWindow(m_GameKind)) play->StartWinSplash(true);
}

// Deals a single card to one position; OnGiveCards hands over four cards at once.
void CCardGameManager::OnGiveCard(int32_t position, int32_t card) {
    ClientLog("RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP");
    m_RoundPhase = 3;
    if (m_CurrentRule) m_CurrentRule->DealNextCard(position, card);
}

void CCardGameManager::OnDealCards(uint8_t mask, const CardPlayerKey& key) {
    if (m_CurrentRule) m_CurrentRule->DealCardToSeat(mask, key.characterId, key.playerNumber);
}

void CCardGameManager::OnExchangeRefused() {
    // Kinds 2 and 3 use the same window class. Both branches take the window out of exchange mode
    // and clear the local player's exchange display; the badugi window also gets a banner call.
    if (m_Root && (m_GameKind == 2 || m_GameKind == 3)) {
        auto* badugi = dynamic_cast<CUIBadugiPokerPlay*>(m_Root->GetPlayWindow(m_GameKind));
        if (!badugi) return;
        badugi->m_ExchangePhase = 0;
        badugi->SetExchangeMode(false);
        badugi->ShowStepBanner(255);
        if (m_CurrentRule) badugi->ShowExchange(0, LocalKey());
        return;
    }
    if (!m_Root || m_GameKind != 1) return;
    auto* sutda = dynamic_cast<CUISutdaPlay*>(m_Root->GetPlayWindow(1));
    if (!sutda) return;
    sutda->m_ExchangePhase = 0;
    sutda->SetExchangeMode(false);
    if (m_CurrentRule) sutda->ShowExchange(0, LocalKey());
}

void CCardGameManager::OnExchangedCards(const int32_t (&cards)[4]) {
    // Exchanged cards take the same path as the opening deal. In the badugi rules
    // m_FirstDealPending is already 0 by then, so the hand is replaced without the deal animation.
    if (m_CurrentRule && m_GameKind >= 1 && m_GameKind <= 3) m_CurrentRule->DealFirstCards(cards);
}

void CCardGameManager::OnBettingBegin(const CardPlayerKey& key, uint8_t allowed, int64_t callAmount) {
    ClientLog("RCRES_MAP_MINIGAME_GAMBLING_BETTING_BEGIN");
    m_RoundPhase = 4;
    if (m_CurrentRule) m_CurrentRule->SetBettingTurn(key, allowed, callAmount);
}

void CCardGameManager::OnBettingResult(const CardBetResult& result) {
    if (m_CurrentRule) m_CurrentRule->UpdateSeat(result);
}

void CCardGameManager::OnRoundResult(CardRoundResult (&results)[5]) {
    ClientLog("RCRES_MAP_MINIGAME_GAMBLING_RESULT_BROADCAST");
    m_RoundPhase = 0;
    SoundServices& sound = Services().Sound();
    // Looped or not, the table music is stopped before the rule shows the result, and only if it
    // is playing.
    if (sound.IsMusicPlaying("MiniCardGame\\card_bgm01.mp3"))
        sound.StopMusic("MiniCardGame\\card_bgm01.mp3", 0.0f);
    if (m_CurrentRule) m_CurrentRule->ApplyRoundResult(results);
}

void CCardGameManager::OnGiveCards(const int32_t (&cards)[4]) {
    ClientLog("RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP_BADUKI");
    m_RoundPhase = 3;
    if (m_CurrentRule) m_CurrentRule->DealFirstCards(cards);
}

void CCardGameManager::OnExchangeStep(uint8_t step) {
    if (!m_CurrentRule) return;
    m_CurrentRule->ExchangeStep(step);
    // The step message names no player, so the turn is set to the local player once the rule has
    // updated its exchange count.
    m_CurrentRule->SetTurn(LocalKey());
}

void CCardGameManager::OnMoney(int64_t cardMoney) {
    if (m_Root && m_Root->GetChannel()) m_Root->GetChannel()->SetCardMoney(cardMoney);
}

void CCardGameManager::OnTurn(const CardPlayerKey& key) {
    if (m_CurrentRule) m_CurrentRule->SetTurn(key);
}

void CCardGameManager::OnExchangeMoney(int64_t amount, int64_t cardMoney) {
    // Both values belong to the channel page, so without it the reply has nowhere to go.
    if (!m_Root || !m_Root->GetChannel()) return;
    m_Root->GetChannel()->OnMoneyExchanged(cardMoney);
    m_Root->GetChannel()->SetExchangeReplyAmount(amount);
}

void CCardGameManager::OnWebRecharge(int64_t amount, int64_t cardMoney) {
    CUICardGameChannel* channel = m_Root ? m_Root->GetChannel() : nullptr;
    if (!channel) return;
    channel->SetCardMoney(cardMoney);
    // This reply brings only the amount and the card money, so the web money is asked for again;
    // OnWebRechargeInfo takes it.
    RequestWebRechargeInfo();
    if (CUICardGameWebRechargeMoney* web = channel->GetWebRecharge()) {
        std::string text;
        // FormatMoney fills the string first and the text is appended after it, so the amount
        // leads the message.
        FontClass::FormatMoney(text, amount);
        text += GameText(19036);
        web->ShowDialog(text, true, false);
        web->m_State = 4;
    }
}

void CCardGameManager::OnFreeRecharge(int64_t amount, int64_t cardMoney) {
    if (m_Root && m_Root->GetChannel()) m_Root->GetChannel()->OnFreeRecharged(amount, cardMoney);
}

void CCardGameManager::OnWebRechargeInfo(int64_t webMoney) {
    if (m_Root && m_Root->GetChannel()) m_Root->GetChannel()->OpenWebRecharge(webMoney);
}

void CCardGameManager::OnFreeRechargeInfo(int64_t amount, int32_t count) {
    if (m_Root && m_Root->GetChannel()) m_Root->GetChannel()->OpenFreeRecharge(amount, count);
}

void CCardGameManager::OnBanished() {
    // The notice is shown only while the root window says that the game is running.
    if (m_Root && m_Root->IsGameRunning()) m_Root->ShowBanishNotice();
}

// The text ids do not follow the order of the codes (11 gives 19089, 12 gives 19060), so each pair
// is listed. 0 means that the code has no text.
int32_t CCardGameManager::ReplyErrorText(int32_t code) {
    switch (code) {
        case 4:
            return 19059;
        case 11:
            return 19089;
        case 12:
            return 19060;
        case 13:
            return 19074;
        case 14:
            return 19062;
        case 15:
            return 19063;
        case 19:
            return 19064;
        case 29:
            return 70404;
        case 30:
            return 19068;
        case 34:
            return 19066;
        case 35:
            return 19065;
        case 37:
            return 19067;
        case 38:
            return 19061;
        case 41:
            return 19071;
        case 46:
            return 19070;
        case 48:
            return 19069;
        case 50:
            return 19072;
        case 57:
            return 19073;
        case 63:
            return 19086;
        case 66:
            return 19407;
        default:
            return 0;
    }
}

void CCardGameManager::ShowReplyError(int32_t code) {
    const int32_t text = ReplyErrorText(code);
    // A code without a text ends here, so it opens no empty box.
    if (text == 0) return;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    if (CUIMsgBox* box =
            boxes->ShowMessageBox(253, 9, HalixID2(), 0, 0, 0, 0, GameText(text), false, false, 1.5f))
        box->CenterOnScreen();
}

// The argument is not used: every call shows text 19100.
void CCardGameManager::ShowMoneyWarning(int32_t) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    if (CUIMsgBox* box =
            boxes->ShowMessageBox(253, 9, HalixID2(), 0, 0, 0, 0, GameText(19100), false, false, 1.5f))
        box->CenterOnScreen();
}
