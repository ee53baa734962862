// vorn page html FILE.Sarp: the page read and generated again, in the
// file's encoding and line ends (a page is written back as it stands, so
// the bytes are the file's). vorn page show FILE.Sarp: the parts and components
// as read. vorn page new: the text of a new page. vorn page inspect: the
// rows of the page inspector for a component (or the document). vorn page
// set: one inspector edit, then the page generated again.
#include "app/clicommands.h"

#include "webdesign/componentproperties.h"
#include "webdesign/webpage.h"
#include "webdesign/webrender.h"

#include <QIODevice>

namespace vorn::cli {

namespace {

void WriteBytes(Context &c, const QByteArray &bytes)
{
    // The bytes as the file would hold them; a stream without a device
    // (commands run in-process) gets the text.
    c.out.flush();
    if (QIODevice *device = c.out.device())
        device->write(bytes);
    else
        c.out << DecodeTextBytes(bytes).text;
}

bool Load(Context &c, const QString &fileName, TWebPage &page)
{
    const TWebReadResult result = page.LoadFile(fileName);
    if (!result.ok)
        c.err << result.Text() << '\n';
    return result.ok;
}

// The attributes as the page has them, without the quotes around values
// (quotes inside values are written as entities). Content is shown escaped
// as an attribute value, so a component stays on one line.
QString ShownAttributes(const QString &rendered)
{
    QString shown = rendered;
    shown.remove(QLatin1Char('"'));
    return shown;
}

void Show(Context &c, TWebObject &o, int depth)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    QString line = indent + o.ClassName();
    if (!o.ID().isEmpty())
        line += QLatin1Char(' ') + o.ID();
    QStringList attributes;
    if (auto *item = dynamic_cast<TWebListItem *>(&o)) {
        if (item->Selected)
            attributes.append(QStringLiteral("Selected=true"));
        if (!item->Value.trimmed().isEmpty())
            attributes.append(QLatin1String("Value=") + WebEscapeAttribute(item->Value));
        for (const QString &attribute : RenderBagAttributes(item->Bag))
            attributes.append(ShownAttributes(attribute));
    } else {
        const TWebAttributes a = RenderWebAttributes(o, o.ContentProperty());
        for (const QString &attribute : a.attributes)
            attributes.append(ShownAttributes(attribute));
        if (!a.held.isEmpty())
            attributes.append(ShownAttributes(a.held));
    }
    const QString content = o.ContentProperty();
    if (!content.isEmpty())
        if (const TWebPropInfo *p = o.FindProperty(content))
            attributes.append(QLatin1String("content=") + WebEscapeAttribute(p->getString(o)));
    if (!attributes.isEmpty())
        line += QLatin1Char(' ') + attributes.join(QLatin1Char(' '));
    c.out << line << '\n';
    for (TWebObject *child : o.Children())
        Show(c, *child, depth + 1);
}

// A value on one line: line breaks, tabs and backslashes written as
// backslash escapes (n, r, t and a doubled backslash).
QString OneLine(const QString &value)
{
    QString shown;
    for (QChar ch : value) {
        switch (ch.unicode()) {
        case '\\': shown += QLatin1String("\\\\"); break;
        case '\n': shown += QLatin1String("\\n"); break;
        case '\r': shown += QLatin1String("\\r"); break;
        case '\t': shown += QLatin1String("\\t"); break;
        default: shown += ch;
        }
    }
    return shown;
}

// vorn page inspect FILE.Sarp [ID]
int Inspect(Context &c, const QStringList &args)
{
    if (args.size() < 2 || args.size() > 3) {
        c.err << Usage();
        return 2;
    }
    TWebPage page;
    if (!Load(c, args.at(1), page))
        return 1;
    // The document's properties live with the designer, not in the page
    // text: without an ID the rows are those of a fresh document.
    TDesignPanel document;
    const TWebObject *object = &document;
    if (args.size() == 3) {
        object = page.FindById(args.at(2));
        if (!object) {
            c.err << tr("Componente não encontrado: ") << args.at(2) << '\n';
            return 1;
        }
    }
    for (const TInspectorRow &row : InspectorRows(*object))
        c.out << row.category << '\t' << QString(row.level * 2, QLatin1Char(' ')) << row.displayName << '\t'
              << OneLine(row.value) << '\n';
    return 0;
}

// vorn page set FILE.Sarp ID NAME VALUE [-o OUT]
int Set(Context &c, const QStringList &args)
{
    QStringList positional;
    QString output;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("-o") && i + 1 < args.size() && output.isEmpty())
            output = args.at(++i);
        else
            positional.append(args.at(i));
    }
    if (positional.size() != 4 || (args.contains(QStringLiteral("-o")) && output.isEmpty())) {
        c.err << Usage();
        return 2;
    }
    TWebPage page;
    if (!Load(c, positional.at(0), page))
        return 1;
    TWebObject *object = page.FindById(positional.at(1));
    if (!object) {
        c.err << tr("Componente não encontrado: ") << positional.at(1) << '\n';
        return 1;
    }
    QString error;
    if (!ApplyInspectorEdit(page, {object}, positional.at(2), positional.at(3), &error)) {
        c.err << error << '\n';
        return 1;
    }
    const std::optional<QByteArray> bytes = page.GenerateBytes(&error);
    if (!bytes) {
        c.err << error << '\n';
        return 1;
    }
    // Told before the page is written: these lines lose the layout they had.
    if (const QStringList relaid = page.RelaidComponents(); !relaid.isEmpty())
        c.err << "Leiaute refeito pelo gerador: " << relaid.join(QStringLiteral(", ")) << '\n';
    if (output.isEmpty()) {
        WriteBytes(c, *bytes);
        return 0;
    }
    if (!WriteFileAtomically(output, *bytes, &error)) {
        c.err << tr("Erro ao gravar ") << output << ": " << error << '\n';
        return 1;
    }
    return 0;
}

int pageCommand(Context &c, const QStringList &args)
{
    const QString what = args.value(0);
    if (what == QLatin1String("inspect"))
        return Inspect(c, args);
    if (what == QLatin1String("set"))
        return Set(c, args);
    if (what == QLatin1String("new") && args.size() == 1) {
        WriteBytes(c, TWebPage::NewPageText(LineEnd::CrLf).toUtf8());
        return 0;
    }
    if ((what != QLatin1String("html") && what != QLatin1String("show")) || args.size() != 2) {
        c.err << Usage();
        return 2;
    }
    TWebPage page;
    if (!Load(c, args.at(1), page))
        return 1;
    if (what == QLatin1String("html")) {
        QString error;
        const std::optional<QByteArray> bytes = page.GenerateBytes(&error);
        if (!bytes) {
            c.err << error << '\n';
            return 1;
        }
        WriteBytes(c, *bytes);
        return 0;
    }
    for (const auto &entry : page.Entries()) {
        if (auto *raw = dynamic_cast<TWebRawHMTL *>(entry.get()))
            c.out << "raw " << raw->Markup.size() << " chars\n";
        else if (auto *begin = dynamic_cast<TWebPageBegin *>(entry.get()))
            c.out << "form-begin " << begin->Renderize() << '\n';
        else if (dynamic_cast<TWebPageEnd *>(entry.get()))
            c.out << "form-end\n";
        else
            Show(c, *entry, 0);
    }
    return 0;
}

const CommandRegistration registration{
    "page",
    "  page html FILE.Sarp             the page read and generated again (in the file's encoding\n"
    "                                  and line ends; a page that reads back unchanged is stable)\n"
    "  page show FILE.Sarp             the page's parts and components with their attributes\n"
    "  page new                        the text of a new page\n"
    "  page inspect FILE.Sarp [ID]     the page inspector's rows of a component (the document's\n"
    "                                  without ID): category, name and value, tab-separated\n"
    "  page set FILE.Sarp ID NAME VALUE [-o OUT]\n"
    "                                  one inspector edit (NAME as shown or the property's name),\n"
    "                                  then the page generated again, to OUT or standard output;\n"
    "                                  a component whose lines the generator lays out anew is named\n"
    "                                  on standard error first\n",
    pageCommand};

} // namespace

} // namespace vorn::cli
