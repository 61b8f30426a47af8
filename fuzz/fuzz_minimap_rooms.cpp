// The minimap's room table (data/MinimapRegistDetail.bin, 72-byte records: area code, L, R, T, B, image
// name) through the map manager: every room it keeps is entered and composed around its centre, its
// corners and far positions, with and without a calibration that moves its edges. The input is the file.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "support/MinimapImages.h"
#include "tables/CMinimapRegistDetailTable.h"
#include "windows/maps/ZeravMapManager.h"

namespace {

std::string Record(int32_t code, float l, float r, float t, float b, const std::string& name) {
    std::string out(72, '\0');
    std::memcpy(&out[0], &code, 4);
    const float rect[4] = {l, r, t, b};
    std::memcpy(&out[4], rect, 16);
    std::memcpy(&out[20], name.data(), std::min<size_t>(name.size(), 51));
    return out;
}

std::vector<std::string> Seeds() {
    return {
        Record(11, 10000, 14096, 20000, 15904, "room.gtx") + Record(12, 0, 4096, 4096, 0, "tiny.gtx"),
        Record(13, 5000, 5000, 100, 0, "room.gtx") + Record(14, 0, 1e30f, 1e30f, -1e30f, "room.gtx"),
        Record(15, 0, 4096, 4096, 0, "room.gtx").substr(0, 50),
    };
}

// Any name is the large room image but for "tiny.gtx", which cannot cover the canvas.
class AnyRoomImage : public MinimapImageSource {
public:
    AnyRoomImage()
        : m_Large(testsupport::TaggedImage(1, 512, 512)), m_Tiny(testsupport::TaggedImage(2, 100, 100)) {}
    ResHandle Find(const std::string& path) override {
        return ResHandle{50, path.ends_with("tiny.gtx") ? 1u : 0u};
    }
    bool Lock(ResHandle handle, MinimapImage& image) override {
        const testsupport::MinimapPixels& p = handle.id == 1 ? m_Tiny : m_Large;
        image = {p.texels.data(), p.width, p.height, p.width, p.format};
        return true;
    }
    void Unlock(ResHandle) override {}

private:
    testsupport::MinimapPixels m_Large;
    testsupport::MinimapPixels m_Tiny;
};

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_minimap_rooms, Seeds) {
    const std::string folder = fuzzsupport::ScratchDir() + "/minimap";
    std::filesystem::create_directories(folder);
    fuzzsupport::WriteFile("minimap/MinimapRegistDetail.bin", data, size);
    CMinimapRegistDetailTable table(folder.c_str());
    ZeravMapManager maps(std::make_unique<AnyRoomImage>());
    maps.LoadRoomImages(table);
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& [code, record] : table.Entries()) {
        const MinimapRoomEntry* room = maps.FindRoom(code);
        if (!room) continue;
        const D3DXVECTOR3 at[] = {{(room->L + room->R) / 2, 0, (room->T + room->B) / 2},
                                  {room->L, 0, room->T},
                                  {room->R, 0, room->B},
                                  {-inf, 0, inf},
                                  {std::nanf(""), 0, 0}};
        maps.EnterRoom(code);
        for (int calibrated = 0; calibrated < 2; ++calibrated) {
            if (calibrated) {
                maps.SetCalibrationStep(room->R - room->L);
                maps.NudgeCalibration(1, -1, 0, 0);
            }
            for (const D3DXVECTOR3& p : at) {
                maps.RecomposeNext();
                maps.Update(p);
                int px = 0, py = 0;
                maps.IsOnMinimap(p, px, py);
                D3DXVECTOR3 world;
                maps.CanvasToWorld(px, py, world);
            }
        }
    }
    return 0;
}
