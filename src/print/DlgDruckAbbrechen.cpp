/*
 * The progress window of a print job: a centred line of text that the job updates, and a Cancel
 * button. The button goes to the overridden reject(), which marks the window cancelled without
 * closing it.
 */
#include "print/DlgDruckAbbrechen.h"

#include "core/localisation/Localizer.h"
#include "print/DialogWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDlgDruckAbbrechen::TDlgDruckAbbrechen(QWidget *parent)
    : TLocalizerForm(parent)
    , lblText(NamedControl<QLabel>(this, "lblText"))
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    setWindowTitle(QStringLiteral("Drucken"));
    lblText->setAlignment(Qt::AlignCenter);
    lblText->setMinimumWidth(240);
    // The text is set at run time, so it is left out of the translation dump.
    Localizer().ExcludeFromDump(sectionName(), lblText->objectName());
    auto *BtnAbbrechen = NamedWidget<QPushButton>(this, "BtnAbbrechen", QStringLiteral("Abbrechen"));
    connect(BtnAbbrechen, &QPushButton::clicked, this, &TDlgDruckAbbrechen::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblText);
    layout->addWidget(BtnAbbrechen, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TDlgDruckAbbrechen::SetText(const QString &text)
{
    lblText->setText(text);
    if (lblText->isVisible())
        lblText->repaint();
}

QString TDlgDruckAbbrechen::Text() const
{
    return lblText->text();
}

// Cancel and Escape stop the job; the window stays until the job has ended
// and its owner closes it.
void TDlgDruckAbbrechen::reject()
{
    // The abort handler and the signal run only on the first Cancel; later presses do nothing.
    if (m_cancelled)
        return;
    m_cancelled = true;
    if (m_abort)
        m_abort();
    emit cancelRequested();
}
