/*
 * Holds the option window's shared page base and its game and sound pages. A click or drag writes
 * to CGameOptionStore at once, not on OK; each page therefore keeps a snapshot, taken by
 * RefreshControls, which Revert writes back. So RefreshControls has to run, with a store present,
 * before Revert has anything meaningful to restore. Close, cancel, OK and the tabs go through
 * HandleFrameControl to the owning CUIOptionMgr. Without a store the pages still answer the frame
 * controls but change no option.
 */
#include "shell/options/CUIOptionMgr.h"

#include <string>

#include "core/CFeatureSwitch.h"
#include "core/HalixID2.h"
#include "core/ServiceHub.h"
#include "shell/CGameOptionStore.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlSlider.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"

namespace {

bool CFeatureSwitchOn(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

// Voice kind A needs its voice set (feature 70); without it a three-second notice says so.
void ShowVoiceUnavailable() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    const char* text = g_pTextTable ? g_pTextTable->GetText(106) : nullptr;
    if (!boxes) return;
    // A missing table or text still opens the notice, with an empty string.
    if (CUIMsgBox* box = boxes->ShowMessageBox(253, 9, HalixID2(), 400, 100, 100, 100, text ? text : "", true,
                                               false, 3.0f))
        box->CenterOnScreen();
}

}  // namespace

// Pages.

bool COptionPage::OnLButtonDown() {
    // The same drag pair is handed to FollowDragHandle on each mouse move, with control 0 as the
    // handle, which ties the press to the drag.
    return PressFirstControl(0, m_DragX, m_DragY) >= 0;
}

bool COptionPage::OnMouseMove() {
    if (m_pOwner) FollowDragHandle(*m_pOwner, GetControl(0), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    // The move is not claimed, even when a control lies under the mouse.
    return false;
}

// A size given by the layout wins over the caller's: a layout width of 320 ignores a width of 400,
// while a layout width of 0 takes the 400. The controls are arranged last because they depend on
// the new rectangle.
void COptionPage::SetRect(int x, int y, int width, int height) {
    m_X = x;
    m_Y = y;
    m_Width = m_LayoutWidth > 0 ? m_LayoutWidth : width;
    m_Height = m_LayoutHeight > 0 ? m_LayoutHeight : height;
    ArrangeControls();
}

bool COptionPage::IsMouseOver() {
    return CUIBase::IsMouseOver();
}

// Gives null for a control of another kind as well as for a null one, so SetCheck quietly does
// nothing when the layout and the indexes disagree.
CUIControlCheckBox* COptionPage::Check(int index) const {
    return dynamic_cast<CUIControlCheckBox*>(GetControl(index));
}

CUIControlSlider* COptionPage::Slider(int index) const {
    return dynamic_cast<CUIControlSlider*>(GetControl(index));
}

void COptionPage::SetCheck(int index, bool on) const {
    if (CUIControlCheckBox* box = Check(index)) box->SetChecked(on);
}

void COptionPage::EnableControl(int index, bool on) const {
    if (CUIControlBase* control = GetControl(index)) control->SetEnable(on);
}

// The limits are stored before SetValue runs, so it works with the new range. A maximum below the
// minimum collapses the range: 0 and -1 give 0 to 0.
void COptionPage::SetSlider(int index, int minimum, int maximum, int value) const {
    if (CUIControlSlider* slider = Slider(index)) {
        slider->m_Minimum = minimum;
        slider->m_Maximum = maximum < minimum ? minimum : maximum;
        slider->SetValue(value);
    }
}

// The fallback lets ApplyVolumes treat a missing slider as unchanged.
int COptionPage::SliderValue(int index, int fallback) const {
    const CUIControlSlider* slider = Slider(index);
    return slider ? slider->m_Value : fallback;
}

// Shows one value at most: the first slider in list order under the mouse ends the search, even if
// no box could be opened.
void COptionPage::ShowSliderValues(std::initializer_list<int> sliders) const {
    for (int index : sliders) {
        const CUIControlSlider* slider = Slider(index);
        if (!slider || !IsMouseOverControl(slider)) continue;
        if (CUIInfoBox* box = CUIInfoBox::OpenAtMouse(m_pOwner ? m_pOwner->GetWindows() : nullptr))
            box->AddLine(std::to_string(slider->m_Value).c_str(), 13, false);
        return;
    }
}

// A page passes -1 for its own tab, which no clicked index equals. The result is true for a frame
// control even without an owner, so the caller does not go on to treat it as an option.
bool COptionPage::HandleFrameControl(int index, const FrameControls& frame) const {
    if (index == frame.close || index == frame.cancel) {
        if (m_pOwner) m_pOwner->RevertAndClose();
    } else if (index == frame.ok) {
        if (m_pOwner) m_pOwner->AcceptAndClose();
    } else if (index == frame.videoTab || index == frame.soundTab || index == frame.gameTab) {
        const int page = index == frame.videoTab   ? CUIOptionMgr::kVideoPage
                         : index == frame.soundTab ? CUIOptionMgr::kSoundPage
                                                   : CUIOptionMgr::kGamePage;
        if (m_pOwner) m_pOwner->SelectPage(page);
    } else {
        return false;
    }
    return true;
}

void COptionPage::Click() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// Game page.

CUIGameOption::CUIGameOption(CUIOptionMgr* owner) : COptionPage(owner) {
    LoadCountedLayout(*this, "Option_Name.ui", kControlCount);
}

// Flag i belongs to control kFirstFlag + i, and OnLButtonUp subtracts kFirstFlag to get back, so
// the check boxes in the layout must stand in the order of m_ShowFlags.
void CUIGameOption::ShowValues(const CGameOptionStore& store) const {
    for (int i = 0; i < kDisplayFlags; ++i)
        SetCheck(kFirstFlag + i, store.m_ShowFlags[static_cast<size_t>(i)] != 0);
    SetCheck(kBmp, store.m_BmpScreenshots != 0);
    SetCheck(kJpeg, store.m_JpegScreenshots != 0);
}

// Also moves the point that Revert returns to. Since Show calls this, changes made before a new
// showing can no longer be undone from this page.
void CUIGameOption::RefreshControls() {
    if (const CGameOptionStore* store = CGameOptionStore::GetInstance()) ShowValues(*store);
    TakeSnapshot();
}

void CUIGameOption::TakeSnapshot() {
    const CGameOptionStore* store = CGameOptionStore::GetInstance();
    if (!store) return;
    for (int i = 0; i < kDisplayFlags; ++i) m_Snapshot.flags[i] = store->m_ShowFlags[static_cast<size_t>(i)];
    m_Snapshot.bmp = store->m_BmpScreenshots;
    m_Snapshot.jpeg = store->m_JpegScreenshots;
    // ShowValues has no box for this flag; it is kept so that Revert restores it with the rest.
    m_Snapshot.serverFlag = store->m_DisplaySwitch1;
}

void CUIGameOption::Revert() {
    CGameOptionStore* store = CGameOptionStore::GetInstance();
    if (!store) return;
    for (int i = 0; i < kDisplayFlags; ++i) store->m_ShowFlags[static_cast<size_t>(i)] = m_Snapshot.flags[i];
    store->SetBmpScreenshots(m_Snapshot.bmp != 0);
    store->SetJpegScreenshots(m_Snapshot.jpeg != 0);
    store->m_DisplaySwitch1 = m_Snapshot.serverFlag;
    // The boxes are filled from the store rather than the snapshot, so they show what the setters
    // actually left there.
    ShowValues(*store);
}

void CUIGameOption::Show() {
    RefreshControls();
    m_Visible = 1;
}

// The return value tells whether the page took the release, not whether an option changed: a tab
// or an inert control also gives true.
bool CUIGameOption::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    // The title, this page's own tab and the last control take the click and do nothing, silently.
    if (index == kTitle || index == kTab || index >= kControlCount - 1) return true;
    Click();
    CGameOptionStore* store = CGameOptionStore::GetInstance();
    if (HandleFrameControl(index, {kClose, kCancel, kOk, kVideoTab, kSoundTab, -1})) return true;
    switch (index) {
        case kBmp:
        case kJpeg:
            if (store) {
                // The two formats work as one switch, since each is always set to the opposite of
                // the other. Clicking BMP while it is off gives BMP on and JPEG off; clicking it
                // again gives BMP off and JPEG on, so a click never leaves both off.
                const bool bmp = index == kBmp ? store->m_BmpScreenshots == 0 : store->m_JpegScreenshots != 0;
                store->SetBmpScreenshots(bmp);
                store->SetJpegScreenshots(!bmp);
                SetCheck(kBmp, bmp);
                SetCheck(kJpeg, !bmp);
            }
            break;
        default:
            if (store && index >= kFirstFlag && index <= kLastFlag) {
                uint8_t& flag = store->m_ShowFlags[static_cast<size_t>(index - kFirstFlag)];
                // Any non-zero value counts as on: a stored 2 becomes 0 at the first click and 1
                // at the next.
                flag = flag ? 0 : 1;
            }
            break;
    }
    return true;
}

void CUIGameOption::Draw() {
    // Back controls are drawn first so that the page's own controls lie over them.
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

// Sound page.

CUISoundOption::CUISoundOption(CUIOptionMgr* owner) : COptionPage(owner) {
    LoadCountedLayout(*this, "Option_Odio.ui", kControlCount);
}

void CUISoundOption::RefreshControls() {
    const CGameOptionStore* store = CGameOptionStore::GetInstance();
    if (store) {
        SetCheck(kMasterOn, store->m_MasterOn != 0);
        SetCheck(kMusicOn, store->m_MusicOn != 0);
        SetCheck(kEffectOn, store->m_SoundOn != 0);
        // The store's second volume field serves as the slider's upper end: with 100 there and a
        // volume of 60, the slider runs from 0 to 100 and stands at 60.
        SetSlider(kMasterVolume, 0, store->m_MasterVolume2, store->m_MasterVolume);
        SetSlider(kMusicVolume, 0, store->m_MusicVolume2, store->m_MusicVolume);
        SetSlider(kEffectVolume, 0, store->m_SoundVolume2, store->m_SoundVolume);
        // One flag feeds both listener boxes from opposite sides, so exactly one is checked.
        SetCheck(kListenerAtPlayer, store->m_ListenerFollowsPlayer != 0);
        SetCheck(kListenerAtCamera, store->m_ListenerFollowsPlayer == 0);
        SetCheck(kVoiceOn, store->m_VoicesOn != 0);
        SetCheck(kVoiceKindA, store->m_VoiceSet1 != 0);
        SetCheck(kVoiceKindB, store->m_VoiceSet0 != 0);
        EnableControl(kVoiceKindA, store->m_VoicesOn != 0);
        EnableControl(kVoiceKindB, store->m_VoicesOn != 0);
    }
    TakeSnapshot();
}

void CUISoundOption::TakeSnapshot() {
    const CGameOptionStore* store = CGameOptionStore::GetInstance();
    if (!store) return;
    // Values go in by position, so this order must match Snapshot's members; two of the same type
    // swapped would still compile.
    m_Snapshot = {store->m_MasterOn,
                  store->m_MusicOn,
                  store->m_SoundOn,
                  store->m_MasterVolume,
                  store->m_MusicVolume,
                  store->m_SoundVolume,
                  store->m_ListenerFollowsPlayer,
                  store->m_VoicesOn,
                  store->m_VoiceSet1,
                  store->m_VoiceSet0};
}

void CUISoundOption::ShowSnapshot() const {
    const Snapshot& s = m_Snapshot;
    SetCheck(kMasterOn, s.masterOn != 0);
    SetCheck(kMusicOn, s.musicOn != 0);
    SetCheck(kEffectOn, s.effectOn != 0);
    // Only the values are set; the sliders keep the range that RefreshControls gave them.
    for (auto [index, value] :
         {std::pair{kMasterVolume, s.masterVolume}, std::pair{kMusicVolume, s.musicVolume},
          std::pair{kEffectVolume, s.effectVolume}})
        if (CUIControlSlider* slider = Slider(index)) slider->SetValue(value);
    SetCheck(kListenerAtPlayer, s.listenerAtPlayer != 0);
    SetCheck(kListenerAtCamera, s.listenerAtPlayer == 0);
    SetCheck(kVoiceOn, s.voiceOn != 0);
    SetCheck(kVoiceKindA, s.kindA != 0);
    SetCheck(kVoiceKindB, s.kindB != 0);
    EnableControl(kVoiceKindA, s.voiceOn != 0);
    EnableControl(kVoiceKindB, s.voiceOn != 0);
}

void CUISoundOption::Revert() {
    CGameOptionStore* store = CGameOptionStore::GetInstance();
    if (!store) return;
    const Snapshot s = m_Snapshot;
    // Goes through the same setters as the clicks and drags, so a restored value takes effect by
    // the same route as a chosen one.
    store->SetMasterOn(s.masterOn != 0);
    store->SetMusicOn(s.musicOn != 0);
    store->SetSoundOn(s.effectOn != 0);
    store->SetMasterVolume(s.masterVolume);
    store->SetMusicVolume(s.musicVolume);
    store->SetSoundVolume(s.effectVolume);
    store->SetListenerFollowsPlayer(s.listenerAtPlayer != 0);
    store->SetVoicesOn(s.voiceOn != 0);
    store->SetVoiceSet1(s.kindA != 0);
    store->SetVoiceSet0(s.kindB != 0);
    ShowSnapshot();
}

// Runs on each mouse move, so a setter is called only for a volume that differs. A slider at 45
// over a stored 60 sets 45 once, and the next move finds them equal.
void CUISoundOption::ApplyVolumes(CGameOptionStore& store) const {
    const int master = SliderValue(kMasterVolume, store.m_MasterVolume);
    const int music = SliderValue(kMusicVolume, store.m_MusicVolume);
    const int effect = SliderValue(kEffectVolume, store.m_SoundVolume);
    if (master != store.m_MasterVolume) store.SetMasterVolume(master);
    if (music != store.m_MusicVolume) store.SetMusicVolume(music);
    if (effect != store.m_SoundVolume) store.SetSoundVolume(effect);
}

bool CUISoundOption::OnMouseMove() {
    // The controls handle the move first, so the values read afterwards are current.
    COptionPage::OnMouseMove();
    // Dragging a volume slider is heard while dragging.
    if (CGameOptionStore* store = CGameOptionStore::GetInstance()) ApplyVolumes(*store);
    return false;
}

bool CUISoundOption::OnLButtonUp() {
    int index = -1;
    // Controls numbered below kClose are not offered the release, and the first one that takes it
    // keeps it from those after it.
    for (int i = kClose; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnLButtonUp()) {
            index = i;
            break;
        }
    if (index < 0) return false;
    CGameOptionStore* store = CGameOptionStore::GetInstance();
    // The voice cases call Click themselves, the two kinds only once the choice is accepted, so a
    // refused kind makes no click.
    if (index < kVoiceOn) Click();
    if (HandleFrameControl(index, {kClose, kCancel, kOk, kVideoTab, -1, kGameTab})) return true;
    // Tested after the frame controls, so the window can be closed or switched even without a
    // store.
    if (!store) return true;
    switch (index) {
        case kMasterOn:
            store->SetMasterOn(store->m_MasterOn == 0);
            break;
        case kMusicOn:
            store->SetMusicOn(store->m_MusicOn == 0);
            break;
        case kEffectOn:
            store->SetSoundOn(store->m_SoundOn == 0);
            break;
        case kMasterVolume:
        case kMusicVolume:
        case kEffectVolume:
            ApplyVolumes(*store);
            break;
        case kListenerAtPlayer:
        case kListenerAtCamera:
            // Either box flips the flag, even the one already checked: clicking "at player" while
            // it is on moves the listener to the camera. Both marks are then set again from the
            // store.
            store->SetListenerFollowsPlayer(store->m_ListenerFollowsPlayer == 0);
            SetCheck(kListenerAtPlayer, store->m_ListenerFollowsPlayer != 0);
            SetCheck(kListenerAtCamera, store->m_ListenerFollowsPlayer == 0);
            break;
        case kVoiceOn: {
            Click();
            // Switching voices off clears both kinds in the store as well as on the page, so the
            // earlier choice survives only in the snapshot, where Revert finds it.
            const bool on = store->m_VoicesOn == 0;
            store->SetVoicesOn(on);
            EnableControl(kVoiceKindA, on);
            EnableControl(kVoiceKindB, on);
            if (on) {
                SetCheck(kVoiceKindA, store->m_VoiceSet1 != 0);
                SetCheck(kVoiceKindB, store->m_VoiceSet0 != 0);
            } else {
                SetCheck(kVoiceKindA, false);
                SetCheck(kVoiceKindB, false);
                store->SetVoiceSet1(false);
                store->SetVoiceSet0(false);
            }
            break;
        }
        case kVoiceKindA:
        case kVoiceKindB: {
            const bool a = index == kVoiceKindA;
            // Tested before the voices switch and for kind A alone. A refusal also clears the
            // stored set, so a choice saved while the feature was on does not outlast this click.
            if (a && !CFeatureSwitchOn(70)) {
                ShowVoiceUnavailable();
                SetCheck(kVoiceKindA, false);
                store->SetVoiceSet1(false);
                break;
            }
            if (store->m_VoicesOn == 0) break;
            Click();
            // The clicked kind flips, and switching one on switches the other off. With B on,
            // clicking A leaves only A; clicking A again leaves neither, so both may be off but a
            // click does not leave both on.
            const bool on = (a ? store->m_VoiceSet1 : store->m_VoiceSet0) == 0;
            if (a)
                store->SetVoiceSet1(on);
            else
                store->SetVoiceSet0(on);
            SetCheck(index, on);
            if (on) {
                SetCheck(a ? kVoiceKindB : kVoiceKindA, false);
                if (a)
                    store->SetVoiceSet0(false);
                else
                    store->SetVoiceSet1(false);
            }
            break;
        }
        default:
            break;
    }
    return true;
}

void CUISoundOption::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
    // Asked for on each draw, so the number shown keeps up with a slider being dragged.
    ShowSliderValues({kMasterVolume, kMusicVolume, kEffectVolume});
}
