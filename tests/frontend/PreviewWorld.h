#pragma once
// What the character previews stand in: scripts for the player looks, a fake model layer, actors
// that load at once (suspended loading), a small entity factory and a flat gate scene whose ground
// is at a fixed height.
#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/HalixSystemClass.h"
#include "entity/ActorCacheManager.h"
#include "entity/CD3DTextureDeleter.h"
#include "entity/CEntityFactory.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "frontend/GateSceneAccess.h"
#include "frontend/GateSheetHooks.h"
#include "frontend/PlayerDisplayClass.h"
#include "net/CEntityMessageRouter.h"
#include "support/FakeActorModel.h"
#include "tables/AnimationNameTable.h"
#include "tables/CEntityScriptTable.h"
#include "world/EntityManagerClass.h"

namespace frontendtest {

class FlatGateScene : public GateSceneAccess {
public:
    FlatGateScene() {
        for (int i = 0; i < 28; ++i) points[static_cast<size_t>(i)] = D3DXVECTOR3(100.0f * i, 0.0f, 0.0f);
        points[kFrontSpot] = D3DXVECTOR3(0.0f, 0.0f, 1000.0f);
    }
    D3DXVECTOR3& ScenePoint(int index) override { return points[static_cast<size_t>(index)]; }
    D3DXVECTOR3 DropToGround(const D3DXVECTOR3& p) const override {
        return D3DXVECTOR3(p.x, std::max({p.y, ground, 0.0f}), p.z);
    }
    void SetSceneHidden(bool on) override { hidden = on; }

    std::array<D3DXVECTOR3, 28> points{};
    float ground = 10.0f;
    bool hidden = false;
};

struct EquipCall {
    int slot;
    uint32_t type, id;
    friend bool operator==(const EquipCall& a, const EquipCall& b) {
        return a.slot == b.slot && a.type == b.type && a.id == b.id;
    }
};

class PreviewWorld {
public:
    static constexpr uint32_t kLooks[] = {0x30104, 0x30180, 0x3020C, 0x30288, 0x30414,
                                          0x3081C, 0x31024, 0x3202C, 0x3803C};

    PreviewWorld() {
        system.GetElapsedTime();
        for (uint32_t type : kLooks) {
            auto s = std::make_unique<EntityScript>();
            s->m_Text4 = "model_player";
            s->m_Value2 = 40.0f;
            s->m_Value3 = 300.0f;
            scripts.RegisterScript(type, std::move(s));
        }
        EntityTemplateDb::SetScriptTable(&scripts);
        if (!AnimationNameTable::GetInstance()) names = std::make_unique<AnimationNameTable>();
        AnimationNameTable::GetInstance()->Insert(PlayerDisplayClass::kAniStand, "ani_char_stand");
        AnimationNameTable::GetInstance()->Insert(PlayerDisplayClass::kAniIdle, "ani_char_idle");
        AnimationNameTable::GetInstance()->Insert(PlayerDisplayClass::kAniRun, "ani_char_run");
        cache.SuspendLoading(true, false);
        // Each poll really waits a little, so that a working loader can finish within the polls.
        PlayerDisplayClass::LoadWait() = [this](uint32_t ms) {
            waits.push_back(ms);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        GateSheetHooks& hooks = GetGateSheetHooks();
        hooks = GateSheetHooks();
        hooks.equipPreviewItem = [this](EntityObjectClass*, int slot, uint32_t type, uint32_t id) {
            equipped.push_back({slot, type, id});
        };
        hooks.changeFirstStyle = [this](EntityObjectClass*, int from, int to) {
            styles.push_back("face " + std::to_string(from) + ">" + std::to_string(to));
        };
        hooks.changeSecondStyle = [this](EntityObjectClass*, int from, int to) {
            styles.push_back("hair " + std::to_string(from) + ">" + std::to_string(to));
        };
    }
    ~PreviewWorld() {
        GetGateSheetHooks() = GateSheetHooks();
        PlayerDisplayClass::LoadWait() = nullptr;
        EntityTemplateDb::SetScriptTable(nullptr);
        // What is still registered goes back to the factory, as the scene graph's releaser does.
        for (const auto& [id, e] : manager.Entities())
            factory.ReleaseEntity(dynamic_cast<EntityObjectClass*>(e));
        manager.Clear();
    }
    PreviewWorld(const PreviewWorld&) = delete;
    PreviewWorld& operator=(const PreviewWorld&) = delete;

    static testsupport::FakeActorModel::Inst* Inst(const PlayerDisplayClass& preview) {
        EntityObjectClass* e = preview.GetEntity();
        HalixActorClass* actor = e ? e->GetActor() : nullptr;
        return actor ? testsupport::FakeActorModel::I(actor->GetActorInstance()) : nullptr;
    }

    HalixSystemClass system;
    testsupport::FakeActorModel model;
    CEntityScriptTable scripts{""};
    std::unique_ptr<AnimationNameTable> names;
    EntityMessagePool pool{8};
    CEntityMessageRouter router{pool};
    ActorCacheManager cache{false};
    EntityTemplateDb db{nullptr};
    CD3DTextureDeleter deleter;
    CEntityFactory factory{0.01f};
    EntityManagerClass manager;
    FlatGateScene scene;
    std::vector<uint32_t> waits;
    std::vector<EquipCall> equipped;
    std::vector<std::string> styles;
};

}  // namespace frontendtest
