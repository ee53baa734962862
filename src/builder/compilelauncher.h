#pragma once
// The compile launcher: a program put in front of every compile command of a
// build (never in front of the link, which stays on this machine), to cache
// objects (ccache), to send compiles to other machines (distcc), or both
// ("ccache distcc": ccache runs distcc through CCACHE_PREFIX, so a cached
// object is never sent out).

#include <QString>
#include <QStringList>

namespace vorn {

struct TCompileLauncher
{
    // The words put in front of a compile command ("ccache", "distcc"); empty: none.
    QStringList words;
    // Environment entries the launcher needs ("CCACHE_PREFIX=distcc").
    QStringList environment;
    // It sends compiles to other machines: more of them at once pay.
    bool spreads = false;
    // The distcc word as written (a name or a path), for asking it its count.
    QString distcc;
    // Every program word (the launcher's and CCACHE_PREFIX's), to look up before a build.
    QStringList programs;

    // From the user's text: a program and its options ("distcc",
    // "ccache", "ccache distcc", "/opt/bin/distcc"). A text of ccache and
    // more words gives ccache the rest as its CCACHE_PREFIX.
    static TCompileLauncher Parse(const QString &text);
    bool IsEmpty() const { return words.isEmpty(); }
    // The words as a command line's start, with a space after them; empty for none.
    QString CommandPrefix() const;
};

// How many compiles distcc can take at once for the helpers of DISTCC_HOSTS
// (`distcc -j`) in `environment` (QProcess's "NAME=value" entries; empty:
// this process's). 0 when distcc is missing or says nothing usable.
int DistccJobs(const QString &distcc, const QStringList &environment = {});

} // namespace vorn
