/*
 * Lists field names for dragging. The ids are kept in m_ids, in the order the rows were added, so
 * a row's index finds its id.
 */
#include "text/FieldListWidget.h"

#include "document/FeldListe.h"
#include "text/FieldDrop.h"

#include <QDrag>
#include <QMimeData>

TFieldListWidget::TFieldListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("lbFelder"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TFieldListWidget::ShowFields(const TFeldListe *fields)
{
    clear();
    // startDrag relies on row i of the list matching m_ids[i], so both are replaced together.
    m_ids = fields ? fields->Ids() : QStringList();
    if (fields)
        addItems(fields->Names());
}

void TFieldListWidget::startDrag(Qt::DropActions)
{
    const int row = currentRow();
    // No current row, or a row past the ids, starts no drag.
    if (row < 0 || row >= m_ids.size())
        return;
    auto *drag = new QDrag(this);
    // QDrag takes ownership of the MIME data, so the unique_ptr is released. exec blocks until the
    // drag ends and offers only a copy.
    drag->setMimeData(FieldDragData(m_ids.at(row)).release());
    drag->exec(Qt::CopyAction);
}
