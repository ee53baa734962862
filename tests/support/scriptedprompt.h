#pragma once
// A user prompt for tests: records every message and answers from a queue.

#include "core/userprompt.h"

#include <QStringList>
#include <deque>

namespace vorn::test {

class ScriptedPrompt : public IUserPrompt
{
public:
    ScriptedPrompt() { SetUserPrompt(this); }
    ~ScriptedPrompt() override { SetUserPrompt(nullptr); }

    PromptResult Message(const QString &text, const QString &caption, PromptIcon icon, PromptButtons buttons,
                         PromptResult defaultButton) override;
    std::optional<QString> InputText(const QString &caption, const QString &prompt, const QString &initial) override;
    std::optional<QString> AskFileName(const FileNameRequest &request) override;

    struct Shown
    {
        QString text;
        QString caption;
        PromptIcon icon;
        PromptButtons buttons;
    };
    std::vector<Shown> shown;
    std::vector<FileNameRequest> fileRequests;
    // Answers, taken in order; when empty, the default button / nothing.
    std::deque<PromptResult> answers;
    std::deque<std::optional<QString>> texts;
    std::deque<std::optional<QString>> fileNames;

    QStringList Texts() const;
};

} // namespace vorn::test
