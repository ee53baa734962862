#include "webdesign/webpage.h"

#include "core/text.h"

#include <functional>

namespace vorn {

QString TWebReadResult::Text() const
{
    if (line <= 0)
        return message;
    return QStringLiteral("[Lin: %1] %2").arg(line).arg(message);
}

TWebFont DefaultDesignerFont()
{
    TWebFont font;
    font.name = QStringLiteral("Arial");
    font.height = 12;
    return font;
}

TWebPage::TWebPage() : DesignerFont(DefaultDesignerFont()) {}
TWebPage::~TWebPage() = default;

void TWebPage::Clear()
{
    m_entries.clear();
    m_read = {};
}

TWebReadResult TWebPage::Read(const QString &text)
{
    m_read = ReadWebPage(text, DesignerFont, m_entries);
    return m_read;
}

TWebReadResult TWebPage::LoadFile(const QString &fileName)
{
    DecodedText decoded;
    QString error;
    if (!ReadTextFile(fileName, decoded, &error)) {
        Clear();
        m_read.ok = false;
        m_read.message = error;
        return m_read;
    }
    Encoding = decoded.encoding;
    Utf8Bom = decoded.utf8Bom;
    LineEnds = DetectLineEnd(decoded.text, LineEnd::CrLf);
    return Read(decoded.text);
}

namespace {

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    lines.append(text.mid(start));
    return lines;
}

// Raw markup (and a form tag) starts after the line end of what stands
// before it and ends with the one before what follows: those two are the
// page's line breaks, not the markup's.
QString WithoutOuterLineBreaks(QString text, bool leading)
{
    if (leading && text.startsWith(QLatin1String("\r\n")))
        text.remove(0, 2);
    else if (leading && (text.startsWith(QLatin1Char('\n')) || text.startsWith(QLatin1Char('\r'))))
        text.remove(0, 1);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

bool IsBlank(QChar c);

// Markup that ends inside a tag ("<p><form" right before an element): a line
// break after it would make another tag of it, so what follows goes on the
// same line.
bool EndsInsideATag(const QString &markup)
{
    if (markup.isEmpty() || IsBlank(markup.back()))
        return false;
    const qsizetype lt = markup.lastIndexOf(QLatin1Char('<'));
    const qsizetype lineStart = qMax(markup.lastIndexOf(QLatin1Char('\n')), markup.lastIndexOf(QLatin1Char('\r')));
    return lt > lineStart && lt > markup.lastIndexOf(QLatin1Char('>'));
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool At(const QString &line, qsizetype at, QLatin1StringView s)
{
    return at + s.size() <= line.size() && QStringView(line).mid(at, s.size()).compare(s, Qt::CaseInsensitive) == 0;
}

bool IsContainerTag(const QString &name)
{
    for (const char *c : {"ListBox", "ComboBox", "DataGrid", "Column"})
        if (name.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Follows a line through the stretches the layout must not touch: the
// content (and attributes) of a WEB element that is no container, and the
// inside of <pre>, <textarea>, <script> and <style>. `closer` is the text
// that ends the current stretch, empty outside one.
void ScanVerbatim(const QString &line, QString &closer)
{
    static const char *const kKept[] = {"pre", "textarea", "script", "style"};
    qsizetype i = 0;
    while (i < line.size()) {
        if (!closer.isEmpty()) {
            const qsizetype k = line.indexOf(closer, i, Qt::CaseInsensitive);
            if (k < 0)
                return;
            i = k + closer.size();
            closer.clear();
            continue;
        }
        const qsizetype k = line.indexOf(QLatin1Char('<'), i);
        if (k < 0)
            return;
        i = k + 1;
        if (At(line, k, QLatin1StringView("<WEB:"))) {
            qsizetype q = k + 5;
            while (q < line.size() && !IsBlank(line.at(q)) && line.at(q) != QLatin1Char('>') &&
                   line.at(q) != QLatin1Char('<') && line.at(q) != QLatin1Char('/'))
                ++q;
            const QString name = line.mid(k + 5, q - k - 5);
            if (!name.isEmpty() && !IsContainerTag(name))
                closer = QStringLiteral("</WEB:");
            i = q;
            continue;
        }
        for (const char *tag : kKept) {
            const QLatin1StringView t(tag);
            const qsizetype after = k + 1 + t.size();
            if (At(line, k + 1, t) &&
                (after >= line.size() || IsBlank(line.at(after)) || line.at(after) == QLatin1Char('>') ||
                 line.at(after) == QLatin1Char('/'))) {
                closer = QLatin1String("</") + t;
                i = after;
                break;
            }
        }
    }
}

QString TagNameOf(const QString &trimmed)
{
    qsizetype q = 1;
    while (q < trimmed.size() && !IsBlank(trimmed.at(q)) && trimmed.at(q) != QLatin1Char('>') &&
           trimmed.at(q) != QLatin1Char('/'))
        ++q;
    return trimmed.mid(1, q - 1);
}

// Whether the line holds the closing tag of `name` ("</name" followed by
// a blank, ">" or the end; "</Web:ListBoxItem" does not close "Web:ListBox").
bool ClosesTag(const QString &line, const QString &name)
{
    const QString closing = QLatin1String("</") + name;
    for (qsizetype k = line.indexOf(closing, 0, Qt::CaseInsensitive); k >= 0;
         k = line.indexOf(closing, k + 1, Qt::CaseInsensitive)) {
        const qsizetype after = k + closing.size();
        if (after >= line.size() || IsBlank(line.at(after)) || line.at(after) == QLatin1Char('>'))
            return true;
    }
    return false;
}

QString LeftTrimmed(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return s.mid(i);
}

QString RightTrimmed(const QString &s)
{
    qsizetype i = s.size();
    while (i > 0 && s.at(i - 1).isSpace())
        --i;
    return s.left(i);
}

} // namespace

QStringList TWebPage::LayOutLines(const QStringList &lines)
{
    constexpr int kMaxIndentLevel = 40;
    QStringList out;
    int level = 0;
    QStringList opened; // tag names of the lines that raised the level
    QString closer;
    for (const QString &line : lines) {
        const bool startsInside = !closer.isEmpty();
        ScanVerbatim(line, closer);
        const bool endsInside = !closer.isEmpty();
        const QString s = line.trimmed();
        QString body = line;
        if (!startsInside)
            body = LeftTrimmed(body);
        if (!endsInside)
            body = RightTrimmed(body);
        if (!startsInside && !endsInside && body.isEmpty())
            continue;
        const bool closing = s.startsWith(QLatin1String("</"));
        if (closing) {
            --level;
            if (!opened.isEmpty())
                opened.removeLast();
        }
        // Tags opened and never closed raise the level for good; the
        // indentation stops growing somewhere, or such a page would grow
        // with the square of its length.
        QString laid = startsInside ? QString() : QString(qBound(0, level, kMaxIndentLevel) * 3, QLatin1Char(' '));
        laid += body;
        if (!endsInside)
            laid += QLatin1String("  ");
        out.append(laid);
        if (s.startsWith(QLatin1Char('<')) && !s.startsWith(QLatin1String("<!")) && !s.contains(QLatin1String("</"))) {
            ++level;
            opened.append(TagNameOf(s));
        } else if (!closing && !opened.isEmpty() &&
                   ClosesTag(s, opened.last())) {
            // The line that closes a multi-line element closes its level.
            --level;
            opened.removeLast();
        }
    }
    return out;
}

std::optional<QString> TWebPage::Generate(QString *error) const
{
    if (!m_read.ok) {
        if (error)
            *error = QStringLiteral("A página não foi lida por inteiro e não pode ser gerada: ") + m_read.Text();
        return std::nullopt;
    }
    QStringList lines;
    bool join = false;
    for (const auto &entry : m_entries) {
        QString r = entry->Renderize();
        bool joinNext = false;
        if (entry->IsPart()) {
            const auto *raw = dynamic_cast<const TWebRawHMTL *>(entry.get());
            joinNext = EndsInsideATag(r) && (!raw || raw->Adjacent);
            // Joined to what stands before it, a leading line break is its own.
            r = WithoutOuterLineBreaks(r, !join);
            if (r.isEmpty())
                continue;
        }
        QStringList rendered = SplitLines(r);
        if (join && !lines.isEmpty())
            lines.last() += rendered.takeFirst();
        lines += rendered;
        join = joinNext;
    }
    const QString eol = LineEndText(LineEnds);
    QString text;
    for (const QString &line : LayOutLines(lines))
        text += line + eol;
    return text;
}

std::optional<QByteArray> TWebPage::GenerateBytes(QString *error) const
{
    const std::optional<QString> text = Generate(error);
    if (!text)
        return std::nullopt;
    QByteArray bytes = EncodeText(*text, EncodingForWriting(*text, Encoding));
    if (Utf8Bom)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

std::vector<TWebObject *> TWebPage::Parts() const
{
    std::vector<TWebObject *> parts;
    for (const auto &e : m_entries)
        if (e->IsPart())
            parts.push_back(e.get());
    return parts;
}

std::vector<TWebObject *> TWebPage::Components() const
{
    std::vector<TWebObject *> components;
    for (const auto &e : m_entries)
        if (!e->IsPart())
            components.push_back(e.get());
    return components;
}

std::vector<TWebObject *> TWebPage::AllObjects() const
{
    std::vector<TWebObject *> all;
    const std::function<void(TWebObject *)> add = [&](TWebObject *o) {
        all.push_back(o);
        for (TWebObject *c : o->Children())
            add(c);
    };
    for (TWebObject *c : Components())
        add(c);
    return all;
}

TWebObject *TWebPage::FindById(const QString &id) const
{
    if (id.isEmpty())
        return nullptr;
    for (TWebObject *o : AllObjects())
        if (o->ID().compare(id, Qt::CaseInsensitive) == 0)
            return o;
    return nullptr;
}

TWebObject *TWebPage::AddComponent(const QString &className, QString *error)
{
    std::unique_ptr<TWebObject> object = CreateWebObject(className, DesignerFont);
    if (!object || object->IsPart() || object->IsChildOnly()) {
        if (error)
            *error = QStringLiteral("Classe de componente desconhecida: %1").arg(className);
        return nullptr;
    }
    for (int k = 1;; ++k) {
        const QString id = object->Tag() + QString::number(k);
        if (!FindById(id)) {
            object->SetID(id);
            break;
        }
    }
    return InsertComponent(std::move(object));
}

TWebObject *TWebPage::InsertComponent(std::unique_ptr<TWebObject> component)
{
    if (!component || component->IsPart() || component->IsChildOnly())
        return nullptr;
    auto at = m_entries.end();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (dynamic_cast<const TWebPageEnd *>(it->get())) {
            at = it;
            break;
        }
    TWebObject *raw = component.get();
    m_entries.insert(at, std::move(component));
    return raw;
}

QString TWebPage::UniqueDesignerName(const QString &className) const
{
    QString base = WebClassName(className);
    if (base.isEmpty())
        base = className;
    if (base.startsWith(u'T') || base.startsWith(u't'))
        base.remove(0, 1);
    for (int k = 1;; ++k)
        if (!FindById(base + QString::number(k)))
            return base + QString::number(k);
}

bool TWebPage::RemoveComponent(TWebObject *component)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->get() == component && !component->IsPart()) {
            m_entries.erase(it);
            return true;
        }
    return false;
}

bool TWebPage::SetProperty(TWebObject &object, const QString &propertyName, const QString &text, QString *error)
{
    const TWebPropInfo *prop = object.FindProperty(propertyName);
    if (!prop) {
        if (error)
            *error = QStringLiteral("Propriedade desconhecida: %1").arg(propertyName);
        return false;
    }
    if (prop->name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 && !text.isEmpty()) {
        const TWebObject *other = FindById(text);
        if (other && other != &object) {
            if (error)
                *error = QStringLiteral("Já existe um componente chamado \"%1\"").arg(text);
            return false;
        }
    }
    return object.SetPropertyText(*prop, text, error);
}

QString TWebPage::NewPageText(LineEnd lineEnd)
{
    static const char *const kLines[] = {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">",
        "<html>",
        "   <head>",
        "      <title></title>",
        "   </head>",
        "   <body>",
        "      <form>",
        "      </form>",
        "   </body>",
        "</html>",
    };
    const QString eol = LineEndText(lineEnd);
    QString text;
    for (const char *line : kLines)
        text += QLatin1String(line) + eol;
    return text;
}

} // namespace vorn
