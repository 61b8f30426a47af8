#pragma once
// The first screen of the card games: the card money, one button per room type and the exit.
#include <cstdint>

#include "ui/CUIBase.h"

class CUICardGame;

class CUICardGameChannel : public CUIBase {
public:
    static constexpr int kControlCount = 20;

    explicit CUICardGameChannel(CUICardGame* root);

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
    int64_t GetCardMoney() const { return m_CardMoney; }
    // The action of a clicked control; true when the index has one.
    bool Click(int index);

    CUICardGame* m_pRoot;
    int64_t m_CardMoney = 0;
    uint8_t m_MallButtonDown = 0;
    uint8_t m_MallButtonHover = 0;
};
