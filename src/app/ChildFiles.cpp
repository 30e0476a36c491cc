// Writing the document and the dialogs of saving.
#include "app/Child.h"
#include "core/localisation/Localizer.h"

#include <QFileDialog>
#include <QMessageBox>

QString TChild::DefaultSaveFileName(const QString &start, const QString &filter)
{
    // The filter text separates its entries with "|": description, pattern.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts.at(i);
    QFileDialog dialog(this, GetText(QStringLiteral("IDS_CHILDSAVE1")), start);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("rdk"));
    dialog.selectFile(start);
    m_frame.CentreOverFrame(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool TChild::WriteDocument(const QString &path)
{
    Q_UNUSED(path);
    return false;
}
