/*
 * Drives the item inventory window with simulated mouse input and checks the requests, chat lines,
 * sounds, marks and drawn pictures that result. The fixture writes layouts, texts and item scripts
 * to a test folder, registers the window classes and hooks, and then creates the windows. A test
 * fills the slots with Put and Wear, acts through Press, Release, Drag and Answer, and reads the
 * result with Sent and SaidText. The slots, the recorders and the shift and home flags are shared
 * by the helpers, so a test that loops over cases clears them at the start of a round. Server
 * answers arrive only where a test scripts one and pumps it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "entity/CPlayer.h"
#include "fixtures/TableWriter.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemTestKit.h"
#include "shell/GameDocFrameClass.h"
#include "shell/InventoryWiring.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/InventoryLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "ui/UIScreen.h"
#include "windows/market/CInven.h"
#include "windows/market/CItemInventory.h"

namespace iteminventorytest {

// Item types that SetUp gives scripts to. The stack limits are 20 for potions, 1000 for arrows and
// 1 for the rest; the two bags have 12 and 6 cells.
constexpr uint32_t kPotion = 0x20002, kSword = 0x20001, kArrows = 0x20005, kBag12 = 0x20010, kBag6 = 0x20011,
                   kTimed = 0x20012;
// The stacking cases depend on this limit: 5 potions dropped on 18 leave room for 2, and dropped
// on 20 they leave room for none.
constexpr int32_t kPotionMax = 20;
// Request ids as the disposer records them. Requests that only one test needs are written there as
// plain numbers.
constexpr uint16_t kMove = 0x1507, kExchange = 0x150A, kSeparate = 0x1508, kStack = 0x1509, kErase = 0x1512,
                   kEquip = 0x150B, kUnEquip = 0x150D, kDropMoney = 0x1503;

// A request body written field by field: ids as type then serial, little-endian.
class Body {
public:
    // Keeps only the low byte of the value. Returning the object lets a whole request be written
    // as one chain.
    Body& U8(int v) {
        m_Bytes.push_back(static_cast<char>(v));
        return *this;
    }
    Body& U32(uint32_t v) {
        // Lowest byte first, whatever the machine's own order: 0x20002 becomes 02 00 02 00.
        for (int i = 0; i < 4; ++i) m_Bytes.push_back(static_cast<char>(v >> (8 * i)));
        return *this;
    }
    Body& Id(uint32_t type, uint32_t id) { return U32(type).U32(id); }
    // Lets a chain stand directly as the body of a Request. Comparisons with a std::string still
    // need an explicit std::string(...), because the string's operator== is a template and does
    // not apply this conversion.
    operator std::string() const { return m_Bytes; }

private:
    std::string m_Bytes;
};

// The default id of 0 is what lets a case written as {} mean that no request is expected.
struct Request {
    uint16_t id = 0;
    std::string body;
};

// The real inventory window and its five bag pages on the sample's layouts, built by the window
// manager through the client's installation, over the local player's item slots. Faked: the display,
// sound, chat, the keyboard's Shift and the dispatcher (the fake disposer records each request).
class ItemInventoryTest : public uitest::EditFixture {
protected:
    // The order matters: files and scripts must exist, and the window classes must be registered,
    // before CreateWindows builds the windows from them.
    void SetUp() override {
        EditFixture::SetUp();
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        testsupport::WriteInventoryLayouts(env.dir.Path());
        env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));
        // Short texts that SaidText can search for. Those starting with a space follow an item
        // name, so 4004 on a potion reads "potion how many?".
        testsupport::tables::WriteTextTable(env.dir.Join("Text.bin"), {{1102, "bag full"},
                                                                       {1606, "light"},
                                                                       {1607, "heavy"},
                                                                       {1657, "bag expired"},
                                                                       {1658, "item expired"},
                                                                       {2101, "not enough money"},
                                                                       {2321, "too many"},
                                                                       {2322, "too few"},
                                                                       {3507, "take it off first"},
                                                                       {4004, " how many?"},
                                                                       {4005, "how much money?"},
                                                                       {5503, "too much money"},
                                                                       {1900218, "no splitting"},
                                                                       {1900219, " destroy?"},
                                                                       {2314, "not while trading"},
                                                                       {3512, "busy"},
                                                                       {6549, "answer the question first"}});
        // The fixture owns the table and the global only points at it, so TearDown has to clear
        // the global before the member is destroyed.
        textTable = std::make_unique<CTextTable>(env.dir.Path().c_str());
        g_pTextTable = textTable.get();

        // Pair 10 carries the stack limit and, for the bags below, pair 28 the number of cells.
        // The potion alone gets a sound of its own, which the busy-target case looks for.
        kit.AddScript(kPotion, 3, {{10, kPotionMax}}, "potion").m_Sound1 = "potion.wav";
        kit.AddScript(kSword, 3, {{10, 1}}, "sword");
        kit.AddScript(kArrows, 29, {{10, 1000}}, "arrows");
        kit.AddScript(kBag12, 28, {{10, 1}, {28, 12}}, "big bag");
        kit.AddScript(kBag6, 28, {{10, 1}, {28, 6}}, "small bag");
        kit.AddScript(kTimed, 3, {{10, 1}, {78, 3600}}, "timed");

        InstallInventoryWindows();
        // The weight test looks this window up by its id, so its class has to be known before
        // CreateWindows runs.
        CUIWindowMgr::RegisterWindowClass(
            "CUIInfoBox", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& r, uint32_t) {
                return new CUIInfoBox(&manager, r.x, r.y, r.width, r.height);
            });
        // The hooks read the fields at the moment of the call, so a test can change shift or home
        // between two drags. They capture the fixture, so they must not outlive it.
        CItemInventory::Hooks().shiftHeld = [this] { return shift; };
        CItemInventory::Hooks().homeService = [this] { return home; };
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        player = std::make_unique<CPlayer>();
        const HalixID2 id(0x30000, 77);
        const D3DXVECTOR3 position(1000, 0, 1000), rotation(0, 0, 0), scale(1, 1, 1);
        // The key set for the local player below must equal this id, or the graph would not find
        // this player as the local one. The money test sets its funds through the same object.
        player->Setup(&id, "me", &position, &rotation, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(player.get());
        world.graph.SetLocalPlayerKey(id);

        windows = std::make_unique<CUIWindowMgr>();
        windows->CreateWindows();
        // Looked up by id and cast, so the test fails here at once if the manager did not build
        // the real window. A fatal failure in SetUp makes gtest skip the test body.
        inventory = dynamic_cast<CItemInventory*>(windows->FindWindowById(CItemInventory::kWindowId));
        ASSERT_NE(inventory, nullptr);
        windows->OpenWindowById(CItemInventory::kWindowId, 0);
    }
    // The windows go first, while the hooks, the player, the slots and the text table are still in
    // place. The globals are cleared after that, so the next test does not start with pointers
    // into this one, and the base fixture comes last.
    void TearDown() override {
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        // Replaced whole, because the installed functions hold a pointer to this fixture.
        CItemInventory::Hooks() = CItemInventoryHooks{};
        GameDocFrameClass::MouseHooks() = GameFrameMouseHooks{};
        GetItemSlotHooks().bagSelected = nullptr;
        GetItemSlotHooks().localMaxCarryWeight = nullptr;
        // The graph was given a bare pointer, and the player member is destroyed before the world
        // member because it is declared later. Without this the graph would still list a deleted
        // player.
        if (player) world.graph.RemoveEntity(player.get());
        env.mouse.ResetHeld();
        HalixItemSlotManager::SetLocal(nullptr);
        g_pTextTable = nullptr;
        EditFixture::TearDown();
    }

    // Bag 1 is the main bag; bags 2 to 4 are the ones worn in equipment slots 15 to 17.
    HalixItem* Put(uint32_t type, uint32_t id, int inven, int slot, int stack = 1) {
        return kit.Put(slots, type, id, inven, slot, stack);
    }
    // Bag tab n stands for equipment slot n + 13: slot 15 is tab 2, 16 is tab 3 and 17 is tab 4.
    HalixItem* Wear(uint32_t type, uint32_t id, int equipSlot) {
        HalixItem* bag = kit.Item(type, id);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_EQ(slots.SetEquipItem(equipSlot, bag, nullptr), 1);
        return bag;
    }
    // Asked anew on each call, because selecting a bag of another size changes the page. A control
    // fetched earlier still belongs to the page that was current then.
    CInven* Page() const { return inventory->GetCurrentPage(); }
    CUIControlBase* Cell(int slot) const { return Page()->GetCell(slot); }
    CUIControlBase* Control(int index) const { return Page()->GetControl(index); }
    // Aims at the middle of the control and tells only the inventory about the move. Tests that
    // need the manager's hovered window must also call windows->OnMouseMove.
    void At(const CUIControlBase* control) {
        // A failed ASSERT leaves only this helper. The caller goes on and presses or releases at
        // the old mouse position.
        ASSERT_NE(control, nullptr);
        MoveMouse(control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
        inventory->OnMouseMove();
    }
    void Press(const CUIControlBase* control) {
        At(control);
        inventory->OnLButtonDown();
    }
    bool Release(const CUIControlBase* control) {
        At(control);
        return inventory->OnLButtonUp();
    }
    // Press and release without a move between (a move would let a taken mouse lift the press).
    void Click(const CUIControlBase* control) {
        Press(control);
        inventory->OnLButtonUp();
    }
    // The caller looks up both controls before the press, so the target comes from the page shown
    // when the drag starts.
    void Drag(const CUIControlBase* from, const CUIControlBase* to) {
        Press(from);
        Release(to);
    }
    // Types the count and presses the dialog's button (0 OK, 1 cancel); the window polls the answer.
    void Answer(const char* count, int button = 0) {
        CUIItemCountInput* box = inventory->GetCountDialog();
        ASSERT_NE(box, nullptr);
        box->SetEditText(count);
        // The click goes through the inventory's own button handlers, like any other press in the
        // window.
        Click(box->GetDialog()->GetControl(button));
        // Zero seconds is enough to have the answer polled and adds nothing to the hover time. An
        // accepted or cancelled question is gone afterwards, so box must not be used past this
        // point.
        inventory->Update(0.0f);
    }
    // Returns copies, so a result stays valid after disposer.sent is cleared for the next step.
    std::vector<Request> Sent() const {
        std::vector<Request> out;
        for (const auto& s : disposer.sent) out.push_back({s.id, s.body});
        return out;
    }
    // Matches part of any recorded line. A loop over cases must clear chat.lines first, or a text
    // from an earlier round would satisfy the check.
    bool SaidText(const std::string& text) const {
        for (const std::string& line : chat.lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    testsupport::FlatEntityWorld world;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    testsupport::FakeItemDisposer disposer;
    // Defaults for the whole test. Tests that need feature 34 off, or switched, put another
    // ScopedFeatures on top within their own scope.
    testsupport::ScopedFeatures features{{{23, 1}, {34, 1}, {93, 1}}};
    itemtest::ItemTestKit kit;
    // HalixItemSlotManager's local pointer refers to this object from SetUp until TearDown clears
    // it.
    HalixItemSlotManager slots;
    std::unique_ptr<CTextTable> textTable;
    std::unique_ptr<CPlayer> player;
    std::unique_ptr<CUIWindowMgr> windows;
    // Not owned: the window belongs to the manager in windows and is gone once that is reset.
    CItemInventory* inventory = nullptr;
    // Answers of the installed hooks: whether Shift is held and, below, whether the home service
    // is there.
    bool shift = false;
    bool home = false;
};

// The layout is checked at two levels. A bad bag page is lost on its own while the other pages
// keep working; a bad frame stops the whole window from opening.
TEST_F(ItemInventoryTest, LayoutsWithTheWrongControlCountLeaveTheWindowOrPageUnusable) {
    EXPECT_TRUE(inventory->CanOpen());
    for (int i = 0; i < CItemInventory::kPageCount; ++i) EXPECT_TRUE(inventory->GetPage(i)->IsLayoutValid());
    EXPECT_EQ(Page()->GetCapacity(), 30);

    // A 12-cell page one control short, and a frame with a control of its own.
    env.dir.Write("bitmaps/interface4/UI/" + testsupport::InventoryBagFile(12),
                  fixtures::WriteUiLayout(testsupport::InventoryBagLayout(12, 38)));
    // A second window is built by hand because the fixture's window read its layouts in SetUp and
    // would not notice the changed file.
    CItemInventory broken(windows.get(), 700, 200, 256, 300);
    EXPECT_FALSE(broken.GetPage(1)->IsLayoutValid());
    // A page with an invalid layout hands out no cells, so callers of GetCell have to expect null.
    EXPECT_EQ(broken.GetPage(1)->GetCell(0), nullptr);
    EXPECT_TRUE(broken.GetPage(0)->IsLayoutValid());
    fixtures::UiLayout frame = testsupport::InventoryManagerLayout();
    // The frame is expected to have no control at all, so a single button is enough to make it
    // invalid.
    frame.controls.push_back(fixtures::UiButtonRecord(1, 0, 0, ""));
    env.dir.Write("bitmaps/interface4/UI/ItemInventory_Mgr.ui", fixtures::WriteUiLayout(frame));
    CItemInventory refused(windows.get(), 700, 200, 256, 300);
    EXPECT_FALSE(refused.CanOpen());
    // With the frame refused there is not even a current page, although the 30-cell page's own
    // layout is still good.
    EXPECT_EQ(refused.GetCurrentPage(), nullptr);
}

// A tab click selects the bag worn in the matching equipment slot, and the bag's capacity then
// decides which page is shown. Capacities 12, 6 and 30 show that the page really changes.
TEST_F(ItemInventoryTest, BagTabsShowThePageOfTheBagsCapacity) {
    Wear(kBag12, 500, 15);
    Click(Page()->GetTab(2));
    EXPECT_EQ(slots.GetSelectedBag(), 2);
    EXPECT_EQ(Page()->GetCapacity(), 12);
    EXPECT_EQ(sound.sounds.back(), "pickup.wav");
    // No bag in slot 16: the tab does nothing.
    sound.sounds.clear();
    Click(Page()->GetTab(3));
    EXPECT_EQ(slots.GetSelectedBag(), 2);
    EXPECT_EQ(Page()->GetCapacity(), 12);
    EXPECT_TRUE(sound.sounds.empty());
    // Feature 34 only hides tab 4's pictures: a click still selects the bag.
    testsupport::ScopedFeatures noTab4({{34, 0}});
    Wear(kBag6, 501, 17);
    Click(Page()->GetTab(4));
    EXPECT_EQ(slots.GetSelectedBag(), 4);
    EXPECT_EQ(Page()->GetCapacity(), 6);
    Click(Page()->GetTab(1));
    EXPECT_EQ(slots.GetSelectedBag(), 1);
    EXPECT_EQ(Page()->GetCapacity(), 30);
}

// Each case drags the item of slot 0 of the main bag onto slot 1 (or back onto slot 0).
TEST_F(ItemInventoryTest, DropOnACellDecidesTheRequest) {
    struct Case {
        const char* name;
        uint32_t sourceType;
        int sourceStack;
        uint32_t targetType;  // 0: empty cell
        int targetStack;
        // sameCell releases over slot 0 again, which makes the drag a plain click.
        bool targetBusy, shiftHeld, homeService, sameCell;
        std::vector<Request> sent;
        const char* chatText;  // null: none
        bool dialog;
    };
    // The part that names the source: type, serial 11, bag 1, slot 0. The cases append to a copy,
    // Body(potion), because the writing methods change the object they are called on.
    const Body potion = Body().Id(kPotion, 11).U8(1).U8(0);
    // A stack request ends with the count that fits: 5 potions on 18 with a limit of 20 gives 2.
    // On 20 nothing fits, so the two stacks are exchanged, just as items of different types are.
    // Shift asks for a count only when there is more than one item, and for ammunition only with
    // the home service.
    const std::vector<Case> cases = {
        {"click on its own cell", kPotion, 5, 0, 0, false, false, false, true, {}, nullptr, false},
        {"empty cell",
         kPotion,
         5,
         0,
         0,
         false,
         false,
         false,
         false,
         {{kMove, Body().Id(kPotion, 11).U8(1).U8(0).U8(1).U8(1)}},
         nullptr,
         false},
        {"busy target", kPotion, 5, kSword, 1, true, false, false, false, {}, nullptr, false},
        {"stack with room",
         kPotion,
         5,
         kPotion,
         18,
         false,
         false,
         false,
         false,
         {{kStack, Body(potion).Id(kPotion, 12).U8(1).U8(1).U8(2)}},
         nullptr,
         false},
        {"full stack",
         kPotion,
         5,
         kPotion,
         20,
         false,
         false,
         false,
         false,
         {{kExchange, Body(potion).Id(kPotion, 12).U8(1).U8(1)}},
         nullptr,
         false},
        {"other type",
         kPotion,
         5,
         kSword,
         1,
         false,
         false,
         false,
         false,
         {{kExchange, Body(potion).Id(kSword, 12).U8(1).U8(1)}},
         nullptr,
         false},
        {"shift on a stack", kPotion, 5, 0, 0, false, true, false, false, {}, nullptr, true},
        {"shift on a single item moves it",
         kSword,
         1,
         0,
         0,
         false,
         true,
         false,
         false,
         {{kMove, Body().Id(kSword, 11).U8(1).U8(0).U8(1).U8(1)}},
         nullptr,
         false},
        {"shift on ammunition", kArrows, 50, 0, 0, false, true, false, false, {}, "no splitting", false},
        {"shift on ammunition at home", kArrows, 50, 0, 0, false, true, true, false, {}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one fixture, so the slots and each recorder are emptied before the next
        // pair of items is placed.
        slots.Reset(nullptr);
        disposer.sent.clear();
        chat.lines.clear();
        sound.sounds.clear();
        shift = c.shiftHeld;
        home = c.homeService;
        HalixItem* source = Put(c.sourceType, 11, 1, 0, c.sourceStack);
        HalixItem* target = c.targetType ? Put(c.targetType, 12, 1, 1, c.targetStack) : nullptr;
        if (target && c.targetBusy) target->SetInUse(true);

        Drag(Cell(0), Cell(c.sameCell ? 0 : 1));
        const std::vector<Request> sent = Sent();
        // Fatal on purpose: the loop below indexes both lists with the same i.
        ASSERT_EQ(sent.size(), c.sent.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].id, c.sent[i].id);
            EXPECT_EQ(sent[i].body, c.sent[i].body);
        }
        if (c.chatText)
            EXPECT_TRUE(SaidText(c.chatText));
        else
            EXPECT_TRUE(chat.lines.empty()) << chat.lines.front();
        EXPECT_EQ(inventory->GetCountDialog() != nullptr, c.dialog);
        if (c.dialog) {
            // While the question is open the source stays marked, and the window remembers where
            // the drag began and where it should end. The answer needs both places.
            EXPECT_TRUE(source->IsInUse());
            EXPECT_EQ(inventory->GetDragSourceInventory(), 1);
            EXPECT_EQ(inventory->GetDragTargetSlot(), 1);
        } else if (!c.sent.empty() || c.sameCell) {
            // -1 means that no drag is pending. Drops that are refused without a question, such as
            // the busy target, are not checked for this.
            EXPECT_EQ(inventory->GetDragSourceInventory(), -1);
        }
        if (c.sameCell) {
            // The press picks the item up, and a release over its own cell leaves it on the mouse,
            // so it can be carried without holding the button.
            EXPECT_EQ(env.mouse.GetHeldItem(), source);
        }
        if (c.targetBusy) {
            // Exactly one sound, the potion's own from picking it up. The refused drop adds none.
            EXPECT_EQ(sound.sounds, std::vector<std::string>{"potion.wav"});
        }
        if (inventory->GetCountDialog()) Answer("1", 1);  // a stack's question outlives Hide
        // Window and mouse live on into the next case. The first case ends with an item still
        // held, which must be let go before the slots are emptied.
        inventory->Hide();
        inventory->Show();
        env.mouse.ResetHeld();
    }
}

TEST_F(ItemInventoryTest, CountDialogSplitsMovesOrStacksWhatWasEntered) {
    struct Case {
        const char* entered;
        int targetStack;  // 0: empty target cell
        Request sent;     // id 0: nothing
        const char* chatText;
    };
    const Body potion = Body().Id(kPotion, 11).U8(1).U8(0);
    // The source stack holds 5. Asking for 9 takes them all, so it becomes a plain move without a
    // count; 2 splits the stack. Onto 18 potions, 5 is cut to the 2 that still fit. Zero and
    // negative numbers are refused with a text.
    const std::vector<Case> cases = {
        {"9", 0, {kMove, Body(potion).U8(1).U8(1)}, nullptr},
        {"2", 0, {kSeparate, Body(potion).U8(1).U8(1).U8(2)}, nullptr},
        {"5", 18, {kStack, Body(potion).Id(kPotion, 12).U8(1).U8(1).U8(2)}, nullptr},
        {"0", 0, {}, "too few"},
        {"-3", 18, {}, "too few"},
    };
    // Shift stays held for the whole loop, so each drag of the stack of 5 opens the question.
    shift = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        slots.Reset(nullptr);
        disposer.sent.clear();
        chat.lines.clear();
        HalixItem* source = Put(kPotion, 11, 1, 0, 5);
        HalixItem* target = c.targetStack ? Put(kPotion, 12, 1, 1, c.targetStack) : nullptr;
        Drag(Cell(0), Cell(1));
        ASSERT_NE(inventory->GetCountDialog(), nullptr);
        EXPECT_EQ(inventory->GetCountDialog()->m_Message, "potion how many?");
        // The drop marks both items; the open question clears the marks frame by frame.
        EXPECT_TRUE(source->IsInUse());
        if (target) {
            EXPECT_TRUE(target->IsInUse());
        }
        // Only Update is called here, with no answer given, so the marks go although the question
        // stays open.
        for (int frame = 0; frame < 3; ++frame) inventory->Update(0.1f);
        EXPECT_FALSE(source->IsInUse());
        if (target) {
            EXPECT_FALSE(target->IsInUse());
        }
        // Until the answer is given the drop exists only in the window, and no request has gone
        // out.
        EXPECT_TRUE(Sent().empty());

        Answer(c.entered);
        EXPECT_EQ(inventory->GetCountDialog(), nullptr);
        const std::vector<Request> sent = Sent();
        if (c.sent.id == 0) {
            EXPECT_TRUE(sent.empty());
            // A refused count must leave the item usable, so the mark may not come back.
            EXPECT_FALSE(source->IsInUse());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].id, c.sent.id);
            EXPECT_EQ(sent[0].body, c.sent.body);
        }
        if (c.chatText) {
            EXPECT_TRUE(SaidText(c.chatText));
        }
        // Holds for refused counts too: any answer ends the drag and empties the mouse.
        EXPECT_EQ(inventory->GetDragSourceInventory(), -1);
        EXPECT_EQ(env.mouse.GetHeldItem(), nullptr);
    }
}

// Covers the ways a count question ends without a request: cancelled, cancelled after the window
// was closed and reopened, or dropped together with the window when it asks about money.
TEST_F(ItemInventoryTest, CancellingTheCountDialogClearsTheMarksAndHidingKeepsAStacksQuestion) {
    shift = true;
    slots.Reset(nullptr);
    HalixItem* source = Put(kPotion, 11, 1, 0, 5);
    HalixItem* target = Put(kPotion, 12, 1, 1, 3);
    Drag(Cell(0), Cell(1));
    ASSERT_NE(inventory->GetCountDialog(), nullptr);
    // The 3 would be a valid count. Button 1 cancels, so the number must be ignored.
    Answer("3", 1);
    EXPECT_EQ(inventory->GetCountDialog(), nullptr);
    // Both ends of the drop carried a mark, so both have to be released, or the target would stay
    // blocked.
    EXPECT_FALSE(source->IsInUse());
    EXPECT_FALSE(target->IsInUse());
    EXPECT_TRUE(Sent().empty());

    // Closed while asking how many of a stack: the question is still there when the window is back.
    Drag(Cell(0), Cell(1));
    ASSERT_NE(inventory->GetCountDialog(), nullptr);
    windows->CloseWindowById(CItemInventory::kWindowId);
    windows->OpenWindowById(CItemInventory::kWindowId, 0);
    ASSERT_NE(inventory->GetCountDialog(), nullptr);
    inventory->Update(0.1f);
    EXPECT_FALSE(source->IsInUse());
    Answer("3", 1);
    EXPECT_EQ(inventory->GetCountDialog(), nullptr);
    EXPECT_TRUE(Sent().empty());

    // A money question goes with the window.
    env.mouse.ResetHeldWithDropMark(true);
    // Money has no cell to be dragged from, so the question is started through the hook that the
    // game frame uses.
    GameDocFrameClass::MouseHooks().beginDropMoney();
    ASSERT_NE(inventory->GetCountDialog(), nullptr);
    windows->CloseWindowById(CItemInventory::kWindowId);
    // Checked straight after closing, without an Update: closing the window itself removes the
    // question.
    EXPECT_EQ(inventory->GetCountDialog(), nullptr);
    windows->OpenWindowById(CItemInventory::kWindowId, 0);
}

TEST_F(ItemInventoryTest, MoneyDropAsksForTheAmountAndChecksIt) {
    struct Case {
        uint64_t money;
        const char* entered;
        bool sent;
        const char* chatText;
        bool voice;
    };
    // 2000000000 is the largest amount accepted in one drop. One more is refused even though the
    // player owns 3000000000, so the limit is separate from the funds. Asking for 101 out of 100
    // is the one case that also plays a voice.
    const std::vector<Case> cases = {
        {3000000000ull, "2000000000", true, nullptr, false},
        {3000000000ull, "2000000001", false, "too much money", false},
        {100, "101", false, "not enough money", true},
        {100, "0", false, "too few", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        disposer.sent.clear();
        chat.lines.clear();
        sound.voices.clear();
        // Set before the question is answered, because the amount entered is compared with these
        // funds.
        player->GetStats()->m_Money = c.money;
        // The game frame: the money drop mark released over the world.
        env.mouse.ResetHeldWithDropMark(true);
        GameDocFrameClass::MouseHooks().beginDropMoney();
        ASSERT_NE(inventory->GetCountDialog(), nullptr);
        EXPECT_TRUE(inventory->IsMoneyDrop());
        EXPECT_EQ(inventory->GetCountDialog()->m_Message, "how much money?");
        Answer(c.entered);
        const std::vector<Request> sent = Sent();
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].id, kDropMoney);
            // The body is just the amount in four bytes. It can be written out here because only
            // the first case sends anything.
            EXPECT_EQ(sent[0].body, std::string(Body().U32(2000000000u)));
        } else {
            EXPECT_TRUE(sent.empty());
        }
        if (c.chatText) {
            EXPECT_TRUE(SaidText(c.chatText));
        }
        // Compares both ways: the shortage case must end with this voice, and in the other cases
        // it must not be the last one heard.
        EXPECT_EQ(!sound.voices.empty() && sound.voices.back() == "SystemVoice\\sys_voice23.wav", c.voice);
        // True after a refusal as well, so a later count question is not mistaken for a money
        // drop.
        EXPECT_FALSE(inventory->IsMoneyDrop());
    }
    // The trade window open, or the slot manager busy: their texts, nothing sent.
    player->GetStats()->m_Money = 100;
    // One obstacle per round: first the trade window is open and the slot manager idle, then the
    // window is closed and the manager busy. That way each text has a single cause.
    for (const char* text : {"not while trading", "busy"}) {
        SCOPED_TRACE(text);
        const bool trading = std::string(text) == "not while trading";
        if (trading)
            windows->OpenWindowById(33, 0);
        else
            windows->CloseWindowById(33);
        slots.SetBusyState(trading ? 0 : 2);
        chat.lines.clear();
        inventory->BeginDropMoney();
        Answer("10");
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(SaidText(text));
    }
    windows->CloseWindowById(33);
    slots.SetBusyState(0);
    // While a request waits for its answer nothing is sent and nothing is said.
    player->GetStats()->m_Money = 100;
    Put(kPotion, 11, 1, 0, 5);
    // Leaves a request waiting, since no answer is scripted for it. Its own record is cleared
    // next, so that anything found later could only come from the money drop.
    ASSERT_TRUE(slots.TryDropItem(slots.GetItem(1, 0), 1, 0, 1));
    disposer.sent.clear();
    chat.lines.clear();
    inventory->BeginDropMoney();
    Answer("10");
    EXPECT_TRUE(Sent().empty());
    // Unlike the refusals above, a pending request makes the window drop the answer silently.
    EXPECT_TRUE(chat.lines.empty());
}

// Covers all the ways out of the destroy question: cancel, closing the window, not being asked at
// all, and OK. Only the last may send a request.
TEST_F(ItemInventoryTest, DestroyingAnItemWaitsForTheConfirmation) {
    HalixItem* potion = Put(kPotion, 11, 1, 3, 5);
    CUIControlBase* trash = Control(CInven::kTrash);
    // Cancel: the mark goes again and nothing is sent.
    Drag(Cell(3), trash);
    ASSERT_NE(inventory->GetConfirmDialog(), nullptr);
    EXPECT_EQ(inventory->GetConfirmDialog()->GetLines().front()->text, "potion destroy?");
    // The item is marked as soon as the question appears, while the mouse is already empty. From
    // then on the mark, not the mouse, ties it to the question.
    EXPECT_TRUE(potion->IsInUse());
    EXPECT_EQ(env.mouse.GetHeldItem(), nullptr);
    // Sets the result directly instead of clicking the button. The window notices it in the next
    // Update.
    inventory->GetConfirmDialog()->SetResult(CUIChildDlg::kCancel);
    inventory->Update(0.0f);
    EXPECT_EQ(inventory->GetConfirmDialog(), nullptr);
    EXPECT_FALSE(potion->IsInUse());
    EXPECT_TRUE(Sent().empty());
    // Closing the window drops the question and the mark.
    Drag(Cell(3), trash);
    ASSERT_NE(inventory->GetConfirmDialog(), nullptr);
    windows->CloseWindowById(CItemInventory::kWindowId);
    EXPECT_EQ(inventory->GetConfirmDialog(), nullptr);
    // Closing releases the mark without an Update. Otherwise the potion would stay blocked with no
    // question left to free it.
    EXPECT_FALSE(potion->IsInUse());
    windows->OpenWindowById(CItemInventory::kWindowId, 0);
    // An item already busy is not asked about.
    potion->SetInUse(true);
    inventory->ConfirmEraseItem(potion);
    EXPECT_EQ(inventory->GetConfirmDialog(), nullptr);
    // The mark was set by hand, so it is taken off by hand; the drag below needs an idle item.
    potion->SetInUse(false);
    // OK: the whole stack is erased.
    Drag(Cell(3), trash);
    ASSERT_NE(inventory->GetConfirmDialog(), nullptr);
    inventory->GetConfirmDialog()->SetResult(CUIChildDlg::kOk);
    inventory->Update(0.0f);
    const std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, kErase);
    // Type and serial, bag 1, slot 3, then the count, which is all 5 potions of the stack.
    EXPECT_EQ(sent[0].body, std::string(Body().Id(kPotion, 11).U8(1).U8(3).U8(5)));
    // 0 means that no item is waiting to be erased, so a later answer cannot act on this potion
    // again.
    EXPECT_EQ(inventory->GetEraseItemId(), 0u);
}

// A press on a tab picks up the bag worn there, so a drag can start from equipment. The trash
// refuses it with a text, opens no question and lets go of the bag.
TEST_F(ItemInventoryTest, EquippedItemsOnTheTrashAreRefused) {
    Wear(kBag6, 500, 15);
    Drag(Page()->GetTab(2), Control(CInven::kTrash));
    EXPECT_EQ(inventory->GetConfirmDialog(), nullptr);
    EXPECT_TRUE(SaidText("take it off first"));
    EXPECT_EQ(env.mouse.GetHeldItem(), nullptr);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ItemInventoryTest, BagItemsOnTabsEquipUnequipOrStay) {
    struct Case {
        const char* name;
        bool fromTab2;  // the empty bag worn in slot 15, else a bag lying in slot 4 of the main bag
        int toTab;
        Request sent;  // id 0: nothing
        const char* chatText;
    };
    // A drop on the main tab names no cell, so the window takes the first free one. The sword
    // fills slot 0, which makes it slot 1 both for the worn bag and for the bag already lying in
    // slot 4. An empty tab 3 means equipping into slot 16.
    const std::vector<Case> cases = {
        {"onto its own tab", true, 2, {}, nullptr},
        {"worn bag onto the main tab",
         true,
         1,
         {kUnEquip, Body().Id(kBag6, 500).U8(0).U8(15).U8(1).U8(1)},
         nullptr},
        {"bag onto the empty tab 3", false, 3, {kEquip, Body().Id(kBag6, 500).U8(1).U8(4).U8(16)}, nullptr},
        {"bag onto the main tab", false, 1, {kMove, Body().Id(kBag6, 500).U8(1).U8(4).U8(1).U8(1)}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slots.Reset(nullptr);
        disposer.sent.clear();
        // Keeps slot 0 taken, so the slot 1 expected in the bodies shows a real search for a free
        // cell.
        Put(kSword, 20, 1, 0);
        if (c.fromTab2) {
            Wear(kBag6, 500, 15);
            Drag(Page()->GetTab(2), Page()->GetTab(c.toTab));
        } else {
            Put(kBag6, 500, 1, 4);
            Drag(Cell(4), Page()->GetTab(c.toTab));
        }
        const std::vector<Request> sent = Sent();
        if (c.sent.id == 0) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].id, c.sent.id);
            EXPECT_EQ(sent[0].body, c.sent.body);
        }
        EXPECT_EQ(inventory->GetDragSourceInventory(), -1);
        // Gives the next case the main bag's page again, since a click on tab 2 may have left the
        // small bag's page showing.
        inventory->SelectBag(1);
    }
}

// Here the disposer answers. It covers what the window does once a bag has really been put on or
// taken off, not just what it asks for.
TEST_F(ItemInventoryTest, ABagPutOnOrTakenOffShowsItsPage) {
    Put(kBag6, 500, 1, 4);
    // The answer is scripted before the drag that sends the request. Slot 16 is the one behind tab
    // 3, which is why bag 3 is selected afterwards.
    disposer.Script(kEquip, testsupport::itemreply::Equip(0, HalixID2(kBag6, 500), 16));
    Drag(Cell(4), Page()->GetTab(3));
    // Hands over the scripted answer; a count of 1 shows that the drag did send the request it
    // belongs to.
    ASSERT_EQ(disposer.Pump(), 1);
    EXPECT_EQ(slots.GetSelectedBag(), 3);
    EXPECT_EQ(Page()->GetCapacity(), 6);
    EXPECT_EQ(env.mouse.GetHeldItem(), nullptr);
    // Taken off again from its tab onto the main tab: the main bag is shown.
    disposer.Script(kUnEquip, testsupport::itemreply::UnEquip(0, HalixID2(kBag6, 500), 1, 0));
    Drag(Page()->GetTab(3), Page()->GetTab(1));
    ASSERT_EQ(disposer.Pump(), 1);
    // Bag 3 no longer exists at this point, so the selection has to fall back to a bag that does.
    EXPECT_EQ(slots.GetSelectedBag(), 1);
    EXPECT_EQ(Page()->GetCapacity(), 30);
    // The bag lies where the answer put it: bag 1, slot 0.
    EXPECT_EQ(slots.GetItem(1, 0)->GetID(), HalixID2(kBag6, 500));
}

TEST_F(ItemInventoryTest, TabPicturesShowEachBagsCapacityAndTheSelectedTab) {
    Wear(kBag12, 500, 15);
    Wear(kBag6, 501, 17);
    // Comes before the pictures are prepared, because each page has its own controls and only
    // those of the page drawn later count.
    inventory->SelectBag(4);
    ASSERT_EQ(Page()->GetCapacity(), 6);
    // Pictures the test can tell apart: the five capacity pictures and the tabs' highlight.
    const CInvenControls& table = Page()->GetTable();
    // The pictures stand in a row from firstTabTexture, smallest capacity first. With the ids
    // given here 101 stands for 6 slots, 102 for 12 and 105 for 30.
    for (int i = 0; i < 5; ++i) {
        auto* picture = dynamic_cast<CUIControlImage*>(Control(table.firstTabTexture + i));
        ASSERT_NE(picture, nullptr);
        picture->m_TextureId = 101 + i;
    }
    for (int tab = 1; tab <= 4; ++tab) {
        // The highlight is the third child of a tab. All four tabs get the same id, so only the
        // position tells which one was drawn lit.
        auto* highlight = dynamic_cast<CUIControlImage*>(Page()->GetTab(tab)->GetChild(2));
        ASSERT_NE(highlight, nullptr);
        highlight->m_TextureId = 110;
    }
    // Counts the sprites that use this picture exactly at the tab's top left corner, so a picture
    // drawn twice or at another tab also fails the check.
    auto drawnAt = [&](int32_t id, const CUIControlBase* at) {
        int found = 0;
        for (const auto& sprite : env.batcher.sprites)
            if (env.IdOf(sprite.texture) == id && sprite.x == at->m_X && sprite.y == at->m_Y) ++found;
        return found;
    };
    for (bool tab4 : {true, false}) {
        SCOPED_TRACE(tab4 ? "with feature 34" : "without feature 34");
        // Lives for one round only, so the second round draws the same page with feature 34 off.
        testsupport::ScopedFeatures feature({{34, tab4 ? 1 : 0}});
        env.batcher.sprites.clear();
        Page()->Draw();
        EXPECT_EQ(drawnAt(105, Page()->GetTab(1)), 1);  // the main bag's 30 slots
        EXPECT_EQ(drawnAt(102, Page()->GetTab(2)), 1);  // 12 slots
        EXPECT_EQ(drawnAt(101, Page()->GetTab(3)), 0);  // no bag
        // Bag 4 is worn and selected in both rounds. Without the feature neither its capacity
        // picture nor its highlight may appear.
        EXPECT_EQ(drawnAt(101, Page()->GetTab(4)), tab4 ? 1 : 0);
        EXPECT_EQ(drawnAt(110, Page()->GetTab(4)), tab4 ? 1 : 0);
        EXPECT_EQ(drawnAt(110, Page()->GetTab(1)), 0);
    }
}

TEST_F(ItemInventoryTest, ExpiredItemsAndFullBagsAreRefusedOnTabs) {
    Wear(kBag6, 500, 15);
    HalixItem* timed = Put(kTimed, 30, 1, 2);
    // An expiry of 0.0 counts as run out, unlike an expiry that was never set, as the second timed
    // item shows.
    timed->SetExpiry(0.0);
    Drag(Cell(2), Page()->GetTab(2));
    EXPECT_TRUE(SaidText("item expired"));
    EXPECT_TRUE(Sent().empty());
    env.mouse.ResetHeld();
    // A time-limited item whose lifetime no message has told yet is not taken for a run-out one.
    Put(kTimed, 31, 1, 3);
    Drag(Cell(3), Page()->GetTab(2));
    // The request going out is the proof that the item was not refused. Its body does not matter
    // here.
    EXPECT_EQ(Sent().size(), 1u);
    env.mouse.ResetHeld();
    disposer.sent.clear();
    // A worn bag taken off onto a full main bag.
    slots.Reset(nullptr);
    // Fills all 30 cells, so the search for a free cell behind the main tab finds none.
    for (int slot = 0; slot < 30; ++slot) Put(kSword, 100 + slot, 1, slot);
    Wear(kBag6, 501, 16);
    Drag(Page()->GetTab(3), Page()->GetTab(1));
    EXPECT_TRUE(SaidText("bag full"));
    EXPECT_TRUE(Sent().empty());
}

// The right click passes a place, not an item: the explain window gets the bag and the slot, and
// it opens for an empty cell too.
TEST_F(ItemInventoryTest, RightClickOpensTheItemExplainWindowForThePlace) {
    CUIBase* explain = windows->FindWindowById(42);
    ASSERT_NE(explain, nullptr);
    Put(kPotion, 11, 1, 2, 5);
    for (int slot : {2, 7}) {  // an item, and an empty cell
        SCOPED_TRACE(slot);
        At(Cell(slot));
        inventory->OnRButtonDown();
        EXPECT_TRUE(inventory->OnRButtonUp());
        EXPECT_TRUE(windows->IsWindowOpen(42));
        // The first value is the bag and the second the slot. In the second round the window is
        // already open and must take over the new slot.
        EXPECT_EQ(explain->m_Values[0], 1);
        EXPECT_EQ(explain->m_Values[1], slot);
        EXPECT_EQ(sound.sounds.back(), "openwindow.wav");
    }
}

TEST_F(ItemInventoryTest, HoveringAnItemNamesItForTheTooltip) {
    Put(kPotion, 11, 1, 2, 5);
    At(Cell(2));
    // The manager has to know the hovered window first, because the 30-cell page looks for the
    // item only as the active window.
    windows->OnMouseMove();
    ASSERT_EQ(windows->GetHoveredWindow(), inventory);
    // The 30-cell page finds the hovered item while it draws, as the active window.
    inventory->Draw();
    EXPECT_EQ(inventory->GetToolTipInventory(), 1);
    EXPECT_EQ(inventory->GetToolTipSlot(), 2);
    // The cell shows the stack count at its bottom right.
    const uitest::RecordedText* count = Find("5");
    ASSERT_NE(count, nullptr);
    // The count is aligned right, ending 30 pixels from the cell's left edge.
    EXPECT_EQ(count->rect.right, Cell(2)->m_X + 30);
    // The 6-cell page on mouse move.
    Wear(kBag6, 500, 15);
    // Bag 2 is the small bag worn in slot 15 just above, so its cell 1 must be shown before the
    // mouse can reach it.
    Put(kSword, 12, 2, 1);
    inventory->SelectBag(2);
    // No Draw follows: on this page the mouse move alone names the item.
    At(Cell(1));
    EXPECT_EQ(inventory->GetToolTipInventory(), 2);
    EXPECT_EQ(inventory->GetToolTipSlot(), 1);
    // Any press forgets it.
    inventory->OnLButtonDown();
    EXPECT_EQ(inventory->GetToolTipInventory(), CItemInventory::kNone);
}

TEST_F(ItemInventoryTest, WeightGaugeShowsThePercentageAndItsTextOnHover) {
    // Replaces the potion's script before any potion is made, adding a weight of 10 each. 15
    // potions weigh 150, which is half of the 300 allowed.
    kit.AddScript(kPotion, 3, {{2, 10}, {10, kPotionMax}}, "potion");
    GetItemSlotHooks().localMaxCarryWeight = [] { return 300; };
    Put(kPotion, 11, 1, 0, 15);
    // The potions went straight into the slots, so the total has to be worked out again before the
    // gauge is drawn.
    slots.UpdateWeight();
    inventory->Draw();
    CUIControlTextBox* percent = Page()->GetPercentText();
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->GetText(), "50.0 %");
    EXPECT_EQ(percent->m_Colour, 0xFFFFFF00u);

    // The text by the percentage: up to 100 light, above heavy.
    auto* box = dynamic_cast<CUIInfoBox*>(windows->FindWindowById(CUIInfoBox::kWindowId));
    ASSERT_NE(box, nullptr);
    At(percent);
    windows->OnMouseMove();
    ASSERT_EQ(windows->GetHoveredWindow(), inventory);
    // The load stays at 150. A maximum of 150 gives exactly 100 percent, still light; 149 gives a
    // little more and is heavy.
    for (const auto& [maximum, text] :
         std::vector<std::pair<int32_t, std::string>>{{150, "light"}, {149, "heavy"}}) {
        SCOPED_TRACE(text);
        // The copy gets a name of its own because C++17 does not let a lambda capture a structured
        // binding directly.
        GetItemSlotHooks().localMaxCarryWeight = [maximum = maximum] { return maximum; };
        // Emptied each round, so the last line can only come from the Draw that follows.
        box->ClearLines();
        inventory->Draw();
        ASSERT_FALSE(box->GetLines().empty());
        EXPECT_EQ(box->GetLines().back()->text, text);
    }
    // The voice is let through once per hover, half a second after the mouse came to rest.
    inventory->Update(0.3f);
    EXPECT_FALSE(Page()->IsVoiceReady());
    inventory->Update(0.3f);
    EXPECT_TRUE(Page()->IsVoiceReady());
    // Drawing uses the voice up: it becomes played and is no longer ready, and another full second
    // of hovering does not bring it back.
    inventory->Draw();
    EXPECT_TRUE(Page()->IsVoicePlayed());
    EXPECT_FALSE(Page()->IsVoiceReady());
    inventory->Update(1.0f);
    EXPECT_FALSE(Page()->IsVoiceReady());
    // Leaving the percentage resets the time and the played flag, so the next hover can speak
    // again.
    At(Cell(0));
    windows->OnMouseMove();
    inventory->Update(0.1f);
    EXPECT_FALSE(Page()->IsVoicePlayed());
    EXPECT_EQ(Page()->GetHoverTime(), 0.0f);
    GetItemSlotHooks().localMaxCarryWeight = nullptr;
}

TEST_F(ItemInventoryTest, ObjectsFromOtherWindowsAreTakenIntoTheBags) {
    struct Case {
        int32_t kind;
        std::string body;  // empty: nothing sent
        uint16_t request;
        bool released;  // the held object is let go at once (else the answer lets it go)
    };
    const uint32_t owner = 0x50009;
    // The body depends on where the object comes from. A consignment item is named by its type and
    // serial, a magic box item by its owner's serial and its type, and the next three by their
    // source slot 4 and their type.
    const std::vector<Case> cases = {
        {CMouseHandler::kHeldConsignmentItem, Body().Id(kPotion, 77), 0x1D1D, true},
        {CMouseHandler::kHeldMagicBoxItem, Body().U32(owner).U32(kPotion), 0x140D, true},
        {CMouseHandler::kHeldEventItem, Body().U32(4).U32(kPotion), 0x141B, false},
        {CMouseHandler::kHeldMallItem, Body().U32(4).U32(kPotion), 0x1426, false},
        {CMouseHandler::kHeldExchangeItem, Body().U32(4).U32(kPotion), 0x144E, false},
        // An NPC shop item while no shop is open: nothing.
        {CMouseHandler::kHeldShopItem, "", 0, false},
    };
    // Never placed in the slots, so the test owns it. The mouse only holds a pointer to it, which
    // is why it has to live through all the cases.
    std::unique_ptr<HalixItem> object(kit.Item(kPotion, 77));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        slots.Reset(nullptr);
        disposer.sent.clear();
        env.mouse.PickUpItem(object.get(), c.kind);
        // Where the object came from, as the other window would have noted it. Only the owner's
        // serial, not its type, shows up in the magic box body.
        env.mouse.SetSourceOwnerId(HalixID2(0x10000, owner));
        env.mouse.SetSourcePage(0);
        env.mouse.SetSourceSlot(4);
        // There is no press in this window: the object is already on the mouse, and the release
        // alone drops it.
        Release(Cell(10));
        const std::vector<Request> sent = Sent();
        if (c.body.empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].id, c.request);
            EXPECT_EQ(sent[0].body, c.body);
        }
        // The shop item counts as not released, so a drop that does nothing leaves the object on
        // the mouse.
        EXPECT_EQ(env.mouse.IsEmpty(), c.released);
        env.mouse.ResetHeld();
    }
}

TEST_F(ItemInventoryTest, AnOpenItemQuestionStopsDrops) {
    CUIMsgBoxMgr boxes;
    env.dir.Write("bitmaps/interface4/UI/MSGBOX.UI",
                  fixtures::WriteUiLayout(testsupport::MessageBoxLayout()));
    Put(kPotion, 11, 1, 0, 5);
    // The second number is the kind of question, which the next line checks with IsKindOpen.
    // Without that check, a box that failed to open would make the rest of the test meaningless.
    boxes.ShowMessageBox(253, 63, HalixID2(), 400, 300, 100, 100, "use it?", true, true, 0);
    ASSERT_TRUE(boxes.IsKindOpen(63));
    Drag(Cell(0), Cell(1));
    EXPECT_TRUE(Sent().empty());
    // A drag in the window is stopped without a word; only the direct call below says why.
    EXPECT_TRUE(chat.lines.empty());
    // Asked directly (the game frame's drop), the drop is refused with its text.
    EXPECT_FALSE(inventory->DropOnCell(1, 1));
    EXPECT_TRUE(SaidText("answer the question first"));
    EXPECT_TRUE(Sent().empty());
    env.mouse.ResetHeld();
}

// The world is outside the window, so there is no release over a cell. The press picks the stack
// up, and the game frame's hook drops it.
TEST_F(ItemInventoryTest, WorldDropDropsTheHeldStack) {
    Put(kPotion, 11, 1, 6, 7);
    Press(Cell(6));
    ASSERT_NE(env.mouse.GetHeldItem(), nullptr);
    GameDocFrameClass::MouseHooks().dropHeldItem();
    const std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1502);
    // Bag 1, slot 6 and the full count of 7: dropping into the world takes the whole stack without
    // asking how many.
    EXPECT_EQ(sent[0].body, std::string(Body().Id(kPotion, 11).U8(1).U8(6).U8(7)));
}

}  // namespace iteminventorytest
