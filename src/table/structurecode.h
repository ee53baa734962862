#pragma once
// The "Estrutura" text: xBase source for a table's structure. One memory
// variable per field, declared, initialised with an empty value, filled from
// the record and written back through the alias; an aField array for
// DbCreate; #define constants for the field numbers. Also the alias choices
// the browser offers for a file.

#include "table/dbf.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

namespace vorn {

// A field as the generator sees it.
struct TStructureField
{
    QString Name;
    char Type = 'C';       // the header's letter
    int Length = 0;        // as the reader folds it (Clipper's long C fields)
    int Decimals = 0;
    bool VisualFoxPro = false; // 'B' is a double there, a binary memo elsewhere
};

struct TStructureSettings
{
    QString Prefix = QStringLiteral("m_<VarName>"); // the text of cbMemvarPrefix
    QString Scope = QStringLiteral("LOCAL");        // the text of cbMemvarScope
    QString Alias = QStringLiteral("ALIAS->");      // the text of cbAliasName
};

QVector<TStructureField> StructureFields(const TDbfTable &table);

// The type name of a field ("Caractere", "Numérico", ...), empty for a kind
// the generator skips (the list then shows "( Desconhecido )").
QString StructureTypeName(const TStructureField &field);
// The empty value a variable of the field starts with.
QString StructureEmptyValue(const TStructureField &field);

// The name a file gives to aliases and classes: its name without folder and
// extension, every ".dbf" removed, characters an identifier cannot hold as
// "_", and a "_" before a leading digit.
QString StructureBaseName(const QString &fileName);
// cbAliasName's items for a file: base + "->", its first three letters when
// longer, and the name without a leading "NET".
QStringList AliasChoices(const QString &fileName);
// The item added to cbMemvarPrefix for a file: base + ":<VarName>".
QString ClassPrefixChoice(const QString &fileName);

// "Gerado em"'s date and time: SOURCE_DATE_EPOCH (UTC) when set, else now.
QDateTime GenerationTime();
QString GenerationStamp(const QDateTime &when);

// The whole text; `fullFileName` as the headings show it.
QString GenerateStructureCode(const QString &fullFileName, const QVector<TStructureField> &fields,
                              const TStructureSettings &settings, const QString &stamp);

} // namespace vorn
