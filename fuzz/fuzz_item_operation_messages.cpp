// The item operation replies (0x142D time limit, 0x1446 target item, 0x181E experience recovery, 0x1444
// bank expansion item), a player's question (0x1405) and a statue's occupation state (0x181F) with hostile
// bodies, read by the functions the composition root registers, over a local player with a time-limited
// bag, a kind-130 item and a recovery item in the bag and another player in view. The first byte picks
// the id; the rest is the body.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzMessages.h"
#include "FuzzTarget.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "shell/MapLoginReceivers.h"
#include "support/FlatEntityWorld.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"

namespace {

// Sends one item operation reply per input to the registered readers, over a client that persists
// between inputs. OperationClient makes the item scripts by hand, puts two players in the world
// with hero as the local one, and installs the wiring and readers. Before each message Populate
// puts back bag items that earlier messages removed, so replies naming ids 7, 8 and 9 can find
// their target. Other state, such as open windows, is not reset.
constexpr uint16_t kIds[] = {0x142D, 0x1446, 0x181E, 0x1444, 0x1405, 0x181F};
constexpr uint32_t kBag = 0x2E0200, kCharm = 0x2E0130, kScroll = 0x2E0104;

struct OperationClient {
    OperationClient() {
        for (auto [type, kind, limit] :
             {std::tuple{kBag, 40, 1000060}, std::tuple{kCharm, 130, 0}, std::tuple{kScroll, 104, 30}}) {
            auto script = std::make_unique<CItemScript>();
            script->m_Type = type;
            script->m_Name = "item";
            script->m_Attributes.Set(kItemAttrKind, kind);
            script->m_Attributes.Set(78, limit);
            script->m_Attributes.Set(56, 1);
            script->m_Attributes.Set(23, 5000);
            // The script table gets a raw pointer while the scripts vector keeps ownership, so the
            // vector's entries must live as long as the catalogue is used.
            catalogue.GetScriptTable()->m_Scripts[static_cast<int32_t>(type)] = script.get();
            scripts.push_back(std::move(script));
        }
        const D3DXVECTOR3 pos(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        const HalixID2 id(0x30100, 77), other(0x30200, 31);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        healer.Setup(&other, "Mira", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.AddEntity(&healer);
        world.graph.SetLocalPlayerKey(id);
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = new CUIWindowMgr();
        // Created only when no message box manager exists yet.
        if (!CUIMsgBoxMgr::GetInstance()) new CUIMsgBoxMgr();
        RegisterAllProtocols();
        InstallMessageReaders();
        slots.Reset(&hero);
        HalixItemSlotManager::SetLocal(&slots);
    }
    // Safe to repeat: an item still found by its id is left alone, so no duplicates build up.
    // SetItem returning 1 means the slots took the item; on another result it is still ours and is
    // deleted here.
    void Populate() {
        for (auto [type, id, slot] :
             {std::tuple{kBag, 7u, 0}, std::tuple{kCharm, 8u, 1}, std::tuple{kScroll, 9u, 2}})
            if (!slots.FindItemByID(id)) {
                HalixItem* item = catalogue.CreateItemFromID(HalixID2(type, id));
                if (item && slots.SetItem(1, slot, item, nullptr) != 1) delete item;
            }
        // Set again on each input, since an earlier reply may have ended the use or the charm may
        // be newly made.
        if (HalixItem* charm = slots.FindItemByID(8)) charm->SetInUse(true);
    }

    testsupport::FlatEntityWorld world;
    HalixItemManager catalogue{"no-such-data-folder"};
    std::vector<std::unique_ptr<CItemScript>> scripts;
    CPlayer hero;
    CPlayer healer;
    HalixItemSlotManager slots;
    MapLoginReceivers receivers;
    CUIWindowMgr* windows = nullptr;
};

std::string Seed(int pick, std::vector<uint8_t> body) {
    return std::string(1, static_cast<char>(pick)) + std::string(body.begin(), body.end());
}

// References are written low byte first, type then id. In the 0x181E seeds 04 01 2E 00, 09 00 00
// 00 is kScroll with id 9, the item Populate puts in slot 2; in the last two seeds 00 02 03 00, 31
// is healer.
std::vector<std::string> OperationSeeds() {
    return {
        Seed(0, {0, 0, 0, 0, 7, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0}),
        Seed(0, {0, 0, 0, 0, 7, 0, 0, 0, 0, 14, 120, 0, 0, 0, 0, 0}),
        Seed(1, {0}),
        Seed(1, {0x21}),
        Seed(2, {0, 0x04, 0x01, 0x2E, 0, 9, 0, 0, 0, 1, 2, 0, 0, 0, 0}),
        Seed(2, {0, 0x04, 0x01, 0x2E, 0, 9, 0, 0, 0, 1, 2, 0, 0, 0xC0, 0x7F}),
        Seed(3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 72}),
        Seed(4, {0, 0x02, 0x03, 0, 31, 0, 0, 0, 0, 0x01, 0x03, 0, 77, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
        Seed(5, {0, 0x02, 0x03, 0, 31, 0, 0, 0, 0, 0x10, 0, 0}),
    };
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_item_operation_messages, OperationSeeds) {
    if (size < 1) return 0;
    static OperationClient* client = new OperationClient;
    client->Populate();
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    // The modulo keeps any first byte in range: 13 % 6 is 1, which picks 0x1446. The size check
    // above makes data[0] readable; a one-byte input gives an empty body.
    const uint16_t id = kIds[data[0] % (sizeof kIds / sizeof kIds[0])];
    fuzzsupport::ReadMessage(id, body.data(), body.size());
    return 0;
}
