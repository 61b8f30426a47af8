#pragma once
// The login sheet (1) of the System frame: the login window and the code window, one current at a
// time; every login error as a message box; the dialog that frees an account still counted as
// logged in; the home page after error -7.
#include <cstdint>
#include <memory>

#include "frontend/SheetClass.h"

class CUIBase;
class CUIChildDlg;
class CUILogin;
class CUILoginSafe;
class CUIMsgBox;

class LoginSheetClass3 : public SheetClass {
public:
    static constexpr int32_t kLoginWindow = 220;
    static constexpr int32_t kCodeWindow = 221;
    static constexpr int32_t kErrorBoxWindow = 253;
    static constexpr int32_t kErrorBoxKind = 9;
    static constexpr float kErrorBoxLifetime = 10.0f;
    static constexpr int32_t kRemoveLoginDialog = 131;

    LoginSheetClass3(int32_t id, DocFrameClass* frame);
    ~LoginSheetClass3() override;

    void Enter() override;
    void Update(double elapsed) override;
    void Render(double elapsed) override;
    void OnLButtonDown() override;
    void OnLButtonUp() override;
    void OnMouseMove() override;
    void OnMouseWheel(int32_t steps) override;

    // The results the frame's routing reads.
    bool LButtonDown();
    bool LButtonUp();
    bool MouseWheel(int32_t steps);

    void ShowLoginWindow(int32_t windowId);
    void ShowLoginError(int32_t number);
    void ShowRemoveLoginDialog();

    CUILogin* GetLoginWindow() const { return m_pLogin.get(); }
    CUILoginSafe* GetCodeWindow() const { return m_pLoginSafe.get(); }
    CUIBase* GetCurrentWindow() const { return m_pCurrent; }
    // The open error box, null when none (the manager may end it at any update).
    CUIMsgBox* GetErrorBox() const { return m_pErrorBox; }
    CUIChildDlg* GetRemoveLoginDialog() const { return m_pRemoveDialog.get(); }
    bool IsHomePagePending() const { return m_HomePage != 0; }

private:
    void CloseErrorBox();
    void OpenErrorBox(int32_t firstText, int32_t secondText);

    std::unique_ptr<CUILogin> m_pLogin;
    std::unique_ptr<CUILoginSafe> m_pLoginSafe;
    CUIBase* m_pCurrent = nullptr;
    // Cleared by the box's end callback before the manager deletes it.
    CUIMsgBox* m_pErrorBox = nullptr;
    // The error box ended through its OK or its lifetime (not replaced by the sheet).
    uint8_t m_ErrorBoxEnded = 0;
    std::unique_ptr<CUIChildDlg> m_pRemoveDialog;
    uint8_t m_HomePage = 0;
};
