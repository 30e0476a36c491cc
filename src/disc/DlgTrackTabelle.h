#pragma once

#include "core/localisation/LocalizerForm.h"

#include <QList>
#include <QModelIndex>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;
class QTableWidget;
class TNZTrackTabelleData;

// "Titeltabelle": a grid of 99 numbered rows with a title and a playing time
// each, the two column options and the button that fills the rows from the
// audio CD in the drive. Enter moves to the next cell, from the playing time
// to the next row's title and from the last row back to the first.
class TDlgTrackTabelle : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgTrackTabelle";
    static constexpr int kRows = 99;
    // Grid columns.
    static constexpr int kNumberColumn = 0;
    static constexpr int kTitleColumn = 1;
    static constexpr int kLengthColumn = 2;

    explicit TDlgTrackTabelle(QWidget *parent = nullptr);

    // Set by the audio-CD part of the program: reads the disc in the drive
    // and answers its tracks as (title, playing time), or nothing when no
    // disc was read or the user cancelled (it reports why itself). The
    // button stays hidden while unset.
    static std::function<std::optional<QList<QPair<QString, QString>>>(QWidget *parent)> &AudioCDRows();

    // Rows 1 .. 99 emptied, then filled from |data|; the options shown.
    void LoadFrom(const TNZTrackTabelleData &data);
    // |data| cleared, then the options and every row up to the last one with
    // a title or a playing time, empty rows between them included.
    void SaveTo(TNZTrackTabelleData &data) const;
    // Rows 1 .. 99 emptied, then one per track.
    void FillRows(const QList<QPair<QString, QString>> &rows);

    void AfterTranslate() override;
    void accept() override;

    QTableWidget *grid = nullptr;
    QCheckBox *cbNumbers = nullptr;
    QCheckBox *cbLengths = nullptr;
    QPushButton *btnAudioCD = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Closes the open cell editor (committing it), so that the cells can be
    // set from outside; answers the cell that was current.
    QModelIndex CloseEditor();
    // At least kRows rows, more when a table holds more.
    void SetRowCount(int rows);
    void ClearRows();
    void SetCell(int row, int column, const QString &text);
    QString Cell(int row, int column) const;
    // The cell Enter moves to from (row, column).
    void MoveOn(int row, int column);
    void ReadAudioCD();
};
