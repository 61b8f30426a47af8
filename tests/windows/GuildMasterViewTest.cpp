// The third-generation guild window's master view (265) and help page (270), as the window manager builds
// them through the guild wiring on the sample's layouts; member lists and replies go through the real
// readers of the catalogue, requests reach a scripted server. Faked: display, sound and chat.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientGlobals.h"
#include "fixtures/GuildMessageBuilders.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "support/ScopedFeatures.h"
#include "support/TextTables.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/GuildWiringFixture.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/CUIGuildHelp.h"
#include "windows/guild/CUIGuildMaster.h"
#include "windows/guild/CUIGuildMemberMgr.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guild/GuildServerMessages.h"

namespace guildmasterviewtest {

using guildtest::kHeroId;
using guildtest::Txt;

class GuildMasterView : public guildtest::GuildWiringFixture {
protected:
    void SetUp() override {
        SetUpGuild({7645, 61021, 7751, 1905208, 1905100, 1905153});
        if (HasFatalFailure()) return;
        ASSERT_GT(RegisterGuildMessages(), 40);
        windows = std::make_unique<CUIWindowMgr>();  // builds its windows
        window = CGuildWindowMgr3::Find();
        ASSERT_NE(window, nullptr);
        page = window->GetMemberManager();
        master = page->GetMasterView();
        ASSERT_TRUE(master && master->CanOpen());
        ASSERT_EQ(CUIGuildMemberMgr::Find(), page);
    }
    void TearDown() override {
        windows.reset();
        TearDownGuild();
    }

    static void Deliver(uint16_t id, const std::string& body) {
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        for (const ProtocolCatalogueEntry& entry : ProtocolCatalogue())
            if (entry.id == id && entry.read) {
                entry.read(&reader);
                return;
            }
        FAIL() << "no reader for " << id;
    }
    static fixtures::GuildMemberEntry Entry(uint32_t id, const std::string& name, uint8_t grade,
                                            uint8_t authority, uint8_t depth = 0, int16_t position = 0) {
        fixtures::GuildMemberEntry e;
        e.id = id;
        e.name = name;
        e.level = 40;
        e.grade = grade;
        e.authority = authority;
        e.depth = depth;
        e.position = position;
        return e;
    }
    // The master at the root, Ann (0x20 and 0x04, grade 3) and Bob (0x80, grade 1) not placed.
    void DeliverMembers() {
        const std::vector<fixtures::GuildMemberEntry> members = {
            Entry(kHeroId, "Hero", 5, 0xFF, 1, 1), Entry(81, "Ann", 3, 0x24), Entry(82, "Bob", 1, 0x80)};
        Deliver(0x2104, fixtures::GuildMemberListBody(3, 1, members));
    }
    void ClickMaster(int control) { Click(*page, master->GetControl(control)); }
    bool Checked(int control) const {
        const auto* box = dynamic_cast<const CUIControlCheckBox*>(master->GetControl(control));
        return box && box->IsChecked();
    }
    // The ten boxes 34..43 as a string of 0 and 1.
    std::string Boxes() const {
        std::string out;
        for (int c = CUIGuildMaster::kFirstPermissionBox; c < CUIGuildMaster::kFirstPermissionBox + 10; ++c)
            out += Checked(c) ? '1' : '0';
        return out;
    }
    void OpenMasterView() {
        windows->OpenWindowById(CGuildWindowMgr3::kWindowId, 0);
        Click(*page, page->GetMemberView()->GetControl(10));
        ASSERT_EQ(page->GetCurrentView(), master);
    }

    testsupport::ScopedFeatures features{{{93, 1}}};
    testsupport::RecordingChat chat;
    CGuildWindowMgr3* window = nullptr;
    CUIGuildMemberMgr* page = nullptr;
    CUIGuildMaster* master = nullptr;
};

TEST_F(GuildMasterView, TheMasterLooksUpAMemberEditsItsBoxesAndSendsTheChange) {
    OwnGuild(static_cast<int32_t>(kHeroId));
    DeliverMembers();
    OpenMasterView();
    // Slots of 0x20: 6 minus the master and Ann; of 0x80: 10 minus the master and Bob.
    window->Draw();
    EXPECT_EQ(master->GetControlText(CUIGuildMaster::kSlots20), "4");
    EXPECT_EQ(master->GetControlText(CUIGuildMaster::kSlots80), "8");
    EXPECT_EQ(master->GetControlText(CUIGuildMaster::kCounts), "3  /  1");
    EXPECT_EQ(master->GetControlText(CUIGuildMaster::kFirstZoomLabel + 2), "Hero");

    master->SetSearchText("Ann");
    ClickMaster(CUIGuildMaster::kLookUp);
    EXPECT_EQ(master->GetControlText(CUIGuildMaster::kSelectedName), "Ann");
    EXPECT_EQ(Boxes(), "1100000100") << "0x20 and 0x04; grade 3";

    // Permission 0x40 on; grade 5, then clicking the checked grade box keeps it.
    ClickMaster(36);
    ClickMaster(39);
    EXPECT_EQ(Boxes(), "1110010000");
    ClickMaster(39);
    EXPECT_EQ(Boxes(), "1110010000");
    EXPECT_EQ(master->GetChosenGrade(), 5);
    ClickMaster(CUIGuildMaster::kApply);
    const auto sent = Sent(0x2113);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, std::string("\x51\0\0\0\x64\x05", 6));

    // A refused change shows the member's record again.
    Deliver(0x2113, std::string("\x5a", 1));
    EXPECT_EQ(Boxes(), "1100000100");
    EXPECT_EQ(master->GetChosenGrade(), 3);

    // A name nobody has: text 7645, every box cleared, nothing to apply to.
    chat.lines.clear();
    master->SetSearchText("Zed");
    ClickMaster(CUIGuildMaster::kLookUp);
    EXPECT_EQ(chat.lines, std::vector<std::string>{Txt(7645)});
    EXPECT_EQ(Boxes(), "0000000000");
    EXPECT_EQ(master->GetControlText(CUIGuildMaster::kSelectedName), "");
    ClickMaster(CUIGuildMaster::kApply);
    EXPECT_EQ(Sent(0x2113).size(), 1u);

    // The typed name travels with the view switch both ways.
    master->SetSearchText("Bob");
    page->ShowView(CUIGuildMemberMgr::kMemberView);
    EXPECT_EQ(page->GetMemberView()->GetSearchText(), "Bob");
    page->GetMemberView()->SetSearchText("Ann");
    page->ShowView(CUIGuildMemberMgr::kMasterView);
    EXPECT_EQ(master->GetSearchText(), "Ann");
}

TEST_F(GuildMasterView, OtherPlayersSeeTheBoxesButChangeNothing) {
    OwnGuild(500);
    DeliverMembers();
    OpenMasterView();
    master->SetSearchText("Ann");
    ClickMaster(CUIGuildMaster::kLookUp);
    ASSERT_EQ(Boxes(), "1100000100");
    ClickMaster(36);
    ClickMaster(39);
    EXPECT_EQ(Boxes(), "1100000100");
    chat.lines.clear();
    ClickMaster(CUIGuildMaster::kApply);
    EXPECT_EQ(chat.lines, std::vector<std::string>{Txt(61021)});
    ClickMaster(6);
    EXPECT_EQ(page->GetOpenDialog(), nullptr);
    EXPECT_TRUE(Sent(0x2113).empty());
}

TEST_F(GuildMasterView, TheSelectedMemberLeavesWithItsRecord) {
    OwnGuild(static_cast<int32_t>(kHeroId));
    g_InWorldFlag = true;
    DeliverMembers();
    OpenMasterView();
    master->SetSearchText("Bob");
    ClickMaster(CUIGuildMaster::kLookUp);
    ASSERT_EQ(master->GetSelectedMember(), 82u);

    // Bob leaves: the selection goes, and so do his boxes; the slots are counted again.
    Deliver(0x2107, fixtures::MemberLeftBody(82, "Bob", kHeroId, "Lions", false));
    EXPECT_EQ(master->GetSelectedMember(), 0u);
    EXPECT_EQ(Boxes(), "0000000000");
    EXPECT_EQ(master->GetFreeSlots80(), 9);
    ClickMaster(CUIGuildMaster::kApply);
    EXPECT_TRUE(Sent(0x2113).empty());

    // A member list that replaces Ann's entry keeps her selected by id, with the new record's boxes.
    master->SetSearchText("Ann");
    ClickMaster(CUIGuildMaster::kLookUp);
    Deliver(0x2104, fixtures::GuildMemberListBody(1, 1, {Entry(81, "Ann", 2, 0x02)}));
    Deliver(0x2113, std::string("\x5a", 1));
    EXPECT_EQ(master->GetSelectedMember(), 81u);
    EXPECT_EQ(Boxes(), "0001000010");
    g_InWorldFlag = false;
}

TEST_F(GuildMasterView, TheHelpPageListsItsTextsAndLeadsToTheOtherPages) {
    OwnGuild(static_cast<int32_t>(kHeroId));
    windows->OpenWindowById(CGuildWindowMgr3::kWindowId, 0);
    window->ShowPage(CGuildWindowMgr3::kHelpPage);
    CUIGuildHelp* help = window->GetHelpPage();
    ASSERT_TRUE(help && help->CanOpen());
    ASSERT_EQ(window->GetCurrentPage(), help);
    const auto* list = dynamic_cast<const CUIControlListBox*>(help->GetControl(CUIGuildHelp::kHelpList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 54);
    EXPECT_STREQ(list->GetRowText(0), Txt(1905100).c_str());
    EXPECT_STREQ(list->GetRowText(53), Txt(1905153).c_str());
    window->Update(0.1f);
    window->Draw();
    Click(*window, help->GetControl(3));
    EXPECT_EQ(window->GetCurrentPage(), page);
}

// The member view leaves only the tree's images to the tree; its other controls are drawn.
TEST_F(GuildMasterView, TheMemberViewDrawsItsOwnControlsButNotTheTreeImages) {
    OwnGuild(static_cast<int32_t>(kHeroId));
    windows->OpenWindowById(CGuildWindowMgr3::kWindowId, 0);
    CUIGuildMember* view = page->GetMemberView();
    ASSERT_EQ(page->GetCurrentView(), view);
    for (int c : {19, 33, 36}) SetControlText(*view, c, "frame " + std::to_string(c));
    window->Draw();
    for (int c : {19, 33, 36}) EXPECT_NE(Find("frame " + std::to_string(c)), nullptr) << c;
}

TEST_F(GuildMasterView, LayoutsWithAnotherControlCountCannotOpen) {
    struct Case {
        const char* file;
        fixtures::UiLayout layout;
    };
    std::vector<Case> cases = {{"Guild_1_2.ui", testsupport::GuildMasterViewLayout()},
                               {"Guild_4.ui", testsupport::GuildHelpPageLayout()}};
    for (Case& c : cases) c.layout.controls.pop_back();
    for (const Case& c : cases)
        env.dir.Write(std::string("bitmaps/interface4/UI/") + c.file, fixtures::WriteUiLayout(c.layout));
    CUIGuildMemberMgr brokenPage(nullptr);
    EXPECT_FALSE(brokenPage.GetMasterView()->CanOpen());
    CUIGuildHelp brokenHelp(nullptr);
    EXPECT_FALSE(brokenHelp.CanOpen());
}

}  // namespace guildmasterviewtest
