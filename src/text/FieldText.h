#pragma once

#include "text/Text.h"

// The field text (kind 9): a box text showing the current value of one of the
// design's named fields. Before every drawing its Text becomes the field's
// value, which may itself hold placeholders.
class TFieldText : public TText
{
public:
    explicit TFieldText(FigureHost *document);
    ~TFieldText() override;

    static constexpr const char *DefaultFieldId = "100001";

    QString FieldId() const override { return m_fieldId; }
    bool SetFieldId(const QString &id) override;
    bool EditField() override;
    bool EditText() override { return EditField(); }

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    QString ClassName() const override { return QStringLiteral("TFieldText"); }
    void Assign(const TFigure &source) override;

    // Text := the field's value in the design's field list (the field list's
    // "not found" text for an unknown id; unchanged without a design).
    void TakeFieldValue();

protected:
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;

private:
    // The field's name in the corner opposite the text, for "Show fieldnames".
    void DrawFieldName(TScaleCanvas &canvas) const;

    QString m_fieldId = QString::fromLatin1(DefaultFieldId);
};

// The view option "Show fieldnames": field texts then show their field's
// name on the screen. One setting for all design windows.
bool ShowFieldNames();
void SetShowFieldNames(bool show);
