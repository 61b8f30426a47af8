/*
 * Reads fixed-size minigame replies and passes their raw bytes to the baccarat data object, if one
 * exists. Replies that carry balances also update the local player, so money and chips stay
 * current without that object. The ping bag reply goes to the item slots instead. Registration
 * ties each message number to its reader and adds up the counts for the whole family.
 */
#include "windows/minigames/BaccaratMessages.h"

#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItemSlotManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "tables/CTextTable.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CVietnamGame1Doc.h"
#include "windows/minigames/CardGameMessages.h"
#include "windows/minigames/FishingMessages.h"
#include "windows/minigames/WolnampongMessages.h"

namespace {

std::vector<uint8_t> BaccaratBody(CPacketReader* reader, size_t size, const char* name) {
    return ReadFixedBlock(reader, size, "baccarat", name);
}

// The handler is a template argument, so each plain reply needs only its method, size and name.
// The body is read before the instance is checked, so the message is read even when nobody takes
// it.
template <void (CUIBaccaratData::*Op)(const uint8_t*)>
int BaccaratReply(CPacketReader* reader, size_t size, const char* name) {
    const std::vector<uint8_t> body = BaccaratBody(reader, size, name);
    if (CUIBaccaratData* data = CUIBaccaratData::GetInstance()) (data->*Op)(body.data());
    return 0;
}

// The caller must keep at + 8 within the body: offset 9 in the 17-byte reply 0x0302 takes bytes 9
// to 16, exactly its end.
int64_t I64At(const std::vector<uint8_t>& body, size_t at) {
    ByteReader r(body.data() + at, 8);
    return r.I64();
}

}  // namespace

void StoreLocalMoneyAndChips(bool hasMoney, int64_t money, int64_t chips) {
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return;
    // Without hasMoney the stored money stays as it was. A negative amount becomes 0, because the
    // unsigned cast would turn -1 into a huge balance. Chips are stored as given, even when the
    // player has no stats record.
    if (hasMoney)
        if (EntityStatRecord* stats = local->GetStats())
            stats->m_Money = money < 0 ? 0 : static_cast<uint64_t>(money);
    local->m_MiniGameMoney = chips;
}

int Unflat_0301(CPacketReader* reader) {
    return BaccaratReply<&CUIBaccaratData::OnEnter>(reader, 33, "Unflat_0301");
}

int Unflat_0302(CPacketReader* reader) {
    const std::vector<uint8_t> body = BaccaratBody(reader, 17, "Unflat_0302");
    if (CUIBaccaratData* data = CUIBaccaratData::GetInstance()) data->OnGameMoney(body.data());
    // This reply brings chips only, so false leaves the world money alone and the 0 is ignored.
    StoreLocalMoneyAndChips(false, 0, I64At(body, 9));
    return 0;
}

int Unflat_0303(CPacketReader* reader) {
    const std::vector<uint8_t> body = BaccaratBody(reader, 25, "Unflat_0303");
    if (CUIBaccaratData* data = CUIBaccaratData::GetInstance()) data->OnChipsToMoney(body.data());
    // Only a zero first byte updates the balances: money from bytes 9 to 16, chips from 17 to 24.
    if (body[0] == 0) StoreLocalMoneyAndChips(true, I64At(body, 9), I64At(body, 17));
    // Cleared whatever the result byte says, so a refused exchange does not leave the document
    // waiting.
    if (CVietnamGame1Doc* doc = CVietnamGame1Doc::GetInstance()) doc->ClearMoneyUpdatePending();
    return 0;
}

int Unflat_0305(CPacketReader* reader) {
    return BaccaratReply<&CUIBaccaratData::OnCountdown>(reader, 76, "Unflat_0305");
}

int Unflat_0306(CPacketReader* reader) {
    const std::vector<uint8_t> body = BaccaratBody(reader, 15, "Unflat_0306");
    CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    if (data) data->OnCards(body.data());
    return 0;
}

int Unflat_0307(CPacketReader* reader) {
    return BaccaratReply<&CUIBaccaratData::OnEnterChannel>(reader, 2, "Unflat_0307");
}

int Unflat_0308(CPacketReader* reader) {
    return BaccaratReply<&CUIBaccaratData::OnLeaveTable>(reader, 1, "Unflat_0308");
}

int Unflat_0309(CPacketReader* reader) {
    return BaccaratReply<&CUIBaccaratData::OnPlaceBet>(reader, 85, "Unflat_0309");
}

int Unflat_030A(CPacketReader* reader) {
    return BaccaratReply<&CUIBaccaratData::OnBetTotals>(reader, 85, "Unflat_030A");
}

int Unflat_030B(CPacketReader* reader) {
    const std::vector<uint8_t> body = BaccaratBody(reader, 1, "Unflat_030B");
    CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    // The handler takes the single byte by value, not a pointer to the body, so BaccaratReply does
    // not fit here.
    if (data) data->OnRoundState(body[0]);
    return 0;
}

// The ping bag's use result: an item reply that shares the family's high byte.
int Unflat_0353(CPacketReader* reader) {
    const std::vector<uint8_t> body = BaccaratBody(reader, 31, "Unflat_0353");
    // The switch is tested after the body is read; when it is off, the reply is dropped without
    // touching the slots.
    if (!CFeatureSwitch::Instance().IsEnabled(158)) return 0;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    ByteReader r(body.data(), body.size());
    const int32_t result = r.I32();
    // A nonzero result ends the pending request and reads no further fields. Only 0x32 and 0x3D
    // add a chat line, and they do so even without slots; other codes stay silent.
    if (result != 0) {
        if (slots) slots->ReleaseRequest();
        if (result == 0x32) Services().Chat().AddSystemMessage(GameText(19082), 12);
        if (result == 0x3D) Services().Chat().AddSystemMessage(GameText(2113), 12);
        return 0;
    }
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const uint16_t value = r.U16();
    const uint8_t a = r.U8();
    // The fields must be read in this order. Separate declarators run left to right, whereas
    // r.U32() calls placed directly in the argument list could run in any order. With the result,
    // the sizes add up to the whole body: 4 + 4 + 4 + 2 + 1 + 16 = 31.
    const uint32_t b = r.U32(), c = r.U32(), d = r.U32(), e = r.U32();
    if (slots) slots->UsePingBagItemResult(type, id, value, a, b, c, d, e);
    return 0;
}

int RegisterBaccaratMessages() {
    // Sent and received numbers differ: 0x0304 is sent but has no reader in this table, while
    // 0x0302, for example, is only received.
    static const uint16_t kSent[] = {0x0301, 0x0303, 0x0304, 0x0307, 0x0308, 0x0309};
    static const MessageFunctions kFunctions[] = {
        {0x0301, nullptr, nullptr, "Unflat_0301", Unflat_0301},
        {0x0302, nullptr, nullptr, "Unflat_0302", Unflat_0302},
        {0x0303, nullptr, nullptr, "Unflat_0303", Unflat_0303},
        {0x0305, nullptr, nullptr, "Unflat_0305", Unflat_0305},
        {0x0306, nullptr, nullptr, "Unflat_0306", Unflat_0306},
        {0x0307, nullptr, nullptr, "Unflat_0307", Unflat_0307},
        {0x0308, nullptr, nullptr, "Unflat_0308", Unflat_0308},
        {0x0309, nullptr, nullptr, "Unflat_0309", Unflat_0309},
        {0x030A, nullptr, nullptr, "Unflat_030A", Unflat_030A},
        {0x030B, nullptr, nullptr, "Unflat_030B", Unflat_030B},
        {0x0353, nullptr, nullptr, "Unflat_0353", Unflat_0353},
    };
    MarkSentMessages("baccarat", kSent);
    return RegisterMessageFunctions(kFunctions);
}

int RegisterMiniGameMessages() {
    // Each family returns its own count, and the sum is the total for the caller.
    int registered = RegisterBaccaratMessages();
    registered += RegisterCardGameMessages();
    registered += RegisterFishingMessages();
    registered += RegisterWolnampongMessages();
    return registered;
}
