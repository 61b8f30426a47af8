#pragma once
// The Korean candidate window: a layout of eleven controls whose text boxes 2 to 10 show the
// numbered candidates of the current page. It stays where its layout places it, ignores Show and
// Hide and is visible exactly while a candidate page exists.
#include "ui/CUIIMECommon.h"

class CUIIMEKorea : public CUIIMECommon {
public:
    static constexpr int kControlCount = 11;
    static constexpr int kFirstBox = 2;
    static constexpr int kBoxCount = 9;

    CUIIMEKorea();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override {}
    void Hide() override {}
    void SetRect(int x, int y, int width, int height) override;
    void ClearCandidates() override;
};
