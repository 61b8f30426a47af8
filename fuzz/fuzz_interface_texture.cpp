// The interface texture list (InterfaceTexture.cit) through the texture manager's own reader; the
// resource manager's registration is replaced by a counter (no texture loads).
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "fixtures/CitWriter.h"
#include "ui/CUITextureMgr.h"

namespace {

std::vector<std::string> Seeds() {
    fixtures::CitWriter list;
    list.Comment(" interface pictures").Folder("Common").Texture(0x1A3, "Frame.gtx", "  trailing words");
    list.Folder("Skin", false).Texture(0x7, "Button.gtx").EmptyLine().SpaceLine("indented");
    list.Texture(0x7, "Again.gtx").LineEnd("\n").Texture(0x8, "x.g");
    return {list.Bytes()};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_interface_texture, Seeds) {
    static const std::string dir = [] {
        std::string d = fuzzsupport::ScratchDir() + "/cit";
        std::filesystem::create_directories(d + "/Data");
        uint32_t next = 0;
        CUITextureMgr::Registrar() = [next](const ResourceRequest&) mutable {
            return ResHandle{50u << 16 | 50u, ++next};
        };
        return d;
    }();
    fuzzsupport::WriteFile("cit/Data/interfacetexture.CIT", data, size);
    CUITextureMgr textures(dir);
    for (int32_t id : {0, 7, 0x1A3, -1}) (void)textures.GetTexture(id);
    return 0;
}
