/*
 * Gives every prompt its convenience calls, a process-wide current prompt with a standard-error
 * fallback, and the fixed answers of the terminal prompt. Each convenience call goes through the
 * virtual Message with fixed buttons, so a subclass implements only Message, InputText and
 * AskFileName.
 */
#include "core/userprompt.h"

#include <cstdio>

namespace vorn {

void IUserPrompt::ShowError(const QString &text, const QString &caption)
{
    Message(text, caption, PromptIcon::Error, PromptButtons::Ok, PromptResult::Ok);
}

void IUserPrompt::ShowInfo(const QString &text, const QString &caption)
{
    Message(text, caption, PromptIcon::Information, PromptButtons::Ok, PromptResult::Ok);
}

void IUserPrompt::ShowWarning(const QString &text, const QString &caption)
{
    Message(text, caption, PromptIcon::Warning, PromptButtons::Ok, PromptResult::Ok);
}

bool IUserPrompt::AskYesNo(const QString &text, const QString &caption, PromptIcon icon, PromptResult defaultButton)
{
    // Only Yes gives true; No, Cancel or None from an implementation all give false.
    return Message(text, caption, icon, PromptButtons::YesNo, defaultButton) == PromptResult::Yes;
}

namespace {
// Not owned: the prompt given to SetUserPrompt must outlive its use, and a null pointer brings
// back the fallback.
IUserPrompt *g_prompt = nullptr;
}

IUserPrompt &UserPrompt()
{
    static StderrPrompt fallback;
    return g_prompt ? *g_prompt : fallback;
}

void SetUserPrompt(IUserPrompt *prompt) { g_prompt = prompt; }

IUserPrompt &PromptOrSilent(IUserPrompt *prompt)
{
    // Keeps no state: one serves every thread.
    static SilentPrompt silent;
    return prompt ? *prompt : silent;
}

PromptResult StderrPrompt::Message(const QString &text, const QString &caption, PromptIcon, PromptButtons buttons,
                                   PromptResult defaultButton)
{
    // Only the text is printed; caption and icon are dropped.
    if (m_stream) {
        *m_stream << text << '\n';
        m_stream->flush();
    } else {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    // The fixed Yes or No applies only to questions that offer both: under AlwaysYes, OkCancel
    // with no default still gives Cancel.
    const bool yesNo = buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel;
    if (yesNo && m_answers == Answers::AlwaysYes)
        return PromptResult::Yes;
    if (yesNo && m_answers == Answers::AlwaysNo)
        return PromptResult::No;
    if (defaultButton != PromptResult::None)
        return defaultButton;
    // With no default button, a message with only Ok gives Ok and every other set of buttons gives
    // Cancel.
    return buttons == PromptButtons::Ok ? PromptResult::Ok : PromptResult::Cancel;
}

std::optional<QString> StderrPrompt::InputText(const QString &, const QString &, const QString &)
{
    return std::nullopt;
}

std::optional<QString> StderrPrompt::AskFileName(const FileNameRequest &) { return std::nullopt; }

} // namespace vorn
