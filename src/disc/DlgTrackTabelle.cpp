/*
 * Builds the title-table dialog: a grid of at least kRows rows with a fixed, unselectable number
 * column and an editable title and playing time per row, two checkboxes and the optional audio-CD
 * button. Editing is driven by the keyboard: CellDelegate catches Enter in any cell editor,
 * commits it and calls MoveOn, which goes from title to time to the next row's title and wraps to
 * row 0 after the last row. Each method that sets cells from outside first calls CloseEditor, so
 * that a later commit of the open editor cannot overwrite the new values, and then restores the
 * current cell. RunTrackTabelleDialog loads the data, runs the dialog and saves only on OK.
 */
#include "disc/DlgTrackTabelle.h"

#include "core/localisation/Localizer.h"
#include "disc/TrackTabelleData.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Grey background of the number column, which the user cannot edit.
const QColor kNumberBrush(0xE0, 0xE0, 0xE0);

// Takes Enter from the cell editor: the text is committed, the editor closed
// and |onEnter| moves on, instead of the dialog's default button firing.
class EnterMovesDelegate : public QStyledItemDelegate
{
public:
    EnterMovesDelegate(QObject *parent, std::function<void()> onEnter)
        : QStyledItemDelegate(parent)
        , m_onEnter(std::move(onEnter))
    { }

protected:
    // The delegate is the event filter of each editor it creates, so the editor's key presses
    // reach it first. Returning true swallows Enter, so neither the editor nor the dialog sees it;
    // other keys such as Escape and Tab keep the base behaviour.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // commitData before closeEditor writes the text to the item first; m_onEnter then
                // reads the current cell, which is still the one just edited.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_onEnter();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void()> m_onEnter;
};

// Text 2 pixels from the cell's left and top edges.
class CellDelegate : public EnterMovesDelegate
{
public:
    using EnterMovesDelegate::EnterMovesDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        EnterMovesDelegate::initStyleOption(option, index);
        // The rect shrinks by 2 px on the left, top and right while the bottom stays; e.g. a 100
        // by 22 cell draws its text in 96 by 20, starting 2 px in.
        option->rect.adjust(2, 2, -2, 0);
        option->displayAlignment = index.column() == TDlgTrackTabelle::kNumberColumn
            ? Qt::AlignRight | Qt::AlignTop
            : Qt::AlignLeft | Qt::AlignTop;
    }
};

// The grid; it tells whether a cell editor is open.
class TrackGrid : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;
    // state() is protected in QAbstractItemView; this subclass makes the editing state readable.
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
};

// Opens the editor of the current cell unless one is open.
void EditCurrent(QTableWidget *grid)
{
    // The cast holds because the dialog's grid is created as a TrackGrid. Checking Editing avoids
    // opening a second editor over an open one.
    if (!static_cast<TrackGrid *>(grid)->Editing() && grid->currentItem())
        grid->editItem(grid->currentItem());
}

QTableWidgetItem *NumberItem(int number)
{
    auto *item = new QTableWidgetItem(QString::number(number));
    // Shown, never selected or edited.
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(kNumberBrush);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignTop);
    return item;
}

} // namespace

// A function-local static, so one provider is shared by all dialogs; an empty function means no
// provider.
std::function<std::optional<QList<QPair<QString, QString>>>(QWidget *parent)> &TDlgTrackTabelle::AudioCDRows()
{
    static std::function<std::optional<QList<QPair<QString, QString>>>(QWidget *)> provider;
    return provider;
}

TDlgTrackTabelle::TDlgTrackTabelle(QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("DlgTrackTabelle"));
    setWindowTitle(QStringLiteral("Titeltabelle"));

    // The grid starts with kRows rows and three columns; SetRowCount can later change the count
    // but never below kRows.
    grid = new TrackGrid(kRows, 3, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // AllEditTriggers includes CurrentChanged, so moving to a cell or typing opens its editor at
    // once.
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->setItemDelegate(
        new CellDelegate(grid, [this] { MoveOn(grid->currentRow(), grid->currentColumn()); }));
    grid->setTabKeyNavigation(true);
    const QFontMetrics metrics = grid->fontMetrics();
    grid->horizontalHeader()->setSectionResizeMode(kNumberColumn, QHeaderView::Fixed);
    grid->horizontalHeader()->setSectionResizeMode(kTitleColumn, QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(kLengthColumn, QHeaderView::Fixed);
    grid->setColumnWidth(kNumberColumn, metrics.horizontalAdvance(QStringLiteral(" 888 ")));
    grid->setColumnWidth(kLengthColumn, metrics.horizontalAdvance(QStringLiteral("55:55    ")));
    // The header is as tall as the scroll bar's width minus 1 or a text line plus 6, whichever is
    // larger; rows get the text line plus 6.
    grid->horizontalHeader()->setFixedHeight(
        std::max(grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 1, metrics.height() + 6));
    grid->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    for (int row = 0; row < kRows; ++row) {
        grid->setItem(row, kNumberColumn, NumberItem(row + 1));
        grid->setItem(row, kTitleColumn, new QTableWidgetItem);
        grid->setItem(row, kLengthColumn, new QTableWidgetItem);
    }
    // The number column is never current: a click there goes to the title.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // The move is deferred to the event loop, so it happens after the current-cell change in
        // progress has finished.
        if (row >= 0 && column == kNumberColumn)
            QTimer::singleShot(0, grid, [this, row] { grid->setCurrentCell(row, kTitleColumn); });
    });
    grid->setCurrentCell(0, kTitleColumn);

    cbNumbers = new QCheckBox(QStringLiteral("Tracknummer"), this);
    cbNumbers->setObjectName(QStringLiteral("cbNumbers"));
    cbNumbers->setChecked(true);
    cbLengths = new QCheckBox(QStringLiteral("Spieldauer"), this);
    cbLengths->setObjectName(QStringLiteral("cbLengths"));
    cbLengths->setChecked(true);
    btnAudioCD = new QPushButton(QStringLiteral("Audio-CD einlesen"), this);
    btnAudioCD->setObjectName(QStringLiteral("btnAudioCD"));
    btnAudioCD->setAutoDefault(false);
    // The button shows only when a provider was set before this dialog was built; setting one
    // later does not show it.
    btnAudioCD->setVisible(bool(AudioCDRows()));
    connect(btnAudioCD, &QPushButton::clicked, this, [this] { ReadAudioCD(); });

    auto *options = new QHBoxLayout;
    options->addWidget(cbNumbers);
    options->addWidget(cbLengths);
    options->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addLayout(options);
    layout->addLayout(createOkCancelRow(btnAudioCD));
    resize(460, 420);
    // Sets the header labels from the current texts.
    AfterTranslate();
}

void TDlgTrackTabelle::AfterTranslate()
{
    grid->setHorizontalHeaderLabels({ GetText(QStringLiteral("IDS_TRACKTABELLE1")),
        GetText(QStringLiteral("IDS_TRACKTABELLE2")), GetText(QStringLiteral("IDS_TRACKTABELLE3")) });
}

void TDlgTrackTabelle::showEvent(QShowEvent *event)
{
    TLocalizerForm::showEvent(event);
    // The cell editor is open from the start, on the first title.
    grid->setFocus();
    // Focus comes first, so the editor that EditCurrent opens takes the keyboard input.
    grid->setCurrentCell(0, kTitleColumn);
    EditCurrent(grid);
}

void TDlgTrackTabelle::accept()
{
    // The editor is closed first, so text typed but not yet committed reaches the item before the
    // caller runs SaveTo.
    CloseEditor();
    TLocalizerForm::accept();
}

QModelIndex TDlgTrackTabelle::CloseEditor()
{
    // Leaving the current cell commits what its open editor holds.
    const QModelIndex current = grid->currentIndex();
    // The caller sets the returned index again after it has changed the cells.
    grid->setCurrentIndex(QModelIndex());
    return current;
}

// --- cells -----------------------------------------------------------------------------

void TDlgTrackTabelle::SetCell(int row, int column, const QString &text)
{
    // The constructor and SetRowCount give every row items in all three columns, and callers stay
    // within the rows, so item() is not null here.
    grid->item(row, column)->setText(text);
}

QString TDlgTrackTabelle::Cell(int row, int column) const
{
    const QTableWidgetItem *item = grid->item(row, column);
    // A missing item reads as empty text.
    return item ? item->text() : QString();
}

// Only titles and times are emptied; the numbers stay, and no rows are removed.
void TDlgTrackTabelle::ClearRows()
{
    for (int row = 0; row < grid->rowCount(); ++row) {
        SetCell(row, kTitleColumn, QString());
        SetCell(row, kLengthColumn, QString());
    }
}

void TDlgTrackTabelle::SetRowCount(int rows)
{
    const int before = grid->rowCount();
    // Never fewer than kRows: 120 rows give 120, 10 rows give 99. Items are made only for rows
    // from before to count; when count is lower, setRowCount drops the extra rows and the loop
    // does nothing.
    const int count = std::max(kRows, rows);
    grid->setRowCount(count);
    for (int row = before; row < count; ++row) {
        grid->setItem(row, kNumberColumn, NumberItem(row + 1));
        grid->setItem(row, kTitleColumn, new QTableWidgetItem);
        grid->setItem(row, kLengthColumn, new QTableWidgetItem);
    }
}

void TDlgTrackTabelle::MoveOn(int row, int column)
{
    // row is -1 when there is no current cell.
    if (row < 0)
        return;
    if (column == kLengthColumn) {
        // After the time of the last row the cursor wraps to row 0's title; e.g. in a 99-row grid,
        // Enter on row 98's time goes to row 0, title column.
        row = row + 1 < grid->rowCount() ? row + 1 : 0;
        column = kTitleColumn;
    } else {
        column = kLengthColumn;
    }
    grid->setCurrentCell(row, column);
    EditCurrent(grid);
}

// --- data ------------------------------------------------------------------------------

void TDlgTrackTabelle::LoadFrom(const TNZTrackTabelleData &data)
{
    // The current cell is remembered and set again at the end, so the editing position survives a
    // reload.
    const QModelIndex current = CloseEditor();
    // A table read from a file may hold more rows than a disc has tracks.
    SetRowCount(data.Count());
    // Cleared after resizing, so rows past data.Count() are empty too.
    ClearRows();
    for (int i = 0; i < data.Count(); ++i) {
        SetCell(i, kTitleColumn, data.Title(i));
        SetCell(i, kLengthColumn, data.Length(i));
    }
    cbNumbers->setChecked(data.ShowNumbers());
    cbLengths->setChecked(data.ShowLengths());
    grid->setCurrentIndex(current);
}

void TDlgTrackTabelle::SaveTo(TNZTrackTabelleData &data) const
{
    data.Clear();
    data.SetShowNumbers(cbNumbers->isChecked());
    data.SetShowLengths(cbLengths->isChecked());
    // Trailing rows with neither title nor time are dropped, while empty rows between filled ones
    // are kept. E.g. titles in rows 0 and 2 only give three data rows, the middle one empty; an
    // empty grid gives none.
    int last = grid->rowCount() - 1;
    while (last >= 0 && Cell(last, kTitleColumn).isEmpty() && Cell(last, kLengthColumn).isEmpty())
        --last;
    for (int row = 0; row <= last; ++row)
        data.AddRow(Cell(row, kTitleColumn), Cell(row, kLengthColumn));
}

void TDlgTrackTabelle::FillRows(const QList<QPair<QString, QString>> &rows)
{
    const QModelIndex current = CloseEditor();
    ClearRows();
    // Tracks beyond the grid's rows are dropped; unlike LoadFrom, this never adds rows.
    const int count = std::min(int(rows.size()), grid->rowCount());
    for (int i = 0; i < count; ++i) {
        SetCell(i, kTitleColumn, rows.at(i).first);
        SetCell(i, kLengthColumn, rows.at(i).second);
    }
    grid->setCurrentIndex(current);
}

void TDlgTrackTabelle::ReadAudioCD()
{
    if (!AudioCDRows())
        return;
    // An empty optional leaves the rows as they are.
    const std::optional<QList<QPair<QString, QString>>> rows = AudioCDRows()(this);
    if (rows)
        FillRows(*rows);
}

bool RunTrackTabelleDialog(TNZTrackTabelleData &data, QWidget *parent)
{
    // Without a parent, the active window becomes the parent.
    TDlgTrackTabelle dialog(parent ? parent : QApplication::activeWindow());
    dialog.LoadFrom(data);
    // data is written only on OK; on Cancel it stays as it was loaded.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.SaveTo(data);
    return true;
}
