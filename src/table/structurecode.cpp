#include "table/structurecode.h"

#include "core/version.h"

#include <QFileInfo>

namespace vorn {

namespace {

QString Comment(const QStringList &lines)
{
    QString s = QStringLiteral("/*\n");
    for (const QString &l : lines)
        s += l + QLatin1Char('\n');
    return s + QStringLiteral(" */");
}

int Digits(qint64 v)
{
    return int(QString::number(v).size());
}

QString Identifier(const QString &text)
{
    QString s;
    s.reserve(text.size() + 1);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_';
        s += ok ? c : QChar(u'_');
    }
    if (!s.isEmpty() && s.at(0).isDigit())
        s.prepend(u'_');
    return s;
}

// The file's name without folder and extension, every ".dbf" removed.
QString PlainBaseName(const QString &fileName)
{
    QString base = QFileInfo(fileName).completeBaseName();
    base.remove(QStringLiteral(".dbf"), Qt::CaseInsensitive);
    return base;
}

// "<keyword> a, b, ..." lines, each opened once a line would pass 70
// columns; every line begins with a line feed.
QString DeclarationLines(const QString &keyword, const QStringList &variables, int n)
{
    QString lines;
    int column = 90; // makes the first variable open a line
    for (const QString &variable : variables) {
        column += int(variable.size()) + 2;
        if (column > 70) {
            lines += QLatin1Char('\n') + keyword + QLatin1Char(' ') + variable;
            column = n + int(keyword.size()) + 3;
        } else {
            lines += QStringLiteral(", ") + variable;
        }
    }
    return lines;
}

} // namespace

QVector<TStructureField> StructureFields(const TDbfTable &table)
{
    QVector<TStructureField> out;
    for (const TDbfField &f : table.Fields())
        out.append({f.Name, f.Type, f.Length, f.Decimals, table.IsVisualFoxPro()});
    return out;
}

QString StructureTypeName(const TStructureField &field)
{
    TDbfField f;
    f.Type = field.Type;
    return DbfTypeName(f, field.VisualFoxPro);
}

QString StructureEmptyValue(const TStructureField &field)
{
    switch (field.Type) {
    case 'C': case 'V': return QStringLiteral("Space(%1)").arg(field.Length);
    case 'N': case 'F': case 'I': case 'Y': return QStringLiteral("0");
    case 'B': return field.VisualFoxPro ? QStringLiteral("0") : QStringLiteral("\"\"");
    case 'D': case 'T': return QStringLiteral("CTOD('')");
    case 'L': return QStringLiteral(".F.");
    default: return QStringLiteral("\"\""); // M and the binary kinds
    }
}

QString StructureBaseName(const QString &fileName) { return Identifier(PlainBaseName(fileName)); }

QStringList AliasChoices(const QString &fileName)
{
    const QString base = StructureBaseName(fileName);
    QStringList items{base + QStringLiteral("->")};
    if (base.size() > 3)
        items.append(base.left(3) + QStringLiteral("->"));
    if (base.startsWith(QStringLiteral("NET"), Qt::CaseInsensitive) && base.size() > 3)
        items.append(Identifier(base.mid(3)) + QStringLiteral("->"));
    return items;
}

QString ClassPrefixChoice(const QString &fileName) { return StructureBaseName(fileName) + QStringLiteral(":<VarName>"); }

QDateTime GenerationTime()
{
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    bool ok = false;
    const qint64 seconds = epoch.trimmed().toLongLong(&ok);
    if (ok)
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return QDateTime::currentDateTime();
}

QString GenerationStamp(const QDateTime &when)
{
    // The short date and long time of the program's locale.
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString GenerateStructureCode(const QString &fullFileName, const QVector<TStructureField> &fields,
                              const TStructureSettings &settings, const QString &stamp)
{
    // Settings.
    QString prefix = settings.Prefix;
    const bool classForm = prefix.contains(u':');
    if (prefix.contains(u'<'))
        prefix = prefix.left(prefix.indexOf(u'<'));
    if (prefix.trimmed().isEmpty())
        prefix = QStringLiteral("m_");
    const QString scope = settings.Scope;
    QString alias = settings.Alias;
    alias.remove(QStringLiteral("->"));
    if (alias.trimmed().isEmpty())
        alias = StructureBaseName(fullFileName);

    // Widths.
    int n = 0;
    int longest = 0;
    for (const TStructureField &f : fields) {
        n = qMax(n, int(f.Name.trimmed().size()));
        longest = qMax(longest, f.Length);
    }
    if (classForm)
        n += prefix.size();
    const int w1 = Digits(fields.size());
    const int w2 = Digits(longest);

    int emitted = 0;
    for (const TStructureField &f : fields)
        if (!StructureTypeName(f).isEmpty())
            ++emitted;

    QString declaration, initialisation, filling, writing, defines;
    QStringList variables;
    // aField holds only the fields that get code, numbered among them: a
    // hole would leave a NIL that DbCreate refuses.
    // untranslated: the source code the table tool writes
    QString aField = QStringLiteral("/*\n * Estrutura do arquivo: ") + fullFileName + QStringLiteral("\n */");
    int k = 0;
    for (int i = 0; i < fields.size(); ++i) {
        const TStructureField &f = fields.at(i);
        const int j = i + 1;
        if (StructureTypeName(f).isEmpty())
            continue;
        ++k;
        const QString &name = f.Name;
        // The define keeps the field's place in the table, for FieldGet.
        defines += QStringLiteral("#define FLD_") + name.toUpper().leftJustified(n + 2)
            + QString::number(j).rightJustified(w1 + 1) + QLatin1Char('\n');
        aField += QStringLiteral("\n   aField[") + QString::number(k).rightJustified(w1, u'0') + QStringLiteral("] := {\"")
            + QString(name + QLatin1Char('"')).leftJustified(n + 1) + QStringLiteral(", \"") + QLatin1Char(f.Type)
            + QStringLiteral("\", ") + QString::number(f.Length).rightJustified(w2) + QLatin1Char(',')
            + QString::number(f.Decimals).rightJustified(3) + QLatin1Char('}');
        const QString variable = QString(prefix + name).leftJustified(n + 1);
        if (classForm)
            declaration += QStringLiteral("   DATA ") + variable.mid(variable.indexOf(u':') + 1) + QLatin1Char('\n');
        else
            variables.append(variable);
        initialisation += variable + QStringLiteral(" := ") + StructureEmptyValue(f) + QLatin1Char('\n');
        filling += QStringLiteral("   ") + variable + QStringLiteral(" := ") + alias + QStringLiteral("->") + name
            + QLatin1Char('\n');
        writing += QStringLiteral("   ") + alias + QStringLiteral("->") + name.leftJustified(classForm ? n - int(prefix.size()) + 1 : n + 1)
            + QStringLiteral(":= ") + variable + QLatin1Char('\n');
    }

    if (emitted > 0) {
        const QString shortName = QFileInfo(fullFileName).fileName();
        aField += QStringLiteral("\n")
            + QStringLiteral("   /*\n")
            // untranslated: the source code the table tool writes
            + QStringLiteral("    * Para recriar o DBF original, descomente as 3 proximas linhas.\n")
            + QStringLiteral("    */\n")
            + QStringLiteral("   * if .not. File(\"") + shortName + QStringLiteral("\")\n")
            + QStringLiteral("   *    DbCreate( \"") + shortName + QStringLiteral("\", aField )\n")
            + QStringLiteral("   * endif\n")
            + QStringLiteral("\n");
    } else {
        // untranslated: the source code the table tool writes
        aField = QStringLiteral("/*\n * Nenhum campo encontrado na estrutura do arquivo: ") + fullFileName
            + QStringLiteral("\n */\n");
    }

    // The declarations come before any statement of the function the text
    // goes into (aField's too): the compiler refuses a LOCAL after a
    // statement, and PUBLIC and PRIVATE are statements. Their variables are
    // also declared MEMVAR, so the compiler knows what they name.
    const QString arrayDeclaration = QStringLiteral("aField[") + QString::number(emitted) + u']';
    if (classForm && !declaration.isEmpty()) {
        // The class goes at the file's level, the rest into a function
        // that declares the object and the array.
        const QString cls = prefix.left(prefix.indexOf(u':'));
        declaration = QStringLiteral("\nCLASS T") + cls + QLatin1Char('\n') + declaration + QStringLiteral("ENDCLASS\n")
            + QStringLiteral("\nLOCAL ") + cls + QStringLiteral(", ") + arrayDeclaration;
        initialisation = cls + QStringLiteral(" := T") + cls
            // untranslated: the source code the table tool writes
            + QStringLiteral("():New()   /* Criamos o objeto para os campos */\n") + initialisation;
    } else if (!variables.isEmpty()) {
        declaration = QStringLiteral("\nLOCAL ") + arrayDeclaration;
        const bool memvars = scope.trimmed().compare(QLatin1String("PUBLIC"), Qt::CaseInsensitive) == 0
            || scope.trimmed().compare(QLatin1String("PRIVATE"), Qt::CaseInsensitive) == 0;
        if (memvars)
            declaration += DeclarationLines(QStringLiteral("MEMVAR"), variables, n);
        declaration += DeclarationLines(scope, variables, n);
    }

    QString text;
    // untranslated: the source code the table tool writes
    text += Comment({QStringLiteral(" * Declaração das variáveis, REPLACEs, e estrutura do arquivo: "),
                     QStringLiteral(" * ") + fullFileName,
                     QStringLiteral(" * Gerado em ") + stamp + QStringLiteral(" via ") + ProgramTitleText()})
        + declaration + QStringLiteral("\n\n");
    text += Comment({QStringLiteral(" * Inicializa as variáveis com valores 'vazios'.")}) + QLatin1Char('\n')
        + initialisation + QLatin1Char('\n');
    // The filling reads a record only when there is one: at the end of
    // the file the variables keep their empty values (and the compiler
    // sees them used, not overwritten unread: W0032, an error under -es2).
    if (!filling.isEmpty())
        filling = QStringLiteral("IF ! ") + alias + QStringLiteral("->( Eof() )\n") + filling + QStringLiteral("ENDIF\n");
    // untranslated: the source code the table tool writes
    text += Comment({QStringLiteral(" * Preenche as variáveis com os valores dos campos")}) + QLatin1Char('\n') + filling
        + QLatin1Char('\n');
    // The writing locks the record first: a table opened shared refuses a
    // write without the lock (DBFNTX/1022); a record another user holds is
    // left as it is, and the user told so.
    // untranslated: the source code the table tool writes
    if (writing.isEmpty())
        writing = QStringLiteral("COMMIT\n");
    else
        writing = QStringLiteral("IF ") + alias + QStringLiteral("->( RLock() )\n") + writing
            + QStringLiteral("   COMMIT\n   ") + alias + QStringLiteral("->( DbUnlock() )\nELSE\n")
            + QStringLiteral("   Alert( \"Registro em uso por outro usuario: os dados nao foram gravados.\" )\n")
            + QStringLiteral("ENDIF\n");
    text += Comment({QStringLiteral(" * Grava os valores das variáveis no arquivo de dados")}) + QLatin1Char('\n')
        + writing + QLatin1Char('\n');
    text += aField;
    text += Comment({QStringLiteral(" * Cria #DEFINEs especificas para os campos deste DBF")}) + QLatin1Char('\n')
        + defines + QLatin1Char('\n');
    return text;
}

} // namespace vorn
