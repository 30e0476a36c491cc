/*
 * Reads an audio CD through a modal track dialog and hands its contents on, either as text lines
 * or as table rows. ReadAudioCD checks the drive first and runs the dialog only when that check
 * passes; ReadAudioCDTracks keeps just the track list. RegisterAudioCDReading assigns a lambda to
 * a static hook of the rich-text dialog and one to a static hook of the track-table dialog, so
 * those dialogs reach this code only after it has run; each call replaces both hooks.
 */
#include "disc/AudioCDDialogs.h"

#include "core/localisation/Localizer.h"
#include "disc/CDInfo.h"
#include "disc/DlgTrackEinlesen.h"
#include "disc/DlgTrackTabelle.h"
#include "text/RTFTextDlg.h"

#include <QMessageBox>

std::optional<AudioCDContents> ReadAudioCD(QWidget *parent, const QString &noDiscKey)
{
    // Kept open for the dialog, which shares the drive.
    TCDInfo cd;
    // Either failed check shows the message box and answers nothing, without opening the track
    // dialog.
    if (!cd.MediaPresent() || !cd.FirstTrackIsAudio()) {
        QMessageBox box(QMessageBox::Information, QString(), GetText(noDiscKey), QMessageBox::Ok, parent);
        box.exec();
        return std::nullopt;
    }
    TDlgTrackEinlesen dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Contents();
}

std::optional<QList<AudioCDTrackRow>> ReadAudioCDTracks(QWidget *parent)
{
    const std::optional<AudioCDContents> contents = ReadAudioCD(parent);
    if (!contents)
        return std::nullopt;
    return contents->tracks;
}

QStringList AudioCDTextLines(const AudioCDContents &contents)
{
    // For artist "A", title "T" and one track "Intro" of "3:05", the lines are "A", "T" and "1
    // Intro 3:05"; the title and time are filled in one pass, so a "%" marker inside a title is
    // kept as it is.
    QStringList lines { contents.artist, contents.title };
    for (int i = 0; i < contents.tracks.size(); ++i) {
        const AudioCDTrackRow &row = contents.tracks[i];
        lines.append(QStringLiteral("%1 %2 %3").arg(i + 1).arg(row.title, row.time));
    }
    return lines;
}

void RegisterAudioCDReading()
{
    TDlgRTFText::AudioCDLines() = [](QWidget *parent) {
        const std::optional<AudioCDContents> contents = ReadAudioCD(parent, QStringLiteral("IDS_RTFDLGMSG1"));
        // No disc and Cancel both give an empty list here.
        return contents ? AudioCDTextLines(*contents) : QStringList();
    };
    TDlgTrackTabelle::AudioCDRows() = [](QWidget *parent) -> std::optional<QList<QPair<QString, QString>>> {
        const std::optional<QList<AudioCDTrackRow>> tracks = ReadAudioCDTracks(parent);
        if (!tracks)
            return std::nullopt;
        // The track-table hook takes title and time pairs, so each row is copied into that form.
        QList<QPair<QString, QString>> rows;
        rows.reserve(tracks->size());
        for (const AudioCDTrackRow &track : *tracks)
            rows.append({ track.title, track.time });
        return rows;
    };
}
