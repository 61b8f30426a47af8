/*
 * Keeps the client's picture of one card room: its state, five seats, leader, turn and stake, plus
 * a table of room facts by player id. Opening a dialog or receiving a room message changes it, and
 * the windows read it through getters. Handlers that take a body read fixed offsets and get no
 * length, so the caller must pass a whole body. In a round, the start clears the hands, the deal
 * gives two cards, the betting start marks the turn, and a bet adds a card and ends that seat's
 * part.
 */
#include "windows/minigames/CVietnamGame1Doc.h"

#include <cstring>

#include "core/StateID.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "net/CEntityMessageRouter.h"
#include "ui/CUIWindowMgr.h"
#include "world/SceneGraphClass.h"

namespace {

// Built byte by byte, so p needs no alignment, which matters for fields at odd offsets such as 55.
// Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more causes no
// signed overflow.
uint32_t U32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
int32_t I32At(const uint8_t* p) {
    return static_cast<int32_t>(U32At(p));
}
int64_t I64At(const uint8_t* p) {
    // The low half comes first. The high half is widened before the shift, since a 32-bit value
    // cannot be shifted by 32. Eight bytes of FF give -1.
    return static_cast<int64_t>(static_cast<uint64_t>(U32At(p)) | static_cast<uint64_t>(U32At(p + 4)) << 32);
}
// The 51-byte title field up to its first zero; a field without one is cut at its end.
std::string Title(const uint8_t* p) {
    const void* end = std::memchr(p, 0, CVietnamGame1Doc::kTitleSize);
    const size_t n =
        end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - p) : CVietnamGame1Doc::kTitleSize;
    return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

CVietnamGame1Doc::CVietnamGame1Doc() {
    s_pInstance = this;
}

CVietnamGame1Doc::~CVietnamGame1Doc() {
    // A document that was replaced by a newer one must not clear the pointer to that newer one
    // when it goes.
    if (s_pInstance == this) s_pInstance = nullptr;
}

int32_t CVietnamGame1Doc::LocalId() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? static_cast<int32_t>(player->GetID().m_ID) : 0;
}

void CVietnamGame1Doc::OpenGameFrame() {
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->OpenWindowById(kFrameWindowId, 0);
}

void CVietnamGame1Doc::OpenCreateDialog() {
    // The state is set before the frame opens, so a frame that reads it on opening already finds
    // the create page's state.
    m_State = 1;
    OpenGameFrame();
}

void CVietnamGame1Doc::OpenEnterDialog() {
    m_State = 2;
    // The target is kept as leader under the local player's own id, where the enter dialog looks
    // it up. It is read once, on opening, so a later change of target does not change the room to
    // join.
    if (const CPlayer* player = CPlayer::GetLocalPlayer())
        m_RoomFacts[LocalId()].leaderId = static_cast<int32_t>(player->GetBioticTarget().GetTarget().m_ID);
    OpenGameFrame();
}

const CVietnamGame1Player* CVietnamGame1Doc::GetPlayer(int seat) const {
    return seat >= 0 && seat < kSeats ? &m_Players[static_cast<size_t>(seat)] : nullptr;
}

WolnampongRoomFacts CVietnamGame1Doc::GetRoomFacts(int32_t playerId) const {
    // Uses find, not operator[], so asking about an unknown player adds no entry. The caller gets
    // a copy.
    auto it = m_RoomFacts.find(playerId);
    return it == m_RoomFacts.end() ? WolnampongRoomFacts{} : it->second;
}

CVietnamGame1Player* CVietnamGame1Doc::FirstSeatOf(int32_t playerId) {
    for (CVietnamGame1Player& seat : m_Players)
        if (seat.m_PlayerId == playerId) return &seat;
    return nullptr;
}

// Cards keep their order of arrival, and a card that finds no empty slot is dropped without a
// sign. A new hand therefore needs the slots cleared first, as OnStartRoomBroadcast does.
void CVietnamGame1Doc::PutCard(CVietnamGame1Player& seat, WolnampongCard card) {
    for (WolnampongCard& slot : seat.m_Cards)
        if (slot.Empty()) {
            slot = card;
            return;
        }
}

void CVietnamGame1Doc::OnCreate(uint8_t result) {
    // Cleared before the result is tested, so a refused request ends the wait as well.
    m_MoneyUpdatePending = 0;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (result != 0 || !player) return;
    const int32_t own = static_cast<int32_t>(player->GetID().m_ID);
    // The title and stakes would come from the create dialog, which this client does not build.
    m_State = 7;
    // The creator becomes leader and takes seat 0, which is what lets SendStart pass for the local
    // player.
    m_LeadPlayerId = own;
    m_Players[0].m_PlayerId = own;
    m_Players[0].m_Money = player->m_MiniGameMoney;
    m_Players[0].m_SeatState = 1;
}

void CVietnamGame1Doc::OnCreateBroadcast(const uint8_t* body) {
    const int32_t leader = I32At(body);
    // A leader that the scene does not hold is ignored, so no facts are stored for that id.
    if (!SceneGraphClass::GetInstance() ||
        !SceneGraphClass::GetInstance()->FindPlayerById(static_cast<uint32_t>(leader)))
        return;
    WolnampongRoomFacts& facts = m_RoomFacts[leader];
    facts.leaderId = leader;
    // The title follows the 4-byte id and fills 51 bytes, which puts the stakes at 4 + 51 = 55.
    facts.title = Title(body + 4);
    facts.stakes = I64At(body + 55);
}

void CVietnamGame1Doc::OnEnter(const uint8_t* body) {
    m_MoneyUpdatePending = 0;
    if (body[0] != 0) return;
    m_State = 7;
    for (int i = 0; i < kSeats; ++i) {
        // Byte 0 is the result, so the seat ids start at 1, 5, 9, 13 and 17.
        m_Players[static_cast<size_t>(i)].m_PlayerId = I32At(body + 1 + 4 * i);
        m_Players[static_cast<size_t>(i)].m_SeatState = 1;
    }
}

void CVietnamGame1Doc::OnEnterRoomBroadcast(const uint8_t* body) {
    for (int i = 0; i < kSeats; ++i) {
        CVietnamGame1Player& seat = m_Players[static_cast<size_t>(i)];
        // Only empty seats are filled, so players already seated keep their money, cards and
        // state.
        if (seat.m_PlayerId != 0) continue;
        seat.m_PlayerId = I32At(body + 4 * i);
        seat.m_SeatState = 1;
    }
}

void CVietnamGame1Doc::OnEnterBroadcast(const uint8_t* body) {
    const int32_t member = I32At(body);
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    // Just the link to the leader is stored for a member; title and stakes stay in the leader's
    // own entry.
    if (scene && scene->FindPlayerById(static_cast<uint32_t>(member)))
        m_RoomFacts[member].leaderId = I32At(body + 4);
}

void CVietnamGame1Doc::OnLeaveBroadcast(const uint8_t* body) {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    const int32_t own = LocalId();
    for (int i = 0; i < kSeats; ++i) {
        const int32_t id = I32At(body + 4 * i);
        CVietnamGame1Player& seat = m_Players[static_cast<size_t>(i)];
        // An id counts only at its own seat index, and 0 means that nobody leaves that seat.
        if (id == 0 || seat.m_PlayerId != id) continue;
        // The seat is emptied before the scene lookup, so a player the scene does not hold still
        // leaves it. Erasing the facts and sending the entity message need the entity.
        seat.m_PlayerId = 0;
        SceneGraphEntity* entity = scene ? scene->FindPlayerById(static_cast<uint32_t>(id)) : nullptr;
        if (!entity) continue;
        m_RoomFacts.erase(id);
        if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
            router->SendEntityMessage(513, entity->GetSceneKey(), entity->GetSceneKey(), StateID(0x000D0003));
        if (id == own) m_State = 0;
    }
}

void CVietnamGame1Doc::OnChangeStateBroadcast(const uint8_t* body) {
    const int32_t leader = I32At(body);
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    if (scene && scene->FindPlayerById(static_cast<uint32_t>(leader)))
        m_RoomFacts[leader].memberCount = I32At(body + 4);
}

void CVietnamGame1Doc::OnStartRoomBroadcast(const uint8_t* body) {
    m_Stake = I64At(body);
    m_LeadPlayerId = I32At(body + 8);
    for (int i = 0; i < kSeats; ++i) {
        // Stake and leader take 12 bytes, then each seat has 12 more: id, then money. Seat 2
        // starts at 12 + 24 = 36, with its money at 40.
        const uint8_t* entry = body + 12 + 12 * i;
        CVietnamGame1Player& seat = m_Players[static_cast<size_t>(i)];
        if (seat.m_PlayerId != I32At(entry)) continue;
        seat.m_Money = I64At(entry + 4);
        seat.m_SeatState = 3;
        // Old cards must go here, since PutCard writes only to empty slots and would drop the new
        // deal.
        seat.m_Cards = {};
    }
    m_State = 9;
}

void CVietnamGame1Doc::OnAssignRoomBroadcast(const uint8_t* body) {
    CVietnamGame1Player* seat = FirstSeatOf(I32At(body));
    if (!seat) return;
    // Each card is two bytes, and both go into the first free slots of the hand.
    PutCard(*seat, {body[4], body[5]});
    PutCard(*seat, {body[6], body[7]});
    seat->m_SeatState = 4;
}

void CVietnamGame1Doc::OnAutoGiveUpBroadcast(const uint8_t* body) {
    for (int i = 0; i < kSeats; ++i) {
        const int32_t id = I32At(body + 4 * i);
        CVietnamGame1Player& seat = m_Players[static_cast<size_t>(i)];
        if (id != 0 && seat.m_PlayerId == id) seat.m_SeatState = 6;
    }
}

void CVietnamGame1Doc::OnStartBettingBroadcast(const uint8_t* body) {
    m_TurnPlayerId = I32At(body);
    // The id test keeps empty seats out when the message names player 0.
    for (CVietnamGame1Player& seat : m_Players)
        if (seat.m_PlayerId != 0 && seat.m_PlayerId == m_TurnPlayerId) seat.m_SeatState = 5;
}

void CVietnamGame1Doc::OnBettingBroadcast(const uint8_t* body) {
    // Cleared before the seat lookup, so SendBet and SendGiveUp refuse until the next betting
    // start names a player.
    m_TurnPlayerId = 0;
    CVietnamGame1Player* seat = FirstSeatOf(I32At(body));
    if (!seat) return;
    // This card joins the dealt ones. The body holds the id at 0, the card at 4, one byte at 6,
    // the table's stake at 7 and the player's money at 15.
    PutCard(*seat, {body[4], body[5]});
    seat->m_Stakes = body[6];
    seat->m_Money = I64At(body + 15);
    seat->m_SeatState = 6;
    m_Stake = I64At(body + 7);
}

void CVietnamGame1Doc::OnGiveUpBroadcast(const uint8_t* body) {
    // Only the seat's state changes; its cards and money and the table's stake stay.
    if (CVietnamGame1Player* seat = FirstSeatOf(I32At(body))) seat->m_SeatState = 6;
}

void CVietnamGame1Doc::OnReserveLeaveBroadcast(const uint8_t* body) {
    const int32_t id = I32At(body);
    // This only marks the seat; the player keeps it until OnLeaveBroadcast empties it.
    for (CVietnamGame1Player& seat : m_Players)
        if (seat.m_PlayerId == id) seat.m_ReserveLeave = 1;
}
