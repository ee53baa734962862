#pragma once
// What the builds of a project made, kept in a small list beside the build's
// lock. A build writes only where nothing stands or where it wrote before:
// a generated file never replaces a source of the project or any file the
// build did not make (a hand-written foo.c beside foo.prg, say).

#include <QSet>
#include <QString>
#include <mutex>

namespace vorn {

class TMadeOutputs
{
public:
    // Binds the list file, whose records of earlier builds are read when first needed.
    void Open(const QString &listFile);
    // Whether the build may write `output`: nothing stands there, an earlier
    // build made it, or it is plainly a compiler's product (an object, an
    // archive, a program, a C file the Harbour compiler generated: builds of
    // older versions left those without a list).
    bool MayWrite(const QString &output) const;
    void Add(const QString &output);
    // Writes the list when it changed (all or nothing) and unbinds it.
    void Close();

    // Whether the bytes at the start of a file show a compiler's product.
    static bool LooksGenerated(const QByteArray &head);

private:
    // The list is read when first needed: a build that finds everything
    // up to date never asks.
    void load() const;
    mutable std::mutex m_lock;
    QString m_listFile;
    mutable QSet<QString> m_made;
    mutable bool m_loaded = false;
    bool m_changed = false;
};

} // namespace vorn
