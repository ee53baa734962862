#pragma once
// The language server's answers that walk the code model beyond one name:
// the semantic colours of a file, who calls a routine and whom it calls,
// the parents and children of a class, the quick fixes of the compiler's
// warnings, the nested selections around a place, the parameter names at
// calls and the reference counts above routines.
//
// Places go out as the protocol counts them (0-based lines, UTF-16
// columns); the model's are 1-based lines and UTF-8 byte columns, turned
// with the line's text.

#include "codemodel/codemodel.h"
#include "codemodel/quickfixes.h"
#include "lsp/lspdocuments.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <vector>

namespace vorn {

// The text of line `line` (0-based) of a file, as the editor or the disk has it.
using TLspFileLineText = std::function<QString(const QString &path, int line)>;

// The token types and modifiers semantic tokens are told in.
QJsonObject LspSemanticTokensLegend();
// The semantic tokens of a file (the protocol's packed numbers): routines,
// classes, members, variables by their scope, parameters, and the rules
// (#define, #command) where they are declared and where a #define's name
// is written.
std::vector<int> LspSemanticTokens(const TCodeModelSnapshot &snapshot, const TFileModel &model, const QString &text);
// The edits that make `after` of `before`: one replacement of what lies
// between their common start and end (none when they are equal).
QJsonArray LspSemanticTokensEdits(const std::vector<int> &before, const std::vector<int> &after);

// Call hierarchy: the routine declared or called at a place, and the
// calls into and out of the routine an item names (by its selection
// range's start). Only the project's own routines are items.
QJsonArray LspPrepareCallHierarchy(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition position,
                                   const TLspFileLineText &lineOf);
QJsonArray LspIncomingCalls(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition itemStart,
                            const TLspFileLineText &lineOf);
QJsonArray LspOutgoingCalls(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition itemStart,
                            const TLspFileLineText &lineOf);

// Type hierarchy of the project's classes: the class named at a place, the
// classes it inherits from (INHERIT/FROM) and those that inherit from it.
QJsonArray LspPrepareTypeHierarchy(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition position,
                                   const TLspFileLineText &lineOf);
QJsonArray LspSupertypes(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition itemStart,
                         const TLspFileLineText &lineOf);
QJsonArray LspSubtypes(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition itemStart,
                       const TLspFileLineText &lineOf);

// The code actions of codemodel/quickfixes.h for a place or selection, each
// with its WorkspaceEdit (or why it is disabled).
QJsonArray LspCodeActions(const TCodeModelSnapshot &snapshot, const TQuickFixRequest &request);

// For each place: the word there, then each expression, statement, block
// and routine around it, the innermost first (a SelectionRange chain).
QJsonArray LspSelectionRanges(const TSyntaxTree &tree, const QString &text, const std::vector<TLspPosition> &positions);

// The names of the parameters at the arguments of calls of the project's
// functions on lines `firstLine`..`lastLine` (0-based); an argument that
// is a variable of the parameter's name goes without.
QJsonArray LspInlayHints(const TCodeModelSnapshot &snapshot, const TSyntaxTree &tree, const QString &path,
                         const QString &text, int firstLine, int lastLine);

// A lens above each routine of the file with the count of its references.
QJsonArray LspCodeLenses(const TCodeModelSnapshot &snapshot, const QString &path, const QString &text);

} // namespace vorn
