#pragma once
// The production gauge (window 320): a production run the server decided (reply 0x230a), shown step by
// step (3 s each, rising or falling), with the quality zone lamps, the red-box events (0x230c) the
// player answers with action items (0x230d) and their penalty. The run's time is advanced by Update,
// so it goes on whether the window is drawn or not; Draw only shows it.
#include <array>
#include <cstdint>
#include <string>

#include "core/ResHandle.h"
#include "ui/CUIBase.h"
#include "windows/craft/CraftWindowKit.h"

class CUIWindowMgr;

// One action item of the recipe's craft group.
struct ProductionActionItem {
    ResHandle icon;
    int32_t key = 0;
    int32_t itemType = 0;
};

// The 0x230d request: up to ten stacks of one action item.
struct ProductionActionRequest {
    static constexpr size_t kSize = 111;
    static constexpr size_t kEntries = 10;
    static constexpr size_t kEntrySize = 11;
    struct Entry {
        uint32_t itemType = 0;
        uint32_t itemId = 0;
        uint8_t inven = 0;
        uint8_t slot = 0;
        uint8_t count = 0;
    };
    uint8_t count = 0;
    std::array<Entry, kEntries> entries{};

    std::array<uint8_t, kSize> Bytes() const;
};

class CUIProductionGage : public CUIBase {
public:
    static constexpr int32_t kWindowId = 320;
    static constexpr int32_t kActionWindowId = 321;
    static constexpr int32_t kItemWindowId = 322;
    static constexpr int kControlCount = 28;
    static constexpr int kMaxSteps = 100;
    static constexpr uint32_t kStepMs = 3000;
    static constexpr uint32_t kRedBoxMs = 5000;
    static constexpr uint32_t kActionOpenMs = 2000;
    static constexpr uint32_t kResultMarkMs = 8500;
    static constexpr size_t kStartReplySize = 102;
    static constexpr int kTitleBar = 0, kFirstActionButton = 2, kElapsed = 7, kTarget = 8, kRisingSegment = 9;
    static constexpr int kBar = 10, kFallingSegment = 11, kLostMark = 12, kStepText = 13, kFirstLamp = 14;
    static constexpr int kFirstActionCount = 18, kRedBox = 22, kSuccessMark = 23, kFailureMark = 24;
    static constexpr int kCraftLevel = 25, kStepValue = 26, kMaxStepValue = 27;
    static constexpr int32_t kTargetText = 70435, kSecondsText = 70441, kRisingText = 70433;
    static constexpr int32_t kFallingText = 70434, kNotEnoughText = 70418;
    static constexpr const char* kLayoutFile = "08_Made_2.ui";

    explicit CUIProductionGage(CUIWindowMgr* windows);
    ~CUIProductionGage() override;

    static CUIProductionGage* Find(CUIWindowMgr* windows);

    void SetupRecipe(int32_t recipe);
    // The 102-byte reply of 0x230a.
    void StartSteps(const uint8_t* reply, size_t size);
    void StartRedBox(int32_t actionNumber, int32_t eventStep);
    void ShowActionResult(int32_t verdict);
    void SetPenalty(int32_t verdict);
    void ApplyPenalty();
    void LayoutZoneLamps();
    // Runs the clock: steps, penalty, end of the run, the red-box window. Called by Update.
    void Advance();
    void UpdateTimers();
    // The request for action item k, or false (and the chat line) when the stacks do not cover it.
    bool BuildActionRequest(int k, ProductionActionRequest& out) const;
    // The answer to 0x230d, whatever its code: another action may be sent.
    void OnActionReply() { m_ActionPending = false; }
    bool IsActionPending() const { return m_ActionPending; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    bool CanOpen() override { return m_Openable != 0; }
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;

    bool IsFinished() const { return m_Finished != 0; }
    bool IsRunning() const { return IsVisible() && !IsFinished(); }
    int32_t GetStepPoints() const { return m_StepPoints; }
    int32_t GetTarget() const { return m_Target; }
    int GetStepCount() const { return m_StepCount; }
    int32_t GetStepKind(int i) const { return m_StepKinds[static_cast<size_t>(i)]; }
    int32_t GetCumulative(int i) const { return m_Cumulative[static_cast<size_t>(i)]; }
    int32_t GetPenaltyOffset() const { return m_PenaltyOffset; }
    int32_t GetLostPoints() const { return m_LostPoints; }
    int32_t GetPenaltyStep() const { return m_PenaltyStep; }
    int32_t GetActionResult() const { return m_ActionResult; }
    int32_t GetShownValue() const { return m_ShownValue; }
    int32_t GetFill() const { return m_Fill; }
    int32_t GetRedBoxKey() const { return m_RedBoxKey; }
    int32_t GetActionItemCount() const { return m_ActionItemCount; }
    const std::array<ProductionActionItem, 4>& GetActionItems() const { return m_ActionItems; }
    int GetPulsingLamp() const { return m_PulsingLamp; }

private:
    struct Pulse {
        int alpha = 0;
        bool rising = true;
        int Step(int step);
    };
    void DrawPulsing(int control, Pulse& pulse, int step);
    void DrawZoneLamps(int32_t value);
    void PlaceActionWindow();
    void StopSound(int32_t& channel, float fadeSeconds);
    uint32_t Now() const;

    CUIWindowMgr* m_pWindows;
    CraftLayoutRect m_Layout;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    int32_t m_StepPoints = 0;
    int32_t m_Target = 0;
    uint32_t m_StartTime = 0;
    std::array<int32_t, kMaxSteps> m_StepKinds{};
    uint32_t m_RedBoxStart = 0;
    // The clock may stand at 0: a red box is on by this flag, not by a zero time.
    bool m_RedBoxActive = false;
    int32_t m_RedBoxKey = 0;
    std::array<ProductionActionItem, 4> m_ActionItems{};
    int m_StepCount = 0;
    std::array<int32_t, kMaxSteps> m_Cumulative{};
    int32_t m_PenaltyOffset = 0;
    int32_t m_Penalty = 0;
    int32_t m_LostPoints = 0;
    int32_t m_PenaltyStep = -1;
    int32_t m_EventStep = 0;
    uint8_t m_PenaltyApplied = 0;
    int32_t m_ActionResult = 0;
    int32_t m_Recipe = 0;
    uint32_t m_RedBoxTime = 0;
    int32_t m_HoveredItem = 0;
    uint8_t m_Finished = 0;
    int32_t m_ActionItemCount = 0;
    int32_t m_RedBoxSound = 0;
    int m_HoveredControl = -1;
    int32_t m_ProductionSound = 0;
    // One action request at a time: until its answer or the end of the red box.
    bool m_ActionPending = false;
    // What Advance worked out for Draw.
    int32_t m_Fill = 0;
    int32_t m_ShownValue = 0;
    int m_SegmentControl = -1;
    int32_t m_SegmentX = 0;
    int32_t m_SegmentWidth = 0;
    int m_PulsingLamp = -1;
    Pulse m_LampPulse;
    Pulse m_RedBoxPulse;
    Pulse m_ResultPulse;
};
