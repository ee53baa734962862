#pragma once
// A project: the files that make one program, how the output is named and
// where it goes, which compiler definition and preset build it, and the
// per-compiler settings. Every setting is text, looked up by name.

#include "core/text.h"
#include "project/serializedcomponent.h"
#include "project/unit.h"

#include <functional>
#include <optional>

namespace vorn {

class IDefinitionCatalog;
class IMessageSink;
class ISymbolStore;
class IUserPrompt;

// What a project reaches of whoever opens it: the prompt of its questions
// and error boxes (an older file to convert, a file that is no project), the
// sink of what reading it reports, and the compiler definitions that give
// its new files their properties. Where one is none, every question gets its
// default answer and nothing is shown, reports are dropped, no definition
// adds properties.
struct TProjectContext
{
    IUserPrompt *prompt = nullptr;
    IMessageSink *sink = nullptr;
    IDefinitionCatalog *catalog = nullptr;
};

class TProject : public TSerializedComponent
{
public:
    explicit TProject(const TProjectContext &context = {});
    ~TProject() override;
    TProject(const TProject &) = delete;
    TProject &operator=(const TProject &) = delete;

    QString ClassName() const override { return QStringLiteral("TProject"); }
    // The 16 settings of the project file, in their written order.
    QStringList GetPropertyNames() const override;
    // Any published property by name (also the read-only ones).
    QString GetValue(const QString &name) const override;
    // Sets a settable published text property; false when there is none of that name.
    bool SetValue(const QString &name, const QString &value);
    static bool IsSettableProperty(const QString &name);

    // Published properties.
    const QString &FileName() const { return m_fileName; }
    QString DisplayName() const;
    const QString &OutPutName() const { return m_outPutName; }
    void SetOutPutName(const QString &v) { m_outPutName = v; }
    const QString &OutPutPath() const { return m_outPutPath; }
    void SetOutPutPath(const QString &v) { m_outPutPath = v; }
    const QString &TargetType() const { return m_targetType; }
    void SetTargetType(const QString &v) { m_targetType = v; }
    QString OutPutNameFormated() const;
    // OutPutName "." TargetType; a program without a type (as on Linux)
    // has no extension at all. A static or shared library ("a", "so") is
    // named as the linker looks for it: lib<name>.a, lib<name>.so.
    QString OutputFileName() const;
    // Whether the project makes a static ("a") or a shared ("so") library.
    bool MakesStaticLibrary() const;
    bool MakesSharedLibrary() const;
    const QString &Compiler() const { return m_compiler; }
    void SetCompiler(const QString &v) { m_compiler = v; }
    const QString &Root() const { return m_root; }
    void SetRoot(const QString &v) { m_root = v; }
    const QString &RunParams() const { return m_runParams; }
    void SetRunParams(const QString &v) { m_runParams = v; }
    const QString &RunPath() const { return m_runPath; }
    void SetRunPath(const QString &v) { m_runPath = v; }
    int32_t UniqueID() const { return m_uniqueId; }
    const QString &PathCH() const { return m_pathCH; }
    const QString &PathLib() const { return m_pathLib; }
    const QString &PathObj() const { return m_pathObj; }
    const QString &PathToOutput() const { return m_pathToOutput; }
    const QString &Defines() const { return m_defines; }
    const QString &DocumentRoot() const { return m_documentRoot; }
    const QString &MakeIncFile() const { return m_makeIncFile; }
    bool MakesIncFile() const;
    const QString &TaskPrepare() const { return m_taskPrepare; }
    const QString &TaskFinalize() const { return m_taskFinalize; }
    TCompilerParamsList &CompilerParamsList() { return m_params; }
    const TCompilerParamsList &CompilerParamsList() const { return m_params; }
    // The folder of the project file as it was loaded.
    const QString &ProjectFolder() const { return m_projectFolder; }

    const TProjectContext &Context() const { return m_context; }

    // The project's symbols; none until a symbol list is attached.
    ISymbolStore *TagList() const { return m_tagList.get(); }
    void SetTagList(std::unique_ptr<ISymbolStore> list);

    // File entries.
    int AddUnit(const TUnit *source = nullptr);
    // Units made apart (on other threads, say: PrepareUnit may be called
    // for them at once), then put at the end in their order.
    std::unique_ptr<TUnit> MakeUnit();
    void AdoptUnits(std::vector<std::unique_ptr<TUnit>> &units);
    // Adds a file with the standard properties; an empty name adds nothing (-1).
    int AddFile(const QString &fileName);
    void PrepareUnit(TUnit &unit);
    int UnitCount() const { return static_cast<int>(m_units.size()); }
    TUnit *UnitAt(int index) const;
    int IndexOfFile(const QString &fileName) const;
    // The entry with this identity whose file name is `fileName`: identities
    // collide, so the path confirms the match.
    int IndexOfUnitID(int32_t id, const QString &fileName) const;
    void DeleteUnit(int index);
    bool MoveUnit(int index, int target, bool relative);
    void SortUnits();
    void RenameUnitFile(TUnit &unit, const QString &newName);
    bool SetMainUnit(TUnit &unit, QString *error = nullptr);

    // The output folder, with a trailing separator.
    QString OutputFolder() const;
    QStringList ListFiles(bool display) const;
    // The files (and the outputs each one leads to, by `outputOf`; without
    // it, by the current definition) that match `mask`.
    QStringList ListFilesByMask(const QString &mask, bool all,
                                const std::function<QString(const QString &)> &outputOf = {}) const;
    void Assign(const TProject &source);

    // The project file (see projectfile.cpp).
    bool LoadFromFile(const QString &fileName);
    // Reads the text of a project file that lives at `fileName`.
    bool LoadFromText(const QString &text, const QString &fileName, TextEncoding encoding = TextEncoding::Utf8);
    bool Save(QString *error = nullptr);
    bool SaveAs(const QString &fileName, QString *error = nullptr);
    bool SaveSymbols();
    // The file text as Save writes it.
    QString ToFileText() const;
    QString SymbolFileName() const;

    // The "Created @" stamp of the header, kept from the file that was read
    // so that saving an unchanged project changes no byte.
    const QString &CreatedStamp() const { return m_createdStamp; }
    void SetCreatedStamp(const QString &stamp) { m_createdStamp = stamp; }

private:
    friend class ProjectFileReader;
    struct Published
    {
        const char *name;
        QString TProject::*field; // null for computed, read-only ones
        bool settable;
    };
    static const std::vector<Published> &PublishedTable();
    static const Published *FindPublished(const QString &name);

    TProjectContext m_context;
    // The hints PrepareUnit gives every file, translated once per project
    // (a project of ten thousand files asked for them thirty thousand times).
    struct UnitHints
    {
        QString compile, filename, group;
    };
    std::optional<UnitHints> m_unitHints;
    // Made before PrepareUnit runs on several threads at once.
    void PrepareUnitHints();
    QString m_fileName;
    QString m_outPutName;
    QString m_outPutPath;
    QString m_targetType;
    QString m_compiler;
    QString m_root;
    QString m_runParams;
    QString m_runPath;
    int32_t m_uniqueId = 0;
    QString m_pathCH;
    QString m_pathLib;
    QString m_pathObj;
    QString m_pathToOutput;
    QString m_defines;
    QString m_documentRoot;
    QString m_makeIncFile;
    QString m_taskPrepare;
    QString m_taskFinalize;
    QString m_projectFolder;
    QString m_createdStamp;
    TextEncoding m_fileEncoding = TextEncoding::Utf8;
    TCompilerParamsList m_params;
    std::vector<std::unique_ptr<TUnit>> m_units;
    std::unique_ptr<ISymbolStore> m_tagList;
};

// The group shown in the project tree for a file extension ("" for .prg).
QString GroupNameOfExtension(const QString &ext);

} // namespace vorn
