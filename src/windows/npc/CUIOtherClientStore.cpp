/*
 * Turns shop messages into a page of goods that this window owns, and turns clicks on that page
 * into purchase requests. The list reply goes from its read function through SetContents into
 * m_Items and m_Prices, which share one slot index; drawing, hovering and buying read them back
 * through GetSlotItem and GetSlotPrice. A purchase leaves through BuyItem and comes back through
 * CompleteBuy, which puts the server's item in the bag and empties the shop slot. SetOwnerId has
 * to run before the list arrives, because the page texts, the range check and the buy request all
 * use m_OwnerId. The shop broadcasts work on players in the scene and need no open window.
 */
#include "windows/npc/CUIOtherClientStore.h"

#include <cmath>
#include <string>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "core/StateID.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "item/GR_Item.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/CEntityMessageRouter.h"
#include "net/CPendingProtocolList.h"
#include "net/NetEntityLink.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/ReceiveRecords.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/npc/CUIMyClientStore.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kShopChatKind = 6;
// Bytes of one item record inside a message. The offsets below build on it: a list entry is 55 + 1
// slot byte + 8 price bytes = 64 (kListRecordSize), and a buy reply is 1 result byte + 55 + 1 + 8
// = 65 (kBuyReplySize), so these constants have to change together.
constexpr size_t kOtherGrItemSize = 55;
constexpr int32_t kOtherBoughtText = 4001;
constexpr int32_t kOtherNoItemText = 2333;
constexpr size_t kOtherTitleBytes = 101;
constexpr uint32_t kOtherStateSettingUp = 0xD0005;
constexpr uint32_t kOtherStateClosed = 0xD0003;
constexpr uint32_t kOtherStateSelling = 0xD0006;
constexpr uint32_t kOtherStateStopped = 0xD0002;

// The window the read functions work on; set by the constructor and not owning.
CUIOtherClientStore* g_pOtherClientStore = nullptr;

// A missing text becomes an empty string, since building a std::string from a null pointer is
// undefined.
std::string ShopText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void ShopLine(const std::string& text) {
    Services().Chat().AddSystemMessage(text.c_str(), kShopChatKind);
}

// Null when there is no scene, no such player, or the entity found is not a NetEntityClass2, so
// callers need just one test.
NetEntityClass2* FindShopPlayer(uint32_t id) {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    return scene ? dynamic_cast<NetEntityClass2*>(scene->FindPlayerById(id)) : nullptr;
}

// Reads a 64-bit amount stored as two 32-bit words, low word first: low 5 and high 1 give
// 4294967301. The reads are separate statements because their order inside one expression would
// not be fixed.
int64_t ShopMoneyAt(ByteReader& r, size_t at) {
    r.Seek(at);
    const uint64_t low = r.U32();
    const uint64_t high = r.U32();
    return static_cast<int64_t>((high << 32) | low);
}

// Without a local player or its stats the balance counts as 0, so anything with a price is refused
// as too dear.
int64_t LocalMoney() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    return stats ? static_cast<int64_t>(stats->m_Money) : 0;
}

void SendShopState(NetEntityClass2& player, uint32_t state) {
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        router->SendEntityMessage(CEntityMessageRouter::kStateMessage, player.GetID(), player.GetID(),
                                  StateID(state));
}

// A bag place the bought item may take: an active bag inventory and one of its slots.
bool IsBagPlace(const HalixItemSlotManager& slots, int inven, int slot) {
    // Inventory 0 is not a bag here, so a record with inventory 0 or a negative place fails the
    // test and CompleteBuy looks for a free slot instead.
    return inven >= 1 && inven < CPlayerItemSlotBaseManager::kInvenCount && slot >= 0 &&
           slot < slots.GetSlotCount(inven);
}

}  // namespace

CUIOtherClientStore::CUIOtherClientStore(CUIWindowMgr* windows)
    : CUIClientStoreBase(kWindowId, windows, kFirstSlot, kPriceText) {
    g_pOtherClientStore = this;
    m_Prices.fill(0);
    // If the layout does not load, the window is not centred, because the sizes used below come
    // with the layout.
    if (!LoadCountedLayout(*this, "UserTrade_2.ui", kControlCount)) return;
    SetPosition((g_UIScreenWidth - m_Width) / 2, (g_UIScreenHeight - m_Height) / 2);
}

CUIOtherClientStore::~CUIOtherClientStore() {
    // Done by hand rather than left to the unique_ptrs, because EmptySlot also makes the mouse and
    // the catalogue drop their references to the copies.
    ClearItems();
    // Cleared just when it still points here, so destroying an old window does not unregister a
    // newer one.
    if (g_pOtherClientStore == this) g_pOtherClientStore = nullptr;
}

CUIOtherClientStore* CUIOtherClientStore::Find() {
    return g_pOtherClientStore;
}

// Takes any number and answers null outside the page, which lets callers pass m_Selected or
// m_Hovered while they are -1.
HalixItem* CUIOtherClientStore::GetSlotItem(int32_t slot) const {
    return slot >= 0 && slot < kSlots ? m_Items[static_cast<size_t>(slot)].get() : nullptr;
}

int64_t CUIOtherClientStore::GetSlotPrice(int32_t slot) const {
    return slot >= 0 && slot < kSlots ? m_Prices[static_cast<size_t>(slot)] : 0;
}

// The one place where a copy is freed. Everything that may still refer to it, such as a drag in
// progress, is told first, while the pointer is valid.
void CUIOtherClientStore::EmptySlot(int32_t slot) {
    if (slot < 0 || slot >= kSlots) return;
    std::unique_ptr<HalixItem>& item = m_Items[static_cast<size_t>(slot)];
    if (item) {
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ForgetItem(item.get());
        if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->EraseSocketInfo(item.get());
        // Forgetting the asked id lets Draw ask again if a copy with the same id is listed later.
        if (m_SocketAskedId == item->GetID().m_ID) m_SocketAskedId = 0;
        item.reset();
    }
    m_Prices[static_cast<size_t>(slot)] = 0;
    if (m_Hovered == slot) m_Hovered = -1;
}

void CUIOtherClientStore::ClearItems() {
    for (int s = 0; s < kSlots; ++s) EmptySlot(s);
    m_ItemCount = 0;
    m_Selected = -1;
    m_Hovered = -1;
}

// Id 0 means no owner has been set and is not looked up. The player is searched for on each call,
// so one who has left the scene yields null instead of a stale pointer.
NetEntityClass2* CUIOtherClientStore::FindOwner() const {
    return m_OwnerId ? FindShopPlayer(m_OwnerId) : nullptr;
}

// Rebuilds the page from a whole list reply: byte 0 is the result, byte 1 the number of records,
// and the records follow from byte 2. The old page is cleared before the size test, so a short
// body leaves an empty shop.
void CUIOtherClientStore::SetContents(const std::vector<uint8_t>& body) {
    ClearItems();
    if (body.size() < kListSize) return;
    if (const NetEntityClass2* owner = FindOwner()) {
        SetControlText(*this, kShopTitle, owner->GetShopTitle());
        SetControlText(*this, kOwnerName, owner->GetName());
    }
    // The count comes from the message, so it is capped at the 21 records the body has room for; a
    // larger value would read past its end.
    const int count = body[1] <= kListRecords ? body[1] : kListRecords;
    if (body[1] > kListRecords) ClientLog("other shop: list count %d cut to %d", body[1], kListRecords);
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    ByteReader r(body.data(), body.size());
    for (int i = 0; i < count && catalogue; ++i) {
        // Record 2, for example, starts at 2 + 2 * 64 = 130; its slot byte is at 185 and its price
        // at 186 to 193.
        const size_t at = 2 + static_cast<size_t>(i) * kListRecordSize;
        const GR_Item record = ReadItemRecordAt(r, at);
        const int slot = body[at + kOtherGrItemSize];
        // A slot off the page or a type without a script skips this record alone; the rest of the
        // list is still read.
        if (slot >= kSlots || !catalogue->FindScript(record.type)) continue;
        HalixItem* item = catalogue->CreateItemFromGR(record);
        if (!item) continue;
        // If two records name the same slot, the later one replaces the earlier, whose copy has to
        // be released through EmptySlot and not by the reset below.
        EmptySlot(slot);
        m_Items[static_cast<size_t>(slot)].reset(item);
        m_Prices[static_cast<size_t>(slot)] = ShopMoneyAt(r, at + kOtherGrItemSize + 1);
        ++m_ItemCount;
    }
}

// Applies a successful buy reply: result byte, item record from byte 1, shop slot at byte 56, and
// the player's new balance from byte 57. The slot byte is not range-checked here because
// GetSlotItem and EmptySlot both ignore values off the page.
void CUIOtherClientStore::CompleteBuy(const std::vector<uint8_t>& body) {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (body.size() < kBuyReplySize) return;
    ByteReader r(body.data(), body.size());
    const GR_Item record = ReadItemRecordAt(r, 1);
    const int32_t slot = body[1 + kOtherGrItemSize];
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // The name is read from the shop's copy, so this line has to come before EmptySlot frees it.
    if (const HalixItem* copy = GetSlotItem(slot)) ShopLine(copy->GetItemName() + ShopText(kOtherBoughtText));
    // The purchase is the server's: it lands in the bag even when the store page changed meanwhile.
    if (slots && catalogue) {
        const int inven = record.inven, place = record.slot;
        HalixItem* bought = catalogue->CreateItemFromGR(record);
        if (bought && IsBagPlace(*slots, inven, place)) {
            // The record's place may be taken; its old item is deleted first so that the new one
            // can go in.
            if (HalixItem* old = slots->GetItem(inven, place))
                slots->DeleteSlotItem(old, __LINE__, __FILE__, "OtherClientStore BuyItem Result");
            // Any result other than 1 means the bag did not take the item, so it still belongs to
            // this function and is deleted.
            if (slots->SetItem(inven, place, bought,
                               "UIOthterClientStore:BuyItem With RCRES_MAP_PRIVATE_SHOP_ITEm_BUY") != 1)
                delete bought;
        } else if (bought) {
            ClientLog("other shop: bought item %u for place %d/%d outside the bags; put in a free slot",
                      record.id, inven, place);
            slots->PlaceNewItem(bought, -1, -1, "OtherClientStore BuyItem Result");
        }
    }
    if (m_ItemCount > 0) --m_ItemCount;
    const auto money = static_cast<uint64_t>(ShopMoneyAt(r, 2 + kOtherGrItemSize));
    // The balance is handed over as two 32-bit halves, low half first: 4294967301 becomes 5 and 1.
    // It replaces the old balance, so no price is subtracted on this side.
    NetEntityLink::Get().SetMoney(static_cast<uint32_t>(money), static_cast<uint32_t>(money >> 32));
    EmptySlot(slot);
    m_Selected = -1;
    if (slots) slots->UpdateWeight();
}

// Shows the chat line for a result code. The shared lookup supplies a text and perhaps a voice;
// the codes below replace the text but keep that voice. Code 21, for instance, prints text 2302
// whatever the lookup returned. A code that still has text 0 is reported as unknown and plays
// nothing.
void CUIOtherClientStore::PrintStoreError(int32_t code) {
    const char* voice = nullptr;
    int32_t text = StoreResultText(code, &voice);
    if (code == 21) text = 2302;
    if (code == 26) text = 2330;
    if (code == 29) text = 1400004;
    if (code == 30) text = 5012;
    if (code == 34) text = 5610;
    if (text == 0) {
        PrintUnknownStoreCode(code);
        return;
    }
    ShopLine(ShopText(text));
    if (voice) Services().Sound().PlaySystemVoice(voice);
}

// With nothing selected the price is 0 and the test passes; BuyItem then reports the missing item.
bool CUIOtherClientStore::CanAffordSelected() {
    if (LocalMoney() < GetSlotPrice(m_Selected)) {
        PrintStoreError(3);
        return false;
    }
    return true;
}

// Sends the request to buy one copy; money is not checked here, so OnLButtonUp calls
// CanAffordSelected first. The item must be the very copy now in the slot, which catches a pointer
// kept from before the page was refilled.
bool CUIOtherClientStore::BuyItem(int32_t slot, HalixItem* item) {
    if (!item || item != GetSlotItem(slot)) {
        ShopLine(ShopText(kOtherNoItemText));
        return false;
    }
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // One item request runs at a time. While another is waiting for its reply, the purchase is
    // dropped without a message.
    if (!slots || slots->IsRequestPending()) return false;
    if (const int code = catalogue ? catalogue->CheckCanObtainItem(*slots, item) : 0) {
        catalogue->ShowItemError(code);
        return false;
    }
    // Layout: owner id in bytes 0 to 3, slot in byte 4, item type in 5 to 8, item id in 9 to 12.
    // Words go out low byte first, so 0x01020304 is sent as 04 03 02 01.
    uint8_t body[13];
    const uint32_t words[3] = {m_OwnerId, item->GetID().m_Type, item->GetID().m_ID};
    for (int i = 0; i < 4; ++i) body[i] = static_cast<uint8_t>(words[0] >> (8 * i));
    body[4] = static_cast<uint8_t>(slot);
    // The slot byte pushes the later words along by one: word 1 starts at 1 + 4 = 5 and word 2 at
    // 1 + 8 = 9.
    for (int w = 1; w < 3; ++w)
        for (int i = 0; i < 4; ++i) body[1 + 4 * w + i] = static_cast<uint8_t>(words[w] >> (8 * i));
    return slots->SendPlainRequest(kBuyMessage, body, sizeof body);
}

void CUIOtherClientStore::CloseIfSeller(uint32_t playerId) {
    if (playerId == m_OwnerId && m_pWindows && m_pWindows->IsWindowOpen(kWindowId))
        m_pWindows->CloseWindowById(kWindowId);
}

void CUIOtherClientStore::Hide() {
    ClearItems();
    CUIBase::Hide();
}

// Asks for the window to be closed once the seller or the local player cannot be found, or the two
// stand too far apart.
void CUIOtherClientStore::Update(float /*elapsedSeconds*/) {
    if (!m_Visible || !m_pWindows) return;
    const NetEntityClass2* owner = FindOwner();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    bool away = !owner || !player;
    if (!away) {
        const D3DXVECTOR3 a = owner->GetPosition(), b = player->GetPosition();
        const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        // Straight-line distance with height included. Offsets of 600 and 800 give exactly 1000,
        // which still keeps the shop open.
        away = std::sqrt(dx * dx + dy * dy + dz * dz) > kOwnerRange;
    }
    if (away) m_pWindows->RequestCloseWindow(kWindowId);
}

// Pressing on a slot selects it even when it is empty; a filled one also starts a drag.
bool CUIOtherClientStore::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < 0) return false;
    if (index == kTitleBar) GrabWindow(*this, m_DragX, m_DragY);
    if (index >= kFirstSlot && index < kFirstSlot + kSlots) {
        m_Selected = index - kFirstSlot;
        HalixItem* item = GetSlotItem(m_Selected);
        const CItemScript* script = item ? item->GetScript() : nullptr;
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        if (script && mouse) {
            if (!script->m_Sound1.empty()) Services().Sound().PlayInterfaceSound(script->m_Sound1.c_str());
            // The mouse receives a bare pointer while the window keeps ownership, which is why
            // EmptySlot calls ForgetItem before freeing a copy.
            mouse->PickUpItem(item, CMouseHandler::kHeldOtherShopItem);
            mouse->SetSourceSlot(m_Selected);
            const HalixItemManager* catalogue = HalixItemManager::GetInstance();
            if (CMouseCursor* cursor = CMouseCursor::GetInstance(); cursor && catalogue)
                cursor->SetCursorImage(catalogue->GetItemIconNoLog(item));
        }
    }
    return true;
}

bool CUIOtherClientStore::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    Services().Sound().PlayInterfaceSound("click.wav");
    if (index == kClose || index == kCloseButton) {
        if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
    } else if (index == kBuyButton) {
        if (CanAffordSelected()) BuyItem(m_Selected, GetSlotItem(m_Selected));
    } else if (index >= kFirstSlot && index < kFirstSlot + kSlots) {
        m_Selected = index - kFirstSlot;
    }
    return true;
}

bool CUIOtherClientStore::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitleBar), m_DragX, m_DragY);
    m_Hovered = -1;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        // OnMouseHover stands before the slot tests so that each control gets the call, not just
        // the slots. An empty slot does not count as hovered.
        if (control && control->OnMouseHover() && i >= kFirstSlot && i < kFirstSlot + kSlots &&
            GetSlotItem(i - kFirstSlot))
            m_Hovered = i - kFirstSlot;
    }
    return IsMouseOver();
}

// Goods are drawn first, the controls over them, then the selection mark. The tooltip comes last
// and needs the item's socket data, which is requested on the first hover and shown in a later
// frame.
void CUIOtherClientStore::Draw() {
    DrawGoods();
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    DrawSelectedMark();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    HalixItem* hovered = GetSlotItem(m_Hovered);
    if (!hovered || !catalogue) return;
    if (catalogue->IsSocketInfoReady(hovered)) {
        catalogue->ShowItemToolTip(hovered, 1, 0, 0, 0, 100);
        return;
    }
    // One question per copy; another item's question in flight is waited out.
    const CPendingProtocolList* pending = CPendingProtocolList::GetInstance();
    if (m_SocketAskedId == hovered->GetID().m_ID ||
        (pending && pending->IsPending(HalixItemManager::kSocketInfoMessage)))
        return;
    // The id is remembered only if the request returned 0; otherwise the next frame tries again.
    if (catalogue->RequestSocketInfo(hovered, m_OwnerId) == 0) m_SocketAskedId = hovered->GetID().m_ID;
}

// ---- read functions ----

int Unflat_1D0C(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemRecordBody<StoreContentsRecord>(reader, "other shop list");
    // SetContents computes its offsets from the window's own constants, so a change of the
    // record's size has to stop the build here.
    static_assert(StoreContentsRecord::kSize == CUIOtherClientStore::kListSize);
    CUIOtherClientStore* store = CUIOtherClientStore::Find();
    if (body.empty() || !store) return 0;
    if (body[0] != 0) {
        CUIOtherClientStore::PrintStoreError(body[0]);
        return 0;
    }
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
        windows->OpenWindowById(CUIOtherClientStore::kWindowId, 0);
    // Filled after the open call, so the page ends up with this reply's goods whatever opening did
    // to it.
    store->SetContents(body);
    return 0;
}

int Unflat_1D09(CPacketReader* reader) {
    const std::vector<uint8_t> body =
        ReadItemReplyBody(reader, CUIOtherClientStore::kBuyReplySize, "other shop buy");
    // Even a cut reply answers the purchase: the item request is over.
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->ReleaseRequest();
    CUIOtherClientStore* store = CUIOtherClientStore::Find();
    if (body.empty() || !store) return 0;
    if (body[0] != 0) {
        // A refused purchase leaves the page as it was: the copy, its price and the selection
        // stay.
        CUIOtherClientStore::PrintStoreError(body[0]);
        return 0;
    }
    store->CompleteBuy(body);
    return 0;
}

namespace {

// A broadcast naming a player: that player, or null (the body cut short or the player not here).
NetEntityClass2* BroadcastPlayer(const std::vector<uint8_t>& body) {
    if (body.size() < 4) return nullptr;
    ByteReader r(body.data(), body.size());
    return FindShopPlayer(r.U32());
}

}  // namespace

int Unflat_1D02(CPacketReader* reader) {
    if (NetEntityClass2* player = BroadcastPlayer(ReadItemReplyBody(reader, 4, "shop set-up notice")))
        SendShopState(*player, kOtherStateSettingUp);
    return 0;
}

int Unflat_1D04(CPacketReader* reader) {
    if (NetEntityClass2* player = BroadcastPlayer(ReadItemReplyBody(reader, 4, "shop closed notice")))
        SendShopState(*player, kOtherStateClosed);
    return 0;
}

int Unflat_1D06(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 4 + kOtherTitleBytes, "shop selling notice");
    NetEntityClass2* player = BroadcastPlayer(body);
    if (!player) return 0;
    // The title may fill all 101 bytes without a closing zero, so the scan is bounded by the field
    // and not by the terminator alone. An empty body does not get this far, because
    // BroadcastPlayer has already returned null for it.
    size_t length = 0;
    while (length < kOtherTitleBytes && body[4 + length] != 0) ++length;
    player->SetShopTitle(std::string(reinterpret_cast<const char*>(body.data() + 4), length));
    SendShopState(*player, kOtherStateSelling);
    return 0;
}

int Unflat_1D08(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 4, "shop stopped notice");
    if (body.size() < 4) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t id = r.U32();
    // The window is closed before the player is looked up, so it also closes when the seller is no
    // longer in the scene.
    if (CUIOtherClientStore* store = CUIOtherClientStore::Find()) store->CloseIfSeller(id);
    if (NetEntityClass2* player = FindShopPlayer(id)) {
        player->SetShopTitle("");
        SendShopState(*player, kOtherStateStopped);
    }
    return 0;
}

// Each row ties a message number to its read function; a new shop reader needs a row here to be
// registered with the others.
int RegisterPlayerStoreMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1D01, nullptr, nullptr, "Unflat_1D01", Unflat_1D01},
        {0x1D02, nullptr, nullptr, "Unflat_1D02", Unflat_1D02},
        {0x1D03, nullptr, nullptr, "Unflat_1D03", Unflat_1D03},
        {0x1D04, nullptr, nullptr, "Unflat_1D04", Unflat_1D04},
        {0x1D05, nullptr, nullptr, "Unflat_1D05", Unflat_1D05},
        {0x1D06, nullptr, nullptr, "Unflat_1D06", Unflat_1D06},
        {0x1D07, nullptr, nullptr, "Unflat_1D07", Unflat_1D07},
        {0x1D08, nullptr, nullptr, "Unflat_1D08", Unflat_1D08},
        {0x1D09, nullptr, nullptr, "Unflat_1D09", Unflat_1D09},
        {0x1D0A, nullptr, nullptr, "Unflat_1D0A", Unflat_1D0A},
        {0x1D0B, nullptr, nullptr, "Unflat_1D0B", Unflat_1D0B},
        {0x1D0C, nullptr, nullptr, "Unflat_1D0C", Unflat_1D0C},
    };
    return RegisterMessageFunctions(kFunctions);
}
