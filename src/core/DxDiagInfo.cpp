#include "core/DxDiagInfo.h"

DxDiagInfo* g_pDxDiagInfo = nullptr;

DxDiagInfo::DxDiagInfo() = default;

DxDiagInfo::~DxDiagInfo() = default;

HRESULT DxDiagInfo::Init(bool) {
    m_Initialized = true;
    return S_OK;
}

// Minimal: an empty system record and no display devices until the gatherer reads the machine.
HRESULT DxDiagInfo::GatherAll() {
    if (!m_Initialized) return E_INVALIDARG;
    m_pSystemInfo = std::make_unique<DxDiagSystemInfo>();
    m_DisplayDevices.clear();
    return S_OK;
}
