/*
 * Checks how affector settings travel as text, from splitting and number parsing up to copying
 * between affectors. The first tests pin down the text helpers, which turn malformed input into
 * zeros instead of reporting it. The later ones go through the table that an affector's class
 * declares: a setting is found there by name, parsed into the object and printed back. Copying
 * uses the same names, so values pass between affectors that declare the same settings, and a
 * class without a table takes none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect/AffectorSettingTable.h"
#include "effect/CircleAffector.h"
#include "effect/ColourFaderAffector.h"
#include "effect/EffectSettingText.h"
#include "effect/LinearForceAffector.h"
#include "effect/RandForceAffector.h"

namespace {

// A limit of 0 splits without a limit. The words are copied into std::string so that a whole
// result compares with a plain list.
std::vector<std::string> Words(std::string_view text, std::string_view delimiters) {
    std::vector<std::string> out;
    for (const EffectTypeName& w : SplitText(text, delimiters, 0)) out.push_back(w.GetString());
    return out;
}

EffectTypeName T(const char* text) {
    return EffectTypeName(text);
}

}  // namespace

TEST(SettingTextTest, SplitTextKeepsOnlyNonEmptyRunsExceptForAnEmptyText) {
    using V = std::vector<std::string>;
    EXPECT_EQ((V{"a", "b"}), Words("a,,b", ","));
    EXPECT_EQ((V{"a", "b"}), Words(",a,b,", ","));
    // An empty text gives one empty word, while a text made of delimiters alone gives none, so
    // callers can't treat the two alike.
    EXPECT_EQ((V{""}), Words("", ","));
    EXPECT_EQ((V{}), Words(",,,", ","));
    EXPECT_EQ((V{"ab c"}), Words("ab c", ","));
    EXPECT_EQ((V{"1", "2", "3"}), Words(" \t1\n 2  3\n", "\t\n "));
    // A limit makes the last word take the rest.
    ASSERT_EQ(2u, SplitText("a b c", " ", 2).size());
    EXPECT_EQ("b c", SplitText("a b c", " ", 2)[1].GetString());
}

// A wrong number of words zeroes the whole vector, while a bad word among three zeroes just its
// own component. Within a word the leading number counts and the rest is dropped, so "7abc" reads
// as 7. Values too large for a float read as 0, as do those too small, such as 1e-50.
TEST(SettingTextTest, VectorsParseFromExactlyThreeWordsAndPrintAsAStreamDoes) {
    struct Case {
        const char* text;
        HalixVector3 expected;
    } cases[] = {
        {"1 2 3", {1, 2, 3}},
        {"\t 1  \n2\t3 \n", {1, 2, 3}},
        {"1 x 3", {1, 0, 3}},
        {"1.5e1 -2.25 .5", {15, -2.25f, 0.5f}},
        {"7abc +4 -0", {7, 4, 0}},
        {"1 2 3 4", {0, 0, 0}},
        {"1 2", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"0x10 inf 1e999", {0, 0, 0}},  // no hexadecimal or infinite settings
        {"nan 1e-50 3", {0, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, ParseVector3(c.text));
    }
    EXPECT_EQ("0.5 100 -2", ToText(HalixVector3(0.5f, 100.0f, -2.0f)).GetString());
    // Six significant digits are printed, as a stream does by default, so a value can lose
    // precision on its way through text.
    EXPECT_EQ("0.333333", ToText(1.0f / 3.0f).GetString());
    EXPECT_EQ("1e+07", ToText(1.0e7f).GetString());
}

TEST(AffectorSettingTableTest, SettingsReadAndWriteAsTextThroughTheClassTable) {
    RandForceAffector rand;
    // The result tells whether the name is known, not whether the text was good: two words parse
    // to the zero vector, which is stored, and the call still returns true.
    EXPECT_TRUE(rand.SetSetting(T("wind_vector"), T("1 2")));
    EXPECT_EQ(HalixVector3(0, 0, 0), rand.GetForce());
    EXPECT_TRUE(rand.SetSetting(T("wind_vector"), T("1 2 3")));
    EXPECT_EQ(HalixVector3(1, 2, 3), rand.GetForce());
    EXPECT_EQ("1 2 3", rand.GetSetting(T("wind_vector")).GetString());
    EXPECT_FALSE(rand.SetSetting(T("force_vector"), T("4 5 6")));  // LinearForce's name

    LinearForceAffector linear;
    EXPECT_EQ("add", linear.GetSetting(T("force_application")).GetString());
    // Mode names match exactly, including case and spaces. "average" and then "multiply" are
    // taken, and the four spellings after them leave multiply in place.
    for (const char* mode : {"average", "multiply", "Add", "ADD", "", "add "})
        linear.SetSetting(T("force_application"), T(mode));
    EXPECT_EQ(ParticleAffector::APPLY_MULTIPLY, linear.GetApplication());
    // A number without a mode name prints as empty text, the same answer that an unknown setting
    // gets.
    linear.SetApplication(9);
    EXPECT_EQ("", linear.GetSetting(T("force_application")).GetString());
    EXPECT_EQ("", linear.GetSetting(T("nothing")).GetString());

    ColourFaderAffector fader;
    EXPECT_TRUE(fader.SetSetting(T("red"), T("25")));
    // Whole numbers follow the same leniency: the leading space is skipped and the trailing letter
    // dropped, which leaves -7.
    EXPECT_TRUE(fader.SetSetting(T("alpha"), T(" -7x")));
    EXPECT_EQ("25", fader.GetSetting(T("red")).GetString());
    EXPECT_EQ("-7", fader.GetSetting(T("alpha")).GetString());

    CircleAffector circle;
    EXPECT_FALSE(circle.SetSetting(T("red"), T("1")));
    EXPECT_EQ("", circle.GetSetting(T("speed")).GetString());
    // Without a table every lookup by name fails, which is why setting returned false and reading
    // gave empty text above.
    EXPECT_EQ(nullptr, circle.FindSettingTable());
}

TEST(AffectorSettingTableTest, TablesDeclareEachClassOnceInOrderAndCopyAcrossAffectors) {
    ColourFaderAffector first, second;
    const AffectorSettingTable* table = first.FindSettingTable();
    ASSERT_NE(nullptr, table);
    // The table belongs to the class: two objects return the same pointer.
    EXPECT_EQ(table, second.FindSettingTable());
    ASSERT_EQ(4u, table->GetSettings().size());
    const char* names[] = {"red", "green", "blue", "alpha"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(names[i], table->GetSettings()[i].name.GetString());
        EXPECT_EQ(1, table->GetSettings()[i].valueType);
    }
    EXPECT_EQ("The amount by which to adjust the green component of particles per second.",
              table->GetSettings()[1].description.GetString());
    // The affector is a temporary that is gone after this statement, yet its table is read below,
    // which works because the table does not live in the object.
    const AffectorSettingTable* force = LinearForceAffector().FindSettingTable();
    ASSERT_EQ(2u, force->GetSettings().size());
    EXPECT_EQ("How to apply the force vector to partices.", force->GetSettings()[1].description.GetString());
    EXPECT_EQ(9, force->GetSettings()[0].valueType);

    // For this class SetApplication sets the fourth amount, alpha: the 40 comes back below from
    // GetAmount(3).
    first.SetRed(10), first.SetGreen(20), first.SetBlue(30), first.SetApplication(40);
    first.CopySettingsTo(&second);
    for (int c = 0; c < 4; ++c) EXPECT_EQ((c + 1) * 10, second.GetAmount(c));

    RandForceAffector rand;
    rand.SetForce(HalixVector3(0.5f, -1, 2));
    rand.SetApplication(ParticleAffector::APPLY_AVERAGE);
    RandForceAffector copy;
    rand.CopySettingsTo(&copy);
    EXPECT_EQ(HalixVector3(0.5f, -1, 2), copy.GetForce());
    EXPECT_EQ(ParticleAffector::APPLY_AVERAGE, copy.GetApplication());
    // Another class takes only the names it declares: none of these.
    LinearForceAffector other;
    rand.CopySettingsTo(&other);
    // This is the class's own default force, so the copy neither overwrote nor zeroed it.
    EXPECT_EQ(HalixVector3(0, -100, 0), other.GetForce());
}
