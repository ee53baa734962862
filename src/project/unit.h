#pragma once
// A file of a project (TUnit) and the project's settings for one compiler
// definition (TCompilerParam), with their lists of named entries.

#include "project/propertysource.h"
#include "project/serializedcomponent.h"

#include <cstdint>
#include <functional>

namespace vorn {

class TProject;

class TUnit : public TSerializedComponent, public IPropertySource
{
public:
    TUnit();
    ~TUnit() override;
    TUnit(const TUnit &) = delete;
    TUnit &operator=(const TUnit &) = delete;

    QString ClassName() const override { return QStringLiteral("TUnit"); }
    QStringList GetPropertyNames() const override;
    QString GetValue(const QString &name) const override;
    int IndexOfProperty(const QString &name) const override;
    const TUnitPropertyList *GetProperties() const override { return &m_properties; }

    // Published properties.
    const QString &Name() const { return m_name; }
    void SetName(const QString &v) { m_name = v; }
    const QString &PresetsName() const { return m_presetsName; }
    void SetPresetsName(const QString &v) { m_presetsName = v; }
    const QString &Filename() const { return m_filename; }
    void SetFilename(const QString &v);
    const QString &FullPath() const { return m_fullPath; }
    void SetFullPath(const QString &v) { m_fullPath = v; }
    const QString &Group() const { return m_group; }
    void SetGroup(const QString &v) { m_group = v; }
    const QString &OnBuild() const { return m_onBuild; }
    void SetOnBuild(const QString &v) { m_onBuild = v; }
    const QString &Output() const { return m_output; }
    void SetOutput(const QString &v) { m_output = v; }
    int32_t UniqueID() const { return m_uniqueId; }
    void SetUniqueID(int32_t v) { m_uniqueId = v; }
    const QString &Main() const { return m_main; }
    // Stores the lower-cased text when it is a true text, else empty.
    void SetMain(const QString &v);
    bool Tick() const { return m_tick; }
    void SetTick(bool v) { m_tick = v; }

    TProject *Project() const { return m_project; }
    void SetProject(TProject *project) { m_project = project; }

    // The list of named entries.
    int AddProperty(const TUnitProperty *source);
    TUnitProperty *FindProperty(const QString &name) const;
    TUnitProperty *PropertyAt(int index) const;
    int PropertyCount() const { return static_cast<int>(m_properties.size()); }
    void DeleteProperty(int index);
    void ClearProperties();

    // Sets a setting by name; see the published properties and entries.
    void SetValue(const QString &name, const QString &value);
    virtual void Assign(const TUnit &source);

    // IPropertySource
    void SetValueCompleted(const QString &name, const QString &value) override;
    void *GetObjectValue(int index) const override;
    void SetObjectValue(int index, void *value) override;
    int EditorKind(int index) const override;
    QString Hint(int index) const override;
    QString Choices(int index) const override;
    QString Caption(int index) const override;
    bool IsReadOnly(int index) const override;
    QString DisplayName(int index) const override;
    QString PropertyName(int index) const override;
    int IndexOf(const QString &name) const override { return IndexOfProperty(name); }
    int Count() const override { return PropertyCount(); }
    TUnit *Owner() override { return this; }

protected:
    struct Published
    {
        const char *name;
        std::function<QString(const TUnit &)> get;
        std::function<void(TUnit &, const QString &)> set;
    };
    virtual const std::vector<Published> &PublishedTable() const;
    const Published *FindPublished(const QString &name) const;
    static const std::vector<Published> &UnitTable();
    // Creation steps shared with TCompilerParam.
    explicit TUnit(bool withFilenameEntry);

private:
    QString m_name;
    QString m_presetsName;
    QString m_filename;
    QString m_fullPath;
    QString m_group;
    QString m_onBuild;
    QString m_output;
    QString m_main;
    int32_t m_uniqueId = 0;
    bool m_tick = false;
    TProject *m_project = nullptr;
    TUnitPropertyList m_properties;
};

// The settings of a project for one compiler definition: Name is the
// definition's file name, PresetsName the enabled preset identifiers, the
// entries the definition's parameters. Written in the option form.
class TCompilerParam : public TUnit
{
public:
    TCompilerParam();
    QString ClassName() const override { return QStringLiteral("TCompilerParam"); }
    QStringList GetPropertyNames() const override;
    const QString &ID() const { return m_id; }
    void SetID(const QString &v) { m_id = v; }
    void Assign(const TUnit &source) override;

protected:
    const std::vector<Published> &PublishedTable() const override;

private:
    QString m_id;
};

class TCompilerParamsList : public TSerializedComponent
{
public:
    QString ClassName() const override { return QStringLiteral("TCompilerParamsList"); }
    QStringList GetPropertyNames() const override { return {}; }

    int Add(const TCompilerParam *source = nullptr);
    void Delete(int index);
    void Clear() { m_items.clear(); }
    int Count() const { return static_cast<int>(m_items.size()); }
    TCompilerParam *Items(int index) const;
    // First set whose Name has the same file name part as `name`.
    int IndexOfName(const QString &name) const;
    // First set whose PresetsName list holds `id` as a whole item.
    int IndexOfPreset(const QString &id) const;

private:
    std::vector<std::unique_ptr<TCompilerParam>> m_items;
};

// The words of an entry's name for display: "OUTPUT DA PASTA" gives
// "Output da Pasta " (with one trailing blank).
QString PropertyDisplayName(const QString &name);

} // namespace vorn
