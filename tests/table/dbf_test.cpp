// The table reader through `vorn dbf`: every table format with its memo
// file, the code pages, and files that lie or are cut short.
#include "dbfbuilder.h"

#include "support/clirun.h"
#include "support/files.h"
#include "table/dbf.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace vorn;
using namespace vorn::test;

namespace {

// Memo block numbers in these tables are stored as decimal text; this right-aligns v in `width`
// characters, so Num(7) is nine blanks then "7".
QByteArray Num(int v, int width = 10) { return QByteArray::number(v).rightJustified(width); }

// The double's bit pattern, copied by memcpy rather than converted, goes through Le64Bytes for the
// B fields of Visual FoxPro.
QByteArray DoubleBytes(double v)
{
    qint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Le64Bytes(bits);
}

struct TableFile
{
    QString Name;
    QByteArray Bytes;
};

// One run of `vorn dbf`: Options follow the table's path and Out is the exact standard output
// expected.
struct ReadCase
{
    const char *Title;
    std::function<QVector<TableFile>()> Files; // the first is the table
    QStringList Options;
    QString Out;
    // A table read only in part: exit 1 and a warning naming the cut.
    bool Cut = false;
};

// Names a case by its title in GoogleTest's messages instead of dumping the struct's bytes.
void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.Title; }

// Record 2 is marked deleted and has a blank memo field. The first memo holds \r\n, \t and a
// backslash, so the --records output shows how each is escaped; the second memo is 600 bytes long.
QVector<TableFile> Dbase3WithDbt()
{
    QVector<int> blocks;
    const QByteArray dbt = Dbt3({"primeira linha\r\nsegunda\tcom \\ fim", QByteArray(600, 'x')}, blocks);
    DbfBuilder t(0x83, {{"NOME", 'C', 10}, {"OBS", 'M', 10}});
    t.Record({"Ana", Num(blocks[0])}).Record({"Bia", ""}, true).Record({"Caio", Num(blocks[1])});
    return {{"dbase3.dbf", t.Bytes()}, {"dbase3.dbt", dbt}};
}

// Record 1 points at the second memo and record 2 at the first, so the reader must follow the
// block numbers, not the order of the memos. The second memo is longer than one 64-byte block.
QVector<TableFile> Dbase4WithDbt()
{
    QVector<int> blocks;
    const QByteArray dbt = Dbt4(64, {"curto", QByteArray("texto do dBase IV com mais de um bloco de 64 bytes, ") + QByteArray(40, '.')}, blocks);
    DbfBuilder t(0x8B, {{"COD", 'N', 4}, {"OBS", 'M', 10}});
    t.Record({"1", Num(blocks[1])}).Record({"2", Num(blocks[0])});
    // The memo file's name in another letter case.
    return {{"db4.dbf", t.Bytes()}, {"DB4.DBT", dbt}};
}

// Record 2 has block 0 in both memo fields and "?" in the logical field, and all three print as
// empty.
QVector<TableFile> FoxProWithFpt()
{
    QVector<int> blocks;
    const QByteArray fpt = Fpt(64, {{1, "memo do FoxPro"}, {0, QByteArray("\x89PNG\x00", 5)}}, blocks);
    DbfBuilder t(0xF5, {{"OBS", 'M', 10}, {"FOTO", 'G', 10}, {"ATIVO", 'L', 1}});
    t.Record({Num(blocks[0]), Num(blocks[1]), "T"}).Record({Num(0), Num(0), "?"});
    return {{"fox.dbf", t.Bytes()}, {"fox.fpt", fpt}};
}

// APELIDO carries flag 0x02 and is followed by the _NullFlags field. The header line lists only
// five fields, so that system field is not shown.
QVector<TableFile> VisualFoxPro()
{
    DbfBuilder t(0x30,
                 {{"ID", 'I', 4},
                  {"PRECO", 'Y', 8, 4},
                  {"QUANDO", 'T', 8},
                  {"VALOR", 'B', 8, 2},
                  {"APELIDO", 'C', 10, 0, 0x02},
                  {"_NullFlags", '0', 1, 0, 0x05}},
                 0x03);
    const qint64 day = QDate(2026, 12, 13).toJulianDay();
    // 10:30:15 is (36000 + 1800 + 15) * 1000 = 37815000 ms; the T field stores the Julian day and
    // then this count, 4 bytes each.
    const quint32 ms = (10 * 3600 + 30 * 60 + 15) * 1000;
    // The _NullFlags byte 0x01 makes APELIDO print .NULL. though it holds "xx". The currency
    // 123456 with four decimals prints 12.3456.
    t.Record({Le32Bytes(7), Le64Bytes(123456), Le32Bytes(quint32(day)) + Le32Bytes(ms), DoubleBytes(3.25), "xx",
              QByteArray(1, '\x01')});
    // An all-zero T field prints empty and a B field of 0 with two decimals prints 0.00. With
    // _NullFlags 0, "Z\xe9" prints "Zé" under code page 1252.
    t.Record({Le32Bytes(quint32(-1)), Le64Bytes(-5000), QByteArray(8, '\0'), DoubleBytes(0), "Z\xe9",
              QByteArray(1, '\0')});
    return {{"vfp.dbf", t.Bytes()}};
}

QVector<TableFile> Clipper1000()
{
    // A character field of 1000: length byte 232, decimals 3.
    DbfBuilder t(0x03, {{"TEXTO", 'C', 232, 3}, {"N", 'N', 2}});
    // 999 'a' and a final 'z' fill the 1000 characters (3 * 256 + 232), so a cut at 232 would lose
    // the 'z'.
    t.Record({QByteArray(999, 'a') + "z", "42"});
    return {{"clip.dbf", t.Bytes()}};
}

// As the expected outputs show, driver 0x02 and 0x00 are read as code page 850 and 0x57 as ANSI,
// while --ansi overrides the driver.
QVector<TableFile> Accents(quint8 driver)
{
    // "AÇÃO" and "ação" in code page 850.
    DbfBuilder t(0x03, {{"NOME", 'C', 10}}, driver);
    t.Record({"A\x80\xc7O"}).Record({"a\x87\xc6o"});
    return {{"acento.dbf", t.Bytes()}};
}

QVector<TableFile> Truncated()
{
    DbfBuilder t(0x03, {{"NOME", 'C', 8}});
    t.Record({"um"}).Record({"dois"}).Record({"tres"});
    QByteArray bytes = t.Bytes();
    // The file is 65 + 3 * 9 + 1 = 93 bytes and is cut to 87 = 65 + 2 * 9 + 4, so two records read
    // whole.
    bytes.chop(6); // the end mark and half of the third record
    return {{"cortada.dbf", bytes}};
}

QVector<TableFile> MillionClaimed()
{
    DbfBuilder t(0x03, {{"NOME", 'C', 8}});
    // The header claims a million records while the file holds one; the header line reports 1 and
    // the run ends as a cut read.
    t.Record({"unico"}).ClaimRecords(1000000);
    return {{"milhao.dbf", t.Bytes()}};
}

// No memo file is written: record 1's memo gives the "not found" text naming semmemo.dbt, while
// the blank block of record 2 prints empty, and the exit stays 0.
QVector<TableFile> MemoMissing()
{
    DbfBuilder t(0x83, {{"NOME", 'C', 4}, {"OBS", 'M', 10}});
    t.Record({"Ana", Num(1)}).Record({"Bia", ""});
    return {{"semmemo.dbf", t.Bytes()}};
}

QVector<TableFile> MemoLies()
{
    QVector<int> blocks;
    // blocks[i] * 64 is a memo's byte offset. The length of an .fpt block is the big-endian word 4
    // bytes in, after the type word.
    QByteArray fpt = Fpt(64, {{1, "bom"}, {1, "grande"}}, blocks);
    // The second memo claims 2 GiB.
    qToBigEndian<quint32>(0x7FFFFFFF, fpt.data() + blocks[1] * 64 + 4);
    DbfBuilder t(0xF5, {{"OBS", 'M', 10}});
    // One good memo, the one with the huge length, a block far past the end of the memo file, and
    // a block number that is no number.
    t.Record({Num(blocks[0])}).Record({Num(blocks[1])}).Record({Num(999999)}).Record({"12x"});
    return {{"mente.dbf", t.Bytes()}, {"mente.fpt", fpt}};
}

class ReadTest : public ::testing::TestWithParam<ReadCase>
{
};

// All files go into one folder so the reader finds the memo file beside the table. A nonzero exit
// and "incompleto" in stderr are expected only for Cut cases.
TEST_P(ReadTest, PrintsTheTable)
{
    const ReadCase &c = GetParam();
    QTemporaryDir dir;
    const QVector<TableFile> files = c.Files();
    for (const TableFile &f : files)
        WriteFile(dir.filePath(f.Name), f.Bytes);
    const CliResult r = RunCli(QStringList{"dbf", dir.filePath(files.first().Name)} + c.Options);
    EXPECT_EQ(r.code, c.Cut ? 1 : 0) << r.err.toStdString();
    EXPECT_EQ(r.err.contains("incompleto"), c.Cut) << r.err.toStdString();
    EXPECT_EQ(r.out, c.Out);
}

// Record count 1, header 65 = 32 + 32 + 1 for a single field, and record length 9 = 1 deletion
// byte + 8.
const QString kMillionLine = "0x03\t1\t65\t9\t850\t-\n1\tNOME\tC\t8\t0\tCaractere\n";

// Header line columns: version, records, header length, record length, code page, memo file or
// "-". For dbase3, 97 = 32 + 2 * 32 + 1 and 21 = 1 + 10 + 10. The VFP record of 40 is 1 + 4 + 8 +
// 8 + 8 + 10 + 1.
INSTANTIATE_TEST_SUITE_P(
    Formats, ReadTest,
    ::testing::Values(
        ReadCase{"dbase3_fields", Dbase3WithDbt, {},
                 "0x83\t3\t97\t21\t850\tdbase3.dbt\n"
                 "1\tNOME\tC\t10\t0\tCaractere\n"
                 "2\tOBS\tM\t10\t0\tMemorando\n"},
        ReadCase{"dbase3_records", Dbase3WithDbt, {"--records"},
                 "1\t \tAna\tprimeira linha\\r\\nsegunda\\tcom \\\\ fim\n"
                 "2\t*\tBia\t\n"
                 "3\t \tCaio\t" + QString(600, 'x') + "\n"},
        ReadCase{"records_first_count", Dbase3WithDbt, {"--records", "2", "1"}, "2\t*\tBia\t\n"},
        ReadCase{"records_past_the_end", Dbase3WithDbt, {"--records", "9"}, ""},
        ReadCase{"dbase4", Dbase4WithDbt, {"--records"},
                 "1\t \t1\ttexto do dBase IV com mais de um bloco de 64 bytes, " + QString(40, '.') + "\n"
                 "2\t \t2\tcurto\n"},
        ReadCase{"dbase4_memo_name_in_capitals", Dbase4WithDbt, {},
                 "0x8B\t2\t97\t15\t850\tDB4.DBT\n"
                 "1\tCOD\tN\t4\t0\tNumérico\n"
                 "2\tOBS\tM\t10\t0\tMemorando\n"},
        ReadCase{"foxpro_fpt", FoxProWithFpt, {"--records"},
                 "1\t \tmemo do FoxPro\t(binário, 5 bytes)\t.T.\n"
                 "2\t \t\t\t\n"},
        ReadCase{"visual_foxpro_fields", VisualFoxPro, {},
                 "0x30\t2\t488\t40\t1252\t-\n"
                 "1\tID\tI\t4\t0\tNumérico\n"
                 "2\tPRECO\tY\t8\t4\tNumérico\n"
                 "3\tQUANDO\tT\t8\t0\tData e Hora\n"
                 "4\tVALOR\tB\t8\t2\tNumérico\n"
                 "5\tAPELIDO\tC\t10\t0\tCaractere\n"},
        ReadCase{"visual_foxpro_records", VisualFoxPro, {"--records"},
                 "1\t \t7\t12.3456\t13/12/2026 10:30:15\t3.25\t.NULL.\n"
                 "2\t \t-1\t-0.5000\t\t0.00\tZé\n"},
        ReadCase{"clipper_1000_fields", Clipper1000, {},
                 "0x03\t1\t97\t1003\t850\t-\n"
                 "1\tTEXTO\tC\t1000\t0\tCaractere\n"
                 "2\tN\tN\t2\t0\tNumérico\n"},
        ReadCase{"clipper_1000_records", Clipper1000, {"--records"}, "1\t \t" + QString(999, 'a') + "z\t42\n"},
        ReadCase{"oem_by_driver", [] { return Accents(0x02); }, {"--records"}, "1\t \tAÇÃO\n2\t \tação\n"},
        ReadCase{"no_driver_is_oem", [] { return Accents(0x00); }, {"--records"}, "1\t \tAÇÃO\n2\t \tação\n"},
        ReadCase{"ansi_by_driver", [] { return Accents(0x57); }, {"--records"}, "1\t \tA€ÇO\n2\t \ta‡Æo\n"},
        ReadCase{"ansi_switch", [] { return Accents(0x02); }, {"--records", "--ansi"}, "1\t \tA€ÇO\n2\t \ta‡Æo\n"},
        ReadCase{"truncated_file", Truncated, {"--records"}, "1\t \tum\n2\t \tdois\n", true},
        ReadCase{"million_claimed", MillionClaimed, {}, kMillionLine, true},
        ReadCase{"memo_file_missing", MemoMissing, {"--records"},
                 "1\t \tAna\t(memo ilegível: arquivo de memos (semmemo.dbt) não encontrado)\n"
                 "2\t \tBia\t\n"},
        ReadCase{"memo_lies", MemoLies, {"--records"},
                 "1\t \tbom\n"
                 "2\t \t(memo ilegível: memo no bloco 9 com tamanho inválido (2147483647))\n"
                 "3\t \t(memo ilegível: bloco de memo 999999 fora do arquivo de memos)\n"
                 "4\t \t(memo ilegível: número de bloco inválido)\n"}),
    [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.Title); });

// Files that are no table: exit 1 and the reason; nothing is written.
struct BadCase
{
    const char *Title;
    std::function<QByteArray()> Bytes;
    const char *Reason;
};

void PrintTo(const BadCase &c, std::ostream *os) { *os << c.Title; }

class BadTableTest : public ::testing::TestWithParam<BadCase>
{
};

// Comparing the bytes after the run shows the command leaves a refused table as it was.
TEST_P(BadTableTest, RefusedWithTheReason)
{
    QTemporaryDir dir;
    const QByteArray bytes = GetParam().Bytes();
    const QString file = WriteFile(dir.filePath("ruim.dbf"), bytes);
    const CliResult r = RunCli({"dbf", file, "--records"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().Reason))) << r.err.toStdString();
    EXPECT_EQ(ReadFile(file), bytes);
}

// Overwrites with.size() bytes at `at` and keeps the length; QByteArray(..., 2) keeps NUL bytes
// that a C string would stop at.
QByteArray Patched(QByteArray b, int at, QByteArray with)
{
    b.replace(at, with.size(), with);
    return b;
}

// A valid table with a 97-byte header (32 + 2 * 32 + 1) and a 12-byte record (1 + 8 + 3); each bad
// case patches it at offset 0 (version), 8 (header length) or 10 (record length), both lengths
// little-endian.
QByteArray Good() { return DbfBuilder(0x03, {{"NOME", 'C', 8}, {"N", 'N', 3}}).Record({"a", "1"}).Bytes(); }

// Worked values: a text starts with 'i', 0x69; "\xFF\x7F" claims a header of 32767 bytes; 16 is
// under the 32 fixed bytes; 5 is less than the 12 the fields need; 48 leaves 16 bytes of the first
// 32-byte descriptor.
INSTANTIATE_TEST_SUITE_P(
    Bad, BadTableTest,
    ::testing::Values(
        BadCase{"empty", [] { return QByteArray(); }, "curto demais"},
        BadCase{"text_file", [] { return QByteArray("isto não é uma tabela, só um texto comum.\n"); }, "versão 0x69"},
        BadCase{"dbase7", [] { return Patched(Good(), 0, "\x04"); }, "versão 0x04"},
        BadCase{"header_past_the_end", [] { return Patched(Good(), 8, "\xFF\x7F"); }, "maior que o arquivo"},
        BadCase{"header_too_short", [] { return Patched(Good(), 8, QByteArray("\x10\x00", 2)); }, "cabeçalho inválido"},
        BadCase{"zero_record_length", [] { return Patched(Good(), 10, QByteArray("\x00\x00", 2)); }, "registro inválido"},
        BadCase{"field_past_the_record", [] { return Patched(Good(), 10, QByteArray("\x05\x00", 2)); },
                "ultrapassa o tamanho do registro"},
        BadCase{"descriptor_cut_by_header", [] { return Patched(Good(), 8, QByteArray("\x30\x00", 2)); },
                "ultrapassa o cabeçalho"}),
    [](const ::testing::TestParamInfo<BadCase> &info) { return std::string(info.param.Title); });

TEST(DbfCommand, UsageErrors)
{
    // Each is a usage error, exit 2, kept apart from the exit 1 of a table that cannot be read.
    for (const QStringList &args : {QStringList{"dbf"}, QStringList{"dbf", "a.dbf", "b.dbf"},
                                    QStringList{"dbf", "a.dbf", "--prefix"}, QStringList{"dbf", "a.dbf", "--nada"},
                                    QStringList{"dbf", "a.dbf", "--code", "--records"}})
        EXPECT_EQ(RunCli(args).code, 2) << args.join(' ').toStdString();
}

// A missing file and a folder both give exit 1; the folder's message contains "pasta".
TEST(DbfCommand, MissingFileAndFolder)
{
    QTemporaryDir dir;
    EXPECT_EQ(RunCli({"dbf", dir.filePath("nada.dbf")}).code, 1);
    const CliResult r = RunCli({"dbf", dir.path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("pasta"));
}

// Each field kind of dBase III and IV, FoxPro and Visual FoxPro shows the
// value the stored bytes hold, as an independent reader shows it (values
// worked out by hand from the documented layouts).
TEST(DbfTable, EveryFieldKindShowsItsValue)
{
    const qint64 leapDay = QDate(2024, 2, 29).toJulianDay(); // 2460370
    // T: 45296000 ms is 12 * 3600 + 34 * 60 + 56 s, so 12:34:56; 43199999 is 1 ms short of noon
    // and still prints 12:00:00. Y: 12345678 with four decimals prints 1234.5678.
    const struct
    {
        const char *what;
        quint8 version;
        DbfFieldSpec field;
        QByteArray stored;
        QString shown;
        int nullFlags = -1; // Visual FoxPro: the _NullFlags byte after the field
    } cases[] = {
        {"C: leading blanks kept", 0x03, {"NOME", 'C', 8}, "  Ana", "  Ana"},
        {"C: trailing NULs", 0x03, {"NOME", 'C', 8}, QByteArray("Ana\0\0\0\0\0", 8), "Ana"},
        {"N with decimals", 0x03, {"VALOR", 'N', 8, 2}, "12.50", "12.50"},
        {"N negative", 0x03, {"N", 'N', 5}, "-3", "-3"},
        {"N blank", 0x03, {"N", 'N', 5}, "", ""},
        {"D", 0x03, {"QUANDO", 'D', 8}, "20240229", "29/02/2024"},
        {"D blank", 0x03, {"QUANDO", 'D', 8}, "", ""},
        {"L true", 0x03, {"OK", 'L', 1}, "y", ".T."},
        {"L false", 0x03, {"OK", 'L', 1}, "N", ".F."},
        {"L unknown", 0x03, {"OK", 'L', 1}, "?", ""},
        {"F of dBase IV", 0x8B, {"PI", 'F', 10, 3}, "     3.142", "3.142"},
        {"F of FoxPro", 0xF5, {"PI", 'F', 10, 3}, "    -0.500", "-0.500"},
        {"B: the fraction without decimals in the header", 0x30, {"PESO", 'B', 8, 0}, DoubleBytes(1.25), "1.25"},
        {"B: a whole number", 0x30, {"PESO", 'B', 8, 0}, DoubleBytes(-2), "-2"},
        {"B: at least the header's decimals", 0x30, {"PESO", 'B', 8, 3}, DoubleBytes(0.1), "0.100"},
        {"B: every digit it holds", 0x30, {"PESO", 'B', 8, 2}, DoubleBytes(1.0 / 3), "0.3333333333333333"},
        {"B: very large", 0x30, {"PESO", 'B', 8, 0}, DoubleBytes(1e20), "1e+20"},
        {"Y: four decimals", 0x30, {"PRECO", 'Y', 8, 4}, Le64Bytes(12345678), "1234.5678"},
        {"Y: negative", 0x30, {"PRECO", 'Y', 8, 4}, Le64Bytes(-15000), "-1.5000"},
        {"Y: zero", 0x30, {"PRECO", 'Y', 8, 4}, Le64Bytes(0), "0.0000"},
        {"I", 0x30, {"ID", 'I', 4}, Le32Bytes(quint32(-123456)), "-123456"},
        {"T", 0x30, {"QUANDO", 'T', 8}, Le32Bytes(quint32(leapDay)) + Le32Bytes(45296000), "29/02/2024 12:34:56"},
        {"T: milliseconds one short of the second", 0x30, {"QUANDO", 'T', 8},
         Le32Bytes(quint32(leapDay)) + Le32Bytes(43199999), "29/02/2024 12:00:00"},
        {"T blank", 0x30, {"QUANDO", 'T', 8}, QByteArray(8, '\0'), ""},
        {"V shorter than the field", 0x30, {"APELIDO", 'V', 10}, QByteArray("abc\0\0\0\0\0\0\x03", 10), "abc", 0x01},
        {"V full", 0x30, {"APELIDO", 'V', 4}, "abcd", "abcd", 0x00},
        {"Q", 0x30, {"BITS", 'Q', 6}, QByteArray("\x01\x02\x03\0\0\x03", 6), "(binário, 3 bytes)", 0x01},
        {"N .NULL.", 0x30, {"N", 'N', 5, 0, 0x02}, "    7", ".NULL.", 0x01},
        {"N nullable with a value", 0x30, {"N", 'N', 5, 0, 0x02}, "    7", "7", 0x00},
    };
    // Each case is a one-record table opened from bytes with no memo file; only field 0 is
    // compared. Bit 0 of _NullFlags marks a V or Q value shorter than the field, whose last byte
    // holds its length (3), and makes the nullable N print .NULL.
    for (const auto &c : cases) {
        QVector<DbfFieldSpec> fields{c.field};
        QVector<QByteArray> values{c.stored};
        if (c.nullFlags >= 0) {
            fields.append({"_NullFlags", '0', 1, 0, 0x05});
            values.append(QByteArray(1, char(c.nullFlags)));
        }
        // The last argument, 0x03, is the same driver byte for every case.
        DbfBuilder t(c.version, fields, 0x03);
        t.Record(values);
        TDbfTable table;
        QString error;
        ASSERT_TRUE(table.OpenBytes(t.Bytes(), nullptr, &error)) << c.what << ": " << error.toStdString();
        QByteArray record;
        ASSERT_TRUE(table.ReadRecord(0, record, &error)) << c.what;
        EXPECT_EQ(table.FieldText(record, 0), c.shown) << c.what;
    }
}

// The kinds kept in the memo file: text, pictures and objects, blobs.
TEST(DbfTable, MemoFieldKindsShowTheirValues)
{
    // The text memo "ol\xe1" prints "olá"; the memos of type 0 and 2, and the dBase IV one, print
    // only their size. fptBlocks and dbtBlocks receive each memo's block number.
    QVector<int> fptBlocks;
    const QByteArray fpt = Fpt(64, {{1, "ol\xe1"}, {0, QByteArray("\x89PNG\r", 5)}, {2, QByteArray(7, 'o')}}, fptBlocks);
    QVector<int> dbtBlocks;
    const QByteArray dbt4 = Dbt4(512, {QByteArray("\0\x01\x02", 3)}, dbtBlocks);
    const struct
    {
        const char *what;
        quint8 version;
        DbfFieldSpec field;
        QByteArray stored;
        const QByteArray *memo;
        QString shown;
    } cases[] = {
        {"M of Visual FoxPro (binary block number)", 0x30, {"OBS", 'M', 4}, Le32Bytes(quint32(fptBlocks[0])), &fpt, "olá"},
        {"W: a blob of Visual FoxPro", 0x30, {"DADOS", 'W', 4}, Le32Bytes(quint32(fptBlocks[1])), &fpt,
         "(binário, 5 bytes)"},
        {"G of Visual FoxPro", 0x30, {"OBJ", 'G', 4}, Le32Bytes(quint32(fptBlocks[2])), &fpt, "(binário, 7 bytes)"},
        {"G of FoxPro", 0xF5, {"OBJ", 'G', 10}, QByteArray::number(fptBlocks[2]).rightJustified(10), &fpt,
         "(binário, 7 bytes)"},
        {"P of FoxPro", 0xF5, {"FOTO", 'P', 10}, QByteArray::number(fptBlocks[1]).rightJustified(10), &fpt,
         "(binário, 5 bytes)"},
        {"B of dBase IV: binary in the memo file", 0x8B, {"ANEXO", 'B', 10},
         QByteArray::number(dbtBlocks[0]).rightJustified(10), &dbt4, "(binário, 3 bytes)"},
        {"empty memo", 0x30, {"OBS", 'M', 4}, Le32Bytes(0), &fpt, ""},
    };
    // Visual FoxPro stores the block number as 4 binary bytes, FoxPro and dBase IV as 10
    // characters of text; block 0 means no memo.
    for (const auto &c : cases) {
        DbfBuilder t(c.version, {c.field}, 0x03);
        t.Record({c.stored});
        TDbfTable table;
        QString error;
        ASSERT_TRUE(table.OpenBytes(t.Bytes(), c.memo, &error)) << c.what << ": " << error.toStdString();
        QByteArray record;
        ASSERT_TRUE(table.ReadRecord(0, record, &error)) << c.what;
        EXPECT_EQ(table.FieldText(record, 0), c.shown) << c.what;
        EXPECT_TRUE(table.HasMemoFields()) << c.what;
    }
}

// Records are read a block at a time: walking forwards, backwards and
// jumping across blocks gives every record, and one that the file no longer
// holds (another program cut it) is an error, not a fault.
TEST(DbfTable, RecordsOnDemandAcrossBlocksAndAShrunkFile)
{
    // 38 = 1 + 7 + 30, and every seventh record is marked deleted.
    DbfBuilder t(0x03, {{"N", 'N', 7}, {"TXT", 'C', 30}});
    const int count = 5000; // 38-byte records: several 64 KiB blocks
    for (int i = 0; i < count; ++i)
        t.Record({QByteArray::number(i), "r" + QByteArray::number(i)}, i % 7 == 0);
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath("grande.dbf"), t.Bytes());
    TDbfTable table;
    QString error;
    ASSERT_TRUE(table.Open(file, &error)) << error.toStdString();
    ASSERT_EQ(table.RecordCount(), count);
    QByteArray record;
    // 1724 * 38 = 65512, so record 1724 spans bytes 65512 to 65549 of the record data, across
    // 65536; record 3449 spans 131062 to 131099, across 131072. Their neighbours and a jump back
    // to 1726 follow.
    for (int i : {count - 1, 0, 1724, 1725, 3449, 3450, 1726, count - 2}) {
        ASSERT_TRUE(table.ReadRecord(i, record, &error)) << i;
        EXPECT_EQ(table.FieldText(record, 0), QString::number(i));
        EXPECT_EQ(table.FieldText(record, 1), "r" + QString::number(i));
        EXPECT_EQ(TDbfTable::IsDeleted(record), i % 7 == 0);
    }
    for (int i = count - 1; i >= 0; i -= 3) {
        ASSERT_TRUE(table.ReadRecord(i, record, &error));
        ASSERT_EQ(table.FieldText(record, 0), QString::number(i));
    }
    // Both ends of the range fail, not only the high one.
    EXPECT_FALSE(table.ReadRecord(count, record, &error));
    EXPECT_FALSE(table.ReadRecord(-1, record, &error));

    // Cut to 10 records while open: a record of another block no longer reads.
    ASSERT_TRUE(QFile::resize(file, 97 + 10 * 38));
    ASSERT_TRUE(table.ReadRecord(0, record, &error)); // still in the block read before
    // The file now holds 97 + 10 * 38 = 477 bytes, so record 4999 lies past its end and must give
    // an error text.
    EXPECT_FALSE(table.ReadRecord(count - 1, record, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
