/*
 * Holds the client's copy of the guild warehouse and turns player actions into requests and server
 * replies into changes. The Try methods check the places, the tab group and the permission, then
 * only send; the local slots change when the matching reply reaches a Result method. The network
 * functions at the end pick fields out of fixed-size bodies and reach the warehouse through
 * g_pWareHouse. On the wire a tab travels as a code, which TabOfCode and CodeOfTab translate.
 * Items are raw pointers owned by their slots, and the mouse may point at one too, so it lets go
 * before a delete.
 */
#include "item/CItemStorages.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "item/GR_Item.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemStorageLinks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"

namespace {

constexpr int kWareHouseResultWrongGroup = 101;
constexpr int kWareHouseResultNoPermission = 110;
constexpr int kWareHouseResultBadCount = 90;
constexpr int kWareHouseMoneyChatKind = 12;
// A tab reply has room for one 55-byte record per slot after its 11 leading bytes: 11 + 30 * 55 =
// 1661 bytes.
constexpr size_t kWareHouseRecords = 30;
constexpr size_t kWareHouseRecordSize = 55;

CGuildWareHouse* g_pWareHouse = nullptr;

void ShowGuildResult(int code) {
    if (auto& show = GetItemStorageLinks().showGuildResult) show(code);
}

std::string StorageText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

// Lowest byte first: 0x12345678 goes out as 78 56 34 12.
void PutU32(std::vector<uint8_t>& body, uint32_t v) {
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Every warehouse request starts with the item's type and id.
std::vector<uint8_t> ItemRequestBody(uint32_t itemType, uint32_t itemId) {
    std::vector<uint8_t> body;
    PutU32(body, itemType);
    PutU32(body, itemId);
    return body;
}

// An item a reply took out of the warehouse: the mouse lets go of it first.
void DeleteTakenItem(HalixItem* item) {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance(); mouse && mouse->m_pHeldItem == item)
        mouse->ResetHeld();
    delete item;
}

// The low half comes first. Reading the halves in separate statements fixes their order, which one
// combined expression would not guarantee.
int64_t StorageI64(ByteReader& r, size_t at) {
    r.Seek(at);
    const uint64_t low = r.U32();
    const uint64_t high = r.U32();
    return static_cast<int64_t>((high << 32) | low);
}

// Seeks on each call, so several calls can stand in one argument list, whose evaluation order C++
// leaves open.
uint32_t StorageU32(ByteReader& r, size_t at) {
    r.Seek(at);
    return r.U32();
}

bool SendStorageMessage(uint16_t id, const std::vector<uint8_t>& body) {
    return SendItemMessage(id, body.data(), body.size()) == 0;
}

}  // namespace

// ---- guild warehouse ----

CGuildWareHouse::CGuildWareHouse() : CInventorySlotManager(kTabs) {
    // Activation marks the tabs as built-in, so DeactivateInven refuses them and their 30 slots
    // stay usable while empty.
    for (int tab = 0; tab < kTabs; ++tab) ActivateInven(tab, kSlots);
    g_pWareHouse = this;
}

CGuildWareHouse::~CGuildWareHouse() {
    FreeInvens();
    // A newer warehouse may have taken over the pointer, and then it must stay.
    if (g_pWareHouse == this) g_pWareHouse = nullptr;
}

CGuildWareHouse* CGuildWareHouse::GetInstance() {
    return g_pWareHouse;
}

// Two code ranges map onto one run of tabs: 151 to 159 become 0 to 8, and 170 to 172 become 9 to
// 11. Any other code gives 255, which later range checks refuse.
int CGuildWareHouse::TabOfCode(int code) {
    if (code >= 151 && code <= 159) return code - 151;
    if (code >= 170 && code <= 172) return code - 161;
    return kNoTab;
}

int CGuildWareHouse::CodeOfTab(int tab) {
    if (tab >= 0 && tab <= 8) return tab + 151;
    if (tab >= 9 && tab <= 11) return tab + 161;
    return kNoTab;
}

// Two tabs outside both ranges would share group -1, so the first test keeps them from counting as
// the same group.
bool CGuildWareHouse::IsSameTabGroup(int a, int b) {
    const auto group = [](int tab) { return tab >= 0 && tab <= 8 ? 0 : tab >= 9 && tab <= 11 ? 1 : -1; };
    return group(a) >= 0 && group(a) == group(b);
}

bool CGuildWareHouse::GroupAllows(int fromTab, int toTab) {
    if (IsSameTabGroup(fromTab, toTab)) return true;
    ShowGuildResult(kWareHouseResultWrongGroup);
    return false;
}

bool CGuildWareHouse::Permitted() {
    auto& permitted = GetItemStorageLinks().wareHouseMovePermitted;
    if (permitted && permitted()) return true;
    ShowGuildResult(kWareHouseResultNoPermission);
    return false;
}

// Returns 255 when the tab is full or invalid, not the -1 of FindEmptySlot, so the result compares
// with kNoSlot.
int CGuildWareHouse::FindEmptySlotInTab(int tab) const {
    if (tab < 0 || tab >= kTabs) return kNoSlot;
    for (int s = 0; s < kSlots; ++s)
        if (!GetItem(tab, s)) return s;
    return kNoSlot;
}

// Searches up to 12 * 30 = 360 places in tab order and writes tab and slot only on a hit, so
// callers must test the returned pointer first.
HalixItem* CGuildWareHouse::FindItemById(uint32_t itemId, int* tab, int* slot) const {
    for (int t = 0; t < kTabs; ++t)
        for (int s = 0; s < kSlots; ++s)
            if (HalixItem* item = GetItem(t, s); item && item->GetID().m_ID == itemId) {
                if (tab) *tab = t;
                if (slot) *slot = s;
                return item;
            }
    return nullptr;
}

void CGuildWareHouse::ClearTab(int tab) {
    if (tab < 0 || tab >= kTabs) return;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    for (int s = 0; s < kSlots; ++s)
        if (HalixItem* item = TakeItem(tab, s)) {
            if (mouse && mouse->m_pHeldItem == item) mouse->ResetHeld();
            delete item;
        }
}

HalixItem* CGuildWareHouse::TakeItem(int tab, int slot) {
    HalixItem* item = GetItem(tab, slot);
    if (item) RemoveItem(tab, slot);
    return item;
}

// Ownership passes in here whatever happens: the item ends up in the slot or is deleted, so
// callers must not use the pointer afterwards unless they know that the place was free.
void CGuildWareHouse::PlaceOrDrop(HalixItem* item, int tab, int slot) {
    if (!item) return;
    if (!PutItem(tab, slot, item)) {
        ClientLog("guild warehouse: item %u for tab %d slot %d has no place; dropped", item->GetID().m_ID,
                  tab, slot);
        if (CMouseHandler* mouse = CMouseHandler::GetInstance(); mouse && mouse->m_pHeldItem == item)
            mouse->ResetHeld();
        delete item;
        return;
    }
    item->SetInven(tab);
    item->SetSlot(slot);
}

bool CGuildWareHouse::AddItemFromGR(const GR_Item& record, int tab, int slot) {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // The place is checked before the item is created, so PlaceOrDrop does not have to discard it.
    if (!catalogue || tab < 0 || tab >= kTabs || slot < 0 || slot >= kSlots || GetItem(tab, slot))
        return false;
    HalixItem* item = catalogue->CreateItemFromGR(record);
    if (!item) return false;
    PlaceOrDrop(item, tab, slot);
    return true;
}

bool CGuildWareHouse::TryMoveItem(uint32_t itemType, uint32_t itemId, int fromTab, int fromSlot, int toTab,
                                  int toSlot) {
    if (toSlot == kNoSlot) toSlot = FindEmptySlotInTab(toTab);
    // The group is tested before the permission, so a move that fails both shows 101 and not 110.
    if (!GetItem(fromTab, fromSlot) || !GroupAllows(fromTab, toTab) || !Permitted()) return false;
    std::vector<uint8_t> body = ItemRequestBody(itemType, itemId);
    // Tabs go out as codes: tab 9 slot 5 to tab 10 slot 0 is sent as 170, 5, 171, 0 after the
    // eight bytes of type and id.
    for (int v : {CodeOfTab(fromTab), fromSlot, CodeOfTab(toTab), toSlot})
        body.push_back(static_cast<uint8_t>(v));
    return SendStorageMessage(kMoveMessage, body);
}

bool CGuildWareHouse::TrySplitItem(uint32_t itemType, uint32_t itemId, int fromTab, int fromSlot, int toTab,
                                   int toSlot, int count) {
    if (toSlot == kNoSlot) toSlot = FindEmptySlotInTab(toTab);
    const HalixItem* source = GetItem(fromTab, fromSlot);
    if (!source) return false;
    // A count below 1 is reported with code 90, while one above 255 is refused silently.
    if (count <= 0) {
        ShowGuildResult(kWareHouseResultBadCount);
        return false;
    }
    // One byte on the wire; the server judges the count against the stack.
    if (count > 255) return false;
    if (!GroupAllows(fromTab, toTab) || !Permitted()) return false;
    std::vector<uint8_t> body = ItemRequestBody(itemType, itemId);
    for (int v : {CodeOfTab(fromTab), fromSlot, CodeOfTab(toTab), toSlot, count})
        body.push_back(static_cast<uint8_t>(v));
    return SendStorageMessage(kSplitMessage, body);
}

bool CGuildWareHouse::TryMergeItem(uint32_t itemType, uint32_t itemId, int fromTab, int fromSlot,
                                   uint32_t targetId, int toTab, int toSlot, int count) {
    const HalixItem* source = GetItem(fromTab, fromSlot);
    const HalixItem* target = GetItem(toTab, toSlot);
    // A merge must take the whole source stack, and the sum may not pass the target's attribute
    // 10: with 100 there, 80 in the target and 30 to add give 110, so nothing is sent. These
    // refusals show no code.
    if (!source || !target || count < source->GetCurStack() || count > 255 ||
        target->GetCurStack() + count > target->GetAttribute(10))
        return false;
    if (!GroupAllows(fromTab, toTab) || !Permitted()) return false;
    std::vector<uint8_t> body = ItemRequestBody(itemType, itemId);
    body.push_back(static_cast<uint8_t>(CodeOfTab(fromTab)));
    body.push_back(static_cast<uint8_t>(fromSlot));
    PutU32(body, targetId);
    for (int v : {CodeOfTab(toTab), toSlot, count}) body.push_back(static_cast<uint8_t>(v));
    return SendStorageMessage(kMergeMessage, body);
}

bool CGuildWareHouse::TrySwapItem(uint32_t itemType, uint32_t itemId, int fromTab, int fromSlot,
                                  uint32_t otherId, int toTab, int toSlot) {
    if (!GetItem(fromTab, fromSlot) || !GetItem(toTab, toSlot)) return false;
    if (!GroupAllows(fromTab, toTab) || !Permitted()) return false;
    std::vector<uint8_t> body = ItemRequestBody(itemType, itemId);
    body.push_back(static_cast<uint8_t>(CodeOfTab(fromTab)));
    body.push_back(static_cast<uint8_t>(fromSlot));
    PutU32(body, otherId);
    body.push_back(static_cast<uint8_t>(CodeOfTab(toTab)));
    body.push_back(static_cast<uint8_t>(toSlot));
    return SendStorageMessage(kSwapMessage, body);
}

void CGuildWareHouse::MoveItemResult(int result, uint32_t itemId, int code, int slot) {
    if (result != 0) {
        ShowGuildResult(result);
        return;
    }
    int tab = 0, from = 0;
    if (!FindItemById(itemId, &tab, &from)) return;
    const int to = TabOfCode(code);
    // A place outside the warehouse or taken keeps the item where it is.
    if (to == kNoTab || slot < 0 || slot >= kSlots || GetItem(to, slot)) return;
    PlaceOrDrop(TakeItem(tab, from), to, slot);
}

void CGuildWareHouse::SplitItemResult(int result, uint32_t sourceId, int sourceStack, uint32_t newId,
                                      int code, int slot, int newStack) {
    if (result != 0) {
        ShowGuildResult(result);
        return;
    }
    int tab = 0, sourceSlot = 0;
    HalixItem* source = FindItemById(sourceId, &tab, &sourceSlot);
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!source || !catalogue) return;
    // Read now, because the source may be deleted below and the new stack needs its type.
    const uint32_t type = source->GetID().m_Type;
    // A split of the whole stack moves it all: no empty stack stays behind.
    if (sourceStack <= 0) {
        TakeItem(tab, sourceSlot);
        DeleteTakenItem(source);
    } else {
        source->SetCurStack(sourceStack, "GuildWareHouse Split");
    }
    HalixItem* created = catalogue->CreateItemFromID(HalixID2(type, newId));
    if (!created) return;
    created->SetCurStack(newStack, "GuildWareHouse Split");
    // Splitting 20 off 50 arrives as sourceStack 30 and newStack 20. An unknown code becomes tab
    // 255, and the new item is then deleted.
    PlaceOrDrop(created, TabOfCode(code), slot);
}

void CGuildWareHouse::MergeItemResult(int result, uint32_t sourceId, int sourceStack, uint32_t targetId,
                                      int targetStack) {
    if (result != 0) {
        ShowGuildResult(result);
        return;
    }
    int tab = 0, slot = 0;
    // Only a remaining stack of 0 removes the source. The target is updated even when the source
    // is not found, since the reply carries its final stack.
    if (HalixItem* source = FindItemById(sourceId, &tab, &slot); source && sourceStack == 0) {
        TakeItem(tab, slot);
        DeleteTakenItem(source);
    }
    if (HalixItem* target = FindItemById(targetId)) target->SetCurStack(targetStack, "GuildWareHouse Merge");
}

void CGuildWareHouse::SwapItemResult(int result, uint32_t firstId, int firstCode, int firstSlot,
                                     uint32_t secondId, int secondCode, int secondSlot) {
    if (result != 0) {
        ShowGuildResult(result);
        return;
    }
    int tabA = 0, slotA = 0, tabB = 0, slotB = 0;
    HalixItem* first = FindItemById(firstId, &tabA, &slotA);
    HalixItem* second = FindItemById(secondId, &tabB, &slotB);
    const int toA = TabOfCode(firstCode), toB = TabOfCode(secondCode);
    // Everything is checked before an item leaves its slot. Equal items or equal places would end
    // with one item placed twice or the second one deleted.
    if (!first || !second || first == second || toA == kNoTab || toB == kNoTab || firstSlot < 0 ||
        firstSlot >= kSlots || secondSlot < 0 || secondSlot >= kSlots ||
        (toA == toB && firstSlot == secondSlot))
        return;
    // Both must be out before either is placed: with A in slot 3 and B in slot 7 of one tab, each
    // would find the other in its new slot.
    TakeItem(tabA, slotA);
    TakeItem(tabB, slotB);
    // Whatever else lay at the new places has been overtaken by the swap.
    for (auto [tab, slot] : {std::pair{toA, firstSlot}, std::pair{toB, secondSlot}})
        if (HalixItem* stale = TakeItem(tab, slot)) DeleteTakenItem(stale);
    PlaceOrDrop(first, toA, firstSlot);
    PlaceOrDrop(second, toB, secondSlot);
}

std::string CGuildWareHouse::MoneyMessage(int kind, int64_t amount, int64_t money) {
    // Negating in unsigned arithmetic also covers the lowest int64_t value, whose positive form
    // does not fit; -500 gives 500.
    const uint64_t magnitude =
        amount < 0 ? static_cast<uint64_t>(0) - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    char line[512];
    switch (kind) {
        case 6:
            std::snprintf(line, sizeof line, "%s %" PRIu64 " %s", StorageText(950).c_str(),
                          static_cast<uint64_t>(amount), StorageText(951).c_str());
            break;
        case 12:
            std::snprintf(line, sizeof line, "%" PRIu64 " %s", static_cast<uint64_t>(amount),
                          StorageText(951).c_str());
            break;
        case 16:
            std::snprintf(line, sizeof line, "%s %" PRIu64 " %s", StorageText(948).c_str(), magnitude,
                          StorageText(949).c_str());
            break;
        case 17:
            std::snprintf(line, sizeof line, "%s %" PRIu64 " %s", StorageText(947).c_str(), magnitude,
                          StorageText(949).c_str());
            break;
        case 26:
        case 27:
            // An empty line tells ShowMoneyMessage to add nothing to the chat.
            return {};
        default:
            std::snprintf(line, sizeof line, "%s %" PRIu64 " %s", StorageText(946).c_str(),
                          static_cast<uint64_t>(money), StorageText(945).c_str());
            break;
    }
    return line;
}

void CGuildWareHouse::ShowMoneyMessage(int kind, int64_t amount, int64_t money) {
    const std::string line = MoneyMessage(kind, amount, money);
    if (!line.empty()) Services().Chat().AddSystemMessage(line.c_str(), kWareHouseMoneyChatKind);
}

// ---- guild warehouse read functions ----

int Unflat_1D20(CPacketReader* reader) {
    const std::vector<uint8_t> body =
        ReadItemReplyBody(reader, 11 + kWareHouseRecords * kWareHouseRecordSize, "guild warehouse tab");
    if (body.empty()) return 0;
    // Byte 0 is the result, 1 to 8 the money, 9 the tab code and 10 the record count. A failure
    // leaves the tab as it was.
    if (body[0] != 0) {
        ShowGuildResult(body[0]);
        return 0;
    }
    CGuildWareHouse* wareHouse = CGuildWareHouse::GetInstance();
    if (!wareHouse) return 0;
    ByteReader r(body.data(), body.size());
    // Must come before the records are added, because AddItemFromGR refuses a filled slot.
    wareHouse->ClearTab(CGuildWareHouse::TabOfCode(body[9]));
    wareHouse->SetMoney(StorageI64(r, 1));
    // The cap keeps the last record inside the body, whatever the count byte says.
    const size_t count = std::min<size_t>(body[10], kWareHouseRecords);
    for (size_t i = 0; i < count; ++i) {
        // Each record names its own tab and slot; the one at index 2 starts at 11 + 2 * 55 = 121.
        const GR_Item record = ReadItemRecordAt(r, 11 + i * kWareHouseRecordSize);
        wareHouse->AddItemFromGR(record, CGuildWareHouse::TabOfCode(record.inven), record.slot);
    }
    return 0;
}

int Unflat_1D23(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 9, "guild warehouse money");
    if (body.empty() || body[0] != 0) return 0;
    ByteReader r(body.data(), body.size());
    if (CGuildWareHouse* wareHouse = CGuildWareHouse::GetInstance()) wareHouse->SetMoney(StorageI64(r, 1));
    return 0;
}

namespace {

// A move, split, merge or swap answer: to the warehouse when there is one, else only its failure shown.
template <class Apply>
int GuildWareHouseItemReply(CPacketReader* reader, size_t size, const char* what, Apply apply) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, size, what);
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    // With a warehouse, the Result method shows a failure code itself; the branch below covers the
    // case without one, so the code is shown once.
    if (CGuildWareHouse* wareHouse = CGuildWareHouse::GetInstance())
        apply(*wareHouse, body, r);
    else if (body[0] != 0)
        ShowGuildResult(body[0]);
    return 0;
}

}  // namespace

int Unflat_1D25(CPacketReader* reader) {
    return GuildWareHouseItemReply(reader, 7, "guild warehouse move",
                                   [](CGuildWareHouse& w, auto& body, auto& r) {
                                       w.MoveItemResult(body[0], StorageU32(r, 1), body[5], body[6]);
                                   });
}

int Unflat_1D26(CPacketReader* reader) {
    return GuildWareHouseItemReply(reader, 15, "guild warehouse split",
                                   [](CGuildWareHouse& w, auto& body, auto& r) {
                                       // The source id sits at 1, its remaining stack at 7, the
                                       // new id at 8, then tab code, slot and stack; bytes 5 and 6
                                       // are not read.
                                       w.SplitItemResult(body[0], StorageU32(r, 1), body[7], StorageU32(r, 8),
                                                         body[12], body[13], body[14]);
                                   });
}

int Unflat_1D27(CPacketReader* reader) {
    return GuildWareHouseItemReply(
        reader, 15, "guild warehouse merge", [](CGuildWareHouse& w, auto& body, auto& r) {
            // Bytes 5, 6, 12 and 13 are not read, as both items are found by id.
            w.MergeItemResult(body[0], StorageU32(r, 1), body[7], StorageU32(r, 8), body[14]);
        });
}

int Unflat_1D28(CPacketReader* reader) {
    return GuildWareHouseItemReply(reader, 13, "guild warehouse swap",
                                   [](CGuildWareHouse& w, auto& body, auto& r) {
                                       // Two groups of six bytes follow the result, at 1 and at 7:
                                       // id, tab code and slot.
                                       w.SwapItemResult(body[0], StorageU32(r, 1), body[5], body[6],
                                                        StorageU32(r, 7), body[11], body[12]);
                                   });
}

int Unflat_1C1E(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 17, "guild money notice");
    CGuildWareHouse* wareHouse = CGuildWareHouse::GetInstance();
    if (body.empty() || !wareHouse) return 0;
    ByteReader r(body.data(), body.size());
    const int64_t money = StorageI64(r, 9);
    // Byte 0 is a message kind here, not a result, so a non-zero value is no failure. The money at
    // 9 is the new balance, stored whatever the kind.
    CGuildWareHouse::ShowMoneyMessage(body[0], StorageI64(r, 1), money);
    wareHouse->SetMoney(money);
    return 0;
}

// 0x1D24 has no function of its own and shares the one of 0x1D23, so both must keep the nine-byte
// layout.
int RegisterGuildWareHouseMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1D20, nullptr, nullptr, "Unflat_1D20", Unflat_1D20},
        {0x1D23, nullptr, nullptr, "Unflat_1D23", Unflat_1D23},
        {0x1D24, nullptr, nullptr, "Unflat_1D23", Unflat_1D23},
        {0x1D25, nullptr, nullptr, "Unflat_1D25", Unflat_1D25},
        {0x1D26, nullptr, nullptr, "Unflat_1D26", Unflat_1D26},
        {0x1D27, nullptr, nullptr, "Unflat_1D27", Unflat_1D27},
        {0x1D28, nullptr, nullptr, "Unflat_1D28", Unflat_1D28},
        {0x1C1E, nullptr, nullptr, "Unflat_1C1E", Unflat_1C1E},
    };
    return RegisterMessageFunctions(kFunctions);
}
