#include "anim/HalixModelLayer.h"

#include <memory>

#include "anim/HalixCoreAnimation.h"
#include "anim/HalixCoreBone.h"
#include "anim/HalixCoreMaterial.h"
#include "anim/HalixCoreMesh.h"
#include "anim/HalixCoreModel.h"
#include "anim/HalixCoreSkeleton.h"
#include "anim/HalixCoreSubmesh.h"
#include "anim/HalixCoreTrack.h"
#include "anim/HalixMaterialTable.h"
#include "core/HalixResFactory.h"
#include "core/HalixResourceManager.h"
#include "render/Halix3DClass.h"

void HalixModelLayer::RegisterResourceClasses() {
    using M = HalixResourceManager;
    M::RegisterPoolClass<HalixCoreSkeleton>(M::kPoolCoreSkeleton);
    M::RegisterPoolClass<HalixCoreMesh>(M::kPoolCoreMesh);
    M::RegisterPoolClass<HalixCoreBone>(M::kPoolCoreBone);
    M::RegisterPoolClass<HalixCoreTrack>(M::kPoolCoreTrack);
    M::RegisterPoolClass<HalixCoreAnimation>(M::kPoolCoreAnimation);
    M::RegisterPoolClass<HalixCoreMaterial>(M::kPoolCoreMaterial);
    M::RegisterPoolClass<HalixCoreSubmesh>(M::kPoolCoreSubmesh);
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
    Halix3DClass::Hooks().createModelLayer = [](Halix3DClass&) {
        RegisterResourceClasses();
        if (!HalixMaterialTable::GetInstance()) new HalixMaterialTable();
        HalixCoreModel::CreateLoadGate();
    };
}
