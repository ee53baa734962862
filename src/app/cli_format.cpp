// vorn format [--check] [--diff] [-i] [--config F] [-I DIR]... [-D NAME]...
// [--harbour DIR] FILE|FOLDER...: Harbour sources formatted (format/formatter.h).
// One file: its formatted text on standard output; --check lists the files
// that would change (exit 1 when one would); --diff prints a unified diff;
// -i rewrites each file that changes, all or nothing. A folder stands for
// its .prg, .ch and .hb files, subfolders included. The settings come from
// --config, else the .vornformat (or hbformat.ini) found upward from each file.
#include "app/clicommands.h"

#include "codemodel/preprocessor.h"
#include "core/text.h"
#include "format/cformat.h"
#include "format/formatter.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <thread>
#include <atomic>
#include <QThread>
#include <QSet>

#include <map>

namespace vorn::cli {

namespace {

// Splits after each '\n' and keeps the newline, so "a\nb" gives "a\n" and "b" and an empty input
// gives no lines. Latin-1 maps each byte to one character and back unchanged.
QStringList SplitLines(const QByteArray &text)
{
    QStringList lines;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype nl = text.indexOf('\n', at);
        const qsizetype end = nl < 0 ? text.size() : nl + 1;
        lines << QString::fromLatin1(text.mid(at, end - at));
        at = end;
    }
    return lines;
}

// A unified diff made from the formatter's edits (lines as bytes, shown
// through Latin-1 so every byte comes back as it was).
QByteArray UnifiedDiff(const QString &name, const QByteArray &before, const std::vector<TFormatEdit> &edits)
{
    // The old lines are indexed from 0, the same way the edits' FirstLine and LineCount are.
    const QStringList a = SplitLines(before);
    QByteArray out;
    out += "--- " + name.toUtf8() + "\n+++ " + name.toUtf8() + "\n";
    constexpr int context = 3;
    size_t e = 0;
    // A line without a final newline gets the diff's no-newline marker after it.
    auto line = [](char mark, const QString &text) -> QByteArray {
        QByteArray b = text.toLatin1();
        if (!b.endsWith('\n'))
            b += "\n\\ No newline at end of file\n";
        return QByteArray(1, mark) + b;
    };
    while (e < edits.size()) {
        // A hunk: the edits whose contexts touch.
        size_t last = e;
        // This relies on the edits being in ascending order and not overlapping. Edits join one
        // hunk while the gap between the end of one and the start of the next is at most 6 lines.
        // For example, an edit with FirstLine 10 and LineCount 2 ends at 12: a next edit at 18
        // joins it, one at 19 starts a new hunk.
        while (last + 1 < edits.size() && edits[last + 1].FirstLine - (edits[last].FirstLine + edits[last].LineCount) <= 2 * context)
            ++last;
        // Up to three lines of context on each side, kept within the file.
        const int from = std::max(0, edits[e].FirstLine - context);
        const int to = std::min(int(a.size()), edits[last].FirstLine + edits[last].LineCount + context);
        QByteArray body;
        int oldCount = 0, newCount = 0;
        int at = from;
        for (size_t k = e; k <= last; ++k) {
            // Unchanged lines between the edits count on both the old and the new side.
            for (; at < edits[k].FirstLine; ++at, ++oldCount, ++newCount)
                body += line(' ', a[at]);
            // Removed lines count only on the old side; the inserted lines below count only on the
            // new side.
            for (int i = 0; i < edits[k].LineCount; ++i, ++at, ++oldCount)
                body += line('-', a[at]);
            for (const QString &n : SplitLines(edits[k].Text)) {
                body += line('+', n);
                ++newCount;
            }
        }
        for (; at < to; ++at, ++oldCount, ++newCount)
            body += line(' ', a[at]);
        // Starts count from 1, except that an empty side is given as 0. For example, an insertion
        // into an empty file gives "-0,0".
        out += "@@ -" + QByteArray::number(oldCount ? from + 1 : from) + ',' + QByteArray::number(oldCount) + " +"
            + QByteArray::number(newCount ? from + 1 : from) + ',' + QByteArray::number(newCount) + " @@\n" + body;
        e = last + 1;
    }
    return out;
}

// Parses the options, expands folders into files, formats them in parallel batches, then reports
// each file in order in the chosen mode.
int formatCommand(Context &c, const QStringList &args)
{
    bool check = false, diff = false, inPlace = false;
    QString config, harbour;
    QStringList paths;
    TPPOptions pp;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--check")) {
            check = true;
        } else if (a == QLatin1String("--diff")) {
            diff = true;
        } else if (a == QLatin1String("-i")) {
            inPlace = true;
        } else if ((a == QLatin1String("--config") || a == QLatin1String("-I") || a == QLatin1String("-D") || a == QLatin1String("--harbour"))
                   && i + 1 < args.size()) {
            const QString &v = args[++i];
            if (a == QLatin1String("--config"))
                config = v;
            else if (a == QLatin1String("-I"))
                pp.IncludeFolders << v;
            else if (a == QLatin1String("-D"))
                pp.Defines << v;
            else
                harbour = v;
        } else if (a.startsWith(QLatin1String("-I")) && a.size() > 2) {
            pp.IncludeFolders << a.mid(2);
        } else if (a.startsWith(QLatin1String("-D")) && a.size() > 2) {
            pp.Defines << a.mid(2);
        } else if (!a.startsWith(u'-')) {
            paths << a;
        } else {
            c.err << Usage();
            return 2;
        }
    }
    // At least one path is needed, and at most one of --check, --diff and -i.
    if (paths.isEmpty() || int(check) + int(diff) + int(inPlace) > 1) {
        c.err << Usage();
        return 2;
    }
    QStringList files;
    for (const QString &p : paths) {
        const QFileInfo info(p);
        if (info.isDir()) {
            QStringList found;
            // Each folder's matches, subfolders included, are sorted, so the order is the same
            // from run to run.
            QDirIterator it(p, {QStringLiteral("*.prg"), QStringLiteral("*.ch"), QStringLiteral("*.hb"), QStringLiteral("*.c"),
                                QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                found << it.next();
            found.sort();
            files += found;
        } else if (info.isFile()) {
            files << p;
        } else {
            c.err << tr("Arquivo não encontrado: ") << p << '\n';
            return 1;
        }
    }
    // Printing several formatted files to one stream would run them together, so a mode is
    // required.
    if (files.size() > 1 && !check && !diff && !inPlace) {
        c.err << tr("Vários arquivos: use --check, --diff ou -i\n");
        return 2;
    }
    // When no compiler include folder is found, this is only a warning and the run goes on.
    pp.CompilerInclude = CompilerIncludeFolder(harbour);
    pp.EnvironmentInclude = PPSplitIncludeVariable(qgetenv("INCLUDE"));
    if (pp.CompilerInclude.isEmpty())
        c.err << tr("Aviso: a pasta include do compilador Harbour não foi encontrada; os comandos ficam com os brancos como estão\n");

    // The work of one file: read, formatted, what to say of it.
    struct Job
    {
        // Stays false when ReadFileBytes fails; the report then names the file and counts a
        // failure.
        bool read = false;
        TFormatResult result;
        QByteArray bytes;
        QStringList errors;  // settings errors, said once
        QString cNote;       // a C file left alone: why
    };
    // Files are formatted on as many threads as the machine has, a batch at a
    // time (a batch's texts are all that is held), and reported in order.
    // Each thread keeps one formatter per settings file: its preprocessor
    // reads std.ch once.
    const int threads = std::clamp(QThread::idealThreadCount(), 1, 8);
    // One map per worker index, so no two threads share a formatter. The maps outlive each batch,
    // so formatters are reused in later batches.
    std::vector<std::map<QString, std::unique_ptr<TFormatter>>> formatters(static_cast<size_t>(threads));
    QSet<QString> settingsSeen;
    // Runs on worker threads and writes only to its own job and to the calling thread's map.
    const auto work = [&](const QString &file, Job &job, std::map<QString, std::unique_ptr<TFormatter>> &mine) {
        if (!ReadFileBytes(file, job.bytes, qint64(1) << 30))
            return;
        job.read = true;
        if (IsCFormatSource(file)) {
            // C: the project's own tool and style, or left alone.
            TCFormatResult formatted = FormatCSource(QFileInfo(file).absoluteFilePath(), job.bytes);
            // An empty Tool means the file was not formatted; the note says why.
            if (formatted.Tool.isEmpty())
                job.cNote = formatted.Note;
            job.result = std::move(formatted.Result);
            return;
        }
        const QString settings = config.isEmpty() ? FindFormatSettings(file) : config;
        // A formatter is built on the first file that uses each settings file. Its settings errors
        // are recorded only then.
        auto &formatter = mine[settings];
        if (!formatter) {
            const TFormatOptions options = FormatOptionsFor(file, settings, &job.errors);
            // Each settings error is prefixed with the settings path, which also makes the text
            // used to remove duplicates below.
            for (QString &e : job.errors)
                e = settings + QStringLiteral(": ") + e;
            formatter = std::make_unique<TFormatter>(options, pp);
        }
        job.result = formatter->Format(QFileInfo(file).absoluteFilePath(), job.bytes);
    };
    int failed = 0, changed = 0, cLeft = 0;
    QString cNote;
    constexpr qsizetype kBatch = 64;
    // Files are handled 64 at a time. For example, 150 files make batches of 64, 64 and 22.
    for (qsizetype from = 0; from < files.size(); from += kBatch) {
        const qsizetype count = std::min(kBatch, files.size() - from);
        std::vector<Job> jobs(static_cast<size_t>(count));
        std::atomic<qsizetype> next{0};
        std::vector<std::thread> workers;
        // No more threads are started than the batch has files.
        for (int t = 0; t < std::min<qsizetype>(threads, count); ++t)
            workers.emplace_back([&, t] {
                // next++ returns the old value, so each index is taken by exactly one worker; t is
                // captured by value, so each worker uses its own formatter map.
                for (qsizetype k = next++; k < count; k = next++)
                    work(files[from + k], jobs[size_t(k)], formatters[size_t(t)]);
            });
        // All workers finish before the report, so the jobs are complete and are reported in file
        // order.
        for (std::thread &w : workers)
            w.join();
        for (qsizetype k = 0; k < count; ++k) {
            const QString &file = files[from + k];
            Job &job = jobs[size_t(k)];
            if (!job.read) {
                c.err << tr("Não foi possível ler ") << file << '\n';
                ++failed;
                continue;
            }
            // Removes duplicate settings errors across all files and batches.
            for (const QString &e : job.errors)
                if (!settingsSeen.contains(e)) {
                    settingsSeen.insert(e);
                    c.err << e << '\n';
                }
            if (!job.cNote.isEmpty()) {
                // One note for a run over many files.
                if (files.size() == 1)
                    c.err << QDir::toNativeSeparators(file) << ": " << job.cNote << '\n';
                // With several files, only the count and the last note are reported, at the end.
                cNote = job.cNote;
                ++cLeft;
            }
            const TFormatResult &r = job.result;
            const QByteArray &bytes = job.bytes;
            // Diagnostic lines count from 0 and are printed counting from 1.
            for (const TFormatDiagnostic &d : r.Diagnostics)
                c.err << QDir::toNativeSeparators(file) << '(' << d.Line + 1 << "): " << d.Message << '\n';
            if (r.Changed())
                ++changed;
            if (check) {
                if (r.Changed())
                    c.out << QDir::toNativeSeparators(file) << '\n';
            } else if (diff) {
                if (r.Changed()) {
                    // Flushing before and after the raw write keeps it in order with the stream's
                    // text; without a device, the Latin-1 text goes through the stream.
                    c.out.flush();
                    const QByteArray d = UnifiedDiff(QDir::fromNativeSeparators(file), bytes, r.Edits);
                    c.out.device() ? void(c.out.device()->write(d)) : void(c.out << QString::fromLatin1(d));
                    c.out.flush();
                }
            } else if (inPlace) {
                if (r.Changed()) {
                    QString error;
                    // A failed write is counted, and the other files are still processed.
                    if (!WriteFileAtomically(file, r.Text, &error)) {
                        c.err << error << '\n';
                        ++failed;
                    }
                }
            } else {
                c.out.flush();
                c.out.device() ? void(c.out.device()->write(r.Text)) : void(c.out << QString::fromLatin1(r.Text));
                c.out.flush();
            }
        }
    }
    if (cLeft > 1)
        c.err << tr("%1 arquivos C deixados como estão (%2)\n").arg(cLeft).arg(cNote);
    // A failure gives exit 1 before anything else; after that, --check and --diff give exit 1 when
    // any file would change, and printing and -i give 0.
    if (failed)
        return 1;
    return (check || diff) && changed ? 1 : 0;
}

// Pairs the name "format" with its usage lines and formatCommand.
const CommandRegistration registration{
    "format",
    "  format [--check] [--diff] [-i] [--config F] [-I DIR]... [-D NAME[=VALUE]]... [--harbour DIR] FILE|FOLDER...\n"
    "                                  Harbour sources formatted without changing the program: one file\n"
    "                                  printed; --check lists the files that would change (exit 1);\n"
    "                                  --diff prints a unified diff (exit 1 when any); -i rewrites them\n"
    "                                  in place; settings from --config or the .vornformat (or\n"
    "                                  hbformat.ini) found upward from each file; C files through\n"
    "                                  clang-format or uncrustify with the style file found upward\n",
    formatCommand};

} // namespace

} // namespace vorn::cli
