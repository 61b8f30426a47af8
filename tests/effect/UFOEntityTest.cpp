// The flying-object base: which per-frame hook each state runs, the once-per-launch stop of the
// effects on arrival, and the effects advancing in every state.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effect/CSpecialEffectBaseInstance.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/EffectTemplate.h"
#include "effect/EntityEffectList.h"
#include "effect/InertPartTemplate.h"
#include "effect/UFO_Entity.h"
#include "support/FakeEffectClock.h"

namespace {

// The list owns the effect, so the count lives in the test and is reached through a pointer.
struct CountingEffect : CSpecialEffectBaseInstance {
    explicit CountingEffect(int* steps) : steps(steps) {}
    bool Process() override {
        ++*steps;
        return true;
    }
    int* steps;
};

// A part that counts the stops its instance passes on.
class StopCountingPart final : public EffectPart {
public:
    // The counter belongs to the test for the same reason: it has to outlast the instance that
    // owns this part and is destroyed when the list is emptied.
    StopCountingPart(const EffectPartTemplate* item, EffectInstance* instance, int* stops)
        : EffectPart(item, instance), m_Stops(stops) {}
    void LoadResources() override {}
    void ReleaseResources() override {}
    void Stop() override { ++*m_Stops; }
    bool Update(float) override { return true; }

private:
    int* m_Stops;
};

// Replaces the three hooks with one letter each and does not call the base versions, so the log
// shows which hooks ran and in what order. The switch changes the state from inside a hook, in the
// middle of an update.
struct HookLog : UFO_Entity {
    void TrackTarget() override {
        log += "T";
        if (switchToFly) m_State = 1;
    }
    void Fly() override { log += "F"; }
    void Activate() override { log += "A"; }

    std::string log;
    bool switchToFly = false;
};

// State 4 runs the same hook as state 1, and states 2 and 5 run none. The effect is still stepped
// in each of the three updates.
TEST(UFOEntity, EachStateRunsItsHookAndTheEffectsAlwaysAdvance) {
    const struct {
        int32_t state;
        const char* hooks;
    } cases[] = {{0, "TTT"}, {1, "FFF"}, {2, ""}, {3, "AAA"}, {4, "FFF"}, {5, ""}};
    for (const auto& c : cases) {
        HookLog object;
        int steps = 0;
        // Held as a pointer to the base type because the list takes the pointer itself by
        // reference.
        std::unique_ptr<CSpecialEffectBaseInstance> effect = std::make_unique<CountingEffect>(&steps);
        ASSERT_TRUE(object.GetEffectList()->AddSpecialEffect(effect));
        object.m_State = c.state;
        for (int i = 0; i < 3; ++i) object.Update();
        EXPECT_EQ(object.log, c.hooks) << c.state;
        EXPECT_EQ(steps, 3) << c.state;
    }
}

TEST(UFOEntity, AHookThatChangesTheStateTakesEffectNextFrame) {
    HookLog object;
    object.switchToFly = true;
    object.Update();
    // The state is chosen once per update: the first logs T alone although the hook has already
    // set state 1, and F follows in the next.
    EXPECT_EQ(object.log, "T");
    object.Update();
    EXPECT_EQ(object.log, "TF");
}

// The arrival hook runs in each update but the stop is passed on in the first one only. The
// template objects and the counter are declared before the object that uses them, so they outlive
// its effect list.
TEST(UFOEntity, ArrivalStopsTheEffectsOncePerLaunch) {
    testsupport::FakeEffectTimer timer;
    InertPartTemplate item;
    EffectTemplate effect;
    int stops = 0;
    HookLog object;
    auto attach = [&] {
        auto instance = std::make_unique<EffectInstance>(&effect);
        instance->AddSoundPart(std::make_unique<StopCountingPart>(&item, instance.get(), &stops));
        object.GetEffectList()->InsertEffect(std::move(instance));
    };
    attach();
    object.m_Position = D3DXVECTOR3(1, 2, 3);
    object.m_State = 3;
    for (int i = 0; i < 4; ++i) object.Update();
    EXPECT_EQ(object.log, "AAAA");
    EXPECT_EQ(stops, 1);

    // A new launch empties the list and arms the stop again; the position stays.
    object.ResetState();
    EXPECT_EQ(object.m_State, 0);
    EXPECT_EQ(object.GetEffectList()->GetEffectCount(), 0u);
    EXPECT_EQ(object.m_Position, D3DXVECTOR3(1, 2, 3));
    attach();
    object.m_State = 3;
    object.Update();
    object.Update();
    // Two updates after the new launch add one stop. The total of 2 also shows that emptying the
    // list did not stop the part.
    EXPECT_EQ(stops, 2);
}

}  // namespace
