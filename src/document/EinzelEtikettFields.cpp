// The design's field list as the design window edits it, and what a design
// writes when it is saved as a template.
#include "core/localisation/Localizer.h"
#include "document/DesignDialogs.h"
#include "document/DocumentView.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/Figure.h"

#include <QSettings>

void TEinzelEtikett::EditFieldList(DesignDialogs &dialogs)
{
    // The dialog works on a copy and its result counts however it closes.
    TFeldListe fields = m_fieldList;
    dialogs.EditFieldList(fields);
    // The copy is written back even when the dialog was cancelled.
    m_fieldList = fields;
    if (DocumentView *view = m_document ? m_document->View() : nullptr)
        view->FieldListChanged();
    SetModified();
}

void TEinzelEtikett::FieldChanged(const QString &id)
{
    for (TFigure *figure : m_figures.Figures()) {
        // An empty id repaints every field text figure. Otherwise only the figures bound to that
        // id are repainted.
        if (figure->Kind() == fkFieldText && (id.isEmpty() || figure->FieldId() == id))
            figure->Invalidate();
    }
    SetModified();
}

QStringList TEinzelEtikett::FieldTypeNames() const
{
    return m_fieldList.Names();
}

bool TEinzelEtikett::ChangeFieldType(int fieldIndex)
{
    TFigure *figure = SingleSelected();
    // The index must lie within the field list. It selects the id at the same position in Ids().
    if (!figure || !HasSingleFieldText() || fieldIndex < 0 || fieldIndex >= m_fieldList.Count()) {
        Beep();
        return false;
    }
    const int steps = m_undo.Count();
    m_undo.PushProperty(GetText(QStringLiteral("IDS_UNDOFIELDTEXT")));
    // The figure is invalidated before and after the change, so both its old and its new drawing
    // repaint.
    figure->Invalidate();
    if (!figure->SetFieldId(m_fieldList.Ids().at(fieldIndex))) {
        if (m_undo.Count() > steps)
            m_undo.DropTop();
        Beep();
        return false;
    }
    figure->Invalidate();
    SetModified();
    return true;
}

void TEinzelEtikett::WriteTemplateInfo(QSettings &ini) const
{
    // Without a document the default stock supplies the size. Template values are written either
    // way.
    const TEtikett defaultStock;
    const TEtikett &stock = m_document ? m_document->Stock() : defaultStock;
    std::vector<const TFigure *> richTexts;
    for (const TFigure *figure : m_figures.Figures()) {
        if (figure->Kind() == fkRTFText)
            richTexts.push_back(figure);
    }
    ini.beginGroup(QStringLiteral("Template"));
    ini.setValue(QStringLiteral("Width"), stock.LabelWidth());
    ini.setValue(QStringLiteral("Height"), stock.LabelHeight());
    ini.setValue(QStringLiteral("Landscape"), stock.Landscape() != 0);
    // FigCount matches the groups written below, which are numbered from zero. Two rich texts, for
    // example, give Fig0 and Fig1.
    ini.setValue(QStringLiteral("FigCount"), int(richTexts.size()));
    ini.endGroup();
    for (size_t i = 0; i < richTexts.size(); ++i)
        richTexts[i]->WriteTemplateInfo(ini, QStringLiteral("Fig%1").arg(i));
}
