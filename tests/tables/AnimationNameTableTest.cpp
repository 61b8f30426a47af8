/*
 * Checks the lookup between animation ids and names, and the index that files event records under
 * a pair of numbers. The two tests share no state. The first pins sample entries in both
 * directions as well as the answers for unknown keys; the second pins record order and missing
 * keys.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tables/AnimationNameTable.h"

namespace {

TEST(AnimationNameTable, TranslatesIdsAndNamesBothWays) {
    AnimationNameTable table;
    // Constructing a table is enough to make it the instance that GetInstance returns.
    EXPECT_EQ(AnimationNameTable::GetInstance(), &table);
    EXPECT_EQ(table.GetCount(), 276u);
    struct Case {
        int32_t id;
        const char* name;
    } cases[] = {
        {0, "ani_stand"},
        {4, "ani_idle2"},
        {16, "ani_struck3"},
        {41, "ani_skillfire2"},
        {131, "ani_char_stand"},
        {215, "ani_char_wand_nearattackmode5"},
        {256, "ani_char_axe_attackmode1"},
        {419, "ani_char_weaponattackskill10"},
        {600, "ani_char_walk"},
        {643, "ani_char_doubleblade_attack5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.GetName(c.id), c.name) << c.id;
        EXPECT_EQ(table.FindId(c.name), c.id) << c.name;
    }
    // Gaps between known ids, ids past the end and negative ids all give an empty name.
    for (int32_t missing : {13, 42, 255, 257, 259, 644, -1}) EXPECT_EQ(table.GetName(missing), "") << missing;
    EXPECT_EQ(table.FindId("ANI_CHAR_WALK"), 600);
    // An unknown name gives 0, which is also the id of "ani_stand", so the result alone does not
    // tell the two apart.
    EXPECT_EQ(table.FindId("ani_char_axe_attackmode3"), 0) << "offered under 256, never stored";
    EXPECT_EQ(table.FindId("ani_nothing"), 0);
}

TEST(AnimationNameTable, EventIndexKeepsRecordsInOrder) {
    AnimationEventIndex index;
    for (int32_t value : {1, 2}) {
        auto record = std::make_unique<AnimationEventRecord>();
        record->value1 = value;
        // Both records go under the same pair; the second must join the first, not replace it.
        index.Add(600, 7, std::move(record));
    }
    const AnimationEventIndex::EventList* list = index.Find(600, 7);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->front()->value1, 1);
    EXPECT_EQ(list->back()->value1, 2);
    EXPECT_EQ(index.Find(600, 8), nullptr);
    EXPECT_EQ(index.Find(1, 7), nullptr);
}

}  // namespace
