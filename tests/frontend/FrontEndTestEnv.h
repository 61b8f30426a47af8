#pragma once
// What the front-end window tests run in: the interface environment of the control tests, the
// sample's layouts and texts in its program folder, a message-box manager, a manual clock, and the
// login requests answered by a script (or by the scripted HTTPS server).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/PerformanceTime.h"
#include "frontend/FrontEndWindow.h"
#include "frontend/WebLogin.h"
#include "net/ScreenChangeRequest.h"
#include "platform/win32/Process.h"
#include "support/FrontEndLayouts.h"
#include "support/ManualClock.h"
#include "support/RecordingServices.h"
#include "support/SampleWorld.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/UiControlTestEnv.h"
#include "ui/UiInputTestSupport.h"

namespace frontendtest {

struct Post {
    std::string url;
    std::string body;
};

class FrontEndEnv {
public:
    FrontEndEnv() {
        ResetPerformanceTime();
        testsupport::WriteFrontEndLayouts(ui.dir.Path());
        testsupport::WriteSampleData(ui.dir.Path());
        texts = std::make_unique<CTextTable>((ui.dir.Path() + "/data").c_str());
        g_pTextTable = texts.get();
        savedState = g_LoginState;
        g_LoginState = LoginState();
        g_LoginState.loginAddress = "http://login.zerav.test";
        g_LoginState.nationCode = "KR";
        g_LoginState.clientVersion = "1,0,0,0";
        g_ScreenChangeRequest.Clear();
        CFeatureSwitch::Instance().SetVersionKey("");
        weblogin::SetPostFunction(
            [this](const std::string& url, const std::string* body, std::string& reply, size_t capacity) {
                posts.push_back({url, body ? *body : std::string()});
                reply = answer ? answer(url) : std::string();
                if (reply.size() >= capacity) reply.resize(capacity - 1);
                return postResult;
            });
        weblogin::SetWebErrorHook([this](int result) { webErrors.push_back(result); });
        CUIMsgBoxMgr::Hooks() = {};
        CUIMsgBoxMgr::Hooks().requestQuit = [this] { ++quits; };
        // Pages go through the platform's shell call, recorded instead of opened.
        win32::SetShellOpenHook([this](std::string_view address) { pages.emplace_back(address); });
    }
    ~FrontEndEnv() {
        win32::SetShellOpenHook(nullptr);
        CUIMsgBoxMgr::Hooks() = {};
        weblogin::SetPostFunction(nullptr);
        weblogin::SetWebErrorHook(nullptr);
        boxes.reset();
        g_pTextTable = nullptr;
        g_LoginState = savedState;
        g_ScreenChangeRequest.Clear();
        CFeatureSwitch::Instance().SetVersionKey("");
    }
    FrontEndEnv(const FrontEndEnv&) = delete;
    FrontEndEnv& operator=(const FrontEndEnv&) = delete;

    // The texts of the open boxes' first lines.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const CUIMsgBox* box : boxes->GetBoxes()) {
            std::string text;
            for (const auto& line : box->GetLines()) text += (text.empty() ? "" : "\n") + line->text;
            out.push_back(text);
        }
        return out;
    }
    std::string Text(int32_t id) const { return texts->GetText(id); }

    testsupport::ManualClock clock;
    uitest::UiEnv ui;
    std::unique_ptr<CTextTable> texts;
    std::unique_ptr<CUIMsgBoxMgr> boxes = std::make_unique<CUIMsgBoxMgr>();
    LoginState savedState;
    std::function<std::string(const std::string& url)> answer;
    int postResult = 0;
    std::vector<Post> posts;
    std::vector<int> webErrors;
    testsupport::RecordingSound sound;
    std::vector<std::string>& sounds = sound.sounds;
    std::vector<std::string> pages;
    int quits = 0;
};

// The headless main window, edit-input pool and input method the text fields need, then the env.
class FrontEndFixture : public uitest::InputFixture {
protected:
    void SetUp() override {
        uitest::InputFixture::SetUp();
        m_Env = std::make_unique<FrontEndEnv>();
    }
    void TearDown() override {
        m_Env.reset();
        uitest::InputFixture::TearDown();
    }
    FrontEndEnv& Env() { return *m_Env; }

private:
    std::unique_ptr<FrontEndEnv> m_Env;
};

}  // namespace frontendtest
