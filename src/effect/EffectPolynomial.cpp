/*
 * Arithmetic on polynomials stored as coefficient lists, lowest power first, where the list length
 * alone sets the degree.
 */
#include "effect/EffectPolynomial.h"

#include <algorithm>

// Any degree below 0 gives the empty list, so the size never goes negative.
EffectPolynomial::EffectPolynomial(int degree)
    : m_Coeffs(static_cast<size_t>(std::max(degree + 1, 0)), 0.0f) {}

float EffectPolynomial::Evaluate(float u) const {
    float r = 0.0f;
    // Horner's scheme from the highest power down: coefficients 1, 2, 3 at u = 2 give 3, then 8,
    // then 17. An empty list gives 0.
    for (auto it = m_Coeffs.rbegin(); it != m_Coeffs.rend(); ++it) r = r * u + *it;
    return r;
}

EffectPolynomial EffectPolynomial::operator+(const EffectPolynomial& other) const {
    EffectPolynomial r(std::max(GetDegree(), other.GetDegree()));
    for (size_t k = 0; k < m_Coeffs.size(); ++k) r.m_Coeffs[k] += m_Coeffs[k];
    for (size_t k = 0; k < other.m_Coeffs.size(); ++k) r.m_Coeffs[k] += other.m_Coeffs[k];
    return r;
}

EffectPolynomial EffectPolynomial::operator-(const EffectPolynomial& other) const {
    EffectPolynomial r(std::max(GetDegree(), other.GetDegree()));
    for (size_t k = 0; k < m_Coeffs.size(); ++k) r.m_Coeffs[k] += m_Coeffs[k];
    for (size_t k = 0; k < other.m_Coeffs.size(); ++k) r.m_Coeffs[k] -= other.m_Coeffs[k];
    return r;
}

EffectPolynomial EffectPolynomial::operator*(const EffectPolynomial& other) const {
    // Without this an empty factor times one of degree 2 would give degree 1 with zero
    // coefficients instead of the empty polynomial.
    if (m_Coeffs.empty() || other.m_Coeffs.empty()) return EffectPolynomial();
    EffectPolynomial r(GetDegree() + other.GetDegree());
    for (size_t i = 0; i < m_Coeffs.size(); ++i)
        for (size_t j = 0; j < other.m_Coeffs.size(); ++j)
            r.m_Coeffs[i + j] += m_Coeffs[i] * other.m_Coeffs[j];
    return r;
}
