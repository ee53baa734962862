#pragma once
// "Configurar Ferramentas...": the user's tools, each with its name in the
// Ferramentas menu, its program, arguments, working folder and where its
// output goes. OK keeps the list, Cancel and Esc drop every change.

#include "workspace/externaltools.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vorn {

class TExternalToolsDialog : public QDialog
{
    Q_OBJECT
public:
    TExternalToolsDialog(std::vector<TExternalTool> tools, QWidget *parent = nullptr);

    // The list as edited (tools without a name or a program left out).
    std::vector<TExternalTool> Tools() const;

    QListWidget *List() const { return m_list; }
    QLineEdit *Name() const { return m_name; }
    QLineEdit *Program() const { return m_program; }
    QLineEdit *Arguments() const { return m_arguments; }
    QLineEdit *Folder() const { return m_folder; }
    QComboBox *Output() const { return m_output; }
    QCheckBox *SaveFirst() const { return m_saveFirst; }
    QPushButton *AddButton() const { return m_add; }
    QPushButton *RemoveButton() const { return m_remove; }

    void accept() override;

private:
    void showTool(int row);
    void keepTool();
    void move(int by);

    std::vector<TExternalTool> m_tools;
    int m_row = -1;
    bool m_loading = false;
    QListWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr, *m_program = nullptr, *m_arguments = nullptr, *m_folder = nullptr;
    QComboBox *m_output = nullptr;
    QCheckBox *m_saveFirst = nullptr;
    QPushButton *m_add = nullptr, *m_remove = nullptr, *m_up = nullptr, *m_down = nullptr;
};

} // namespace vorn
