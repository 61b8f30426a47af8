#include "anim/HalixModelLayer.h"

#include <memory>

#include "anim/HalixActorCoreClass.h"
#include "anim/HalixActorInst.h"
#include "anim/HalixBone.h"
#include "anim/HalixCoreAnimation.h"
#include "anim/HalixCoreBone.h"
#include "anim/HalixCoreMaterial.h"
#include "anim/HalixCoreMesh.h"
#include "anim/HalixCoreModel.h"
#include "anim/HalixCoreSkeleton.h"
#include "anim/HalixCoreSubmesh.h"
#include "anim/HalixCoreTrack.h"
#include "anim/HalixMaterialTable.h"
#include "anim/HalixMesh.h"
#include "anim/HalixMixer.h"
#include "anim/HalixShaderMesh.h"
#include "anim/HalixSkeleton.h"
#include "anim/HalixSubmesh.h"
#include "core/HalixResFactory.h"
#include "core/HalixResourceManager.h"
#include "render/Halix3DClass.h"
#include "render/HalixCloudDome.h"
#include "render/HalixProjectedShadow.h"

namespace {

// The cloud dome's model: an actor core of the sky model and one instance of it.
class HalixActorCloudModel final : public HalixCloudModel {
public:
    HalixActorCloudModel(Halix3DClass& system, const char* name, const std::string& folder)
        : m_Core(name ? name : "", folder, HalixActorCoreClass::TextureList{}, &system, 10, false, 0, 1),
          m_Instance(&m_Core, &system, 0xE0000, false) {}

    void Update(float x, float y, float z, float rx, float ry, float rz, int rebuild, float elapsed,
                float timeScale, float scale) override {
        m_Instance.Update(x, y, z, rx, ry, rz, rebuild != 0, elapsed, timeScale, scale);
    }
    void ApplyTextureToMeshes(const char* name, float a, float b) override {
        m_Instance.SetMaterialUvShift(name ? name : "", a, b);
    }
    void Render(int red, int green, int blue, int alpha, int flag, int shaderType, int f1, int f2,
                int f3) override {
        m_Instance.Render(static_cast<uint32_t>(alpha), static_cast<uint32_t>(red),
                          static_cast<uint32_t>(green), static_cast<uint32_t>(blue),
                          static_cast<uint8_t>(flag), shaderType, f1, static_cast<uint8_t>(f2), f3 != 0);
    }

private:
    HalixActorCoreClass m_Core;
    HalixActorInst m_Instance;
};

}  // namespace

void HalixModelLayer::RegisterResourceClasses() {
    using M = HalixResourceManager;
    M::RegisterPoolClass<HalixCoreSkeleton>(M::kPoolCoreSkeleton);
    M::RegisterPoolClass<HalixCoreMesh>(M::kPoolCoreMesh);
    M::RegisterPoolClass<HalixCoreBone>(M::kPoolCoreBone);
    M::RegisterPoolClass<HalixCoreTrack>(M::kPoolCoreTrack);
    M::RegisterPoolClass<HalixCoreAnimation>(M::kPoolCoreAnimation);
    M::RegisterPoolClass<HalixCoreMaterial>(M::kPoolCoreMaterial);
    M::RegisterPoolClass<HalixCoreSubmesh>(M::kPoolCoreSubmesh);
    M::RegisterPoolClass<HalixSkeleton>(M::kPoolSkeleton);
    M::RegisterPoolClass<HalixMesh>(M::kPoolMesh);
    M::RegisterPoolClass<HalixBone>(M::kPoolBone);
    M::RegisterPoolClass<HalixSubmesh>(M::kPoolSubmesh);
    M::RegisterPoolClass<HalixProjectedShadow>(M::kPoolProjectedShadow);
    M::RegisterPoolClass<HalixMixer>(M::kPoolMixer);
    HalixResFactory::RegisterCategory(10, [] {
        return std::make_unique<HalixPooledCategoryFactory<HalixCoreSkeleton>>(10, M::kPoolCoreSkeleton);
    });
    HalixResFactory::RegisterCategory(
        20, [] { return std::make_unique<HalixPooledCategoryFactory<HalixCoreMesh>>(20, M::kPoolCoreMesh); });
    HalixResFactory::RegisterCategory(30, [] {
        return std::make_unique<HalixPooledCategoryFactory<HalixCoreAnimation>>(30, M::kPoolCoreAnimation);
    });
}

void HalixModelLayer::Install() {
    RegisterResourceClasses();
    Halix3DClass::Hooks().createModelLayer = [](Halix3DClass& system) {
        RegisterResourceClasses();
        if (!HalixMaterialTable::GetInstance()) new HalixMaterialTable();
        HalixCoreModel::CreateLoadGate();
        if (!system.GetMeshQueue()) system.SetMeshQueue(new HalixShaderMesh(&system));
    };
    Halix3DClass::Hooks().drawOpaqueMeshes = [] {
        if (HalixShaderMesh* meshes = HalixShaderMesh::GetInstance()) meshes->RenderOpaque();
    };
    Halix3DClass::Hooks().drawAlphaMeshes = [] {
        if (HalixShaderMesh* meshes = HalixShaderMesh::GetInstance()) meshes->RenderAlpha();
    };
    Halix3DClass::Hooks().createCloudModel =
        [](Halix3DClass& system, const char* name,
           const std::string& folder) -> std::unique_ptr<HalixCloudModel> {
        return std::make_unique<HalixActorCloudModel>(system, name, folder);
    };
}
