#pragma once
// The second-generation guild window's help page (124: a list of fixed help texts and the buttons to the
// other pages) and the slot boxes the rank formation page places for its leader and members.
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"

class CGuildWindowMgr2;
struct WindowLayoutBytes;

class CGuildHelp_2 : public CUIBase {
public:
    static constexpr int32_t kWindowId = 124;
    static constexpr int kControlCount = 7;
    static constexpr int kHelpList = 3;
    static constexpr int kMaxRows = 80;
    static constexpr int32_t kFirstText = 70000, kTextCount = 39;

    explicit CGuildHelp_2(CGuildWindowMgr2* owner);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void Show() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CGuildWindowMgr2* m_pOwner;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};

// Which image the state-drawn button shows: 2 held under the mouse, 1 only under the mouse, 0 otherwise.
int GuildSlotBoxImageState(bool mouseOver, bool leftButtonDown);

class CGuildMasterBox : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int kControlCount = 3;
    static constexpr int kStateButton = 3;

    explicit CGuildMasterBox(CUIBase* owner = nullptr);
    void SetFirstText(const std::string& text, uint32_t colour);
    void SetSecondText(const std::string& text, uint32_t colour);
    // Clear: the plain draw; set: the button drawn by its image state.
    void DrawHighlighted(bool highlighted);

    bool OnLButtonUp() override;
    void Draw() override;
    void Show() override {}
    void Hide() override {}
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

protected:
    CGuildMasterBox(CUIBase* owner, const char* layout, int controls);
    // From a layout read once for many boxes; null leaves the box empty and unopenable.
    CGuildMasterBox(CUIBase* owner, const WindowLayoutBytes* layout, int controls);
    void DrawControls(bool stateButton);
    CUIBase* m_pOwner;
    // The text control of the first label; the second label follows it.
    int m_FirstLabel = 0;
};

class CGuildMemberBox : public CGuildMasterBox {
public:
    static constexpr int kControlCount = 4;

    explicit CGuildMemberBox(CUIBase* owner = nullptr);
    // The image state the draw picks for control 3 now.
    static int CurrentImageState(const CUIControlBase* button);
    void Draw() override;
};
