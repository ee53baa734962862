#pragma once
// Diagnostics of the build-script compiler. Every diagnostic names the real
// file (the script or one of its include files) and the 1-based line, so the
// message list can jump to it. Printed form:
//     <file>(<line>) [Erro E0005] <text>
//     <file>(<line>) [Aviso W0002] <text>
//
// The codes are stable; scripts, tests and users may rely on them.
//
//   code   meaning
//   E0001  invalid character in the source
//   E0002  text (string) without its closing quote
//   E0003  /* comment without its closing */
//   E0004  invalid number
//   E0005  syntax error
//   E0006  block without its end (IF without ENDIF, ...)
//   E0007  block end or branch without its opening (ENDIF without IF, ...)
//   E0008  EXIT or LOOP outside a loop
//   E0009  language feature build scripts cannot use (LOCAL, code blocks, ...)
//   E0010  invalid assignment target
//   E0011  function defined twice
//   E0012  nesting too deep
//   E0013  include file not found or unreadable
//   E0014  unsupported or malformed preprocessor directive
//   E0015  #else/#endif without #ifdef, or #ifdef without #endif
//   E0016  include files nested too deeply
//   E0017  #define expansion too large or recursive
//   E0018  malformed #define or #undef
//   E0019  wrong number of arguments for a #define with parameters
//   E0020  function p-code larger than 4999 bytes
//   E0021  called function outside the first 256 symbols
//   E0022  more than 255 arguments in a call inside an expression
//   E0023  jump distance out of range
//   E0024  source line number above 65535
//   E0025  more than 65536 symbols
//   E0026  script file unreadable
//   E0027  more than 255 parameters
//   E0028  too many errors, compilation stopped
//   E0029  script too large
//   W0001  STATIC FUNCTION / STATIC PROCEDURE compiled as a public function
//   W0002  call of a name that is neither a script function nor a host function
//   W0003  script function hidden by a host function of the same name
//   W0004  #define redefined

#include <QString>
#include <functional>

namespace vorn::scriptc {

enum TDiagCode : int {
    E_InvalidChar = 1,
    E_UnterminatedString = 2,
    E_UnterminatedComment = 3,
    E_InvalidNumber = 4,
    E_Syntax = 5,
    E_UnclosedBlock = 6,
    E_UnopenedBlock = 7,
    E_LoopControl = 8,
    E_Unsupported = 9,
    E_InvalidAssignment = 10,
    E_DuplicateFunction = 11,
    E_NestingTooDeep = 12,
    E_IncludeNotFound = 13,
    E_BadDirective = 14,
    E_Conditional = 15,
    E_IncludeTooDeep = 16,
    E_DefineTooLarge = 17,
    E_BadDefine = 18,
    E_MacroArguments = 19,
    E_CodeTooLarge = 20,
    E_SymbolTooFar = 21,
    E_TooManyArguments = 22,
    E_JumpTooFar = 23,
    E_LineTooLarge = 24,
    E_TooManySymbols = 25,
    E_SourceUnreadable = 26,
    E_TooManyParameters = 27,
    E_TooManyErrors = 28,
    E_SourceTooLarge = 29,

    W_StaticFunction = 1001,
    W_UnknownFunction = 1002,
    W_HiddenFunction = 1003,
    W_Redefined = 1004,
};

struct TScriptDiagnostic
{
    QString File;
    int Line = 0;
    int Code = 0; // a TDiagCode
    QString Text;

    bool IsError() const { return Code < 1000; }
    // "E0005" or "W0002".
    QString CodeText() const;
    // "[Erro E0005]" or "[Aviso W0002]".
    QString Bracket() const;
    // "<file>(<line>) [Erro E0005] <text>".
    QString Formatted() const;
};

using TDiagnosticHandler = std::function<void(const TScriptDiagnostic &)>;

} // namespace vorn::scriptc
