#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// One track as the track dialog gives it: its title and playing time
// ("3:05").
struct AudioCDTrackRow
{
    QString title;
    QString time;
};

// What the track dialog read from the CD in the drive.
struct AudioCDContents
{
    QString artist;
    QString title;
    QList<AudioCDTrackRow> tracks;
};

// When an audio CD is in the drive, runs the track dialog ("Tracks
// einlesen") over |parent| and answers its contents on OK; otherwise shows
// the message |noDiscKey| and answers nothing. Nothing on Cancel too.
std::optional<AudioCDContents> ReadAudioCD(QWidget *parent, const QString &noDiscKey = QStringLiteral("IDS_CDINFO2"));

// The rows of the track dialog for a track table (IDS_CDINFO2 without an
// audio CD).
std::optional<QList<AudioCDTrackRow>> ReadAudioCDTracks(QWidget *parent);

// The lines a text gets from a CD: the artist, the album title, then per
// track its number, title and time separated by blanks.
QStringList AudioCDTextLines(const AudioCDContents &contents);

// Lets the "Audio-CD einlesen" buttons of the rich-text and track-table
// dialogs read CDs.
void RegisterAudioCDReading();
