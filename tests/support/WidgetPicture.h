#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QTabBar>
#include <QWidget>

#include <gtest/gtest.h>

// Pictures of windows and controls for tests: grabbed, checked to show what
// they are about, and kept in RONDISC_PICTURE_DIR (when set) for a person to
// look at.
namespace WidgetPicture {

// Pixels of |image| inside |area| dark enough to be text or line work.
inline int DarkCount(const QImage &image, const QRect &area)
{
    const QRect inside = area.intersected(image.rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 110)
                ++count;
        }
    }
    return count;
}

// Pixels of |image| within |tolerance| of |color| in every channel.
inline int ColorCount(const QImage &image, const QColor &color, int tolerance = 6)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            if (qAbs(pixel.red() - color.red()) <= tolerance && qAbs(pixel.green() - color.green()) <= tolerance
                && qAbs(pixel.blue() - color.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

// The texts |window| shows, each with the rectangle it takes in the window:
// labels, buttons and tabs that are visible and enabled and say something.
inline QList<QPair<QString, QRect>> ShownTexts(QWidget &window)
{
    QList<QPair<QString, QRect>> texts;
    const auto place = [&](QWidget *widget, const QString &text, QRect rect) {
        if (!text.trimmed().isEmpty() && widget->isVisibleTo(&window) && widget->isEnabled())
            texts.append({ text, QRect(widget->mapTo(&window, rect.topLeft()), rect.size()) });
    };
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->text().contains(QLatin1Char('<')))
            place(label, label->text(), label->contentsRect());
    }
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        place(button, button->text(), button->rect());
    for (QTabBar *tabs : window.findChildren<QTabBar *>()) {
        for (int i = 0; i < tabs->count(); ++i)
            place(tabs, tabs->tabText(i), tabs->tabRect(i));
    }
    return texts;
}

// Grabs |window| and checks that the picture is not blank (it holds dark
// pixels, not only the background) and shows each of its texts: no text is
// an untranslated key, and where a text sits inside the window some of its
// pixels are dark. Keeps the picture as |name|.png when a folder is set.
inline QImage Check(QWidget &window, const QString &name)
{
    const QImage shot = window.grab().toImage();
    EXPECT_FALSE(shot.isNull()) << name.toStdString();
    EXPECT_GT(DarkCount(shot, shot.rect()), 50) << name.toStdString() << ": only background";
    for (const auto &[text, rect] : ShownTexts(window)) {
        EXPECT_FALSE(text.startsWith(QLatin1String("IDS_"))) << name.toStdString() << ": " << text.toStdString();
        if (shot.rect().contains(rect.center())) {
            EXPECT_GT(DarkCount(shot, rect), 0) << name.toStdString() << ": \"" << text.toStdString()
                                                << "\" is not drawn";
        }
    }
    const QString folder = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        EXPECT_TRUE(shot.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }
    return shot;
}

} // namespace WidgetPicture
