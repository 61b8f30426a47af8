/*
 * Connects skill code to the skill state window, the window manager, the guild data and the screen
 * notice. The two helpers find the window and the notice displayer afresh on each call and may
 * return null, which the hooks take as nothing to do. Calls also run the other way, as the state
 * window shows its notices through hooks set here.
 */
#include "shell/SkillLearnWiring.h"

#include "skill/SkillWindowHooks.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIWindowMgr.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "windows/hud/CUISkillStateMgr.h"

namespace {

constexpr float kNoticeSeconds = 6.0f;

// The window manager hands out base pointers, so the cast checks the class; a window of another
// class under this id counts as absent.
CUISkillStateMgr* SkillStateWindow() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUISkillStateMgr*>(windows->FindWindowById(CUISkillStateMgr::kWindowId))
                   : nullptr;
}

CQuestItemDisplayer* ScreenNotice() {
    CMainInterface* ui = CMainInterface::GetInstance();
    return ui ? ui->GetNoticeDisplayer(0) : nullptr;
}

}  // namespace

void InstallSkillLearnWiring() {
    CUIWindowMgr::RegisterWindowClass(
        "CUISkillStateMgr",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) -> CUIBase* {
            return new CUISkillStateMgr(&manager, rect.x, rect.y, rect.width, rect.height);
        });
    SkillWindowHooks& skills = GetSkillWindowHooks();
    skills.castStarted = [](uint16_t skillId) {
        if (CUISkillStateMgr* window = SkillStateWindow()) window->StartCastGauge(skillId);
    };
    skills.removeGauge = [](int32_t gauge) {
        if (CUISkillStateMgr* window = SkillStateWindow()) window->RemoveGauge(gauge);
    };
    skills.toggleWindow = [](int32_t id) {
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->ToggleWindowById(id);
    };
    skills.closeWindow = [](int32_t id) {
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->CloseWindowById(id);
    };
    skills.setGuildSkillPoints = [](int32_t points) {
        GuildDataManager::Instance().SetGuildSkillPoints(points);
    };
    // Any answer but OK does nothing. The box carries the value for the request in m_Extra, cut to
    // 16 bits, so it works even if the state window has closed meanwhile.
    CUIMsgBox::SetKindAnswer(CUISkillStateMgr::kCancelBoxKind, [](CUIMsgBox& box, int answer) {
        if (answer == CUIMsgBox::kOk) CUISkillStateMgr::SendCancel(static_cast<uint16_t>(box.m_Extra));
    });
    CUISkillStateMgrHooks& state = CUISkillStateMgr::Hooks();
    // Empty text returns early and leaves the notice on screen as it is. Otherwise the colour is
    // set to red before the text is shown for six seconds.
    state.showCenterNotice = [](const std::string& text) {
        CQuestItemDisplayer* notice = ScreenNotice();
        if (!notice || text.empty()) return;
        notice->SetColour(255, 0, 0);
        notice->ShowText(text, kNoticeSeconds, CQuestItemDisplayer::kDefaultFont);
    };
    // Acts on the same displayer as the hook above, so the setting concerns whatever is shown
    // there.
    state.setNoticeNoFade = [](bool noFade) {
        if (CQuestItemDisplayer* notice = ScreenNotice()) notice->SetOpaque(noFade);
    };
}
