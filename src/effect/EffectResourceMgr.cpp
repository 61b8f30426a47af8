/*
 * Loads the effect models once and keeps the table that maps key pairs to picture handles.
 * Constructing the manager publishes it as the process-wide instance and loads the models, from
 * the pack or from the disk folder, both ending in LoadModel. Pictures are added later through
 * RegisterTexture, which looks up handles in the resource manager. The destructor destroys those
 * handles, and the base destructor then withdraws the instance pointer.
 */
#include "effect/EffectResourceMgr.h"

#include <set>

#include "core/ClientLog.h"
#include "core/GemFileSystem.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "platform/win32/FindFiles.h"
#include "render/Halix3DClass.h"

namespace {
constexpr const char* kSource = "EffectEngine/EffectResourceMgr.cpp";
constexpr const char* kPackFolder = "effect\\Bin\\";

void LowerAscii(std::string& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

// Expects a name already in lower case; a bare ".gbf" with nothing before it is refused.
bool EndsWithGbf(const std::string& lowerName) {
    static const std::string suffix = ".gbf";
    return lowerName.size() > suffix.size() &&
           lowerName.compare(lowerName.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string LastComponent(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string ModuleFolder() {
    Halix3DClass* engine = Halix3DClass::Get();
    return engine ? std::string(engine->GetModulePath()) : std::string(".");
}
}  // namespace

EffectResourceMgrBase::~EffectResourceMgrBase() {
    // Clears the pointer only if it still names this object, so a manager constructed later stays
    // published.
    if (s_pInstance == static_cast<void*>(this)) s_pInstance = nullptr;
}

EffectResourceMgr::EffectResourceMgr() {
    s_pInstance = this;
    Init();
}

EffectResourceMgr::~EffectResourceMgr() {
    // Two key pairs can name the same picture and so share one handle: destroy each handle once.
    std::set<ResHandle> destroyed;
    HalixResourceManager* resources = HalixResourceManager::GetInstance();
    for (const EffectTextureRecord& record : m_Textures)
        if (resources && destroyed.insert(record.handle).second) resources->DestroyResource(record.handle);
    m_Textures.clear();
    // The models were built with a reference to the texture list, so they go first. Left to the
    // members' own destruction, the list would go first, as it is declared after the models.
    m_Models.clear();
    m_ModelTextures.reset();
}

void EffectResourceMgr::Init() {
    // The list must exist before LoadModels runs, because LoadModel dereferences it for each
    // model.
    m_ModelTextures = std::make_unique<HalixActorCoreClass::TextureList>();
    LoadModels();
}

void EffectResourceMgr::LoadModels() {
    // Set for both sources: pack loading takes its entries from kPackFolder but still hands this
    // folder to the actor cores.
    m_ModelFolder = ModuleFolder() + "\\model\\effect";
    if (GemFileSystem::Get().UsesPacks())
        LoadModelsFromPack();
    else
        LoadModelsFromFolder();
    ClientLog("effects: %zu effect models under %s", m_Models.size(), m_ModelFolder.c_str());
}

void EffectResourceMgr::LoadModelsFromPack() {
    GemFileSystem& files = GemFileSystem::Get();
    GemPack* folder = files.OpenFolder(kPackFolder);
    if (!folder) return;
    if (const GemPackIndex* index = folder->Index()) {
        for (const GemIndexEntry& entry : index->Entries()) {
            if (entry.IsHidden()) continue;
            // ".gbf" anywhere in the entry's name makes a model ("a.gbf.bak" too); a program folder
            // whose name holds it must not make every entry one.
            if (entry.name.find(".gbf") == std::string::npos) continue;
            std::string path = m_ModelFolder + "\\" + entry.name;
            LowerAscii(path);
            // Only the file name becomes the key, so an entry "sub\A.gbf" is stored as "a.gbf".
            LoadModel(LastComponent(path));
        }
    }
    // Also reached when the folder has no index, so a folder that was opened is always closed.
    files.CloseFolder(folder);
}

void EffectResourceMgr::LoadModelsFromFolder() {
    std::vector<std::string> names;
    if (!win32::FindFiles(m_ModelFolder + "\\bin\\*.gbf", names)) return;
    for (std::string& name : names) {
        LowerAscii(name);
        // Windows wildcards with a three-letter extension can also match longer ones through short
        // file names, so the ending is checked again.
        if (EndsWithGbf(name)) LoadModel(name);
    }
}

void EffectResourceMgr::LoadModel(const std::string& name) {
    // The first model of a name wins; testing before emplace avoids building an actor core only to
    // discard it.
    if (m_Models.count(name)) return;
    m_Models.emplace(name,
                     std::make_unique<HalixActorCoreClass>(name, m_ModelFolder, *m_ModelTextures,
                                                           Halix3DClass::Get(), kResourceKind, false, 1, 1));
}

HalixActorCoreClass* EffectResourceMgr::FindModel(const std::string& name) const {
    auto it = m_Models.find(name);
    return it == m_Models.end() ? nullptr : it->second.get();
}

std::vector<std::string> EffectResourceMgr::GetModelNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_Models) names.push_back(entry.first);
    return names;
}

void EffectResourceMgr::RegisterTexture(std::string path, int32_t keyA, int32_t keyB) {
    if (!GetTextureHandle(keyA, keyB).IsNull()) return;
    LowerAscii(path);
    ResourceRequest lookup;
    lookup.path = path;
    lookup.kind = kResourceKind;
    lookup.loadMode = 1;
    HalixResourceManager* resources = HalixResourceManager::GetInstance();
    // A missing resource manager is treated like an unknown picture: the null handle leads to the
    // report below and no record is added.
    const ResHandle handle = resources ? resources->FindHandle(lookup) : ResHandle::Null();
    if (handle.IsNull()) {
        HalixException(0, "Invalid Handle res : " + path, "effect resources: ask the effect team", kSource,
                       285);
        return;
    }
    m_Textures.push_back({keyA, keyB, std::move(path), handle});
}

// A linear search. RegisterTexture runs it before adding, which keeps each key pair unique in the
// table.
ResHandle EffectResourceMgr::GetTextureHandle(int32_t keyA, int32_t keyB) const {
    for (const EffectTextureRecord& record : m_Textures)
        if (record.keyA == keyA && record.keyB == keyB) return record.handle;
    return ResHandle::Null();
}
