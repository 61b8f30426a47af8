/*
 * Manages a sound file as an engine resource: Create records its name, size and 3D flag and hands
 * it to the resource manager, and Load later opens it through WaveFileReader and fills a buffer
 * description from it. m_pReader carries the state: while it is set the resource counts as loaded,
 * and m_Desc.format points to data it owns. Destroy drops both together, and Load calls it first,
 * so each load starts from nothing.
 */
#include "sound/ESound.h"

#include <cstdio>
#include <new>

#include "core/EngineMemoryFile.h"
#include "core/HalixResFactory.h"
#include "core/HalixResourceManager.h"
#include "platform/win32/Paths.h"
#include "sound/SoundErrorReport.h"

namespace {
constexpr const char* kSource = "Render/ESound";
}

ESound::ESound() = default;

ESound::~ESound() {
    Destroy();
}

void ESound::RegisterWithFactory() {
    HalixResFactory::RegisterCategory(
        kCategory, [] { return std::make_unique<HalixNewCategoryFactory<ESound>>(kCategory); });
}

bool ESound::Create(ResHandle handle, const ResourceRequest& request) {
    SetName(request.path);
    m_3D = request.loadMode != 0;
    FILE* file = win32::OpenRegularFile(request.path);
    if (!file) return false;
    // The file is opened only to be measured. A failed seek gives -1, the same as a failed ftell,
    // and Create then fails.
    long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    std::fclose(file);
    if (size < 0) return false;
    SetSize(static_cast<uint32_t>(size > 0xFFFFFFFFL ? 0xFFFFFFFFL : size));
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    return manager && manager->AddResource(handle, this);
}

void ESound::Destroy() {
    // LoadWave fills the description only after storing a reader, so without one there is nothing
    // to reset.
    if (!m_pReader) return;
    m_pReader->Close();
    m_pReader.reset();
    m_Desc = SoundBufferDesc{};
}

void ESound::Report(uint32_t code, const char* what, int line) const {
    ReportSoundError({code, GetName() + what, kSource, line});
}

HRESULT ESound::LoadWave() {
    std::unique_ptr<WaveFileReader> reader(new (std::nothrow) WaveFileReader);
    if (!reader) {
        Report(static_cast<uint32_t>(E_OUTOFMEMORY), " failed to allocation!", __LINE__);
        return E_OUTOFMEMORY;
    }
    // A failed load keeps its reader: the resource no longer counts as empty, so it is not read (and
    // reported) again until it is unloaded; its description stays unfilled.
    m_pReader = std::move(reader);
    WaveFileReader* open = m_pReader.get();
    HRESULT hr = open->Open(GetName().c_str(), nullptr, WaveFileReader::kRead);
    if (hr == E_INVALIDARG) {
        Report(static_cast<uint32_t>(E_INVALIDARG), " failed to read!", __LINE__);
        return hr;
    }
    if (hr == E_FAIL) {
        Report(static_cast<uint32_t>(E_FAIL), " failed to load!", __LINE__);
        return hr;
    }
    // Any other result, even a success code that is not S_OK, becomes E_FAIL here, and so does a
    // file that opens without sound data.
    if (hr != S_OK || open->GetDataSize() == 0) {
        Report(static_cast<uint32_t>(E_FAIL), " is blank!", __LINE__);
        return E_FAIL;
    }
    m_Desc = SoundBufferDesc{};
    m_Desc.flags = m_3D ? kFlag3D : 0;
    m_Desc.bytes = open->GetDataSize();
    m_Desc.format = open->GetFormat();
    return S_OK;
}

bool ESound::Load(EngineMemoryFile* /*file*/, int /*flag*/) {
    std::lock_guard lock(m_Lock);
    Destroy();
    return LoadWave() == S_OK;
}

bool ESound::Recreate() {
    // Load takes m_Lock again on this thread, so the lock has to be one its holder can take twice.
    std::lock_guard lock(m_Lock);
    EngineMemoryFile unused;
    return Load(&unused, 0);
}

bool ESound::Unload() {
    std::lock_guard lock(m_Lock);
    Destroy();
    return true;
}

bool ESound::Evict() {
    return Unload();
}

bool ESound::IsUnloaded() {
    std::lock_guard lock(m_Lock);
    return !m_pReader;
}
