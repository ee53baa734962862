#pragma once
#include <QIcon>
#include <functional>
#include <vector>
// The IDE's answer to the user-prompt interface: Qt's standard dialogs.

#include "core/userprompt.h"

class QWidget;

namespace vorn {

class DialogPrompt : public IUserPrompt
{
public:
    explicit DialogPrompt(QWidget *parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget *parent) { m_parent = parent; }

    PromptResult Message(const QString &text, const QString &caption, PromptIcon icon, PromptButtons buttons,
                         PromptResult defaultButton) override;
    std::optional<QString> InputText(const QString &caption, const QString &prompt, const QString &initial) override;
    std::optional<QString> AskFileName(const FileNameRequest &request) override;

    // "Desc (*.a)|*.a|All (*.*)| *.*" becomes Qt's "Desc (*.a);;All (*.*)".
    static QString ToQtFilter(const QString &filter);
    // The extension a save adds when none is typed: the first one the Qt
    // filter entry names ("PRG Sources (*.prg *.ch)" gives "prg"); none for
    // a filter of every file.
    static QString SuffixOfFilter(const QString &qtFilterEntry);

private:
    QWidget *m_parent;
};

// A prompt that hands every question to the program's prompt of the moment
// (UserPrompt()): what the IDE's windows give the engines they keep, made
// before the program sets its dialogs' prompt.
IUserPrompt &CurrentUserPrompt();

// A list to choose one row from, OK and Cancel; the chosen row or -1.
// `shown` (tests) is given the dialog once it is on screen.
int ChooseRow(QWidget *parent, const QString &title, const QString &objectName,
              const std::vector<std::pair<QIcon, QString>> &rows, int selected,
              const std::function<void(QDialog &)> &shown);

} // namespace vorn
