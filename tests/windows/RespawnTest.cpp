/*
 * Drives the player's death and revival end to end under gtest: a state change on the hero, mouse
 * clicks, frame updates and server messages go in, and open windows, control texts, hero state and
 * the exact bytes recorded by the scripted server come out. One fixture builds the world, texts,
 * window wiring, window manager and connection in that order, and undoes the process-wide parts
 * afterwards. Tests note the server's received count, act, and then read what was sent past that
 * mark. Expected bodies are assembled by small little-endian byte helpers, so the checks do not
 * depend on the program's own writers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/ClientGlobals.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityStateHooks.h"
#include "fixtures/PvPRecordBuilder.h"
#include "fixtures/UiLayoutWriter.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "shell/MapLoginReceivers.h"
#include "shell/RespawnWiring.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/HudStatusLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CPortalTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/hud/CUIMurdererRevive.h"
#include "windows/hud/CUIRespawn.h"
#include "windows/npc/TeleportMessages.h"
#include "world/EnviornmentSystemClass.h"

namespace {

constexpr uint32_t kHeroType = 0x30100;
constexpr uint32_t kHeroId = 77;
// Set as the hero's return portal in SetUp, it comes back as the four bytes after the mode byte in
// every revive body built from it below.
constexpr int32_t kReturnPortal = 5;

// Each int is narrowed to one byte. Because bytes are appended one at a time and not read as a C
// string, zeros in the middle of a body survive.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Shifting fixes the byte order whatever the host uses: 0x1234 becomes 34 12 00 00. The top byte
// needs no mask, as shifting an unsigned 32-bit value by 24 leaves just eight bits.
std::string Le32(uint32_t v) {
    return Bytes({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF), static_cast<int>(v >> 24)});
}

// Copies the bit pattern instead of converting the value, so 1.0f becomes 00 00 80 3F and even a
// NaN can be put into a message body.
std::string F32(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    return Le32(bits);
}

// Twelve bytes in the order x, y, z; the move test cuts one byte off this to make a short body.
std::string Position(float x, float y, float z) {
    return F32(x) + F32(y) + F32(z);
}

using testsupport::ScopedFeatures;

// The local player "Hero" in a flat world, the real window manager with the program's window classes
// and the sample's respawn layout, and the real dispatcher with the program's message registration,
// connected to a scripted server (the process boundary) that records what the client sends.
class RespawnWorld : public ::testing::Test {
protected:
    void SetUp() override {
        env.dir.Write("bitmaps/interface4/UI/Revive_Revive.ui",
                      fixtures::WriteUiLayout(testsupport::RespawnLayout()));
        env.dir.Write("bitmaps/interface4/UI/Revive_Window.ui",
                      fixtures::WriteUiLayout(testsupport::RevivePlaceLayout()));
        // Together 50 and 51 give "Revive in 5 min": the space before "min" belongs to text 51,
        // while the one before the number is added by the window.
        AddText(24, "Dead");
        AddText(50, "Revive in");
        AddText(51, " min");
        savedTexts = g_pTextTable;
        // The global now points into the fixture, so TearDown has to put the saved pointer back
        // before the fixture's table is destroyed.
        g_pTextTable = &texts;

        HalixID2 id(kHeroType, kHeroId);
        D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        // The key must equal the id given to Setup, since it is what names this entity as the
        // local player. The last step of the revive button test clears it to leave nobody to
        // revive.
        world.graph.SetLocalPlayerKey(id);
        hero.SetReturnPortalId(kReturnPortal);

        InstallInterfaceWiring();
        // Both wiring calls come before the manager is built: the respawn window is looked up
        // right after construction, and nothing registers its class in between.
        InstallRespawnWiring();
        windows = std::make_unique<CUIWindowMgr>();
        // A borrowed pointer into the manager, valid until windows is reset. The cast yields null
        // if the window is absent or of another class, which the first test checks for.
        respawn = dynamic_cast<CUIRespawn*>(windows->FindWindowById(CUIRespawn::kWindowId));

        // A fatal failure here makes gtest skip the test body but still run TearDown, so the
        // cleanup must cope with a setup that stopped at this point.
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
    }

    void TearDown() override {
        g_bGameStarted = 0;
        // The windows are destroyed while their classes, the hooks, the text table and the hero
        // are still in place; the steps below then take those away.
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        // Hook tables outlive a test. The tip test's random hook captures a local vector by
        // reference, so leaving it installed would let a later draw use a dead object.
        CUIRespawn::Hooks() = CUIRespawnHooks{};
        GetPlayerHooks() = PlayerHooks{};
        GetNetEntityStateHooks() = NetEntityStateHooks{};
        // The graph was given the address of a fixture member, so the entry has to go before the
        // hero does.
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        ResetMessageFunctions();
    }

    void AddText(int32_t id, const std::string& text) { testsupport::AddText(texts, id, text); }

    // The server's message, then a leave notice whose answer (0xE002) shows that the client has read
    // both; the answer is taken off the received list again.
    void Deliver(uint16_t id, const std::string& body) {
        // In a helper, a fatal assertion returns from the helper alone; the calling test carries
        // on and reports its own failures as well.
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
        consumed = server.Received().size();
    }
    // What the client sent since the last delivery's marker (the marker answers left out).
    std::vector<testsupport::FakeMessage> SentSince(size_t from, size_t wait = 0) {
        // The starting index is the received count the test took before acting, so earlier traffic
        // does not mix with the result.
        return testsupport::SentSinceSync(server, from, wait);
    }
    std::string ControlText(int index) const {
        auto* box = dynamic_cast<CUIControlTextBox*>(respawn->GetControl(index));
        // The marker text keeps a missing control, or one that is not a text box, apart from a
        // text box that is empty, which the tip test expects.
        return box ? box->GetText() : "<none>";
    }
    // Setting the next state is just a request; processing the update event carries it out, and
    // tests expect the window open as soon as this returns. They call it repeatedly without
    // setting another state in between and rely on the window opening again each time.
    void Die() {
        hero.SetNextState(StateID(0x80002));
        hero.ProcessUpdateEvent();
    }
    void Click(int index) {
        const CUIControlBase* control = respawn->GetControl(index);
        ASSERT_NE(control, nullptr);
        // Aims at the middle of the control, taking its stored position as screen coordinates. The
        // press then goes through the window manager, so it reaches the button the way a player's
        // click would.
        env.MoveMouse(control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
        // The button state is changed before the matching handler is called, so code that polls
        // the input sees the same state as the event reports.
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
    }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    // Declared after world and therefore destroyed before it, which is why TearDown must take the
    // hero out of the graph first.
    CPlayer hero;
    std::unique_ptr<CUIWindowMgr> windows;
    CUIRespawn* respawn = nullptr;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    size_t consumed = 0;
};

// Seven bytes: mode 0, the portal id, then two zeros, which is 00 05 00 00 00 00 00 for portal 5.
const std::string kReviveBody = Bytes({0}) + Le32(kReturnPortal) + Bytes({0, 0});

TEST_F(RespawnWorld, DeathOpensTheCountdownWhoseEndSendsTheReviveOnce) {
    ASSERT_NE(respawn, nullptr);
    ASSERT_TRUE(respawn->CanOpen());
    EXPECT_FALSE(windows->IsWindowOpen(CUIRespawn::kWindowId));
    Die();
    ASSERT_TRUE(windows->IsWindowOpen(CUIRespawn::kWindowId));

    // Drawing refreshes the countdown text, so it precedes each check. Whole minutes are shown
    // with the fraction cut off: 300 / 60 gives 5, 299.9 / 60 gives 4.
    respawn->Draw();
    EXPECT_EQ(ControlText(CUIRespawn::kTitle), "Dead");
    EXPECT_EQ(ControlText(CUIRespawn::kCountdown), "Revive in 5 min");
    windows->Update(0.1f);
    respawn->Draw();
    EXPECT_EQ(ControlText(CUIRespawn::kCountdown), "Revive in 4 min") << "299.9 seconds left show 4";

    // Exactly at the limit nothing is sent; the first frame beyond sends, once.
    windows->Update(299.9f);
    // Exact equality is intended: 0.1f + 299.9f rounds to 300.0f in single precision. If it landed
    // a step above, the "nothing sent at the limit" check below would test the wrong moment.
    ASSERT_EQ(respawn->GetElapsed(), 300.0f);
    const size_t before = server.Received().size();
    EXPECT_TRUE(SentSince(before).empty());
    EXPECT_TRUE(windows->IsWindowOpen(CUIRespawn::kWindowId));
    windows->Update(0.01f);
    // A second frame past the limit gives a repeated request the chance to show up in the count.
    windows->Update(0.5f);
    const auto sent = SentSince(before, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, CUIRespawn::kReviveRequest);
    EXPECT_EQ(sent[0].body, kReviveBody);
    EXPECT_FALSE(windows->IsWindowOpen(CUIRespawn::kWindowId));

    // Revived by the server: the window does not come back, and another death starts from five minutes.
    Die();
    EXPECT_TRUE(windows->IsWindowOpen(CUIRespawn::kWindowId));
    // The elapsed time restarts with the opening; carried over from the first death, it would send
    // the next revive at once.
    EXPECT_EQ(respawn->GetElapsed(), 0.0f);
}

TEST_F(RespawnWorld, TheReviveButtonSendsTheRequestOfTheTimedStayAndCloses) {
    // Mode 3 needs both a positive stay and kind 0. So {30, 0} sends 03 05 00 00 00 00 00, while
    // kind 1, a zero stay or a negative one falls back to mode 0.
    const struct {
        int32_t staySeconds;
        int32_t stayKind;
        uint8_t mode;
    } cases[] = {{0, 0, 0}, {30, 0, 3}, {30, 1, 0}, {-4, 0, 0}};
    for (const auto& c : cases) {
        hero.SetTimedStay(c.staySeconds, c.stayKind);
        Die();
        ASSERT_TRUE(windows->IsWindowOpen(CUIRespawn::kWindowId));
        // Emptied per case so that the comparison below proves exactly one click sound for this
        // press.
        sound.sounds.clear();
        const size_t before = server.Received().size();
        Click(CUIRespawn::kReviveButton);
        const auto sent = SentSince(before, 1);
        ASSERT_EQ(sent.size(), 1u) << c.staySeconds;
        EXPECT_EQ(sent[0].body, Bytes({c.mode}) + Le32(kReturnPortal) + Bytes({0, 0})) << c.staySeconds;
        EXPECT_EQ(sound.sounds, std::vector<std::string>{"click.wav"});
        EXPECT_FALSE(windows->IsWindowOpen(CUIRespawn::kWindowId));
    }

    // After the world was left there is nobody to revive: nothing is sent.
    world.graph.SetLocalPlayerKey(HalixID2());
    const size_t before = server.Received().size();
    // Called directly because the window is already closed, so there is no button left to press.
    respawn->SendRevive();
    EXPECT_TRUE(SentSince(before).empty());
}

TEST_F(RespawnWorld, TipsComeFromTheRangeWithLowIdsMoreLikely) {
    for (int32_t id = 1910002; id <= 1910005; ++id) AddText(id, "tip " + std::to_string(id));
    AddText(1910035, "effect tip");
    std::vector<int32_t> draws;
    // Hands out the queued numbers in order and falls back to 0 once they run out, so an unplanned
    // draw still gives a repeatable result.
    CUIRespawn::Hooks().random = [&] {
        const int32_t v = draws.empty() ? 0 : draws.front();
        if (!draws.empty()) draws.erase(draws.begin());
        return v;
    };
    {
        // Kept in its own block so that this override ends before the next one turns the same
        // feature on. With 107 off the tip id is -1 and the text stays empty.
        ScopedFeatures off{{107, 0}};
        Die();
        EXPECT_EQ(respawn->GetTipId(), -1);
        EXPECT_EQ(ControlText(CUIRespawn::kTipText), "");
        windows->CloseWindowById(CUIRespawn::kWindowId);
    }
    ScopedFeatures on{{107, 1}, {146, 1}};
    // Four texts: |r1 - r2| / 32767 x 3, truncated.
    const struct {
        int32_t r1, r2, tip;
    } cases[] = {{0, 0, 1910002},
                 {32767, 0, 1910005},
                 {0, 32767, 1910005},
                 {20000, 0, 1910003},
                 {100, 32000, 1910004}};
    // For 20000 and 0, 20000 / 32767 x 3 is 1.83, so index 1 and tip 1910003; for 100 and 32000 it
    // is 2.92, so index 2. Small differences between two even draws are more common than large
    // ones, which favours low ids, and just the full difference of 32767 reaches the last text.
    for (const auto& c : cases) {
        draws = {c.r1, c.r2};
        Die();
        EXPECT_EQ(respawn->GetTipId(), c.tip) << c.r1 << " " << c.r2;
        EXPECT_EQ(ControlText(CUIRespawn::kTipText), "tip " + std::to_string(c.tip));
        windows->CloseWindowById(CUIRespawn::kWindowId);
    }

    // Thirty tips per opening; the 31st press changes nothing until the window is shown again.
    Die();
    EXPECT_EQ(respawn->GetTipCount(), 1);
    // The opening itself counts as the first tip, so 29 presses reach the limit of thirty and the
    // remaining 11 must leave the count alone. Both buttons take turns and share that one count.
    for (int i = 0; i < 40; ++i) {
        draws = {32767, 0};
        Click(i % 2 ? CUIRespawn::kTipButtonA : CUIRespawn::kTipButtonB);
    }
    EXPECT_EQ(respawn->GetTipCount(), CUIRespawn::kMaxTipsShown);
    EXPECT_TRUE(windows->IsWindowOpen(CUIRespawn::kWindowId));
    windows->CloseWindowById(CUIRespawn::kWindowId);

    // Under one of the two skill effects the tips come from their own range, one text long.
    GetNetEntityStateHooks().hasSkillEffect = [](const NetEntityClass2*, uint32_t skill) {
        return skill == 40975;
    };
    // The widest draw would pick the last of four texts; with a single text the factor is 0, so
    // the index stays 0 and 1910035 is shown.
    draws = {32767, 0};
    Die();
    EXPECT_EQ(respawn->GetTipId(), 1910035);
    EXPECT_EQ(ControlText(CUIRespawn::kTipText), "effect tip");
}

TEST_F(RespawnWorld, InTheFixedPvPModeAnUnknownReturnPortalGivesWayToTheMurdererWindow) {
    CPortalTable portals(nullptr);
    portals.AddPortal("PORTAL_HOME", {100, 50, 100});
    portals.RegisterPortalId("PORTAL_HOME", kReturnPortal);
    // The fixed mode is what makes the return portal matter here; the other tests die without any
    // portal table and keep the respawn window.
    hero.GetPvPSystem()->SetOpponentAndMode(0, CPvPModeTimer::kFixed, 0);

    Die();
    // One frame passes before each look, so a switch to the other window has had its chance to
    // happen.
    windows->Update(0.1f);
    EXPECT_TRUE(windows->IsWindowOpen(CUIRespawn::kWindowId)) << "the table lists the return portal";
    windows->CloseWindowById(CUIRespawn::kWindowId);

    // A random portal's positions are portal records too.
    portals.AddPortal("RANDOM_PORTAL_FISHING_AREA", {10, 0, 10});
    portals.AddPortal("RANDOM_PORTAL_FISHING_AREA", {20, 0, 20});
    portals.RegisterPortalId("RANDOM_PORTAL_FISHING_AREA", 88);
    hero.SetReturnPortalId(88);
    Die();
    windows->Update(0.1f);
    EXPECT_TRUE(windows->IsWindowOpen(CUIRespawn::kWindowId)) << "a random return portal";
    windows->CloseWindowById(CUIRespawn::kWindowId);

    // No portal was registered under 99, so after the frame the murderer window stands in place of
    // the respawn window.
    hero.SetReturnPortalId(99);
    Die();
    windows->Update(0.1f);
    EXPECT_FALSE(windows->IsWindowOpen(CUIRespawn::kWindowId));
    EXPECT_TRUE(windows->IsWindowOpen(CUIRespawn::kMurdererReviveWindow));
}

// The revive places are the portal table's named places whose names the texts of the player's mode list;
// the choice is sent as the revive and the revive place, once, and becomes the return portal.
TEST_F(RespawnWorld, TheMurdererPicksARevivePlaceOrGetsTheFirstWhenTheTimeRunsOut) {
    AddText(151, "Lumen");
    AddText(152, "Harbor");
    AddText(156, "Exile gate");
    CPortalTable portals(nullptr);
    portals.m_ListA = {{11, "Lumen"}, {12, "Nowhere"}, {13, "Harbor"}, {14, "Exile gate"}};
    windows->OpenWindowById(CUIMurdererRevive::kWindowId, 0);
    auto* revive = dynamic_cast<CUIMurdererRevive*>(windows->FindWindowById(CUIMurdererRevive::kWindowId));
    ASSERT_NE(revive, nullptr);
    ASSERT_TRUE(windows->IsWindowOpen(CUIMurdererRevive::kWindowId));
    // Lumen and Harbor match texts 151 and 152. Nowhere matches no text and Exile gate belongs to
    // the other name set, so both are skipped and index 1 holds id 13, not 12.
    ASSERT_EQ(revive->GetPlaceCount(), 2);
    EXPECT_EQ(revive->GetPlaceId(1), 13);
    auto* list = dynamic_cast<CUIControlListBox*>(revive->GetControl(CUIMurdererRevive::kList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetRowCount(), 2);
    auto text = [&] {
        // Draws first, so that the text read reflects the time passed so far.
        revive->Draw();
        auto* box = dynamic_cast<CUIControlTextBox*>(revive->GetControl(CUIMurdererRevive::kTimeText));
        return box ? box->GetText() : "<none>";
    };
    EXPECT_EQ(text(), "Revive in 5 min");
    windows->Update(60.0f);
    EXPECT_EQ(text(), "Revive in 4 min");

    size_t before = server.Received().size();
    // Row numbers follow the place list, so row 1 is Harbor and 13 is the id expected in both
    // messages.
    list->SetSelectedIndex(1);
    const CUIControlBase* ok = revive->GetControl(CUIMurdererRevive::kOk);
    env.MoveMouse(ok->m_X + 4, ok->m_Y + 4);
    revive->OnLButtonDown();
    revive->OnLButtonUp();
    // A second full click before any frame update checks that the choice is spent by the first
    // one, even though the closing is checked after the next update.
    revive->OnLButtonDown();
    revive->OnLButtonUp();
    auto sent = SentSince(before, 2);
    ASSERT_EQ(sent.size(), 2u) << "one choice per opening";
    EXPECT_EQ(sent[0].id, 0x8001);
    EXPECT_EQ(sent[0].body, Bytes({0}) + Le32(13) + Bytes({0, 0}));
    EXPECT_EQ(sent[1].id, 0x180D);
    EXPECT_EQ(sent[1].body, Le32(13) + Le32(0));
    EXPECT_EQ(hero.GetReturnPortalId(), 13);
    windows->Update(0.1f);
    EXPECT_FALSE(windows->IsWindowOpen(CUIMurdererRevive::kWindowId));

    // The other name set; nobody chooses: past the limit the first place is taken, once.
    hero.SetPlayerFlags(1);
    windows->OpenWindowById(CUIMurdererRevive::kWindowId, 0);
    ASSERT_EQ(revive->GetPlaceCount(), 1);
    EXPECT_EQ(revive->GetPlaceId(0), 14);
    before = server.Received().size();
    // The time of the first opening does not carry over: 300.0 counted from this opening sits
    // exactly at the limit, and the next 0.1 goes past it.
    revive->Update(300.0f);
    EXPECT_TRUE(SentSince(before).empty()) << "exactly at the limit nothing happens";
    revive->Update(0.1f);
    // Repeated past the limit to show that the automatic choice is sent once, as a pair of
    // messages.
    revive->Update(0.1f);
    sent = SentSince(before, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, Bytes({0}) + Le32(14) + Bytes({0, 0}));
    EXPECT_EQ(hero.GetReturnPortalId(), 13) << "running out of time stores no revive place";
    windows->Update(0.1f);
    EXPECT_FALSE(windows->IsWindowOpen(CUIMurdererRevive::kWindowId));
}

TEST_F(RespawnWorld, ServerMovesTheLocalPlayerOnlyWithANoticeCode) {
    const D3DXVECTOR3 start = hero.GetPosition();
    for (uint16_t id : {0x1305, 0x8002}) {
        // A leading byte of 0 leaves the player where he is, although the position itself is
        // valid.
        Deliver(id, Bytes({0}) + Position(3000, 900, 3000));
        EXPECT_FLOAT_EQ(hero.GetPosition().x, start.x) << std::hex << id;
        // Short bodies and positions outside the world are dropped.
        Deliver(id, Bytes({8}) + Position(3000, 900, 3000).substr(0, 11));
        // NaN compares false with every bound, so a check that merely looks for values too small
        // or too large would let it through. The next two are finite but far outside the world,
        // one per direction and on different axes.
        Deliver(id, Bytes({8}) + Position(std::numeric_limits<float>::quiet_NaN(), 900, 3000));
        Deliver(id, Bytes({8}) + Position(3000, 1e12f, 3000));
        Deliver(id, Bytes({8}) + Position(3000, 900, -3e38f));
        EXPECT_FLOAT_EQ(hero.GetPosition().x, start.x) << std::hex << id;
    }
    // The same code with a valid position does move the player, so the drops above came from the
    // bodies and not from a dead receiver.
    Deliver(0x8002, Bytes({8}) + Position(3000, 900, 3000));
    EXPECT_FLOAT_EQ(hero.GetPosition().x, 3000.0f);
    EXPECT_FLOAT_EQ(hero.GetPosition().y, testsupport::FlatGround::kGround) << "grounded";
}

TEST_F(RespawnWorld, WarpAndPvPTeleportRepliesMoveThePlayerAndAnswer) {
    // A failed warp reply sends nothing; a good one moves the player and reports the grounded point.
    size_t before = server.Received().size();
    Deliver(0x160E, Bytes({1, 0x34, 0x12}) + Position(2000, 700, 2500));
    EXPECT_TRUE(SentSince(before).empty());
    before = server.Received().size();
    Deliver(0x160E, Bytes({0, 0x34, 0x12}) + Position(2000, 700, 2500));
    auto sent = SentSince(before, 2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x8002);
    // The two bytes 34 12 of the reply are read as 0x1234 and go back widened to four bytes. The
    // height is the ground's, not the 700 the server sent.
    EXPECT_EQ(sent[0].body,
              Position(2000, testsupport::FlatGround::kGround, 2500) + Bytes({14}) + Le32(0x1234) + Le32(0));
    EXPECT_FLOAT_EQ(hero.GetPosition().z, 2500.0f);

    // The PvP teleport: refused, nothing; accepted, the move and the chase request with the chosen id.
    hero.GetPvPSystem()->SetChaseId(4242);
    before = server.Received().size();
    Deliver(0x1303, Bytes({3}) + Position(4000, 50, 4000));
    EXPECT_TRUE(SentSince(before).empty());
    before = server.Received().size();
    Deliver(0x1303, Bytes({0}) + Position(4000, 50, 4000));
    sent = SentSince(before, 2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, TeleportIds::kChaseRequest);
    EXPECT_EQ(sent[0].body, Le32(4242));
    EXPECT_FLOAT_EQ(hero.GetPosition().x, 4000.0f);
}

TEST_F(RespawnWorld, WorldClockAndTheWriters) {
    // It is not handed to the dispatcher here, yet the message changes it, so it has to exist
    // before the delivery.
    EnviornmentSystemClass environment;
    Deliver(0x181C, Bytes({21, 45, 7}));
    EXPECT_EQ(environment.GetHour(), 21);
    EXPECT_EQ(environment.GetMinute(), 45);
    EXPECT_EQ(environment.GetSecond(), 7);
    Deliver(0x181C, Bytes({3}));  // cut: nothing changes
    EXPECT_EQ(environment.GetHour(), 21);

    // The three requests go out byte for byte as the caller built them.
    const WarpRequest warp{1.0f, 2.0f, 3.0f, 9, 77, 0};
    const float placed[3] = {5.0f, 6.0f, 7.0f};
    const size_t before = server.Received().size();
    // No length is passed, so the message id decides how many bytes are taken from the pointer: 21
    // for the warp, with no padding after the single byte 9, and 12 for the three floats.
    disposer.SendProtocol(0x8002, &warp);
    disposer.SendProtocol(0x1B02, placed);
    const auto sent = SentSince(before, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, Position(1, 2, 3) + Bytes({9}) + Le32(77) + Le32(0));
    EXPECT_EQ(sent[1].body, Position(5, 6, 7));
}

TEST_F(RespawnWorld, PvPListsAndStateFromTheServerReachTheLocalPlayersSystem) {
    MapLoginReceivers receivers;  // installs the social messages' links, the PvP state among them
    fixtures::PvPRecordFields first, second;
    first.serial = 31;
    first.name = std::string(25, 'K');  // fills its field with no NUL
    first.secondText = "Order";
    second.serial = 32;
    second.name = "Mira";
    second.flagD = 1;
    const std::vector<uint8_t> block = fixtures::BuildPvPRecordBlock({first, second});
    // Six header bytes come before the records, and zeros fill the body up to its fixed length.
    // Selector 0 fills the death list, selector 1 the kill list.
    auto body = [&](uint8_t selector, uint32_t count) {
        std::string b = Bytes({0, selector}) + Le32(count) + std::string(block.begin(), block.end());
        b.resize(2956, '\0');
        return b;
    };
    // A count beyond the 50 records the body holds keeps the 50; the zero records beyond the two sent
    // all share serial 0, so one of them is kept.
    Deliver(0x1A01, body(0, 1000));
    CClientPvPSystem& pvp = *hero.GetPvPSystem();
    EXPECT_TRUE(pvp.AreListsReady());
    // Serials 31, 32 and the shared 0 make three.
    EXPECT_EQ(pvp.GetRecordLists().Deaths().GetCount(), 3u);
    PvPRecord r;
    ASSERT_TRUE(pvp.GetDeathRecord(0, &r));
    // Of the 25 letters sent, the field keeps 20; reading has to stop at the field's end, as no
    // terminator marks it.
    EXPECT_EQ(r.GetName(), std::string(20, 'K'));
    EXPECT_EQ(r.GetSecondText(), "Order");
    EXPECT_TRUE(pvp.FindDeathRecord(32, &r));
    EXPECT_FALSE(pvp.IsDeathRecordOpen(32));
    // The block still holds two records, but the count of 1 limits the list to the first.
    Deliver(0x1A01, body(1, 1));
    EXPECT_EQ(pvp.GetRecordLists().Kills().GetCount(), 1u);

    // The PK state: mode 3 with its own seconds stays, whatever the time.
    Deliver(0x1A02, Le32(9) + Bytes({3}) + Le32(600));
    EXPECT_EQ(GetEntityPvPMode(&hero), CPvPModeTimer::kFixed);
    EXPECT_EQ(pvp.GetPkPoints(), 9u);
}

}  // namespace
