/*
 * Answers the editor's questions about names at the caret from a file's symbol lists: the word
 * being typed, the symbols that complete it and what to insert after one, the call and parameter a
 * hint describes, a message sent with ":" and the members it can complete with, and where a name
 * is declared. Every function works only on the text it is given and the lists in a TSymbolSource,
 * and keeps no state of its own. The list-based ParamHint wraps FindCallable in a lookup function,
 * so another lookup, such as the code model's in modelcompletion.cpp, can take its place. The
 * comparisons made here ignore case.
 */
#include "textutils/completion.h"

#include <QSet>

#include <algorithm>

namespace vorn {

namespace {

// A name is letters and digits of any script, as QChar classes them, plus "_". Words and called
// names are bounded by this test.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

} // namespace

QString WordBefore(const QString &line, int column)
{
    // The column is clamped to the line, so a caret past its end still gives the line's last word.
    // Example: "x := FooBar" with column 11 walks back over six name characters and returns
    // "FooBar".
    const int end = std::clamp(column, 0, int(line.size()));
    int start = end;
    while (start > 0 && isNameChar(line.at(start - 1)))
        --start;
    return line.mid(start, end - start);
}

QString WordAt(const QString &line, int column)
{
    int at = std::clamp(column, 0, int(line.size()));
    // A caret just after a word, such as on the "(" of "Foo(" at column 3, steps back one
    // character so it still names "Foo". A caret between two non-name characters gives an empty
    // string.
    if (at < line.size() && !isNameChar(line.at(at)) && at > 0 && isNameChar(line.at(at - 1)))
        --at;
    if (at >= line.size() || !isNameChar(line.at(at)))
        return QString();
    int start = at, end = at;
    while (start > 0 && isNameChar(line.at(start - 1)))
        --start;
    while (end < line.size() && isNameChar(line.at(end)))
        ++end;
    return line.mid(start, end - start);
}

std::vector<const TTagItem *> CompletionEntries(const TSymbolSource &source, const QString &word)
{
    std::vector<const TTagItem *> entries;
    // The project's or the file's own list is searched with the API list passed along to it. When
    // there is no such list, the API list is searched alone.
    if (source.list)
        FindSymbols(*source.list, word, entries, true, source.api, true, source.fileName);
    else if (source.api)
        FindSymbols(*source.api, word, entries, true, nullptr, true, source.fileName);
    // The stable sort keeps FindSymbols' order among names that differ only in case.
    std::stable_sort(entries.begin(), entries.end(), [](const TTagItem *a, const TTagItem *b) {
        return a->SymbolName.compare(b->SymbolName, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

TCompletionTail CompletionTail(const TTagItem &symbol, const QString &restOfLine)
{
    // A constant or a class's data is no call.
    if (symbol.Kind == ptConstant || symbol.Kind == ptNone)
        return {};
    // "(" already there: nothing more. Only the next non-blank character counts.
    const QString rest = restOfLine.trimmed();
    // Blanks are trimmed first, so a rest of "  (x)" also counts as a call already opened.
    if (rest.startsWith(u'('))
        return {};
    // The offset 1 puts the caret between the two brackets.
    return {QStringLiteral("()"), 1};
}

namespace {

// Walks one list for callable items named `name`. A STATIC item of another file is never counted.
// A STATIC function, C function or procedure of `fileName` replaces whatever was found, with one
// hit, and sets `stopped` so no later list is read. Any other match, including a STATIC item of
// this file of another kind, is counted; the first one is kept, so `hits` tells how many
// candidates share the name.
void scanCallables(const TTagList &list, const QString &name, const QString &fileName, TCallable &out, bool &stopped)
{
    for (int i = 0; i < list.Count() && !stopped; ++i) {
        const TTagItem *item = list.Items(i);
        if (!item->IsCallable || item->SymbolName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const bool thisFile = item->FileName.compare(fileName, Qt::CaseInsensitive) == 0;
        if (item->IsStatic && !thisFile)
            continue;
        if (item->IsStatic && thisFile &&
            (item->Kind == ptFunction || item->Kind == ptCFunction || item->Kind == ptProcedure)) {
            out = {item, 1};
            stopped = true;
            return;
        }
        if (!out.first)
            out.first = item;
        ++out.hits;
    }
}

} // namespace

TCallable FindCallable(const TSymbolSource &source, const QString &name)
{
    // The file's list is read before the API list, so its first match is the one kept, and hits
    // add up over both lists. A winning STATIC routine in the file's list keeps the API list from
    // being read.
    TCallable out;
    bool stopped = false;
    if (source.list)
        scanCallables(*source.list, name, source.fileName, out, stopped);
    if (source.api && !stopped)
        scanCallables(*source.api, name, source.fileName, out, stopped);
    return out;
}

std::optional<TParamHint> ParamHint(const TSymbolSource &source, const QString &lineToCaret, const TTagItem *lastCompleted)
{
    return ParamHint([&source](const QString &name) { return FindCallable(source, name); }, lineToCaret, lastCompleted);
}

std::optional<TParamHint> ParamHint(const TCallableLookup &find, const QString &lineToCaret, const TTagItem *lastCompleted)
{
    // Each pass looks for the "(" of a call around position i. When that call's name has no
    // symbol, i moves to the "(" and the next pass looks for the call enclosing it. Example: in
    // "Outer( x, inner( y" with no symbol for inner, the second pass finds Outer's "(" and the
    // hint is for Outer.
    int i = int(lineToCaret.size());
    while (i > 0) {
        // Backwards to the "(" of the call the caret is in: balanced groups
        // and quoted text are passed over.
        int depth = 0;
        int open = -1;
        for (int k = i - 1; k >= 0; --k) {
            const QChar c = lineToCaret.at(k);
            // A quote is skipped back to the same quote before it. A quote with no partner is
            // taken as a string still open at the caret, and the search ends with no call found.
            // Only round brackets count for depth here.
            if (c == u'"' || c == u'\'') {
                const qsizetype quote = lineToCaret.lastIndexOf(c, k - 1);
                if (quote < 0)
                    break; // an open string: nothing before it counts
                k = int(quote);
            } else if (c == u')') {
                ++depth;
            } else if (c == u'(') {
                if (depth == 0) {
                    open = k;
                    break;
                }
                --depth;
            }
        }
        if (open < 0)
            return std::nullopt;
        // The name is the run of name characters nearest before the "(", after passing back over
        // any other characters, so "Foo (" gives "Foo".
        int end = open;
        while (end > 0 && !isNameChar(lineToCaret.at(end - 1)))
            --end;
        int start = end;
        while (start > 0 && isNameChar(lineToCaret.at(start - 1)))
            --start;
        const QString name = lineToCaret.mid(start, end - start);
        TParamHint hint;
        hint.name = name;
        if (!name.isEmpty()) {
            // The symbol just chosen from the completion list is used as it stands when its name
            // matches, with one hit and no search.
            if (lastCompleted && lastCompleted->SymbolName.compare(name, Qt::CaseInsensitive) == 0) {
                hint.symbol = lastCompleted;
                hint.hits = 1;
            } else {
                const TCallable found = find(name);
                hint.symbol = found.first;
                hint.hits = found.hits;
            }
        }
        if (hint.symbol) {
            // The commas of this call's own level, outside quotes and brackets.
            int nesting = 0;
            QChar quote;
            // Commas are counted forward from the "(" to the caret, and an unclosed quote hides
            // the rest of the line. Example: "Foo( a, Bar(1,2), " gives index 2, because the
            // commas inside Bar's brackets are at nesting 1.
            for (int k = open + 1; k < lineToCaret.size(); ++k) {
                const QChar c = lineToCaret.at(k);
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'(' || c == u'[' || c == u'{') {
                    ++nesting;
                } else if ((c == u')' || c == u']' || c == u'}') && nesting > 0) {
                    --nesting;
                } else if (c == u',' && nesting == 0) {
                    ++hint.index;
                }
            }
            return hint;
        }
        i = open; // an inner call without a symbol: the outer one may have one
    }
    return std::nullopt;
}

std::vector<const TTagItem *> DeclarationsOf(const TSymbolSource &source, const QString &name)
{
    std::vector<const TTagItem *> found;
    // With no list in the source the result is empty; the API list is never searched here.
    if (source.list)
        FindSymbols(*source.list, name, found, true, nullptr, false, source.fileName);
    return found;
}

std::vector<const TTagItem *> DeclarationsOf(const TSymbolSource &source, const QString &name, TNameRole role)
{
    std::vector<const TTagItem *> found = DeclarationsOf(source, name);
    // Roles other than Member and Function take every declaration found.
    if (role != TNameRole::Member && role != TNameRole::Function)
        return found;
    const bool members = role == TNameRole::Member;
    // Only ptMethod and ptMethodInline count as methods: a Member keeps only those, and a Function
    // keeps only the rest.
    std::erase_if(found, [members](const TTagItem *item) {
        const bool method = item->Kind == ptMethod || item->Kind == ptMethodInline;
        return method != members;
    });
    return found;
}

TSendBefore SendBefore(const QString &lineToCaret)
{
    TSendBefore out;
    // The word before the caret is the message typed so far, and the characters before it decide
    // the rest. Example: "oForm:Sh" gives a send with word "Sh" and self false, while "::Sh" and
    // "self:Sh" give self true.
    const QString word = WordBefore(lineToCaret, int(lineToCaret.size()));
    int at = int(lineToCaret.size() - word.size());
    if (at == 0 || lineToCaret.at(at - 1) != u':')
        return out;
    // A digit straight after the ":" means no message.
    if (!word.isEmpty() && word.at(0).isDigit())
        return out;
    out.send = true;
    out.word = word;
    --at;
    if (at > 0 && lineToCaret.at(at - 1) == u':') {
        out.self = true; // "::"
        return out;
    }
    const QString receiver = WordBefore(lineToCaret, at);
    out.self = receiver.compare(QLatin1String("Self"), Qt::CaseInsensitive) == 0;
    // Without a receiver name, a ")" or "]" before the ":" still makes a send, as in "GetObj():na"
    // or "a[1]:na".
    if (receiver.isEmpty() && (at == 0 || (lineToCaret.at(at - 1) != u')' && lineToCaret.at(at - 1) != u']')))
        out.send = false; // a lone ":" (a label, ":=" typed apart) sends nothing
    return out;
}

std::vector<TTagItem> MemberEntries(const QList<TClassInfo> &classes, const TSendBefore &send, const QString &ownClass)
{
    std::vector<TTagItem> out;
    if (!send.send)
        return out;
    // The own class and its parents, nearest first; a class met twice is read once.
    QList<const TClassInfo *> chosen;
    // Classes are gathered breadth first from `ownClass` through their parents. Every class of a
    // matching name is taken, and names are marked seen in upper case, so a cycle of parents still
    // ends.
    if (send.self && !ownClass.isEmpty()) {
        QStringList pending{ownClass};
        QSet<QString> seen;
        while (!pending.isEmpty()) {
            const QString name = pending.takeFirst();
            if (seen.contains(name.toUpper()))
                continue;
            seen.insert(name.toUpper());
            for (const TClassInfo &c : classes)
                if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
                    chosen << &c;
                    pending << c.parents;
                }
        }
    }
    // When no class was chosen (a send to another object, no own class, or an own class `classes`
    // does not declare), every class is used in its given order.
    if (chosen.isEmpty())
        for (const TClassInfo &c : classes)
            chosen << &c;
    QSet<QString> seen;
    for (const TClassInfo *c : chosen) {
        for (const TClassMember &m : c->members) {
            if (!m.name.startsWith(send.word, Qt::CaseInsensitive))
                continue;
            // The key joins class and member in upper case. The same name in two classes therefore
            // gives two rows, while a repeat within one class gives one: the first met, with the
            // nearest class first.
            const QString key = c->name.toUpper() + u':' + m.name.toUpper();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            TTagItem item;
            item.FileName = c->file;
            item.SymbolName = m.name;
            item.Scope = QStringLiteral("PUBLIC");
            // Data get ptNone, for which CompletionTail inserts no brackets; only methods are
            // marked callable.
            item.Kind = m.method ? ptMethod : ptNone;
            item.Line = m.line;
            item.ClassName = c->name;
            item.Params = m.params;
            item.IsCallable = m.method;
            out.push_back(std::move(item));
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const TTagItem &a, const TTagItem &b) {
        return a.SymbolName.compare(b.SymbolName, Qt::CaseInsensitive) < 0;
    });
    return out;
}

int DeclarationLine(const TTagItem &symbol)
{
    // The symbols' lines are 0-based and the editor's 1-based: every kind
    // goes to its declaration's own line (a routine's header too, not the
    // line below it).
    return symbol.Line + 1;
}

} // namespace vorn
