#pragma once
// The input method's candidate window: one language window chosen by the input language at
// start-up (Korean, Japanese or Chinese; none for other languages), which reads the candidate list
// of InputLocale every frame. The manager forwards the window slots to it.
#include <cstdint>
#include <memory>

#include "ui/CUIIMECommon.h"

class CUIIMEManager : public CUIIMECommon {
public:
    CUIIMEManager();
    ~CUIIMEManager() override;

    static CUIIMEManager* GetInstance() { return s_pInstance; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;

    // Up and Down go to the candidate list while it is shown.
    bool IsCandidateShown() const;
    uint16_t GetLanguage() const { return m_Language; }
    CUIIMECommon* GetLanguageWindow() const { return m_pLanguageWindow.get(); }

private:
    inline static CUIIMEManager* s_pInstance = nullptr;
    std::unique_ptr<CUIIMECommon> m_pLanguageWindow;
    uint16_t m_Language = 0;
};

// The display stage of the game, gate and system frames: the manager's Update, then its Draw, while
// content switch 2 is on.
void RefreshImeWindow();
