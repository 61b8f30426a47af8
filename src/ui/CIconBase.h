#pragma once
// A draggable picture button that stands for an item, a skill, a basic action or a window shortcut:
// it draws its normal, pressed or hover picture, can blink, shows an item's stack count, and uses
// what it stands for when clicked (Use). Key word 1 is a type code (item class in its high 16
// bits for item icons), key word 2 the icon's id.
//
// Items (use, stack counts, cool-downs) come from the item window services, skills (use, states,
// cool-downs) from the skill services and the basic-action target from the targeting services; the
// basic actions and the cursor come through CIconHooks.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "core/ResHandle.h"
#include "ui/CUIControlButton.h"

class CIconList;
class CItemIcon;
class CSkillIcon;
class HalixItem;
class HalixTexture;
struct LearnedSkill;

struct CIconHooks {
    Hook<std::function<void(int32_t action)>> doAction{"CIconHooks.doAction"};
    Hook<std::function<void(int kind)>> setCursorKind{"CIconHooks.setCursorKind"};
    Hook<std::function<void(const ResHandle& image)>> setCursorImage{"CIconHooks.setCursorImage"};
};

class CIconBase : public CUIControlButton {
public:
    CIconBase(CIconList* owner, int x, int y, int width, int height, uint32_t keyWord1, uint32_t keyWord2);
    ~CIconBase() override;

    static CIconHooks& Hooks();

    // A click: Use, true.
    bool OnLButtonUp() override;
    // Icons keep no hover state.
    bool OnMouseHover() override { return true; }
    virtual void Use() = 0;
    virtual void DrawIcon(bool hover);

    ResHandle GetNormalImage() const { return m_NormalImage; }
    ResHandle GetPressedImage() const { return m_PressedImage; }
    void SetImages(const ResHandle& normal, const ResHandle& pressed) {
        m_NormalImage = normal;
        m_PressedImage = pressed;
    }
    int32_t GetIconId() const { return static_cast<int32_t>(m_KeyWord2); }
    HalixID2 GetKey() const { return HalixID2(m_KeyWord1, m_KeyWord2); }

    ResHandle m_NormalImage;
    ResHandle m_PressedImage;
    ResHandle m_HoverImage;
    CIconList* m_pOwner;
    uint32_t m_KeyWord1;
    uint32_t m_KeyWord2;
    int32_t m_Fade = 0;
    int32_t m_Alpha = 255;
    uint8_t m_Blink = 0;

protected:
    // The picture at the icon position, with the blink steps.
    void DrawPicture(HalixTexture* picture);
    void DrawStackCount() const;
    static HalixTexture* Resolve(const ResHandle& handle);
};

class CItemIcon : public CIconBase {
public:
    CItemIcon(CIconList* owner, int x, int y, int width, int height, uint32_t keyWord1, uint32_t keyWord2,
              HalixItem* item);
    void Use() override;
    void DrawIcon(bool hover) override;
    virtual bool IsCoolDownOver();

    HalixItem* m_pItem;
};

class CSkillIcon : public CIconBase {
public:
    static constexpr int32_t kPortalWarpSkill = 4115;

    CSkillIcon(CIconList* owner, int x, int y, int width, int height, uint32_t keyWord1, uint32_t keyWord2,
               LearnedSkill* skill, int32_t skillId);
    void Use() override;
    void DrawIcon(bool hover) override;

    LearnedSkill* m_pSkill;
    int32_t m_SkillId;
};

class CActionIcon : public CIconBase {
public:
    CActionIcon(CIconList* owner, int x, int y, int width, int height, uint32_t keyWord1, uint32_t keyWord2,
                int32_t action);
    void Use() override;
    void DrawIcon(bool hover) override;

    int32_t m_Action;
};

// The record behind a window shortcut icon; its owner (the menu bar, the pet windows) keeps it.
struct CUIIconData {
    int32_t m_WindowId = 0;
};

class CUIIcon : public CIconBase {
public:
    CUIIcon(CIconList* owner, int x, int y, int width, int height, uint32_t keyWord1, uint32_t keyWord2,
            CUIIconData* data);
    // Toggles the window the data names.
    void Use() override;
    void SetSlotInfo(const ResHandle& normal, const ResHandle& pressed, const ResHandle& hover) {
        m_NormalImage = normal;
        m_PressedImage = pressed;
        m_HoverImage = hover;
    }

    CUIIconData* m_pData;
};
