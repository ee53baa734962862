#include "builder/inflightoutputs.h"

#include <QFile>
#include <QFileInfo>

namespace vorn {

namespace {
// A journal is a handful of names; anything larger is not ours.
constexpr qint64 kLargestJournal = 4 * 1024 * 1024;
} // namespace

QStringList TInFlightOutputs::Open(const QString &journal)
{
    const std::lock_guard guard(m_lock);
    m_journal = journal;
    m_outputs.clear();
    QStringList removed;
    QFile f(journal);
    if (QFileInfo(journal).isFile() && f.size() <= kLargestJournal && f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QString name = QString::fromUtf8(line);
            // Only absolute names of plain files: the journal never points elsewhere.
            if (name.startsWith(u'/') && QFileInfo(name).isFile() && QFile::remove(name))
                removed << name;
        }
        f.close();
    }
    QFile::remove(journal);
    return removed;
}

void TInFlightOutputs::Begin(const QString &output)
{
    const std::lock_guard guard(m_lock);
    if (m_journal.isEmpty() || output.isEmpty())
        return;
    m_outputs << output;
    writeJournal();
}

void TInFlightOutputs::End(const QString &output, bool succeeded)
{
    const std::lock_guard guard(m_lock);
    if (!succeeded && !output.isEmpty() && QFileInfo(output).isFile())
        QFile::remove(output);
    if (m_journal.isEmpty() || !m_outputs.removeOne(output))
        return;
    writeJournal();
}

void TInFlightOutputs::Close()
{
    const std::lock_guard guard(m_lock);
    // A compile that never came back (an exception left it) did not finish.
    for (const QString &output : std::as_const(m_outputs))
        if (QFileInfo(output).isFile())
            QFile::remove(output);
    if (!m_journal.isEmpty())
        QFile::remove(m_journal);
    m_outputs.clear();
    m_journal.clear();
}

void TInFlightOutputs::writeJournal()
{
    if (m_outputs.isEmpty()) {
        QFile::remove(m_journal);
        return;
    }
    // A plain write: a torn journal names at worst a file that is not there.
    QFile f(m_journal);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(m_outputs.join(u'\n').toUtf8() + '\n');
}

} // namespace vorn
