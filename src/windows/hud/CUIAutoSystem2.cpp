/*
 * Runs the newer question window, which has no time limit, counts tries and can shrink to a single
 * button under the minimap. Update drives the delayed notice, the Enter key and the tries display,
 * while button releases send the answer or switch between full and minimised. Minimise saves the
 * full rectangle and Restore puts it back; in between PlaceMinimized overwrites the window's
 * position and size on each Draw. Sending leaves the window open, and ShowAnswerResult toggles it
 * when certain results arrive.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ClientGlobals.h"
#include "core/ServiceHub.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIAutoSystem.h"

namespace {

std::string Auto2Text(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

}  // namespace

CUIAutoSystem2::CUIAutoSystem2(CUIWindowMgr* windows) : CUIAutoQuestion(windows, "Auto_2_New.ui", kEdit) {}

void CUIAutoSystem2::SetQuestion(const AutoQuestion& question) {
    m_Elapsed = 0.0f;
    m_QuestionId = question.questionId;
    // Feature 177 keeps the picture at its own size. Draw asks the same feature whether to paint
    // it whole, so the two must agree.
    if (LoadPicture(question, CFeatureSwitch::Instance().IsEnabled(177))) NewTint();
}

void CUIAutoSystem2::ShowAnswerResult(uint8_t result) {
    switch (result) {
        case 1:
        case 2:
        case 3:
            Say(1900000 + result, 9);
            Toggle();
            break;
        case 6:
            Toggle();
            if (CFeatureSwitch::Instance().IsEnabled(83))
                Services().Chat().AddSystemMessage((Auto2Text(5000072) + Auto2Text(5000073)).c_str(), 9);
            else
                Say(1900076, 9);
            break;
        case 8:
            Say(1899999, 9);
            Toggle();
            // Starts the count afresh, so Update shows the full ten tries again.
            m_Tries = 0;
            break;
        case 154:
            Say(1702001, 12);
            break;
        default:
            break;
    }
}

void CUIAutoSystem2::SetTriesUsed(int16_t tries) {
    if (tries <= 0) return;
    m_Tries = tries;
    char count[16];
    // The server sends tries used and the player is told tries left: 3 used gives 7, placed
    // between the two texts.
    std::snprintf(count, sizeof count, "%d", static_cast<int>(kMaxTries - tries));
    ShowAutoQuestionNotice(Auto2Text(1899991) + count + Auto2Text(1899992), 1);
}

void CUIAutoSystem2::Minimise() {
    const CUIControlBase* restore = GetControl(kRestore);
    // A second call while minimised would save the small rectangle over the full one, and a window
    // without a restore button could not be brought back.
    if (!restore || m_Minimised) return;
    m_SavedX = m_X;
    m_SavedY = m_Y;
    m_SavedW = m_Width;
    m_SavedH = m_Height;
    // Set before PlaceMinimized, which does nothing while the flag is clear, and after the saves,
    // since that call overwrites the position and size.
    m_Minimised = 1;
    PlaceMinimized();
}

void CUIAutoSystem2::Restore() {
    if (!m_Minimised) return;
    m_Minimised = 0;
    m_Width = m_SavedW;
    m_Height = m_SavedH;
    // The size is back in place by now, so SetPosition arranges the controls for the full window.
    SetPosition(m_SavedX, m_SavedY);
}

void CUIAutoSystem2::PlaceMinimized() {
    CUIControlBase* restore = GetControl(kRestore);
    const CUIBase* minimap = m_pWindows ? m_pWindows->FindWindowById(kMiniMapWindow) : nullptr;
    if (!m_Minimised || !restore) return;
    m_Width = restore->m_Width;
    m_Height = restore->m_Height;
    int x = m_X, y = m_Y;
    if (minimap) {
        // Right edge 40 pixels inside the minimap's, top 8 pixels below it: a minimap at x 824 and
        // 200 wide with a button 32 wide gives 824 + 200 - 32 - 40 = 952. Without a minimap the
        // window stays where it is.
        x = minimap->m_X + minimap->m_Width - m_Width - 40;
        y = minimap->m_Y + minimap->m_Height + 8;
    }
    restore->SetPosition(x, y);
    // Written directly because SetPosition would arrange all the controls again.
    m_X = x;
    m_Y = y;
}

bool CUIAutoSystem2::OnLButtonDown() {
    // The base call runs even when minimised, so the restore button gets its press before the
    // result is turned into false.
    const bool taken = CUIAutoQuestion::OnLButtonDown();
    return m_Minimised ? false : taken;
}

bool CUIAutoSystem2::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    // While minimised the restore button is the only one acted on, whatever other control reports
    // the release.
    if (m_Minimised) {
        if (index == kRestore) Restore();
        return false;
    }
    if (index == kSend) {
        Services().Sound().PlayInterfaceSound("click.wav");
        if (SendAnswer(EditText())) ClearEdit();
    } else if ((index == kMinimise || index == kMinimise2) && CFeatureSwitch::Instance().IsEnabled(134)) {
        Minimise();
    }
    return false;
}

void CUIAutoSystem2::SubmitEditText() {
    const auto* edit = dynamic_cast<const CUIControlEditBox*>(GetControl(kEdit));
    EditControlClass* input = edit ? edit->GetEditControl() : nullptr;
    // Update calls this on every pass, so it must return quietly unless Enter is down in the
    // input.
    if (!input || !input->IsEnterPressed()) return;
    if (SendAnswer(EditText())) {
        ClearEdit();
        input->KillFocus();
    }
}

void CUIAutoSystem2::Update(float elapsedSeconds) {
    if (std::isfinite(elapsedSeconds) && elapsedSeconds > 0.0f) m_Elapsed += elapsedSeconds;
    // The second notice comes 5 seconds after SetQuestion reset the clock; clearing the flag first
    // makes it appear once per question.
    if (m_Elapsed >= 5.0f && m_NoticePending) {
        m_NoticePending = false;
        ShowAutoQuestionNotice(Auto2Text(1899995), 6);
    }
    SubmitEditText();
    if (m_Tries < kMaxTries) {
        char count[16];
        std::snprintf(count, sizeof count, "%d", static_cast<int>(kMaxTries - m_Tries));
        SetControlText(*this, kTries, count);
    }
}

void CUIAutoSystem2::Draw() {
    // Repeated on every frame so the button follows the minimap when that moves or changes size.
    PlaceMinimized();
    if (m_Minimised) {
        DrawControl(GetControl(kRestore));
        return;
    }
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // The restore button belongs to the minimised state alone and is left out of the full window.
    for (int i = 0; i < GetControlCount(); ++i)
        if (i != kRestore) DrawControl(GetControl(i));
    DrawPicture(kPicture, CFeatureSwitch::Instance().IsEnabled(177));
}

void CUIAutoSystem2::Show() {
    m_Visible = 1;
    CloseBlockingWindows();
    // Leaves 50 pixels to the right edge and centres vertically: a window 300 wide on a 1280
    // screen starts at x 930.
    SetPosition(g_ScreenWidth - m_Width - 50, g_ScreenHeight / 2 - m_Height / 2);
}

void CUIAutoSystem2::Hide() {
    m_NoticePending = false;
    // Undoes a minimise before hiding, so the next Show places the window by its full width and
    // height.
    Restore();
    m_Visible = 0;
}
