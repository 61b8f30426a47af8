#pragma once
// Window 22: the three-second wait between confirming a skill- or stat-point reset item and sending its
// use request (0x1417, 0x1418, 0x1433). It has no layout; it only draws its gauge while a use runs.
#include <cstdint>
#include <memory>

#include "core/HalixID2.h"
#include "ui/CUIGameWindow.h"

class CUIGauge;
class CUIWindowMgr;

class CPointResetItemUse : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 22;
    static constexpr float kUseSeconds = 3.0f;
    static constexpr int32_t kCancelCode = 84;

    explicit CPointResetItemUse(CUIWindowMgr* owner);
    ~CPointResetItemUse() override;

    static CPointResetItemUse* Find();
    // Starts the gauge for the item; the request goes out when it is full. Ignored while busy.
    void BeginUse(uint32_t itemType, uint32_t itemId, uint16_t requestId, uint8_t choice);
    void StartProgressGauge();
    void SendUseRequest();
    // The gauge goes, the item is released with item result 84.
    void CancelUse();
    void OnUseResult(int32_t code, bool success);

    bool IsBusy() const override { return m_Busy != 0; }
    bool IsRequestSent() const { return m_Sent; }
    const HalixID2& GetItem() const { return m_Item; }
    uint16_t GetRequestId() const { return m_RequestId; }
    CUIGauge* GetGauge() const { return m_pGauge.get(); }

    bool OnLButtonDown() override { return false; }
    bool OnLButtonUp() override { return false; }
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override { return false; }
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override { return false; }

private:
    void CloseGauge();
    void ReleaseItem();

    CUIWindowMgr* m_pOwner;
    float m_UseSeconds = kUseSeconds;
    float m_Elapsed = 0.0f;
    HalixID2 m_Item;
    uint16_t m_RequestId = 0x1417;
    uint8_t m_Choice = 1;
    // One request per use, however many frames pass before the reply.
    bool m_Sent = false;
    std::unique_ptr<CUIGauge> m_pGauge;
};
