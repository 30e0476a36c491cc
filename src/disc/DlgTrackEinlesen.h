#pragma once

#include "core/localisation/LocalizerForm.h"
#include "disc/AudioCDDialogs.h"
#include "disc/CDDBConnect.h"
#include "disc/CDInfo.h"

#include <QPointer>

class QPushButton;
class QTableWidget;

// "Tracks einlesen": the tracks of the CD in the drive with their lengths,
// titled from the FreeDB cache when it opens and from the server on
// "Einlesen". While a lookup runs every button but "Stopp" is disabled and
// the dialog refuses to close.
class TDlgTrackEinlesen : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgTrackEinlesen";
    static const QString HomePage;

    explicit TDlgTrackEinlesen(QWidget *parent = nullptr);
    ~TDlgTrackEinlesen() override;

    // The grid's rows (title and length) and the album's title and artist.
    AudioCDContents Contents() const;
    bool LookupRunning() const { return bool(m_connection); }
    // Time-out of each request; tests shorten it.
    int TimeoutMs;

    // "Einlesen": looks the CD up on the server; errors are shown.
    void ReadFromServer();

    QTableWidget *grdTracks = nullptr;
    QPushButton *BtnEinlesen = nullptr;
    QPushButton *BtnStop = nullptr;
    QPushButton *BtnOptionen = nullptr;
    QPushButton *BtnHomepage = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnCancel = nullptr;

    QString Title;
    QString Artist;

public slots:
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void LoadTracks();
    void PutTitles(const QStringList &titles);
    void SetControlsEnabled(bool enabled);
    bool AskProxyPassword();
    void ShowMessage(const QString &text);

    TCDInfo m_cd;
    QPointer<TCDDBConnect> m_connection;
};
