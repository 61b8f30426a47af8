/*
 * Runs the video page and the option window that holds it together with the sound and game pages.
 * The video page fills its list of display modes once at construction; after that, clicks and
 * slider moves go straight into the option store, while a snapshot keeps the values to return to.
 * OK takes a new snapshot on every page, and a revert writes the old one back through the store's
 * setters and, if needed, switches the display mode. The window itself has no controls: it
 * forwards mouse, wheel, update and draw calls to the current page and keeps all three pages on
 * one rectangle. Row numbers in m_Rows and in the combo box must stay equal, since a chosen combo
 * index is used directly as a row.
 */
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/DxDiagInfo.h"
#include "core/ServiceHub.h"
#include "platform/win32/DisplaySettings.h"
#include "shell/CGameOptionStore.h"
#include "shell/MemoryBudgets.h"
#include "shell/options/CUIOptionMgr.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlSlider.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"

namespace {

struct VideoModeSize {
    int32_t width, height;
};

// Full-screen sizes that may be offered; VideoSizeAllowed picks one of the three tables. The wide
// table is the plain one plus 1280x720 and 1440x900.
constexpr VideoModeSize kVideoModesOld[] = {{800, 600}, {800, 768}, {1024, 600}, {1024, 768}};
constexpr VideoModeSize kVideoModesWide[] = {{800, 600},   {1024, 768},  {1280, 720},
                                             {1280, 800},  {1280, 1024}, {1440, 900},
                                             {1600, 1200}, {1680, 1050}, {1920, 1200}};
constexpr VideoModeSize kVideoModesPlain[] = {{800, 600},   {1024, 768},  {1280, 800}, {1280, 1024},
                                              {1600, 1200}, {1680, 1050}, {1920, 1200}};

// Width and height must both match one entry exactly; there is no nearest size. N is deduced from
// the array, so a table can grow without a separate count.
template <size_t N>
bool VideoSizeIn(const VideoModeSize (&sizes)[N], int32_t width, int32_t height) {
    return std::any_of(std::begin(sizes), std::end(sizes),
                       [&](const VideoModeSize& s) { return s.width == width && s.height == height; });
}

// The system version is tested before the feature switch, so switch 67 has no effect below major
// version 5. Without system information the switch alone decides. Example: 1440x900 passes only
// with the switch on, and 1920x1080 is in no table.
bool VideoSizeAllowed(int32_t width, int32_t height) {
    const DxDiagSystemInfo* system = g_pDxDiagInfo ? g_pDxDiagInfo->GetSystemInfo() : nullptr;
    if (system && system->dwOSMajorVersion < 5) return VideoSizeIn(kVideoModesOld, width, height);
    if (CFeatureSwitch::Instance().IsEnabled(67)) return VideoSizeIn(kVideoModesWide, width, height);
    return VideoSizeIn(kVideoModesPlain, width, height);
}

// Exactly 1.0 means windowed; any other value, or no variable manager, counts as full screen.
bool VideoWindowModeOn() {
    const CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat("WINDOWMODE") == 1.0f;
}

// A memory figure of 0 is treated as unknown and does not count as too small. The limit itself
// does: 0x10000000 is too small, 0x10000001 is not.
bool VideoMemoryTooSmall() {
    const DxDiagSystemInfo* system = g_pDxDiagInfo ? g_pDxDiagInfo->GetSystemInfo() : nullptr;
    return system && system->ullPhysicalMemory != 0 &&
           system->ullPhysicalMemory <= CUIVideoOption::kLeastMemoryForModes;
}

}  // namespace

// One set of hooks for the whole program, built on the first call. Until changeDisplayMode is
// filled in, every switch reports failure.
OptionWindowHooks& CUIVideoOption::Hooks() {
    static OptionWindowHooks hooks;
    return hooks;
}

// The layout has to be loaded first, because the combo box that the list is written into comes
// from it. With too little memory the list is still filled and the current row selected; only the
// control is disabled.
CUIVideoOption::CUIVideoOption(CUIOptionMgr* owner) : COptionPage(owner) {
    LoadWindowLayout(*this, "Option_Video.ui");
    ArrangeControls();
    BuildDisplayModeList();
    if (CUIControlComboBox* combo = Combo(); combo && VideoMemoryTooSmall()) combo->SetEnable(false);
}

// Null when the layout has no such control or it is of another type, so every caller checks the
// result.
CUIControlComboBox* CUIVideoOption::Combo() const {
    return dynamic_cast<CUIControlComboBox*>(GetControl(kResolution));
}

// Works without a combo box too: the rows are still collected, only their texts are left out.
void CUIVideoOption::BuildDisplayModeList() {
    m_Rows.clear();
    CUIControlComboBox* combo = Combo();
    // Every row of the list is a choice.
    if (CUIControlListBox* list = combo ? combo->GetList() : nullptr) list->m_AllSelectable = 1;
    // Collected in full before filtering, so that repeats are judged by the device's own order,
    // including modes the size filter drops later.
    std::vector<OptionDisplayMode> device;
    // The windowed record leads the device's list.
    device.push_back({1, g_ScreenWidth, g_ScreenHeight, 0});
    win32::DEVMODE listed;
    // The cap of 512 counts the windowed record, which leaves room for 511 device modes. The walk
    // also ends when Windows reports no mode for the index.
    for (DWORD i = 0; device.size() < kMostDisplayModes && win32::EnumDisplaySettings(nullptr, i, &listed);
         ++i)
        device.push_back({0, static_cast<int32_t>(listed.dmPelsWidth),
                          static_cast<int32_t>(listed.dmPelsHeight),
                          static_cast<int32_t>(listed.dmBitsPerPel)});
    // Points into device, which no longer grows here, so the address stays valid through the loop.
    const OptionDisplayMode* previous = nullptr;
    for (const OptionDisplayMode& mode : device) {
        // Windows lists a mode once per refresh rate, which the record does not keep: 1024x768 at
        // 32 bit with 60 and 75 Hz, listed in a row, gives one line. Only direct neighbours are
        // compared.
        const bool repeat = previous && previous->windowed == mode.windowed &&
                            previous->width == mode.width && previous->height == mode.height &&
                            previous->depth == mode.depth;
        // Moved on before either skip, so a mode is compared with its true predecessor even when
        // that one was not added.
        previous = &mode;
        if (repeat) continue;
        // The windowed record bypasses the size tables, because it carries the current screen
        // size, whatever that is.
        if (mode.windowed || VideoSizeAllowed(mode.width, mode.height)) AddDisplayMode(mode);
    }
    // Must wait until the rows are in. The result is -1 when the mode in use is not among them,
    // and the combo box is then given -1 as well.
    m_SelectedMode = FindCurrentModeIndex();
    if (combo) {
        combo->SetSelectedIndex(m_SelectedMode);
        combo->SetRect(combo->m_X, combo->m_Y, combo->m_Width, combo->m_Height);
    }
}

// Adds the row and its text together, which keeps both indices the same. A full-screen row reads
// like "1024*768  32bit".
void CUIVideoOption::AddDisplayMode(const OptionDisplayMode& mode) {
    m_Rows.push_back(mode);
    CUIControlComboBox* combo = Combo();
    if (!combo) return;
    // Large enough for any values: three numbers of at most 11 characters, six fixed characters
    // and the terminator need 40 bytes.
    char text[64];
    if (mode.windowed)
        std::snprintf(text, sizeof text, "Window Mode");
    else
        std::snprintf(text, sizeof text, "%d*%d  %dbit", mode.width, mode.height, mode.depth);
    combo->AddText(text, 13);
}

// A stored depth of 0, or no store, is taken as 32. So in full screen at 1024x768 with depth 0
// stored, the 1024x768 row with 32 bit is the one found.
int CUIVideoOption::FindCurrentModeIndex() const {
    const CGameOptionStore* store = CGameOptionStore::GetInstance();
    const int32_t depth = store && store->GetDepth() != 0 ? store->GetDepth() : 32;
    const bool windowed = VideoWindowModeOn();
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        const OptionDisplayMode& row = m_Rows[i];
        // In windowed mode only the windowed row can match, and its recorded size is not compared,
        // so it is found after the screen size has changed too.
        if (row.windowed ? windowed
                         : !windowed && row.width == g_ScreenWidth && row.height == g_ScreenHeight &&
                               row.depth == depth)
            return static_cast<int>(i);
    }
    return -1;
}

// An index outside the list, -1 included, fails without touching the display.
bool CUIVideoOption::SwitchToRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_Rows.size())) return false;
    return SwitchToMode(m_Rows[static_cast<size_t>(row)], row);
}

// The row serves only for the log and the last hook argument: a negative one marks a return to a
// mode that is not in the list and sets keepDesktop. m_SelectedMode is not changed here; callers
// do that.
bool CUIVideoOption::SwitchToMode(const OptionDisplayMode& mode, int row) {
    bool switched = false;
    if (Hooks().changeDisplayMode)
        switched =
            Hooks().changeDisplayMode(mode.windowed != 0, mode.width, mode.height, mode.depth, row < 0);
    if (!switched) {
        ClientLog("options: the display mode of row %d was not switched to", row);
        return false;
    }
    // Done only after a successful switch; a refused mode leaves the windows where they are.
    if (CUIWindowMgr* windows = m_pOwner ? m_pOwner->GetWindows() : nullptr) windows->RelayoutWindows();
    return true;
}

// Uses the same depth fallback as FindCurrentModeIndex. The depth is filled in for windowed mode
// too, unlike the 0 in the windowed row, so two results of this method can be compared field by
// field.
OptionDisplayMode CUIVideoOption::CurrentDisplayMode() const {
    const CGameOptionStore* store = CGameOptionStore::GetInstance();
    const int32_t depth = store && store->GetDepth() != 0 ? store->GetDepth() : 32;
    return {static_cast<uint8_t>(VideoWindowModeOn() ? 1 : 0), g_ScreenWidth, g_ScreenHeight, depth};
}

// With the automatic limit on, the slider shows the default for this memory class and is disabled,
// while the player's own limit stays in the store untouched. ApplySliders and the click handler
// skip the slider in that state, so the displayed default is not written over that limit.
void CUIVideoOption::ShowLimitSlider(const CGameOptionStore& store) const {
    const int value = store.m_PlayerLimitAuto ? CGameOptionStore::DefaultPlayerLimit(GetMemoryClass())
                                              : store.m_PlayerLimit;
    SetSlider(kCharacterLimit, store.m_PlayerLimitMin, store.m_PlayerLimitMax, value);
    EnableControl(kCharacterLimit, store.m_PlayerLimitAuto == 0);
}

// Shows the store's values and then makes them the baseline. A caller that must keep the old
// baseline has to save m_Snapshot first, as the low-spec switch does.
void CUIVideoOption::RefreshControls() {
    if (const CGameOptionStore* store = CGameOptionStore::GetInstance()) {
        SetCheck(kShadows, store->m_Shadows != 0);
        // Levels of 2 and above show as high, 1 as middle, everything below as low.
        SetQualityRadio(store->m_DetailLevel >= 2   ? kQualityHigh
                        : store->m_DetailLevel == 1 ? kQualityMiddle
                                                    : kQualityLow);
        SetCheck(kRenderTarget, store->m_RenderToTexture != 0);
        SetCheck(kScreenEffect, store->m_Bloom != 0);
        SetCheck(kLowSpec, store->m_LowestSettings != 0);
        SetCheck(kAutoLimit, store->m_PlayerLimitAuto != 0);
        SetCheck(kTwentyFirst, store->m_DisplaySwitch2 != 0);
        ShowLimitSlider(*store);
        SetSlider(kViewDistance, 0, store->m_VideoValue1, store->m_ViewRange);
        SetSlider(kSecondDistance, 0, store->m_VideoValue2, store->m_ActorRange);
        SetSlider(kCullingDistance, 0, store->m_VideoValue3, store->m_ExtraRange);
        SetSlider(kEffectStrength, store->m_BloomStrengthMin, store->m_BloomStrengthMax,
                  store->m_BloomStrength);
        EnableControl(kEffectStrength, store->m_Bloom != 0);
    }
    TakeSnapshot();
}

// The display mode is recorded even without a store; the other fields then keep their earlier
// values. The selection is read back from the combo box first, so m_SelectedMode and the snapshot
// agree afterwards.
void CUIVideoOption::TakeSnapshot() {
    if (CUIControlComboBox* combo = Combo()) m_SelectedMode = combo->GetSelectedIndex();
    m_Snapshot.mode = m_SelectedMode;
    m_Snapshot.display = CurrentDisplayMode();
    const CGameOptionStore* store = CGameOptionStore::GetInstance();
    if (!store) return;
    Snapshot& s = m_Snapshot;
    s.shadows = store->m_Shadows;
    s.quality = store->m_DetailLevel;
    s.renderTarget = store->m_RenderToTexture;
    s.screenEffect = store->m_Bloom;
    s.lowSpec = store->m_LowestSettings;
    s.viewDistance = store->m_ViewRange;
    s.secondDistance = store->m_ActorRange;
    s.gamma = store->m_Gamma;
    s.cullingDistance = store->m_ExtraRange;
    s.characterLimit = store->m_PlayerLimit;
    s.autoLimit = store->m_PlayerLimitAuto;
    s.strength = store->m_BloomStrength;
    s.brightness = store->m_Brightness;
    s.contrast = store->m_Contrast;
    s.twentyFirst = store->m_DisplaySwitch2;
}

// Puts the baseline back into the store and the controls, then the display mode. With keepLowSpec
// the low-spec flag stays as the store has it now, which lets the switch be turned off without the
// snapshot turning it on again.
void CUIVideoOption::Revert(bool keepLowSpec) {
    CGameOptionStore* store = CGameOptionStore::GetInstance();
    // A copy, so a snapshot taken during the calls below could not change the values being
    // restored.
    const Snapshot s = m_Snapshot;
    if (store) {
        const bool lowSpec = keepLowSpec ? store->m_LowestSettings != 0 : s.lowSpec != 0;
        store->SetShadows(s.shadows != 0);
        store->SetDetailLevel(s.quality);
        store->SetRenderToTexture(s.renderTarget != 0);
        store->SetBloom(s.screenEffect);
        store->SetLowestSettings(lowSpec);
        store->SetViewRange(s.viewDistance);
        store->SetActorRange(s.secondDistance);
        store->SetGamma(s.gamma);
        store->SetExtraRange(s.cullingDistance);
        // The automatic limit is cleared directly first, so the player's limit is set with it off,
        // as in the other places on this page that set it. The saved automatic flag follows
        // afterwards.
        store->m_PlayerLimitAuto = 0;
        store->SetPlayerLimit(s.characterLimit);
        store->SetPlayerLimitAuto(s.autoLimit != 0);
        store->SetBloomStrength(s.strength);
        store->SetBrightness(s.brightness);
        store->SetContrast(s.contrast);
        store->m_DisplaySwitch2 = s.twentyFirst;
        // Most controls are filled from the store rather than the snapshot, so they show what the
        // setters left there.
        SetCheck(kShadows, store->m_Shadows != 0);
        SetQualityRadio(s.quality >= 2 ? kQualityHigh : s.quality == 1 ? kQualityMiddle : kQualityLow);
        SetCheck(kRenderTarget, store->m_RenderToTexture != 0);
        SetCheck(kScreenEffect, store->m_Bloom != 0);
        SetCheck(kLowSpec, lowSpec);
        SetCheck(kAutoLimit, store->m_PlayerLimitAuto != 0);
        SetCheck(kTwentyFirst, store->m_DisplaySwitch2 != 0);
        ShowLimitSlider(*store);
        SetSlider(kViewDistance, 0, store->m_VideoValue1, store->m_ViewRange);
        SetSlider(kSecondDistance, 0, store->m_VideoValue2, store->m_ActorRange);
        SetSlider(kCullingDistance, 0, store->m_VideoValue3, store->m_ExtraRange);
        SetSlider(kEffectStrength, store->m_BloomStrengthMin, store->m_BloomStrengthMax,
                  store->m_BloomStrength);
        EnableControl(kEffectStrength, store->m_Bloom != 0);
    }
    // The display is switched only if the selection has changed since the snapshot. Opened on row
    // 3 and changed to row 5, it goes back to row 3; a second revert then finds 3 equal to 3 and
    // does not switch again.
    if (s.mode >= 0 && s.mode != m_SelectedMode) {
        if (CUIControlComboBox* combo = Combo()) combo->SetSelectedIndex(s.mode);
        m_SelectedMode = s.mode;
        SwitchToRow(s.mode);
    } else if (s.mode < 0 && m_SelectedMode >= 0) {
        // The mode of the opening is none of the rows (a size the display does not list): it is put back
        // as it was.
        const OptionDisplayMode now = CurrentDisplayMode();
        const OptionDisplayMode& was = s.display;
        if (now.windowed == was.windowed && now.width == was.width && now.height == was.height &&
            now.depth == was.depth)
            return;
        // The -1 asks to keep the desktop's mode if this one is refused. On failure the selection
        // stays on the row that was chosen.
        if (!SwitchToMode(was, -1)) return;
        m_SelectedMode = -1;
        if (CUIControlComboBox* combo = Combo()) combo->SetSelectedIndex(-1);
    }
}

// Checks the given button and clears the other two, so one call keeps the group exclusive.
void CUIVideoOption::SetQualityRadio(int control) {
    for (int index : {kQualityHigh, kQualityMiddle, kQualityLow}) SetCheck(index, index == control);
}

// An open list lies over other controls, so it gets the press before they or the window drag can.
bool CUIVideoOption::OnLButtonDown() {
    if (CUIControlComboBox* combo = Combo(); combo && combo->m_Open) return combo->OnLButtonDown();
    return COptionPage::OnLButtonDown();
}

// Runs on every mouse move, so the store follows a slider while it is dragged. Setters are called
// only for values that differ. The stored value is passed as the fallback, so a fallback result
// compares equal and writes nothing.
void CUIVideoOption::ApplySliders(CGameOptionStore& store) const {
    if (store.m_PlayerLimitAuto == 0) {
        const int limit = SliderValue(kCharacterLimit, store.m_PlayerLimit);
        if (limit != store.m_PlayerLimit) store.SetPlayerLimit(limit);
    }
    // Pairs each slider with its store field; the setter is chosen by index below. A new entry
    // needs its own branch there, or it would end in SetExtraRange.
    const std::pair<int, int32_t CGameOptionStore::*> ranges[] = {
        {kViewDistance, &CGameOptionStore::m_ViewRange},
        {kSecondDistance, &CGameOptionStore::m_ActorRange},
        {kCullingDistance, &CGameOptionStore::m_ExtraRange}};
    for (const auto& [index, field] : ranges) {
        const int value = SliderValue(index, store.*field);
        if (value == store.*field) continue;
        if (index == kViewDistance)
            store.SetViewRange(value);
        else if (index == kSecondDistance)
            store.SetActorRange(value);
        else
            store.SetExtraRange(value);
    }
    const int strength = SliderValue(kEffectStrength, store.m_BloomStrength);
    if (strength != store.m_BloomStrength) store.SetBloomStrength(strength);
}

// Reports false even when a slider changed something, so the caller does not see the move as
// taken.
bool CUIVideoOption::OnMouseMove() {
    COptionPage::OnMouseMove();
    if (CGameOptionStore* store = CGameOptionStore::GetInstance()) ApplySliders(*store);
    return false;
}

bool CUIVideoOption::OnMouseWheel(int delta) {
    CUIControlComboBox* combo = Combo();
    return combo && combo->OnMouseWheel(delta);
}

// An open list gets the release first and alone; the other controls are asked only when it is
// closed. The frame's buttons come before the store check, so the window can be closed without a
// store.
bool CUIVideoOption::OnLButtonUp() {
    if (CUIControlComboBox* combo = Combo(); combo && combo->m_Open) {
        const bool taken = combo->OnLButtonUp();
        const int chosen = combo->GetSelectedIndex();
        // A choice counts only once the combo box has taken the release and closed its list.
        if (!taken || combo->m_Open) return false;
        // Picking the row already in use closes the list without a display switch.
        if (chosen >= 0 && chosen != m_SelectedMode) {
            Click();
            // A mode the display refuses is not the one in use: the list shows the old one again.
            if (SwitchToRow(chosen))
                m_SelectedMode = chosen;
            else
                combo->SetSelectedIndex(m_SelectedMode);
        }
        return true;
    }
    // Neither the title, index 0, nor a negative result is a click on a control, hence the test
    // against kClose.
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < kClose) return false;
    Click();
    CGameOptionStore* store = CGameOptionStore::GetInstance();
    // The page's own tab is passed as -1, so a click on it is not a frame action and falls through
    // to the default case.
    if (HandleFrameControl(index, {kClose, kCancel, kOk, -1, kSoundTab, kGameTab})) return true;
    if (!store) return true;
    switch (index) {
        case kShadows:
            store->SetShadows(store->m_Shadows == 0);
            break;
        case kQualityHigh:
        case kQualityMiddle:
        case kQualityLow:
            SetQualityRadio(index);
            // Relies on the order of the enumerators: high gives 8 - 6 = 2, middle 1 and low 0.
            store->SetDetailLevel(kQualityLow - index);
            break;
        case kRenderTarget:
            // The box shows what the setter returns, not the value that was asked for.
            SetCheck(kRenderTarget, store->SetRenderToTexture(store->m_RenderToTexture == 0));
            break;
        case kScreenEffect:
            store->SetBloom(store->m_Bloom == 0 ? 1 : 0);
            SetCheck(kScreenEffect, store->m_Bloom != 0);
            EnableControl(kEffectStrength, store->m_Bloom != 0);
            break;
        case kLowSpec:
            if (store->m_LowestSettings == 0) {
                store->SetLowestSettings(true);
                // RefreshControls would make the low-spec values the baseline. Saving the snapshot
                // before it and restoring it afterwards lets Cancel still return to the values
                // from before the switch.
                const Snapshot saved = m_Snapshot;
                RefreshControls();
                m_Snapshot = saved;
            } else {
                // The flag has to be off before Revert(true), which keeps whatever the store
                // holds. The other settings return to the baseline, not to their state just before
                // low spec: a view range of 50 at the snapshot, moved to 70, comes back as 50.
                store->SetLowestSettings(false);
                Revert(true);
            }
            break;
        case kCharacterLimit:
            if (store->m_PlayerLimitAuto == 0)
                store->SetPlayerLimit(SliderValue(kCharacterLimit, store->m_PlayerLimit));
            break;
        case kViewDistance:
            store->SetViewRange(SliderValue(kViewDistance, store->m_ViewRange));
            break;
        case kSecondDistance:
            store->SetActorRange(SliderValue(kSecondDistance, store->m_ActorRange));
            break;
        case kCullingDistance:
            store->SetExtraRange(SliderValue(kCullingDistance, store->m_ExtraRange));
            break;
        case kAutoLimit:
            // Redrawing the slider swaps the default for the player's own limit, or the reverse,
            // and enables it to match.
            store->SetPlayerLimitAuto(store->m_PlayerLimitAuto == 0);
            ShowLimitSlider(*store);
            break;
        case kEffectStrength:
            store->SetBloomStrength(SliderValue(kEffectStrength, store->m_BloomStrength));
            break;
        case kTwentyFirst:
            store->m_DisplaySwitch2 = store->m_DisplaySwitch2 ? 0 : 1;
            break;
        default:
            break;
    }
    return true;
}

// The combo box is drawn after all other controls so that its open list covers them; the slider
// values come last, on top of everything.
void CUIVideoOption::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    CUIControlComboBox* combo = Combo();
    for (CUIControlBase* control : m_Controls)
        if (control != combo) DrawControl(control);
    if (combo) DrawControl(combo);
    ShowSliderValues({kCharacterLimit, kEffectStrength, kViewDistance, kSecondDistance, kCullingDistance});
}

// The values at opening become the baseline for Cancel.
void CUIVideoOption::Show() {
    m_Visible = 1;
    TakeSnapshot();
}

// The combo box's rectangle is read after the base call, so it includes whatever that call
// changed.
void CUIVideoOption::SetRect(int x, int y, int width, int height) {
    COptionPage::SetRect(x, y, width, height);
    if (CUIControlComboBox* combo = Combo())
        combo->SetRect(combo->m_X, combo->m_Y, combo->m_Width, combo->m_Height);
}

// The window.

CUIOptionMgr::CUIOptionMgr(CUIWindowMgr* windows)
    : CUIGameWindow(windows, kWindowId, "CUIOptionMgr"), m_pWindows(windows) {
    // The pages keep a plain pointer back to this window, which owns them and so outlives them.
    // They must exist before SelectPage, which writes to all three.
    m_pVideo = std::make_unique<CUIVideoOption>(this);
    m_pSound = std::make_unique<CUISoundOption>(this);
    m_pGame = std::make_unique<CUIGameOption>(this);
    SelectPage(kVideoPage);
    LoadWindowLayout(*this, "Option_Mgr.ui");
    // The layout may only supply a rectangle. Drawing and mouse input go to the current page, so
    // controls of the window's own would be neither shown nor reachable; instead CanOpen then
    // answers false.
    if (GetControlCount() != 0) {
        ClientLog("options: Option_Mgr.ui holds %d controls; the option window stays closed",
                  GetControlCount());
        m_Openable = 0;
        return;
    }
    // Kept as loaded, before any move, for ResetToLayoutPosition.
    m_LayoutX = m_X;
    m_LayoutY = m_Y;
    m_LayoutW = m_Width;
    m_LayoutH = m_Height;
    for (CUIBase* page : {static_cast<CUIBase*>(m_pVideo.get()), static_cast<CUIBase*>(m_pSound.get()),
                          static_cast<CUIBase*>(m_pGame.get())})
        page->SetRect(m_X, m_Y, m_Width, m_Height);
    CopyLayout(m_pVideo.get());
}

CUIOptionMgr::~CUIOptionMgr() = default;

// Null also when window 16 is of another class.
CUIOptionMgr* CUIOptionMgr::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIOptionMgr*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// The array order must match the Page values. An unknown page changes nothing. Visibility is set
// directly, without calling Show, so changing tabs takes no snapshot and Cancel still covers the
// edits made on the page just left.
void CUIOptionMgr::SelectPage(int page) {
    CUIBase* pages[] = {m_pVideo.get(), m_pSound.get(), m_pGame.get()};
    if (page < kVideoPage || page > kGamePage) return;
    m_pCurrent = pages[page];
    for (int i = 0; i < 3; ++i) pages[i]->m_Visible = i == page ? 1 : 0;
}

void CUIOptionMgr::RefreshControls() {
    m_pVideo->RefreshControls();
    m_pSound->RefreshControls();
    m_pGame->RefreshControls();
    if (CGameOptionStore* store = CGameOptionStore::GetInstance()) {
        // Each flag is passed back its own current value. The second is read only after the first
        // setter has run, so a change made by that setter would be carried along.
        store->SetVoiceSet1(store->m_VoiceSet1 != 0);
        store->SetVoiceSet0(store->m_VoiceSet0 != 0);
    }
}

// All pages, not just the visible one, since settings may have been changed on several tabs before
// OK.
void CUIOptionMgr::AcceptAll() {
    m_pVideo->TakeSnapshot();
    m_pSound->TakeSnapshot();
    m_pGame->TakeSnapshot();
}

// Also reached through ClosePages, so closing without OK undoes the changes on hidden pages too.
void CUIOptionMgr::RevertAll() {
    if (!m_pCurrent) return;
    m_pVideo->Revert(false);
    m_pSound->Revert();
    m_pGame->Revert();
}

// The snapshots must be taken before the close. A revert during closing then writes back the
// values just accepted; in the other order it would undo them.
void CUIOptionMgr::AcceptAndClose() {
    AcceptAll();
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
}

void CUIOptionMgr::RevertAndClose() {
    RevertAll();
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
}

void CUIOptionMgr::MoveTo(int x, int y) {
    SetRect(x, y, m_Width, m_Height);
}

bool CUIOptionMgr::OnLButtonDown() {
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CUIOptionMgr::OnLButtonUp() {
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CUIOptionMgr::OnMouseMove() {
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

bool CUIOptionMgr::OnMouseWheel(int delta) {
    return m_pCurrent && m_pCurrent->OnMouseWheel(delta);
}

void CUIOptionMgr::Update(float elapsedSeconds) {
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CUIOptionMgr::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
}

// Only the current page is shown and takes its snapshot; the others keep the one they have.
void CUIOptionMgr::Show() {
    m_Visible = 1;
    if (m_pCurrent) m_pCurrent->Show();
}

// Leaves the settings alone: reverting is the job of RevertAndClose and ClosePages.
void CUIOptionMgr::Hide() {
    m_Visible = 0;
    if (m_pCurrent) m_pCurrent->Hide();
}

// The position is snapped first, so the window and all pages get the same corrected corner. Hidden
// pages are moved as well, so a tab change does not make the window jump.
void CUIOptionMgr::SetRect(int x, int y, int width, int height) {
    SnapWindowPosToScreen(x, y, width, height);
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    ArrangeControls();
    for (CUIBase* page : {static_cast<CUIBase*>(m_pVideo.get()), static_cast<CUIBase*>(m_pSound.get()),
                          static_cast<CUIBase*>(m_pGame.get())})
        if (page) page->SetRect(x, y, width, height);
}

void CUIOptionMgr::SetPosition(int x, int y) {
    SetRect(x, y, m_Width, m_Height);
}

// The page drawn on screen decides the hit test; the window's own rectangle is used only when no
// page is selected.
bool CUIOptionMgr::IsMouseOver() {
    if (m_pCurrent) return m_pCurrent->IsMouseOver();
    return CUIBase::IsMouseOver();
}

// RescaleToScreen takes no arguments, so the window's rectangle is first set from the video page.
// The result goes through SetRect, which brings the pages along.
void CUIOptionMgr::KeepPositionOnResize() {
    m_X = m_pVideo->m_X;
    m_Y = m_pVideo->m_Y;
    m_Width = m_pVideo->m_Width;
    m_Height = m_pVideo->m_Height;
    const auto [x, y] = RescaleToScreen();
    SetRect(x, y, m_Width, m_Height);
}

void CUIOptionMgr::ResetToLayoutPosition() {
    SetRect(m_LayoutX, m_LayoutY, m_LayoutW, m_LayoutH);
}
