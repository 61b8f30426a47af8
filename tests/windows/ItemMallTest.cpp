// The event-item and item-mall storages with their windows as the client builds them: the program's
// window classes, message readers and item storage links, the inventory window to drop on, the local
// player's item slots, and a recording dispatcher for the sends. Replies are written field by field.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "InteractionWiringReset.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/UiLayoutWriter.h"
#include "item/CEventItemInven.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/BugReportCapture.h"
#include "support/FakeItemDisposer.h"
#include "support/FrontEndLayouts.h"
#include "support/InteractionLayouts.h"
#include "support/InventoryLayouts.h"
#include "support/ItemMallLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "ui/UIScreen.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/market/CInven.h"
#include "windows/market/CItemInventory.h"
#include "windows/market/CUIMallItemInven.h"
#include "windows/npc/CUINpcBanker.h"

namespace itemmalltest {
namespace {

using testsupport::FakeItemDisposer;
using testsupport::GrItemBuilder;

constexpr uint32_t kPotion = 0x280002;
constexpr uint32_t kSword = 0x280001;

std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}
std::string Le16(uint32_t v) {
    return B(static_cast<int>(v & 0xFF)) + B(static_cast<int>((v >> 8) & 0xFF));
}
std::string Le32(uint32_t v) {
    return Le16(v) + Le16(v >> 16);
}
// A list reply (0x141A, 0x1425): result, ten records (missing ones empty).
std::string List(int result, const std::vector<GrItemBuilder>& records) {
    std::string body = B(result);
    for (const GrItemBuilder& r : records) body += r.Bytes();
    body.resize(1 + 10 * 55, '\0');
    return body;
}
// A page reply (0x1447): result, total, ten records.
std::string Page(int result, uint16_t total, const std::vector<GrItemBuilder>& records) {
    std::string body = B(result) + Le16(total);
    for (const GrItemBuilder& r : records) body += r.Bytes();
    body.resize(3 + 10 * 55, '\0');
    return body;
}
// The take replies: 0x141B result, record, then the storage slot at 56; 0x1426 result, slot, record.
std::string EventTaken(int result, const GrItemBuilder& record, int32_t slot) {
    return B(result) + record.Bytes() + Le32(static_cast<uint32_t>(slot));
}
std::string MallTaken(int result, int32_t slot, const GrItemBuilder& record) {
    return B(result) + Le32(static_cast<uint32_t>(slot)) + record.Bytes();
}

class ItemMallTest : public uitest::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        testsupport::WriteItemMallLayouts(env.dir.Path());
        testsupport::WriteInventoryLayouts(env.dir.Path());
        testsupport::WriteBankLayout(env.dir.Path());
        env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));
        kit.AddScript(kPotion, 3, {{10, 50}}, "potion").m_Sound1 = "potion.wav";
        kit.AddScript(kSword, 2, {{10, 1}}, "sword");
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);

        CUIWindowMgr::ClearWindowClasses();
        GetItemSlotHooks() = ItemSlotHooks{};
        InstallItemWiring();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        items = std::make_unique<FakeItemDisposer>();
        ResetMessageFunctions();
        InstallMessageReaders();
    }
    void TearDown() override {
        env.mouse.ResetHeld();
        chat.reset();
        windows.reset();
        items.reset();
        interactiontest::ResetInteractionWiring();
        CUIMiniMapSub::Links() = MiniMapSubLinks{};
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(nullptr);
        ResetMessageFunctions();
        EditFixture::TearDown();
    }

    // The window manager, built once the features are set (they choose the mall window's class).
    void Build() {
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        inventory = dynamic_cast<CItemInventory*>(windows->FindWindowById(CItemInventory::kWindowId));
        ASSERT_NE(inventory, nullptr);
        windows->OpenWindowById(CItemInventory::kWindowId, 0);
    }
    template <typename Window>
    Window* Open(int32_t id) {
        windows->OpenWindowById(id, 0);
        EXPECT_TRUE(windows->IsWindowOpen(id));
        return dynamic_cast<Window*>(windows->FindWindowById(id));
    }
    std::vector<FakeItemDisposer::Sent> TakeSent() {
        std::vector<FakeItemDisposer::Sent> out;
        out.swap(items->sent);
        return out;
    }
    void At(CUIBase& window, const CUIControlBase* control) {
        ASSERT_NE(control, nullptr);
        MoveMouse(control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
        window.OnMouseMove();
    }
    void Click(CUIBase& window, int control) {
        At(window, window.GetControl(control));
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    // Pressed on the storage's cell, released over the inventory's first bag cell.
    void DragToInventory(CUIItemStorageWindow& storage, int slot) {
        At(storage, storage.GetCell(slot));
        storage.OnLButtonDown();
        At(*inventory, inventory->GetCurrentPage()->GetCell(0));
        inventory->OnLButtonUp();
    }
    static std::string PageText(CUIMallItemInvenExt& window) {
        auto* text = dynamic_cast<CUIControlTextBox*>(window.GetControl(CUIMallItemInvenExt::kPageText));
        return text ? text->GetText() : "(no text box)";
    }

    itemtest::ItemTestKit kit;
    itemtest::ScopedTexts texts{1102, 2101, 2102};
    HalixItemSlotManager slots;
    std::unique_ptr<FakeItemDisposer> items;
    std::unique_ptr<testsupport::RecordingChat> chat;
    std::unique_ptr<CUIWindowMgr> windows;
    CItemInventory* inventory = nullptr;
};

TEST_F(ItemMallTest, AnnouncedEventItemsFillTheStorageAndADraggedOneGoesIntoTheBags) {
    testsupport::ScopedFeatures features{{73, 1}, {156, 0}};
    Build();
    for (int32_t count : {0, -3}) FakeItemDisposer::Deliver(0x1419, Le32(static_cast<uint32_t>(count)));
    EXPECT_EQ(CEventItemInven::GetLocal(), nullptr) << "no waiting items: no storage";
    EXPECT_TRUE(TakeSent().empty());
    FakeItemDisposer::Deliver(0x1419, Le32(0x02000000).substr(0, 3));
    EXPECT_EQ(CEventItemInven::GetLocal(), nullptr) << "a cut count reads its missing byte as zero";

    FakeItemDisposer::Deliver(0x1419, Le32(2));
    CEventItemInven* storage = CEventItemInven::GetLocal();
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->GetWaitingCount(), 2);
    EXPECT_TRUE(CUIMiniMapSub::Links().hasEventItems()) << "the minimap's event button lights";
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x141A);
    EXPECT_EQ(sent[0].body, "");

    // The list: the potion in slot 3, the sword in slot 0, an empty record, one past the 30 slots, and a
    // second record for the potion's slot; only the first two are placed.
    FakeItemDisposer::Deliver(
        0x141A, List(0, {GrItemBuilder(kPotion, 701).Inven(9).Slot(3).Stack(5),
                         GrItemBuilder(kSword, 702).Slot(0), GrItemBuilder(0, 0).Slot(1),
                         GrItemBuilder(kSword, 703).Slot(40), GrItemBuilder(kSword, 704).Slot(3)}));
    auto* window = Open<CUIEventItemInven>(CUIEventItemInven::kWindowId);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetCellCount(), 10);
    ASSERT_NE(window->GetCellItem(3), nullptr);
    EXPECT_EQ(window->GetCellItem(3)->GetID(), HalixID2(kPotion, 701));
    EXPECT_EQ(window->GetCellItem(3)->GetCurStack(), 5);
    ASSERT_NE(window->GetCellItem(0), nullptr);
    EXPECT_EQ(window->GetCellItem(0)->GetID().m_ID, 702u);
    EXPECT_EQ(window->GetCellItem(1), nullptr);

    // Drawn: the potion's stack of five in its cell's lower part; the single sword has no count.
    env.batcher.texts.clear();
    window->Draw();
    const CUIControlBase* potionCell = window->GetCell(3);
    std::vector<std::string> counts;
    for (const uitest::RecordedText& t : Texts()) {
        counts.push_back(t.text);
        if (t.text == "5") {
            EXPECT_EQ(t.rect.left, potionCell->m_X + 2);
            EXPECT_EQ(t.rect.top, potionCell->m_Y + 20);
        }
    }
    EXPECT_EQ(counts, std::vector<std::string>{"5"});

    // A right click on an item does nothing; a press takes it onto the mouse, a double click adds nothing.
    At(*window, window->GetCell(3));
    window->OnRButtonDown();
    window->OnRButtonUp();
    EXPECT_TRUE(env.mouse.IsEmpty());
    window->OnLButtonDblClk();
    EXPECT_TRUE(TakeSent().empty());
    env.mouse.ResetHeld();
    DragToInventory(*window, 3);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x141B);
    EXPECT_EQ(sent[0].body, Le32(3) + Le32(kPotion)) << "the storage slot and the item type";
    EXPECT_EQ(env.mouse.m_HeldKind, CMouseHandler::kHeldEventItem);

    // The answer puts the potion into the bags and empties its storage slot; the mouse lets go of it.
    FakeItemDisposer::Deliver(0x141B,
                              EventTaken(0, GrItemBuilder(kPotion, 701).Inven(1).Slot(4).Stack(5), 3));
    ASSERT_NE(slots.GetItem(1, 4), nullptr);
    EXPECT_EQ(slots.GetItem(1, 4)->GetID(), HalixID2(kPotion, 701));
    EXPECT_EQ(window->GetCellItem(3), nullptr);
    EXPECT_EQ(env.mouse.m_pHeldItem, nullptr);
    EXPECT_EQ(storage->GetWaitingCount(), 1) << "the count becomes the items left";

    // A refused take leaves the storage; a take of an empty slot is reported, one outside is dropped.
    FakeItemDisposer::Deliver(0x141B, EventTaken(7, GrItemBuilder(kSword, 702).Inven(1).Slot(5), 0));
    EXPECT_NE(window->GetCellItem(0), nullptr);
    testsupport::BugReportCapture reports;
    FakeItemDisposer::Deliver(0x141B, EventTaken(0, GrItemBuilder(kSword, 705).Inven(1).Slot(6), 3));
    FakeItemDisposer::Deliver(0x141B, EventTaken(0, GrItemBuilder(kSword, 706).Inven(1).Slot(7), 30));
    const auto sentReports = reports.Reports();
    ASSERT_EQ(sentReports.size(), 1u);
    EXPECT_NE(sentReports[0].subject.find("EventItem Delete"), std::string::npos);
    EXPECT_EQ(sentReports[0].body, "Not Have Item inven:0, slot:3 ");

    // An answer cut inside its storage slot is applied with the missing byte as zero.
    env.mouse.ResetHeld();
    DragToInventory(*window, 0);
    ASSERT_EQ(TakeSent().size(), 1u);
    ASSERT_TRUE(slots.IsRequestPending());
    FakeItemDisposer::Deliver(0x141B,
                              EventTaken(0, GrItemBuilder(kSword, 702).Inven(1).Slot(5), 0).substr(0, 59));
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(window->GetCellItem(0), nullptr);
    ASSERT_NE(slots.GetItem(1, 5), nullptr);
    EXPECT_EQ(slots.GetItem(1, 5)->GetID().m_ID, 702u);
}

TEST_F(ItemMallTest, ThePagedMallWindowWalksTheServerListAndFollowsATakenItem) {
    testsupport::ScopedFeatures features{{73, 1}, {156, 1}};
    Build();
    FakeItemDisposer::Deliver(0x1424, Le32(21));
    ASSERT_NE(CMallItemInven::GetLocal(), nullptr);
    EXPECT_TRUE(TakeSent().empty()) << "the paged mall asks for pages, not for the list";

    using Paged = CUIMallItemInvenExt;
    auto* window = Open<Paged>(Paged::kWindowId);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(PageText(*window), "1 / 1");
    auto expectPageAsked = [&](int page) {
        const auto sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, 0x1447);
        EXPECT_EQ(sent[0].body, B(page));
    };
    expectPageAsked(1);
    std::vector<GrItemBuilder> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(GrItemBuilder(kSword, 800 + i).Slot(static_cast<uint8_t>(i)));
    FakeItemDisposer::Deliver(0x1447, Page(0, 21, ten));
    EXPECT_EQ(window->GetPageCount(), 3);
    EXPECT_EQ(PageText(*window), "1 / 3");
    EXPECT_NE(window->GetCellItem(9), nullptr);

    Click(*window, Paged::kNext);
    expectPageAsked(2);
    Click(*window, Paged::kNext);
    expectPageAsked(3);
    EXPECT_EQ(PageText(*window), "3 / 3");
    Click(*window, Paged::kNext);
    EXPECT_TRUE(TakeSent().empty()) << "no page past the last";
    FakeItemDisposer::Deliver(0x1447, Page(0, 21, {GrItemBuilder(kPotion, 900).Slot(0).Stack(2)}));
    EXPECT_EQ(window->GetCellItem(9), nullptr) << "the storage holds only the page on show";
    ASSERT_NE(window->GetCellItem(0), nullptr);

    // Taking the one item of page 3: 20 left make two pages, and page 2 is asked for.
    DragToInventory(*window, 0);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1426);
    EXPECT_EQ(sent[0].body, Le32(0) + Le32(kPotion));
    FakeItemDisposer::Deliver(0x1426, MallTaken(0, 0, GrItemBuilder(kPotion, 900).Inven(1).Slot(2).Stack(2)));
    EXPECT_NE(slots.GetItem(1, 2), nullptr);
    EXPECT_EQ(window->GetCellItem(0), nullptr);
    EXPECT_EQ(window->GetTotal(), 20);
    EXPECT_EQ(PageText(*window), "2 / 2");
    expectPageAsked(2);

    // Back to page 1, then page 1 again.
    Click(*window, Paged::kPrevious);
    expectPageAsked(1);
    Click(*window, Paged::kPrevious);
    expectPageAsked(1);

    // A refused page puts back the page shown before; one not sent never moves.
    Click(*window, Paged::kNext);
    expectPageAsked(2);
    FakeItemDisposer::Deliver(0x1447, Page(12, 0, {}));
    EXPECT_EQ(PageText(*window), "1 / 2");
    items->FailSends(1);
    Click(*window, Paged::kNext);
    EXPECT_EQ(PageText(*window), "1 / 2");

    // A total of 0 keeps the page count; a cut page is applied with its missing records empty.
    FakeItemDisposer::Deliver(0x1447, Page(0, 0, {GrItemBuilder(kSword, 950).Slot(1)}));
    EXPECT_EQ(window->GetPageCount(), 2);
    EXPECT_NE(window->GetCellItem(1), nullptr);
    FakeItemDisposer::Deliver(0x1447, Page(0, 30, {}).substr(0, 300));
    EXPECT_EQ(window->GetPageCount(), 3);
    EXPECT_EQ(window->GetCellItem(1), nullptr);
    // A total that shrinks below the page on show steps the page back by one per reply.
    FakeItemDisposer::Deliver(0x1447, Page(0, 30, {}));
    Click(*window, Paged::kNext);
    expectPageAsked(2);
    Click(*window, Paged::kNext);
    expectPageAsked(3);
    EXPECT_EQ(PageText(*window), "3 / 3");
    FakeItemDisposer::Deliver(0x1447, Page(0, 5, {}));
    EXPECT_EQ(PageText(*window), "2 / 1");
    FakeItemDisposer::Deliver(0x1447, Page(0, 5, {}));
    EXPECT_EQ(PageText(*window), "1 / 1");
}

TEST_F(ItemMallTest, TheOnePageMallWindowAsksForTheListAndTheMallSwitchDecidesTheButton) {
    testsupport::ScopedFeatures features{{73, 1}, {156, 0}};
    Build();
    {
        testsupport::ScopedFeatures off{{73, 0}};
        FakeItemDisposer::Deliver(0x1424, Le32(4));
        const CMallItemInven* storage = CMallItemInven::GetLocal();
        ASSERT_NE(storage, nullptr) << "the storage is kept without the item mall";
        EXPECT_EQ(storage->GetWaitingCount(), 4);
        EXPECT_FALSE(CUIMiniMapSub::Links().hasMallItems()) << "only its button waits for the item mall";
        FakeItemDisposer::Deliver(0x1425, List(0, {GrItemBuilder(kSword, 1).Slot(0)}));
        ASSERT_NE(storage->GetItem(0), nullptr);
        EXPECT_EQ(storage->GetItem(0)->GetID(), HalixID2(kSword, 1));
        TakeSent();
    }
    EXPECT_EQ(CUIMallItemInvenExt::Find(), nullptr);
    auto* window = Open<CUIMallItemInven>(CUIMallItemInven::kWindowId);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(TakeSent().empty()) << "the one-page window sends nothing by itself";

    FakeItemDisposer::Deliver(0x1424, Le32(4));
    ASSERT_NE(CMallItemInven::GetLocal(), nullptr);
    EXPECT_TRUE(CUIMiniMapSub::Links().hasMallItems());
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1425);
    FakeItemDisposer::Deliver(0x1425, List(3, {GrItemBuilder(kSword, 1).Slot(0)}));
    EXPECT_EQ(window->GetCellItem(0), nullptr) << "a refused list places nothing";
    FakeItemDisposer::Deliver(0x1425,
                              List(0, {GrItemBuilder(kSword, 1).Slot(0), GrItemBuilder(kPotion, 2).Slot(6)}));
    EXPECT_NE(window->GetCellItem(6), nullptr);

    // An item in use stays put; a free one goes onto the mouse as a mall item.
    window->GetCellItem(6)->SetInUse(true);
    At(*window, window->GetCell(6));
    window->OnLButtonDown();
    EXPECT_TRUE(env.mouse.IsEmpty());
    window->GetCellItem(6)->SetInUse(false);
    window->OnLButtonDown();
    EXPECT_EQ(env.mouse.m_HeldKind, CMouseHandler::kHeldMallItem);
    EXPECT_EQ(env.mouse.m_SourceSlot, 6);

    // A new announcement replaces the storage: the mouse lets go of the old one's item.
    FakeItemDisposer::Deliver(0x1424, Le32(1));
    EXPECT_EQ(env.mouse.m_pHeldItem, nullptr);
    EXPECT_EQ(window->GetCellItem(6), nullptr);

    Click(*window, CUIItemStorageWindow::kClose);
    EXPECT_FALSE(windows->IsWindowOpen(CUIMallItemInven::kWindowId));
}

TEST_F(ItemMallTest, TheBankEnlargementAnswerReachesOnlyTheNpcBankWindow) {
    testsupport::ScopedFeatures features{{73, 1}, {135, 0}};
    Build();
    CUINpcBanker* bank = CUINpcBanker::Find();
    ASSERT_NE(bank, nullptr);
    FakeItemDisposer::Deliver(0x1D12, B(2));
    ASSERT_FALSE(chat->lines.empty());
    EXPECT_EQ(chat->lines.back(), "T2102") << "a refusal is the bank's error text";
    FakeItemDisposer::Deliver(0x1D12, B(0));
    EXPECT_EQ(bank->GetSlotCount(), CUINpcBanker::kSlots) << "never past the window's own cells";
}

}  // namespace
}  // namespace itemmalltest
