#pragma once
// The base of every game window, dialog, message box and front-end window: its controls (from a
// layout file or built in code), its rectangle anchored to a screen edge, the CO_ control names,
// hit tests against the input device's mouse and the routing of mouse events to the first control
// that takes them. The base draws nothing; each window overrides what it needs.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/WinDefs.h"

class CUIControlBase;
class HalixTexture;

class CUIBase {
public:
    // Anchor kinds 0 to 8: top left, top centre, top right, middle left, centre, middle right,
    // bottom left, bottom centre, bottom right.
    static constexpr int32_t kAnchorCentre = 4;

    explicit CUIBase(int32_t id);
    CUIBase(int32_t id, int x, int y, int width, int height);
    CUIBase(const CUIBase&) = delete;
    CUIBase& operator=(const CUIBase&) = delete;

    // Slot 0: windows that refer to controls by name fill m_ControlNames here.
    virtual void InitControlNames() {}
    virtual ~CUIBase();
    // Slots 2 to 8: the base answers whether the mouse is over the window (mouse move: false).
    virtual bool OnLButtonDown();
    virtual bool OnLButtonUp();
    virtual bool OnLButtonDblClk();
    virtual bool OnMouseMove();
    virtual bool OnRButtonDown();
    virtual bool OnRButtonUp();
    virtual bool OnRButtonDblClk();
    // Enter in one of the window's edit boxes.
    virtual void OnEditReturn(int32_t controlId);
    // The id of the edit box whose text-input window is the handle; -1 when none.
    virtual int32_t FindEditControlId(HWND window);
    // Slots 11 to 15: true means consumed.
    virtual bool OnKeyDown(WPARAM key, LPARAM keyData);
    virtual bool OnKeyUp(WPARAM key, LPARAM keyData);
    virtual bool OnSysKey(WPARAM key, LPARAM keyData);
    virtual bool OnKeyMessage(WPARAM key, LPARAM keyData);
    virtual bool OnChar(WPARAM character, LPARAM keyData);
    virtual bool OnMouseWheel(int delta);
    virtual void Update(float elapsedSeconds);
    virtual void Draw() {}
    virtual void Show() { m_Visible = 1; }
    virtual void Hide() { m_Visible = 0; }
    // With reanchor set, applies the stored anchor kind again.
    virtual void SetRectAnchored(int x, int y, int width, int height, bool reanchor);
    virtual void SetRect(int x, int y, int width, int height);
    virtual void SetPosition(int x, int y);
    virtual void SubmitEditText() {}
    virtual bool IsMouseOver();
    virtual void Reserved26() {}
    // The window was the top window and the mouse now acts on another one.
    virtual void OnDeactivate() {}
    // Asked before the window opens.
    virtual bool CanOpen() { return true; }
    // The index of the first control that takes the event (its press or release), -1 for none; unlike the
    // routing below, without asking whether the mouse is over the window.
    int FirstControlTaking(bool (CUIControlBase::*operation)());
    // A press: the first control that takes it; when that is the grab control (a title bar), the mouse's
    // offset from the window's corner is kept in grabX and grabY for the drag.
    int PressFirstControl(int grabControl, int32_t& grabX, int32_t& grabY);
    // Slots 29 to 33: false when the mouse is not over the window (out untouched); otherwise the
    // first control of m_Controls that takes the event is written to out, and the result is true
    // whether or not one took it. Background controls are never asked.
    virtual bool GetLButtonDownControl(CUIControlBase** out);
    virtual bool GetLButtonUpControl(CUIControlBase** out);
    virtual bool GetLButtonDblClkControl(CUIControlBase** out);
    virtual bool GetRButtonDownControl(CUIControlBase** out);
    virtual bool GetRButtonUpControl(CUIControlBase** out);
    virtual bool GetRButtonDblClkControl(CUIControlBase** out);
    // 0 in the base; windows with a name map answer the mapped index, 0 for an unknown name.
    virtual int32_t GetControlIndexByName(std::string name);
    // Windows that keep their relative place on a new screen size override these.
    virtual void KeepPositionOnResize() {}
    virtual void ResetToLayoutPosition() {}

    // Null when the index is not below the list's length.
    CUIControlBase* GetControl(int index) const;
    CUIControlBase* GetBackControl(int index) const;
    int GetControlCount() const { return static_cast<int>(m_Controls.size()); }
    // The control's index in this window, -1 when it is not one of its controls (or null).
    int GetControlIndex(const CUIControlBase* control) const;
    int GetBackControlCount() const { return static_cast<int>(m_BackControls.size()); }

    bool IsPointInside(int px, int py) const;
    bool IsVisible() const { return m_Visible != 0; }
    int32_t GetId() const { return m_Id; }

    // Stores the kind and places the window on the current screen by it.
    void ApplyAnchor(int32_t kind);
    // A new position for a new screen size (against the reference size); stored and returned.
    std::pair<int32_t, int32_t> RescaleToScreen();
    // The common resize and reset of a window that keeps its place: the rescaled position, or the layout's
    // anchored rectangle, each then given to the window's own SetPosition.
    void KeepRelativePlace();
    void RestoreLayoutPlace();
    // Anchor offsets, layout size, anchor kind, layout flags and rectangle of another window; with
    // null: offsets and layout size 0, anchor kind 4 (centre), rectangle 0.
    void CopyLayout(const CUIBase* other);
    // Every control again at the window position plus its offsets, children after their parents.
    void ArrangeControls();
    void PlaceControl(CUIControlBase* control, CUIControlBase* parent);
    // Deletes both control lists' entries; the name map stays.
    void ClearControls();
    // Draws one control by its type code; a box (6) and its children draw nothing; null draws nothing.
    void DrawControl(CUIControlBase* control);
    // An interface texture by id at (x, y) on layer 2; id 0 draws nothing.
    void DrawTextureById(int32_t textureId, int x, int y);

    // Loads a layout file into the window; defined with the layout reader.
    bool LoadUIFile(const char* fileName);
    // The same from the file's bytes read before (ReadUIFile), for windows that share one layout;
    // fileName names them in the reports.
    bool LoadUIFileFromMemory(const void* data, size_t size, const char* fileName);
    // A layout file's bytes; a file that cannot be read is reported as LoadUIFile reports it.
    static bool ReadUIFile(const char* fileName, std::vector<uint8_t>& bytes);

    std::map<std::string, int32_t> m_ControlNames;
    float m_LayoutVersion = 1.0f;
    int32_t m_Id;
    uint8_t m_Visible = 0;
    uint8_t m_Openable = 1;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_AnchorOffsetX = 0;
    int32_t m_AnchorOffsetY = 0;
    int32_t m_LayoutWidth = 0;
    int32_t m_LayoutHeight = 0;
    int32_t m_AnchorKind = 0;
    int32_t m_LayoutFlags = 0;
    uint8_t m_State = 0;
    int32_t m_Values[6] = {-1, -1, -1, -1, -1, -1};
    std::vector<CUIControlBase*> m_BackControls;  // owned
    std::vector<CUIControlBase*> m_Controls;      // owned
    int32_t m_OpenParameter = 0;

private:
    bool RouteToControls(CUIControlBase** out, bool (CUIControlBase::*operation)());
};

// A region of a texture at (x, y) on layer 2. A width or height of -1 is the texture's own; flag 1
// centres horizontally on x, flag 2 vertically on y. Clipped to the back buffer, then to the clip
// rectangle (left, top, right, bottom) when given; alpha is (1 - transparency) * 255.
void DrawUITexture(int x, int y, int width, int height, HalixTexture* texture, int sourceX, int sourceY,
                   float transparency, uint32_t flags, const RECT* clip);
