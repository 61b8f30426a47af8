#pragma once
// The rolling result picture of the composition, enchant and crafting windows (window 217): a success
// and a failure picture roll through a frame in the screen centre, slow down once the result is known
// and stop with the result in view. The owner opens it, calls Start when the server answers, updates it
// while it is shown and hides it once IsDone.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUIEffect_SF : public CUIBase {
public:
    static constexpr int32_t kWindowId = 217;
    static constexpr int kControlCount = 4;
    // Layout controls.
    static constexpr int kBack = 0;
    static constexpr int kFront = 1;
    static constexpr int kFailurePicture = 2;
    static constexpr int kSuccessPicture = 3;
    // States and results.
    static constexpr int16_t kRolling = 0;
    static constexpr int16_t kStopping = 1;
    static constexpr int16_t kDone = 2;
    static constexpr int16_t kSuccess = 1;
    static constexpr int16_t kFailure = 2;
    static constexpr float kStartSpeed = 30.0f;

    CUIEffect_SF(CUIWindowMgr* windows, int x, int y, int width, int height);

    // The result is known: the roll slows down and stops on it. Answers the wanted result.
    int16_t Start(bool success);
    bool IsDone() const { return m_State == kDone; }

    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;

    float GetOffset() const { return m_Offset; }
    float GetSpeed() const { return m_Speed; }
    int16_t GetState() const { return m_State; }
    int16_t GetShownResult() const { return m_Shown; }

private:
    void Reset();
    // Moves a picture control to the screen centre; null when the control is missing.
    CUIControlBase* Centred(int index) const;

    CUIWindowMgr* m_pWindows;
    double m_StartTime = 0.0;
    float m_Offset = 0.0f;
    float m_Speed = kStartSpeed;
    bool m_bSelector = false;
    int16_t m_State = kRolling;
    int16_t m_Shown = 0;
    int16_t m_Wanted = 0;
};
