#pragma once
// Page 1 of the baccarat window: the money booth that turns world money into chips and chips back.
#include <cstdint>
#include <memory>

#include "ui/CUIBase.h"

class CBaccaratPageHost;
class CUIItemCountInput;

class CUIChangeBooth : public CUIBase {
public:
    static constexpr int32_t kPageId = 253;
    static constexpr int kControlCount = 10;
    static constexpr int kBackButton = 1, kToChipsButton = 2, kToMoneyButton = 3, kCloseButton = 4;
    static constexpr const char* kLayoutFile = "Bakara_Money.ui";

    explicit CUIChangeBooth(CBaccaratPageHost* owner);
    ~CUIChangeBooth() override;

    void OpenCountInput(uint8_t mode);
    void Exchange(int64_t amount);
    CUIItemCountInput* GetCountInput() const { return m_CountInput.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    // The booth's copy of the money is never written back: the server's replies own the player's money.
    void Hide() override { m_Visible = 0; }
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

private:
    void TakeCountResult();

    CBaccaratPageHost* m_Owner;
    std::unique_ptr<CUIItemCountInput> m_CountInput;
    uint8_t m_InputMode = 0;
};
