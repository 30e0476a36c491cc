#pragma once

// A centre-based box (X, Y the centre; width, height) that notes when it
// moved: the setters set Changed only when the value really differs; the
// owner clears it after it has rebuilt whatever depended on the box.
template<typename T> class TNotingBox
{
public:
    virtual ~TNotingBox() = default;

    virtual void SetX(T value) { Store(m_x, value); }
    virtual void SetY(T value) { Store(m_y, value); }
    virtual void SetHeight(T value) { Store(m_height, value); }
    virtual void SetWidth(T value) { Store(m_width, value); }

    T X() const { return m_x; }
    T Y() const { return m_y; }
    T Width() const { return m_width; }
    T Height() const { return m_height; }

    bool Changed = false;

protected:
    template<typename U> void Store(U &field, U value)
    {
        if (field != value) {
            field = value;
            Changed = true;
        }
    }

private:
    T m_y {};
    T m_x {};
    T m_width {};
    T m_height {};
};
