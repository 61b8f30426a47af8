// The socket table of the item catalogue: how many sockets an item has, what the server says they
// hold (asked with 0x2311), and the readers of the socket replies.
#include "item/ItemSockets.h"

#include <algorithm>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/CPendingProtocolList.h"
#include "net/messages/ProtocolCatalogue.h"
#include "tables/CItemScript.h"

namespace {

// Both ends belong to the range: only kinds 1 to 18 can have sockets, and every other kind counts
// as having none.
constexpr int32_t kSocketFirstKind = 1;
constexpr int32_t kSocketLastKind = 18;
// Used when only a type is known, since there is no item to supply its own selector option.
constexpr int kSocketTypeDigit = 4;
constexpr int32_t kSocketKindValue = 98;
constexpr size_t kSocketRequestSize = 12;
constexpr size_t kSocketClearedSize = 5;

// The socket number may come straight from a packet or a caller, so it is tested here before it is
// used to index the fixed array of entries.
bool SocketIndexValid(int n) {
    return n >= 0 && n < ItemSocketInfo::kEntryCount;
}

bool SocketKind(int32_t kind) {
    return kind >= kSocketFirstKind && kind <= kSocketLastKind;
}

// Digit n of the script's packed number, counted from the right; a selector of 0 or less, or a
// script without a packed number, gives the selector itself. Brought to the five sockets a record has.
int32_t SocketDigit(const CItemScript& script, int32_t n) {
    // A digit of 7 becomes 5 and a negative selector that comes back unchanged becomes 0.
    return std::clamp<int32_t>(script.GetPackedDigit(n), 0, ItemSocketInfo::kEntryCount);
}

void SocketPutU32(uint8_t* at, uint32_t v) {
    // Lowest byte first whatever the host's byte order: 0x11223344 is written as 44 33 22 11.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// The caller supplies the kind; the script is only asked for the digit. An unknown type gives 0.
int32_t HalixItemManager::GetSocketCountOfType(int32_t kind, uint32_t itemType) const {
    if (!SocketKind(kind)) return 0;
    const CItemScript* script = FindScript(itemType);
    return script ? SocketDigit(*script, kSocketTypeDigit) : 0;
}

// The item's own selector option picks the digit, so two items of one type can differ in their
// number of sockets.
int32_t HalixItemManager::GetSocketCount(const HalixItem* item) const {
    if (!item) return 0;
    const CItemScript* script = FindScript(item->GetID().m_Type);
    if (!script || !SocketKind(item->GetAttribute(kItemAttrKind))) return 0;
    return SocketDigit(*script, item->GetOption(kSocketSelectorOption));
}

// An item without sockets is ready at once, as there is nothing to ask the server; one with
// sockets waits until StoreSocketInfo has filed a record.
bool HalixItemManager::IsSocketInfoReady(const HalixItem* item) const {
    if (!item) return false;
    if (GetSocketCount(item) == 0) return true;
    return FindSocketInfo(item) != nullptr;
}

// Returns 0 both when the question was sent and when none was needed or allowed; any other value
// is the send's own result.
int HalixItemManager::RequestSocketInfo(const HalixItem* item, uint32_t ownerId) {
    if (!item) return 0;
    CPendingProtocolList* pending = CPendingProtocolList::GetInstance();
    // A hovered item asks every frame: one question at a time until its answer (or its expiry).
    if (pending && pending->IsPending(kSocketInfoMessage)) return 0;
    uint8_t body[kSocketRequestSize];
    SocketPutU32(body, ownerId);
    SocketPutU32(body + 4, item->GetID().m_Type);
    SocketPutU32(body + 8, item->GetID().m_ID);
    const int result = SendItemMessage(kSocketInfoMessage, body, sizeof body);
    // A failed send leaves no pending mark and no asked item, so a later call can try again.
    if (result != 0) return result;
    if (pending) pending->AddPending(kSocketInfoMessage);
    // StoreSocketInfo accepts a reply only for this id, so it has to be set for each question
    // sent.
    m_SocketAskedItem = item->GetID().m_ID;
    return 0;
}

void HalixItemManager::StoreSocketInfo(const uint8_t* reply, size_t size) {
    if (!reply || size < ItemSocketInfo::kReplySize) return;
    ByteReader r(reply, size);
    ItemSocketInfo info;
    r.Seek(ItemSocketInfo::kReplyIdAt);
    info.itemId = r.U32();
    // Once the asked item has been reset no id matches, so a repeated reply to the same question
    // is dropped too.
    if (m_SocketAskedItem != info.itemId) {
        ClientLogOnce("item.socket.unasked",
                      "items: socket reply for item %u, which was not asked about; ignored", info.itemId);
        return;
    }
    m_SocketAskedItem.reset();
    info.entryCount = r.U8();
    // A count of 7 reads five entries, while entryCount keeps the 7.
    const int carried = std::min<int>(info.entryCount, ItemSocketInfo::kEntryCount);
    for (int k = 0; k < carried; ++k) {
        // Entry k starts at 14 + 9k, so the last one starts at 50 and ends at 59, exactly the size
        // tested above.
        r.Seek(ItemSocketInfo::kReplyEntriesAt + ItemSocketInfo::kReplyEntrySize * static_cast<size_t>(k));
        const uint8_t index = r.U8();
        const int32_t type = r.I32();
        const int32_t value = r.I32();
        if (!SocketIndexValid(index)) {
            ClientLogOnce("item.socket.index", "items: socket reply for item %u names socket %d; ignored",
                          info.itemId, static_cast<int>(index));
            continue;
        }
        // Placed by the index in the entry, not by k: entries may come in any order, a repeated
        // index overwrites, and a socket not named stays all zero.
        info.entries[index] = {index, type, value};
    }
    m_SocketInfos.emplace(info.itemId, info);
}

// The pointer leads into the table itself, so it must not be kept across EraseSocketInfo.
const ItemSocketInfo* HalixItemManager::FindSocketInfo(uint32_t itemId) const {
    auto it = m_SocketInfos.find(itemId);
    return it != m_SocketInfos.end() ? &it->second : nullptr;
}

const ItemSocketInfo* HalixItemManager::FindSocketInfo(const HalixItem* item) const {
    return item ? FindSocketInfo(item->GetID().m_ID) : nullptr;
}

// Changes one entry of a record already held; without a record nothing is created, and the
// contents come from a later 0x2311 reply.
void HalixItemManager::SetSocketEntry(const uint8_t* record, size_t size) {
    if (!record || size < ItemSocketResultLayout::kSize) return;
    ByteReader r(record, size);
    r.Seek(ItemSocketResultLayout::kItemIdAt);
    const uint32_t itemId = r.U32();
    r.Seek(ItemSocketResultLayout::kItemTypeAt);
    const int32_t type = r.I32();
    r.Seek(ItemSocketResultLayout::kIndexAt);
    const uint8_t index = r.U8();
    const int32_t value = r.I32();
    auto it = m_SocketInfos.find(itemId);
    if (it == m_SocketInfos.end() || !SocketIndexValid(index)) return;
    it->second.entries[index] = {index, type, value};
}

// A value of 0 hides the entry's type, so callers get 0 for it just as for a missing record or a
// bad index.
int32_t HalixItemManager::GetSocketItemType(const HalixItem* item, int n) const {
    const ItemSocketInfo* info = FindSocketInfo(item);
    if (!info || !SocketIndexValid(n)) return 0;
    const ItemSocketEntry& entry = info->entries[static_cast<size_t>(n)];
    return entry.value != 0 ? entry.itemType : 0;
}

// The entry goes back to type 0 and value 0, for which GetSocketItemType returns 0.
void HalixItemManager::ClearSocketEntry(uint32_t itemId, int n) {
    auto it = m_SocketInfos.find(itemId);
    if (it == m_SocketInfos.end() || !SocketIndexValid(n)) return;
    it->second.entries[static_cast<size_t>(n)] = ItemSocketEntry{};
}

bool HalixItemManager::HasSameSocketKind(const HalixItem* item, uint32_t itemType, int n) const {
    const ItemSocketInfo* info = FindSocketInfo(item);
    const CItemScript* given = FindScript(itemType);
    if (!info || !given) return false;
    const int32_t kind = given->GetAttribute(kSocketKindValue);
    for (int k = 0; k < ItemSocketInfo::kEntryCount; ++k) {
        // Socket n is left out, so the piece it holds now does not clash with the one meant to go
        // there.
        if (k == n) continue;
        const CItemScript* held =
            FindScript(static_cast<uint32_t>(info->entries[static_cast<size_t>(k)].itemType));
        if (held && held->GetAttribute(kSocketKindValue) == kind) return true;
    }
    return false;
}

bool HalixItemManager::IsSocketEmpty(const HalixItem* item, int n) const {
    const ItemSocketInfo* info = FindSocketInfo(item);
    return info && SocketIndexValid(n) && info->entries[static_cast<size_t>(n)].itemType == -1;
}

void HalixItemManager::EraseSocketInfo(const HalixItem* item) {
    if (item) m_SocketInfos.erase(item->GetID().m_ID);
}

// A non-zero first byte is a result code to show, and the question is dropped; zero means that the
// contents follow.
int Unflat_2311(CPacketReader* reader) {
    const std::vector<uint8_t> body =
        ReadItemReplyBody(reader, ItemSocketInfo::kReplySize, "socket contents");
    if (HalixItemManager* catalogue = HalixItemManager::GetInstance()) {
        if (body[0] != 0) {
            catalogue->ShowSocketResult(body[0]);
            catalogue->ForgetSocketRequest();
        } else {
            catalogue->StoreSocketInfo(body.data(), body.size());
        }
    }
    // Done for refusals and ignored replies as well, because RequestSocketInfo sends nothing while
    // the mark stands.
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance())
        pending->RemovePending(HalixItemManager::kSocketInfoMessage);
    return 0;
}

int Unflat_2319(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kSocketClearedSize, "socket cleared");
    // Without a body there is no id or index to read. The index itself is checked by
    // ClearSocketEntry.
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t itemId = r.U32();
    const uint8_t index = r.U8();
    if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
        catalogue->ClearSocketEntry(itemId, index);
    return 0;
}

int RegisterItemSocketMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x2311, nullptr, nullptr, "Unflat_2311", Unflat_2311},
        {0x2319, nullptr, nullptr, "Unflat_2319", Unflat_2319},
    };
    return RegisterMessageFunctions(kFunctions);
}
