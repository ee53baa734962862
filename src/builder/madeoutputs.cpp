#include "builder/madeoutputs.h"

#include "core/text.h"

#include <QFile>
#include <QFileInfo>

namespace vorn {

namespace {
// The list names a project's outputs; anything larger is not ours.
constexpr qint64 kLargestList = 16 * 1024 * 1024;
constexpr qint64 kHeadBytes = 1024;

QString key(const QString &path) { return QFileInfo(path).absoluteFilePath(); }
} // namespace

void TMadeOutputs::Open(const QString &listFile)
{
    const std::lock_guard guard(m_lock);
    m_listFile = listFile;
    m_made.clear();
    m_loaded = false;
    m_changed = false;
}

void TMadeOutputs::load() const
{
    if (m_loaded)
        return;
    m_loaded = true;
    QFile f(m_listFile);
    if (m_listFile.isEmpty() || !QFileInfo(m_listFile).isFile() || f.size() > kLargestList || !f.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith('/'))
            m_made.insert(QString::fromUtf8(line));
}

bool TMadeOutputs::LooksGenerated(const QByteArray &head)
{
    static const QByteArray magics[] = {
        QByteArrayLiteral("\x7f" "ELF"),     // objects, programs, shared libraries
        QByteArrayLiteral("!<arch>\n"),      // static libraries
        QByteArrayLiteral("MZ"),             // Windows programs
        QByteArrayLiteral("\x64\x86"),       // Windows x86-64 objects (COFF)
        QByteArrayLiteral("\xC0" "HRB"),    // Harbour's portable binaries (.hrb)
    };
    for (const QByteArray &magic : magics)
        if (head.startsWith(magic))
            return true;
    // The banner of the Harbour and xHarbour compilers' C output.
    return head.startsWith("/*") && head.left(kHeadBytes).contains("Generated C source");
}

bool TMadeOutputs::MayWrite(const QString &output) const
{
    const QFileInfo info(output);
    if (!info.exists() && !info.isSymLink())
        return true;
    {
        const std::lock_guard guard(m_lock);
        load();
        if (m_made.contains(key(output)))
            return true;
    }
    if (!info.isFile() || info.isSymLink())
        return false;
    QFile f(output);
    return f.open(QIODevice::ReadOnly) && LooksGenerated(f.read(kHeadBytes));
}

void TMadeOutputs::Add(const QString &output)
{
    const std::lock_guard guard(m_lock);
    const QString name = key(output);
    load();
    if (m_listFile.isEmpty() || name.contains(u'\n') || m_made.contains(name))
        return;
    m_made.insert(name);
    m_changed = true;
}

void TMadeOutputs::Close()
{
    const std::lock_guard guard(m_lock);
    if (m_changed && !m_listFile.isEmpty()) {
        QStringList names(m_made.begin(), m_made.end());
        names.sort();
        // A cache of what was made: a build goes on without it.
        WriteFileAtomically(m_listFile, names.join(u'\n').toUtf8() + '\n');
    }
    m_listFile.clear();
    m_made.clear();
    m_loaded = false;
    m_changed = false;
}

} // namespace vorn
