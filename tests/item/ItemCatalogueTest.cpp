/*
 * Exercises the item catalogue: building items from records and placing them, choosing equipment
 * slots, the rule for picking items up, kind names, and icon loading with its fallbacks. The
 * fixture registers scripts for a helmet, a potion and a bag; a record built in bytes is parsed,
 * handed to the catalogue and ends up in a slot manager or is dropped. Some calls also consult
 * state outside their arguments, such as the local slot manager, the hooks, the text table and the
 * feature switch, so the tests set it first and clear or restore it afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ItemTestKit.h"
#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/TableWriter.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "support/ScopedFeatures.h"
#include "support/TempDir.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "tables/ClientSetItemScript.h"
#include "ui/CUITextureMgr.h"

using itemtest::ItemTestKit;
using testsupport::GrItemBuilder;

namespace {

// Runs the built bytes through the real reader instead of filling the struct by hand. A failed
// read marks the test as failed but still returns the record, so later checks go on with what was
// read.
GR_Item CatalogueRecord(const GrItemBuilder& builder) {
    ByteReader reader(builder.Bytes());
    GR_Item record{};
    EXPECT_TRUE(ReadGRItem(reader, record));
    return record;
}

class ItemCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Attribute 2 is the weight and 28 a bag's slot count, so a helmet weighs 5, a potion 1,
        // and the bag adds six slots but no weight.
        kit.AddScript(kHelmet, 15, {{2, 5}});
        kit.AddScript(kPotion, 24, {{2, 1}});
        kit.AddScript(kBag, 28, {{28, 6}});
        items.Reset(nullptr);
    }
    void TearDown() override {
        HalixItemSlotManager::SetLocal(nullptr);
        GetItemSlotHooks() = ItemSlotHooks{};
    }

    static constexpr uint32_t kHelmet = 0x290001;
    static constexpr uint32_t kPotion = 0x50001;
    static constexpr uint32_t kBag = 0x300001;

    ItemTestKit kit;
    // Declared after kit and so destroyed before it, while the kit behind its items still exists.
    HalixItemSlotManager items;
};

TEST_F(ItemCatalogueTest, RecordsFillEquipmentMainBagAndBagInventories) {
    const HalixItemManager& catalogue = kit.catalogue;
    HalixItem* helmet = catalogue.CreateAndAddItem(
        CatalogueRecord(GrItemBuilder(kHelmet, 1).Inven(0).Slot(0).Stack(1)), items, true);
    ASSERT_NE(helmet, nullptr);
    EXPECT_EQ(items.GetItem(0, 0), helmet);
    // Order matters: worn in slot 15 the bag opens inventory 2, and without it the potion record
    // for that inventory would be dropped.
    HalixItem* bag =
        catalogue.CreateAndAddItem(CatalogueRecord(GrItemBuilder(kBag, 2).Inven(0).Slot(15)), items, true);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(items.GetSlotCount(2), 6) << "the bag opened inventory 2";
    HalixItem* potion = catalogue.CreateAndAddItem(
        CatalogueRecord(GrItemBuilder(kPotion, 3).Inven(2).Slot(5).Stack(7)), items, true);
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(items.GetItem(2, 5), potion);
    EXPECT_EQ(potion->GetInven(), 2);
    EXPECT_EQ(potion->GetAttribute(kItemAttrSlot), 5);
    HalixItem* inBag = catalogue.CreateAndAddItem(
        CatalogueRecord(GrItemBuilder(kPotion, 4).Inven(1).Slot(29).Stack(1)), items, true);
    EXPECT_EQ(items.GetItem(1, 29), inBag);
    EXPECT_EQ(items.GetCarriedWeight(), 5 + 7 + 1);

    // Without meshes, equipment records go through the plain slot path.
    HalixItemSlotManager other;
    // With the last argument false the kind isn't checked: a potion lands in slot 3, where it
    // could not be worn.
    HalixItem* potionInEquipment =
        catalogue.CreateAndAddItem(CatalogueRecord(GrItemBuilder(kPotion, 5).Inven(0).Slot(3)), other, false);
    EXPECT_EQ(other.GetItem(0, 3), potionInEquipment);
}

TEST_F(ItemCatalogueTest, RecordsNamingNoUsableSlotAreDropped) {
    const HalixItemManager& catalogue = kit.catalogue;
    struct Case {
        uint8_t inven, slot;
        bool meshes;
    } cases[] = {
        {9, 0, true},      // no such inventory
        {3, 0, true},      // inventory without a bag
        {1, 30, true},     // beyond the main bag
        {255, 255, true},  // unplaced
        {0, 40, true},     // beyond the equipment
        {0, 1, true},      // a helmet does not fit slot 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            catalogue.CreateAndAddItem(CatalogueRecord(GrItemBuilder(kHelmet, 9).Inven(c.inven).Slot(c.slot)),
                                       items, c.meshes),
            nullptr)
            << int(c.inven) << "/" << int(c.slot);
    }
    EXPECT_EQ(
        catalogue.CreateAndAddItem(CatalogueRecord(GrItemBuilder(0x777, 1).Inven(1).Slot(0)), items, true),
        nullptr);
    EXPECT_EQ(items.GetItemCount(1), 0);
    EXPECT_EQ(items.GetItemCount(0), 0);
}

TEST_F(ItemCatalogueTest, OtherPlayersBagRecordsAreRefused) {
    HalixItemSlotManager local;
    // With another manager registered as the local one, items counts as belonging to a different
    // player.
    HalixItemSlotManager::SetLocal(&local);
    EXPECT_EQ(kit.catalogue.CreateAndAddItem(CatalogueRecord(GrItemBuilder(kPotion, 1).Inven(1).Slot(0)),
                                             items, true),
              nullptr);
    EXPECT_NE(kit.catalogue.CreateAndAddItem(CatalogueRecord(GrItemBuilder(kHelmet, 2).Inven(0).Slot(0)),
                                             items, true),
              nullptr)
        << "equipment of other players is shown";
}

TEST_F(ItemCatalogueTest, ClearFlagOptionResetsTheBagInventoryFlags) {
    kit.AddScript(kBag + 1, 28, {{28, 6}, {56, 1}, {57, 1}});
    const HalixItemManager& catalogue = kit.catalogue;
    // Slot 16 belongs to inventory 3. Option 64 clears the bag's own attribute 56 and both flags
    // that its script would have given that inventory.
    HalixItem* bag = catalogue.CreateAndAddItem(
        CatalogueRecord(GrItemBuilder(kBag + 1, 1).Inven(0).Slot(16).Option(0, 64, 1)), items, true);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->GetAttribute(56), 0);
    EXPECT_EQ(items.GetInvenFlag(3), 0);
    EXPECT_EQ(items.GetInvenFlag2(3), 0);
    // Outside the bag slots the option touches no inventory (slot - 13 is not a bag inventory).
    kit.AddScript(kHelmet + 1, 15, {{56, 1}});
    // The 5 is a marker that must survive: the helmet loses its attribute 56 but no inventory flag
    // changes.
    items.SetInvenFlag(1, 5);
    HalixItem* helmet = catalogue.CreateAndAddItem(
        CatalogueRecord(GrItemBuilder(kHelmet + 1, 2).Inven(0).Slot(0).Option(0, 64, 1)), items, true);
    ASSERT_NE(helmet, nullptr);
    EXPECT_EQ(helmet->GetAttribute(56), 0);
    EXPECT_EQ(items.GetInvenFlag(1), 5);
}

TEST_F(ItemCatalogueTest, EquipmentSlotOfKind) {
    // GetEquipSlotOfItem is given no manager; for rings it looks at the local one, so that has to
    // be set here.
    HalixItemSlotManager::SetLocal(&items);
    // -1 means that the catalogue names no slot for the kind. Bags are among them: kind 28 may be
    // worn in several slots and still gives -1.
    std::map<int32_t, int> expected = {{1, 5},    {12, 5},   {13, 1},     {15, 0},   {18, 6},   {22, 7},
                                       {97, 7},   {23, 8},   {167, 13},   {117, 14}, {109, 28}, {135, 18},
                                       {140, 23}, {144, 27}, {24, 0 - 1}, {28, -1},  {145, -1}};
    uint32_t type = 0x10000;
    for (const auto& [kind, slot] : expected) {
        kit.AddScript(++type, kind);
        std::unique_ptr<HalixItem> item(kit.Item(type, 1));
        EXPECT_EQ(kit.catalogue.GetEquipSlotOfItem(item.get()), slot) << "kind " << kind;
    }
    // Rings: the first empty of 9-12, else the first of the same kind, else 9.
    const uint32_t ring19 = 0x20019, ring20 = 0x20020, ring21 = 0x20021;
    kit.AddScript(ring19, 19);
    kit.AddScript(ring20, 20);
    kit.AddScript(ring21, 21);
    std::unique_ptr<HalixItem> probe(kit.Item(ring20, 99));
    ASSERT_EQ(items.EquipNewItem(9, kit.Item(ring20, 1)), 1);
    ASSERT_EQ(items.EquipNewItem(10, kit.Item(ring20, 2)), 1);
    // 9 and 10 are taken, so the first empty one is 11, even though rings of the same kind are
    // worn.
    EXPECT_EQ(kit.catalogue.GetEquipSlotOfItem(probe.get()), 11);
    ASSERT_EQ(items.EquipNewItem(11, kit.Item(ring19, 3)), 1);
    ASSERT_EQ(items.EquipNewItem(12, kit.Item(ring21, 4)), 1);
    EXPECT_EQ(kit.catalogue.GetEquipSlotOfItem(probe.get()), 9);
    items.ResetInvens();
    items.ActivateDefaultInvens();
    for (int slot = 9; slot <= 12; ++slot)
        ASSERT_EQ(items.EquipNewItem(slot, kit.Item(ring19, 10u + slot)), 1);
    // No ring of kind 20 is worn here, so this 9 is the last resort rather than a match.
    EXPECT_EQ(kit.catalogue.GetEquipSlotOfItem(probe.get()), 9);
    std::unique_ptr<HalixItem> probe21(kit.Item(ring21, 98));
    items.DeleteEquippedItem(12);
    ASSERT_EQ(items.EquipNewItem(12, kit.Item(ring21, 30)), 1);
    // A 12 can come only from the match by kind, which sets this rule apart from the fixed answer
    // 9.
    EXPECT_EQ(kit.catalogue.GetEquipSlotOfItem(probe21.get()), 12);
}

TEST_F(ItemCatalogueTest, CreateAndEquipRefusesKindsWithoutSlot) {
    EXPECT_EQ(kit.catalogue.CreateAndEquipItem(HalixID2(kPotion, 1), items), nullptr);
    HalixItem* helmet = kit.catalogue.CreateAndEquipItem(HalixID2(kHelmet, 2), items);
    ASSERT_NE(helmet, nullptr);
    EXPECT_EQ(items.GetItem(0, 0), helmet);
    EXPECT_EQ(helmet->GetInven(), 0);
    EXPECT_EQ(kit.catalogue.CreateAndEquipItem(HalixID2(kHelmet, 3), items), nullptr) << "slot taken";
}

TEST_F(ItemCatalogueTest, ThePreviewDressesAnOffHandWeaponWhereItIsListed) {
    constexpr uint32_t kSword = 0x280001, kShield = 0x2A0001;
    kit.AddScript(kSword, 1);
    kit.AddScript(kShield, 18);
    const struct {
        uint32_t type;
        // The slot in which the previewed item is listed. It matters for the sword with feature 56
        // on: listed in 6 it goes to 6, but to 5 when the feature is off. The helmet goes to its
        // own slot 0 whatever the hint.
        int hint;
        int offHandFeature;
        int slot;
    } cases[] = {
        {kSword, 6, 1, 6},  {kSword, 5, 1, 5},  {kSword, 6, 0, 5},
        {kShield, 6, 1, 6}, {kHelmet, 6, 1, 0}, {kPotion, 6, 1, -1},
    };
    uint32_t id = 0;
    for (const auto& c : cases) {
        testsupport::ScopedFeatures features({{56, c.offHandFeature}});
        std::unique_ptr<HalixItem> item(kit.Item(c.type, ++id));
        EXPECT_EQ(kit.catalogue.GetPreviewEquipSlot(item.get(), c.hint), c.slot)
            << std::hex << c.type << std::dec << " listed in " << c.hint << " feature " << c.offHandFeature;
    }
    testsupport::ScopedFeatures features({{56, 1}});
    HalixItem* offHand = kit.catalogue.CreateAndEquipPreviewItem(HalixID2(kSword, 50), items, 6);
    ASSERT_NE(offHand, nullptr);
    EXPECT_EQ(items.GetItem(0, 6), offHand);
    EXPECT_EQ(items.GetItem(0, 5), nullptr);
}

TEST_F(ItemCatalogueTest, ObtainRuleWeighsOnePieceThenLooksForRoom) {
    HalixItemSlotManager::SetLocal(&items);
    // The limit works out at three times this 1000. With 2990 carried, one piece of 10 reaches
    // 3000 and is refused with 15, while one of 9 makes 2999 and passes with 0.
    GetItemSlotHooks().localMaxCarryWeight = [] { return 1000; };
    kit.AddScript(0x60001, 40, {{2, 2990}});
    kit.AddScript(0x60002, 40, {{2, 10}});
    kit.AddScript(0x60003, 40, {{2, 9}});
    ASSERT_EQ(items.SetItem(1, 0, kit.Item(0x60001, 1), nullptr), 1);
    items.UpdateWeight();
    std::unique_ptr<HalixItem> ten(kit.Item(0x60002, 2));
    std::unique_ptr<HalixItem> nine(kit.Item(0x60003, 3));
    ten->SetAttribute(kItemAttrStack, 50);  // one piece counts, not the stack
    EXPECT_EQ(kit.catalogue.CheckCanObtainItem(items, ten.get()), 15);
    EXPECT_EQ(kit.catalogue.CheckCanObtainItem(items, nine.get()), 0);
    for (int slot = 1; slot < 30; ++slot) ASSERT_EQ(items.PutItem(1, slot, kit.Item(0x60003, 10u + slot)), 1);
    // The stored weight wasn't updated after the fill and is still 2990, so the weight test passes
    // and the full bag gives 4. With the 29 new pieces counted it would be over the limit.
    EXPECT_EQ(kit.catalogue.CheckCanObtainItem(items, nine.get()), 4);
}

TEST_F(ItemCatalogueTest, CountsOptionsAndKindTests) {
    std::unique_ptr<HalixItem> item(kit.Item(kHelmet, 1));
    item->SetOption(79, 3);
    item->SetOption(75, 1);
    // An option whose value is 0 doesn't count, which leaves 79 and 75.
    item->SetOption(40, 0);
    EXPECT_EQ(HalixItemManager::CountOptions(item.get()), 2);
    EXPECT_EQ(HalixItemManager::CountOptions(nullptr), 0);
}

TEST(ItemKindNames, BuiltFromTheTextTableInListOrder) {
    CTextTable texts("no-such-data-folder");
    for (const auto& [id, text] : std::map<int32_t, std::string>{
             {3466, "Axe"}, {3413, "Wrong"}, {4501, "Gem"}, {3434, "Same"}, {3435, "Same"}})
        testsupport::AddText(texts, id, text);
    CTextTable* previous = g_pTextTable;
    // The catalogue isn't handed the table; it finds the names through this global, so the pointer
    // is set first and restored after the catalogue is gone.
    g_pTextTable = &texts;
    {
        HalixItemManager catalogue("no-such-data-folder");
        EXPECT_EQ(catalogue.GetKindName(8), "Axe");
        EXPECT_EQ(catalogue.GetKindName(52), "Gem");
        EXPECT_EQ(catalogue.GetKindName(31), "");
        EXPECT_EQ(catalogue.FindKindByName("Same"), 29) << "the first kind in the list keeps a shared name";
        // The search minds the case, and 0 is the answer for a name not found.
        EXPECT_EQ(catalogue.FindKindByName("axe"), 0);
    }
    g_pTextTable = previous;
}

TEST(ItemIcons, VariantsLoadUntilTheFirstMissingFileAndFollowOptions) {
    // Stands for the files on disk: a2, c2 and c3 are missing. The keys are in lower case, so a
    // hit for BMP and A1.gtx shows that the catalogue lowers the whole path. Each file has its own
    // handle number, which tells the icons apart.
    std::map<std::string, ResHandle> files;
    uint32_t next = 1;
    for (const char* name :
         {"a1.gtx", "a3.gtx", "b1.gtx", "b2.gtx", "b3.gtx", "b4.gtx", "b5.gtx", "b6.gtx", "c1.gtx", "c4.gtx"})
        files[std::string("bmp\\item\\") + name] = ResHandle{0x320000, next++};
    HalixItemManager catalogue("no-such-data-folder", "BMP", [&](const std::string& path) {
        auto it = files.find(path);
        return it == files.end() ? ResHandle::Null() : it->second;
    });
    std::vector<std::unique_ptr<CItemScript>> owned;
    auto add = [&](uint32_t type, int32_t kind, std::vector<std::string> names) {
        // The table gets raw pointers. Holding each script by unique_ptr keeps its address fixed
        // while the vector grows.
        CItemScript& script = *owned.emplace_back(std::make_unique<CItemScript>());
        script.m_Type = type;
        script.m_Attributes.Set(kItemAttrKind, kind);
        // Names are filled up to six with empty strings: the first two go to the main texts, the
        // other four to m_PetTexts.
        names.resize(6);
        script.m_Text1 = names[0];
        script.m_Text2 = names[1];
        for (int i = 0; i < 4; ++i)
            script.m_PetTexts[static_cast<size_t>(i)] = names[static_cast<size_t>(i) + 2];
        catalogue.GetScriptTable()->m_Scripts[static_cast<int32_t>(type)] = &script;
    };
    add(1, 1, {"A1.gtx", "a2x", "A3.gtx"});                                    // short icon 2 skipped
    add(2, 67, {"b1.gtx", "b2.gtx", "b3.gtx", "b4.gtx", "b5.gtx", "b6.gtx"});  // a pet kind with all variants
    add(3, 67, {"c1.gtx", "cx.gtx", "c3.gtx", "c4.gtx"});                      // icon 2 missing ends the row
    catalogue.SetTextures();

    EXPECT_EQ(catalogue.GetIconHandleByID(1), files["bmp\\item\\a1.gtx"]);
    EXPECT_EQ(catalogue.GetIconHandleByID(4), ResHandle::Null());
    HalixItem plain(HalixID2(1, 1), catalogue.FindScript(1));
    HalixItem pet(HalixID2(2, 1), catalogue.FindScript(2));
    HalixItem cut(HalixID2(3, 1), catalogue.FindScript(3));
    EXPECT_TRUE(catalogue.SelectAltIconHandle(&plain).IsNull());
    EXPECT_TRUE(catalogue.SelectAltIconHandle(&cut).IsNull());

    pet.SetOption(41, 2);
    plain.SetOption(41, 2);
    EXPECT_EQ(catalogue.GetItemIconHandle(&pet), files["bmp\\item\\b1.gtx"]) << "feature 4 off";
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    // The switch is one object for the whole program, so the key is kept here, and both it and
    // feature 4 are put back at the end.
    const std::string key = features.GetVersionKey();
    features.SetFeatureForVersions(4, 1, {0});
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
    // Option 41 picks the icon: value 2 gives icon 2 * 2 + 1 = 5 and value 1 gives icon 3. Option
    // 47 then moves on by one, here from 5 to 6.
    EXPECT_EQ(catalogue.GetItemIconHandle(&pet), files["bmp\\item\\b5.gtx"]);
    EXPECT_EQ(catalogue.GetItemIconHandle(&plain), files["bmp\\item\\a1.gtx"]) << "not a variant kind";
    pet.SetOption(47, 1);
    EXPECT_EQ(catalogue.GetItemIconHandle(&pet), files["bmp\\item\\b6.gtx"])
        << "a dead pet shows its alternate icon in every window";
    plain.SetOption(47, 1);
    EXPECT_EQ(catalogue.GetItemIconHandle(&plain), files["bmp\\item\\a1.gtx"]) << "47 only for variant kinds";
    cut.SetOption(41, 1);
    EXPECT_TRUE(catalogue.GetItemIconHandle(&cut).IsNull()) << "icon 3 was never loaded";
    features.SetFeatureForVersions(4, 0, {0});
    features.SetVersionKey(key);
}

TEST(ItemIcons, ATypeWithoutAnIconDrawsTheInterfaceNoIconPicture) {
    const ResHandle noIcon{50u << 16 | 50u, 7};
    // The registrar has to be in place while the texture manager is built, since that is when the
    // list file is read. It is cleared afterwards because the lambda refers to the local noIcon.
    CUITextureMgr::Registrar() = [&](const ResourceRequest&) { return noIcon; };
    testsupport::TempDir dir;
    dir.Write("data/InterfaceTexture.cit", "$ common\nF202 noicon.gtx\n");
    CUITextureMgr textures(dir.Path());
    CUITextureMgr::Registrar() = nullptr;
    HalixItemManager catalogue("no-such-data-folder", "BMP",
                               [](const std::string&) { return ResHandle::Null(); });
    CItemScript script;
    script.m_Type = 5;
    catalogue.GetScriptTable()->m_Scripts[5] = &script;
    catalogue.SetTextures();

    HalixItem bare(HalixID2(5, 1), catalogue.FindScript(5));
    HalixItem unscripted(HalixID2(6, 1), nullptr);
    EXPECT_TRUE(catalogue.GetIconHandleByID(5).IsNull());
    EXPECT_EQ(catalogue.GetItemIconHandle(&bare), noIcon);
    EXPECT_TRUE(catalogue.GetItemIconHandle(&unscripted).IsNull()) << "no script, no icon";
    EXPECT_TRUE(catalogue.GetItemIconHandle(nullptr).IsNull());
}

TEST(ItemIcons, SetItemIconsFallBackToTheBagIcon) {
    testsupport::TempDir dir;
    auto set = [](int32_t type, int32_t kind, const char* icon) {
        testsupport::TableRecordBuilder r(ClientSetItemScript::kRecordSize);
        // Six kinds of four bytes from 108 end at 132, where the icon name begins.
        r.I32(4, type).I32s(108, {kind, 0, 0, 0, 0, 0}).Text(132, 52, icon);
        return r;
    };
    // Set 3 names the same existing picture as set 1, so its null handle comes from kind 5 and not
    // from a missing file. Set 2 has a listed kind but no file, which brings in the bag icon.
    testsupport::items::WriteRecords(
        dir.Path(), "ItemSet.bin", ClientSetItemScript::kRecordSize,
        {set(1, 3, "Set1.gtx"), set(2, 11, "missing.gtx"), set(3, 5, "Set1.gtx")});
    ClientSetItemScript sets(dir.Path().c_str());
    const ResHandle setIcon{0x320000, 1};
    const ResHandle bagIcon{0x320000, 2};
    HalixItemManager catalogue("no-such-data-folder", "Bmp", [&](const std::string& path) {
        if (path == "bmp\\item\\set1.gtx") return setIcon;
        if (path == "bmp\\item\\etc_bag.gtx") return bagIcon;
        return ResHandle::Null();
    });
    catalogue.LoadSetItemIcons(sets);
    EXPECT_EQ(sets.GetIconHandle(1), setIcon);
    EXPECT_EQ(sets.GetIconHandle(2), bagIcon);
    EXPECT_TRUE(sets.GetIconHandle(3).IsNull()) << "kind 5 is not one of the set lists";
}

}  // namespace
