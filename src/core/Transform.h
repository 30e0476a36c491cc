#pragma once

#include "core/DoublePoint.h"

#include <QPoint>

// A figure's rotation about its own centre. Only rotations are composed into
// Matrix, so its translation column stays 0 and its determinant 1.
// Use it as: Reset, SetCenter(centre), Rotate(angle), then Apply per point.
class TTransform
{
public:
    using Matrix = double[3][3];

    TTransform();

    void Reset();
    void SetCenter(double centerX, double centerY);
    // Turns clockwise on the page for positive degrees; does not read the pivot.
    void Rotate(double angleDeg);

    TDoublePoint Apply(double x, double y) const;
    // Maps a device pixel back into the unturned frame; the pivot must be in
    // the same pixel space. Results are rounded half to even.
    QPoint ApplyInverse(QPoint p);

    double Determinant() const;

    const Matrix &matrix() const { return m_matrix; }
    const Matrix &inverse() const { return m_inverse; }
    double CenterX() const { return m_centerX; }
    double CenterY() const { return m_centerY; }

private:
    void UpdateInverse();

    Matrix m_matrix;
    Matrix m_inverse;
    double m_centerX = 0.0;
    double m_centerY = 0.0;
};
