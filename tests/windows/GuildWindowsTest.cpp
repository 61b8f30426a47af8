// The guild windows as the window manager builds them through the guild wiring, on the sample's layouts:
// the generation content switch 93 picks, the second generation's guild manager with its tabs and notice
// box, and the third generation's member tree page. Faked: display, sound and chat; requests reach a
// scripted server through the real dispatcher.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/ByteReader.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/d3d9/D3DXFont.h"
#include "shell/GuildWiring.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/GuildLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "ui/UIScreen.h"
#include "windows/GuildWiringFixture.h"
#include "windows/guild/CGuildAuthorityTabs.h"
#include "windows/guild/CGuildManager_2.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/CRankManager_2.h"
#include "windows/guild/CUIGuildMemberMgr.h"
#include "windows/guild/CUIGuildMemberSearch.h"
#include "windows/guild/CUIGuildSkill.h"
#include "windows/guild/GuildDataManager.h"

namespace guildwindowstest {

using guildtest::kHeroId;
using guildtest::Txt;

class GuildWindows : public guildtest::GuildWiringFixture {
protected:
    void SetUp() override {
        // Each id is stored with its own number in brackets as the text, so a chat line such as
        // "<7713>" shows exactly which message was chosen.
        SetUpGuild({7641, 7713, 7714, 7557, 1000008, 1905216, 1905217});
        // A failed ASSERT inside SetUpGuild returns from that function alone. This check keeps any
        // step added below it from running without a server connection.
        if (HasFatalFailure()) return;
    }
    void TearDown() override {
        // The windows go first, while the hero, the text table and the guild store they work on
        // are still in place; TearDownGuild then takes those away.
        windows.reset();
        TearDownGuild();
    }

    // Builds the windows and brings the second generation's guild manager to the front. Switch 93
    // has to be 0 before the call, because the windows are created here. The result is null when
    // that generation was not built, so callers assert it before use.
    CGuildManager_2* OpenManager() {
        BuildWindows();
        auto* window = CGuildWindowMgr2::Find();
        if (!window) return nullptr;
        windows->OpenWindowById(CGuildWindowMgr2::kWindowId, 0);
        // The window starts on its formation page, so opening it is not enough to show the
        // manager.
        window->ShowPage(CGuildWindowMgr2::kGuildManagerPage);
        return window->GetGuildManager();
    }

    // Google Test makes a new fixture object for each test, so the recorded lines start empty and
    // an index into them counts from the test's own first message.
    testsupport::RecordingChat chat;
};

TEST_F(GuildWindows, ContentSwitch93PicksTheGeneration) {
    {
        // The inner block ends this override before the next one is made, so the two settings of
        // switch 93 do not overlap.
        testsupport::ScopedFeatures off({{93, 0}});
        BuildWindows();
        EXPECT_NE(CGuildWindowMgr2::Find(), nullptr);
        EXPECT_EQ(windows->FindWindowById(CGuildWindowMgr3::kWindowId), nullptr);
        ASSERT_NE(CGuildWindowMgr2::Find()->GetGuildManager(), nullptr);
        EXPECT_EQ(CGuildWindowMgr2::Find()->GetCurrentPage(), CGuildWindowMgr2::Find()->GetFormation());
        // Destroyed inside the block, so that these windows live entirely under the switch value
        // they were built with.
        windows.reset();
    }
    testsupport::ScopedFeatures on({{93, 1}, {98, 0}});
    BuildWindows();
    // The generations exclude each other: with 93 on, the second one's window is not even
    // registered under its id, rather than being present and closed.
    EXPECT_EQ(windows->FindWindowById(CGuildWindowMgr2::kWindowId), nullptr);
    CGuildWindowMgr3* third = CGuildWindowMgr3::Find();
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->CanOpen());
    EXPECT_EQ(third->GetCurrentPage(), third->GetMemberManager());
    // The skill page needs switch 98: refused, the member page stays.
    third->ShowPage(CGuildWindowMgr3::kSkillPage);
    EXPECT_EQ(third->GetCurrentPage(), third->GetMemberManager());
    windows.reset();
    {
        // With 98 on the group shows its own skills tab, which switches back through the group.
        testsupport::ScopedFeatures skills({{93, 1}, {98, 1}});
        // The earlier group was destroyed with its manager, so the pointer named third is stale by
        // now and the group has to be looked up again.
        BuildWindows();
        CGuildWindowMgr3* group = CGuildWindowMgr3::Find();
        ASSERT_NE(group, nullptr);
        group->ShowPage(CGuildWindowMgr3::kSkillPage);
        CUIGuildSkill* tab = group->GetSkillTab();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(group->GetCurrentPage(), tab);
        EXPECT_TRUE(tab->IsVisible());
        // The pages replace each other: showing the skill tab hides the member page, and going
        // back hides the tab.
        EXPECT_FALSE(group->GetMemberManager()->IsVisible());
        group->ShowPage(CGuildWindowMgr3::kMemberPage);
        EXPECT_FALSE(tab->IsVisible());
        windows.reset();
    }

    // An owner layout with a control makes the window unopenable.
    env.dir.Write("bitmaps/interface4/UI/Guild_Mgr_Z.ui",
                  fixtures::WriteUiLayout(testsupport::GuildOwnerLayout(1)));
    // Made directly, with no manager, after the layout file was replaced. An object built before
    // that write would reflect the sample's own layout.
    CGuildWindowMgr3 broken(nullptr);
    EXPECT_FALSE(broken.CanOpen());
}

// The request for guild information hangs on the tab being shown. Without a guild the tab answers
// with text 7641 and sends nothing; with one it sends a single request each time it appears.
TEST_F(GuildWindows, InformationTabAsksOnlyWithAGuild) {
    testsupport::ScopedFeatures off({{93, 0}});
    CGuildManager_2* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(chat.lines, std::vector<std::string>{Txt(7641)});
    EXPECT_TRUE(Sent(0x1C03).empty());

    // The guild id is the hero's own id, 77, which the tests here use to make the hero the guild's
    // master.
    OwnGuild(kHeroId);
    // The tab is already visible from OpenManager, so it is hidden first to make the following
    // Show a real change.
    manager->GetInfoTab()->Hide();
    manager->GetInfoTab()->Show();
    const auto sent = Sent(0x1C03);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, std::string(1, '\0'));

    // A guild info reply of another kind changes nothing; kind 0 fills the store.
    GuildDataManager& guilds = GuildDataManager::Instance();
    // Offsets the reply uses: the kind at byte 1, the guild id at 2 to 5, the guild name at 6, the
    // master's name at 24 and the notice at 49. The zero filling ends each text, and every replace
    // below keeps the length at 168.
    std::string body(168, '\0');
    body[1] = 2;
    body.replace(6, 5, "Bears");
    manager->ApplyGuildInfo(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    // "Lions" is the name OwnGuild stored, so the ignored reply has left it alone.
    EXPECT_EQ(guilds.GetGuildName(), "Lions");
    body[1] = 0;
    body.replace(24, 4, "Olaf");
    // The length 4 is given because a plain literal would stop at its first zero byte. Read with
    // the low byte first, 2A 01 00 00 is 0x12A, or 298.
    body.replace(2, 4, std::string("\x2A\x01\x00\x00", 4));
    manager->ApplyGuildInfo(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    EXPECT_EQ(guilds.GetGuildName(), "Bears");
    EXPECT_EQ(guilds.GetGuildMasterName(), "Olaf");
    EXPECT_EQ(guilds.GetGuildId(), 0x12A);

    // The notice is wrapped into control 1's rectangle.
    const std::string notice = "Meet at the well after the siege and bring potions for everyone";
    // The notice has 63 characters and so fills bytes 49 to 111, which leaves zeros behind it as
    // the end of the text.
    body.replace(49, notice.size(), notice);
    manager->ApplyGuildInfo(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    manager->GetInfoTab()->Draw();
    // The whole notice is looked up as one recorded text, so the wrapping comes from the draw flag
    // and the rectangle, not from breaks put into the string.
    const uitest::RecordedText* drawn = Find(notice);
    const CUIControlBase* area = manager->GetInfoTab()->GetControl(1);
    ASSERT_TRUE(drawn && area);
    EXPECT_NE(drawn->format & DT_WORDBREAK, 0u);
    EXPECT_EQ(drawn->rect.left, area->m_X);
    EXPECT_EQ(drawn->rect.right, area->m_X + area->m_Width);
}

TEST_F(GuildWindows, GradeTabMarksAndTheMastersRate) {
    testsupport::ScopedFeatures off({{93, 0}});
    CGuildManager_2* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    CGuildGradeAuthorityTab_2* tab = manager->GetGradeTab();
    ASSERT_NE(tab, nullptr);
    // No ShowTab is needed here: the grade tab is the one visible when the manager page comes up.
    ASSERT_TRUE(tab->IsVisible());
    struct Case {
        int button;
        std::vector<int> marks;
    };
    // Controls 0 to 4 are the grade buttons and 5 to 9 the marks. Each case follows on from the
    // one before, so marks left over from the previous grade would show: button 1 must remove 5
    // and 6, and button 2 must also remove 9.
    for (const Case& c :
         {Case{0, {5, 6, 7, 8, 9}}, Case{1, {7, 8, 9}}, Case{2, {7, 8}}, Case{3, {7}}, Case{4, {7}}}) {
        SCOPED_TRACE(c.button);
        Click(*manager, tab->GetControl(c.button));
        std::vector<int> checked;
        for (int i = 5; i <= 9; ++i)
            if (tab->IsMarkChecked(i)) checked.push_back(i);
        EXPECT_EQ(checked, c.marks);
    }

    // Not the master: plus and minus do nothing.
    OwnGuild(500);
    // Guild id 500 differs from the hero's id 77, so the same clicks that work for the master
    // below have no effect.
    Click(*manager, tab->GetControl(CGuildGradeAuthorityTab_2::kPlusButton));
    EXPECT_EQ(tab->GetEditedRate(), 0);
    // The master: bounded at 0 and 5; the rate goes out.
    OwnGuild(kHeroId);
    Click(*manager, tab->GetControl(CGuildGradeAuthorityTab_2::kMinusButton));
    EXPECT_EQ(tab->GetEditedRate(), 0);
    // Seven presses run two past the limit: the rate goes 1, 2, 3, 4, 5 and then stays at 5.
    for (int i = 0; i < 7; ++i) Click(*manager, tab->GetControl(CGuildGradeAuthorityTab_2::kPlusButton));
    EXPECT_EQ(tab->GetEditedRate(), 5);
    Click(*manager, tab->GetControl(CGuildGradeAuthorityTab_2::kRateButton));
    // The server's list covers the whole test, so a count of one also shows that the plus and
    // minus clicks sent nothing: the edited rate stays local until the rate button is pressed.
    EXPECT_EQ(Sent(0x1C1F).size(), 1u);
}

TEST_F(GuildWindows, MemberTabSendsOnlyForALookedUpMember) {
    testsupport::ScopedFeatures off({{93, 0}});
    CGuildManager_2* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    manager->ShowTab(CGuildManager_2::kMemberTab);
    CGuildMemberAuthorityTab_2* tab = manager->GetMemberTab();
    ASSERT_TRUE(tab->IsVisible());
    // Nobody has been looked up yet, so there is no member id to send and the button stays without
    // effect.
    Click(*manager, tab->GetControl(CGuildMemberAuthorityTab_2::kSendButton));
    EXPECT_TRUE(Sent(0x1C0E).empty());

    // A three-letter name is refused before anything goes out.
    tab->LookUpMember("Bob");
    EXPECT_EQ(chat.lines.back(), Txt(1000008));
    EXPECT_TRUE(Sent(0x1C0D).empty());
    tab->LookUpMember("Bjorn");
    const auto asked = Sent(0x1C0D);
    ASSERT_EQ(asked.size(), 1u);
    // The name travels in a field of 21 bytes, here five letters and 16 zeros.
    EXPECT_EQ(asked[0].body, std::string("Bjorn") + std::string(16, '\0'));

    // Byte 0 is the result, bytes 1 to 4 the member's id with the low byte first, and byte 5 the
    // authority bits. The refusal carries an id and bits as well, so that a tab which ignored the
    // result would visibly take them over.
    const uint8_t refused[6] = {3, 9, 0, 0, 0, 0x1F};
    manager->ApplyMemberAuthority(refused, sizeof refused);
    EXPECT_TRUE(tab->GetLookedUp().key.IsNull());
    EXPECT_EQ(tab->GetSearchedName(), "");

    // The refusal cleared the searched name, so the member has to be looked up again before an
    // answer can be accepted.
    tab->LookUpMember("Bjorn");
    const uint8_t found[6] = {0, 9, 0, 0, 0, 0x05};
    manager->ApplyMemberAuthority(found, sizeof found);
    // The reply has a single id, 9, and it ends up in both halves of the key.
    EXPECT_EQ(tab->GetLookedUp().key, HalixID2(9, 9));
    EXPECT_EQ(tab->GetAuthorityChecks(), 0x05);
    Click(*manager, tab->GetControl(CGuildMemberAuthorityTab_2::kSendButton));
    const auto set = Sent(0x1C0E);
    ASSERT_EQ(set.size(), 1u);
    // Nothing was toggled in between, so the bits go back as they came: id 9 in four bytes, then
    // 0x05. The explicit length keeps the zero bytes inside the string.
    EXPECT_EQ(set[0].body, std::string("\x09\0\0\0\x05", 5));
}

TEST_F(GuildWindows, NoticeBoxSendsAtMost99Characters) {
    testsupport::ScopedFeatures off({{93, 0}});
    OwnGuild(kHeroId);
    CGuildManager_2* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    manager->OpenNoticeBox();
    CGuildInfoMsgBox_2* box = manager->GetNoticeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetId(), CGuildManager_2::kInfoTab);
    auto* notice = dynamic_cast<CUIControlEditBox*>(box->GetControl(CGuildInfoMsgBox_2::kEditBox));
    ASSERT_TRUE(notice && notice->GetEditControl());
    // The text is put straight into the edit control, and the 150 characters are cut to 99 by the
    // time the request goes out.
    notice->GetEditControl()->SetText(std::string(150, 'n').c_str());
    // Control 0 sends the notice and closes the box. The manager lets go of the box in this click,
    // so box and notice must not be used afterwards.
    Click(*manager, box->GetControl(0));
    EXPECT_EQ(manager->GetNoticeBox(), nullptr);
    const auto sent = Sent(0x1C0B);
    ASSERT_EQ(sent.size(), 1u);
    // 99 characters and two zero bytes make a body of 101.
    EXPECT_EQ(sent[0].body, std::string(99, 'n') + std::string(2, '\0'));
}

// Makes a record for the member tree. Depth and position count from 1, with depth 1 as the root; 0
// and 0 stand for a member who has no place in the tree.
GuildMemberRecord Member(uint32_t id, const std::string& name, int level, int depth, int position,
                         bool online = true) {
    GuildMemberRecord m;
    m.key = HalixID2(0x30100, id);
    m.name = name;
    m.level = level;
    m.treeDepth = depth;
    m.treePosition = position;
    m.online = online;
    return m;
}

TEST_F(GuildWindows, MemberTreeLabelsRanksAndRequests) {
    testsupport::ScopedFeatures on({{93, 1}});
    OwnGuild(kHeroId);
    BuildWindows();
    CGuildWindowMgr3* window = CGuildWindowMgr3::Find();
    ASSERT_NE(window, nullptr);
    windows->OpenWindowById(CGuildWindowMgr3::kWindowId, 0);
    CUIGuildMemberMgr* page = window->GetMemberManager();
    GuildDataManager& guilds = GuildDataManager::Instance();
    guilds.AddMemberRecord(Member(kHeroId, "Hero", 70, 1, 1));
    guilds.AddMemberRecord(Member(11, "Ann", 30, 2, 1));
    // Bo shares depth 2, position 2 with Di, who is added later. He loses the node, yet still
    // receives that level's rank.
    GuildMemberRecord bo = Member(12, "Bo", 30, 2, 2, false);
    bo.rank = 7;  // from an earlier tree
    guilds.AddMemberRecord(bo);
    guilds.AddMemberRecord(Member(13, "Cy", 9, 0, 0));
    guilds.AddMemberRecord(Member(14, "Di", 40, 2, 2));  // the same node as Bo: the later owns it
    page->ResetLevelLabels();
    page->RebuildTree();
    EXPECT_EQ(guilds.FindMember(12)->rank, 1) << "the node's rank, not the old one";

    // Nodes are numbered level by level from 0: the root is node 0, depth 2 holds 1 and 2, depth 3
    // holds 3 to 6. Depth 2, position 2 is therefore node 2.
    EXPECT_EQ(page->GetNodeMember(0), kHeroId);
    EXPECT_EQ(page->GetNodeMember(1), 11u);
    EXPECT_EQ(page->GetNodeMember(2), 14u);
    EXPECT_EQ(page->GetNodeLabels(0).first, "Lv:70 Hero");
    // In brackets stand the level's number, counted down from 10 at the root, and the position.
    // Node 3 is the first of depth 3, hence "(8/1)", and as nobody holds it there is no rank in
    // front.
    EXPECT_EQ(page->GetNodeLabels(0).second, "Rank 2(10/1)");
    EXPECT_EQ(page->GetNodeLabels(1).second, "Rank 1 (9/1)");
    EXPECT_EQ(page->GetNodeLabels(3).second, "(8/1)");
    EXPECT_EQ(page->GetMemberView()->GetControlText(CUIGuildMember::kCounts), "4  /  4");

    // Drawing the panel: the zoom centres the root; the level labels count down from its rank.
    window->Draw();
    EXPECT_EQ(page->GetMemberView()->GetControlText(CUIGuildMember::kFirstZoomLabel + 2), "Hero");
    EXPECT_EQ(page->GetMemberView()->GetControlText(CUIGuildMember::kFirstLevelLabel), "Rank 2");
    EXPECT_EQ(page->GetMemberView()->GetControlText(CUIGuildMember::kFirstLevelLabel + 2), "Rank 1");
    EXPECT_EQ(page->GetMemberView()->GetControlText(CUIGuildMember::kFirstLevelLabel + 3), "...");

    // A click on a dot selects its node.
    const CUIControlBase* panel = page->GetMemberView()->GetControl(CUIGuildMember::kPanel);
    // Dot offsets count from the corner of the dot area, which itself lies inside the panel; the
    // extra pixel moves the point off the dot's edge.
    const auto [dx, dy] = CUIGuildMemberMgr::DotOffset(2);
    EXPECT_TRUE(page->OnTreePanelClick(panel->m_X + CUIGuildMemberMgr::kDotsX + dx + 1,
                                       panel->m_Y + CUIGuildMemberMgr::kDotsY + dy + 1));
    EXPECT_EQ(page->GetSelectedNode(), 2);

    // With a dialog open the panel still takes its clicks, except those over the dialog.
    const auto dotPoint = [&](int node) {
        const auto [x, y] = CUIGuildMemberMgr::DotOffset(node);
        return std::pair<int, int>{panel->m_X + CUIGuildMemberMgr::kDotsX + x + 1,
                                   panel->m_Y + CUIGuildMemberMgr::kDotsY + y + 1};
    };
    page->OpenMemberNameDialog();
    CUIChildDlg* dialog = page->GetOpenDialog();
    ASSERT_NE(dialog, nullptr);
    // The sample has no dialog frame, so the dialog gets a size of its own here.
    dialog->m_Width = 120;
    dialog->m_Height = 60;
    // The corner is put one pixel up and left of node 3's click point, so the dialog covers that
    // dot while dots 0 and 1 stay free.
    dialog->SetPosition(dotPoint(3).first - 1, dotPoint(3).second - 1);
    // The order matters: node 1 is selected first, the click over the dialog must then leave it
    // selected, and node 0 shows that clicks get through again.
    for (const auto& [node, selected] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{0, 0}}) {
        SCOPED_TRACE(node);
        const auto [x, y] = dotPoint(node);
        MoveMouse(x, y);
        ASSERT_EQ(dialog->IsMouseOver(), node == 3);
        // The release goes through the page's own mouse handler instead of OnTreePanelClick, since
        // it is the handler that has to tell the dialog from the panel.
        page->OnLButtonUp();
        EXPECT_EQ(page->GetSelectedNode(), selected);
    }
    page->CloseMemberNameDialog();
    // Which node a zoom slot stands for depends on the selection. Node 2 is selected again so that
    // slot 2 below means node 5.
    page->OnTreePanelClick(dotPoint(2).first, dotPoint(2).second);
    ASSERT_EQ(page->GetSelectedNode(), 2);

    // Drops on a zoom slot: the root is refused, an unplaced member goes to the slot's node; either
    // way the held member is released.
    const auto slotPoint = [&](int slot) {
        return std::pair<int, int>{panel->m_X + CUIGuildMemberMgr::kZoomSlots[slot].first + 5,
                                   panel->m_Y + CUIGuildMemberMgr::kZoomSlots[slot].second + 5};
    };
    page->SetHeldMember(kHeroId);
    auto [lx, ly] = slotPoint(2);
    page->OnTreePanelClick(lx, ly);
    EXPECT_EQ(chat.lines.back(), Txt(7713));
    EXPECT_EQ(page->GetHeldMember(), 0u);
    page->SetHeldMember(13);
    page->OnTreePanelClick(lx, ly);  // node 5: depth 3, position 3
    const auto sent = Sent(0x2111);
    ASSERT_EQ(sent.size(), 1u);
    // Member 13 in four bytes, depth 3, position 3 and a zero. Being the sole 0x2111 message, it
    // also shows that the refused drop of the root sent nothing.
    EXPECT_EQ(sent[0].body, std::string("\x0d\0\0\0\x03\x03\0", 7));

    // A member removed by a later message leaves its node empty; nothing points at it.
    page->RemoveMember(14);
    // Bo's record still names this place, but the node does not fall back to him.
    EXPECT_EQ(page->GetNodeMember(2), 0u);
    window->Draw();
}

// The member search works on the member page the member view hands in: the hint names the level's
// positions from 0, both ends pass, and a search node the typed place no longer names is forgotten.
TEST_F(GuildWindows, MemberSearchChecksTheTypedPlaceAgainstTheMemberPage) {
    testsupport::ScopedFeatures on({{93, 1}});
    OwnGuild(kHeroId);
    BuildWindows();
    CUIGuildMemberSearch* search = CUIGuildMemberSearch::Find();
    ASSERT_TRUE(search && search->CanOpen());
    // A missing control gives "(none)", so it cannot pass for an empty hint.
    const auto hint = [search] {
        const auto* text =
            dynamic_cast<const CUIControlTextBox*>(search->GetControl(CUIGuildMemberSearch::kRangeText));
        return text ? text->GetText() : std::string("(none)");
    };
    search->SetBoxText(CUIGuildMemberSearch::kRankBox, "9");
    search->Update(0.0f);
    EXPECT_EQ(hint(), "") << "no member page yet";
    // Without a member page there is nothing to check against, so the result is empty rather than
    // one of the error values, even though rank 9 is in range.
    EXPECT_FALSE(search->CheckSearchInput().has_value());

    windows->OpenWindowById(CGuildWindowMgr3::kWindowId, 0);
    CUIGuildMemberMgr* page = CUIGuildMemberMgr::Find();
    ASSERT_NE(page, nullptr);
    using Check = CUIGuildMemberSearch::Check;
    // The upper end of the hint is 2 to the power of 10 minus the rank: 1 for rank 10, 512 for
    // rank 1. Position 0 passes as well as the upper end, and one past it is refused.
    const struct {
        const char *rank, *position;
        Check check;
        const char* hint;
        int32_t line;  // 0: none
    } cases[] = {
        {"10", "0", Check::kOk, "0 ~ 1", 0},
        {"10", "1", Check::kOk, "0 ~ 1", 0},
        {"10", "2", Check::kBadPosition, "0 ~ 1", 1905217},
        {"1", "0", Check::kOk, "0 ~ 512", 0},
        {"1", "512", Check::kOk, "0 ~ 512", 0},
        {"1", "513", Check::kBadPosition, "0 ~ 512", 1905217},
        {"11", "1", Check::kBadRank, "", 1905216},
        {"", "1", Check::kBadRank, "", 1905216},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rank << "/" << c.position);
        chat.lines.clear();
        search->SetBoxText(CUIGuildMemberSearch::kRankBox, c.rank);
        search->SetBoxText(CUIGuildMemberSearch::kPositionBox, c.position);
        // The hint is read before the check runs, because the check empties a box it refuses and
        // the typed rank would then be gone.
        search->Update(0.0f);
        EXPECT_EQ(hint(), c.hint);
        EXPECT_EQ(search->CheckSearchInput(), c.check);
        EXPECT_EQ(chat.lines.size(), c.line ? 1u : 0u);
        if (c.line && !chat.lines.empty()) {
            EXPECT_EQ(chat.lines.back(), Txt(c.line));
        }
        // A refused value clears its own box and leaves the other: for rank 10 and position 2 the
        // position box becomes empty while "10" stays.
        EXPECT_EQ(search->GetBoxText(CUIGuildMemberSearch::kRankBox),
                  c.check == Check::kBadRank ? "" : c.rank);
        EXPECT_EQ(search->GetBoxText(CUIGuildMemberSearch::kPositionBox),
                  c.check == Check::kBadPosition ? "" : c.position);
    }

    // Node 4 is the second place of depth 3: rank 8, position 2.
    page->SetSearchNode(4);
    // The first pair still names node 4. With position 1 it would be node 3 and with rank 7 a node
    // one level deeper, so both make the page forget the search node.
    for (const auto& [rank, position, kept] :
         {std::tuple{"8", "2", true}, std::tuple{"8", "1", false}, std::tuple{"7", "2", false}}) {
        SCOPED_TRACE(testing::Message() << rank << "/" << position);
        // Set anew for each pair, since a pair that does not match leaves -1 behind.
        page->SetSearchNode(4);
        search->SetBoxText(CUIGuildMemberSearch::kRankBox, rank);
        search->SetBoxText(CUIGuildMemberSearch::kPositionBox, position);
        search->CheckSearchInput();
        EXPECT_EQ(page->GetSearchNode(), kept ? 4 : -1);
    }
    page->SetSearchNode(4);
    search->Show();
    EXPECT_EQ(page->GetSearchNode(), -1) << "shown";
}

}  // namespace guildwindowstest
