#pragma once
// The prize roulette (window 228): started by the exchange reply of a fishing item, it spins fast for
// about five seconds, slows down, stops on the slot of the prize's kind and hands the prize to the
// inventory five seconds later or when the prize is clicked. The help window (229) only shows text.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ResHandle.h"
#include "item/GR_Item.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class HalixItem;

class CUIFishingRoulette : public CUIBase {
public:
    static constexpr int32_t kWindowId = 228;
    static constexpr int kControlCount = 11;
    static constexpr int kSlots = 8, kPrize = 8, kHighlight = 9, kPointer = 10;
    static constexpr const char* kLayoutFile = "Fishing_Select.ui";

    explicit CUIFishingRoulette(CUIWindowMgr* windows);
    ~CUIFishingRoulette() override;

    static CUIFishingRoulette* Find(CUIWindowMgr* windows);
    // The slot of a prize's item kind.
    static int32_t SlotOfKind(int32_t kind);
    static float AngleOfSlot(int32_t slot);

    // Draws the slow steps and the spin mode and builds the prize; false (and inactive) when the record
    // makes no item.
    bool Start(const GR_Item& record);
    // The prize's kind picks the slot; the record's item, when it can be made, is drawn after the stop.
    bool Start(const GR_Item& record, int32_t prizeKind, int extraSteps, int spinMode);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override {}

    bool IsActive() const { return m_active != 0; }
    bool IsStopped() const { return m_stopped != 0; }
    bool IsFastSpin() const { return m_fastspin != 0; }
    int32_t GetCurrentSlot() const { return m_curslot; }
    int32_t GetPrizeSlot() const { return m_prizeslot; }
    float GetAngle() const { return m_angle; }
    const HalixItem* GetPrizeItem() const { return m_prizeitem.get(); }

private:
    void Deliver(bool closeNow);

    CUIWindowMgr* m_winmgr;
    std::unique_ptr<HalixItem> m_prizeitem;
    GR_Item m_prizerecord{};
    uint8_t m_active = 0;
    float m_spintime = 0.0f;
    float m_spinstep = 0.0f;
    float m_overtime = 0.0f;
    uint8_t m_fastspin = 1;
    float m_angle = 0.0f;
    std::vector<ResHandle> m_slottextures;
    int32_t m_prizeslot = 0;
    int32_t m_curslot = 0;
    int32_t m_extrasteps = 0;
    int32_t m_fastendslot = 0;
    int32_t m_spinmode = 0;
    uint8_t m_stopped = 0;
    int32_t m_stepsleft = 0;
    uint8_t m_forward = 0;
    float m_slowtime = 0.0f;
};

// The exchange reply's prize: to the roulette when it can spin (and is not spinning a prize that has not
// been delivered yet), else straight into the inventory, so no prize is lost.
void DeliverFishingPrize(const GR_Item& record);
