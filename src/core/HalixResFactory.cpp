/*
 * Gives each resource name a handle per kind and creates the resource behind it on the first
 * request. HalixResFactory picks a category from the file extension, then that category's factory
 * looks the name up in the map for the kind or makes a new object. Two tables must stay in step:
 * the category factory maps name to handle, and HalixResFactory maps handle back to name. Removing
 * a resource therefore needs Unregister before RemoveName, because Unregister gets the name from
 * the second table. Makers sit in a process-wide registry, so they can be registered before a
 * HalixResFactory exists.
 */
#include "core/HalixResFactory.h"

#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "core/HalixLog.h"

namespace {
constexpr const char* kResFactorySource = "Actor/HalixResFactory";

std::mutex g_RegistryLock;
// Built on the first call, so a static initialiser in another source file can register a maker
// whatever the order of initialisation.
std::map<int, HalixResFactory::FactoryMaker>& Registry() {
    static std::map<int, HalixResFactory::FactoryMaker> makers;
    return makers;
}
}  // namespace

// ---- category factory ----

int HalixCategoryFactory::MapIndexOfKind(int kind) {
    // Kind 10 gives map 0, 50 gives 4 and 160 gives 15. Kinds such as 55 or 170 are reported and
    // then share map 0 with kind 10.
    if (kind >= 10 && kind <= 160 && kind % 10 == 0) return kind / 10 - 1;
    HalixException(10, "Invalid Category", "no function info", kResFactorySource, 94);
    return 0;
}

int HalixCategoryFactory::NotReadyLine() const {
    switch (m_Category) {
        case 10:
            return 203;
        case 20:
            return 236;
        case 30:
            return 270;
        case 50:
            return 327;
        case 60:
            return 357;
        case 70:
            return 390;
        default:
            return 0;
    }
}

ResHandle HalixCategoryFactory::Create(int, const ResourceRequest&, const std::string&) {
    return ResHandle::Null();
}

ResHandle HalixCategoryFactory::NextHandle(int kind) {
    std::lock_guard lock(m_Lock);
    // Serials count down, so the first handle gets 0x0FFFFFFE. Category 50 with kind 20 gives the
    // type word 0x00320014; the mask keeps a wide kind out of the category bits.
    --m_NextSerial;
    return ResHandle{static_cast<uint32_t>(GetCategory()) << 16 | (static_cast<uint32_t>(kind) & 0xFFFF),
                     static_cast<uint32_t>(m_NextSerial)};
}

ResHandle HalixCategoryFactory::CreateObject(HalixResource* object, int kind, const ResourceRequest& request,
                                             const std::string& name) {
    ResHandle handle = NextHandle(kind);
    if (!object->Create(handle, request)) {
        if (HalixLog* log = HalixLog::GetInstance())
            log->Print(
                GetCategory() == 10 ? "resource %s creation failed \n" : "resource %s  creation failed \n",
                request.path.c_str());
        // A failed object does not go back to its pool.
        object->Destroy();
        // Pooled and new objects both end in delete, so a pool's maker has to allocate with new.
        delete object;
        return ResHandle::Null();
    }
    // Registered only after Create has succeeded, so a failed object leaves no name behind for
    // FindHandle to return.
    Register(handle, kind, name);
    return handle;
}

ResHandle HalixCategoryFactory::FindHandle(int kind, const std::string& name) {
    int index = MapIndexOfKind(kind);
    std::lock_guard lock(m_Lock);
    auto& names = m_Names[static_cast<size_t>(index)];
    auto it = names.find(name);
    return it == names.end() ? ResHandle::Null() : it->second;
}

void HalixCategoryFactory::Register(ResHandle handle, int kind, const std::string& name) {
    int index = MapIndexOfKind(kind);
    std::lock_guard lock(m_Lock);
    // emplace keeps the first handle when the name is already in the map.
    m_Names[static_cast<size_t>(index)].emplace(name, handle);
}

void HalixCategoryFactory::Unregister(ResHandle handle) {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    // Fetched before m_Lock is taken. Creation through the manager locks the manager first and
    // this factory second; asking for the name under m_Lock would reverse that order and could
    // deadlock.
    std::string name = manager ? manager->GetResourceName(handle) : std::string();
    int index = MapIndexOfKind(static_cast<int>(handle.Kind()));
    std::lock_guard lock(m_Lock);
    auto& names = m_Names[static_cast<size_t>(index)];
    auto it = names.find(name);
    if (it == names.end()) {
        HalixException(10, name + "not exist!", "no function info", kResFactorySource, 174);
        return;
    }
    names.erase(it);
}

// ---- factory ----

HalixResFactory::HalixResFactory() {
    m_Prefixes = {{"w", 10}, {"c", 20}, {"m", 30}, {"n", 40}, {"i", 50}, {"e", 160}};
    m_Extensions = {{"gsf", 10}, {"gmf", 20}, {"gaf", 30}, {"gtx", 50}, {"wav", 60}, {"mp3", 70}};
    std::lock_guard lock(g_RegistryLock);
    // Makers run under g_RegistryLock here, so one that calls RegisterCategory or
    // UnregisterCategory would deadlock. A maker that returns null leaves its category without a
    // factory.
    for (auto& [category, maker] : Registry())
        if (auto f = maker()) m_Factories.emplace(category, std::move(f));
}

HalixResFactory::~HalixResFactory() = default;

void HalixResFactory::RegisterCategory(int category, FactoryMaker maker) {
    {
        std::lock_guard lock(g_RegistryLock);
        Registry()[category] = maker;
    }
    if (HalixResourceManager* manager = HalixResourceManager::GetInstance())
        if (HalixResFactory* live = manager->GetFactory()) live->Install(category, maker());
}

void HalixResFactory::UnregisterCategory(int category) {
    std::lock_guard lock(g_RegistryLock);
    // Affects only factories built later; a live HalixResFactory keeps the category factory it has
    // installed.
    Registry().erase(category);
}

void HalixResFactory::Install(int category, std::unique_ptr<HalixCategoryFactory> factory) {
    if (!factory) return;
    std::lock_guard lock(m_Lock);
    // A factory in use is never replaced: handles and names live in it.
    m_Factories.emplace(category, std::move(factory));
}

void HalixResFactory::Classify(const std::string& path, std::string& name, int& category) {
    // "ui/icon.big.gtx" gives the name "icon.big.gtx" and category 50. The extension match is
    // case-sensitive, and the name is filled in even when the category ends up as 90.
    size_t sep = path.find_last_of("\\/");
    name = sep == std::string::npos ? path : path.substr(sep + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        auto it = m_Extensions.find(name.substr(dot + 1));
        if (it != m_Extensions.end()) {
            category = it->second;
            return;
        }
    }
    HalixException(10, "Invalid File Name : " + path, "no function info", kResFactorySource, 580);
    category = kInvalidCategory;
}

ResHandle HalixResFactory::GetHandleFor(const ResourceRequest& request, const std::string* key) {
    std::string name;
    int category = 0;
    Classify(request.path, name, category);
    HalixCategoryFactory* f = nullptr;
    {
        // The pointer stays valid after the unlock because Install does not replace an entry. The
        // lock has to be free again by the time RegisterName takes it below.
        std::lock_guard lock(m_Lock);
        auto it = m_Factories.find(category);
        if (it != m_Factories.end()) f = it->second.get();
    }
    if (!f) {
        if (category != kInvalidCategory)
            ClientLogOnce("resfactory-category:" + std::to_string(category),
                          "no resource factory for category %d (%s)", category, request.path.c_str());
        return ResHandle::Null();
    }
    const std::string& lookup = key ? *key : name;
    ResHandle handle = f->FindHandle(request.kind, lookup);
    if (!handle.IsNull()) {
        // A released mesh or animation is loaded again when it is asked for by name.
        if (category == 20 || category == 30)
            if (HalixResourceManager* manager = HalixResourceManager::GetInstance())
                manager->FindOrReloadResource(handle);
        return handle;
    }
    handle = f->Create(request.kind, request, lookup);
    if (handle.IsNull()) return handle;
    // The category factory can already find the handle by name; this record gives the way back
    // from handle to name.
    RegisterName(handle, lookup);
    return handle;
}

ResHandle HalixResFactory::GetHandle(const ResourceRequest& request) {
    return GetHandleFor(request, nullptr);
}

ResHandle HalixResFactory::GetHandleForKey(const ResourceRequest& request, const std::string& key) {
    return GetHandleFor(request, &key);
}

void HalixResFactory::RegisterName(ResHandle handle, const std::string& path) {
    std::lock_guard lock(m_Lock);
    m_Names[static_cast<int>(handle.Category())].emplace(handle, std::make_pair(handle, path));
}

std::string HalixResFactory::GetName(ResHandle handle) {
    std::lock_guard lock(m_Lock);
    auto c = m_Names.find(static_cast<int>(handle.Category()));
    if (c == m_Names.end()) return {};
    auto it = c->second.find(handle);
    return it == c->second.end() ? std::string() : it->second.second;
}

void HalixResFactory::RemoveName(ResHandle handle) {
    std::lock_guard lock(m_Lock);
    auto c = m_Names.find(static_cast<int>(handle.Category()));
    if (c != m_Names.end()) c->second.erase(handle);
}

void HalixResFactory::Unregister(ResHandle handle) {
    HalixCategoryFactory* f = nullptr;
    {
        // The lock must be dropped before f->Unregister, which comes back through the manager to
        // GetName and would block on this same non-recursive mutex.
        std::lock_guard lock(m_Lock);
        auto it = m_Factories.find(static_cast<int>(handle.Category()));
        if (it != m_Factories.end()) f = it->second.get();
    }
    if (f) f->Unregister(handle);
}
