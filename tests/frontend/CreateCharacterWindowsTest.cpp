/*
 * Drives the two character creation windows with simulated mouse clicks and checks what they tell
 * their sheets. The first window picks a race and look and hands the look id on; the second takes
 * a look, offers starting places that suit its race, and asks for the character once name and
 * place pass. Recording sheets stand in for the real ones, so a test reads the window's effect
 * from their lists. The text table, portal table and feature switches are shared by the whole
 * process, so the fixtures set them before a window is built and put them back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "fixtures/TableWriter.h"
#include "fixtures/UiLayoutWriter.h"
#include "frontend/CUICreateChar.h"
#include "frontend/CUICreateCharSel.h"
#include "frontend/FrontEndTestEnv.h"
#include "frontend/PlayerCreateSheet.h"
#include "frontend/PlayerCreateSheet2.h"
#include "support/BugReportCapture.h"
#include "tables/CPortalTable.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIListBoxItem.h"

namespace {

using frontendtest::FrontEndFixture;

// The last version in the table is the one whose feature flags these tests change.
constexpr int kCreateTestVersion = CFeatureSwitch::kVersionCount - 1;
constexpr uint32_t kCreateTestFeatures[] = {45, 92, 184};

// Sets the flags for one version and then makes that version current, because flags of a version
// that is not selected would have no effect on the windows.
void SetCreateFeatures(bool on) {
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    for (uint32_t feature : kCreateTestFeatures)
        features.SetFeatureForVersions(feature, on ? 1 : 0, {kCreateTestVersion});
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[kCreateTestVersion]);
}

class RecordingLookSheet : public PlayerCreateSheet2 {
public:
    RecordingLookSheet() : PlayerCreateSheet2(10, nullptr) {}
    void SetLook(uint32_t lookId) override { looks.push_back(lookId); }
    void GoToAppearance() override { calls.push_back("appearance"); }
    void GoToCharacterSelect() override { calls.push_back("select"); }

    std::vector<uint32_t> looks;
    std::vector<std::string> calls;
};

// Answers the window's questions from plain fields and records its orders. SetFace and SetHair
// leave face and hair as they are, so every click starts again from face 2 and hair 0;
// SetStartPlace does store its value, which lets tests see the last place handed over.
class RecordingAppearanceSheet : public PlayerCreateSheet {
public:
    RecordingAppearanceSheet() : PlayerCreateSheet(9, nullptr) {}
    uint32_t GetChosenLookId() const override { return chosenLook; }
    int32_t GetFace() const override { return face; }
    int32_t GetHair() const override { return hair; }
    void SetFace(int32_t index) override { calls.push_back("face " + std::to_string(index)); }
    void SetHair(int32_t index) override { calls.push_back("hair " + std::to_string(index)); }
    int32_t GetStartPlace() const override { return startPlace; }
    void SetStartPlace(int32_t placeId) override { startPlace = placeId; }
    void RotateLeft() override { calls.push_back("left"); }
    void RotateRight() override { calls.push_back("right"); }
    void StartZoomIn() override { calls.push_back("zoom in"); }
    void StartZoomOut() override { calls.push_back("zoom out"); }
    void SendCreateRequest() override { calls.push_back("create"); }
    void GoToClassChoice() override { calls.push_back("back"); }
    void ShowErrorBox(const char* text) override { errors.emplace_back(text); }

    uint32_t chosenLook = 0;
    int32_t face = 2;
    int32_t hair = 0;
    int32_t startPlace = -1;
    std::vector<std::string> calls;
    std::vector<std::string> errors;
};

// Press and release with the mouse over a point; the UI's mouse flag is cleared before each.
template <class Window>
bool CreateCharClickAt(frontendtest::FrontEndEnv& env, Window& window, int x, int y) {
    env.ui.MoveMouse(x, y);
    env.ui.mouse.SetUITookMouse(false);
    window.OnMouseMove();
    window.OnLButtonDown();
    env.ui.mouse.SetUITookMouse(false);
    return window.OnLButtonUp();
}

// Aims two pixels inside the control's top left corner, so the control must exist and be at least
// that large.
template <class Window>
bool CreateCharClickControl(frontendtest::FrontEndEnv& env, Window& window, int index) {
    const CUIControlBase* control = window.GetControl(index);
    return CreateCharClickAt(env, window, control->m_X + 2, control->m_Y + 2);
}

class CreateCharSelTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        // Comes after the base set-up, whose environment sets the version key itself and would
        // replace the one chosen here.
        SetCreateFeatures(true);
    }
    void TearDown() override {
        // The switches live in a singleton, so the flags are cleared here for later tests. The
        // base tear-down then resets the version key.
        SetCreateFeatures(false);
        FrontEndFixture::TearDown();
    }
    RecordingLookSheet sheet;
};

TEST_F(CreateCharSelTest, EveryLookButtonChoosesItsLookAndNextHandsItOn) {
    CUICreateCharSel window(&sheet);
    CreateCharClickControl(Env(), window, CUICreateCharSel::kNextButton);
    EXPECT_TRUE(sheet.calls.empty());  // no look yet

    for (const CreateCharRace& race : kCreateCharRaces) {
        for (auto [button, look] :
             {std::pair{race.buttonA, race.lookA}, std::pair{race.buttonB, race.lookB}}) {
            SCOPED_TRACE(button);
            // A look button's click returns false although the choice is made, so the return value
            // says nothing about success here.
            EXPECT_FALSE(CreateCharClickControl(Env(), window, button));
            EXPECT_EQ(window.GetChosenLook(), look);
            EXPECT_EQ(CreateCharRaceBit(look), race.raceBit);
            // The low byte of a look is 0x80 or 0x04 plus eight times the position of the race
            // bit. Race bit 4 is at position 2, so its two looks end in 0x90 and 0x14.
            EXPECT_EQ(look & 0xFF, (look & 0x80 ? 0x80u : 0x04u) +
                                       8u * static_cast<uint32_t>(__builtin_ctz(race.raceBit)));
            CreateCharClickControl(Env(), window, CUICreateCharSel::kNextButton);
            ASSERT_FALSE(sheet.looks.empty());
            EXPECT_EQ(sheet.looks.back(), look);
        }
    }
    // Seven races with two looks each. The total also shows that the first press of Next, made
    // without a look, handed nothing on.
    EXPECT_EQ(sheet.looks.size(), 14u);
    CreateCharClickControl(Env(), window, CUICreateCharSel::kBackButton);
    EXPECT_EQ(sheet.calls.back(), "select");
}

TEST_F(CreateCharSelTest, SwitchedOffRacesCannotBeChosen) {
    // Done before the window is built, since the set-up has just turned the same features on.
    SetCreateFeatures(false);
    CUICreateCharSel window(&sheet);
    for (const CreateCharRace& race : kCreateCharRaces) {
        SCOPED_TRACE(race.raceBit);
        CreateCharClickControl(Env(), window, race.buttonA);
        // Checks both directions: a race without a feature number must be chosen, and one with a
        // number must leave the previous choice in place. That choice may be another race's look,
        // so the comparison is with this race's look and not with zero.
        EXPECT_EQ(window.GetChosenLook() == race.lookA, race.feature == 0);
        EXPECT_EQ(window.GetControl(race.buttonB)->m_Enabled != 0, race.feature == 0);
    }
}

TEST_F(CreateCharSelTest, HighlightFadesInOverOneSecond) {
    CUICreateCharSel window(&sheet);
    CreateCharClickControl(Env(), window, 1);
    // The advances add up: after 0, 0.5, 1 and 3 seconds the strength is 0, 110, 220 and 220. It
    // grows in step with the time since the click and then stays at its top value.
    const struct {
        double advance;
        int strength;
    } steps[] = {{0.0, 0}, {0.5, 110}, {0.5, 220}, {2.0, 220}};
    for (const auto& step : steps) {
        Env().clock.Advance(step.advance);
        EXPECT_EQ(window.GetHighlightStrength(), step.strength);
    }
    window.Draw();
}

TEST_F(CreateCharSelTest, WrongLayoutIsReportedAndTheWindowStillWorks) {
    fixtures::UiLayout layout = testsupport::CreateCharacterLooksLayout();
    layout.controls.resize(10);
    // Replaces the good layout in the environment's folder and must come before the window is
    // built, because the constructor reads it and makes the report.
    Env().ui.dir.Write("bitmaps/interface4/UI/CreateCharacter4.ui", fixtures::WriteUiLayout(layout));
    testsupport::BugReportCapture capture;
    CUICreateCharSel window(&sheet);
    EXPECT_EQ(capture.Count("create char sel ui wrong!"), 1u);
    CreateCharClickControl(Env(), window, 0);
    CreateCharClickControl(Env(), window, CUICreateCharSel::kNextButton);
    // Control 0 belongs to race bit 1, at position 0, and gives the look ending in 0x80.
    EXPECT_EQ(sheet.looks, std::vector<uint32_t>{0x30180});
    window.Draw();  // the chosen race's picture is missing
}

class CreateCharTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        // The window fills its place list from this table although it is not handed it, so the
        // table has to exist first.
        portals = std::make_unique<CPortalTable>(nullptr);
        // Row n of the list stands for place id 190 + n: row 1 is 191 and row 5 is 195. Row 0 is
        // taken by a text of its own.
        for (int i = 1; i <= 8; ++i) portals->m_ListB.push_back({190 + i, "Place " + std::to_string(i)});
        window = std::make_unique<CUICreateChar>(&sheet);
    }
    void TearDown() override {
        // Taken down in the reverse order of building, so the window goes while the table and the
        // environment it uses are still there.
        window.reset();
        portals.reset();
        FrontEndFixture::TearDown();
    }
    CUIControlListBox& Places() { return *window->GetPlaceList(); }
    // Opens the drop-down list and clicks its row.
    bool ChooseRow(int row) {
        CUIControlComboBox* combo = window->GetPlaceCombo();
        combo->m_Open = 1;
        CUIControlListBox& list = Places();
        // A row is as high as the font plus the gap, so row 5 begins five such steps below the
        // list's top, and the click lands one pixel into it. This holds as long as the list is not
        // scrolled.
        const int step = list.m_FontHeight + list.m_RowGap;
        return CreateCharClickAt(Env(), *window, list.m_X + 10, list.m_Y + step * row + 1);
    }
    void TypeName(const char* name) { window->GetNameBox()->GetEditControl()->SetText(name); }
    std::vector<std::string> Rows(CUIControlListBox& list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetRowCount(); ++i) rows.emplace_back(list.GetRowText(i));
        return rows;
    }

    std::unique_ptr<CPortalTable> portals;
    RecordingAppearanceSheet sheet;
    std::unique_ptr<CUICreateChar> window;
};

TEST_F(CreateCharTest, BuildsNameInputAndPlaceList) {
    ASSERT_NE(window->GetNameBox()->GetEditControl(), nullptr);
    EXPECT_EQ(window->GetDescriptionList()->m_FontIndex, 7);
    std::vector<std::string> expected = {Env().Text(88)};
    for (int i = 1; i <= 8; ++i) expected.push_back("Place " + std::to_string(i));
    EXPECT_EQ(Rows(Places()), expected);
    EXPECT_EQ(Places().GetSelectedIndex(), 0);
    EXPECT_EQ(window->GetPlaceChoice(), 0);
}

TEST_F(CreateCharTest, LookSetsDescriptionAndTheRaceOfPlaces) {
    struct Case {
        uint32_t look;
        std::vector<int32_t> texts;
        std::vector<int> closedRows;
    };
    // The last look carries no race bit and so gets no description and no closed rows. The looks
    // run through one window, so each must also undo the one before: row 2 is closed for 0x3081C
    // and open again for 0x310A0.
    const Case cases[] = {
        {0x30104, {2009, 2010, 2011}, {5, 6}},          {0x30288, {2013, 2014, 2015}, {5, 6}},
        {0x30414, {2017, 2018, 2019, 2020}, {5, 6}},    {0x3081C, {2022, 2023, 2024}, {2, 3, 4, 7, 8}},
        {0x310A0, {2065, 2066, 2067}, {5, 6}},          {0x3202C, {2062, 2063, 2064}, {5, 6}},
        {0x380B8, {2059, 2060, 2061}, {2, 3, 4, 7, 8}}, {0x30000, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        // Cleared for each look; otherwise the 191 left by the previous round would hide a SetLook
        // that hands over no place.
        sheet.startPlace = -1;
        window->SetLook(c.look);
        std::vector<std::string> texts;
        for (int32_t id : c.texts) texts.push_back(Env().Text(id));
        EXPECT_EQ(Rows(*window->GetDescriptionList()), texts);
        for (int row = 0; row < Places().GetRowCount(); ++row) {
            const bool closed =
                std::find(c.closedRows.begin(), c.closedRows.end(), row) != c.closedRows.end();
            const CUIListBoxItem* item = Places().GetRow(row);
            EXPECT_EQ(item->m_Enabled, closed ? 0 : 1) << row;
            // Closed rows have colour 14. Among open rows, the first place, which SetLook selects,
            // has 17 and the rest 13.
            EXPECT_EQ(item->m_ColourIndex, closed ? 14 : row == 1 ? 17 : 13) << row;
        }
        EXPECT_EQ(window->GetPlaceChoice(), 1);
        EXPECT_EQ(window->GetPlaceCombo()->GetSelectedIndex(), 1);
        EXPECT_EQ(sheet.startPlace, 191);
    }
}

TEST_F(CreateCharTest, WithoutStartingPlacesEachRaceHasItsDefaultRow) {
    portals->m_ListB.clear();
    // The window from the set-up already holds eight places, so a new one is built after the table
    // has been emptied.
    CUICreateChar bare(&sheet);
    const std::pair<uint32_t, int> cases[] = {{0x30104, 2}, {0x30288, 4}, {0x30414, 3}, {0x3081C, 5},
                                              {0x31024, 8}, {0x3202C, 7}, {0x380B8, 6}, {0x30000, 0}};
    for (auto [look, row] : cases) {
        bare.SetLook(look);
        EXPECT_EQ(bare.GetPlaceChoice(), row) << look;
    }
    // The window remembers a row number even with no places to show, but there is no place id
    // behind it, so the sheet is told nothing valid.
    EXPECT_EQ(sheet.startPlace, -1);
}

TEST_F(CreateCharTest, ChosenPlaceRowsAreCheckedAgainstTheRace) {
    window->SetLook(0x3081C);
    ASSERT_TRUE(ChooseRow(5));
    EXPECT_EQ(window->GetPlaceChoice(), 5);
    EXPECT_EQ(sheet.startPlace, 195);

    // Closed rows fall back to "none" even when the list lets the click through.
    for (int row : {3, 8}) {
        SCOPED_TRACE(row);
        // Starts each round from an open row, so that the fall to row 0 and to place -1 is a
        // visible change.
        ChooseRow(5);
        Places().GetRow(row)->m_Enabled = 1;
        Places().SetRect(Places().m_X, Places().m_Y, Places().m_Width, Places().m_Height);
        ASSERT_TRUE(ChooseRow(row));
        EXPECT_EQ(window->GetPlaceChoice(), 0);
        EXPECT_EQ(window->GetPlaceCombo()->GetSelectedIndex(), 0);
        EXPECT_EQ(sheet.startPlace, -1);
    }
    TypeName("Aldric");
    CreateCharClickControl(Env(), *window, CUICreateChar::kCreateButton);
    // With row 0 as the choice, Create shows text 77 and sends no request, even though the name is
    // good.
    EXPECT_EQ(sheet.errors, std::vector<std::string>{Env().Text(77)});
    EXPECT_EQ(std::count(sheet.calls.begin(), sheet.calls.end(), "create"), 0);
}

TEST_F(CreateCharTest, CreateChecksNameThenPlace) {
    struct Case {
        const char* typed;
        uint32_t look;
        int chooseRow;      // -1: keep the row SetLook chose
        int32_t errorText;  // 0: the request is sent
        // What GetName returns after the click, which is compared for refused requests as well as
        // for those that were sent.
        const char* nameSent;
    };
    // Names of three letters and of digits alone are refused with a text each, while fifteen
    // letters are cut to fourteen and accepted. Row 6 is closed for 0x30104, so picking it falls
    // back to row 0 and gives text 77; row 5 is open for 0x3081C and the request goes out.
    const Case cases[] = {
        {"abc", 0x30104, -1, 1000002, "abc"},
        {"12345", 0x30104, -1, 1000009, "12345"},
        {"abcdefghijklmno", 0x30104, -1, 0, "abcdefghijklmn"},
        {"Aldric", 0x30104, 6, 77, "Aldric"},
        {"Aldric", 0x3081C, 5, 0, "Aldric"},
        {"Aldric", 0x31024, -1, 0, "Aldric"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + std::string(" ") + std::to_string(c.look));
        sheet.errors.clear();
        sheet.calls.clear();
        // All cases share one window. Setting the look picks row 1 again, so a place refused in
        // one case does not carry over into the next.
        window->SetLook(c.look);
        if (c.chooseRow >= 0) {
            Places().GetRow(c.chooseRow)->m_Enabled = 1;
            Places().SetRect(Places().m_X, Places().m_Y, Places().m_Width, Places().m_Height);
            ChooseRow(c.chooseRow);
        }
        TypeName(c.typed);
        CreateCharClickControl(Env(), *window, CUICreateChar::kCreateButton);
        EXPECT_STREQ(window->GetName(), c.nameSent);
        if (c.errorText == 0) {
            EXPECT_TRUE(sheet.errors.empty());
            EXPECT_EQ(sheet.calls, std::vector<std::string>{"create"});
        } else {
            EXPECT_EQ(sheet.errors, std::vector<std::string>{Env().Text(c.errorText)});
            EXPECT_TRUE(sheet.calls.empty());
        }
    }
}

TEST_F(CreateCharTest, MissingStartPlaceStopsCreationEvenWithoutItsText) {
    portals->m_ListB.clear();
    CUICreateChar bare(&sheet);
    bare.SetLook(0x30104);  // default row 2, no start place id
    bare.GetNameBox()->GetEditControl()->SetText("Aldric");
    CreateCharClickControl(Env(), bare, CUICreateChar::kCreateButton);
    // The refusal differs from that of a closed row: here a row is chosen but has no place id,
    // which gives text 76 and not 77.
    EXPECT_EQ(sheet.errors, std::vector<std::string>{Env().Text(76)});

    // A text table without text 76.
    sheet.errors.clear();
    testsupport::TableWriter texts(CTextTable::kTextRecordSize);
    texts.AppendRecord(testsupport::tables::TextRecord(77, "wrong place"));
    Env().ui.dir.Write("empty/UIText.bin", "");
    texts.WriteTo(Env().ui.dir.Join("empty/Text.bin"));
    CTextTable without76((Env().ui.dir.Path() + "/empty").c_str());
    // The local table stands in for the shared one while Create is pressed. The pointer is put
    // back before the table goes out of scope, so that the window, which is destroyed later, does
    // not see a dead table.
    g_pTextTable = &without76;
    bare.SetLook(0x30104);
    bare.GetNameBox()->GetEditControl()->SetText("Aldric");
    CreateCharClickControl(Env(), bare, CUICreateChar::kCreateButton);
    g_pTextTable = Env().texts.get();
    // No box appears without its text, but the request is still held back: the check and its
    // message are independent.
    EXPECT_TRUE(sheet.errors.empty());
    EXPECT_TRUE(sheet.calls.empty());
}

TEST_F(CreateCharTest, ButtonsStepFaceAndHairZoomAndGoBack) {
    // The steps count from face 2 and hair 0. Hair goes to -1, so the window passes on the plain
    // sum and leaves wrapping or limits to the sheet.
    const std::pair<int, const char*> cases[] = {
        {CUICreateChar::kPrevFace, "face 1"},  {CUICreateChar::kNextFace, "face 3"},
        {CUICreateChar::kPrevHair, "hair -1"}, {CUICreateChar::kNextHair, "hair 1"},
        {CUICreateChar::kZoomIn, "zoom in"},   {CUICreateChar::kZoomOut, "zoom out"},
        {CUICreateChar::kBackButton, "back"},
    };
    window->SetLook(0x30104);
    for (auto [index, call] : cases) {
        sheet.calls.clear();
        EXPECT_TRUE(CreateCharClickControl(Env(), *window, index));
        EXPECT_EQ(sheet.calls, std::vector<std::string>{call});
    }
    // SetLook had chosen row 1. After the loop, which ends with Back, the choice is on row 0
    // again.
    EXPECT_EQ(window->GetPlaceChoice(), 0);
    EXPECT_EQ(Places().GetSelectedIndex(), 0);
}

TEST_F(CreateCharTest, TurningLastsUntilAReleaseOverAControl) {
    const CUIControlBase* left = window->GetControl(CUICreateChar::kTurnLeft);
    Env().ui.MoveMouse(left->m_X + 2, left->m_Y + 2);
    EXPECT_TRUE(window->OnLButtonDown());
    EXPECT_TRUE(window->IsTurningLeft());
    // Each update while turning sends one rotate call, whatever time it is given here, so two
    // updates give two entries.
    window->Update(0.016f);
    window->Update(0.016f);
    EXPECT_EQ(sheet.calls, (std::vector<std::string>{"left", "left"}));

    // Released outside the window and on empty space inside it: still turning.
    Env().ui.MoveMouse(window->m_X - 50, window->m_Y - 50);
    Env().ui.mouse.SetUITookMouse(false);
    EXPECT_FALSE(window->OnLButtonUp());
    Env().ui.MoveMouse(window->m_X + 150, window->m_Y + 380);
    Env().ui.mouse.SetUITookMouse(false);
    window->OnLButtonUp();
    EXPECT_TRUE(window->IsTurningLeft());

    const CUIControlBase* right = window->GetControl(CUICreateChar::kTurnRight);
    Env().ui.MoveMouse(right->m_X + 2, right->m_Y + 2);
    // Pressing the other arrow replaces the direction, so the two are not active together, even
    // though no release had ended the left turn.
    window->OnLButtonDown();
    EXPECT_FALSE(window->IsTurningLeft());
    EXPECT_TRUE(window->IsTurningRight());
    Env().ui.mouse.SetUITookMouse(false);
    EXPECT_TRUE(window->OnLButtonUp());
    EXPECT_FALSE(window->IsTurningRight());
    sheet.calls.clear();
    window->Update(0.016f);
    EXPECT_TRUE(sheet.calls.empty());
}

TEST_F(CreateCharTest, PrepareEmptiesTheNameAndTakesTheChosenLook) {
    TypeName("Leftover");
    // Race bit 4 at position 2 with the 0x80 look: 0x80 + 16 makes the final 0x90. Prepare fetches
    // this from the sheet and then picks row 1, just as SetLook does.
    sheet.chosenLook = 0x30490;
    window->Prepare();
    char text[1024] = {};
    window->GetNameBox()->GetText(text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(window->GetLookId(), 0x30490u);
    EXPECT_EQ(window->GetPlaceChoice(), 1);
}

}  // namespace
