/*
 * Builds the sample's automated-play, kill-point, demerit, accusation and report windows as layout
 * values and writes them out as .ui files. Each public function starts from AutoPanel, fills the
 * control list and returns the layout, so a test can use one without touching the disk. Controls
 * are identified by their position in the list, which often differs from their order on the
 * screen; 1 by 1 boxes fill positions that have nothing to show. Pictures come from the front
 * end's texture ids, and none are written here.
 */
#include "support/AutoPlayLayouts.h"

#include "platform/win32/Paths.h"
#include "support/FrontEndLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = FrontEndTextureIds;

// Sets just the size and one background picture that covers the window. The anchor fields keep
// their defaults, and the caller adds the controls.
fixtures::UiLayout AutoPanel(int w, int h) {
    fixtures::UiLayout layout;
    layout.width = w;
    layout.height = h;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, w, h, Ids::kPanel));
    return layout;
}

// Takes a placed picture with id 0 for its position and size, then replaces the type. The record
// has no picture of its own, so anything visible must be added as children.
UiRecord AutoTyped(int32_t type, int x, int y, int w, int h) {
    UiRecord r = fixtures::UiPlacedPicture(x, y, w, h, 0);
    r.type = type;
    return r;
}

// The frame is three pieces that join without a gap: 4 wide, w - 8 wide, and 4 wide. For w = 170
// they cover 0 to 4, 4 to 166 and 166 to 170. The width must be more than 8, or the middle piece
// has no room.
UiRecord AutoAnswerBox(int x, int y, int w) {
    UiRecord edit = AutoTyped(fixtures::kUiEditBox, x, y, w, 18);
    edit.children = {fixtures::UiPlacedPicture(0, 0, 4, 18, Ids::kField),
                     fixtures::UiPlacedPicture(4, 0, w - 8, 18, Ids::kField),
                     fixtures::UiPlacedPicture(w - 4, 0, 4, 18, Ids::kField)};
    return edit;
}

}  // namespace

fixtures::UiLayout AutoQuestionLayout() {
    fixtures::UiLayout layout = AutoPanel(280, 300);
    // The list is built before the control list because it needs a child: a single picture, 14
    // high and as wide as the list itself.
    UiRecord list = AutoTyped(fixtures::kUiListBox, 10, 130, 260, 100);
    list.children = {fixtures::UiPictureRecord(0, 0, 260, 14, Ids::kField)};
    // The picture place comes last, as control 6, though it stands at the top: it covers y 24 to
    // 120, above the list at 130. The 1 by 1 box holds position 1.
    layout.controls = {fixtures::UiCaptionButton(0, 0, 280, 18, Ids::kButton, "Question"),
                       AutoTyped(fixtures::kUiBox, 0, 0, 1, 1),
                       list,
                       fixtures::UiCaptionButton(190, 240, 80, 20, Ids::kButton, "Send"),
                       AutoAnswerBox(10, 240, 170),
                       fixtures::UiPlacedText(10, 270, 260, 16),
                       AutoTyped(fixtures::kUiBox, 12, 24, 256, 96)};
    return layout;
}

// Keeps the 256 by 96 picture place of the older window at the same spot, but as control 5, and
// has no list. The drag bar ends at 240 to leave room for the two 18 wide buttons at 242 and 262.
// The last control, 40 by 20 at the origin, lies over the left end of the drag bar.
fixtures::UiLayout AutoQuestionNewLayout() {
    fixtures::UiLayout layout = AutoPanel(280, 200);
    layout.controls = {fixtures::UiCaptionButton(0, 0, 240, 18, Ids::kButton, "Question"),
                       fixtures::UiCaptionButton(242, 0, 18, 18, Ids::kButton, "_"),
                       fixtures::UiCaptionButton(190, 140, 80, 20, Ids::kButton, "Send"),
                       AutoAnswerBox(10, 140, 170),
                       fixtures::UiPlacedText(10, 170, 60, 16),
                       AutoTyped(fixtures::kUiBox, 12, 24, 256, 96),
                       fixtures::UiCaptionButton(262, 0, 18, 18, Ids::kButton, "-"),
                       fixtures::UiCaptionButton(0, 0, 40, 20, Ids::kButton, "?")};
    return layout;
}

fixtures::UiLayout KillPointLayout() {
    fixtures::UiLayout layout = AutoPanel(200, 150);
    // Two texts are pushed per rank, so rank r owns controls 2r and 2r + 1: rank 2 has 4 and 5, at
    // y 60.
    for (int rank = 0; rank < 3; ++rank) {
        layout.controls.push_back(fixtures::UiPlacedText(60, 24 + 18 * rank, 60, 14));
        layout.controls.push_back(fixtures::UiPlacedText(130, 24 + 18 * rank, 60, 14));
    }
    // The four counts become controls 6 to 9, at x 10, 56, 102 and 148; the last ends at 188 of
    // 200.
    for (int i = 0; i < 4; ++i) layout.controls.push_back(fixtures::UiPlacedText(10 + 46 * i, 86, 40, 14));
    layout.controls.push_back(fixtures::UiPlacedText(10, 110, 180, 14));
    // The drag bar is the last control here, number 11, while the other layouts in this group put
    // it first.
    layout.controls.push_back(fixtures::UiCaptionButton(0, 0, 200, 18, Ids::kButton, "Assassin"));
    return layout;
}

// List order and screen order part here: the text at y 70 is control 6, after the Help button,
// although it is drawn directly under the texts at 30 and 50, which are controls 3 and 4.
fixtures::UiLayout DemeritLayout() {
    fixtures::UiLayout layout = AutoPanel(220, 140);
    layout.controls = {fixtures::UiCaptionButton(0, 0, 200, 18, Ids::kButton, "Demerit"),
                       fixtures::UiCaptionButton(202, 0, 18, 18, Ids::kButton, "x"),
                       AutoTyped(fixtures::kUiBox, 0, 0, 1, 1),
                       fixtures::UiPlacedText(10, 30, 200, 14),
                       fixtures::UiPlacedText(10, 50, 200, 14),
                       fixtures::UiCaptionButton(150, 110, 60, 20, Ids::kButton, "Help"),
                       fixtures::UiPlacedText(10, 70, 200, 14)};
    return layout;
}

// The two 1 by 1 boxes take positions 3 and 4, so that Help stays at 5. Removing one would shift
// it.
fixtures::UiLayout DemeritAccuseInfoLayout() {
    fixtures::UiLayout layout = AutoPanel(220, 140);
    layout.controls = {fixtures::UiCaptionButton(0, 0, 200, 18, Ids::kButton, "Accusations"),
                       fixtures::UiCaptionButton(202, 0, 18, 18, Ids::kButton, "x"),
                       fixtures::UiCaptionButton(10, 110, 60, 20, Ids::kButton, "Back"),
                       AutoTyped(fixtures::kUiBox, 0, 0, 1, 1),
                       AutoTyped(fixtures::kUiBox, 0, 0, 1, 1),
                       fixtures::UiCaptionButton(150, 110, 60, 20, Ids::kButton, "Help")};
    return layout;
}

// The list covers y 24 to 204 and leaves 8 pixels above the Back button at 212.
fixtures::UiLayout DemeritHelpLayout() {
    fixtures::UiLayout layout = AutoPanel(260, 240);
    UiRecord list = AutoTyped(fixtures::kUiListBox, 10, 24, 240, 180);
    list.children = {fixtures::UiPictureRecord(0, 0, 240, 14, Ids::kField)};
    layout.controls = {fixtures::UiCaptionButton(0, 0, 240, 18, Ids::kButton, "Rules"),
                       fixtures::UiCaptionButton(242, 0, 18, 18, Ids::kButton, "x"),
                       fixtures::UiCaptionButton(10, 212, 60, 20, Ids::kButton, "Back"), list,
                       AutoTyped(fixtures::kUiBox, 0, 0, 1, 1)};
    return layout;
}

// The list stands at position 2, between the close button and the two bottom buttons. It ends at y
// 164, with the buttons from 172 to 192 in a window 200 high.
fixtures::UiLayout AccusationLayout() {
    fixtures::UiLayout layout = AutoPanel(260, 200);
    UiRecord list = AutoTyped(fixtures::kUiListBox, 10, 24, 240, 140);
    list.children = {fixtures::UiPictureRecord(0, 0, 240, 14, Ids::kField)};
    layout.controls = {fixtures::UiCaptionButton(0, 0, 240, 18, Ids::kButton, "Accusation"),
                       fixtures::UiCaptionButton(242, 0, 18, 18, Ids::kButton, "x"), list,
                       fixtures::UiCaptionButton(40, 172, 80, 20, Ids::kButton, "Accuse"),
                       fixtures::UiCaptionButton(140, 172, 80, 20, Ids::kButton, "Cancel")};
    return layout;
}

// Both report pages share this layout and differ just in the title on the drag bar. The list comes
// last, as control 5, after the three bottom buttons at x 10, 100 and 190.
fixtures::UiLayout ReportPageLayout(const char* title) {
    fixtures::UiLayout layout = AutoPanel(260, 240);
    UiRecord list = AutoTyped(fixtures::kUiListBox, 10, 24, 240, 180);
    list.children = {fixtures::UiPictureRecord(0, 0, 240, 14, Ids::kField)};
    layout.controls = {fixtures::UiCaptionButton(0, 0, 240, 18, Ids::kButton, title),
                       fixtures::UiCaptionButton(242, 0, 18, 18, Ids::kButton, "x"),
                       fixtures::UiCaptionButton(10, 212, 60, 20, Ids::kButton, "Page"),
                       fixtures::UiCaptionButton(100, 212, 60, 20, Ids::kButton, "Report"),
                       fixtures::UiCaptionButton(190, 212, 60, 20, Ids::kButton, "Close"),
                       list};
    return layout;
}

// The folder must exist before the first file is written. The numbers in the file names do not
// follow the order of the windows: Auto_1 is the accusation window, while Auto_3 to Auto_5 are the
// demerit pages. The report layout is written twice, under two names and with two titles.
void WriteAutoPlayLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    WriteSampleFile(ui + "/Auto_2.ui", fixtures::WriteUiLayout(AutoQuestionLayout()));
    WriteSampleFile(ui + "/Auto_2_New.ui", fixtures::WriteUiLayout(AutoQuestionNewLayout()));
    WriteSampleFile(ui + "/08_Kill_Massage.ui", fixtures::WriteUiLayout(KillPointLayout()));
    WriteSampleFile(ui + "/Auto_3.ui", fixtures::WriteUiLayout(DemeritLayout()));
    WriteSampleFile(ui + "/Auto_4.ui", fixtures::WriteUiLayout(DemeritAccuseInfoLayout()));
    WriteSampleFile(ui + "/Auto_5.ui", fixtures::WriteUiLayout(DemeritHelpLayout()));
    WriteSampleFile(ui + "/Auto_1.ui", fixtures::WriteUiLayout(AccusationLayout()));
    WriteSampleFile(ui + "/08_Auto_1.ui", fixtures::WriteUiLayout(ReportPageLayout("Report")));
    WriteSampleFile(ui + "/08_Auto_2.ui", fixtures::WriteUiLayout(ReportPageLayout("Rules")));
}

}  // namespace testsupport
