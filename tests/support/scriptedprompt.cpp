/*
 * Answers IUserPrompt calls from the queues the test fills, front first, and records each message
 * and file request so a test can check what was asked.
 */
#include "support/scriptedprompt.h"

namespace vorn::test {

PromptResult ScriptedPrompt::Message(const QString &text, const QString &caption, PromptIcon icon,
                                     PromptButtons buttons, PromptResult defaultButton)
{
    shown.push_back({text, caption, icon, buttons});
    if (!answers.empty()) {
        const PromptResult r = answers.front();
        answers.pop_front();
        return r;
    }
    // With no scripted answer, the default button is taken, and Ok when that is None.
    return defaultButton == PromptResult::None ? PromptResult::Ok : defaultButton;
}

std::optional<QString> ScriptedPrompt::InputText(const QString &, const QString &, const QString &)
{
    // A queued nullopt stands for a cancelled input, as does an empty queue.
    if (texts.empty())
        return std::nullopt;
    auto r = texts.front();
    texts.pop_front();
    return r;
}

std::optional<QString> ScriptedPrompt::AskFileName(const FileNameRequest &request)
{
    fileRequests.push_back(request);
    if (fileNames.empty())
        return std::nullopt;
    auto r = fileNames.front();
    fileNames.pop_front();
    return r;
}

QStringList ScriptedPrompt::Texts() const
{
    QStringList out;
    for (const auto &s : shown)
        out << s.text;
    return out;
}

} // namespace vorn::test
