/*
 * Keeps tags grouped by unit id, each group owning its items, and serves a flat index over all
 * groups that is rebuilt lazily. Every mutator calls invalidate, and Count, Items, IndexOfUnit and
 * FileText call rebuildFlat before they read the flat vector, so flat indexes hold only until the
 * next change. Symbol files are read by LoadFromText through ReadStructuredText, one tag attribute
 * at a time, and written by FileText as a header, one TagLine per item and a closing "</taglist>".
 * Parsing a source file drops that file's old tags before either of the two parsers adds new ones.
 */
#include "textutils/taglist.h"

#include "core/text.h"
#include "textutils/modeltags.h"

#include "core/datetext.h"
#include "core/error.h"
#include "core/paths.h"
#include "core/structuredtext.h"
#include "core/text.h"
#include "core/truth.h"
#include "core/userprompt.h"
#include "textutils/sourceparser.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace vorn {

namespace {

const QString kNoFileId = QCoreApplication::translate("TagList", "Tag sem identificador de arquivo não é suportado!");

// Whole names are compared ignoring case; no path normalisation is done here.
bool sameFile(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

// A null item or unit id 0 throws before anything changes. Items go to the front of their unit's
// group, so the item added last comes first among its unit's items in Items.
TTagItem &TTagList::Add(std::unique_ptr<TTagItem> item)
{
    if (!item || item->UnitID == 0)
        throw VornError(kNoFileId);
    Group &group = m_groups[keyOf(item->UnitID)];
    group.push_front(std::move(item));
    invalidate();
    return *group.front();
}

// Returns the fresh item for the caller to fill; unit id 0 makes Add throw.
TTagItem &TTagList::NewItem(int32_t unitID)
{
    auto item = std::make_unique<TTagItem>();
    item->UnitID = unitID;
    return Add(std::move(item));
}

void TTagList::Clear()
{
    m_groups.clear();
    invalidate();
}

// erase reports how many groups went, so the flat index is dropped only when one did.
void TTagList::RemoveUnit(int32_t unitID)
{
    if (m_groups.erase(keyOf(unitID)) > 0)
        invalidate();
}

// A group left empty is erased, so IndexOfUnit then reports -1 for that unit.
void TTagList::RemoveFile(int32_t unitID, const QString &fileName)
{
    auto it = m_groups.find(keyOf(unitID));
    if (it == m_groups.end())
        return;
    std::erase_if(it->second, [&](const std::unique_ptr<TTagItem> &item) { return sameFile(item->FileName, fileName); });
    if (it->second.empty())
        m_groups.erase(it);
    invalidate();
}

// Moving leaves null pointers in the groups, which Clear discards. The result follows group order,
// each group front to back.
std::vector<std::unique_ptr<TTagItem>> TTagList::TakeAll()
{
    std::vector<std::unique_ptr<TTagItem>> out;
    for (auto &[key, group] : m_groups)
        for (auto &item : group)
            out.push_back(std::move(item));
    Clear();
    return out;
}

// Each group records the flat index its first item will get, then appends its items: with groups
// of 3 and 2 items, the second group starts at index 3.
void TTagList::rebuildFlat() const
{
    if (m_flatValid)
        return;
    m_flat.clear();
    m_firstIndex.clear();
    for (const auto &[key, group] : m_groups) {
        m_firstIndex.emplace(key, int(m_flat.size()));
        for (const auto &item : group)
            m_flat.push_back(item.get());
    }
    m_flatValid = true;
}

int TTagList::Count() const
{
    rebuildFlat();
    return int(m_flat.size());
}

// An index out of range gives nullptr.
const TTagItem *TTagList::Items(int index) const
{
    rebuildFlat();
    return index >= 0 && index < int(m_flat.size()) ? m_flat[size_t(index)] : nullptr;
}

TTagItem *TTagList::Items(int index)
{
    rebuildFlat();
    return index >= 0 && index < int(m_flat.size()) ? m_flat[size_t(index)] : nullptr;
}

int TTagList::IndexOfUnit(int32_t unitID) const
{
    rebuildFlat();
    const auto it = m_firstIndex.find(keyOf(unitID));
    return it == m_firstIndex.end() ? -1 : it->second;
}

// Reads the groups directly, so it needs no rebuilt flat index.
std::vector<const TTagItem *> TTagList::ItemsOfUnit(int32_t unitID) const
{
    std::vector<const TTagItem *> out;
    if (const auto it = m_groups.find(keyOf(unitID)); it != m_groups.end())
        for (const auto &item : it->second)
            out.push_back(item.get());
    return out;
}

std::vector<const TTagItem *> TTagList::ItemsOf(int32_t unitID, const QString &fileName) const
{
    std::vector<const TTagItem *> out;
    if (const auto it = m_groups.find(keyOf(unitID)); it != m_groups.end())
        for (const auto &item : it->second)
            if (sameFile(item->FileName, fileName))
                out.push_back(item.get());
    return out;
}

// An unknown oldId or newId 0 changes nothing. Moving out leaves null slots, which erase_if then
// removes.
void TTagList::RenameFile(int32_t oldId, const QString &oldName, int32_t newId, const QString &newName)
{
    const auto it = m_groups.find(keyOf(oldId));
    if (it == m_groups.end() || newId == 0)
        return;
    // The items of the old file, in their order, go under the new key.
    std::vector<std::unique_ptr<TTagItem>> moved;
    Group &group = it->second;
    for (auto &item : group)
        if (sameFile(item->FileName, oldName))
            moved.push_back(std::move(item));
    std::erase_if(group, [](const std::unique_ptr<TTagItem> &item) { return !item; });
    if (group.empty())
        m_groups.erase(it);
    Group &target = m_groups[keyOf(newId)];
    // Pushing to the front in reverse keeps the moved items' order: x, y end up as x, y ahead of
    // the target group's own items.
    for (auto i = moved.rbegin(); i != moved.rend(); ++i) {
        (*i)->FileName = newName;
        (*i)->UnitID = newId;
        target.push_front(std::move(*i));
    }
    invalidate();
}

bool TTagList::LoadFromFile(const QString &fileName)
{
    // The list is emptied first, so a path that is not a file returns false with no items and an
    // empty m_lastError.
    Clear();
    m_lastError.clear();
    if (!QFileInfo(fileName).isFile())
        return false;
    DecodedText decoded;
    if (!ReadTextFile(fileName, decoded, &m_lastError))
        return false;
    return LoadFromText(decoded.text, fileName);
}

bool TTagList::LoadFromText(const QString &text, const QString &fileName)
{
    Clear();
    m_lastError.clear();
    // Set by each filename attribute: while true, the other attributes are ignored until the next
    // filename. Each tag's filename must come before its other attributes, as TagLine writes them,
    // or those attributes land on the previous item.
    bool skipping = false;
    TTagItem *last = nullptr;
    // Tags of one file stand together: its membership is asked once.
    QString checkedFile;
    bool checkedBelongs = true;
    auto belongs = [&](const QString &file) {
        // With no membership test set, every file is accepted.
        if (!m_belongs)
            return true;
        if (file != checkedFile) {
            checkedFile = file;
            checkedBelongs = m_belongs(file);
        }
        return checkedBelongs;
    };
    const bool ok = ReadStructuredText(
        PromptOrSilent(m_prompt), text, nullptr,
        [&](int line, const QString &element, const QString &attribute, const QString &value) {
            if (element != QLatin1String("tag"))
                return;
            if (attribute == QLatin1String("filename")) {
                skipping = value.trimmed().isEmpty() || !belongs(value);
                if (skipping)
                    return;
                // Read in the file's order: appended behind the key's items.
                auto item = std::make_unique<TTagItem>();
                // A file without an id throws VornError, as Add does.
                item->UnitID = FileIdOf(value);
                if (item->UnitID == 0)
                    throw VornError(kNoFileId);
                item->FileName = value;
                Group &group = m_groups[keyOf(item->UnitID)];
                group.push_back(std::move(item));
                last = group.back().get();
                invalidate();
                return;
            }
            if (skipping)
                return;
            if (!last)
                throw VornError(QCoreApplication::translate("TagList", "[Lin: %1] Nenhum objeto previamente definido para a propriedade \"%2\"")
                                    .arg(line)
                                    .arg(attribute));
            // A line that is not a number reads as 0.
            if (attribute == QLatin1String("line")) {
                bool number = false;
                last->Line = value.trimmed().toInt(&number);
                if (!number)
                    last->Line = 0;
            } else if (attribute == QLatin1String("name")) {
                last->SymbolName = value.trimmed();
            } else if (attribute == QLatin1String("args")) {
                last->Params = value.trimmed();
            } else if (attribute == QLatin1String("type")) {
                last->Kind = KindFromName(value.trimmed());
                // IsCallable is derived from the kind, not read from the file.
                last->IsCallable = IsCallableKind(last->Kind);
            } else if (attribute == QLatin1String("scope")) {
                last->Scope = value.trimmed();
                // Only "STATIC" in any letter case makes the item static; any other scope, blank
                // included, counts as public.
                last->IsStatic = last->Scope.compare(QLatin1String("STATIC"), Qt::CaseInsensitive) == 0;
            }
        },
        &m_lastError, fileName);
    // A file cut short (a full disk, a killed writer) is said, with what it
    // still held: the writer always ends the list.
    if (ok && !text.contains(QLatin1String("</taglist>"), Qt::CaseInsensitive)) {
        // The closing tag is looked for anywhere in the text, ignoring case. The items already
        // read stay in the list, but the call returns false.
        m_lastError = QCoreApplication::translate("TagList", "%1: arquivo de símbolos incompleto (falta o fim, </taglist>)")
                          .arg(fileName.isEmpty() ? QStringLiteral("texto") : fileName);
        return false;
    }
    return ok;
}

QByteArray TTagList::FileText() const
{
    const QString stamp = QStringLiteral("Created @ ") + FileStampText(QDateTime::currentDateTime());
    // The header lines are 48 characters each; the stamp line is "# ", then the stamp cut or
    // padded to 44, then " #".
    QStringList lines{
        QStringLiteral("<!--"),
        QString(48, u'#'),
        QStringLiteral("# VornStudio Project - contato@vornstudio.dev").leftJustified(47, u' ') + u'#',
        QStringLiteral("# ") + stamp.left(44).leftJustified(44, u' ') + QStringLiteral(" #"),
        u'#' + QString(46, u' ') + u'#',
        QStringLiteral("### Standard Vorn TagList - Layout v1.5 ########"),
        QStringLiteral("-->"),
        QStringLiteral("<taglist>"),
    };
    rebuildFlat();
    for (const TTagItem *item : m_flat)
        lines << item->TagLine();
    lines << QStringLiteral("</taglist>");
    // CR LF ends every line, the last one too, and the text is UTF-8. Each unit's items are
    // written front to back, which LoadFromText reads back in that order.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool TTagList::SaveToFile(const QString &fileName)
{
    m_lastError.clear();
    if (WriteFileAtomically(fileName, FileText(), &m_lastError))
        return true;
    // On failure the message goes to the prompt, or to PromptOrSilent's fallback when none is set,
    // and m_lastError keeps it.
    PromptOrSilent(m_prompt).Message(
        QCoreApplication::translate("TagList", "Erro ao gravar o arquivo com as tags do projeto atual. Mensagem retornada:\r\n") + m_lastError,
        QStringLiteral("VornStudio"), PromptIcon::Error, PromptButtons::Ok, PromptResult::Ok);
    return false;
}

void TTagList::ParseFile(const QList<QByteArray> &lines, const QString &fileName, int32_t unitID, bool utf8)
{
    // When SourceModelLists is false, the lines go to ParseSource as they are; otherwise they are
    // joined with "\n" and parsed through ParseBytes, which does its own removal.
    if (!SourceModelLists(fileName)) {
        RemoveFile(unitID, fileName);
        ParseSource(lines, *this, fileName, unitID, utf8);
        return;
    }
    ParseBytes(lines.join('\n'), fileName, unitID, utf8);
}

void TTagList::ParseBytes(const QByteArray &bytes, const QString &fileName, int32_t unitID, bool utf8)
{
    RemoveFile(unitID, fileName);
    if (!SourceModelLists(fileName)) {
        ParseSource(TSourceLines::OfBytes(bytes), *this, fileName, unitID, utf8);
        return;
    }
    // The model parser is given UTF-8, so other bytes are first decoded as Windows-1252.
    ParseSourceModel(utf8 ? bytes : DecodeBytes(bytes, TextEncoding::Windows1252).toUtf8(), *this, fileName, unitID, m_sourceOptions);
}

// QString lines are encoded as UTF-8, so utf8 is passed as true.
void TTagList::ParseFile(const QStringList &lines, const QString &fileName, int32_t unitID)
{
    QList<QByteArray> bytes;
    bytes.reserve(lines.size());
    for (const QString &line : lines)
        bytes << line.toUtf8();
    ParseFile(bytes, fileName, unitID, true);
}

// Each list is searched from its last flat index down, list before apiList, and every match is
// appended to target. A static item matches only when its FileName equals fileName, ignoring case.
// With prefix, "Tot" matches "Total" and "TOTAL", and an empty name matches every symbol.
void FindSymbols(const TTagList &list, const QString &name, std::vector<const TTagItem *> &target, bool clearFirst,
                 const TTagList *apiList, bool prefix, const QString &fileName)
{
    if (clearFirst)
        target.clear();
    auto search = [&](const TTagList &from) {
        for (int i = from.Count() - 1; i >= 0; --i) {
            const TTagItem *item = from.Items(i);
            const bool matches = prefix ? item->SymbolName.left(name.size()).compare(name, Qt::CaseInsensitive) == 0
                                        : item->SymbolName.compare(name, Qt::CaseInsensitive) == 0;
            if (matches && (!item->IsStatic || item->FileName.compare(fileName, Qt::CaseInsensitive) == 0))
                target.push_back(item);
        }
    };
    search(list);
    if (apiList)
        search(*apiList);
}

QString RebuildStatisticsText(int modules, qint64 lines, int symbols, qint64 elapsedMs)
{
    const QLocale locale = InterfaceLocale();
    // Thousands separators and two decimals, then a ",00" cut away.
    auto count = [&](qint64 n) {
        // In an English locale 12345 gives "12,345.00", and the chop leaves "12,345".
        QString text = locale.toString(double(n), 'f', 2);
        const QString zero = locale.decimalPoint() + QStringLiteral("00");
        if (text.endsWith(zero))
            text.chop(zero.size());
        return text;
    };
    // The long time format without its time zone: this is a duration.
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Drops a whole-word run of "t" with the blanks around it, e.g. "h:mm:ss AP t" becomes
    // "h:mm:ss AP".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
    // Elapsed time is capped at 86399999 ms, one millisecond under a day, the most a QTime from
    // midnight can show. 90000 ms shows as 00:01:30 in an "hh:mm:ss" format.
    const QString time = QTime(0, 0).addMSecs(int(std::min<qint64>(elapsedMs, 86399999))).toString(format.trimmed());
    return QCoreApplication::translate("TagList", "Estatísticas do sistema atualizadas!\r\n\r\nArquivos: %1 módulo(s)\r\nTotal: %2 linha(s)\r\n"
                          "Símbolos: %3 encontrado(s)\r\nTempo: %4 seg(s)")
        .arg(QString::number(modules), count(lines), count(symbols), time);
}

} // namespace vorn
