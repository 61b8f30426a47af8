// The client's own small files through their readers: the first byte picks an equipment file (.ief),
// the option file (Option.cfg, read by the option store as it is created), the remembered-id file
// (\ID.dat) or the word list of the curse filter (curse.cdf); the rest is the file.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/CVariableManagerClass.h"
#include "fixtures/CurseFileWriter.h"
#include "fixtures/IefWriter.h"
#include "fixtures/OptionFileWriter.h"
#include "frontend/WebLogin.h"
#include "item/EquipDef.h"
#include "shell/CGameOptionStore.h"
#include "ui/CCurseFilter.h"

namespace {

// The first byte, taken modulo kKinds, routes an input to one reader, and the seeds are tagged
// with the same values, so reordering them changes what a saved input reaches; kKinds must stay
// last as the count. Equipment lists are parsed straight from memory, while the other kinds are
// first written to a file in the scratch folder. The lists, option store and filter are built anew
// for each input, but the variable manager and the folder map live for the whole run.
enum Kind : uint8_t { kEquipment, kOptions, kIdFile, kCurseList, kKinds };

const std::string& Folder(const char* name) {
    // An empty string marks a name not asked for before, so each directory is created on its first
    // use only. Map nodes do not move, so a returned reference stays valid when later names are
    // added.
    static std::map<std::string, std::string> folders;
    std::string& f = folders[name];
    if (f.empty()) {
        f = fuzzsupport::ScratchDir() + "/" + name;
        std::filesystem::create_directories(f);
    }
    return f;
}

std::string Tagged(Kind kind, const std::string& bytes) {
    return std::string(1, static_cast<char>(kind)) + bytes;
}

// The bytes WriteIdFile leaves in a folder of its own.
std::string IdFileBytes() {
    const std::string& folder = Folder("idseed");
    weblogin::WriteIdFile(folder, "player1", true);
    // Nothing else here uses this folder, so the first entry is the file just written and its name
    // need not be known.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return {};
}

std::vector<std::string> Seeds() {
    fixtures::IefFile ief;
    fixtures::IefList bare{0, {fixtures::IefRecordWithMesh(100, 0, "c_km_body01.gmf", {"Material #01010"})}};
    fixtures::IefList styles{4,
                             {fixtures::IefRecordWithMesh(7, 1, "c_km_hair01.gmf"),
                              fixtures::IefRecordWithMesh(8, 1, "c_km_hair02.gmf")}};
    styles.records[1].parts[3].meshes.push_back({"c_km_boots.gmf", {"A", "B"}});
    ief.lists = {bare, styles};
    return {
        Tagged(kEquipment, fixtures::WriteIef(ief)),
        Tagged(kOptions,
               testsupport::WriteOptionFile(CGameOptionStore::kFileVersion, testsupport::OptionFileValues{})),
        Tagged(kIdFile, IdFileBytes()),
        Tagged(kCurseList, testsupport::WriteCurseFile({"bad", "worse", "\xB0\xA1\xB0\xA2"}, ",\r\n",
                                                       CCurseFilter::kScrambleShift)),
    };
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_client_files, Seeds) {
    if (size < 1) return 0;
    // Static, so that the pointer given to SetInstance still points to a live object on the next
    // input.
    static CVariableManagerClass variables;
    CVariableManagerClass::SetInstance(&variables);
    // Every byte value finds a reader: 6 % 4 = 2 gives kIdFile.
    const Kind kind = static_cast<Kind>(data[0] % kKinds);
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (kind) {
        case kEquipment: {
            EquipSlotLists lists;
            lists.LoadFromBytes(data + 1, size - 1, "fuzz.ief");
            break;
        }
        case kOptions: {
            const std::string& folder = Folder("options");
            fuzzsupport::WriteFile("options/Option.cfg", bytes.data(), bytes.size());
            // The hook has to be set before the store is constructed, because the store reads its
            // file while it is being created. The lambda holds its own copy of the path, and the
            // hook is cleared once the store exists.
            CGameOptionStore::Folder() = [folder] { return folder; };
            CGameOptionStore store(false);
            CGameOptionStore::Folder() = nullptr;
            break;
        }
        case kIdFile: {
            const std::string& folder = Folder("id");
            fuzzsupport::WriteFile("id/ID.dat", bytes.data(), bytes.size());
            std::string id;
            weblogin::ReadIdFile(folder, id);
            break;
        }
        // Only kCurseList is left for this branch. The checked text contains the three words of
        // the seed list, so a list loaded from that seed has words to find.
        default: {
            CCurseFilter filter;
            if (filter.Load(fuzzsupport::WriteFile("curse.cdf", bytes.data(), bytes.size()))) {
                std::string text = "a bad and worse text \xB0\xA1\xB0\xA2 end";
                filter.Check(text);
            }
            break;
        }
    }
    return 0;
}
