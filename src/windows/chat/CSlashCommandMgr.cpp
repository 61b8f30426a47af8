#include "windows/chat/CSlashCommandMgr.h"

CSlashCommandMgr::CSlashCommandMgr(CUIWindowMgr* manager) : m_pWindowMgr(manager) { s_pInstance = this; }

CSlashCommandMgr::~CSlashCommandMgr() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool CSlashCommandMgr::ExecuteCommand(const char*, CUIChatBaseWindow*) { return false; }

bool CSlashCommandMgr::IsCommandAllowed(int32_t) const { return false; }
