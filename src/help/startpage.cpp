/*
 * Produces the start page by rewriting the template line by line: marker lines are kept or cut
 * short depending on whether their project slot is filled, and version, language and file-name
 * macros are replaced with escaped values. The helpers for browser tabs turn addresses into
 * captions and "vorn:" addresses into command names, including the recent-project links the page
 * itself carries.
 */
#include "help/startpage.h"

#include "core/language.h"
#include "workbench/commandids.h"
#include "core/version.h"

#include "core/datafolders.h"
#include "core/paths.h"
#include "core/text.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace vorn {

QString StartPageFileName(const TProgramFolders &folders) { return folders.CacheFile(QStringLiteral("index.html")); }

namespace {

// The texts of the page's model (data/home/modelo.html), longest first so
// that none is replaced inside another.
const char *const kModelTexts[] = {
    QT_TRANSLATE_NOOP("StartPage", "Criar um novo projeto"),
    QT_TRANSLATE_NOOP("StartPage", "Projetos recentes"),
    QT_TRANSLATE_NOOP("StartPage", "Abrir um projeto"),
    QT_TRANSLATE_NOOP("StartPage", "Abrir um arquivo"),
    QT_TRANSLATE_NOOP("StartPage", "Projeto aberto:"),
    QT_TRANSLATE_NOOP("StartPage", "Começar"),
    QT_TRANSLATE_NOOP("StartPage", "Versão"),
};

} // namespace

QString GenerateStartPage(const QString &templateText, const TStartPageInputs &inputs)
{
    // Slot 0 is the open project and slot n the recent list's entry n-1; value gives an empty
    // string past the end, which counts as missing.
    auto recentFile = [&](int n) { return n == 0 ? inputs.project : inputs.recent.value(n - 1); };
    QStringList out;
    static const QRegularExpression marker(QStringLiteral("^<!-- FILE(\\d)"));
    static const QRegularExpression fileMacro(QStringLiteral("%FILENAME(\\d)%"), QRegularExpression::CaseInsensitiveOption);
    // Line ends are normalised to LF for splitting and rejoined as CRLF, so the output uses CRLF
    // whatever the template had.
    for (const QString &raw : NormalizeLineEnds(templateText, LineEnd::Lf).split(u'\n')) {
        const QString trimmed = raw.trimmed();
        if (const QRegularExpressionMatch m = marker.match(trimmed); m.hasMatch()) {
            // A marker whose project is missing stays an open comment, hiding what follows.
            out << (recentFile(m.captured(1).toInt()).isEmpty() ? trimmed.left(11) : trimmed);
            continue;
        }
        QString line = raw;
        // Nothing known is shown as nothing.
        const QString none;
        line.replace(QStringLiteral("%NEW_VERSION_NOTE%"),
                     inputs.newVersion.isEmpty()
                         ? QString()
                         : QCoreApplication::translate("StartPage", " &mdash; versão mais recente no site: %1")
                               .arg(QString(inputs.newVersion + u' ' + inputs.newRelease).trimmed().toHtmlEscaped()),
                     Qt::CaseInsensitive);
        line.replace(QStringLiteral("%VERSION%"), QLatin1String(kProgramVersion), Qt::CaseInsensitive);
        // The model's own texts in the program's language.
        for (const char *text : kModelTexts) {
            const QString source = QString::fromUtf8(text);
            // Matching is case-sensitive on the untranslated source text, so only the template's
            // own wording is replaced.
            if (line.contains(source))
                line.replace(source, QCoreApplication::translate("StartPage", text));
        }
        if (InstalledLanguage() == ProgramLanguage::English)
            line.replace(QStringLiteral("lang=\"pt-BR\""), QStringLiteral("lang=\"en\""));
        line.replace(QStringLiteral("%RELEASE%"), QStringLiteral("Abril/2008"), Qt::CaseInsensitive);
        // Without a newer version both the version and its release vanish, even when a release is
        // known.
        line.replace(QStringLiteral("%NEW_VERSION%"),
                     inputs.newVersion.isEmpty() ? none : inputs.newVersion.toHtmlEscaped(), Qt::CaseInsensitive);
        line.replace(QStringLiteral("%NEW_RELEASE%"),
                     inputs.newVersion.isEmpty() ? none : inputs.newRelease.toHtmlEscaped(), Qt::CaseInsensitive);
        // Only the first %FILENAMEn% on a line is replaced; the inserted text is the file name
        // without its folder.
        if (const QRegularExpressionMatch m = fileMacro.match(line); m.hasMatch()) {
            const int n = m.captured(1).toInt();
            line.replace(m.capturedStart(), m.capturedLength(), ExtractFileName(recentFile(n)).toHtmlEscaped());
            // For a recent project the line's open-recent command is renamed to that slot's
            // action, which VornAddressCommand accepts as execute(actRecentProjectN).
            if (n > 0)
                line.replace(cmd::ProjectOpenRecent, QStringLiteral("actRecentProject%1").arg(n));
        }
        out << line;
    }
    return out.join(QStringLiteral("\r\n"));
}

bool WriteStartPage(const TStartPageInputs &inputs, const QString &fileName, QString *error)
{
    const QString model = FindFileIgnoringCase(DataFolder() + QStringLiteral("/home"), QStringLiteral("modelo.html"));
    // A missing template is not an error: the existing page, if any, stays untouched.
    if (model.isEmpty())
        return true;
    DecodedText text;
    if (!ReadTextFile(model, text, error))
        return false;
    return WriteTextFile(fileName, GenerateStartPage(text.text, inputs), TextEncoding::Utf8, error);
}

QString WebCaption(const QString &title, const QString &address)
{
    // A title equal to the address carries nothing more, so it is treated like no title.
    if (!title.trimmed().isEmpty() && title != address)
        return title;
    QString a = QString(address).replace(u'\\', u'/');
    if (a.trimmed() == QLatin1String("about:blank") || a.startsWith(QLatin1String("vorn://about:blank")))
        return QCoreApplication::translate("StartPage", "Página em branco");
    const qsizetype scheme = a.indexOf(QStringLiteral("://"));
    if (scheme >= 0)
        a = a.mid(scheme + 3);
    // The address is cut at the first '&' and then at the first '?'.
    for (const QChar cut : {u'&', u'?'})
        if (const qsizetype at = a.indexOf(cut); at >= 0)
            a.truncate(at);
    const qsizetype slash = a.lastIndexOf(u'/', a.size() - 2);
    if (slash >= 0 && !a.mid(slash + 1).trimmed().isEmpty())
        a = a.mid(slash + 1);
    return a;
}

QString VornAddressCommand(const QString &address)
{
    const qsizetype colon = address.indexOf(u':');
    // Only the text before the first colon decides the scheme, compared trimmed and lower-cased,
    // so "VORN:" counts too.
    if (colon < 0 || address.left(colon).trimmed().toLower() != QLatin1String("vorn"))
        return QString();
    const QString rest = address.mid(colon + 1).trimmed().toLower();
    if (rest == QLatin1String("newproject()"))
        return cmd::FileNewProject;
    if (rest == QLatin1String("projectopen()"))
        return cmd::ProjectOpen;
    if (rest == QLatin1String("fileopen()"))
        return cmd::FileOpen;
    if (rest == QLatin1String("//default.htm"))
        return QStringLiteral("home");
    // Only the start page's own: a recent project.
    static const QRegularExpression recent(QStringLiteral("^execute\\(actrecentproject([1-9])\\)$"));
    if (const QRegularExpressionMatch m = recent.match(rest); m.hasMatch())
        return cmd::RecentProject + m.captured(1);
    return QString();
}

} // namespace vorn
