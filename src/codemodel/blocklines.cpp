/*
 * Two case-insensitive patterns, each built once as a function-local static, match a line that
 * starts, after optional whitespace, with a block-opening or a block-closing word.
 */
#include "codemodel/blocklines.h"

namespace vorn {

const QRegularExpression &BlockOpenerLine()
{
    // The \b after each word makes "IF(" match while a name such as "IFX" does not.
    static const QRegularExpression opener(
        QStringLiteral("^\\s*(IF\\b|DO\\s+CASE\\b|DO\\s+WHILE\\b|WHILE\\b|FOR\\b|SWITCH\\b|BEGIN\\s+SEQUENCE\\b|WITH\\s+OBJECT\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return opener;
}

const QRegularExpression &BlockCloserLine()
{
    static const QRegularExpression closer(
        QStringLiteral("^\\s*(ENDIF|ENDCASE|ENDDO|NEXT|ENDFOR|ENDSWITCH|ENDSEQUENCE|END\\s*SEQUENCE|ENDWITH|END)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return closer;
}

} // namespace vorn
