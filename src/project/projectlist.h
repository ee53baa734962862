#pragma once
// The open projects, and the operations that open, create and close them.

#include "project/project.h"

#include "project/symbolstore.h"

#include <functional>

namespace vorn {

// What gives each opened project its symbol store (read from the symbol
// file beside the project file when it opens); none: projects keep no symbols.
using SymbolStoreFactory = std::function<std::unique_ptr<ISymbolStore>(const TProject &)>;

class TProjectList
{
public:
    TProjectList() = default;
    explicit TProjectList(const TProjectContext &context) : m_context(context) {}

    // What every project opened into the list is given (OpenProject); the
    // owner of the list sets it.
    const TProjectContext &Context() const { return m_context; }
    void SetContext(const TProjectContext &context) { m_context = context; }
    const SymbolStoreFactory &SymbolStores() const { return m_symbolStores; }
    void SetSymbolStores(SymbolStoreFactory factory) { m_symbolStores = std::move(factory); }

    int Add(std::unique_ptr<TProject> project);
    void Delete(int index);
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    TProject *Items(int index) const;
    TProject *Current() const { return Items(m_itemIndex); }
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index) { m_itemIndex = index; }

    struct UnitRef
    {
        TProject *project = nullptr;
        int index = -1;
    };
    // Search from the last project to the first. Identities collide, so the
    // file name confirms a match by identity.
    UnitRef FindByUnitID(int32_t id, const QString &fileName) const;
    UnitRef FindByFileName(const QString &fileName) const;
    // The last project whose file is `fileName`; -1 when none.
    int IndexOfProjectFile(const QString &fileName) const;

private:
    std::vector<std::unique_ptr<TProject>> m_items;
    int m_itemIndex = -1;
    TProjectContext m_context;
    SymbolStoreFactory m_symbolStores;
};

// What the workspace does around opening and closing projects; every
// callback may be empty.
struct ProjectEvents
{
    std::function<void(TProject &)> opened;  // caption, recent projects, refresh, tree, preset menu
    std::function<void()> closed;            // refresh the window, its lists and the tree
};

// Opens a project file into the list and makes it current: the project gets
// the list's context and a symbol store of its factory. False when the file
// does not exist or cannot be loaded.
bool OpenProject(TProjectList &list, const QString &fileName, const ProjectEvents &events = {});
// Saves the current project's symbols; unless `keep`, removes and frees it.
void CloseProject(TProjectList &list, bool keep, const ProjectEvents &events = {});
// Makes and saves a new, empty project named after the file.
// A new, empty project file: the program named after it (with no extension,
// as programs here have none), what the build makes on the way in obj/, and,
// when `presetId` is given, bound to that preset of the definition file
// `definitionFile` (ticked in its parameter set) so that it builds at once.
bool CreateProjectFile(const QString &fileName, QString *error = nullptr, const QString &presetId = QString(),
                       const QString &definitionFile = QString());

} // namespace vorn
