/*
 * Draws a strip of icon cells that grows leftwards from the status window, and runs a cast gauge
 * and two other timed gauges. Walk alone decides where cells lie: Draw, IsMouseOver and
 * CancelEffectAt each hand it a visitor, so drawing, hovering and clicking agree on the places.
 * Its cursor lives in members and is set anew on each call, so a visitor must not start another
 * walk. Gauges are started by StartCastGauge and CreateGauge, advanced by Update and shown by
 * Draw.
 */
#include "windows/hud/CUISkillStateMgr.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityStateHooks.h"
#include "item/HalixItemManager.h"
#include "item/SkillTables.h"
#include "platform/win32/Time.h"
#include "render/HalixTexture.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIToolTipBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIControlDraw.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIGauge.h"

namespace {

constexpr int kStateTimeFont = 2;
constexpr int kStateTimeAlignKey = 7;
constexpr uint32_t kStateTimeColour = 0xFFFFFFFF;
constexpr int kStateLayer = 2;
constexpr int32_t kStatePlainColour = 13;
constexpr uint32_t kStatePlayerKind = 3;
constexpr uint32_t kStateModeRaceBits = 0x800 | 0x8000;
constexpr int32_t kStateModeTextOff = 400015;
constexpr int32_t kStateModeTextOn = 400016;
constexpr uint32_t kStateCancelRefusedState = 0xE0001;
constexpr int32_t kStateCancelRefusedText = 721;
constexpr int kStateCancelRefusedKind = 6;
constexpr int32_t kStateCancelQuestionText = 919;
constexpr int kStateConfirmFeature = 127;
constexpr int kStateGatheringRunning = 3;
constexpr int kStateGatheringEnded = 4;
constexpr uint16_t kStateKind144Shown = 16429;
constexpr int kStateLastTimedLevel = 6;

CPlayer* StateLocalPlayer() {
    return CPlayer::GetLocalPlayer();
}

CSkillSlotManager* StateLocalSkills() {
    CPlayer* player = StateLocalPlayer();
    return player ? player->GetSkillSlotManager() : nullptr;
}

const char* StateTextOf(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

// The field needs no terminator when its text fills the whole width: the search ends at the width
// and does not read on.
std::string StateField(const char* field, size_t width) {
    return std::string(field, std::find(field, field + width, '\0'));
}

bool StateMousePosition(int* x, int* y) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return false;
    *x = input->GetMouseX();
    *y = input->GetMouseY();
    return true;
}

bool StateMouseInCell(int x, int y) {
    int mx = 0, my = 0;
    return StateMousePosition(&mx, &my) &&
           IsPointInRect(mx, my, x, y, CUISkillStateMgr::kCell, CUISkillStateMgr::kCell);
}

// Null when a manager is missing, the handle is null or the resource is not a texture. Walk then
// leaves the cell out instead of showing an empty one.
HalixTexture* StateItemIcon(uint32_t itemType) {
    const HalixItemManager* items = HalixItemManager::GetInstance();
    HalixResourceManager* resources = HalixResourceManager::GetInstance();
    const ResHandle handle = items ? items->GetIconHandleByID(itemType) : ResHandle();
    return resources && !handle.IsNull() ? dynamic_cast<HalixTexture*>(resources->GetResource(handle))
                                         : nullptr;
}

HalixTexture* StateSkillIcon(uint16_t skillId) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return textures ? textures->GetSkillIconTexture(skillId) : nullptr;
}

// Only the low byte counts; Walk compares it with 1 for the first row of effects and 0 for the
// second.
int StateEffectClass(uint16_t skillId) {
    return CSkillSlotManager::ClassifyEffectIcon(skillId) & 0xFF;
}

bool StateIsAmong(uint8_t kind, std::initializer_list<uint8_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

CUISkillStateMgrHooks& CUISkillStateMgr::Hooks() {
    static CUISkillStateMgrHooks s_Hooks;
    return s_Hooks;
}

CUISkillStateMgr::CUISkillStateMgr(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height),
      m_pWindows(windows),
      m_pCastGauge(std::make_unique<CUIGauge>(this)) {
    m_pCastGauge->m_BarKind = 1;
    LoadWindowLayout(*this, "Mode.ui");
    // The strip works without the mode buttons; a layout without them only loses those.
    if (GetControlCount() < kModeButtonCount)
        HalixException(10, "Mode.ui has no mode buttons", "no function info",
                       "Interface3\\UISkill\\SkillStateMgr", 0);
    ArrangeControls();
    // Both buttons start hidden. DrawCell shows the right one once there is a local player who has
    // a mode cell.
    for (int i = 0; i < kModeButtonCount; ++i)
        if (CUIControlBase* button = GetControl(i)) button->SetVisible(false);
    SetRect(x, y, width, height);
}

CUISkillStateMgr::~CUISkillStateMgr() {
    // Done by hand because destroying the gauge alone would leave a running gathering in its
    // phase; RemoveGauge ends it.
    RemoveGauge(1);
}

// Finds the point from which the strip grows to the left. A status window of width 0 takes no
// room, so the right edge of the screen is used. Without a status window the result is false and
// nothing is drawn or hit.
bool CUISkillStateMgr::StatusWindowOrigin(int* x, int* y) const {
    const CUIBase* status = m_pWindows ? m_pWindows->FindWindowById(kStatusWindowId) : nullptr;
    if (!status) return false;
    *x = status->m_Width > 0 ? status->m_X : g_UIScreenWidth;
    *y = status->m_Y;
    return true;
}

// The step comes before the visit: the first cell lies at originX - kCell, the second at originX -
// 2 * kCell.
void CUISkillStateMgr::PlaceCell() {
    m_CursorX -= kCell;
}

// The count is raised first and then compared with >, so a row started at 0 holds m_RowLimit + 1
// cells. With a limit of 3, the fourth cell raises the count to 4 and wraps.
void CUISkillStateMgr::AdvanceCell(int startX) {
    if (++m_RowCount > m_RowLimit) {
        m_CursorX = startX;
        m_CursorY += kCell;
        m_RowCount = 0;
    }
}

// Gives the index of the button to show, or -1 for no mode cell. Type 0x30800 passes, with 3 in
// its high half and bit 0x800 set; 0x30001 fails because it has neither of the two bits. Both
// controls must be buttons, since DrawCell hides one and shows the other.
int CUISkillStateMgr::ModeButtonIndex(const CPlayer& player) const {
    const uint32_t type = player.GetID().m_Type;
    if ((type >> 16) != kStatePlayerKind || !(type & kStateModeRaceBits)) return -1;
    if (!dynamic_cast<CUIControlButton*>(GetControl(0)) || !dynamic_cast<CUIControlButton*>(GetControl(1)))
        return -1;
    return player.HasPvPFlagBit0() ? 1 : 0;
}

// Returns true as soon as the visitor does, leaving the rest unvisited. False means the strip was
// walked to its end or there was no player, status window or skill manager to go on with. Entries
// that are skipped take no cell, so the later ones move up.
bool CUISkillStateMgr::Walk(bool bothRows, const std::function<bool(const CellVisit&)>& visit) {
    CPlayer* player = StateLocalPlayer();
    int originX = 0, originY = 0;
    if (!player || !StatusWindowOrigin(&originX, &originY)) return false;
    m_CursorX = originX;
    m_CursorY = originY;
    m_RowCount = 0;
    m_RowLimit = kRowLimit;
    // The visitor gets the final position, and the cursor moves on only when it returns false.
    auto place = [&](CellVisit cell) {
        PlaceCell();
        cell.x = m_CursorX;
        cell.y = m_CursorY;
        if (visit(cell)) return true;
        AdvanceCell(originX);
        return false;
    };

    if (ModeButtonIndex(*player) >= 0 && place({Cell::ModeButton, 0, 0})) return true;
    const auto& casting = Hooks().castingItemType;
    if (casting) {
        const uint32_t itemType = casting();
        if (itemType != 0 && StateItemIcon(itemType)) {
            // This kind of cell carries the item type in level; DrawCell casts it back.
            CellVisit cell{Cell::UseItem, 0, 0};
            cell.level = static_cast<int>(itemType);
            if (place(cell)) return true;
        }
    }

    CSkillSlotManager* skills = player->GetSkillSlotManager();
    if (!skills) return false;
    SkillIconEntry icons[kMaxEntries];
    // The clamp ties the reported count to the array, so a negative or too large one cannot lead
    // the loop past its ends.
    const int iconCount = std::clamp(skills->CollectEffectIcons(icons, kMaxEntries, 2), 0, kMaxEntries);
    for (int i = 0; i < iconCount; ++i) {
        const SkillInfo* info = FindSkillInfo(icons[i].skillId);
        // Kind 144 gets no cell except for skill 16429, and neither does an id without a skill
        // record.
        if (!info || (info->kind == 144 && icons[i].skillId != kStateKind144Shown)) continue;
        CellVisit cell{Cell::EffectIcon, 0, 0, icons[i].skillId, icons[i].level};
        if (place(cell)) return true;
    }

    // Effect cells point into this local array, so a visitor must not keep visit.effect after the
    // walk.
    SkillEffectRecord effects[kMaxEntries];
    const int effectCount = std::clamp(skills->GetSkillEffects(effects, kMaxEntries), 0, kMaxEntries);
    auto effectRow = [&](int effectClass) {
        for (int i = 0; i < effectCount; ++i) {
            if (!FindSkillInfo(effects[i].skillId) || StateEffectClass(effects[i].skillId) != effectClass)
                continue;
            CellVisit cell{Cell::Effect,     0,           0,          effects[i].skillId,
                           effects[i].level, &effects[i], effectClass};
            if (place(cell)) return true;
        }
        return false;
    };
    if (effectRow(1)) return true;
    // CancelEffectAt asks for the first row only, so effects of class 0 are shown but a double
    // click does not cancel them.
    if (!bothRows) return false;
    // The row count goes on: the second row fills up where the first left off.
    m_CursorX = originX;
    // Goes one row below the cursor. After three cells in the row above, the count stands at 3 and
    // this row wraps after kRowLimit - 2 cells of its own.
    m_CursorY += kCell;
    return effectRow(0);
}

void CUISkillStateMgr::SwapModeButtons(int hidden, int shown) {
    if (CUIControlBase* other = GetControl(hidden)) {
        // Without the reset a button hidden under the mouse could come back still marked as
        // hovered or pressed.
        other->ResetMouseStates();
        other->SetEnable(false);
        other->SetVisible(false);
    }
    if (CUIControlBase* chosen = GetControl(shown)) {
        chosen->SetEnable(true);
        chosen->SetVisible(true);
        DrawControl(chosen);
    }
}

void CUISkillStateMgr::ShowTooltip(int32_t textId) {
    CUIToolTipBox* box = CUIToolTipBox::GetInstance();
    if (!box) return;
    box->Hide();
    box->Show();
    int mx = 0, my = 0;
    if (StateMousePosition(&mx, &my)) box->SetPosition(mx, my);
    box->AddText(StateTextOf(textId), kStatePlainColour);
}

void CUISkillStateMgr::DrawCell(const CellVisit& visit) {
    switch (visit.cell) {
        case Cell::ModeButton: {
            const CPlayer* player = StateLocalPlayer();
            const int shown = player ? ModeButtonIndex(*player) : -1;
            if (shown < 0) return;
            // The control has to follow its cell, or it would be drawn where SetRect parked it.
            if (CUIControlBase* button = GetControl(shown)) {
                button->m_X = visit.x;
                button->m_Y = visit.y;
            }
            SwapModeButtons(1 - shown, shown);
            const CUIControlBase* chosen = GetControl(shown);
            if (chosen && chosen->m_Hover) ShowTooltip(shown == 1 ? kStateModeTextOn : kStateModeTextOff);
            return;
        }
        case Cell::UseItem: {
            const auto itemType = static_cast<uint32_t>(visit.level);
            UIDrawTexture(StateItemIcon(itemType), visit.x, visit.y);
            if (StateMouseInCell(visit.x, visit.y))
                if (auto& tooltip = Hooks().showItemTimeTooltip) tooltip(itemType);
            return;
        }
        case Cell::EffectIcon: {
            if (HalixTexture* icon = StateSkillIcon(visit.skillId)) UIDrawTexture(icon, visit.x, visit.y);
            if (StateMouseInCell(visit.x, visit.y))
                if (CSkillSlotManager* skills = StateLocalSkills())
                    skills->BuildEffectIconTooltip(visit.skillId, visit.level);
            return;
        }
        // Of the cells Walk builds only this kind sets effect, which is why it is dereferenced
        // here and in DrawRemainingTime without a check.
        case Cell::Effect:
            if (HalixTexture* icon = StateSkillIcon(visit.skillId)) UIDrawTexture(icon, visit.x, visit.y);
            if (StateMouseInCell(visit.x, visit.y)) BuildSkillEffectTooltip(*visit.effect);
            DrawRemainingTime(visit);
            return;
    }
}

// With start 1000 and duration 5000, a tick of 4000 leaves 2000. At 6000 the result is still true
// with 0 left; at 7000 the difference wraps to a huge number and at 500 it is 5500, both above
// 5000, so both give false.
bool CUISkillStateMgr::RemainingMs(const SkillEffectRecord& effect, uint32_t nowMs, uint32_t* remaining) {
    // Unsigned on the wrapping tick count: more than the duration means not started or run out.
    const uint32_t left = effect.startTime + effect.durationMs - nowMs;
    if (left > effect.durationMs) return false;
    *remaining = left;
    return true;
}

// Shows only the largest unit, rounded down: 7199 gives "1h", 3599 gives "59m" and 59 gives "59s".
std::string CUISkillStateMgr::RemainingTimeText(uint32_t seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%dh", static_cast<int>(seconds / 3600));
    else if (seconds >= 60)
        std::snprintf(text, sizeof text, "%dm", static_cast<int>(seconds / 60));
    else
        std::snprintf(text, sizeof text, "%ds", static_cast<int>(seconds));
    return text;
}

void CUISkillStateMgr::DrawRemainingTime(const CellVisit& visit) {
    const SkillInfo* info = FindSkillInfo(visit.skillId);
    // Levels above 6 and these four kinds keep their icon but get no time and no announcement.
    if (!info || visit.effect->level > kStateLastTimedLevel || StateIsAmong(info->kind, {3, 5, 128, 144}))
        return;
    uint32_t remaining = 0;
    if (!RemainingMs(*visit.effect, win32::timeGetTime(), &remaining)) return;
    const uint32_t seconds = remaining / 1000;
    // Announcing hangs on drawing: while the effect's cell is not drawn, no notice is given.
    AnnounceRemainingTime(*info, seconds);
    m_TimeRect[0] = visit.x + 2;
    m_TimeRect[1] = visit.y + 20;
    m_TimeRect[2] = visit.x + 30;
    m_TimeRect[3] = visit.y + 30;
    if (FontClass* fonts = FontClass::GetInstance()) {
        const RECT rect{m_TimeRect[0], m_TimeRect[1], m_TimeRect[2], m_TimeRect[3]};
        fonts->DrawTextInRect(kStateTimeFont, rect, kStateTimeAlignKey, kStateTimeColour, kStateLayer, 0,
                              RemainingTimeText(seconds).c_str());
    }
}

// Speaks for one skill only, at the listed marks and on the seconds from 9 down to 0. Seconds come
// in already rounded down, so a mark matches for the whole second.
void CUISkillStateMgr::AnnounceRemainingTime(const SkillInfo& skill, uint32_t seconds) const {
    if (skill.skillId != kAnnouncedSkill) return;
    static constexpr uint32_t kAnnounced[] = {10800, 7200, 3600, 1800, 600, 300, 120, 60, 30};
    const bool listed =
        std::find(std::begin(kAnnounced), std::end(kAnnounced), seconds) != std::end(kAnnounced);
    if (!listed && seconds >= 10) return;
    int32_t textId = 100102;
    uint32_t n = seconds;
    // The strict comparisons leave an exact unit in the smaller one: 7200 gives 2 with text
    // 100100, but 3600 gives 60 with 100101, and 60 gives 60 with 100102.
    if (seconds > 3600) {
        textId = 100100;
        n = seconds / 3600;
    } else if (seconds > 60) {
        textId = 100101;
        n = seconds / 60;
    }
    const std::string name = StateField(skill.textA, sizeof skill.textA);
    char notice[512] = {};
    if (!g_pTextTable ||
        !g_pTextTable->FormatText(textId, notice, sizeof notice, "%s,%d", name.c_str(), static_cast<int>(n)))
        return;
    CUISkillStateMgrHooks& hooks = Hooks();
    // From 9 to 1 the setting is switched on before the notice; at 0 it is switched off after the
    // last one, so it does not stay on for later notices.
    if (!listed && seconds != 0 && hooks.setNoticeNoFade) hooks.setNoticeNoFade(true);
    if (hooks.showCenterNotice) hooks.showCenterNotice(notice);
    if (seconds == 0 && hooks.setNoticeNoFade) hooks.setNoticeNoFade(false);
}

void CUISkillStateMgr::Draw() {
    int originX = 0, originY = 0;
    if (!StatusWindowOrigin(&originX, &originY)) return;
    // Only the position is kept up to date here. IsMouseOver tests the walked cells and not this
    // rectangle.
    m_X = originX - kCell;
    m_Y = originY;
    // Returning false keeps the walk going to the last cell.
    Walk(true, [this](const CellVisit& visit) {
        DrawCell(visit);
        return false;
    });

    CSkillSlotManager* skills = StateLocalSkills();
    // m_CastSkill stays set when a cast ends, so the skill's own state decides whether the gauge
    // is drawn.
    if (m_CastSkill != 0 && m_pCastGauge) {
        const LearnedSkill* skill = skills ? skills->FindSkill(static_cast<uint32_t>(m_CastSkill)) : nullptr;
        if (skill && skill->m_State == LearnedSkill::kCasting) m_pCastGauge->Draw();
    }
    const CPlayer* player = StateLocalPlayer();
    for (int i = 0; i < 2; ++i) {
        if (!m_pGauges[i]) continue;
        // Death drops either gauge; for index 1 RemoveGauge also ends a running gathering.
        if (player && player->IsDead())
            RemoveGauge(i);
        else
            m_pGauges[i]->Draw();
    }
}

// The mouse counts as over the window only when it is on a cell, so the free space beside and
// below the cells does not belong to it.
bool CUISkillStateMgr::IsMouseOver() {
    int mx = 0, my = 0;
    if (!StateMousePosition(&mx, &my)) return false;
    return Walk(
        true, [&](const CellVisit& visit) { return IsPointInRect(mx, my, visit.x, visit.y, kCell, kCell); });
}

bool CUISkillStateMgr::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    // The controls learn about the hover, but the move is not reported as taken.
    return false;
}

bool CUISkillStateMgr::OnLButtonDblClk() {
    CPlayer* player = StateLocalPlayer();
    int mx = 0, my = 0;
    if (!player || !StateMousePosition(&mx, &my)) return false;
    // In this state the player gets a message instead of a cancel, wherever the double click
    // landed, and the click is not taken.
    if (player->GetState().m_Value == kStateCancelRefusedState) {
        Services().Chat().AddSystemMessage(StateTextOf(kStateCancelRefusedText), kStateCancelRefusedKind);
        return false;
    }
    return CancelEffectAt(mx, my);
}

bool CUISkillStateMgr::CancelEffectAt(int x, int y) {
    return Walk(false, [&](const CellVisit& visit) {
        // A click on a mode button, item or icon cell finds nothing here; the walk goes on and
        // ends with false.
        if (visit.cell != Cell::Effect || !IsPointInRect(x, y, visit.x, visit.y, kCell, kCell)) return false;
        // The cancel goes out at once only when feature 127 is off and the skill is not the
        // announced one. With either condition broken the player is asked first.
        if (!CFeatureSwitch::Instance().IsEnabled(kStateConfirmFeature) && visit.skillId != kAnnouncedSkill) {
            SendCancel(visit.skillId);
        } else {
            // An earlier question is closed first, so the one on screen names the effect clicked
            // last.
            if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
                boxes->CloseBoxes(kWindowId, kCancelBoxKind, true);
            if (const SkillInfo* info = FindSkillInfo(visit.skillId))
                ConfirmCancelEffect(*info, visit.skillId);
        }
        // True even if no box could be opened: the click did hit an effect.
        return true;
    });
}

void CUISkillStateMgr::SendCancel(uint16_t skillId) {
    EntitySend(kCancelMessage, &skillId);
}

void CUISkillStateMgr::ConfirmCancelEffect(const SkillInfo& skill, uint16_t skillId) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    std::string name = StateField(skill.textA, sizeof skill.textA);
    // An empty first name field falls back to the second; if both are empty, the question starts
    // with a space.
    if (name.empty()) name = StateField(skill.textB, sizeof skill.textB);
    const std::string text = name + " " + StateTextOf(kStateCancelQuestionText);
    CUIMsgBox* box = boxes->ShowMessageBox(kWindowId, kCancelBoxKind, HalixID2(), 0, 0, 0, 0, text.c_str(),
                                           true, true, 0.0f);
    if (!box) return;
    // The skill id travels with the box, because the id is stored nowhere else here for when the
    // answer comes.
    box->m_Extra = skillId;
    box->CenterOnUpperScreen();
}

void CUISkillStateMgr::Update(float elapsedSeconds) {
    CSkillSlotManager* skills = StateLocalSkills();
    // Time runs only while the skill is in its casting state. Once it leaves that state, or the
    // skill can no longer be found, the gauge is hidden on each update until another cast starts.
    if (m_CastSkill != 0 && m_pCastGauge) {
        const LearnedSkill* skill = skills ? skills->FindSkill(static_cast<uint32_t>(m_CastSkill)) : nullptr;
        if (skill && skill->m_State == LearnedSkill::kCasting)
            m_pCastGauge->Update(elapsedSeconds);
        else
            m_pCastGauge->Hide();
    }
    for (int i = 0; i < 2; ++i) {
        if (!m_pGauges[i]) continue;
        m_pGauges[i]->Update(elapsedSeconds);
        // A gauge with a total of 0 goes at its first update. For index 1, running out is also
        // what ends the gathering.
        if (m_pGauges[i]->m_Elapsed >= m_pGauges[i]->m_Total) RemoveGauge(i);
    }
}

void CUISkillStateMgr::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    if (m_pCastGauge)
        m_pCastGauge->SetRect(m_pCastGauge->m_X, m_pCastGauge->m_Y, m_pCastGauge->m_Width,
                              m_pCastGauge->m_Height);
    const CUIBase* status = m_pWindows ? m_pWindows->FindWindowById(kStatusWindowId) : nullptr;
    // Parks the buttons beside the status window at the top of the screen, counting a missing
    // status window as width 0. The next draw of the mode cell moves the shown one to its real
    // place.
    const int buttonX = g_UIScreenWidth - kCell - (status ? status->m_Width : 0);
    for (int i = 0; i < kModeButtonCount; ++i) {
        if (CUIControlBase* button = GetControl(i)) {
            button->m_X = buttonX;
            button->m_Y = 0;
        }
    }
}

bool CUISkillStateMgr::CreateGauge(int index, float durationSeconds) {
    if (index < 0 || index > 1) return false;
    // The old gauge leaves through RemoveGauge, so replacing index 1 ends a gathering that is
    // still running before the new gauge starts.
    RemoveGauge(index);
    auto gauge = std::make_unique<CUIGauge>(this);
    // A duration that is no number waits for nothing.
    gauge->m_Total = durationSeconds > 0.0f ? durationSeconds : 0.0f;
    gauge->m_Elapsed = 0.0f;
    gauge->Show();
    m_pGauges[index] = std::move(gauge);
    return true;
}

// True means that the index is valid, not that a gauge was there; clearing an empty place is fine.
bool CUISkillStateMgr::RemoveGauge(int index) {
    if (index < 0 || index > 1) return false;
    const bool existed = m_pGauges[index] != nullptr;
    m_pGauges[index].reset();
    // Only a gathering gauge that was there ends the gathering: a new gauge replacing none must not.
    if (index == 1 && existed) {
        NetEntityStateHooks& hooks = GetNetEntityStateHooks();
        CPlayer* player = StateLocalPlayer();
        // The phase only goes from running (3) to ended (4). If it has meanwhile become something
        // else, it is left alone.
        if (player && hooks.gatheringPhase && hooks.setGatheringPhase &&
            hooks.gatheringPhase(player) == kStateGatheringRunning)
            hooks.setGatheringPhase(player, kStateGatheringEnded);
    }
    return true;
}

// A skill the player has not learned changes nothing, and a gauge already running goes on.
// Otherwise the one cast gauge starts over for the new skill; a cast of 2500 ms gets a total of 2
// seconds.
void CUISkillStateMgr::StartCastGauge(uint16_t skillId) {
    CSkillSlotManager* skills = StateLocalSkills();
    const LearnedSkill* skill = skills ? skills->FindSkill(skillId) : nullptr;
    if (!skill || !m_pCastGauge) return;
    m_CastSkill = skillId;
    // Whole seconds: a cast under a second shows a full bar.
    m_pCastGauge->m_Total = static_cast<float>(skill->GetCastTimeMs() / 1000);
    m_pCastGauge->m_Elapsed = 0.0f;
    m_pCastGauge->Show();
}
