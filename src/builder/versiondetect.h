#pragma once
// What version of a toolchain an executable belongs to, as the compiler
// options show it: "HB build 3.0.0 (Simplex)", "xHB build 1.2.3 (...)",
// "Clipper (R) 5.2e", "Blinker 7.0", "GCC 12.2.0".

#include <QDateTime>
#include <QHash>
#include <QString>

namespace vorn {

QString HarbourVersion(const QString &executable);

// The version a Harbour or xHarbour compiler's banner gives, as a preset's
// COMPILER text: "Harbour 3.2.1dev (r2501011200)" is "HB build 3.2.1",
// "xHarbour 1.2.3 Intl. (SimpLex)" is "xHB build 1.2.3". Empty when the
// output holds no banner.
QString HarbourBannerVersion(const QString &output);

// What each Harbour compiler says it is (it is run with -build, at most a
// few seconds), kept while its file stays the same: a build asks once per
// compiler, not once per step. With a list file (in the user's cache
// folder) the answers are kept for the next program too: a build that
// finds nothing to do starts no compiler.
class THarbourVersions
{
public:
    explicit THarbourVersions(int timeoutMs = kTimeoutMs) : m_timeoutMs(timeoutMs) {}
    // The list the answers are read from and written to (empty: none).
    void SetListFile(const QString &file) { m_listFile = file; m_listRead = false; }
    // HarbourBannerVersion of the executable's output; empty when it gives
    // none, cannot be run or does not end in time.
    QString Of(const QString &executable);
    // How many times a compiler was run (for the tests).
    int Runs() const { return m_runs; }

    static constexpr int kTimeoutMs = 5000;

private:
    struct Known
    {
        QDateTime modified;
        qint64 size = -1;
        QString version;
    };
    void readList();
    void writeList() const;
    QHash<QString, Known> m_known;
    int m_runs = 0;
    int m_timeoutMs;
    QString m_listFile;
    bool m_listRead = false;
};
QString LinkerVersion(const QString &executable);

// The value of `#define NAME value` in a header's text: the rest of the line,
// cut before the first "/", trimmed, without double quotes; empty when none.
QString HeaderDefine(const QString &headerText, const QString &name);

} // namespace vorn
