/*
 * Turns each started arrow to the next of ten angles, 0.6283 radians (36 degrees) apart, using a
 * counter shared by all arrows.
 */
#include "skill/AllInShotArrow.h"

namespace {

constexpr float kAllInAngles[AllInShotArrow::kSpreadCount] = {0.0f,    0.6283f, 1.2566f, 1.8849f, 2.5132f,
                                                              3.1415f, 3.7698f, 4.3981f, 5.0264f, 5.6547f};

}  // namespace

float AllInShotArrow::SpreadAngle(int index) {
    // Wraps negative indexes too: -1 becomes 9, and 12 becomes 2.
    return kAllInAngles[((index % kSpreadCount) + kSpreadCount) % kSpreadCount];
}

void AllInShotArrow::Start() {
    TargetTraceFlyingObject::Start();
    SpreadAbout(SpreadAngle(s_SpreadCounter), true);
    s_SpreadCounter = (s_SpreadCounter + 1) % kSpreadCount;
}
