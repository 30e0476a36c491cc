#pragma once

#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/FigureGroup.h"
#include "figures/Rechteck.h"

#include <QFile>

#include <memory>

// Small documents and figures the design-file, clipboard and export tests share.
namespace DesignFileFixture {

// A rectangle of 30 x 12 mm centred at (20, 10), filled solid red.
inline std::unique_ptr<TRechteck> RedBox(FigureHost *host, double x = 20, double y = 10)
{
    auto box = std::make_unique<TRechteck>(host);
    box->SetCenterX(x);
    box->SetCenterY(y);
    box->SetWidth(30);
    box->SetHeight(12);
    box->SetFillColor(0x0000FF);
    return box;
}

// A new document with one empty design on the default stock.
inline std::unique_ptr<LabelDocument> EmptyDocument()
{
    auto document = std::make_unique<LabelDocument>();
    document->AddDesign();
    return document;
}

// A group holding a group (a line and a red box) and another red box.
inline std::unique_ptr<TFigureGroup> NestedGroup(FigureHost *host)
{
    auto inner = std::make_unique<TFigureGroup>(host);
    auto line = std::make_unique<TLinie>(host);
    line->SetWidth(10);
    line->SetHeight(4);
    inner->Children.Add(std::move(line));
    inner->Children.Add(RedBox(host, 5, 5));
    inner->FreeRotation = false;
    auto outer = std::make_unique<TFigureGroup>(host);
    outer->Children.Add(std::move(inner));
    outer->Children.Add(RedBox(host, 40, 20));
    outer->SecondFlag = true;
    return outer;
}

inline QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace DesignFileFixture
