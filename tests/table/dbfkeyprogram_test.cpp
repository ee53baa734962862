// Key and FOR expressions run by the script machine: every value compared
// byte for byte with what a Harbour program's macro-compiled block gives for
// the same records, and what cannot be worked out here refused with its
// reason.
#include "dbfbuilder.h"

#include "support/files.h"
#include "support/harbour.h"
#include "table/dbf.h"
#include "table/dbfkeyprogram.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// C, N with and without decimals, D (one blank), L; a deleted record, a
// negative number, a byte past ASCII, an empty name.
QByteArray Clientes()
{
    // Version 0x03 is not one of the Visual FoxPro versions the builder knows, so the header
    // carries no 263-byte area and no field offsets. Each record takes 1 + 10 + 10 + 5 + 8 + 1 =
    // 35 bytes.
    DbfBuilder b(0x03, {{"NOME", 'C', 10, 0}, {"VALOR", 'N', 10, 2}, {"QTD", 'N', 5, 0}, {"NASCEU", 'D', 8, 0},
                        {"ATIVO", 'L', 1, 0}});
    // The builder right-aligns N values with blanks, so "12.50" in the 10-byte VALOR becomes five
    // blanks then "12.50". C values are left-aligned, so "ana maria" gets one trailing blank.
    b.Record({"ana maria", "12.50", "12", "19800229", "T"});
    // The empty date is stored as eight blanks, because the builder pads D fields with blanks. The
    // date branch of Line must then print blanks for this record.
    b.Record({"Bruno", "-3.75", "-1234", "", "F"});
    // "1234567.89" fills all ten bytes of VALOR with no padding. The record stays in the file and
    // is still evaluated, so Deleted() has a true case.
    b.Record({"z\x82 ana", "1234567.89", "99999", "20241231", "T"}, true);
    // The empty NOME becomes ten blanks, which the comparisons against '' and 'ana m' depend on.
    b.Record({"", "0.00", "0", "19991231", "F"});
    b.Record({"ANA", "100.00", "7", "20000101", "T"});
    // ClaimRecords is never called, so the header's record count is the real one: five.
    return b.Bytes();
}

// What keys.prg prints for one value.
QString Line(const TDbfValue &v)
{
    // Each type gets its own letter prefix, so a value of the wrong type can never match Harbour's
    // line even when its bytes agree.
    switch (v.Type) {
    case TDbfValue::Text:
        // Upper-case hex of the raw bytes makes blanks, the 0x82 byte and any padding show in the
        // comparison exactly.
        return "C:" + QString::fromLatin1(v.Bytes.toHex().toUpper());
    case TDbfValue::Number:
        // A number is compared as the text DbfStr makes of it at the value's own Width and
        // Decimals. A right value carried with a wrong width therefore still fails.
        return "N:" + QString::fromLatin1(DbfStr(v.Value, v.Width, v.Decimals).toHex().toUpper());
    case TDbfValue::Date:
        // Values of zero or less print as eight blanks, matching the blank date. Otherwise the
        // value is taken as a Julian day and printed as yyyyMMdd before it is hex-encoded.
        return "D:"
            + QString::fromLatin1((v.Value <= 0 ? QByteArray(8, ' ')
                                                : QDate::fromJulianDay(qint64(v.Value)).toString("yyyyMMdd").toLatin1())
                                      .toHex()
                                      .toUpper());
    case TDbfValue::Logical:
        return v.Flag ? "L:T" : "L:F";
    }
    // Reached only by a type outside the four cases. It gives a line Harbour never prints, so such
    // a value fails the comparison.
    return "?";
}

// Index keys and FOR conditions as programs write them.
const char *const kExpressions[] = {
    "Upper(NOME)+DToS(NASCEU)",
    "Str(VALOR)",
    "Str(QTD)",
    "Str(VALOR,8,2)",
    "Str(QTD,3)",
    "Str(VALOR,12)",
    "Str(VALOR+1)",
    "Str(QTD+1)",
    "Str(VALOR*QTD,16,2)",
    "Str(-VALOR)",
    "StrZero(QTD,7)",
    "StrZero(VALOR,11,1)",
    "VALOR",
    "QTD+VALOR*2",
    "Val('12.50')+VALOR",
    "Str(Val(Str(VALOR)))",
    "Str(Val(LTrim(Str(QTD))))",
    "Str(Val('7'))+Str(Val(''))",
    "Descend(NOME)",
    "Descend(NASCEU)",
    "Descend(VALOR)",
    "Descend(QTD)",
    "Str(Descend(QTD)+0)",
    "Descend(Upper(NOME))+Str(QTD,5)",
    "SubStr(NOME,2,3)",
    "SubStr(NOME,-3)",
    "Left(NOME,3)+Right(NOME,2)",
    "PadR(NOME,12,'*')",
    "PadL(AllTrim(NOME),12)",
    "PadL(QTD,8)",
    "Trim(NOME)+\"|\"+LTrim(Str(QTD))",
    "Lower(NOME)",
    "IIf(ATIVO,'S','N')+NOME",
    "IF(ATIVO,QTD,-QTD)",
    "VALOR > 10 .AND. ATIVO",
    "NOME = 'ana' .OR. QTD < 0",
    "NOME == 'ANA       '",
    "NOME >= 'B' .AND. NOME <= 'Bz'",
    "'an' $ NOME .AND. .T.",
    "NOME = '' .AND. NOME != 'ana m'",
    "NOME < 'ana' .OR. NOME > 'z'",
    ".NOT. Deleted()",
    "!Deleted() .AND. QTD <> 0",
    "RecNo()",
    "FIELD->NOME+_FIELD->NOME",
    "CLIENTES->NOME+Str(clientes->QTD)",
    "DToS(NASCEU+30)",
    "DToS(NASCEU-1)",
    "NASCEU",
    "ATIVO",
    "NASCEU > NASCEU - 1",
};

// keys.prg is built with hbmk2 and run over the table and the expression list. Its output is split
// into one block per expression, and each block is compared with the lines worked out here, one
// line per record.
TEST(DbfKeyProgram, KeysAndConditionsByteForByteAsHarbourGivesThem)
{
    const QString bin = RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "no Harbour compiler (VORN_HARBOUR_PREFIX names one; tools/setup-harbour builds one)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is named CLIENTES so that its name matches the CLIENTES-> alias used in the
    // expression list.
    const QString tablePath = WriteFile(dir.filePath("CLIENTES.DBF"), Clientes());
    QByteArray list;
    // One expression per line, in kExpressions order, which is the order the output blocks are
    // matched in.
    for (const char *e : kExpressions)
        list += QByteArray(e) + '\n';
    WriteFile(dir.filePath("list.txt"), list);
    QFile::copy(QStringLiteral(VORN_SOURCE_DIR "/tests/table/harbour/keys.prg"), dir.filePath("keys.prg"));
    QProcess hbmk2;
    hbmk2.setProcessChannelMode(QProcess::MergedChannels);
    hbmk2.setWorkingDirectory(dir.path());
    // -okeys names the executable keys, the name that run.start launches from the same directory.
    hbmk2.start(bin + "/hbmk2", {"keys.prg", "-w3", "-es2", "-q0", "-gtcgi", "-okeys"});
    // There is a 180-second limit. If the build fails, the merged compiler output is shown.
    ASSERT_TRUE(hbmk2.waitForFinished(180000) && hbmk2.exitCode() == 0) << hbmk2.readAll().toStdString();
    QProcess run;
    run.setWorkingDirectory(dir.path());
    // Standard input comes from the null device, so the program can never wait on input.
    run.setStandardInputFile(QProcess::nullDevice());
    run.start(dir.filePath("keys"), {tablePath, dir.filePath("list.txt")});
    ASSERT_TRUE(run.waitForFinished(60000) && run.exitCode() == 0) << run.readAll().toStdString();
    // Blocks are separated by a blank line, so harbour.at(e) holds kExpressions[e]'s lines.
    const QStringList harbour = QString::fromLatin1(run.readAllStandardOutput()).split("\n\n");

    TDbfTable table;
    QString error;
    ASSERT_TRUE(table.Open(tablePath, &error)) << error.toStdString();
    for (int e = 0; e < int(std::size(kExpressions)); ++e) {
        SCOPED_TRACE(kExpressions[e]);
        TDbfKeyProgram program;
        // Every listed expression must parse. Refusals are tested on their own below.
        ASSERT_TRUE(program.Parse(QString::fromLatin1(kExpressions[e]), table, &error)) << error.toStdString();
        QStringList ours;
        // Records go in file order, including the deleted third one. RecNo() gets r + 1 because
        // record numbers start at 1.
        for (qint64 r = 0; r < table.RecordCount(); ++r) {
            QByteArray record;
            ASSERT_TRUE(table.ReadRecord(r, record, &error));
            TDbfValue v;
            ASSERT_TRUE(program.Evaluate(table, record, r + 1, v, &error)) << error.toStdString();
            ours << Line(v);
        }
        // This guards harbour.at(e) when Harbour printed fewer blocks than there are expressions.
        ASSERT_LT(e, harbour.size());
        // trimmed() drops the newline that closes each block. No line can lose meaningful text
        // this way, because every line starts with a type letter.
        EXPECT_EQ(ours.join('\n').toStdString(), harbour.at(e).trimmed().toStdString());
    }
}

struct RefusalCase
{
    const char *Expression;
    // When false, Parse itself must fail and Evaluate is never called.
    bool Compiles; // the refusal comes when a record is worked out
    // This only has to occur somewhere in the error text, not match it whole.
    const char *Reason;
};

class DbfKeyProgramRefusal : public testing::TestWithParam<RefusalCase>
{
};

// A case that compiles must still fail on the first record, and the error text must hold the
// case's reason.
TEST_P(DbfKeyProgramRefusal, RefusedWithItsReason)
{
    QTemporaryDir dir;
    TDbfTable table;
    QString error;
    ASSERT_TRUE(table.Open(WriteFile(dir.filePath("CLIENTES.DBF"), Clientes()), &error)) << error.toStdString();
    QByteArray record;
    ASSERT_TRUE(table.ReadRecord(0, record, &error));
    TDbfKeyProgram program;
    // fromUtf8, because the reasons and some expressions hold non-ASCII letters.
    const bool parsed = program.Parse(QString::fromUtf8(GetParam().Expression), table, &error);
    EXPECT_EQ(parsed, GetParam().Compiles) << error.toStdString();
    if (parsed) {
        TDbfValue v;
        // The error is cleared so that the reason checked next comes from Evaluate, not from
        // Parse.
        error.clear();
        EXPECT_FALSE(program.Evaluate(table, record, 1, v, &error));
    }
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().Reason))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DbfKeyProgramRefusal,
    testing::Values(
        // Harbour's width of a quotient depends on SET DECIMALS: not guessed.
        RefusalCase{"Str(VALOR/3)", true, "STR() de um número calculado sem largura"},
        RefusalCase{"PadL(QTD/2,10)", true, "PADL() de um número calculado sem largura"},
        RefusalCase{"Upper(QTD)", true, "tipos errados em UPPER()"},
        RefusalCase{"OUTRA->NOME", false, "OUTRA"},
        RefusalCase{"SOBRENOME+NOME", false, "SOBRENOME não é um campo"},
        RefusalCase{"Date()", false, "DATE() não é avaliada"},
        RefusalCase{"NOME := 'x'", false, "não é entendido"},
        RefusalCase{"NOME; QUIT", false, "não é entendido"},
        RefusalCase{"&NOME", false, "não é entendido"},
        RefusalCase{"Upper(NOME", false, ""},
        RefusalCase{"'sem fim", false, "texto sem fim"},
        // A line break inside a text would begin a line of its own.
        RefusalCase{"NOME + '\n#include \"/etc/passwd\"\n'", false, "caractere de controle"},
        RefusalCase{"SubStr(NOME)", true, "tipos errados"}));

// The parser's nesting limit and the evaluator's handling of a long flat sum and of huge counts,
// positions and date offsets are checked against the first record.
TEST(DbfKeyProgram, LongChainsAndHugeArgumentsStayWithinLimits)
{
    // Nesting past the compiler's limit is refused when read; a long flat
    // expression runs within the step limit or stops with its reason.
    QTemporaryDir dir;
    TDbfTable table;
    QString error;
    ASSERT_TRUE(table.Open(WriteFile(dir.filePath("CLIENTES.DBF"), Clientes()), &error));
    TDbfKeyProgram program;
    // 500 opening and 500 closing parentheses around a field.
    EXPECT_FALSE(program.Parse(QString(500, u'(') + "NOME" + QString(500, u')'), table, &error));
    EXPECT_FALSE(error.isEmpty());
    QString flat = "QTD";
    // One QTD plus 200 more gives 201 terms.
    for (int i = 0; i < 200; ++i)
        flat += "+QTD";
    ASSERT_TRUE(program.Parse(flat, table, &error)) << error.toStdString();
    QByteArray record;
    ASSERT_TRUE(table.ReadRecord(0, record, &error));
    TDbfValue v;
    ASSERT_TRUE(program.Evaluate(table, record, 1, v, &error)) << error.toStdString();
    // QTD of record 1 is 12, so the sum is 12 × 201 = 2412.
    EXPECT_EQ(v.Value, 12 * 201);

    // Counts and positions far past any text, and a date past the year 9999:
    // worked out safely, or refused with the reason.
    const struct
    {
        const char *Expression;
        const char *Key; // null: refused
    } huge[] = {
        {"Left(NOME,%s)+'|'", "ana maria |"},
        {"SubStr(NOME,%s)+Right(NOME,-%s)+'|'", "|"},
        {"SubStr(NOME,-%s,2)+PadR(NOME,%s-%s)", "an"},
        {"DToS(NASCEU+2000000000)", nullptr},
    };
    for (const auto &c : huge) {
        SCOPED_TRACE(c.Expression);
        // Every %s becomes the same product of three 11-digit numbers, around 10^33, far past any
        // integer width.
        const QString text = QString::fromLatin1(c.Expression).replace("%s", "(99999999999*99999999999*99999999999)");
        // All of these parse. Any refusal must come only when the record is evaluated.
        ASSERT_TRUE(program.Parse(text, table, &error)) << error.toStdString();
        // Cleared so that a stale error from an earlier case cannot satisfy the isEmpty check.
        error.clear();
        const bool ok = program.Evaluate(table, record, 1, v, &error);
        EXPECT_EQ(ok, c.Key != nullptr) << error.toStdString();
        if (ok)
            EXPECT_EQ(v.Bytes, QByteArray(c.Key));
        else
            EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
