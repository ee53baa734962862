#pragma once
// The table reader: dBase III and Clipper (0x03, 0x83 with a DBT memo file),
// dBase IV (0x8B, 0xCB with its DBT), FoxPro (0xF5, 0xFB with FPT) and Visual
// FoxPro (0x30, 0x31, 0x32). Read-only and shared: the table and its memo file
// are opened for reading only and never written.
//
// Nothing in the files is trusted. The header is checked before anything is
// read from it (header length, record length and the fields' places against
// each other and the file's size), the record count is clamped to what the
// file holds, and memo block numbers and lengths are checked against the memo
// file, with a cap. Records are read on demand, a block of them at a time, so
// a table of any size is browsed in bounded memory.

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>

namespace vorn {

// Where the bytes come from: an open file (read at positions) or bytes in
// memory (tests, the fuzzer).
class IDbfSource
{
public:
    virtual ~IDbfSource() = default;
    virtual qint64 Size() const = 0;
    // Up to `length` bytes from `pos` (fewer at the end); false on a read error.
    virtual bool ReadAt(qint64 pos, qint64 length, QByteArray &out) = 0;
};
std::unique_ptr<IDbfSource> MakeBytesSource(const QByteArray &bytes);

enum class TDbfMemoFormat { None, Dbt, Fpt };

struct TDbfField
{
    QString Name;       // as the descriptor holds it, up to its NUL, trimmed
    char Type = 'C';    // the descriptor's letter
    int Length = 0;     // Clipper character fields over 255: length + decimals × 256
    int Decimals = 0;   // 0 for those
    int Offset = 0;     // place in the record (the deleted flag is byte 0)
    quint8 Flags = 0;   // Visual FoxPro: 0x01 system, 0x02 nullable, 0x04 binary
    int NullBit = -1;   // bit in _NullFlags that marks the value .NULL.
    int LengthBit = -1; // bit in _NullFlags that marks a V/Q value shorter than the field
};

// Names of the field kinds, as the field list and the generator give them.
QString DbfTypeName(const TDbfField &field, bool visualFoxPro);
// A field that holds a block number into the memo file.
bool DbfFieldUsesMemo(const TDbfField &field, bool visualFoxPro);

// A value as one cell of tab-separated text: tab, CR, LF and backslash
// written \t, \r, \n and \\.
QString DbfTsvValue(const QString &value);

// The language-driver byte's code page (0 and unknown values: 850, the OEM page).
int DbfCodePageOfDriver(quint8 driver);

class TDbfTable
{
public:
    // The memo is read up to this many bytes; a longer one is an error.
    static constexpr qint64 kMaxMemoLength = 16 * 1024 * 1024;

    TDbfTable();
    ~TDbfTable();
    TDbfTable(const TDbfTable &) = delete;
    TDbfTable &operator=(const TDbfTable &) = delete;

    // Opens the table read-only; its memo file (same name, .dbt or .fpt in
    // any letter case) when it has memo fields. A missing or damaged memo
    // file does not fail the opening: MemoError() says why, and the memo
    // values read as that error.
    bool Open(const QString &fileName, QString *error);
    // The same over bytes; `memo` may be null.
    bool OpenBytes(const QByteArray &table, const QByteArray *memo, QString *error);
    // The same over sources someone else opened (the writer reads through
    // the handles that hold its locks). `memo` may be null; `memoError`
    // then says why there is none.
    bool OpenSources(const QString &fileName, std::unique_ptr<IDbfSource> table, std::unique_ptr<IDbfSource> memo,
                     TDbfMemoFormat format, const QString &memoFileName, const QString &memoError, QString *error);
    // The memo file beside a table of `version`: same name, .fpt for FoxPro
    // tables and .dbt for the others, the other kind when that one is
    // missing, any letter case. Empty when there is none; `format` says
    // which kind was found, `expected` the name looked for first.
    static QString FindMemoFile(const QString &fileName, quint8 version, TDbfMemoFormat &format, QString *expected);
    void Close();
    bool IsOpen() const { return m_source != nullptr; }

    QString FileName() const { return m_fileName; }
    quint8 Version() const { return m_version; }
    bool IsVisualFoxPro() const;
    // The records the file holds: the header's count, clamped.
    qint64 RecordCount() const { return m_recordCount; }
    qint64 HeaderRecordCount() const { return m_headerRecordCount; }
    int HeaderLength() const { return m_headerLength; }
    int RecordLength() const { return m_recordLength; }
    quint8 LanguageDriver() const { return m_driver; }
    // The header's flags byte: 0x01 a production index (CDX) beside it,
    // 0x02 a memo file (Visual FoxPro).
    quint8 TableFlags() const { return m_flags; }
    int CodePage() const { return DbfCodePageOfDriver(m_driver); }
    // Text decoding: by the language driver (the default) or Windows-1252.
    void SetAnsi(bool ansi) { m_ansi = ansi; }
    bool Ansi() const { return m_ansi; }

    // The fields the user sees (Visual FoxPro's _NullFlags is hidden).
    const QVector<TDbfField> &Fields() const { return m_fields; }
    bool HasMemoFields() const;
    TDbfMemoFormat MemoFormat() const { return m_memoFormat; }
    QString MemoFileName() const { return m_memoFileName; } // empty: none opened
    QString MemoError() const { return m_memoError; }

    // Record `index` (from 0) as stored, the deleted flag first. False (with
    // the reason) when it cannot be read, e.g. the file shrank.
    bool ReadRecord(qint64 index, QByteArray &record, QString *error);
    static bool IsDeleted(const QByteArray &record) { return !record.isEmpty() && record.at(0) == '*'; }
    // A field's value as text: trimmed text, numbers, dates as DD/MM/YYYY,
    // logicals as .T./.F., memo text read from the memo file, binary values
    // as a short description, ".NULL." for Visual FoxPro nulls.
    QString FieldText(const QByteArray &record, int field);
    // The memo at `block` (its bytes; `text` false for FoxPro pictures and objects).
    bool ReadMemo(quint64 block, QByteArray &bytes, bool &text, QString *error);

    QString Decode(const QByteArray &bytes) const;
    // Text in the table's code page; false when a character has no place in it.
    bool Encode(const QString &text, QByteArray &bytes) const;
    int MemoBlockSize() const { return m_memoBlockSize; }
    // The memo block a record's field points at; false when the field holds no number.
    bool MemoBlock(const QByteArray &record, const TDbfField &field, quint64 &block) const
    {
        bool valid = true;
        MemoBlockOf(record, field, block, valid);
        return valid;
    }
    // Where _NullFlags lies in the record (-1: none) and its length.
    int NullFlagsOffset() const { return m_nullFlagsOffset; }
    int NullFlagsLength() const { return m_nullFlagsLength; }
    bool IsNull(const QByteArray &record, int bit) const { return IsNullBit(record, bit); }
    // Fields the header lists that the user does not see (_NullFlags and
    // other system fields); an appended record leaves them as they are.
    bool HasAutoIncrement() const { return m_autoIncrement; }

private:
    bool ParseHeader(QString *error);
    void OpenMemo(std::unique_ptr<IDbfSource> memo, TDbfMemoFormat format, const QString &name);
    bool MemoBlockOf(const QByteArray &record, const TDbfField &field, quint64 &block, bool &valid) const;
    bool ReadDbtMemo(quint64 block, QByteArray &bytes, QString *error);
    bool ReadFptMemo(quint64 block, QByteArray &bytes, bool &text, QString *error);
    bool IsNullBit(const QByteArray &record, int bit) const;
    // A field kept in the memo file: its text, or a short description of binary data.
    QString MemoText(const QByteArray &record, const TDbfField &field);

    std::unique_ptr<IDbfSource> m_source;
    std::unique_ptr<IDbfSource> m_memo;
    QString m_fileName;
    QString m_memoFileName;
    QString m_memoError;
    TDbfMemoFormat m_memoFormat = TDbfMemoFormat::None;
    int m_memoBlockSize = 512;
    bool m_dbase4Memo = false;
    quint8 m_version = 0;
    quint8 m_driver = 0;
    quint8 m_flags = 0;
    bool m_ansi = false;
    qint64 m_recordCount = 0;
    qint64 m_headerRecordCount = 0;
    int m_headerLength = 0;
    int m_recordLength = 0;
    QVector<TDbfField> m_fields;
    int m_nullFlagsOffset = -1;
    int m_nullFlagsLength = 0;
    bool m_autoIncrement = false;
    // A block of records read together.
    qint64 m_cacheFirst = -1;
    qint64 m_cacheCount = 0;
    QByteArray m_cache;
};

} // namespace vorn
