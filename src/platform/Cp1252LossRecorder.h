#pragma once

#include <QString>
#include <QStringList>

namespace Cp1252 {

// While it lives, collects every text that fromUnicode on this thread could
// not encode completely (each once, in the order met): a dry run of a writer
// tells which names and texts a save would change.
class LossRecorder
{
public:
    LossRecorder();
    ~LossRecorder();
    LossRecorder(const LossRecorder &) = delete;
    LossRecorder &operator=(const LossRecorder &) = delete;

    const QStringList &texts() const { return m_texts; }
    void note(const QString &text);

private:
    LossRecorder *m_previous;
    QStringList m_texts;
};

} // namespace Cp1252
