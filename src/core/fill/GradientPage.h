#pragma once

#include "core/fill/FillData.h"

#include <QWidget>

#include <functional>
#include <optional>

class CustomColors;
class GradientPreview;
class GradientStopBar;
class GradientStore;
class QListWidget;
class QPushButton;
class QSpinBox;

// The gradient page of the fill editor. It edits a working copy of a fill:
// kind, centre offsets, angle, stripe count and the stops, with a preview,
// and keeps the named gradients of a GradientStore.
class GradientPage : public QWidget
{
    Q_OBJECT

public:
    // Neither is owned; both outlive the page.
    GradientPage(GradientStore &store, CustomColors &customColors, QWidget *parent = nullptr);

    // Starts from the gradient fields of |fill|.
    void SetFill(const TFillData &fill);
    const TFillData &Fill() const { return m_work; }

    // What the page asks the user; replaceable for tests. askName answers the
    // name typed, or nothing when cancelled; confirm answers yes or no.
    std::function<std::optional<QString>()> askName;
    std::function<bool(const QString &question)> confirm;
    std::function<void(const QString &message)> inform;

    void AddStop();
    void DeleteStop();
    void SaveGradient();
    void DeleteSavedGradient();
    void ResetGradient();
    void LoadLastGradient();
    bool LoadSavedGradient(const QString &name);

    GradientStopBar *StopBar() const { return m_stopBar; }
    GradientPreview *Preview() const { return m_preview; }
    QListWidget *SavedList() const { return m_saved; }
    QListWidget *KindList() const { return m_kinds; }

private:
    void BuildControls();
    void ConnectControls();
    void ShowFill();
    void EnableControls();
    void FillChanged();
    void RefreshSavedList(const QString &select = QString());
    void PickStopColor(int which);
    void ShowStopColors();

    GradientStore &m_store;
    CustomColors &m_customColors;
    TFillData m_work;
    bool m_updating = false;

    QListWidget *m_kinds = nullptr;
    QSpinBox *m_abstandX = nullptr;
    QSpinBox *m_abstandY = nullptr;
    QSpinBox *m_winkel = nullptr;
    QSpinBox *m_streifen = nullptr;
    GradientStopBar *m_stopBar = nullptr;
    QPushButton *m_startColor = nullptr;
    QPushButton *m_middleColor = nullptr;
    QPushButton *m_endColor = nullptr;
    QPushButton *m_deleteStop = nullptr;
    QListWidget *m_saved = nullptr;
    QPushButton *m_deleteSaved = nullptr;
    GradientPreview *m_preview = nullptr;
};
