// vorn page html FILE.Sarp: the page read and generated again, in the
// file's encoding and line ends (compared with the file, it tells whether
// the page is stable). vorn page show FILE.Sarp: the parts and components
// as read. vorn page new: the text of a new page.
#include "app/clicommands.h"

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

int pageCommand(Context &c, const QStringList &args)
{
    const QString what = args.value(0);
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
    "  page new                        the text of a new page\n",
    pageCommand};

} // namespace

} // namespace vorn::cli
