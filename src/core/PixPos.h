#pragma once

// A figure's frame in device pixels, kept as a cache key: Changed tells that
// the frame moved since the owner last cleared it.
class TPixPos
{
public:
    virtual ~TPixPos() = default;

    virtual void SetX(int value);
    virtual void SetY(int value);
    virtual void SetHeight(int value);
    virtual void SetWidth(int value);
    void SetAngle(float degrees);

    int X() const { return m_x; }
    int Y() const { return m_y; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float Angle() const { return m_angle; }

    bool Changed = false;

private:
    int m_y = 0;
    int m_x = 0;
    int m_width = 0;
    int m_height = 0;
    float m_angle = 0.0f;
};
