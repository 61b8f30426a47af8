/*
 * Declares the frame that owns the login and server selection sheets and passes time, drawing and
 * input on to them.
 */
#pragma once
// The first frame of every run: the login sheet (1) and the server selection sheet (8).
#include "shell/DocFrameClass.h"
#include "frontend/SheetListClass.h"

class SystemDocFrameClass2 : public DocFrameClass {
public:
    // These ids name the sheets in m_Sheets and in screen change requests, so both uses must
    // agree.
    static constexpr int32_t kLoginSheet = 1;
    static constexpr int32_t kSelectServerSheet = 8;

    explicit SystemDocFrameClass2(int32_t frameId);
    ~SystemDocFrameClass2() override;

    void Update(double elapsed) override;
    void Display(double elapsed) override;

    void OnKeyDown(WPARAM key, LPARAM keyData) override;
    void OnKeyUp(WPARAM key, LPARAM keyData) override;
    void OnSysKey(WPARAM key, LPARAM keyData) override;
    void OnKeyEvent6(WPARAM key, LPARAM keyData) override;
    void OnChar(WPARAM character, LPARAM keyData) override;
    void OnLButtonDown() override;
    void OnLButtonUp() override;
    void OnLButtonDblClk() override;
    void OnMouseMove() override;
    void OnMouseWheel(int32_t steps) override;

    // The list stays owned by the frame; the pointer is valid only while the frame lives.
    SheetListClass* GetSheetList() override { return &m_Sheets; }

private:
    // Takes the sheets as unique pointers, and they hold a pointer back to this frame.
    SheetListClass m_Sheets;
};
