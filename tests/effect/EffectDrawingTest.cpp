// The frame's effect drawing: lists registered during the frame are drawn once each, then forgotten;
// a list that goes away in between is not drawn.
#include <gtest/gtest.h>

#include "effect/EffectEngine.h"
#include "effect/EffectInstance.h"
#include "effect/EntityEffectList.h"
#include "effect/ProgramaticPart.h"
#include "render/Halix3DClass.h"
#include "support/FakeEffectClock.h"

namespace {

class CountedPart final : public ProgramaticPart {
public:
    CountedPart(EffectInstance* instance, int* draws) : ProgramaticPart(nullptr, instance), m_Draws(draws) {}
    void Draw() override { ++*m_Draws; }

private:
    int* m_Draws;
};

std::unique_ptr<EntityEffectList> ListDrawingInto(int* draws) {
    auto list = std::make_unique<EntityEffectList>();
    auto instance = std::make_unique<EffectInstance>();
    instance->AddProgramaticPart(std::make_unique<CountedPart>(instance.get(), draws));
    list->InsertEffect(std::move(instance));
    return list;
}

TEST(EffectDrawingTest, RegisteredListsAreDrawnOncePerFrame) {
    testsupport::FakeEffectTimer timer;
    Halix3DClass system;
    Halix3DClass::SetInstance(&system);
    int kept = 0, gone = 0;
    std::unique_ptr<EntityEffectList> keep = ListDrawingInto(&kept);
    std::unique_ptr<EntityEffectList> lose = ListDrawingInto(&gone);
    RegisterEffectListForRender(keep.get());
    RegisterEffectListForRender(keep.get());
    RegisterEffectListForRender(lose.get());
    lose.reset();
    RenderRegisteredEffectLists();
    EXPECT_EQ(kept, 1);
    RenderRegisteredEffectLists();
    EXPECT_EQ(kept, 1) << "the registry is emptied by each frame's drawing";

    // Without a 3D system nothing is drawn, and nothing stays registered.
    Halix3DClass::SetInstance(nullptr);
    RegisterEffectListForRender(keep.get());
    RenderRegisteredEffectLists();
    Halix3DClass::SetInstance(&system);
    RenderRegisteredEffectLists();
    EXPECT_EQ(kept, 1);
    Halix3DClass::SetInstance(nullptr);
}

}  // namespace
