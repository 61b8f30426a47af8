#pragma once
// What the entity fixtures share: the system clock on a manual clock, a fake model layer, a script table
// for the template store, the entity message router, the actor cache and the texture deleter. The
// fixtures add their scene graph, factory and hooks as members after it, so those go first at the end.
#include <memory>
#include <string>

#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "entity/ActorCacheManager.h"
#include "entity/CD3DTextureDeleter.h"
#include "entity/EntityTemplateDb.h"
#include "net/CEntityMessageRouter.h"
#include "support/FakeActorModel.h"
#include "support/ManualClock.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"

namespace testsupport {

struct EntityModelBase {
    explicit EntityModelBase(int messages = 8) : pool(messages) {
        ResetPerformanceTime();  // count from the manual clock
        system.GetElapsedTime();
    }

    // A script whose model is "model_<kind>", with its name, collision radius and value 3 (0 for none).
    void AddScript(uint32_t type, const char* name = "", float radius = 40.0f, float value3 = 300.0f) {
        auto s = std::make_unique<EntityScript>();
        s->m_Text2 = name;
        s->m_Text4 = "model_" + std::to_string(type >> 16);
        s->m_Value2 = radius;
        s->m_Value3 = value3;
        scripts.RegisterScript(type, std::move(s));
    }
    // The scripts become the template store's; loading is suspended, so actors load at once.
    void UseScripts() {
        EntityTemplateDb::SetScriptTable(&scripts);
        cache.SuspendLoading(true, false);
    }

    ManualClock clock;
    HalixSystemClass system;
    FakeActorModel model;
    CEntityScriptTable scripts{""};
    EntityMessagePool pool;
    CEntityMessageRouter router{pool};
    ActorCacheManager cache{false};
    EntityTemplateDb db{nullptr};
    CD3DTextureDeleter deleter;
};

}  // namespace testsupport
