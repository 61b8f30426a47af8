#pragma once
// The channel's three money windows: world money to card money, the free recharge offer and the web
// money take. Each answers the player through one child dialog of its own.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/CUIBase.h"
#include "ui/CUIChildDlg.h"

class CUICardGame;
class CUIControlEditBox;

enum class CardAmountParse { Empty, NotDigits, Ok };

// One reading of an amount text for every step: only decimal digits are accepted (a trailing letter
// refuses the whole text); a value past int64 reads as the largest int64.
CardAmountParse ParseCardAmount(const std::string& text, int64_t& amount);

// The window holds one dialog; a new one replaces it.
class CUICardGameMoneyWindow : public CUIBase {
public:
    explicit CUICardGameMoneyWindow(CUICardGame* root) : CUIBase(253), m_pRoot(root) {}
    ~CUICardGameMoneyWindow() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;

    void ShowDialog(const std::string& text, bool ok, bool cancel, const char* second = nullptr);
    void CloseDialog();
    CUIChildDlg* GetDialog() const { return m_pDialog.get(); }
    bool IsUsable() const { return m_Usable; }

    CUICardGame* m_pRoot;

protected:
    virtual void OnDialogAnswer(int32_t answer) = 0;
    virtual void Click(int index) = 0;
    void SetAmountEdit(int control, const char* text);
    std::string AmountText(int control) const;
    void BindAmountEdit(int control);

    std::unique_ptr<CUIChildDlg> m_pDialog;
    bool m_Usable = false;
};

class CUICardGameExchangeMoney : public CUICardGameMoneyWindow {
public:
    static constexpr int kControlCount = 9;
    static constexpr int64_t kMaxExchange = 6000000000LL;
    explicit CUICardGameExchangeMoney(CUICardGame* root);

    void Hide() override;
    void SetCardMoney(int64_t money);
    void SetReplyAmount(int64_t amount);
    void ConfirmExchange();
    void SendExchange();
    void SetAmountText(const char* text) { SetAmountEdit(4, text); }

protected:
    void OnDialogAnswer(int32_t answer) override;
    void Click(int index) override;
};

class CUICardGameFreeRechargeMoney : public CUICardGameMoneyWindow {
public:
    static constexpr int kControlCount = 8;
    explicit CUICardGameFreeRechargeMoney(CUICardGame* root);

    void SetOffer(int64_t amount, int32_t count);
    void ShowRechargeResult(int64_t amount);

    int32_t m_State = 0;

protected:
    void OnDialogAnswer(int32_t answer) override;
    void Click(int index) override;
};

class CUICardGameWebRechargeMoney : public CUICardGameMoneyWindow {
public:
    static constexpr int kControlCount = 6;
    explicit CUICardGameWebRechargeMoney(CUICardGame* root);

    void Hide() override;
    void SetWebMoney(int64_t money);
    void ConfirmTake();
    void SetAmountText(const char* text) { SetAmountEdit(3, text); }

    int64_t m_WebMoney = 0;
    int64_t m_TakeAmount = 0;
    int32_t m_State = 0;

protected:
    void OnDialogAnswer(int32_t answer) override;
    void Click(int index) override;
};
