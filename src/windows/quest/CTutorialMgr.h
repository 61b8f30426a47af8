#pragma once
// The scripted tutorial of a new character (area 191, feature 153): owns the script and gives its
// actions their screen means: 16 highlight boxes on named parts of the interface, the travelling
// macro cursor (window 305), the pause that blocks world clicks, the minimap's navigation flag, the
// pause message and the pictures, title and mouse animation of the tutorial windows. One manager at
// a time; the game frame holds it (TutorialSlotHooks) and it is reachable through GetInstance.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/ResHandle.h"
#include "platform/d3d9/D3DXMath.h"

class CQuestItemDisplayer;
class CTutorialScript;
class HalixTexture;

// Who holds the one manager: the game frame's tutorial slot.
struct TutorialSlotHooks {
    // Replaces the manager in the slot with a new one and starts it.
    Hook<std::function<void()>> create{"TutorialSlotHooks.create"};
    // Deletes the manager in the slot (nothing when empty).
    Hook<std::function<void()>> remove{"TutorialSlotHooks.remove"};
};
TutorialSlotHooks& GetTutorialSlotHooks();

class CTutorialMgr {
public:
    static constexpr int kBoxCount = 16;
    static constexpr int kTargetCount = 46;
    static constexpr int32_t kMacroWindow = 305;
    // A picture in the pack beyond this size is refused whole rather than decoded from its start.
    static constexpr size_t kMaxPictureBytes = 102400;
    static constexpr int kPictureWidth = 256;
    static constexpr int kPictureHeight = 342;

    struct Box {
        bool visible = false;
        int x = 0;
        int y = 0;
    };
    struct Point {
        int x = 0;
        int y = 0;
        bool operator==(const Point&) const = default;
    };

    // loadScript false: an empty script (the reader's tests fill it themselves).
    explicit CTutorialMgr(bool loadScript = true);
    virtual ~CTutorialMgr();
    CTutorialMgr(const CTutorialMgr&) = delete;
    CTutorialMgr& operator=(const CTutorialMgr&) = delete;

    static CTutorialMgr* GetInstance() { return s_pInstance; }
    // The pacing counter shared by all managers (0-7).
    static void ResetFrameCounterForTesting() { s_FrameCounter = 0; }

    void Start();
    void Update(double elapsedSeconds);
    void DrawBoxes();

    Point GetTargetScreenPos(int32_t target, bool exact) const;
    int32_t TargetIndex(const std::string& name) const;
    void SetBox(int32_t box, int32_t visible, const std::string& target);
    void StartMacro(const std::string& target);
    void StepMacro(int32_t target);
    void ShowPauseMessage(bool on);
    void SetMouseAnimation(const std::string& name);
    void SetTitle(const std::string& text);
    void ShowPicture(int32_t dialog, const std::string& file, int32_t mode);
    // Fills the sprite from "\bitmaps\interface4\tutorial\" + file: the pack first, else the loose file.
    static bool LoadPicture(HalixTexture& sprite, const std::string& file);
    // The picture's bytes, whole: false for a missing file, an empty one or one beyond kMaxPictureBytes.
    static bool ReadPictureBytes(const std::string& file, std::vector<uint8_t>& out);
    D3DXVECTOR3 GetDestination() const;

    bool IsStarted() const { return m_Started; }
    bool IsPaused() const { return m_Paused; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsNavigating() const { return m_Navigate; }
    void SetNavigate(bool on) { m_Navigate = on; }
    bool IsMacroIdle() const { return m_MacroIdle; }
    bool IsMacroPending() const { return m_MacroPending; }
    int32_t GetMacroTarget() const { return m_MacroTarget; }
    int GetStepsPerFrame() const { return m_StepsPerFrame; }
    Point GetLineCur() const { return m_LineCur; }
    Point GetLineEnd() const { return m_LineEnd; }
    const Box& GetBox(int i) const { return m_Boxes[i]; }
    bool HasBoxTexture(int i) const { return !m_BoxTextures[i].IsNull(); }
    CTutorialScript& GetScript() { return *m_Script; }

    // Written by the composition, down-enchant and ability-down windows when shown and drawn.
    Point m_CompositionPos;
    Point m_DownEnchantPos;
    Point m_AbilityDownPos;

private:
    void LoadBoxTextures();
    void BuildTargetNames();
    void AimMacro(int32_t target);
    void StepLine();

    bool m_MacroPending = false;
    bool m_MacroIdle = true;
    bool m_Navigate = false;
    Point m_LineCur, m_LineStart, m_LineEnd, m_LineDelta, m_LineStep;
    int m_StepsPerFrame = 0;
    int m_LineError = 0;
    int32_t m_MacroTarget = -1;
    bool m_Started = false;
    bool m_Paused = false;
    std::unique_ptr<CTutorialScript> m_Script;
    ResHandle m_BoxTextures[kBoxCount];
    CQuestItemDisplayer* m_pPauseDisplay = nullptr;
    std::map<std::string, int32_t> m_TargetNames;
    Box m_Boxes[kBoxCount];

    inline static CTutorialMgr* s_pInstance = nullptr;
    inline static uint8_t s_FrameCounter = 0;
};
