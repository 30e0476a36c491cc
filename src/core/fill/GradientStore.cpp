/*
 * Keeps named gradients in an in-memory INI that is read from the file once in the constructor and
 * written out whole after each Save or Erase. Load and Save map a fill's type, offsets, angle and
 * palette to the keys of one section. The palette's own keys are handled by SaveToIni and
 * LoadFromIni, defined here. Integers are read leniently with defaults, and out-of-range values
 * are clamped or wrapped, so a damaged section still yields a usable fill.
 */
#include "core/fill/GradientStore.h"

#include "core/fill/FillData.h"
#include "core/fill/GradientLimits.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace {

// This default for "Typ" marks the key as absent, and Load then returns false.
constexpr int MissingTyp = -999;
// Larger files are not ours; they are treated as empty.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

// Integers as Delphi writes and reads them: decimal, or hexadecimal after '$'.
int readInt(const TMyMemIniFile &ini, const QString &section, const QString &key, int defaultValue)
{
    const QString text = ini.ReadString(section, key, QString()).trimmed();
    bool ok = false;
    int value = 0;
    // "$FF" and "0x1A" are read as hexadecimal. They are parsed unsigned and then cast, so
    // "$FFFFFFFF" becomes -1.
    if (text.startsWith(u'$'))
        value = int(text.mid(1).toUInt(&ok, 16));
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = int(text.mid(2).toUInt(&ok, 16));
    else
        value = text.toInt(&ok);
    // Empty or unparsable text yields the default.
    return ok ? value : defaultValue;
}

// The value is taken as qint64 so that lround results pass in without narrowing.
void writeInt(TMyMemIniFile &ini, const QString &section, const QString &key, qint64 value)
{
    ini.WriteString(section, key, QString::number(value));
}

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence makes the whole file decode as Windows-1252. Pure ASCII reads the
    // same either way.
    if (!utf8.hasError())
        return text;
    return Cp1252::toUnicode(bytes);
}

} // namespace

void TGradientpalette::SaveToIni(TMyMemIniFile &ini, const QString &section) const
{
    writeInt(ini, section, QStringLiteral("Streifen"), m_count);
    writeInt(ini, section, QStringLiteral("PalNumColor"), qint64(m_entries.size()));
    for (size_t i = 0; i < m_entries.size(); ++i) {
        writeInt(ini, section, QStringLiteral("PalPos%1").arg(i), m_entries[i]->Position());
        writeInt(ini, section, QStringLiteral("PalColor%1").arg(i), m_entries[i]->Color());
    }
}

void TGradientpalette::LoadFromIni(const TMyMemIniFile &ini, const QString &section)
{
    // Updating suppresses OnChange while the stops are rebuilt. The flag is restored afterwards
    // and a single changed() follows.
    const bool wasUpdating = Updating;
    Updating = true;
    SetCount(readInt(ini, section, QStringLiteral("Streifen"), 255));
    // A stop needs two keys, so the section's size bounds a damaged count.
    const int n = std::min<qint64>({ readInt(ini, section, QStringLiteral("PalNumColor"), -1),
        ini.ReadSection(section).size(), qint64(MaxGradientStops) });
    // The old stops are dropped without notification, since Updating is set.
    m_entries.clear();
    for (int i = 0; i < n; ++i)
        AddEntry(readInt(ini, section, QStringLiteral("PalPos%1").arg(i), 0),
            TColor(readInt(ini, section, QStringLiteral("PalColor%1").arg(i), 0xFFFFFF)));
    // A missing "PalNumColor" gives n = -1 and no stops, and Normalise then adds two black stops
    // at 0 and 100.
    Normalise();
    Updating = wasUpdating;
    changed();
}

GradientStore::GradientStore(QString fileName)
    : m_fileName(std::move(fileName))
{
    QFile file;
    // A missing, irregular or oversized file leaves the store empty.
    if (OpenRegularFile(file, m_fileName) != FileFault::None || file.size() > MaxFileSize)
        return;
    // The decoded text is re-encoded as UTF-8 before it is parsed.
    m_ini.MergeFromText(decodeText(file.readAll()).toUtf8());
}

QStringList GradientStore::Names() const
{
    QStringList names = m_ini.ReadSections();
    // The match is case-insensitive, as in Contains.
    names.removeIf([](const QString &name) { return name.compare(LastGradient, Qt::CaseInsensitive) == 0; });
    return names;
}

bool GradientStore::Contains(const QString &name) const
{
    return m_ini.ReadSections().contains(name, Qt::CaseInsensitive);
}

bool GradientStore::Load(const QString &name, TFillData &fill) const
{
    const int typ = readInt(m_ini, name, QStringLiteral("Typ"), MissingTyp);
    if (typ == MissingTyp)
        return false;
    // Unknown type numbers fall back to linear instead of failing the load.
    fill.SetGradientTyp(typ >= gtLinear && typ <= gtRect ? TGradienttyp(typ) : gtLinear);
    // For example, AbstandX=75 is clamped to 50 and stored as 0.5f.
    fill.SetAbstandX(std::clamp(readInt(m_ini, name, QStringLiteral("AbstandX"), 0), -50, 50) / 100.0f);
    fill.SetAbstandY(std::clamp(readInt(m_ini, name, QStringLiteral("AbstandY"), 0), -50, 50) / 100.0f);
    // C++ % keeps the sign, so -30 stays -30 and 400 becomes 40.
    fill.SetWinkel(float(readInt(m_ini, name, QStringLiteral("Winkel"), 0) % 360));
    fill.Palette().LoadFromIni(m_ini, name);
    fill.Dirty = true;
    return true;
}

bool GradientStore::Save(const QString &name, const TFillData &fill)
{
    // Erasing first drops keys left from an earlier version, such as PalPos5 when the new palette
    // has fewer stops.
    m_ini.EraseSection(name);
    writeInt(m_ini, name, QStringLiteral("Typ"), fill.GradientTyp());
    writeInt(m_ini, name, QStringLiteral("AbstandX"), std::lround(fill.AbstandX() * 100));
    writeInt(m_ini, name, QStringLiteral("AbstandY"), std::lround(fill.AbstandY() * 100));
    // 359.6 degrees rounds to 360 and is stored as 0.
    writeInt(m_ini, name, QStringLiteral("Winkel"), std::lround(fill.Winkel()) % 360);
    fill.Palette().SaveToIni(m_ini, name);
    return Write();
}

bool GradientStore::Erase(const QString &name)
{
    m_ini.EraseSection(name);
    return Write();
}

bool GradientStore::Write() const
{
    // The whole INI is rewritten, not only the changed section.
    return m_ini.SaveToFile(m_fileName);
}
