#pragma once

// Batch commands read the user's settings and never write them. While a
// SettingsReadOnlyScope lives, every settings store (TNZRegIniFile) answers
// reads from its file and refuses every write, leaving the file untouched.
class SettingsReadOnlyScope
{
public:
    explicit SettingsReadOnlyScope(bool readOnly = true);
    ~SettingsReadOnlyScope();
    SettingsReadOnlyScope(const SettingsReadOnlyScope &) = delete;
    SettingsReadOnlyScope &operator=(const SettingsReadOnlyScope &) = delete;

    static bool Active();

private:
    bool m_previous;
};
