#pragma once
// A bare front-end frame with an empty sheet list; its stages only forward to a current sheet.
// Nothing in the client asks for it.
#include "shell/DocFrameClass.h"
#include "frontend/SheetListClass.h"

class BuilderDocFrameClass2 : public DocFrameClass {
public:
    explicit BuilderDocFrameClass2(int32_t frameId) { m_nFrameId = frameId; }

    void ProcessInput(double elapsed) override;
    void Update(double elapsed) override;
    void Display(double elapsed) override;

    SheetListClass* GetSheetList() override { return &m_Sheets; }

private:
    SheetListClass m_Sheets;
};
