// Guild skills (levels, guild points, the skills tab's states and rules), the skill popups' answers and
// stacking, the guild warehouse's page rights and the member search's ranges.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CBiotic.h"
#include "fixtures/GuildSkillBuilders.h"
#include "fixtures/UiLayoutWriter.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemUseMessages.h"
#include "item/SkillTables.h"
#include "platform/win32/Cursor.h"
#include "render/HalixTexture.h"
#include "shell/GuildWiring.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillSlotHooks.h"
#include "skill/SkillWindowHooks.h"
#include "support/GuildSkillLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "ui/CMouseCursor.h"
#include "ui/CUIControlBase.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/ChatTestWorld.h"
#include "windows/guild/CUIGuildMemberSearch.h"
#include "windows/guild/CUIGuildSkill.h"
#include "windows/guild/CUIGuildSkillMessageManager.h"
#include "windows/guild/CUINpcGuildWareHouseMgr.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guild/GuildServerMessages.h"
#include "windows/guild/GuildSkillMessages.h"

namespace {

using fixtures::GuildSkillLevel;

// The fixture opens a guild skill tab in a world with the guild and skill handlers registered.
// Messages fill the guild store, the tab turns its levels or the master's own records into icon
// states, and the tests read those states back. The hero starts as an ordinary member of guild
// 500; a test makes it the master by setting the guild id to the hero's own id.
class GuildSkillWorld : public chattest::ChatWorld {
protected:
    void SetUp() override {
        ChatWorld::SetUp();
        ASSERT_GT(RegisterGuildMessages(), 40);
        ASSERT_EQ(RegisterGuildSkillMessages(), 2);
        InstallGuildWiring();
        g_InWorldFlag = true;
        hero.SetGuildId(500);
        // The tab is made last, once the handlers and the wiring that reach it are in place and
        // the hero has a guild.
        tab = std::make_unique<CUIGuildSkill>(nullptr);
    }
    void TearDown() override {
        // The tab goes before the world it was built on is torn down.
        tab.reset();
        g_InWorldFlag = false;
        ChatWorld::TearDown();
    }
    // Gives -1 for an id without an icon, so that a missing icon is not mistaken for state 0, a
    // skill the guild does not have.
    int StateOf(uint16_t id) const {
        const CUIGuildSkillIcon* icon = tab->FindIcon(id);
        return icon ? icon->GetState() : -1;
    }

    GuildDataManager& guilds = GuildDataManager::Instance();
    std::unique_ptr<CUIGuildSkill> tab;
};

TEST_F(GuildSkillWorld, LevelsReplaceTheTableKeepOnlyGuildSkillsAndShowMembersTheStates) {
    // Set beforehand and missing from the message, so it has to be gone afterwards.
    guilds.SetSkillLevel(36870, 2);
    Deliver(0x1611,
            fixtures::GuildSkillLevelsBody({{0, 2}, {0x904C, 2}, {0x9000, 2}, {36865, 2}, {36920, 1}}));
    EXPECT_EQ(guilds.GetSkillLevel(36870), 0) << "the list replaces what was there";
    EXPECT_EQ(guilds.GetSkillLevel(36865), 2);
    EXPECT_EQ(guilds.GetSkillLevel(36920), 1);
    // 0x904C is 36940 and 0x9000 is 36864, one below the first guild skill 36865. Both arrive with
    // level 2 and are dropped, as is the entry with id 0.
    EXPECT_EQ(guilds.GetSkillLevel(0x904C), 0);
    EXPECT_EQ(guilds.GetSkillLevel(0x9000), 0);
    EXPECT_EQ(StateOf(36865), 2);
    EXPECT_EQ(StateOf(36920), 1);
    EXPECT_EQ(StateOf(36870), 0);

    Deliver(0x1612, fixtures::GuildSkillLevelBody(36920, 2));
    EXPECT_EQ(StateOf(36920), 2);
    // Cut short: says nothing reliable.
    Deliver(0x1612, fixtures::GuildSkillLevelBody(36920, 1).substr(0, 2));
    // The two bytes that arrived hold the skill id without its level, so the level stays at 2
    // rather than becoming 1 or 0.
    EXPECT_EQ(guilds.GetSkillLevel(36920), 2);

    auto& usable = GetSkillWindowHooks().guildSkillUsable;
    // Stops the test if the wiring left the hook unset, before it is called.
    ASSERT_TRUE(usable);
    EXPECT_TRUE(usable(36865));
    EXPECT_FALSE(usable(36870));
}

TEST_F(GuildSkillWorld, GuildPointsAreTheSecondWordAndOnlyTheMasterSeesThem) {
    // The words differ, so storing 1234 shows that the second one was read. The store takes the
    // points for every member; it is the tab that holds them back from all but the master.
    Deliver(0x2129, fixtures::GuildPointsBody(999, 1234));
    EXPECT_EQ(guilds.GetGuildPoints(), 1234u);
    EXPECT_EQ(tab->GetShownExperience(), 0) << "not the master";
    hero.SetGuildId(kHeroId);
    Deliver(0x2129, fixtures::GuildPointsBody(0, 4321));
    EXPECT_EQ(tab->GetShownExperience(), 4321);
}

// The guild point item's reply: result, item type and id, inventory, slot, stack, then the guild's points.
TEST_F(GuildSkillWorld, AGuildPointItemReplyRefreshesTheMastersPointsText) {
    // The reply 0x143A belongs to the item use handlers, which the fixture does not register.
    ASSERT_GT(RegisterItemUseMessages(), 0);
    hero.SetGuildId(kHeroId);
    auto reply = [](uint8_t result, uint32_t points) {
        std::string body(1, static_cast<char>(result));
        auto u32 = [&body](uint32_t v) {
            // Lowest byte first. The whole reply is 1 + 4 + 4 + 3 + 4 = 16 bytes, with the points
            // in the last four.
            for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>(v >> (8 * i)));
        };
        u32(0x10000);
        u32(55);
        // The braces build the string from single characters, so the zero stack byte is kept; a
        // plain literal would end before it.
        body += std::string{'\1', '\2', '\0'};
        u32(points);
        return body;
    };
    Deliver(0x2129, fixtures::GuildPointsBody(0, 4321));
    ASSERT_EQ(tab->GetShownExperience(), 4321);
    // The refusal carries 7777 points, so a handler that stored them without looking at the result
    // would be caught.
    Deliver(0x143A, reply(3, 7777));
    EXPECT_EQ(guilds.GetGuildPoints(), 4321u) << "a refusal stores nothing";
    Deliver(0x143A, reply(0, 5000));
    EXPECT_EQ(guilds.GetGuildPoints(), 5000u);
    EXPECT_EQ(tab->GetShownExperience(), 5000);
}

TEST_F(GuildSkillWorld, TheMasterSeesItsLearnedRecordsAndTheResetCountsTheHighestUsableRow) {
    // A master made with its skill slots, standing in for the hero.
    InstallSkillSlotHooks();
    CPlayer master;
    HalixID2 id(kHeroType, 88);
    D3DXVECTOR3 pos(0, 0, 0), rot(0, 0, 0), scale(1, 1, 1);
    master.Setup(&id, "Master", &pos, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&master);
    world.graph.SetLocalPlayerKey(id);
    CSkillSlotManager* skills = master.GetSkillSlotManager();
    ASSERT_NE(skills, nullptr);
    // The guild id equals this player's own id, 88, and that is what makes it the master.
    master.SetGuildId(88);
    // A level in the guild's table without a learned record of the master's, used to tell the two
    // sources of the tab's states apart.
    guilds.SetSkillLevel(36866, 2);
    // The records hold states 2, 2, 1 and 3. State 3 is not one the tab knows, so its icon has to
    // fall back to 0. The id here hides the player's id above for the length of the loop.
    for (const auto& [id, state] : {std::pair<uint16_t, int>{36865, 2}, {36895, 2}, {36872, 1}, {36899, 3}}) {
        auto* learned = new LearnedSkill(id, 0, 0);
        learned->m_Enabled = state;
        skills->AddLearnedSkill(learned);
    }
    GetSkillWindowHooks().refreshGuildSkills();
    EXPECT_EQ(StateOf(36865), 2);
    EXPECT_EQ(StateOf(36872), 1);
    EXPECT_EQ(StateOf(36899), 0) << "an unknown record state";
    EXPECT_EQ(StateOf(36866), 0) << "the guild's levels are the members' view";
    // The row comes from 36895, the lowest placed skill in state 2. 36865 stands higher up, and
    // 36872 and 36899 do not count with states 1 and 0.
    EXPECT_EQ(tab->HighestUsableRow(), 7);

    // With a guild id other than its own, the same player is a plain member. The source changes
    // with it: 36866 now shows the guild's level 2, and 36865 loses the state it had from the
    // learned record.
    master.SetGuildId(500);
    tab->UpdateSkillStates();
    EXPECT_EQ(StateOf(36866), 2);
    EXPECT_EQ(StateOf(36865), 0);
    // The master is a local object and the slot hooks are shared, so the graph lets go of the one
    // and the others are emptied for the tests that follow.
    world.graph.SetLocalPlayerKey(HalixID2(kHeroType, kHeroId));
    world.graph.RemoveEntity(&master);
    CBiotic::SetSkillSlotHooks({});
}

// The cursor shows the second icon picture of the guild skill the master holds; a member's cursor keeps
// its kind.
TEST_F(GuildSkillWorld, TheMasterHoldingAGuildSkillSeesItsIconOnTheCursor) {
    uitest::UiEnv env;
    // The registrar finds a picture for the path with held_77 and answers null for the rest.
    // Texture 77 on the cursor can therefore come from the second of the four icon names and no
    // other.
    CUITextureMgr::Registrar() = [](const ResourceRequest& request) {
        return request.path.find("held_77") != std::string::npos ? ResHandle{0x320032, 77}
                                                                 : ResHandle::Null();
    };
    CUITextureMgr::SetSkillIconSource([](const CUITextureMgr::SkillIconVisitor& visit) {
        const std::string icons[4] = {"plain_1", "held_77", "", ""};
        visit(36865u, icons);
    });
    env.textures->LoadSkillIcons();
    HalixTexture held;
    held.SetHandle(ResHandle{0x320032, 77});
    env.batcher.AddTexture(held.GetHandle(), &held);

    win32::ResetColorCursorHistory();
    win32::SetColorCursorRecording(true);
    // A copy of the cursor's hooks, put back at the end. The hooks set below refer to locals of
    // this test and must not outlast it.
    const CMouseCursor::Hooks saved = CMouseCursor::GetHooks();
    std::map<uint32_t, std::unique_ptr<HalixTexture>> acquired;
    CMouseCursor::Hooks& hooks = CMouseCursor::GetHooks();
    hooks.textureHandle = [](int32_t id) { return ResHandle{0x320000, static_cast<uint32_t>(id)}; };
    // Makes one texture for each handle and returns the same one on every later request. The map
    // owns them, and the cursor lives in an inner block so that it is gone before they are.
    hooks.acquire = [&acquired](ResHandle handle) -> HalixResource* {
        auto& slot = acquired[handle.id];
        if (!slot) {
            slot = std::make_unique<HalixTexture>();
            slot->SetHandle(handle);
        }
        return slot.get();
    };
    hooks.release = [](HalixResource*) {};
    // Each pixel of the 2 x 2 image is the id of its texture, so the recorded cursor's first pixel
    // tells which picture was used.
    hooks.readPixels = [](HalixResource* resource, std::vector<uint32_t>& argb, int& w, int& h) {
        w = h = 2;
        argb.assign(4, resource->GetHandle().id);
        return true;
    };
    {
        CMouseCursor cursor;
        ASSERT_TRUE(cursor.IsEnabled());
        // The same skill is held throughout. The cursor changes because the guild id turns the
        // hero into the master, not because of what is held.
        env.mouse.SetHeldSkill(36865);
        tab->OnMouseMove();
        EXPECT_EQ(cursor.GetKind(), 1) << "a member";
        hero.SetGuildId(kHeroId);
        tab->OnMouseMove();
        EXPECT_EQ(cursor.GetKind(), CMouseCursor::kCustomKind);
        EXPECT_EQ(win32::ColorCursorHistory().pixels.at(0), 77u);
        env.mouse.ResetHeld();
    }
    CMouseCursor::GetHooks() = saved;
    win32::SetColorCursorRecording(false);
    win32::ResetColorCursorHistory();
    CUITextureMgr::SetSkillIconSource(nullptr);
    CUITextureMgr::Registrar() = nullptr;
}

// The explanation opens for a right click on the picture of a skill the guild has: pressed and released
// there. A press that began elsewhere, or a release that ends elsewhere, explains nothing.
TEST_F(GuildSkillWorld, ARightClickOnAGuildSkillsPictureExplainsIt) {
    uitest::UiEnv env;
    // The page reads its layouts from these files when it opens, so both are written before
    // CanOpen is called.
    env.dir.Write("bitmaps/interface4/UI/Guild_3.ui",
                  fixtures::WriteUiLayout(testsupport::GuildSkillPageLayout()));
    env.dir.Write("bitmaps/interface4/UI/Guild_3_a.ui",
                  fixtures::WriteUiLayout(testsupport::GuildSkillIconLayout()));
    testsupport::RecordingSound sound;
    CUIWindowMgr windows;
    CUIGuildSkill page(nullptr);
    ASSERT_TRUE(page.CanOpen());
    page.SetPosition(100, 50);
    page.Show();
    // Only 36865 gets a level. 36868 has an icon on the same page but no level, which gives the
    // table a picture whose click must explain nothing.
    guilds.SetSkillLevel(36865, 2);
    page.UpdateSkillStates();
    const CUIControlBase* had = page.FindIcon(36865)->GetControl(0);
    const CUIControlBase* lacks = page.FindIcon(36868)->GetControl(0);
    ASSERT_TRUE(had && lacks);
    // Two pixels in from the control's corner, so the point lies inside the picture wherever the
    // page was placed.
    const auto on = [](const CUIControlBase* c) { return std::pair{c->m_X + 2, c->m_Y + 2}; };
    const std::pair<int, int> away{page.m_X + 4, page.m_Y + page.m_Height - 4};
    // An empty press means that no button goes down first. That case follows one where the press
    // was on the picture and the release elsewhere, so it also shows that a release uses up the
    // press before it.
    const struct {
        const char* name;
        std::optional<std::pair<int, int>> press;
        std::pair<int, int> release;
        bool explained;
    } cases[] = {
        {"on the picture", on(had), on(had), true},
        {"pressed beside the icons", away, on(had), false},
        {"released beside the icons", on(had), away, false},
        {"released again without a press", std::nullopt, on(had), false},
        {"a skill the guild lacks", on(lacks), on(lacks), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sound.sounds.clear();
        if (c.press) {
            env.MoveMouse(c.press->first, c.press->second);
            page.OnRButtonDown();
        }
        env.MoveMouse(c.release.first, c.release.second);
        EXPECT_EQ(page.OnRButtonUp(), c.explained);
        EXPECT_EQ(sound.sounds,
                  c.explained ? std::vector<std::string>{"openwindow.wav"} : std::vector<std::string>{});
    }
}

TEST(GuildSkillTab, TheTreeHoldsSixtyEightDistinctGuildSkillsRowByRow) {
    const auto& table = CUIGuildSkill::IconTable();
    std::set<uint16_t> ids;
    for (const GuildSkillIconEntry& e : table) {
        EXPECT_GE(e.skillId, GuildDataManager::kFirstSkill);
        EXPECT_LE(e.skillId, GuildDataManager::kLastSkill);
        EXPECT_GE(e.connector, 0);
        EXPECT_LE(e.connector, 7);
        ids.insert(e.skillId);
    }
    // 50 skills in the main tree and two side columns of nine make 68. The set drops repeats, so a
    // skill listed twice would lower the number.
    EXPECT_EQ(ids.size(), 68u);
    // The position runs on through both parts of the table: 0 to 49 is the main tree row by row,
    // 50 to 67 the side columns.
    size_t at = 0;
    for (const fixtures::GuildSkillRow& row : fixtures::GuildSkillMainRows())
        for (int k = 0; k < row.mainTree; ++k, ++at) EXPECT_EQ(table[at].row, row.row) << at;
    EXPECT_EQ(at, 50u);
    for (int column = 0; column < 2; ++column)
        for (int r = 0; r < 9; ++r, ++at) {
            EXPECT_EQ(table[at].skillId, fixtures::GuildSkillSideColumn(column)[r]);
            // The side columns fill rows 2 to 10 with one skill each, since r runs from 0 to 8.
            EXPECT_EQ(table[at].row, r + 2);
        }
}

TEST(GuildSkillTab, SwitchesDecideWhichSkillsAreOffered) {
    struct Case {
        int switch117, switch146;
        uint16_t id;
        int row;
        bool allowed;
    };
    // 36865 needs neither switch. 36912 and 36925 need 117, while 36897 needs 146 whatever 117
    // says. 36892 and 36913 stay refused even with 117 on.
    for (const Case& c :
         {Case{1, 0, 36892, 6, false}, Case{1, 0, 36913, 9, false}, Case{1, 0, 36912, 9, true},
          Case{1, 0, 36925, 2, true}, Case{0, 0, 36912, 9, false}, Case{0, 0, 36922, 10, false},
          Case{0, 0, 36925, 2, false}, Case{0, 0, 36934, 8, false}, Case{0, 0, 36865, 2, true},
          Case{0, 0, 36897, 7, false}, Case{1, 0, 36897, 7, false}, Case{0, 1, 36897, 7, true},
          Case{1, 1, 36897, 7, true}}) {
        SCOPED_TRACE(testing::Message() << c.id << " 117=" << c.switch117 << " 146=" << c.switch146);
        testsupport::ScopedFeatures features{{{117, c.switch117}, {146, c.switch146}}};
        EXPECT_EQ(CUIGuildSkillIcon::IsSkillAllowed(c.id, c.row), c.allowed);
    }
}

TEST(GuildSkillTab, OnlyRowsInTheScrolledWindowAreShown) {
    CUIGuildSkill tab(nullptr);
    // The tree's first row is row 2, so at scroll position 4 the first row shown is 2 + 4 = 6. Row
    // 5 has just gone out at the top, and row 10 is still in view.
    tab.SetScrollPosition(4);
    EXPECT_FALSE(tab.IsRowVisible(5));
    EXPECT_TRUE(tab.IsRowVisible(6));
    EXPECT_TRUE(tab.IsRowVisible(10));
    // A position past the end is cut to the last one allowed instead of being refused.
    tab.SetScrollPosition(99);
    EXPECT_EQ(tab.GetScrollPosition(), CUIGuildSkill::kMaxScroll);
    EXPECT_EQ(CUIGuildSkill::Find(), &tab);
}

// The tree's icons are placed with their pictures and buttons, and the tab's own controls follow the
// group's position.
TEST(GuildSkillTab, PlacedIconsAndTheTabCarryTheirControls) {
    using S = testsupport::GuildSkillGeometry;
    uitest::UiEnv env;
    env.dir.Write("bitmaps/interface4/UI/Guild_3.ui",
                  fixtures::WriteUiLayout(testsupport::GuildSkillPageLayout()));
    env.dir.Write("bitmaps/interface4/UI/Guild_3_a.ui",
                  fixtures::WriteUiLayout(testsupport::GuildSkillIconLayout()));
    CUIGuildSkill tab(nullptr);
    ASSERT_TRUE(tab.CanOpen());
    tab.SetPosition(100, 50);
    const CUIControlBase* tree = tab.GetControl(10);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->m_X, 100 + S::kTreeX);
    EXPECT_EQ(tree->m_Y, 50 + S::kTreeY);

    // The tree is exactly seven icons and six connectors wide: its first row starts 30 in.
    const struct {
        // One scroll step moves the icons up by one row of 68 pixels. 36872 stands a row below
        // 36865 in the same column, 30 + 60 = 90 in, so after one step it takes the height 36865
        // had.
        uint16_t skill;
        int scroll, x, y;
    } cases[] = {
        {36865, 0, 100 + S::kTreeX + 30 + 60, 50 + S::kTreeY + 15},
        {36872, 0, 100 + S::kTreeX + 90, 50 + S::kTreeY + 15 + 68},
        {36872, 1, 100 + S::kTreeX + 90, 50 + S::kTreeY + 15},
    };
    for (const auto& c : cases) {
        tab.SetScrollPosition(c.scroll);
        const CUIGuildSkillIcon* icon = tab.FindIcon(c.skill);
        ASSERT_TRUE(icon && icon->IsUsable());
        EXPECT_EQ(icon->m_X, c.x) << c.skill;
        EXPECT_EQ(icon->m_Y, c.y) << c.skill;
        // The learn button is checked after each scroll, because it has to move with its icon and
        // not stay where it was first placed.
        const CUIControlBase* learn = icon->GetControl(2);
        ASSERT_NE(learn, nullptr);
        EXPECT_EQ(learn->m_X, c.x + S::kLearnX) << c.skill << " scrolled " << c.scroll;
        EXPECT_EQ(learn->m_Y, c.y + S::kLearnY) << c.skill << " scrolled " << c.scroll;
    }
}

// Each connector kind draws its pieces from the window's connector images (told apart here by texture
// 112-119 for controls 12-19) at fixed offsets from the icon's corner, before the icon's own background.
TEST(GuildSkillTab, ConnectorKindsDrawTheirPiecesBeforeTheIcon) {
    uitest::UiEnv env;
    fixtures::UiLayout page = testsupport::GuildSkillPageLayout();
    // Each connector image gets a texture of its own, so a drawn sprite can be traced to its
    // control: texture 113 less 100 is control 13.
    for (int i = 12; i <= 19; ++i) page.controls[static_cast<size_t>(i)].textureId = 100 + i;
    fixtures::UiLayout slot = testsupport::GuildSkillIconLayout();
    slot.background[0].textureId = 120;
    env.dir.Write("bitmaps/interface4/UI/Guild_3.ui", fixtures::WriteUiLayout(page));
    env.dir.Write("bitmaps/interface4/UI/Guild_3_a.ui", fixtures::WriteUiLayout(slot));
    CUIGuildSkill tab(nullptr);
    ASSERT_TRUE(tab.CanOpen());
    tab.SetPosition(0, 0);

    using Piece = std::tuple<int, int, int>;  // control, x and y from the icon's corner
    // The connector pieces drawn for one icon, then whether all of them came before its background.
    const auto drawn = [&env](CUIGuildSkillIcon& icon) {
        env.batcher.Clear();
        icon.DrawIcon(false);
        // A multiset, because one image may be drawn at several offsets and a piece drawn twice at
        // the same place has to count as a difference.
        std::multiset<Piece> pieces;
        bool beforeBackground = true, background = false;
        for (const auto& sprite : env.batcher.sprites) {
            const int32_t id = env.IdOf(sprite.texture);
            if (id == 120) background = true;
            if (id < 112 || id > 119) continue;
            // The sprites are read in drawing order. Once a piece turns up after the background,
            // the flag stays false.
            beforeBackground = beforeBackground && !background;
            pieces.insert({id - 100, sprite.x - icon.m_X, sprite.y - icon.m_Y});
        }
        return std::pair{pieces, beforeBackground};
    };
    // The pieces are written as groups because the kinds share them: kind 7 is c alone, and kind 1
    // is c together with e, the piece at 16, 56.
    const std::multiset<Piece> a{{12, -12, 22}, {13, -14, 0}, {13, -14, 12}, {14, -14, 24}};
    const std::multiset<Piece> b{{12, 38, 22}, {13, 46, 0}, {13, 46, 12}, {16, 48, 24}};
    const std::multiset<Piece> c{{12, 43, 22}};
    const std::multiset<Piece> d{{12, 43, 22}, {13, 46, 0}, {13, 46, 12}, {17, 48, 24}};
    const std::multiset<Piece> e{{13, 16, 56}};
    const auto join = [](std::initializer_list<std::multiset<Piece>> parts) {
        std::multiset<Piece> all;
        for (const auto& part : parts) all.insert(part.begin(), part.end());
        return all;
    };
    const struct {
        int kind;
        std::multiset<Piece> pieces;
    } cases[] = {{0, {}}, {1, join({c, e})}, {3, join({a, d, e})}, {5, join({b, e})}, {6, d}, {7, c}};
    std::array<CUIControlBase*, CUIGuildSkillIcon::kConnectorImages> images{};
    // Image 0 is the page's control 12 and image 7 its control 19, the order in which the icons
    // expect them.
    for (int i = 0; i < 8; ++i) images[static_cast<size_t>(i)] = tab.GetControl(12 + i);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        CUIGuildSkillIcon icon(&tab, {2, k.kind, 36865});
        icon.SetConnectorImages(images);
        // Away from the origin, so offsets measured from the icon's corner differ from plain
        // screen positions.
        icon.SetPosition(200, 100);
        icon.Show();
        const auto [pieces, first] = drawn(icon);
        EXPECT_EQ(pieces, k.pieces);
        EXPECT_TRUE(first);
        icon.Hide();
        EXPECT_TRUE(drawn(icon).first.empty()) << "hidden";
    }

    // The tab hands its images to its own icons: the first row's second slot joins its neighbour and the
    // row below.
    CUIGuildSkillIcon* own = tab.FindIcon(36865);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(drawn(*own).first, join({c, e}));
}

TEST(GuildSkillPopups, AnswersCarryTheSkillTheAnswerAndACutText) {
    struct Case {
        uint16_t skill;
        int answer;
        std::string text;
        size_t size;
        uint16_t length;
    };
    const std::string longText(200, 'a');
    // With a text the size is skill 2 + answer 1 + length 2 + text + 7 zeros: 160 letters make
    // 172, 30 make 42, and "ok" makes 14. The limit depends on the popup, 160 for 36871 and 30 for
    // 36874. Answer 0 drops the text, so "hello" leaves length 0 and 12 bytes. Popups without a
    // text field send 13 bytes.
    for (const Case& c :
         {Case{36899, 1, "", 13, 0}, Case{36905, 0, "", 13, 0}, Case{36871, 1, longText, 172, 160},
          Case{36874, 1, longText, 42, 30}, Case{36874, 0, "hello", 12, 0}, Case{36874, 1, "ok", 14, 2}}) {
        SCOPED_TRACE(c.skill);
        const int index = CUIGuildSkillMessageManager::FindPopupIndex(c.skill);
        ASSERT_GE(index, 0);
        const std::vector<uint8_t> body = CUIGuildSkillMessage::BuildAnswer(c.skill, index, c.answer, c.text);
        ASSERT_EQ(body.size(), c.size);
        EXPECT_EQ(body[0] | body[1] << 8, c.skill);
        EXPECT_EQ(body[2], c.answer);
        // Popup indices from 8 on are the ones with a text field, so a length and a text are
        // looked for only there.
        if (index >= 8) {
            EXPECT_EQ(body[3] | body[4] << 8, c.length);
            EXPECT_EQ(std::string(body.begin() + 5, body.begin() + 5 + c.length), c.text.substr(0, c.length));
        }
        for (size_t i = body.size() - 7; i < body.size(); ++i) EXPECT_EQ(body[i], 0);
    }
    EXPECT_EQ(CUIGuildSkillMessageManager::FindPopupIndex(36898), -1);
}

TEST(GuildSkillPopups, ANewPopupOverTheFrontOneMovesAsideAndComesToTheFront) {
    std::vector<std::pair<uint16_t, size_t>> sent;
    // The replacement sender notes the message id and size in a local vector. It is taken out
    // again at the end, as it refers to that vector.
    GetItemSlotHooks().send = [&sent](uint16_t id, const void*, size_t size) {
        sent.emplace_back(id, size);
        return 0;
    };
    CUIGuildSkillMessageManager popups(nullptr);
    // A reference to the hook and not a copy, so the calls below reach the function that the
    // wiring installs on the next line.
    auto& hook = GetSkillWindowHooks().guildSkillPopup;
    InstallGuildWiring();
    hook(36899, true);
    hook(36900, true);
    hook(40000, true);
    // 40000 has no popup and is ignored, so three calls list two popups. The list runs from front
    // to back, with the newest first.
    ASSERT_EQ(popups.Listed().size(), 2u);
    const CUIGuildSkillMessage* front = popups.Listed()[0];
    const CUIGuildSkillMessage* back = popups.Listed()[1];
    EXPECT_EQ(front->GetSkillId(), 36900);
    EXPECT_EQ(front->m_X, back->m_X + 10);
    EXPECT_EQ(front->m_Y, back->m_Y + 10);

    popups.GetPopup(0)->Answer(1);
    ASSERT_EQ(sent.size(), 1u);
    // 13 bytes is the size of an answer without a text field. The popup stays listed after it and
    // is taken down when the hook is called with false.
    EXPECT_EQ(sent[0], (std::pair<uint16_t, size_t>{0x160B, 13}));
    EXPECT_EQ(popups.Listed().size(), 2u) << "answering leaves the popup up";

    hook(36900, false);
    hook(36899, false);
    EXPECT_TRUE(popups.Listed().empty());
    GetItemSlotHooks().send = nullptr;
}

// An ordinary member of rank 3 in a guild with nine warehouse pages, with switch 93 at 1. The
// recorded chat shows whether a refusal was spoken or silent.
class GuildWareHouseRights : public chattest::ChatWorld {
protected:
    void SetUp() override {
        ChatWorld::SetUp();
        hero.SetGuildRank(3);
        GuildDataManager::Instance().SetWareHousePages(9);
    }
    testsupport::ScopedFeatures features{{{93, 1}}};
    testsupport::RecordingChat chat;
};

TEST_F(GuildWareHouseRights, MembersOpenPagesUpToTheirRankAndTheMasterAllTwelve) {
    // Rank 3 opens pages 0, 1 and 2, although the guild has nine. The second argument asks for a
    // message on refusal, so these calls print nothing, while the one with true below prints one
    // line.
    for (int page = 0; page < 12; ++page)
        EXPECT_EQ(CUINpcGuildWareHousePage::CanUsePage(page, false), page < 3) << page;
    EXPECT_TRUE(chat.lines.empty());
    EXPECT_FALSE(CUINpcGuildWareHousePage::CanUsePage(3, true));
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.kinds[0], 6);
    // Control 34 is not one of the page tabs, so the page rule does not apply and the control
    // stays usable.
    EXPECT_TRUE(CUINpcGuildWareHousePage::CanUsePageControl(34, true, true)) << "not a tab";

    // Full authority takes the place of the rank rule: the hero's rank is still 3, yet all twelve
    // pages open.
    GuildDataManager::Instance().SetLocalAuthority(0xFF);
    for (int page = 0; page < 12; ++page)
        EXPECT_TRUE(CUINpcGuildWareHousePage::CanUsePage(page, false)) << page;
    // The page count still matters with full authority: at 2 pages, page 2 is refused. The last
    // page, 11, does not follow that count and stays open.
    GuildDataManager::Instance().SetWareHousePages(2);
    EXPECT_FALSE(CUINpcGuildWareHousePage::CanUsePage(2, false));
    EXPECT_TRUE(CUINpcGuildWareHousePage::CanUsePage(11, false));
}

TEST(GuildMemberSearch, RanksRunOneToTenAndPositionsZeroToTheLevelWidth) {
    using Check = CUIGuildMemberSearch::Check;
    struct Case {
        int rank, position;
        Check check;
    };
    // Rank r has 2^(10-r) positions: 1 at rank 10, 32 at rank 5 and 512 at rank 1. Position 0 is
    // accepted too, while a negative one or one past the width is refused.
    for (const Case& c : {Case{10, 1, Check::kOk}, Case{10, 2, Check::kBadPosition}, Case{10, 0, Check::kOk},
                          Case{1, 0, Check::kOk}, Case{1, 512, Check::kOk}, Case{1, 513, Check::kBadPosition},
                          Case{0, 1, Check::kBadRank}, Case{11, 1, Check::kBadRank}, Case{5, 32, Check::kOk},
                          Case{5, -1, Check::kBadPosition}}) {
        SCOPED_TRACE(testing::Message() << c.rank << "/" << c.position);
        EXPECT_EQ(CUIGuildMemberSearch::CheckInput(c.rank, c.position), c.check);
    }
    // Empty, malformed and overflowing input all read as 0. By the checks above, 0 is a bad rank
    // but a valid position, so an empty rank field is refused and an empty position field passes.
    EXPECT_EQ(CUIGuildMemberSearch::ReadNumber(""), 0);
    EXPECT_EQ(CUIGuildMemberSearch::ReadNumber("1x"), 0);
    EXPECT_EQ(CUIGuildMemberSearch::ReadNumber("99999999999999"), 0);
    EXPECT_EQ(CUIGuildMemberSearch::ReadNumber("12"), 12);
}

}  // namespace
