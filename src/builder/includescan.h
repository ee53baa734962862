#pragma once
// What a source includes, directly and through the files it includes, as
// far as it can be found: a file is out of date when any of them changed.
// Lines `#include "x"` and `#include <x>` are read from C and C++ sources and
// headers and from xBase sources and headers (.prg, .ch); a quoted name is
// looked for in the including file's folder first, then, like a bracketed
// one, in the search folders in order (the project's, then the preset's). A
// name found nowhere (a system header) is left out. A line inside `#if 0`
// still counts: one rebuild too many is fine, a missed one is not.
//
// A scanner may live for many builds: a file is read again only when its
// time or size changed, and every entry is looked at once per build. What it
// found is kept in a file of the build's intermediate folder, so the next
// program that builds the project reads no unchanged source again.

#include "core/filestamp.h"
#include "core/pathhash.h"
#include "core/searchpath.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace vorn {

class TIncludeScanner
{
public:
    explicit TIncludeScanner(TFolderList searchFolders = {});
    const TFolderList &SearchFolders() const { return m_folders; }
    // A new build: files are looked at again (read again only when changed).
    void NextBuild() { ++m_build; }

    // The files `file` includes, directly or not (resolved, each once).
    QStringList Dependencies(const QString &file);
    // The file as this build saw it (looked at once per build; `known`:
    // as the caller just looked at it, when this build has not yet).
    TFileStamp Stamp(const QString &file, const TFileStamp *known = nullptr);
    // Whether `file` or a file it includes is newer than `output`, or is
    // one `modified` says has unsaved changes (`outputStamp`: the output as
    // the caller just looked at it).
    bool OutOfDate(const QString &file, const QString &output,
                   const std::function<bool(const QString &)> &modified = {},
                   const TFileStamp *outputStamp = nullptr);
    // The latest time of `file` and of every file it includes, directly or
    // not: worked out once per build for each file (sources of a project
    // share most of their headers), through includes that loop too.
    qint64 NewestOf(const QString &file);

    // The names a source's lines include, as written, in order.
    // Each starts with the quoting it had: '"' or '<'.
    static QStringList IncludedNames(const QByteArray &text);

    // What an earlier scanner with the same search folders kept in `file`;
    // a file of other folders, of another form or unreadable is passed over
    // (everything is read again). Read once per file name.
    void Load(const QString &file);
    // Keeps what was found in `file` when anything changed since it was
    // loaded or saved. False when it could not be written.
    bool Save(const QString &file);

private:
    struct Scanned
    {
        QString name; // absolute
        TFileStamp stamp;
        bool read = false;  // `direct` holds the file's includes
        QStringList direct; // resolved
        // The places of `direct` in m_entries, once asked for.
        std::vector<int> directIds;
        bool idsKnown = false;
        int build = -1; // the build that looked at it last
        // NewestOf: the latest time of the file and all it includes, known
        // for the whole build when `newestBuild` is this build; `visit` is
        // the walk that reached it last, `walking` while it is on that walk.
        int newestBuild = -1;
        qint64 newestNs = 0;
        int visit = -1;
        bool walking = false;
        bool newestWhole = false;
        int listed = -1; // the Dependencies walk that listed it last
    };
    struct Newest
    {
        qint64 ns = 0;
        bool whole = true; // false: a loop of includes was met below a file still being walked
    };
    // The place of a file (an absolute name) in m_entries, added when new.
    int idOf(const QString &name);
    // The entry, its time looked at once per build.
    Scanned &touch(int id, const TFileStamp *known = nullptr);
    // The entry with its includes read.
    Scanned &scanId(int id);
    const std::vector<int> &directIds(int id);
    Newest newest(int id, int depth);
    std::vector<int> dependencyIds(int id);
    Scanned &entry(const QString &file, const TFileStamp *known = nullptr);
    const Scanned &scan(const QString &file);
    QString resolve(const QString &name, bool quoted, const QString &includingFolder);
    // A file of `folder` named `name` in any letter case (FindFileIgnoringCase),
    // from a listing of the folder read once per build: every source of a
    // folder asks it for every header that lives elsewhere.
    QString findIgnoringCase(const QString &folder, const QString &name);

    // Every file met, by its place (a deque: entries stay where they are
    // while others are added); the places by name.
    std::deque<Scanned> m_entries;
    TPathMap<int> m_ids;
    // The name asked for last, as given, and its place: a build asks for
    // the time of a source and then whether it is out of date.
    QString m_lastAsked;
    int m_lastId = -1;
    int idOfAsked(const QString &name);
    int m_visit = 0;
    int m_listing = 0;
    TFolderList m_folders;
    int m_build = 0;
    // Per folder, its files by their name case-folded (the first in the
    // folder's order when several differ only in case).
    QHash<QString, QHash<QString, QString>> m_listings;
    int m_listingsBuild = -1;
    QString m_loadedFrom;
    bool m_changed = false;
};

} // namespace vorn
