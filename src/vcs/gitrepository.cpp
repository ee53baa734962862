/*
 * Runs git through one TGitRunner per repository and turns its machine-readable output into the
 * IDE's structures. Open finds the work tree's top and git folder with rev-parse and points the
 * runner at the top, so every later call runs there and takes paths relative to it. Query calls
 * (Status, Blame, Log) run git and hand the raw bytes to the matching Parse function; calls that
 * change things return a bool. Failures go into the optional why text, taken from git's own
 * message or from a translated sentence when the check is made here.
 */
#include "vcs/gitrepository.h"

#include "core/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorn {

namespace {

// Every byte git writes, names included, is read as UTF-8.
QString fromGit(QByteArrayView bytes) { return QString::fromUtf8(bytes); }

// Always returns false, so a failing call can end with `return setWhy(...)`; a null why is
// allowed.
bool setWhy(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

// Turns any failure into false with git's message in why; input, when given, goes to git's
// standard input.
bool runOk(const TGitRunner &git, const QStringList &arguments, QString *why, const QByteArray &input = {})
{
    const TGitResult r = git.Run(arguments, input);
    if (r.Ok())
        return true;
    return setWhy(why, r.Message());
}

// The NUL-separated fields of a -z output (a trailing NUL ends the last).
std::vector<QByteArrayView> splitNul(const QByteArray &output)
{
    // For "a\0b\0" this gives "a" and "b" with no empty field at the end, but two NULs in a row
    // give an empty view between them.
    std::vector<QByteArrayView> out;
    qsizetype start = 0;
    while (start < output.size()) {
        qsizetype end = output.indexOf('\0', start);
        if (end < 0)
            end = output.size();
        out.emplace_back(output.constData() + start, end - start);
        start = end + 1;
    }
    return out;
}

// The first `count` space-separated fields of a record and the rest (a
// path, which may hold spaces). False when the record is too short.
bool splitFields(QByteArrayView record, int count, std::vector<QByteArrayView> &fields, QByteArrayView &rest)
{
    // Example: "1 .M N... 100644" with count 2 gives fields "1" and ".M" and rest "N... 100644".
    fields.clear();
    qsizetype pos = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype space = record.indexOf(' ', pos);
        if (space < 0)
            return false;
        fields.push_back(record.sliced(pos, space - pos));
        pos = space + 1;
    }
    rest = record.sliced(pos);
    return true;
}

// A name git wrote C-quoted ("\"a\\nb\"") back to its bytes; others as they are.
QString unquoteName(const QByteArray &value)
{
    // A value shorter than two bytes, or one not wrapped in double quotes, is taken as it is.
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return fromGit(value);
    QByteArray out;
    for (qsizetype i = 1; i + 1 < value.size(); ++i) {
        char ch = value[i];
        // A backslash right before the closing quote has nothing to escape and is kept as a plain
        // byte.
        if (ch != '\\' || i + 2 >= value.size()) {
            out += ch;
            continue;
        }
        ch = value[++i];
        switch (ch) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        default:
            // Three octal digits make one byte, so "\101" is 1*64+0*8+1 = 65; the digits must end
            // before the closing quote. Bytes are joined before the UTF-8 decoding, so multi-byte
            // characters come out whole.
            if (ch >= '0' && ch <= '3' && i + 2 < value.size() - 1) {
                const int code = (ch - '0') * 64 + (value[i + 1] - '0') * 8 + (value[i + 2] - '0');
                out += char(code);
                i += 2;
            } else {
                // Any other escaped byte, such as a quote or a backslash, stands for itself.
                out += ch;
            }
        }
    }
    return fromGit(out);
}

} // namespace

bool TGitStatus::AnyChange() const
{
    // Ignored entries alone do not count as a change; untracked ones do.
    for (const TGitFileStatus &f : files)
        if (!f.ignored)
            return true;
    return false;
}

TGitStatus ParseGitStatus(const QByteArray &output)
{
    TGitStatus status;
    const std::vector<QByteArrayView> records = splitNul(output);
    std::vector<QByteArrayView> fields;
    QByteArrayView rest;
    for (size_t i = 0; i < records.size(); ++i) {
        const QByteArrayView r = records[i];
        // A shorter record cannot hold a kind letter and its space.
        if (r.size() < 2)
            continue;
        if (r.startsWith("# ")) {
            // A header "# key value" splits into "#", the key, and the rest as the value.
            if (!splitFields(r, 2, fields, rest))
                continue;
            const QByteArrayView key = fields[1];
            if (key == "branch.oid")
                status.oid = rest == "(initial)" ? QString() : fromGit(rest);
            else if (key == "branch.head")
                status.branch = rest == "(detached)" ? QString() : fromGit(rest);
            else if (key == "branch.upstream")
                status.upstream = fromGit(rest);
            else if (key == "branch.ab") {
                const QList<QByteArray> ab = rest.toByteArray().split(' ');
                if (ab.size() == 2) {
                    // branch.ab is written like "+3 -1": toInt keeps the signs and abs turns them
                    // into ahead 3 and behind 1.
                    status.ahead = std::abs(ab[0].toInt());
                    status.behind = std::abs(ab[1].toInt());
                }
            }
            continue;
        }
        TGitFileStatus f;
        const char kind = r[0];
        if (kind == '?' || kind == '!') {
            // '?' (untracked) and '!' (ignored) records are the letter, a space and the path; both
            // X and Y take the letter.
            f.path = fromGit(r.sliced(2));
            f.untracked = kind == '?';
            f.ignored = kind == '!';
            f.index = f.work = kind;
        } else if (kind == '1' || kind == '2' || kind == 'u') {
            // 1 XY sub mH mI mW hH hI path
            // 2 XY sub mH mI mW hH hI Xscore path NUL origPath
            // u XY sub m1 m2 m3 mW h1 h2 h3 path
            const int count = kind == '1' ? 8 : kind == '2' ? 9 : 10;
            // The number of fields before the path depends on the kind (8, 9 or 10, as laid out
            // above), and the second field must be exactly the two XY letters.
            if (!splitFields(r, count, fields, rest) || fields[1].size() != 2)
                continue;
            f.index = fields[1][0];
            f.work = fields[1][1];
            f.path = fromGit(rest);
            f.conflicted = kind == 'u';
            if (kind == '2') {
                // A rename or copy carries its former name in the next NUL-separated record. It is
                // consumed here so the loop does not read it as a record of its own; a type-2
                // record with nothing after it is dropped.
                if (i + 1 >= records.size())
                    continue;
                f.origPath = fromGit(records[++i]);
            }
        } else {
            continue;
        }
        // Records whose path came out empty are dropped.
        if (!f.path.isEmpty())
            status.files.push_back(std::move(f));
    }
    return status;
}

std::vector<TBlameLine> ParseGitBlame(const QByteArray &output)
{
    // Details of each commit, kept by hash: git writes them only the first time a commit appears,
    // so later groups from the same commit reuse them.
    struct Info
    {
        QString author, mail, summary, fileName;
        qint64 time = 0;
    };
    QHash<QString, Info> infos;
    std::vector<TBlameLine> lines;
    TBlameLine current;
    bool inEntry = false;
    const QList<QByteArray> rows = output.split('\n');
    for (const QByteArray &row : rows) {
        // A tab-led row is the blamed line's text and ends the entry; only then is the entry
        // copied out, filled with its commit's details.
        if (row.startsWith('\t')) {
            if (!inEntry)
                continue;
            const Info &info = infos[current.commit];
            current.author = info.author;
            current.authorMail = info.mail;
            current.authorTime = info.time;
            current.summary = info.summary;
            current.fileName = info.fileName;
            // A hash made only of '0' digits sets uncommitted.
            current.uncommitted = current.commit.count(u'0') == current.commit.size();
            lines.push_back(current);
            inEntry = false;
            continue;
        }
        if (!inEntry) {
            // <40 or 64 hex> <original line> <final line> [<lines in group>]
            const QList<QByteArray> parts = row.split(' ');
            // The header row is a 40- or 64-digit hash followed by the original and final line
            // numbers; other rows outside an entry are skipped.
            if (parts.size() < 3 || (parts[0].size() != 40 && parts[0].size() != 64))
                continue;
            current = TBlameLine();
            current.commit = QString::fromLatin1(parts[0]);
            current.originalLine = parts[1].toInt();
            current.finalLine = parts[2].toInt();
            inEntry = true;
            continue;
        }
        // Inside an entry each row is a key, a space and a value. A row without a space has an
        // empty value, and keys not listed below are ignored.
        const qsizetype space = row.indexOf(' ');
        const QByteArray key = space < 0 ? row : row.left(space);
        const QByteArray value = space < 0 ? QByteArray() : row.mid(space + 1);
        Info &info = infos[current.commit];
        if (key == "author")
            info.author = fromGit(value);
        else if (key == "author-mail")
            info.mail = fromGit(value);
        else if (key == "author-time")
            info.time = value.toLongLong();
        else if (key == "summary")
            info.summary = fromGit(value);
        else if (key == "filename")
            info.fileName = unquoteName(value);
    }
    return lines;
}

std::vector<TLogEntry> ParseGitLog(const QByteArray &output)
{
    // Each commit: RS hash US author US time US subject NUL, then (after a
    // newline) the file's name NUL.
    std::vector<TLogEntry> entries;
    // The text before the first separator holds no NUL, so the check below skips it, along with
    // any other record that lacks one.
    const QList<QByteArray> records = output.split('\x1e');
    for (const QByteArray &record : records) {
        const qsizetype nul = record.indexOf('\0');
        if (nul < 0)
            continue;
        const QList<QByteArray> fields = record.left(nul).split('\x1f');
        if (fields.size() < 4)
            continue;
        TLogEntry e;
        e.commit = QString::fromLatin1(fields[0]);
        e.author = fromGit(fields[1]);
        e.authorTime = fields[2].toLongLong();
        e.subject = fromGit(fields[3]);
        // After the NUL comes the file's name, led by a newline and ended by a NUL of its own.
        QByteArray name = record.mid(nul + 1);
        if (name.startsWith('\n'))
            name.remove(0, 1);
        const qsizetype end = name.indexOf('\0');
        if (end >= 0)
            name.truncate(end);
        e.fileName = fromGit(name);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::optional<TGitRepository> TGitRepository::Open(const QString &folder, QString *why,
                                                   const std::function<void(TGitRunner &)> &setup)
{
    TGitRepository repo;
    // The runner first works in the given folder; setup may adjust it before the first git call.
    repo.m_git.SetFolder(folder);
    if (setup)
        setup(repo.m_git);
    // A missing folder is reported in the IDE's own words before git runs.
    if (!QFileInfo(folder).isDir()) {
        setWhy(why, QCoreApplication::translate("TGitRepository", "A pasta \"%1\" não existe.").arg(folder));
        return std::nullopt;
    }
    // One call in the usual case; when it fails, a second one tells why.
    const TGitResult where = repo.m_git.Run({QStringLiteral("rev-parse"), QStringLiteral("--is-bare-repository"), QStringLiteral("--is-inside-work-tree"),
                                             QStringLiteral("--show-toplevel"), QStringLiteral("--absolute-git-dir")});
    // Example answer: "false\ntrue\n/a/p\n/a/p/.git\n" becomes four lines once the empty piece
    // after the last newline is dropped.
    QList<QByteArray> lines = where.out.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The folder must be in a repository that is not bare and inside a work tree. Any other
    // answer, or a failed run, falls to the shorter probe, which picks the explanation.
    if (!where.Ok() || lines.size() < 4 || lines[0] != "false" || lines[1] != "true") {
        const TGitResult probe = repo.m_git.Run({QStringLiteral("rev-parse"), QStringLiteral("--is-bare-repository"), QStringLiteral("--is-inside-work-tree")});
        if (!probe.Ok()) {
            // Outside a repository git says "not a git repository"; owned by
            // another user, its safe.directory advice. Both as git words them.
            setWhy(why, probe.Message());
            return std::nullopt;
        }
        const QList<QByteArray> flags = probe.out.trimmed().split('\n');
        // A bare repository, or a folder such as .git itself that is not in a work tree, gets its
        // own sentence; otherwise the first answer was malformed or git failed, and that is passed
        // on.
        if (flags.value(0).trimmed() == "true" || flags.value(1).trimmed() != "true")
            setWhy(why, QCoreApplication::translate("TGitRepository", "\"%1\" não está numa árvore de trabalho do git (um repositório sem arquivos de trabalho, ou a própria pasta .git).")
                            .arg(folder));
        else
            setWhy(why, where.Ok() ? QCoreApplication::translate("TGitRepository", "Resposta inesperada do git: %1").arg(fromGit(where.out)) : where.Message());
        return std::nullopt;
    }
    // The top and the git folder: the last two lines (a top holding a
    // newline is read from the git folder's side).
    QByteArray out = lines.mid(2).join('\n');
    // With the example above, out is "/a/p\n/a/p/.git", and the last newline splits it into top
    // "/a/p" and git folder "/a/p/.git".
    const qsizetype split = out.lastIndexOf('\n');
    repo.m_top = fromGit(out.left(split));
    repo.m_gitDir = fromGit(out.mid(split + 1));
    // From here on git runs at the top, where the relative paths these calls use are rooted.
    repo.m_git.SetFolder(repo.m_top);
    return repo;
}

QString TGitRepository::RelativePath(const QString &absolutePath) const
{
    // The path is made absolute and then relative to the top as stored. A result that climbs out,
    // is just "..", or is still absolute (another drive) means outside, and gives an empty string.
    const QString rel = QDir(m_top).relativeFilePath(QFileInfo(absolutePath).absoluteFilePath());
    if (rel.startsWith(QLatin1String("../")) || rel == QLatin1String("..") || QDir::isAbsolutePath(rel))
        return {};
    // Through links: the top git gives is the resolved one.
    if (QFileInfo(absolutePath).exists() || QFileInfo(QFileInfo(absolutePath).absolutePath()).exists()) {
        const QString canonicalTop = QFileInfo(m_top).canonicalFilePath();
        const QString canonicalFolder = QFileInfo(QFileInfo(absolutePath).absolutePath()).canonicalFilePath();
        // Applies only when the stored top is not already in resolved form. The resolved folder
        // plus the file's name is then made relative to the resolved top, and an answer that
        // climbs out falls back to the plain one.
        if (!canonicalTop.isEmpty() && !canonicalFolder.isEmpty() && canonicalTop != m_top) {
            const QString r = QDir(canonicalTop).relativeFilePath(canonicalFolder + u'/' + QFileInfo(absolutePath).fileName());
            if (!r.startsWith(QLatin1String("../")))
                return r;
        }
    }
    return rel;
}

// A plain join with "/"; the relative path is neither checked nor cleaned.
QString TGitRepository::AbsolutePath(const QString &relativePath) const { return m_top + u'/' + relativePath; }

std::optional<TGitStatus> TGitRepository::Status(QString *why) const
{
    // -z gives raw names split by NUL, --branch adds the "#" header lines, and every untracked
    // file is listed on its own rather than as its folder.
    const TGitResult r = m_git.Run({QStringLiteral("status"), QStringLiteral("--porcelain=v2"), QStringLiteral("-z"),
                                    QStringLiteral("--branch"), QStringLiteral("--untracked-files=all")});
    if (!r.Ok()) {
        setWhy(why, r.Message());
        return std::nullopt;
    }
    return ParseGitStatus(r.out);
}

std::optional<QByteArray> TGitRepository::FileAt(const QString &revision, const QString &path, QString *why) const
{
    // "<rev>:<path>" names the path from the top whatever the folder; the
    // index's stage 0 is ":<path>". cat-file gives the bytes as stored
    // (no conversion filters, no pager).
    const TGitResult r = m_git.Run({QStringLiteral("cat-file"), QStringLiteral("blob"), revision + u':' + path});
    if (!r.Ok()) {
        setWhy(why, r.Message());
        return std::nullopt;
    }
    // The bytes are returned exactly as git gave them, with no decoding.
    return r.out;
}

bool TGitRepository::Stage(const QStringList &paths, QString *why) const
{
    // --all also stages deletions of the listed paths; "--" keeps a path that starts with "-" from
    // being read as an option.
    return runOk(m_git, QStringList{QStringLiteral("add"), QStringLiteral("--all"), QStringLiteral("--")} + paths, why);
}

bool TGitRepository::Unstage(const QStringList &paths, QString *why) const
{
    // Before the first commit there is no HEAD to go back to: the files
    // leave the index.
    const TGitResult head = m_git.Run({QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("-q"), QStringLiteral("HEAD")});
    // With --verify and -q the call fails quietly when HEAD names no commit.
    if (!head.Ok())
        return runOk(m_git, QStringList{QStringLiteral("rm"), QStringLiteral("--cached"), QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("--")} + paths, why);
    return runOk(m_git, QStringList{QStringLiteral("reset"), QStringLiteral("-q"), QStringLiteral("HEAD"), QStringLiteral("--")} + paths, why);
}

bool TGitRepository::Discard(const QStringList &paths, const std::function<bool(const QString &)> &keepCopy, QString *why) const
{
    QStringList tracked, untracked;
    // ls-files lists the given paths the index knows; exact matches sort the paths into tracked
    // ones to restore and untracked ones to delete.
    const TGitResult ls = m_git.Run(QStringList{QStringLiteral("ls-files"), QStringLiteral("-z"), QStringLiteral("--")} + paths);
    if (!ls.Ok())
        return setWhy(why, ls.Message());
    QSet<QString> known;
    for (QByteArrayView name : splitNul(ls.out))
        known.insert(fromGit(name));
    for (const QString &p : paths)
        (known.contains(p) ? tracked : untracked) << p;
    // Every copy is made before anything changes, so one failed copy leaves all files as they
    // were; an empty keepCopy means no copies are made.
    for (const QString &p : paths) {
        const QString abs = AbsolutePath(p);
        if (QFileInfo(abs).isFile() && keepCopy && !keepCopy(abs))
            return setWhy(why, QCoreApplication::translate("TGitRepository", "Não foi possível guardar uma cópia de \"%1\"; nada foi descartado.").arg(p));
    }
    // Tracked files are restored from the index first; if that fails, the untracked ones are left
    // alone.
    if (!tracked.isEmpty() &&
        !runOk(m_git, QStringList{QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("--")} + tracked, why))
        return false;
    for (const QString &p : untracked) {
        const QString abs = AbsolutePath(p);
        // Only regular files are deleted; a path that is already gone is not an error.
        if (QFileInfo(abs).isFile() && !QFile::remove(abs))
            return setWhy(why, QCoreApplication::translate("TGitRepository", "Não foi possível apagar \"%1\".").arg(p));
    }
    return true;
}

bool TGitRepository::ApplyToIndex(const QByteArray &patch, QString *why) const
{
    // The patch is fed on standard input ("-"), and whitespace warnings are silenced.
    return runOk(m_git, {QStringLiteral("apply"), QStringLiteral("--cached"), QStringLiteral("--whitespace=nowarn"), QStringLiteral("-")}, why, patch);
}

bool TGitRepository::Commit(const QString &message, const TCommitOptions &options, QString *output) const
{
    QStringList args{QStringLiteral("commit"), QStringLiteral("-F"), QStringLiteral("-")};
    if (options.amend)
        args << QStringLiteral("--amend");
    if (options.signOff)
        args << QStringLiteral("--signoff");
    // A copy of the runner, so the removed timeout does not carry over to the repository's own
    // runner.
    TGitRunner git = m_git;
    git.timeoutMs = 0; // hooks may take their time; the user can stop them
    const TGitResult r = git.Run(args, message.toUtf8());
    // A runner failure (not started, stopped or crashed) gives its own text; otherwise standard
    // output, then standard error, each trimmed and joined by a newline.
    if (output) {
        if (!r.why.isEmpty())
            *output = r.why;
        else
            *output = QString(DecodeOutsideText(r.out).trimmed() + u'\n' + DecodeOutsideText(r.err).trimmed()).trimmed();
    }
    return r.Ok();
}

QString TGitRepository::LastMessage() const
{
    // %B is the raw subject and body; if git fails, as it does before a first commit, the result
    // is empty.
    const TGitResult r = m_git.Run({QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%B")});
    return r.Ok() ? fromGit(r.out).trimmed() : QString();
}

bool TGitRepository::Remote(const QString &command, QString *output) const
{
    TGitRunner git = m_git;
    git.timeoutMs = 0;
    // The command is git's only argument, with no options and no remote named.
    const TGitResult r = git.Run({command});
    // Unlike Commit, standard error comes before standard output here.
    if (output) {
        if (!r.why.isEmpty())
            *output = r.why;
        else
            *output = QString(DecodeOutsideText(r.err).trimmed() + u'\n' + DecodeOutsideText(r.out).trimmed()).trimmed();
    }
    return r.Ok();
}

QStringList TGitRepository::LocalBranches(QString *why) const
{
    // One short branch name per line; empty lines are dropped.
    const TGitResult r = m_git.Run({QStringLiteral("for-each-ref"), QStringLiteral("--format=%(refname:short)"), QStringLiteral("refs/heads/")});
    if (!r.Ok()) {
        setWhy(why, r.Message());
        return {};
    }
    QStringList out;
    for (const QByteArray &line : r.out.split('\n'))
        if (!line.isEmpty())
            out << fromGit(line);
    return out;
}

bool TGitRepository::SwitchBranch(const QString &branch, QString *why) const
{
    // A branch name never starts with "-" (git refuses such names), so it
    // cannot be taken for an option; checked anyway.
    if (branch.isEmpty() || branch.startsWith(u'-'))
        return setWhy(why, QCoreApplication::translate("TGitRepository", "Nome de branch inválido: \"%1\"").arg(branch));
    // --no-guess stops git from creating a local branch out of a remote one of the same name when
    // no local branch exists.
    return runOk(m_git, {QStringLiteral("switch"), QStringLiteral("--no-guess"), branch}, why);
}

std::optional<std::vector<TBlameLine>> TGitRepository::Blame(const QString &path, const std::optional<QByteArray> &contents, int line,
                                                             QString *why) const
{
    QStringList args{QStringLiteral("blame"), QStringLiteral("--porcelain")};
    if (line > 0)
        args << QStringLiteral("-L") << QStringLiteral("%1,%1").arg(line);
    // With "--contents -", git reads the text from standard input instead of the file on disk.
    if (contents)
        args << QStringLiteral("--contents") << QStringLiteral("-");
    args << QStringLiteral("--") << path;
    // An empty text on standard input would be read as no input at all.
    const TGitResult r = m_git.Run(args, contents ? (contents->isEmpty() ? QByteArray() : *contents) : QByteArray());
    if (!r.Ok()) {
        setWhy(why, r.Message());
        return std::nullopt;
    }
    return ParseGitBlame(r.out);
}

std::optional<std::vector<TLogEntry>> TGitRepository::Log(const QString &path, int maxCount, QString *why) const
{
    // Each commit starts with the RS byte and its fields are split by US, as ParseGitLog expects;
    // --follow tracks the file across renames, and --name-only adds its name in each commit.
    QStringList args{QStringLiteral("log"), QStringLiteral("--follow"), QStringLiteral("-z"), QStringLiteral("--name-only"),
                     QStringLiteral("--format=%x1e%H%x1f%an%x1f%at%x1f%s")};
    // A maxCount of 0 or less means no limit.
    if (maxCount > 0)
        args << QStringLiteral("-n") << QString::number(maxCount);
    args << QStringLiteral("--") << path;
    const TGitResult r = m_git.Run(args);
    if (!r.Ok()) {
        setWhy(why, r.Message());
        return std::nullopt;
    }
    return ParseGitLog(r.out);
}

} // namespace vorn
