/*
 * Finds a font file through fontconfig, opens it with FreeType and renders each character on first
 * request into shared atlas textures. Create opens the main face and fixes the ascent and line
 * height for the whole font. After that Glyph does the work: FaceFor chooses a face that has the
 * character, Pack reserves a cell, and the bitmap is copied in as white with coverage in alpha.
 * Glyphs, faces and pages are kept until the rasterizer is destroyed. The library lock covers only
 * opening and closing faces, so one rasterizer must not be used from several threads at once.
 */
#include "platform/d3d9/D3DXFontRasterizer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// FreeType's library object is shared; opening and closing faces must not race.
std::mutex& LibraryLock() {
    static std::mutex lock;
    return lock;
}

// A failed start is remembered as null and not tried again; OpenFace tests for it.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return library;
}

// index selects a face within a collection file. embolden says the face found is too light and
// must be thickened when rendered.
struct Match {
    std::string file;
    int index = 0;
    bool embolden = false;
};

// Every name is matched with Korean as the wanted language, so Windows faces the data names
// ("Gulim" and the like) land on an installed Korean face.
bool FindFont(const std::string& family, int weight, bool italic, FT_ULong mustHave, Match& out) {
    static std::once_flag once;
    std::call_once(once, [] { FcInit(); });
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    // Weight 0 means no preference and is treated as regular, 400.
    const int wanted = weight <= 0 ? 400 : std::clamp(weight, 100, 1000);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(wanted));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcCharSet* charset = nullptr;
    // Zero demands no character, as when Create looks for the main face.
    if (mustHave) {
        charset = FcCharSetCreate();
        FcCharSetAddChar(charset, static_cast<FcChar32>(mustHave));
        FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    }
    // Both substitutions must come after the pattern is filled and before the match, which relies
    // on the rules and defaults they add.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool ok = false;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The string belongs to the match and is freed with it, so it is copied now. out may
            // be filled even when the result turns out false; use it only on true.
            out.file = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
            FcBool embolden = FcFalse;
            FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
            int got = 0;
            FcPatternGetInteger(match, FC_WEIGHT, 0, &got);
            // A request for 700 answered by a regular face is thickened artificially; one for 500
            // is not, unless the fontconfig rules ask for it.
            out.embolden = embolden || (wanted >= 600 && got < FC_WEIGHT_DEMIBOLD);
            ok = true;
        }
        // fontconfig returns the nearest font even when it lacks the wanted character, so the
        // match's own character set has the last word.
        if (mustHave) {
            FcCharSet* has = nullptr;
            if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) != FcResultMatch || !has ||
                !FcCharSetHasChar(has, static_cast<FcChar32>(mustHave)))
                ok = false;
        }
        FcPatternDestroy(match);
    }
    if (charset) FcCharSetDestroy(charset);
    FcPatternDestroy(pattern);
    return ok;
}

}  // namespace

// Owns the FreeType face. The destructor takes the library lock, which is not recursive, so no
// Face may be destroyed while that lock is held.
struct D3DXFontRasterizer::Face {
    FT_Face face = nullptr;
    std::string file;
    bool embolden = false;
    ~Face() {
        std::lock_guard lock(LibraryLock());
        if (face) FT_Done_Face(face);
    }
};

std::unique_ptr<D3DXFontRasterizer> D3DXFontRasterizer::Create(IDirect3DDevice9* device,
                                                               const Request& request) {
    if (!device || request.height == 0) return nullptr;
    Match match;
    if (!FindFont(request.faceUtf8, request.weight, request.italic, 0, match)) return nullptr;
    std::unique_ptr<Face> face = OpenFace(match.file, match.index, match.embolden, request, 1.0f);
    if (!face) return nullptr;

    std::unique_ptr<D3DXFontRasterizer> r(new D3DXFontRasterizer());
    r->m_Device = device;
    r->m_Request = request;
    r->m_File = match.file;
    r->m_Embolden = match.embolden;
    const FT_Size_Metrics& m = face->face->size->metrics;
    // FreeType metrics are in 1/64 pixel; adding 32 before the shift rounds to the nearest. 850
    // becomes 882 >> 6 = 13. The descender is negative below the baseline, hence the sign change.
    r->m_Ascent = static_cast<int>((m.ascender + 32) >> 6);
    const int descent = static_cast<int>((-m.descender + 32) >> 6);
    // A positive height is the line height exactly as requested; for a negative one it comes from
    // the face.
    r->m_LineHeight = request.height > 0 ? request.height : r->m_Ascent + descent;
    if (request.width > 0) {
        // The face's own average width is taken from 'x'; the requested one stretches the glyphs.
        if (FT_Load_Char(face->face, 'x', FT_LOAD_DEFAULT) == 0 && face->face->glyph->advance.x > 0) {
            // A requested width of 8 with an 'x' advance of 640, or 10 pixels, gives 8 * 64 / 640
            // = 0.8.
            float scale = request.width * 64.0f / static_cast<float>(face->face->glyph->advance.x);
            // Replacing the face frees the first one, and the metrics reference with it, so these
            // had to be read before. The stretch is horizontal only and leaves the ascent and line
            // height valid.
            face = OpenFace(match.file, match.index, match.embolden, request, scale);
            if (!face) return nullptr;
        }
    }
    r->m_Faces.push_back(std::move(face));
    return r;
}

std::unique_ptr<D3DXFontRasterizer::Face> D3DXFontRasterizer::OpenFace(const std::string& file, int index,
                                                                       bool embolden, const Request& r,
                                                                       float widthScale) {
    auto face = std::make_unique<Face>();
    face->file = file;
    face->embolden = embolden;
    {
        // The guard is released before the Face on every way out, including the early return; the
        // Face destructor would otherwise wait for a lock this thread holds.
        std::lock_guard lock(LibraryLock());
        if (!Library() || FT_New_Face(Library(), file.c_str(), index, &face->face) != 0) {
            face->face = nullptr;
            return nullptr;
        }
    }
    FT_Size_RequestRec size{};
    // A positive height is the cell height (ascent + descent), a negative one the em size.
    size.type = r.height > 0 ? FT_SIZE_REQUEST_TYPE_REAL_DIM : FT_SIZE_REQUEST_TYPE_NOMINAL;
    // The size is also in 1/64 pixel: a height of -12 asks for 768.
    size.height = static_cast<FT_Long>(std::abs(r.height)) * 64;
    if (FT_Request_Size(face->face, &size) != 0) return nullptr;
    if (widthScale != 1.0f) {
        // A 16.16 fixed-point matrix in which 0x10000 is 1. FreeType applies it on loading a
        // glyph, to the advance as well as the outline.
        FT_Matrix matrix{static_cast<FT_Fixed>(widthScale * 65536.0f), 0, 0, 0x10000};
        FT_Set_Transform(face->face, &matrix, nullptr);
    }
    return face;
}

D3DXFontRasterizer::~D3DXFontRasterizer() {
    for (AtlasPage& p : m_Pages)
        if (p.texture) p.texture->Release();
}

IDirect3DTexture9* D3DXFontRasterizer::Page(int page) const {
    return page >= 0 && static_cast<size_t>(page) < m_Pages.size() ? m_Pages[page].texture : nullptr;
}

D3DXFontRasterizer::Face* D3DXFontRasterizer::FaceFor(wchar_t ch) {
    // The main face comes first in the list, so it wins whenever it has the character.
    for (auto& f : m_Faces)
        if (FT_Get_Char_Index(f->face, static_cast<FT_ULong>(ch)) != 0) return f.get();
    // Look for a fallback face once per missing character; a face found serves later ones too.
    Match match;
    if (!FindFont(m_Request.faceUtf8, m_Request.weight, m_Request.italic, static_cast<FT_ULong>(ch), match))
        return nullptr;
    // A file already open was tried in the loop above and lacks the character.
    for (auto& f : m_Faces)
        if (f->file == match.file) return nullptr;
    std::unique_ptr<Face> face = OpenFace(match.file, match.index, match.embolden, m_Request, 1.0f);
    if (!face || FT_Get_Char_Index(face->face, static_cast<FT_ULong>(ch)) == 0) return nullptr;
    m_Faces.push_back(std::move(face));
    // The list holds pointers, so a Face stays at its address when the list grows.
    return m_Faces.back().get();
}

// Fills a page in rows, left to right. Each cell is one texel larger than its glyph, so filtering
// does not pick up a neighbour. A glyph of 10x12 goes to (0, 0) and one of 8x15 to (11, 0); the
// row is then 16 high, and the next starts at y 16. Only the newest page is tried; gaps in older
// ones stay unused.
bool D3DXFontRasterizer::Pack(int w, int h, int& page, int& x, int& y) {
    const int size = static_cast<int>(kPageSize);
    if (w + 1 > size || h + 1 > size) return false;
    if (!m_Pages.empty()) {
        AtlasPage& p = m_Pages.back();
        if (p.x + w + 1 > size) {
            p.x = 0;
            p.y += p.shelf;
            p.shelf = 0;
        }
        if (p.y + h + 1 <= size) {
            page = static_cast<int>(m_Pages.size()) - 1;
            x = p.x;
            y = p.y;
            p.x += w + 1;
            p.shelf = std::max(p.shelf, h + 1);
            return true;
        }
    }
    AtlasPage p;
    // The managed pool keeps a system copy, so glyphs survive a device reset without being
    // rendered again.
    if (FAILED(m_Device->CreateTexture(kPageSize, kPageSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                       &p.texture)) ||
        !p.texture)
        return false;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(p.texture->LockRect(0, &locked, nullptr, 0))) {
        for (UINT row = 0; row < kPageSize; ++row) {
            auto* line =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch);
            // Transparent white rather than black, so filtered glyph edges do not darken.
            std::fill_n(line, kPageSize, 0x00FFFFFFu);
        }
        p.texture->UnlockRect(0);
    }
    p.x = w + 1;
    p.shelf = h + 1;
    m_Pages.push_back(p);
    page = static_cast<int>(m_Pages.size()) - 1;
    x = 0;
    y = 0;
    return true;
}

const D3DXGlyph& D3DXFontRasterizer::Glyph(wchar_t ch) {
    auto found = m_Glyphs.find(ch);
    if (found != m_Glyphs.end()) return found->second;
    // The entry exists before any rendering, so each early return below leaves a cached result and
    // a failure is not repeated for every use. Cached layouts point at these entries, so they must
    // not be erased or moved.
    D3DXGlyph& g = m_Glyphs[ch];
    if (ch < 0x20 || ch == 0x7F) return g;
    Face* face = FaceFor(ch);
    if (!face) {
        // A missing character keeps its place like a space would.
        face = m_Faces.front().get();
        if (FT_Load_Char(face->face, ' ', FT_LOAD_DEFAULT) == 0)
            g.advance = static_cast<int>((face->face->glyph->advance.x + 32) >> 6);
        return g;
    }
    FT_Face f = face->face;
    const FT_Int32 load = m_Request.monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Glyph(f, FT_Get_Char_Index(f, static_cast<FT_ULong>(ch)), load) != 0) return g;
    FT_GlyphSlot slot = f->glyph;
    // Both synthetic styles change the outline, so they must come before rendering, and
    // emboldening also before the advance is read. Slanting is skipped for a face that is italic
    // itself.
    if (m_Embolden || face->embolden) FT_GlyphSlot_Embolden(slot);
    if (m_Request.italic && !(f->style_flags & FT_STYLE_FLAG_ITALIC)) FT_GlyphSlot_Oblique(slot);
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, m_Request.monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return g;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    // A space ends here with its advance set and no image. A glyph that finds no atlas cell
    // likewise keeps its advance, so the text around it does not shift.
    if (w == 0 || h == 0) return g;
    int page = 0, x = 0, y = 0;
    if (!Pack(w, h, page, x, y)) return g;

    IDirect3DTexture9* texture = m_Pages[page].texture;
    RECT area{x, y, x + w, y + h};
    D3DLOCKED_RECT locked;
    // Locking just this area makes pBits point at its top left texel, so the copy counts rows and
    // columns from 0.
    if (FAILED(texture->LockRect(0, &locked, &area, 0))) return g;
    for (int row = 0; row < h; ++row) {
        const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch);
        for (int col = 0; col < w; ++col) {
            uint32_t coverage;
            // One bit per pixel, highest bit first: column 10 is in byte 1 under the mask 0x80 >>
            // 2 = 0x20.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                coverage = (src[col >> 3] & (0x80 >> (col & 7))) ? 255u : 0u;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                coverage = bitmap.num_grays > 1 ? src[col] * 255u / (bitmap.num_grays - 1) : src[col];
            else
                coverage = 0;
            // A coverage of 128 gives 0x80FFFFFF; the colour comes from the sprite's draw call.
            dst[col] = (coverage << 24) | 0x00FFFFFFu;
        }
    }
    texture->UnlockRect(0);
    g.page = page;
    g.source = area;
    g.offsetX = slot->bitmap_left;
    // Distance from the top of the line to the top of the bitmap: an ascent of 13 and a bitmap_top
    // of 10 give 3. Fallback faces use the main face's ascent too, so all characters share one
    // baseline.
    g.offsetY = m_Ascent - slot->bitmap_top;
    return g;
}
