#pragma once

#include <QList>
#include <QStringList>

class QAction;
class TNZRegIniFile;

// The recent-files list of the File menu: up to four paths, most recent
// first, kept in lower case, stored as File0 ... File3 of the section
// "RecentFiles". Loaded when created, saved when destroyed.
class TLast4Files
{
public:
    static constexpr int Capacity = 4;

    explicit TLast4Files(TNZRegIniFile &settings);
    ~TLast4Files();
    TLast4Files(const TLast4Files &) = delete;
    TLast4Files &operator=(const TLast4Files &) = delete;

    const QStringList &Files() const { return m_files; }

    void LoadList();
    void SaveList() const;
    // The path goes to the top (in lower case) unless it is there already;
    // a fifth entry drops out. Paths compare without regard to case.
    void Add(const QString &path);

    // Shows the entries in |items| as "&1 path" ... and the separator above
    // them while the list is not empty.
    void ShowInMenu(QAction &separator, const QList<QAction *> &items) const;
    // The path an item of ShowInMenu stands for.
    static QString PathOfItem(const QAction &item);

private:
    TNZRegIniFile &m_settings;
    QStringList m_files;
};
