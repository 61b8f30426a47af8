#pragma once
// The baccarat messages written field by field from their layouts, and the table's and the card
// window's layouts (44 and 149 controls) written where the windows read them.
#include <array>
#include <cstdint>
#include <string>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct BaccaratTarget {
    int64_t total = 0;
    int64_t other = 0;
    int64_t limit = 0;
};
using BaccaratTargets = std::array<BaccaratTarget, 3>;
struct BaccaratCard {
    uint8_t suit = 0;
    uint8_t number = 0;
};
using BaccaratCards = std::array<BaccaratCard, 3>;

// 0x0301: result; six int32 channel values at 1; int64 chips at 25 (33 bytes).
std::string BaccaratEnterReply(uint8_t result, const std::array<int32_t, 6>& values, int64_t chips);
// 0x0302: kind; int64 win or loss at 1; int64 chips at 9 (17 bytes).
std::string BaccaratGameMoney(uint8_t kind, int64_t result, int64_t chips);
// 0x0303 / 0x0304: result; int64 amount at 1; int64 money at 9; int64 chips at 17 (25 bytes).
std::string BaccaratExchangeReply(uint8_t result, int64_t amount, int64_t money, int64_t chips);
// 0x0305: uint32 countdown; targets 0-2 each {total, other, limit} from 4 (76 bytes).
std::string BaccaratCountdown(uint32_t countdownMs, const BaccaratTargets& targets);
// 0x0306: winner; score A; score B; hand A's three cards at 3; hand B's at 9 (15 bytes).
std::string BaccaratCardsMessage(uint8_t winner, uint8_t scoreA, uint8_t scoreB, const BaccaratCards& a,
                                 const BaccaratCards& b);
// 0x0307: result; round state (2 bytes).
std::string BaccaratEnterChannelReply(uint8_t result, uint8_t state);
// 0x0309 / 0x030A: result; uint32 countdown at 1; targets at 5; int64 chips at 77 (85 bytes).
std::string BaccaratBetReply(uint8_t result, uint32_t countdownMs, const BaccaratTargets& targets,
                             int64_t chips);

// Little-endian field writer.
std::string BaccaratLe(uint64_t value, int bytes);

struct BaccaratGeometry {
    static constexpr int kWidth = 800, kHeight = 600;
    static constexpr int kCardW = 40, kCardH = 56;
    // Texture ids of the card window: 1000 + control index.
    static constexpr int32_t kCardTextureBase = 1000;
    static int ControlX(int i) { return 10 + (i % 11) * 70; }
    static int ControlY(int i) { return 10 + (i / 11) * 40; }
};

fixtures::UiLayout BaccaratTableLayout(int controls = 44);
fixtures::UiLayout BaccaratCardLayout(int controls = 149);
void WriteBaccaratLayouts(const std::string& folder);

// The sample's baccarat pictures: every card-window picture (1000 + i) a framed card face, and the pages'
// and sheet's own pictures of the sample layouts (BaccaratSample.h).
struct BaccaratColours {
    static constexpr uint32_t kFace = 0xFFEFE3B0;
};
void WriteBaccaratTextures(const std::string& folder, fixtures::CitWriter& list);

}  // namespace testsupport
