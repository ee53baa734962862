/*
 * Styles a QScintilla document line by line with a configured TSynAnySyn. styleText starts at the
 * line holding `start` and resumes from the previous line's stored state. It tokenises each line,
 * or styles it whole as text inside a text block, and hands every style to Scintilla in one call.
 * Each line's end state is written back, and styling continues past `end` until a stored state
 * already matches.
 */
#include "textutils/ui/vornlexer.h"

#include <Qsci/qsciscintilla.h>
#include <QFontDatabase>

namespace vorn {

TVornLexer::TVornLexer(QObject *parent) : QsciLexerCustom(parent)
{
    // Word characters are then built from the printable ASCII range '!' to '~', so space, control
    // characters and bytes from 127 up are never in the list.
    m_syn.ConfigureForProgram();
    // Word characters for moves and double-click: everything printable
    // except "#", ":", "<" and ">".
    for (int c = '!'; c < 127; ++c)
        if (c != '#' && c != ':' && c != '<' && c != '>')
            m_wordChars += static_cast<char>(c);
}

QString TVornLexer::description(int style) const
{
    // Indexed by style number, which is the token kind, and a style outside 0 to
    // kSynTokenKindCount - 1 has no description.
    static const char *names[kSynTokenKindCount] = {
        "Comment", "Identifier", "Reserved word", "End of line", "Number", "Preprocessor", "Space",
        "String", "Symbol", "Other", "Constant", "Function", "Entity", "Call", "Logical"};
    if (style < 0 || style >= kSynTokenKindCount)
        return QString();
    return QString::fromLatin1(names[style]);
}

const char *TVornLexer::wordCharacters() const { return m_wordChars.constData(); }

QColor TVornLexer::defaultColor(int style) const
{
    switch (style) {
    case tkComment: return QColor(0x00, 0x80, 0x80);  // teal
    case tkKey: return QColor(0x80, 0x00, 0x00);      // maroon
    case tkConstant: return QColor(0x80, 0x00, 0x80); // purple
    case tkObject: return QColor(0x80, 0x80, 0x00);   // olive
    case tkVariable: return QColor(0x00, 0x80, 0x00); // green
    case tkDot: return QColor(0x80, 0x00, 0x80);      // purple
    case tkNumber: return QColor(0xFF, 0x00, 0x00);   // red
    case tkString: return QColor(0x00, 0x00, 0xFF);   // blue
    case tkEntity: return QColor(0x00, 0xFF, 0x00);   // lime
    default: return QColor(Qt::black);
    }
}

QFont TVornLexer::defaultFont(int style) const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Every style uses the system's fixed-width font, so columns line up, and comments use its
    // italic.
    if (style == tkComment)
        font.setItalic(true);
    return font;
}

QColor TVornLexer::defaultPaper(int) const { return QColor(Qt::white); }

namespace {

// The bytes of a line's first kStyledLineLimit characters (UTF-8).
long styledLength(const char *line, long length)
{
    // A line of at most the limit in bytes has at most that many characters, so only longer lines
    // need the scan below.
    if (length <= TVornLexer::kStyledLineLimit)
        return length;
    qsizetype characters = 0;
    for (long i = 0; i < length; ++i) {
        // Continuation bytes (10xxxxxx) are not counted, so the cut falls on a lead byte and never
        // splits a character: with a limit of 2, "aéb" is cut at byte 3.
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80)
            continue;
        if (characters == TVornLexer::kStyledLineLimit)
            return i;
        ++characters;
    }
    return length;
}

} // namespace

void TVornLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed || start >= end)
        return;
    long line = ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    const long lastLine = ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end - 1));
    const long before = line > 0 ? ed->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line - 1) : 0;
    TSynRange range = static_cast<TSynRange>(before & kRangeState);
    bool inText = (before & kTextBlockState) != 0;
    const long firstPos = ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    const long docLength = ed->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const long total = docLength - firstPos;
    // The pointer reaches from the first line's start to the document's end, so the loop may style
    // past `end` while line states keep changing.
    const auto *text = reinterpret_cast<const char *>(
        ed->SendScintilla(QsciScintilla::SCI_GETRANGEPOINTER, static_cast<unsigned long>(firstPos), total));
    if (!text || total <= 0)
        return;

    // Styles are gathered for the whole run and handed over in one call.
    m_styles.clear();
    long pos = 0;
    while (pos < total) {
        long lineEnd = pos;
        while (lineEnd < total && text[lineEnd] != '\n' && text[lineEnd] != '\r')
            ++lineEnd;
        // A line ends at "\r\n", a lone "\r" or a lone "\n", and `next` skips the line end; "\n\r"
        // therefore makes two line ends.
        long next = lineEnd;
        if (next < total && text[next] == '\r')
            ++next;
        if (next < total && text[next] == '\n' && (next == lineEnd || text[lineEnd] == '\r'))
            ++next;
        const TTextBlockMark mark =
            range == TSynRange::Normal ? TextBlockMark(text + pos, lineEnd - pos) : TTextBlockMark::None;
        TSynRange endRange = TSynRange::Normal;
        // The closing line of a text block takes the else branch: it is tokenised, and inText
        // turns false because its mark is not Opens.
        if (inText && mark != TTextBlockMark::Closes) {
            // A line of a text block is text, whatever it holds.
            m_styles.append(static_cast<size_t>(lineEnd - pos), static_cast<char>(tkString));
            m_styles.append(static_cast<size_t>(next - lineEnd), static_cast<char>(tkSpace));
        } else {
            const long styled = styledLength(text + pos, lineEnd - pos);
            const QByteArray bytes = QByteArray::fromRawData(text + pos, styled);
            for (const TSynAnySyn::Token &t : m_syn.Tokenize(bytes, range))
                m_styles.append(static_cast<size_t>(t.length), static_cast<char>(t.kind));
            m_styles.append(static_cast<size_t>(lineEnd - pos - styled), static_cast<char>(tkSpace));
            // Past the cut nothing is known: the next line starts afresh.
            endRange = styled < lineEnd - pos ? TSynRange::Normal : m_syn.GetRange();
            m_styles.append(static_cast<size_t>(next - lineEnd),
                            static_cast<char>(endRange == TSynRange::BlockComment ? tkComment : tkSpace));
            inText = mark == TTextBlockMark::Opens;
        }
        // The state packs the range into the low byte and the text-block flag into bit 8, and is
        // read back for the line after it.
        const long endState = static_cast<long>(endRange) | (inText ? kTextBlockState : 0);
        const long stored = ed->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line);
        if (stored != endState)
            ed->SendScintilla(QsciScintilla::SCI_SETLINESTATE, line, endState);
        pos = next;
        // Past the asked range, go on only while the end states change.
        if (line >= lastLine && stored == endState)
            break;
        range = endRange;
        ++line;
    }
    // One style byte is gathered for each document byte from firstPos on, so the styles cover the
    // styled lines exactly.
    startStyling(static_cast<int>(firstPos));
    ed->SendScintilla(QsciScintilla::SCI_SETSTYLINGEX, static_cast<unsigned long>(m_styles.size()),
                      m_styles.data());
}

} // namespace vorn
