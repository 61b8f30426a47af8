// The description rows of the item explain window: which rows an item gets, in which order, with which
// texts and colours.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "tables/CClassItemRestriction.h"
#include "tables/CItemScript.h"
#include "tables/CPlayerClassDamageTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlListBox.h"
#include "ui/FontClass.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/market/CItemExplain.h"
#include "windows/market/ExplainScriptText.h"

namespace {

// Colour numbers handed to the list box as they are. The enum is unscoped so that its values pass
// into Row's int32_t parameter without a cast.
enum DescColour : int32_t {
    kDescPlain = 13,
    kDescUnmet = 14,
    kDescBonus = 15,
    kDescOption76 = 32,
    kDescItemStep = 34,
    kDescRanged = 42,
    kDescMet = 43,
    kDescCraftGrade = 44,
    kDescSocket = 46,
};

constexpr int32_t kDescSocketCountText = 6455;

constexpr int32_t kDescPetKinds[] = {66, 67, 68, 93, 121, 122, 123, 148, 149, 150, 151, 152};
constexpr int32_t kDescLevelText = 200019;
constexpr int32_t kDescRaceText = 200023;
// PetRows treats this value of attribute 78 the same as 0; any other value suppresses its last
// row.
constexpr int32_t kDescNotTimedLimit = 1000000;

std::string DescFormat(const char* format, ...) ZERAV_PRINTF(1, 2);
std::string DescFormat(const char* format, ...) {
    // A longer text is cut at 1023 characters. The explain script text goes to Row directly and so
    // does not pass through this limit.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(buffer);
}

// The caller chooses the table column by passing the CTextTable method, which lets craft types,
// craft grades and item steps share one test for a missing table.
std::string DescCraftText(const char* (CTextTable::*lookup)(uint32_t), int32_t code) {
    return g_pTextTable ? (g_pTextTable->*lookup)(static_cast<uint32_t>(code)) : "";
}

bool DescIsPetKind(int32_t kind) {
    for (int32_t pet : kDescPetKinds)
        if (pet == kind) return true;
    return false;
}

// Tests the kind in the script record, not the item's own kind. StatRows prints nothing for a kind
// outside these lists, whatever attributes the record names.
bool DescHasStatRows(int32_t scriptKind) {
    if (scriptKind >= 1 && scriptKind <= 18) return true;
    if (scriptKind >= 135 && scriptKind <= 144) return true;
    for (int32_t k : {22, 23, 85, 88, 95, 96, 97, 109, 117, 120})
        if (k == scriptKind) return true;
    return false;
}

// Stat rows: the label and how the value is printed.
enum class DescStatForm { kPlus, kPlusPercent, kMinusThousandths, kMetres, kMinus, kMinusPercent };

// The id is used twice: it is matched against the record's attribute list and then serves as the
// attribute number whose value is read from the item.
struct DescStatRow {
    int32_t id;
    int32_t label;
    DescStatForm form;
};

constexpr DescStatRow kDescStatRows[] = {
    {21, 200053, DescStatForm::kPlus},
    {22, 200054, DescStatForm::kPlus},
    {62, 200000, DescStatForm::kPlus},
    {63, 200004, DescStatForm::kPlus},
    {64, 200003, DescStatForm::kPlus},
    {65, 200002, DescStatForm::kPlus},
    {66, 200001, DescStatForm::kPlus},
    {67, 200005, DescStatForm::kPlus},
    {68, 200014, DescStatForm::kPlus},
    {69, 200015, DescStatForm::kPlus},
    {70, 200016, DescStatForm::kPlus},
    {71, 200010, DescStatForm::kPlus},
    {72, 200011, DescStatForm::kPlus},
    {73, 200012, DescStatForm::kPlus},
    {74, 200018, DescStatForm::kPlus},
    {99, 200055, DescStatForm::kPlus},
    {100, 200056, DescStatForm::kPlus},
    {101, 200057, DescStatForm::kPlus},
    {102, 200058, DescStatForm::kPlus},
    {103, 6432, DescStatForm::kPlusPercent},
    {104, 6433, DescStatForm::kMinusThousandths},
    {105, 6434, DescStatForm::kPlusPercent},
    {106, 6435, DescStatForm::kPlusPercent},
    {107, 6436, DescStatForm::kMetres},
    {122, 6450, DescStatForm::kPlus},
    {123, 6451, DescStatForm::kMinus},
    {124, 6452, DescStatForm::kMinusPercent},
    {125, 6453, DescStatForm::kMinusPercent},
};

// Stored values are scaled by form. 15000 prints as " + 1.5%" in a percent form, and 3500 as "3m"
// in metres or " - 3" in thousandths, because the division by 1000 drops the remainder.
std::string DescStatSuffix(DescStatForm form, int32_t value) {
    switch (form) {
        case DescStatForm::kPlus:
            return DescFormat(" + %d", value);
        case DescStatForm::kPlusPercent:
            return DescFormat(" + %.1f%%", value * 0.0001);
        case DescStatForm::kMinusThousandths:
            return DescFormat(" - %d", value / 1000);
        case DescStatForm::kMetres:
            return DescFormat("%dm", value / 1000);
        case DescStatForm::kMinus:
            return DescFormat(" - %d", value);
        case DescStatForm::kMinusPercent:
            return DescFormat(" - %.1f%%", value * 0.0001);
    }
    return {};
}

// Option rows: "%s +%d", "%s +%d%%" or "%s %d%%".
enum class DescOptionForm { kPlus, kPlusPercent, kPercent };

struct DescOptionRow {
    int32_t option;
    int32_t label;
    DescOptionForm form;
};

// Option 22 stands here twice and yields two rows, so the loops over this table must not stop at
// the first match. Numbers without an entry, such as 41 to 47, print nothing in OptionRows even
// when they are set.
constexpr DescOptionRow kDescOptionRows[] = {
    {1, 200000, DescOptionForm::kPlus},         {2, 200001, DescOptionForm::kPlus},
    {3, 200003, DescOptionForm::kPlus},         {4, 200002, DescOptionForm::kPlus},
    {5, 200004, DescOptionForm::kPlus},         {6, 200005, DescOptionForm::kPlus},
    {7, 200006, DescOptionForm::kPlusPercent},  {8, 200007, DescOptionForm::kPlusPercent},
    {9, 200008, DescOptionForm::kPlus},         {10, 200009, DescOptionForm::kPlus},
    {11, 200029, DescOptionForm::kPlusPercent}, {12, 200028, DescOptionForm::kPlusPercent},
    {13, 200035, DescOptionForm::kPlusPercent}, {14, 200030, DescOptionForm::kPlusPercent},
    {15, 200031, DescOptionForm::kPlusPercent}, {16, 200024, DescOptionForm::kPercent},
    {17, 200025, DescOptionForm::kPercent},     {18, 200026, DescOptionForm::kPercent},
    {19, 200027, DescOptionForm::kPercent},     {20, 200010, DescOptionForm::kPlus},
    {21, 200011, DescOptionForm::kPlus},        {22, 200012, DescOptionForm::kPlusPercent},
    {22, 200018, DescOptionForm::kPlusPercent}, {23, 200013, DescOptionForm::kPlusPercent},
    {24, 200017, DescOptionForm::kPlusPercent}, {25, 200016, DescOptionForm::kPlusPercent},
    {26, 200014, DescOptionForm::kPlusPercent}, {27, 200015, DescOptionForm::kPlusPercent},
    {28, 200012, DescOptionForm::kPlus},        {29, 200018, DescOptionForm::kPlus},
    {30, 200043, DescOptionForm::kPlusPercent}, {31, 200033, DescOptionForm::kPlusPercent},
    {32, 200034, DescOptionForm::kPlusPercent}, {33, 200032, DescOptionForm::kPlusPercent},
    {34, 200036, DescOptionForm::kPlusPercent}, {35, 200037, DescOptionForm::kPlusPercent},
    {36, 200038, DescOptionForm::kPlusPercent}, {37, 200039, DescOptionForm::kPlusPercent},
    {38, 200040, DescOptionForm::kPlusPercent}, {39, 200041, DescOptionForm::kPlusPercent},
    {40, 200042, DescOptionForm::kPlusPercent}, {48, 200044, DescOptionForm::kPlus},
    {49, 200045, DescOptionForm::kPlus},        {50, 200046, DescOptionForm::kPlus},
    {51, 200047, DescOptionForm::kPlusPercent}, {52, 200048, DescOptionForm::kPlusPercent},
    {53, 200049, DescOptionForm::kPlusPercent}, {54, 200050, DescOptionForm::kPlus},
    {55, 200051, DescOptionForm::kPlus},        {59, 200052, DescOptionForm::kPlus},
};

// The result is used as a format string with a label and an integer, so each form must keep %s
// first and %d second.
const char* DescOptionFormat(DescOptionForm form) {
    switch (form) {
        case DescOptionForm::kPlus:
            return "%s +%d";
        case DescOptionForm::kPlusPercent:
            return "%s +%d%%";
        case DescOptionForm::kPercent:
            return "%s %d%%";
    }
    return "%s +%d";
}

// Ranged option kinds 20 to 27 of option items.
int32_t DescRangedLabel(int32_t kind) {
    // Indexed by kind minus 20: kind 20 gives 200010 and kind 27 gives 200015. The result 0 stands
    // for "no such kind" and makes RangedOptions skip the entry.
    constexpr int32_t kLabels[] = {200010, 200011, 200012, 200013, 200017, 200016, 200014, 200015};
    return kind >= 20 && kind <= 27 ? kLabels[kind - 20] : 0;
}

// The code has two readings: a whole entity type in the class table, passed to IsAllowed, and a
// single mask bit in the race table.
struct DescRaceLetters {
    uint32_t code;
    const char* letters;
};

// Each code carries its race's bit from the mask table below (0x30181 contains 0x100) and has 3 in
// its upper 16 bits, the value Races() tests for a player.
constexpr DescRaceLetters kDescClassLetters[] = {{0x30181, " H"}, {0x30289, " E"},  {0x30491, " HE"},
                                                 {0x30899, " D"}, {0x380B9, " DK"}, {0x320A9, " DE"},
                                                 {0x310A1, " G"}};
// The record's mask is compared with these codes as a whole, not bit by bit. A combined mask such
// as 0x300 equals none of them and adds no letters.
constexpr DescRaceLetters kDescRaceMaskLetters[] = {{0x100, " H"},  {0x200, " E"},  {0x400, " HE"},
                                                    {0x800, " D"},  {0x1000, " G"}, {0x2000, " DE"},
                                                    {0x8000, " DK"}};
constexpr int32_t kDescAllRacesMask = 0xFF00;

// The upper limits are inclusive: 700 still gives text 3036 and 701 gives 3037. Anything above
// 2000 gets the last text.
const char* DescSpeedText(int32_t speed) {
    if (speed <= 700) return GameText(3036);
    if (speed <= 1000) return GameText(3037);
    if (speed <= 1400) return GameText(3038);
    if (speed <= 2000) return GameText(3039);
    return GameText(3040);
}

// The script fields the rows read besides the base values.
const std::string& DescDescription(const CItemScript& script) {
    return script.m_LongText;
}
const std::string& DescScriptFile(const CItemScript& script) {
    return script.m_Text3;
}
// Ranged option entry k: {option kind, minimum, maximum}.
void DescRangedEntry(const CItemScript& script, int k, int32_t* kind, int32_t* minimum, int32_t* maximum) {
    *kind = script.m_OptionParams[3 * k];
    *minimum = script.m_OptionParams[3 * k + 1];
    *maximum = script.m_OptionParams[3 * k + 2];
}
int32_t DescEffectPercent(const CItemScript& script) {
    return script.GetPackedField();
}
int32_t DescEffectTimeMs(const CItemScript& script) {
    return script.GetAttribute(81);
}

// Appends one item's rows to the list box. A row goes in at the moment its method runs, so the
// order of the calls in Compose() and ComposeSocketItem() is the order on the screen, and a new
// row type must be placed in both if both windows should show it.
class DescriptionComposer {
public:
    DescriptionComposer(CUIControlListBox& box, const HalixItem& item, const CItemScript& script, bool direct,
                        const ItemExplainPlayer& player, ExplainRowStyle style)
        : m_Box(box),
          m_Item(item),
          m_Script(script),
          m_Direct(direct),
          m_Player(player),
          m_Socket(style == ExplainRowStyle::kSocket) {
        // The item's kind and the record's kind are read separately and are not interchangeable:
        // pets, races, area and craft go by the item's, while the header, range and stat rows go
        // by the record's.
        m_ItemKind = item.GetAttribute(kItemAttrKind);
        m_ScriptKind = Base(kItemAttrKind);
        // The category is the upper half of the type word: 0x00280001 >> 16 gives 0x28, which is
        // category 40.
        m_Category = item.GetID().m_Type >> 16;
        m_Pet = DescIsPetKind(m_ItemKind);
    }

    void Compose() {
        if (m_Socket) {
            ComposeSocketItem();
            return;
        }
        Header();
        Range();
        Abilities();
        Level();
        LevelRange();
        if (m_Pet) PetRows();
        Races();
        Area();
        Craft();
        Separator();
        // This adds a separator of its own for category 47, so the base rows, the ranged rows and
        // the rest become three blocks there.
        RangedOptions();
        GuildRank();
        CategoryRows();
        StatRows();
        OptionRows();
        Separator();
        const std::string& description = DescDescription(m_Script);
        if (!description.empty()) Row(description, kDescPlain);
        Price();
        Duration();
        Separator();
        ScriptText();
    }

private:
    // The socket item explain window: craft rows and the socket count first, no pet, area or craft
    // requirement rows, the socket contents after the options, and always the bag price.
    void ComposeSocketItem() {
        CraftGrade();
        ItemStep();
        SocketCount();
        Option76();
        Header();
        Range();
        Abilities();
        Level();
        LevelRange();
        Races();
        Separator();
        RangedOptions();
        GuildRank();
        // The category 40 row grades attribute 15 as a speed. A record with 0 there would print
        // the text for 700 and below, so the row is left out.
        if (m_Category != 40 || Base(15) != 0) CategoryRows();
        StatRows();
        OptionRows();
        SocketContents();
        Separator();
        const std::string& description = DescDescription(m_Script);
        if (!description.empty()) Row(description, kDescPlain);
        Price();
        Duration();
        Separator();
        ScriptText();
    }

    int32_t SocketCountOf() const {
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        const int32_t count = catalogue ? catalogue->GetSocketCount(&m_Item) : 0;
        // SocketContents uses this count as its bound over the socket entries, so the clamp keeps
        // that index inside them. A negative count becomes 0 and hides the count row.
        return std::clamp<int32_t>(count, 0, ItemSocketInfo::kEntryCount);
    }

    void SocketCount() {
        if (const int32_t count = SocketCountOf(); count != 0)
            Row(DescFormat("%s %d", GameText(kDescSocketCountText), count), kDescItemStep);
    }

    void SocketContents() {
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        const ItemSocketInfo* info = catalogue ? catalogue->FindSocketInfo(&m_Item) : nullptr;
        // A found info record also proves that the catalogue exists, which is why the loop below
        // uses it without another test.
        if (!info) return;
        const int32_t count = SocketCountOf();
        for (int32_t k = 0; k < count; ++k) {
            const ItemSocketEntry& entry = info->entries[static_cast<size_t>(k)];
            // A socket counts as filled only when it has both a value and an item type other than
            // 0 and -1. Empty sockets and types without a script record print no row.
            const CItemScript* held = entry.value != 0 && entry.itemType != 0 && entry.itemType != -1
                                          ? catalogue->FindScript(static_cast<uint32_t>(entry.itemType))
                                          : nullptr;
            if (!held) continue;
            for (int32_t n = 0; n <= HalixItemBase::kLastRecordOption; ++n) {
                // The option values come from the record of the item in the socket; entry.value
                // serves only as the test for a filled socket.
                const int32_t value = held->GetOption(n);
                if (value == 0) continue;
                for (const DescOptionRow& option : kDescOptionRows)
                    if (option.option == n)
                        Row(DescFormat(DescOptionFormat(option.form), GameText(option.label), value),
                            kDescSocket);
            }
        }
    }

    // Attr and Option read this particular item, Base reads the record shared by its type. The
    // difference shows where an item departs from its record, as in Level().
    int32_t Attr(int32_t n) const { return m_Item.GetAttribute(n); }
    int32_t Option(int32_t n) const { return m_Item.GetOption(n); }
    int32_t Base(int32_t n) const { return m_Script.GetAttribute(n); }
    // All rows go through here, so the fixed font and layout arguments are the same for the whole
    // description.
    void Row(const std::string& text, int32_t colour) { m_Box.AddText(text.c_str(), colour, 0, 15, 0, 0, 2); }
    void Separator() { Row("\n", kDescPlain); }

    // Kind name and weight share one row. Four spaces divide them when both are there, the weight
    // stands alone when there is no name, and without either no row is added.
    void Header() {
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        std::string header = catalogue ? catalogue->GetKindName(m_ScriptKind) : std::string();
        const int32_t weight = Base(2);
        if (weight > 0)
            header += DescFormat(header.empty() ? "%s : %d" : "    %s : %d", GameText(3020), weight);
        if (!header.empty()) Row(header, kDescPlain);
    }

    void Range() {
        if (m_ScriptKind != 11 && m_ScriptKind != 12) return;
        // The record's value is divided by 100 as a whole number before printing: 1250 gives "12.0
        // m".
        const int32_t range = Base(16);
        if (range > 0)
            Row(DescFormat("%s : %.1f m", GameText(3044), static_cast<double>(range / 100)), kDescPlain);
    }

    // Item attributes 6, 7 and 8 are compared with the player's status words 0, 1 and 2, in the
    // order of the labels. Exactly the needed value is enough, and a need of 0 or less adds no
    // row.
    void Abilities() {
        constexpr int32_t kLabels[3] = {200020, 200021, 200022};
        for (int i = 0; i < 3; ++i) {
            const int32_t need = Attr(6 + i);
            if (need <= 0) continue;
            Row(DescFormat("%s %d", GameText(kLabels[i]), need),
                m_Player.statusWords[i] < need ? kDescUnmet : kDescMet);
        }
    }

    // In categories 40, 41 and 56 an item whose level differs from its record shows both. With 45
    // on the item and 50 in the record the row ends in "45 (50)"; a player of level 47 sees it in
    // the ranged colour, one of level 44 in the unmet colour. Otherwise only the item's own level
    // is shown, if it is at least 1.
    void Level() {
        const int32_t need = Attr(kItemAttrLevel);
        const int32_t base = Base(kItemAttrLevel);
        const bool lowered = m_Category == 40 || m_Category == 41 || m_Category == 56;
        const bool low = m_Player.level < need;
        if (need != base && lowered)
            Row(std::string(GameText(kDescLevelText)) + DescFormat(" %d (%d)", need, base),
                low ? kDescUnmet : kDescRanged);
        else if (need >= 1)
            Row(std::string(GameText(kDescLevelText)) + DescFormat(" %d", need), low ? kDescUnmet : kDescMet);
    }

    // Feature 19 gives certain kinds a row with both limits, read from the item and both
    // inclusive. All other cases fall through to a plain minimum from the record, which pets do
    // not get.
    void LevelRange() {
        const bool ranged = (m_ItemKind >= 24 && m_ItemKind <= 27) || (m_ItemKind >= 82 && m_ItemKind <= 84);
        if (CFeatureSwitch::Instance().IsEnabled(19) && ranged) {
            const int32_t lowest = Attr(27);
            const int32_t highest = Attr(46);
            const bool outside = m_Player.level < lowest || m_Player.level > highest;
            Row(std::string(GameText(kDescLevelText)) + DescFormat(" %d ~ %d", lowest, highest),
                outside ? kDescUnmet : kDescMet);
            return;
        }
        const int32_t lowest = Base(27);
        if (lowest >= 1 && !m_Pet)
            Row(std::string(GameText(kDescLevelText)) + DescFormat(" %d", lowest),
                m_Player.level < lowest ? kDescUnmet : kDescMet);
    }

    void PetRows() {
        const bool fullPet = m_ItemKind == 150;
        // Option 41 counts from zero, so a stored 0 is shown as 1. A negative value hides the row,
        // as does kind 150.
        if (!fullPet && Option(41) >= 0)
            Row(std::string(GameText(5050)) + DescFormat(" : %d", Option(41) + 1), kDescMet);
        const bool showGrowth = fullPet || Attr(27) < 2;
        // Two options hold one number, the high byte in 42 and the low byte in 43: 1 and 44 give 1
        // * 256 + 44 = 300.
        const int32_t growth = Option(42) * 256 + Option(43);
        if (growth >= 0 && showGrowth)
            Row(std::string(GameText(5056)) + DescFormat(" : %d", growth), kDescMet);
        const int32_t third = Option(44);
        if (third >= 0 && showGrowth) Row(std::string(GameText(5057)) + DescFormat(" : %d", third), kDescMet);
        const int32_t limit = Attr(78);
        // The last row needs feature 174, an attribute 78 of 0 or 1000000, and an option 44 that
        // is not negative.
        if (!CFeatureSwitch::Instance().IsEnabled(174) || (limit != 0 && limit != kDescNotTimedLimit) ||
            third < 0)
            return;
        const int32_t total = Attr(118);
        // The row shows what is left: total 30 with 12 used prints "18 / 30". Totals of 0 and 100
        // are special and print a fixed text instead of numbers.
        const int32_t used = Option(77);
        std::string row = GameText(5099);
        if (total == 0)
            row += std::string(" ") + GameText(5802);
        else if (total == 100)
            row += std::string(" ") + GameText(5801);
        else
            row += DescFormat(" %d / %d", used != 0 ? total - used : total, total);
        Row(row, kDescMet);
    }

    void Races() {
        // A kind without a row in the restriction table has no race line at all, even if its
        // record carries a mask.
        if (CClassItemRestriction::GetItemKindRow(m_ItemKind) == -1) return;
        const CClassItemRestriction& restriction = CClassItemRestriction::Instance();
        // A mask in the record takes precedence over the restriction table, which is consulted
        // only when the mask is 0.
        const int32_t mask = Base(35);
        std::string row = GameText(kDescRaceText);
        if (mask != 0) {
            int32_t colour = kDescUnmet;
            if (mask == kDescAllRacesMask) {
                row += " ALL";
                colour = kDescPlain;
            } else {
                for (const DescRaceLetters& race : kDescRaceMaskLetters) {
                    if (static_cast<uint32_t>(mask) != race.code) continue;
                    row += race.letters;
                    // The race bits are compared only for an entity type with 3 in its upper half;
                    // for others the same bits would not stand for a race.
                    const bool player = (m_Player.entityType >> 16) == 3;
                    colour = player && (m_Player.entityType & race.code) ? kDescPlain : kDescUnmet;
                }
            }
            Row(row, colour);
            return;
        }
        // Lists each class the table allows. The letters bring their own leading space, so the
        // comma is added only from the second entry on.
        bool first = true;
        for (const DescRaceLetters& race : kDescClassLetters) {
            if (!restriction.IsAllowed(m_ItemKind, race.code)) continue;
            if (!first) row += ", ";
            row += race.letters;
            first = false;
        }
        // The colour is asked for with the player's own entity type, apart from the list, so it is
        // right even when that type is not among the listed codes.
        Row(row, restriction.IsAllowed(m_ItemKind, m_Player.entityType) ? kDescPlain : kDescUnmet);
    }

    void Area() {
        if (m_ItemKind != 108) return;
        // Attribute 79 depends on the kind: here it is an area from 1 to 3, giving texts 70275 to
        // 70277, while Craft() reads it as a level for kind 147.
        const int32_t area = Attr(79);
        Row(area >= 1 && area <= 3 ? GameText(70274 + area) : "Unknown Area", kDescPlain);
    }

    void Craft() {
        if (m_ItemKind == 147) {
            const int32_t level = Attr(79);
            const int32_t type = Attr(88);
            // Met only above the level: equal is not enough here.
            Row(DescFormat("%s %d", GameText(6466), level),
                m_Player.craftLevel > level ? kDescMet : kDescUnmet);
            Row(DescFormat("%s %s", GameText(6467),
                           DescCraftText(&CTextTable::GetCraftTypeText, type).c_str()),
                m_Player.craftType == type ? kDescMet : kDescUnmet);
        }
        // These three rows do not depend on kind 147. The socket window calls them itself at the
        // top, which is why ComposeSocketItem leaves Craft() out.
        CraftGrade();
        ItemStep();
        Option76();
    }

    void CraftGrade() {
        if (const int32_t grade = Attr(kItemAttrReinforceBase); grade != 0)
            Row(std::string(GameText(6449)) + DescCraftText(&CTextTable::GetCraftGradeText, grade),
                kDescCraftGrade);
    }

    void ItemStep() {
        // A step alone is not enough: the row appears only for items whose grade attribute is 17.
        if (const int32_t step = Option(75); step != 0 && Attr(kItemAttrGrade) == 17)
            Row(std::string(GameText(70427)) + DescCraftText(&CTextTable::GetItemStepText, step),
                kDescItemStep);
    }

    void Option76() {
        // Bit 0 decides whether there is a row and bit 1 picks its text: 1 gives 6448, 3 gives
        // 6447, and 2 gives no row.
        if (const int32_t flags = Option(76); flags & 1)
            Row(GameText(flags & 2 ? 6447 : 6448), kDescOption76);
    }

    void RangedOptions() {
        if (m_Category != 47) return;
        // The record holds two entries of kind, minimum and maximum, and unknown kinds are passed
        // over. The separator after the loop is added even when both were.
        for (int k = 0; k < 2; ++k) {
            int32_t kind = 0, minimum = 0, maximum = 0;
            DescRangedEntry(m_Script, k, &kind, &minimum, &maximum);
            const int32_t label = DescRangedLabel(kind);
            if (label == 0) continue;
            Row(DescFormat("%s +%d%%~%d%%", GameText(label), minimum, maximum), kDescRanged);
            // Kind 22 raises two things and so prints its range under a second label, as option 22
            // does in the option table.
            if (kind == 22) Row(DescFormat("%s +%d%%~%d%%", GameText(200018), minimum, maximum), kDescRanged);
        }
        Separator();
    }

    void GuildRank() {
        const int32_t rank = Attr(kItemAttrRank);
        if (rank <= 0) return;
        Row(DescFormat("%s %d (%s)", "rank", rank, GuildDataManager::GetGuildRankName(rank).c_str()),
            m_Player.guildRank < rank ? kDescUnmet : kDescPlain);
    }

    // Applies the player's class rates to record attribute 20 and drops the fraction: base 150 at
    // rate 75 gives 112. The first row is hidden at 0; the second is shown at 0 if the caller asks
    // for it, but not when the base itself is 0. Without a table both rates are 0.
    void ClassRates(bool rowWhenZeroB) {
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        const CPlayerClassDamageTable* table = catalogue ? catalogue->GetClassDamageTable() : nullptr;
        const auto key = static_cast<int32_t>(m_Player.entityType);
        const int16_t rateA = table ? static_cast<int16_t>(table->GetRateA(key)) : 0;
        const int16_t rateB = table ? static_cast<int16_t>(table->GetRateB(key)) : 0;
        const int32_t base = Base(20);
        const auto a = static_cast<int32_t>(base * rateA * 0.01);
        if (a != 0) Row(DescFormat("%s : %d", GameText(3041), a), kDescPlain);
        if (base == 0) return;
        const auto b = static_cast<int32_t>(base * rateB * 0.01);
        if (b != 0 || rowWhenZeroB) Row(DescFormat("%s : %d", GameText(3042), b), kDescPlain);
    }

    // At most one branch applies, chosen by category and mostly by record kind too; an item that
    // fits none gets no row here.
    void CategoryRows() {
        if (m_Category == 40) {
            Row(std::string(GameText(3025)) + DescFormat(" : %d", Base(14)) +
                    DescFormat("   %s : %s", GameText(3026), DescSpeedText(Base(15))),
                kDescPlain);
        } else if (m_Category == 41 && m_ScriptKind != 18) {
            ClassRates(true);
        } else if (m_Category == 56 && m_ScriptKind == 18) {
            const HalixItemManager* catalogue = HalixItemManager::GetInstance();
            const CPlayerClassDamageTable* table = catalogue ? catalogue->GetClassDamageTable() : nullptr;
            const int32_t rate = table ? table->GetAttr18Rate(static_cast<int32_t>(m_Player.entityType)) : 0;
            Row(DescFormat("%s : %d%%", GameText(3035), static_cast<int32_t>(Base(19) * rate * 0.01)),
                kDescPlain);
            ClassRates(false);
        } else if (m_Category == 61 && m_ScriptKind == 53) {
            const CItemScript* script = m_Item.GetItemScript(__LINE__, __FILE__);
            if (!script) return;
            Row(DescFormat("%s +%d%%", GameText(200029), DescEffectPercent(*script)), kDescPlain);
            // Milliseconds become whole seconds before printing, so 2500 shows as 2.0.
            Row(DescFormat("%s : %.1f", GameText(8003),
                           static_cast<double>(DescEffectTimeMs(*script) / 1000)) +
                    GameText(8012),
                kDescPlain);
        }
    }

    void StatRows() {
        if (!DescHasStatRows(m_ScriptKind)) return;
        // The record's four list places decide which stats appear and in which order, while the
        // value comes from the item. There is no test for zero, so a listed stat prints even as "
        // + 0".
        for (size_t k = 0; k < 4; ++k) {
            const int32_t id = m_Script.m_AttrIdList[k];
            for (const DescStatRow& stat : kDescStatRows) {
                if (stat.id != id) continue;
                // The socket window leaves out attributes 122 to 125; the normal window prints
                // them.
                if (m_Socket && id >= 122 && id <= 125) continue;
                // 25000 in the percent form prints as " + 2.5%" in the normal window and " + 2%"
                // in the socket window, which replaces this suffix below.
                std::string suffix = DescStatSuffix(stat.form, Attr(id));
                // Whole percents here.
                if (m_Socket && stat.form == DescStatForm::kPlusPercent)
                    suffix = DescFormat(" + %.f%%", static_cast<double>(Attr(id) / 10000));
                Row(std::string(GameText(stat.label)) + suffix, kDescBonus);
            }
        }
    }

    void OptionRows() {
        // The outer loop runs over option numbers, so rows come out in ascending number whatever
        // the order of the table.
        for (int32_t n = 0; n <= HalixItemBase::kLastRecordOption; ++n) {
            const int32_t value = Option(n);
            if (value == 0) continue;
            for (const DescOptionRow& option : kDescOptionRows)
                if (option.option == n)
                    Row(DescFormat(DescOptionFormat(option.form), GameText(option.label), value), kDescBonus);
        }
    }

    void Price() {
        const int32_t stack = Attr(kItemAttrStack);
        // The socket style ignores the direct flag. The flag picks both the record's price,
        // attribute 3 or 4, and the matching label, so the two must change together.
        const bool direct = m_Direct && !m_Socket;
        const int32_t unit = Base(direct ? 3 : 4);
        // The unit is widened before the multiplication: 50,000,000 times a stack of 100 is
        // 5,000,000,000, too much for 32 bits. A stack of 0 or less shows the price of one.
        const int64_t amount = stack > 0 ? static_cast<int64_t>(unit) * stack : unit;
        std::string money;
        FontClass::FormatMoney(money, amount);
        Row(DescFormat("%s : %s", GameText(direct ? 3028 : 1107), money.c_str()), kDescPlain);
    }

    void Duration() {
        // The record holds milliseconds and the row shows whole seconds, so 1500 prints as 1. A
        // pet without a value gets a fixed 60, and other items get no row.
        const int32_t coolMs = Base(23);
        if (coolMs >= 1)
            Row(std::string(GameText(8011)) + DescFormat(" : %d ", coolMs / 1000) + GameText(8012),
                kDescPlain);
        else if (m_Pet)
            Row(std::string(GameText(8011)) + DescFormat(" : %d ", 60) + GameText(8012), kDescPlain);
    }

    void ScriptText() {
        const std::string& file = DescScriptFile(m_Script);
        // Names under five characters are taken as no file; "a.txt" is the shortest name with a
        // three-letter extension that passes.
        if (file.size() < 5) return;
        std::string text;
        if (!LoadExplainScriptText(ExplainScriptPath(ExplainScriptFolder::kItem, file),
                                   ExplainScriptFolder::kItem, text))
            return;
        // Loading also succeeds with an empty text, for instance for an oversized packed file; the
        // row and its separator are still added then.
        Row(text, kDescPlain);
        Separator();
    }

    // The box, item, record and player values are held by reference, so they must outlive the
    // composer. ComposeDescription keeps to this by using a temporary for a single call.
    CUIControlListBox& m_Box;
    const HalixItem& m_Item;
    const CItemScript& m_Script;
    bool m_Direct;
    const ItemExplainPlayer& m_Player;
    int32_t m_ItemKind = 0;
    int32_t m_ScriptKind = 0;
    uint32_t m_Category = 0;
    bool m_Pet = false;
    bool m_Socket = false;
};

}  // namespace

bool CItemExplain::ComposeDescription(CUIControlListBox& box, const HalixItem& item, bool direct,
                                      const ItemExplainPlayer& player, ExplainRowStyle style) {
    // The box is emptied before the lookup, so an item without a script record leaves no rows of
    // the previous item behind, and the caller gets false.
    box.Clear();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CItemScript* script = catalogue ? catalogue->FindScript(item.GetID().m_Type) : nullptr;
    if (!script) return false;
    DescriptionComposer(box, item, *script, direct, player, style).Compose();
    return true;
}

ItemExplainPlayer CItemExplain::ReadLocalPlayer() {
    // Starts from the struct's defaults, which remain wherever the player, the stats or the hook
    // is missing. The composer then compares against those values.
    ItemExplainPlayer values;
    if (const CPlayer* player = CPlayer::GetLocalPlayer()) {
        values.entityType = player->GetID().m_Type;
        values.guildRank = player->GetGuildRank();
        if (const EntityStatRecord* stats = player->GetStats()) {
            values.level = stats->m_Level;
            // Words 6 to 8 of the record, counted after the level.
            for (int i = 0; i < 3; ++i) values.statusWords[i] = stats->m_A[5 + i];
        }
    }
    ItemExplainHooks& hooks = Hooks();
    // Craft level and type come through an optional hook and not from the player entity, so they
    // are asked for even without a local player.
    if (hooks.playerCraft) hooks.playerCraft(&values.craftLevel, &values.craftType);
    return values;
}
