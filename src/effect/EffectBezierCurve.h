#pragma once
// A Bézier curve of degree n over [0, 1], with its difference and binomial tables built once so that
// evaluation allocates nothing.
#include <memory>
#include <vector>

#include "effect/EffectOnePieceCurve.h"

class EffectBezierCurve : public EffectOnePieceCurve {
public:
    // degree >= 1; controlPoints holds degree + 1 points and is owned from here on.
    EffectBezierCurve(int degree, std::unique_ptr<HalixVector3[]> controlPoints);

    HalixVector3 GetPosition(float t) const override;
    HalixVector3 GetFirstDerivative(float t) const override;
    HalixVector3 GetSecondDerivative(float t) const override;
    HalixVector3 GetThirdDerivative(float t) const override;
    float GetChordDeviation(float t0, float t1, const HalixVector3* p0,
                            const HalixVector3* p1) const override;

    int GetDegree() const { return m_Degree; }
    const HalixVector3* GetControlPoints() const { return m_ControlPoints.get(); }

private:
    float Binomial(int row, int column) const { return m_Binomial[row * (m_Degree + 1) + column]; }
    // Sum of C(m, i) t^i (1 - t)^(m - i) points[i] for i = 0..m.
    HalixVector3 Bernstein(int m, const HalixVector3* points, float t) const;

    int m_Degree;
    std::unique_ptr<HalixVector3[]> m_ControlPoints;
    std::vector<HalixVector3> m_FirstDiff;
    std::vector<HalixVector3> m_SecondDiff;
    std::vector<HalixVector3> m_ThirdDiff;
    std::vector<float> m_Binomial;  // (n + 1) x (n + 1), row r = C(r, 0..r)
    // Bernstein coefficients of |B(t)|^2 (degree 2n).
    std::vector<double> m_ProductCoeffs;
};
