#include "ui/CUIIMEManager.h"

#include "core/CFeatureSwitch.h"
#include "ui/InputLocale.h"

CUIIMEManager::CUIIMEManager() : m_Language(GetInputLocale().GetLanguage()) {
    s_pInstance = this;
}

CUIIMEManager::~CUIIMEManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void RefreshImeWindow() {
    CUIIMEManager* manager = CUIIMEManager::GetInstance();
    if (!manager || !CFeatureSwitch::Instance().IsEnabled(2)) return;
    manager->Update(0.0f);
    manager->Draw();
}
