#pragma once
// The multimedia stream object that plays a video file's sound track: the file's first audio stream is
// decoded with FFmpeg and played through an OpenAL device of its own from a worker thread. When the
// sound system writes its mix to a wave file, the track is mixed into nothing instead (one writer per
// file). Without an output device, AddPrimaryAudio fails and the caller shows the video silent.
#include <functional>

#include "platform/win32/WinDefs.h"

constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT HRESULT_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002u);
constexpr HRESULT VFW_E_INVALID_FILE_FORMAT = static_cast<HRESULT>(0x80040241u);
constexpr HRESULT VFW_E_NO_AUDIO_HARDWARE = static_cast<HRESULT>(0x80040256u);
constexpr HRESULT VFW_E_UNSUPPORTED_STREAM = static_cast<HRESULT>(0x80040265u);
// The file has no stream of the kind that was added.
constexpr HRESULT MS_E_NOSTREAM = static_cast<HRESULT>(0x80040402u);

enum STREAM_STATE { STREAMSTATE_STOP = 0, STREAMSTATE_RUN = 1 };
constexpr DWORD STREAMTYPE_READ = 0;
constexpr DWORD AMMSF_ADDDEFAULTRENDERER = 1;
// 100 ns units.
using STREAM_TIME = LONGLONG;

class IAMMultiMediaStream {
public:
    virtual HRESULT Initialize(DWORD streamType, DWORD flags, void* filterGraph) = 0;
    // The primary audio stream with the default renderer (the only kind offered): opens the output.
    virtual HRESULT AddPrimaryAudio(DWORD flags) = 0;
    virtual HRESULT OpenFile(const wchar_t* path, DWORD flags) = 0;
    // RUN plays from the current position; STOP holds it. The sound ends by itself at the file's end.
    virtual HRESULT SetState(STREAM_STATE state) = 0;
    virtual HRESULT Seek(STREAM_TIME time) = 0;
    // The position reached, counted from the file's start.
    virtual HRESULT GetTime(STREAM_TIME* time) = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IAMMultiMediaStream() = default;
};

HRESULT CoInitialize(void* reserved);
void CoUninitialize();
HRESULT CreateMultiMediaStream(IAMMultiMediaStream** stream);
// Tests install a factory for the playback object; an empty one restores the default.
void SetMultiMediaStreamFactory(std::function<IAMMultiMediaStream*()> factory);
