/*
 * Registers the most recently constructed control object as the shared instance and answers the
 * automatic-mode query through it, giving false while none is registered.
 */
#include "shell/CUserCtrlManager.h"

#include "ui/InputDeviceClass.h"

CUserCtrlManager::CUserCtrlManager() {
    s_pInstance = this;
    if (InputDeviceClass* input = InputDeviceClass::GetInstance()) {
        m_CursorX = input->m_CursorX;
        m_CursorY = input->m_CursorY;
    }
}

CUserCtrlManager::~CUserCtrlManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool CUserCtrlManager::IsAutoMode() {
    const CUserCtrlManager* control = s_pInstance;
    return control != nullptr && control->IsKeyboardMoving();
}
