/*
 * Rotates figure points about a pivot in double precision and maps device pixels back into the
 * unturned frame. Callers Reset the matrix, set the pivot and compose rotations, then Apply each
 * point forward. ApplyInverse rebuilds the inverse from the current matrix on each call before it
 * maps. Reset touches neither the pivot nor the stored inverse.
 */
#include "core/Transform.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegToRad = 0.017453292519943295;

void SetIdentity(TTransform::Matrix &m)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m[i][j] = i == j ? 1.0 : 0.0;
    }
}

} // namespace

TTransform::TTransform()
{
    // Both matrices start as identity, so ApplyInverse on a fresh object maps each point to
    // itself.
    SetIdentity(m_matrix);
    SetIdentity(m_inverse);
}

void TTransform::Reset()
{
    SetIdentity(m_matrix);
}

void TTransform::SetCenter(double centerX, double centerY)
{
    m_centerX = centerX;
    m_centerY = centerY;
}

void TTransform::Rotate(double angleDeg)
{
    const double a = angleDeg * kDegToRad;
    // The rotation is multiplied on the left, so each call turns the result of the earlier ones:
    // two calls of 45 degrees give 90.
    const double r[3][3]
        = { { std::cos(a), -std::sin(a), 0.0 }, { std::sin(a), std::cos(a), 0.0 }, { 0.0, 0.0, 1.0 } };
    Matrix product;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            product[i][j] = 0.0;
            for (int k = 0; k < 3; ++k)
                product[i][j] += r[i][k] * m_matrix[k][j];
        }
    }
    // The product is built separately and copied back afterwards, because m_matrix is still being
    // read while the sums are formed.
    std::copy(&product[0][0], &product[0][0] + 9, &m_matrix[0][0]);
}

TDoublePoint TTransform::Apply(double x, double y) const
{
    const double dx = x - m_centerX;
    const double dy = y - m_centerY;
    // The offset from the pivot is turned and the pivot added back. Example: pivot (10,10), point
    // (20,10) and 90 degrees give dx 10, dy 0, and so the point (10,20).
    return TDoublePoint { m_centerX + dx * m_matrix[0][0] + dy * m_matrix[0][1] + m_matrix[0][2],
        m_centerY + dx * m_matrix[1][0] + dy * m_matrix[1][1] + m_matrix[1][2] };
}

QPoint TTransform::ApplyInverse(QPoint p)
{
    // The inverse is rebuilt here on every call, so a Rotate made since the last call is always
    // taken into account.
    UpdateInverse();
    const double dx = p.x() - m_centerX;
    const double dy = p.y() - m_centerY;
    return QPoint(RoundHalfEven(m_centerX + dx * m_inverse[0][0] + dy * m_inverse[0][1] + m_inverse[0][2]),
        RoundHalfEven(m_centerY + dx * m_inverse[1][0] + dy * m_inverse[1][1] + m_inverse[1][2]));
}

double TTransform::Determinant() const
{
    const Matrix &m = m_matrix;
    return m[0][0] * m[1][1] * m[2][2] + m[0][1] * m[1][2] * m[2][0] + m[0][2] * m[1][0] * m[2][1]
        - m[0][2] * m[1][1] * m[2][0] - m[0][0] * m[1][2] * m[2][1] - m[0][1] * m[1][0] * m[2][2];
}

// A singular matrix leaves the previous inverse in place.
void TTransform::UpdateInverse()
{
    const double det = Determinant();
    if (det == 0.0)
        return;
    const Matrix &m = m_matrix;
    // Adjugate over the determinant; for a pure rotation this is its transpose.
    m_inverse[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    m_inverse[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    m_inverse[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    m_inverse[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    m_inverse[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    m_inverse[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    m_inverse[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    m_inverse[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    m_inverse[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
}
