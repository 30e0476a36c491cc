#pragma once

// A centre-based box in millimetres that notes when it moved. The setters set
// Changed only when the value really differs; the owner clears it after it has
// rebuilt whatever depended on the box.
class TPYPos
{
public:
    virtual ~TPYPos() = default;

    virtual void SetX(float value);
    virtual void SetY(float value);
    virtual void SetHeight(float value);
    virtual void SetWidth(float value);

    float X() const { return m_x; }
    float Y() const { return m_y; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    float Left() const { return m_x - m_width / 2; }
    float Right() const { return m_x + m_width / 2; }
    float Top() const { return m_y - m_height / 2; }
    float Bottom() const { return m_y + m_height / 2; }

    bool Changed = false;

private:
    float m_y = 0.0f;
    float m_x = 0.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
};
