/*
 * Loads a skeletal animation from its file and keeps one track of keyframes per bone name. Load
 * checks the header, reads the tracks through loadCoreTrack into blocks sized beforehand, then
 * sorts the name table that HalixTrackTable::find searches. Tracks are tied to a skeleton by name
 * in bindCoreBones, which has to run again after each load, as Recreate does. Load, Recreate and
 * IsUnloaded hold m_Lock; ReleaseData, Destroy and bindCoreBones take no lock themselves.
 */
#include "anim/HalixCoreAnimation.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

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
    // Taken only once the manager has accepted the object, so the failure paths above have no
    // reference to give back.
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
    // Load locks m_Lock again on this same thread, so the mutex has to be a recursive one.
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
    // The table points into m_TrackStore, so it is emptied before the tracks are freed, and the
    // tracks go before the keyframes they were given.
    m_Tracks.m_Entries.clear();
    m_TrackStore.reset();
    m_KeyStore.reset();
    m_KeyRoom = m_KeysUsed = 0;
    m_CutKeys = {};
    return true;
}

bool HalixCoreAnimation::Load(EngineMemoryFile* file, int /*flag*/) {
    std::lock_guard lock(m_Lock);
    char magic[4] = {};
    if (!file->Read(magic, 4) || magic[0] != 'C' || magic[1] != 'A' || magic[2] != 'F' || magic[3] != 0) {
        ShowDamagedDataBox();
        // The magic has no terminating zero when all four bytes are set, so strnlen bounds the
        // text put into the report.
        HalixException(
            8,
            HalixResource::GetName() + " failed to load! - MAGIC : " + std::string(magic, strnlen(magic, 4)),
            "HalixCoreAnimation::Load", kCoreAnimationSource, __LINE__);
        return false;
    }
    uint32_t version = 0;
    float duration = 0.0f;
    // The duration test is a negated comparison so that NaN is refused along with zero and
    // negative values.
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
    // A track takes at least its name length, keyframe count and one keyframe; only the last one can be
    // cut short.
    if (!file->ReadInt(&count) || count <= 0) return false;
    // The least track is 4 + 4 + 32 = 40 bytes. With 100 bytes left, 100 / 40 + 1 allows 3 tracks
    // and a count of 4 is refused, which keeps a broken count from driving the allocations below.
    if (count > file->Remaining() / static_cast<int>(8 + kCoreKeyframeBytes) + 1) {
        ClientLogOnce("caf-count:" + HalixResource::GetName(), "animation %s: %d tracks do not fit the file",
                      HalixResource::GetName().c_str(), count);
        return false;
    }
    // Old tracks are dropped only here, after the header and count have passed, so an earlier
    // failure leaves them in place.
    ReleaseData();
    m_MaxKeyframes = 0;
    // The reader works on the file's own buffer from its current position; the file is moved to
    // the reader's position afterwards, on failure as well.
    ByteReader reader(file->GetData(), static_cast<size_t>(file->GetSize()));
    reader.Seek(static_cast<size_t>(file->GetPosition()));
    // Both blocks are bounded by the rest of the file: the track count was checked against it above,
    // and no track's keyframes can take more than the bytes left.
    m_TrackStore = std::make_unique<HalixCoreTrack[]>(static_cast<size_t>(count));
    // Whole keyframes that fit in the rest of the file, names and counts included, so it is an
    // upper bound: 1000 bytes give room for 31.
    m_KeyRoom = reader.Remaining() / kCoreKeyframeBytes;
    m_KeyStore = std::make_unique_for_overwrite<std::byte[]>(m_KeyRoom * kCoreKeyframeBytes);
    m_Tracks.m_Entries.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // The array never grows, so the address filed in the table below stays valid until
        // ReleaseData.
        HalixCoreTrack& track = m_TrackStore[static_cast<size_t>(i)];
        if (!loadCoreTrack(reader, track)) {
            file->Seek(static_cast<int>(reader.Position()));
            // Drops the tracks read so far, so a failed load leaves the animation empty and
            // IsUnloaded reports true.
            Destroy();
            return false;
        }
        m_Tracks.m_Entries.emplace_back(track.getBoneName(), &track);
        if (track.getKeyframeCount() > m_MaxKeyframes) m_MaxKeyframes = track.getKeyframeCount();
    }
    file->Seek(static_cast<int>(reader.Position()));

    // Filed by name; of two tracks of one bone the later in the file is used (reported).
    std::vector<HalixTrackTable::Entry>& entries = m_Tracks.m_Entries;
    // Stable, so tracks of the same name stay in file order and the last of a run is the latest.
    // The order must match the one find searches by.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return HalixBoneNameLess{}(a.first, b.first); });
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Only the last entry of a run is kept: arm (first), arm (second), leg becomes arm
        // (second), leg. The skipped track stays in m_TrackStore but can't be found.
        if (i + 1 < entries.size() && entries[i + 1].first == entries[i].first) {
            HalixException(6, HalixResource::GetName() + " failed to load!",
                           "HalixCoreAnimation::addCoreTrack", kCoreAnimationSource, __LINE__);
            continue;
        }
        entries[kept++] = entries[i];
    }
    entries.resize(kept);
    return true;
}

bool HalixCoreAnimation::loadCoreTrack(ByteReader& r, HalixCoreTrack& track) {
    std::string_view name;
    // The result isn't tested here because a failed read marks the reader, and the r.Ok() checks
    // below catch it.
    ReadModelString(r, name);
    track.setCoreBoneId(name);
    const int32_t count = r.I32();
    // A file that ends inside the keyframes keeps the track: its keyframes from the cut on hold the last
    // whole one (zero when none is whole). Far more keyframes than the file holds is no cut but a broken
    // count.
    constexpr size_t kKeyframesBeyondTheFile = 4096;
    // With a count of 10 and 200 bytes left, 200 / 32 gives 6 whole keyframes; the 4 that are
    // short count as a cut, well within the limit.
    const size_t whole =
        r.Ok() && count > 0 ? std::min(static_cast<size_t>(count), r.Remaining() / kCoreKeyframeBytes) : 0;
    if (!r.Ok() || count <= 0 || static_cast<size_t>(count) - whole > kKeyframesBeyondTheFile ||
        whole > m_KeyRoom - m_KeysUsed) {
        HalixException(8, "Invalid File Format", "HalixCoreAnimation::loadCoreTrack", kCoreAnimationSource,
                       __LINE__);
        return false;
    }
    if (whole < static_cast<size_t>(count)) {
        ClientLogOnce("caf-cut:" + HalixResource::GetName(), "animation %s ends inside the keyframes of %s",
                      HalixResource::GetName().c_str(), track.getBoneName().c_str());
        m_CutKeys.assign(static_cast<size_t>(count), HalixCoreKeyframe{});
        std::memcpy(static_cast<void*>(m_CutKeys.data()), r.Current(), whole * kCoreKeyframeBytes);
        // Using up the rest makes any further track fail its read, so m_CutKeys serves one track
        // per load and is never overwritten under it.
        r.Skip(r.Remaining());
        // With no whole keyframe, whole - 1 would wrap around; the zeroed keyframes from assign
        // are then kept.
        if (whole > 0)
            std::fill(m_CutKeys.begin() + static_cast<std::ptrdiff_t>(whole), m_CutKeys.end(),
                      m_CutKeys[whole - 1]);
        track.setKeyframes(m_CutKeys);
        return true;
    }
    // Eight little-endian floats each (time, translation, rotation), checked above as one run and copied
    // as one into the animation's block, where they become the track's keyframes.
    static_assert(std::endian::native == std::endian::little &&
                  sizeof(HalixCoreKeyframe) == kCoreKeyframeBytes);
    const size_t bytes = static_cast<size_t>(count) * kCoreKeyframeBytes;
    // Tracks are packed one after another: if 10 keyframes are used, this one starts at byte 320.
    // The room check above keeps the copy inside the block.
    std::byte* to = m_KeyStore.get() + m_KeysUsed * kCoreKeyframeBytes;
    std::memcpy(to, r.Current(), bytes);
    r.Skip(bytes);
    m_KeysUsed += static_cast<size_t>(count);
    track.setKeyframes(
        {std::launder(reinterpret_cast<const HalixCoreKeyframe*>(to)), static_cast<size_t>(count)});
    return true;
}

void HalixCoreAnimation::bindCoreBones() {
    // Without a skeleton the tracks are left as they are, so a caller that sets one later has to
    // bind again.
    if (!m_Skeleton) return;
    for (const HalixTrackTable::Entry& entry : m_Tracks) {
        HalixCoreTrack* track = entry.second;
        if (const HalixCoreBone* bone = m_Skeleton->getCoreBoneByName(track->getBoneName())) {
            track->m_BoneId = static_cast<int16_t>(bone->m_Id);
            continue;
        }
        // Bound to no bone, so it never animates the root in its place.
        track->m_BoneId = -1;
        char body[1024];
        std::snprintf(body, sizeof body, "filename: %s ani:%s bone %s", HalixResource::GetName().c_str(),
                      m_AnimationName.c_str(), track->getBoneName().c_str());
        SendBugReport(0, "coreani setboneindex null", body);
    }
}

HalixCoreTrack* HalixTrackTable::find(std::string_view name) const {
    // lower_bound gives the first name not less than the one sought, which may be a different
    // bone, hence the equality test.
    auto it =
        std::lower_bound(m_Entries.begin(), m_Entries.end(), name,
                         [](const Entry& e, std::string_view n) { return HalixBoneNameLess{}(e.first, n); });
    return it != m_Entries.end() && it->first == name ? it->second : nullptr;
}

float HalixCoreAnimation::getTimeOfFrame(int frame) const {
    // A single keyframe spans no interval, and the division below would be by zero.
    if (m_MaxKeyframes - 1 == 0) return 0.0f;
    // Frames are spread evenly by the longest track, without reading keyframe times: a duration of
    // 2 with 5 keyframes gives 0.5 a frame, so frame 3 is at 1.5. The frame isn't clamped.
    return m_Duration / static_cast<float>(m_MaxKeyframes - 1) * static_cast<float>(frame);
}
