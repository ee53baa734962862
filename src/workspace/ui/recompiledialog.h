#pragma once
// "Scripts para Recompilação do Projeto": the project rebuilt once for each
// chosen preset, with a task before and a task after each build.

#include "core/userprompt.h"
#include "builder/recompile.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vorn {

class TProjectScriptRecompile : public QDialog
{
    Q_OBJECT
public:
    TProjectScriptRecompile(const std::vector<TRecompilePreset> &presets, const QString &defines, const QString &prepare,
                            const QString &finalize, const QString &root, IUserPrompt &prompt, QWidget *parent = nullptr);

    // Runs the chosen presets with the dialog's texts; true when all succeeded.
    std::function<bool(const std::vector<TRecompilePreset> &, const QString &defines, const QString &prepare,
                       const QString &finalize)>
        run;

    QListWidget *List() const { return m_list; }
    QLineEdit *Defines() const { return m_defines; }
    QLineEdit *Prepare() const { return m_prepare; }
    QLineEdit *Finalize() const { return m_finalize; }
    QPushButton *RunButton() const { return m_ok; }
    std::vector<TRecompilePreset> Checked() const;

    void MarkAll();
    void MarkInvert();
    void MarkByCompilerName();
    void Execute();
    static QString MacroHelp();

private:
    IUserPrompt &m_prompt;
    void findProgram(QLineEdit *edit);

    std::vector<TRecompilePreset> m_presets;
    QString m_root;
    QListWidget *m_list = nullptr;
    QLineEdit *m_defines = nullptr;
    QLineEdit *m_prepare = nullptr;
    QLineEdit *m_finalize = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace vorn
