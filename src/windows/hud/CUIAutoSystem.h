#pragma once
// The automated-play question (window 233): the server sends a small packed picture whose content the
// player types in; the answer goes back as 0x1420 and the server's result closes or keeps the window.
// Two generations: `CUIAutoSystem` (feature 54, a 120-second limit, opened at one of four places) and
// `CUIAutoSystem2` (feature 134, no limit, minimisable under the minimap, with notices). Only one exists:
// with both features the newer one is built. The read functions of 0x142B, 0x1420 and 0x1443 act on the
// window that exists.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class CUIControlEditBox;
class HalixTexture;

// The question as it arrives (0x142B): its id and the packed picture, already bounded.
struct AutoQuestion {
    static constexpr size_t kBodySize = 8012;
    static constexpr uint32_t kMinPacked = 16;
    static constexpr uint32_t kMaxPacked = 8000;
    // No question picture unpacks to more than this.
    static constexpr uint32_t kMaxUnpacked = 1u << 20;

    uint32_t questionId = 0;
    std::vector<uint8_t> packed;
};

// The picture's bytes from a packed buffer (16-byte header, stored or zlib): false when the header, the
// sizes or the data do not hold up, or the picture would unpack beyond kMaxUnpacked.
bool UnpackQuestionPicture(const uint8_t* packed, size_t length, std::vector<uint8_t>* image);

// The answer request as sent (169 bytes).
#pragma pack(push, 1)
struct AutoAnswerRequest {
    uint32_t questionId = 0;
    uint32_t playerId = 0;
    char answer[161] = {};
};
#pragma pack(pop)
static_assert(sizeof(AutoAnswerRequest) == 169);

// What both windows share: the question, its picture and tint, the answer and the drag.
class CUIAutoQuestion : public CUIBase {
public:
    static constexpr int32_t kWindowId = 233;
    static constexpr int32_t kExitWindow = 40;
    static constexpr int32_t kRestartWindow = 28;
    static constexpr uint16_t kAnswerRequest = 0x1420;
    // The answer field holds 161 bytes with its terminator; 160 bytes or more are refused.
    static constexpr size_t kMaxAnswerBytes = 159;
    static constexpr int32_t kAnswerTooLongText = 1900006;

    CUIAutoQuestion(CUIWindowMgr* windows, const char* layout, int editControl);
    ~CUIAutoQuestion() override;

    // The question window of the running client, null when there is none.
    static CUIAutoQuestion* Find();

    virtual void SetQuestion(const AutoQuestion& question) = 0;
    virtual void ShowAnswerResult(uint8_t result) = 0;

    // Sends the text as the answer; empty sends nothing, 160 bytes or more empty the box and say why.
    // True when the request went out.
    bool SendAnswer(const std::string& text);
    uint32_t GetQuestionId() const { return m_QuestionId; }
    bool HasPicture() const { return m_pPicture != nullptr; }
    const HalixTexture* GetPicture() const { return m_pPicture.get(); }
    // The tint's alpha and colour components (each 100-199 once drawn).
    const int* GetTint() const { return m_Tint; }

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void SetPosition(int x, int y) override;
    void SetRect(int x, int y, int width, int height) override;

protected:
    std::string EditText() const;
    void ClearEdit() const;
    // Unpacks and decodes the picture: at its own size or 256 x 128; false leaves no picture.
    bool LoadPicture(const AutoQuestion& question, bool ownSize);
    void NewTint();
    void CloseBlockingWindows() const;
    void DrawPicture(int atControl, bool whole);
    void Toggle() const;
    static void Say(int32_t textId, int kind);

    CUIWindowMgr* m_pWindows;
    int m_EditControl;
    std::unique_ptr<HalixTexture> m_pPicture;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    uint32_t m_QuestionId = 0;
    int m_Tint[4] = {250, 0, 0, 0};
    // The window's own generator: the tint and the place never reseed the runtime's.
    std::minstd_rand m_Random;
};

class CUIAutoSystem : public CUIAutoQuestion {
public:
    static constexpr int kTitle = 0;
    static constexpr int kExplanation = 2;
    static constexpr int kSend = 3;
    static constexpr int kEdit = 4;
    static constexpr int kTimer = 5;
    static constexpr int kPicture = 6;
    static constexpr int32_t kLimitSeconds = 120;

    explicit CUIAutoSystem(CUIWindowMgr* windows);

    void SetQuestion(const AutoQuestion& question) override;
    void ShowAnswerResult(uint8_t result) override;
    int32_t GetRemainingSeconds() const { return m_Remaining; }

    bool OnLButtonUp() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;

private:
    float m_Elapsed = 0.0f;
    int32_t m_Remaining = kLimitSeconds;
};

class CUIAutoSystem2 : public CUIAutoQuestion {
public:
    static constexpr int kTitle = 0;
    static constexpr int kMinimise = 1;
    static constexpr int kSend = 2;
    static constexpr int kEdit = 3;
    static constexpr int kTries = 4;
    static constexpr int kPicture = 5;
    static constexpr int kMinimise2 = 6;
    static constexpr int kRestore = 7;
    static constexpr int32_t kMaxTries = 10;
    static constexpr int32_t kMiniMapWindow = 12;

    explicit CUIAutoSystem2(CUIWindowMgr* windows);

    void SetQuestion(const AutoQuestion& question) override;
    void ShowAnswerResult(uint8_t result) override;
    // 0x1443: the tries the player has used; a count of 0 or less changes nothing.
    void SetTriesUsed(int16_t tries);
    int32_t GetTriesUsed() const { return m_Tries; }
    bool IsMinimised() const { return m_Minimised != 0; }
    void SetNoticePending(bool pending) { m_NoticePending = pending; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SubmitEditText() override;

private:
    void Minimise();
    void Restore();
    void PlaceMinimized();

    float m_Elapsed = 0.0f;
    int32_t m_Tries = 0;
    bool m_NoticePending = false;
    uint8_t m_Minimised = 0;
    int32_t m_SavedX = 0, m_SavedY = 0, m_SavedW = 0, m_SavedH = 0;
};

// Centre-screen notices of the newer window: the text for that many seconds in that font.
void ShowAutoQuestionNotice(const std::string& text, int32_t font);

int Unflat_142B(CPacketReader* reader);
int Unflat_1420(CPacketReader* reader);
int Unflat_1443(CPacketReader* reader);
int RegisterAutoQuestionMessages();
