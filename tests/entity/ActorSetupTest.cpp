// A model that arrives from the loader after its entity appeared: the first animation by kind and
// state, the hand items of a seated player and the quest mark of an NPC.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "entity/CNpc.h"
#include "entity/KindWorld.h"

namespace {

using testsupport::FakeActorModel;

struct ActorSetupWorld : testsupport::KindWorld {
    ActorSetupWorld() {
        GetPlayerHooks().refreshHandItems = [this](CPlayer*, HalixActorInst* inst) {
            handItems.push_back(inst);
        };
        GetEntityKindHooks().evaluateQuestMark = [this](uint32_t type, CNpc*) { questMarks.push_back(type); };
        // The loader builds on its own thread from here on.
        cache.SuspendLoading(false, false);
    }

    // Added in a state while its model is still loading (its state entered first); the entity once the
    // model has arrived.
    EntityObjectClass* AddLoading(uint32_t type, uint32_t state) {
        model.HoldInstances(true);
        EntityObjectClass* e = Add<EntityObjectClass>(type, ++serial, {0, 0, 0}, state);
        model.HoldInstances(false);
        for (int i = 0; e && i < 500 && !e->IsActorReady(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return e && e->IsActorReady() ? e : nullptr;
    }

    std::vector<HalixActorInst*> handItems;
    std::vector<uint32_t> questMarks;
    uint32_t serial = 100;
};

TEST_F(ActorSetupWorld, AFreshModelStartsWithTheAnimationOfItsKindAndState) {
    struct Case {
        const char* what;
        uint32_t type, state;
        int32_t played, stored;
        bool handItems;
    } cases[] = {
        {"seller seated at a store", 0x30100, 0xD0005, 137, 137, true},
        {"seller seated, store closed", 0x30100, 0xD0006, 137, 137, true},
        {"sitting down", 0x30100, 0xD0001, 136, 136, true},
        {"dead player", 0x30100, 0x80002, 140, 139, false},
        {"running player", 0x30100, 0x60001, 133, 133, false},
        {"standing player", 0x30100, 0x60006, 131, 131, false},
        {"monster in 0x60005", 0x40001, 0x60005, 1, 1, false},
        {"monster running", 0x40001, 0x60001, 0, 0, false},
        {"kind-51 npc running", 0x330001, 0x60001, 0, 0, false},
        {"ground item: the model's first", 0xB0000, 0x60006, -1, 0, false},
    };
    for (const Case& c : cases) {
        handItems.clear();
        EntityObjectClass* e = AddLoading(c.type, c.state);
        ASSERT_NE(e, nullptr) << c.what;
        HalixActorInst* inst = e->GetActor()->GetActorInstance();
        EXPECT_EQ(FakeActorModel::I(inst)->played.back(),
                  c.played < 0 ? "first animation" : GetAnimationName(c.played))
            << c.what;
        EXPECT_EQ(e->GetActor()->GetCurrentAnimation(), c.stored) << c.what;
        EXPECT_EQ(handItems,
                  c.handItems ? std::vector<HalixActorInst*>{inst} : std::vector<HalixActorInst*>{})
            << c.what;
        const std::vector<std::string>& calls = FakeActorModel::I(inst)->calls;
        EXPECT_NE(std::find(calls.begin(), calls.end(), "refresh meshes"), calls.end()) << c.what;
    }
}

TEST_F(ActorSetupWorld, AnNpcAsksForItsQuestMarkWhenItsModelIsSetUp) {
    // The loader held: the NPC stands there without a model and asks nothing yet.
    model.HoldCores(true);
    CNpc* waiting = Add<CNpc>(0x50001, ++serial, {0, 0, 0}, 0x60006);
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->IsActorReady());
    EXPECT_TRUE(questMarks.empty());
    model.HoldCores(false);
    for (int i = 0; i < 500 && !waiting->IsActorReady(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(waiting->IsActorReady());
    EXPECT_EQ(questMarks, std::vector<uint32_t>{0x50001u});
    waiting->IsActorReady();
    EXPECT_EQ(questMarks.size(), 1u) << "asked once, when the model arrived";

    questMarks.clear();
    ASSERT_NE(AddLoading(0x330001, 0x60006), nullptr);
    EXPECT_TRUE(questMarks.empty()) << "kind 51 has no quest mark";
}

}  // namespace
