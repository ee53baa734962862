// The table writer: values checked against their fields, tables that lie
// left untouched, and, with the real Harbour, tables its drivers made edited
// here and read back by a Harbour program, records it holds locked, tables
// it opened exclusively and appends made by both at once.
#include "dbfbuilder.h"

#include "support/clirun.h"
#include "support/files.h"
#include "support/harbour.h"
#include "table/dbf.h"
#include "table/ntxindex.h"
#include "table/dbfwriter.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace vorn;
using namespace vorn::test;

namespace {

// ---- values against their fields, no Harbour needed ----

struct ValueCase
{
    const char *Title;
    // DbfBuilder reads the initializer in order as Name, Type, LengthByte, DecimalsByte and Flags,
    // so {"VALOR", 'N', 8, 2} is an 8-byte field with 2 decimals.
    DbfFieldSpec Field;
    const char *Value;
    QByteArray Stored; // the field's bytes; empty when refused
    const char *Why = nullptr; // a word of the refusal
};

// gtest prints a failing parameter through PrintTo, so the case's title shows instead of its raw
// bytes.
void PrintTo(const ValueCase &c, std::ostream *os) { *os << c.Title; }

class WriteValueTest : public testing::TestWithParam<ValueCase>
{
};

// A one-field table is built in memory with one empty record. ApplyValue edits that record's
// bytes, and the field's bytes are checked, or else the refusal is.
TEST_P(WriteValueTest, StoredOrRefused)
{
    const ValueCase &c = GetParam();
    // These types only exist in Visual FoxPro tables, so they need version 0x30. The rest use a
    // plain 0x03 table.
    const bool vfp = c.Field.Type == 'I' || c.Field.Type == 'B' || c.Field.Type == 'Y' || c.Field.Type == 'T'
        || c.Field.Type == 'V';
    DbfBuilder b(vfp ? 0x30 : 0x03, {c.Field});
    // With no values, C, N, L, D and M fields start as blanks and every other type as zero bytes.
    // The six-byte F field, for example, starts as six zeros.
    b.Record({});
    TDbfTable table;
    QString error;
    ASSERT_TRUE(table.OpenBytes(b.Bytes(), nullptr, &error)) << error.toStdString();
    QByteArray record;
    ASSERT_TRUE(table.ReadRecord(0, record, &error));
    // Kept so that a refused value can be shown to leave the record byte for byte as it was.
    const QByteArray before = record;
    const TDbfField &f = table.Fields().at(0);
    // ApplyValue writes into `record` in place. The test checks that on refusal it does not.
    const bool ok = TDbfWriter::ApplyValue(table, f, QString::fromUtf8(c.Value), record, &error);
    if (c.Stored.isEmpty()) {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.Why))) << error.toStdString();
        EXPECT_EQ(record, before); // a refused value changes nothing
    } else {
        ASSERT_TRUE(ok) << error.toStdString();
        // Only the field's own slice is compared, starting at f.Offset, which skips the deletion
        // byte.
        EXPECT_EQ(record.mid(f.Offset, f.Length), c.Stored);
        // And the reader shows it back as it was given (trimmed).
        if (f.Type != 'V') {
            // The text is trimmed because a value such as "0.125" stored in 6 bytes reads back
            // with its leading blank gone.
            EXPECT_EQ(table.FieldText(record, 0), QString::fromUtf8(c.Value).trimmed());
        }
    }
}

// Worked cases: "123.4" at 2 decimals is "123.40", six characters for a five-byte field, so it is
// refused. "-12.50" in 8 bytes gets two leading blanks. "Ana" in 6 bytes gets three trailing
// blanks. "Zé" stores é as the single byte 0x82 of the 850 page, so the four-byte field ends in
// two blanks.
INSTANTIATE_TEST_SUITE_P(
    Fields, WriteValueTest,
    testing::Values(
        ValueCase{"text padded", {"NOME", 'C', 6}, "Ana", "Ana   "},
        ValueCase{"text too long", {"NOME", 'C', 3}, "Anabela", {}, "3"},
        ValueCase{"text in the OEM page", {"NOME", 'C', 4}, "Zé", "Z\x82  "},
        ValueCase{"text out of the page", {"NOME", 'C', 4}, "€", {}, "850"},
        ValueCase{"number with decimals", {"VALOR", 'N', 8, 2}, "-12.50", "  -12.50"},
        ValueCase{"number too wide", {"VALOR", 'N', 5, 2}, "123.4", {}, "5 posições"},
        ValueCase{"number, too many decimals", {"VALOR", 'N', 8, 2}, "1.234", {}, "2 casas"},
        ValueCase{"number, no decimals allowed", {"QTD", 'N', 5}, "1.5", {}, "0 casas"},
        ValueCase{"not a number", {"QTD", 'N', 5}, "1,5", {}, "ponto"},
        ValueCase{"number blank", {"QTD", 'N', 5}, "", "     "},
        ValueCase{"float", {"TAXA", 'F', 6, 3}, "0.125", " 0.125"},
        ValueCase{"date", {"NASCEU", 'D', 8}, "29/02/2000", "20000229"},
        ValueCase{"date that is none", {"NASCEU", 'D', 8}, "30/02/2000", {}, "DD/MM/AAAA"},
        ValueCase{"logical", {"ATIVO", 'L', 1}, ".T.", "T"},
        ValueCase{"logical that is none", {"ATIVO", 'L', 1}, "talvez", {}, ".T."},
        ValueCase{"integer", {"ID", 'I', 4}, "-2", QByteArray("\xFE\xFF\xFF\xFF", 4)},
        ValueCase{"integer too big", {"ID", 'I', 4}, "2147483648", {}, "32 bits"},
        ValueCase{"double", {"PESO", 'B', 8, 2}, "1.50", QByteArray("\0\0\0\0\0\0\xF8\x3F", 8)},
        ValueCase{"currency", {"PRECO", 'Y', 8, 4}, "1.2345", QByteArray("\x39\x30\0\0\0\0\0\0", 8)},
        ValueCase{"currency, too many decimals", {"PRECO", 'Y', 8, 4}, "1.23456", {}, "4 casas"},
        ValueCase{"date and time", {"QUANDO", 'T', 8}, "01/01/2000 12:00:00",
                  QByteArray("\x59\x68\x25\0\x00\x2E\x93\x02", 8)},
        ValueCase{"date and time that is none", {"QUANDO", 'T', 8}, "01/01/2000 25:00", {}, "HH:MM:SS"},
        ValueCase{"a kind not edited here", {"FOTO", 'G', 10}, "x", {}, "não é editado"}));

// ---- tables that lie are never written ----

struct BadCase
{
    const char *Title;
    // A function rather than bytes, so each run builds the table afresh.
    std::function<QByteArray()> Table;
    QStringList Args; // after the table's name
    // Text that the CLI's standard error must contain.
    const char *Why;
};

// Shows the case's title in gtest output.
void PrintTo(const BadCase &c, std::ostream *os) { *os << c.Title; }

class WriteBadTableTest : public testing::TestWithParam<BadCase>
{
};

// A record is 1 + 10 + 3 = 14 bytes and the header 32 + 2 × 32 + 1 = 97 bytes. With the closing
// 0x1A byte the file is 97 + 28 + 1 = 126 bytes.
QByteArray TwoRecords()
{
    DbfBuilder b(0x03, {{"NOME", 'C', 10}, {"QTD", 'N', 3}});
    b.Record({"Ana", "1"}).Record({"Bia", "2"});
    return b.Bytes();
}

// The file is written and the CLI is run on it. The command must exit 1 with its reason, and the
// file must be unchanged byte for byte.
TEST_P(WriteBadTableTest, RefusedAndUnchanged)
{
    const BadCase &c = GetParam();
    QTemporaryDir dir;
    const QString name = dir.filePath("t.dbf");
    const QByteArray bytes = c.Table();
    WriteFile(name, bytes);
    QStringList args{"dbf"};
    // The command word comes first, then the table's path, then the rest. {"set", "1", "NOME=Bia"}
    // becomes `dbf set <path> 1 NOME=Bia`.
    args << c.Args.first() << name << c.Args.mid(1);
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.Why))) << r.err.toStdString();
    EXPECT_EQ(ReadFile(name), bytes);
}

// Cutting 5 bytes leaves 121: a 97-byte header and only 24 of the 28 record bytes the header
// promises. left(40) keeps less than the 97-byte header it claims.
INSTANTIATE_TEST_SUITE_P(
    Tables, WriteBadTableTest,
    testing::Values(
        BadCase{"a count the file does not hold",
                [] {
                    DbfBuilder b(0x03, {{"NOME", 'C', 10}});
                    // The header claims five records while the file holds one.
                    b.Record({"Ana"}).ClaimRecords(5);
                    return b.Bytes();
                },
                {"set", "1", "NOME=Bia"}, "indica 5 registros"},
        BadCase{"cut in the last record", [] { return TwoRecords().left(TwoRecords().size() - 5); }, {"append", "NOME=Caio"},
                "indica 2 registros"},
        BadCase{"a header longer than the file", [] { return TwoRecords().left(40); }, {"delete", "1"}, "cabeçalho"},
        BadCase{"a record that is not there", [] { return TwoRecords(); }, {"recall", "3"}, "inexistente"},
        BadCase{"a field that is not there", [] { return TwoRecords(); }, {"set", "1", "IDADE=3"}, "IDADE"},
        BadCase{"a value that does not fit", [] { return TwoRecords(); }, {"set", "1", "NOME=Ana", "QTD=1000"},
                "não cabe"},
        BadCase{"a memo field without its memo file",
                [] {
                    // Version 0x83 with a memo field, but no .dbt file is written next to the
                    // table.
                    DbfBuilder b(0x83, {{"OBS", 'M', 10}});
                    // An M field of width 10 is right-aligned, so the block number "1" is stored
                    // as nine blanks then "1".
                    b.Record({"1"});
                    return b.Bytes();
                },
                {"set", "1", "OBS=novo"}, "arquivo de memos"}));

// A DBT whose header disagrees with the memos it holds must be refused before either file is
// touched.
TEST(DbfWriter, MemoFileThatLiesIsLeftAlone)
{
    // The DBT says its next free block is 1 while memos fill blocks 1 to 3:
    // the memo is refused and neither file changes.
    QTemporaryDir dir;
    QVector<int> blocks;
    // 1100 bytes plus the two 0x1A bytes is 1102, rounded up to 1536: three 512-byte blocks after
    // the 512-byte header. blocks[0] is 1, and the header's next free block is 4.
    QByteArray dbt = Dbt3({QByteArray(1100, 'a')}, blocks);
    // The next free block fits in the low byte, so this one-byte write changes the header's count
    // from 4 to 1.
    dbt[0] = 1;
    DbfBuilder b(0x83, {{"OBS", 'M', 10}});
    // The record holds the memo's block number as text.
    b.Record({QByteArray::number(blocks[0])});
    WriteFile(dir.filePath("t.dbf"), b.Bytes());
    WriteFile(dir.filePath("t.dbt"), dbt);
    const CliResult r = RunCli({"dbf", "set", dir.filePath("t.dbf"), "1", "OBS=novo"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("próximo bloco livre")) << r.err.toStdString();
    // Both files are compared with the bytes written before the command.
    EXPECT_EQ(ReadFile(dir.filePath("t.dbf")), b.Bytes());
    EXPECT_EQ(ReadFile(dir.filePath("t.dbt")), dbt);
}

// Each argument list is malformed: no assignment, a record number that is not a number, no record
// number, an assignment given to recall, no table at all, an empty field name. Each must give exit
// code 2 and the usage text.
TEST(DbfWriter, UsageErrors)
{
    for (const QStringList &args : {QStringList{"dbf", "set", "t.dbf", "1"}, QStringList{"dbf", "set", "t.dbf", "x", "A=1"},
                                    QStringList{"dbf", "delete", "t.dbf"}, QStringList{"dbf", "recall", "t.dbf", "1", "A=1"},
                                    QStringList{"dbf", "append"}, QStringList{"dbf", "set", "t.dbf", "1", "=1"}}) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("uso:")) << r.err.toStdString();
    }
}

TEST(DbfWriter, VarcharKeepsItsLengthAndNullsTheirBit)
{
    // Visual FoxPro: a V value shorter than the field keeps its length in the
    // last byte and sets its bit in _NullFlags; .NULL. sets the null bit.
    DbfBuilder b(0x30, {{"APELIDO", 'V', 8, 0, 0x02}, {"_NullFlags", '0', 1, 0, 0x05}});
    // Both fields start as zero bytes.
    b.Record({QByteArray(8, '\0'), QByteArray(1, '\0')});
    QTemporaryDir dir;
    WriteFile(dir.filePath("v.dbf"), b.Bytes());
    CliResult r = RunCli({"dbf", "set", dir.filePath("v.dbf"), "1", "APELIDO=Zeca"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The changed record is printed as its number, its deletion mark (a blank) and its field text,
    // separated by tabs.
    EXPECT_EQ(r.out, "1\t \tZeca\n");
    const QByteArray bytes = ReadFile(dir.filePath("v.dbf"));
    // The header is 32 + 2 × 32 + 1 + 263 = 360 bytes. The record starts there, APELIDO is at
    // bytes 1 to 8 and _NullFlags at byte 9.
    const int recordAt = b.HeaderLength();
    // "Zeca" is 4 bytes in an 8-byte field, so zeros follow and the last byte holds 4.
    EXPECT_EQ(bytes.mid(recordAt + 1, 8), QByteArray("Zeca\0\0\0\x04", 8));
    EXPECT_EQ(uchar(bytes.at(recordAt + 9)), 0x01); // length bit 0, null bit 1 clear
    // The .NULL. text is read back as .NULL.
    r = RunCli({"dbf", "set", dir.filePath("v.dbf"), "1", "APELIDO=.NULL."});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "1\t \t.NULL.\n");
}

// ---- with the real Harbour ----

struct HarbourRun
{
    // Stays -1 when the program does not finish within the limit or does not exit normally.
    int code = -1;
    QString out;
};

// The Harbour program tabelas is built once per suite. Each test gets its own directory with fresh
// tables that the program's make command writes.
class HarbourTables : public testing::Test
{
protected:
    // Without Harbour this returns quietly and SetUp skips every test. A failed build keeps its
    // log, so each test fails in SetUp with that log.
    static void SetUpTestSuite()
    {
        const QString bin = RealHarbourBin();
        if (bin.isEmpty())
            return;
        // Allocated on the heap so it outlives each test and is removed only in TearDownTestSuite.
        s_dir = new QTemporaryDir;
        QFile::copy(QStringLiteral(VORN_SOURCE_DIR "/tests/table/harbour/tabelas.prg"), s_dir->filePath("tabelas.prg"));
        QProcess hbmk2;
        hbmk2.setProcessChannelMode(QProcess::MergedChannels);
        hbmk2.setWorkingDirectory(s_dir->path());
        hbmk2.start(bin + "/hbmk2", {"tabelas.prg", "-w3", "-es2", "-q0", "-otabelas"});
        // s_program is set only on success, so an empty s_program means the build failed.
        if (hbmk2.waitForFinished(180000) && hbmk2.exitCode() == 0)
            s_program = s_dir->filePath("tabelas");
        else
            s_buildLog = QString::fromLocal8Bit(hbmk2.readAll());
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    // The order matters: skip without Harbour, fail if the build failed, and only then make tables
    // in this test's own m_dir.
    void SetUp() override
    {
        if (RealHarbourBin().isEmpty())
            GTEST_SKIP() << "no Harbour compiler (VORN_HARBOUR_PREFIX names one; tools/setup-harbour builds one)";
        ASSERT_FALSE(s_program.isEmpty()) << s_buildLog.toStdString();
        ASSERT_EQ(Harbour({"make", m_dir.path()}).code, 0);
    }
    QString Table(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // The code stays -1 on a timeout or an abnormal exit. The output is read either way so that
    // failures can show it.
    static HarbourRun Harbour(const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(s_program, args);
        HarbourRun r;
        if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit)
            r.code = p.exitCode();
        r.out = QString::fromLatin1(p.readAll());
        return r;
    }
    // A Harbour program started and left running once it printed `ready`.
    static std::unique_ptr<QProcess> Start(const QStringList &args, const QString &ready)
    {
        // The process is returned still running. The caller waits for it to finish or lets the
        // unique_ptr destroy it.
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(s_program, args);
        QByteArray seen;
        // Output is collected until `ready` appears, because the word can arrive split across
        // reads. The loop stops after 30 seconds with no new output.
        while (!seen.contains(ready.toLatin1()) && p->waitForReadyRead(30000))
            seen += p->readAll();
        // Only an EXPECT, so the process is returned even when `ready` never appeared.
        EXPECT_TRUE(seen.contains(ready.toLatin1())) << seen.toStdString();
        return p;
    }
    // The program's dump command prints a record count followed by one line per record, as the
    // given driver reads them.
    static QString Dump(const QString &table, const char *driver)
    {
        const HarbourRun r = Harbour({"dump", table, QString::fromLatin1(driver)});
        EXPECT_EQ(r.code, 0) << r.out.toStdString();
        return r.out;
    }

    // A member, so each test object gets a fresh directory with its own tables.
    QTemporaryDir m_dir;
    // inline static members need no definition outside the class.
    static inline QTemporaryDir *s_dir = nullptr;
    static inline QString s_program;
    static inline QString s_buildLog;
};

struct DriverCase
{
    // A table file name inside m_dir.
    const char *Table;
    // The driver name passed to the Harbour program when it reads the table.
    const char *Driver;
};

class HarbourDriverTest : public HarbourTables, public testing::WithParamInterface<DriverCase>
{
};

// Record 2 is set field by field, including a memo longer than 512 bytes. Then a record is
// appended, record 1 is deleted, recalled and deleted again, and record 3's memo is emptied. The
// table is then read back by Harbour with its own driver.
TEST_P(HarbourDriverTest, EditsReadBackByHarbour)
{
    const QString table = Table(GetParam().Table);
    // 8 + 2 + 8 + 600 = 618 characters, including a CR LF pair.
    const QString memo = "primeira\r\nsegunda " + QString(600, u'x');
    CliResult r = RunCli({"dbf", "set", table, "2", "NOME=JOSE DA SILVA", "VALOR=-12.5", "QTD=77", "NASCEU=31/12/1999",
                          "ATIVO=.T.", "OBS=" + memo});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = RunCli({"dbf", "append", table, "NOME=NOVO", "VALOR=0.01", "NASCEU=20240229", "OBS=m"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The appended record is number 4, so the tables start with three. Fields not given print as
    // empty, and NASCEU given as 20240229 prints as 29/02/2024.
    EXPECT_TRUE(r.out.startsWith("4\t \tNOVO\t0.01\t\t29/02/2024\t\tm\n")) << r.out.toStdString();
    r = RunCli({"dbf", "delete", table, "1"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A memo emptied and one replaced by a shorter one.
    ASSERT_EQ(RunCli({"dbf", "set", table, "3", "OBS="}).code, 0);
    ASSERT_EQ(RunCli({"dbf", "recall", table, "1"}).code, 0);
    ASSERT_EQ(RunCli({"dbf", "delete", table, "1"}).code, 0);
    // Harbour's dump shows the memo's CR LF as the escaped text \r\n.
    const QString shown = "primeira\\r\\nsegunda " + QString(600, u'x');
    // Record 1 ends deleted. The appended record has QTD 0 and ATIVO .F. where no value was given.
    EXPECT_EQ(Dump(table, GetParam().Driver),
              "count 4\n"
              "1 * NOME=\"NOME1               \" VALOR=10.50 QTD=1 NASCEU=20000101 ATIVO=.T. OBS=\"memo 1\"\n"
              "2   NOME=\"JOSE DA SILVA       \" VALOR=-12.50 QTD=77 NASCEU=19991231 ATIVO=.T. OBS=\""
                  + shown + "\"\n"
              "3   NOME=\"NOME3               \" VALOR=31.50 QTD=3 NASCEU=20000103 ATIVO=.T. OBS=\"\"\n"
              "4   NOME=\"NOVO                \" VALOR=0.01 QTD=0 NASCEU=20240229 ATIVO=.F. OBS=\"m\"\n");
}

// A record locked by a running Harbour program is refused at once when not waiting. When waiting,
// it is written once the lock is let go, on top of what the program wrote.
TEST_P(HarbourDriverTest, LockedRecordWaitedForAndNoUpdateLost)
{
    const QString table = Table(GetParam().Table);
    // The program locks record 2, writes its NOME and keeps the lock.
    std::unique_ptr<QProcess> holder = Start({"hold", table, GetParam().Driver, "2", "3", "NOME", "DO HARBOUR"}, "locked");
    // Not waiting: refused, nothing written.
    CliResult r = RunCli({"dbf", "set", table, "2", "QTD=99", "--wait", "0"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("bloqueado")) << r.err.toStdString();
    // Waiting: written once the program lets go, over what it wrote.
    r = RunCli({"dbf", "set", table, "2", "QTD=98", "--wait", "60"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // NOME shows the program's value with QTD 98. The write was made on the record as the program
    // left it, so its NOME was not lost.
    EXPECT_TRUE(r.out.startsWith("2\t \tDO HARBOUR\t21.00\t98\t")) << r.out.toStdString();
    ASSERT_TRUE(holder->waitForFinished(30000));
    // The program prints `released` once it has let the lock go.
    EXPECT_TRUE(holder->readAll().contains("released"));
    EXPECT_TRUE(Dump(table, GetParam().Driver).contains("2   NOME=\"DO HARBOUR          \" VALOR=21.00 QTD=98 "));
}

// The Harbour program appends 600 records while the CLI appends 20 with waiting, and every append
// by either must appear exactly once.
TEST_P(HarbourDriverTest, AppendsOfBothKept)
{
    const QString table = Table(GetParam().Table);
    std::unique_ptr<QProcess> appender = Start({"append", table, GetParam().Driver, "600"}, "open");
    for (int i = 1; i <= 20; ++i) {
        const CliResult r = RunCli({"dbf", "append", table, QStringLiteral("NOME=VORN%1").arg(i), "--wait", "60"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    ASSERT_TRUE(appender->waitForFinished(60000));
    EXPECT_FALSE(appender->readAll().contains("neterr"));
    const QString dump = Dump(table, GetParam().Driver);
    // 3 starting records + 600 from Harbour + 20 from here = 623.
    EXPECT_TRUE(dump.startsWith("count 623\n")) << dump.left(200).toStdString();
    for (int i = 1; i <= 600; ++i)
        EXPECT_EQ(dump.count(QStringLiteral("NOME=\"HB%1 ").arg(i)), 1) << i;
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(dump.count(QStringLiteral("NOME=\"VORN%1 ").arg(i)), 1) << i;
    // verifycdx prints 10 lines: five tag walks, then the same five from a fresh build. The first
    // five are compared with the last five.
    if (table.endsWith("cdx.dbf")) {
        // Both kept the production index: each tag as a fresh INDEX ON makes it.
        const HarbourRun r = Harbour({"verifycdx", table});
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 10) << r.out.toStdString();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(lines.at(i), lines.at(i + 5)) << i;
    }
}

// While a Harbour program holds the table exclusively, a set is refused and the file's bytes stay
// unchanged after the program exits.
TEST_P(HarbourDriverTest, ExclusiveTableRefused)
{
    const QString table = Table(GetParam().Table);
    const QByteArray before = ReadFile(table);
    std::unique_ptr<QProcess> holder = Start({"exclusive", table, GetParam().Driver, "2"}, "open");
    const CliResult r = RunCli({"dbf", "set", table, "1", "QTD=5"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("exclusivo")) << r.err.toStdString();
    ASSERT_TRUE(holder->waitForFinished(30000));
    EXPECT_EQ(ReadFile(table), before);
}

// cdx.dbf has a production index: DBFCDX locks its records elsewhere then,
// and every change here keeps the index while the program keeps it too.
INSTANTIATE_TEST_SUITE_P(Drivers, HarbourDriverTest,
                         testing::Values(DriverCase{"ntx.dbf", "DBFNTX"}, DriverCase{"fpt.dbf", "DBFCDX"},
                                         DriverCase{"cdx.dbf", "DBFCDX"}),
                         [](const testing::TestParamInfo<DriverCase> &info) {
                             // The part before the dot in the file name becomes the instance name:
                             // ntx, fpt or cdx.
                             return QString::fromLatin1(info.param.Table).section(u'.', 0, 0).toStdString();
                         });

// The I, B, Y, T and memo fields of vfp.dbf are written here and read back by Harbour through
// DBFCDX.
TEST_F(HarbourTables, VisualFoxProFieldsReadBackByHarbour)
{
    const QString table = Table("vfp.dbf");
    CliResult r = RunCli({"dbf", "set", table, "1", "ID=-5", "PESO=2.25", "PRECO=1234.5678",
                          "QUANDO=01/03/2021 10:20:30", "NOTA=nova nota"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = RunCli({"dbf", "append", table, "ID=8", "PRECO=-0.5"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The appended record has zeros for PESO and QUANDO and an empty NOTA, since neither was
    // given.
    EXPECT_EQ(Dump(table, "DBFCDX"),
              "count 2\n"
              "1   ID=-5 PESO=2.25 PRECO=1234.5678 QUANDO=20210301102030000 NOTA=\"nova nota\"\n"
              "2   ID=8 PESO=0.00 PRECO=-0.5000 QUANDO=00000000000000000 NOTA=\"\"\n");
}

} // namespace

namespace {

// The six NTX indexes of ntx.dbf in m_dir. Each NTX change here names all of them so that none
// falls out of step.
const QStringList kNtxIndexes = {"nome.ntx", "valor.ntx", "nasceu.ntx", "ativos.ntx", "recentes.ntx", "inverso.ntx"};

class HarbourIndexTest : public HarbourTables
{
protected:
    // One "--index <path>" pair per file in kNtxIndexes.
    QStringList IndexArgs() const
    {
        QStringList args;
        for (const QString &i : kNtxIndexes)
            args << "--index" << m_dir.filePath(i);
        return args;
    }
    // Each index's order, ordKeyCount() and dbSeek against a fresh INDEX ON.
    void ExpectIndexesRight()
    {
        QStringList args{"verify", Table("ntx.dbf")};
        for (const QString &i : kNtxIndexes)
            args << m_dir.filePath(i);
        const HarbourRun r = Harbour(args);
        ASSERT_EQ(r.code, 0) << r.out.toStdString();
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2 * kNtxIndexes.size()) << r.out.toStdString();
        for (int i = 0; i < kNtxIndexes.size(); ++i) {
            EXPECT_EQ(lines.at(i), lines.at(i + kNtxIndexes.size())) << kNtxIndexes.at(i).toStdString();
            EXPECT_TRUE(lines.at(i).endsWith("seek=ok")) << kNtxIndexes.at(i).toStdString();
        }
        // Each one is this table's as the table tab tells it (a FOR
        // condition, a descending key and numbers and dates included).
        TDbfTable table;
        QString error;
        ASSERT_TRUE(table.Open(Table("ntx.dbf"), &error)) << error.toStdString();
        for (const QString &i : kNtxIndexes) {
            TNtxIndex index;
            ASSERT_TRUE(index.Open(m_dir.filePath(i), table, false, &error)) << error.toStdString();
            EXPECT_TRUE(index.Describes(table, &error)) << i.toStdString() << ": " << error.toStdString();
        }
    }
};

// 400 Harbour appends are followed by sets, appends and a delete, each made with all six indexes
// named. Every index must then match a fresh build, and seeks and a descending browse are checked.
TEST_F(HarbourIndexTest, KeysKeptRightThroughEditsAppendsAndDeletes)
{
    const QString table = Table("ntx.dbf");
    // Enough records for trees of more than one level, appended by Harbour
    // without the indexes: the first change here writes them whole.
    ASSERT_EQ(Harbour({"append", table, "DBFNTX", "400"}).code, 0);
    const QStringList index = IndexArgs();
    struct Change
    {
        QStringList Args;
    } changes[] = {
        {{"set", table, "2", "NOME=aaa", "VALOR=-5.25", "NASCEU=01/01/2030", "ATIVO=.T."}},
        {{"set", table, "100", "QTD=3", "ATIVO=.T.", "NOME=NOME1"}},          // a key equal to another's
        {{"append", table, "NOME=ZEBRA", "VALOR=99999.99", "NASCEU=29/02/1996", "ATIVO=.T."}},
        {{"append", table}},                                                  // blank keys
        {{"delete", table, "3"}},                                             // leaves the FOR condition
        {{"set", table, "1", "OBS=só o memo"}},                               // no key moves
    };
    for (const Change &c : changes) {
        const CliResult r = RunCli(QStringList{"dbf"} + c.Args + index);
        ASSERT_EQ(r.code, 0) << c.Args.join(' ').toStdString() << "\n" << r.err.toStdString();
    }
    ExpectIndexesRight();
    // Sought here as Harbour seeks: text, number and date keys.
    CliResult r = RunCli({"dbf", "seek", table, "--tag", "nome", "AAA"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("2\t \taaa\t-5.25\t")) << r.out.toStdString();
    // 99999.99 belongs only to the ZEBRA record, number 404.
    r = RunCli({"dbf", "seek", table, "--tag", "valor", "99999.99"});
    EXPECT_TRUE(r.out.startsWith("404\t \tZEBRA\t")) << r.out.toStdString();
    // The same seek by naming the index file instead of a tag.
    r = RunCli({"dbf", "seek", table, "--index", m_dir.filePath("nasceu.ntx"), "29/02/1996"});
    EXPECT_TRUE(r.out.startsWith("404\t")) << r.out.toStdString();
    // A key that is absent gives exit code 1 and no output.
    r = RunCli({"dbf", "seek", table, "--tag", "nome", "NADA DISSO"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    // Browsed in a descending index's order.
    r = RunCli({"dbf", table, "--records", "1", "2", "--tag", "recentes"});
    // Record 2 comes first in the descending recentes order.
    EXPECT_TRUE(r.out.startsWith("2\t \taaa\t")) << r.out.toStdString();
}

// Each case names an index that cannot be kept. The set must exit 1 with its reason, and neither
// the table nor the index may change.
TEST_F(HarbourIndexTest, IndexesThatCannotBeKeptRefuseTheChange)
{
    const QString table = Table("ntx.dbf");
    QTemporaryDir other;
    // A damaged page: the root claims more keys than a page holds.
    QByteArray damaged = ReadFile(m_dir.filePath("nome.ntx"));
    // The little-endian offset of the root page is read from byte 4 of the NTX header.
    const quint32 root = qFromLittleEndian<quint32>(damaged.constData() + 4);
    // The page's first two bytes become 0x7FFF, a key count of 32767.
    damaged[root] = char(0xFF);
    damaged[root + 1] = char(0x7F);
    WriteFile(m_dir.filePath("danificado.ntx"), damaged);
    struct Case
    {
        const char *Title;
        QString Table;
        QString Index;
        const char *Why;
    } cases[] = {
        {"a key of a function not worked out here", table, m_dir.filePath("estranho.ntx"), "TRANSFORM"},
        {"the index of another table", Table("vfp.dbf"), m_dir.filePath("nome.ntx"), "NOME"},
        {"a damaged page", table, m_dir.filePath("danificado.ntx"), "danificado"},
        {"a production CDX tag of a function not worked out here", Table("cdx2.dbf"), m_dir.filePath("cdx2.cdx"),
         "TRANSFORM"},
    };
    for (const Case &c : cases) {
        const QByteArray tableBefore = ReadFile(c.Table);
        const QByteArray indexBefore = c.Index.isEmpty() ? QByteArray() : ReadFile(c.Index);
        QStringList args{"dbf", "set", c.Table, "1", "QTD=7"};
        // vfp.dbf has no QTD field, so its case sets ID instead.
        if (c.Table.endsWith("vfp.dbf"))
            args = QStringList{"dbf", "set", c.Table, "1", "ID=9"};
        // Only NTX files are passed with --index. The cdx2 case names no index on the command
        // line.
        if (c.Index.endsWith(".ntx"))
            args << "--index" << c.Index;
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.code, 1) << c.Title;
        // Case-insensitive, so the reason's wording may differ in case.
        EXPECT_TRUE(r.err.contains(QLatin1String(c.Why), Qt::CaseInsensitive)) << c.Title << ": " << r.err.toStdString();
        EXPECT_EQ(ReadFile(c.Table), tableBefore) << c.Title;
        if (!c.Index.isEmpty()) {
            EXPECT_EQ(ReadFile(c.Index), indexBefore) << c.Title;
        }
    }
}

} // namespace

namespace {

// The program opens the table and nome.ntx and waits. Record 3 is given the key aaa here, after
// which the program must find record 3 and walk 3,1,2.
TEST_F(HarbourIndexTest, AProgramWithTheIndexOpenSeesTheNewKeys)
{
    // The program has the table and its index open (and has read the index)
    // while a key changes here; afterwards it seeks the new key in the same
    // opening and walks the order: the rewritten tree, not its old pages.
    const QString table = Table("ntx.dbf");
    // The program's output must report seek 3, count 3 and the order 3,1,2 once the key has
    // changed.
    std::unique_ptr<QProcess> watcher = Start({"watch", table, m_dir.filePath("nome.ntx"), "2", "AAA"}, "open");
    const CliResult r = RunCli({"dbf", "set", table, "3", "NOME=aaa", "--index", m_dir.filePath("nome.ntx")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_TRUE(watcher->waitForFinished(30000));
    const QString out = QString::fromLatin1(watcher->readAll());
    EXPECT_TRUE(out.contains("seek 3 count 3 order 3,1,2")) << out.toStdString();
}

} // namespace

namespace {

// After 300 Harbour appends, each production CDX tag browsed here must give Harbour's count and
// order. Text, number and date keys are then sought.
TEST_F(HarbourIndexTest, ProductionCdxTagsBrowsedAndSoughtAsHarbourOrdersThem)
{
    // Harbour appends with the production CDX open, so its tags hold
    // trees of more than one page; each tag's order here is Harbour's.
    const QString table = Table("cdx.dbf");
    // 3 + 300 = 303 records.
    ASSERT_EQ(Harbour({"append", table, "DBFCDX", "300"}).code, 0);
    const HarbourRun tags = Harbour({"tags", table});
    ASSERT_EQ(tags.code, 0) << tags.out.toStdString();
    const QStringList lines = tags.out.split(u'\n', Qt::SkipEmptyParts);
    // One line per tag: its name, its key count and its order, separated by spaces.
    ASSERT_EQ(lines.size(), 5) << tags.out.toStdString();
    const CliResult listed = RunCli({"dbf", table, "--tags"});
    // Tags are listed by name with key, FOR condition and direction, tab-separated. Only ATIVOS
    // has a FOR.
    EXPECT_EQ(listed.out,
              "ATIVOS\tUpper( FIELD->NOME )\tFIELD->ATIVO\tascending\n"
              "NASCEU\tFIELD->NASCEU\t\tascending\n"
              "NOME\tFIELD->NOME\t\tascending\n"
              "RECENTES\tFIELD->QTD\t\tdescending\n"
              "VALOR\tFIELD->VALOR\t\tascending\n");
    for (const QString &line : lines) {
        const QStringList parts = line.split(u' ');
        ASSERT_EQ(parts.size(), 3) << line.toStdString();
        // --records with no numbers prints every record in the tag's order, one record number per
        // line first.
        const CliResult r = RunCli({"dbf", table, "--records", "--tag", parts.at(0)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        QStringList order;
        for (const QString &record : r.out.split(u'\n', Qt::SkipEmptyParts))
            order << record.section(u'\t', 0, 0);
        // The count of records printed must equal Harbour's key count for the tag, which for
        // ATIVOS is fewer than 303.
        EXPECT_EQ(QString::number(order.size()), parts.at(1)) << parts.at(0).toStdString();
        EXPECT_EQ(order.join(u','), parts.at(2)) << parts.at(0).toStdString();
    }
    // Text, number and date keys sought.
    struct Seek
    {
        const char *Tag, *Key, *Recno;
    } seeks[] = {{"NOME", "NOME2", "2"}, {"VALOR", "31.5", "3"}, {"NASCEU", "02/01/2000", "2"}, {"ATIVOS", "NOME3", "3"}};
    for (const Seek &s : seeks) {
        const CliResult r = RunCli({"dbf", "seek", table, "--tag", s.Tag, s.Key});
        EXPECT_EQ(r.code, 0) << s.Tag << " " << r.err.toStdString();
        EXPECT_EQ(r.out.section(u'\t', 0, 0), QLatin1String(s.Recno)) << s.Tag;
    }
    EXPECT_EQ(RunCli({"dbf", "seek", table, "--tag", "ATIVOS", "NOME2"}).code, 1); // left out by FOR
}

// Changes are made here to a CDX that Harbour grew to 303 records. Each tag must match a fresh
// build, and must still match after Harbour adds 40 keys to the trees written here.
TEST_F(HarbourIndexTest, ProductionCdxKeptRightThroughEditsAppendsAndDeletes)
{
    const QString table = Table("cdx.dbf");
    ASSERT_EQ(Harbour({"append", table, "DBFCDX", "300"}).code, 0);
    const QStringList changes[] = {
        {"set", table, "2", "NOME=aaa", "VALOR=-5.25", "NASCEU=01/01/2030", "ATIVO=.T.", "QTD=9"},
        {"append", table, "NOME=ZEBRA", "VALOR=99999.99", "NASCEU=29/02/1996", "ATIVO=.T.", "QTD=3"},
        {"append", table},
        {"delete", table, "3"},
        {"set", table, "150", "NOME=NOME1", "QTD=1"}, // a key equal to another's
    };
    // The production index is not named on the command line. The CDX is kept without --index.
    for (const QStringList &c : changes) {
        const CliResult r = RunCli(QStringList{"dbf"} + c);
        ASSERT_EQ(r.code, 0) << c.join(' ').toStdString() << "\n" << r.err.toStdString();
    }
    // Every tag as a fresh INDEX ON makes it, and then again after Harbour
    // itself has added keys to the trees written here.
    for (int round = 0; round < 2; ++round) {
        const HarbourRun r = Harbour({"verifycdx", table});
        ASSERT_EQ(r.code, 0) << r.out.toStdString();
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 10) << r.out.toStdString();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(lines.at(i), lines.at(i + 5)) << "round " << round << " tag " << i;
            EXPECT_TRUE(lines.at(i).endsWith("seek=ok")) << "round " << round << " tag " << i;
        }
        ASSERT_EQ(Harbour({"append", table, "DBFCDX", "40"}).code, 0);
    }
}

} // namespace

namespace {

// Records 1 Ana 30, 2 bia 41 (deleted), 3 Caio 7 and 4 Dora 55. The filter is applied to deleted
// records too unless it names Deleted().
TEST(DbfCommand, RecordsFilteredByAnExpression)
{
    QTemporaryDir dir;
    DbfBuilder b(0x03, {{"NOME", 'C', 10}, {"IDADE", 'N', 3}, {"NASCEU", 'D', 8}});
    b.Record({"Ana", "30", "19950101"}).Record({"bia", "41", "19840202"}, true).Record({"Caio", "7", "20180303"})
        .Record({"Dora", "55", "19700404"});
    const QString file = WriteFile(dir.filePath("t.dbf"), b.Bytes());
    struct Case
    {
        QStringList Args;
        QString Recnos; // the records printed
        int Code = 0;
    } cases[] = {
        {{"--filter", "IDADE > 20 .AND. !Deleted()"}, "1,4"},
        {{"--filter", "Upper(Left(NOME, 1)) $ \"BD\""}, "2,4"},
        {{"--filter", "DToS(NASCEU) < \"1990\"", "2", "1"}, "4"},
        {{"--filter", "IDADE >"}, "", 1},
        {{"--filter", "NOME"}, "", 1}, // not logical
    };
    for (const Case &c : cases) {
        QStringList args{"dbf", file, "--records"};
        // The four-argument case has its two numbers placed right after --records, with the filter
        // after them.
        if (c.Args.size() == 4)
            args << c.Args.at(2) << c.Args.at(3) << c.Args.at(0) << c.Args.at(1);
        else
            args << c.Args;
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.code, c.Code) << args.join(' ').toStdString() << r.err.toStdString();
        QStringList recnos;
        for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts))
            recnos << line.section(u'\t', 0, 0);
        EXPECT_EQ(recnos.join(u','), c.Recnos) << args.join(' ').toStdString();
        // A filter that does not parse, or is not logical, prints no records and reports "Filtro
        // inválido".
        if (c.Code) {
            EXPECT_TRUE(r.err.contains("Filtro inválido")) << r.err.toStdString();
        }
    }
}

} // namespace

namespace {

// A table with a comma in a name, a memo with CR LF and quotes, a deleted record and an all-blank
// record is exported as CSV and as JSON.
TEST(DbfCommand, ExportAsCsvAndJson)
{
    QTemporaryDir dir;
    QVector<int> blocks;
    // The memo is a single block: its text is far under 512 bytes.
    const QByteArray dbt = Dbt3({"linha 1\r\nlinha \"2\""}, blocks);
    DbfBuilder b(0x83, {{"NOME", 'C', 12}, {"IDADE", 'N', 5, 1}, {"NASCEU", 'D', 8}, {"ATIVO", 'L', 1}, {"OBS", 'M', 10}});
    b.Record({"Silva, Ana", "30.5", "19950101", "T", QByteArray::number(blocks[0])})
        .Record({"apagado", "1", "", "F", ""}, true)
        .Record({"Caio", "", "", "", ""});
    WriteFile(dir.filePath("t.dbt"), dbt);
    const QString file = WriteFile(dir.filePath("t.dbf"), b.Bytes());

    CliResult r = RunCli({"dbf", "export", file, "--csv"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The deleted record is left out. Values with a comma, a quote or a line break are quoted,
    // with inner quotes doubled. Blank fields are empty, dates are DD/MM/YYYY and logicals are .T.
    EXPECT_EQ(r.out, "NOME,IDADE,NASCEU,ATIVO,OBS\r\n"
                     "\"Silva, Ana\",30.5,01/01/1995,.T.,\"linha 1\r\nlinha \"\"2\"\"\"\r\n"
                     "Caio,,,,\r\n");
    // With --all there are four rows including the header, and the memo's own CR LF adds a fifth
    // line break.
    EXPECT_EQ(RunCli({"dbf", "export", file, "--csv", "--all"}).out.count("\r\n"), 5); // the deleted one too

    const QString json = dir.filePath("t.json");
    // Only record 1 passes IDADE > 10: Caio's IDADE is blank and the deleted record is left out by
    // default.
    r = RunCli({"dbf", "export", file, "--json", "-o", json, "--filter", "IDADE > 10"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(ReadFile(json), &parseError);
    ASSERT_EQ(parseError.error, QJsonParseError::NoError) << ReadFile(json).toStdString();
    ASSERT_EQ(doc.array().size(), 1);
    const QJsonObject first = doc.array().at(0).toObject();
    EXPECT_EQ(first.value("NOME").toString(), "Silva, Ana");
    EXPECT_EQ(first.value("IDADE").toDouble(), 30.5);
    // JSON dates are yyyy-MM-dd, unlike the CSV's DD/MM/YYYY.
    EXPECT_EQ(first.value("NASCEU").toString(), "1995-01-01");
    EXPECT_EQ(first.value("ATIVO").toBool(), true);
    EXPECT_EQ(first.value("OBS").toString(), "linha 1\r\nlinha \"2\"");

    // A bad filter: nothing written.
    EXPECT_EQ(RunCli({"dbf", "export", file, "--json", "-o", dir.filePath("nada.json"), "--filter", "IDADE >"}).code, 1);
    // A bad filter fails before the output file is created.
    EXPECT_FALSE(QFile::exists(dir.filePath("nada.json")));
}

} // namespace

namespace {

// Pack is refused while a program has the table open. Otherwise it keeps backups of the table and
// memo file and drops the deleted records, leaving every NTX index and the production CDX right.
TEST_F(HarbourIndexTest, PackTakesOutTheDeletedAndRebuildsTheIndexes)
{
    const QString ntx = Table("ntx.dbf");
    const QString cdx = Table("cdx.dbf");
    // 3 + 60 = 63 records each. With four deleted, 59 remain.
    ASSERT_EQ(Harbour({"append", ntx, "DBFNTX", "60"}).code, 0);
    ASSERT_EQ(Harbour({"append", cdx, "DBFCDX", "60"}).code, 0);
    for (const QString &table : {ntx, cdx})
        for (const char *recno : {"2", "10", "40", "63"})
            ASSERT_EQ(RunCli({"dbf", "delete", table, recno}).code, 0);
    const QByteArray before = ReadFile(ntx);
    const QByteArray memoBefore = ReadFile(Table("ntx.dbt"));
    ASSERT_FALSE(memoBefore.isEmpty());

    // Refused while a program has the table open, nothing written.
    {
        std::unique_ptr<QProcess> watcher = Start({"watch", ntx, m_dir.filePath("nome.ntx"), "2", "X"}, "open");
        const CliResult r = RunCli(QStringList{"dbf", "pack", ntx} + IndexArgs());
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("outro programa")) << r.err.toStdString();
        ASSERT_TRUE(watcher->waitForFinished(30000));
        EXPECT_EQ(ReadFile(ntx), before);
        // A refused pack leaves no .bak behind.
        EXPECT_FALSE(QFile::exists(Table("ntx.bak")));
    }

    CliResult r = RunCli(QStringList{"dbf", "pack", ntx} + IndexArgs());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Pack prints how many records remain.
    EXPECT_EQ(r.out, "59\n");
    // The .bak holds the table as it was before the pack. The memo file gets its own .dbt.bak.
    EXPECT_EQ(ReadFile(Table("ntx.bak")), before);
    EXPECT_EQ(ReadFile(Table("ntx.dbt.bak")), memoBefore);
    const QString dump = Dump(ntx, "DBFNTX");
    EXPECT_TRUE(dump.startsWith("count 59\n")) << dump.left(100).toStdString();
    EXPECT_FALSE(dump.contains(" * ")) << dump.toStdString();
    ExpectIndexesRight();

    // No index arguments here: the production CDX is kept along with the table.
    r = RunCli({"dbf", "pack", cdx});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "59\n");
    const HarbourRun verify = Harbour({"verifycdx", cdx});
    const QStringList lines = verify.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10) << verify.out.toStdString();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines.at(i), lines.at(i + 5)) << i;
        EXPECT_TRUE(lines.at(i).endsWith("seek=ok")) << i;
    }
    // A second pack keeps the first backup.
    EXPECT_EQ(RunCli({"dbf", "pack", ntx}).code, 1);
}

} // namespace

namespace {

// Zap without --yes deletes nothing. With it, zap backs up the table and leaves an empty table
// whose production CDX Harbour can read and append to.
TEST_F(HarbourIndexTest, ZapOnlyWhenAnsweredYes)
{
    const QString cdx = Table("cdx.dbf");
    const QByteArray before = ReadFile(cdx);
    CliResult r = RunCli({"dbf", "zap", cdx});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Nada foi apagado")) << r.err.toStdString();
    EXPECT_EQ(ReadFile(cdx), before);
    // --yes is given before the dbf command.
    r = RunCli({"--yes", "dbf", "zap", cdx});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ReadFile(Table("cdx.bak")), before);
    EXPECT_TRUE(Dump(cdx, "DBFCDX").startsWith("count 0\n"));
    const HarbourRun verify = Harbour({"verifycdx", cdx});
    // All ten lines report zero keys and seek=ok: five walks and five fresh builds of the empty
    // table.
    EXPECT_EQ(verify.out.count("tag 0  seek=ok"), 10) << verify.out.toStdString();
    // Harbour appends to the emptied table and its index.
    ASSERT_EQ(Harbour({"append", cdx, "DBFCDX", "5"}).code, 0);
    // After zap, Harbour's five appends are records 1 to 5, so HB3 is record 3.
    EXPECT_EQ(RunCli({"dbf", "seek", cdx, "--tag", "NOME", "HB3"}).out.section(u'\t', 0, 0), "3");
}

} // namespace

namespace {

// The three records are exported, one row with a comma, doubled quotes and a line break is added,
// and the file is imported back. The production index must match a fresh build, and a bad CSV must
// leave the table unchanged.
TEST_F(HarbourIndexTest, CsvExportedAndImportedBackWithTheIndexKept)
{
    const QString cdx = Table("cdx.dbf");
    const QString csv = m_dir.filePath("cdx.csv");
    ASSERT_EQ(RunCli({"dbf", "export", cdx, "--csv", "-o", csv}).code, 0);
    // Rows of its own: a comma, a quote and a line break inside values.
    QByteArray more = ReadFile(csv);
    more += "\"Silva, \"\"Zé\"\"\",12.5,7,31/12/1999,.T.,\"duas\r\nlinhas\"\r\n";
    WriteFile(csv, more);
    CliResult r = RunCli({"dbf", "import", cdx, csv});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The three exported rows plus the new one make four imported, so the table now has 3 + 4 = 7
    // records.
    EXPECT_EQ(r.out, "4\n");
    r = RunCli({"dbf", cdx, "--records", "7"});
    // VALOR 12.5 shows as 12.50, and the memo's CR LF shows escaped.
    EXPECT_EQ(r.out, "7\t \tSilva, \"Zé\"\t12.50\t7\t31/12/1999\t.T.\tduas\\r\\nlinhas\n");
    const HarbourRun verify = Harbour({"verifycdx", cdx});
    const QStringList lines = verify.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10) << verify.out.toStdString();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines.at(i), lines.at(i + 5)) << i;

    // A value that does not fit its field: nothing imported.
    const QByteArray before = ReadFile(cdx);
    WriteFile(csv, "NOME,QTD\r\nA,1\r\nB,xx\r\n");
    r = RunCli({"dbf", "import", cdx, csv});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("linha 3")) << r.err.toStdString();
    EXPECT_EQ(ReadFile(cdx), before);
    // A header whose quote is never closed is refused the same way.
    WriteFile(csv, "NOME,\"QTD\r\nA,1\r\n");
    EXPECT_EQ(RunCli({"dbf", "import", cdx, csv}).code, 1);
    EXPECT_EQ(ReadFile(cdx), before);
}

} // namespace

namespace {

// ---- a change killed between any two of its writes ----

struct CrashCase
{
    const char *Title;
    const char *Table;
    const char *Driver;
    QStringList Change; // `vorn dbf` arguments; TABLE stands for the table
};

void PrintTo(const CrashCase &c, std::ostream *os) { *os << c.Title; }

// Each change runs in its own process, killed before its first write, then before its second, and
// so on. After each kill, the records and every index must read as a whole old or new state.
class HarbourCrashTest : public HarbourIndexTest, public testing::WithParamInterface<CrashCase>
{
protected:
    // The driver decides both the verify command and whether NTX files are passed.
    bool Ntx() const { return QByteArray(GetParam().Driver) == "DBFNTX"; }
    // The table as a Harbour program reads it: every record, then each
    // index's walk (order, ordKeyCount(), dbSeek) and a fresh INDEX ON's.
    struct Seen
    {
        QString Records;
        QStringList Walks, Fresh;
    };
    // The first half of the verify output is the walks and the second half the fresh builds, as
    // ExpectIndexesRight splits them.
    Seen Read()
    {
        const QString table = Table(GetParam().Table);
        Seen s;
        HarbourRun r = Harbour({"dump", table, GetParam().Driver});
        EXPECT_EQ(r.code, 0) << r.out.toStdString();
        s.Records = r.out;
        QStringList args{Ntx() ? "verify" : "verifycdx", table};
        if (Ntx())
            for (const QString &i : kNtxIndexes)
                args << m_dir.filePath(i);
        r = Harbour(args);
        EXPECT_EQ(r.code, 0) << r.out.toStdString();
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        const qsizetype half = lines.size() / 2;
        s.Walks = lines.mid(0, half);
        s.Fresh = lines.mid(half);
        return s;
    }
    // `vorn dbf` in a process of its own, killed before its n-th write (0: never).
    int RunKilledAt(int n, bool *killed)
    {
        QStringList args{"dbf"};
        for (const QString &a : GetParam().Change)
            args << (a == QLatin1String("TABLE") ? Table(GetParam().Table) : a);
        if (Ntx())
            args << IndexArgs();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_home.path());
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
        if (n > 0)
            env.insert("VORN_TABLE_KILL_AT", QString::number(n));
        QProcess vorn;
        vorn.setProcessEnvironment(env);
        vorn.setProcessChannelMode(QProcess::MergedChannels);
        vorn.start(QStringLiteral(VORN_BIN), args);
        EXPECT_TRUE(vorn.waitForFinished(60000));
        *killed = vorn.exitStatus() == QProcess::CrashExit;
        if (!*killed) {
            EXPECT_EQ(vorn.exitCode(), 0) << vorn.readAll().toStdString();
        }
        return vorn.exitCode();
    }
    // Each index's order as the reader here walks it (it checks every page):
    // an index whose tree is not whole fails here.
    QStringList Orders()
    {
        const QString table = Table(GetParam().Table);
        QList<QStringList> choices;
        if (Ntx()) {
            for (const QString &i : kNtxIndexes)
                choices << QStringList{"--index", m_dir.filePath(i)};
        } else {
            // For the CDX, the tags are taken from the first column of --tags.
            const CliResult tags = RunCli({"dbf", table, "--tags"});
            for (const QString &line : tags.out.split(u'\n', Qt::SkipEmptyParts))
                choices << QStringList{"--tag", line.section(u'\t', 0, 0)};
        }
        QStringList orders;
        for (const QStringList &choice : choices) {
            const CliResult r = RunCli(QStringList{"dbf", table, "--records"} + choice);
            EXPECT_EQ(r.code, 0) << choice.join(' ').toStdString() << ": " << r.err.toStdString();
            QStringList order;
            for (const QString &record : r.out.split(u'\n', Qt::SkipEmptyParts))
                order << record.section(u'\t', 0, 0);
            orders << order.join(u',');
        }
        return orders;
    }
    QTemporaryDir m_home;
};

TEST_P(HarbourCrashTest, EveryFileReadableAndRightAfterAKillBetweenTwoWrites)
{
    const QString table = Table(GetParam().Table);
    // Trees of more than one page, each index right to begin with.
    ASSERT_EQ(Harbour({"append", table, GetParam().Driver, "400"}).code, 0);
    QStringList reindex{"reindex", table, GetParam().Driver};
    if (Ntx())
        for (const QString &i : kNtxIndexes)
            reindex << m_dir.filePath(i);
    ASSERT_EQ(Harbour(reindex).code, 0);
    // Every file in the directory is saved, so that each killed run starts from the same bytes.
    QMap<QString, QByteArray> start;
    for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
        start.insert(name, ReadFile(m_dir.filePath(name)));
    auto restore = [&] {
        for (auto it = start.cbegin(); it != start.cend(); ++it)
            WriteFile(m_dir.filePath(it.key()), it.value());
    };
    const Seen before = Read();
    const QStringList ordersBefore = Orders();
    ASSERT_EQ(before.Walks, before.Fresh);
    bool killed = true;
    // A run that is never killed gives the new state that every killed run is compared with. The
    // change must alter both the records and the orders.
    RunKilledAt(0, &killed);
    ASSERT_FALSE(killed);
    const Seen after = Read();
    const QStringList ordersAfter = Orders();
    ASSERT_EQ(after.Walks, after.Fresh);
    ASSERT_NE(after.Records, before.Records);
    ASSERT_NE(ordersAfter, ordersBefore);
    int points = 0, recordNew = 0, outOfStep = 0;
    // n grows until a run finishes unkilled, which means n is past the change's last write. 2000
    // is only a cap.
    for (int n = 1; n < 2000; ++n) {
        restore();
        RunKilledAt(n, &killed);
        if (!killed)
            break;
        ++points;
        // The record old or new, whole, as Harbour reads the table.
        const HarbourRun dump = Harbour({"dump", table, GetParam().Driver});
        const bool isNew = dump.out == after.Records;
        ASSERT_TRUE(isNew || dump.out == before.Records) << "killed before write " << n << "\n" << dump.out.toStdString();
        recordNew += isNew;
        // Every index's tree whole: its old one or its new one, never new
        // before the record.
        const QStringList orders = Orders();
        ASSERT_EQ(orders.size(), ordersBefore.size()) << n;
        for (qsizetype i = 0; i < orders.size(); ++i)
            ASSERT_TRUE(orders.at(i) == ordersBefore.at(i) || (isNew && orders.at(i) == ordersAfter.at(i)))
                << "killed before write " << n << ", index " << i;
        if (isNew && orders != ordersAfter) {
            // Killed between the record and the small writes that switch
            // its indexes: the one place they are out of step (Harbour walks
            // an index whose key for the record moved wrongly, so only the
            // trees are checked here).
            ++outOfStep;
            continue;
        }
        // Otherwise Harbour finds each index right: its order, ordKeyCount()
        // and dbSeek of every key as a fresh INDEX ON.
        const Seen s = Read();
        EXPECT_EQ(s.Walks, isNew ? after.Walks : before.Walks) << "killed before write " << n;
        EXPECT_EQ(s.Fresh, isNew ? after.Fresh : before.Fresh) << "killed before write " << n;
    }
    // Points before the record and after it were met, and the indexes are
    // out of step only between the record and their switches.
    EXPECT_GT(points, 3);
    EXPECT_GT(recordNew, outOfStep);
    EXPECT_LT(recordNew, points);
    // At most one out-of-step point per index, plus one for an append's record count.
    EXPECT_LE(outOfStep, ordersBefore.size() + 1); // and an append's count
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HarbourCrashTest,
    testing::Values(
        CrashCase{"ntx_set", "ntx.dbf", "DBFNTX",
                  {"set", "TABLE", "2", "NOME=aaa", "VALOR=-5.25", "NASCEU=01/01/2030", "QTD=9", "ATIVO=.T.", "OBS=outro memo"}},
        CrashCase{"ntx_append", "ntx.dbf", "DBFNTX", {"append", "TABLE", "NOME=ZEBRA", "VALOR=1", "ATIVO=.T.", "OBS=m"}},
        CrashCase{"cdx_set", "cdx.dbf", "DBFCDX",
                  {"set", "TABLE", "2", "NOME=aaa", "VALOR=-5.25", "NASCEU=01/01/2030", "QTD=9", "ATIVO=.T.", "OBS=outro memo"}},
        CrashCase{"cdx_append", "cdx.dbf", "DBFCDX", {"append", "TABLE", "NOME=ZEBRA", "VALOR=1", "ATIVO=.T.", "OBS=m"}},
        // Leaves the FOR condition of ativos.ntx (.NOT. Deleted()).
        CrashCase{"ntx_delete", "ntx.dbf", "DBFNTX", {"delete", "TABLE", "1"}}),
    [](const testing::TestParamInfo<CrashCase> &info) { return std::string(info.param.Title); });

} // namespace

namespace {

// Record 5's NOME is changed twelve times in both tables. The index files may not grow past their
// size after the second round, and Harbour then appends into the CDX's freed pages.
TEST_F(HarbourIndexTest, IndexesStayTheirSizeThroughManyChangesAndHarbourReusesTheFreedPages)
{
    // Each change writes a tree anew: the NTX moves it back to the file's
    // start, the CDX takes the pages the last tree left free, so neither
    // grows with the count of changes; Harbour then adds keys into the
    // freed pages and every order is still a fresh INDEX ON's.
    const QString ntx = Table("ntx.dbf"), cdx = Table("cdx.dbf");
    ASSERT_EQ(Harbour({"append", ntx, "DBFNTX", "300"}).code, 0);
    QStringList reindex{"reindex", ntx, "DBFNTX"};
    for (const QString &i : kNtxIndexes)
        reindex << m_dir.filePath(i);
    ASSERT_EQ(Harbour(reindex).code, 0);
    ASSERT_EQ(Harbour({"append", cdx, "DBFCDX", "300"}).code, 0);
    const QStringList files{m_dir.filePath("nome.ntx"), m_dir.filePath("cdx.cdx")};
    QList<qint64> sizes;
    // NOME runs from A to L, one letter per round.
    for (int round = 0; round < 12; ++round) {
        const QString name = QStringLiteral("NOME=%1").arg(QChar(u'A' + round));
        for (const QStringList &change : {QStringList{"dbf", "set", ntx, "5", name} + IndexArgs(),
                                          QStringList{"dbf", "set", cdx, "5", name, QStringLiteral("QTD=%1").arg(round)}}) {
            const CliResult r = RunCli(change);
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
        }
        // Sizes are taken after the second round and compared with the sizes after the last.
        if (round == 1)
            for (const QString &f : files)
                sizes << QFileInfo(f).size();
    }
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_LE(QFileInfo(files.at(i)).size(), sizes.at(i)) << files.at(i).toStdString();
    // Harbour's 60 appends go into the pages the rewrites left free.
    ASSERT_EQ(Harbour({"append", cdx, "DBFCDX", "60"}).code, 0);
    const HarbourRun r = Harbour({"verifycdx", cdx});
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10) << r.out.toStdString();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines.at(i), lines.at(i + 5)) << i;
    ExpectIndexesRight();
}

} // namespace

namespace {

// ---- the structure changed ----

TEST_F(HarbourIndexTest, StructureChangedAndEveryIndexRebuiltAsHarbourReadsThem)
{
    // Trees of more than one level, keys that change size (a longer NOME, a
    // wider VALOR) and type (QTD from number to text in a CDX tag).
    const QString ntx = Table("ntx.dbf"), cdx = Table("cdx.dbf");
    // ntx.dbf gets 300 Harbour appends and a reindex, and cdx.dbf gets 300 appends, so both tables
    // have 303 records.
    ASSERT_EQ(Harbour({"append", ntx, "DBFNTX", "300"}).code, 0);
    QStringList reindex{"reindex", ntx, "DBFNTX"};
    for (const QString &i : kNtxIndexes)
        reindex << m_dir.filePath(i);
    ASSERT_EQ(Harbour(reindex).code, 0);
    ASSERT_EQ(Harbour({"append", cdx, "DBFCDX", "300"}).code, 0);
    const QByteArray ntxBefore = ReadFile(ntx), nomeBefore = ReadFile(m_dir.filePath("nome.ntx"));
    const QByteArray memoBefore = ReadFile(m_dir.filePath("ntx.dbt"));
    ASSERT_FALSE(memoBefore.isEmpty());

    // NOME grows to 30 characters, VALOR to 12 with 3 decimals, QTD to 7, and EXTRA is added, with
    // every NTX index named so that each is rebuilt.
    CliResult r = RunCli(QStringList{"dbf", "modify", ntx, "--type", "NOME:C:30", "--type", "VALOR:N:12:3", "--add",
                                     "EXTRA:N:8:2", "--type", "QTD:N:7"}
                         + IndexArgs());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // It prints the record count, 303, and the path of the table's backup.
    EXPECT_EQ(r.out, "303\t" + QDir::toNativeSeparators(m_dir.filePath("ntx.bak")) + "\n");
    // The old table and indexes kept as they were.
    EXPECT_EQ(ReadFile(m_dir.filePath("ntx.bak")), ntxBefore);
    EXPECT_EQ(ReadFile(m_dir.filePath("nome.ntx.bak")), nomeBefore);
    // And the memos the old table points at (the new table's memo writes reuse their blocks).
    EXPECT_EQ(ReadFile(m_dir.filePath("ntx.dbt.bak")), memoBefore);
    QString dump = Dump(ntx, "DBFNTX");
    // NOME1 in 30 characters leaves 25 blanks, VALOR shows three decimals, and the new EXTRA
    // starts at 0.00.
    EXPECT_TRUE(dump.startsWith("count 303\n1   NOME=\"NOME1" + QString(25, u' ')
                                + "\" VALOR=10.500 QTD=1 NASCEU=20000101 ATIVO=.T. OBS=\"memo 1\" EXTRA=0.00\n"))
        << dump.left(300).toStdString();
    EXPECT_TRUE(dump.contains("303   NOME=\"HB300" + QString(25, u' ') + "\" VALOR=0.000 QTD=0 ")) << dump.right(300).toStdString();
    ExpectIndexesRight();
    // Edited afterwards as any table: the indexes read with their new keys.
    r = RunCli(QStringList{"dbf", "set", ntx, "2", "NOME=" + QString(30, u'z'), "VALOR=123456.789"} + IndexArgs());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ExpectIndexesRight();

    // For the CDX, NOME shrinks to 25, QTD turns from number to text and OBS is renamed NOTAS. The
    // production tags must follow.
    r = RunCli({"dbf", "modify", cdx, "--type", "NOME:C:25", "--type", "VALOR:N:12:3", "--rename", "OBS=NOTAS", "--type",
                "QTD:C:5"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    dump = Dump(cdx, "DBFCDX");
    // NOME1 in 25 characters leaves 20 blanks, and QTD 1 becomes the text "1    ".
    EXPECT_TRUE(dump.startsWith("count 303\n1   NOME=\"NOME1" + QString(20, u' ')
                                + "\" VALOR=10.500 QTD=\"1    \" NASCEU=20000101 ATIVO=.T. NOTAS=\"memo 1\"\n"))
        << dump.left(300).toStdString();
    const HarbourRun v = Harbour({"verifycdx", cdx});
    ASSERT_EQ(v.code, 0) << v.out.toStdString();
    const QStringList lines = v.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10) << v.out.toStdString();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines.at(i), lines.at(i + 5)) << i;
        EXPECT_TRUE(lines.at(i).endsWith("seek=ok")) << i;
    }
}

// Each change below must be refused with its reason. The table and its index must be unchanged and
// no .bak made. Last, a program holding the CDX table blocks any change.
TEST_F(HarbourIndexTest, StructureChangesThatCannotBeMadeWriteNothing)
{
    const QString ntx = Table("ntx.dbf"), cdx = Table("cdx.dbf");
    struct Case
    {
        const char *Title;
        QString Table;
        QStringList Changes;
        const char *Why;
    } cases[] = {
        {"a field an index key reads renamed", ntx, {"--rename", "QTD=QUANT"}, "QTD"},
        {"a field an index FOR reads dropped", ntx, {"--drop", "ATIVO"}, "ATIVO"},
        {"a text that does not fit", cdx, {"--type", "NOME:C:3"}, "registro 1"},
        {"a text that is not a number", cdx, {"--type", "NOME:N:5"}, "NOME1"},
        {"decimals that would be rounded", ntx, {"--type", "VALOR:N:10:0"}, "decimais"},
        {"a memo made text", cdx, {"--type", "OBS:C:10"}, "memo"},
        {"a field that is not there", cdx, {"--drop", "NADA"}, "NADA"},
        {"a name already taken", cdx, {"--rename", "QTD=NOME"}, "NOME"},
        {"an unknown type", cdx, {"--add", "X:Z:3"}, "Z"},
    };
    for (const Case &c : cases) {
        // The index compared is nome.ntx for the NTX table and cdx.cdx for the CDX table.
        const QString index = c.Table == ntx ? m_dir.filePath("nome.ntx") : m_dir.filePath("cdx.cdx");
        const QByteArray tableBefore = ReadFile(c.Table), indexBefore = ReadFile(index);
        QStringList args = QStringList{"dbf", "modify", c.Table} + c.Changes;
        if (c.Table == ntx)
            args += IndexArgs();
        const CliResult r = RunCli(args);
        EXPECT_NE(r.code, 0) << c.Title;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.Why))) << c.Title << ": " << r.err.toStdString();
        EXPECT_EQ(ReadFile(c.Table), tableBefore) << c.Title;
        EXPECT_EQ(ReadFile(index), indexBefore) << c.Title;
        // For example ntx.bak: a refused modify must not leave a backup behind.
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QFileInfo(c.Table).completeBaseName() + ".bak"))) << c.Title;
    }
    // A program with the table open: refused, as pack is.
    std::unique_ptr<QProcess> holder = Start({"hold", cdx, "DBFCDX", "1", "3", "NOME", "X"}, "locked");
    const CliResult r = RunCli({"dbf", "modify", cdx, "--add", "EXTRA:C:5"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("só para si")) << r.err.toStdString();
    ASSERT_TRUE(holder->waitForFinished(30000));
}

} // namespace
