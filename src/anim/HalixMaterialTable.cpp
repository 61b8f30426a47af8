/*
 * Shares core materials by file name and kind, and owns them. GetOrCreate looks the name up in the
 * slot of its kind; on a miss it takes a pooled object, gives it a new handle, registers the name,
 * creates it and stores it for FindMaterial. The maps are guarded by m_Lock, while m_CreateLock is
 * taken first and spans the whole lookup and creation.
 */
#include "anim/HalixMaterialTable.h"

#include <cstdio>

#include "anim/HalixCoreMaterial.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"

namespace {
constexpr const char* kMaterialTableSource = "Actor/MaterialTable";
}

std::atomic<HalixMaterialTable*> HalixMaterialTable::s_Instance{nullptr};

HalixMaterialTable::HalixMaterialTable() {
    s_Instance.store(this);
}

HalixMaterialTable::~HalixMaterialTable() {
    Clear();
    HalixMaterialTable* self = this;
    // Clears the pointer only while it still names this table, so a table constructed later stays
    // reachable. The local copy is needed because a failed exchange overwrites its first argument.
    s_Instance.compare_exchange_strong(self, nullptr);
}

// The largest result is 15, the last index of the name maps. Kinds that fall to slot 0, such as 10
// and 25, share one map.
int HalixMaterialTable::GetTypeSlot(int kind) {
    if (kind >= 20 && kind <= 160 && kind % 10 == 0) return kind / 10 - 1;
    return 0;
}

ResHandle HalixMaterialTable::GetOrCreate(const HalixResCreateInfo& info) {
    // This mutex is not recursive, so material->Create must not come back into GetOrCreate on the
    // same thread.
    std::lock_guard create(m_CreateLock);
    // Only a backslash separates folders, and the folder is dropped: a\skin.mtl and b\skin.mtl of
    // one kind share a material.
    size_t slash = info.path.find_last_of('\\');
    const std::string fileName = slash == std::string::npos ? info.path : info.path.substr(slash + 1);
    const int slot = GetTypeSlot(info.kind);
    ResHandle handle = FindName(fileName, slot);
    if (!handle.IsNull()) return handle;

    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    auto* material =
        manager ? manager->Take<HalixCoreMaterial>(HalixResourceManager::kPoolCoreMaterial) : nullptr;
    if (!material) {
        HalixException(9, "Material Alloc Failed!", "Error", kMaterialTableSource, __LINE__);
        return ResHandle::Null();
    }
    // fetch_sub returns the old value, so with the counter starting at -1 the first id is -2, and
    // ids go down from there.
    const int32_t id = m_NextId.fetch_sub(1) - 1;
    // Kind 20 gives the code 0x00280014: category 40 above, the kind in the low 16 bits, where
    // RegisterName reads it back.
    handle = ResHandle{kMaterialCategory << 16 | (static_cast<uint32_t>(info.kind) & 0xFFFF),
                       static_cast<uint32_t>(id)};
    manager->RegisterHandleName(handle, fileName);
    // The name goes in before Create runs, so a failed Create must take it out again, or later
    // requests would get a handle with no material.
    RegisterName(fileName, handle);
    if (!material->Create(handle, info)) {
        UnregisterName(fileName, slot);
        delete material;
        return ResHandle::Null();
    }
    material->SetHandle(handle);
    AddMaterial(handle, material);
    return handle;
}

HalixCoreMaterial* HalixMaterialTable::FindMaterial(ResHandle handle) {
    std::lock_guard lock(m_Lock);
    auto it = m_Materials.find(handle);
    return it == m_Materials.end() ? nullptr : it->second;
}

void HalixMaterialTable::RemoveMaterial(ResHandle handle) {
    std::lock_guard lock(m_Lock);
    auto it = m_Materials.find(handle);
    if (it == m_Materials.end()) return;
    delete it->second;
    m_Materials.erase(it);
}

// Takes ownership of the material, which must not be null because a later duplicate reads the
// stored object's handle.
void HalixMaterialTable::AddMaterial(ResHandle handle, HalixCoreMaterial* material) {
    std::lock_guard lock(m_Lock);
    auto it = m_Materials.find(handle);
    if (it != m_Materials.end()) {
        HalixResourceManager* manager = HalixResourceManager::GetInstance();
        const std::string stored =
            manager ? manager->GetResourceName(it->second->GetHandle()) : std::string();
        const std::string added = manager ? manager->GetResourceName(handle) : std::string();
        HalixException(6, stored, added, kMaterialTableSource, __LINE__);
        // The newer material wins; the older one is not leaked.
        if (it->second != material) delete it->second;
        it->second = material;
        return;
    }
    m_Materials.emplace(handle, material);
}

void HalixMaterialTable::RegisterName(const std::string& fileName, ResHandle handle) {
    const int slot = GetTypeSlot(static_cast<int>(handle.code & 0xFFFF));
    std::lock_guard lock(m_Lock);
    auto& names = m_Names[static_cast<size_t>(slot)];
    if (names.count(fileName)) {
        char function[1400];
        std::snprintf(function, sizeof function, "fname = %s  : index = %d Materila Dupl\n", fileName.c_str(),
                      slot);
        HalixException(6, "Duplicate Material!", function, kMaterialTableSource, __LINE__);
    }
    names[fileName] = handle;
}

void HalixMaterialTable::UnregisterName(const std::string& fileName, int slot) {
    if (slot < 0 || slot >= kNameSlots) return;
    std::lock_guard lock(m_Lock);
    m_Names[static_cast<size_t>(slot)].erase(fileName);
}

ResHandle HalixMaterialTable::FindName(const std::string& fileName, int slot) {
    if (slot < 0 || slot >= kNameSlots) return ResHandle::Null();
    std::lock_guard lock(m_Lock);
    const auto& names = m_Names[static_cast<size_t>(slot)];
    auto it = names.find(fileName);
    return it == names.end() ? ResHandle::Null() : it->second;
}

// Handles given out earlier stop resolving. m_NextId is left alone, so materials made later do not
// reuse their ids.
void HalixMaterialTable::Clear() {
    std::lock_guard lock(m_Lock);
    for (auto& [handle, material] : m_Materials) delete material;
    m_Materials.clear();
    for (auto& names : m_Names) names.clear();
}

size_t HalixMaterialTable::GetMaterialCount() {
    std::lock_guard lock(m_Lock);
    return m_Materials.size();
}
