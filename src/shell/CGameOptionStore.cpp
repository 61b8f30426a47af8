/*
 * Keeps the video, sound and screenshot options, stored in Option.cfg, and fills in the default
 * key bindings. The constructor lists display modes, sets defaults and then loads the file.
 * Loading mostly fills fields, so ApplyVideoOptions and ApplySoundOptions must run afterwards to
 * push them into the engine. Most setters record a value and pass it on at once, skipping a
 * subsystem that does not exist. A loaded screen size waits in the pending fields until
 * CommitDisplayMode, after which ApplyDisplayMode can switch to it. The destructor saves the file.
 */
#include "shell/CGameOptionStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <set>

#include "core/CBinaryFile.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/HalixResourceManager.h"
#include "entity/HalixActorClass.h"
#include "platform/d3d9/D3D9.h"
#include "platform/win32/DisplaySettings.h"
#include "platform/win32/Module.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixHDRPostProcess.h"
#include "render/HalixRenderResources.h"
#include "shell/GameClientManagerClass.h"
#include "shell/MemoryBudgets.h"
#include "sound/HalixSoundSystem.h"
#include "tables/CTextTable.h"
#include "ui/DefaultKeyBindings.h"
#include "world/CClientProjectShadow.h"
#include "world/HalixWorldClass.h"

namespace {

// The hook lives inside the function so that it is constructed on first use, whatever order other
// files' static objects are set up in.
std::function<void()>& OptionLayoutSaveHook() {
    static std::function<void()> hook;
    return hook;
}

// The seam's folder, or empty when the seam is empty or gives none.
std::string SeamFolder() {
    const auto& folder = CGameOptionStore::Folder();
    return folder ? folder() : std::string();
}

// Keeps 16 and 32 bit modes. Four widths are accepted with one height only, other widths with any:
// 1280x1024 and 1920x1080 stay, 1280x720 and 1600x900 are dropped.
bool OptionModeKept(const win32::DEVMODE& mode) {
    if (mode.dmBitsPerPel != 16 && mode.dmBitsPerPel != 32) return false;
    switch (mode.dmPelsWidth) {
        case 800:
            return mode.dmPelsHeight == 600;
        case 1024:
            return mode.dmPelsHeight == 768;
        case 1280:
            return mode.dmPelsHeight == 1024;
        case 1600:
            return mode.dmPelsHeight == 1200;
        default:
            return true;
    }
}

}  // namespace

CGameOptionStore::CGameOptionStore(bool oldSystem) {
    m_DisplayModes.clear();
    m_KeyBindings.clear();
    s_pInstance = this;
    m_pDesktopMode = nullptr;
    // The ramp has to be read before ApplyGamma first changes it, since RestoreDesktopDisplay
    // relies on the desktop's own ramp.
    win32::GetDeviceGammaRamp(m_DesktopGammaRamp.data());
    // The mode list must be filled before FindDisplayMode below, which returns a pointer to an
    // element owned by that list.
    EnumerateDisplayModes();
    win32::DEVMODE desktop;
    if (win32::EnumDisplaySettings(nullptr, win32::ENUM_REGISTRY_SETTINGS, &desktop))
        m_pDesktopMode = FindDisplayMode(static_cast<int32_t>(desktop.dmPelsWidth),
                                         static_cast<int32_t>(desktop.dmPelsHeight));
    m_FileName = "Option.cfg";
    m_OldSystem = oldSystem ? 1 : 0;
    // Defaults come before Load because a value missing from the file leaves its field as it is.
    SetDefaults();
    Load();
    m_DesktopWidth = static_cast<int32_t>(desktop.dmPelsWidth);
    m_DesktopHeight = static_cast<int32_t>(desktop.dmPelsHeight);
    m_DesktopDepth = win32::GetDesktopBitsPerPixel();
    if (g_pTextTable) g_pTextTable->m_VoiceSet = m_VoiceSet0 == 0 ? 1 : 0;
    FillDefaultKeyBindings();
}

CGameOptionStore::~CGameOptionStore() {
    // Saving comes first, while the fields are whole and s_pInstance still leads to this store for
    // code run by the save hook.
    Save();
    m_DisplayModes.clear();
    m_KeyBindings.clear();
    // Another store may have taken over the pointer since; only our own is cleared.
    if (s_pInstance == this) s_pInstance = nullptr;
}

// One feature switch decides both pairs, and in each pair exactly one flag is set. With feature 66
// on, JPEG and voice set 1 are chosen; with it off, BMP and voice set 0.
void CGameOptionStore::SetDefaults() {
    const bool jpeg = CFeatureSwitch::Instance().IsEnabled(66);
    m_BmpScreenshots = jpeg ? 0 : 1;
    m_JpegScreenshots = jpeg ? 1 : 0;
    m_VoiceSet1 = jpeg ? 1 : 0;
    m_VoiceSet0 = jpeg ? 0 : 1;
    m_PlayerLimit = DefaultPlayerLimit(GetMemoryClass());
}

// Classes 1 to 3 double the limit from 25 to 100; any other value, 0 included, gets 1000.
int32_t CGameOptionStore::DefaultPlayerLimit(int32_t memoryClass) {
    switch (memoryClass) {
        case 1:
            return 25;
        case 2:
            return 50;
        case 3:
            return 100;
        default:
            return 1000;
    }
}

void CGameOptionStore::EnumerateDisplayModes() {
    win32::DEVMODE mode;
    for (DWORD i = 0; win32::EnumDisplaySettings(nullptr, i, &mode); ++i)
        if (OptionModeKept(mode))
            m_DisplayModes.push_back(std::make_unique<CDisplayInfo>(
                static_cast<int32_t>(mode.dmPelsWidth), static_cast<int32_t>(mode.dmPelsHeight),
                static_cast<int32_t>(mode.dmBitsPerPel), static_cast<int32_t>(mode.dmDisplayFrequency)));
}

// Depth and refresh rate arguments are ignored. The first listed mode of that size wins, apart
// from entries with a zero depth or rate, and null means there is none. The pointer belongs to
// m_DisplayModes and is not the caller's to delete.
const CDisplayInfo* CGameOptionStore::FindDisplayMode(int32_t width, int32_t height, int32_t, int32_t) const {
    for (const auto& mode : m_DisplayModes)
        if (mode->m_Width == width && mode->m_Height == height && mode->m_BitsPerPixel != 0 &&
            mode->m_RefreshRate != 0)
            return mode.get();
    return nullptr;
}

// Static, so it can be asked without a store; 0 means no store or no mode of that size.
int32_t CGameOptionStore::GetMaxRefreshRate(int32_t width, int32_t height) {
    int32_t best = 0;
    if (s_pInstance)
        for (const auto& mode : s_pInstance->m_DisplayModes)
            if (mode->m_Width == width && mode->m_Height == height && mode->m_BitsPerPixel != 0)
                best = std::max(best, mode->m_RefreshRate);
    return best;
}

// Overwrites the binding of every action in the default table. Clashing keys are only logged, and
// both bindings stay in force.
void CGameOptionStore::FillDefaultKeyBindings() {
    static_assert(std::size(kDefaultKeyBindings) == kDefaultBindingCount);
    for (const DefaultKeyBinding& row : kDefaultKeyBindings)
        m_KeyBindings[row.action] = {row.modifier, row.key};
    for (int32_t action : KeysUsedTwice(m_KeyBindings))
        ClientLog("options: key binding of action 0x%X is used twice", static_cast<unsigned>(action));
}

// Returns the actions whose modifier and key are already taken by an action with a lower id, since
// the map is walked in ascending order. The lower one is not reported. An action that clashes in
// both modes is listed once.
std::vector<int32_t> CGameOptionStore::KeysUsedTwice(
    const std::map<int32_t, std::pair<int32_t, int32_t>>& bindings) {
    std::vector<int32_t> twice;
    // Movement keys act only in the key-control mode, where the window hotkeys take Ctrl: each mode is
    // checked with the keys it reads.
    for (const bool keyControl : {false, true}) {
        std::set<std::pair<int32_t, int32_t>> seen;
        for (const auto& [action, keys] : bindings) {
            // Key 0 means unbound; without this skip, all unbound actions would clash with one
            // another.
            if (keys.second == 0) continue;
            // The top hex digit of the low 16 bits is the group: action 0x2013 belongs to group
            // 0x2000.
            const int32_t group = action & 0xF000;
            if (group == keylayout::kMovementGroup && !keyControl) continue;
            // Works on a copy, because Ctrl is added for the comparison only. A window key bound
            // without a modifier counts as Ctrl plus that key in key-control mode, and may then
            // clash with a binding that already uses Ctrl.
            std::pair<int32_t, int32_t> used = keys;
            if (keyControl && group == keylayout::kWindowGroup && used.first == 0)
                used.first = keylayout::kCtrl;
            if (!seen.insert(used).second && std::find(twice.begin(), twice.end(), action) == twice.end())
                twice.push_back(action);
        }
    }
    return twice;
}

void CGameOptionStore::SetLayoutSaveHook(std::function<void()> hook) {
    OptionLayoutSaveHook() = std::move(hook);
}

Hook<std::function<std::string()>>& CGameOptionStore::Folder() {
    static Hook<std::function<std::string()>> s_Folder{"CGameOptionStore.folder", HookSeam{}};
    return s_Folder;
}

// The folder hook has first say, then the module's folder, and last the current directory.
void CGameOptionStore::Load() {
    std::string folder = SeamFolder();
    if (folder.empty()) folder = win32::GetModuleFolder();
    if (folder.empty()) folder = ".";
    ReadFile(folder + "\\" + m_FileName);
}

// Runs the layout hook before writing, so option changes it makes still reach the file. Without a
// folder from the hook the engine's module path is preferred here, while Load asks the module
// directly; both must lead to the same folder for the next start to find the file.
void CGameOptionStore::Save() {
    if (OptionLayoutSaveHook()) OptionLayoutSaveHook()();
    Halix3DClass* engine = Halix3DClass::Get();
    std::string folder = SeamFolder();
    if (folder.empty()) folder = engine ? std::string(engine->GetModulePath()) : win32::GetModuleFolder();
    if (folder.empty()) folder = ".";
    WriteFile(folder + "\\" + m_FileName);
}

// Takes the mode from the WINDOWMODE variable, which is the authority, and refreshes the field
// from it. Without a variable manager the answer is full screen.
int32_t CGameOptionStore::ReadWindowMode() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    m_Windowed = variables && variables->GetFloat("WINDOWMODE") != 0.0f ? 1 : 0;
    return m_Windowed;
}

// Until this runs, a size read from the file is neither applied nor written back, because
// ApplyDisplayMode and WriteFile use only the committed fields.
void CGameOptionStore::CommitDisplayMode() {
    m_Width = m_PendingWidth;
    m_Height = m_PendingHeight;
    m_Depth = m_PendingDepth;
}

void CGameOptionStore::ApplyDisplayMode() {
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    // A depth of 0 is allowed in a loaded file but stops here, so after committing such a value
    // the screen mode is left alone.
    if (!device || m_Width <= 0 || m_Height <= 0 || m_Depth <= 0) return;
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    if (variables && variables->GetFloat("WINDOWMODE") == 1.0f) return;
    // An unchanged mode is left alone: switching would reset the device and flash the screen black.
    if (device->GetScreenWidth() == m_Width && device->GetScreenHeight() == m_Height &&
        device->GetColorDepth() == m_Depth)
        return;
    if (GameClientManagerClass* manager = GameClientManagerClass::GetInstance())
        manager->ChangeDisplayMode(false, m_Width, m_Height, m_Depth);
}

void CGameOptionStore::SetVoicesOn(bool on) {
    m_VoicesOn = on ? 1 : 0;
    if (GameClientManagerClass* manager = GameClientManagerClass::GetInstance()) manager->SetVoicesOn(on);
}

namespace {

// Kept outside the class object so that the static IsExtraRangeOn works without a store;
// SetExtraRange is what changes it.
bool g_ExtraRangeOn = true;

bool OptionWindowed() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat("WINDOWMODE") != 0.0f;
}

HalixHDRPostProcess* OptionBloomChain() {
    Halix3DClass* system = Halix3DClass::Get();
    HalixRenderResources* resources = system ? system->GetRenderResources() : nullptr;
    return resources ? resources->GetBloom() : nullptr;
}

}  // namespace

float CGameOptionStore::GetActorDrawDistance() {
    return HalixActorFade::s_fCharacterDrawDistance;
}

float CGameOptionStore::GetExtraDrawDistance() {
    return HalixActorFade::s_fObjectDrawDistance;
}

bool CGameOptionStore::IsExtraRangeOn() {
    return g_ExtraRangeOn;
}

void CGameOptionStore::SetShadows(bool on) {
    m_Shadows = on ? 1 : 0;
    if (CClientProjectShadow* shadows = CClientProjectShadow::GetInstance()) shadows->SetEnabled(on);
}

// The level is recorded whatever it is, but only 0 to 2 reach the engine.
void CGameOptionStore::SetDetailLevel(int32_t level) {
    m_DetailLevel = level;
    Halix3DClass* system = Halix3DClass::Get();
    if (system && level >= 0 && level <= 2) system->SetDetailLevel(level);
}

// The device has the last word: if it cannot render to texture, the field falls back to 0. The
// result is therefore what is in force, not what was asked. Without a device the wish is simply
// kept.
bool CGameOptionStore::SetRenderToTexture(bool on) {
    m_RenderToTexture = on ? 1 : 0;
    Halix3DClass* system = Halix3DClass::Get();
    if (HalixD3DDevice* device = system ? system->GetDevice() : nullptr) {
        device->SetRenderToTextureAllowed(on);
        if (!device->CanRenderToTexture()) m_RenderToTexture = 0;
    }
    return m_RenderToTexture != 0;
}

void CGameOptionStore::SetBloom(int32_t bloom) {
    m_Bloom = bloom ? 1 : 0;
    if (HalixHDRPostProcess* chain = OptionBloomChain()) {
        chain->SetEnabled(m_Bloom != 0);
        // Read back from the chain, so the field shows off when the chain did not turn on.
        m_Bloom = chain->IsEnabled() ? 1 : 0;
    }
}

// Range 0, 1 or 2 picks the far plane, for example 1 gives 50000. Any other value is recorded but
// changes neither camera nor world.
void CGameOptionStore::SetViewRange(int32_t range) {
    m_ViewRange = range;
    static constexpr float kFarPlanes[3] = {30000.0f, 50000.0f, 80000.0f};
    if (range < 0 || range > 2) return;
    Halix3DClass* system = Halix3DClass::Get();
    if (HalixCamera* camera = system ? system->GetCamera() : nullptr) camera->SetFarPlane(kFarPlanes[range]);
    // The fog distances follow the far plane; this is also what brings the world's own light back
    // after the character selection scene lit the scene with its own preference.
    if (HalixWorldClass* world = HalixWorldClass::GetInstance()) world->ReapplyPreference();
}

void CGameOptionStore::SetActorRange(int32_t range) {
    m_ActorRange = range;
    static constexpr float kDistances[3] = {6000.0f, 7000.0f, 8000.0f};
    if (range >= 0 && range <= 2) HalixActorFade::s_fCharacterDrawDistance = kDistances[range];
}

// Range 0 turns the extra range off and sets its distance to 0; 1 and 2 turn it on at 5000 and
// 8000. Another value would turn it on and keep the previous distance.
void CGameOptionStore::SetExtraRange(int32_t range) {
    m_ExtraRange = range;
    g_ExtraRangeOn = range != 0;
    if (range == 0) HalixActorFade::s_fObjectDrawDistance = 0.0f;
    if (range == 1) HalixActorFade::s_fObjectDrawDistance = 5000.0f;
    if (range == 2) HalixActorFade::s_fObjectDrawDistance = 8000.0f;
}

// In automatic mode the argument is ignored and the memory class decides. Otherwise the upper
// bound is raised to at least the lower one, because std::clamp is undefined when its bounds are
// reversed.
void CGameOptionStore::SetPlayerLimit(int32_t limit) {
    if (m_PlayerLimitAuto)
        m_PlayerLimit = DefaultPlayerLimit(GetMemoryClass());
    else
        m_PlayerLimit = std::clamp(limit, m_PlayerLimitMin, std::max(m_PlayerLimitMin, m_PlayerLimitMax));
}

// Switching to automatic overwrites the stored limit, so switching back does not bring the earlier
// manual figure back; the automatic one stays, clamped to the bounds.
void CGameOptionStore::SetPlayerLimitAuto(bool on) {
    m_PlayerLimitAuto = on ? 1 : 0;
    SetPlayerLimit(m_PlayerLimit);
}

void CGameOptionStore::SetBloomStrength(int32_t strength) {
    m_BloomStrength =
        std::clamp(strength, m_BloomStrengthMin, std::max(m_BloomStrengthMin, m_BloomStrengthMax));
    // Strength maps linearly to a scale that never reaches zero at the low end: 0 gives 0.03 and
    // 10 gives 0.33.
    if (HalixHDRPostProcess* chain = OptionBloomChain())
        chain->SetScales(1.0f, static_cast<float>(m_BloomStrength) * 0.03f + 0.03f);
}

void CGameOptionStore::SetGamma(int32_t gamma) {
    m_Gamma = std::clamp(gamma, m_GammaMin, std::max(m_GammaMin, m_GammaMax));
    if (!OptionWindowed()) ApplyGamma();
}

void CGameOptionStore::SetBrightness(int32_t brightness) {
    m_Brightness = std::clamp(brightness, m_BrightnessMin, std::max(m_BrightnessMin, m_BrightnessMax));
    ApplyGamma();
}

void CGameOptionStore::SetContrast(int32_t contrast) {
    m_Contrast = std::clamp(contrast, m_ContrastMin, std::max(m_ContrastMin, m_ContrastMax));
    ApplyGamma();
}

// Fills three equal runs of 256 words for red, green and blue from gamma g, contrast factor c and
// brightness offset b. With g 1, c 1 and b 0, entry 128 becomes 127.5, is cut to 127 and stored as
// 0x7F00. A gamma that is zero, negative or not finite is replaced by 1 to keep the exponent
// usable.
void CGameOptionStore::BuildGammaRamp(float g, float c, float b, uint16_t* ramp768) {
    if (!(g > 0.0f) || !std::isfinite(g)) g = 1.0f;
    for (int i = 0; i < 256; ++i) {
        double v = std::pow(static_cast<double>(i) / 256.0, 1.0 / g) * 255.0 * c + b;
        // Written as a negated test so that NaN also ends up as 0; v < 0.0 would let it through to
        // the integer cast.
        if (!(v >= 0.0)) v = 0.0;
        v = std::min(v, 255.0);
        // Ramp entries are 16 bits wide, so the 0 to 255 level goes in the high byte.
        const uint16_t word = static_cast<uint16_t>(static_cast<int>(v) << 8);
        ramp768[i] = ramp768[256 + i] = ramp768[512 + i] = word;
    }
}

void CGameOptionStore::ApplyGamma() {
    if (OptionWindowed()) return;
    const float g = m_Gamma == 0 ? 1.0f : static_cast<float>(m_Gamma) * 0.1f;
    float c = static_cast<float>(m_Contrast) * 0.1f;
    float b = static_cast<float>(m_Brightness);
    // The setters clamp, so an outside value comes from the loaded file. Only the local copy is
    // replaced; the field keeps its value and is reported again on the next call.
    if (m_Brightness < m_BrightnessMin || m_Brightness > m_BrightnessMax) {
        SendBugReport(353, "option bright", "bright :" + std::to_string(m_Brightness));
        b = 20.0f;
    }
    if (m_Contrast < m_ContrastMin || m_Contrast > m_ContrastMax) {
        SendBugReport(354, "option contrast", "contrast : " + std::to_string(m_Contrast));
        c = 1.2f;
    }
    std::array<uint16_t, 3 * 256> ramp{};
    BuildGammaRamp(g, c, b, ramp.data());
    // The call may fail, so it is tried up to five times; after that the failure is accepted and
    // the device ramp is still set.
    for (int attempt = 0; attempt < 5 && !win32::SetDeviceGammaRamp(ramp.data()); ++attempt) {
    }
    // The desktop ramp is recorded only; the device's ramp is what the screen shows.
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    if (IDirect3DDevice9* d = device ? device->GetD3DDevice() : nullptr) {
        D3DGAMMARAMP deviceRamp;
        std::copy(ramp.begin(), ramp.begin() + 256, deviceRamp.red);
        std::copy(ramp.begin() + 256, ramp.begin() + 512, deviceRamp.green);
        std::copy(ramp.begin() + 512, ramp.end(), deviceRamp.blue);
        d->SetGammaRamp(0, 0, &deviceRamp);
    }
}

// Turning this on overwrites the individual video options with their lowest values. Turning it off
// only clears the flag and does not restore what they were. Gamma, contrast, brightness and sound
// are not touched.
void CGameOptionStore::SetLowestSettings(bool on) {
    m_LowestSettings = on ? 1 : 0;
    if (!on) return;
    SetShadows(false);
    SetDetailLevel(0);
    SetRenderToTexture(false);
    SetBloom(0);
    ApplyTextureDetail();
    SetViewRange(0);
    SetActorRange(0);
    SetExtraRange(0);
    m_PlayerLimitAuto = 1;
    SetPlayerLimit(m_PlayerLimit);
    SetPlayerLimit(m_PlayerLimit);
    // Automatic mode must be off before the minimum is set below, or SetPlayerLimit would ignore
    // the argument and use the memory class.
    m_PlayerLimitAuto = 0;
    SetPlayerLimit(m_PlayerLimit);
    SetPlayerLimit(m_PlayerLimitMin);
    SetBloomStrength(m_BloomStrengthMin);
    SetBloom(0);
}

// The option says on while the sound system takes mute, hence the inversion here and in the music
// and sound switches.
void CGameOptionStore::SetMasterOn(bool on) {
    m_MasterOn = on ? 1 : 0;
    if (HalixSoundSystem* sound = HalixSoundSystem::GetInstance()) sound->SetMasterMute(!on);
}

void CGameOptionStore::SetMusicOn(bool on) {
    m_MusicOn = on ? 1 : 0;
    if (HalixSoundSystem* sound = HalixSoundSystem::GetInstance()) sound->SetMusicMute(!on);
}

void CGameOptionStore::SetSoundOn(bool on) {
    m_SoundOn = on ? 1 : 0;
    if (HalixSoundSystem* sound = HalixSoundSystem::GetInstance()) sound->SetSoundMute(!on);
}

// Volumes are percentages turned into factors, so 75 becomes 0.75. The volume setters do not
// clamp; only values from the file are brought into 0 to 100.
void CGameOptionStore::SetMasterVolume(int32_t volume) {
    m_MasterVolume = volume;
    if (HalixSoundSystem* sound = HalixSoundSystem::GetInstance())
        sound->SetMasterVolume(static_cast<float>(volume) * 0.01f);
}

void CGameOptionStore::SetMusicVolume(int32_t volume) {
    m_MusicVolume = volume;
    if (HalixSoundSystem* sound = HalixSoundSystem::GetInstance())
        sound->SetMusicVolume(static_cast<float>(volume) * 0.01f);
}

void CGameOptionStore::SetSoundVolume(int32_t volume) {
    m_SoundVolume = volume;
    if (HalixSoundSystem* sound = HalixSoundSystem::GetInstance())
        sound->SetSoundVolume(static_cast<float>(volume) * 0.01f);
}

// Stored as following the player but sent as listening at the camera, so the flag is inverted.
void CGameOptionStore::SetListenerFollowsPlayer(bool on) {
    m_ListenerFollowsPlayer = on ? 1 : 0;
    if (HalixSoundSystem* sound = HalixSoundSystem::GetInstance()) sound->SetListenerAtCamera(!on);
}

void CGameOptionStore::SetVoiceSet1(bool on) {
    if (g_pTextTable) g_pTextTable->m_VoiceSet = m_VoiceSet1 != 0 ? 1 : 0;
    m_VoiceSet1 = on ? 1 : 0;
}

void CGameOptionStore::SetVoiceSet0(bool on) {
    if (g_pTextTable) g_pTextTable->m_VoiceSet = m_VoiceSet0 == 0 ? 1 : 0;
    m_VoiceSet0 = on ? 1 : 0;
}

void CGameOptionStore::ApplyTextureDetail() {
    if (HalixResourceManager* resources = HalixResourceManager::GetInstance()) {
        if (m_TextureDetail == 0) resources->SetTextureDetail(1);
        resources->SetTextureDetail(0);
    }
    m_TextureDetail = 2;
}

// Sends the loaded video fields through their setters, which also correct fields the device or
// bloom chain turns down. Contrast and brightness need no call of their own because ApplyGamma
// reads them. The screen size is not changed here; that is ApplyDisplayMode's part.
void CGameOptionStore::ApplyVideoOptions() {
    SetShadows(m_Shadows != 0);
    SetDetailLevel(m_DetailLevel);
    SetRenderToTexture(m_RenderToTexture != 0);
    SetBloom(m_Bloom);
    ApplyTextureDetail();
    SetViewRange(m_ViewRange);
    SetActorRange(m_ActorRange);
    m_Gamma = std::clamp(m_Gamma, m_GammaMin, std::max(m_GammaMin, m_GammaMax));
    if (!OptionWindowed()) ApplyGamma();
    SetExtraRange(m_ExtraRange);
    SetPlayerLimit(m_PlayerLimit);
    SetPlayerLimit(m_PlayerLimit);
    SetBloomStrength(m_BloomStrength);
}

// Sends the loaded sound fields to the sound system and the voice switch to the client manager.
// Call it once both exist, since a missing one is skipped without a retry.
void CGameOptionStore::ApplySoundOptions() {
    SetMasterOn(m_MasterOn != 0);
    SetMusicOn(m_MusicOn != 0);
    SetSoundOn(m_SoundOn != 0);
    SetMasterVolume(m_MasterVolume);
    SetMusicVolume(m_MusicVolume);
    SetSoundVolume(m_SoundVolume);
    SetListenerFollowsPlayer(m_ListenerFollowsPlayer != 0);
    if (GameClientManagerClass* manager = GameClientManagerClass::GetInstance())
        manager->SetVoicesOn(m_VoicesOn != 0);
}

// Reads the options as a plain run of integers with no names or lengths, so the order here must
// match WriteFile exactly. Returns false only if the file cannot be opened; an empty or too old
// file gives true but leaves the options and m_Loaded unchanged.
bool CGameOptionStore::ReadFile(std::string_view path) {
    CBinaryFile file;
    if (!file.OpenRead(path)) return false;
    // A value the file lacks fails its read and leaves the field as it was.
    auto readInt = [&file](int32_t& field) {
        int32_t value;
        if (file.ReadInt(&value)) field = value;
    };
    auto readFlag = [&file](uint8_t& field) {
        int32_t value;
        if (file.ReadInt(&value)) field = value != 0 ? 1 : 0;
    };
    int32_t versionBits;
    if (!file.ReadInt(&versionBits)) return true;
    // The version is a float stored by its bits, 1.95 being 0x3FF9999A. The same bits come back,
    // so comparing with float literals such as 1.7f is exact.
    const float version = std::bit_cast<float>(versionBits);
    // Negated so that a NaN from a damaged file is turned down along with old versions.
    if (!(version >= 1.7f)) return true;

    m_Loaded = 1;
    int32_t windowed;
    if (file.ReadInt(&windowed)) {
        // The mode is also put in the WINDOWMODE variable, which the rest of this class asks
        // instead of the field.
        m_Windowed = windowed > 0 ? 1 : 0;
        if (CVariableManagerClass* variables = CVariableManagerClass::GetInstance())
            variables->SetFloat("WINDOWMODE", static_cast<float>(m_Windowed));
    }
    readInt(m_PendingWidth);
    readInt(m_PendingHeight);
    readInt(m_PendingDepth);
    for (int i = 0; i < 4; ++i) readFlag(m_ShowFlags[i]);
    readFlag(m_Shadows);
    readInt(m_DetailLevel);
    readFlag(m_RenderToTexture);
    readFlag(m_Bloom);
    // Version 1.7 has two extra integers at this place. They must be consumed to keep the later
    // reads aligned, but their values are replaced by 2.
    if (version == 1.7f) {
        readInt(m_LegacyValue);
        readInt(m_TextureDetail);
        m_LegacyValue = 2;
        m_TextureDetail = 2;
    }
    readInt(m_VideoValue2);
    readInt(m_ActorRange);
    readInt(m_VideoValue1);
    readInt(m_ViewRange);
    readInt(m_GammaMax);
    // The stored maximum is still read to keep the position, then replaced by 25 for versions up
    // to 1.8.
    if (version <= 1.8f) m_GammaMax = 25;
    readInt(m_Gamma);
    readInt(m_VideoValue3);
    readInt(m_ExtraRange);
    readFlag(m_LowestSettings);
    readFlag(m_MasterOn);
    readInt(m_MasterVolume2);
    readInt(m_MasterVolume);
    readFlag(m_MusicOn);
    readInt(m_MusicVolume2);
    readInt(m_MusicVolume);
    readFlag(m_SoundOn);
    readInt(m_SoundVolume2);
    readInt(m_SoundVolume);
    // From here on, each block exists only from its version upwards and an older file keeps the
    // defaults for it. A 1.91 file, for example, supplies contrast and brightness but none of the
    // switches after them. New fields belong at the end behind a higher version.
    if (version >= 1.8f) {
        readInt(m_PlayerLimitMax);
        readInt(m_PlayerLimit);
        readFlag(m_PlayerLimitAuto);
    }
    if (version >= 1.9f) {
        readInt(m_BloomStrengthMin);
        readInt(m_BloomStrengthMax);
        readInt(m_BloomStrength);
    }
    if (version >= 1.91f) {
        readInt(m_ContrastMin);
        readInt(m_ContrastMax);
        readInt(m_Contrast);
        readInt(m_BrightnessMin);
        readInt(m_BrightnessMax);
        readInt(m_Brightness);
    }
    if (version >= 1.92f) readFlag(m_DisplaySwitch1);
    if (version >= 1.93f) {
        readFlag(m_ListenerFollowsPlayer);
        readFlag(m_VoicesOn);
    }
    if (version >= 1.94f) {
        readFlag(m_VoiceSet1);
        readFlag(m_VoiceSet0);
        readFlag(m_BmpScreenshots);
        readFlag(m_JpegScreenshots);
    }
    if (version >= 1.95f) readFlag(m_DisplaySwitch2);
    // Has to come after all reads, because some limits used for clamping are themselves read from
    // the file.
    ClampLoadedValues();
    return true;
}

// Brings loaded values into range before they are used as indexes, factors or clamp bounds. Limits
// are corrected before the values that depend on them: a player maximum of 5000 becomes 1000, and
// a limit of 3000 is then cut to 1000 as well.
void CGameOptionStore::ClampLoadedValues() {
    bool changed = false;
    auto clamp = [&changed](int32_t& value, int32_t low, int32_t high) {
        const int32_t kept = std::clamp(value, low, std::max(low, high));
        changed |= kept != value;
        value = kept;
    };
    // Width and height are replaced together, since one bad half makes the pair meaningless: 0x900
    // becomes 1024x768.
    if (m_PendingWidth <= 0 || m_PendingWidth > 16384 || m_PendingHeight <= 0 || m_PendingHeight > 16384) {
        changed = true;
        m_PendingWidth = 1024;
        m_PendingHeight = 768;
    }
    // 0 is let through as a depth of its own; something like 24 becomes 0.
    if (m_PendingDepth != 0 && m_PendingDepth != 16 && m_PendingDepth != 32) {
        changed = true;
        m_PendingDepth = 0;
    }
    clamp(m_DetailLevel, 0, 2);
    clamp(m_ViewRange, 0, 2);
    clamp(m_ActorRange, 0, 2);
    clamp(m_ExtraRange, 0, 2);
    clamp(m_GammaMax, m_GammaMin, 35);
    clamp(m_Gamma, m_GammaMin, m_GammaMax);
    for (int32_t* volume : {&m_MasterVolume, &m_MasterVolume2, &m_MusicVolume, &m_MusicVolume2,
                            &m_SoundVolume, &m_SoundVolume2})
        clamp(*volume, 0, 100);
    clamp(m_PlayerLimitMax, m_PlayerLimitMin, 1000);
    clamp(m_PlayerLimit, m_PlayerLimitMin, m_PlayerLimitMax);
    clamp(m_BloomStrengthMin, 0, 10);
    // The maximum may not fall below the corrected minimum: with minimum 4 and maximum 2 the
    // maximum becomes 4, which also fixes the strength at 4. Contrast and brightness limits follow
    // the same pattern.
    clamp(m_BloomStrengthMax, m_BloomStrengthMin, 10);
    clamp(m_BloomStrength, m_BloomStrengthMin, m_BloomStrengthMax);
    clamp(m_ContrastMin, 0, 25);
    clamp(m_ContrastMax, m_ContrastMin, 25);
    clamp(m_BrightnessMin, -100, 100);
    clamp(m_BrightnessMax, m_BrightnessMin, 100);
    // Brightness and contrast stay as read: building the ramp reports an outside value and draws a default.
    if (changed)
        ClientLogOnce("option-range", "options: %s held values out of range; they were brought into range",
                      m_FileName.c_str());
}

// Writes the current layout in the order in which ReadFile takes it back; a field added, dropped
// or moved on one side must change on the other too. The window mode is refreshed first so that
// the file holds the mode in use. The two extra integers of version 1.7 are not written.
bool CGameOptionStore::WriteFile(std::string_view path) {
    ReadWindowMode();
    CBinaryFile file;
    if (!file.OpenWrite(path)) return false;
    bool ok = file.WriteInt(std::bit_cast<int32_t>(kFileVersion));
    // The write stands before ok, so it is still made after an earlier failure, and one failure
    // keeps the result false.
    auto writeInt = [&file, &ok](int32_t value) { ok = file.WriteInt(value) && ok; };
    auto writeFlag = [&file, &ok](uint8_t value) { ok = file.WriteInt(value != 0 ? 1 : 0) && ok; };
    writeInt(m_Windowed);
    // The committed size is saved, not the pending one that ReadFile fills.
    writeInt(m_Width);
    writeInt(m_Height);
    writeInt(m_Depth);
    for (int i = 0; i < 4; ++i) writeFlag(m_ShowFlags[i]);
    writeFlag(m_Shadows);
    writeInt(m_DetailLevel);
    writeFlag(m_RenderToTexture);
    writeFlag(m_Bloom);
    writeInt(m_VideoValue2);
    writeInt(m_ActorRange);
    writeInt(m_VideoValue1);
    writeInt(m_ViewRange);
    writeInt(m_GammaMax);
    writeInt(m_Gamma);
    writeInt(m_VideoValue3);
    writeInt(m_ExtraRange);
    writeFlag(m_LowestSettings);
    writeFlag(m_MasterOn);
    writeInt(m_MasterVolume2);
    writeInt(m_MasterVolume);
    writeFlag(m_MusicOn);
    writeInt(m_MusicVolume2);
    writeInt(m_MusicVolume);
    writeFlag(m_SoundOn);
    writeInt(m_SoundVolume2);
    writeInt(m_SoundVolume);
    writeInt(m_PlayerLimitMax);
    writeInt(m_PlayerLimit);
    writeFlag(m_PlayerLimitAuto);
    writeInt(m_BloomStrengthMin);
    writeInt(m_BloomStrengthMax);
    writeInt(m_BloomStrength);
    writeInt(m_ContrastMin);
    writeInt(m_ContrastMax);
    writeInt(m_Contrast);
    writeInt(m_BrightnessMin);
    writeInt(m_BrightnessMax);
    writeInt(m_Brightness);
    writeFlag(m_DisplaySwitch1);
    writeFlag(m_ListenerFollowsPlayer);
    writeFlag(m_VoicesOn);
    writeFlag(m_VoiceSet1);
    writeFlag(m_VoiceSet0);
    writeFlag(m_BmpScreenshots);
    writeFlag(m_JpegScreenshots);
    writeFlag(m_DisplaySwitch2);
    // Closing can fail too and counts towards the result; it stands first so that the file is
    // closed even after a failed write.
    ok = file.Close() && ok;
    if (!ok) ClientLog("options: writing %s failed", std::string(path).c_str());
    return ok;
}

// Returns the screen to the mode stored in the registry and then sets the desktop gamma ramp,
// trying up to five times. The ramp comes from the store, so call this while the store still
// exists; without one only the mode is restored.
void RestoreDesktopDisplay() {
    win32::ChangeDisplaySettings(nullptr, 0);
    if (CGameOptionStore* store = CGameOptionStore::GetInstance())
        for (int attempt = 0; attempt < 5 && !win32::SetDeviceGammaRamp(store->GetDesktopGammaRamp().data());
             ++attempt) {
        }
}
