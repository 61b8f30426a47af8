#pragma once
// The code window (221): the one-time code sent to the player, entered within a time limit, with a
// button that asks for a new code; its send button performs the web login.
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"

class CUIControlEditBox;
class LoginSheetClass3;

class CUILoginSafe : public CUIBase {
public:
    static constexpr int32_t kWindowId = 221;
    static constexpr size_t kMaxCodeLength = 6;
    enum Control : int { kSendButton = 0, kBackButton, kCodeBox, kSecondsText, kResendButton };

    explicit CUILoginSafe(LoginSheetClass3* sheet);

    void OnShow();
    // readCode is always false: the code is read from the code box.
    void SendLoginRequest(bool readCode);
    // What the seconds-left text shows now.
    int SecondsLeft() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;

    CUIControlEditBox* CodeBox() const;
    float GetElapsed() const { return m_Elapsed; }

private:
    void Resend();

    LoginSheetClass3* m_pSheet;
    float m_TimeLimit = 180.0f;
    float m_ResendInterval = 30.0f;
    float m_Elapsed = 0.0f;
    float m_SentAt = 0.0f;
    std::string m_Reply;
};
