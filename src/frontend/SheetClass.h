#pragma once
// A screen of a front-end frame (login, server selection, character selection and creation, connect,
// loading). The owning frame forwards its stages and input to the current sheet, which drives its
// own windows. Every operation does nothing here; each sheet overrides what it uses. Sheet changes
// go only through the pending ScreenChangeRequest.
#include <cstdint>

#include "platform/win32/WinDefs.h"

class DocFrameClass;

class SheetClass {
public:
    SheetClass(int32_t id, DocFrameClass* frame) : m_nId(id), m_pFrame(frame) {}
    virtual ~SheetClass() = default;
    SheetClass(const SheetClass&) = delete;
    SheetClass& operator=(const SheetClass&) = delete;

    int32_t GetId() const { return m_nId; }
    DocFrameClass* GetFrame() const { return m_pFrame; }

    virtual void Enter() {}
    // Leave hook: called on the current sheet just before another becomes current.
    virtual void Reserved1() {}
    void Leave() { Reserved1(); }
    virtual void Process(double /*elapsed*/) {}
    virtual void Update(double /*elapsed*/) {}
    virtual void Render(double /*elapsed*/) {}

    virtual void OnKeyDown(WPARAM /*key*/, LPARAM /*keyData*/) {}
    virtual void OnKeyUp(WPARAM /*key*/, LPARAM /*keyData*/) {}
    virtual void OnSysKey(WPARAM /*key*/, LPARAM /*keyData*/) {}
    virtual void OnKeyMessage(WPARAM /*key*/, LPARAM /*keyData*/) {}
    virtual void OnChar(WPARAM /*character*/, LPARAM /*keyData*/) {}

    virtual void OnLButtonDown() {}
    virtual void OnLButtonUp() {}
    virtual void OnLButtonDblClk() {}
    virtual void OnRButtonDown() {}
    virtual void OnRButtonUp() {}
    virtual void OnMouseMove() {}
    virtual void OnMouseWheel(int32_t /*steps*/) {}

private:
    int32_t m_nId;
    DocFrameClass* m_pFrame;
};
