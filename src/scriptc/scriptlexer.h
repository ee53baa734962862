#pragma once
// Splits one build-script file (bytes) into tokens. Comments (//, &&,
// /* */, and * or NOTE at the start of a line) are dropped; a ";" at the end
// of a line joins the next line, elsewhere it ends a statement like a line
// end. A "#" first on a line hands the whole line over as a directive (with
// a /* comment that closes on a later line, or a ";" continuation, the
// lines it spans).

#include "scriptc/scriptdiagnostic.h"

#include <QByteArray>
#include <QList>

namespace vorn::scriptc {

enum class TTokKind {
    End,       // end of the file
    Eol,       // end of a statement
    Ident,     // Text as written
    Number,    // Text as written
    String,    // Text: the bytes between the quotes
    Logical,   // Text: "T" or "F"
    Op,        // Text: the operator, ".AND." / ".OR." / ".NOT." upper-cased
    Directive, // Text: the line after the "#"
};

struct TToken
{
    TTokKind Kind = TTokKind::End;
    QByteArray Text;
    int Line = 0;
    int File = 0; // index into the compilation's file table
    // Names of the #defines this token came out of: they do not expand again.
    QList<QByteArray> Hidden;

    bool IsOp(const char *op) const { return Kind == TTokKind::Op && Text == op; }
    bool IsEnd() const { return Kind == TTokKind::Eol || Kind == TTokKind::End; }
};

class TScriptLexer
{
public:
    using ErrorHandler = std::function<void(int code, int line, const QString &text)>;

    // `fragment`: the text is the rest of a directive line, never the start
    // of a line (no directives or line-start comments inside).
    TScriptLexer(const QByteArray &source, int file, ErrorHandler onError, int firstLine = 1, bool fragment = false);

    TToken Next();
    int Line() const { return m_line; }
    // Skips the lines after "#pragma begindump" up to "#pragma enddump".
    void SkipDump();

    // Whether an identifier, first in its statement, is a keyword that an
    // expression follows (so "[" after it opens a text).
    static bool TakesExpression(const QByteArray &word);

private:
    int Peek(int ahead = 0) const;
    void SkipBlockComment();
    void SkipToLineEnd();
    QByteArray ReadDirective();
    bool RestOfLineIsBlank(qsizetype from) const;
    TToken Make(TTokKind kind, QByteArray text, int line) const;
    TToken ReadString(char close, int line);
    TToken ReadNumber(int line);
    bool OperandExpected() const;

    QByteArray m_src;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_file = 0;
    ErrorHandler m_onError;
    bool m_lineStart = true;
    // The previous token of the current statement, for "[" and for keywords.
    TTokKind m_prevKind = TTokKind::Eol;
    QByteArray m_prevText;
    int m_tokensInStatement = 0;
};

} // namespace vorn::scriptc
