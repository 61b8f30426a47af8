// The two-card room game's windows on the program's own wiring: the frame shows the page of the room state,
// the dialogs send the create and enter requests, the seat view sends the room's requests.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "shell/CompositionRoot.h"
#include "support/CardGameLayouts.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/SyncedDelivery.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/KeyBindingClass.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/minigames/CUIVietnamGame1Windows.h"
#include "windows/minigames/CVietnamGame1Doc.h"

namespace roomgamewindowstest {

constexpr uint32_t kPlayerType = 0x30100;
constexpr int32_t kMe = 7;
constexpr int32_t kAnn = 9;

std::string Le(int64_t v, int bytes) {
    std::string out(static_cast<size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}
std::string Ids(std::initializer_list<int32_t> ids) {
    std::string out;
    for (int32_t id : ids) out += Le(id, 4);
    return out;
}
std::string Field(const std::string& text, size_t size) {
    std::string field = text;
    field.resize(size, '\0');
    return field;
}

struct RoomMainWindow {
    static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return win32::DefWindowProc(window, message, wParam, lParam);
    }
    RoomMainWindow() {
        win32::ResetMessageQueue();
        win32::WNDCLASS cls;
        cls.lpfnWndProc = &Proc;
        cls.lpszClassName = "RoomGameTestMain";
        win32::RegisterClass(cls);
        main = win32::CreateWindowEx(0, "RoomGameTestMain", "main", 0, 0, 0, 1024, 768, nullptr, nullptr);
        g_hWnd = main;
        keys = std::make_unique<KeyBindingClass>();
        pool = std::make_unique<EditTextInputPoolClass>();
    }
    ~RoomMainWindow() {
        pool.reset();
        keys.reset();
        win32::DestroyWindow(main);
        g_hWnd = nullptr;
        win32::ResetMessageQueue();
    }
    HWND main = nullptr;
    std::unique_ptr<KeyBindingClass> keys;
    std::unique_ptr<EditTextInputPoolClass> pool;
};

class RoomGameWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteRoomGameLayouts(env.dir.Path());
        const HalixID2 key(kPlayerType, kMe);
        const D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        me.Setup(&key, "Me", &pos, &rot, &scale, 0, StateID(0x60006));
        me.m_MiniGameMoney = 800;
        world.graph.AddEntity(&me);
        world.graph.SetLocalPlayerKey(key);
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
    }
    void TearDown() override {
        boxes.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        world.graph.RemoveEntity(&me);
        world.graph.SetLocalPlayerKey(HalixID2());
        ResetMessageFunctions();
    }
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    std::vector<testsupport::FakeMessage> SentAfter(size_t from, size_t wait) {
        return testsupport::SentSinceSync(server, from, wait);
    }
    bool Open(int32_t id) {
        windows->Update(0.0f);
        windows->Draw();
        return windows->IsWindowOpen(id);
    }
    void Type(int32_t window, int control, const std::string& text) {
        auto* box = dynamic_cast<CUIControlEditBox*>(windows->FindWindowById(window)->GetControl(control));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->GetEditControl(), nullptr);
        box->GetEditControl()->SetText(text);
    }
    CUIVietnamGame1Seats* Seats() { return CUIVietnamGame1Seats::Find(); }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    RoomMainWindow mainWindow;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    CPlayer me;
    CVietnamGame1Doc doc;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
};

TEST_F(RoomGameWindowsTest, TheCreateDialogSendsTitleAndStakeAndTheRoomOpensOnTheSeatView) {
    doc.OpenCreateDialog();
    ASSERT_TRUE(Open(CUIVietnamGame1Frame::kWindowId));
    EXPECT_TRUE(Open(CUIVietnamGame1Create::kWindowId));
    CUIVietnamGame1Create* create = CUIVietnamGame1Create::Find();
    ASSERT_NE(create, nullptr);

    // Nothing goes out for a stake that is no whole number above 0, or without a title.
    const struct {
        std::string title, stake;
    } refused[] = {{"Table", "12a"}, {"Table", "0"}, {"Table", "-5"}, {"", "100"}, {"Table", ""}};
    size_t from = server.Received().size();
    for (const auto& r : refused) {
        Type(CUIVietnamGame1Create::kWindowId, CUIVietnamGame1Create::kTitleEdit, r.title);
        Type(CUIVietnamGame1Create::kWindowId, CUIVietnamGame1Create::kStakeEdit, r.stake);
        EXPECT_FALSE(create->SendCreate()) << r.title << "/" << r.stake;
    }
    EXPECT_TRUE(SentAfter(from, 0).empty());

    Type(CUIVietnamGame1Create::kWindowId, CUIVietnamGame1Create::kTitleEdit, "Table");
    Type(CUIVietnamGame1Create::kWindowId, CUIVietnamGame1Create::kStakeEdit, " 5000000000 ");
    ASSERT_TRUE(create->SendCreate());
    const auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x0316);
    EXPECT_EQ(sent[0].body, Le(5000000000LL, 8) + Field("Table", 51));

    // The reply seats the creator; the room facts take the dialog's title and stake.
    Deliver(0x0316, Le(0, 1));
    EXPECT_EQ(doc.GetState(), 7);
    EXPECT_FALSE(Open(CUIVietnamGame1Create::kWindowId));
    EXPECT_TRUE(Open(CUIVietnamGame1Seats::kWindowId));
    EXPECT_EQ(CUIVietnamGame1Frame::Find()->GetShownPage(), CUIVietnamGame1Seats::kWindowId);
    const WolnampongRoomFacts facts = doc.GetRoomFacts(kMe);
    EXPECT_EQ(facts.leaderId, kMe);
    EXPECT_EQ(facts.title, "Table");
    EXPECT_EQ(facts.stakes, 5000000000LL);
    EXPECT_EQ(Seats()->SeatOfWidget(0), 0);
    EXPECT_EQ(Seats()->SeatOfWidget(4), 4);
    EXPECT_EQ(CUIVietnamGame1Seats::SeatLine(doc, 0), "[7] 800 seated");

    // The leader starts the room.
    from = server.Received().size();
    ASSERT_TRUE(Seats()->SendStart());
    const auto started = SentAfter(from, 1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].id, 0x031D);
    EXPECT_TRUE(started[0].body.empty());
}

TEST_F(RoomGameWindowsTest, TheSeatViewTurnsAroundTheOwnSeatAndBetsOnlyInTurn) {
    me.GetBioticTarget().SetCurrentTarget(HalixID2(kPlayerType, kAnn));
    doc.OpenEnterDialog();
    EXPECT_TRUE(Open(CUIVietnamGame1Enter::kWindowId));
    size_t from = server.Received().size();
    auto* enter =
        dynamic_cast<CUIVietnamGame1Enter*>(windows->FindWindowById(CUIVietnamGame1Enter::kWindowId));
    ASSERT_NE(enter, nullptr);
    ASSERT_TRUE(enter->SendEnter());
    auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x0318);
    EXPECT_EQ(sent[0].body, Le(kAnn, 4));

    // Seated third of five: the own widget shows seat 2, the others 3, 4, 0 and 1.
    Deliver(0x0318, Le(0, 1) + Ids({kAnn, 0, kMe, 0, 0}));
    EXPECT_TRUE(Open(CUIVietnamGame1Seats::kWindowId));
    const int32_t expected[5] = {2, 3, 4, 0, 1};
    for (int widget = 0; widget < 5; ++widget) EXPECT_EQ(Seats()->SeatOfWidget(widget), expected[widget]);

    // Not the leader: no start. Not the player's turn: no bet and no give-up.
    from = server.Received().size();
    EXPECT_FALSE(Seats()->SendStart());
    Type(CUIVietnamGame1Seats::kWindowId, CUIVietnamGame1Seats::kBetEdit, "300");
    EXPECT_FALSE(Seats()->SendBet());
    EXPECT_FALSE(Seats()->SendGiveUp());
    EXPECT_TRUE(SentAfter(from, 0).empty());

    Deliver(0x0321, Le(kMe, 4));
    Type(CUIVietnamGame1Seats::kWindowId, CUIVietnamGame1Seats::kBetEdit, "30x");
    EXPECT_FALSE(Seats()->SendBet()) << "no whole number";
    Type(CUIVietnamGame1Seats::kWindowId, CUIVietnamGame1Seats::kBetEdit, "300");
    ASSERT_TRUE(Seats()->SendBet());
    ASSERT_TRUE(Seats()->SendGiveUp());
    ASSERT_TRUE(Seats()->SendReserveLeave());
    sent = SentAfter(from, 3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].id, 0x0322);
    EXPECT_EQ(sent[0].body, Le(300, 8));
    EXPECT_EQ(sent[1].id, 0x0324);
    EXPECT_TRUE(sent[1].body.empty());
    EXPECT_EQ(sent[2].id, 0x0326);
    EXPECT_TRUE(sent[2].body.empty());

    // The own leave closes the seat view and the frame.
    Deliver(0x031B, Ids({0, 0, kMe, 0, 0}));
    EXPECT_EQ(doc.GetState(), 0);
    EXPECT_FALSE(Open(CUIVietnamGame1Seats::kWindowId));
    EXPECT_FALSE(Open(CUIVietnamGame1Frame::kWindowId));
}

TEST_F(RoomGameWindowsTest, CancelLeavesTheDialogAndWithoutATargetNothingIsJoined) {
    doc.OpenEnterDialog();
    auto* enter =
        dynamic_cast<CUIVietnamGame1Enter*>(windows->FindWindowById(CUIVietnamGame1Enter::kWindowId));
    ASSERT_NE(enter, nullptr);
    const size_t from = server.Received().size();
    EXPECT_FALSE(enter->SendEnter());
    EXPECT_TRUE(SentAfter(from, 0).empty());
    ASSERT_TRUE(Open(CUIVietnamGame1Enter::kWindowId));
    doc.LeaveDialog();
    EXPECT_EQ(doc.GetState(), 0);
    EXPECT_FALSE(Open(CUIVietnamGame1Enter::kWindowId));
    EXPECT_FALSE(Open(CUIVietnamGame1Frame::kWindowId));
}

}  // namespace roomgamewindowstest
