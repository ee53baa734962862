#include "webdesign/webpage.h"

#include "core/text.h"

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <map>

namespace vorn {

QString TWebReadResult::Text() const
{
    if (line <= 0)
        return message;
    return QCoreApplication::translate("WebPage", "[Lin: %1] %2").arg(line).arg(message);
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
    m_source = {};
}

TWebReadResult TWebPage::Read(const QString &text)
{
    m_read = ReadWebPage(text, DesignerFont, m_entries, &m_source);
    // What each entry renders as read: while it renders the same, the
    // model did not change it and its own text is written back.
    for (const auto &entry : m_entries)
        if (auto span = m_source.spans.find(entry.get()); span != m_source.spans.end())
            span->second.rendering = entry->Renderize();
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

QStringList TWebPage::LayOutLines(const QStringList &lines, const QString &tail)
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
            laid += tail;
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

namespace {

bool IsLineBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// Where the last line of `text` starts.
qsizetype LastLineStart(const QString &text)
{
    qsizetype i = text.size();
    while (i > 0 && !IsLineBreak(text.at(i - 1)))
        --i;
    return i;
}

QString LeadingBlanks(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t')))
        ++i;
    return line.left(i).toString();
}

bool OnlyBlanks(QStringView text)
{
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

// The blanks and the one line break at the start of `text`; 0 when the
// text does not begin with blanks and a line break.
qsizetype LeadingLineBreak(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    if (i >= text.size() || !IsLineBreak(text.at(i)))
        return 0;
    if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
        ++i;
    return i + 1;
}

// For each line of an element's text: whether the line break before it is
// the text's layout, between attributes or elements, and not part of an
// attribute value or of a WEB element's content (the first line goes on
// where the element starts: never).
std::vector<bool> LinesOfTheLayout(const QStringList &lines)
{
    std::vector<bool> laid;
    bool inTag = false, contentNext = false, inContent = false;
    QChar quote;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        laid.push_back(k > 0 && quote.isNull() && !inContent);
        const QString &line = lines[k];
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (inContent) {
                if (At(line, i, QLatin1StringView("</WEB:"))) {
                    inContent = false;
                    inTag = true;
                }
            } else if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (inTag) {
                if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                    quote = c;
                else if (c == QLatin1Char('>')) {
                    inTag = false;
                    inContent = contentNext && !(i > 0 && line.at(i - 1) == QLatin1Char('/'));
                    contentNext = false;
                }
            } else if (c == QLatin1Char('<')) {
                inTag = true;
                contentNext = At(line, i, QLatin1StringView("<WEB:")) && !IsContainerTag(TagNameOf(line.mid(i + 4)));
            }
        }
    }
    return laid;
}

// A component written anew: its rendering, whose lines after the first
// (outside element content) keep the line they were read from where the
// content is the same, else take the indentation of such a line of the same
// depth, else (with as many lines as before) that of the line in their
// place. Only lines with none of these get the generator's layout (`indent`
// and three blanks a level); that, or a tag's own line breaks lost, sets
// `relaid`.
QString RenderedLines(const QString &rendering, const QString &was, const QString &indent, const QString &eol,
                      bool *relaid)
{
    *relaid = false;
    const QStringList before = SplitLines(was);
    const std::vector<bool> laidBefore = LinesOfTheLayout(before);
    const bool hadLayout = std::find(laidBefore.begin(), laidBefore.end(), true) != laidBefore.end();
    QStringList lines = SplitLines(rendering);
    if (lines.size() < 2) {
        *relaid = hadLayout;
        return rendering;
    }
    lines = TWebPage::LayOutLines(lines, QString());
    const std::vector<bool> laid = LinesOfTheLayout(lines);
    std::map<qsizetype, QString> indentOfLevel;
    std::vector<bool> kept(size_t(lines.size()), false);
    qsizetype next = 1;
    for (qsizetype k = 1; k < lines.size(); ++k) {
        if (!laid[size_t(k)])
            continue;
        const QString content = lines[k].trimmed();
        for (qsizetype j = next; j < before.size(); ++j) {
            if (laidBefore[size_t(j)] && before[j].trimmed() == content) {
                indentOfLevel[LeadingBlanks(lines[k]).size() / 3] = LeadingBlanks(before[j]);
                lines[k] = before[j];
                kept[size_t(k)] = true;
                next = j + 1;
                break;
            }
        }
    }
    bool anyLaid = false;
    for (qsizetype k = 1; k < lines.size(); ++k) {
        if (!laid[size_t(k)] || kept[size_t(k)])
            continue;
        anyLaid = true;
        const qsizetype level = LeadingBlanks(lines[k]).size() / 3;
        const auto sibling = indentOfLevel.find(level);
        if (sibling != indentOfLevel.end()) {
            lines[k] = sibling->second + lines[k].trimmed();
        } else if (before.size() == lines.size() && laidBefore[size_t(k)]) {
            // As many lines as before: each takes the place of the one it replaces.
            indentOfLevel[level] = LeadingBlanks(before[k]);
            lines[k] = indentOfLevel[level] + lines[k].trimmed();
        } else {
            lines[k].prepend(indent);
            *relaid = true;
        }
    }
    if (hadLayout && !anyLaid && std::find(laid.begin(), laid.end(), true) == laid.end())
        *relaid = true;
    return lines.join(eol);
}

} // namespace

bool TWebPage::Unchanged(const TWebObject *entry) const
{
    const auto span = m_source.spans.find(entry);
    return span != m_source.spans.end() && entry->Renderize() == span->second.rendering;
}

QStringList TWebPage::RelaidComponents() const
{
    QStringList relaid;
    if (m_read.ok)
        GenerateText(&relaid);
    return relaid;
}

std::optional<QString> TWebPage::Generate(QString *error) const
{
    if (!m_read.ok) {
        if (error)
            *error = QCoreApplication::translate("WebPage", "A página não foi lida por inteiro e não pode ser gerada: ") + m_read.Text();
        return std::nullopt;
    }
    return GenerateText(nullptr);
}

QString TWebPage::GenerateText(QStringList *relaid) const
{
    const QString eol = LineEndText(LineEnds);
    const QString &source = m_source.text;
    // A container is written as read when it and everything its text holds
    // are unchanged and still there.
    std::unordered_map<const TWebObject *, int> heldThere;
    for (const auto &[entry, span] : m_source.spans)
        if (span.within)
            ++heldThere[span.within];
    std::unordered_map<const TWebObject *, bool> asRead;
    for (const auto &entry : m_entries)
        asRead[entry.get()] = Unchanged(entry.get());
    for (const auto &entry : m_entries) {
        const auto span = m_source.spans.find(entry.get());
        if (span != m_source.spans.end() && span->second.within && asRead[entry.get()])
            --heldThere[span->second.within];
    }
    for (const auto &[container, missing] : heldThere)
        if (missing != 0)
            asRead[container] = false;

    QString out;
    // A changed or new entry's text (`was`: what it was read from).
    const auto render = [&](const TWebObject &entry, const QString &indent, const QString &was, bool *relaid) {
        const QString rendering = entry.Renderize();
        if (entry.IsPart())
            return rendering;
        return RenderedLines(rendering, was, indent, eol, relaid);
    };
    // The gap (or text) of what follows a removed component: the removed
    // one's line goes when nothing else stood on it.
    const auto joined = [&](bool join, QString text) {
        if (!join)
            return text;
        const qsizetype lineStart = LastLineStart(out);
        const qsizetype skip = LeadingLineBreak(text);
        if (lineStart > 0 && skip > 0 && OnlyBlanks(QStringView(out).mid(lineStart))) {
            out.truncate(lineStart);
            text.remove(0, skip);
        }
        return text;
    };

    // A component removed from between a lone "<" and a word would join
    // them into a tag ("<" + "name"), one the next component then cuts off:
    // the page would not read again. A blank keeps them apart.
    const auto keepApart = [&out](QString &next) {
        if (out.endsWith(u'<') && !next.isEmpty() && (next.at(0).isLetter() || next.at(0) == u'/'))
            next.prepend(u' ');
    };

    std::vector<const TWebObject *> added;
    const auto writeAdded = [&](const TWebObject *next) {
        if (added.empty())
            return;
        // New components go on lines of their own, one step deeper than a
        // form's end that follows them.
        const qsizetype lineStart = LastLineStart(out);
        const bool atLineStart = OnlyBlanks(QStringView(out).mid(lineStart));
        const QString indent = LeadingBlanks(QStringView(out).mid(lineStart));
        const QString step = dynamic_cast<const TWebPageEnd *>(next) ? QStringLiteral("   ") : QString();
        bool laidOut = false;
        for (const TWebObject *entry : added) {
            if (atLineStart) {
                out += step + render(*entry, indent + step, QString(), &laidOut) + eol + indent;
            } else {
                out += eol + indent + step + render(*entry, indent + step, QString(), &laidOut);
            }
        }
        if (!atLineStart && next)
            out += eol + indent;
        else if (!atLineStart)
            out += eol;
        added.clear();
    };

    for (const auto &entry : m_entries) {
        const auto found = m_source.spans.find(entry.get());
        const TWebSourceSpan *span = found == m_source.spans.end() ? nullptr : &found->second;
        if (span && span->within && asRead[span->within])
            continue; // written with its container
        if (!span || span->within) {
            added.push_back(entry.get());
            continue;
        }
        QString gap = joined(span->joinLine, span->gap);
        const bool join = span->joinLine && gap.isEmpty();
        keepApart(gap);
        out += gap;
        writeAdded(entry.get());
        if (asRead[entry.get()]) {
            QString text = joined(join, source.mid(span->begin, span->end - span->begin));
            keepApart(text);
            out += text;
            continue;
        }
        const QString indent = LeadingBlanks(QStringView(out).mid(LastLineStart(out)));
        bool laidOut = false;
        const QString text = render(*entry, indent, source.mid(span->begin, span->end - span->begin), &laidOut);
        if (relaid && laidOut)
            relaid->append(entry->ID().isEmpty() ? entry->ClassName() : entry->ID());
        QString written = joined(join, text);
        keepApart(written);
        out += written;
    }
    QString trailing = joined(m_source.trailingJoin, m_source.trailingGap);
    keepApart(trailing);
    out += trailing;
    writeAdded(nullptr);
    return out;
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
            *error = QCoreApplication::translate("WebPage", "Classe de componente desconhecida: %1").arg(className);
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
            // The next entry read from the text (or the end) closes the
            // removed one's line when it stood alone on it.
            bool marked = false;
            for (auto next = std::next(it); next != m_entries.end() && !marked; ++next)
                if (auto span = m_source.spans.find(next->get());
                    span != m_source.spans.end() && !span->second.within) {
                    span->second.joinLine = true;
                    marked = true;
                }
            if (!marked)
                m_source.trailingJoin = true;
            m_source.spans.erase(component);
            // What its text held (markup, a component it did not take) stays, written as new.
            for (auto span = m_source.spans.begin(); span != m_source.spans.end();)
                span = span->second.within == component ? m_source.spans.erase(span) : std::next(span);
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
                *error = QCoreApplication::translate("WebPage", "Já existe um componente chamado \"%1\"").arg(text);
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
