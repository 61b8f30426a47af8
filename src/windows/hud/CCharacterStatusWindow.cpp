/*
 * Drives the status page of the character window. Each Draw writes the stat record's totals into
 * text boxes and, for many of them, the part by which they exceed a base worked out here from a
 * CCharacterStatCalculator and the worn items. The calculator holds whatever SetStats last gave
 * it, and the other two setters only bring their values into its word order, so one of them has to
 * run before the differences mean anything. Raise buttons send a request and set a waiting flag
 * that holds back further raises and presses. Tab buttons and title drags are passed on to the
 * window manager, which holds the neighbouring pages.
 */
#include "windows/hud/CCharacterStatusWindow.h"

#include <algorithm>
#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/FloatToInt.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "net/CDisposer.h"
#include "platform/win32/Time.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CCharacterStatCalculator.h"
#include "tables/CTextTable.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CCharacterWindowManager.h"
#include "windows/hud/CharacterWindowLinks.h"

namespace {

constexpr int32_t kStatusMoveSpeedConstant = 600;
constexpr int32_t kStatusAttackSpeedConstant = 2000;
constexpr int kStatusWeaponSlot = 5;
constexpr int kStatusAmmoSlot = 13;
constexpr int32_t kStatusKindAttr = 0;
constexpr int32_t kStatusAttackAttr = 14;
constexpr int32_t kStatusSpeedAttr = 15;
constexpr int32_t kStatusSpeedOption = 11;
constexpr int32_t kStatusCostumeWindow = 314;
constexpr uint32_t kStatusOwnSpeedFeature = 142;
constexpr uint32_t kStatusClassSpeedFeature = 72;
constexpr uint32_t kStatusLevelBonusFeature = 17;
constexpr uint32_t kStatusHasteEffect = 36884;
constexpr uint32_t kStatusSprintEffect = 1069;
constexpr uint32_t kStatusNoPetSpeedEffect = 4131;
// The record's value for calculator base stat i (the block's values land in the record as s1, s2,
// s4, s5, s3, s6 while the calculator counts strength, health, intelligence, dexterity, mentality,
// quickness).
constexpr int kStatusRecordIndexOfStat[6] = {0, 4, 2, 1, 3, 5};

// Reads the local player's worn item and gives null without a slot manager, so callers test the
// result.
HalixItem* StatusEquipped(int slot) {
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    return items ? items->GetItem(0, slot) : nullptr;
}

// An empty slot gives -1. That is also below 9, which is why MeleeAttackBase tests the weapon
// itself as well as the kind.
int32_t StatusKindOf(const HalixItem* item) {
    return item ? item->GetAttribute(kStatusKindAttr) : -1;
}

bool StatusFeature(uint32_t n) {
    return CFeatureSwitch::Instance().IsEnabled(n);
}

std::string StatusNumber(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
    return text;
}

// Table texts may be null, and building a std::string from a null pointer is undefined.
std::string StatusText(const char* text) {
    return text ? text : "";
}

std::pair<int, int> StatusMouse() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

}  // namespace

CCharacterStatusWindow::CCharacterStatusWindow(CCharacterWindowManager* manager)
    : CUIBase(kPageId), m_pManager(manager), m_pCalc(std::make_unique<CCharacterStatCalculator>()) {
    // With a layout that does not load as expected, the rest of the setup is skipped and the raise
    // button list stays empty. Draw tests the control count again before it fills any text.
    if (!LoadCountedLayout(*this, kLayout, kControlCount)) return;
    for (int i = kFirstRaise; i <= kLastRaise; ++i) m_RaiseButtons.push_back(GetControl(i));
    if (CUIControlBase* combo = GetControl(kCombo)) {
        combo->SetVisible(false);
        combo->SetEnable(false);
    }
    // Hides every highlight pair but the first, which belongs to the first tab button.
    for (int i = kFirstHighlight + 2; i <= kLastHighlight; ++i)
        if (CUIControlBase* image = GetControl(i)) image->SetVisible(false);
}

CCharacterStatusWindow::~CCharacterStatusWindow() = default;

// Feeds the calculator that the base values are taken from. Words 0, 1 and 8 of the record are not
// used here: the level and type come from the local player, and without its stat record the
// calculator keeps its earlier values.
void CCharacterStatusWindow::SetStats(const uint16_t (&record)[9]) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    if (!player || !stats) return;
    // The words are carried unsigned; the cast brings back the sign of a negative value.
    const auto word = [&record](int i) { return static_cast<int16_t>(record[i]); };
    // Record words 2, 6, 4, 3, 5, 7 are base stats 0 to 5.
    m_pCalc->SetBaseStats(player->GetID().m_Type, stats->m_Level, word(2), word(3), word(6), word(4), word(5),
                          word(7), kStatusMoveSpeedConstant, kStatusAttackSpeedConstant);
}

void CCharacterStatusWindow::SetStatsFromBlock(const int16_t (&values)[6]) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    uint16_t record[9] = {};
    if (stats) {
        record[0] = stats->m_StatPoints;
        record[1] = static_cast<uint16_t>(stats->m_SkillPoints);
        record[8] = stats->m_Level;
    }
    // Undoes the reordering in SetStats, so that the calculator receives the block's values in
    // their own order. Block value 2, for example, goes into word 6, which SetStats passes as the
    // third stat. A change to one order needs the matching change in the other.
    const int order[6] = {0, 1, 3, 4, 2, 5};
    for (int i = 0; i < 6; ++i) record[2 + i] = static_cast<uint16_t>(values[order[i]]);
    SetStats(record);
}

void CCharacterStatusWindow::SetStatsFromRecord() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    if (!stats) return;
    // The record keeps the six values in the stat-window record's order.
    uint16_t record[9] = {stats->m_StatPoints, static_cast<uint16_t>(stats->m_SkillPoints)};
    for (int i = 0; i < 6; ++i) record[2 + i] = static_cast<uint16_t>(stats->m_A[i]);
    record[8] = stats->m_Level;
    SetStats(record);
}

void CCharacterStatusWindow::PrintLevelBonus(int32_t level) {
    // Speaks up at multiples of five only: level 10 reports 20 HP and 10 MP, level 12 prints
    // nothing.
    if (level % 5 != 0 || !StatusFeature(kStatusLevelBonusFeature)) return;
    const auto line = [](int32_t first, int32_t value) {
        char text[512];
        std::snprintf(text, sizeof(text), "%s %d %s", StatusText(GameText(first)).c_str(),
                      static_cast<int>(value), StatusText(GameText(4107)).c_str());
        Services().Chat().AddSystemMessage(text, 12);
    };
    line(4105, GetLevelHpBonus(level));
    line(4106, GetLevelMpBonus(level));
}

int32_t CCharacterStatusWindow::GetLevelHpBonus(int32_t level) {
    // Ten points per five full levels: level 24 gives 24 / 5 = 4 steps and 40. Beyond step 20 the
    // result drops to 0, so level 104 still gives 200 and level 105 gives 0.
    const int32_t step = level / 5;
    return step >= 0 && step <= 20 ? 10 * step : 0;
}

// Half the HP bonus under the same limits, so level 24 gives 20.
int32_t CCharacterStatusWindow::GetLevelMpBonus(int32_t level) {
    const int32_t step = level / 5;
    return step >= 0 && step <= 20 ? 5 * step : 0;
}

// Highlight images come in pairs, and firstImage is the control index of the pair's first image.
// All are hidden before the chosen pair is shown, so the previous tab's pair needs no tracking.
void CCharacterStatusWindow::SetTabHighlight(int firstImage) {
    for (int i = kFirstHighlight; i <= kLastHighlight; ++i)
        if (CUIControlBase* image = GetControl(i)) image->SetVisible(false);
    for (int i : {firstImage, firstImage + 1})
        if (CUIControlBase* image = GetControl(i)) image->SetVisible(true);
}

// Without the anchor control the window's own corner is used.
std::pair<int32_t, int32_t> CCharacterStatusWindow::GetTabAnchor() const {
    const CUIControlBase* anchor = GetControl(kTabAnchor);
    return anchor ? std::pair<int32_t, int32_t>{anchor->m_X, anchor->m_Y}
                  : std::pair<int32_t, int32_t>{m_X, m_Y};
}

int32_t CCharacterStatusWindow::MeleeAttackBase(const CCharacterStatCalculator& calc) {
    int32_t base = calc.GetStat(6);
    const HalixItem* weapon = StatusEquipped(kStatusWeaponSlot);
    const int32_t kind = StatusKindOf(weapon);
    // Kinds 9 to 12 are left out because MagicAttackBase counts 9 and 10 and RangedAttackBase
    // counts 11 and 12. A weapon's attack thus enters just one of the three bases.
    if (weapon && (kind < 9 || kind > 12)) base += weapon->GetAttribute(kStatusAttackAttr);
    return base;
}

int32_t CCharacterStatusWindow::MeleeAttackBase() const {
    return MeleeAttackBase(*m_pCalc);
}

int32_t CCharacterStatusWindow::RangedAttackBase(const CCharacterStatCalculator& calc) {
    int32_t base = calc.GetStat(7);
    const HalixItem* weapon = StatusEquipped(kStatusWeaponSlot);
    const int32_t kind = StatusKindOf(weapon);
    if (!weapon || (kind != 11 && kind != 12)) return base;
    base += weapon->GetAttribute(kStatusAttackAttr);
    if (const HalixItem* ammo = StatusEquipped(kStatusAmmoSlot)) {
        const int32_t ammoKind = StatusKindOf(ammo);
        // Ammunition counts only if it suits the weapon: kind 29 goes with weapon kind 11, kind 30
        // with 12, while 34 and 167 go with both. Weapon kind 11 with ammunition of kind 30 adds
        // the weapon's attack alone.
        if ((kind == 11 && ammoKind == 29) || (kind == 12 && ammoKind == 30) || ammoKind == 34 ||
            ammoKind == 167)
            base += ammo->GetAttribute(kStatusAttackAttr);
    }
    return base;
}

int32_t CCharacterStatusWindow::RangedAttackBase() const {
    return RangedAttackBase(*m_pCalc);
}

int32_t CCharacterStatusWindow::MagicAttackBase(const CCharacterStatCalculator& calc) {
    int32_t base = calc.GetStat(8);
    const HalixItem* weapon = StatusEquipped(kStatusWeaponSlot);
    const int32_t kind = StatusKindOf(weapon);
    // The weapon kinds that the melee and ranged bases leave out.
    if (weapon && (kind == 9 || kind == 10)) base += weapon->GetAttribute(kStatusAttackAttr);
    return base;
}

int32_t CCharacterStatusWindow::MagicAttackBase() const {
    return MagicAttackBase(*m_pCalc);
}

namespace {

// Adds up one catalogue rate over the worn armour. The rate is passed as a pointer to a member
// function, so both defence bases share the loop. Slot 5 is missing from the list because it holds
// the weapon. Without a player or catalogue the sum is 0.
template <class Rate>
int32_t StatusArmourRates(Rate rate) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!player || !catalogue) return 0;
    int32_t sum = 0;
    for (int slot : {0, 1, 2, 3, 4, 6})
        if (const HalixItem* item = StatusEquipped(slot))
            sum += (catalogue->*rate)(static_cast<int32_t>(player->GetID().m_Type), item);
    return sum;
}

}  // namespace

int32_t CCharacterStatusWindow::DefenceBase(const CCharacterStatCalculator& calc) {
    return calc.GetStat(9) + StatusArmourRates(&HalixItemManager::GetClassRateA);
}

int32_t CCharacterStatusWindow::DefenceBase() const {
    return DefenceBase(*m_pCalc);
}

int32_t CCharacterStatusWindow::MagicDefenceBase(const CCharacterStatCalculator& calc) {
    return calc.GetStat(10) + StatusArmourRates(&HalixItemManager::GetClassRateB);
}

int32_t CCharacterStatusWindow::MagicDefenceBase() const {
    return MagicDefenceBase(*m_pCalc);
}

int32_t CCharacterStatusWindow::AttackSpeedBase(const CCharacterStatCalculator& calc) {
    const HalixItem* weapon = StatusEquipped(kStatusWeaponSlot);
    // A weapon's speed replaces the calculator's value and is not added to it.
    return weapon ? weapon->GetAttribute(kStatusSpeedAttr) : calc.GetStat(19);
}

int32_t CCharacterStatusWindow::AttackSpeedBase() const {
    return AttackSpeedBase(*m_pCalc);
}

// Works out the speed as a chain of factors: skill bonus, load, weapon, used item, the better of
// two skill effects, and pet. A base of 600 with load state 2 and a weapon option of 10 gives 600
// * 0.3 * 1.1 = 198.
int32_t CCharacterStatusWindow::ComputeMoveSpeed() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return 0;
    // With this feature on, the player's own speed is taken and none of the factors below apply.
    if (StatusFeature(kStatusOwnSpeedFeature)) return FloatToInt(player->GetMoveSpeed());
    const CSkillSlotManager* skills = player->GetSkillSlotManager();
    float factor = skills ? skills->CalcSkillStatBonus() : 0.0f;
    // A factor of 0 stands for no bonus; left as it is, it would bring the speed to 0.
    if (factor == 0.0f) factor = 1.0f;
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    CVariable* forward = vars ? vars->FindVariable("cl_forwardspeed") : nullptr;
    if (forward && StatusFeature(kStatusClassSpeedFeature)) {
        const uint32_t type = player->GetID().m_Type;
        // Writes the shared variable and does not just read it, so with the feature on each call,
        // and thus each drawn frame, replaces whatever value it had.
        forward->SetValue((type >> 16) == 3 && (type & 0x400) ? 660.0f : 600.0f);
    }
    const float base = forward ? forward->GetValue() : 600.0f;
    CharacterWindowLinks& links = GetCharacterWindowLinks();
    const int32_t load = links.loadState ? links.loadState() : 0;
    // Load states 1, 2 and 3 leave 70, 30 and 0 percent of the speed; any other state leaves it
    // whole.
    const float loadPercent = load == 1 ? 70.0f : load == 2 ? 30.0f : load == 3 ? 0.0f : 100.0f;
    float speed = base * factor * loadPercent / 100.0f;
    // Percentages compound: 10 and then 20 turn 600 into 600 * 1.1 * 1.2 = 792, not 780.
    const auto scale = [&speed](int32_t percent) { speed *= 1.0f + static_cast<float>(percent) / 100.0f; };
    if (const HalixItem* weapon = StatusEquipped(kStatusWeaponSlot)) {
        const std::vector<int32_t> sockets =
            links.socketSpeedPercents ? links.socketSpeedPercents(weapon) : std::vector<int32_t>{};
        const int32_t option = weapon->GetOption(kStatusSpeedOption);
        // The weapon's own option counts only when no socket values are reported. Otherwise up to
        // five sockets are applied, and those that are not positive are passed over.
        if (sockets.empty() && option > 0) scale(option);
        for (size_t i = 0; i < sockets.size() && i < 5; ++i)
            if (sockets[i] > 0) scale(sockets[i]);
    }
    if (const int32_t useItem = links.useItemSpeedPercent ? links.useItemSpeedPercent() : 0; useItem != 0)
        scale(useItem);
    const bool haste = skills && skills->HasSkillEffect(kStatusHasteEffect);
    const bool sprint = skills && skills->HasSkillEffect(kStatusSprintEffect);
    // The two effects do not stack. Each is worked out from the same speed and the larger result
    // is kept: at 600, 20 percent haste gives 720, 30 percent sprint gives 780, and 780 wins. An
    // absent effect stands in with the unchanged speed.
    if (haste || sprint) {
        const auto value = [&links](uint32_t id) {
            return links.effectLevelValue ? links.effectLevelValue(id) : 0;
        };
        const float a =
            haste ? speed * (1.0f + static_cast<float>(value(kStatusHasteEffect)) / 100.0f) : speed;
        const float b =
            sprint ? speed * std::max(1.0f, 1.0f + static_cast<float>(value(kStatusSprintEffect)) / 100.0f)
                   : speed;
        speed = std::max(a, b);
    }
    if (!(skills && skills->HasSkillEffect(kStatusNoPetSpeedEffect)))
        if (const int32_t pet = links.petSpeedPercent ? links.petSpeedPercent() : 0; pet != 0) scale(pet);
    return static_cast<int32_t>(speed);
}

// Called at the start of presses, releases and each Draw, so the flag lapses even without mouse
// input. The player is tested for null before its id is read.
void CCharacterStatusWindow::ExpireWaiting() {
    if (!m_Waiting) return;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // The answer of another world or another character never comes.
    if (!player || player->GetID().m_ID != m_WaitPlayer ||
        win32::timeGetTime() - m_WaitStart >= kWaitTimeoutMs)
        m_Waiting = 0;
}

void CCharacterStatusWindow::RaiseStat(int statIndex) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    // One request at a time: a second click while waiting does nothing, not even the click sound,
    // and neither does a click without points to spend.
    if (m_Waiting || !stats || stats->m_StatPoints == 0) return;
    CDisposer* disposer = CDisposer::GetInstance();
    const uint32_t body = static_cast<uint32_t>(statIndex);
    uint8_t payload[4];
    // Lays the index out lowest byte first, whatever the machine's byte order: index 2 becomes 2,
    // 0, 0, 0.
    for (int i = 0; i < 4; ++i) payload[i] = static_cast<uint8_t>(body >> (8 * i));
    // A return of 0 counts as sent. Only then does waiting begin, so a failed send leaves the
    // buttons usable at once.
    if (disposer && disposer->SendProtocol(kStatRaiseRequest, payload) == 0) {
        m_Waiting = 1;
        m_WaitStart = win32::timeGetTime();
        m_WaitPlayer = player->GetID().m_ID;
    }
    Services().Sound().PlayInterfaceSound("click.wav");
}

bool CCharacterStatusWindow::OnLButtonDown() {
    ExpireWaiting();
    // While an answer is awaited, presses are swallowed before any control sees them.
    if (m_Waiting) return true;
    CUIControlBase* control = nullptr;
    if (!GetLButtonDownControl(&control)) return false;
    if (control && GetControlIndex(control) == kTitle) {
        auto [x, y] = StatusMouse();
        // The grab point relative to the window's corner, which OnMouseMove subtracts again.
        m_DragX = x - m_X;
        m_DragY = y - m_Y;
    }
    return control != nullptr;
}

bool CCharacterStatusWindow::OnLButtonUp() {
    ExpireWaiting();
    CUIControlBase* control = nullptr;
    GetLButtonUpControl(&control);
    if (!control) return false;
    const int index = GetControlIndex(control);
    if (index == kClose) {
        Services().Sound().PlayInterfaceSound("click.wav");
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) {
            windows->CloseWindowById(CCharacterWindowManager::kWindowId);
            // The costume preview is a window of its own and would otherwise stay open after this
            // one closes.
            windows->CloseWindowById(kStatusCostumeWindow);
        }
    } else if (index >= kFirstRaise && index <= kLastRaise) {
        RaiseStat(index - kFirstRaise);
    } else if (index >= kFirstTabButton && index <= kLastTabButton) {
        const int tab = index - kFirstTabButton;
        // Buttons run opposite to the manager's tab numbers: button 0 selects tab 3 and button 3
        // selects tab 0. The highlight pairs follow the button order, so they use the index
        // unreversed.
        if (m_pManager) m_pManager->SelectTab(3 - tab);
        SetTabHighlight(kFirstHighlight + 2 * tab);
    }
    return true;
}

bool CCharacterStatusWindow::OnMouseMove() {
    CUIControlBase* title = GetControl(kTitle);
    if (title && title->m_Pressed) {
        auto [x, y] = StatusMouse();
        x -= m_DragX;
        y -= m_DragY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        m_X = x;
        m_Y = y;
        // Must come before the anchor is read, since GetTabAnchor takes its position from a
        // control that is moved here. The page beside the window would otherwise lag one move
        // behind.
        ArrangeControls();
        if (m_pManager) {
            const auto [ax, ay] = GetTabAnchor();
            m_pManager->SetPosition(ax, ay);
        }
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // While an item is carried, each move clears the hovered slot and puts the item's icon back on
    // the cursor.
    if (HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr) {
        if (m_pManager) m_pManager->SetHoveredSlot(-1);
        CMouseCursor* cursor = CMouseCursor::GetInstance();
        HalixItemManager* items = HalixItemManager::GetInstance();
        if (cursor && items) cursor->SetCursorImage(items->GetItemIconNoLog(held));
    }
    return IsMouseOver();
}

// An unknown name gives 0, the same as the first control.
int32_t CCharacterStatusWindow::GetControlIndexByName(std::string name) {
    const auto found = m_ControlNames.find(name);
    return found == m_ControlNames.end() ? 0 : found->second;
}

void CCharacterStatusWindow::SetBoxText(int index, const std::string& text) {
    // An index without a control, or one whose control is not a text box, is passed over silently.
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(index))) box->SetText(text);
}

void CCharacterStatusWindow::SetNumber(int index, int32_t value) {
    SetBoxText(index, StatusNumber(value));
}

// The box numbers are fixed positions in the layout, which is why Draw calls this only when the
// control count is the expected one.
void CCharacterStatusWindow::FillTexts(const CPlayer& player, const EntityStatRecord& stats) {
    const uint32_t type = player.GetID().m_Type;
    char line[160];
    std::snprintf(line, sizeof(line), "Lv.%d %s", static_cast<int>(player.GetEffectiveLevel()),
                  player.GetName().c_str());
    SetBoxText(8, line);
    SetBoxText(9, StatusText(g_pTextTable ? g_pTextTable->GetRaceText(type) : nullptr));
    CharacterWindowLinks& links = GetCharacterWindowLinks();
    SetBoxText(10, links.guildRankName ? links.guildRankName(player.GetGuildRank()) : std::string());
    SetBoxText(11, player.GetGuildName());
    SetBoxText(12, StatusText(g_pTextTable ? g_pTextTable->GetClassText(type) : nullptr));
    const bool inGuild = GuildDataManager::Instance().HasGuild();
    SetBoxText(13, inGuild && links.guildGradeName ? links.guildGradeName() : std::string());
    // The boxes follow the calculator's stat order and the record does not: stat 1 is read from
    // m_A[4] and shown in box 15.
    for (int i = 0; i < 6; ++i) SetNumber(14 + i, stats.m_A[kStatusRecordIndexOfStat[i]]);
    SetNumber(20, stats.m_StatPoints);
    // The record's values in the order the server's stat block carries them.
    const auto pair = [this](int index, int32_t value, int32_t base) {
        SetNumber(index, value);
        SetNumber(index + 1, value - base);
    };
    const CCharacterStatCalculator& calc = *m_pCalc;
    pair(21, stats.m_V[0], MeleeAttackBase());
    pair(23, stats.m_V[1], RangedAttackBase());
    pair(25, stats.m_V[2], MagicAttackBase());
    pair(27, stats.m_V[3], DefenceBase());
    pair(29, stats.m_V[4], MagicDefenceBase());
    pair(31, stats.m_MaxHP, calc.GetStat(13));
    pair(33, stats.m_MaxMP, calc.GetStat(15));
    pair(35, stats.m_V[5], calc.GetStat(17));
    pair(37, stats.m_V[6], calc.GetStat(11));
    pair(39, stats.m_S1, calc.GetStat(12));
    // Here the total is computed and the record supplies the base, the reverse of the pairs around
    // it. It is computed once and used for both boxes.
    const int32_t speed = ComputeMoveSpeed();
    SetNumber(41, speed);
    SetNumber(42, speed - stats.m_MoveSpeed);
    pair(43, stats.m_S2, AttackSpeedBase());
    pair(45, stats.m_W1, calc.GetStat(14));
    pair(47, stats.m_W2, calc.GetStat(16));
    const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    // Without a slot manager the carried weight shows as 0.
    std::snprintf(line, sizeof(line), "%d / %d", static_cast<int>(items ? items->GetCarriedWeight() : 0),
                  static_cast<int>(stats.m_W3));
    SetBoxText(49, line);
}

void CCharacterStatusWindow::Draw() {
    ExpireWaiting();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    for (CUIControlBase* back : m_BackControls) DrawControl(back);
    // Texts are filled before the controls are drawn, so the new values appear in the same frame.
    if (player && stats && GetControlCount() == kControlCount) FillTexts(*player, *stats);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}
