#pragma once
// Moving through code: go to a line, choose a function from the symbols,
// jump to the declaration of a word, and back and forth through the places
// such jumps left.

#include "textutils/symbolrefs.h"
#include "textutils/tagitem.h"
#include "workspace/ui/windowbench.h"

#include <QObject>
#include <QStringList>

#include <optional>

class QDialog;
class QLineEdit;
class QTreeWidget;

namespace vorn {


class TNavigationTool : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    explicit TNavigationTool(IWindowBench &bench);
    void Initialise(IWorkbench &bench) override;

    // The declaration of `name` from the active tab: one place is gone to,
    // several ask (the chooser) when `interactive`; the place left is kept.
    // `role` narrows the declarations: a message's are methods, a function's no methods.
    bool FindDeclaration(const QString &name, bool interactive, TNameRole role = TNameRole::None);
    // "Lista de Funções": a symbol of the project's (or the tab's) list.
    std::optional<TTagItem> ChooseSymbol(const QString &preset);
    const QStringList &BackHistory() const { return m_back; }
    const QStringList &ForwardHistory() const { return m_forward; }
    QLineEdit *GotoRefusedField() const { return m_gotoRefused; }
    // Tests reach the modal dialogs through these, once shown.
    std::function<void(QDialog &)> onChooserShown;
    std::function<void(QDialog &)> onGotoShown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Goes to the one declaration the code model finds for the name at the
    // caret (a local in its routine, a function a command declares, a
    // #define); false when it finds none or several. True too when the model
    // has not analysed the file yet: it answers once it has.
    bool goToModelDeclaration(int line, int index);
    // F12: the declaration of the name at the caret (or the selected word).
    void findDeclarationAtCaret();
    void pushBack(const QString &position);
    void goToSymbol(const TTagItem &symbol, const QString &backPosition);
    void goToLine();
    void goBack(bool back);

    IWindowBench &m_bench;
    QStringList m_back;
    QStringList m_forward;
    int m_lastGotoLine = -1;
    QLineEdit *m_gotoRefused = nullptr;
    QLineEdit *m_chooserFilter = nullptr;
    QTreeWidget *m_chooserRows = nullptr;
};

} // namespace vorn
