#pragma once
// The local player's panel, the target panel and the portrait picture sets as the sample ships them
// (CharacterMiniStatus.ui, TargetWindow.ui, Revive_Revive.ui, Mode.ui, Face_Back.ui and the face and hair
// sets of every race and sex), with simple generated pictures: a frame, faces, hair, bars and markers.
#include <cstdint>
#include <string>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct HudStatusTextureIds {
    static constexpr int32_t kPanel = 0x5201;
    static constexpr int32_t kTitle = 0x5202;
    static constexpr int32_t kHPBar = 0x5203;
    static constexpr int32_t kMPBar = 0x5204;
    static constexpr int32_t kExpBar = 0x5205;
    static constexpr int32_t kMarker = 0x5206;
    static constexpr int32_t kMoney = 0x5207;
    static constexpr int32_t kButton = 0x5208;
    static constexpr int32_t kPortraitBack = 0x5209;
    static constexpr int32_t kSmallPortraitBack = 0x520A;
    // The party window's own background: solid, where the HUD panel lets the world show through.
    static constexpr int32_t kWindow = 0x520B;
    // Race pictures of the portrait fallback: human, elf, half-elf, dan.
    static constexpr int32_t kRacePictures[4] = {0x5210, 0x5211, 0x5212, 0x5213};
    // Six faces, then four hair colours (hair n uses colour n mod 4).
    static constexpr int32_t kFirstFace = 0x5220;
    static constexpr int32_t kFirstHair = 0x5230;
    static constexpr int kHairColours = 4;
};

struct HudStatusColours {
    static constexpr uint32_t kHPBar = 0xFFD02020;
    static constexpr uint32_t kMPBar = 0xFF2040E0;
    static constexpr uint32_t kExpBar = 0xFFE0C020;
    static constexpr uint32_t kPortraitBack = 0xFF284060;
    static constexpr uint32_t kWindow = 0xFF182030;
};

// 297 x 60 at the top left: portrait (48 x 48 at 4, 4), name and level on the title bar, HP and MP
// bars with their numbers, kill counter, money, ten experience markers and the experience bar.
fixtures::UiLayout CharacterMiniStatusLayout();
// 198 x 42 at the top centre: close, drag bar, name, HP bar, MP bar, level.
fixtures::UiLayout TargetWindowLayout();
// The skill state window's two mode buttons, 32 x 32 each.
fixtures::UiLayout ModeLayout();
// 202 x 110, the respawn window: title, countdown, revive button, tip text, two tip buttons, tip frame.
fixtures::UiLayout RespawnLayout();
// The revive-place window (Revive_Window.ui): the list of places (rows of 14 from (10, 10), 200 x 130),
// the remaining time and the OK button.
fixtures::UiLayout RevivePlaceLayout();
// The portrait backgrounds: normal (48 x 48), small (32 x 32) and a spare.
fixtures::UiLayout FaceBackLayout();
// A picture set: `count` images of size x size, texture firstTexture + (i mod textureCount).
fixtures::UiLayout PortraitSetLayout(int count, int size, int32_t firstTexture, int textureCount);

// folder/bitmaps/interface4/UI/<the layouts above, face and hair sets of the fourteen races and sexes>.
void WriteHudStatusLayouts(const std::string& folder);
// The pictures under folder/bitmaps/hud, listed into the interface texture list.
void WriteHudStatusTextures(const std::string& folder, fixtures::CitWriter& list);

}  // namespace testsupport
