/*
 * Loads textures into three integer-keyed maps when the object is constructed and later draws card
 * faces and effects from them by key. Each loader builds file names, and the Add functions pair
 * them with a folder and hand them to one shared Add, which stores a handle only if the load
 * succeeded. A missing file therefore costs one entry and shows up later as a false return from
 * Draw, not as an error at load time. Keys are fixed numbers that callers must know, so a changed
 * key range here changes what they draw.
 */
#include "windows/minigames/CCardImageSet.h"

#include <cstdio>

#include "ui/CUITextureMgr.h"
#include "ui/UI2DBatcher.h"

namespace {

constexpr const char* kImagePetFolder = "\\bitmaps\\interface4\\pet\\";
constexpr const char* kImageBakaraFolder = "\\bitmaps\\interface4\\Bakara\\";
constexpr const char* kImageCardFolder = "\\bitmaps\\interface4\\bakara\\";
constexpr const char* kImageBasicActionFolder = "\\bitmaps\\interface4\\BasicAction\\";
constexpr const char* kImageFontFolder = "\\bitmaps\\interface4\\Font\\";

// The format must hold exactly one %d. Output is cut at 63 characters, so longer names would no
// longer match their file.
std::string ImageNumbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace

// Only 1, 11, 12 and 13 become letters; everything else is printed as a number without a range
// check, so 10 gives "_10" and 14 would give "_14". The buffer holds 31 characters, which the
// prefixes used here stay well below.
std::string CCardImageSet::CardFileName(const char* prefix, int32_t number) {
    char name[32];
    switch (number) {
        case 1:
            std::snprintf(name, sizeof name, "%s_A.gtx", prefix);
            break;
        case 11:
            std::snprintf(name, sizeof name, "%s_J.gtx", prefix);
            break;
        case 12:
            std::snprintf(name, sizeof name, "%s_Q.gtx", prefix);
            break;
        case 13:
            std::snprintf(name, sizeof name, "%s_K.gtx", prefix);
            break;
        default:
            std::snprintf(name, sizeof name, "%s_%d.gtx", prefix, number);
            break;
    }
    return name;
}

// Needs CUITextureMgr to exist already: without it every Add fails, the maps stay empty and
// nothing here tries again.
CCardImageSet::CCardImageSet() {
    LoadPetCardFaces();
    LoadCardFaces();
    LoadEffectImages();
}

bool CCardImageSet::Add(std::map<int32_t, ResHandle>& map, const char* folder, const std::string& file,
                        int32_t key) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    // A failed load leaves the map untouched, so an earlier image under the same key survives; a
    // successful one replaces it.
    if (!textures) return false;
    const std::string path = textures->GetProgramFolder() + folder + file;
    const ResHandle handle = textures->LoadTexture(path, CUITextureMgr::kLoadParameter);
    if (handle.IsNull()) return false;
    map[key] = handle;
    return true;
}

void CCardImageSet::AddPetImage(const std::string& file, int32_t key) {
    Add(m_PetCardFaces, kImagePetFolder, file, key);
}

void CCardImageSet::AddCardFace(const std::string& file, int32_t key) {
    Add(m_CardFaces, kImageCardFolder, file, key);
}

void CCardImageSet::AddEffectImage(const char* folder, const std::string& file, int32_t key) {
    Add(m_Effects, folder, file, key);
}

void CCardImageSet::LoadPetCardFaces() {
    static const char* const kPrefixes[4] = {"07_Card_C", "07_Card_H", "07_Card_D", "07_Card_S"};
    // The hundreds of a key give the suit, counted from 1 in prefix order, and the rest gives the
    // card number: suit index 2 with n 12 becomes 312. The extra images start at 1000, clear of
    // the highest card key, 413.
    for (int suit = 0; suit < 4; ++suit)
        for (int n = 1; n <= 13; ++n) AddPetImage(CardFileName(kPrefixes[suit], n), (suit + 1) * 100 + n);
    AddPetImage("07_Card_B_0.gtx", 1000);
    AddPetImage("07_Card_J_0.gtx", 1001);
    AddPetImage("07_Card_B_A.gtx", 1002);
}

void CCardImageSet::LoadCardFaces() {
    static const char* const kPrefixes[4] = {"Card_C", "Card_H", "Card_D", "Card_S"};
    // Uses the same key scheme as the pet faces, so one card code finds its picture in either map.
    for (int suit = 0; suit < 4; ++suit)
        for (int n = 1; n <= 13; ++n) AddCardFace(CardFileName(kPrefixes[suit], n), (suit + 1) * 100 + n);
    AddCardFace("Card_B_0.gtx", 1000);
    AddCardFace("Card_J_0.gtx", 1001);
    AddCardFace("Card_B_A.gtx", 1002);
}

// All effects share one key space, so the ranges must not overlap or a later load would replace an
// earlier image. For example, the first loop fills 14 to 19, and 20 follows directly.
void CCardImageSet::LoadEffectImages() {
    for (int i = 0; i <= 5; ++i)
        AddEffectImage(kImageBakaraFolder, ImageNumbered("card_count%d.gtx", i), 14 + i);
    AddEffectImage(kImageBakaraFolder, "card_win_s.gtx", 20);
    for (int i = 0; i <= 5; ++i)
        AddEffectImage(kImageBakaraFolder, ImageNumbered("card_n_%d.gtx", i), 30 + i);
    // Bubble files are numbered from 1 but their keys are not in file order: file 1 goes to key 3
    // and file 5 to key 0.
    static const int kBubbleKeys[8] = {3, 5, 4, 1, 0, 2, 6, 7};
    for (int i = 0; i < 8; ++i)
        AddEffectImage(kImagePetFolder, ImageNumbered("07_Card_Bub_%d.gtx", i + 1), kBubbleKeys[i]);
    for (int i = 1; i <= 3; ++i)
        AddEffectImage(kImagePetFolder, ImageNumbered("07_Card_Select_%d.gtx", i), 10 + i);
    for (int i = 1; i <= 5; ++i)
        AddEffectImage(kImagePetFolder, ImageNumbered("07_Card_Cron_%d.gtx", i), 24 + i);
    AddEffectImage(kImagePetFolder, "07_Card_DieMessage.gtx", 21);
    AddEffectImage(kImagePetFolder, "07_Card_Alpa_3.gtx", 22);
    AddEffectImage(kImagePetFolder, "07_Card_Alpa.gtx", 23);
    AddEffectImage(kImagePetFolder, "07_Card_Alpa_2.gtx", 24);
    AddEffectImage(kImagePetFolder, "07_card_draw.gtx", 52);
    AddEffectImage(kImagePetFolder, "07_Card_Change_Pass.gtx", 53);
    for (int i = 1; i <= 4; ++i)
        AddEffectImage(kImagePetFolder, ImageNumbered("07_Card_Change_%d.gtx", i), 53 + i);
    for (int i = 0; i <= 14; ++i)
        AddEffectImage(kImageBasicActionFolder, ImageNumbered("Pong_Win_A%d.gtx", i), 36 + i);
    AddEffectImage(kImageBasicActionFolder, "Pong_Lose_A.gtx", 51);
    for (int i = 1; i <= 4; ++i)
        AddEffectImage(kImageFontFolder, ImageNumbered("07_Font_Card_Dog%d.gtx", i), 57 + i);
}

bool CCardImageSet::Draw(const std::map<int32_t, ResHandle>& map, int x, int y, int32_t key) {
    auto it = map.find(key);
    // find is used instead of operator[] so that an unknown key adds no empty entry. The texture
    // is fetched from its handle on each draw, and a null result skips the draw.
    if (it == map.end() || it->second.IsNull()) return false;
    UI2DBatcher& batcher = GetUI2DBatcher();
    HalixTexture* texture = batcher.GetTexture(it->second);
    if (!texture) return false;
    return batcher.DrawTextureColorEx(texture, x, y, 255, 255, 255, 255, 2, 0.0f, 1.0f);
}

bool CCardImageSet::DrawCardFace(int x, int y, int32_t key) const {
    return Draw(m_CardFaces, x, y, key);
}

bool CCardImageSet::DrawEffect(int x, int y, int32_t key) const {
    return Draw(m_Effects, x, y, key);
}
