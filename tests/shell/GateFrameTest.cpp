/*
 * Runs the gate frame against a fake gate server and checks what it connects, sends, shows and
 * loads. Constructing a GateDocFrameClass2 does the connecting, so each test sets the globals it
 * depends on (login address and port, restart flag, LOCALMODE) before it builds the frame. After
 * that Update moves the frame through its sheets, and the results are read back from the server's
 * wire, the message box recorder, the disposer and the log. The fixture resets the shared globals
 * around each test because they outlive it.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/LoginState.h"
#include "fixtures/TableWriter.h"
#include "frontend/CLoadingSheet.h"
#include "frontend/HalixClientThread.h"
#include "frontend/SheetListClass.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/LoginValues.h"
#include "net/NetMessageBoxes.h"
#include "net/ScreenChangeRequest.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Time.h"
#include "shell/GameDocFrameClass.h"
#include "shell/GateDocFrameClass2.h"
#include "support/BugReportCapture.h"
#include "support/FakeGateServer.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "tables/CTextTable.h"

namespace {

// A port nothing listens on: bound, then closed.
uint16_t GateFrameClosedPort() {
    // The port in the address stays zero, so bind lets the system pick a free one and getsockname
    // reads back which it was.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // getsockname fills in the port in network byte order, while the login state takes it in host
    // order. Port 8080 is 0x1F90 and would read as 0x901F on a little-endian machine without the
    // conversion.
    return ntohs(addr.sin_port);
}

class GateFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variables have to be installed before a frame is built, because the constructor
        // already acts on LOCALMODE.
        CVariableManagerClass::SetInstance(&variables);
        NetMessageBoxes::Recorder().Reset();
        CServerPacketManager::ResetMessageCipher();
        // Saved before the address and port below are overwritten, so that TearDown can put the
        // old login back.
        savedLogin = g_LoginState;
        g_bGateRestart = 0;
        g_SelectedCharacterNumber = 0;
        // This runs again before every test in the same process, so registering repeatedly must
        // still give 712.
        ASSERT_EQ(RegisterAllProtocols(), 712);
        g_LoginState.gateAddress = "127.0.0.1";
        g_LoginState.gatePort = gate.Port();
    }
    void TearDown() override {
        g_LoginState = savedLogin;
        g_bGateRestart = 0;
        g_SelectedCharacterNumber = 0;
        NetMessageBoxes::Recorder().Reset();
        CServerPacketManager::ResetMessageCipher();
        // The fixture's variables are destroyed after TearDown, so the global pointer to them is
        // cleared first.
        CVariableManagerClass::SetInstance(nullptr);
    }

    // The loading picture's 3 seconds pass on this clock.
    testsupport::ManualClock clock;
    CVariableManagerClass variables;
    LoginState savedLogin;
    // Declared before the pool and the disposer, so it is destroyed after them: the client side
    // goes away while the server still exists. It is also built before SetUp, which reads its
    // port.
    testsupport::FakeGateServer gate;
    CProtocolDataPool pool{300, 50};
    CDisposer disposer{0};
};

TEST_F(GateFrameTest, ConnectsToTheChosenGateAndAsksForTheKey) {
    CServerPacketManager* before = disposer.Current();
    // SetUp leaves the cipher without a key, so one is planted here; otherwise the HasKey check
    // below would pass even if the frame cleared nothing.
    ASSERT_TRUE(CServerPacketManager::SetMessageCipherKey("last session", 12));
    GateDocFrameClass2 frame(5);
    EXPECT_EQ(frame.GetFrameId(), 5);
    EXPECT_NE(disposer.Current(), before);
    EXPECT_FALSE(CServerPacketManager::MessageCipher().HasKey()) << "the last session's key is gone";
    ASSERT_TRUE(gate.Wire().WaitForMessages(1));
    // The key request is the first thing on the wire, and it has an empty body.
    EXPECT_EQ(gate.Wire().Received()[0], (testsupport::FakeMessage{0x2001, ""}));
    EXPECT_TRUE(NetMessageBoxes::Recorder().Boxes().empty());
    // The scene points are in place; the camera point is where the world loads.
    EXPECT_FLOAT_EQ(frame.GetScenePoint(5).z, 609614.0f);
    EXPECT_FLOAT_EQ(frame.GetScenePoint(25).y, 3.193646f);
}

TEST_F(GateFrameTest, AFailedConnectShowsBox3901AndSendsNoKeyRequest) {
    // The sheets' windows report their missing layouts too; only the connect report counts here.
    testsupport::BugReportCapture reports;
    // Overrides the port from SetUp, and must come before the frame because the constructor
    // connects at once.
    g_LoginState.gatePort = GateFrameClosedPort();
    GateDocFrameClass2 frame(5);
    ASSERT_EQ(NetMessageBoxes::Recorder().Boxes().size(), 1u);
    EXPECT_EQ(NetMessageBoxes::Recorder().Boxes()[0].key, HalixID2(0x10000, 3901));
    EXPECT_EQ(reports.Count("Gate connect fail"), 1u);
    // The failed connect still leaves a manager in the disposer, but one without a client. The
    // manager itself goes with the next Update.
    EXPECT_EQ(disposer.Current()->Client(), nullptr);
    // From the next tick on both connections are dropped while the box is up.
    frame.Update(1.0);
    EXPECT_EQ(disposer.Current(), nullptr);
}

TEST_F(GateFrameTest, TheRestartFlagKeepsTheConnectionOnceAndIsCleared) {
    g_bGateRestart = 1;
    CServerPacketManager* before = disposer.Current();
    ASSERT_TRUE(CServerPacketManager::SetMessageCipherKey("game session", 12));
    {
        // The inner scope destroys the first frame before the second is built, so that the two
        // never overlap.
        GateDocFrameClass2 frame(5);
        EXPECT_EQ(disposer.Current(), before);
        EXPECT_EQ(g_bGateRestart, 0);
        EXPECT_TRUE(CServerPacketManager::MessageCipher().HasKey()) << "the kept connection keeps its key";
    }
    // A kept connection means nobody dials the fake gate. The short wait gives a wrongly made
    // connection time to show up in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(gate.Wire().ClientCount(), 0u);
    // The first frame used up the flag, so this one connects and sends its key request as usual.
    GateDocFrameClass2 next(5);
    EXPECT_TRUE(gate.Wire().WaitForMessages(1));
}

TEST_F(GateFrameTest, LocalModeOpensNoConnection) {
    variables.SetString("LOCALMODE", "1");
    CServerPacketManager* before = disposer.Current();
    GateDocFrameClass2 frame(5);
    // SetUp set the number to 0, so 27 can only come from the frame's local mode.
    EXPECT_EQ(g_SelectedCharacterNumber, 27);
    EXPECT_EQ(disposer.Current(), before);
}

TEST_F(GateFrameTest, StartingWithACharacterRunsConnectThenLoadingWhichBuildsTheGameFrame) {
    int chainSteps = 0;
    GateDocFrameClass2::InstallLoadingSheetHooks();
    // Replaces the sender with a counter, so the login step is counted instead of sent. The lambda
    // refers to a local variable and is therefore removed at the end of the test.
    GameDocFrameClass::MapLoginStepSender() = [&] { ++chainSteps; };
    GateDocFrameClass2 frame(5);
    frame.Update(0.03);
    // No sheet is current until an Update has run, so this first tick brings up sheet 6 before
    // anything is requested.
    ASSERT_EQ(frame.GetSheetList()->GetCurrent()->GetId(), 6);

    g_SelectedCharacterNumber = 9;
    g_ScreenChangeRequest.RequestSheet(ScreenChangeRequest::kConnectGame, true);
    // One tick does two things: it switches to sheet 3, and that sheet posts the request for the
    // loading sheet. The request is taken up on the next tick, so there is no game frame yet.
    frame.Update(0.03);
    EXPECT_EQ(frame.GetSheetList()->GetCurrent()->GetId(), 3);
    EXPECT_EQ(g_ScreenChangeRequest.m_nSheetId, ScreenChangeRequest::kLoading);
    EXPECT_EQ(GameDocFrameClass::GetInstance(), nullptr);

    // The second tick shows sheet 11, which releases the gate scene, builds the game frame and
    // sends the login step once.
    frame.Update(0.03);
    EXPECT_EQ(frame.GetSheetList()->GetCurrent()->GetId(), 11);
    EXPECT_TRUE(frame.IsSceneReleased());
    GameDocFrameClass* game = GameDocFrameClass::GetInstance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetFrameId(), 3);
    EXPECT_EQ(chainSteps, 1);
    // Deleted here so that the game frame's global instance does not reach the next test.
    delete game;
    GameDocFrameClass::MapLoginStepSender() = nullptr;
}

TEST_F(GateFrameTest, TheLoadingSheetPausesOnlyWhileNoAnswerWaitsOnTheGateConnection) {
    GateDocFrameClass2::InstallLoadingSheetHooks();
    GateDocFrameClass2 frame(5);
    SheetClass* loading = frame.GetSheetList()->FindSheet(11);
    ASSERT_NE(loading, nullptr);
    // The gate answers the key request: the answer waits until the next pass reads it.
    ASSERT_TRUE(gate.Wire().WaitForMessages(1));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The answer comes over a real socket, so the loop polls in real time for up to 10 seconds;
    // the manual clock plays no part in it.
    while (!disposer.HasWaitingMessage() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(disposer.HasWaitingMessage());
    // The clock adds up every sleep since it was made, so only the difference around a single
    // Update counts.
    uint32_t before = clock.SleptMilliseconds();
    loading->Update(0.03);
    EXPECT_EQ(clock.SleptMilliseconds() - before, 0u);

    // The gate login and the character list follow; once they are read, nothing more comes.
    const auto quietFrom = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    // Keeps reading for half a second, about every 10 ms, so that replies which follow from
    // earlier ones are drained too.
    while (std::chrono::steady_clock::now() < quietFrom) {
        disposer.ReceivePackets(5);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    disposer.ReceivePackets(5);
    ASSERT_FALSE(disposer.HasWaitingMessage());
    before = clock.SleptMilliseconds();
    loading->Update(0.03);
    EXPECT_EQ(clock.SleptMilliseconds() - before, CLoadingSheet::kUpdateSleepMs);
}

TEST_F(GateFrameTest, GateErrorCodesShowTheirLoginBoxes) {
    testsupport::TempDir dir;
    testsupport::TableWriter texts(CTextTable::kTextRecordSize);
    texts.AppendRecord(testsupport::tables::TextRecord(2050, "name taken"));
    texts.AppendRecord(testsupport::tables::TextRecord(1900110, "blocked"));
    // This record exists but is blank, which is a different case from a code without a text: code
    // 4 maps to 2030 and must still show no box.
    texts.AppendRecord(testsupport::tables::TextRecord(2030, ""));
    dir.Write("data/UIText.bin", "");
    texts.WriteTo(dir.Join("data/Text.bin"));
    CTextTable table((dir.Path() + "/data").c_str());
    CTextTable* saved = g_pTextTable;
    g_pTextTable = &table;

    // Different codes may share a text, as 4 and 20 do with 2030. A result of 0 means the code has
    // no text.
    const std::pair<int32_t, int32_t> mapping[] = {
        {4, 2030}, {20, 2030}, {6, 2025},        {22, 2026},       {16, 209}, {26, 2050}, {38, 207},
        {39, 208}, {33, 2057}, {-1116, 1900110}, {-1115, 1900070}, {1, 0},    {34, 0},    {-1, 0}};
    for (const auto& [code, text] : mapping)
        EXPECT_EQ(GateDocFrameClass2::LoginErrorTextId(code), text) << code;

    GateDocFrameClass2::ShowLoginErrorBox(26);
    GateDocFrameClass2::ShowLoginErrorBox(-1116);
    GateDocFrameClass2::ShowLoginErrorBox(4);   // empty text: no box
    GateDocFrameClass2::ShowLoginErrorBox(99);  // no text for the code
    // Restored before the assertions, because a failing ASSERT returns at once and would leave the
    // global pointing at a destroyed local table.
    g_pTextTable = saved;
    const auto& boxes = NetMessageBoxes::Recorder().Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].window, 253);
    EXPECT_EQ(boxes[0].kind, 9);
    EXPECT_EQ(boxes[0].texts, std::vector<std::string>{"name taken"});
    EXPECT_FLOAT_EQ(boxes[0].lifetime, 4.0f);
    EXPECT_EQ(boxes[1].texts, std::vector<std::string>{"blocked"});
    EXPECT_FALSE(NetMessageBoxes::Recorder().IsBusy());
}

// A flat, endless ground at one height, enough to test which of several hits is chosen.
class GateFrameGround : public EntityCollisionBase {
public:
    GateFrameGround(uint32_t kind, float y) : EntityCollisionBase(kind), m_Y(y) {}
    bool IntersectRay(const D3DXVECTOR3& from, const D3DXVECTOR3& to, const D3DXVECTOR3&, const D3DXVECTOR3&,
                      SceneGraphEntity*, D3DXVECTOR3* hit, D3DXVECTOR3*, float*) override {
        // The ray has to run downwards across the height, ends included: from 10 to 0 it meets
        // ground at 5 but not at 12. The hit keeps the x and z of the start, which fits a vertical
        // ray.
        if (m_Y > from.y || m_Y < to.y) return false;
        *hit = D3DXVECTOR3(from.x, m_Y, from.z);
        return true;
    }

private:
    float m_Y;
};

TEST_F(GateFrameTest, GroundPointTakesTheHighestGroundHit) {
    variables.SetString("LOCALMODE", "1");
    GateDocFrameClass2 frame(5);
    // With no ground objects the result is the point's own height, but not below zero: -50 gives 0
    // and 30 stays 30.
    EXPECT_FLOAT_EQ(frame.GetSceneGroundPoint(D3DXVECTOR3(1, -50, 2)).y, 0.0f);
    EXPECT_FLOAT_EQ(frame.GetSceneGroundPoint(D3DXVECTOR3(1, 30, 2)).y, 30.0f);
    // The higher ground goes in first, so taking the last hit would give 6470 and fail. The kind 3
    // ground at 9000 must not win although it is the highest.
    frame.SceneObjectsA().push_back(
        std::make_unique<GateSceneObject>(std::make_unique<GateFrameGround>(2, 6500)));
    frame.SceneObjectsA().push_back(
        std::make_unique<GateSceneObject>(std::make_unique<GateFrameGround>(2, 6470)));
    frame.SceneObjectsA().push_back(
        std::make_unique<GateSceneObject>(std::make_unique<GateFrameGround>(3, 9000)));
    // An object without any collision has to be passed over without trouble.
    frame.SceneObjectsA().push_back(std::make_unique<GateSceneObject>());
    D3DXVECTOR3 p = frame.GetSceneGroundPoint(D3DXVECTOR3(1446823, 6480, 610649));
    EXPECT_FLOAT_EQ(p.x, 1446823.0f);
    EXPECT_FLOAT_EQ(p.y, 6500.0f);
    EXPECT_FLOAT_EQ(p.z, 610649.0f);

    frame.ReleaseScene();
    EXPECT_TRUE(frame.IsSceneReleased());
    // Releasing empties the entries but keeps their places, so the list still has 4.
    ASSERT_EQ(frame.SceneObjectsA().size(), 4u);
    EXPECT_EQ(frame.SceneObjectsA()[0], nullptr);
}

}  // namespace

TEST_F(GateFrameTest, TheLoadingPictureStaysThreeSecondsButNeverHoldsTheFrameForGood) {
    // The first frame uses up this flag; the frames in the later blocks find it cleared and
    // connect to the fake gate.
    g_bGateRestart = 1;
    {
        // Ready at once, still shown for more than 3000 ms: the picture itself ends the wait, however
        // slowly its thread runs next to the frame (time here passes only as the thread paces its frames).
        std::vector<std::string> lines;
        SetClientLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
        const uint32_t start = win32::timeGetTime();
        { GateDocFrameClass2 frame(5); }
        // The sink writes into a local vector, so it is removed before that vector is read and
        // goes out of scope.
        SetClientLogSink(nullptr);
        EXPECT_GT(win32::timeGetTime() - start, 3000u);
        EXPECT_LT(win32::timeGetTime() - start, GateDocFrameClass2::kDefaultLoadingWaitLimitMs);
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("gate loading picture"), std::string::npos) << line;
    }
    {
        // A picture that never started is not waited for.
        HalixClientThread::SetStartFailsForTesting(true);
        const uint32_t start = win32::timeGetTime();
        GateDocFrameClass2 frame(5);
        HalixClientThread::SetStartFailsForTesting(false);
        EXPECT_LT(win32::timeGetTime() - start, 1000u);
    }
    {
        // Nor one that runs without reporting done beyond the limit: the limit, not the picture, ends
        // the wait (a busy machine stretches the times, so the log says which).
        std::vector<std::string> lines;
        SetClientLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
        GateDocFrameClass2::SetLoadingWaitLimitForTesting(500);
        const uint32_t start = win32::timeGetTime();
        { GateDocFrameClass2 frame(5); }
        // The limit is static, so it is put back at once or later frames would also give up after
        // 500 ms.
        GateDocFrameClass2::SetLoadingWaitLimitForTesting(GateDocFrameClass2::kDefaultLoadingWaitLimitMs);
        SetClientLogSink(nullptr);
        EXPECT_GE(win32::timeGetTime() - start, 500u);
        bool limited = false;
        for (const std::string& line : lines)
            limited = limited || line.find("did not report done within 500 ms") != std::string::npos;
        EXPECT_TRUE(limited);
    }
}

TEST_F(GateFrameTest, HoldsItsFiveSheetsInOrderAndShowsSelectionAfterOneUpdate) {
    // Keeps the frame from opening a connection, which this test does not need.
    g_bGateRestart = 1;
    GateDocFrameClass2 frame(5);
    SheetListClass* sheets = frame.GetSheetList();
    ASSERT_EQ(sheets->Count(), 5u);
    std::vector<int32_t> ids;
    for (size_t i = 0; i < sheets->Count(); ++i) ids.push_back(sheets->At(i)->GetId());
    EXPECT_EQ(ids, (std::vector<int32_t>{6, 9, 10, 3, 11}));
    for (int32_t id : ids) EXPECT_EQ(sheets->FindSheet(id)->GetFrame(), &frame);
    EXPECT_EQ(sheets->GetCurrent(), nullptr);
    // Zero elapsed time is enough: the pending request is taken up by the call itself, which also
    // resets its kind to 0.
    frame.Update(0.0);
    ASSERT_NE(sheets->GetCurrent(), nullptr);
    EXPECT_EQ(sheets->GetCurrent()->GetId(), 6);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 0);
}
