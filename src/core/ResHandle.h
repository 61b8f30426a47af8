#pragma once
// The 64-bit name of an engine resource and the request that makes one.
#include <cstdint>
#include <string>

struct ResHandle {
    // High 16 bits: the resource category (20 vertex data, 50 texture, 60/70 sound, others common);
    // low 16 bits: the kind code of the request that created it.
    uint32_t code = 0x0FFFFFFF;
    uint32_t id = 0xFFFFFFFF;

    static constexpr ResHandle Null() { return ResHandle{}; }
    constexpr bool IsNull() const { return code == 0x0FFFFFFF && id == 0xFFFFFFFF; }
    constexpr uint32_t Category() const { return code >> 16; }
    constexpr uint32_t Kind() const { return code & 0xFFFF; }

    friend constexpr bool operator==(ResHandle a, ResHandle b) { return a.code == b.code && a.id == b.id; }
    friend constexpr bool operator!=(ResHandle a, ResHandle b) { return !(a == b); }
    friend constexpr bool operator<(ResHandle a, ResHandle b) {
        return a.code != b.code ? a.code < b.code : a.id < b.id;
    }
};

class HalixCoreSkeleton;

// What a caller wants made: the file, the kind code (10, 20, ..., 160) and the load mode.
struct ResourceRequest {
    std::string path;  // callers lower-case it
    int kind = 0;
    std::string text;  // not read by the factory
    int loadMode = 0;
    // Read by the model layer's meshes: skinned or posed once, and the skeleton that poses them.
    bool skinned = false;
    HalixCoreSkeleton* skeleton = nullptr;
};
