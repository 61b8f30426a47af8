#pragma once
// A text table installed for one test: each listed id reads "T<id>".
#include <cstdint>
#include <initializer_list>
#include <string>

#include "support/TextTables.h"
#include "tables/CTextTable.h"

namespace itemtest {

class ScopedTexts {
public:
    explicit ScopedTexts(std::initializer_list<int32_t> ids) : m_Texts("no-such-data-folder") {
        for (int32_t id : ids) testsupport::AddText(m_Texts, id, "T" + std::to_string(id));
        m_pPrevious = g_pTextTable;
        g_pTextTable = &m_Texts;
    }
    ~ScopedTexts() { g_pTextTable = m_pPrevious; }
    ScopedTexts(const ScopedTexts&) = delete;
    ScopedTexts& operator=(const ScopedTexts&) = delete;

private:
    CTextTable m_Texts;
    CTextTable* m_pPrevious = nullptr;
};

}  // namespace itemtest
