/*
 * Drives the party, guild, alliance, rank and system chat windows through their public handlers
 * and checks what they show, send and do with the mouse. Each test builds its own ChatTestWorld,
 * whose constructor sets process-wide globals and hooks and whose destructor clears or restores
 * them, so one world has to end before the next begins. Incoming lines enter through BroadcastLine
 * and are read back with Rows; outgoing lines end up in chat.sent. Mouse input takes two steps:
 * the test first moves the environment's mouse, then calls the window's button or move handler.
 * The window pointers come from lookups in the manager, so they are usable only while chat.manager
 * exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ChannelChatWorld.h"
#include "support/RecordingServices.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/EditControlClass.h"
#include "windows/chat/CChatOption.h"
#include "windows/chat/CChatWindow.h"
#include "windows/chat/CUIChatListBox.h"
#include "windows/chat/CUIChatWindowSize.h"

namespace {

using chattest::ChatTestWorld;
using chattest::SentChat;

constexpr int32_t kParty = CPartyChatWindow::kWindowId, kGuild = CGuildChatWindow::kWindowId,
                  kAlliance = CAllianceChatWindow::kWindowId, kRank = CRankChatWindow::kWindowId,
                  kSystem = CSystemChatWindow::kWindowId;

// Walks the shared CChatWindows set rather than the manager, so it checks both that the windows
// registered themselves and the order in which BroadcastLine's set holds them.
TEST(ChannelChatWindows, TheManagerBuildsThemIntoTheChatWindowSetInTableOrder) {
    ChatTestWorld chat;
    std::vector<int32_t> ids;
    for (CUIChatBaseWindow* window : *CChatWindows::GetInstance()) ids.push_back(window->GetId());
    // Comparing whole vectors makes order and count part of the check: a sixth window, a missing
    // one or two swapped entries would each fail.
    EXPECT_EQ(ids, (std::vector<int32_t>{kSystem, kParty, kGuild, kAlliance, kRank}));
    EXPECT_NE(chat.Window<CPartyChatWindow>(kParty), nullptr);
    EXPECT_NE(chat.Window<CGuildChatWindow>(kGuild), nullptr);
    EXPECT_NE(chat.Window<CAllianceChatWindow>(kAlliance), nullptr);
    EXPECT_NE(chat.Window<CRankChatWindow>(kRank), nullptr);
    EXPECT_NE(chat.Window<CSystemChatWindow>(kSystem), nullptr);
    for (int32_t id : {kParty, kGuild, kAlliance, kRank, kSystem}) {
        auto* window = chat.Window<CChannelChatWindow>(id);
        EXPECT_TRUE(window->m_Openable) << id;
        EXPECT_NE(window->GetChatList(), nullptr) << id;
        // Compares two booleans, so it works in both directions: the system window must have no
        // input line and the other four must have one.
        EXPECT_EQ(window->GetInputLine() != nullptr, id != kSystem) << id;
    }
    EXPECT_EQ(chat.Window<CChannelChatWindow>(kParty)->GetChatKind(), 1);
    EXPECT_EQ(chat.Window<CChannelChatWindow>(kRank)->GetChatKind(), 17);
    EXPECT_NE(CSlashCommandMgr::GetInstance(), nullptr) << "made once the windows are built";
    // Ends the manager early to watch the command processor go with it. The world's destructor
    // resets the same pointer again, which does nothing on an empty unique_ptr.
    chat.manager.reset();
    EXPECT_EQ(CSlashCommandMgr::GetInstance(), nullptr) << "deleted with the windows";
}

// Sends one line of each kind to the whole set and compares, window by window, who kept it. Kind
// 2, for example, must add a row in the guild and rank windows and in none of the other three.
TEST(ChannelChatWindows, EachWindowShowsTheKindsItsFiltersAccept) {
    ChatTestWorld chat;
    // Which windows show a line of the kind with their starting filters: party, guild, alliance, rank,
    // system.
    const struct {
        uint16_t kind;
        std::vector<int32_t> shownIn;
    } cases[] = {
        {0, {}},
        {1, {kParty}},
        {2, {kGuild, kRank}},
        {4, {kAlliance}},
        {17, {kRank}},
        {5, {kParty, kGuild, kAlliance, kRank}},
        {6, {kParty, kGuild, kAlliance, kRank, kSystem}},
        {7, {kSystem}},
        {10, {kSystem}},
        {12, {kSystem}},
        {13, {kParty, kGuild, kRank, kSystem}},
        {16, {kSystem}},
        {21, {kSystem}},
        {14, {}},
        {18, {}},
        {24, {}},
    };
    const std::vector<int32_t> all = {kParty, kGuild, kAlliance, kRank, kSystem};
    for (const auto& c : cases) {
        std::map<int32_t, size_t> before;
        // All cases share one world, so the lists keep rows from earlier kinds. Counting first
        // lets the check look for growth instead of for an empty or filled list.
        for (int32_t id : all) before[id] = chat.Rows(id).size();
        const std::string text = "line of kind " + std::to_string(c.kind);
        CChatWindows::GetInstance()->BroadcastLine(c.kind, text.c_str(), 28);
        for (int32_t id : all) {
            const std::vector<std::string> rows = chat.Rows(id);
            const bool shown = rows.size() > before[id];
            EXPECT_EQ(shown, std::count(c.shownIn.begin(), c.shownIn.end(), id) > 0)
                << "kind " << c.kind << " window " << id;
            // The text is compared only where a row was added; elsewhere the last row belongs to
            // an earlier case, or there is no row and back() would be undefined.
            if (shown) {
                EXPECT_EQ(rows.back(), text);
            }
        }
    }
    auto* alliance = chat.Window<CChannelChatWindow>(kAlliance);
    // In the table above a line of kind 12 reaches only the system window. With this filter
    // switched on the alliance window must take the next one too, which shows that the filter is
    // consulted for each new line.
    alliance->GetChatOption()->SetKinds11To12Shown(true);
    CChatWindows::GetInstance()->BroadcastLine(12, "result", 28);
    EXPECT_EQ(chat.Rows(kAlliance).back(), "result");
}

// Covers the three ways a line gets its kind and second string. A plain line on kind 1 carries the
// local player's name, Hero; a slash command supplies its own kind and target; a plain line on
// kind 5 carries the stored whisper name.
TEST(ChannelChatWindows, TypedLinesLeaveOnTheWindowsKindOrRunAsSlashCommands) {
    ChatTestWorld chat;
    auto* party = chat.Window<CChannelChatWindow>(kParty);
    auto* guild = chat.Window<CChannelChatWindow>(kGuild);
    party->SubmitChannelLine("hello all");
    guild->SubmitChannelLine("/w Bob psst");
    // Set after the /w line, so the third entry's Ann can only come from this stored name and not
    // from the Bob of the command before it.
    CChatWindows::GetInstance()->SetWhisperName("Ann");
    guild->SetChatKind(5);
    guild->SubmitChannelLine("back to you");
    // SentChat compares every field, the window pointer included, so a line that left with the
    // right text but from the wrong window would fail.
    EXPECT_EQ(chat.sent, (std::vector<SentChat>{{1, "hello all", "Hero", party},
                                                {5, "psst", "Bob", guild},
                                                {5, "back to you", "Ann", guild}}));

    // Through the input line: the text read when Enter was pressed, then the line is empty again.
    chat.sent.clear();
    EditControlClass* edit = party->GetInputLine() ? party->GetInputLine()->GetEditControl() : nullptr;
    ASSERT_NE(edit, nullptr);
    edit->SetText("typed");
    party->Update(0.0f);
    EXPECT_TRUE(chat.sent.empty()) << "nothing before Enter";
    // 13 is the carriage return code. The sent list is looked at only after the Update that
    // follows, so the test holds whichever of the two calls does the sending.
    edit->OnKey(13);
    party->Update(0.0f);
    EXPECT_EQ(chat.sent, (std::vector<SentChat>{{1, "typed", "Hero", party}}));
    char left[EditTextInputClass::kTextBytes] = {};
    edit->GetText(left);
    EXPECT_STREQ(left, "");
}

// Asks for labels by kind as well as for the window's current one. A kind without a label, such as
// 17 in the party window, gives an empty string, and kind 5 builds its label from the stored
// whisper name.
TEST(ChannelChatWindows, PartyAndAllianceLabelTheirKindsFromTheirOwnTable) {
    ChatTestWorld chat;
    auto* party = chat.Window<CChannelChatWindow>(kParty);
    EXPECT_EQ(party->GetPrefix(), "[Party] ");
    EXPECT_EQ(party->PrefixFor(2), "[Rank] ") << "kind 2 takes the rank label here";
    EXPECT_EQ(party->PrefixFor(17), "");
    CChatWindows::GetInstance()->SetWhisperName("Bob");
    EXPECT_EQ(chat.Window<CChannelChatWindow>(kAlliance)->PrefixFor(5), "Bob >> ");
    EXPECT_EQ(chat.Window<CChannelChatWindow>(kAlliance)->GetPrefix(), "[Alliance] ");
}

// Checks that a window whose layout can't be used still exists and still handles text, but refuses
// to open.
TEST(ChannelChatWindows, ALayoutOfTheWrongSizeOrNoneLeavesTheWindowClosed) {
    // Two worlds are run: one with no layout files at all, and one where every layout is written
    // but the party file has 15 controls instead of 16. Both also pass an empty feature set in
    // place of the default one.
    for (const chattest::ChatWorldOptions& options :
         {chattest::ChatWorldOptions{{}, {}, /*layouts=*/false, 16, {}},
          chattest::ChatWorldOptions{{}, {}, true, 15, {}}}) {
        ChatTestWorld chat(options);
        for (int32_t id : {kParty, kAlliance, kSystem}) {
            // In the second world only the party layout is wrong, so the closed checks for the
            // alliance and system windows apply to the first world alone.
            if (options.layouts && id != kParty) continue;
            EXPECT_FALSE(chat.manager->FindWindowById(id)->m_Openable) << id;
            chat.manager->OpenWindowById(id, 0);
            EXPECT_FALSE(chat.manager->IsWindowOpen(id)) << id;
        }
        // Nothing is asserted on this call itself; it has to return normally although some windows
        // in the set have no list to add the line to.
        CChatWindows::GetInstance()->BroadcastLine(6, "shown where there is a list", 28);
        chat.Window<CChannelChatWindow>(kParty)->SubmitChannelLine("/p still works");
        // The single entry is the slash line. The broadcast before it only displays text, so it
        // must leave nothing in the sent list.
        EXPECT_EQ(chat.sent.size(), 1u);
        chat.manager->OpenWindowById(kGuild, 0);
        chat.manager->Draw();
        EXPECT_TRUE(chat.manager->IsWindowOpen(kGuild)) << "the guild window takes any layout";
    }
}

CChannelChatWindow* OpenParty(ChatTestWorld& chat) {
    chat.manager->OpenWindowById(kParty, 0);
    return chat.Window<CChannelChatWindow>(kParty);
}

// Presses and releases the left button at the centre of a window's control, moving by (dx, dy) between.
void ClickControl(ChatTestWorld& chat, CChannelChatWindow& window, int index, int dx = 0, int dy = 0) {
    const CUIControlBase* control = window.GetControl(index);
    // A fatal assertion leaves only this helper, not the calling test, so the test goes on with
    // its own checks after a missing control.
    ASSERT_NE(control, nullptr);
    // The point is taken once, before the press. A window that moves during the drag takes its
    // control along, but the mouse still goes to the original centre plus the offset.
    const int x = control->m_X + control->m_Width / 2, y = control->m_Y + control->m_Height / 2;
    chat.env.MoveMouse(x, y);
    window.OnLButtonDown();
    if (dx || dy) {
        chat.env.MoveMouse(x + dx, y + dy);
        window.OnMouseMove();
    }
    window.OnLButtonUp();
}

// Runs the same 30 by 40 pixel drag twice, first locked and then unlocked. The click between them
// docks the window and clears the lock, and that is what lets the second drag move it.
TEST(ChannelChatWindows, TheHandleDragsAnUnlockedWindowAndAClickWithoutAMoveDocksIt) {
    ChatTestWorld chat;
    CChannelChatWindow* party = OpenParty(chat);
    ASSERT_TRUE(chat.manager->IsWindowOpen(kParty));
    const int x = party->m_X, y = party->m_Y;
    ClickControl(chat, *party, CChannelChatWindow::kHandle, -30, -40);
    EXPECT_EQ(std::make_pair(party->m_X, party->m_Y), std::make_pair(x, y)) << "locked: the window stays";
    EXPECT_TRUE(chat.manager->IsWindowOpen(kParty)) << "released away from the handle";
    ClickControl(chat, *party, CChannelChatWindow::kHandle);
    EXPECT_FALSE(chat.manager->IsWindowOpen(kParty)) << "a click on the handle docks it";
    EXPECT_FALSE(party->IsLocked()) << "docking clears the lock";

    // Reopening must bring the window back at its old place, since the expected position below is
    // still measured from the x and y read at the start.
    chat.manager->OpenWindowById(kParty, 0);
    ClickControl(chat, *party, CChannelChatWindow::kHandle, -30, -40);
    EXPECT_EQ(std::make_pair(party->m_X, party->m_Y), std::make_pair(x - 30, y - 40));
    EXPECT_EQ(party->GetControl(CChannelChatWindow::kHandle)->m_X, party->m_X + 22) << "the controls follow";
    EXPECT_TRUE(chat.manager->IsWindowOpen(kParty)) << "a drag does not dock";
    ClickControl(chat, *party, CChannelChatWindow::kHandle);
    EXPECT_FALSE(chat.manager->IsWindowOpen(kParty));
}

// Runs the same request without and with feature 191. Without it SetPlacement(false) must change
// nothing; with it the window moves to the main window and can be freed again.
TEST(ChannelChatWindows, SystemWindowAttachesAboveTheMainChatWindowWithFeature191) {
    for (bool feature : {false, true}) {
        // The set given here replaces the default features, so the first run has none of them on
        // and the second has 191 alone.
        ChatTestWorld chat(feature ? std::set<uint32_t>{191} : std::set<uint32_t>{});
        auto* system = chat.Window<CSystemChatWindow>(kSystem);
        const CUIBase* main = chat.manager->FindWindowById(2);
        ASSERT_NE(main, nullptr);
        const int x = system->m_X, y = system->m_Y;
        EXPECT_EQ(x + system->m_Width, ChatTestWorld::kScreenWidth) << "placed in the bottom-right corner";
        system->SetPlacement(false);
        if (!feature) {
            EXPECT_EQ(std::make_pair(system->m_X, system->m_Y), std::make_pair(x, y));
            EXPECT_TRUE(system->IsFree());
            continue;
        }
        EXPECT_FALSE(system->IsFree());
        EXPECT_EQ(system->m_X, main->m_X);
        // The lower edge lies 70 pixels below the main window's top, so the two overlap. With a
        // main window at y 500, the system window would end at 570.
        EXPECT_EQ(system->m_Y + system->m_Height, main->m_Y + 70);
        // Kept for the comparison after the window is freed, because SetPlacement changes the
        // height as well as the position.
        const int attachedHeight = system->m_Height;
        // The manager's relayout keeps it attached (its hook is the production one).
        chat.manager->RelayoutWindows();
        EXPECT_EQ(system->m_X, main->m_X);
        system->SetPlacement(true);
        EXPECT_TRUE(system->IsFree());
        EXPECT_GT(system->m_Height, attachedHeight) << "nine rows free, five attached";
        EXPECT_EQ(system->m_X + system->m_Width, ChatTestWorld::kScreenWidth);

        // Its own buttons attach it; a drag by the handle sets it free; a click on the handle never docks it.
        chat.manager->OpenWindowById(kSystem, 0);
        ClickControl(chat, *system, 15);
        EXPECT_FALSE(system->IsFree());
        EXPECT_EQ(system->m_X, main->m_X);
        // Only an unlocked window follows its handle, so without this the drag below would leave
        // the window attached.
        system->GetChatOption()->SetLocked(false);
        ClickControl(chat, *system, CChannelChatWindow::kHandle, -50, 0);
        EXPECT_TRUE(system->IsFree());
        ClickControl(chat, *system, CChannelChatWindow::kHandle);
        EXPECT_TRUE(chat.manager->IsWindowOpen(kSystem));
    }
}

// Presses and releases the left button at a point; the release's answer.
bool ClickAt(ChatTestWorld& chat, CChannelChatWindow& window, int x, int y) {
    chat.env.MoveMouse(x, y);
    window.OnLButtonDown();
    return window.OnLButtonUp();
}

// The click goes to the window that owns the popup, not to the popup, so it also tests that the
// window passes mouse input on. The point is 2 pixels inside the control's top left corner, and a
// missing control gives false without any click.
bool ClickPopupControl(ChatTestWorld& chat, CChannelChatWindow& window, const CUIBase& popup, int index) {
    const CUIControlBase* control = popup.GetControl(index);
    return control && ClickAt(chat, window, control->m_X + 2, control->m_Y + 2);
}

// Follows one popup through opening, ticking filters, unlocking and the two ways it closes: a
// press outside it and the loss of activation.
TEST(ChannelChatWindows, TheFilterPopupChoosesTheKindsShownAndItsLockFreesTheWindow) {
    ChatTestWorld chat;
    testsupport::RecordingSound sound;
    CChannelChatWindow* party = OpenParty(chat);
    CChatOption* options = party->GetChatOption();
    ASSERT_EQ(options->GetControlCount(), CChatOption::kBoxCount);
    EXPECT_TRUE(options->IsKindShown(1) && options->IsKindShown(5) && options->IsLocked());

    ClickControl(chat, *party, CChannelChatWindow::kOptionsButton);
    ASSERT_TRUE(options->IsVisible());
    // Comparing the whole list also shows that opening the party window played nothing, because
    // the recorder was already in place by then.
    EXPECT_EQ(sound.sounds, std::vector<std::string>{"click.wav"});
    EXPECT_EQ(options->m_Y + options->m_Height, party->m_Y) << "no room below the window: above it";

    // Sent while kind 0 is still unticked. After the tick the list must hold just the second line,
    // so a line is filtered when it arrives and a refused one does not come back when the filter
    // changes.
    CChatWindows::GetInstance()->BroadcastLine(0, "public before", 23);
    EXPECT_TRUE(ClickPopupControl(chat, *party, *options, CChatOption::kBoxKind0));
    EXPECT_TRUE(options->IsKindShown(0));
    EXPECT_EQ(sound.sounds.size(), 2u);
    CChatWindows::GetInstance()->BroadcastLine(0, "public after", 23);
    EXPECT_EQ(chat.Rows(kParty), std::vector<std::string>{"public after"});
    // Box 2 is the rank flag, box 10 the guild flag.
    EXPECT_TRUE(ClickPopupControl(chat, *party, *options, CChatOption::kBoxKind17));
    EXPECT_TRUE(options->IsKindShown(17));
    EXPECT_FALSE(options->IsKindShown(2));

    // A release inside the popup but off its boxes changes nothing.
    EXPECT_FALSE(
        ClickAt(chat, *party, options->m_X + options->m_Width - 2, options->m_Y + options->m_Height - 2));
    EXPECT_TRUE(options->IsVisible());

    // Checked before the click on the lock box; otherwise a frame that was resizable all along
    // would pass the check after it.
    ASSERT_FALSE(party->GetResizeFrame()->IsResizable());
    EXPECT_TRUE(ClickPopupControl(chat, *party, *options, CChatOption::kBoxLock));
    EXPECT_FALSE(party->IsLocked());
    EXPECT_TRUE(party->GetResizeFrame()->IsResizable()) << "the frame follows the lock";

    // A point near the top right of the 1024 by 768 screen, clear of the window and its popup.
    // Other tests use the same spot to close a popup.
    chat.env.MoveMouse(1000, 10);
    EXPECT_FALSE(party->OnLButtonDown()) << "a press outside closes the popup";
    EXPECT_FALSE(options->IsVisible());
    ClickControl(chat, *party, CChannelChatWindow::kOptionsButton);
    EXPECT_TRUE(options->IsVisible());
    party->OnDeactivate();
    EXPECT_FALSE(options->IsVisible());
}

// Each choice is made by reopening the popup and clicking one of its buttons: control 2 gives ten
// rows and control 4 gives one. The list grows or shrinks at the top, so the window's lower edge
// is the fixed reference.
TEST(ChannelChatWindows, TheLineCountPopupSizesTheListKeepingTheBottomEdge) {
    ChatTestWorld chat;
    testsupport::RecordingSound sound;
    CChannelChatWindow* party = OpenParty(chat);
    CUIChatWindowSize* popup = party->GetSizePopup();
    ASSERT_TRUE(popup->m_Openable);
    const int bottom = party->m_Y + party->m_Height;

    ClickControl(chat, *party, CChannelChatWindow::kPopupButton);
    ASSERT_TRUE(popup->IsVisible());
    const CUIControlBase* button = party->GetControl(CChannelChatWindow::kPopupButton);
    // ClickControl leaves the mouse at the button's centre, so these two sums are the mouse
    // position: the popup's left edge and its bottom edge meet there.
    EXPECT_EQ(popup->m_X, button->m_X + button->m_Width / 2);
    EXPECT_EQ(popup->m_Y + popup->m_Height, button->m_Y + button->m_Height / 2) << "its bottom at the mouse";
    EXPECT_TRUE(sound.sounds.empty()) << "the popup button itself is silent";

    EXPECT_TRUE(ClickPopupControl(chat, *party, *popup, 2));
    EXPECT_EQ(popup->m_LineCount, 10);
    EXPECT_EQ(sound.sounds, std::vector<std::string>{"click.wav"});
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(party->m_Y + party->m_Height, bottom);
    EXPECT_EQ(party->GetListBox()->GetVisibleRowCount(), 10);
    EXPECT_EQ(party->GetControl(CChannelChatWindow::kHandle)->m_Y + 20, bottom) << "the bottom row stays";

    // One line: the list loses its scroll bar.
    ClickControl(chat, *party, CChannelChatWindow::kPopupButton);
    EXPECT_TRUE(ClickPopupControl(chat, *party, *popup, 4));
    EXPECT_EQ(party->GetListBox()->GetVisibleRowCount(), 1);
    party->Draw();
    EXPECT_FALSE(party->GetChatList()->m_Shown);

    // A release on the popup off its buttons chooses nothing and closes it.
    ClickControl(chat, *party, CChannelChatWindow::kPopupButton);
    // The last pixel still inside the popup: with a left edge at 100 and a width of 50, that is x
    // 149. One more would lie outside the popup and test another case.
    EXPECT_FALSE(ClickAt(chat, *party, popup->m_X + popup->m_Width - 1, popup->m_Y + popup->m_Height - 1));
    EXPECT_EQ(popup->m_LineCount, 1);
    EXPECT_FALSE(popup->IsVisible());
}

// Takes the frame by its top right corner, first locked and then unlocked. Growing from there
// moves the top edge, so the bottom edge and the controls placed from it are what the checks
// measure.
TEST(ChannelChatWindows, AnUnlockedFrameResizesUpTo600By400AndALockedOneLetsThePressThrough) {
    ChatTestWorld chat;
    CChannelChatWindow* party = OpenParty(chat);
    const CUIFlexibleSizeWindow* frame = party->GetResizeFrame();
    ASSERT_NE(frame, nullptr);
    const int width = party->m_Width, height = party->m_Height;
    const int cornerX = frame->m_X + frame->m_Width - 2, cornerY = frame->m_Y + 1;
    chat.env.MoveMouse(cornerX, cornerY);
    EXPECT_FALSE(party->IsMouseOver()) << "locked: the press reaches the world";
    EXPECT_FALSE(party->OnLButtonDown());

    // Unlocks through the popup as a player would, then closes the popup with a press elsewhere,
    // so that the next press on the corner is meant for the frame alone.
    ClickControl(chat, *party, CChannelChatWindow::kOptionsButton);
    ASSERT_TRUE(ClickPopupControl(chat, *party, *party->GetChatOption(), CChatOption::kBoxLock));
    chat.env.MoveMouse(1000, 10);
    party->OnLButtonDown();
    ASSERT_FALSE(party->GetChatOption()->IsVisible());

    chat.env.MoveMouse(cornerX, cornerY);
    ASSERT_TRUE(party->OnLButtonDown());
    EXPECT_TRUE(party->IsResizing());
    // Asks for far more than is allowed. The bottom edge is at 768 - 25 = 743, so a mouse at y 5
    // would mean a height of about 738, and the window must stop at its maximum.
    chat.env.MoveMouse(1000, 5);
    EXPECT_TRUE(party->OnMouseMove());
    EXPECT_EQ(std::make_pair(party->m_Width, party->m_Height),
              std::make_pair(CChannelChatWindow::kMaxWidth, CChannelChatWindow::kMaxHeight));
    EXPECT_EQ(party->m_Y + party->m_Height, ChatTestWorld::kScreenHeight - 25) << "the bottom edge stays";
    const CUIControlListBox* list = party->GetListBox();
    // At the 600 by 400 maximum the list must measure 572 by 370. Its margins of 28 and 30 pixels
    // are fixed and do not scale with the window.
    EXPECT_EQ(std::make_pair(list->m_Width, list->m_Height),
              std::make_pair(party->m_Width - 28, party->m_Height - 30))
        << "the list keeps its margins";
    EXPECT_EQ(party->GetInputLine()->m_Y, party->m_Y + party->m_Height - 22);
    party->OnLButtonUp();
    EXPECT_FALSE(party->IsResizing());

    // A resize that loses the mouse to another window ends there.
    const CUIFlexibleSizeWindow* grown = party->GetResizeFrame();
    // The corner is worked out again because the frame has grown since cornerX and cornerY were
    // taken; the old point would no longer be on it.
    chat.env.MoveMouse(grown->m_X + grown->m_Width - 2, grown->m_Y + 1);
    ASSERT_TRUE(party->OnLButtonDown());
    party->OnDeactivate();
    // Aims at the corner the window had at its first size. If the resize were still active, this
    // move would shrink the window and the width check would fail.
    chat.env.MoveMouse(party->m_X + width, party->m_Y + party->m_Height - height);
    party->OnMouseMove();
    EXPECT_EQ(party->m_Width, CChannelChatWindow::kMaxWidth);
}

// The game frame's side of a press let through to the world.
struct WorldClicks final : testsupport::FakeTargeting {
    void ClickWorldUnderCursor() override { ++clicks; }
    int clicks = 0;
};

// A press on the chat text of an unlocked window does two things, one in the window and one in the
// world. The count tells whether the second took place, and the cases find the exact edge of the
// area where it does.
TEST(ChannelChatWindows, APressOnAnUnlockedWindowsChatTextAlsoClicksTheWorld) {
    ChatTestWorld chat;
    WorldClicks world;
    CChannelChatWindow* party = OpenParty(chat);
    const CUIControlListBox* list = party->GetListBox();
    ASSERT_NE(list, nullptr);
    const int border = party->GetResizeFrame()->m_BorderSize;
    const int midX = list->m_X + list->m_Width / 2, midY = list->m_Y + list->m_Height / 2;

    chat.env.MoveMouse(midX, midY);
    EXPECT_FALSE(party->OnLButtonDown()) << "locked: the window leaves the press to the game frame";
    EXPECT_EQ(world.clicks, 0);

    ClickControl(chat, *party, CChannelChatWindow::kOptionsButton);
    ASSERT_TRUE(ClickPopupControl(chat, *party, *party->GetChatOption(), CChatOption::kBoxLock));
    chat.env.MoveMouse(1000, 10);
    party->OnLButtonDown();
    ASSERT_FALSE(party->IsLocked());
    // The clicks that opened the popup, unticked the lock and closed the popup must not have
    // reached the world either.
    ASSERT_EQ(world.clicks, 0);

    // The last field is the number of world clicks expected from one press and release together,
    // so a value of 1 also rules out a second click on the release.
    struct Case {
        const char* where;
        int x, y;
        int clicks;
    };
    const CUIControlBase* handle = party->GetControl(CChannelChatWindow::kHandle);
    // The area starts exactly one border width in from the list's edge. With a list at x 10 and a
    // border of 4, x 14 clicks the world and x 13 does not.
    const Case cases[] = {
        {"the middle of the chat text", midX, midY, 1},
        {"just inside the list's border", list->m_X + border, list->m_Y + border, 1},
        {"on the list's border", list->m_X + border - 1, midY, 0},
        {"on the handle", handle->m_X + 2, handle->m_Y + 2, 0},
    };
    for (const Case& c : cases) {
        world.clicks = 0;
        chat.env.MoveMouse(c.x, c.y);
        party->OnLButtonDown();
        party->OnLButtonUp();
        EXPECT_EQ(world.clicks, c.clicks) << c.where;
    }

    // The system window only shows lines: its list keeps the press.
    chat.manager->OpenWindowById(kSystem, 0);
    auto* system = chat.Window<CChannelChatWindow>(kSystem);
    ASSERT_NE(system, nullptr);
    // Unlocked like the party window above, so that the lock can't be the reason why the world
    // gets no click.
    system->GetChatOption()->SetLocked(false);
    const CUIControlListBox* systemList = system->GetListBox();
    world.clicks = 0;
    chat.env.MoveMouse(systemList->m_X + systemList->m_Width / 2, systemList->m_Y + systemList->m_Height / 2);
    system->OnLButtonDown();
    EXPECT_EQ(world.clicks, 0);
}

// The chat world with the main chat window installed beside the channel windows.
struct MainAndPartyWindows {
    // The hook runs just before the world creates its window manager, the last moment at which an
    // added window class can still be among those it builds.
    static chattest::ChatWorldOptions WithMainWindow() {
        chattest::ChatWorldOptions options;
        options.beforeWindows = [](const std::string&) { InstallChatWindowClasses(); };
        return options;
    }

    ChatTestWorld chat{WithMainWindow()};
    CChatWindow* main = chat.Window<CChatWindow>(CChatWindow::kWindowId);
    CChannelChatWindow* party = chat.Window<CChannelChatWindow>(kParty);
};

// The main window borrows the party window's list and does not copy it: the two pointers must be
// equal, and the borrowed list must be moved to where the main window's own list sits.
TEST(ChannelChatWindows, TheMainWindowShowsAChannelsOwnListUnderItsTab) {
    MainAndPartyWindows windows;
    auto& [chat, main, party] = windows;
    ASSERT_NE(main, nullptr);
    CChatWindows::GetInstance()->BroadcastLine(1, "party line", 25);
    ASSERT_TRUE(main->SelectTab(1));
    EXPECT_EQ(main->GetTabListBox(), party->GetListBox());
    const CUIControlListBox* own = main->GetOwnList()->GetListBox();
    EXPECT_EQ(std::make_pair(party->GetListBox()->m_X, party->GetListBox()->m_Y),
              std::make_pair(own->m_X, own->m_Y));
    main->Show();
    // Drops what was drawn earlier, so a match below can only come from this one Draw.
    chat.env.batcher.Clear();
    main->Draw();
    const auto& texts = chat.env.batcher.texts;
    EXPECT_TRUE(
        std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.text == "party line"; }));
}

// One drag crosses two windows: the press goes to the main window, but once the party window has
// opened, the moves and the release go to the party window. Docking is decided at the release, not
// when the mouse enters the area.
TEST(ChannelChatWindows, ATabDraggedOutOpensItsWindowUnderTheMouseAndTheDockingAreaTakesItBack) {
    MainAndPartyWindows windows;
    auto& [chat, main, party] = windows;
    ASSERT_NE(main, nullptr);
    chat.manager->OpenWindowById(CChatWindow::kWindowId, 0);
    // The tab is dragged out with the main window's own lock off; the party window's lock is a
    // separate one.
    main->GetOptions()->SetLocked(false);
    const CUIControlBase* tab = main->GetControl(CChatWindow::kTabParty);
    const int x = tab->m_X + tab->m_Width / 2, y = tab->m_Y + tab->m_Height / 2;
    chat.env.MoveMouse(x, y);
    main->OnLButtonDown();
    chat.env.MoveMouse(x, y - 200);
    main->OnMouseMove();
    ASSERT_TRUE(chat.manager->IsWindowOpen(kParty));
    const CUIControlBase* handle = party->GetControl(CChannelChatWindow::kHandle);
    EXPECT_TRUE(IsMouseOverControl(handle)) << "opened with its handle under the mouse";
    EXPECT_FALSE(tab->m_Visible);

    // It follows the mouse until the release; dropped on the docking area it goes back in as a tab.
    chat.env.MoveMouse(x + 40, y - 230);
    party->OnMouseMove();
    EXPECT_TRUE(IsMouseOverControl(handle));
    const CUIControlBase* dock = main->GetControl(CChatWindow::kDockArea);
    chat.env.MoveMouse(dock->m_X + dock->m_Width / 2, dock->m_Y + dock->m_Height / 2);
    party->OnMouseMove();
    EXPECT_TRUE(chat.manager->IsWindowOpen(kParty)) << "still held";
    EXPECT_TRUE(party->OnLButtonUp());
    EXPECT_FALSE(chat.manager->IsWindowOpen(kParty));
    EXPECT_TRUE(tab->m_Visible);
    // Docking by a drop clears the lock, just as docking by a click on the handle does.
    EXPECT_FALSE(party->IsLocked());
}

}  // namespace

namespace {

// On a channel tab the main window's options button, lock and line count are the tab owner's: unticking
// the lock there frees the window, and the main window's own lock stays as it was.
TEST(ChannelChatWindows, OnAChannelTabTheOptionsAndLockAreTheTabOwners) {
    MainAndPartyWindows windows;
    auto& [chat, main, party] = windows;
    ASSERT_NE(main, nullptr);
    chat.manager->OpenWindowById(CChatWindow::kWindowId, 0);
    ASSERT_TRUE(main->SelectTab(1));
    const CUIControlBase* button = main->GetControl(CChatWindow::kOptionsButton);
    chat.env.MoveMouse(button->m_X + 2, button->m_Y + 2);
    main->OnLButtonDown();
    main->OnLButtonUp();
    CChatOption* shown = party->GetChatOption();
    ASSERT_TRUE(shown->IsVisible()) << "the party window's options";
    EXPECT_FALSE(main->GetOptions()->IsVisible());
    const CUIControlBase* lock = shown->GetControl(CChatOption::kBoxLock);
    chat.env.MoveMouse(lock->m_X + 2, lock->m_Y + 2);
    main->OnLButtonDown();
    main->OnLButtonUp();
    EXPECT_FALSE(party->IsLocked());
    // The two locks differ from here on, so the resizable frame below can only be following the
    // tab owner's lock.
    EXPECT_TRUE(main->GetOptions()->IsLocked());
    EXPECT_TRUE(main->GetResizeFrame()->IsResizable());
    chat.env.MoveMouse(1000, 10);
    main->OnLButtonDown();
    ASSERT_FALSE(shown->IsVisible());

    const int x = main->m_X, y = main->m_Y;
    const CUIControlBase* handle = main->GetControl(CChatWindow::kTabOwn);
    // Taken before the drag and reused after it. Once the window has moved up by 100, the same
    // spot on the handle is at hy - 100, which is where the second drag starts.
    const int hx = handle->m_X + 5, hy = handle->m_Y + 5;
    chat.env.MoveMouse(hx, hy);
    main->OnLButtonDown();
    chat.env.MoveMouse(hx, hy - 100);
    main->OnMouseMove();
    main->OnLButtonUp();
    EXPECT_EQ(std::make_pair(main->m_X, main->m_Y), std::make_pair(x, y - 100)) << "the tab's lock is off";

    // Back on the own tab the own lock holds the window again.
    ASSERT_TRUE(main->SelectTab(0));
    EXPECT_FALSE(main->GetResizeFrame()->IsResizable());
    chat.env.MoveMouse(hx, hy - 100);
    main->OnLButtonDown();
    chat.env.MoveMouse(hx, hy - 200);
    main->OnMouseMove();
    main->OnLButtonUp();
    // Had the second drag worked, the window would now be at y - 200. Staying at y - 100 shows
    // that changing the tab put the main window's own lock back in charge.
    EXPECT_EQ(main->m_Y, y - 100);
}

}  // namespace
