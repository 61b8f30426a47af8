/*
 * Turns a sequence file into a list of texture handles and picks one of them by the clock. The
 * manager's Load builds a sequence and stores it under its name, Find hands out a plain pointer to
 * it, and a player given that pointer reads its frames on every GetCurrentFrame call. The manager
 * owns the sequences, so a player must not be used after the manager that holds its sequence is
 * gone.
 */
#include "render/HalixTextureSequenceManager.h"

#include <algorithm>
#include <cctype>

#include "core/ClientLog.h"
#include "core/GemFileSystem.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "core/PerformanceTime.h"
#include "render/Halix3DClass.h"

void HalixTextureSequence::Load(Halix3DClass* owner, const std::string& name, const std::string& folder) {
    m_Name = name;
    const std::string bitmaps = owner ? owner->GetBitmapsPath() : ".\\bitmaps";
    const std::string prefix = bitmaps + "\\" + folder + "\\";
    GemFileSystem& files = GemFileSystem::Get();
    GemFile* file = files.Open(prefix + name);
    // The sequence then has its name but no frames. The manager stores it all the same, so a later
    // Load of that name does not try the file again.
    if (!file) return;
    int32_t n = 0;
    files.ReadInt(file, &n);
    // Each name takes at least its 4-byte length: a count beyond that is not from this file.
    const long long remaining = files.GetSize(file) - files.Tell(file);
    // With 300 bytes left, a count of 100 needs at least 400 and is refused before any name is
    // read.
    if (n < 0 || n > kMaxFrames || static_cast<long long>(n) * 4 > remaining) {
        ClientLogOnce("sequence-count:" + prefix + name, "%s%s: frame count %d does not fit the file",
                      prefix.c_str(), name.c_str(), n);
        files.Close(file);
        return;
    }
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    for (int i = 0; i < n; ++i) {
        char frame[200];
        int required = 0;
        if (!files.ReadCString(file, frame, sizeof(frame), &required)) {
            ClientLogOnce("sequence-name:" + prefix + name, "%s%s: frame %d has no readable name",
                          prefix.c_str(), name.c_str(), i);
            // Frames read before the bad name are kept.
            break;
        }
        std::string path = prefix + frame;
        // Names that differ only in letter case become one path, so they ask the manager for the
        // same resource. The lambda takes unsigned char because tolower is undefined for negative
        // values.
        std::transform(path.begin(), path.end(), path.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        ResHandle handle = manager ? manager->FindHandle({path, 160, {}, 0}) : ResHandle::Null();
        if (handle.IsNull())
            HalixException(10, "texture creation failed!", "no function info", "Render/HalixTextureSequence",
                           82);
        m_Frames.push_back(handle);
    }
    // Counts the handles really stored, which can be fewer than the n in the file.
    m_FrameCount = static_cast<int>(m_Frames.size());
    files.Close(file);
}

void HalixTextureSequenceManager::Load(const std::string& name, const std::string& folder) {
    // The folder plays no part in the key: a name already loaded from one folder is not loaded
    // from another.
    if (m_Sequences.count(name)) return;
    auto sequence = std::make_unique<HalixTextureSequence>();
    sequence->Load(m_Owner, name, folder);
    m_Sequences.emplace(name, std::move(sequence));
}

HalixTextureSequence* HalixTextureSequenceManager::Find(const std::string& name) const {
    auto it = m_Sequences.find(name);
    return it == m_Sequences.end() ? nullptr : it->second.get();
}

void HalixTextureSequencePlayer::Init(HalixTextureSequence* sequence, int userValue) {
    m_Sequence = sequence;
    m_UserValue = userValue;
    m_StartTime = 0.0f;
    m_Started = false;
}

ResHandle& HalixTextureSequencePlayer::GetCurrentFrame(ResHandle& out) {
    if (!m_Sequence || m_Sequence->GetFrames().empty()) {
        out = ResHandle::Null();
        return out;
    }
    const std::vector<ResHandle>& frames = m_Sequence->GetFrames();
    const float now = static_cast<float>(GetPerformanceTime());
    if (!m_Started) {
        m_Started = true;
        m_StartTime = now;
        out = frames[0];
        return out;
    }
    const int count = static_cast<int>(frames.size());
    // With 4 frames, 0.6 after the start gives 2.4, so frame 2; 1.25 gives step 5, which wraps to
    // frame 1.
    const long long step = static_cast<long long>((now - m_StartTime) * static_cast<float>(count));
    // Adding count before the second remainder keeps the index in range when the clock reads
    // earlier than the start: step -1 of 4 gives frame 3.
    out = frames[static_cast<size_t>(((step % count) + count) % count)];
    return out;
}
