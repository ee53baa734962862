/*
 * Turns the user's launcher text into the words put before compile commands, and asks distcc how
 * many compiles it takes. Parse records each non-option word as a program and keeps the first
 * distcc word for DistccJobs. When ccache leads and a program follows it, only ccache stays in
 * front of the command and the rest moves into CCACHE_PREFIX. CommandPrefix then writes out the
 * kept words.
 */
#include "builder/compilelauncher.h"

#include <QFileInfo>
#include <QProcess>

namespace vorn {

namespace {

bool isProgram(const QString &word, const char *name)
{
    return QFileInfo(word).fileName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString quoted(const QString &word)
{
    // Quotes a word holding a space but no quote already: /opt/my tools/distcc becomes "/opt/my
    // tools/distcc".
    return word.contains(u' ') && !word.contains(u'"') ? u'"' + word + u'"' : word;
}

} // namespace

TCompileLauncher TCompileLauncher::Parse(const QString &text)
{
    TCompileLauncher launcher;
    const QStringList words = QProcess::splitCommand(text.trimmed());
    if (words.isEmpty())
        return launcher;
    for (const QString &word : words) {
        if (word.startsWith(u'-'))
            continue;
        launcher.programs << word;
        if (isProgram(word, "distcc") && launcher.distcc.isEmpty())
            launcher.distcc = word;
    }
    launcher.spreads = !launcher.distcc.isEmpty();
    // ccache takes the program it runs the compiler through from
    // CCACHE_PREFIX: "ccache distcc gcc" would make it hash distcc as the
    // compiler.
    if (isProgram(words.first(), "ccache") && words.size() > 1 && !words.at(1).startsWith(u'-')) {
        // Example: "ccache distcc" keeps words {"ccache"}, adds CCACHE_PREFIX=distcc, and still
        // spreads, since the loop above found distcc.
        launcher.words = {words.first()};
        QStringList rest = words.mid(1);
        for (QString &word : rest)
            word = quoted(word);
        launcher.environment << QStringLiteral("CCACHE_PREFIX=") + rest.join(u' ');
        return launcher;
    }
    launcher.words = words;
    return launcher;
}

QString TCompileLauncher::CommandPrefix() const
{
    QString prefix;
    for (const QString &word : words)
        prefix += quoted(word) + u' ';
    return prefix;
}

int DistccJobs(const QString &distcc, const QStringList &environment)
{
    if (distcc.isEmpty())
        return 0;
    QProcess process;
    if (!environment.isEmpty())
        process.setEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(distcc, {QStringLiteral("-j")});
    // The waits are bounded: 5 s to start and 10 s to finish, after which distcc is killed and 0
    // returned.
    if (!process.waitForStarted(5000))
        return 0;
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
        return 0;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return 0;
    bool ok = false;
    const int jobs = QString::fromLatin1(process.readAllStandardOutput()).trimmed().toInt(&ok);
    // distcc's own ceiling is in the hundreds; a number far past it is no count.
    return ok && jobs > 0 && jobs <= 1024 ? jobs : 0;
}

} // namespace vorn
