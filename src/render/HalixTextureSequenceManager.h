#pragma once
// Animated textures: a sequence file lists frame texture files; each sequence is loaded once by
// name and a player gives the frame of the moment, the whole sequence once a second.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ResHandle.h"

class Halix3DClass;

class HalixTextureSequence {
public:
    static constexpr int kMaxFrames = 4096;

    // bitmaps\folder\name: a frame count, then the frame file names (length-prefixed).
    void Load(Halix3DClass* owner, const std::string& name, const std::string& folder);

    const std::string& GetName() const { return m_Name; }
    int GetFrameCount() const { return m_FrameCount; }
    const std::vector<ResHandle>& GetFrames() const { return m_Frames; }

private:
    std::string m_Name;
    int m_FrameCount = 0;
    std::vector<ResHandle> m_Frames;
};

class HalixTextureSequenceManager {
public:
    explicit HalixTextureSequenceManager(Halix3DClass* owner) : m_Owner(owner) {}
    // Loads name once; a name already loaded is kept as it is.
    void Load(const std::string& name, const std::string& folder);
    HalixTextureSequence* Find(const std::string& name) const;

private:
    std::map<std::string, std::unique_ptr<HalixTextureSequence>> m_Sequences;
    Halix3DClass* m_Owner;
};

class HalixTextureSequencePlayer {
public:
    HalixTextureSequencePlayer() = default;
    HalixTextureSequencePlayer(HalixTextureSequence* sequence, int userValue) { Init(sequence, userValue); }
    void Init(HalixTextureSequence* sequence, int userValue);
    // The frame to show now; the first call starts the player. A sequence without frames gives the
    // null handle.
    ResHandle& GetCurrentFrame(ResHandle& out);
    int GetUserValue() const { return m_UserValue; }

private:
    HalixTextureSequence* m_Sequence = nullptr;
    float m_StartTime = 0.0f;
    int m_UserValue = 0;
    bool m_Started = false;  // a start at clock time 0.0 is a start too
};
