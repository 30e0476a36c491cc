#pragma once

#include <QString>
#include <QStringList>

// A label stock the user defines: the eight values, the caption and the
// paper size of the definition dialog, their checks and the settings key and
// id it is stored under. Lengths in millimetres.
struct UserStockDefinition
{
    double labelWidth = 0;
    double labelHeight = 0;
    double marginLeft = 0;
    double marginTop = 0;
    double gapX = 0;
    double gapY = 0;
    int columns = 1;
    int rows = 1;
    QString name;
    // The sheet the labels are cut from; A4 unless the user chose another.
    double sheetWidth = 210;
    double sheetHeight = 297;
};

namespace UserStock {

// The largest value of each length field and of each count field.
constexpr double MaxLength = 297;
constexpr int MaxCount = 100;
// Settings section and first key of user-defined stocks.
inline const QString Section = QStringLiteral("Vorlagen");
constexpr int FirstKey = 101;
// Keys up to this number are the list numbers of built-in stocks.
constexpr int LastCatalogueKey = 100;

// The largest side of a paper the dialog accepts.
constexpr double MaxSheetLength = 1000;

// A paper size the dialog offers by name.
struct PaperSize
{
    QString name; // as the dialog's list shows it untranslated
    double width;
    double height;
};
// A4, Letter and A5, in the order the dialog lists them.
const QList<PaperSize> &PaperSizes();
// The index in PaperSizes of the size |width| x |height| (to 0.05 mm), or -1
// for a size of the user's own.
int PaperSizeIndex(double width, double height);

// The message keys of every check the definition fails, in the order the
// dialog shows them; empty when it is acceptable. The layout may reach one
// millimetre beyond the paper on the right and at the bottom.
QStringList Validate(const UserStockDefinition &definition);
// The translated message of a key from Validate; the messages of a layout
// too wide or too tall name the paper's width or height.
QString MessageText(const QString &key, const UserStockDefinition &definition);

// The id of a user stock: width and height with one decimal and the user's
// decimal separator, "70,0 x 50,8 mm".
QString StockIdFor(double width, double height);

// The key of a new user stock: one more than the last key, at least 101.
QString NextKey(const QStringList &existingKeys);

} // namespace UserStock
