#include "app/Last4Files.h"

#include "platform/Settings.h"

#include <QAction>

#include <algorithm>

namespace {

const QString Section = QStringLiteral("RecentFiles");

QString valueName(int index)
{
    return QStringLiteral("File%1").arg(index);
}

} // namespace

TLast4Files::TLast4Files(TNZRegIniFile &settings)
    : m_settings(settings)
{
    LoadList();
}

TLast4Files::~TLast4Files()
{
    SaveList();
}

void TLast4Files::LoadList()
{
    m_files.clear();
    for (int i = 0; i < Capacity; ++i) {
        const QString path = m_settings.ReadString(Section, valueName(i), QString());
        if (!path.isEmpty())
            m_files.append(path);
    }
}

namespace {

// Windows file names ignore case, so the list keeps them in lower case and
// finds them in any case. Elsewhere the case is part of the name: lowering
// it would leave an entry that opens nothing.
#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity PathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity PathCase = Qt::CaseSensitive;
#endif

} // namespace

void TLast4Files::SaveList() const
{
    for (int i = 0; i < Capacity; ++i) {
        if (i < m_files.size())
            m_settings.WriteString(Section, valueName(i), m_files.at(i));
        else
            m_settings.DeleteKey(Section, valueName(i));
    }
}

void TLast4Files::Add(const QString &path)
{
    if (path.isEmpty())
        return;
    const auto found = std::find_if(m_files.cbegin(), m_files.cend(),
        [&path](const QString &entry) { return entry.compare(path, PathCase) == 0; });
    const qsizetype index = found == m_files.cend() ? -1 : found - m_files.cbegin();
    if (index == 0)
        return;
    if (index > 0)
        m_files.move(index, 0);
    else
        m_files.prepend(PathCase == Qt::CaseInsensitive ? path.toLower() : path);
    while (m_files.size() > Capacity)
        m_files.removeLast();
}

void TLast4Files::ShowInMenu(QAction &separator, const QList<QAction *> &items) const
{
    separator.setVisible(!m_files.isEmpty());
    for (qsizetype i = 0; i < items.size(); ++i) {
        QAction *item = items.at(i);
        const bool shown = i < m_files.size();
        item->setVisible(shown);
        item->setEnabled(shown);
        const QString path = shown ? m_files.at(i) : QString();
        // A "&" in a path would turn into a mnemonic; the item keeps the
        // exact path as its data.
        item->setText(shown ? QStringLiteral("&%1 %2").arg(i + 1).arg(
                          QString(path).replace(QStringLiteral("&"), QStringLiteral("&&")))
                            : QString());
        item->setData(path);
    }
}

QString TLast4Files::PathOfItem(const QAction &item)
{
    return item.data().toString();
}
