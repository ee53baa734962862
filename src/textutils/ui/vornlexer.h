#pragma once
// The code editor's lexer: styles the text QScintilla asks for with the
// configurable highlighter, keeping each line's end state (inside a block
// comment or not, inside a block of text or not) in the document, so an
// edit that opens or closes a block comment or a text block restyles every
// line it changes, and no more. The lines of a text block ("#pragma
// __cstream" to "#pragma __endtext" and their kin) are text, coloured as
// strings. A line is styled up
// to its first kStyledLineLimit characters; the rest is plain text (a
// minified or generated line of megabytes would cost seconds a key).

#include "textutils/synanysyn.h"

#include <Qsci/qscilexercustom.h>
#include <string>

namespace vorn {

class TVornLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    explicit TVornLexer(QObject *parent = nullptr);

    static constexpr qsizetype kStyledLineLimit = 10000;

    const char *language() const override { return "Custom Highlighter"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;
    const char *wordCharacters() const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    QColor defaultPaper(int style) const override;

    TSynAnySyn &Highlighter() { return m_syn; }

private:
    // A line's state: the highlighter's range in the low bits, and whether
    // the next line is inside a text block.
    static constexpr long kRangeState = 0xFF;
    static constexpr long kTextBlockState = 0x100;
    TSynAnySyn m_syn;
    QByteArray m_wordChars;
    std::string m_styles;
};

} // namespace vorn
