#pragma once
// "Localizar referências" and "Renomear símbolo": the uses of the symbol at
// the caret in the project's files (the open tabs' texts as they are, saved
// or not) listed in a page of their own, and a rename shown change by change
// before it is applied: in an open tab as one undo, in a file on disk
// written whole or not at all.

#include "textutils/symbolrefs.h"
#include "workspace/ui/windowbench.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QDialog;
class QLabel;
class QTreeWidget;

namespace vorn {


class TSymbolRefsTool : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    explicit TSymbolRefsTool(IWindowBench &bench);
    void Initialise(IWorkbench &bench) override;

    // The uses of the symbol at the active editor's caret, listed in the page
    // (once the project's model has analysed its files: until then the
    // editor says so and the list comes when it has).
    bool FindReferences();
    // Renames the symbol at the caret: `newName` empty asks for it; the
    // preview is shown (onPreviewShown lets tests answer it). False when
    // refused, cancelled or not applied.
    bool RenameSymbol(const QString &newName = QString());

    QTreeWidget *ReferencesPage() const { return m_page; }
    QLabel *ReferencesHeader() const { return m_header; }
    // Opens the place of a row of the page (as a click does).
    void OpenRow(int topLevel, int child);
    // Tests answer the preview through this, once shown (accept or reject it).
    std::function<void(QDialog &, QTreeWidget &changes)> onPreviewShown;
    // "Desfazer renomeação": the last rename taken back in every file it
    // changed, as one step; refused (with the reason, nothing changed) when
    // one of them changed since.
    bool UndoRename();
    bool CanUndoRename() const { return m_lastRename.has_value(); }
    // Tests: writes a file of a rename (the path, the bytes) instead of the
    // disk, to make a write fail.
    std::function<bool(const QString &file, const QByteArray &bytes, QString *error)> writeFile;

private:
    QStringList searchedFiles(const QString &current) const;
    QString textOf(const QString &file) const;
    class TFormEditor *editorOf(const QString &file) const;
    bool caret(QString &file, int &line, int &column) const;
    bool applyRename(const TRenamePlan &plan, const std::map<QString, QString> &planned, QString *error);
    // Writes every file its new bytes, all or none: a failure puts back the
    // ones written before it; when that too fails, the error says which file
    // holds which version and where the copies of the originals are.
    struct DiskWrite
    {
        QString file;
        QByteArray before, after;
    };
    bool writeAll(const std::vector<DiskWrite> &writes, bool undoing, QString *error);
    bool write(const QString &file, const QByteArray &bytes, QString *error) const;

    // What the last rename changed, to take it back.
    struct RenameRecord
    {
        std::vector<DiskWrite> disk;
        struct Tab
        {
            QPointer<class TFormEditor> editor;
            QString file, textAfter;
        };
        std::vector<Tab> tabs;
    };
    std::optional<RenameRecord> m_lastRename;

    IWindowBench &m_bench;
    QWidget *m_pageBox = nullptr;
    QTreeWidget *m_page = nullptr;
    QLabel *m_header = nullptr;
};

} // namespace vorn
