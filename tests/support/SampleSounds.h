#pragma once
// The sample's sounds: interface clicks, a monster sound, the music lists the zone music player picks
// from, and the region files and tables that make it play when the character enters the world.
#include <cstdint>
#include <string>

namespace testsupport {

struct SampleSounds {
    // The character's start lies in region 1, area (room) 3 of the region tile (1, 1).
    static constexpr uint8_t kRegionId = 1;
    static constexpr uint8_t kAreaCode = 3;
    static constexpr const char* kRegionName = "Aurora Vale";
    // Seconds of each song; the end-to-end run listens while the first one plays.
    static constexpr double kSongSeconds = 40.0;
};

// Writes folder/sound/..., folder/music/background/..., folder/world/region/1-1.rdf and the region,
// room and sound-region tables under folder/data.
void WriteSampleSounds(const std::string& folder);

}  // namespace testsupport
