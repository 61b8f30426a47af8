#pragma once
// The effect engine's start and its per-frame drawing: the process-wide objects made in order at
// effect-system start, and the lists registered for drawing in the current frame.
#include <cstdint>
#include <string>

#include "core/ResHandle.h"
#include "platform/d3d9/D3DXMath.h"

class EntityEffectList;
class Halix3DClass;

// Creates the effect timer, the template library filled from "ZeravEffectFile.ebf" under the data
// folder and the programmatic effect definitions of "ZeravProgEffectFile.pef" (the client makes the
// resource manager right after, and the particle system manager before).
// Without a data folder neither library is made; a missing file leaves its library empty. A second
// start replaces everything the first made.
void StartEffectEngine(Halix3DClass* system, const char* dataFolder);
// Deletes what the start made (the objects are otherwise kept until the process ends).
void StopEffectEngine();
Halix3DClass* GetEffect3DSystem();
// The texture handle of a file of the effect bitmap folder ("\bitmaps\effect\" under the program
// folder), looked up by its lower-cased path (given back in `path`); the null handle when the resource
// manager has none. The caller reports a missing one under its own name.
ResHandle FindEffectBitmap(const std::string& name, std::string* path);

void RegisterEffectListForRender(EntityEffectList* list);
void UnregisterEffectList(EntityEffectList* list);
// Whether the list waits to be drawn this frame.
bool IsEffectListRegistered(const EntityEffectList* list);
// Draws every registered list, then the particles they queued; empties the registry.
void RenderRegisteredEffectLists();

// The sizes of the three effect-instance pools (each pool's free top plus 1) and of the three polygon-data
// maps; the map sizes are left as they are while there is no cache.
void GetEffectPoolCounts(int* quads, int* triangles, int* particles);
void GetEffectPolyDataCounts(int* cylinders, int* quads, int* ellipses);
// A small wire cylinder of an ARGB colour at a world point (radius, height, segments), turned by rotation
// (radians) about the vertical axis. Nothing without a device.
void DrawDebugMarker(const D3DXVECTOR3& position, float size, float height, int segments, uint32_t argb,
                     float rotation);
