// The effect files read against files written field by field from their layouts.
#include <gtest/gtest.h>

#include <cmath>

#include "effect/EffectBinaryFile.h"
#include "effect/EffectFileSource.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EmitterSystemPartTemplate.h"
#include "effect/InertPartTemplate.h"
#include "effect/PartRecordBase.h"
#include "effect/ParticlePartTemplate.h"
#include "effect/ProgEffectDefinition.h"
#include "effect/ProgramaticPartTemplate.h"
#include "effect/SoundPartTemplate.h"
#include "effect/TextureFrameAnimation.h"
#include "effect/polygon/SEP_Polygon.h"
#include "fixtures/EffectFileWriter.h"

namespace {

using fixtures::EbfFile;
using fixtures::EbfItem;
using fixtures::EbfTemplate;

// Runs the reader over bytes held in memory and passes on its count, which covers the templates
// the library kept: a file of ten with one repeated name gives 9.
int Load(const std::string& bytes, EffectTemplateLibrary& library) {
    EffectFileSource file(bytes.data(), bytes.size());
    return LoadEffectBinaryFile(&file, &library);
}

// The other fields keep the writer's defaults. One of these is a header value A of 4, which the
// duplicate-name test below relies on.
EbfTemplate Named(const std::string& name) {
    EbfTemplate t;
    t.name = name;
    return t;
}

// The sample file carries an item of every kind. The test changes fields of the first template and
// its first item before writing, then reads the values back through the loaded template, so a
// field read from the wrong place shows up as a mismatch.
TEST(EffectBinaryFileTest, EveryItemKindReachesItsTemplate) {
    EbfFile file = fixtures::SampleEbf();
    EbfTemplate& t = file.templates[0];
    t.valueA = 7;
    t.valueB = -3;
    t.flag = 9;
    EbfItem& quad = t.items[0][0];
    quad.base.word1 = 0x1234;
    quad.base.setting88 = 5;
    quad.base.startDelay = 0.25f;
    quad.base.startBone = "Bip01 R Hand";
    quad.base.endBone = "Struck_bone";
    quad.base.offset = {1, 2, 3};
    quad.base.fixedRotation = {0.5f, 0, 0};
    quad.base.thirdText = "third";
    quad.base.setting324 = 77;
    quad.programatic.modelName = "Sword.gbf";
    // A sheet of 4 x 2 has 8 cells, numbered from 0, so the last frame is 7.
    quad.programatic.columns = 4;
    quad.programatic.rows = 2;
    quad.programatic.endFrame = 7;
    quad.programatic.frameInterval = 0.1f;

    EffectTemplateLibrary library;
    ASSERT_EQ(Load(fixtures::WriteEbf(file), library), 1);
    const EffectTemplate* effect = library.Find("fx_sample");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetHeaderValueA(), 7);
    EXPECT_EQ(effect->GetHeaderValueB(), -3);
    EXPECT_EQ(effect->GetFlag(), 9);
    EXPECT_EQ(effect->GetSecondName().GetString(), "second");
    // Serials start at 2 in each library, so the first template loaded into a fresh one has serial
    // 2.
    EXPECT_EQ(effect->GetSerial(), 2u);

    ASSERT_EQ(effect->GetProgramaticItems().size(), 1u);
    const ProgramaticPartTemplate& p = *effect->GetProgramaticItems()[0];
    EXPECT_EQ(p.m_TypeName, "SEP_Quad");
    EXPECT_EQ(p.m_Name, "quad part");
    EXPECT_EQ(p.m_Word1, 0x1234);
    // The second word is not set above; 0xFFFF is what the sample already carries.
    EXPECT_EQ(p.m_Word2, 0xFFFF);
    EXPECT_EQ(p.m_Setting88, 5);
    EXPECT_FLOAT_EQ(p.m_StartDelay, 0.25f);
    EXPECT_EQ(p.GetStartBoneName().GetString(), "Bip01 R Hand");
    EXPECT_EQ(p.GetEndBoneName().GetString(), "Struck_bone");
    EXPECT_FLOAT_EQ(p.m_Offset.z, 3.0f);
    EXPECT_FLOAT_EQ(p.m_FixedRotation.x, 0.5f);
    EXPECT_EQ(p.GetThirdText().GetString(), "third");
    EXPECT_EQ(p.m_Setting324, 77);
    EXPECT_EQ(p.GetTextureName().GetString(), "spark.dds");
    EXPECT_EQ(p.GetModelName().GetString(), "Sword.gbf");
    EXPECT_EQ(p.GetBlendSetting(), 1);
    EXPECT_EQ(p.m_FrameColumns, 4);
    EXPECT_EQ(p.m_FrameRows, 2);
    EXPECT_EQ(p.m_EndFrame, 7);
    EXPECT_FLOAT_EQ(p.m_FrameInterval, 0.1f);
    // A part has three key tracks, numbered 0 to 2, and the sample fills them unevenly: one key,
    // two keys and none. A reader that mixed up the tracks would give other counts.
    EXPECT_EQ(p.GetKeyCount(0), 1);
    EXPECT_EQ(p.GetKeyCount(1), 2);
    EXPECT_EQ(p.GetKeyCount(2), 0);
    EXPECT_EQ(p.GetDataBlock(), std::vector<uint8_t>(16, 1));
    // Keys are prepared: the colour rate of a half-second key from 255 to 105 is -300 a second.
    EXPECT_EQ(p.GetKey(0, 0)->m_ColourRate.red, -300);
    // Alpha falls by 255 over the same half second, so its rate is -255 / 0.5 = -510. Rates are
    // signed and can go beyond the 0 to 255 range of a colour channel.
    EXPECT_EQ(p.GetKey(0, 0)->m_ColourRate.alpha, -510);
    // Track 0 holds a single key of half a second, so the track is 0.5 long.
    EXPECT_FLOAT_EQ(p.m_StartTrackLength, 0.5f);

    ASSERT_EQ(effect->GetEmitterSystemItems().size(), 1u);
    const EmitterSystemPartTemplate& s = *effect->GetEmitterSystemItems()[0];
    EXPECT_EQ(s.GetSystem().name, "sys");
    EXPECT_EQ(s.GetSystem().particleQuota, 50u);
    EXPECT_FLOAT_EQ(s.GetSystem().pathTimeScale, 0.5f);
    ASSERT_EQ(s.GetEmitterRecords().size(), 1u);
    ASSERT_EQ(s.GetAffectorRecords().size(), 1u);
    // Emitter and affector records are kept as raw bytes. The text checked here sits at byte 16 of
    // an emitter record but at byte 0 of an affector record, and both are read up to their closing
    // zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.GetEmitterRecords()[0].data()) + 16), "Point");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.GetAffectorRecords()[0].data())), "RandForce");

    ASSERT_EQ(effect->GetInertItems().size(), 1u);
    EXPECT_EQ(effect->GetInertItems()[0]->m_InertName, "still");
    EXPECT_EQ(effect->GetInertItems()[0]->m_TypeName, "Inert");
    EXPECT_FLOAT_EQ(effect->GetInertItems()[0]->m_Vector.z, 1.0f);

    ASSERT_EQ(effect->GetSoundItems().size(), 1u);
    EXPECT_EQ(effect->GetSoundItems()[0]->GetSoundName().GetString(), "h_vol_boom.wav");  // not the header's
    EXPECT_FLOAT_EQ(effect->GetSoundItems()[0]->m_Float, 1.0f);

    ASSERT_EQ(effect->GetParticleItemCount(), 1);
    const ParticlePartTemplate* particles = effect->GetParticleItem(0);
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->GetDescBlock()[3], 0x3F);
    EXPECT_EQ(particles->GetDataBlock().size(), 3u);  // kind 5 keeps its block like every kind
    // One past the last item gives null, while 65536 wraps to 0 and finds the first item again.
    EXPECT_EQ(effect->GetParticleItem(1), nullptr);
    EXPECT_EQ(effect->GetParticleItem(65536), particles);  // the index is 16 bits wide

    // Numbering: programmatic, emitter-system, sound, particle; inert items are left out.
    EXPECT_EQ(p.m_Index, 0);
    EXPECT_EQ(s.m_Index, 1);
    EXPECT_EQ(effect->GetSoundItems()[0]->m_Index, 2);
    EXPECT_EQ(particles->m_Index, 3);
}

// Lookup takes the whole name and heeds case. A repeated name neither replaces the template
// already held nor adds a second one.
TEST(EffectBinaryFileTest, NamesAreExactAndTheFirstOfANameIsKept) {
    EbfFile file;
    file.templates = {Named("Fire"), Named("FireBall"), Named("Fire")};
    // The marker 99 sits only in the second Fire, so finding 4 below proves that the first one
    // stayed.
    file.templates[2].valueA = 99;
    for (int i = 0; i < 7; ++i) file.templates.push_back(Named("fx" + std::to_string(i)));
    EffectTemplateLibrary library;
    // Three named templates and seven numbered ones make ten in the file; the repeated Fire is not
    // counted, which leaves 9.
    EXPECT_EQ(Load(fixtures::WriteEbf(file), library), 9);
    EXPECT_EQ(library.GetCount(), 9u);
    ASSERT_NE(library.Find("Fire"), nullptr);
    EXPECT_EQ(library.Find("Fire")->GetHeaderValueA(), 4);
    EXPECT_EQ(library.Find("Fire")->GetSerial(), 2u);
    EXPECT_EQ(library.Find("FireBall")->GetSerial(), 3u);
    // The dropped Fire uses up no serial: Fire has 2, FireBall 3, fx0 4, and so fx6 has 4 + 6 =
    // 10.
    EXPECT_EQ(library.Find("fx6")->GetSerial(), 10u);
    // The first three differ from a stored name by case, by a missing last letter and by an added
    // character.
    for (const char* missing : {"fire", "Fir", "FireBall2", ""})
        EXPECT_EQ(library.Find(missing), nullptr) << missing;

    std::vector<std::string> names;
    library.ListNames(&names);
    ASSERT_EQ(names.size(), 9u);
    // The dropped duplicate leaves no gap in the list: fx0 follows FireBall directly.
    EXPECT_EQ(names[0], "Fire");
    EXPECT_EQ(names[1], "FireBall");
    EXPECT_EQ(names[2], "fx0");

    // A library that has loaded nothing can still be asked and answers null.
    EffectTemplateLibrary empty;
    EXPECT_EQ(empty.Find("Fire"), nullptr);
}

TEST(EffectBinaryFileTest, AnEmptyTemplateAndTheTenthSerial) {
    EbfFile file;
    for (int i = 0; i < 10; ++i) file.templates.push_back(Named("t" + std::to_string(i)));
    EffectTemplateLibrary library;
    Load(fixtures::WriteEbf(file), library);
    ASSERT_NE(library.Find("t0"), nullptr);
    // A template written without items is still loaded, with an empty list.
    EXPECT_EQ(library.Find("t0")->GetProgramaticItems().size(), 0u);
    // The first template has serial 2, so the tenth has 2 + 9 = 11.
    EXPECT_EQ(library.Find("t9")->GetSerial(), 11u);
}

// Counts and sizes in the file are only claims. Each part of the test writes a claim far above the
// real content and expects the load to end with what the bytes hold.
TEST(EffectBinaryFileTest, HostileCountsAndSizesStopAtTheEndOfTheFile) {
    // Counts far beyond the bytes: the reader stops at the end instead of looping on zeros.
    EbfFile file = fixtures::SampleEbf();
    // The header claims 4294967295 templates while one is written, so the load must return 1.
    file.declaredCount = 0xFFFFFFFFu;
    file.templates[0].items[3][0].keys[2].resize(1);
    std::string bytes = fixtures::WriteEbf(file);
    EffectTemplateLibrary library;
    EXPECT_EQ(Load(bytes, library), 1);

    EbfFile counts;
    counts.templates = {Named("many")};
    // There is one declared count per item kind. The first two claim 4294967295 items though none
    // are written, so the template must come in with an empty list and the load must still finish.
    counts.templates[0].declaredCounts = std::array<uint32_t, 5>{0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0};
    EffectTemplateLibrary second;
    EXPECT_EQ(Load(fixtures::WriteEbf(counts), second), 1);
    EXPECT_EQ(second.Find("many")->GetProgramaticItems().size(), 0u);

    // A data block said to run past the end keeps only the bytes there are.
    EbfFile block;
    block.templates = {Named("block")};
    EbfItem item;
    item.headerName = "SEP_Quad";
    item.dataBlock = "abcd";
    // The claim is 2147483647 bytes, but only the four of abcd follow in the file, so the block
    // ends up with a size of 4.
    item.declaredBlockSize = 0x7FFFFFFFu;
    block.templates[0].items[0].push_back(item);
    EffectTemplateLibrary third;
    Load(fixtures::WriteEbf(block), third);
    ASSERT_EQ(third.Find("block")->GetProgramaticItems().size(), 1u);
    EXPECT_EQ(third.Find("block")->GetProgramaticItems()[0]->GetDataBlock().size(), 4u);

    // A truncated record reads as zeros: the item still comes in with its defaults' zero image.
    const std::string cut = fixtures::WriteEbf(block).substr(0, 68 + 224 + 80 + 100);
    // The cut leaves 472 bytes: 68 + 224 ahead of the item, its 80-byte header, and the first 100
    // bytes of its record. The common base alone is longer than that, as it has a text at offset
    // 260.
    EffectTemplateLibrary fourth;
    EXPECT_EQ(Load(cut, fourth), 1);
    EXPECT_EQ(fourth.Find("block")->GetProgramaticItems().size(), 1u);
}

// Negative, infinite and not-a-number intervals are read as 0, a positive one too small to divide
// by is raised to 0.001, and ordinary or very large ones stay as stored.
TEST(EffectBinaryFileTest, AFrameIntervalThePolygonCannotDivideByIsBroughtIntoRange) {
    // A 4 x 2 sheet: the polygon part's cell is its running time over the interval, as an integer.
    struct Case {
        // 7e-39 is above zero, yet three seconds divided by it give about 4.3e38, more than a
        // float can hold, and such a quotient has no integer value.
        float stored, read;
    } cases[] = {{7e-39f, 0.001f},  {-0.5f, 0.0f}, {std::nanf(""), 0.0f}, {INFINITY, 0.0f},
                 {-INFINITY, 0.0f}, {0.0f, 0.0f},  {0.1f, 0.1f},          {1e30f, 1e30f}};
    for (const Case& c : cases) {
        EbfFile file = fixtures::SampleEbf();
        EbfItem& quad = file.templates[0].items[0][0];
        quad.programatic.columns = 4;
        quad.programatic.rows = 2;
        quad.programatic.endFrame = 7;
        quad.programatic.frameInterval = c.stored;
        EffectTemplateLibrary library;
        ASSERT_EQ(Load(fixtures::WriteEbf(file), library), 1);
        const ProgramaticPartTemplate& p = *library.Find("fx_sample")->GetProgramaticItems()[0];
        // The comparison is exact, so 0.1 and 1e30 must come through unchanged.
        EXPECT_EQ(p.m_FrameInterval, c.read) << c.stored;

        TextureFrameAnimation animation;
        animation.Init(4, 2, p.m_FrameInterval, p.m_FirstFrame, p.m_EndFrame);
        // Three steps of a million push the running time far past the end of the sheet, where a
        // cell number without a limit would show.
        for (int i = 0; i < 3; ++i) animation.Update(1e6f);
        D3DXMATRIX cell;
        // The matrix is read only when the call reports success, because a default-constructed
        // D3DXMATRIX has no set values.
        if (ComputeFrameCellMatrix(animation, &cell)) {
            // _31 and _32 shift the texture to the cell. In a 4 x 2 sheet the shifts are 0 to 0.75
            // across and 0 or 0.5 down, so a value of 1 or more would lie outside the sheet.
            EXPECT_TRUE(cell._31 >= 0.0f && cell._31 < 1.0f && cell._32 >= 0.0f && cell._32 < 1.0f)
                << c.stored;
        }
    }
}

// A text of 64 characters fills its field to the last byte and leaves no room for a closing zero,
// so the reader must stop at the field's width. A different letter per field makes text running
// over from another field visible.
TEST(EffectBinaryFileTest, ATextFillingItsWholeFieldStaysWithinIt) {
    EbfFile file;
    file.templates = {Named(std::string(64, 'N'))};
    EbfItem item;
    item.headerName = std::string(64, 'H');
    item.base.name = std::string(64, 'A');
    item.base.startBone = std::string(64, 'B');
    item.programatic.textureName = std::string(64, 'T');
    file.templates[0].items[0].push_back(item);
    EffectTemplateLibrary library;
    Load(fixtures::WriteEbf(file), library);
    // The lookup uses all 64 letters, so it fails if the reader shortens the name to make room for
    // a zero.
    const EffectTemplate* effect = library.Find(std::string(64, 'N').c_str());
    ASSERT_NE(effect, nullptr);
    const ProgramaticPartTemplate& p = *effect->GetProgramaticItems()[0];
    EXPECT_EQ(p.m_TypeName, std::string(64, 'H'));
    EXPECT_EQ(p.m_Name, std::string(64, 'A'));
    EXPECT_EQ(p.m_StartBone, std::string(64, 'B'));
    EXPECT_EQ(p.m_TextureName, std::string(64, 'T'));
}

// A record goes through ToPart into a part and back through FromPart, and the result must equal
// the original over all kSize bytes.
TEST(EffectBinaryFileTest, TheCommonBaseWritesBackItsFieldsAndCutsLongTexts) {
    EbfItem item;
    item.base.tableSlot = 0;
    item.base.word1 = 3;
    item.base.name = "part";
    item.base.startDelay = 1.5f;
    item.base.rotation = 1;
    item.base.startBone = "Bip01";
    item.base.setting324 = 8;
    // A written item starts with an 80-byte header, so its common base record begins at byte 80.
    const std::string record = fixtures::WriteItem(3, item).substr(80, PartRecordBase::kSize);
    InertPartTemplate part;
    PartRecordBase::ToPart(reinterpret_cast<const uint8_t*>(record.data()), &part);
    part.m_StartTrackLength = 0.0f;  // offset 96 as the writer left it
    // The buffer starts as zeros: a byte that FromPart leaves alone can match only where the
    // record holds zero too.
    std::string back(PartRecordBase::kSize, '\0');
    PartRecordBase::FromPart(&part, reinterpret_cast<uint8_t*>(back.data()));
    EXPECT_EQ(back, record);

    // Writing differs from reading here: of the 80 characters 63 are kept and a zero closes the
    // 64-byte field at offset 260. The string built from that address ends at this zero.
    part.m_ThirdText = std::string(80, 'x');
    PartRecordBase::FromPart(&part, reinterpret_cast<uint8_t*>(back.data()));
    EXPECT_EQ(std::string(back.data() + 260), std::string(63, 'x'));
    PartRecordBase::ToPart(nullptr, &part);  // nothing happens
    PartRecordBase::FromPart(nullptr, reinterpret_cast<uint8_t*>(back.data()));
}

TEST(EffectBinaryFileTest, KeyRecordsCarryEveryFieldAndNonFiniteNumbersAreDropped) {
    fixtures::EbfKey k;
    k.duration = 0.0f;
    k.startColour = {1, 2, 3, 4};
    k.endColour = {5, 6, 7, 8};
    k.startScale = {2, 2, 2};
    k.endTranslation = {0, 9, 0};
    k.scrollU = 0.25f;
    // A number that is not finite must arrive as 0; kept as it is, it would spread through every
    // sum that uses the scroll speed.
    k.scrollV = std::numeric_limits<float>::quiet_NaN();
    const std::string record = fixtures::WriteKeyRecord(k);
    EffectPartKey key;
    EffectPartKey::FromRecord(&key, reinterpret_cast<const uint8_t*>(record.data()));
    EXPECT_EQ(key.m_Duration, 0.0f);
    EXPECT_EQ(key.m_StartColour, (EffectColour{1, 2, 3, 4}));
    EXPECT_EQ(key.m_EndColour, (EffectColour{5, 6, 7, 8}));
    EXPECT_EQ(key.m_StartScale.x, 2.0f);
    EXPECT_EQ(key.m_EndTranslation.y, 9.0f);
    EXPECT_EQ(key.m_ScrollSpeedU, 0.25f);
    EXPECT_EQ(key.m_ScrollSpeedV, 0.0f);
    EffectPartKey::FromRecord(nullptr, reinterpret_cast<const uint8_t*>(record.data()));

    // A key of no length gets no rate (no division by zero).
    InertPartTemplate part;
    // Both animations are switched on, so the zero rates below come from the key's zero length.
    // Each colour channel rises by 4, and the plain rate would be 4 / 0.
    part.m_bAnimateColour = part.m_bAnimateTranslation = 1;
    *part.AddKey(0) = key;
    part.PrepareKeys();
    EXPECT_EQ(part.GetKey(0, 0)->m_ColourRate, (EffectColour{0, 0, 0, 0}));
    EXPECT_EQ(part.GetKey(0, 0)->m_TranslationRate.y, 0.0f);
    // Tracks are numbered 0 to 2, so asking for track 3 yields no key.
    EXPECT_EQ(part.AddKey(3), nullptr);
}

// Both records are named trail and differ only in kind, so kind 0 in the map shows that the first
// was kept and the later one dropped.
TEST(ProgEffectFileTest, DefinitionsAreReadByNameAndTheFirstIsKept) {
    fixtures::PefRecord trail;
    trail.name = "trail";
    trail.kind = 0;
    trail.columns = 4;
    trail.rows = 2;
    trail.values76 = {7, 8, 9};
    trail.startRatio = 0.25f;
    trail.endRatio = 0.75f;
    trail.frameRate = 12.0f;
    trail.polygonParameter = 3.0f;
    trail.value104 = 11;
    trail.firstBone = "Bip01 R Hand";
    trail.secondBone = "Sword Tip";
    trail.texture = "trail.dds";
    trail.text300 = "a";
    trail.text364 = "b";
    fixtures::PefRecord again = trail;
    again.kind = 5;
    const std::string bytes = fixtures::WritePef({trail, again});
    EffectFileSource file(bytes.data(), bytes.size());
    ProgEffectMap map;
    // The return value counts the definitions added, so two records sharing a name give 1.
    EXPECT_EQ(LoadProgramaticEffectFile(&file, &map), 1);
    ASSERT_EQ(map.size(), 1u);
    const ProgEffectDefinition& d = *map.begin()->second;
    EXPECT_EQ(d.m_Name, "trail");
    EXPECT_EQ(d.m_Kind, 0);
    EXPECT_EQ(d.m_FrameColumns, 4);
    EXPECT_EQ(d.m_FrameRows, 2);
    EXPECT_EQ(d.m_Values76[2], 9);
    EXPECT_EQ(d.m_StartRatio, 0.25f);
    EXPECT_EQ(d.m_EndRatio, 0.75f);
    EXPECT_EQ(d.m_FrameRate, 12.0f);
    EXPECT_EQ(d.m_PolygonParameter, 3.0f);
    EXPECT_EQ(d.m_Value104, 11);
    EXPECT_EQ(d.m_FirstBone, "Bip01 R Hand");
    EXPECT_EQ(d.m_SecondBone, "Sword Tip");
    EXPECT_EQ(d.m_TextureName, "trail.dds");
    EXPECT_EQ(d.m_Text300, "a");
    EXPECT_EQ(d.m_Text364, "b");
}

TEST(ProgEffectFileTest, EmptyAndOvercountedFiles) {
    ProgEffectMap map;
    const std::string none = fixtures::WritePef({});
    EffectFileSource empty(none.data(), none.size());
    EXPECT_EQ(LoadProgramaticEffectFile(&empty, &map), 0);
    EXPECT_TRUE(map.empty());

    fixtures::PefRecord one;
    one.name = "one";
    // The header claims 4000000000 records, more than a signed 32-bit integer holds, while one is
    // written. The load stops after that one and returns 1.
    const std::string bytes = fixtures::WritePef({one}, 4000000000u);
    EffectFileSource over(bytes.data(), bytes.size());
    EXPECT_EQ(LoadProgramaticEffectFile(&over, &map), 1);
    // A null source loads nothing and returns 0.
    EXPECT_EQ(LoadProgramaticEffectFile(nullptr, &map), 0);
}

}  // namespace
