#pragma once
// The baccarat table's cards: a picture sheet ("Bakara_Card.ui", 149 image controls) that the table asks
// every frame to draw its phase: the deal (1), the face-down pairs (2), the reveal (3), the first cards
// (4) and all cards (5). The reveal is a frame-driven state machine over the shared animation state.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIGameRoom;
struct BaccaratHand;

struct CardSpotRow {
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
    };
    Point m_Pos[3];
    uint8_t m_Placed[3] = {};
};

class CUIPlayingCard : public CUIBase {
public:
    static constexpr int kControlCount = 149;
    static constexpr const char* kLayoutFile = "Bakara_Card.ui";
    static constexpr float kSpeed = 300.0f;
    static constexpr int16_t kFadeStep = 25;
    static constexpr float kFlipDuration = 4.0f;
    enum Row { kDealRow = 0, kFaceDownRow = 1, kTargetRow = 2, kRestRow = 3, kRevealRow = 4 };

    explicit CUIPlayingCard(CUIGameRoom* table);
    ~CUIPlayingCard() override = default;

    void Update(float elapsedSeconds) override { m_FrameTime = elapsedSeconds; }

    void InitCardControls();
    void SetLayout(int32_t handAX, int32_t handAY, int32_t deckX, int32_t deckY, int32_t handBX,
                   int32_t handBY, int32_t stripAX0, int32_t stripAY0, int32_t stripAX1, int32_t stripAY1,
                   int32_t stripBX0, int32_t stripBY0, int32_t stripBX1, int32_t stripBY1, int32_t thirdAX,
                   int32_t thirdAY, int32_t thirdBX, int32_t thirdBY);
    void ResetAnimation();
    bool DrawMarker(int16_t kind, int x, int y);
    void DrawPhase(int16_t phase);

    void DealFaceDown();
    void DrawFaceDownPairs();
    void DrawHandFirstCards(bool drawA, bool drawB);
    void DrawFirstCards() { DrawHandFirstCards(true, true); }
    void DrawAllCards();
    void PlayReveal();
    bool RevealHandA();
    bool SettleHandA();
    bool RevealHandB();
    bool SettleHandB();
    bool RevealThirdCards();
    bool HasThirdCard() const;
    bool PlayThirdCards();
    bool RevealThirdCardA();
    bool RevealThirdCardB();
    bool SettleThirdCardA();
    bool SettleThirdCardB();
    static int FlipFrameIndex(float duration, float elapsed);

    bool DrawImageAt(int control, int x, int y);
    bool DrawImageFaded(int control, int x, int y, int alpha);

    CUIGameRoom* m_Table;
    float m_FrameTime = 0.0f;
    int16_t m_SmallFace[4][14] = {};
    int16_t m_LargeFace[4][14] = {};
    int16_t m_Marker[3] = {0, 53, 54};
    int16_t m_LargeBack = 55;
    int16_t m_Cover = 108;
    int16_t m_FlipFrame[40] = {};
    CardSpotRow::Point m_DeckPos;
    CardSpotRow::Point m_FlyPos;
    int32_t m_StripA[4] = {};
    int32_t m_StripB[4] = {};
    CardSpotRow::Point m_ThirdSpotA;
    CardSpotRow::Point m_ThirdSpotB;
    CardSpotRow m_SpotsA[5];
    CardSpotRow m_SpotsB[5];

    // The shared animation state.
    struct Animation {
        int16_t fadeOut = 255;
        int16_t fadeIn = 0;
        int16_t fadeStep = kFadeStep;
        float flipDuration = kFlipDuration;
        float flipClock = 0.0f;
        // Sub-step marks (cleared by ResetAnimation).
        bool atStripStart = false;
        bool atStripEnd = false;
        bool covered = false;
        bool atRevealPoint = false;
        bool thirdCovered = false;
        bool firstFlipped = false;
        // Step marks (cleared by SetLayout).
        bool stepDone[5] = {};
        bool thirdCardsDone = false;
        bool thirdDoneA = false;
        bool thirdDoneB = false;
        bool thirdFlippedA = false;
        bool thirdFlippedB = false;
        // Sound marks.
        bool knockA = false;
        bool knockB = false;
        bool openPairA = false;
        bool openPairB = false;
        bool openThirdA = false;
        bool openThirdB = false;
        bool thirdDealA = false;
        bool thirdDealB = false;
    } m_Anim;

private:
    int SmallFace(const BaccaratHand& hand, int card) const;
    int LargeFace(const BaccaratHand& hand, int card) const;
    // One cross-fade frame; true when it found the fade complete (nothing drawn).
    bool CrossFade(const int* from, const CardSpotRow::Point* fromAt, const int* to,
                   const CardSpotRow::Point* toAt, int count);
    // One flip frame at p; the sound once after the threshold.
    void FlipFrame(const CardSpotRow::Point& p, const char* sound, int threshold, bool& mark);
    bool RevealPair(bool handB);
    bool SettlePair(bool handB);
    bool RevealThird(bool handB);
    bool SettleThird(bool handB);
};
