// The "Estrutura" text: the golden CLIENTES.DBF, the class form, the alias
// choices, the wrapped declaration, an empty structure, the field kinds
// that used to come out wrong, and the real compiler on every choice.
#include "dbfbuilder.h"

#include "support/clirun.h"
#include "support/files.h"
#include "support/harbour.h"
#include "table/structurecode.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

const QString kStamp = "13/12/2026 10:00:00";

QVector<TStructureField> Clientes()
{
    return {{"NOME", 'C', 30, 0}, {"IDADE", 'N', 3, 0}};
}

QString Code(const QVector<TStructureField> &fields, const QString &prefix, const QString &scope = "LOCAL",
             const QString &alias = "CLIENTES->", const QString &file = "/dados/CLIENTES.DBF")
{
    return GenerateStructureCode(file, fields, {prefix, scope, alias}, kStamp);
}

// The lines of the text between the line that starts with `from` and the
// next line that starts with `to`.
QStringList Section(const QString &text, const QString &from, const QString &to)
{
    const QStringList lines = text.split('\n');
    QStringList out;
    bool in = false;
    for (const QString &l : lines) {
        if (in && l.startsWith(to))
            break;
        if (in)
            out.append(l);
        if (!in && l.startsWith(from))
            in = true;
    }
    return out;
}

TEST(StructureCode, ClientesWithTheDefaultSettingsMatchesTheGoldenText)
{
    QTemporaryDir dir;
    DbfBuilder t(0x03, {{"NOME", 'C', 30}, {"IDADE", 'N', 3}});
    t.Record({"JOAO", "42"});
    const QString file = WriteFile(dir.filePath("CLIENTES.DBF"), t.Bytes());
    qputenv("SOURCE_DATE_EPOCH", "1800000000");
    const CliResult r = RunCli({"dbf", file, "--code"});
    qunsetenv("SOURCE_DATE_EPOCH");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QString golden = QString::fromUtf8(ReadFile(VORN_SOURCE_DIR "/tests/table/golden/CLIENTES.prg"));
    ASSERT_FALSE(golden.isEmpty());
    golden.replace("@FILE@", QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(r.out, golden);
}

TEST(StructureCode, ClassForm)
{
    const QString text = Code(Clientes(), "CLIENTES:<VarName>");
    EXPECT_TRUE(text.contains(" */\nCLASS TCLIENTES\n   DATA NOME  \n   DATA IDADE \nENDCLASS\n\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(" */\nCLIENTES := TCLIENTES():New()   /* Criamos o objeto para os campos */\n"
                              "CLIENTES:NOME   := Space(30)\nCLIENTES:IDADE  := 0\n"));
    EXPECT_TRUE(text.contains("\nIF CLIENTES->( RLock() )\n   CLIENTES->NOME  := CLIENTES:NOME  \n"
                              "   CLIENTES->IDADE := CLIENTES:IDADE \n   COMMIT\n   CLIENTES->( DbUnlock() )\nELSE\n"));
    // No scope declaration of the members; the object and aField are the
    // function's locals, after the class.
    EXPECT_FALSE(text.contains("LOCAL CLIENTES:"));
    EXPECT_TRUE(text.contains("ENDCLASS\n\nLOCAL CLIENTES, aField[2]\n\n/*\n * Inicializa")) << text.toStdString();
}

TEST(StructureCode, SettingsAsTyped)
{
    struct Case
    {
        QString Prefix, Alias, Fill;
    } cases[] = {
        {"c<VarName>", "CLI->", "cNOME  := CLI->NOME"},
        {"   ", "", "m_NOME := CLIENTES->NOME"},  // blank prefix and alias: m_ and the file's name
        {"x_", "A->B->", "x_NOME := AB->NOME"},   // every "->" removed
    };
    for (const Case &c : cases) {
        const QString text = Code(Clientes(), c.Prefix, "LOCAL", c.Alias);
        EXPECT_TRUE(text.contains("\n   " + c.Fill + "\n")) << c.Prefix.toStdString() << "\n" << text.toStdString();
    }
}

// The declaration wraps once a line would pass 70 columns, each line
// starting with the scope. Every declaration comes before the first
// statement, aField's too; the variables of PUBLIC and PRIVATE are also
// declared MEMVAR (wrapped alike), so the compiler knows what they name.
TEST(StructureCode, DeclarationWrapsPast70Columns)
{
    QVector<TStructureField> fields;
    for (int i = 1; i <= 12; ++i)
        fields.append({QString("CAMPO%1").arg(i, 2, 10, QChar('0')), 'C', 10, 0});
    struct Case
    {
        QString Scope;
        QStringList Lines;
    } cases[] = {
        {"LOCAL",
         {"LOCAL m_CAMPO01, m_CAMPO02, m_CAMPO03, m_CAMPO04, m_CAMPO05, m_CAMPO06",
          "LOCAL m_CAMPO07, m_CAMPO08, m_CAMPO09, m_CAMPO10, m_CAMPO11, m_CAMPO12"}},
        {"STATIC",
         {"STATIC m_CAMPO01, m_CAMPO02, m_CAMPO03, m_CAMPO04, m_CAMPO05",
          "STATIC m_CAMPO06, m_CAMPO07, m_CAMPO08, m_CAMPO09, m_CAMPO10",
          "STATIC m_CAMPO11, m_CAMPO12"}},
        {"PRIVATE",
         {"MEMVAR m_CAMPO01, m_CAMPO02, m_CAMPO03, m_CAMPO04, m_CAMPO05",
          "MEMVAR m_CAMPO06, m_CAMPO07, m_CAMPO08, m_CAMPO09, m_CAMPO10",
          "MEMVAR m_CAMPO11, m_CAMPO12",
          "PRIVATE m_CAMPO01, m_CAMPO02, m_CAMPO03, m_CAMPO04, m_CAMPO05",
          "PRIVATE m_CAMPO06, m_CAMPO07, m_CAMPO08, m_CAMPO09, m_CAMPO10",
          "PRIVATE m_CAMPO11, m_CAMPO12"}},
        {"PUBLIC",
         {"MEMVAR m_CAMPO01, m_CAMPO02, m_CAMPO03, m_CAMPO04, m_CAMPO05",
          "MEMVAR m_CAMPO06, m_CAMPO07, m_CAMPO08, m_CAMPO09, m_CAMPO10",
          "MEMVAR m_CAMPO11, m_CAMPO12",
          "PUBLIC m_CAMPO01, m_CAMPO02, m_CAMPO03, m_CAMPO04, m_CAMPO05",
          "PUBLIC m_CAMPO06, m_CAMPO07, m_CAMPO08, m_CAMPO09, m_CAMPO10",
          "PUBLIC m_CAMPO11, m_CAMPO12"}},
    };
    for (const Case &c : cases) {
        const QString text = Code(fields, "m_<VarName>", c.Scope);
        const QStringList expected = QStringList{" */", "LOCAL aField[12]"} + c.Lines + QStringList{""};
        EXPECT_EQ(Section(text, " * Gerado em", "/*"), expected) << text.toStdString();
        EXPECT_EQ(text.count("LOCAL aField["), 1);
    }
}

TEST(StructureCode, EmptyStructure)
{
    const QString text = Code({}, "m_<VarName>", "LOCAL", "VAZIO->", "/dados/VAZIO.DBF");
    EXPECT_TRUE(text.contains("COMMIT\n\n/*\n * Nenhum campo encontrado na estrutura do arquivo: /dados/VAZIO.DBF\n */\n/*\n"
                              " * Cria #DEFINEs"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("aField"));
    EXPECT_FALSE(text.contains("#define"));
    EXPECT_FALSE(text.contains("CLASS"));
}

// Each kind by the header's letter: the aField letter, length and empty
// value come from the header, not from a folded data kind; a skipped field
// leaves no hole in aField, while FLD_ keeps the table's numbering.
TEST(StructureCode, FieldKindsAField)
{
    const QVector<TStructureField> fields = {
        {"ID", 'I', 4, 0, true},   {"VALOR", 'Y', 8, 4, true}, {"ESTRANHO", 'X', 3, 0, true},
        {"QUANDO", 'T', 8, 0, true}, {"NOME", 'C', 1000, 0, true}, {"FOTO", 'G', 4, 0, true},
        {"PESO", 'B', 8, 2, true},
    };
    const QString text = Code(fields, "m_<VarName>", "LOCAL", "T->", "/d/T.DBF");
    EXPECT_EQ(Section(text, " * Estrutura do arquivo", "   /*"),
              (QStringList{" */",
                           "   aField[1] := {\"ID\"      , \"I\",    4,  0}",
                           "   aField[2] := {\"VALOR\"   , \"Y\",    8,  4}",
                           "   aField[3] := {\"QUANDO\"  , \"T\",    8,  0}",
                           "   aField[4] := {\"NOME\"    , \"C\", 1000,  0}",
                           "   aField[5] := {\"FOTO\"    , \"G\",    4,  0}",
                           "   aField[6] := {\"PESO\"    , \"B\",    8,  2}"}));
    EXPECT_TRUE(text.contains("\nLOCAL aField[6]\n"));
    EXPECT_EQ(Section(text, " * Inicializa", "/*"),
              (QStringList{" */", "m_ID      := 0", "m_VALOR   := 0", "m_QUANDO  := CTOD('')", "m_NOME    := Space(1000)",
                           "m_FOTO    := \"\"", "m_PESO    := 0", ""}));
    EXPECT_EQ(Section(text, " * Cria #DEFINEs", "@"),
              (QStringList{" */", "#define FLD_ID         1", "#define FLD_VALOR      2", "#define FLD_QUANDO     4",
                           "#define FLD_NOME       5", "#define FLD_FOTO       6", "#define FLD_PESO       7", "", ""}));
    EXPECT_FALSE(text.contains("ESTRANHO :="));
}

TEST(StructureCode, TypeNamesAndEmptyValuesByHeaderLetter)
{
    struct Case
    {
        char Type;
        bool Vfp;
        QString Name, Empty;
    } cases[] = {
        {'C', false, "Caractere", "Space(5)"}, {'V', true, "Caractere", "Space(5)"}, {'N', false, "Numérico", "0"},
        {'F', false, "Numérico", "0"},        {'I', true, "Numérico", "0"},        {'Y', true, "Numérico", "0"},
        {'B', true, "Numérico", "0"},         {'B', false, "Blob", "\"\""},        {'L', false, "Lógico", ".F."},
        {'D', false, "Data", "CTOD('')"},     {'T', true, "Data e Hora", "CTOD('')"}, {'M', false, "Memorando", "\"\""},
        {'G', true, "Blob", "\"\""},          {'P', false, "Blob", "\"\""},        {'Q', true, "Blob", "\"\""},
        {'@', false, "", ""},
    };
    for (const Case &c : cases) {
        const TStructureField f{"F", c.Type, 5, 0, c.Vfp};
        EXPECT_EQ(StructureTypeName(f), c.Name) << c.Type;
        if (!c.Name.isEmpty()) {
            EXPECT_EQ(StructureEmptyValue(f), c.Empty) << c.Type;
        }
    }
}

TEST(StructureCode, AliasChoicesAndNames)
{
    struct Case
    {
        QString File;
        QStringList Aliases;
        QString ClassItem;
    } cases[] = {
        {"/d/CLIENTES.DBF", {"CLIENTES->", "CLI->"}, "CLIENTES:<VarName>"},
        {"/d/NETCLI.dbf", {"NETCLI->", "NET->", "CLI->"}, "NETCLI:<VarName>"},
        {"/d/netvendas.DBF", {"netvendas->", "net->", "vendas->"}, "netvendas:<VarName>"},
        {"/d/abc.dbf", {"abc->"}, "abc:<VarName>"},
        {"/d/a.dbf.dbf", {"a->"}, "a:<VarName>"},
        {"/d/my table.dbf", {"my_table->", "my_->"}, "my_table:<VarName>"},
        {"/d/2024-vendas.dbf", {"_2024_vendas->", "_20->"}, "_2024_vendas:<VarName>"},
        {"/d/NET1.dbf", {"NET1->", "NET->", "_1->"}, "NET1:<VarName>"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AliasChoices(c.File), c.Aliases) << c.File.toStdString();
        EXPECT_EQ(ClassPrefixChoice(c.File), c.ClassItem);
    }
}

// The command line with a file whose name no identifier can hold, and the
// Clipper 1000-character field read from the header.
TEST(StructureCode, CommandLineCodeFromATable)
{
    QTemporaryDir dir;
    DbfBuilder t(0x03, {{"TEXTO", 'C', 232, 3}, {"NOME", 'C', 10}});
    const QString file = WriteFile(dir.filePath("my table.dbf"), t.Bytes());
    CliResult r = RunCli({"dbf", file, "--code"});
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("\nm_TEXTO := Space(1000)\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("   aField[1] := {\"TEXTO\", \"C\", 1000,  0}"));
    EXPECT_TRUE(r.out.contains("\n   m_NOME := my_table->NOME\n"));
    EXPECT_TRUE(r.out.contains("DbCreate( \"my table.dbf\", aField )"));

    r = RunCli({"dbf", file, "--code", "--prefix", "my_table:<VarName>", "--scope", "PUBLIC", "--alias", "X->"});
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("\nCLASS Tmy_table\n   DATA TEXTO \n   DATA NOME  \nENDCLASS\n"));
    EXPECT_TRUE(r.out.contains("\n   my_table:NOME   := X->NOME\n"));
}

} // namespace

// The text compiles with the real Harbour compiler, with -n -w3 -es2 (as
// hbmk2 projects build) and no error or warning about it, for every scope and prefix choice and the alias
// choices: as the body of a function, the class of the class form at the
// file's level.
TEST(StructureCode, CompilesWithTheRealHarbour)
{
    const QString bin = RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "no Harbour compiler (tools/setup-harbour builds one)";
    const QVector<TStructureField> fields = {
        {"NOME", 'C', 30, 0},       {"IDADE", 'N', 3, 0},     {"SALDO", 'N', 12, 2},   {"NASCEU", 'D', 8, 0},
        {"ATIVO", 'L', 1, 0},       {"OBS", 'M', 10, 0},      {"TAXA", 'F', 10, 3},    {"ID", 'I', 4, 0, true},
        {"PRECO", 'Y', 8, 4, true}, {"PESO", 'B', 8, 2, true}, {"QUANDO", 'T', 8, 0, true},
        {"APELIDO", 'V', 20, 0, true}, {"FOTO", 'G', 4, 0, true}, {"ESTRANHO", 'X', 3, 0, true},
    };
    const QStringList prefixes = {"m_<VarName>", "c_<VarName>", "m<VarName>", "c<VarName>",
                                  "s<VarName>",  "Obj:<VarName>", ClassPrefixChoice("/dados/CLIENTES.DBF")};
    QStringList aliases = AliasChoices("/dados/CLIENTES.DBF");
    aliases << "ALIAS->";
    QTemporaryDir dir;
    int compiled = 0;
    for (const QString scope : {"LOCAL", "PUBLIC", "PRIVATE", "STATIC"})
        for (const QString &prefix : prefixes)
            for (const QString &alias : aliases) {
                const QString text = Code(fields, prefix, scope, alias);
                // The class declaration goes at the file's level, after the function.
                QString body = text, classPart;
                const qsizetype begin = text.indexOf("\nCLASS T");
                if (begin >= 0) {
                    const qsizetype end = text.indexOf("ENDCLASS\n", begin) + 9;
                    classPart = text.mid(begin + 1, end - begin - 1);
                    body.remove(begin + 1, end - begin - 1);
                }
                const QString source = "#include \"hbclass.ch\"\n\nPROCEDURE Estrutura()\n" + body + "\nRETURN\n\n" + classPart;
                const QString file = dir.filePath(QStringLiteral("estrutura%1.prg").arg(compiled++));
                WriteFile(file, source.toUtf8());
                QProcess harbour;
                harbour.setProcessChannelMode(QProcess::MergedChannels);
                harbour.setWorkingDirectory(dir.path());
                harbour.start(bin + "/harbour", {file, "-n", "-w3", "-es2", "-q0", "-I" + bin + "/../include", "-o" + dir.path() + "/"});
                ASSERT_TRUE(harbour.waitForFinished(60000));
                const QString output = QString::fromUtf8(harbour.readAll());
                EXPECT_EQ(harbour.exitCode(), 0) << scope.toStdString() << " " << prefix.toStdString() << " "
                                                 << alias.toStdString() << "\n" << output.toStdString() << source.toStdString();
                // Any warning is a fault of the text (-es2 makes it an error).
                QStringList faults;
                for (const QString &line : output.split(u'\n'))
                    if (line.contains("Warning") || line.contains("Error"))
                        faults << line;
                EXPECT_TRUE(faults.isEmpty()) << scope.toStdString() << " " << prefix.toStdString() << " "
                                              << alias.toStdString() << "\n"
                                              << faults.join(u'\n').toStdString() << "\n" << source.toStdString();
            }
}

// The generated code run by a real program against a table opened shared:
// the filling reads the record, the writing locks it, writes, commits and
// unlocks (without the lock DBFNTX refuses the write: 1022 Lock required).
TEST(StructureCode, WritesBackToASharedTable)
{
    const QString bin = RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "no Harbour compiler (tools/setup-harbour builds one)";
    QTemporaryDir dir;
    DbfBuilder t(0x03, {{"NOME", 'C', 30}, {"IDADE", 'N', 3}});
    t.Record({"JOAO", "42"});
    WriteFile(dir.filePath("CLIENTES.DBF"), t.Bytes());
    const QString text = Code(Clientes(), "m_<VarName>", "LOCAL", "CLIENTES->", dir.filePath("CLIENTES.DBF"));
    // The program changes the variables between the filling and the writing.
    const qsizetype writing = text.indexOf("/*\n * Grava os valores");
    ASSERT_GT(writing, 0);
    const QString body = text.left(writing) + "m_NOME := Trim( m_NOME ) + \" SILVA\"\nm_IDADE := m_IDADE + 1\n\n"
        + text.mid(writing);
    const QString source = "REQUEST DBFNTX\nREQUEST HB_GT_CGI_DEFAULT\n\nPROCEDURE Main()\n\n"
                           "   dbUseArea( .T., \"DBFNTX\", \"CLIENTES.DBF\", \"CLIENTES\", .T., .F. )\n"
                           "   Estrutura()\n"
                           "   OutStd( Trim( CLIENTES->NOME ), CLIENTES->IDADE, Len( CLIENTES->( dbRLockList() ) ), hb_eol() )\n"
                           "   dbCloseAll()\n"
                           "   RETURN\n\n"
                           "STATIC PROCEDURE Estrutura()\n" + body + "\nRETURN\n";
    WriteFile(dir.filePath("escreve.prg"), source.toUtf8());
    QProcess hbmk2;
    hbmk2.setProcessChannelMode(QProcess::MergedChannels);
    hbmk2.setWorkingDirectory(dir.path());
    hbmk2.start(bin + "/hbmk2", {"escreve.prg", "-w3", "-es2", "-q0", "-oescreve"});
    ASSERT_TRUE(hbmk2.waitForFinished(120000));
    ASSERT_EQ(hbmk2.exitCode(), 0) << hbmk2.readAll().toStdString() << source.toStdString();
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setWorkingDirectory(dir.path());
    run.start(dir.filePath("escreve"), {});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString output = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    // The record written, and no lock left behind.
    EXPECT_EQ(output.simplified(), "JOAO SILVA 43 0") << output.toStdString();
}
