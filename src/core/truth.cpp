/*
 * Reads setting texts as truth values by two fixed word lists, and computes a 32-bit identity of a
 * file name. TextToBool lower-cases and gives its default for empty text; IsMakeIncTrue
 * upper-cases and has no default, so empty text is false. FileIdOf sums position-weighted
 * upper-case codes, with a quick pass for names that are all ASCII.
 */
#include "core/truth.h"

#include "core/text.h"

#include <QStringList>

namespace vorn {

bool TextToBool(const QString &text, bool defaultValue)
{
    // Text of only spaces also gives the default; "  YES " becomes "yes", which is true.
    const QString t = text.trimmed().toLower();
    if (t.isEmpty())
        return defaultValue;
    static const QStringList truths = {QStringLiteral("true"), QStringLiteral(".t"), QStringLiteral("t"),
                                       QStringLiteral("1"),    QStringLiteral("verdadeiro"), QStringLiteral("sim"),
                                       QStringLiteral("s"),    QStringLiteral("yes"),  QStringLiteral("y")};
    return truths.contains(t);
}

bool IsMakeIncTrue(const QString &text)
{
    // The lists differ: ".T." is true here but false for TextToBool, which lower-cases it to ".t."
    // and knows only ".t".
    const QString t = text.trimmed().toUpper();
    static const QStringList truths = {QStringLiteral("T"),   QStringLiteral("TRUE"), QStringLiteral(".T."),
                                       QStringLiteral("S"),   QStringLiteral("SIM"),  QStringLiteral(".S."),
                                       QStringLiteral("1")};
    return truths.contains(t);
}

int32_t FileIdOf(const QString &fileName)
{
    // Names are nearly always ASCII, whose upper case needs no tables (a
    // project's load takes the identity of every file, more than once).
    uint32_t asciiSum = 0;
    qsizetype n = 0;
    // Weights are the odd numbers 1, 3, 5, ...: "ab" gives 65 * 1 + 66 * 3 = 263.
    for (; n < fileName.size(); ++n) {
        char16_t c = fileName.at(n).unicode();
        if (c >= 0x80)
            break;
        if (c >= u'a' && c <= u'z')
            c -= 32;
        asciiSum += c * static_cast<uint32_t>(2 * n + 1);
    }
    if (n == fileName.size())
        return static_cast<int32_t>(asciiSum);
    // A non-ASCII character was met, so the whole name is summed again from its first character.
    const QString upper = fileName.toUpper();
    uint32_t sum = 0;
    for (qsizetype i = 0; i < upper.size(); ++i) {
        const char16_t c = upper.at(i).unicode();
        uint32_t code = c;
        // Codes 0xA0-0xFF are already those of Windows-1252; a character from 0x100 up takes its
        // one Windows-1252 byte when it has one (the euro sign, 0x20AC, counts as 0x80), else
        // keeps its UTF-16 code.
        if (c >= 0x80 && c < 0xA0) {
            code = c; // C1 controls map to themselves
        } else if (c >= 0x100) {
            bool ok = false;
            const QByteArray b = EncodeText(QString(QChar(c)), TextEncoding::Windows1252, &ok);
            if (ok && b.size() == 1)
                code = static_cast<unsigned char>(b.at(0));
        }
        sum += code * static_cast<uint32_t>(2 * i + 1);
    }
    return static_cast<int32_t>(sum);
}

} // namespace vorn
