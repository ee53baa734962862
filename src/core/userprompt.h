#pragma once
// How engines reach the user: message boxes, questions, text input and file
// names. The IDE answers with dialogs, the command line with the terminal
// (or fixed answers), tests with a scripted fake. Engines never show a
// window themselves.

#include <QString>
#include <QTextStream>
#include <optional>

namespace vorn {

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
// The values are the platform-neutral result codes scripts see.
enum class PromptResult { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct FileNameRequest
{
    bool save = false;
    QString title;
    QString folder;
    QString fileName;
    QString filter;     // "Description (*.ext)|*.ext|..." as the program writes them
    QString defaultExt; // with or without the point
};

class IUserPrompt
{
public:
    virtual ~IUserPrompt() = default;
    virtual PromptResult Message(const QString &text, const QString &caption, PromptIcon icon,
                                 PromptButtons buttons, PromptResult defaultButton) = 0;
    virtual std::optional<QString> InputText(const QString &caption, const QString &prompt,
                                             const QString &initial) = 0;
    virtual std::optional<QString> AskFileName(const FileNameRequest &request) = 0;
    // Whether Message waits until the user answers (a dialog does; a text
    // printed to a terminal does not), so a text may say "press ENTER".
    virtual bool WaitsForUser() const { return true; }

    // Conveniences over Message.
    void ShowError(const QString &text, const QString &caption = DefaultCaption());
    void ShowInfo(const QString &text, const QString &caption = DefaultCaption());
    void ShowWarning(const QString &text, const QString &caption = DefaultCaption());
    bool AskYesNo(const QString &text, const QString &caption = DefaultCaption(),
                  PromptIcon icon = PromptIcon::Question, PromptResult defaultButton = PromptResult::Yes);

    static QString DefaultCaption() { return QStringLiteral("Vorn Studio"); }
};

// The IDE's prompt of the moment, for its windows and dialogs; engines are
// given theirs by their caller. Until the IDE sets one, a prompt that prints
// to standard error and answers every question with its default is used.
IUserPrompt &UserPrompt();
void SetUserPrompt(IUserPrompt *prompt);

// Prints messages to standard error and gives fixed answers: the default
// button, or Yes/No when set. Text input and file names are refused.
class StderrPrompt : public IUserPrompt
{
public:
    enum class Answers { Defaults, AlwaysYes, AlwaysNo };
    // `stream`: where the texts go instead of the process's standard error.
    explicit StderrPrompt(Answers answers = Answers::Defaults, QTextStream *stream = nullptr)
        : m_answers(answers), m_stream(stream)
    {
    }
    PromptResult Message(const QString &text, const QString &caption, PromptIcon icon, PromptButtons buttons,
                         PromptResult defaultButton) override;
    std::optional<QString> InputText(const QString &caption, const QString &prompt, const QString &initial) override;
    std::optional<QString> AskFileName(const FileNameRequest &request) override;
    bool WaitsForUser() const override { return false; }

private:
    Answers m_answers;
    QTextStream *m_stream;
};

// Shows nothing and gives one fixed answer to every question (fuzzing, batch work).
class SilentPrompt : public IUserPrompt
{
public:
    explicit SilentPrompt(PromptResult answer = PromptResult::None) : m_answer(answer) {}
    PromptResult Message(const QString &, const QString &, PromptIcon, PromptButtons,
                         PromptResult defaultButton) override
    {
        return m_answer == PromptResult::None ? defaultButton : m_answer;
    }
    std::optional<QString> InputText(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> AskFileName(const FileNameRequest &) override { return {}; }
    bool WaitsForUser() const override { return false; }

private:
    PromptResult m_answer;
};

// `prompt`, or when none a silent one that answers every question with its
// default (what an engine asks when its caller gave it no prompt).
IUserPrompt &PromptOrSilent(IUserPrompt *prompt);

} // namespace vorn
