#pragma once
// The Japanese candidate window: a resizable frame at the screen centre, sized to the current page,
// with numbered candidate rows and a "selection / count" footer.
#include "ui/CUIIMECommon.h"

class CUIIMEJapanese : public CUIIMECommon {
public:
    CUIIMEJapanese();
    ~CUIIMEJapanese() override;

    bool OnLButtonDown() override { return false; }
    bool OnLButtonUp() override { return false; }
    bool OnMouseMove() override { return IsMouseOver(); }
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;

    void LayoutCandidates(const ImeCandidatePage& page);

protected:
    // Rows first .. first + rows - 1 (each below the count), then the footer.
    void DrawCandidateRows(const ImeCandidatePage& page, uint32_t first, uint32_t rows);
};
