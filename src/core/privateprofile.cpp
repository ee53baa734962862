/*
 * Holds an INI file as a list of sections, each a list of lines that keep their raw text beside
 * the key and value parsed from it. Reads search the parsed fields, and writes rewrite only the
 * lines they touch. After LoadFromText the first section is unheaded and holds what comes before
 * the first header. Load fills the list, the Read and Write calls work on it, and Save turns it
 * back into text along with the encoding the file was read in. m_modified records that a write or
 * erase changed something.
 */
#include "core/privateprofile.h"

#include <QFileInfo>

namespace vorn {

bool PrivateProfile::Load(const QString &fileName, QString *error)
{
    m_fileName = fileName;
    m_sections.clear();
    m_modified = false;
    m_encoding = TextEncoding::Utf8;
    // A missing file leaves the profile with no sections at all, not even the unheaded one;
    // WriteString copes with that.
    if (!QFileInfo::exists(fileName))
        return true;
    DecodedText decoded;
    if (!ReadTextFile(fileName, decoded, error))
        return false;
    m_encoding = decoded.encoding;
    LoadFromText(decoded.text);
    return true;
}

void PrivateProfile::LoadFromText(const QString &text)
{
    m_sections.clear();
    m_sections.push_back(Section{});
    QString normalized = NormalizeLineEnds(text, LineEnd::Lf);
    // One trailing line break is dropped so that it does not become an extra empty line that
    // ToText would write back.
    if (normalized.endsWith(u'\n'))
        normalized.chop(1);
    if (normalized.isEmpty())
        return;
    const QStringList lines = normalized.split(u'\n');
    for (const QString &raw : lines) {
        const QString t = raw.trimmed();
        // A header is any trimmed line starting with '[' that contains a ']'. The name is what
        // lies between them, trimmed, so "[ Run ] ; x" opens section "Run". Text after ']' is lost
        // on saving, since ToText rebuilds headers.
        if (t.startsWith(u'[') && t.contains(u']')) {
            Section s;
            s.name = t.mid(1, t.indexOf(u']') - 1).trimmed();
            s.headed = true;
            m_sections.push_back(std::move(s));
            continue;
        }
        Line line;
        line.raw = raw;
        const qsizetype eq = raw.indexOf(u'=');
        // A key needs an '=' after at least one character, on a line not starting with ';'. Other
        // lines keep an empty key and are written back as they were.
        if (eq > 0 && !t.startsWith(u';')) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1);
        }
        m_sections.back().lines.push_back(std::move(line));
    }
}

// Headers are rebuilt from the name as "[name]", and every line, the last included, ends with CR
// LF.
QString PrivateProfile::ToText() const
{
    QString out;
    for (const Section &s : m_sections) {
        if (s.headed)
            out += u'[' + s.name + u']' + QStringLiteral("\r\n");
        for (const Line &l : s.lines)
            out += l.raw + QStringLiteral("\r\n");
    }
    return out;
}

bool PrivateProfile::Save(QString *error) const
{
    const QString text = ToText();
    return WriteTextFile(m_fileName, text, EncodingForWriting(text, m_encoding), error);
}

bool PrivateProfile::SaveAs(const QString &fileName, QString *error)
{
    m_fileName = fileName;
    return Save(error);
}

// Only headed sections match, so the lines before the first header are never found. With repeated
// sections, the first copy wins.
PrivateProfile::Section *PrivateProfile::findSection(const QString &name)
{
    for (Section &s : m_sections)
        if (s.headed && SameText(s.name, name))
            return &s;
    return nullptr;
}

const PrivateProfile::Section *PrivateProfile::findSection(const QString &name) const
{
    return const_cast<PrivateProfile *>(this)->findSection(name);
}

// Returns the default only when the section or the key is absent; a key that is present but empty
// gives an empty string. Quotes come off only as a matching pair: "a b" in double quotes gives a
// b, while a double quote closed by a single one stays as it is.
QString PrivateProfile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Section *s = findSection(section);
    if (!s)
        return defaultValue;
    const QString k = key.trimmed();
    for (const Line &l : s->lines) {
        if (!l.key.isEmpty() && SameText(l.key, k)) {
            QString v = l.value.trimmed();
            if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return defaultValue;
}

int PrivateProfile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // An empty or non-numeric value fails toInt and gives the default; "True", for instance, does
    // not count as 1.
    const int v = ReadString(section, key).toInt(&ok);
    return ok ? v : defaultValue;
}

bool PrivateProfile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any non-zero integer counts as true.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void PrivateProfile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // A line break in a key or value would start new lines in the file.
    QString v = value;
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    QString k = key.trimmed();
    // An '=' in the key would make the line parse back with a shorter key, so it is blanked too.
    k.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'=', u' ');
    Section *s = findSection(section);
    // A new section goes at the end, after a blank line unless the file already ends blank or
    // holds only an empty preamble. After "[Run]" and "X=1", the file gains an empty line and then
    // the new header.
    if (!s) {
        if (!m_sections.empty()) {
            Section &last = m_sections.back();
            const bool emptyFile = m_sections.size() == 1 && last.lines.empty();
            if (!emptyFile && (last.lines.empty() ? last.headed : !last.lines.back().raw.trimmed().isEmpty()))
                last.lines.push_back(Line{});
        } else {
            m_sections.push_back(Section{});
        }
        Section ns;
        ns.name = section.trimmed();
        ns.headed = true;
        m_sections.push_back(std::move(ns));
        // The pointer is taken after the push_back, since growing m_sections may move the
        // sections.
        s = &m_sections.back();
    }
    for (Line &l : s->lines) {
        if (!l.key.isEmpty() && SameText(l.key, k)) {
            // The line is rebuilt from the stored key, so the key keeps its spelling in the file,
            // but the old line's spacing is lost.
            l.raw = l.key + u'=' + v;
            l.value = v;
            m_modified = true;
            return;
        }
    }
    // New keys go after the section's last non-blank line.
    auto pos = s->lines.end();
    // With lines "A=1" and "", a new key B goes between them, keeping the blank separator before
    // the next header.
    while (pos != s->lines.begin() && std::prev(pos)->raw.trimmed().isEmpty())
        --pos;
    s->lines.insert(pos, Line{k + u'=' + v, k, v});
    m_modified = true;
}

void PrivateProfile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void PrivateProfile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool PrivateProfile::SectionExists(const QString &section) const { return findSection(section) != nullptr; }

bool PrivateProfile::ValueExists(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return false;
    for (const Line &l : s->lines)
        if (!l.key.isEmpty() && SameText(l.key, key.trimmed()))
            return true;
    return false;
}

QStringList PrivateProfile::Sections() const
{
    QStringList out;
    for (const Section &s : m_sections)
        if (s.headed)
            out << s.name;
    return out;
}

// Keys come only from the first copy of a repeated section.
QStringList PrivateProfile::Keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                out << l.key;
    return out;
}

void PrivateProfile::EraseSection(const QString &section)
{
    // A file may repeat a section: every copy goes.
    const auto before = m_sections.size();
    std::erase_if(m_sections, [&](const Section &s) { return s.headed && SameText(s.name, section); });
    // m_modified is set only when a copy was actually removed.
    if (m_sections.size() != before)
        m_modified = true;
}

void PrivateProfile::DeleteKey(const QString &section, const QString &key)
{
    Section *s = findSection(section);
    if (!s)
        return;
    // Only the first matching line is removed; later copies of a repeated key stay, and ReadString
    // then finds the next one.
    for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
        if (!it->key.isEmpty() && SameText(it->key, key.trimmed())) {
            s->lines.erase(it);
            m_modified = true;
            return;
        }
    }
}

} // namespace vorn
