// The guild-founding, ticket, temple and style shop windows as the client builds them: the program's window
// classes, NPC menu setters and read functions, the local player beside the NPC, a style table on disk and
// a recording dispatcher for the sends.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "InteractionWiringReset.h"
#include "entity/ActorCacheManager.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "entity/ItemPetEntity.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/TableWriter.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "net/NetEntityLink.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "shell/MapLoginReceivers.h"
#include "support/FakeActorModel.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/NpcStyleLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CStyleTable.h"
#include "tables/EntityScript.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditControlTestEnv.h"
#include "windows/npc/CUINpcGuildManager.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/npc/CUIStyleShop.h"
#include "windows/npc/CUIStyleShopPet.h"
#include "windows/npc/CUITicketWindow.h"

namespace npcstyletest {
namespace {

using testsupport::FakeItemDisposer;

// A HalixID2 pairs a type with an id. The player is kPlayerType with 77 and the NPC kNpcType with
// 901. The broadcast test writes 77 into its bodies by hand, so a new player id in SetUp has to be
// carried over there.
constexpr uint32_t kPlayerType = 0x30100;
constexpr uint32_t kNpcType = 0x50031, kNpcId = 901;
// Given both to the NPC's script as its function code and to the ticket script as an attribute. A
// ticket is taken when the two agree, so the ticket test makes a foreign one with 13.
constexpr int32_t kNpcKind = 12;
constexpr uint32_t kTicket = 0x620001, kStyleItem = 0x630001, kPetItem = 0x640001;

// The cast keeps the low eight bits, and the count constructor gives a length of one even for
// B(0), which a string built from a C literal would lose.
std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}
// Lowest byte first, whatever the host's own byte order: 0x50031 becomes 31 00 05 00.
std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}
// 600 is 0x0258 and becomes 58 02. The argument is unsigned, so 0x8000 goes out as 00 80 without
// sign extension.
std::string Le16(uint16_t v) {
    return B(v & 0xFF) + B(v >> 8);
}

// Style.bin rows: key 0 rows are the styles, keyed rows the colours. A row applies to every race and sex
// (race value 1) or to none (0); its part values likewise for the pet kinds.
void AddStyleRow(testsupport::TableWriter& w, uint32_t key, int32_t order, const std::string& name,
                 int32_t price, int32_t race, int32_t part) {
    // The first argument of each call is the byte offset in the record. The name takes 50 bytes
    // from 58 and so ends right where the key begins at 108.
    auto& r = w.Add().I32(4, order).Text(58, 50, name).U32(108, key).I32(112, price);
    // Sixteen race values fill offsets 116 to 179, so the part values that follow start at 180.
    for (int i = 0; i < 16; ++i) r.I32(116 + 4 * i, race);
    for (int i = 0; i < 9; ++i) r.I32(180 + 4 * i, part);
}

// Fixture that puts one local player beside one NPC and registers its own members with
// process-wide services. Whatever SetUp installs as a pointer to a member has to be withdrawn in
// TearDown, or the next test would meet a dangling pointer.
class NpcStyleWindowsTest : public uitest::EditFixture {
protected:
    // The steps depend on each other: scripts and tables first, then the entities that use those
    // types, then the wiring, and last the window manager, the chat recorder and the receivers.
    void SetUp() override {
        EditFixture::SetUp();
        testsupport::WriteNpcStyleLayouts(env.dir.Path());
        env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));
        auto player = std::make_unique<PlayerScript>();
        player->m_ModelCode = 0x178000;
        scripts.RegisterScript(kPlayerType, std::move(player));
        auto npcScript = std::make_unique<NpcScript>();
        npcScript->m_FunctionCode = kNpcKind;
        scripts.RegisterScript(kNpcType, std::move(npcScript));
        // Hands out the address of a member, so TearDown sets it back to null before the fixture
        // is destroyed.
        EntityTemplateDb::SetScriptTable(&scripts);

        // Row order matters to the tests. Styles are numbered 0 to 2 as added, and colours are
        // counted through all keys in one run: red 0, blue 1, gold 2.
        testsupport::TableWriter w(CStyleTable::kRecordSize);
        AddStyleRow(w, 0, 0, "bob", 100, 1, 0);
        AddStyleRow(w, 0, 1, "braid", 200, 1, 0);
        AddStyleRow(w, 0, 2, "crest", 300, 1, 0);
        AddStyleRow(w, 1, 0, "red", 40, 1, 1);
        // The one row with race and part values of 0. It gives the colour arrows something to skip
        // and the pet preview a colour it must not put on.
        AddStyleRow(w, 1, 1, "blue", 50, 0, 0);
        AddStyleRow(w, 2, 0, "gold", 60, 1, 1);
        // A failed load ends SetUp here. GoogleTest then skips the test body but still runs
        // TearDown, where resetting the unique_ptrs that are still null does nothing.
        ASSERT_TRUE(styles.Load(w.WriteTo(env.dir.Join("data/Style.bin")).c_str()));

        // The script carries the matching NPC kind, so a ticket made from it fits this NPC unless
        // a test changes the attribute on the item itself.
        kit.AddScript(kTicket, CUITicketWindowBase::kTicketKind,
                      {{CUITicketWindowBase::kNpcKindAttribute, kNpcKind}}, "ticket");
        kit.AddScript(kStyleItem, 145, {}, "style item");
        kit.AddScript(kPetItem, 66, {}, "pet");
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        const HalixID2 key(kPlayerType, 77);
        const D3DXVECTOR3 at(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        // Setup gives the player its key, which the local-player registration below reads back
        // through GetID, so it has to come first.
        me.Setup(&key, "Me", &at, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&me);
        world.graph.SetLocalPlayerKey(me.GetID());
        // Covers the dearest choice in the table, crest with gold at 300 + 60 = 360. The tests
        // about refusal set their own amount.
        me.GetStats()->m_Money = 1000;
        // The player's own look is style 1 with colour key 2, row 0, that is braid with gold. The
        // buying tests compare against it and expect its values to fill in for a part that was not
        // chosen.
        me.SetLookValueB(1);
        me.SetStyleColour(2, 0);
        // The NPC is 300 units away along one axis and 400 along the other, which puts it 500 from
        // the player.
        world.Add(kNpcType, kNpcId, {1300, 0, 1400});
        NetEntityLink::Install(&sceneLink);

        // Window classes, item hooks and message functions are shared by the whole process. They
        // are emptied before installing, so that nothing an earlier test left behind takes part in
        // this one.
        CUIWindowMgr::ClearWindowClasses();
        GetItemSlotHooks() = ItemSlotHooks{};
        InstallItemWiring();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        items = std::make_unique<FakeItemDisposer>();
        ResetMessageFunctions();
        InstallMessageReaders();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        // The client's receivers of the player-state and guild messages.
        receivers = std::make_unique<MapLoginReceivers>();
    }
    // Undoes SetUp roughly backwards: the objects that react to messages and windows go first,
    // while the wiring, the player and the tables they may reach are still in place.
    void TearDown() override {
        // Test items live in members of this class, while the mouse is reached through env. The
        // pointer is dropped before those items go.
        env.mouse.SetHeldItem(nullptr);
        receivers.reset();
        chat.reset();
        windows.reset();
        items.reset();
        interactiontest::ResetInteractionWiring();
        ClearNpcServiceWindows();
        NetEntityLink::Install(nullptr);
        // The graph was given the address of the member me, so the entry is taken out while me
        // still exists.
        world.graph.RemoveEntity(&me);
        world.graph.SetLocalPlayerKey(HalixID2());
        HalixItemSlotManager::SetLocal(nullptr);
        EntityTemplateDb::SetScriptTable(nullptr);
        ResetMessageFunctions();
        EditFixture::TearDown();
    }

    // Opens a service window at the NPC and returns it as its concrete class, or null when the id
    // leads to another class, so callers assert on the result. The manager keeps the object after
    // closing: tests go on reading the pointer, and reopening the guild window serves the same
    // one.
    template <class Window>
    Window* OpenAtNpc(int32_t id) {
        // A GoogleTest ASSERT needs a function returning void, so this helper can only record the
        // failure and leave stopping to the caller.
        EXPECT_TRUE(OpenNpcServiceWindow(*windows, id, HalixID2(kNpcType, kNpcId), 0, true, false));
        return dynamic_cast<Window*>(windows->FindWindowById(id));
    }
    // Places the mouse on the middle of the control before telling the window of the move. A
    // control at x 100 with width 20 is hit at 110. A missing control ends this helper alone, and
    // its caller runs on in a test already marked as failed.
    void Over(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        window.OnMouseMove();
    }
    // Moves first, so that press and release both happen with the mouse on the control.
    void Click(CUIBase& window, int control) {
        Over(window, control);
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    // A drop is a release with an item already on the mouse and no press before it. The hand is
    // emptied afterwards whether or not the window took the item, so tests look at the window to
    // learn the outcome.
    void Drop(CUIBase& window, HalixItem* item, int control) {
        env.mouse.SetHeldItem(item);
        Over(window, control);
        window.OnLButtonUp();
        env.mouse.SetHeldItem(nullptr);
    }
    // Swapping empties the record, so a result holds just what was sent since the previous call,
    // and an empty one proves that the last step sent nothing.
    std::vector<FakeItemDisposer::Sent> TakeSent() {
        std::vector<FakeItemDisposer::Sent> out;
        out.swap(items->sent);
        return out;
    }
    // Tells the newest line, not whether it is new. A test that expects the same text twice clears
    // chat->lines in between, or the old line would satisfy it.
    std::string LastLine() const { return chat->lines.empty() ? "(none)" : chat->lines.back(); }

    testsupport::FlatEntityWorld world;
    testsupport::ScopedFeatures features{{43, 1}, {44, 1}, {93, 0}, {128, 1}, {164, 1}};
    itemtest::ItemTestKit kit;
    // The expected chat lines are the letter T and a text id from this list, as 5604 appears as
    // T5604.
    itemtest::ScopedTexts texts{1101, 3305, 5600, 5601,    5602,    5603,
                                5604, 5605, 5607, 1500288, 1901104, 1905302};
    // Declared before styles, which receives its address, so it is built earlier and destroyed
    // later than the table that refers to it.
    CEntityScriptTable scripts{""};
    CStyleTable styles{&scripts};
    HalixItemSlotManager slots;
    SceneNetEntityLink sceneLink;
    CPlayer me;
    std::unique_ptr<FakeItemDisposer> items;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    std::unique_ptr<MapLoginReceivers> receivers;
};

// The body is 18 bytes of name and 8 of NPC key, 26 in all, and the quest form adds 4 more. The
// field has a fixed length, so the key starts at offset 18 for every name.
TEST(GuildFoundBody, TheNameFillsAnEighteenByteFieldCutAtSeventeenBytes) {
    const HalixID2 npc(0x50031, 901);
    const std::string key = Le32(0x50031) + Le32(901);
    // A short name padded with 13 zeros, one of exactly 17 letters, and one of 22 letters that
    // loses its last five. The final byte stays zero in all three.
    const struct {
        std::string name, field;
    } cases[] = {
        {"Lions", "Lions" + std::string(13, '\0')},
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ" + std::string(1, '\0')},
        {"ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOPQ" + std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildGuildFoundBody(c.name, npc), c.field + key) << c.name;
        // The signed -2 goes out in two's complement as FE FF FF FF.
        EXPECT_EQ(BuildGuildFoundQuestBody(c.name, npc, -2), c.field + key + Le32(0xFFFFFFFE)) << c.name;
    }
}

TEST_F(NpcStyleWindowsTest, TheGuildWindowSendsTheTypedNameOnOkAndNothingOnCancel) {
    auto* guild = OpenAtNpc<CUINpcGuildManager>(CUINpcGuildManager::kWindowId);
    ASSERT_NE(guild, nullptr);
    // A window that refuses to stay open only asks to be closed. Opening therefore still succeeds,
    // and the refusal shows once the manager works through its close requests.
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUINpcGuildManager::kWindowId))
        << "a rank below 3 may not found a guild";
    // The rank is looked at on opening, so it is set first and the window opened anew.
    me.SetGuildRank(3);
    OpenAtNpc<CUINpcGuildManager>(CUINpcGuildManager::kWindowId);
    windows->ProcessCloseRequests();
    ASSERT_TRUE(windows->IsWindowOpen(CUINpcGuildManager::kWindowId));
    EXPECT_EQ(guild->GetFee(), CUINpcGuildManager::kUnknownFee) << "no reserved-value table here";
    auto* box = dynamic_cast<CUIControlEditBox*>(guild->GetControl(CUINpcGuildManager::kNameEdit));
    // The control and the edit box inside it are separate objects, and the text goes to the inner
    // one, so both must exist.
    ASSERT_TRUE(box && box->GetEditControl());

    box->GetEditControl()->SetText("Lions");
    Click(*guild, CUINpcGuildManager::kRegister);
    ASSERT_NE(guild->GetDialog(), nullptr);
    // Setting the result stands in for pressing the dialog's button. The guild window notices it
    // in its next Update, which also lets the dialog go.
    guild->GetDialog()->SetResult(CUIChildDlg::kCancel);
    guild->Update(0.0f);
    EXPECT_EQ(guild->GetDialog(), nullptr);
    EXPECT_TRUE(TakeSent().empty()) << "cancel sends nothing";

    // The name is not typed again: cancelling left it in the box, and the request below carries
    // it.
    guild->OpenConfirmDialog();
    guild->GetDialog()->SetResult(CUIChildDlg::kOk);
    guild->Update(0.0f);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, CUINpcGuildManager::kFoundRequest);
    EXPECT_EQ(sent[0].body, BuildGuildFoundBody("Lions", HalixID2(kNpcType, kNpcId)));
    char left[64] = {};
    box->GetText(left);
    EXPECT_STREQ(left, "") << "the box is emptied after the request";
    // A founded guild also closes its window through a close request, so the check has to come
    // after this call.
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUINpcGuildManager::kWindowId));
}

TEST_F(NpcStyleWindowsTest, ATicketIsTakenOnlyWhenItFitsTheNpcAndIsUsedWithTheNpcKey) {
    auto* window = OpenAtNpc<CUITicketWindow2>(CUITicketWindow2::kWindowId);
    ASSERT_NE(window, nullptr);
    // The arguments after the type are the item id, the bag and the place in it, which return in
    // the request as Le32(32), B(1) and B(3).
    HalixItem* first = kit.Put(slots, kTicket, 31, 1, 2);
    HalixItem* second = kit.Put(slots, kTicket, 32, 1, 3);
    HalixItem* foreign = kit.Put(slots, kTicket, 33, 1, 4);
    // Set on this one item, so the other two tickets keep the script's value of 12 while this one
    // asks for 13.
    foreign->SetAttribute(CUITicketWindowBase::kNpcKindAttribute, kNpcKind + 1);

    Click(*window, CUITicketWindow2::kUse);
    EXPECT_TRUE(TakeSent().empty()) << "no ticket, nothing to use";
    Drop(*window, foreign, CUITicketWindow2::kCell);
    EXPECT_EQ(window->GetTicket(), nullptr) << "another NPC's ticket";
    Drop(*window, first, CUITicketWindow2::kCell);
    EXPECT_EQ(window->GetTicket(), first);
    Drop(*window, second, CUITicketWindow2::kCell);
    EXPECT_EQ(window->GetTicket(), second);
    EXPECT_FALSE(first->IsInUse()) << "the replaced ticket is free again";
    EXPECT_TRUE(second->IsInUse());

    Click(*window, CUITicketWindow2::kUse);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1414);
    // Ticket type and id, its bag and place, then the NPC's full key: 18 bytes. The temple and
    // style shop requests name the NPC by id alone.
    EXPECT_EQ(sent[0].body, Le32(kTicket) + Le32(32) + B(1) + B(3) + Le32(kNpcType) + Le32(kNpcId));
    EXPECT_TRUE(slots.IsRequestPending());

    Drop(*window, first, CUITicketWindow2::kCell);
    EXPECT_EQ(window->GetTicket(), second) << "nothing is taken while the request waits";
    // Closing lets go of the ticket even though its request has not been answered.
    windows->CloseWindowById(CUITicketWindow2::kWindowId);
    EXPECT_EQ(window->GetTicket(), nullptr);
}

// The ticket window follows its title bar to the mouse without snapping to the screen edges; the
// temple window snaps.
TEST_F(NpcStyleWindowsTest, OnlyTheTempleWindowSnapsToTheScreenEdgesWhenDragged) {
    // Drags by control 0, the title bar. The mouse has to end as far from the window's corner as
    // it was when it grabbed: with the corner at 100 and the bar's middle at 180 the offset is 80,
    // so a target of 4 needs the mouse at 84. The offsets are taken before the move, while the
    // window is still in its old place.
    const auto dragTo = [&](CUIBase& window, int x, int y) {
        Over(window, 0);
        window.OnLButtonDown();
        const CUIControlBase* title = window.GetControl(0);
        const int grabX = title->m_X + title->m_Width / 2 - window.m_X;
        const int grabY = title->m_Y + title->m_Height / 2 - window.m_Y;
        MoveMouse(x + grabX, y + grabY);
        window.OnMouseMove();
        window.OnLButtonUp();
    };
    auto* ticket = OpenAtNpc<CUITicketWindow>(CUITicketWindow::kWindowId);
    ASSERT_NE(ticket, nullptr);
    // The same target is used for both windows. At 4 and 5 pixels from the edges the ticket window
    // stays put, while the temple window jumps to 0, 0.
    dragTo(*ticket, 4, 5);
    EXPECT_EQ(ticket->m_X, 4);
    EXPECT_EQ(ticket->m_Y, 5);
    windows->CloseWindowById(CUITicketWindow::kWindowId);
    auto* temple = OpenAtNpc<CUIWarterTemple_Enter>(CUIWarterTemple_Enter::kWindowId);
    ASSERT_NE(temple, nullptr);
    dragTo(*temple, 4, 5);
    EXPECT_EQ(temple->m_X, 0);
    EXPECT_EQ(temple->m_Y, 0);
}

TEST_F(NpcStyleWindowsTest, TheTempleAsksForItsFeeAndAnErrorAnswerClosesIt) {
    auto* temple = OpenAtNpc<CUIWarterTemple_Enter>(CUIWarterTemple_Enter::kWindowId);
    ASSERT_NE(temple, nullptr);
    me.GetStats()->m_Money = 99999;
    // One coin below the fee of 100000. The exact amount is enough, as the click further down
    // shows.
    EXPECT_FALSE(temple->RequestEnter());
    EXPECT_EQ(LastLine(), "T1905302");
    EXPECT_TRUE(TakeSent().empty());
    me.GetStats()->m_Money = 100000;
    // The temple's buttons make no click of their own.
    testsupport::RecordingSound sound;
    Click(*temple, CUIWarterTemple_Enter::kEnter);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1824);
    // The NPC's id without its type, followed by four zero bytes.
    EXPECT_EQ(sent[0].body, Le32(kNpcId) + Le32(0));

    // Deliver plays a server message with the given id and body. This answer closes the window at
    // once, with no ProcessCloseRequests in between.
    FakeItemDisposer::Deliver(0x1824, B(12));
    EXPECT_FALSE(windows->IsWindowOpen(CUIWarterTemple_Enter::kWindowId));
    // Each close button shuts the window, so it is opened afresh for the second one.
    for (const int close : {CUIWarterTemple_Enter::kClose, CUIWarterTemple_Enter::kClose2}) {
        temple = OpenAtNpc<CUIWarterTemple_Enter>(CUIWarterTemple_Enter::kWindowId);
        ASSERT_NE(temple, nullptr);
        Click(*temple, close);
        EXPECT_FALSE(windows->IsWindowOpen(CUIWarterTemple_Enter::kWindowId)) << close;
    }
    // Covers the enter click and both close clicks, since the recorder was made before the first
    // of them.
    EXPECT_TRUE(sound.sounds.empty());
}

TEST_F(NpcStyleWindowsTest, StyleArrowsWrapAndColourArrowsSkipRowsOfOtherRaces) {
    auto* shop = OpenAtNpc<CUIStyleShop>(CUIStyleShop::kWindowId);
    ASSERT_NE(shop, nullptr);
    // Nothing is chosen yet, and a step back from there already lands on the last of the three
    // styles, number 2.
    shop->StepStyle(-1);
    EXPECT_EQ(shop->GetChosenStyle(), 2) << "before the first comes the last";
    shop->StepStyle(1);
    EXPECT_EQ(shop->GetChosenStyle(), 0);

    // Flat colours: key 1 red (0), blue (1, not for this race), key 2 gold (2).
    shop->StepColour(1);
    EXPECT_EQ(shop->GetChosenColour(), 0);
    // The next row would be blue at 1, but its race value is 0, so the step goes on to gold at 2.
    shop->StepColour(1);
    EXPECT_EQ(shop->GetChosenColour(), 2) << "blue does not apply";
    shop->StepColour(1);
    EXPECT_EQ(shop->GetChosenColour(), 0) << "past the last comes the first";
    // Wrapping works backwards too: from 0 the step goes to the end of the list, where gold
    // applies and is taken at once.
    shop->StepColour(-1);
    EXPECT_EQ(shop->GetChosenColour(), 2);
}

// A held turn or zoom ends with the release, wherever over the window the button is let go.
TEST_F(NpcStyleWindowsTest, AHeldTurnOrZoomStopsWhenReleasedOnOrOffItsButton) {
    auto* shop = OpenAtNpc<CUIStyleShop>(CUIStyleShop::kWindowId);
    ASSERT_NE(shop, nullptr);
    // Control numbers of the four buttons in the shop's layout.
    constexpr int kTurnUp = 14, kTurnDown = 15, kZoomIn = 16, kZoomOut = 17;
    double now = 100.0;
    // The clock is captured by reference and moves on 0.15 with every call, so time never stands
    // still between frames. That is enough for one zoom step per frame: two frames give two steps.
    const auto frame = [&] { shop->StepCamera(now += 0.15); };
    for (const int held : {kTurnUp, kTurnDown, kZoomIn, kZoomOut}) {
        // Writing int{...} gives both elements the same type, which a braced list in a range-for
        // needs. With four buttons and two places of release the body runs eight times.
        for (const int releasedOn : {held, int{CUIStyleShop::kPicture}}) {
            // Zoomed in by two steps first, so that zooming out has room.
            shop->ResetPreview();
            Over(*shop, kZoomIn);
            shop->OnLButtonDown();
            frame();
            frame();
            shop->OnLButtonUp();
            ASSERT_EQ(shop->GetZoomSteps(), 2);

            Over(*shop, held);
            shop->OnLButtonDown();
            frame();
            Over(*shop, releasedOn);
            shop->OnLButtonUp();
            const float turn = shop->GetTurn();
            const int steps = shop->GetZoomSteps();
            // The preview starts from turn 0 and two zoom steps. Comparing both values as a pair
            // lets one check serve the turn and the zoom buttons alike.
            EXPECT_NE(std::make_pair(turn, steps), std::make_pair(0.0f, 2)) << held << " moved while held";
            // Two more frames with no button down. A hold that outlived the release would show
            // here as a further turn or step.
            frame();
            frame();
            EXPECT_FLOAT_EQ(shop->GetTurn(), turn) << "held " << held << ", released on " << releasedOn;
            EXPECT_EQ(shop->GetZoomSteps(), steps) << "held " << held << ", released on " << releasedOn;
        }
    }
}

TEST_F(NpcStyleWindowsTest, TheStyleShopBuysOnlyANewLookItCanPayFor) {
    auto* shop = OpenAtNpc<CUIStyleShop>(CUIStyleShop::kWindowId);
    ASSERT_NE(shop, nullptr);
    Click(*shop, 12);
    EXPECT_EQ(LastLine(), "T5604") << "nothing chosen is the own look";

    // The player's own style (1) and colour (key 2, row 0): still the own look.
    shop->StepStyle(1);
    // The first step chooses style 0 and this one style 1. The two colour steps go to red and then
    // past blue to gold, which completes the player's own look.
    shop->StepStyle(1);
    shop->StepColour(1);
    shop->StepColour(1);
    ASSERT_EQ(shop->GetChosenStyle(), 1);
    ASSERT_EQ(shop->GetChosenColour(), 2);
    // The same refusal is expected again, so the earlier line must not be left to satisfy the
    // check.
    chat->lines.clear();
    Click(*shop, 12);
    EXPECT_EQ(LastLine(), "T5604");
    EXPECT_TRUE(TakeSent().empty());

    // A new colour only: the player's style goes along; the price is the colour's.
    shop->ResetPreview();
    shop->StepColour(1);
    // The price is read after a Draw in both places of this test. Keep that order when adding a
    // check on GetCost.
    shop->Draw();
    EXPECT_EQ(shop->GetCost(), 40);
    Click(*shop, 12);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, CUIStyleShop::kBuyRequest);
    // NPC id, colour key 1, row 0, and the player's own style 1 in 16 bits. Sending the style that
    // was not chosen keeps the purchase from changing it.
    EXPECT_EQ(sent[0].body, Le32(kNpcId) + B(1) + B(0) + Le16(1));

    // Style 2 and red cost 340; one coin short is refused with text 5602.
    shop->StepStyle(-1);
    shop->Draw();
    // Stepping back from no style gives crest at 300, and red at 40 is still chosen.
    ASSERT_EQ(shop->GetCost(), 340);
    me.GetStats()->m_Money = 339;
    Click(*shop, 12);
    EXPECT_EQ(LastLine(), "T5602");
    EXPECT_TRUE(TakeSent().empty());

    FakeItemDisposer::Deliver(0x1A0C, B(7));
    EXPECT_EQ(LastLine(), "T5605");
    chat->lines.clear();
    FakeItemDisposer::Deliver(0x1A0C, B(99));
    // A result code without a text of its own gives two general lines, in this order. The whole
    // list is compared, so a missing or extra line fails.
    EXPECT_EQ(chat->lines, (std::vector<std::string>{"T5601", "T5603"}));
}

TEST_F(NpcStyleWindowsTest, AStyleItemRefusalHoldsTheBagsUntilTheWindowClosesAndASuccessUsesItUp) {
    // The last argument is the stack size. With two pieces the item outlives one use, and the
    // pointer can still be read at the end of the test.
    HalixItem* item = kit.Put(slots, kStyleItem, 41, 1, 5, 2);
    ASSERT_TRUE(slots.TryUseStyleShopItem(item));
    auto* window = dynamic_cast<CUIStyleShopItem*>(windows->FindWindowById(CUIStyleShopItem::kWindowId));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(windows->IsWindowOpen(CUIStyleShopItem::kWindowId));
    EXPECT_EQ(window->GetItem(), item);
    EXPECT_TRUE(item->IsInUse());

    window->StepStyle(1);
    Click(*window, 9);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, CUIStyleShopItem::kUseRequest);
    // Item type and id, bag 1, place 5, then the look: the player's own colour key 2 and row 0,
    // and the chosen style 0. The B(2) is the colour key, not the stack size, although both are 2
    // here.
    EXPECT_EQ(sent[0].body, Le32(kStyleItem) + Le32(41) + B(1) + B(5) + B(2) + B(0) + Le16(0));
    EXPECT_TRUE(slots.IsRequestPending());

    const struct {
        int code;
        const char* line;
    } refusals[] = {{13, "T1101"}, {14, "T3305"}, {8, "T5607"}};
    // All three refusals answer the same single request, which works because none of them ends it.
    for (const auto& r : refusals) {
        FakeItemDisposer::Deliver(0x1A1D, B(r.code));
        EXPECT_EQ(LastLine(), r.line) << r.code;
        EXPECT_TRUE(slots.IsRequestPending()) << "a refusal holds the request, code " << r.code;
        EXPECT_TRUE(windows->IsWindowOpen(CUIStyleShopItem::kWindowId));
    }
    Click(*window, 9);
    EXPECT_TRUE(TakeSent().empty()) << "no second try while the window stays open";
    // Until then the item stays in use and the request pending. Both must be cleared before
    // TryUseStyleShopItem can start over below.
    windows->CloseWindowById(CUIStyleShopItem::kWindowId);
    EXPECT_FALSE(slots.IsRequestPending()) << "closing the window frees the bags";
    EXPECT_FALSE(item->IsInUse());

    // An empty reply reads as result 0: the style is bought.
    ASSERT_TRUE(slots.TryUseStyleShopItem(item));
    ASSERT_TRUE(windows->IsWindowOpen(CUIStyleShopItem::kWindowId));
    window->StepStyle(1);
    Click(*window, 9);
    ASSERT_EQ(TakeSent().size(), 1u);
    FakeItemDisposer::Deliver(0x1A1D, std::string());
    EXPECT_EQ(LastLine(), "T5600");
    EXPECT_FALSE(windows->IsWindowOpen(CUIStyleShopItem::kWindowId));
    // One of the two pieces is used up, and the rest is free for another use.
    EXPECT_EQ(item->GetCurStack(), 1);
    EXPECT_FALSE(item->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
}

TEST_F(NpcStyleWindowsTest, TheStyleBroadcastRestylesThePlayerItNames) {
    // Player type and id, colour key 1, row 0, then the style in 16 bits: 12 bytes. The old style
    // 1 is kept as the previous look value.
    FakeItemDisposer::Deliver(0x1A0D, Le32(kPlayerType) + Le32(77) + B(1) + B(0) + Le16(2));
    EXPECT_EQ(me.GetLookValueB(), 2);
    EXPECT_EQ(me.GetStyleColour()[0], 1);
    EXPECT_EQ(me.GetStyleColour()[1], 0);
    EXPECT_EQ(me.GetLookValueBPrevious(), 1);
    EXPECT_EQ(LastLine(), "T5600") << "the local player's own purchase";

    chat->lines.clear();
    // 0x8000 read as a signed 16-bit number is -32768.
    FakeItemDisposer::Deliver(0x1A0D, Le32(kPlayerType) + Le32(77) + B(1) + B(0) + Le16(0x8000));
    EXPECT_EQ(me.GetLookValueB(), 2) << "a negative style is dropped";
    FakeItemDisposer::Deliver(0x1A0D, Le32(kPlayerType) + Le32(78) + B(1) + B(0) + Le16(2));
    // Four of the twelve bytes, so the player's id is already missing. The empty chat checked next
    // answers for all three of these messages.
    FakeItemDisposer::Deliver(0x1A0D, Le32(kPlayerType));
    EXPECT_TRUE(chat->lines.empty()) << "an unknown player and a cut body change nothing";
}

TEST_F(NpcStyleWindowsTest, ThePetStyleShopColoursOnlyAPetItemAndItsReplySetsOption60) {
    auto* shop = OpenAtNpc<CUIStyleShopPet>(CUIStyleShopPet::kWindowId);
    ASSERT_NE(shop, nullptr);
    shop->StepColour(1);
    EXPECT_EQ(shop->GetChosenColour(), -1) << "no pet item";
    EXPECT_FALSE(chat->lines.empty()) << "item-pet result 33";

    // The reply names the pet item; only a success ends the item request.
    HalixItem* pet = kit.Put(slots, kPetItem, 51, 1, 6);
    // Puts a request in the waiting state, so that the replies below have something to end or
    // leave alone.
    slots.SendPlainRequest(0x0116, "x", 1);
    // The last two bytes are the row and then the key, the reverse of the style broadcast, where
    // the key comes first. Result 5 must leave both the option and the waiting request untouched.
    FakeItemDisposer::Deliver(0x0116, B(5) + Le32(kPetItem) + Le32(51) + B(1) + B(6) + B(1) + B(2));
    EXPECT_TRUE(slots.IsRequestPending());
    EXPECT_EQ(pet->GetOption(CUIStyleShopPet::kColourOption), 0);
    chat->lines.clear();
    FakeItemDisposer::Deliver(0x0116, B(0) + Le32(kPetItem) + Le32(51) + B(1) + B(6) + B(1) + B(2));
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(pet->GetOption(CUIStyleShopPet::kColourOption), 2 * 256 + 1) << "key x 256 + row";
    EXPECT_EQ(LastLine(), "T5600");
    // Id 52 is not the pet's 51 although the place is the same. Had it been applied, the option
    // would read 1 * 256 + 0 = 256.
    FakeItemDisposer::Deliver(0x0116, B(0) + Le32(kPetItem) + Le32(52) + B(1) + B(6) + B(0) + B(1));
    EXPECT_EQ(pet->GetOption(CUIStyleShopPet::kColourOption), 2 * 256 + 1) << "another item is not this one";
}

TEST_F(NpcStyleWindowsTest, ThePetPreviewWearsTheItemsGrowthStageTypeAndColour) {
    constexpr uint32_t kPetScriptType = 0x3E0001;
    auto script = std::make_unique<PetAsItemScript>();
    script->m_Type = kPetScriptType;
    script->m_PetAbility = 1;  // the kind index of pet items of kind 66
    scripts.RegisterScript(kPetScriptType, std::move(script));
    // The factory lives only as long as the test body, while the shop lives until TearDown. The
    // preview therefore has to be removed by hand before the end.
    CEntityFactory factory{0.1f};
    auto* shop = OpenAtNpc<CUIStyleShopPet>(CUIStyleShopPet::kWindowId);
    ASSERT_NE(shop, nullptr);
    HalixItem* item = kit.Put(slots, kPetItem, 61, 1, 7);
    item->SetOption(CUIStyleShopPet::kVariantOption, 2);
    // 513 splits into key 2 (513 / 256) and row 1 (the remainder). The table has no second row
    // under key 2: what is checked is the split, not the colour itself.
    item->SetOption(CUIStyleShopPet::kColourOption, 2 * 256 + 1);
    env.mouse.SetHeldItem(item);
    ASSERT_TRUE(shop->TakeHeldPetItem());
    // The preview is an ordinary entity in the same graph as the player, and the shop gives out
    // its key rather than a pointer.
    auto* preview = dynamic_cast<ItemPetEntity*>(world.graph.FindEntity(shop->GetPreviewKey()));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPetItemType(), kPetItem);
    EXPECT_EQ(preview->GetPetKindIndex(), 1);
    EXPECT_EQ(preview->GetWornKind(), 2) << "the colour key of option 60";
    EXPECT_EQ(preview->GetWornIndex(), 1) << "its row";
    ASSERT_NE(preview->GetStats(), nullptr);
    EXPECT_EQ(preview->GetStats()->m_Level, 3) << "the growth stage is option 41 + 1";
    shop->RemovePreviewPet();  // while the factory that made it lives
}

// Once its model has loaded the preview puts on its growth stage and, where the colour row applies to the
// pet's kind, its colour; once only. The equipment manager's pet parts are the neighbour recorded here.
TEST_F(NpcStyleWindowsTest, ThePetPreviewPutsOnItsStageAndColourOnceItsModelLoads) {
    constexpr uint32_t kPetScriptType = 0x3E0001;
    auto script = std::make_unique<PetAsItemScript>();
    script->m_Type = kPetScriptType;
    script->m_PetAbility = 1;
    script->m_Text4 = "model_pet";
    scripts.RegisterScript(kPetScriptType, std::move(script));
    testsupport::FakeActorModel model;
    ActorCacheManager cache{false};
    cache.SuspendLoading(true, false);  // models load at once
    EntityTemplateDb db{nullptr};
    // Locals are destroyed in reverse order, so the factory goes first and the model, declared
    // before the cache, goes last.
    CEntityFactory factory{0.1f};

    ItemPetHooks& hooks = GetItemPetHooks();
    // Both hooks must have been filled by the installed wiring. This has to be checked before they
    // are replaced, since the recorders would hide a missing one.
    ASSERT_TRUE(hooks.changePartVariant.IsSet());
    ASSERT_TRUE(hooks.changeStyle.IsSet());
    // Puts the shared hooks back on every way out of the test, a failed ASSERT included. The first
    // member refers to the live hooks and the second is a copy taken before they are overwritten.
    struct Restore {
        ItemPetHooks& hooks;
        const ItemPetHooks saved;
        ~Restore() { hooks = saved; }
    } restore{hooks, hooks};
    std::vector<std::string> calls;
    // Writes each call as one string, such as "variant 0 -1>3 pet item", so that arguments, order
    // and number of calls are all compared at once.
    hooks.changePartVariant = [&](int32_t part, HalixActorInst* m, int32_t from, int32_t to,
                                  const CItemScript* item) {
        calls.push_back("variant " + std::to_string(part) + " " + std::to_string(from) + ">" +
                        std::to_string(to) + (item && item->Kind() == 66 ? " pet item" : " no item") +
                        (m ? "" : " no model"));
    };
    hooks.changeStyle = [&](int32_t part, HalixActorInst*, int32_t fromRow, int32_t fromTab, int32_t toRow,
                            int32_t toTab) {
        calls.push_back("style " + std::to_string(part) + " " + std::to_string(fromRow) + "," +
                        std::to_string(fromTab) + ">" + std::to_string(toRow) + "," + std::to_string(toTab));
    };

    auto* shop = OpenAtNpc<CUIStyleShopPet>(CUIStyleShopPet::kWindowId);
    ASSERT_NE(shop, nullptr);
    // The part goes from -1, nothing worn, to option value 2 + 1 = 3. Gold arrives as row 0 of tab
    // 1, the tab being one less than the colour key. Blue is 257, key 1 and row 1, and its part
    // values of 0 keep the style call away.
    const struct {
        int32_t colour;
        std::vector<std::string> calls;
    } cases[] = {
        {2 * 256 + 0, {"variant 0 -1>3 pet item", "style 0 -1,-1>0,1"}},  // gold: every pet kind
        {1 * 256 + 1, {"variant 0 -1>3 pet item"}},                       // blue: no pet kind
        {0, {"variant 0 -1>3 pet item"}},                                 // no colour
    };
    uint32_t id = 61;
    for (const auto& c : cases) {
        // Ids 61, 62 and 63 go to places 7, 8 and 9, so no case puts its item on top of an earlier
        // one.
        HalixItem* item = kit.Put(slots, kPetItem, id, 1, static_cast<int>(id - 54));
        ++id;
        item->SetOption(CUIStyleShopPet::kVariantOption, 2);
        item->SetOption(CUIStyleShopPet::kColourOption, c.colour);
        env.mouse.SetHeldItem(item);
        calls.clear();
        ASSERT_TRUE(shop->TakeHeldPetItem());
        auto* preview = dynamic_cast<ItemPetEntity*>(world.graph.FindEntity(shop->GetPreviewKey()));
        ASSERT_NE(preview, nullptr);
        // More updates than the one change needs. If the look were put on again, the extra entries
        // would make the lists differ.
        for (int i = 0; i < 4; ++i) preview->ProcessUpdateEvent();
        EXPECT_EQ(calls, c.calls) << c.colour;
        // Each case starts without a preview, and none is left when the factory goes.
        shop->RemovePreviewPet();
    }
}

TEST_F(NpcStyleWindowsTest, ThePetStyleItemWindowIsUsedUpOnlyOnSuccess) {
    constexpr uint32_t kPetScriptType = 0x3E0001;
    auto petScript = std::make_unique<PetAsItemScript>();
    petScript->m_Type = kPetScriptType;
    petScript->m_PetAbility = 1;  // the kind index of pet items of kind 66
    scripts.RegisterScript(kPetScriptType, std::move(petScript));
    CEntityFactory factory{0.1f};  // makes the preview pet
    // A single piece, so a successful use removes the item altogether. After that it may only be
    // looked up by its id, not through this pointer.
    HalixItem* style = kit.Put(slots, kStyleItem, 61, 1, 7, 1);
    HalixItem* pet = kit.Put(slots, kPetItem, 62, 1, 8);
    ASSERT_TRUE(slots.TryUseStyleShopPetItem(style));
    auto* window =
        dynamic_cast<CUIStyleShopPetItem*>(windows->FindWindowById(CUIStyleShopPetItem::kWindowId));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetStyleItem(), style);
    // Takes the pet, steps from no colour to red and clicks use. An ASSERT in here leaves the
    // lambda alone, not the test around it.
    const auto buyRed = [&] {
        env.mouse.SetHeldItem(pet);
        ASSERT_TRUE(window->TakeHeldPetItem());
        window->StepColour(1);
        Click(*window, 6);
        const auto sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, CUIStyleShopPetItem::kUseRequest);
        ASSERT_TRUE(slots.IsRequestPending());
    };
    buyRed();
    // Result, pet type and id, bag 1, place 8, row 0 and key 1: 13 bytes. The cut to 12 further
    // down loses just the key, while everything that names the pet is still there.
    const std::string ok = B(0) + Le32(kPetItem) + Le32(62) + B(1) + B(8) + B(0) + B(1);
    // A refusal holds the request until the window closes.
    FakeItemDisposer::Deliver(0x011F, B(9) + ok.substr(1));
    EXPECT_TRUE(windows->IsWindowOpen(CUIStyleShopPetItem::kWindowId));
    EXPECT_NE(slots.FindItemByID(61), nullptr);
    EXPECT_TRUE(slots.IsRequestPending());
    Click(*window, 6);
    EXPECT_TRUE(TakeSent().empty()) << "no second try while the window stays open";
    windows->CloseWindowById(CUIStyleShopPetItem::kWindowId);
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_FALSE(style->IsInUse());
    // Works because closing the window released both the item and the request. If either were
    // still held, the second purchase could not begin.
    ASSERT_TRUE(slots.TryUseStyleShopPetItem(style));
    buyRed();
    // A reply cut short is applied with its missing bytes as zero: a success like any other.
    FakeItemDisposer::Deliver(0x011F, ok.substr(0, 12));
    EXPECT_FALSE(windows->IsWindowOpen(CUIStyleShopPetItem::kWindowId));
    EXPECT_EQ(slots.FindItemByID(61), nullptr) << "the last pet style item is used up";
    EXPECT_FALSE(slots.IsRequestPending());
}

}  // namespace
}  // namespace npcstyletest

namespace npcstyletest {
namespace {

TEST_F(NpcStyleWindowsTest, PetRebirthRepliesChangeOnlyThePetItemWhereTheyNameIt) {
    HalixItem* pet = kit.Put(slots, kPetItem, 71, 1, 9);
    kit.Put(slots, kStyleItem, 72, 1, 10, 3);
    // 0x011E: used item, four unread bytes, pet id, its place, A, B, C.
    const std::string used = Le32(kStyleItem) + Le32(72) + B(1) + B(10) + std::string(4, '\x7F');
    // The id is right but the place is 11, while the pet lies at 9. Both have to match before an
    // option is written.
    FakeItemDisposer::Deliver(0x011E, B(0) + used + Le32(71) + B(1) + B(11) + B(4) + B(5) + Le16(600));
    EXPECT_EQ(pet->GetOption(43), 0) << "the pet item lies elsewhere";
    FakeItemDisposer::Deliver(0x011E, B(0) + used + Le32(71) + B(1) + B(9) + B(4) + B(5) + Le16(600));
    // The values do not arrive in the order of their options: 4 goes to option 43, 5 to option 42
    // and 600, which needs two bytes, to option 44.
    EXPECT_EQ(pet->GetOption(42), 5);
    EXPECT_EQ(pet->GetOption(43), 4);
    EXPECT_EQ(pet->GetOption(44), 600);

    // 0x0124: pet, used item and value, the new count value.
    pet->SetInUse(true);
    FakeItemDisposer::Deliver(0x0124, B(0) + Le32(kPetItem) + Le32(71) + B(1) + B(9) + Le32(kStyleItem) +
                                          Le32(72) + Le16(0x0A01) + B(3));
    EXPECT_EQ(pet->GetOption(77), 3);
    // The item was marked as in use before the reply, so this shows that a success also releases
    // it.
    EXPECT_FALSE(pet->IsInUse());
    FakeItemDisposer::Deliver(0x0124, B(0) + Le32(kPetItem));
    EXPECT_EQ(pet->GetOption(77), 3) << "a cut body names no pet item where this one lies";
}

}  // namespace
}  // namespace npcstyletest
