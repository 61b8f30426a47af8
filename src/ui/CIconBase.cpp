/*
 * Draws clickable icons and carries out what they stand for. A release accepted by the button base
 * class leads to the virtual Use, which hands items, skills, actions and window toggles to their
 * services, hooks or the window manager. Item and window icons draw through the shared DrawIcon
 * with blinking and stack count, while skill and action icons choose their pictures themselves.
 * Image handles are resolved to textures at each draw.
 */
#include "ui/CIconBase.h"

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"

namespace {

// The box lies in the lower part of the icon: one at (100, 50) gets its number within 102..130 by
// 70..80.
void IconPrintNumber(int x, int y, uint32_t colour, const char* format, int value) {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    const RECT rect{x + 2, y + 20, x + 30, y + 30};
    fonts->PutStringToRect(2, rect, 7, colour, 2, format, value);
}

}  // namespace

// One set of hooks is shared by the icons and built on first use.
CIconHooks& CIconBase::Hooks() {
    static CIconHooks s_Hooks;
    return s_Hooks;
}

CIconBase::CIconBase(CIconList* owner, int x, int y, int width, int height, uint32_t keyWord1,
                     uint32_t keyWord2)
    : m_pOwner(owner), m_KeyWord1(keyWord1), m_KeyWord2(keyWord2) {
    SetRect(x, y, width, height);
}

// The mouse handler may hold a plain pointer to this icon, so it has to drop it before the memory
// goes.
CIconBase::~CIconBase() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ForgetIcon(this);
}

bool CIconBase::OnLButtonUp() {
    if (!CUIControlButton::OnLButtonUp()) return false;
    // Use can lead to this icon being removed, so no member may be touched after it.
    Use();
    return true;
}

HalixTexture* CIconBase::Resolve(const ResHandle& handle) {
    return handle.IsNull() ? nullptr : GetUI2DBatcher().GetTexture(handle);
}

// The blink advances one step per call, so its speed follows the draw rate. m_Fade climbs by 20
// from 20 to 240 in 12 draws, then m_Alpha falls by 10 from 245 to 5 in 25 draws; one draw without
// a picture then resets both.
void CIconBase::DrawPicture(HalixTexture* picture) {
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (!m_Blink) {
        // Resetting here makes the next blink start from its first step.
        m_Fade = 0;
        m_Alpha = 255;
        if (picture) batcher.DrawTexture(picture, m_X, m_Y, 2);
        return;
    }
    int alpha;
    if (m_Fade < 235) {
        m_Fade += 20;
        alpha = m_Fade;
    } else if (m_Alpha < 11) {
        m_Fade = 0;
        m_Alpha = 255;
        return;
    } else {
        m_Alpha -= 10;
        alpha = m_Alpha;
    }
    if (picture) batcher.DrawTextureColorEx(picture, m_X, m_Y, alpha, 255, 255, 255, 2, 0.0f, 1.0f);
}

void CIconBase::DrawStackCount() const {
    const int count = Services().ItemWindows().ItemStackCount(GetKey());
    // A single item shows no number.
    if (count >= 2) IconPrintNumber(m_X, m_Y, 0xFFFFFFFF, "%d", count);
}

void CIconBase::DrawIcon(bool hover) {
    HalixTexture* picture = nullptr;
    if (m_Pressed) {
        picture = Resolve(m_PressedImage);
        // A missing pressed or hover picture falls back to the normal one.
        if (!picture) picture = Resolve(m_NormalImage);
    } else {
        if (hover) picture = Resolve(m_HoverImage);
        if (!picture) picture = Resolve(m_NormalImage);
    }
    DrawPicture(picture);
    DrawStackCount();
}

CItemIcon::CItemIcon(CIconList* owner, int x, int y, int width, int height, uint32_t keyWord1,
                     uint32_t keyWord2, HalixItem* item)
    : CIconBase(owner, x, y, width, height, keyWord1, keyWord2), m_pItem(item) {}

void CItemIcon::Use() {
    Services().ItemWindows().UseItem(m_pItem);
    // Ends any hold the mouse has after the use; the icon's own members are not read again.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ResetHeld();
}

void CItemIcon::DrawIcon(bool hover) {
    CIconBase::DrawIcon(hover);
    if (m_pItem) Services().ItemWindows().DrawItemCoolDown(*this);
}

bool CItemIcon::IsCoolDownOver() {
    return Services().ItemWindows().IsCoolDownOver(*this);
}

CSkillIcon::CSkillIcon(CIconList* owner, int x, int y, int width, int height, uint32_t keyWord1,
                       uint32_t keyWord2, LearnedSkill* skill, int32_t skillId)
    : CIconBase(owner, x, y, width, height, keyWord1, keyWord2), m_pSkill(skill), m_SkillId(skillId) {}

void CSkillIcon::Use() {
    // This id toggles a window and never reaches the skill services.
    if (m_SkillId == kPortalWarpSkill) {
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->ToggleWindowById(165);
        return;
    }
    // The range is inclusive, 36865 to 36939; with the feature off these ids take the plain path
    // below.
    if (CFeatureSwitch::Instance().IsEnabled(98) && m_SkillId >= 0x9001 && m_SkillId <= 36939) {
        Services().Skills().UseSkillChecked(m_SkillId);
        return;
    }
    Services().Skills().UseSkill(m_SkillId);
}

// The base drawing is not called, so skill icons neither blink nor show a count. A lock wins over
// the pressed, hover and state pictures.
void CSkillIcon::DrawIcon(bool hover) {
    UI2DBatcher& batcher = GetUI2DBatcher();
    HalixTexture* normal = Resolve(m_NormalImage);
    SkillServices& skills = Services().Skills();
    const bool locked = skills.IsSkillLocked(*this);
    if (locked) {
        if (normal) batcher.DrawTextureColorEx(normal, m_X, m_Y, 170, 100, 100, 100, 2, 0.0f, 1.0f);
        return;
    }
    const int state = skills.SkillState(*this);
    if (m_Pressed || hover) {
        // Without a pressed picture the normal one is drawn at alpha 100 as feedback.
        if (HalixTexture* pressed = Resolve(m_PressedImage))
            batcher.DrawTexture(pressed, m_X, m_Y, 2);
        else if (normal)
            batcher.DrawTextureColorEx(normal, m_X, m_Y, 100, 255, 255, 255, 2, 0.0f, 1.0f);
    } else if (normal) {
        if (state == 1)
            batcher.DrawTextureColorEx(normal, m_X, m_Y, 170, 100, 100, 100, 2, 0.0f, 1.0f);
        else
            batcher.DrawTexture(normal, m_X, m_Y, 2);
    }
    // Drawn after the picture, whichever picture was chosen above.
    if (state == 4) skills.DrawSkillCoolDown(*this);
}

CActionIcon::CActionIcon(CIconList* owner, int x, int y, int width, int height, uint32_t keyWord1,
                         uint32_t keyWord2, int32_t action)
    : CIconBase(owner, x, y, width, height, keyWord1, keyWord2), m_Action(action) {}

void CActionIcon::Use() {
    if (Hooks().doAction) Hooks().doAction(m_Action);
}

void CActionIcon::DrawIcon(bool) {
    UI2DBatcher& batcher = GetUI2DBatcher();
    ResHandle picture;
    int metres = -1;
    // Action 0 shows its target's picture instead of its own. The distance starts at -1, meaning
    // none to print, while 0 is printed as "0m".
    if (m_Action == 0 && Services().Targeting().ActionTarget(&picture, &metres)) {
        if (HalixTexture* texture = Resolve(picture)) batcher.DrawTexture(texture, m_X, m_Y, 2);
        if (metres >= 0) IconPrintNumber(m_X, m_Y, 0xFFFFFF00, "%dm", metres);
        return;
    }
    if (HalixTexture* normal = Resolve(m_NormalImage)) batcher.DrawTexture(normal, m_X, m_Y, 2);
}

CUIIcon::CUIIcon(CIconList* owner, int x, int y, int width, int height, uint32_t keyWord1, uint32_t keyWord2,
                 CUIIconData* data)
    : CIconBase(owner, x, y, width, height, keyWord1, keyWord2), m_pData(data) {}

void CUIIcon::Use() {
    // The record is borrowed and may be null: an icon copied from a held icon of another kind has
    // none, and a click on it then does nothing.
    if (!m_pData) return;
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->ToggleWindowById(m_pData->m_WindowId);
}
