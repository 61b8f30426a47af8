/*
 * Keeps a sound effect as an FMOD sample: Create stores the name, the 3D choice and the file size,
 * and Load makes the sample from bytes in memory or from the file name. m_Sample is the whole
 * loaded state: IsUnloaded tests it, Load does nothing once it is set, and Destroy frees and
 * clears it.
 */
#include "sound/HalixSoundSample.h"

#include <memory>

#include "core/EngineMemoryFile.h"
#include "core/GemFileSystem.h"
#include "core/HalixResFactory.h"
#include "core/HalixResourceManager.h"

HalixSoundSample::~HalixSoundSample() {
    Destroy();
}

void HalixSoundSample::RegisterWithFactory() {
    HalixResFactory::RegisterCategory(
        60, [] { return std::make_unique<HalixNewCategoryFactory<HalixSoundSample>>(60); });
}

bool HalixSoundSample::Create(ResHandle handle, const ResourceRequest& request) {
    SetName(request.path);
    m_Is3D = request.loadMode == kLoad3D;
    GemFileSystem& files = GemFileSystem::Get();
    GemFile* file = files.Open(request.path);
    if (!file) return false;
    long long size = files.GetSize(file);
    files.Close(file);
    // The budgets cannot count a file beyond 50 MB. An empty one is a sample that will not load.
    if (size < 0 || size > kMaxFileSize) return false;
    SetSize(static_cast<uint32_t>(size));
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    return manager && manager->AddResource(handle, this);
}

void HalixSoundSample::Destroy() {
    if (!m_Sample) return;
    FSOUND_Sample_Free(m_Sample);
    m_Sample = nullptr;
}

bool HalixSoundSample::LoadFrom(const char* source, unsigned mode, int length) {
    // A load gets up to three tries in a row. m_Sample is set only by one that succeeds, so a
    // failure leaves the resource unloaded.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_FREE, source, mode, 0, length)) {
            m_Sample = sample;
            return true;
        }
    }
    FSOUND_Sample_Free(nullptr);
    return false;
}

bool HalixSoundSample::Load(EngineMemoryFile* file, int /*flag*/) {
    // Loading over an existing sample would lose the pointer needed to free it, so a loaded
    // resource just reports success.
    if (m_Sample) return true;
    if (file && file->GetData() && file->GetSize() > 0)
        return LoadFrom(reinterpret_cast<const char*>(file->GetData()), m_Is3D ? kMemory3D : kMemory2D,
                        file->GetSize());
    return LoadFrom(GetName().c_str(), m_Is3D ? kFile3D : kFile2D, 0);
}

bool HalixSoundSample::Recreate() {
    std::lock_guard lock(m_Lock);
    // With packs on a file may have no path of its own: its bytes are handed over from memory.
    if (!GemFileSystem::Get().UsesPacks()) return Load(nullptr, 0);
    EngineMemoryFile memory;
    if (!memory.Load(GetName())) return false;
    bool loaded = Load(&memory, 0);
    // Closed only after Load has returned, because Load reads the bytes this object holds.
    memory.Close();
    return loaded;
}

bool HalixSoundSample::IsUnloaded() {
    std::lock_guard lock(m_Lock);
    return m_Sample == nullptr;
}
