#pragma once
// The composition window (36): owns the composition windows and their tables, shows one at a time by
// composition type, keeps the player near the NPC that offered the service, runs the shared progress
// gauge and hands the server's results to the window that sent the request. While a request is on the
// wire neither the type nor the NPC changes, so its result always finds its sender.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/HalixID2.h"
#include "ui/CUIGameWindow.h"
#include "windows/craft/CompositionRecords.h"

class CCompositionBase;
class CItemCombinationTable;
class CItemUpgradeTable;
class ClientSetItemScript;
class CUIGauge;
class CUIWindowMgr;

class CCompositionWindowMgr : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 36;
    static constexpr int kTypes = 12;
    static constexpr float kGaugeSeconds = 4.0f;
    static constexpr float kNpcReach = 1000.0f;

    explicit CCompositionWindowMgr(CUIWindowMgr* windows);
    ~CCompositionWindowMgr() override;

    static CCompositionWindowMgr* Find();

    // The NPC whose service is in use; refused (false) while a request is pending.
    bool SetNpc(const HalixID2& npc);
    const HalixID2& GetNpc() const { return m_Npc; }
    // Hides the current window and makes the window of the type current; false (nothing changed) for a
    // type without a window or while a request is pending.
    bool SelectComposition(int32_t type);
    CCompositionBase* GetCurrent() const { return m_pCurrent; }
    CCompositionBase* GetWindow(int32_t type) const;
    bool IsCurrentWindowShown() const;
    bool SendCurrentComposition();
    bool CancelCurrentComposition();

    // The windows' side of a request: sent (this window waits for the result) and finished.
    void OnRequestSent(CCompositionBase& window);
    void OnCompositionFinished(CCompositionBase& window);
    CCompositionBase* GetSender() const { return m_pSender; }

    // A reply the network read: its record goes to the sending window when the window takes it;
    // otherwise it is dropped with a log line.
    bool OnResult(const CompositionResult& result);
    // The result operations of the replies, one per message; each hands its record on as OnResult does.
    bool OnWeaponShieldResult(const CompositionResult& result) { return OnResult(result); }
    bool OnWeaponShieldResultEx(const CompositionResult& result) { return OnResult(result); }
    bool OnArmorResult(const CompositionResult& result) { return OnResult(result); }
    bool OnArmorResultEx(const CompositionResult& result) { return OnResult(result); }
    bool OnUpgradeResult(const CompositionResult& result) { return OnResult(result); }
    bool OnUpgradeResultEx(const CompositionResult& result) { return OnResult(result); }
    bool OnPotionResult(const CompositionResult& result) { return OnResult(result); }
    bool OnPotionItemResult(const CompositionResult& result) { return OnResult(result); }
    bool OnPotionResultEx(const CompositionResult& result) { return OnResult(result); }
    bool OnAscentSkillResult(const CompositionResult& result) { return OnResult(result); }
    bool OnOptionItemResult(const CompositionResult& result) { return OnResult(result); }
    // A refusal (or a reply that could not be read) of that reply: the sending window resets when it waits
    // for it.
    bool OnCompositionRefused(int32_t code, CompositionReply kind);
    void PrintResultText(int32_t code, int32_t count) const;

    void StartProgressGauge();
    void CloseProgressGauge();
    CUIGauge* GetGauge() const { return m_pGauge.get(); }
    void MoveAllWindows(int x, int y);
    bool IsNearNpc() const;
    bool IsBusy() const override;

    const CItemCombinationTable* GetCombinationTable() const { return m_pCombinations.get(); }
    const CItemUpgradeTable* GetUpgradeTable() const { return m_pUpgrades.get(); }
    const ClientSetItemScript* GetSetItems() const { return m_pSetItems.get(); }
    CUIWindowMgr* GetWindows() const { return m_pWindows; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    bool OnKeyDown(WPARAM key, LPARAM keyData) override;
    bool OnKeyUp(WPARAM key, LPARAM keyData) override;
    bool OnChar(WPARAM character, LPARAM keyData) override;
    bool OnLButtonDblClk() override { return false; }
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    bool IsMouseOver() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;

private:
    bool GaugeShown() const;

    CUIWindowMgr* m_pWindows;
    HalixID2 m_Npc;
    std::unique_ptr<CItemCombinationTable> m_pCombinations;
    std::unique_ptr<CItemUpgradeTable> m_pUpgrades;
    std::unique_ptr<ClientSetItemScript> m_pSetItems;
    CompositionRequest m_Request;
    std::array<std::unique_ptr<CCompositionBase>, kTypes> m_Windows;
    CCompositionBase* m_pCurrent = nullptr;
    // The window whose request is on the wire; null when none is.
    CCompositionBase* m_pSender = nullptr;
    std::unique_ptr<CUIGauge> m_pGauge;
};
