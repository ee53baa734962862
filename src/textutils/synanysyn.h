#pragma once
// The configurable highlighter's tokenizer: splits one line of xBase or C
// source into tokens of the kinds below, carrying a line state (inside a C
// block comment or not) from line to line. It works on the bytes of a line
// (UTF-8 or an 8-bit code page alike): names and numbers are ASCII, and
// other bytes are single "other" characters or part of strings and comments.
// The editor's lexer and the source parser both drive it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum TSynTokenKind : int {
    tkComment = 0,
    tkIdentifier = 1,
    tkKey = 2,
    tkNull = 3, // end of line
    tkNumber = 4,
    tkPreprocessor = 5,
    tkSpace = 6,
    tkString = 7,
    tkSymbol = 8,
    tkUnknown = 9,
    tkConstant = 10,
    tkObject = 11,
    tkEntity = 12,
    tkVariable = 13,
    tkDot = 14,
};
inline constexpr int kSynTokenKindCount = 15;

enum class TSynRange : int { Normal = 0, BlockComment = 1 };

// Lines that start and end a block of text in xBase source: the
// preprocessor's "#pragma __text", "__stream" and "__cstream" (what TEXT
// and its stream forms become) take the lines after them as text, up to
// "#pragma __endtext". Blanks and letter case do not matter.
enum class TTextBlockMark { None, Opens, Closes };
TTextBlockMark TextBlockMark(const char *line, qsizetype length);

class TSynAnySyn
{
public:
    enum CommentStyle : unsigned {
        csAnsiStyle = 1u << 0, csPasStyle = 1u << 1, csCStyle = 1u << 2, csClipperStyle = 1u << 3,
        csAsmStyle = 1u << 4, csBasStyle = 1u << 5, csVBStyle = 1u << 6, csPerlStyle = 1u << 7,
    };
    enum StringDelimiter : unsigned { sdSingleQuote = 1u << 0, sdDoubleQuote = 1u << 1 };

    TSynAnySyn();

    // The configuration every highlighter of the program uses, applied in
    // the program's order: the string delimiters are set before Markup,
    // Entity and DollarVariables, so the character table is built with those
    // three off ("&&" and a leading "*" are comments, "$" starts a
    // hexadecimal number).
    void ConfigureForProgram();

    // Word lists: upper case, sorted, without duplicates.
    const QStringList &KeyWords() const { return m_keyWords; }
    const QStringList &Constants() const { return m_constants; }
    const QStringList &Objects() const { return m_objects; }
    void SetKeyWords(const QStringList &words);
    void SetConstants(const QStringList &words);
    void SetObjects(const QStringList &words);
    void CopyListsFrom(const TSynAnySyn &master);
    // Reads the keyword file (sections [commands], [constants], [functions]).
    // A missing file leaves the lists as they are. True when it was read.
    bool LoadKeywordFile(const QString &fileName);

    unsigned Comments() const { return m_comments; }
    void SetComments(unsigned styles) { m_comments = styles; }
    unsigned StringDelim() const { return m_stringDelim; }
    // Rebuilds the character table when the value changes.
    void SetStringDelim(unsigned delimiters);
    bool Markup() const { return m_markup; }
    void SetMarkup(bool on) { m_markup = on; }
    bool Entity() const { return m_entity; }
    void SetEntity(bool on) { m_entity = on; }
    bool DollarVariables() const { return m_dollarVariables; }
    void SetDollarVariables(bool on) { m_dollarVariables = on; }
    bool ActiveDot() const { return m_activeDot; }
    void SetActiveDot(bool on) { m_activeDot = on; }
    bool DetectPreprocessor() const { return m_detectPreprocessor; }
    void SetDetectPreprocessor(bool on) { m_detectPreprocessor = on; }

    // Scanning: SetLine finds the first token at once; Next moves on.
    void SetLine(const QByteArray &line, int lineNumber = 0);
    void SetLine(const char *data, qsizetype length, int lineNumber = 0);
    void Next();
    bool GetEol() const { return m_tokenKind == tkNull; }
    TSynTokenKind GetTokenKind() const { return m_tokenKind; }
    qsizetype GetTokenPos() const { return m_tokenStart; }
    qsizetype GetTokenLength() const { return m_run - m_tokenStart; }
    QByteArray GetToken() const;
    TSynRange GetRange() const { return m_range; }
    void SetRange(TSynRange range) { m_range = range; }
    void ResetRange() { m_range = TSynRange::Normal; }

    struct Token
    {
        TSynTokenKind kind;
        qsizetype start;
        qsizetype length;
    };
    // All tokens of a line (without the end-of-line token), starting in
    // `range`; the range at the line's end is left in GetRange().
    // The result is reused by the next call.
    const std::vector<Token> &Tokenize(const QByteArray &line, TSynRange range);
    // The same tokens one at a time, none kept (a line of megabytes costs
    // no list): Begin, then ReadToken until it is false. `data` stays
    // valid meanwhile.
    void Begin(const char *data, qsizetype length, TSynRange range);
    bool ReadToken(Token &token);

    static bool IsIdentifierChar(char c);

private:
    enum class Routine : unsigned char {
        Null, LineFeed, CarriageReturn, Space, Identifier, Number, DoubleQuote, SingleQuote, Hash, Symbol,
        Dollar, Entity, Slash, Dot, LessThan, GreaterThan, Other
    };
    void buildTable();
    void scan();
    char at(qsizetype i) const { return (i >= 0 && i < m_length) ? m_line[i] : '\0'; }
    bool atEnd(qsizetype i) const { return i >= m_length; }
    void blockCommentContinuation();
    void identifier();
    void number();
    void string(char quote);
    void slash();
    void clipperComment(char c);
    static bool contains(const std::vector<std::string> &sorted, std::string_view word);
    static QStringList normalizedList(const QStringList &words);
    void updateLongestWord();
    static std::vector<std::string> lookupList(const QStringList &words);

    // The character table and the switches it was built with.
    Routine m_table[256];
    bool m_tableEntity = false;
    bool m_tableDollar = false;
    bool m_tableMarkup = false;
    bool m_tableCStyle = false;
    bool m_tableVBStyle = false;

    QStringList m_keyWords;
    QStringList m_constants;
    QStringList m_objects;
    std::vector<std::string> m_keyLookup;
    std::vector<std::string> m_constantLookup;
    std::vector<std::string> m_objectLookup;
    size_t m_longestWord = 0;
    std::vector<Token> m_tokens;
    unsigned m_comments = 0;
    unsigned m_stringDelim = sdSingleQuote;
    bool m_markup = false;
    bool m_entity = false;
    bool m_dollarVariables = false;
    bool m_activeDot = false;
    bool m_detectPreprocessor = false;

    const char *m_line = nullptr;
    qsizetype m_length = 0;
    qsizetype m_run = 0;
    qsizetype m_tokenStart = 0;
    TSynTokenKind m_tokenKind = tkNull;
    TSynRange m_range = TSynRange::Normal;
    bool m_insideTag = false;
    int m_lineNumber = 0;
};

} // namespace vorn
