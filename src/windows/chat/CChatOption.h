#pragma once
// A chat window's filter popup: check boxes choosing which chat kinds the window shows, and a lock
// that freezes the window's position and size. Flags live only in memory; each window sets its own
// defaults. Its owning window creates, shows, feeds, draws and deletes it.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIChatBaseWindow;

class CChatOption : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    // Check boxes by list index.
    enum Box : int {
        kBoxKind0 = 0,
        kBoxKind1 = 1,
        kBoxKind17 = 2,
        kBoxKind3 = 3,
        kBoxKind4 = 4,
        kBoxWhisper = 5,
        kBoxKinds7To9 = 6,
        kBoxKind10 = 7,
        kBoxKinds11To12 = 8,
        kBoxLock = 9,
        kBoxKind2 = 10,
        kBoxCount = 11,
    };

    explicit CChatOption(CUIChatBaseWindow* owner);
    ~CChatOption() override;

    // The flag that check box toggles, with the box checked to match.
    void SetShown(Box box, bool shown);
    void SetKind0Shown(bool shown) { SetShown(kBoxKind0, shown); }
    void SetKind1Shown(bool shown) { SetShown(kBoxKind1, shown); }
    void SetKind2Shown(bool shown) { SetShown(kBoxKind2, shown); }
    void SetKind3Shown(bool shown) { SetShown(kBoxKind3, shown); }
    void SetKind4Shown(bool shown) { SetShown(kBoxKind4, shown); }
    void SetWhisperShown(bool shown) { SetShown(kBoxWhisper, shown); }
    void SetKinds7To9Shown(bool shown) { SetShown(kBoxKinds7To9, shown); }
    void SetKind10Shown(bool shown) { SetShown(kBoxKind10, shown); }
    void SetKinds11To12Shown(bool shown) { SetShown(kBoxKinds11To12, shown); }
    void SetLocked(bool locked) { SetShown(kBoxLock, locked); }
    void SetKind17Shown(bool shown) { SetShown(kBoxKind17, shown); }

    // Whether lines of the kind pass a flag; kinds without a flag here answer false.
    bool IsKindShown(uint16_t kind) const;
    bool IsLocked() const { return m_Locked; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;

    // x follows the mouse; above the owner when the popup at the mouse height would pass the bottom of
    // the screen, else below it; then snapped to the screen.
    void PlaceNearOwner(int mouseX, int mouseY, int width, int height, int ownerX, int ownerY, int ownerWidth,
                        int ownerHeight);

    CUIChatBaseWindow* m_pOwner;
    bool m_Kind0 = false;
    bool m_Kind1 = false;
    bool m_Kind2 = false;
    bool m_Kind3 = false;
    bool m_Kind4 = false;
    bool m_Whisper = false;
    bool m_Kinds7To9 = false;
    bool m_Kind10 = false;
    bool m_Kinds11To12 = false;
    bool m_Locked = false;
    bool m_Kind17 = false;

private:
    bool* FlagOf(int box);
    void Check(int box, bool checked);
    void Toggle(int box);
};
