#pragma once
// The zone music and ambience player: once a second it reads where the local player stands (region,
// area code, server cell), schedules delayed events when one of them changed and runs them when they
// are due: the region name, the minimap title, room and zone music, ambience streams and loops, and
// the area's reverb. Between events it keeps the background music going (battle and song lists after
// a long silence, the guild-war tracks inside the guild-war zone) and runs the music volume ramp that
// ducks the music while a system voice speaks.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/Hook.h"

// What the player changes in the game windows and the far ambience, which sit above the sound library;
// the shell installs them.
struct CZoneBgmPlayerHooks {
    // Each tick: whether the player stands on a dungeon tile (the far-distance ambience runs there).
    Hook<std::function<void(bool dungeon)>> dungeonTile{"CZoneBgmPlayerHooks.dungeonTile"};
    // The region or the area changed: the quest book checks its sub-quests of kind 4 again.
    Hook<std::function<void()>> regionChanged{"CZoneBgmPlayerHooks.regionChanged"};
    // Each tick in the same area: the minimap selects that area's map, or none when it has no map for it.
    Hook<std::function<void(int32_t area)>> selectAreaMap{"CZoneBgmPlayerHooks.selectAreaMap"};
    // The main interface's region-name display.
    Hook<std::function<void(const std::string& name)>> showRegionName{"CZoneBgmPlayerHooks.showRegionName"};
    // The minimap's region title (region 21, 22 or 0).
    Hook<std::function<void(int32_t region)>> minimapTitle{"CZoneBgmPlayerHooks.minimapTitle"};
    // Whether the baccarat room data exists outside its game channel (it owns the music otherwise).
    Hook<std::function<bool()>> baccaratOutsideGame{"CZoneBgmPlayerHooks.baccaratOutsideGame"};
};

class CZoneBgmPlayer {
public:
    static constexpr int kSlotCount = 13;
    static constexpr float kIdleDelay = 10000000.0f;
    static constexpr float kTickSeconds = 1.0f;
    static constexpr float kAutomaticTrackSilence = 180.0f;
    static constexpr float kGuildWarSilence = 30.0f;
    static constexpr float kSongIdleSeconds = 60.0f;
    static constexpr int kZoneTrackCount = 22;
    static constexpr int kBattleTrackCount = 12;
    static constexpr int kSongTrackCount = 5;
    static constexpr uint32_t kFeatureReverb = 21;
    static constexpr uint32_t kFeatureBaccarat = 29;
    static constexpr uint32_t kFeatureSoundRegions = 62;
    static constexpr uint32_t kFeatureMusicRamp = 94;
    static constexpr unsigned kAuditoriumReverb = 7;

    struct EventSlot {
        int32_t slot = 0;
        float delay = kIdleDelay;
        int32_t first = -1;
        int32_t second = -1;
        bool active = false;
    };

    CZoneBgmPlayer();
    virtual ~CZoneBgmPlayer();
    CZoneBgmPlayer(const CZoneBgmPlayer&) = delete;
    CZoneBgmPlayer& operator=(const CZoneBgmPlayer&) = delete;

    static CZoneBgmPlayer* GetInstance() { return s_pInstance; }
    static CZoneBgmPlayerHooks& Hooks();

    // Every frame; the work runs once the accumulated time passes a second.
    void Update(float elapsed);
    // The player left the world: positions, timers, events and the toggle are forgotten and the
    // ambience stops; the next region change starts the next song.
    void Reset();
    // The room of the current area code has its first flag set.
    bool IsCurrentRegionMarked() const;
    // Ducks the music for the length in seconds, then brings it back up (feature 94).
    void StartMusicRamp(int32_t length, int32_t startVolume, int32_t active);

    // The key-flipped switch of marked areas (world and minimap drawing read it).
    bool GetToggle() const { return m_bToggle != 0; }
    void FlipToggle() { m_bToggle = m_bToggle ? 0 : 1; }
    void SetToggle(bool on) { m_bToggle = on ? 1 : 0; }

    int32_t GetCurrentRegion() const { return m_CurRegion; }
    int32_t GetCurrentArea() const { return m_CurArea; }
    int32_t GetCurrentCell() const { return m_CurCell; }
    const EventSlot& GetSlot(int index) const { return m_Slots[static_cast<size_t>(index)]; }
    int32_t GetAmbienceChannel() const { return m_AmbienceChannel; }
    float GetSilenceTime() const { return m_SilenceTime; }
    float GetGuildWarSilenceTime() const { return m_GuildWarSilenceTime; }
    void ClearGuildWarSilenceTime() { m_GuildWarSilenceTime = 0.0f; }
    float GetRampVolume() const { return m_RampVolume; }
    bool IsRampActive() const { return m_RampActive != 0; }

    static const char* ZoneTrack(int index);
    static const char* BattleTrack(int index);
    static const char* SongTrack(int index);

private:
    void Tick(float elapsed);
    void KeepMusicGoing(float elapsed, bool silent, bool inGuildWarZone, bool inDuckDungeon);
    void Schedule(int slot, float delay, int32_t first, int32_t second);
    void RunEvent(int slot, int32_t current);
    void ShowRegionName(int32_t region);
    void PlayRoomMusic(int32_t area);
    void PlayRandomZoneTrack(int32_t region);
    void PlayRoomAmbience(int32_t area);
    void SetMinimapTitle(int32_t region);
    void SetAreaReverb(int32_t area);
    void PlaySoundRegionAmbience(int32_t cell);
    void PickAutomaticTrack();
    void PlayNextSong();
    void StepMusicRamp();
    void PickStartIndices();
    void StopAmbienceStream();

    int32_t m_PrevRegion = 0;
    int32_t m_PrevArea = 0;
    int32_t m_PrevCell = 0;
    int32_t m_CurRegion = 0;
    int32_t m_CurArea = 0;
    int32_t m_CurCell = 0;
    int32_t m_AmbienceChannel = -1;
    float m_TickAccumulator = 0.0f;
    uint8_t m_bToggle = 0;
    uint8_t m_bFirstChange = 1;
    float m_RampVolume = 0.0f;
    float m_RampLength = 0.0f;
    int32_t m_RampActive = 0;
    float m_RampStart = 0.0f;
    int32_t m_BattleIndex = 0;
    int32_t m_SongIndex = 0;
    float m_SilenceTime = 0.0f;
    float m_GuildWarSilenceTime = 0.0f;
    std::array<EventSlot, kSlotCount> m_Slots{};

    inline static CZoneBgmPlayer* s_pInstance = nullptr;
};

// The background music named last (it may have ended) and the ambience now chosen.
std::string GetCurrentBackgroundMusic();
std::string GetCurrentAmbience();
// Stops the current ambience and background track at once where they play, except the tracks to keep.
void StopZoneMusic(std::initializer_list<std::string_view> keep = {});
// Stops the current background music at once and plays the track in its place.
void ChangeBackgroundMusic(const std::string& track, int32_t loop);
