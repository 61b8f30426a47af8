// The player shop messages with hostile bodies: the own shop's results (0x1D01, 0x1D03, 0x1D05, 0x1D07),
// sale notices (0x1D0A) and take-back replies (0x1D0B); another player's shop list (0x1D0C) and purchase
// replies (0x1D09); the shop broadcasts (0x1D02, 0x1D04, 0x1D06, 0x1D08). A local player and a shop
// owner in a scene, bag items put up in the own shop, the other shop listed and a purchase waiting, with
// the program's store wiring. Also the trade search's result (0x1D0D) and ticket replies (0x144A), with a
// ticket request waiting; and the consignment market's list (0x1D19), register and cancel (0x1D1A, 0x1D1B),
// purchase (0x1D1C), storage item (0x1D1D) and money (0x1D1E) replies, with the register or the storage page
// shown (by the first byte's high bit) and a take-all under way. The first byte picks the id; the rest is the
// body.
#include <memory>
#include <string>
#include <vector>

#include "FuzzItemScripts.h"
#include "FuzzTarget.h"
#include "entity/CPlayer.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/GrItemBuilder.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/CEntityMessageRouter.h"
#include "net/NetEntityLink.h"
#include "shell/PlayerStoreWiring.h"
#include "support/FakeItemDisposer.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "ui/CMouseHandler.h"
#include "windows/market/CUIConsignmentSellMgr.h"
#include "windows/npc/CUIMyClientStore.h"
#include "windows/npc/CUIOtherClientStore.h"
#include "windows/npc/CUITradeSearch.h"
#include "world/SceneGraphClass.h"

namespace {

// A single client holds the scene, the bag, both shops, the trade search and the market, and lives
// for the whole run. Before each input it is topped up with whatever earlier messages took away,
// so that a reply finds the goods and requests it speaks of. The input's first byte then picks the
// id and the market page, and the rest is delivered as the body. The list builders serve both the
// client's own starting state and the seeds, so the two agree on item ids and slots.
constexpr uint32_t kPotion = 0x280002;
constexpr uint32_t kMe = 77, kOwner = 88;
// The seeds pick by position, so a new id belongs at the end: one put in the middle would shift
// the seeds after it to other messages. 0x1D1C is out of numeric order, at position 19.
constexpr uint16_t kIds[] = {0x1D01, 0x1D02, 0x1D03, 0x1D04, 0x1D05, 0x1D06, 0x1D07, 0x1D08, 0x1D09, 0x1D0A,
                             0x1D0B, 0x1D0C, 0x1D0D, 0x144A, 0x1D19, 0x1D1A, 0x1D1B, 0x1D1D, 0x1D1E, 0x1D1C};
constexpr uint32_t kTicket = 0x2B0001;

std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

// Three goods are written whatever the count says, so List(255) announces far more than the body
// holds. Their slot bytes are 0, 7 and 14, and Populate relies on the first two when it asks for
// slots 0 and 7.
std::string List(int count) {
    std::string body = std::string(1, '\0') + std::string(1, static_cast<char>(count));
    for (int i = 0; i < 3; ++i)
        body += testsupport::GrItemBuilder(kPotion, 300 + i).Stack(3).Bytes() +
                std::string(1, static_cast<char>(i * 7)) + Le32(100) + Le32(0);
    body.resize(1346, '\0');
    return body;
}

// As in List, the count is only announced: Offers(0) still carries three offers and Offers(255)
// promises 252 that are not there.
std::string Offers(int count) {
    std::string body = std::string(1, '\0') + std::string(1, static_cast<char>(count));
    for (int i = 0; i < 3; ++i)
        body += std::string("Seller\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 21) +
                testsupport::GrItemBuilder(kPotion, 400 + i).Bytes() + Le32(100 * i) + Le32(0) + Le32(i);
    body.resize(1762, '\0');
    return body;
}

// Here the count does drive the loop, and the fixed size cuts the result. With 255 entries the 12
// bytes after each item alone make 3060, more than the 2423 kept, so the body ends before its
// announced entries do.
std::string ConsignList(int kind, int count) {
    std::string body = std::string(1, '\0') + std::string(1, static_cast<char>(kind)) + Le32(500) + Le32(0) +
                       std::string(1, static_cast<char>(count));
    for (int i = 0; i < count; ++i)
        body += testsupport::GrItemBuilder(kPotion, 700 + i).Bytes() + Le32(90 * i) + Le32(10) + Le32(0);
    body.resize(2423, '\0');
    return body;
}

struct StoreClient {
    StoreClient() {
        CItemScript& script = scripts.Add(*catalogue.GetScriptTable(), kPotion, 3, "potion");
        script.m_Attributes.Set(10, 5);
        scripts.Add(*catalogue.GetScriptTable(), kTicket, CUITradeSearch::kTicketKind, "ticket");
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        SceneGraphClass::SetInstance(&graph);
        AddPlayer(me, kMe, "Me");
        AddPlayer(owner, kOwner, "Owner");
        // The local player is named by key, taken from the player only after Setup has given it
        // one.
        graph.SetLocalPlayerKey(me.GetID());
        NetEntityLink::Install(&link);
        InstallPlayerStoreWiring();
        RegisterPlayerStoreMessages();
        RegisterTradeSearchMessages();
        RegisterConsignmentMessages();
        RegisterItemMessages();
    }
    void AddPlayer(CPlayer& player, uint32_t id, const char* name) {
        const HalixID2 key(0x30100, id);
        const D3DXVECTOR3 pos(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        player.Setup(&key, name, &pos, &rot, &scale, 0, StateID(0x60006));
        graph.AddEntity(&player);
    }
    // Bag items in the own shop, the other shop listed, one of its goods on the mouse and a purchase
    // waiting; again whenever a message took them.
    void Populate() {
        // Items 100 to 103 lie in slots 0 to 3 of bag 1. Each is looked up by id first, so one
        // that survived the last input is not made twice.
        for (uint32_t s = 0; s < 4; ++s) {
            HalixItem* item = slots.FindItemByID(100 + s);
            if (!item) {
                item = catalogue.CreateItemFromID(HalixID2(kPotion, 100 + s));
                // Any result but 1 means the bag did not take the item, so it is still ours to
                // delete. Clearing the pointer keeps the deleted item out of the shop below.
                if (item && slots.SetItem(1, static_cast<int>(s), item, nullptr) != 1) {
                    delete item;
                    item = nullptr;
                }
            }
            if (item && !mine.GetSlotItem(static_cast<int32_t>(s))) mine.AddItem(item, 10 + s);
        }
        other.SetOwnerId(kOwner);
        if (other.GetItemCount() == 0) other.SetContents(std::vector<uint8_t>(list.begin(), list.end()));
        // Slot 7 is the second good of List, slot 0 the first, so the good on the mouse and the
        // one being bought are different items.
        mouse.PickUpItem(other.GetSlotItem(7), CMouseHandler::kHeldOtherShopItem);
        other.SelectSlot(0);
        // A request left over from an earlier input is kept rather than doubled.
        if (!slots.IsRequestPending()) other.BuyItem(0, other.GetSlotItem(0));
        if (search.GetResultCount() == 0)
            search.SetResults(std::vector<uint8_t>(offers.begin(), offers.end()));
        // The ticket goes to slot 10, clear of the potions in 0 to 3. A ticket reply seed names
        // the same place with its bytes 01 0A.
        if (!slots.FindItemByID(500)) {
            HalixItem* ticket = catalogue.CreateItemFromID(HalixID2(kTicket, 500));
            if (ticket && slots.SetItem(1, 10, ticket, nullptr) != 1) delete ticket;
        }
        search.SelectRow(0);
        // The purchase above may have left a request pending, so it is released before the ticket
        // makes its own.
        slots.ReleaseRequest();
        search.UseTicket();
        // The market: a page shown, a listing for every first entry, a take-all request out.
        market.ShowPage(storagePage ? CUIConsignmentStorage::kWindowId
                                    : CUIConsignmentRegisteItem::kWindowId);
        // Both lists are set for every input, whichever page is shown, so entries taken by the
        // last message are back. The kind byte, 202 or 201, tells the two apart.
        market.SetList(std::vector<uint8_t>(storageList.begin(), storageList.end()));
        market.SetList(std::vector<uint8_t>(registerList.begin(), registerList.end()));
        // Item 103 is the last of the four bag potions and also stands in the own shop. It is
        // registered only while the page has no item.
        if (HalixItem* bagged = slots.FindItemByID(103);
            bagged && !market.GetRegisterPage()->GetRegisterItem())
            market.GetRegisterPage()->SetRegisterItem(bagged);
        if (CUIConsignmentStorage* storage = market.GetStoragePage();
            storage->GetEntryCount() > 0 && !storage->IsTakingAll()) {
            // Again the pending request is released first, here the one the ticket may have made.
            // The step is skipped when there is nothing to take or a take-all is already running.
            slots.ReleaseRequest();
            storage->Update(0.0f);
        }
    }

    HalixItemManager catalogue{"no-such-data-folder"};
    fuzzsupport::ItemScripts scripts;
    HalixItemSlotManager slots;
    SceneGraphClass graph{nullptr, nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          100.0f,  108140.0f, 15000.0f, 500.0f};
    // The router is built on the pool, so the pool has to be declared before it.
    EntityMessagePool pool;
    CEntityMessageRouter router{pool};
    SceneNetEntityLink link;
    CPlayer me, owner;
    testsupport::FakeItemDisposer sends;
    CMouseHandler mouse{nullptr};
    CUIMyClientStore mine{nullptr};
    CUIOtherClientStore other{nullptr};
    CUITradeSearch search{nullptr};
    CUIConsignmentSellMgr market{nullptr};
    bool storagePage = false;
    std::string storageList = ConsignList(202, 3);
    std::string registerList = ConsignList(201, 2);
    std::string list = List(3);
    std::string offers = Offers(3);
};

StoreClient& Client() {
    static StoreClient* client = new StoreClient;
    return *client;
}

// The seeds pair well-formed replies with refused, cut and overstated ones. Adding 128 to a pick
// sets the high bit for the storage page and leaves the id alone: 14 + 128 = 142, and 142 & 0x7F
// is 14 again, 0x1D19. Item 702 in the storage replies is the third entry of the client's own
// storage list, 700 + 2.
std::vector<std::string> StoreSeeds() {
    auto seed = [](uint8_t pick, const std::string& body) {
        return std::string(1, static_cast<char>(pick)) + body;
    };
    std::string title = "Fine blades";
    // The title field is 101 bytes, padded here with zeros; the seed of 101 x's fills it with no
    // terminator.
    title.resize(101, '\0');
    return {
        seed(0, std::string(1, '\0')),
        seed(0, std::string(1, '\x20')),
        seed(1, Le32(kOwner)),
        seed(2, std::string(1, '\0')),
        seed(5, Le32(kOwner) + title),
        seed(5, Le32(kOwner) + std::string(101, 'x')),
        seed(7, Le32(kOwner)),
        seed(8, std::string(1, '\0') + testsupport::GrItemBuilder(kPotion, 900).Inven(1).Slot(9).Bytes() +
                    std::string(1, '\0') + Le32(5) + Le32(0)),
        seed(8, std::string(1, '\0') + testsupport::GrItemBuilder(kPotion, 901).Inven(0).Slot(255).Bytes() +
                    std::string(1, '\x11') + Le32(5) + Le32(0)),
        seed(9, std::string(1, '\x01') + std::string(14, '\x7F')),
        seed(9, std::string(1, '\xFF') + std::string(14, '\0')),
        seed(10, std::string("\0\x02", 2)),
        seed(10, std::string("\0\xFF", 2)),
        seed(11, List(3)),
        seed(11, List(255)),
        seed(11, List(3).substr(0, 200)),
        seed(12, Offers(3)),
        seed(12, Offers(0)),
        seed(12, Offers(255)),
        seed(12, std::string(1, '\x17') + Offers(3).substr(1)),
        seed(13, std::string(1, '\0') + std::string(8, '\0') + std::string("\x01\x0A\x02", 3)),
        seed(13, std::string(1, '\0') + std::string(8, '\0') + std::string("\x01\x1D\x00", 3)),
        seed(13, std::string(1, '\x05') + std::string(11, '\xFF')),
        seed(14, ConsignList(201, 2)),
        seed(14 + 128, ConsignList(202, 255)),
        seed(14 + 128, ConsignList(202, 3).substr(0, 300)),
        seed(15, std::string(18, '\0')),
        seed(15, std::string(1, '\x07') + std::string(17, '\0')),
        seed(16, std::string(9, '\0')),
        seed(16, std::string(1, '\x5E') + std::string(8, '\0')),
        seed(17 + 128,
             std::string(1, '\0') + testsupport::GrItemBuilder(kPotion, 702).Inven(1).Slot(12).Bytes()),
        seed(17 + 128, std::string(1, '\x0C') + testsupport::GrItemBuilder(kPotion, 702).Bytes()),
        seed(18 + 128, std::string(1, '\0')),
        seed(18 + 128, std::string(1, '\x02')),
        seed(19, std::string(19, '\0') + Le32(5) + Le32(0) + Le32(4000) + Le32(0)),
        seed(19, std::string(1, '\x5E') + std::string(34, '\0'))};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_store_messages, StoreSeeds) {
    if (size < 1) return 0;
    StoreClient& client = Client();
    // Set before Populate, which reads it to decide which market page to show.
    client.storagePage = (data[0] & 0x80) != 0;
    client.Populate();
    // Populate makes requests of its own, and the client is never rebuilt, so the record of sent
    // messages would grow with every input.
    client.sends.sent.clear();
    // The page bit is masked off before the remainder is taken, so every first byte lands on one
    // of the 20 ids: 0xFF gives 127 % 20 = 7, which is 0x1D08.
    testsupport::FakeItemDisposer::Deliver(kIds[(data[0] & 0x7F) % (sizeof kIds / sizeof kIds[0])],
                                           std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
