#pragma once
// The local player in a scene graph, its item slot manager as the local one, the fake dispatcher for
// the requests that put an item on hold, and the chat and bug-report recorders.
#include <cstdint>
#include <string>
#include <vector>

#include "ItemTestKit.h"
#include "entity/CBiotic.h"
#include "entity/CPlayer.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemResultMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/CPacketWriter.h"
#include "support/FakeItemDisposer.h"
#include "support/ItemLockInvariants.h"
#include "support/RecordingServices.h"
#include "world/SceneGraphClass.h"

namespace itemtest {

// A reply body of a fixed size with fields at their offsets (little-endian).
class ResultBody {
public:
    explicit ResultBody(size_t size) : m_Bytes(size, '\0') {}
    ResultBody& U8(size_t at, int v) {
        m_Bytes.at(at) = static_cast<char>(v);
        return *this;
    }
    ResultBody& U16(size_t at, uint32_t v) { return Le(at, v, 2); }
    ResultBody& U32(size_t at, uint32_t v) { return Le(at, v, 4); }
    ResultBody& Id(size_t at, const HalixID2& id) { return U32(at, id.m_Type).U32(at + 4, id.m_ID); }
    // A 55-byte item record: type, id, no options, inventory, slot, stack.
    ResultBody& Record(size_t at, const HalixID2& id, int inven, int slot, int stack) {
        return Id(at, id).U8(at + 44, inven).U8(at + 45, slot).U8(at + 46, stack);
    }
    const std::string& Bytes() const { return m_Bytes; }

private:
    ResultBody& Le(size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) m_Bytes.at(at + i) = static_cast<char>(v >> (8 * i));
        return *this;
    }
    std::string m_Bytes;
};

inline void Deliver(int (*read)(CPacketReader*), const std::string& body) {
    CPacketReader reader(static_cast<int>(body.size()), body.data());
    read(&reader);
}

class ItemResultsKit {
public:
    static constexpr uint32_t kPlayerType = 0x30080;

    ItemResultsKit() {
        const HalixID2 id(kPlayerType, 7);
        const D3DXVECTOR3 origin(0, 0, 0), rotation(0, 0, 0), scale(1, 1, 1);
        player.Setup(&id, "Arden", &origin, &rotation, &scale, 0, StateID(0x60006));
        player.AdvanceOutOfCombatTime(60.0f);  // long past its last fight
        SceneGraphClass::SetInstance(&graph);
        graph.AddEntity(&player);
        graph.SetLocalPlayerKey(id);
        items.Reset(&player);
        HalixItemSlotManager::SetLocal(&items);
    }
    ~ItemResultsKit() {
        HalixItemSlotManager::SetLocal(nullptr);
        items.ResetInvens();
        graph.SetLocalPlayerKey(HalixID2());
        graph.RemoveEntity(&player);
        GetItemResultHooks() = ItemResultHooks{};
        GetItemSlotHooks() = ItemSlotHooks{};
    }

    HalixItem* Put(uint32_t type, uint32_t id, int inven, int slot, int stack = 1) {
        return kit.Put(items, type, id, inven, slot, stack);
    }
    // The request that puts the item on hold, as the use operations send it.
    void Hold(HalixItem* item) {
        const char body[1] = {};
        ASSERT_TRUE(items.SendRequest(0x1400, body, sizeof(body), item, item->GetInven(), item->GetSlot()));
        ASSERT_TRUE(item->IsInUse());
    }
    std::vector<std::string> BrokenLocks() const { return testsupport::CheckItemLocks(items); }
    EntityStatRecord& Stats() { return *player.GetStats(); }

    ItemTestKit kit;
    SceneGraphClass graph{nullptr, nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          100.0f,  108140.0f, 15000.0f, 500.0f};
    CPlayer player;
    HalixItemSlotManager items;
    testsupport::FakeItemDisposer server;
    testsupport::RecordingChat chat;
};

}  // namespace itemtest
