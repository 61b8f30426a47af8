/*
 * Owns the effect engine's long-lived objects and the list of what to draw in the current frame.
 * Starting creates the timer and, given a data folder, fills the template and programmatic effect
 * libraries from their files. Effect lists register themselves for drawing, and one render call
 * draws them and empties the registry, so a list has to register again for the next frame. The
 * registry has its own mutex; the engine objects have none.
 */
#include "effect/EffectEngine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "core/HalixResourceManager.h"
#include "effect/EffectBinaryFile.h"
#include "effect/EffectFileSource.h"
#include "effect/EffectIndexPool.h"
#include "effect/EffectShapes.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EffectTimer.h"
#include "effect/EntityEffectList.h"
#include "effect/ProgEffectLibrary.h"
#include "effect/SEP_Model.h"
#include "effect/polygon/PolyDataCache.h"
#include "platform/win32/Paths.h"
#include "render/Halix3DClass.h"
#include "render/HalixParticleRender.h"

namespace {

// Members are destroyed in reverse order, which matches the order StopEffectEngine uses: libraries
// first, timer last.
struct EffectEngineObjects {
    std::unique_ptr<EffectTimer> timer;
    std::unique_ptr<EffectTemplateLibrary> templates;
    std::unique_ptr<ProgEffectLibrary> progEffects;
};

// A function-local static is built on first use, so callers do not depend on the initialisation
// order of other globals.
EffectEngineObjects& Objects() {
    static EffectEngineObjects objects;
    return objects;
}

// Holds plain pointers without ownership: a list destroyed while registered must be unregistered
// first, or the next render would call into freed memory.
struct DrawRegistry {
    std::mutex lock;
    std::vector<EntityEffectList*> lists;
};

DrawRegistry& Registry() {
    static DrawRegistry registry;
    return registry;
}

bool OpenEffectFile(const std::string& folder, const char* name, EffectFileSource* file) {
    const std::string path = folder + "\\" + name;
    if (file->Open(win32::HostPath(path))) return true;
    ClientLog("effects: \"%s\" cannot be read; the client goes on without its effects", path.c_str());
    return false;
}

}  // namespace

// Stops first, so a second start begins from an empty state. Without a data folder only the timer
// exists; with one, both libraries are created even if their files cannot be opened.
void StartEffectEngine(Halix3DClass*, const char* dataFolder) {
    StopEffectEngine();
    EffectEngineObjects& o = Objects();
    o.timer = std::make_unique<EffectTimer>();
    if (dataFolder) {
        o.templates = std::make_unique<EffectTemplateLibrary>();
        EffectFileSource templates;
        if (OpenEffectFile(dataFolder, "ZeravEffectFile.ebf", &templates)) {
            const int count = LoadEffectBinaryFile(&templates, o.templates.get());
            ClientLog("effects: %d effect templates read", count);
        }
        o.progEffects = std::make_unique<ProgEffectLibrary>();
        EffectFileSource definitions;
        if (OpenEffectFile(dataFolder, "ZeravProgEffectFile.pef", &definitions))
            LoadProgramaticEffectFile(&definitions, &o.progEffects->GetProgEffects());
    }
}

void StopEffectEngine() {
    EffectEngineObjects& o = Objects();
    {
        // The inner scope releases the mutex before the objects below are destroyed. A destructor
        // that unregistered a list would otherwise wait for a lock its own thread holds.
        std::lock_guard<std::mutex> guard(Registry().lock);
        Registry().lists.clear();
    }
    o.progEffects.reset();
    o.templates.reset();
    o.timer.reset();
}

// Asked each time: the 3D system can go before the effect engine's objects do.
Halix3DClass* GetEffect3DSystem() {
    return Halix3DClass::Get();
}

// Builds a lowercase path under the module folder, or under "." without a 3D system: "Spark.BMP"
// ends as "\bitmaps\effect\spark.bmp". The path is handed back even when no resource manager
// exists and the handle is null.
ResHandle FindEffectBitmap(const std::string& name, std::string* path) {
    Halix3DClass* system = GetEffect3DSystem();
    std::string found = system ? std::string(system->GetModulePath()) : std::string(".");
    found += "\\bitmaps\\effect\\";
    found += name;
    for (char& c : found)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    ResourceRequest request;
    request.path = found;
    request.kind = 160;
    request.loadMode = 1;
    HalixResourceManager* resources = HalixResourceManager::GetInstance();
    if (path) *path = found;
    return resources ? resources->FindHandle(request) : ResHandle::Null();
}

void RegisterEffectListForRender(EntityEffectList* list) {
    if (!list) return;
    DrawRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // A frame that draws nothing must not let the same list pile up.
    if (std::find(r.lists.begin(), r.lists.end(), list) == r.lists.end()) r.lists.push_back(list);
}

// Does nothing for a list that is not registered.
void UnregisterEffectList(EntityEffectList* list) {
    DrawRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.lists.erase(std::remove(r.lists.begin(), r.lists.end(), list), r.lists.end());
}

bool IsEffectListRegistered(const EntityEffectList* list) {
    DrawRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return std::find(r.lists.begin(), r.lists.end(), list) != r.lists.end();
}

void RenderRegisteredEffectLists() {
    Halix3DClass* system = GetEffect3DSystem();
    DrawRegistry& r = Registry();
    // Held while the lists draw. The mutex is not recursive, so a Render that registered or
    // unregistered a list would block itself.
    std::lock_guard<std::mutex> guard(r.lock);
    if (system && !r.lists.empty()) {
        for (EntityEffectList* list : r.lists) list->Render();
        // Effect models were queued after the scene's own flush: flush again (particles with them).
        if (SEP_Model::TakeQueuedModels())
            system->RenderSceneObjects(false, 0.0f, nullptr);
        else if (HalixParticleRender* particles = system->GetParticles())
            particles->Flush();
    }
    // Also done when there is no 3D system, so pointers do not stay over into a later frame.
    r.lists.clear();
}

void GetEffectPoolCounts(int* quads, int* triangles, int* particles) {
    GetEffectPoolFreeCounts(quads, triangles, particles);
}

// Without a cache the outputs are left untouched, so callers should set them beforehand.
void GetEffectPolyDataCounts(int* cylinders, int* quads, int* ellipses) {
    if (const PolyDataCache* cache = PolyDataCache::GetInstance())
        cache->GetMapSizes(cylinders, quads, ellipses);
}

// The rotation is applied on the y component alone.
void DrawDebugMarker(const D3DXVECTOR3& position, float size, float height, int segments, uint32_t argb,
                     float rotation) {
    EffectShapes::DrawCylinder(position, size, height, segments, argb, D3DXVECTOR3(0.0f, rotation, 0.0f));
}
