#pragma once
// Code templates: named pieces of source with parameters (a small form the
// user fills in), macros (date, file, project, ...) and a caret marker.
// Libraries are text files; the shipped ones live in the program's data
// folder, the user's in Templates/ of the config folder (a user file of the
// same name replaces the shipped one); changes are written to the user's.

#include "core/programfolders.h"
#include "core/text.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vorn {

// One parameter definition line: "\%VAR=Type,Label,,,,,Default" ("=" and ","
// separate the fields; the default's items are separated by "|").
struct TTemplateParameter
{
    QString variable;
    QString type;         // EditText, ListBox or DropDown (any case)
    QString label;
    QString defaultValue; // as written (items separated by "|")
    bool valid = false;   // eight fields or more: it gets a control
    static TTemplateParameter Parse(const QString &line);
    // The line as the editor writes it.
    QString ToLine() const;
    QStringList Items() const; // the default split at "|", each trimmed
};

struct TVornTemplateItem
{
    QString Name;
    QString Language = QStringLiteral("MED");
    QString Parameters; // the definition lines, each ending with a line break
    QString Code;
    QString Comment;
    QString FileName; // the library file's name (no folder); empty for a new template
    // Lines of the file outside the format that followed this template (the
    // "!..." line that ended it, notes before the next template), each with
    // CR LF: written back after it, so a save keeps what it could not parse.
    QString Kept;
    int UniqueID = 0;
    QString ExpandedText;
    int CaretColumn = 0;
    int CaretLine = 0;

    QStringList ParameterLines() const;
    std::vector<TTemplateParameter> ParameterList() const;
    bool HasParameters() const { return !ParameterLines().isEmpty(); }
};

// A new number each time (1, 2, ...), for every item made in the run.
int NextTemplateID();

class TVornTemplateLibray
{
public:
    // A copy of `item`; it keeps the item's number when asked, else gets a new one.
    int Add(const TVornTemplateItem &item, bool keepID = false);
    void Clear()
    {
        m_items.clear();
        m_files.clear();
    }
    int Count() const { return int(m_items.size()); }
    TVornTemplateItem *Item(int index) const;
    int IndexOfID(int uniqueID) const;
    int IndexOfName(const QString &name) const;
    void Delete(int index);
    // Names with their numbers, in library order.
    std::vector<std::pair<QString, int>> Names() const;
    // The distinct library files, in order of first use; an item without a
    // file is given `defaultFile` first.
    QStringList FileNames(const QString &defaultFile = QStringLiteral("Template Library.txt"));

    // What a library file held when it was read: the lines before its first
    // template (kept and written back), its encoding, and its text as the
    // writer makes it (a file whose templates did not change is not written).
    struct FileState
    {
        QString head;
        TextEncoding encoding = TextEncoding::Utf8;
        QString asRead;
    };
    void SetFileState(const QString &fileName, FileState state) { m_files[fileName] = std::move(state); }
    const FileState *FindFileState(const QString &fileName) const;

private:
    std::vector<std::unique_ptr<TVornTemplateItem>> m_items;
    std::map<QString, FileState> m_files;
};

// name + " (cópia n)" with the smallest n from 1 that `taken` does not hold.
QString DuplicateTemplateName(const QString &name, const QStringList &taken);

// Reads a library file's text (lines end in CR LF, LF or CR). Lines outside
// the format are not lost: those before the first template go to `head`,
// the others to the `Kept` of the template they follow.
std::vector<TVornTemplateItem> ParseTemplateLibrary(const QString &text, const QString &fileName,
                                                    QString *head = nullptr);
// Writes templates as a library file: the head, then a "!" line before each
// template, its lines and what it kept; CR LF. A code line that begins with
// "!" would end the template when read again: it is written with a blank in
// front.
QString TemplateLibraryText(const std::vector<const TVornTemplateItem *> &items, const QString &head = QString());
inline QByteArray WriteTemplateLibrary(const std::vector<const TVornTemplateItem *> &items,
                                       const QString &head = QString())
{
    return TemplateLibraryText(items, head).toUtf8();
}
// The first code line that a library file could not keep as it is (it
// begins with "!"), 1-based; 0 when there is none.
int FirstUnstorableCodeLine(const QString &code);

// Where libraries are read and written.
struct TTemplateFolders
{
    QString shipped; // the program's data/Templates
    QString user;    // Templates/ in the user's config folder
    // The program's and the user's (in the configuration folder of `folders`).
    static TTemplateFolders Default(const TProgramFolders &folders);
};

// Loads every "*.txt" of both folders (a user file replaces the shipped one
// of the same name), in name order. A file that cannot be read, or that is
// no text (NUL bytes), is reported in `errors`, never written, and the
// others are still loaded.
void LoadTemplateLibraries(TVornTemplateLibray &library, const TTemplateFolders &folders, QStringList *errors = nullptr);
// Writes every library file whose templates changed to the user's folder, in
// the encoding it was read in (UTF-8 when its text no longer fits); a file
// left without templates is removed there (an empty one stays when a
// shipped file of that name would come back; one that held lines outside
// the format keeps them). False with the reason, naming the file.
bool SaveTemplateLibraries(TVornTemplateLibray &library, const TTemplateFolders &folders,
                           const QStringList &filesBefore, QString *error = nullptr);

// What the macros read.
struct TTemplateContext
{
    QDateTime now = QDateTime::currentDateTime();
    QString fileName;    // the active tab's file
    QString projectFile; // the current project's file
    QString userName;    // \%W
    QString organization; // \%Z
    std::function<QString(const QString &)> environment; // \%(NAME)
    std::function<QString()> randomName;                  // \%G
    // The user's full name (the account's name field, else the login name).
    static QString AccountName();
    static TTemplateContext Current();
};

struct TExpansion
{
    bool ok = false;
    QString text;
    int caretOffset = -1; // where the caret marker was, in `text`; -1: none
    int caretLine = 0;    // as the library keeps them: the line from 0, the
    int caretColumn = 0;  // column from 1 on the first line, from 0 on the others
};

// Replaces the macros of a text (the defaults of a form go through this).
QString ExpandTemplateMacros(const QString &text, const TTemplateContext &context);
// The template's code with its parameters (variable → value, as typed) and
// macros replaced in one pass (the longest parameter name first), the first
// "\<" taken as the caret, a final line break dropped and the text trimmed.
TExpansion ExpandTemplate(const TVornTemplateItem &item, const std::vector<std::pair<QString, QString>> &values,
                          const TTemplateContext &context);
// The values a form shows before the user changes anything.
std::vector<std::pair<QString, QString>> DefaultTemplateValues(const TVornTemplateItem &item,
                                                               const TTemplateContext &context);

// Where an expansion goes in a document: `text` turned to the document's
// line ends, its lines after the first indented as the line it goes into.
struct TInsertion
{
    QString text;
    int caretOffset = -1; // in the inserted text; -1: at its end
};
TInsertion PrepareInsertion(const TExpansion &expansion, const QString &lineEnd, const QString &indentation);

} // namespace vorn
