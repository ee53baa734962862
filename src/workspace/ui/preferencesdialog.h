#pragma once
// "Preferências": the user's preferences and the keyword lists, with two
// preview editors that follow every change. OK writes the preferences (and
// the settings file), the keyword file, and applies both to the open editors;
// Cancel changes nothing.

#include "core/userprompt.h"
#include "core/programfolders.h"
#include "core/preferences.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace vorn {

class TFormEditor;

class TChangePreferences : public QDialog
{
    Q_OBJECT
public:
    // `folders`: where the preferences and the keyword file are written.
    // Edits `preferences` (the program's): written back, and saved, on OK.
    TChangePreferences(const TProgramFolders &folders, TVornPreferences &preferences, IUserPrompt &prompt,
                       QWidget *parent = nullptr);

    // The preferences as the controls show them now.
    TVornPreferences Working() const { return m_working; }
    TFormEditor *Preview(int i) const { return m_previews[i]; }
    QTabWidget *Pages() const { return m_pages; }
    // The keyword lists as the dialog has them.
    QListWidget *KeywordList(int i) const { return m_keywords[i]; }

    // Called after OK changed the preferences: the window applies them.
    std::function<void()> onApplied;

    void accept() override;

private:
    IUserPrompt &m_prompt;
    TVornPreferences &m_preferences;
    void fillFrom(const TVornPreferences &p);
    void readControls();
    void showColorItem(int index);
    void refreshPreviews();

    const TProgramFolders m_folders;
    TVornPreferences m_working;
    bool m_filling = false;
    bool m_fontChosen = false;
    QTabWidget *m_pages = nullptr;
    QTabWidget *m_editorPages = nullptr;
    TFormEditor *m_previews[2] = {};
    // Geral
    QLineEdit *m_projectPath = nullptr;
    QLineEdit *m_organization = nullptr;
    QCheckBox *m_showProgress = nullptr, *m_minimizeOnRun = nullptr, *m_createBackup = nullptr;
    QComboBox *m_maxBackup = nullptr;
    QComboBox *m_language = nullptr;
    QComboBox *m_launcher = nullptr;
    QComboBox *m_keyScheme = nullptr;
    // Editor
    QFontComboBox *m_font = nullptr;
    QCheckBox *m_fixedOnly = nullptr;
    QComboBox *m_size = nullptr;
    QCheckBox *m_leftMargin = nullptr, *m_rightMargin = nullptr, *m_lineNumbers = nullptr, *m_zeroLines = nullptr,
              *m_braces = nullptr;
    QLineEdit *m_rightMarginSize = nullptr;
    QLineEdit *m_tabSize = nullptr, *m_blockSize = nullptr;
    QCheckBox *m_smartHome = nullptr, *m_smartTab = nullptr, *m_smartEnd = nullptr;
    QCheckBox *m_autoCompletion = nullptr;
    QLineEdit *m_autoCompletionChars = nullptr;
    QCheckBox *m_saveCursor = nullptr, *m_saveBookmark = nullptr, *m_trimLines = nullptr, *m_tabToSpaces = nullptr,
              *m_findFromBegin = nullptr, *m_forceOem = nullptr;
    QLineEdit *m_dateFormat = nullptr, *m_timeFormat = nullptr;
    // Cores
    QListWidget *m_colorItems = nullptr;
    QPushButton *m_foreColor = nullptr, *m_backColor = nullptr;
    QCheckBox *m_bold = nullptr, *m_italic = nullptr, *m_underline = nullptr;
    // Palavras Reservadas
    QListWidget *m_keywords[3] = {};
};

} // namespace vorn
