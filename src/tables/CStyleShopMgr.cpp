/*
 * Publishes the newest shop as the instance; destruction withdraws only itself.
 */
#include "tables/CStyleShopMgr.h"

CStyleShopMgr::CStyleShopMgr(CEntityScriptTable* tables) : m_pTables(tables) {
    s_pInstance = this;
}

CStyleShopMgr::~CStyleShopMgr() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
