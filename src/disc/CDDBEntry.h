#pragma once

#include <QStringList>

// One CD of the FreeDB database: what a "cddb read" response holds.
class TCDDBEntry
{
public:
    virtual ~TCDDBEntry() = default;

    QString Title; // album title
    QString Artist;
    QStringList TrackTitles; // in track order
    QString Category; // the database category the entry was read from
    QString EntryDiscId; // the disc identifier it was stored under

    virtual QString TrackTitle(int index) const { return TrackTitles.value(index); }
    virtual int TitleCount() const { return int(TrackTitles.size()); }

    // Fills every field from the lines of a read response: the category is
    // the second word of the status line; "KEY=value" lines give the values,
    // keys compared without regard to case, the first line of a key counting
    // (later ones continue long values and are ignored); DTITLE is "artist /
    // title" or one text for both; the track titles are TTITLE0, TTITLE1, ...
    // up to the first one that is missing or empty.
    void Parse(const QStringList &lines, const QString &discIdText);
};

// The |index|-th word (from 1) of |line|, words separated by single blanks.
QString CDDBWord(const QString &line, int index);
