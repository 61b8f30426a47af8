#pragma once
// Player portraits composed of picture layers. Each picture set is a layout of image controls, one per
// variant, held by a window that is never registered with the window manager; the face manager loads
// every set once in a normal and a small size and answers, for a player's type word and look numbers,
// the image control that shows the wanted picture. The owner moves that control to its portrait
// position and draws it.
#include <array>
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"

class CUIControlBase;

// One picture set: a layout whose controls are the variants.
class CFacePictureSet : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    // A control count that is not checked.
    static constexpr int kAnyCount = -1;

    CFacePictureSet() : CUIBase(kWindowId) {}

    // "\bitmaps\interface4\UI\<name>"; an empty name leaves the set unloaded. A set without exactly
    // controlCount controls (or without any, when the count is not checked) stays unloaded.
    void LoadSet(const std::string& name, int controlCount);
    bool IsLoaded() const { return m_Loaded; }
    // The control of a variant; null while unloaded or past the last control.
    CUIControlBase* Picture(int index) const;

    bool m_Loaded = false;
};

class CFaceImage : public CFacePictureSet {
public:
    static constexpr int kNumbers = 6;
    void Load(int32_t raceSexCode, bool small);
    CUIControlBase* GetPicture(int32_t face) const;
};

class CHairImage : public CFacePictureSet {
public:
    static constexpr int kControlCount = 20;
    void Load(int32_t raceSexCode, bool small);
    CUIControlBase* GetPicture(int32_t hair) const;
};

// Kinds 1-6: tattoo, band, scar, piercing, mask, beard.
class CStyleImage : public CFacePictureSet {
public:
    static constexpr int kKinds = 6;
    static constexpr int kMaxValue = 8;
    void Load(int32_t kind, bool small);
    CUIControlBase* GetPicture(int32_t value) const;
};

class CGlassesImage : public CFacePictureSet {
public:
    static constexpr int kControlCount = 25;
    void Load(bool small);
    // Part codes 1-10 of accessory kind 4, 1-15 of accessory kind 9.
    CUIControlBase* GetPicture(int32_t partCode, int32_t accessoryKind) const;
};

class CEyeBandImage : public CFacePictureSet {
public:
    static constexpr int kControlCount = 7;
    void Load(bool small);
    // Part codes 11-17.
    CUIControlBase* GetPicture(int32_t partCode) const;
};

class CHalloWeenImage : public CFacePictureSet {
public:
    static constexpr int kControlCount = 18;
    void Load(bool small);
    // Part codes 16-27; 25-27 exist only for women.
    CUIControlBase* GetPicture(int32_t partCode, bool male) const;
};

class CFaceMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int kBackControlCount = 3;
    // Seven races, two sexes.
    static constexpr int kRaceSexCount = 14;
    static constexpr uint32_t kStyleFeature = 43;

    CFaceMgr();

    bool IsLoaded() const { return m_Loaded; }
    // The race-and-sex set index of a player type word (0x30000-0x3FFFF), -1 for anything else.
    static int RaceSexIndex(uint32_t typeWord);
    // 0x170000 + race bit (+ 0x80 for a man) of a set index; the layout letters of a code ("" when
    // the code is none of the fourteen).
    static int32_t RaceSexCode(int index);
    static std::string RaceSexLetters(int32_t code);

    CUIControlBase* GetFaceControl(uint32_t typeWord, int32_t face, bool small) const;
    CUIControlBase* GetHairControl(uint32_t typeWord, int32_t hair, bool small) const;
    CUIControlBase* GetStyleControl(uint32_t typeWord, int32_t kind, int32_t value, bool small) const;
    CUIControlBase* GetGlassesControl(int32_t partCode, bool small, int32_t accessoryKind, bool male) const;
    CUIControlBase* GetEyeBandControl(int32_t partCode, bool small) const;
    CUIControlBase* GetHalloweenControl(int32_t partCode, bool small, bool male) const;

private:
    bool m_Loaded = false;
    std::array<CFaceImage, kRaceSexCount> m_Faces;
    std::array<CFaceImage, kRaceSexCount> m_SmallFaces;
    std::array<CHairImage, kRaceSexCount> m_Hairs;
    std::array<CHairImage, kRaceSexCount> m_SmallHairs;
    std::array<CStyleImage, CStyleImage::kKinds> m_Styles;
    std::array<CStyleImage, CStyleImage::kKinds> m_SmallStyles;
    CGlassesImage m_Glasses, m_SmallGlasses;
    CEyeBandImage m_EyeBand, m_SmallEyeBand;
    CHalloWeenImage m_Halloween, m_SmallHalloween;
};
