#include "anim/HalixCoreAnimation.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "anim/HalixAnimCommon.h"
#include "anim/HalixCoreBone.h"
#include "anim/HalixCoreSkeleton.h"
#include "anim/HalixCoreTrack.h"
#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"

namespace {
constexpr const char* kCoreAnimationSource = "Actor/coreanimation";
constexpr size_t kCoreKeyframeBytes = 32;
}  // namespace

HalixCoreAnimation::~HalixCoreAnimation() {
    ReleaseData();
}

bool HalixCoreAnimation::Create(ResHandle handle, const ResourceRequest& request) {
    if (!HalixResource::Create(handle, request)) {
        HalixException(8, request.path, "HalixCoreAnimation::Create", kCoreAnimationSource, __LINE__);
        return false;
    }
    m_AnimationName = request.text;
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    if (!manager || !manager->AddResource(handle, this)) return false;
    AddRef();
    return true;
}

void HalixCoreAnimation::Destroy() {
    ReleaseData();
    m_MaxKeyframes = 0;
    m_AnimationName.clear();
}

bool HalixCoreAnimation::Recreate() {
    std::lock_guard lock(m_Lock);
    EngineMemoryFile file;
    if (!file.Load(HalixResource::GetName())) {
        HalixException(10, "HalixCoreAnimation::Recreate", "no function info", kCoreAnimationSource,
                       __LINE__);
        return false;
    }
    const bool loaded = Load(&file, 0);
    file.Close();
    if (!loaded) return false;
    bindCoreBones();
    return true;
}

bool HalixCoreAnimation::IsUnloaded() {
    std::lock_guard lock(m_Lock);
    return m_Tracks.empty();
}

bool HalixCoreAnimation::ReleaseData() {
    for (auto& [name, track] : m_Tracks) delete track;
    m_Tracks.clear();
    return true;
}

bool HalixCoreAnimation::Load(EngineMemoryFile* file, int /*flag*/) {
    std::lock_guard lock(m_Lock);
    char magic[4] = {};
    if (!file->Read(magic, 4) || magic[0] != 'C' || magic[1] != 'A' || magic[2] != 'F' || magic[3] != 0) {
        ShowDamagedDataBox();
        HalixException(
            8,
            HalixResource::GetName() + " failed to load! - MAGIC : " + std::string(magic, strnlen(magic, 4)),
            "HalixCoreAnimation::Load", kCoreAnimationSource, __LINE__);
        return false;
    }
    uint32_t version = 0;
    float duration = 0.0f;
    if (!file->ReadUInt(&version) || version < 600 || version > 1200 || !file->ReadFloat(&duration) ||
        !(duration > 0.0f)) {
        HalixException(8, HalixResource::GetName() + " failed to load!", "HalixCoreAnimation::Load",
                       kCoreAnimationSource, __LINE__);
        return false;
    }
    m_Version = version;
    m_Duration = duration;
    int32_t extra = 0;
    file->ReadInt(&extra);
    m_ExtraValue = extra;
    int32_t count = 0;
    // A track takes at least its name length, keyframe count and one keyframe.
    if (!file->ReadInt(&count) || count <= 0) return false;
    if (count > file->Remaining() / static_cast<int>(8 + kCoreKeyframeBytes)) {
        ClientLogOnce("caf-count:" + HalixResource::GetName(), "animation %s: %d tracks do not fit the file",
                      HalixResource::GetName().c_str(), count);
        return false;
    }
    ReleaseData();
    m_MaxKeyframes = 0;
    ByteReader reader(file->GetData(), static_cast<size_t>(file->GetSize()));
    reader.Seek(static_cast<size_t>(file->GetPosition()));
    for (int32_t i = 0; i < count; ++i) {
        HalixCoreTrack* track = loadCoreTrack(reader);
        if (!track) {
            file->Seek(static_cast<int>(reader.Position()));
            Destroy();
            return false;
        }
        addCoreTrack(track);
    }
    file->Seek(static_cast<int>(reader.Position()));
    return true;
}

HalixCoreTrack* HalixCoreAnimation::loadCoreTrack(ByteReader& r) {
    std::string name;
    ReadModelString(r, name);
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    auto* track = manager ? manager->Take<HalixCoreTrack>(HalixResourceManager::kPoolCoreTrack) : nullptr;
    if (!track) {
        HalixException(8, "Invalid File Format", "HalixCoreAnimation::loadCoreTrack", kCoreAnimationSource,
                       __LINE__);
        return nullptr;
    }
    track->setCoreBoneId(name);
    const int32_t count = r.I32();
    if (!r.Ok() || count <= 0 || static_cast<uint64_t>(count) * kCoreKeyframeBytes > r.Remaining()) {
        HalixException(8, "Invalid File Format", "HalixCoreAnimation::loadCoreTrack", kCoreAnimationSource,
                       __LINE__);
        delete track;
        return nullptr;
    }
    std::vector<HalixCoreKeyframe>& keys = track->keyframes();
    // Eight little-endian floats each (time, translation, rotation), checked above as one run. Each is
    // copied into fresh room as it is appended: a resize would first fill the room with default keys.
    static_assert(std::endian::native == std::endian::little &&
                  sizeof(HalixCoreKeyframe) == kCoreKeyframeBytes);
    keys.clear();
    keys.reserve(static_cast<size_t>(count));
    const uint8_t* from = r.Current();
    for (int32_t k = 0; k < count; ++k, from += kCoreKeyframeBytes) {
        HalixCoreKeyframe key;
        std::memcpy(static_cast<void*>(&key), from, kCoreKeyframeBytes);
        keys.push_back(key);
    }
    r.Skip(static_cast<size_t>(count) * kCoreKeyframeBytes);
    track->setKeyframes(std::move(keys));
    return track;
}

bool HalixCoreAnimation::addCoreTrack(HalixCoreTrack* track) {
    auto [it, added] = m_Tracks.try_emplace(track->getBoneName(), track);
    if (!added) {
        HalixException(6, HalixResource::GetName() + " failed to load!", "HalixCoreAnimation::addCoreTrack",
                       kCoreAnimationSource, __LINE__);
        // The later track is used; the earlier one is not leaked.
        delete it->second;
        it->second = track;
    }
    if (track->getKeyframeCount() > m_MaxKeyframes) m_MaxKeyframes = track->getKeyframeCount();
    return true;
}

void HalixCoreAnimation::bindCoreBones() {
    if (!m_Skeleton) return;
    for (auto& [name, track] : m_Tracks) {
        if (const HalixCoreBone* bone = m_Skeleton->getCoreBoneByName(name)) {
            track->m_BoneId = static_cast<int16_t>(bone->m_Id);
            continue;
        }
        // Bound to no bone, so it never animates the root in its place.
        track->m_BoneId = -1;
        char body[1024];
        std::snprintf(body, sizeof body, "filename: %s ani:%s bone %s", HalixResource::GetName().c_str(),
                      m_AnimationName.c_str(), name.c_str());
        SendBugReport(0, "coreani setboneindex null", body);
    }
}

float HalixCoreAnimation::getTimeOfFrame(int frame) const {
    if (m_MaxKeyframes - 1 == 0) return 0.0f;
    return m_Duration / static_cast<float>(m_MaxKeyframes - 1) * static_cast<float>(frame);
}
