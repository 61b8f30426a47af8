/*
 * Runs the window that spends one item to erase learned abilities. A drop on the item cell stores
 * the item's key and marks the item in use, the two check boxes set the mode, and the erase button
 * packs key, slot and mode into a request. The server's reply comes back through Unflat_1610,
 * which finds the window by id and lets it apply the result to the local player. ClearItem is the
 * common way out: cancel, failure and reply all go through it, so the in-use mark is lifted again.
 * Update asks for the window to close once neither skill effect is active.
 */
#include "windows/skill/CUIEraseAbility.h"

#include <cstring>
#include <vector>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"

namespace {

constexpr size_t kEraseStatBlockSize = 50;

CSkillSlotManager* EraseLocalSkills() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetSkillSlotManager() : nullptr;
}

void EraseSendEffectEnd(uint16_t skillId) {
    // The skill id travels low byte first: 4133 is 0x1025 and goes out as 25 10.
    uint8_t body[2] = {static_cast<uint8_t>(skillId), static_cast<uint8_t>(skillId >> 8)};
    SendItemMessage(0x1609, body, sizeof body);
}

}  // namespace

CUIEraseAbility::CUIEraseAbility(CUIWindowMgr* owner)
    : CUIGameWindow(owner, kWindowId, "CUIEraseAbility"), m_pOwner(owner) {
    LoadWindowLayout(*this, "Skill_DE_EraseAbility.ui");
    ArrangeControls();
}

CUIEraseAbility::~CUIEraseAbility() = default;

CUIEraseAbility* CUIEraseAbility::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIEraseAbility*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Looks the item up by key on each call, so an item deleted meanwhile gives null instead of a
// stale pointer. Callers must test the result.
HalixItem* CUIEraseAbility::GetItem() const {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots && !m_Item.IsNull() ? slots->FindItemByID2(m_Item) : nullptr;
}

bool CUIEraseAbility::BoxChecked(int control) const {
    const auto* box =
        dynamic_cast<const CUIControlCheckBox*>(const_cast<CUIEraseAbility*>(this)->GetControl(control));
    return box && box->IsChecked();
}

bool CUIEraseAbility::BoxEnabled(int control) const {
    const CUIControlBase* box = const_cast<CUIEraseAbility*>(this)->GetControl(control);
    return box && box->m_Enabled;
}

void CUIEraseAbility::SetBox(int control, bool checked) {
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(control))) box->SetChecked(checked);
}

// Returns the window to its empty state. The item is looked up before the key is reset, because
// the key is the way to reach the item and lift its in-use mark. With no item, the mode, key and
// boxes are still cleared.
void CUIEraseAbility::ClearItem() {
    m_Mode = 0;
    if (HalixItem* item = GetItem()) {
        if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->PlayItemSound(item->GetID().m_Type);
        item->SetInUse(false);
    }
    m_Item = HalixID2();
    SetBox(kMode1, false);
    SetBox(kMode2, false);
}

void CUIEraseAbility::SendEraseRequest() {
    if (!CPlayer::GetLocalPlayer()) return;
    const CSkillSlotManager* skills = EraseLocalSkills();
    // With no mode chosen nothing is sent: the item is released, the player gets text 9075 and the
    // window closes.
    if (m_Mode == 0) {
        ClearItem();
        const char* text = GameText(9075);
        Services().Chat().AddSystemMessage(text ? text : "", 12);
        if (m_pOwner) m_pOwner->CloseWindowById(kWindowId);
        return;
    }
    // The item may have gone since it was dropped here, so it is looked up again before its slot
    // is read.
    HalixItem* item = GetItem();
    if (!item) {
        ClearItem();
        CSkillSlotManager::ReportSkillError(-5);
        return;
    }
    // 0xFFFF stays in the request when neither effect is active. If both are, kSkillA wins.
    uint16_t skill = 0xFFFF;
    if (skills && skills->HasSkillEffect(kSkillA))
        skill = kSkillA;
    else if (skills && skills->HasSkillEffect(kSkillB))
        skill = kSkillB;
    // Request layout: skill id in bytes 0-1, item type in 2-5, item id in 6-9, then one byte each
    // for inventory, slot and mode, 13 in all.
    uint8_t body[13] = {};
    std::memcpy(body, &skill, 2);
    std::memcpy(body + 2, &m_Item.m_Type, 4);
    std::memcpy(body + 6, &m_Item.m_ID, 4);
    body[10] = static_cast<uint8_t>(item->GetInven());
    body[11] = static_cast<uint8_t>(item->GetSlot());
    body[12] = static_cast<uint8_t>(m_Mode);
    // A nonzero return means the send failed, so the item is released at once. After a successful
    // send it keeps its mark, which OnEraseResult lifts through ClearItem.
    if (SendItemMessage(0x160B, body, sizeof body) != 0) {
        ClientLog("ability erase: the request could not be sent");
        ClearItem();
    }
    if (m_pOwner) m_pOwner->CloseWindowById(kWindowId);
}

// Byte 0 is the result code, with 0 for success, and byte 1 the mode. The stat block fills bytes
// 2-51 and the free skill points bytes 52-53. A short record is ignored whole; a full one releases
// the item even when the code reports failure.
void CUIEraseAbility::OnEraseResult(const uint8_t* record, size_t size) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player || !record || size < kResultSize) return;
    if (record[0] == 0) {
        const int mode = record[1];
        if (CSkillSlotManager* skills = player->GetSkillSlotManager()) skills->ApplyAbilityErase(mode);
        player->ApplyStatBlock(record + 2, kEraseStatBlockSize);
        // Low byte first: 0x2C in byte 52 and 0x01 in byte 53 give 44 + 256 = 300 points.
        if (EntityStatRecord* stats = player->GetStats())
            stats->m_SkillPoints = static_cast<int16_t>(record[52] | record[53] << 8);
    }
    ClearItem();
}

// The return value steers the scan in OnLButtonUp: true lets it go on to later controls, false
// ends it.
bool CUIEraseAbility::TakeDrop(int control) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    if (!held) return false;
    if (held->GetInven() == 0) {
        mouse->ResetHeld();
        return false;
    }
    if (control != kItemCell) return true;
    // An item of the wrong kind also throws out the one already lying here, along with the chosen
    // mode.
    if (held->GetAttribute(kItemAttrKind) != kEraseItemKind) {
        CSkillSlotManager::ReportSkillError(-5);
        ClearItem();
        return false;
    }
    // Must come before the in-use test: the item lying here carries this window's own mark and
    // would otherwise be refused.
    if (held->GetID() == m_Item) return true;
    // Another request or window holds it.
    if (held->IsInUse()) return false;
    // The first item goes back before the second takes its place.
    if (HalixItem* old = GetItem()) old->SetInUse(false);
    if (const CItemScript* script = held->GetScript(); script && !script->m_Sound1.empty())
        Services().Sound().PlayInterfaceSound(script->m_Sound1.c_str());
    m_Item = held->GetID();
    held->SetInUse(true);
    return true;
}

bool CUIEraseAbility::OnLButtonDown() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        if (i == kTitle) GrabWindow(*this, m_GrabX, m_GrabY);
        return true;
    }
    return false;
}

bool CUIEraseAbility::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            switch (i) {
                case kClose:
                case kCloseB:
                    ClearItem();
                    Services().Sound().PlayInterfaceSound("click.wav");
                    if (m_pOwner) m_pOwner->CloseWindowById(kWindowId);
                    break;
                case kItemCell:
                    ClearItem();
                    break;
                case kErase:
                    SendEraseRequest();
                    break;
                case kMode1:
                    // The box is read after its own handler has run, so this is its state after
                    // the click. Unchecking mode 1 moves the choice to mode 2, or to no mode at
                    // all if that box is disabled.
                    if (BoxChecked(kMode1)) {
                        m_Mode = 1;
                        SetBox(kMode2, false);
                    } else if (BoxEnabled(kMode2)) {
                        m_Mode = 2;
                        SetBox(kMode2, true);
                    } else {
                        m_Mode = 0;
                    }
                    break;
                case kMode2:
                    // Unchecking mode 2 falls back to mode 1 without an enabled test, since Show
                    // disables only the mode 2 box.
                    if (BoxChecked(kMode2)) {
                        m_Mode = 2;
                        SetBox(kMode1, false);
                    } else {
                        m_Mode = 1;
                        SetBox(kMode1, true);
                    }
                    break;
                default:
                    break;
            }
            return true;
        }
        // A drop on another control, such as the title at index 0, returns true, so the scan can
        // still reach the item cell at index 4.
        if (control->OnLButtonUpInside() && !TakeDrop(i)) return false;
    }
    return false;
}

bool CUIEraseAbility::OnMouseMove() {
    const CUIControlBase* title = GetControl(kTitle);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (title && title->m_Pressed && input) {
        // The offset stored when the title was pressed keeps the window under the same point of
        // the cursor while it is dragged.
        int x = input->GetMouseX() - m_GrabX;
        int y = input->GetMouseY() - m_GrabY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        SetPosition(x, y);
    }
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return CUIBase::IsMouseOver();
}

void CUIEraseAbility::Update(float) {
    const CSkillSlotManager* skills = EraseLocalSkills();
    // One active effect is enough to keep the window open. Without a skill manager nothing is
    // decided.
    if (!skills || skills->HasSkillEffect(kSkillA) || skills->HasSkillEffect(kSkillB)) return;
    ClearItem();
    if (m_pOwner) m_pOwner->RequestCloseWindow(kWindowId);
}

void CUIEraseAbility::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    // The icon is drawn after the controls so that it lies on top of the cell.
    HalixItem* item = GetItem();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CUIControlBase* cell = GetControl(kItemCell);
    if (!item || !catalogue || !cell) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
        batcher.DrawTexture(icon, cell->m_X, cell->m_Y, 2);
}

void CUIEraseAbility::Show() {
    CUIBase::Show();
    CSkillSlotManager* skills = EraseLocalSkills();
    if (!skills) return;
    // The window needs one of the two skills to be learned and hides itself again otherwise.
    // kSkillA is preferred when both are.
    const LearnedSkill* learned = skills->FindSkill(kSkillA);
    if (!learned) learned = skills->FindSkill(kSkillB);
    if (!learned) {
        Hide();
        return;
    }
    // Mode 2 needs a level above zero, bonus included: level 0 with bonus 1 enables the box, 0
    // with 0 disables it.
    if (CUIControlBase* box = GetControl(kMode2))
        box->SetEnable(static_cast<uint8_t>(learned->m_Level + learned->m_BonusLevel) != 0);
    ClearItem();
}

void CUIEraseAbility::Hide() {
    CUIBase::Hide();
    const CSkillSlotManager* skills = EraseLocalSkills();
    if (!skills) return;
    // Hiding the window also ends the skill: an end message goes out for each of the two effects
    // still found on the player.
    for (uint16_t skill : {kSkillA, kSkillB})
        if (skills->FindSkillEffect(skill)) EraseSendEffectEnd(skill);
}

void CUIEraseAbility::SetPosition(int x, int y) {
    // The controls are arranged again after the move because they hold screen positions of their
    // own.
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

int Unflat_1610(CPacketReader* reader) {
    const std::vector<uint8_t> body =
        ReadItemReplyBody(reader, CUIEraseAbility::kResultSize, "ability erase");
    // An empty body means there is no usable reply, and the window is left as it is.
    if (body.empty()) return 0;
    if (CUIEraseAbility* window = CUIEraseAbility::Find()) window->OnEraseResult(body.data(), body.size());
    return 0;
}

int RegisterResetWindowMessages() {
    // The point reset composition and the NPC skill and stat resets send these.
    static const uint16_t kSent[] = {0x1416, 0x1817, 0x181B};
    MarkSentMessages("skill windows: point and ability resets", kSent);
    static const MessageFunctions kFunctions[] = {
        {0x1610, nullptr, nullptr, "Unflat_1610", Unflat_1610},
    };
    return RegisterMessageFunctions(kFunctions);
}
