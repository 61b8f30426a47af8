// GameEffect.bin through the table's file load, then the getters over every type and a spread of keys.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "fixtures/GameEffectFileWriter.h"
#include "skill/GameEffectTable.h"

namespace {

// Stores the input as a file in the scratch folder, builds a table on that folder and queries it
// with a grid of owners and subtypes. The file is written first so that it is there whenever the
// table reads it. The seeds are a whole file, at most its first 400 bytes, and one bare record.
std::vector<std::string> GameEffectSeeds() {
    using fixtures::GameEffectFileRecord;
    GameEffectFileRecord etc{1,      0, "",   "GAMEEFFECT_TYPE_ETC", "GAMEEFFECT_SUBTYPE_ETC_TARGETENERMY",
                             "fx_a", 1, "500"};
    // Carries long texts of 50 and 52 characters; read as a number, 52 nines is more than any
    // built-in integer holds.
    GameEffectFileRecord item{2,
                              9,
                              "IT_WEAPON_BOW",
                              "GAMEEFFECT_TYPE_ITEM",
                              "GAMEEFFECT_SUBTYPE_ITEM_BLAZING",
                              std::string(50, 'n'),
                              0,
                              std::string(52, '9')};
    GameEffectFileRecord monsterSkill{3,
                                      30,
                                      "1201",
                                      "GAMEEFFECT_TYPE_SKILL",
                                      "GAEMEFFECT_SUBTYPE_SE_MONSTERSKILL",
                                      "fx_b",
                                      1,
                                      "GAMEEFFECT_SUBTYPE_M_ATTACK"};
    GameEffectFileRecord disabled = etc;
    // Differs from etc in this field alone, so the file holds the same keys twice; 7 tries a
    // nonzero value other than 1.
    disabled.disabled = 7;
    const std::string all = fixtures::WriteGameEffectFile({etc, item, monsterSkill, disabled});
    return {all, all.substr(0, 400), fixtures::WriteGameEffectRecord(item)};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_game_effect_table, GameEffectSeeds) {
    fuzzsupport::WriteFile("GameEffect.bin", data, size);
    GameEffectTable table(fuzzsupport::ScratchDir());
    GameEffectEntry entry;
    // Five owners by six subtypes give 30 pairs; 9 and 1201 occur in the seed records, 11 and -1
    // do not.
    for (int32_t owner : {0, 9, 11, 1201, -1})
        for (int32_t subtype : {-1, 1, 18, 28, 57, 135}) {
            table.GetEtcEffect(owner, subtype, &entry);
            table.GetItemEffect(owner, subtype, &entry);
            table.GetMonsterSkillEffect(owner, subtype, 30, &entry);
            (void)table.GetMonsterEffectName(owner, subtype).size();
            (void)table.GetSkillEffectName(owner, subtype).size();
        }
    (void)table.GetArrowEffectName(0x30000, 30, 12).size();
    return 0;
}
