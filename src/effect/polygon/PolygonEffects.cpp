/*
 * Connects the polygon part classes to the effect system and owns the shape cache they share.
 * Start fills the maker table with one factory per kind and creates the cache if there is none;
 * the sweep and stop calls then act on that cache.
 */
#include "effect/polygon/PolygonEffects.h"

#include <memory>

#include "effect/EffectInstance.h"
#include "effect/polygon/PolyDataCache.h"
#include "effect/polygon/SEP_Bolt.h"
#include "effect/polygon/SEP_Cylinder.h"
#include "effect/polygon/SEP_Ellipse.h"
#include "effect/polygon/SEP_Quad.h"

namespace {

// A function-local static, so it is constructed on first use, whichever function here runs first.
std::unique_ptr<PolyDataCache>& Cache() {
    static std::unique_ptr<PolyDataCache> cache;
    return cache;
}

// The lambda captures nothing; the concrete class is fixed by the template argument.
template <class Part>
EffectPartMakers::Programatic MakerOf() {
    return [](const ProgramaticPartTemplate& item,
              EffectInstance& instance) -> std::unique_ptr<ProgramaticPart> {
        return std::make_unique<Part>(&item, &instance);
    };
}

}  // namespace

void StartPolygonEffects() {
    EffectPartMakers& makers = GetEffectPartMakers();
    makers.cylinder = MakerOf<SEP_Cylinder>();
    makers.quad = MakerOf<SEP_Quad>();
    makers.ellipse = MakerOf<SEP_Ellipse>();
    makers.bolt = MakerOf<SEP_Bolt>();
    // Parts of running effects hold entries of the cache there is.
    if (!Cache()) Cache() = std::make_unique<PolyDataCache>();
}

void StopPolygonEffects() {
    Cache().reset();
}

// Uses the instance pointer, which is null before the start and after the stop, so a sweep then
// does nothing.
void SweepPolyDataCache() {
    if (PolyDataCache* cache = PolyDataCache::GetInstance()) cache->Sweep();
}
