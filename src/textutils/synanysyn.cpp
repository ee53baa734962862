#include "textutils/synanysyn.h"

#include "core/text.h"

#include <cctype>

#include <QFile>
#include <algorithm>

namespace vorn {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }
// ASCII only: a lowercase letter minus 32 is its uppercase form, so 'q' becomes 'Q'; every other
// byte, non-ASCII included, is returned as is.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

} // namespace

// Only continues a name: the table starts identifiers at a letter or '_', so "-x" is not a name.
// After that, "a-b?" is read as one identifier token.
bool TSynAnySyn::IsIdentifierChar(char c)
{
    return c == '_' || isDigit(c) || isLetter(c) || c == '-' || c == '?' || c == '!';
}

TSynAnySyn::TSynAnySyn() { buildTable(); }

// The active-dot flag decides whether scan reads ".T." and ".F." as single tokens.
void TSynAnySyn::ConfigureForProgram()
{
    SetComments(csAnsiStyle | csCStyle);
    SetStringDelim(sdSingleQuote | sdDoubleQuote);
    SetDetectPreprocessor(false);
    SetMarkup(false);
    SetEntity(true);
    SetDollarVariables(true);
    SetActiveDot(true);
}

// Trims, uppercases and drops empty entries, then sorts and removes duplicates. For example, {"
// if", "IF", ""} becomes {"IF"}. Uppercase is needed because identifier() uppercases the scanned
// word before looking it up.
QStringList TSynAnySyn::normalizedList(const QStringList &words)
{
    QStringList out;
    for (const QString &w : words) {
        const QString u = w.trimmed().toUpper();
        if (!u.isEmpty())
            out << u;
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Sorted again as UTF-8 bytes: contains() searches by byte order, which can differ from the
// QString order for non-ASCII words.
std::vector<std::string> TSynAnySyn::lookupList(const QStringList &words)
{
    std::vector<std::string> out;
    out.reserve(words.size());
    for (const QString &w : words)
        out.push_back(w.toUtf8().toStdString());
    std::sort(out.begin(), out.end());
    return out;
}

// Keeps the QString list, which CopyListsFrom reads, next to the byte list used for lookups. It
// refreshes the longest length so identifier() can skip lookups for longer words.
void TSynAnySyn::SetKeyWords(const QStringList &words)
{
    m_keyWords = normalizedList(words);
    m_keyLookup = lookupList(m_keyWords);
    updateLongestWord();
}

void TSynAnySyn::SetConstants(const QStringList &words)
{
    m_constants = normalizedList(words);
    m_constantLookup = lookupList(m_constants);
    updateLongestWord();
}

void TSynAnySyn::SetObjects(const QStringList &words)
{
    m_objects = normalizedList(words);
    m_objectLookup = lookupList(m_objects);
    updateLongestWord();
}

// Goes through the setters, so the copies are normalized again and the longest word is recomputed.
void TSynAnySyn::CopyListsFrom(const TSynAnySyn &master)
{
    SetKeyWords(master.m_keyWords);
    SetConstants(master.m_constants);
    SetObjects(master.m_objects);
}

// Returns false and leaves the lists alone for an empty name, a missing file or a failed read. On
// success all three lists are replaced, and a section absent from the file leaves its list empty.
bool TSynAnySyn::LoadKeywordFile(const QString &fileName)
{
    DecodedText decoded;
    if (fileName.isEmpty() || !QFile::exists(fileName) || !ReadTextFile(fileName, decoded))
        return false;
    QStringList keys, constants, objects;
    QString header;
    for (const QString &raw : NormalizeLineEnds(decoded.text, LineEnd::Lf).split(u'\n')) {
        if (raw.trimmed().isEmpty())
            continue;
        // Only a line whose very first character is '[' is a header; an indented "[commands]" is
        // taken as a word. Words before any header, or under an unknown one, are dropped.
        if (raw.startsWith(u'[')) {
            header = raw.trimmed().toLower();
            continue;
        }
        const QString word = raw.trimmed().toUpper();
        if (header == QLatin1String("[commands]"))
            keys << word;
        else if (header == QLatin1String("[constants]"))
            constants << word;
        else if (header == QLatin1String("[functions]"))
            objects << word;
    }
    SetKeyWords(keys);
    SetConstants(constants);
    SetObjects(objects);
    return true;
}

void TSynAnySyn::SetStringDelim(unsigned delimiters)
{
    // The table is rebuilt only when the delimiters really change.
    if (delimiters == m_stringDelim)
        return;
    m_stringDelim = delimiters;
    buildTable();
}

// Copies the entity, dollar, markup and comment-style settings into m_table* fields that scan
// reads. It also classifies each byte value once. Byte 0, DEL, every byte of 128 and above, and
// unlisted punctuation such as ')' get Other.
void TSynAnySyn::buildTable()
{
    m_tableEntity = m_entity;
    m_tableDollar = m_dollarVariables;
    m_tableMarkup = m_markup;
    m_tableCStyle = (m_comments & csCStyle) != 0;
    m_tableVBStyle = (m_comments & csVBStyle) != 0;
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        Routine r = Routine::Other;
        if (i == 10)
            r = Routine::LineFeed;
        else if (i == 13)
            r = Routine::CarriageReturn;
        else if ((i >= 1 && i <= 9) || i == 11 || i == 12 || (i >= 14 && i <= 32))
            r = Routine::Space;
        else if (isLetter(c) || c == '_')
            r = Routine::Identifier;
        else if (isDigit(c))
            r = Routine::Number;
        else if (c == '"')
            r = Routine::DoubleQuote;
        else if (c == '\'')
            r = Routine::SingleQuote;
        else if (c == '#')
            r = Routine::Hash;
        else if (c == ';' || c == '(' || c == '{')
            r = Routine::Symbol;
        else if (c == '$')
            r = Routine::Dollar;
        else if (c == '&' || c == '*')
            r = Routine::Entity;
        else if (c == '/')
            r = Routine::Slash;
        else if (c == '.')
            r = Routine::Dot;
        else if (c == '<')
            r = Routine::LessThan;
        else if (c == '>')
            r = Routine::GreaterThan;
        m_table[i] = r;
    }
}

// Binary search; the list must be sorted as lookupList sorts it, by bytes.
bool TSynAnySyn::contains(const std::vector<std::string> &sorted, std::string_view word)
{
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), word,
                                     [](const std::string &a, std::string_view b) { return std::string_view(a) < b; });
    return it != sorted.end() && std::string_view(*it) == word;
}

void TSynAnySyn::updateLongestWord()
{
    // Stays 0 when all three lists are empty, and then identifier() never looks a word up.
    m_longestWord = 0;
    for (const auto *list : {&m_keyLookup, &m_constantLookup, &m_objectLookup})
        for (const std::string &w : *list)
            m_longestWord = std::max(m_longestWord, w.size());
}

void TSynAnySyn::SetLine(const QByteArray &line, int lineNumber) { SetLine(line.constData(), line.size(), lineNumber); }

// Keeps only the pointer, so the bytes must outlive the scanning. m_range is not reset, which lets
// a block comment carry over from the line before.
void TSynAnySyn::SetLine(const char *data, qsizetype length, int lineNumber)
{
    m_line = data;
    m_length = length;
    m_run = 0;
    m_lineNumber = lineNumber;
    Next();
}

QByteArray TSynAnySyn::GetToken() const { return QByteArray(m_line + m_tokenStart, m_run - m_tokenStart); }

void TSynAnySyn::Next()
{
    m_tokenStart = m_run;
    if (m_range == TSynRange::BlockComment)
        blockCommentContinuation();
    else
        scan();
}

void TSynAnySyn::blockCommentContinuation()
{
    if (atEnd(m_run)) {
        m_tokenKind = tkNull;
        return;
    }
    const char c = at(m_run);
    if (c == '\n') {
        ++m_run;
        m_tokenKind = tkSpace;
        return;
    }
    if (c == '\r') {
        ++m_run;
        if (at(m_run) == '\n' && !atEnd(m_run))
            ++m_run;
        m_tokenKind = tkSpace;
        return;
    }
    m_tokenKind = tkComment;
    while (!atEnd(m_run)) {
        if (at(m_run) == '*' && at(m_run + 1) == '/' && !atEnd(m_run + 1)) {
            m_run += 2;
            m_range = TSynRange::Normal;
            return;
        }
        if (at(m_run) == '\n' || at(m_run) == '\r')
            return; // the line end is a token of its own
        ++m_run;
    }
}

void TSynAnySyn::scan()
{
    if (atEnd(m_run)) {
        m_tokenKind = tkNull;
        return;
    }
    const char c = at(m_run);
    switch (m_table[static_cast<unsigned char>(c)]) {
    case Routine::Null:
    case Routine::Other:
        // A NUL inside a line is an ordinary character.
        ++m_run;
        m_tokenKind = tkUnknown;
        return;
    case Routine::LineFeed:
        ++m_run;
        m_tokenKind = tkSpace;
        return;
    case Routine::CarriageReturn:
        ++m_run;
        if (!atEnd(m_run) && at(m_run) == '\n')
            ++m_run;
        m_tokenKind = tkSpace;
        return;
    case Routine::Space: {
        auto isSpace = [](unsigned char ch) { return (ch >= 1 && ch <= 9) || ch == 11 || ch == 12 || (ch >= 14 && ch <= 32); };
        while (!atEnd(m_run) && isSpace(static_cast<unsigned char>(at(m_run))))
            ++m_run;
        m_tokenKind = tkSpace;
        return;
    }
    case Routine::Identifier: identifier(); return;
    case Routine::Number: number(); return;
    case Routine::DoubleQuote:
        if (m_stringDelim & sdDoubleQuote) {
            string('"');
        } else {
            ++m_run;
            m_tokenKind = tkUnknown;
        }
        return;
    case Routine::SingleQuote:
        if (m_tableVBStyle) {
            // In VB style a single quote comments out everything to the end of the data.
            m_run = m_length;
            m_tokenKind = tkComment;
        } else if (m_stringDelim & sdSingleQuote) {
            string('\'');
        } else {
            ++m_run;
            m_tokenKind = tkUnknown;
        }
        return;
    case Routine::Hash:
        // '#' and the letters and digits after it form one constant, such as "#define" or "#1".
        ++m_run;
        while (!atEnd(m_run) && (isLetter(at(m_run)) || isDigit(at(m_run))))
            ++m_run;
        m_tokenKind = tkConstant;
        return;
    case Routine::Symbol:
        ++m_run;
        m_tokenKind = tkSymbol;
        return;
    case Routine::Dollar:
        ++m_run;
        // With dollar variables, "$name_1" is a variable; otherwise "$1F" is read as a hex number.
        if (m_tableDollar) {
            while (!atEnd(m_run) && (isLetter(at(m_run)) || isDigit(at(m_run)) || at(m_run) == '_'))
                ++m_run;
            m_tokenKind = tkVariable;
        } else {
            while (!atEnd(m_run) && isHexDigit(at(m_run)))
                ++m_run;
            m_tokenKind = tkNumber;
        }
        return;
    case Routine::Entity:
        // With entity on, '&' and '*' are single unknown characters; otherwise clipperComment
        // decides.
        if (m_tableEntity) {
            ++m_run;
            m_tokenKind = tkUnknown;
        } else {
            clipperComment(c);
        }
        return;
    case Routine::Slash: slash(); return;
    case Routine::Dot:
        // Only three-character logicals are one tkDot token: in "x := .t." the ".t." is one token,
        // while ".AND." starts with a plain '.' symbol.
        if (m_activeDot && !atEnd(m_run + 2) && at(m_run + 2) == '.' &&
            (at(m_run + 1) == 'T' || at(m_run + 1) == 'F' || at(m_run + 1) == 't' || at(m_run + 1) == 'f')) {
            m_run += 3;
            m_tokenKind = tkDot;
        } else {
            ++m_run;
            m_tokenKind = tkSymbol;
        }
        return;
    case Routine::LessThan:
    case Routine::GreaterThan:
        ++m_run;
        // In markup, '<' marks the scanner as inside a tag and '>' marks it outside. That state
        // decides whether keywords and '/' read as keys.
        if (m_tableMarkup) {
            m_insideTag = c == '<';
            m_tokenKind = tkKey;
        } else {
            m_tokenKind = tkUnknown;
        }
        return;
    }
}

void TSynAnySyn::identifier()
{
    while (!atEnd(m_run) && IsIdentifierChar(at(m_run)))
        ++m_run;
    // A word is looked up only when it fits both the buffer and the longest listed word. The lists
    // are checked as keywords, then constants, then objects, so a word in two lists takes the
    // first kind.
    const size_t length = static_cast<size_t>(m_run - m_tokenStart);
    char buffer[256];
    const bool listed = length <= m_longestWord && length <= sizeof buffer;
    std::string_view word;
    if (listed) {
        for (size_t i = 0; i < length; ++i)
            buffer[i] = upper(m_line[m_tokenStart + i]);
        word = std::string_view(buffer, length);
    }
    if (listed && contains(m_keyLookup, word)) {
        m_tokenKind = (m_markup && !m_insideTag) ? tkIdentifier : tkKey;
        return;
    }
    if (listed && contains(m_constantLookup, word)) {
        m_tokenKind = tkConstant;
        return;
    }
    if (listed && contains(m_objectLookup, word)) {
        m_tokenKind = tkObject;
        return;
    }
    // A name followed by "(", directly or after one or two blanks or tabs,
    // is a call: the token takes the blanks too.
    qsizetype k = m_run;
    // Listed words never reach this test, so a keyword followed by "(" stays a key. The test looks
    // at the position right after the name and up to two blanks further. For example, "Total ("
    // becomes one variable token "Total ", while "Total   (" with three blanks stays an
    // identifier.
    for (int blanks = 0; blanks <= 2; ++blanks) {
        if (!atEnd(k) && at(k) == '(') {
            m_run = k;
            m_tokenKind = tkVariable;
            return;
        }
        if (atEnd(k) || !isBlankOrTab(at(k)))
            break;
        ++k;
    }
    m_tokenKind = tkIdentifier;
}

// Takes digits, E, e and dots, but stops before "..", so "1..5" yields "1". An 'x' switches to hex
// digits and ends the number, so "0x1F" is one token.
void TSynAnySyn::number()
{
    while (!atEnd(m_run)) {
        const char c = at(m_run);
        if (c == '.' && !atEnd(m_run + 1) && at(m_run + 1) == '.')
            break;
        if (c == 'x') {
            ++m_run;
            while (!atEnd(m_run) && isHexDigit(at(m_run)))
                ++m_run;
            break;
        }
        if (!(isDigit(c) || c == 'E' || c == 'e' || c == '.'))
            break;
        ++m_run;
    }
    m_tokenKind = tkNumber;
}

// Triple quotes open the string: the two extra quotes are skipped before scanning for the closing
// one. For example, `""` has no third quote, so it is a two-character empty string. A string with
// no closing quote runs to the end of the data.
void TSynAnySyn::string(char quote)
{
    if (!atEnd(m_run + 2) && at(m_run + 1) == quote && at(m_run + 2) == quote)
        m_run += 2;
    ++m_run;
    while (!atEnd(m_run) && at(m_run) != quote)
        ++m_run;
    if (!atEnd(m_run))
        ++m_run;
    m_tokenKind = tkString;
}

void TSynAnySyn::slash()
{
    if (!atEnd(m_run + 1) && at(m_run + 1) == '/') {
        m_run = m_length;
        m_tokenKind = tkComment;
        return;
    }
    if (!atEnd(m_run + 1) && at(m_run + 1) == '*' && m_tableCStyle) {
        m_tokenKind = tkComment;
        // The "*" of "/*" may also be the start of "*/".
        qsizetype k = m_run + 1;
        while (!atEnd(k)) {
            if (at(k) == '*' && !atEnd(k + 1) && at(k + 1) == '/') {
                m_run = k + 2;
                m_range = TSynRange::Normal;
                return;
            }
            ++k;
        }
        m_run = m_length;
        m_range = TSynRange::BlockComment;
        return;
    }
    ++m_run;
    m_tokenKind = (m_markup && m_insideTag) ? tkKey : tkSymbol;
}

// "&&" comments out the rest of the data, while a lone '&' is an unknown character. '*' is a
// comment only when blanks or tabs alone precede it from the start of the data: "  * note" is a
// comment, but in "a * b" the '*' is an unknown character.
void TSynAnySyn::clipperComment(char c)
{
    if (c == '&') {
        if (!atEnd(m_run + 1) && at(m_run + 1) == '&') {
            m_run = m_length;
            m_tokenKind = tkComment;
        } else {
            ++m_run;
            m_tokenKind = tkUnknown;
        }
        return;
    }
    for (qsizetype k = 0; k < m_run; ++k) {
        if (!isBlankOrTab(at(k))) {
            ++m_run;
            m_tokenKind = tkUnknown;
            return;
        }
    }
    m_run = m_length;
    m_tokenKind = tkComment;
}

TTextBlockMark TextBlockMark(const char *line, qsizetype length)
{
    qsizetype i = 0;
    const auto blanks = [&] {
        const qsizetype from = i;
        while (i < length && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        return i > from;
    };
    // The word at i, when it is `word` (any case) and ends there.
    const auto word = [&](std::string_view w) {
        if (length - i < qsizetype(w.size()))
            return false;
        for (size_t k = 0; k < w.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(line[i + qsizetype(k)])) != w[k])
                return false;
        const qsizetype end = i + qsizetype(w.size());
        if (end < length && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
            return false;
        i = end;
        return true;
    };
    blanks();
    if (i >= length || line[i] != '#')
        return TTextBlockMark::None;
    ++i;
    blanks();
    if (!word("pragma") || !blanks())
        return TTextBlockMark::None;
    if (word("__endtext"))
        return TTextBlockMark::Closes;
    for (std::string_view opener : {"__text", "__stream", "__cstream"})
        if (word(opener))
            return TTextBlockMark::Opens;
    return TTextBlockMark::None;
}

// Reuses the member vector, so the next Tokenize call overwrites the returned tokens. Tokens hold
// a kind, a start offset and a length, not the text.
const std::vector<TSynAnySyn::Token> &TSynAnySyn::Tokenize(const QByteArray &line, TSynRange range)
{
    std::vector<Token> &out = m_tokens;
    out.clear();
    Begin(line.constData(), line.size(), range);
    Token token;
    while (ReadToken(token))
        out.push_back(token);
    return out;
}

void TSynAnySyn::Begin(const char *data, qsizetype length, TSynRange range)
{
    // The caller passes the range the previous line ended in; the inside-tag state always starts
    // cleared.
    m_range = range;
    m_insideTag = false;
    SetLine(data, length);
}

// Begin has already read the first token. Each call hands out the current token and then scans the
// next, until GetEol reports the end.
bool TSynAnySyn::ReadToken(Token &token)
{
    if (GetEol())
        return false;
    token = {m_tokenKind, m_tokenStart, m_run - m_tokenStart};
    Next();
    return true;
}

} // namespace vorn
