/*
 * Checks the window that draws names, guild tags, point bars and chat bubbles over entities'
 * heads, by looking at the texts and sprites a recording batcher collects. The first two tests
 * call static functions on hand-made input; the others share a fixture that writes a layout to a
 * temporary folder, opens the startup windows and then draws single entities, mostly through the
 * hook the entities use themselves. Guild requests land in a file-wide list instead of on a
 * connection. Hooks, guild data and party data are process-wide, so the fixture's destructor
 * resets them, while tests that install text tables or regions take those down on their own. The
 * last test holds the model loader on its thread to see where a name stands when its model comes
 * late.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "anim/HalixActorInst.h"
#include "anim/HalixModelLayer.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/HalixActorModelPort.h"
#include "entity/KindWorld.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/TableWriter.h"
#include "fixtures/UiLayoutWriter.h"
#include "net/CDisposer.h"
#include "net/CPacketWriter.h"
#include "net/CProtocolDataPool.h"
#include "render/HalixCamera.h"
#include "render/RenderTestSupport.h"
#include "shell/CompositionRoot.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "support/SampleModels.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/chat/CPartyData.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CEntityInfoSpriteInWorldMgr.h"
#include "windows/hud/CTargetWindow.h"
#include "world/RegionSystem.h"

namespace {

using Mgr = CEntityInfoSpriteInWorldMgr;

// Texture ids of the layout's controls: 100 + control index.
constexpr int32_t kFirstTexture = 100;
// Has to rise, because a bubble takes the first frame at least as wide as its text. Only the first
// four widths bound that choice; the last belongs to the long frame, whose text is cut to 2 * 200
// = 400 pixels.
constexpr int kFrameWidths[5] = {60, 90, 120, 150, 200};
// Width of a full point bar in both fills, so 50 of 100 points must come out as 30 pixels.
constexpr int kFillWidth = 60;

// Gives control i the texture 100 + i, which lets a recorded sprite be traced back to the control
// it was drawn for.
std::string BubbleLayout(int controls = Mgr::kControlCount) {
    fixtures::UiLayout layout;
    std::vector<fixtures::UiRecord> all;
    for (int i = 0; i < 5; ++i)
        all.push_back(fixtures::UiImageRecord(i, 0, 0, kFrameWidths[i], 30, kFirstTexture + i));
    all.push_back(fixtures::UiImageRecord(5, 0, 0, 64, 10, kFirstTexture + 5));
    all.push_back(fixtures::UiImageRecord(6, 0, 0, kFillWidth, 4, kFirstTexture + 6));
    all.push_back(fixtures::UiImageRecord(7, 0, 0, kFillWidth, 4, kFirstTexture + 7));
    all.push_back(fixtures::UiImageRecord(8, 0, 0, 16, 16, kFirstTexture + 8));
    all.push_back(fixtures::UiImageRecord(9, 0, 0, 100, 20, kFirstTexture + 9));
    // Cuts from the end, so a shorter layout keeps the indices and textures of the controls that
    // remain: with 9, only index 9 is gone.
    all.resize(static_cast<size_t>(controls));
    layout.controls = all;
    return fixtures::WriteUiLayout(layout);
}

// What the client sent: message id and the 4-byte guild id of the request.
std::vector<std::pair<uint16_t, int32_t>> g_Sent;

// The message id is a template argument because the callback's parameters do not carry it, so each
// registration needs its own instance. The first four bytes of the payload are read as the guild
// id; a message that does not begin with one cannot be recorded this way.
template <uint16_t Id>
int RecordGuildRequest(CPacketWriter*, const void* payload) {
    g_Sent.emplace_back(Id, *static_cast<const int32_t*>(payload));
    return 0;
}

// The entities of the kind world, the window manager built through the production installation, a
// camera on the null device, fake fonts and a recording batcher; the dispatcher records the guild
// requests instead of sending them (no server).
struct InfoSpriteTest : testsupport::KindWorld {
    // The list of sent requests outlives a test, so it is emptied before anything can be recorded.
    // Both messages are registered with a recorder in place of a real sender.
    InfoSpriteTest() {
        g_Sent.clear();
        disposer.RegisterProtocol(0x1C16, 1, 1, RecordGuildRequest<0x1C16>, nullptr, 0, 0, 1, 1023, 3600.0f);
        disposer.RegisterProtocol(0x212A, 1, 1, RecordGuildRequest<0x212A>, nullptr, 0, 0, 1, 1023, 3600.0f);
        // The second triple is the head of the local player added next: its position (1000, 0,
        // 1000) plus the head height of 150. Entities placed near it are therefore in view.
        if (HalixCamera* camera = h.system->GetCamera()) camera->SetLookAt(1000, 400, -1000, 1000, 150, 1000);
        local = AddLocalPlayer(0x30100, {1000, 0, 1000});
        local->GetActor()->SetHeadHeight(150.0f);
    }
    // The windows go first, while the classes and hooks they were built with are still there.
    // After that the process-wide state is put back, so the next test starts with default hooks,
    // no guild and no party.
    ~InfoSpriteTest() override {
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        CUIWindowMgr::Hooks() = CUIWindowMgrHooks{};
        Mgr::Hooks() = EntityInfoSpriteHooks{};
        GuildDataManager::Instance().Clear();
        CPartyData::Instance().Clear();
    }

    // controls < 0: the sample's layout.
    Mgr* Build(int controls = Mgr::kControlCount) {
        if (controls < 0)
            testsupport::WriteFrontEndLayouts(env.dir.Path());
        else
            env.dir.Write("bitmaps/interface4/UI/ChatBubble.ui", BubbleLayout(controls));
        // The layout is on disk and the wiring installed before the manager exists, since opening
        // the startup windows draws on both.
        InstallInterfaceWiring();
        InstallHudWiring();
        windows = std::make_unique<CUIWindowMgr>();
        windows->OpenStartupWindows();
        // Null when the window was not created or is of another class. A pointer that is not null
        // does not mean the window is open: with too few controls it exists but stays closed.
        return dynamic_cast<Mgr*>(windows->FindWindowById(Mgr::kWindowId));
    }
    // By default the player stands 100 to the side of the local one and gets the same head height
    // by hand, so its name has a place without a loaded model.
    CPlayer* AddPlayer(uint32_t serial, D3DXVECTOR3 pos = {1100, 0, 1000}) {
        auto* p = Add<CPlayer>(0x30100, serial, pos);
        if (p) p->GetActor()->SetHeadHeight(150.0f);
        return p;
    }
    // As the entities ask while they render.
    void Draw(EntityObjectClass* e) { GetEntityKindHooks().drawInfoSprite(e); }
    // Returns the first world text that matches exactly, or null. Text drawn in screen space by
    // ordinary windows does not count. The pointer leads into the batcher's own list, so it must
    // not be used past the next Clear or Draw.
    const testsupport::Recording2DBatcher::Text* TextOf(const std::string& text) const {
        for (const auto& t : env.batcher.texts)
            if (t.world && t.text == text) return &t;
        return nullptr;
    }
    // Works only with the layout from BubbleLayout, where the texture id gives the control away.
    // The sprites are copies, so they stay usable after the batcher is cleared.
    std::vector<uitest::Sprite> SpritesOf(int control) const {
        std::vector<uitest::Sprite> out;
        for (const auto& s : env.batcher.sprites)
            if (s.world && env.IdOf(s.texture) == kFirstTexture + control) out.push_back(s);
        return out;
    }

    // Declared ahead of the other members and so destroyed after them: the 3D system outlives the
    // user interface environment and the windows.
    rendertest::Headless3D h;
    uitest::UiEnv env;
    CProtocolDataPool packets{300, 50};
    CDisposer disposer{0};
    std::unique_ptr<CUIWindowMgr> windows;
    CPlayer* local = nullptr;
};

// Several facts are set in one row to pin which of them wins. In a war zone own guild beats party
// and party beats observer. Elsewhere a party member with expired protection keeps the party
// colour even in PvP mode 3, while without the expiry mode 3 beats the party.
TEST(EntityInfoSpriteNameColour, FriendFoePvPAndProtection) {
    using Facts = Mgr::NameColourFacts;
    // Starts from default facts, so a row names only what sets it apart from a plain player.
    auto with = [](auto change) {
        Facts f;
        change(f);
        return f;
    };
    const struct {
        const char* what;
        Facts facts;
        uint32_t colour;
    } cases[] = {
        {"plain", Facts{}, 0xFFFFFFFF},
        {"war zone, own guild", with([](Facts& f) { f.inGuildWarZone = f.ownGuild = f.partyMember = true; }),
         0xFF00FF00},
        {"war zone, alliance", with([](Facts& f) { f.inGuildWarZone = f.allianceGuild = true; }), 0xFF4080FF},
        {"war zone, party", with([](Facts& f) { f.inGuildWarZone = f.partyMember = f.observer = true; }),
         0xFFFFFF00},
        {"war zone, observer", with([](Facts& f) { f.inGuildWarZone = f.observer = true; }), 0xFF909090},
        {"war zone, expired", with([](Facts& f) { f.inGuildWarZone = f.protectionExpired = true; }),
         0xFFFF8000},
        {"expired, party", with([](Facts& f) {
             f.protectionExpired = f.partyMember = true;
             f.pvpMode = 3;
         }),
         0xFFA3DCF4},
        {"expired, self", with([](Facts& f) { f.protectionExpired = f.localPlayer = true; }), 0xFFFFFFFF},
        {"expired, other", with([](Facts& f) { f.protectionExpired = true; }), 0xFFFF8000},
        {"PvP fixed", with([](Facts& f) {
             f.pvpMode = 3;
             f.partyMember = true;
         }),
         0xFFFF0000},
        {"PvP timed", with([](Facts& f) {
             // The mode is decided ahead of the local-player fact, so even the player's own name
             // turns magenta, whereas expired protection leaves it white.
             f.pvpMode = 2;
             f.localPlayer = true;
         }),
         0xFFFF00FF},
        {"party", with([](Facts& f) {
             f.partyMember = true;
             f.pvpBit0 = true;
         }),
         0xFFA3DCF4},
        {"assassin, no own guild", with([](Facts& f) {
             // ownGuild is set but localHasGuild is not, so the match is ignored and the name
             // stays red. The next row sets both and gets white.
             f.pvpBit0 = true;
             f.ownGuild = true;
         }),
         0xFFFF0000},
        {"assassin, own guild", with([](Facts& f) { f.pvpBit0 = f.localHasGuild = f.ownGuild = true; }),
         0xFFFFFFFF},
        {"assassin, alliance", with([](Facts& f) { f.pvpBit0 = f.localHasGuild = f.allianceGuild = true; }),
         0xFFFFFFFF},
        {"assassin, stranger", with([](Facts& f) { f.pvpBit0 = f.localHasGuild = true; }), 0xFFFF0000},
    };
    for (const auto& c : cases) EXPECT_EQ(Mgr::NameColour(c.facts), c.colour) << c.what;
}

// A text that fits is returned whole, even at the exact limit: six characters of 6 pixels fill 36.
// A cut text stays below it: abc.. takes 30, while abcd.. would take exactly 36 and is not chosen.
// The rows with length 0 cover a width too small for a cut text, a width of 0 and an input of 1024
// bytes.
TEST(EntityInfoSpriteTruncate, CutsWholeCharactersAndEndsWithDots) {
    uitest::UiEnv env;  // 6 pixels a one-byte character, 12 a two-byte one
    // Three two-byte characters, 36 pixels in all against the limit of 24 in its row.
    const std::string korean = "\xB0\xA1\xB0\xA1\xB0\xA1";
    const struct {
        std::string text;
        int maxWidth;
        int length;
        std::string out;
    } cases[] = {
        {"abcdef", 36, 6, "abcdef"},
        {"abcdefgh", 36, 5, "abc.."},
        {korean, 24, 3, "..."},  // never half a character
        {"ab", 6, 0, ""},
        {"abc", 0, 0, ""},
        {std::string(1024, 'a'), 600, 0, ""},
    };
    for (const auto& c : cases) {
        char out[Mgr::kMaxBubbleText] = {};
        EXPECT_EQ(Mgr::TruncateToWidth(Mgr::kNameFont, c.maxWidth, c.text.c_str(), out), c.length) << c.text;
        // For length 0 only the return value is part of the contract tested here; the buffer is
        // not looked at.
        if (c.length > 0) {
            EXPECT_EQ(std::string(out), c.out) << c.text;
        }
    }
}

TEST_F(InfoSpriteTest, NamesAndBarsFollowTheEntitysState) {
    Mgr* info = Build();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(windows->IsWindowOpen(Mgr::kWindowId));
    CPlayer* other = AddPlayer(2);
    ASSERT_NE(other, nullptr);
    // The fixed mode is used because it gives a colour other than the default white, which shows
    // that the drawn name goes through the colour rules.
    other->GetPvPSystem()->SetOpponentAndMode(0, CPvPModeTimer::kFixed, 0);

    Draw(other);
    ASSERT_NE(TextOf("e"), nullptr);
    EXPECT_EQ(TextOf("e")->colour, 0xFFFF0000u);
    EXPECT_TRUE(SpritesOf(Mgr::kBarFrame).empty()) << "neither the local player nor its target";

    // The local player's bars: fills within the bar whatever the server says of the points.
    const struct {
        // The expected fill is points * 60 / maximum, held between 0 and 60: 50 of 100 gives 30,
        // 25 of 100 gives 15 and 150 of 100 stays at 60. A negative value and a maximum of 0 both
        // give an empty bar, the latter without a division.
        int32_t hp, maxHp, mp, maxMp;
        int hpFill, mpFill;
    } bars[] = {{50, 100, 25, 100, 30, 15},
                {150, 100, 100, 100, kFillWidth, kFillWidth},
                {10, 0, -5, 100, 0, 0},
                {100, 100, 0, 0, kFillWidth, 0}};
    for (const auto& b : bars) {
        local->SetMaxHP(b.maxHp);
        local->SetMaxMP(b.maxMp);
        // As the life and mana messages leave them: not brought under the maxima.
        local->SetHP(b.hp);
        local->SetMP(b.mp);
        env.batcher.Clear();
        Draw(local);
        ASSERT_EQ(SpritesOf(Mgr::kBarFrame).size(), 1u);
        const auto hp = SpritesOf(Mgr::kHpFill), mp = SpritesOf(Mgr::kMpFill);
        // An empty bar may have no sprite at all, which counts as width 0. The fill is read from
        // the source rectangle, as the texture is cropped to the points.
        EXPECT_EQ(hp.empty() ? 0 : hp[0].source.right, b.hpFill) << b.hp << "/" << b.maxHp;
        EXPECT_EQ(mp.empty() ? 0 : mp[0].source.right, b.mpFill) << b.mp << "/" << b.maxMp;
    }
    EXPECT_EQ(Mgr::BarFill(-20, 100, kFillWidth), 0);
    EXPECT_EQ(Mgr::BarFill(1000, 100, kFillWidth), kFillWidth);

    // A statue shows its bars untargeted, and its owner; a ground item is named from its own render.
    AddScript(0x470001);
    auto* statue = Add<CHalixStatue>(0x470001, 30, {1000, 0, 1300});
    auto* item = Add<NetEntityClass2>(0xB0000, 31, {1000, 0, 1100});
    ASSERT_TRUE(statue && item);
    statue->GetActor()->SetHeadHeight(200.0f);
    statue->SetOwnerText("Keep");
    env.batcher.Clear();
    Draw(statue);
    EXPECT_EQ(SpritesOf(Mgr::kBarFrame).size(), 1u);
    EXPECT_NE(TextOf("<Keep>"), nullptr);
    env.batcher.Clear();
    item->Render(1, 0, 0, 0);
    EXPECT_NE(TextOf("e"), nullptr);

    // With the options' name switches off another player's name is not shown.
    Mgr::Hooks().nameSwitch = [](int) { return false; };
    env.batcher.Clear();
    Draw(other);
    EXPECT_EQ(TextOf("e"), nullptr);
}

TEST_F(InfoSpriteTest, ANameIsWhatTheLocalPlayerMayKnowWithTheAssassinsRankAbove) {
    // 2917 to 2919 are the rank lines; 6001 is the race name that replaces an assassin's real one.
    testsupport::tables::WriteTextTable(
        env.dir.Join("Text.bin"), {{6001, "Human"}, {2917, "First"}, {2918, "Second"}, {2919, "Third"}});
    env.dir.Write("UIText.bin", "");
    CTextTable texts(env.dir.Path().c_str());
    // The global refers to a table on this test's stack, so it is set back to null as the last
    // step.
    g_pTextTable = &texts;
    // Switched again further down without rebuilding the window, which shows that the feature is
    // read while drawing.
    Feature(Mgr::kFeatureAssassinRank, true);
    ASSERT_NE(Build(), nullptr);
    CPlayer* other = AddPlayer(2);
    ASSERT_NE(other, nullptr);
    // One cleared batcher and one draw per call, so a result never comes from an earlier frame.
    // The pointer holds until the next call.
    auto drawn = [&](const char* text) {
        env.batcher.Clear();
        Draw(other);
        return TextOf(text);
    };
    EXPECT_NE(drawn("e"), nullptr) << "no PvP: the real name";
    EXPECT_EQ(drawn("First"), nullptr);

    other->SetPlayerFlags(CPlayer::kPvpOn);
    EXPECT_EQ(drawn("e"), nullptr);
    EXPECT_NE(drawn("Human"), nullptr) << "an assassin is named by race";

    // The kill-point window's rank of the player's serial picks the line; rank 0 and other numbers none.
    int rank = 0;
    // Captures rank by reference, so the rows below only change the variable and draw again. It
    // answers for serial 2 alone, so a wrong serial would show no line.
    Mgr::Hooks().assassinRank = [&](uint32_t serial) { return serial == 2 ? rank : 0; };
    const struct {
        int rank;
        const char* text;
        uint32_t colour;
    } cases[] = {{1, "First", 0xFFFF0000}, {2, "Second", 0xFFFF8000}, {3, "Third", 0xFFFFFF00}};
    // Rank 1 picks text 2917, rank 2 picks 2918 and rank 3 picks 2919, each in its own colour.
    for (const auto& c : cases) {
        rank = c.rank;
        const auto* line = drawn(c.text);
        ASSERT_NE(line, nullptr) << c.rank;
        EXPECT_EQ(line->colour, c.colour);
        // Screen y grows downwards, so the smaller bottom edge is the higher line.
        EXPECT_LT(line->rect.bottom, TextOf("Human")->rect.bottom) << "above the name";
    }
    for (int none : {0, 4, -1}) {
        rank = none;
        env.batcher.Clear();
        Draw(other);
        for (const char* text : {"First", "Second", "Third"}) EXPECT_EQ(TextOf(text), nullptr) << none;
    }
    // Back to a rank that has a line, so that in the two checks below only the feature or the
    // player's flag can be what keeps it away.
    rank = 1;
    Feature(Mgr::kFeatureAssassinRank, false);
    EXPECT_EQ(drawn("First"), nullptr) << "only with the feature";
    Feature(Mgr::kFeatureAssassinRank, true);
    other->SetPlayerFlags(0);
    EXPECT_EQ(drawn("First"), nullptr) << "only for an assassin";
    g_pTextTable = nullptr;
}

// The local player's current target, as the targeting state keeps it.
struct OneTarget : testsupport::FakeTargeting {
    // Ignores whose target is asked for.
    HalixID2 GetTarget(const NetEntityClass2*) override { return target; }
    HalixID2 target;
};

TEST_F(InfoSpriteTest, TheTargetWindowNamesAndColoursItsTargetAsTheHeadsDo) {
    testsupport::tables::WriteTextTable(env.dir.Join("Text.bin"), {{6001, "Human"}});
    env.dir.Write("UIText.bin", "");
    CTextTable texts(env.dir.Path().c_str());
    g_pTextTable = &texts;
    // Tile 4-0: x cells below 128 a guild-war zone (area 181), the rest an ordinary area.
    constexpr float kTileX = 4 * 262144.0f;
    env.dir.Write("4-0.rdf", testsupport::BuildRdf([](int x, int) { return uint16_t(x < 128 ? 181 : 1); }));
    ASSERT_TRUE(CreateRegionSystem("", env.dir.Path().c_str()));
    // A cell is 512 units wide, which makes 512 cells across a tile. 1000 / 512 puts inWar in cell
    // 1, below the border at 128, and outside lies in cell 300.
    const D3DXVECTOR3 inWar(kTileX + 1000, 0, 1000), outside(kTileX + 300 * 512.0f, 0, 1000);
    OneTarget targeting;
    // The sample's layouts are needed here because BubbleLayout covers the bubble window alone,
    // and the target window has to be built too.
    ASSERT_NE(Build(-1), nullptr);
    auto* window = dynamic_cast<CTargetWindow*>(windows->FindWindowById(CTargetWindow::kWindowId));
    ASSERT_NE(window, nullptr);
    // The local guild is 7 and its ally 8, so players of guild 7, 8 and 9 below are own guild,
    // alliance and stranger.
    local->SetGuildId(7);
    GuildDataManager::Instance().SetGuildId(7);
    GuildDataManager::Instance().SetGuildNameText("Keepers");
    GuildDataManager::Instance().SetAllianceGuildId(8);
    const CUIControlBase* nameBox = window->GetControl(CTargetWindow::kName);
    // Makes the player the target, draws the window and finds the name by its place, the top left
    // corner of the name control. It cannot be looked up by its text, because which text appears
    // is the thing under test.
    auto shown = [&](CPlayer* p) -> const testsupport::Recording2DBatcher::Text* {
        targeting.target = p->GetID();
        env.batcher.Clear();
        window->Draw();
        for (const auto& t : env.batcher.texts)
            if (!t.world && t.rect.left == nameBox->m_X && t.rect.top == nameBox->m_Y) return &t;
        return nullptr;
    };

    // Outside the war zone the window keeps an assassin's name white, though it is already
    // replaced by the race. Inside, the own guild and alliance rows have the party set as well, so
    // they also show that the guild is decided first.
    const struct {
        const char* what;
        D3DXVECTOR3 at;
        int32_t guild;
        bool party, pvp;
        const char* name;
        uint32_t colour;
    } cases[] = {
        {"stranger outside", outside, 9, false, false, "e", 0xFFFFFFFF},
        {"assassin outside", outside, 0, false, true, "Human", 0xFFFFFFFF},
        {"own guild in the war", inWar, 7, true, false, "e", 0xFF00FF00},
        {"alliance in the war", inWar, 8, true, false, "e", 0xFF4080FF},
        {"party member in the war", inWar, 9, true, false, "e", 0xFFFFFF00},
        {"stranger in the war", inWar, 9, false, false, "e", 0xFFFFFFFF},
    };
    // Counted up before use, so the rows get serials 41 to 46 and a player left over from an
    // earlier row is not targeted again.
    uint32_t serial = 40;
    for (const auto& c : cases) {
        CPlayer* p = AddPlayer(++serial, c.at);
        ASSERT_NE(p, nullptr) << c.what;
        p->SetGuildId(static_cast<uint32_t>(c.guild));
        p->SetPlayerFlags(c.pvp ? CPlayer::kPvpOn : 0);
        CPartyData::Instance().Clear();
        if (c.party) CPartyData::Instance().SetParty({{p->GetID(), "member"}}, -1, false);
        const auto* text = shown(p);
        ASSERT_NE(text, nullptr) << c.what;
        EXPECT_EQ(text->text, c.name) << c.what;
        EXPECT_EQ(text->colour, c.colour) << c.what;
        // The heads' colour comes from the same facts.
        const auto facts = Mgr::FactsFor(*p);
        EXPECT_EQ(facts.partyMember, c.party) << c.what;
    }
    GuildDataManager::Instance().Clear();
    CPartyData::Instance().Clear();
    // The fixture resets guild and party data but neither the regions nor the text table, so this
    // test removes them.
    DestroyRegionSystem();
    g_pTextTable = nullptr;
}

TEST_F(InfoSpriteTest, GuildMarkAndNpcOwnerGuildAreAskedOncePerGuild) {
    Feature(94, true);
    ASSERT_NE(Build(), nullptr);
    CPlayer* a = AddPlayer(2);
    CPlayer* b = AddPlayer(3, {900, 0, 1000});
    // Two players share guild 5 and two of the NPCs share owner guild 77, so asking once per
    // entity instead of once per guild would leave duplicates in the list.
    for (CPlayer* p : {a, b}) {
        p->SetGuildId(5);
        p->SetGuildName("Blades");
    }
    auto* smith = Add<CNpc>(0x50001, 10, {1000, 0, 1200});
    auto* guard = Add<CNpc>(0x50001, 11, {1050, 0, 1200});
    auto* clerk = Add<CNpc>(0x50001, 12, {950, 0, 1200});
    ASSERT_TRUE(a && b && smith && guard && clerk);
    smith->SetOwnerGuildId(77);
    guard->SetOwnerGuildId(77);
    clerk->SetOwnerGuildId(78);
    for (CNpc* npc : {smith, guard, clerk}) npc->GetActor()->SetHeadHeight(120.0f);

    // Five frames of five entities are 25 draws, yet three requests may come out: the mark of
    // guild 5 and the owner guilds 77 and 78, in the order they were first drawn.
    for (int frame = 0; frame < 5; ++frame)
        for (EntityObjectClass* e : std::vector<EntityObjectClass*>{a, b, smith, guard, clerk}) Draw(e);
    EXPECT_EQ(g_Sent, (std::vector<std::pair<uint16_t, int32_t>>{{0x1C16, 5}, {0x212A, 77}, {0x212A, 78}}));
    ASSERT_NE(TextOf("<Blades>"), nullptr);
    EXPECT_EQ(TextOf("<Blades>")->colour, 0xFF00FF00u);
    ASSERT_NE(TextOf("Sells blades"), nullptr) << "the NPC's title";

    // The directory learns the owner's name: the owner line shows, with its mark asked once too.
    GuildDataManager::Instance().GetOrCreateGuild(77)->name = "Smiths";
    // Counts afresh from the moment the name is known: the mark of guild 77 is asked for now, and
    // its 0x212A request must not come again.
    g_Sent.clear();
    env.batcher.Clear();
    for (int frame = 0; frame < 3; ++frame) Draw(smith);
    EXPECT_EQ(smith->GetOwnerGuildName(), "Smiths");
    EXPECT_EQ(g_Sent, (std::vector<std::pair<uint16_t, int32_t>>{{0x1C16, 77}}));
    bool ownerLine = false;
    // rfind from position 0 is a prefix test. What follows the bracket is left open.
    for (const auto& t : env.batcher.texts) ownerLine = ownerLine || t.text.rfind("Smiths(", 0) == 0;
    EXPECT_TRUE(ownerLine);

    // A rate change (message 0x1820, through the entity link) shows its notice for 6 seconds.
    clock.Advance(1.0);
    SceneNetEntityLink link;
    link.SetEntityStates(smith->GetID(), 15, 25);
    EXPECT_EQ(smith->GetRateA(), 15);
    EXPECT_EQ(smith->GetRateB(), 25);
    // Counts the notice in one fresh frame. Its text holds the rates before the change, 0 and 0,
    // and then the new ones, 15 and 25.
    auto notices = [&] {
        env.batcher.Clear();
        Draw(smith);
        int n = 0;
        for (const auto& t : env.batcher.texts) n += t.text == "e (0%)/(0%) (15%)/(25%)";
        return n;
    };
    EXPECT_EQ(notices(), 1);
    clock.Advance(5.0);
    EXPECT_EQ(notices(), 1);
    // Now 7 seconds after the change. The end at 6 is noticed only while drawing, so this draw
    // still shows the line and the following one does not.
    clock.Advance(2.0);
    EXPECT_EQ(notices(), 1) << "drawn once more as it ends";
    EXPECT_EQ(notices(), 0);
}

TEST_F(InfoSpriteTest, TheRelationMarkFollowsTheGuildsRelationWhileTheTagIsDrawn) {
    Feature(94, true);
    ASSERT_NE(Build(), nullptr);
    // The effect engine's side: the mark's start and stop.
    struct Marks : testsupport::FakeSkills {
        bool StartEntityEffect(SceneGraphEntity*, uint32_t type, uint32_t id) override {
            log.push_back("start " + std::to_string(type) + "/" + std::to_string(id));
            return true;
        }
        // The stop notice packs type and id into one number, the type in the upper 16 bits and the
        // id in the lower: 0x00090051 is logged as 9/81, in the same form as the start. Other
        // notices are left out of the log.
        void Notice(NetEntityClass2*, EntityStateNotice notice, uint32_t arg) override {
            if (notice == EntityStateNotice::kEtcEffectStop)
                log.push_back("stop " + std::to_string(arg >> 16) + "/" + std::to_string(arg & 0xFFFF));
        }
        std::vector<std::string> log;
    } marks;
    CPlayer* p = AddPlayer(2);
    ASSERT_NE(p, nullptr);
    p->SetGuildId(5);
    p->SetGuildName("Blades");
    local->SetGuildId(7);
    // Guild 5 becomes an opponent of the local player's guild 7, the relation that brings up the
    // mark.
    GuildDataManager::Instance().GetOrCreateGuild(7)->opponents = {5};
    Draw(p);
    // The second draw must not start the effect again; the log checked at the end holds a single
    // start.
    Draw(p);
    EXPECT_TRUE(p->IsGuildRelationMarkShown());
    GuildDataManager::Instance().GetOrCreateGuild(7)->opponents.clear();
    // The relation is looked up while the tag is drawn, so clearing the opponents takes effect
    // only with this draw. The one after it must not stop the effect a second time.
    Draw(p);
    EXPECT_FALSE(p->IsGuildRelationMarkShown());
    Draw(p);
    EXPECT_EQ(marks.log, (std::vector<std::string>{"start 9/81", "stop 9/81"}));
}

TEST_F(InfoSpriteTest, ALayoutWithNineControlsNeverOpens) {
    // The window object is still created when a control is missing. It is just not openable, and
    // calls on it must draw nothing.
    Mgr* info = Build(9);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->m_Openable);
    EXPECT_FALSE(windows->IsWindowOpen(Mgr::kWindowId));
    info->AddBubble(0, 1, "hello");
    Draw(local);
    EXPECT_TRUE(env.batcher.texts.empty());
    EXPECT_TRUE(env.batcher.sprites.empty());
    EXPECT_EQ(info->GetBubbleSizeClass("hello"), 0);
}

// The counterpart of the nine-control case: the sample's own layout must have the controls the
// window needs to open.
TEST_F(InfoSpriteTest, TheSamplesLayoutOpensAtStart) {
    Mgr* info = Build(-1);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->m_Openable);
    EXPECT_TRUE(windows->IsWindowOpen(Mgr::kWindowId));
}

TEST_F(InfoSpriteTest, BubblesOnePerPlayerAgedAndPurged) {
    Mgr* info = Build();
    ASSERT_NE(info, nullptr);
    CPlayer* other = AddPlayer(2);
    ASSERT_NE(other, nullptr);

    // The first frame at least as wide as the text (6 pixels a character), the long frame beyond frame 3.
    const struct {
        // Ten characters are 60 pixels and fill frame 0 exactly, and 11 need 66 and so frame 1. At
        // the other end 25 characters are 150 and still fit frame 3, while 26 are 156 and go to
        // the long frame.
        size_t characters;
        int sizeClass;
    } sizes[] = {{1, 0}, {10, 0}, {11, 1}, {15, 1}, {16, 2}, {25, 3}, {26, 4}};
    for (const auto& s : sizes)
        EXPECT_EQ(info->GetBubbleSizeClass(std::string(s.characters, 'a').c_str()), s.sizeClass)
            << s.characters;

    // The arguments are the chat kind, the speaker's serial and the text. A speaker who is not in
    // the scene gets no bubble, and a second line replaces text, kind and age of the player's
    // bubble instead of adding another.
    info->AddBubble(1, 2, "first");
    info->AddBubble(1, 99, "nobody");  // not in the scene
    // Ages the bubble first, so that the age of 0 checked below can only come from the new line.
    info->Update(5.0f);
    info->AddBubble(2, 2, "second");
    ASSERT_EQ(info->GetBubbles().size(), 1u);
    EXPECT_EQ(info->GetBubbles().front()->m_Text, "second");
    EXPECT_EQ(info->GetBubbles().front()->m_ChatKind, 2);
    EXPECT_EQ(info->GetBubbles().front()->m_Age, 0.0f) << "a new line restarts the 8 seconds";

    Draw(other);
    ASSERT_NE(TextOf("second"), nullptr);
    // Six characters are 36 pixels, so the bubble uses the texture of frame 0.
    EXPECT_EQ(TextOf("second")->background, env.batcher.GetTexture(ResHandle{0x320032, kFirstTexture + 0}));

    // A long line takes the long frame, cut with dots to twice its width.
    const std::string chatter(100, 'b');
    info->AddBubble(0, 2, chatter.c_str());
    env.batcher.Clear();
    Draw(other);
    // The name and the bubble. The bubble is drawn last, which is why its text is taken from the
    // back.
    ASSERT_EQ(env.batcher.texts.size(), 2u);
    const std::string& cut = env.batcher.texts.back().text;
    // The 100 characters would be 600 pixels. Within 400 at most 66 are left, dots included.
    EXPECT_LE(static_cast<int>(cut.size()) * uitest::kCharWidth, 2 * kFrameWidths[4]);
    EXPECT_EQ(cut.substr(cut.size() - 2), "..");

    // The long line set the age back to 0, so this one step carries it past the limit.
    info->Update(8.5f);
    EXPECT_TRUE(info->GetBubbles().empty()) << "older than 8 seconds";

    info->AddBubble(0, 2, std::string(1023, 'c').c_str());
    EXPECT_EQ(info->GetBubbles().size(), 1u);
    // A refused line must leave the bubble already there untouched, so its text still begins with
    // c.
    info->AddBubble(0, 2, std::string(1024, 'd').c_str());
    EXPECT_EQ(info->GetBubbles().front()->m_Text[0], 'c') << "1024 bytes are refused";

    // Through the window manager's update: the speaker left the scene.
    graph.RemoveEntity(other);
    factory.ReleaseEntity(other);
    // A tenth of a second is far below the age limit, so the bubble can only go because its
    // speaker is no longer found.
    windows->Update(0.1f);
    EXPECT_TRUE(info->GetBubbles().empty());
}

}  // namespace

namespace {

// The program's model layer with the actor cache's loader held in its model read until released, as
// on a slow disk: the models arrive late.
class HeldModelPort : public HalixActorModelPort {
public:
    using HalixActorModelPort::HalixActorModelPort;
    // Runs on the cache's loader thread and sleeps there until Release. The inner scope ends
    // before the base class is called, so the real read does not happen under the lock. Once
    // released it stays released, and later loads pass straight through.
    HalixActorCoreClass* CreateCore(const ActorCoreLoadArgs& args) override {
        {
            std::unique_lock lock(m_Lock);
            m_Held = true;
            // Both directions share one condition variable, the loader reporting that it is held
            // and the test letting it go, so each side wakes everyone and checks its own flag.
            m_Wake.notify_all();
            // Waiting gives up the lock, which the test thread needs to read one flag and set the
            // other. The condition is tested before sleeping and after each wake, so an early
            // Release or a spurious wake does no harm.
            m_Wake.wait(lock, [this] { return m_Released; });
        }
        return HalixActorModelPort::CreateCore(args);
    }
    // Blocks until the loader has entered CreateCore. A load must have been asked for with loading
    // switched on, or this waits forever.
    void WaitUntilHeld() {
        std::unique_lock lock(m_Lock);
        m_Wake.wait(lock, [this] { return m_Held; });
    }
    // The flag is set under the lock, so it cannot slip in between the loader's check and its
    // sleep, where the wake-up would be lost.
    void Release() {
        {
            std::lock_guard lock(m_Lock);
            m_Released = true;
        }
        m_Wake.notify_all();
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Held = false;
    bool m_Released = false;
};

}  // namespace

TEST_F(InfoSpriteTest, ANpcNameStandsOverTheHeadFromTheFirstFrameItsLateModelShows) {
    ASSERT_NE(Build(), nullptr);
    GetEntityKindHooks().nameDisplayFlag = [] { return true; };
    testsupport::WriteSampleModels(env.dir.Path());
    // Program folder, render hooks and model port are process-wide. The old folder and hooks are
    // kept so the end of the test can put them back.
    const std::string programFolder = EntityTemplateDb::GetProgramFolder();
    EntityTemplateDb::SetProgramFolder(env.dir.Path());
    constexpr uint32_t kInnkeeper = 0x50002;
    AddModelScript<NpcScript>(kInnkeeper, testsupport::SampleCreatures::kInnkeeper.model,
                              [](NpcScript& s) { s.m_Byte237 = 0; });
    // The model layer as the client installs it before its 3D system starts.
    const Halix3DHooks renderHooks = Halix3DClass::Hooks();
    HalixModelLayer::Install();
    Halix3DClass::Hooks().createModelLayer(*h.system);
    // The holding port has to be in place before loading is switched on two lines further down;
    // otherwise the first model could be read through the fixture's port and would not be held.
    HeldModelPort port(h.system.get());
    ActorModelPort::Install(&port);
    cache.SuspendLoading(false, false);

    // On a rise: a head measured from a model not placed yet would count from the world's zero height.
    auto* npc = Add<CNpc>(kInnkeeper, 40, {1000, 300, 1200});
    ASSERT_NE(npc, nullptr);
    HalixActorClass* actor = npc->GetActor();
    ASSERT_NE(actor, nullptr);
    // From here on the loader is known to be waiting, so the frames without a model do not depend
    // on timing.
    port.WaitUntilHeld();

    // One frame as the scene runs it: the entity's update, then its render, which asks for its name.
    auto frame = [&](bool arrives) {
        clock.Advance(0.05);
        npc->SceneFrameUpdate();
        // Releasing here, after the update, gives a render with a model that no update has seen
        // yet. Waiting for the idle cache makes sure it has arrived.
        if (arrives) {
            // The model is built between the update and the render.
            port.Release();
            while (!cache.GetCache(0)->IsIdle()) std::this_thread::yield();
        }
        env.batcher.Clear();
        // A higher count after the render means the model itself was drawn in this frame, not just
        // that the render was called.
        const int drawn = actor->GetDrawCount();
        npc->Render(1, 0, 0, 0);
        return actor->GetDrawCount() > drawn;
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(frame(false));
        EXPECT_EQ(TextOf("e"), nullptr) << "no model, no name";
    }
    // The sample's head bone stands 160 above the feet; the name's baseline is 50 above it.
    auto headBaseline = [&] {
        // For an NPC at height 300 the point is 300 + 160 + 50 = 510. A head measured without the
        // position would put the name 300 units too low.
        const D3DXVECTOR3& p = npc->GetPosition();
        const D3DXVECTOR3 head(p.x, p.y + 160.0f + 50.0f, p.z);
        int x = 0, y = 0;
        EXPECT_TRUE(h.system->GetCamera()->WorldToScreen(&head, &x, &y));
        return y;
    };
    int shown = 0;
    // The loader is released in the first pass only. Frames in which the actor was not drawn are
    // skipped, and the count checked after the loop keeps the test from passing without a single
    // one.
    for (int i = 0; i < 8; ++i) {
        const bool drawn = frame(i == 0);
        if (!drawn) continue;
        ++shown;
        const auto* name = TextOf("e");
        ASSERT_NE(name, nullptr) << "frame " << i;
        // One pixel of tolerance allows for rounding to whole screen coordinates.
        EXPECT_NEAR(name->rect.bottom, headBaseline(), 1) << "frame " << i;
    }
    EXPECT_GT(shown, 0) << "the model arrived and was drawn";

    // No animation has posed it yet: the rest pose of the file gave those heights and none was kept. Its
    // first animation lays it down (the sample's body lies 130 lower) and the name follows the head.
    EXPECT_EQ(actor->GetHeadHeight(), 0.0f);
    ASSERT_TRUE(actor->PlayAnimation(20, true, nullptr));
    clock.Advance(1.0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(frame(false));
        const auto* name = TextOf("e");
        ASSERT_NE(name, nullptr);
        // Lower on the screen means a greater y. Ten pixels keep this well apart from the
        // one-pixel tolerance used for the standing head.
        EXPECT_GT(name->rect.bottom, headBaseline() + 10) << "lower than the standing head";
    }
    // 30 above the feet. The height was 0 while only the rest pose was known; a head measured from
    // an animated pose is stored in the actor.
    EXPECT_NEAR(actor->GetHeadHeight(), 160.0f - 130.0f, 0.5f) << "the posed head is kept";

    // The NPC leaves and its model is given back while this model layer is still the installed one.
    graph.DeleteNetEntity(npc->GetID());
    // Deletion is delayed, so the clock has to move between passes until nothing is pending. The
    // wait for the idle cache then lets the model be given back.
    while (deleter.PendingCount() > 0) {
        clock.Advance(1.0);
        deleter.ProcessPass();
    }
    while (!cache.GetCache(0)->IsIdle()) std::this_thread::yield();
    // The holding port is a local of this test, so the fixture's port replaces it before it is
    // destroyed. Loading is suspended again now that the cache has nothing left to do.
    ActorModelPort::Install(&model);
    cache.SuspendLoading(true, false);
    EntityTemplateDb::SetProgramFolder(programFolder);
    Halix3DClass::Hooks() = renderHooks;
}
