#pragma once

#include <QListWidget>

class TFeldListe;

// The design window's field list: the names of the active design's fields,
// each of which can be dragged onto the sheet to make a field text there.
class TFieldListWidget : public QListWidget
{
public:
    explicit TFieldListWidget(QWidget *parent = nullptr);

    // Shows the fields of |fields|; null shows none.
    void ShowFields(const TFeldListe *fields);

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    QStringList m_ids;
};
