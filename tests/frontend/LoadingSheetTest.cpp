#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "frontend/CLoadingSheet.h"
#include "frontend/ConnectGameSheetClass2.h"
#include "frontend/FrontEndWindow.h"
#include "net/LoginValues.h"
#include "net/NetMessageBoxes.h"
#include "net/ScreenChangeRequest.h"
#include "shell/DocFrameClass.h"
#include "support/BugReportCapture.h"
#include "support/ManualClock.h"
#include "support/RecordingServices.h"
#include "ui/CUIMsgBoxMgr.h"

namespace {

// The connect and loading sheets with the message-box recorder, the front-end hooks recorded, the
// bug reports captured and a manual clock (the loading sheet sleeps on it).
class LoadingSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetMessageBoxes::Recorder().Reset();
        g_ScreenChangeRequest.Clear();
        g_SelectedCharacterNumber = 0;
        g_InWorldFlag = false;
        savedFrontEnd = GetFrontEndHooks();
        savedLoading = CLoadingSheet::Hooks();
        // The main loop's quit request (the client manager installs it), counted.
        CUIMsgBoxMgr::Hooks().requestQuit = [this] { ++quits; };
        CLoadingSheet::Hooks() = {};
    }
    void TearDown() override {
        GetFrontEndHooks() = savedFrontEnd;
        CLoadingSheet::Hooks() = savedLoading;
        CUIMsgBoxMgr::Hooks() = {};
        NetMessageBoxes::Recorder().Reset();
        g_ScreenChangeRequest.Clear();
        g_SelectedCharacterNumber = 0;
        g_InWorldFlag = false;
    }

    void SetVariable(const char* name, const char* value) {
        CVariableManagerClass::GetInstance()->SetString(name, value);
    }
    static bool AsksForLoadingSheet() {
        return g_ScreenChangeRequest.m_nKind == ScreenChangeRequest::kChangeSheet &&
               g_ScreenChangeRequest.m_nSheetId == ScreenChangeRequest::kLoading &&
               g_ScreenChangeRequest.RunsEnter();
    }
    static const std::vector<NetMessageBoxRecorder::Box>& Boxes() {
        return NetMessageBoxes::Recorder().Boxes();
    }

    // The reports of failed logins (the loading window's missing layout reports too).
    std::vector<testsupport::BugReportCapture::Report> LoginReports() {
        std::vector<testsupport::BugReportCapture::Report> out;
        for (auto& r : reports.Reports())
            if (r.subject.find("Login") != std::string::npos) out.push_back(r);
        return out;
    }

    testsupport::ManualClock clock;
    testsupport::BugReportCapture reports;
    FrontEndHooks savedFrontEnd;
    LoadingSheetHooks savedLoading;
    testsupport::RecordingSound sound;
    int& soundStops = sound.soundStops;
    int quits = 0;
    std::vector<std::string>& stoppedMusic = sound.stoppedMusic;
};

TEST_F(LoadingSheetTest, ConnectSheetGoesOnOncePerSheetWithACharacter) {
    g_SelectedCharacterNumber = 5;
    ConnectGameSheetClass2 sheet(3, nullptr);
    sheet.Update(0.03);
    EXPECT_TRUE(AsksForLoadingSheet());
    EXPECT_EQ(soundStops, 1);
    // Later updates, before the change or on a later visit, do nothing.
    g_ScreenChangeRequest.Clear();
    sheet.Enter();
    sheet.Update(0.03);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 0);
    EXPECT_EQ(soundStops, 1);
    EXPECT_EQ(sheet.GetWaitingTime(), 0.0f);
}

TEST_F(LoadingSheetTest, ConnectSheetInLocalModeAsksEveryUpdateAndKeepsTheSounds) {
    SetVariable("LOCALMODE", "1");
    ConnectGameSheetClass2 sheet(3, nullptr);
    for (int i = 0; i < 2; ++i) {
        g_ScreenChangeRequest.Clear();
        sheet.Update(0.03);
        EXPECT_TRUE(AsksForLoadingSheet());
    }
    EXPECT_EQ(soundStops, 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LoadingSheetTest, ConnectSheetWithoutACharacterWaitsSecondsNotHours) {
    ConnectGameSheetClass2 sheet(3, nullptr);
    for (int i = 0; i < 19; ++i) sheet.Update(1.0);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 0);
    EXPECT_TRUE(Boxes().empty());
    sheet.Update(1.5);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].key, HalixID2(0x10000, 2001));
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(AsksForLoadingSheet());
    EXPECT_EQ(soundStops, 1);
    // Past 30 seconds the box is asked for again but the shutdown no more.
    sheet.Update(5.0);
    EXPECT_EQ(quits, 2);
    sheet.Update(5.0);
    EXPECT_EQ(quits, 2);
    EXPECT_EQ(soundStops, 1);
}

TEST_F(LoadingSheetTest, AStepAnsweredInTimeRestartsItsFortySeconds) {
    // The gate frame's links are the neighbour left out (GateFrameTest runs the installed ones).
    CLoadingSheet::Hooks().extraValue = [] { return 3u; };
    CLoadingSheet sheet(11, nullptr);
    sheet.SetLoginStep(0xD101);
    sheet.Update(39.0);
    sheet.SetLoginStep(0);
    EXPECT_EQ(sheet.GetStepTime(), 0.0);
    sheet.SetLoginStep(0xD102);
    sheet.Update(39.0);
    sheet.SetLoginStep(0xD103);  // a new request without an answer keeps counting
    EXPECT_EQ(sheet.GetStepTime(), 39.0);
    sheet.Update(0.5);
    EXPECT_TRUE(Boxes().empty());
    sheet.Update(1.0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].key, HalixID2(0x10000, 100));
    EXPECT_EQ(sheet.GetLoginStep(), 0);
    // Reported once: the cleared step counts no more.
    for (int i = 0; i < 5; ++i) sheet.Update(100.0);
    auto got = LoginReports();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].subject.find("Login fail Network Time Long!"), std::string::npos);
    EXPECT_NE(got[0].body.find("protocol : 100,  err:53507,  Extra Value:3"), std::string::npos);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 0);
}

TEST_F(LoadingSheetTest, TheUpdatePauseEndsWhenThereIsNothingLeftToWaitFor) {
    // How long one update sleeps on the clock: the full pause only while nothing has come.
    struct Case {
        const char* what;
        int answerAfterPolls;  // -1 never
        bool gameFrameAsked;
        uint32_t slept;
    };
    const Case cases[] = {
        {"nothing arrives", -1, false, CLoadingSheet::kUpdateSleepMs},
        {"an answer already waits", 0, false, 0},
        {"an answer arrives during the pause", 3, false, 3 * CLoadingSheet::kAnswerPollMs},
        {"the game frame is asked for", -1, true, 0},
    };
    for (const Case& c : cases) {
        int polls = 0;
        CLoadingSheet::Hooks().answerWaiting = [&] {
            return c.answerAfterPolls >= 0 && polls++ >= c.answerAfterPolls;
        };
        g_ScreenChangeRequest.Clear();
        if (c.gameFrameAsked)
            g_ScreenChangeRequest.RequestFrame(ScreenChangeRequest::kChangeFrameKeep,
                                               ScreenChangeRequest::kGame);
        CLoadingSheet sheet(11, nullptr);
        sheet.SetLoginStep(0xD102);
        const uint32_t before = clock.SleptMilliseconds();
        sheet.Update(0.1);
        EXPECT_EQ(clock.SleptMilliseconds() - before, c.slept) << c.what;
        EXPECT_EQ(sheet.GetStepTime(), 0.1) << c.what;
    }
}

TEST_F(LoadingSheetTest, WithoutAStepTheSheetNeverFails) {
    CLoadingSheet sheet(11, nullptr);
    for (int i = 0; i < 10; ++i) sheet.Update(1000.0);
    EXPECT_EQ(sheet.GetTotalTime(), 0.0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(LoginReports().empty());
}

TEST_F(LoadingSheetTest, AnErrorAnswerReportsTheMessageId) {
    CLoadingSheet sheet(11, nullptr);
    sheet.SetLoginStep(0xD102);
    sheet.OnLoginFail(0xD102, 7);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].key, HalixID2(0x10000, 0xD102));
    EXPECT_EQ(sheet.GetLoginStep(), 0);
    auto got = LoginReports();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].subject.find("Login Fail"), std::string::npos);
    EXPECT_NE(got[0].body.find("protocol : 53506,  err:7,  Extra Value:0"), std::string::npos);
}

TEST_F(LoadingSheetTest, LocalModeAsksForTheGameFrameAtOnce) {
    SetVariable("LOCALMODE", "1");
    CLoadingSheet sheet(11, nullptr);
    sheet.Update(0.01);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, ScreenChangeRequest::kChangeFrameKeep);
    EXPECT_EQ(g_ScreenChangeRequest.m_nFrameOrEnter, ScreenChangeRequest::kGame);
    EXPECT_TRUE(g_InWorldFlag);
    EXPECT_EQ(stoppedMusic, std::vector<std::string>{"song22master.mp3"});
}

TEST_F(LoadingSheetTest, EnterReleasesTheSceneAndBuildsTheGameFrame) {
    DocFrameClass gate;
    DocFrameClass game;
    std::vector<std::string> calls;
    // The gate frame's links are the neighbour left out (GateFrameTest runs the installed ones).
    LoadingSheetHooks& hooks = CLoadingSheet::Hooks();
    hooks.releaseGateScene = [&](DocFrameClass* frame) {
        calls.push_back(frame == &gate ? "release gate" : "release other");
    };
    hooks.commitDisplayMode = [&] { calls.push_back("display mode"); };
    hooks.buildGameFrame = [&] {
        calls.push_back("game frame");
        return &game;
    };
    CLoadingSheet sheet(11, &gate);
    SetVariable("WINDOWMODE", "1");
    sheet.Enter();
    EXPECT_EQ(calls, (std::vector<std::string>{"release gate", "game frame"}));
    EXPECT_EQ(sheet.GetGameFrame(), &game);
    EXPECT_EQ(sheet.GetStepLimit(), 40.0);
    calls.clear();
    SetVariable("WINDOWMODE", "0");
    sheet.Enter();
    EXPECT_EQ(calls, (std::vector<std::string>{"release gate", "display mode", "game frame"}));
}

}  // namespace
