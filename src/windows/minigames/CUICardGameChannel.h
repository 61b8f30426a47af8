#pragma once
// The first screen of the card games: the card money, one button per room type and the exit.
#include <cstdint>
#include <memory>

#include "ui/CUIBase.h"

class CUICardGame;
class CUICardGameExchangeMoney;
class CUICardGameFreeRechargeMoney;
class CUICardGameWebRechargeMoney;
class CUICardGameMoneyWindow;

class CUICardGameChannel : public CUIBase {
public:
    static constexpr int kControlCount = 20;

    explicit CUICardGameChannel(CUICardGame* root);
    ~CUICardGameChannel() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;

    void SetCardMoney(int64_t money);
    void OnMoneyExchanged(int64_t money);
    void SetExchangeReplyAmount(int64_t amount);
    void OnFreeRecharged(int64_t amount, int64_t money);
    void OpenExchangeMoney();
    void OpenFreeRecharge(int64_t amount, int32_t count);
    void OpenWebRecharge(int64_t amount);
    void CloseExchangeMoney();
    void CloseFreeRecharge();
    void CloseWebRecharge();
    void RequestWebMoney();
    void OpenMall();
    void PressMallButtons();
    int64_t GetCardMoney() const { return m_CardMoney; }
    CUICardGameExchangeMoney* GetExchange() const { return m_pExchange.get(); }
    CUICardGameFreeRechargeMoney* GetFreeRecharge() const { return m_pFreeRecharge.get(); }
    CUICardGameWebRechargeMoney* GetWebRecharge() const { return m_pWebRecharge.get(); }
    // The money window that takes input now (exchange, free recharge, web money); null when none is open.
    CUICardGameMoneyWindow* OpenMoneyWindow() const;
    // The action of a clicked control; true when the index has one.
    bool Click(int index);

    CUICardGame* m_pRoot;
    int64_t m_CardMoney = 0;
    uint8_t m_MallButtonDown = 0;
    uint8_t m_MallButtonHover = 0;
    uint8_t m_ExchangeOpen = 0;
    uint8_t m_FreeRechargeOpen = 0;
    uint8_t m_WebRechargeOpen = 0;

private:
    void Centre(CUIBase& window) const;

    std::unique_ptr<CUICardGameExchangeMoney> m_pExchange;
    std::unique_ptr<CUICardGameFreeRechargeMoney> m_pFreeRecharge;
    std::unique_ptr<CUICardGameWebRechargeMoney> m_pWebRecharge;
};
