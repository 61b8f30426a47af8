#pragma once
// The guide window's layout ("07_Guide.ui"): title bar, close button, topic tree, page list.
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

fixtures::UiLayout GuideLayout();
void WriteGuideLayout(const std::string& programFolder);

}  // namespace testsupport
