/*
 * Creates the terrain system along with the holder, fills in its settings from the map preference
 * and page header, and makes or replaces the sky object. The current sky is also published through
 * a static pointer that does not own it and is shared by all holders, so that pointer must be
 * cleared before its sky is deleted.
 */
#include "world/WorldTerrainHolder.h"

#include <new>

#include "core/FloatToInt.h"
#include "render/Halix3DClass.h"
#include "render/HalixCloudDome.h"
#include "render/HalixRenderResources.h"
#include "render/HalixSkyObject.h"
#include "world/CMapPreference.h"
#include "world/HalixWorldClass.h"
#include "world/SkyDome.h"
#include "world/TerrainSystemClass.h"

TerrainEntityClass::TerrainEntityClass(Halix3DClass*, WorldTerrainHolder*)
    : m_Key(kTypeWord, 1), m_pTerrain(std::make_unique<TerrainSystemClass>(10)) {}

TerrainEntityClass::~TerrainEntityClass() = default;

WorldTerrainHolder::WorldTerrainHolder(Halix3DClass* system, HalixWorldClass* world)
    : m_pSystem(system), m_pWorld(world), m_pEntity(std::make_unique<TerrainEntityClass>(system, this)) {
    // The dome needs a device as well as a 3D system; lacking either, it stays null.
    if (m_pSystem && m_pSystem->GetDevice())
        m_pSkyDome = std::make_unique<SkyDome>(m_pSystem, std::string(m_pSystem->GetModulePath()) + "\\", "");
}

WorldTerrainHolder::~WorldTerrainHolder() {
    // The sky is deleted after this body runs. The comparison leaves a sky published by another
    // holder in place.
    if (s_pSceneSky == m_pSky.get()) s_pSceneSky = nullptr;
}

void WorldTerrainHolder::ConfigureTerrain(const CMapPreference& preference, const WorldPageHeader& header) {
    TerrainSystemClass* terrain = GetTerrain();
    if (!terrain) return;
    terrain->SetCellSize(preference.GetTerrainScale());
    terrain->SetViewRange(FloatToCell(preference.GetTerrainDetail()));
    terrain->SetHeightRange(preference.m_Floats[7], preference.m_Floats[8]);
    terrain->SetFolders(header.m_DataFolder, header.m_DevelopTextureFolder, header.m_TextureFolder);
    // The layer textures are looked up under the third of these.
    terrain->SetTextureFolders(header.m_DataFolder, header.m_DevelopTextureFolder, header.m_TextureFolder);
    terrain->SetPageCounts(16, 16);
}

void WorldTerrainHolder::CreateSky(const CMapPreference& preference) {
    std::string folder = m_pSystem ? std::string(m_pSystem->GetBitmapsPath()) + "\\" : std::string("\\");
    if (s_pSceneSky == m_pSky.get()) s_pSceneSky = nullptr;
    // The new sky is built before the old one is deleted. If allocation fails, both pointers end
    // up null and UpdateSky does nothing.
    m_pSky.reset(new (std::nothrow) HalixSkyObject(m_pSystem, folder, preference.m_SkyName));
    s_pSceneSky = m_pSky.get();
    HalixRenderResources* resources = m_pSystem ? m_pSystem->GetRenderResources() : nullptr;
    HalixCloudDome* layer = resources ? resources->GetCloudDome() : nullptr;
    if (HalixCloudModel* model = layer ? layer->GetModel() : nullptr)
        model->Update(0.0f, 300.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1, -1.0f, 1.0f, 1.0f);
}

void WorldTerrainHolder::UpdateSky() {
    // The step is fixed and ignores elapsed time, so the call rate sets the speed: 20 calls
    // advance it by 1.0.
    if (m_pSky) m_pSky->Update(0.05f);
}
