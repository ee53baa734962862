/*
 * Maps the accepted instruction names to their numbers and back, from one table that pairs each
 * accepted name with its enumeration value. OpcodeNumber upper-cases the name and looks it up in a
 * hash built once from that table. OpcodeName scans the same table in order. Any name or number
 * the table leaves out gets -1 or an empty name.
 */
#include "script/pcode.h"

#include <QHash>

namespace vorn::pcode {

namespace {

// One row of the table: the upper-case name, which is what the hash lookup expects, and its
// enumeration value.
struct Entry
{
    const char *name;
    int number;
};

// The instructions a build script may contain; the rest of the enumeration
// (locals, statics, code blocks, macros, objects, sequences, ...) has no
// meaning in this machine.
constexpr Entry kAccepted[] = {
    {"HB_P_AND", AND},
    {"HB_P_ARRAYPUSH", ARRAYPUSH},
    {"HB_P_ARRAYPOP", ARRAYPOP},
    {"HB_P_ARRAYGEN", ARRAYGEN},
    {"HB_P_EQUAL", EQUAL},
    {"HB_P_ENDPROC", ENDPROC},
    {"HB_P_EXACTLYEQUAL", EXACTLYEQUAL},
    {"HB_P_FALSE", FALSE_},
    {"HB_P_FORTEST", FORTEST},
    {"HB_P_FUNCTIONSHORT", FUNCTIONSHORT},
    {"HB_P_FRAME", FRAME},
    {"HB_P_GREATER", GREATER},
    {"HB_P_GREATEREQUAL", GREATEREQUAL},
    {"HB_P_DIVIDE", DIVIDE},
    {"HB_P_DO", DO},
    {"HB_P_DOSHORT", DOSHORT},
    {"HB_P_DUPLICATE", DUPLICATE},
    {"HB_P_INC", INC},
    {"HB_P_INSTRING", INSTRING},
    {"HB_P_JUMPNEAR", JUMPNEAR},
    {"HB_P_JUMP", JUMP},
    {"HB_P_JUMPFALSENEAR", JUMPFALSENEAR},
    {"HB_P_JUMPFALSE", JUMPFALSE},
    {"HB_P_JUMPTRUENEAR", JUMPTRUENEAR},
    {"HB_P_LESSEQUAL", LESSEQUAL},
    {"HB_P_LESS", LESS},
    {"HB_P_MACROTEXT", MACROTEXT},
    {"HB_P_MINUS", MINUS},
    {"HB_P_MODULUS", MODULUS},
    {"HB_P_MULT", MULT},
    {"HB_P_NEGATE", NEGATE},
    {"HB_P_NOT", NOT},
    {"HB_P_NOTEQUAL", NOTEQUAL},
    {"HB_P_OR", OR},
    {"HB_P_PARAMETER", PARAMETER},
    {"HB_P_PLUS", PLUS},
    {"HB_P_POP", POP},
    {"HB_P_POPVARIABLE", POPVARIABLE},
    {"HB_P_POWER", POWER},
    {"HB_P_PUSHBYTE", PUSHBYTE},
    {"HB_P_PUSHINT", PUSHINT},
    {"HB_P_PUSHMEMVAR", PUSHMEMVAR},
    {"HB_P_PUSHMEMVARREF", PUSHMEMVARREF},
    {"HB_P_PUSHNIL", PUSHNIL},
    {"HB_P_PUSHDOUBLE", PUSHDOUBLE},
    {"HB_P_PUSHSTRSHORT", PUSHSTRSHORT},
    {"HB_P_PUSHSYMNEAR", PUSHSYMNEAR},
    {"HB_P_PUSHVARIABLE", PUSHVARIABLE},
    {"HB_P_RETVALUE", RETVALUE},
    {"HB_P_SFRAME", SFRAME},
    {"HB_P_TRUE", TRUE_},
    {"HB_P_ZERO", ZERO},
    {"HB_P_ONE", ONE},
    {"HB_P_ADDINT", ADDINT},
    {"HB_P_LEFT", LEFT},
    {"HB_P_RIGHT", RIGHT},
    {"HB_P_BASELINE", BASELINE},
    {"HB_P_LINEOFFSET", LINEOFFSET},
    {"HB_P_LARGEFRAME", LARGEFRAME},
};

// Built on the first call through a function-local static, so C++ initialises it once even with
// concurrent callers. Its keys are the upper-case names from kAccepted.
const QHash<QByteArray, int> &ByName()
{
    static const QHash<QByteArray, int> table = [] {
        QHash<QByteArray, int> t;
        for (const Entry &e : kAccepted)
            t.insert(QByteArray(e.name), e.number);
        return t;
    }();
    return table;
}

} // namespace

// The upper-casing lets any letter case match: "hb_p_plus" becomes "HB_P_PLUS" and gives PLUS
// (72). A name left out of kAccepted gives -1.
int OpcodeNumber(const QByteArray &name) { return ByName().value(name.toUpper(), -1); }

// A linear scan over the table, used for naming an instruction in messages. An unlisted number
// such as 3 gives the empty name.
QByteArray OpcodeName(int number)
{
    for (const Entry &e : kAccepted)
        if (e.number == number)
            return QByteArray(e.name);
    return {};
}

} // namespace vorn::pcode
