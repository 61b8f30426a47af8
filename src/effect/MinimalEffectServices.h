#pragma once
// The effect services until the effect engine's game-effect layer is built. A stand-in: named effects
// do not start, there is nothing to stop or draw; each operation logs its first use by name.
#include "core/NeutralServices.h"

class MinimalEffectServices final : public NeutralEffectServices {
public:
    bool IsStandIn() const override { return true; }

private:
    void Unserved(const char* operation) override;
};
