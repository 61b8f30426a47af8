// "/createeffect": starts game-effect table entries on the local player for a look at them, by
// category, owner key and limit, and clears them again.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "skill/EffectSynthesizer.h"
#include "skill/GameEffectUtility.h"
#include "windows/chat/CSlashCommandMgr.h"
#include "windows/chat/SlashCommandSupport.h"

namespace {

// Reads up to three words and turns them into one EffectSynthesizer preview call, a clearing of
// the local player's effects, or the usage text. The category word is matched first, then the
// index and limit are read from the same cursor in that order. Every path returns false, so the
// result does not tell whether a preview started.
constexpr int kEffectTestPrintKind = 12;

// Only the typed word is lowered, and only A to Z, so `expected` must be given in lower case.
// "Skill" matches "skill"; "skills" fails on its length.
bool EffectTestWordIs(const char* word, std::string_view expected) {
    if (std::strlen(word) != expected.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i) {
        const char c = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
        if (c != expected[i]) return false;
    }
    return true;
}

// A digit string as a number (large ones held at the largest int); false for anything else.
bool EffectTestNumber(const char* token, int32_t* out) {
    if (token == nullptr || *token == '\0') return false;
    int64_t value = 0;
    for (const char* p = token; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        // Past INT32_MAX the sum stops growing but the remaining characters are still checked, so
        // "99999999999x" is refused, not clamped.
        if (value <= INT32_MAX) value = value * 10 + (*p - '0');
    }
    *out = value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
    return true;
}

int32_t EffectTestCategory(const char* word) {
    static constexpr struct {
        const char* word;
        int32_t category;
    } kCategories[] = {{"monster", 1}, {"skill", 2}, {"item", 3},   {"etc", 4},
                       {"pet", 5},     {"trap", 6},  {"statue", 8}, {"npc", 9}};
    for (const auto& c : kCategories)
        if (EffectTestWordIs(word, c.word)) return c.category;
    // 0 marks an unknown word, so no table entry may use 0 as its category.
    return 0;
}

}  // namespace

bool CSlashCommandMgr::RunEffectTest(Arguments& args) {
    const char* word = args.NextToken();
    if (word == nullptr) return false;
    if (EffectTestWordIs(word, "/?")) {
        SlashPrint("/createeffect [type] [index] [limitcount]", kEffectTestPrintKind);
        SlashPrint("type : /?, all, skill, monster, item, pet, etc, statue, trap, close",
                   kEffectTestPrintKind);
        SlashPrint(SlashText(110105), kEffectTestPrintKind);
        SlashPrint(SlashText(110106), kEffectTestPrintKind);
        return false;
    }
    if (EffectTestWordIs(word, "close")) {
        ClearLocalPlayerEffects();
        return false;
    }
    int32_t limit = 0;
    if (EffectTestWordIs(word, "all")) {
        // The index place is skipped to keep the limit third: "all 0 50" gives limit 50, while
        // "all 50" gives limit 0.
        args.NextToken();
        if (!EffectTestNumber(args.NextToken(), &limit)) limit = 0;
        // With "all", -1 stands in the place of both category and index.
        EffectSynthesizer::PreviewEffectTable(-1, -1, limit);
        return false;
    }
    const int32_t category = EffectTestCategory(word);
    int32_t index = 0;
    // The index is required and must be plain digits, so "-1" is refused; the limit may be left
    // out and is then 0.
    if (category == 0 || !EffectTestNumber(args.NextToken(), &index)) return false;
    if (!EffectTestNumber(args.NextToken(), &limit)) limit = 0;
    EffectSynthesizer::PreviewEffectTable(category, index, limit);
    return false;
}
