#pragma once

#include <QFileDialog>
#include <QImage>

class QCheckBox;
class TThumbManager;

// The pane of the open dialog that shows the selected design file: white,
// with the file's preview fitted into a box 20 pixels smaller each way.
class DesignPreviewPane : public QWidget
{
    Q_OBJECT

public:
    explicit DesignPreviewPane(TThumbManager &cache, QWidget *parent = nullptr);

    // Shows the preview of |fileName|; an empty name or a file without a
    // preview leaves the pane white.
    void ShowFile(const QString &fileName);
    const QImage &Preview() const { return m_preview; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TThumbManager &m_cache;
    QImage m_preview;
};

// The open dialog of the main window: the design files of a folder in a
// list with details, each column as wide as its heading and the entries it
// shows, with a preview pane that the "Vorschau" box turns on and off.
class DesignOpenDialog : public QFileDialog
{
    Q_OBJECT

public:
    DesignOpenDialog(QWidget *parent, const QString &caption, const QString &directory, const QString &filter,
        bool previewOn, TThumbManager &cache);

    bool PreviewOn() const;
    DesignPreviewPane *Pane() const { return m_pane; }

    // Widens every column of the list to its heading and the entries shown.
    void FitColumns();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowPreviewOf(const QString &path);

    QCheckBox *m_previewOn = nullptr;
    DesignPreviewPane *m_pane = nullptr;
};
