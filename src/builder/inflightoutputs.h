#pragma once
// The outputs a build is writing right now, kept in a small journal beside
// the build's lock. A compile that fails or is cancelled leaves no output
// behind (a half-written object is newer than its source and would count as
// up to date); a build that was killed leaves the journal, and the next
// build removes what it names before it looks at any time stamp.

#include <QString>
#include <QStringList>
#include <mutex>

namespace vorn {

class TInFlightOutputs
{
public:
    // Binds the journal file and removes what a killed build left there.
    // Returns the outputs it removed.
    QStringList Open(const QString &journal);
    void Begin(const QString &output);
    // A compile ended: a failed one loses its output.
    void End(const QString &output, bool succeeded);
    // The build ended: what is still in flight did not finish.
    void Close();

private:
    void writeJournal();

    std::mutex m_lock;
    QString m_journal;
    QStringList m_outputs;
};

} // namespace vorn
