/*
 * Runs the login screen by forwarding input, updates and drawing to one current window, either the
 * login or the code window. Error numbers come in through ShowLoginError, which turns them into a
 * message box, a repeated request or the remove-login dialog. The message box belongs to the box
 * manager and reports its end through a callback, whose result Update reads to decide on the home
 * page. The remove-login dialog belongs to the sheet, gets clicks before the current window and is
 * polled for its answer in Update.
 */
#include "frontend/LoginSheetClass3.h"

#include "core/CFeatureSwitch.h"
#include "ui/CUIChildDlg.h"
#include "frontend/CUILogin.h"
#include "frontend/CUILoginSafe.h"
#include "frontend/FrontEndWindow.h"
#include "frontend/WebLogin.h"
#include "net/ScreenChangeRequest.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"

namespace {

struct LoginErrorRow {
    int32_t number;
    int32_t firstText;
    int32_t secondText;
};

// Numbers with one or two texts; the actions (-10001, -202, -201, -23, -22) are handled apart.
constexpr LoginErrorRow kLoginErrorRows[] = {
    {-1002, 20023, 0},    {-1001, 20022, 0},   {-1000, 20008, 0}, {-999, 20013, 0}, {-499, 20005, 0},
    {-301, 20025, 20026}, {-204, 20031, 0},    {-203, 20018, 0},  {-52, 20020, 0},  {-51, 20019, 0},
    {-50, 20021, 0},      {-40, 20033, 20034}, {-32, 20012, 0},   {-30, 20012, 0},  {-31, 20011, 0},
    {-21, 20001, 0},      {-8, 20001, 0},      {-1, 20001, 0},    {-13, 20004, 0},  {-12, 20004, 0},
    {-10, 20004, 0},      {-11, 20029, 0},     {-7, 20030, 0},    {-6, 20024, 0},   {-5, 20035, 20015},
    {-4, 20027, 20028},   {-3, 20009, 0},      {-2, 20002, 0},
};
// Used for a number without a row: -9, for example, runs through the whole table and opens text
// 20005.
constexpr int32_t kLoginErrorOther = 20005;
constexpr uint32_t kLoginFeatureTwoLineLogged = 182;

}  // namespace

LoginSheetClass3::LoginSheetClass3(int32_t id, DocFrameClass* frame)
    : SheetClass(id, frame),
      m_pLogin(std::make_unique<CUILogin>(this)),
      m_pLoginSafe(std::make_unique<CUILoginSafe>(this)) {
    m_pCurrent = m_pLogin.get();
}

LoginSheetClass3::~LoginSheetClass3() {
    // The box's end callback holds a pointer to this sheet, so it must be detached before the
    // sheet goes.
    CloseErrorBox();
}

void LoginSheetClass3::Enter() {
    g_ScreenChangeRequest.Clear();
    m_pLogin->OnShow();
    m_pCurrent = m_pLogin.get();
    m_pCurrent->Show();
}

void LoginSheetClass3::CloseErrorBox() {
    CUIMsgBox* box = m_pErrorBox;
    m_pErrorBox = nullptr;
    m_ErrorBoxEnded = 0;
    if (!box) return;
    // Detached before closing, so that a box closed by the sheet does not count as ended by the
    // player and set m_ErrorBoxEnded again.
    box->m_OnEnd = nullptr;
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBox(box);
}

void LoginSheetClass3::ShowLoginWindow(int32_t windowId) {
    // Asking for the window already shown changes nothing, and an open error box stays up.
    if (m_pCurrent && m_pCurrent->GetId() == windowId) return;
    if (m_pCurrent) m_pCurrent->Hide();
    CloseErrorBox();
    // Any id other than kCodeWindow leads to the login window.
    if (windowId == kCodeWindow) {
        m_pCurrent = m_pLoginSafe.get();
        m_pCurrent->Show();
        m_pLoginSafe->OnShow();
    } else {
        m_pCurrent = m_pLogin.get();
        m_pCurrent->Show();
        m_pLogin->OnShow();
    }
}

void LoginSheetClass3::OpenErrorBox(int32_t firstText, int32_t secondText) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    CUIMsgBox* box = boxes->ShowMessageBox(kErrorBoxWindow, kErrorBoxKind, HalixID2(), 0, 0, 0, 0,
                                           FrontEndText(firstText), true, false, kErrorBoxLifetime);
    if (!box) return;
    if (secondText) box->SetText(FrontEndText(secondText), CUIMsgBox::kWhite);
    box->CenterOnUpperScreen();
    box->SetPosition(box->m_X, box->m_Y + 100);
    m_pErrorBox = box;
    // Both outcomes clear the pointer; only the flag tells them apart, 0 for cancel and 1 for any
    // other answer.
    box->m_OnEnd = [this](int answer) {
        m_pErrorBox = nullptr;
        m_ErrorBoxEnded = answer != CUIMsgBox::kCancel ? 1 : 0;
    };
}

void LoginSheetClass3::ShowLoginError(int32_t number) {
    CloseErrorBox();
    switch (number) {
        case -10001:
            return;
        case -202:
        case -201:
            // These two numbers show no box: the login request is simply sent once more.
            m_pLogin->SendLoginRequest();
            return;
        case -23:
            ShowRemoveLoginDialog();
            return;
        case -22:
            if (CFeatureSwitch::Instance().IsEnabled(kLoginFeatureTwoLineLogged))
                OpenErrorBox(20035, 20036);
            else
                OpenErrorBox(20002, 0);
            return;
        default:
            break;
    }
    // Only marks the home page as wanted. Update opens it after the box for -7 (text 20030) has
    // ended.
    if (number == -7) m_HomePage = 1;
    for (const LoginErrorRow& row : kLoginErrorRows)
        if (row.number == number) {
            OpenErrorBox(row.firstText, row.secondText);
            return;
        }
    OpenErrorBox(kLoginErrorOther, 0);
}

void LoginSheetClass3::ShowRemoveLoginDialog() {
    m_pRemoveDialog = std::make_unique<CUIChildDlg>(kRemoveLoginDialog, 100, 100, 100, 100, FrontEndText(57),
                                                    0, true, true, false);
    m_pRemoveDialog->SetMessage(FrontEndText(58), CUIMsgBox::kWhite);
    m_pRemoveDialog->SetMessage(FrontEndText(59), CUIMsgBox::kWhite);
    m_pRemoveDialog->CenterHorizontally(200);
    m_pRemoveDialog->Show();
}

void LoginSheetClass3::Update(double elapsed) {
    if (m_pRemoveDialog) {
        // Any result other than OK or cancel leaves the dialog open for the next update.
        const int32_t answer = m_pRemoveDialog->GetResult();
        if (answer == CUIChildDlg::kOk) {
            SendLoginRemoveRequest(m_pLogin->GetAccountId(), m_pLogin->GetPassword());
            m_pRemoveDialog.reset();
        } else if (answer == CUIChildDlg::kCancel) {
            m_pRemoveDialog.reset();
        }
    }
    m_pCurrent->Update(static_cast<float>(elapsed));
    if (m_HomePage) {
        // Tested before the box pointer, because that pointer is null after either ending. After
        // -7, an OK gives flag 1 and opens the home page; a cancel gives flag 0 and a null box, so
        // the wish is dropped below. A box that could not be opened ends the same way.
        if (m_ErrorBoxEnded) {
            m_HomePage = 0;
            m_ErrorBoxEnded = 0;
            CUILogin::OpenHomePage();
        } else if (!m_pErrorBox) {
            m_HomePage = 0;
        }
    }
}

void LoginSheetClass3::Render(double /*elapsed*/) {
    m_pCurrent->Draw();
    if (m_pRemoveDialog) m_pRemoveDialog->Draw();
}

bool LoginSheetClass3::LButtonDown() {
    // A click the dialog does not take falls through to the window beneath it.
    if (m_pRemoveDialog && m_pRemoveDialog->OnLButtonDown()) return true;
    return m_pCurrent->OnLButtonDown();
}

bool LoginSheetClass3::LButtonUp() {
    if (m_pRemoveDialog && m_pRemoveDialog->OnLButtonUp()) {
        PlayFrontEndSound("click.wav");
        return true;
    }
    return m_pCurrent->OnLButtonUp();
}

bool LoginSheetClass3::MouseWheel(int32_t steps) {
    return m_pCurrent->OnMouseWheel(steps);
}

void LoginSheetClass3::OnLButtonDown() {
    LButtonDown();
}

void LoginSheetClass3::OnLButtonUp() {
    LButtonUp();
}

void LoginSheetClass3::OnMouseMove() {
    if (m_pRemoveDialog) m_pRemoveDialog->OnMouseMove();
    m_pCurrent->OnMouseMove();
}

void LoginSheetClass3::OnMouseWheel(int32_t steps) {
    MouseWheel(steps);
}
