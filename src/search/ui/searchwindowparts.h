#pragma once
// What the find and the replace windows share: the histories of their text
// boxes, kept in the program's settings, and how they come up.

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

class QComboBox;
class QRadioButton;
class QWidget;

namespace vorn {

class PrivateProfile;

// The texts of a history section, newest first, without repeats.
QStringList SearchHistory(const PrivateProfile &settings, const QString &section);
// Puts the box's text at the top of its list unless it is there already
// (letter case ignored).
void RememberSearchText(QComboBox *box);
// Writes each box's list (at most 51 texts) to its section.
void SaveSearchHistories(const QString &settingsFile, std::initializer_list<std::pair<QComboBox *, const char *>> boxes);
// Shows the window with the search text preset (when given): the project
// range only with a project (`projectRoot` not empty), whose folder is the
// folder to search when none was chosen yet; the text box gets the focus.
void ShowSearchWindow(QWidget *window, QComboBox *text, const QString &preset, QRadioButton *fileRange,
                      QRadioButton *projectRange, QComboBox *folder, const QString &projectRoot);

} // namespace vorn
