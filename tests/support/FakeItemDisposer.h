#pragma once
// Stands in for the dispatcher on the item requests: records each request the item slot managers
// send, can refuse sends, and answers a request with a scripted reply through the client's own read
// function of that reply. Replies are written field by field from the reply layouts, for both styles.
// Header-only: only the item tests link the item library.
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"

namespace testsupport {

// A reply body of a fixed size; fields written at their offsets, little-endian.
class ItemReply {
public:
    explicit ItemReply(size_t size) : m_Bytes(size, '\0') {}
    ItemReply& U8(size_t at, int v) {
        m_Bytes.at(at) = static_cast<char>(v);
        return *this;
    }
    ItemReply& U32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) m_Bytes.at(at + i) = static_cast<char>(v >> (8 * i));
        return *this;
    }
    ItemReply& Id(size_t at, const HalixID2& id) { return U32(at, id.m_Type).U32(at + 4, id.m_ID); }
    // Bytes written as they are (a record of its own writer) from an offset.
    ItemReply& Raw(size_t at, const std::string& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) m_Bytes.at(at + i) = bytes[i];
        return *this;
    }
    const std::string& Bytes() const { return m_Bytes; }

private:
    std::string m_Bytes;
};

// The reply layouts of the equipment and movement messages.
namespace itemreply {
// 0x150B: result, type, id, (unused), equipment slot, 50-byte statistics.
inline ItemReply Equip(int result, const HalixID2& item, int equipSlot) {
    return ItemReply(61).U8(0, result).Id(1, item).U8(10, equipSlot);
}
// 0x150D: result, id at 5, target inventory and slot, statistics.
inline ItemReply UnEquip(int result, const HalixID2& item, int inven, int slot) {
    return ItemReply(61).U8(0, result).Id(1, item).U8(9, inven).U8(10, slot);
}
// 0x150F: result, bag item, its inventory and slot, equipped item, equipment slot, statistics.
inline ItemReply ExchangeEquip(int result, const HalixID2& stored, int inven, int slot,
                               const HalixID2& equipped, int equipSlot) {
    return ItemReply(71)
        .U8(0, result)
        .Id(1, stored)
        .U8(9, inven)
        .U8(10, slot)
        .Id(11, equipped)
        .U8(20, equipSlot);
}
// 0x1507: result, id at 5, final inventory at 19, final slot at 20.
inline ItemReply Move(int result, const HalixID2& item, int inven, int slot) {
    return ItemReply(21).U8(0, result).Id(1, item).U8(19, inven).U8(20, slot);
}
// 0x150A: result, first item, inventory, first slot, second item, second slot.
inline ItemReply Swap(int result, const HalixID2& first, int inven, int slot1, const HalixID2& second,
                      int slot2) {
    return ItemReply(21).U8(0, result).Id(1, first).U8(9, inven).U8(10, slot1).Id(11, second).U8(20, slot2);
}
// 0x1508 and 0x1509: source, its place and stack left; new (or target) item, its place and stack.
inline ItemReply Split(int result, const HalixID2& source, int inven, int slot, int left,
                       const HalixID2& made, int targetInven, int targetSlot, int stack) {
    return ItemReply(23)
        .U8(0, result)
        .Id(1, source)
        .U8(9, inven)
        .U8(10, slot)
        .U8(11, left)
        .Id(12, made)
        .U8(20, targetInven)
        .U8(21, targetSlot)
        .U8(22, stack);
}
// 0x1502 and 0x1512: result, item, inventory, slot, remaining stack.
inline ItemReply Drop(int result, const HalixID2& item, int inven, int slot, int remaining) {
    return ItemReply(12).U8(0, result).Id(1, item).U8(9, inven).U8(10, slot).U8(11, remaining);
}
// 0x1413: sequence, result, potion, place, hit points (now, maximum, restored), mana (the same), stack.
struct PotionValues {
    uint32_t sequence = 1;
    int32_t hp = 0, maxHp = 0, hpRestored = 0, mp = 0, maxMp = 0, mpRestored = 0;
};
inline ItemReply PotionUsed(int result, const HalixID2& item, int inven, int slot, const PotionValues& v,
                            int stack) {
    return ItemReply(40)
        .U32(0, v.sequence)
        .U8(4, result)
        .Id(5, item)
        .U8(13, inven)
        .U8(14, slot)
        .U32(15, static_cast<uint32_t>(v.hp))
        .U32(19, static_cast<uint32_t>(v.maxHp))
        .U32(23, static_cast<uint32_t>(v.hpRestored))
        .U32(27, static_cast<uint32_t>(v.mp))
        .U32(31, static_cast<uint32_t>(v.maxMp))
        .U32(35, static_cast<uint32_t>(v.mpRestored))
        .U8(39, stack);
}
// 0x2311: result, two unread words, item id at 9, entry count at 13, five 9-byte entries from 14
// (socket index, item type, value); entries past the given ones stay zero.
struct SocketEntryBytes {
    int index = 0;
    int32_t itemType = 0;
    int32_t value = 0;
};
inline ItemReply SocketContents(int result, uint32_t itemId, int count,
                                std::vector<SocketEntryBytes> entries) {
    ItemReply reply(59);
    reply.U8(0, result).U32(1, 0xDEADBEEF).U32(5, 0xFEEDFACE).U32(9, itemId).U8(13, count);
    for (size_t k = 0; k < entries.size() && k < 5; ++k) {
        const size_t at = 14 + 9 * k;
        reply.U8(at, entries[k].index)
            .U32(at + 1, static_cast<uint32_t>(entries[k].itemType))
            .U32(at + 5, static_cast<uint32_t>(entries[k].value));
    }
    return reply;
}
}  // namespace itemreply

class FakeItemDisposer {
public:
    struct Sent {
        uint16_t id;
        std::string body;
    };

    FakeItemDisposer() {
        GetItemSlotHooks().send = [this](uint16_t id, const void* payload, size_t size) {
            if (m_FailSends > 0) {
                --m_FailSends;
                return 1;
            }
            sent.push_back({id, std::string(static_cast<const char*>(payload), size)});
            auto it = m_Script.find(id);
            if (it != m_Script.end() && !it->second.empty()) {
                m_Due.push_back({id, it->second.front()});
                it->second.pop_front();
            }
            return 0;
        };
    }
    ~FakeItemDisposer() { GetItemSlotHooks().send = nullptr; }
    FakeItemDisposer(const FakeItemDisposer&) = delete;
    FakeItemDisposer& operator=(const FakeItemDisposer&) = delete;

    // The next n sends fail (nothing goes out).
    void FailSends(int n) { m_FailSends = n; }
    // The server answers the next request of this id with this reply.
    void Script(uint16_t requestId, const ItemReply& reply) { m_Script[requestId].push_back(reply.Bytes()); }
    // Delivers the replies of the requests sent so far, in order; returns how many.
    int Pump() {
        int delivered = 0;
        while (!m_Due.empty()) {
            const Sent due = m_Due.front();
            m_Due.pop_front();
            Deliver(due.id, due.body);
            ++delivered;
        }
        return delivered;
    }
    // A reply the server sends unasked (or a cut one), read by the function the client registers.
    static void Deliver(uint16_t id, const std::string& body) {
        RegisterItemMessages();
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        for (const ProtocolCatalogueEntry& entry : ProtocolCatalogue())
            if (entry.id == id && entry.read) {
                entry.read(&reader);
                return;
            }
    }

    std::vector<Sent> sent;

private:
    int m_FailSends = 0;
    std::map<uint16_t, std::deque<std::string>> m_Script;
    std::deque<Sent> m_Due;
};

}  // namespace testsupport
