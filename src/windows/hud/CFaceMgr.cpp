/*
 * Turns a player's race, sex and look numbers into a picture control out of preloaded layouts. The
 * constructor loads the sets by a code that RaceSexCode builds and RaceSexLetters turns into a
 * file name. Later lookups go from the type word through RaceSexIndex to the same array slot, so
 * the index order must agree between loading and lookup. A set that fails to load does not stop
 * the rest; its lookups give null, as do lookups with numbers out of range.
 */
#include "windows/hud/CFaceMgr.h"

#include "core/CFeatureSwitch.h"
#include "tables/CStyleTable.h"
#include "ui/UIWindowFrame.h"

namespace {

// Race bits in the order of the race-and-sex codes, with their layout letters.
struct Race {
    uint32_t bit;
    char letter;
};
// A set index is the position here times two, plus one for a man, so reordering the rows moves the
// sets. The bits skip 0x4000.
constexpr Race kRaces[] = {{0x0100, 'k'}, {0x0200, 'w'}, {0x0400, 'a'}, {0x0800, 'n'},
                           {0x1000, 'g'}, {0x2000, 'e'}, {0x8000, 'd'}};
static_assert(std::size(kRaces) * 2 == CFaceMgr::kRaceSexCount);
// The order a type word's race bits are tested in (indexes into kRaces).
constexpr int kRaceTestOrder[] = {0, 1, 2, 3, 6, 5, 4};
constexpr uint32_t kFaceMaleBit = 0x80;
constexpr int32_t kCodeBase = 0x170000;

const char* const kStyleNames[CStyleImage::kKinds] = {"tatoo", "band", "scar", "piercing", "mask", "beard"};

// The stem "band" gives "Face_band.ui", or "Face_band_32.ui" for the small size.
std::string SizedName(const std::string& stem, bool small) {
    return "Face_" + stem + (small ? "_32.ui" : ".ui");
}

}  // namespace

void CFacePictureSet::LoadSet(const std::string& name, int controlCount) {
    // Cleared before the name check, so an empty name also disables a set loaded earlier: its
    // controls stay, but Picture no longer gives them out.
    m_Loaded = false;
    if (name.empty()) return;
    // Without this a second load would add to the controls of the first and shift the count.
    ClearControls();
    if (controlCount == kAnyCount) {
        LoadWindowLayout(*this, name.c_str());
        ArrangeControls();
        // With no expected count, having at least one control is the test of success.
        m_Loaded = GetControlCount() > 0;
    } else {
        m_Loaded = LoadCountedLayout(*this, name.c_str(), controlCount);
    }
}

CUIControlBase* CFacePictureSet::Picture(int index) const {
    return m_Loaded ? GetControl(index) : nullptr;
}

void CFaceImage::Load(int32_t code, bool small) {
    const std::string letters = CFaceMgr::RaceSexLetters(code);
    // For code 0x170180 the letters are "km" and the name is "Face_km_face.ui". An unknown code
    // gives no letters and so an unloaded set.
    LoadSet(letters.empty() ? "" : SizedName(letters + "_face", small), kAnyCount);
}

CUIControlBase* CFaceImage::GetPicture(int32_t face) const {
    return face >= 0 && face < kNumbers ? Picture(face) : nullptr;
}

void CHairImage::Load(int32_t code, bool small) {
    const std::string letters = CFaceMgr::RaceSexLetters(code);
    LoadSet(letters.empty() ? "" : SizedName(letters + "_hair", small), kControlCount);
}

CUIControlBase* CHairImage::GetPicture(int32_t hair) const {
    return hair >= 0 && hair < kControlCount ? Picture(hair) : nullptr;
}

void CStyleImage::Load(int32_t kind, bool small) {
    if (kind < 1 || kind > kKinds) return LoadSet("", kAnyCount);
    // Kind 5 needs nine controls, the other kinds five. GetPicture still lets values up to 8
    // through for each kind and leaves the shorter sets to Picture.
    LoadSet(SizedName(kStyleNames[kind - 1], small), kind == 5 ? 9 : 5);
}

CUIControlBase* CStyleImage::GetPicture(int32_t value) const {
    return value >= 0 && value <= kMaxValue ? Picture(value) : nullptr;
}

void CGlassesImage::Load(bool small) {
    LoadSet(SizedName("glasses", small), kControlCount);
}

CUIControlBase* CGlassesImage::GetPicture(int32_t partCode, int32_t accessoryKind) const {
    if (accessoryKind == 4 && partCode >= 1 && partCode <= 10) return Picture(partCode - 1);
    // The second group follows the ten controls of the first: code 1 is control 10 and code 15 is
    // control 24.
    if (accessoryKind == 9 && partCode >= 1 && partCode <= 15) return Picture(10 + partCode - 1);
    return nullptr;
}

void CEyeBandImage::Load(bool small) {
    LoadSet(SizedName("eyeband", small), kControlCount);
}

CUIControlBase* CEyeBandImage::GetPicture(int32_t partCode) const {
    return partCode >= 11 && partCode <= 17 ? Picture(partCode - 11) : nullptr;
}

void CHalloWeenImage::Load(bool small) {
    LoadSet(SizedName("Halloween", small), kControlCount);
}

CUIControlBase* CHalloWeenImage::GetPicture(int32_t partCode, bool male) const {
    if (partCode >= 16 && partCode <= 21) return Picture(partCode - 16);
    // These codes have a separate picture for each sex: code 23 is control 10 for a man and 16 for
    // a woman.
    if (partCode >= 22 && partCode <= 24) return Picture(partCode - 22 + (male ? 9 : 15));
    if (!male && partCode >= 25 && partCode <= 27) return Picture(partCode - 25 + 12);
    return nullptr;
}

CFaceMgr::CFaceMgr() : CUIBase(kWindowId) {
    // A failed background leaves m_Loaded false, and every Get...Control method then answers null.
    if (!LoadCountedLayout(*this, "Face_Back.ui", kBackControlCount)) return;
    for (int i = 0; i < kRaceSexCount; ++i) {
        const int32_t code = RaceSexCode(i);
        m_Faces[i].Load(code, false);
        m_SmallFaces[i].Load(code, true);
        m_Hairs[i].Load(code, false);
        m_SmallHairs[i].Load(code, true);
    }
    m_Glasses.Load(false);
    m_SmallGlasses.Load(true);
    m_EyeBand.Load(false);
    m_SmallEyeBand.Load(true);
    m_Halloween.Load(false);
    m_SmallHalloween.Load(true);
    if (CFeatureSwitch::Instance().IsEnabled(kStyleFeature))
        for (int kind = 1; kind <= CStyleImage::kKinds; ++kind) {
            m_Styles[kind - 1].Load(kind, false);
            m_SmallStyles[kind - 1].Load(kind, true);
        }
    m_Loaded = true;
}

int CFaceMgr::RaceSexIndex(uint32_t typeWord) {
    if (typeWord < 0x30000 || typeWord > 0x3FFFF) return -1;
    // For 0x30280 the bit 0x0200 matches race 1 and the male bit is set, so the index is 1 * 2 + 1
    // = 3; RaceSexCode(3) is 0x170280.
    for (int race : kRaceTestOrder)
        if (typeWord & kRaces[race].bit) return race * 2 + ((typeWord & kFaceMaleBit) ? 1 : 0);
    return -1;
}

int32_t CFaceMgr::RaceSexCode(int index) {
    if (index < 0 || index >= kRaceSexCount) return 0;
    return kCodeBase + static_cast<int32_t>(kRaces[index / 2].bit) + (index % 2 ? kFaceMaleBit : 0);
}

std::string CFaceMgr::RaceSexLetters(int32_t code) {
    for (int i = 0; i < kRaceSexCount; ++i)
        if (RaceSexCode(i) == code) return {kRaces[i / 2].letter, i % 2 ? 'm' : 'w'};
    return {};
}

CUIControlBase* CFaceMgr::GetFaceControl(uint32_t typeWord, int32_t face, bool small) const {
    const int index = RaceSexIndex(typeWord);
    if (!m_Loaded || index < 0) return nullptr;
    return (small ? m_SmallFaces : m_Faces)[index].GetPicture(face);
}

CUIControlBase* CFaceMgr::GetHairControl(uint32_t typeWord, int32_t hair, bool small) const {
    const int index = RaceSexIndex(typeWord);
    if (!m_Loaded || index < 0) return nullptr;
    return (small ? m_SmallHairs : m_Hairs)[index].GetPicture(hair);
}

CUIControlBase* CFaceMgr::GetStyleControl(uint32_t typeWord, int32_t kind, int32_t value, bool small) const {
    // The kind is checked before it is used as kind - 1 to index the arrays.
    if (!m_Loaded || kind <= 0 || kind > CStyleImage::kKinds) return nullptr;
    if (!CFeatureSwitch::Instance().IsEnabled(kStyleFeature)) return nullptr;
    // A zero from the table means no picture for this race, kind and value.
    if (!g_pStyleTable || g_pStyleTable->GetRaceValue(typeWord, kind, value) == 0) return nullptr;
    return (small ? m_SmallStyles : m_Styles)[kind - 1].GetPicture(value);
}

CUIControlBase* CFaceMgr::GetGlassesControl(int32_t partCode, bool small, int32_t accessoryKind, bool) const {
    if (!m_Loaded) return nullptr;
    return (small ? m_SmallGlasses : m_Glasses).GetPicture(partCode, accessoryKind);
}

CUIControlBase* CFaceMgr::GetEyeBandControl(int32_t partCode, bool small) const {
    if (!m_Loaded) return nullptr;
    return (small ? m_SmallEyeBand : m_EyeBand).GetPicture(partCode);
}

CUIControlBase* CFaceMgr::GetHalloweenControl(int32_t partCode, bool small, bool male) const {
    if (!m_Loaded) return nullptr;
    return (small ? m_SmallHalloween : m_Halloween).GetPicture(partCode, male);
}
