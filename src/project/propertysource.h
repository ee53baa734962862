#pragma once
// The interface through which the property inspector lists and edits the
// named settings of projects and files.

#include <QString>

namespace vorn {

class TUnit;

class IPropertySource
{
public:
    // Editor kinds the inspector knows.
    enum EditorKindValue { ekText = 1, ekCalendar = 3, ekFileName = 6, ekChoice = 12 };

    virtual ~IPropertySource() = default;
    virtual QString GetValue(const QString &name) const = 0;
    // Completes the value against the entry's choices, then sets it.
    virtual void SetValueCompleted(const QString &name, const QString &value) = 0;
    // Object-valued entries are not supported: both raise "Não implementado!".
    virtual void *GetObjectValue(int index) const = 0;
    virtual void SetObjectValue(int index, void *value) = 0;
    virtual int EditorKind(int index) const = 0;
    virtual int ValueKind() const { return 5; }
    virtual QString Hint(int index) const = 0;
    virtual QString Choices(int index) const = 0;
    virtual QString Caption(int index) const = 0;
    virtual bool IsReadOnly(int index) const = 0;
    virtual int Flags() const { return 0; }
    virtual QString DisplayName(int index) const = 0;
    // The entry's own name at `index` (what GetValue takes).
    virtual QString PropertyName(int index) const { return DisplayName(index); }
    virtual int IndexOf(const QString &name) const = 0;
    virtual int Count() const = 0;
    virtual void SetFilter(const QString &) {}
    virtual TUnit *Owner() = 0;
    virtual int SelectedIndex() const { return -1; }
    virtual int ParentIndex() const { return -1; }
};

} // namespace vorn
