/*
 * Builds the About dialog: a product label at twice the font size and bold, the version text from
 * TFileInfo, the maker and a licence line, stacked above a right-aligned OK button. VersionText
 * and LicenceText read the two stored labels back. Object names tie each label to its localizer
 * entry; the product, version and maker labels are kept out of the localizer's dump, so the
 * licence line remains among the dialog's translatable texts.
 */
#include "app/DlgInfo.h"

#include "app/FileInfo.h"
#include "core/localisation/Localizer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDlgInfo::TDlgInfo(QWidget *parent)
    : TLocalizerForm(parent)
    , m_version(new QLabel(TFileInfo::Instance().Version().LongText(), this))
{
    setObjectName(QStringLiteral("DlgInfo"));
    setWindowTitle(QStringLiteral("Info"));

    auto *product = new QLabel(QStringLiteral("Rondisc"), this);
    product->setObjectName(QStringLiteral("lblProdukt"));
    QFont big = product->font();
    big.setPointSizeF(big.pointSizeF() * 2.0);
    big.setBold(true);
    product->setFont(big);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *company = new QLabel(QStringLiteral("Korvalind"), this);
    company->setObjectName(QStringLiteral("lblFirma"));
    // No licence has been granted for the program, so the legal default holds.
    // The text is translated like every other caption.
    m_licence = new QLabel(QStringLiteral("© 2026 Korvalind. Alle Rechte vorbehalten."), this);
    m_licence->setObjectName(QStringLiteral("lblLizenz"));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(product);
    layout->addWidget(m_version);
    layout->addWidget(company);
    layout->addWidget(m_licence);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take the layout's size hint and keeps the user from resizing
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Product, version and maker are the same in every language.
    TLocalizer &localizer = Localizer();
    // These names must match the object names set above; a renamed label would fall back into the
    // dump unless this list follows it.
    for (const char *name : { "lblProdukt", "lblVersion", "lblFirma" })
        localizer.ExcludeFromDump(sectionName(), QLatin1String(name));
}

QString TDlgInfo::VersionText() const
{
    return m_version->text();
}

QString TDlgInfo::LicenceText() const
{
    // Returns the label's current text, which is the localizer's translation once the form has
    // been translated.
    return m_licence->text();
}
