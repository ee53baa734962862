// The page reader: one pass over the text, recognising only WEB elements
// and the form's start and end tags; everything else is kept verbatim as
// raw parts, in page order.
#include "webdesign/webpage.h"

#include "webdesign/webregistry.h"

#include <QCoreApplication>
#include <QHash>

namespace vorn {

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool IsBlankText(const QString &text)
{
    for (QChar c : text)
        if (!IsBlank(c))
            return false;
    return true;
}

class THTmlObjectList
{
public:
    THTmlObjectList(const QString &text, const TWebFont &font, std::vector<std::unique_ptr<TWebObject>> &entries,
                    TWebPageSource *source)
        : t(text), n(text.size()), m_font(font), m_entries(entries), m_source(source)
    {
    }

    TWebReadResult Read();

private:
    struct Frame
    {
        TWebObject *object;
        std::unique_ptr<TWebObject> owned; // a child, until its container takes it
        bool child;
        bool accepts;
    };

    bool At(qsizetype at, QLatin1StringView s) const
    {
        return at >= 0 && at + s.size() <= n &&
               QStringView(t).mid(at, s.size()).compare(s, Qt::CaseInsensitive) == 0;
    }
    bool IsFormTag(qsizetype at, bool end) const;
    qsizetype ClosingTagEnd(qsizetype at) const;
    qsizetype UnknownElementEnd(qsizetype at) const;
    bool OpenElement();
    bool ReadAttributes(TWebObject *object, bool &selfClosed, qsizetype tagStart);
    bool CutOff(qsizetype tagStart, qsizetype end);
    bool Assign(TWebObject *object, const QString &name, const QString &value, qsizetype at);
    void Adopt(std::unique_ptr<TWebObject> child);
    void EndContainer(qsizetype end);
    void FlushRaw();
    // A top-level entry and where its text stands.
    void Record(const TWebObject *entry, qsizetype begin, qsizetype end);
    void AddFormPart(bool end);
    bool Fail(qsizetype at, const QString &message);
    bool StartsTag(qsizetype at, qsizetype end) const;
    bool unclosedQuote(qsizetype from, qsizetype to) const;
    int LineOf(qsizetype at) const;

    const QString &t;
    const qsizetype n;
    qsizetype p = 0;
    const TWebFont &m_font;
    std::vector<std::unique_ptr<TWebObject>> &m_entries;
    TWebPageSource *m_source;
    QString m_raw;
    QString m_gap; // blanks between top-level entries, for the next one
    std::vector<Frame> m_open; // open containers, innermost last
    QHash<QString, const TWebObject *> m_ids; // upper-case ID -> its object
    bool m_contentSet = false; // an attribute gave the element's content property
    TWebReadResult m_result;
};

int THTmlObjectList::LineOf(qsizetype at) const
{
    int line = 1;
    for (qsizetype i = 0; i < at && i < n; ++i) {
        if (t.at(i) == QLatin1Char('\n'))
            ++line;
        else if (t.at(i) == QLatin1Char('\r') && !(i + 1 < n && t.at(i + 1) == QLatin1Char('\n')))
            ++line;
    }
    return line;
}

bool THTmlObjectList::StartsTag(qsizetype at, qsizetype end) const
{
    return at + 1 < end && t.at(at) == QLatin1Char('<') &&
           (t.at(at + 1).isLetter() || t.at(at + 1) == QLatin1Char('/') || t.at(at + 1) == QLatin1Char('!'));
}

bool THTmlObjectList::unclosedQuote(qsizetype from, qsizetype to) const
{
    // Markup after a line break inside a value: a tag ("<name", "</", "<!");
    // or a component's or the form's tag anywhere in it, which no value the
    // program writes holds ("<" is written "&lt;"): the quote closes only
    // inside what follows.
    bool broken = false;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            broken = true;
        else if (StartsTag(i, to) && (broken || At(i, QLatin1StringView("<WEB:")) || At(i, QLatin1StringView("</WEB:")) ||
                                      IsFormTag(i, false) || IsFormTag(i, true)))
            return true;
    }
    return false;
}

bool THTmlObjectList::Fail(qsizetype at, const QString &message)
{
    if (m_result.ok) {
        m_result.ok = false;
        m_result.line = LineOf(at);
        m_result.message = message;
    }
    return false;
}

bool THTmlObjectList::IsFormTag(qsizetype at, bool end) const
{
    // "<FORM" needs a blank, ">" or "/" after it: "<FORMAT>" is no form.
    const qsizetype after = at + (end ? 6 : 5);
    if (!At(at, end ? QLatin1StringView("</FORM") : QLatin1StringView("<FORM")))
        return false;
    if (after >= n)
        return true;
    const QChar c = t.at(after);
    return IsBlank(c) || c == QLatin1Char('>') || (!end && c == QLatin1Char('/'));
}

// After "</WEB:" + name: the closing ">" when only blanks come before it.
qsizetype THTmlObjectList::ClosingTagEnd(qsizetype at) const
{
    qsizetype q = at + 6;
    while (q < n && !IsBlank(t.at(q)) && t.at(q) != QLatin1Char('>') && t.at(q) != QLatin1Char('<'))
        ++q;
    qsizetype r = q;
    while (r < n && (t.at(r) == QLatin1Char(' ') || t.at(r) == QLatin1Char('\t')))
        ++r;
    return r < n && t.at(r) == QLatin1Char('>') ? r + 1 : q;
}

// An element of a class nobody knows: its whole source, up to its closing
// tag (elements nested in it counted), or the end of the text.
qsizetype THTmlObjectList::UnknownElementEnd(qsizetype at) const
{
    int depth = 0;
    qsizetype q = at;
    while (q < n) {
        if (t.at(q) == QLatin1Char('<')) {
            if (At(q, QLatin1StringView("</WEB:"))) {
                const qsizetype end = ClosingTagEnd(q);
                if (--depth <= 0)
                    return end;
                q = end;
                continue;
            }
            if (At(q, QLatin1StringView("<WEB:"))) {
                ++depth;
                q += 5;
                continue;
            }
        }
        ++q;
    }
    return n;
}

void THTmlObjectList::Record(const TWebObject *entry, qsizetype begin, qsizetype end)
{
    if (!m_source)
        return;
    TWebSourceSpan &span = m_source->spans[entry];
    span.begin = begin;
    span.end = end;
    if (!m_open.empty()) {
        span.within = m_open.front().object;
        return;
    }
    span.gap = m_gap;
    m_gap.clear();
}

void THTmlObjectList::FlushRaw()
{
    // Blank text between elements is no part: the page keeps it as the gap
    // before what follows.
    if (!IsBlankText(m_raw)) {
        // A tag cut off by the component or form tag that follows ("<form"
        // with no ">") would take in whatever is written after it: the
        // page does not read.
        const qsizetype lastOpen = m_raw.lastIndexOf(QLatin1Char('<'));
        if (lastOpen >= 0 && lastOpen + 1 < m_raw.size() && m_raw.indexOf(QLatin1Char('>'), lastOpen) < 0 &&
            (m_raw.at(lastOpen + 1).isLetter() || m_raw.at(lastOpen + 1) == QLatin1Char('/')) && p < n)
            CutOff(p - m_raw.size() + lastOpen, p);
        auto part = std::make_unique<TWebRawHMTL>();
        part->OnPageAssign(m_raw);
        Record(part.get(), p - m_raw.size(), p);
        m_entries.push_back(std::move(part));
    } else if (m_open.empty()) {
        m_gap += m_raw;
    }
    m_raw.clear();
}

// The tag at `tagStart` has no ">" before the tag at `end` begins.
bool THTmlObjectList::CutOff(qsizetype tagStart, qsizetype end)
{
    return Fail(tagStart, QCoreApplication::translate("HtmlReader", "Marca sem \">\" antes de um componente: \"%1\"")
                              .arg(t.mid(tagStart, std::min<qsizetype>(end - tagStart, 40)).trimmed()));
}

void THTmlObjectList::AddFormPart(bool end)
{
    FlushRaw();
    // The whole tag is kept (a form has its action and method).
    qsizetype q = p;
    QChar quote;
    while (q < n) {
        const QChar c = t.at(q);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            break;
        }
        ++q;
    }
    const qsizetype stop = q < n ? q + 1 : n;
    const QString tag = t.mid(p, stop - p);
    if (end) {
        auto part = std::make_unique<TWebPageEnd>();
        part->TagText = tag;
        Record(part.get(), p, stop);
        m_entries.push_back(std::move(part));
    } else {
        auto part = std::make_unique<TWebPageBegin>();
        part->TagText = tag;
        Record(part.get(), p, stop);
        m_entries.push_back(std::move(part));
    }
    p = stop;
}

bool THTmlObjectList::Assign(TWebObject *object, const QString &rawName, const QString &value, qsizetype at)
{
    const QString name = rawName.trimmed();
    if (name.isEmpty())
        return true;
    const TWebPropInfo *prop = object->FindProperty(name);
    if (!prop) {
        // "text" is a Caption, "visible" is Visibled, "items" a Collection.
        const QString aliased = WebPropertyRegistry().PropertyOfAlias(name);
        if (!aliased.isEmpty())
            prop = object->FindProperty(aliased);
    }
    const bool isId = name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ||
                      name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 ||
                      (prop && prop->name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0);
    if (isId) {
        if (value.isEmpty())
            return true;
        if (!IsWebIdentifier(value))
            return Fail(at, QCoreApplication::translate("HtmlReader", "\"%1\" não é um nome de componente válido").arg(value));
        const QString key = value.toUpper();
        const auto found = m_ids.constFind(key);
        if (found != m_ids.constEnd() && *found != object)
            return Fail(at, QCoreApplication::translate("HtmlReader", "Já existe um componente chamado \"%1\"").arg(value));
        if (!object->ID().isEmpty())
            m_ids.remove(object->ID().toUpper());
        object->SetID(value);
        m_ids.insert(key, object);
        return true;
    }
    if (prop && prop->type == TWebPropType::Integer &&
        (prop->name == QLatin1String("Height") || prop->name == QLatin1String("Width") ||
         prop->name == QLatin1String("Left") || prop->name == QLatin1String("Top"))) {
        // "10px" is 10; anything without leading digits is 0.
        prop->setOrdinal(*object, LeadingNumber(value));
        return true;
    }
    if (prop) {
        QString error;
        const QString text = prop->type == TWebPropType::String ? WebUnescape(value) : value;
        if (!object->SetPropertyText(*prop, text, &error))
            return Fail(at, error);
        m_contentSet = m_contentSet || prop->name.compare(object->ContentProperty(), Qt::CaseInsensitive) == 0;
        return true;
    }
    TDesignerEvent event;
    event.first = name;
    event.second = WebUnescape(value);
    object->OnDesignerEvent(deSetAttribute, event);
    return true;
}

bool THTmlObjectList::ReadAttributes(TWebObject *object, bool &selfClosed, qsizetype tagStart)
{
    const auto nameStop = [this](qsizetype at) {
        const QChar c = t.at(at);
        return IsBlank(c) || c == QLatin1Char('=') || c == QLatin1Char('>') || c == QLatin1Char('"') ||
               c == QLatin1Char('\'') || c == QLatin1Char('<') ||
               (c == QLatin1Char('/') && at + 1 < n && t.at(at + 1) == QLatin1Char('>'));
    };
    for (;;) {
        while (p < n && IsBlank(t.at(p)))
            ++p;
        if (p >= n)
            return true;
        const QChar c = t.at(p);
        if (c == QLatin1Char('>')) {
            ++p;
            return true;
        }
        if (c == QLatin1Char('/') && p + 1 < n && t.at(p + 1) == QLatin1Char('>')) {
            p += 2;
            selfClosed = true;
            return true;
        }
        // Another tag before this one's ">": it was cut off, and what
        // follows would be read into it.
        if (StartsTag(p, n))
            return CutOff(tagStart, p);
        if (nameStop(p)) {
            // A quote or "=" that belongs to no attribute.
            ++p;
            continue;
        }
        const qsizetype nameStart = p;
        while (p < n && !nameStop(p))
            ++p;
        const QString name = t.mid(nameStart, p - nameStart);
        qsizetype look = p;
        while (look < n && IsBlank(t.at(look)))
            ++look;
        QString value;
        if (look < n && t.at(look) == QLatin1Char('=')) {
            // Blanks around "=" are allowed, as HTML has them.
            p = look + 1;
            while (p < n && IsBlank(t.at(p)))
                ++p;
            if (p < n && (t.at(p) == QLatin1Char('"') || t.at(p) == QLatin1Char('\''))) {
                const qsizetype close = t.indexOf(t.at(p), p + 1);
                // A quote that never closes, or that closes only after a line
                // break and markup, would take the rest of the page into one
                // value: the page does not read, and nothing of it is lost.
                if (close < 0 || unclosedQuote(p + 1, close))
                    return Fail(p, QCoreApplication::translate("HtmlReader", "As aspas do valor do atributo \"%1\" não fecham").arg(name));
                value = t.mid(p + 1, close - p - 1);
                p = close + 1;
            } else {
                const qsizetype start = p;
                while (p < n && !IsBlank(t.at(p)) && t.at(p) != QLatin1Char('>') && !StartsTag(p, n))
                    ++p;
                value = t.mid(start, p - start);
            }
        }
        if (!Assign(object, name, value, nameStart))
            return false;
    }
}

void THTmlObjectList::Adopt(std::unique_ptr<TWebObject> child)
{
    if (m_open.empty() || !child)
        return;
    TDesignerEvent event;
    event.first = child->ClassName().toUpper();
    event.child = std::move(child);
    // A refused child goes with the event.
    m_open.back().object->OnDesignerEvent(deAdoptChild, event);
}

void THTmlObjectList::EndContainer(qsizetype end)
{
    Frame frame = std::move(m_open.back());
    m_open.pop_back();
    if (frame.child)
        Adopt(std::move(frame.owned));
    else if (m_source && m_open.empty())
        if (auto span = m_source->spans.find(frame.object); span != m_source->spans.end())
            span->second.end = end;
}

bool THTmlObjectList::OpenElement()
{
    qsizetype q = p + 5;
    // A line break ends the name like a blank does.
    while (q < n && !IsBlank(t.at(q)) && t.at(q) != QLatin1Char('>') && t.at(q) != QLatin1Char('<') &&
           !(t.at(q) == QLatin1Char('/') && q + 1 < n && t.at(q + 1) == QLatin1Char('>')))
        ++q;
    const QString name = t.mid(p + 5, q - p - 5);
    if (name.isEmpty())
        return false;
    QString className = QLatin1String("TWeb") + name;
    bool child = false;
    if (!m_open.empty() && m_open.back().accepts) {
        TDesignerEvent event;
        event.first = className.toUpper();
        if (m_open.back().object->OnDesignerEvent(deCanAdopt, event) == deYes) {
            event.first = className.toUpper().left(255);
            m_open.back().object->OnDesignerEvent(deMapChildTag, event);
            className = event.first;
            child = true;
        }
    }
    std::unique_ptr<TWebObject> object = CreateWebObject(className, m_font);
    if (!object || object->IsPart() || (!child && object->IsChildOnly())) {
        // Unknown here: the element's whole source stays as a raw part.
        const qsizetype end = UnknownElementEnd(p);
        FlushRaw();
        auto part = std::make_unique<TWebRawHMTL>();
        part->OnPageAssign(t.mid(p, end - p));
        Record(part.get(), p, end);
        m_entries.push_back(std::move(part));
        p = end;
        return true;
    }
    FlushRaw();
    TWebObject *o = object.get();
    o->Loading = true;
    const qsizetype begin = p;
    if (!child) {
        Record(o, begin, n);
        m_entries.push_back(std::move(object));
    }
    p = q;
    bool selfClosed = false;
    m_contentSet = false;
    if (!ReadAttributes(o, selfClosed, begin))
        return false;
    o->OnAttributesRead();
    TDesignerEvent ask;
    if (o->OnDesignerEvent(deIsContainer, ask) == deYes) {
        const bool accepts = o->OnDesignerEvent(deAcceptsChildren, ask) == deYes;
        m_open.push_back({o, std::move(object), child, accepts});
        if (selfClosed)
            EndContainer(p);
        return true;
    }
    if (!selfClosed) {
        // After the opening tag only "</WEB:" ends the content: quotes,
        // "=" and ">" in it are text.
        qsizetype close = p;
        while ((close = t.indexOf(QLatin1Char('<'), close)) >= 0 && !At(close, QLatin1StringView("</WEB:")))
            ++close;
        const qsizetype end = close < 0 ? n : close;
        // Empty content does not undo what an attribute gave the same
        // property (<WEB:Label text="hello"></WEB:Label>).
        if (end > p || !m_contentSet)
            o->OnPageAssign(WebUnescape(t.mid(p, end - p)));
        p = close < 0 ? n : ClosingTagEnd(close);
    }
    if (child)
        Adopt(std::move(object));
    else if (m_source)
        m_source->spans[o].end = p;
    return true;
}

TWebReadResult THTmlObjectList::Read()
{
    while (p < n && m_result.ok) {
        const QChar c = t.at(p);
        if (c == QLatin1Char('<')) {
            if (At(p, QLatin1StringView("</WEB:"))) {
                const qsizetype end = ClosingTagEnd(p);
                if (!m_open.empty()) {
                    // The blanks between a container's children are layout.
                    if (IsBlankText(m_raw))
                        m_raw.clear();
                    else
                        FlushRaw();
                    EndContainer(end);
                }
                else
                    m_raw += t.mid(p, end - p); // closes nothing: kept as it stands
                p = end;
                continue;
            }
            if (At(p, QLatin1StringView("<WEB:"))) {
                if (OpenElement())
                    continue;
                if (!m_result.ok)
                    break;
            }
            if (IsFormTag(p, false) || IsFormTag(p, true)) {
                AddFormPart(IsFormTag(p, true));
                continue;
            }
        }
        m_raw += c;
        ++p;
    }
    if (m_result.ok) {
        // Containers the page leaves open still get their children; their
        // text runs to the end, the text after their last child with it.
        FlushRaw();
        while (!m_open.empty())
            EndContainer(n);
        if (m_source)
            m_source->trailingGap = m_gap;
    }
    m_open.clear();
    for (const auto &entry : m_entries) {
        entry->Loading = false;
        entry->OnPageLoadComplete();
        std::vector<TWebObject *> pending = entry->Children();
        while (!pending.empty()) {
            TWebObject *o = pending.back();
            pending.pop_back();
            o->Loading = false;
            o->OnPageLoadComplete();
            for (TWebObject *c : o->Children())
                pending.push_back(c);
        }
    }
    return m_result;
}

} // namespace

TWebReadResult ReadWebPage(const QString &text, const TWebFont &designerFont,
                           std::vector<std::unique_ptr<TWebObject>> &entries, TWebPageSource *source)
{
    entries.clear();
    if (source) {
        *source = {};
        source->text = text;
    }
    THTmlObjectList reader(text, designerFont, entries, source);
    return reader.Read();
}

} // namespace vorn
