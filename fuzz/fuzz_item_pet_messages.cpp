// The item-pet replies and notices (0x0101-0x0123) with hostile bodies reaching the program's readers, the
// pet window manager and the pet that follows the local player on a flat world, with a loot pet item and
// a food in the bag. The first byte picks the id, the second whether the body is cut or padded to its
// fixed size (so the handlers behind the size check are reached), the rest is the body.
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "entity/ItemPetEntity.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/ScopedFeatures.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "tables/EntityScript.h"
#include "windows/pets/CUIPetMgr.h"
#include "windows/pets/ItemPetMessages.h"

namespace {

// Delivers one item-pet message per input and then runs the pet's own updates, so that damage done
// by a message shows when the pet next moves. PetClient is built once and holds the scripts, the
// local player, the bag and the pet manager. Populate restores the two bag items and brings the
// pet to the state the second byte asks for. After delivery the pet is looked up afresh, updated
// if present, and fading pets are advanced in either case.
constexpr uint32_t kPlayer = 0x30100, kPetScript = 0x3E0004, kPetItem = 0x3E0101, kFood = 0x3F0001;
constexpr uint16_t kIds[] = {0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 0x0107, 0x0108, 0x0109, 0x010A,
                             0x010B, 0x010C, 0x010D, 0x010E, 0x010F, 0x0110, 0x0111, 0x0112, 0x0113, 0x0114,
                             0x0115, 0x0119, 0x011A, 0x011B, 0x011C, 0x011D, 0x0120, 0x0121, 0x0122, 0x0123};

struct PetClient {
    PetClient() {
        for (auto [type, kind] : {std::pair{kPetItem, 93}, std::pair{kFood, 72}}) {
            auto script = std::make_unique<CItemScript>();
            script->m_Type = type;
            script->m_Name = "item";
            script->m_Attributes.Set(kItemAttrKind, kind);
            script->m_Attributes.Set(42, 1);
            // The table holds a raw pointer; the items vector owns the script and must outlive its
            // use.
            catalogue.GetScriptTable()->m_Scripts[static_cast<int32_t>(type)] = script.get();
            items.push_back(std::move(script));
        }
        scripts.RegisterScript(kPlayer, std::make_unique<PlayerScript>());
        auto pet = std::make_unique<PetAsItemScript>();
        pet->m_Type = kPetScript;
        pet->m_PetAbility = 4;
        scripts.RegisterScript(kPetScript, std::move(pet));
        // Player and pet scripts are registered before the table is made the current one, and both
        // steps come before the player is set up.
        EntityTemplateDb::SetScriptTable(&scripts);
        const HalixID2 key(kPlayer, 77);
        const D3DXVECTOR3 at(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), one(1, 1, 1);
        me.Setup(&key, "Me", &at, &rot, &one, 0, StateID(0x60006));
        world.graph.AddEntity(&me);
        world.graph.SetLocalPlayerKey(me.GetID());
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        // The hook captures this, so the client must never be destroyed while the hook is
        // installed; PetFuzzClient keeps it for the whole process.
        GetItemPetHooks().itemScript = [this](uint32_t type) { return catalogue.FindScript(type); };
        RegisterItemPetMessages();
    }
    void Populate(bool withPet) {
        for (auto [type, id, slot] : {std::tuple{kPetItem, 7u, 24}, std::tuple{kFood, 8u, 25}})
            if (!slots.FindItemByID(id)) {
                HalixItem* item = catalogue.CreateItemFromID(HalixID2(type, id));
                // A result of 1 means the slots hold the item now; otherwise ownership stays here
                // and the item is deleted to avoid a leak.
                if (item && slots.SetItem(1, slot, item, nullptr) != 1) delete item;
            }
        // Repeated each time because item 7 may have been removed and made anew, which would leave
        // the manager with an old pointer.
        manager.SetPetItem(slots.FindItemByID(7));
        // The FindItemPet test keeps a pet that survived the last input instead of adding a second
        // one.
        if (withPet && !FindItemPet(&me)) CreateItemPet(&me, 4, 1, true, -1, -1);
        if (!withPet) DetachItemPet(&me, false, false);
    }

    testsupport::FlatEntityWorld world;
    CEntityFactory factory{0.1f};
    testsupport::ScopedFeatures features{{4, 1}, {77, 1}, {167, 1}, {174, 1}, {191, 1}, {197, 1}};
    HalixItemManager catalogue{"no-such-data-folder"};
    std::vector<std::unique_ptr<CItemScript>> items;
    CEntityScriptTable scripts{""};
    CPlayer me;
    HalixItemSlotManager slots;
    testsupport::FakeItemDisposer sends;
    CUIPetMgr manager{nullptr};
};

PetClient& PetFuzzClient() {
    static PetClient* client = new PetClient;
    return *client;
}

// Shifts fix the byte order whatever the host: 0x3E0101 becomes 01 01 3E 00.
std::string PetLe32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

std::vector<std::string> PetSeeds() {
    // Ten bytes: type, id 7, then 1 and 0x18 (24), the same container and slot Populate passes to
    // SetItem, so the reference matches the item in the bag.
    const std::string ref = PetLe32(kPetItem) + PetLe32(7) + "\x01\x18";
    return {std::string("\x00\x01", 2) + std::string(38, '\x05'),
            std::string("\x01\x01\x00", 3) + ref + std::string("\x00\x01\x00\x00\x00\x00", 6),
            std::string("\x02\x01\x00", 3) + ref,
            std::string("\x03\x01\x00", 3) + PetLe32(8).substr(0, 3) + std::string("\x00\x00\x00\x02", 4),
            std::string("\x05\x01", 2) + ref,
            std::string("\x16\x01\x00", 3) + std::string(60, '\x01'),
            std::string("\x18\x01", 2) + PetLe32(kPlayer) + PetLe32(77) + std::string(16, '\x00'),
            std::string("\x0B\x00", 2) + "\x01"};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_item_pet_messages, PetSeeds) {
    if (size < 2) return 0;
    PetClient& client = PetFuzzClient();
    const uint16_t id = kIds[data[0] % (sizeof kIds / sizeof kIds[0])];
    // Two bits of the second byte are used independently: 0x01 keeps the pet and fits the body to
    // its size, 0x02 removes the pet and leaves the length raw, 0x03 does both. The seeds all have
    // bit 1 clear, so they run with a pet.
    client.Populate((data[1] & 2) == 0);
    client.sends.sent.clear();
    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    if (data[1] & 1) body.resize(ItemPetBodySize(id), '\0');
    testsupport::FakeItemDisposer::Deliver(id, body);
    // The message may have removed or replaced the pet, so a pointer taken before delivery could
    // be stale.
    if (ItemPetEntity* pet = FindItemPet(&client.me)) {
        UpdateItemPetFollow(&client.me);
        pet->ProcessUpdateEvent();
    }
    UpdateFadingItemPets();
    return 0;
}
