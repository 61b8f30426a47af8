/*
 * Finds and reads the explain text of an item or a skill. A caller builds the path with
 * ExplainScriptPath and hands it to LoadExplainScriptText, which tries the loose translated file
 * first and the packed one second. Both calls need the same folder value, because the loose path
 * is built from it again and takes only the file name from the given path.
 */
#include "windows/market/ExplainScriptText.h"

#include <cstdio>
#include <cstring>

#include "core/CFeatureSwitch.h"
#include "core/EngineMemoryFile.h"
#include "core/ServiceHub.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "ui/CUITextureMgr.h"

namespace {

constexpr int kExplainScriptChatKind = 12;

std::string ExplainScriptProgramFolder() {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return textures ? textures->GetProgramFolder() : win32::GetModuleFolder();
}

// The loose file of the translation folder; false when the mode is off or the file is not there.
bool ExplainLoadTranslatedText(const std::string& path, ExplainScriptFolder folder, std::string& text) {
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    if (features.GetInt("TRANSMODE") == 0) return false;
    const char* transDir = features.GetString("TRANSMODEDIR");
    // The part kept from the last backslash on includes it: "...\itemscript\a.txt" gives "\a.txt",
    // so no separator is added after the folder name.
    const size_t slash = path.rfind('\\');
    if (!transDir || slash == std::string::npos) return false;
    const std::string loose = std::string(transDir) + "\\bitmaps\\interface4\\" +
                              ExplainScriptFolderName(folder) + path.substr(slash);
    FILE* file = std::fopen(win32::HostPath(loose).c_str(), "rb");
    if (!file) return false;
    char buffer[kExplainScriptMaxBytes + 1] = {};
    // A loose file longer than 2047 bytes is cut there, whereas a packed file of that length gives
    // an empty text.
    const size_t got = std::fread(buffer, 1, kExplainScriptMaxBytes, file);
    std::fclose(file);
    // Stops at the first zero byte, and at the bytes read when there is none.
    text.assign(buffer, strnlen(buffer, got));
    const std::string line = "[TRANSMODE] Open File [" + path.substr(slash + 1) + "]";
    Services().Chat().AddSystemMessage(line.c_str(), kExplainScriptChatKind);
    return true;
}

}  // namespace

const char* ExplainScriptFolderName(ExplainScriptFolder folder) {
    return folder == ExplainScriptFolder::kSkill ? "skillscript" : "itemscript";
}

std::string ExplainScriptPath(ExplainScriptFolder folder, const std::string& fileName) {
    return ExplainScriptProgramFolder() + "\\bitmaps\\interface4\\" + ExplainScriptFolderName(folder) + "\\" +
           fileName;
}

bool LoadExplainScriptText(const std::string& path, ExplainScriptFolder folder, std::string& text) {
    text.clear();
    if (ExplainLoadTranslatedText(path, folder, text)) return true;
    EngineMemoryFile file;
    if (!file.Load(path)) return false;
    const int size = file.GetSize();
    const auto* data = reinterpret_cast<const char*>(file.GetData());
    // A file that does not fit the buffer still counts as read, with nothing in it.
    if (data && size > 0 && static_cast<size_t>(size) <= kExplainScriptMaxBytes)
        text.assign(data, strnlen(data, static_cast<size_t>(size)));
    file.Close();
    return true;
}
