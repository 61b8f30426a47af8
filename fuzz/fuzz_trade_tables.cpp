// The shop tables: the same bytes as ItemTrade.bin and ItemTradeMall.bin, read by the NPC shop table and
// the mall shop set over a script table whose types are of an offered kind, a withheld kind and none,
// then every shop's groups walked.
#include <memory>
#include <string>
#include <vector>

#include "FuzzItemScripts.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "tables/CItemTradeMallShopSet.h"
#include "tables/CItemTradeTable.h"

namespace {

struct TradeScripts {
    TradeScripts() : table("no-such-data-folder") {
        for (auto [type, kind] : {std::pair{1, 3}, std::pair{2, 31}, std::pair{3, 176}, std::pair{4, 0}}) {
            scripts.Add(table, static_cast<uint32_t>(type), kind);
        }
    }
    CItemScriptTable table;
    fuzzsupport::ItemScripts scripts;
};

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_trade_tables, fuzzsupport::NoSeeds) {
    static TradeScripts* scripts = new TradeScripts;
    fuzzsupport::WriteFile("ItemTrade.bin", data, size);
    const std::string path = fuzzsupport::WriteFile("ItemTradeMall.bin", data, size);
    const std::string folder = path.substr(0, path.rfind('/'));
    CItemTradeTable npc(folder.c_str(), &scripts->table);
    volatile size_t sink = 0;
    for (const auto& [shop, entries] : npc.m_ShopItems)
        if (const ShopItemList* found = npc.FindShop(shop)) sink = sink + found->size() + entries.size();
    CItemTradeMallShopSet mall(folder.c_str(), &scripts->table);
    for (int32_t shop = -1; shop < 4; ++shop)
        if (const CItemTradeMallShop* found = mall.GetShop(shop))
            for (int g = -1; g <= CItemTradeMallShop::kGroupCount; ++g)
                for (const ShopItemEntry& entry : found->GetGroup(g))
                    if (!entry.m_Script || entry.m_Level < 1 ||
                        entry.m_Level > CItemTradeMallShop::kGroupCount)
                        __builtin_trap();
    return 0;
}
