#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "InteractionWiringReset.h"
#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "fixtures/SocialMessageBuilders.h"
#include "item/ScrollUseHooks.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "shell/CompositionRoot.h"
#include "skill/SkillWindowHooks.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/HudStatusLayouts.h"
#include "support/PartyLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CKeyboardGamePartner.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/chat/CPartyData.h"
#include "windows/chat/CUIPartyWindow.h"
#include "windows/hud/CPlayerFloatMenu.h"
#include "windows/hud/CUIMiniPartyMemberStatus.h"

namespace partytest {
namespace {

using fixtures::PartyMemberFields;
using testsupport::FakeMessage;

constexpr uint32_t kPlayerType = 0x30100;
constexpr uint32_t kMe = 77, kPartner = 88, kFar = 99;

std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}
std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}
std::string Name21(const std::string& name) {
    std::string field = name;
    field.resize(21, '\0');
    return field;
}

PartyMemberFields Member(uint32_t id, const std::string& name, int16_t level = 10) {
    PartyMemberFields m;
    m.type = kPlayerType;
    m.id = id;
    m.name = name;
    m.status[0] = 5;
    m.level = level;
    return m;
}

// The local player "Me" and "Partner" in view in a flat world; "Faraway" is a party member out of view.
// The program's window classes (with the party layouts and the HUD panel), message registration and the
// real dispatcher connected to a scripted server that records what the client sends.
class PartyWorld : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WritePartyLayouts(env.dir.Path());
        env.dir.Write("bitmaps/interface4/UI/CharacterMiniStatus.ui",
                      fixtures::WriteUiLayout(testsupport::CharacterMiniStatusLayout()));
        for (int32_t id :
             {1020, 1044, 1047, 1048, 1050, 1051, 1059, 8507, 61041, 61073, 61083, 7002, 7003, 7004,
              7005, 7006, 7007, 7008, 7009, 7010, 7763, 7764, 7765,  7766,  70396, 6001, 7001})
            testsupport::AddText(texts, id, "T" + std::to_string(id));
        testsupport::AddText(texts, 7012, "{0} leads");
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;

        AddPlayer(me, kMe, "Me", {1000, testsupport::FlatGround::kGround, 1000});
        AddPlayer(partner, kPartner, "Partner", {1200, testsupport::FlatGround::kGround, 1000});
        world.graph.SetLocalPlayerKey(me.GetID());
        me.GetStats()->m_Level = 30;
        partner.GetStats()->m_Level = 41;

        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
        // After the window manager, which installs the chat window set as the chat service.
        recordedSound = std::make_unique<testsupport::RecordingSound>();
        recordedChat = std::make_unique<testsupport::RecordingChat>();
        party = &CPartyData::Instance();
        partyWindow = CUIPartyWindow::Find();
        rows = CUIMiniPartyMemberStatus::Find();
        counter = CUIPartyKillCount::Find();
        ASSERT_NE(partyWindow, nullptr);
        ASSERT_NE(rows, nullptr);
        ASSERT_NE(counter, nullptr) << "feature 18 creates the kill counter";

        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
    }

    void TearDown() override {
        party->Clear();
        party->SetLootMode(0);
        recordedChat.reset();
        recordedSound.reset();
        boxes.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        world.graph.RemoveEntity(&me);
        world.graph.RemoveEntity(&partner);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        ResetMessageFunctions();
    }

    void AddPlayer(CPlayer& player, uint32_t id, const char* name, D3DXVECTOR3 pos) {
        const HalixID2 key(kPlayerType, id);
        const D3DXVECTOR3 rot(0, 0, 0), scale(1, 1, 1);
        player.Setup(&key, name, &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&player);
    }
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    size_t Mark() const { return server.Received().size(); }
    std::vector<FakeMessage> SentSince(size_t from, size_t wait = 0) {
        return testsupport::SentSinceSync(server, from, wait);
    }
    // The partner leads; Me and Faraway follow.
    void FormParty(uint32_t kills = 0) {
        Deliver(0x1715,
                fixtures::PartyWithCountBody(
                    {Member(kPartner, "Partner"), Member(kMe, "Me"), Member(kFar, "Faraway", 55)}, 7, kills));
    }
    // Me leads; Partner and Faraway follow.
    void LeadParty() {
        Deliver(0x1703, fixtures::PartyBody(
                            {Member(kMe, "Me"), Member(kPartner, "Partner"), Member(kFar, "Faraway")}, 7));
    }
    std::vector<uint32_t> MemberIds() const {
        std::vector<uint32_t> ids;
        for (const auto& m : party->GetMembers()) ids.push_back(m->GetKey().m_ID);
        return ids;
    }
    void Click(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        env.MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
    }
    std::string LastLine() const {
        return recordedChat->lines.empty() ? "(none)" : recordedChat->lines.back();
    }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::ScopedFeatures features{{{18, 1}}};
    std::unique_ptr<testsupport::RecordingSound> recordedSound;
    std::unique_ptr<testsupport::RecordingChat> recordedChat;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer me, partner;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    CPartyData* party = nullptr;
    CUIPartyWindow* partyWindow = nullptr;
    CUIMiniPartyMemberStatus* rows = nullptr;
    CUIPartyKillCount* counter = nullptr;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
};

TEST_F(PartyWorld, ThePartyInformationPutsTheLocalPlayerFirstAndSizesTheHud) {
    FormParty(124);
    EXPECT_EQ(MemberIds(), (std::vector<uint32_t>{kMe, kPartner, kFar})) << "the own record is skipped";
    EXPECT_TRUE(party->IsInParty());
    EXPECT_EQ(party->GetPartyId(), HalixID2(kPlayerType, kPartner)) << "the leader's key";
    EXPECT_TRUE(party->IsLeader(partner.GetID()));
    EXPECT_EQ(party->GetPortalNumber(), 7);
    EXPECT_EQ(counter->GetKillCount(), 24u) << "modulo 100";
    // Leader notices for the local player and the leader only; the member in view shows its entity's data.
    EXPECT_EQ(recordedChat->lines, (std::vector<std::string>{"Me leads", "Partner leads"}));
    const CPartyMember* ally = party->FindMember(HalixID2(0, kPartner));
    ASSERT_NE(ally, nullptr);
    EXPECT_EQ(ally->GetLevel(), 41);
    EXPECT_EQ(ally->GetStatus()[0], 0u);
    EXPECT_EQ(party->FindMember(HalixID2(0, kFar))->GetStatus()[0], 5u) << "out of view: the record's values";

    // The HUD list: open, one pixel under window 8, one row per other member.
    ASSERT_TRUE(windows->IsWindowOpen(CUIMiniPartyMemberStatus::kWindowId));
    const CUIBase* status = windows->FindWindowById(CPartyData::kMiniStatusWindow);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(rows->m_Y, status->m_Height + 1);
    EXPECT_EQ(rows->GetRowCount(), 2u);
    EXPECT_EQ(counter->m_Y, rows->m_Y + rows->m_Height + 1);

    // The same information again rebuilds the list rather than adding to it.
    FormParty();
    EXPECT_EQ(MemberIds(), (std::vector<uint32_t>{kMe, kPartner, kFar}));
}

TEST_F(PartyWorld, MembersJoinOnceMoveAndLeave) {
    FormParty();
    recordedChat->lines.clear();
    // A repeated join of the same character replaces its row.
    Deliver(0x1704, fixtures::PartyJoinedBody(Member(123, "Newcomer", 12)));
    Deliver(0x1704, fixtures::PartyJoinedBody(Member(123, "Newcomer", 13)));
    EXPECT_EQ(MemberIds(), (std::vector<uint32_t>{kMe, kPartner, kFar, 123}));
    EXPECT_EQ(party->FindMember(HalixID2(0, 123))->GetLevel(), 13);
    EXPECT_EQ(LastLine(), "NewcomerT7002");
    // A flood of distinct joins stops at six.
    for (uint32_t id = 200; id < 210; ++id) Deliver(0x1704, fixtures::PartyJoinedBody(Member(id, "X")));
    EXPECT_EQ(party->GetMemberCount(), CPartyData::kMaxMembers);

    // Positions: another party's word is ignored, a non-finite one dropped.
    Deliver(0x170A, fixtures::PartyPositionBody(kPartner + 1, kFar, 1, 2, 3));
    Deliver(0x170A,
            fixtures::PartyPositionBody(kPartner, kFar, std::numeric_limits<float>::quiet_NaN(), 2, 3));
    EXPECT_EQ(party->FindMember(HalixID2(0, kFar))->GetPosition()[0], 0.0f);
    Deliver(0x170A, fixtures::PartyPositionBody(kPartner, kFar, 10, 20, 30));
    EXPECT_EQ(party->FindMember(HalixID2(0, kFar))->GetPosition()[2], 30.0f);

    // Left, exiled, unknown, then the local player exiled.
    const struct {
        uint32_t id;
        int exiled;
        const char* line;
        const char* voice;
    } cases[] = {
        {123, 0, "NewcomerT7003", "SystemVoice\\sys_voice35.wav"},
        {kFar, 1, "FarawayT7004", "SystemVoice\\sys_voice34.wav"},
        {4242, 0, nullptr, "SystemVoice\\sys_voice35.wav"},
        {kMe, 1, "T7006", "SystemVoice\\sys_voice34.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const size_t lines = recordedChat->lines.size();
        Deliver(0x1706, fixtures::PartyLeftBody(c.id, static_cast<uint8_t>(c.exiled)));
        EXPECT_EQ(party->FindMember(HalixID2(0, c.id)), nullptr);
        EXPECT_EQ(recordedSound->voices.back(), c.voice);
        if (c.line)
            EXPECT_EQ(LastLine(), c.line);
        else
            EXPECT_EQ(recordedChat->lines.size(), lines);
    }
    EXPECT_EQ(recordedSound->sounds.back(), "exile.wav");
    EXPECT_FALSE(party->IsInParty());
    EXPECT_FALSE(windows->IsWindowOpen(CUIMiniPartyMemberStatus::kWindowId));
}

TEST_F(PartyWorld, InvitationsOpenBoxesAndAnswersReportBack) {
    Deliver(0x1701, fixtures::PartyInviteBody(kFar));  // not in view: no box, still the sound
    EXPECT_TRUE(CUIMsgBoxMgr::GetInstance()->GetBoxes().empty());
    EXPECT_EQ(recordedSound->sounds.back(), "invite.wav");
    Deliver(0x1701, fixtures::PartyInviteBody(kPartner));
    Deliver(0x170C, fixtures::PartyInviteByNameBody(kFar, "Faraway"));
    CUIMsgBoxMgr* manager = CUIMsgBoxMgr::GetInstance();
    ASSERT_EQ(manager->GetBoxes().size(), 2u);
    EXPECT_EQ(manager->GetBoxes()[0]->GetKind(), 3);

    // A refusal result closes only the oldest box, with the result's line and voice.
    Deliver(0x1702, fixtures::PartyAnswerBody(5, 0, kPartner));
    EXPECT_EQ(LastLine(), "T1050T1048");
    EXPECT_EQ(recordedSound->voices.back(), "SystemVoice\\sys_voice26.wav");
    manager->UpdateAll(0.0f);
    ASSERT_EQ(manager->GetBoxes().size(), 1u);

    // Declined: the player's name (looked up, or carried) and text 1044; one out of view prints nothing.
    const size_t lines = recordedChat->lines.size();
    Deliver(0x1702, fixtures::PartyAnswerBody(0, 0, kFar));
    EXPECT_EQ(recordedChat->lines.size(), lines);
    Deliver(0x1702, fixtures::PartyAnswerBody(0, 0, kPartner));
    EXPECT_EQ(LastLine(), "PartnerT1044");
    Deliver(0x170D, fixtures::PartyNamedAnswerBody(0, 0, "Faraway"));
    EXPECT_EQ(LastLine(), "FarawayT1044");
    EXPECT_EQ(recordedSound->voices.back(), "SystemVoice\\sys_voice25.wav");

    // The box answers with its own request.
    const size_t from = Mark();
    manager->GetBoxes()[0]->OnAnswer(CUIMsgBox::kOk);
    const auto sent = SentSince(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x170D);
    EXPECT_EQ(sent[0].body, B(1) + Le32(kFar) + Le32(kMe));
}

// The invitation names the inviter as the local player sees it: by race while a PvP flag is up.
TEST_F(PartyWorld, AnInvitationNamesTheInviterAsTheLocalPlayerSeesIt) {
    partner.SetPlayerFlags(CPlayer::kPvpOn);
    Deliver(0x1701, fixtures::PartyInviteBody(kPartner));
    CUIMsgBoxMgr* manager = CUIMsgBoxMgr::GetInstance();
    ASSERT_EQ(manager->GetBoxes().size(), 1u);
    ASSERT_FALSE(manager->GetBoxes()[0]->GetLines().empty());
    EXPECT_EQ(manager->GetBoxes()[0]->GetLines()[0]->text, "T6001T7001");
    partner.SetPlayerFlags(0);
}

// A flood of invitations: every invitation is a box of its own, up to the cap; past it new ones are
// dropped until the player answers some.
TEST_F(PartyWorld, AFloodOfInvitationsOpensBoxesUpToTheCap) {
    CUIMsgBoxMgr* manager = CUIMsgBoxMgr::GetInstance();
    auto openOf = [&](int32_t kind, const HalixID2& key) {
        int count = 0;
        for (const CUIMsgBox* box : manager->GetBoxes())
            count += box->m_Active && !box->IsDone() && box->GetKind() == kind && box->GetKey() == key;
        return count;
    };
    Deliver(0x170C, fixtures::PartyInviteByNameBody(kFar, "Faraway"));
    Deliver(0x170C, fixtures::PartyInviteByNameBody(kFar, "Faraway"));
    EXPECT_EQ(manager->OpenBoxCount(), 2u) << "two invitations, two boxes";

    std::vector<FakeMessage> many;
    for (int i = 0; i < 1000; ++i) many.push_back({0x1701, fixtures::PartyInviteBody(kPartner)});
    server.Send(many);
    Deliver(0x1701, fixtures::PartyInviteBody(kPartner));
    EXPECT_EQ(manager->OpenBoxCount(), CUIMsgBoxMgr::kMaxOpenBoxes);
    manager->UpdateAll(0.0f);
    EXPECT_EQ(manager->GetBoxes().size(), CUIMsgBoxMgr::kMaxOpenBoxes);
    EXPECT_EQ(openOf(3, partner.GetID()), static_cast<int>(CUIMsgBoxMgr::kMaxOpenBoxes) - 2);
}

TEST_F(PartyWorld, RequestsCarryTheirFieldsAndRefusalsSendNothing) {
    // Invite the partner, then by name; outside a party leaving sends nothing.
    size_t from = Mark();
    party->InviteEntity(&partner);
    party->InviteByName(0, "Somebody");
    party->LeaveParty(me.GetID());
    auto sent = SentSince(from, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].id, 0x1701);
    EXPECT_EQ(sent[0].body, Le32(kMe) + Le32(kPartner));
    EXPECT_EQ(sent[1].id, 0x170C);
    EXPECT_EQ(sent[1].body, Le32(kMe) + Name21("Somebody"));
    EXPECT_EQ(LastLine(), "SomebodyT7008");

    // A member who is not the leader may not invite; a full party refuses with 1047.
    FormParty();
    from = Mark();
    party->InviteEntity(&partner);
    party->InviteByName(0, "Somebody");
    LeadParty();
    for (uint32_t id = 300; id < 303; ++id) Deliver(0x1704, fixtures::PartyJoinedBody(Member(id, "X")));
    party->InviteByName(0, "Somebody");
    EXPECT_EQ(LastLine(), "T1047");
    EXPECT_EQ(recordedSound->voices.back(), "SystemVoice\\sys_voice24.wav");
    EXPECT_TRUE(SentSince(from).empty());

    // Exile, leader change, leave (which clears at once; the confirmation prints 7007 and 7005).
    from = Mark();
    party->ExileMember(HalixID2(kPlayerType, kFar));
    party->RequestLeaderChange(HalixID2(kPlayerType, kPartner));
    party->LeaveParty(me.GetID());
    EXPECT_FALSE(party->IsInParty());
    sent = SentSince(from, 3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].body, Le32(kMe) + Le32(kFar) + B(1));
    EXPECT_EQ(sent[1].id, 0x1714);
    EXPECT_EQ(sent[1].body, Le32(kMe) + Le32(kPartner));
    EXPECT_EQ(sent[2].body, Le32(kMe) + Le32(kMe) + B(0));
    recordedChat->lines.clear();
    Deliver(0x1705, B(0));
    EXPECT_EQ(recordedChat->lines, (std::vector<std::string>{"T7007", "T7005"}));
}

TEST_F(PartyWorld, ThePartyWindowActsForTheLeaderOnTheSelectedRow) {
    LeadParty();
    windows->OpenWindowById(CUIPartyWindow::kWindowId, 0);
    // Exile with row 0 (the local player) does nothing beyond the click.
    size_t from = Mark();
    Click(*partyWindow, CUIPartyWindow::kExile);
    EXPECT_EQ(recordedSound->sounds.back(), "click.wav");
    // Row 2 is Faraway: selected (out of view, so no target), then exiled; the selection goes back to 0.
    Click(*partyWindow, CUIPartyWindow::kFirstRowButton + 2);
    EXPECT_EQ(partyWindow->GetSelectedRow(), 2);
    EXPECT_TRUE(me.GetBioticTarget().GetPendingTarget() == HalixID2(kPlayerType, kFar));
    Click(*partyWindow, CUIPartyWindow::kExile);
    EXPECT_EQ(partyWindow->GetSelectedRow(), 0);
    auto sent = SentSince(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1705);
    EXPECT_EQ(sent[0].body, Le32(kMe) + Le32(kFar) + B(1));

    // The division dialog swallows the window's buttons; OK sends the chosen mode.
    from = Mark();
    Click(*partyWindow, CUIPartyWindow::kDivision);
    CUIPartyItemDivisionWindow* division = partyWindow->GetDivisionWindow();
    ASSERT_NE(division, nullptr);
    Click(*division, CUIPartyItemDivisionWindow::kModeTwo);
    ASSERT_NE(partyWindow->GetDivisionWindow(), nullptr) << "a mode click keeps the dialog";
    Click(*division, CUIPartyItemDivisionWindow::kOk);
    EXPECT_EQ(partyWindow->GetDivisionWindow(), nullptr);
    EXPECT_EQ(party->GetLootMode(), 2u);
    sent = SentSince(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1708);
    EXPECT_EQ(sent[0].body, B(2));

    // The PvP lock refuses every button but close.
    me.SetPlayerFlags(CUIPartyWindow::kPartyLockedFlag);
    Click(*partyWindow, CUIPartyWindow::kLeave);
    EXPECT_EQ(LastLine(), "T70396");
    EXPECT_TRUE(party->IsInParty());
    me.SetPlayerFlags(0);

    // Not the leader: exile and division do nothing.
    FormParty();
    from = Mark();
    Click(*partyWindow, CUIPartyWindow::kFirstRowButton + 2);
    Click(*partyWindow, CUIPartyWindow::kExile);
    Click(*partyWindow, CUIPartyWindow::kDivision);
    EXPECT_EQ(partyWindow->GetDivisionWindow(), nullptr);
    EXPECT_TRUE(SentSince(from).empty());
}

TEST_F(PartyWorld, LootModeAndKillCountFromTheServer) {
    LeadParty();
    const struct {
        int mode;
        const char* line;
        uint32_t expected;
    } cases[] = {{2, "T7763", 2}, {3, "", 2}, {0, "T7010", 0}, {1, "T7009", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Deliver(0x1709, B(c.mode));
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_EQ(recordedChat->kinds.back(), 6);
        EXPECT_EQ(party->GetLootMode(), c.expected);
        EXPECT_EQ(counter->GetLootMode(), c.expected);
    }

    // 24 blinks on every fifth draw and sounds once; 25 counts against 50.
    Deliver(0x170E, fixtures::PartyKillCountBody(124));
    EXPECT_EQ(counter->GetKillCount(), 24u);
    EXPECT_EQ(counter->CountText(), "P.M.KILL x5: 24 /25");
    for (int i = 0; i < 4; ++i) counter->Draw();
    EXPECT_EQ(counter->GetCountColour(), CUIPartyKillCount::kSteady);
    EXPECT_EQ(std::count(recordedSound->sounds.begin(), recordedSound->sounds.end(), "killcount.wav"), 0);
    std::vector<uint32_t> colours;
    for (int i = 0; i < 10; ++i) {
        counter->Draw();
        colours.push_back(counter->GetCountColour());
    }
    EXPECT_NE(colours[0], colours[5]) << "the phase flips every fifth draw";
    EXPECT_EQ(std::count(colours.begin(), colours.end(), CUIPartyKillCount::kBlinkOn), 5);
    EXPECT_EQ(std::count(recordedSound->sounds.begin(), recordedSound->sounds.end(), "killcount.wav"), 1);
    Deliver(0x170E, fixtures::PartyKillCountBody(25));
    counter->Draw();
    EXPECT_EQ(counter->CountText(), "P.M.KILL x5: 25 /50");
    EXPECT_EQ(counter->GetCountColour(), CUIPartyKillCount::kSteady);

    // The party ends: loot mode back to 0 and the HUD windows close.
    Deliver(0x1707, Le32(0));
    EXPECT_EQ(party->GetLootMode(), 0u);
    EXPECT_EQ(counter->GetLootMode(), 0u);
    EXPECT_FALSE(party->IsInParty());
    EXPECT_EQ(LastLine(), "T7005");
}

TEST_F(PartyWorld, HudRowsSelectMembersAndTheHooksReadTheParty) {
    FormParty();
    // Row 1 is Faraway (out of view): selected with its last position, not targeted.
    Deliver(0x170A, fixtures::PartyPositionBody(kPartner, kFar, 10, 20, 30));
    rows->SetRect(0, 100, 0, 0);
    env.MoveMouse(10, 100 + testsupport::MiniPartyGeometry::kHeight + 5);
    env.input.m_LeftButton = 1;
    rows->OnLButtonDown();
    env.input.m_LeftButton = 0;
    EXPECT_FALSE(rows->OnLButtonUp());
    EXPECT_EQ(rows->GetSelectedMember().m_ID, kFar);
    uint32_t serial = 0;
    D3DXVECTOR3 there(0, 0, 0);
    ASSERT_TRUE(GetScrollUseHooks().partyTeleportMember(&serial, &there));
    EXPECT_EQ(serial, kFar);
    EXPECT_EQ(there.z, 30.0f);
    // Row 0 is the partner, in view: targeted.
    env.MoveMouse(10, 105);
    env.input.m_LeftButton = 1;
    rows->OnLButtonDown();
    env.input.m_LeftButton = 0;
    EXPECT_TRUE(rows->OnLButtonUp());

    // F2-F6 through the keyboard's game partner: by place in the whole list; out of view or past the end
    // changes nothing.
    InstallGameKeyboardPartner();
    me.GetBioticTarget().SetPendingTarget(HalixID2());
    for (int position : {2, 5, -1}) CKeyboardGamePartner::Get().TargetPartyMember(position);
    EXPECT_TRUE(me.GetBioticTarget().GetPendingTarget().IsNull());
    CKeyboardGamePartner::Get().TargetPartyMember(1);
    EXPECT_EQ(me.GetBioticTarget().GetPendingTarget(), partner.GetID());
    CKeyboardGamePartner::Set(nullptr);

    std::string name;
    ASSERT_TRUE(GetSkillWindowHooks().partyMemberName(kFar, &name));
    EXPECT_EQ(name, "Faraway");
    EXPECT_FALSE(GetSkillWindowHooks().partyMemberName(4242, &name));

    // The player menu's leave entry leaves through the party data.
    const size_t from = Mark();
    CPlayerFloatMenu::Hooks().leaveParty(me.GetID());
    EXPECT_FALSE(party->IsInParty());
    EXPECT_EQ(SentSince(from, 1).at(0).id, 0x1705);
}

TEST_F(PartyWorld, WithoutTheMatchingWindowOnlyTheRegistrationLineIsPrinted) {
    // The windows again with feature 129 off: no window 290.
    testsupport::ScopedFeatures noMatching{{{129, 0}}};
    recordedChat.reset();
    windows.reset();
    windows = std::make_unique<CUIWindowMgr>();
    if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
    recordedChat = std::make_unique<testsupport::RecordingChat>();
    ASSERT_EQ(windows->FindWindowById(290), nullptr);
    Deliver(0x1713, B(0));
    Deliver(0x1711, fixtures::MatchingInviteBody(1, kPartner, 0, 0, "Partner"));
    Deliver(0x1712, fixtures::MatchingAnswerBody(9, 0, "Partner"));
    Deliver(0x1710, fixtures::PartyMatchingBody(5, 0, 1, 1, 0, {}));
    EXPECT_TRUE(recordedChat->lines.empty());
    EXPECT_TRUE(CUIMsgBoxMgr::GetInstance()->GetBoxes().empty());
    Deliver(0x170F, B(0));
    EXPECT_EQ(LastLine(), "T61041");
}

// A cut body is applied with what did not come read as zeros.
TEST_F(PartyWorld, CutShortBodiesAreAppliedWithTheirTailAsZeros) {
    FormParty();
    Deliver(0x1706, fixtures::PartyLeftBody(kFar, 0).substr(0, 8));
    EXPECT_EQ(MemberIds(), (std::vector<uint32_t>{kMe, kPartner})) << "the missing exile flag reads as 0";
    Deliver(0x1704, fixtures::PartyJoinedBody(Member(5, "Short")).substr(0, 50));
    EXPECT_EQ(MemberIds(), (std::vector<uint32_t>{kMe, kPartner, 5}));
    const std::string whole = fixtures::PartyBody({Member(kMe, "Me"), Member(4, "Other")}, 1);
    Deliver(0x1703, whole.substr(0, whole.size() - 1));
    EXPECT_EQ(MemberIds(), (std::vector<uint32_t>{kMe, 4}));
}

}  // namespace
}  // namespace partytest
