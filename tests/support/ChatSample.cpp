/*
 * Builds the chat windows' layouts in memory, serialises them to .ui files and hands out a fixed
 * table of text ids and words. Small helpers shape single records (pictures, buttons, the list,
 * the input line), and the two layout functions join them into one ordered control vector. That
 * order matters: each button, list and input line has an id equal to its index in the vector. The
 * writer at the end creates the folder first, then turns each layout into bytes and saves it.
 */
#include "support/ChatSample.h"

#include <fstream>

#include "platform/win32/Paths.h"
#include "support/ChatLayouts.h"
#include "support/FrontEndLayouts.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = ChatTextureIds;

// The words of the player slash commands (several per command; the last whisper word is in the
// Korean code page), the channel labels of the input lines and the personal shop's lines.
// clang-format off
constexpr std::pair<int32_t, const char*> kSlashCommandTexts[] = {
    {106, "Personal shops are closed on this server."},
    {2306, "Give your shop a title."}, {2325, "Your shop is open."}, {2326, "Set out your wares."},
    {2327, "Your shop is closed for now."}, {2328, "You pack up your shop."}, {4011, " is sold."},
    {1905270, SampleDebugChannels::kList}, {1905271, SampleDebugChannels::kNetwork},
    {100001, "trade"},
    {100002, "say"}, {100003, "s"}, {100004, "all"}, {100005, "talk"}, {100006, "public"},
    {100007, "shout"}, {100008, "sh"}, {100009, "yell"}, {100010, "y"}, {100011, "loud"},
    {100012, "party"}, {100013, "p"}, {100014, "pt"}, {100015, "group"}, {100016, "grp"},
    {100022, "whisper"}, {100023, "w"}, {100024, "tell"}, {100025, "t"}, {100026, "msg"},
    {100027, "\xB1\xD3\xBC\xD3\xB8\xBB"},
    {100028, "bow"}, {100029, "greet"}, {100030, "hello"}, {100031, "hi"},
    {100032, "laugh"}, {100033, "lol"}, {100034, "smile"}, {100035, "grin"}, {100036, "haha"}, {100037, "joy"},
    {100038, "cry"}, {100039, "sob"}, {100040, "tears"},
    {100041, "angry"}, {100042, "mad"}, {100043, "rage"}, {100044, "huff"}, {100045, "fume"},
    {100046, "dance"}, {100047, "boogie"}, {100048, "groove"}, {100049, "jig"}, {100050, "sway"}, {100051, "twirl"},
    {100052, "sit"}, {100053, "rest"}, {100054, "kneel"}, {100055, "crouch"}, {100056, "squat"},
    {100058, "shop"}, {100059, "store"}, {100060, "stall"},
    {100061, "[Shout] "}, {100062, "[Say] "}, {100063, "[Party] "}, {100064, "[Rank] "}, {100065, "[Alliance] "},
    {100066, " >> "},
    {100067, "alliance"}, {100068, "a"}, {100069, "al"}, {100070, "ally"},
    {100071, "rank"}, {100072, "r"}, {100073, "rk"}, {100074, "ranks"}, {100075, "order"}, {100076, "o"},
    {100077, "guild"},
    {1500300, "A personal shop needs level {0}."},
    // Staff commands and their switch words.
    {1300015, "escape"}, {110052, "moveto"}, {110003, "summon"}, {110005, "kick"}, {110001, "mute"},
    {110008, "entityinfo"}, {110009, "setlevel"}, {110026, "chatban"}, {110027, "invisible"},
    {110061, "hideplayer"}, {110062, "setpk"}, {110067, "guildauth"}, {110072, "givemoney"},
    {110074, "setskill"}, {110101, "warrank"}, {110103, "warvalues"}, {110104, "warset"},
    {110054, "setclock"}, {130016, "notice"}, {130017, "localnotice"},
    {110034, "on"}, {110035, "off"}, {110036, "open"}, {110037, "shut"},
    {140040, "You are hidden."}, {140041, "You are visible."},
    {1905207, "The amount is out of range."}, {1905212, "You cannot escape during combat."},
    {110109, "The statue was reset."}, {110064, "staffspeed"}, {100085, "seehidden"},
    {140042, "Hidden players are shown."}, {140043, "Hidden players are not shown."},
};
// clang-format on
constexpr int kWidth = 250, kHeight = 150;
constexpr int kSystemWidth = 240, kSystemHeight = 493;

// Also the starting point for the list box and the input line, which take this record and then set
// their own type, id and children.
UiRecord Picture(int x, int y, int w, int h, int32_t texture) {
    return fixtures::UiImageRecord(0, x, y, w, h, texture);
}

// Shrinks a standard button to 16 x 16. The size is held twice, in width/height and
// width2/height2, so both pairs are set together.
UiRecord SmallButton(int32_t id, int x, int y, const char* caption) {
    UiRecord button = fixtures::UiButtonRecord(id, x, y, caption);
    button.width = button.width2 = 16;
    button.height = button.height2 = 16;
    // The record must already have at least three children. Child 0 gets the plain picture,
    // children 1 and 2 the hover picture.
    for (int i = 0; i < 3; ++i)
        button.children[static_cast<size_t>(i)] = Picture(0, 0, 16, 16, i ? Ids::kButtonHover : Ids::kButton);
    // A fourth child, when there is one, is resized with the button so that it does not keep the
    // size of the standard button.
    if (button.children.size() > 3) {
        UiRecord& text = button.children[3];
        text.width = text.width2 = 16;
        text.height = text.height2 = 16;
    }
    return button;
}

// The right 12 pixels belong to the scroll bar and the rest to the 14-pixel-high row picture. At w
// = 222 the row is 210 wide and the bar starts at x = 210.
UiRecord ChatList(int x, int y, int w, int h) {
    UiRecord list = Picture(x, y, w, h, 0);
    list.type = fixtures::kUiListBox;
    list.id = 3;
    list.children = {Picture(0, 0, w - 12, 14, Ids::kField), fixtures::UiScrollBarRecord(0, w - 12, 0, h)};
    return list;
}

// Three pictures side by side fill the width: two 4-pixel ends and a middle of w - 8. At w = 206
// that is 4 + 198 + 4. The width must exceed 8 for the middle to have any size.
UiRecord InputLine(int x, int y, int w) {
    UiRecord edit = Picture(x, y, w, 18, 0);
    edit.type = fixtures::kUiEditBox;
    edit.id = 4;
    edit.children = {Picture(0, 0, 4, 18, Ids::kField), Picture(4, 0, w - 8, 18, Ids::kField),
                     Picture(w - 4, 0, 4, 18, Ids::kField)};
    return edit;
}

// The nine 4 x 4 pieces of the resize frame around a window of that size.
void AddFramePieces(std::vector<UiRecord>& controls, int w, int h) {
    // Entry i of the offsets pairs with entry i of the sizes, so the pieces meet without gap or
    // overlap. For a 250 x 150 window the columns start at 0, 4 and 246 with widths 4, 242 and 4.
    // The pieces are appended row by row, top left first, and the fifth one covers the whole
    // interior.
    const int xs[3] = {0, 4, w - 4}, ys[3] = {0, 4, h - 4};
    const int ws[3] = {4, w - 8, 4}, hs[3] = {4, h - 8, 4};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            controls.push_back(Picture(xs[col], ys[row], ws[col], hs[row], Ids::kPanel));
}

// Binary mode keeps bytes that look like line ends unchanged, and trunc replaces an earlier file.
// The folder must exist, since opening the stream does not create it.
void WriteLayout(const std::string& path, const fixtures::UiLayout& layout) {
    const std::string bytes = fixtures::WriteUiLayout(layout);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// The count must not be negative, because it is cast to an unsigned size.
fixtures::UiLayout ConversationChatLayout(int controls) {
    fixtures::UiLayout layout;
    layout.width = kWidth;
    layout.height = kHeight;
    layout.anchorKind = 6;  // bottom left, beside the main chat window
    layout.anchorX = 251;
    layout.anchorY = 25;
    // The options button stands left of the list; in the right half of the screen both swap sides.
    std::vector<UiRecord> all = {SmallButton(0, 4, kHeight - 20, "#"),
                                 SmallButton(1, 22, kHeight - 20, "="),
                                 SmallButton(2, 4, 4, "*"),
                                 ChatList(24, 4, kWidth - 28, kHeight - 30),
                                 InputLine(40, kHeight - 22, kWidth - 44),
                                 Picture(24, 4, kWidth - 28, kHeight - 30, 0),
                                 Picture(2, 2, kWidth - 4, kHeight - 4, 0)};
    // The frame follows the seven window controls, so it takes indices 7 to 15 and the full set is
    // 16.
    AddFramePieces(all, kWidth, kHeight);
    // Cuts the list from the end or pads it with 1 x 1 pictures. A count of 10 keeps the seven
    // window controls and the top three frame pieces; 18 adds two fillers after the frame.
    all.resize(static_cast<size_t>(controls), Picture(0, 0, 1, 1, 0));
    layout.controls = all;
    return layout;
}

// Without an input line there are six controls before the frame, which then takes indices 6 to 14.
fixtures::UiLayout SystemChatLayout() {
    fixtures::UiLayout layout;
    layout.width = kSystemWidth;
    layout.height = kSystemHeight;
    layout.anchorKind = 8;  // bottom right
    layout.anchorX = 0;
    layout.anchorY = 115;
    std::vector<UiRecord> all = {SmallButton(0, 4, kSystemHeight - 20, "#"),
                                 SmallButton(1, 22, kSystemHeight - 20, "="),
                                 SmallButton(2, 4, 4, "*"),
                                 ChatList(24, 4, kSystemWidth - 28, kSystemHeight - 30),
                                 Picture(24, 4, kSystemWidth - 28, kSystemHeight - 30, 0),
                                 Picture(2, 2, kSystemWidth - 4, kSystemHeight - 4, 0)};
    AddFramePieces(all, kSystemWidth, kSystemHeight);
    // These two must come after the frame: 6 + 9 controls stand before them, so their ids 15 and
    // 16 match their indices.
    all.push_back(SmallButton(15, 40, kSystemHeight - 20, "^"));
    all.push_back(SmallButton(16, 58, kSystemHeight - 20, "v"));
    layout.controls = all;
    return layout;
}

// The span points into a constant array with static lifetime, so callers may keep it.
std::span<const std::pair<int32_t, const char*>> SampleSlashCommandTexts() {
    return kSlashCommandTexts;
}

// The four conversation files get identical content with the default 16 controls; only the system
// window differs.
void WriteChannelChatLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    WriteLayout(ui + "/Chatting_Party.ui", ConversationChatLayout());
    WriteLayout(ui + "/Chatting_Guild_2.ui", ConversationChatLayout());
    WriteLayout(ui + "/Chatting_Formation.ui", ConversationChatLayout());
    WriteLayout(ui + "/Chatting_Guild.ui", ConversationChatLayout());
    WriteLayout(ui + "/Chatting_System.ui", SystemChatLayout());
}

}  // namespace testsupport
