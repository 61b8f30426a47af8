#pragma once
// Arrows of a ring volley: every volley starts its ten angles from the first.
#include "skill/MultiShotArrow.h"

class AllInShotArrow : public MultiShotArrow {
public:
    static constexpr int kSpreadCount = 10;

    void Start() override;

    static float SpreadAngle(int index);
    static void RestartSpread() { s_SpreadCounter = 0; }
    static int GetSpreadCounter() { return s_SpreadCounter; }

private:
    inline static int s_SpreadCounter = 0;
};
