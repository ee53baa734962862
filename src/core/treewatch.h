#pragma once
// Which files changed below a few folders, from inotify, for a program with
// a read loop of its own (the language server polls Descriptor() with its
// input; no Qt event loop is needed). Every folder below is watched, but
// hidden ones ("." names: .git and the like) and no more than a bound of
// folders in all; a folder made later is watched when it appears and the
// files already in it are told as made.
//
// Changes gather until Take(): each path once, with its last word (a file
// written then deleted is gone), so a checkout that rewrites a thousand
// files costs its reader one pass.

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace vorn {

class TTreeWatch
{
public:
    struct TChange
    {
        QString Path;
        bool Gone = false;   // deleted or moved away; else made or written
        bool Folder = false; // a whole folder (a gone folder takes its files along)
    };

    TTreeWatch() = default;
    ~TTreeWatch();
    TTreeWatch(const TTreeWatch &) = delete;
    TTreeWatch &operator=(const TTreeWatch &) = delete;

    // Starts watching `folders` and those below them, at most `maxFolders`
    // in all. False with the reason when the system gives no watch at all,
    // or when the bound (or the system's own) left folders unwatched (those
    // watched so far stay watched).
    bool Watch(const QStringList &folders, int maxFolders, QString *why = nullptr);
    // To poll for reading; -1 when nothing is watched.
    int Descriptor() const { return m_fd; }
    // Reads what the system has said (never waits); false when it said
    // nothing.
    bool Read();
    bool HasChanges() const { return !m_order.empty() || m_lost; }
    // The changes read so far, in the order they first came; `lost`: the
    // system dropped some (its queue overflowed), so what the folders hold
    // must be read again.
    std::vector<TChange> Take(bool *lost = nullptr);
    int FolderCount() const { return int(m_folders.size()); }
    // The folders to watch for all of `folders` (one below another counted
    // once), clean and sorted.
    static QStringList Roots(const QStringList &folders);

private:
    void addTree(const QString &folder, bool tellFiles);
    void note(const QString &path, bool gone, bool folder);
    void forget(const QString &below);

    int m_fd = -1;
    int m_maxFolders = 0;
    bool m_full = false; // the bound was reached
    bool m_lost = false;
    QHash<int, QString> m_folders; // watch -> folder, with its last "/"
    QHash<QString, int> m_changeAt; // path -> place in m_order
    std::vector<TChange> m_order;
};

} // namespace vorn
