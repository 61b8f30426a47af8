// Which of the extern module's questions each anchor name asks, with which target, and what an
// unanswered struck or target anchor stands at.
#include <gtest/gtest.h>

#include <string>

#include "effect/EffectAnchors.h"
#include "effect/EffectExternModule.h"
#include "effect/EffectInstance.h"

namespace {

// Answers every question with a point naming its slot (x = slot) and records the target it was given.
class SlotRecorder final : public EffectExternModule {
public:
    int asked = 0;
    void* target = nullptr;
    bool answer = true;
    void* found = nullptr;

    bool Reply(int slot, D3DXVECTOR3* out, void* other = nullptr) {
        asked = slot;
        target = other;
        *out = D3DXVECTOR3(static_cast<float>(slot), 1, 1);
        return answer;
    }
    bool EEM_GetEntityActorInst(void*, HalixActorInst** actor) override {
        asked = 1;
        *actor = nullptr;
        return answer;
    }
    bool EEM_GetEntityPosition(void*, D3DXVECTOR3* out) override { return Reply(2, out); }
    bool EEM_GetObjectPosition(void*, D3DXVECTOR3* out) override {
        *out = D3DXVECTOR3(10, 20, 30);
        return true;
    }
    bool EEM_GetObjectSecondPosition(void*, D3DXVECTOR3* out) override { return Reply(6, out); }
    bool EEM_GetTargetBonePosition(void*, D3DXVECTOR3* out, void* other) override {
        return Reply(7, out, other);
    }
    bool EEM_GetEntityBonePosition(void*, D3DXVECTOR3* out, void* other) override {
        return Reply(8, out, other);
    }
    bool EEM_GetEntityHeadPosition(void*, D3DXVECTOR3* out) override { return Reply(9, out); }
    bool EEM_GetLiveEntityPosition(void*, D3DXVECTOR3* out) override { return Reply(10, out); }
    bool EEM_GetTargetPosition(void*, D3DXVECTOR3* out, void* t) override { return Reply(11, out, t); }
    bool EEM_GetDefaultPosition(void*, D3DXVECTOR3* out, void* t) override { return Reply(12, out, t); }
    HalixID2 askedId;
    void* FindEffectTarget(const HalixID2& id) override {
        askedId = id;
        return found;
    }
};

TEST(EffectAnchors, EachAnchorAsksItsQuestion) {
    SlotRecorder module;
    int owner = 0, victim = 0;
    const struct {
        const char* anchor;
        int slot;
        bool passesTarget;
    } cases[] = {
        {"Struck_bone1", 7, true},   {"Struck_bone12", 7, true}, {"Struck_bone", 8, true},
        {"Struck_bone2", 8, true},   {"Target_bone1", 11, true}, {"Target_bone", 12, true},
        {"Target_bone_x", 12, true}, {"HitPos1", 9, false},      {"HitPos", 10, false},
        {"HitPos2", 10, false},      {"Bip01 Head", 2, false},
    };
    for (const auto& c : cases) {
        D3DXVECTOR3 at;
        module.target = nullptr;
        EXPECT_TRUE(GetEffectBonePosition(&owner, c.anchor, &at, &victim)) << c.anchor;
        EXPECT_EQ(module.asked, c.slot) << c.anchor;
        EXPECT_EQ(at.x, static_cast<float>(c.slot)) << c.anchor;
        EXPECT_EQ(module.target, c.passesTarget ? &victim : nullptr) << c.anchor;
    }

    // Flying objects: the start is the position, the bone one direction ahead of it.
    D3DXVECTOR3 at;
    EXPECT_TRUE(GetEffectBonePosition(&owner, "UFO_bone_start", &at, nullptr));
    EXPECT_EQ(at, D3DXVECTOR3(10, 20, 30));
    EXPECT_TRUE(GetEffectBonePosition(&owner, "UFO_bone", &at, nullptr));
    EXPECT_EQ(at, D3DXVECTOR3(16, 21, 31));

    // Unanswered: struck and target anchors stand at (0, 0, 1), a bone without an actor at zero, a
    // flying object without a direction leaves the point as it was.
    module.answer = false;
    for (const char* anchor : {"Struck_bone", "Target_bone"}) {
        EXPECT_FALSE(GetEffectBonePosition(&owner, anchor, &at, nullptr)) << anchor;
        EXPECT_EQ(at, D3DXVECTOR3(0, 0, 1)) << anchor;
    }
    EXPECT_FALSE(GetEffectBonePosition(&owner, "Bip01 Head", &at, nullptr));
    EXPECT_EQ(at, D3DXVECTOR3(0, 0, 0));
    at = D3DXVECTOR3(4, 4, 4);
    EXPECT_FALSE(GetEffectBonePosition(&owner, "UFO_bone", &at, nullptr));
    EXPECT_EQ(at, D3DXVECTOR3(4, 4, 4));
}

TEST(EffectAnchors, TheTargetIsLookedUpByIdEachTime) {
    SlotRecorder module;
    int victim = 0;
    EffectInstance instance;
    EXPECT_EQ(GetEffectTarget(&instance), nullptr);
    instance.SetTarget(HalixID2(0x40001, 5));
    EXPECT_EQ(GetEffectTarget(&instance), nullptr) << "gone from the world";
    module.found = &victim;
    EXPECT_EQ(GetEffectTarget(&instance), &victim);
    instance.Attach(nullptr, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(GetEffectTarget(&instance), nullptr) << "a new start has no target";

    // A start with a target id and the flag that gives it: the target is that id's entity.
    instance.Attach(nullptr, 0, 0, 0, 0, 77, 1);
    EXPECT_EQ(GetEffectTarget(&instance), &victim);
    EXPECT_EQ(module.askedId, HalixID2(0, 77));
    instance.Attach(nullptr, 0, 0, 0, 0, 77, 0);
    EXPECT_EQ(GetEffectTarget(&instance), nullptr) << "without the flag the id is no target";
}

}  // namespace
