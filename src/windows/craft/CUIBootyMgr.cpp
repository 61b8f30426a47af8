/*
 * Shows the loot window: a manager owns a set of tab pages, keeps one current and passes input,
 * updates and drawing to it. Pages send requests that raise one shared busy flag; the message
 * handlers at the end decode each answer and give it to the manager, which lowers the flag, prints
 * an error or hands the data to the page it belongs to. Pages keep the received rows and write
 * them into their controls while drawing. Changing a tab closes and reopens the window without
 * dropping the flag, whereas a real close drops it. Being out of reach of the NPC makes a page
 * request the close.
 */
#include "windows/craft/CUIBootyMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Time.h"
#include "tables/CItemScript.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "world/SceneGraphClass.h"

namespace {

// The notice is only received. Each of the other ids serves both the request and its answer, as
// RegisterLootMessages shows.
constexpr uint16_t kLootNoticeId = 0x2401;
constexpr uint16_t kLootListId = 0x2402;
constexpr uint16_t kLootRecordId = 0x2403;
constexpr uint16_t kLootBoxId = 0x2404;
constexpr uint16_t kLootTakeId = 0x2405;
constexpr uint16_t kLootSettleId = 0x2406;
constexpr int kLootLineKind = 6;
constexpr int kLootIconLayer = 2;
// The row of the reserved table that Price reads; the lists pick rate 9 or 10 from it.
constexpr int32_t kLootBattleModeKey = 6;

bool LootFeature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

void LootSound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

void LootLine(const std::string& text) {
    Services().Chat().AddSystemMessage(text.c_str(), kLootLineKind);
}

// Takes the result codes of the server and those the pages raise themselves: 2 for busy, 3 for an
// empty row, 7 for no guild, 19 and 20 for the ends of a list, 21 for a row in the wrong state, 22
// for no selection and 24 for nothing to settle. 0 means no text, as for code 23, and
// ShowLootBoxError then prints the number.
int32_t LootErrorText(int32_t code) {
    switch (code) {
        case 1:
        case 6:
        case 14:
        case 17:
        case 18:
            return 7801;
        case 2:
        case 13:
            return 2518;
        case 3:
            return 3701;
        case 4:
        case 5:
        case 11:
            return 3705;
        case 7:
            return 3708;
        case 8:
            return 3709;
        case 9:
        case 15:
            return 3704;
        case 10:
            return 3710;
        case 12:
            return 3702;
        case 16:
            return 3711;
        case 19:
            return 3706;
        case 20:
            return 3707;
        case 21:
            return 3703;
        case 22:
            return 3712;
        case 24:
            return 3715;
        case 25:
            return 1102;
        default:
            return 0;
    }
}

// The caller owns the returned item. Null is a normal answer: an empty record or no item manager.
HalixItem* MakeLootItem(const GR_Item& record) {
    // An empty slot makes no item (and no missing-script report).
    if (record.type == 0) return nullptr;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    return catalogue ? catalogue->CreateItemFromGR(record) : nullptr;
}

}  // namespace

// ---- LootEntry ----

LootEntry::LootEntry() = default;
// Defined here, where HalixItem is a complete type, because destroying or moving an entry can
// delete the item it owns.
LootEntry::~LootEntry() = default;
LootEntry::LootEntry(LootEntry&&) noexcept = default;
LootEntry& LootEntry::operator=(LootEntry&&) noexcept = default;

// Also deletes the item, so a pointer got earlier from the row must not be kept across this call.
void LootEntry::Clear() {
    ids = {};
    for (std::string& text : texts) text.clear();
    time1 = time2 = 0;
    state = 0;
    item.reset();
}

// Every field is overwritten, so no Clear is needed first. If the record yields no item, the row
// counts as empty for drawing, tooltips and taking, whatever its texts and state say.
void LootEntry::Fill(const LootEntryRecord& record) {
    ids = record.ids;
    texts = record.texts;
    time1 = record.time1;
    time2 = record.time2;
    state = record.state;
    item.reset(MakeLootItem(record.item));
}

// 0 stands for a row without an item.
uint32_t LootEntry::ItemId() const {
    return item ? item->GetID().m_ID : 0;
}

// Page 0 means that no list has arrived yet; the code that asks for a page again turns it into 1.
void LootList::Clear() {
    page = pageCount = 0;
    for (LootEntry& row : rows) row.Clear();
}

// Rows are cleared first because an answer may be shorter than the last one: two entries after six
// would otherwise leave four old rows. The count comes from the message and is capped at the size
// of the array.
void LootList::Store(const LootListReply& reply) {
    for (LootEntry& row : rows) row.Clear();
    page = reply.page;
    pageCount = reply.pageCount;
    for (int i = 0; i < reply.count && i < LootListReply::kEntries; ++i)
        rows[static_cast<size_t>(i)].Fill(reply.entries[static_cast<size_t>(i)]);
}

// The item test is needed because an empty row reports id 0 and would match a search for 0.
void LootList::Remove(uint32_t itemId) {
    for (LootEntry& row : rows)
        if (row.item && row.ItemId() == itemId) row.Clear();
}

// ---- the page base ----

CUIBootyPage::CUIBootyPage(CUIBootyMgr* manager, const char* layout, int expected, std::vector<int> closes,
                           std::vector<Tab> tabs)
    : CUIBase(253), m_pManager(manager), m_Closes(std::move(closes)), m_Tabs(std::move(tabs)) {
    LoadCountedLayout(*this, layout, expected);
}

// The press fills the grab offset that OnMouseMove later subtracts while the title is dragged.
bool CUIBootyPage::OnLButtonDown() {
    return PressFirstControl(0, m_DragX, m_DragY) >= 0;
}

// The first control in index order that accepts the release ends the search. Close buttons are
// tested before tabs, and what remains goes to the page's OnClick, so a page handles only its own
// buttons and rows.
bool CUIBootyPage::OnLButtonUp() {
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control || !control->OnLButtonUp()) continue;
        if (std::find(m_Closes.begin(), m_Closes.end(), index) != m_Closes.end()) {
            LootSound("click.wav");
            if (CUIWindowMgr* windows = m_pManager->GetWindows())
                windows->CloseWindowById(CUIBootyMgr::kWindowId);
            return true;
        }
        for (const Tab& tab : m_Tabs)
            if (tab.control == index) {
                LootSound("click.wav");
                SwitchTo(tab.page);
                // Leaves at once: the switch has hidden this page and may have made another one
                // current, so no further control should be tried.
                return true;
            }
        OnClick(index);
        return true;
    }
    return false;
}

// Page 2 is the guild page; without a guild the player gets the error line and stays on the
// present page.
void CUIBootyPage::SwitchTo(int page) {
    if (page == 2 && !m_pManager->RequireGuild()) return;
    m_pManager->SwitchPage(page);
}

// The tooltip control is reset on each move and set again only over a control that holds an item,
// so leaving an icon drops its tooltip.
bool CUIBootyPage::OnMouseMove() {
    m_pManager->SetTooltipControl(-1);
    if (CUIControlBase* title = GetControl(0); title && title->m_Pressed) {
        int x = 0, y = 0;
        // x and y come back relative to the page. With the page at 100, the mouse 30 inside it and
        // a grab offset of 20, the new left edge is 100 + 30 - 20 = 110 before the screen limit is
        // applied.
        GrabWindow(*this, x, y);
        // The mouse minus the grab offset, kept on the screen, moves every page.
        x = m_X + x - m_DragX;
        y = m_Y + y - m_DragY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        // Goes through the manager, which also updates this page's m_X and m_Y; the next move is
        // worked out from the new position.
        m_pManager->SetPosition(x, y);
    }
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (control && control->OnMouseHover() && ItemAtControl(index)) m_pManager->SetTooltipControl(index);
    }
    return IsMouseOver();
}

// A pending request does not keep the window open; only the distance to the NPC counts.
void CUIBootyPage::Update(float) {
    if (m_pManager->IsNpcInRange()) return;
    if (CUIWindowMgr* windows = m_pManager->GetWindows()) windows->RequestCloseWindow(CUIBootyMgr::kWindowId);
}

// DrawContent runs before the controls are drawn because it writes their texts; the other way
// round, new texts would appear a frame late.
void CUIBootyPage::Draw() {
    if (DrawsBackground())
        for (CUIControlBase* control : m_BackControls) DrawControl(control);
    DrawContent();
    for (int index = 0; index < GetControlCount(); ++index) DrawControl(GetControl(index));
    if (!DrawsTooltip()) return;
    // The item is looked up again from the control number, since an answer may have emptied or
    // refilled the row after the last mouse move.
    const int hovered = m_pManager->GetTooltipControl();
    if (HalixItem* item = hovered >= 0 ? ItemAtControl(hovered) : nullptr)
        if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->ShowItemToolTip(item, 0, 0, 0, 0, -1);
}

void CUIBootyPage::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// Both ends are included. Pages call it whenever rows go away, because drawing writes only rows
// with an item and would leave old texts standing.
void CUIBootyPage::ClearTexts(int first, int last) {
    for (int index = first; index <= last; ++index) SetControlText(*this, index, "");
}

// Draws nothing when the item, the control, the item manager or the texture is missing.
void CUIBootyPage::DrawIcon(HalixItem* item, int control, bool dimmed) const {
    const CUIControlBase* at = GetControl(control);
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!item || !at || !catalogue) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    HalixTexture* texture = batcher.GetTexture(catalogue->GetItemIconHandle(item));
    if (!texture) return;
    if (dimmed)
        batcher.DrawTextureColorEx(texture, at->m_X, at->m_Y, 170, 200, 200, 200, kLootIconLayer, 0.0f, 1.0f);
    else
        batcher.DrawTexture(texture, at->m_X, at->m_Y, kLootIconLayer);
}

// The mark is child 1 of the row's button; a button without that child shows no selection.
void CUIBootyPage::DrawSelection(int rowButton) const {
    const CUIControlBase* button = GetControl(rowButton);
    if (CUIControlBase* mark = button ? button->GetChild(1) : nullptr) mark->Draw();
}

// The price is a percentage of the script's attribute 3, formatted as money. An empty text is
// returned when the item or its script is missing.
std::string CUIBootyPage::Price(const HalixItem* item, int rateIndex) const {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CItemScript* script = item && catalogue ? catalogue->FindScript(item->GetID().m_Type) : nullptr;
    if (!script) return {};
    const float rate =
        g_pReservedDefTable ? g_pReservedDefTable->GetFloat(kLootBattleModeKey, rateIndex) : -1.0f;
    // An attribute of 2000 with a rate of 50 gives 2000 * 50 * 0.01 = 1000.
    const double price = static_cast<double>(script->GetAttribute(3)) * rate * 0.01;
    // A rate from the data file can carry the product past the money range.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    int64_t amount = 0;
    // Converting a double that is not finite or does not fit is undefined in C++, so such values
    // are settled before the cast. The limit itself is tested with >= because 2^63 is exact as a
    // double but already one past the largest int64_t.
    if (!std::isfinite(price))
        amount = 0;
    else if (price >= kLimit)
        amount = std::numeric_limits<int64_t>::max();
    else if (price <= -kLimit)
        amount = std::numeric_limits<int64_t>::min();
    else
        amount = static_cast<int64_t>(price);
    std::string text;
    FontClass::FormatMoney(text, amount);
    return text;
}

// Builds the item from the answer and puts it at the bag and slot the server named. The weight and
// the chat line follow only when the placing succeeds.
void CUIBootyPage::PlaceTakenItem(const GR_Item& record, const char* label) const {
    HalixItem* item = MakeLootItem(record);
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!item) return;
    // Without a slot manager nobody takes the item over, so it is deleted here.
    if (!slots) {
        delete item;
        return;
    }
    // The name is copied before the item is handed over; after PlaceNewItem the item is not
    // touched again.
    const std::string name = item->GetItemName();
    if (!slots->PlaceNewItem(item, record.inven, record.slot, label)) return;
    slots->UpdateWeight();
    LootLine("[" + name + "] " + GameText(1500));
}

// ---- All ----

CUIBooty_All::CUIBooty_All(CUIBootyMgr* manager)
    : CUIBootyPage(manager, "07_Booty_01.ui", kControls - manager->GetReducedLayout(), {1, 5},
                   {{2, 1}, {3, 2}, {4, 3}, {69, 4}, {70, 5}}) {
    // The controls are touched only when the page can be opened.
    if (!m_Openable) return;
    for (int index : {38, 6, 7})
        if (CUIControlBase* control = GetControl(index)) control->SetVisible(false);
}

CUIBooty_All::~CUIBooty_All() = default;

// The count falls to 0 together with the items, so GetItem answers null for each slot until a new
// answer arrives.
void CUIBooty_All::ClearItems() {
    for (auto& item : m_Items) item.reset();
    m_ItemCount = 0;
    ClearTexts(39, 68);
}

HalixItem* CUIBooty_All::GetItem(int slot) const {
    return slot >= 0 && slot < m_ItemCount ? m_Items[static_cast<size_t>(slot)].get() : nullptr;
}

// The old items go before the request, so the page stays empty until its answer comes. A tab
// switch keeps the busy flag, so opening this page while another request waits prints the busy
// line and sends nothing.
void CUIBooty_All::Show() {
    CUIBase::Show();
    m_pManager->SetTooltipControl(-1);
    ClearItems();
    if (m_pManager->RefuseWhenBusy()) return;
    const uint8_t unused = 0;
    m_pManager->SendRequest(kLootBoxId, &unused, sizeof unused);
}

// The count of the message is capped at the array size. A record without an item keeps its place
// as null, so item i still belongs to control 8 + i.
void CUIBooty_All::OnBoxItems(const LootBoxItemsReply& reply) {
    ClearItems();
    m_ItemCount = std::min<int>(reply.count, LootBoxItemsReply::kItems);
    for (int i = 0; i < m_ItemCount; ++i)
        m_Items[static_cast<size_t>(i)].reset(MakeLootItem(reply.items[static_cast<size_t>(i)]));
}

// Icon controls start at 8: control 10 is slot 2. GetItem rejects slots past the received count.
HalixItem* CUIBooty_All::ItemAtControl(int control) const {
    return control >= 8 && control < 8 + LootBoxItemsReply::kItems ? GetItem(control - 8) : nullptr;
}

// Runs each frame: the name of slot i goes into label 39 + i, and empty slots are passed over.
void CUIBooty_All::DrawContent() {
    for (int i = 0; i < m_ItemCount; ++i) {
        HalixItem* item = m_Items[static_cast<size_t>(i)].get();
        if (!item) continue;
        DrawIcon(item, 8 + i);
        SetControlText(*this, 39 + i, item->GetItemName());
    }
}

// ---- Auto ----

CUIBooty_Auto::CUIBooty_Auto(CUIBootyMgr* manager)
    : CUIBootyPage(manager, "07_Booty_06.ui", kControls, {1, 8}, {{2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}}) {}

// Also used by the other list pages. The kind comes back in the answer, where OnListResult picks
// the list by it. The page is clamped so that it does not wrap in its byte: 300 is sent as 255,
// not 44.
bool CUIBooty_Auto::RequestList(CUIBootyMgr& manager, int pageNumber, uint8_t kind) {
    const uint8_t body[2] = {static_cast<uint8_t>(std::clamp(pageNumber, 0, 255)), kind};
    return manager.SendRequest(kLootListId, body, sizeof body);
}

// List, selection and texts are emptied even when a busy flag then keeps the request from going
// out.
void CUIBooty_Auto::Show() {
    CUIBase::Show();
    m_List.Clear();
    m_Selected = -1;
    m_pManager->SetTooltipControl(-1);
    ClearTexts(15, 26);
    if (m_pManager->RefuseWhenBusy()) return;
    RequestList(*m_pManager, 1, kKind);
}

void CUIBooty_Auto::OnListResult(const LootListReply& reply) {
    ClearTexts(15, 26);
    m_List.Store(reply);
}

// Controls 9 to 14 are the rows, so control 11 selects row 2. Selecting makes no sound and sends
// nothing; the item is requested by control 7.
void CUIBooty_Auto::OnClick(int control) {
    if (control >= 9 && control <= 14) {
        m_Selected = control - 9;
    } else if (control == 7) {
        LootSound("click.wav");
        TakeItem();
    } else if (control == 29) {
        LootSound("click.wav");
        PrevPage();
    } else if (control == 30) {
        LootSound("click.wav");
        NextPage();
    }
}

// The checks go from no selection to an empty row to a row in the wrong state, so the player sees
// the most basic reason. This page takes rows of state 4 only, and the request carries nothing but
// the item id.
void CUIBooty_Auto::TakeItem() {
    if (m_pManager->RefuseWhenBusy()) return;
    if (m_Selected < 0 || m_Selected >= LootListReply::kEntries) return CUIBootyMgr::ShowLootBoxError(22);
    const LootEntry& row = m_List.rows[static_cast<size_t>(m_Selected)];
    if (!row.item) return CUIBootyMgr::ShowLootBoxError(3);
    if (row.state != 4) return CUIBootyMgr::ShowLootBoxError(21);
    const uint32_t id = row.ItemId();
    m_pManager->SendRequest(kLootTakeId, &id, sizeof id);
}

// Page 0, when no list has arrived, is refused like page 1.
void CUIBooty_Auto::PrevPage() {
    if (m_pManager->RefuseWhenBusy()) return;
    if (m_List.page <= 1) return CUIBootyMgr::ShowLootBoxError(19);
    RequestList(*m_pManager, m_List.page - 1, kKind);
}

// On page 3 of 3 the test is 3 < 4 and the step is refused; with no list yet, 0 < 1 refuses it as
// well.
void CUIBooty_Auto::NextPage() {
    if (m_pManager->RefuseWhenBusy()) return;
    if (m_List.pageCount < m_List.page + 1) return CUIBootyMgr::ShowLootBoxError(20);
    RequestList(*m_pManager, m_List.page + 1, kKind);
}

// The row is removed at once so the taken item is not offered again, then the same page is
// requested to get the server's present rows. TakeReply has already lowered the busy flag, which
// lets this new request through.
void CUIBooty_Auto::OnTakeItemResult(const LootTakeReply& reply) {
    m_Selected = -1;
    PlaceTakenItem(reply.item, "CUIBooty_Auto : GetItem With RCRES_MAP_LOOTBOX_GETITEM");
    m_List.Remove(reply.item.id);
    ClearTexts(15, 26);
    if (m_pManager->RefuseWhenBusy()) return;
    RequestList(*m_pManager, m_List.page == 0 ? 1 : m_List.page, kKind);
}

HalixItem* CUIBooty_Auto::ItemAtControl(int control) const {
    return control >= 9 && control <= 14 ? m_List.rows[static_cast<size_t>(control - 9)].item.get() : nullptr;
}

// Each column is a run of six labels: times from 15, prices from 21. Row 2 therefore writes labels
// 17 and 23.
void CUIBooty_Auto::DrawContent() {
    for (int i = 0; i < LootListReply::kEntries; ++i) {
        const LootEntry& row = m_List.rows[static_cast<size_t>(i)];
        if (!row.item) continue;
        DrawIcon(row.item.get(), 9 + i);
        SetControlText(*this, 15 + i, FormatLootTime(row.time1));
        SetControlText(*this, 21 + i, Price(row.item.get(), 9));
    }
    char counter[32];
    std::snprintf(counter, sizeof counter, "%d / %d", m_List.page, m_List.pageCount);
    SetControlText(*this, 31, counter);
    if (m_Selected >= 0 && m_Selected < LootListReply::kEntries) DrawSelection(9 + m_Selected);
}

// ---- Person ----

CUIBooty_Person::CUIBooty_Person(CUIBootyMgr* manager)
    : CUIBootyPage(manager, "07_Booty_02.ui", kControls - manager->GetReducedLayout(), {1, 6},
                   {{2, 0}, {3, 2}, {4, 3}, {81, 4}, {82, 5}}) {}

// Both lists start again at page 1, whatever pages were open before.
void CUIBooty_Person::Show() {
    m_Selected1 = m_Selected2 = -1;
    CUIBase::Show();
    m_pManager->SetTooltipControl(-1);
    m_List1.Clear();
    m_List2.Clear();
    ClearTexts(13, 36);
    ClearTexts(49, 72);
    RequestLists(true);
}

// Asks for both lists under the one busy flag. Since TakeReply lowers it for any answer, the first
// of the two to arrive already ends the wait.
void CUIBooty_Person::RequestLists(bool firstPages) {
    if (m_pManager->RefuseWhenBusy()) return;
    // Page 0 means nothing was loaded, so it becomes page 1 even when the present pages are
    // wanted.
    auto pageOf = [&](const LootList& list) { return firstPages || list.page == 0 ? 1 : list.page; };
    const bool first = CUIBooty_Auto::RequestList(*m_pManager, pageOf(m_List1), 1);
    // The second goes out beside the first: the flag is already set when the first was sent.
    const uint8_t body[2] = {static_cast<uint8_t>(pageOf(m_List2)), 2};
    const bool second = SendItemMessage(kLootListId, body, sizeof body) == 0;
    // If only the second message went out, SendRequest has not raised the flag, so it is raised
    // here.
    if (second && !first) m_pManager->SetBusy(true);
}

// The step is -1 or 1, and each direction tests its own end. The page number in the list does not
// change here; it follows with the answer.
void CUIBooty_Person::Page(LootList& list, uint8_t kind, int step) {
    if (m_pManager->RefuseWhenBusy()) return;
    if (step < 0 && list.page <= 1) return CUIBootyMgr::ShowLootBoxError(19);
    if (step > 0 && list.pageCount < list.page + 1) return CUIBootyMgr::ShowLootBoxError(20);
    CUIBooty_Auto::RequestList(*m_pManager, list.page + step, kind);
}

void CUIBooty_Person::PrevPage1() {
    Page(m_List1, 1, -1);
}
void CUIBooty_Person::NextPage1() {
    Page(m_List1, 1, 1);
}
void CUIBooty_Person::PrevPage2() {
    Page(m_List2, 2, -1);
}
void CUIBooty_Person::NextPage2() {
    Page(m_List2, 2, 1);
}

// Labels 13 to 36 are the four text columns of the first list; 49 to 72 are those of the second.
// Each answer clears its own block and leaves the other list as it is.
void CUIBooty_Person::OnList1Result(const LootListReply& reply) {
    ClearTexts(13, 36);
    m_List1.Store(reply);
}

void CUIBooty_Person::OnList2Result(const LootListReply& reply) {
    ClearTexts(49, 72);
    m_List2.Store(reply);
}

// Selecting in one list deselects in the other, so at most one row is selected across both and
// TakeItem has a single candidate.
void CUIBooty_Person::OnClick(int control) {
    if (control >= 7 && control <= 12) {
        m_Selected1 = control - 7;
        m_Selected2 = -1;
        return;
    }
    if (control >= 43 && control <= 48) {
        m_Selected2 = control - 43;
        m_Selected1 = -1;
        return;
    }
    // Filters out the remaining controls before the sound, so clicking them stays silent.
    if (control != 5 && (control < 37 || control > 40)) return;
    LootSound("click.wav");
    switch (control) {
        case 5:
            TakeItem();
            break;
        case 37:
            PrevPage1();
            break;
        case 38:
            NextPage1();
            break;
        case 39:
            PrevPage2();
            break;
        case 40:
            NextPage2();
            break;
        default:
            break;
    }
}

// A row can be taken only in the state that matches its list: 1 in the first, 2 in the second. The
// rows of the second list that DrawContent dims are in state 1 and end here with error 21.
void CUIBooty_Person::TakeItem() {
    if (m_pManager->RefuseWhenBusy()) return;
    const LootEntry* row = nullptr;
    uint8_t wanted = 0;
    if (m_Selected1 >= 0 && m_Selected1 < LootListReply::kEntries) {
        row = &m_List1.rows[static_cast<size_t>(m_Selected1)];
        wanted = 1;
    } else if (m_Selected2 >= 0 && m_Selected2 < LootListReply::kEntries) {
        row = &m_List2.rows[static_cast<size_t>(m_Selected2)];
        wanted = 2;
    } else {
        return CUIBootyMgr::ShowLootBoxError(22);
    }
    if (!row->item) return CUIBootyMgr::ShowLootBoxError(3);
    if (row->state != wanted) return CUIBootyMgr::ShowLootBoxError(21);
    const uint32_t id = row->ItemId();
    m_pManager->SendRequest(kLootTakeId, &id, sizeof id);
}

// The answer does not say which list the item came from, so its id is removed from both. Then both
// present pages are requested again.
void CUIBooty_Person::OnTakeItemResult(const LootTakeReply& reply) {
    m_Selected1 = m_Selected2 = -1;
    PlaceTakenItem(reply.item, "CUIBooty_Person : GetItem With RCRES_MAP_LOOTBOX_GETITEM");
    m_List1.Remove(reply.item.id);
    m_List2.Remove(reply.item.id);
    ClearTexts(13, 36);
    ClearTexts(49, 72);
    RequestLists(false);
}

// Maps the two runs of six row buttons to their lists; any other control has no item and so no
// tooltip.
HalixItem* CUIBooty_Person::ItemAtControl(int control) const {
    if (control >= 7 && control <= 12) return m_List1.rows[static_cast<size_t>(control - 7)].item.get();
    if (control >= 43 && control <= 48) return m_List2.rows[static_cast<size_t>(control - 43)].item.get();
    return nullptr;
}

// The lists differ in their source fields: the first shows time1, texts 1 and 3 and rate 9, the
// second time2, texts 0 and 2 and rate 10. Row 2 of the first list writes labels 15, 21, 27 and
// 33.
void CUIBooty_Person::DrawContent() {
    for (int i = 0; i < LootListReply::kEntries; ++i) {
        const LootEntry& a = m_List1.rows[static_cast<size_t>(i)];
        if (a.item) {
            DrawIcon(a.item.get(), 7 + i);
            SetControlText(*this, 13 + i, FormatLootTime(a.time1));
            SetControlText(*this, 19 + i, a.texts[1]);
            SetControlText(*this, 25 + i, a.texts[3]);
            SetControlText(*this, 31 + i, Price(a.item.get(), 9));
        }
        const LootEntry& b = m_List2.rows[static_cast<size_t>(i)];
        if (b.item) {
            DrawIcon(b.item.get(), 43 + i, b.state == 1);
            SetControlText(*this, 49 + i, FormatLootTime(b.time2));
            SetControlText(*this, 55 + i, b.texts[0]);
            SetControlText(*this, 61 + i, b.texts[2]);
            SetControlText(*this, 67 + i, Price(b.item.get(), 10));
        }
    }
    char counter[32];
    std::snprintf(counter, sizeof counter, "%d / %d", m_List1.page, m_List1.pageCount);
    SetControlText(*this, 41, counter);
    std::snprintf(counter, sizeof counter, "%d / %d", m_List2.page, m_List2.pageCount);
    SetControlText(*this, 42, counter);
    // At most one of these two marks is drawn, as OnClick keeps the selections apart.
    if (m_Selected1 >= 0 && m_Selected1 < LootListReply::kEntries) DrawSelection(7 + m_Selected1);
    if (m_Selected2 >= 0 && m_Selected2 < LootListReply::kEntries) DrawSelection(43 + m_Selected2);
}

// ---- Guild ----

CUIBooty_Guild::CUIBooty_Guild(CUIBootyMgr* manager)
    : CUIBootyPage(manager, "07_Booty_03.ui", kControls - manager->GetReducedLayout(), {1, 5},
                   {{2, 0}, {3, 1}, {4, 3}, {80, 4}, {81, 5}}) {}

// Requests kinds 3 and 4 under one busy flag, as the person page does with kinds 1 and 2. There is
// no selection to reset, because this page only shows its rows.
void CUIBooty_Guild::Show() {
    CUIBase::Show();
    m_List1.Clear();
    m_List2.Clear();
    m_pManager->SetTooltipControl(-1);
    ClearTexts(12, 35);
    ClearTexts(48, 71);
    if (m_pManager->RefuseWhenBusy()) return;
    const bool first = CUIBooty_Auto::RequestList(*m_pManager, 1, 3);
    const uint8_t body[2] = {1, 4};
    // Raises the flag when just the second request was sent; otherwise the first one has already
    // done it.
    if (SendItemMessage(kLootListId, body, sizeof body) == 0 && !first) m_pManager->SetBusy(true);
}

// Kind 3 goes with the first list and 4 with the second; a wrong pair would load the answer into
// the other list.
void CUIBooty_Guild::Page(LootList& list, uint8_t kind, int step) {
    if (m_pManager->RefuseWhenBusy()) return;
    if (step < 0 && list.page <= 1) return CUIBootyMgr::ShowLootBoxError(19);
    if (step > 0 && list.pageCount < list.page + 1) return CUIBootyMgr::ShowLootBoxError(20);
    CUIBooty_Auto::RequestList(*m_pManager, list.page + step, kind);
}

void CUIBooty_Guild::PrevPage1() {
    Page(m_List1, 3, -1);
}
void CUIBooty_Guild::NextPage1() {
    Page(m_List1, 3, 1);
}
void CUIBooty_Guild::PrevPage2() {
    Page(m_List2, 4, -1);
}
void CUIBooty_Guild::NextPage2() {
    Page(m_List2, 4, 1);
}

// Clears labels 12 to 35 before storing, so rows missing from the new answer show no old texts.
void CUIBooty_Guild::OnList1Result(const LootListReply& reply) {
    ClearTexts(12, 35);
    m_List1.Store(reply);
}

void CUIBooty_Guild::OnList2Result(const LootListReply& reply) {
    ClearTexts(48, 71);
    m_List2.Store(reply);
}

// The range test makes the default case mean control 39. Clicks on the row icons end here, so they
// do nothing.
void CUIBooty_Guild::OnClick(int control) {
    if (control < 36 || control > 39) return;
    LootSound("click.wav");
    switch (control) {
        case 36:
            PrevPage1();
            break;
        case 37:
            NextPage1();
            break;
        case 38:
            PrevPage2();
            break;
        default:
            NextPage2();
            break;
    }
}

HalixItem* CUIBooty_Guild::ItemAtControl(int control) const {
    if (control >= 6 && control <= 11) return m_List1.rows[static_cast<size_t>(control - 6)].item.get();
    if (control >= 42 && control <= 47) return m_List2.rows[static_cast<size_t>(control - 42)].item.get();
    return nullptr;
}

// Shows three texts per row and no price: texts 0, 1 and 3 for the first list, texts 0, 2 and 1
// for the second.
void CUIBooty_Guild::DrawContent() {
    for (int i = 0; i < LootListReply::kEntries; ++i) {
        const LootEntry& a = m_List1.rows[static_cast<size_t>(i)];
        if (a.item) {
            DrawIcon(a.item.get(), 6 + i);
            SetControlText(*this, 12 + i, FormatLootTime(a.time1));
            SetControlText(*this, 18 + i, a.texts[0]);
            SetControlText(*this, 24 + i, a.texts[1]);
            SetControlText(*this, 30 + i, a.texts[3]);
        }
        const LootEntry& b = m_List2.rows[static_cast<size_t>(i)];
        if (b.item) {
            DrawIcon(b.item.get(), 42 + i);
            SetControlText(*this, 48 + i, FormatLootTime(b.time2));
            SetControlText(*this, 54 + i, b.texts[0]);
            SetControlText(*this, 60 + i, b.texts[2]);
            SetControlText(*this, 66 + i, b.texts[1]);
        }
    }
    char counter[32];
    std::snprintf(counter, sizeof counter, "%d / %d", m_List1.page, m_List1.pageCount);
    SetControlText(*this, 40, counter);
    std::snprintf(counter, sizeof counter, "%d / %d", m_List2.page, m_List2.pageCount);
    SetControlText(*this, 41, counter);
}

// ---- Record ----

CUIBooty_Record::CUIBooty_Record(CUIBootyMgr* manager)
    : CUIBootyPage(manager, "07_Booty_04.ui", kControls - manager->GetReducedLayout(), {1, 7},
                   {{2, 0}, {3, 1}, {4, 2}, {66, 4}, {67, 5}}) {}

// Resets the page numbers along with the records. Labels 16 to 65 are five columns of ten.
void CUIBooty_Record::ClearRecords() {
    m_Count = m_Page = m_PageCount = 0;
    m_Records = {};
    ClearTexts(16, 65);
}

// When a request is still waiting, the page opens empty and no records are requested.
void CUIBooty_Record::Show() {
    CUIBase::Show();
    ClearRecords();
    if (m_pManager->RefuseWhenBusy()) return;
    RequestPage(1);
}

// The body is the page number alone, clamped to one byte. Callers test the busy flag themselves.
void CUIBooty_Record::RequestPage(int page) {
    const uint8_t body = static_cast<uint8_t>(std::clamp(page, 0, 255));
    m_pManager->SendRequest(kLootRecordId, &body, sizeof body);
}

void CUIBooty_Record::PrevPage() {
    if (m_pManager->RefuseWhenBusy()) return;
    if (m_Page <= 1) return CUIBootyMgr::ShowLootBoxError(19);
    RequestPage(m_Page - 1);
}

void CUIBooty_Record::NextPage() {
    if (m_pManager->RefuseWhenBusy()) return;
    if (m_PageCount < m_Page + 1) return CUIBootyMgr::ShowLootBoxError(20);
    RequestPage(m_Page + 1);
}

// Settles the records shown on the present page, not those of other pages. With none loaded it
// stops at error 24 and sends nothing.
void CUIBooty_Record::Settle() {
    if (m_pManager->RefuseWhenBusy()) return;
    if (m_Count == 0) return CUIBootyMgr::ShowLootBoxError(24);
    // Ten keys of four bytes each, then the count at offset 40. With three records the keys lie at
    // 0, 4 and 8, bytes 12 to 39 are zero and the count is 3.
    uint8_t body[44] = {};
    for (size_t i = 0; i < m_Records.size(); ++i) {
        const uint32_t key = i < m_Count ? m_Records[i].key : 0;
        std::memcpy(body + i * 4, &key, 4);
    }
    const uint32_t count = m_Count;
    std::memcpy(body + 40, &count, 4);
    m_pManager->SendRequest(kLootSettleId, body, sizeof body);
}

// Called after a successful settlement, so the page shows the records as the server now has them.
void CUIBooty_Record::RequestCurrentPage() {
    if (m_pManager->RefuseWhenBusy()) return;
    RequestPage(m_Page);
}

// m_Count is capped at the array size here, and the loops in Settle, GetMoneyTotal and DrawContent
// rely on that.
void CUIBooty_Record::OnRecordList(const LootRecordReply& reply) {
    ClearRecords();
    m_Count = std::min<uint16_t>(reply.count, LootRecordReply::kRecords);
    m_Page = reply.page;
    m_PageCount = reply.pageCount;
    for (size_t i = 0; i < m_Count; ++i) m_Records[i] = reply.records[i];
}

// Covers the records of the loaded page only.
int64_t CUIBooty_Record::GetMoneyTotal() const {
    // The server's figures are summed without wrapping: a total past the range stays at its end.
    int64_t total = 0;
    for (size_t i = 0; i < m_Count; ++i) {
        const int64_t money = m_Records[i].money;
        // On overflow the wrapped sum is discarded by returning at once. Adding a positive amount
        // can only pass the upper end and a negative one the lower, so the sign picks the limit;
        // later records are then not counted.
        if (__builtin_add_overflow(total, money, &total))
            return money > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return total;
}

// Sorts out other controls before the click sound is played.
void CUIBooty_Record::OnClick(int control) {
    if (control != 6 && control != 8 && control != 9) return;
    LootSound("click.wav");
    if (control == 6) Settle();
    if (control == 8) PrevPage();
    if (control == 9) NextPage();
}

// Row i fills labels 16, 26, 36, 46 and 56 plus i, so row 3 starts at label 19.
void CUIBooty_Record::DrawContent() {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const SceneGraphClass* scene = SceneGraphClass::GetInstance();
    const CPlayer* local = CPlayer::GetLocalPlayer();
    for (int i = 0; i < m_Count; ++i) {
        const LootRecord& record = m_Records[static_cast<size_t>(i)];
        SetControlText(*this, 16 + i, FormatLootTime(record.time1));
        const CItemScript* script =
            catalogue ? catalogue->FindScript(static_cast<uint32_t>(record.itemType)) : nullptr;
        // The label is written even when the script is unknown, which leaves it blank rather than
        // showing an earlier name.
        SetControlText(*this, 26 + i, script ? script->m_Name : "");
        // The record holds just a player id, and the name comes from the scene; a player who is
        // not found there gets a blank label.
        const auto* player =
            scene ? dynamic_cast<const NetEntityClass2*>(scene->FindPlayerById(record.playerId)) : nullptr;
        SetControlText(*this, 36 + i,
                       player ? (local ? local->GetNameShownTo(player) : player->GetName()) : "");
        std::string money;
        FontClass::FormatMoney(money, record.money);
        SetControlText(*this, 46 + i, money);
        SetControlText(*this, 56 + i, FormatLootTime(record.time2));
    }
    std::string total;
    FontClass::FormatMoney(total, GetMoneyTotal());
    SetControlText(*this, 5, total);
    char counter[32];
    std::snprintf(counter, sizeof counter, "%d / %d", m_Page, m_PageCount);
    SetControlText(*this, 10, counter);
}

// ---- Help ----

CUIBooty_Help::CUIBooty_Help(CUIBootyMgr* manager)
    : CUIBootyPage(manager, "07_Booty_05.ui", kControls - manager->GetReducedLayout(), {1, 6},
                   {{2, 0}, {3, 1}, {4, 2}, {5, 3}, {8, 5}}) {
    // Without a usable layout, or when control 7 is not a list box, the page simply has no help
    // text.
    if (!m_Openable) return;
    auto* box = dynamic_cast<CUIControlListBox*>(GetControl(7));
    if (!box) return;
    // Texts 3717 to 3734, both included, give 18 entries in the order of their ids.
    for (int32_t text = 3717; text <= 3734; ++text) box->AddText(GameText(text), 13, 0, 15, 0, 0, 2);
    box->SetRect(box->m_X, box->m_Y, box->m_Width, box->m_Height);
    box->SetTopRow(0);
}

bool CUIBooty_Help::OnMouseWheel(int delta) {
    CUIControlBase* box = GetControl(7);
    return box && box->OnMouseWheel(delta);
}

// ---- the manager ----

CUIBootyMgr::CUIBootyMgr(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    const bool autoPage = LootFeature(193);
    // Must be set before the pages are built: their constructors subtract it from the number of
    // controls they expect, which is one fewer when the Auto page is off.
    m_ReducedLayout = autoPage ? 0 : 1;
    m_pAll = std::make_unique<CUIBooty_All>(this);
    m_pPerson = std::make_unique<CUIBooty_Person>(this);
    m_pGuild = std::make_unique<CUIBooty_Guild>(this);
    m_pRecord = std::make_unique<CUIBooty_Record>(this);
    m_pHelp = std::make_unique<CUIBooty_Help>(this);
    // Otherwise the pointer stays null, and the code that uses the Auto page has to test it.
    if (autoPage) m_pAuto = std::make_unique<CUIBooty_Auto>(this);
    // The manager takes over the place and size of the first page, if that page can be opened.
    if (m_pAll->CanOpen()) {
        m_X = m_pAll->m_X;
        m_Y = m_pAll->m_Y;
        m_Width = m_pAll->m_Width;
        m_Height = m_pAll->m_Height;
    }
    // Only makes the page current; its request goes out when the window is shown.
    SelectPage(0);
}

CUIBootyMgr::~CUIBootyMgr() = default;

// Null when there is no window manager or no window with this id, so the message handlers test the
// result.
CUIBootyMgr* CUIBootyMgr::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIBootyMgr*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// The order of this array defines the page numbers used by the tabs, by RequireGuild's caller and
// by OnTakeItemResult. An index out of range, or page 5 without the Auto page, leaves no current
// page. The new page is not shown here.
void CUIBootyMgr::SelectPage(int index) {
    if (m_pCurrent) {
        m_pCurrent->Hide();
        m_pCurrent = nullptr;
    }
    m_CurrentIndex = -1;
    CUIBase* pages[kPages] = {m_pAll.get(),    m_pPerson.get(), m_pGuild.get(),
                              m_pRecord.get(), m_pHelp.get(),   m_pAuto.get()};
    if (index < 0 || index >= kPages || !pages[index]) return;
    m_pCurrent = pages[index];
    m_CurrentIndex = static_cast<int16_t>(index);
    m_TooltipControl = -1;
}

// The close comes before SelectPage so that it acts on the old page, and the open after it so that
// the new one is shown. m_Switching is raised around the close alone, which tells Hide to keep a
// waiting request.
void CUIBootyMgr::SwitchPage(int index) {
    if (m_pWindows) {
        m_Switching = true;
        m_pWindows->CloseWindowById(kWindowId);
        m_Switching = false;
    }
    SelectPage(index);
    if (m_pWindows) m_pWindows->OpenWindowById(kWindowId, 0);
}

// Distance in three dimensions, with kRange itself still inside. No scene, no NPC set, or either
// entity missing counts as out of range, and the page then asks to be closed.
bool CUIBootyMgr::IsNpcInRange() const {
    const SceneGraphClass* scene = SceneGraphClass::GetInstance();
    if (!scene || m_Npc.IsNull()) return false;
    const SceneGraphEntity* npc = scene->FindEntity(m_Npc);
    const SceneGraphEntity* player = scene->GetLocalPlayer();
    if (!npc || !player) return false;
    const auto& a = npc->GetScenePosition();
    const auto& b = player->GetScenePosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kRange;
}

// Prints the error itself, so the caller only has to stop.
bool CUIBootyMgr::RequireGuild() const {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    if (local && local->GetGuildId() != 0) return true;
    ShowLootBoxError(7);
    return false;
}

// A code without a text is still reported: 23 prints "Error Code : 23".
void CUIBootyMgr::ShowLootBoxError(int32_t code) {
    if (const int32_t text = LootErrorText(code); text != 0) {
        LootLine(GameText(text));
        return;
    }
    LootLine("Error Code : " + std::to_string(code));
}

// More than a query: a flag older than the timeout is dropped here, so an answer that never comes
// cannot block the window for good.
bool CUIBootyMgr::IsBusy() const {
    if (m_Busy && win32::timeGetTime() - m_BusySince >= kBusyTimeoutMs) {
        ClientLog("loot: no answer to the loot request in %u ms; the window takes requests again",
                  kBusyTimeoutMs);
        m_Busy = 0;
    }
    return m_Busy != 0;
}

// Each raise restarts the timeout.
void CUIBootyMgr::SetBusy(bool busy) {
    m_Busy = busy ? 1 : 0;
    if (busy) m_BusySince = win32::timeGetTime();
}

// Called before a request is built, so a second click during the wait prints an error instead of
// sending again.
bool CUIBootyMgr::RefuseWhenBusy() const {
    if (!IsBusy()) return false;
    ShowLootBoxError(2);
    return true;
}

// SendItemMessage returns 0 for success. After a failed send the flag is not raised, as no answer
// would come to lower it.
bool CUIBootyMgr::SendRequest(uint16_t id, const void* body, size_t size) {
    if (SendItemMessage(id, body, size) != 0) return false;
    SetBusy(true);
    return true;
}

// The flag is lowered before the result is looked at, so an error also ends the wait. The handlers
// that run next depend on it: taking an item and settling both send a new request straight away.
bool CUIBootyMgr::TakeReply(uint8_t result) {
    SetBusy(false);
    if (result == 0) return true;
    ShowLootBoxError(result);
    return false;
}

// The kind in the answer decides, not the page on screen, so a list that arrives after a tab
// switch still lands in its own page. Unknown kinds end the wait and are dropped.
void CUIBootyMgr::OnListResult(const LootListReply& reply) {
    if (!TakeReply(reply.result)) return;
    switch (reply.kind) {
        case 1:
            m_pPerson->OnList1Result(reply);
            break;
        case 2:
            m_pPerson->OnList2Result(reply);
            break;
        case 3:
            m_pGuild->OnList1Result(reply);
            break;
        case 4:
            m_pGuild->OnList2Result(reply);
            break;
        case 6:
            if (m_pAuto) m_pAuto->OnListResult(reply);
            break;
        default:
            break;
    }
}

void CUIBootyMgr::OnRecordListResult(const LootRecordReply& reply) {
    if (TakeReply(reply.result)) m_pRecord->OnRecordList(reply);
}

void CUIBootyMgr::OnBoxItemsResult(const LootBoxItemsReply& reply) {
    if (TakeReply(reply.result)) m_pAll->OnBoxItems(reply);
}

// Goes by the page on screen, since only pages 1 and 5 can take items. If the player has changed
// to another page meanwhile, the item is logged once and not placed.
void CUIBootyMgr::OnTakeItemResult(const LootTakeReply& reply) {
    if (!TakeReply(reply.result)) return;
    if (m_CurrentIndex == 1) {
        m_pPerson->OnTakeItemResult(reply);
    } else if (m_CurrentIndex == 5 && m_pAuto) {
        m_pAuto->OnTakeItemResult(reply);
    } else if (reply.item.type != 0) {
        ClientLogOnce("loot.take.elsewhere", "loot: an item taken while no take page is shown; not placed");
    }
}

// On success the records are fetched again; on failure the old ones stay and TakeReply has printed
// the reason.
void CUIBootyMgr::OnSettleResult(uint8_t result) {
    if (TakeReply(result)) m_pRecord->RequestCurrentPage();
}

bool CUIBootyMgr::OnLButtonDown() {
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}
bool CUIBootyMgr::OnLButtonUp() {
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}
bool CUIBootyMgr::OnMouseWheel(int delta) {
    return m_pCurrent && m_pCurrent->OnMouseWheel(delta);
}
bool CUIBootyMgr::IsMouseOver() {
    return m_pCurrent && m_pCurrent->IsMouseOver();
}

// The page sees the move, but the answer is always false, so the move is not reported as taken.
bool CUIBootyMgr::OnMouseMove() {
    if (m_pCurrent) m_pCurrent->OnMouseMove();
    return false;
}

void CUIBootyMgr::Update(float elapsedSeconds) {
    // Called for its side effect: the timeout runs out even when the player clicks nothing.
    IsBusy();
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CUIBootyMgr::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
}

// Showing the page is what empties it and sends its request.
void CUIBootyMgr::Show() {
    CUIBase::Show();
    if (m_pCurrent) m_pCurrent->Show();
}

// The page is hidden along with the window but stays current, so the next Show opens the same tab.
void CUIBootyMgr::Hide() {
    CUIBase::Hide();
    if (m_pCurrent) m_pCurrent->Hide();
    m_TooltipControl = -1;
    // A real close lets a request go that may never be answered; a tab switch keeps it.
    if (!m_Switching) SetBusy(false);
}

// Hidden pages move as well, so a tab switch keeps the window in place. The Auto page may be null,
// and the casts give the list one common pointer type.
void CUIBootyMgr::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    for (CUIBase* page : {static_cast<CUIBase*>(m_pAll.get()), static_cast<CUIBase*>(m_pPerson.get()),
                          static_cast<CUIBase*>(m_pGuild.get()), static_cast<CUIBase*>(m_pRecord.get()),
                          static_cast<CUIBase*>(m_pHelp.get()), static_cast<CUIBase*>(m_pAuto.get())})
        if (page) page->SetPosition(x, y);
}

// ---- messages ----

namespace {

std::vector<uint8_t> LootBody(CPacketReader* reader, size_t size, const char* what) {
    return ReadItemReplyBody(reader, size, what);
}

}  // namespace

// A notice answers no request, so the busy flag is left alone. Errors are printed only when the
// loot window exists, but a successful notice reaches the chat without it. The player who got the
// item sees its name, others a general line.
int Unflat_2401(CPacketReader* reader) {
    const std::vector<uint8_t> body = LootBody(reader, LootNotice::kSize, "loot notice");
    LootNotice notice;
    if (!ReadLootNotice(body.data(), body.size(), notice)) return 0;
    if (notice.result != 0) {
        if (CUIBootyMgr::Find()) CUIBootyMgr::ShowLootBoxError(notice.result);
        return 0;
    }
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CItemScript* script = catalogue ? catalogue->FindScript(notice.itemType) : nullptr;
    const CPlayer* local = CPlayer::GetLocalPlayer();
    // An unknown item type or no local player means no line at all, even the general one.
    if (!script || !local) return 0;
    if (notice.playerId == local->GetID().m_ID)
        LootLine("[" + script->m_Name + "] " + GameText(3713));
    else
        LootLine(GameText(3714));
    return 0;
}

// The body is read before the window is tested, so the message is taken from the reader even when
// nobody can use it.
int Unflat_2402(CPacketReader* reader) {
    const std::vector<uint8_t> body = LootBody(reader, LootListReply::kSize, "loot list");
    CUIBootyMgr* manager = CUIBootyMgr::Find();
    LootListReply reply;
    const bool whole = ReadLootListReply(body.data(), body.size(), reply);
    if (!manager) return 0;
    if (!whole) {
        // A cut reply still ends the wait.
        manager->SetBusy(false);
        return 0;
    }
    manager->OnListResult(reply);
    return 0;
}

int Unflat_2403(CPacketReader* reader) {
    const std::vector<uint8_t> body = LootBody(reader, LootRecordReply::kSize, "loot records");
    CUIBootyMgr* manager = CUIBootyMgr::Find();
    LootRecordReply reply;
    const bool whole = ReadLootRecordReply(body.data(), body.size(), reply);
    if (!manager) return 0;
    // The comma lowers the flag first and then returns 0, so an answer cut short does not keep the
    // window waiting for the timeout.
    if (!whole) return manager->SetBusy(false), 0;
    manager->OnRecordListResult(reply);
    return 0;
}

int Unflat_2404(CPacketReader* reader) {
    const std::vector<uint8_t> body = LootBody(reader, LootBoxItemsReply::kSize, "loot box");
    CUIBootyMgr* manager = CUIBootyMgr::Find();
    LootBoxItemsReply reply;
    const bool whole = ReadLootBoxItemsReply(body.data(), body.size(), reply);
    if (!manager) return 0;
    if (!whole) return manager->SetBusy(false), 0;
    manager->OnBoxItemsResult(reply);
    return 0;
}

int Unflat_2405(CPacketReader* reader) {
    const std::vector<uint8_t> body = LootBody(reader, LootTakeReply::kSize, "loot take");
    CUIBootyMgr* manager = CUIBootyMgr::Find();
    LootTakeReply reply;
    const bool whole = ReadLootTakeReply(body.data(), body.size(), reply);
    if (!manager) return 0;
    if (!whole) return manager->SetBusy(false), 0;
    manager->OnTakeItemResult(reply);
    return 0;
}

// Only the first byte, the result, is used. An empty body has no result to report and just ends
// the wait.
int Unflat_2406(CPacketReader* reader) {
    const std::vector<uint8_t> body = LootBody(reader, 18, "loot settle");
    CUIBootyMgr* manager = CUIBootyMgr::Find();
    if (!manager) return 0;
    if (body.empty()) return manager->SetBusy(false), 0;
    manager->OnSettleResult(body[0]);
    return 0;
}

// Connects each message id to its reader. The notice is missing from the list of sent ids because
// the client never requests it.
int RegisterLootMessages() {
    static const MessageFunctions kFunctions[] = {
        {kLootNoticeId, nullptr, nullptr, "Unflat_2401", Unflat_2401},
        {kLootListId, nullptr, nullptr, "Unflat_2402", Unflat_2402},
        {kLootRecordId, nullptr, nullptr, "Unflat_2403", Unflat_2403},
        {kLootBoxId, nullptr, nullptr, "Unflat_2404", Unflat_2404},
        {kLootTakeId, nullptr, nullptr, "Unflat_2405", Unflat_2405},
        {kLootSettleId, nullptr, nullptr, "Unflat_2406", Unflat_2406},
    };
    static const uint16_t kSent[] = {kLootListId, kLootRecordId, kLootBoxId, kLootTakeId, kLootSettleId};
    MarkSentMessages("loot window", kSent);
    return RegisterMessageFunctions(kFunctions);
}
