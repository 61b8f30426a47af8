#pragma once
// The equipment reinforce window (323): a crafted item, the booster that opened the window and an
// optional side item are sent after a three-second gauge (0x230F); the window closes once the gauge,
// the result picture and the server's answer (or its time-out) are all through, and closing applies it.
#include <array>
#include <cstdint>
#include <memory>

#include "core/HalixID2.h"
#include "ui/CUIGameWindow.h"

class CPacketWriter;
using CPacketReader = CPacketWriter;
class CUIWindowMgr;
class CUIGauge;
class CUIEffect_SF;
class HalixItem;

struct ReinforceReply {
    static constexpr size_t kSize = 34;
    static constexpr uint16_t kMessage = 0x230F;
    uint8_t result = 0;
    uint8_t success = 0;
    uint8_t destroyed = 0;
    uint8_t workInven = 0, workSlot = 0;
    uint8_t boosterInven = 0, boosterSlot = 0;
    uint8_t sideInven = 0, sideSlot = 0;
    uint8_t level = 0;
};

bool ReadReinforceReply(const uint8_t* body, size_t size, ReinforceReply& out);

class CUIEquipMentReinforce : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 323;
    static constexpr int kControlCount = 10;
    static constexpr int kTitle = 0;
    static constexpr int kClose = 1;
    static constexpr int kCloseLower = 6;
    static constexpr int kWorkSlot = 2;
    static constexpr int kBoosterSlot = 3;
    static constexpr int kSideSlot = 4;
    static constexpr int kReinforce = 5;
    static constexpr int32_t kBusyCode = 13;
    static constexpr float kGaugeLength = 3.0f;
    static constexpr float kSendAt = 2.7f;
    // Past the gauge, a reply that does not come within this long closes the window with nothing applied.
    static constexpr float kReplyTimeout = 10.0f;
    // How long the result picture may roll once the answer is in.
    static constexpr float kPictureLimit = 5.0f;
    static constexpr int32_t kLevelOption = 79;
    static constexpr const char* kLayoutFile = "08_Made_4.ui";
    static constexpr const char* kSourceName = "Interface3\\CraftSystem\\UIEquipmentReinforce";

    explicit CUIEquipMentReinforce(CUIWindowMgr* windows);
    ~CUIEquipMentReinforce() override;

    static CUIEquipMentReinforce* Find();

    // The booster used from the bag; the window opens with it.
    bool TakeBooster(HalixItem* booster);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

    void ClearItems();
    void StartReinforce();
    void RequestReinforce();
    void OnReinforceResult(const ReinforceReply& reply);
    void ApplyResult();

    HalixItem* GetWorkItem() const;
    HalixItem* GetBooster() const;
    HalixItem* GetSideItem() const;
    bool IsWaiting() const { return m_Waiting; }
    // Escape leaves the window open while its request waits for the reply.
    bool IsBusy() const override { return m_Waiting; }
    bool HasResult() const { return m_ResultStored; }
    CUIGauge* GetGauge() const { return m_pGauge.get(); }

private:
    void Drop(int control, HalixItem* held);
    void Release(HalixID2& key);
    CUIEffect_SF* ResultPicture() const;

    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    HalixID2 m_Work;
    HalixID2 m_Booster;
    HalixID2 m_Side;
    HalixID2 m_Tooltip;
    bool m_Waiting = false;
    bool m_Sent = false;
    bool m_ResultStored = false;
    float m_WaitAfterGauge = 0.0f;
    float m_AfterResult = 0.0f;
    ReinforceReply m_Result;
    std::unique_ptr<CUIGauge> m_pGauge;
};

int Unflat_230F(CPacketReader* reader);
