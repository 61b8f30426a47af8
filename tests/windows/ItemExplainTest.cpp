/*
 * Checks the description shown for an item: which rows of text it gets, in which colour, and how
 * the window showing them opens, resizes, moves and closes. Items are created by a real catalogue
 * from files the fixture writes, so an expected row can be traced to a field, an attribute or an
 * option of the item. Some tests compose straight into a list box with a player they describe
 * themselves; others call BuildWindows first, then hand the window a bag place or an item pointer
 * and open it through the window manager. The last two tests read the script text files that add
 * rows to a description. Window classes, hooks, the local bag and the feature switches are shared
 * by the whole program, so the fixture and the tests put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "fixtures/ItemTableWriter.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTextsKit.h"
#include "shell/ItemExplainWiring.h"
#include "support/ItemExplainLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "tables/CItemScriptTable.h"
#include "tables/CPlayerClassDamageTable.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/market/CItemExplain.h"
#include "windows/market/ExplainScriptText.h"

namespace itemexplaintest {
namespace {

using testsupport::ScopedFeatures;
using testsupport::TableRecordBuilder;
namespace items = testsupport::items;

// The upper 16 bits of a type are its category: 0x280010 shifted right by 16 is 0x28, which is 40,
// and kStone gives 0x2F, which is 47.
constexpr uint32_t kBlade = 0x280010;  // weapon, category 40, kind 1
constexpr uint32_t kTonic = 0x2B0002;  // potion, kind 24
constexpr uint32_t kStone = 0x2F0001;  // option item, category 47
constexpr uint32_t kPup = 0x3E0001;    // pet, kind 150
constexpr uint32_t kBow = 0x280011;    // weapon, kind 11
// Armour of category 41 with class rates, without and with race masks (E, all, two races).
constexpr uint32_t kArmour = 0x290001;
constexpr uint32_t kArmourE = 0x290002;
constexpr uint32_t kArmourAll = 0x290003;
constexpr uint32_t kArmourTwo = 0x290004;
constexpr uint32_t kHuman = 0x30181;  // a player of the H class
constexpr uint32_t kElf = 0x30289;    // a player of the E class
// The texture the catalogue's loader hands out for blade.gtx; the drawing test finds the icon
// among the sprites by this number.
constexpr int32_t kIconTexture = 150;
constexpr int kBag = 1;

// One line of the list as the tests compare it. Both parts count, because the same text in another
// colour tells the player whether a requirement is met.
struct Row {
    std::string text;
    int32_t colour;
    bool operator==(const Row& other) const { return text == other.text && colour == other.colour; }
};

// Lets the test library print a row as text and colour in a failure message instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << '{' << '"' << row.text << "\", " << row.colour << '}';
}

// Copies the list in display order, so a whole description can be compared in one step and the
// copy outlives the next composition.
std::vector<Row> RowsOf(const CUIControlListBox& box) {
    std::vector<Row> rows;
    for (int i = 0; i < box.GetRowCount(); ++i)
        rows.push_back({box.GetRowText(i), box.GetRow(i)->m_ColourIndex});
    return rows;
}

// Every text id the rows use reads "T<id>".
std::initializer_list<int32_t> ExplainTextIds() {
    // The list is static because a returned initializer_list is just a view of its array; the
    // array of a local one would be gone once the function returns.
    static const std::initializer_list<int32_t> ids = {
        3020,   3025,   3026,   3028,   3035,   3036,   3037,   3041,   3042,   3044,   3402,
        3429,   3409,   1107,   5050,   5056,   5057,   5099,   5801,   5802,   6447,   6448,
        6449,   6466,   6467,   7702,   6406,   6440,   70427,  70428,  8003,   8011,   8012,
        6432,   6433,   6436,   70275,  70276,  200000, 200003, 200010, 200012, 200014, 200018,
        200019, 200020, 200021, 200022, 200023, 200024, 200029, 200044};
    return ids;
}

// The item files of the cases, written field by field.
void WriteExplainItems(const std::string& folder) {
    // Numbers are byte offsets in the record, and I32s fills fields of four bytes one after
    // another. From 108 on the blade thus has kind 1 at 108, 25 at 116, price 1000 at 120, 400 at
    // 124 and level 35 at 128. The golden rows show 25, 400 and, in brackets, 35.
    TableRecordBuilder blade = items::ItemRecord(ItemFile::Weapon, kBlade, "blade", "Blade");
    blade.I32s(108, {1, 0, 25, 1000, 400, 35}).I32(132, 120).I32(176, 900);
    blade.Text(192, 52, "blade.gtx");
    // Six ids at 1400 pair up with six values at 1424. Id 62 with 7 gives "T200000 + 7", 103 with
    // 12000 gives 1.2%, and 104 with 2500 gives 2, its fraction dropped. The ids 999, 74 and 63
    // are there to show that they add no row.
    blade.I32s(1400, {62, 103, 104, 999, 74, 63}).I32s(1424, {7, 12000, 2500, 5, 9, 4});
    // The first text becomes a row by itself; the second names a script file whose lines become
    // rows of their own.
    blade.Text(1448, 256, "A plain blade.").Text(1754, 50, "blade_text.txt");
    TableRecordBuilder bow = items::ItemRecord(ItemFile::Weapon, kBow, "bow", "Bow");
    // 1550 at offset 180 is the bow's range and is shown as "15.0 m": the part below a whole metre
    // is lost. The 1 at 128 is its level.
    bow.I32s(108, {11, 0, 0, 10, 5, 1}).I32(180, 1550);
    items::WriteItemFile(folder, ItemFile::Weapon, {blade, bow});

    std::vector<TableRecordBuilder> armours;
    for (const auto& [type, mask] : std::vector<std::pair<uint32_t, int32_t>>{
             {kArmour, 0}, {kArmourE, 0x200}, {kArmourAll, 0xFF00}, {kArmourTwo, 0x300}}) {
        TableRecordBuilder armour = items::ItemRecord(ItemFile::Armor, type, "armour", "Armour");
        // 150 is the base that the class rates work on. With a mask of 0 the races shown come from
        // the item's class, otherwise from the mask, where 0x200 stands for E.
        armour.I32(108, 2).I32(136, 150).I32(1252, mask ? 35 : 0).I32(1276, mask);
        armours.push_back(armour);
    }
    items::WriteItemFile(folder, ItemFile::Armor, armours);
    // The E class: rate A 120 %, rate B -50 %; other classes have no record.
    TableRecordBuilder rates(CPlayerClassDamageTable::kRecordSize);
    // The record is keyed by the player's class value. For kElf the base of 150 gives 150 * 120 /
    // 100 = 180 and 150 * -50 / 100 = -75; for kHuman no record is found and rate B shows 0.
    rates.I32(0, static_cast<int32_t>(kElf)).U16(30, 120).I16(32, -50);
    items::WriteRecords(folder, "PlayerClassDamage.bin", CPlayerClassDamageTable::kRecordSize, {rates});

    TableRecordBuilder tonic = items::ItemRecord(ItemFile::Potion, kTonic, "tonic", "Tonic");
    // The price of 30 at 120 is for one piece, the lowest level of 10 is at 128, and 4000 at 144
    // appears as 4 in the T8011 row, so that field is divided by 1000.
    tonic.I32s(108, {24, 0, 0, 30, 10}).I32(128, 10).I32(132, 20).I32(144, 4000).I32(156, 20);
    tonic.Text(316, 100, "Heals a little.");
    items::WriteItemFile(folder, ItemFile::Potion, {tonic});

    TableRecordBuilder stone = items::ItemRecord(ItemFile::Option, kStone, "stone", "Stone");
    // Two groups of id, lowest and highest value: option 22 from 5 to 10 and option 26 from 1 to
    // 3. Option 22 fills two rows, T200012 and T200018, with the same range.
    stone.I32s(244, {22, 5, 10, 26, 1, 3});
    items::WriteItemFile(folder, ItemFile::Option, {stone});

    TableRecordBuilder pup = items::ItemRecord(ItemFile::Pet, kPup, "pup", "Pup");
    pup.I32(108, 150).I32(124, 1).I32(152, 500).I32(240, 100);
    items::WriteItemFile(folder, ItemFile::Pet, {pup});
}

// The real catalogue over item files, the fake text table, the local bag, and the window manager with
// the program's explain window built from the sample's layout.
class ItemExplainTest : public ::testing::Test {
protected:
    // The item files have to be on disk before the catalogue is made over their folder. The loader
    // answers with a texture for blade.gtx and with a null handle for every other path, so no real
    // picture is needed.
    ItemExplainTest() {
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        WriteExplainItems(env.dir.Path());
        catalogue = std::make_unique<HalixItemManager>(env.dir.Path(), "BMP", [](const std::string& path) {
            return path.find("blade.gtx") != std::string::npos ? ResHandle{0x320032, kIconTexture}
                                                               : ResHandle::Null();
        });
        env.dir.Write("bitmaps/interface4/itemscript/blade_text.txt",
                      "Forged in the north.\r\nKeep it sharp.");
        HalixItemSlotManager::SetLocal(&bag);
        box.SetRect(0, 0, 2000, 400);
    }
    // The windows go first, while the bag and the hooks they may use are still in place. The local
    // bag pointer is cleared here because the bag is a member and dies right after this body.
    ~ItemExplainTest() override {
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        HalixItemSlotManager::SetLocal(nullptr);
        CItemExplain::Hooks() = ItemExplainHooks{};
    }

    // The layout file is written before the manager is made, since the window is built from it.
    // Clearing the classes first lets a test call this twice without registering them on top of
    // each other. The explain pointer is fetched again each time, as the old window goes with its
    // old manager.
    void BuildWindows(const fixtures::UiLayout& layout) {
        env.dir.Write("bitmaps/interface4/UI/Explain_Window.ui", fixtures::WriteUiLayout(layout));
        CUIWindowMgr::ClearWindowClasses();
        InstallItemExplainWiring();
        windows = std::make_unique<CUIWindowMgr>();
        explain = dynamic_cast<CItemExplain*>(windows->FindWindowById(CItemExplain::kWindowId));
        ASSERT_NE(explain, nullptr);
    }
    void BuildWindows() { BuildWindows(testsupport::ExplainWindowLayout(101, 110)); }

    // Makes an item and places it in the test bag, where a window can find it by inventory and
    // slot. The id tells items of the same type apart, so a test that puts several uses a
    // different one for each.
    HalixItem* Put(uint32_t type, uint32_t id, int slot, int stack = 1) {
        HalixItem* item = catalogue->CreateItemFromID(HalixID2(type, id));
        item->SetAttribute(kItemAttrStack, stack);
        EXPECT_EQ(bag.SetItem(kBag, slot, item, nullptr), 1);
        return item;
    }
    // What a quick slot or a bag page does on a right-click: the pair in the values, then open.
    void OpenLikeACaller(int inventory, int slot) {
        // The place has to be written before the open call, because the window composes its rows
        // while it opens.
        explain->m_Values[0] = inventory;
        explain->m_Values[1] = slot;
        windows->OpenWindowById(CItemExplain::kWindowId, 0);
    }
    bool ExplainOpen() const { return windows->IsWindowOpen(CItemExplain::kWindowId); }

    // Members are made in this order and destroyed in reverse. The texts are therefore there
    // before anything can ask for one, and the catalogue outlasts the bag that holds its items.
    itemtest::ScopedTexts texts{ExplainTextIds()};
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    std::unique_ptr<HalixItemManager> catalogue;
    HalixItemSlotManager bag;
    // The target for tests that compose without any window; the explain window has a list of its
    // own.
    CUIControlListBox box;
    std::unique_ptr<CUIWindowMgr> windows;
    // Owned by the manager in windows and null until BuildWindows has run.
    CItemExplain* explain = nullptr;
};

TEST_F(ItemExplainTest, GoldenRowsByItemKind) {
    // Switch 19 makes the potion show its level range "10 ~ 20"; with it off, just the lowest
    // level is shown.
    ScopedFeatures features{{19, 1}, {174, 1}};
    ItemExplainPlayer human;
    human.level = 30;
    human.entityType = kHuman;
    human.guildRank = 1;
    // Level 21 is one above the potion's range of 10 to 20, so its level row gets colour 14, the
    // colour of an unmet requirement.
    ItemExplainPlayer youngster = human;
    youngster.level = 21;

    const std::string racesAll = "T200023 H,  E,  HE,  D,  DK,  DE,  G";
    struct Case {
        const char* name;
        uint32_t type;
        // True for an item handed over by pointer. It shows the purchase price in the T3028 row,
        // 30 for one tonic times a stack of 3, so 90, where the items from a bag show a T1107 row.
        bool direct;
        int stack;
        // Number and value pairs set on the item after its creation. On the blade, 5 lowers the
        // level from 35 to 30, shown as "30 (35)" in colour 42 as the player has level 30.
        // Attribute 6 asks for 10 of an ability the player lacks, and 11 asks for guild rank 2
        // where he has 1, so both rows get colour 14.
        std::vector<std::pair<int32_t, int32_t>> attributes;
        // On the blade, option 3 gives "T200003 +5", 16 gives "T200024 3%", 22 gives two rows of
        // +4%, and 48 gives "T200044 +2". Option 60 gives no row.
        std::vector<std::pair<int32_t, int32_t>> options;
        ItemExplainPlayer player;
        // The complete list in order, with the "\n" rows that separate its sections. An added,
        // missing or moved row fails the case.
        std::vector<Row> rows;
    } cases[] = {
        {"weapon from a bag",
         kBlade,
         false,
         1,
         {{5, 30}, {6, 10}, {11, 2}},
         {{3, 5}, {16, 3}, {22, 4}, {48, 2}, {60, 9}},
         human,
         {{"T3402    T3020 : 25", 13},
          {"T200020 10", 14},
          {"T200019 30 (35)", 42},
          {racesAll, 13},
          {"\n", 13},
          {"rank 2 (T7702)", 14},
          {"T3025 : 120   T3026 : T3037", 13},
          {"T200000 + 7", 15},
          {"T6432 + 1.2%", 15},
          {"T6433 - 2", 15},
          {"T200003 +5", 15},
          {"T200024 3%", 15},
          {"T200012 +4%", 15},
          {"T200018 +4%", 15},
          {"T200044 +2", 15},
          {"\n", 13},
          {"A plain blade.", 13},
          {"T1107 : 400", 13},
          {"\n", 13},
          {"Forged in the north.", 13},
          {"Keep it sharp.", 13},
          {"\n", 13}}},
        {"potion given by pointer, level range",
         kTonic,
         true,
         3,
         {},
         {},
         youngster,
         {{"T3429", 13},
          {"T200019 10 ~ 20", 14},
          {"\n", 13},
          {"\n", 13},
          {"Heals a little.", 13},
          {"T3028 : 90", 13},
          {"T8011 : 4 T8012", 13},
          {"\n", 13}}},
        {"option item: ranged options",
         kStone,
         false,
         1,
         {},
         {},
         human,
         {{"\n", 13},
          {"T200012 +5%~10%", 42},
          {"T200018 +5%~10%", 42},
          {"T200014 +1%~3%", 42},
          {"\n", 13},
          {"\n", 13},
          {"T1107 : 0", 13},
          {"\n", 13}}},
        {"pet of kind 150",
         kPup,
         false,
         1,
         {},
         {{42, 0}, {43, 5}, {44, 2}},
         human,
         {{"T5056 : 5", 43},
          {"T5057 : 2", 43},
          {"T5099 T5801", 43},
          {"\n", 13},
          {"\n", 13},
          {"T1107 : 500", 13},
          {"T8011 : 60 T8012", 13},
          {"\n", 13}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<HalixItem> item(catalogue->CreateItemFromID(HalixID2(c.type, 1)));
        ASSERT_NE(item, nullptr);
        item->SetAttribute(kItemAttrStack, c.stack);
        for (const auto& [n, v] : c.attributes) item->SetAttribute(n, v);
        for (const auto& [n, v] : c.options) item->SetOption(n, v);
        // The same list box serves all cases, so each composition has to replace the rows of the
        // one before.
        ASSERT_TRUE(CItemExplain::ComposeDescription(box, *item, c.direct, c.player));
        EXPECT_EQ(RowsOf(box), c.rows);
    }
}

// One rule each: the row it gives (text and colour) for an item and a player; an empty text means that
// no row of that label may appear.
TEST_F(ItemExplainTest, RequirementAndRuleRows) {
    using P = ItemExplainPlayer;
    // Limits are tested on both sides. An ability of 12 is met by 12 and not by 11, and guild rank
    // 2 is met by 2, but craft level 5 needs 6, as an equal level is not enough. Colour 14 marks
    // the unmet side throughout, while the colour of a met rule differs: 43 for levels and
    // abilities, 13 for races and guild rank.
    struct Case {
        const char* name;
        uint32_t type;
        // Attribute 0 replaces the kind from the item file. That is how a plain tonic of kind 24
        // can stand in for the kinds 108 and 147, with attribute 79 as the area of the first and
        // the craft level of the second.
        std::vector<std::pair<int32_t, int32_t>> attributes;
        // Option 76 is read bit by bit: 1 has bit 1 clear and gives T6448, while 3 has it set and
        // gives T6447.
        std::vector<std::pair<int32_t, int32_t>> options;
        // Switch numbers with the value to set for this case; an empty list leaves the switches
        // alone.
        std::vector<std::pair<uint32_t, int32_t>> features;
        ItemExplainPlayer player;
        Row expected;
    } cases[] = {
        {"ability met when equal",
         kBlade,
         {{7, 12}},
         {},
         {},
         P{.level = 30, .statusWords = {0, 12, 0}},
         {"T200021 12", 43}},
        {"ability unmet below",
         kBlade,
         {{7, 12}},
         {},
         {},
         P{.level = 30, .statusWords = {0, 11, 0}},
         {"T200021 12", 14}},
        {"lowered level unmet", kBlade, {{5, 30}}, {}, {}, P{.level = 29}, {"T200019 30 (35)", 14}},
        {"plain level met", kBow, {}, {}, {}, P{.level = 1}, {"T200019 1", 43}},
        {"plain level unmet", kBlade, {}, {}, {}, P{.level = 34}, {"T200019 35", 14}},
        {"range of a bow", kBow, {}, {}, {}, P{}, {"T3044 : 15.0 m", 13}},
        {"bow races, met", kBow, {}, {}, {}, P{.entityType = 0x30491}, {"T200023 HE", 13}},
        {"bow races, unmet", kBow, {}, {}, {}, P{.entityType = kElf}, {"T200023 HE", 14}},
        {"level range inside", kTonic, {}, {}, {{19, 1}}, P{.level = 20}, {"T200019 10 ~ 20", 43}},
        {"level range below", kTonic, {}, {}, {{19, 1}}, P{.level = 9}, {"T200019 10 ~ 20", 14}},
        {"switch 19 off: lowest only", kTonic, {}, {}, {{19, 0}}, P{.level = 9}, {"T200019 10", 14}},
        {"area of kind 108", kTonic, {{0, 108}, {79, 2}}, {}, {}, P{}, {"T70276", 13}},
        {"unknown area", kTonic, {{0, 108}, {79, 7}}, {}, {}, P{}, {"Unknown Area", 13}},
        {"craft level equal is unmet",
         kTonic,
         {{0, 147}, {79, 5}, {88, 2}},
         {},
         {},
         P{.craftLevel = 5},
         {"T6466 5", 14}},
        {"craft level above is met",
         kTonic,
         {{0, 147}, {79, 5}, {88, 2}},
         {},
         {},
         P{.craftLevel = 6},
         {"T6466 5", 43}},
        {"craft type met",
         kTonic,
         {{0, 147}, {79, 5}, {88, 2}},
         {},
         {},
         P{.craftType = 2},
         {"T6467 T6406", 43}},
        {"craft type unmet",
         kTonic,
         {{0, 147}, {79, 5}, {88, 2}},
         {},
         {},
         P{.craftType = 3},
         {"T6467 T6406", 14}},
        {"craft grade", kTonic, {{121, 2}}, {}, {}, P{}, {"T6449T6440", 44}},
        {"item step of grade 17", kTonic, {{1, 17}}, {{75, 1}}, {}, P{}, {"T70427T70428", 34}},
        {"option 76, bit 1 clear", kTonic, {}, {{76, 1}}, {}, P{}, {"T6448", 32}},
        {"option 76, bit 1 set", kTonic, {}, {{76, 3}}, {}, P{}, {"T6447", 32}},
        {"guild rank met when equal", kTonic, {{11, 2}}, {}, {}, P{.guildRank = 2}, {"rank 2 (T7702)", 13}},
        {"class rate A", kArmour, {}, {}, {}, P{.entityType = kElf}, {"T3041 : 180", 13}},
        {"class rate B, signed", kArmour, {}, {}, {}, P{.entityType = kElf}, {"T3042 : -75", 13}},
        {"class rate B shown at 0", kArmour, {}, {}, {}, P{.entityType = kHuman}, {"T3042 : 0", 13}},
        {"armour races by class",
         kArmour,
         {},
         {},
         {},
         P{.entityType = kHuman},
         {"T200023 H,  E,  HE,  D,  DK,  DE,  G", 13}},
        {"race mask E, an E player", kArmourE, {}, {}, {}, P{.entityType = kElf}, {"T200023 E", 13}},
        {"race mask E, an H player", kArmourE, {}, {}, {}, P{.entityType = kHuman}, {"T200023 E", 14}},
        {"race mask ALL", kArmourAll, {}, {}, {}, P{.entityType = kHuman}, {"T200023 ALL", 13}},
        {"race mask of two races", kArmourTwo, {}, {}, {}, P{.entityType = kHuman}, {"T200023", 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedFeatures features{};
        for (const auto& [n, on] : c.features) CFeatureSwitch::Instance().SetFeatureForVersions(n, on, {15});
        std::unique_ptr<HalixItem> item(catalogue->CreateItemFromID(HalixID2(c.type, 1)));
        for (const auto& [n, v] : c.attributes) item->SetAttribute(n, v);
        for (const auto& [n, v] : c.options) item->SetOption(n, v);
        ASSERT_TRUE(CItemExplain::ComposeDescription(box, *item, false, c.player));
        const std::vector<Row> rows = RowsOf(box);
        // Text and colour must both match one row. The other rows are not checked here, so a case
        // stays valid when an unrelated row changes; on failure the whole list is printed.
        EXPECT_NE(std::find(rows.begin(), rows.end(), c.expected), rows.end())
            << ::testing::PrintToString(rows);
        // The scope object above was given no switch numbers, so the ones set for this case are
        // turned off by hand before the next case.
        for (const auto& [n, on] : c.features) CFeatureSwitch::Instance().SetFeatureForVersions(n, 0, {15});
    }
}

TEST_F(ItemExplainTest, ItemWithoutScriptLeavesTheListEmpty) {
    // The old row shows that a failed composition still empties the list, so a description of an
    // earlier item cannot remain on view.
    box.AddText("old", 13, 0);
    HalixItem stray(HalixID2(0x7F0001, 1), nullptr);
    EXPECT_FALSE(CItemExplain::ComposeDescription(box, stray, false, {}));
    EXPECT_EQ(box.GetRowCount(), 0);
}

TEST_F(ItemExplainTest, RightClickOpensTheWindowSizedToItsRowsAndCentred) {
    BuildWindows();
    Put(kBlade, 7, 3);
    OpenLikeACaller(kBag, 3);
    ASSERT_TRUE(ExplainOpen());
    EXPECT_EQ(explain->GetInventory(), kBag);
    EXPECT_EQ(explain->GetSlot(), 3);
    CUIControlListBox* list = explain->GetListBox();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetRowCount(), 10);
    EXPECT_EQ(list->GetRowText(0), std::string("T3402    T3020 : 25"));
    // The list grows to exactly the height of its rows, and the window and its frame change by the
    // difference between that and the list height in the layout.
    const int rowsHeight = list->GetRowCount() * (list->m_FontHeight + list->m_RowGap);
    EXPECT_EQ(list->m_Height, rowsHeight);
    const int height = testsupport::ItemExplainGeometry::kHeight + rowsHeight -
                       testsupport::ItemExplainGeometry::kListHeight;
    EXPECT_EQ(explain->m_Height, height);
    EXPECT_EQ(explain->m_X, 1024 / 2 - testsupport::ItemExplainGeometry::kWidth / 2);
    // Each half is rounded down by itself. A height of 301 gives 384 - 150 = 234, where halving
    // the difference would give 233.
    EXPECT_EQ(explain->m_Y, 768 / 2 - height / 2);
    ASSERT_NE(explain->GetFrame(), nullptr);
    EXPECT_EQ(explain->GetFrame()->m_Height, height);

    // Drawn: the frame, the name in both name boxes and the icon at the icon box on layer 2.
    env.batcher.sprites.clear();
    explain->Draw();
    auto* name = dynamic_cast<CUIControlTextBox*>(explain->GetControl(CItemExplain::kName));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), std::string("Blade"));
    const CUIControlBase* icon = explain->GetControl(CItemExplain::kIcon);
    // The icon counts as drawn when a sprite has its texture, the position of the icon box and
    // layer 2 together; one of them alone could belong to another part of the window.
    bool iconDrawn = false;
    for (const auto& sprite : env.batcher.sprites)
        if (env.IdOf(sprite.texture) == kIconTexture && sprite.x == icon->m_X && sprite.y == icon->m_Y &&
            sprite.layer == 2)
            iconDrawn = true;
    EXPECT_TRUE(iconDrawn);
}

TEST_F(ItemExplainTest, AnotherItemRecomposesOnlyAfterAClose) {
    BuildWindows();
    Put(kBlade, 7, 3);
    Put(kTonic, 8, 4, 2);
    OpenLikeACaller(kBag, 3);
    ASSERT_TRUE(ExplainOpen());
    // An open window is only raised: the rows stay those of the blade.
    OpenLikeACaller(kBag, 4);
    EXPECT_EQ(explain->GetListBox()->GetRowText(0), std::string("T3402    T3020 : 25"));
    // The bag page closes it first when the pair differs: then it composes for the tonic.
    windows->CloseWindowById(CItemExplain::kWindowId);
    // Closing drops the held place, which is why the caller writes the pair again before the next
    // open.
    EXPECT_EQ(explain->GetInventory(), CItemExplain::kNoPlace);
    OpenLikeACaller(kBag, 4);
    ASSERT_TRUE(ExplainOpen());
    EXPECT_EQ(explain->GetListBox()->GetRowText(0), std::string("T3429"));
    EXPECT_EQ(explain->m_Values[1], 4);
}

TEST_F(ItemExplainTest, EmptySlotClosesItselfAtOnce) {
    BuildWindows();
    OpenLikeACaller(kBag, 9);
    // With nothing in slot 9 the window does open, but it asks to be closed. The manager carries
    // that out when it processes the requests, so the window still counts as open until then.
    EXPECT_TRUE(ExplainOpen());
    windows->ProcessCloseRequests();
    EXPECT_FALSE(ExplainOpen());
    // Drawing an empty place draws nothing.
    env.batcher.sprites.clear();
    explain->Draw();
    EXPECT_TRUE(env.batcher.sprites.empty());
}

TEST_F(ItemExplainTest, ItemGivenByPointerShowsItsPurchasePrice) {
    BuildWindows();
    std::unique_ptr<HalixItem> tonic(catalogue->CreateItemFromID(HalixID2(kTonic, 5)));
    tonic->SetAttribute(kItemAttrStack, 3);
    // The pointer is given before the open call, like the pair of a bag place, and it makes the
    // window show the item without a bag.
    explain->SetItem(tonic.get());
    windows->OpenWindowById(CItemExplain::kWindowId, 0);
    ASSERT_TRUE(ExplainOpen());
    EXPECT_TRUE(explain->IsDirect());
    bool price = false;
    for (const Row& row : RowsOf(*explain->GetListBox())) price = price || row.text == "T3028 : 90";
    EXPECT_TRUE(price);
    windows->CloseWindowById(CItemExplain::kWindowId);
    // Closing must forget the pointer: the tonic belongs to this test body and is destroyed before
    // the fixture's windows are.
    EXPECT_FALSE(explain->IsDirect());
    EXPECT_EQ(explain->FindItem(), nullptr);
}

TEST_F(ItemExplainTest, LayoutWithWrongControlCountNeverOpens) {
    // The layout helper gives five controls. One is taken away or the last is doubled to get 4 and
    // 6, the counts just beside the right one.
    for (int count : {4, 6}) {
        SCOPED_TRACE(count);
        fixtures::UiLayout layout = testsupport::ExplainWindowLayout(101, 110);
        if (count == 4)
            layout.controls.pop_back();
        else
            layout.controls.push_back(layout.controls.back());
        BuildWindows(layout);
        // The bag lives through both rounds, so each puts its blade under its own id and slot: 11
        // in slot 4, then 13 in slot 6. A filled slot makes sure that the layout, not a missing
        // item, keeps the window shut.
        Put(kBlade, 7 + static_cast<uint32_t>(count), count);
        OpenLikeACaller(kBag, count);
        EXPECT_FALSE(ExplainOpen());
    }
}

TEST_F(ItemExplainTest, CloseButtonDeactivationAndPetWindow) {
    // The switch is on before the windows are built, as this test needs the pet explain window to
    // exist.
    ScopedFeatures petWindow{{44, 1}};
    BuildWindows();
    Put(kBlade, 7, 3);
    CUIBase* pet = windows->FindWindowById(CItemExplain::kPetExplainWindowId);
    ASSERT_NE(pet, nullptr);

    // The close button: "click.wav" and closed, the pet explain window with it.
    OpenLikeACaller(kBag, 3);
    windows->OpenWindowById(CItemExplain::kPetExplainWindowId, 0);
    // The explain window is open already, so this just raises it above the pet window opened after
    // it.
    windows->OpenWindowById(CItemExplain::kWindowId, 0);
    CUIControlBase* close = explain->GetControl(CItemExplain::kCloseButton);
    env.MoveMouse(close->m_X + 2, close->m_Y + 2);
    ASSERT_TRUE(explain->OnLButtonDown());
    ASSERT_TRUE(explain->OnLButtonUp());
    EXPECT_FALSE(ExplainOpen());
    EXPECT_FALSE(windows->IsWindowOpen(CItemExplain::kPetExplainWindowId));
    ASSERT_FALSE(sound.sounds.empty());
    EXPECT_EQ(sound.sounds.back(), "click.wav");

    // A click anywhere but on the window closes it.
    OpenLikeACaller(kBag, 3);
    ASSERT_TRUE(ExplainOpen());
    env.MoveMouse(2, 2);
    // The click goes to the manager and not to the window, since the window itself would not be
    // asked about a point outside it.
    windows->OnLButtonDown();
    EXPECT_FALSE(ExplainOpen());
}

TEST_F(ItemExplainTest, DraggingKeepsTheWindowOnTheScreen) {
    BuildWindows();
    Put(kBlade, 7, 3);
    OpenLikeACaller(kBag, 3);
    ASSERT_TRUE(ExplainOpen());
    // Moving leaves the size alone, so the limits computed from it hold for all cases.
    const int w = explain->m_Width, h = explain->m_Height;
    // Where the title is dragged to, and where the window lands.
    struct Case {
        int toX, toY;
        int x, y;
    } cases[] = {
        {282, 200, 282, 200},
        {9, 200, 0, 200},
        {10, 200, 10, 200},
        {1024 - w - 10, 200, 1024 - w - 10, 200},
        {1024 - w - 9, 200, 1024 - w, 200},
        {300, 9, 300, 0},
        {300, 768 - h - 10, 300, 768 - h - 10},
        {300, 768 - h - 9, 300, 768 - h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.toX) + "," + std::to_string(c.toY));
        CUIControlBase* title = explain->GetControl(CItemExplain::kTitle);
        // The title is grabbed 5 pixels inside its corner, and the target below has the same 5
        // added, so they cancel out and the window's corner lands on the wanted point. The title's
        // place is read anew because the window has moved since the last case.
        env.MoveMouse(title->m_X + 5, title->m_Y + 5);
        ASSERT_TRUE(explain->OnLButtonDown());
        env.MoveMouse(c.toX + 5, c.toY + 5);
        explain->OnMouseMove();
        EXPECT_EQ(explain->m_X, c.x);
        EXPECT_EQ(explain->m_Y, c.y);
        EXPECT_EQ(explain->GetFrame()->m_X, c.x);
        EXPECT_EQ(explain->GetFrame()->m_Y, c.y);
        // The controls keep their offset to the window, so the list has to follow to the snapped
        // position and not to that of the mouse.
        EXPECT_EQ(explain->GetListBox()->m_X, c.x + testsupport::ItemExplainGeometry::kListX);
        // The release ends the drag; without it the next mouse move would still pull the window.
        explain->OnLButtonUp();
    }
}

TEST_F(ItemExplainTest, ScriptTextFiles) {
    const std::string name = "tale.txt";
    const std::string path = ExplainScriptPath(ExplainScriptFolder::kItem, name);
    // A missing file gives false and also clears the text, so the caller cannot show what was in
    // the string before.
    std::string text = "stale";
    EXPECT_FALSE(LoadExplainScriptText(path, ExplainScriptFolder::kItem, text));
    EXPECT_EQ(text, "");

    struct Case {
        const char* name;
        // The zero byte case passes the length 9, four letters, the zero and four letters, because
        // a string made from the literal alone would end at the zero. The longest readable file
        // has 2047 bytes; one byte more still returns true, but with an empty text.
        std::string bytes;
        std::string text;
    } cases[] = {
        {"plain", "Once upon a time.\r\nThe end.", "Once upon a time.\r\nThe end."},
        {"stops at a zero byte", std::string("kept\0lost", 9), "kept"},
        {"2047 bytes", std::string(2047, 'a'), std::string(2047, 'a')},
        {"2048 bytes read as empty", std::string(2048, 'b'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.dir.Write("bitmaps/interface4/itemscript/" + name, c.bytes);
        EXPECT_TRUE(LoadExplainScriptText(path, ExplainScriptFolder::kItem, text));
        EXPECT_EQ(text, c.text);
    }
    EXPECT_TRUE(chat.lines.empty());
}

TEST_F(ItemExplainTest, TranslationFolderTakesThePlaceOfThePackedFile) {
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    // The switches are one object for the whole program, so values left by another test are
    // cleared first.
    features.ClearValues();
    const std::string name = "tale.txt";
    env.dir.Write("bitmaps/interface4/itemscript/" + name, "packed");
    const std::string path = ExplainScriptPath(ExplainScriptFolder::kItem, name);
    std::string text;

    // The mode without a folder: the packed file, no chat line.
    features.SetInt("TRANSMODE", 1);
    EXPECT_TRUE(LoadExplainScriptText(path, ExplainScriptFolder::kItem, text));
    EXPECT_EQ(text, "packed");
    EXPECT_TRUE(chat.lines.empty());

    // A folder without the file: the packed file too.
    testsupport::TempDir trans;
    // The loose file is looked up under this folder by the same relative path as the packed one.
    features.SetString("TRANSMODEDIR", trans.Path());
    EXPECT_TRUE(LoadExplainScriptText(path, ExplainScriptFolder::kItem, text));
    EXPECT_EQ(text, "packed");
    EXPECT_TRUE(chat.lines.empty());

    // The loose file: its first 2047 bytes, and the chat line naming it.
    trans.Write("bitmaps/interface4/itemscript/" + name, std::string(3000, 't'));
    EXPECT_TRUE(LoadExplainScriptText(path, ExplainScriptFolder::kItem, text));
    // A loose file that is too long is cut, here from 3000 bytes to 2047, unlike a packed one,
    // which then reads as empty.
    EXPECT_EQ(text, std::string(2047, 't'));
    ASSERT_EQ(chat.lines.size(), 1u);
    // One line for one load: the two loads before it fell back to the packed file and added none.
    // It carries the bare file name without its folders.
    EXPECT_EQ(chat.lines[0], "[TRANSMODE] Open File [tale.txt]");
    EXPECT_EQ(chat.kinds[0], 12);
    features.ClearValues();
}

}  // namespace
}  // namespace itemexplaintest
