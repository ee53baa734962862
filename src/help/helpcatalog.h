#pragma once
// A help catalog (.xCHM): a ZIP archive of HTML pages whose entry
// "index.php" is the table of contents (nested <ul> lists of <object>
// elements with "Name" and "Local" parameters). Entries are read into memory
// (never extracted to disk), each under a size cap.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

typedef struct zip zip_t;

namespace vorn {

struct THelpItem
{
    QString Key;        // the page's name in the archive ("Local")
    QString Title;      // "Name"
    int EntryIndex = -1; // position of Key among the sorted entry names; -1: none
    QString Level;      // "." + the ancestors' titles, each after a "."
    int Depth = 0;      // how many lists deep (0: the first level)
};

struct THelpContents
{
    std::vector<THelpItem> topics;
    // (page name, index of the first topic with that page's title), sorted by page name.
    std::vector<std::pair<QString, int>> keywords;
    // Why the contents could not be read (too deep); empty when they were.
    QString error;
};

// Levels of nested lists a table of contents may have.
constexpr int kMaxHelpContentsLevels = 64;

// Reads a table of contents; `entryIndexOf` gives a page name's entry (-1 when absent).
// Linear in the text: deeper nesting than kMaxHelpContentsLevels is an error.
THelpContents ReadHelpContents(const QString &text, const std::function<int(const QString &)> &entryIndexOf);

// A page name that stays inside the catalog: relative, no ".." part, no
// backslash-rooted or drive name.
bool IsSafeHelpLocal(const QString &local);

class TCHMZipFile
{
public:
    explicit TCHMZipFile(const QString &fileName = QString(), const QByteArray &password = DefaultPassword());
    ~TCHMZipFile();
    TCHMZipFile(const TCHMZipFile &) = delete;
    TCHMZipFile &operator=(const TCHMZipFile &) = delete;

    // The password of the catalogs this program makes (the "Help" section's
    // "CatalogPassword" setting defaults to it).
    static QByteArray DefaultPassword();
    static constexpr qint64 MaxEntryBytes = 16 * 1024 * 1024;

    const QString &FileName() const { return m_fileName; }
    // Closes the catalog; reopens the new file when it was open.
    void SetFileName(const QString &fileName);
    QString Title() const;
    bool Active() const { return m_zip != nullptr; }
    bool Open(QString *error = nullptr);
    void Close();

    const QStringList &Entries() const { return m_entries; }
    int EntryIndexOf(const QString &name) const;
    std::optional<QByteArray> ReadEntry(int index, QString *error = nullptr) const;
    std::optional<QByteArray> ReadEntry(const QString &name, QString *error = nullptr) const;
    const std::vector<THelpItem> &Topics() const { return m_contents.topics; }
    const std::vector<std::pair<QString, int>> &Keywords() const { return m_contents.keywords; }
    // The page text of a topic; none when it has no entry.
    std::optional<QString> TopicText(int topic) const;
    // The first topic with this title (ignoring case) that has a page or a key.
    int TopicByTitle(const QString &title) const;

private:
    QString m_fileName;
    QByteArray m_password;
    zip_t *m_zip = nullptr;
    QStringList m_entries;                // sorted without regard to case
    std::vector<qint64> m_entryZipIndex;  // archive index of each sorted entry
    THelpContents m_contents;
};

// Makes a catalog from a folder holding "index.php" and its pages (every
// file below the folder), encrypted with `password` (none when empty).
bool PackHelpCatalog(const QString &folder, const QString &catalog, const QByteArray &password, QString *error);

} // namespace vorn
