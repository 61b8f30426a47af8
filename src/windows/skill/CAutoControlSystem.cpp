/*
 * Runs the settings window of automatic hunting and carries out its timed actions. Mouse events
 * press a control, drag a slot icon or drop a held skill or potion on a slot. Options are bits in
 * m_Options, while intervals and thresholds are read from the edit boxes whenever they are needed.
 * Start turns the intervals into due times, sets the flags on the local player and sends the
 * settings; CAutoBattleMgr then calls the slot and threshold methods from its frame loop while the
 * run lasts.
 */
#include "windows/skill/CAutoControlSystem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/SkillTables.h"
#include "net/CDisposer.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CIconBase.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/skill/CAutoBattleMgr.h"

namespace {

constexpr int kAutoIconSize = 32;
constexpr int kAutoNoticeKind = 12;
constexpr int32_t kAutoFirstGuildSkill = 36865, kAutoLastGuildSkill = 36939;
// The kinds a potion slot accepts. The refused kind below is separate because it brings a chat
// notice, while other kinds are turned down silently.
constexpr int32_t kAutoPotionKinds[] = {24, 25, 26, 27, 82, 83, 84};
constexpr int32_t kAutoRefusedPotionKind = 81;
// Added to the first due time of skills and potions in Start and to each later skill due time, but
// not to later potion due times.
constexpr float kAutoStartDelay = 2.0f;

// Shows nothing when the text table is absent or the text is missing or empty.
void AutoChat(int32_t textId) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(textId) : nullptr;
    if (text && *text) Services().Chat().AddSystemMessage(text, kAutoNoticeKind);
}

void AutoSound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

CSkillSlotManager* AutoLocalSkills() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetSkillSlotManager() : nullptr;
}

bool AutoIsPotionKind(int32_t kind) {
    for (int32_t k : kAutoPotionKinds)
        if (k == kind) return true;
    return false;
}

// The due times are floats on the same clock that CAutoBattleMgr::RunFrame reads, so the two can
// be compared directly.
float AutoNow() {
    return static_cast<float>(GetPerformanceTime());
}

}  // namespace

CAutoControlSystem::CAutoControlSystem(CAutoBattleMgr* owner) : CUIBase(kWindowId), m_pOwner(owner) {
    if (!LoadCountedLayout(*this, "07_Auto1.ui", kControlCount)) return;
    for (int n = 0; n < kSkillSlots; ++n) m_SkillCells.push_back(GetControl(kFirstSkillCell + n));
    // The order fixes the potion index used everywhere: 0 is HP and 1 is MP.
    m_PotionCells = {GetControl(kHpCell), GetControl(kMpCell)};
    struct Box {
        int control;
        int limit;
        const char* text;
    };
    std::vector<Box> boxes;
    for (int n = 0; n < kSkillSlots; ++n) boxes.push_back({kFirstSkillInterval + n, 4, "0"});
    boxes.insert(
        boxes.end(),
        {{kHpThreshold, 3, "0"}, {kMpThreshold, 3, "0"}, {kHpInterval, 4, "0"}, {kMpInterval, 4, ""}});
    for (const Box& box : boxes) {
        CUIControlEditBox* edit = EditBox(box.control);
        if (!edit) continue;
        // The edit control is created before the text is set because SetEditText skips a box that
        // has none.
        edit->CreateEditControl(1, edit->m_X, edit->m_Y, edit->m_Width, edit->m_Height, box.limit);
        SetEditText(box.control, box.text);
    }
}

CAutoControlSystem::~CAutoControlSystem() = default;

CUIControlEditBox* CAutoControlSystem::EditBox(int control) const {
    return dynamic_cast<CUIControlEditBox*>(GetControl(control));
}

void CAutoControlSystem::SetEditText(int control, const std::string& text) {
    CUIControlEditBox* box = EditBox(control);
    if (EditControlClass* input = box ? box->GetEditControl() : nullptr) input->SetText(text);
}

// Turns bad input into 0, which callers treat as "not set": "30" gives 30, "12x" gives 12, and
// "abc" or "-5" gives 0. strtol clamps an overflow to LONG_MAX, which equals INT32_MAX where long
// has 32 bits, so the upper bound rejects that as well.
int32_t CAutoControlSystem::ReadEditValue(int control) const {
    const CUIControlEditBox* box = EditBox(control);
    if (!box) return 0;
    char text[1024] = {};
    box->GetText(text);
    const long value = std::strtol(text, nullptr, 10);
    return value > 0 && value < INT32_MAX ? static_cast<int32_t>(value) : 0;
}

void CAutoControlSystem::StepEditValue(int control, bool up) {
    const CUIControlEditBox* box = EditBox(control);
    if (!box) return;
    char text[1024] = {};
    box->GetText(text);
    long v = std::strtol(text, nullptr, 10);
    // A value far out of range counts as 0, so one step up from 200000 gives 10.
    if (v > 100000 || v < -100000) v = 0;
    if (up) {
        // The test is made before the addition: 7200 still becomes 7210, and from there the value
        // no longer rises.
        if (v <= 7200) v += 10;
    } else if (v > 0) {
        v -= 10;
    }
    SetEditText(control, std::to_string(v));
}

// Copies the state of the check box into the option bit rather than flipping the bit, so the two
// cannot drift apart. It must therefore run after the box has handled the click. Returns the new
// state, or false if the control is no check box.
bool CAutoControlSystem::ToggleOption(int control, int bit) {
    const auto* box = dynamic_cast<const CUIControlCheckBox*>(GetControl(control));
    if (!box) return false;
    if (box->IsChecked()) {
        m_Options |= 1u << bit;
        return true;
    }
    m_Options &= ~(1u << bit);
    return false;
}

// Both flags are needed. When the player dies only m_Running is cleared, so the settings can be
// edited again although the player's flag stays set.
bool CAutoControlSystem::BlockedWhileRunning() const {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    return player && player->m_AutoRunning && m_Running;
}

bool CAutoControlSystem::OnLButtonDown() {
    // Filled slots are tried before the ordinary controls, so that pressing an icon begins a drag.
    // An empty slot is passed over here.
    for (int n = 0; n < kSkillSlots; ++n) {
        CUIControlBase* cell = m_SkillCells[static_cast<size_t>(n)];
        if (m_SkillIcons[static_cast<size_t>(n)] && cell && cell->OnLButtonDown()) {
            m_PressedSkill = n;
            return true;
        }
    }
    for (int n = 0; n < kPotionSlots; ++n) {
        CUIControlBase* cell = m_PotionCells[static_cast<size_t>(n)];
        if (m_PotionIcons[static_cast<size_t>(n)] && cell && cell->OnLButtonDown()) {
            // Potions are numbered 10 and 11 so that one held-entry number can stand for either a
            // skill slot or a potion slot. OnMouseMove and ClearPotionSlot rely on the same
            // numbering.
            m_PressedPotion = 10 + n;
            return true;
        }
    }
    m_PressedSkill = m_PressedPotion = -1;
    // During a run only the controls before kFirstSkillCheck react, so the order of the controls
    // in the layout decides what stays usable.
    const int limit = BlockedWhileRunning() ? kFirstSkillCheck : GetControlCount();
    for (int i = 0; i < limit; ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        if (i == kTitle) {
            const InputDeviceClass* input = InputDeviceClass::GetInstance();
            if (input) {
                // Keeps the distance from the window corner to the mouse. Grabbed at x = 150 with
                // the window at 100, the offset is 50, and a move of the mouse to 170 asks for
                // position 120.
                m_GrabX = input->GetMouseX() - m_X;
                m_GrabY = input->GetMouseY() - m_Y;
            }
        }
        return true;
    }
    return false;
}

bool CAutoControlSystem::OnMouseMove() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const CUIControlBase* title = GetControl(kTitle);
    if (title && title->m_Pressed && input) {
        int x = input->GetMouseX() - m_GrabX;
        int y = input->GetMouseY() - m_GrabY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        // The owner moves itself and then calls SetPosition on this window; moving only this one
        // would leave the owner's position behind.
        if (m_pOwner)
            m_pOwner->SetPosition(x, y);
        else
            SetPosition(x, y);
    }
    CIconBase* pressed = nullptr;
    int held = -1;
    // The icon is tested as well as the number, because the slot may have been emptied since the
    // button was pressed.
    if (IsDraggingSkillSlot() && m_SkillIcons[static_cast<size_t>(m_PressedSkill)]) {
        pressed = m_SkillIcons[static_cast<size_t>(m_PressedSkill)].get();
        held = m_PressedSkill;
    } else if ((m_PressedPotion == 10 || m_PressedPotion == 11) &&
               m_PotionIcons[static_cast<size_t>(m_PressedPotion - 10)]) {
        pressed = m_PotionIcons[static_cast<size_t>(m_PressedPotion - 10)].get();
        held = m_PressedPotion;
    }
    if (pressed) {
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetHeldAutoControlEntry(held);
        if (auto& setImage = CIconBase::Hooks().setCursorImage) setImage(pressed->GetNormalImage());
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CAutoControlSystem::OnLButtonUp() {
    const bool blocked = BlockedWhileRunning();
    for (int i = 0; i < GetControlCount(); ++i) {
        // Reaching this index during a run means no earlier control took the release. Returning
        // here also keeps DropOnSlots from being reached, so slots cannot be refilled by a drop
        // while hunting.
        if (blocked && i >= kFirstSkillCheck) {
            AutoChat(kRunningText);
            return false;
        }
        CUIControlBase* control = GetControl(i);
        if (control && control->OnLButtonUp()) return ActOnControl(i);
    }
    return DropOnSlots();
}

bool CAutoControlSystem::ActOnControl(int index) {
    if (index == kClose || index == kClose2) {
        AutoSound("click.wav");
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
            windows->CloseWindowById(CAutoBattleMgr::kWindowId);
    } else if (index == kStart) {
        AutoSound("click.wav");
        Start();
    } else if (index == kStop) {
        Stop();
    } else if (index >= kFirstSkillCheck && index < kFirstSkillCheck + kSkillSlots) {
        AutoSound("click.wav");
        // The bit has to be 1 + n, the one UseSkillSlot and BuildSettings test for slot n.
        // Subtracting 4 gives that only while kFirstSkillCheck is 5, so a change to the control
        // numbers must be carried over here.
        ToggleOption(index, index - 4);
    } else if (index >= kFirstStepper && index < kFirstStepper + 2 * kSkillSlots) {
        AutoSound("click.wav");
        // The steppers come in pairs, up and then down, for each skill. Offset 5 gives 5 / 2 = 2,
        // the third interval box, and the odd remainder means down.
        StepEditValue(kFirstSkillInterval + (index - kFirstStepper) / 2, (index - kFirstStepper) % 2 == 0);
    } else if (index == kAutoTargetCheck || index == kAutoAttackCheck || index == kAutoPickUpCheck ||
               index == kHpPotionCheck || index == kMpPotionCheck) {
        AutoSound("click.wav");
        const int bit = index == kAutoTargetCheck   ? kBitAutoTarget
                        : index == kAutoAttackCheck ? kBitAutoAttack
                        : index == kAutoPickUpCheck ? kBitAutoPickUp
                        : index == kHpPotionCheck   ? kBitHpPotion
                                                    : kBitMpPotion;
        ToggleOption(index, bit);
    } else if (index == kHpUp || index == kHpDown) {
        AutoSound("click.wav");
        StepEditValue(kHpInterval, index == kHpUp);
    } else if (index == kMpUp || index == kMpDown) {
        AutoSound("click.wav");
        StepEditValue(kMpInterval, index == kMpUp);
    }
    return true;
}

// An interval of 30 started at time 100 is first due at 30 + 100 + 2 = 132. A slot whose interval
// reads 0 is given no new due time.
void CAutoControlSystem::Start() {
    const float now = AutoNow();
    for (int n = 0; n < kSkillSlots; ++n)
        if (const int32_t interval = ReadEditValue(kFirstSkillInterval + n); interval > 0)
            m_SkillTimes[static_cast<size_t>(n)] = static_cast<float>(interval) + now + kAutoStartDelay;
    for (int n = 0; n < kPotionSlots; ++n)
        if (const int32_t interval = ReadEditValue(kHpInterval + n); interval > 0)
            m_PotionTimes[static_cast<size_t>(n)] = static_cast<float>(interval) + now + kAutoStartDelay;
    // The player's flags are set before SendSettings because BuildSettings reads m_AutoRunning
    // from the player. The cycle in CAutoBattleMgr reads the three option copies, not m_Options,
    // so changes to the boxes reach it only through Start.
    if (CPlayer* player = CPlayer::GetLocalPlayer()) {
        player->m_AutoTarget = HasOption(kBitAutoTarget);
        player->m_AutoAttack = HasOption(kBitAutoAttack);
        player->m_AutoPickUp = HasOption(kBitAutoPickUp);
        player->m_AutoRunning = 1;
    }
    m_Running = 1;
    SendSettings();
    AutoChat(kStartedText);
}

void CAutoControlSystem::Stop() {
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->m_AutoRunning = 0;
    m_Running = 0;
    // Sets the due times to 0, the value RunFrame skips, so nothing left from this run is due in
    // the next one.
    ClearTimers();
    AutoChat(kStoppedText);
}

void CAutoControlSystem::ClearTimers() {
    m_SkillTimes.fill(0.0f);
    m_PotionTimes.fill(0.0f);
}

// The order and width of the writes are the message format, so fields must not be moved or resized
// on their own. Without a local player the running flag goes out as 0.
std::vector<uint8_t> CAutoControlSystem::BuildSettings() const {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    ByteWriter w;
    w.U8(player ? player->m_AutoRunning : 0).I32(1);
    w.U8(HasOption(kBitAutoTarget)).U8(HasOption(kBitAutoAttack)).U8(HasOption(kBitAutoPickUp));
    // Adding n to the HP constants works only while the MP option bit, threshold box and interval
    // box each directly follow their HP counterpart.
    for (int n = 0; n < kPotionSlots; ++n) {
        // An empty slot is sent with a default key, so the fields after it keep their places.
        const HalixID2 key = m_PotionIcons[static_cast<size_t>(n)]
                                 ? m_PotionIcons[static_cast<size_t>(n)]->GetKey()
                                 : HalixID2();
        w.U8(HasOption(kBitHpPotion + n)).U32(key.m_Type).U32(key.m_ID);
        w.I16(static_cast<int16_t>(ReadEditValue(kHpThreshold + n))).I32(ReadEditValue(kHpInterval + n));
    }
    for (int n = 0; n < kSkillSlots; ++n)
        w.U8(HasOption(1 + n))
            .U16(static_cast<uint16_t>(m_SkillIds[static_cast<size_t>(n)] & 0xFFFF))
            .I32(ReadEditValue(kFirstSkillInterval + n));
    std::vector<uint8_t> bytes = w.Bytes();
    // SendProtocol gets a pointer without a length, so the buffer is brought to the full message
    // size here, with zeros at the end.
    bytes.resize(kSettingsSize, 0);
    return bytes;
}

void CAutoControlSystem::SendSettings() {
    const std::vector<uint8_t> settings = BuildSettings();
    CDisposer* disposer = CDisposer::GetInstance();
    // Any result other than 0 counts as not sent. Start does not look at the outcome, so the hunt
    // runs locally either way.
    if (!disposer || disposer->SendProtocol(kSettingsMessage, settings.data()) != 0)
        ClientLogOnce("auto-hunt.settings", "automatic hunting: the settings (0x1A1B) were not sent");
}

// Returns false, with the slot unchanged, for a bad index, a skill the player has not learned or a
// guild skill whose m_Enabled is below 2. On success the new icon replaces the one already there.
bool CAutoControlSystem::PlaceSkill(int n, int32_t skillId) {
    if (n < 0 || n >= kSkillSlots) return false;
    CSkillSlotManager* skills = AutoLocalSkills();
    LearnedSkill* skill = skills ? skills->FindSkill(static_cast<uint32_t>(skillId)) : nullptr;
    if (!skill) return false;
    if (skillId >= kAutoFirstGuildSkill && skillId <= kAutoLastGuildSkill && skill->m_Enabled < 2)
        return false;
    const CUIControlBase* cell = m_SkillCells[static_cast<size_t>(n)];
    auto icon =
        std::make_unique<CSkillIcon>(nullptr, 0, 0, kAutoIconSize, kAutoIconSize, skill->m_Identity.m_Type,
                                     skill->m_Identity.m_ID, skill, skillId);
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const ResHandle image = textures ? textures->GetSkillIcon(static_cast<uint32_t>(skillId)) : ResHandle();
    icon->SetImages(image, image);
    if (cell) icon->SetPosition(cell->m_X, cell->m_Y);
    // The number is stored beside the icon because BuildSettings and the name text in Draw use
    // m_SkillIds, while UseSkillSlot uses the icon.
    m_SkillIds[static_cast<size_t>(n)] = skillId;
    m_SkillIcons[static_cast<size_t>(n)] = std::move(icon);
    return true;
}

// The slot refers to the item by its key and does not own it; a refused item leaves the current
// icon in place.
bool CAutoControlSystem::PlacePotion(int n, HalixItem* item) {
    if (n < 0 || n >= kPotionSlots || !item) return false;
    const int32_t kind = item->GetAttribute(kItemAttrKind);
    if (kind == kAutoRefusedPotionKind) {
        AutoChat(kWrongPotionText);
        return false;
    }
    if (!AutoIsPotionKind(kind)) return false;
    const HalixID2 key = item->GetID();
    auto icon =
        std::make_unique<CItemIcon>(nullptr, 0, 0, kAutoIconSize, kAutoIconSize, key.m_Type, key.m_ID, item);
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const ResHandle image = catalogue ? catalogue->GetItemIconHandle(item) : ResHandle();
    icon->SetImages(image, image);
    if (const CUIControlBase* cell = m_PotionCells[static_cast<size_t>(n)])
        icon->SetPosition(cell->m_X, cell->m_Y);
    m_PotionIcons[static_cast<size_t>(n)] = std::move(icon);
    return true;
}

// Returns true only if something was placed. On every other path the mouse keeps what it holds, so
// the caller must not assume the drag is over.
bool CAutoControlSystem::DropOnSlots() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return false;
    bool placed = false;
    for (int n = 0; n < kSkillSlots && !placed; ++n) {
        CUIControlBase* cell = m_SkillCells[static_cast<size_t>(n)];
        if (!cell || !cell->OnLButtonUpInside()) continue;
        AutoSound("pickup.wav");
        // The sound has already played at this point, so it is heard for a release on a slot even
        // if the held object does not fit.
        if (mouse->GetHeldKind() != CMouseHandler::kHeldSkill) continue;
        if (!PlaceSkill(n, mouse->m_HeldSkill)) return false;
        placed = true;
    }
    for (int n = 0; n < kPotionSlots && !placed; ++n) {
        CUIControlBase* cell = m_PotionCells[static_cast<size_t>(n)];
        if (!cell || !cell->OnLButtonUpInside()) continue;
        AutoSound("pickup.wav");
        HalixItem* item = mouse->GetHeldItem();
        if (!item) continue;
        // Tested here as well as in PlacePotion so that the drop ends at once; letting PlacePotion
        // refuse it would carry on with the next cell.
        if (item->GetAttribute(kItemAttrKind) == kAutoRefusedPotionKind) {
            AutoChat(kWrongPotionText);
            return false;
        }
        placed = PlacePotion(n, item);
    }
    if (!placed) return false;
    // Reached only after a successful placement, so a refused object stays on the mouse.
    mouse->ResetHeld();
    if (CMouseCursor* cursor = CMouseCursor::GetInstance()) cursor->SetCursorKind(1);
    return true;
}

// Looks the item up again by its key, because the stored pointer may no longer match the bag. If
// the item is gone the pointer becomes null but the icon and its key stay, so the slot works again
// once that key is found. Callers must pass a valid index.
HalixItem* CAutoControlSystem::RefreshPotion(int n) {
    CItemIcon* icon = m_PotionIcons[static_cast<size_t>(n)].get();
    if (!icon) return nullptr;
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    icon->m_pItem = items ? items->FindItemByID2(icon->GetKey()) : nullptr;
    return icon->m_pItem;
}

void CAutoControlSystem::UseSkillSlot(int n) {
    if (n < 0 || n >= kSkillSlots || !HasOption(1 + n)) return;
    CSkillIcon* icon = m_SkillIcons[static_cast<size_t>(n)].get();
    if (!icon) return;
    CSkillSlotManager* skills = AutoLocalSkills();
    // The skill is looked up at each use instead of trusting the pointer stored when the icon was
    // placed; a skill no longer known is not used.
    LearnedSkill* skill = skills ? skills->FindSkill(static_cast<uint32_t>(icon->m_SkillId)) : nullptr;
    icon->m_pSkill = skill;
    CPlayer* player = CPlayer::GetLocalPlayer();
    // For a skill whose valueD is 0 the player becomes the pending target. This has to happen
    // before Use, which would otherwise run with the earlier target.
    if (skill && player)
        if (const SkillInfo* info = FindSkillInfo(static_cast<uint16_t>(icon->m_SkillId));
            info && info->valueD == 0)
            player->GetBioticTarget().SetPendingTarget(player->GetID());
    if (skill) icon->Use();
    // Set again even if the skill was not used, so a failed attempt waits for the next interval
    // instead of repeating every frame. With interval 30 at time 100 the next use is due at 132.
    if (const int32_t interval = ReadEditValue(kFirstSkillInterval + n); interval > 0)
        m_SkillTimes[static_cast<size_t>(n)] = AutoNow() + static_cast<float>(interval) + kAutoStartDelay;
}

void CAutoControlSystem::UsePotionSlot(int n) {
    if (n < 0 || n >= kPotionSlots || !HasOption(kBitHpPotion + n)) return;
    CItemIcon* icon = m_PotionIcons[static_cast<size_t>(n)].get();
    if (!icon) return;
    // RefreshPotion comes first so that Use works on the item now in the bag. If the potion is
    // missing or cooling down this turn is dropped, and the next one follows a full interval
    // later.
    if (RefreshPotion(n) && icon->IsCoolDownOver()) icon->Use();
    if (const int32_t interval = ReadEditValue(kHpInterval + n); interval > 0)
        m_PotionTimes[static_cast<size_t>(n)] = AutoNow() + static_cast<float>(interval);
}

// Slot 0 compares HP and slot 1 MP with a percentage of the maximum. This needs the slot's option
// bit but no interval, and a percentage of 0 switches it off.
void CAutoControlSystem::CheckPotionThreshold(int n) {
    if (n < 0 || n >= kPotionSlots || !HasOption(kBitHpPotion + n)) return;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return;
    const int32_t max = n == 0 ? player->GetMaxHP() : player->GetMaxMP();
    const int32_t cur = n == 0 ? player->GetHP() : player->GetMP();
    const int32_t percent = ReadEditValue(kHpThreshold + n);
    if (percent == 0) return;
    // Calculated in double and cut to a whole number: 33 percent of 50 is 16.5 and becomes 16. A
    // value of 15 then uses the potion and 16 does not.
    const auto threshold =
        static_cast<int64_t>(static_cast<double>(percent) * 0.01 * static_cast<double>(max));
    if (cur >= threshold) return;
    CItemIcon* icon = m_PotionIcons[static_cast<size_t>(n)].get();
    // The cooldown test matters because this runs every frame while the value is low; without it
    // Use would be called again on each of them.
    if (icon && RefreshPotion(n) && icon->IsCoolDownOver()) icon->Use();
}

void CAutoControlSystem::ClearSkillSlot(int n) {
    if (n < 0 || n >= kSkillSlots || !m_SkillIcons[static_cast<size_t>(n)]) return;
    m_SkillIcons[static_cast<size_t>(n)].reset();
    // Ends a drag that began on this slot, so OnMouseMove stops offering the removed icon.
    m_PressedSkill = -1;
    m_SkillIds[static_cast<size_t>(n)] = 0;
}

// Takes the held-entry numbers 10 and 11, not the slot indexes 0 and 1 used by the other potion
// methods; other numbers are ignored.
void CAutoControlSystem::ClearPotionSlot(int n) {
    if (n != 10 && n != 11) return;
    if (!m_PotionIcons[static_cast<size_t>(n - 10)]) return;
    m_PotionIcons[static_cast<size_t>(n - 10)].reset();
    m_PressedPotion = -1;
}

void CAutoControlSystem::RemoveSkillSlots(const HalixID2& skillKey) {
    for (auto& icon : m_SkillIcons)
        if (icon && icon->GetKey() == skillKey) icon.reset();
}

// Moves a slot from one item to another, or empties it when there is no replacement. Key and
// pointer change together, because RefreshPotion searches by key and would otherwise go back to
// the old item.
void CAutoControlSystem::ReplacePotionItem(const HalixID2& item, HalixItem* replacement) {
    for (int n = 0; n < kPotionSlots; ++n) {
        auto& icon = m_PotionIcons[static_cast<size_t>(n)];
        if (!icon || icon->GetKey() != item) continue;
        if (replacement) {
            icon->m_KeyWord1 = replacement->GetID().m_Type;
            icon->m_KeyWord2 = replacement->GetID().m_ID;
            icon->m_pItem = replacement;
        } else {
            icon.reset();
        }
    }
}

void CAutoControlSystem::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    CIconBase* hovered = nullptr;
    for (auto& icon : m_SkillIcons)
        if (icon) {
            if (input && icon->HitTest(input->GetMouseX(), input->GetMouseY())) hovered = icon.get();
            icon->DrawIcon(false);
        }
    // A potion that is no longer in the bag is not drawn and cannot be hovered, but its slot
    // remains assigned.
    for (int n = 0; n < kPotionSlots; ++n)
        if (CItemIcon* icon = m_PotionIcons[static_cast<size_t>(n)].get(); icon && RefreshPotion(n)) {
            if (input && icon->HitTest(input->GetMouseX(), input->GetMouseY())) hovered = icon;
            icon->DrawIcon(false);
        }
    CSkillSlotManager* skills = AutoLocalSkills();
    for (int n = 0; n < kSkillSlots; ++n) {
        auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kFirstSkillName + n));
        if (!name) continue;
        // The name is worked out anew on each draw and is blank for an empty slot or a skill the
        // player no longer has.
        const int32_t id = m_SkillIds[static_cast<size_t>(n)];
        const SkillInfo* info = id != 0 && skills && skills->FindSkill(static_cast<uint32_t>(id))
                                    ? FindSkillInfo(static_cast<uint16_t>(id))
                                    : nullptr;
        // The length is bounded by the array size, so a name that fills textA without a
        // terminating zero is still read correctly.
        name->SetText(info ? std::string(info->textA, strnlen(info->textA, sizeof info->textA))
                           : std::string());
    }
    // A skill icon carries 31 in the upper half of its first key word and the skill number in the
    // lower half: 31 * 65536 + 500 = 2032116 stands for skill 500. Icons with another upper half
    // get no tooltip here.
    if (hovered && (hovered->m_KeyWord1 >> 16) == 31 && skills) {
        const uint32_t id = hovered->m_KeyWord1 & 0xFFFF;
        if (const LearnedSkill* skill = skills->FindSkill(id)) {
            // Guild skills, numbers 36865 to 36939 with both ends included, have a tooltip builder
            // of their own.
            if (static_cast<int32_t>(id) >= kAutoFirstGuildSkill &&
                static_cast<int32_t>(id) <= kAutoLastGuildSkill)
                skills->BuildGuildSkillTooltip(id);
            else
                skills->BuildSkillTooltip(id, skill);
        }
    }
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CAutoControlSystem::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    // Must run before the loops below, which copy the positions of the cells to the icons; in the
    // other order the icons would stay one move behind.
    ArrangeControls();
    for (int n = 0; n < kSkillSlots; ++n)
        if (auto& icon = m_SkillIcons[static_cast<size_t>(n)]; icon && m_SkillCells[static_cast<size_t>(n)])
            icon->SetPosition(m_SkillCells[static_cast<size_t>(n)]->m_X,
                              m_SkillCells[static_cast<size_t>(n)]->m_Y);
    for (int n = 0; n < kPotionSlots; ++n)
        if (auto& icon = m_PotionIcons[static_cast<size_t>(n)]; icon && m_PotionCells[static_cast<size_t>(n)])
            icon->SetPosition(m_PotionCells[static_cast<size_t>(n)]->m_X,
                              m_PotionCells[static_cast<size_t>(n)]->m_Y);
}

bool CAutoControlSystem::IsMouseOver() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInside(input->GetMouseX(), input->GetMouseY());
}
