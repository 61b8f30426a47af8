#include "windows/siege/CSiegeCastleMgr.h"

CSiegeCastleMgr::CSiegeCastleMgr(CEntityScriptTable* tables) : m_pTables(tables) {
    s_pInstance = this;
}

CSiegeCastleMgr::~CSiegeCastleMgr() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CSiegeCastleMgr::SetCalculateHelper(std::unique_ptr<SeigeCastleCalculateHelper> helper) {
    m_pHelper = std::move(helper);
}

void CSiegeCastleMgr::SetEventProcessor(std::unique_ptr<ZeravClientSiegeCastle_EventProcessor> processor) {
    m_pEvents = std::move(processor);
}

bool CSiegeCastleMgr::Load(const char* castleFolder, const char*) {
    m_CastleFolder = castleFolder ? castleFolder : "";
    return false;
}

bool CSiegeCastleMgr::LoadBuildingStatus(const char* path) {
    m_StatusPath = path ? path : "";
    return false;
}
