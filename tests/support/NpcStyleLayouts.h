#pragma once
// Layouts of the guild-founding, ticket, temple and style shop windows: every control a 32 x 20 button
// on a grid (six to a row, 40 and 30 apart from (10, 10)), except the guild window's name edit box.
#include <string>

namespace testsupport {

struct NpcStyleGeometry {
    static int X(int control) { return 10 + (control % 6) * 40; }
    static int Y(int control) { return 10 + (control / 6) * 30; }
};

void WriteNpcStyleLayouts(const std::string& folder);

}  // namespace testsupport
