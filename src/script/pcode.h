#pragma once
// The p-code instructions the script machine executes, numbered as in the
// xHarbour p-code enumeration. Every other instruction of that enumeration is
// refused when a function is translated.

#include <QByteArray>
#include <cstdint>

namespace vorn::pcode {

enum Opcode : uint8_t {
    AND = 0,
    ARRAYPUSH = 1,
    ARRAYPOP = 2,
    ARRAYGEN = 4,
    EQUAL = 5,
    ENDPROC = 7,
    EXACTLYEQUAL = 8,
    FALSE_ = 9,
    FORTEST = 10,
    FUNCTIONSHORT = 12,
    FRAME = 13,
    GREATER = 15,
    GREATEREQUAL = 16,
    DIVIDE = 18,
    DO = 19,
    DOSHORT = 20,
    DUPLICATE = 21,
    INC = 23,
    INSTRING = 24,
    JUMPNEAR = 25,
    JUMP = 26,
    JUMPFALSENEAR = 28,
    JUMPFALSE = 29,
    JUMPTRUENEAR = 31,
    LESSEQUAL = 34,
    LESS = 35,
    MACROTEXT = 47,
    MINUS = 49,
    MODULUS = 50,
    MULT = 65,
    NEGATE = 66,
    NOT = 68,
    NOTEQUAL = 69,
    OR = 70,
    PARAMETER = 71,
    PLUS = 72,
    POP = 73,
    POPVARIABLE = 83,
    POWER = 84,
    PUSHBYTE = 92,
    PUSHINT = 93,
    PUSHMEMVAR = 98,
    PUSHMEMVARREF = 99,
    PUSHNIL = 100,
    PUSHDOUBLE = 101,
    PUSHSTRSHORT = 106,
    PUSHSYMNEAR = 108,
    PUSHVARIABLE = 109,
    RETVALUE = 110,
    SFRAME = 116,
    TRUE_ = 120,
    ZERO = 121,
    ONE = 122,
    ADDINT = 128,
    LEFT = 129,
    RIGHT = 130,
    BASELINE = 133,
    LINEOFFSET = 134,
    LARGEFRAME = 157,
};

// Number of the accepted instruction called `name` ("HB_P_PLUS"; letter case
// ignored), or -1 when the name is unknown or refused.
int OpcodeNumber(const QByteArray &name);
// "HB_P_PLUS" for an accepted number; empty otherwise.
QByteArray OpcodeName(int number);

} // namespace vorn::pcode
