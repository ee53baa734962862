/*
 * Implements the program's prompt interface with Qt dialogs. DialogPrompt maps the prompt icons
 * and button sets onto QMessageBox, asks for text, and converts pipe-separated filters into Qt
 * name filters for the file dialog. CurrentUserPrompt hands out one object that forwards each call
 * to whatever UserPrompt() returns at that moment, so a held reference follows any later change of
 * prompt. ChooseRow shows rows in a modal list and returns the chosen index.
 */
#include "workspace/ui/dialogprompt.h"
#include <QDialog>
#include <QVBoxLayout>
#include <QDialogButtonBox>
#include <QListWidget>

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace vorn {

PromptResult DialogPrompt::Message(const QString &text, const QString &caption, PromptIcon icon,
                                   PromptButtons buttons, PromptResult defaultButton)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(caption);
    // Windows line breaks are turned into "\n" before display.
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (icon) {
    case PromptIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    // The same table picks the default button and maps the clicked button back to a result.
    struct Map { PromptResult result; QMessageBox::StandardButton button; };
    static const Map all[] = {{PromptResult::Ok, QMessageBox::Ok},         {PromptResult::Cancel, QMessageBox::Cancel},
                              {PromptResult::Abort, QMessageBox::Abort},   {PromptResult::Retry, QMessageBox::Retry},
                              {PromptResult::Ignore, QMessageBox::Ignore}, {PromptResult::Yes, QMessageBox::Yes},
                              {PromptResult::No, QMessageBox::No}};
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case PromptButtons::Ok: set = QMessageBox::Ok; break;
    case PromptButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case PromptButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case PromptButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case PromptButtons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; break;
    case PromptButtons::AbortRetryIgnore: set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    }
    box.setStandardButtons(set);
    // A default is applied only when that button is in the set, e.g. a Yes default on an OkCancel
    // box is ignored.
    for (const Map &m : all)
        if (m.result == defaultButton && (set & m.button))
            box.setDefaultButton(m.button);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Map &m : all)
        if (m.button == clicked)
            return m.result;
    // A value that matches none of the table's buttons gives Ok for a box with only Ok, and Cancel
    // otherwise.
    return buttons == PromptButtons::Ok ? PromptResult::Ok : PromptResult::Cancel;
}

std::optional<QString> DialogPrompt::InputText(const QString &caption, const QString &prompt, const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, caption, prompt, QLineEdit::Normal, initial, &ok);
    // ok is false only on cancel; an accepted empty text is still returned as a value.
    if (!ok)
        return std::nullopt;
    return text;
}

QString DialogPrompt::ToQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // Qt takes the patterns from the last parentheses: they are rebuilt
        // from the pattern part, the caption's own list is dropped.
        QString desc = parts.at(i).trimmed();
        // The index must be greater than zero, so a caption that starts with "(" is kept whole.
        if (desc.endsWith(u')') && desc.lastIndexOf(u'(') > 0)
            desc = desc.left(desc.lastIndexOf(u'(')).trimmed();
        QStringList masks = parts.at(i + 1).split(u';', Qt::SkipEmptyParts).replaceInStrings(QStringLiteral(" "), QString());
        // "*.*" means every file; here it would hide the names without a point
        // (Makefile, README, the programs gcc links).
        for (QString &mask : masks)
            if (mask == QLatin1String("*.*"))
                mask = QStringLiteral("*");
        out << desc + QStringLiteral(" (") + masks.join(u' ') + u')';
    }
    return out.join(QStringLiteral(";;"));
}

// Returns the first plain extension inside the last parentheses, e.g. "Fontes (*.prg *.ch)" gives
// "prg". Masks such as "*" or "*.c?" yield nothing, and missing parentheses give an empty string.
QString DialogPrompt::SuffixOfFilter(const QString &qtFilterEntry)
{
    const qsizetype open = qtFilterEntry.lastIndexOf(u'(');
    const qsizetype close = qtFilterEntry.lastIndexOf(u')');
    if (open < 0 || close < open)
        return QString();
    const QStringList masks = qtFilterEntry.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
    for (const QString &mask : masks) {
        if (!mask.startsWith(QLatin1String("*.")))
            continue;
        const QString ext = mask.mid(2);
        if (!ext.isEmpty() && !ext.contains(u'*') && !ext.contains(u'?'))
            return ext;
    }
    return QString();
}

std::optional<QString> DialogPrompt::AskFileName(const FileNameRequest &request)
{
    QFileDialog dialog(m_parent, request.title, request.folder, ToQtFilter(request.filter));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QString ext = request.defaultExt;
    // The suffix is kept without a leading point, e.g. ".prg" becomes "prg".
    if (ext.startsWith(u'.'))
        ext.remove(0, 1);
    if (!ext.isEmpty()) {
        dialog.setDefaultSuffix(ext);
    } else if (request.save) {
        // A name typed without an extension takes the chosen filter's.
        dialog.setDefaultSuffix(SuffixOfFilter(dialog.selectedNameFilter()));
        // Re-applies the suffix each time the user switches filters, so it always matches the
        // filter in view.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString &filter) { dialog.setDefaultSuffix(SuffixOfFilter(filter)); });
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancel, or accept with nothing selected, gives nullopt; otherwise the first selected file is
    // returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

namespace {

class CurrentPrompt : public IUserPrompt
{
public:
    PromptResult Message(const QString &text, const QString &caption, PromptIcon icon, PromptButtons buttons,
                         PromptResult defaultButton) override
    {
        return UserPrompt().Message(text, caption, icon, buttons, defaultButton);
    }
    std::optional<QString> InputText(const QString &caption, const QString &prompt, const QString &initial) override
    {
        return UserPrompt().InputText(caption, prompt, initial);
    }
    std::optional<QString> AskFileName(const FileNameRequest &request) override
    {
        return UserPrompt().AskFileName(request);
    }
    bool WaitsForUser() const override { return UserPrompt().WaitsForUser(); }
};

} // namespace

IUserPrompt &CurrentUserPrompt()
{
    // One function-static instance, created on the first call and shared by every caller.
    static CurrentPrompt prompt;
    return prompt;
}

// Returns the current row when OK is pressed or a row is double-clicked, and -1 on cancel. OK with
// no current row also gives -1, since currentRow() is then -1.
int ChooseRow(QWidget *parent, const QString &title, const QString &objectName,
              const std::vector<std::pair<QIcon, QString>> &rows, int selected,
              const std::function<void(QDialog &)> &shown)
{
    QDialog dialog(parent);
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("List"));
    for (const auto &[icon, text] : rows)
        new QListWidgetItem(icon, text, list);
    list->setCurrentRow(selected);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(420, 320);
    // Queued so the hook runs once exec() has shown the dialog.
    if (shown)
        QMetaObject::invokeMethod(&dialog, [&] { shown(dialog); }, Qt::QueuedConnection);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return list->currentRow();
}


} // namespace vorn
