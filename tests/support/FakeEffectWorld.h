#pragma once
// The effect extern module over hand-placed owners: each owner (any address) has a position, facing
// angles and, when it has an actor, named bones; the struck and target answers are set per test.
#include <map>
#include <string>

#include "effect/EffectExternModule.h"

namespace testsupport {

class FakeEffectWorld final : public EffectExternModule {
public:
    struct Owner {
        D3DXVECTOR3 position{0, 0, 0};
        D3DXVECTOR3 angles{0, 0, 0};
        bool hasActor = false;
        std::map<std::string, D3DXVECTOR3> bones;
        bool struckOk = true;
        D3DXVECTOR3 struck{0, 0, 0};
        bool flying = false;
        D3DXVECTOR3 objectPosition{0, 0, 0};
    };

    Owner& At(void* owner) { return m_Owners[owner]; }
    // The fake actor of an owner is the owner's own address.
    static HalixActorInst* ActorOf(void* owner) { return static_cast<HalixActorInst*>(owner); }
    int struckQueries = 0;

    bool EEM_GetEntityActorInst(void* owner, HalixActorInst** actor) override {
        const auto it = m_Owners.find(owner);
        const bool has = it != m_Owners.end() && it->second.hasActor;
        *actor = has ? ActorOf(owner) : nullptr;
        return has;
    }
    bool EEM_GetEntityPosition(void* owner, D3DXVECTOR3* out) override {
        *out = Find(owner) ? Find(owner)->position : D3DXVECTOR3{0, 0, 0};
        return Find(owner) != nullptr;
    }
    // A flying object's position is its own; an owner placed with objectPosition set answers it here only.
    bool EEM_GetObjectPosition(void* object, D3DXVECTOR3* out) override {
        const Owner* o = Find(object);
        *out = o && o->flying ? o->objectPosition : D3DXVECTOR3{0, 0, 0};
        return o && o->flying;
    }
    bool EEM_GetEntityAngle(void* owner, D3DXVECTOR3* out) override {
        *out = Find(owner) ? Find(owner)->angles : D3DXVECTOR3{0, 0, 0};
        return Find(owner) != nullptr;
    }
    bool EEM_GetEntityBonePosition(void* owner, D3DXVECTOR3* out, void*) override {
        ++struckQueries;
        const Owner* o = Find(owner);
        if (!o || !o->struckOk) return EffectExternModule::EEM_GetEntityBonePosition(owner, out, nullptr);
        *out = o->struck;
        return true;
    }
    bool GetActorBone(HalixActorInst* actor, const std::string& bone, D3DXVECTOR3* out) override {
        const Owner* o = Find(actor);
        if (!o) return false;
        const auto it = o->bones.find(bone);
        if (it == o->bones.end()) return false;
        *out = it->second;
        return true;
    }

private:
    const Owner* Find(const void* owner) const {
        const auto it = m_Owners.find(const_cast<void*>(owner));
        return it == m_Owners.end() ? nullptr : &it->second;
    }
    std::map<void*, Owner> m_Owners;
};

}  // namespace testsupport
