/*
 * Shows the local player's character: names, guild, base stats, derived values and equipment, and
 * lets the player raise stats and move worn items. Draw refills the texts from the player's stat
 * record on each frame, so nothing shown is stored here. Mouse handlers turn control indices into
 * stat or equipment slot numbers and pass the work to the network or to the local
 * HalixItemSlotManager. A raise request sets a pending lock that ExpirePending checks at presses,
 * releases and draws. Inventory 0 stands for the worn equipment throughout.
 */
#include "windows/hud/CUICharacterInfoWindow.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "net/CDisposer.h"
#include "platform/win32/Time.h"
#include "tables/CCharacterStatCalculator.h"
#include "tables/CTextTable.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CCharacterStatusWindow.h"
#include "windows/hud/CharacterWindowLinks.h"

namespace {

// A name's position is its control index, so the order has to match the layout and the index
// constants. Inserting or moving an entry shifts the raise buttons and equipment slots that are
// found by subtracting the first index of their range.
const char* const kInfoControlNames[CUICharacterInfoWindow::kControlCount] = {
    "CO_TITLEBAR",
    "CO_CLOSE",
    "CO_STRENGTHUP",
    "CO_HEALTHUP",
    "CO_INTELLIGENCEUP",
    "CO_DEXTERITYUP",
    "CO_MENTALITYUP",
    "CO_QUICKNESSUP",
    "CO_HELMET",
    "CO_UPPER",
    "CO_LOWER",
    "CO_GLOVES",
    "CO_BOOTS",
    "CO_WEAPON",
    "CO_SHIELD",
    "CO_DECO1",
    "CO_DECO2",
    "CO_ACCESSORY1",
    "CO_ACCESSORY2",
    "CO_ACCESSORY3",
    "CO_ACCESSORY4",
    "CO_ARROW",
    "CO_PET",
    "CO_LEVELNAMETEXT",
    "CO_RACETEXT",
    "CO_RANKTEXT",
    "CO_GUILDNAMETEXT",
    "CO_CLASSTEXT",
    "CO_GUILDGRADETEXT",
    "CO_STATICSTRTEXT",
    "CO_CURSTRTEXT",
    "CO_STATICHEALTHTEXT",
    "CO_CURHEALTHTEXT",
    "CO_STATICINTTEXT",
    "CO_CURINTTEXT",
    "CO_STATICDEXTEXT",
    "CO_CURDEXTEXT",
    "CO_STATICMENTALTEXT",
    "CO_CURMENTALTEXT",
    "CO_STATICQUICKTEXT",
    "CO_CURQUICKTEXT",
    "CO_POINTTEXT",
    "CO_STATICTEXT11",
    "CO_LIFETEXT1",
    "CO_LIFETEXT2",
    "CO_STATICTEXT12",
    "CO_LIFERECOVERY1",
    "CO_LIFERECOVERY2",
    "CO_STATICTEXT13",
    "CO_MANATEXT1",
    "CO_MANATEXT2",
    "CO_STATICTEXT14",
    "CO_MANARECOVERY1",
    "CO_MANARECOVERY2",
    "CO_ATTR1_BTN",
    "CO_ATTR1",
    "CO_ATTR2_BTN",
    "CO_ATTR2",
    "CO_ATTR3_BTN",
    "CO_ATTR3",
    "CO_ATTR4_BTN",
    "CO_ATTR4",
    "CO_STATICTEXT15",
    "CO_MELEEATTACK1",
    "CO_MELEEATTACK2",
    "CO_STATICTEXT16",
    "CO_LONGATTACK1",
    "CO_LONGATTACK2",
    "CO_STATICTEXT17",
    "CO_MAGICATTACK1",
    "CO_MAGICATTACK2",
    "CO_STATICTEXT18",
    "CO_PHYSICDEFENCE1",
    "CO_PHYSICDEFENCE2",
    "CO_STATICTEXT19",
    "CO_MAGICDEFENCE1",
    "CO_MAGICDEFENCE2",
    "CO_STATICTEXT20",
    "CO_STATICTEXT201",
    "CO_WHOLERESISTANCE1",
    "CO_WHOLERESISTANCE2",
    "CO_STATICTEXT21",
    "CO_ACCURACY1",
    "CO_ACCURACY2",
    "CO_STATICTEXT22",
    "CO_EVADE1",
    "CO_EVADE2",
    "CO_STATICTEXT24",
    "CO_MOVESPEED1",
    "CO_MOVESPEED2",
    "CO_STATICTEXT23",
    "CO_ATTACKSPEED1",
    "CO_ATTACKSPEED2",
    "CO_WEIGHTTEXT",
    "CO_POINTBTN",
    "CO_WEIGHTBTN",
};

// The record's value of base stat i (strength, health, intelligence, dexterity, mentality, quickness).
constexpr int kInfoRecordIndexOfStat[6] = {0, 4, 2, 1, 3, 5};
constexpr int kInfoWeaponSlot = 5;
constexpr int32_t kInfoOwnSlotText = 3902;
constexpr int32_t kInfoBagsFullText = 1102;
constexpr int32_t kInfoBagsFullNameText = 3102;
constexpr const char* kInfoBagsFullVoice = "SystemVoice\\sys_voice27.wav";

std::string InfoNumber(int32_t value) {
    char text[16];
    // Sixteen bytes hold the longest 32-bit value, -2147483648, with its terminator.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return text;
}

std::string InfoText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

// Gives null both when there is no local inventory and when the slot is empty, so callers need a
// single test.
HalixItem* InfoEquipped(int slot) {
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    return items ? items->GetItem(0, slot) : nullptr;
}

}  // namespace

CUICharacterInfoWindow::CUICharacterInfoWindow(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height),
      m_pWindows(windows),
      m_pBonuses(std::make_unique<CCharacterStatCalculator>()) {
    // The name table is filled before the layout loads, so name lookups work even if loading
    // fails. In that case the button lists stay empty, and Draw skips the texts because the
    // control count does not match.
    InitControlNames();
    if (!LoadCountedLayout(*this, kLayout, kControlCount)) return;
    // Collects the raise buttons and then the equipment slots by index range. The type test keeps
    // out anything in those ranges that is not a button, so later loops over the slots need no
    // null check.
    for (int i = kFirstRaise; i <= kLastRaise; ++i)
        if (CUIControlBase* control = GetControl(i); control && control->m_Type == kUIControlButton)
            m_RaiseButtons.push_back(control);
    for (int i = kFirstSlot; i <= kLastSlot; ++i)
        if (CUIControlBase* control = GetControl(i); control && control->m_Type == kUIControlButton) {
            m_SlotButtons.push_back(control);
            // Starts without the empty-slot picture; Draw decides it again for each slot on every
            // frame.
            if (auto* button = dynamic_cast<CUIControlButton*>(control)) button->m_DrawEmptyFrame = 0;
        }
}

CUICharacterInfoWindow::~CUICharacterInfoWindow() = default;

CUICharacterInfoWindow* CUICharacterInfoWindow::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUICharacterInfoWindow*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUICharacterInfoWindow::InitControlNames() {
    m_ControlNames.clear();
    // Assigning through the map means a name listed twice would keep its last index.
    for (int i = 0; i < kControlCount; ++i) m_ControlNames[kInfoControlNames[i]] = i;
}

int32_t CUICharacterInfoWindow::GetControlIndexByName(std::string name) {
    const auto found = m_ControlNames.find(name);
    // An unknown name gives 0, which is also the index of CO_TITLEBAR, so a caller cannot tell the
    // two apart. Names have to be spelled exactly as in the table.
    return found == m_ControlNames.end() ? 0 : found->second;
}

int32_t CUICharacterInfoWindow::GetMeleeBonus() const {
    // The result is the part that FillTexts subtracts from the full melee value for the second
    // box; without a local player it is 0.
    return CPlayer::GetLocalPlayer() ? CCharacterStatusWindow::MeleeAttackBase(*m_pBonuses) : 0;
}

int32_t CUICharacterInfoWindow::GetMagicBonus() const {
    return CPlayer::GetLocalPlayer() ? CCharacterStatusWindow::MagicAttackBase(*m_pBonuses) : 0;
}

int32_t CUICharacterInfoWindow::GetMagicDefenceBonus() const {
    return CPlayer::GetLocalPlayer() ? CCharacterStatusWindow::MagicDefenceBase(*m_pBonuses) : 0;
}

int32_t CUICharacterInfoWindow::CalcMoveSpeed() {
    return CCharacterStatusWindow::ComputeMoveSpeed();
}

void CUICharacterInfoWindow::Show() {
    CUIBase::Show();
    // The level-up window is closed when this one opens, so the two are not left open together by
    // this path.
    if (m_pWindows && m_pWindows->IsWindowOpen(kLevelUpWindow)) m_pWindows->CloseWindowById(kLevelUpWindow);
    m_HoveredSlot = -1;
}

void CUICharacterInfoWindow::Hide() {
    CUIBase::Hide();
    m_HoveredSlot = -1;
}

// Width and height are ignored: the window keeps the size it was built with and only moves.
void CUICharacterInfoWindow::SetRect(int x, int y, int, int) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// Drops the raise lock when the player is gone, when another character is being played, or after
// kWaitTimeoutMs. It runs before each test of the lock in the press and release handlers, so an
// expired lock cannot swallow a click.
void CUICharacterInfoWindow::ExpirePending() {
    if (!m_RaisePending) return;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // The answer for another character, or one that never comes, leaves the window usable again.
    if (!player || player->GetID().m_ID != m_PendingPlayer ||
        win32::timeGetTime() - m_PendingStart >= kWaitTimeoutMs)
        m_RaisePending = 0;
}

// Sends one raise for the stat at this offset among the raise buttons. With no stat points left it
// returns silently, without even the click sound.
void CUICharacterInfoWindow::RaiseStat(int statIndex) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    if (!stats || stats->m_StatPoints == 0) return;
    // The request is four bytes with the stat index in the first: the third raise button,
    // CO_INTELLIGENCEUP, sends 2, 0, 0, 0.
    uint8_t payload[4] = {static_cast<uint8_t>(statIndex), 0, 0, 0};
    CDisposer* disposer = CDisposer::GetInstance();
    // The lock is set only when the request went out; otherwise the window would refuse input for
    // the whole timeout while waiting on nothing. The character's id is kept so that a change of
    // character releases the lock.
    if (disposer && disposer->SendProtocol(kStatRaiseRequest, payload) == 0) {
        m_RaisePending = 1;
        m_PendingStart = win32::timeGetTime();
        m_PendingPlayer = player->GetID().m_ID;
    }
    Services().Sound().PlayInterfaceSound("click.wav");
}

bool CUICharacterInfoWindow::OnLButtonDown() {
    m_HoveredSlot = -1;
    ExpirePending();
    // While a raise is pending the press is reported as taken but reaches no control, so neither
    // dragging the window nor picking up an item can begin.
    if (m_RaisePending) return true;
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < 0) return false;
    if (index == kTitle) GrabWindow(*this, m_DragX, m_DragY);
    if (index >= kFirstSlot && index <= kLastSlot) {
        HalixItem* item = InfoEquipped(index - kFirstSlot);
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        // An item is picked up only with an empty hand, so whatever the mouse already holds is not
        // replaced.
        if (item && mouse && !mouse->HasAnythingHeld()) {
            if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
                catalogue->PlayItemSound(item->GetID().m_Type);
            // Nothing is unequipped here: the mouse just refers to the item and remembers page 0
            // and the slot it came from. The change is requested when the item is dropped.
            mouse->SetHeldItem(item);
            mouse->SetSourcePage(0);
            mouse->SetSourceSlot(index - kFirstSlot);
        }
    }
    return true;
}

// Handles the held item being released over an equipment slot. It reports the release as taken in
// all cases, including an empty hand.
bool CUICharacterInfoWindow::DropOnSlot(int32_t equipSlot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    if (!held) return true;
    // Inventory 0 means the item is already worn. Dropping it on its own slot simply puts it back,
    // while any other equipment slot gets a chat line, as worn items are not moved between slots
    // here.
    if (held->GetInven() == 0) {
        if (held->GetSlot() != equipSlot)
            Services().Chat().AddSystemMessage(InfoText(kInfoOwnSlotText).c_str(), 12);
    } else if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) {
        // An occupied slot needs an exchange that names both places; an empty one is a plain equip
        // from the bag position.
        if (items->GetItem(0, equipSlot))
            items->TryExchangeEquip(equipSlot, held->GetInven(), held->GetSlot());
        else
            items->TryEquip(equipSlot, held->GetInven(), held->GetSlot());
    }
    // Cleared last because the branches above still read the held item, and cleared whatever they
    // did, so a refused drop also empties the hand.
    mouse->SetHeldItem(nullptr);
    return true;
}

bool CUICharacterInfoWindow::OnLButtonUp() {
    m_HoveredSlot = -1;
    ExpirePending();
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index == kClose) {
        CloseWithClick(*this, m_pWindows);
        return true;
    }
    if (index >= kFirstRaise && index <= kLastRaise) {
        // The release is consumed even while a raise is pending, so quick clicks cannot queue a
        // second request before the first is settled.
        if (!m_RaisePending) RaiseStat(index - kFirstRaise);
        return true;
    }
    if (index >= 0) return true;
    // Reached only when no control took the release. OnLButtonUpInside then finds the slot under
    // the pointer for an item dragged here from elsewhere, and the slot's index becomes an
    // equipment slot number.
    for (CUIControlBase* slot : m_SlotButtons)
        if (slot->OnLButtonUpInside()) return DropOnSlot(GetControlIndex(slot) - kFirstSlot);
    return false;
}

// A double click on a worn item moves it to the first free bag place found. An empty slot still
// takes the click, so it does not pass on to what lies behind.
bool CUICharacterInfoWindow::OnLButtonDblClk() {
    if (!IsMouseOver()) return false;
    m_HoveredSlot = -1;
    for (CUIControlBase* slot : m_SlotButtons) {
        if (!slot->OnLButtonDblClk()) continue;
        const int32_t equipSlot = GetControlIndex(slot) - kFirstSlot;
        HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
        HalixItem* item = items ? items->GetItem(0, equipSlot) : nullptr;
        if (!item) return true;
        int inven = 0;
        int free = 0;
        // FindFreeBagSlot fills in both the bag and the place within it, and these are valid only
        // when it returns true.
        if (items->FindFreeBagSlot(&inven, &free)) {
            if (item->GetAttribute(0) == 1 && equipSlot == 6) return false;
            items->TryUnEquip(equipSlot, inven, free, true);
            return true;
        }
        // With no free place the item stays worn, and the player gets a general line, a voice and
        // a second line that begins with the item's name.
        Services().Chat().AddSystemMessage(InfoText(kInfoBagsFullText).c_str(), 6);
        Services().Sound().PlaySystemVoice(kInfoBagsFullVoice);
        Services().Chat().AddSystemMessage((item->GetItemName() + InfoText(kInfoBagsFullNameText)).c_str(),
                                           6);
        return true;
    }
    return false;
}

void CUICharacterInfoWindow::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUICharacterInfoWindow::OnMouseMove() {
    // Cleared first and set again only by a slot hovered in this pass, so leaving a slot removes
    // its tooltip.
    m_HoveredSlot = -1;
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls) {
        if (!control) continue;
        const bool hovered = control->OnMouseHover();
        const int index = GetControlIndex(control);
        if (hovered && index >= kFirstSlot && index <= kLastSlot) m_HoveredSlot = index - kFirstSlot;
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr) {
        // No tooltip while something is carried; the cursor shows the carried item's icon instead.
        m_HoveredSlot = -1;
        CMouseCursor* cursor = CMouseCursor::GetInstance();
        HalixItemManager* catalogue = HalixItemManager::GetInstance();
        if (cursor && catalogue) cursor->SetCursorImage(catalogue->GetItemIconNoLog(held));
    }
    return IsMouseOver();
}

void CUICharacterInfoWindow::SetBoxText(int index, const std::string& text) {
    // A control that is missing or is not a text box is skipped without complaint.
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(index))) box->SetText(text);
}

// Writes every text of the window from the record. Boxes are found by name through
// GetControlIndexByName, so this function depends on the spelling in the name table and not on
// index numbers.
void CUICharacterInfoWindow::FillTexts(const CPlayer& player, const EntityStatRecord& stats) {
    const auto named = [this](const char* name) { return GetControlIndexByName(name); };
    const uint32_t type = player.GetID().m_Type;
    char line[160];
    // The buffer is shared with the weight line at the end; snprintf cuts a longer name at 159
    // characters instead of overrunning it.
    std::snprintf(line, sizeof line, "Lv.%d %s", static_cast<int>(player.GetEffectiveLevel()),
                  player.GetName().c_str());
    SetBoxText(named("CO_LEVELNAMETEXT"), line);
    // When the table has no text for the type, the box keeps what it showed before; the class text
    // below behaves the same way.
    if (const char* race = g_pTextTable ? g_pTextTable->GetRaceText(type) : nullptr)
        SetBoxText(named("CO_RACETEXT"), race);
    if (const char* job = g_pTextTable ? g_pTextTable->GetClassText(type) : nullptr)
        SetBoxText(named("CO_CLASSTEXT"), job);
    SetBoxText(named("CO_GUILDNAMETEXT"), player.GetGuildName());
    CharacterWindowLinks& links = GetCharacterWindowLinks();
    // The rank and grade names come from callable links that may be unset, in which case the box
    // is emptied. The grade also requires a guild.
    SetBoxText(named("CO_RANKTEXT"),
               links.guildRankName ? links.guildRankName(player.GetGuildRank()) : std::string());
    const bool inGuild = GuildDataManager::Instance().HasGuild();
    SetBoxText(named("CO_GUILDGRADETEXT"),
               inGuild && links.guildGradeName ? links.guildGradeName() : std::string());
    const char* const statBoxes[6] = {"CO_CURSTRTEXT", "CO_CURHEALTHTEXT", "CO_CURINTTEXT",
                                      "CO_CURDEXTEXT", "CO_CURMENTALTEXT", "CO_CURQUICKTEXT"};
    // The boxes and the record order the stats differently, so the index goes through the table:
    // health is box 1 but record entry 4, and dexterity is box 3 but entry 1.
    for (int i = 0; i < 6; ++i)
        SetBoxText(named(statBoxes[i]), InfoNumber(stats.m_A[kInfoRecordIndexOfStat[i]]));
    SetBoxText(named("CO_POINTTEXT"), InfoNumber(stats.m_StatPoints));
    const CCharacterStatCalculator& bonus = *m_pBonuses;
    // Fills two boxes from one value: the first shows it whole, the second shows what remains
    // after the given part is taken off. A maximum of 500 with a part of 120 shows 500 and 380.
    const auto pair = [&](const char* first, const char* second, int32_t value, int32_t part) {
        SetBoxText(named(first), InfoNumber(value));
        SetBoxText(named(second), InfoNumber(value - part));
    };
    pair("CO_LIFETEXT1", "CO_LIFETEXT2", stats.m_MaxHP, bonus.GetStat(13));
    pair("CO_LIFERECOVERY1", "CO_LIFERECOVERY2", stats.m_W1, bonus.GetStat(14));
    pair("CO_MANATEXT1", "CO_MANATEXT2", stats.m_MaxMP, bonus.GetStat(15));
    pair("CO_MANARECOVERY1", "CO_MANARECOVERY2", stats.m_W2, bonus.GetStat(16));
    pair("CO_MELEEATTACK1", "CO_MELEEATTACK2", stats.m_V[0], GetMeleeBonus());
    pair("CO_LONGATTACK1", "CO_LONGATTACK2", stats.m_V[1], CCharacterStatusWindow::RangedAttackBase(bonus));
    pair("CO_MAGICATTACK1", "CO_MAGICATTACK2", stats.m_V[2], GetMagicBonus());
    pair("CO_PHYSICDEFENCE1", "CO_PHYSICDEFENCE2", stats.m_V[3], CCharacterStatusWindow::DefenceBase(bonus));
    pair("CO_MAGICDEFENCE1", "CO_MAGICDEFENCE2", stats.m_V[4], GetMagicDefenceBonus());
    pair("CO_WHOLERESISTANCE1", "CO_WHOLERESISTANCE2", stats.m_V[5], bonus.GetStat(17));
    pair("CO_ACCURACY1", "CO_ACCURACY2", stats.m_V[6], bonus.GetStat(11));
    pair("CO_EVADE1", "CO_EVADE2", stats.m_S1, bonus.GetStat(12));
    // Movement speed does not use pair: the full figure is computed here and the record holds the
    // part to subtract. A computed 130 against a recorded 100 shows 130 and 30.
    const int32_t speed = CalcMoveSpeed();
    SetBoxText(named("CO_MOVESPEED1"), InfoNumber(speed));
    SetBoxText(named("CO_MOVESPEED2"), InfoNumber(speed - stats.m_MoveSpeed));
    pair("CO_ATTACKSPEED1", "CO_ATTACKSPEED2", stats.m_S2, CCharacterStatusWindow::AttackSpeedBase(bonus));
    const char* const attributes[4] = {"CO_ATTR1", "CO_ATTR2", "CO_ATTR3", "CO_ATTR4"};
    for (int i = 0; i < 4; ++i) {
        // Capped at 100 for display, and a zero leaves the box blank: 120 shows as 100 and 0 as
        // nothing.
        const int32_t value = std::min<int32_t>(stats.m_F[i], 100);
        SetBoxText(named(attributes[i]), value == 0 ? std::string() : InfoNumber(value));
    }
    const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    // Carried weight counts as 0 when there is no local inventory, while the limit still comes
    // from the record.
    std::snprintf(line, sizeof line, "%d / %d", static_cast<int>(items ? items->GetCarriedWeight() : 0),
                  static_cast<int>(stats.m_W3));
    SetBoxText(named("CO_WEIGHTTEXT"), line);
}

void CUICharacterInfoWindow::Draw() {
    ExpirePending();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    // The count test keeps the texts from being written into a layout that did not load
    // completely.
    if (player && stats && GetControlCount() == kControlCount) FillTexts(*player, *stats);
    // The order is back controls, item icons with their counts, then the other controls, each
    // drawn over the one before.
    for (CUIControlBase* back : m_BackControls) DrawControl(back);
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    UI2DBatcher& batcher = GetUI2DBatcher();
    for (CUIControlBase* slot : m_SlotButtons) {
        const int32_t equipSlot = GetControlIndex(slot) - kFirstSlot;
        const HalixItem* item = items ? items->GetItem(0, equipSlot) : nullptr;
        // The empty-slot picture would cover the icon, which is drawn before the controls.
        if (auto* button = dynamic_cast<CUIControlButton*>(slot)) button->m_DrawEmptyFrame = item ? 0 : 1;
        if (!item) continue;
        if (HalixTexture* icon = catalogue ? batcher.GetTexture(catalogue->GetItemIconHandle(item)) : nullptr)
            batcher.DrawTexture(icon, slot->m_X, slot->m_Y, 2);
        // A single item shows no number; only stacks of two or more do.
        if (const int32_t count = item->GetCurStack(); count > 1)
            if (FontClass* font = FontClass::GetInstance()) {
                // A strip 30 by 10 pixels near the slot's lower edge: a slot at 100, 50 gives a
                // rectangle from 102, 72 to 132, 82.
                const RECT rect{slot->m_X + 2, slot->m_Y + 22, slot->m_X + 32, slot->m_Y + 32};
                font->PutStringToRect(2, rect, 1, 0xFFFFFFFF, 2, "%d", static_cast<int>(count));
            }
    }
    for (CUIControlBase* control : m_Controls) DrawControl(control);
    if (m_HoveredSlot >= 0 && catalogue)
        if (HalixItem* item = InfoEquipped(m_HoveredSlot)) catalogue->ShowItemToolTip(item, 1, 1, 0, 0, 0);
}
