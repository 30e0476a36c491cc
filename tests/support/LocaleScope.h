#pragma once

#include <QLocale>

// Sets the default locale for the life of a test body and restores the one
// before, also when an assertion leaves the body early.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    explicit LocaleScope(QLocale::Language language)
        : LocaleScope(QLocale(language, QLocale::AnyTerritory))
    {
    }
    ~LocaleScope() { QLocale::setDefault(m_previous); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale m_previous;
};
