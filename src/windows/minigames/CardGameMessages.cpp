/*
 * Decodes the card-game packets and passes their contents to the manager of window 306. The usual
 * handler reads a body of fixed size, fetches the manager, and returns without effect if either is
 * missing. Handlers for replies also clear the manager's m_RequestPending, and they do so before
 * testing the body, so a cut reply still ends the wait. Where a reply starts with a result byte, a
 * non-zero value normally goes to the manager's error box instead of the operation.
 * RegisterCardGameMessages ties the message ids to the handlers.
 */
#include "windows/minigames/CardGameMessages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/GR_Item.h"
#include "item/HalixItemBase.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/minigames/BaccaratMessages.h"
#include "windows/minigames/CBaccaratPageHost.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CCardGameOneToOneChatMgr.h"
#include "windows/minigames/CCardGameRule.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CVietnamGame1Doc.h"

namespace {

// A body of the message's full size; a short one is logged once and dropped (the zero-filled rest is never
// read as data).
struct CardBody {
    // Stays empty for a short body. Readers are built from a pointer into this vector, so keep the
    // CardBody in a local for as long as its reader is in use.
    std::vector<uint8_t> bytes;
    bool complete = false;
    ByteReader Reader() const { return ByteReader(bytes.data(), bytes.size()); }
};

CardBody CardReadBody(CPacketReader* reader, size_t size, const char* name) {
    CardBody body;
    body.bytes = ReadFixedBlock(reader, size, "card games", name);
    // An empty vector is the sign of a short body, so this works only for sizes above 0.
    body.complete = !body.bytes.empty();
    return body;
}

// The manager of window 306; a reply marked pending-clearing clears the flag before anything else.
CCardGameManager* CardManager(bool clearsPending) {
    // Null when the card game window has no manager; callers test for it after this call.
    // Broadcast handlers pass false, because a broadcast answers no request and must not end the
    // wait for one.
    CCardGameManager* manager = CUICardGame::FindManager();
    if (manager && clearsPending) manager->m_RequestPending = 0;
    return manager;
}

// Takes 8 bytes, the character id first and the player number second.
CardPlayerKey CardReadKey(ByteReader& r) {
    CardPlayerKey key;
    key.characterId = r.U32();
    key.playerNumber = r.U32();
    return key;
}

// Takes 2 bytes. They are read into locals because C++ leaves the evaluation order of call
// arguments open, and two reads inside the CardCode call could swap suit and number.
int32_t CardReadCard(ByteReader& r) {
    const uint8_t suit = r.U8();
    const uint8_t number = r.U8();
    return CardCode(suit, number);
}

// A one-byte result reply: the error box for a non-zero result; true for success.
bool CardResultOk(CCardGameManager* manager, uint8_t result) {
    // The manager must not be null here. After false the error box has already been asked for, so
    // a caller just returns.
    if (result == 0) return true;
    manager->ShowReplyError(result);
    return false;
}

}  // namespace

// Consumes 1 + 8 + 8 + 8 + 1 = 26 bytes of head and five seats of 8 + 1 + 8 + 21 = 38 bytes, 216
// in all. The callers' body sizes rely on that sum, so a field added here must change
// CardRoomState::kSize as well.
CardRoomState ReadCardRoomState(ByteReader& r) {
    CardRoomState room;
    const uint8_t count = r.U8();
    if (count > CardRoomState::kSeats)
        ClientLogOnce("cardgame.room-count", "card games: room state with %u seats; clamped to 5", count);
    // Clamped so that count can serve as a bound over the seats: a received 7 becomes 5.
    room.count = count > CardRoomState::kSeats ? CardRoomState::kSeats : count;
    room.owner = CardReadKey(r);
    room.firstPlayer = CardReadKey(r);
    room.stake = r.I64();
    room.dealtCount = r.U8();
    // Every seat entry is read whatever count says, since the block has a fixed length; with a
    // count of 2 the other three entries are still filled from the message.
    for (CardRoomSeatEntry& seat : room.seats) {
        seat.key = CardReadKey(r);
        seat.state = r.U8();
        seat.money = r.I64();
        seat.name = r.FixedString(21);
    }
    return room;
}

// Consumes 2 + 1 + 1 + 1 + 51 + 1 = 57 bytes, the stride at which 0x032B reads its nine records.
CardGameRoomRecord ReadCardGameRoomRecord(ByteReader& r) {
    CardGameRoomRecord record;
    record.roomNumber = r.I16();
    record.locked = r.U8();
    record.players = r.U8();
    record.maxPlayers = r.U8();
    record.title = r.FixedString(51);
    record.stakeKind = r.U8();
    return record;
}

// The body is a result byte, 8 bytes of card money and a 4-byte player number, 13 in all. A
// refusal is printed in the chat rather than through ShowReplyError, because the manager may not
// exist before the window has been opened.
int Unflat_0328(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 13, "0x0328");
    if (!body.complete) {
        // Called only to clear the pending flag; the returned manager is not needed.
        CardManager(true);
        return 0;
    }
    ByteReader r = body.Reader();
    const uint8_t result = r.U8();
    const int64_t cardMoney = r.I64();
    const uint32_t localNumber = r.U32();
    if (result != 0) {
        CardManager(true);
        // The codes are decimal here: 40 gives text 19083, and a code other than 50, 40 or 49
        // gives 19085.
        const int32_t text = result == 50 ? 19072 : result == 40 ? 19083 : result == 49 ? 19084 : 19085;
        Services().Chat().AddSystemMessage(GameText(text), 12);
        return 0;
    }
    // The window is opened before the manager is looked up, since the manager is found through
    // that window. If there is still none afterwards, the values are dropped.
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
        windows->OpenWindowById(CUICardGame::kWindowId, 0);
    if (CCardGameManager* manager = CardManager(true)) manager->OnEnterCardGame(cardMoney, localNumber);
    return 0;
}

int Unflat_0329(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 1, "0x0329");
    CCardGameManager* manager = CardManager(true);
    if (!manager || !body.complete) return 0;
    // Only result 0 reaches OnRoomTypeSelected; for the rest CardResultOk shows the error.
    if (CardResultOk(manager, body.bytes[0])) manager->OnRoomTypeSelected();
    return 0;
}

int Unflat_032A(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 1, "0x032A");
    CCardGameManager* manager = CardManager(true);
    // A non-zero result is ignored without an error box, so the player simply stays in the lobby.
    if (manager && body.complete && body.bytes[0] == 0) manager->OnLeaveLobby();
    return 0;
}

// The body is always 4 + 9 * 57 = 517 bytes, however many rooms the page really has.
int Unflat_032B(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 4 + 9 * CardGameRoomRecord::kSize, "0x032B");
    CCardGameManager* manager = CardManager(true);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    if (!CardResultOk(manager, r.U8())) return 0;
    const int32_t page = r.U8();
    const int32_t pageCount = r.U8();
    int32_t count = r.U8();
    // The records array has nine slots, so a larger count must not reach OnRoomList.
    if (count > 9) {
        ClientLogOnce("cardgame.room-list-count", "card games: room list of %d rooms; clamped to 9", count);
        count = 9;
    }
    CardGameRoomRecord records[9];
    // All nine slots are decoded, used or not. With a count of 3, records[3] to records[8] hold
    // whatever the message carried there, so the receiver has to go by count.
    for (CardGameRoomRecord& record : records) record = ReadCardGameRoomRecord(r);
    manager->OnRoomList(page, pageCount, count, records);
    return 0;
}

int Unflat_032C(CPacketReader* reader) {
    // The result byte comes before the 216-byte room state, 217 bytes in all.
    const CardBody body = CardReadBody(reader, 1 + CardRoomState::kSize, "0x032C");
    CCardGameManager* manager = CardManager(true);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    if (!CardResultOk(manager, r.U8())) return 0;
    manager->OnRoomInfo(ReadCardRoomState(r));
    return 0;
}

int Unflat_032E(CPacketReader* reader) {
    // The 52 bytes ahead of the room state are the result byte and the 51-byte title.
    const CardBody body = CardReadBody(reader, 52 + CardRoomState::kSize, "0x032E");
    CCardGameManager* manager = CardManager(true);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    if (!CardResultOk(manager, r.U8())) return 0;
    // Read into a local before the call: as two arguments of OnEnterRoom the title and the room
    // state could be read in either order.
    const std::string title = r.FixedString(51);
    manager->OnEnterRoom(title, ReadCardRoomState(r));
    return 0;
}

// The body is key 8, money 8, name 21 and seat 1, 38 bytes. The seat comes last, so the whole
// record is decoded before it can be checked.
int Unflat_0330(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 38, "0x0330");
    CCardGameManager* manager = CardManager(false);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    CardPlayerRecord record;
    record.key = CardReadKey(r);
    record.money = r.I64();
    record.name = r.FixedString(21);
    const uint8_t seat = r.U8();
    // Valid seats are 0 to 4; anything higher is logged once and never reaches the manager.
    if (seat >= CCardGameRule::kSeats) {
        ClientLogOnce("cardgame.enter-seat", "card games: player enters seat %u of 5; dropped", seat);
        return 0;
    }
    manager->OnPlayerEnter(seat, record);
    return 0;
}

int Unflat_0331(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 4, "0x0331");
    CCardGameManager* manager = CardManager(true);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    // The result is a 32-bit value here, not a byte, and a non-zero one is ignored without an
    // error box.
    if (r.I32() == 0) manager->OnLeaveRoom();
    return 0;
}

int Unflat_0332(CPacketReader* reader) {
    // The key fills the first 8 of the 9 bytes; the last one is not read.
    const CardBody body = CardReadBody(reader, 9, "0x0332");
    CCardGameManager* manager = CardManager(false);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    manager->OnPlayerLeave(CardReadKey(r));
    return 0;
}

int Unflat_0333(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 9, "0x0333");
    CCardGameManager* manager = CardManager(false);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    // The kind byte precedes the key, so it has to be read in a statement of its own before the
    // call.
    const uint8_t kind = r.U8();
    manager->OnSeatMark(kind, CardReadKey(r));
    return 0;
}

int Unflat_0334(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 40, "0x0334");
    CCardGameManager* manager = CardManager(false);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    // The keys are not interleaved here: five ids come first and five numbers after them, 2 * 5 *
    // 4 = 40 bytes. They go on as two parallel arrays, so CardReadKey cannot be used.
    uint32_t ids[5], numbers[5];
    for (uint32_t& id : ids) id = r.U32();
    for (uint32_t& number : numbers) number = r.U32();
    manager->OnReady(ids, numbers);
    return 0;
}

int Unflat_0335(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 1, "0x0335");
    CCardGameManager* manager = CardManager(true);
    // The byte's value is not looked at; any complete body starts the game.
    if (manager && body.complete) manager->OnStart();
    return 0;
}

// Unlike 0x0335 this one names a player: the body is exactly one key, which goes to
// OnStartWithFirst.
int Unflat_0336(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 8, "0x0336");
    CCardGameManager* manager = CardManager(true);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    manager->OnStartWithFirst(CardReadKey(r));
    return 0;
}

int Unflat_0337(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 3, "0x0337");
    CCardGameManager* manager = CardManager(false);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    const uint8_t position = r.U8();
    const int32_t card = CardReadCard(r);
    // Positions run from 0 to 3. The card has been read by now, but nothing is passed on for a
    // position outside that range.
    if (position >= 4) {
        ClientLogOnce("cardgame.card-position", "card games: card dealt at position %u of 4; dropped",
                      position);
        return 0;
    }
    manager->OnGiveCard(position, card);
    return 0;
}

int Unflat_0339(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 9, "0x0339");
    CCardGameManager* manager = CardManager(false);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    const CardPlayerKey key = CardReadKey(r);
    const uint8_t mask = r.U8();
    // Each of the low four bits stands for one card. Higher bits are logged but do not drop the
    // message: 0x15 goes on as 0x05, which is bits 0 and 2.
    if (mask & 0xF0)
        ClientLogOnce("cardgame.deal-mask", "card games: exchange mask 0x%02X names cards past 4", mask);
    manager->OnDealCards(mask & 0x0F, key);
    return 0;
}

// The body is a result byte, a changed byte and four 2-byte cards, 10 in all. Result and changed
// are judged together: a failure with nothing changed is a refusal, a success with a change
// delivers the cards, and the two remaining combinations do nothing.
int Unflat_033A(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 10, "0x033A");
    CCardGameManager* manager = CardManager(true);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    const uint8_t result = r.U8();
    const uint8_t changed = r.U8();
    if (result != 0 && changed == 0) {
        manager->OnExchangeRefused();
        return 0;
    }
    // The current rule supplies the cards for unchanged slots, so without one no hand can be put
    // together.
    CCardGameRule* rule = manager->GetCurrentRule();
    if (result != 0 || changed == 0 || !rule) return 0;
    int32_t cards[4];
    for (int i = 0; i < 4; ++i) {
        const uint8_t suit = r.U8();
        const uint8_t number = r.U8();
        // A suit outside 1 to 4 marks a slot without a new card, and the card the rule already
        // holds there is kept: suit 0 in slot 2 yields GetTurnCard(0, 2). Both bytes are read
        // either way, so the next slot stays aligned.
        cards[i] = suit >= 1 && suit <= 4 ? CardCode(suit, number) : rule->GetTurnCard(0, i);
    }
    manager->OnExchangedCards(cards);
    return 0;
}

int Unflat_033B(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 17, "0x033B");
    CCardGameManager* manager = CardManager(false);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    const CardPlayerKey key = CardReadKey(r);
    // The body is key 8, allowed 1 and amount 8, 17 bytes. The allowed byte needs its own
    // statement so that it is read ahead of the amount.
    const uint8_t allowed = r.U8();
    manager->OnBettingBegin(key, allowed, r.I64());
    return 0;
}

int Unflat_033D(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 41, "0x033D");
    CCardGameManager* manager = CardManager(true);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    // The fields are filled in message order, 8 + 1 + 4 * 8 = 41 bytes; swapping two of these
    // lines would swap their values without any error.
    CardBetResult result;
    result.key = CardReadKey(r);
    result.action = r.U8();
    result.pot = r.I64();
    result.betTotal = r.I64();
    result.money = r.I64();
    result.amount = r.I64();
    manager->OnBettingResult(result);
    return 0;
}

// Five entries of 32 bytes make the 160: key 8, four cards of 2, money 8 and two 4-byte flags. The
// entries are reordered from message order to seat order before the manager gets them.
int Unflat_0341(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 160, "0x0341");
    CCardGameManager* manager = CardManager(false);
    if (!manager || !body.complete) return 0;
    CCardGameRule* rule = manager->GetCurrentRule();
    CardRoundResult results[5];
    ByteReader r = body.Reader();
    for (int i = 0; i < 5; ++i) {
        CardRoundResult entry;
        entry.key = CardReadKey(r);
        // The result's cards are taken whole: {10, 0} is the face-down card 1000.
        for (int32_t& card : entry.cards) {
            // The suit needs its own statement to be read before the number; suit 3 with number 7
            // gives 307.
            const uint8_t suit = r.U8();
            card = suit * 100 + r.U8();
        }
        entry.newMoney = r.I64();
        // The flags arrive as 32-bit values and are reduced to 0 or 1, so any non-zero value
        // counts as set.
        entry.winner = r.I32() != 0 ? 1 : 0;
        entry.replay = r.I32() != 0 ? 1 : 0;
        // An entry whose key has no seat is skipped, and a seat without an entry keeps its default
        // result. With no current rule nothing is placed, yet OnRoundResult is still called with
        // five default results.
        const int32_t seat = rule ? rule->FindSeat(entry.key) : -1;
        if (seat >= 0) results[seat] = entry;
    }
    manager->OnRoundResult(results);
    return 0;
}

int Unflat_0346(CPacketReader* reader) {
    // The content is not used; the read only takes the body from the packet and logs a short one.
    CardReadBody(reader, 4, "0x0346");
    return 0;
}

// Delivers a whole hand of four 2-byte cards at once, where 0x0337 brings a single card with its
// position.
int Unflat_0348(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 8, "0x0348");
    CCardGameManager* manager = CardManager(false);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    int32_t cards[4];
    for (int32_t& card : cards) card = CardReadCard(r);
    manager->OnGiveCards(cards);
    return 0;
}

int Unflat_0349(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 1, "0x0349");
    CCardGameManager* manager = CardManager(false);
    if (!manager || !body.complete) return 0;
    // The step byte is passed on unchecked, so OnExchangeStep has to cope with any value from 0 to
    // 255.
    manager->OnExchangeStep(body.bytes[0]);
    return 0;
}

// Shared with the baccarat money booth: feature 149 gives it to the card games, otherwise it goes to the
// booth of window 218 (chips at 17). While the baccarat game is in use the card games are closed and the
// booth alone can have asked, so its reply goes there even with 149 on (else the booth would wait forever).
// Either way a success carries the player's new world money.
int Unflat_0304(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 25, "0x0304");
    const CUIBaccaratData* baccaratInUse = CUIBaccaratData::GetInstance();
    // From here on the pointer doubles as a flag: it is non-null only while a baccarat game is
    // being played.
    if (baccaratInUse && !baccaratInUse->IsInGame()) baccaratInUse = nullptr;
    const bool cardGames = CFeatureSwitch::Instance().IsEnabled(149) && !baccaratInUse;
    // The manager is fetched only when the reply belongs to the card games, so a reply for the
    // booth leaves their pending flag alone.
    CCardGameManager* manager = cardGames ? CardManager(true) : nullptr;
    if (!body.complete) {
        // Nothing of a cut answer is applied, but the booth's wait for it ends.
        if (!cardGames) {
            // The two-card room game keeps a money flag of its own; it is cleared on this path and
            // on the complete one below.
            if (CVietnamGame1Doc* doc = CVietnamGame1Doc::GetInstance()) doc->ClearMoneyUpdatePending();
            if (CUIBaccaratData* baccarat = CUIBaccaratData::GetInstance()) baccarat->m_ReplyPending = 0;
        }
        return 0;
    }
    ByteReader r = body.Reader();
    const uint8_t result = r.U8();
    const int64_t amount = r.I64();
    const int64_t worldMoney = r.I64();
    const int64_t cardMoney = r.I64();
    if (!cardGames) {
        if (CVietnamGame1Doc* doc = CVietnamGame1Doc::GetInstance()) doc->ClearMoneyUpdatePending();
        // Window 218 hands the reply to the game state its booth shows; the state alone when 218 is gone.
        if (CBaccaratPageHost* booth = CBaccaratPageHost::Find())
            booth->OnMoneyToChips(result, amount, worldMoney, cardMoney);
        else if (CUIBaccaratData* baccarat = CUIBaccaratData::GetInstance())
            baccarat->OnMoneyToChips(result, amount, worldMoney, cardMoney);
        else
            ClientLogOnce("cardgame.0304-baccarat", "0x0304: no baccarat game for the money booth");
    }
    // Done before the manager is consulted, so the local player's money is updated even when
    // window 306 has none. A failed exchange stores nothing.
    if (result == 0) StoreLocalMoneyAndChips(true, worldMoney, cardMoney);
    if (!cardGames) return 0;
    // A failure for the card games shows the error box here, through CardResultOk.
    if (manager && CardResultOk(manager, result)) manager->OnExchangeMoney(amount, cardMoney);
    return 0;
}

int Unflat_034A(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 17, "0x034A");
    CCardGameManager* manager = CardManager(true);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    if (!CardResultOk(manager, r.U8())) return 0;
    // The first amount is read ahead of the call so that the two 64-bit values, which look alike,
    // cannot change places.
    const int64_t taken = r.I64();
    manager->OnWebRecharge(taken, r.I64());
    return 0;
}

int Unflat_034B(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 9, "0x034B");
    CCardGameManager* manager = CardManager(true);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    // The money is read only after a success; a refusal leaves the 8 bytes behind the result
    // untouched.
    if (CardResultOk(manager, r.U8())) manager->OnMoney(r.I64());
    return 0;
}

int Unflat_034C(CPacketReader* reader) {
    // As in 0x0332, the key takes 8 of the 9 bytes and the last is not read.
    const CardBody body = CardReadBody(reader, 9, "0x034C");
    CCardGameManager* manager = CardManager(false);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    manager->OnTurn(CardReadKey(r));
    return 0;
}

int Unflat_034D(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 1, "0x034D");
    CCardGameManager* manager = CardManager(true);
    // The return value is dropped on purpose: success needs no action, and a failure has already
    // shown its error box.
    if (manager && body.complete) CardResultOk(manager, body.bytes[0]);
    return 0;
}

int Unflat_034E(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 17, "0x034E");
    CCardGameManager* manager = CardManager(true);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    if (!CardResultOk(manager, r.U8())) return 0;
    // Same layout as 0x034A, 1 + 8 + 8 = 17 bytes, and the same need to read the first amount
    // before the call.
    const int64_t amount = r.I64();
    manager->OnFreeRecharge(amount, r.I64());
    return 0;
}

int Unflat_034F(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 1, "0x034F");
    CCardGameManager* manager = CardManager(true);
    // The byte carries nothing that is used; a complete message is enough to call OnBanished.
    if (manager && body.complete) manager->OnBanished();
    return 0;
}

int Unflat_0350(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 64, "0x0350");
    CCardGameManager* manager = CardManager(true);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    // The result is not filtered through CardResultOk: the manager receives failures too, together
    // with the item and the money.
    const uint8_t result = r.U8();
    GR_Item item = GR_Item::Empty();
    // A short item record leaves the item zeroed; the result and the money still count.
    ReadGRItem(r, item);
    // The money sits at a fixed place, bytes 56 to 63 of the 64. Jumping there makes its value
    // independent of how many bytes the item record took.
    r.Seek(56);
    manager->OnBuyMallItem(result, item, r.I64());
    return 0;
}

int Unflat_0351(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 9, "0x0351");
    CCardGameManager* manager = CardManager(true);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    if (CardResultOk(manager, r.U8())) manager->OnWebRechargeInfo(r.I64());
    return 0;
}

int Unflat_0352(CPacketReader* reader) {
    const CardBody body = CardReadBody(reader, 10, "0x0352");
    CCardGameManager* manager = CardManager(true);
    if (!manager || !body.complete) return 0;
    ByteReader r = body.Reader();
    const uint8_t result = r.U8();
    const int64_t amount = r.I64();
    const uint8_t count = r.U8();
    // Results 0x22 and 0x23 are treated as answers, not errors: the message's own amount and count
    // are replaced by 0 with a count of 1, or 0 with a count of 0. Only other non-zero results
    // open the error box.
    if (result == 0)
        manager->OnFreeRechargeInfo(amount, count);
    else if (result == 0x22)
        manager->OnFreeRechargeInfo(0, 1);
    else if (result == 0x23)
        manager->OnFreeRechargeInfo(0, 0);
    else
        manager->ShowReplyError(result);
    return 0;
}

// Returns true whatever the input's size: a short body is padded with zeros and a long one is cut
// at the record's end, so callers cannot use the return value to detect either.
bool ReadOneToOneChatReceived(ByteReader& r, OneToOneChatReceived& out) {
    out = OneToOneChatReceived();
    // The body lands in a zeroed record: fields a short body lacks read as 0, and the zeros end the text.
    constexpr size_t kRecord = OneToOneChatReceived::kHead + OneToOneChatReceived::kMaxText + 1;
    // Room for the 42-byte head, 981 text bytes and one closing zero, 1024 in all.
    std::array<uint8_t, kRecord> record{};
    const size_t got = std::min(r.Remaining(), kRecord);
    r.ReadBytes(record.data(), got);
    if (got < static_cast<size_t>(OneToOneChatReceived::kHead))
        ClientLogOnce("cardgame.short.0x1F2A",
                      "card games: 0x1F2A head cut short (%zu bytes); the rest reads as 0", got);
    // Parsing goes over the padded copy, not the packet, so the head reads below have their 42
    // bytes even when fewer arrived.
    ByteReader head(record.data(), record.size());
    out.code = head.U8();
    out.sender = CardReadKey(head);
    // One byte longer than the field, so a name that fills all 21 bytes still ends in a zero.
    char name[22] = {};
    head.ReadBytes(name, 21);
    out.name = name;
    out.subject = CardReadKey(head);
    out.gm = head.U8();
    out.kind = head.U8();
    const uint16_t length = head.U16();
    if (length > OneToOneChatReceived::kMaxText)
        ClientLogOnce("cardgame.length.0x1F2A", "card games: 0x1F2A text length %u; cut to the record",
                      length);
    const char* text = reinterpret_cast<const char*>(record.data() + OneToOneChatReceived::kHead);
    // The stated length is only an upper limit. It is capped at 981, and the text also ends at its
    // first zero: a length of 10 over four letters and a zero gives four characters.
    const size_t room = std::min<size_t>(length, OneToOneChatReceived::kMaxText);
    out.text.assign(text, strnlen(text, room));
    return true;
}

int Unflat_1F2A_CardGame(CPacketReader* reader) {
    size_t received = 0;
    const std::vector<uint8_t> bytes = ReadSocialBlock(reader, 1024, &received);
    // Only the bytes that arrived are offered, so Remaining() reports the true size and a short
    // head can be noticed.
    ByteReader r(bytes.data(), std::min(received, bytes.size()));
    OneToOneChatReceived record;
    if (!ReadOneToOneChatReceived(r, record)) return 0;
    // The manager is looked up directly, not through CardManager, so a chat line never touches the
    // pending flag.
    if (CCardGameManager* manager = CUICardGame::FindManager()) manager->OnOneToOneChat(record);
    return 0;
}

// Marks the ids the client sends, then registers the handlers. A new message needs its reader, a
// row in kFunctions and, if the client also sends that id, an entry in kSent.
int RegisterCardGameMessages() {
    // A request and its reply usually share one id, so most of these also have a row below;
    // 0x032F, 0x033C and 0x0342 are sent without a handler here.
    static const uint16_t kSent[] = {0x0328, 0x0329, 0x032A, 0x032B, 0x032C, 0x032E, 0x032F,
                                     0x0331, 0x0335, 0x033A, 0x033C, 0x0342, 0x034B, 0x034D,
                                     0x0351, 0x0352, 0x0304, 0x034A, 0x034E, 0x0350};
    // The make-room request has no reply of its own.
    static const uint16_t kMakeRoomSent[] = {0x032D};
    // 0x1F2A has no row because the chat family's reader calls its handler directly.
    static const MessageFunctions kFunctions[] = {
        {0x0328, nullptr, nullptr, "Unflat_0328", Unflat_0328},
        {0x0329, nullptr, nullptr, "Unflat_0329", Unflat_0329},
        {0x032A, nullptr, nullptr, "Unflat_032A", Unflat_032A},
        {0x032B, nullptr, nullptr, "Unflat_032B", Unflat_032B},
        {0x032C, nullptr, nullptr, "Unflat_032C", Unflat_032C},
        {0x032E, nullptr, nullptr, "Unflat_032E", Unflat_032E},
        {0x0330, nullptr, nullptr, "Unflat_0330", Unflat_0330},
        {0x0331, nullptr, nullptr, "Unflat_0331", Unflat_0331},
        {0x0332, nullptr, nullptr, "Unflat_0332", Unflat_0332},
        {0x0333, nullptr, nullptr, "Unflat_0333", Unflat_0333},
        {0x0334, nullptr, nullptr, "Unflat_0334", Unflat_0334},
        {0x0335, nullptr, nullptr, "Unflat_0335", Unflat_0335},
        {0x0336, nullptr, nullptr, "Unflat_0336", Unflat_0336},
        {0x0337, nullptr, nullptr, "Unflat_0337", Unflat_0337},
        {0x0339, nullptr, nullptr, "Unflat_0339", Unflat_0339},
        {0x033A, nullptr, nullptr, "Unflat_033A", Unflat_033A},
        {0x033B, nullptr, nullptr, "Unflat_033B", Unflat_033B},
        {0x033D, nullptr, nullptr, "Unflat_033D", Unflat_033D},
        {0x0341, nullptr, nullptr, "Unflat_0341", Unflat_0341},
        {0x0346, nullptr, nullptr, "Unflat_0346", Unflat_0346},
        {0x0348, nullptr, nullptr, "Unflat_0348", Unflat_0348},
        {0x0349, nullptr, nullptr, "Unflat_0349", Unflat_0349},
        {0x0304, nullptr, nullptr, "Unflat_0304", Unflat_0304},
        {0x034A, nullptr, nullptr, "Unflat_034A", Unflat_034A},
        {0x034B, nullptr, nullptr, "Unflat_034B", Unflat_034B},
        {0x034C, nullptr, nullptr, "Unflat_034C", Unflat_034C},
        {0x034D, nullptr, nullptr, "Unflat_034D", Unflat_034D},
        {0x034E, nullptr, nullptr, "Unflat_034E", Unflat_034E},
        {0x034F, nullptr, nullptr, "Unflat_034F", Unflat_034F},
        {0x0350, nullptr, nullptr, "Unflat_0350", Unflat_0350},
        {0x0351, nullptr, nullptr, "Unflat_0351", Unflat_0351},
        {0x0352, nullptr, nullptr, "Unflat_0352", Unflat_0352},
    };
    MarkSentMessages("card games", kSent);
    MarkSentMessages("card games", kMakeRoomSent);
    return RegisterMessageFunctions(kFunctions);
}
