#pragma once
// A list of declarations grouped by the file they belong to: a project's
// symbol store (kept beside the project file as its symbol file), a loose
// file's own list, or an API list. Items are kept by their file's key (the
// decimal text of its identity, in text order); a new item stands before the
// items already under its key, so within a file later declarations come
// first. File identities collide, so every step on one file's items also
// compares the file name.

#include "project/symbolstore.h"
#include "textutils/tagitem.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vorn {

struct TPPOptions;

class IUserPrompt;

class TTagList : public ISymbolStore
{
public:
    // `prompt` shows why a symbol file cannot be read or written; none:
    // nothing is shown (LastError says it all the same).
    explicit TTagList(IUserPrompt *prompt = nullptr) : m_prompt(prompt) {}
    TTagList(const TTagList &) = delete;
    TTagList &operator=(const TTagList &) = delete;

    // Adds a new empty item under `unitID` and returns it. 0 raises
    // VornError "Tag sem identificador de arquivo não é suportado!".
    TTagItem &NewItem(int32_t unitID);
    // Adds `item` under its UnitID (the same rule).
    TTagItem &Add(std::unique_ptr<TTagItem> item);
    void Clear();
    // Every item of the key.
    void RemoveUnit(int32_t unitID);
    // The items of one file: its key and its name (a colliding file keeps its own).
    void RemoveFile(int32_t unitID, const QString &fileName);
    // Exchanges the contents of the two lists (filters stay).
    void Swap(TTagList &other)
    {
        m_groups.swap(other.m_groups);
        invalidate();
        other.invalidate();
    }
    // Takes every item out, in list order.
    std::vector<std::unique_ptr<TTagItem>> TakeAll();

    int Count() const;
    // None outside 0 .. Count()-1.
    const TTagItem *Items(int index) const;
    TTagItem *Items(int index);
    int IndexOfUnit(int32_t unitID) const;
    bool HasUnit(int32_t unitID) const { return m_groups.count(keyOf(unitID)) > 0; }
    // The items of one file in list order (later declarations first).
    std::vector<const TTagItem *> ItemsOf(int32_t unitID, const QString &fileName) const;
    // The same with every item of the key.
    std::vector<const TTagItem *> ItemsOfUnit(int32_t unitID) const;

    // Files this list keeps symbols of, when it belongs to a project: a
    // symbol file's tag of another file is passed over. None: every file.
    void SetFileFilter(std::function<bool(const QString &)> belongs) { m_belongs = std::move(belongs); }

    // ISymbolStore
    bool LoadFromFile(const QString &fileName) override;
    bool SaveToFile(const QString &fileName) override;
    void RenameFile(int32_t oldId, const QString &oldName, int32_t newId, const QString &newName) override;
    // The same from the text of a symbol file (`fileName` names it in errors).
    bool LoadFromText(const QString &text, const QString &fileName = QString());
    // Why the last load or save failed.
    const QString &LastError() const { return m_lastError; }
    // The symbol file's text (CR LF line ends).
    QByteArray FileText() const;

    // What the list's sources are read with (their project's include
    // folders and defines); none: the standard rules of the Harbour found.
    void SetSourceOptions(std::shared_ptr<const TPPOptions> options) { m_sourceOptions = std::move(options); }
    const std::shared_ptr<const TPPOptions> &SourceOptions() const { return m_sourceOptions; }

    // Replaces the symbols of one file with those its lines declare, as the
    // code model reads them.
    void ParseFile(const QList<QByteArray> &lines, const QString &fileName, int32_t unitID, bool utf8 = true);
    void ParseFile(const QStringList &lines, const QString &fileName, int32_t unitID);
    // The same from the file's bytes (split as SplitSourceLines splits
    // them, without a copy of each line).
    void ParseBytes(const QByteArray &bytes, const QString &fileName, int32_t unitID, bool utf8 = true);

    static QString keyOf(int32_t unitID) { return QString::number(unitID); }

private:
    using Group = std::deque<std::unique_ptr<TTagItem>>;
    void invalidate() { m_flatValid = false; }
    void rebuildFlat() const;

    std::map<QString, Group> m_groups;
    mutable std::vector<TTagItem *> m_flat;
    mutable std::map<QString, int> m_firstIndex;
    mutable bool m_flatValid = true;
    std::function<bool(const QString &)> m_belongs;
    std::shared_ptr<const TPPOptions> m_sourceOptions;
    IUserPrompt *m_prompt = nullptr;
    QString m_lastError;
};

// The symbols named `name` (ignoring case; with `prefix`, those that begin
// with it) of `list`, last item first; static ones only of `fileName`. With
// `apiList` also those of that API list. `target` is cleared first when
// `clearFirst`.
void FindSymbols(const TTagList &list, const QString &name, std::vector<const TTagItem *> &target, bool clearFirst,
                 const TTagList *apiList, bool prefix, const QString &fileName);

// The text of the statistics box of a rebuild.
QString RebuildStatisticsText(int modules, qint64 lines, int symbols, qint64 elapsedMs);

} // namespace vorn
