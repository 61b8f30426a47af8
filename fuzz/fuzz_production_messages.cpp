// The crafting family's production messages with hostile bodies, read by the program's readers into the
// program's windows (recipe list, recipe info, gauge, action and item windows on the sample's layouts)
// with a local player of craft type 5 and materials and action items in the bag. The first byte picks
// the id, the rest is the body; after each message the gauge runs a frame, so hostile step lists and
// penalties go through the run's arithmetic.
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "entity/CPlayer.h"
#include "fixtures/CraftTableWriter.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/ProductionMessageBuilders.h"
#include "item/CraftSystemMgr.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "shell/ProductionWiring.h"
#include "support/CraftingLayouts.h"
#include "support/FakeItemDisposer.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "windows/craft/CUIProductionGage.h"
#include "windows/craft/CUIRecipeInfo.h"

namespace {

namespace craft = testsupport::craft;
namespace msg = testsupport::production;

// The position in this list is what an input's first byte selects, so reordering it changes what
// saved inputs mean.
constexpr uint16_t kIds[] = {0x2301, 0x2304, 0x2305, 0x2306, 0x2307, 0x2308, 0x230A, 0x230B,
                             0x230C, 0x230D, 0x230E, 0x2316, 0x2317, 0x2318, 0x231A};
constexpr uint32_t kRecipe = 0x930001, kProduct = 0x10001, kOre = 0x500001, kFlux = 0x510001;

// One long-lived client: its constructor writes the layouts and craft files, loads them, fills the
// item catalogue, then installs the wiring and builds the windows. Later steps use what earlier
// ones left, so the order matters. Populate then restores the bag before each message.
struct ProductionClient {
    ProductionClient() {
        const std::string folder = fuzzsupport::ScratchDir();
        testsupport::WriteCraftingLayouts(folder, 101, 102);
        // One recipe that the messages can refer to, with a gauge length of 25 and a zone that
        // starts at 400000 and is 300000 wide, so it ends at 700000.
        craft::RecipeInfo recipe{.recipeType = static_cast<int32_t>(kRecipe),
                                 .productType = static_cast<int32_t>(kProduct),
                                 .processValue2 = 4,
                                 .gaugeLength = 25,
                                 .zoneStart = 400000,
                                 .zoneWidth = 300000};
        recipe.materials[0] = {static_cast<int32_t>(kOre), 3};
        recipe.gaugeValue = 3;
        recipe.counterLimit = 50;
        craft::WriteCraftFile(folder, craft::CraftFile::Decomposition, {craft::DecompositionRow(1)});
        craft::WriteCraftFile(folder, craft::CraftFile::RecipeInfo, {craft::RecipeInfoRow(recipe)});
        craft::WriteCraftFile(folder, craft::CraftFile::CraftAction,
                              {craft::CraftActionRow(5, 1, static_cast<int32_t>(kFlux), "stir")});
        craft::WriteCraftFile(folder, craft::CraftFile::RecipeList, {craft::RecipeListRow(5, {{1, 9001}})});
        craft::WriteCraftFile(folder, craft::CraftFile::Exp, {craft::ExpLevelRow(0, 10)});
        // All five craft files have to be on disk by now, since this is the only load.
        tables.Load(folder.c_str());
        // The catalogue is given a folder that does not exist, so the item types used here are
        // entered by hand. Without them Populate would have no scripts for its ore and flux.
        for (auto [type, kind] :
             {std::pair{kRecipe, 147}, std::pair{kProduct, 1}, std::pair{kOre, 60}, std::pair{kFlux, 61}}) {
            auto script = std::make_unique<CItemScript>();
            script->m_Type = type;
            script->m_Name = "item";
            script->m_Attributes.Set(kItemAttrKind, kind);
            script->m_Attributes.Set(88, 5);
            // The table gets a bare pointer while the scripts vector keeps ownership. Moving the
            // unique_ptr, or growing the vector later, does not move the script, so the pointer
            // stays valid.
            catalogue.GetScriptTable()->m_Scripts[static_cast<int32_t>(type)] = script.get();
            scripts.push_back(std::move(script));
        }
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        // Window classes left from before are cleared first, then the production ones are
        // installed, and only then is the window manager created.
        CUIWindowMgr::ClearWindowClasses();
        InstallProductionWiring();
        RegisterProductionWindowMessages();
        windows = std::make_unique<CUIWindowMgr>();
        // Gives the info window a recipe up front, so replies about it do not meet an unset one.
        // The window may be missing, hence the check.
        if (CUIRecipeInfo* info = CUIRecipeInfo::Find(windows.get()))
            info->SetRecipe(static_cast<int32_t>(kRecipe));
    }
    // Puts back only what earlier messages removed, looked up by item id. The ore comes as two
    // stacks of 2 while the recipe lists 3, so one stack alone does not cover it. An item still in
    // the bag keeps the stack count that messages left it with, so the bag is not identical for
    // every input.
    void Populate() {
        for (auto [type, id, slot] :
             {std::tuple{kOre, 1u, 0}, std::tuple{kOre, 2u, 1}, std::tuple{kFlux, 3u, 2}})
            if (!slots.FindItemByID(id)) {
                HalixItem* item = catalogue.CreateItemFromID(HalixID2(type, id));
                if (!item) continue;
                item->SetAttribute(kItemAttrStack, 2);
                // A result of 1 means the slot took the item. On any other result it still belongs
                // to this function and is deleted, or repeated inputs would leak.
                if (slots.SetItem(1, slot, item, nullptr) != 1) delete item;
            }
    }

    CUITextureMgr textures{fuzzsupport::ScratchDir()};
    CraftSystemMgr tables;
    HalixItemManager catalogue{"no-such-data-folder"};
    // Owner of the scripts that the catalogue's table points to.
    std::vector<std::unique_ptr<CItemScript>> scripts;
    HalixItemSlotManager slots;
    testsupport::FakeItemDisposer sends;
    std::unique_ptr<CUIWindowMgr> windows;
};

ProductionClient& Client() {
    // Never deleted, so the windows, the bag and the gauge keep their state between inputs, and a
    // message can meet a run that an earlier one started.
    static ProductionClient* client = new ProductionClient;
    return *client;
}

// An id that is not in kIds yields 0, so a seed with a mistyped id would silently become a 0x2301
// message.
size_t IndexOf(uint16_t id) {
    for (size_t i = 0; i < sizeof kIds / sizeof kIds[0]; ++i)
        if (kIds[i] == id) return i;
    return 0;
}

// Lets seeds name the message id rather than its position: 0x230B sits at index 7, so its seeds
// begin with the byte 7.
std::string Seed(uint16_t id, const std::string& body) {
    return std::string(1, static_cast<char>(IndexOf(id))) + body;
}

// The seeds mix well-formed replies with extremes: negative and largest int32 values, step values
// of 250 and 255, an action reply with an empty list, and a result cut to 30 bytes. The raw body
// for 0x2301 is given an explicit length because it starts with a zero byte, which would otherwise
// end the string.
std::vector<std::string> Seeds() {
    const std::string item = testsupport::GrItemBuilder(kProduct, 9).Inven(1).Slot(9).Stack(1).Bytes();
    return {
        Seed(0x2307, msg::RecipeListReply(0, {static_cast<int32_t>(kRecipe), -1, 0x7FFFFFFF})),
        Seed(0x2308, msg::RecipeInfoReply(0, -5)),
        Seed(0x230A, msg::ProductionStartReply(0, {1, 2, 1, 7}, 255)),
        Seed(0x230C, msg::ProductionEvent(1, 250)),
        Seed(0x230D, msg::ActionReply(0, -1, 255, {{kFlux, 3, 1, 2, 200}, {kOre, 1, 1, 0, 1}})),
        Seed(0x230D, msg::ActionReply(0, 32767, 3, {})),
        Seed(0x230B, msg::ProductionResult(0, -1, 0x7FFFFFFF, item)),
        Seed(0x230B, msg::ProductionResult(4, 0, 0, item).substr(0, 30)),
        Seed(0x2301, std::string("\x00\x05\xFF\x7F", 4)),
        Seed(0x231A, std::string(19, '\x01')),
    };
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_production_messages, Seeds) {
    if (size < 1) return 0;
    ProductionClient& client = Client();
    // Runs before the delivery because the previous input may have used up or removed the
    // materials.
    client.Populate();
    // The client outlives the input, so the record of sent messages would otherwise keep growing.
    client.sends.sent.clear();
    // With 15 ids, bytes from 15 up wrap round: 15 picks 0x2301 again and 22 picks 0x230B.
    const uint16_t id = kIds[data[0] % (sizeof kIds / sizeof kIds[0])];
    testsupport::FakeItemDisposer::Deliver(id,
                                           std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    // Carries out the window openings requested so far, before the gauge is looked up and stepped.
    client.windows->ProcessOpenRequests();
    if (CUIProductionGage* gauge = CUIProductionGage::Find(client.windows.get())) {
        // A frame of 0.1 s makes the gauge compute with whatever steps and penalties the message
        // left in it.
        gauge->Update(0.1f);
        // However many steps a message claims, the gauge may hold at most kMaxSteps; a higher
        // count means the limit was not applied when the list was read.
        if (gauge->GetStepCount() > CUIProductionGage::kMaxSteps) std::abort();
    }
    return 0;
}
