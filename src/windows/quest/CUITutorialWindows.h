#pragma once
// The tutorial's windows (feature 153): the animated mouse (298), two help windows (299, 300), the
// world window with its two explanation lists (301), three screen dialogs with a picture (302-304),
// the travelling macro cursor (305) and the confirm window that leaves the tutorial (308). The script
// opens and closes them by name; the tutorial manager feeds them pictures, titles and mouse modes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/ResHandle.h"
#include "ui/CUIBase.h"
#include "ui/UIWindowFrame.h"

class CUIWindowMgr;
class HalixTexture;

// Common to all nine: the layout from "\bitmaps\interface4\UI\", placed by an anchor and an x shift;
// a left button down taken by any control; a left button up offered to every control in order, the
// close control (-1: none) closing the window.
class CUITutorialWindow : public CUIBase {
public:
    CUITutorialWindow(int32_t id, CUIWindowMgr* windows, const char* layout, int32_t anchor, int shiftX,
                      bool draggable, int closeControl = -1);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    bool IsMouseOver() override;

protected:
    // A control of the list took the button up.
    virtual void OnControlUp(int index);
    void CloseSelf();
    void DrawControls();

    CUIWindowMgr* m_pWindows;

private:
    bool m_Draggable;
    int m_CloseControl;
    WindowDrag m_Drag;
};

// The mouse-button animation of window 298 and screen dialog 3.
struct TutorialMouseAnimation {
    int32_t m_ModeA = 0;
    int32_t m_ModeB = 0;
    std::map<std::string, int32_t> m_ModeNames{{"LCLICK", 0}, {"RCLICK", 1}, {"WHEEL", 2},
                                               {"LDOWN", 3},  {"RDOWN", 4},  {"IDLE", 5}};
    int32_t m_Frame = 2;
    float m_AnimTime = 0.0f;
    int32_t m_AnimSeconds = 0;

    void SetModeIndex(int32_t index);
    void SetMouseMode(const std::string& name);
    void Advance(float elapsed);
    void Reset() { m_AnimTime = 0.0f, m_AnimSeconds = 0; }
};

class CUITutorialMouse : public CUITutorialWindow {
public:
    static constexpr int32_t kWindowId = 298;
    explicit CUITutorialMouse(CUIWindowMgr* windows);
    void SetMouseMode(const std::string& name) { m_Animation.SetMouseMode(name); }
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    const TutorialMouseAnimation& GetAnimation() const { return m_Animation; }
    float GetShownTime() const { return m_ShownTime; }

private:
    TutorialMouseAnimation m_Animation;
    float m_ShownTime = 0.0f;
};

class CUITutorialHelpChange : public CUITutorialWindow {
public:
    static constexpr int32_t kWindowId = 299;
    explicit CUITutorialHelpChange(CUIWindowMgr* windows);
};

class CUITutorialHelpMark : public CUITutorialWindow {
public:
    static constexpr int32_t kWindowId = 300;
    explicit CUITutorialHelpMark(CUIWindowMgr* windows);
};

class CUITutorialWorld : public CUITutorialWindow {
public:
    static constexpr int32_t kWindowId = 301;
    static constexpr int kUpperList = 2;
    static constexpr int kLowerList = 5;
    static constexpr int32_t kConfirmWindow = 308;
    explicit CUITutorialWorld(CUIWindowMgr* windows);
    void FillListFromTexts(int control, int32_t firstText, int32_t lastText);
    void ClearList(int control);
    void SetPosition(int x, int y) override;

protected:
    void OnControlUp(int index) override;
};

// Screen dialogs 1-3: a picture from an image file (the sprite) or an interface texture, drawn at a box
// control, closing themselves some seconds after being shown.
class CUITutorialScreenDlg : public CUITutorialWindow {
public:
    CUITutorialScreenDlg(int32_t id, CUIWindowMgr* windows, const char* layout, int pictureBox,
                         const RECT& source, bool spriteAtCreation, float lifetime);
    ~CUITutorialScreenDlg() override;
    // Mode not 0: "\bitmaps\interface4\tutorial\" + file decoded into the sprite; mode 0: the interface
    // texture of that name. Nothing without a tutorial manager.
    void LoadPicture(const std::string& file, int32_t mode);
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    bool HasSprite() const { return m_Sprite != nullptr; }
    ResHandle GetPictureHandle() const { return m_PictureHandle; }
    int32_t GetPictureMode() const { return m_PictureFromFile; }
    float GetShownTime() const { return m_ShownTime; }

protected:
    void DrawPicture();

    float m_ShownTime = 0.0f;
    std::unique_ptr<HalixTexture> m_Sprite;
    ResHandle m_PictureHandle;
    int32_t m_PictureFromFile = 0;
    int m_Colour[4] = {255, 255, 255, 255};
    int m_PictureBox;
    RECT m_Source;
    float m_Lifetime;
};

class CUITutorialScreenDlg1 : public CUITutorialScreenDlg {
public:
    static constexpr int32_t kWindowId = 302;
    explicit CUITutorialScreenDlg1(CUIWindowMgr* windows);
};

class CUITutorialScreenDlg2 : public CUITutorialScreenDlg {
public:
    static constexpr int32_t kWindowId = 303;
    explicit CUITutorialScreenDlg2(CUIWindowMgr* windows);
};

class CUITutorialScreenDlg3 : public CUITutorialScreenDlg {
public:
    static constexpr int32_t kWindowId = 304;
    static constexpr int kTitleBox = 7;
    explicit CUITutorialScreenDlg3(CUIWindowMgr* windows);
    void SetMouseMode(const std::string& name) { m_Animation.SetMouseMode(name); }
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    const TutorialMouseAnimation& GetAnimation() const { return m_Animation; }

private:
    TutorialMouseAnimation m_Animation;
};

class CUITutorialMacroMouse : public CUITutorialWindow {
public:
    static constexpr int32_t kWindowId = 305;
    static constexpr int kSize = 32;
    explicit CUITutorialMacroMouse(CUIWindowMgr* windows);
    void StartHideCountdown() { m_HideCountdown = 100; }
    void Draw() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    float GetPhase() const { return m_Phase; }
    int32_t GetHideCountdown() const { return m_HideCountdown; }

private:
    float m_Phase = 0.0f;
    int32_t m_HideCountdown = -2;
};

class CUITutorialConfirm : public CUITutorialWindow {
public:
    static constexpr int32_t kWindowId = 308;
    explicit CUITutorialConfirm(CUIWindowMgr* windows);

protected:
    void OnControlUp(int index) override;
};

void RegisterTutorialWindows();
