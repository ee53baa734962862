#pragma once
// Private-profile (INI) files: sections of key=value lines. Sections and keys
// are found without regard to case; the order of everything, comments and
// lines the class does not understand are kept as they were; saving replaces
// the file all at once, with CR LF line ends.

#include "core/text.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vorn {

class PrivateProfile
{
public:
    PrivateProfile() = default;
    explicit PrivateProfile(const QString &fileName) { Load(fileName); }

    // Reads the file; a missing file gives an empty profile (and true).
    bool Load(const QString &fileName, QString *error = nullptr);
    void LoadFromText(const QString &text);
    bool Save(QString *error = nullptr) const;
    bool SaveAs(const QString &fileName, QString *error = nullptr);
    QString ToText() const;
    const QString &FileName() const { return m_fileName; }

    // Values are trimmed; a pair of equal quotes around a value is removed.
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList Sections() const;
    QStringList Keys(const QString &section) const;
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);
    bool IsModified() const { return m_modified; }

private:
    struct Line
    {
        QString raw;   // the line as read or written
        QString key;   // trimmed key; empty when the line holds no key
        QString value; // raw text after '='
    };
    struct Section
    {
        QString name;   // empty for the lines before the first section
        bool headed = false;
        std::vector<Line> lines;
    };

    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;

    QString m_fileName;
    std::vector<Section> m_sections;
    TextEncoding m_encoding = TextEncoding::Utf8;
    bool m_modified = false;
};

} // namespace vorn
