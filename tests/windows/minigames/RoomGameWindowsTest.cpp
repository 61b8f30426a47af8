// The two-card room game on the program's own wiring: the client builds none of its windows, so the developer
// keys and a whole round of room messages keep the room's state without a window and without a request.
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
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/SyncedDelivery.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/KeyBindingClass.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/minigames/CVietnamGame1Doc.h"

namespace roomgamewindowstest {

constexpr uint32_t kPlayerType = 0x30100;
constexpr int32_t kMe = 7;
constexpr int32_t kAnn = 9;

// Writes the low byte of v first: Le(50, 8) is 0x32 and then seven zero bytes. bytes must not
// exceed 8, since the shift would otherwise reach the full 64 bits of v.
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

// Main window for code that reads g_hWnd. The constructor publishes the handle before it makes the
// key bindings and the text input pool, and the destructor goes back through those steps in
// reverse.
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
        // Reset by hand, because members are destroyed only after the destructor body, and by then
        // the window is gone and g_hWnd is null.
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
        const HalixID2 key(kPlayerType, kMe);
        const D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        me.Setup(&key, "Me", &pos, &rot, &scale, 0, StateID(0x60006));
        // The create reply carries no money, so the 800 later seen in seat 0 has to come from
        // here.
        me.m_MiniGameMoney = 800;
        world.graph.AddEntity(&me);
        world.graph.SetLocalPlayerKey(key);
        // Clearing comes before the two install calls, so that it cannot drop window classes they
        // register; the manager is created once the wiring is in place.
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        // boxes stays null when a message box manager already exists, and TearDown then leaves
        // that one alone.
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
    }
    void TearDown() override {
        boxes.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        // world is declared before me, so me is destroyed first and has to leave the graph while
        // both still exist.
        world.graph.RemoveEntity(&me);
        world.graph.SetLocalPlayerKey(HalixID2());
        ResetMessageFunctions();
    }
    // The ASSERT returns from this helper alone: a failed delivery is reported, but the calling
    // test goes on with its next line.
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    std::vector<testsupport::FakeMessage> SentAfter(size_t from, size_t wait) {
        return testsupport::SentSinceSync(server, from, wait);
    }
    // No window of the game exists, none is open, and none of the game's requests went out.
    void ExpectNoRoomWindow(size_t sentBefore) {
        windows->Update(0.0f);
        windows->Draw();
        for (int32_t id = 235; id <= 240; ++id) {
            EXPECT_EQ(windows->FindWindowById(id), nullptr) << id;
            EXPECT_FALSE(windows->IsWindowOpen(id)) << id;
        }
        // sentBefore is a message count taken earlier, so the loop sees what was sent since. Ids
        // 0x0316 to 0x0327, both included, fail the test; other traffic is let through.
        for (const auto& sent : SentAfter(sentBefore, 0))
            EXPECT_TRUE(sent.id < 0x0316 || sent.id > 0x0327) << sent.id;
    }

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

TEST_F(RoomGameWindowsTest, TheDeveloperKeysOpenNoWindow) {
    const size_t from = server.Received().size();
    doc.OpenCreateDialog();
    EXPECT_EQ(doc.GetState(), 1);
    ExpectNoRoomWindow(from);

    me.GetBioticTarget().SetCurrentTarget(HalixID2(kPlayerType, kAnn));
    // The room leader comes from the current target: with id 9 selected, leaderId becomes 9.
    doc.OpenEnterDialog();
    EXPECT_EQ(doc.GetState(), 2);
    EXPECT_EQ(doc.GetRoomFacts(kMe).leaderId, kAnn);
    ExpectNoRoomWindow(from);
}

TEST_F(RoomGameWindowsTest, ARoundOfRoomMessagesKeepsTheStateWithoutAWindow) {
    const size_t from = server.Received().size();
    doc.OpenCreateDialog();
    Deliver(0x0316, Le(0, 1));
    EXPECT_EQ(doc.GetState(), 7);
    EXPECT_EQ(doc.GetPlayer(0)->m_PlayerId, kMe);
    EXPECT_EQ(doc.GetPlayer(0)->m_Money, 800);
    EXPECT_TRUE(doc.GetRoomFacts(kMe).title.empty()) << "no create dialog to take a title from";
    ExpectNoRoomWindow(from);

    Deliver(0x0319, Ids({0, kAnn, 0, 0, 0}));
    // The body is 72 bytes: an 8-byte stake, a 4-byte id, then five 12-byte records of player id
    // and money. Two records are filled in, and the 36 zero bytes are the other three.
    Deliver(0x031E, Le(50, 8) + Le(kMe, 4) + Le(kMe, 4) + Le(700, 8) + Le(kAnn, 4) + Le(900, 8) +
                        std::string(36, '\0'));
    EXPECT_EQ(doc.GetState(), 9);
    Deliver(0x031F, Le(kMe, 4) + std::string("\x01\x05\x02\x07", 4));
    Deliver(0x0321, Le(kMe, 4));
    EXPECT_EQ(doc.GetPlayer(0)->m_SeatState, 5);
    // After the player id come the drawn card in two bytes, the stakes byte, the room stake of 150
    // and the player's money. That last value is taken as sent: the seat shows 400, not 700 less
    // some bet.
    Deliver(0x0323, Le(kMe, 4) + std::string("\x03\x09\x02", 3) + Le(150, 8) + Le(400, 8));
    EXPECT_EQ(doc.GetPlayer(0)->m_SeatState, 6);
    EXPECT_EQ(doc.GetPlayer(0)->m_Money, 400);
    Deliver(0x0325, Le(kAnn, 4));
    Deliver(0x0327, Le(kMe, 4));
    ExpectNoRoomWindow(from);

    // The own leave ends the room; still nothing to close.
    Deliver(0x031B, Ids({kMe, 0, 0, 0, 0}));
    EXPECT_EQ(doc.GetState(), 0);
    EXPECT_EQ(doc.GetPlayer(0)->m_PlayerId, 0);
    ExpectNoRoomWindow(from);
}

}  // namespace roomgamewindowstest
