/*
 * Opens an AVI file through the Video for Windows API, keeps the format block of each stream it
 * finds and decodes video frames by time, while a separate multimedia stream object plays the
 * sound from the same path. Open comes first; BeginFrames must then succeed for a video stream
 * before GetFrame returns anything for it, and EndFrames ends that reader. The two stream counts
 * set how many slots of the fixed arrays are in use.
 */
#include "frontend/CAviFile.h"

#include "platform/ime/Imm.h"
#include "platform/win32/CodePage.h"
#include "ui/FontClass.h"

CAviFile::CAviFile() {
    // Pairs with AVIFileExit in the destructor; the AVI library has to be started before a file is
    // opened.
    AVIFileInit();
    Clear();
}

CAviFile::~CAviFile() {
    // Readers left open by the caller are ended here so nothing leaks.
    for (PGETFRAME& reader : m_FrameReaders) {
        // Readers are closed before Close releases the streams they decode from.
        if (reader) AVIStreamGetFrameClose(reader);
        reader = nullptr;
    }
    Close();
    AVIFileExit();
}

// Releases nothing. Close has to let go of the file, streams and sound object first, because their
// pointers are lost here.
void CAviFile::Clear() {
    m_pFile = nullptr;
    m_AudioStreams.fill(nullptr);
    m_VideoStreams.fill(nullptr);
    m_AudioCount = 0;
    m_VideoCount = 0;
    for (auto& format : m_AudioFormats) format.clear();
    for (auto& format : m_VideoFormats) format.clear();
    m_EndTimes.fill(0);
    m_SoundOn = 0;
    m_pSoundStream = nullptr;
}

bool CAviFile::Open(const char* path, bool withSound) {
    m_SoundOn = withSound ? 1 : 0;
    if (AVIFileOpenA(&m_pFile, path, OF_READ, nullptr) != AVIERR_OK) {
        // Leaves no half-opened handle behind for Close to release.
        m_pFile = nullptr;
        return false;
    }
    FindStreams();
    if (!ReadAudioFormats() || !ReadVideoFormats()) {
        // Gives back the file and the streams already found, so a failed opening holds none of
        // them.
        Close();
        return false;
    }
    // The result is dropped on purpose of the return value: a film whose sound cannot be opened
    // still opens and shows its pictures.
    if (m_SoundOn) OpenSound(path);
    return true;
}

void CAviFile::FindStreams() {
    // The count is both the next free slot and the number of the stream asked for. With two audio
    // streams, requests 0 and 1 succeed, request 2 fails and the count stays 2, so Close releases
    // just the slots that were filled.
    while (m_AudioCount < kMaxStreams && AVIFileGetStream(m_pFile, &m_AudioStreams[m_AudioCount],
                                                          streamtypeAUDIO, m_AudioCount) == AVIERR_OK)
        ++m_AudioCount;
    while (m_VideoCount < kMaxStreams && AVIFileGetStream(m_pFile, &m_VideoStreams[m_VideoCount],
                                                          streamtypeVIDEO, m_VideoCount) == AVIERR_OK)
        ++m_VideoCount;
}

bool CAviFile::ReadStreamFormat(PAVISTREAM stream, std::vector<uint8_t>& out) {
    LONG size = 0;
    const LONG start = AVIStreamStart(stream);
    // The first call has no buffer and only asks for the size; the second, below, fills a buffer
    // of that size. An empty format counts as a failure and makes Open fail.
    if (AVIStreamReadFormat(stream, start, nullptr, &size) != AVIERR_OK || size <= 0) return false;
    out.assign(static_cast<size_t>(size), 0);
    return AVIStreamReadFormat(stream, start, out.data(), &size) == AVIERR_OK;
}

bool CAviFile::ReadAudioFormats() {
    for (int i = 0; i < m_AudioCount; ++i)
        if (!ReadStreamFormat(m_AudioStreams[i], m_AudioFormats[i])) return false;
    return true;
}

bool CAviFile::ReadVideoFormats() {
    for (int i = 0; i < m_VideoCount; ++i)
        if (!ReadStreamFormat(m_VideoStreams[i], m_VideoFormats[i])) return false;
    return true;
}

bool CAviFile::OpenSound(const char* path) {
    if (!m_SoundOn) return false;
    IAMMultiMediaStream* stream = nullptr;
    // Without a stream object the answer is still true and the sound flag stays on; PlaySound and
    // StopSound then return false because m_pSoundStream is null.
    if (FAILED(CreateMultiMediaStream(&stream)) || !stream) return true;
    if (FAILED(stream->Initialize(STREAMTYPE_READ, 0, nullptr)) ||
        FAILED(stream->AddPrimaryAudio(AMMSF_ADDDEFAULTRENDERER))) {
        m_SoundOn = 0;
        stream->Release();
        return false;
    }
    const FontClass* font = FontClass::GetInstance();
    // The path is in a byte code page but OpenFile takes wide text. The font's code page is used
    // when it is not zero, otherwise the system's ANSI code page.
    UINT codePage = font && font->GetCodePage() ? font->GetCodePage() : win32::GetACP();
    std::vector<uint16_t> units = ime::CodePageToUtf16(path ? path : "", codePage);
    // 259 units and the terminator added by c_str make 260 at most; a longer path is cut.
    if (units.size() > 259) units.resize(259);
    std::wstring wide(units.begin(), units.end());
    if (FAILED(stream->OpenFile(wide.c_str(), 0))) {
        m_SoundOn = 0;
        stream->Release();
        return false;
    }
    // The member takes over the reference only after the file has opened; Close releases it.
    m_pSoundStream = stream;
    return true;
}

bool CAviFile::PlaySound() {
    if (!m_SoundOn || !m_pSoundStream) return false;
    if (FAILED(m_pSoundStream->SetState(STREAMSTATE_RUN))) return false;
    // Rewinds once the running state is accepted, so each successful call plays from the start.
    m_pSoundStream->Seek(0);
    return true;
}

bool CAviFile::StopSound() {
    if (!m_SoundOn || !m_pSoundStream) return false;
    if (FAILED(m_pSoundStream->SetState(STREAMSTATE_STOP))) return false;
    m_pSoundStream->Seek(0);
    return true;
}

bool CAviFile::BeginFrames(int video) {
    if (video < 0 || video >= m_VideoCount) return false;
    // A second call for the same stream replaces its reader instead of leaking the first.
    if (m_FrameReaders[video]) AVIStreamGetFrameClose(m_FrameReaders[video]);
    m_FrameReaders[video] = AVIStreamGetFrameOpen(m_VideoStreams[video], nullptr);
    if (!m_FrameReaders[video]) return false;
    PAVISTREAM stream = m_VideoStreams[video];
    // The end is the time of the sample just past the last one. A stream starting at sample 0 with
    // 300 samples at 30 per second ends at 10000 milliseconds. A negative result is stored as 0.
    LONG end = AVIStreamSampleToTime(stream, AVIStreamStart(stream) + AVIStreamLength(stream));
    m_EndTimes[video] = end > 0 ? static_cast<uint32_t>(end) : 0;
    return true;
}

bool CAviFile::EndFrames(int video) {
    if (video < 0 || video >= m_VideoCount || !m_FrameReaders[video]) return false;
    // A failed close keeps the pointer, so the next BeginFrames or the destructor tries again.
    if (AVIStreamGetFrameClose(m_FrameReaders[video]) != AVIERR_OK) return false;
    m_FrameReaders[video] = nullptr;
    return true;
}

const uint8_t* CAviFile::GetFrame(int video, uint32_t milliseconds) {
    if (video < 0 || video >= m_VideoCount || !m_FrameReaders[video]) return nullptr;
    // With an end time of 10000, a request for 10001 gives null. Before BeginFrames the reader
    // test above has already refused.
    if (milliseconds > m_EndTimes[video]) return nullptr;
    LONG sample = AVIStreamTimeToSample(m_VideoStreams[video], static_cast<LONG>(milliseconds));
    return static_cast<const uint8_t*>(AVIStreamGetFrame(m_FrameReaders[video], sample));
}

// The pointer leads into this object's own copy of the format and is good until Close clears it.
const uint8_t* CAviFile::GetVideoFormat(int video) const {
    if (video < 0 || video >= m_VideoCount || m_VideoFormats[video].empty()) return nullptr;
    return m_VideoFormats[video].data();
}

size_t CAviFile::GetVideoFormatSize(int video) const {
    return video >= 0 && video < m_VideoCount ? m_VideoFormats[video].size() : 0;
}

uint32_t CAviFile::GetEndTime(int video) const {
    return video >= 0 && video < m_VideoCount ? m_EndTimes[video] : 0;
}

// A second call in a row releases nothing, since Clear has left null pointers and zero counts.
void CAviFile::Close() {
    if (m_pFile) AVIFileRelease(m_pFile);
    for (int i = 0; i < m_AudioCount; ++i) AVIStreamRelease(m_AudioStreams[i]);
    for (int i = 0; i < m_VideoCount; ++i) AVIStreamRelease(m_VideoStreams[i]);
    if (m_pSoundStream) m_pSoundStream->Release();
    Clear();
}
