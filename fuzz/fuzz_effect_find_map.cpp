// The ".eef" find maps: the count is hostile, records may be torn and names may fill their field.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "fixtures/GameEffectFileWriter.h"
#include "skill/GameEffectTable.h"

namespace {

std::vector<std::string> FindMapSeeds() {
    const std::string map = fixtures::WriteFindMap({{1, "slash"}, {1, "again"}, {7, std::string(60, 'f')}});
    return {map, fixtures::WriteFindMap({{2, "bolt"}}, 0xFFFFFFFFu), map.substr(0, 100),
            std::string(3, '\x01')};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_effect_find_map, FindMapSeeds) {
    GameEffectTable::FindMap map;
    GameEffectTable::ReadFindMap(data, size, &map);
    for (const auto& [key, name] : map) (void)(key + name.size());
    fuzzsupport::WriteFile("ZeravSwordEffectFindMap.eef", data, size);
    GameEffectTable table(fuzzsupport::ScratchDir());
    table.LoadFindMaps(fuzzsupport::ScratchDir());
    for (const auto& [key, name] : table.GetSwordFindMap()) (void)(key + name.size());
    return 0;
}
