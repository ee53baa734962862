/*
 * Gives each opened project a tag list that only accepts tags from that project's files, and keeps
 * the list in step with the project. FollowProjectFiles drops tags of files that were removed and
 * parses newly added ones. RebuildProjectTags runs a timed rebuild over all project files, then
 * saves the symbols and builds a statistics text.
 */
#include "textutils/projecttags.h"
#include "core/text.h"

#include "project/project.h"
#include "project/projectlist.h"

#include "textutils/sourceparser.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>

namespace vorn {

std::unique_ptr<TTagList> NewProjectTagList(const TProject &project)
{
    auto list = std::make_unique<TTagList>(project.Context().prompt);
    const TProject *owner = &project;
    // The filter keeps a raw pointer to the project, so the list must not outlive it.
    list->SetFileFilter([owner](const QString &file) { return owner->IndexOfFile(file) >= 0; });
    return list;
}

void UseProjectTagLists(TProjectList &projects)
{
    projects.SetSymbolStores([](const TProject &project) { return NewProjectTagList(project); });
}

TTagList *ProjectTagList(const TProject &project) { return dynamic_cast<TTagList *>(project.TagList()); }

std::vector<TRebuildFile> ProjectSymbolFiles(const TProject &project)
{
    std::vector<TRebuildFile> files;
    for (int i = 0; i < project.UnitCount(); ++i) {
        const TUnit *unit = project.UnitAt(i);
        files.push_back({unit->Filename(), unit->UniqueID()});
    }
    return files;
}

void FollowProjectFiles(TProject &project)
{
    TTagList *list = ProjectTagList(project);
    if (!list)
        return;
    // Taken before any removal: when the list starts empty, every project file is parsed without
    // looking up its items.
    const bool empty = list->Count() == 0;
    // Items of files that left the project.
    std::vector<std::pair<int32_t, QString>> gone;
    // Each distinct file name is checked against the project only once, however many tags it has.
    QSet<QString> seen;
    for (int i = 0; i < list->Count(); ++i) {
        const TTagItem *item = list->Items(i);
        if (!seen.contains(item->FileName)) {
            seen.insert(item->FileName);
            if (project.IndexOfFile(item->FileName) < 0)
                gone.emplace_back(item->UnitID, item->FileName);
        }
    }
    // Removal waits until after the scan because removing during it would shift the indices being
    // walked.
    for (const auto &[id, file] : gone)
        list->RemoveFile(id, file);
    // Files that came in (all of them for an empty list).
    for (const TRebuildFile &file : ProjectSymbolFiles(project)) {
        // A file that already has items in the list is taken as parsed and skipped.
        if (!empty && !list->ItemsOf(file.unitID, file.fileName).empty())
            continue;
        QFile f(file.fileName);
        if (!OpenRegularFile(f))
            continue;
        const QByteArray bytes = f.readAll();
        // The last argument is true when the bytes survive a UTF-8 round trip unchanged.
        list->ParseFile(SplitSourceLines(bytes), file.fileName, file.unitID, QString::fromUtf8(bytes).toUtf8() == bytes);
    }
}

void ReadFileSymbols(TTagList &list, const QString &fileName, int32_t unitID)
{
    // Old items go first, so a file that can no longer be opened is left with no symbols.
    list.RemoveFile(unitID, fileName);
    QFile f(fileName);
    if (!OpenRegularFile(f))
        return;
    const QByteArray bytes = f.readAll();
    list.ParseFile(SplitSourceLines(bytes), fileName, unitID, QString::fromUtf8(bytes).toUtf8() == bytes);
}

TProjectRebuild RebuildProjectTags(TProject &project, bool full, TTagRebuild &rebuild,
                                   const std::function<void(int, int)> &progress)
{
    TProjectRebuild out;
    TTagList *list = ProjectTagList(project);
    if (!list)
        return out;
    QElapsedTimer clock;
    clock.start();
    out.result = rebuild.Run(ProjectSymbolFiles(project), *list, full, progress);
    out.elapsedMs = clock.elapsed();
    // A canceled rebuild writes no symbol file and leaves the statistics text empty.
    if (out.result.canceled)
        return out;
    out.saved = project.SaveSymbols();
    out.statistics = RebuildStatisticsText(out.result.modules, out.result.lines, list->Count(), out.elapsedMs);
    return out;
}

} // namespace vorn
