// The item tooltips as window 84 shows them: item scripts written into the item files and loaded by the
// catalogue, every text id reading "T<id>", the local player in a scene graph and the real window
// manager with the information box. Faked: the screen and the mouse (UiEnv).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ItemTextsKit.h"
#include "entity/CBiotic.h"
#include "entity/CPlayer.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/ItemTooltipHooks.h"
#include "item/SkillTables.h"
#include "support/BugReportCapture.h"
#include "support/FakeItemDisposer.h"
#include "support/ScopedFeatures.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "world/SceneGraphClass.h"

namespace {

using testsupport::TableRecordBuilder;
using testsupport::items::ItemRecord;
using testsupport::items::WriteItemFile;
using testsupport::items::WriteRecords;

// The group is the upper half of a type: 0x280001 >> 16 is 0x28, which is 40.
constexpr uint32_t kTooltipSword = 0x280001;  // group 40, kind 3, sockets by digit
constexpr uint32_t kRuby = 0x600001;          // a gem with base option 5
constexpr uint32_t kElixir = 0x500001;        // etc item, kind 24
constexpr uint32_t kToken = 0x500002;         // etc item, variant-icon kind 66
constexpr uint32_t kTicket = 0x500003;        // etc item, kind 77
constexpr uint32_t kCrate = 0x500004;         // etc item, kind 80
constexpr uint32_t kScroll = 0x380001;        // buff scroll, kind 112
constexpr uint16_t kScrollSkill = 900;

// One tooltip line reduced to what the tests compare, so a whole tooltip can be checked as one
// vector. The wrap flag is not part of it and needs its own check.
struct Shown {
    std::string text;
    int32_t colour;
    bool operator==(const Shown&) const = default;
};
// Lets a failed comparison print text and colour. It must stay in the namespace of Shown, or the
// test library will not find it.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "{\"" << s.text << "\", " << s.colour << "}";
}

class ItemTooltipsTest : public ::testing::Test {
protected:
    ItemTooltipsTest() {
        // The calendar limits are shown in local time, so the zone is fixed to keep the expected
        // hours the same on every machine. tzset makes the C library read the new value.
        setenv("TZ", "UTC", 1);
        tzset();
        // The files must exist before the catalogue is built over the folder. WriteTables is a
        // function of its own because ASSERT_TRUE returns from the enclosing function, which a
        // constructor does not allow.
        WriteTables();
        catalogue = std::make_unique<HalixItemManager>(env.dir.Path());
        // The class is registered before the manager is made, so the manager knows it by the time
        // the box is looked up. The cast leaves box null if that lookup fails.
        CUIWindowMgr::ClearWindowClasses();
        CUIWindowMgr::RegisterWindowClass(
            "CUIInfoBox", [](CUIWindowMgr& m, int32_t, const CUIWindowMgr::WindowRect& r, uint32_t) {
                return new CUIInfoBox(&m, r.x, r.y, r.width, r.height);
            });
        windows = std::make_unique<CUIWindowMgr>();
        box = dynamic_cast<CUIInfoBox*>(windows->FindWindowById(CUIInfoBox::kWindowId));
        const HalixID2 id(0x30181, 7);  // a human
        const D3DXVECTOR3 origin(0, 0, 0), rotation(0, 0, 0), scale(1, 1, 1);
        player.Setup(&id, "Arden", &origin, &rotation, &scale, 0, StateID(0x60006));
        // Chosen against the sword's requirements: level 12 meets its 10, while statistic 6 at 20
        // falls short of the 30 a test sets. Statistic numbers start at 1, so number 6 is index 5.
        player.GetStats()->m_Level = 12;
        player.GetStats()->m_A[5] = 20;  // statistic 6
        SceneGraphClass::SetInstance(&graph);
        graph.AddEntity(&player);
        graph.SetLocalPlayerKey(id);
        env.MoveMouse(300, 300);
    }
    ~ItemTooltipsTest() override {
        // The player is declared after the graph and is therefore destroyed before it, so it has
        // to be taken out here or the graph would be left with a dead pointer. The hooks are reset
        // because a test may have replaced one, and they outlive the fixture.
        graph.SetLocalPlayerKey(HalixID2());
        graph.RemoveEntity(&player);
        SceneGraphClass::SetInstance(nullptr);
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        GetItemTooltipHooks() = ItemTooltipHooks{};
    }

    void WriteTables() {
        auto sword = ItemRecord(ItemFile::Weapon, kTooltipSword, "SWORD", "Sword");
        // The first number of each call is a byte offset, and I32s writes four-byte values onward
        // from it. The six at 108 are kind, grade, weight, buy price, sell price and required
        // level, ending at 132.
        sword.I32s(108, {3, 3, 12, 5000, 1000, 10}).I32(132, 55).I32(176, 800);
        // Option lists hold the ids first and the values after them: three ids, then three values,
        // so this is option 1 with value 4. The ruby's list at 132 has the same shape and gives
        // option 5 with value 3.
        sword.I32s(1376, {1, 0, 0, 4, 0, 0});
        // Six ability ids followed by six values: 62 is paired with 7, 102 with 15 and 103 with
        // 15000. The last is shown in ten-thousandths, as 1.5%.
        sword.I32s(1400, {62, 102, 103, 0, 0, 0, 7, 15, 15000, 0, 0, 0});
        sword.Text(1448, 256, "A fine blade.").I32(1804, 77).I32(1812, 3210);
        WriteItemFile(env.dir.Path(), ItemFile::Weapon, {sword});

        auto ruby = ItemRecord(ItemFile::Socket, kRuby, "RUBY", "Ruby");
        ruby.I32s(108, {60, 0}).I32s(132, {5, 0, 0, 3, 0, 0});
        WriteItemFile(env.dir.Path(), ItemFile::Socket, {ruby});

        // Etc rows: kind, grade, weight, buy, sell, stack limit; then four attribute pairs.
        auto etc = [](uint32_t type, const char* name, int32_t kind, std::vector<int32_t> pairs) {
            auto r = ItemRecord(ItemFile::Etc, type, "ETC", name);
            // The buy price is close to the 32-bit limit on purpose, so that multiplying by a
            // stack leaves that range.
            r.I32s(108, {kind, 0, 0, 2'000'000'000, 100, 250});
            // The four ids come first and their four values after them. Padding to eight lets a
            // row name no attributes at all.
            pairs.resize(8, 0);
            r.I32s(132, pairs);
            return r;
        };
        // The elixir has attribute 78, its time limit, at 1,001,500 and attribute 23, its
        // cool-down in milliseconds, at 4000. The token has attribute 118 at 10, the total number
        // of its uses.
        WriteItemFile(env.dir.Path(), ItemFile::Etc,
                      {etc(kElixir, "Elixir", 24, {78, 23, 0, 0, 1'001'500, 4000, 0, 0}),
                       etc(kToken, "Token", 66, {27, 118, 0, 0, 1, 10, 0, 0}), etc(kTicket, "Ticket", 77, {}),
                       etc(kCrate, "Crate", 80, {})});

        auto scroll = ItemRecord(ItemFile::BuffScroll, kScroll, "Scroll", "SCROLL");
        // Two ids, then two values: attribute 23 is 5000, a cool-down of 5 seconds. The linked
        // skill gets 120 seconds below, so the tooltip reveals which source was used.
        scroll.I32(108, 112).I32s(556, {23, 0, 5000, 0}).U16(572, kScrollSkill);
        WriteItemFile(env.dir.Path(), ItemFile::BuffScroll, {scroll});

        testsupport::skills::SkillFields skill;
        skill.id = kScrollSkill;
        testsupport::skills::SkillLevelFields level;
        level.coolDown = 120'000;
        // Both paths are temporaries. They live until the whole call has finished, so the pointers
        // from c_str() stay valid while the tables load.
        ASSERT_TRUE(LoadSkillTables(WriteRecords(env.dir.Path(), "skill.bin", kSkillRecordSize,
                                                 {testsupport::skills::SkillRecord(skill)})
                                        .c_str(),
                                    WriteRecords(env.dir.Path(), "skilllevel.bin", kSkillLevelRecordSize,
                                                 {testsupport::skills::SkillLevelRecord(kScrollSkill, level)})
                                        .c_str()));
    }

    // An expiry whose whole part lies the given seconds (and a fraction) past the item's time stamp.
    static void ExpireIn(HalixItem* item, double seconds) {
        const double stamp = item->GetTimeStamp();
        const double whole = std::floor(stamp);
        // A fractional stamp needs one second more, or the whole seconds left would fall one
        // short. With stamp 100.4 and 60 seconds the expiry is 161, leaving 60.6; without the
        // extra second it would be 59.6 and show 59.
        item->SetExpiry(whole + seconds + (stamp > whole ? 1.0 : 0.0));
    }
    HalixItem* Make(uint32_t type, uint32_t id) {
        // The fixture keeps the item, and the returned pointer stays good when the vector grows,
        // since only the unique_ptr moves.
        items.emplace_back(catalogue->CreateItemFromID(HalixID2(type, id)));
        return items.back().get();
    }
    std::vector<Shown> Lines() const {
        std::vector<Shown> out;
        if (box)
            for (const auto& line : box->GetLines()) out.push_back({line->text, line->colour});
        return out;
    }
    // The tooltip of one hover: the box starts empty.
    std::vector<Shown> Tip(HalixItem* item, int sell = 0, int price = 1, int extra = 0, int projection = 0,
                           int timeMode = 0) {
        if (box) box->ClearLines();
        catalogue->ShowItemToolTip(item, sell, price, extra, projection, timeMode);
        return Lines();
    }
    // The first shown line that starts with the text, or an empty one.
    Shown Find(const std::vector<Shown>& lines, const std::string& start) const {
        // rfind with position 0 matches at the very start only. A short prefix can serve several
        // labels: T60002 finds both T600027 and T600028.
        for (const Shown& s : lines)
            if (s.text.rfind(start, 0) == 0) return s;
        // The empty text is how tests assert that a line is absent.
        return {};
    }

    uitest::UiEnv env;
    // Declared ahead of the catalogue and the windows, so the text table is installed before they
    // are built and removed after they are gone.
    itemtest::ScopedTexts texts{{200000, 200004, 200012, 200018,  200019, 200020, 200023, 200044,
                                 200058, 3020,   3025,   3026,    3028,   3037,   3045,   3405,
                                 3420,   5036,   517,    600025,  600027, 600028, 500011, 500012,
                                 8011,   8012,   8014,   6432,    6455,   1107,   19081,  5050,
                                 5056,   5057,   5099,   1900221, 600029, 3429,   3456,   3453}};
    std::unique_ptr<HalixItemManager> catalogue;
    std::unique_ptr<CUIWindowMgr> windows;
    CUIInfoBox* box = nullptr;
    SceneGraphClass graph{nullptr, nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          100.0f,  108140.0f, 15000.0f, 500.0f};
    CPlayer player;
    std::vector<std::unique_ptr<HalixItem>> items;
};

TEST_F(ItemTooltipsTest, GoldenRowsOfAWeapon) {
    ASSERT_NE(box, nullptr);
    HalixItem* sword = Make(kTooltipSword, 0x51);
    sword->SetOption(75, 4);  // digit 4 of 3210: three sockets
    sword->SetOption(22, 5);
    sword->SetOption(48, 9);
    // The item's own attribute 6 sets the requirement for statistic 6. The player has 20, so the
    // line appears in colour 14, unlike the met level requirement in colour 43.
    sword->SetAttribute(6, 30);

    const std::vector<Shown> full = {
        {"Sword", 18},                       // grade 3
        {"T6455 3", 34},                     // sockets
        {"T3405    T3020 : 12", 13},         // kind name and weight
        {"T200020 30", 14},                  // statistic 6 is 20
        {"T200019 10", 43},                  // level 12 reaches 10
        {"T200023 H,  E,  G", 13},           // kind 3's classes; a human may
        {"T3025 : 55   T3026 : T3037", 13},  // speed 800
        {"T200000 + 7", 15},                 // stat lines of the ability list
        {"T200058 + 15%", 15},
        {"T6432 + 1.5%", 15},
        {"T200000 +4", 15},   // options in id order
        {"T200012 +5%", 15},  // option 22: two lines
        {"T200018 +5%", 15},
        {"T200044 +9", 15},  // a lone percent sign prints nothing
        {"A fine blade.", 13},
        {"T3028 : 5,000", 13},
    };
    EXPECT_EQ(Tip(sword), full);
    EXPECT_TRUE(windows->IsWindowOpen(CUIInfoBox::kWindowId));
    EXPECT_TRUE(box->GetLines()[14]->wrap) << "only the description wraps";

    // Sold with its sockets known: the socketed gem's options in the socket colour, the sell price,
    // the extra value.
    testsupport::FakeItemDisposer server;
    // The question has to be open before the reply is delivered, or no record would be made and
    // the socketed options would not show.
    ASSERT_EQ(catalogue->RequestSocketInfo(sword, 1), 0);
    testsupport::FakeItemDisposer::Deliver(
        0x2311, testsupport::itemreply::SocketContents(0, 0x51, 3, {{0, kRuby, 1}, {1, -1, 0}, {2, kRuby, 0}})
                    .Bytes());
    // The last two rows, description and buy price, are dropped and rebuilt, because the gem line
    // belongs before the description and the sell price takes the place of the buy price. Rubies
    // sit in sockets 0 and 2, yet one gem line is expected; their entries differ in the last
    // number, 1 against 0.
    std::vector<Shown> sold(full.begin(), full.end() - 2);
    sold.push_back({"T200004 +3", 46});
    sold.push_back({"A fine blade.", 13});
    sold.push_back({"T1107 : 1,000", 13});
    sold.push_back({"T8014 : 77", 13});
    EXPECT_EQ(Tip(sword, 1, 1, 1), sold);
}

TEST_F(ItemTooltipsTest, NameAndRequirementLinesFollowTheItemAndThePlayer) {
    HalixItem* sword = Make(kTooltipSword, 0x52);
    sword->SetOption(79, 3);
    EXPECT_EQ(Tip(sword)[0], (Shown{"Sword + 3", 14})) << "an enchanted name is red, whatever its grade";

    HalixItem* plain = Make(kTooltipSword, 0x53);
    player.GetStats()->m_Level = 9;
    EXPECT_EQ(Find(Tip(plain), "T200019"), (Shown{"T200019 10", 14}));
    // The player is still level 9 here, which meets the lowered 8 but not the script's 10. The
    // line turns from colour 14 to 42 and keeps the script's level in brackets.
    plain->SetAttribute(5, 8);  // below the script's 10 on a weapon: both shown
    EXPECT_EQ(Find(Tip(plain), "T200019"), (Shown{"T200019 8 (10)", 42}));

    // Attribute 35 replaces the classes that follow from the kind. 256 names H and 512 names E;
    // 65280 is 0xFF00, all eight bits of the upper byte, and reads ALL. 3 sets low bits that name
    // no class, leaving the bare label in colour 14. The player is a human, so E alone is refused.
    struct MaskCase {
        int32_t mask;
        Shown line;
    } masks[] = {{512, {"T200023 E", 14}},
                 {256, {"T200023 H", 13}},
                 {65280, {"T200023 ALL", 13}},
                 {3, {"T200023", 14}}};
    for (const MaskCase& c : masks) {
        // This changes the script shared by the items of this type. It lasts until the catalogue
        // goes, and each test loads its own.
        const_cast<CItemScript*>(plain->GetScript())->m_Attributes.Set(35, c.mask);
        EXPECT_EQ(Find(Tip(plain), "T200023"), c.line) << c.mask;
    }
}

TEST_F(ItemTooltipsTest, TimeLimitsCountDownOrDescribe) {
    HalixItem* elixir = Make(kElixir, 0x60);  // 1,001,500: a 1,500-minute countdown
    // The stamp comes first, because ExpireIn counts from it.
    elixir->SetTimeStamp();
    // 90,061 seconds are 86,400 + 3,600 + 60 + 1, so each of day, hour, minute and second shows 1.
    ExpireIn(elixir, 90'061);
    EXPECT_EQ(Find(Tip(elixir, 0, 0, 0, 0, 100), "T600027"),
              (Shown{"T600027 : 1 T517 1 T600025 1 T5036 1 T8012", 13}));
    elixir->SetExpiry(0.0);
    EXPECT_EQ(Find(Tip(elixir, 0, 0, 0, 0, 100), "T600027").text, "T600027 : 0 T8012") << "run out";
    {
        // The expiry is still 0, so this result comes from option 62. 1,500 minutes are 90,000
        // seconds; less 30 that leaves 89,970, which is one day, 59 minutes and 30 seconds. The
        // hours are zero and are left out.
        testsupport::ScopedFeatures stored({{150, 1}});
        elixir->SetOption(62, 30);  // 30 seconds used of 1,500 minutes
        EXPECT_EQ(Find(Tip(elixir, 0, 0, 0, 0, 100), "T600027").text, "T600027 : 1 T517 59 T5036 30 T8012");
    }
    // A year counts as 365 days and a month as 30: 448 - 365 leaves 83, two months take 60, and 23
    // days remain.
    ExpireIn(elixir, 448.0 * 86400 + 5);
    EXPECT_EQ(Find(Tip(elixir, 0, 0, 0, 0, 100), "T600027").text,
              "T600027 : 1 T500011 2 T500012 23 T517 5 T8012")
        << "a year and months are taken out of the days";

    // Time mode -1 describes the limit itself instead of the time left. 1,000,090 is a countdown
    // of 90 minutes, kept in minutes; 1,500 is a plain limit, split into 1,440 + 60 minutes, one
    // day and one hour.
    struct Described {
        int32_t limit;
        std::string line;
    } described[] = {{1'000'090, "T600027 : 90 T5036 "}, {1'500, "T600028 : 1 T517 1 T600025 "}};
    for (const Described& d : described) {
        elixir->SetAttribute(78, d.limit);
        EXPECT_EQ(Find(Tip(elixir, 0, 0, 0, 0, -1), "T60002").text, d.line) << d.limit;
    }

    // A limit in minutes from the base time (options 66 and 67): the calendar date, year and month as
    // the calendar gives them.
    elixir->SetAttribute(78, 60);
    const uint32_t base = 1'700'000'000;  // 2023-11-14 22:13:20 UTC
    // An option carries 16 bits of the base time: 1,700,000,000 is 0x6553F100, so option 66 gets
    // 0xF100 and option 67 gets 0x6553. Adding the 60 minutes gives 23:13:20 on the same day.
    elixir->SetOption(66, static_cast<int32_t>(base & 0xFFFF));
    elixir->SetOption(67, static_cast<int32_t>(base >> 16));
    EXPECT_EQ(Find(Tip(elixir), "T600028").text,
              "T600028 : 2023 T500011 11 T500012 14 T517 23 T600025 13 T5036 ");
    HalixItem* spent = Make(kElixir, 0x63);  // a countdown whose expiry has passed
    // The time tooltip is called directly and not through Tip, so the box has to be emptied by
    // hand each time.
    box->ClearLines();
    catalogue->ShowItemTimeToolTip(spent);
    EXPECT_EQ(Lines(), (std::vector<Shown>{{"Elixir", 13}, {"T600027 : 0 ", 13}}));
    box->ClearLines();
    catalogue->ShowItemTimeToolTip(elixir);
    EXPECT_EQ(Lines(), (std::vector<Shown>{
                           {"Elixir", 13},
                           {"T600028 : 2023 T500011 11 T500012 14 T517 23 T600025 13 T5036 T600029 ", 13}}));
}

TEST_F(ItemTooltipsTest, PricesAndCoolDowns) {
    HalixItem* elixir = Make(kElixir, 0x61);
    // A limit of 0 takes the script's countdown away, and attribute 9 is the stack: 200 times
    // 2,000,000,000 is 400,000,000,000.
    elixir->SetAttribute(78, 0);
    elixir->SetAttribute(9, 200);
    const std::vector<Shown> tip = Tip(elixir);
    EXPECT_EQ(Find(tip, "T3028").text, "T3028 : 400,000,000,000") << "price times stack beyond 32 bits";
    EXPECT_EQ(Find(tip, "T8011").text, "T8011 : 4 T8012");
    {
        testsupport::ScopedFeatures shopPrice({{27, 1}});
        catalogue->m_ShopPriceFlag = 1;
        EXPECT_EQ(Find(Tip(elixir), "T3028").text, "T3028 : 520,000,000,000") << "no reserved table: 1.3";
        // The feature ends with its block but the flag does not, so it is cleared here to give the
        // next block the plain price again.
        catalogue->m_ShopPriceFlag = 0;
    }
    {
        testsupport::ScopedFeatures cardGame({{149, 1}});
        GetItemTooltipHooks().cardGameRunning = [] { return true; };
        EXPECT_EQ(Find(Tip(elixir), "T3028").text, "T3028 : 400,000,000,000 T19081");
        EXPECT_EQ(Find(Tip(elixir, 1), "T1107").text, "") << "no sell line at the card table";
    }

    HalixItem* scroll = Make(kScroll, 0x62);
    EXPECT_EQ(Find(Tip(scroll), "T8011").text, "T8011 : 5 T8012") << "the script's own without the feature";
    testsupport::ScopedFeatures skillCoolDown({{105, 1}});
    EXPECT_EQ(Find(Tip(scroll), "T8011").text, "T8011 : 120 T8012") << "the skill's, level 0 counting as 1";
    // The linked value acts as the skill level. 0 was read as level 1 above; 40 is out of range,
    // and the tooltip falls back to the script's 5 seconds although the feature is still on.
    const_cast<CBuffScrollItemScript*>(dynamic_cast<const CBuffScrollItemScript*>(scroll->GetScript()))
        ->m_BuffLinked[0] = 40;
    EXPECT_EQ(Find(Tip(scroll), "T8011").text, "T8011 : 5 T8012") << "a level past 7 is no skill level";
}

TEST_F(ItemTooltipsTest, CountedItemsShowTheirUses) {
    HalixItem* token = Make(kToken, 0x70);
    // Options 42 and 43 are the high and low byte of one number: 1 * 256 + 44 is 300. Option 77
    // counts uses already spent, so 3 of the 10 leave 7.
    token->SetOption(41, 4);
    token->SetOption(42, 1);
    token->SetOption(43, 44);
    token->SetOption(44, 2);
    token->SetOption(77, 3);
    testsupport::ScopedFeatures counters({{174, 1}});
    const std::vector<Shown> plain = Tip(token);
    EXPECT_EQ(Find(plain, "T5050"), (Shown{"T5050 : 5", 43}));
    EXPECT_EQ(Find(plain, "T5056").text, "T5056 : 300");
    EXPECT_EQ(Find(plain, "T5057").text, "T5057 : 2");
    EXPECT_EQ(Find(plain, "T5099").text, "T5099 7 / 10");
    // The fifth argument asks for the projection: counters are shown before and after, 300 falling
    // by 100, 2 by 2 and the remaining uses by 1. The total of 10 gives way to the new count.
    const std::vector<Shown> projected = Tip(token, 0, 1, 0, 1);
    EXPECT_EQ(Find(projected, "T5056").text, "T5056 : 300 -> 200");
    EXPECT_EQ(Find(projected, "T5057").text, "T5057 : 2 -> 0");
    EXPECT_EQ(Find(projected, "T5099").text, "T5099 7 -> 6");
    EXPECT_EQ(Find(plain, "T8011").text, "T8011 : 60 T8012") << "a counted item without its own cool-down";

    HalixItem* ticket = Make(kTicket, 0x71);
    ticket->SetOption(58, 12);
    // The number follows the text without a space, so T1900221 and 12 run together.
    EXPECT_EQ(Find(Tip(ticket), "T1900221"), (Shown{"T190022112", 13}));
    HalixItem* crate = Make(kCrate, 0x72);
    crate->SetOption(58, 12);
    EXPECT_EQ(Find(Tip(crate), "T1900221").text, "") << "kind 80 has no such line";
}

TEST_F(ItemTooltipsTest, TypeTextAndMissingTooltips) {
    box->ClearLines();
    // A preview works from the type, without an item. The lines therefore lose the colours of the
    // hover tooltip: the name is 13 instead of 18, and the requirements are 13 whether or not the
    // player meets them.
    catalogue->ShowItemTypeToolTip(kTooltipSword, 1, kRuby, 0, nullptr, nullptr, 0xB0010, 0.0);
    EXPECT_EQ(Lines(), (std::vector<Shown>{{"Sword", 13},
                                           {"T3405    T3020 : 12", 13},
                                           {"T200019 10", 13},
                                           {"T200023 H,  E,  G", 13},
                                           {"T3025 : 55   T3026 : T3037", 13},
                                           {"T3045 : Ruby, T3420", 13},
                                           {"T200000 +4", 15},
                                           {"A fine blade.", 13}}));
    box->ClearLines();
    catalogue->ShowItemTypeToolTip(kTooltipSword, 0, 0, 0, nullptr, nullptr, 0, 0.0);
    EXPECT_EQ(Lines(), (std::vector<Shown>{
                           {"Sword", 13}, {"T3045 : ", 13}, {"T200000 +4", 15}, {"A fine blade.", 13}}))
        << "the short form leaves out the name's details only";
    box->ClearLines();
    catalogue->ShowItemTypeToolTip(kTicket, 1, 0, 0, nullptr, nullptr, 0, 0.0);
    EXPECT_EQ(Find(Lines(), "T200019"), (Shown{"T200019 0", 13})) << "a preview shows level 0 too";

    box->ClearLines();
    catalogue->ShowTextToolTip("");
    EXPECT_TRUE(Lines().empty());
    catalogue->ShowTextToolTip("100%d %s");
    EXPECT_EQ(Lines(), (std::vector<Shown>{{"100%d %s", 13}})) << "a text is never a format";

    testsupport::BugReportCapture reports;
    // Built directly instead of through the catalogue, to get an item with no script. Its tooltip
    // must stay empty and leave exactly one report, with the type in lower-case hex.
    std::unique_ptr<HalixItem> stranger(new HalixItem(HalixID2(0x28FFFF, 9), nullptr));
    EXPECT_TRUE(Tip(stranger.get()).empty());
    EXPECT_EQ(reports.Count("Undefined item Type : 28ffff\n"), 1u);
    EXPECT_TRUE(Tip(nullptr).empty());
}

}  // namespace
