#pragma once
// The login window (220): account id and password, the remembered id, the login button that asks
// the web server for a one-time code, exit, and the member-join page.
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"

class CUIControlEditBox;
class LoginSheetClass3;

class CUILogin : public CUIBase {
public:
    static constexpr int32_t kWindowId = 220;
    static constexpr size_t kMaxIdLength = 32;
    static constexpr int kTextLimit = 512;
    enum Control : int {
        kRememberId = 0,
        kLoginButton,
        kExitButton,
        kIdBox,
        kPasswordBox,
        kHomeButton,
        kJoinButton
    };

    explicit CUILogin(LoginSheetClass3* sheet);
    ~CUILogin() override;

    void OnShow();
    // textsRead is always false: the texts are read from the boxes.
    void OnLoginButton(bool textsRead);
    // The login form without a code (the console-variable login and errors -201/-202).
    void SendLoginRequest();
    static void OpenHomePage();
    static void OpenJoinPage();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;

    const std::string& GetAccountId() const { return m_Id; }
    const std::string& GetPassword() const { return m_Password; }
    bool RemembersId() const { return m_RememberId != 0; }
    CUIControlEditBox* IdBox() const;
    CUIControlEditBox* PasswordBox() const;

private:
    void ReadBoxes();

    LoginSheetClass3* m_pSheet;
    std::string m_Id;
    std::string m_Password;
    std::string m_Reply;
    uint8_t m_RememberId = 0;
};
