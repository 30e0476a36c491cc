#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The label-product database of gLabels: XML files of <Template> elements
// (brand, part, paper, description, categories, aliases, one label shape with
// its grid layouts) and of <Paper-size> elements. This reads them as they
// are, forgiving of elements and attributes it does not know; what they mean
// for a stock is decided by TemplateStock. All lengths in millimetres.

// One <Layout>: nx x ny labels, the first at (x0, y0), steps dx and dy.
struct GlabelsLayout
{
    int nx = 1;
    int ny = 1;
    double x0 = 0;
    double y0 = 0;
    double dx = 0;
    double dy = 0;
};

// One label shape (<Label-rectangle>, <Label-round>, <Label-ellipse>,
// <Label-cd>, or an element this reader does not know) with its layouts.
struct GlabelsFrame
{
    enum class Shape { Rectangle, Round, Ellipse, Cd, Unknown };

    Shape shape = Shape::Unknown;
    QString element; // the element's name, for the unknown ones
    double width = 0; // rectangle, ellipse; a clipped CD's width, else 0
    double height = 0;
    double round = 0; // corner radius of a rectangle
    double radius = 0; // round label, CD
    double hole = 0; // radius of a CD's hole
    double markupMargin = 0;
    QList<GlabelsLayout> layouts;
};

struct GlabelsTemplate
{
    QString brand;
    QString part;
    QString description;
    QString paperId; // "A4", "US-Letter", "Other", ...
    double paperWidth = 0; // given with paper "Other"
    double paperHeight = 0;
    QString equiv; // part of the same brand whose geometry this one shares
    QStringList categories;
    QStringList aliases; // "Brand Part"
    QList<GlabelsFrame> frames;
    // Why the template cannot be taken as it stands (an unreadable length,
    // too many elements); empty when it was read completely.
    QString problem;
    QString sourceFile;
};

struct GlabelsPaperSize
{
    QString id;
    QString name;
    double width = 0;
    double height = 0;
};

// What one file held, in file order. |error| is set when the XML itself is
// broken; what was read before the break is kept.
struct GlabelsFileContents
{
    QList<GlabelsTemplate> templates;
    QList<GlabelsPaperSize> paperSizes;
    QString error;
};

namespace GlabelsTemplates {

// The most labels, layouts and shapes one template may declare; a template
// beyond them is kept with a problem instead of its geometry.
constexpr int MaxFramesPerTemplate = 16;
constexpr int MaxLayoutsPerFrame = 1024;
constexpr int MaxCount = 100000;

// A length as gLabels writes it: a number followed by "pt", "mm", "cm",
// "in" or "pc", points without a unit; millimetres, or nothing for anything
// else (no number, an unknown unit, not finite).
std::optional<double> ParseLength(QStringView text);

// Reads one file of templates or paper sizes (or both).
GlabelsFileContents Read(const QByteArray &xml, const QString &sourceFile = QString());

} // namespace GlabelsTemplates
