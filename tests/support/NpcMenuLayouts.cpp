/*
 * Builds the conversation and ticket windows in memory and writes them, with a greeting script and
 * plain coloured pictures, below a test's resource folder. Layouts and pictures share the ids in
 * NpcMenuTextureIds, so a window finds its images only when both writers have run on the same
 * folder. Positions come from the geometry structs, which lets tests aim at the same coordinates.
 */
#include "support/NpcMenuLayouts.h"

#include <fstream>

#include "platform/win32/Paths.h"
#include "support/ListedPictures.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = NpcMenuTextureIds;
using Geometry = NpcMenuGeometry;

UiRecord NpcMenuImage(int x, int y, int w, int h, int32_t texture) {
    return fixtures::UiPictureRecord(x, y, w, h, texture);
}

}  // namespace

fixtures::UiLayout NpcTalkLayout() {
    fixtures::UiLayout layout;
    layout.width = Geometry::kWidth;
    layout.height = Geometry::kHeight;
    layout.anchorX = Geometry::kLeft;
    layout.anchorY = Geometry::kTop;
    layout.background.push_back(NpcMenuImage(0, 0, Geometry::kWidth, Geometry::kHeight, Ids::kPanel));
    UiRecord list =
        NpcMenuImage(Geometry::kListX, Geometry::kListY, Geometry::kListWidth, Geometry::kListHeight, 0);
    // The record starts as a plain picture and becomes a list box by its type. Its children must
    // be complete before it goes into the controls, which take a copy.
    list.type = fixtures::kUiListBox;
    // The selection picture is 12 narrower than the list, and the scroll bar gets the same
    // kListWidth - 12, which keeps the two apart.
    list.children = {NpcMenuImage(0, 0, Geometry::kListWidth - 12, 14, Ids::kSelection),
                     fixtures::UiScrollBarRecord(0, Geometry::kListWidth - 12, 0, Geometry::kListHeight)};
    layout.controls = {
        fixtures::UiCaptionButton(0, 0, Geometry::kWidth - 24, 20, Ids::kTitle, "Conversation"),
        fixtures::UiCaptionButton(Geometry::kWidth - 22, 2, 18, 16, Ids::kButton, "x"), list};
    return layout;
}

fixtures::UiLayout TicketWindowLayout() {
    using T = TicketWindowGeometry;
    fixtures::UiLayout layout;
    layout.width = T::kWidth;
    layout.height = T::kHeight;
    layout.anchorX = T::kLeft;
    layout.anchorY = T::kTop;
    layout.background.push_back(NpcMenuImage(0, 0, T::kWidth, T::kHeight, Ids::kPanel));
    // This tiny box without a picture is used twice to fill positions 3 and 4 of the controls.
    // Without it, Use, Cancel and the cell would move up from positions 5, 6 and 7.
    UiRecord spare = NpcMenuImage(0, 0, 1, 1, 0);
    spare.type = fixtures::kUiBox;
    layout.controls = {fixtures::UiCaptionButton(0, 0, T::kWidth - 24, 20, Ids::kTitle, "Ticket"),
                       fixtures::UiCaptionButton(T::kWidth - 22, 2, 18, 16, Ids::kButton, "x"),
                       fixtures::UiTextBoxRecord(0, T::kNameX, T::kNameY, 180, 16, ""),
                       spare,
                       spare,
                       fixtures::UiCaptionButton(T::kUseX, T::kButtonY, 80, 20, Ids::kButton, "Use"),
                       fixtures::UiCaptionButton(T::kCancelX, T::kButtonY, 80, 20, Ids::kButton, "Cancel"),
                       fixtures::UiCaptionButton(T::kCellX, T::kCellY, 32, 32, Ids::kSelection, "")};
    return layout;
}

void WriteNpcMenuLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    // The folder must exist first, because an output stream does not create it; a failed open
    // would pass without an exception.
    win32::CreateDirectories(ui);
    const std::string bytes = fixtures::WriteUiLayout(NpcTalkLayout());
    // Binary mode keeps the layout bytes exact, where text mode on Windows would expand each line
    // feed.
    std::ofstream out(ui + "/NpcTalk.ui", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::string ticket = fixtures::WriteUiLayout(TicketWindowLayout());
    std::ofstream ticketOut(ui + "/NpcQuest_Ticket.ui", std::ios::binary | std::ios::trunc);
    ticketOut.write(ticket.data(), static_cast<std::streamsize>(ticket.size()));
    const std::string scripts = folder + "/bitmaps/interface4/NpcScript";
    win32::CreateDirectories(scripts);
    std::ofstream greeting(scripts + "/" + SampleNpcMenu::kGreetingFile, std::ios::binary | std::ios::trunc);
    greeting << SampleNpcMenu::kGreeting;
}

void WriteNpcMenuTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/npcmenu";
    win32::CreateDirectories(dir);
    list.Folder("npcmenu");
    // The inner function copies the colour, so it stays valid after solid returns. It ignores the
    // coordinates and fills the whole picture.
    auto solid = [](uint32_t argb) { return [argb](int, int) { return argb; }; };
    WriteListedPicture(list, dir, Ids::kPanel, "npcmenu_panel.gtx", 64, 64, solid(NpcMenuColours::kPanel));
    WriteListedPicture(list, dir, Ids::kTitle, "npcmenu_title.gtx", 16, 16, solid(NpcMenuColours::kTitle));
    WriteListedPicture(list, dir, Ids::kButton, "npcmenu_button.gtx", 16, 16, solid(0xFF8A5A5A));
    // The top byte 0x80 is the alpha, about half of 0xFF, unlike the opaque button colour above.
    WriteListedPicture(list, dir, Ids::kSelection, "npcmenu_selection.gtx", 16, 16, solid(0x806090C0));
}

}  // namespace testsupport
