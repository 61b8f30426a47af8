#pragma once
// What the control tests run in: an input device whose mouse the test moves, the mouse handler, a
// font service of fixed-width fake faces (6 pixels a byte character, 12 a two-byte character),
// interface texture ids 100-199 mapped to textures of their own, and the recording batcher.
#include <map>
#include <memory>
#include <string>

#include "fixtures/FakeFont.h"
#include "render/HalixTexture.h"
#include "support/Recording2DBatcher.h"
#include "support/TempDir.h"
#include "ui/CMouseHandler.h"
#include "ui/CUITextureMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"

namespace uitest {

constexpr int kCharWidth = 6;
constexpr int kWideCharWidth = 12;

using Sprite = testsupport::Recording2DBatcher::Sprite;

class UiEnv {
public:
    UiEnv() {
        FontClass::FaceFactorySeam() = fixtures::FakeFontFactory(kCharWidth, kWideCharWidth);
        font = std::make_unique<FontClass>(0);
        textures = std::make_unique<CUITextureMgr>(dir.Path());
        for (int32_t id = 100; id < 200; ++id) {
            const ResHandle handle{0x320032, static_cast<uint32_t>(id)};
            (*textures)[id] = handle;
            m_Textures[id] = std::make_unique<HalixTexture>();
            batcher.AddTexture(handle, m_Textures[id].get());
        }
    }
    ~UiEnv() {
        textures.reset();
        font.reset();
        FontClass::FaceFactorySeam() = nullptr;
    }
    UiEnv(const UiEnv&) = delete;
    UiEnv& operator=(const UiEnv&) = delete;

    void MoveMouse(int x, int y) { input.SetMousePosition(x, y); }
    // The interface texture id of a recorded sprite's texture; 0 when it is none of ours.
    int32_t IdOf(const HalixTexture* texture) const {
        for (const auto& [id, t] : m_Textures)
            if (t.get() == texture) return id;
        return 0;
    }
    int FontHeight(int index) const { return font->GetFontHeight(index); }

    testsupport::TempDir dir;
    InputDeviceClass input;
    CMouseHandler mouse{nullptr};
    testsupport::Recording2DBatcher batcher;
    std::unique_ptr<FontClass> font;
    std::unique_ptr<CUITextureMgr> textures;

private:
    std::map<int32_t, std::unique_ptr<HalixTexture>> m_Textures;
};

}  // namespace uitest
