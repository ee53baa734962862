#pragma once
// The formatter's reading of a Harbour source: its physical lines, each
// with its line end and the tokens on it, cut as the compiler's
// preprocessor cuts them (so a blank changed between two tokens never joins
// or splits one). Lines the formatter must leave as they are (inside a
// /* */ comment, a BEGINDUMP block, a TEXT stream, a directive's continued
// lines) are marked, not cut.

#include <QByteArray>

#include <vector>

namespace vorn {

enum class TFmtKind : unsigned char {
    Word,      // a name or keyword (bytes above 127 belong to it)
    Macro,     // &name, &name.text, name&name...: left exactly as written
    Number,    // numbers and 0d dates
    String,    // "..", '..', [..], e"..", t"..", d"..", with quotes and prefix
    Logical,   // .T. .F. .Y. .N.
    Operator,  // from the compiler's table, longest first
    Open,      // ( [ {
    Close,     // ) ] }
    Comma,
    Semicolon, // a statement separator or, last on its line, a continuation
    Comment,   // //, &&, * (first on a statement), /* .. */ on one line, NOTE ...
    Other,     // what the formatter does not know (?, \, ...)
};

struct TFmtToken
{
    TFmtKind Kind = TFmtKind::Other;
    int Start = 0;  // byte offset in the line
    int Length = 0;
    int Gap = 0;    // blanks before it on its line, as bytes
};

struct TFmtLine
{
    enum Mode : unsigned char {
        Code,      // tokens of statements
        Blank,     // nothing but blanks
        Directive, // a # line (its tokens read, never reformatted)
        Raw,       // left exactly as it stands
    };
    Mode LineMode = Code;
    qsizetype Begin = 0; // the line's bytes in the source, without its end
    qsizetype End = 0;
    QByteArray Eol;      // "\n", "\r\n" or nothing (the last line)
    std::vector<TFmtToken> Tokens;
    bool Continues = false;    // ends with a ';' that joins the next line
    bool Continued = false;    // joined to the line before
    bool Error = false;        // a string with no end or a byte no token has
    bool RawBody = false;      // Raw because it is a TEXT, dump or comment body
};

struct TFmtSource
{
    QByteArray Bytes;
    std::vector<TFmtLine> Lines;
    bool Bom = false;

    QByteArray LineText(const TFmtLine &line) const { return Bytes.mid(line.Begin, line.End - line.Begin); }
    QByteArray TokenText(const TFmtLine &line, const TFmtToken &t) const
    {
        return Bytes.mid(line.Begin + t.Start, t.Length);
    }
    const char *TokenData(const TFmtLine &line, const TFmtToken &t) const
    {
        return Bytes.constData() + line.Begin + t.Start;
    }
};

TFmtSource ReadFmtSource(const QByteArray &bytes);

} // namespace vorn
