#pragma once

#include "core/localisation/LocalizerForm.h"
#include "document/FeldListe.h"

#include <functional>
#include <optional>

class QCheckBox;
class QListWidget;
class QPushButton;
class QToolButton;

// "Felder bearbeiten": maintains the names of a design's fields on a working
// copy of its field list. Its texts are fixed German ones. Closing, also with
// Escape, keeps every change; with "diese Felder" ticked the names become the
// defaults for new designs.
class TDlgVideoFelder : public TLocalizerForm
{
    Q_OBJECT

public:
    // Asks for a name: title, prompt and the text to start with; nothing when
    // the user cancels.
    using NameQuery = std::function<std::optional<QString>(
        const QString &title, const QString &prompt, const QString &text)>;
    // Asks a yes/no question; true on yes.
    using Confirmation = std::function<bool(const QString &question)>;

    explicit TDlgVideoFelder(const TFeldListe &fields, QWidget *parent = nullptr);

    // Opens the dialog modally on a copy of |fields| and copies the result
    // back however it was closed.
    static void Edit(TFeldListe &fields, QWidget *parent = nullptr);

    const TFeldListe &WorkingList() const { return m_fields; }
    qsizetype SelectedIndex() const;

    // The questions the dialog asks; tests answer them without a window.
    void SetNameQuery(NameQuery query) { m_askName = std::move(query); }
    void SetConfirmation(Confirmation confirm) { m_confirm = std::move(confirm); }

    void done(int result) override;

    QListWidget *lstFelder = nullptr;
    QPushButton *BtnSchliessen = nullptr;
    QPushButton *BtnNeu = nullptr;
    QPushButton *BtnUmbenennen = nullptr;
    QPushButton *BtnLoeschen = nullptr;
    QToolButton *BtnRunter = nullptr;
    QToolButton *BtnHoch = nullptr;
    QCheckBox *chkStandard = nullptr;

private:
    void BuildControls();
    void Refill(qsizetype selected);
    void AddField();
    void RenameField();
    void DeleteField();
    void MoveField(int step);

    TFeldListe m_fields;
    NameQuery m_askName;
    Confirmation m_confirm;
};
