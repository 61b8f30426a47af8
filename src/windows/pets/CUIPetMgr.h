#pragma once
// Window 48: the one pet window the window manager knows. It owns the nine ability windows, forwards every
// event to the one of the summoned pet's kind, keeps them at one position and opens the mini status (347).
// The pet item whose summon went out is held by id.
#include <array>
#include <cstdint>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class CUIMiniPetStatus;
class CUIPetAbilityWindow;
class HalixItem;

class CUIPetMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 48;
    static constexpr int32_t kMiniStatusWindow = 347;
    static constexpr int kWindowCount = 9;

    explicit CUIPetMgr(CUIWindowMgr* windows);
    ~CUIPetMgr() override;
    static CUIPetMgr* Find();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;

    void SelectPetWindow(int16_t index);
    // The ability window of a pet kind index (1-9); null when that window does not exist.
    CUIPetAbilityWindow* WindowOfKind(int32_t kindIndex) const;
    static int WindowIndexOfKind(int32_t kindIndex);
    void PrintWindowState() const;
    CUIMiniPetStatus* GetMiniStatus() const;

    // The pet item whose summon request went out (by key).
    HalixItem* GetPetItem() const;
    const HalixID2& GetPetItemKey() const { return m_petitemptr; }
    void SetPetItem(const HalixItem* item);
    void ClearPetItem() { m_petitemptr = HalixID2(); }

    CUIWindowMgr* m_winmgr;
    CUIPetAbilityWindow* m_curwinptr = nullptr;
    std::array<CUIPetAbilityWindow*, kWindowCount> m_winarray{};

private:
    HalixID2 m_petitemptr;
};

// True after printing text 1105 while the local player holds skill effect 4131.
bool IsPetCommandBlocked();
