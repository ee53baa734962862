/*
 * Holds the open projects as owned entries with the index of the current one, and searches them
 * from the last added back to the first. OpenProject builds a project from the list's context,
 * gives it a symbol store from the list's factory, and loads the file. It warns when the project's
 * compiler is unknown, then adds the project and makes it current. CloseProject saves the current
 * project's symbols and, unless kept, deletes it and clears the current index. CreateProjectFile
 * builds a project outside any list and writes it straight to disk.
 */
#include "project/projectlist.h"

#include "core/paths.h"
#include "core/userprompt.h"
#include "project/definitions.h"
#include "project/unit.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vorn {

int TProjectList::Add(std::unique_ptr<TProject> project)
{
    // The new entry goes at the back, so its index is always the last one.
    m_items.push_back(std::move(project));
    return Count() - 1;
}

void TProjectList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_items.erase(m_items.begin() + index);
    // Only an index past the new end is reset. Deleting an item before the current one leaves the
    // index where it was, so it then names the item that moved down: with three items and current
    // 1, deleting 0 makes the former item 2 current.
    if (m_itemIndex >= Count())
        m_itemIndex = -1;
}

void TProjectList::Clear()
{
    m_items.clear();
    m_itemIndex = -1;
}

TProject *TProjectList::Items(int index) const
{
    // Out of range includes -1, so Current() is null whenever no project is current.
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[index].get();
}

TProjectList::UnitRef TProjectList::FindByUnitID(int32_t id, const QString &fileName) const
{
    // Going from the back means that when several projects hold the unit, the one added last wins.
    for (int i = Count() - 1; i >= 0; --i) {
        const int index = m_items[i]->IndexOfUnitID(id, fileName);
        if (index >= 0)
            return {m_items[i].get(), index};
    }
    return {};
}

TProjectList::UnitRef TProjectList::FindByFileName(const QString &fileName) const
{
    for (int i = Count() - 1; i >= 0; --i) {
        const int index = m_items[i]->IndexOfFile(fileName);
        if (index >= 0)
            return {m_items[i].get(), index};
    }
    return {};
}

int TProjectList::IndexOfProjectFile(const QString &fileName) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (SamePath(m_items[i]->FileName(), fileName))
            return i;
    return -1;
}

bool OpenProject(TProjectList &list, const QString &fileName, const ProjectEvents &events)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    const TProjectContext &context = list.Context();
    auto project = std::make_unique<TProject>(context);
    // The factory is called with the project before LoadFromFile runs.
    if (list.SymbolStores())
        project->SetTagList(list.SymbolStores()(*project));
    // On failure the unique_ptr frees the project, and the list is left unchanged.
    if (!project->LoadFromFile(fileName))
        return false;
    const QString compiler = project->Compiler();
    // An empty compiler name never warns. A named one warns when there is no catalog or the
    // catalog does not know it. The project is opened either way.
    if (!compiler.isEmpty() && !(context.catalog && context.catalog->IsCompilerKnown(compiler))) {
        PromptOrSilent(context.prompt).ShowInfo(
            QCoreApplication::translate("ProjectList", "O projeto \"%1\" está vinculado ao compilador \"%2\" que não foi carregado na "
                           "inicialização! Verifique as configurações do sistema pois isto pode impedir a correta "
                           "compilação/execução deste projeto.")
                .arg(project->FileName(), compiler));
    }
    // The reference is taken before ownership moves into the list. The object lives on, owned by
    // the list.
    TProject &opened = *project;
    list.SetItemIndex(list.Add(std::move(project)));
    if (events.opened)
        events.opened(opened);
    return true;
}

void CloseProject(TProjectList &list, bool keep, const ProjectEvents &events)
{
    TProject *project = list.Current();
    if (!project)
        return;
    // Symbols are saved even when the project is kept open.
    project->SaveSymbols();
    if (keep)
        return;
    list.Delete(list.ItemIndex());
    // Delete may keep a stale index, so the current index is cleared here in every case.
    list.SetItemIndex(-1);
    if (events.closed)
        events.closed();
}

bool CreateProjectFile(const QString &fileName, QString *error, const QString &presetId, const QString &definitionFile)
{
    // Working from the absolute path keeps the output name and root independent of the working
    // directory.
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    TProject project;
    project.SetOutPutName(FileNameWithoutExt(absolute));
    project.SetRoot(QFileInfo(absolute).absolutePath());
    // What the build makes on the way stays apart from the sources: a
    // Harbour source's C file would otherwise land on a C source of the
    // same name.
    project.SetValue(QStringLiteral("PathToOutput"), QStringLiteral("obj"));
    if (!presetId.trimmed().isEmpty()) {
        project.SetCompiler(presetId.trimmed());
        if (!definitionFile.isEmpty()) {
            TCompilerParamsList &params = project.CompilerParamsList();
            // Add returns the new set's index, and Items turns it into the set to fill.
            TCompilerParam &set = *params.Items(params.Add());
            set.SetName(definitionFile);
            set.SetPresetsName(presetId.trimmed());
        }
    }
    return project.SaveAs(absolute, error);
}

} // namespace vorn
