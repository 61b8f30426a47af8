#pragma once
// The picture shown while the world loads: an animation of image controls over background images
// and, with feature 107, a game tip wrapped into the text box. The loading thread owns and draws
// it, so it keeps its own wall clock: one animation step per 120 ms, at most one per draw.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"

class CLoadingSheet;

class CUILoading : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int kFeatureTip = 107;
    static constexpr int32_t kFirstTipId = 1910002;
    static constexpr int32_t kLastTipId = 1919998;
    static constexpr int kTipControl = 18;
    static constexpr int kTipFrames = 16;
    static constexpr int kTipFont = 4;
    static constexpr int kMaxTipLines = 32;
    static constexpr int kTipLineBytes = 256;
    static constexpr int kMaxTipCharacters = 512;
    static constexpr uint32_t kFrameMs = 120;

    // Loads "<program>\bitmaps\interface4\UI\LoadingSheet.ui" and prepares the tip.
    explicit CUILoading(CLoadingSheet* sheet);
    // Forgets the chosen tip, so the next loading window chooses again.
    ~CUILoading() override;

    void Draw() override;

    int32_t GetFrameIndex() const { return m_FrameIndex; }
    int GetTipLineCount() const { return m_TipLineCount; }
    const char* GetTipLine(int index) const { return m_TipLines[static_cast<size_t>(index)].data(); }
    CLoadingSheet* GetSheet() const { return m_pSheet; }

    // The text id of the tip chosen for the process, -1 when none.
    static int32_t GetChosenTip() { return s_ChosenTip.load(); }

private:
    void ChooseTip();
    void WrapTip();
    void StoreTipLine(const std::string& line);
    void DrawControlPicture(const CUIControlBase* control);
    void AdvanceClock();
    void DrawTip();

    CLoadingSheet* m_pSheet;
    int32_t m_FrameIndex = 0;
    uint32_t m_LastTime = 0;
    uint32_t m_PreviousTime = 0;
    uint32_t m_AccumulatedTime = 0;
    std::array<std::array<char, kTipLineBytes>, kMaxTipLines> m_TipLines{};
    int m_TipLineCount = 0;
    inline static std::atomic<int32_t> s_ChosenTip{-1};
};
