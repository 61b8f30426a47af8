// Window 18's formation and rank list pages and the guild paper, as the window manager builds them through
// the guild wiring on the sample's layouts; replies go through the real readers of the catalogue, requests
// reach a scripted server. Faked: display, sound and chat.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/ByteReader.h"
#include "entity/CPlayer.h"
#include "fixtures/UiLayoutWriter.h"
#include "net/CDisposer.h"
#include "net/CPacketWriter.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/GuildWiring.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/GuildLayouts.h"
#include "support/GuildRankBuilders.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "ui/UIScreen.h"
#include "windows/GuildWiringFixture.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/CRankManager_2.h"
#include "windows/guild/CRankMemberList.h"
#include "windows/guild/CUIGuildMemberMgr.h"
#include "windows/guild/CUIGuildMemberSearch.h"
#include "windows/guild/GuildDataManager.h"

namespace guildrankpagestest {

using testsupport::FormationMember;
using testsupport::FormationReplyFields;
using testsupport::RankMember;

using guildtest::kHeroId;
using guildtest::Txt;
constexpr int32_t kGuildId = 500;

class GuildRankPages : public guildtest::GuildWiringFixture {
protected:
    void SetUp() override {
        SetUpGuild({7557, 7558, 60000, 9100, 9101, 9102, 9103, 9104});
        if (HasFatalFailure()) return;
        features = std::make_unique<testsupport::ScopedFeatures>(
            std::initializer_list<std::pair<uint32_t, int>>{{93, third ? 1 : 0}});
        windows = std::make_unique<CUIWindowMgr>();
        windows->CreateWindows();
        if (third) return;
        window = CGuildWindowMgr2::Find();
        ASSERT_NE(window, nullptr);
        formation = window->GetFormation();
        lists = window->GetMemberLists();
        ASSERT_TRUE(formation && formation->CanOpen());
        ASSERT_TRUE(lists && lists->GetOwnList()->CanOpen() && lists->GetOtherList()->CanOpen());
    }
    void TearDown() override {
        windows.reset();
        features.reset();
        TearDownGuild();
    }

    // A server message through the reader the catalogue holds for its id.
    static void Deliver(uint16_t id, const std::string& body) {
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        for (const ProtocolCatalogueEntry& entry : ProtocolCatalogue())
            if (entry.id == id && entry.read) {
                entry.read(&reader);
                return;
            }
        FAIL() << "no reader for " << id;
    }
    void Click(CUIBase& through, const CUIBase& page, int control) { ClickTaken(through, page, control); }
    // Whether the window took the click (a click not taken goes on to the world under it).
    bool ClickTaken(CUIBase& through, const CUIBase& page, int control) {
        const CUIControlBase* c = page.GetControl(control);
        EXPECT_NE(c, nullptr);
        if (!c) return false;
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        through.OnMouseMove();
        through.OnLButtonDown();
        return through.OnLButtonUp();
    }
    static std::string U32(uint32_t v) {
        ByteWriter w;
        w.U32(v);
        return w.Str();
    }
    static std::vector<uint32_t> Ids(const std::vector<GuildRankMemberRecord>& list) {
        std::vector<uint32_t> out;
        for (const GuildRankMemberRecord& m : list) out.push_back(m.key.m_ID);
        return out;
    }
    std::vector<std::string> Rows(const CRankMemberListBase& list) {
        std::vector<std::string> out;
        const CUIControlListBox* box = list.GetListBox();
        for (int i = 0; box && i < box->GetRowCount(); ++i) {
            const CUIListBoxItem* row = box->GetRow(i);
            out.push_back(row->m_Text + "|" + row->m_Column[3] + "|" + std::to_string(row->m_ColourIndex));
        }
        return out;
    }

    bool third = false;
    std::unique_ptr<testsupport::ScopedFeatures> features;
    testsupport::RecordingChat chat;
    CGuildWindowMgr2* window = nullptr;
    CRankManager_2* formation = nullptr;
    CRankMemberListMgr* lists = nullptr;
};

FormationMember M(uint32_t id, const std::string& name, int16_t level = 30) {
    FormationMember m;
    m.id = id;
    m.name = name;
    m.rank = static_cast<uint8_t>(id % 10);
    m.value = 2;
    m.level = level;
    return m;
}

TEST_F(GuildRankPages, FormationRepliesFillBothSidesOfTheChart) {
    OwnGuild(kGuildId);
    // The own formation: the master heads the chain, so the chain starts in the master's place.
    FormationReplyFields mine;
    mine.root = M(kHeroId, "Hero");
    mine.master = M(kGuildId, "Boss");
    mine.chain = {M(kGuildId, "Boss"), M(60, "Mid")};
    mine.subordinates = {M(81, "Ann"), M(82, "Bob")};
    Deliver(0x1C18, testsupport::FormationReplyBody(mine));
    const auto& my = formation->GetMyFormation();
    ASSERT_EQ(Ids(my), (std::vector<uint32_t>{500, 60, kHeroId, 81, 82}));
    EXPECT_TRUE(my[0].superior.IsNull());
    EXPECT_EQ(my[2].superior.m_ID, 60u);
    ASSERT_EQ(my[2].subordinates.size(), 2u);
    EXPECT_EQ(my[4].superior.m_ID, kHeroId);
    EXPECT_EQ(my[2].level, 30);
    EXPECT_EQ(formation->GetMasterInfo().name, "Boss");

    // Another member's formation shares Boss and Mid; it parts below Mid and goes on in slot 5.
    FormationReplyFields other;
    other.root = M(90, "Cat");
    other.master = M(kGuildId, "Boss");
    other.chain = {M(kGuildId, "Boss"), M(60, "Mid"), M(61, "Dan")};
    other.subordinates = {M(91, "Eve")};
    Deliver(0x1C19, testsupport::FormationReplyBody(other));
    EXPECT_EQ(Ids(formation->GetOtherFormation()), (std::vector<uint32_t>{500, 60, 61, 90, 91}));
    EXPECT_EQ(formation->GetOtherFormation()[3].level, 0) << "the by-name reply takes no level";
    EXPECT_EQ(Ids(formation->GetMyFormation()), (std::vector<uint32_t>{500, 60, kHeroId, 81, 82}));

    std::vector<std::pair<int, int>> marked;
    for (int t = 0; t < CRankManager_2::kTiers; ++t)
        for (int s = 0; s < CRankManager_2::kSlots; ++s)
            if (formation->IsMarked(t, s)) marked.emplace_back(t, s);
    EXPECT_EQ(marked, (std::vector<std::pair<int, int>>{
                          {0, 4}, {1, 4}, {2, 4}, {2, 5}, {3, 3}, {3, 4}, {3, 5}, {4, 5}}));

    // A master who is not the chain's top takes the top tier and pushes the chain one tier down.
    mine.master = M(400, "Old");
    Deliver(0x1C18, testsupport::FormationReplyBody(mine));
    EXPECT_TRUE(formation->IsMarked(1, 4) && formation->IsMarked(4, 3) && formation->IsMarked(4, 4));

    // A reply for somebody else that names the local player goes to the own side.
    FormationReplyFields viaOther;
    viaOther.root = M(60, "Mid");
    viaOther.master = M(kGuildId, "Boss");
    viaOther.chain = {M(kGuildId, "Boss")};
    viaOther.subordinates = {M(kHeroId, "Hero")};
    Deliver(0x1C19, testsupport::FormationReplyBody(viaOther));
    EXPECT_EQ(Ids(formation->GetMyFormation()), (std::vector<uint32_t>{500, 60, kHeroId}));
}

// Connectors reaching past the chart's edge are cut there: a vertical stub crossing the bottom keeps
// its part above the edge (its joint stays off), a horizontal bar crossing the left edge its part right
// of it. Here the chart is 350 high and the connectors have pictures 113-115 of their own.
TEST_F(GuildRankPages, ConnectorsAreCutAtTheChartsEdges) {
    using F = testsupport::GuildFormationGeometry;
    fixtures::UiLayout layout = testsupport::GuildFormationLayout();
    for (int c = 13; c <= 15; ++c) layout.controls[static_cast<size_t>(c)].textureId = 100 + c;
    layout.controls[16].height = layout.controls[16].height2 = F::kChartHeight - 10;
    env.dir.Write("bitmaps/interface4/UI/GuildFormation_Z.ui", fixtures::WriteUiLayout(layout));
    windows.reset();
    windows = std::make_unique<CUIWindowMgr>();
    windows->CreateWindows();
    window = CGuildWindowMgr2::Find();
    ASSERT_NE(window, nullptr);
    formation = window->GetFormation();
    ASSERT_TRUE(formation && formation->CanOpen());
    windows->OpenWindowById(CGuildWindowMgr2::kWindowId, 0);

    // Boss on top, five tiers of chain, the player on tier 6 and four members below it in slots 4-1.
    OwnGuild(kGuildId);
    FormationReplyFields mine;
    mine.root = M(kHeroId, "Hero");
    mine.master = M(kGuildId, "Boss");
    mine.chain = {M(kGuildId, "Boss"), M(61, "A"), M(62, "B"), M(63, "C"), M(64, "D"), M(65, "E")};
    mine.subordinates = {M(81, "F"), M(82, "G"), M(83, "H"), M(84, "I")};
    Deliver(0x1C18, testsupport::FormationReplyBody(mine));
    ASSERT_TRUE(formation->IsMarked(7, 1) && formation->IsMarked(7, 4));

    const CUIControlBase* chart = formation->GetControl(16);
    ASSERT_NE(chart, nullptr);
    const int ax = chart->m_X, ay = chart->m_Y;
    // Slot 2 sits at the chart's left edge (slot 4 centred); tiers are 35 + 16 apart, the first member
    // tier 5 lower under the taller master box.
    const int pitchX = F::kBoxWidth + F::kSlotGap, pitchY = F::kBoxHeight + 16;
    const int cx4 = ax + 2 * pitchX + F::kBoxWidth / 2, cx1 = ax - pitchX + F::kBoxWidth / 2;
    struct Piece {
        int32_t texture;
        int x, y;
        RECT source;
        bool operator==(const Piece&) const = default;
    };
    const auto pieces = [&](int vertical) {
        auto* bar = dynamic_cast<CUIControlScrollBar*>(formation->GetControl(11));
        auto* across = dynamic_cast<CUIControlScrollBar*>(formation->GetControl(12));
        if (bar) bar->SetPosition(vertical);
        if (across) across->SetPosition(2);
        env.batcher.Clear();
        formation->DrawFormation();
        std::vector<Piece> out;
        for (const auto& sprite : env.batcher.sprites) {
            const int32_t id = env.IdOf(sprite.texture);
            if (id < 113 || id > 115) continue;
            const RECT source = sprite.hasSource ? sprite.source : RECT{0, 0, 0, 0};
            out.push_back({id, sprite.x, sprite.y, source});
        }
        return out;
    };
    const auto has = [](const std::vector<Piece>& all, int32_t texture, int x, int y) {
        return std::any_of(all.begin(), all.end(),
                           [&](const Piece& p) { return p.texture == texture && p.x == x && p.y == y; });
    };

    // Scrolled to the top: tier 7 starts 7 x 51 + 5 below the chart's top, its stub 16 above that.
    const int y7 = ay + 7 * pitchY + 5;
    std::vector<Piece> top = pieces(0);
    const int stubTop = y7 - 6 - F::kVerticalHeight;
    const auto cut = std::find_if(top.begin(), top.end(), [&](const Piece& p) {
        return p.texture == 113 && p.x == cx4 - F::kVerticalWidth / 2 && p.y == stubTop;
    });
    ASSERT_NE(cut, top.end()) << "the stub crossing the bottom";
    EXPECT_EQ(cut->source.bottom - cut->source.top, ay + F::kChartHeight - 10 - stubTop);
    EXPECT_FALSE(has(top, 115, cx4 - 4, y7 - 6)) << "no joint under a cut stub";

    // One tier down: tier 7 sits 6 x 51 below the top; slot 1's bar starts left of the chart.
    const int y7b = ay + 6 * pitchY;
    std::vector<Piece> lower = pieces(1);
    const int barY = y7b - 2 - 6;
    const auto bar = std::find_if(lower.begin(), lower.end(), [&](const Piece& p) {
        return p.texture == 114 && p.x == ax && p.y == barY;
    });
    ASSERT_NE(bar, lower.end()) << "the bar crossing the left edge";
    EXPECT_EQ(bar->source.left, ax - (cx1 - F::kVerticalWidth / 2));
    EXPECT_TRUE(has(lower, 113, cx4 - F::kVerticalWidth / 2, y7b - 6 - F::kVerticalHeight))
        << "inside: whole";
    EXPECT_TRUE(has(lower, 115, cx4 - 4, y7b - 6));
}

TEST_F(GuildRankPages, OnlyAReplyHoldingThePlayerSetsItsGuild) {
    GuildDataManager& guilds = GuildDataManager::Instance();
    ASSERT_EQ(hero.GetGuildId(), 0);
    // A looked-up chain without the player: its top says nothing about the player's guild.
    FormationReplyFields stranger;
    stranger.root = M(90, "Cat");
    stranger.chain = {M(300, "Far")};
    Deliver(0x1C19, testsupport::FormationReplyBody(stranger));
    EXPECT_EQ(hero.GetGuildId(), 0);
    EXPECT_EQ(guilds.GetGuildId(), 0);
    EXPECT_EQ(Ids(formation->GetOtherFormation()), (std::vector<uint32_t>{300, 90}));

    struct Case {
        const char* what;
        std::vector<FormationMember> chain, subordinates;
        int32_t guild;
    };
    for (const Case& c :
         {Case{"with superiors: the top", {M(300, "Top"), M(60, "Mid")}, {}, 300},
          Case{"leading others: the player", {}, {M(81, "Ann")}, static_cast<int32_t>(kHeroId)},
          Case{"alone: none", {}, {}, 0}}) {
        SCOPED_TRACE(c.what);
        hero.SetGuild(0, "");
        guilds.SetGuildId(0);
        FormationReplyFields own;
        own.root = M(kHeroId, "Hero");
        own.chain = c.chain;
        own.subordinates = c.subordinates;
        Deliver(0x1C18, testsupport::FormationReplyBody(own));
        EXPECT_EQ(hero.GetGuildId(), c.guild);
        EXPECT_EQ(guilds.GetGuildId(), c.guild);
    }
}

TEST_F(GuildRankPages, HostileCountsAndFailuresLeaveTheChartSound) {
    OwnGuild(kGuildId);
    FormationReplyFields f;
    f.root = M(kHeroId, "Hero");
    f.chain = {M(kGuildId, "Boss")};
    f.chainCount = 200;
    f.subordinateCount = 200;
    Deliver(0x1C18, testsupport::FormationReplyBody(f));
    // 14 records fit: the chain takes them all, the zero records are members without names.
    EXPECT_EQ(formation->GetMyFormation().size(), 15u);
    EXPECT_FALSE(formation->IsMarked(10, 9));

    // A failed reply prints its result and changes nothing; it still ends the wait for 0x1C18.
    window->SetFormationPending(true);
    const size_t before = formation->GetMyFormation().size();
    f.result = 9;
    Deliver(0x1C18, testsupport::FormationReplyBody(f));
    EXPECT_EQ(formation->GetMyFormation().size(), before);
    EXPECT_FALSE(window->IsFormationPending());
    // A short body reads as zeros.
    Deliver(0x1C19, std::string(5, '\0'));
}

TEST_F(GuildRankPages, ShowAndReloadAskOnceUntilTheReply) {
    OwnGuild(kGuildId);
    windows->OpenWindowById(CGuildWindowMgr2::kWindowId, 0);
    EXPECT_EQ(window->GetCurrentPage(), formation);
    auto sent = Sent(0x1C18);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, U32(kHeroId));

    Click(*window, *formation, 6);
    Click(*window, *formation, 6);
    EXPECT_EQ(Sent(0x1C18).size(), 2u) << "the second reload waits for the reply";
    Deliver(0x1C18, testsupport::FormationReplyBody(FormationReplyFields{}));
    Click(*window, *formation, 6);
    EXPECT_EQ(Sent(0x1C18).size(), 3u);

    // Remove without a selection (result 56) opens nothing.
    Click(*window, *formation, 10);
    EXPECT_EQ(formation->GetRemoveDialog(), nullptr);
    // With a selection the dialog names the member and OK sends 0x1C07.
    FormationReplyFields f;
    f.root = M(kHeroId, "Hero");
    f.chain = {M(kGuildId, "Boss")};
    f.subordinates = {M(81, "Ann")};
    Deliver(0x1C18, testsupport::FormationReplyBody(f));
    formation->SelectKeyForTesting(HalixID2(81, 81));
    Click(*window, *formation, 10);
    ASSERT_NE(formation->GetRemoveDialog(), nullptr);
    formation->GetRemoveDialog()->SetResult(CUIChildDlg::kOk);
    window->Update(0.1f);
    EXPECT_EQ(formation->GetRemoveDialog(), nullptr);
    sent = Sent(0x1C07);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, U32(81));
}

TEST_F(GuildRankPages, BoxTextsFollowTheLevelSwitch) {
    GuildRankMemberRecord m;
    m.name = "Ann";
    m.rank = 3;
    m.formationValue = 7;
    EXPECT_EQ(CRankManager_2::RankText(m), "Rank:3 (7)");
    struct Case {
        int switch16;
        int32_t level;
        const char* text;
    };
    for (const Case& c : {Case{1, 55, "Ann (Lv:55)"}, Case{1, 0, "Ann (Lv:?)"}, Case{1, 101, "Ann (Lv:?)"},
                          Case{1, 100, "Ann (Lv:100)"}, Case{0, 55, "Ann"}}) {
        testsupport::ScopedFeatures features({{16, c.switch16}});
        m.level = c.level;
        EXPECT_EQ(CRankManager_2::NameText(m), c.text);
    }
}

RankMember R(uint32_t id, const std::string& name, uint8_t online, uint8_t grade = 1) {
    RankMember m;
    m.id = id;
    m.name = name;
    m.online = online;
    m.grade = grade;
    m.level = 20;
    return m;
}

TEST_F(GuildRankPages, OwnListFiltersOfflineMembersAndAsksByRole) {
    OwnGuild(kGuildId);
    CRankMemberList_2* own = lists->GetOwnList();
    auto* offline = dynamic_cast<CUIControlCheckBox*>(own->GetControl(CRankMemberListBase::kOffline));
    ASSERT_NE(offline, nullptr);
    EXPECT_TRUE(offline->IsChecked());

    // A member (not the master) opens the own list: 0x1C26, online members only.
    window->ShowPage(CGuildWindowMgr2::kMemberListPage);
    EXPECT_EQ(Sent(0x1C26).size(), 1u);
    EXPECT_FALSE(offline->IsChecked());
    EXPECT_FALSE(own->GetControl(19)->m_Enabled);
    Deliver(0x1C26,
            testsupport::RankListBody(3, 2, {R(81, "Ann", 1), R(82, "Bob", 0), R(kHeroId, "Hero", 1, 3)}));
    EXPECT_EQ(Rows(*own).size(), 2u);
    EXPECT_EQ(hero.GetGuildGrade(), 3) << "the player's own row gives its grade";
    offline->SetChecked(true);
    own->FillList();
    ASSERT_EQ(Rows(*own).size(), 3u);
    EXPECT_EQ(own->GetListBox()->GetRow(1)->m_ColourIndex, 35);
    EXPECT_EQ(own->GetListBox()->GetRow(0)->m_ColourIndex, 13);

    // The others' list stays shut to a member; the master with switch 16 asks the paged list.
    lists->ShowList(COtherRankMemberList_2::kWindowId);
    EXPECT_TRUE(Sent(0x1C1D).empty());
    EXPECT_FALSE(lists->GetOtherList()->IsVisible());
    testsupport::ScopedFeatures features({{16, 1}});
    OwnGuild(static_cast<int32_t>(kHeroId));
    lists->ShowList(CRankMemberList_2::kWindowId);
    EXPECT_EQ(Sent(0x1C17).size(), 1u);
    lists->ShowList(COtherRankMemberList_2::kWindowId);
    EXPECT_EQ(Sent(0x1C1D).size(), 1u);
}

TEST_F(GuildRankPages, PagedRepliesDropRowsAndGradesFollowTheRecord) {
    OwnGuild(kGuildId);
    hero.SetGuildGrade(4);
    window->ShowPage(CGuildWindowMgr2::kMemberListPage);
    CRankMemberList_2* own = lists->GetOwnList();
    auto* offline = dynamic_cast<CUIControlCheckBox*>(own->GetControl(CRankMemberListBase::kOffline));
    offline->SetChecked(true);
    Deliver(0x1C26, testsupport::RankListBody(2, 1, {R(81, "Twin", 1, 1), R(82, "Twin", 1, 2)}));
    own->GetListBox()->SetSelectedIndex(1);
    ASSERT_NE(own->GetSelectedMember(), nullptr);
    EXPECT_EQ(own->GetSelectedMember()->key.m_ID, 82u);

    // The first page of a paged reply empties the store's list: the rows go with it.
    Deliver(0x1C17, testsupport::PagedRankListBody(1, 2, 3, 1, {R(81, "Twin", 1, 1)}));
    EXPECT_EQ(own->GetListBox()->GetRowCount(), 0);
    EXPECT_EQ(own->GetSelectedMember(), nullptr);
    Deliver(0x1C17, testsupport::PagedRankListBody(2, 2, 3, 1, {R(82, "Twin", 1, 2), R(83, "Cy", 0, 1)}));
    EXPECT_EQ(own->GetListBox()->GetRowCount(), 3);
    EXPECT_EQ(own->GetFirstCounter(), 3);

    // A grade reply rewrites the row of that member, not the first row of the same name.
    const std::string grade2 = GuildDataManager::GetGuildGradeName(2);
    const std::string grade3 = GuildDataManager::GetGuildGradeName(3);
    Deliver(0x1C09, testsupport::GradeReplyBody(0, 82, 3));
    EXPECT_EQ(own->GetListBox()->GetRow(0)->m_Column[3], GuildDataManager::GetGuildGradeName(1));
    EXPECT_EQ(own->GetListBox()->GetRow(1)->m_Column[3], grade3);
    EXPECT_EQ(GuildDataManager::Instance().GetRankMembersA()[1].grade, 3);
    // Unknown members change nothing; the player's own id sets its grade.
    Deliver(0x1C0A, testsupport::GradeReplyBody(0, 999, 5));
    EXPECT_EQ(own->GetListBox()->GetRow(2)->m_Column[3], GuildDataManager::GetGuildGradeName(1));
    Deliver(0x1C09, testsupport::GradeReplyBody(0, kHeroId, 2));
    EXPECT_EQ(hero.GetGuildGrade(), 2);
    (void)grade2;
}

TEST_F(GuildRankPages, GradeButtonsAskOnlyBelowThePlayersGrade) {
    OwnGuild(kGuildId);
    window->ShowPage(CGuildWindowMgr2::kMemberListPage);
    CRankMemberList_2* own = lists->GetOwnList();
    Deliver(0x1C26, testsupport::RankListBody(2, 0, {R(81, "Ann", 1, 2), R(82, "Bob", 1, 4)}));
    hero.SetGuildGrade(3);
    // Nothing selected, or a member whose grade 4 is not below 3 (result 59): nothing is sent.
    Click(*window, *own, 8);
    own->GetListBox()->SetSelectedIndex(1);
    Click(*window, *own, 9);
    EXPECT_TRUE(Sent(0x1C0A).empty());
    EXPECT_TRUE(Sent(0x1C09).empty());
    own->GetListBox()->SetSelectedIndex(0);
    Click(*window, *own, 8);
    const auto sent = Sent(0x1C09);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, U32(81));
}

// Button 6 of the own list invites the selected member to the party by name; with nobody selected the
// member buttons leave the click to what lies under the window.
TEST_F(GuildRankPages, TheOwnListInvitesTheSelectedMemberToTheParty) {
    OwnGuild(kGuildId);
    window->ShowPage(CGuildWindowMgr2::kMemberListPage);
    CRankMemberList_2* own = lists->GetOwnList();
    Deliver(0x1C26, testsupport::RankListBody(2, 0, {R(81, "Ann", 1, 2), R(82, "Bob", 1, 4)}));
    EXPECT_FALSE(ClickTaken(*window, *own, 6)) << "nobody selected";
    EXPECT_FALSE(ClickTaken(*window, *own, 5)) << "nobody selected";
    EXPECT_TRUE(Sent(0x170C).empty());
    own->GetListBox()->SetSelectedIndex(0);
    EXPECT_TRUE(ClickTaken(*window, *own, 6));
    const auto sent = Sent(0x170C);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find("Ann"), std::string::npos);
}

TEST_F(GuildRankPages, GuildPaperShowsItsFiveLines) {
    auto* paper = dynamic_cast<CRankSign*>(windows->FindWindowById(CRankSign::kWindowId));
    ASSERT_NE(paper, nullptr);
    ASSERT_TRUE(paper->CanOpen());
    const auto* list = dynamic_cast<const CUIControlListBox*>(paper->GetControl(3));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 5);
    EXPECT_STREQ(list->GetRowText(0), Txt(9100).c_str());
    EXPECT_STREQ(list->GetRowText(4), Txt(9104).c_str());
}

// The third generation's member view (window 262, content switch 93 on).
class GuildMemberView : public GuildRankPages {
protected:
    GuildMemberView() { third = true; }
    void SetUp() override {
        GuildRankPages::SetUp();
        for (int32_t id : {17, 7737, 7738, 1905208}) testsupport::AddText(texts, id, Txt(id));
        page = CUIGuildMemberMgr::Find();
        ASSERT_NE(page, nullptr);
        view = page->GetMemberView();
        ASSERT_TRUE(view && view->CanOpen() && view->GetList());
    }
    static void AddMember(uint32_t id, const std::string& name, int level, bool online, int depth = 0,
                          int position = 0) {
        GuildMemberRecord m;
        m.key = HalixID2(0x30100, id);
        m.name = name;
        m.level = level;
        m.online = online;
        m.treeDepth = depth;
        m.treePosition = position;
        GuildDataManager::Instance().AddMemberRecord(m);
    }
    std::vector<std::string> ListRows() const {
        std::vector<std::string> out;
        const CUIControlListBox* list = view->GetList();
        for (int i = 0; i < list->GetRowCount(); ++i)
            out.push_back(list->GetRow(i)->m_Text + "|" + list->GetRow(i)->m_Column[0] + "|" +
                          std::to_string(list->GetRow(i)->m_ColourIndex));
        return out;
    }

    CUIGuildMemberMgr* page = nullptr;
    CUIGuildMember* view = nullptr;
};

TEST_F(GuildMemberView, ListFiltersSortsAndMarksPlacedMembers) {
    OwnGuild(kGuildId);
    AddMember(81, "Ann", 30, true, 2, 1);
    AddMember(82, "Bob", 10, false);
    AddMember(83, "Cy", 20, true);
    CUIGuildMember::Sorting() = {};
    view->RefreshMemberList();
    EXPECT_EQ(ListRows(),
              (std::vector<std::string>{"Ann (30)|30  (9/1)|17", "Bob (10)|10|13", "Cy (20)|20|13"}));
    EXPECT_EQ(view->GetList()->GetRowData(1), 82u);

    // Without offline members Bob leaves the list (he stays a member of the store).
    view->SetShowOffline(false);
    EXPECT_EQ(ListRows().size(), 2u);
    EXPECT_EQ(GuildDataManager::Instance().GetMembers().size(), 3u);
    view->SetShowOffline(true);

    // Choosing the current key (level) flips the order, each time.
    view->ChooseSortKey(0);
    EXPECT_EQ(view->GetList()->GetRowData(0), 81u) << "highest level first";
    view->ChooseSortKey(0);
    EXPECT_EQ(view->GetList()->GetRowData(0), 82u);
    view->ChooseSortKey(2);
    EXPECT_EQ(ListRows()[0], "Ann (30)|Ann  (9/1)|17") << "ascending names, the name column";
    CUIGuildMember::Sorting() = {};
}

TEST_F(GuildMemberView, ListKeepsTheLast500Rows) {
    OwnGuild(kGuildId);
    for (uint32_t id = 1; id <= 600; ++id) AddMember(1000 + id, "M" + std::to_string(id), 1, true);
    view->RefreshMemberList();
    ASSERT_EQ(view->GetList()->GetRowCount(), 500);
    EXPECT_EQ(view->GetList()->GetRowData(0), 1101u);
    EXPECT_EQ(view->GetList()->GetRowData(499), 1600u);
}

TEST_F(GuildMemberView, NameSearchHandsItsNodeToTheMemberSearch) {
    OwnGuild(kGuildId);
    AddMember(81, "Ann", 30, true, 3, 2);
    AddMember(82, "Bob", 10, true);
    windows->OpenWindowById(CGuildWindowMgr3::kWindowId, 0);
    view->RefreshMemberList();

    view->SetSearchText("Ann");
    view->FindInList();
    EXPECT_EQ(page->GetSearchNode(), GuildMemberTree::NodeIndex(3, 2));
    EXPECT_EQ(view->GetList()->GetRowData(0), 81u);

    // The member search forgets the node when it opens.
    CUIGuildMemberSearch* search = CUIGuildMemberSearch::Find();
    ASSERT_NE(search, nullptr);
    search->Show();
    EXPECT_EQ(page->GetSearchNode(), -1);

    // An unplaced member: text 17, no node.
    chat.lines.clear();
    view->SetSearchText("Bob");
    view->FindInList();
    EXPECT_EQ(page->GetSearchNode(), -1);
    EXPECT_EQ(chat.lines, std::vector<std::string>{Txt(17)});
}

TEST_F(GuildMemberView, MastersButtonsRefuseOtherPlayers) {
    OwnGuild(kGuildId);
    windows->OpenWindowById(CGuildWindowMgr3::kWindowId, 0);
    chat.lines.clear();
    for (int control : {6, 8}) Click(*page, *view, control);
    EXPECT_EQ(chat.lines, (std::vector<std::string>{Txt(7737), Txt(7738)}));
    EXPECT_EQ(page->GetOpenDialog(), nullptr);
    OwnGuild(static_cast<int32_t>(kHeroId));
    Click(*page, *view, 6);
    EXPECT_NE(page->GetOpenDialog(), nullptr);
}

}  // namespace guildrankpagestest
