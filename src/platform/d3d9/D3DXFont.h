#pragma once
// The D3DX font: FreeType glyphs of a face fontconfig picks for the requested name (a Korean face
// for the game's names), packed into glyph atlas textures and drawn as sprite quads, with the
// DrawText layout rules (DT_ flags) the game uses.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXSprite.h"

constexpr DWORD DT_TOP = 0x0000;
constexpr DWORD DT_LEFT = 0x0000;
constexpr DWORD DT_CENTER = 0x0001;
constexpr DWORD DT_RIGHT = 0x0002;
constexpr DWORD DT_VCENTER = 0x0004;
constexpr DWORD DT_BOTTOM = 0x0008;
constexpr DWORD DT_WORDBREAK = 0x0010;
constexpr DWORD DT_SINGLELINE = 0x0020;
constexpr DWORD DT_EXPANDTABS = 0x0040;
constexpr DWORD DT_NOCLIP = 0x0100;
constexpr DWORD DT_CALCRECT = 0x0400;
constexpr DWORD DT_NOPREFIX = 0x0800;
constexpr DWORD DT_EDITCONTROL = 0x2000;

constexpr UINT FW_DONTCARE = 0;
constexpr UINT FW_NORMAL = 400;
constexpr UINT FW_SEMIBOLD = 600;
constexpr UINT FW_BOLD = 700;
constexpr UINT FW_EXTRABOLD = 800;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE HANGUL_CHARSET = 129;
constexpr BYTE CHINESEBIG5_CHARSET = 136;

constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;

struct D3DXFONT_DESCA {
    INT Height = 0;  // > 0: cell height in pixels; < 0: character height
    UINT Width = 0;  // average character width; 0 keeps the face's proportions
    UINT Weight = FW_DONTCARE;
    UINT MipLevels = 1;
    BOOL Italic = 0;
    BYTE CharSet = DEFAULT_CHARSET;
    BYTE OutputPrecision = 0;
    BYTE Quality = DEFAULT_QUALITY;
    BYTE PitchAndFamily = 0;
    char FaceName[32] = {};  // in the character set's code page
};

// One character placed by the layout: its pen position, top of its line.
struct D3DXPlacedChar {
    wchar_t ch;
    int x;
    int y;
};

struct D3DXTextLayout {
    std::vector<D3DXPlacedChar> chars;  // visible characters only (no line breaks)
    int lines = 0;
    int width = 0;   // widest line
    int height = 0;  // lines x line height
    int top = 0;     // top of the first line
};

// The DrawText layout. Lines break at '\n' (a '\r' is dropped) unless DT_SINGLELINE; DT_WORDBREAK
// wraps at spaces and between wide (Hangul, CJK) characters, and breaks a word that alone is wider
// than the rectangle. DT_CENTER / DT_RIGHT place each line; DT_VCENTER / DT_BOTTOM place the whole
// block, for several lines too. DT_EDITCONTROL drops a last line that the rectangle shows only in
// part (the first line always stays). Tabs advance to the next stop of eight spaces with DT_EXPANDTABS,
// else one space. '&' has no prefix meaning.
D3DXTextLayout D3DXLayoutText(std::wstring_view text, const RECT& rect, DWORD format, int lineHeight,
                              const std::function<int(wchar_t)>& advance);

class D3DXFontRasterizer;
struct D3DXGlyph;

class ID3DXFont : public D3D9Object {
public:
    HRESULT GetDevice(IDirect3DDevice9** device) const;
    HRESULT GetDescA(D3DXFONT_DESCA* desc) const;

    // DrawText: count < 0 reads to the terminator. With DT_CALCRECT nothing is drawn and the
    // rectangle's right and bottom grow to hold the text. Returns the height of the text (from
    // the rectangle's top for DT_VCENTER and DT_BOTTOM), 0 when nothing is laid out. A null sprite
    // draws through the font's own.
    INT DrawTextW(ID3DXSprite* sprite, const wchar_t* text, INT count, RECT* rect, DWORD format,
                  D3DCOLOR colour);
    HRESULT PreloadTextW(const wchar_t* text, INT count);

    // What a device context with this font selected answers (GetTextExtentPoint32): one line.
    BOOL GetTextExtentW(const wchar_t* text, INT count, SIZE* size);
    BOOL GetTextExtentA(const char* text, INT count, SIZE* size);
    int GetLineHeight() const;
    int GetAscent() const;

    HRESULT OnLostDevice();
    HRESULT OnResetDevice();

    // The code page GetTextExtentA reads its bytes in (that of the font's character set).
    UINT GetCodePage() const;
    // The font file fontconfig chose; empty when no face could be opened.
    std::string GetFontFile() const;
    // Glyph atlas pages made so far (for tests).
    size_t GetAtlasPageCount() const;

private:
    friend HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9*, const D3DXFONT_DESCA*, ID3DXFont**);
    ID3DXFont(IDirect3DDevice9* device, const D3DXFONT_DESCA& desc,
              std::unique_ptr<D3DXFontRasterizer> raster);
    ~ID3DXFont() override;
    // Into m_Wide.
    void Widen(const char* text, INT count);

    // A text laid out in a rectangle at (0, 0) of the given size, with the glyph of each placed character.
    struct CachedLayout {
        std::wstring text;
        LONG width = 0, height = 0;
        DWORD format = 0;
        D3DXTextLayout layout;
        std::vector<const D3DXGlyph*> glyphs;
    };
    // The names and labels of a frame are mostly those of the last: their layouts are kept, up to a bound.
    static constexpr size_t kMaxCachedLayouts = 1024;
    const CachedLayout& Layout(std::wstring_view text, LONG width, LONG height, DWORD format);

    IDirect3DDevice9* m_Device;
    D3DXFONT_DESCA m_Desc;
    std::unique_ptr<D3DXFontRasterizer> m_Raster;
    ID3DXSprite* m_Sprite = nullptr;
    std::unordered_map<size_t, CachedLayout> m_Layouts;
    std::wstring m_Wide;
};

// Fails with D3DERR_INVALIDCALL for a null device or out pointer or a height of 0, and with
// D3DXERR_INVALIDDATA when no face can be found for the description.
HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9* device, const D3DXFONT_DESCA* desc, ID3DXFont** font);
HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels,
                        BOOL italic, DWORD charSet, DWORD outputPrecision, DWORD quality,
                        DWORD pitchAndFamily, const char* faceName, ID3DXFont** font);
