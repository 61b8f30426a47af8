/*
 * Turns the local player's position into changes of music, ambience and reverb. Update gathers
 * frame time into ticks; Tick compares the place with the one before, puts changes into numbered
 * slots and runs the slots that are due through RunEvent. The two global names are shared by the
 * events, the silence timers and the free functions: the background name stays after its track
 * ends, so code asks MusicPlays to learn whether it still sounds. Code that starts a track must
 * also store its name, or later stops and comparisons miss it.
 */
#include "sound/CZoneBgmPlayer.h"

#include <algorithm>
#include <cmath>

#include "core/CFeatureSwitch.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "platform/win32/Crt.h"
#include "tables/CRegionTable.h"
#include "world/CRegionAttrMap.h"

namespace {

constexpr const char* kZoneTracks[CZoneBgmPlayer::kZoneTrackCount] = {
    "zone01.mp3", "zone02.mp3", "zone03.mp3", "zone04.mp3", "zone05.mp3", "zone06.mp3",
    "zone07.mp3", "zone08.mp3", "zone09.mp3", "zone10.mp3", "zone11.mp3", "zone12.mp3",
    "zone13.mp3", "zone14.mp3", "zone15.mp3", "zone16.mp3", "zone17.mp3", "zone18.mp3",
    "zone19.mp3", "zone20.mp3", "zone21.mp3", "zone22.mp3"};
constexpr const char* kBattleTracks[CZoneBgmPlayer::kBattleTrackCount] = {
    "battle_requiem.mp3", "BloodRain.mp3",     "heaven_help_me.mp3", "prologueofzerav.mp3",
    "song16master.mp3",   "song18master.mp3",  "song22master.mp3",   "song23master.mp3",
    "fundamentum.mp3",    "guildwar_bgm1.mp3", "guildwar_bgm2.mp3",  "guildwar_bgm3.mp3"};
constexpr const char* kSongTracks[CZoneBgmPlayer::kSongTrackCount] = {
    "song17master.mp3", "song19master.mp3", "song20master.mp3", "song21master.mp3", "song26master.mp3"};

constexpr const char* kGuildWarStartTrack = "guildwar_bgm_start.mp3";
constexpr float kDuckDungeonFade = 8.0f;
constexpr float kGuildWarStartFade = 2.0f;
constexpr float kRoomMusicFadeOut = 1.8f;
constexpr float kRoomMusicFadeIn = 2.2f;
constexpr float kAmbienceLoopFadeIn = 4.0f;
constexpr float kAmbienceLoopFadeOut = 8.0f;
constexpr float kResetAmbienceFade = 1.0f;
constexpr float kRampDown = 0.55f;
constexpr float kRampUp = 0.09f;

// Process-wide: windows and message functions read them without the player.
std::string g_CurrentBackgroundMusic;
// Holds a music stream's name from PlayRoomAmbience or a loop's name, without its folder, from
// PlaySoundRegionAmbience.
std::string g_CurrentAmbience;

bool Feature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

bool MusicPlays(const std::string& track) {
    return !track.empty() && Services().Sound().IsMusicPlaying(track.c_str());
}

// Rooms whose own track replaces music that is already playing; any other room keeps it.
bool RoomInterruptsMusic(int32_t area) {
    switch (area) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 69:
        case 148:
            return true;
        default:
            return false;
    }
}

// Whether a picked track may start: always, unless the baccarat room owns the music.
bool MayStartPickedTrack() {
    if (!Feature(CZoneBgmPlayer::kFeatureBaccarat)) return true;
    CZoneBgmPlayerHooks& hooks = CZoneBgmPlayer::Hooks();
    // With the feature on and no hook installed the answer is no.
    return hooks.baccaratOutsideGame && hooks.baccaratOutsideGame();
}

void RegionChanged() {
    CZoneBgmPlayerHooks& hooks = CZoneBgmPlayer::Hooks();
    if (hooks.regionChanged) hooks.regionChanged();
}

int NextIndex(int32_t& index, int count) {
    // Steps before use and wraps: with 5 songs, index 4 gives 0. The randomly chosen start index
    // is therefore the track reached last in the first round.
    index = (index + 1) % count;
    return index;
}

int RandomIndex(int count) {
    return count > 1 ? win32::CrtRand() % count : 0;
}

}  // namespace

std::string GetCurrentBackgroundMusic() {
    return g_CurrentBackgroundMusic;
}

std::string GetCurrentAmbience() {
    return g_CurrentAmbience;
}

void StopZoneMusic(std::initializer_list<std::string_view> keep) {
    SoundServices& sound = Services().Sound();
    // The background name comes from the sound service here, not from the global. Neither global
    // name is cleared.
    for (const std::string& music : {GetCurrentAmbience(), sound.GetCurrentBackgroundMusic()}) {
        if (music.empty() || std::find(keep.begin(), keep.end(), music) != keep.end()) continue;
        if (sound.IsMusicPlaying(music.c_str())) sound.StopMusic(music.c_str(), 0.0f);
    }
}

void ChangeBackgroundMusic(const std::string& track, int32_t loop) {
    SoundServices& sound = Services().Sound();
    // Stopped before the name is overwritten, as the old name is needed to stop it. A track
    // already playing is not spared: it is stopped and started again.
    if (MusicPlays(g_CurrentBackgroundMusic)) sound.StopMusic(g_CurrentBackgroundMusic.c_str(), 0.0f);
    sound.PlayMusic(track.c_str(), loop != 0, 0.0f);
    g_CurrentBackgroundMusic = track;
}

// Out of range gives an empty string, never null.
const char* CZoneBgmPlayer::ZoneTrack(int index) {
    return index >= 0 && index < kZoneTrackCount ? kZoneTracks[index] : "";
}

const char* CZoneBgmPlayer::BattleTrack(int index) {
    return index >= 0 && index < kBattleTrackCount ? kBattleTracks[index] : "";
}

const char* CZoneBgmPlayer::SongTrack(int index) {
    return index >= 0 && index < kSongTrackCount ? kSongTracks[index] : "";
}

CZoneBgmPlayerHooks& CZoneBgmPlayer::Hooks() {
    // Created on first use, so hooks can be installed before a player exists.
    static CZoneBgmPlayerHooks s_Hooks;
    return s_Hooks;
}

CZoneBgmPlayer::CZoneBgmPlayer() {
    for (int i = 0; i < kSlotCount; ++i) m_Slots[static_cast<size_t>(i)].slot = i;
    PickStartIndices();
    // The one instance is made at start-up, when nothing has played yet.
    g_CurrentBackgroundMusic.clear();
    g_CurrentAmbience.clear();
    s_pInstance = this;
}

CZoneBgmPlayer::~CZoneBgmPlayer() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CZoneBgmPlayer::PickStartIndices() {
    m_BattleIndex = RandomIndex(kBattleTrackCount);
    m_SongIndex = RandomIndex(kSongTrackCount);
}

void CZoneBgmPlayer::Reset() {
    // With everything at 0, the next Tick sees a change for each nonzero value it reads, so the
    // place is announced afresh. The background music is left playing.
    m_PrevRegion = m_PrevArea = m_PrevCell = 0;
    m_CurRegion = m_CurArea = m_CurCell = 0;
    m_TickAccumulator = 0.0f;
    for (EventSlot& slot : m_Slots) {
        slot.delay = kIdleDelay;
        slot.first = slot.second = -1;
        slot.active = false;
    }
    m_bToggle = 0;
    m_SilenceTime = 0.0f;
    m_GuildWarSilenceTime = 0.0f;
    PickStartIndices();
    SoundServices& sound = Services().Sound();
    if (m_AmbienceChannel != -1) sound.StopInterfaceSound(m_AmbienceChannel, kResetAmbienceFade);
    m_AmbienceChannel = -1;
    // An ambience stream forgotten here would loop on beside the next one.
    if (MusicPlays(g_CurrentAmbience)) sound.StopMusic(g_CurrentAmbience.c_str(), kResetAmbienceFade);
    g_CurrentAmbience.clear();
    m_bFirstChange = 1;
}

bool CZoneBgmPlayer::IsCurrentRegionMarked() const {
    const CRegionTable* table = GetRegionTable();
    if (!GetRegionAttrMap() || !table) return false;
    // m_CurArea dates from the last Tick, so the answer can lag the player's position by about a
    // second.
    const RoomEntry* room = table->GetRoom(static_cast<uint32_t>(m_CurArea));
    return room && room->flag1 != 0;
}

// An active value of 0 halts a running ramp. Without a clock nothing changes.
void CZoneBgmPlayer::StartMusicRamp(int32_t length, int32_t startVolume, int32_t active) {
    HalixSystemClass* clock = HalixSystemClass::GetInstance();
    if (!clock) return;
    m_RampLength = static_cast<float>(length);
    m_RampVolume = static_cast<float>(startVolume);
    m_RampActive = active;
    m_RampStart = static_cast<float>(clock->GetElapsedTime());
}

void CZoneBgmPlayer::StepMusicRamp() {
    if (!m_RampActive) return;
    HalixSystemClass* clock = HalixSystemClass::GetInstance();
    // Without a clock the time counts as the end of the ramp, so the volume rises again instead of
    // staying down.
    const float now = clock ? static_cast<float>(clock->GetElapsedTime()) : m_RampStart + m_RampLength;
    if (now < m_RampStart + m_RampLength) {
        // Steps are per call, about one a second: from 1.0 the volume goes to 0.45 and then 0. The
        // way up from 0 needs twelve steps, as eleven reach only 0.99.
        m_RampVolume = std::fmax(m_RampVolume - kRampDown, 0.0f);
    } else {
        m_RampVolume += kRampUp;
        if (m_RampVolume >= 1.0f) {
            m_RampVolume = 1.0f;
            m_RampActive = 0;
        }
    }
    Services().Sound().SetMusicVolume(m_RampVolume);
}

void CZoneBgmPlayer::Update(float elapsed) {
    // A NaN would pass the threshold test below and reach the silence timers and slot delays,
    // which would then never compare as due.
    if (!std::isfinite(elapsed) || elapsed < 0.0f) return;
    m_TickAccumulator += elapsed;
    if (m_TickAccumulator <= kTickSeconds) return;
    // The tick gets the whole time gathered, so nothing is carried over: one frame of 3 seconds
    // makes a single tick of 3 seconds, not three.
    const float tickElapsed = m_TickAccumulator;
    Tick(tickElapsed);
    m_TickAccumulator = 0.0f;
}

void CZoneBgmPlayer::Tick(float elapsed) {
    CRegionAttrMap* regions = GetRegionAttrMap();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!regions || !player) {
        // The ramp goes on without a player, so music that was ducked can still recover. The
        // stored place is kept for the next comparison.
        if (Feature(kFeatureMusicRamp)) StepMusicRamp();
        return;
    }
    m_PrevRegion = m_CurRegion;
    m_PrevArea = m_CurArea;
    m_PrevCell = m_CurCell;
    const D3DXVECTOR3 position = player->GetPosition();
    uint8_t region = 0, area = 0;
    uint16_t cell = 0;
    regions->GetCellBytesAt(position.x, position.z, &region, &area);
    regions->GetServerCellAt(position.x, position.z, &cell);
    m_CurRegion = region;
    m_CurArea = area;
    m_CurCell = cell;

    int tileX = 0, tileZ = 0;
    CRegionAttrMap::WorldToTile(position.x, position.z, &tileX, &tileZ);
    CZoneBgmPlayerHooks& hooks = Hooks();
    if (hooks.dungeonTile) hooks.dungeonTile(CRegionAttrMap::IsDungeonTile(tileX, tileZ));

    if (Feature(kFeatureMusicRamp)) StepMusicRamp();

    const bool silent = !MusicPlays(g_CurrentBackgroundMusic);
    // Adds up over separate silences. Reset, PlayNextSong and PickAutomaticTrack clear it; room
    // and zone tracks do not.
    if (silent) m_SilenceTime += elapsed;
    KeepMusicGoing(elapsed, silent, regions->IsInGuildWarZone(position), regions->IsInDuckDungeon(position));

    // Cells and areas drive two kinds of ambience that share g_CurrentAmbience, so the feature
    // picks one: slot 12 when it is on, slot 6 when it is off.
    if (m_CurCell != m_PrevCell && Feature(kFeatureSoundRegions)) Schedule(12, 0.0f, m_PrevCell, m_CurCell);
    if (m_CurRegion != m_PrevRegion) {
        // The slots are walked below in this same tick. A delay of 0 runs at once; 3.0 drops to
        // about 2, 1 and just under 0, and runs three ticks later.
        Schedule(0, 3.0f, m_PrevRegion, m_CurRegion);
        Schedule(7, 0.0f, m_PrevRegion, m_CurRegion);
        Schedule(3, 0.0f, m_PrevRegion, m_CurRegion);
        RegionChanged();
        if (m_bFirstChange) {
            // Runs before the slots, so a song playing from here keeps PlayRandomZoneTrack in slot
            // 3 from starting its own track.
            PlayNextSong();
            m_bFirstChange = 0;
        }
    }
    if (m_CurArea == m_PrevArea) {
        if (hooks.selectAreaMap) hooks.selectAreaMap(m_CurArea);
    } else {
        Schedule(2, 5.0f, m_PrevArea, m_CurArea);
        Schedule(10, 5.0f, m_PrevArea, m_CurArea);
        Schedule(11, 0.0f, m_PrevArea, m_CurArea);
        if (!Feature(kFeatureSoundRegions)) Schedule(6, 0.0f, m_PrevArea, m_CurArea);
        RegionChanged();
    }

    for (EventSlot& slot : m_Slots) {
        if (!slot.active) continue;
        if (slot.delay <= 0.0f) {
            // Copied out because the slot is emptied before its event runs; an event could thus
            // fill its own slot again.
            const int32_t current = slot.second;
            slot.delay = kIdleDelay;
            slot.first = slot.second = -1;
            slot.active = false;
            RunEvent(slot.slot, current);
        } else {
            slot.delay -= elapsed;
        }
    }
}

void CZoneBgmPlayer::KeepMusicGoing(float elapsed, bool silent, bool inGuildWarZone, bool inDuckDungeon) {
    SoundServices& sound = Services().Sound();
    if (!inGuildWarZone) {
        // Leaving the zone cuts off just the start track; the numbered guild-war tracks may play
        // on.
        if (g_CurrentBackgroundMusic == kGuildWarStartTrack) {
            sound.StopMusic(kGuildWarStartTrack, kGuildWarStartFade);
            g_CurrentBackgroundMusic.clear();
        }
        if (inDuckDungeon) {
            if (MusicPlays(g_CurrentBackgroundMusic)) {
                sound.StopMusic(g_CurrentBackgroundMusic.c_str(), kDuckDungeonFade);
                g_CurrentBackgroundMusic.clear();
            }
        } else if (m_SilenceTime > kAutomaticTrackSilence) {
            PickAutomaticTrack();
        }
        return;
    }
    if (!silent) return;
    // Silence counts only while the player is in the zone, and adds up over several gaps.
    m_GuildWarSilenceTime += elapsed;
    if (m_GuildWarSilenceTime <= kGuildWarSilence) return;
    // The last name decides the next track: 1 leads to 2, 2 to 3, and 3 or anything else back to
    // 1.
    const char* next = "guildwar_bgm1.mp3";
    if (g_CurrentBackgroundMusic == "guildwar_bgm1.mp3")
        next = "guildwar_bgm2.mp3";
    else if (g_CurrentBackgroundMusic == "guildwar_bgm2.mp3")
        next = "guildwar_bgm3.mp3";
    sound.PlayMusic(next, false, 0.0f);
    m_GuildWarSilenceTime = 0.0f;
    g_CurrentBackgroundMusic = next;
}

void CZoneBgmPlayer::PickAutomaticTrack() {
    if (MusicPlays(g_CurrentBackgroundMusic)) return;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const bool resting = player && player->GetOutOfCombatTime() > kSongIdleSeconds;
    const char* pick = resting ? kSongTracks[NextIndex(m_SongIndex, kSongTrackCount)]
                               : kBattleTracks[NextIndex(m_BattleIndex, kBattleTrackCount)];
    // Returning here keeps the silence time, so the next tick tries again, now one track further
    // on.
    if (g_CurrentBackgroundMusic == pick) return;
    if (MayStartPickedTrack()) {
        Services().Sound().PlayMusic(pick, false, 0.0f);
        g_CurrentBackgroundMusic = pick;
    }
    // Cleared even when the track was held back, so the next attempt comes after another 180
    // seconds of silence.
    m_SilenceTime = 0.0f;
}

void CZoneBgmPlayer::PlayNextSong() {
    SoundServices& sound = Services().Sound();
    if (MusicPlays(g_CurrentBackgroundMusic)) sound.StopMusic(g_CurrentBackgroundMusic.c_str(), 0.0f);
    const char* song = kSongTracks[NextIndex(m_SongIndex, kSongTrackCount)];
    if (g_CurrentBackgroundMusic != song && MayStartPickedTrack()) {
        sound.PlayMusic(song, false, 0.0f);
        g_CurrentBackgroundMusic = song;
    }
    m_SilenceTime = 0.0f;
}

void CZoneBgmPlayer::Schedule(int slot, float delay, int32_t first, int32_t second) {
    if (slot < 0 || slot >= kSlotCount) return;
    // One event is pending per slot. Scheduling again overwrites it and restarts the delay, so
    // crossing two region borders within the 3 seconds shows only the last name.
    EventSlot& s = m_Slots[static_cast<size_t>(slot)];
    s.delay = delay;
    s.first = first;
    s.second = second;
    s.active = true;
}

// The value is the place entered when the event was scheduled, not looked up again when it runs.
void CZoneBgmPlayer::RunEvent(int slot, int32_t current) {
    switch (slot) {
        case 0:
            ShowRegionName(current);
            break;
        case 2:
            PlayRoomMusic(current);
            break;
        case 3:
            PlayRandomZoneTrack(current);
            break;
        case 6:
            PlayRoomAmbience(current);
            break;
        case 7:
            SetMinimapTitle(current);
            break;
        case 11:
            SetAreaReverb(current);
            break;
        case 12:
            PlaySoundRegionAmbience(current);
            break;
        default:
            break;
    }
}

void CZoneBgmPlayer::ShowRegionName(int32_t region) {
    const CRegionTable* table = GetRegionTable();
    const RegionEntry* entry = table ? table->GetRegion(static_cast<uint32_t>(region)) : nullptr;
    CZoneBgmPlayerHooks& hooks = Hooks();
    if (entry && hooks.showRegionName) hooks.showRegionName(entry->displayName);
}

void CZoneBgmPlayer::PlayRoomMusic(int32_t area) {
    const CRegionTable* table = GetRegionTable();
    const RoomEntry* room = table ? table->GetRoom(static_cast<uint32_t>(area)) : nullptr;
    // The last named track is not started again, even if it has ended.
    if (!room || room->music.empty() || room->music == g_CurrentBackgroundMusic) return;
    SoundServices& sound = Services().Sound();
    if (MusicPlays(g_CurrentBackgroundMusic)) {
        if (!RoomInterruptsMusic(area)) return;
        sound.StopMusic(g_CurrentBackgroundMusic.c_str(), kRoomMusicFadeOut);
    }
    sound.PlayMusic(room->music.c_str(), false, kRoomMusicFadeIn);
    g_CurrentBackgroundMusic = room->music;
}

void CZoneBgmPlayer::PlayRandomZoneTrack(int32_t region) {
    const CRegionTable* table = GetRegionTable();
    const RegionEntry* entry = table ? table->GetRegion(static_cast<uint32_t>(region)) : nullptr;
    // randomMusic serves only as a switch: its text is not used, and the track comes from
    // kZoneTracks.
    if (!entry || entry->randomMusic.empty() || MusicPlays(g_CurrentBackgroundMusic)) return;
    const char* pick = kZoneTracks[RandomIndex(kZoneTrackCount)];
    if (g_CurrentBackgroundMusic == pick) return;
    Services().Sound().PlayMusic(pick, false, 0.0f);
    g_CurrentBackgroundMusic = pick;
}

void CZoneBgmPlayer::StopAmbienceStream() {
    if (!g_CurrentAmbience.empty()) Services().Sound().StopMusic(g_CurrentAmbience.c_str(), 0.0f);
    g_CurrentAmbience.clear();
}

void CZoneBgmPlayer::PlayRoomAmbience(int32_t area) {
    const CRegionTable* table = GetRegionTable();
    const RoomEntry* room = table ? table->GetRoom(static_cast<uint32_t>(area)) : nullptr;
    // An unknown room leaves the ambience as it is; a known room with nothing to play stops it.
    if (!room) return;
    std::string track = room->ambience;
    if (track.empty()) {
        const RegionEntry* parent = table->FindRegionByKeyName(room->parentRegionKey);
        if (parent) track = parent->ambience;
    }
    if (track.empty()) {
        StopAmbienceStream();
        return;
    }
    // Rooms sharing a track keep its loop running without a break.
    if (track == g_CurrentAmbience) return;
    StopAmbienceStream();
    Services().Sound().PlayMusic(track.c_str(), true, 0.0f);
    g_CurrentAmbience = track;
}

void CZoneBgmPlayer::SetMinimapTitle(int32_t region) {
    CZoneBgmPlayerHooks& hooks = Hooks();
    if (hooks.minimapTitle) hooks.minimapTitle(region == 21 || region == 22 ? region : 0);
}

void CZoneBgmPlayer::SetAreaReverb(int32_t area) {
    SoundServices& sound = Services().Sound();
    const CRegionTable* table = GetRegionTable();
    const RoomEntry* room = table ? table->GetRoom(static_cast<uint32_t>(area)) : nullptr;
    CRegionAttrMap* regions = GetRegionAttrMap();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // Each failed condition falls through to ResetReverb, so a preset from the area before does
    // not linger. The zone tests use the player's position, the rest the area code.
    if (Feature(kFeatureReverb) && room && room->flag2 != 0 && regions && player) {
        const D3DXVECTOR3 position = player->GetPosition();
        if (!regions->IsInGuildWarZone(position) && !regions->IsInAreas191To194(position) &&
            !regions->IsInMapTile44(position) && area != 195) {
            sound.SetReverbPreset(kAuditoriumReverb);
            return;
        }
    }
    sound.ResetReverb();
}

void CZoneBgmPlayer::PlaySoundRegionAmbience(int32_t cell) {
    SoundServices& sound = Services().Sound();
    const CRegionTable* table = GetRegionTable();
    const SoundRegionEntry* entry = table ? table->GetSoundRegion(static_cast<uint32_t>(cell)) : nullptr;
    if (entry && !entry->ambience.empty()) {
        if (entry->ambience == g_CurrentAmbience) return;
        // The old loop fades for 8 seconds while the new one comes in over 4, so they overlap.
        if (m_AmbienceChannel != -1) sound.StopInterfaceSound(m_AmbienceChannel, kAmbienceLoopFadeOut);
        const std::string file = "Ambi\\" + entry->ambience;
        m_AmbienceChannel = sound.PlayInterfaceSound(file.c_str(), true, kAmbienceLoopFadeIn);
        // Stored without the folder, because the check above compares it with the table's name.
        g_CurrentAmbience = entry->ambience;
        return;
    }
    // No entry or an empty one ends the loop; -1 marks that no channel is held, so it is not
    // stopped twice.
    if (m_AmbienceChannel != -1) sound.StopInterfaceSound(m_AmbienceChannel, kAmbienceLoopFadeOut);
    m_AmbienceChannel = -1;
    g_CurrentAmbience.clear();
}
