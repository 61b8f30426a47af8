/*
 * Runs the client's quest dialogs from end to end: a generated quest file feeds the quest manager,
 * the real window manager hosts the pages, and the server is played by hand-built replies. A test
 * opens a quest or talks to an NPC, presses controls through the dialog host, then compares the
 * rows shown and the requests caught by the send hook. The base fixture drives the older page
 * family; a derived one turns a feature on before the windows are built and repeats the flows on
 * the newer family. The quest manager, the quest hooks and the text table are global, so setup
 * installs them and teardown puts them back. Quest progress comes from delivered replies, so a
 * test has to deliver the matching reply before it can expect an active or completed quest.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/ByteReader.h"
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "item/ItemTestKit.h"
#include "item/ItemUseKit.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Paths.h"
#include "shell/CompositionRoot.h"
#include "shell/QuestWiring.h"
#include "support/BugReportCapture.h"
#include "support/FlatEntityWorld.h"
#include "support/QuestDialogLayouts.h"
#include "support/QuestFileWriter.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TextTables.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIListBoxItem.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guild/GuildServerMessages.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/quest/CUINpcQuest.h"
#include "windows/quest/CUIQuestDlg.h"
#include "windows/quest/QuestMessages.h"
#include "windows/quest/QuestSystem.h"
#include "windows/quest/QuestSystemManager.h"

namespace questdialogtest {

using questfile::Quest;
using questfile::SubQuest;
using G = testsupport::QuestDialogGeometry;

constexpr uint32_t kHeroType = 0x30100;
// The giver stands 300 units to one side of the hero and the end NPC 300 to the other, so both are
// in reach until a test teleports the hero.
constexpr uint32_t kGiver = 0x50011;
constexpr uint32_t kEnd = 0x50012;
constexpr int32_t kOfferQuest = 10;
constexpr int32_t kTalkQuest = 11;
constexpr int32_t kManyRewards = 12;
constexpr int32_t kAllRewards = 13;
constexpr int32_t kTimeAttackHigh = 14;
constexpr int32_t kTimeAttackLow = 15;
// A time-attack quest above every level, given by an NPC that is not in the scene.
constexpr int32_t kTimeAttackLocked = 16;
// Chains: 20 -> 21 (above the player's level), 22 -> 23 (open), 30 -> 31 (guild creation).
constexpr int32_t kChainToHigh = 20, kHighNext = 21, kChainToOpen = 22, kOpenNext = 23;
constexpr int32_t kGuildFirst = 30, kGuildFounding = 31;
// This type gets no entity in the scene. Its quests are opened by id, and they stay out of the
// giver's menu list.
constexpr uint32_t kAbsentGiver = 0x50099;
// Three item scripts are registered from this id upwards, so rewards have to stay within
// kRewardBase to kRewardBase + 2.
constexpr uint32_t kRewardBase = 0x280100;
constexpr float kHeroX = 1000.0f, kHeroZ = 1000.0f;
// The one option pair of the offer quest's second reward.
constexpr int32_t kRewardPairId = 33;

// The helper takes the bare name Reward, so the struct has to be written with its namespace here.
questfile::Reward Reward(uint32_t type, uint16_t count) {
    questfile::Reward r;
    r.itemType = static_cast<int32_t>(type);
    r.count = count;
    return r;
}

// Builds the quests mostly by copying an earlier one and changing some fields. A change to the
// offer quest therefore reaches the two reward quests, the chains and the guild pair, and the
// order of the pushes matters because book.back() is used as a template twice.
std::vector<Quest> QuestBook() {
    Quest offer;
    offer.questId = kOfferQuest;
    offer.startNpc = kGiver;
    offer.endNpc = kEnd;
    // The first number is the quest state a text belongs to: state 0 gives the offer page its text
    // and state 1 the page shown after the accept reply.
    offer.stateDialogs = {{0, "offer.txt"}, {1, "accept.txt"}, {7, "finish.txt"}};
    SubQuest kill;
    kill.kind = 2;
    // One kill closes the quest's single sub-quest, which is why AcceptAndFinish needs just one
    // progress reply.
    kill.monsters = {0x6001};
    kill.requiredCount = 1;
    offer.subQuests = {kill};
    // The counts are set against the stack limit of 5 in the item scripts: 3 fits, while 9 is
    // above it and is not taken over as the stack.
    offer.rewards = {Reward(kRewardBase, 1), Reward(kRewardBase + 1, 3), Reward(kRewardBase + 2, 9)};
    offer.rewards[1].optionCount = 1;
    offer.rewards[1].options = {{kRewardPairId, 7}};
    // One pick out of three rewards, so the completion page has to hold its request back until a
    // row is selected.
    offer.rewardChoiceCount = 1;
    offer.moneyReward = 50;

    Quest talk;
    talk.questId = kTalkQuest;
    talk.startNpc = kGiver;
    // Giver and end NPC are the same here, so talking to kEnd can only concern the sub-quest and
    // not the completion.
    talk.endNpc = kGiver;
    SubQuest visit;
    visit.kind = 0;
    visit.targetNpc = kEnd;
    visit.talkDialog = "talk1.txt";
    talk.subQuests = {visit};

    Quest many = offer;
    many.questId = kManyRewards;
    // Without texts for states 0 and 1 this quest keeps just its completion text.
    many.stateDialogs = {{7, "finish.txt"}};
    many.rewards.clear();
    // Eight rewards cycle through the three item types as 0, 1, 2, 0, 1, 2, 0, 1. That is more
    // than the six rows of the older page, and the newer page has to list all eight.
    for (uint32_t i = 0; i < 8; ++i) many.rewards.push_back(Reward(kRewardBase + i % 3, 1));
    many.rewardChoiceCount = 2;
    // This special reward is what brings up window 116 at completion. No other quest in the book
    // sets it, so the offer quest can serve as the case without a recall pick.
    many.specialKind = 204;
    many.specialValue = 4;

    Quest all = offer;
    all.questId = kAllRewards;
    all.stateDialogs = {{7, "finish.txt"}};
    // As many choices as there are rewards, 3 of 3, which makes the page select every row by
    // itself.
    all.rewardChoiceCount = 3;
    std::vector<Quest> book = {offer, talk, many, all};
    // Chain quests come from a giver that is not in the scene; their next quests from the end NPC.
    for (const auto& [first, next, nextLevel] :
         {std::tuple<int32_t, int32_t, int16_t>{kChainToHigh, kHighNext, 99}, {kChainToOpen, kOpenNext, 1}}) {
        // The head keeps the offer's kill sub-quest and its end NPC, so AcceptAndFinish works on
        // it unchanged. Rewards are cleared so that it can be completed without a pick.
        Quest head = offer;
        head.questId = first;
        head.startNpc = kAbsentGiver;
        head.stateDialogs.clear();
        head.rewards.clear();
        head.rewardChoiceCount = 0;
        head.chainFlag = 1;
        head.nextQuestId = next;
        Quest tail = head;
        tail.questId = next;
        // The next quest is given by the NPC that ends the first one, so the level is the one
        // thing that decides between the two chains: 99 is out of the hero's reach, 1 is not.
        tail.startNpc = kEnd;
        tail.prevQuestId = first;
        // -1 ends the chain. It has to be set again because the tail was copied from a head whose
        // next quest is the tail itself.
        tail.nextQuestId = -1;
        tail.minLevel = nextLevel;
        book.push_back(head);
        book.push_back(tail);
    }
    // The last quest pushed is the tail of the open chain, so the guild pair inherits its minimum
    // level of 1, its kill sub-quest and its empty reward list. Both links are overwritten below.
    Quest guildFirst = book.back();
    guildFirst.questId = kGuildFirst;
    guildFirst.startNpc = kAbsentGiver;
    guildFirst.prevQuestId = -1;
    guildFirst.nextQuestId = kGuildFounding;
    Quest guildFounding = guildFirst;
    guildFounding.questId = kGuildFounding;
    // This back link is what the removal follows: starting from quest 31 it reaches quest 30.
    guildFounding.prevQuestId = kGuildFirst;
    guildFounding.nextQuestId = -1;
    // Set on the founding quest alone; the first quest of the pair keeps the value it was copied
    // with.
    guildFounding.extraFlag2 = 1;
    book.push_back(guildFirst);
    book.push_back(guildFounding);
    // The levels run against the ids, 14 at level 5 and 15 at level 2, so a list sorted by level
    // differs from one sorted by id.
    for (const auto& [id, level] : {std::pair<int32_t, int16_t>{kTimeAttackHigh, 5}, {kTimeAttackLow, 2}}) {
        Quest attack;
        attack.questId = id;
        attack.name = "race " + std::to_string(id);
        attack.startNpc = kGiver;
        attack.questLevel = level;
        attack.timeAttack = 1;
        attack.timeAttackLimit = 10;
        attack.subQuests = {SubQuest()};  // a value sub-quest that only the server closes
        book.push_back(attack);
    }
    // A copy of the last time-attack quest, so it is a race as well. Its level range of 200 to 200
    // shuts the hero out, and the absent giver keeps it off the menu list.
    Quest locked = book.back();
    locked.questId = kTimeAttackLocked;
    locked.name = "race 16";
    locked.startNpc = kAbsentGiver;
    locked.minLevel = locked.maxLevel = 200;
    book.push_back(locked);
    return book;
}

// The quest manager over a quest.bin of four quests, the real window manager with the client's quest
// dialog host on the test layouts, the hero between the giver and the end NPC, and the server outside
// (requests caught at the send hook, replies read by the client's own readers).
class QuestDialogTest : public ::testing::Test {
protected:
    // The order matters. Files, texts and item scripts come first, then the scene, the hooks and
    // the messages, and the window manager after BeforeWindows, so that a derived fixture can
    // still add to what the windows are built from. The quest file is loaded last.
    void SetUp() override {
        testsupport::WriteQuestDialogLayouts(env.dir.Path());
        // The two line endings differ on purpose: the offer text uses bare line feeds and the talk
        // text below has a carriage return in it, which must not show up in the rows.
        WriteDialogue("offer.txt", "Wolves\nat the well\n");
        WriteDialogue("finish.txt", "Well done");
        WriteDialogue("accept.txt", "Thank you");
        WriteDialogue("talk1.txt", "The elder\r\nsent you\n");
        env.dir.Write("data/quest.bin", questfile::FileBytes(23, QuestBook()));
        // The texts the tests look for in rows and chat lines, such as the "fastest" of a ranking
        // title and the "go" of a started countdown.
        testsupport::AddText(texts, 1100003, "pcs");
        testsupport::AddText(texts, 11013, "please pick");
        testsupport::AddText(texts, 600014, "fastest");
        testsupport::AddText(texts, 600000, "th");
        testsupport::AddText(texts, 600021, "go");
        savedTexts = g_pTextTable;
        // The table is a global pointer to a member of this fixture, so TearDown has to restore
        // the old one before the member dies.
        g_pTextTable = &texts;
        for (uint32_t i = 0; i < 3; ++i)
            kit.AddScript(kRewardBase + i, 1, {{10, 5}}, "reward " + std::to_string(i));

        const HalixID2 id(kHeroType, 77);
        D3DXVECTOR3 pos(kHeroX, testsupport::FlatGround::kGround, kHeroZ), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        // The local player is found through this key, so it has to be the id the hero was set up
        // with.
        world.graph.SetLocalPlayerKey(id);
        EntityTemplateDb::SetScriptTable(&scripts);
        // The order fixes the indices: npcs[0] is the giver and npcs[1] the end NPC, which the
        // recall tests rely on.
        AddNpc(kGiver, 300.0f);
        AddNpc(kEnd, -300.0f);

        // Stands in for the connection. The body is copied into a string, because the pointer need
        // not stay valid after the call. The lambda holds this fixture, so TearDown clears the
        // hook.
        GetQuestHooks().send = [this](uint16_t msg, const void* body, size_t size) {
            sent.push_back({msg, std::string(static_cast<const char*>(body), size)});
            return 0;
        };
        RegisterQuestMessages();
        InstallQuestWiring();
        BeforeWindows();
        windows = std::make_unique<CUIWindowMgr>();
        host = dynamic_cast<CUINpcQuest*>(windows->FindWindowById(CUINpcQuest::kWindowId));
        ASSERT_NE(host, nullptr);
        manager().Initialize(env.dir.Join("data/quest.bin"), nullptr, true);
        // Four plain quests, two chains of two, the guild pair, two races and the locked race: 4 +
        // 4 + 2 + 2 + 1 = 13. A quest added to the book has to be counted here too.
        ASSERT_EQ(manager().GetTable().Count(), 13u);
    }
    // Takes things down while what they use still exists: the manager drops its quests before the
    // windows go, and the scene lets go of the entities before the fixture's members are
    // destroyed. The graph was given raw pointers, so an entity left in it would dangle.
    void TearDown() override {
        manager().Reset();
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        GetQuestHooks().send = nullptr;
        for (auto& npc : npcs) world.graph.RemoveEntity(npc.get());
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        EntityTemplateDb::SetScriptTable(nullptr);
        g_pTextTable = savedTexts;
    }

    static QuestSystemManager& manager() { return QuestSystemManager::Instance(); }
    // More of the program's installation before the window manager builds the windows.
    virtual void BeforeWindows() {}

    void WriteDialogue(const std::string& name, const std::string& text) {
        win32::CreateDirectories(env.dir.Path() + "/QuestDialog");
        // Binary mode keeps the line endings as written; in text mode Windows would turn each line
        // feed into a carriage return and a line feed.
        std::ofstream out(env.dir.Path() + "/QuestDialog/" + name, std::ios::binary);
        out << text;
    }
    void AddNpc(uint32_t type, float dx) {
        auto script = std::make_unique<NpcScript>();
        script->m_Type = type;
        scripts.RegisterScript(type, std::move(script));
        auto npc = std::make_unique<CNpc>();
        // Ids run 500, 501 and so on from the number of NPCs made so far, which keeps the keys
        // apart.
        const HalixID2 key(type, 500 + static_cast<uint32_t>(npcs.size()));
        D3DXVECTOR3 pos(kHeroX + dx, testsupport::FlatGround::kGround, kHeroZ), rot(0, 0, 0), scale(1, 1, 1);
        npc->Setup(&key, "npc", &pos, &rot, &scale, 0, StateID(0x10001));
        world.graph.AddEntity(npc.get());
        // The graph already holds the raw pointer. Moving the owner into the vector leaves the
        // object where it is, so that pointer stays good.
        npcs.push_back(std::move(npc));
    }
    // Plays a server message by running the reader registered for the id over the body. An id
    // without a reader is passed over silently, so a missing registration shows up as an
    // expectation that fails later and not here.
    static void Deliver(uint16_t id, const std::string& body) {
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        for (const ProtocolCatalogueEntry& entry : ProtocolCatalogue())
            if (entry.id == id && entry.read) entry.read(&reader);
    }
    // Packs pairs of width and value in the order given. Widths 1 and 4 are written and any other
    // width adds nothing; {{1, 0}, {4, 10}} gives five bytes.
    static std::string Body(std::initializer_list<std::pair<int, uint32_t>> fields) {
        ByteWriter w;
        for (const auto& [width, value] : fields) {
            if (width == 1) w.U8(static_cast<uint8_t>(value));
            if (width == 4) w.U32(value);
        }
        return w.Str();
    }
    // A press and release at (x, y), through the host as the window manager hands them on.
    void ClickAt(int x, int y) {
        // The move comes first so that the host knows which control is under the mouse when the
        // press arrives.
        env.MoveMouse(x, y);
        host->OnMouseMove();
        host->OnLButtonDown();
        host->OnLButtonUp();
    }
    // Presses the middle of a control on the current page. A page has to be open, and a failed
    // assertion here ends this helper but not the test that called it.
    void ClickButton(int control) {
        const CUIControlBase* button = host->GetCurrentDialog()->GetControl(control);
        ASSERT_NE(button, nullptr);
        ClickAt(button->m_X + button->m_Width / 2, button->m_Y + button->m_Height / 2);
    }
    // Gives -1 when no page is current, so a comparison with a page id fails cleanly instead of
    // reading through a null pointer.
    int32_t CurrentId() const { return host->GetCurrentDialog() ? host->GetCurrentDialog()->m_Id : -1; }
    // Reads the text list of an older page. With no page, a page of another class or no list it
    // returns no rows, so tests of the newer family use ListRows instead.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        const auto* page = dynamic_cast<const CUINpcQuestBase*>(host->GetCurrentDialog());
        const CUIControlListBox* list = page ? page->GetTextList() : nullptr;
        for (int i = 0; list && i < list->GetRowCount(); ++i) out.emplace_back(list->GetRowText(i));
        return out;
    }
    int CountSent(uint16_t id) const {
        int n = 0;
        for (const auto& s : sent) n += s.first == id;
        return n;
    }
    // Copies the four bytes because the offset in a string need not be aligned for an int32_t. The
    // body has to hold at least at + 4 bytes; this is not checked.
    static int32_t I32At(const std::string& body, size_t at) {
        int32_t v;
        std::memcpy(&v, body.data() + at, 4);
        return v;
    }
    // Accepts a quest without its offer page and makes its kill sub-quest done.
    QuestSystem* AcceptAndFinish(int32_t id) {
        manager().OpenQuest(id);
        manager().RequestAccept();
        windows->CloseWindowById(CUINpcQuest::kWindowId);
        Deliver(0x1A03, std::string(5, '\0'));
        Deliver(0x1A04, Body({{1, 0}, {4, static_cast<uint32_t>(id)}, {1, 0}}));
        return manager().FindActiveQuest(id);
    }
    // The end NPCs window 116 is told to pick beside when a recall-reward quest's completion page opens,
    // with the end NPC in the scene or gone from it.
    std::vector<HalixID2> RecallPicksAtCompletion(bool endNpcInScene) {
        std::vector<HalixID2> picks;
        GetQuestHooks().startRechargePick = [&picks](const HalixID2& npc) { picks.push_back(npc); };
        AcceptAndFinish(kManyRewards);
        if (!endNpcInScene) world.graph.RemoveEntity(npcs[1].get());
        // Talking takes the NPC's type and not its entity, so the completion page opens even after
        // the NPC has been taken out of the scene.
        manager().TalkToNpc(static_cast<int32_t>(kEnd));
        EXPECT_TRUE(windows->IsWindowOpen(116)) << endNpcInScene;
        // Put back before the next call and before TearDown, which removes every NPC from the
        // graph.
        if (!endNpcInScene) world.graph.AddEntity(npcs[1].get());
        windows->CloseWindowById(CUINpcQuest::kWindowId);
        windows->CloseWindowById(116);
        // Drops the accepted quest so that a second call can accept it afresh.
        manager().Reset();
        GetQuestHooks().startRechargePick = nullptr;
        return picks;
    }
    // Null when the current page is not the older completion page, which includes the case of no
    // page at all.
    CUINpcQuestComplete* CompletionPage() const {
        return dynamic_cast<CUINpcQuestComplete*>(host->GetCurrentDialog());
    }

    // Declared first and so destroyed last, after the hero, the NPCs and the windows.
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    itemtest::ItemTestKit kit;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CEntityScriptTable scripts{""};
    CPlayer hero;
    std::vector<std::unique_ptr<CNpc>> npcs;
    std::unique_ptr<CUIWindowMgr> windows;
    // Owned by the window manager; it must not be used after windows is reset.
    CUINpcQuest* host = nullptr;
    // Message id and raw body of each request, oldest first.
    std::vector<std::pair<uint16_t, std::string>> sent;
};

TEST_F(QuestDialogTest, OfferPageShowsTheDialogueAndAcceptsOnce) {
    manager().OpenQuest(kOfferQuest);
    EXPECT_TRUE(windows->IsWindowOpen(CUINpcQuest::kWindowId));
    ASSERT_EQ(CurrentId(), 137);
    const std::vector<std::string> rows = Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "Wolvesat the well") << "a loose dialogue file's lines, joined";
    EXPECT_TRUE(sent.empty()) << "nothing goes out before the player accepts";

    // Control 3 accepts on this page and control 4 refuses.
    ClickButton(3);
    ASSERT_EQ(CountSent(0x1A03), 1);
    EXPECT_EQ(I32At(sent.back().second, 0), kOfferQuest);
    EXPECT_FALSE(windows->IsWindowOpen(CUINpcQuest::kWindowId));
    Deliver(0x1A03, std::string(5, '\0'));
    // Still one: the reply must not set off a second accept request.
    EXPECT_EQ(CountSent(0x1A03), 1);
    ASSERT_NE(manager().FindActiveQuest(kOfferQuest), nullptr);
    // The reply shows the quest's acceptance text.
    EXPECT_TRUE(windows->IsWindowOpen(CUINpcQuest::kWindowId));
    ASSERT_EQ(CurrentId(), 138);
    ASSERT_NE(host->GetCurrentDialog(), nullptr);
    EXPECT_EQ(host->GetCurrentDialog()->m_Visible, 1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Thank you"});
}

TEST_F(QuestDialogTest, RefusingOrWalkingAwayDropsTheOffer) {
    manager().OpenQuest(kOfferQuest);
    ClickButton(4);
    EXPECT_EQ(manager().GetOfferedQuest(), nullptr);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(windows->IsWindowOpen(CUINpcQuest::kWindowId));

    manager().OpenQuest(kOfferQuest);
    ASSERT_EQ(CurrentId(), 137);
    host->Update(0.1f);
    EXPECT_NE(manager().GetOfferedQuest(), nullptr) << "the giver is 300 units away";
    // The giver is at x 1300 and the hero goes to 2400, which makes 1100 units instead of 300 and
    // is too far for the offer.
    hero.TeleportTo(D3DXVECTOR3(kHeroX + 1400.0f, testsupport::FlatGround::kGround, kHeroZ));
    host->Update(0.1f);
    EXPECT_EQ(manager().GetOfferedQuest(), nullptr);
    // Update drops the offer but merely asks for the window to close; the close takes effect when
    // the requests are processed.
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUINpcQuest::kWindowId));
}

TEST_F(QuestDialogTest, CompletionWaitsForTheChosenRewardThenSendsIt) {
    QuestSystem* quest = AcceptAndFinish(kOfferQuest);
    ASSERT_NE(quest, nullptr);
    ASSERT_TRUE(manager().TalkToNpc(static_cast<int32_t>(kEnd)));
    ASSERT_EQ(CurrentId(), 143);
    CUINpcQuestComplete* page = CompletionPage();
    EXPECT_EQ(page->GetRewardCount(), 3);
    EXPECT_EQ(page->CountSelected(), 0);
    ASSERT_NE(page->GetRewardItem(1), nullptr);
    EXPECT_EQ(page->GetRewardItem(1)->GetCurStack(), 3) << "the item allows a stack of 5";
    EXPECT_NE(page->GetRewardItem(2)->GetCurStack(), 9) << "a stack of 9 is more than the item allows";
    int32_t pair = 0;
    EXPECT_TRUE(page->GetRewardItem(1)->FindAttribute(kRewardPairId, &pair) && pair == 7)
        << "the older page sets the pairs as attributes";

    ClickButton(3);
    EXPECT_EQ(CountSent(0x1A09), 0) << "no reward picked yet";
    // Row positions come from this layout step, so it has to run before GetRowPlace is read.
    page->PlaceRewardRows();
    for (int row : {1, 2}) {
        ASSERT_TRUE(page->GetRowPlace(row).enabled);
        // 16 units in from the row's corner puts the press inside the row.
        ClickAt(page->GetRowPlace(row).x + 16, page->GetRowPlace(row).y + 16);
    }
    EXPECT_FALSE(page->IsSelected(1)) << "one pick: the newer press takes the selection";
    EXPECT_TRUE(page->IsSelected(2));
    ClickButton(3);
    ASSERT_EQ(CountSent(0x1A09), 1);
    const std::string& body = sent.back().second;
    EXPECT_EQ(I32At(body, 0), kOfferQuest);
    // The picks start at byte 4, one int32_t for each: row 2, then -1 for the unused second pick.
    // The value at byte 28 is the recall pick, -1 here because this quest has no recall reward.
    EXPECT_EQ(I32At(body, 4), 2);
    EXPECT_EQ(I32At(body, 8), -1);
    EXPECT_EQ(I32At(body, 28), -1);
    EXPECT_FALSE(windows->IsWindowOpen(CUINpcQuest::kWindowId));
    Deliver(0x1A09, Body({{1, 0}, {4, kOfferQuest}}));
    EXPECT_TRUE(manager().IsQuestCompleted(kOfferQuest));
}

// With the item tooltip box (the HUD's) the older completion page shows the hovered reward's tooltip.
class QuestCompletionTooltipTest : public QuestDialogTest {
protected:
    // Has to be in place before the window manager is built, or there is no tooltip window for the
    // test to find.
    void BeforeWindows() override { InstallHudWiring(); }
};

TEST_F(QuestCompletionTooltipTest, TheRewardUnderTheMouseShowsItsTooltipAndAPageWithoutAQuestReports) {
    AcceptAndFinish(kOfferQuest);
    ASSERT_TRUE(manager().TalkToNpc(static_cast<int32_t>(kEnd)));
    CUINpcQuestComplete* page = CompletionPage();
    ASSERT_NE(page, nullptr);
    auto* box = dynamic_cast<CUIInfoBox*>(windows->FindWindowById(CUIInfoBox::kWindowId));
    ASSERT_NE(box, nullptr);
    page->PlaceRewardRows();
    const auto& row = page->GetRowPlace(1);
    ASSERT_TRUE(row.enabled);
    env.MoveMouse(row.x + 16, row.y + 16);
    host->OnMouseMove();
    // Moving the mouse only marks the row; the tooltip appears when the page is drawn.
    host->Draw();
    ASSERT_TRUE(windows->IsWindowOpen(CUIInfoBox::kWindowId));
    ASSERT_FALSE(box->GetLines().empty());
    EXPECT_EQ(box->GetLines().front()->text, "reward 1");

    windows->CloseWindowById(CUIInfoBox::kWindowId);
    windows->ProcessCloseRequests();
    ASSERT_FALSE(windows->IsWindowOpen(CUIInfoBox::kWindowId));
    // Emptied so that lines from the first tooltip cannot be mistaken for a new one.
    box->ClearLines();
    env.MoveMouse(row.x - 30, row.y + 16);
    host->OnMouseMove();
    host->Draw();
    EXPECT_FALSE(windows->IsWindowOpen(CUIInfoBox::kWindowId)) << "off the rows: no tooltip";

    // Created just before the page loses its quest, so that it catches the one report made when
    // the page is shown.
    testsupport::BugReportCapture reports;
    page->SetQuest(nullptr);
    page->Show();
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(reports.Count("CUINpcQuestComplete::Activate"), 1u);
}

TEST_F(QuestDialogTest, RewardRowsStopAtSixAndFollowTheChoiceCount) {
    AcceptAndFinish(kAllRewards);
    manager().TalkToNpc(static_cast<int32_t>(kEnd));
    CUINpcQuestComplete* page = CompletionPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CountSelected(), 3) << "as many picks as rewards: all are given";
    // A press must not take away a reward that is given anyway.
    page->ToggleReward(0);
    EXPECT_EQ(page->CountSelected(), 3);

    AcceptAndFinish(kManyRewards);
    manager().TalkToNpc(static_cast<int32_t>(kEnd));
    page = CompletionPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetRewardCount(), 6) << "eight rewards, six rows";
    // With two picks allowed, the third press is refused and does not push out an older pick. This
    // differs from the one-pick case, where the newer press takes over.
    for (int row : {0, 1, 2}) page->ToggleReward(row);
    EXPECT_FALSE(page->IsSelected(2)) << "two picks at most";
    // Frees row 0, so that row 5 can take its place and the selection ends as rows 1 and 5.
    page->ToggleReward(0);
    page->ToggleReward(5);
    EXPECT_TRUE(page->IsSelected(5));
    EXPECT_EQ(page->CountSelected(), 2);
}

TEST_F(QuestDialogTest, TheRecallPickIsAwaitedKeptByThePageAndTheCompletionPlaysItsEffect) {
    constexpr int32_t kRecallWindow = 116;
    itemtest::RecordingEtcEffects effects;
    // The killer row selected in window 116; it hides its OK and close buttons for the pick.
    int32_t picked = 0;
    // The hook reads a local variable, so the test can change the selection between presses. It is
    // cleared at the end because it outlives the variable.
    GetQuestHooks().rechargeSelection = [&picked] { return picked; };
    AcceptAndFinish(kManyRewards);
    manager().TalkToNpc(static_cast<int32_t>(kEnd));
    CUINpcQuestComplete* page = CompletionPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(windows->IsWindowOpen(kRecallWindow)) << "the recall reward asks where to recharge";
    page->ToggleReward(0);
    page->ToggleReward(1);
    // A row is selected but the window is still open, and for the older page the pick counts once
    // the window has closed.
    picked = 2;
    ClickButton(3);
    EXPECT_EQ(CountSent(0x1A09), 0) << "nothing while the recall window shows";
    picked = 0;
    windows->CloseWindowById(kRecallWindow);
    ClickButton(3);
    EXPECT_EQ(CountSent(0x1A09), 0) << "closed without a pick: the page waits";
    EXPECT_TRUE(windows->IsWindowOpen(CUINpcQuest::kWindowId));
    EXPECT_TRUE(effects.played.empty());

    // The row stays selected when the window is closed (Escape); that is the pick.
    windows->OpenWindowById(kRecallWindow, 0);
    picked = 2;
    windows->CloseWindowById(kRecallWindow);
    ClickButton(3);
    ASSERT_EQ(CountSent(0x1A09), 1);
    EXPECT_EQ(I32At(sent.back().second, 28), 2);
    EXPECT_FALSE(windows->IsWindowOpen(CUINpcQuest::kWindowId));
    ASSERT_EQ(effects.played.size(), 1u);
    // The effect is played on the hero, once, together with the request that was really sent; the
    // presses held back above played none.
    EXPECT_EQ(effects.played[0], std::make_pair(static_cast<const CPlayer*>(&hero), 3083));
    Deliver(0x1A09, Body({{1, 1}, {4, kManyRewards}}));

    // The next completion on this page, without the recall reward, carries the last pick again.
    picked = 0;
    ASSERT_NE(AcceptAndFinish(kOfferQuest), nullptr);
    manager().TalkToNpc(static_cast<int32_t>(kEnd));
    page = CompletionPage();
    ASSERT_NE(page, nullptr);
    page->ToggleReward(1);
    ClickButton(3);
    ASSERT_EQ(CountSent(0x1A09), 2);
    EXPECT_EQ(I32At(sent.back().second, 0), kOfferQuest);
    EXPECT_EQ(I32At(sent.back().second, 28), 2);
    EXPECT_EQ(effects.played.size(), 2u);
    GetQuestHooks().rechargeSelection = nullptr;
}

TEST_F(QuestDialogTest, AChainOffersItsNextQuestOnlyWhenItIsAvailableAtThatNpc) {
    struct Case {
        int32_t first, next;
        bool offered;
    };
    // The hero can take quest 23 (level 1) but not quest 21 (level 99). Otherwise the two chains
    // are built alike.
    for (const Case& c : {Case{kChainToHigh, kHighNext, false}, Case{kChainToOpen, kOpenNext, true}}) {
        SCOPED_TRACE(c.first);
        QuestSystem* quest = AcceptAndFinish(c.first);
        ASSERT_NE(quest, nullptr);
        // -1 stands for no reward picked, which is enough because the chain quests have no
        // rewards.
        manager().RequestComplete(quest, -1);
        Deliver(0x1A09, Body({{1, 0}, {4, static_cast<uint32_t>(c.first)}}));
        ASSERT_TRUE(manager().IsQuestCompleted(c.first));
        const QuestSystem* offered = manager().GetOfferedQuest();
        EXPECT_EQ(offered != nullptr, c.offered);
        if (offered) {
            EXPECT_EQ(offered->GetQuestId(), c.next);
        }
        // Clears the page and the offer of this round, so that the next one starts with neither.
        windows->CloseWindowById(CUINpcQuest::kWindowId);
        manager().CancelOffer();
    }
}

TEST_F(QuestDialogTest, FoundingAGuildReopensTheGuildCreationChain) {
    // The fixture registers the quest messages only. Deliver finds its reader by id, so the guild
    // messages have to be added for 0x2101 to do anything.
    RegisterGuildMessages();
    manager().SetCompletedQuests({kGuildFirst, kGuildFounding, kOfferQuest});
    ASSERT_TRUE(manager().IsQuestCompleted(kGuildFounding));
    Deliver(0x2101, Body({{1, 0}, {4, static_cast<uint32_t>(kGuildFounding)}}));
    // The reply names quest 31. It is cleared along with quest 30 before it in the chain, while
    // quest 10 is not linked to them and stays completed.
    EXPECT_FALSE(manager().IsQuestCompleted(kGuildFounding));
    EXPECT_FALSE(manager().IsQuestCompleted(kGuildFirst)) << "the chain is walked back";
    EXPECT_TRUE(manager().IsQuestCompleted(kOfferQuest));
    // A refused founding, or one naming no quest, changes nothing.
    manager().SetCompletedQuests({kGuildFirst, kGuildFounding});
    // The first byte is the result: 3 is a refusal and 0 a success. The second message succeeds
    // but names a quest that is not in the book.
    Deliver(0x2101, Body({{1, 3}, {4, static_cast<uint32_t>(kGuildFounding)}}));
    Deliver(0x2101, Body({{1, 0}, {4, 4242}}));
    EXPECT_TRUE(manager().IsQuestCompleted(kGuildFounding));
    EXPECT_TRUE(manager().IsQuestCompleted(kGuildFirst));
    // The operation's other name.
    manager().RemoveQuestChain(kGuildFounding);
    EXPECT_FALSE(manager().IsQuestCompleted(kGuildFirst));
    // The guild data is a singleton as well, so it is emptied before the next test.
    GuildDataManager::Instance().Clear();
}

TEST_F(QuestDialogTest, TalkSubQuestShowsItsDialogueFile) {
    manager().OpenQuest(kTalkQuest);
    // No accept request was sent in this test; the reply alone makes the offered quest active.
    Deliver(0x1A03, std::string(5, '\0'));
    // Leaves the count below to the talk itself.
    sent.clear();
    EXPECT_TRUE(manager().TalkToNpc(static_cast<int32_t>(kEnd)));
    ASSERT_EQ(CurrentId(), 144);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"The elder", "sent you"})) << "a loose file, row by row";
    EXPECT_EQ(CountSent(0x1A04), 1);
    ClickButton(3);
    EXPECT_FALSE(windows->IsWindowOpen(CUINpcQuest::kWindowId));

    // An id without a page leaves no page current, instead of keeping the last one.
    host->OpenDialog(999);
    EXPECT_EQ(host->GetCurrentDialog(), nullptr);
}

TEST_F(QuestDialogTest, TimeAttackListFromTheNpcMenuChecksItsRow) {
    CUINpcMenuHooks& menu = CUINpcMenu::Hooks();
    EXPECT_TRUE(menu.questNames(kGiver).empty()) << "feature 69 is off";
    testsupport::ScopedFeatures features({{QuestIds::kFeatureTimeAttack, 1}});
    // Quest 15 has level 2 and comes before quest 14 with level 5. Quest 16 is missing because its
    // giver is another NPC.
    EXPECT_EQ(menu.questNames(kGiver), (std::vector<std::string>{"race 15", "race 14"})) << "by quest level";

    // Rows count from 0, so row 1 is "race 14", and the requests below start with 14, which is
    // 0x0E.
    menu.openQuestName(kGiver, 1);
    EXPECT_EQ(CurrentId(), 140);
    ASSERT_EQ(CountSent(0x181A), 2);
    // The length is passed because the bytes contain zeros, at which a plain string literal would
    // end.
    EXPECT_EQ(sent[0].second, std::string("\x0E\0\0\0\x01\0\0\0", 8));
    EXPECT_EQ(sent[1].second, std::string("\x0E\0\0\0\0\0\0\0", 8));
    // The list has two rows, so 0 and 1 are valid; 2 is the first index past the end.
    for (int32_t row : {2, -1, 1000}) menu.openQuestName(kGiver, row);
    EXPECT_EQ(CountSent(0x181A), 2) << "a row beyond the list asks for nothing";
    host->Update(0.1f);
    EXPECT_TRUE(windows->IsWindowOpen(CUINpcQuest::kWindowId)) << "the giver is near";

    // The ranking: twelve entries announced, nine whole ones in the body.
    ByteWriter ranking;
    ranking.U8(0).I32(kTimeAttackLow).I32(1).I32(12).I32(0);
    for (int i = 0; i < 12; ++i) ranking.FixedString("racer" + std::to_string(i), 33).U32(61 + i).U32(0);
    std::string body = ranking.Str();
    // The header takes 1 + 4 * 4 = 17 bytes and an entry 33 + 4 + 4 = 41. Cut to 423 bytes, 406
    // are left for entries: nine whole ones use 369, and the 37 bytes after them are not enough
    // for a tenth. The reader must not trust the announced twelve.
    body.resize(423);
    Deliver(0x181A, body);
    const std::vector<std::string> rows = Rows();
    // The title, nine entries and a closing blank line.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0], "race 15 fastest");
    EXPECT_EQ(rows[1].substr(0, 4), "1 th");
    EXPECT_NE(rows[1].find("racer0"), std::string::npos);
    EXPECT_NE(rows[9].find("racer8"), std::string::npos);
    // A ranking of a quest this client does not know still lists its entries, under a title without name.
    body.replace(1, 4, std::string("\x92\x10\0\0", 4));
    Deliver(0x181A, body);
    const std::vector<std::string> more = Rows();
    ASSERT_EQ(more.size(), 22u) << "the lines are added to the page's list";
    EXPECT_EQ(more[11], " fastest");
    EXPECT_NE(more[12].find("racer0"), std::string::npos);

    // Events: the countdown starts with event 6, event 8 gives the quest up.
    manager().OpenQuest(kTimeAttackLow);
    Deliver(0x1A03, std::string(5, '\0'));
    QuestSystem* quest = manager().FindActiveQuest(kTimeAttackLow);
    ASSERT_NE(quest, nullptr);
    EXPECT_FALSE(quest->IsTimerStarted());
    // The body is the quest, the event and one more value, 12 bytes in all. The message cut short
    // further down has 8 and must have no effect.
    Deliver(0x1819, Body({{4, kTimeAttackLow}, {4, 6}, {4, 0}}));
    EXPECT_TRUE(quest->IsTimerStarted());
    EXPECT_EQ(chat.lines.back(), "race 15 go");
    sent.clear();
    Deliver(0x1819, Body({{4, kTimeAttackLow}, {4, 8}, {4, 0}}));
    // Giving up goes through a request to the server, so it is the message that is counted.
    EXPECT_EQ(CountSent(0x1A05), 1);
    Deliver(0x1819, Body({{4, kTimeAttackLow}, {4, 8}}));  // cut short
    EXPECT_EQ(CountSent(0x1A05), 1);
    // Events of a quest the player may not take are not shown.
    const size_t lines = chat.lines.size();
    Deliver(0x1819, Body({{4, kTimeAttackLocked}, {4, 1}, {4, 0}}));
    EXPECT_EQ(chat.lines.size(), lines);
}

// The newer pages (feature 118): the same quests through the offer, completion and talk-file pages of the
// newer family.
// Window 116 picks for the quest beside the end NPC only when that NPC is there; otherwise it just opens.
TEST_F(QuestDialogTest, TheRecallPickStartsOnlyBesideAnEndNpcInTheScene) {
    // npcs[1] is the end NPC. The two calls have to leave the scene and the hooks as they found
    // them, since they share one fixture.
    EXPECT_EQ(RecallPicksAtCompletion(true), std::vector<HalixID2>{npcs[1]->GetID()});
    EXPECT_TRUE(RecallPicksAtCompletion(false).empty());
}

class NewQuestDialogTest : public QuestDialogTest {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp, which builds the windows and with them the family
        // of pages. The other two features are pinned to 0 so that they have no part in the
        // result.
        newPages = std::make_unique<testsupport::ScopedFeatures>(
            std::initializer_list<std::pair<uint32_t, int32_t>>{{QuestIds::kFeatureNewPages, 1},
                                                                {QuestIds::kFeatureTimeAttack, 0},
                                                                {QuestIds::kFeatureNewDialogs, 0}});
        QuestDialogTest::SetUp();
    }
    void TearDown() override {
        // The reverse order of SetUp: the windows go while the feature is still on.
        QuestDialogTest::TearDown();
        newPages.reset();
    }
    template <class Page>
    Page* Current() const {
        return dynamic_cast<Page*>(host->GetCurrentDialog());
    }
    static std::vector<std::string> ListRows(const CUIControlListBox* list) {
        std::vector<std::string> out;
        for (int i = 0; list && i < list->GetRowCount(); ++i) out.emplace_back(list->GetRowText(i));
        return out;
    }
    // Needs an open page that has this control; neither is checked.
    bool Shown(int control) const { return host->GetCurrentDialog()->GetControl(control)->m_Visible != 0; }
    // Lays the rows out anew before each press, so the position read is the current one.
    void ClickRow(CUIQuestDlg_RewardPage& page, size_t row) {
        page.PlaceRewardRows();
        ASSERT_TRUE(page.GetRowPlace(row).enabled) << row;
        ClickAt(page.GetRowPlace(row).x + 16, page.GetRowPlace(row).y + 16);
    }

    std::unique_ptr<testsupport::ScopedFeatures> newPages;
};

TEST_F(NewQuestDialogTest, OfferPagesItsTextListsTheRewardsAndWaitsForTheReply) {
    manager().OpenQuest(kOfferQuest);
    auto* page = Current<CUIQuestDlg_Request>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ListRows(page->GetTextList()), std::vector<std::string>{"Wolvesat the well"});
    EXPECT_EQ(page->GetRewardCount(), 3u);
    ASSERT_NE(page->GetRewardItem(1), nullptr);
    int32_t pair = 0;
    EXPECT_TRUE(page->GetRewardItem(1)->FindOption(kRewardPairId, &pair) && pair == 7)
        << "the newer page sets the pairs as options";
    // The two item stores are separate: the older page fills the attributes, and this one must
    // leave them alone.
    EXPECT_FALSE(page->GetRewardItem(1)->FindAttribute(kRewardPairId, &pair));
    const std::vector<std::string> rewardRows = ListRows(page->GetRewardList());
    // 2 + 1 + 3 * 3 = 12 rows for the three rewards.
    EXPECT_EQ(rewardRows.size(), 2u + 1u + 3u * 3u) << "choice and money lines, a blank, three rows a reward";
    EXPECT_EQ(page->GetFirstRewardRow(), 2);
    EXPECT_FALSE(Shown(5));
    EXPECT_FALSE(Shown(6)) << "one row fits";

    // Paging by whole pages of the visible rows.
    std::vector<std::string> lines;
    for (int i = 0; i < 30; ++i) lines.push_back("line " + std::to_string(i));
    page->ShowLines(lines);
    const int visible = page->GetTextList()->GetVisibleRowCount();
    const int rows = page->GetTextList()->GetRowCount();
    ASSERT_GT(visible, 0);
    // More than two pages of text, so the forward button can be pressed at least twice.
    ASSERT_GT(rows, 2 * visible);
    EXPECT_FALSE(Shown(5));
    EXPECT_TRUE(Shown(6));
    std::vector<int> tops;
    while (Shown(6)) {
        ClickButton(6);
        tops.push_back(page->GetTopRow());
        // Ends the test if the forward button never disappears, instead of looping for ever.
        ASSERT_LT(tops.size(), 10u);
    }
    ASSERT_GE(tops.size(), 2u);
    // The top row moves by whole pages and is not pulled back to fill the last one. With 8 visible
    // rows and 30 lines the tops would be 8, 16 and 24, and the last page would hold 6 lines.
    for (size_t i = 0; i < tops.size(); ++i) EXPECT_EQ(tops[i], visible * static_cast<int>(i + 1));
    EXPECT_GE(tops.back() + visible, rows);
    ClickButton(5);
    EXPECT_EQ(page->GetTopRow(), tops.back() - visible);
    EXPECT_TRUE(Shown(6));

    // The accept leaves the page open until the reply; a second press sends nothing more.
    ClickButton(3);
    // The page is still open, so this press does reach the button; the pending request has to be
    // what stops a second one.
    ClickButton(3);
    EXPECT_EQ(CountSent(0x1A03), 1);
    EXPECT_EQ(CurrentId(), 137);
    Deliver(0x1A03, std::string(5, '\0'));
    ASSERT_NE(manager().FindActiveQuest(kOfferQuest), nullptr);
    host->Update(0.1f);
    // Runs any close request left from the accepted offer, to show that it does not take the new
    // acceptance page with it.
    windows->ProcessCloseRequests();
    EXPECT_TRUE(windows->IsWindowOpen(CUINpcQuest::kWindowId));
    ASSERT_EQ(CurrentId(), 138);
    ASSERT_NE(Current<CUIQuestDlg_Normal>(), nullptr);
    EXPECT_EQ(ListRows(Current<CUIQuestDlg_Normal>()->GetTextList()), std::vector<std::string>{"Thank you"})
        << "the reply shows the quest's acceptance text";

    // 138, 139 and 140 are three plain text pages.
    std::vector<CUIBase*> plain;
    // Looked up by id without opening them. They share a class but must be separate objects.
    for (int32_t id : {138, 139, 140}) plain.push_back(host->FindDialog(id));
    for (CUIBase* p : plain) EXPECT_NE(dynamic_cast<CUIQuestDlg_Normal*>(p), nullptr);
    EXPECT_NE(plain[0], plain[1]);
    EXPECT_NE(plain[1], plain[2]);
    ASSERT_NE(host->GetPortraits(), nullptr);
    EXPECT_EQ(host->m_X, (g_UIScreenWidth - host->m_Width) / 2) << "centred above the bottom edge";
    EXPECT_EQ(host->m_Y, g_UIScreenHeight - host->m_Height - 53);
}

TEST_F(NewQuestDialogTest, CompletionRowsHaveNoLimitAndAChoiceIsFreedOnlyByUnselecting) {
    itemtest::RecordingEtcEffects effects;
    ASSERT_NE(AcceptAndFinish(kOfferQuest), nullptr);
    ASSERT_TRUE(manager().TalkToNpc(static_cast<int32_t>(kEnd)));
    auto* page = Current<CUIQuestDlg_Complete>();
    ASSERT_NE(page, nullptr);
    ClickButton(3);
    EXPECT_EQ(CountSent(0x1A09), 0) << "no reward picked yet";
    ClickRow(*page, 1);
    // Unlike the older page, where the newer press takes over, this one ignores the press until
    // row 1 is released.
    ClickRow(*page, 2);
    EXPECT_TRUE(page->IsSelected(1));
    EXPECT_FALSE(page->IsSelected(2)) << "the one pick is taken: another row waits until it is freed";
    ClickRow(*page, 1);
    ClickRow(*page, 2);
    EXPECT_TRUE(page->IsSelected(2));
    ClickButton(3);
    ASSERT_EQ(CountSent(0x1A09), 1);
    EXPECT_EQ(I32At(sent.back().second, 4), 2);
    EXPECT_EQ(I32At(sent.back().second, 28), -1);
    ASSERT_EQ(effects.played.size(), 1u) << "the completion effect plays after the request";
    EXPECT_EQ(effects.played[0], std::make_pair(static_cast<const CPlayer*>(&hero), 3083));
    Deliver(0x1A09, Body({{1, 0}, {4, kOfferQuest}}));
    sent.clear();

    // Eight rewards, two picks, and the recall recharge reward.
    ASSERT_NE(AcceptAndFinish(kManyRewards), nullptr);
    manager().TalkToNpc(static_cast<int32_t>(kEnd));
    page = Current<CUIQuestDlg_Complete>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetRewardCount(), 8u);
    // The last index, 7, shows that the rows beyond six can be reached. It is refused at first
    // because rows 0 and 1 hold both picks.
    for (size_t row : {0u, 1u, 7u}) page->ToggleReward(row);
    EXPECT_FALSE(page->IsSelected(7));
    page->ToggleReward(0);
    page->ToggleReward(7);
    EXPECT_TRUE(page->IsSelected(7));
    EXPECT_EQ(page->GetSelectedCount(), 2);
    EXPECT_TRUE(page->IsRechargeMode());
    constexpr int32_t kRecallWindow = 116;
    EXPECT_TRUE(windows->IsWindowOpen(kRecallWindow));
    // No row chosen in the recall window: both windows close with the message, nothing is sent.
    ClickButton(3);
    EXPECT_EQ(CountSent(0x1A09), 0);
    EXPECT_FALSE(windows->IsWindowOpen(CUINpcQuest::kWindowId));
    EXPECT_FALSE(windows->IsWindowOpen(kRecallWindow));

    GetQuestHooks().rechargeSelection = [] { return 2; };
    // Nothing was sent before, so the quest is still waiting and the same talk opens its
    // completion again.
    manager().TalkToNpc(static_cast<int32_t>(kEnd));
    page = Current<CUIQuestDlg_Complete>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSelectedCount(), 0) << "a new completion starts without picks";
    page->ToggleReward(3);
    page->ToggleReward(4);
    // Here the order is the reverse of the older page's: the recall window has to be open when the
    // button is pressed. With it closed the selection of 2 does not count, and the page stays open
    // for another try.
    windows->CloseWindowById(kRecallWindow);
    ClickButton(3);
    EXPECT_EQ(CountSent(0x1A09), 0) << "the choice is made while the recall window shows";
    windows->OpenWindowById(kRecallWindow, 0);
    ClickButton(3);
    ASSERT_EQ(CountSent(0x1A09), 1);
    EXPECT_EQ(I32At(sent.back().second, 4), 3);
    EXPECT_EQ(I32At(sent.back().second, 8), 4);
    EXPECT_EQ(I32At(sent.back().second, 28), 2);
    EXPECT_FALSE(windows->IsWindowOpen(kRecallWindow));
    GetQuestHooks().rechargeSelection = nullptr;

    // Walking away from the end NPC refuses the completion for now.
    manager().TalkToNpc(static_cast<int32_t>(kEnd));
    ASSERT_NE(Current<CUIQuestDlg_Complete>(), nullptr);
    // The end NPC is at x 700 and the hero goes to -400, again 1100 units apart.
    hero.TeleportTo(D3DXVECTOR3(kHeroX - 1400.0f, testsupport::FlatGround::kGround, kHeroZ));
    host->Update(0.1f);
    windows->ProcessCloseRequests();
    // The quest stays in the active list; only its state changes.
    EXPECT_EQ(manager().FindActiveQuest(kManyRewards)->GetState(), QuestSystem::kCompletionRefused);
    EXPECT_FALSE(windows->IsWindowOpen(CUINpcQuest::kWindowId));
}

TEST_F(NewQuestDialogTest, TheRecallPickStartsOnlyBesideAnEndNpcInTheScene) {
    EXPECT_EQ(RecallPicksAtCompletion(true), std::vector<HalixID2>{npcs[1]->GetID()});
    EXPECT_TRUE(RecallPicksAtCompletion(false).empty());
}

// The newer ranking page lays the title and the entries out in style 0, the closing blank line in 2.
TEST_F(NewQuestDialogTest, TheRankingRowsTakeStyleZeroAndTheBlankLineTwo) {
    testsupport::ScopedFeatures features({{QuestIds::kFeatureTimeAttack, 1}});
    CUINpcMenu::Hooks().openQuestName(kGiver, 1);
    ASSERT_EQ(CurrentId(), 140);
    ByteWriter ranking;
    ranking.U8(0).I32(kTimeAttackLow).I32(1).I32(2).I32(0);
    for (int i = 0; i < 2; ++i) ranking.FixedString("racer" + std::to_string(i), 33).U32(61 + i).U32(0);
    std::string body = ranking.Str();
    // Two entries fill 17 + 2 * 41 = 99 bytes, and the rest up to 423 is padded with zeros. The
    // announced count of 2 keeps the padding out of the list.
    body.resize(423);
    Deliver(0x181A, body);
    const auto* page = dynamic_cast<const CUIQuestDlg_Base*>(host->GetCurrentDialog());
    ASSERT_NE(page, nullptr);
    const CUIControlListBox* list = page->GetTextList();
    ASSERT_NE(list, nullptr);
    std::vector<std::pair<int32_t, int32_t>> looks;
    for (int i = 0; i < list->GetRowCount(); ++i)
        looks.emplace_back(list->GetRow(i)->m_ColourIndex, list->GetRow(i)->m_Style);
    // Four rows as pairs of colour and style: the title, two entries and the blank line, which
    // differs in style alone.
    EXPECT_EQ(looks, (std::vector<std::pair<int32_t, int32_t>>{{13, 0}, {13, 0}, {13, 0}, {13, 2}}));
}

TEST_F(NewQuestDialogTest, TalkFilePageShowsTheDialogueFile) {
    manager().OpenQuest(kTalkQuest);
    Deliver(0x1A03, std::string(5, '\0'));
    EXPECT_TRUE(manager().TalkToNpc(static_cast<int32_t>(kEnd)));
    auto* page = Current<CUIQuestDlg_SubQuest>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CurrentId(), 144);
    EXPECT_EQ(ListRows(page->GetTextList()), (std::vector<std::string>{"The elder", "sent you"}))
        << "a loose file, row by row";
    // The hero stands 300 units from the end NPC, which is within reach.
    EXPECT_TRUE(page->CheckNpcDistance());
    // The press here is on control 1, while the older talk page was closed with control 3.
    ClickButton(1);
    EXPECT_FALSE(windows->IsWindowOpen(CUINpcQuest::kWindowId));
}

}  // namespace questdialogtest
