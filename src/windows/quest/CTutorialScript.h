#pragma once
// The scripted tutorial's program, "tutorial.rsc": world rectangles per tutorial area, then blocks of
// conditions and actions. One pass over the blocks runs on every eighth frame; a block whose
// conditions hold runs its actions from where it stopped. Switches, block positions and registers live
// only as long as the script.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3d9/D3DXMath.h"

class CQuestItemDisplayer;
class CTutorialMgr;

struct TutorialPosRect {
    int32_t x1 = 0, z1 = 0, x2 = 0, z2 = 0;
    bool Contains(float x, float z) const { return x1 < x && x < x2 && z1 < z && z < z2; }
};

struct TutorialCondition {
    int32_t kind = -1;
    int32_t A = -1;
    int32_t B = -1;
    float C = -1.0f;
};

struct TutorialAction {
    int32_t kind = -1;
    int32_t A = -1;
    int32_t B = -1;
    std::string Text;
};

struct TutorialBlock {
    std::vector<TutorialCondition> conditions;
    std::vector<TutorialAction> actions;
    int32_t nextAction = 0;
};

class CTutorialScript {
public:
    enum ConditionKind : int32_t {
        kIfPos = 0,
        kAlways,
        kIfPQuest,
        kIfNPQuest,
        kIfCQuest,
        kIfNCQuest,
        kIfSubQuest,
        kIfSwitch,
        kIfCSubQ,
        kIfOpen,
        kIfPause,
        kIfKillMon,
        kIfRace,
        kIfWeapon,
        kIfArrow,
        kIfNPos
    };
    enum ActionKind : int32_t {
        kMsg = 0,
        kText,
        kSwitch,
        kRewind,
        kResetSub,
        kPause,
        kPlay,
        kWait,
        kOpen,
        kClose,
        kPic,
        kBox,
        kDest,
        kNavi,
        kPauseMsg,
        kMacro,
        kMouse,
        kTitle,
        kSetMsg,
        kQOffset
    };
    static constexpr const char* kFolder = "\\bitmaps\\interface4\\tutorial\\";
    static constexpr const char* kFileName = "tutorial.rsc";
    static constexpr size_t kLineSize = 1024;
    static constexpr int kAreaSlots = 4;
    static constexpr int32_t kSlotShift = 0x20000;
    // Far beyond any script written for the tutorial: a larger file is refused whole, and a file
    // holding more blocks, rectangles or lines per block than these keeps only the first ones.
    static constexpr size_t kMaxFileBytes = 1 << 20;
    static constexpr size_t kMaxBlocks = 4096;
    static constexpr size_t kMaxRects = 1024;
    static constexpr size_t kMaxBlockLines = 256;

    // owner: the manager whose state the actions change (may be null in tests of the reader).
    explicit CTutorialScript(CTutorialMgr* owner, bool loadFile = true);
    virtual ~CTutorialScript();
    CTutorialScript(const CTutorialScript&) = delete;
    CTutorialScript& operator=(const CTutorialScript&) = delete;

    void LoadScript();
    // The text as lines the way the file reader delivers them (line feed kept, 1023 bytes at most).
    void LoadFromText(std::string_view text);
    void ParseLine(const char* line);
    // The slot of the tutorial area the local player stands in (0-3, or -1).
    void FixAreaSlot();
    void SetAreaSlotForTesting(int32_t slot) { m_AreaSlot = slot; }

    void Update(double elapsedSeconds);
    D3DXVECTOR3 GetDestinationPos() const;
    void SetSwitch(int32_t index, int32_t value);
    bool TestSwitch(int32_t index, int32_t value) const;

    static int32_t WindowIdByName(const char* name);
    static int32_t RaceIndexByName(const char* name);
    // The race index of a player type word: 0-7, 100 for anything else.
    static int32_t RaceIndexOfType(uint32_t typeWord);

    const std::vector<TutorialBlock>& GetBlocks() const { return m_Blocks; }
    const std::vector<TutorialPosRect>& GetRects(int slot) const { return m_PosRects[slot]; }
    int32_t GetAreaSlot() const { return m_AreaSlot; }
    int32_t GetParseMode() const { return m_ParseMode; }
    int32_t GetDestIndex() const { return m_DestIndex; }
    int32_t GetQuestOffset() const { return m_QuestOffset; }
    void SetQuestOffset(int32_t offset) { m_QuestOffset = offset; }
    uint8_t GetSwitch(int index) const { return m_Switches[index & 0xFF]; }

private:
    void ParsePosLine(const char* line);
    void ParseConditionLine(const char* line);
    void ParseActionLine(const char* line);
    bool EvaluateCondition(const TutorialCondition& condition) const;
    bool IsInPosRect(int32_t index) const;
    bool ExecuteAction(TutorialAction& action, bool& rewind, double elapsedSeconds);
    void ShowNotice(const std::string& text);
    void SetWorldMessages(int32_t which);

    CTutorialMgr* m_pOwner;
    uint8_t m_Switches[256] = {};
    int32_t m_ParseMode = 0;
    int32_t m_AreaSlot = 0;
    int32_t m_DestIndex = 0;
    int32_t m_QuestOffset = -1;
    std::vector<TutorialBlock> m_Blocks;
    std::vector<TutorialPosRect> m_PosRects[kAreaSlots];
    std::vector<TutorialCondition> m_PendingConditions;
    std::vector<TutorialAction> m_PendingActions;
    CQuestItemDisplayer* m_pNoticeDisplay = nullptr;
};
