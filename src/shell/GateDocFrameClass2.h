#pragma once
// Minimal Gate frame (id 5): the front-end part only. Its sheet list is empty until the front-end
// issue adds the character select, creation, connect and loading sheets, and it has no character
// scene and opens no gate connection yet. Update, display and the mouse routing are the real ones.
#include "shell/DocFrameClass.h"
#include "ui/SheetListClass.h"

class GateDocFrameClass2 : public DocFrameClass {
public:
    static constexpr int32_t kSelectPlayerSheet = 6;

    explicit GateDocFrameClass2(int32_t frameId);
    ~GateDocFrameClass2() override;

    void Update(double elapsed) override;
    void Display(double elapsed) override;

    void OnLButtonDown() override;
    void OnLButtonUp() override;
    void OnLButtonDblClk() override;
    void OnRButtonDown() override;
    void OnRButtonUp() override;
    void OnMouseMove() override;
    void OnMouseWheel(int32_t steps) override;

    SheetListClass* GetSheetList() override { return &m_Sheets; }

private:
    SheetListClass m_Sheets;
};
