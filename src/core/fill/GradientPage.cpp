/*
 * Builds and drives the gradient page. The constructor creates the widgets, connects their signals
 * to edits of the working fill m_work, and points the stop bar and preview at that fill. Each
 * control edit writes one field of m_work and calls FillChanged, which refreshes button states,
 * stop swatches, the bar and the preview. Replacing the whole fill (SetFill, reset, loading a
 * saved gradient) re-points the stop bar at m_work's palette and then calls ShowFill, which writes
 * every control under m_updating so their change signals do not write back. Saved gradients go
 * through the GradientStore by name, and every question to the user goes through the askName,
 * confirm and inform hooks.
 */
#include "core/fill/GradientPage.h"

#include "core/fill/ColorPickDialog.h"
#include "core/fill/GradientPreview.h"
#include "core/fill/GradientStopBar.h"
#include "core/fill/GradientStore.h"
#include "core/localisation/Localizer.h"
#include "core/localisation/PlatformTexts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Which stop a colour button edits: the palette's first entry, the stop bar's selection, or the
// palette's last entry; passed to PickStopColor as an int.
enum StopColor { StartStop, MiddleStop, EndStop };

// Sets the object name and returns the same pointer, so a widget can be created and named in one
// expression and later found by that name.
template<typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QSpinBox *spinBox(const char *name, int minimum, int maximum, QWidget *parent)
{
    auto *box = named(new QSpinBox(parent), name);
    box->setRange(minimum, maximum);
    return box;
}

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    return named(new QPushButton(text, parent), name);
}

QLabel *makeLabel(const char *name, const QString &text, QWidget *parent)
{
    return named(new QLabel(text, parent), name);
}

// A 16 by 16 icon filled with the colour, with a black frame on its outermost pixels so light
// colours still show an edge.
QIcon swatch(TColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(toQColor(colour));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

// The gradient fields of |from| into |to|; kind, solid colour and bitmap stay.
void copyGradient(const TFillData &from, TFillData &to)
{
    to.SetGradientTyp(from.GradientTyp());
    to.SetAbstandX(from.AbstandX());
    to.SetAbstandY(from.AbstandY());
    to.SetWinkel(from.Winkel());
    to.SetRandabstand(from.Randabstand());
    to.SetPalette(from.Palette());
}

// Cancelling or closing the dialog gives nullopt; an accepted dialog gives the text as typed,
// untrimmed, and SaveGradient does the trimming.
std::optional<QString> promptForName(QWidget *parent)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(GetText(QStringLiteral("IDS_GRADIENT1")));
    dialog.setLabelText(GetText(QStringLiteral("IDS_GRADIENT2")));
    dialog.setOkButtonText(GetText(QStringLiteral("IDS_mbOK")));
    dialog.setCancelButtonText(GetText(QStringLiteral("IDS_mbCancel")));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

// A modal warning with one OK button whose text comes from the localiser.
void tell(QWidget *parent, const QString &message)
{
    QMessageBox box(
        QMessageBox::Warning, GetText(QStringLiteral("IDS_mtWarning")), message, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(GetText(QStringLiteral("IDS_mbOK")));
    box.exec();
}

} // namespace

// The three hooks default to real dialogs parented to the page. Controls must exist before
// ConnectControls wires them, and the bar and preview must hold m_work before the first ShowFill,
// which reads the palette's entries and renders the preview.
GradientPage::GradientPage(GradientStore &store, CustomColors &customColors, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_customColors(customColors)
{
    askName = [this] {
        return promptForName(this);
    };
    confirm = [this](const QString &question) {
        return AskYesNo(this, question);
    };
    inform = [this](const QString &message) {
        tell(this, message);
    };
    BuildControls();
    ConnectControls();
    // Both keep pointers into m_work, which lives exactly as long as the page.
    m_stopBar->SetPalette(&m_work.Palette());
    m_preview->SetFill(&m_work);
    RefreshSavedList();
    ShowFill();
}

void GradientPage::BuildControls()
{
    // ConnectControls casts the row number straight to TGradienttyp, so this item order must
    // follow the enum's values up to gtRect.
    m_kinds = named(new QListWidget(this), "lbTyp");
    m_kinds->addItems({ QStringLiteral("Linear"), QStringLiteral("Radial"), QStringLiteral("Konisch"),
        QStringLiteral("Quadratisch") });
    // Sized to show all four rows without scrolling: for example, rows of 20 pixels and a 1 pixel
    // frame give 80 + 2 + 4 = 86 pixels.
    m_kinds->setFixedHeight(m_kinds->sizeHintForRow(0) * 4 + 2 * m_kinds->frameWidth() + 4);
    // Offsets are edited in percent; dividing by 100 gives -0.5..0.5, the range clampOffset keeps.
    m_abstandX = spinBox("edAbstandX", -50, 50, this);
    m_abstandY = spinBox("edAbstandY", -50, 50, this);
    // With wrapping, stepping up from 359 goes to 0 instead of stopping.
    m_winkel = spinBox("edWinkel", 0, 359, this);
    m_winkel->setWrapping(true);
    // The value becomes the palette's Count, the most bands a rasteriser draws.
    m_streifen = spinBox("edStreifen", 2, 255, this);
    m_stopBar = named(new GradientStopBar(this), "pbFarbverlauf");
    m_startColor = button("BtnStartColor", QStringLiteral("Startfarbe"), this);
    m_middleColor = button("BtnMiddleColor", QStringLiteral("Mittelfarbe"), this);
    m_endColor = button("BtnEndColor", QStringLiteral("Endfarbe"), this);
    auto *addStop = button("BtnAddColor", QStringLiteral("Farbe hinzufügen"), this);
    m_deleteStop = button("BtnDeleteColor", QStringLiteral("Farbe löschen"), this);
    m_saved = named(new QListWidget(this), "lbSaved");
    auto *save = button("BtnSave", QStringLiteral("Speichern"), this);
    m_deleteSaved = button("BtnDeleteSaved", QStringLiteral("Löschen"), this);
    auto *reset = button("BtnReset", QStringLiteral("Zurücksetzen"), this);
    auto *last = button("BtnLast", QStringLiteral("Letzter"), this);
    m_preview = named(new GradientPreview(this), "pbPreview");

    auto *offsets = named(new QGroupBox(QStringLiteral("Abstand zur Mitte"), this), "gbAbstand");
    auto *offsetLayout = new QGridLayout(offsets);
    offsetLayout->addWidget(makeLabel("lblHorizontal", QStringLiteral("Horizontal:"), offsets), 0, 0);
    offsetLayout->addWidget(m_abstandX, 0, 1);
    offsetLayout->addWidget(makeLabel("lblVertikal", QStringLiteral("Vertikal:"), offsets), 1, 0);
    offsetLayout->addWidget(m_abstandY, 1, 1);

    auto *settings = new QGridLayout;
    settings->addWidget(makeLabel("lblTyp", QStringLiteral("Art:"), this), 0, 0, Qt::AlignTop);
    settings->addWidget(m_kinds, 0, 1);
    settings->addWidget(offsets, 1, 0, 1, 2);
    settings->addWidget(makeLabel("lblWinkel", QStringLiteral("Winkel:"), this), 2, 0);
    settings->addWidget(m_winkel, 2, 1);
    settings->addWidget(makeLabel("lblStreifen", QStringLiteral("Streifenanzahl:"), this), 3, 0);
    settings->addWidget(m_streifen, 3, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(m_preview, 0, Qt::AlignTop);
    top->addLayout(settings);

    auto *colorButtons = new QHBoxLayout;
    for (QPushButton *b : { m_startColor, m_middleColor, m_endColor })
        colorButtons->addWidget(b);
    auto *stopButtons = new QHBoxLayout;
    stopButtons->addWidget(addStop);
    stopButtons->addWidget(m_deleteStop);
    stopButtons->addStretch();

    auto *stops = named(new QGroupBox(QStringLiteral("Farben"), this), "gbFarben");
    auto *stopLayout = new QVBoxLayout(stops);
    stopLayout->addWidget(m_stopBar);
    stopLayout->addLayout(colorButtons);
    stopLayout->addLayout(stopButtons);

    auto *savedButtons = new QVBoxLayout;
    for (QPushButton *b : { save, m_deleteSaved, reset, last })
        savedButtons->addWidget(b);
    savedButtons->addStretch();
    auto *saved = named(new QGroupBox(QStringLiteral("Gespeicherte Farbverläufe"), this), "gbSaved");
    auto *savedLayout = new QHBoxLayout(saved);
    savedLayout->addWidget(m_saved);
    savedLayout->addLayout(savedButtons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(stops);
    layout->addWidget(saved);

    // These four buttons are local to this method, so their connections are made here rather than
    // in ConnectControls.
    connect(addStop, &QPushButton::clicked, this, &GradientPage::AddStop);
    connect(save, &QPushButton::clicked, this, &GradientPage::SaveGradient);
    connect(reset, &QPushButton::clicked, this, &GradientPage::ResetGradient);
    connect(last, &QPushButton::clicked, this, &GradientPage::LoadLastGradient);
}

void GradientPage::ConnectControls()
{
    // The row is -1 when the selection is cleared; that and any change made by ShowFill leave
    // m_work alone.
    connect(m_kinds, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_updating || row < 0)
            return;
        m_work.SetGradientTyp(TGradienttyp(row));
        FillChanged();
    });
    // Percent to fraction: 25 becomes 0.25.
    connect(m_abstandX, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_updating) {
            m_work.SetAbstandX(v / 100.0f);
            FillChanged();
        }
    });
    connect(m_abstandY, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_updating) {
            m_work.SetAbstandY(v / 100.0f);
            FillChanged();
        }
    });
    connect(m_winkel, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_updating) {
            m_work.SetWinkel(float(v));
            FillChanged();
        }
    });
    connect(m_streifen, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_updating) {
            m_work.Palette().SetCount(v);
            FillChanged();
        }
    });
    // A drag in the preview changes offsets or the angle, so ShowFill is needed to bring the spin
    // boxes up to date.
    connect(m_stopBar, &GradientStopBar::stopsChanged, this, &GradientPage::FillChanged);
    connect(m_stopBar, &GradientStopBar::selectionChanged, this, &GradientPage::ShowStopColors);
    connect(m_preview, &GradientPreview::fillEdited, this, &GradientPage::ShowFill);
    connect(m_startColor, &QPushButton::clicked, this, [this] { PickStopColor(StartStop); });
    connect(m_middleColor, &QPushButton::clicked, this, [this] { PickStopColor(MiddleStop); });
    connect(m_endColor, &QPushButton::clicked, this, [this] { PickStopColor(EndStop); });
    connect(m_deleteStop, &QPushButton::clicked, this, &GradientPage::DeleteStop);
    connect(m_deleteSaved, &QPushButton::clicked, this, &GradientPage::DeleteSavedGradient);
    // Loading happens on a click, not on currentRowChanged, so RefreshSavedList selecting a row or
    // a keyboard move does not overwrite the working fill.
    connect(m_saved, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { LoadSavedGradient(item->text()); });
    connect(m_saved, &QListWidget::currentRowChanged, this,
        [this](int row) { m_deleteSaved->setEnabled(row >= 0); });
}

// Only the gradient fields are taken; the page's own kind, solid colour and bitmap stay as they
// were.
void GradientPage::SetFill(const TFillData &fill)
{
    copyGradient(fill, m_work);
    m_stopBar->SetPalette(&m_work.Palette());
    ShowFill();
}

// m_updating keeps the value signals from writing rounded values back. For example, an angle of
// 359.6 shows as lround(359.6) % 360 = 0, and without the guard m_work's angle would become 0. A
// kind past gtRect shows as the Linear row but keeps its own value.
void GradientPage::ShowFill()
{
    m_updating = true;
    const int typ = m_work.GradientTyp();
    m_kinds->setCurrentRow(typ <= gtRect ? typ : gtLinear);
    // An offset of 0.254 shows as lround(25.4) = 25.
    m_abstandX->setValue(int(std::lround(m_work.AbstandX() * 100)));
    m_abstandY->setValue(int(std::lround(m_work.AbstandY() * 100)));
    m_winkel->setValue(int(std::lround(m_work.Winkel())) % 360);
    m_streifen->setValue(m_work.Palette().Count());
    m_updating = false;
    EnableControls();
    ShowStopColors();
    m_stopBar->update();
    m_preview->Refresh();
}

// The angle applies to the linear, conical and square kinds, and the centre offsets to every kind
// except linear.
void GradientPage::EnableControls()
{
    const TGradienttyp typ = m_work.GradientTyp();
    m_winkel->setEnabled(typ == gtLinear || typ == gtKegel || typ == gtRect);
    m_abstandX->setEnabled(typ != gtLinear);
    m_abstandY->setEnabled(typ != gtLinear);
}

// Entry(0) and the last entry are read unguarded, so the palette must hold at least one entry. The
// middle button and stop deletion act on the bar's selection and are disabled while there is none.
void GradientPage::ShowStopColors()
{
    const TGradientpalette &palette = m_work.Palette();
    m_startColor->setIcon(swatch(palette.Entry(0)->Color()));
    m_endColor->setIcon(swatch(palette.Entry(palette.EntryCount() - 1)->Color()));
    const TGradientEntry *selected = m_stopBar->SelectedEntry();
    m_middleColor->setEnabled(selected != nullptr);
    m_deleteStop->setEnabled(selected != nullptr);
    m_middleColor->setIcon(selected ? swatch(selected->Color()) : QIcon());
}

// Unlike ShowFill this writes no control values, since the change came from a control.
void GradientPage::FillChanged()
{
    EnableControls();
    ShowStopColors();
    m_stopBar->update();
    m_preview->Refresh();
}

// Start and End pick the first and last entries and Middle picks the bar's selection; without a
// selection, or when the dialog is cancelled, nothing changes.
void GradientPage::PickStopColor(int which)
{
    TGradientpalette &palette = m_work.Palette();
    TGradientEntry *entry = which == StartStop ? palette.Entry(0)
        : which == EndStop                     ? palette.Entry(palette.EntryCount() - 1)
                                               : m_stopBar->SelectedEntry();
    if (!entry)
        return;
    ColorPickDialog dialog(entry->Color(), m_customColors, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    entry->SetColor(dialog.Color());
    FillChanged();
}

// Position 50 is the middle of the 0..100 percent range.
void GradientPage::AddStop()
{
    m_stopBar->AddStopAt(50);
}

void GradientPage::DeleteStop()
{
    m_stopBar->DeleteSelected();
}

// Rebuilds the list from the store. The name is matched case-insensitively and the first match
// becomes current; no match leaves no current row, which disables the delete button.
void GradientPage::RefreshSavedList(const QString &select)
{
    m_saved->clear();
    m_saved->addItems(m_store.Names());
    const auto found = m_saved->findItems(select, Qt::MatchFixedString);
    m_saved->setCurrentItem(found.isEmpty() ? nullptr : found.front());
    m_deleteSaved->setEnabled(m_saved->currentRow() >= 0);
}

// A blank name reports the problem and asks again. Cancelling, or declining to overwrite an
// existing name, ends without saving and without asking again. After a save the list is rebuilt
// with the new name selected.
void GradientPage::SaveGradient()
{
    for (;;) {
        const std::optional<QString> answer = askName();
        if (!answer)
            return;
        const QString name = answer->trimmed();
        if (name.isEmpty()) {
            inform(GetText(QStringLiteral("IDS_GRADIENT4")));
            continue;
        }
        if (m_store.Contains(name) && !confirm(GetText(QStringLiteral("IDS_GRADIENT3"))))
            return;
        m_store.Save(name, m_work);
        RefreshSavedList(name);
        return;
    }
}

// The list is rebuilt with nothing selected after the entry is erased.
void GradientPage::DeleteSavedGradient()
{
    const QListWidgetItem *item = m_saved->currentItem();
    if (!item || !confirm(GetText(QStringLiteral("IDS_GRADIENT5"))))
        return;
    m_store.Erase(item->text());
    RefreshSavedList();
}

// A default-constructed fill supplies the default gradient fields; its other fields are not
// copied.
void GradientPage::ResetGradient()
{
    const TFillData defaults;
    copyGradient(defaults, m_work);
    m_stopBar->SetPalette(&m_work.Palette());
    ShowFill();
}

void GradientPage::LoadLastGradient()
{
    LoadSavedGradient(GradientStore::LastGradient);
}

// When Load fails, nothing on the page is refreshed and false is returned.
bool GradientPage::LoadSavedGradient(const QString &name)
{
    if (!m_store.Load(name, m_work))
        return false;
    m_stopBar->SetPalette(&m_work.Palette());
    ShowFill();
    return true;
}
