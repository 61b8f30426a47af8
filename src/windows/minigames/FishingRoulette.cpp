/*
 * Holds a won item back while a wheel of eight slots spins, then puts it into the inventory.
 * DeliverFishingPrize is the way in: it calls Start, which works out the prize slot, resets the
 * timers and opens the window, or it skips the wheel. Update moves the current slot through a fast
 * phase, a slow phase and a wait, and Draw shows that state. Deliver hands the record over, called
 * by Update after the wait or by a click on the prize. The prize is known before the first step,
 * so the animation has no influence on what is won.
 */
#include "windows/minigames/FishingRoulette.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/ServiceHub.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "render/HalixTexture.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIIMECommon.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/BaccaratPageKit.h"

namespace {

// Pointer rotation for each slot. The values turn negative after slot 4 and climb back towards 0,
// so the wrap from slot 7 to slot 0 is one more step of 0.75.
constexpr float kSlotAngles[CUIFishingRoulette::kSlots] = {0.0f, 0.75f,  1.5f,  2.25f,
                                                           3.1f, -2.25f, -1.5f, -0.75f};
constexpr int32_t kItemKindAttr = 0;
constexpr int kRouletteLayer = 2;
// Indexed by slot, like the angles and the first eight controls. SlotOfKind returns these same
// indices, so a change of order must be made in all of them.
constexpr const char* kRouletteSlotPictures[CUIFishingRoulette::kSlots] = {
    "\\bitmaps\\item\\Enchant_O_Leaf.gtx", "\\bitmaps\\item\\W_DDG_a.gtx",
    "\\bitmaps\\item\\Skill_Stone_32.gtx", "\\bitmaps\\item\\leathertunic.gtx",
    "\\bitmaps\\item\\jclawa.gtx",         "\\bitmaps\\item\\Etc_lesser_hp.gtx",
    "\\bitmaps\\item\\Quick_Item.gtx",     "\\bitmaps\\item\\W_SLD_le_i.gtx"};

float FastDelay(float spinTime) {
    static constexpr float kDelays[6] = {0.1f, 0.1f, 0.2f, 0.2f, 0.25f, 0.8f};
    if (spinTime > 5.0f) return 0.25f;
    const int second = static_cast<int>(spinTime);
    return kDelays[second < 0 ? 0 : second > 5 ? 5 : second];
}

void Tick() {
    Services().Sound().PlayInterfaceSound("FishingGame\\v_rullet02.wav");
}

}  // namespace

CUIFishingRoulette::CUIFishingRoulette(CUIWindowMgr* windows) : CUIBase(kWindowId), m_winmgr(windows) {
    LoadCountedLayout(*this, kLayoutFile, kControlCount);
    // Draw paints the pointer's texture itself, turned by m_angle, so the control stays hidden.
    if (CUIControlBase* pointer = GetControl(kPointer)) pointer->SetVisible(false);
    // Without a texture manager the list stays empty, and Draw then leaves out the slot pictures
    // because it wants exactly eight handles.
    if (CUITextureMgr* textures = CUITextureMgr::GetInstance())
        for (const char* picture : kRouletteSlotPictures)
            m_slottextures.push_back(
                textures->LoadTexture(textures->GetProgramFolder() + picture, CUITextureMgr::kLoadParameter));
}

// Defined here, where HalixItem is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete the item.
CUIFishingRoulette::~CUIFishingRoulette() = default;

CUIFishingRoulette* CUIFishingRoulette::Find(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CUIFishingRoulette*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Any kind not listed falls to slot 6, so the result is a valid slot index for every input. Kind
// 25 gives 5, kind 18 gives 7 and kind 60 gives 6.
int32_t CUIFishingRoulette::SlotOfKind(int32_t kind) {
    if (kind == 46) return 0;
    if (kind >= 1 && kind <= 12) return 1;
    if (kind == 52) return 2;
    if (kind >= 13 && kind <= 17) return 3;
    if (kind == 32) return 4;
    if ((kind >= 24 && kind <= 27) || (kind >= 82 && kind <= 84)) return 5;
    if (kind == 18) return 7;
    return 6;
}

float CUIFishingRoulette::AngleOfSlot(int32_t slot) {
    return slot >= 0 && slot < kSlots ? kSlotAngles[slot] : 0.0f;
}

bool CUIFishingRoulette::Start(const GR_Item& record, int32_t prizeKind, int extraSteps, int spinMode) {
    m_extrasteps = extraSteps;
    m_spinmode = spinMode;
    m_prizeslot = SlotOfKind(prizeKind);
    // Chooses where the fast spin ends: one slot before the prize in mode 1, one after it in mode
    // 2, otherwise on it. There is no wrap at the ends, so prize slot 0 in mode 1 and slot 7 in
    // mode 2 begin the slow phase on the prize itself.
    switch (m_spinmode) {
        case 1:
            m_fastendslot = m_prizeslot > 0 ? m_prizeslot - 1 : 0;
            break;
        case 2:
            m_fastendslot = m_prizeslot < kSlots - 1 ? m_prizeslot + 1 : kSlots - 1;
            break;
        default:
            m_fastendslot = m_prizeslot;
            break;
    }
    m_stepsleft = m_extrasteps;
    const HalixItemManager* items = HalixItemManager::GetInstance();
    m_prizeitem.reset(items ? items->CreateItemFromGR(record) : nullptr);
    // Deliver hands over this record and not the built item, so the prize does not depend on
    // whether the item could be made for display.
    m_prizerecord = record;
    m_active = 1;
    m_curslot = 0;
    m_spintime = m_spinstep = m_overtime = m_slowtime = 0.0f;
    m_fastspin = 1;
    m_stopped = 0;
    m_forward = 1;
    // The window opens last, when the spin state is complete, since Update and Draw work from it
    // as soon as m_active is set.
    if (m_winmgr) m_winmgr->OpenWindowById(kWindowId, 0);
    return true;
}

bool CUIFishingRoulette::Start(const GR_Item& record) {
    // Two or three slow steps each way, and a mode from 1 to 3.
    const int extraSteps = std::rand() % 2 + 2;
    const int spinMode = std::rand() % 3 + 1;
    const HalixItemManager* items = HalixItemManager::GetInstance();
    // Built only to read the kind; the other Start makes its own item for the display.
    const std::unique_ptr<HalixItem> prize(items ? items->CreateItemFromGR(record) : nullptr);
    if (!prize) {
        m_active = 0;
        return false;
    }
    return Start(record, prize->GetAttribute(kItemKindAttr), extraSteps, spinMode);
}

void CUIFishingRoulette::Show() {
    CUIBase::Show();
    Services().Sound().PlayInterfaceSound("FishingGame\\v_rullet01.wav");
}

// Both callers test m_active first and it is cleared here, so a record is handed over once for
// each Start.
void CUIFishingRoulette::Deliver(bool closeNow) {
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
        slots->ExchangeFishingItemResult(m_prizerecord);
    m_prizeitem.reset();
    if (m_winmgr) {
        if (closeNow)
            m_winmgr->CloseWindowById(kWindowId);
        else
            m_winmgr->RequestCloseWindow(kWindowId);
    }
    m_active = 0;
}

void CUIFishingRoulette::Update(float dt) {
    // A bad frame time must not reach the sums: with a NaN in m_spintime the comparisons below
    // would all be false and the wheel would spin on without delivering.
    if (CUIIMECommon::IsDeviceLost() || !m_active || !std::isfinite(dt) || dt < 0.0f) return;
    m_spintime += dt;
    // One step at most in a call. m_spinstep takes the current time, so a long frame is not made
    // up for with several steps.
    if (m_fastspin && m_spintime - m_spinstep > FastDelay(m_spintime)) {
        m_spinstep = m_spintime;
        Tick();
        m_curslot = (m_curslot + 1) % kSlots;
        m_angle = AngleOfSlot(m_curslot);
    }
    // After five seconds the wheel goes on until it stands on the fast end slot, and m_overtime
    // collects these extra frames for the delivery test.
    if (m_spintime > 5.0f && m_fastspin) {
        if (m_curslot == m_fastendslot)
            m_fastspin = 0;
        else
            m_overtime += dt;
    }
    // Slow steps run m_extrasteps one way and as many back. In mode 1 with prize slot 4 and two
    // extra steps, the fast spin ends on 3, then come 4, 5 and 4, and the last step, which would
    // reach 3, is set to the prize slot 4.
    if (!m_stopped && !m_fastspin) {
        if (m_spintime - m_spinstep > 0.8f) {
            m_spinstep = m_spintime;
            // Mode 1 goes up first and then down; mode 2 does the reverse.
            const bool ahead = m_spinmode == 1 ? m_forward != 0 : m_forward == 0;
            if (m_spinmode == 3 || (m_spinmode != 1 && m_spinmode != 2))
                m_stopped = 1;
            else
                m_curslot = ahead ? (m_curslot + 1) % kSlots : (m_curslot + kSlots - 1) % kSlots;
            Tick();
            --m_stepsleft;
            // The first time the count runs out it is reloaded and the direction turns; the second
            // time ends the spin.
            if (m_forward && m_stepsleft <= 0) {
                m_stepsleft = m_extrasteps;
                m_forward = 0;
            } else if (!m_forward && m_stepsleft <= 0) {
                m_curslot = m_prizeslot;
                m_stopped = 1;
                Services().Sound().PlayInterfaceSound("FishingGame\\fish_win.wav");
            }
            m_angle = AngleOfSlot(m_curslot);
        }
        m_slowtime += dt;
    }
    // m_overtime and m_slowtime together cover the time from second five to the stop, so this
    // leaves the prize on show for about five seconds. With 1.0 and 3.2 the wheel stops near 9.2
    // and delivers once m_spintime passes 14.2.
    if (!m_fastspin && m_stopped && m_slowtime + m_overtime + 10.0f < m_spintime) Deliver(false);
}

bool CUIFishingRoulette::OnLButtonDown() {
    for (CUIControlBase* c : m_Controls)
        if (c) c->OnLButtonDown();
    return false;
}

bool CUIFishingRoulette::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c || !c->OnLButtonUp()) continue;
        Services().Sound().PlayInterfaceSound("click.wav");
        // Before the wheel has stopped a click on the prize only makes the sound, so the spin
        // cannot be cut short.
        if (i == kPrize && m_active && !m_fastspin && m_stopped) Deliver(true);
        return true;
    }
    return false;
}

bool CUIFishingRoulette::OnMouseMove() {
    return baccaratpage::HoverAll(*this);
}

void CUIFishingRoulette::SetRect(int x, int y, int width, int height) {
    // The base takes the new rectangle first, then the controls are arranged to follow it.
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}

void CUIFishingRoulette::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

void CUIFishingRoulette::Draw() {
    if (CUIIMECommon::IsDeviceLost() || !m_active) return;
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    // The highlight and the pointer wait until the slot pictures are drawn, so that they are
    // painted after them.
    for (int i = 0; i < GetControlCount(); ++i)
        if (i != kHighlight && i != kPointer) DrawControl(GetControl(i));
    UI2DBatcher& batcher = GetUI2DBatcher();
    const CUIControlBase* current = nullptr;
    if (m_slottextures.size() == static_cast<size_t>(kSlots)) {
        for (int i = 0; i < kSlots; ++i) {
            const CUIControlBase* slot = GetControl(i);
            HalixTexture* picture = m_slottextures[static_cast<size_t>(i)].IsNull()
                                        ? nullptr
                                        : batcher.GetTexture(m_slottextures[static_cast<size_t>(i)]);
            if (!slot || !picture) continue;
            const bool isCurrent = i == m_curslot;
            batcher.DrawTextureColorEx(picture, slot->m_X, slot->m_Y, isCurrent ? 255 : 120, 255, 255, 255,
                                       kRouletteLayer, 0.0f, 1.0f);
            if (isCurrent) current = slot;
        }
    }
    if (CUIControlBase* highlight = GetControl(kHighlight)) {
        highlight->SetPosition(current ? current->m_X : 0, current ? current->m_Y : 0);
        DrawControl(highlight);
    }
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (const CUIControlBase* pointer = GetControl(kPointer); pointer && textures) {
        if (HalixTexture* picture = batcher.GetTexture(textures->GetTexture(pointer->GetImageTextureId()))) {
            const RECT whole{0, 0, picture->GetWidth() - 1, picture->GetHeight() - 1};
            batcher.DrawTextureRectColorEx(picture, &whole, pointer->m_X, pointer->m_Y, 255, 255, 255, 255,
                                           kRouletteLayer, m_angle, 1.0f);
        }
    }
    const CUIControlBase* prize = GetControl(kPrize);
    HalixItemManager* items = HalixItemManager::GetInstance();
    // The icon appears only after the stop, as it would give the prize away during the spin.
    if (!m_fastspin && m_stopped && m_prizeitem && prize && items) {
        const ResHandle icon = items->GetItemIconHandle(m_prizeitem.get());
        if (HalixTexture* picture = icon.IsNull() ? nullptr : batcher.GetTexture(icon))
            batcher.DrawTexture(picture, prize->m_X, prize->m_Y, kRouletteLayer);
        const InputDeviceClass* input = InputDeviceClass::GetInstance();
        // Needs this window to be the one under the mouse, so no tooltip shows through a window
        // lying over it.
        if (m_winmgr && m_winmgr->GetWindowUnderMouse() == this && input &&
            prize->HitTest(input->GetMouseX(), input->GetMouseY()))
            items->ShowItemToolTip(m_prizeitem.get(), 0, 1, 0, 0, -1);
    }
}

void DeliverFishingPrize(const GR_Item& record) {
    // Start must be the last test, since it overwrites the stored record and the timers. If it
    // returns false, the record takes the direct way below.
    CUIFishingRoulette* roulette = CUIFishingRoulette::Find(CUIWindowMgr::GetInstance());
    // A prize still spinning is not overwritten: the new one goes straight to the inventory.
    if (roulette && roulette->CanOpen() && !roulette->IsActive() && roulette->Start(record)) return;
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
        slots->ExchangeFishingItemResult(record);
}
