/*
 * Holds the shared base of the pet ability windows and the windows derived from it. A derived
 * constructor hands the base its control indexes, its own food kind and a starting satiety; the
 * base then does the clicks, feeding, hunger alarm, folding and drawing, and calls back into
 * ReadValues, ComposeRows and OnMemberClick for what differs. BuildAbilityText creates the list
 * rows once and RefreshAbilityText rewrites them by position at each draw, so the build has to
 * come first. Food is held by id with its in-use mark set from the drop until a reply, a refusal
 * or closing releases it.
 */
#include "windows/pets/CUIPetAbilityWindows.h"

#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/ItemPetEntity.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CIconList.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIListBoxItem.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/pets/CUIPetMgr.h"
#include "windows/pets/ItemPetMessages.h"
#include "world/CRegionAttrMap.h"

namespace {

constexpr int32_t kMinimapWindow = 12;
// The strip of side buttons under the minimap takes the folded window (else an icon on the icon layer).
constexpr int kSideButtonFeature = 113;

// Returns a string even when the table or the text is missing, so rows can be joined without a
// test.
std::string PetText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void PetAbilityChat(int32_t id, int kind = 6) {
    Services().Chat().AddSystemMessage(PetText(id).c_str(), kind);
}

void PetClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// The result is cut at 511 characters. Arguments go on to a C format, so strings must be passed as
// c_str().
template <class... A>
std::string Fmt(const char* format, A... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

std::string Blanks(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

// Minutes and seconds wrap at 60, hours do not: 5025000 ms is 5025 seconds and gives "01 : 23 :
// 45".
std::string HoursMinutesSeconds(int32_t ms) {
    return Fmt("%02d : %02d : %02d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60);
}

// The blanks only indent the row: 8 and 10 give eight blanks, text 3020, " 10 % " and text 5042.
std::string BonusRow(int blanks, int32_t bonus) {
    return Blanks(blanks) + PetText(3020) + Fmt(" %d %% ", bonus) + PetText(5042);
}

CIconList* PetIconList() {
    CMainInterface* main = CMainInterface::GetInstance();
    return main ? main->GetIconList() : nullptr;
}

}  // namespace

CUIPetAbilityWindow::CUIPetAbilityWindow(CUIPetMgr* owner, const Layout& layout, int32_t ownFood,
                                         int32_t startSatiety)
    : CUIBase(kWindowId), m_satiety(startSatiety), m_petmgr(owner), m_Layout(layout), m_OwnFood(ownFood) {
    // On failure m_Built stays false, and the derived constructors then leave out the ability
    // text.
    if (!LoadCountedLayout(*this, layout.file, layout.controls)) return;
    if (const CUIControlBase* icon = GetControl(layout.iconButton)) {
        // Child images 0, 2 and 1 are kept in the order in which Fold passes them to SetSlotInfo.
        m_IconLooks[0] = icon->GetChildImageId(0);
        m_IconLooks[1] = icon->GetChildImageId(2);
        m_IconLooks[2] = icon->GetChildImageId(1);
    }
    m_Built = true;
}

// Gives the milliseconds left of a value that was set at the time "since", which is in seconds.
// During the first second the value comes back whole; 2.5 seconds after the start, 60000 gives
// 57500. The result does not go below 0, and the caller's stored value is not changed.
int32_t CUIPetAbilityWindow::Countdown(int32_t value, double since) {
    const double e = GetPerformanceTime() - since;
    const int32_t left = e >= 1.0 ? static_cast<int32_t>(static_cast<double>(value) - e * 1000.0) : value;
    return left > 0 ? left : 0;
}

// The clock is set with the value because Countdown measures from it; one without the other would
// give a wrong remainder.
void CUIPetAbilityWindow::SetSatietyTime(int32_t ms) {
    m_satiety = ms;
    m_satietytime = GetPerformanceTime();
}

void CUIPetAbilityWindow::SetStarvationTime(int32_t ms) {
    m_starvation = ms;
    m_starvationtime = GetPerformanceTime();
}

// Only the clock moves, so the time runs again from the stored length.
void CUIPetAbilityWindow::RestartStarvationClock() {
    m_starvationtime = GetPerformanceTime();
}

void CUIPetAbilityWindow::RestartSatietyClock() {
    m_satietytime = GetPerformanceTime();
}

void CUIPetAbilityWindow::SetCoolTime(int32_t ms) {
    m_cooltime = ms;
    m_cooltimestart = GetPerformanceTime();
}

void CUIPetAbilityWindow::RestartCoolClock() {
    m_cooltimestart = GetPerformanceTime();
}

// Null means either that no food waits or that the waiting item has left the slots; m_fooditem
// tells the two cases apart.
HalixItem* CUIPetAbilityWindow::GetFoodItem() const {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots && !m_fooditem.IsNull() ? slots->FindItemByID2(m_fooditem) : nullptr;
}

// May be called with no food waiting. The mark comes off first, because the lookup needs the id
// that is cleared next.
void CUIPetAbilityWindow::ReleaseFood() {
    if (HalixItem* food = GetFoodItem()) food->SetInUse(false);
    m_fooditem = HalixID2();
}

// Attribute 0 is the item's kind. Common food suits the pet as well as the kind given to the
// constructor; CUIPetStat replaces this rule with its own.
bool CUIPetAbilityWindow::IsPetFood(const HalixItem& item) const {
    const int32_t kind = item.GetAttribute(0);
    return kind == kCommonFood || kind == m_OwnFood;
}

CUIControlListBox* CUIPetAbilityWindow::List() const {
    return dynamic_cast<CUIControlListBox*>(GetControl(m_Layout.list));
}

int32_t CUIPetAbilityWindow::Attr(const CItemScript* type, int32_t id) const {
    return type ? type->GetAttribute(id) : 0;
}

// Picks the attribute for the pet's present level: with 37, 38, 39 a level 2 pet reads attribute
// 38. Other levels and a null type give 0.
int32_t CUIPetAbilityWindow::ByLevel(const CItemScript* type, int32_t a1, int32_t a2, int32_t a3) const {
    switch (m_level) {
        case 1:
            return Attr(type, a1);
        case 2:
            return Attr(type, a2);
        case 3:
            return Attr(type, a3);
        default:
            return 0;
    }
}

// Takes the attributes of levels 2 and 3: with 38 and 39 a level 1 pet reads 38 and a level 2 pet
// reads 39. Level 3 has nothing above it and gives 0.
int32_t CUIPetAbilityWindow::NextByLevel(const CItemScript* type, int32_t a1, int32_t a2) const {
    return m_level == 1 ? Attr(type, a1) : m_level == 2 ? Attr(type, a2) : 0;
}

// ---- hunger alarm and the pet gone ----

void CUIPetAbilityWindow::StartHungerAlarm() {
    const CItemScript* type = ItemPetEntity::GetItemPetItem(CPlayer::GetLocalPlayer());
    // A type with attribute 42 at 0 or less does not run out of satiety, so its alarm is switched
    // off. With no type found the alarm does start.
    if (type && type->GetAttribute(42) <= 0) {
        m_alarm = 0;
        m_alarmtime = 0.0;
        return;
    }
    m_alarm = 1;
    // Update measures from here, so the first message comes after 60 seconds and not at once.
    m_alarmtime = GetPerformanceTime();
    // The signal appears on the strip's pet button or on the folded icon, depending on the switch.
    // If the window is not folded there is no icon yet; Fold then starts the blinking from
    // m_alarm.
    if (CFeatureSwitch::Instance().IsEnabled(kSideButtonFeature))
        SetStripPetButtonLocked(false);
    else if (CIconList* icons = PetIconList(); icons && icons->HasIcon(CUIPetMgr::kWindowId))
        icons->SetBlink(CUIPetMgr::kWindowId, true);
}

void CUIPetAbilityWindow::ClearHungerAlarm() {
    m_alarm = 0;
    m_alarmtime = 0.0;
    if (CFeatureSwitch::Instance().IsEnabled(kSideButtonFeature))
        SetStripPetButtonLocked(true);
    else if (CIconList* icons = PetIconList(); icons && icons->HasIcon(CUIPetMgr::kWindowId))
        icons->SetBlink(CUIPetMgr::kWindowId, false);
}

// The strip is reached through the owner's window manager; if the owner, the manager or the strip
// is missing, nothing happens.
void CUIPetAbilityWindow::SetStripPetButtonLocked(bool locked) {
    CUIWindowMgr* windows = m_petmgr ? m_petmgr->m_winmgr : nullptr;
    if (auto* strip = windows
                          ? dynamic_cast<CUIMiniMapSub*>(windows->FindWindowById(CUIMiniMapSub::kWindowId))
                          : nullptr)
        strip->m_PetLocked = locked ? 1 : 0;
}

void CUIPetAbilityWindow::OnPetGone() {
    // The alarm ends while the icon is still in the list, since ClearHungerAlarm looks for that
    // icon to stop its blinking.
    ClearHungerAlarm();
    if (CIconList* icons = PetIconList()) icons->RemoveIconById(CUIPetMgr::kWindowId);
    if (m_petmgr && m_petmgr->m_winmgr) m_petmgr->m_winmgr->CloseWindowById(CUIPetMgr::kWindowId);
}

void CUIPetAbilityWindow::Update(float) {
    if (!m_alarm || GetPerformanceTime() - m_alarmtime < 60.0) return;
    // The clock restarts before the pet is looked up, so a missing pet costs a full minute's wait
    // and not a new try in each frame.
    m_alarmtime = GetPerformanceTime();
    CPlayer* local = CPlayer::GetLocalPlayer();
    ItemPetEntity* pet = FindItemPet(local);
    if (!pet) return;
    pet->SetHungry(true);
    // The counter goes 0, 1, 2 and back to 0, so the messages 5058, 5059 and 5060 take turns.
    if (m_AlarmCounter >= 3) m_AlarmCounter = 0;
    const int32_t text = 5058 + m_AlarmCounter;
    ++m_AlarmCounter;
    PetAbilityChat(text, 12);
}

// ---- feeding ----

void CUIPetAbilityWindow::RequestFeed() {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    // In state family 8 the pet is not fed: the food is let go and no feed request leaves.
    if (local && local->GetState().Family() == 8) {
        PetAbilityChat(9503);
        ReleaseFood();
        RequestItemPetInfo();
        return;
    }
    // Feeding is for a stored satiety of 0 or less. The counted-down time does not matter here, so
    // a gauge that has run empty on screen is not enough by itself.
    if (m_satiety > 0) {
        PetAbilityChat(5020);
        ReleaseFood();
        RequestItemPetInfo();
        return;
    }
    HalixItem* food = GetFoodItem();
    if (!food) {
        // The id is set but its item is gone from the slots, so the stale id is dropped along with
        // the message.
        if (!m_fooditem.IsNull()) m_fooditem = HalixID2();
        PetAbilityChat(5052);
        return;
    }
    // Attribute 45 counts minutes and the gauge milliseconds: 30 gives a full mark of 1800000.
    m_gaugemax = static_cast<float>(food->GetAttribute(45)) * 60000.0f;
    const std::vector<uint8_t> body = PetItemBody(*food);
    // The food keeps its id and its mark after sending, because OnPetFoodResult needs the id to
    // match the reply and then releases the item.
    HalixItemSlotManager::SendUnlockedRequest(0x0104, body.data(), body.size());
}

void CUIPetAbilityWindow::OnPetFoodResult(uint32_t first, uint32_t second) {
    // Whatever the reply says, the food waits no more.
    HalixItem* food = GetFoodItem();
    // With no food waiting the whole reply is ignored, its result byte included, and the alarm
    // stays as it was.
    if (m_fooditem.IsNull()) return;
    if (food) food->SetInUse(false);
    if ((first & 0xFF) != 0) {
        // Refused: the pet is still hungry, so its alarm goes on.
        m_fooditem = HalixID2();
        return;
    }
    ClearHungerAlarm();
    // Result, item id and stack are packed across the two words: 0x34567800 and 0x05000012 give
    // result 0, id 0x12345678 and a stack of 5.
    const uint32_t foodId = (first >> 8) | ((second & 0xFF) << 24);
    const int32_t stack = static_cast<int32_t>(second >> 24);
    // Only the item named in the reply is changed. A stack of 0 means the last piece was eaten and
    // deletes the item, so the pointer is not used after this block.
    if (food && food->GetID().m_ID == foodId) {
        if (stack > 0)
            food->SetCurStack(stack, "PetFood Eat Result");
        else if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
            slots->DeleteSlotItem(food, __LINE__, __FILE__, "PetFood Eat Result");
        PetAbilityChat(5061);
    }
    m_fooditem = HalixID2();
}

// ---- mouse ----

bool CUIPetAbilityWindow::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    // Control 0 is the title; only it starts a drag.
    if (index == 0) GrabWindow(*this, m_DragX, m_DragY);
    return index >= 0;
}

// Offers the release to the controls in turn and does not stop at the first one that takes it.
// Indexes 1, 2 and 5 mean the same in each layout, the feed button comes from the layout, and
// other indexes go to OnMemberClick, whose true answer ends the loop. The result is false on every
// path.
bool CUIPetAbilityWindow::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            if (i == 1) {
                PetClick();
                Fold();
                ReleaseFood();
            } else if (i == 2) {
                PetClick();
                ReleaseFood();
            } else if (i == 5) {
                PetClick();
                SendSelectedItemPet();
            } else if (i == m_Layout.feed) {
                PetClick();
                RequestFeed();
            } else if (OnMemberClick(i)) {
                return false;
            }
        }
        if (control->OnLButtonUpInside()) {
            CMouseHandler* mouse = CMouseHandler::GetInstance();
            HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
            // With nothing on the mouse there is no drop to handle, and the remaining controls are
            // not asked.
            if (!held) return false;
            // Only control 2, the food slot, accepts a drop; over another control the item stays
            // on the mouse.
            if (i != 2) continue;
            if (!IsPetFood(*held)) {
                PetAbilityChat(5027);
            } else if (GetFoodItem()) {
                PetAbilityChat(5026);
            } else {
                // The id is stored and the mark set before the mouse lets go, so the food is
                // claimed by one or the other at each step.
                m_fooditem = held->GetID();
                held->SetInUse(true);
                mouse->ResetHeld();
            }
        }
    }
    return false;
}

bool CUIPetAbilityWindow::OnMouseMove() {
    const int x = m_X, y = m_Y;
    FollowDragHandle(*this, GetControl(0), m_DragX, m_DragY);
    // Only a real change of position is passed on; without this the owner would stay behind while
    // its member window is dragged.
    if ((x != m_X || y != m_Y) && m_petmgr) m_petmgr->SetPosition(m_X, m_Y);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUIPetAbilityWindow::OnMouseWheel(int delta) {
    CUIControlListBox* list = List();
    return list && list->OnMouseWheel(delta);
}

void CUIPetAbilityWindow::Hide() {
    CUIBase::Hide();
    // Food left in the slot would otherwise stay marked in use with no window to release it.
    ReleaseFood();
}

void CUIPetAbilityWindow::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// Puts the window away in one of two forms. With the side-button switch on, closing is enough;
// otherwise a 32 by 32 icon takes its place. If that icon exists already, or there is no icon
// list, the window is just closed.
void CUIPetAbilityWindow::Fold() {
    CUIWindowMgr* windows = m_petmgr ? m_petmgr->m_winmgr : nullptr;
    CIconList* icons = PetIconList();
    if (CFeatureSwitch::Instance().IsEnabled(kSideButtonFeature)) {
        // The strip's pet button reopens the window.
        SetStripPetButtonLocked(false);
        if (windows) windows->CloseWindowById(CUIPetMgr::kWindowId);
        return;
    }
    if (!icons || icons->HasIcon(CUIPetMgr::kWindowId)) {
        if (windows) windows->CloseWindowById(CUIPetMgr::kWindowId);
        return;
    }
    const CUIBase* minimap = windows ? windows->FindWindowById(kMinimapWindow) : nullptr;
    // The icon lines up with the minimap's right edge: x 800 and width 200 give 968. Without a
    // minimap it goes to 0, 32.
    const int x = minimap ? minimap->m_X + minimap->m_Width - 32 : 0;
    const int y = minimap ? minimap->m_Y + minimap->m_Height + 32 : 32;
    // The icon is given the address of this data, so it is a member: a local would be gone once
    // Fold returns.
    m_IconData.m_WindowId = CUIPetMgr::kWindowId;
    auto* icon = new CUIIcon(icons, x, y, 32, 32, 0x200000, CUIPetMgr::kWindowId, &m_IconData);
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (textures)
        icon->SetSlotInfo(textures->GetTexture(m_IconLooks[0]), textures->GetTexture(m_IconLooks[1]),
                          textures->GetTexture(m_IconLooks[2]));
    if (windows) windows->CloseWindowById(CUIPetMgr::kWindowId);
    icons->AddIcon(icon);
    // An alarm that began while the window was open had no icon to blink, so it is caught up here,
    // after AddIcon has made the icon findable by its window id.
    if (m_alarm) icons->SetBlink(CUIPetMgr::kWindowId, true);
}

// ---- drawing ----

void CUIPetAbilityWindow::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    // Has to run before the loop below, which draws the texts that it writes.
    DrawPetStatus();
    // The gauge was drawn by DrawPetStatus, and the icon button only lends its pictures to the
    // folded icon.
    for (int i = 0; i < GetControlCount(); ++i)
        if (i != m_Layout.gauge && i != m_Layout.iconButton) DrawControl(GetControl(i));
}

void CUIPetAbilityWindow::DrawPetStatus() {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    const CItemScript* type = ItemPetEntity::GetItemPetItem(local);
    // Without a player or a pet type the texts keep what they last showed, and no gauge is drawn.
    if (!local || !type) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixItem* food = GetFoodItem()) {
        const CUIControlBase* slot = GetControl(2);
        HalixItemManager* items = HalixItemManager::GetInstance();
        if (slot && items)
            if (HalixTexture* icon = batcher.GetTexture(items->GetItemIconHandle(food)))
                batcher.DrawTexture(icon, slot->m_X, slot->m_Y, 2);
    }
    SetControlText(*this, m_Layout.name, type->m_Name);
    if (type->GetAttribute(27) < 2) {
        // The attributes count thousands: attribute 40 at 5 asks a level 1 pet for 5000 growth.
        // Level 2 uses attribute 41, and other levels show 0.
        m_growthmax = m_level == 1   ? type->GetAttribute(40) * 1000
                      : m_level == 2 ? type->GetAttribute(41) * 1000
                                     : 0;
        SetControlText(*this, m_Layout.growth, Fmt("%d / %d", m_growth, m_growthmax));
    }
    CUIControlBase* gauge = GetControl(m_Layout.gauge);
    if (type->GetAttribute(42) > 0) {
        const int32_t r = SatietyLeft();
        if (gauge) {
            // Lifting the full mark to the time left keeps the width within the control.
            if (static_cast<float>(r) > m_gaugemax) m_gaugemax = static_cast<float>(r);
            // Half of the time left on a gauge 100 wide draws 50 pixels. A full mark of 0 gives
            // width 0 and avoids the division.
            const int w = m_gaugemax > 0.0f ? static_cast<int>(static_cast<float>(r) / m_gaugemax *
                                                               static_cast<float>(gauge->m_Width))
                                            : 0;
            if (HalixTexture* texture = UIGetTexture(gauge->GetImageTextureId())) {
                const RECT source{0, 0, w, gauge->m_Height};
                batcher.DrawTextureRect(texture, &source, gauge->m_X, gauge->m_Y, 2);
            }
        }
        // Minutes are not turned into hours: 5400000 ms shows "90 : 00".
        SetControlText(*this, m_Layout.satietyText, Fmt("%02d : %02d", r / 1000 / 60, r / 1000 % 60));
        auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(m_Layout.satietyText));
        // Blinking happens only while the seconds part is 0, which covers the start of each minute
        // as well as an empty gauge. It counts draws, not time, and changes colour on every fifth
        // one.
        if (r / 1000 % 60 > 0) {
            m_blinkframes = 0;
            if (box) box->m_Colour = 0xFFFFFFFF;
        } else if (++m_blinkframes >= 5) {
            m_blinkframes = 0;
            // The toggle going clear turns the time green; going set turns it white.
            m_BlinkToggle = m_BlinkToggle ? 0 : 1;
            if (box) box->m_Colour = m_BlinkToggle ? 0xFFFFFFFF : 0xFF00FF00;
        }
    } else {
        // A pet that does not use up satiety shows a fixed text and the whole gauge.
        SetControlText(*this, m_Layout.satietyText, "100%");
        DrawControl(gauge);
    }
    // Done at each draw so that the countdowns inside the rows keep moving.
    RefreshAbilityText();
}

// ---- the ability list ----

bool CUIPetAbilityWindow::HasRebirthRow() const {
    return CFeatureSwitch::Instance().IsEnabled(174);
}

CUIPetAbilityWindow::Row CUIPetAbilityWindow::LevelRow() const {
    return {PetText(5032) + " " + Fmt("%d", m_level) + " " + PetText(5033), 13};
}

CUIPetAbilityWindow::Row CUIPetAbilityWindow::StarvationRow() const {
    return {PetText(5038) + " " + HoursMinutesSeconds(StarvationLeft()), 13};
}

CUIPetAbilityWindow::Row CUIPetAbilityWindow::RebirthRow(const CItemScript* type) const {
    if (!type) return {"", 13};
    // Shows what is left of the allowance: 5 allowed and 2 used give "3 / 5". The values 0 and 100
    // stand for special cases and get a text in place of numbers.
    const int32_t m = type->GetAttribute(118);
    std::string text = PetText(5099);
    if (m == 0)
        text += " " + PetText(5802);
    else if (m == 100)
        text += " " + PetText(5801);
    else
        text += Fmt(" %d / %d", m - m_rebirthused, m);
    return {text, 13};
}

CUIPetAbilityWindow::Row CUIPetAbilityWindow::StatusRow() const {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    const CSkillSlotManager* skills = local ? local->GetSkillSlotManager() : nullptr;
    // Skill effect 4131 on the player shows the same text and colour as a pet that is not enabled.
    if (!ItemPetEntity::IsItemPetEnabled(local) || (skills && skills->HasSkillEffect(4131)))
        return {PetText(5053) + " " + PetText(5055), 18};
    return {PetText(5053) + " " + PetText(5054), 15};
}

// Called by the derived constructors and not by the base one: ComposeRows and ReadValues are
// virtual, and during the base constructor a derived version cannot be reached.
void CUIPetAbilityWindow::BuildAbilityText() {
    CUIControlListBox* list = List();
    if (!list) return;
    list->Clear();
    // No pet type is used yet; the null type makes the level lookups give 0, and the first refresh
    // puts in the real numbers.
    ReadValues(nullptr);
    // The switch is read once and remembered, so a later change of it does not shift the rows that
    // RefreshAbilityText rewrites.
    m_RebirthRowMade = HasRebirthRow();
    for (const Row& row : ComposeRows()) list->AddText(row.first.c_str(), row.second, 0, 15, 0, 0, 2);
}

// Writes each composed row over the list row at the same position, so ComposeRows must keep the
// order it had when the list was built.
void CUIPetAbilityWindow::RefreshAbilityText() {
    CUIControlListBox* list = List();
    const CItemScript* type = ItemPetEntity::GetItemPetItem(CPlayer::GetLocalPlayer());
    if (!list || !type || !CPlayer::GetLocalPlayer()) return;
    ReadValues(type);
    int row = 0;
    for (const Row& composed : ComposeRows()) {
        CUIListBoxItem* item = list->GetRow(row);
        if (!item) continue;
        item->m_Text = composed.first;
        item->m_ColourIndex = composed.second;
        ++row;
    }
}

// ---- the members' values and rows ----

void CUIPetAbilityValueWindow::ReadValues(const CItemScript* type) {
    // At level 2 this reads attributes 38 and 39 for the ability now and next, and the bonus below
    // comes from 49 and 50.
    m_ability = ByLevel(type, 37, 38, 39);
    m_abilitynext = NextByLevel(type, 38, 39);
    m_bonus = ByLevel(type, 48, 49, 50);
    m_bonusnext = NextByLevel(type, 49, 50);
}

void CUIPetChanceWindow::ReadValues(const CItemScript* type) {
    m_chance = ByLevel(type, 90, 91, 92);
    m_chancenext = NextByLevel(type, 91, 92);
    // Without a type, or outside levels 1 to 3, the amounts keep their last values, while the
    // chance and the bonus fall to 0.
    if (type && m_level >= 1 && m_level <= 3) {
        m_amount = ByLevel(type, 93, 94, 95);
        m_amountnext = NextByLevel(type, 94, 95);
    }
    m_bonus = ByLevel(type, 48, 49, 50);
    m_bonusnext = NextByLevel(type, 49, 50);
}

void CUIPetHealing::ReadValues(const CItemScript* type) {
    m_ability = ByLevel(type, 37, 38, 39);
    m_abilitynext = NextByLevel(type, 38, 39);
    // Each group of three attributes belongs to levels 1 to 3, so a level 1 pet has its HP in 90
    // and the next level's in 91, and its MP in 93 and 94.
    m_hp = ByLevel(type, 90, 91, 92);
    m_hpnext = NextByLevel(type, 91, 92);
    m_mp = ByLevel(type, 93, 94, 95);
    m_mpnext = NextByLevel(type, 94, 95);
    m_extra = ByLevel(type, 110, 111, 112);
    m_extranext = NextByLevel(type, 111, 112);
    m_bonus = ByLevel(type, 48, 49, 50);
    m_bonusnext = NextByLevel(type, 49, 50);
}

namespace {

// After the file name and the number of controls come control indexes that must match the layout
// file, since the base finds its controls only through them.
constexpr CUIPetAbilityWindow::Layout kPet2{"Pet_2.ui", 11, 3, 4, 7, 8, 9, 10, 6};
// Three more buttons, 6 to 8, sit in this layout for CUIPetTeleport, so the last five indexes are
// each three higher than in the others.
constexpr CUIPetAbilityWindow::Layout kPet1{"Pet_1.ui", 14, 3, 4, 10, 11, 12, 13, 9};
constexpr CUIPetAbilityWindow::Layout kPet3{"Pet_3.ui", 12, 3, 4, 7, 8, 9, 10, 6};
constexpr CUIPetAbilityWindow::Layout kPet8{"08_Pet.ui", 13, 3, 4, 7, 8, 9, 10, 6};

using Rows = std::vector<std::pair<std::string, int32_t>>;

// Builds one row from a heading, the name of the ability and a percentage; the callers pass 5034
// for the present level and 5037 for the next.
std::string SpeedLike(int32_t textFirst, int32_t x, int32_t value) {
    return PetText(textFirst) + " " + PetText(x) + " " + Fmt(" %d %% ", value) + " " + PetText(5042);
}

// Puts the closing rows in one order for the windows. The rebirth flag is passed in because
// CUIPetStat sets a stricter condition than the others.
void AddTail(Rows& rows, const CUIPetAbilityWindow& w, bool rebirth, const CUIPetAbilityWindow::Row& starve,
             const CUIPetAbilityWindow::Row& reborn, const CUIPetAbilityWindow::Row& status) {
    (void)w;
    rows.push_back(starve);
    if (rebirth) rows.push_back(reborn);
    rows.push_back(status);
}

}  // namespace

// Works only inside a member function, as it uses this object and its row methods.
#define PET_TAIL(rows)                                      \
    AddTail(rows, *this, m_RebirthRowMade, StarvationRow(), \
            RebirthRow(ItemPetEntity::GetItemPetItem(CPlayer::GetLocalPlayer())), StatusRow())

// 69 is the food kind this pet takes besides the common one, and 1800000 ms is a starting satiety
// of thirty minutes.
CUIPetSpeed::CUIPetSpeed(CUIPetMgr* owner) : CUIPetAbilityValueWindow(owner, kPet2, 69, 1800000) {
    if (m_Built) BuildAbilityText();
}

std::vector<CUIPetAbilityWindow::Row> CUIPetSpeed::ComposeRows() {
    // The values change only the text inside the rows, not their number, which keeps the refresh
    // by position in step.
    Rows rows{LevelRow(),
              {"", 13},
              {SpeedLike(5034, 5041, m_ability), 13},
              {BonusRow(8, m_bonus), 13},
              {SpeedLike(5037, 5041, m_abilitynext), 13},
              {BonusRow(21, m_bonusnext), 13}};
    PET_TAIL(rows);
    return rows;
}

CUIPetStrength::CUIPetStrength(CUIPetMgr* owner) : CUIPetAbilityValueWindow(owner, kPet2, 70, 1800000) {
    if (m_Built) BuildAbilityText();
}

std::vector<CUIPetAbilityWindow::Row> CUIPetStrength::ComposeRows() {
    // The same rows as in CUIPetSpeed, with text 5043 as the ability's name.
    Rows rows{LevelRow(),
              {"", 13},
              {SpeedLike(5034, 5043, m_ability), 13},
              {BonusRow(8, m_bonus), 13},
              {SpeedLike(5037, 5043, m_abilitynext), 13},
              {BonusRow(21, m_bonusnext), 13}};
    PET_TAIL(rows);
    return rows;
}

CUIPetLoot::CUIPetLoot(CUIPetMgr* owner) : CUIPetAbilityValueWindow(owner, kPet3, 94, 1800000) {
    if (m_Built) BuildAbilityText();
}

std::vector<CUIPetAbilityWindow::Row> CUIPetLoot::ComposeRows() {
    // The ability has no number here: the fixed text 1400026 stands in both rows, and only the
    // bonus changes with the level.
    Rows rows{LevelRow(),
              {"", 13},
              {PetText(5034) + " " + PetText(1400026), 13},
              {BonusRow(9, m_bonus), 13},
              {PetText(5037) + " " + PetText(1400026), 13},
              {BonusRow(22, m_bonusnext), 13},
              {"", 13}};
    PET_TAIL(rows);
    return rows;
}

void CUIPetLoot::Hide() {
    // The options window is opened from this one and is closed with it; the base Hide then
    // releases the food.
    if (m_petmgr && m_petmgr->m_winmgr && m_petmgr->m_winmgr->FindWindowById(kOptionsWindow))
        m_petmgr->m_winmgr->CloseWindowById(kOptionsWindow);
    CUIPetAbilityWindow::Hide();
}

bool CUIPetLoot::OnMemberClick(int index) {
    if (index != 11) return false;
    PetClick();
    // True ends the base's loop over the controls. The normal way out returns false, so the loop
    // goes on.
    if (IsPetCommandBlocked()) return true;
    if (m_petmgr && m_petmgr->m_winmgr && m_petmgr->m_winmgr->FindWindowById(kOptionsWindow))
        m_petmgr->m_winmgr->OpenWindowById(kOptionsWindow, 0);
    return false;
}

CUIPetStat::CUIPetStat(CUIPetMgr* owner) : CUIPetAbilityValueWindow(owner, kPet2, 154, 1800000) {
    if (m_Built) BuildAbilityText();
}

// The fitting food depends on the pet's own kind: 155 feeds only kind 150, 154 feeds the others,
// and common food feeds both. Without a pet item nothing is accepted, not even common food.
bool CUIPetStat::IsPetFood(const HalixItem& item) const {
    const HalixItem* pet = m_petmgr ? m_petmgr->GetPetItem() : nullptr;
    if (!pet) return false;
    const int32_t kind = item.GetAttribute(0), petKind = pet->GetAttribute(0);
    return (kind == 155 && petKind == 150) || (kind == 154 && petKind != 150) || kind == kCommonFood;
}

std::vector<CUIPetAbilityWindow::Row> CUIPetStat::ComposeRows() {
    Rows rows;
    // A pet with a single level gets neither the level row nor the rows about a next level.
    if (!m_onelevel) {
        rows.push_back(LevelRow());
        rows.push_back({"", 13});
    }
    rows.push_back(
        {PetText(5034) + " " + PetText(5091) + " " + Fmt(" +%d ", m_ability) + " " + PetText(5042), 13});
    rows.push_back({BonusRow(8, m_bonus), 13});
    if (!m_onelevel) {
        rows.push_back(
            {PetText(5037) + " " + PetText(5091) + " " + Fmt(" +%d ", m_abilitynext) + " " + PetText(5042),
             13});
        rows.push_back({BonusRow(21, m_bonusnext), 13});
    }
    const HalixItem* pet = m_petmgr ? m_petmgr->GetPetItem() : nullptr;
    // The value -1 stands for no pet and fails the test below, which lets through the same two
    // values of attribute 78 that the rebirth count window accepts.
    const int32_t limit = pet ? pet->GetAttribute(78) : -1;
    const bool rebirth = m_RebirthRowMade && pet && (limit == 0 || limit == 1000000);
    AddTail(rows, *this, rebirth, StarvationRow(),
            RebirthRow(ItemPetEntity::GetItemPetItem(CPlayer::GetLocalPlayer())), StatusRow());
    return rows;
}

CUIPetTeleport::CUIPetTeleport(CUIPetMgr* owner) : CUIPetAbilityValueWindow(owner, kPet1, 71, 1800000) {
    if (m_Built) BuildAbilityText();
}

std::vector<CUIPetAbilityWindow::Row> CUIPetTeleport::ComposeRows() {
    auto ability = [](int32_t first, int32_t value) {
        return PetText(first) + " " + PetText(5035) + " " + Fmt(" %d ", value) + " " + PetText(5036);
    };
    Rows rows{{PetText(5032) + Fmt(" %d ", m_level) + PetText(5033), 13},
              {"", 13},
              {ability(5034, m_ability), 13},
              {BonusRow(8, m_bonus), 13},
              {ability(5037, m_abilitynext), 13},
              {BonusRow(21, m_bonusnext), 13},
              {PetText(5035) + " " + HoursMinutesSeconds(CoolLeft()), 13},
              {"", 13}};
    PET_TAIL(rows);
    return rows;
}

void CUIPetTeleport::RequestTeleport() {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    // Refuses while the time since combat is still shorter than the time-out. With no local player
    // the check is passed over and the request goes out.
    if (local && local->GetOutOfCombatTime() < local->GetCombatTimeOut()) {
        PetAbilityChat(2115);
        return;
    }
    RequestItemPetTeleport();
}

void CUIPetTeleport::RequestPetAction010A() {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    // In a guild war zone the message is only a notice; the request is sent all the same.
    if (local && regions && regions->IsInGuildWarZone(local->GetPosition())) PetAbilityChat(2408);
    RequestItemPet010A();
}

void CUIPetTeleport::RequestPetPosition() {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (local && regions && regions->IsInGuildWarZone(local->GetPosition())) PetAbilityChat(2408);
    SendItemPetPosition();
}

// Takes buttons 6 to 8 only. A blocked command or a player in prison returns true and so ends the
// base's loop, while a request that was made returns false.
bool CUIPetTeleport::OnMemberClick(int index) {
    if (index < 6 || index > 8) return false;
    PetClick();
    if (IsPetCommandBlocked()) return true;
    if (index == 6) {
        const CPlayer* local = CPlayer::GetLocalPlayer();
        CRegionAttrMap* regions = GetRegionAttrMap();
        if (local && regions && regions->IsInPrison(local->GetPosition())) {
            PetAbilityChat(1900093, 12);
            return true;
        }
        RequestTeleport();
    } else if (index == 7) {
        RequestPetAction010A();
    } else {
        RequestPetPosition();
    }
    return false;
}

// The chance windows start at satiety 0, where the value windows start at thirty minutes.
CUIPetAttack::CUIPetAttack(CUIPetMgr* owner) : CUIPetChanceWindow(owner, kPet2, 127, 0) {
    if (m_Built) BuildAbilityText();
}

std::vector<CUIPetAbilityWindow::Row> CUIPetAttack::ComposeRows() {
    // The amount is kept in thousandths and shown with one decimal: 1500 gives 1.5, followed by
    // text 8012.
    auto amount = [](int32_t value) {
        return Blanks(8) + Fmt("%s %.1f%s %s", PetText(5076).c_str(), value * 0.001, PetText(8012).c_str(),
                               PetText(5075).c_str());
    };
    auto chance = [](int32_t first, int32_t value) {
        return Fmt("%s %s %d%% %s", PetText(first).c_str(), PetText(3026).c_str(), value,
                   PetText(5074).c_str());
    };
    Rows rows{LevelRow(),
              {"", 13},
              {chance(5034, m_chance), 13},
              {amount(m_amount), 13},
              {BonusRow(8, m_bonus), 13},
              {"", 13},
              {chance(5037, m_chancenext), 13},
              {amount(m_amountnext), 13},
              {BonusRow(8, m_bonusnext), 13}};
    PET_TAIL(rows);
    return rows;
}

CUIPetCritical::CUIPetCritical(CUIPetMgr* owner) : CUIPetChanceWindow(owner, kPet2, 125, 0) {
    if (m_Built) BuildAbilityText();
}

std::vector<CUIPetAbilityWindow::Row> CUIPetCritical::ComposeRows() {
    auto pct = [](int32_t a, int32_t value, int32_t b) {
        return Fmt("%s %d%% %s", PetText(a).c_str(), value, PetText(b).c_str());
    };
    // Chance and amount are both plain percentages here, unlike in CUIPetAttack, and the next
    // level's heading has a row to itself.
    Rows rows{
        LevelRow(),
        {"", 13},
        {Fmt("%s %s %d%% %s", PetText(5034).c_str(), PetText(5072).c_str(), m_chance, PetText(5074).c_str()),
         13},
        {Blanks(8) + pct(5073, m_amount, 5075), 13},
        {BonusRow(8, m_bonus), 13},
        {"", 13},
        {PetText(5037), 13},
        {Blanks(7) + pct(5072, m_chancenext, 5074), 13},
        {Blanks(7) + pct(5073, m_amountnext, 5075), 13},
        {BonusRow(7, m_bonusnext), 13}};
    PET_TAIL(rows);
    return rows;
}

CUIPetDamage::CUIPetDamage(CUIPetMgr* owner) : CUIPetChanceWindow(owner, kPet2, 126, 0) {
    if (m_Built) BuildAbilityText();
}

std::vector<CUIPetAbilityWindow::Row> CUIPetDamage::ComposeRows() {
    // Follows the rows of CUIPetCritical, but with one percentage row for each level.
    Rows rows{
        LevelRow(),
        {"", 13},
        {Fmt("%s %s %d%% %s", PetText(5034).c_str(), PetText(5077).c_str(), m_chance, PetText(5078).c_str()),
         13},
        {BonusRow(8, m_bonus), 13},
        {"", 13},
        {PetText(5037), 13},
        {Blanks(7) + Fmt("%s %d%% %s", PetText(5077).c_str(), m_chancenext, PetText(5078).c_str()), 13},
        {BonusRow(7, m_bonusnext), 13}};
    PET_TAIL(rows);
    return rows;
}

CUIPetHealing::CUIPetHealing(CUIPetMgr* owner) : CUIPetAbilityWindow(owner, kPet8, 153, 1800000) {
    if (!m_Built) return;
    // The auto-heal box starts unchecked; SetAutoHealOn and ToggleAutoHeal change it later
    // together with m_autoheal.
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(12))) box->SetChecked(false);
    BuildAbilityText();
}

std::vector<CUIPetAbilityWindow::Row> CUIPetHealing::ComposeRows() {
    // Equal values share one figure: 50 and 50 give "HP MP 50", while 50 and 30 give "HP 50, MP
    // 30,".
    auto hpmp = [](int32_t a, int32_t b) { return a == b ? Fmt("HP MP %d", a) : Fmt("HP %d, MP %d,", a, b); };
    Rows rows{LevelRow(),
              {"", 13},
              {PetText(5034) + " " + PetText(5092) + " " + Fmt(" %d %%,", m_ability) + " " +
                   hpmp(m_hp, m_mp) + " " + PetText(5093),
               13},
              {BonusRow(8, m_bonus), 13},
              {PetText(5037), 13},
              {PetText(5092) + " " + Fmt(" %d %%,", m_abilitynext) + " " + hpmp(m_hpnext, m_mpnext) + " " +
                   PetText(5093),
               13},
              {BonusRow(21, m_bonusnext), 13},
              {PetText(5093) + " " + PetText(8011) + " " + ": " + HoursMinutesSeconds(CoolLeft()), 13}};
    PET_TAIL(rows);
    return rows;
}

// Only brings the box and the flag into the on state and sends nothing, unlike ToggleAutoHeal.
void CUIPetHealing::SetAutoHealOn() {
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(12))) {
        box->SetChecked(true);
        m_autoheal = 1;
    }
}

void CUIPetHealing::ToggleAutoHeal() {
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(12))) {
        m_autoheal = m_autoheal ? 0 : 1;
        box->SetChecked(m_autoheal != 0);
    }
    // The send takes no argument, so the flag and the box are changed before it.
    SendItemPetAutoHeal();
}

bool CUIPetHealing::OnMemberClick(int index) {
    // Control 11 asks for healing with a click sound and control 12 switches auto-heal; both
    // return false, so the base's loop goes on.
    if (index == 11) {
        PetClick();
        RequestItemPetHealing();
    } else if (index == 12) {
        ToggleAutoHeal();
    }
    return false;
}
