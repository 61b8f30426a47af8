// A test window built from a layout file of each generation with every control kind, drawn through
// the interface's 2D batcher onto the GL device and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/FakeFont.h"
#include "fixtures/TextureWriter.h"
#include "fixtures/UiLayoutWriter.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXFont.h"
#include "platform/d3d9/D3DXTexture.h"
#include "platform/win32/CodePage.h"
#include "render/HalixTexture.h"
#include "support/GLTestDevice.h"
#include "support/TempDir.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlSlider.h"
#include "ui/CUIControlTree.h"
#include "ui/CUITextureMgr.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"

namespace {

constexpr UINT kScreenW = 320, kScreenH = 240;

// Gives each texture id an opaque colour of its own, so a pixel read back tells which image was
// drawn. The factors are odd, so ids below 256 cannot collide. Id 100 gives 5300, 9700 and 2900
// modulo 256, which is 180, 228 and 84, or 0xFFB4E454.
uint32_t GLSmokeColour(int32_t id) {
    return 0xFF000000u | static_cast<uint32_t>((id * 53) % 256) << 16 |
           static_cast<uint32_t>((id * 97) % 256) << 8 | static_cast<uint32_t>((id * 29) % 256);
}

// Sprites become textured quads on the device; texts go through one Direct3D font.
class GLBatcher : public UI2DBatcher {
public:
    // Installs itself as the interface's batcher, so controls draw here without being told.
    // Creating the font may fail on a machine without a suitable face; m_Font then stays null and
    // HasFont reports it.
    explicit GLBatcher(IDirect3DDevice9* device) : m_Device(device) {
        D3DXCreateFontA(device, 12, 0, FW_NORMAL, 1, 0, DEFAULT_CHARSET, 0, 0, 0, "Gulim", &m_Font);
        SetUI2DBatcher(this);
    }
    // Uninstalls itself first, so the interface no longer points at an object that is going away,
    // then gives up the Direct3D references it holds.
    ~GLBatcher() override {
        SetUI2DBatcher(nullptr);
        if (m_Font) m_Font->Release();
        for (auto& [handle, t] : m_Textures) t.d3d->Release();
    }
    GLBatcher(const GLBatcher&) = delete;
    GLBatcher& operator=(const GLBatcher&) = delete;

    // Builds a one-colour 8 by 8 picture in memory, 64 texels, and loads it as a managed texture.
    // The map entry is made only after the load succeeds, so a failure leaves nothing half filled
    // behind.
    bool AddTexture(ResHandle handle, uint32_t colour) {
        const std::string dds = fixtures::DdsArgb(8, 8, std::vector<uint32_t>(64, colour));
        IDirect3DTexture9* texture = nullptr;
        if (D3DXCreateTextureFromFileInMemoryEx(m_Device, dds.data(), static_cast<UINT>(dds.size()), 0, 0, 1,
                                                0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, nullptr, nullptr, &texture) != D3D_OK)
            return false;
        Entry& e = m_Textures[handle];
        e.halix = std::make_unique<HalixTexture>();
        e.d3d = texture;
        return true;
    }
    bool HasFont() const { return m_Font != nullptr; }

    // The sprite overrides all end in Quad. Layer, tint and the trailing float arguments are
    // dropped, so sprites appear in call order and in their plain texture colour.
    bool DrawTexture(HalixTexture* t, int x, int y, int) override { return Quad(t, nullptr, x, y); }
    bool DrawTextureRect(HalixTexture* t, const RECT* s, int x, int y, int) override {
        return Quad(t, s, x, y);
    }
    bool DrawTextureRectEx(HalixTexture* t, const RECT* s, int x, int y, int, float, float) override {
        return Quad(t, s, x, y);
    }
    bool DrawTextureColorEx(HalixTexture* t, int x, int y, int, int, int, int, int, float, float) override {
        return Quad(t, nullptr, x, y);
    }
    bool DrawTextureRectColorEx(HalixTexture* t, const RECT* s, int x, int y, int, int, int, int, int, float,
                                float) override {
        return Quad(t, s, x, y);
    }
    void AddText(UIFontFace*, const char* text, uint32_t colour, const RECT& rect, uint32_t format, uint32_t,
                 int) override {
        // Counted before the font check, so a text control still counts as drawn on a machine
        // without a font.
        ++texts;
        RECT r = rect;
        if (!m_Font) return;
        // One wide character for each byte plus the terminator is enough, because a multi-byte
        // character takes at least one byte for each wide character it yields. The length -1
        // converts the terminator too, which DrawTextW needs for its own -1.
        std::wstring wide(std::strlen(text) + 1, L'\0');
        const int n = win32::MultiByteToWideChar(m_Font->GetCodePage(), 0, text, -1, wide.data(),
                                                 static_cast<int>(wide.size()));
        if (n > 0) m_Font->DrawTextW(nullptr, wide.c_str(), -1, &r, format, colour);
    }
    void AddWorldText(UIFontFace*, const char*, uint32_t, const RECT&, int, int, uint32_t, const D3DXVECTOR3&,
                      const D3DXVECTOR3&, float, float, uint32_t, HalixTexture*) override {}
    void DrawTextNow(UIFontFace*, const char*, const RECT&, uint32_t, uint32_t) override {}
    int GetScreenWidth() override { return kScreenW; }
    int GetScreenHeight() override { return kScreenH; }
    float GetViewportWidth() override { return kScreenW; }
    float GetViewportHeight() override { return kScreenH; }
    // An unknown handle gives null. The pointer returned here is the same one Quad later looks
    // for.
    HalixTexture* GetTexture(ResHandle handle) override {
        auto it = m_Textures.find(handle);
        return it == m_Textures.end() ? nullptr : it->second.halix.get();
    }

    int sprites = 0;
    int texts = 0;

private:
    // The HalixTexture serves as the identity the controls pass around, while the pixels are in
    // the Direct3D texture beside it. The first is owned by the pointer; the second is released by
    // the batcher's destructor.
    struct Entry {
        std::unique_ptr<HalixTexture> halix;
        IDirect3DTexture9* d3d = nullptr;
    };
    // The order of the fields has to match the vertex format set in Quad: transformed position
    // with rhw, diffuse colour, then one pair of texture coordinates. It is passed as raw memory,
    // so a moved field would be read as something else.
    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
    };
    bool Quad(HalixTexture* t, const RECT* source, int x, int y) {
        IDirect3DTexture9* d3d = nullptr;
        // Finds the Direct3D texture by the address of its HalixTexture. A null or foreign texture
        // is refused before the counter moves, so sprites holds only quads that had a texture.
        for (auto& [handle, e] : m_Textures)
            if (e.halix.get() == t) d3d = e.d3d;
        if (!d3d) return false;
        ++sprites;
        const int w = source ? source->right - source->left : 8;
        const int h = source ? source->bottom - source->top : 8;
        // Direct3D 9 puts pixel centres on whole coordinates, so the quad is moved back by half a
        // pixel. At x 10 with a width of 12 it runs from 9.5 to 21.5 and covers pixels 10 to 21.
        const float l = x - 0.5f, top = y - 0.5f, r = l + w, b = top + h;
        // Coordinates run to size / 8, so a part larger than the texture goes past 1: a width of
        // 320 ends at 40. The source's left and top are not used. Neither matters to the picture,
        // as a texture has a single colour.
        Vertex quad[4] = {{l, top, 0.5f, 1, 0xFFFFFFFFu, 0, 0},
                          {r, top, 0.5f, 1, 0xFFFFFFFFu, w / 8.0f, 0},
                          {l, b, 0.5f, 1, 0xFFFFFFFFu, 0, h / 8.0f},
                          {r, b, 0.5f, 1, 0xFFFFFFFFu, w / 8.0f, h / 8.0f}};
        m_Device->SetTexture(0, d3d);
        // The quad sets the states it depends on itself, because the font draws on the same device
        // in between. Point filtering and disabled blending keep the colours exact, which the
        // comparisons after the read-back need.
        m_Device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        m_Device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        m_Device->SetRenderState(D3DRS_LIGHTING, 0);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_Device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        return m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)) == D3D_OK;
    }

    IDirect3DDevice9* m_Device;
    ID3DXFont* m_Font = nullptr;
    std::map<ResHandle, Entry> m_Textures;
};

class SmokeWindow : public CUIBase {
public:
    SmokeWindow() : CUIBase(7) {}
    void Draw() override {
        // The background goes first, or it would cover the controls.
        for (CUIControlBase* c : m_BackControls) c->Draw();
        for (CUIControlBase* c : m_Controls) DrawControl(c);
    }
};

using fixtures::UiRecord;

// Starts from an image record for the common fields and changes the type. The texture is 0, so
// such a control gets its pictures from the children added by the caller.
UiRecord SmokeRecord(int32_t type, int x, int y, int w, int h, float v) {
    UiRecord r = fixtures::UiImageRecord(0, x, y, w, h, 0, v);
    r.type = type;
    r.id = type + 1;
    return r;
}

UiRecord SmokeBoxOf(std::vector<UiRecord> children, float v) {
    UiRecord box = SmokeRecord(fixtures::kUiBox, 0, 0, 8, 8, v);
    box.children = std::move(children);
    return box;
}

// Describes one window with twelve top-level controls, which the test counts after loading.
// Children are found by position, so their order within a record matters. The places of the
// background, the check box and image 120 are tied to the pixels the test reads.
fixtures::UiLayout SmokeLayout(float fv) {
    const float v = 1.5f;
    fixtures::UiLayout l;
    l.fileVersion = fv;
    l.width = kScreenW;
    l.height = kScreenH;
    // Version 1.4 stores the background as a control record, the earlier ones as an entry in the
    // image list. Comparing floats exactly works because the caller passes the same literal.
    if (fv == 1.4f)
        l.background.push_back(fixtures::UiImageRecord(1, 0, 0, kScreenW, kScreenH, 100, v));
    else
        l.images.push_back({1, kScreenW, kScreenH, 0, 0, kScreenW, kScreenH, 100});
    auto img = [v](int32_t t, int x, int y, int w, int h) {
        return fixtures::UiImageRecord(0, x, y, w, h, t, v);
    };

    l.controls.push_back(fixtures::UiButtonRecord(1, 10, 10, "OK", v));
    UiRecord text = fixtures::UiTextBoxRecord(2, 80, 10, 100, 16, "Hello", v);
    text.alignKey = 1;
    l.controls.push_back(text);
    UiRecord check = SmokeRecord(fixtures::kUiCheckBox, 10, 40, 12, 12, v);
    // The first child is the normal picture, which the test expects to see as texture 104.
    for (int32_t t : {104, 105, 106, 107}) check.children.push_back(img(t, 0, 0, 12, 12));
    l.controls.push_back(check);
    UiRecord combo = SmokeRecord(fixtures::kUiComboBox, 40, 40, 90, 14, v);
    // Picture, button, then the drop-down list. The picture's 76 and the button beside it share
    // the width of 90, and the list begins at y 14, right under the box.
    combo.children = {img(108, 0, 0, 76, 14), fixtures::UiButtonRecord(0, 76, 0, "", v),
                      SmokeRecord(fixtures::kUiListBox, 0, 14, 90, 40, v)};
    l.controls.push_back(combo);
    UiRecord edit = SmokeRecord(fixtures::kUiEditBox, 10, 70, 100, 14, v);
    // Left end, middle and right end. The right piece starts at 96, so its 4 pixels finish at the
    // control's width of 100.
    edit.children = {img(109, 0, 0, 4, 14), img(110, 4, 0, 8, 14), img(111, 96, 0, 4, 14)};
    l.controls.push_back(edit);
    UiRecord list = SmokeRecord(fixtures::kUiListBox, 10, 100, 120, 60, v);
    list.children = {img(112, 0, 0, 108, 12), fixtures::UiScrollBarRecord(0, 106, 0, 60, v)};
    l.controls.push_back(list);
    UiRecord items = SmokeRecord(fixtures::kUiItemListBox, 140, 100, 160, 80, v);
    items.rowGap = 2;
    items.topOffset = 0;
    // Two entries, matching the two header buttons and the two column text boxes below.
    items.columnFlags = {0, 1};
    UiRecord header = SmokeBoxOf(
        {fixtures::UiButtonRecord(0, 0, 0, "Name", v), fixtures::UiButtonRecord(0, 70, 0, "Users", v)}, v);
    header.height = 20;
    UiRecord columns = SmokeBoxOf({fixtures::UiTextBoxRecord(0, 0, 20, 70, 14, "", v),
                                   fixtures::UiTextBoxRecord(0, 70, 20, 70, 14, "", v)},
                                  v);
    // Row pictures, scroll bar, header and columns, in this order.
    items.children = {SmokeBoxOf({img(113, 0, 0, 4, 14), img(114, 0, 0, 8, 14), img(115, 0, 0, 4, 14)}, v),
                      fixtures::UiScrollBarRecord(0, 146, 0, 80, v), header, columns};
    l.controls.push_back(items);
    l.controls.push_back(fixtures::UiScrollBarRecord(9, 300, 10, 80, v));
    UiRecord slider = SmokeRecord(fixtures::kUiSlider, 140, 40, 100, 10, v);
    // Track, two end buttons and the thumb. The track covers 10 to 90 of the 100 pixels and leaves
    // 10 at each end for the buttons.
    slider.children = {img(116, 10, 0, 80, 10), fixtures::UiButtonRecord(0, 0, 0, "", v),
                       fixtures::UiButtonRecord(0, 90, 0, "", v), fixtures::UiButtonRecord(0, 10, 0, "", v)};
    // Skips child 0, the track, and narrows only the three buttons.
    for (size_t i = 1; i < 4; ++i) slider.children[i].width = 10;
    l.controls.push_back(slider);
    UiRecord tree = SmokeRecord(fixtures::kUiTree, 10, 170, 150, 60, v);
    tree.children = {SmokeBoxOf({img(117, 0, 0, 4, 18), img(118, 0, 0, 8, 18), img(119, 0, 0, 4, 18)}, v),
                     fixtures::UiButtonRecord(0, 0, 0, "", v), fixtures::UiButtonRecord(0, 0, 0, "", v),
                     fixtures::UiScrollBarRecord(0, 138, 0, 60, v)};
    l.controls.push_back(tree);
    l.controls.push_back(fixtures::UiImageRecord(11, 200, 200, 20, 20, 120, v));
    // A box without children, the one kind the test does not expect to draw anything.
    l.controls.push_back(SmokeRecord(fixtures::kUiBox, 250, 200, 20, 20, v));
    return l;
}

// Gives the controls that start out empty some content, as a list without rows or an edit box
// without text would have little to draw. The type is found by cast, and controls that match none
// of the branches stay as loaded.
void FillSmokeWindow(SmokeWindow& w) {
    for (CUIControlBase* c : w.m_Controls) {
        if (auto* list = dynamic_cast<CUIControlListBox*>(c)) {
            list->AddText("first row", 13, 1);
            // The bytes above 0x7F put text outside ASCII among the rows.
            list->AddText("\xC7\xD1\xB1\xDB \xC7\xE0", 17, 1);
            list->SetSelectedIndex(0);
        } else if (auto* items = dynamic_cast<CUIControlItemListBox*>(c)) {
            items->AddRow("Zerav-1")->AddCell("1,200");
            items->AddRow("Zerav-2")->AddCell("950");
            items->SetSelectedIndex(1);
        } else if (auto* tree = dynamic_cast<CUIControlTree*>(c)) {
            CUITreeItem* root = tree->AddItem(0, "root", 0xFFFFFFFF, false);
            tree->AddItem(root ? 1 : 0, "leaf", 0xFFFFFF00, false);
        } else if (auto* combo = dynamic_cast<CUIControlComboBox*>(c)) {
            if (auto* drop = combo->GetList()) drop->m_AllSelectable = 1;
            combo->AddText("choice", 13);
            combo->SetSelectedIndex(0);
        } else if (auto* edit = dynamic_cast<CUIControlEditBox*>(c)) {
            // The edit control must be created before text can be set on it. It takes the place
            // and size that the layout gave the box.
            edit->CreateEditControl(2, edit->m_X, edit->m_Y, edit->m_Width, edit->m_Height, 20);
            edit->GetEditControl()->SetText("typed");
        } else if (auto* bar = dynamic_cast<CUIControlScrollBar*>(c)) {
            bar->SetRange(0, 20, 5, 3);
        } else if (auto* slider = dynamic_cast<CUIControlSlider*>(c)) {
            // The maximum is raised first, so that the value 5 lies within the range when it is
            // set.
            slider->m_Maximum = 10;
            slider->SetValue(5);
        }
    }
}

TEST(UiLayoutGLTest, EveryKindFromEveryLayoutGenerationDrawsUnderGL) {
    // The callback runs with a live device and reports through skip when part of the check could
    // not be made.
    testsupport::RunWithGLDevice(kScreenW, kScreenH, false, [](IDirect3DDevice9* d, std::string& skip) {
        testsupport::TempDir dir;
        GLBatcher batcher(d);
        // Must be set before the FontClass below is built, so that it gets fake faces 6 and 12
        // pixels wide.
        FontClass::FaceFactorySeam() = fixtures::FakeFontFactory(6, 12);
        FontClass font(0);
        CUITextureMgr textures(dir.Path());
        InputDeviceClass input;
        CMouseHandler mouse(nullptr);
        // Keeps the cursor off the window, so no control draws as hovered and the check box shows
        // its normal picture.
        input.SetMousePosition(-100, -100);
        for (int32_t id = 100; id < 140; ++id) {
            // Both halves of the path are filled: the manager maps an id to this handle, and the
            // batcher maps the handle to a texture of that id's colour.
            const ResHandle handle{0x320032, static_cast<uint32_t>(id)};
            textures[id] = handle;
            ASSERT_TRUE(batcher.AddTexture(handle, GLSmokeColour(id)));
        }
        for (float fv : {1.2f, 1.3f, 1.4f}) {
            SCOPED_TRACE(fv);
            SmokeWindow window;
            // Each pass writes over the same file, so the window has to be built anew to load it.
            const std::string path = dir.Write("smoke.ui", fixtures::WriteUiLayout(SmokeLayout(fv)));
            ASSERT_TRUE(window.LoadUIFile(path.c_str()));
            ASSERT_EQ(window.GetControlCount(), 12);
            FillSmokeWindow(window);

            // Clears to black, so the pixels of the previous version cannot satisfy this pass.
            d->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
            d->BeginScene();
            // Every kind but the box puts something on the screen.
            for (CUIControlBase* c : window.m_BackControls) c->Draw();
            for (CUIControlBase* c : window.m_Controls) {
                // Controls are drawn one at a time here instead of through window.Draw, so the
                // counters show which of them drew nothing. Sprites and texts are added up,
                // because a control may draw only one of the two.
                const int before = batcher.sprites + batcher.texts;
                window.DrawControl(c);
                if (c->m_Type != kUIControlBox) {
                    EXPECT_GT(batcher.sprites + batcher.texts, before) << c->m_Type;
                }
            }
            d->EndScene();

            std::vector<uint32_t> pixels;
            UINT w = 0, h = 0;
            ASSERT_TRUE(d->ReadRenderTarget(pixels, w, h));
            ASSERT_EQ(w, kScreenW);
            // Rows lie one after another, w pixels each. The alpha byte is forced to 0xFF because
            // the target's own alpha plays no part, while GLSmokeColour is opaque.
            auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x] | 0xFF000000u; };
            EXPECT_EQ(at(315, 235), GLSmokeColour(100));  // background
            EXPECT_EQ(at(205, 205), GLSmokeColour(120));  // the image control
            EXPECT_EQ(at(12, 42), GLSmokeColour(104));    // the check box's normal image
            // The image checks above hold without a font. Only the text check is passed over, and
            // the loop still goes on to the remaining versions.
            if (!batcher.HasFont()) {
                skip = "no font face for the texts (install fonts-nanum)";
                continue;
            }
            // Counts the pixels in the text box's area, 100 by 16 at (80, 10), that differ from
            // the background. A low threshold is used, since the exact shape depends on the
            // installed font.
            int textPixels = 0;
            for (int y = 10; y < 26; ++y)
                for (int x = 80; x < 180; ++x) textPixels += at(x, y) != GLSmokeColour(100);
            EXPECT_GT(textPixels, 10);  // "Hello"
        }
        // The factory is shared by the whole process, so it is put back for the tests that follow.
        FontClass::FaceFactorySeam() = nullptr;
        d->FlushGarbage();
    });
}

}  // namespace
