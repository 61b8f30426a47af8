/*
 * Inverts the matrix in the storage it arrives in, taking the largest element left as each pivot.
 * Row exchanges made on the way are recorded and undone at the end as column exchanges.
 */
#include "effect/LinearSystem.h"

#include <cmath>
#include <utility>
#include <vector>

bool SolveLinearSystem(int n, float* const* rows, float* rhs) {
    if (n <= 0) return true;
    std::vector<int> used(static_cast<size_t>(n), 0);
    std::vector<int> pivotRow(static_cast<size_t>(n)), pivotColumn(static_cast<size_t>(n));
    for (int step = 0; step < n; ++step) {
        float largest = 0.0f;
        int row = -1, column = -1;
        for (int j = 0; j < n; ++j) {
            if (used[j]) continue;
            for (int k = 0; k < n; ++k) {
                if (used[k]) continue;
                if (std::fabs(rows[j][k]) > largest) {
                    largest = std::fabs(rows[j][k]);
                    row = j;
                    column = k;
                }
            }
        }
        // NaN elements never compare greater, so row and column can still be -1 here; returning
        // now keeps them from being used as indices.
        if (!(largest > 0.0f)) return false;
        used[column] = 1;
        // The pivot moves onto the diagonal of its column.
        if (row != column) {
            for (int k = 0; k < n; ++k) std::swap(rows[row][k], rows[column][k]);
            std::swap(rhs[row], rhs[column]);
        }
        pivotRow[step] = row;
        pivotColumn[step] = column;
        const float inverse = 1.0f / rows[column][column];
        // Putting 1 here before scaling leaves the inverse element in place: a 1 x 1 matrix of 4
        // with rhs 8 becomes 0.25 and 2.
        rows[column][column] = 1.0f;
        for (int k = 0; k < n; ++k) rows[column][k] *= inverse;
        rhs[column] *= inverse;
        for (int j = 0; j < n; ++j) {
            if (j == column) continue;
            const float factor = rows[j][column];
            rows[j][column] = 0.0f;
            for (int k = 0; k < n; ++k) rows[j][k] -= rows[column][k] * factor;
            rhs[j] -= rhs[column] * factor;
        }
    }
    // The exchanges must be undone last first, since each one acted on rows already exchanged.
    for (int step = n - 1; step >= 0; --step) {
        if (pivotRow[step] == pivotColumn[step]) continue;
        for (int j = 0; j < n; ++j) std::swap(rows[j][pivotRow[step]], rows[j][pivotColumn[step]]);
    }
    return true;
}
