#pragma once
// What the item, socket, skill and menu explain windows share: the layout with a title bar (0), an icon
// box (1), a name box (2), a list box of rows (3) and a close button (4) over a nine-piece frame, the
// drag by the title, closing by the button or when another window takes the mouse, and the size fitted
// to the rows and centred on the screen.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/CUIBase.h"

class CUIControlListBox;
class CUIFlexibleSizeWindow;
class CUIWindowMgr;

class CExplainWindow : public CUIBase {
public:
    static constexpr int kTitle = 0;
    static constexpr int kIcon = 1;
    static constexpr int kName = 2;
    static constexpr int kListBox = 3;
    static constexpr int kCloseButton = 4;
    // Background controls: the nine frame pieces, then the second name box and the piece over it.
    static constexpr int kBackName = 9;
    static constexpr int kBackOverlay = 10;

    CExplainWindow(int32_t id, CUIWindowMgr* windows, const char* layoutFile, int controlCount);
    ~CExplainWindow() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void SetRect(int x, int y, int width, int height) override;
    void OnDeactivate() override;
    bool CanOpen() override { return m_Openable != 0; }

    CUIControlListBox* GetListBox() const;
    CUIFlexibleSizeWindow* GetFrame() const { return m_pFrame.get(); }

protected:
    // The list box as tall as its rows, the window grown with it and centred.
    void FitToRows();
    void CentreOnScreen(int& x, int& y) const;
    void Close();
    void RequestClose();
    // True when the title drag moved the window.
    bool FollowTitleDrag();
    // The frame, the name in both name boxes, background controls 9 and 10 and every control.
    void DrawFrameAndControls(const std::string& name);
    // An interface picture at a control's corner on the icon layer.
    static void DrawAtControl(HalixTexture* texture, const CUIControlBase* control);

    CUIWindowMgr* m_pWindows;
    std::unique_ptr<CUIFlexibleSizeWindow> m_pFrame;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};
