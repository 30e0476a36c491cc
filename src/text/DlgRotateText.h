#pragma once

#include "core/localisation/LocalizerForm.h"
#include "platform/Font.h"

class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;

// The preview of the circular-text dialog: the text on its circle, drawn by
// circular text as the figure draws it.
class TRotateTextPreview : public QWidget
{
public:
    explicit TRotateTextPreview(QWidget *parent = nullptr);

    QString Text;
    TFont Font;
    int Direction = 0;
    double Spacing = 1.2;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// "kreisförmigerText": the text (at most 255 characters), whether it runs
// over the top or along the bottom of the circle, and the letter spacing
// (0.1 to 5.0 in steps of 0.1).
class TDlgRotateText : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgRotateText";

    explicit TDlgRotateText(QWidget *parent = nullptr);

    void SetValues(const QString &text, int direction, double spacing, const TFont &font);
    QString Text() const;
    int Direction() const;
    double Spacing() const;

    QLineEdit *edText = nullptr;
    QRadioButton *rbOben = nullptr;
    QRadioButton *rbUnten = nullptr;
    QDoubleSpinBox *edAbstand = nullptr;
    TRotateTextPreview *pbPreview = nullptr;

private:
    void UpdatePreview();
};
