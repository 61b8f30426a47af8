// The point and skill/stat reset windows (22, 209, 212, 222) and the ability erase window (166) as the
// client builds them: the program's window classes, NPC menu and message readers over the local player's
// bag, a recording item dispatcher for the requests and the replies fed through the catalogue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InteractionWiringReset.h"
#include "entity/CPlayer.h"
#include "fixtures/GrItemBuilder.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/PointResetFixtures.h"
#include "support/QuickSlotLayouts.h"
#include "support/RecordingServices.h"
#include "support/SampleFiles.h"
#include "support/ScopedFeatures.h"
#include "tables/CReservedDefTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/skill/CPointResetItemUse.h"
#include "windows/skill/CUIEraseAbility.h"
#include "windows/skill/CUIPointResetMgr.h"
#include "windows/skill/CUISkillPointInit.h"
#include "windows/skill/CUISkillStatInitMgr.h"

namespace pointresettest {
namespace {

using testsupport::FakeItemDisposer;
using testsupport::GrItemBuilder;

// Kinds, grades and points get their effect in SetUp, which registers the scripts and writes the
// point tables. The figures in these remarks have to match what is set there and the sums the
// tests expect.
constexpr uint32_t kRing = 0x280101;        // grade 3, 120 points
constexpr uint32_t kAmulet = 0x280102;      // grade 4, 95 points plus option 3 at 2 (40)
constexpr uint32_t kPlain = 0x280103;       // grade 5
constexpr uint32_t kWorthless = 0x280104;   // grade 3, no points
constexpr uint32_t kStatReset = 0x2C0460;   // kind 54
constexpr uint32_t kSkillReset = 0x2C0461;  // kind 55
constexpr uint32_t kEraser = 0x2C0462;      // kind 115
constexpr uint32_t kStatReset2 = 0x2C0463;  // kind 105
const HalixID2 kSage(0x30000, 91);
const HalixID2 kHero(0x30100, 7);

// The braces select the character list constructor, so zero bytes stay in the string. 255 gives FF
// 00 00 00, low byte first, whatever the byte order of the host.
std::string Le32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}
// The count constructor makes B(0) a string of one zero byte, where a conversion from a C string
// would come out empty and shift the rest of an expected body.
std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}
// Eight bytes, type before id: kSage becomes 00 00 03 00 5B 00 00 00.
std::string Key(const HalixID2& id) {
    return Le32(id.m_Type) + Le32(id.m_ID);
}

// Runs the real window classes against recorded edges. Mouse helpers drive a window, the item
// dispatcher keeps what it sends, Deliver feeds a reply back and chat collects the printed lines.
// A test therefore checks a round trip in that order: input, request bytes, reply, then the bag
// and the hero's stats.
class PointResetWindowsTest : public uitest::EditFixture {
protected:
    // The order matters: layouts and tables are on disk, and hero, bag and wiring in place, before
    // the window manager is made, because windows can be looked up right after its construction.
    void SetUp() override {
        EditFixture::SetUp();
        const std::string folder = env.dir.Path();
        testsupport::WritePointResetLayouts(folder);
        const std::string ui = folder + "/bitmaps/interface4/UI";
        testsupport::WriteSampleFile(ui + "/Center_Bar_Collate.ui",
                                     fixtures::WriteUiLayout(testsupport::GaugeLayout()));
        testsupport::WriteSampleFile(ui + "/UIEffect_2.ui",
                                     fixtures::WriteUiLayout(testsupport::RollingResultLayout(60)));
        testsupport::WriteSampleFile(ui + "/Trade_Window.ui",
                                     fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));
        testsupport::PointTables tables;
        // kPlain has 50 points, so its refusal can only come from grade 5; kWorthless has the
        // accepted grade 3, so its refusal can only come from its zero points.
        tables.items = {{kRing, 120}, {kAmulet, 95}, {kPlain, 50}, {kWorthless, 0}};
        // Option 3 at value 2 is worth 40 points, which lifts an amulet carrying it from 95 to
        // 135.
        tables.options = {{3, {{2, 40}}}};
        testsupport::WritePointTables(folder, tables);
        // The second argument is the item's kind and the pair with key 1 carries its grade, here
        // 3.
        kit.AddScript(kRing, 30, {{1, 3}}, "ring");
        kit.AddScript(kAmulet, 31, {{1, 4}}, "amulet");
        kit.AddScript(kPlain, 30, {{1, 5}}, "plain");
        kit.AddScript(kWorthless, 30, {{1, 3}}, "worthless");
        kit.AddScript(kStatReset, 54, {}, "stat reset");
        kit.AddScript(kSkillReset, 55, {}, "skill reset");
        kit.AddScript(kEraser, CUIEraseAbility::kEraseItemKind, {}, "eraser");
        kit.AddScript(kStatReset2, 105, {}, "stat reset 2");
        // The composition reply creates an item of this type in the bag, so the type needs a
        // script just as the materials do.
        kit.AddScript(CUISkillPointReset::kProductType, 55, {}, "skill reset product");

        const D3DXVECTOR3 pos(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&kHero, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(kHero);
        // The NPC stands 600 and 800 units away on the two ground axes, a distance of exactly 1000
        // from the hero.
        const D3DXVECTOR3 sagePos(1600, 0, 1800);
        sage.Setup(&kSage, "Sage", &sagePos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&sage);
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);

        // Window classes, slot hooks and message functions are shared by the whole process. Each
        // is cleared before its installer runs, so nothing registered by an earlier test stays in
        // force.
        CUIWindowMgr::ClearWindowClasses();
        GetItemSlotHooks() = ItemSlotHooks{};
        InstallItemWiring();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        items = std::make_unique<FakeItemDisposer>();
        ResetMessageFunctions();
        InstallMessageReaders();
        windows = std::make_unique<CUIWindowMgr>();
        // The use of a reset item is itself run by a window, which has to be open before an item
        // is used. A test that closes it opens it again.
        windows->OpenWindowById(CPointResetItemUse::kWindowId, 0);
        // Chat is created after the window manager and released before it, here and in the tests
        // that rebuild the windows. Keep that order when replacing either.
        chat = std::make_unique<testsupport::RecordingChat>();
        // The message box manager is a singleton. If one already exists, the pointer stays empty
        // and TearDown leaves the existing one alone.
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
    }
    // Takes things down roughly in reverse of SetUp. The held item goes first, as it may point
    // into the bag, and the windows go before the dispatcher they send through.
    void TearDown() override {
        env.mouse.ResetHeld();
        boxes.reset();
        chat.reset();
        windows.reset();
        items.reset();
        interactiontest::ResetInteractionWiring();
        ClearNpcServiceWindows();
        // The bag is a member of the fixture and dies with it, so the global pointer to it is
        // cleared first.
        HalixItemSlotManager::SetLocal(nullptr);
        // Members are destroyed in reverse order, so both players die before the world. Removing
        // them here keeps the graph from holding pointers to destroyed entities.
        world.graph.RemoveEntity(&sage);
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        ResetMessageFunctions();
        EditFixture::TearDown();
    }

    template <typename W>
    W* Find(int32_t id) const {
        // Gives null both when no window has the id and when the window found is of another class,
        // so callers assert on the result before using it.
        return dynamic_cast<W*>(windows->FindWindowById(id));
    }
    std::vector<FakeItemDisposer::Sent> TakeSent() {
        std::vector<FakeItemDisposer::Sent> out;
        // Swapping empties the recorder, so each call returns only the requests made since the
        // previous one. An empty result after a step thus proves that this step sent nothing.
        out.swap(items->sent);
        return out;
    }
    // Compares whole lines and looks at everything printed since the chat object was made. A line
    // from an earlier step still counts, so a test that needs a fresh answer must compare the line
    // count or make a new chat.
    bool Said(const std::string& line) const {
        for (const std::string& l : chat->lines)
            if (l == line) return true;
        return false;
    }
    void MouseOn(const CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        // A fatal assertion leaves only this helper. The caller goes on with the mouse where it
        // was, and the test is still marked as failed.
        ASSERT_NE(c, nullptr);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
    }
    // A click on a control of `page`, routed through the window that owns it.
    void Click(CUIBase& owner, const CUIBase& page, int control) {
        // Coordinates come from `page` but the events go to `owner`, since a page inside a manager
        // window gets its input through the manager. For a window without pages both are the same
        // object.
        MouseOn(page, control);
        owner.OnMouseMove();
        owner.OnLButtonDown();
        owner.OnLButtonUp();
    }
    // A drop is a release without a press: the item is already on the cursor when the button goes
    // up. The cursor is emptied afterwards even if the window refused the item, so it cannot leak
    // into the next drop.
    void Drop(CUIBase& owner, const CUIBase& page, HalixItem* item, int control) {
        env.mouse.SetHeldItem(item);
        MouseOn(page, control);
        owner.OnMouseMove();
        owner.OnLButtonUp();
        env.mouse.ResetHeld();
    }
    void AnswerDialog(CUIBase& owner, CUIChildDlg* dialog, bool ok) {
        ASSERT_NE(dialog, nullptr);
        // Only the result is set here; the owner notices it in its next Update. A step of zero
        // seconds lets it react without moving any gauge forward.
        dialog->SetResult(ok ? CUIChildDlg::kOk : CUIChildDlg::kCancel);
        owner.Update(0.0f);
    }
    // Advances time by frames times step, so 200 frames at the default 0.05 make ten seconds. The
    // effect window is looked up again on each frame because it may appear or vanish midway, and
    // it is drawn only while visible.
    void Frames(CUIBase& window, int frames, float step = 0.05f) {
        for (int i = 0; i < frames; ++i) {
            window.Update(step);
            if (CUIBase* sf = windows->FindWindowById(CUIEffect_SF::kWindowId); sf && sf->IsVisible())
                sf->Draw();
        }
    }
    // In these tests a reply to a request carries the same message id as the request, for instance
    // 0x1416 both ways.
    void Deliver(uint16_t id, const std::string& body) { FakeItemDisposer::Deliver(id, body); }
    CUIPointResetMgr* OpenPointReset() {
        // A fatal gtest assertion cannot be used in a function that returns a value, so a failure
        // is only recorded here and callers check the pointer for null.
        EXPECT_TRUE(OpenNpcServiceWindow(*windows, CUIPointResetMgr::kWindowId, kSage, 0, false, false));
        return Find<CUIPointResetMgr>(CUIPointResetMgr::kWindowId);
    }

    // Set when the fixture is constructed, thus before SetUp builds the windows. Feature 76 is
    // off, so window 212 is absent unless a test turns it on and makes a new window manager.
    testsupport::ScopedFeatures features{{5, 1}, {76, 0}, {9, 1}, {39, 1}, {99, 1}};
    itemtest::ItemTestKit kit;
    // Each listed text id prints as T and its number, which is what Said is given, for example
    // T602.
    itemtest::ScopedTexts texts{601, 602, 2802, 2807, 2808, 2809, 2810, 2811, 2817, 9075};
    testsupport::FlatEntityWorld world;
    CPlayer hero;
    CPlayer sage;
    HalixItemSlotManager slots;
    std::unique_ptr<FakeItemDisposer> items;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
};

// Follows one composition from the drop of two materials to the product in the bag, on the skill
// page. The reply is only held at first; the bag changes once gauge and animation have run out.
TEST_F(PointResetWindowsTest, TheCompositionSendsBothMaterialsAndGivesTheProductAfterGaugeAndAnimation) {
    CUIPointResetMgr* manager = OpenPointReset();
    ASSERT_NE(manager, nullptr);
    CUIPointResetBase* page = manager->GetCurrentPage();
    ASSERT_EQ(page->GetId(), CUIStatPointReset::kWindowId);
    // The tab click makes another page current, so `page` has to be fetched again; the old pointer
    // would still name the stat page.
    Click(*manager, *page, CUIPointResetBase::kTab);
    page = manager->GetCurrentPage();
    ASSERT_EQ(page->GetId(), CUISkillPointReset::kWindowId);

    // The last two numbers are bag and slot. They reappear as single bytes behind the item's key
    // in the request.
    HalixItem* ring = kit.Put(slots, kRing, 11, 1, 2);
    HalixItem* amulet = kit.Put(slots, kAmulet, 12, 1, 3);
    amulet->SetOption(3, 2);
    HalixItem* plain = kit.Put(slots, kPlain, 13, 1, 4);
    HalixItem* worthless = kit.Put(slots, kWorthless, 14, 1, 5);
    HalixItem* held = kit.Put(slots, kRing, 15, 1, 6);
    // Same type as the ring accepted below, so the in-use flag is the only thing that can cause
    // the refusal.
    held->SetInUse(true);
    struct Refused {
        const char* what;
        HalixItem* item;
    } refused[] = {{"grade 5", plain}, {"no points", worthless}, {"in use elsewhere", held}};
    for (const Refused& r : refused) {
        Drop(*manager, *page, r.item, CUIPointResetBase::kMaterial0);
        EXPECT_EQ(manager->GetMaterial(0), nullptr) << r.what;
    }
    EXPECT_FALSE(plain->IsInUse());

    Drop(*manager, *page, ring, CUIPointResetBase::kMaterial0);
    // The rate is the point sum times 0.0001: 120 points give 0.012.
    EXPECT_FLOAT_EQ(manager->GetRatePercent(), 120 * 0.0001f) << "one material shows its share alone";
    Drop(*manager, *page, amulet, CUIPointResetBase::kMaterial1);
    EXPECT_TRUE(ring->IsInUse() && amulet->IsInUse());
    Drop(*manager, *page, worthless, CUIPointResetBase::kMaterial1);
    EXPECT_EQ(manager->GetMaterial(1), amulet) << "a filled slot keeps its material";

    Click(*manager, *page, CUIPointResetBase::kStart);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1416);
    // The body is 33 bytes: 8 for the NPC, 1 for the kind, twice 10 for a material with its bag
    // and slot, and 4 for the sum.
    EXPECT_EQ(sent[0].body, Key(kSage) + B(1) + Key(ring->GetID()) + B(1) + B(2) + Key(amulet->GetID()) +
                                B(1) + B(3) + Le32(255))
        << "NPC, skill kind, the two materials, the value sum 120 + 95 + 40";
    ASSERT_NE(manager->GetGauge(), nullptr);
    Click(*manager, *page, CUIPointResetBase::kStart);
    EXPECT_TRUE(TakeSent().empty()) << "one request at a time";

    // A first byte of 0 means success, the second is the kind as in the request, and the product
    // follows with the bag and slot it goes to.
    Deliver(0x1416,
            B(0) + B(1) + GrItemBuilder(CUISkillPointReset::kProductType, 900).Inven(1).Slot(9).Bytes());
    EXPECT_NE(slots.FindItemByID2(HalixID2(kRing, 11)), nullptr) << "applied after the gauge only";
    // Ten seconds of frames, long enough for the gauge and the rolling result one after the other.
    Frames(*manager, 200);
    EXPECT_EQ(manager->GetGauge(), nullptr);
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kRing, 11)), nullptr);
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kAmulet, 12)), nullptr);
    EXPECT_NE(slots.FindItemByID2(HalixID2(CUISkillPointReset::kProductType, 900)), nullptr);
    EXPECT_TRUE(Said("T602") && Said("T2802"));
    EXPECT_FALSE(slots.IsRequestPending());
}

// Closing the window does not cancel a request already sent. Materials stay locked until the
// reply, which may then be applied only once; a further reply finds no request waiting and must
// change nothing.
TEST_F(PointResetWindowsTest, ClosedWhileWaitingTheCompositionAppliesOnlyTheReplyThatArrives) {
    CUIPointResetMgr* manager = OpenPointReset();
    ASSERT_NE(manager, nullptr);
    CUIPointResetBase* page = manager->GetCurrentPage();
    HalixItem* ring = kit.Put(slots, kRing, 21, 1, 2);
    HalixItem* other = kit.Put(slots, kRing, 22, 1, 3);
    Drop(*manager, *page, ring, CUIPointResetBase::kMaterial0);
    Drop(*manager, *page, other, CUIPointResetBase::kMaterial1);
    Click(*manager, *page, CUIPointResetBase::kStart);
    ASSERT_EQ(TakeSent().size(), 1u);

    // The window is closed, not destroyed, so `manager` stays valid and can still be asked about
    // its pending request.
    windows->CloseWindowById(CUIPointResetMgr::kWindowId);
    EXPECT_NE(slots.FindItemByID2(HalixID2(kRing, 21)), nullptr) << "nothing applied before the reply";
    EXPECT_TRUE(ring->IsInUse() && other->IsInUse());
    EXPECT_FALSE(manager->CanClose()) << "Escape leaves it while the request waits";

    // A refusal returns the materials and shows the item error.
    Deliver(0x1416, B(7) + B(0) + std::string(55, '\0'));
    EXPECT_FALSE(ring->IsInUse() || other->IsInUse());
    EXPECT_FALSE(manager->IsRequestPending());
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kRing, 21)), ring);

    // A reply nobody waits for makes nothing.
    Deliver(0x1416,
            B(0) + B(1) + GrItemBuilder(CUISkillPointReset::kProductType, 901).Inven(1).Slot(9).Bytes());
    EXPECT_EQ(slots.FindItemByID2(HalixID2(CUISkillPointReset::kProductType, 901)), nullptr);
}

// The path is use, question box, gauge, request, reply. UseItem alone does not make the window
// busy; the OK in the box does.
TEST_F(PointResetWindowsTest, AStatResetItemWaitsThreeSecondsSendsOnceAndEndsWithTheReply) {
    CPointResetItemUse* use = Find<CPointResetItemUse>(CPointResetItemUse::kWindowId);
    ASSERT_NE(use, nullptr);
    HalixItem* reset = kit.Put(slots, kStatReset, 31, 1, 4);
    ASSERT_TRUE(slots.UseItem(reset));
    CUIMsgBox* box = CUIMsgBoxMgr::GetInstance()->FindBoxByKind(26);
    ASSERT_NE(box, nullptr);
    box->OnAnswer(CUIMsgBox::kOk);
    ASSERT_TRUE(use->IsBusy());
    // 59 frames of 0.05 are 2.95 seconds, just short of the limit. The next 40 bring the total to
    // 4.95, well past it, so a request repeated on every frame would show up as more than one.
    Frames(*use, 59);
    EXPECT_TRUE(TakeSent().empty()) << "not before three seconds";
    Frames(*use, 40);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u) << "however many frames pass before the reply";
    EXPECT_EQ(sent[0].id, 0x1417);
    EXPECT_EQ(sent[0].body, Key(reset->GetID()) + B(1) + B(4));

    // The id at position 1 fills eight bytes, so bag and slot follow at 9 and 10, in the same
    // order as in the request.
    Deliver(0x1417,
            testsupport::ItemReply(79).U8(0, 0).Id(1, reset->GetID()).U8(9, 1).U8(10, 4).U8(66, 1).Bytes());
    EXPECT_FALSE(use->IsBusy());
    EXPECT_EQ(use->GetGauge(), nullptr);
    EXPECT_TRUE(Said("T2809"));
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kStatReset, 31)), nullptr);
}

// Two ways for a use to end without a reply: the send fails once the gauge is full, or the window
// closes while it still runs. Both must free the item and clear the pending state, or it could not
// be used again.
TEST_F(PointResetWindowsTest, AUseThatCannotBeSentOrIsClosedEarlyLetsTheItemGo) {
    CPointResetItemUse* use = Find<CPointResetItemUse>(CPointResetItemUse::kWindowId);
    ASSERT_NE(use, nullptr);
    for (bool failSend : {true, false}) {
        SCOPED_TRACE(failSend);
        // The first item stays in the bag because its use failed, so the second pass takes another
        // type and slot 6 in place of 5.
        HalixItem* reset = kit.Put(slots, failSend ? kStatReset : kStatReset2, 41, 1, failSend ? 5 : 6);
        ASSERT_TRUE(slots.UseItem(reset));
        // The two kinds of stat reset item ask through different boxes: 26 for kind 54 and 38 for
        // kind 105.
        CUIMsgBox* box = CUIMsgBoxMgr::GetInstance()->FindBoxByKind(failSend ? 26 : 38);
        ASSERT_NE(box, nullptr);
        box->OnAnswer(CUIMsgBox::kOk);
        ASSERT_TRUE(use->IsBusy());
        if (failSend) {
            items->FailSends(1);
            // 70 frames are 3.5 seconds, so the gauge has run out and the send is really tried.
            // The 20 frames of the other branch are one second, before any attempt.
            Frames(*use, 70);
        } else {
            Frames(*use, 20);
            windows->CloseWindowById(CPointResetItemUse::kWindowId);
        }
        EXPECT_TRUE(TakeSent().empty());
        EXPECT_FALSE(use->IsBusy());
        EXPECT_EQ(use->GetGauge(), nullptr);
        EXPECT_FALSE(reset->IsInUse());
        EXPECT_FALSE(slots.IsRequestPending());
        windows->OpenWindowById(CPointResetItemUse::kWindowId, 0);
    }
}

// Window 222 serves two sources. Opened by an item it hands the choice to the item use window,
// which waits and sends 0x1418; opened by the NPC it sends 0x1817 by itself.
TEST_F(PointResetWindowsTest, TheSkillPointWindowSendsTheChoiceForAnItemAndTheNpcForTheNpc) {
    CUISkillPointInit* init = Find<CUISkillPointInit>(CUISkillPointInit::kWindowId);
    CPointResetItemUse* use = Find<CPointResetItemUse>(CPointResetItemUse::kWindowId);
    ASSERT_TRUE(init && use);
    HalixItem* reset = kit.Put(slots, kSkillReset, 51, 1, 7);
    ASSERT_TRUE(slots.UseItem(reset));
    ASSERT_TRUE(windows->IsWindowOpen(CUISkillPointInit::kWindowId));
    EXPECT_EQ(init->GetItem(), reset->GetID());
    Click(*init, *init, CUISkillPointInit::kChoice1);
    Click(*init, *init, CUISkillPointInit::kConfirm);
    // Cancel must send nothing and leave choice 1 standing, so the switch to choice 0 below is a
    // real change.
    AnswerDialog(*init, init->GetConfirmDialog(), false);
    EXPECT_EQ(init->GetChoice(), 1) << "Cancel keeps the choice";
    Click(*init, *init, CUISkillPointInit::kChoice0);
    Click(*init, *init, CUISkillPointInit::kConfirm);
    AnswerDialog(*init, init->GetConfirmDialog(), true);
    ASSERT_TRUE(use->IsBusy());
    Frames(*use, 70);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1418);
    // Copied because the reply removes the item from the bag, after which `reset` must no longer
    // be read.
    const HalixID2 key = reset->GetID();
    EXPECT_EQ(sent[0].body, Key(key) + B(1) + B(7) + B(0)) << "choice 0 from the window";
    Deliver(0x1418,
            testsupport::ItemReply(68).U8(0, 0).Id(1, key).U8(9, 1).U8(10, 7).U8(62, 5).U8(66, 1).Bytes());
    EXPECT_FALSE(use->IsBusy());
    EXPECT_EQ(slots.FindItemByID2(key), nullptr);
    EXPECT_TRUE(Said("T2807"));

    // From the NPC: the request names no NPC (the server knows it from the conversation).
    windows->CloseWindowById(CUISkillPointInit::kWindowId);
    ASSERT_TRUE(OpenNpcServiceWindow(*windows, CUISkillPointInit::kWindowId, kSage, 0, false, false));
    EXPECT_EQ(init->GetChoice(), 0) << "shown again with choice 0";
    Click(*init, *init, CUISkillPointInit::kChoice1);
    Click(*init, *init, CUISkillPointInit::kConfirm);
    AnswerDialog(*init, init->GetConfirmDialog(), true);
    // No frames are run before this: from the NPC the request leaves as soon as the dialog is
    // answered, without the three second wait of an item.
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1817);
    EXPECT_EQ(sent[0].body, std::string(8, '\0') + B(1) + Le32(0));
}

// The reply of the NPC's skill point reset takes window 212's road where that window is built (feature
// 76); without it window 222 applies it. Either way a refusal prints its code and window 222 closes.
TEST_F(PointResetWindowsTest, TheNpcSkillPointResetReplyResetsOrPrintsItsCodeAndClosesTheWindow) {
    // Byte 0 is the error code, byte 2 tells success from failure and byte 53 holds the new
    // points. The code is judged first: in the refusal byte 2 is 1, yet 5 is printed and the
    // points stay at 3.
    const struct {
        const char* name;
        std::string reply;
        const char* line;
        int16_t points;
    } cases[] = {
        {"success", testsupport::ItemReply(57).U8(0, 0).U8(1, 1).U8(2, 1).U8(53, 9).Bytes(), "T2807", 9},
        {"failure", testsupport::ItemReply(57).U8(0, 0).U8(2, 0).U8(53, 9).Bytes(), "T2808", 3},
        {"refusal", testsupport::ItemReply(57).U8(0, 5).U8(2, 1).U8(53, 9).Bytes(), "UnDefine error : 5", 3},
    };
    for (const bool with212 : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (with212 ? " with window 212" : " without window 212"));
            // The feature must be set before the new window manager is made, since that decides
            // whether window 212 exists.
            testsupport::ScopedFeatures npcReset{{76, with212 ? 1 : 0}};
            chat.reset();
            windows.reset();
            windows = std::make_unique<CUIWindowMgr>();
            chat = std::make_unique<testsupport::RecordingChat>();
            CUISkillStatInitMgr* manager = Find<CUISkillStatInitMgr>(CUISkillStatInitMgr::kWindowId);
            ASSERT_EQ(manager != nullptr, with212);
            // A start value unlike the 9 in the replies, so the check can tell points that were
            // applied from points left alone.
            hero.GetStats()->m_SkillPoints = 3;
            ASSERT_TRUE(OpenNpcServiceWindow(*windows, CUISkillPointInit::kWindowId, kSage, 0, false, false));
            CUISkillPointInit* init = Find<CUISkillPointInit>(CUISkillPointInit::kWindowId);
            ASSERT_NE(init, nullptr);
            Click(*init, *init, CUISkillPointInit::kConfirm);
            AnswerDialog(*init, init->GetConfirmDialog(), true);
            ASSERT_EQ(TakeSent().size(), 1u);

            Deliver(0x1817, c.reply);
            EXPECT_TRUE(Said(c.line));
            // Exactly one line shows that the reply was handled once, even when windows 212 and
            // 222 both exist.
            EXPECT_EQ(chat->lines.size(), 1u);
            EXPECT_EQ(hero.GetStats()->m_SkillPoints, c.points);
            if (manager) {
                EXPECT_EQ(manager->m_RequestPending, 0);
            }
            // The reply only asks for the close; the window manager carries it out when it works
            // through its requests.
            windows->ProcessCloseRequests();
            EXPECT_FALSE(windows->IsWindowOpen(CUISkillPointInit::kWindowId));
        }
    }
}

// Checks the price for several levels, then the cases that hold a request back, then an error
// reply and a successful one. As with the composition, the success is kept until the gauge is
// done.
TEST_F(PointResetWindowsTest, TheNpcStatResetChargesByLevelAndAppliesTheReplyAfterTheGauge) {
    CReservedDefTable reserved{"nodata"};
    // Factors per level for two level bands: level 30 costs 30 * 100 = 3000 and level 31 already
    // 31 * 200 = 6200. Level 51 has no entry here and gives -1, while level 101 costs 0.
    reserved.AddValue(9, 12, ReservedValue::Int(100));
    reserved.AddValue(9, 13, ReservedValue::Int(200));
    CReservedDefTable* saved = g_pReservedDefTable;
    g_pReservedDefTable = &reserved;
    testsupport::ScopedFeatures npcReset{{76, 1}};
    chat.reset();
    windows.reset();
    windows = std::make_unique<CUIWindowMgr>();
    chat = std::make_unique<testsupport::RecordingChat>();
    ASSERT_TRUE(OpenNpcServiceWindow(*windows, CUISkillStatInitMgr::kWindowId, kSage, 0, false, false));
    CUISkillStatInitMgr* manager = Find<CUISkillStatInitMgr>(CUISkillStatInitMgr::kWindowId);
    ASSERT_NE(manager, nullptr);
    Click(*manager, *manager->GetCurrentPage(), CUISkillInit::kKind.switchControl);
    CUIInitPage* page = manager->GetCurrentPage();
    ASSERT_EQ(page, manager->GetStatPage());
    ASSERT_TRUE(windows->IsWindowOpen(CUISkillStatInitMgr::kWindowId));

    struct Price {
        int level;
        int64_t cost;
    } prices[] = {{30, 3000}, {31, 6200}, {51, -1}, {101, 0}};
    for (const Price& p : prices) {
        hero.GetStats()->m_Level = static_cast<uint8_t>(p.level);
        // The stats are written directly, so the page is told to work out its cost again.
        page->UpdateCost();
        EXPECT_EQ(page->GetCost(), p.cost) << p.level;
    }
    // No price for the level: nothing goes out.
    hero.GetStats()->m_Level = 51;
    // Plenty of money, so the missing price is the only reason left for sending nothing.
    hero.GetStats()->m_Money = 1000000;
    Click(*manager, *page, CUIStatInit::kKind.confirm);
    AnswerDialog(*manager, manager->GetConfirmDialog(), true);
    EXPECT_TRUE(TakeSent().empty());

    hero.GetStats()->m_Level = 31;
    // One short of the 6200 that level 31 costs. With exactly 6200 below the request goes out, so
    // the limit itself is enough.
    hero.GetStats()->m_Money = 6199;
    Click(*manager, *page, 7);
    EXPECT_EQ(page->GetChoice(), 3) << "button 7 is choice 3";
    page->Draw();
    Click(*manager, *page, CUIStatInit::kKind.confirm);
    AnswerDialog(*manager, manager->GetConfirmDialog(), true);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(Said("T2817"));
    hero.GetStats()->m_Money = 6200;
    Click(*manager, *page, CUIStatInit::kKind.confirm);
    AnswerDialog(*manager, manager->GetConfirmDialog(), true);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x181B);
    // NPC key, then choice and price as four bytes each, 16 bytes in all.
    EXPECT_EQ(sent[0].body, Key(kSage) + Le32(3) + Le32(6200));
    ASSERT_NE(manager->GetGauge(), nullptr);

    // An error ends the wait and takes gauge and animation down.
    Deliver(0x181B, testsupport::ItemReply(72).U8(0, 5).Bytes());
    EXPECT_EQ(manager->GetGauge(), nullptr);
    EXPECT_FALSE(windows->FindWindowById(CUIEffect_SF::kWindowId)->IsVisible());
    EXPECT_TRUE(Said("UnDefine error : 5"));
    EXPECT_TRUE(manager->CanClose());

    // The page keeps its choice and price after the error, so confirming again is enough for a
    // second request.
    Click(*manager, *page, CUIStatInit::kKind.confirm);
    AnswerDialog(*manager, manager->GetConfirmDialog(), true);
    ASSERT_EQ(TakeSent().size(), 1u);
    // Byte 56 carries the new stat points. They must still read 0 directly after delivery and
    // become 4 only when the gauge has finished.
    Deliver(0x181B, testsupport::ItemReply(72).U8(5, 1).U8(56, 4).U8(60, 11).Bytes());
    EXPECT_EQ(hero.GetStats()->m_StatPoints, 0) << "not before the gauge";
    Frames(*manager, 200);
    EXPECT_EQ(hero.GetStats()->m_StatPoints, 4);
    EXPECT_TRUE(Said("T2809"));
    EXPECT_EQ(manager->GetGauge(), nullptr);
    g_pReservedDefTable = saved;
}

// The cell holds one item of the erase kind, locked from the drop until the server answers. A new
// item of that kind replaces the old one, which has to be unlocked at that moment.
TEST_F(PointResetWindowsTest, TheEraseWindowTakesOneEraseItemAndSendsItWithTheMode) {
    CUIEraseAbility* erase = Find<CUIEraseAbility>(CUIEraseAbility::kWindowId);
    ASSERT_NE(erase, nullptr);
    HalixItem* first = kit.Put(slots, kEraser, 61, 1, 2);
    HalixItem* second = kit.Put(slots, kEraser, 62, 1, 3);
    HalixItem* ring = kit.Put(slots, kRing, 63, 1, 4);
    Drop(*erase, *erase, ring, CUIEraseAbility::kItemCell);
    EXPECT_EQ(erase->GetItem(), nullptr);
    Drop(*erase, *erase, first, CUIEraseAbility::kItemCell);
    Drop(*erase, *erase, second, CUIEraseAbility::kItemCell);
    EXPECT_EQ(erase->GetItem(), second);
    EXPECT_FALSE(first->IsInUse()) << "the first item goes back";
    EXPECT_TRUE(second->IsInUse());

    Click(*erase, *erase, CUIEraseAbility::kMode1);
    EXPECT_EQ(erase->GetMode(), 1);
    Click(*erase, *erase, CUIEraseAbility::kErase);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x160B);
    // Two FF bytes, the item's key, its bag 1 and slot 3, and last the mode, 13 bytes in all. The
    // explicit length fixes the prefix at two bytes.
    EXPECT_EQ(sent[0].body, std::string("\xFF\xFF", 2) + Key(second->GetID()) + B(1) + B(3) + B(1));

    // Every answer of 4133 takes the item back, a success as a refusal; the result clears the skills and
    // sets the points.
    const size_t lines = chat->lines.size();
    // The four byte result comes first, then the bytes 25 10, which read low byte first are
    // 0x1025, or 4133.
    Deliver(0x160B, Le32(0) + std::string("\x25\x10", 2) + std::string(4, '\0'));
    EXPECT_FALSE(second->IsInUse()) << "a success";
    EXPECT_EQ(erase->GetItem(), nullptr);
    EXPECT_EQ(chat->lines.size(), lines) << "a success prints no error";
    windows->OpenWindowById(CUIEraseAbility::kWindowId, 0);
    Drop(*erase, *erase, first, CUIEraseAbility::kItemCell);
    Click(*erase, *erase, CUIEraseAbility::kMode1);
    Click(*erase, *erase, CUIEraseAbility::kErase);
    ASSERT_EQ(TakeSent().size(), 1u);
    ASSERT_TRUE(first->IsInUse());
    // The result is signed: -46 travels as D2 FF FF FF.
    Deliver(0x160B, Le32(static_cast<uint32_t>(-46)) + std::string("\x25\x10", 2) + std::string(4, '\0'));
    EXPECT_FALSE(first->IsInUse()) << "a refusal";
    // The new skill points arrive in a message of their own, 0x1610, at byte 52; the answer above
    // deals only with the item.
    Deliver(0x1610, testsupport::ItemReply(56).U8(0, 0).U8(1, 1).U8(52, 12).Bytes());
    EXPECT_EQ(hero.GetStats()->m_SkillPoints, 12);
}

}  // namespace
}  // namespace pointresettest
