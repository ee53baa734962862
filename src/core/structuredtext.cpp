/*
 * Scans attribute-only markup in one pass. Each quoted value goes to the attribute handler, and
 * each element boundary goes to the element handler. Scanner::run walks the characters, skips
 * markup and block comments, and dispatches on quotes, tags, '>' and letters. The current element
 * and the pending attribute name are shared state: start tags and attribute names set them, values
 * consume them, and '>' flushes them. Errors are thrown as VornError by fail and caught in
 * ReadStructuredText, which shows them through the prompt and returns false.
 */
#include "core/structuredtext.h"

#include <QCoreApplication>
#include "core/error.h"
#include "core/userprompt.h"

namespace vorn {

QString StructuredTextErrorText(int code)
{
    switch (code) {
    case 0: return QCoreApplication::translate("StructuredText", "Nenhum objeto válido especificado para esta propriedade");
    case 1: return QCoreApplication::translate("StructuredText", "Valor definido, mas nenhuma propriedade informada");
    case 2: return QCoreApplication::translate("StructuredText", "Sintaxe incorreta especificada no arquivo XML");
    case 3: return QCoreApplication::translate("StructuredText", "Caractere nulo no texto (um arquivo UTF-16 ou binário não é lido; grave-o como UTF-8)");
    case 4: return QCoreApplication::translate("StructuredText", "Valor sem as aspas de fechamento: o arquivo termina no meio dele");
    default: return QCoreApplication::translate("StructuredText", "Erro desconhecido!");
    }
}

QString StructuredTextErrorAt(const QString &fileName, int line, const QString &text)
{
    const QString where = QCoreApplication::translate("StructuredText", "[Lin:%1] %2").arg(line).arg(text);
    return fileName.isEmpty() ? where : fileName + QStringLiteral(": ") + where;
}

namespace {

bool isTagNameChar(QChar c) { return c == u':' || (c >= u'@' && c <= u'z'); }
bool isClosingNameChar(QChar c) { return c >= u'@' && c <= u'z'; }
bool isLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

class Scanner
{
public:
    Scanner(const QString &input, const ElementHandler &onElement, const AttributeHandler &onAttribute)
        : m_length(input.size()), m_onElement(onElement), m_onAttribute(onAttribute)
    {
        // The input gets a fixed tail (16 blanks, a NUL, 17 blanks): look-ahead
        // past the end sees blanks, and an unterminated value or name stops
        // at the NUL. Every access is still bounds-checked.
        m_text = input + QString(16, u' ') + QChar(0) + QString(17, u' ');
    }

    bool run()
    {
        // After each dispatch the loop advances by one. Each reader therefore returns the index of
        // the last character it consumed.
        qsizetype i = 0;
        while (i < m_length) {
            // Lines are counted before any check, so a failure at this character reports its own
            // line.
            countLinesTo(i);
            const QChar c = at(i);
            // The loop stops at m_length, so only a NUL inside the caller's text is met here,
            // never the one in the padding.
            if (c == QChar(0))
                fail(3);
            if (m_comment == Comment::Markup) {
                // "-->" ends the comment: a '>' with two dashes before it. reset also drops any
                // pending attribute name.
                if (c == u'>' && at(i - 1) == u'-' && at(i - 2) == u'-')
                    reset();
                ++i;
                continue;
            }
            if (m_comment == Comment::Block) {
                if (c == u'/' && at(i - 1) == u'*')
                    reset();
                ++i;
                continue;
            }
            // "<!--" enters comment mode. No element or attribute state changes until the comment
            // ends.
            if (c == u'<' && at(i + 1) == u'!' && at(i + 2) == u'-' && at(i + 3) == u'-') {
                m_comment = Comment::Markup;
                ++i;
                continue;
            }
            if (c == u'/' && at(i + 1) == u'*') {
                m_comment = Comment::Block;
                ++i;
                continue;
            }
            if (c == u'"' || c == u'\'')
                i = readValue(i, c);
            else if (c == u'<' && at(i + 1) == u'/')
                i = readClosingTag(i);
            else if (c == u'<')
                i = readStartTag(i);
            else if (c == u'>')
                endOfTag();
            else if (isLetter(c))
                i = readAttributeName(i);
            ++i;
        }
        return m_result;
    }

private:
    enum class Comment { None, Markup, Block };

    // Positions outside the text read as NUL. For example, at(i - 2) at i = 0 never matches a
    // dash.
    QChar at(qsizetype i) const { return (i >= 0 && i < m_text.size()) ? m_text.at(i) : QChar(0); }

    // Counts the line feeds of every position up to `pos` exactly once.
    void countLinesTo(qsizetype pos)
    {
        // The clamp keeps counting inside m_text, even when pos points past the padded end.
        const qsizetype end = std::min(pos, m_text.size() - 1);
        for (; m_counted <= end; ++m_counted)
            if (m_text.at(m_counted) == u'\n')
                ++m_line;
    }

    [[noreturn]] void fail(int code) const { throw VornError(StructuredTextErrorAt(QString(), m_line, StructuredTextErrorText(code))); }

    qsizetype readValue(qsizetype quotePos, QChar quote)
    {
        // A value needs a current element (code 0) and an attribute name read before it (code 1).
        if (m_element.isEmpty())
            fail(0);
        if (m_attribute.isEmpty())
            fail(1);
        qsizetype k = quotePos + 1;
        bool doubled = false; // a quote written twice stands for one
        for (;;) {
            const QChar c = at(k);
            // Reaching m_length means the scan ran into the padding without a closing quote in the
            // input, which is code 4.
            if (k >= m_length) {
                countLinesTo(k);
                fail(4);
            }
            if (c == QChar(0)) {
                countLinesTo(k);
                fail(3);
            }
            // Trace with the input "x""": the pair at positions 2 and 3 is skipped, the quote at 4
            // closes, and the raw text x"" is delivered as x".
            if (c == quote && at(k + 1) == quote) {
                doubled = true;
                k += 2;
                continue;
            }
            if (c == quote)
                break;
            ++k;
        }
        // Taken in one piece (a project's thousands of values were built a
        // character at a time); the pairs, read from the left, become one.
        QString value = m_text.mid(quotePos + 1, k - quotePos - 1);
        if (doubled)
            value.replace(QString(2, quote), QString(quote));
        countLinesTo(k);
        if (m_onAttribute)
            m_onAttribute(m_line, m_element, m_attribute, value);
        // Clearing the name lets the next attribute start. A second name with no value between
        // them fails with code 2 in readAttributeName.
        m_attribute.clear();
        m_valueRead = true;
        // This becomes true at the first delivered value. run returns it, so a text with no values
        // gives false without any error.
        m_result = true;
        return k; // the closing quote, consumed by the caller's advance
    }

    qsizetype readClosingTag(qsizetype pos)
    {
        qsizetype k = pos + 2;
        // Unlike a start tag, a closing name takes no ':' and keeps its case.
        while (k < m_text.size() && isClosingNameChar(at(k)))
            ++k;
        m_element = m_text.mid(pos + 2, k - pos - 2);
        // The closing tag is reported at once with closing = true. Clearing m_valueRead keeps the
        // '>' that follows from sending a second element event.
        m_valueRead = false;
        countLinesTo(k);
        if (m_onElement)
            m_onElement(m_line, m_element, true);
        return k; // the character after the name is consumed
    }

    qsizetype readStartTag(qsizetype pos)
    {
        qsizetype k = pos + 1;
        while (k < m_text.size() && isTagNameChar(at(k)))
            ++k;
        const QString name = m_text.mid(pos + 1, k - pos - 1);
        // An option tag leaves m_element as it was, so its attributes arrive under the enclosing
        // element's name.
        const bool isOption = name.compare(QLatin1String("option"), Qt::CaseInsensitive) == 0;
        // Leaving an option for another start tag first reports the enclosing element, if it got a
        // value, and clears the pending name.
        if (m_inOption && !isOption)
            flush();
        m_inOption = isOption;
        if (!isOption) {
            m_valueRead = false;
            m_element = name;
        }
        m_element = m_element.toLower();
        countLinesTo(k);
        return k;
    }

    void endOfTag()
    {
        // Outside an option, '>' ends the element: flush reports it and clears state. Inside an
        // option, each '>' reports the enclosing element again and keeps the state.
        if (!m_inOption)
            flush();
        else if (m_onElement)
            m_onElement(m_line, m_element, false);
    }

    qsizetype readAttributeName(qsizetype pos)
    {
        // Letters outside any element, such as text before the first tag, are stepped over one at
        // a time.
        if (m_element.isEmpty())
            return pos;
        if (!m_attribute.isEmpty())
            fail(2);
        qsizetype k = pos;
        // Everything up to '=' belongs to the name, blanks included. For example, a b="x" gives
        // the name "a b".
        while (k < m_text.size() && at(k) != u'=' && at(k) != QChar(0))
            ++k;
        m_attribute = m_text.mid(pos, k - pos).toLower();
        countLinesTo(k);
        return k; // the '=' is skipped by the caller's advance
    }

    void flush()
    {
        // An element is reported only when at least one value was read since it began.
        if (m_valueRead && m_onElement)
            m_onElement(m_line, m_element, false);
        reset();
        m_valueRead = false;
    }

    void reset()
    {
        m_comment = Comment::None;
        m_attribute.clear();
    }

    QString m_text;
    const qsizetype m_length;
    // The handlers are held by reference, so they must outlive the Scanner. ReadStructuredText
    // builds it on its stack from its own parameters.
    const ElementHandler &m_onElement;
    const AttributeHandler &m_onAttribute;
    // m_counted is the next position not yet scanned for line feeds, and m_line starts at 1.
    qsizetype m_counted = 0;
    int m_line = 1;
    QString m_element;
    QString m_attribute;
    bool m_valueRead = false;
    bool m_inOption = false;
    Comment m_comment = Comment::None;
    bool m_result = false;
};

} // namespace

bool ReadStructuredText(IUserPrompt &prompt, const QString &text, const ElementHandler &onElement,
                        const AttributeHandler &onAttribute, QString *error, const QString &fileName)
{
    Scanner scanner(text, onElement, onAttribute);
    QString message;
    try {
        // A scan without errors returns at once, with or without values. Then error is not touched
        // and nothing is shown.
        return scanner.run();
    } catch (const VornError &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    // fail builds its text without a file name, so the name is added here once.
    if (!fileName.isEmpty())
        message = fileName + QStringLiteral(": ") + message;
    if (error)
        *error = message;
    prompt.Message(message, IUserPrompt::DefaultCaption(), PromptIcon::Error, PromptButtons::Ok, PromptResult::Ok);
    return false;
}

} // namespace vorn
