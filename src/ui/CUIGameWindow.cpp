/*
 * Passes the id and optional rectangle to CUIBase, keeps the manager as a plain pointer and moves
 * the class name in.
 */
#include "ui/CUIGameWindow.h"

#include <utility>

CUIGameWindow::CUIGameWindow(CUIWindowMgr* manager, int32_t id, std::string className)
    : CUIBase(id), m_pManager(manager), m_ClassName(std::move(className)) {}

CUIGameWindow::CUIGameWindow(CUIWindowMgr* manager, int32_t id, std::string className, int x, int y,
                             int width, int height)
    : CUIBase(id, x, y, width, height), m_pManager(manager), m_ClassName(std::move(className)) {}
