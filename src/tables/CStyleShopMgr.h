#pragma once
// The appearance (style) shop: its table of offers, which the style shop windows read through
// g_pStyleTable.
#include <memory>

#include "tables/CStyleTable.h"

class CEntityScriptTable;

class CStyleShopMgr {
public:
    explicit CStyleShopMgr(CEntityScriptTable* tables);
    virtual ~CStyleShopMgr();
    CStyleShopMgr(const CStyleShopMgr&) = delete;
    CStyleShopMgr& operator=(const CStyleShopMgr&) = delete;

    static CStyleShopMgr* GetInstance() { return s_pInstance; }
    CStyleTable* GetStyleTable() const { return m_pStyleTable.get(); }

private:
    inline static CStyleShopMgr* s_pInstance = nullptr;
    CEntityScriptTable* m_pTables;
    std::unique_ptr<CStyleTable> m_pStyleTable = std::make_unique<CStyleTable>(m_pTables);
};
