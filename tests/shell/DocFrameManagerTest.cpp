/*
 * Runs the document frame manager through its stages by hand and checks which frame it holds
 * afterwards. A frame change travels through the global screen change request: somebody fills it
 * in, and the next ProcessInput deletes the old frame, builds the new one and clears the request.
 * Some tests use the real frames, others a factory of recording frames whose calls land in a log.
 * The variable manager, the request and the log sink are shared by the whole process, so the
 * fixture sets them up and puts them back around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocFrameTestSupport.h"
#include "ScratchProgramFolder.h"
#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "frontend/SheetListClass.h"
#include "net/CPendingProtocolList.h"
#include "net/LoginValues.h"
#include "platform/win32/Messages.h"
#include "shell/GameDocFrameClass.h"
#include "shell/Screenshot.h"

using frametest::CallLog;
using frametest::RecordingFrame;
using frametest::TestFrameManager;

namespace {

class DocFrameManagerTest : public ::testing::Test {
protected:
    // The variable manager must be in place before a test builds a frame manager, because
    // LOCALMODE is read from it. A request left over from elsewhere would be carried out by the
    // first ProcessInput, so it is cleared as well.
    void SetUp() override {
        CVariableManagerClass::SetInstance(&m_Variables);
        g_ScreenChangeRequest.Clear();
        SetClientLogSink([this](std::string_view line) { m_LogLines.emplace_back(line); });
        SetClientLogToStderr(false);
    }
    // The sink captures this fixture and the variable manager is one of its members, so both
    // global pointers are taken back before the fixture is destroyed. The character number is
    // reset because local mode changes it.
    void TearDown() override {
        SetClientLogSink(nullptr);
        SetClientLogToStderr(true);
        CVariableManagerClass::SetInstance(nullptr);
        g_ScreenChangeRequest.Clear();
        g_SelectedCharacterNumber = 0;
    }
    // Looks for the text anywhere in a line, so tests need not know what the log puts around it.
    bool Logged(const std::string& text) const {
        for (const std::string& line : m_LogLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    CVariableManagerClass m_Variables;
    std::vector<std::string> m_LogLines;
    CallLog m_Calls;
    // The login window keeps its ID.dat in the program folder: a scratch one, not the test binary's.
    shelltest::ScratchProgramFolder m_Program;
};

TEST_F(DocFrameManagerTest, FirstPassBuildsTheSystemFrameAndEntersTheLoginSheet) {
    DocFrameManagerClass manager;
    EXPECT_EQ(DocFrameManagerClass::GetInstance(), &manager);
    EXPECT_FALSE(manager.HasCurrentFrame());
    manager.RequestStartFrame();
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 1);
    EXPECT_EQ(g_ScreenChangeRequest.m_nFrameOrEnter, 2);

    // This pass builds the frame and uses up the request, but no sheet is current until the first
    // Update.
    manager.ProcessInput(0.01);
    ASSERT_TRUE(manager.HasCurrentFrame());
    EXPECT_EQ(manager.GetCurrentFrame()->GetFrameId(), 2);
    EXPECT_EQ(manager.GetFrameId(), 2);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 0);
    SheetListClass* sheets = manager.GetCurrentFrame()->GetSheetList();
    ASSERT_NE(sheets, nullptr);
    EXPECT_EQ(sheets->GetCurrent(), nullptr);
    ASSERT_NE(manager.GetCurrentSheet(8), nullptr);
    EXPECT_EQ(manager.GetCurrentSheet(6), nullptr);

    // The first update requests the login sheet and carries the request out at once.
    manager.Update(0.01);
    EXPECT_EQ(sheets->GetCurrent(), manager.GetCurrentSheet(1));
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 0);
}

TEST_F(DocFrameManagerTest, StartRequestDropsWhatTheNewFrameAskedForOutsideLocalMode) {
    for (const char* localMode : {"0", "1"}) {
        SCOPED_TRACE(localMode);
        m_Variables.SetString("LOCALMODE", localMode);
        TestFrameManager manager;
        // The factory files a new request while the manager is still busy with the first one, as a
        // real frame's constructor might. Outside local mode that nested request is gone
        // afterwards. In local mode it survives with kind 2, ready for the next pass.
        manager.m_Factory = [this](int32_t id) -> DocFrameClass* {
            if (id != 7) return nullptr;
            g_ScreenChangeRequest.RequestFrame(ScreenChangeRequest::kChangeFrameKeep, 9);
            return new RecordingFrame(id, &m_Calls);
        };
        g_ScreenChangeRequest.RequestFrame(ScreenChangeRequest::kChangeFrame, 7);
        manager.ProcessInput(0.0);
        EXPECT_EQ(g_ScreenChangeRequest.m_nKind, localMode[0] == '1' ? 2 : 0);
        g_ScreenChangeRequest.Clear();
    }
}

TEST_F(DocFrameManagerTest, LocalModeGoesStraightToTheGateFrame) {
    m_Variables.SetString("LOCALMODE", "1");
    DocFrameManagerClass manager;
    // The start request still names frame 2. The way to frame 5 is a second request, which appears
    // while frame 2 is being built and is kept because of local mode.
    manager.RequestStartFrame();
    manager.ProcessInput(0.0);
    ASSERT_TRUE(manager.HasCurrentFrame());
    EXPECT_EQ(manager.GetFrameId(), 2);
    EXPECT_EQ(g_SelectedCharacterNumber, 27);
    EXPECT_EQ(CFeatureSwitch::Instance().GetVersionKey(), "ZV_9.9.9.9");
    // The System frame requests no sheet in local mode.
    manager.Update(0.0);
    EXPECT_EQ(manager.GetCurrentFrame()->GetSheetList()->GetCurrent(), nullptr);

    // The second pass carries out the request that was kept, and nothing is left waiting after it.
    manager.ProcessInput(0.0);
    EXPECT_EQ(manager.GetFrameId(), 5);
    EXPECT_EQ(manager.GetCurrentFrame()->GetFrameId(), 5);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 0);
}

TEST_F(DocFrameManagerTest, RequestKindsTheManagerDropsOrLeaves) {
    TestFrameManager manager;
    manager.m_Factory = [this](int32_t id) { return new RecordingFrame(id, &m_Calls); };
    frametest::ChangeTo(manager, 2);
    // None of these kinds may change the frame. The flag tells whether the manager clears the
    // request or leaves it standing for somebody else to handle.
    const struct {
        int32_t kind;
        bool cleared;
    } cases[] = {{5, true},  {8, true},  {10, true}, {12, true},  {14, true},  {18, true},  {22, true},
                 {3, false}, {4, false}, {9, false}, {11, false}, {13, false}, {23, false}, {24, false}};
    for (const auto& c : cases) {
        g_ScreenChangeRequest.Clear();
        g_ScreenChangeRequest.m_nKind = c.kind;
        // Names a frame other than the current one, so a kind wrongly taken for a frame change
        // would show up as id 5.
        g_ScreenChangeRequest.m_nFrameOrEnter = 5;
        manager.ProcessInput(0.0);
        EXPECT_EQ(g_ScreenChangeRequest.m_nKind, c.cleared ? 0 : c.kind) << c.kind;
        EXPECT_EQ(manager.GetFrameId(), 2) << c.kind;
    }
}

TEST_F(DocFrameManagerTest, UnknownFrameIdsLeaveNoFrameAndTheLoopRunsOn) {
    for (int32_t id : {0, 4, 6, -1, 1000}) {
        SCOPED_TRACE(id);
        // Declared ahead of the manager so that it is destroyed later: a recording frame writes
        // through this pointer from its destructor.
        bool deleted = false;
        TestFrameManager manager;
        // Returning null hands the id on to the real CreateFrame, which has no frame for these ids
        // either.
        manager.m_Factory = [&](int32_t frameId) -> DocFrameClass* {
            return frameId == 2 ? new RecordingFrame(frameId, &m_Calls, &deleted) : nullptr;
        };
        frametest::ChangeTo(manager, 2);
        m_LogLines.clear();
        frametest::ChangeTo(manager, id);
        EXPECT_TRUE(deleted);
        EXPECT_FALSE(manager.HasCurrentFrame());
        // The manager reports the id that was asked for even though no frame stands behind it, so
        // GetFrameId alone does not prove that a frame exists.
        EXPECT_EQ(manager.GetFrameId(), id);
        EXPECT_TRUE(Logged("no document frame for id " + std::to_string(id)));

        m_Calls.clear();
        // With no current frame each of these calls must return quietly. The log staying empty
        // shows that nothing reached the deleted frame.
        manager.ProcessInput(0.01);
        manager.Update(0.01);
        manager.Display(0.01);
        manager.OnKeyDown(1, 2);
        manager.OnMouseWheel(1);
        EXPECT_EQ(manager.GetCurrentSheet(1), nullptr);
        EXPECT_TRUE(m_Calls.empty());

        // A later request recovers.
        frametest::ChangeTo(manager, 2);
        EXPECT_TRUE(manager.HasCurrentFrame());
    }
}

TEST_F(DocFrameManagerTest, GameFrameIsTheLoadingSheetsInstanceAndDiesWithTheChange) {
    DocFrameManagerClass manager;
    frametest::ChangeTo(manager, 2);

    // Asked for before the loading sheet built it: no frame, logged.
    ASSERT_EQ(GameDocFrameClass::GetInstance(), nullptr);
    frametest::ChangeTo(manager, 3);
    EXPECT_FALSE(manager.HasCurrentFrame());
    EXPECT_TRUE(Logged("no document frame for id 3"));

    // The constructor registers the object as the instance, which is where the manager finds it
    // for id 3. From the change on it belongs to the manager, so the test does not delete it.
    auto* game = new GameDocFrameClass(3);
    frametest::ChangeTo(manager, 3);
    EXPECT_EQ(manager.GetCurrentFrame(), game);
    EXPECT_EQ(manager.GetCurrentSheet(1), nullptr);

    // Leaving deletes it; asking for it again finds nothing rather than the deleted object.
    frametest::ChangeTo(manager, 5);
    EXPECT_EQ(GameDocFrameClass::GetInstance(), nullptr);
    EXPECT_EQ(manager.GetFrameId(), 5);
    frametest::ChangeTo(manager, 3);
    EXPECT_FALSE(manager.HasCurrentFrame());
}

TEST_F(DocFrameManagerTest, StagesReachTheFrameAndTheirOwnWork) {
    TestFrameManager manager;
    manager.m_Factory = [this](int32_t id) { return new RecordingFrame(id, &m_Calls); };
    frametest::ChangeTo(manager, 2);
    auto* frame = static_cast<RecordingFrame*>(manager.GetCurrentFrame());
    m_Calls.clear();

    // A pending protocol expires by the time handed to Update: after 39 s it is still waiting, and
    // after 39 + 1.5 = 40.5 s it has been dropped.
    manager.GetPendingProtocols()->AddPending(0x1F01);
    manager.Update(39.0);
    EXPECT_TRUE(manager.GetPendingProtocols()->IsPending(0x1F01));
    manager.Update(1.5);
    EXPECT_FALSE(manager.GetPendingProtocols()->IsPending(0x1F01));

    manager.ProcessInput(0.0);
    manager.Display(0.0);
    // Display is missing from the log because the recording frame counts it instead.
    EXPECT_EQ(m_Calls, (CallLog{"Update", "Update", "ProcessInput"}));
    EXPECT_EQ(frame->m_Displays, 1);

    // F11 held down takes a screenshot in every display stage.
    int before = ScreenshotRequests();
    win32::ResetMessageQueue();
    win32::PostMessage(nullptr, WM_KEYDOWN, VK_F11, 0);
    MSG msg;
    // The key counts as held once its message has been taken from the queue, so posting it alone
    // is not enough.
    ASSERT_TRUE(win32::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    manager.Display(0.0);
    manager.Display(0.0);
    EXPECT_EQ(ScreenshotRequests(), before + 2);
    // Resetting the queue also forgets the held key, so the next display adds no screenshot.
    win32::ResetMessageQueue();
    manager.Display(0.0);
    EXPECT_EQ(ScreenshotRequests(), before + 2);
}

TEST_F(DocFrameManagerTest, ForwardersPassTheirWords) {
    TestFrameManager manager;
    manager.m_Factory = [this](int32_t id) { return new RecordingFrame(id, &m_Calls); };
    frametest::ChangeTo(manager, 2);
    m_Calls.clear();
    // Each argument has a different number, so swapped or mixed-up words would show in the log.
    // The negative wheel step checks that the sign survives.
    manager.OnKeyDown(1, 2);
    manager.OnKeyUp(3, 4);
    manager.OnSysKey(5, 6);
    manager.OnChar(7, 8);
    manager.OnLButtonDown();
    manager.OnLButtonUp();
    manager.OnLButtonDblClk();
    manager.OnRButtonDown();
    manager.OnRButtonUp();
    manager.OnRButtonDblClk();
    manager.OnMouseMove();
    manager.OnMouseWheel(-3);
    EXPECT_EQ(m_Calls, (CallLog{"OnKeyDown(1,2)", "OnKeyUp(3,4)", "OnSysKey(5,6)", "OnChar(7,8)",
                                "OnLButtonDown", "OnLButtonUp", "OnLButtonDblClk", "OnRButtonDown",
                                "OnRButtonUp", "OnRButtonDblClk", "OnMouseMove", "OnMouseWheel(-3)"}));
}

}  // namespace
