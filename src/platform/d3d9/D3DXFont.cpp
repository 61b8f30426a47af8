/*
 * Lays out wide text by the DT_ flags and draws it as one sprite quad per character, with metrics
 * and pixels supplied by a rasterizer. D3DXLayoutText is plain arithmetic over an advance
 * callback. Layout runs it in a rectangle at the origin, attaches glyph pointers and caches the
 * result, which DrawTextW then shifts to the caller's rectangle and clips. Narrow text is first
 * converted by Widen into a scratch buffer. A font is created only after its rasterizer exists, so
 * its methods use m_Raster without a null test.
 */
#include "platform/d3d9/D3DXFont.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/d3d9/D3DXFontRasterizer.h"
#include "platform/win32/CodePage.h"

namespace {

bool IsSpace(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// Characters between which a line may break even without a space.
bool IsWide(wchar_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Serves both the face name at creation and the text given to GetTextExtentA, so the two are
// decoded alike. Character sets not listed fall back to the system code page.
UINT CodePageOf(BYTE charSet) {
    switch (charSet) {
        case HANGUL_CHARSET:
            return 949;
        case SHIFTJIS_CHARSET:
            return 932;
        case CHINESEBIG5_CHARSET:
            return 950;
        default:
            return win32::GetACP();
    }
}

// x is the pen position from the start of the line, not from the rectangle; alignment is added
// only when the finished lines are placed.
struct Cell {
    wchar_t ch;
    int x;
    int w;
};

struct Line {
    std::vector<Cell> cells;
    int width = 0;  // without trailing blanks
};

}  // namespace

// Works in two passes: the text is first split into lines of cells, then each line is aligned and
// its cells become placed characters. Only the advance callback knows the font.
D3DXTextLayout D3DXLayoutText(std::wstring_view text, const RECT& rect, DWORD format, int lineHeight,
                              const std::function<int(wchar_t)>& advance) {
    D3DXTextLayout out;
    if (text.empty()) return out;
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool wrap = !single && (format & DT_WORDBREAK) != 0;
    const int limit = rect.right - rect.left;
    const int space = advance(L' ');
    // At least 1, because widthAt divides by it and a space may have no width.
    const int tabStop = std::max(1, 8 * space);

    auto widthAt = [&](wchar_t c, int pen) {
        // With a space of 5 the stops lie 40 apart: a tab at pen 47 is (47 / 40 + 1) * 40 - 47 =
        // 33 wide. One that starts exactly on a stop goes on to the next.
        if (c == L'\t') return (format & DT_EXPANDTABS) ? (pen / tabStop + 1) * tabStop - pen : space;
        return advance(c);
    };
    auto measure = [](Line& line) {
        line.width = 0;
        // The last visible cell decides the width, so trailing blanks shift neither centred nor
        // right-aligned text, and a line of blanks has width 0.
        for (const Cell& c : line.cells)
            if (!IsSpace(c.ch)) line.width = c.x + c.w;
    };

    std::vector<Line> lines;
    Line current;
    int pen = 0;
    size_t breakAt = 0;  // cells before this index may end the line; 0: no break yet
    auto finish = [&](Line& line) {
        measure(line);
        lines.push_back(std::move(line));
        line = Line{};
    };

    for (wchar_t c : text) {
        if (c == L'\r') continue;
        if (c == L'\n') {
            if (single) continue;
            finish(current);
            pen = 0;
            breakAt = 0;
            continue;
        }
        int w = widthAt(c, pen);
        // Blanks never start a new line; they may hang past the edge. An empty line takes any
        // character, so one wider than the limit still gets placed.
        if (wrap && !IsSpace(c) && !current.cells.empty() && pen + w > limit) {
            Line rest;
            // With a limit of 50 and advances of 10, "abc defg" overflows at 'e': breakAt is 4, so
            // "abc " ends the line with width 30, 'd' moves down to x 0 and 'e' follows at 10.
            // With no break noted, the whole line is cut off before the new character.
            size_t cut = breakAt > 0 ? breakAt : current.cells.size();
            rest.cells.assign(current.cells.begin() + static_cast<std::ptrdiff_t>(cut), current.cells.end());
            current.cells.resize(cut);
            finish(current);
            // The blanks at the break are used up by it.
            auto firstVisible = std::find_if(rest.cells.begin(), rest.cells.end(),
                                             [](const Cell& cell) { return !IsSpace(cell.ch); });
            rest.cells.erase(rest.cells.begin(), firstVisible);
            pen = 0;
            for (Cell& cell : rest.cells) {
                cell.w = widthAt(cell.ch, pen);
                cell.x = pen;
                pen += cell.w;
            }
            current = std::move(rest);
            // The old index counted cells of the finished line. Nothing is lost by the reset: it
            // was the latest break, so the cells moved down contain no other.
            breakAt = 0;
            w = widthAt(c, pen);
        }
        // Taken before the push, this lets the line end in front of a wide character; the same
        // test after the push lets it end behind one.
        if (IsWide(c) && !current.cells.empty()) breakAt = current.cells.size();
        current.cells.push_back({c, pen, w});
        pen += w;
        if (IsSpace(c) || IsWide(c)) breakAt = current.cells.size();
    }
    // A final '\n' ends its line without opening another: "a\n" gives one line and "a\n\n" two.
    if (!current.cells.empty() || lines.empty() || text.back() != L'\n') finish(current);
    const int boxHeight = rect.bottom - rect.top;
    // An edit control shows no partly visible last line (the first line always shows).
    if ((format & DT_EDITCONTROL) && !(format & DT_CALCRECT) && lineHeight > 0) {
        // A box 50 high with lines of 20 keeps 2 lines; one only 15 high still keeps 1.
        size_t whole = static_cast<size_t>(std::max(1, boxHeight / lineHeight));
        if (lines.size() > whole) lines.resize(whole);
    }

    out.lines = static_cast<int>(lines.size());
    out.height = out.lines * lineHeight;
    for (const Line& line : lines) out.width = std::max(out.width, line.width);
    out.top = rect.top;
    // Two lines of 20 in a box of 100 start 30 below its top. A block taller than the box gives a
    // negative offset and starts above it. DT_VCENTER wins when both flags are set.
    if (format & DT_VCENTER)
        out.top = rect.top + (boxHeight - out.height) / 2;
    else if (format & DT_BOTTOM)
        out.top = rect.bottom - out.height;
    int y = out.top;
    for (const Line& line : lines) {
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (limit - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - line.width;
        // A tab only moves the pen, which the x of later cells already includes. Spaces are passed
        // on like other characters.
        for (const Cell& cell : line.cells)
            if (cell.ch != L'\t') out.chars.push_back({cell.ch, x + cell.x, y});
        y += lineHeight;
    }
    return out;
}

ID3DXFont::ID3DXFont(IDirect3DDevice9* device, const D3DXFONT_DESCA& desc,
                     std::unique_ptr<D3DXFontRasterizer> raster)
    : m_Device(device), m_Desc(desc), m_Raster(std::move(raster)) {
    // The result is not tested here; uses of m_Sprite check for null instead. The device is stored
    // without AddRef, so it has to stay alive while the font uses it.
    D3DXCreateSprite(device, &m_Sprite);
}

ID3DXFont::~ID3DXFont() {
    if (m_Sprite) m_Sprite->Release();
}

HRESULT ID3DXFont::GetDevice(IDirect3DDevice9** device) const {
    if (!device) return D3DERR_INVALIDCALL;
    *device = m_Device;
    // The caller receives a reference of its own and must release it.
    m_Device->AddRef();
    return D3D_OK;
}

HRESULT ID3DXFont::GetDescA(D3DXFONT_DESCA* desc) const {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = m_Desc;
    return D3D_OK;
}

UINT ID3DXFont::GetCodePage() const {
    return CodePageOf(m_Desc.CharSet);
}

void ID3DXFont::Widen(const char* text, INT count) {
    m_Wide.clear();
    if (!text || count == 0) return;
    int bytes = count < 0 ? static_cast<int>(std::strlen(text)) : count;
    if (bytes == 0) return;
    // One wide character per byte is the upper bound. Four bytes of Hangul in code page 949 become
    // two characters, and the second resize cuts the buffer to that; a result of 0 or less leaves
    // it empty.
    m_Wide.resize(static_cast<size_t>(bytes));
    int n = win32::MultiByteToWideChar(GetCodePage(), 0, text, bytes, m_Wide.data(), bytes);
    m_Wide.resize(static_cast<size_t>(std::max(n, 0)));
}

// The reference returned lasts until a later call, which may overwrite the slot or clear the whole
// map, so finish with it before asking for another layout.
const ID3DXFont::CachedLayout& ID3DXFont::Layout(std::wstring_view text, LONG width, LONG height,
                                                 DWORD format) {
    size_t key = std::hash<std::wstring_view>{}(text);
    for (const size_t part :
         {static_cast<size_t>(static_cast<uint32_t>(width)),
          static_cast<size_t>(static_cast<uint32_t>(height)), static_cast<size_t>(format)})
        key ^= part + 0x9E3779B97F4A7C15ull + (key << 6) + (key >> 2);
    auto found = m_Layouts.find(key);
    if (found != m_Layouts.end()) {
        const CachedLayout& c = found->second;
        // The key is only a hash, so the stored text, size and flags must all agree before an
        // entry is reused.
        if (c.width == width && c.height == height && c.format == format && c.text == text) return c;
    } else if (m_Layouts.size() >= kMaxCachedLayouts) {
        m_Layouts.clear();
    }
    // A new text, or another that hashed alike: laid out again in its slot.
    CachedLayout& c = m_Layouts[key];
    c.text.assign(text);
    c.width = width;
    c.height = height;
    c.format = format;
    c.layout = D3DXLayoutText(text, RECT{0, 0, width, height}, format, m_Raster->LineHeight(),
                              [this](wchar_t ch) { return m_Raster->Advance(ch); });
    c.glyphs.clear();
    // Keeps glyphs[i] in step with chars[i], as DrawTextW expects. The pointers lead into the
    // rasterizer's glyph map, whose entries must therefore stay in place. Glyphs are rasterized
    // here, even for a call that only measures.
    for (const D3DXPlacedChar& placed : c.layout.chars) c.glyphs.push_back(&m_Raster->Glyph(placed.ch));
    return c;
}

INT ID3DXFont::DrawTextW(ID3DXSprite* sprite, const wchar_t* text, INT count, RECT* rect, DWORD format,
                         D3DCOLOR colour) {
    if (!text || !rect) return 0;
    size_t length = count < 0 ? std::wcslen(text) : static_cast<size_t>(count);
    std::wstring_view view(text, length);
    // A terminator inside an explicit count still ends the text.
    view = view.substr(0, std::min(view.find(L'\0'), view.size()));
    if (view.empty()) return 0;
    // The layout moves with the rectangle: it is kept for the rectangle's size only.
    const CachedLayout& cached = Layout(view, rect->right - rect->left, rect->bottom - rect->top, format);
    const D3DXTextLayout& layout = cached.layout;
    if (layout.lines == 0) return 0;
    // The layout's top is relative to the rectangle, so two centred lines of 20 in a box of 100
    // return 30 + 40 = 70.
    const int result = (format & (DT_VCENTER | DT_BOTTOM)) ? layout.top + layout.height : layout.height;
    if (format & DT_CALCRECT) {
        // With DT_WORDBREAK the width stays as given unless some line is wider, such as a single
        // character that cannot fit. Without it the right edge is set to the text width, even if
        // that is narrower.
        if (!(format & DT_WORDBREAK) || layout.width > rect->right - rect->left)
            rect->right = rect->left + layout.width;
        rect->bottom = rect->top + layout.height;
        return result;
    }

    ID3DXSprite* s = sprite ? sprite : m_Sprite;
    if (!s) return result;
    // A sprite that is already drawing keeps its own batch and state; otherwise Begin and End are
    // paired here.
    const bool own = !s->IsDrawing();
    if (own && FAILED(s->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE))) return result;
    const bool clip = !(format & DT_NOCLIP);
    for (size_t i = 0; i < layout.chars.size(); ++i) {
        const D3DXPlacedChar& placed = layout.chars[i];
        const D3DXGlyph& g = *cached.glyphs[i];
        IDirect3DTexture9* page = m_Raster->Page(g.page);
        // A glyph whose page index names no atlas page has nothing to draw.
        if (!page) continue;
        RECT src = g.source;
        int x = rect->left + placed.x + g.offsetX, y = rect->top + placed.y + g.offsetY;
        if (clip) {
            const int w = src.right - src.left, h = src.bottom - src.top;
            if (x >= rect->right || y >= rect->bottom || x + w <= rect->left || y + h <= rect->top) continue;
            // Texels map one to one to pixels, so source and position move by the same amount. A
            // glyph 10 wide at x 96 with a left edge of 100 loses 4 source columns and is drawn 6
            // wide at 100.
            if (x < rect->left) {
                src.left += rect->left - x;
                x = rect->left;
            }
            if (y < rect->top) {
                src.top += rect->top - y;
                y = rect->top;
            }
            // Uses the width left after the trim on the left. Those 6 columns at 100 against a
            // right edge of 103 lose 3 more.
            src.right -= std::max(0, x + (src.right - src.left) - rect->right);
            src.bottom -= std::max(0, y + (src.bottom - src.top) - rect->bottom);
        }
        D3DXVECTOR3 position(static_cast<float>(x), static_cast<float>(y), 0.0f);
        s->Draw(page, &src, nullptr, &position, colour);
    }
    if (own) s->End();
    return result;
}

HRESULT ID3DXFont::PreloadTextW(const wchar_t* text, INT count) {
    if (!text) return D3DERR_INVALIDCALL;
    size_t length = count < 0 ? std::wcslen(text) : static_cast<size_t>(count);
    // Asking for a glyph is enough to cache it and fill its atlas cell, so later drawing need not
    // stop to rasterize.
    for (size_t i = 0; i < length; ++i) m_Raster->Glyph(text[i]);
    return D3D_OK;
}

BOOL ID3DXFont::GetTextExtentW(const wchar_t* text, INT count, SIZE* size) {
    if (!text || !size) return 0;
    size_t length = count < 0 ? std::wcslen(text) : static_cast<size_t>(count);
    LONG width = 0;
    // A plain sum of advances: line breaks start no new line, and the height is one line even for
    // no characters.
    for (size_t i = 0; i < length; ++i) width += m_Raster->Advance(text[i]);
    size->cx = width;
    size->cy = m_Raster->LineHeight();
    return 1;
}

BOOL ID3DXFont::GetTextExtentA(const char* text, INT count, SIZE* size) {
    if (!text || !size) return 0;
    // count is in bytes here but in characters for the wide version, so the converted length is
    // passed on.
    Widen(text, count);
    return GetTextExtentW(m_Wide.c_str(), static_cast<INT>(m_Wide.size()), size);
}

int ID3DXFont::GetLineHeight() const {
    return m_Raster->LineHeight();
}

int ID3DXFont::GetAscent() const {
    return m_Raster->Ascent();
}

HRESULT ID3DXFont::OnLostDevice() {
    // Only the sprite needs telling: the atlas textures are in the managed pool, which Direct3D
    // restores after a reset.
    return m_Sprite ? m_Sprite->OnLostDevice() : D3D_OK;
}

HRESULT ID3DXFont::OnResetDevice() {
    return m_Sprite ? m_Sprite->OnResetDevice() : D3D_OK;
}

std::string ID3DXFont::GetFontFile() const {
    return m_Raster->File();
}

size_t ID3DXFont::GetAtlasPageCount() const {
    return m_Raster->PageCount();
}

HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9* device, const D3DXFONT_DESCA* desc, ID3DXFont** font) {
    if (!font) return D3DERR_INVALIDCALL;
    *font = nullptr;
    if (!device || !desc || desc->Height == 0) return D3DERR_INVALIDCALL;
    D3DXFONT_DESCA d = *desc;
    // A name that fills all 32 bytes would otherwise have no end. The caller's description is
    // const, hence the copy.
    d.FaceName[sizeof(d.FaceName) - 1] = '\0';
    D3DXFontRasterizer::Request request;
    // The remaining fields, MipLevels, OutputPrecision and PitchAndFamily, do not affect the
    // rasterizer; they are only reported back by GetDescA.
    request.faceUtf8 = win32::CodePageToUtf8(d.FaceName, CodePageOf(d.CharSet));
    request.height = d.Height;
    request.width = static_cast<int>(d.Width);
    request.weight = static_cast<int>(d.Weight);
    request.italic = d.Italic != 0;
    request.monochrome = d.Quality == NONANTIALIASED_QUALITY;
    std::unique_ptr<D3DXFontRasterizer> raster = D3DXFontRasterizer::Create(device, request);
    if (!raster) return D3DXERR_INVALIDDATA;
    *font = new ID3DXFont(device, d, std::move(raster));
    return D3D_OK;
}

HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels,
                        BOOL italic, DWORD charSet, DWORD outputPrecision, DWORD quality,
                        DWORD pitchAndFamily, const char* faceName, ID3DXFont** font) {
    D3DXFONT_DESCA desc;
    desc.Height = height;
    desc.Width = width;
    desc.Weight = weight;
    desc.MipLevels = mipLevels;
    desc.Italic = italic;
    desc.CharSet = static_cast<BYTE>(charSet);
    desc.OutputPrecision = static_cast<BYTE>(outputPrecision);
    desc.Quality = static_cast<BYTE>(quality);
    desc.PitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // The description starts zeroed and at most 31 bytes are copied, so the name stays terminated;
    // a null name leaves it empty.
    if (faceName) std::strncpy(desc.FaceName, faceName, sizeof(desc.FaceName) - 1);
    return D3DXCreateFontIndirectA(device, &desc, font);
}
