/*
 * Runs the game's sound on FMOD: start-up picks an output, fills banks that map file names to
 * sample handles, and prepares a stream object for each music file. Effects are then looked up by
 * name and played through m_Cache, while music plays through its own stream, which UpdateListener
 * advances as long as it is in m_PlayingStreams. Volumes are kept both as fractions from 0 to 1
 * and as the channel values computed from them. Play and stop calls do nothing unless m_Active is
 * set, and they hold m_Lock while they touch banks, cache or streams.
 */
#include "sound/HalixSoundSystem.h"

#include <algorithm>
#include <cmath>

#include "core/FloatToInt.h"
#include "core/GemFileSystem.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "platform/sound/Fsound.h"
#include "platform/win32/Paths.h"
#include "render/HalixVector3.h"
#include "sound/HalixSoundSample.h"
#include "sound/HalixStreamSound.h"
#include "sound/SndBufferCache.h"
#include "sound/SoundNames.h"

namespace {
constexpr const char* kSystemSource = "Render/HalixSoundSystem";
constexpr int kSampleKind = 160;
constexpr const char* kInterfaceFolder = "\\sound\\interface\\";
// Unlike the other two folders this one has no closing backslash; the code that joins paths to it
// adds one.
constexpr const char* kEntityFolder = "\\sound\\entity";
constexpr const char* kMusicFolder = "\\music\\background\\";

void ReportSystem(const std::string& text, int line) {
    HalixException(10, text, "no function info", kSystemSource, line);
}

// Volumes from callers and option files: out of range is clamped, not a number is ignored.
bool CleanVolume(float& volume) {
    if (!std::isfinite(volume)) return false;
    volume = std::clamp(volume, 0.0f, 1.0f);
    return true;
}

// With both factors between 0 and 1 the result stays within 0 to 255, and the fraction is cut off:
// 0.5 * 1.0 * 255 is 127.5 and gives 127, the value InitFmod starts with.
int ChannelVolume(float a, float b) {
    return static_cast<int>(a * b * 255.0f);
}

// The result must not share storage with a or b, as out[0] is written before the inputs are read
// for the last time.
void Cross(const float* a, const float* b, float* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// A null pointer counts as not finite, so callers need no separate null test.
bool Finite3(const float* v) {
    return v && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Pack entries that can be opened: listed in the name table.
template <class Visit>
void ForEachPackEntry(GemPack* pack, Visit visit) {
    // A missing pack, or one without an index, simply has no entries to visit.
    const GemPackIndex* index = pack ? pack->Index() : nullptr;
    if (!index) return;
    for (const GemIndexEntry& entry : index->Entries())
        if (!entry.IsHidden()) visit(entry.name);
}
}  // namespace

HalixSoundSystemBase::~HalixSoundSystemBase() {
    // The pointer is cleared only if it still refers to this object, so a system created later
    // keeps its place. As the base destructor runs last, the instance can still be found while the
    // derived destructor releases its sounds.
    if (HalixSoundSystem::GetInstance() == this) HalixSoundSystem::s_pInstance = nullptr;
}

HalixSoundSystem::HalixSoundSystem(HWND window, const char* programFolder)
    : m_ProgramFolder(programFolder ? programFolder : "") {
    s_pInstance = this;
    // A failed start leaves a usable but silent object: the banks stay empty and the calls that
    // test m_Active return at once.
    if (InitFmod(window) != 0) {
        m_Active = false;
        return;
    }
    LoadInterfaceBank();
    GemFileSystem& files = GemFileSystem::Get();
    // This open is only a test for packed entity sounds, closed again at once;
    // LoadEntityBanksFromPack opens the folder for itself. The loose folder is walked only when
    // the pack has none.
    if (GemPack* pack = files.OpenFolder("sound\\entity\\")) {
        files.CloseFolder(pack);
        LoadEntityBanksFromPack();
    } else {
        LoadEntitySoundFolder(m_ProgramFolder + kEntityFolder, 0);
    }
    RegisterMusic();
}

HalixSoundSystem::~HalixSoundSystem() {
    // Streams are closed and the cache is destroyed while FMOD is still open; FSOUND_Close must
    // come last.
    ReleaseSounds();
    m_Cache.reset();
    FSOUND_Close();
}

long HalixSoundSystem::InitFmod(HWND window) {
    m_SoundVolume = 0.5f;
    m_MusicVolume = 0.5f;
    m_MasterVolume = 1.0f;
    m_Cache.reset();
    m_EffectChannelVolume = 127;
    m_MusicChannelVolume = 127;
    if (!(FSOUND_GetVersion() >= kMinVersion)) return kFail;
    // Each output is tried by really starting FMOD on it and closing it again, because an output
    // is chosen before FSOUND_Init and only the init shows whether it works.
    for (int output : {FSOUND_OUTPUT_WINMM, FSOUND_OUTPUT_DSOUND}) {
        FSOUND_SetOutput(output);
        if (FSOUND_Init(kMixRate, kSoftwareChannels, 0)) {
            (output == FSOUND_OUTPUT_WINMM ? m_WinMMUsable : m_DirectSoundUsable) = true;
            FSOUND_Close();
        }
    }
    // DirectSound is preferred when both outputs passed the test.
    if (m_DirectSoundUsable)
        FSOUND_SetOutput(FSOUND_OUTPUT_DSOUND);
    else if (m_WinMMUsable)
        FSOUND_SetOutput(FSOUND_OUTPUT_WINMM);
    else
        return kFail;
    const int drivers = FSOUND_GetNumDrivers();
    for (int driver = 0; driver < drivers; ++driver) {
        unsigned caps = 0;
        FSOUND_GetDriverCaps(driver, &caps);
        // The capabilities come from the first driver that reports hardware support, and the
        // search ends there.
        if (caps & FSOUND_CAPS_HARDWARE) {
            m_Hardware3D = true;
            m_Eax2 = (caps & FSOUND_CAPS_EAX2) != 0;
            m_Eax3 = (caps & FSOUND_CAPS_EAX3) != 0;
            break;
        }
    }
    // Driver 0 whichever driver had the hardware.
    if (drivers <= 0 || !FSOUND_SetDriver(0)) return kFail;
    FSOUND_SetMixer(0);
    if (!FSOUND_SetHWND(window)) return kFail;
    int num2D = 0, num3D = 0, total = 0;
    FSOUND_GetNumHWChannels(&num2D, &num3D, &total);
    m_Hardware2DChannels = static_cast<unsigned char>(num2D & 0xFF);
    m_Hardware3DChannels = static_cast<unsigned char>(num3D & 0xFF);
    // This is the start that stays open until the destructor. Output, driver, mixer and window
    // have to be set before it.
    if (!FSOUND_Init(kMixRate, kSoftwareChannels, 0)) return kFail;
    FSOUND_GetOutput();
    FSOUND_GetMixer();
    // The buffer length is in milliseconds and applies to streams opened from now on.
    FSOUND_Stream_SetBufferSize(1000);
    // The cache is made last, so it exists only if every step above succeeded.
    m_Cache = std::make_unique<SndBufferCache>();
    return 0;
}

// ---- volumes and mutes ----

void HalixSoundSystem::SetSoundVolume(float volume) {
    if (!m_Active || !CleanVolume(volume)) return;
    std::lock_guard lock(m_Lock);
    m_SoundVolume = volume;
    // The channel value combines the sound and master volumes: 0.8 with a master of 0.5 gives 0.8
    // * 0.5 * 255 = 102.
    m_EffectChannelVolume = ChannelVolume(volume, m_MasterVolume);
    if (m_Cache) m_Cache->SetVolume(m_EffectChannelVolume);
}

void HalixSoundSystem::SetMusicVolume(float volume) {
    if (!m_Active || !CleanVolume(volume)) return;
    std::lock_guard lock(m_Lock);
    m_MusicVolume = volume;
    m_MusicChannelVolume = ChannelVolume(volume, m_MasterVolume);
    ApplyMusicVolume(m_MusicChannelVolume);
}

void HalixSoundSystem::SetMasterVolume(float volume) {
    if (!m_Active || !CleanVolume(volume)) return;
    std::lock_guard lock(m_Lock);
    m_MasterVolume = volume;
    // Both channel values are worked out again from the stored fractions, not from the previous
    // channel values, so no precision is lost over repeated changes. With a sound volume of 0.5, a
    // master of 0.5 gives 63, and going back to 1.0 gives 127 again.
    m_EffectChannelVolume = ChannelVolume(volume, m_SoundVolume);
    m_MusicChannelVolume = ChannelVolume(volume, m_MusicVolume);
    if (m_Cache) m_Cache->SetVolume(m_EffectChannelVolume);
    ApplyMusicVolume(m_MusicChannelVolume);
}

void HalixSoundSystem::SetSoundMute(bool mute) {
    if (!m_Active) return;
    std::lock_guard lock(m_Lock);
    if (!m_Cache) return;
    m_SoundMute = mute;
    m_Cache->SetMute(mute);
}

void HalixSoundSystem::SetMusicMute(bool mute) {
    if (!m_Active) return;
    std::lock_guard lock(m_Lock);
    m_MusicMute = mute;
    ApplyMusicMute(mute);
}

void HalixSoundSystem::SetMasterMute(bool mute) {
    if (!m_Active) return;
    std::lock_guard lock(m_Lock);
    if (!m_Cache) return;
    m_MasterMute = mute;
    ApplyMusicMute(mute);
    m_Cache->SetMute(mute);
}

void HalixSoundSystem::ApplyMusicVolume(int volume) {
    // Only streams in the playing list are reached; PlayMusic sets the volume of a stream that
    // starts later. Background tracks keep their own fixed volume whatever the music setting is.
    for (HalixStreamSound* stream : m_PlayingStreams)
        stream->SetVolume(
            static_cast<unsigned char>(stream->IsBackgroundTrack() ? kBackgroundTrackVolume : volume));
}

void HalixSoundSystem::ApplyMusicMute(bool mute) {
    // Background tracks are left out of the mute, and a stream that is closed or has channel -1
    // has nothing to mute.
    for (HalixStreamSound* stream : m_PlayingStreams)
        if (!stream->IsBackgroundTrack() && stream->IsOpen() && stream->GetChannel() != -1)
            FSOUND_SetMute(stream->GetChannel(), mute);
}

// ---- listener and reverb ----

void HalixSoundSystem::UpdateListener(const float* position, const float* direction, float dt,
                                      bool twoListeners) {
    if (!m_Active) return;
    std::lock_guard lock(m_Lock);
    if (!m_Cache) return;
    // Cache and streams are advanced before the position is checked, so fades and clean-up go on
    // even in a frame with an unusable camera.
    m_Cache->Update(dt);
    // A stream whose Update returns false is taken off the list. The index then stays where it is,
    // because the next stream has moved into that slot.
    for (size_t i = 0; i < m_PlayingStreams.size();) {
        if (m_PlayingStreams[i]->Update(dt))
            ++i;
        else
            m_PlayingStreams.erase(m_PlayingStreams.begin() + static_cast<long>(i));
    }
    // A broken camera or player position would leave the listener nowhere; keep the last one.
    if (!Finite3(position) || !Finite3(direction)) return;
    // Positions are converted to sound units first, so the velocity below comes out in sound units
    // per second: a move of 0.2 units in 0.05 seconds gives 4.
    const float p[3] = {position[0] * kWorldToSound, position[1] * kWorldToSound,
                        position[2] * kWorldToSound};
    float velocity[3] = {};
    // A paused or first frame has no time step: standing still, not an infinite speed.
    if (std::isfinite(dt) && dt > 0.0f)
        for (int i = 0; i < 3; ++i) velocity[i] = (p[i] - m_LastListener[i]) * (1.0f / dt);
    if (twoListeners) {
        const float* d = direction;
        HalixVector3 side;
        HalixVector3(d[0], d[1], d[2]).Perpendicular(&side);
        const float r[3] = {side.x, side.y, side.z};
        float left[3], right[3];
        // Swapping the operands of a cross product reverses it, so the two listeners face opposite
        // ways, both at right angles to the view direction. They share position, velocity and an
        // upward Y axis.
        Cross(d, r, left);
        Cross(r, d, right);
        FSOUND_3D_Listener_SetCurrent(0, 2);
        FSOUND_3D_Listener_SetAttributes(p, velocity, left[0], left[1], left[2], 0.0f, 1.0f, 0.0f);
        FSOUND_3D_Listener_SetCurrent(1, 2);
        FSOUND_3D_Listener_SetAttributes(p, velocity, right[0], right[1], right[2], 0.0f, 1.0f, 0.0f);
    } else {
        FSOUND_3D_Listener_SetAttributes(p, velocity, direction[0], direction[1], direction[2], 0.0f, 1.0f,
                                         0.0f);
    }
    // FMOD works out its 3D sound in this call, so it has to follow the new listener attributes.
    FSOUND_Update();
    // Stored only for frames with finite input, so a broken position never gets into the next
    // velocity.
    for (int i = 0; i < 3; ++i) m_LastListener[i] = p[i];
}

bool HalixSoundSystem::SetReverbPreset(unsigned index) {
    // Presets need DirectSound, EAX 2 or 3 and at least 25 hardware 3D channels.
    if (!m_DirectSoundUsable || !(m_Eax2 || m_Eax3) || m_Hardware3DChannels < 25) return false;
    if (index > 23) return false;
    std::lock_guard lock(m_Lock);
    // The caller's index is one higher than the preset number: 0 gives preset -1, the same one
    // ResetReverb uses, and 23 gives preset 22.
    FSOUND_REVERB_PROPERTIES properties = FSOUND_ReverbPreset(static_cast<int>(index) - 1);
    return FSOUND_Reverb_SetProperties(&properties);
}

void HalixSoundSystem::ResetReverb() {
    if (!m_DirectSoundUsable || !(m_Eax2 || m_Eax3)) return;
    FSOUND_REVERB_PROPERTIES off = FSOUND_ReverbPreset(-1);
    FSOUND_Reverb_SetProperties(&off);
}

// ---- banks ----

ResHandle HalixSoundSystem::CreateSample(const std::string& path, bool is3D) {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    // Without a manager the result is a null handle, which the loaders report as a failed
    // creation.
    if (!manager) return ResHandle::Null();
    ResourceRequest request;
    request.path = path;
    request.kind = kSampleKind;
    request.loadMode = is3D ? HalixSoundSample::kLoad3D : 0;
    // Keyed by the whole path: files of the same name lie in many sound folders.
    return manager->CreateHandle(request, path);
}

void HalixSoundSystem::LoadInterfaceBank() {
    const std::string folder = m_ProgramFolder + kInterfaceFolder;
    GemFileSystem& files = GemFileSystem::Get();
    // If the pack has this folder, only its entries are used; the scan of the loose folder below
    // is the alternative, not an addition.
    if (GemPack* pack = files.OpenFolder("sound\\interface\\")) {
        ForEachPackEntry(pack, [&](const std::string& name) {
            std::string path = LowerAsciiCopy(folder + name);
            if (path.find(".wav") == std::string::npos) return;
            ResHandle handle = CreateSample(path, false);
            if (handle.IsNull()) ReportSystem(path + " Creation Failed!", __LINE__);
            if (name.empty()) return;
            std::string key = LowerAsciiCopy(name);
            // Among packed sounds the first of two equal names keeps its place. The folder scan
            // below reports a duplicate too, but there the later handle replaces the earlier one.
            if (m_InterfaceBank.count(key)) {
                ReportSystem("Sound Duplication!", __LINE__);
                return;
            }
            m_InterfaceBank.emplace(std::move(key), handle);
        });
        files.CloseFolder(pack);
        return;
    }
    std::vector<std::string> names;
    ScanFolder(folder, "", "wav", names);
    for (const std::string& name : names) {
        std::string path = LowerAsciiCopy(folder + name);
        ResHandle handle = CreateSample(path, false);
        if (handle.IsNull()) ReportSystem(path + " Creation Failed!", __LINE__);
        // The name becomes the key just as ScanFolder returns it. PlayInterfaceSound searches in
        // lower case, so only lower case keys can be found.
        if (m_InterfaceBank.count(name)) ReportSystem("Sound Duplication!", __LINE__);
        m_InterfaceBank[name] = handle;
    }
}

void HalixSoundSystem::EnterEntitySound(const std::string& folder, const std::string& file,
                                        ResHandle handle) {
    // A folder's bank is created with its first file. Inside it emplace keeps the first handle for
    // a repeated name, while the default bank for files without a folder reports the repeat and
    // takes the new handle.
    if (!folder.empty()) {
        std::unique_ptr<Bank>& bank = m_EntityBanks[folder];
        if (!bank) bank = std::make_unique<Bank>();
        bank->emplace(file, handle);
        return;
    }
    if (m_DefaultEntityBank.count(file)) ReportSystem("Sound Duplication!", __LINE__);
    m_DefaultEntityBank[file] = handle;
}

void HalixSoundSystem::LoadEntityBanksFromPack() {
    // The prefix ends in a backslash, so cutting it off a full path leaves the path relative to
    // the entity folder.
    const std::string prefix = LowerAsciiCopy(m_ProgramFolder + kEntityFolder + "\\");
    GemFileSystem& files = GemFileSystem::Get();
    GemPack* pack = files.OpenFolder("sound\\entity\\");
    ForEachPackEntry(pack, [&](const std::string& name) {
        std::string full = prefix + LowerAsciiCopy(name);
        if (full.find(".wav") == std::string::npos) return;
        ResHandle handle = CreateSample(full, true);
        if (handle.IsNull()) ReportSystem(full + " Creation Failed!", __LINE__);
        std::string relative = full.substr(prefix.size());
        // The split is at the last backslash: wolf\pack\howl.wav goes into bank wolf\pack as
        // howl.wav, and step.wav has no folder and goes into the default bank. FindBankOf splits
        // names the same way.
        size_t slash = relative.rfind('\\');
        std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
        std::string file = slash == std::string::npos ? relative : relative.substr(slash + 1);
        EnterEntitySound(folder, file, handle);
    });
    files.CloseFolder(pack);
}

void HalixSoundSystem::LoadEntitySoundFolder(const std::string& path, int depth) {
    // Limits the recursion, for example when a folder link leads back to one of its parents.
    if (depth > 32) return;
    const std::string prefix = LowerAsciiCopy(m_ProgramFolder + kEntityFolder);
    std::string folder = LowerAsciiCopy(path);
    // The prefix has no closing backslash here, so one more character is skipped: a path ending in
    // \sound\entity\wolf gives wolf. The entity folder itself gives an empty name, which stands
    // for the default bank.
    folder = folder.size() > prefix.size() ? folder.substr(prefix.size() + 1) : std::string();
    for (const SoundFolderEntry& entry : ListSoundFolder(path)) {
        std::string name = LowerAsciiCopy(entry.name);
        // Following these two entries would list the same folder or its parent again.
        if (name == "." || name == "..") continue;
        if (entry.isFolder) {
            LoadEntitySoundFolder(path + "\\" + entry.name, depth + 1);
            continue;
        }
        // Only the text after the last dot counts, so howl.wav is taken and howl.wav.bak is not.
        size_t dot = name.rfind('.');
        if ((dot == std::string::npos ? name : name.substr(dot + 1)) == "wav")
            AddEntitySound(folder, name, path + "\\" + entry.name);
    }
}

void HalixSoundSystem::AddEntitySound(const std::string& folder, const std::string& file,
                                      const std::string& fullPath) {
    std::string path = LowerAsciiCopy(fullPath);
    // Entity sounds are requested as 3D samples, interface sounds as 2D ones.
    ResHandle handle = CreateSample(path, true);
    if (handle.IsNull()) ReportSystem(path + " Creation Failed!", __LINE__);
    EnterEntitySound(folder, file, handle);
}

void HalixSoundSystem::RegisterMusic() {
    const std::string folder = m_ProgramFolder + kMusicFolder;
    std::vector<std::string> names;
    // Every music file gets its stream object now, but PlayMusic is what opens it.
    ScanFolder(folder, "", "mp3", names);
    for (const std::string& name : names) {
        // No short names here: the stream opens the full path through the path layer.
        m_Music[name] = std::make_unique<HalixStreamSound>(*this, folder + name, name);
    }
}

void HalixSoundSystem::ReleaseSounds() {
    std::lock_guard lock(m_Lock);
    m_EntityBanks.clear();
    // The loop runs over m_Music and not over the playing list, so it is not disturbed if a stream
    // takes itself off that list while stopping.
    for (auto& [name, stream] : m_Music) {
        stream->Stop();
        stream->Close();
    }
    // The playing list holds bare pointers to streams owned by m_Music, so it is emptied before
    // they are destroyed.
    m_PlayingStreams.clear();
    m_Music.clear();
}

const HalixSoundSystem::Bank* HalixSoundSystem::FindEntityBank(const std::string& folder) const {
    auto it = m_EntityBanks.find(folder);
    return it == m_EntityBanks.end() ? nullptr : it->second.get();
}

// Sets file even when no bank is found. Wolf\Howl.wav looks for howl.wav in bank wolf; a name
// without a folder, or with only a leading backslash, uses the default bank.
const HalixSoundSystem::Bank* HalixSoundSystem::FindBankOf(const std::string& name, std::string& file) const {
    std::string lower = LowerAsciiCopy(name);
    size_t slash = lower.rfind('\\');
    if (slash == std::string::npos) {
        file = lower;
        return &m_DefaultEntityBank;
    }
    file = lower.substr(slash + 1);
    std::string folder = lower.substr(0, slash);
    if (folder.empty()) return &m_DefaultEntityBank;
    return FindEntityBank(folder);
}

HalixStreamSound* HalixSoundSystem::FindMusic(const std::string& name) const {
    // The name must already be in lower case; the callers convert it first.
    auto it = m_Music.find(name);
    return it == m_Music.end() ? nullptr : it->second.get();
}

// ---- samples ----

int HalixSoundSystem::PlayInterfaceSound(std::string& name, bool loop, float fadeIn) {
    if (!m_Active) return -1;
    // This changes the caller's string in place. The overload that takes a plain C string works on
    // a copy and turns null into an empty name.
    LowerAscii(name);
    std::lock_guard lock(m_Lock);
    auto it = m_InterfaceBank.find(name);
    if (it == m_InterfaceBank.end() || !m_Cache) return -1;
    // A fade time that is not finite counts as no fade.
    if (!std::isfinite(fadeIn)) fadeIn = 0.0f;
    return m_Cache->PlaySample(it->second, m_EffectChannelVolume, loop, fadeIn);
}

int HalixSoundSystem::PlayInterfaceSound(const char* name, bool loop, float fadeIn) {
    std::string copy = name ? name : "";
    return PlayInterfaceSound(copy, loop, fadeIn);
}

bool HalixSoundSystem::StopInterfaceSound(int channel, float fadeOut) {
    if (!m_Active) return false;
    std::lock_guard lock(m_Lock);
    // Without a cache nothing can be playing, so the stop counts as done.
    if (!m_Cache) return true;
    if (!std::isfinite(fadeOut)) fadeOut = 0.0f;
    return m_Cache->StopSample(channel, fadeOut);
}

int HalixSoundSystem::PlayEntitySound(const std::string& name, const float* position, bool loop,
                                      float minDistance, float maxDistance, float volumeScale, int priority) {
    if (!m_Active || !m_EntitySoundsEnabled || !Finite3(position)) return -1;
    std::lock_guard lock(m_Lock);
    std::string file;
    const Bank* bank = FindBankOf(name, file);
    if (!bank) return -1;
    auto it = bank->find(file);
    if (it == bank->end()) return -1;
    // Not-a-number distances fail every comparison; they take the defaults as well.
    if (!(minDistance >= 0.0f) || !(minDistance <= maxDistance) || !(maxDistance <= kFarthest)) {
        // Both distances are replaced together, even if only one is bad: a minimum of 5 with a
        // maximum of 2 becomes 1 and kFarthest.
        minDistance = 1.0f;
        maxDistance = kFarthest;
    }
    if (!std::isfinite(volumeScale)) volumeScale = 1.0f;
    // A channel volume of 127 with a scale of 2.0 gives 254. The cache receives the scale as well
    // as this product.
    int volume = FloatToInt(static_cast<float>(m_EffectChannelVolume) * volumeScale);
    if (!m_Cache) return -1;
    return m_Cache->PlayEntitySample(it->second, position, loop, minDistance, maxDistance, volumeScale,
                                     volume, priority);
}

int HalixSoundSystem::PlayEntitySound(const char* name, const float* position, bool loop, float minDistance,
                                      float maxDistance, float volumeScale, int priority) {
    return PlayEntitySound(std::string(name ? name : ""), position, loop, minDistance, maxDistance,
                           volumeScale, priority);
}

bool HalixSoundSystem::StopEntitySound(int channel) {
    if (!m_Active) return false;
    std::lock_guard lock(m_Lock);
    return m_Cache ? m_Cache->StopEntitySample(channel) : true;
}

bool HalixSoundSystem::IsEntitySoundPlaying(int channel) {
    if (!m_Active) return false;
    std::lock_guard lock(m_Lock);
    return m_Cache && m_Cache->IsEntitySamplePlaying(channel);
}

void HalixSoundSystem::StopAllSounds() {
    if (!m_Active) return;
    std::lock_guard lock(m_Lock);
    if (m_Cache) m_Cache->StopAll();
}

// ---- music ----

bool HalixSoundSystem::PlayMusic(std::string& name, bool loop, float fadeIn) {
    if (!m_Active) return false;
    LowerAscii(name);
    std::lock_guard lock(m_Lock);
    HalixStreamSound* stream = FindMusic(name);
    if (!stream) return false;
    // A track that is already playing carries on unchanged, and the new loop and fade arguments
    // are ignored.
    if (stream->IsPlaying()) return true;
    // A stream that went silent but was not yet collected by the frame update starts afresh.
    if (stream->IsOpen()) {
        stream->Stop();
        stream->Close();
    }
    // A fade left over from an earlier stop would end the new play by itself.
    if (std::isfinite(fadeIn) && fadeIn > 0.0f)
        stream->BeginFadeIn(fadeIn);
    else
        stream->ClearFade();
    // The stream may have missed volume changes while it was off the playing list, so it gets the
    // current value at each start.
    stream->SetVolume(static_cast<unsigned char>(stream->IsBackgroundTrack() ? kBackgroundTrackVolume
                                                                             : m_MusicChannelVolume));
    // A track that cannot be opened stays silent (the open logs why); the name was still known.
    if (stream->Open(loop)) stream->Play();
    return true;
}

bool HalixSoundSystem::PlayMusic(const char* name, bool loop, float fadeIn) {
    std::string copy = name ? name : "";
    return PlayMusic(copy, loop, fadeIn);
}

bool HalixSoundSystem::StopMusic(std::string& name, float fadeOut) {
    if (!m_Active) return false;
    LowerAscii(name);
    std::lock_guard lock(m_Lock);
    HalixStreamSound* stream = FindMusic(name);
    if (!stream) return false;
    // A fade only begins here: the stream stays open and ends through the later frame updates. A
    // time that is zero, negative or not finite stops it at once.
    if (std::isfinite(fadeOut) && fadeOut > 0.0f) {
        stream->BeginFadeOut(fadeOut);
    } else {
        stream->Stop();
        stream->Close();
    }
    // True means that the name is known, not that the track was playing.
    return true;
}

bool HalixSoundSystem::StopMusic(const char* name, float fadeOut) {
    std::string copy = name ? name : "";
    return StopMusic(copy, fadeOut);
}

bool HalixSoundSystem::IsMusicPlaying(std::string& name) {
    if (!m_Active) return false;
    LowerAscii(name);
    std::lock_guard lock(m_Lock);
    HalixStreamSound* stream = FindMusic(name);
    // An unknown name counts as not playing.
    return stream && stream->IsPlaying();
}

bool HalixSoundSystem::IsMusicPlaying(const char* name) {
    std::string copy = name ? name : "";
    return IsMusicPlaying(copy);
}

void HalixSoundSystem::AddPlayingStream(HalixStreamSound* stream) {
    std::lock_guard lock(m_Lock);
    // Each stream is listed once at most; a second entry would advance it twice per frame.
    // PlayMusic holds m_Lock while it calls into a stream, so a call from there on the same thread
    // needs a lock its holder can take again.
    if (std::find(m_PlayingStreams.begin(), m_PlayingStreams.end(), stream) == m_PlayingStreams.end())
        m_PlayingStreams.push_back(stream);
}

void HalixSoundSystem::RemovePlayingStream(HalixStreamSound* stream) {
    std::lock_guard lock(m_Lock);
    // Removing a stream that is not listed changes nothing, and the stream itself is not
    // destroyed, as m_Music owns it.
    m_PlayingStreams.erase(std::remove(m_PlayingStreams.begin(), m_PlayingStreams.end(), stream),
                           m_PlayingStreams.end());
}
