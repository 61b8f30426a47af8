/*
 * Runs the client side of a trade between two players: the window with both offers, the requests
 * it sends and the handlers for the replies. A trade starts in RequestTrade or OnTradeRequest, and
 * the window opens when OnAnswer reports that both sides agreed. My own offer is held as item ids
 * that are looked up in the local slot manager, while the partner's items are objects this window
 * owns. Clicks mostly just send a message; the Unflat functions at the end decode the replies and
 * pass them to the On methods, which change the state. Every ending goes through Reset, and one
 * without a completed exchange must go through AbortTrade first, because Reset deletes the items
 * still listed as offered.
 */
#include "windows/hud/CUIClientTrade.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "entity/NetEntityClass2.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/CPendingProtocolList.h"
#include "net/NetEntityLink.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "world/SceneGraphClass.h"

namespace {

// Both kinds are passed to the chat as the kind of a system line.
constexpr int kFeedbackKind = 12;
constexpr int kResultKind = 6;
constexpr int32_t kTradeBlockedError = 98;
constexpr int32_t kOutOfRangeText = 1003;
constexpr int32_t kRefusedItemText = 1004;
constexpr int32_t kFailedText = 1005;
constexpr int32_t kDoneText = 1006;
constexpr int32_t kAskedText = 34;
constexpr int32_t kMoneyPromptText = 4008;
constexpr int32_t kCancelledResult = 15;
constexpr int32_t kTradeAttrGroup = 1;
// Compared with the upper 16 bits of an item's type; such an item is refused when its option 47 is
// not zero.
constexpr int32_t kBoundFamily = 62;
constexpr int32_t kBoundOption = 47;
// Stride of the item records in the completion message, which start after its first 12 bytes.
constexpr size_t kRecordSize = 55;
constexpr const char* kClickSound = "click.wav";
// Feature 150: a time-limited item (attribute 78) with half an hour or less left stays out of a trade.
constexpr uint32_t kTimeLimitFeature = 150;
constexpr int32_t kTimeLimitAttr = 78;
// Has two roles: a limit of exactly this value means no limit, and a greater one means that the
// item's expiry is a point on the performance clock instead of a remaining time.
constexpr int32_t kNoTimeLimit = 1000000;
constexpr double kLastTradeSeconds = 1800.0;
constexpr int32_t kExpiringText = 4332, kExpiringTextEnd = 4333, kMinutesText = 5036;

// A missing table or an unknown id gives an empty string, so callers can join the parts without
// checking them.
std::string TradeText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void TradeLine(const std::string& text, int kind) {
    Services().Chat().AddSystemMessage(text.c_str(), kind);
}

// Writes the low byte first whatever the byte order of the machine: 0x1234 becomes 34 12 00 00.
void PutU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Callers read a return of 0 as sent; any other value leaves their state as if nothing had gone
// out.
int SendTrade(uint16_t id, const void* payload, size_t size) {
    return SendItemMessage(id, payload, size);
}

// Null when there is no scene, when the id is unknown or when the found object is of another
// class, so each caller has to test the result.
EntityObjectClass* FindPlayer(uint32_t id) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return dynamic_cast<EntityObjectClass*>(graph ? graph->FindPlayerById(id) : nullptr);
}

// Counted from the performance clock for an expiry time, as stored for a remaining time; an item whose time
// no message has told yet is not held back.
bool ExpiresTooSoonToTrade(const HalixItem& item) {
    // With the feature off, the remaining time holds nothing back.
    if (!CFeatureSwitch::Instance().IsEnabled(kTimeLimitFeature)) return false;
    const int32_t limit = item.GetAttribute(kTimeLimitAttr);
    if (limit <= 0 || limit == kNoTimeLimit || !item.HasExpiry()) return false;
    // With a limit of 2000000, an expiry of 5000 and a clock at 3500, 1500 seconds are left and
    // the item is refused. With a limit of 3600 the expiry is itself the remaining time, so 2000
    // passes and 1800 is refused.
    const double left = limit > kNoTimeLimit ? item.GetExpiry() - GetPerformanceTime() : item.GetExpiry();
    return left <= kLastTradeSeconds;
}

HalixID2 LocalKey() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetID() : HalixID2();
}

// The stored money is unsigned. It is capped before the cast because a greater value would turn
// negative and make every amount typed into the money input look too high.
int64_t LocalMoney() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    if (!stats) return 0;
    return stats->m_Money > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX
                                                             : static_cast<int64_t>(stats->m_Money);
}

std::pair<int, int> TradeMouse() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

// Takes the value of item attribute 1; an item of one of these groups cannot be offered.
bool RefusedKind(int32_t kind) {
    switch (kind) {
        case 5:
        case 9:
        case 10:
        case 12:
        case 14:
        case 18:
        case 19:
            return true;
        default:
            return false;
    }
}

}  // namespace

CUIClientTrade::CUIClientTrade(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    // Comes before the layout is loaded, so the trade state is set even when loading fails and the
    // constructor returns early. In that case the slot lists stay empty and the scroll bars null.
    Reset();
    if (!LoadCountedLayout(*this, "ClientTrade.ui", kControlCount)) return;
    for (int i = 0; i < kSlotsShown; ++i) {
        m_MySlots.push_back(GetControl(kFirstMySlot + i));
        m_PartnerSlots.push_back(GetControl(kFirstPartnerSlot + i));
    }
    // The cast gives null when the control is absent or of another class, which is why the scroll
    // bars are tested before each use.
    m_pMyScroll = dynamic_cast<CUIControlScrollBar*>(GetControl(kMyScroll));
    m_pPartnerScroll = dynamic_cast<CUIControlScrollBar*>(GetControl(kPartnerScroll));
    for (CUIControlScrollBar* bar : {m_pMyScroll, m_pPartnerScroll}) {
        if (!bar) continue;
        bar->SetRange(0, 10, 3, 0);
        bar->SetRect(bar->m_X, bar->m_Y, bar->m_Width, bar->m_Height);
    }
}

CUIClientTrade::~CUIClientTrade() = default;

CUIClientTrade* CUIClientTrade::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIClientTrade*>(windows->FindWindowById(kWindowId)) : nullptr;
}

uint32_t CUIClientTrade::LocalPlayerId() const {
    return LocalKey().m_ID;
}

// Goes through the window manager when there is one, so that it takes part in the closing;
// otherwise the window just hides itself. The trade state is not touched here, so callers clear it
// themselves.
void CUIClientTrade::CloseTradeWindow() {
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
}

void CUIClientTrade::RequestTrade(uint32_t targetType, uint32_t targetId) {
    // The upper half of the type has to be 3: 0x00030001 passes, 0x00040001 is ignored without a
    // message.
    if ((targetType >> 16) != 3) return;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (slots && slots->IsBlocked()) {
        if (const HalixItemManager* items = HalixItemManager::GetInstance())
            items->ShowItemError(kTradeBlockedError);
        return;
    }
    EntityObjectClass* target = FindPlayer(targetId);
    if (!target) return;
    // Also true for a missing local player, since the range test fails when either side is not
    // found.
    if (!IsPartnerInRange(targetType, targetId)) {
        SendTrade(kCancelTrade, nullptr, 0);
        TradeLine(TradeText(kOutOfRangeText), kFeedbackKind);
        CloseTradeWindow();
        return;
    }
    // Remembered before the other side has answered; OnAnswer sets the partner again from the ids
    // in the reply.
    m_PartnerId = target->GetID();
    m_MyId = LocalKey();
    // Eight bytes: my id, then the target's.
    uint8_t body[8];
    PutU32(body, m_MyId.m_ID);
    PutU32(body + 4, targetId);
    SendTrade(kRequest, body, sizeof body);
    const auto* shown = dynamic_cast<NetEntityClass2*>(target);
    const CPlayer* me = CPlayer::GetLocalPlayer();
    // Uses the name as the target shows itself to the local player when both objects allow it,
    // otherwise the plain name.
    const std::string name = shown && me ? me->GetNameShownTo(shown) : target->GetName();
    TradeLine(name + TradeText(kAskedText), kFeedbackKind);
    Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice19.wav");
}

// The incoming side of a request. Both ids are kept because SendTradeAnswer needs them once the
// player has answered the box, and the partner is not set until OnAnswer.
void CUIClientTrade::OnTradeRequest(const HalixID2& requester, const HalixID2& target) {
    // A requester this client cannot find in the scene is turned down at once, without asking the
    // player.
    if (!FindPlayer(requester.m_ID)) {
        SendTrade(kCancelTrade, nullptr, 0);
        return;
    }
    m_MyId = target;
    m_RequesterId = requester;
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->ShowTradeRequest(requester);
}

void CUIClientTrade::SendTradeAnswer(int answer) {
    // One byte for the answer, then the requester's id and mine. Any answer other than 1 is sent
    // as a refusal.
    uint8_t body[9];
    body[0] = answer == 1 ? 1 : 0;
    PutU32(body + 1, m_RequesterId.m_ID);
    PutU32(body + 5, m_MyId.m_ID);
    SendTrade(kAnswer, body, sizeof body);
}

void CUIClientTrade::SendTradeCancel() {
    SendTrade(kCancelTrade, nullptr, 0);
}

// Clears the whole trade and deletes my items that are still listed, so it may run with a filled
// list only after a completed exchange. For any other ending AbortTrade empties the list first.
void CUIClientTrade::Reset() {
    m_MyRow = m_PartnerRow = 0;
    m_MyConfirmed = m_PartnerConfirmed = false;
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    for (int i = 0; i < kMaxItems; ++i) {
        // After a completed trade my offered items belong to the partner.
        if (HalixItem* mine = GetMyItem(i)) {
            // The socket record is erased while the item still exists, since the next call deletes
            // the item it is found by.
            if (catalogue) catalogue->EraseSocketInfo(mine);
            if (slots) slots->DeleteSlotItem(mine, __LINE__, __FILE__, "ClientTrade Init");
        }
        // Cleared after the lookup above, because GetMyItem finds the item through this id.
        m_MyItems[i] = HalixID2();
        // Same order for the partner's item: erase its socket record first, then let the owning
        // pointer free it.
        if (m_PartnerItems[i] && catalogue) catalogue->EraseSocketInfo(m_PartnerItems[i].get());
        m_PartnerItems[i].reset();
    }
    m_MyMoney = m_PartnerMoney = 0;
    m_MyCount = m_PartnerCount = 0;
    m_PartnerId = m_RequesterId = HalixID2();
    m_MoneyPending = false;
    m_Hovered = HalixID2();
}

// Ends a trade in which nothing changed hands. My items are released for use and their ids cleared
// before Reset runs, so Reset finds none to delete and they stay in the inventory.
void CUIClientTrade::AbortTrade() {
    for (int i = 0; i < kMaxItems; ++i) {
        if (HalixItem* mine = GetMyItem(i)) mine->SetInUse(false);
        m_MyItems[i] = HalixID2();
    }
    Reset();
}

void CUIClientTrade::ShowTradeResult(int32_t code) {
    // A code without a case of its own keeps this text: 14 gives text 1002, while 8 falls through
    // to 1005.
    int32_t text = kFailedText;
    switch (code) {
        case 0:
            text = kDoneText;
            break;
        case 7:
            text = 1003;
            break;
        case 12:
            text = 997;
            break;
        case 13:
            text = 999;
            break;
        case 14:
        case 19:
            text = 1002;
            break;
        case 37:
            text = 9905;
            break;
        case 5:
        case 6:
        case 10:
        case 33:
            // These codes have no text; an empty line goes to the chat instead.
            text = 0;
            break;
        default:
            break;
    }
    TradeLine(text ? TradeText(text) : std::string(), kFeedbackKind);
}

// On true the window owns the item and frees it later; on false, for a null item or a full list,
// ownership stays with the caller. The first empty place is taken, so after the removal of place 1
// out of 0 to 2 the next item lands in place 1.
bool CUIClientTrade::AddPartnerItem(HalixItem* item) {
    if (!item) return false;
    for (auto& place : m_PartnerItems) {
        if (place) continue;
        place.reset(item);
        ++m_PartnerCount;
        return true;
    }
    return false;
}

// The places after the removed one do not move up, so the indexes of the other items stay valid.
// The counts drop only when the place was filled, so a repeated removal changes nothing.
void CUIClientTrade::RemoveTradeItem(int32_t index, uint32_t playerId) {
    if (index < 0 || index >= kMaxItems) {
        ClientLogOnce("trade.remove.index", "trade: removal of item %d out of range; ignored", index);
        return;
    }
    if (playerId == m_MyId.m_ID && !m_MyItems[index].IsNull()) {
        // The item remains in the inventory and can be used or offered again.
        if (HalixItem* mine = GetMyItem(index)) mine->SetInUse(false);
        m_MyItems[index] = HalixID2();
        --m_MyCount;
    } else if (playerId == m_PartnerId.m_ID && m_PartnerItems[index]) {
        m_PartnerItems[index].reset();
        --m_PartnerCount;
    }
}

// Looks the item up anew on each call and keeps no pointer, so an item that has left the inventory
// gives null and not a dangling pointer. The slot manager owns the result.
HalixItem* CUIClientTrade::GetMyItem(int index) const {
    if (index < 0 || index >= kMaxItems || m_MyItems[index].IsNull()) return nullptr;
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots ? slots->FindItemByID2(m_MyItems[index]) : nullptr;
}

HalixItem* CUIClientTrade::GetPartnerItem(int index) const {
    return index >= 0 && index < kMaxItems ? m_PartnerItems[index].get() : nullptr;
}

// Searches both offers by id. Draw uses it because the hover is kept as an id, and an item removed
// in the meantime then simply gives null.
HalixItem* CUIClientTrade::FindItem(const HalixID2& id) const {
    for (int i = 0; i < kMaxItems; ++i) {
        if (HalixItem* mine = GetMyItem(i); mine && mine->GetID() == id) return mine;
        if (m_PartnerItems[i] && m_PartnerItems[i]->GetID() == id) return m_PartnerItems[i].get();
    }
    return nullptr;
}

// The type is ignored and the player is found by id alone. The distance includes the height
// difference and must be less than the limit; a partner who is no longer in the scene counts as
// out of range.
bool CUIClientTrade::IsPartnerInRange(uint32_t, uint32_t id) const {
    const EntityObjectClass* partner = FindPlayer(id);
    const CPlayer* me = CPlayer::GetLocalPlayer();
    if (!partner || !me) return false;
    const D3DXVECTOR3 a = partner->GetPosition(), b = me->GetPosition();
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) < kMaxDistance;
}

// Offers whatever the mouse carries: a marked drop opens the money input, a held item runs through
// the checks below. All of them come before the slot manager is asked, so a refused item leaves no
// trace in the offer.
void CUIClientTrade::PlaceHeldItem() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return;
    if (mouse->IsDropMarked()) {
        OpenMoneyInput();
        return;
    }
    // The cancel is sent but the window stays open here; the cancel reply closes it through
    // OnCancelled.
    if (!IsPartnerInRange(m_PartnerId.m_Type, m_PartnerId.m_ID)) {
        SendTrade(kCancelTrade, nullptr, 0);
        TradeLine(TradeText(kOutOfRangeText), kFeedbackKind);
        return;
    }
    HalixItem* item = mouse->GetHeldItem();
    if (!item) return;
    if (RefusedKind(item->GetAttribute(kTradeAttrGroup))) {
        TradeLine(TradeText(kRefusedItemText), kResultKind);
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice04.wav");
        return;
    }
    // An offered item is marked as in use, so this also stops the same item from being offered
    // twice.
    if (item->GetInven() == 0 || item->IsInUse()) return;
    if (ExpiresTooSoonToTrade(*item)) {
        TradeLine(
            TradeText(kExpiringText) + "30" + TradeText(kMinutesText) + " " + TradeText(kExpiringTextEnd),
            kResultKind);
        return;
    }
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        catalogue && catalogue->IsCursorItemBound())
        return;
    if ((item->GetID().m_Type >> 16) == kBoundFamily && item->GetOption(kBoundOption) != 0) {
        TradeLine(TradeText(kRefusedItemText), kResultKind);
        return;
    }
    // Takes the first gap and not the end of the list, since removals leave holes.
    int free = -1;
    for (int i = 0; i < kMaxItems && free < 0; ++i)
        if (m_MyItems[i].IsNull()) free = i;
    // A 31st item could never travel in the completion: refused before anything is sent.
    if (free < 0) return;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // The offer is recorded below only when this succeeds; otherwise the window would show an item
    // that was never offered.
    if (!slots || !slots->TryTradeOfferItem(item->GetID().m_Type, item->GetID().m_ID, item->GetInven(),
                                            item->GetSlot()))
        return;
    if (const CItemScript* script = item->GetScript(); script && !script->m_Sound1.empty())
        Services().Sound().PlayInterfaceSound(script->m_Sound1.c_str());
    m_MyItems[free] = item->GetID();
    ++m_MyCount;
    // Undone by RemoveTradeItem or AbortTrade; after a completed trade the item is deleted
    // instead.
    item->SetInUse(true);
}

// Hides the input before destroying it if it is still shown. Does nothing when none is open, so
// callers need not check.
void CUIClientTrade::CloseCountInput() {
    if (!m_pCountInput) return;
    if (m_pCountInput->IsShown()) m_pCountInput->Hide();
    m_pCountInput.reset();
}

void CUIClientTrade::OpenMoneyInput() {
    // Closes an earlier input first, so at most one exists.
    CloseCountInput();
    const auto [mx, my] = TradeMouse();
    m_pCountInput =
        std::make_unique<CUIItemCountInput>(this, mx, my, 32, 32, CUIItemCountInput::kDigitLimit, false, 0);
    m_pCountInput->Show();
    m_pCountInput->Reset(TradeText(kMoneyPromptText).c_str());
}

// One amount may be under way at a time. The flag set here is lifted by the reply for the local
// player or by a successful removal reply, and until then further amounts are dropped.
void CUIClientTrade::SendMoney(int64_t amount) {
    if (m_MoneyPending) return;
    m_MyMoney = amount;
    uint8_t body[8];
    // Low half first: 5000000000 is sent as 0x2A05F200 followed by 1. TradeI64 reads the same
    // order.
    PutU32(body, static_cast<uint32_t>(static_cast<uint64_t>(amount)));
    PutU32(body + 4, static_cast<uint32_t>(static_cast<uint64_t>(amount) >> 32));
    if (SendTrade(kOfferMoney, body, sizeof body) != 0) return;
    m_MoneyPending = true;
    Services().Sound().PlayInterfaceSound("money_drop.wav");
}

// Leaves the trade after a failed reply. AbortTrade comes before the closing so that my items are
// released; sendCancel decides whether the server is told as well.
void CUIClientTrade::EndWithError(int32_t code, bool sendCancel) {
    if (sendCancel) SendTradeCancel();
    ShowTradeResult(code);
    AbortTrade();
    CloseTradeWindow();
}

// Both sides get this reply. An error or a refusal leaves the window closed and ends here.
void CUIClientTrade::OnAnswer(int32_t result, bool accepted, uint32_t first, uint32_t second) {
    if (result != 0) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(215, 8, false);
        ShowTradeResult(result);
        return;
    }
    if (!accepted) {
        TradeLine(TradeText(kFailedText), kResultKind);
        return;
    }
    m_PartnerId = HalixID2(0, first == LocalPlayerId() ? second : first);
    // Kept when the request already set it; RemoveTradeItem needs it to recognise my side.
    if (m_MyId.IsNull()) m_MyId = HalixID2(0, LocalPlayerId());
    if (m_pWindows) m_pWindows->OpenWindowById(kWindowId, 0);
}

void CUIClientTrade::OnMoney(int32_t result, uint32_t playerId, int64_t amount) {
    if (result != 0) {
        EndWithError(result, true);
        return;
    }
    // For my own offer the reply just confirms it, as SendMoney has already stored the amount; for
    // the partner this is where the amount becomes known.
    if (playerId == LocalPlayerId())
        m_MoneyPending = false;
    else
        m_PartnerMoney = amount;
}

void CUIClientTrade::OnRemoved(int32_t result, uint32_t playerId, int32_t index) {
    // No cancel is sent in this case, unlike after a failed money offer.
    if (result != 0) {
        EndWithError(result, false);
        return;
    }
    RemoveTradeItem(index, playerId);
    m_MoneyPending = false;
}

void CUIClientTrade::OnCancelled(int32_t result) {
    if (!IsVisible()) return;
    ShowTradeResult(result != 0 ? result : kCancelledResult);
    AbortTrade();
    CloseTradeWindow();
}

void CUIClientTrade::OnConfirmed(uint32_t playerId) {
    // My own confirmation is skipped because OnLButtonUp marks it when the message is sent.
    if (playerId != LocalPlayerId()) m_PartnerConfirmed = true;
}

// Applies the finished exchange: my offered items go, the money is replaced and the received items
// are placed.
void CUIClientTrade::OnCompleted(int64_t money, const std::vector<GR_Item>& received) {
    Reset();
    const uint64_t bits = static_cast<uint64_t>(money);
    // The amount is the new total and not the difference; it is split into its low and high half.
    NetEntityLink::Get().SetMoney(static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32));
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    for (const GR_Item& record : received) {
        HalixItem* item = catalogue && slots ? catalogue->CreateItemFromGR(record) : nullptr;
        if (!item) continue;
        const int inven = item->GetInven(), slot = item->GetSlot();
        // On 0 the slot manager has taken the item over. On any other value it still belongs to
        // this loop, which reports it and deletes it below.
        if (slots->SetItem(inven, slot, item, "Net Exchange P2P Trade") != 0) continue;
        const CItemScript* script = item->GetItemScript(__LINE__, __FILE__);
        char body[160];
        std::snprintf(body, sizeof body, "exchange p2p trade Newitem inven:%d, slot:%d, name:%s", inven, slot,
                      script ? script->m_Name.c_str() : "");
        SendBugReport(3962, "p2ptrade item error", body);
        delete item;
    }
    TradeLine(TradeText(kDoneText), kResultKind);
    CloseTradeWindow();
}

// Sets the rows and the bars together, since the slots are drawn from the rows and not from the
// bars.
void CUIClientTrade::SetScrollRows(int mine, int partner) {
    m_MyRow = mine;
    m_PartnerRow = partner;
    if (m_pMyScroll) m_pMyScroll->SetPosition(mine);
    if (m_pPartnerScroll) m_pPartnerScroll->SetPosition(partner);
}

bool CUIClientTrade::OnLButtonDown() {
    m_Hovered = HalixID2();
    // While the money input is open it receives the clicks, and the trade window behind it does
    // not react.
    if (m_pCountInput) return m_pCountInput->OnLButtonDown();
    CUIControlBase* taken = nullptr;
    if (!GetLButtonDownControl(&taken) || !taken) return false;
    const int index = GetControlIndex(taken);
    if (index == kTitle) {
        const auto [mx, my] = TradeMouse();
        // The distance from the window's corner to the mouse, kept for dragging: with the mouse at
        // 250 and the window at 200 it is 50, and moving the mouse to 310 puts the window at 260.
        m_GrabX = mx - m_X;
        m_GrabY = my - m_Y;
        return true;
    }
    if (index == kClose || index == kConfirm || index == kCancel) return true;
    if (index == kMyScroll && m_pMyScroll) {
        m_MyRow = m_pMyScroll->m_Position;
        return true;
    }
    if (index == kPartnerScroll && m_pPartnerScroll) {
        m_PartnerRow = m_pPartnerScroll->m_Position;
        return true;
    }
    // A press on one of my slots is taken so that the release can drop an item there; the
    // partner's slots are not taken.
    return index >= kFirstMySlot && index < kFirstMySlot + kSlotsShown;
}

bool CUIClientTrade::OnLButtonUp() {
    m_Hovered = HalixID2();
    if (m_pCountInput) return m_pCountInput->OnLButtonUp();
    // My slots are tested before the general lookup, because a drop is a release over a control
    // that need not have been pressed before.
    for (int i = 0; i < static_cast<int>(m_MySlots.size()); ++i) {
        CUIControlBase* slot = m_MySlots[i];
        if (!slot || !slot->OnLButtonUpInside()) continue;
        if (m_MyItems[SlotIndex(i, m_MyRow)].IsNull()) {
            PlaceHeldItem();
            // The mouse lets go even when the item was refused, so a refused item does not stay on
            // the cursor.
            if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ResetHeld();
        }
        return true;
    }
    CUIControlBase* taken = nullptr;
    if (!GetLButtonUpControl(&taken) || !taken) return false;
    const int index = GetControlIndex(taken);
    switch (index) {
        case kTitle:
            return true;
        case kClose:
        case kCancel:
            Services().Sound().PlayInterfaceSound(kClickSound);
            // Sends the cancel and nothing more; the window closes and the items are released when
            // the reply reaches OnCancelled.
            SendTradeCancel();
            return true;
        case kConfirm:
            Services().Sound().PlayInterfaceSound(kClickSound);
            if (IsPartnerInRange(m_PartnerId.m_Type, m_PartnerId.m_ID)) {
                // Marked as confirmed only when the message went out, so a failed send can be
                // tried again, while further clicks after a success send nothing.
                if (!m_MyConfirmed && SendTrade(kConfirmTrade, nullptr, 0) == 0) m_MyConfirmed = true;
            } else {
                SendTrade(kCancelTrade, nullptr, 0);
                TradeLine(TradeText(kOutOfRangeText), kFeedbackKind);
            }
            return true;
        case kMyScroll:
            if (m_pMyScroll) m_MyRow = m_pMyScroll->m_Position;
            return true;
        case kPartnerScroll:
            if (m_pPartnerScroll) m_PartnerRow = m_pPartnerScroll->m_Position;
            return true;
        default:
            return false;
    }
}

// Rebuilds the hover from scratch on each move, after handling a dragged scroll bar or title.
bool CUIClientTrade::OnMouseMove() {
    m_Hovered = HalixID2();
    if (m_pCountInput) m_pCountInput->OnMouseMove();
    for (auto [bar, row] : {std::pair{m_pMyScroll, &m_MyRow}, std::pair{m_pPartnerScroll, &m_PartnerRow}}) {
        if (!bar || !bar->m_Pressed) continue;
        if (bar->OnMouseHover()) *row = bar->m_Position;
        // While a bar is held nothing else follows the mouse, even when the pointer has left the
        // bar; the row then keeps its last value.
        return true;
    }
    m_TooltipOwner = 0;
    if (CUIControlBase* title = GetControl(kTitle); title && title->m_Pressed) {
        auto [x, y] = TradeMouse();
        x -= m_GrabX;
        y -= m_GrabY;
        // May change x and y, so it has to run before the window is moved.
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        SetRect(x, y, m_Width, m_Height);
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnMouseHover()) continue;
        int index = -1;
        if (i >= kFirstPartnerSlot && i < kFirstPartnerSlot + kSlotsShown) {
            // The visible cell and the scrolled row together give the place in the offer.
            index = SlotIndex(i - kFirstPartnerSlot, m_PartnerRow);
            if (const HalixItem* item = GetPartnerItem(index)) {
                m_Hovered = item->GetID();
                // Draw asks this player for the socket record when the hovered item has none yet.
                m_TooltipOwner = static_cast<int32_t>(m_PartnerId.m_ID);
            }
        } else if (i >= kFirstMySlot && i < kFirstMySlot + kSlotsShown) {
            index = SlotIndex(i - kFirstMySlot, m_MyRow);
            if (index < kMaxItems && !m_MyItems[index].IsNull()) {
                m_Hovered = m_MyItems[index];
                m_TooltipOwner = static_cast<int32_t>(LocalPlayerId());
            }
        }
    }
    return false;
}

// Polls the money input, which has no callback: 0 means still open, 1 accepted, and any other
// value closes it without an offer.
void CUIClientTrade::Update(float elapsedSeconds) {
    if (!m_pCountInput) return;
    m_pCountInput->Update(elapsedSeconds);
    const int32_t result = m_pCountInput->GetDialogResult();
    if (result == 0) return;
    if (result == 1) {
        const int64_t count = m_pCountInput->m_Count;
        // A negative amount or one above the carried money is dropped without a message; with 500
        // carried, 500 is sent and 501 is not.
        if (count >= 0 && count <= LocalMoney()) SendMoney(count);
    }
    // Last, because it destroys the input whose count was read above.
    CloseCountInput();
}

void CUIClientTrade::Draw() {
    const CPlayer* me = CPlayer::GetLocalPlayer();
    if (me) SetControlText(*this, kMyName, me->GetName());
    const EntityObjectClass* partner = FindPlayer(m_PartnerId.m_ID);
    // Nothing is drawn while the partner is not in the scene.
    if (!partner) return;
    SetControlText(*this, kPartnerName, partner->GetName());
    // The order sets what lies on top: the background, the item icons, the remaining controls, the
    // money, and last the input or the tooltip.
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    auto drawSlots = [&](const std::vector<CUIControlBase*>& cells, int row, bool mine) {
        for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            const int index = SlotIndex(i, row);
            const HalixItem* item = mine ? GetMyItem(index) : GetPartnerItem(index);
            CUIControlBase* cell = cells[i];
            if (!item || !cell || !catalogue) continue;
            UI2DBatcher& batcher = GetUI2DBatcher();
            if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
                batcher.DrawTexture(icon, cell->m_X, cell->m_Y, 2);
            // A single item shows no number; from two on, the count goes into the lower part of
            // the cell.
            if (fonts && item->GetCurStack() >= 2) {
                const RECT rect{cell->m_X + 2, cell->m_Y + 22, cell->m_X + 32, cell->m_Y + 32};
                fonts->PutStringToRect(2, rect, 1, 0xFFFFFFFF, 2, "%d", item->GetCurStack());
            }
        }
    };
    drawSlots(m_MySlots, m_MyRow, true);
    drawSlots(m_PartnerSlots, m_PartnerRow, false);
    for (int i = 0; i < GetControlCount(); ++i) {
        // The confirmation marks are ordinary controls, left out until their side has confirmed.
        if ((i == kMyMark && !m_MyConfirmed) || (i == kPartnerMark && !m_PartnerConfirmed)) continue;
        DrawControl(GetControl(i));
    }
    if (fonts) {
        for (auto [control, amount] :
             {std::pair{kMyMoney, m_MyMoney}, std::pair{kPartnerMoney, m_PartnerMoney}}) {
            const CUIControlBase* area = GetControl(control);
            if (!area) continue;
            std::string text;
            FontClass::FormatMoney(text, amount);
            const RECT rect{area->m_X, area->m_Y, area->m_X + area->m_Width, area->m_Y + area->m_Height};
            fonts->PutStringToRectText(2, rect, 3, 0xFFFFFFFF, 2, text.c_str());
        }
    }
    // An active money input replaces the tooltip, so the two never overlap.
    if (m_pCountInput && m_pCountInput->m_Active) {
        m_pCountInput->Draw();
    } else if (!m_Hovered.IsNull() && catalogue) {
        HalixItem* item = FindItem(m_Hovered);
        const CPendingProtocolList* pending = CPendingProtocolList::GetInstance();
        // While a socket request is under way no tooltip is shown and no new one is asked for.
        // Without this test Draw would repeat the request on each frame until the answer came.
        if (!item || (pending && pending->IsPending(HalixItemManager::kSocketInfoMessage))) return;
        // A partner's socketed item has no socket lines until its owner's record is asked for.
        if (catalogue->IsSocketInfoReady(item))
            catalogue->ShowItemToolTip(item, 0, 0, 0, 0, 0);
        else
            catalogue->RequestSocketInfo(item, static_cast<uint32_t>(m_TooltipOwner));
    }
}

// Drops what belongs to the open window: the held item, the money input and the hover. The offers
// are left alone, so a trade has to be ended by AbortTrade or Reset.
void CUIClientTrade::Hide() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ResetHeld();
    CloseCountInput();
    m_Hovered = HalixID2();
    CUIBase::Hide();
}

// The size passed in is ignored; the window keeps its own and moves its controls along.
void CUIClientTrade::SetRect(int x, int y, int, int) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

namespace {

// A cut reply is logged once and applied with its missing tail as zeros.
std::vector<uint8_t> TradeBody(CPacketReader* reader, size_t size, const char* what) {
    return ReadFixedBlock(reader, size, "items", what);
}

// Reads one little piece at a byte offset through a reader of its own, so calls do not depend on
// each other's position.
uint32_t TradeU32(const std::vector<uint8_t>& body, size_t at) {
    ByteReader r(body.data(), body.size());
    r.Seek(at);
    return r.U32();
}

int64_t TradeI64(const std::vector<uint8_t>& body, size_t at) {
    // Joined as unsigned values and cast at the end, so a set top bit in either half is not
    // extended into the other bits.
    const uint64_t low = TradeU32(body, at), high = TradeU32(body, at + 4);
    return static_cast<int64_t>(low | (high << 32));
}

}  // namespace

int Unflat_1901(CPacketReader* reader) {
    const std::vector<uint8_t> body = TradeBody(reader, 8, "trade request");
    CUIClientTrade* trade = CUIClientTrade::Find();
    if (body.empty() || !trade) return 0;
    // The requester's id comes first, then the one who is asked.
    trade->OnTradeRequest(HalixID2(0, TradeU32(body, 0)), HalixID2(0, TradeU32(body, 4)));
    return 0;
}

int Unflat_1902(CPacketReader* reader) {
    const std::vector<uint8_t> body = TradeBody(reader, 10, "trade answer");
    CUIClientTrade* trade = CUIClientTrade::Find();
    if (body.empty() || !trade) return 0;
    // A result byte, an accepted byte and the two player ids at 2 and 6.
    trade->OnAnswer(body[0], body[1] != 0, TradeU32(body, 2), TradeU32(body, 6));
    return 0;
}

int Unflat_1904(CPacketReader* reader) {
    const std::vector<uint8_t> body = TradeBody(reader, 13, "trade money");
    CUIClientTrade* trade = CUIClientTrade::Find();
    if (body.empty() || !trade) return 0;
    // A result byte, the player at 1 and a 64-bit amount at 5, 13 bytes in all.
    trade->OnMoney(body[0], TradeU32(body, 1), TradeI64(body, 5));
    return 0;
}

int Unflat_1905(CPacketReader* reader) {
    const std::vector<uint8_t> body = TradeBody(reader, 6, "trade removal");
    if (body.empty()) return 0;
    // Ends the slot manager's running request before the window is looked up, so the manager is
    // not left waiting when there is no trade window.
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->FinishRequest();
    CUIClientTrade* trade = CUIClientTrade::Find();
    if (!trade) return 0;
    // The index is a single byte at 5, so it cannot be negative, but it can exceed the list;
    // RemoveTradeItem checks that.
    trade->OnRemoved(body[0], TradeU32(body, 1), body[5]);
    return 0;
}

int Unflat_1906(CPacketReader* reader) {
    const std::vector<uint8_t> body = TradeBody(reader, 5, "trade cancel");
    CUIClientTrade* trade = CUIClientTrade::Find();
    if (body.empty() || !trade) return 0;
    trade->OnCancelled(body[0]);
    return 0;
}

int Unflat_1907(CPacketReader* reader) {
    const std::vector<uint8_t> body = TradeBody(reader, 5, "trade confirm");
    CUIClientTrade* trade = CUIClientTrade::Find();
    if (body.empty() || !trade) return 0;
    // The player id follows the first byte, which is not used here.
    trade->OnConfirmed(TradeU32(body, 1));
    return 0;
}

int Unflat_1908(CPacketReader* reader) {
    // The body has a fixed size with room for a full list, whatever the count says: 12 bytes of
    // money and count, then 30 records of 55 bytes, 1662 in all.
    const std::vector<uint8_t> body =
        TradeBody(reader, 12 + kRecordSize * CUIClientTrade::kMaxItems, "trade done");
    CUIClientTrade* trade = CUIClientTrade::Find();
    if (body.empty() || !trade) return 0;
    // A signed count: a negative one names no records.
    int32_t count = static_cast<int32_t>(TradeU32(body, 8));
    // The count comes from the message and drives the loop below, so it is cut to the records the
    // body has room for.
    if (count > CUIClientTrade::kMaxItems) {
        ClientLogOnce("trade.done.count", "trade: completion names %d items; only %d are carried", count,
                      CUIClientTrade::kMaxItems);
        count = CUIClientTrade::kMaxItems;
    }
    ByteReader r(body.data(), body.size());
    std::vector<GR_Item> received;
    for (int32_t i = 0; i < count; ++i)
        received.push_back(ReadItemRecordAt(r, 12 + kRecordSize * static_cast<size_t>(i)));
    trade->OnCompleted(TradeI64(body, 0), received);
    return 0;
}

// Ties each message id to its handler. The table is static, so it outlives the call.
int RegisterTradeMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1901, nullptr, nullptr, "Unflat_1901", Unflat_1901},
        {0x1902, nullptr, nullptr, "Unflat_1902", Unflat_1902},
        {0x1904, nullptr, nullptr, "Unflat_1904", Unflat_1904},
        {0x1905, nullptr, nullptr, "Unflat_1905", Unflat_1905},
        {0x1906, nullptr, nullptr, "Unflat_1906", Unflat_1906},
        {0x1907, nullptr, nullptr, "Unflat_1907", Unflat_1907},
        {0x1908, nullptr, nullptr, "Unflat_1908", Unflat_1908},
    };
    return RegisterMessageFunctions(kFunctions);
}
