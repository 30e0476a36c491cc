// The design window's field list and the field texts dropped from it onto
// the sheet.
#include "app/Child.h"
#include "app/MasterFrame.h"
#include "core/view/PYWindow.h"
#include "document/EinzelEtikett.h"
#include "text/FieldDrop.h"
#include "text/FieldListWidget.h"
#include "text/FieldText.h"

#include <QDropEvent>
#include <QMimeData>

void TChild::RefreshFieldPanel()
{
    // Without a panel nothing happens; without a design the panel gets null.
    if (m_fieldPanel) {
        const TEinzelEtikett *design = ActiveDesign();
        m_fieldPanel->ShowFields(design ? &design->FieldList() : nullptr);
    }
}

bool TChild::FieldDropEvent(QEvent &event)
{
    // The event must be a QDropEvent or a subclass such as a drag-move event.
    auto &drop = static_cast<QDropEvent &>(event);
    const QMimeData *data = drop.mimeData();
    const QString id = data ? DraggedFieldId(*data) : QString();
    TEinzelEtikett *design = ActiveDesign();
    // Drops without a field id or design are refused but still reported as handled.
    if (id.isEmpty() || !design) {
        drop.ignore();
        return true;
    }
    drop.setDropAction(Qt::CopyAction);
    drop.accept();
    // Drag enter and move events are only accepted here; the figure is made on the drop itself.
    if (event.type() != QEvent::Drop)
        return true;
    std::unique_ptr<TFieldText> figure
        = CreateDroppedFieldText(*design, id, drop.position().toPoint(), m_frame.Defaults());
    if (!figure)
        return true;
    // The dropped field becomes the only selection.
    design->ClearSelection();
    design->AddFigure(std::move(figure), true);
    MarkModified();
    design->ShowTrackers(1);
    Repaint();
    return true;
}
