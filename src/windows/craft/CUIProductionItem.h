#pragma once
// The production item window (window 322): the produced item once the gauge has finished. The
// result (0x230b) puts the item into the bag and sets the craft values exactly once, whichever of the
// result and the end of the gauge comes first; OK ends the run and asks for the recipe again.
#include <array>
#include <cstdint>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"
#include "windows/craft/CraftWindowKit.h"

class CUIWindowMgr;

class CUIProductionItem : public CUIBase {
public:
    static constexpr int32_t kWindowId = 322;
    static constexpr int kControlCount = 3;
    static constexpr int kTitle = 0, kIcon = 1, kOk = 2;
    static constexpr size_t kResultSize = 64;
    static constexpr size_t kItemOffset = 9;
    static constexpr int32_t kEffectWindowId = 346;
    static constexpr const char* kLayoutFile = "08_Made_9.ui";
    static constexpr const char* kSourceName = "Interface3\\UIProductionAction";

    explicit CUIProductionItem(CUIWindowMgr* windows);
    ~CUIProductionItem() override;

    static CUIProductionItem* Find(CUIWindowMgr* windows);

    // The 64-byte body of 0x230b; applied at once when the window is open or no run waits for it.
    void StoreResult(const uint8_t* body, size_t size);
    void ApplyResult();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // Dragged or placed, the controls come along.
    void SetPosition(int x, int y) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    bool CanOpen() override { return m_Openable != 0; }
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;

    int32_t GetProducedType() const { return m_ProducedType; }
    const HalixID2& GetProduced() const { return m_Produced; }
    bool HasResult() const { return m_HasResult; }

private:
    CUIWindowMgr* m_pWindows;
    CraftLayoutRect m_Layout;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    int32_t m_ProducedType = 0;
    bool m_Tooltip = false;
    // Held by id: the item belongs to the bag and a later message may delete it.
    HalixID2 m_Produced;
    std::array<uint8_t, kResultSize> m_Result{};
    bool m_HasResult = false;
};
