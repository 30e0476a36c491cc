// "rondisc --thumbnail IN OUT SIZE", as file managers call it.
#include "app/DesignThumbnailCommand.h"

#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/Rechteck.h"
#include "io/EtikettFiler.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

TEST(CommandLineThumbnail, TakesExactlyInputOutputAndSize)
{
    struct Case
    {
        QStringList args;
        CommandLine::Action action;
        int size;
    };
    // 128 and 2048 are accepted while 15 and 2049 are refused; a missing or extra argument, a size
    // that is not a number and an option before --thumbnail all give an error.
    const Case cases[] = {
        { { "rondisc", "--thumbnail", "a.rdk", "a.png", "128" }, CommandLine::Action::Thumbnail, 128 },
        { { "rondisc", "--thumbnail", "a.rdk", "a.png", "2048" }, CommandLine::Action::Thumbnail, 2048 },
        { { "rondisc", "--thumbnail", "a.rdk", "a.png", "15" }, CommandLine::Action::Error, 0 },
        { { "rondisc", "--thumbnail", "a.rdk", "a.png", "2049" }, CommandLine::Action::Error, 0 },
        { { "rondisc", "--thumbnail", "a.rdk", "a.png", "big" }, CommandLine::Action::Error, 0 },
        { { "rondisc", "--thumbnail", "a.rdk", "a.png" }, CommandLine::Action::Error, 0 },
        { { "rondisc", "--thumbnail", "a.rdk", "a.png", "128", "x" }, CommandLine::Action::Error, 0 },
        { { "rondisc", "--no-splash", "--thumbnail", "a.rdk", "a.png", "128" }, CommandLine::Action::Error, 0 },
    };
    for (const Case &c : cases) {
        const CommandLine parsed = CommandLine::Parse(c.args);
        EXPECT_EQ(parsed.action, c.action) << c.args.join(' ').toStdString();
        if (c.action == CommandLine::Action::Thumbnail) {
            EXPECT_EQ(parsed.thumbnail.input, QStringLiteral("a.rdk"));
            EXPECT_EQ(parsed.thumbnail.output, QStringLiteral("a.png"));
            EXPECT_EQ(parsed.thumbnail.size, c.size);
        } else {
            // Every refused command line must carry an error text.
            EXPECT_FALSE(parsed.error.isEmpty());
        }
    }
    // The help text must name the command with its three arguments.
    EXPECT_TRUE(CommandLine::HelpText().contains(QStringLiteral("--thumbnail FILE.rdk OUT.png SIZE")));
}

class DesignThumbnailCommand : public TempDirTest
{
protected:
    // A 120 x 60 mm label with a red box in its left half.
    QString WriteDesignFile()
    {
        // 120 x 60 mm stock with a 40 mm square centred at 30, 30 mm, covering 10 to 50 mm both
        // across and down.
        TEtikett stock;
        stock.SetLabelWidth(120);
        stock.SetLabelHeight(60);
        LabelDocument document(stock);
        TEinzelEtikett &design = *document.AddDesign();
        auto box = std::make_unique<TRechteck>(&design);
        box->SetCenterX(30);
        box->SetCenterY(30);
        box->SetWidth(40);
        box->SetHeight(40);
        box->SetFillColor(0x0000FF);
        design.AddFigure(std::move(box), false);
        const QString file = path("label.rdk");
        TEtikettFiler().SaveDocument(document, file);
        return file;
    }

    // Runs the command with its messages collected in messages, which is cleared first, and
    // returns the command's exit code.
    int Run(const QString &input, const QString &output, int size)
    {
        messages.clear();
        QTextStream stream(&messages);
        return WriteDesignThumbnailFile({ input, output, size }, stream);
    }

    QString messages;
};

TEST_F(DesignThumbnailCommand, WritesAPngOfTheFirstDesign)
{
    const QString output = path("label.png");
    ASSERT_EQ(Run(WriteDesignFile(), output, 128), 0) << messages.toStdString();
    const QImage picture(output);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 128);
    EXPECT_EQ(picture.height(), 64); // 127 pixels for 120 mm: 60 mm are 63.5, plus one
    // Worked example: 30 mm of 120 on a picture 128 wide gives 30 * 128 / 120 = 32, and 30 mm of
    // 60 on 64 rows gives 32, which is the box centre.
    const QColor left = picture.pixelColor(32, 32);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.green(), 60);
    // Column 96 lies at 90 mm, right of the box's edge at 50 mm.
    const QColor right = picture.pixelColor(96, 32);
    EXPECT_FALSE(right.red() > 200 && right.green() < 60);
}

TEST_F(DesignThumbnailCommand, DamagedDocumentsGiveAnErrorAndNoFile)
{
    const QString good = WriteDesignFile();
    QFile source(good);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const struct
    {
        const char *what;
        QByteArray content;
    } cases[] = {
        { "no design file", QByteArray("just some text") },
        { "cut in the stock", bytes.left(30) },
        { "empty", QByteArray() },
    };
    // Each case truncates and overwrites the same input file, so no earlier content is left; every
    // case must end with exit code 1, no picture and a message.
    for (const auto &c : cases) {
        const QString input = path("damaged.rdk");
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        const QString output = path("damaged.png");
        EXPECT_EQ(Run(input, output, 128), 1) << c.what;
        EXPECT_FALSE(QFile::exists(output)) << c.what;
        EXPECT_FALSE(messages.isEmpty()) << c.what;
    }
    // A missing input also gives exit code 1 and writes no picture.
    EXPECT_EQ(Run(path("missing.rdk"), path("missing.png"), 128), 1);
    EXPECT_FALSE(QFile::exists(path("missing.png")));
    // When the output is the same file as the input, the command gives exit code 2 and leaves the
    // design file at its original size.
    EXPECT_EQ(Run(good, good, 128), 2);
    EXPECT_EQ(QFile(good).size(), bytes.size());
}

} // namespace
