// The party matching answers (0x170F-0x1713) with hostile bodies, read by the functions the party family
// registers, into the matching window (290) as the program builds it: the party wiring's window classes
// on the sample's layouts with feature 129 and a local player in a small world. After each answer the
// search page pages, selects, checks and searches as its buttons do. The first byte picks the id, the
// second the page's actions; the rest is the body.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/CFeatureSwitch.h"
#include "entity/CPlayer.h"
#include "fixtures/FakeFont.h"
#include "fixtures/SocialMessageBuilders.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/PartyWiring.h"
#include "support/FlatEntityWorld.h"
#include "support/PartyMatchingLayouts.h"
#include "tables/CTextTable.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "windows/chat/CPartyData.h"
#include "windows/chat/CUIPartyMatchingMgr.h"
#include "windows/chat/PartyMessages.h"

namespace {

constexpr int kVersion = 15;
constexpr uint16_t kIds[] = {0x1710, 0x170F, 0x1711, 0x1712, 0x1713};

struct MatchingClient {
    MatchingClient() {
        const std::string& dir = fuzzsupport::ScratchDir();
        testsupport::WritePartyMatchingLayouts(dir);
        g_pTextTable = &texts;
        CFeatureSwitch::Instance().SetVersionKey(CFeatureSwitch::kVersionKeys[kVersion]);
        CFeatureSwitch::Instance().SetFeatureForVersions(129, 1, {kVersion});
        FontClass::FaceFactorySeam() = fixtures::FakeFontFactory(6, 12);
        font = std::make_unique<FontClass>(0);
        textures = std::make_unique<CUITextureMgr>(dir);
        HalixID2 id(0x30100, 77);
        D3DXVECTOR3 pos(1000, 50, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        CUIWindowMgr::ClearWindowClasses();
        InstallPartyWiring();
        windows = std::make_unique<CUIWindowMgr>();
        matching = CUIPartyMatchingMgr::Find();
        RegisterPartyMessages();
        if (!matching) std::abort();
    }

    testsupport::FlatEntityWorld world;
    CTextTable texts{"nodata"};
    CPlayer hero;
    std::unique_ptr<FontClass> font;
    std::unique_ptr<CUITextureMgr> textures;
    std::unique_ptr<CUIWindowMgr> windows;
    CUIPartyMatchingMgr* matching = nullptr;
};

MatchingClient& Client() {
    static MatchingClient* client = new MatchingClient;
    return *client;
}

std::vector<std::string> MatchingSeeds() {
    auto seed = [](uint8_t id, uint8_t action, const std::string& body) {
        return std::string{static_cast<char>(id), static_cast<char>(action)} + body;
    };
    const std::vector<fixtures::PartyMatchingFields> three = {
        {5, "Ann", 0x30101, 24, "come along"}, {77, "Hero", 0x30101, 30, ""}, {6, "Bob", 0x30101, -3, "x"}};
    const std::string full = fixtures::PartyMatchingBody(0, 2, 1, 3, 3, three);
    return {seed(0, 0x00, full),
            seed(0, 0x19, full),
            seed(0, 0x2A, fixtures::PartyMatchingBody(0, 250, 0xFFFF, -7, 500, three)),
            seed(0, 0x3B, fixtures::PartyMatchingBody(0, 9, 1, 32767, -1, three)),
            seed(0, 0x44, full.substr(0, 100)),
            seed(1, 0, std::string(1, '\x25')),
            seed(2, 0, fixtures::MatchingInviteBody(1, 12, 40, 69, std::string(21, 'N'))),
            seed(3, 0, fixtures::MatchingAnswerBody(18, 1, std::string(21, 'N'))),
            seed(4, 0, std::string(1, '\x14'))};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_party_matching, MatchingSeeds) {
    if (size < 2) return 0;
    MatchingClient& c = Client();
    const uint8_t pick = data[1];
    const std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    CPacketReader reader(static_cast<int>(body.size()), body.data());
    for (const ProtocolCatalogueEntry& e : ProtocolCatalogue())
        if (e.id == kIds[data[0] % 5] && e.read) e.read(&reader);

    // The page's buttons after the answer: a row picked, a check, a page change and a frame.
    CUIPartyMatchingSystem& page = c.matching->Search();
    page.SelectRow((pick >> 4) - 1);
    page.ValidateSelection(pick & 0x08 ? 2 : 1);
    if (EditControlClass* edit = page.GetPageEdit()) edit->SetText(body.substr(0, 3));
    page.ChangePage((pick >> 3) % 5);
    page.SelectBand(pick >> 2);
    c.matching->Summons().Show();
    c.matching->Summons().Hide();
    page.Update(0.6f);
    page.RefreshOnMemberJoin();
    return 0;
}
