/*
 * Reads a text list of loading pictures and draws the chosen one from four textures. ReadList
 * builds the backgrounds with their image paths, ChooseIndex loads the textures of one and
 * remembers it, and DrawCurrent draws it. They have to run in that order, because paths get their
 * textures only at the moment of choosing.
 */
#include "frontend/CScreenBackgroundMgr.h"

#include <cctype>
#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "core/HalixResourceManager.h"
#include "frontend/FrontendFrame.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"
#include "render/Halix3DClass.h"
#include "ui/UI2DBatcher.h"

namespace {

constexpr int kBackgroundTextureKind = 50;
constexpr int kBackgroundLoadMode = 1;
constexpr size_t kShortestImageWord = 5;

bool BackgroundIsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The first word of the text, blanks before it skipped.
std::string BackgroundFirstWord(const char* text) {
    while (*text && BackgroundIsBlank(*text)) ++text;
    // A text of blanks alone gives an empty word; ReadList relies on this to ignore lines that
    // name nothing.
    const char* end = text;
    while (*end && !BackgroundIsBlank(*end)) ++end;
    return std::string(text, end);
}

}  // namespace

void CScreenBackground::SetImagePath(const std::string& path, int index) {
    if (index < 0 || index >= kQuarters || path.size() <= 4) return;
    m_Paths[static_cast<size_t>(index)] = path;
}

void CScreenBackground::LoadTextures() {
    HalixResourceManager* resources = HalixResourceManager::GetInstance();
    for (size_t i = 0; i < m_Paths.size(); ++i) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char holds for non-ASCII bytes.
        for (char& c : m_Paths[i]) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ResourceRequest request;
        request.path = m_Paths[i];
        request.kind = kBackgroundTextureKind;
        request.loadMode = kBackgroundLoadMode;
        // An empty path or a missing resource manager gives the null handle, replacing whatever
        // the quarter held before.
        m_Textures[i] = resources && !m_Paths[i].empty() ? resources->FindHandle(request) : ResHandle::Null();
    }
}

void CScreenBackground::Draw() {
    frontendframe::Begin(255, 255, 255, 255.0f, 255.0f, 255.0f);
    // Quarters 0 to 3 go top left, top right, bottom left and bottom right, covering 1024 by 1024.
    // The image order in the list decides which is which.
    static constexpr int kAt[kQuarters][2] = {{0, 0}, {512, 0}, {0, 512}, {512, 512}};
    UI2DBatcher& batcher = GetUI2DBatcher();
    for (size_t i = 0; i < m_Textures.size(); ++i)
        if (HalixTexture* texture = batcher.GetTexture(m_Textures[i]))
            batcher.DrawTexture(texture, kAt[i][0], kAt[i][1], 1);
    frontendframe::FlushAndPresent();
}

CScreenBackgroundMgr::CScreenBackgroundMgr() {
    ReadList(ListName());
}

CScreenBackgroundMgr::CScreenBackgroundMgr(bool readDefaultList) {
    if (readDefaultList) ReadList(ListName());
}

const char* CScreenBackgroundMgr::ListName() {
    return CFeatureSwitch::Instance().IsEnabled(kFeatureEventList) ? "EventLoadingImage.rsi"
                                                                   : "DefaultLoadingImage.rsi";
}

std::string CScreenBackgroundMgr::ProgramFolder() {
    if (Halix3DClass* system = Halix3DClass::Get()) return system->GetModulePath();
    return win32::GetModuleFolder();
}

bool CScreenBackgroundMgr::ReadList(const std::string& listName) {
    const std::string program = ProgramFolder();
    FILE* file = win32::OpenRegularFile(program + "\\data\\" + listName);
    if (!file) return false;
    std::string folder;
    CScreenBackground* latest = nullptr;
    int filled = 0;
    char line[kLongestLine + 1];
    while (std::fgets(line, sizeof(line), file)) {
        const char first = line[0];
        if (first == '\n' || first == ' ' || first == '#') continue;
        if (first == '$') {
            // The folder holds for the image lines after it, across backgrounds, until another '$'
            // line names a new one.
            const std::string word = BackgroundFirstWord(line + 1);
            if (!word.empty()) folder = word;
        } else if (first == '@') {
            m_Backgrounds.push_back(std::make_unique<CScreenBackground>());
            // The list owns each background through its own pointer, so this address stays good
            // when the vector grows; m_pChosen depends on the same.
            latest = m_Backgrounds.back().get();
            filled = 0;
        } else {
            const std::string word = BackgroundFirstWord(line);
            // Skips words under 5 characters, images before the first '@' and a fifth image of one
            // background. The length limit matches SetImagePath, so no quarter number is used up
            // by a path it would refuse.
            if (word.size() < kShortestImageWord || !latest || filled >= CScreenBackground::kQuarters)
                continue;
            latest->SetImagePath(program + "\\" + folder + "\\" + word, filled++);
        }
        // The rest of an over-long line is not a line of its own.
        const size_t length = std::char_traits<char>::length(line);
        // fgets stores at most 499 characters. An image line of 600 leaves 101 behind, which are
        // read away here up to the line end.
        if (length == kLongestLine && line[length - 1] != '\n') {
            int c;
            while ((c = std::fgetc(file)) != EOF && c != '\n') {
            }
        }
    }
    std::fclose(file);
    return true;
}

void CScreenBackgroundMgr::ChooseRandom() {
    if (m_Backgrounds.empty()) return;
    // Tick count 1003 with 4 backgrounds chooses entry 3. The empty test above also prevents a
    // division by zero.
    ChooseIndex(win32::GetTickCount() % m_Backgrounds.size());
}

void CScreenBackgroundMgr::ChooseIndex(size_t index) {
    // A number out of range keeps the earlier choice and its textures.
    if (index >= m_Backgrounds.size()) return;
    m_pChosen = m_Backgrounds[index].get();
    m_pChosen->LoadTextures();
}

void CScreenBackgroundMgr::DrawCurrent() {
    if (m_pChosen) m_pChosen->Draw();
}
