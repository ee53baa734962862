#pragma once
// The words that open and close a block of statements, as a line starts
// with them: for answers that look at lines rather than the tree (folds of
// a text being typed, whether a selection holds whole blocks).

#include <QRegularExpression>

namespace vorn {

// IF, DO CASE, DO WHILE, WHILE, FOR, SWITCH, BEGIN SEQUENCE, WITH OBJECT.
const QRegularExpression &BlockOpenerLine();
// ENDIF, ENDCASE, ENDDO, NEXT, ENDFOR, ENDSWITCH, END SEQUENCE, ENDWITH, END.
const QRegularExpression &BlockCloserLine();

} // namespace vorn
