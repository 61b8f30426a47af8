#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityTemplateDb.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/MsgBoxAnswerWiring.h"
#include "shell/NpcMenuWiring.h"
#include "shell/QuestWiring.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/QuestDialogLayouts.h"
#include "support/QuestFileWriter.h"
#include "support/QuestJournalLayouts.h"
#include "support/RecordingServices.h"
#include "support/SampleQuests.h"
#include "support/ScopedFeatures.h"
#include "support/ScreenSize.h"
#include "support/TempDir.h"
#include "support/TextTables.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTree.h"
#include "ui/CUITreeItem.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/market/CItemInventory.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/quest/CUIQuestTimer.h"
#include "windows/quest/CUIQuestTimer2.h"
#include "windows/quest/CUIQuestWindow.h"
#include "windows/quest/QuestMessages.h"
#include "windows/quest/QuestSystem.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/quest/QuestWorld.h"

namespace questwindowstest {

using questfile::Quest;
using questfile::SubQuest;

constexpr uint32_t kHeroType = 0x30105;  // class bit 0x0100, a base class
constexpr int32_t kMenuType = 4242;      // an NPC menu without entries of its own
constexpr uint32_t kGiver = 0x51092;
constexpr uint32_t kEnd = 0x51093;
constexpr uint32_t kTalkNpc = 0x51094;
constexpr uint32_t kLowGiver = 0x51095;
constexpr uint32_t kChainGiver = 0x51096;
constexpr uint32_t kGuide = 0x51097;     // gives the quests recommended a little ahead of the player
constexpr uint32_t kFarGiver = 0x51098;  // stands in the scene only where a test adds it
constexpr uint32_t kHoarder = 0x51099;   // gives the value quests; never in the scene
constexpr uint32_t kFounder = 0x5109A;   // gives the guild-creation chain; in the scene where a test adds it
constexpr int32_t kMonster = 0x6001;
constexpr int32_t kToken = 0x350007;
constexpr float kHeroX = 1000.0f, kHeroZ = 1000.0f;
constexpr uint32_t kFeatureRecommended = 13;
constexpr uint32_t kFeatureSideBar = 113;

enum QuestId : int32_t {
    kWolves = 1,      // level 20 at the giver, kill
    kErrand = 2,      // level 12 at the giver, talk at kTalkNpc, then a kill
    kHidden = 3,      // hidden
    kOtherClass = 4,  // class bit 0x0200 only
    kTooHigh = 5,     // minimum level 50
    kNeedsToken = 7,  // requires kToken
    kLowLevel = 8,    // level 5, the only quest of kLowGiver
    kChainStart = 20,
    kChainChange = 21,  // class change, reached through kChainStart
    kOtherChange = 22,  // class change, its own chain
    kFarChange = 23,    // class change at kFarGiver, whose NPC none of the other quests names
    kLoopA = 30,
    kLoopB = 31,
    kCollect = 40,     // collects kToken
    kSoon = 50,        // minimum level 21: recommended for later
    kUnlisted = 51,    // minimum level 20, marked not to be recommended
    kHoard = 60,       // holds two kToken (item value)
    kRenown = 61,      // guild value 5
    kFoundGuild = 70,  // a guild-creation quest at kFounder
};

Quest MakeQuest(int32_t id, uint32_t giver, int16_t level, const std::string& name) {
    Quest q;
    q.questId = id;
    q.name = name;
    q.startNpc = static_cast<int32_t>(giver);
    q.endNpc = static_cast<int32_t>(kEnd);
    q.questLevel = level;
    q.minLevel = 1;
    SubQuest kill;
    kill.kind = 2;
    kill.monsters = {kMonster};
    kill.requiredCount = 1;
    q.subQuests = {kill};
    return q;
}

std::vector<Quest> QuestBook() {
    std::vector<Quest> book;
    Quest wolves = MakeQuest(kWolves, kGiver, 20, "Wolves");
    wolves.minLevel = 16;
    book.push_back(wolves);
    Quest errand = MakeQuest(kErrand, kGiver, 12, "Errand");
    SubQuest talk;
    talk.kind = 0;
    talk.targetNpc = static_cast<int32_t>(kTalkNpc);
    SubQuest after = errand.subQuests.front();  // the kill, once the talk is done
    after.index = 1;
    after.prerequisites = {0};
    errand.subQuests = {talk, after};
    book.push_back(errand);
    Quest hidden = MakeQuest(kHidden, kGiver, 1, "Hidden");
    hidden.hidden = 1;
    book.push_back(hidden);
    Quest other = MakeQuest(kOtherClass, kGiver, 1, "Mages only");
    other.classMask = 0x0200;
    book.push_back(other);
    Quest high = MakeQuest(kTooHigh, kGiver, 50, "Dragons");
    high.minLevel = 50;
    book.push_back(high);
    Quest token = MakeQuest(kNeedsToken, kGiver, 1, "Token bearer");
    token.requiredItems = {{kToken, 1}};
    book.push_back(token);
    book.push_back(MakeQuest(kLowLevel, kLowGiver, 5, "Rats"));

    Quest start = MakeQuest(kChainStart, kChainGiver, 1, "First step");
    start.nextQuestId = kChainChange;
    book.push_back(start);
    Quest change = MakeQuest(kChainChange, kChainGiver, 1, "New calling");
    change.chainFlag = 1;
    change.prevQuestId = kChainStart;
    change.classChange = 1;
    book.push_back(change);
    Quest otherChange = MakeQuest(kOtherChange, kChainGiver, 1, "Other calling");
    otherChange.classChange = 1;
    otherChange.typeCode = 4;  // the second calling: type word + 2
    book.push_back(otherChange);
    Quest farChange = MakeQuest(kFarChange, kFarGiver, 20, "Far calling");
    farChange.classChange = 1;
    book.push_back(farChange);
    Quest loopA = MakeQuest(kLoopA, kChainGiver, 1, "Loop A");
    loopA.nextQuestId = kLoopB;
    Quest loopB = MakeQuest(kLoopB, kChainGiver, 1, "Loop B");
    loopB.nextQuestId = kLoopA;
    book.push_back(loopA);
    book.push_back(loopB);

    Quest collect = MakeQuest(kCollect, kChainGiver, 1, "Collect");
    SubQuest get;
    get.kind = 1;
    get.targetItem = kToken;
    get.groups = {{kMonster}};
    get.requiredCount = 2;
    collect.subQuests = {get};
    book.push_back(collect);

    Quest soon = MakeQuest(kSoon, kGuide, 22, "Bandits");
    soon.minLevel = 21;
    book.push_back(soon);
    Quest unlisted = MakeQuest(kUnlisted, kGuide, 20, "Quiet errand");
    unlisted.minLevel = 20;
    unlisted.extraFlag1 = 1;
    book.push_back(unlisted);

    Quest hoard = MakeQuest(kHoard, kHoarder, 1, "Hoard");
    hoard.subQuests.front().kind = 3;
    hoard.subQuests.front().valueKind = 101;
    hoard.subQuests.front().valueA = kToken;
    hoard.subQuests.front().valueB = 2;
    book.push_back(hoard);
    Quest renown = MakeQuest(kRenown, kHoarder, 1, "Renown");
    renown.subQuests.front().kind = 3;
    renown.subQuests.front().valueKind = 107;
    renown.subQuests.front().valueA = 5;
    book.push_back(renown);
    Quest found = MakeQuest(kFoundGuild, kFounder, 1, "Banner");
    found.extraFlag2 = 1;
    book.push_back(found);
    return book;
}

// The quest manager over its own quest.bin, the local player "Hero" (level 20) and quest NPCs in a flat
// world, the real window manager with the NPC menu and quest windows installed by the program's wiring,
// and the server outside (requests caught at the send hooks, replies read by the client's readers).
class QuestWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.dir.Write("bitmaps/interface4/UI/NpcTalk.ui",
                      fixtures::WriteUiLayout(testsupport::NpcTalkLayout()));
        testsupport::WriteQuestDialogLayouts(env.dir.Path());
        testsupport::WriteQuestJournalLayouts(env.dir.Path());
        env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));
        env.dir.Write("data/quest.bin", questfile::FileBytes(23, QuestBook()));
        testsupport::AddText(texts, 11007, "new");
        testsupport::AddText(texts, 11008, "running");
        testsupport::AddText(texts, 1600019, "needed by a quest");
        testsupport::AddText(texts, 1600020, "kept");
        testsupport::AddText(texts, 1900108, "really");
        testsupport::AddText(texts, 1900109, "destroy?");
        testsupport::AddText(texts, 1600003, "left");
        testsupport::AddText(texts, 1600023, "give it up?");
        testsupport::AddText(texts, 1600002, "From");
        testsupport::AddText(texts, 1100002, "Rewards");
        testsupport::AddText(texts, 11000, "lv");
        testsupport::AddText(texts, 11001, "In");
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        kit.AddScript(kToken, 1, {}, "token");
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);

        const HalixID2 id(kHeroType, 77);
        D3DXVECTOR3 pos(kHeroX, testsupport::FlatGround::kGround, kHeroZ), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        hero.GetStats()->m_Level = 20;
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        EntityTemplateDb::SetScriptTable(&scripts);
        for (uint32_t type : {kGiver, kEnd, kTalkNpc, kLowGiver, kChainGiver, kGuide}) AddNpc(type);
        auto hoarder = std::make_unique<NpcScript>();  // known to the scripts, never in the scene
        hoarder->m_Type = kHoarder;
        hoarder->m_Text180 = "Vault";
        scripts.RegisterScript(kHoarder, std::move(hoarder));

        GetQuestHooks().send = [this](uint16_t msg, const void* body, size_t size) {
            sent.push_back(msg);
            bodies[msg].assign(static_cast<const char*>(body), size);
            return 0;
        };
        RegisterQuestMessages();
        InstallNpcMenuWiring();
        InstallQuestWiring();
        windows = std::make_unique<CUIWindowMgr>();
        menu = CUINpcMenu::Find();
        ASSERT_NE(menu, nullptr);
        manager().Initialize(env.dir.Join("data/quest.bin"), nullptr, true);
        ASSERT_EQ(manager().GetTable().Count(), QuestBook().size());
    }
    void TearDown() override {
        manager().Reset();
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        CUINpcMenu::Hooks() = CUINpcMenuHooks{};
        GetEntityKindHooks() = EntityKindHooks{};
        GetQuestHooks().send = nullptr;
        for (auto& npc : npcs) world.graph.RemoveEntity(npc.get());
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        EntityTemplateDb::SetScriptTable(nullptr);
        HalixItemSlotManager::SetLocal(nullptr);
        g_pTextTable = savedTexts;
    }

    static QuestSystemManager& manager() { return QuestSystemManager::Instance(); }

    void AddNpc(uint32_t type) {
        auto script = std::make_unique<NpcScript>();
        script->m_Type = type;
        script->m_FunctionCode = kMenuType;
        script->m_Text180 = type == kChainGiver ? "Hills" : "Village";
        if (type == kGuide) script->m_Text2 = "Elder";
        scripts.RegisterScript(type, std::move(script));
        auto npc = std::make_unique<CNpc>();
        const HalixID2 key(type, 500 + static_cast<uint32_t>(npcs.size()));
        D3DXVECTOR3 pos(kHeroX + 300.0f, testsupport::FlatGround::kGround, kHeroZ), rot(0, 0, 0),
            scale(1, 1, 1);
        npc->Setup(&key, "npc", &pos, &rot, &scale, 0, StateID(0x10001));
        world.graph.AddEntity(npc.get());
        npcs.push_back(std::move(npc));
    }
    CNpc* Npc(uint32_t type) {
        for (auto& npc : npcs)
            if (npc->GetID().m_Type == type) return npc.get();
        return nullptr;
    }
    // The NPC menu of an NPC, its quest flag evaluated first as the scene does.
    std::vector<std::string> OpenMenu(uint32_t type) {
        Npc(type)->RefreshQuestMark();
        menu->OpenForNpc(Npc(type)->GetID(), 0, 0);
        std::vector<std::string> out;
        const CUIControlListBox* box = menu->GetListBox();
        for (int i = 0; i < box->GetRowCount(); ++i) out.emplace_back(box->GetRowText(i));
        return out;
    }
    void Choose(const std::vector<std::string>& rows, const std::string& line) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == line) {
                menu->GetListBox()->SetSelectedIndex(static_cast<int>(i));
                menu->ExecuteNpcFunction();
                return;
            }
        ADD_FAILURE() << "no row " << line;
    }
    static void Deliver(uint16_t id, const std::string& body) {
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        for (const ProtocolCatalogueEntry& entry : ProtocolCatalogue())
            if (entry.id == id && entry.read) entry.read(&reader);
    }
    CUIQuestWindow* OpenJournal() {
        windows->OpenWindowById(CUIQuestWindow::kWindowId, 0);
        return dynamic_cast<CUIQuestWindow*>(windows->FindWindowById(CUIQuestWindow::kWindowId));
    }
    // The tree's rows: "category" for a root, "  title" under it.
    static std::vector<std::string> TreeRows(const CUIQuestWindowTab& page) {
        std::vector<std::string> out;
        for (const auto& root : page.GetTree()->m_Roots) {
            out.push_back(root->m_Text);
            for (const auto& item : root->m_Items) out.push_back("  " + item->m_Text);
        }
        return out;
    }
    // Selects the quest row whose text begins with the name, as a click on it would.
    static bool SelectRow(CUIQuestWindowTab& page, const std::string& name) {
        for (const auto& root : page.GetTree()->m_Roots)
            for (const auto& item : root->m_Items)
                if (item->m_Text.rfind(name, 0) == 0) {
                    page.GetTree()->m_pSelected = item.get();
                    return true;
                }
        return false;
    }
    static std::vector<std::string> DetailRows(const CUIQuestWindowTab& page) {
        std::vector<std::string> out;
        const CUIControlListBox* list = page.GetDetails();
        for (int i = 0; i < list->GetRowCount(); ++i) out.emplace_back(list->GetRowText(i));
        return out;
    }
    // A press and release in the middle of a control, as the window manager hands them to the journal.
    void ClickControl(CUIBase& journal, const CUIControlBase* control) {
        ASSERT_NE(control, nullptr);
        env.MoveMouse(control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
        journal.OnMouseMove();
        journal.OnLButtonDown();
        journal.OnLButtonUp();
    }
    void Accept(int32_t id) {
        manager().OpenQuest(id);
        Deliver(0x1A03, std::string(5, '\0'));
        ASSERT_TRUE(manager().IsQuestActive(id));
    }
    int CountSent(uint16_t id) const {
        int n = 0;
        for (uint16_t s : sent) n += s == id;
        return n;
    }

    // The journal exists with the quest feature; quest lines carry their state texts without time-attack
    // tags.
    testsupport::ScopedFeatures features{
        {{QuestIds::kFeatureQuests, 1}, {kFeatureRecommended, 1}, {QuestIds::kFeatureTimeAttack, 0}}};
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingChat chat;
    itemtest::ItemTestKit kit;
    HalixItemSlotManager slots;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CEntityScriptTable scripts{""};
    CPlayer hero;
    std::vector<std::unique_ptr<CNpc>> npcs;
    std::unique_ptr<CUIWindowMgr> windows;
    CUINpcMenu* menu = nullptr;
    std::vector<uint16_t> sent;
    std::map<uint16_t, std::string> bodies;
};

TEST_F(QuestWindowsTest, NpcMenuListsOfferableThenActiveQuestsByLevel) {
    const std::vector<std::string> rows = OpenMenu(kGiver);
    const std::vector<std::string> expected = {"[12] Errand  new", "[20] Wolves  new"};
    std::vector<std::string> quests;
    for (const std::string& row : rows)
        if (row.rfind("[", 0) == 0) quests.push_back(row);
    EXPECT_EQ(quests, expected) << "hidden, other-class, too-high and item-less quests stay out";

    Choose(rows, "[20] Wolves  new");
    EXPECT_EQ(CountSent(0x1A03), 1);
    ASSERT_NE(manager().GetOfferedQuest(), nullptr);
    EXPECT_EQ(manager().GetOfferedQuest()->GetQuestId(), kWolves);
    Deliver(0x1A03, std::string(5, '\0'));

    std::vector<std::string> again = OpenMenu(kGiver);
    quests.clear();
    for (const std::string& row : again)
        if (row.rfind("[", 0) == 0) quests.push_back(row);
    EXPECT_EQ(quests, (std::vector<std::string>{"[12] Errand  new", "[20] Wolves  running"}));
    Choose(again, "[20] Wolves  running");
    EXPECT_EQ(manager().FindActiveQuest(kWolves)->GetState(), QuestSystem::kTalking);
    EXPECT_EQ(CountSent(0x1A03), 1);
}

TEST_F(QuestWindowsTest, RowsPickTheQuestShownEvenWhenStateChangedSince) {
    OpenMenu(kGiver);
    ASSERT_EQ(manager().GetListedQuestCount(), 2u);
    // The quest of row 0 was accepted elsewhere before the row is picked: it is not offered again.
    Accept(kErrand);
    sent.clear();
    GetEntityKindHooks().openQuest(kGiver, 0);
    EXPECT_EQ(CountSent(0x1A03), 0);
    EXPECT_EQ(manager().FindActiveQuest(kErrand)->GetState(), QuestSystem::kTalking);
    // Rows outside the list, or another NPC's, pick nothing.
    for (const auto& [npc, row] : std::vector<std::pair<uint32_t, int32_t>>{
             {kGiver, 2}, {kGiver, -1}, {kGiver, 1 << 30}, {kLowGiver, 1}})
        GetEntityKindHooks().openQuest(npc, row);
    EXPECT_EQ(CountSent(0x1A03), 0);
    EXPECT_EQ(manager().GetOfferedQuest(), nullptr);
    GetEntityKindHooks().openQuest(kGiver, 1);
    EXPECT_EQ(CountSent(0x1A03), 1) << "row 1 still offers the quest it showed";
    EXPECT_EQ(manager().GetOfferedQuest()->GetQuestId(), kWolves);
}

// A guild-creation chain is refused only to a member of a guild: a guild id and a guild name in the guild
// data. An id without a name is no guild yet.
TEST_F(QuestWindowsTest, AGuildCreationQuestIsRefusedOnlyToAPlayerWhoseGuildHasAName) {
    AddNpc(kFounder);
    GuildDataManager& guild = GuildDataManager::Instance();
    struct Case {
        int32_t guildId;
        const char* guildName;
        bool offered;
    };
    for (const Case& c : {Case{0, "", true}, Case{9, "", true}, Case{9, "Wolves", false}}) {
        hero.SetGuild(c.guildId, c.guildName);
        guild.SetGuildNameText(c.guildName);
        manager().Reset();
        sent.clear();
        OpenMenu(kFounder);
        ASSERT_EQ(manager().GetListedQuestCount(), 1u) << c.guildId << c.guildName;
        GetEntityKindHooks().openQuest(kFounder, 0);
        EXPECT_EQ(CountSent(0x1A03), c.offered ? 1 : 0) << c.guildId << c.guildName;
        EXPECT_EQ(manager().GetOfferedQuest() != nullptr, c.offered) << c.guildId << c.guildName;
    }
    hero.SetGuild(0, "");
    guild.Clear();
}

TEST_F(QuestWindowsTest, MarksFollowTheQuestsOfEachNpc) {
    for (uint32_t type : {kGiver, kEnd, kTalkNpc, kLowGiver}) Npc(type)->RefreshQuestMark();
    EXPECT_EQ(Npc(kGiver)->GetQuestMark(), 0);
    EXPECT_EQ(Npc(kEnd)->GetQuestMark(), -1);
    EXPECT_FALSE(Npc(kEnd)->HasQuestMenu());
    EXPECT_EQ(Npc(kLowGiver)->GetQuestMark(), -1) << "level 5 is below the player's window";
    EXPECT_TRUE(Npc(kLowGiver)->HasQuestMenu()) << "but it still lists its quest";
    EXPECT_EQ(manager().GetNpcMapMark(kGiver), 3);

    // Accepting refreshes the marks of the quest's NPCs through the scene.
    Accept(kErrand);
    EXPECT_EQ(Npc(kTalkNpc)->GetQuestMark(), 3);
    EXPECT_EQ(manager().GetNpcMapMark(kTalkNpc), 2);
    hero.GetStats()->m_Level = 14;
    Npc(kLowGiver)->RefreshQuestMark();
    EXPECT_EQ(Npc(kLowGiver)->GetQuestMark(), 0) << "now within the window";
    Accept(kLowLevel);
    EXPECT_EQ(Npc(kLowGiver)->GetQuestMark(), 2) << "only an active quest, no talk here";
    hero.GetStats()->m_Level = 20;

    Accept(kWolves);
    Deliver(0x1A04, std::string("\0\x01\0\0\0\0", 6));
    EXPECT_TRUE(manager().FindActiveQuest(kWolves)->AreAllSubQuestsComplete());
    Npc(kEnd)->RefreshQuestMark();
    EXPECT_EQ(Npc(kEnd)->GetQuestMark(), 1);
    EXPECT_EQ(manager().GetNpcMapMark(kEnd), 1);

    // Scene-wide refresh reaches every NPC.
    manager().Reset();
    world.graph.UpdateNpcQuestStates();
    EXPECT_EQ(Npc(kEnd)->GetQuestMark(), -1);
    EXPECT_EQ(Npc(kTalkNpc)->GetQuestMark(), -1);
}

TEST_F(QuestWindowsTest, ClassChangeChainsAndCyclicChains) {
    const QuestDataRecord* start = manager().FindDefinition(kChainStart);
    const QuestDataRecord* other = manager().FindDefinition(kOtherChange);
    EXPECT_TRUE(manager().ChainHasClassChange(start));
    EXPECT_TRUE(manager().IsAvailable(start));
    EXPECT_TRUE(manager().IsAvailable(other));

    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(manager().ChainHasClassChange(manager().FindDefinition(kLoopA)));
    EXPECT_FALSE(manager().ChainHasGuildFlag(kLoopB));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));

    Accept(kOtherChange);
    EXPECT_FALSE(manager().IsAvailable(start)) << "another class-change chain is running";
    manager().Reset();
    manager().SetCompletedQuests({kOtherChange});
    EXPECT_FALSE(manager().IsAvailable(start)) << "a class change was completed";
    EXPECT_EQ(manager().GetCompletedClassChangeQuestId(), kOtherChange);
    EXPECT_TRUE(manager().IsAvailable(manager().FindDefinition(kLoopA)));

    manager().Reset();
    EXPECT_EQ(manager().GetQuestStatusById(kChainChange, manager().FindDefinition(kChainChange)), 0)
        << "its previous quest is not done";
    manager().SetCompletedQuests({kChainStart});
    EXPECT_EQ(manager().GetQuestStatusById(kChainChange, manager().FindDefinition(kChainChange)), 2);
}

TEST_F(QuestWindowsTest, GivingUpAClassChangeChainGivesEveryNpcItsMarkBack) {
    AddNpc(kFarGiver);
    Npc(kFarGiver)->RefreshQuestMark();
    ASSERT_EQ(Npc(kFarGiver)->GetQuestMark(), 0);
    Accept(kOtherChange);
    Npc(kFarGiver)->RefreshQuestMark();
    ASSERT_EQ(Npc(kFarGiver)->GetQuestMark(), -1) << "another class-change chain is running";

    // The given-up quest names neither this NPC nor its quest: only a scene-wide refresh reaches it.
    Deliver(0x1A05, std::string("\x16\0\0\0\0", 5));
    EXPECT_FALSE(manager().IsQuestActive(kOtherChange));
    EXPECT_EQ(Npc(kFarGiver)->GetQuestMark(), 0);

    // A plain quest given up leaves the marks of NPCs it does not name alone.
    Accept(kWolves);
    Accept(kOtherChange);
    Npc(kFarGiver)->RefreshQuestMark();
    Deliver(0x1A05, std::string("\x01\0\0\0\0", 5));
    EXPECT_EQ(Npc(kFarGiver)->GetQuestMark(), -1);
}

TEST_F(QuestWindowsTest, ClassChangeQuestLeadsTheNpcMenuAndAsksForTheNewClass) {
    testsupport::ScopedFeatures classChange{{QuestIds::kFeatureClassChange, 1}};
    CUINpcMenuHooks& menuHooks = CUINpcMenu::Hooks();
    Accept(kOtherChange);
    EXPECT_EQ(menuHooks.classChangeStep(), -1) << "below level 50";
    EXPECT_EQ(menuHooks.classChangeQuestId(), -1);
    hero.GetStats()->m_Level = 50;
    EXPECT_EQ(menuHooks.classChangeStep(), 4);
    EXPECT_EQ(menuHooks.classChangeQuestId(), kOtherChange);
    // The quest areas open to the holder of the quest the area names.
    EXPECT_TRUE(GetMsgBoxAnswerHooks().hasQuestEntity(kOtherChange));
    EXPECT_FALSE(GetMsgBoxAnswerHooks().hasQuestEntity(kWolves));
    EXPECT_FALSE(GetMsgBoxAnswerHooks().hasQuestEntity(-1));

    // Completion asks the end NPC for the second calling (type code 4: + 2).
    Deliver(0x1A09, std::string("\0\x16\0\0\0", 5));
    ASSERT_EQ(CountSent(0x180B), 1);
    QuestClassChangeRequest body;
    ASSERT_EQ(bodies[0x180B].size(), sizeof body);
    std::memcpy(&body, bodies[0x180B].data(), sizeof body);
    EXPECT_EQ(body.npcType, kEnd);
    EXPECT_EQ(body.npcSerial, Npc(kEnd)->GetID().m_ID);
    EXPECT_EQ(body.questId, kOtherChange);
    EXPECT_EQ(body.newType, kHeroType + 2);
    EXPECT_EQ(menuHooks.classChangeQuestId(), -1) << "no class-change quest runs any more";
    EXPECT_FALSE(GetMsgBoxAnswerHooks().hasQuestEntity(kOtherChange));

    // At the next game start the completed quest asks again; with its NPC away the key is its type alone.
    world.graph.RemoveEntity(Npc(kEnd));
    manager().OnEnterGame();
    ASSERT_EQ(CountSent(0x180B), 2);
    std::memcpy(&body, bodies[0x180B].data(), sizeof body);
    EXPECT_EQ(body.npcType, kEnd);
    EXPECT_EQ(body.npcSerial, 0u);
    world.graph.AddEntity(Npc(kEnd));
    hero.GetStats()->m_Level = 49;
    manager().OnEnterGame();
    EXPECT_EQ(CountSent(0x180B), 2) << "below level 50 nothing is asked";
    hero.GetStats()->m_Level = 20;

    struct Case {
        int32_t typeCode;
        uint32_t added;
    };
    for (const Case& c : {Case{0, 1}, Case{3, 1}, Case{4, 2}, Case{7, 2}, Case{8, 1}, Case{9, 2}, Case{12, 1},
                          Case{13, 2}, Case{14, 0}, Case{255, 0}, Case{-1, 0}})
        EXPECT_EQ(QuestSystemManager::ClassChangeTarget(kHeroType, c.typeCode), kHeroType + c.added)
            << "type code " << c.typeCode;
}

TEST_F(QuestWindowsTest, RecommendedQuestsFollowTheLevelAndLeaveAnIconWhenSetAside) {
    // The main interface holds the window manager and the icon list the minimise icon goes to; without
    // the minimap's side bar the icon is what points back to the window.
    testsupport::ScopedFeatures noSideBar{{kFeatureSideBar, 0}};
    windows.reset();
    CMainInterface ui;
    CUIWindowMgr* all = CUIWindowMgr::GetInstance();
    CUIQuestTimer2* recommend = CUIQuestTimer2::Find();
    ASSERT_NE(recommend, nullptr);
    ASSERT_TRUE(recommend->m_Openable);
    EXPECT_FALSE(recommend->m_Visible);

    // Level 20: minimum levels 15 to 21 of available quests, the not-recommended one left out.
    GetEntityKindHooks().refreshRecommendedQuests();
    EXPECT_EQ(manager().GetRecommendedQuests(),
              (std::map<int32_t, std::vector<int32_t>>{{20, {kWolves}}, {22, {kSoon}}}));
    std::vector<std::string> rows;
    const CUIControlListBox* list = recommend->GetList();
    for (int i = 0; i < list->GetRowCount(); ++i) rows.emplace_back(list->GetRowText(i));
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows.front(), "(L20) Wolves ");
    const auto later = std::find(rows.begin(), rows.end(), "(L22) Bandits ");
    ASSERT_NE(later, rows.end()) << "the quest one level ahead follows in the later group";
    EXPECT_EQ(list->GetRow(static_cast<int>(later - rows.begin()))->m_ColourIndex, 14);
    EXPECT_EQ(list->GetRow(0)->m_ColourIndex, 13);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "From Elder               lv 21"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "In Village"), rows.end());
    ASSERT_TRUE(recommend->HasIcon());
    EXPECT_EQ(recommend->GetIcon()->GetKey(), HalixID2(CUIQuestTimer2::kIconKind, CUIQuestTimer2::kWindowId));
    EXPECT_EQ(recommend->GetIcon()->m_Blink, 1) << "the icon pulses for new recommendations";

    // The icon opens the window, which stops the pulse; the minimise button keeps the icon and the list.
    recommend->GetIcon()->Use();
    EXPECT_TRUE(recommend->m_Visible);
    EXPECT_EQ(recommend->GetIcon()->m_Blink, 0);
    ClickControl(*recommend, recommend->GetControl(3));
    EXPECT_FALSE(all->IsWindowOpen(CUIQuestTimer2::kWindowId));
    EXPECT_TRUE(recommend->HasIcon());
    EXPECT_TRUE(manager().HasRecommendedQuests());
    EXPECT_TRUE(CUIMiniMapSub::Links().refreshAvailableQuests()) << "the side bar's button refills it";

    // Close and forget: the icon goes and the index empties; an emptied index refills nothing.
    all->OpenWindowById(CUIQuestTimer2::kWindowId, 0);
    ClickControl(*recommend, recommend->GetControl(4));
    EXPECT_FALSE(recommend->HasIcon());
    EXPECT_FALSE(manager().HasRecommendedQuests());
    EXPECT_FALSE(CUIMiniMapSub::Links().refreshAvailableQuests());

    // Taking the quests up leaves nothing to recommend: no icon comes back.
    Accept(kWolves);
    manager().SetCompletedQuests({kSoon});
    GetEntityKindHooks().refreshRecommendedQuests();
    EXPECT_FALSE(manager().HasRecommendedQuests());
    EXPECT_FALSE(recommend->HasIcon());
}

TEST_F(QuestWindowsTest, QuestItemsAreGuardedFromDestruction) {
    CItemInventoryHooks& inventory = CItemInventory::Hooks();
    EXPECT_FALSE(inventory.isItemInQuestUse(kToken));
    EXPECT_EQ(inventory.questItemWarning(kToken),
              (std::vector<std::string>{"Token bearer", "needed by a quest", "really", "destroy?"}));
    EXPECT_TRUE(inventory.questItemWarning(0x280001).empty()) << "not a quest item";

    Accept(kCollect);
    EXPECT_TRUE(inventory.isItemInQuestUse(kToken));
    EXPECT_FALSE(inventory.isItemInQuestUse(kToken + 1));
    manager().SetCompletedQuests({kNeedsToken});
    EXPECT_TRUE(inventory.questItemWarning(kToken).empty());
}

TEST_F(QuestWindowsTest, JournalGroupsActiveAndCompletedQuestsAndTicksTheSelectedTime) {
    Accept(kCollect);
    Accept(kWolves);
    Accept(kErrand);
    Deliver(0x1A04, std::string("\0\x01\0\0\0\0", 6));  // the wolves are done
    CUIQuestWindow* journal = OpenJournal();
    ASSERT_NE(journal, nullptr);
    CUIQuestWindowTab& doing = *journal->GetPage(0);
    ASSERT_TRUE(doing.HasLayout());
    EXPECT_EQ(TreeRows(doing),
              (std::vector<std::string>{"Hills", "  Collect ", "Village", "  Errand ", "  Wolves "}))
        << "categories in byte order, quests by level";
    EXPECT_EQ(doing.GetTree()->m_Roots[1]->m_Items[1]->m_Colour, 0xFFFFFF00u) << "ready to complete";
    EXPECT_EQ(doing.GetTree()->m_Roots[1]->m_Items[0]->m_Colour, 0xFFFFFFFFu);
    EXPECT_TRUE(DetailRows(doing).empty());

    ASSERT_TRUE(SelectRow(doing, "Errand"));
    doing.FillDetails();
    const std::vector<std::string> details = DetailRows(doing);
    ASSERT_GT(details.size(), static_cast<size_t>(doing.GetTimeRow()));
    EXPECT_EQ(details[static_cast<size_t>(doing.GetTimeRow())].rfind("left", 0), 0u);
    // The timer's refresh rewrites only that row; a quest gone in between leaves the page as it is.
    doing.GetDetails()->GetRow(doing.GetTimeRow())->m_Text = "stale";
    manager().RefreshQuestWindowTimes();
    EXPECT_EQ(DetailRows(doing)[static_cast<size_t>(doing.GetTimeRow())].rfind("left", 0), 0u);
    manager().Reset();
    manager().RefreshQuestWindowTimes();
    doing.FillDetails();
    doing.GiveUp();
    EXPECT_EQ(CountSent(0x1A05), 0);

    // Page 2: the completed quests, rebuilt with an empty detail list.
    manager().SetCompletedQuests({kWolves, kLowLevel});
    ClickControl(*journal, doing.GetControl(7));
    EXPECT_EQ(journal->GetPageIndex(), 1);
    EXPECT_TRUE(windows->IsWindowOpen(CUIQuestWindow::kWindowId));
    CUIQuestWindowTab& done = *journal->GetPage(1);
    EXPECT_EQ(TreeRows(done), (std::vector<std::string>{"Village", "  Rats ", "  Wolves "}));
    EXPECT_TRUE(DetailRows(done).empty());
    ASSERT_TRUE(SelectRow(done, "Wolves"));
    done.FillDetails();
    ASSERT_FALSE(DetailRows(done).empty());
    EXPECT_EQ(DetailRows(done).front().rfind("Wolves ", 0), 0u);
    // Reward lines are drawn in style 1, every other line of the page in style 2.
    const CUIControlListBox& list = *done.GetDetails();
    int rewardRows = 0;
    for (int i = 0; i < list.GetRowCount(); ++i) {
        const CUIListBoxItem& row = *list.GetRow(i);
        if (row.m_ColourIndex == 17) {
            ++rewardRows;
            EXPECT_EQ(row.m_Style, 1) << row.m_Text;
        } else {
            EXPECT_EQ(row.m_Style, 2) << row.m_Text;
        }
    }
    EXPECT_GT(rewardRows, 0);
}

// A new screen size keeps the journal's relative place, and the reset of window positions brings it back to
// its layout's anchored place; both pages move with it.
TEST_F(QuestWindowsTest, JournalFollowsAScreenResizeAndThePositionReset) {
    CUIQuestWindow* journal = OpenJournal();
    ASSERT_NE(journal, nullptr);
    const int32_t layoutX = journal->m_X, layoutY = journal->m_Y;
    journal->SetPosition(500, 300);
    {
        const testsupport::ScopedScreenSize doubled(g_UIReferenceScreenWidth * 2,
                                                    g_UIReferenceScreenHeight * 2);
        const int wantX =
            testsupport::RescaledPlace(500, journal->m_Width, g_UIReferenceScreenWidth, g_UIScreenWidth);
        const int wantY =
            testsupport::RescaledPlace(300, journal->m_Height, g_UIReferenceScreenHeight, g_UIScreenHeight);
        windows->RescaleWindowsToScreen();
        EXPECT_EQ(journal->m_X, wantX);
        EXPECT_EQ(journal->m_Y, wantY);
        for (int page : {0, 1}) {
            EXPECT_EQ(journal->GetPage(page)->m_X, wantX) << page;
            EXPECT_EQ(journal->GetPage(page)->m_Y, wantY) << page;
        }
    }
    windows->ResetWindowPositions();
    EXPECT_EQ(journal->m_X, layoutX);
    EXPECT_EQ(journal->m_Y, layoutY);
    EXPECT_EQ(journal->GetPage(1)->m_X, layoutX);
    EXPECT_EQ(journal->GetPage(1)->m_Y, layoutY);
}

TEST_F(QuestWindowsTest, JournalGroupsByTheCategoryTextAndLeavesOutGiversWithoutAScript) {
    Accept(kErrand);
    Accept(kHoard);
    CUIQuestWindow* journal = OpenJournal();
    ASSERT_NE(journal, nullptr);
    CUIQuestWindowTab& doing = *journal->GetPage(0);
    EXPECT_EQ(TreeRows(doing), (std::vector<std::string>{"Vault", "  Hoard ", "Village", "  Errand "}));

    // Without the hoarder's script record its quest has no group; a giver whose category text is
    // empty still groups under that empty text, not under its name.
    CEntityScriptTable fewer{""};
    auto giver = std::make_unique<NpcScript>();
    giver->m_Type = kGiver;
    giver->m_Text2 = "Named";
    fewer.RegisterScript(kGiver, std::move(giver));
    EntityTemplateDb::SetScriptTable(&fewer);
    journal->Show();
    EXPECT_EQ(TreeRows(doing), (std::vector<std::string>{"", "  Errand "}));
    EntityTemplateDb::SetScriptTable(&scripts);
}

TEST_F(QuestWindowsTest, JournalGivesUpOnlyAfterTheConfirmation) {
    Accept(kWolves);
    Accept(kErrand);
    CUIQuestWindow* journal = OpenJournal();
    ASSERT_NE(journal, nullptr);
    CUIQuestWindowTab& doing = *journal->GetPage(0);
    ClickControl(*journal, doing.GetControl(2));
    EXPECT_EQ(doing.GetConfirmation(), nullptr) << "no quest selected";

    ASSERT_TRUE(SelectRow(doing, "Wolves"));
    ClickControl(*journal, doing.GetControl(2));
    ASSERT_NE(doing.GetConfirmation(), nullptr);
    ClickControl(*journal, doing.GetConfirmation()->GetControl(1));  // cancel
    EXPECT_EQ(doing.GetConfirmation(), nullptr);
    EXPECT_EQ(CountSent(0x1A05), 0);

    // Left alone, the question goes away after a minute.
    ClickControl(*journal, doing.GetControl(2));
    journal->Update(59.0f);
    EXPECT_NE(doing.GetConfirmation(), nullptr);
    journal->Update(2.0f);
    EXPECT_EQ(doing.GetConfirmation(), nullptr);
    EXPECT_EQ(CountSent(0x1A05), 0);

    ClickControl(*journal, doing.GetControl(2));
    ClickControl(*journal, doing.GetConfirmation()->GetControl(0));  // OK
    EXPECT_EQ(doing.GetConfirmation(), nullptr);
    ASSERT_EQ(CountSent(0x1A05), 1);
    Deliver(0x1A05, std::string("\x01\0\0\0\0", 5));
    EXPECT_FALSE(manager().IsQuestActive(kWolves));
    EXPECT_EQ(TreeRows(doing), (std::vector<std::string>{"Village", "  Errand "})) << "rebuilt at once";
    EXPECT_EQ(doing.GetSelectedQuestId(), -1);
}

TEST_F(QuestWindowsTest, QuestTimesListEveryQuestAndTickOnlyTheirTimeRows) {
    Accept(kWolves);
    Accept(kErrand);
    windows->OpenWindowById(CUIQuestTimer::kWindowId, 0);
    auto* times = dynamic_cast<CUIQuestTimer*>(windows->FindWindowById(CUIQuestTimer::kWindowId));
    ASSERT_NE(times, nullptr);
    ASSERT_NE(times->GetList(), nullptr);
    // Wolves: title, time, its open kill, blank; Errand: title, time, its open talk, blank (the kill after
    // the talk is not open yet).
    const CUIControlListBox& list = *times->GetList();
    ASSERT_EQ(list.GetRowCount(), 8);
    EXPECT_EQ(std::string(list.GetRowText(0)), "Wolves ");
    EXPECT_EQ(std::string(list.GetRowText(4)), "Errand ");
    EXPECT_EQ(times->GetTimeRows(), (std::vector<int32_t>{1, 5}));
    for (int32_t row : times->GetTimeRows())
        EXPECT_EQ(std::string(list.GetRowText(row)).rfind("left", 0), 0u);

    // The second's tick rewrites the time rows only; a full refresh keeps the scroll position.
    times->GetList()->GetRow(2)->m_Text = "kept";
    times->GetList()->GetRow(5)->m_Text = "stale";
    manager().RefreshQuestWindowTimes();
    EXPECT_EQ(std::string(list.GetRowText(2)), "kept");
    EXPECT_EQ(std::string(list.GetRowText(5)).rfind("left", 0), 0u);
    times->GetList()->SetTopRow(3);
    const int top = times->GetList()->m_TopRow;
    manager().RefreshQuestWindows(true);
    EXPECT_NE(std::string(list.GetRowText(2)), "kept") << "rebuilt";
    EXPECT_EQ(times->GetList()->m_TopRow, top);

    // A quest gone between two rebuilds leaves its row alone.
    manager().Reset();
    times->GetList()->GetRow(1)->m_Text = "gone";
    manager().RefreshQuestWindowTimes();
    EXPECT_EQ(std::string(list.GetRowText(1)), "gone");
}

// Items and ranked guild members counted by value sub-quests show at once in the open quest windows, as the
// item and guild messages report them.
TEST_F(QuestWindowsTest, ValueSubQuestsRewriteTheirCountsInTheOpenWindows) {
    GuildDataManager& guild = GuildDataManager::Instance();
    const int32_t keptRanked = guild.GetRankedMemberCount();
    guild.SetRankedMemberCount(0);
    Accept(kHoard);
    Accept(kRenown);
    windows->OpenWindowById(CUIQuestTimer::kWindowId, 0);
    auto* times = dynamic_cast<CUIQuestTimer*>(windows->FindWindowById(CUIQuestTimer::kWindowId));
    ASSERT_NE(times, nullptr);
    ASSERT_NE(times->GetList(), nullptr);
    CUIQuestWindow* journal = OpenJournal();
    ASSERT_NE(journal, nullptr);
    CUIQuestWindowTab& doing = *journal->GetPage(0);
    ASSERT_TRUE(SelectRow(doing, "Hoard"));
    doing.FillDetails();
    auto shows = [](const std::vector<std::string>& rows, const std::string& count) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const std::string& row) { return row.find(count) != std::string::npos; });
    };
    auto timerRows = [&] {
        std::vector<std::string> rows;
        const CUIControlListBox& list = *times->GetList();
        for (int i = 0; i < list.GetRowCount(); ++i) rows.emplace_back(list.GetRowText(i));
        return rows;
    };
    ASSERT_TRUE(shows(timerRows(), "( 0 / 2 )"));
    ASSERT_TRUE(shows(DetailRows(doing), "( 0 / 2 )"));

    kit.Put(slots, kToken, 900, 1, 0);
    manager().UpdateSubQuests(3, -1);
    EXPECT_TRUE(shows(timerRows(), "( 1 / 2 )"));
    EXPECT_TRUE(shows(DetailRows(doing), "( 1 / 2 )"));

    guild.SetRankedMemberCount(3);
    manager().UpdateSubQuests(3, -1);
    EXPECT_TRUE(shows(timerRows(), "( 3 / 5 )"));
    guild.SetRankedMemberCount(keptRanked);
}

// The sample's text table carries the journal's and the recommended list's words for its quest.
TEST(SampleQuestTexts, TheSampleQuestsJournalLinesFindTheirTexts) {
    testsupport::TempDir dir;
    testsupport::WriteSampleQuests(dir.Path());
    CTextTable texts{"nodata"};
    for (const auto& [id, text] : testsupport::SampleQuestTexts()) testsupport::AddText(texts, id, text);
    CTextTable* saved = g_pTextTable;
    g_pTextTable = &texts;
    CQuestDataTable table;
    ASSERT_EQ(table.Load(dir.Path() + "/data/quest.bin"), 1);
    const QuestDataRecord* quest = table.Find(testsupport::SampleQuest::kId);
    ASSERT_NE(quest, nullptr);
    std::string line;
    QuestSystemManager::BuildClassLine(*quest, line);
    EXPECT_EQ(line, "Class: Every class");
    QuestSystemManager::BuildHeaderLine(*quest, line);
    EXPECT_EQ(line, "Boar hunt  (Min. level 10, Level 12)");
    QuestSystemManager::BuildTimeLimitLine(*quest, line);
    EXPECT_EQ(line.rfind("Time limit: ", 0), 0u) << line;
    for (int32_t id : {1600002, 1600003, 11000, 11001, 11006})
        EXPECT_FALSE(questworld::Text(id).empty()) << id;
    g_pTextTable = saved;
}

}  // namespace questwindowstest

namespace questwindowstest {

// Quest limits are minutes in the file; the journal's time-limit line shows them as hours, minutes
// and seconds (the time-attack limit as hours and minutes), and a limit too large for seconds is cut.
TEST(QuestJournalTexts, TheTimeLimitLineShowsTheFilesMinutes) {
    testsupport::TempDir dir;
    auto make = [](int32_t id) {
        questfile::Quest q;
        q.questId = id;
        q.subQuests = {questfile::SubQuest{}};
        return q;
    };
    questfile::Quest none = make(1), thirty = make(2), ninety = make(3), attack = make(4), subs = make(5),
                     huge = make(6);
    thirty.timeLimit = 30;
    ninety.timeLimit = 90;
    attack.timeAttack = 1;
    attack.timeAttackLimit = 15;
    subs.subQuests.resize(2);
    subs.subQuests[1].index = 1;
    subs.subQuests[0].timeLimit = 2;
    subs.subQuests[1].timeLimit = 61;
    huge.timeLimit = 40'000'000;
    ASSERT_TRUE(
        questfile::WriteFile(dir.Path() + "/quest.bin", 23, {none, thirty, ninety, attack, subs, huge}));
    CTextTable texts{"nodata"};
    for (const auto& [id, text] :
         std::map<int32_t, std::string>{{1600016, "Limit:"}, {518, "h"}, {5036, "m"}, {8012, "s"}})
        testsupport::AddText(texts, id, text);
    CTextTable* saved = g_pTextTable;
    g_pTextTable = &texts;
    CQuestDataTable table;
    ASSERT_EQ(table.Load(dir.Path() + "/quest.bin"), 1);
    const struct {
        int32_t id;
        const char* line;
    } cases[] = {
        {1, "Limit: "},
        {2, "Limit: 00h 30m 00s"},
        {3, "Limit: 01h 30m 00s"},
        {4, "Limit: 00h 15m"},
        {5, "Limit: 00h 02m 00s01h 01m 00s"},
        {6, "Limit: 596523h 14m 00s"},
    };
    for (const auto& c : cases) {
        const QuestDataRecord* quest = table.Find(c.id);
        ASSERT_NE(quest, nullptr) << c.id;
        std::string line;
        QuestSystemManager::BuildTimeLimitLine(*quest, line);
        EXPECT_EQ(line, c.line) << c.id;
    }
    g_pTextTable = saved;
}

}  // namespace questwindowstest
