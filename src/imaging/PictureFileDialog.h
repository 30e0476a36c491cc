#pragma once

#include <QString>

#include <memory>

class QWidget;
class TFigure;
struct FigureCreation;

// The picture tool's creation rule: asks for a picture in the picture browser,
// loads it into a new picture figure in the dragged box and fits the box to
// the picture's aspect ratio. Null when the user cancels or the file cannot
// be read (then IDS_CANNOTREADPICT is shown).
std::unique_ptr<TFigure> CreatePictureFromDialog(const FigureCreation &request);
