#pragma once
// A window that is only the holder of pages it owns (the window manager knows the holder, not the pages):
// input, frame calls and visibility go to the current page; without one nothing is taken.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIPagedWindow : public CUIBase {
public:
    using CUIBase::CUIBase;

    CUIBase* GetCurrentPage() const { return m_pCurrent; }

    bool OnLButtonDown() override { return m_pCurrent && m_pCurrent->OnLButtonDown(); }
    bool OnLButtonUp() override { return m_pCurrent && m_pCurrent->OnLButtonUp(); }
    bool OnMouseMove() override { return m_pCurrent && m_pCurrent->OnMouseMove(); }
    bool OnMouseWheel(int delta) override { return m_pCurrent && m_pCurrent->OnMouseWheel(delta); }
    bool IsMouseOver() override { return m_pCurrent && m_pCurrent->IsMouseOver(); }
    void Update(float elapsedSeconds) override {
        if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
    }
    void Draw() override {
        if (m_pCurrent) m_pCurrent->Draw();
    }
    void Show() override {
        m_Visible = 1;
        if (m_pCurrent) m_pCurrent->Show();
    }
    void Hide() override {
        m_Visible = 0;
        if (m_pCurrent) m_pCurrent->Hide();
    }
    bool CanOpen() override { return m_pCurrent && m_pCurrent->m_Openable != 0; }

protected:
    // The current page hidden, the new one current and shown while the holder is visible; a null page
    // changes nothing.
    void SwitchToPage(CUIBase* page) {
        if (!page) return;
        if (m_pCurrent) m_pCurrent->Hide();
        m_pCurrent = page;
        if (m_Visible) m_pCurrent->Show();
    }

    CUIBase* m_pCurrent = nullptr;
};
