#pragma once
// Layouts of the pet windows: a panel, every control on a grid (four to a row, 60 and 30 apart from
// (10, 10)), each of the kind its window expects there (buttons, text boxes, the ability list, the
// check boxes, the gauge pictures); the ability list under them, as wide as the window.
#include <cstdint>
#include <string>

namespace testsupport {

struct PetGeometry {
    static constexpr int kLeft = 20, kTop = 300;  // where every pet window opens
    static constexpr int kWidth = 260;
    static constexpr int kListHeight = 160;
    static int X(int control) { return 10 + (control % 4) * 60; }
    static int Y(int control) { return 10 + (control / 4) * 30; }
    static int Height(int count) { return 20 + ((count + 3) / 4) * 30; }
};

void WritePetLayouts(const std::string& folder);

}  // namespace testsupport
