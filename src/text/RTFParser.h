#pragma once

#include "platform/LocalizedError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A parse error of the RTF reader: a closing brace without an open group
// ("StackUnderflow") or groups left open at the end ("Unmatched Brace").
class RTFParseException : public LocalizedError
{
public:
    using LocalizedError::LocalizedError;
};

// A small RTF tokenizer. It splits the input into visible text, control
// words and group boundaries and reports them through three events. It
// skips destinations that carry no visible text (the skip list, any group
// starting with \*), and decodes the symbol words, \'xx escapes and \uN
// characters itself.
//
// Text reaches OnText already decoded: plain bytes and \'xx escapes in the
// code page CodePage answers at the time they are reported (the drawer
// answers the code page of the current font's \fcharset or of \ansicpg),
// \uN as the UTF-16 unit N, after which the next \ucN characters (the
// fallback for readers that do not know \u, 1 by default) are dropped.
class TRTFParser
{
public:
    TRTFParser();

    std::function<void(TRTFParser &sender, const QString &text)> OnText;
    // |word| is lower case; |param| is 0 when the word has none.
    std::function<void(TRTFParser &sender, const QString &word, bool hasParam, int param)> OnControl;
    // After every group open and close; Depth() is the new depth.
    std::function<void(TRTFParser &sender)> OnGroup;
    // The Windows code page raw bytes are decoded in; 1252 when unset.
    std::function<int()> CodePage;

    // Reads the whole input. Throws RTFParseException.
    void Parse(const QByteArray &input);

    int Depth() const { return m_depth; }

    // The destinations whose groups add no text, in their historical order.
    static const QStringList &SkipList();

    // Decodes |bytes| in the Windows code page |codePage| (1252 for unknown
    // pages and for 0).
    static QString DecodeBytes(const QByteArray &bytes, int codePage);
    // The Windows code page of an RTF \fcharset number, or 0 for "the
    // document's code page" (ANSI, default and unknown charsets).
    static int CodePageOfCharset(int charset);

private:
    struct SavedState
    {
        quint8 mode;
        bool skipping;
        int unicodeSkip;
    };

    void ControlSequence();
    void DispatchWord(const QByteArray &word, bool hasParam, int param);
    void OpenGroup();
    void CloseGroup();
    void EmitByte(char byte);
    void EmitChar(char16_t ch);
    void FlushBytes();
    void ReportText();
    bool AtEnd() const { return m_pos >= m_input.size(); }
    char ReadByte() { return m_input[m_pos++]; }

    QByteArray m_input;
    qsizetype m_pos = 0;
    int m_depth = 0;
    quint8 m_mode = 0; // 0 normal, 2 a hexadecimal character pending
    bool m_skipping = false;
    int m_unicodeSkip = 1; // \ucN of the current group
    int m_fallbackLeft = 0; // fallback characters still to drop after \uN
    QByteArray m_pendingBytes;
    QString m_pendingText;
    std::vector<SavedState> m_groups;
};
