#pragma once
// The font's glyph source: a FreeType face found through fontconfig (with fallback faces for
// characters the face lacks), glyphs rendered once and packed into 512 x 512 A8R8G8B8 atlas pages
// whose colour is white and whose alpha is the glyph's coverage.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/d3d9/D3D9.h"

struct D3DXGlyph {
    int page = -1;  // -1: nothing to draw (space, control character, missing glyph)
    RECT source;    // texels of the page
    int offsetX = 0;
    int offsetY = 0;  // from the top of the line
    int advance = 0;
};

class D3DXFontRasterizer {
public:
    static constexpr UINT kPageSize = 512;

    struct Request {
        std::string faceUtf8;
        int height = 0;
        int width = 0;
        int weight = 0;
        bool italic = false;
        bool monochrome = false;
    };

    // Null when fontconfig finds no face or FreeType cannot open it.
    static std::unique_ptr<D3DXFontRasterizer> Create(IDirect3DDevice9* device, const Request& request);
    ~D3DXFontRasterizer();
    D3DXFontRasterizer(const D3DXFontRasterizer&) = delete;
    D3DXFontRasterizer& operator=(const D3DXFontRasterizer&) = delete;

    const D3DXGlyph& Glyph(wchar_t ch);
    int Advance(wchar_t ch) { return Glyph(ch).advance; }
    IDirect3DTexture9* Page(int page) const;
    size_t PageCount() const { return m_Pages.size(); }
    int LineHeight() const { return m_LineHeight; }
    int Ascent() const { return m_Ascent; }
    const std::string& File() const { return m_File; }

private:
    struct Face;
    struct AtlasPage {
        IDirect3DTexture9* texture = nullptr;
        int x = 0, y = 0, shelf = 0;
    };

    D3DXFontRasterizer() = default;
    static std::unique_ptr<Face> OpenFace(const std::string& file, int index, bool embolden, const Request& r,
                                          float widthScale);
    Face* FaceFor(wchar_t ch);
    bool Pack(int w, int h, int& page, int& x, int& y);

    IDirect3DDevice9* m_Device = nullptr;
    Request m_Request;
    std::string m_File;
    int m_LineHeight = 0;
    int m_Ascent = 0;
    bool m_Embolden = false;
    std::vector<std::unique_ptr<Face>> m_Faces;  // [0] is the chosen face, then fallbacks
    std::unordered_map<wchar_t, D3DXGlyph> m_Glyphs;
    std::vector<AtlasPage> m_Pages;
};
