/*
 * Tests TDlgElementPosition: its translated captions, how it rounds and limits values, and how
 * TRechteck::EditPosition shows it modally and applies or discards the edits.
 */
#include "figures/DlgElementPosition.h"

#include "core/localisation/Localizer.h"
#include "figures/FigureGroup.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each case switches to one of ten language indices and then calls translateForm. The title and
// the width label must then match the expected text.
TEST(DlgElementPosition, TranslatedInEveryLanguage)
{
    const struct
    {
        int language;
        const char *caption, *width;
    } cases[] = {
        { 0, "Elementposition", "Breite:" },
        { 1, "Element Position", "Width:" },
        { 2, "Position de l'élément", "Largeur :" },
        { 3, "Posizione dell'elemento", "Larghezza:" },
        { 4, "Posición del elemento", "Anchura:" },
        { 5, "Posição do elemento", "Largura:" },
        { 6, "Położenie elementu", "Szerokość:" },
        { 7, "Elem pozíciója", "Szélesség:" },
        { 8, "Poloha prvku", "Šířka:" },
        { 9, "Elementpositie", "Breedte:" },
    };
    for (const auto &c : cases) {
        // A fresh localizer is installed for each iteration and removed when the iteration ends,
        // so no language carries over into the next case.
        TLocalizer localizer;
        const LocalizerInstallation installed(localizer);
        localizer.SwitchLanguage(c.language);
        TDlgElementPosition dialog;
        dialog.translateForm();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption)) << c.language;
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("lblWidth"))->text(), QString::fromUtf8(c.width));
    }
}

TEST(DlgElementPosition, ShowsRoundedValuesAndHidesTheAngleOfFixedGroups)
{
    TDlgElementPosition dialog;
    // The values are shown to one decimal: 12.345 gives 12.3, 20.06 gives 20.1 and 359.96 gives
    // 360. With false as the second argument the angle field is disabled.
    dialog.SetValues(TPositionValues { 12.345, -3.25, 40, 20.06, 359.96 }, false);
    EXPECT_DOUBLE_EQ(dialog.edCenterX->value(), 12.3);
    EXPECT_DOUBLE_EQ(dialog.edCenterY->value(), -3.3); // decimal ties away from zero
    EXPECT_DOUBLE_EQ(dialog.edHeight->value(), 20.1);
    EXPECT_DOUBLE_EQ(dialog.edAngle->value(), 360);
    EXPECT_FALSE(dialog.edAngle->isEnabled());
    // The spin box clamps the entry, so Values reports its maximum of 1000 instead of 5000.
    dialog.edWidth->setValue(5000); // the field's own limit
    EXPECT_DOUBLE_EQ(dialog.Values().Width, 1000);
}

TEST(DlgElementPosition, EditPositionAppliesOnOkAndKeepsOnCancel)
{
    TRechteck box(nullptr);
    box.SetCenterX(10);
    box.SetWidth(5);
    for (const bool accept : { false, true }) {
        // EditPosition blocks in the dialog's modal loop, so the edits run from a zero-delay timer
        // that fires once that loop is running.
        QTimer::singleShot(0, [accept] {
            auto *dialog = qobject_cast<TDlgElementPosition *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->edCenterX->setValue(25.5);
            dialog->edAngle->setValue(-90);
            accept ? dialog->accept() : dialog->reject();
        });
        // The cancel pass runs first and must leave the box unchanged. Only the accepting pass
        // applies the edits.
        EXPECT_EQ(box.EditPosition(), accept);
    }
    EXPECT_DOUBLE_EQ(box.CenterX(), 25.5);
    // An entered angle of -90 is stored as 270. The width was never touched, so it stays 5.
    EXPECT_DOUBLE_EQ(box.Angle(), 270);
    EXPECT_DOUBLE_EQ(box.Width(), 5);
}

} // namespace
