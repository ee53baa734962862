#pragma once
// The left panel's file explorer: a folder (typed, picked from the drives or
// from the folder tree), a file type and the files of that folder, which
// follow the disk. Opening and running files is the main window's.
//
// The folder tree, the file list and the drives are read when the page is
// first shown (or its files first selected): a session that opens with the
// project page in front never reads the disk for them, nor starts their
// watcher thread.

#include "core/userprompt.h"
#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QSortFilterProxyModel;
class QToolBar;
class QTreeView;

namespace vorn {

class TExplorerPage : public QWidget
{
    Q_OBJECT
public:
    TExplorerPage(IUserPrompt &prompt, QWidget *parent = nullptr);

    QString Folder() const;
    // False (and nothing moves) when the folder does not exist.
    bool SetFolder(const QString &folder);
    int FilterIndex() const;
    void SetFilterIndex(int index);
    QString Mask() const { return m_mask; }
    // The selected files, full paths in list order.
    QStringList SelectedFiles() const;
    void ClearSelection();
    bool SelectFiles(const QStringList &names); // names in the current folder

    QLineEdit *PathField() const { return m_path; }
    QComboBox *Drives() const { return m_drives; }
    QTreeView *Folders() const { return m_folders; }
    QComboBox *Types() const { return m_types; }
    QListView *Files() const { return m_files; }
    QToolBar *ToolBar() const { return m_tools; }
    // Whether one of the page's fields has the focus.
    bool HasFocusInside() const;

Q_SIGNALS:
    // Double click or Enter in the file list.
    void openRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    IUserPrompt &m_prompt;
    // Makes the models and shows the folder in them (once).
    void readDisk();
    void showFolder();
    void applyMask();
    void pathEntered();
    void fillDrives();

    QLineEdit *m_path = nullptr;
    QComboBox *m_drives = nullptr;
    QTreeView *m_folders = nullptr;
    QComboBox *m_types = nullptr;
    QListView *m_files = nullptr;
    QToolBar *m_tools = nullptr;
    QFileSystemModel *m_folderModel = nullptr;
    QFileSystemModel *m_fileModel = nullptr;
    QSortFilterProxyModel *m_fileFilter = nullptr;
    QString m_folder;
    QString m_mask;
};

} // namespace vorn
