#pragma once
// The front-end windows' layouts as the sample ships them (login, code, server lists, character
// selection and creation, and the common frames and gauge of the game screen), and the
// interface textures they name, written under a program folder.
#include <cstdint>
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

// Texture ids the layouts name: window backgrounds, buttons, edit and list frames.
struct FrontEndTextureIds {
    static constexpr int32_t kLoginBackground = 0x5001;
    static constexpr int32_t kPanel = 0x5002;
    static constexpr int32_t kButton = 0x5003;
    static constexpr int32_t kButtonHover = 0x5004;
    static constexpr int32_t kField = 0x5005;
    static constexpr int32_t kCheck = 0x5006;
    static constexpr int32_t kSelection = 0x5007;
    static constexpr int32_t kMsgBoxFrame = 0x5008;
    static constexpr int32_t kLoadingBackground = 0x5009;
    // Four frame pictures of the world-load animation, shown in turn.
    static constexpr int32_t kLoadingFrames[4] = {0x500A, 0x500B, 0x500C, 0x500D};
    // The main menu bar: its strip, start, close and open buttons, the window buttons and the exit button.
    static constexpr int32_t kMenuStrip = 0x5100;
    static constexpr int32_t kMenuStart = 0x5101;
    static constexpr int32_t kMenuClose = 0x5102;
    static constexpr int32_t kMenuOpen = 0x5103;
    static constexpr int32_t kMenuButton = 0x5104;
    static constexpr int32_t kMenuButtonHover = 0x5105;
    static constexpr int32_t kMenuExit = 0x5106;
    static constexpr int32_t kMenuExitHover = 0x5107;
    // The pictures over the entities: bubble frames 0-3 and the long one, bar frame, HP and MP fills,
    // text and store sign backgrounds (control i of ChatBubble.ui shows kInfoSprite + i).
    static constexpr int32_t kInfoSprite = 0x5401;
    // The game cursor's sixteen images start here (the image of kind k is 0xF201 + k).
    static constexpr int32_t kFirstCursor = 0xF201;
};

// The colours the sample's textures give them (solid, so captures can count them).
struct FrontEndColours {
    static constexpr uint32_t kMsgBoxFrame = 0xFF783048;
    // The buttons of the front end and of the prompt windows.
    static constexpr uint32_t kButton = 0xFF6080B0;
    static constexpr uint32_t kLoadingBackground = 0xFF101010;
    static constexpr uint32_t kLoadingFrames[4] = {0xFFD04040, 0xFF40D040, 0xFF4040D0, 0xFFD0D040};
    // The menu bar's strip and its exit button (normal and hover).
    static constexpr uint32_t kMenuStrip = 0xFF3A2A18;
    static constexpr uint32_t kMenuExit = 0xFFC02020;
    static constexpr uint32_t kMenuExitHover = 0xFFE06060;
    // The normal cursor (kind 1) and every other kind.
    static constexpr uint32_t kCursor = 0xFFF0A000;
    static constexpr uint32_t kOtherCursor = 0xFF00C0C0;
    // The HP and MP fills over the entities and the background of their names.
    static constexpr uint32_t kHpFill = 0xFFD02020;
    static constexpr uint32_t kMpFill = 0xFF2040D0;
    static constexpr uint32_t kNameBackground = 0x80000000;
};

fixtures::UiLayout LoginLayout();
fixtures::UiLayout LoginCodeLayout();
fixtures::UiLayout ServerSelectLayout();
fixtures::UiLayout ServerSelectNewLayout();
// The child dialog's seven controls (OK, cancel, edit frame pieces, spare, max) and nine frame pieces.
fixtures::UiLayout ChildDialogLayout();
// Character selection panel: start, create, delete, exit, name, level, class, location, seal.
fixtures::UiLayout SelectPlayerLayout();
// Look choice: 23 controls (look buttons, back 8, next 9, race pictures 10-13, 16, 17, 22).
fixtures::UiLayout CreateCharacterLooksLayout();
// Appearance and name: face and hair steps, back, create, name, description, places, turn and zoom.
fixtures::UiLayout CreateCharacterZoomLayout();

// MSGBOX.UI: OK, Cancel and a spare control; nine frame pieces.
fixtures::UiLayout MessageBoxLayout();
// LoadingSheet.ui: a background, sixteen animation frames (the four pictures in turn), two spare
// controls and the tip's text box (control 18).
fixtures::UiLayout LoadingSheetLayout();

// ChildDlg.ui: the frame of the tooltip and information boxes (one control, nine frame pieces).
fixtures::UiLayout InfoFrameLayout();
// Center_Bar_Collate.ui: the timed-action gauge's two bars (200 wide, 20-pixel steps) and its time text.
fixtures::UiLayout GaugeLayout();

// MainMenuBar.ui: 540 x 36 at the lower left; the 19 controls of the menu bar (strip image, start
// button, close button, fifteen 30-pixel window buttons every 32 pixels from x 45, the exit button last
// of them (centre 508, 750 on a 1024 x 768 screen), and the open button over the strip's start).
fixtures::UiLayout MainMenuBarLayout();
// ChatBubble.ui: what floats over the entities: four bubble frames of growing width, the long frame,
// the bar frame, the HP and MP fills (the HP fill's upper half, the MP fill's lower half), the names'
// background and the store sign's background.
fixtures::UiLayout ChatBubbleLayout();

// folder/bitmaps/interface4/UI/<the layouts above>.
void WriteFrontEndLayouts(const std::string& folder);
// folder/data/InterfaceTexture.cit and the textures it lists (solid colours).
void WriteFrontEndTextures(const std::string& folder);

}  // namespace testsupport
