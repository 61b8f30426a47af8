#pragma once
// Warps in a flat world: a portal table filled portal by portal (named, numbered and random portals),
// the requests the warps send recorded byte for byte, the pending warp the triggers leave, and the
// use-item flushes the warps ask of the item windows. Header-only: only the windows tests use it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/NeutralServices.h"
#include "entity/NetEntityClass2.h"
#include "support/RecordingServices.h"
#include "tables/CPortalTable.h"
#include "windows/npc/PortalWarps.h"

namespace testsupport {

// The portal table with only the portals a test adds.
class PortalFixture {
public:
    PortalFixture() = default;
    PortalFixture(const PortalFixture&) = delete;
    PortalFixture& operator=(const PortalFixture&) = delete;

    // A named portal (or one position of a RANDOM_ name); id 0 leaves it without a number.
    PortalFixture& Add(const std::string& name, float x, float y, float z, int32_t id = 0) {
        table.AddPortal(name, PortalPosition{x, y, z});
        if (id) table.RegisterPortalId(name, id);
        return *this;
    }

    CPortalTable table{nullptr};
};

// A Trigger.bin record (312 bytes): type word, two texts, the action and shape keywords, the target
// name and a second text, two numbers.
inline std::vector<uint8_t> TriggerRecord(uint32_t type, const std::string& action, const std::string& shape,
                                          const std::string& target) {
    ByteWriter w;
    w.U32(type)
        .FixedString("trigger", 50)
        .FixedString("", 50)
        .FixedString(action, 50)
        .FixedString(shape, 50)
        .FixedString(target, 50)
        .FixedString("", 50)
        .I32(0)
        .I32(0);
    return w.Bytes();
}

// Little-endian fields of a request body.
inline std::string WarpBytesU32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(v >> (8 * i));
    return out;
}
inline std::string WarpBytesF32(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    return WarpBytesU32(bits);
}
// The 21-byte warp request as the server reads it.
inline std::string WarpRequestBody(float x, float y, float z, int kind, uint32_t portalA, uint32_t portalB) {
    return WarpBytesF32(x) + WarpBytesF32(y) + WarpBytesF32(z) + std::string(1, static_cast<char>(kind)) +
           WarpBytesU32(portalA) + WarpBytesU32(portalB);
}

// Records what the warps send and where the triggers leave the pending warp.
class RecordingWarps {
public:
    struct Sent {
        uint16_t id;
        std::string body;
    };
    struct Pending {
        float x, y, z;
    };

    RecordingWarps() { Attach(); }
    // Takes the hooks (again, after the program's installation replaced them).
    void Attach() {
        PortalWarpHooks& hooks = GetPortalWarpHooks();
        hooks.send = [this](uint16_t id, const void* payload, size_t size) {
            sent.push_back({id, std::string(static_cast<const char*>(payload), size)});
            return 0;
        };
        hooks.setPendingWarp = [this](float x, float y, float z) { pending.push_back({x, y, z}); };
    }
    ~RecordingWarps() {
        PortalWarpHooks& hooks = GetPortalWarpHooks();
        hooks.send = nullptr;
        hooks.setPendingWarp = nullptr;
    }
    RecordingWarps(const RecordingWarps&) = delete;
    RecordingWarps& operator=(const RecordingWarps&) = delete;

    std::vector<Sent> sent;
    std::vector<Pending> pending;
};

// The item windows as far as the warps ask them: which use-item flushes were asked for.
class RecordingUseItemFlush final : public FakeItemWindows {
public:
    void UseItemMoved(NetEntityClass2&, bool inSafeZone, bool onDungeonTile) override {
        flushes.push_back(onDungeonTile ? "strict" : inSafeZone ? "plain" : "none");
    }
    std::vector<std::string> flushes;
};

}  // namespace testsupport
