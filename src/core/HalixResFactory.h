#pragma once
// Turns file names into resource handles. The category comes from the file's extension; the
// category's factory finds the handle already given to the name or makes the resource. The
// classes behind the categories belong to later subsystems, which register their factories here.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/HalixException.h"
#include "core/HalixResource.h"
#include "core/HalixResourceManager.h"
#include "core/ResHandle.h"

class HalixCategoryFactory {
public:
    static constexpr int kNameMaps = 17;

    explicit HalixCategoryFactory(int category) : m_Category(category), m_Names(kNameMaps) {}
    virtual ~HalixCategoryFactory() = default;
    HalixCategoryFactory(const HalixCategoryFactory&) = delete;
    HalixCategoryFactory& operator=(const HalixCategoryFactory&) = delete;

    virtual int GetCategory() const { return m_Category; }
    // Makes the resource and registers `name` for it; the null handle when it cannot.
    virtual ResHandle Create(int kind, const ResourceRequest& request, const std::string& name);
    virtual void Unregister(ResHandle handle);
    virtual ResHandle FindHandle(int kind, const std::string& name);
    virtual void Register(ResHandle handle, int kind, const std::string& name);

    // Kind code 10, 20, ..., 160 to its name map; any other code is reported and uses map 0.
    static int MapIndexOfKind(int kind);

protected:
    ResHandle NextHandle(int kind);
    // Gives the object its handle and creates it; on failure the object is destroyed and deleted.
    ResHandle CreateObject(HalixResource* object, int kind, const ResourceRequest& request,
                           const std::string& name);
    // The source line the engine reports for this category's "not ready res manager".
    int NotReadyLine() const;

private:
    int m_Category;
    std::vector<std::map<std::string, ResHandle>> m_Names;
    int m_NextSerial = 0x0FFFFFFF;
    std::mutex m_Lock;
};

// A category whose objects come from one of the resource manager's object pools.
template <class T>
class HalixPooledCategoryFactory : public HalixCategoryFactory {
public:
    HalixPooledCategoryFactory(int category, int pool) : HalixCategoryFactory(category), m_Pool(pool) {}

    ResHandle Create(int kind, const ResourceRequest& request, const std::string& name) override;

protected:
    // Called on the object before it is created (textures are given their renderer here).
    virtual void Prepare(T* /*object*/) {}

private:
    int m_Pool;
};

// A category whose objects are new ones (sounds).
template <class T>
class HalixNewCategoryFactory : public HalixCategoryFactory {
public:
    explicit HalixNewCategoryFactory(int category) : HalixCategoryFactory(category) {}
    ResHandle Create(int kind, const ResourceRequest& request, const std::string& name) override;
};

class HalixResFactory {
public:
    using FactoryMaker = std::function<std::unique_ptr<HalixCategoryFactory>()>;

    HalixResFactory();
    ~HalixResFactory();
    HalixResFactory(const HalixResFactory&) = delete;
    HalixResFactory& operator=(const HalixResFactory&) = delete;

    // Registers the factory of a category (10 skeletons, 20 meshes, 30 animations, 50 textures,
    // 60 samples, 70 streams) for every factory made from now on and for the live one.
    static void RegisterCategory(int category, FactoryMaker maker);
    static void UnregisterCategory(int category);

    ResHandle GetHandle(const ResourceRequest& request);
    ResHandle GetHandleForKey(const ResourceRequest& request, const std::string& key);
    void RegisterName(ResHandle handle, const std::string& path);
    std::string GetName(ResHandle handle);
    void RemoveName(ResHandle handle);
    void Unregister(ResHandle handle);
    // Bare file name and category; 90 for a name without a known extension.
    void Classify(const std::string& path, std::string& name, int& category);

    static constexpr int kInvalidCategory = 90;

private:
    ResHandle GetHandleFor(const ResourceRequest& request, const std::string* key);
    void Install(int category, std::unique_ptr<HalixCategoryFactory> factory);

    std::map<int, std::unique_ptr<HalixCategoryFactory>> m_Factories;
    std::map<int, std::map<ResHandle, std::pair<ResHandle, std::string>>> m_Names;
    std::map<std::string, int> m_Prefixes;
    std::map<std::string, int> m_Extensions;
    std::mutex m_Lock;  // guards m_Names and m_Factories
};

// ---- templates ----

template <class T>
ResHandle HalixPooledCategoryFactory<T>::Create(int kind, const ResourceRequest& request,
                                                const std::string& name) {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    if (!manager) {
        HalixException(10, "not ready res manager", "no function info", "Actor/HalixResFactory",
                       NotReadyLine());
        return ResHandle::Null();
    }
    T* object = manager->template Take<T>(m_Pool);
    if (!object) return ResHandle::Null();
    Prepare(object);
    return CreateObject(object, kind, request, name);
}

template <class T>
ResHandle HalixNewCategoryFactory<T>::Create(int kind, const ResourceRequest& request,
                                             const std::string& name) {
    if (!HalixResourceManager::GetInstance())
        HalixException(10, "not ready res manager", "no function info", "Actor/HalixResFactory",
                       NotReadyLine());
    return CreateObject(new T(), kind, request, name);
}
