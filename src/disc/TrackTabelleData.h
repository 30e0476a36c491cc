#pragma once

#include <QString>
#include <QStringList>

class QIODevice;
class QWidget;
class TScaleCanvas;

// The rows and options of a track table: one title and one playing time per
// row (row i shows the number i + 1), and whether the number and playing-time
// columns are shown. It draws the table itself, so that the figure and the
// design-file preview draw it alike.
class TNZTrackTabelleData
{
public:
    // How the raw record stores its texts: design files and the copy buffer
    // hold Windows-1252 bytes; undo snapshots keep every character as UTF-8.
    enum class TextEncoding { Cp1252, Utf8 };

    // Empties both lists and sets both options.
    void Clear();
    void Assign(const TNZTrackTabelleData &source);
    void AddRow(const QString &title, const QString &length);

    int Count() const { return int(m_titles.size()); }
    // Row access from 0; an index outside the rows gives the empty string.
    QString Title(int i) const { return m_titles.value(i); }
    QString Length(int i) const { return m_lengths.value(i); }

    bool ShowNumbers() const { return m_showNumbers; }
    bool ShowLengths() const { return m_showLengths; }
    void SetShowNumbers(bool value) { m_showNumbers = value; }
    void SetShowLengths(bool value) { m_showLengths = value; }

    // The raw record: byte ShowNumbers, byte ShowLengths, int32 row count,
    // then per row the title and the playing time as raw strings. Reading
    // starts with Clear and throws StreamError for a short or damaged record
    // (a negative count, or more rows than the bytes left can hold).
    void WriteToStream(QIODevice &stream, TextEncoding encoding = TextEncoding::Cp1252) const;
    void ReadFromStream(QIODevice &stream, TextEncoding encoding = TextEncoding::Cp1252);

    // Draws the table into the box of |width| x |height| mm centred on
    // (|centerX|, |centerY|), turned by |angle| degrees about its centre,
    // with the canvas's current pen and font: text first (rows of equal
    // height, titles cut with "..." to their column), then the column and
    // row lines and the border.
    void Draw(TScaleCanvas &canvas, double centerX, double centerY, double width, double height,
        double angle) const;

    // "Titeltabelle" on a copy; on OK the copy's rows and options are taken
    // and the answer is true.
    bool Edit(QWidget *parent = nullptr);

    friend bool operator==(const TNZTrackTabelleData &, const TNZTrackTabelleData &) = default;

private:
    QStringList m_titles;
    QStringList m_lengths;
    bool m_showLengths = true;
    bool m_showNumbers = true;
};

// Shows "Titeltabelle" for |data| over |parent|; on OK |data| takes the
// dialog's rows and options. False when cancelled. Defined beside the dialog.
bool RunTrackTabelleDialog(TNZTrackTabelleData &data, QWidget *parent);
