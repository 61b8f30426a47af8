/*
 * Checks billboard files from their bytes to the quads drawn from them. The first tests build
 * files in memory, changing single fields, and see what the reader accepts, cleans up or refuses.
 * The fixture tests write such files under the module path's billboard folder and load them
 * through a renderer on a headless device. There they follow the embedded picture into a texture,
 * count the reports when that fails, and check how queued instances are turned towards the camera.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "fixtures/BillboardFileWriter.h"
#include "fixtures/TextureWriter.h"
#include "platform/d3d9/D3D9.h"
#include "render/HalixBillboardRenderer.h"
#include "render/HalixCamera.h"
#include "render/RenderTestSupport.h"
#include "support/BugReportScope.h"

namespace {

using fixtures::BillboardFields;
using fixtures::BillboardFile;

// The fixtures build files as strings, while the reader takes unsigned bytes and a length.
bool ReadBillboard(const std::string& bytes, HalixBillboardFile* out) {
    return ReadBillboardFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}

TEST(BillboardFileTest, ReadsTheFieldsWithOrWithoutAPicture) {
    BillboardFields f;
    f.width = 5;
    f.height = 7;
    f.offsetX = 1.5f;
    f.textureName = "tree.tga";
    f.textureData = "picture bytes";
    f.uLeft = 0.25f;
    f.vBottom = 0.75f;
    HalixBillboardFile file;
    ASSERT_TRUE(ReadBillboard(BillboardFile(f), &file));
    EXPECT_EQ(file.width, 5);
    EXPECT_EQ(file.height, 7);
    EXPECT_EQ(file.offsetX, 1.5f);
    EXPECT_EQ(file.textureName, "tree.tga");
    EXPECT_EQ(file.textureData, "picture bytes");
    EXPECT_EQ(file.uLeft, 0.25f);
    EXPECT_EQ(file.vBottom, 0.75f);

    // Without a name there is no picture: the coordinates follow the name.
    f.textureName.clear();
    f.uRight = 0.5f;
    ASSERT_TRUE(ReadBillboard(BillboardFile(f), &file));
    // The same file object still held the picture of the first read, so this also shows that a
    // read replaces old data.
    EXPECT_TRUE(file.textureData.empty());
    EXPECT_EQ(file.uRight, 0.5f);

    // Numbers that are no numbers become 0.
    f.offsetY = std::numeric_limits<float>::quiet_NaN();
    f.vTop = std::numeric_limits<float>::infinity();
    // The read still succeeds: a bad number costs only its own field, not the whole billboard.
    ASSERT_TRUE(ReadBillboard(BillboardFile(f), &file));
    EXPECT_EQ(file.offsetY, 0.0f);
    EXPECT_EQ(file.vTop, 0.0f);
}

TEST(BillboardFileTest, RefusesForeignAndHostileFiles) {
    // Starts from a small file with a picture and applies one change, so each case built with it
    // differs in a single field.
    auto with = [](auto change) {
        BillboardFields f;
        f.textureName = "p.tga";
        f.textureData = "abc";
        change(f);
        return BillboardFile(f);
    };
    const std::string good = with([](BillboardFields&) {});
    // The picture is 3 bytes long. A size of 4 takes the first byte of the coordinates, which
    // leaves them one byte short at the end of the file. Cutting 2 bytes from the good file breaks
    // its last field in the same way, and the cuts to 10 and 0 bytes end it far earlier.
    const std::string cases[] = {
        with([](BillboardFields& f) { f.tag = "ZERAVBILLBOARDX"; }),
        with([](BillboardFields& f) { f.tag = "zeravbillboard"; }),
        with([](BillboardFields& f) { f.textureSize = -1; }),
        with([](BillboardFields& f) { f.textureSize = 1 << 30; }),  // past the file
        with([](BillboardFields& f) { f.textureSize = 4; }),        // eats the coordinates
        with([](BillboardFields& f) { f.textureName = std::string(1024, 'n'); }),
        with([](BillboardFields& f) { f.nameLength = 1 << 30; }),
        with([](BillboardFields& f) { f.width = -5; }),
        with([](BillboardFields& f) { f.height = 1 << 30; }),
        good.substr(0, good.size() - 2),
        good.substr(0, 10),
        std::string(),
    };
    for (const std::string& bytes : cases) {
        HalixBillboardFile file;
        EXPECT_FALSE(ReadBillboard(bytes, &file));
    }
}

class BillboardRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_3D.created);
        // The process id keeps the folder's name apart from that of another test process.
        m_Folder = "bbtest" + std::to_string(::getpid());
        m_Base = std::filesystem::path(m_3D.system->GetModulePath()) / "billboard" / m_Folder;
        std::filesystem::create_directories(m_Base);
    }
    void TearDown() override { std::filesystem::remove_all(m_Base.parent_path()); }
    std::string Write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the name is returned. That name is relative to the billboard folder and uses a
        // backslash, as the renderer is given it.
        std::ofstream(m_Base / name, std::ios::binary) << bytes;
        return m_Folder + "\\" + name;
    }
    std::vector<std::string> FolderFiles() const {
        std::vector<std::string> names;
        // Directory order is unspecified, so comparing the list directly works only while one file
        // is expected.
        for (const auto& entry : std::filesystem::directory_iterator(m_Base))
            names.push_back(entry.path().filename());
        return names;
    }

    // The renderers are locals of the tests and use this system by pointer; as a fixture member it
    // outlives them.
    rendertest::Headless3D m_3D;
    std::string m_Folder;
    std::filesystem::path m_Base;
};

TEST_F(BillboardRendererTest, ThePictureIsDecodedFromTheFileAndNothingIsWrittenBeside) {
    BillboardFields f;
    f.width = 5;
    f.height = 10;
    // Followed from m_Base, this name climbs two folders to the module path, which is where the
    // test later looks for evil.tga.
    f.textureName = "..\\..\\evil.tga";
    f.textureData = fixtures::Tga32(2, 2, std::vector<uint32_t>(4, 0xFF336699u));
    const std::string name = Write("tree.bbd", BillboardFile(f));
    HalixBillboardRenderer renderer(m_3D.system.get());
    HalixActorBillboard* tree = renderer.GetOrCreate(name, 7);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->HasTexture());
    // A backslash is an ordinary character in file names here, so a picture written under its
    // unchanged name would show up in this listing.
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"tree.bbd"});
    EXPECT_FALSE(std::filesystem::exists(m_Base.parent_path().parent_path() / "evil.tga"));
    // The same id gives the first billboard whatever the name.
    EXPECT_EQ(renderer.GetOrCreate("other.bbd", 7), tree);
    EXPECT_EQ(renderer.BillboardCount(), 1u);
    // Width 5: half is 2.
    float corners[4][3];
    tree->BuildCorners(corners);
    EXPECT_EQ(corners[0][0], -2.0f);
    EXPECT_EQ(corners[3][0], 2.0f);
    // The height is used whole, from the base upwards, while the width is split about the middle.
    EXPECT_EQ(corners[3][1], 10.0f);
    EXPECT_EQ(tree->GetVertices()[0].colour, 0xFFC8C8C8u);
}

TEST_F(BillboardRendererTest, AMissingFileIsSilentAndAPictureThatCannotBeMadeIsReportedOnce) {
    testsupport::BugReportScope reports;
    HalixBillboardRenderer renderer(m_3D.system.get());
    // Later checks compare with this count, so reports made while setting up don't matter.
    const int before = reports.reporter.GetReportCount();
    // A missing or empty file: no picture and nothing reported.
    EXPECT_FALSE(renderer.GetOrCreate(m_Folder + "\\none.bbd", 8)->HasTexture());
    // Even without a usable file GetOrCreate returns a billboard, which is why the result can be
    // used directly.
    EXPECT_FALSE(renderer.GetOrCreate(Write("empty.bbd", ""), 10)->HasTexture());
    EXPECT_EQ(reports.reporter.GetReportCount(), before);

    BillboardFields f;
    f.textureName = "broken.tga";
    f.textureData = "not a picture";
    const std::string broken = BillboardFile(f);
    EXPECT_FALSE(renderer.GetOrCreate(Write("broken.bbd", broken), 9)->HasTexture());
    EXPECT_EQ(reports.reporter.GetReportCount(), before + 1) << "texture creation failed!";
    // The picture is known by name from then on: a second billboard with it is not reported again.
    EXPECT_FALSE(renderer.GetOrCreate(Write("broken2.bbd", broken), 11)->HasTexture());
    // The file name and the id are both new here; only the picture name inside the file,
    // broken.tga, is shared.
    EXPECT_EQ(reports.reporter.GetReportCount(), before + 1);
}

TEST_F(BillboardRendererTest, InstancesTurnAboutTheVerticalAxisToFaceTheCamera) {
    BillboardFields f;
    f.width = 20;
    f.height = 40;
    HalixBillboardRenderer renderer(m_3D.system.get());
    HalixActorBillboard* board = renderer.GetOrCreate(Write("board.bbd", BillboardFile(f)), 1);
    HalixCamera* camera = m_3D.system->GetCamera();
    // Looking along +x from above: the quad's width runs along z.
    camera->SetLookAt(0.0f, 300.0f, 0.0f, 100.0f, 0.0f, 0.0f);
    renderer.AddInstance(board, 500.0f, 10.0f, 50.0f);
    // An instance with a position that is no number is left out, so the pass below counts 1 and
    // not 2.
    renderer.AddInstance(board, NAN, 0.0f, 0.0f);
    EXPECT_EQ(renderer.RenderPass(), 1);
    const HalixBillboardVertex* v = board->GetVertices();
    // Both edges would leave x = 500 if the quad tilted with the downward view; it turns about the
    // vertical only.
    EXPECT_NEAR(v[0].x, 500.0f, 1e-3f);
    // Half of width 20 is 10. The absolute value leaves open which side of z = 50 this corner is
    // on.
    EXPECT_NEAR(std::fabs(v[0].z - 50.0f), 10.0f, 1e-3f);
    // The base at 10 plus the height of 40.
    EXPECT_NEAR(v[1].y, 50.0f, 1e-3f);
    // The queue empties with the pass.
    EXPECT_EQ(renderer.RenderPass(), 0);
}

}  // namespace
