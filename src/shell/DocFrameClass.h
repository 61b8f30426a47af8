#pragma once
// Base of the document frames. The current frame decides what the input, update and display stages
// do and where window input goes; the frame manager holds it. The protected helpers are what
// the front-end frames (System, Gate) share: the sheet change with its fade, the throttled network
// tick, the mouse routing to the current sheet and the common interface tail of the display.
#include <cstdint>

#include "platform/win32/WinDefs.h"

class SheetListClass;

class Halix3DClass;

class DocFrameClass {
public:
    DocFrameClass() = default;
    virtual ~DocFrameClass() = default;
    DocFrameClass(const DocFrameClass&) = delete;
    DocFrameClass& operator=(const DocFrameClass&) = delete;

    int32_t GetFrameId() const { return m_nFrameId; }

    virtual void ProcessInput(double /*elapsed*/) {}
    virtual void Update(double /*elapsed*/) {}
    virtual void Display(double /*elapsed*/) {}
    virtual void OnKeyDown(WPARAM /*key*/, LPARAM /*keyData*/) {}
    virtual void OnKeyUp(WPARAM /*key*/, LPARAM /*keyData*/) {}
    virtual void OnSysKey(WPARAM /*key*/, LPARAM /*keyData*/) {}
    // No window message reaches this one; only direct calls do.
    virtual void OnKeyEvent6(WPARAM /*key*/, LPARAM /*keyData*/) {}
    virtual void OnChar(WPARAM /*character*/, LPARAM /*keyData*/) {}
    virtual void OnLButtonDown() {}
    virtual void OnLButtonUp() {}
    virtual void OnLButtonDblClk() {}
    virtual void OnRButtonDown() {}
    virtual void OnRButtonUp() {}
    virtual void OnRButtonDblClk() {}
    virtual void OnMouseMove() {}
    virtual void OnMouseWheel(int32_t /*steps*/) {}

    // The sheet list of a front-end frame; null for the others.
    virtual SheetListClass* GetSheetList() { return nullptr; }

    // Ticks per second of the front-end network pump: "rate" x 0.0125, clamped to [30, 72].
    static double GetNetTickRate();

protected:
    // The sprite queue's three layers, drawn over everything with the Z buffer off.
    static void FlushSpriteLayers(Halix3DClass& system);
    // Carries out a pending sheet change (kind 23) on the list, fading out first when a sheet is current.
    // A sheet the frame shows as a blank screen is neither faded into nor out of: the screen stays
    // dark through it and the next sheet brightens from black.
    void ChangeSheetIfRequested(SheetListClass& sheets);
    // Whether the frame shows nothing of its own while this sheet is current.
    virtual bool ShowsBlankScreen(int32_t /*sheetId*/) const { return false; }

    // Adds the step to the clock's tick accumulator (a last-tick time beyond it restarts at 0) and
    // says whether a network tick is due. The caller stamps the tick with MarkNetTick.
    static bool AdvanceNetTick(double elapsed);
    static void AdvanceNetTickAccumulator(double elapsed);
    static void MarkNetTick();

    // Front-end mouse routing to the current sheet.
    static void RouteLButtonDown(SheetListClass& sheets);
    static void RouteLButtonUp(SheetListClass& sheets);
    static void RouteLButtonDblClk(SheetListClass& sheets);
    static void RouteRButtonDown(SheetListClass& sheets);
    static void RouteRButtonUp(SheetListClass& sheets);
    static void RouteMouseMove(SheetListClass& sheets);
    static void RouteMouseWheel(SheetListClass& sheets, int32_t steps);

    // Billboards, console, IME, then the sprite queue's three layers with the Z buffer off.
    static void DrawCommonUITail();

    int32_t m_nFrameId = 0;
};
