#pragma once
// The party matching windows' layouts as the sample ships them, on the chat windows' pictures: the search
// page (07_Party_Seach.ui, 25 controls: title, close, whisper, invite, register, previous, next, the
// four-column result list, the page text, ten band buttons, first, last, the page box, go, help and
// cancel registration), its help page (07_Party_Seach_Help.ui, the same places), the registration popup
// (07_Party_Seach_S.ui: cancel, register, the comment box) and the invitation popup (07_MSGBOX_2.ui: two
// invite buttons, close, the question).
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct PartyMatchingGeometry {
    static constexpr int kWidth = 460, kHeight = 330;
    static constexpr int kListX = 10, kListY = 80, kListWidth = 440, kListHeight = 180;
    static constexpr int kBandY = 28;
    static int BandX(int band) { return 10 + band * 44; }
};

fixtures::UiLayout PartyMatchingSearchLayout();
fixtures::UiLayout PartyMatchingHelpLayout();
fixtures::UiLayout PartyMatchingRegisterLayout();
fixtures::UiLayout PartyMatchingInviteLayout();
// The four under folder/bitmaps/interface4/UI/.
void WritePartyMatchingLayouts(const std::string& folder);

}  // namespace testsupport
