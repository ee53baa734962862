#pragma once
// A project's symbols: the symbol list each opened project gets (reading
// its symbol file keeps only tags of the project's files), and the rebuild
// over the project's files.

#include "textutils/tagrebuild.h"

namespace vorn {

class TProject;
class TProjectList;

// Every project opened into `projects` from now on keeps its symbols in a TTagList.
void UseProjectTagLists(TProjectList &projects);
// An empty symbol list for `project` (only its files' tags are read into it);
// it shows its errors through the project's prompt.
std::unique_ptr<TTagList> NewProjectTagList(const TProject &project);
// The project's symbol list; none when it has none.
TTagList *ProjectTagList(const TProject &project);

// The project's files in the order of its file list.
std::vector<TRebuildFile> ProjectSymbolFiles(const TProject &project);

// One file of a project read again into its symbol list (its symbols gone
// when the file is).
void ReadFileSymbols(TTagList &list, const QString &fileName, int32_t unitID);

// After the project's file list was edited: the symbols of files no longer
// in the project go, the files added are parsed (every file when the list
// is empty). No report, no symbol file written.
void FollowProjectFiles(TProject &project);

struct TProjectRebuild
{
    TRebuildResult result;
    qint64 elapsedMs = 0;
    bool saved = false;
    QString statistics; // the text of the statistics box
};
// Rebuilds the project's symbol list from its files (only changed files
// are parsed, unless `full`) and writes the symbol file.
TProjectRebuild RebuildProjectTags(TProject &project, bool full, TTagRebuild &rebuild,
                                   const std::function<void(int, int)> &progress = {});

} // namespace vorn
