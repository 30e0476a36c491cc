#include "text/RTFParser.h"

#include "platform/Cp1252.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// Only the first ten digits of a parameter count toward its value; any later digits are read and
// dropped.
constexpr int kMaxParamDigits = 10;

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives the value 0..15 of a hexadecimal digit in either case, and -1 for any other byte, which
// Parse reports as an error.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The symbol words and the character each stands for (Windows-1252 bytes
// 0x91..0x97).
struct SymbolWord
{
    const char *word;
    char16_t ch;
    // True for words matched whatever their letter case; the others must match exactly.
    bool anyCase;
};
constexpr SymbolWord kSymbols[] = {
    { "lquote", u'\u2018', false },
    { "rquote", u'\u2019', false },
    { "ldblquote", u'\u201C', true },
    { "rdblquote", u'\u201D', true },
    { "bullet", u'\u2022', false },
    { "endash", u'\u2013', false },
    { "emdash", u'\u2014', false },
};

} // namespace

TRTFParser::TRTFParser() = default;

const QStringList &TRTFParser::SkipList()
{
    // Built once on first call. DispatchWord compares the lower-cased word against it, so a match
    // turns skipping on until the enclosing group closes.
    static const QStringList list { QStringLiteral("*"), QStringLiteral("bin"), QStringLiteral("author"),
        QStringLiteral("buptim"), QStringLiteral("comment"), QStringLiteral("creatim"), QStringLiteral("doccomm"),
        QStringLiteral("footer"), QStringLiteral("footerf"), QStringLiteral("footerl"), QStringLiteral("footerr"),
        QStringLiteral("footnote"), QStringLiteral("ftncn"), QStringLiteral("ftnsep"), QStringLiteral("ftnspec"),
        QStringLiteral("header"), QStringLiteral("headerf"), QStringLiteral("headerl"), QStringLiteral("headerr"),
        QStringLiteral("info"), QStringLiteral("keywords"), QStringLiteral("operator"), QStringLiteral("pict"),
        QStringLiteral("printim"), QStringLiteral("private1"), QStringLiteral("revtim"), QStringLiteral("rxe"),
        QStringLiteral("stylesheet"), QStringLiteral("subject"), QStringLiteral("tc"), QStringLiteral("title"),
        QStringLiteral("txe"), QStringLiteral("xe") };
    return list;
}

int TRTFParser::CodePageOfCharset(int charset)
{
    // Unlisted charsets answer 0, which DecodeBytes treats like 1252.
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
    }
}

QString TRTFParser::DecodeBytes(const QByteArray &bytes, int codePage)
{
    // Any other page is looked up by name in Qt's decoders: 10000 and 437 have their own names,
    // and the rest become "windows-N", so 1251 gives "windows-1251". If there is no such decoder,
    // or decoding fails, the bytes are read as Windows-1252.
    if (codePage != 0 && codePage != 1252) {
        const QByteArray name = codePage == 10000 ? QByteArrayLiteral("macintosh")
            : codePage == 437                     ? QByteArrayLiteral("IBM437")
                                                  : QByteArrayLiteral("windows-") + QByteArray::number(codePage);
        QStringDecoder decoder(name.constData());
        if (decoder.isValid()) {
            QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    return Cp1252::toUnicode(bytes);
}

void TRTFParser::Parse(const QByteArray &input)
{
    // Resets all per-parse state, so one parser can read several inputs in turn.
    m_input = input;
    m_pos = 0;
    m_depth = 0;
    m_mode = 0;
    m_skipping = false;
    m_unicodeSkip = 1;
    m_fallbackLeft = 0;
    m_pendingBytes.clear();
    m_pendingText.clear();
    m_groups.clear();

    while (!AtEnd()) {
        const char c = ReadByte();
        // Line breaks in RTF source are not text, so they are dropped wherever they appear, even
        // before the first hex digit of a pending \'xx escape.
        if (c == '\r' || c == '\n')
            continue;
        if (c == '\\') {
            ControlSequence();
        } else if (c == '{') {
            OpenGroup();
        } else if (c == '}') {
            CloseGroup();
        } else if (m_mode == 2) {
            // c is the first hex digit of a \'xx escape and the second is read here directly, so
            // \'e9 gives 14*16+9 = 233 as one raw byte. An escape cut off by the end of the input
            // is dropped.
            m_mode = 0;
            if (AtEnd())
                break;
            const char low = ReadByte();
            const int high = HexValue(c);
            const int lowValue = HexValue(low);
            if (high < 0 || lowValue < 0) {
                throw RTFParseException(QStringLiteral("'$%1' is not a valid integer value")
                                            .arg(QString::fromLatin1(QByteArray(1, c) + QByteArray(1, low))));
            }
            EmitByte(char(high * 16 + lowValue));
        } else {
            EmitByte(c);
        }
    }
    // Text after the last group still reaches OnText before the brace balance is checked, so the
    // caller sees it even when Parse then throws.
    ReportText();
    if (m_depth < 0)
        throw RTFParseException(QStringLiteral("StackUnderflow"));
    if (m_depth > 0)
        throw RTFParseException(QStringLiteral("Unmatched Brace"));
}

void TRTFParser::OpenGroup()
{
    ReportText();
    m_groups.push_back({ m_mode, m_skipping, m_unicodeSkip });
    m_mode = 0;
    m_fallbackLeft = 0;
    ++m_depth;
    if (OnGroup)
        OnGroup(*this);
}

void TRTFParser::CloseGroup()
{
    ReportText();
    // An unmatched closing brace throws at once rather than at the end of Parse. Restoring the
    // saved state ends any skipping begun inside the group and forgets any fallback characters not
    // yet dropped.
    if (m_groups.empty())
        throw RTFParseException(QStringLiteral("StackUnderflow"));
    const SavedState saved = m_groups.back();
    m_groups.pop_back();
    m_mode = saved.mode;
    m_skipping = saved.skipping;
    m_unicodeSkip = saved.unicodeSkip;
    m_fallbackLeft = 0;
    --m_depth;
    if (OnGroup)
        OnGroup(*this);
}

void TRTFParser::ControlSequence()
{
    // A non-letter after the backslash is a one-character control symbol. Letters form a control
    // word, which may be followed by a signed decimal parameter and one delimiting space that is
    // consumed; "\fs24 x" gives word "fs" with parameter 24, and the text starts at "x".
    if (AtEnd())
        return;
    const char c = ReadByte();
    // A sequence cut off by the end of the input is dropped.
    if (AtEnd())
        return;
    if (!IsLetter(c)) {
        DispatchWord(QByteArray(1, c), false, 0);
        return;
    }
    QByteArray word(1, c);
    while (!AtEnd() && IsLetter(m_input[m_pos]))
        word += ReadByte();
    bool hasParam = false;
    bool negative = false;
    qint64 value = 0;
    // A minus sign at the very end of the input drops the whole word.
    if (!AtEnd() && m_input[m_pos] == '-') {
        ++m_pos;
        if (AtEnd())
            return;
        negative = true;
    }
    int digits = 0;
    while (!AtEnd() && IsDigit(m_input[m_pos])) {
        const char d = ReadByte();
        hasParam = true;
        // Longer numbers than any RTF writer uses saturate.
        if (digits++ < kMaxParamDigits)
            value = std::min<qint64>(value * 10 + (d - '0'), 0x7FFFFFFF);
    }
    if (negative)
        value = -value;
    if (!AtEnd() && m_input[m_pos] == ' ')
        ++m_pos;
    DispatchWord(word, hasParam, int(value));
}

void TRTFParser::DispatchWord(const QByteArray &word, bool hasParam, int param)
{
    // \' only arms mode 2; Parse then reads the next two ordinary bytes as hex digits.
    if (word == "'") {
        m_mode = 2;
        return;
    }
    // Escaped braces and backslashes are text bytes, decoded like any other byte.
    if (word == "{" || word == "}" || word == "\\") {
        EmitByte(word[0]);
        return;
    }
    // Symbol words become characters without reporting pending text, so they join the surrounding
    // text.
    for (const SymbolWord &symbol : kSymbols) {
        const bool match = symbol.anyCase ? word.compare(symbol.word, Qt::CaseInsensitive) == 0 : word == symbol.word;
        if (match) {
            EmitChar(symbol.ch);
            return;
        }
    }
    const QString lower = QString::fromLatin1(word).toLower();
    if (lower == QLatin1String("u") && hasParam && !m_skipping) {
        // A character of the text: the word it belongs to goes on.
        EmitChar(char16_t(param < 0 ? param + 65536 : param));
        m_fallbackLeft = m_unicodeSkip;
        return;
    }
    // Everything below is formatting or structure, so pending text is reported before any control
    // event that may change its format.
    ReportText();
    if (lower == QLatin1String("bin") && hasParam && param > 0) {
        // Binary data may hold braces: step over it whole.
        m_pos += std::min<qint64>(param, m_input.size() - m_pos);
        return;
    }
    // Checked before m_skipping, so a skip-list word nested in a skipped group keeps skipping on.
    if (SkipList().contains(lower)) {
        m_skipping = true;
        return;
    }
    if (m_skipping)
        return;
    if (lower == QLatin1String("uc"))
        m_unicodeSkip = std::clamp(param, 0, 16);
    if (m_fallbackLeft > 0) {
        // A control word in the fallback counts as one of its characters.
        --m_fallbackLeft;
        return;
    }
    // OnControl receives the lower-cased word, so \B and \b look the same to it.
    if (OnControl)
        OnControl(*this, lower, hasParam, param);
}

void TRTFParser::EmitByte(char byte)
{
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return;
    }
    if (!m_skipping)
        m_pendingBytes += byte;
}

void TRTFParser::EmitChar(char16_t ch)
{
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return;
    }
    if (m_skipping)
        return;
    // Pending bytes are decoded before the character is appended, which keeps the text in input
    // order.
    FlushBytes();
    m_pendingText += QChar(ch);
}

void TRTFParser::FlushBytes()
{
    // Decodes in the code page answered now, so bytes are always flushed before a control word can
    // change the font or code page.
    if (m_pendingBytes.isEmpty())
        return;
    m_pendingText += DecodeBytes(m_pendingBytes, CodePage ? CodePage() : 1252);
    m_pendingBytes.clear();
}

void TRTFParser::ReportText()
{
    FlushBytes();
    // Empty text is never reported, and the buffer is cleared either way.
    if (!m_pendingText.isEmpty() && OnText)
        OnText(*this, m_pendingText);
    m_pendingText.clear();
}
