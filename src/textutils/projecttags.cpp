#include "textutils/projecttags.h"

#include "project/project.h"
#include "project/projectlist.h"

#include <QElapsedTimer>

namespace vorn {

std::unique_ptr<TTagList> NewProjectTagList(const TProject &project)
{
    auto list = std::make_unique<TTagList>();
    const TProject *owner = &project;
    list->SetFileFilter([owner](const QString &file) { return owner->IndexOfFile(file) >= 0; });
    return list;
}

void UseProjectTagLists()
{
    SetSymbolStoreFactory([](const TProject &project) { return NewProjectTagList(project); });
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
    if (out.result.canceled)
        return out;
    out.saved = project.SaveSymbols();
    out.statistics = RebuildStatisticsText(out.result.modules, out.result.lines, list->Count(), out.elapsedMs);
    return out;
}

} // namespace vorn
