#pragma once
// The targeting services until the entities' targeting state and the user-control manager are built.
// A stand-in: nothing is selected or targeted, and the local player has no keyboard, follow or camera
// control; each operation logs its first use by name. The drawing pass's bracket already reaches the
// mouse handler's occluder.
#include "core/NeutralServices.h"

class MinimalTargetingServices final : public NeutralTargetingServices {
public:
    bool IsStandIn() const override { return true; }
    // The mouse handler's occluder is searched and made translucent for the drawing pass.
    void MouseFrame(bool begin) override;

private:
    void Unserved(const char* operation) override;
};
