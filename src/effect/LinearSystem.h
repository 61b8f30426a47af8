#pragma once
// Gauss-Jordan elimination with full pivoting, in place: on success rows holds the inverse of the
// n x n matrix and rhs the solution. A zero pivot stops it (false) with both partly reduced.
bool SolveLinearSystem(int n, float* const* rows, float* rhs);
