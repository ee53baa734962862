#pragma once
// The start page, made from the template home/modelo.html: marker lines
// show a project's entry only when it exists, macros give the version, the
// open project and the recent ones. Values are HTML-escaped: a project's
// name is text on the page, never markup.

#include "core/programfolders.h"

#include <QString>
#include <QStringList>

namespace vorn {

struct TStartPageInputs
{
    QString project;       // the open project's file (empty: none)
    QStringList recent;    // the recent projects' files, in menu order (up to 9 used)
    QString newVersion;    // from the last update check (empty: none)
    QString newRelease;
};

QString GenerateStartPage(const QString &templateText, const TStartPageInputs &inputs);

// Where the generated page goes: the user's cache folder, never the program's.
QString StartPageFileName(const TProgramFolders &folders);

// Generates the start page from the installed template into `fileName`
// (StartPageFileName). A missing template leaves the page as it is (true);
// false with a message when the page cannot be written.
bool WriteStartPage(const TStartPageInputs &inputs, const QString &fileName, QString *error);


// The caption of a browser tab: the title when there is one, else the
// address's last part without its query.
QString WebCaption(const QString &title, const QString &address);

// What a "vorn:" address asks for: the command's action name (as
// "actFileNewProject"), "home" for the start page, or empty when it is no
// command of the start page.
QString VornAddressCommand(const QString &address);

} // namespace vorn
