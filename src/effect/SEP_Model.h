#pragma once
// The programmatic part of kind "SEP_Model": an effect model played once its part starts, placed at the
// owner with the part's animated offset and turn, and drawn with the effect lists.
#include <memory>

#include "effect/ProgramaticPart.h"

class HalixActorInst;

class SEP_Model : public ProgramaticPart {
public:
    SEP_Model(const ProgramaticPartTemplate* part, EffectInstance* instance);
    ~SEP_Model() override;

    bool Update(float dt) override;
    void Render() override;
    // Queues the model for drawing (the effect lists draw programmatic parts through this).
    void Draw() override;

    HalixActorInst* GetModelActor() const { return m_pModelActor.get(); }
    // Whether any model was queued since the last call; the effect drawing then flushes the scene's queue.
    static bool TakeQueuedModels();

private:
    struct ActorDeleter {
        void operator()(HalixActorInst* actor) const;
    };
    std::unique_ptr<HalixActorInst, ActorDeleter> m_pModelActor;
    inline static bool s_bQueued = false;
};
