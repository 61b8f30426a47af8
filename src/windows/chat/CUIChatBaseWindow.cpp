#include "windows/chat/CUIChatBaseWindow.h"

CUIChatBaseWindow::CUIChatBaseWindow(int32_t id, int, int, int, int) : CUIBase(id) {}

CUIChatBaseWindow::~CUIChatBaseWindow() = default;

void CUIChatBaseWindow::AddChatLine(uint16_t, const char*, int32_t) {}

void CUIChatBaseWindow::RefreshChatKind() {}

CUIControlEditBox* CUIChatBaseWindow::GetInputEditBox() { return nullptr; }

bool CUIChatBaseWindow::ParseChannelCommand(const char*) { return false; }
