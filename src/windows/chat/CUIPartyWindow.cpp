/*
 * Runs the party window, the item-division dialog it opens, and the kill counter. Clicks arrive at
 * the party window, which hands them to the dialog while one is open and otherwise turns the
 * released control's index into a party action through ActOn. Drawing reads the member list from
 * CPartyData on each frame and looks each member up in the scene, so a row shows live values when
 * the entity is found and the stored party values when it is not. The loot mode lives in
 * CPartyData, with copies in the dialog while the leader chooses and in the kill counter for
 * display.
 */
#include "windows/chat/CUIPartyWindow.h"

#include <algorithm>
#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CPartyData.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kPartyFont = 2;
constexpr int kPartyAlign = 3;
constexpr int kPartyLayer = 2;
constexpr uint32_t kPartyDefaultColour = 0xFFFFFFFF;
constexpr int32_t kTargetWindow = 20;
// Counted in calls of Draw, not in time, so the blink speeds up and slows down with the frame
// rate.
constexpr int kBlinkDraws = 5;
constexpr const char* kPartyClick = "click.wav";

void PartyClick() {
    Services().Sound().PlayInterfaceSound(kPartyClick);
}

std::pair<int, int> PartyMouse() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

RECT ControlRect(const CUIControlBase* c) {
    return RECT{c->m_X, c->m_Y, c->m_X + c->m_Width, c->m_Y + c->m_Height};
}

bool LeaderFeature() {
    return CFeatureSwitch::Instance().IsEnabled(CUIPartyWindow::kLeaderFeature);
}

// Without a local player this gives a default-constructed key, and callers go on to use it in
// leader checks and in LeaveParty.
HalixID2 LocalPartyKey() {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    return local ? local->GetID() : HalixID2();
}

}  // namespace

// The item-division dialog.

CUIPartyItemDivisionWindow::CUIPartyItemDivisionWindow() : CUIBase(kWindowId) {
    LoadCountedLayout(*this, "Item_DivisionWindow_New.ui", kControlCount);
}

bool CUIPartyItemDivisionWindow::OnLButtonDown() {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* c = GetControl(i)) c->OnLButtonDown();
    return false;
}

// Returns true only when OK or Cancel was released, which tells the owner to read GetResult and
// close the dialog. Choosing a mode changes the boxes but returns false, so the dialog stays open
// and nothing reaches the party data yet.
bool CUIPartyItemDivisionWindow::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c || !c->OnLButtonUp()) continue;
        PartyClick();
        switch (i) {
            case kModeOne:
                SetMode(1);
                break;
            case kModeZero:
                SetMode(0);
                break;
            case kModeTwo:
                SetMode(2);
                break;
            case kOk:
                m_Result = kAccepted;
                return true;
            case kCancel:
                m_Result = kCancelled;
                return true;
            default:
                break;
        }
    }
    return false;
}

bool CUIPartyItemDivisionWindow::OnMouseMove() {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* c = GetControl(i)) c->OnMouseHover();
    const auto [mx, my] = PartyMouse();
    return IsPointInside(mx, my);
}

void CUIPartyItemDivisionWindow::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
}

void CUIPartyItemDivisionWindow::SetMode(uint32_t mode) {
    m_Mode = mode;
    UpdateChecks();
}

// Sets all three boxes from m_Mode, so at most one is ever checked. Mode 1, for example, checks
// kModeOne and clears the other two, while a mode above 2 clears all three.
void CUIPartyItemDivisionWindow::UpdateChecks() {
    const struct {
        int control;
        uint32_t mode;
    } boxes[] = {{kModeZero, 0}, {kModeOne, 1}, {kModeTwo, 2}};
    for (const auto& b : boxes)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(b.control)))
            box->SetChecked(m_Mode == b.mode);
}

// The kill counter.

CUIPartyKillCount::CUIPartyKillCount(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    // The loot text is written into a control of the layout, so it is set only once the layout has
    // loaded.
    if (LoadCountedLayout(*this, "Party_Count_New.ui", kControlCount)) SetLootMode(0);
}

// Gives null when there is no window manager, when no window has this id, or when the window found
// is of another type. Callers have to check.
CUIPartyKillCount* CUIPartyKillCount::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIPartyKillCount*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// The mode is stored even when it has no text. For 3 and above the line is blanked, so an old text
// can't stay beside a new mode.
void CUIPartyKillCount::SetLootMode(uint32_t mode) {
    m_LootMode = mode;
    static constexpr int32_t kTexts[] = {7764, 7765, 7766};
    SetControlText(*this, kLootText, mode < std::size(kTexts) ? GameText(kTexts[mode]) : "");
}

std::string CUIPartyKillCount::CountText() const {
    char text[64];
    // Integer division gives the next multiple of 25 strictly above the count: 24 / 25 * 25 + 25
    // is 25, and 25 / 25 * 25 + 25 is 50. A count that has just reached a goal therefore shows the
    // following one.
    std::snprintf(text, sizeof text, "P.M.KILL x5: %u /%u", m_KillCount, m_KillCount / 25 * 25 + 25);
    return text;
}

void CUIPartyKillCount::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    // True one kill short of a goal, at 24, 49, 74 and so on. While it holds, every fifth draw
    // flips the colour, and the first flip also plays the sound. The sound is then disarmed, so it
    // is heard once per approach and not on each flip.
    if (m_KillCount % 25 == 24) {
        if (++m_BlinkCounter >= kBlinkDraws) {
            m_BlinkCounter = 0;
            s_BlinkPhase = !s_BlinkPhase;
            m_Colour = s_BlinkPhase ? kBlinkOn : kSteady;
            if (m_SoundArmed) {
                Services().Sound().PlayInterfaceSound("killcount.wav");
                m_SoundArmed = false;
            }
        }
    } else {
        // Any other count stops the blink, restores the steady colour and arms the sound for the
        // next goal.
        m_BlinkCounter = 0;
        m_SoundArmed = true;
        m_Colour = kSteady;
    }
    // Text and colour go into the control before the loop below draws it; set afterwards, they
    // would show one frame late.
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kCountText))) {
        box->SetText(CountText());
        box->m_Colour = m_Colour;
    }
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
}

// Only the position is taken. The width and height passed in are ignored, and the controls are
// rearranged to follow the new corner.
void CUIPartyKillCount::SetRect(int x, int y, int, int) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// The party window.

CUIPartyWindow::CUIPartyWindow(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    LoadCountedLayout(*this, "Party.ui", kControlCount);
    // The shared party data is the default source. SetPartyData can replace it, even with null,
    // which is why the handlers test m_pParty before using it.
    m_pParty = &CPartyData::Instance();
}

CUIPartyWindow::~CUIPartyWindow() = default;

CUIPartyWindow* CUIPartyWindow::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIPartyWindow*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUIPartyWindow::OnLootModeChanged(uint8_t mode) {
    CUIPartyKillCount* counter = CUIPartyKillCount::Find();
    if (!counter) return;
    static constexpr int32_t kTexts[] = {7010, 7009, 7763};
    // A mode of 3 or more leaves both the counter and the party data as they were, but an empty
    // system message is still sent. For a known mode the texts don't run in ascending order: mode
    // 0 gives 7010, mode 1 gives 7009 and mode 2 gives 7763.
    const bool known = mode < std::size(kTexts);
    if (known) {
        counter->SetLootMode(mode);
        CPartyData::Instance().SetLootMode(mode);
    }
    Services().Chat().AddSystemMessage(known ? GameText(kTexts[mode]) : "", 6);
}

bool CUIPartyWindow::OnLButtonDown() {
    // An open dialog takes every press, so the party window's own buttons and its title drag don't
    // react until it is closed.
    if (m_pDivision) return m_pDivision->OnLButtonDown();
    CUIControlBase* taken = nullptr;
    if (!GetLButtonDownControl(&taken) || !taken) return false;
    // Only a press on the title starts a drag. The offsets stored here are what OnMouseMove uses
    // to move the window.
    if (GetControlIndex(taken) == kTitle) GrabWindow(*this, m_DragX, m_DragY);
    return true;
}

// With the dialog open, a release goes to it alone. On OK the mode is first stored in the party
// data and then sent, because SendLootMode takes no argument. The result and mode must be read
// before CloseItemDivisionWindow, which destroys the dialog. On Cancel the dialog closes and the
// party data stays unchanged.
bool CUIPartyWindow::OnLButtonUp() {
    if (m_pDivision) {
        if (!m_pDivision->OnLButtonUp()) return false;
        if (m_pDivision->GetResult() == CUIPartyItemDivisionWindow::kAccepted && m_pParty) {
            m_pParty->SetLootMode(m_pDivision->GetMode());
            m_pParty->SendLootMode();
        }
        CloseItemDivisionWindow();
        return true;
    }
    CUIControlBase* taken = nullptr;
    if (!GetLButtonUpControl(&taken) || !taken) return false;
    const int index = GetControlIndex(taken);
    const CPlayer* local = CPlayer::GetLocalPlayer();
    // While this flag is set on the local player, every button but Close is refused with a
    // message. Close stays usable so that the window can still be dismissed.
    if (index != kClose && local && (local->GetPvpFlags() & kPartyLockedFlag)) {
        Services().Chat().AddSystemMessage(GameText(70396), 12);
        return false;
    }
    return ActOn(index);
}

// Carries out the button with this control index. The title (0) and everything from 14 up, which
// is kFirstRowButton + kRows, count as handled but make no sound and do nothing. The Leader-only
// actions check the local key against the party's leader here, before any request goes out.
bool CUIPartyWindow::ActOn(int index) {
    if (index == 0 || index >= kFirstRowButton + kRows) return true;
    // Matches Draw, which leaves this button out when the feature is off; a click on its place
    // must not act either.
    if (index == kLeaderChange && !LeaderFeature()) return true;
    PartyClick();
    if (!m_pParty) return true;
    const HalixID2 self = LocalPartyKey();
    switch (index) {
        case kClose:
            if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
            break;
        case kInvite:
            m_pParty->InviteEntity(nullptr);
            break;
        case kLeave:
            m_pParty->LeaveParty(self);
            m_SelectedRow = 0;
            break;
        case kExile:
            // Row 0 can't be exiled; it is also the value the selection falls back to. The
            // selection is reset even if the row held no member, so a second click can't exile
            // whoever moves up into that row.
            if (m_SelectedRow != 0 && m_pParty->IsLeader(self)) {
                const HalixID2 key = m_pParty->GetMemberKeyAt(static_cast<size_t>(m_SelectedRow));
                if (!key.IsNull()) m_pParty->ExileMember(key);
                m_SelectedRow = 0;
            }
            break;
        case kDivision:
            if (m_pParty->IsLeader(self)) OpenItemDivisionWindow();
            break;
        case kLeaderChange: {
            const HalixID2 key = m_pParty->GetMemberKeyAt(static_cast<size_t>(m_SelectedRow));
            if (!key.IsNull() && m_pParty->IsLeader(self)) m_pParty->RequestLeaderChange(key);
            break;
        }
        case kSoundOnly:
            break;
        default: {
            // Indices 8 to 13 become rows 0 to 5, so index 10 selects row 2. The row stays
            // selected even when it is empty, but the steps below need a member there and a local
            // player.
            m_SelectedRow = index - kFirstRowButton;
            const HalixID2 key = m_pParty->GetMemberKeyAt(static_cast<size_t>(m_SelectedRow));
            CPlayer* player = CPlayer::GetLocalPlayer();
            if (key.IsNull() || !player) break;
            // The target is set before its window opens, so it is already in place when the window
            // comes up.
            player->GetBioticTarget().SetPendingTarget(key);
            if (m_pWindows) m_pWindows->OpenWindowById(kTargetWindow, 0);
            break;
        }
    }
    return true;
}

void CUIPartyWindow::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIPartyWindow::OnMouseMove() {
    // The dialog gets the movement first and alone: the party window neither drags nor updates its
    // hover states while it is open.
    if (m_pDivision) {
        m_pDivision->OnMouseMove();
        return false;
    }
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* c = GetControl(i)) c->OnMouseHover();
    const auto [mx, my] = PartyMouse();
    return IsPointInside(mx, my);
}

void CUIPartyWindow::Update(float elapsedSeconds) {
    if (m_pDivision) m_pDivision->Update(elapsedSeconds);
}

// Draws from back to front: background, buttons, member rows, the selected row's button, and the
// dialog last so that it covers the window.
void CUIPartyWindow::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    // Stops before index 14. The controls from there on are the rows' text fields, gauges and icon
    // areas, which the row methods draw or use as positions, and only for rows that have a member.
    for (int i = 0; i < kFirstRowButton + kRows; ++i) {
        if (i == kSoundOnly || (i == kLeaderChange && !LeaderFeature())) continue;
        DrawControl(GetControl(i));
    }
    if (m_pParty) {
        SceneGraphClass* graph = SceneGraphClass::GetInstance();
        int row = 0;
        for (const auto& member : m_pParty->GetMembers()) {
            // Members past the sixth have no controls and are not drawn. A member's place in the
            // list is its row, and the row buttons look the key up by that same number.
            if (row >= kRows) break;
            const auto* entity =
                dynamic_cast<const NetEntityClass2*>(graph ? graph->FindEntity(member->GetKey()) : nullptr);
            if (entity)
                DrawVisibleMemberRow(*member, *entity, row);
            else
                DrawMemberRow(*member, row);
            ++row;
        }
    }
    // Draws the selected row's button once more as pressed, then puts its real state back so that
    // click handling isn't affected. The selection starts at 0, so the first row looks pressed
    // until another is chosen.
    if (m_SelectedRow >= 0 && m_SelectedRow < kRows)
        if (CUIControlBase* button = GetControl(kFirstRowButton + m_SelectedRow)) {
            const uint8_t pressed = button->m_Pressed;
            button->m_Pressed = 1;
            DrawControl(button);
            button->m_Pressed = pressed;
        }
    if (m_pDivision) m_pDivision->Draw();
}

// Each field is drawn only if the layout has its control, so one missing control doesn't cost the
// others. A missing text table or class name leaves the class empty.
void CUIPartyWindow::DrawRowTexts(int row, int32_t level, const std::string& name, uint32_t nameColour,
                                  uint32_t typeWord, uint32_t classColour) {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    if (const CUIControlBase* c = GetControl(LevelText(row)))
        fonts->PutStringToRect(kPartyFont, ControlRect(c), kPartyAlign, kPartyDefaultColour, kPartyLayer,
                               "%d", level);
    if (const CUIControlBase* c = GetControl(NameText(row)))
        fonts->PutStringToRectText(kPartyFont, ControlRect(c), kPartyAlign, nameColour, kPartyLayer,
                                   name.c_str());
    const char* className = g_pTextTable ? g_pTextTable->GetClassText(typeWord) : nullptr;
    if (const CUIControlBase* c = GetControl(ClassText(row)))
        fonts->PutStringToRectText(kPartyFont, ControlRect(c), kPartyAlign, classColour, kPartyLayer,
                                   className ? className : "");
}

// Used when the member's entity isn't in the scene: everything comes from the stored party data,
// and no gauges or icons are drawn. The leader's colour covers the class text too, unlike in
// DrawVisibleMemberRow, where only the name gets it.
void CUIPartyWindow::DrawMemberRow(const CPartyMember& member, int row) {
    const uint32_t colour =
        LeaderFeature() && m_pParty->IsLeader(member.GetKey()) ? kLeaderColour : kPartyDefaultColour;
    DrawRowTexts(row, member.GetLevel(), member.GetName(), colour, member.GetKey().m_Type, colour);
}

void CUIPartyWindow::DrawVisibleMemberRow(const CPartyMember& member, const NetEntityClass2& entity,
                                          int row) {
    const uint32_t colour =
        LeaderFeature() && m_pParty->IsLeader(member.GetKey()) ? kLeaderColour : kPartyDefaultColour;
    const EntityStatRecord* stats = entity.GetStats();
    // The level comes from the entity's stats when it has them, and from the party data otherwise.
    DrawRowTexts(row, stats ? stats->m_Level : member.GetLevel(), entity.GetName(), colour,
                 entity.GetID().m_Type, kPartyDefaultColour);
    DrawGauge(HpGauge(row), entity.GetHP(), entity.GetMaxHP());
    DrawGauge(MpGauge(row), entity.GetMP(), entity.GetMaxMP());
    DrawEffectIcons(entity, row);
}

// Draws the left part of the gauge in proportion to the value. With a width of 120, 150 of 600
// gives 120 * 150 / 600 = 30 pixels. The product is taken in 64 bits so that large HP values don't
// overflow. Negative values draw as empty, values over the maximum as full, and a maximum of 0 or
// less draws nothing, which also avoids dividing by zero.
void CUIPartyWindow::DrawGauge(int control, int32_t value, int32_t maximum) {
    const auto* image = dynamic_cast<const CUIControlImage*>(GetControl(control));
    if (!image || maximum <= 0) return;
    const int64_t fill = std::clamp<int64_t>(
        static_cast<int64_t>(image->m_Width) * std::max(value, 0) / maximum, 0, image->m_Width);
    UIDrawTexturePart(UIGetTexture(image->m_TextureId), static_cast<int>(fill), image->m_Height, image->m_X,
                      image->m_Y);
}

void CUIPartyWindow::DrawEffectIcons(const NetEntityClass2& entity, int row) {
    CSkillSlotManager* skills = entity.GetSkillSlotManager();
    const CUIControlBase* area = GetControl(EffectArea(row));
    const CUIControlBase* second = GetControl(EffectSecondLine(row));
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!skills || !area || !textures) return;
    SkillEffectRecord effects[kMaxEffectIcons];
    // Keeps the count within the local array, whatever the call returns.
    const int count = std::clamp(skills->GetSkillEffects(effects, kMaxEffectIcons), 0, kMaxEffectIcons);
    int x = area->m_X, y = area->m_Y, right = area->m_X + area->m_Width;
    bool wrapped = false;
    for (int i = 0; i < count; ++i) {
        // Moves to the second line once, when the next icon would pass the right edge. In an area
        // 100 wide, five icons of step 20 fit and the sixth wraps. After that, or when there is no
        // second line, icons run on to the right without a further check.
        if (!wrapped && second && x + kIconStep > right) {
            x = second->m_X;
            y = second->m_Y;
            wrapped = true;
        }
        UIDrawTexture(textures->GetSkillIcon3Texture(effects[i].skillId), x, y);
        x += kIconStep;
    }
}

void CUIPartyWindow::Show() {
    CUIBase::Show();
    if (m_pDivision) m_pDivision->Show();
}

// Hiding the window discards an open dialog together with the mode chosen in it, so showing the
// window again starts without one.
void CUIPartyWindow::Hide() {
    CloseItemDivisionWindow();
    CUIBase::Hide();
}

void CUIPartyWindow::SetRect(int x, int y, int, int) {
    // Snaps with the window's own size, as the width and height passed in are unused. It has to
    // come before the position is stored and the controls are arranged.
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// The dialog counts as part of the window, even where it reaches past the window's edge.
bool CUIPartyWindow::IsMouseOver() {
    const auto [mx, my] = PartyMouse();
    return (m_pDivision && m_pDivision->IsPointInside(mx, my)) || IsPointInside(mx, my);
}

// Always starts with a new dialog, so an earlier result can't linger. It opens on the party's
// current loot mode, or on 0 without party data.
void CUIPartyWindow::OpenItemDivisionWindow() {
    CloseItemDivisionWindow();
    m_pDivision = std::make_unique<CUIPartyItemDivisionWindow>();
    m_pDivision->SetMode(m_pParty ? m_pParty->GetLootMode() : 0);
    m_pDivision->Show();
}

// Does nothing when no dialog is open, so callers needn't check. Any pointer obtained from
// GetDivisionWindow is dangling after the reset.
void CUIPartyWindow::CloseItemDivisionWindow() {
    if (!m_pDivision) return;
    m_pDivision->Hide();
    m_pDivision.reset();
}
