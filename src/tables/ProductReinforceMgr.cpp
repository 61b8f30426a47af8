#include "tables/ProductReinforceMgr.h"

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

ProductReinforceMgr* g_pProductReinforceMgr = nullptr;

ProductReinforceMgr::ProductReinforceMgr() {
    g_pProductReinforceMgr = this;
}

ProductReinforceMgr::~ProductReinforceMgr() {
    if (g_pProductReinforceMgr == this) g_pProductReinforceMgr = nullptr;
}

bool ProductReinforceMgr::Load(const char* path) {
    m_Records.clear();
    CBinTableReader reader(kRecordSize);
    if (!path || !reader.LoadDirect(path)) return false;
    for (const TableRecord rec : reader.Records()) {
        RecordView v(rec.data(), rec.size());
        ProductReinforceRecord r;
        r.skip = v.U8(0);
        if (r.skip) continue;
        r.attribute = v.I32(4);
        for (int n = 1; n <= ProductReinforceRecord::kLevels; ++n)
            r.bonus[static_cast<size_t>(n - 1)] = v.I32(4 + 4 * static_cast<size_t>(n));
        m_Records.emplace(r.attribute, r);
    }
    return true;
}

int32_t ProductReinforceMgr::GetBonusPercent(int32_t attribute, int32_t level) const {
    if (level < 1 || level > ProductReinforceRecord::kLevels) return 0;
    auto it = m_Records.find(attribute);
    return it == m_Records.end() ? 0 : it->second.bonus[static_cast<size_t>(level - 1)];
}
