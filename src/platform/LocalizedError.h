#pragma once

#include <QString>

#include <exception>

// The program's failures are exceptions carrying a text for the user, already
// in the user's language. Whoever shows messages catches them at the top of a
// command and shows text(); what() gives the same text in UTF-8 for logs.
class LocalizedError : public std::exception
{
public:
    explicit LocalizedError(QString text)
        : m_text(std::move(text))
        , m_utf8(m_text.toUtf8())
    {
    }

    const QString &text() const noexcept { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};
