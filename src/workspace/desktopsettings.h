#pragma once
// Where the session is kept between runs and in what form: the program
// settings file (window placement, preferences, dialog histories) and the
// user profile (open files, recent lists, per-file view state, explorer and
// tree settings), both private-profile files in the user's configuration
// folder.

#include "core/privateprofile.h"
#include "core/programfolders.h"

#include <QRect>
#include <QStringList>

#include <functional>

namespace vorn {

QString ProfileFileName(const TProgramFolders &folders);         // <config>/Profiles/<computer>.<user>.xbd

// The view state of a code editor file: "left|top|caretX|caretY|oem" and
// "?n,column,line" per bookmark.
struct TEditorViewState
{
    int leftColumn = 1;
    int topLine = 1;
    int caretColumn = 1;
    int caretLine = 1;
    bool oem = false;
    struct Bookmark { int number; int column; int line; };
    std::vector<Bookmark> bookmarks;

    QString ToText() const;
    static TEditorViewState FromText(const QString &text);
};

// The profile's section of view states, one key per file name.
QString ViewStatesSection();
// The files the editor reads in the DOS (OEM) code page: a file whose view
// state is kept follows its flag, any other the preference `forceOem` (a new
// editor starts with it). Read once from `profile`.
std::function<bool(const QString &file)> OemFileRule(const PrivateProfile &profile, bool forceOem);

struct TWindowBounds
{
    QRect rect;          // empty: keep the window's size and centre it
    bool maximized = false;
};
TWindowBounds ReadWindowBounds(const PrivateProfile &settings, const QString &window);
void WriteWindowBounds(PrivateProfile &settings, const QString &window, const TWindowBounds &bounds);
// Keeps a saved rectangle on the screens there are: `screens` are their
// available areas; a rectangle that no screen shows is moved onto the first.
QRect ClampToScreens(const QRect &rect, const QList<QRect> &screens);

// The profile's session part.
struct TSessionState
{
    QStringList openFiles; // in page order
    int activeIndex = 0;   // among openFiles
    QStringList recentFiles;
    QStringList recentProjects;
    QString workDir;
    int filter = -2;
    QString project;
    int projectArrange = 0;
    int projectTreeSort = 1;
    int panelsVisible = 0;
    // The messages panel: open or only its tab row, and the height the user gave it.
    bool messagesOpen = true;
    int messagesHeight = 180;
};
// Names with a line break cannot be stored in a settings file: they are left out.
void WriteSession(PrivateProfile &profile, const TSessionState &state);
TSessionState ReadSession(const PrivateProfile &profile);
bool IsStorableName(const QString &name);

} // namespace vorn
