#pragma once
// The gate scene's part of the runnable sample: the player templates of the looks the sample uses,
// one small model per look (a standing block in one solid colour, with stand, idle and run
// animations and a head bone for the name label), the starting places the creation window offers,
// and the scene's lighting. Everything goes under the program folder the client runs in.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct SampleLook {
    uint32_t lookId;
    const char* model;  // file under model\player\bin
    const char* body;   // its body mesh: one of the default body part names the client attaches
    uint32_t argb;      // the solid colour of its texture
};

// The equipment the sample's item tables know: a sword (weapon slot) and a shield (off-hand slot),
// each a mesh of every sample model in its own colour.
struct SampleItems {
    static constexpr uint32_t kSwords[3] = {0x10001, 0x10002, 0x10003};
    static constexpr uint32_t kShields[3] = {0x20001, 0x20002, 0x20003};
    static constexpr uint32_t kSwordColour = 0xFFF08020;
    static constexpr uint32_t kShieldColour = 0xFF3050F0;
};

// The four looks of the sample's characters, then the look the creation test picks (look button 0).
const std::vector<SampleLook>& SampleLooks();
const SampleLook* FindSampleLook(uint32_t lookId);

// Starting places (portal ids) the sample's portal table lists for the creation window; the first
// one is the row the window picks by itself.
constexpr int32_t kSampleStartPlace = 191;

void WriteSampleModels(const std::string& folder);

}  // namespace testsupport
