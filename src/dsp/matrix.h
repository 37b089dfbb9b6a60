/*
 * Stores a dense array of T as an array of row pointers, each row allocated separately, and
 * inverts a square one in place by Gauss-Jordan elimination. operator[] hands out a raw row, so
 * m[r][c] reaches an element, but only the row index is checked. invert() applies each row
 * operation to the matrix and to an identity side by side, then swaps the row arrays.
 */
#ifndef DSP_MATRIX_H
#define DSP_MATRIX_H

#include "util/assert.h"

#include <cmath>

namespace dsp {

// Small dense matrix, inverted in place by Gauss-Jordan elimination.
template <typename T>
class Matrix {
public:
    Matrix(unsigned nRows, unsigned nCols)
        : m_rows(0)
        , m_nRows(nRows)
        , m_nCols(nCols)
    {
        UTIL_ASSERT(nRows > 0);
        UTIL_ASSERT(nCols > 0);
        // The matrix owns every row and the row array, and the destructor frees them, so element
        // values start uninitialised.
        m_rows = new T*[nRows];
        for (unsigned r = 0; r < nRows; ++r) {
            m_rows[r] = new T[nCols];
        }
    }

    ~Matrix()
    {
        for (unsigned r = 0; r < m_nRows; ++r) {
            delete[] m_rows[r];
        }
        delete[] m_rows;
    }

    // Copying would make two objects free the same rows.
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;

    T* operator[](unsigned rowNo)
    {
        UTIL_ASSERT(rowNo < m_nRows);
        return m_rows[rowNo];
    }

    const T* operator[](unsigned rowNo) const
    {
        UTIL_ASSERT(rowNo < m_nRows);
        return m_rows[rowNo];
    }

    // Replaces the matrix by its inverse (partial pivoting).
    bool invert()
    {
        UTIL_ASSERT(m_nRows == m_nCols);
        const unsigned n = m_nRows;
        // Starts as the identity and receives every row operation, so it ends as the inverse.
        Matrix inverse(n, n);
        for (unsigned r = 0; r < n; ++r) {
            for (unsigned c = 0; c < n; ++c) {
                inverse.m_rows[r][c] = r == c ? T(1) : T(0);
            }
        }
        for (unsigned c = 0; c < n; ++c) {
            unsigned pivotRow = c;
            for (unsigned r = c + 1; r < n; ++r) {
                // Partial pivoting takes the row with the largest magnitude in column c. For
                // [[2,1],[4,3]] that is row 1 (4 > 2).
                if (std::fabs(m_rows[r][c]) > std::fabs(m_rows[pivotRow][c])) {
                    pivotRow = r;
                }
            }
            const T pivot = m_rows[pivotRow][c];
            UTIL_ASSERT(T(0) != pivot);
            swapRows(pivotRow, c);
            inverse.swapRows(pivotRow, c);
            for (unsigned k = 0; k < n; ++k) {
                m_rows[c][k] /= pivot;
                inverse.m_rows[c][k] /= pivot;
            }
            // Only rows below c are cleared here, which leaves an upper-triangular matrix with a
            // unit diagonal. For the example the matrix becomes [[1,0.75],[0,1]] and the other
            // side becomes [[0,0.25],[1,-0.5]].
            for (unsigned r = c + 1; r < n; ++r) {
                const T f = m_rows[r][c];
                for (unsigned k = 0; k < n; ++k) {
                    m_rows[r][k] -= f * m_rows[c][k];
                    inverse.m_rows[r][k] -= f * inverse.m_rows[c][k];
                }
            }
        }
        // Clears the entries above the diagonal: subtracting 0.75 times row 1 gives an inverse of
        // [[1.5,-0.5],[-2,1]].
        for (unsigned r = 0; r < n; ++r) {
            for (unsigned c = r + 1; c < n; ++c) {
                const T f = m_rows[r][c];
                for (unsigned k = 0; k < n; ++k) {
                    m_rows[r][k] -= f * m_rows[c][k];
                    inverse.m_rows[r][k] -= f * inverse.m_rows[c][k];
                }
            }
        }
        // Swapping the row arrays lets the temporary's destructor free the reduced rows.
        T** rows = m_rows;
        m_rows = inverse.m_rows;
        inverse.m_rows = rows;
        return true;
    }

private:
    void swapRows(unsigned a, unsigned b)
    {
        T* row = m_rows[a];
        m_rows[a] = m_rows[b];
        m_rows[b] = row;
    }

    T** m_rows;
    unsigned m_nRows;
    unsigned m_nCols;
};

}

#endif
