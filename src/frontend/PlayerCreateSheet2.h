#pragma once
// The race and class choice sheet (10) of the gate frame: hosts the look window and keeps the chosen
// look id, which the appearance sheet and the creation answer read.
#include <cstdint>
#include <memory>

#include "frontend/SheetClass.h"

class CUICreateCharSel;

class PlayerCreateSheet2 : public SheetClass {
public:
    PlayerCreateSheet2(int32_t id, DocFrameClass* frame);
    ~PlayerCreateSheet2() override;

    void Render(double elapsed) override;
    void OnLButtonDown() override;
    void OnLButtonUp() override;
    void OnMouseMove() override;

    virtual void SetLook(uint32_t lookId);
    virtual void GoToAppearance();
    virtual void GoToCharacterSelect();

    // The look chosen for the new character; 0 when none.
    static uint32_t GetChosenLook() { return s_ChosenLook; }
    float GetChoiceTime() const { return m_fChoiceTime; }
    CUICreateCharSel* GetWindow() const { return m_pWindow; }

private:
    // Owned; null until the window class is part of the build.
    CUICreateCharSel* m_pWindow = nullptr;
    float m_fChoiceTime = 0.0f;
    inline static uint32_t s_ChosenLook = 0;
};
