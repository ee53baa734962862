#pragma once
// The line reader of the symbol lists, for what the code model does not
// read (preprocessed output, .ppo); Harbour and C sources are read by the
// model (modeltags.h). It reads the lines of an xBase or C source and records
// every declaration the editor can go to or offer (functions, procedures,
// methods, C functions, HB_FUNC, #define constants and pseudo-functions,
// translation rules). Line oriented and token based: continued lines are
// joined into one statement, and declarations are known by their first
// tokens and the punctuation around the name. Nothing is evaluated; what
// matches no rule is passed over. A block comment's state is carried from
// line to line within one parse.

#include "textutils/synanysyn.h"
#include "textutils/tagitem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

namespace vorn {

class TTagList;

// The xBase abbreviation rule: `word` is the first n characters (n from the
// keyword's length down to 4) of `keyword`, ignoring case.
bool MatchesAbbrev(const QString &word, const QString &keyword);
bool MatchesAbbrev(const char *word, qsizetype length, const char *keyword);

// Which files are parsed: xBase sources (.prg, .ppo), headers (.ch, .h,
// .hpp) and C sources (.c, .cc, .cpp, .h, .hpp; these start in C mode).
struct TSourceKind
{
    bool xbase = false;
    bool header = false;
    bool c = false;
    bool Supported() const { return xbase || header || c; }
    static TSourceKind Of(const QString &fileName);
};

// The lines the parser reads: a list of them, or a file's bytes with where
// each line starts (a line is then a view of the bytes, made when it is
// read: the table costs 8 bytes a line, not a QByteArray each). The list
// or the bytes must outlive it and the parser.
class TSourceLines
{
public:
    TSourceLines(const QList<QByteArray> &lines) : m_list(&lines) {}
    // Split as SplitSourceLines splits them.
    static TSourceLines OfBytes(const QByteArray &bytes);

    qsizetype size() const { return m_list ? m_list->size() : qsizetype(m_starts.size()); }
    QByteArray operator[](qsizetype i) const;

private:
    TSourceLines() = default;
    const QList<QByteArray> *m_list = nullptr;
    const QByteArray *m_bytes = nullptr;
    std::vector<qsizetype> m_starts;
};

class TSourceParser
{
public:
    // One token of a statement: where it stands in the lines.
    struct Token
    {
        const char *text;
        int length;
        int line; // 0-based
        int start;
        QByteArray Bytes() const { return QByteArray(text, length); }
    };

    explicit TSourceParser(TSourceLines lines);
    void SetCMode(bool on) { m_cMode = on; }
    bool CMode() const { return m_cMode; }

    // Appends the tokens of the 1-based `line`; false when there is no such
    // line. `continued`: the statement goes on on the next line.
    bool ReadLineTokens(int line, std::vector<Token> &tokens, bool &continued);
    // The statement that begins at the 1-based `line`; `line` becomes its last line.
    const std::vector<Token> &ReadStatement(int &line);

    // Parses every line into `list` (items of `unitID`, `fileName`). The
    // token texts are UTF-8 when `utf8`, else Windows-1252.
    int Parse(TTagList &list, const QString &fileName, int32_t unitID, bool utf8);

private:
    // "#if", "#else", ... of a directive at the 1-based `line` (outside a
    // block comment); empty for any other line.
    QByteArray DirectiveAt(int line) const;
    // Reads the directive at `line` and the lines it continues with "\";
    // `line` becomes its last line.
    void SkipDirective(int &line);

    // Adds `token` to `tokens` unless it is the statement's and the rest of
    // the statement is passed over (see mayDeclare).
    void keep(std::vector<Token> &tokens, const Token &token);
    // Whether an xBase statement whose first tokens are these may declare
    // anything (false: the rules of Parse pass over it whatever follows).
    static bool mayDeclare(const Token &first, const Token &second);

    TSourceLines m_lines;
    TSynAnySyn m_tokenizer;
    bool m_restDropped = false;
    TSynRange m_range = TSynRange::Normal;
    int m_rangeLine = 0; // the line whose start m_range describes
    bool m_cMode = false;
    std::vector<Token> m_statement;
};

// Parses `lines` (the file's bytes, split at line ends) and adds one item
// per declaration to `list`; returns the list's count afterwards, 0 (adding
// nothing) for a file kind that is not parsed. The caller removes the
// file's old items first (TTagList::ParseFile does both).
int ParseSource(TSourceLines lines, TTagList &list, const QString &fileName, int32_t unitID, bool utf8 = true);

// The lines of a file's bytes (LF, CR LF or CR line ends); a last line end
// starts no further line.
QList<QByteArray> SplitSourceLines(const QByteArray &bytes);


} // namespace vorn
