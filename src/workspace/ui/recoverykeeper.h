#pragma once
// Unsaved text that outlives a crash. The keeper writes the text of every
// modified document (files and new documents) into this instance's recovery
// folder a moment after typing stops, and forgets it once the document is
// saved, closed without saving or back to what is on disk. A clean exit
// removes the folder. At the next start the documents of folders whose
// instance ended without that are offered back (TRecoveryDialog): recovered
// as an unsaved edit of their tab, compared with the file on disk, or
// discarded.

#include "core/userprompt.h"
#include "workspace/recoverystore.h"

#include <QDialog>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QAbstractButton;
class QLabel;
class QTemporaryDir;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorn {

class TEditorPages;
class TVornTabSheet;
class TRecoveryDialog;

class TRecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    // `root`: where the instances' folders are (empty: nothing is kept).
    TRecoveryKeeper(TEditorPages *pages, const QString &root, QObject *parent = nullptr);
    // The folder stays as it is (what a crash leaves, too); only its lock goes.
    ~TRecoveryKeeper() override;

    // The pause after the last change before the text is written (ms).
    static constexpr int kPause = 2000;
    void SetPause(int ms);

    // Writes what changed since the last write, and forgets what was saved or closed.
    void Flush();
    // The program closes cleanly: nothing is left to recover.
    void Finish();
    // This instance's folder (empty until something was written).
    QString Folder() const;
    const QString &Root() const { return m_root; }

    // Takes the documents ended instances left and shows the dialog that
    // offers them (not modal: the window stays usable to compare). None when
    // there is nothing to offer.
    TRecoveryDialog *Offer(IUserPrompt &prompt, QWidget *parent);

    // What the dialog does with one document. False with the reason.
    bool Recover(TRecoveryFolder &folder, const TRecoveryEntry &entry, QString *error);
    bool Compare(const TRecoveryEntry &entry, QString *error);

Q_SIGNALS:
    // A write was made (or failed: the reason).
    void written();

private:
    void watchTab(TVornTabSheet *tab);
    void forgetTab(TVornTabSheet *tab);
    bool ensureFolder();

    TEditorPages *m_pages;
    QString m_root;
    std::unique_ptr<TRecoveryFolder> m_folder;
    bool m_folderFailed = false;
    QTimer *m_timer = nullptr;
    QHash<int, quint64> m_written; // tab's unique id -> the edit count written
    std::unique_ptr<QTemporaryDir> m_compareDir;
    int m_compareCount = 0;
};

class TRecoveryDialog : public QDialog
{
    Q_OBJECT
public:
    TRecoveryDialog(TRecoveryKeeper &keeper, std::vector<std::unique_ptr<TRecoveryFolder>> folders, IUserPrompt &prompt, QWidget *parent);
    ~TRecoveryDialog() override;

    QTreeWidget *List() const { return m_list; }
    // The damaged indexes found (empty: none).
    QLabel *ErrorLabel() const { return m_error; }
    // The buttons of a row (0: Recuperar, 1: Descartar, 2: Comparar).
    QAbstractButton *RowButton(int row, int which) const;
    // The rows still undecided.
    int Pending() const;

private:
    IUserPrompt &m_prompt;
    struct Row
    {
        TRecoveryFolder *folder;
        TRecoveryEntry entry;
        QTreeWidgetItem *item;
        bool done = false;
    };
    void addRow(TRecoveryFolder *folder, const TRecoveryEntry &entry);
    void recover(Row &row);
    void discard(Row &row);
    void compare(Row &row);
    void finishRow(Row &row, const QString &status);

    TRecoveryKeeper &m_keeper;
    std::vector<std::unique_ptr<TRecoveryFolder>> m_folders;
    std::vector<std::unique_ptr<Row>> m_rows;
    QTreeWidget *m_list = nullptr;
    QLabel *m_error = nullptr;
};

} // namespace vorn
