#pragma once
// A frame around a text input. Children 0-2, when all three are images, are the frame's left,
// middle and right pieces. Windows create the input after loading the layout.
#include <cstdint>
#include <memory>

#include "ui/CUIControlBase.h"
#include "ui/EditControlClass.h"

class CUIControlEditBox : public CUIControlBase {
public:
    CUIControlEditBox();
    ~CUIControlEditBox() override;

    // Replaces the text input; the last argument is not used.
    void CreateEditControl(int fontIndex, int x, int y, int width, int height, int limit, int unused = 0);
    EditControlClass* GetEditControl() const { return m_pInput.get(); }
    // Copies the text into the buffer (at most 1024 bytes with the terminator); 0 without an input.
    int GetText(char* buffer) const;
    HWND GetEditWindow() const;
    HWND GetEditWindowHandle() const override { return GetEditWindow(); }
    void SetFocus();
    void SetRect(int x, int y, int width, int height);
    void DrawFrame();
    void DrawFrameMiddle(int x, int y, int width, int height);

    bool CheckIntegrity() override;
    void Arrange() override;
    bool OnLButtonDown() override;
    bool OnMouseHover() override;
    void Draw() override;
    void SetPosition(int x, int y) override;

    uint8_t m_Frame = 0;
    uint32_t m_EditStyle = 0;

private:
    std::unique_ptr<EditControlClass> m_pInput;
};
