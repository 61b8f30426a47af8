#pragma once
// The common base of the in-game windows the window manager builds from its table, with the few
// questions the manager asks a window beyond CUIBase: whether Escape may close it now, whether it
// runs a game that takes the left button exclusively, and closing its own pages.
// A table class that no wiring registered becomes a bare CUIGameWindow under its id and class name
// (the manager logs it); the busy and running answers are plain flags.
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUIGameWindow : public CUIBase {
public:
    CUIGameWindow(CUIWindowMgr* manager, int32_t id, std::string className);
    CUIGameWindow(CUIWindowMgr* manager, int32_t id, std::string className, int x, int y, int width,
                  int height);

    // A request of the window is pending: Escape leaves it open.
    virtual bool IsBusy() const { return m_Busy != 0; }
    // The window lets Escape close it (the point and skill-stat reset windows ask their requests).
    virtual bool CanClose() const { return !IsBusy(); }
    // The card-game root window's in-game flag.
    virtual bool IsGameRunning() const { return m_GameRunning != 0; }
    // The option window closes its open pages before Escape closes it.
    virtual void ClosePages() {}

    const std::string& GetClassName() const { return m_ClassName; }
    CUIWindowMgr* GetManager() const { return m_pManager; }

    uint8_t m_Busy = 0;
    uint8_t m_GameRunning = 0;
    // The player type code the race skill windows are built with; 0 for the others.
    uint32_t m_TypeCode = 0;

private:
    CUIWindowMgr* m_pManager;
    std::string m_ClassName;
};
