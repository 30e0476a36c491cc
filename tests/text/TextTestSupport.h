#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QProcess>
#include <QString>

// Small helpers shared by the text tests.
namespace TextTest {

// A white image with a canvas on it carrying |font| at |height| pixels.
struct ImageCanvas
{
    ImageCanvas(int width, int height, const QString &font, int fontHeight)
        : image(width, height, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        canvas = std::make_unique<TCanvas>(&image);
        canvas->setFont(TFont(font, fontHeight));
    }
    QImage image;
    std::unique_ptr<TCanvas> canvas;

    // Ends drawing and hands back the picture.
    const QImage &finish()
    {
        canvas->end();
        return image;
    }
};

// The text pdftotext finds in |pdf|; an empty string when it fails.
inline QString PdfText(const QString &pdf, bool raw = false)
{
    QProcess process;
    QStringList args;
    if (raw)
        args << QStringLiteral("-raw");
    args << pdf << QStringLiteral("-");
    process.start(QStringLiteral("pdftotext"), args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// |text| without any white space.
inline QString Squeezed(const QString &text)
{
    QString result;
    for (const QChar c : text)
        if (!c.isSpace())
            result.append(c);
    return result;
}

} // namespace TextTest
