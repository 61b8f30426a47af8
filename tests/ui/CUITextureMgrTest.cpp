/*
 * Checks how the texture manager turns a picture list and a source of skill icon names into
 * resource handles. The fixture installs a recording registrar; a test then writes a list into a
 * temporary folder, constructs the manager, and compares the recorded requests with the handles
 * the getters return. The constructor does the loading, so the list and the icon source must be in
 * place before it runs. Registrar and source are static and outlive a test, so TearDown clears
 * both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/CitWriter.h"
#include "support/TempDir.h"
#include "ui/CUITextureMgr.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Records each registration and hands out handles 1, 2, 3... of category 50.
class CUITextureMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        CUITextureMgr::Registrar() = [this](const ResourceRequest& request) {
            m_Requests.push_back(request);
            // The size is taken after the push, so the first request gets id 1 and a handle's id
            // tells which request produced it.
            return ResHandle{50u << 16 | 50u, static_cast<uint32_t>(m_Requests.size())};
        };
    }
    void TearDown() override {
        // The recorder captures this fixture, so it must not stay installed once the fixture is
        // destroyed.
        CUITextureMgr::Registrar() = nullptr;
        CUITextureMgr::SetSkillIconSource(nullptr);
    }

    // The list under a name in other letter case: the path layer finds it.
    void WriteList(const fixtures::CitWriter& list) {
        m_Dir.Write("Data/interfacetexture.CIT", list.Bytes());
    }
    // Lower-cases the temporary folder as well, because the manager lower-cases the complete path
    // and not just the part from the list.
    std::string Expected(const std::string& relative) const { return Lower(m_Dir.Path() + relative); }
    static ResHandle Nth(uint32_t n) { return ResHandle{50u << 16 | 50u, n}; }

    testsupport::TempDir m_Dir;
    std::vector<ResourceRequest> m_Requests;
};

TEST_F(CUITextureMgrTest, MapsIdsToLowerCasedPathsUnderTheCurrentFolder) {
    fixtures::CitWriter list;
    list.Comment(" interface pictures").Folder("Common").Texture(0x1A3, "Frame.gtx", "  trailing words");
    list.Folder("Skin", false).Texture(0x7, "Button.gtx");
    WriteList(list);

    CUITextureMgr textures(m_Dir.Path());
    EXPECT_EQ(CUITextureMgr::GetInstance(), &textures);
    ASSERT_EQ(m_Requests.size(), 2u);
    EXPECT_EQ(m_Requests[0].path, Expected("\\bitmaps\\common\\frame.gtx"));
    EXPECT_EQ(m_Requests[0].kind, 50);
    EXPECT_EQ(m_Requests[0].loadMode, 4);
    EXPECT_TRUE(m_Requests[0].text.empty());
    EXPECT_EQ(m_Requests[1].path, Expected("\\bitmaps\\skin\\button.gtx"));
    EXPECT_EQ(textures.GetTexture(0x1A3), Nth(1));
    EXPECT_EQ(textures.GetTexture(0x7), Nth(2));
    EXPECT_EQ(textures.GetTexture(0x1A4), ResHandle::Null());
    EXPECT_EQ(textures.GetTexture(0x1A4).code, 0x0FFFFFFFu);
    EXPECT_EQ(textures.GetTexture(0x1A4).id, 0xFFFFFFFFu);
}

TEST_F(CUITextureMgrTest, SkipsCommentsShortNamesAndKeepsTheFirstOfAnId) {
    fixtures::CitWriter list;
    // "a.gx" has four characters and is dropped without a request, while the five characters of
    // "a.gtx" are enough.
    list.Folder("common").Texture(0x10, "a.gx").Texture(0x11, "a.gtx");
    list.SpaceLine("12 space.gtx").EmptyLine().Comment("13 comment.gtx").Raw("zz nohex.gtx");
    list.Texture(0x11, "second.gtx").Raw("0x20 prefixed.gtx");
    WriteList(list);

    CUITextureMgr textures(m_Dir.Path());
    std::vector<std::string> paths;
    for (const auto& request : m_Requests) paths.push_back(request.path);
    EXPECT_EQ(paths, (std::vector<std::string>{Expected("\\bitmaps\\common\\a.gtx"),
                                               Expected("\\bitmaps\\common\\second.gtx"),
                                               Expected("\\bitmaps\\common\\prefixed.gtx")}));
    EXPECT_EQ(textures.GetTexture(0x10), ResHandle::Null());
    // Id 0x11 is listed twice: "a.gtx" is request 1 and "second.gtx" request 2, but the map keeps
    // handle 1. That is why "prefixed.gtx" gets handle 3 while the map holds two entries.
    EXPECT_EQ(textures.GetTexture(0x11), Nth(1));
    EXPECT_EQ(textures.GetTexture(0x12), ResHandle::Null());
    EXPECT_EQ(textures.GetTexture(0x13), ResHandle::Null());
    EXPECT_EQ(textures.GetTexture(0x20), Nth(3));
    EXPECT_EQ(textures.size(), 2u);
}

TEST_F(CUITextureMgrTest, CrLfLinesAndNoFolderStillMap) {
    fixtures::CitWriter list;
    list.LineEnd("\r\n").Texture(0x30, "loose.gtx").EmptyLine();
    WriteList(list);
    CUITextureMgr textures(m_Dir.Path());
    ASSERT_EQ(m_Requests.size(), 1u);
    // With no folder line before it the name goes straight under bitmaps, and the carriage return
    // must not end up in the path.
    EXPECT_EQ(m_Requests[0].path, Expected("\\bitmaps\\loose.gtx"));
    EXPECT_EQ(textures.GetTexture(0x30), Nth(1));
}

TEST_F(CUITextureMgrTest, MissingListMapsNothing) {
    CUITextureMgr textures(m_Dir.Path());
    EXPECT_TRUE(m_Requests.empty());
    EXPECT_EQ(textures.GetTexture(1), ResHandle::Null());
}

TEST_F(CUITextureMgrTest, SkillIconsStopAtTheFirstEmptyNameAndKeepFirstEntries) {
    struct Skill {
        uint32_t id;
        std::string icons[4];
    };
    std::vector<Skill> skills = {
        {5, {"", "b.gtx", "c.gtx", "d.gtx"}},
        {6, {"Icon6.gtx", "", "c6.gtx", "d6.gtx"}},
        {7, {"i7.gtx", "j7.gtx", "k7.gtx", "l7.gtx"}},
    };
    CUITextureMgr::SetSkillIconSource([&skills](const CUITextureMgr::SkillIconVisitor& visit) {
        for (const Skill& skill : skills) visit(skill.id, skill.icons);
    });

    CUITextureMgr textures(m_Dir.Path());
    EXPECT_EQ(textures.GetSkillIcon(5), ResHandle::Null());
    EXPECT_EQ(textures.GetSkillIcon3(5), ResHandle::Null());
    // Skill 6 stops at its empty second name, so its later names are not registered; skill 7 then
    // takes handles 2 to 5.
    EXPECT_EQ(textures.GetSkillIcon(6), Nth(1));
    EXPECT_EQ(textures.GetSkillIcon2(6), ResHandle::Null());
    EXPECT_EQ(textures.GetSkillIcon3(6), ResHandle::Null());
    EXPECT_EQ(m_Requests[0].path, Expected("\\bitmaps\\interface4\\skillicon\\icon6.gtx"));
    EXPECT_EQ(textures.GetSkillIcon(7), Nth(2));
    EXPECT_EQ(textures.GetSkillIcon4(7), Nth(5));
    EXPECT_EQ(textures.GetSkillIconTexture(99), nullptr);

    // A second pass registers again but keeps the stored handles; new skills are added.
    skills.push_back({8, {"m8.gtx", "", "", ""}});
    textures.LoadSkillIcons();
    EXPECT_EQ(textures.GetSkillIcon(7), Nth(2));
    // The second pass requests the icon of skill 6 as number 6 and those of skill 7 as 7 to 10,
    // which leaves 11 for skill 8.
    EXPECT_EQ(textures.GetSkillIcon(8), Nth(11));
    // Skills 6, 7 and 8 have a first icon; skill 5 has an empty first name and is not counted.
    EXPECT_EQ(textures.GetSkillIconCount(0), 3u);
}

}  // namespace
