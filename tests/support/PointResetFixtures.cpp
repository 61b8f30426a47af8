/*
 * Produces two independent sets of files for the point reset windows: layouts and binary tables.
 * The layout functions return control lists whose ids follow the list order from 1, and
 * WritePointResetLayouts saves them. PointTableBytes turns the rows of a PointTables into one
 * file's bytes by fixed record sizes and field offsets, and WritePointTables saves the result for
 * all four names.
 */
#include "support/PointResetFixtures.h"

#include <filesystem>

#include "fixtures/TableWriter.h"
#include "fixtures/UiLayoutWriter.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

// Sets the absolute and the offset position to the same place, on a copy of the record that it
// returns.
fixtures::UiRecord Placed(fixtures::UiRecord r, int x, int y, int w, int h) {
    r.width = w;
    r.height = h;
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    return r;
}

fixtures::UiRecord Button(int id, int x, int y, int w, int h) {
    return Placed(fixtures::UiButtonRecord(id, x, y, ""), x, y, w, h);
}

fixtures::UiRecord Text(int id, int x, int y, int w, int h) {
    return Placed(fixtures::UiTextBoxRecord(id, x, y, w, h, ""), x, y, w, h);
}

// A picture record of 14 x 14 with texture 0, turned into a check box by its type; the picture
// builder takes no id, so that is set here too.
fixtures::UiRecord Check(int id, int x, int y) {
    fixtures::UiRecord r = Placed(fixtures::UiPictureRecord(x, y, 14, 14, 0), x, y, 14, 14);
    r.type = fixtures::kUiCheckBox;
    r.id = id;
    return r;
}

// Size only: no background picture is added, so these windows consist of their controls alone.
fixtures::UiLayout Layout(int w, int h) {
    fixtures::UiLayout layout;
    layout.width = w;
    layout.height = h;
    return layout;
}

// Title, close, spare, page tab, two material cells, product cell, rate text, start, close.
fixtures::UiLayout CollateLayout() {
    fixtures::UiLayout l = Layout(220, 200);
    l.controls = {Button(1, 0, 0, 200, 20),    Button(2, 200, 2, 16, 16), Button(3, 0, 24, 10, 10),
                  Button(4, 20, 24, 80, 18),   Button(5, 20, 60, 32, 32), Button(6, 70, 60, 32, 32),
                  Button(7, 150, 60, 32, 32),  Text(8, 20, 110, 100, 16), Button(9, 20, 170, 60, 20),
                  Button(10, 120, 170, 60, 20)};
    return l;
}

fixtures::UiLayout SkillInitLayout() {
    fixtures::UiLayout l = Layout(220, 160);
    l.controls = {Button(1, 0, 0, 200, 20),    Button(2, 200, 2, 16, 16),  Button(3, 20, 30, 80, 20),
                  Button(4, 110, 30, 80, 20),  Button(5, 20, 130, 50, 20), Button(6, 80, 130, 50, 20),
                  Button(7, 140, 130, 50, 20), Text(8, 20, 100, 160, 16)};
    return l;
}

fixtures::UiLayout StatInitLayout() {
    fixtures::UiLayout l = Layout(220, 200);
    l.controls = {Button(1, 0, 0, 200, 20), Button(2, 200, 2, 16, 16), Button(3, 20, 170, 50, 20),
                  Button(4, 80, 170, 50, 20), Button(5, 140, 170, 50, 20)};
    // Two rows of three, ids 6 to 11. For i = 4 the button has id 10 and stands at x = 20 + 65 =
    // 85, y = 30 + 30 = 60.
    for (int i = 0; i < 6; ++i)
        l.controls.push_back(Button(6 + i, 20 + 65 * (i % 3), 30 + 30 * (i / 3), 60, 20));
    l.controls.push_back(Text(12, 20, 140, 160, 16));
    return l;
}

fixtures::UiLayout SkillPointLayout() {
    fixtures::UiLayout l = Layout(200, 120);
    // The list order is not top to bottom: ids 1 and 2 are the lower pair at y 90, 3 and 4 the
    // upper pair at y 30.
    l.controls = {Button(1, 20, 90, 60, 20), Button(2, 110, 90, 60, 20), Button(3, 20, 30, 70, 24),
                  Button(4, 110, 30, 70, 24)};
    return l;
}

fixtures::UiLayout EraseLayout() {
    fixtures::UiLayout l = Layout(220, 180);
    l.controls = {Button(1, 0, 0, 200, 20),    Button(2, 200, 2, 16, 16), Button(3, 0, 30, 10, 10),
                  Button(4, 0, 50, 10, 10),    Button(5, 90, 40, 32, 32), Button(6, 20, 150, 60, 20),
                  Button(7, 120, 150, 60, 20), Check(8, 30, 100),         Check(9, 120, 100)};
    return l;
}

}  // namespace

std::string PointTableBytes(const std::string& file, const PointTables& t) {
    if (file == "InitItem.bin") {
        // Records of 28 bytes with fields at 0, 8 and 24; the bytes between them are not set here.
        TableWriter w(28);
        for (const InitItemRow& r : t.items) w.Add().U32(0, r.skip).U32(8, r.type).I32(24, r.value);
        return w.Bytes();
    }
    if (file == "InitLimitStatus.bin") {
        // Five values of four bytes fill the 20 bytes: the key at 0, the deductions from 4 on.
        TableWriter w(20);
        for (const InitLimitStatusRow& r : t.limits)
            w.Add().I32s(0, {r.key, r.deduction[0], r.deduction[1], r.deduction[2], r.deduction[3]});
        return w.Bytes();
    }
    if (file == "InitOption.bin") {
        TableWriter w(648);
        for (const InitOptionRow& r : t.options) {
            TableRecordBuilder& rec = w.Add().I32(4, r.optionId);
            // Entry n lies at 8 + 4n, so entry 1 is at 12 and entry 159 at 644, the last four
            // bytes of the 648. An index above 159 would fall outside the record. Entries not
            // listed are not set here.
            for (const auto& [index, value] : r.entries) rec.I32(8 + 4 * static_cast<size_t>(index), value);
        }
        return w.Bytes();
    }
    // Reached for every name not matched above, so a misspelt file name yields the InitCreate
    // records instead of an error. The four values start at offset 4.
    TableWriter w(20);
    for (const InitCreateRow& r : t.creates) w.Add().I32s(4, {r.a1, r.a2, r.b1, r.b2});
    return w.Bytes();
}

void WritePointTables(const std::string& folder, const PointTables& tables) {
    const std::string data = folder + "/data";
    std::filesystem::create_directories(data);
    for (const char* file : {"InitItem.bin", "InitLimitStatus.bin", "InitOption.bin", "InitCreate.bin"})
        WriteSampleFile(data + "/" + file, PointTableBytes(file, tables));
}

void WritePointResetLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    std::filesystem::create_directories(ui);
    // The skill and the stat window share one layout, so the bytes are made once and written under
    // both names.
    const std::string collate = fixtures::WriteUiLayout(CollateLayout());
    WriteSampleFile(ui + "/Collate_Skill.ui", collate);
    WriteSampleFile(ui + "/Collate_Stat.ui", collate);
    WriteSampleFile(ui + "/SkillStat_InitWindow1.ui", fixtures::WriteUiLayout(SkillInitLayout()));
    WriteSampleFile(ui + "/SkillStat_InitWindow2.ui", fixtures::WriteUiLayout(StatInitLayout()));
    WriteSampleFile(ui + "/Skill_P_Window.ui", fixtures::WriteUiLayout(SkillPointLayout()));
    WriteSampleFile(ui + "/Skill_DE_EraseAbility.ui", fixtures::WriteUiLayout(EraseLayout()));
}

}  // namespace testsupport
