/*
 * Answers "where is this symbol used" and "rename this symbol" from the code model's index. Both
 * fall back to the plain file search of symbolrefs when there is no model or it finds nothing.
 * FindSymbolUsesIn turns the caret's 0-based UTF-16 place into the model's 1-based line and byte
 * column, then asks References. It fills the header through Describe and turns each place back
 * into an editor place with its line's text. PlanRenameIn takes those uses, drops the C files'
 * uses and applies PlanRename's name refusals. It then checks the model's declarations of the new
 * name for a clash before AddRenameEdits builds the edits.
 */
#include "textutils/modeluses.h"

#include "codemodel/sourcetext.h"
#include "textutils/completion.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <set>

namespace vorn {

namespace {

// The text's lines, split as the edits count them.
QStringList LinesOf(const QString &text)
{
    // Lines come from TextLineStarts, so a line's index here is the one the edits and the model
    // (minus one) use.
    QStringList lines;
    const std::vector<qsizetype> starts = TextLineStarts(text);
    for (size_t i = 0; i < starts.size(); ++i) {
        const qsizetype from = starts[i];
        qsizetype to = i + 1 < starts.size() ? starts[i + 1] : text.size();
        // Both CR and LF are trimmed, so "a\r\n" yields "a" and a lone CR ending is dropped too.
        while (to > from && (text.at(to - 1) == u'\n' || text.at(to - 1) == u'\r'))
            --to;
        lines << text.mid(from, to - from);
    }
    return lines;
}

// What the uses' header says of the symbol: its scope and where it lives.
void Describe(TSymbolUses &out, const TCodeModelSnapshot &model, const QString &file, int line, int byteColumn)
{
    // Only the first declaration found decides the scope and the place shown.
    const std::vector<TSymbolInfo> declarations = model.DeclarationsAt(file, line, byteColumn);
    if (declarations.empty()) {
        // A message sent to an object: a member of whatever class has it.
        for (const TLocation &use : model.References(file, line, byteColumn))
            if (use.File == file && use.Line == line && use.Column <= byteColumn && byteColumn <= use.Column + use.Length
                && use.Kind == TUseKind::Send) {
                out.scope = TSymbolScope::Member;
                return;
            }
        out.scope = TSymbolScope::Undeclared;
        // An undeclared name's "where" is the routine it sits in, left empty at file level.
        if (const std::optional<TSymbolInfo> routine = model.RoutineAt(file, line, byteColumn))
            out.where = QString::fromUtf8(routine->Decl.Spelling);
        return;
    }
    const TSymbolInfo &d = declarations.front();
    switch (d.Decl.Kind) {
    case TDeclKind::Function: case TDeclKind::Procedure: case TDeclKind::CFunction: case TDeclKind::Class:
        out.scope = d.Decl.IsStatic ? TSymbolScope::StaticFunction : TSymbolScope::Function;
        out.where = QFileInfo(d.File).fileName();
        break;
    case TDeclKind::Method: case TDeclKind::Data: case TDeclKind::ClassData:
        out.scope = TSymbolScope::Member;
        break;
    case TDeclKind::Static:
        // A STATIC with no containing routine is the file's; one inside a routine falls through
        // and is reported like a local.
        if (d.ContainerName.isEmpty()) {
            out.scope = TSymbolScope::FileStatic;
            out.where = QFileInfo(d.File).fileName();
            break;
        }
        [[fallthrough]];
    case TDeclKind::Local: case TDeclKind::Parameter: case TDeclKind::Private: case TDeclKind::Public:
    case TDeclKind::Memvar: case TDeclKind::Field:
        out.scope = TSymbolScope::Local;
        out.where = QString::fromUtf8(d.ContainerName);
        break;
    default:
        // Any other kind, such as a #define, is shown as a function with no place.
        out.scope = TSymbolScope::Function;
        break;
    }
}

} // namespace

int ModelByteColumn(const QString &lineText, int column)
{
    // The model counts UTF-8 bytes from 1: for "ação x" and column 4, "ação" is 6 bytes, giving 7.
    // A column past the end is clamped to the line's length, and a negative one gives 1.
    return int(lineText.left(std::clamp(column, 0, int(lineText.size()))).toUtf8().size()) + 1;
}

TSymbolUses FindSymbolUsesIn(const TCodeModelSnapshot *model, const QStringList &files, const TFileTextSource &textOf,
                             const QString &file, int line, int column)
{
    if (!model)
        return FindSymbolUses(files, textOf, file, line, column);
    // Each file's text is fetched and split once per search, however many uses it holds.
    QHash<QString, QStringList> lines; // of the files read for the uses' texts
    const auto lineOf = [&](const QString &path, int index) {
        auto it = lines.find(path);
        if (it == lines.end())
            it = lines.insert(path, LinesOf(textOf(path)));
        // An index outside the file gives an empty line, not an error.
        return it->value(index);
    };
    const QString asked = lineOf(file, line);
    const QString word = WordAt(asked, std::min(column, int(asked.size())));
    const int byteColumn = ModelByteColumn(asked, column);
    // The model's lines are 1-based.
    std::vector<TLocation> found = model->References(file, line + 1, byteColumn);
    if (found.empty() || word.isEmpty())
        return FindSymbolUses(files, textOf, file, line, column);

    TSymbolUses out;
    out.name = word;
    Describe(out, *model, file, line + 1, byteColumn);
    // Files not in `files` all rank after the listed ones and are then ordered by path.
    const auto rank = [&files](const QString &path) {
        const qsizetype at = files.indexOf(path);
        return at < 0 ? files.size() : at;
    };
    std::sort(found.begin(), found.end(), [&](const TLocation &a, const TLocation &b) {
        return std::make_tuple(rank(a.File), a.File, a.Line, a.Column) < std::make_tuple(rank(b.File), b.File, b.Line, b.Column);
    });
    for (const TLocation &place : found) {
        const QString text = lineOf(place.File, place.Line - 1);
        const QByteArray utf8 = text.toUtf8();
        // A place a rule wrote counts where the name stands in the source.
        if (utf8.mid(place.Column - 1, place.Length).compare(word.toUtf8(), Qt::CaseInsensitive) != 0)
            continue;
        TSymbolUse use;
        use.file = place.File;
        use.line = place.Line - 1;
        // Utf16Column takes the 1-based byte column; subtracting one gives the editor's 0-based
        // UTF-16 column.
        use.column = Utf16Column(utf8, place.Column) - 1;
        use.length = int(word.size());
        use.kind = place.Kind == TUseKind::Declaration ? TSymbolUse::Declaration
                   : place.Kind == TUseKind::Call      ? TSymbolUse::Call
                   : place.Kind == TUseKind::Send      ? TSymbolUse::Send
                                                       : TSymbolUse::Reference;
        use.lineText = text;
        out.uses << use;
    }
    // Every place may have been skipped as written by a rule; then the file search answers
    // instead.
    if (out.uses.isEmpty())
        return FindSymbolUses(files, textOf, file, line, column);
    return out;
}

TRenamePlan PlanRenameIn(const TCodeModelSnapshot *model, const QStringList &files, const TFileTextSource &textOf,
                         const QString &file, int line, int column, const QString &newNameIn, const TLibraryFunctionLookup &library)
{
    // The line is read only when a model exists; without one the byte column is never used.
    const QString asked = model ? LinesOf(textOf(file)).value(line) : QString();
    const int byteColumn = ModelByteColumn(asked, column);
    if (!model || model->References(file, line + 1, byteColumn).empty())
        return PlanRename(files, textOf, file, line, column, newNameIn, library);
    TRenamePlan plan;
    plan.newName = newNameIn.trimmed();
    plan.uses = FindSymbolUsesIn(model, files, textOf, file, line, column);
    plan.oldName = plan.uses.name;
    // C sources name Harbour's functions in their own way (HB_FUNC( TOTAL ),
    // upper case): they are not renamed, as the files' search leaves them.
    plan.uses.uses.removeIf([](const TSymbolUse &u) { return SourceLanguageOf(u.file) == TSourceLanguage::C; });
    if (!plan.uses.error.isEmpty()) {
        plan.refusal = plan.uses.error;
        return plan;
    }
    if (RenameRefusedByName(plan, library))
        return plan;
    // A declaration of the new name that would take the symbol's uses, or
    // whose uses the renamed symbol would take.
    const auto clash = [&](const TSymbolInfo &d, const QString &what) {
        plan.refusal = QObject::tr("Já existe %1 \"%2\" em %3, linha %4.")
                           .arg(what, QString::fromUtf8(d.Decl.Spelling), QFileInfo(d.File).fileName())
                           .arg(d.Decl.NameRange.Begin.Line);
    };
    // A rename that only changes case checks no clashes.
    if (plan.newName.toUpper() != plan.oldName.toUpper()) {
        const QByteArray newName = plan.newName.toUtf8();
        const TSymbolScope scope = plan.uses.scope;
        // A member clashes only with a method or data member of the new name. A function clashes
        // only with a routine or C function of the new name.
        if (scope == TSymbolScope::Function || scope == TSymbolScope::StaticFunction || scope == TSymbolScope::Member) {
            for (const TSymbolInfo &d : model->Declarations(newName, file)) {
                const bool member = d.Decl.Kind == TDeclKind::Method || d.Decl.Kind == TDeclKind::Data || d.Decl.Kind == TDeclKind::ClassData;
                if (scope == TSymbolScope::Member && member) {
                    clash(d, QObject::tr("um método ou membro"));
                    return plan;
                }
                if (scope != TSymbolScope::Member && (IsRoutineKind(d.Decl.Kind) || d.Decl.Kind == TDeclKind::CFunction)) {
                    clash(d, QObject::tr("uma função"));
                    return plan;
                }
            }
        } else if (scope == TSymbolScope::Local || scope == TSymbolScope::FileStatic) {
            // A variable of that name where the symbol is seen: its routine's
            // and the file's.
            const std::vector<TSymbolInfo> self = model->DeclarationsAt(file, line + 1, byteColumn);
            const TFileModel *home = model->Model(file);
            const TNameId id = model->Names->Find(newName);
            if (home && id && !self.empty()) {
                // The routines to check are the declaring routine and the routine of each use in
                // this file. The -1 these give at file level is dropped, and file-level
                // declarations are matched below by Container < 0 instead.
                std::set<int> routines{self.front().Decl.Container};
                for (const TSymbolUse &u : plan.uses.uses)
                    if (u.file == file)
                        routines.insert(home->RoutineAt(0, u.line + 1, ModelByteColumn(u.lineText, u.column)));
                routines.erase(-1);
                for (const TDeclaration &d : home->Decls) {
                    // Generated declarations and kinds other than variables and parameters never
                    // clash.
                    if (d.Name != id || !(IsVariableKind(d.Kind) || d.Kind == TDeclKind::Parameter) || d.Generated)
                        continue;
                    if (d.Container < 0 || routines.count(d.Container)) {
                        TSymbolInfo info;
                        info.File = file;
                        info.Decl = d;
                        // The message names a file-level STATIC as such; any other clashing
                        // variable is "uma variável".
                        clash(info, d.Container < 0 && d.Kind == TDeclKind::Static ? QObject::tr("uma variável STATIC")
                                                                                   : QObject::tr("uma variável"));
                        return plan;
                    }
                }
            }
        }
    }
    // Reached only when no refusal or clash was found.
    AddRenameEdits(plan);
    return plan;
}

} // namespace vorn
