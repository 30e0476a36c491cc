#pragma once

#include "core/fill/CustomColors.h"
#include "core/fill/FillTypes.h"
#include "core/fill/GradientStore.h"
#include "core/localisation/LocalizerForm.h"

class ColorChooser;
class GradientPage;
class QPushButton;
class QTabWidget;
class TFillData;

// The fill editor "Farbe und Füllung": a colour page and a gradient page,
// shown as chosen, and optionally a button for no fill at all. The pen-colour
// variant relabels that button "Ohne Stift" and answers the no-colour value.
//
// OK on the colour page makes the fill solid in the picked colour; OK on the
// gradient page makes it a gradient and remembers it as "LastGradient".
class FillDialog : public TLocalizerForm
{
    Q_OBJECT

public:
    enum Page : unsigned { ShowNoFill = 1, ShowColor = 2, ShowGradient = 4 };
    enum class Outcome { Cancelled, NoFill, Color, Gradient };

    // Where the dialog keeps the user's gradients and colours.
    struct Files
    {
        QString gradients;
        QString customColors;
        // "Gradient.ini" and "custcolo.dat" in the data folder.
        static Files InDataFolder();
    };

    // Throws LocalizedError when |pages| names neither page.
    FillDialog(unsigned pages, const TFillData &fill, const Files &files = Files::InDataFolder(),
        QWidget *parent = nullptr);
    ~FillDialog() override;

    // Turns the no-fill button into the pen variant's "Ohne Stift".
    void SetPenVariant(bool pen);
    bool PenVariant() const { return m_penVariant; }

    Outcome GetOutcome() const { return m_outcome; }
    // Writes the outcome into |fill|; nothing when cancelled.
    void ApplyTo(TFillData &fill) const;
    // The colour picked; the no-colour value 1 when the no-fill button closed
    // the dialog.
    TColor ChosenColor() const;

    // Shows the dialog for |fill| and applies the result; false when cancelled.
    static bool EditFill(TFillData &fill, unsigned pages, QWidget *parent = nullptr);
    // The pen colour dialog: the colour page and "Ohne Stift". Answers the
    // colour, the no-colour value 1, or nothing when cancelled.
    static std::optional<TColor> EditPenColor(TColor colour, QWidget *parent = nullptr);

    QTabWidget *Tabs() const { return m_tabs; }
    ColorChooser *GetColorChooser() const { return m_colorChooser; }
    GradientPage *GetGradientPage() const { return m_gradientPage; }
    QPushButton *NoFillButton() const { return m_noFill; }

    void AfterTranslate() override;
    void accept() override;

private:
    void ChooseNoFill();

    GradientStore m_store;
    CustomColors m_customColors;
    QTabWidget *m_tabs = nullptr;
    ColorChooser *m_colorChooser = nullptr;
    GradientPage *m_gradientPage = nullptr;
    QPushButton *m_noFill = nullptr;
    bool m_penVariant = false;
    Outcome m_outcome = Outcome::Cancelled;
};
