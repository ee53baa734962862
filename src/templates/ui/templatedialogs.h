#pragma once
// The template dialogs: the parameter form shown before a template goes in,
// the library ("Biblioteca de Templates") and the template editor, and the
// insertion into a code editor.

#include "core/userprompt.h"
#include "templates/templatelibrary.h"

#include <QDialog>
#include <functional>
#include <set>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QsciScintilla;

namespace vorn {

// The form of a template's parameters. Enter is OK, Escape cancels; the
// first field has the focus.
class TTemplateParamsForm : public QDialog
{
    Q_OBJECT
public:
    TTemplateParamsForm(const TVornTemplateItem &item, const TTemplateContext &context, QWidget *parent = nullptr);
    // The controls' values in parameter order (variable, value).
    std::vector<std::pair<QString, QString>> Values() const;
    // The control of a variable (a QLineEdit, QListWidget or QComboBox), for tests.
    QWidget *Control(const QString &variable) const;

private:
    std::vector<std::pair<QString, QWidget *>> m_controls;
};

// Tests reach the modal dialogs through this: called once each is shown.
using TDialogHook = std::function<void(QDialog &)>;
TDialogHook &TemplateDialogHook();

// The expansion as the user gets it: the form first when the template has
// parameters (cancelled: false).
bool ExpandTemplateInteractively(const TVornTemplateItem &item, const TTemplateContext &context, QWidget *parent,
                                 TExpansion &out);

// Puts an expansion into the editor in place of its selection (from the
// selection's first position), as one undo step, in the document's line
// ends, later lines indented as the line it goes into; the caret goes to
// the marker (else after the text).
void InsertTemplate(QsciScintilla *editor, const TExpansion &expansion);

// Makes the code editor of the template editor (the program gives its own):
// the widget to lay out and the editor inside it.
using TCodeEditorFactory = std::function<std::pair<QWidget *, QsciScintilla *>(QWidget *parent)>;

// "Editar Template - " + name.
class TTemplateEditor : public QDialog
{
    Q_OBJECT
public:
    TTemplateEditor(const TVornTemplateItem &item, const TTemplateContext &context, const TCodeEditorFactory &factory,
                    IUserPrompt &prompt, QWidget *parent = nullptr);
    // What OK keeps (the item given, with the fields of the dialog).
    TVornTemplateItem Result() const;

    QLineEdit *NameField() const { return m_name; }
    QsciScintilla *CodeEditor() const { return m_code; }
    QLineEdit *CommentField() const { return m_comment; }
    QTableWidget *ParameterTable() const { return m_table; }
    QLineEdit *VariableField() const { return m_variable; }
    QLineEdit *LabelField() const { return m_label; }
    QPlainTextEdit *DefaultField() const { return m_default; }
    QComboBox *TypeField() const { return m_type; }
    QPushButton *AddButton() const { return m_add; }
    QPushButton *TestButton() const { return m_test; }
    // Why OK is refused, empty when it is not.
    QString CheckForOk() const;

    void accept() override;

private:
    void addParameter();
    void removeParameter();
    void moveParameter(int by);
    void showSelected();
    void writeSelected();
    void refreshStates();
    void insertAtCaret(const QString &text);
    QString parameterLine(int row) const;

    TVornTemplateItem m_item;
    TTemplateContext m_context;
    IUserPrompt &m_prompt;
    QLineEdit *m_name = nullptr;
    QsciScintilla *m_code = nullptr;
    QLineEdit *m_comment = nullptr;
    QComboBox *m_variables = nullptr;
    QTableWidget *m_table = nullptr;
    QLineEdit *m_variable = nullptr;
    QLineEdit *m_label = nullptr;
    QPlainTextEdit *m_default = nullptr;
    QComboBox *m_type = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QPushButton *m_test = nullptr;
    bool m_showing = false;
};

// "Biblioteca de Templates": choose, add, edit, duplicate, remove, save.
class TTemplateLibraryDialog : public QDialog
{
    Q_OBJECT
public:
    TTemplateLibraryDialog(TVornTemplateLibray &library, const TTemplateFolders &folders, const TTemplateContext &context,
                           const TCodeEditorFactory &factory, IUserPrompt &prompt, QWidget *parent = nullptr);
    // The template chosen with OK (its number), 0 when none.
    int Chosen() const { return m_chosen; }
    bool Modified() const { return m_modified; }
    // Called after the library was written (the main window's menu is rebuilt).
    std::function<void()> onSaved;

    QLineEdit *NameBox() const { return m_nameBox; }
    QListWidget *List() const { return m_list; }
    void Select(const QString &name);
    void AddTemplate();
    void EditTemplate();
    void DuplicateTemplate();
    void RemoveTemplate();
    QPushButton *OkButton() const { return m_ok; }

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(int selectID);
    int selectedID() const;
    void backup(const TVornTemplateItem &item);
    // The save question; false when the user goes back to the dialog.
    bool settle();
    void refreshStates();

    TVornTemplateLibray &m_library;
    TTemplateFolders m_folders;
    TTemplateContext m_context;
    TCodeEditorFactory m_factory;
    IUserPrompt &m_prompt;
    TVornTemplateLibray m_backups;
    std::set<int> m_idsAtStart;
    QStringList m_filesAtStart;
    QLineEdit *m_nameBox = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_duplicate = nullptr;
    QPushButton *m_remove = nullptr;
    bool m_modified = false;
    int m_chosen = 0;
};

} // namespace vorn
