#pragma once
// The free icons on the screen, in drawing order: the player picks them up, drags them, clicks
// (uses and selects) and double-clicks them, and drops a held icon on free screen to make a new
// one. The list owns its icons. The selected, picked and drag-source icons are held by the list's
// own handles, so removing an icon can never leave one of them dangling.
#include <cstdint>
#include <list>
#include <vector>

class CIconBase;

class CIconList {
public:
    CIconList() = default;
    ~CIconList();
    CIconList(const CIconList&) = delete;
    CIconList& operator=(const CIconList&) = delete;

    // Takes ownership; drawn above the icons before it.
    void AddIcon(CIconBase* icon);
    void RemoveIcon(CIconBase* icon);
    void RemoveIconById(int32_t id);
    bool HasIcon(int32_t id) const;
    void SetBlink(int32_t id, bool on);

    bool PickIcon();
    bool DragPicked();
    void ClearPicked() { m_Picked = 0; }
    bool HandleClick();
    bool HandleDoubleClick();
    bool HandleRightDoubleClick();
    // Puts the drag source back where the drag started (a window refused the drop).
    void RestorePicked();
    void DrawAll();

    CIconBase* GetSelected() const { return Find(m_Selected); }
    CIconBase* GetPicked() const { return Find(m_Picked); }
    CIconBase* GetDragSource() const { return Find(m_DragSource); }
    std::vector<CIconBase*> GetIcons() const;

private:
    struct Slot {
        uint64_t handle;
        CIconBase* icon;  // owned
    };

    CIconBase* Find(uint64_t handle) const;
    uint64_t HandleOf(const CIconBase* icon) const;
    void Delete(std::list<Slot>::iterator it);

    std::list<Slot> m_Icons;
    uint64_t m_NextHandle = 1;
    uint64_t m_Selected = 0;
    uint64_t m_Picked = 0;
    int32_t m_GrabX = 0;
    int32_t m_GrabY = 0;
    uint64_t m_DragSource = 0;
    int32_t m_DragStartX = 0;
    int32_t m_DragStartY = 0;
};
