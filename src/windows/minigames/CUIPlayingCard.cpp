/*
 * Animates the dealing and revealing of two baccarat hands, one frame per DrawPhase call. The
 * round's phase picks the drawing: dealing face down, waiting, the step-by-step reveal, or cards
 * at rest. The reveal is a chain of steps that return true when finished, and they share one set
 * of fade, flip and movement state, which has to be reset between them. SetLayout must run before
 * each round, because the reveal moves the stored card positions. Card values come from the shared
 * baccarat data, and layout control numbers stand for the images.
 */
#include "windows/minigames/CUIPlayingCard.h"

#include <algorithm>

#include "core/ServiceHub.h"
#include "ui/CUIControlImage.h"
#include "ui/CUITextureMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CUIBaccaratEtc.h"
#include "windows/minigames/CUIBaccaratMgr.h"

namespace {

using Point = CardSpotRow::Point;

// The sound starts once the frame index passes these values. Of 40 frames, hand A's sound comes at
// frame 30, three quarters through the flip, and hand B's at frame 33.
constexpr int kFlipSoundA = 29;
constexpr int kFlipSoundB = 32;
constexpr const char* kFlipA = "MiniCardGame\\b_prince_open.wav";
constexpr const char* kFlipB = "MiniCardGame\\b_bishop_open.wav";

void PlayCardSound(const char* file) {
    Services().Sound().PlayInterfaceSound(file);
}

int32_t Trunc(float v) {
    return static_cast<int32_t>(v);
}

}  // namespace

// A rejected layout leaves the image number tables unfilled, which is why DrawPhase and DrawMarker
// test m_Openable before drawing.
CUIPlayingCard::CUIPlayingCard(CUIGameRoom* table) : CUIBase(253), m_Table(table) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    InitCardControls();
}

// Maps suit and number to layout controls. Small faces take 1 to 52 and large faces 56 to 107, so
// suit 2, number 5 is small control 31 and large control 86. The 40 flip frames follow at 109 to
// 148. The order of images in the layout file must match.
void CUIPlayingCard::InitCardControls() {
    for (int s = 0; s < 4; ++s) {
        m_SmallFace[s][0] = 0;
        m_LargeFace[s][0] = 0;
        for (int n = 1; n <= 13; ++n) {
            m_SmallFace[s][n] = static_cast<int16_t>(s * 13 + n);
            m_LargeFace[s][n] = static_cast<int16_t>(55 + s * 13 + n);
        }
    }
    for (int i = 0; i < 40; ++i) m_FlipFrame[i] = static_cast<int16_t>(109 + i);
    m_DeckPos = Point();
    m_FlyPos = Point();
}

// Clears what the steps share: the fade, the flip clock and the movement marks. Each reveal or
// settle step calls it on finishing, since a completed fade left behind would make the next step
// skip its own. Finished-step flags and sound marks are left alone; SetLayout clears those for a
// new round.
void CUIPlayingCard::ResetAnimation() {
    m_Anim.fadeOut = 255;
    m_Anim.fadeIn = 0;
    m_Anim.fadeStep = kFadeStep;
    m_Anim.flipDuration = kFlipDuration;
    m_Anim.flipClock = 0.0f;
    m_Anim.atStripStart = m_Anim.atStripEnd = m_Anim.covered = false;
    m_Anim.atRevealPoint = m_Anim.thirdCovered = m_Anim.firstFlipped = false;
}

void CUIPlayingCard::SetLayout(int32_t handAX, int32_t handAY, int32_t deckX, int32_t deckY, int32_t handBX,
                               int32_t handBY, int32_t stripAX0, int32_t stripAY0, int32_t stripAX1,
                               int32_t stripAY1, int32_t stripBX0, int32_t stripBY0, int32_t stripBX1,
                               int32_t stripBY1, int32_t thirdAX, int32_t thirdAY, int32_t thirdBX,
                               int32_t thirdBY) {
    ResetAnimation();
    m_DeckPos = {deckX, deckY};
    m_FlyPos = m_DeckPos;
    const int32_t a[4] = {stripAX0, stripAY0, stripAX1, stripAY1};
    const int32_t b[4] = {stripBX0, stripBY0, stripBX1, stripBY1};
    std::copy(a, a + 4, m_StripA);
    std::copy(b, b + 4, m_StripB);
    m_ThirdSpotA = {thirdAX, thirdAY};
    m_ThirdSpotB = {thirdBX, thirdBY};
    // A new round starts with every step and sound mark clear, even when the last reveal was cut short.
    const Animation fresh;
    std::copy(fresh.stepDone, fresh.stepDone + 5, m_Anim.stepDone);
    m_Anim.thirdCardsDone = m_Anim.thirdDoneA = m_Anim.thirdDoneB = false;
    m_Anim.thirdFlippedA = m_Anim.thirdFlippedB = false;
    m_Anim.knockA = m_Anim.knockB = m_Anim.openPairA = m_Anim.openPairB = false;
    m_Anim.openThirdA = m_Anim.openThirdB = m_Anim.thirdDealA = m_Anim.thirdDealB = false;
    // All five rows start with the same spots, 50 pixels apart: a hand at x 100 gets 100, 150 and
    // 200. They are separate copies because the reveal moves the cards of its own row, while the
    // target and rest rows must keep the home positions.
    for (int i = 0; i < 3; ++i) {
        const Point pa{Trunc(static_cast<float>(handAX + i * 50.0)), handAY};
        const Point pb{Trunc(static_cast<float>(handBX + i * 50.0)), handBY};
        for (int row = 0; row < 5; ++row) {
            m_SpotsA[row].m_Pos[i] = pa;
            m_SpotsA[row].m_Placed[i] = 0;
            m_SpotsB[row].m_Pos[i] = pb;
            m_SpotsB[row].m_Placed[i] = 0;
        }
    }
}

// Spreads 40 frames evenly over the duration: with a duration of 2 seconds, 0.5 seconds gives
// frame 10. The result is held at 39 once the time is up, so it can index m_FlipFrame directly. A
// zero or negative duration or time gives frame 0.
int CUIPlayingCard::FlipFrameIndex(float duration, float elapsed) {
    if (!(duration > 0.0f) || !(elapsed > 0.0f)) return 0;
    const float k = elapsed / duration * 40.0f;
    return k >= 39.0f ? 39 : static_cast<int>(k);
}

// A negative alpha means a plain draw without colour, which DrawImageAt uses; 0 to 255 sets the
// opacity. A negative control number, such as the -1 from the face lookups, a control that is not
// an image, or a missing texture draws nothing and returns false.
bool CUIPlayingCard::DrawImageFaded(int control, int x, int y, int alpha) {
    const CUIControlImage* image =
        dynamic_cast<const CUIControlImage*>(control >= 0 ? GetControl(control) : nullptr);
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!image || !textures) return false;
    UI2DBatcher& batcher = GetUI2DBatcher();
    HalixTexture* texture = batcher.GetTexture(textures->GetTexture(image->m_TextureId));
    if (!texture) return false;
    const RECT source{0, 0, image->m_Width, image->m_Height};
    if (alpha < 0) return batcher.DrawTextureRect(texture, &source, x, y, 2);
    return batcher.DrawTextureRectColorEx(texture, &source, x, y, alpha, 255, 255, 255, 2, 0.0f, 1.0f);
}

bool CUIPlayingCard::DrawImageAt(int control, int x, int y) {
    return DrawImageFaded(control, x, y, -1);
}

bool CUIPlayingCard::DrawMarker(int16_t kind, int x, int y) {
    if (kind < 0 || kind > 2 || !m_Openable) return false;
    return DrawImageAt(m_Marker[kind], x, y);
}

int CUIPlayingCard::SmallFace(const BaccaratHand& hand, int card) const {
    const int s = hand.m_Suit[card], n = hand.m_Number[card];
    return s >= 0 && s < 4 && n >= 0 && n < 14 ? m_SmallFace[s][n] : -1;
}

int CUIPlayingCard::LargeFace(const BaccaratHand& hand, int card) const {
    const int s = hand.m_Suit[card], n = hand.m_Number[card];
    // Number 0 is tested before the suit, so a card without a value shows the large back whatever
    // its suit holds.
    if (n == 0) return m_LargeBack;
    return s >= 0 && s < 4 && n > 0 && n < 14 ? m_LargeFace[s][n] : -1;
}

void CUIPlayingCard::DrawPhase(int16_t phase) {
    // A rejected layout has no card table to draw from.
    if (!m_Openable) return;
    switch (phase) {
        case 1:
            DealFaceDown();
            break;
        case 2:
            DrawFaceDownPairs();
            break;
        case 3:
            PlayReveal();
            break;
        case 4:
            DrawFirstCards();
            break;
        case 5:
            DrawAllCards();
            break;
        default:
            break;
    }
}

// Deals in the order A, B, A, B: k 0 to 3 gives the hand by k % 2 and the card by k / 2. One card
// flies at a time, to the left for hand A and to the right for hand B, and those already placed
// are redrawn at their spots.
void CUIPlayingCard::DealFaceDown() {
    const int faceDown = m_Marker[1];
    if (!GetControl(faceDown)) return;
    const float s = m_FrameTime * kSpeed;
    bool previousPlaced = true;
    for (int k = 0; k < 4; ++k) {
        const bool handB = (k % 2) != 0;
        const int i = k / 2;
        CardSpotRow& row = (handB ? m_SpotsB : m_SpotsA)[kDealRow];
        const Point p = row.m_Pos[i];
        if (row.m_Placed[i]) {
            DrawImageAt(faceDown, p.x, p.y);
        } else if (previousPlaced) {
            // The step is tested before it is taken, so a long frame cannot carry the card past
            // its spot: it lands there instead.
            const float nx = handB ? m_FlyPos.x + s : m_FlyPos.x - s;
            const bool moving = handB ? nx < static_cast<float>(p.x) : static_cast<float>(p.x) < nx;
            if (moving) {
                m_FlyPos.x = Trunc(nx);
                DrawImageAt(faceDown, m_FlyPos.x, m_FlyPos.y);
            } else {
                PlayCardSound("MiniCardGame\\b_card_dill.wav");
                DrawImageAt(faceDown, p.x, m_FlyPos.y);
                // The flying position is shared by all cards, so it goes back to the deck before
                // the next one starts. That next card takes its first step in this same call,
                // because previousPlaced becomes true just below.
                m_FlyPos = m_DeckPos;
                row.m_Placed[i] = 1;
            }
        }
        previousPlaced = row.m_Placed[i] != 0;
    }
}

void CUIPlayingCard::DrawFaceDownPairs() {
    for (int k = 0; k < 4; ++k) {
        const Point& p = ((k % 2) ? m_SpotsB : m_SpotsA)[kFaceDownRow].m_Pos[k / 2];
        DrawImageAt(m_Marker[1], p.x, p.y);
    }
}

void CUIPlayingCard::DrawHandFirstCards(bool drawA, bool drawB) {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    if (!data) return;
    for (int i = 0; i < 2; ++i) {
        // Number 0 marks a card that has not been dealt. It must be skipped here, because
        // SmallFace turns it into control 0 and not into -1.
        if (drawA && data->m_HandA.m_Number[i] > 0)
            DrawImageAt(SmallFace(data->m_HandA, i), m_SpotsA[kRestRow].m_Pos[i].x,
                        m_SpotsA[kRestRow].m_Pos[i].y);
        if (drawB && data->m_HandB.m_Number[i] > 0)
            DrawImageAt(SmallFace(data->m_HandB, i), m_SpotsB[kRestRow].m_Pos[i].x,
                        m_SpotsB[kRestRow].m_Pos[i].y);
    }
}

void CUIPlayingCard::DrawAllCards() {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    if (!data) return;
    for (int i = 0; i < 3; ++i) {
        if (data->m_HandA.m_Number[i] > 0)
            DrawImageAt(SmallFace(data->m_HandA, i), m_SpotsA[kRestRow].m_Pos[i].x,
                        m_SpotsA[kRestRow].m_Pos[i].y);
        if (data->m_HandB.m_Number[i] > 0)
            DrawImageAt(SmallFace(data->m_HandB, i), m_SpotsB[kRestRow].m_Pos[i].x,
                        m_SpotsB[kRestRow].m_Pos[i].y);
    }
}

// Fades one set of images out while another fades in, one step per call. It returns true on the
// call after the last step and draws nothing then, so the caller has to draw that frame. With a
// step of 100, fadeOut runs 155, 55, 0 and fadeIn 100, 200, 255; the fourth call returns true.
// Clamping to exactly 0 and 255 matters, as the end test compares for equality.
bool CUIPlayingCard::CrossFade(const int* from, const Point* fromAt, const int* to, const Point* toAt,
                               int count) {
    if (m_Anim.fadeOut == 0 && m_Anim.fadeIn == 255) return true;
    m_Anim.fadeOut = static_cast<int16_t>(std::max(m_Anim.fadeOut - m_Anim.fadeStep, 0));
    for (int i = 0; i < count; ++i) DrawImageFaded(from[i], fromAt[i].x, fromAt[i].y, m_Anim.fadeOut);
    m_Anim.fadeIn = static_cast<int16_t>(std::min(m_Anim.fadeIn + m_Anim.fadeStep, 255));
    for (int i = 0; i < count; ++i) DrawImageFaded(to[i], toAt[i].x, toAt[i].y, m_Anim.fadeIn);
    return false;
}

// Advances the shared flip clock and draws its frame. The mark lets the sound play once per flip,
// even though many frames lie past the threshold; the caller must clear it before the next flip.
void CUIPlayingCard::FlipFrame(const Point& p, const char* sound, int threshold, bool& mark) {
    m_Anim.flipClock += m_FrameTime;
    const int k = FlipFrameIndex(m_Anim.flipDuration, m_Anim.flipClock);
    DrawImageAt(m_FlipFrame[k], p.x, p.y);
    if (k > threshold && !mark) {
        mark = true;
        PlayCardSound(sound);
    }
}

// Shows one hand's first two cards in stages: move to the strip, spread apart, fade to the cover
// image, then flip the first card and the second. Each call draws one frame and returns false
// until the second flip has ended. The positions changed here belong to the reveal row, and
// SettlePair later fades out from where they end.
bool CUIPlayingCard::RevealPair(bool handB) {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    if (!data) return false;
    bool& knock = handB ? m_Anim.knockB : m_Anim.knockA;
    bool& open = handB ? m_Anim.openPairB : m_Anim.openPairA;
    if (!knock) {
        knock = true;
        PlayCardSound("MiniCardGame\\b_koong.wav");
    }
    const int faceDown = m_Marker[1];
    // The other hand has to be drawn as well: hand B waits face down while A is revealed, and A's
    // small cards rest in place while B is.
    if (!handB) {
        const CardSpotRow& waiting = m_SpotsB[kRevealRow];
        DrawImageAt(faceDown, waiting.m_Pos[0].x, waiting.m_Pos[0].y);
        DrawImageAt(faceDown, waiting.m_Pos[1].x, waiting.m_Pos[1].y);
    } else {
        DrawHandFirstCards(true, false);
    }
    Point* p = (handB ? m_SpotsB : m_SpotsA)[kRevealRow].m_Pos;
    const int32_t* strip = handB ? m_StripB : m_StripA;
    const float s = m_FrameTime * kSpeed;
    const CUIControlBase* faceDownControl = GetControl(faceDown);
    if (!m_Anim.atStripEnd && faceDownControl) {
        if (!m_Anim.atStripStart) {
            bool xArrived = false;
            if (!handB) {
                // Hand A moves right to the strip and hand B left, and both move down. Each axis
                // stops on its own at the strip's start, and the spread begins when both have
                // arrived.
                if (p[0].x + s < strip[0]) {
                    p[0].x = Trunc(p[0].x + s);
                    p[1].x = Trunc(p[1].x + s);
                } else {
                    xArrived = true;
                }
            } else if (p[0].x - s <= strip[0]) {
                xArrived = true;
            } else {
                p[0].x = Trunc(p[0].x - s);
                p[1].x = Trunc(p[1].x - s);
            }
            if (xArrived) {
                p[0].x = strip[0];
                p[1].x = strip[0] + 50;
            }
            bool yArrived = false;
            if (p[0].y + s < strip[1]) {
                p[0].y = Trunc(p[0].y + s);
                p[1].y = Trunc(p[1].y + s);
            } else {
                p[0].y = p[1].y = strip[1];
                yArrived = true;
            }
            if (xArrived && yArrived) m_Anim.atStripStart = true;
        } else {
            const int w = faceDownControl->m_Width;
            // The second card slides until its right edge meets the strip's end: with an end at
            // 500 and a card 100 wide, it stops at x 400. The first card stays at the start.
            if (p[1].x + w + s < strip[2]) {
                p[1].x = Trunc(p[1].x + s);
            } else {
                p[1].x = strip[2] - w;
                m_Anim.atStripEnd = true;
            }
        }
        DrawImageAt(faceDown, p[0].x, p[0].y);
        DrawImageAt(faceDown, p[1].x, p[1].y);
    }
    // The fade has to be complete before the faces are drawn below, or the values would show
    // before the cards are covered.
    if (m_Anim.fadeOut == 0 && m_Anim.fadeIn == 255) {
        m_Anim.covered = true;
    } else if (m_Anim.atStripEnd) {
        const int from[2] = {faceDown, faceDown};
        const int to[2] = {m_Cover, m_Cover};
        CrossFade(from, p, to, p, 2);
    }
    if (!m_Anim.covered) return false;
    const BaccaratHand& hand = handB ? data->m_HandB : data->m_HandA;
    // The faces go down first and the flip frames or the cover are drawn over them. This order
    // keeps the second card hidden until its own flip starts.
    DrawImageAt(LargeFace(hand, 0), p[0].x, p[0].y);
    DrawImageAt(LargeFace(hand, 1), p[1].x, p[1].y);
    const char* sound = handB ? kFlipB : kFlipA;
    const int threshold = handB ? kFlipSoundB : kFlipSoundA;
    if (!m_Anim.firstFlipped) {
        if (m_Anim.flipClock > m_Anim.flipDuration) {
            // The clock restarts and the sound mark is cleared so that the second card gets a full
            // flip with its own sound.
            m_Anim.flipClock = 0.0f;
            m_Anim.firstFlipped = true;
            open = false;
            DrawImageAt(LargeFace(hand, 0), p[0].x, p[0].y);
            DrawImageAt(m_Cover, p[1].x, p[1].y);
        } else {
            FlipFrame(p[0], sound, threshold, open);
            DrawImageAt(m_Cover, p[1].x, p[1].y);
        }
        return false;
    }
    if (m_Anim.flipClock > m_Anim.flipDuration) {
        ResetAnimation();
        knock = false;
        open = false;
        return true;
    }
    FlipFrame(p[1], sound, threshold, open);
    return false;
}

// Fades the large faces out at the strip while the small ones fade in at their table spots. It
// relies on RevealPair having left the reveal row at the strip and the fade reset.
bool CUIPlayingCard::SettlePair(bool handB) {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    if (!data) return false;
    if (!handB) {
        const CardSpotRow& waiting = m_SpotsB[kRevealRow];
        DrawImageAt(m_Marker[1], waiting.m_Pos[0].x, waiting.m_Pos[0].y);
        DrawImageAt(m_Marker[1], waiting.m_Pos[1].x, waiting.m_Pos[1].y);
    } else {
        DrawHandFirstCards(true, false);
    }
    const BaccaratHand& hand = handB ? data->m_HandB : data->m_HandA;
    const CardSpotRow* spots = handB ? m_SpotsB : m_SpotsA;
    const int large[2] = {LargeFace(hand, 0), LargeFace(hand, 1)};
    const int small[2] = {SmallFace(hand, 0), SmallFace(hand, 1)};
    const Point* target = spots[kTargetRow].m_Pos;
    if (!CrossFade(large, spots[kRevealRow].m_Pos, small, target, 2)) return false;
    // CrossFade drew nothing on its finishing call, so the small cards are drawn here to avoid an
    // empty frame. fadeIn is still 255 at this point, so this must come before the reset.
    for (int i = 0; i < 2; ++i) DrawImageFaded(small[i], target[i].x, target[i].y, m_Anim.fadeIn);
    ResetAnimation();
    return true;
}

bool CUIPlayingCard::RevealHandA() {
    return RevealPair(false);
}
bool CUIPlayingCard::SettleHandA() {
    return SettlePair(false);
}
bool CUIPlayingCard::RevealHandB() {
    return RevealPair(true);
}
bool CUIPlayingCard::SettleHandB() {
    return SettlePair(true);
}

bool CUIPlayingCard::HasThirdCard() const {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    return data && (data->m_HandA.m_Number[2] > 0 || data->m_HandB.m_Number[2] > 0);
}

// Without third cards the step ends at once. Otherwise the finishing call just sets the flag and
// returns false, having drawn its own frame, and the next call reports the step as done.
bool CUIPlayingCard::RevealThirdCards() {
    if (m_Anim.thirdCardsDone) return true;
    if (!CUIBaccaratData::GetInstance()) return false;
    DrawFirstCards();
    if (!HasThirdCard()) return true;
    if (PlayThirdCards()) m_Anim.thirdCardsDone = true;
    return false;
}

// Plays hand A's third card to its end before hand B's, as both use the same flying position and
// fade state. A hand without a third card counts as done straight away, and a finished card is
// redrawn while the other hand plays.
bool CUIPlayingCard::PlayThirdCards() {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    if (!data) return false;
    for (int h = 0; h < 2; ++h) {
        const bool handB = h == 1;
        const BaccaratHand& hand = handB ? data->m_HandB : data->m_HandA;
        bool& done = handB ? m_Anim.thirdDoneB : m_Anim.thirdDoneA;
        bool& dealt = handB ? m_Anim.thirdDealB : m_Anim.thirdDealA;
        bool& flipped = handB ? m_Anim.thirdFlippedB : m_Anim.thirdFlippedA;
        if (hand.m_Number[2] == 0) {
            done = true;
        } else {
            if (!dealt) {
                dealt = true;
                PlayCardSound("MiniCardGame\\b_bg_card_one.wav");
            }
            const Point& target = (handB ? m_SpotsB : m_SpotsA)[kTargetRow].m_Pos[2];
            if (done)
                DrawImageAt(SmallFace(hand, 2), target.x, target.y);
            else if (!flipped)
                flipped = RevealThird(handB);
            else
                done = SettleThird(handB);
        }
        if (!done) return false;
    }
    // The done flags stay set after this; SetLayout clears them for the next round.
    m_Anim.thirdDealA = m_Anim.thirdDealB = false;
    m_Anim.thirdFlippedA = m_Anim.thirdFlippedB = false;
    return true;
}

// Takes one third card through four stages: a flight from the deck to its table spot, a move to
// the reveal point, a fade to the cover, and a single flip. It uses card 2 of the reveal row, so
// the spot in the target row is kept for SettleThird.
bool CUIPlayingCard::RevealThird(bool handB) {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    if (!data) return false;
    CardSpotRow& row = (handB ? m_SpotsB : m_SpotsA)[kRevealRow];
    Point& p = row.m_Pos[2];
    const int faceDown = m_Marker[1];
    const float s = m_FrameTime * kSpeed;
    // The placed mark separates the flight from the move to the reveal point. The landing frame
    // returns here, and the second movement starts on the next call.
    if (!row.m_Placed[2]) {
        const float nx = handB ? m_FlyPos.x + s : m_FlyPos.x - s;
        const bool moving = handB ? nx < static_cast<float>(p.x) : static_cast<float>(p.x) < nx;
        if (moving) {
            m_FlyPos.x = Trunc(nx);
            DrawImageAt(faceDown, m_FlyPos.x, m_FlyPos.y);
        } else {
            DrawImageAt(faceDown, p.x, m_FlyPos.y);
            m_FlyPos = m_DeckPos;
            row.m_Placed[2] = 1;
        }
        return false;
    }
    if (!m_Anim.atRevealPoint && GetControl(faceDown)) {
        const Point& spot = handB ? m_ThirdSpotB : m_ThirdSpotA;
        bool xArrived = false;
        if (!handB) {
            if (p.x + s < spot.x)
                p.x = Trunc(p.x + s);
            else
                xArrived = true;
        } else if (p.x - s <= spot.x) {
            xArrived = true;
        } else {
            p.x = Trunc(p.x - s);
        }
        if (xArrived) p.x = spot.x;
        bool yArrived = false;
        if (p.y + s < spot.y) {
            p.y = Trunc(p.y + s);
        } else {
            p.y = spot.y;
            yArrived = true;
        }
        if (xArrived && yArrived) m_Anim.atRevealPoint = true;
        DrawImageAt(faceDown, p.x, p.y);
    }
    if (m_Anim.fadeOut == 0 && m_Anim.fadeIn == 255) {
        m_Anim.thirdCovered = true;
    } else if (m_Anim.atRevealPoint) {
        const int from[1] = {faceDown};
        const int to[1] = {m_Cover};
        CrossFade(from, &p, to, &p, 1);
    }
    if (!m_Anim.thirdCovered) return false;
    const BaccaratHand& hand = handB ? data->m_HandB : data->m_HandA;
    // The face lies under the flip frame drawn last, so the flip uncovers it. On the finishing
    // call the face alone remains.
    DrawImageAt(LargeFace(hand, 2), p.x, p.y);
    bool& open = handB ? m_Anim.openThirdB : m_Anim.openThirdA;
    if (m_Anim.flipClock > m_Anim.flipDuration) {
        ResetAnimation();
        open = false;
        return true;
    }
    FlipFrame(p, handB ? kFlipB : kFlipA, handB ? kFlipSoundB : kFlipSoundA, open);
    return false;
}

bool CUIPlayingCard::SettleThird(bool handB) {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    if (!data) return false;
    const BaccaratHand& hand = handB ? data->m_HandB : data->m_HandA;
    const CardSpotRow* spots = handB ? m_SpotsB : m_SpotsA;
    const int large[1] = {LargeFace(hand, 2)};
    const int small[1] = {SmallFace(hand, 2)};
    const Point& target = spots[kTargetRow].m_Pos[2];
    if (!CrossFade(large, &spots[kRevealRow].m_Pos[2], small, &target, 1)) return false;
    // Drawn at full opacity because the finished fade leaves this frame without the card.
    DrawImageFaded(small[0], target.x, target.y, 255);
    ResetAnimation();
    return true;
}

bool CUIPlayingCard::RevealThirdCardA() {
    return RevealThird(false);
}
bool CUIPlayingCard::RevealThirdCardB() {
    return RevealThird(true);
}
bool CUIPlayingCard::SettleThirdCardA() {
    return SettleThird(false);
}
bool CUIPlayingCard::SettleThirdCardB() {
    return SettleThird(true);
}

// Runs the five steps in order, at most one per call up to the fourth, because each finishing step
// has already drawn its frame. An unfinished step returns and is resumed on the next call.
void CUIPlayingCard::PlayReveal() {
    for (int i = 0; i < 5; ++i) {
        if (m_Anim.stepDone[i]) continue;
        bool done = false;
        switch (i) {
            case 0:
                done = RevealHandA();
                break;
            case 1:
                done = SettleHandA();
                break;
            case 2:
                done = RevealHandB();
                break;
            case 3:
                done = SettleHandB();
                break;
            default:
                done = RevealThirdCards();
                break;
        }
        if (!done) return;
        m_Anim.stepDone[i] = true;
        if (i < 4) return;
    }
    // Reached when the last step finishes, and again on every later call until SetLayout clears
    // the step flags, so code added here must bear being repeated.
    if (m_Table) {
        if (CUIBaccaratEtc* sheet = m_Table->GetSheet()) sheet->DrawScores();
        if (CUIBaccaratData* data = CUIBaccaratData::GetInstance()) data->RecordRoundResult();
    }
    DrawAllCards();
}
