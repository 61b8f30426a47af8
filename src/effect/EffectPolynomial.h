#pragma once
// A polynomial in u with float coefficients; entry k multiplies u^k. Degree -1 is the empty polynomial.
// Degrees are never reduced when leading coefficients cancel.
#include <cstddef>
#include <vector>

class EffectPolynomial {
public:
    EffectPolynomial() = default;
    // Coefficients start at zero.
    explicit EffectPolynomial(int degree);

    int GetDegree() const { return static_cast<int>(m_Coeffs.size()) - 1; }
    float& operator[](int k) { return m_Coeffs[static_cast<size_t>(k)]; }
    float operator[](int k) const { return m_Coeffs[static_cast<size_t>(k)]; }

    float Evaluate(float u) const;

    EffectPolynomial operator+(const EffectPolynomial& other) const;
    EffectPolynomial operator-(const EffectPolynomial& other) const;
    EffectPolynomial operator*(const EffectPolynomial& other) const;

private:
    std::vector<float> m_Coeffs;
};
