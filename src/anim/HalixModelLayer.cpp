#include "anim/HalixModelLayer.h"

#include <memory>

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
#include "render/HalixProjectedShadow.h"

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
}
