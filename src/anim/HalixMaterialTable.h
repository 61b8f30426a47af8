#pragma once
// The process's one registry of core materials: one material per file name and kind, under a
// handle of category 40. The 3D system's start-up creates it (through the model layer's hook).
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "core/ResHandle.h"

class HalixCoreMaterial;
using HalixResCreateInfo = ResourceRequest;

class HalixMaterialTable {
public:
    static constexpr int kNameSlots = 16;
    static constexpr uint32_t kMaterialCategory = 40;

    HalixMaterialTable();
    virtual ~HalixMaterialTable();
    HalixMaterialTable(const HalixMaterialTable&) = delete;
    HalixMaterialTable& operator=(const HalixMaterialTable&) = delete;

    static HalixMaterialTable* GetInstance() { return s_Instance.load(); }

    ResHandle GetOrCreate(const HalixResCreateInfo& info);
    HalixCoreMaterial* FindMaterial(ResHandle handle);
    void RemoveMaterial(ResHandle handle);
    void AddMaterial(ResHandle handle, HalixCoreMaterial* material);
    void RegisterName(const std::string& fileName, ResHandle handle);
    void UnregisterName(const std::string& fileName, int slot);
    ResHandle FindName(const std::string& fileName, int slot);
    void Clear();
    size_t GetMaterialCount();

    // 20 -> 1, 30 -> 2, ..., 160 -> 15; anything else 0.
    static int GetTypeSlot(int kind);

private:
    static std::atomic<HalixMaterialTable*> s_Instance;

    std::map<ResHandle, HalixCoreMaterial*> m_Materials;
    std::array<std::map<std::string, ResHandle>, kNameSlots> m_Names;
    std::atomic<int32_t> m_NextId{-1};
    std::recursive_mutex m_Lock;
    // Held across a whole find-or-create, so two loader threads asking for one file share it.
    std::mutex m_CreateLock;
};
