#pragma once
// "Parâmetros para execução": the parameters and the folder the built
// program runs with.

#include "core/userprompt.h"
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace vorn {

class TProject;

class TRunParameters : public QDialog
{
    Q_OBJECT
public:
    TRunParameters(IUserPrompt &prompt, QWidget *parent = nullptr);

    QLineEdit *Edit1() const { return m_params; }
    QLineEdit *Edit2() const { return m_folder; }
    QToolButton *FindDirButton() const { return m_findDir; }

    // Shows the project's values; OK takes them as typed and saves the
    // project at once. No project: nothing is shown. False when the project
    // could not be saved (said why).
    bool EditRunParameters(TProject *project);

private:
    IUserPrompt &m_prompt;
    void findDir();

    QLineEdit *m_params = nullptr;
    QLineEdit *m_folder = nullptr;
    QToolButton *m_findDir = nullptr;
    QCheckBox *m_default = nullptr;
};

} // namespace vorn
