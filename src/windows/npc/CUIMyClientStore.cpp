/*
 * Runs the player's own shop: items dropped on the window get a price, fill slots, and are sent as
 * one record when the sale starts. Slots hold item ids, not pointers, and an item in a slot or
 * waiting for its price carries the in-use mark, which must come off when it leaves. Buttons
 * mostly just send requests; the selling flag and the player's state change when the read
 * functions at the end receive a good reply. Those functions reach the window through a file-wide
 * pointer and do nothing to it when it does not exist. The base class at the top supplies the
 * goods drawing and placement.
 */
#include "windows/npc/CUIMyClientStore.h"

#include <cstdio>
#include <string>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "core/StateID.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/CEntityMessageRouter.h"
#include "net/NetEntityLink.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/market/CItemInventory.h"

namespace {

constexpr int kStoreChatKind = 6;
constexpr int kStorePriceChatKind = 12;
constexpr int32_t kOwnSoldText = 4011;
constexpr int32_t kOwnUnknownCodeText = 1905211;
constexpr int32_t kOwnRefusedItemText = 1004;
constexpr int32_t kOwnWhileSellingText = 2324;
constexpr int32_t kOwnBadPriceText = 2322;
constexpr int32_t kOwnPricePromptText = 1107;
constexpr int32_t kOwnGuildRateText = 942;
constexpr int32_t kOwnItemLockError = 98;
constexpr int32_t kOwnAttrGrade = 1;
constexpr int32_t kOwnAttrStack = 9;
constexpr uint32_t kOwnStateSettingUp = 0xD0001;
constexpr uint32_t kOwnStateClosed = 0xD0003;
constexpr uint32_t kOwnStateSelling = 0xD0006;

// Set by the constructor and cleared by the destructor; it does not own the window.
CUIMyClientStore* g_pMyClientStore = nullptr;

// Turns a missing text into an empty string, so results can be joined without a null test.
std::string StoreText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void StoreLine(const std::string& text, int kind = kStoreChatKind) {
    Services().Chat().AddSystemMessage(text.c_str(), kind);
}

void StoreVoice(const char* name) {
    Services().Sound().PlaySystemVoice(name);
}

HalixItemSlotManager* StoreSlots() {
    return HalixItemSlotManager::GetLocal();
}

// Looks the id up on each call, because an item can be deleted while a slot still names it. A null
// id or a missing slot manager gives null.
HalixItem* StoreItemById(const HalixID2& key) {
    HalixItemSlotManager* slots = StoreSlots();
    return slots && !key.IsNull() ? slots->FindItemByID2(key) : nullptr;
}

// Lowest byte first, whatever the machine's own order: 0x12345678 is stored as 78 56 34 12. The
// caller must have made room for four bytes.
void StorePutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Reads the low half first, then the high half: a low half of 5 and a high half of 1 give
// 4294967301.
int64_t StoreMoneyAt(ByteReader& r, size_t at) {
    r.Seek(at);
    const uint64_t low = r.U32();
    const uint64_t high = r.U32();
    return static_cast<int64_t>((high << 32) | low);
}

std::pair<int, int> StoreMouse() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

bool StoreSlotValid(int32_t slot) {
    return slot >= 0 && slot < CUIMyClientStore::kSlots;
}

}  // namespace

// Maps result codes 1 to 20 to text ids; 0 means there is no text for the code. The voice may be
// null if not wanted, and is otherwise cleared first, so it is set only for codes 3 and 9. Code 3,
// for example, gives text 2300 and a voice, code 4 gives 2305 and none.
int32_t StoreResultText(int32_t code, const char** voice) {
    static constexpr int32_t kTexts[21] = {0,    2303, 2304, 2300, 2305, 2306, 2307, 2308, 2309, 2310, 2311,
                                           2312, 2313, 2317, 2318, 2320, 2319, 2314, 2315, 2316, 2116};
    if (voice) *voice = nullptr;
    if (code < 1 || code > 20) return 0;
    if (voice && code == 3) *voice = "SystemVoice\\sys_voice23.wav";
    if (voice && code == 9) *voice = "SystemVoice\\sys_voice27.wav";
    return kTexts[code];
}

void PrintUnknownStoreCode(int32_t code) {
    StoreLine(StoreText(kOwnUnknownCodeText) + std::to_string(code));
}

// ---- both shop windows ----

CUIClientStoreBase::CUIClientStoreBase(int32_t windowId, CUIWindowMgr* windows, int firstSlot, int priceText)
    : CUIBase(windowId), m_pWindows(windows), m_FirstSlot(firstSlot), m_PriceText(priceText) {}

void CUIClientStoreBase::DrawGoods() {
    std::string price;
    // The string stays empty when the selected slot holds no item, which clears the price box
    // instead of leaving the last price in it.
    if (GetSlotItem(m_Selected)) FontClass::FormatMoney(price, GetSlotPrice(m_Selected));
    SetControlText(*this, m_PriceText, price);
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    UI2DBatcher& batcher = GetUI2DBatcher();
    for (int s = 0; s < kSlots && catalogue; ++s) {
        HalixItem* item = GetSlotItem(s);
        const CUIControlBase* button = GetControl(m_FirstSlot + s);
        if (!item || !button) continue;
        if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
            batcher.DrawTexture(icon, button->m_X, button->m_Y, 2);
        // The count goes into the lower ten pixels of the 32-pixel cell and is left out for single
        // items.
        if (FontClass* fonts = FontClass::GetInstance(); fonts && item->GetCurStack() > 1) {
            const RECT rect{button->m_X + 2, button->m_Y + 22, button->m_X + 32, button->m_Y + 32};
            fonts->PutStringToRect(2, rect, 1, 0xFFFFFFFF, 2, "%d", item->GetCurStack());
        }
    }
}

// Kept apart from DrawGoods because the buttons are drawn in between; drawn earlier, the mark
// would end up beneath them.
void CUIClientStoreBase::DrawSelectedMark() {
    if (GetSlotItem(m_Selected))
        if (CUIControlBase* button = GetControl(m_FirstSlot + m_Selected))
            if (CUIControlBase* mark = button->GetChild(1)) mark->Draw();
}

void CUIClientStoreBase::SetRect(int x, int y, int width, int height) {
    // The size has to be stored first, since SetPosition uses width and height to keep the window
    // on the screen.
    CUIBase::SetRect(x, y, width, height);
    SetPosition(x, y);
}

void CUIClientStoreBase::SetPosition(int x, int y) {
    // Adjusts x and y in place; the base class and the controls then work with the corrected
    // position.
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

// ---- the own shop ----

CUIMyClientStore::CUIMyClientStore(CUIWindowMgr* windows)
    : CUIClientStoreBase(kWindowId, windows, kFirstSlot, kPriceText) {
    // Registered before the layout is loaded, so Find returns the window even if loading fails.
    // The control lookups elsewhere therefore test for null.
    g_pMyClientStore = this;
    m_SlotPrices.fill(0);
    if (!LoadCountedLayout(*this, "UserTrade_1.ui", kControlCount)) return;
    // Centres the window: 300 wide on a 1024 wide screen starts at x = 362. The edit control is
    // created afterwards because it takes its place from the arranged layout.
    SetPosition((g_UIScreenWidth - m_Width) / 2, (g_UIScreenHeight - m_Height) / 2);
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kTitleEdit)))
        edit->CreateEditControl(2, edit->m_X, edit->m_Y, edit->m_Width, edit->m_Height, kTitleLimit);
}

CUIMyClientStore::~CUIMyClientStore() {
    // The comparison keeps an old window's destruction from clearing the pointer of a newer one.
    if (g_pMyClientStore == this) g_pMyClientStore = nullptr;
}

CUIMyClientStore* CUIMyClientStore::Find() {
    return g_pMyClientStore;
}

void CUIMyClientStore::ShowStoreError(int32_t code) {
    const char* voice = nullptr;
    // Codes above 20 come back as 0 and are then matched one by one. Code 29 becomes text 1400004,
    // while 21 stays 0 and is printed as an unknown code with its number.
    int32_t text = StoreResultText(code, &voice);
    if (code == 25) text = 710;
    if (code == 29) text = 1400004;
    if (code == 30) text = 5012;
    if (code == 31) text = 994;
    if (code == 34) text = 5610;
    // This message is put together from two texts with the remaining minutes between them, so it
    // returns before the single-text path.
    if (code == 32) {
        HalixItemSlotManager* slots = StoreSlots();
        const int32_t minutes = slots ? slots->GetTimedStateMinutesLeft() : 0;
        StoreLine(StoreText(2335) + " " + std::to_string(minutes) + " " + StoreText(2336));
        return;
    }
    if (text == 0) {
        PrintUnknownStoreCode(code);
        return;
    }
    StoreLine(StoreText(text));
    if (voice) StoreVoice(voice);
}

void CUIMyClientStore::SetTitleText(const std::string& text) {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kTitleEdit));
    if (EditControlClass* input = edit ? edit->GetEditControl() : nullptr) input->SetText(text.c_str());
}

std::string CUIMyClientStore::GetTitleText() const {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kTitleEdit));
    const EditControlClass* input = edit ? edit->GetEditControl() : nullptr;
    if (!input) return std::string();
    char text[EditTextInputClass::kTextBytes] = {};
    const int length = input->GetText(text);
    // Built from the returned length; zero or a negative length gives an empty title.
    return std::string(text, static_cast<size_t>(length > 0 ? length : 0));
}

HalixItem* CUIMyClientStore::GetSlotItem(int32_t slot) const {
    return StoreSlotValid(slot) ? StoreItemById(m_SlotItems[static_cast<size_t>(slot)]) : nullptr;
}

int64_t CUIMyClientStore::GetSlotPrice(int32_t slot) const {
    return StoreSlotValid(slot) ? m_SlotPrices[static_cast<size_t>(slot)] : 0;
}

void CUIMyClientStore::SendStateToSelf(uint32_t state) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    CEntityMessageRouter* router = CEntityMessageRouter::GetInstance();
    if (!player || !router) return;
    // Sender and receiver are both the local player: the state change takes the same message route
    // as other entity messages.
    router->SendEntityMessage(CEntityMessageRouter::kStateMessage, player->GetID(), player->GetID(),
                              StateID(state));
}

bool CUIMyClientStore::LocalAutoActionRuns() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    return player && player->GetAutoActionState() != 0;
}

// Releases the item's in-use mark and frees the slot. An empty or invalid slot returns early, so a
// repeated call cannot lower the count twice. If the item no longer exists the slot is still
// freed.
void CUIMyClientStore::EmptySlot(int32_t slot) {
    if (!StoreSlotValid(slot)) return;
    HalixID2& key = m_SlotItems[static_cast<size_t>(slot)];
    if (key.IsNull()) return;
    if (HalixItem* item = StoreItemById(key)) item->SetInUse(false);
    // The key is a reference into the slot array, so this comparison has to come before the key is
    // cleared in the next step.
    if (m_Hovered == key) m_Hovered = HalixID2();
    key = HalixID2();
    m_SlotPrices[static_cast<size_t>(slot)] = 0;
    if (m_ItemCount > 0) --m_ItemCount;
}

void CUIMyClientStore::ClearSlot(int32_t slot) {
    EmptySlot(slot);
}

// Clears only the window's own data; ResetStore additionally moves the player to the closed state.
void CUIMyClientStore::ClearStore() {
    ClosePriceInput();
    m_Selling = 0;
    m_Hovered = HalixID2();
    for (int s = 0; s < kSlots; ++s) EmptySlot(s);
    m_ItemCount = 0;
}

void CUIMyClientStore::ResetStore() {
    ClearStore();
    SendStateToSelf(kOwnStateClosed);
}

void CUIMyClientStore::OnOpenOk() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    // A reply that arrives while an automatic action is running is ignored, so the player is not
    // put into the setup state.
    if (!player || player->GetAutoActionState() != 0) return;
    StoreLine(StoreText(2326));
    StoreVoice("SystemVoice\\sys_voice01.wav");
    SetControlText(*this, kOwnerName, player->GetName());
    SendStateToSelf(kOwnStateSettingUp);
}

void CUIMyClientStore::OnStartSellingOk() {
    m_Selling = 1;
    SendStateToSelf(kOwnStateSelling);
    StoreLine(StoreText(2325));
    StoreVoice("SystemVoice\\sys_voice02.wav");
}

// The slots, their prices and the in-use marks stay, so the same goods can be put on sale again
// without entering prices anew.
void CUIMyClientStore::OnStopSellingOk() {
    StoreLine(StoreText(2327));
    StoreVoice("SystemVoice\\sys_voice03.wav");
    ClosePriceInput();
    m_Selling = 0;
    m_Hovered = HalixID2();
}

// Takes a sold item out of the shop and the inventory. The money value is handed on as the
// player's new balance, not added to the old one. With an empty slot nothing is deleted and the
// money is left alone, but the weight is still updated.
void CUIMyClientStore::OnItemSold(int32_t slot, int64_t money) {
    HalixItemSlotManager* slots = StoreSlots();
    HalixItem* item = GetSlotItem(slot);
    if (CPlayer::GetLocalPlayer() && item && slots) {
        StoreLine(item->GetItemName() + StoreText(kOwnSoldText));
        const HalixID2 key = item->GetID();
        if (m_Hovered == key) m_Hovered = HalixID2();
        if (HalixItemManager* catalogue = HalixItemManager::GetInstance()) catalogue->EraseSocketInfo(item);
        // The slot lets go first: the item is gone once deleted.
        EmptySlot(slot);
        slots->DeleteSlotItem(item, __LINE__, __FILE__, "MyClientStore Sell");
        // The balance is passed as two 32-bit halves: 4294967301 becomes low 5 and high 1.
        const auto bits = static_cast<uint64_t>(money);
        NetEntityLink::Get().SetMoney(static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32));
    }
    if (slots) slots->UpdateWeight();
}

// Takes the first free slot, regardless of where the item was dropped. False means a null item or
// a full shop; the in-use mark is then left as it was and is the caller's business. Duplicates are
// not looked for here, HasDistinctItems does that before a sale starts.
bool CUIMyClientStore::AddItem(HalixItem* item, int64_t price) {
    if (!item) return false;
    for (int s = 0; s < kSlots; ++s) {
        HalixID2& key = m_SlotItems[static_cast<size_t>(s)];
        if (!key.IsNull()) continue;
        key = item->GetID();
        m_SlotPrices[static_cast<size_t>(s)] = price;
        ++m_ItemCount;
        item->SetInUse(true);
        return true;
    }
    return false;
}

// Drops the input together with its pending item. With nothing pending the null id finds no item
// and only the input is removed, so it can be called at any time.
void CUIMyClientStore::ClosePriceInput() {
    if (HalixItem* pending = StoreItemById(m_PendingItem)) {
        // A pending item that made it into a slot keeps its mark.
        bool inSlot = false;
        for (const HalixID2& key : m_SlotItems) inSlot = inSlot || key == m_PendingItem;
        if (!inSlot) pending->SetInUse(false);
    }
    m_PendingItem = HalixID2();
    m_pPriceInput.reset();
}

void CUIMyClientStore::OpenPriceInput(HalixItem* item) {
    // Comes first so that an earlier item still waiting for a price loses its mark before the new
    // one replaces it. A null item thus just closes the input.
    ClosePriceInput();
    if (!item) return;
    // Marked while the price is being typed, so DropHeldItem will not accept the same item a
    // second time.
    item->SetInUse(true);
    m_PendingItem = item->GetID();
    const auto [mx, my] = StoreMouse();
    m_pPriceInput =
        std::make_unique<CUIItemCountInput>(this, mx, my, 32, 32, CUIItemCountInput::kDigitLimit, false, 0);
    const CItemScript* script = item->GetItemScript(__LINE__, __FILE__);
    char prompt[512];
    std::snprintf(prompt, sizeof prompt, "%s(%d)  %s", script ? script->m_Name.c_str() : "",
                  item->GetAttribute(kOwnAttrStack), StoreText(kOwnPricePromptText).c_str());
    m_pPriceInput->Reset(prompt);
    m_pPriceInput->Show();
}

// Compares each pair of slots once. Null ids are skipped, since several empty slots would
// otherwise look like duplicates.
bool CUIMyClientStore::HasDistinctItems() const {
    for (int a = 0; a < kSlots; ++a)
        for (int b = a + 1; b < kSlots; ++b) {
            const HalixID2& x = m_SlotItems[static_cast<size_t>(a)];
            if (!x.IsNull() && x == m_SlotItems[static_cast<size_t>(b)]) return false;
        }
    return true;
}

// Lays out the fixed-size, zero-filled record for the sale start: title, entry count, then the
// entries. Entries are packed without gaps and each names its shop slot, so items in slots 0 and 3
// become entries 0 and 1 with slot bytes 0 and 3, and the count is 2. Slots whose item no longer
// exists are left out.
std::vector<uint8_t> CUIMyClientStore::BuildSaleRecord(const std::string& title) const {
    std::vector<uint8_t> record(kSaleRecordSize, 0);
    for (size_t i = 0; i < title.size() && i < kTitleBytes; ++i) record[i] = static_cast<uint8_t>(title[i]);
    size_t count = 0;
    for (int s = 0; s < kSlots; ++s) {
        const HalixItem* item = GetSlotItem(s);
        if (!item) continue;
        const size_t at = kFirstEntry + count * kEntrySize;
        const auto price = static_cast<uint64_t>(m_SlotPrices[static_cast<size_t>(s)]);
        // An entry uses 15 bytes: item id in 0 to 3, inventory number in 4, inventory slot in 5,
        // shop slot in 6, and the price in 7 to 14 with its low half first.
        StorePutU32(record, at, item->GetID().m_ID);
        record[at + 4] = static_cast<uint8_t>(item->GetInven());
        record[at + 5] = static_cast<uint8_t>(item->GetSlot());
        record[at + 6] = static_cast<uint8_t>(s);
        StorePutU32(record, at + 7, static_cast<uint32_t>(price));
        StorePutU32(record, at + 11, static_cast<uint32_t>(price >> 32));
        ++count;
    }
    record[kTitleBytes + 1] = static_cast<uint8_t>(count);
    return record;
}

bool CUIMyClientStore::RequestStartSelling() {
    std::string title = GetTitleText();
    // The length check uses what was typed, measured before the word filter gets the title; the
    // cut further down covers a title that is too long after the filter.
    const size_t typed = title.size();
    if (const FontClass* fonts = FontClass::GetInstance()) fonts->IsCurseWord(title);
    if (typed < 1 || typed > kTitleBytes) {
        // Code 5 prints text 2306, for an empty title as well as for one that is too long.
        ShowStoreError(5);
        return false;
    }
    if (title.size() > kTitleBytes) title.resize(kTitleBytes);
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->SetShopTitle(title);
    const std::vector<uint8_t> record = BuildSaleRecord(title);
    // True only means the request was sent. m_Selling changes later, in OnStartSellingOk.
    return SendItemMessage(kStartMessage, record.data(), record.size()) == 0;
}

bool CUIMyClientStore::RequestStopSelling() {
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->SetShopTitle("");
    // The request has no body; the byte only provides a valid pointer for a length of 0.
    const uint8_t none = 0;
    return SendItemMessage(kStopMessage, &none, 0) == 0;
}

// Decides whether the shop may open now. Some refusals are silent; a running item use, a timed
// state with at least one minute left and blocked slots tell the player why.
bool CUIMyClientStore::CanOpen() {
    if (!m_Openable) return false;
    CPlayer* player = CPlayer::GetLocalPlayer();
    HalixItemSlotManager* slots = StoreSlots();
    if (!player || !slots) return false;
    if (player->IsInBlockingState()) return false;
    if (Services().Skills().IsSkillQueueBusy(*player)) return false;
    if (!slots->IsUseItemIdle()) {
        ShowStoreError(29);
        return false;
    }
    if (slots->GetTimedStateMinutesLeft() >= 1) {
        ShowStoreError(32);
        return false;
    }
    if (player->GetAutoActionState() != 0) return false;
    if (slots->IsBlocked()) {
        if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->ShowItemError(kOwnItemLockError);
        return false;
    }
    return true;
}

void CUIMyClientStore::Show() {
    CUIBase::Show();
    // During a sale the window is merely shown again. Another open request is sent only when
    // nothing is on sale and no automatic action runs.
    if (m_Selling || LocalAutoActionRuns()) return;
    const uint8_t none = 0;
    SendItemMessage(kOpenMessage, &none, 0);
}

void CUIMyClientStore::Hide() {
    // Hiding during a sale leaves the sale running. Otherwise the setup is cancelled, and the
    // message is printed only if the request could be sent. The slots are not emptied here.
    if (!m_Selling) {
        const uint8_t none = 0;
        if (SendItemMessage(kCancelMessage, &none, 0) == 0) StoreLine(StoreText(2328));
    }
    m_Hovered = HalixID2();
    CUIBase::Hide();
}

void CUIMyClientStore::Update(float elapsedSeconds) {
    // Death closes a visible shop and resets it at once, without waiting for a reply.
    if (const CPlayer* player = CPlayer::GetLocalPlayer(); player && player->IsDead() && m_Visible) {
        if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
        ResetStore();
        return;
    }
    if (!m_pPriceInput) return;
    m_pPriceInput->Update(elapsedSeconds);
    // Result 2 is a cancel and 1 a confirmed price; anything else means the player is still
    // typing.
    const int32_t result = m_pPriceInput->GetDialogResult();
    if (result == 2) {
        ClosePriceInput();
        return;
    }
    if (result != 1 || m_PendingItem.IsNull()) return;
    const int64_t price = m_pPriceInput->m_Count;
    if (price <= 0) {
        m_pPriceInput->SetEditText("0");
        // Without this reset the confirmed result would still be there next frame and the message
        // would be printed over and over. The input stays open for another try.
        m_pPriceInput->SetDialogResult(0);
        StoreLine(StoreText(kOwnBadPriceText), kStorePriceChatKind);
        return;
    }
    HalixItem* item = StoreItemById(m_PendingItem);
    // Resets the input directly instead of calling ClosePriceInput, which would take the in-use
    // mark off an item that is about to enter a slot.
    m_pPriceInput.reset();
    m_PendingItem = HalixID2();
    // The mark comes off only when no slot was free. An item that disappeared while the price was
    // typed is simply dropped.
    if (item && !AddItem(item, price)) item->SetInUse(false);
}

// Start and stop are alternatives: the one that does not fit the present selling state takes no
// clicks.
bool CUIMyClientStore::Skipped(int index) const {
    return (m_Selling && index == kStartButton) || (!m_Selling && index == kStopButton);
}

// Handles an item released while on the cursor. False leaves it on the cursor; true means it was
// let go, whether it was accepted or refused.
bool CUIMyClientStore::DropHeldItem() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    if (!held) return false;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (catalogue && catalogue->IsCursorItemBound()) return false;
    // The upper 16 bits of the type are the item's kind: 0x003E0005 >> 16 is 62. Such an item is
    // refused when its option 47 is not zero, and stays on the cursor.
    if ((held->GetID().m_Type >> 16) == 62 && held->GetOption(47) != 0) {
        StoreLine(StoreText(kOwnRefusedItemText));
        return false;
    }
    const int32_t grade = held->GetAttribute(kOwnAttrGrade);
    // Items of these grades cannot be put in the shop. Unlike the refusal above, this one also
    // lets go of the item.
    if (grade == 5 || grade == 9 || grade == 10 || grade == 12 || grade == 14 || grade == 18 || grade == 19) {
        StoreLine(StoreText(kOwnRefusedItemText));
        StoreVoice("SystemVoice\\sys_voice04.wav");
    } else if (m_Selling) {
        StoreLine(StoreText(kOwnWhileSellingText));
    } else if (held->GetInven() != 0 && !held->IsInUse()) {
        // It only matters that some slot button was hit, not which one, because AddItem picks the
        // slot itself.
        bool overSlot = false;
        for (int c = kFirstSlot; c < kFirstSlot + kSlots && !overSlot; ++c)
            if (CUIControlBase* button = GetControl(c)) overSlot = button->OnLButtonUpInside();
        if (overSlot) {
            if (CItemInventory* inventory = CItemInventory::Find()) inventory->ClearDragState();
            OpenPriceInput(held);
        }
    }
    // Reached after acceptance and after the refusals in the chain above, so the cursor is free
    // again in either case.
    mouse->ResetHeld();
    return true;
}

void CUIMyClientStore::PressControl(int index) {
    Services().Sound().PlayInterfaceSound("click.wav");
    if (index == kClose) {
        StoreVoice("SystemVoice\\sys_voice05.wav");
        if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
    } else if (index == kStartButton) {
        // With a duplicate item in the slots the press has no effect beyond the click sound.
        if (HasDistinctItems()) RequestStartSelling();
    } else if (index == kStopButton) {
        RequestStopSelling();
    } else if (index == kTakeOutButton) {
        // Before a sale the slot is only local data and can be emptied at once. During a sale the
        // server has to agree, so a request is sent and the slot is emptied when the reply
        // arrives.
        if (!m_Selling) {
            EmptySlot(m_Selected);
            return;
        }
        HalixItemSlotManager* slots = StoreSlots();
        // An existing item proves that the selected slot is valid, so the number can be sent as
        // one byte. The pending test allows one item request at a time.
        if (!GetSlotItem(m_Selected) || !slots || slots->IsRequestPending()) return;
        const auto slot = static_cast<uint8_t>(m_Selected);
        slots->SendPlainRequest(kTakeBackMessage, &slot, 1);
    } else if (index >= kFirstSlot && index < kFirstSlot + kSlots) {
        // An empty slot may be selected too; GetSlotItem then gives null and neither price nor
        // mark appears.
        m_Selected = index - kFirstSlot;
    }
}

bool CUIMyClientStore::OnLButtonUp() {
    // While a price is being asked for, the release goes to the input alone and always counts as
    // used.
    if (m_pPriceInput) {
        m_pPriceInput->OnLButtonUp();
        return true;
    }
    m_Hovered = HalixID2();
    // A held item is dealt with before the buttons, so dropping it on one does not press that
    // button.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance(); mouse && mouse->GetHeldItem())
        return DropHeldItem();
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || Skipped(i) || !control->OnLButtonUp()) continue;
        PressControl(i);
        return true;
    }
    return false;
}

bool CUIMyClientStore::OnLButtonDown() {
    if (m_pPriceInput) return m_pPriceInput->OnLButtonDown();
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || Skipped(i) || !control->OnLButtonDown()) continue;
        if (i == kTitleBar) GrabWindow(*this, m_DragX, m_DragY);
        return true;
    }
    return false;
}

bool CUIMyClientStore::OnMouseMove() {
    // Moves are not kept from the window while the input is open, unlike clicks: dragging and
    // hovering go on underneath.
    if (m_pPriceInput) m_pPriceInput->OnMouseMove();
    FollowDragHandle(*this, GetControl(kTitleBar), m_DragX, m_DragY);
    m_Hovered = HalixID2();
    // Runs through all controls without stopping at a hit, so that each one gets the call and can
    // update its hover state.
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (control && control->OnMouseHover() && i >= kFirstSlot && i < kFirstSlot + kSlots)
            m_Hovered = m_SlotItems[static_cast<size_t>(i - kFirstSlot)];
    }
    return IsMouseOver();
}

void CUIMyClientStore::Draw() {
    char rate[256];
    std::snprintf(rate, sizeof rate, "%s : %d %%", StoreText(kOwnGuildRateText).c_str(),
                  GuildDataManager::Instance().GetGuildRate());
    SetControlText(*this, kGuildText, rate);
    DrawGoods();
    for (int i = 0; i < GetControlCount(); ++i) {
        // Each state hides two controls: the start button and the setup part while selling, the
        // stop button and the selling part otherwise.
        if (m_Selling ? (i == kStartButton || i == kSetupOnly) : (i == kStopButton || i == kSellingOnly))
            continue;
        DrawControl(GetControl(i));
    }
    DrawSelectedMark();
    // No tooltip is shown while the price input is open, so it cannot cover the input.
    if (m_pPriceInput) {
        m_pPriceInput->Draw();
    } else if (HalixItem* hovered = StoreItemById(m_Hovered)) {
        if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->ShowItemToolTip(hovered, 1, 0, 0, 0, 100);
    }
}

bool CUIMyClientStore::IsMouseOver() {
    return (m_pPriceInput && m_pPriceInput->IsMouseOver()) || CUIBase::IsMouseOver();
}

// ---- read functions ----

namespace {

// The one-byte results: an error is printed, success goes to the window; nothing without the window.
CUIMyClientStore* StoreResult(CPacketReader* reader, const char* what) {
    // The body is read even if the window does not exist. An empty body means the reply could not
    // be used, and the caller gets null.
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 1, what);
    CUIMyClientStore* store = CUIMyClientStore::Find();
    if (body.empty() || !store) return nullptr;
    if (body[0] != 0) {
        CUIMyClientStore::ShowStoreError(body[0]);
        return nullptr;
    }
    return store;
}

}  // namespace

int Unflat_1D01(CPacketReader* reader) {
    if (CUIMyClientStore* store = StoreResult(reader, "own shop open")) store->OnOpenOk();
    return 0;
}

int Unflat_1D03(CPacketReader* reader) {
    if (CUIMyClientStore* store = StoreResult(reader, "own shop close")) store->ResetStore();
    return 0;
}

int Unflat_1D05(CPacketReader* reader) {
    if (CUIMyClientStore* store = StoreResult(reader, "own shop sale start")) store->OnStartSellingOk();
    return 0;
}

int Unflat_1D07(CPacketReader* reader) {
    if (CUIMyClientStore* store = StoreResult(reader, "own shop sale stop")) store->OnStopSellingOk();
    return 0;
}

int Unflat_1D0A(CPacketReader* reader) {
    // Byte 0 is the shop slot and bytes 1 to 8 are the money; what follows is not used here.
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 15, "own shop sale notice");
    CUIMyClientStore* store = CUIMyClientStore::Find();
    if (body.empty() || !store) return 0;
    // The slot number comes from the network, so it is checked before it is used as an index.
    if (!StoreSlotValid(body[0])) {
        ClientLog("own shop: sale notice for shop slot %d dropped", body[0]);
        return 0;
    }
    ByteReader r(body.data(), body.size());
    store->OnItemSold(body[0], StoreMoneyAt(r, 1));
    return 0;
}

int Unflat_1D0B(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 2, "own shop take back");
    // Even a cut reply answers the take-back: the item request is over.
    if (HalixItemSlotManager* slots = StoreSlots()) slots->ReleaseRequest();
    CUIMyClientStore* store = CUIMyClientStore::Find();
    if (body.empty() || !store) return 0;
    if (body[0] != 0) {
        CUIMyClientStore::ShowStoreError(body[0]);
        return 0;
    }
    // Byte 0 is the result and byte 1 the shop slot, which is looked at only after a result of 0.
    if (!StoreSlotValid(body[1])) {
        ClientLog("own shop: take-back reply for shop slot %d dropped", body[1]);
        return 0;
    }
    // Only the shop slot is cleared. The item itself stays in the inventory and loses its in-use
    // mark.
    store->ClearSlot(body[1]);
    return 0;
}
