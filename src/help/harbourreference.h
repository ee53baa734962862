#pragma once
// The reference an installed Harbour carries beside its compiler: text files
// (doc/en/*.txt) of "$DOC$ ... $END$" blocks, one per function, command or
// topic, with sections "$NAME$", "$CATEGORY$", "$ONELINER$", "$SYNTAX$" ...
// Read into memory once per folder; nothing in a file is trusted (any bytes,
// blocks without an end, names given twice, very long lines): what cannot be
// used is passed over with a problem line naming the file and line.

#include "textutils/tagitem.h"

#include <QList>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vorn {

struct TReferenceEntry
{
    QString name;         // as the file writes it: "AllTrim()", "SET DATE"
    QString kind;         // "$TEMPLATE$": "Function", "Command", "Procedure" ...
    QString category, subcategory, oneLiner, syntax, arguments, returns, description, examples;
    QStringList seeAlso;  // names as written ("Trim()")
    QString file;         // full path of the file that holds it
    int line = 0;         // 1-based line of its "$DOC$"

    // The first line of the syntax that calls the entry ("AllTrim( <cString> ) --> cExpression").
    QString CallLine() const;
    // The parameters of that call line, "<cString>", and what it returns,
    // "cExpression"; empty when the syntax has no call of the name.
    QString CallParams() const;
    QString CallResult() const;
    // Whether it can be called as a function (its syntax calls it).
    bool IsCallable() const;
};

// How names are compared: "AllTrim()", "alltrim", "dbEdit()*" and " SET  DATE "
// give "ALLTRIM", "ALLTRIM", "DBEDIT", "SET DATE".
QString ReferenceKey(const QString &name);

class THarbourReference
{
public:
    // Reads every *.txt of `docFolder` (sorted by name). `problems` gets one
    // line for each thing passed over: "<file>:<line>: <why>".
    static THarbourReference Read(const QString &docFolder, QStringList *problems = nullptr);
    // Adds the blocks of one file's text (its bytes decoded as the program
    // decodes text files); `file` names it in entries and problems.
    void AddText(const QString &text, const QString &file, QStringList *problems = nullptr);
    void AddBytes(const QByteArray &bytes, const QString &file, QStringList *problems = nullptr);

    // Case-insensitive, with or without "()": "AllTrim", "alltrim()".
    const TReferenceEntry *Find(const QString &name) const;
    const QList<TReferenceEntry> &Entries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.isEmpty(); }
    const QString &Folder() const { return m_folder; }
    // Categories in the order first met, each with its subcategories.
    QStringList Categories() const;
    // Entries whose name holds `term` first, then those whose one-liner does
    // (ignoring case), each group in file order.
    QList<const TReferenceEntry *> Search(const QString &term) const;

    // Files bigger than this are passed over; longer lines are cut.
    static constexpr qint64 MaxFileBytes = 8 * 1024 * 1024;
    static constexpr int MaxLineChars = 4096;
    static constexpr int MaxSectionChars = 256 * 1024;

private:
    QString m_folder;
    QList<TReferenceEntry> m_entries;
    QHash<QString, int> m_index;
};

// The callable entries as API list items: name without "()", the call's
// parameters and result, the one-liner as description.
std::vector<TTagItem> ReferenceApiEntries(const THarbourReference &reference);
// The names of the callable entries, for highlighting.
QStringList ReferenceFunctionNames(const THarbourReference &reference);

// The reference folder of a Harbour installation: `compilerOrPrefix` is the
// compiler (<prefix>/bin/harbour) or the prefix. The first of <prefix>/doc/en,
// <prefix>/share/doc/harbour/en, <prefix>/doc/harbour/en that holds *.txt
// files; empty when none does.
QString ReferenceFolderFor(const QString &compilerOrPrefix);
// The reference folder of the Harbour compiler found on `pathList` (folders
// separated by ";", a preset's PATH), then on the environment's PATH; empty
// when no compiler or no reference is found.
QString InstalledReferenceFolder(const QString &pathList = QString());

// The reference of `folder`, read once per process and read again when its
// files change (name, size or date). Safe from any thread; the object stays
// valid for the life of the process. An empty reference for an empty folder.
const THarbourReference &CachedReference(const QString &folder);
std::shared_ptr<const THarbourReference> SharedReference(const QString &folder, QStringList *problems = nullptr);

} // namespace vorn
