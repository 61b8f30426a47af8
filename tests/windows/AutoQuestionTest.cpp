/*
 * Tests the automatic question window from the raw picture bytes up to the answer that goes back
 * to the server. The fixture builds a player, the window classes and a connection to a scripted
 * server, and its bool parameter picks the older or the newer window through feature 134. A test
 * delivers message bytes, then reads the window, the recorded chat lines or the packets the server
 * received. Global pointers and registries are shared between tests, so SetUp fills them in order
 * and TearDown undoes them. Two tests stand outside the fixture: the unpacker's own, and the
 * picture on a render device.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "fixtures/QuestionPictureWriter.h"
#include "fixtures/TextureWriter.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "render/HalixTexture.h"
#include "render/RenderTestSupport.h"
#include "shell/CompositionRoot.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/hud/CUIAutoSystem.h"

namespace {

constexpr uint32_t kHeroType = 0x30100;
constexpr uint32_t kHeroId = 77;

// Writes the lowest byte first, whatever the machine's byte order: 77 becomes 4D 00 00 00.
std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

// Bodies are built byte by byte because a string made from a literal would stop at the first zero,
// and several of these bodies contain zeros.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// The picture packed with the header fields given; the others are the packer's own.
fixtures::PackedPicture Packed(std::string image, bool compress = true,
                               std::optional<uint32_t> magic = std::nullopt,
                               std::optional<uint32_t> packedSize = std::nullopt,
                               std::optional<uint32_t> unpackedSize = std::nullopt) {
    fixtures::PackedPicture picture;
    picture.image = std::move(image);
    picture.compress = compress;
    picture.magic = magic;
    picture.packedSize = packedSize;
    picture.unpackedSize = unpackedSize;
    return picture;
}

// A 4 x 2 picture file.
std::string SmallPicture() {
    // The 4 x 2 size needs eight pixel values, all of the same colour here.
    return fixtures::Tga32(4, 2, std::vector<uint32_t>(8, 0xFF336699u));
}

TEST(QuestionPicture, UnpacksOnlyWhatHoldsUpAndNeverBeyondItsCap) {
    const std::string image = SmallPicture();
    // Each refused row spoils one thing. 9000 packed bytes are more than the buffer holds, and the
    // row over the cap carries 1,048,577 bytes, one more than 1 << 20. The rows claiming 100 and
    // 1000 bytes state sizes that the data does not reach.
    const struct {
        const char* what;
        fixtures::PackedPicture picture;
        bool unpacks;
    } cases[] = {
        {"zlib", Packed(image), true},
        {"stored", Packed(image, false), true},
        {"wrong magic", Packed(image, true, 0x12345678u), false},
        {"packed size beyond the buffer", Packed(image, true, std::nullopt, 9000u), false},
        {"unpacked size of 4 GB", Packed(image, true, std::nullopt, std::nullopt, 0xFFFFFFF0u), false},
        {"just over the cap", Packed(std::string((1u << 20) + 1, 'a')), false},
        {"unpacks to less than it says", Packed(image, true, std::nullopt, std::nullopt, 100u), false},
        {"stored but claims more", Packed(image, false, std::nullopt, std::nullopt, 1000u), false},
    };
    for (const auto& c : cases) {
        const std::string packed = fixtures::PackPicture(c.picture);
        // A new buffer for each case, so bytes unpacked by an earlier row cannot make a later one
        // pass.
        std::vector<uint8_t> out;
        EXPECT_EQ(UnpackQuestionPicture(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), &out),
                  c.unpacks)
            << c.what;
        // The content is compared on success alone; what a refused picture leaves in the buffer is
        // not promised here. Both accepted rows are packed from image, so one expected value
        // serves them.
        if (c.unpacks) {
            EXPECT_EQ(std::string(out.begin(), out.end()), image) << c.what;
        }
    }
    std::vector<uint8_t> out;
    // Four bytes are listed and the other eleven are zero, so the call is given 15 bytes in all
    // and has to refuse them.
    const uint8_t shortHeader[15] = {0x98, 0xBA, 0xDC, 0xFE};
    EXPECT_FALSE(UnpackQuestionPicture(shortHeader, sizeof shortHeader, &out));
}

// The local player in a flat world, the program's windows with the newer (or older) question window and
// the sample's layouts, the real dispatcher on a scripted server.
class AutoQuestionTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Read first, because the feature set built next depends on it.
        newer = GetParam();
        features = std::make_unique<testsupport::ScopedFeatures>(
            std::initializer_list<std::pair<uint32_t, int32_t>>{{134, newer ? 1 : 0}, {54, 1}, {177, 1}});
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        // Each text is "T" followed by its own id, so an expected line such as "T1899996" names
        // the table entry that was printed.
        for (int32_t id : {1900006, 1900017, 1899999, 1899991, 1899992, 1899994, 1899996, 1900027})
            testsupport::AddText(texts, id, "T" + std::to_string(id));
        // The global will point at a member of this fixture, so the old pointer is kept and put
        // back before that member is destroyed.
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        const HalixID2 id(kHeroType, kHeroId);
        const D3DXVECTOR3 pos(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        // The local player's key carries kHeroId, which the answer packets must contain and which
        // tells a reply for this player from one for another character.
        world.graph.SetLocalPlayerKey(id);

        // The class registry outlives a single test. It is emptied before the wiring fills it, and
        // the manager is built after both.
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        // The recorder is created after the windows and released before them; TearDown keeps that
        // order.
        chat = std::make_unique<testsupport::RecordingChat>();
        // Owned by the window manager, so this pointer is good until windows is reset. The tests
        // check it for null before relying on it.
        window = CUIAutoQuestion::Find();

        // A failed connection ends SetUp here: the test body is not run, but TearDown still is, so
        // it has to cope with a game that was not marked as started.
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
    }
    void TearDown() override {
        g_bGameStarted = 0;
        chat.reset();
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        // The graph was given the address of hero. That member is declared after world and so is
        // destroyed before it, which is why it has to leave the graph here.
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        ResetMessageFunctions();
    }
    void Deliver(uint16_t id, const std::string& body) {
        // A failed assertion leaves this helper but not the calling test, which carries on with
        // its next check.
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    bool Open() const { return windows->IsWindowOpen(CUIAutoQuestion::kWindowId); }
    std::string Text(int index) const {
        auto* box = dynamic_cast<CUIControlTextBox*>(window->GetControl(index));
        return box ? box->GetText() : "<none>";
    }

    bool newer = false;
    std::unique_ptr<testsupport::ScopedFeatures> features;
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer hero;
    std::unique_ptr<CUIWindowMgr> windows;
    CUIAutoQuestion* window = nullptr;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
};

// A picture length outside its bounds, or beyond the body, drops the picture: the question still opens
// the window, without a picture, and can be answered.
TEST_P(AutoQuestionTest, APictureOutsideItsBoundsIsDroppedButTheQuestionOpensTheWindow) {
    ASSERT_NE(window, nullptr);
    // Confirms that the feature switch produced the class that the parameter asks for.
    EXPECT_EQ(dynamic_cast<CUIAutoSystem2*>(window) != nullptr, newer);
    const std::string packed = fixtures::PackPicture(Packed(SmallPicture()));
    std::string cut = fixtures::QuestionBody(5, packed);
    // Keeps the 12 bytes in front of the picture and all of the picture but its last byte. A
    // packed picture of 60 bytes would leave a body of 71.
    cut.resize(12 + packed.size() - 1);
    // The third argument replaces the picture length in the message: 0, 15, 8001 and the largest
    // 32-bit value all have to be rejected. Every row has its own question id, so the id check
    // proves that this message arrived and not an earlier one.
    const std::pair<uint32_t, std::string> bad[] = {{1, fixtures::QuestionBody(1, packed, 0)},
                                                    {2, fixtures::QuestionBody(2, packed, 15)},
                                                    {3, fixtures::QuestionBody(3, packed, 8001)},
                                                    {4, fixtures::QuestionBody(4, packed, 0xFFFFFFFFu)},
                                                    {5, cut}};
    for (const auto& [id, body] : bad) {
        Deliver(0x142B, body);
        EXPECT_TRUE(Open()) << id;
        EXPECT_EQ(window->GetQuestionId(), id);
        EXPECT_FALSE(window->HasPicture()) << id;
        // Closed after each row; otherwise the next Open() check could pass on a window left over
        // from the row before.
        windows->CloseWindowById(CUIAutoQuestion::kWindowId);
    }

    Deliver(0x142B, fixtures::QuestionBody(9, packed));
    EXPECT_TRUE(Open());
    EXPECT_EQ(window->GetQuestionId(), 9u);
    EXPECT_FALSE(window->HasPicture()) << "no device here: the question stands without its picture";
    // The line about the picture is expected from the newer window; nothing is claimed about the
    // older one's chat.
    if (newer) {
        EXPECT_EQ(chat->lines.back(), "T1899996");
    }
}

TEST_P(AutoQuestionTest, TheOlderWindowExplainsItselfInSixRows) {
    // The skip returns from the test at once, so the control index of the older class is not used
    // on the newer window.
    if (newer) GTEST_SKIP() << "the newer window has no explanation list";
    auto* list = dynamic_cast<CUIControlListBox*>(window->GetControl(CUIAutoSystem::kExplanation));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 6);
    EXPECT_EQ(list->m_RowGap, 10);
    EXPECT_EQ(list->m_TopOffset, 7) << "its extra height";
}

TEST_P(AutoQuestionTest, TheAnswerIsCountedInBytesAgainstItsField) {
    ASSERT_NE(window, nullptr);
    Deliver(0x142B, fixtures::QuestionBody(9, fixtures::PackPicture(Packed(SmallPicture(), false))));
    // The limit is 159 bytes. The fourth row is 79 letters plus 80 high bytes, 159 in all, and
    // goes out. The last has fewer characters than the limit but 160 bytes, and is refused.
    const struct {
        std::string answer;
        bool sent;
    } cases[] = {
        {"", false},
        {std::string(159, 'a'), true},
        {std::string(160, 'a'), false},
        {std::string(79, 'a') + std::string(80, '\xB0'), true},
        {std::string(80, '\xB0') + std::string(80, '\xA1'), false},  // 80 characters, 160 bytes
    };
    for (const auto& c : cases) {
        // Both counts are taken before the answer, so the checks below look at what this case
        // added and not at earlier cases.
        const size_t mark = server.Received().size();
        const size_t lines = chat->lines.size();
        EXPECT_EQ(window->SendAnswer(c.answer), c.sent) << c.answer.size();
        const auto sent = testsupport::SentSinceSync(server, mark, c.sent ? 1 : 0);
        if (!c.sent) {
            EXPECT_TRUE(sent.empty());
            // An empty answer is refused too, but no chat line is checked for it. For the other
            // refusals at() throws if no new line was added, which fails the test.
            if (!c.answer.empty()) {
                EXPECT_EQ(chat->lines.at(lines), "T1900006");
            }
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, CUIAutoQuestion::kAnswerRequest);
        std::string field = c.answer;
        // The field is 161 bytes, so the longest answer of 159 is followed by two zeros. With the
        // question id and the player id in front the body is 4 + 4 + 161 = 169 bytes.
        field.resize(161, '\0');
        EXPECT_EQ(sent[0].body, Le32(9) + Le32(kHeroId) + field);
    }
}

TEST_P(AutoQuestionTest, TheServersResultsCloseOrKeepTheWindow) {
    ASSERT_NE(window, nullptr);
    Deliver(0x142B, fixtures::QuestionBody(9, fixtures::PackPicture(Packed(SmallPicture()))));
    ASSERT_TRUE(Open());
    if (!newer) {
        // The older window counts 120 seconds down and closes the frame after it shows 0.
        windows->Update(0.5f);
        // 120 - 0.5 leaves 119.5, shown as 119: the fraction is cut off, not rounded.
        EXPECT_EQ(Text(CUIAutoSystem::kTimer), "T1900027 : 119");
        windows->Update(119.5f);
        EXPECT_EQ(Text(CUIAutoSystem::kTimer), "T1900027 : 0");
        // Showing 0 is not yet a reason to close, so handling the requests here changes nothing.
        // The next Update asks for the close, and ProcessCloseRequests carries it out.
        windows->ProcessCloseRequests();
        EXPECT_TRUE(Open());
        windows->Update(0.1f);
        windows->ProcessCloseRequests();
        EXPECT_FALSE(Open());
        return;
    }
    auto* newerWindow = dynamic_cast<CUIAutoSystem2*>(window);
    windows->Update(0.1f);
    EXPECT_EQ(Text(CUIAutoSystem2::kTries), "10");
    // A count of 3 used tries leaves 10 - 3 = 7 in the box. The text is read after an Update,
    // which refreshes it.
    Deliver(0x1443, Bytes({3, 0}));
    windows->Update(0.1f);
    EXPECT_EQ(Text(CUIAutoSystem2::kTries), "7");
    Deliver(0x1443, Bytes({0, 0}));
    EXPECT_EQ(newerWindow->GetTriesUsed(), 3) << "a count of 0 changes nothing";
    Deliver(0x1443, Bytes({12, 0}));
    windows->Update(0.1f);
    EXPECT_EQ(Text(CUIAutoSystem2::kTries), "7") << "10 or more leave the box as it was";

    // The reply for this player with result 8: a line, the window closes, the tries start again.
    Deliver(0x1420, Bytes({8}) + Le32(0) + Le32(kHeroId));
    // The reply holds one result byte, four zero bytes and the character id. Here that id is the
    // local player's.
    EXPECT_FALSE(Open());
    EXPECT_EQ(chat->lines.back(), "T1899999");
    EXPECT_EQ(newerWindow->GetTriesUsed(), 0);
    // A reply for another character toggles it whatever the result.
    Deliver(0x1420, Bytes({0}) + Le32(0) + Le32(kHeroId + 1));
    // The window was closed just above, so a toggle opens it. The id in this reply is 78, one past
    // the player's.
    EXPECT_TRUE(Open());
    EXPECT_EQ(chat->lines.back(), "T1900017");
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, AutoQuestionTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             // Gives the two runs readable names in place of the default index.
                             return info.param ? std::string("Newer") : std::string("Older");
                         });

TEST(QuestionPictureOnADevice, ADecodedPictureTakesItsOwnSizeAndATintOfItsOwn) {
    rendertest::Headless3D device;
    ASSERT_TRUE(device.created);
    testsupport::ScopedFeatures features({{134, 1}, {177, 1}});
    CUIAutoSystem2 window(nullptr);
    // Seeding with 7, drawing once and seeding with 7 again records what the next std::rand() must
    // return. If SetQuestion drew from that generator or reseeded it, the last check would see
    // another number.
    std::srand(7);
    const int expected = std::rand();
    std::srand(7);
    AutoQuestion question;
    question.questionId = 4;
    const std::string packed = fixtures::PackPicture(Packed(SmallPicture()));
    question.packed.assign(packed.begin(), packed.end());
    window.SetQuestion(question);
    ASSERT_TRUE(window.HasPicture());
    EXPECT_EQ(window.GetPicture()->GetWidth(), 4);
    EXPECT_EQ(window.GetPicture()->GetHeight(), 2);
    // Starts at 1, so element 0 of the tint is left unchecked; the other three must lie between
    // 100 and 199 inclusive.
    for (int i = 1; i < 4; ++i) {
        EXPECT_GE(window.GetTint()[i], 100);
        EXPECT_LE(window.GetTint()[i], 199);
    }
    EXPECT_EQ(std::rand(), expected) << "the runtime's generator is left alone";
}

}  // namespace
