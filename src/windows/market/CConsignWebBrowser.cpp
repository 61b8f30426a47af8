#include "windows/market/CConsignWebBrowser.h"

CConsignWebBrowser::CConsignWebBrowser() {
    s_pInstance = this;
}

CConsignWebBrowser::~CConsignWebBrowser() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CConsignWebBrowser::Connect(const std::string& address) {
    m_Address = address;
    m_Open = true;
}
