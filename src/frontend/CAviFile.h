#pragma once
// Reads an AVI file for the video texture: up to 5 audio and 5 video streams with their format blocks,
// decoded video frames by time, and the sound track through a multimedia stream object.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/MultiMediaStream.h"
#include "platform/video/Vfw.h"

class CAviFile {
public:
    static constexpr int kMaxStreams = 5;

    CAviFile();
    virtual ~CAviFile();
    CAviFile(const CAviFile&) = delete;
    CAviFile& operator=(const CAviFile&) = delete;

    bool Open(const char* path, bool withSound);
    void Close();
    bool OpenSound(const char* path);
    bool PlaySound();
    bool StopSound();
    bool BeginFrames(int video);
    bool EndFrames(int video);
    // A packed bitmap (40-byte header, then bottom-up rows) valid until the next request on the stream;
    // null for a bad index or a time after the stream's end.
    const uint8_t* GetFrame(int video, uint32_t milliseconds);
    const uint8_t* GetVideoFormat(int video) const;
    size_t GetVideoFormatSize(int video) const;
    int GetVideoStreamCount() const { return m_VideoCount; }
    int GetAudioStreamCount() const { return m_AudioCount; }
    bool IsSoundOn() const { return m_SoundOn != 0; }
    bool HasSoundStream() const { return m_pSoundStream != nullptr; }
    uint32_t GetEndTime(int video) const;

private:
    void Clear();
    void FindStreams();
    bool ReadAudioFormats();
    bool ReadVideoFormats();
    static bool ReadStreamFormat(PAVISTREAM stream, std::vector<uint8_t>& out);

    PAVIFILE m_pFile = nullptr;
    std::array<PAVISTREAM, kMaxStreams> m_AudioStreams{};
    int m_AudioCount = 0;
    std::array<PAVISTREAM, kMaxStreams> m_VideoStreams{};
    int m_VideoCount = 0;
    std::array<std::vector<uint8_t>, kMaxStreams> m_AudioFormats;
    std::array<std::vector<uint8_t>, kMaxStreams> m_VideoFormats;
    std::array<PGETFRAME, kMaxStreams> m_FrameReaders{};
    std::array<uint32_t, kMaxStreams> m_EndTimes{};
    int m_SoundOn = 0;
    IAMMultiMediaStream* m_pSoundStream = nullptr;
};
