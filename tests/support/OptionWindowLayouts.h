#pragma once
// The option window's layouts as the sample ships them: the empty manager layout (Option_Mgr.ui) and the
// video (Option_Video.ui, 22 controls), sound (Option_Odio.ui, 18) and game (Option_Name.ui, 17) pages,
// 300 x 320 each, with buttons, check boxes, sliders and the resolution combo box at their indexes.
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

fixtures::UiLayout OptionManagerLayout();
fixtures::UiLayout OptionVideoLayout();
fixtures::UiLayout OptionSoundLayout();
fixtures::UiLayout OptionGameLayout();

// folder/bitmaps/interface4/UI/<the four layouts>.
void WriteOptionWindowLayouts(const std::string& folder);

}  // namespace testsupport
