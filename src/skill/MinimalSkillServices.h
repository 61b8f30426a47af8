#pragma once
// The skill services until the skills, actions and combat effects are built behind them. A stand-in:
// no skill is queued, cast or shown, no game effect starts and no fence holds anyone; each operation
// logs its first use by name.
#include "core/NeutralServices.h"

class MinimalSkillServices final : public NeutralSkillServices {
public:
    bool IsStandIn() const override { return true; }

private:
    void Unserved(const char* operation) override;
};
