/*
 * Drives the NPC talk window from opening to the effect of a chosen entry. The fixture puts a hero
 * and NPCs on flat ground and gives each NPC type a script whose function code decides the menu's
 * entries. Tests open the menu, compare its rows and function codes, choose an entry, and then
 * read what the replaced hooks recorded: requests, warps, shop openings, chat lines and sounds.
 * Hooks, window classes, text table and script table are process-wide, so they are installed
 * before the window is used and cleared or put back in TearDown. The scene graph is given plain
 * pointers to entities the fixture owns, so entities leave the graph before they are destroyed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityTemplateDb.h"
#include "item/ItemTestKit.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Paths.h"
#include "shell/BankWiring.h"
#include "shell/CompositionRoot.h"
#include "shell/GameDocFrameClass.h"
#include "shell/NpcMenuWiring.h"
#include "support/FlatEntityWorld.h"
#include "support/InteractionLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TextTables.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/npc/CNpcTrade.h"
#include "windows/npc/CUIBankPin.h"
#include "windows/npc/CUINpcMenu.h"

namespace {

using testsupport::ScopedFeatures;

constexpr uint32_t kNpcMenuHeroType = 0x30105;  // a class-change type with race bit 0x100
constexpr uint32_t kNpcMenuHeroId = 77;
constexpr uint32_t kNpcMenuSerial = 9001;
constexpr float kNpcMenuHeroX = 1000.0f, kNpcMenuHeroZ = 1000.0f;

// An NPC type word per menu type: kind 5, the menu type in the low word.
uint32_t NpcMenuTypeFor(int32_t menuType) {
    // Menu type 263 is 0x107 and gives 0x50107. Different menu types therefore get different type
    // words, and with them separate script records.
    return 0x50000u | (static_cast<uint32_t>(menuType) & 0xFFFFu);
}

// Low byte first, by shifting, so the result doesn't depend on the host's byte order: 9001 is
// 0x2329 and becomes 29 23 00 00.
std::string NpcMenuLe32(uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

struct NpcMenuSent {
    uint16_t id;
    std::string body;
};

// A service window that only records what it was given before opening.
class NpcMenuServiceWindow : public CUIBase {
public:
    explicit NpcMenuServiceWindow(int32_t id) : CUIBase(id, 0, 0, 10, 10) {}
    // Answers true outright, since this window has no layout or data that could make it ready.
    bool CanOpen() override { return true; }
};

// The local player "Hero" and NPCs in a flat world, the real window manager with the program's window
// classes and the sample's NpcTalk.ui, NPC scripts by menu type, and the requests caught where the
// dispatcher would take them.
class NpcMenuWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // A window manager must not build game chat windows over the recording chat: an earlier test's
        // interface wiring may still be installed.
        CUIWindowMgr::Hooks() = CUIWindowMgrHooks{};
        // The layout is on disk before the window manager is built further down.
        env.dir.Write("bitmaps/interface4/UI/NpcTalk.ui",
                      fixtures::WriteUiLayout(testsupport::NpcTalkLayout()));
        // The ids are those the menu looks up for its entries and messages; the texts are short
        // stand-alone strings that the tests compare rows and chat lines against.
        for (const auto& [id, text] :
             std::vector<std::pair<int32_t, std::string>>{{140001, "Trade"},
                                                          {5063, "Revive pet"},
                                                          {140005, "Found a guild"},
                                                          {6125, "Ask"},
                                                          {140019, "Buy (low)"},
                                                          {140020, "Buy (high)"},
                                                          {140007, "Bank"},
                                                          {70399, "PIN"},
                                                          {140002, "Compose"},
                                                          {140022, "Compose more"},
                                                          {1800001, "Enter"},
                                                          {3700, "Booty"},
                                                          {70300, "War"},
                                                          {70372, "Observe"},
                                                          {1800006, "Level does not fit"},
                                                          {6103, "Change class"},
                                                          {1900040, "Stay"},
                                                          {140015, "Reset"},
                                                          {1500298, "Levels {0} -{1}"},
                                                          {600026, " (quest)"},
                                                          {140013, "Bind"},
                                                          {140016, "Chat"}})
            AddText(id, text);
        // The table in use is a member of this fixture, so the earlier pointer is kept and put
        // back before the member goes.
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;

        HalixID2 id(kNpcMenuHeroType, kNpcMenuHeroId);
        D3DXVECTOR3 pos(kNpcMenuHeroX, testsupport::FlatGround::kGround, kNpcMenuHeroZ), rot(0, 0, 0),
            scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        hero.GetStats()->m_Level = 40;
        world.graph.AddEntity(&hero);
        // The menu works for the local player, who is found through this key; adding the entity to
        // the graph alone doesn't say which one he is.
        world.graph.SetLocalPlayerKey(id);
        // Set before any AddNpc call, because AddNpc asks the template database whether a type
        // already has a script.
        EntityTemplateDb::SetScriptTable(&scripts);

        InstallInterfaceWiring();
        InstallNpcMenuWiring();
        // Registered after the wiring, so that the recording window is the one used under this
        // class name, and before the manager is built, so that the manager picks it up.
        CUIWindowMgr::RegisterWindowClass(
            "CNpcTrade", [](CUIWindowMgr&, int32_t id, const CUIWindowMgr::WindowRect&, uint32_t) {
                return new NpcMenuServiceWindow(id);
            });
        // Records the NPC and the mode passed to window 34. It captures the fixture, which is why
        // TearDown clears the service windows.
        RegisterNpcServiceWindow(34, [this](CUIBase&, const HalixID2& npc, int32_t mode) {
            shopKeys.push_back(npc);
            shopModes.push_back(mode);
        });
        windows = std::make_unique<CUIWindowMgr>();
        menu = CUINpcMenu::Find();
        ASSERT_NE(menu, nullptr);
        // Copies the body at once, because the pointer belongs to the caller. The request is
        // recorded even when the hook then reports failure: 0 means sent, 1 means not sent.
        CUINpcMenu::Hooks().send = [this](uint16_t msg, const void* body, size_t size) {
            sent.push_back({msg, std::string(static_cast<const char*>(body), size)});
            return failSends ? 1 : 0;
        };
        // Fixes the menu's random source so that runs repeat.
        CUINpcMenu::Hooks().random = [] { return 0; };
        CUINpcMenu::Hooks().warp = [this](NpcWarp warp, int32_t value, const char*) {
            warps.push_back({warp, value});
        };
    }

    void TearDown() override {
        // NPCs are taken out of the graph before the vector destroys them, otherwise the graph
        // would be left with pointers to dead objects.
        for (auto& npc : npcs) world.graph.RemoveEntity(npc.get());
        npcs.clear();
        // The windows go while the hooks, the tables and the hero still exist, since closing or
        // destroying a window may still use them.
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        ClearNpcServiceWindows();
        // The hooks are static and hold lambdas that capture this fixture or a test's locals, so
        // they must not outlive the test.
        CUINpcMenu::Hooks() = CUINpcMenuHooks{};
        GameDocFrameClass::MouseHooks() = GameFrameMouseHooks{};
        GetEntityKindHooks() = EntityKindHooks{};
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        EntityTemplateDb::SetScriptTable(nullptr);
        g_pTextTable = savedTexts;
    }

    void AddText(int32_t id, const std::string& text) { testsupport::AddText(texts, id, text); }

    // An NPC of that menu type `distance` units east of the hero, with its script record.
    HalixID2 AddNpc(int32_t menuType, float distance = 300.0f, const std::string& greeting = "",
                    uint32_t typeWord = 0) {
        // A type word of zero means "derive it from the menu type"; a test passes its own when it
        // needs a fresh script for a menu type it has used before.
        const uint32_t type = typeWord ? typeWord : NpcMenuTypeFor(menuType);
        // A script is registered once per type. A second NPC of the same type shares the first
        // one's script, and the greeting passed for it has no effect.
        if (!EntityTemplateDb::FindScript(type)) {
            auto script = std::make_unique<NpcScript>();
            script->m_Type = type;
            script->m_FunctionCode = menuType;
            // The three greeting texts are the same, so it makes no difference which of them the
            // menu picks.
            for (size_t i = 0; i < 3; ++i) script->m_Texts239[i] = greeting;
            scripts.RegisterScript(type, std::move(script));
        }
        auto npc = std::make_unique<CNpc>();
        // Serials run from 9001 upwards with the size of the list, so clearing the list starts
        // them at 9001 again. The byte-exact request test counts on that.
        const HalixID2 key(type, kNpcMenuSerial + static_cast<uint32_t>(npcs.size()));
        D3DXVECTOR3 pos(kNpcMenuHeroX + distance, testsupport::FlatGround::kGround, kNpcMenuHeroZ),
            rot(0, 0, 0), scale(1, 1, 1);
        npc->Setup(&key, "npc", &pos, &rot, &scale, 0, StateID(0x10001));
        world.graph.AddEntity(npc.get());
        // Moving the pointer into the vector leaves the NPC at its address, so the pointer given
        // to the graph stays valid, also when the vector grows.
        npcs.push_back(std::move(npc));
        return key;
    }
    CNpc* Npc(size_t i) { return npcs[i].get(); }

    // Returns what the list box shows, greeting, level and separator rows included. It can
    // therefore be longer than the list of function codes, which has none for those rows.
    std::vector<std::string> RowTexts() const {
        std::vector<std::string> out;
        const CUIControlListBox* box = menu->GetListBox();
        for (int i = 0; i < box->GetRowCount(); ++i) out.emplace_back(box->GetRowText(i));
        return out;
    }
    // The index counts entry rows in step with GetFunctionCodes, not with RowTexts; -1 stands for
    // no selection. It runs the function directly and leaves out the mouse path, which has its own
    // test.
    void Choose(int row) {
        menu->GetListBox()->SetSelectedIndex(row);
        menu->ExecuteNpcFunction();
    }
    bool MenuOpen() const { return windows->IsWindowOpen(CUINpcMenu::kWindowId); }
    void WriteGreeting(const std::string& name, const std::string& bytes) {
        win32::CreateDirectories(env.dir.Path() + "/bitmaps/interface4/NpcScript");
        // Binary mode keeps the line breaks, the zero byte and the exact file size as the test
        // gave them.
        std::ofstream out(env.dir.Path() + "/bitmaps/interface4/NpcScript/" + name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Members are destroyed in reverse order, so the world and the UI environment outlive the
    // hero, the NPCs and the windows declared after them.
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CEntityScriptTable scripts{""};
    CPlayer hero;
    // Owns the NPCs; the graph has bare pointers to them.
    std::vector<std::unique_ptr<CNpc>> npcs;
    std::unique_ptr<CUIWindowMgr> windows;
    CUINpcMenu* menu = nullptr;
    std::vector<NpcMenuSent> sent;
    // Makes the send hook report failure from the next request on.
    bool failSends = false;
    std::vector<std::pair<NpcWarp, int32_t>> warps;
    std::vector<HalixID2> shopKeys;
    // Filled together with shopKeys, one mode for each key.
    std::vector<int32_t> shopModes;
};

TEST_F(NpcMenuWorld, EachMenuTypeGetsItsEntriesInOrder) {
    const struct {
        int32_t type;
        std::vector<std::pair<uint32_t, int32_t>> features;
        std::vector<int32_t> codes;
    } cases[] = {
        {263, {{46, 1}}, {2, 49}},
        {263, {{46, 0}}, {2}},
        {1281, {}, {2, 17}},
        {2306, {}, {2, 35}},
        {257, {{27, 1}, {162, 1}}, {47, 48}},
        {258, {{27, 1}, {162, 0}}, {48}},
        {259, {{27, 0}}, {2}},
        {267, {{102, 1}, {94, 1}, {123, 0}}, {2, 66, 69}},
        {267, {{102, 0}, {94, 0}}, {45}},
        {1, {{140, 0}}, {18}},
        {1025, {{36, 1}}, {14, 53}},
        {8, {{42, 0}, {146, 1}}, {104}},
        {4242, {}, {}},
    };
    // Covers switched entries, such as type 263 with code 49 only while feature 46 is on, and a
    // type without entries: 4242 still opens the window, with an empty code list.
    for (const auto& c : cases) {
        // Time-attack quest names (feature 69) come from the quest manager, which other suites fill.
        ScopedFeatures features({{69, 0}});
        // Remembers the state of the switches this case changes, to be written back below. The
        // checks in between are EXPECTs, which don't leave the loop, so the restoring line is
        // reached after a failed check too.
        std::vector<std::pair<uint32_t, int32_t>> kept;
        for (const auto& [n, on] : c.features) {
            kept.emplace_back(n, CFeatureSwitch::Instance().IsEnabled(n) ? 1 : 0);
            CFeatureSwitch::Instance().SetFeatureForVersions(n, on, {15});
        }
        const HalixID2 npc = AddNpc(c.type);
        // Cleared so that the check below proves one opening sound for this opening.
        sound.sounds.clear();
        menu->OpenForNpc(npc, 0, 0);
        EXPECT_EQ(menu->GetFunctionCodes(), c.codes) << c.type;
        EXPECT_TRUE(MenuOpen()) << c.type;
        EXPECT_EQ(menu->GetNpcKey(), npc) << c.type;
        // Opening the menu also makes the NPC the hero's pending target.
        EXPECT_EQ(hero.GetBioticTarget().GetPendingTarget(), npc) << c.type;
        EXPECT_EQ(sound.sounds, std::vector<std::string>{"openwindow.wav"}) << c.type;
        for (const auto& [n, on] : kept) CFeatureSwitch::Instance().SetFeatureForVersions(n, on, {15});
        windows->CloseWindowById(CUINpcMenu::kWindowId);
    }
}

TEST_F(NpcMenuWorld, TheGreetingComesFromItsFileWithinItsBound) {
    // The zero byte ends the greeting: "hidden" is in the file but must not appear in a row.
    WriteGreeting("hello.txt", std::string("Good day.\r\nCome in.") + '\0' + "hidden");
    WriteGreeting("big_greeting.txt", std::string(2048, 'a'));
    // The limit lies between these two files: 2047 bytes are accepted, 2048 are not.
    WriteGreeting("edge_greeting.txt", std::string(2047, 'b'));
    const struct {
        std::string file;
        std::vector<std::string> rows;  // before the entry
    } cases[] = {
        {"hello.txt", {"Good day.", "Come in.", "\n"}},
        {"big_greeting.txt", {"", "\n"}},  // too large: an empty greeting, then the separator
        {"missing.txt", {}},               // no file: no greeting rows
        {"abcd", {}},                      // four characters or fewer count as absent
    };
    // Raised for each case, giving 0x57001 to 0x57004. With one shared type word the first case's
    // script, and so its greeting file, would serve them all.
    uint32_t typeWord = 0x57000;
    for (const auto& c : cases) {
        const HalixID2 npc = AddNpc(1034, 300.0f, c.file, ++typeWord);
        menu->OpenForNpc(npc, 0, 0);
        std::vector<std::string> rows = c.rows;
        rows.push_back("Chat");
        EXPECT_EQ(RowTexts(), rows) << c.file;
        EXPECT_EQ(menu->GetFunctionCodes(), std::vector<int32_t>{42}) << c.file;
    }
    std::string text;
    // Asks the loader directly, since in the list box a greeting this long would be broken into
    // many rows. The path is written with backslashes, which the loader has to accept as well.
    ASSERT_TRUE(CUINpcMenu::LoadNpcScriptText(
        env.dir.Path() + "\\bitmaps\\interface4\\NpcScript\\edge_greeting.txt", text));
    EXPECT_EQ(text.size(), 2047u);
}

TEST_F(NpcMenuWorld, TheEntryCheckTypeShowsItsLevelRangeUnlessItIsTheOpenRange) {
    ScopedFeatures features({{42, 1}});
    const HalixID2 npc = AddNpc(8);
    const struct {
        int32_t minLevel, maxLevel;
        bool levelRow;
    } cases[] = {{30, 99, false}, {30, 98, true}, {29, 99, true}};
    // Both bounds count: 30 to 99 hides the row, while lowering the maximum to 98 or the minimum
    // to 29 brings it back.
    for (const auto& c : cases) {
        menu->OpenForNpc(npc, c.minLevel, c.maxLevel);
        const std::vector<std::string> rows = RowTexts();
        // The text table's pattern has no space after the dash, but the finished row does: 30 and
        // 98 give "Levels 30 - 98".
        const std::string levelRow =
            "Levels " + std::to_string(c.minLevel) + " - " + std::to_string(c.maxLevel);
        const std::vector<std::string> expected =
            c.levelRow ? std::vector<std::string>{"\n", levelRow, "\n", "Enter"}
                       : std::vector<std::string>{"\n", "Enter"};
        EXPECT_EQ(rows, expected) << c.minLevel << "-" << c.maxLevel;
        EXPECT_EQ(menu->GetMinLevel(), c.minLevel);
        EXPECT_EQ(menu->GetMaxLevel(), c.maxLevel);
    }
}

TEST_F(NpcMenuWorld, WrappedRowsKeepTheirEntrysCodeAndQuestIndex) {
    AddText(404, std::string(120, 'w'));  // wraps to several rows in the 240-pixel list box
    const HalixID2 npc = AddNpc(5);
    // Without this flag on the NPC the quest rows from the hook below are not expected in the
    // menu.
    Npc(0)->SetHasQuestMenu(true);
    // Two quests, the first of one row and the second of three.
    CUINpcMenu::Hooks().addQuestRows = [](uint32_t, CUIControlListBox& box) {
        box.AddText("First quest", CUINpcMenu::kEntryColour, 1);
        for (int i = 0; i < 3; ++i) box.AddText("Second quest", CUINpcMenu::kEntryColour, 1);
        // The returned list gives the number of rows for each quest, here one and three, which
        // lets the menu turn a row back into a quest index.
        return std::vector<int>{1, 3};
    };
    std::vector<int32_t> opened;
    GetEntityKindHooks().openQuest = [&](uint32_t, int32_t index) { opened.push_back(index); };
    menu->OpenForNpc(npc, 0, 0);
    const std::vector<int32_t>& codes = menu->GetFunctionCodes();
    // The four quest rows come last in the codes, so what remains are the rows of the wrapped
    // text, each repeating code 36.
    const int entryRows = static_cast<int>(codes.size()) - 4;
    // With a single row the text would not have wrapped and the checks below would prove nothing.
    ASSERT_GE(entryRows, 2);
    for (int i = 0; i < entryRows; ++i) EXPECT_EQ(codes[static_cast<size_t>(i)], 36);
    // The last row of the second quest opens quest 1, not a quest past the list.
    Choose(entryRows + 3);
    // Row entryRows is quest 0 and the next three are quest 1. Taking the row offset 3 as the
    // index would ask for a quest that doesn't exist.
    EXPECT_EQ(opened, std::vector<int32_t>{1});
    menu->OpenForNpc(npc, 0, 0);
    Choose(entryRows);
    // The list keeps growing, so it holds the 1 from before and then the 0 of this choice.
    EXPECT_EQ(opened, (std::vector<int32_t>{1, 0}));
    // A quest count that disagrees with the rows added cannot shift the rows against their codes.
    CUINpcMenu::Hooks().addQuestRows = [](uint32_t, CUIControlListBox& box) {
        box.AddText("Only quest", CUINpcMenu::kEntryColour, 1);
        return std::vector<int>{1, 2};
    };
    menu->OpenForNpc(npc, 0, 0);
    // The hook claims three rows but adds one. The codes grow by that one, so they still match the
    // rows in the box.
    EXPECT_EQ(menu->GetFunctionCodes().size(), static_cast<size_t>(entryRows + 1));
    // Any row of the wrapped entry runs it: the menu closes and window 116 opens.
    menu->OpenForNpc(npc, 0, 0);
    // The last row of the wrapped text, not its first, to show that the repeated code works.
    Choose(entryRows - 1);
    EXPECT_FALSE(MenuOpen());
    EXPECT_TRUE(windows->IsWindowOpen(116));
}

TEST_F(NpcMenuWorld, AKeyOfAnotherKindLeavesTheWindowAsItWas) {
    const HalixID2 npc = AddNpc(1034);
    menu->OpenForNpc(npc, 0, 0);
    const auto rows = RowTexts();
    // Kind 4 instead of 5: the call is ignored, so key and rows stay those of the NPC before.
    menu->OpenForNpc(HalixID2(0x40001, 5), 0, 0);
    EXPECT_EQ(menu->GetNpcKey(), npc);
    EXPECT_EQ(RowTexts(), rows);
    // A missing NPC empties it.
    menu->OpenForNpc(HalixID2(npc.m_Type, 1), 0, 0);
    // Here the kind is right but no NPC has serial 1, so the window is emptied instead of being
    // left alone.
    EXPECT_TRUE(menu->GetNpcKey().IsNull());
    EXPECT_EQ(menu->GetListBox()->GetRowCount(), 0);
}

TEST_F(NpcMenuWorld, TheWindowClosesWhenTheNpcIsOutOfRangeOrGone) {
    const HalixID2 npc = AddNpc(1034, 1000.0f);
    menu->OpenForNpc(npc, 0, 0);
    // Two frames before each check leave room for a close that takes effect a frame after it was
    // requested.
    windows->Update(0.1f);
    windows->Update(0.1f);
    EXPECT_TRUE(MenuOpen());  // exactly 1000 units
    Npc(0)->SetPosition(
        D3DXVECTOR3(kNpcMenuHeroX + 1000.5f, testsupport::FlatGround::kGround, kNpcMenuHeroZ));
    // The limit is inclusive: at 1000 units the window stayed, at 1000.5 it closes and forgets its
    // NPC and codes.
    windows->Update(0.1f);
    windows->Update(0.1f);
    EXPECT_FALSE(MenuOpen());
    EXPECT_TRUE(menu->GetNpcKey().IsNull());
    EXPECT_TRUE(menu->GetFunctionCodes().empty());

    // Brought back into range first, so that the second closing can come only from the NPC's
    // absence.
    Npc(0)->SetPosition(D3DXVECTOR3(kNpcMenuHeroX + 10.0f, testsupport::FlatGround::kGround, kNpcMenuHeroZ));
    menu->OpenForNpc(npc, 0, 0);
    ASSERT_TRUE(MenuOpen());
    // Removes the NPC from the graph but doesn't destroy it; the fixture still owns it. For the
    // menu, gone means that the key finds no entity.
    world.graph.RemoveEntity(Npc(0));
    windows->Update(0.1f);
    windows->Update(0.1f);
    EXPECT_FALSE(MenuOpen());
}

TEST_F(NpcMenuWorld, RequestsOfTheFunctionCodesAreByteExact) {
    ScopedFeatures features({{140, 0}, {6, 1}, {94, 1}, {102, 0}, {37, 1}});
    // Every case clears the NPC list first, so its NPC has serial 9001 again and one string fits
    // them all.
    const std::string serialBytes = NpcMenuLe32(kNpcMenuSerial);
    const struct {
        int32_t type;
        int row;
        uint16_t id;
        std::string body;
    } cases[] = {
        {1, 0, 0x1D2A, NpcMenuLe32(NpcMenuTypeFor(1)) + serialBytes},
        {1033, 0, 0x182B, std::string(1, '\0')},
        {14, 0, 0x1A13, NpcMenuLe32(NpcMenuTypeFor(14)) + serialBytes},  // the target: the NPC itself
        {267, 1, 0x222C, std::string(1, '\0')},
        {513, 0, 0x180B,
         NpcMenuLe32(NpcMenuTypeFor(513)) + serialBytes + NpcMenuLe32(612) +
             NpcMenuLe32(kNpcMenuHeroType + 1)},
    };
    // The class-change case needs step 0 and a quest id; 612 comes back in the body, followed by
    // the hero's type plus one, 0x30106. With type word and serial in front that makes 16 bytes.
    CUINpcMenu::Hooks().classChangeStep = [] { return 0; };
    CUINpcMenu::Hooks().classChangeQuestId = [] { return 612; };
    // The class change needs level 50, more than the 40 the hero starts with; the end of the test
    // shows 49 being refused.
    hero.GetStats()->m_Level = 50;
    for (const auto& c : cases) {
        // Taken out of the graph before the list is cleared, as in TearDown. Besides resetting the
        // serial, this leaves the new NPC as the one NPC in the world.
        for (auto& npc : npcs) world.graph.RemoveEntity(npc.get());
        npcs.clear();
        const HalixID2 npc = AddNpc(c.type);
        menu->OpenForNpc(npc, 0, 0);
        // Stops here if the entry is missing, because choosing a row past the codes would do
        // nothing and hide the reason.
        ASSERT_GT(menu->GetFunctionCodes().size(), static_cast<size_t>(c.row)) << c.type;
        // Drops whatever opening the menu may have sent, so that the count below belongs to the
        // choice.
        sent.clear();
        Choose(c.row);
        ASSERT_EQ(sent.size(), 1u) << c.type;
        EXPECT_EQ(sent[0].id, c.id) << c.type;
        EXPECT_EQ(sent[0].body, c.body) << c.type;
        EXPECT_FALSE(MenuOpen()) << c.type;
    }
    // The class change of a level-49 player sends nothing.
    hero.GetStats()->m_Level = 49;
    menu->OpenForNpc(AddNpc(513), 0, 0);
    sent.clear();
    Choose(0);
    EXPECT_TRUE(sent.empty());
}

TEST_F(NpcMenuWorld, TheFreeCombatWarpKeepsTheWindowOpenOutsideTheLevelRange) {
    ScopedFeatures features({{42, 1}, {146, 0}});
    const HalixID2 npc = AddNpc(8);
    const struct {
        int32_t level;
        bool warps;
    } cases[] = {{20, true}, {35, true}, {19, false}, {36, false}};
    // Levels 20 and 35 are the bounds themselves and both may warp; 19 and 36 are the first levels
    // outside.
    for (const auto& c : cases) {
        hero.GetStats()->m_Level = static_cast<uint8_t>(c.level);
        menu->OpenForNpc(npc, 20, 35);
        warps.clear();
        chat.lines.clear();
        Choose(0);
        EXPECT_EQ(warps.size(), c.warps ? 1u : 0u) << c.level;
        // A refusal leaves the menu open and writes one chat line; a warp closes it without a
        // line.
        EXPECT_EQ(MenuOpen(), !c.warps) << c.level;
        EXPECT_EQ(chat.lines,
                  c.warps ? std::vector<std::string>{} : std::vector<std::string>{"Level does not fit"})
            << c.level;
    }
}

TEST_F(NpcMenuWorld, TheMerchantEntryOpensTheShopWithTheNpcAndTheInventory) {
    const HalixID2 npc = AddNpc(263);
    menu->OpenForNpc(npc, 0, 0);
    Choose(0);
    EXPECT_EQ(shopKeys, std::vector<HalixID2>{npc});
    // The plain merchant entry passes mode 0; the two entries of the price test further down pass
    // 1 and 2.
    EXPECT_EQ(shopModes, std::vector<int32_t>{0});
    EXPECT_TRUE(windows->IsWindowOpen(34));
    EXPECT_FALSE(MenuOpen());
    // No selection, or a selection past the codes, runs nothing and keeps the window.
    menu->OpenForNpc(npc, 0, 0);
    // Neither index has a code: -1 selects nothing, and 5 lies beyond the two codes at most that
    // menu type 263 has.
    Choose(-1);
    Choose(5);
    EXPECT_TRUE(MenuOpen());
    EXPECT_EQ(shopKeys.size(), 1u);
}

// The shop window as far as the surcharge goes: closing it clears the flag, as the real one does.
class NpcMenuSurchargeShop : public NpcMenuServiceWindow {
public:
    using NpcMenuServiceWindow::NpcMenuServiceWindow;
    void Hide() override {
        // Cleared on hiding, so any close of the shop, also one on the way to a reopening, resets
        // the flag.
        CNpcTrade::SetSurchargeShop(false);
        NpcMenuServiceWindow::Hide();
    }
};

TEST_F(NpcMenuWorld, TheSurchargeShopEntriesSetTheCataloguesShopPriceFlag) {
    itemtest::ItemTestKit kit;
    // The manager made its shop window from the class registered in SetUp, so it is dropped, the
    // class is replaced, and a new manager is built. The menu pointer belonged to the old one and
    // has to be looked up again.
    windows.reset();
    CUIWindowMgr::RegisterWindowClass(
        "CNpcTrade", [](CUIWindowMgr&, int32_t id, const CUIWindowMgr::WindowRect&, uint32_t) {
            return new NpcMenuSurchargeShop(id);
        });
    windows = std::make_unique<CUIWindowMgr>();
    menu = CUINpcMenu::Find();
    ASSERT_NE(menu, nullptr);
    ScopedFeatures features({{27, 1}, {162, 1}, {69, 0}});
    const HalixID2 npc = AddNpc(257);
    const struct {
        int row;
        int32_t mode;
        uint8_t flag;
    } steps[] = {{1, 2, 1}, {1, 2, 1}, {0, 1, 0}, {1, 2, 1}};
    // Row 1 is code 48, mode 2, with the flag set; row 0 is code 47, mode 1, without it. The first
    // two steps are alike on purpose: choosing 48 while the shop is already open must leave the
    // flag at 1, although hiding the shop clears it.
    for (const auto& step : steps) {
        menu->OpenForNpc(npc, 0, 0);
        ASSERT_EQ(menu->GetFunctionCodes(), (std::vector<int32_t>{47, 48}));
        Choose(step.row);
        ASSERT_TRUE(windows->IsWindowOpen(34)) << "the shop stays open from one entry to the next";
        // The last mode is compared, because the list grows with every step.
        EXPECT_EQ(shopModes.back(), step.mode);
        EXPECT_EQ(kit.catalogue.m_ShopPriceFlag, step.flag) << "code " << (step.row ? 48 : 47);
    }
    // The last step left the flag at 1, so the 0 below can come only from this close.
    windows->CloseWindowById(34);
    EXPECT_EQ(kit.catalogue.m_ShopPriceFlag, 0) << "closing the shop clears it";
}

TEST_F(NpcMenuWorld, ABankRequestThatWasNotSentLeavesNothingMarked) {
    const HalixID2 npc = AddNpc(1);
    std::vector<int32_t> bankModes;
    // Stands in for opening the bank and records the mode. It captures a local of this test, so
    // nothing may open window 30 through it after the body ends; TearDown clears the registration.
    RegisterNpcServiceWindow(30, [&](CUIBase&, const HalixID2&, int32_t mode) { bankModes.push_back(mode); });
    CUIWindowMgr::RegisterWindowClass(
        "CUINpcBanker", [](CUIWindowMgr&, int32_t id, const CUIWindowMgr::WindowRect&, uint32_t) {
            return new NpcMenuServiceWindow(id);
        });
    windows = std::make_unique<CUIWindowMgr>();
    menu = CUINpcMenu::Find();
    bool requested = false;
    // Reads the variable by reference, so changing it later in the test changes the answer without
    // setting the hook again.
    CUINpcMenu::Hooks().bankOpenRequested = [&](int32_t) { return requested; };
    failSends = true;
    menu->OpenForNpc(npc, 0, 0);
    Choose(0);
    // The request was tried, as the one record shows, but it failed, so the bank window was not
    // prepared.
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(bankModes.empty());
    failSends = false;
    menu->OpenForNpc(npc, 0, 0);
    Choose(0);
    // After a successful send the bank is prepared once, in mode 1. The failed attempt has left
    // nothing behind that would block this one.
    EXPECT_EQ(bankModes, std::vector<int32_t>{1});
    // With the open request already out nothing is sent; the menu still closes.
    requested = true;
    sent.clear();
    menu->OpenForNpc(npc, 0, 0);
    Choose(0);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(MenuOpen());
}

// The PIN settings entry (code 76) with the program's PIN windows: a guild-warehouse NPC refuses before the
// PIN state has come and to anyone but the guild master; otherwise the PIN entry opens when a PIN is set
// (to be typed before the change) and the change window when none is.
TEST_F(NpcMenuWorld, ThePinSettingsEntryChecksTheGuildWarehouseRulesThenOpensEntryOrChange) {
    ScopedFeatures features({{140, 1}});
    // The PIN windows' layouts and classes are put in place before the new manager, which has to
    // create those windows.
    testsupport::WriteBankPinLayouts(env.dir.Path());
    AddText(70417, "PIN state not yet known");
    AddText(70414, "Only the guild master");
    InstallBankWiring();
    windows = std::make_unique<CUIWindowMgr>();
    menu = CUINpcMenu::Find();
    auto* entry = dynamic_cast<CUIBank_SecretNum*>(windows->FindWindowById(CUIBank_SecretNum::kWindowId));
    ASSERT_TRUE(menu && entry);
    const HalixID2 warehouse = AddNpc(7), banker = AddNpc(1);
    GuildDataManager& guilds = GuildDataManager::Instance();
    guilds.SetGuildNameText("Wolves");
    // Any founder id other than the hero's own 77 will do here.
    constexpr int32_t kOtherFounder = 900;

    const struct {
        const char* name;
        bool warehouse, received, master, locked;
        const char* line;
        int32_t window, action;
    } cases[] = {
        {"warehouse, no state yet", true, false, true, true, "PIN state not yet known", 0, 0},
        {"warehouse, not the master", true, true, false, true, "Only the guild master", 0, 0},
        {"warehouse, master, PIN set", true, true, true, true, nullptr, CUIBank_SecretNum::kWindowId,
         CUIBank_SecretNum::kActionChangeGuild},
        {"warehouse, master, no PIN", true, true, true, false, nullptr,
         CUIBank_SecretNumAdjustment::kWindowId, CUIBank_SecretNum::kActionChangeGuild},
        {"bank, PIN set", false, false, false, true, nullptr, CUIBank_SecretNum::kWindowId,
         CUIBank_SecretNum::kActionChangeBank},
        {"bank, no PIN", false, false, false, false, nullptr, CUIBank_SecretNumAdjustment::kWindowId,
         CUIBank_SecretNum::kActionChangeBank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hero counts as guild master when the guild id is his own id, 77; with 900 he is a
        // plain member.
        const int32_t guild = c.master ? static_cast<int32_t>(kNpcMenuHeroId) : kOtherFounder;
        hero.SetGuild(guild, "Wolves");
        // The hero's guild and the guild data are set to the same id, so the two sources agree on
        // which guild this is.
        guilds.SetGuildId(guild);
        menu->OpenForNpc(c.warehouse ? warehouse : banker, 0, 0);
        // With feature 140 on, the PIN entry is the last one for both NPCs, and so it can be
        // chosen below by the number of codes.
        ASSERT_EQ(menu->GetFunctionCodes().back(), 76);
        // The menu asked for the PIN state on opening; the reply (or none) comes now.
        entry->SetStateReceived(c.received);
        // The first argument is the bank's PIN, the second the guild warehouse's. A locked
        // warehouse case passes false and true, so a menu that looked at the wrong one would open
        // the wrong window.
        entry->SetPinState(!c.warehouse && c.locked, c.warehouse && c.locked);
        chat.lines.clear();
        Choose(static_cast<int>(menu->GetFunctionCodes().size()) - 1);
        EXPECT_EQ(chat.lines, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        // A refused case expects window 0, which matches neither id, so both windows must be
        // closed.
        for (int32_t id : {CUIBank_SecretNum::kWindowId, CUIBank_SecretNumAdjustment::kWindowId})
            EXPECT_EQ(windows->IsWindowOpen(id), id == c.window) << id;
        if (c.window) {
            // Lock kind 0 is the guild warehouse and 1 the bank. Kind and action are checked only
            // where a window opens, as a refusal may leave the values of an earlier case.
            EXPECT_EQ(entry->GetLockKind(), c.warehouse ? 0 : 1);
            EXPECT_EQ(entry->GetAction(), c.action);
        }
        for (int32_t id : {CUIBank_SecretNum::kWindowId, CUIBank_SecretNumAdjustment::kWindowId})
            windows->CloseWindowById(id);
        // Carries out the closing now, so that the next case doesn't find a PIN window still open.
        windows->ProcessCloseRequests();
    }
    // The guild data is a singleton and would carry this guild into later tests.
    guilds.Clear();
    hero.SetGuild(0, "");
}

TEST_F(NpcMenuWorld, TheRightClickAsksTheServerForEntryCheckNpcs) {
    const HalixID2 plain = AddNpc(1034);
    const HalixID2 gate = AddNpc(8);
    auto& open = GameDocFrameClass::MouseHooks().openEntityMenu;
    {
        ScopedFeatures features({{42, 0}});
        // With feature 42 off a right click on the entry-check NPC does nothing: no request and no
        // menu.
        open(CUINpcMenu::kWindowId, gate);
        EXPECT_TRUE(sent.empty());
        EXPECT_FALSE(MenuOpen());
    }
    ScopedFeatures features({{42, 1}});
    open(CUINpcMenu::kWindowId, gate);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1A1F);
    // The request names the NPC by type and id. The menu stays closed until the server's reply,
    // which the next test plays.
    EXPECT_EQ(sent[0].body, NpcMenuLe32(gate.m_Type) + NpcMenuLe32(gate.m_ID));
    EXPECT_FALSE(MenuOpen());
    // An ordinary NPC needs no answer from the server, so its menu opens at once.
    open(CUINpcMenu::kWindowId, plain);
    EXPECT_TRUE(MenuOpen());
    EXPECT_EQ(menu->GetNpcKey(), plain);
    // The quest system can keep the menu shut.
    windows->CloseWindowById(CUINpcMenu::kWindowId);
    CUINpcMenu::Hooks().isQuestTarget = [](const HalixID2&) { return true; };
    open(CUINpcMenu::kWindowId, plain);
    EXPECT_FALSE(MenuOpen());
}

TEST_F(NpcMenuWorld, TheEntryCheckReplyOpensTheMenuWithItsLevels) {
    ScopedFeatures features({{42, 1}});
    // Clears earlier registrations, so that the count of one registered message doesn't depend on
    // which tests ran before.
    ResetMessageFunctions();
    ASSERT_EQ(RegisterNpcMenuMessages(), 1);
    ProtocolReadFn read = nullptr;
    // Takes the reader from the catalogue by message id, as a received message would find it, so
    // the registration is tested along with the reader.
    for (const ProtocolCatalogueEntry& e : ProtocolCatalogue())
        if (e.id == 0x1A1F) read = e.read;
    ASSERT_NE(read, nullptr);
    // Proves that the catalogue's placeholder has been replaced by a real reader.
    ASSERT_FALSE(IsPlaceholderReader(read));
    const HalixID2 gate = AddNpc(8);
    auto reply = [&](uint8_t result, int32_t minLevel, int32_t maxLevel, size_t cut = 0) {
        // The reply is one result byte and four 32-bit values, type, id, lowest and highest level:
        // 17 bytes. The cut removes bytes from the end, so a cut of 1 leaves 16 and damages the
        // highest level.
        std::string body(1, static_cast<char>(result));
        body += NpcMenuLe32(gate.m_Type) + NpcMenuLe32(gate.m_ID) +
                NpcMenuLe32(static_cast<uint32_t>(minLevel)) + NpcMenuLe32(static_cast<uint32_t>(maxLevel));
        body.resize(body.size() - cut);
        CPacketReader reader(static_cast<int>(body.size()), reinterpret_cast<const uint8_t*>(body.data()));
        read(&reader);
    };
    reply(0, 10, 20, 1);  // cut short: ignored
    EXPECT_FALSE(MenuOpen());
    // A result other than 0 is a refusal, even though the rest of the reply is complete.
    reply(3, 10, 20);
    EXPECT_FALSE(MenuOpen());
    reply(0, 10, 20);
    EXPECT_TRUE(MenuOpen());
    EXPECT_EQ(menu->GetNpcKey(), gate);
    EXPECT_EQ(menu->GetMinLevel(), 10);
    EXPECT_EQ(menu->GetMaxLevel(), 20);
    // Removes the reader again, so that later tests don't inherit it.
    ResetMessageFunctions();
}

TEST_F(NpcMenuWorld, ClickingAnEntryRowRunsItsFunction) {
    const HalixID2 npc = AddNpc(263);
    menu->OpenForNpc(npc, 0, 0);
    CUIControlListBox* box = menu->GetListBox();
    ASSERT_GT(box->GetCellCount(), 0);
    // The cell's own position is used, so the click lands on the entry wherever the layout puts
    // the list box.
    const CUIControlButton* cell = box->GetCell(0);
    env.MoveMouse(cell->m_X + 2, cell->m_Y + 2);
    env.input.m_LeftButton = 1;
    windows->OnLButtonDown();
    env.input.m_LeftButton = 0;
    // Emptied between press and release, so the single sound expected below comes from the
    // release, which is also what runs the entry.
    sound.sounds.clear();
    windows->OnLButtonUp();
    EXPECT_EQ(sound.sounds, std::vector<std::string>{"openwindow.wav"});
    EXPECT_EQ(shopKeys, std::vector<HalixID2>{npc});
    EXPECT_FALSE(MenuOpen());
}

TEST_F(NpcMenuWorld, TheLostExperienceOfferAsksWithItsPriceInABoxOfTheOpenMenusNpc) {
    CUIMsgBoxMgr boxes;
    CReservedDefTable reserved{"nodata"};
    // The factor of the price: 4000 times 7 gives the 28000 in the box's text.
    reserved.AddValue(15, 21, ReservedValue::Int(7));
    CReservedDefTable* savedReserved = g_pReservedDefTable;
    g_pReservedDefTable = &reserved;
    for (const auto& [id, text] : std::vector<std::pair<int32_t, std::string>>{{2901, "Buy back?"},
                                                                               {2913, "Lost"},
                                                                               {2914, "of"},
                                                                               {2915, "for"},
                                                                               {2903, "gold"},
                                                                               {2904, "Pay?"}})
        AddText(id, text);

    // The offer takes its NPC from the open menu, so without one no box appears.
    CUINpcMenu::OfferLostExperience(4000, 1.5f);
    EXPECT_EQ(boxes.FindBoxByKind(CUINpcMenu::kLostExperienceBoxKind), nullptr) << "no menu open";
    const HalixID2 npc = AddNpc(1033);
    menu->OpenForNpc(npc, 0, 0);
    CUINpcMenu::OfferLostExperience(4000, 1.5f);
    CUIMsgBox* box = boxes.FindBoxByKind(CUINpcMenu::kLostExperienceBoxKind);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetKey(), npc);
    std::string shown;
    // The bar marks the end of each line, so the comparison also covers how the text is divided
    // into lines.
    for (const auto& line : box->GetLines()) shown += line->text + "|";
    EXPECT_EQ(shown, "Buy back?|Lost 1.5000%%%% of for 28000 gold|Pay?|");
    // The table is a local of this test, so the global pointer is put back before the local is
    // destroyed.
    g_pReservedDefTable = savedReserved;
}

}  // namespace
