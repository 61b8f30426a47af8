#pragma once
// A small text menu that opens at the mouse: a nine-piece frame around a column of equally sized
// entries, each with its own id. The menu swallows presses while open and closes itself when another
// window is clicked; its owner fills it and opens it through the window manager.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIBase.h"
#include "ui/CUIButton.h"

class CUIFlexibleSizeWindow;
class CUIWindowMgr;

class CUIFloatMenuBase : public CUIBase {
public:
    static constexpr int kDefaultEntryWidth = 64;
    static constexpr int kDefaultEntryHeight = 32;

    CUIFloatMenuBase(CUIWindowMgr* windows, int32_t windowId, int x, int y, int width, int height);
    ~CUIFloatMenuBase() override;

    void AddEntry(int32_t id, const std::string& text);
    void SetEntrySize(int width, int height);
    // Where the next entry goes: below the ones there are.
    std::pair<int, int> GetNextEntryPos() const;
    // The id of the entry the release clicked; -1 when none. The pressed entry is forgotten.
    int32_t GetClickedEntryId();
    // Empties the menu and closes its window.
    void ClearEntries();

    bool IsActive() const { return m_Active; }
    size_t GetEntryCount() const { return m_Entries.size(); }
    int32_t GetEntryId(size_t index) const { return index < m_Entries.size() ? m_Entries[index].id : -1; }
    const std::string& GetEntryText(size_t index) const;
    const CUIButton* GetEntryButton(size_t index) const {
        return index < m_Entries.size() ? m_Entries[index].button.get() : nullptr;
    }

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override {}
    void Hide() override {}
    void SetPosition(int x, int y) override;
    void OnDeactivate() override;

protected:
    void LayoutEntries();
    void SetActive(bool active) { m_Active = active; }
    CUIWindowMgr* GetWindows() const { return m_pWindows; }

private:
    struct Entry {
        int32_t id = 0;
        std::unique_ptr<CUIButton> button;
        std::string text;
    };

    CUIButton* m_pPressed = nullptr;
    std::vector<Entry> m_Entries;
    std::unique_ptr<CUIFlexibleSizeWindow> m_pFrame;
    int m_EntryWidth = kDefaultEntryWidth;
    int m_EntryHeight = kDefaultEntryHeight;
    CUIWindowMgr* m_pWindows;
    bool m_Active = false;
};
