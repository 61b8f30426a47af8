/*
 * Reads fixed-size trade records and groups them by shop id, keeping file order within a shop. If
 * the file cannot be loaded, the map stays empty and FindShop returns null.
 */
#include "tables/CItemTradeTable.h"

#include <string>

#include "tables/CBinTableReader.h"
#include "tables/CItemScriptTable.h"
#include "tables/RecordView.h"

CItemTradeTable::CItemTradeTable(const char* folder, const CItemScriptTable* scripts, const char* fileName)
    : m_Scripts(scripts) {
    CBinTableReader reader(kRecordSize);
    const std::string path = std::string(folder ? folder : "") + (fileName ? fileName : "");
    if (!reader.Load(path.c_str())) return;
    for (const auto& rec : reader.Records()) AddRecord(rec.data(), rec.size());
}

void CItemTradeTable::AddRecord(const uint8_t* record, size_t size) {
    if (size < kRecordSize) return;
    RecordView v(record, size);
    const int32_t shopId = v.I32(0);
    const int32_t itemType = v.I32(4);
    ShopItemEntry entry;
    entry.m_Level = v.U8(8);
    // A type that is 0 or below, or a missing script table, leaves the script null, but the entry
    // is still added: CItemTradeShop files such entries with the group before them.
    if (itemType > 0 && m_Scripts) entry.m_Script = m_Scripts->FindScript(static_cast<uint32_t>(itemType));
    m_ShopItems[shopId].push_back(entry);
}

const ShopItemList* CItemTradeTable::FindShop(int32_t shopId) const {
    auto it = m_ShopItems.find(shopId);
    return it == m_ShopItems.end() ? nullptr : &it->second;
}
