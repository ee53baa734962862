/*
 * Gives the search windows their shared steps: loading a box's history from a PrivateProfile
 * settings file, moving a box's text to the top of its list when a search starts, saving every box
 * back one section each, and showing a window with its text box focused.
 */
#include "search/ui/searchwindowparts.h"

#include "core/privateprofile.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

namespace vorn {

QStringList SearchHistory(const PrivateProfile &settings, const QString &section)
{
    QStringList items;
    // Values come in the section's key order; empty values and exact repeats are skipped, while
    // variants in another letter case stay as separate items.
    for (const QString &key : settings.Keys(section))
        if (const QString v = settings.ReadString(section, key); !v.isEmpty() && !items.contains(v))
            items << v;
    return items;
}

void RememberSearchText(QComboBox *box)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    // A text already listed in any letter case is not added, and the box keeps what was typed;
    // otherwise the text goes first and becomes current.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return;
    box->insertItem(0, text);
    box->setCurrentIndex(0);
}

void SaveSearchHistories(const QString &settingsFile, std::initializer_list<std::pair<QComboBox *, const char *>> boxes)
{
    PrivateProfile settings(settingsFile);
    for (const auto &[box, section] : boxes) {
        // Erasing the section first removes old keys; at most 51 items are written, under keys 0
        // to 50.
        settings.EraseSection(QString::fromLatin1(section));
        for (int i = 0; i < std::min(51, box->count()); ++i)
            settings.WriteString(QString::fromLatin1(section), QString::number(i), box->itemText(i));
    }
    settings.Save();
}

void ShowSearchWindow(QWidget *window, QComboBox *text, const QString &preset, QRadioButton *fileRange,
                      QRadioButton *projectRange, QComboBox *folder, const QString &projectRoot)
{
    if (!preset.isEmpty())
        text->setCurrentText(preset);
    const bool project = !projectRoot.isEmpty();
    projectRange->setEnabled(project);
    if (!project && projectRange->isChecked())
        fileRange->setChecked(true);
    // Nothing searched yet: the project's folder is the likeliest place to look.
    if (folder->currentText().isEmpty() && project)
        folder->setCurrentText(QDir::toNativeSeparators(projectRoot));
    window->show();
    window->raise();
    window->activateWindow();
    // After 250 ms, activation and focus are repeated on the shown window, and the text is
    // selected so that typing replaces it.
    QTimer::singleShot(250, window, [window, text] {
        window->activateWindow();
        text->setFocus();
        if (text->lineEdit())
            text->lineEdit()->selectAll();
    });
}

} // namespace vorn
