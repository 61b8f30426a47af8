#pragma once
// The input method's candidate window: one language window chosen by the input language at start-up,
// which reads the candidate list of InputLocale every frame.
// Minimal for now: the language windows (Korean, Japanese, Traditional Chinese) come with the
// candidate-window issue; until then the manager keeps the language and a shown flag that Show and
// Hide set, and Update, Draw and the mouse slots do nothing.
#include <cstdint>

class CUIIMEManager {
public:
    CUIIMEManager();
    virtual ~CUIIMEManager();
    CUIIMEManager(const CUIIMEManager&) = delete;
    CUIIMEManager& operator=(const CUIIMEManager&) = delete;

    static CUIIMEManager* GetInstance() { return s_pInstance; }

    virtual bool OnLButtonDown() { return false; }
    virtual bool OnLButtonUp() { return false; }
    virtual bool OnMouseMove() { return false; }
    virtual void Update(float) {}
    virtual void Draw() {}
    virtual void Show() { m_Shown = true; }
    virtual void Hide() { m_Shown = false; }
    virtual bool IsMouseOver() { return false; }

    // Up and Down go to the candidate list while it is shown.
    bool IsCandidateShown() const { return m_Shown; }
    uint16_t GetLanguage() const { return m_Language; }

private:
    inline static CUIIMEManager* s_pInstance = nullptr;
    uint16_t m_Language = 0;
    bool m_Shown = false;
};

// The display stage of the game, gate and system frames: the manager's Update, then its Draw, while
// content switch 2 is on.
void RefreshImeWindow();
