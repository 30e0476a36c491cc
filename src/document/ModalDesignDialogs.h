#pragma once

#include "document/DesignDialogs.h"

#include <QPointer>

class QWidget;

// The design's questions as modal dialogs over the design window.
class ModalDesignDialogs : public DesignDialogs
{
public:
    explicit ModalDesignDialogs(QWidget *parent = nullptr);

    bool AskFill(TFillData &fill) override;
    std::optional<float> AskPenWidth(const PenPreset &preset) override;
    std::optional<TColor> AskPenColor(TColor preset) override;
    std::optional<TFigureFont> AskFont(const TFigureFont &preset) override;
    std::optional<TTextAlignment> AskTextAlign(const TTextAlignment &preset) override;
    // Starts from the choice made last time in this window.
    std::optional<int> AskAlignment(const AlignOffer &offer) override;
    void EditFieldList(TFeldListe &fields) override;

private:
    QPointer<QWidget> m_parent;
    int m_lastAlignment = AlignFlag::ToSelection;
};
