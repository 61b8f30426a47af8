#pragma once
// The automated-play windows as the sample ships them: the older question window (Auto_2.ui: drag bar,
// spare, explanation list, send, answer box, timer, picture place) and the newer one (Auto_2_New.ui:
// drag bar, minimise, send, answer box, tries, picture place, minimise, restore).
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

fixtures::UiLayout AutoQuestionLayout();
fixtures::UiLayout AutoQuestionNewLayout();
// The assassin kill-point window (08_Kill_Massage.ui): six ranking boxes, four counts, the time, the drag bar.
fixtures::UiLayout KillPointLayout();
// The own demerit pages: Auto_3.ui (drag bar, close, spare, points, time left, help, penalty state),
// Auto_4.ui (drag bar, close, back, two spares, help) and Auto_5.ui (drag bar, close, back, help list, spare).
fixtures::UiLayout DemeritLayout();
fixtures::UiLayout DemeritAccuseInfoLayout();
fixtures::UiLayout DemeritHelpLayout();
// The accusation window (Auto_1.ui): drag bar, cancel, explanation list, accuse, cancel.
fixtures::UiLayout AccusationLayout();
// A page of the report manager (08_Auto_1.ui, 08_Auto_2.ui): drag bar, close, other page, report, close, list.
fixtures::UiLayout ReportPageLayout(const char* title);

// folder/bitmaps/interface4/UI/<the layouts above>.
void WriteAutoPlayLayouts(const std::string& folder);

}  // namespace testsupport
