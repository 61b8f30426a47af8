#pragma once
// A draggable picture button that stands for an item, a skill, a basic action or a window shortcut:
// it draws its normal, pressed or hover picture, can blink, shows an item's stack count, and uses
// what it stands for when clicked (Use). Key word 1 is a type code (item class in its high 16
// bits for item icons), key word 2 the icon's id.
//
// What the icons need from the item, skill and action subsystems and the cursor (using an item or
// skill, stack counts, cool-down overlays, the skill and action states) comes through CIconHooks.
// Minimal for now: with those hooks unset, item icons show no count or cool-down, skill icons
// draw as ready, and using an item, a skill or an action does nothing.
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
    // Stack count (attribute 9) of the item with the key, or -1 when no inventory holds it.
    Hook<std::function<int(const HalixID2& item)>> itemStackCount{"CIconHooks.itemStackCount"};
    Hook<std::function<void(HalixItem* item)>> useItem{"CIconHooks.useItem"};
    // Draws the item's cool-down overlay at the icon when one runs; true once the cool-down is over.
    Hook<std::function<void(const CItemIcon& icon)>> drawItemCoolDown{"CIconHooks.drawItemCoolDown"};
    Hook<std::function<bool(const CItemIcon& icon)>> isItemCoolDownOver{"CIconHooks.isItemCoolDownOver"};
    Hook<std::function<void(int32_t skillId)>> useSkill{"CIconHooks.useSkill"};
    Hook<std::function<void(int32_t skillId)>> useSkillChecked{"CIconHooks.useSkillChecked"};
    // The local player's skill lock is set or it is using this skill; the skill's state (1 drawn dark,
    // 4 cooling); the cooling overlay.
    Hook<std::function<bool(const CSkillIcon& icon)>> isSkillLocked{"CIconHooks.isSkillLocked"};
    Hook<std::function<int(const CSkillIcon& icon)>> skillState{"CIconHooks.skillState"};
    Hook<std::function<void(const CSkillIcon& icon)>> drawSkillCoolDown{"CIconHooks.drawSkillCoolDown"};
    Hook<std::function<void(int32_t action)>> doAction{"CIconHooks.doAction"};
    // Action 0 while the basic-action manager has a target: its picture and the distance to the
    // target in metres (negative when the target is gone). False without a target.
    Hook<std::function<bool(ResHandle* picture, int* metres)>> actionTarget{"CIconHooks.actionTarget"};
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
