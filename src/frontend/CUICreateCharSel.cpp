#include "frontend/CUICreateCharSel.h"

#include <algorithm>

#include "core/CFeatureSwitch.h"
#include "core/HalixException.h"
#include "core/PerformanceTime.h"
#include "frontend/FrontEndWindow.h"
#include "frontend/PlayerCreateSheet2.h"
#include "ui/CUIControlBase.h"
#include "ui/CUITextureMgr.h"
#include "ui/UI2DBatcher.h"

const CreateCharRace kCreateCharRaces[kCreateCharRaceCount] = {
    {0x01, 6001, 0x30104, 0x30180, 0, 1, 10, 0},     {0x02, 6002, 0x3020C, 0x30288, 2, 3, 11, 0},
    {0x04, 6003, 0x30414, 0x30490, 4, 5, 12, 0},     {0x08, 6004, 0x3081C, 0x30898, 6, 7, 13, 0},
    {0x10, 6007, 0x31024, 0x310A0, 20, 21, 22, 184}, {0x20, 6006, 0x3202C, 0x320A8, 18, 19, 17, 92},
    {0x80, 6005, 0x3803C, 0x380B8, 14, 15, 16, 45},
};

uint32_t CreateCharRaceBit(uint32_t lookId) {
    if (lookId < 0x30000 || lookId > 0x3FFFF) return 0;
    return (lookId >> 8) & 0xFF;
}

const CreateCharRace* FindCreateCharRace(uint32_t lookId) {
    const uint32_t bit = CreateCharRaceBit(lookId);
    for (const CreateCharRace& race : kCreateCharRaces)
        if (race.raceBit == bit) return &race;
    return nullptr;
}

CUICreateCharSel::CUICreateCharSel(PlayerCreateSheet2* sheet)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pSheet(sheet) {
    LoadFrontEndLayout(*this, "CreateCharacter4.ui");
    if (GetControlCount() != kControlCount)
        HalixException(10, "create char sel ui wrong!", "no function info", "Sheet3/UICreateCharSel", 48);
    for (const CreateCharRace& race : kCreateCharRaces) {
        if (race.feature == 0 || CFeatureSwitch::Instance().IsEnabled(race.feature)) continue;
        for (int index : {race.buttonB, race.buttonA})
            if (CUIControlBase* button = GetControl(index)) button->SetEnable(false);
    }
}

bool CUICreateCharSel::OnLButtonDown() {
    return FrontEndLButtonDown(*this);
}

bool CUICreateCharSel::OnMouseMove() {
    FrontEndHoverControls(*this);
    return false;
}

bool CUICreateCharSel::OnLButtonUp() {
    if (!FrontEndTakeMouse(*this)) return false;
    // Every control that reports a click acts, not only the first.
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnLButtonUp()) ActOnButton(i);
    return false;
}

void CUICreateCharSel::ActOnButton(int index) {
    for (const CreateCharRace& race : kCreateCharRaces) {
        if (index != race.buttonA && index != race.buttonB) continue;
        m_ChosenLook = index == race.buttonA ? race.lookA : race.lookB;
        m_ChoiceTime = static_cast<float>(GetPerformanceTime());
        return;
    }
    if (index == kBackButton) {
        if (m_pSheet) m_pSheet->GoToCharacterSelect();
    } else if (index == kNextButton && m_ChosenLook != 0 && m_pSheet) {
        m_pSheet->SetLook(m_ChosenLook);
        m_pSheet->GoToAppearance();
    }
}

int CUICreateCharSel::GetHighlightStrength() const {
    const float since = static_cast<float>(GetPerformanceTime()) - m_ChoiceTime;
    return static_cast<int>(kHighlightMax * std::min(since, 1.0f));
}

void CUICreateCharSel::Draw() {
    DrawFrontEndBackControls(*this);
    DrawControl(GetControl(kBackButton));
    DrawControl(GetControl(kNextButton));
    const CreateCharRace* race = FindCreateCharRace(m_ChosenLook);
    if (!race) return;
    const int buttonIndex = m_ChosenLook == race->lookA ? race->buttonA : race->buttonB;
    if (CUIControlBase* button = GetControl(buttonIndex); button && CUITextureMgr::GetInstance()) {
        UI2DBatcher& batcher = GetUI2DBatcher();
        HalixTexture* texture =
            batcher.GetTexture(CUITextureMgr::GetInstance()->GetTexture(button->GetChildImageId(2)));
        const int strength = std::max(0, GetHighlightStrength());
        if (texture)
            batcher.DrawTextureColorEx(texture, button->m_X, button->m_Y, strength, strength, strength,
                                       strength, 2, 0.0f, 1.0f);
    }
    DrawControl(GetControl(race->picture));
}
