/*
 * Declares a movement solver that keeps its position, wall, ground and fall state between calls.
 * Solve takes a start point, a goal, a distance budget and the triangles to test, and gives its
 * answer as an int plus a point written through `out`. The private steps share the member state,
 * so the order in which they change the wall, the corner list and the fall counter matters.
 */
#pragma once
// Walks one entity over connected collision triangles for one frame: follows the ground's plane, crosses
// edges, slides along walls, climbs low model steps and falls off ledges. Between frames it keeps its ground
// and wall by their centroids, since the triangles themselves are rebuilt every frame.
#include <cstdint>
#include <vector>

#include "platform/d3d9/D3DXMath.h"

class CollisionTriangle;

class CollisionWalker {
public:
    // Zero is an ordinary outcome and kFailed is nonzero, so compare against the names instead of
    // testing a code as true or false.
    enum Result { kDistanceUsed = 0, kGoalReached = 1, kTouchedMarked = 2, kFailed = 3, kAtGoal = 4 };
    // Each value is a separate bit, so several can be held together in m_nFlags.
    enum Flag : uint32_t {
        kSide = 1,
        kCornerValid = 2,
        kGoalSideFlag = 4,
        kCornerTurned = 8,
        kObjectWall = 0x10
    };
    static constexpr int kListSize = 10;

    CollisionWalker();
    ~CollisionWalker();
    // The walker holds raw array pointers, and a member-wise copy would leave two walkers sharing
    // the same corner and skip arrays.
    CollisionWalker(const CollisionWalker&) = delete;
    CollisionWalker& operator=(const CollisionWalker&) = delete;

    void Reset();
    int Solve(float x, float y, float z, const D3DXVECTOR3& goal, D3DXVECTOR3* out, float distance,
              std::vector<CollisionTriangle*>& list, CollisionTriangle* start);

    static bool IsWall(CollisionTriangle* t);
    static bool IsWalkable(CollisionTriangle* t);
    static bool IsBehind(CollisionTriangle* a, CollisionTriangle* b);
    bool GoalSide(const D3DXVECTOR3& pos, const D3DXVECTOR3& goal, CollisionTriangle* a, CollisionTriangle* b,
                  bool useSign) const;
    bool CreaseSide(CollisionTriangle* a, CollisionTriangle* b) const;
    void SetCornerEdges(int a, int b);
    void ClearWall();
    CollisionTriangle* FindObstacle(const D3DXVECTOR3& pos, const D3DXVECTOR3& target, const D3DXVECTOR3& dir,
                                    std::vector<CollisionTriangle*>& list, float* distance,
                                    D3DXVECTOR3* point, float minimum, bool clearSkip);

    const D3DXVECTOR3& GetPosition() const { return m_Position; }
    void SetSpeed(float speed) { m_fSpeed = speed; }
    float GetSpeed() const { return m_fSpeed; }
    // The counter doubles as the state: -1 means not falling, and 0 already counts as falling.
    bool IsFalling() const { return m_nFallCounter >= 0; }
    int GetFallCounter() const { return m_nFallCounter; }
    uint32_t GetFlags() const { return m_nFlags; }
    bool HasWall() const;
    bool HasGround() const;
    // Returns a reference to the member without checking for a ground, so a held reference changes
    // when the walker's ground does.
    const D3DXVECTOR3& GetGroundCentroid() const { return m_GroundCentroid; }

private:
    // `remaining` is passed by value here, so the caller does not see what was spent. FallStep
    // takes it by reference and can reduce the budget of its caller.
    int SolveSteps(D3DXVECTOR3& pos, const D3DXVECTOR3& goal, float remaining,
                   std::vector<CollisionTriangle*>& list, CollisionTriangle* start, D3DXVECTOR3* out);
    void FinishStep(const D3DXVECTOR3& pos, D3DXVECTOR3* out);
    bool InCorner(CollisionTriangle* t) const;
    bool InSkip(CollisionTriangle* t) const;
    void AddSkip(CollisionTriangle* t, int slot = 0);
    void ClearSkip();
    bool AddCorner(CollisionTriangle* t);
    void SetWall(CollisionTriangle* t, const D3DXVECTOR3& pos, const D3DXVECTOR3& goal);
    bool ChooseWall(CollisionTriangle* candidate, const D3DXVECTOR3& pos, const D3DXVECTOR3& goal);
    int WallTransition(CollisionTriangle* c, const D3DXVECTOR3& pos, const D3DXVECTOR3& goal, bool f);
    void AdvanceCornerEdges();
    void StartFall(const D3DXVECTOR3& pos, const D3DXVECTOR3& dir, float factor, const D3DXVECTOR3& initial);
    // One fall step; false when it must count as an iteration (a restart after a ceiling).
    bool FallStep(D3DXVECTOR3& pos, float& remaining, std::vector<CollisionTriangle*>& list);
    bool StepOver(const D3DXVECTOR3& from, const D3DXVECTOR3& to, D3DXVECTOR3* point, float* fraction);
    CollisionTriangle* Climb(const D3DXVECTOR3& from, float limit, D3DXVECTOR3* point, float* height,
                             CollisionTriangle** lastClimbed);

    D3DXVECTOR3 m_Position{0, 0, 0};
    // Neither array pointer has an initialiser here, so the constructor has to set both.
    CollisionTriangle** m_pCorner;
    CollisionTriangle** m_pSkip;
    float m_fSpeed = 833.0f;
    D3DXVECTOR3 m_Goal{0, 0, 0};
    CollisionTriangle* m_pWall = nullptr;
    D3DXVECTOR3 m_WallCentroid;
    CollisionTriangle* m_pGround = nullptr;
    D3DXVECTOR3 m_GroundCentroid;
    // Both edge indices start at -1, a value outside the range of an index, to stand for no edge.
    int m_nWallEdge = -1;
    int m_nGroundEdge = -1;
    D3DXVECTOR3 m_FallStartVertical{0, 0, 0};
    D3DXVECTOR3 m_FallStartHorizontal{0, 0, 0};
    D3DXVECTOR3 m_FallVelocityVertical{0, 0, 0};
    D3DXVECTOR3 m_FallVelocityHorizontal{0, 0, 0};
    int m_nFallCounter = -1;
    uint32_t m_nFlags = 0;
};
