#pragma once
// The small window (271) that pays part of the local player's money to the guild. The inventory window
// owns it, opens it beside itself and hands it the server's answer. One transfer waits for its answer
// at a time; the amount sent is kept until then, also while the window is closed.
#include <cstdint>
#include <string>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CUIControlEditBox;

class CUINewGuildSendMoney : public CUIBase {
public:
    static constexpr int32_t kWindowId = 271;
    static constexpr uint16_t kTransferRequest = 0x2124;
    static constexpr int kControlCount = 3;
    static constexpr int kAmountBox = 0;
    static constexpr int kSendButton = 1;
    static constexpr int kCloseButton = 2;

    CUINewGuildSendMoney();
    ~CUINewGuildSendMoney() override;

    enum class AmountText { kEmpty, kNotDigit, kTooLarge, kNumber };
    // The typed text checked digit by digit; a number past the signed 64-bit range is too large.
    static AmountText ParseAmount(const std::string& text, int64_t& amount);

    void SendGuildMoney();
    // The amount of the transfer waiting for its answer (0: none). A transfer sent by another local
    // player than the present one (the world was left) is forgotten.
    int64_t GetPendingAmount();
    void SetPendingAmount(int64_t amount);
    std::string GetAmountText() const;
    void SetAmountText(const char* text);
    CUIControlEditBox* GetAmountBox() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Hide() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    int64_t m_PendingAmount = 0;
    // Who sent it: compared only, never followed.
    const void* m_pPendingPlayer = nullptr;
    HalixID2 m_PendingPlayerKey;
};
