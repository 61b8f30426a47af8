#pragma once
// One font of the font service as the interface sees it: it measures byte strings of code page 949
// and, for the real fonts, hands the Direct3D font the sprite queue draws with. Tests put faces of
// fixed metrics in its place.
#include "platform/win32/WinDefs.h"

class ID3DXFont;

class UIFontFace {
public:
    virtual ~UIFontFace() = default;
    // The extent of count bytes as one line (a device context's text extent); false when the text
    // cannot be measured.
    virtual bool GetTextExtent(const char* text, int count, SIZE* size) = 0;
    // The Direct3D font; null for a face that only measures.
    virtual ID3DXFont* GetD3DXFont() const { return nullptr; }
    virtual void OnLostDevice() {}
    virtual void OnResetDevice() {}
};
