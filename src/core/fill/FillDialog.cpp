/*
 * Builds a tabbed fill editor from a bitmask of pages: a colour page, a gradient page, and a
 * no-fill button that is shown only when asked for. Both pages share one gradient store and one
 * set of custom colours, both loaded from the given files. Closing the dialog records an Outcome,
 * either from accept (based on the current tab) or from ChooseNoFill. ApplyTo and ChosenColor read
 * that outcome once exec has returned. EditFill and EditPenColor wrap construct, exec and
 * read-back, using the files in the data folder.
 */
#include "core/fill/FillDialog.h"

#include "core/fill/ColorChooser.h"
#include "core/fill/FillData.h"
#include "core/fill/GradientPage.h"
#include "core/localisation/Localizer.h"
#include "platform/DataFolder.h"
#include "platform/LocalizedError.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Localizer section for the missing-page message; the constructor also passes it to
// TLocalizerForm.
const QString Section = QStringLiteral("FillDialog");
const QString NoPageKey = QStringLiteral("msgNoFillOption");

QString noPageText()
{
    RegisterDefaultIn(Section, NoPageKey, QStringLiteral("Eine Fülloption muß mindestens angegeben werden"));
    return LookupText(Section, NoPageKey);
}

} // namespace

FillDialog::Files FillDialog::Files::InDataFolder()
{
    return { DataFile(QStringLiteral("Gradient.ini")), DataFile(QStringLiteral("custcolo.dat")) };
}

FillDialog::FillDialog(unsigned pages, const TFillData &fill, const Files &files, QWidget *parent)
    : TLocalizerForm(parent, Section)
    , m_store(files.gradients)
    , m_customColors(files.customColors)
{
    // A mask naming only ShowNoFill is refused: pages = 1 gives 1 & 6 = 0 and throws, while pages
    // = 5 passes.
    if ((pages & (ShowColor | ShowGradient)) == 0)
        throw LocalizedError(noPageText());
    setObjectName(QStringLiteral("FillDialog"));
    setWindowTitle(QStringLiteral("Farbe und Füllung"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pcPages"));
    // The colour page becomes the first tab and so is current by default. The gradient tab is made
    // current only when the incoming fill is already a gradient, and accept later reads the
    // current tab to pick the outcome.
    if (pages & ShowColor) {
        m_colorChooser = new ColorChooser(m_customColors, m_tabs);
        m_colorChooser->setObjectName(QStringLiteral("tsColour"));
        m_colorChooser->SetColor(fill.Color());
        m_tabs->addTab(m_colorChooser, QStringLiteral("Farbe"));
    }
    if (pages & ShowGradient) {
        m_gradientPage = new GradientPage(m_store, m_customColors, m_tabs);
        m_gradientPage->setObjectName(QStringLiteral("tsGradient"));
        m_gradientPage->SetFill(fill);
        m_tabs->addTab(m_gradientPage, QStringLiteral("Farbverlauf"));
        if (fill.Kind() == fkGradient)
            m_tabs->setCurrentWidget(m_gradientPage);
    }

    // The button is created whatever the mask says, so AfterTranslate and the button row can
    // always use it; ShowNoFill only decides whether it is visible.
    m_noFill = new QPushButton(QStringLiteral("ohne Füllfarbe"), this);
    m_noFill->setObjectName(QStringLiteral("BtnNoFill"));
    m_noFill->setVisible(pages & ShowNoFill);
    connect(m_noFill, &QPushButton::clicked, this, &FillDialog::ChooseNoFill);
    QHBoxLayout *buttons = createOkCancelRow(m_noFill);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
}

FillDialog::~FillDialog() = default;

void FillDialog::SetPenVariant(bool pen)
{
    // AfterTranslate runs at once, so the relabelled button shows without waiting for a
    // retranslation.
    m_penVariant = pen;
    AfterTranslate();
}

void FillDialog::AfterTranslate()
{
    // The page titles and the pen variant's button are messages, not form
    // texts: they are shared with the colour pop-ups.
    if (m_colorChooser)
        m_tabs->setTabText(m_tabs->indexOf(m_colorChooser), GetText(QStringLiteral("IDS_PROPPAGEDLG2")));
    if (m_gradientPage)
        m_tabs->setTabText(m_tabs->indexOf(m_gradientPage), GetText(QStringLiteral("IDS_PROPPAGEDLG3")));
    if (m_penVariant)
        m_noFill->setText(GetText(QStringLiteral("IDS_PROPPAGEDLG1")));
}

void FillDialog::ChooseNoFill()
{
    // QDialog::accept is called directly, bypassing this class's accept, so the NoFill outcome
    // stands and no gradient is saved.
    m_outcome = Outcome::NoFill;
    QDialog::accept();
}

void FillDialog::accept()
{
    // A gradient page that is open but not current still counts as a colour choice.
    if (m_gradientPage && m_tabs->currentWidget() == m_gradientPage) {
        m_outcome = Outcome::Gradient;
        m_store.Save(GradientStore::LastGradient, m_gradientPage->Fill());
    } else {
        m_outcome = Outcome::Color;
    }
    QDialog::accept();
}

TColor FillDialog::ChosenColor() const
{
    // Also answers NoColor when the dialog was built without a colour page.
    if (m_outcome == Outcome::NoFill || !m_colorChooser)
        return FillColor::NoColor;
    return m_colorChooser->Color();
}

void FillDialog::ApplyTo(TFillData &fill) const
{
    switch (m_outcome) {
    case Outcome::Cancelled:
        return;
    case Outcome::NoFill:
        fill.SetKind(fkNone);
        return;
    case Outcome::Color:
        fill.SetKind(fkSolid);
        fill.SetColor(m_colorChooser->Color());
        return;
    // Only the gradient settings are copied from the page; the solid colour of fill is left as it
    // was.
    case Outcome::Gradient: {
        const TFillData &page = m_gradientPage->Fill();
        fill.SetGradientTyp(page.GradientTyp());
        fill.SetPalette(page.Palette());
        fill.SetAbstandX(page.AbstandX());
        fill.SetAbstandY(page.AbstandY());
        fill.SetWinkel(page.Winkel());
        fill.SetRandabstand(page.Randabstand());
        fill.SetKind(fkGradient);
        return;
    }
    }
}

bool FillDialog::EditFill(TFillData &fill, unsigned pages, QWidget *parent)
{
    // A successful exec applies the outcome to fill, and the no-fill outcome returns true as well.
    FillDialog dialog(pages, fill, Files::InDataFolder(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.ApplyTo(fill);
    return true;
}

std::optional<TColor> FillDialog::EditPenColor(TColor colour, QWidget *parent)
{
    // The pen colour travels in a fresh TFillData. Its kind stays the default, so the colour tab
    // opens as current.
    TFillData pen;
    pen.SetColor(colour);
    FillDialog dialog(ShowNoFill | ShowColor, pen, Files::InDataFolder(), parent);
    dialog.SetPenVariant(true);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.ChosenColor();
}
