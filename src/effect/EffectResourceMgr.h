#pragma once
// The effect engine's shared resources: the effect models (every ".gbf" of the effect model folder,
// loaded once at start as actor cores and kept by lower-case file name) and the effect pictures,
// registered by the parts under a pair of keys and handed out as resource handles.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/HalixActorCoreClass.h"
#include "core/ResHandle.h"

class EffectResourceMgr;

struct EffectTextureRecord {
    int32_t keyA = 0;
    int32_t keyB = 0;
    std::string path;  // lower case
    ResHandle handle;
};

// Keeps the process-wide pointer: the manager sets it, this clears it.
class EffectResourceMgrBase {
public:
    static EffectResourceMgr* GetInstance() { return s_pInstance; }

protected:
    EffectResourceMgrBase() = default;
    virtual ~EffectResourceMgrBase();

    inline static EffectResourceMgr* s_pInstance = nullptr;
};

class EffectResourceMgr : public EffectResourceMgrBase {
public:
    static constexpr int kResourceKind = 160;

    EffectResourceMgr();
    ~EffectResourceMgr() override;
    EffectResourceMgr(const EffectResourceMgr&) = delete;
    EffectResourceMgr& operator=(const EffectResourceMgr&) = delete;

    void Init();
    void LoadModels();

    // Exact, case-sensitive: callers lower-case the name.
    HalixActorCoreClass* FindModel(const std::string& name) const;
    // A pair registered once keeps its first picture; a picture the resource manager does not know
    // is reported and not kept, so a later registration of the pair tries again.
    void RegisterTexture(std::string path, int32_t keyA, int32_t keyB);
    // The handle of the first record with both keys, or the invalid handle.
    ResHandle GetTextureHandle(int32_t keyA, int32_t keyB) const;
    // The parts give their pictures back when they end; they stay registered until shutdown.
    void ReleaseTexture(ResHandle) {}

    const std::vector<EffectTextureRecord>& GetTextures() const { return m_Textures; }
    size_t GetModelCount() const { return m_Models.size(); }
    std::vector<std::string> GetModelNames() const;

private:
    void LoadModelsFromPack();
    void LoadModelsFromFolder();
    void LoadModel(const std::string& name);

    std::vector<EffectTextureRecord> m_Textures;
    std::map<std::string, std::unique_ptr<HalixActorCoreClass>> m_Models;
    std::unique_ptr<HalixActorCoreClass::TextureList> m_ModelTextures;
    std::string m_ModelFolder;
};
