// The member tree's node boxes, member menu and link view as the guild wiring builds them with content
// switch 93 on, on the sample's layouts. Faked: display, sound and chat; requests reach a scripted server
// through the real dispatcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/UiLayoutWriter.h"
#include "render/HalixTexture.h"
#include "support/BugReportCapture.h"
#include "support/ChatLayouts.h"
#include "support/GuildLayouts.h"
#include "support/ScopedFeatures.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "windows/GuildWiringFixture.h"
#include "windows/chat/CUIOneToOneChatMgr.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/CUIGuildMemberMgr.h"
#include "windows/guild/CUINewGuildBoxes.h"
#include "windows/guild/CUINewGuildViewUserLink.h"

namespace guildtreetest {

using guildtest::kHeroId;
using guildtest::Txt;

// Member ids must not be 0, which stands for nobody in the menu and in the held member.
constexpr uint32_t kAnn = 11, kAbc = 12, kCy = 13, kDi = 14;

// 0x2113 and 0x2111 as the tree lays them out: little-endian fields, no padding.
std::string GradeRequest(uint32_t id, uint8_t flags, uint8_t grade) {
    std::string body;
    // Sends the low byte first, whatever the host's byte order: id 11 becomes 0b 00 00 00. With
    // the two single bytes the body is six bytes long.
    for (int i = 0; i < 4; ++i) body += static_cast<char>((id >> (8 * i)) & 0xff);
    return body + static_cast<char>(flags) + static_cast<char>(grade);
}

std::string PlaceRequest(uint32_t id, uint8_t depth, uint16_t position) {
    // The first five bytes have the same shape as a grade request, so depth and the position's low
    // byte go in as its flags and grade. Id 13, depth 3, position 2 gives 0d 00 00 00 03 02 00.
    std::string body = GradeRequest(id, depth, static_cast<uint8_t>(position & 0xff));
    return body + static_cast<char>(position >> 8);
}

GuildMemberRecord TreeMember(uint32_t id, const std::string& name, int level, int depth, int position,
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

std::string BoxText(const CUIBase* box, int control) {
    const auto* text = box ? dynamic_cast<const CUIControlTextBox*>(box->GetControl(control)) : nullptr;
    return text ? text->GetText() : "<none>";
}

// Fixture with a small tree whose master is the hero. Nodes are numbered level by level from 0, so
// depth d and position p give node 2^(d-1) + p - 2, and the children of node n are 2n+1 and 2n+2.
class GuildTree : public guildtest::GuildWiringFixture {
protected:
    void SetUp() override {
        SetUpGuild({17, 61021, 7713, 7714, 7743});
        // A failed ASSERT inside SetUpGuild leaves that helper and not this method, so the failure
        // has to be asked for before going on.
        if (HasFatalFailure()) return;
        // An existing manager is used as it is; boxes then stays null and TearDown leaves that
        // manager alone.
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
        OwnGuild(kHeroId);
        BuildWindows();
        window = CGuildWindowMgr3::Find();
        ASSERT_NE(window, nullptr);
        windows->OpenWindowById(CGuildWindowMgr3::kWindowId, 0);
        page = window->GetMemberManager();
        GuildDataManager& guilds = GuildDataManager::Instance();
        // Hero is node 0, Ann 1, ABC 2 and Di 4 (depth 3, position 2: 4 + 2 - 2). Cy has depth 0,
        // so she is a guild member without a place in the tree. ABC is the one member who is
        // offline.
        guilds.AddMemberRecord(TreeMember(kHeroId, "Hero", 70, 1, 1));
        guilds.AddMemberRecord(TreeMember(kAnn, "Ann", 30, 2, 1));
        guilds.AddMemberRecord(TreeMember(kAbc, "ABC", 30, 2, 2, false));
        guilds.AddMemberRecord(TreeMember(kCy, "Cy", 9, 0, 0));
        guilds.AddMemberRecord(TreeMember(kDi, "Di", 20, 3, 2));
        // The records went straight into the store, not through a message, so the page is told to
        // renew its labels and nodes.
        page->ResetLevelLabels();
        page->RebuildTree();
    }
    void TearDown() override {
        // The windows go first, while the message box manager and the guild fixture they work with
        // still exist.
        windows.reset();
        boxes.reset();
        TearDownGuild();
    }

    // A point inside a zoom slot of the tree panel.
    std::pair<int, int> SlotPoint(int slot) const {
        // Slot offsets count from the panel's corner; five more pixels each way put the point
        // inside the slot and off its edge.
        const CUIControlBase* panel = page->GetMemberView()->GetControl(CUIGuildMember::kPanel);
        return {panel->m_X + CUIGuildMemberMgr::kZoomSlots[slot].first + 5,
                panel->m_Y + CUIGuildMemberMgr::kZoomSlots[slot].second + 5};
    }
    void OpenMenuOn(int slot) {
        const auto [x, y] = SlotPoint(slot);
        // The button call carries no coordinates, so the mouse must be moved to the slot before
        // it.
        MoveMouse(x, y);
        window->OnRButtonUp();
    }
    // Collects the boxes of kind 43, the kind that both the menu's remove entry and a node box's
    // remove button bring up. The manager keeps the boxes; the pointers are borrowed.
    std::vector<CUIMsgBox*> RemovalBoxes() const {
        std::vector<CUIMsgBox*> out;
        for (CUIMsgBox* box : CUIMsgBoxMgr::GetInstance()->GetBoxes())
            if (box->GetKind() == 43) out.push_back(box);
        return out;
    }

    // As a member it is in force before SetUp builds the windows and stays so until after
    // TearDown.
    testsupport::ScopedFeatures features{{{93, 1}}};
    testsupport::RecordingChat chat;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    CGuildWindowMgr3* window = nullptr;
    CUIGuildMemberMgr* page = nullptr;
};

TEST_F(GuildTree, MenuOpensOnAMemberSlotAndItsGradeEntryNeedsTheMaster) {
    // The chat entry's check below relies on there being no one-to-one chat window.
    ASSERT_EQ(CUIOneToOneChatMgr::Find(), nullptr);
    CUINewGuildRightMenu* menu = page->GetMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->CanOpen());

    // The root is selected: its parent slot has no node, its left child is Ann.
    OpenMenuOn(0);
    EXPECT_EQ(page->GetPopup(), nullptr);
    OpenMenuOn(2);
    ASSERT_EQ(page->GetPopup(), menu);
    EXPECT_EQ(menu->GetMember(), kAnn);
    EXPECT_EQ(menu->m_X, SlotPoint(2).first);
    // The menu's texts are read after an Update, here and after Ann's removal below.
    window->Update(0.0f);
    EXPECT_EQ(BoxText(menu, CUINewGuildRightMenu::kName), "Ann");

    // Without the one-to-one chat window the chat entry does nothing and the menu stays.
    Click(*window, menu->GetControl(CUINewGuildRightMenu::kChat));
    EXPECT_EQ(page->GetPopup(), menu);
    EXPECT_EQ(menu->GetMember(), kAnn);

    // Remove sends nothing by itself: it opens a question that carries the member's id as its key,
    // then the menu closes and forgets its member.
    Click(*window, menu->GetControl(CUINewGuildRightMenu::kRemove));
    ASSERT_EQ(RemovalBoxes().size(), 1u);
    EXPECT_EQ(RemovalBoxes()[0]->GetKey().m_ID, kAnn);
    EXPECT_EQ(page->GetPopup(), nullptr);
    EXPECT_EQ(menu->GetMember(), 0u);

    // The grade entry: the master sends, anybody else is told; the menu closes either way.
    struct Case {
        int32_t guildId;
        bool sends;
    };
    // The refused case comes first because sent requests add up over the test: none may exist yet
    // then, and exactly one after the master's click. It also leaves the hero as master for the
    // last step.
    for (const Case& c : {Case{500, false}, Case{static_cast<int32_t>(kHeroId), true}}) {
        SCOPED_TRACE(c.guildId);
        OwnGuild(c.guildId);
        chat.lines.clear();
        OpenMenuOn(2);
        ASSERT_EQ(page->GetPopup(), menu);
        Click(*window, menu->GetControl(CUINewGuildRightMenu::kGradeButton));
        EXPECT_EQ(page->GetPopup(), nullptr);
        EXPECT_EQ(menu->GetMember(), 0u);
        const auto sent = Sent(0x2113);
        if (c.sends) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].body, GradeRequest(kAnn, 0x44, 2));
            EXPECT_TRUE(chat.lines.empty());
        } else {
            EXPECT_TRUE(sent.empty());
            ASSERT_FALSE(chat.lines.empty());
            EXPECT_EQ(chat.lines.back(), Txt(61021));
        }
    }

    // A click elsewhere closes the menu; a member removed by a later message leaves the menu nobody.
    OpenMenuOn(2);
    // Ten pixels inside the window's right edge, away from the menu, so the click lands on the
    // window itself.
    MoveMouse(window->m_X + testsupport::GuildWindowGeometry::kWidth - 10, window->m_Y + 200);
    window->OnLButtonDown();
    window->OnLButtonUp();
    EXPECT_EQ(page->GetPopup(), nullptr);
    OpenMenuOn(2);
    page->RemoveMember(kAnn);
    window->Update(0.0f);
    EXPECT_EQ(BoxText(menu, CUINewGuildRightMenu::kName), "");
    Click(*window, menu->GetControl(CUINewGuildRightMenu::kGradeButton));
    // Still the one request from the master's click. The hero is master here, so it is the missing
    // member that keeps a second from being sent.
    EXPECT_EQ(Sent(0x2113).size(), 1u);
}

TEST_F(GuildTree, NodeBoxesShowTheTreeLabelsAndTakeDrops) {
    // Never drawn, the boxes lie off the screen so that none takes a click meant for a window.
    for (int node = 0; node < CUIGuildMemberMgr::kNodes; ++node) {
        const CUIBase* box = page->GetNodeBox(node);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->m_X + box->m_Width <= 0 || box->m_Y + box->m_Height <= 0) << node;
    }
    const CUIBase* root = page->GetNodeBox(0);
    // The master's box holds its texts in controls 0 and 1, a member's box in 1 and 2. In brackets
    // stand the rank number, 11 minus the depth, and the position: 10/1 for the root, 9/2 for ABC.
    EXPECT_EQ(BoxText(root, 0), "Lv:70 Hero");
    EXPECT_EQ(BoxText(root, 1), "Rank 2(10/1)");
    auto* abc = static_cast<CUINewGuildMemberBox*>(page->GetNodeBox(2));
    EXPECT_EQ(BoxText(abc, 1), "Lv:30 ABC");
    EXPECT_EQ(BoxText(abc, 2), "Rank 1 (9/2)");
    // ABC is the offline member, and this is the colour her name must have.
    EXPECT_EQ(dynamic_cast<const CUIControlTextBox*>(abc->GetControl(1))->m_Colour, 0xff7f7f7fu);
    auto* empty = static_cast<CUINewGuildMemberBox*>(page->GetNodeBox(3));
    // The heap number is the node plus one. From 4 follow depth 3 (binary 100 has three digits),
    // position 4 - 4 + 1 = 1 and rank number 11 - 3 = 8.
    EXPECT_EQ(empty->GetHeapNumber(), 4);
    EXPECT_EQ(BoxText(empty, 2), "(8/1)");
    EXPECT_EQ(empty->GetDepth(), 3);
    EXPECT_EQ(empty->GetPosition(), 1);
    EXPECT_EQ(empty->GetMinimumLevel(), 58);
    EXPECT_EQ(empty->GetRankNumber(), 8);

    // Drops on Di's box (node 4: depth 3, position 2); the held member stays held.
    auto* di = static_cast<CUINewGuildMemberBox*>(page->GetNodeBox(4));
    // Brings the box onto the screen, since the mouse could not reach it where it lies undrawn.
    di->SetPosition(300, 300);
    const CUIControlBase* chatButton = di->GetControl(CUINewGuildMemberBox::kChatButton);
    struct Drop {
        uint32_t held;
        int32_t text;  // 0: sent
    };
    // The hero and ABC are refused, each with a text of its own; Cy, who has no place yet, is the
    // one whose request goes out.
    for (const Drop& d : {Drop{kHeroId, 7713}, Drop{kAbc, 7714}, Drop{kCy, 0}}) {
        SCOPED_TRACE(d.held);
        chat.lines.clear();
        page->SetHeldMember(d.held);
        MoveMouse(chatButton->m_X + 2, chatButton->m_Y + 2);
        // Releasing the button over the box is the drop, so no press comes before it.
        EXPECT_TRUE(di->OnLButtonUp());
        EXPECT_EQ(page->GetHeldMember(), d.held);
        if (d.text) {
            ASSERT_EQ(chat.lines.size(), 1u);
            EXPECT_EQ(chat.lines[0], Txt(d.text));
        }
    }
    // Checked after all three drops: a single request shows that the two refused ones sent
    // nothing.
    const auto sent = Sent(0x2111);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, PlaceRequest(kCy, 3, 2));
    // With a member still held, the releases in the clicks below would count as drops.
    page->SetHeldMember(0);

    // Clicks: the chat button finds the box's member; the remove button asks about it.
    Click(*di, chatButton);
    EXPECT_EQ(di->GetFoundMember(), kDi);
    Click(*di, di->GetControl(CUINewGuildMemberBox::kRemoveButton));
    ASSERT_EQ(RemovalBoxes().size(), 1u);
    EXPECT_EQ(RemovalBoxes()[0]->GetKey().m_ID, kDi);

    // A member removed by a later message empties its box.
    page->RemoveMember(kDi);
    // Unlike the menu, the box is empty right after the removal, without an Update in between.
    EXPECT_EQ(BoxText(di, 1), "");
    EXPECT_EQ(BoxText(di, 2), "");
}

TEST_F(GuildTree, LinkViewScrollsToNodesClipsAndFindsNamesIgnoringCase) {
    CUINewGuildViewUserLink* view = CUINewGuildViewUserLink::Find();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(windows->FindWindowById(CUINewGuildViewUserLink::kWindowId), view);
    // This button opens the link view and hands it the member page, which the view gives up again
    // when closed.
    Click(*window, page->GetMemberView()->GetControl(68));
    ASSERT_TRUE(windows->IsWindowOpen(CUINewGuildViewUserLink::kWindowId));
    ASSERT_EQ(view->GetMemberPage(), page);
    CUIControlScrollBar* bar = view->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_Maximum, 154);
    EXPECT_EQ(bar->m_MaxPosition, 144);
    // The selection is a node and its two children, here the root with nodes 1 and 2.
    EXPECT_EQ(page->GetLinkLayout().selection, (std::array<int, 3>{0, 1, 2}));
    // Ten full levels: 2^10 - 1 = 1023 nodes, numbered 0 to 1022.
    EXPECT_EQ(page->GetLinkLayout().entries.size(), 1023u);

    // Rows: one each for levels 1-3, then ceil(nodes / 7); level 10 is 74 rows from row 79.
    const std::pair<int, int> rows[] = {{0, 0},  {2, 1},    {6, 2},      {7, 3},     {14, 4},
                                        {15, 5}, {511, 79}, {1021, 151}, {1022, 152}};
    for (const auto& [node, row] : rows) EXPECT_EQ(GuildLinkLayout::RowOf(node), row) << node;

    // The last row is reachable: the scroll bar stops at 144 and node 1022 can be clicked there.
    const CUIControlBase* treeArea = view->GetControl(CUINewGuildViewUserLink::kTreeArea);
    const RECT area{treeArea->m_X, treeArea->m_Y, treeArea->m_X + treeArea->m_Width,
                    treeArea->m_Y + treeArea->m_Height};
    // Node 1022 is in row 152, beyond the bar's last stop, so the position ends at 144 and the
    // node shows eight rows below the topmost one.
    page->ScrollLinkViewToNode(1022, *bar);
    EXPECT_EQ(bar->m_Position, 144);
    const GuildLinkEntry& last = page->GetLinkLayout().entries[1022];
    // An entry's y counts from the top of the whole tree. TopAt turns the area's top and the
    // scroll position into the screen height of that point, far above the area when scrolled to
    // 144.
    const int lastTop = GuildLinkLayout::TopAt(area.top, 144) + last.y;
    EXPECT_EQ(page->HitLinkEntry(area.left + last.x + 10, lastTop + 10, area, *bar), 1022);
    MoveMouse(area.left + last.x + 10, lastTop + 10);
    EXPECT_TRUE(view->OnLButtonUp());
    // The children of 1022 would be 2045 and 2046, past the last node, so both are -1.
    EXPECT_EQ(page->GetLinkLayout().selection, (std::array<int, 3>{1022, -1, -1}));

    // The name search folds letter case; a member off the tree prints 17; the own button finds the hero.
    view->SetSearchText("abc");
    Click(*view, view->GetControl(CUINewGuildViewUserLink::kSearch));
    // The search finds "ABC" at node 2, whose children are 5 and 6, and scrolls to its row, 1.
    EXPECT_EQ(page->GetLinkLayout().selection, (std::array<int, 3>{2, 5, 6}));
    EXPECT_EQ(bar->m_Position, 1);
    view->SetSearchText("cY");
    Click(*view, view->GetControl(CUINewGuildViewUserLink::kSearch));
    ASSERT_FALSE(chat.lines.empty());
    EXPECT_EQ(chat.lines.back(), Txt(17));
    // A name found off the tree leaves the previous selection alone.
    EXPECT_EQ(page->GetLinkLayout().selection, (std::array<int, 3>{2, 5, 6}));
    Click(*view, view->GetControl(CUINewGuildViewUserLink::kFindSelf));
    EXPECT_EQ(page->GetLinkLayout().selection, (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(bar->m_Position, 0);

    // Over a shorter area the third row sticks out: its boxes are neither drawn nor hit, while the
    // highlight of a node there is drawn cut to the area.
    std::map<int32_t, std::unique_ptr<HalixTexture>> pictures;
    using L = testsupport::GuildLinkViewGeometry;
    // Gives a texture id a handle and a picture of the given size. The returned address is what
    // the recorded sprites are told apart by, and the map keeps the pictures alive through the
    // drawing.
    const auto picture = [&](int32_t id, int w, int h) {
        const ResHandle handle{0x320032, static_cast<uint32_t>(id)};
        (*env.textures)[id] = handle;
        pictures[id] = std::make_unique<HalixTexture>();
        pictures[id]->SetSize(w, h);
        env.batcher.AddTexture(handle, pictures[id].get());
        return pictures[id].get();
    };
    const HalixTexture* rank = picture(testsupport::ChatTextureIds::kCheck, 86, 35);
    const HalixTexture* emptyBox = picture(testsupport::ChatTextureIds::kFrame, 86, 35);
    const HalixTexture* highlight = picture(L::kHighlightTexture, L::kHighlightWidth, L::kHighlightHeight);
    const HalixTexture* marker = picture(L::kFirstMarkerTexture, 80, 30);
    // Rows are 41 pixels apart, start 10 below the area's top and hold boxes 35 high. In 100
    // pixels the second row ends at 86, while the third would run from 92 to 127.
    const RECT shortArea{area.left, area.top, area.right, area.top + 100};
    const CUIControlBase* column = view->GetControl(CUINewGuildViewUserLink::kMarkerColumn);
    const RECT markers{column->m_X, column->m_Y, column->m_X + column->m_Width,
                       column->m_Y + column->m_Height};
    // With Ann gone the second row has an empty box at node 1 beside ABC's filled one at node 2,
    // so both pictures occur. Node 3, selected next, is the first box of the third row.
    page->RemoveMember(kAnn);
    page->SelectLinkNode(3);
    // Drops the earlier sprites so that the counts below cover this one drawing.
    env.batcher.Clear();
    page->DrawLinkView(shortArea, markers, *bar);
    std::vector<std::pair<int, int>> ranks, empties;
    std::vector<testsupport::Recording2DBatcher::Sprite> highlights, levelOne;
    for (const auto& s : env.batcher.sprites) {
        if (s.texture == rank) ranks.emplace_back(s.x, s.y);
        if (s.texture == emptyBox) empties.emplace_back(s.x, s.y);
        if (s.texture == highlight) highlights.push_back(s);
        if (s.texture == marker) levelOne.push_back(s);
    }
    const int top = area.top + 10;
    // Hero's box and ABC's, one column (96 pixels) to the right. Di is in the third row, so her
    // box is missing here.
    EXPECT_EQ(ranks, (std::vector<std::pair<int, int>>{{area.left, top}, {area.left + 96, top + 41}}));
    EXPECT_EQ(empties, (std::vector<std::pair<int, int>>{{area.left, top + 41}}));
    ASSERT_EQ(highlights.size(), 1u);
    EXPECT_EQ(highlights[0].x, area.left);
    // The highlight starts 5 pixels left of its box and 6 above it. The left 5 are cut off, which
    // puts x on the area's edge; the top lies 10 + 82 - 6 = 86 down, so 14 of the area's 100
    // pixels remain for it.
    EXPECT_EQ(highlights[0].y, top + 82 - 6);
    EXPECT_EQ(highlights[0].source.left, 5);
    EXPECT_EQ(highlights[0].source.bottom, 100 - (82 - 6 + 10));
    ASSERT_EQ(levelOne.size(), 1u);
    EXPECT_EQ(levelOne[0].x, area.left - 93);
    EXPECT_NE(Find("Hero"), nullptr);
    EXPECT_EQ(page->HitLinkEntry(area.left + 10, top + 82 + 10, shortArea, *bar), -1);
    // An empty node can still be hit: node 1 is where Ann was.
    EXPECT_EQ(page->HitLinkEntry(area.left + 10, top + 41 + 10, shortArea, *bar), 1);

    Click(*view, view->GetControl(CUINewGuildViewUserLink::kClose));
    EXPECT_FALSE(windows->IsWindowOpen(CUINewGuildViewUserLink::kWindowId));
    EXPECT_EQ(view->GetMemberPage(), nullptr);
}

// The member boxes share one read of their layout: a broken one is reported once, and every member box
// is left empty and unopenable.
class GuildTreeBoxes : public guildtest::GuildWiringFixture {
protected:
    // Builds no windows yet, because each case must put its layout file in place first.
    void SetUp() override { SetUpGuild({}); }
    void TearDown() override {
        windows.reset();
        TearDownGuild();
    }

    testsupport::ScopedFeatures features{{{93, 1}}};
};

TEST_F(GuildTreeBoxes, ABrokenMemberBoxLayoutIsReportedOnce) {
    const std::string file = env.dir.Path() + "/bitmaps/interface4/UI/GuildUser_1.ui";
    const std::string whole = fixtures::WriteUiLayout(testsupport::GuildTreeBoxLayout(false));
    fixtures::UiLayout fewer = testsupport::GuildTreeBoxLayout(false);
    // The result is still a well-formed file, just one control short. It loads, so no load failure
    // is reported, yet the boxes must stay unopenable.
    fewer.controls.pop_back();
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file
        size_t reports;     // of the layout's failure
    };
    const Case cases[] = {{"missing", "", 1},
                          {"cut", whole.substr(0, whole.size() - 3), 1},
                          {"one control short", fixtures::WriteUiLayout(fewer), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the file left from before; for the "missing" case nothing is written in its
        // place.
        std::filesystem::remove(file);
        if (!c.bytes.empty()) env.dir.Write("bitmaps/interface4/UI/GuildUser_1.ui", c.bytes);
        // Made anew in each round and before the windows are built, so it counts the reports of
        // this case alone.
        testsupport::BugReportCapture reports;
        BuildWindows();
        CGuildWindowMgr3* guild = CGuildWindowMgr3::Find();
        ASSERT_NE(guild, nullptr);
        const CUIGuildMemberMgr* members = guild->GetMemberManager();
        // The master's box at node 0 keeps all its controls, as the broken layout concerns the
        // member boxes.
        EXPECT_EQ(members->GetNodeBox(0)->GetControlCount(), CUINewGuildMasterBox::kControlCount);
        for (int node = 1; node < CUIGuildMemberMgr::kNodes; ++node) {
            CUIBase* box = members->GetNodeBox(node);
            ASSERT_NE(box, nullptr);
            ASSERT_FALSE(box->CanOpen()) << node;
            // The first box tried the layout; the others were left empty.
            if (node > 1) {
                ASSERT_EQ(box->GetControlCount(), 0) << node;
            }
        }
        EXPECT_EQ(reports.Count("GuildUser_1.ui load fail"), c.reports);
        // The windows must go before the next round, so that BuildWindows makes new boxes that
        // read the next layout.
        windows.reset();
    }
}

}  // namespace guildtreetest
