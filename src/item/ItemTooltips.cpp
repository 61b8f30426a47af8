// The item tooltips: the lines of an item, of an item type, of an item's time limit and of a plain
// text, put into the information box (window 84) at the mouse. Texts of the tables are only ever
// arguments of the literal formats here, never formats themselves.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/PerformanceTime.h"
#include "entity/CBiotic.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/ItemTooltipHooks.h"
#include "item/SkillTables.h"
#include "platform/win32/Crt.h"
#include "tables/CClassItemRestriction.h"
#include "tables/CItemScript.h"
#include "tables/CPlayerClassDamageTable.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"

// The wiring code and the tooltips must reach the same object, so it is one function-local static,
// built on the first call.
ItemTooltipHooks& GetItemTooltipHooks() {
    static ItemTooltipHooks s_Hooks;
    return s_Hooks;
}

namespace {

// Colour codes of the information box.
constexpr int32_t kTipPlain = 13;
// Besides requirements the player fails, this colours the name of an enchanted item.
constexpr int32_t kTipUnmet = 14;
constexpr int32_t kTipStat = 15;
constexpr int32_t kTipCounter = 17;
constexpr int32_t kTipAltName = 20;
constexpr int32_t kTipBinding = 32;
constexpr int32_t kTipGrade34 = 34;
constexpr int32_t kTipRange = 42;
constexpr int32_t kTipMet = 43;
constexpr int32_t kTipCraftGrade = 44;
constexpr int32_t kTipSocket = 46;

// Divides the two meanings of attribute 78. Below it the value is minutes counted from a stored
// start time; above it the excess is a running time in minutes, so 1,000,090 stands for 90
// minutes. Exactly this value, or 0, means no limit.
constexpr int32_t kTipNoTimeLimit = 1'000'000;
// The last option id looked at, itself included, when options are listed.
constexpr int32_t kTipLastOption = 84;
constexpr int32_t kTipUndefinedTypeReport = 33;

// Features the tooltips consult.
constexpr uint32_t kTipFeatureLevelRange = 19;
constexpr uint32_t kTipFeatureShopPrice = 27;
constexpr uint32_t kTipFeatureSkillCoolDown = 105;
constexpr uint32_t kTipFeatureCardGame = 149;
constexpr uint32_t kTipFeatureStoredTime = 150;
constexpr uint32_t kTipFeatureUseCounter = 174;

// The builders below only append these to a list; the box receives them at the end through
// ItemTipPutLines. Wrapping is asked for only by the long description text.
struct ItemTipLine {
    std::string text;
    int32_t colour = kTipPlain;
    bool wrap = false;
};
using ItemTipLines = std::vector<ItemTipLine>;

std::string ItemTipFormat(const char* format, ...) ZERAV_PRINTF(1, 2);
std::string ItemTipFormat(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length it wanted, not what it stored. A text of 600 characters
    // therefore has to be cut to the 511 that fit before the terminator, or the string would read
    // past the buffer. An error or an empty result gives an empty string.
    return n > 0 ? std::string(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1))
                 : std::string();
}

std::string ItemTipText(int32_t id) {
    return GameText(id);
}

// Like the two helpers after it, this gives an empty string while the text table does not exist,
// so the heading still prints.
std::string ItemTipCraftTypeText(int32_t code) {
    return g_pTextTable ? g_pTextTable->GetCraftTypeText(static_cast<uint32_t>(code)) : "";
}
std::string ItemTipCraftGradeText(int32_t code) {
    return g_pTextTable ? g_pTextTable->GetCraftGradeText(static_cast<uint32_t>(code)) : "";
}
std::string ItemTipStepText(int32_t code) {
    return g_pTextTable ? g_pTextTable->GetItemStepText(static_cast<uint32_t>(code)) : "";
}

bool ItemTipFeature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

// A 32-bit value the server keeps in two options, 16 bits each.
uint32_t ItemTipSplitValue(const HalixItem& item, int32_t lowOption, int32_t highOption) {
    // The mask matters when the low option is negative: -1 would otherwise set the upper half as
    // well. With low -1 and high 1 the result is 0x1FFFF, or 131071.
    return (static_cast<uint32_t>(item.GetOption(lowOption)) & 0xFFFFu) |
           (static_cast<uint32_t>(item.GetOption(highOption)) << 16);
}

// Both ends are part of the range.
bool ItemTipIn(int32_t v, int32_t low, int32_t high) {
    return v >= low && v <= high;
}

// Decides for both the item and the type tooltip whether the ability ids listed in a script are
// shown.
bool ItemTipStatKind(int32_t kind) {
    return ItemTipIn(kind, 1, 18) || kind == 22 || kind == 23 || kind == 85 || kind == 88 || kind == 95 ||
           kind == 96 || kind == 97 || kind == 109 || kind == 117 || kind == 120 || ItemTipIn(kind, 135, 144);
}

// The local player's values the lines compare with.
struct ItemTipPlayer {
    // The full type word serves two tests: its bits are matched against a race mask, and the whole
    // value is looked up in the class restriction table.
    uint32_t typeWord = 0;
    int32_t level = 0;
    int32_t effectiveLevel = 0;
    int32_t stats[3] = {};  // statistics 6, 7 and 8
    int32_t guildRank = 0;
    ItemTooltipCraftValues craft;
};

// Without a local player the item tooltip gives up, while the type tooltip carries on with a
// zeroed record.
std::optional<ItemTipPlayer> ItemTipLocalPlayer() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return std::nullopt;
    ItemTipPlayer p;
    p.typeWord = player->GetID().m_Type;
    // If there are no statistics the level and the three values stay 0, and any positive
    // requirement compared with them is coloured as unmet.
    if (const EntityStatRecord* stats = player->GetStats()) {
        p.level = stats->m_Level;
        // Statistics are numbered from 1 but the array from 0, so statistic 6 is at index 5.
        for (int i = 0; i < 3; ++i) p.stats[i] = stats->m_A[5 + i];
    }
    p.effectiveLevel = player->GetEffectiveLevel();
    p.guildRank = player->GetGuildRank();
    // With no hook installed the craft values stay 0.
    if (const auto& craft = GetItemTooltipHooks().craftValues) p.craft = craft();
    return p;
}

// Needs both the feature and a hook that reports a running game; an empty hook counts as no game.
bool ItemTipCardGameMode() {
    if (!ItemTipFeature(kTipFeatureCardGame)) return false;
    const auto& running = GetItemTooltipHooks().cardGameRunning;
    return running && running();
}

// ---- option and stat lines ----

enum class ItemTipSign { Plus, Bare };
// Ties an option id to its text and to the way its number is printed; an option without a row
// gives no line.
struct ItemTipOption {
    int32_t id;
    int32_t text;
    ItemTipSign sign;
    bool percent;
};

// Formats that end in a lone percent sign print no percent sign: those rows have none.
constexpr ItemTipOption kItemTipOptions[] = {
    {1, 200000, ItemTipSign::Plus, false},  {2, 200001, ItemTipSign::Plus, false},
    {3, 200003, ItemTipSign::Plus, false},  {4, 200002, ItemTipSign::Plus, false},
    {5, 200004, ItemTipSign::Plus, false},  {6, 200005, ItemTipSign::Plus, false},
    {7, 200006, ItemTipSign::Plus, true},   {8, 200007, ItemTipSign::Plus, true},
    {9, 200008, ItemTipSign::Plus, false},  {10, 200009, ItemTipSign::Plus, false},
    {11, 200029, ItemTipSign::Plus, true},  {12, 200028, ItemTipSign::Plus, true},
    {13, 200035, ItemTipSign::Plus, true},  {14, 200030, ItemTipSign::Plus, true},
    {15, 200031, ItemTipSign::Plus, true},  {16, 200024, ItemTipSign::Bare, true},
    {17, 200025, ItemTipSign::Bare, true},  {18, 200026, ItemTipSign::Bare, true},
    {19, 200027, ItemTipSign::Bare, true},  {20, 200010, ItemTipSign::Plus, false},
    {21, 200011, ItemTipSign::Plus, false}, {22, 200012, ItemTipSign::Plus, true},
    {23, 200013, ItemTipSign::Plus, true},  {24, 200017, ItemTipSign::Plus, true},
    {25, 200016, ItemTipSign::Plus, true},  {26, 200014, ItemTipSign::Plus, true},
    {27, 200015, ItemTipSign::Plus, true},  {28, 200012, ItemTipSign::Plus, false},
    {29, 200018, ItemTipSign::Plus, false}, {30, 200043, ItemTipSign::Plus, true},
    {31, 200033, ItemTipSign::Plus, true},  {32, 200034, ItemTipSign::Plus, true},
    {33, 200032, ItemTipSign::Plus, true},  {34, 200036, ItemTipSign::Plus, true},
    {35, 200037, ItemTipSign::Plus, true},  {36, 200038, ItemTipSign::Plus, true},
    {37, 200039, ItemTipSign::Plus, true},  {38, 200040, ItemTipSign::Plus, true},
    {39, 200041, ItemTipSign::Plus, true},  {40, 200042, ItemTipSign::Plus, true},
    {48, 200044, ItemTipSign::Plus, false}, {49, 200045, ItemTipSign::Plus, false},
    {50, 200046, ItemTipSign::Plus, false}, {51, 200047, ItemTipSign::Plus, true},
    {52, 200048, ItemTipSign::Plus, true},  {53, 200049, ItemTipSign::Plus, true},
    {54, 200050, ItemTipSign::Plus, false}, {55, 200051, ItemTipSign::Plus, false},
    {59, 200052, ItemTipSign::Plus, false}, {70, 200055, ItemTipSign::Plus, false},
    {71, 200056, ItemTipSign::Plus, true},  {72, 200057, ItemTipSign::Plus, false},
};
// Option 22 prints its value twice, once under its own text and once under this second one.
constexpr int32_t kItemTipSecondLineOption = 22;
constexpr int32_t kItemTipSecondLineText = 200018;

void ItemTipOptionLine(ItemTipLines& lines, int32_t text, ItemTipSign sign, bool percent, int32_t v,
                       int32_t colour) {
    // The percent sign travels as an argument, so it needs no doubling. With Plus, a value of 5
    // and percent set, the text is followed by +5%.
    lines.push_back({ItemTipFormat(sign == ItemTipSign::Plus ? "%s +%d%s" : "%s %d%s",
                                   ItemTipText(text).c_str(), v, percent ? "%" : ""),
                     colour});
}

void ItemTipOptionLines(ItemTipLines& lines, int32_t option, int32_t v, int32_t colour) {
    for (const ItemTipOption& row : kItemTipOptions) {
        if (row.id != option) continue;
        ItemTipOptionLine(lines, row.text, row.sign, row.percent, v, colour);
        if (option == kItemTipSecondLineOption)
            ItemTipOptionLine(lines, kItemTipSecondLineText, row.sign, row.percent, v, colour);
        // Stops at the first match, so a second row with the same id would have no effect.
        return;
    }
}

// Options 0 to 84 of a script's base options, in id order.
void ItemTipScriptOptionLines(ItemTipLines& lines, const CItemScript& script, int32_t colour) {
    // Options with value 0 are left out, so a script without base options adds nothing.
    for (int32_t option = 0; option <= kTipLastOption; ++option)
        if (const int32_t v = script.GetOption(option); v != 0) ItemTipOptionLines(lines, option, v, colour);
}

// How a raw ability value becomes text. Some abilities are stored in finer units than they are
// shown in, and the minus forms print a positive value as a reduction.
enum class ItemTipStatForm {
    Plus,
    PlusPercent,
    TenThousandth,
    Thousandth,
    Metres,
    Minus,
    MinusTenThousandth
};
// Ability ids have their own numbering, apart from the option ids: ability 62 and option 1 both
// use text 200000.
struct ItemTipStat {
    int32_t id;
    int32_t text;
    ItemTipStatForm form;
};
constexpr ItemTipStat kItemTipStats[] = {
    {21, 200053, ItemTipStatForm::Plus},
    {22, 200054, ItemTipStatForm::Plus},
    {62, 200000, ItemTipStatForm::Plus},
    {63, 200004, ItemTipStatForm::Plus},
    {64, 200003, ItemTipStatForm::Plus},
    {65, 200002, ItemTipStatForm::Plus},
    {66, 200001, ItemTipStatForm::Plus},
    {67, 200005, ItemTipStatForm::Plus},
    {68, 200014, ItemTipStatForm::Plus},
    {69, 200015, ItemTipStatForm::Plus},
    {70, 200016, ItemTipStatForm::Plus},
    {71, 200010, ItemTipStatForm::Plus},
    {72, 200011, ItemTipStatForm::Plus},
    {73, 200012, ItemTipStatForm::Plus},
    {74, 200018, ItemTipStatForm::Plus},
    {99, 200055, ItemTipStatForm::Plus},
    {100, 200056, ItemTipStatForm::Plus},
    {101, 200057, ItemTipStatForm::Plus},
    {102, 200058, ItemTipStatForm::PlusPercent},
    {103, 6432, ItemTipStatForm::TenThousandth},
    {104, 6433, ItemTipStatForm::Thousandth},
    {105, 6434, ItemTipStatForm::TenThousandth},
    {106, 6435, ItemTipStatForm::TenThousandth},
    {107, 6436, ItemTipStatForm::Metres},
    {122, 6450, ItemTipStatForm::Plus},
    {123, 6451, ItemTipStatForm::Minus},
    {124, 6452, ItemTipStatForm::MinusTenThousandth},
    {125, 6453, ItemTipStatForm::MinusTenThousandth},
};

// One ability id with its value; the type tooltip shows id 102 without a percent sign.
void ItemTipStatLine(ItemTipLines& lines, int32_t id, int32_t v, bool itemForm) {
    for (const ItemTipStat& row : kItemTipStats) {
        if (row.id != id) continue;
        std::string value;
        switch (row.form) {
            case ItemTipStatForm::Plus:
                value = ItemTipFormat(" + %d", v);
                break;
            case ItemTipStatForm::PlusPercent:
                // The doubled percent sign prints one; the type tooltip passes itemForm as false
                // and gets the bare number.
                value = ItemTipFormat(itemForm ? " + %d%%" : " + %d", v);
                break;
            case ItemTipStatForm::TenThousandth:
                // The scaled number is already the percentage: 25000 is shown as + 2.5%.
                value = ItemTipFormat(" + %.1f%%", v * 0.0001);
                break;
            case ItemTipStatForm::Thousandth:
                // Whole units only, as the division drops the remainder: 2500 is shown as - 2.
                value = ItemTipFormat(" - %d", v / 1000);
                break;
            case ItemTipStatForm::Metres:
                // The stored value is a thousandth of what is printed, so 3000 gives 3m.
                value = ItemTipFormat("%dm", v / 1000);
                break;
            case ItemTipStatForm::Minus:
                value = ItemTipFormat(" - %d", v);
                break;
            case ItemTipStatForm::MinusTenThousandth:
                value = ItemTipFormat(" - %.1f%%", v * 0.0001);
                break;
        }
        lines.push_back({ItemTipText(row.text) + value, kTipStat});
        return;
    }
}

// ---- shared lines ----

int32_t ItemTipNameColour(int32_t grade) {
    // Colours are chosen by grade, not computed. Grades 9 and 12 share one colour, and a grade
    // without a case gets the plain one.
    switch (grade) {
        case 1:
            return 16;
        case 3:
            return 18;
        case 4:
            return 17;
        case 5:
            return 15;
        case 9:
            return 19;
        case 10:
            return 22;
        case 11:
            return 34;
        case 12:
            return 19;
        case 18:
            return 36;
        default:
            return kTipPlain;
    }
}

int32_t ItemTipSpeedText(int32_t s) {
    // The tests rely on their order, and each limit belongs to the lower step: 1000 gives 3037,
    // 1001 gives 3038, 2000 gives 3039 and 2001 gives 3040.
    if (s <= 700) return 3036;
    if (s <= 1000) return 3037;
    if (s <= 1400) return 3038;
    if (s > 2000) return 3040;
    return 3039;
}

void ItemTipKindLines(ItemTipLines& lines, const HalixItemManager& catalogue, const CItemScript& script) {
    const int32_t kind = script.Kind();
    std::string line = catalogue.GetKindName(kind);
    // The gap before the text is added only if the kind has a name, so the line does not start
    // with blanks.
    if (const int32_t w = script.GetAttribute(2); w > 0)
        line += ItemTipFormat(line.empty() ? "%s : %d" : "    %s : %d", ItemTipText(3020).c_str(), w);
    lines.push_back({line, kTipPlain});
    if (kind == 11 || kind == 12)
        if (const int32_t r = script.GetAttribute(16); r > 0)
            lines.push_back(
                {ItemTipFormat("%s : %.1f m", ItemTipText(3044).c_str(), static_cast<double>(r / 100)),
                 kTipPlain});
}

// These are complete type words for the restriction table, not masks. Each one contains the mask
// bit of the same letters below: 196993 is 0x30181 and includes 256, the bit for H.
struct ItemTipClassCode {
    uint32_t code;
    const char* letters;
};
constexpr ItemTipClassCode kItemTipClassCodes[] = {
    {196993, " H"},  {197257, " E"},  {197777, " HE"}, {198809, " D"},
    {229561, " DK"}, {204969, " DE"}, {200865, " G"},
};
// Compared for equality with an item's mask, so a row stands for that single race alone.
struct ItemTipRaceMask {
    int32_t mask;
    const char* letters;
};
constexpr ItemTipRaceMask kItemTipRaceMasks[] = {
    {256, " H"}, {512, " E"}, {1024, " HE"}, {2048, " D"}, {4096, " G"}, {8192, " DE"}, {32768, " DK"},
};
// This is 0xFF00, every bit of the upper byte, including 16384, which has no row above. It is
// therefore tested by itself before the rows.
constexpr int32_t kItemTipAllRaces = 65280;

// A non-zero race mask settles the line alone; only without one does the class restriction table
// decide, by item kind.
void ItemTipClassLine(ItemTipLines& lines, int32_t kind, int32_t raceMask, const ItemTipPlayer& player) {
    const std::string head = ItemTipText(200023);
    if (raceMask != 0) {
        if (raceMask == kItemTipAllRaces) {
            lines.push_back({head + " ALL", kTipPlain});
            return;
        }
        for (const ItemTipRaceMask& row : kItemTipRaceMasks)
            if (row.mask == raceMask) {
                // The range test makes sure the type word is of group 3 before its low bits are
                // read as a race; the same bits in another group would prove nothing.
                const bool fits = ItemTipIn(static_cast<int32_t>(player.typeWord), 0x30000, 0x3FFFF) &&
                                  (player.typeWord & static_cast<uint32_t>(raceMask)) != 0;
                lines.push_back({head + row.letters, fits ? kTipPlain : kTipUnmet});
                return;
            }
        // A mask joining several races, such as 768, equals no row, so the heading stands without
        // letters and is marked as unmet.
        lines.push_back({head, kTipUnmet});
        return;
    }
    // A kind without a row in the table has no class restriction to show, so the line is left out.
    if (CClassItemRestriction::GetItemKindRow(kind) == -1) return;
    const CClassItemRestriction& table = CClassItemRestriction::Instance();
    std::string line = head;
    bool first = true;
    for (const ItemTipClassCode& row : kItemTipClassCodes)
        if (table.IsAllowed(kind, row.code)) {
            if (!first) line += ", ";
            line += row.letters;
            first = false;
        }
    // The colour comes from the player's own type word, not from the letters listed, so the two
    // lookups are separate.
    lines.push_back({line, table.IsAllowed(kind, player.typeWord) ? kTipPlain : kTipUnmet});
}

int32_t ItemTipClassRate(const HalixItemManager& catalogue, const ItemTipPlayer& player, int which) {
    const CPlayerClassDamageTable* table = catalogue.GetClassDamageTable();
    // A rate of 0 makes the two class rate lines disappear, while the shield line shows 0%.
    if (!table) return 0;
    const int32_t key = static_cast<int32_t>(player.typeWord);
    const uint16_t raw = which == 0   ? table->GetRateA(key)
                         : which == 1 ? table->GetRateB(key)
                                      : table->GetAttr18Rate(key);
    // The first two rates are signed and the third is not: a raw 0xFFFF reads as -1 for them and
    // as 65535 for the third.
    return which == 2 ? static_cast<int32_t>(raw) : static_cast<int16_t>(raw);
}

void ItemTipClassRateLines(ItemTipLines& lines, const HalixItemManager& catalogue, const CItemScript& script,
                           const ItemTipPlayer& player) {
    const int32_t base = script.GetAttribute(20);
    // The rate is a percentage of attribute 20 and the result is cut toward zero: a base of 55 at
    // rate 130 gives 71.5, shown as 71. A result of 0 prints no line.
    const int32_t a = static_cast<int32_t>(base * ItemTipClassRate(catalogue, player, 0) * 0.01);
    if (a != 0) lines.push_back({ItemTipFormat("%s : %d", ItemTipText(3041).c_str(), a), kTipPlain});
    const int32_t b = static_cast<int32_t>(base * ItemTipClassRate(catalogue, player, 1) * 0.01);
    if (b != 0) lines.push_back({ItemTipFormat("%s : %d", ItemTipText(3042).c_str(), b), kTipPlain});
}

void ItemTipSpeedLine(ItemTipLines& lines, const CItemScript& script) {
    lines.push_back({ItemTipFormat("%s : %d", ItemTipText(3025).c_str(), script.GetAttribute(14)) +
                         ItemTipFormat("   %s : %s", ItemTipText(3026).c_str(),
                                       ItemTipText(ItemTipSpeedText(script.GetAttribute(15))).c_str()),
                     kTipPlain});
}

void ItemTipShieldLine(ItemTipLines& lines, const HalixItemManager& catalogue, const CItemScript& script,
                       const ItemTipPlayer& player) {
    // Unlike the class rate lines there is no test for 0, so each call adds a line.
    const int32_t v =
        static_cast<int32_t>(script.GetAttribute(19) * ItemTipClassRate(catalogue, player, 2) * 0.01);
    lines.push_back({ItemTipFormat("%s : %d%%", ItemTipText(3035).c_str(), v), kTipPlain});
}

void ItemTipLevelRange(ItemTipLines& lines, const CItemScript& script, int32_t low, int32_t high,
                       int32_t kind, int32_t level, int32_t metColour) {
    // Only these kinds show a range, and only with the feature on. Everything else falls back to a
    // single minimum level from attribute 27.
    const bool rangeKind = ItemTipIn(kind, 24, 27) || ItemTipIn(kind, 82, 84);
    if (!ItemTipFeature(kTipFeatureLevelRange) || !rangeKind) {
        const int32_t q = script.GetAttribute(27);
        // Variant icon kinds are left out because ItemTipVariantLines prints their attribute 27
        // under a different text.
        if (q >= 1 && !HalixItemManager::IsVariantIconKind(script.Kind()))
            lines.push_back(
                {ItemTipText(200019) + ItemTipFormat(" %d", q), level < q ? kTipUnmet : metColour});
        return;
    }
    // Both limits count as inside: 30 ~ 40 is met at level 40. The caller's metColour applies only
    // to the single-level form.
    lines.push_back({ItemTipText(200019) + ItemTipFormat(" %d ~ %d", low, high),
                     level >= low && level <= high ? kTipMet : kTipUnmet});
}

// ---- time ----

struct ItemTipCalendar {
    int32_t year = 0, month = 0, day = 0, hour = -1, minute = -1;
};

// The local calendar time of a second count; hour and minute -1 when it cannot be converted.
ItemTipCalendar ItemTipLocalTime(int64_t seconds) {
    ItemTipCalendar c;
    std::tm tm{};
    // On failure the defaults stay: a zero date and -1 for hour and minute, which
    // ItemTipAppendUnit leaves out.
    if (!win32::CrtLocalTime(seconds, &tm)) return c;
    // The C library counts years from 1900 and months from 0.
    c.year = tm.tm_year + 1900;
    c.month = tm.tm_mon + 1;
    c.day = tm.tm_mday;
    c.hour = tm.tm_hour;
    c.minute = tm.tm_min;
    return c;
}

// Units of 0 or less are dropped, so a countdown has no empty leading units. In a clock time,
// midnight's hour 0 is dropped as well.
void ItemTipAppendUnit(std::string& line, int64_t n, int32_t text) {
    if (n > 0) line += ItemTipFormat("%lld %s ", static_cast<long long>(n), ItemTipText(text).c_str());
}

// Fixed lengths of 365 and 30 days, not calendar ones: 400 days read as 1 year, 1 month and 5
// days.
constexpr int64_t kTipYearSeconds = 365 * 86400;
constexpr int64_t kTipMonthSeconds = 30 * 86400;

// The remaining time as years, months, days, hours and minutes, each taken out before the next.
std::string ItemTipCountdown(int64_t s) {
    std::string line = ItemTipText(600027) + " : ";
    // A time already past counts as 0 and prints as 0 seconds. For 100,000 seconds the line reads
    // 1 day, 3 hours, 46 minutes and 40 seconds.
    int64_t rest = std::max<int64_t>(s, 0);
    const int64_t years = rest / kTipYearSeconds;
    rest -= years * kTipYearSeconds;
    const int64_t months = rest / kTipMonthSeconds;
    rest -= months * kTipMonthSeconds;
    ItemTipAppendUnit(line, years, 500011);
    ItemTipAppendUnit(line, months, 500012);
    // Years and months have been subtracted by now, so at most 29 days remain; the smaller units
    // come from remainders and need no more subtraction.
    ItemTipAppendUnit(line, rest / 86400, 517);
    ItemTipAppendUnit(line, (rest % 86400) / 3600, 600025);
    ItemTipAppendUnit(line, (rest % 3600) / 60, 5036);
    // Added even when it is 0, so the line has at least one number.
    line += ItemTipFormat("%lld %s", static_cast<long long>(rest % 60), ItemTipText(8012).c_str());
    return line;
}

// Attribute 78 chooses between a running time and an end date, and describe between the limit's
// length and where this item stands in it. An item without a limit adds nothing.
void ItemTipTimeLine(ItemTipLines& lines, const HalixItem& item, bool describe, int timeMode) {
    const int32_t t = item.GetAttribute(78);
    if (t == 0 || t == kTipNoTimeLimit) return;
    // Gives the length of the limit without looking at the clock or the item's start time, for the
    // card game and for a timeMode of -1.
    if (describe) {
        if (t > kTipNoTimeLimit) {
            lines.push_back({ItemTipText(600027) + " : " +
                                 ItemTipFormat("%d %s ", t - kTipNoTimeLimit, ItemTipText(5036).c_str()),
                             kTipPlain});
        } else if (t > 0) {
            std::string line = ItemTipText(600028) + " : ";
            // The value is in minutes: 1530 becomes 1 day, 1 hour and 30 minutes.
            ItemTipAppendUnit(line, t / 1440, 517);
            ItemTipAppendUnit(line, (t % 1440) / 60, 600025);
            ItemTipAppendUnit(line, t % 60, 5036);
            lines.push_back({line, kTipPlain});
        }
        return;
    }
    if (t > kTipNoTimeLimit) {
        double s = std::trunc(item.GetExpiry());
        // An expiry of 0 or less is not a point in time, so nothing is subtracted and it falls
        // through to the stored time. A timeMode of 100 measures from the item's own time stamp
        // instead of the current time.
        if (s > 0.0) s = std::trunc(s - (timeMode == 100 ? item.GetTimeStamp() : GetPerformanceTime()));
        // Converting a double that is out of range or not a number to an integer is undefined, so
        // it is checked and clamped first.
        int64_t remaining = std::isfinite(s) ? static_cast<int64_t>(std::clamp(s, -1e15, 1e15)) : 0;
        // The fallback takes the allowed minutes as seconds and subtracts the seconds kept in
        // options 62 and 63. With attribute 78 at 1,000,010 and 240 kept, 600 - 240 leaves 360
        // seconds.
        if (remaining <= 0 && ItemTipFeature(kTipFeatureStoredTime))
            remaining = static_cast<int64_t>(t - kTipNoTimeLimit) * 60 -
                        static_cast<int64_t>(ItemTipSplitValue(item, 62, 63));
        lines.push_back({ItemTipCountdown(remaining), kTipPlain});
        return;
    }
    const uint32_t base = ItemTipSplitValue(item, 66, 67);
    // Without a start time no end date can be worked out, so the line is left out.
    if (t < 1 || base == 0) return;
    // Start and limit are added in 64 bits, since a large unsigned start plus the limit could pass
    // 32 bits.
    const ItemTipCalendar c = ItemTipLocalTime(static_cast<int64_t>(base) + static_cast<int64_t>(t) * 60);
    std::string line = ItemTipText(600028) + " : ";
    ItemTipAppendUnit(line, c.year, 500011);
    ItemTipAppendUnit(line, c.month, 500012);
    ItemTipAppendUnit(line, c.day, 517);
    ItemTipAppendUnit(line, c.hour, 600025);
    ItemTipAppendUnit(line, c.minute, 5036);
    lines.push_back({line, kTipPlain});
}

// ---- price and cool-down ----

int64_t ItemTipShopPrice(const HalixItemManager& catalogue, int64_t price) {
    // The price changes only if the feature is on and the catalogue's shop flag is set; otherwise
    // it comes back as given.
    if (!ItemTipFeature(kTipFeatureShopPrice) || !catalogue.m_ShopPriceFlag) return price;
    double factor = g_pReservedDefTable ? g_pReservedDefTable->GetFloat(5, 8) : -1.0;
    // Written as a negated test so that a factor that is not a number also gets 1.3, as do a
    // negative factor and a missing table. A factor of 0 is accepted. By default a price of 100
    // becomes 130.
    if (!(factor >= 0.0)) factor = 1.3;
    constexpr double kMax = static_cast<double>(std::numeric_limits<int64_t>::max() / 2);
    // Clamped as a double first, so the conversion back to an integer stays in range.
    return static_cast<int64_t>(std::clamp(static_cast<double>(price) * factor, -kMax, kMax));
}

std::string ItemTipMoney(int64_t amount) {
    std::string out;
    FontClass::FormatMoney(out, amount);
    return out;
}

void ItemTipPriceLine(ItemTipLines& lines, const HalixItemManager& catalogue, const HalixItem& item,
                      const CItemScript& script, bool sellMode, bool cardGame) {
    const int64_t stack = item.GetAttribute(9);
    // A stack count of 0 or less means the price of a single piece. The product is taken in 64
    // bits, as 3,000,000 times 1,000 would not fit in 32.
    auto times = [stack](int64_t price) { return stack > 0 ? price * stack : price; };
    // This comes before the grade test, so grades 10 and 12 have a price in the card game too. In
    // sell mode the card game shows none.
    if (cardGame && !sellMode) {
        const int64_t p = ItemTipShopPrice(catalogue, times(script.GetAttribute(3)));
        lines.push_back({ItemTipFormat("%s : %s %s", ItemTipText(3028).c_str(), ItemTipMoney(p).c_str(),
                                       ItemTipText(19081).c_str()),
                         kTipPlain});
        return;
    }
    if (cardGame) return;
    const int32_t grade = item.GetAttribute(kItemAttrGrade);
    if (grade == 10 || grade == 12) return;
    if (sellMode) {
        // The selling price is the item's own attribute 4 and takes no shop factor, whereas the
        // buying price below is the script's attribute 3.
        lines.push_back({ItemTipFormat("%s : %s", ItemTipText(1107).c_str(),
                                       ItemTipMoney(times(item.GetAttribute(4))).c_str()),
                         kTipPlain});
        return;
    }
    const int64_t p = ItemTipShopPrice(catalogue, times(script.GetAttribute(3)));
    lines.push_back(
        {ItemTipFormat("%s : %s", ItemTipText(3028).c_str(), ItemTipMoney(p).c_str()), kTipPlain});
}

// The cool-down of a kind-112 item is its skill's at the level the script gives; a level outside 1 to 7
// keeps the script's own cool-down.
int64_t ItemTipCoolDown(const HalixItem& item, const CItemScript& script) {
    int64_t c = script.GetAttribute(23);
    if (!ItemTipFeature(kTipFeatureSkillCoolDown) || script.Kind() != 112) return c;
    // If the script is of another class the cast gives null; the level is then 0 and is read as 1
    // below.
    const auto* buff = dynamic_cast<const CBuffScrollItemScript*>(&script);
    int32_t level = buff ? buff->GetLinkedValue(81) : 0;
    if (level == 0) level = 1;
    // Levels count from 1 and the table from 0, so level 1 asks for entry 0. The range test comes
    // first to keep the index inside the table.
    const SkillLevelInfo* info =
        level >= 1 && level <= SkillInfo::kLevelCount
            ? GetSkillLevelInfo(static_cast<uint32_t>(item.GetAttribute(81)), level - 1)
            : nullptr;
    if (info) return info->CoolDownMs();
    ClientLogOnce("item.tooltip.skill-level", "items: tooltip of type %x finds no skill %d at level %d",
                  item.GetID().m_Type, item.GetAttribute(81), level);
    return c;
}

void ItemTipCoolDownLine(ItemTipLines& lines, const HalixItem& item, const CItemScript& script) {
    // The value is in milliseconds. Kind 81 shows whole minutes, even 0; other kinds show whole
    // seconds, so 1500 reads as 1. A variant icon kind without a cool-down of its own shows a
    // fixed 60.
    const int64_t c = ItemTipCoolDown(item, script);
    const int32_t kind = item.GetAttribute(kItemAttrKind);
    const std::string head = ItemTipText(8011);
    if (kind == 81)
        lines.push_back(
            {head + ItemTipFormat(" : %lld ", static_cast<long long>(c / 60000)) + ItemTipText(5036),
             kTipPlain});
    else if (c >= 1)
        lines.push_back(
            {head + ItemTipFormat(" : %lld ", static_cast<long long>(c / 1000)) + ItemTipText(8012),
             kTipPlain});
    else if (HalixItemManager::IsVariantIconKind(kind))
        lines.push_back({head + ItemTipFormat(" : %d ", 60) + ItemTipText(8012), kTipPlain});
}

// ---- the full item tooltip ----

void ItemTipNameLine(ItemTipLines& lines, const HalixItem& item, const CItemScript& script) {
    // Enchantment is tested first, so an enchanted item has its + number and one fixed colour
    // whatever its grade.
    if (const int32_t n = item.GetOption(kItemOptionEnchant); n != 0) {
        lines.push_back({script.m_Name + ItemTipFormat(" + %d", n), kTipUnmet});
        return;
    }
    const int32_t grade = script.GetAttribute(kItemAttrGrade);
    // The alternative name applies only to grade 0 items of type group 62 with option 47 set, and
    // comes before the grade colours because grade 0 would otherwise be plain.
    if (grade == 0 && (item.GetID().m_Type >> 16) == 62 && item.GetOption(47) != 0) {
        lines.push_back({script.m_Name + ItemTipText(5070), kTipAltName});
        return;
    }
    lines.push_back({script.m_Name, ItemTipNameColour(grade)});
}

void ItemTipCraftLines(ItemTipLines& lines, const HalixItem& item, const ItemTipPlayer& player) {
    // Kind 147 has two requirements: a craft level of at least attribute 79, and a craft type
    // equal to the player's second type; the first type is not accepted here.
    if (item.GetAttribute(kItemAttrKind) == 147) {
        const int32_t need = item.GetAttribute(79);
        lines.push_back({ItemTipFormat("%s %d", ItemTipText(6466).c_str(), need),
                         player.craft.level < need ? kTipUnmet : kTipMet});
        const int32_t type = item.GetAttribute(88);
        lines.push_back(
            {ItemTipFormat("%s %s", ItemTipText(6467).c_str(), ItemTipCraftTypeText(type).c_str()),
             type == player.craft.secondType ? kTipMet : kTipUnmet});
    }
    if (const int32_t grade = item.GetAttribute(121); grade != 0)
        lines.push_back({ItemTipText(6449) + ItemTipCraftGradeText(grade), kTipCraftGrade});
    // The step is printed only for grade 17; on other grades a non-zero option 75 stays hidden.
    if (const int32_t step = item.GetOption(75); step != 0 && item.GetAttribute(kItemAttrGrade) == 17)
        lines.push_back({ItemTipText(70427) + ItemTipStepText(step), kTipGrade34});
    // Prints what is left of a total: attribute 129 of 10 and option 84 of 3 give 7 / 10.
    if (const int32_t m = item.GetAttribute(129); m != 0)
        lines.push_back({ItemTipFormat("%s : %d / %d", ItemTipText(70450).c_str(), m - item.GetOption(84), m),
                         kTipCounter});
}

void ItemTipRequirementLines(ItemTipLines& lines, const HalixItem& item, const CItemScript& script,
                             const ItemTipPlayer& player) {
    static constexpr int32_t kTexts[3] = {200020, 200021, 200022};
    // The three ability attributes have consecutive ids and must stay in step with the texts above
    // and the player's stats array, as i indexes all three.
    for (int i = 0; i < 3; ++i)
        if (const int32_t v = item.GetAttribute(kItemAttrAbility1 + i); v > 0)
            lines.push_back({ItemTipFormat("%s %d", ItemTipText(kTexts[i]).c_str(), v),
                             player.stats[i] < v ? kTipUnmet : kTipMet});
    const uint32_t group = item.GetID().m_Type >> 16;
    // Only type group 40 is measured by the effective level; all others use the plain level.
    const int32_t level = group == 40 ? player.effectiveLevel : player.level;
    const int32_t own = item.GetAttribute(kItemAttrLevel);
    const int32_t base = script.GetAttribute(kItemAttrLevel);
    // When the item's level requirement differs from its type's, both are shown, the item's first:
    // 25 (30). This has to be tested before the general case, which would hide the difference.
    if (own != base && (group == 40 || group == 41 || group == 56))
        lines.push_back({ItemTipText(200019) + ItemTipFormat(" %d (%d)", own, base),
                         level < own ? kTipUnmet : kTipRange});
    else if (own >= 1)
        lines.push_back({ItemTipText(200019) + ItemTipFormat(" %d", own), level < own ? kTipUnmet : kTipMet});
    // The limits come from the item, not the script, and the plain level is compared even for
    // group 40.
    ItemTipLevelRange(lines, script, item.GetAttribute(27), item.GetAttribute(46),
                      item.GetAttribute(kItemAttrKind), player.level, kTipMet);
}

void ItemTipVariantLines(ItemTipLines& lines, const HalixItem& item, const CItemScript& script,
                         bool projection) {
    const int32_t kind = item.GetAttribute(kItemAttrKind);
    if (ItemTipIn(kind, 76, 79)) {
        // One colour for each kind from 76 to 79, indexed by kind - 76; widening the range above
        // means extending this array.
        static constexpr int32_t kColours[4] = {kTipUnmet, kTipPlain, kTipStat, kTipCounter};
        lines.push_back(
            {ItemTipText(1900221) + ItemTipFormat("%d", item.GetOption(58)), kColours[kind - 76]});
    }
    if (!HalixItemManager::IsVariantIconKind(kind)) return;
    const int32_t t = item.GetAttribute(78);
    const bool timed = t != 0 && t != kTipNoTimeLimit;
    if (kind != 150) {
        int32_t q = script.GetAttribute(27);
        // A script value of 1 means that the item keeps its own number, counted from 0, in option
        // 41: a stored 4 is shown as 5.
        if (q == 1) q = item.GetOption(41) + 1;
        if (q > 0) lines.push_back({ItemTipText(5050) + ItemTipFormat(" : %d", q), kTipMet});
    }
    // A timed item has no counters to show, except kind 150, which shows them either way.
    const bool counted = kind == 150 || !timed;
    // The counter is split over two options, the upper part in 42: 3 and 232 make 1000. The
    // projection takes off 100 but not below 1, so 1000 -> 900 and 50 -> 1.
    if (const int32_t x = item.GetOption(42) * 256 + item.GetOption(43); x >= 0 && counted)
        lines.push_back(
            {ItemTipText(5056) + (projection ? ItemTipFormat(" : %d -> %d", x, std::max(x - 100, 1))
                                             : ItemTipFormat(" : %d", x)),
             kTipMet});
    if (const int32_t y = item.GetOption(44); y >= 0 && counted)
        lines.push_back(
            {ItemTipText(5057) + (projection ? ItemTipFormat(" : %d -> 0", y) : ItemTipFormat(" : %d", y)),
             kTipMet});
    if (ItemTipFeature(kTipFeatureUseCounter) && !timed) {
        const int32_t z = item.GetAttribute(118);
        // With attribute 118 at 10 and option 77 at 3, the line reads 7 / 10, or 7 -> 6 as a
        // projection. Totals of 0 and 100 are special values with texts of their own, so no count
        // is printed for them.
        const int32_t left = z - item.GetOption(77);
        std::string tail;
        if (z == 0)
            tail = " " + ItemTipText(5802);
        else if (z == 100)
            tail = " " + ItemTipText(5801);
        else
            tail =
                projection ? ItemTipFormat(" %d -> %d", left, left - 1) : ItemTipFormat(" %d / %d", left, z);
        lines.push_back({ItemTipText(5099) + tail, kTipMet});
    }
}

void ItemTipCraftScriptLines(ItemTipLines& lines, const CItemScript& script, const ItemTipPlayer& player) {
    const int32_t kind = script.Kind();
    if (!ItemTipIn(kind, 135, 144)) return;
    // Lines follow the order of the script's own id list, and only ids 116 and 117 are handled
    // here.
    for (size_t i = 0; i < 4; ++i) {
        const int32_t entry = script.m_AttrIdList[i];
        if (entry == 116) {
            const int32_t type = script.GetAttribute(116);
            // Either of the player's two craft types will do, unlike for kind 147.
            const bool fits = type == player.craft.firstType || type == player.craft.secondType;
            lines.push_back({ItemTipText(6446) + ItemTipFormat(" : %s", ItemTipCraftTypeText(type).c_str()),
                             fits ? kTipMet : kTipUnmet});
        } else if (entry == 117 && !ItemTipIn(kind, 135, 139)) {
            // Attribute 117 depends on the kind: for 140 to 144 it is a craft level, for 135 to
            // 139 a craft grade.
            const int32_t need = script.GetAttribute(117);
            lines.push_back({ItemTipText(6454) + ItemTipFormat(" %d", need),
                             player.craft.level < need ? kTipUnmet : kTipMet});
        } else if (entry == 117) {
            const int32_t grade = script.GetAttribute(117);
            const auto& rankOf = GetItemTooltipHooks().craftGradeRank;
            // Grades are compared by rank, since their numbers need not be in order. With no hook
            // the grade's own number serves as its rank.
            const int32_t rank = rankOf ? rankOf(grade) : grade;
            lines.push_back({ItemTipText(6445) + ItemTipFormat(" : %s", ItemTipCraftGradeText(grade).c_str()),
                             player.craft.gradeRank < rank ? kTipUnmet : kTipMet});
        }
    }
}

void ItemTipRangeEntryLines(ItemTipLines& lines, const std::array<int32_t, 3>& entry) {
    static constexpr int32_t kTexts[8] = {200010, 200011, 200012, 200013, 200017, 200016, 200014, 200015};
    // An entry holds an id, a lower and an upper value: {20, 3, 7} prints text 200010 with +3%~7%.
    // The range test below also keeps the index into the texts valid.
    const int32_t id = entry[0];
    if (!ItemTipIn(id, 20, 27)) return;
    lines.push_back({ItemTipFormat("%s +%d%%~%d%%", ItemTipText(kTexts[id - 20]).c_str(), entry[1], entry[2]),
                     kTipRange});
    // Id 22 gets a second line under text 200018, matching what option 22 does.
    if (id == 22)
        lines.push_back(
            {ItemTipFormat("%s +%d%%~%d%%", ItemTipText(200018).c_str(), entry[1], entry[2]), kTipRange});
}

void ItemTipGroupLines(ItemTipLines& lines, const HalixItemManager& catalogue, const HalixItem& item,
                       const CItemScript& script, const ItemTipPlayer& player) {
    // The upper 16 bits of the type are its group. Group and kind together decide which figures
    // apply, and a combination not listed adds nothing.
    const uint32_t group = item.GetID().m_Type >> 16;
    const int32_t kind = script.Kind();
    if (group == 40) {
        if (script.GetAttribute(15) != 0) ItemTipSpeedLine(lines, script);
    } else if (group == 41 && kind != 18) {
        ItemTipClassRateLines(lines, catalogue, script, player);
    } else if (group == 56 && kind == 18) {
        ItemTipShieldLine(lines, catalogue, script, player);
        ItemTipClassRateLines(lines, catalogue, script, player);
    } else if (group == 61 && kind == 53) {
        lines.push_back(
            {ItemTipFormat("%s +%d%%", ItemTipText(200029).c_str(), script.GetPackedField()), kTipPlain});
        lines.push_back({ItemTipText(8003) +
                             ItemTipFormat(" : %.1f", static_cast<double>(script.GetAttribute(81) / 1000)) +
                             ItemTipText(8012),
                         kTipPlain});
    }
}

void ItemTipSocketLines(ItemTipLines& lines, const HalixItemManager& catalogue, const HalixItem& item,
                        int32_t count) {
    const ItemSocketInfo* info = catalogue.FindSocketInfo(&item);
    // Until the server has answered there is no record, and the tooltip shows the number of
    // sockets but not their contents.
    if (count <= 0 || !info) return;
    for (int32_t n = 0; n < count && n < ItemSocketInfo::kEntryCount; ++n) {
        const ItemSocketEntry& entry = info->entries[static_cast<size_t>(n)];
        const CItemScript* held = catalogue.FindScript(static_cast<uint32_t>(entry.itemType));
        // An entry with value 0 counts as holding nothing, the same rule as in GetSocketItemType.
        if (held && entry.value != 0) ItemTipScriptOptionLines(lines, *held, kTipSocket);
    }
}

void ItemTipPutLines(CUIInfoBox& box, const ItemTipLines& lines) {
    // Sent in list order, so the order in which the builders are called is the order of the
    // tooltip.
    for (const ItemTipLine& line : lines) box.AddLine(line.text.c_str(), line.colour, line.wrap);
}

}  // namespace

void HalixItemManager::ShowItemToolTip(HalixItem* item, int sellMode, int showPrice, int showExtraValue,
                                       int showProjection, int timeMode) {
    // Tested before the box is opened, because the requirement lines cannot be coloured without a
    // player.
    const std::optional<ItemTipPlayer> player = ItemTipLocalPlayer();
    if (!player || !item) return;
    const bool cardGame = ItemTipCardGameMode();
    CUIInfoBox* box = CUIInfoBox::OpenAtMouse(CUIWindowMgr::GetInstance());
    if (!box) return;
    const uint32_t type = item->GetID().m_Type;
    const CItemScript* script = FindScript(type);
    // A type without a script cannot be described at all, so it is reported with its number and no
    // lines are built.
    if (!script) {
        SendBugReport(kTipUndefinedTypeReport, "Undefined item Type",
                      ItemTipFormat("Undefined item Type : %x\n", type));
        return;
    }
    ItemTipLines lines;
    ItemTipNameLine(lines, *item, *script);
    ItemTipCraftLines(lines, *item, *player);
    // Kept for later: the same count heads the tooltip here and limits the socket lines further
    // down.
    const int32_t sockets = GetSocketCount(item);
    if (sockets != 0)
        lines.push_back({ItemTipFormat("%s %d", ItemTipText(6455).c_str(), sockets), kTipGrade34});
    ItemTipTimeLine(lines, *item, cardGame || timeMode == -1, timeMode);
    // Bit 0 turns the line on and bit 1 chooses its text: 1 gives 6448, 3 gives 6447, and 2 gives
    // no line.
    if (const int32_t binding = item->GetOption(76); binding & 1)
        lines.push_back({ItemTipText(binding & 2 ? 6447 : 6448), kTipBinding});
    ItemTipKindLines(lines, *this, *script);
    ItemTipRequirementLines(lines, *item, *script, *player);
    ItemTipVariantLines(lines, *item, *script, showProjection != 0);
    ItemTipCraftScriptLines(lines, *script, *player);
    ItemTipClassLine(lines, item->GetAttribute(kItemAttrKind), script->GetAttribute(35), *player);
    if ((type >> 16) == 47) {
        ItemTipRangeEntryLines(lines, script->m_ValuesA);
        ItemTipRangeEntryLines(lines, script->m_ValuesB);
    }
    if (const int32_t g = item->GetAttribute(kItemAttrRank); g > 0) {
        // Without the hook the rank number is still shown, followed by empty brackets.
        const auto& rankName = GetItemTooltipHooks().guildRankName;
        lines.push_back({ItemTipFormat("%s %d (%s)", ItemTipText(1905258).c_str(), g,
                                       rankName ? rankName(g).c_str() : ""),
                         player->guildRank < g ? kTipUnmet : kTipPlain});
    }
    ItemTipGroupLines(lines, *this, *item, *script, *player);
    // The script's list says which abilities to show, but the values are the item's own and may
    // differ from the type's.
    if (ItemTipStatKind(script->Kind()))
        for (uint16_t id : script->m_AttrIdList) ItemTipStatLine(lines, id, item->GetAttribute(id), true);
    // Reads the options of the item itself, while the type tooltip lists the script's. An option
    // that is present with value 0 is skipped.
    for (int32_t option = 0; option <= kTipLastOption; ++option)
        if (int32_t v = 0; item->FindOption(option, &v) && v != 0)
            ItemTipOptionLines(lines, option, v, kTipStat);
    ItemTipSocketLines(lines, *this, *item, sockets);
    if (!script->m_LongText.empty()) lines.push_back({script->m_LongText, kTipPlain, true});
    if (showPrice) ItemTipPriceLine(lines, *this, *item, *script, sellMode != 0, cardGame);
    ItemTipCoolDownLine(lines, *item, *script);
    if (showExtraValue)
        lines.push_back(
            {ItemTipFormat("%s : %d", ItemTipText(8014).c_str(), script->m_EquipValue2), kTipPlain});
    ItemTipPutLines(*box, lines);
}

// Describes a type that need not exist as an item. The optional item and second item add only
// their names, and fullFlag adds the requirement block.
void HalixItemManager::ShowItemTypeToolTip(uint32_t itemType, int fullFlag, uint32_t secondType,
                                           uint32_t thirdType, HalixItem* item, HalixItem* secondItem,
                                           int sourceCode, double baseTime) {
    // An unknown type ends quietly before a box is opened, and no bug report is sent.
    const CItemScript* script = FindScript(itemType);
    if (!script) return;
    CUIInfoBox* box = CUIInfoBox::OpenAtMouse(CUIWindowMgr::GetInstance());
    if (!box) return;
    ItemTipLines lines;
    lines.push_back({script->m_Name, kTipPlain});
    if (fullFlag) {
        // Zeros stand in when there is no local player, so positive level requirements show as
        // unmet.
        const ItemTipPlayer player = ItemTipLocalPlayer().value_or(ItemTipPlayer{});
        const int32_t kind = script->Kind();
        ItemTipKindLines(lines, *this, *script);
        const int32_t need = script->GetAttribute(kItemAttrLevel);
        lines.push_back(
            {ItemTipText(200019) + ItemTipFormat(" %d", need), player.level < need ? kTipUnmet : kTipPlain});
        ItemTipLevelRange(lines, *script, script->GetAttribute(27), script->GetAttribute(46), kind,
                          player.level, kTipMet);
        ItemTipClassLine(lines, kind, script->GetAttribute(35), player);
        // Here the kind alone selects the figures, where the item tooltip also looks at the type
        // group.
        if (ItemTipIn(kind, 1, 12)) {
            ItemTipSpeedLine(lines, *script);
        } else if (kind == 18) {
            ItemTipShieldLine(lines, *this, *script, player);
            ItemTipClassRateLines(lines, *this, *script, player);
        } else if (ItemTipIn(kind, 13, 17)) {
            ItemTipClassRateLines(lines, *this, *script, player);
        }
    }
    std::string source = ItemTipFormat("%s : ", ItemTipText(3045).c_str());
    if (const CItemScript* second = FindScript(secondType)) source += second->m_Name;
    if (const CItemScript* third = FindScript(thirdType)) source += ", " + third->m_Name;
    // The two source codes add their text only when no item is given; otherwise the item's name on
    // the next line takes that place.
    if (!item && sourceCode == 0xB0010) source += ", " + ItemTipText(3420);
    if (!item && sourceCode == 0xB0021) source += ", " + ItemTipText(3047);
    lines.push_back({source, kTipPlain});
    lines.push_back({(item ? item->GetItemName() : std::string()) +
                         (secondItem ? secondItem->GetItemName() : std::string()),
                     kTipPlain});
    const int32_t kind = script->Kind();
    // The base time must be finite and within bounds, because it is converted to an integer below;
    // 0 means there is none.
    if (ItemTipIn(kind, 171, 174) && baseTime != 0.0 && std::isfinite(baseTime) &&
        std::fabs(baseTime) < 1e15) {
        const ItemTipCalendar c =
            ItemTipLocalTime(static_cast<int64_t>(baseTime) + static_cast<int64_t>(script->GetPackedField()));
        // Cleared beforehand, so that without a text table the line is empty instead of unset
        // memory.
        char out[CTextTable::kFormatBufferSize] = {};
        if (g_pTextTable)
            g_pTextTable->FormatText(1500266, out, sizeof out, "%d,%d,%d,%d,%d", c.year, c.month, c.day,
                                     c.hour, c.minute);
        lines.push_back({out, kTipSocket});
    }
    // Abilities of a type are listed only if attribute 121 is set as well; the item tooltip does
    // not ask for that.
    if (script->GetAttribute(121) != 0 && ItemTipStatKind(kind))
        for (size_t i = 0; i < 4; ++i)
            ItemTipStatLine(lines, script->m_AttrIdList[i], script->GetAttribute(script->m_AttrIdList[i]),
                            false);
    ItemTipScriptOptionLines(lines, *script, kTipStat);
    if (!script->m_LongText.empty()) lines.push_back({script->m_LongText, kTipPlain, true});
    ItemTipPutLines(*box, lines);
}

// A short form with only the name and the time limit. An item without a limit shows just its name.
void HalixItemManager::ShowItemTimeToolTip(HalixItem* item) {
    if (!item) return;
    CUIInfoBox* box = CUIInfoBox::OpenAtMouse(CUIWindowMgr::GetInstance());
    if (!box) return;
    ItemTipLines lines;
    lines.push_back({item->GetItemName(), kTipPlain});
    const int32_t t = item->GetAttribute(78);
    if (t > kTipNoTimeLimit) {
        const double left = std::trunc(item->GetExpiry() - GetPerformanceTime());
        // Checked and clamped before the conversion, as in ItemTipTimeLine; a value that is not
        // finite counts as run out.
        const int64_t s = std::isfinite(left) ? static_cast<int64_t>(std::clamp(left, -1e15, 1e15)) : 0;
        // Days are not split into months or years here, and units of 0 are printed too: 90061
        // seconds read as 1, 1, 1 and 1.
        if (s <= 0)
            lines.push_back({ItemTipFormat("%s : 0 ", ItemTipText(600027).c_str()), kTipPlain});
        else
            lines.push_back(
                {ItemTipFormat("%s : %lld %s %lld %s %lld %s %lld %s", ItemTipText(600027).c_str(),
                               static_cast<long long>(s / 86400), ItemTipText(517).c_str(),
                               static_cast<long long>((s % 86400) / 3600), ItemTipText(600025).c_str(),
                               static_cast<long long>((s % 3600) / 60), ItemTipText(5036).c_str(),
                               static_cast<long long>(s % 60), ItemTipText(8012).c_str()),
                 kTipPlain});
    } else if (t >= 1 && t < kTipNoTimeLimit) {
        // The end date is the start kept in options 66 and 67 plus the limit's minutes in seconds.
        // Every unit is printed, so hour 0 appears here.
        const ItemTipCalendar c = ItemTipLocalTime(static_cast<int64_t>(ItemTipSplitValue(*item, 66, 67)) +
                                                   static_cast<int64_t>(t) * 60);
        lines.push_back(
            {ItemTipFormat("%s : %d %s %d %s %d %s %d %s %d %s %s ", ItemTipText(600028).c_str(), c.year,
                           ItemTipText(500011).c_str(), c.month, ItemTipText(500012).c_str(), c.day,
                           ItemTipText(517).c_str(), c.hour, ItemTipText(600025).c_str(), c.minute,
                           ItemTipText(5036).c_str(), ItemTipText(600029).c_str()),
             kTipPlain});
    }
    ItemTipPutLines(*box, lines);
}

void HalixItemManager::ShowTextToolTip(const std::string& text) {
    // Returns before the box is opened, so an empty text brings up no empty box.
    if (text.empty()) return;
    CUIInfoBox* box = CUIInfoBox::OpenAtMouse(CUIWindowMgr::GetInstance());
    if (box) box->AddLine(text.c_str(), kTipPlain, false);
}
