#pragma once
// The option window (window 16): one window with three pages drawn in the same place, video, sound and
// game. Every control acts on the option store at once; OK makes the current values the baseline, every
// other way of closing (Cancel, the close buttons, Escape, the option hot key) puts the baseline back,
// the display mode included.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Hook.h"
#include "ui/CUIGameWindow.h"

class CUIWindowMgr;
class CUIOptionMgr;
class CGameOptionStore;
class CUIControlCheckBox;
class CUIControlSlider;
class CUIControlComboBox;

// What the pages share: the back pointer, the drag by control 0 (it moves the whole option window) and
// the check box and slider helpers.
class COptionPage : public CUIBase {
public:
    explicit COptionPage(CUIOptionMgr* owner) : CUIBase(253), m_pOwner(owner) {}

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;

protected:
    CUIControlCheckBox* Check(int index) const;
    CUIControlSlider* Slider(int index) const;
    void SetCheck(int index, bool on) const;
    void EnableControl(int index, bool on) const;
    // Range and value of a slider.
    void SetSlider(int index, int minimum, int maximum, int value) const;
    int SliderValue(int index, int fallback) const;
    // While the mouse is over one of these sliders: the info box at the mouse with its value.
    void ShowSliderValues(std::initializer_list<int> sliders) const;
    static void Click();
    // The frame every page shares: close and Cancel put the values back, OK keeps them, a tab shows its
    // page. The page's own indices of those controls; -1 for the tab of the page itself.
    struct FrameControls {
        int close, cancel, ok, videoTab, soundTab, gameTab;
    };
    // True when the control was one of the frame's and has been handled.
    bool HandleFrameControl(int index, const FrameControls& frame) const;

    CUIOptionMgr* m_pOwner;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};

// One record of the device's mode list as the video page offers it.
struct OptionDisplayMode {
    uint8_t windowed = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
};

struct OptionWindowHooks {
    // The display switch: the game client manager's. keepDesktop: a refused full-screen mode keeps the
    // desktop's (the switch back to the mode in use).
    Hook<std::function<bool(bool windowed, int width, int height, int depth, bool keepDesktop)>>
        changeDisplayMode{"OptionWindowHooks.changeDisplayMode"};
};

class CUIVideoOption : public COptionPage {
public:
    enum Control : int {
        kTitle = 0,
        kClose = 1,
        kTab = 2,
        kSoundTab = 3,
        kGameTab = 4,
        kShadows = 5,
        kQualityHigh = 6,
        kQualityMiddle = 7,
        kQualityLow = 8,
        kRenderTarget = 9,
        kScreenEffect = 10,
        kLowSpec = 11,
        kResolution = 12,
        kCharacterLimit = 13,
        kViewDistance = 14,
        kSecondDistance = 15,
        kCullingDistance = 16,
        kOk = 17,
        kCancel = 18,
        kAutoLimit = 19,
        kEffectStrength = 20,
        kTwentyFirst = 21,
    };
    static constexpr uint64_t kLeastMemoryForModes = 0x10000000;
    static constexpr size_t kMostDisplayModes = 512;

    explicit CUIVideoOption(CUIOptionMgr* owner);

    static OptionWindowHooks& Hooks();

    void BuildDisplayModeList();
    void AddDisplayMode(const OptionDisplayMode& mode);
    int FindCurrentModeIndex() const;
    void RefreshControls();
    void TakeSnapshot();
    void Revert(bool keepLowSpec);
    void SetQualityRadio(int control);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;

    int32_t GetSelectedMode() const { return m_SelectedMode; }
    const std::vector<OptionDisplayMode>& GetModeRows() const { return m_Rows; }

private:
    struct Snapshot {
        int32_t mode = -1;
        uint8_t shadows = 0;
        int32_t quality = 0;
        uint8_t renderTarget = 0, screenEffect = 0, lowSpec = 0;
        int32_t viewDistance = 0, secondDistance = 0, gamma = 0, cullingDistance = 0, characterLimit = 0;
        uint8_t autoLimit = 0;
        int32_t strength = 0, brightness = 0, contrast = 0;
        uint8_t twentyFirst = 0;
        // The mode in use at the snapshot, listed or not.
        OptionDisplayMode display;
    };
    CUIControlComboBox* Combo() const;
    // Switches to a row of the list and lays the windows out for it; false when the switch failed.
    bool SwitchToRow(int row);
    bool SwitchToMode(const OptionDisplayMode& mode, int row);
    OptionDisplayMode CurrentDisplayMode() const;
    void ShowLimitSlider(const CGameOptionStore& store) const;
    void ApplySliders(CGameOptionStore& store) const;

    std::vector<OptionDisplayMode> m_Rows;
    int32_t m_SelectedMode = -1;
    Snapshot m_Snapshot;
};

class CUISoundOption : public COptionPage {
public:
    enum Control : int {
        kTitle = 0,
        kClose = 1,
        kGameTab = 2,
        kVideoTab = 3,
        kTab = 4,
        kMasterOn = 5,
        kMusicOn = 6,
        kEffectOn = 7,
        kMasterVolume = 8,
        kMusicVolume = 9,
        kEffectVolume = 10,
        kOk = 11,
        kCancel = 12,
        kListenerAtPlayer = 13,
        kListenerAtCamera = 14,
        kVoiceOn = 15,
        kVoiceKindA = 16,
        kVoiceKindB = 17,
    };
    static constexpr int kControlCount = 18;

    explicit CUISoundOption(CUIOptionMgr* owner);

    void RefreshControls();
    void TakeSnapshot();
    void Revert();

    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override { TakeSnapshot(); }

private:
    struct Snapshot {
        uint8_t masterOn = 1, musicOn = 1, effectOn = 1;
        int32_t masterVolume = 0, musicVolume = 0, effectVolume = 0;
        uint8_t listenerAtPlayer = 1, voiceOn = 1, kindA = 0, kindB = 0;
    };
    void ShowSnapshot() const;
    void ApplyVolumes(CGameOptionStore& store) const;

    Snapshot m_Snapshot;
};

class CUIGameOption : public COptionPage {
public:
    enum Control : int {
        kTitle = 0,
        kClose = 1,
        kTab = 2,
        kVideoTab = 3,
        kSoundTab = 4,
        kFirstFlag = 5,
        kLastFlag = 11,
        kOk = 12,
        kCancel = 13,
        kBmp = 14,
        kJpeg = 15,
    };
    static constexpr int kControlCount = 17;
    static constexpr int kDisplayFlags = 7;

    explicit CUIGameOption(CUIOptionMgr* owner);

    void RefreshControls();
    void TakeSnapshot();
    void Revert();

    bool OnLButtonUp() override;
    void Draw() override;
    void Show() override;

private:
    struct Snapshot {
        uint8_t flags[kDisplayFlags] = {};
        uint8_t bmp = 0, jpeg = 0, serverFlag = 0;
    };
    void ShowValues(const CGameOptionStore& store) const;

    Snapshot m_Snapshot;
};

class CUIOptionMgr : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 16;
    enum Page : int { kVideoPage = 0, kSoundPage = 1, kGamePage = 2 };

    explicit CUIOptionMgr(CUIWindowMgr* windows);
    ~CUIOptionMgr() override;

    // The window of the running client, null when there is none.
    static CUIOptionMgr* Find();

    void SelectPage(int page);
    void RefreshControls();
    void AcceptAll();
    void RevertAll();
    // A page's OK and Cancel: the store's values kept or put back, then the window closes.
    void AcceptAndClose();
    void RevertAndClose();
    // Moves every page and the window itself; snapped to the screen.
    void MoveTo(int x, int y);

    bool IsCurrentPageVisible() const { return m_pCurrent && m_pCurrent->IsVisible(); }
    CUIBase* GetCurrentPage() const { return m_pCurrent; }
    CUIVideoOption* GetVideoPage() const { return m_pVideo.get(); }
    CUISoundOption* GetSoundPage() const { return m_pSound.get(); }
    CUIGameOption* GetGamePage() const { return m_pGame.get(); }
    CUIWindowMgr* GetWindows() const { return m_pWindows; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;
    void ClosePages() override { RevertAll(); }

private:
    CUIWindowMgr* m_pWindows;
    std::unique_ptr<CUIVideoOption> m_pVideo;
    std::unique_ptr<CUISoundOption> m_pSound;
    std::unique_ptr<CUIGameOption> m_pGame;
    CUIBase* m_pCurrent = nullptr;
    int32_t m_LayoutX = 0, m_LayoutY = 0, m_LayoutW = 0, m_LayoutH = 0;
};
