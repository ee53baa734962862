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
// One scanner lives for one build: every file is read once.

#include "core/searchpath.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace vorn {

class TIncludeScanner
{
public:
    explicit TIncludeScanner(TFolderList searchFolders = {});

    // The files `file` includes, directly or not (resolved, each once).
    QStringList Dependencies(const QString &file);
    // Whether `file` or a file it includes is newer than `output`, or is
    // one `modified` says has unsaved changes.
    bool OutOfDate(const QString &file, const QString &output,
                   const std::function<bool(const QString &)> &modified = {});

    // The names a source's lines include, as written, in order.
    // Each starts with the quoting it had: '"' or '<'.
    static QStringList IncludedNames(const QByteArray &text);

private:
    struct Scanned
    {
        QDateTime modified;
        QStringList direct; // resolved
    };
    const Scanned &scan(const QString &file);
    QString resolve(const QString &name, bool quoted, const QString &includingFolder) const;

    TFolderList m_folders;
    QHash<QString, Scanned> m_scanned;
};

} // namespace vorn
