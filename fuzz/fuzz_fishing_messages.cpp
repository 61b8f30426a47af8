// The fishing replies and broadcasts (0x030C to 0x0315) with hostile bodies reaching the program's
// readers, the local player's fishing manager, the fishing window's gauge and the prize roulette, with a
// bait in the bag and a second player in the scene. The first byte picks the id, the second whether the
// body is padded to the message's size (so the handlers behind the size check are reached) and whether
// the local player is the one waiting for a bite; the rest is the body. Each input ends with a few frames of
// the window.
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FishingLayouts.h"
#include "support/FlatEntityWorld.h"
#include "support/ScopedFeatures.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/minigames/CFishManager.h"
#include "windows/minigames/CUIFishing.h"
#include "windows/minigames/FishingMessages.h"
#include "windows/minigames/FishingRoulette.h"

namespace {

// Runs one fishing message through its protocol catalogue reader, against a client that lives for
// the whole run. The target tops up the bait, takes id and mode from the first two bytes, shapes
// the body, chooses the local player, calls the reader and then steps the windows that exist.
// Because the client is shared, this set-up has to restore what the previous input used or
// changed.
constexpr uint32_t kFishPlayer = 0x30100, kFishBait = 0x50100;
constexpr uint16_t kFishIds[] = {0x030C, 0x030D, 0x030E, 0x030F, 0x0310,
                                 0x0311, 0x0312, 0x0313, 0x0314, 0x0315};
// Entry n is the size for kFishIds[n], so the two lists change together: 0x030E is index 2 and
// takes 13 bytes, one plus three 4-byte numbers.
constexpr size_t kFishSizes[] = {1, 1, 13, 9, 56, 9, 1, 9, 56, 6};

struct FishingClient {
    FishingClient() {
        testsupport::WriteFishingLayouts(env.dir.Path());
        testsupport::WriteFishingBaits(env.dir.Path(), {static_cast<int32_t>(kFishBait), 2000, 30});
        // The layout and bait files are in the folder by now; a plain member would be constructed
        // before this body had written them.
        catalogue = std::make_unique<HalixItemManager>(env.dir.Path(), "BMP");
        auto script = std::make_unique<CItemScript>();
        script->m_Type = kFishBait;
        script->m_Name = "bait";
        // The table stores a bare pointer while scriptsKept owns the script; moving the unique_ptr
        // does not move the object, so the pointer stays good.
        catalogue->GetScriptTable()->m_Scripts[static_cast<int32_t>(kFishBait)] = script.get();
        scriptsKept.push_back(std::move(script));
        const D3DXVECTOR3 at(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), one(1, 1, 1);
        const HalixID2 mine(kFishPlayer, 77), hers(kFishPlayer, 5), waiting(kFishPlayer, 78);
        me.Setup(&mine, "Me", &at, &rot, &one, 0, StateID(0x60006));
        // The one player set up in the waiting state; bit 1 of the mode byte makes it the local
        // player in place of me.
        waiter.Setup(&waiting, "Waiter", &at, &rot, &one, 0, StateID(CFishManager::kStateWaiting));
        world.graph.AddEntity(&waiter);
        ann.Setup(&hers, "Ann", &at, &rot, &one, 0, StateID(0x60006));
        world.graph.AddEntity(&me);
        world.graph.AddEntity(&ann);
        world.graph.SetLocalPlayerKey(mine);
        HalixItemSlotManager::SetLocal(&slots);
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = new CUIWindowMgr();
        RegisterFishingMessages();
    }
    // Remakes bait 31 if it is gone from the bag, then hands it to the fishing window if there is
    // one and it holds no bait.
    void Populate() {
        if (!slots.FindItemByID(31))
            if (HalixItem* bait = catalogue->CreateItemFromID(HalixID2(kFishBait, 31)))
                if (slots.SetItem(1, 0, bait, nullptr) != 1) delete bait;
        CUIFishing* window = CUIFishing::Find(windows);
        if (window && !window->GetBaitItem())
            if (HalixItem* bait = slots.FindItemByID(31)) window->TakeBait(bait);
    }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::ScopedFeatures features{{53, 1}, {150, 1}};
    std::unique_ptr<HalixItemManager> catalogue;
    std::vector<std::unique_ptr<CItemScript>> scriptsKept;
    CPlayer me;
    CPlayer ann;
    CPlayer waiter;
    HalixItemSlotManager slots;
    CUIWindowMgr* windows = nullptr;
};

FishingClient& FishClient() {
    static FishingClient* client = new FishingClient;
    return *client;
}

std::string FishLe(uint64_t v, int bytes) {
    std::string out(static_cast<size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

std::vector<std::string> FishSeeds() {
    auto msg = [](int pick, int mode, const std::string& body) {
        return std::string(1, static_cast<char>(pick)) + std::string(1, static_cast<char>(mode)) + body;
    };
    // 55 bytes, 4 + 4 + 36 + 3 + 8, which with the leading byte of each message fill the 56 that
    // kFishSizes gives picks 4 and 8.
    const std::string item =
        FishLe(kFishBait, 4) + FishLe(44, 4) + std::string(36, '\0') + "\x01\x02\x01" + std::string(8, '\0');
    return {
        msg(0, 0, std::string(1, '\0')),
        msg(2, 2, std::string(1, '\0') + FishLe(10, 4) + FishLe(20, 4) + FishLe(20, 4)),
        msg(9, 2, std::string(1, '\0') + "\x01" + FishLe(20, 4)),
        msg(4, 1, std::string(1, '\0') + item),
        msg(4, 1, std::string(1, '\x03') + item),
        msg(3, 1, std::string(1, '\0') + FishLe(kFishPlayer, 4) + FishLe(5, 4)),
        msg(8, 1, std::string(1, '\0') + item),
        msg(2, 1,
            std::string(1, '\0') + FishLe(0xFFFFFFFF, 4) + FishLe(0x7FFFFFFF, 4) + FishLe(0x80000000, 4))};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_fishing_messages, FishSeeds) {
    if (size < 2) return 0;
    FishingClient& client = FishClient();
    client.Populate();
    const size_t pick = data[0] % (sizeof kFishIds / sizeof kFishIds[0]);
    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    // This also cuts: for pick 2, a 3-byte body is zero-filled to 13 and a 40-byte one loses its
    // last 27.
    if (data[1] & 1) body.resize(kFishSizes[pick], '\0');
    client.world.graph.SetLocalPlayerKey((data[1] & 2) ? client.waiter.GetID() : client.me.GetID());
    // Made after the resize, which can change both the length and the address passed here.
    CPacketReader reader(static_cast<int>(body.size()), body.data());
    // Only the first entry with this id and a reader runs; without one, the input goes straight on
    // to the frames below.
    for (const ProtocolCatalogueEntry& entry : ProtocolCatalogue())
        if (entry.id == kFishIds[pick] && entry.read) {
            entry.read(&reader);
            break;
        }
    // Looked up for each input rather than kept, so a window that has gone is not touched. Three
    // steps of 0.4 add up to 1.2 before the strike.
    if (CUIFishing* window = CUIFishing::Find(client.windows)) {
        for (int i = 0; i < 3; ++i) window->Update(0.4f);
        window->Strike();
    }
    if (CUIFishingRoulette* roulette = CUIFishingRoulette::Find(client.windows))
        for (int i = 0; i < 3; ++i) roulette->Update(2.0f);
    return 0;
}
