#pragma once
// The sample's siege castle: castle 5, a keep (castle type 1) whose site lies ahead of the character's
// start, beyond the NPCs. Its centre, its one door and the tower that can stand at its one binder slot
// show one solid block per status (the building trees name the models): the door closed at status 4, open
// at 5. The scripted map server opens the castle (0x1E05) and sends the statuses (0x1E0B) when a test asks.
#include <cstdint>
#include <string>

namespace testsupport {

struct SampleSiege {
    static constexpr uint32_t kCastle = 5;
    static constexpr uint8_t kCastleType = 1;
    static constexpr uint32_t kBinder = 0x320005;
    static constexpr uint32_t kCenter = 0x3200C8;
    static constexpr uint32_t kDoor = 0x320010;  // door 1
    static constexpr uint32_t kSlot = 0x320065;  // binder slot 1
    static constexpr uint32_t kTower = 0x320200;
    // Key id words: ((serial OR 0xC000) << 16) + (castle << 8) + index.
    static constexpr uint32_t kDoorId = 0xC0100501;
    static constexpr uint32_t kTowerId = 0xC2000501;
    static constexpr uint8_t kDoorClosed = 4;
    static constexpr uint8_t kDoorOpen = 5;
    static constexpr uint8_t kBuilt = 1;
    static constexpr uint8_t kDestroyed = 7;
    // The site, from the character's start (x, z); the keep faces the start.
    static constexpr float kSiteOffset[2] = {0.0f, 1500.0f};
    // Colours none of the sample's other models, the grass, the water or the sky shows.
    static constexpr uint32_t kKeepColour = 0xFF8C5A28;
    static constexpr uint32_t kDoorClosedColour = 0xFFE040E0;
    static constexpr uint32_t kDoorOpenColour = 0xFFFFA0A0;
    static constexpr uint32_t kTowerColour = 0xFFC0FF00;
};

// The layout, binder and building-tree files under world\siegecastle, the siege building scripts in
// data\SiegeBuilding.bin and the blocks under model\buildingsiege.
void WriteSampleSiege(const std::string& folder);

}  // namespace testsupport
