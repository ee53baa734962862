#pragma once
// The folder list editor: the dialog behind the browse button of an option
// field that holds several folders in one line (include, library and object
// folders). It shows the field's folders as absolute folders, each with a
// picture telling whether it exists, and writes them back relative to the
// base folder when confirmed (see core/folderlist.h).

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vorn {

class TWizardFolders : public QDialog
{
    Q_OBJECT
public:
    // `listName`: the field's name for the list (its placeholder or tooltip).
    TWizardFolders(const QString &fieldText, const QString &baseFolder, const QString &listName,
                   QWidget *parent = nullptr);

    QStringList Folders() const { return m_folders; }
    // The field's text that confirming writes.
    QString FieldText() const;
    // The selected folder's row, -1 when none.
    int SelectedRow() const;

    // Asks for a folder to add (title, starting folder); the folder browser
    // unless a test puts its own answer here. Empty: nothing chosen.
    std::function<QString(const QString &title, const QString &start)> chooseFolder;

    QListWidget *List() const { return m_list; }
    QLineEdit *Edit() const { return m_edit; }

private:
    void fillList(int select);
    void updateButtons();
    void listClicked();
    void focusEdit();
    void moveSelected(int delta);
    void browse();
    void replaceSelected();
    void addFolder();
    void deleteSelected();
    void deleteInvalid();

    QString m_base;
    QString m_listName;
    QStringList m_folders;
    bool m_filling = false;
    QLabel *m_heading = nullptr;
    QListWidget *m_list = nullptr;
    QToolButton *m_up = nullptr, *m_down = nullptr, *m_browse = nullptr;
    QLineEdit *m_edit = nullptr;
    QPushButton *m_replace = nullptr, *m_add = nullptr, *m_del = nullptr, *m_delInvalid = nullptr;
    QPushButton *m_ok = nullptr, *m_cancel = nullptr;
};

// Edits the folders of `field` against `baseFolder` (the compiler's folder
// or the project's root). True when the user confirmed and the text changed;
// then the field holds the new text. The field gets the focus in every case.
// `shown` is called once the dialog is shown (tests drive the dialog so).
bool EditFolderList(QLineEdit *field, const QString &baseFolder,
                    const std::function<void(TWizardFolders &)> &shown = {});

} // namespace vorn
