#include "ui/CUIIMEManager.h"

CUIIMEManager::CUIIMEManager() {
    s_pInstance = this;
}

CUIIMEManager::~CUIIMEManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
