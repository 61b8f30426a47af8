#pragma once
// What every composition window shares: the manager that owns it, the option-limit confirmation, the
// result routing entry points and the request-pending state the manager asks about.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"
#include "windows/craft/CompositionRecords.h"

class CCompositionWindowMgr;
class CUIChildDlg;
class CUIControlScrollBar;
class CUIEffect_SF;
class HalixItem;
class HalixItemSlotManager;
class InputDeviceClass;

// Event kind (0 button-down, 1 click, 2 hover) to control index to handler.
class CompositionHandlerTable {
public:
    using Handler = std::function<void()>;
    static constexpr int kButtonDown = 0, kClick = 1, kHover = 2;
    // A handler already registered for the pair stays.
    void RegisterHandler(int kind, int control, Handler handler);
    void RegisterHandlerRange(int kind, int first, int last, const Handler& handler);
    // Runs the handler of the pair; false without one.
    bool Run(int kind, int control) const;

private:
    std::map<int, std::map<int, Handler>> m_Handlers;
};

class CCompositionBase : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int32_t kOptionLimit = 12;
    static constexpr int32_t kConfirmTitleText = 609;
    static constexpr int32_t kConfirmText = 610;

    CCompositionBase(CCompositionWindowMgr* owner, int32_t type);
    ~CCompositionBase() override;

    int32_t GetType() const { return m_Type; }
    virtual bool ExceedsOptionLimit() { return false; }
    // The kind-61 box's answers (the option-item window's).
    virtual void SendComposition() {}
    virtual void CancelComposition() {}
    // Whether results of that reply belong to this window.
    virtual bool TakesReply(CompositionReply) const { return false; }
    virtual void StoreCompositionResult(const CompositionResult&) {}
    // Materials back, flags and records cleared.
    virtual void ResetComposition() {}
    virtual bool IsRequestPending() const { return false; }

    void ShowOptionLimitConfirm();
    void CloseConfirmDialog();
    CUIChildDlg* GetConfirmDialog() const { return m_pConfirm.get(); }
    bool IsGaugeRunning() const;
    bool IsMouseOver() override;

protected:
    CUIEffect_SF* ResultAnimation() const;
    // The confirmation's answer: OK runs `start`; either answer closes it.
    void AnswerConfirm(float elapsedSeconds, const std::function<void()>& start);
    // Runs the gauge and the result roll; true once both have ended (the roll then hidden).
    bool AdvanceResultRoll(float elapsedSeconds);
    // The release of the material windows: a click goes to `click`, a held bag item dropped on a control
    // to `put`.
    bool MaterialButtonUp(const std::function<void(int)>& click,
                          const std::function<bool(int, HalixItem*)>& put);

    CCompositionWindowMgr* m_pOwner;
    std::unique_ptr<CUIChildDlg> m_pConfirm;
    int32_t m_OptionLimit = kOptionLimit;
    uint8_t m_ExtraMaterial = 0;
    int32_t m_Type;
};

// The base of the windows that load a layout named at construction and act on the index of the
// control last clicked or hovered (the option-item window and its pages).
class CCompositionSubBase : public CCompositionBase {
public:
    CCompositionSubBase(const char* layout, CCompositionWindowMgr* owner, int32_t type, int32_t windowId);
    ~CCompositionSubBase() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;

    int32_t GetClickedIndex() const { return m_ClickedIndex; }
    int32_t GetHoveredIndex() const { return m_HoveredIndex; }
    uint8_t GetClickKind() const { return m_ClickKind; }
    const std::string& GetLayoutName() const { return m_LayoutName; }

protected:
    int32_t m_HoveredIndex = -1;
    std::string m_LayoutName;
    uint8_t m_ClickKind = 1;  // 0 after a button-down, 1 after a click
    int32_t m_ClickedIndex = -1;
    int32_t m_SubWindowId;
};

// The base of the windows that hold their materials by id (a message may delete the item), send one
// request and apply its result once the gauge and the result roll have run: the recipe, upgrade, armor
// set and potion windows. Each keeps its own layout, checks and request body.
class CCompositionMaterialBase : public CCompositionBase {
public:
    CCompositionMaterialBase(CCompositionWindowMgr* owner, int32_t type, int materialSlots,
                             CompositionReply resultKind);
    ~CCompositionMaterialBase() override;

    // The item in a material slot while it is still in the inventory.
    HalixItem* GetMaterial(int slot) const;
    bool HasResultStored() const { return m_ResultStored != 0; }
    bool IsRequestPending() const override { return m_RequestPending != 0; }

    virtual bool PutMaterial(int control, HalixItem* item) = 0;
    // Gives the hovered material back.
    void RemoveMaterial();
    void StartComposition();
    virtual bool RequestComposition() = 0;
    virtual void ApplyCompositionResult() = 0;

    void StoreCompositionResult(const CompositionResult& result) override;
    void ResetComposition() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Hide() override;
    bool CanOpen() override { return m_Openable != 0; }

protected:
    static constexpr int kTitleControl = 0;

    virtual void HandleClick(int control) = 0;
    virtual void ClearHover() {}
    // The hover of the controls under the pointer; false ends the mouse move unanswered.
    virtual bool TrackHover(const InputDeviceClass* input) = 0;
    // What a reset clears besides the materials, the result and the hover.
    virtual void ClearSelection() {}
    // Checked before the gauge starts; a window that says no has reset itself.
    virtual bool ReadyToStart() { return true; }
    virtual bool Succeeded(const CompositionResult& result) const { return result.Succeeded(); }
    virtual void OnControlDown(int) {}

    static bool Feature(uint32_t n);
    // A text id that puts an empty line in the chat.
    static constexpr int32_t kEmptyLine = 0;
    static void ChatText(int32_t id, int kind);
    static void Sound(const char* name);
    static void ItemSound(const HalixItem* item, bool pickupWhenSilent = false);
    static HalixItemSlotManager* LocalSlots();

    int MaterialSlots() const { return static_cast<int>(m_Materials.size()); }
    void HoldMaterial(int slot, HalixItem* item, bool pickupWhenSilent);
    void ClearMaterial(int slot) { m_Materials[static_cast<size_t>(slot)] = HalixID2(); }
    void UseUpMaterial(HalixItemSlotManager& slots, int slot);
    // Asks for the option-limit confirmation, or starts at once.
    void ConfirmOrStart();
    bool SendRequest(HalixItemSlotManager& slots, uint16_t id, const void* request, size_t size,
                     int32_t busyCode);
    // 1101 when the product could not be made, the success effects otherwise.
    void AnnounceProduct(HalixItem* made);
    void AnnounceFailure(int32_t text);
    static bool LocalPlayerHasEffect(uint32_t effect);
    // The effect that keeps the base through a failed composition.
    static constexpr uint32_t kKeptEffect = 36916;
    // 601 when the base is lost; a kept base gives 612, or, for an extended request without the extra
    // material, 614 under the keeping effect and an empty line without it.
    static int32_t KeptBaseFailureText(bool baseKept, bool extendedWithoutExtra);
    void CloseByButton(bool resetFirst);
    void SwitchTo(int32_t siblingType, bool resetFirst);
    // The back controls; false while the device is lost (nothing to draw).
    bool DrawBack();
    // Every control, `selected` with its pressed child.
    void DrawControls(int selected);
    void DrawResultAndConfirm();

    int32_t m_HoveredSlot = -1;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    uint8_t m_RequestPending = 0;
    uint8_t m_ResultStored = 0;
    CompositionReply m_ResultKind;
    CompositionResult m_Result;

private:
    std::vector<HalixID2> m_Materials;
};

// The windows that list their entries five rows at a time, each row a product icon and the material cells
// of one entry: the first material placed chooses the row, and one request names its product (the recipe
// and upgrade windows). `Entry` is the table's record: its m_ItemType is the product, m_ItemType2 the
// first material.
struct CompositionRowLayout {
    int firstCell;
    int slots;        // cells per row; the last is the extra (protection) item
    int optionSlots;  // the first slots whose options count against the limit
    int firstProductIcon;
    int inertScroll;  // -1: none
    int listScroll;
    int firstDeletedWhenKept;  // the first slot a base-kept result still uses up
    bool pickupWhenSilent;     // "pickup.wav" on placing an item whose script names no sound
    // Without feature 80 the product icons of the older layouts lie one row of cells apart; the shield
    // windows keep theirs side by side.
    bool productIconsFollowCells;
};

template <class Entry>
class CCompositionRowWindow : public CCompositionMaterialBase {
public:
    static constexpr int kRows = 5;

    CCompositionRowWindow(CCompositionWindowMgr* owner, int32_t type, const CompositionRowLayout& layout,
                          CompositionReply resultKind);
    ~CCompositionRowWindow() override;

    // The entry of row `index` (list index, not the row on the screen).
    virtual const Entry* GetRecipe(int index) const = 0;
    const Entry* GetChosenRecipe() const { return m_pRecipe; }
    int32_t GetChosenRow() const { return m_ChosenRow; }
    // The control the product icon of screen row `row` is drawn at.
    int ProductIconControl(int row) const;
    bool IsCell(int control) const {
        return control >= m_Layout.firstCell && control < m_Layout.firstCell + kRows * m_Layout.slots;
    }

    bool CheckMaterial(int control, HalixItem* item);
    bool PutMaterial(int control, HalixItem* item) override;
    void DeselectIfEmpty();
    bool ExceedsOptionLimit() override;
    void ApplyCompositionResult() override;

    bool OnMouseWheel(int delta) override;
    void SetRect(int x, int y, int width, int height) override;

protected:
    // The list index of the top row on the screen.
    virtual int32_t FirstRow() const { return m_ListPosition; }
    // Whether `item` fits `column` of `entry`, once the row, the free cell and the time limit are checked.
    virtual bool FitsColumn(int column, HalixItem& item, const Entry& entry) = 0;
    virtual int32_t FailureText(bool baseKept) const = 0;
    virtual bool WheelScrolls() const { return true; }
    // Hover of a control that is neither a cell nor a product icon; false ends the mouse move
    // unanswered.
    virtual bool HoverOther(int) { return true; }

    CUIControlScrollBar* ScrollBar(int control) const;
    // The compose button once the window's own checks pass: the extra item noted, then the confirmation.
    void ComposeChecked();
    void ClearHover() override;
    void ClearSelection() override;
    bool TrackHover(const InputDeviceClass* input) override;
    void OnControlDown(int control) override;
    // The two scroll bars' clicks; false for any other control.
    bool ScrollClicked(int control);
    // The product icons and the chosen row's materials.
    void DrawRows();

    const CompositionRowLayout m_Layout;
    const Entry* m_pRecipe = nullptr;
    int32_t m_ChosenRow = -1;
    const Entry* m_pHoveredRecipe = nullptr;
    int32_t m_HoveredColumn = -1;
    uint8_t m_ProductHover = 0;
    int32_t m_InertPosition = 0;
    int32_t m_ListPosition = 0;
};
