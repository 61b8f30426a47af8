/*
 * Publishes the latest instance and keeps the folder, taking null as empty text.
 */
#include "item/CCraftSystem.h"

CCraftSystem::CCraftSystem() {
    s_pInstance = this;
}

CCraftSystem::~CCraftSystem() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CCraftSystem::Load(const char* programFolder) {
    m_Folder = programFolder ? programFolder : "";
}
