/*
 * Computes the code actions offered for a caret or selection in one file. They declare a variable
 * the compiler flagged, remove an unused LOCAL, add STATIC to a routine only its own file calls,
 * add an #include for a header that defines a word, and extract whole statements into a new STATIC
 * FUNCTION. QuickFixes wraps the request text in TTextLines, checks the requested kinds, and calls
 * each producer. Each producer appends TQuickFix values whose TTextChange edits use 0-based lines
 * and UTF-16 columns. Header indexes are built once per folder and cached under a mutex.
 * ApplyTextChanges applies such edits to a text, working from the last position back.
 */
#include "codemodel/quickfixes.h"

#include "codemodel/blocklines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <mutex>

namespace vorn {

namespace {

bool IsWordChar(char c)
{
    // Bytes at or above 0x80 count as word bytes, so the UTF-8 sequences of accented letters stay
    // inside a word.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || uchar(c) >= 0x80;
}

TTextChange Change(int line, int start, int endLine, int end, const QString &text)
{
    return {line, start, endLine, end, text};
}

// An insertion of whole lines before line `line` (0-based); past the last
// line, after it.
TTextChange InsertLines(TTextLines &lines, int line, const QString &text)
{
    if (line < lines.Count())
        return Change(line, 0, line, 0, text);
    // There is no line past the end to insert before, so the text goes after the last line's end
    // with its trailing newline moved to the front: "LOCAL x\n" becomes "\nLOCAL x".
    const int last = lines.Count() - 1;
    const int end = int(lines.Text(last).size());
    QString moved = text;
    if (moved.endsWith(u'\n'))
        moved.chop(1);
    return Change(last, end, last, end, QLatin1Char('\n') + moved);
}

QByteArray Indentation(const QByteArray &line)
{
    qsizetype n = 0;
    while (n < line.size() && (line.at(n) == ' ' || line.at(n) == '\t'))
        ++n;
    return line.left(n);
}

// The word at a byte column of a line.
QByteArray WordAt(const QByteArray &line, int column)
{
    // Reads forward from the column only, so a column in the middle of a word gives its tail, and
    // a column on a non-word byte or past the line gives an empty word.
    qsizetype start = column - 1, end = start;
    if (start < 0 || start >= line.size())
        return {};
    while (end < line.size() && IsWordChar(line.at(end)))
        ++end;
    return line.mid(start, end - start);
}

// The word around a byte column (the caret may stand at its end).
QByteArray WordAround(const QByteArray &line, int column)
{
    // The column is clamped to the line's end, so a caret just after the last character still
    // finds the word before it.
    qsizetype start = std::min<qsizetype>(column - 1, line.size()), end = start;
    while (start > 0 && IsWordChar(line.at(start - 1)))
        --start;
    while (end < line.size() && IsWordChar(line.at(end)))
        ++end;
    return line.mid(start, end - start);
}

// Where a declaration is added to a routine: the line after its header and
// the declarations that open it (1-based), and the indentation they have.
std::pair<int, QByteArray> DeclarationPlace(const TFileModel &model, int routine, TTextLines &lines)
{
    const TDeclaration &r = model.Decls[size_t(routine)];
    // last is 1-based, so it is also the 0-based index of the line below. Parameters and the
    // routine's LOCAL, STATIC, MEMVAR and FIELD declarations push it down.
    int last = r.NameRange.End.Line;
    int lastDecl = -1;
    for (const TDeclaration &d : model.Decls) {
        if (d.Container != routine || d.Generated || d.NameRange.Begin.File != 0)
            continue;
        if (d.Kind == TDeclKind::Parameter) {
            last = std::max(last, d.Range.End.Line);
        } else if (d.Kind == TDeclKind::Local || d.Kind == TDeclKind::Static || d.Kind == TDeclKind::Memvar
                   || d.Kind == TDeclKind::Field) {
            last = std::max(last, d.Range.End.Line);
            lastDecl = std::max(lastDecl, d.NameRange.Begin.Line);
        }
    }
    // A header or declaration continued with ';' goes on below.
    while (last < lines.Count() && lines.Utf8(last - 1).trimmed().endsWith(';'))
        ++last;
    QByteArray indent;
    // The indentation follows the last declaration, else the first non-blank line below the place,
    // else three spaces.
    if (lastDecl > 0) {
        indent = Indentation(lines.Utf8(lastDecl - 1));
    } else {
        for (int l = last; l < lines.Count() && indent.isEmpty(); ++l)
            if (!lines.Utf8(l).trimmed().isEmpty())
                indent = Indentation(lines.Utf8(l));
        if (indent.isEmpty())
            indent = "   ";
    }
    return {last, indent};
}

// The change that takes a declared variable out of its LOCAL list, or the
// line when it is the only one; empty when the text is not as expected.
std::vector<TTextChange> RemoveVariable(const TDeclaration &d, TTextLines &lines)
{
    const int line = d.NameRange.Begin.Line;
    // Only a declaration whose range lies in this file on its name's line is handled.
    if (d.Range.Begin.Line != line || d.Range.End.Line != line || d.Range.Begin.File != 0)
        return {};
    const QByteArray text = lines.Utf8(line - 1);
    qsizetype begin = d.Range.Begin.Column - 1, end = d.Range.End.Column - 1;
    if (begin < 0 || end > text.size() || begin >= end)
        return {};
    // Utf16Column takes a 1-based byte column, so a byte offset is turned into a 0-based UTF-16
    // column for the change.
    const auto u16 = [&](qsizetype byte) { return Utf16Column(text, int(byte) + 1) - 1; };
    qsizetype after = end;
    while (after < text.size() && (text.at(after) == ' ' || text.at(after) == '\t'))
        ++after;
    // When a comma follows, the name, the comma and the blanks after it go; "LOCAL a, b" loses "a,
    // ".
    if (after < text.size() && text.at(after) == ',') {
        ++after;
        while (after < text.size() && (text.at(after) == ' ' || text.at(after) == '\t'))
            ++after;
        return {Change(line - 1, u16(begin), line - 1, u16(after), QString())};
    }
    qsizetype before = begin;
    while (before > 0 && (text.at(before - 1) == ' ' || text.at(before - 1) == '\t'))
        --before;
    // When a comma comes before, it goes with the name; "LOCAL a, b" loses ", b".
    if (before > 0 && text.at(before - 1) == ',')
        return {Change(line - 1, u16(before - 1), line - 1, u16(end), QString())};
    // The only name: the statement goes when it is all the line holds.
    const QByteArray head = text.left(begin).trimmed().toUpper();
    QByteArray tail = text.mid(end).trimmed();
    // A trailing // or && comment does not keep the line.
    if (tail.startsWith("//") || tail.startsWith("&&"))
        tail.clear();
    // Any other text before the name, or code after it, leaves the statement as it is, and no fix
    // is offered.
    if ((head != "LOCAL" && head != "LOCA") || !tail.isEmpty())
        return {};
    // Removes the whole line, from its start to the start of the next line.
    return {Change(line - 1, 0, line, 0, QString())};
}

bool KindAsked(const QStringList &only, const QString &kind)
{
    // An empty filter asks for every kind. An entry also covers its sub-kinds: "refactor" covers
    // "refactor.extract", while "refactor.ex" does not.
    if (only.isEmpty())
        return true;
    for (const QString &o : only)
        if (kind == o || kind.startsWith(o + QLatin1Char('.')))
            return true;
    return false;
}

// ---- the compiler's diagnostics: declare, remove, make STATIC ----------------------

void WarningFixes(const TFileModel &model, TTextLines &lines, int firstLine, int lastLine, std::vector<TQuickFix> &out)
{
    // The key is the routine and the folded name, so repeated warnings of one name in a routine
    // give a single fix.
    QSet<std::pair<int, QByteArray>> declared; // one per routine and name
    for (const TCodeDiagnostic &w : model.Warnings) {
        // Warnings in included files, or outside the requested 0-based lines, are skipped.
        if (w.File != 0 || w.Line - 1 < firstLine || w.Line - 1 > lastLine)
            continue;
        const QByteArray line = lines.Utf8(w.Line - 1);
        if (w.Code == "W0001" || w.Code == "W0002") {
            const int routine = model.RoutineAt(0, w.Line, w.Column);
            const QByteArray name = WordAt(line, w.Column);
            if (routine < 0 || name.isEmpty() || declared.contains({routine, FoldName(name)}))
                continue;
            declared.insert({routine, FoldName(name)});
            // after is a 1-based line used as a 0-based index, so the statement is inserted just
            // below the declaration place.
            const auto [after, indent] = DeclarationPlace(model, routine, lines);
            // A PRIVATE the compiler takes for a memvar is declared one.
            const bool memvar = w.Code == "W0002";
            const QString statement = QString::fromUtf8(indent) + (memvar ? QStringLiteral("MEMVAR ") : QStringLiteral("LOCAL "))
                                      + QString::fromUtf8(name) + QLatin1Char('\n');
            TQuickFix fix;
            fix.Title = (memvar ? QCoreApplication::translate("TLspServer", "Declarar MEMVAR %1") : QCoreApplication::translate("TLspServer", "Declarar LOCAL %1")).arg(QString::fromUtf8(name));
            fix.Kind = QStringLiteral("quickfix");
            fix.Preferred = true;
            fix.Changes = {InsertLines(lines, after, statement)};
            out.push_back(std::move(fix));
        } else if (w.Code == "W0003") {
            // W0003 matches the LOCAL whose name starts exactly at the warning. The fix is offered
            // only when RemoveVariable finds the text as it expects, and the first match ends the
            // search.
            for (const TDeclaration &d : model.Decls) {
                if (d.Kind != TDeclKind::Local || d.Generated || d.NameRange.Begin != TSrcPlace{0, w.Line, w.Column})
                    continue;
                TQuickFix fix;
                fix.Changes = RemoveVariable(d, lines);
                if (!fix.Changes.empty()) {
                    fix.Title = QCoreApplication::translate("TLspServer", "Remover a variável não usada %1").arg(QString::fromUtf8(d.Spelling));
                    fix.Kind = QStringLiteral("quickfix");
                    fix.Preferred = true;
                    out.push_back(std::move(fix));
                }
                break;
            }
        }
    }
}

void MakeStaticFixes(const TCodeModelSnapshot &snapshot, const TFileModel &model, TTextLines &lines, int firstLine, int lastLine,
                     std::vector<TQuickFix> &out)
{
    for (size_t i = 0; i < model.Decls.size(); ++i) {
        const TDeclaration &d = model.Decls[i];
        // Only non-static, top-level, non-generated functions and procedures of this file whose
        // name lies in the requested lines are candidates.
        if ((d.Kind != TDeclKind::Function && d.Kind != TDeclKind::Procedure) || d.IsStatic || d.Generated || d.Container >= 0
            || d.NameRange.Begin.File != 0 || d.NameRange.Begin.Line - 1 < firstLine || d.NameRange.Begin.Line - 1 > lastLine)
            continue;
        // Only this file's own lines call it (a header's lines are every
        // includer's).
        const TSymbol symbol{TSymbol::Function, d.Name, -1};
        // here counts calls written in this file itself. A use in another file, or in an included
        // line of this model, cancels the fix, and so does no use at all.
        int here = 0;
        bool elsewhere = false;
        for (const auto &m : snapshot.Models)
            m->ForEachUseOf(d.Name, [&](int u) {
                const TUse &use = m->Uses[size_t(u)];
                // UseMatches, given this model, decides whether a use reaches this function rather
                // than another one of the same name.
                if (use.Kind == TUseKind::Declaration || !UseMatches(*m, use, symbol, &model))
                    return;
                if (m.get() == &model && use.Place.File == 0)
                    ++here;
                else
                    elsewhere = true;
            });
        if (here == 0 || elsewhere)
            continue;
        // The range must start with FUNCTION or PROCEDURE, or a prefix of four letters or more
        // such as FUNC or PROCE; any other word there gives no fix.
        const QByteArray line = lines.Utf8(d.Range.Begin.Line - 1);
        const QByteArray keyword = WordAt(line, d.Range.Begin.Column).toUpper();
        if (d.Range.Begin.File != 0 || keyword.size() < 4
            || !(QByteArray("FUNCTION").startsWith(keyword) || QByteArray("PROCEDURE").startsWith(keyword)))
            continue;
        // STATIC is inserted right before the keyword, at its UTF-16 column.
        const int at = Utf16Column(line, d.Range.Begin.Column) - 1;
        TQuickFix fix;
        fix.Title = QCoreApplication::translate("TLspServer", "Tornar %1 STATIC").arg(QString::fromUtf8(d.Spelling));
        fix.Kind = QStringLiteral("refactor.rewrite");
        fix.Changes = {Change(d.Range.Begin.Line - 1, at, d.Range.Begin.Line - 1, at, QStringLiteral("STATIC "))};
        out.push_back(std::move(fix));
    }
}

// ---- #include for a name a header defines --------------------------------------------

struct THeaderIndex
{
    QHash<QByteArray, QString> Defines;  // exact case -> header's file name
    QHash<QByteArray, QString> Commands; // upper case
};

// Indexes by absolute folder path, shared by every request; this file never removes an entry.
std::mutex g_headerLock;
std::map<QString, std::shared_ptr<const THeaderIndex>> g_headerIndexes; // by folder

std::shared_ptr<const THeaderIndex> HeaderIndexOf(const QString &folder, const TPPOptions &options)
{
    {
        // The lock is released while the folder is scanned. Two threads may build the same index,
        // and emplace keeps the first one stored and returns it to both.
        std::lock_guard lock(g_headerLock);
        const auto it = g_headerIndexes.find(folder);
        if (it != g_headerIndexes.end())
            return it->second;
    }
    auto index = std::make_shared<THeaderIndex>();
    TPPOptions o;
    // The folder itself is searched first, so a header's own #includes are looked up beside it
    // first.
    o.IncludeFolders = QStringList{folder} + options.IncludeFolders;
    // Only the rule declarations are read, so token-only preprocessing is enough.
    o.KeepTokens = true;
    o.TokensOnly = true;
    TPreprocessor pp(o);
    QStringList headers = QDir(folder).entryList({QStringLiteral("*.ch")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // std.ch holds the rules every file has already.
    headers.removeIf([](const QString &h) { return h.compare(QLatin1String("std.ch"), Qt::CaseInsensitive) == 0; });
    for (const QString &header : std::as_const(headers)) {
        const QString path = QDir(folder).filePath(header);
        if (QFileInfo(path).size() > kMaxSourceBytes)
            continue;
        const TPPResult result = pp.ProcessFile(path);
        for (const TPPRuleDeclaration &rule : result.Rules) {
            // Only rules the header itself declares count, not those of the files it includes.
            if (rule.File != 0 || rule.Name.isEmpty())
                continue;
            // insert replaces, so when two headers define a name, the last one in case-insensitive
            // name order wins.
            if (rule.Type == TPPRuleDeclaration::Define)
                index->Defines.insert(rule.Name, header);
            else
                index->Commands.insert(rule.Name.toUpper(), header);
        }
    }
    std::lock_guard lock(g_headerLock);
    return g_headerIndexes.emplace(folder, std::move(index)).first->second;
}

// The words a fix may find a header for: the ambiguous names, the unknown
// functions, the first word of a statement the parser could not read and
// the word at the caret.
QList<QByteArray> IncludeCandidates(const TCodeModelSnapshot &snapshot, const TQuickFixRequest &r, const TFileModel &model,
                                    TTextLines &lines, int firstLine, int lastLine)
{
    QList<QByteArray> out;
    const auto add = [&](const QByteArray &w) {
        // Words starting with a digit and repeated words are dropped, and the first-seen order is
        // kept.
        if (!w.isEmpty() && !(w.at(0) >= '0' && w.at(0) <= '9') && !out.contains(w))
            out << w;
    };
    for (const TCodeDiagnostic &w : model.Warnings)
        if (w.File == 0 && w.Line - 1 >= firstLine && w.Line - 1 <= lastLine && (w.Code == "W0001" || w.Code == "W0002"))
            add(WordAt(lines.Utf8(w.Line - 1), w.Column));
    // Project hints (unknown calls, uncalled routines) point at the name, so the word at their
    // column is taken.
    for (const TCodeDiagnostic &d : snapshot.ProjectDiagnostics(r.Path))
        if (d.Level == TCodeDiagnostic::Hint && d.Line - 1 >= firstLine && d.Line - 1 <= lastLine)
            add(WordAt(lines.Utf8(d.Line - 1), d.Column));
    for (const TCodeDiagnostic &d : model.Diagnostics) {
        if (d.File != 0 || d.Level != TCodeDiagnostic::Error || d.Line - 1 < firstLine || d.Line - 1 > lastLine)
            continue;
        const QByteArray text = lines.Utf8(d.Line - 1);
        const QByteArray indent = Indentation(text);
        // For a parse error the first word after the line's indentation is taken, such as a
        // command the parser did not know.
        add(WordAt(text, int(indent.size()) + 1));
    }
    const QByteArray caretLine = lines.Utf8(r.Line);
    // r.Column is 0-based; ByteColumn turns r.Column + 1 into the byte column that WordAround
    // takes.
    add(WordAround(caretLine, ByteColumn(caretLine, r.Column + 1)));
    return out;
}

void IncludeFixes(const TCodeModelSnapshot &snapshot, const TQuickFixRequest &r, const TFileModel &model, TTextLines &lines,
                  int firstLine, int lastLine, std::vector<TQuickFix> &out)
{
    // Without preprocessor options there are no include folders to search.
    if (!r.Preprocessor)
        return;
    QSet<QString> included;
    // Headers already included are compared by lower-case file name only, without their folder.
    for (const QString &f : model.Files)
        included.insert(QFileInfo(f).fileName().toLower());
    QSet<QString> offered;
    for (const QByteArray &word : IncludeCandidates(snapshot, r, model, lines, firstLine, lastLine)) {
        // A name the file declares needs no header.
        bool declared = false;
        // A word the name table lacks gets id 0 and cannot be declared in the file.
        if (const TNameId id = snapshot.Names ? snapshot.Names->Find(word) : 0)
            model.ForEachDeclOf(id, [&](int) { declared = true; });
        if (declared)
            continue;
        const QString header = HeaderDefining(*r.Preprocessor, word);
        // Each header is offered once, even when several words lead to it.
        if (header.isEmpty() || included.contains(header.toLower()) || offered.contains(header))
            continue;
        offered.insert(header);
        // After the last #include, else at the top.
        static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\b"), QRegularExpression::CaseInsensitiveOption);
        // at ends as the 0-based line after the last #include, or 0 when the file has none.
        int at = 0;
        for (int l = 0; l < lines.Count(); ++l)
            if (include.match(lines.Text(l)).hasMatch())
                at = l + 1;
        TQuickFix fix;
        fix.Title = QCoreApplication::translate("TLspServer", "Adicionar #include \"%1\" (define %2)").arg(header, QString::fromUtf8(word));
        fix.Kind = QStringLiteral("quickfix");
        fix.Preferred = true;
        fix.Changes = {InsertLines(lines, at, QStringLiteral("#include \"%1\"\n").arg(header))};
        out.push_back(std::move(fix));
    }
}

// ---- a selection into a new function ----------------------------------------------------

enum class TAccess { Read, Write, ReadWrite };

// How a use of a variable at a byte column of its line takes it: stored
// (`x :=`, FOR x := ...), changed (`x += 1`, `x++`, `@x`) or read.
TAccess AccessAt(const QByteArray &line, int column, int length)
{
    // Looks at the two characters after the name and the two before it, past blanks: "x := 1" is
    // Write, while "x += 1", "++x" and "@x" are ReadWrite.
    qsizetype after = column - 1 + length;
    while (after < line.size() && (line.at(after) == ' ' || line.at(after) == '\t'))
        ++after;
    const QByteArray next = line.mid(after, 2);
    qsizetype before = column - 1;
    while (before > 0 && (line.at(before - 1) == ' ' || line.at(before - 1) == '\t'))
        --before;
    const QByteArray previous = before >= 2 ? line.mid(before - 2, 2) : line.left(before);
    if (next == ":=")
        return TAccess::Write;
    if (next == "+=" || next == "-=" || next == "*=" || next == "/=" || next == "%=" || next == "^=" || next == "++"
        || next == "--" || previous == "++" || previous == "--" || previous.endsWith('@'))
        return TAccess::ReadWrite;
    // A name after a word ending in EACH, as in FOR EACH x IN ..., is stored.
    const QByteArray head = line.left(before).trimmed().toUpper();
    if (head.endsWith("EACH"))
        return TAccess::Write;
    return TAccess::Read;
}

struct TExtractVar
{
    // Index into the model's Decls.
    int Decl = -1;
    QByteArray Name;
    bool Inside = false;      // declared in the selection
    bool Read = false;        // its value is taken in the selection
    bool Written = false;     // a value is stored in the selection
    bool ReadAfter = false;   // used after the selection
};

QString ExtractTitle()
{
    return QCoreApplication::translate("TLspServer", "Extrair a seleção para uma nova função");
}

TQuickFix Refused(const QString &why)
{
    TQuickFix fix;
    fix.Title = ExtractTitle();
    fix.Kind = QStringLiteral("refactor.extract");
    fix.Disabled = why;
    return fix;
}

TQuickFix ExtractFunction(const TCodeModelSnapshot &snapshot, const TFileModel &model, TTextLines &lines, int first, int last)
{
    // first and last are 0-based line indexes of the selection.
    if (first > last || first < 0 || last >= lines.Count())
        return Refused(QCoreApplication::translate("TLspServer", "Selecione comandos inteiros dentro de uma rotina"));
    // Blank lines at the ends of the selection are not part of it.
    while (first < last && lines.Text(first).trimmed().isEmpty())
        ++first;
    while (last > first && lines.Text(last).trimmed().isEmpty())
        --last;
    const QByteArray firstText = lines.Utf8(first);
    // The routine is looked up at the first line's first non-blank column, and column 1 of the
    // last line must lie in the same routine.
    const int routine = model.RoutineAt(0, first + 1, int(Indentation(firstText).size()) + 1);
    if (routine < 0 || model.RoutineAt(0, last + 1, 1) != routine)
        return Refused(QCoreApplication::translate("TLspServer", "Selecione comandos inteiros dentro de uma rotina"));
    const TDeclaration &r = model.Decls[size_t(routine)];
    if (r.Kind != TDeclKind::Function && r.Kind != TDeclKind::Procedure)
        return Refused(QCoreApplication::translate("TLspServer", "Selecione comandos inteiros dentro de uma rotina"));
    if (first + 1 <= r.NameRange.End.Line || last + 1 > r.Range.End.Line)
        return Refused(QCoreApplication::translate("TLspServer", "Selecione comandos inteiros dentro de uma rotina"));
    // Whole statements: no line continued into or out of the selection,
    // every block the selection opens closed in it.
    if (lines.Utf8(first - 1).trimmed().endsWith(';') || lines.Utf8(last).trimmed().endsWith(';'))
        return Refused(QCoreApplication::translate("TLspServer", "A seleção não é feita de comandos inteiros"));
    const QRegularExpression &opener = BlockOpenerLine();
    const QRegularExpression &closer = BlockCloserLine();
    static const QRegularExpression leaves(QStringLiteral("^\\s*(RETURN|RETU|RETUR)\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression loopJump(QStringLiteral("^\\s*(LOOP|EXIT)\\s*($|//|&&)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression loopOpener(QStringLiteral("^\\s*(DO\\s+WHILE\\b|WHILE\\b|FOR\\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression local(QStringLiteral("^\\s*(LOCAL|LOCA)\\s"), QRegularExpression::CaseInsensitiveOption);
    // depth counts block openers minus closers; it must never go below zero and must end at zero.
    // loops counts the loop openers met so far, so a LOOP or EXIT met before any loop opener
    // refers to a loop outside the selection.
    int depth = 0;
    int loops = 0;
    for (int l = first; l <= last; ++l) {
        const QString text = lines.Text(l);
        // A RETURN in the body would return from the new function instead of the routine.
        if (leaves.match(text).hasMatch())
            return Refused(QCoreApplication::translate("TLspServer", "A seleção tem um RETURN"));
        if (loopOpener.match(text).hasMatch())
            ++loops;
        if (loopJump.match(text).hasMatch() && loops == 0)
            return Refused(QCoreApplication::translate("TLspServer", "A seleção tem LOOP ou EXIT de um laço que não está nela"));
        if (opener.match(text).hasMatch())
            ++depth;
        else if (closer.match(text).hasMatch() && --depth < 0)
            return Refused(QCoreApplication::translate("TLspServer", "A seleção não é feita de comandos inteiros"));
    }
    if (depth != 0)
        return Refused(QCoreApplication::translate("TLspServer", "A seleção não é feita de comandos inteiros"));

    // The routine's variables the selection names, in the order first named.
    std::vector<TExtractVar> vars;
    // Takes a 1-based line.
    const auto inSelection = [&](int line) { return line - 1 >= first && line - 1 <= last; };
    for (const TUse &u : model.Uses) {
        // Only uses resolved to one of the routine's own locals, statics or parameters count;
        // declarations are not uses here.
        if (u.Routine != routine || u.Place.File != 0 || u.Decl < 0 || u.Kind == TUseKind::Declaration)
            continue;
        if (u.Res != TResolution::Local && u.Res != TResolution::Static && u.Res != TResolution::Parameter)
            continue;
        const TDeclaration &d = model.Decls[size_t(u.Decl)];
        if (d.Container != routine)
            continue;
        auto it = std::find_if(vars.begin(), vars.end(), [&](const TExtractVar &v) { return v.Decl == u.Decl; });
        const bool here = inSelection(u.Place.Line);
        if (it == vars.end()) {
            // A use before the selection does not record a variable; it is recorded at its first
            // use in or after the selection.
            if (!here && u.Place.Line - 1 < first)
                continue;
            // Inside is set when the variable's declaration line lies in the selection.
            vars.push_back({u.Decl, d.Spelling, inSelection(d.NameRange.Begin.Line)});
            it = vars.end() - 1;
        }
        if (here) {
            // E.g. "x := 1" followed by "? x" leaves x only Written, so its old value need not be
            // passed in; "x += 1" as the first use marks x both Read and Written.
            const TAccess access = AccessAt(lines.Utf8(u.Place.Line - 1), u.Place.Column, u.Length);
            // A value read before the selection stores one is passed in.
            if (access != TAccess::Write && !it->Written)
                it->Read = true;
            if (access != TAccess::Read)
                it->Written = true;
        } else if (u.Place.Line - 1 > last) {
            it->ReadAfter = true;
        }
    }
    // What the new function takes, gives back and declares.
    std::vector<const TExtractVar *> params, results, locals;
    // A variable declared inside must not be used after the selection. One written and used after
    // is a result; one that is read is a parameter, and any other becomes a LOCAL of the new
    // function.
    for (TExtractVar &v : vars) {
        if (v.Inside) {
            if (v.ReadAfter)
                return Refused(QCoreApplication::translate("TLspServer", "A variável %1, declarada na seleção, é usada depois dela").arg(QString::fromUtf8(v.Name)));
            continue;
        }
        if (v.Written && v.ReadAfter)
            results.push_back(&v);
        if (v.Read)
            params.push_back(&v);
        else
            locals.push_back(&v);
    }
    // One result comes back as the function's value; more are passed by reference.
    const bool byReference = results.size() > 1;
    if (byReference) {
        for (const TExtractVar *v : results)
            if (std::find(params.begin(), params.end(), v) == params.end())
                params.push_back(v);
    }
    // A variable that became a parameter is not declared again as a LOCAL.
    std::vector<const TExtractVar *> newLocals;
    for (const TExtractVar *v : locals)
        if (std::find(params.begin(), params.end(), v) == params.end())
            newLocals.push_back(v);

    // A name no function of the file or the project has.
    QByteArray name = "NewFunc";
    // Tries NewFunc, then NewFunc2, NewFunc3 and so on, until Declarations finds nothing of that
    // name.
    for (int n = 2;; ++n) {
        bool taken = !snapshot.Declarations(name, model.Path).empty();
        if (!taken)
            break;
        name = "NewFunc" + QByteArray::number(n);
    }
    QStringList callArgs, paramNames;
    for (const TExtractVar *v : params) {
        const bool ref = byReference && std::find(results.begin(), results.end(), v) != results.end();
        callArgs << (ref ? QStringLiteral("@") : QString()) + QString::fromUtf8(v->Name);
        paramNames << QString::fromUtf8(v->Name);
    }
    const QString args = callArgs.isEmpty() ? QStringLiteral("()") : QStringLiteral("( %1 )").arg(callArgs.join(QStringLiteral(", ")));
    const QString params2 = paramNames.isEmpty() ? QStringLiteral("()") : QStringLiteral("( %1 )").arg(paramNames.join(QStringLiteral(", ")));
    const QString indent = QString::fromUtf8(Indentation(firstText));
    QString call = indent;
    // A single result is assigned from the call, as in "x := NewFunc( a )".
    if (results.size() == 1)
        call += QString::fromUtf8(results[0]->Name) + QStringLiteral(" := ");
    call += QString::fromUtf8(name) + args + QLatin1Char('\n');

    // The body: its LOCALs first, every line indented as the routine's.
    int common = INT_MAX;
    for (int l = first; l <= last; ++l) {
        const QString text = lines.Text(l);
        if (!text.trimmed().isEmpty())
            common = std::min(common, int(Indentation(lines.Utf8(l)).size()));
    }
    QStringList declarations, statements;
    if (!newLocals.empty()) {
        QStringList names;
        for (const TExtractVar *v : newLocals)
            names << QString::fromUtf8(v->Name);
        declarations << QStringLiteral("   LOCAL ") + names.join(QStringLiteral(", "));
    }
    for (int l = first; l <= last; ++l) {
        QString text = lines.Text(l);
        if (!text.trimmed().isEmpty())
            text = QStringLiteral("   ") + text.mid(common);
        (local.match(text).hasMatch() ? declarations : statements) << text;
    }
    // The new function holds its header, the declarations, a blank line, the statements, a blank
    // line, and RETURN of the single result or NIL.
    QString function = QStringLiteral("\nSTATIC FUNCTION ") + QString::fromUtf8(name) + params2 + QLatin1Char('\n');
    for (const QString &l : std::as_const(declarations))
        function += l + QLatin1Char('\n');
    if (!declarations.isEmpty())
        function += QLatin1Char('\n');
    for (const QString &l : std::as_const(statements))
        function += l + QLatin1Char('\n');
    function += QLatin1Char('\n');
    function += results.size() == 1 ? QStringLiteral("   RETURN ") + QString::fromUtf8(results[0]->Name) + QLatin1Char('\n')
                                    : QStringLiteral("   RETURN NIL\n");

    TQuickFix fix;
    fix.Title = ExtractTitle();
    fix.Kind = QStringLiteral("refactor.extract");
    // The call replaces the selected lines, from the start of first to the start of the line after
    // last.
    fix.Changes.push_back(Change(first, 0, last + 1, 0, call));
    // When last is the file's final line, the replacement ends at that line's end and the call
    // drops its newline.
    if (last + 1 >= lines.Count())
        fix.Changes.back() = Change(first, 0, last, int(lines.Text(last).size()), call.chopped(1));
    // end is used as the 0-based index of the line after the routine. It moves up past the
    // routine's trailing blank lines, but never above the line after the selection, so the
    // function goes right after the routine's last non-blank line.
    int end = r.Range.End.Line; // 1-based: the routine's last line
    while (end < lines.Count() && end > last + 1 && lines.Text(end - 1).trimmed().isEmpty())
        --end;
    end = std::max(end, last + 1);
    // Past the last line the function is appended at the file's end, with its final newline moved
    // to the front.
    if (end < lines.Count())
        fix.Changes.push_back(Change(end, 0, end, 0, function));
    else
        fix.Changes.push_back(Change(end - 1, int(lines.Text(end - 1).size()), end - 1, int(lines.Text(end - 1).size()),
                                     QLatin1Char('\n') + function.chopped(1)));
    return fix;
}

} // namespace

QString HeaderDefining(const TPPOptions &options, const QByteArray &name)
{
    // The compiler's include folder is searched first, then the configured ones. The first folder
    // with an exact-case #define, else an upper-cased command, gives the header's file name; the
    // result is empty when no folder has one.
    QStringList folders;
    if (!options.CompilerInclude.isEmpty())
        folders << options.CompilerInclude;
    folders += options.IncludeFolders;
    for (const QString &folder : std::as_const(folders)) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        // Folders are keyed by absolute path, so relative and absolute spellings of one folder
        // share one index.
        const std::shared_ptr<const THeaderIndex> index = HeaderIndexOf(QDir(folder).absolutePath(), options);
        if (const auto it = index->Defines.constFind(name); it != index->Defines.constEnd())
            return *it;
        if (const auto it = index->Commands.constFind(name.toUpper()); it != index->Commands.constEnd())
            return *it;
    }
    return {};
}

std::vector<TQuickFix> QuickFixes(const TCodeModelSnapshot &snapshot, const TQuickFixRequest &r)
{
    std::vector<TQuickFix> out;
    const TFileModel *model = snapshot.Model(r.Path);
    if (!model)
        return out;
    TTextLines lines(r.Text);
    // Request lines are 0-based; an end line before the start line is read as the start line
    // alone.
    const int firstLine = r.Line, lastLine = std::max(r.Line, r.EndLine);
    if (KindAsked(r.Only, QStringLiteral("quickfix"))) {
        WarningFixes(*model, lines, firstLine, lastLine, out);
        IncludeFixes(snapshot, r, *model, lines, firstLine, lastLine, out);
    }
    if (KindAsked(r.Only, QStringLiteral("refactor.rewrite")))
        MakeStaticFixes(snapshot, *model, lines, firstLine, lastLine, out);
    // Extraction is offered only when the range is not empty.
    const bool selection = r.Line != r.EndLine || r.Column != r.EndColumn;
    if (selection && KindAsked(r.Only, QStringLiteral("refactor.extract"))) {
        // A selection that ends at the start of a line ends on the line before.
        const int last = r.EndLine > r.Line && r.EndColumn == 0 ? r.EndLine - 1 : r.EndLine;
        out.push_back(ExtractFunction(snapshot, *model, lines, r.Line, last));
    }
    return out;
}

QString ApplyTextChanges(const QString &text, const std::vector<TTextChange> &changes)
{
    // Offsets of the starts of lines, then the changes from the last.
    std::vector<qsizetype> starts{0};
    // starts holds the offset of each line's start; e.g. "ab\ncd" gives 0 and 3.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == u'\n')
            starts.push_back(i + 1);
    // Out-of-range positions are clamped: a negative line to the text's start, a line past the end
    // to the text's end, and a column past a line's end to that end, before its newline.
    const auto offset = [&](int line, int column) -> qsizetype {
        if (line < 0)
            return 0;
        if (size_t(line) >= starts.size())
            return text.size();
        const qsizetype lineEnd = size_t(line) + 1 < starts.size() ? starts[size_t(line) + 1] - 1 : text.size();
        return std::min(starts[size_t(line)] + std::max(column, 0), lineEnd);
    };
    std::vector<TTextChange> sorted = changes;
    // Offsets are computed on the original text, so applying changes from the last position back
    // keeps the earlier ones valid. For changes at one position, stable_sort keeps their given
    // order, so each later insertion lands before the earlier ones.
    std::stable_sort(sorted.begin(), sorted.end(), [](const TTextChange &a, const TTextChange &b) {
        return std::tie(a.Line, a.Column) > std::tie(b.Line, b.Column);
    });
    QString out = text;
    for (const TTextChange &c : sorted) {
        // An end before the start is taken as the start, which turns the change into an insertion.
        const qsizetype from = offset(c.Line, c.Column), to = std::max(from, offset(c.EndLine, c.EndColumn));
        out.replace(from, to - from, c.Text);
    }
    return out;
}

} // namespace vorn
