#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DocFrameTestSupport.h"
#include "ScratchProgramFolder.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "frontend/SheetListClass.h"
#include "net/NetMessageBoxes.h"
#include "render/RenderTestSupport.h"
#include "shell/BuilderDocFrameClass2.h"
#include "shell/SystemDocFrameClass2.h"
#include "support/ManualClock.h"
#include "ui/CUIMsgBoxMgr.h"

using frametest::CallLog;
using frametest::RecordingFrame;
using frametest::RecordingSheet;
using frametest::TestFrameManager;

namespace {

constexpr double kPass = 1.0 / 60.0;

// A headless device on a manual clock: the screen fade runs on the time the test gives it.
class ScreenChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a clock the frames pump every pass; the tests that throttle make their own.
        ASSERT_EQ(HalixSystemClass::GetInstance(), nullptr);
        ResetPerformanceTime();
        m_3D = std::make_unique<rendertest::Headless3D>();
        ASSERT_TRUE(m_3D->created);
        g_ScreenChangeRequest.Clear();
        NetMessageBoxes::Recorder().Reset();
    }
    void TearDown() override {
        m_3D.reset();
        g_ScreenChangeRequest.Clear();
        NetMessageBoxes::Recorder().Reset();
        ResetPerformanceTime();
    }
    HalixD3DDevice* Device() { return m_3D->system->GetDevice(); }

    // A System frame showing a recording sheet (id 50) besides its own; the switch from the login
    // sheet is made with the device lost, so without a fade.
    RecordingSheet* SystemWithSheet(DocFrameManagerClass& manager) {
        if (!manager.HasCurrentFrame()) frametest::ChangeTo(manager, 2);
        SheetListClass* sheets = manager.GetCurrentFrame()->GetSheetList();
        auto sheet = std::make_unique<RecordingSheet>(50, &m_Calls);
        RecordingSheet* raw = sheet.get();
        sheets->Add(std::move(sheet));
        manager.Update(0.0);
        Device()->SetLost(true);
        g_ScreenChangeRequest.RequestSheet(50, true);
        manager.Update(0.0);
        Device()->SetLost(false);
        return raw;
    }

    testsupport::ManualClock m_Clock;
    std::unique_ptr<rendertest::Headless3D> m_3D;
    CallLog m_Calls;
    // What the client writes into its program folder (ID.dat) stays out of the test binary's folder.
    shelltest::ScratchProgramFolder m_ScratchProgram;
};

TEST_F(ScreenChangeTest, FrameChangeFadesOutForSevenTenthsOfASecond) {
    TestFrameManager manager;
    std::vector<RecordingFrame*> frames;
    manager.m_Factory = [&](int32_t id) {
        auto* frame = new RecordingFrame(id, &m_Calls);
        frame->m_OnDisplay = [this] { m_Clock.Advance(kPass); };
        frames.push_back(frame);
        return frame;
    };
    // The first frame comes without a fade: nothing is shown yet.
    frametest::ChangeTo(manager, 2);
    EXPECT_FALSE(Device()->IsFadeActive());

    RecordingFrame* old = frames.back();
    int displays = 0;
    old->m_OnDisplay = [&] {
        ++displays;
        m_Clock.Advance(kPass);
    };
    double start = GetPerformanceTime();
    frametest::ChangeTo(manager, 5);
    // The old frame kept drawing until the darkening phase ended, then the new one took over.
    EXPECT_GE(GetPerformanceTime() - start, 0.7 - 1e-6);
    EXPECT_NEAR(displays, 0.7 / kPass, 2.0);
    EXPECT_NE(Device()->GetFadePhase(), 0);
    EXPECT_EQ(manager.GetCurrentFrame()->GetFrameId(), 5);
}

TEST_F(ScreenChangeTest, LostDeviceSkipsTheFade) {
    TestFrameManager manager;
    int displays = 0;
    manager.m_Factory = [&](int32_t id) {
        auto* frame = new RecordingFrame(id, &m_Calls);
        frame->m_OnDisplay = [&] { ++displays; };
        return frame;
    };
    frametest::ChangeTo(manager, 2);
    Device()->SetLost(true);
    frametest::ChangeTo(manager, 5);
    EXPECT_EQ(displays, 0);
    EXPECT_EQ(manager.GetFrameId(), 5);
    Device()->SetLost(false);
}

TEST_F(ScreenChangeTest, AClockThatStandsStillCannotHoldTheChange) {
    TestFrameManager manager;
    manager.m_Factory = [&](int32_t id) { return new RecordingFrame(id, &m_Calls); };
    manager.SetFadeWaitLimitForTesting(0.05);
    std::vector<std::string> lines;
    ResetClientLogOnceForTesting();
    SetClientLogSink([&](std::string_view line) { lines.emplace_back(line); });
    frametest::ChangeTo(manager, 2);
    frametest::ChangeTo(manager, 5);
    SetClientLogSink(nullptr);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(manager.GetFrameId(), 5);
    EXPECT_TRUE(manager.HasCurrentFrame());
}

TEST_F(ScreenChangeTest, SheetChangeFadesOnlyWhenASheetIsShown) {
    DocFrameManagerClass manager;
    // Without a current sheet the first update switches to the login sheet at once.
    frametest::ChangeTo(manager, 2);
    manager.Update(0.0);
    EXPECT_FALSE(Device()->IsFadeActive());
    EXPECT_EQ(manager.GetCurrentFrame()->GetSheetList()->GetCurrent(), manager.GetCurrentSheet(1));

    RecordingSheet* sheet = SystemWithSheet(manager);
    EXPECT_EQ(m_Calls.front(), "Enter(50)");
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 0);

    m_Calls.clear();
    sheet->m_OnRender = [this] { m_Clock.Advance(kPass); };
    g_ScreenChangeRequest.RequestSheet(8, true);
    manager.Update(0.0);
    // The current sheet drew through the darkening, was left, and the server sheet became current.
    ASSERT_GE(m_Calls.size(), 40u);
    EXPECT_EQ(m_Calls.front(), "Render(50)");
    EXPECT_EQ(m_Calls.back(), "Leave(50)");
    EXPECT_EQ(manager.GetCurrentFrame()->GetSheetList()->GetCurrent(), manager.GetCurrentSheet(8));

    // A sheet id the frame does not hold leaves no sheet; the next update asks for the login sheet.
    Device()->SetLost(true);
    g_ScreenChangeRequest.RequestSheet(77, true);
    manager.Update(0.0);
    Device()->SetLost(false);
    EXPECT_EQ(manager.GetCurrentFrame()->GetSheetList()->GetCurrent(), nullptr);
    manager.Update(0.0);
    EXPECT_EQ(manager.GetCurrentFrame()->GetSheetList()->GetCurrent(), manager.GetCurrentSheet(1));
}

TEST_F(ScreenChangeTest, SystemFrameRoutesKeysButNotTheRightButton) {
    DocFrameManagerClass manager;
    SystemWithSheet(manager);
    m_Calls.clear();
    manager.OnKeyDown(1, 0);
    manager.OnKeyUp(2, 0);
    manager.OnSysKey(3, 0);
    manager.GetCurrentFrame()->OnKeyEvent6(4, 0);
    manager.OnChar(5, 0);
    manager.OnRButtonDown();
    manager.OnRButtonUp();
    manager.OnRButtonDblClk();
    manager.OnLButtonDown();
    manager.OnLButtonUp();
    manager.OnLButtonDblClk();
    manager.OnMouseMove();
    manager.OnMouseWheel(2);
    EXPECT_EQ(m_Calls,
              (CallLog{"OnKeyDown(1)", "OnKeyUp(2)", "OnSysKey(3)", "OnKeyMessage(4)", "OnChar(5)",
                       "OnLButtonDown", "OnLButtonUp", "OnLButtonDblClk", "OnMouseMove", "OnMouseWheel(2)"}));

    // Once a connection error box has been shown only the wheel still reaches the sheet.
    NetMessageBoxes::Instance().ShowNetworkError(HalixID2(0x10000, 3901), -1);
    m_Calls.clear();
    manager.OnLButtonDown();
    manager.OnLButtonUp();
    manager.OnLButtonDblClk();
    manager.OnMouseMove();
    manager.OnMouseWheel(-1);
    EXPECT_EQ(m_Calls, (CallLog{"OnMouseWheel(-1)"}));
}

TEST_F(ScreenChangeTest, GateFrameRoutesNoKeys) {
    DocFrameManagerClass manager;
    frametest::ChangeTo(manager, 5);
    SheetListClass* sheets = manager.GetCurrentFrame()->GetSheetList();
    sheets->DestroyAll();
    sheets->Add(std::make_unique<RecordingSheet>(6, &m_Calls));
    manager.Update(0.0);
    EXPECT_EQ(m_Calls, (CallLog{"Enter(6)", "Update(6)"}));
    m_Calls.clear();
    manager.OnKeyDown(1, 0);
    manager.OnChar(5, 0);
    manager.OnRButtonDown();
    manager.OnRButtonUp();
    EXPECT_EQ(m_Calls, (CallLog{"OnRButtonDown", "OnRButtonUp"}));
}

TEST_F(ScreenChangeTest, GateFrameStopsPumpingWhileACriticalBoxIsUp) {
    DocFrameManagerClass manager;
    frametest::ChangeTo(manager, 5);
    manager.GetCurrentFrame()->GetSheetList()->DestroyAll();
    manager.GetCurrentFrame()->GetSheetList()->Add(std::make_unique<RecordingSheet>(6, &m_Calls));
    manager.Update(0.0);
    EXPECT_EQ(m_Calls, (CallLog{"Enter(6)", "Update(6)"}));

    // A server notice is no connection error, but it stops the pump as well.
    NetMessageBoxes::Instance().ShowCriticalBox(HalixID2(), {"server notice"});
    m_Calls.clear();
    for (int pass = 0; pass < 5; ++pass) manager.Update(0.1);
    EXPECT_TRUE(m_Calls.empty());
    manager.OnLButtonDown();
    manager.OnMouseMove();
    EXPECT_TRUE(m_Calls.empty());
}

TEST_F(ScreenChangeTest, GateFlowChangesSheetsAtTheNextUpdateAndFallsBackToSelection) {
    DocFrameManagerClass manager;
    frametest::ChangeTo(manager, 5);
    SheetListClass* sheets = manager.GetCurrentFrame()->GetSheetList();
    sheets->DestroyAll();
    std::map<int32_t, RecordingSheet*> byId;
    for (int32_t id : {6, 9, 10, 3, 11}) {
        auto sheet = std::make_unique<RecordingSheet>(id, &m_Calls);
        byId[id] = sheet.get();
        sheet->m_OnRender = [this] { m_Clock.Advance(kPass); };
        sheets->Add(std::move(sheet));
    }
    manager.Update(0.0);
    EXPECT_EQ(m_Calls, (CallLog{"Enter(6)", "Update(6)"}));

    // A request made while a window message is handled is carried out in the next update, after
    // the old sheet has drawn through the fade.
    m_Calls.clear();
    g_ScreenChangeRequest.RequestSheet(10, true);
    manager.Update(0.0);
    ASSERT_GE(m_Calls.size(), 3u);
    EXPECT_EQ(m_Calls.front(), "Render(6)");
    EXPECT_EQ(CallLog(m_Calls.end() - 3, m_Calls.end()), (CallLog{"Leave(6)", "Enter(10)", "Update(10)"}));

    // One written by a sheet's own update waits for the next pass.
    m_Calls.clear();
    byId[10]->m_OnUpdate = [] { g_ScreenChangeRequest.RequestSheet(9, true); };
    manager.Update(0.0);
    byId[10]->m_OnUpdate = nullptr;
    EXPECT_EQ(sheets->GetCurrent(), byId[10]);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, ScreenChangeRequest::kChangeSheet);
    manager.Update(0.0);
    EXPECT_EQ(sheets->GetCurrent(), byId[9]);

    // A system sheet's id leaves the gate frame without a sheet until it asks for selection again.
    Device()->SetLost(true);
    g_ScreenChangeRequest.RequestSheet(1, true);
    manager.Update(0.0);
    Device()->SetLost(false);
    EXPECT_EQ(sheets->GetCurrent(), nullptr);
    m_Calls.clear();
    manager.Update(0.0);
    EXPECT_EQ(sheets->GetCurrent(), byId[6]);
    EXPECT_EQ(m_Calls, (CallLog{"Enter(6)", "Update(6)"}));
}

TEST_F(ScreenChangeTest, TheBlankConnectScreenIsNeitherFadedIntoNorOutOf) {
    DocFrameManagerClass manager;
    frametest::ChangeTo(manager, 5);
    SheetListClass* sheets = manager.GetCurrentFrame()->GetSheetList();
    sheets->DestroyAll();
    for (int32_t id : {6, 3, 11}) {
        auto sheet = std::make_unique<RecordingSheet>(id, &m_Calls);
        sheet->m_OnRender = [this] { m_Clock.Advance(kPass); };
        sheets->Add(std::move(sheet));
    }
    manager.Update(0.0);

    // Selection to connect: the selection screen darkens as before; the blank screen stays dark.
    double start = GetPerformanceTime();
    g_ScreenChangeRequest.RequestSheet(3, true);
    manager.Update(0.0);
    EXPECT_GE(GetPerformanceTime() - start, 0.7 - 1e-6);
    EXPECT_EQ(sheets->GetCurrent()->GetId(), 3);
    EXPECT_FALSE(Device()->IsFadeActive());

    // Connect to loading: no darkening of the blank screen; the loading screen brightens from black.
    m_Calls.clear();
    start = GetPerformanceTime();
    g_ScreenChangeRequest.RequestSheet(11, true);
    manager.Update(0.0);
    // Only the update's own 1 ms slice passes; the blank sheet is not drawn through a darkening.
    EXPECT_LT(GetPerformanceTime() - start, 0.01);
    EXPECT_EQ(m_Calls, (CallLog{"Leave(3)", "Enter(11)", "Update(11)"}));
    ASSERT_TRUE(Device()->IsFadeActive());
    manager.Display(0.0);
    EXPECT_EQ(Device()->GetFadeColour() >> 24, 255u) << "the first loading frame is still dark";
    EXPECT_EQ(Device()->GetFadePhase(), 1);
    EXPECT_FLOAT_EQ(Device()->GetFadeDuration(), 0.4f);
}

TEST_F(ScreenChangeTest, BuilderFrameChangesSheetsInItsInputWithoutAFade) {
    BuilderDocFrameClass2 builder(1);
    EXPECT_EQ(builder.GetFrameId(), 1);
    builder.GetSheetList()->Add(std::make_unique<RecordingSheet>(4, &m_Calls));
    builder.Update(0.0);
    builder.Display(0.0);
    EXPECT_TRUE(m_Calls.empty());
    g_ScreenChangeRequest.RequestSheet(4, true);
    builder.ProcessInput(0.0);
    builder.Update(0.0);
    builder.Display(0.0);
    EXPECT_EQ(m_Calls, (CallLog{"Enter(4)", "Process(4)", "Update(4)", "Render(4)"}));
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 0);
    EXPECT_FALSE(Device()->IsFadeActive());
}

// The frames read the rate through the default record's handle.
TEST_F(ScreenChangeTest, NetworkTickRateFollowsTheRateVariable) {
    EXPECT_DOUBLE_EQ(DocFrameClass::GetNetTickRate(), 31.25) << "no variables at all";
    {
        CVariableManagerClass variables;
        CVariableManagerClass::SetInstance(&variables);
        RegisterDefaultCVariables(variables);
        const struct {
            const char* rate;
            double ticks;
        } cases[] = {{"2500", 31.25}, {"1000", 30.0}, {"5000", 62.5}, {"10000", 72.0}, {"junk", 30.0}};
        for (const auto& c : cases) {
            variables.SetString("rate", c.rate);
            EXPECT_DOUBLE_EQ(DocFrameClass::GetNetTickRate(), c.ticks) << c.rate;
        }
        CVariableManagerClass::SetInstance(nullptr);
    }
    EXPECT_DOUBLE_EQ(DocFrameClass::GetNetTickRate(), 31.25) << "the handles went with their manager";
    // A rate that config.cfg defined first keeps the default in the handle: the frames stay at 2500.
    CVariableManagerClass variables;
    CVariableManagerClass::SetInstance(&variables);
    variables.RegisterVariable(std::make_unique<CVariable>("rate", "5000"));
    RegisterDefaultCVariables(variables);
    EXPECT_EQ(variables.GetFloat("rate"), 5000.0f);
    EXPECT_DOUBLE_EQ(DocFrameClass::GetNetTickRate(), 31.25);
    CVariableManagerClass::SetInstance(nullptr);
}

TEST_F(ScreenChangeTest, SystemFramePumpsAtTheThrottledRateButUpdatesBoxesEveryPass) {
    HalixSystemClass clock;
    DocFrameManagerClass manager;
    RecordingSheet* sheet = SystemWithSheet(manager);
    (void)sheet;
    m_Calls.clear();
    // A box whose lifetime ends between the 39th and the 40th pass shows every pass updates it.
    CUIMsgBoxMgr boxes;
    boxes.ShowMessageBox(253, 9, HalixID2(), 400, 100, 100, 100, "notice", false, false, 0.395f);
    // 31.25 ticks a second: with 10 ms passes a tick is due every fourth pass.
    int ticks = 0;
    for (int pass = 0; pass < 40; ++pass) {
        size_t before = m_Calls.size();
        EXPECT_TRUE(boxes.IsKindOpen(9)) << pass;
        manager.Update(0.01);
        ticks += m_Calls.size() > before ? 1 : 0;
    }
    EXPECT_FALSE(boxes.IsKindOpen(9));
    EXPECT_EQ(ticks, 10);

    // A last-tick time beyond the accumulator (a reset clock) starts over at 0.
    clock.SetLastNetTick(1000.0);
    m_Calls.clear();
    manager.Update(0.05);
    EXPECT_EQ(m_Calls, (CallLog{"Update(50)"}));
}

}  // namespace
