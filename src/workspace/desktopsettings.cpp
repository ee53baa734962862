/*
 * Stores and restores the IDE's session in a `PrivateProfile`: open files, recent lists, desktop
 * options, window bounds, and per-file editor view states encoded as text. Each list is a section
 * with keys "0", "1", …; reading stops at the first blank entry, and writing erases the section
 * first and renumbers only the names a line-based settings file can hold. A view state is
 * "left|top|caretColumn|caretLine|oem", followed by "?number,column,line" for each bookmark.
 */
#include "workspace/desktopsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSysInfo>
#include <unistd.h>
#include <pwd.h>

namespace vorn {

namespace {
const QString kCurrentFiles = QStringLiteral("Current Files");
const QString kRecentFiles = QStringLiteral("MRU Recent Files");
const QString kRecentProjects = QStringLiteral("MRU Recent Projects");
const QString kDesktop = QStringLiteral("Desktop");

// The name comes from `USER`, then from the passwd entry of the current uid, and finally falls
// back to "user". It becomes part of the profile file's name.
QString userName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        if (const passwd *pw = getpwuid(getuid()))
            name = QString::fromLocal8Bit(pw->pw_name);
    return name.isEmpty() ? QStringLiteral("user") : name;
}

// A missing or blank key ends the list, so any gap hides every later entry; `max` caps how many
// are read.
QStringList readList(const PrivateProfile &profile, const QString &section, int max)
{
    QStringList out;
    for (int i = 0; i < max; ++i) {
        const QString value = profile.ReadString(section, QString::number(i));
        if (value.trimmed().isEmpty())
            break;
        out << value;
    }
    return out;
}

void writeList(PrivateProfile &profile, const QString &section, const QStringList &items)
{
    // The old entries go first, so a shorter list leaves none behind.
    profile.EraseSection(section);
    int n = 0;
    for (const QString &item : items)
        if (IsStorableName(item))
            profile.WriteString(section, QString::number(n++), item);
}

} // namespace

QString ViewStatesSection() { return QStringLiteral("Recent Files"); }

// View states are kept under the full file name. Only their oem flag is read here; a file without
// an entry gets `forceOem`.
std::function<bool(const QString &file)> OemFileRule(const PrivateProfile &profile, bool forceOem)
{
    QHash<QString, bool> kept;
    for (const QString &file : profile.Keys(ViewStatesSection()))
        kept.insert(file, TEditorViewState::FromText(profile.ReadString(ViewStatesSection(), file)).oem);
    if (kept.isEmpty()) // nothing kept: no name to make whole for each file
        return [forceOem](const QString &) { return forceOem; };
    // Kept under the full name; a name relative to the current folder is made whole.
    return [kept = std::move(kept), forceOem](const QString &file) {
        // A relative name is resolved against the current folder at the time of the call, not when
        // the rule was built.
        return kept.value(QFileInfo(file).absoluteFilePath(), forceOem);
    };
}


QString ProfileFileName(const TProgramFolders &folders)
{
    // The file is "Profiles/<host>.<user>.xbd" in the config folder, one per user on each machine.
    return folders.ConfigFile(QStringLiteral("Profiles/") + QSysInfo::machineHostName() + u'.' + userName() +
                              QStringLiteral(".xbd"));
}

bool IsStorableName(const QString &name)
{
    return !name.contains(u'\r') && !name.contains(u'\n');
}

QString TEditorViewState::ToText() const
{
    QString out = QStringLiteral("%1|%2|%3|%4|%5")
                      .arg(leftColumn)
                      .arg(topLine)
                      .arg(caretColumn)
                      .arg(caretLine)
                      .arg(oem ? 1 : 0);
    for (const Bookmark &b : bookmarks)
        out += QStringLiteral("?%1,%2,%3").arg(b.number).arg(b.column).arg(b.line);
    return out;
}

TEditorViewState TEditorViewState::FromText(const QString &text)
{
    TEditorViewState s;
    const QStringList marks = text.split(u'?');
    // The padding guarantees at least five fields. Empty text therefore gives 1 for the four
    // numbers and oem off.
    const QStringList fields = QString(marks.value(0) + QStringLiteral("|||||||")).split(u'|');
    auto number = [](const QString &t, int fallback) {
        bool ok = false;
        const int v = t.trimmed().toInt(&ok);
        return ok ? v : fallback;
    };
    s.leftColumn = number(fields.value(0), 1);
    s.topLine = number(fields.value(1), 1);
    s.caretColumn = number(fields.value(2), 1);
    s.caretLine = number(fields.value(3), 1);
    // Any oem field beginning with "1" counts as on.
    s.oem = fields.value(4).startsWith(u'1');
    for (int i = 1; i < marks.size(); ++i) {
        const QStringList parts = marks.at(i).split(u',');
        // A mark without exactly three parts is dropped; a non-numeric part becomes 0.
        if (parts.size() == 3)
            s.bookmarks.push_back({number(parts[0], 0), number(parts[1], 0), number(parts[2], 0)});
    }
    return s;
}

TWindowBounds ReadWindowBounds(const PrivateProfile &settings, const QString &window)
{
    TWindowBounds b;
    b.rect = QRect(settings.ReadInteger(window, QStringLiteral("Left"), 0),
                   settings.ReadInteger(window, QStringLiteral("Top"), 0),
                   settings.ReadInteger(window, QStringLiteral("Width"), 0),
                   settings.ReadInteger(window, QStringLiteral("Height"), 0));
    // A missing key reads 0, so an unsaved or degenerate size yields a null `QRect` instead.
    if (b.rect.width() < 1 || b.rect.height() < 1)
        b.rect = QRect();
    // Only exactly 1 counts as maximized.
    b.maximized = settings.ReadInteger(window, QStringLiteral("Maximized"), 0) == 1;
    return b;
}

void WriteWindowBounds(PrivateProfile &settings, const QString &window, const TWindowBounds &bounds)
{
    settings.WriteInteger(window, QStringLiteral("Left"), bounds.rect.x());
    settings.WriteInteger(window, QStringLiteral("Top"), bounds.rect.y());
    settings.WriteInteger(window, QStringLiteral("Width"), bounds.rect.width());
    settings.WriteInteger(window, QStringLiteral("Height"), bounds.rect.height());
    settings.WriteInteger(window, QStringLiteral("Maximized"), bounds.maximized ? 1 : 0);
}

QRect ClampToScreens(const QRect &rect, const QList<QRect> &screens)
{
    // An empty rect, or an empty list of screens, is returned unchanged.
    if (rect.isEmpty() || screens.isEmpty())
        return rect;
    // The rect is kept when some screen shows at least 50×50 pixels of it.
    for (const QRect &s : screens)
        if (s.intersects(rect) && s.intersected(rect).width() >= 50 && s.intersected(rect).height() >= 50)
            return rect;
    const QRect first = screens.first();
    // Otherwise the rect keeps its size, shrunk to fit the first screen, and is centred on that
    // screen. For example, 2500×1200 on a 1920×1080 screen becomes 1920×1080.
    QRect r(QPoint(0, 0), rect.size().boundedTo(first.size()));
    r.moveCenter(first.center());
    return r;
}

void WriteSession(PrivateProfile &profile, const TSessionState &state)
{
    profile.EraseSection(kCurrentFiles);
    int written = 0;
    // `active` maps `activeIndex` to the key the file is written under. For example, with files
    // ["", a, b] and activeIndex 2, b is written as key 1 and Active=1. If the active file is
    // skipped, `active` stays 0.
    int active = 0;
    for (int i = 0; i < state.openFiles.size(); ++i) {
        const QString &file = state.openFiles.at(i);
        if (file.trimmed().isEmpty() || !IsStorableName(file))
            continue; // untitled documents, and names a settings file cannot hold
        if (i == state.activeIndex)
            active = written;
        profile.WriteString(kCurrentFiles, QString::number(written++), file);
    }
    // "Active" shares the section with the numbered keys; `readList` asks only for "0", "1", …, so
    // it never reads "Active" as a file.
    profile.WriteInteger(kCurrentFiles, QStringLiteral("Active"), active);
    writeList(profile, kRecentFiles, state.recentFiles);
    writeList(profile, kRecentProjects, state.recentProjects);
    // A name holding a line break is written as empty.
    profile.WriteString(kDesktop, QStringLiteral("WorkDir"), IsStorableName(state.workDir) ? state.workDir : QString());
    profile.WriteInteger(kDesktop, QStringLiteral("Filter"), state.filter);
    profile.WriteString(kDesktop, QStringLiteral("Project"), IsStorableName(state.project) ? state.project : QString());
    profile.WriteInteger(kDesktop, QStringLiteral("ProjectArrange"), state.projectArrange);
    profile.WriteInteger(kDesktop, QStringLiteral("ProjectTreeSort"), state.projectTreeSort);
    profile.WriteInteger(kDesktop, QStringLiteral("PanelsVisible"), state.panelsVisible);
    profile.WriteInteger(kDesktop, QStringLiteral("MessagesOpen"), state.messagesOpen ? 1 : 0);
    profile.WriteInteger(kDesktop, QStringLiteral("MessagesHeight"), state.messagesHeight);
}

TSessionState ReadSession(const PrivateProfile &profile)
{
    TSessionState s;
    // Up to 1001 open files are read, and up to 15 entries of each recent list.
    s.openFiles = readList(profile, kCurrentFiles, 1001);
    // The active index is not checked against the number of open files here.
    s.activeIndex = profile.ReadInteger(kCurrentFiles, QStringLiteral("Active"), 0);
    s.recentFiles = readList(profile, kRecentFiles, 15);
    s.recentProjects = readList(profile, kRecentProjects, 15);
    s.workDir = profile.ReadString(kDesktop, QStringLiteral("WorkDir"));
    s.filter = profile.ReadInteger(kDesktop, QStringLiteral("Filter"), -2);
    s.project = profile.ReadString(kDesktop, QStringLiteral("Project"));
    s.projectArrange = profile.ReadInteger(kDesktop, QStringLiteral("ProjectArrange"), 0);
    s.projectTreeSort = profile.ReadInteger(kDesktop, QStringLiteral("ProjectTreeSort"), 1);
    s.panelsVisible = profile.ReadInteger(kDesktop, QStringLiteral("PanelsVisible"), 0);
    s.messagesOpen = profile.ReadInteger(kDesktop, QStringLiteral("MessagesOpen"), 1) != 0;
    // A height that no panel can have (a strip, or past any screen) is the default.
    const int height = profile.ReadInteger(kDesktop, QStringLiteral("MessagesHeight"), s.messagesHeight);
    // For example, a stored 30 keeps the default; a missing key reads the default itself, which
    // then passes the same test.
    if (height >= 60 && height <= 4000)
        s.messagesHeight = height;
    return s;
}

} // namespace vorn
