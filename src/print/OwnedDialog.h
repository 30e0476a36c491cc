#pragma once

#include <QPointer>

#include <memory>

// Owns a dialog that also has a parent window: deletes it when reset or
// destroyed, unless the parent has deleted it already.
template<typename Dialog> class OwnedDialog
{
public:
    OwnedDialog() = default;
    ~OwnedDialog() { Reset(); }
    OwnedDialog(const OwnedDialog &) = delete;
    OwnedDialog &operator=(const OwnedDialog &) = delete;

    Dialog *Get() const { return m_alive.data(); }
    Dialog *operator->() const { return Get(); }
    explicit operator bool() const { return !m_alive.isNull(); }

    void Reset(std::unique_ptr<Dialog> dialog = nullptr)
    {
        if (m_alive.isNull())
            (void)m_owner.release();
        m_owner = std::move(dialog);
        m_alive = m_owner.get();
    }

private:
    std::unique_ptr<Dialog> m_owner;
    QPointer<Dialog> m_alive;
};
