#pragma once
// The targeting services until the mouse handler's picking, the entities' targeting state and the
// user-control manager are built. A stand-in: nothing is picked, selected or targeted, and the local
// player has no keyboard, follow or camera control; each operation logs its first use by name.
#include "core/NeutralServices.h"

class MinimalTargetingServices final : public NeutralTargetingServices {
public:
    bool IsStandIn() const override { return true; }

private:
    void Unserved(const char* operation) override;
};
