// The polygon kinds' geometry: the records read from their data blocks, the triangle lists of the
// cylinder, quad and ellipse, and the bolt's jagged path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effect/EffectInstance.h"
#include "effect/ProgramaticPartTemplate.h"
#include "effect/polygon/SEP_Bolt.h"
#include "effect/polygon/SEP_Data.h"
#include "fixtures/TableWriter.h"
#include "support/FakeEffectClock.h"
#include "support/FakeEffectWorld.h"

namespace {

constexpr double kPi = 3.14159265358979;

// The pointer is valid only while the string lives, so callers keep the bytes in a named variable.
const uint8_t* Data(const std::string& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

// Positions and texture coordinates get a tolerance because they come from trigonometry. The
// colour is compared exactly: the builders are expected to leave each checked vertex opaque white.
void ExpectVertex(const PolyVertex& v, double x, double y, double z, double u, double vv, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-4) << what;
    EXPECT_NEAR(v.y, y, 1e-4) << what;
    EXPECT_NEAR(v.z, z, 1e-4) << what;
    EXPECT_NEAR(v.u, u, 1e-4) << what;
    EXPECT_NEAR(v.v, vv, 1e-4) << what;
    EXPECT_EQ(v.colour, 0xFFFFFFFFu) << what;
}

TEST(PolygonGeometryTest, RecordsReadTheirFieldsFromTheBlockLayout) {
    // The first argument of each call is a byte offset. Eight four-byte fields fill the 32 bytes,
    // and distinct values make two swapped fields show up.
    const std::string cylinder = testsupport::TableRecordBuilder(32)
                                     .F32(0, 1.5f)
                                     .F32(4, 2.5f)
                                     .F32(8, 7.0f)
                                     .I32(12, 12)
                                     .I32(16, 2)
                                     .F32(20, 3.0f)
                                     .F32(24, 4.0f)
                                     .F32(28, -1.0f)
                                     .Bytes();
    const SEP_DATA_Cylinder c = ReadCylinderData(Data(cylinder), cylinder.size());
    EXPECT_EQ(c.TopRadius, 1.5f);
    EXPECT_EQ(c.BottomRadius, 2.5f);
    EXPECT_EQ(c.Height, 7.0f);
    EXPECT_EQ(c.SubDivision, 12);
    EXPECT_EQ(c.MapingMethod, 2);
    EXPECT_EQ(c.height_tiling_ratio, 3.0f);
    EXPECT_EQ(c.width_tiling_ratio, 4.0f);
    EXPECT_EQ(c.AdjustFactorCreationYPos, -1.0f);

    // The fields end at byte 52, so the 99 written there must not reach the record. Offsets 4 and
    // 16, the y parts of the two points, are left unwritten and are expected to read as 0.
    const std::string bolt =
        testsupport::TableRecordBuilder(60)  // longer than the record: the rest is ignored
            .F32(0, 1.0f)
            .F32(8, 3.0f)
            .F32(12, 4.0f)
            .F32(20, 6.0f)
            .F32(24, 0.5f)
            .F32(28, 8.0f)
            .F32(32, 0.25f)
            .F32(36, 0.1f)
            .U32(40, 5)
            .U32(44, 6)
            .U32(48, 7)
            .U32(52, 99)
            .Bytes();
    const SEP_DATA_Bolt b = ReadBoltData(Data(bolt), bolt.size());
    EXPECT_EQ(b.StartPos, D3DXVECTOR3(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(b.EndPos, D3DXVECTOR3(4.0f, 0.0f, 6.0f));
    EXPECT_EQ(b.BranchRadius, 0.5f);
    EXPECT_EQ(b.ShortLength, 8.0f);
    EXPECT_EQ(b.BoltWidth, 0.25f);
    EXPECT_EQ(b.JitterRadius, 0.1f);
    EXPECT_EQ(b.BranchNO, 5u);
    EXPECT_EQ(b.MainDivisionNO, 6u);
    EXPECT_EQ(b.BranchDivisionNO, 7u);

    // A short block leaves the rest cleared; a value that is not a number reads as 0.
    const std::string quad = testsupport::TableRecordBuilder(6).F32(0, NAN).Bytes();
    const SEP_DATA_Quad q = ReadQuadData(Data(quad), quad.size());
    EXPECT_EQ(q.Width, 0.0f);
    EXPECT_EQ(q.Height, 0.0f);
    EXPECT_EQ(q.FacingMode, 0u);
    // Infinity is cleared like NaN, and only in its own field: size_y beside it keeps its 2.
    const std::string ellipse = testsupport::TableRecordBuilder(24)
                                    .I32(0, 4)
                                    .I32(4, 8)
                                    .F32(8, 1)
                                    .F32(12, 2)
                                    .F32(16, INFINITY)
                                    .I32(20, 1)
                                    .Bytes();
    const SEP_DATA_Ellipse e = ReadEllipseData(Data(ellipse), ellipse.size());
    EXPECT_EQ(e.RingNO, 4);
    EXPECT_EQ(e.DivisionNO, 8);
    EXPECT_EQ(e.size_y, 2.0f);
    EXPECT_EQ(e.size_z, 0.0f);
    EXPECT_EQ(e.SEP_ELLIPSE_TYPE, 1);
    // A null block gives a cleared record even though the size passed with it claims 24 bytes.
    EXPECT_EQ(ReadEllipseData(nullptr, 24).RingNO, 0);
}

TEST(PolygonGeometryTest, ShapesHaveSixVerticesPerCellAndNoneTheirIndicesCannotReach) {
    struct Case {
        const char* what;
        size_t vertices;
        std::vector<PolyVertex> built;
    };
    // Six vertices per segment, with at least 3 segments needed. 10922 segments give 65532
    // vertices, which fits under 65535; 10923 would give 65538, so nothing is built.
    auto cylinder = [](int32_t n) {
        SEP_DATA_Cylinder d;
        d.SubDivision = n;
        d.TopRadius = d.BottomRadius = d.Height = 1.0f;
        return BuildCylinderVertices(d);
    };
    // Rings - 1 bands of six vertices per division plus two caps of three make 6 x rings x
    // divisions: 4 x 8 gives 192. 100 x 110 would give 66000 and is refused, while 2 x 5461
    // reaches 65532 and is built.
    auto ellipse = [](int32_t rings, int32_t division) {
        SEP_DATA_Ellipse d;
        d.RingNO = rings;
        d.DivisionNO = division;
        d.size_x = d.size_y = d.size_z = 1.0f;
        return BuildEllipseVertices(d);
    };
    // Shapes past a limit come back empty rather than cut short. The quad has no count to refuse,
    // so even a cleared record yields its six vertices.
    const Case cases[] = {
        {"cylinder of 3", 18, cylinder(3)},
        {"cylinder of 2", 0, cylinder(2)},
        {"cylinder of -4", 0, cylinder(-4)},
        {"cylinder of 10922", 65532, cylinder(10922)},
        {"cylinder of 10923", 0, cylinder(10923)},
        {"quad", 6, BuildQuadVertices({})},
        {"ellipse 4 x 8", 192, ellipse(4, 8)},
        {"ellipse 1 x 8: the caps alone", 48, ellipse(1, 8)},
        {"ellipse of no ring", 0, ellipse(0, 8)},
        {"ellipse of no division", 0, ellipse(4, 0)},
        {"ellipse of negative rings", 0, ellipse(-3, 8)},
        {"ellipse past 65535", 0, ellipse(100, 110)},
        {"ellipse at 65532", 65532, ellipse(2, 5461)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built.size(), c.vertices) << c.what;
}

TEST(PolygonGeometryTest, CylinderVerticesFollowTheRingsAndTheirMapping) {
    SEP_DATA_Cylinder d;
    d.TopRadius = 1.0f;
    d.BottomRadius = 2.0f;
    d.Height = 5.0f;
    d.SubDivision = 3;
    d.AdjustFactorCreationYPos = 0.5f;
    // Three segments put the ring's points at 0, 120 and 240 degrees, so the first cell runs from
    // 0 to 120.
    const double c120 = -0.5, s120 = std::sqrt(3.0) / 2;

    // Tiled around, tiling 0 meaning 1: the first vertex is the bottom ring at 120 degrees, the second
    // the top ring at 0; the ring closes on u = 1.
    std::vector<PolyVertex> v = BuildCylinderVertices(d);
    ASSERT_EQ(v.size(), 18u);
    // The bottom ring has radius 2, giving x = 2 x -0.5 = -1. It stands at the adjust value 0.5,
    // and the top ring at 0.5 + 5 = 5.5.
    ExpectVertex(v[0], 2 * c120, 0.5, 2 * s120, 1.0 / 3, 1.0, "bottom at a1");
    ExpectVertex(v[1], 1.0, 5.5, 0.0, 0.0, 0.0, "top at a0");
    ExpectVertex(v[2], 2.0, 0.5, 0.0, 0.0, 1.0, "bottom at a0");
    // Index 15 is the fourth vertex of the third and last cell. It sits at the same place as v[1]
    // but carries u = 1 instead of 0; sharing u = 0 would run the texture backwards across the
    // last segment.
    ExpectVertex(v[15], 1.0, 5.5, 0.0, 1.0, 0.0, "last top vertex");

    // Whole texture per segment, tiled twice around and three times up.
    d.MapingMethod = 1;
    d.width_tiling_ratio = 2.0f;
    d.height_tiling_ratio = 3.0f;
    v = BuildCylinderVertices(d);
    // The segment's far edge has u = 1 x 2 and its bottom v = 1 x 3, where the first mapping had u
    // = 1/3 at the same corner.
    ExpectVertex(v[0], 2 * c120, 0.5, 2 * s120, 2.0, 3.0, "per segment a1");
    ExpectVertex(v[1], 1.0, 5.5, 0.0, 0.0, 0.0, "per segment a0");

    // Radial: the larger (bottom) ring spans the texture, the smaller is drawn in by 1/2 x 1/2.
    d.MapingMethod = 2;
    v = BuildCylinderVertices(d);
    // Each ring is projected onto the texture as (cos + 1) / 2 and (sin + 1) / 2: here u = (-0.5 +
    // 1) / 2 = 0.25. The tiling ratios 2 and 3 are still set but do not take part.
    ExpectVertex(v[0], 2 * c120, 0.5, 2 * s120, 0.25, (s120 + 1) / 2, "radial larger ring");
    // The radius ratio 1 / 2 scales the smaller ring about the texture's centre: u = (1 x 0.5 + 1)
    // / 2 = 0.75.
    ExpectVertex(v[1], 1.0, 5.5, 0.0, 0.75, 0.5, "radial smaller ring");
    d.TopRadius = 2.0f;
    v = BuildCylinderVertices(d);
    // With a ratio of 1 neither ring is drawn in, so the top vertex at 0 degrees reaches the
    // texture's edge at u = 1.
    ExpectVertex(v[1], 2.0, 5.5, 0.0, 1.0, 0.5, "equal radii: both rings larger");
    // Two zero radii would make the ratio 0 / 0, and the NaN would spread into the texture
    // coordinates.
    d.TopRadius = d.BottomRadius = 0.0f;
    v = BuildCylinderVertices(d);
    EXPECT_TRUE(std::isfinite(v[1].u) && std::isfinite(v[1].v)) << "two zero radii";
}

TEST(PolygonGeometryTest, QuadLiesFlatAroundItsCentre) {
    SEP_DATA_Quad d;
    d.Width = 2.0f;
    d.Height = 4.0f;
    const std::vector<PolyVertex> v = BuildQuadVertices(d);
    ASSERT_EQ(v.size(), 6u);
    // Width runs along x and height along z, half to each side of the centre, with y at 0. The two
    // triangles share an edge, so vertices 1 and 4 are equal, as are 2 and 3; v is 1 on the
    // negative z side.
    ExpectVertex(v[0], -1, 0, -2, 0, 1, "0");
    ExpectVertex(v[1], 1, 0, -2, 1, 1, "1");
    ExpectVertex(v[2], -1, 0, 2, 0, 0, "2");
    ExpectVertex(v[3], -1, 0, 2, 0, 0, "3");
    ExpectVertex(v[4], 1, 0, -2, 1, 1, "4");
    ExpectVertex(v[5], 1, 0, 2, 1, 0, "5");
}

TEST(PolygonGeometryTest, EllipseRingsRunFromTheBottomPoleUp) {
    SEP_DATA_Ellipse d;
    d.RingNO = 1;
    d.DivisionNO = 4;
    d.size_x = 1.0f;
    d.size_y = 2.0f;
    d.size_z = 3.0f;
    // One ring at the equator: the caps alone, bottom pole then top pole.
    std::vector<PolyVertex> v = BuildEllipseVertices(d);
    // One ring leaves no band between rings, so 4 divisions x 2 cap triangles x 3 vertices make
    // 24.
    ASSERT_EQ(v.size(), 24u);
    ExpectVertex(v[0], 1, 0, 0, 0, 0.5, "ring at 0");
    ExpectVertex(v[1], 0, 0, 3, 0.25, 0.5, "ring at 90");
    // The pole is a single point but needs some u, and gets the middle of the texture. v runs from
    // 0 here through 0.5 at the equator to 1 at the top pole.
    ExpectVertex(v[2], 0, -2, 0, 0.5, 0, "bottom pole");
    ExpectVertex(v[5], 0, 2, 0, 0.5, 1, "top pole");
    // With one ring, each division stores its bottom triangle and then its top one. Index 19 is
    // therefore the second vertex of the fourth division, back at the start of the ring but with u
    // = 1.
    ExpectVertex(v[19], 1, 0, 0, 1, 0.5, "the ring closes at u = 1");

    // A half shell stops at half a turn.
    d.SEP_ELLIPSE_TYPE = 1;
    v = BuildEllipseVertices(d);
    // The same 4 divisions now cover 180 degrees, so the last one ends at x = -1 while u still
    // reaches 1.
    ExpectVertex(v[19], -1, 0, 0, 1, 0.5, "half shell ends at 180");

    // Two rings at 60 and 120 degrees from the bottom: one band, then the caps.
    d = {};
    d.RingNO = 2;
    d.DivisionNO = 4;
    d.size_x = d.size_y = d.size_z = 1.0f;
    v = BuildEllipseVertices(d);
    ASSERT_EQ(v.size(), 48u);
    const double s60 = std::sqrt(3.0) / 2;
    // Ring 1 of 2 lies 180 / 3 = 60 degrees up from the bottom pole: y = -cos 60 = -0.5, radius
    // sin 60, and v = 1 / 3.
    ExpectVertex(v[0], s60, -0.5, 0, 0, 1.0 / 3, "band (1, 0)");
    ExpectVertex(v[1], 0, 0.5, s60, 0.25, 2.0 / 3, "band (2, 1)");
    // The single band takes 4 x 6 = 24 vertices. The first cap cell follows with its bottom
    // triangle at 24 to 26, so 24 + 3 opens the top triangle.
    ExpectVertex(v[24 + 3], s60, 0.5, 0, 0, 2.0 / 3, "top cap starts on ring 2");
}

// The bolt's path on its own: a part without an instance, its record loaded from bytes.
class BoltPathTest : public ::testing::Test {
protected:
    // Builds a new part on each call and destroys the previous one, so a reference from an earlier
    // call must not be used afterwards. The branch radius is fixed at 2, and the end points stay
    // unset because these tests pass them to BuildPath themselves.
    SEP_Bolt& Bolt(uint32_t branches, uint32_t mainDivision, uint32_t branchDivision, float jitter = 0.0f,
                   float shortLength = 0.0f) {
        const std::string block = testsupport::TableRecordBuilder(52)
                                      .F32(24, 2.0f)
                                      .F32(28, shortLength)
                                      .F32(36, jitter)
                                      .U32(40, branches)
                                      .U32(44, mainDivision)
                                      .U32(48, branchDivision)
                                      .Bytes();
        bolt = std::make_unique<SEP_Bolt>(&item, nullptr);
        bolt->LoadGeometryData(Data(block), block.size());
        return *bolt;
    }
    // Declared before the part that is given its address, so it is destroyed after it.
    ProgramaticPartTemplate item;
    std::unique_ptr<SEP_Bolt> bolt;
};

TEST_F(BoltPathTest, SegmentCountsAreClampedInPlaceAndGiveThePathsLength) {
    struct Case {
        uint32_t branches, mainDivision, branchDivision;
        uint32_t storedMain, storedBranch;
        size_t points;
    };
    // The main line has divisions + 1 points, and so has each branch. In the first case 0 is
    // raised to 1 and 25 lowered to 10, giving 2 + 3 x 11 = 35 points. The last case asks for 1000
    // branches and gets kMaxBranches.
    for (const Case& c :
         {Case{3, 0, 25, 1, 10, 2 + 3 * 11}, Case{0, 4, 4, 4, 4, 5}, Case{2, 10, 1, 10, 1, 11 + 2 * 2},
          Case{1000, 1, 1, 1, 1, 2 + SEP_Bolt::kMaxBranches * 2}}) {
        SEP_Bolt& b = Bolt(c.branches, c.mainDivision, c.branchDivision);
        b.BuildPath({0, 0, 0}, {10, 0, 0});
        // The limited counts are written back into the part's own record, so a later read sees the
        // clamped values and not the loaded ones.
        EXPECT_EQ(b.GetData().MainDivisionNO, c.storedMain);
        EXPECT_EQ(b.GetData().BranchDivisionNO, c.storedBranch);
        EXPECT_EQ(b.GetPathPoints().size(), c.points) << c.branches << " branches";
    }
}

TEST_F(BoltPathTest, AShortBoltStopsItsMainLineAtSixTenthsAndBranchesScatterAroundTheEnd) {
    // Both bolts span 10 units. A short length of 20 cuts the main line to 6; one of 11, although
    // longer than the bolt, does not, so merely exceeding the distance is not enough.
    for (const auto& [shortLength, mainEnd] : {std::pair{20.0f, 6.0f}, std::pair{11.0f, 10.0f}}) {
        SEP_Bolt& b = Bolt(4, 5, 3, 0.0f, shortLength);
        b.BuildPath({0, 0, 0}, {10, 0, 0});
        const std::vector<D3DXVECTOR3>& p = b.GetPathPoints();
        // Six main points come first, then four branches of 3 + 1 points, so branch n starts at
        // index 6 + 4n.
        ASSERT_EQ(p.size(), 6u + 4 * 4);
        // Without jitter the points are evenly spaced: the cut line steps by 6 / 5 = 1.2.
        for (int i = 0; i <= 5; ++i) EXPECT_NEAR(p[i].x, mainEnd * i / 5, 1e-4) << "main point " << i;
        for (int branch = 0; branch < 4; ++branch) {
            const D3DXVECTOR3& first = p[6 + branch * 4];
            // The scatter is measured from the bolt's target at x = 10, not from the point where
            // the main line stopped.
            const D3DXVECTOR3 end = p[6 + branch * 4 + 3] - D3DXVECTOR3(10, 0, 0);
            EXPECT_NEAR(first.x, mainEnd, 1e-4) << "each branch starts at the main line's end";
            EXPECT_NEAR(D3DXVec3Length(&end), 2.0f, 1e-3) << "branch end on the radius";
        }
    }
}

TEST_F(BoltPathTest, InnerPointsJitterWithinTheRadiusAndAZeroLengthBoltStaysAtItsStart) {
    // Ten divisions over 10 units put the undisturbed point i at x = i, which is what the loop
    // below measures from.
    SEP_Bolt& b = Bolt(0, 10, 1, 0.5f);
    b.BuildPath({0, 0, 0}, {10, 0, 0});
    const std::vector<D3DXVECTOR3>& p = b.GetPathPoints();
    ASSERT_EQ(p.size(), 11u);
    // The ends are compared exactly: jitter may touch only the points between them, so the bolt
    // stays joined to what it connects.
    EXPECT_EQ(p.front(), D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(p.back(), D3DXVECTOR3(10, 0, 0));
    bool moved = false;
    for (int i = 1; i < 10; ++i) {
        EXPECT_LE(std::fabs(p[i].x - i), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(p[i].y), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(p[i].z), 0.5f + 1e-5f);
        // Without this flag a path with no jitter at all would also pass the upper bounds above.
        moved = moved || p[i].y != 0.0f;
    }
    EXPECT_TRUE(moved);

    // Start and end coincide, so there is no direction to normalise. A NaN from dividing by the
    // zero length would fail these comparisons, since no comparison with NaN holds.
    b.BuildPath({3, 3, 3}, {3, 3, 3});
    for (const D3DXVECTOR3& q : b.GetPathPoints()) {
        EXPECT_LE(std::fabs(q.x - 3), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(q.y - 3), 0.5f + 1e-5f);
    }
}

// Through the part: the end points from two bones, or the record's points where the owner stands.
TEST(BoltGeometryTest, EndsComeFromBothBonesOrElseFromTheRecordAtTheOwner) {
    testsupport::FakeEffectTimer timer;
    testsupport::FakeEffectWorld world;
    // Only the variable's address matters: it is the key by which the fake world finds the owner.
    int owner = 0;
    world.At(&owner).position = {100, 0, 0};
    world.At(&owner).hasActor = true;
    world.At(&owner).bones = {{"Bip01 Head", {1, 2, 3}}, {"Bip01 Hand", {4, 5, 6}}};
    EffectInstance instance;
    instance.Attach(&owner, 0, 0, 0, 0, 0, 0);
    ProgramaticPartTemplate item;
    item.m_StartBone = "Bip01 Head";
    // No branches and one main division leave just the two end points, so the path shows directly
    // which ends were chosen.
    const std::string block =
        testsupport::TableRecordBuilder(52).F32(0, 1).F32(12, 5).U32(40, 0).U32(44, 1).Bytes();

    // With one bone named, the start bone is ignored too. Both ends come from the record, shifted
    // by the owner's place: 1 + 100 = 101 and 5 + 100 = 105.
    SEP_Bolt oneBone(&item, &instance);
    oneBone.LoadGeometryData(Data(block), block.size());
    oneBone.BuildGeometry();
    ASSERT_EQ(oneBone.GetPathPoints().size(), 2u);
    EXPECT_EQ(oneBone.GetPathPoints()[0], D3DXVECTOR3(101, 0, 0));
    EXPECT_EQ(oneBone.GetPathPoints()[1], D3DXVECTOR3(105, 0, 0));
    EXPECT_EQ(oneBone.GetRebuildTimer(), 0.0f);

    item.m_EndBone = "Bip01 Hand";
    // A second part on the same item, built after the end bone was set, so the two parts differ
    // only in that name.
    SEP_Bolt twoBones(&item, &instance);
    twoBones.LoadGeometryData(Data(block), block.size());
    twoBones.BuildGeometry();
    ASSERT_EQ(twoBones.GetPathPoints().size(), 2u);
    // Bone positions are used as they are. Neither the owner's 100 nor the record's points are
    // added, or x would not be 1.
    EXPECT_EQ(twoBones.GetPathPoints()[0], D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(twoBones.GetPathPoints()[1], D3DXVECTOR3(4, 5, 6));
}

}  // namespace
