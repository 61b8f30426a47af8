#pragma once
// The multimedia stream object that plays a video file's sound track.
// Minimal for now: there is no audio output yet, so no playback object can be created
// (CoCreateInstance answers REGDB_E_CLASSNOTREG) unless a test installs a factory.
#include <functional>

#include "platform/win32/WinDefs.h"

constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);

enum STREAM_STATE { STREAMSTATE_STOP = 0, STREAMSTATE_RUN = 1 };
constexpr DWORD STREAMTYPE_READ = 0;
constexpr DWORD AMMSF_ADDDEFAULTRENDERER = 1;

class IAMMultiMediaStream {
public:
    virtual HRESULT Initialize(DWORD streamType, DWORD flags, void* filterGraph) = 0;
    // The primary audio stream with the default renderer.
    virtual HRESULT AddPrimaryAudio(DWORD flags) = 0;
    virtual HRESULT OpenFile(const wchar_t* path, DWORD flags) = 0;
    virtual HRESULT SetState(STREAM_STATE state) = 0;
    virtual HRESULT Seek(LONGLONG time) = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IAMMultiMediaStream() = default;
};

HRESULT CoInitialize(void* reserved);
void CoUninitialize();
HRESULT CreateMultiMediaStream(IAMMultiMediaStream** stream);
// Tests install a factory for the playback object; an empty one restores the default.
void SetMultiMediaStreamFactory(std::function<IAMMultiMediaStream*()> factory);
