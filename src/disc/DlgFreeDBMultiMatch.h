#pragma once

#include "core/localisation/LocalizerForm.h"

#include <QStringList>

class QListWidget;

// "Treffer auswählen": the matches of a query answered with several.
class TDlgFreeDBMultiMatch : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgFreeDBMultiMatch";

    // |lines| is the whole query response: the matches are the lines after
    // the status line up to the line ".".
    explicit TDlgFreeDBMultiMatch(const QStringList &lines, QWidget *parent = nullptr);

    int SelectedIndex() const;

    QListWidget *lbMatches = nullptr;
};

// Shows the dialog: the index of the chosen match, -1 when cancelled.
int ChooseFreeDBMatch(QWidget *parent, const QStringList &lines);
