#pragma once
// The player's options and their file Option.cfg in the program folder: display and window mode, gamma,
// renderer quality, view ranges, sound, voices, screenshot formats and the on-screen display switches.
// Each setter stores its value and applies it to the renderer, the sound system or the display's ramp.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Hook.h"

// One selectable full-screen mode.
class CDisplayInfo {
public:
    CDisplayInfo(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t refreshRate)
        : m_Width(width), m_Height(height), m_BitsPerPixel(bitsPerPixel), m_RefreshRate(refreshRate) {}
    virtual ~CDisplayInfo() = default;

    int32_t m_Width;
    int32_t m_Height;
    int32_t m_BitsPerPixel;
    int32_t m_RefreshRate;
};

class CGameOptionStore {
public:
    static constexpr float kFileVersion = 1.95f;
    static constexpr size_t kFileSize = 204;
    static constexpr int kDefaultBindingCount = 84;

    explicit CGameOptionStore(bool oldSystem);
    ~CGameOptionStore();
    CGameOptionStore(const CGameOptionStore&) = delete;
    CGameOptionStore& operator=(const CGameOptionStore&) = delete;

    static CGameOptionStore* GetInstance() { return s_pInstance; }

    // Program folder + "\" + file name.
    void Load();
    // Lets the main interface save its layout first (when it and the local player exist), then writes the
    // file.
    void Save();
    // False when the file could not be opened (for reading: nothing changes; a short file keeps what it
    // lacks).
    bool ReadFile(std::string_view path);
    bool WriteFile(std::string_view path);

    // 1 exactly when "WINDOWMODE" is not 0; also stored in the windowed field.
    int32_t ReadWindowMode();
    // The mode read from the file becomes the current one.
    void CommitDisplayMode();
    // Full screen in the current mode, unless in a window or the device already shows that mode.
    void ApplyDisplayMode();
    // The first listed mode of that size with a non-zero depth and refresh rate, or null.
    const CDisplayInfo* FindDisplayMode(int32_t width, int32_t height, int32_t depth = 0,
                                        int32_t refreshRate = 0) const;
    // The highest refresh rate the store lists for the size; 0 when it lists none (or there is no store).
    static int32_t GetMaxRefreshRate(int32_t width, int32_t height);
    // 25, 50, 100 for memory classes 1-3, else 1000.
    static int32_t DefaultPlayerLimit(int32_t memoryClass);

    // The folder Option.cfg is read from and written to; empty (or an empty answer): the program folder.
    static Hook<std::function<std::string()>>& Folder();

    // Installed by the main interface: saves the per-character window layout when a character is in play.
    static void SetLayoutSaveHook(std::function<void()> hook);

    bool IsLoaded() const { return m_Loaded != 0; }
    bool IsOldSystem() const { return m_OldSystem != 0; }
    bool GetVoicesOn() const { return m_VoicesOn != 0; }
    void SetVoicesOn(bool on);

    // Video settings: the value is stored, then applied at once to the part of the client it governs.
    // Detail level 0-2 goes to the 3D system; view range 0-2 sets the camera's far plane (30000, 50000,
    // 80000) and makes the world's map preference the scene's lighting and fog again. Other values are
    // only stored.
    void SetShadows(bool on);
    void SetDetailLevel(int32_t level);
    // The device may refuse render targets; the option then reads 0. Returns the option.
    bool SetRenderToTexture(bool on);
    // The bloom chain may refuse (no targets); the option reads what the chain took.
    void SetBloom(int32_t bloom);
    void SetViewRange(int32_t range);
    void SetActorRange(int32_t range);
    void SetExtraRange(int32_t range);
    void SetPlayerLimit(int32_t limit);
    void SetPlayerLimitAuto(bool on);
    void SetBloomStrength(int32_t strength);
    void SetGamma(int32_t gamma);
    void SetBrightness(int32_t brightness);
    void SetContrast(int32_t contrast);
    void SetLowestSettings(bool on);
    // Sound: the on switches mute when off; volumes are percent.
    void SetMasterOn(bool on);
    void SetMusicOn(bool on);
    void SetSoundOn(bool on);
    void SetMasterVolume(int32_t volume);
    void SetMusicVolume(int32_t volume);
    void SetSoundVolume(int32_t volume);
    void SetListenerFollowsPlayer(bool on);
    void SetVoiceSet1(bool on);
    void SetVoiceSet0(bool on);
    void SetBmpScreenshots(bool on) { m_BmpScreenshots = on ? 1 : 0; }
    void SetJpegScreenshots(bool on) { m_JpegScreenshots = on ? 1 : 0; }
    // The stored video settings applied in one go when the game starts.
    void ApplyVideoOptions();
    void ApplySoundOptions();
    // Builds the ramp from gamma, contrast and brightness and sets it on the display (full screen only).
    void ApplyGamma();
    // The ramp for gamma g (exponent 1/g), contrast c (a factor) and brightness b (added): red, green and
    // blue 256 words each, all three alike.
    static void BuildGammaRamp(float g, float c, float b, uint16_t* ramp768);

    // The actor drawing distance and the extra range the view options set (process-wide).
    static float GetActorDrawDistance();
    static float GetExtraDrawDistance();
    static bool IsExtraRangeOn();

    void SetWidth(int32_t width) { m_Width = width; }
    void SetHeight(int32_t height) { m_Height = height; }
    void SetDepth(int32_t depth) { m_Depth = depth; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetDepth() const { return m_Depth; }
    int32_t GetBloom() const { return m_Bloom; }

    const std::vector<std::unique_ptr<CDisplayInfo>>& GetDisplayModes() const { return m_DisplayModes; }
    const CDisplayInfo* GetDesktopMode() const { return m_pDesktopMode; }
    const std::array<uint16_t, 3 * 256>& GetDesktopGammaRamp() const { return m_DesktopGammaRamp; }
    // Action id -> (modifier scan code, key scan code): the default layout (ui/DefaultKeyBindings.h); the
    // file does not hold it.
    const std::map<int32_t, std::pair<int32_t, int32_t>>& GetKeyBindings() const { return m_KeyBindings; }
    // The actions whose keys an earlier action of the same mode already uses.
    static std::vector<int32_t> KeysUsedTwice(const std::map<int32_t, std::pair<int32_t, int32_t>>& bindings);

    // Fields in the order the game keeps them; the option windows read and write them directly.
    std::string m_FileName = "Option.cfg";
    uint8_t m_Loaded = 0;
    int32_t m_Windowed = 0;
    int32_t m_Width = 1024, m_Height = 768, m_Depth = 0;
    int32_t m_PendingWidth = 1024, m_PendingHeight = 768, m_PendingDepth = 0;
    int32_t m_DesktopWidth = 0, m_DesktopHeight = 0, m_DesktopDepth = 0;
    std::array<uint8_t, 8> m_ShowFlags{1, 1, 1, 1, 1, 1, 1, 1};
    uint8_t m_BmpScreenshots = 1, m_JpegScreenshots = 0;
    uint8_t m_Shadows = 0;
    int32_t m_DetailLevel = 1;
    uint8_t m_RenderToTexture = 0;
    uint8_t m_Bloom = 0;
    int32_t m_TextureDetail = 2;
    int32_t m_LegacyValue = 2;
    int32_t m_ViewRange = 1;
    int32_t m_VideoValue1 = 2;
    int32_t m_ActorRange = 1;
    int32_t m_VideoValue2 = 2;
    int32_t m_Gamma = 7, m_GammaMin = 0, m_GammaMax = 35;
    int32_t m_ExtraRange = 2;
    int32_t m_VideoValue3 = 2;
    int32_t m_PlayerLimit = 100, m_PlayerLimitMin = 25, m_PlayerLimitMax = 100;
    uint8_t m_PlayerLimitAuto = 1;
    int32_t m_BloomStrength = 2, m_BloomStrengthMin = 0, m_BloomStrengthMax = 10;
    int32_t m_Brightness = 20, m_BrightnessMin = -100, m_BrightnessMax = 100;
    int32_t m_Contrast = 12, m_ContrastMin = 0, m_ContrastMax = 25;
    uint8_t m_LowestSettings = 0;
    uint8_t m_MasterOn = 1, m_MusicOn = 1, m_SoundOn = 1;
    int32_t m_MasterVolume = 100, m_MasterVolume2 = 100;
    int32_t m_MusicVolume = 36, m_MusicVolume2 = 100;
    int32_t m_SoundVolume = 100, m_SoundVolume2 = 100;
    uint8_t m_ShowFrameRate = 0;
    uint8_t m_OldSystem = 0;
    uint8_t m_DisplaySwitch1 = 1;
    uint8_t m_DisplaySwitch2 = 1;
    int32_t m_PlayerWord = 0;
    std::array<uint8_t, 2> m_SlashFlags{0, 0};
    uint8_t m_ListenerFollowsPlayer = 1;
    uint8_t m_VoicesOn = 1;
    uint8_t m_VoiceSet1 = 0, m_VoiceSet0 = 1;

private:
    void ApplyTextureDetail();
    void SetDefaults();
    void EnumerateDisplayModes();
    void FillDefaultKeyBindings();
    // Values read from a file are brought into their ranges; the ranges themselves into the defaults' bounds.
    void ClampLoadedValues();

    inline static CGameOptionStore* s_pInstance = nullptr;
    const CDisplayInfo* m_pDesktopMode = nullptr;
    std::array<uint16_t, 3 * 256> m_DesktopGammaRamp{};
    std::vector<std::unique_ptr<CDisplayInfo>> m_DisplayModes;
    std::map<int32_t, std::pair<int32_t, int32_t>> m_KeyBindings;
};

// Gives the desktop its own display mode back (and its gamma ramp).
void RestoreDesktopDisplay();
