/*
 * Builds each reference page as an HTML string on request: a shared shell with navigation and a
 * search form wraps the contents, index, search or entry body, and ReferencePageHtml picks which
 * one from the address path. Text from the reference passes through esc, while link addresses use
 * ReferencePageName so they survive the percent-decoding in ReferencePageHtml.
 */
#include "help/referencepages.h"

#include <QObject>
#include <QUrl>
#include <QUrlQuery>

#include <map>

namespace vorn {

namespace {

QString esc(const QString &text) { return text.toHtmlEscaped(); }

QString link(const QString &name, const QString &text = QString())
{
    // The address is relative, so it resolves under the current host; the visible text defaults to
    // the name itself.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(esc(ReferencePageName(name)), esc(text.isEmpty() ? name : text));
}

QString page(const QString &title, const QString &body, const QString &term = QString())
{
    // The body goes in unescaped because callers build it from escaped pieces; the term prefills
    // the search box. Multi-argument arg replaces all placeholders in one pass, so a percent sign
    // in a title is not substituted again.
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title><style>"
               "body{font-family:sans-serif;font-size:14px;margin:12px 18px;color:#222}"
               "nav{border-bottom:1px solid #ccc;padding-bottom:6px;margin-bottom:10px}"
               "nav a{margin-right:14px}h1{font-size:22px;margin:4px 0}h2{font-size:15px;margin:16px 0 4px;color:#2a4d7a}"
               "pre{background:#f4f4f4;padding:6px 8px;border:1px solid #e0e0e0;white-space:pre-wrap}"
               ".text{white-space:pre-wrap}.one{font-size:15px;color:#444}.where{color:#888;font-size:12px;margin-top:18px}"
               "ul.cols{columns:3}li{margin:1px 0}</style></head><body>"
               "<nav><a href=\"/\">%2</a><a href=\"/_index\">%3</a>"
               "<form action=\"/_search\" method=\"get\" style=\"display:inline\"><input name=\"q\" value=\"%4\" size=\"20\"> "
               "<input type=\"submit\" value=\"%5\"></form></nav>%6</body></html>")
        .arg(esc(title), esc(QObject::tr("Conteúdo")), esc(QObject::tr("Índice")), esc(term),
             esc(QObject::tr("Pesquisar")), body);
}

QString entryPage(const THarbourReference &reference, const TReferenceEntry &e)
{
    QString body = QStringLiteral("<h1>%1</h1>").arg(esc(e.name));
    if (!e.oneLiner.isEmpty())
        body += QStringLiteral("<p class=\"one\">%1</p>").arg(esc(e.oneLiner));
    auto section = [&](const QString &title, const QString &text, bool code) {
        // Blank sections are left out entirely, heading included.
        if (text.trimmed().isEmpty())
            return;
        body += QStringLiteral("<h2>%1</h2>").arg(esc(title));
        body += code ? QStringLiteral("<pre>%1</pre>").arg(esc(text)) : QStringLiteral("<div class=\"text\">%1</div>").arg(esc(text));
    };
    section(QObject::tr("Sintaxe"), e.syntax, true);
    section(QObject::tr("Argumentos"), e.arguments, false);
    section(QObject::tr("Retorno"), e.returns, false);
    section(QObject::tr("Descrição"), e.description, false);
    section(QObject::tr("Exemplos"), e.examples, true);
    if (!e.seeAlso.isEmpty()) {
        QStringList links;
        for (const QString &name : e.seeAlso)
            links << (reference.Find(name) ? link(reference.Find(name)->name, name) : esc(name));
        body += QStringLiteral("<h2>%1</h2><p>%2</p>").arg(esc(QObject::tr("Veja também")), links.join(QStringLiteral(", ")));
    }
    QString category = e.category;
    if (!e.subcategory.isEmpty())
        category += QStringLiteral(" » ") + e.subcategory;
    body += QStringLiteral("<p class=\"where\">%1%2 — %3:%4</p>")
                .arg(esc(e.kind.isEmpty() ? QString() : e.kind + QStringLiteral(" · ")), esc(category),
                     esc(e.file.section(u'/', -1)))
                .arg(e.line);
    return page(e.name, body);
}

QString contentsPage(const THarbourReference &reference)
{
    // Category -> subcategory -> entries, in the order first met.
    QStringList categories;
    std::map<QString, QStringList> subOrder;
    // The unit separator joins category and subcategory into one key, so pairs such as ("AB","C")
    // and ("A","BC") stay apart.
    std::map<QString, QStringList> names;
    for (const TReferenceEntry &e : reference.Entries()) {
        // Entries with no category gather under "Outros"; an empty subcategory is kept as its own
        // group and later gets no heading.
        const QString category = e.category.isEmpty() ? QObject::tr("Outros") : e.category;
        if (!categories.contains(category))
            categories << category;
        QStringList &subs = subOrder[category];
        if (!subs.contains(e.subcategory))
            subs << e.subcategory;
        names[category + u'\x1f' + e.subcategory] << e.name;
    }
    QString body = QStringLiteral("<h1>%1</h1><p class=\"one\">%2</p>")
                       .arg(esc(QObject::tr("Referência do Harbour")),
                            esc(QObject::tr("%1 tópicos lidos de %2").arg(reference.Entries().size()).arg(reference.Folder())));
    for (const QString &category : categories) {
        body += QStringLiteral("<h2>%1</h2>").arg(esc(category));
        for (const QString &sub : subOrder[category]) {
            if (!sub.isEmpty())
                body += QStringLiteral("<h3>%1</h3>").arg(esc(sub));
            body += QStringLiteral("<ul class=\"cols\">");
            for (const QString &name : names[category + u'\x1f' + sub])
                body += QStringLiteral("<li>%1</li>").arg(link(name));
            body += QStringLiteral("</ul>");
        }
    }
    return page(QObject::tr("Referência do Harbour"), body);
}

QString indexPage(const THarbourReference &reference)
{
    QStringList names;
    for (const TReferenceEntry &e : reference.Entries())
        names << e.name;
    names.sort(Qt::CaseInsensitive);
    QString body = QStringLiteral("<h1>%1</h1><ul class=\"cols\">").arg(esc(QObject::tr("Índice")));
    for (const QString &name : names)
        body += QStringLiteral("<li>%1</li>").arg(link(name));
    return page(QObject::tr("Índice"), body + QStringLiteral("</ul>"));
}

QString searchPage(const THarbourReference &reference, const QString &term)
{
    const QList<const TReferenceEntry *> hits = reference.Search(term);
    QString body = QStringLiteral("<h1>%1</h1>").arg(esc(QObject::tr("Pesquisa: %1").arg(term)));
    if (hits.isEmpty())
        body += QStringLiteral("<p>%1</p>").arg(esc(QObject::tr("Nenhum tópico foi encontrado.")));
    body += QStringLiteral("<ul>");
    for (const TReferenceEntry *e : hits)
        body += QStringLiteral("<li>%1 — %2</li>").arg(link(e->name), esc(e->oneLiner));
    return page(QObject::tr("Pesquisa: %1").arg(term), body + QStringLiteral("</ul>"), term);
}

} // namespace

QString ReferencePageName(const QString &entryName)
{
    // Whitespace is collapsed first, so "SET  DATE" and "SET DATE" both become "SET%20DATE".
    return QString::fromLatin1(QUrl::toPercentEncoding(entryName.simplified()));
}

QByteArray ReferencePageHtml(const THarbourReference &reference, const QString &path, const QString &query)
{
    // One leading slash is dropped and the rest percent-decoded, undoing ReferencePageName.
    const QString name = QUrl::fromPercentEncoding(path.mid(path.startsWith(u'/') ? 1 : 0).toUtf8());
    if (name.isEmpty() || name == QLatin1String("index.html"))
        return contentsPage(reference).toUtf8();
    if (name == QLatin1String("_index"))
        return indexPage(reference).toUtf8();
    // QUrlQuery leaves a plus sign as it is, so the pluses the form's GET encoding puts in for
    // spaces are turned back into spaces here.
    if (name == QLatin1String("_search"))
        return searchPage(reference, QUrlQuery(query).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).replace(u'+', u' ')).toUtf8();
    // The reserved names are checked before the lookup, so an entry named "_index" or "_search" is
    // never shown by its own page.
    if (const TReferenceEntry *e = reference.Find(name))
        return entryPage(reference, *e).toUtf8();
    // An unknown name becomes a search for it, showing matching entries or the not-found message.
    return searchPage(reference, name).toUtf8();
}

} // namespace vorn
