// vorn dbf FILE: a table's header and fields; --records its records;
// --code the "Estrutura" text of the table browser. vorn dbf set, append,
// delete and recall change a table the way a Harbour program would, under
// its drivers' locks.
#include "app/clicommands.h"

#include "table/cdxindex.h"
#include "table/dbf.h"
#include "table/dbfkeyprogram.h"
#include "table/dbfstructure.h"
#include "table/dbftransfer.h"
#include "table/dbfwriter.h"
#include "table/ntxindex.h"
#include "table/structurecode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace vorn::cli {

namespace {

// Options of the reading form `vorn dbf FILE ...`, filled by ParseArgs; --records and --code are
// refused together.
struct DbfArgs
{
    QString file;
    bool records = false;
    // 1-based, and counted among the records the filter passes, not among the table's record
    // numbers.
    qint64 first = 1;
    qint64 count = -1; // all
    bool code = false;
    bool ansi = false;
    TStructureSettings settings;
    // Tells an --alias given (even blank) from none, so that --code otherwise takes the first of
    // AliasChoices for the file.
    bool aliasGiven = false;
    // Files named with --index; --tag picks one order among those open.
    QStringList indexes;
    QString tag;
    // --tags lists every open order instead of printing records.
    bool tags = false;
    QString filter;
};

using NtxList = std::vector<std::unique_ptr<TNtxIndex>>;

// The indexes named with --index, and the one of --tag (its file beside the
// table when no --index names it). CDX files are not read here yet.
bool OpenIndexes(const QString &tableFile, const TDbfTable &table, const QStringList &files, const QString &tag,
                 bool writable, NtxList &out, QString *error)
{
    // The given files, plus TAG.ntx from the table's folder when --tag names none of them by base
    // name. The folder's listing is scanned case-insensitively, so with --tag nome a file NOME.NTX
    // is found. When none matches, nothing is added and IndexOfTag later finds no order.
    QStringList names = files;
    if (!tag.isEmpty()) {
        bool named = false;
        for (const QString &f : files)
            named = named || QFileInfo(f).completeBaseName().compare(tag, Qt::CaseInsensitive) == 0;
        if (!named) {
            const QDir dir = QFileInfo(tableFile).absoluteDir();
            const QString wanted = tag + QStringLiteral(".ntx");
            for (const QString &n : dir.entryList(QDir::Files))
                if (n.compare(wanted, Qt::CaseInsensitive) == 0)
                    names << dir.filePath(n);
        }
    }
    // Every name must end in .ntx; the first other name, or the first that fails to open, stops
    // the loop, and out keeps the indexes opened before it.
    for (const QString &name : names) {
        if (!name.endsWith(QLatin1String(".ntx"), Qt::CaseInsensitive)) {
            if (error)
                *error = QCoreApplication::translate("DbfWriter", "%1: só índices NTX são lidos aqui").arg(name);
            return false;
        }
        auto index = std::make_unique<TNtxIndex>();
        // Writable is true only for the writing commands (import and the change verbs); the
        // reading forms pass false.
        if (!index->Open(name, table, writable, error))
            return false;
        out.push_back(std::move(index));
    }
    return true;
}

// The orders to read: the production CDX's tags (when the table has one
// beside it) and the NTX files.
struct Orders
{
    // cdx and ntx own the orders; all only points into them, CDX tags first and then the NTX files
    // in the order named, so any IDbfOrder* taken from all is valid only while this Orders lives.
    std::unique_ptr<TCdxIndex> cdx;
    NtxList ntx;
    std::vector<IDbfOrder *> all;
};

// Fills out step by step; on failure it may hold what opened before, and error carries the reason.
bool OpenOrders(const QString &tableFile, const TDbfTable &table, const QStringList &files, const QString &tag,
                Orders &out, QString *error)
{
    // The production index name is relative to the table's folder, hence the join with
    // absoluteDir; empty means the table has none.
    const QString production = ProductionIndexOf(tableFile, table);
    if (!production.isEmpty()) {
        out.cdx = std::make_unique<TCdxIndex>();
        if (!out.cdx->Open(QFileInfo(tableFile).absoluteDir().filePath(production), table, error))
            return false;
        for (auto &t : out.cdx->Tags())
            out.all.push_back(t.get());
    }
    // When --tag names a tag of the production CDX, an empty tag goes to OpenIndexes, so no
    // TAG.ntx is added beside it; files named with --index still open.
    bool cdxTag = false;
    for (IDbfOrder *o : out.all)
        cdxTag = cdxTag || o->TagName().compare(tag, Qt::CaseInsensitive) == 0;
    if (!OpenIndexes(tableFile, table, files, cdxTag ? QString() : tag, false, out.ntx, error))
        return false;
    for (auto &n : out.ntx)
        out.all.push_back(n.get());
    return true;
}

// The order of --tag among those open (the first one without --tag).
IDbfOrder *IndexOfTag(const std::vector<IDbfOrder *> &orders, const QString &tag)
{
    // With no tag the first open order wins (the first CDX tag when a production CDX exists).
    // Otherwise a tag name matches, or, for a non-CDX file, its base name: --tag nome matches
    // nome.ntx whatever its stored tag name.
    for (IDbfOrder *o : orders)
        if (tag.isEmpty() || o->TagName().compare(tag, Qt::CaseInsensitive) == 0
            || (!o->FileName().endsWith(QLatin1String(".cdx"), Qt::CaseInsensitive)
                && QFileInfo(o->FileName()).completeBaseName().compare(tag, Qt::CaseInsensitive) == 0))
            return o;
    return nullptr;
}

// Fails on text that is not a whole number or is below minimum, e.g. 0 for FIRST with minimum 1.
bool ParseNumber(const QString &text, qint64 &value, qint64 minimum)
{
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= minimum;
}

// False on an unknown option, an option missing its value, a bad number, a second file, or
// --records with --code; the caller prints the usage and exits 2.
bool ParseArgs(const QStringList &args, DbfArgs &a)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Consumes the option's value by advancing i; false when the option is the last word.
        auto value = [&](QString &out) {
            if (i + 1 >= args.size())
                return false;
            out = args.at(++i);
            return true;
        };
        if (arg == QLatin1String("--records")) {
            a.records = true;
            // FIRST and COUNT, when the words after it are numbers.
            static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
            // Only all-digit words are taken as FIRST and COUNT: "--records 10 3" prints from the
            // 10th taken record, three at most; "--records 10 x" takes 10 and leaves x as the next
            // word. COUNT may be 0, which prints nothing.
            if (i + 1 < args.size() && number.match(args.at(i + 1)).hasMatch()) {
                if (!ParseNumber(args.at(++i), a.first, 1))
                    return false;
                if (i + 1 < args.size() && number.match(args.at(i + 1)).hasMatch() && !ParseNumber(args.at(++i), a.count, 0))
                    return false;
            }
        } else if (arg == QLatin1String("--code")) {
            a.code = true;
        } else if (arg == QLatin1String("--index")) {
            QString name;
            if (!value(name))
                return false;
            a.indexes << name;
        } else if (arg == QLatin1String("--tag")) {
            if (!value(a.tag))
                return false;
        } else if (arg == QLatin1String("--tags")) {
            a.tags = true;
        } else if (arg == QLatin1String("--filter")) {
            if (!value(a.filter))
                return false;
        } else if (arg == QLatin1String("--ansi")) {
            a.ansi = true;
        } else if (arg == QLatin1String("--prefix")) {
            if (!value(a.settings.Prefix))
                return false;
        } else if (arg == QLatin1String("--scope")) {
            if (!value(a.settings.Scope))
                return false;
        } else if (arg == QLatin1String("--alias")) {
            if (!value(a.settings.Alias))
                return false;
            a.aliasGiven = true;
        } else if (!arg.isEmpty() && !arg.startsWith(u'-') && a.file.isEmpty()) {
            a.file = arg;
        } else {
            return false;
        }
    }
    return !a.file.isEmpty() && !(a.records && a.code);
}

// One line per record: the record number, '*' when deleted or a blank, then each field's text made
// tab-safe by DbfTsvValue.
void PrintRecord(Context &c, TDbfTable &table, qint64 recno, const QByteArray &record)
{
    c.out << recno << '\t' << (TDbfTable::IsDeleted(record) ? '*' : ' ');
    for (int f = 0; f < table.Fields().size(); ++f)
        c.out << '\t' << DbfTsvValue(table.FieldText(record, f));
    c.out << '\n';
}

// Arguments of set, append, delete, recall and seek; waitMs is the lock wait in milliseconds, 5 s
// by default.
struct ChangeArgs
{
    QString verb;
    QString file;
    qint64 recno = 0;
    QVector<TDbfAssignment> values;
    int waitMs = 5000;
    bool ansi = false;
    QStringList indexes;
    QString tag;
    QString key; // seek
};

// Options may stand anywhere; the remaining words, in order, are TABLE, then RECNO for set, delete
// and recall, then FIELD=VALUE words for set and append. Seek takes exactly one KEY and needs
// --tag or --index.
bool ParseChangeArgs(const QStringList &args, ChangeArgs &a)
{
    a.verb = args.value(0);
    const bool seek = a.verb == QLatin1String("seek");
    const bool needsRecno = a.verb != QLatin1String("append") && !seek;
    const bool takesValues = a.verb == QLatin1String("set") || a.verb == QLatin1String("append");
    QStringList words;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--wait")) {
            qint64 seconds = 0;
            // 0 to 3600 seconds, so the milliseconds stay within int: --wait 10 gives 10000.
            if (i + 1 >= args.size() || !ParseNumber(args.at(++i), seconds, 0) || seconds > 3600)
                return false;
            a.waitMs = int(seconds * 1000);
        } else if (arg == QLatin1String("--ansi")) {
            a.ansi = true;
        } else if (arg == QLatin1String("--index") || arg == QLatin1String("--tag")) {
            if (i + 1 >= args.size())
                return false;
            if (arg == QLatin1String("--index"))
                a.indexes << args.at(++i);
            else
                a.tag = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--"))) {
            return false;
        } else {
            words << arg;
        }
    }
    if (words.isEmpty())
        return false;
    a.file = words.takeFirst();
    if (seek) {
        if (words.size() != 1 || (a.tag.isEmpty() && a.indexes.isEmpty()))
            return false;
        a.key = words.first();
        return true;
    }
    if (needsRecno && (words.isEmpty() || !ParseNumber(words.takeFirst(), a.recno, 1)))
        return false;
    for (const QString &w : words) {
        // Split at the first '=': "NOTE=a=b" sets NOTE to "a=b" and "NOTE=" to empty text; eq <= 0
        // rejects a word with no '=' or an empty field name, and any value given to delete or
        // recall.
        const qsizetype eq = w.indexOf(u'=');
        if (!takesValues || eq <= 0)
            return false;
        a.values.append({w.left(eq), w.mid(eq + 1)});
    }
    // Set needs at least one value; append may have none.
    return !(a.verb == QLatin1String("set") && a.values.isEmpty());
}

// args[0] is "export", so reading starts at 1; the loop stops at the first bad word.
int exportCommand(Context &c, const QStringList &args)
{
    QString file, output, format, tag, filterText;
    QStringList indexFiles;
    bool all = false, ansi = false;
    bool ok = true;
    for (qsizetype i = 1; ok && i < args.size(); ++i) {
        const QString &arg = args.at(i);
        auto value = [&](QString &out) {
            if (i + 1 >= args.size())
                return false;
            out = args.at(++i);
            return true;
        };
        // The first --csv or --json sets format to "csv" or "json"; a second one finds format set
        // and fails the parse.
        if (arg == QLatin1String("--csv") || arg == QLatin1String("--json"))
            ok = format.isEmpty() && !(format = arg.mid(2)).isEmpty();
        else if (arg == QLatin1String("-o"))
            ok = value(output);
        else if (arg == QLatin1String("--tag"))
            ok = value(tag);
        else if (arg == QLatin1String("--index")) {
            QString name;
            ok = value(name);
            indexFiles << name;
        } else if (arg == QLatin1String("--filter"))
            ok = value(filterText);
        else if (arg == QLatin1String("--all"))
            all = true;
        else if (arg == QLatin1String("--ansi"))
            ansi = true;
        else if (!arg.startsWith(u'-') && file.isEmpty())
            file = arg;
        else
            ok = false;
    }
    if (!ok || file.isEmpty() || format.isEmpty()) {
        c.err << tr("uso: ") << "vorn dbf export TABLE --csv|--json [-o FILE] [--all] [--tag TAG] [--index FILE.ntx]... "
                                "[--filter EXPR] [--ansi]\n";
        return 2;
    }
    TDbfTable table;
    QString error;
    if (!table.Open(file, &error)) {
        c.err << tr("Não foi possível abrir a tabela ") << file << ": " << error << '\n';
        return 1;
    }
    table.SetAnsi(ansi);
    // A header claiming more records than the file holds stops the export, unlike the plain
    // listing, which still prints.
    if (table.RecordCount() < table.HeaderRecordCount()) {
        c.err << tr("Aviso: o cabeçalho de ") << file << tr(" indica ") << table.HeaderRecordCount()
              << tr(" registros; o arquivo tem ") << table.RecordCount() << tr(" (incompleto)\n");
        return 1;
    }
    Orders orders;
    std::vector<TNtxKey> keys;
    // Ordered when --tag or --index is given; the keys then give the record order, and without
    // --tag IndexOfTag takes the first open order.
    const bool ordered = !tag.isEmpty() || !indexFiles.isEmpty();
    if (ordered) {
        IDbfOrder *index = nullptr;
        // When only IndexOfTag fails, error stays empty, hence the fallback message that names the
        // tag.
        if (!OpenOrders(file, table, indexFiles, tag, orders, &error) || !(index = IndexOfTag(orders.all, tag))
            || !index->ReadKeys(keys, &error)) {
            c.err << (error.isEmpty() ? tr("Índice não encontrado: ") + tag : error) << '\n';
            return 1;
        }
    }
    TDbfKeyProgram filter;
    if (!filterText.isEmpty() && !filter.Parse(filterText, table, &error)) {
        c.err << tr("Filtro inválido: ") << error << '\n';
        return 1;
    }
    // The whole text first: a file is written all or nothing.
    QString text;
    const QVector<TDbfField> &fields = table.Fields();
    // CSV rows end in CRLF, with a header row of field names quoted by DbfCsvValue.
    if (format == QLatin1String("csv")) {
        QStringList names;
        for (const TDbfField &f : fields)
            names << DbfCsvValue(f.Name);
        text += names.join(u',') + QLatin1String("\r\n");
    } else {
        text += u'[';
    }
    const qint64 total = ordered ? qint64(keys.size()) : table.RecordCount();
    QByteArray record;
    qint64 written = 0;
    for (qint64 i = 0; i < total; ++i) {
        // Record numbers are 1-based; ReadRecord takes the 0-based position.
        const qint64 recno = ordered ? qint64(keys[size_t(i)].Recno) : i + 1;
        if (!table.ReadRecord(recno - 1, record, &error)) {
            c.err << error << '\n';
            return 1;
        }
        // Deleted records are dropped before the filter, so it is never evaluated for them unless
        // --all is given.
        if (!all && TDbfTable::IsDeleted(record))
            continue;
        if (!filter.IsEmpty()) {
            TDbfValue v;
            // A failed or non-logical evaluation ends the whole export with nothing written; it
            // does not just skip the record.
            if (!filter.Evaluate(table, record, recno, v, &error) || v.Type != TDbfValue::Logical) {
                c.err << tr("Filtro inválido: ") << (error.isEmpty() ? tr("a expressão não é lógica") : error) << '\n';
                return 1;
            }
            if (!v.Flag)
                continue;
        }
        QStringList cells;
        for (int f = 0; f < fields.size(); ++f) {
            const QString value = table.FieldText(record, f);
            if (format == QLatin1String("csv"))
                cells << DbfCsvValue(value);
            else
                cells << DbfJsonValue(table, fields.at(f), value).prepend(QStringLiteral("\"%1\": ").arg(fields.at(f).Name));
        }
        if (format == QLatin1String("csv"))
            text += cells.join(u',') + QLatin1String("\r\n");
        else
            text += QLatin1String(written ? ",\n  {" : "\n  {") + cells.join(QLatin1String(", ")) + u'}';
        ++written;
    }
    if (format == QLatin1String("json"))
        text += QLatin1String(written ? "\n]\n" : "]\n");
    if (output.isEmpty()) {
        c.out << text;
        return 0;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing output file as it was.
    QSaveFile save(output);
    const QByteArray bytes = text.toUtf8();
    if (!save.open(QIODevice::WriteOnly) || save.write(bytes) != bytes.size() || !save.commit()) {
        c.err << tr("Não foi possível gravar ") << output << ": " << save.errorString() << '\n';
        return 1;
    }
    return 0;
}

// The first non-option word is the table and the second the CSV file; a third word or an unknown
// option gives the usage.
int importCommand(Context &c, const QStringList &args)
{
    QString file, csv;
    QStringList indexFiles;
    bool ok = true;
    for (qsizetype i = 1; ok && i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--index") && i + 1 < args.size())
            indexFiles << args.at(++i);
        else if (!arg.startsWith(u'-') && file.isEmpty())
            file = arg;
        else if (!arg.startsWith(u'-') && csv.isEmpty())
            csv = arg;
        else
            ok = false;
    }
    if (!ok || csv.isEmpty()) {
        c.err << tr("uso: ") << "vorn dbf import TABLE FILE.csv [--index FILE.ntx]...\n";
        return 2;
    }
    QFile in(csv);
    if (!in.open(QIODevice::ReadOnly)) {
        c.err << tr("Não foi possível ler ") << csv << ": " << in.errorString() << '\n';
        return 1;
    }
    const QByteArray bytes = in.readAll();
    QString error;
    TDbfWriter writer;
    writer.KeepProductionIndex(true);
    if (!writer.Open(file, &error)) {
        c.err << tr("Não foi possível abrir a tabela ") << file << ": " << error << '\n';
        return 1;
    }
    QList<QVector<TDbfAssignment>> records;
    // Every CSV row is converted to assignments before any append, so a bad value leaves the table
    // untouched.
    if (!DbfCsvRecords(writer.Table(), bytes, records, &error)) {
        c.err << tr("Nada foi gravado em ") << file << ": " << error << '\n';
        return 1;
    }
    TCdxIndex cdx;
    const QString production = ProductionIndexOf(file, writer.Table());
    if (!production.isEmpty()) {
        // The production CDX is opened with true as its last argument, like the NTX files opened
        // writable below, and each is added to the writer as a keeper of its keys.
        if (!cdx.Open(QFileInfo(file).absoluteDir().filePath(production), writer.Table(), &error, true)) {
            c.err << tr("Nada foi gravado em ") << file << ": " << error << '\n';
            return 1;
        }
        writer.AddIndexKeeper(&cdx);
    }
    NtxList indexes;
    if (!OpenIndexes(file, writer.Table(), indexFiles, QString(), true, indexes, &error)) {
        c.err << tr("Nada foi gravado em ") << file << ": " << error << '\n';
        return 1;
    }
    for (auto &index : indexes)
        writer.AddIndexKeeper(index.get());
    qint64 appended = 0;
    for (const QVector<TDbfAssignment> &values : records) {
        qint64 recno = 0;
        // The first failing append stops the import; the rows before it stay written, and the
        // message gives their count: a failure on the third row reports 2.
        if (!writer.Append(values, &recno, &error)) {
            c.err << tr("Importação interrompida em ") << file << tr(" depois de %1 registros: ").arg(appended) << error << '\n';
            return 1;
        }
        ++appended;
    }
    c.out << appended << '\n';
    return 0;
}

int packCommand(Context &c, const QStringList &args)
{
    // Pack and zap share this code; the first word decides, and zap is passed on to PackDbf.
    const bool zap = args.value(0) == QLatin1String("zap");
    QString file, backup;
    QStringList indexFiles;
    bool ok = true;
    for (qsizetype i = 1; ok && i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--index") && i + 1 < args.size())
            indexFiles << args.at(++i);
        else if (arg == QLatin1String("--backup") && i + 1 < args.size())
            backup = args.at(++i);
        else if (!arg.startsWith(u'-') && file.isEmpty())
            file = arg;
        else
            ok = false;
    }
    if (!ok || file.isEmpty()) {
        c.err << tr("uso: ") << "vorn dbf pack|zap TABLE [--index FILE.ntx]... [--backup FILE]\n";
        return 2;
    }
    const QFileInfo info(file);
    // The default backup sits beside the table with its last suffix swapped: /d/clientes.dbf gives
    // /d/clientes.bak, a.b.dbf gives a.b.bak.
    if (backup.isEmpty())
        backup = info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".bak"));
    // An existing backup is never overwritten; the command stops before the table is touched.
    if (QFileInfo::exists(backup)) {
        c.err << tr("A cópia de segurança ") << backup << tr(" já existe; indique outra com --backup\n");
        return 1;
    }
    QString error;
    if (zap) {
        // Every record goes: asked first (--yes answers for scripts). No,
        // unless answered yes: a zap is not undone by a default.
        TDbfTable table;
        // The question shows 0 records when the table cannot be opened; the table is closed again
        // before PackDbf runs.
        const QString question = tr("Apagar todos os %1 registros de %2? A tabela como está fica em %3.")
                                     .arg(table.Open(file, nullptr) ? table.RecordCount() : 0)
                                     .arg(info.fileName(), QDir::toNativeSeparators(backup));
        table.Close();
        // Without a prompt the answer counts as no, and No is the default, so nothing is deleted
        // unless the answer is yes.
        if (!c.prompt || !c.prompt->AskYesNo(question, IUserPrompt::DefaultCaption(), PromptIcon::Question, PromptResult::No)) {
            c.err << tr("Nada foi apagado.\n");
            return 1;
        }
    }
    qint64 kept = 0;
    if (!PackDbf(file, indexFiles, backup, zap, &kept, &error)) {
        c.err << (zap ? tr("O zap de ") : tr("O pack de ")) << file << tr(" não foi feito: ") << error << '\n';
        return 1;
    }
    // Prints the count PackDbf gives back in kept.
    c.out << kept << '\n';
    return 0;
}

int modifyCommand(Context &c, const QStringList &args)
{
    QString file, backup;
    QStringList indexFiles;
    QVector<TDbfFieldChange> changes;
    QString error;
    bool ok = true;
    for (qsizetype i = 1; ok && i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Maps each option to its change kind; every change given is kept, in order. An option
        // given last, with no value, matches nothing and then fails as an unknown option.
        const struct
        {
            const char *Option;
            TDbfFieldChange::Kind Kind;
        } kinds[] = {{"--add", TDbfFieldChange::Kind::Add},
                     {"--drop", TDbfFieldChange::Kind::Drop},
                     {"--rename", TDbfFieldChange::Kind::Rename},
                     {"--type", TDbfFieldChange::Kind::Retype}};
        bool matched = false;
        for (const auto &k : kinds) {
            if (arg != QLatin1String(k.Option) || i + 1 >= args.size())
                continue;
            matched = true;
            TDbfFieldChange change;
            // A malformed change spec exits 2 with the parser's own error instead of the usage.
            if (!ParseDbfFieldChange(k.Kind, args.at(++i), change, &error)) {
                c.err << error << '\n';
                return 2;
            }
            changes.append(change);
        }
        if (matched)
            continue;
        if (arg == QLatin1String("--index") && i + 1 < args.size())
            indexFiles << args.at(++i);
        else if (arg == QLatin1String("--backup") && i + 1 < args.size())
            backup = args.at(++i);
        else if (!arg.startsWith(u'-') && file.isEmpty())
            file = arg;
        else
            ok = false;
    }
    if (!ok || file.isEmpty() || changes.isEmpty()) {
        c.err << tr("uso: ") << "vorn dbf modify TABLE [--add NAME:T:LEN[:DEC]]... [--drop NAME]... [--rename OLD=NEW]... "
                                "[--type NAME:T:LEN[:DEC]]... [--index FILE.ntx]... [--backup FILE]\n";
        return 2;
    }
    const QFileInfo info(file);
    if (backup.isEmpty())
        backup = info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".bak"));
    // ModifyDbfBackups names every backup the change would write (the table's and the indexes');
    // any that exists stops the command before anything changes.
    for (const QString &b : ModifyDbfBackups(file, indexFiles, backup))
        if (QFileInfo::exists(b)) {
            c.err << tr("A cópia de segurança ") << b << tr(" já existe; apague-a ou indique outra com --backup\n");
            return 1;
        }
    qint64 count = 0;
    if (!ModifyDbf(file, changes, indexFiles, backup, &count, &error)) {
        c.err << tr("A estrutura de ") << file << tr(" não foi mudada: ") << error << '\n';
        return 1;
    }
    // Prints the count ModifyDbf reports, then the backup path with native separators.
    c.out << count << '\t' << QDir::toNativeSeparators(backup) << '\n';
    return 0;
}

int changeCommand(Context &c, const QStringList &args)
{
    ChangeArgs a;
    if (!ParseChangeArgs(args, a)) {
        c.err << tr("uso: ") << "vorn dbf set TABLE RECNO FIELD=VALUE... | append TABLE [FIELD=VALUE...] | "
                                "delete|recall TABLE RECNO [--index FILE.ntx]... [--wait SECONDS] [--ansi] | "
                                "seek TABLE --tag TAG|--index FILE.ntx KEY\n";
        return 2;
    }
    QString error;
    // Seek only reads: no writer and no locks, and its orders are opened read-only.
    if (a.verb == QLatin1String("seek")) {
        TDbfTable table;
        if (!table.Open(a.file, &error)) {
            c.err << tr("Não foi possível abrir a tabela ") << a.file << ": " << error << '\n';
            return 1;
        }
        table.SetAnsi(a.ansi);
        Orders orders;
        if (!OpenOrders(a.file, table, a.indexes, a.tag, orders, &error)) {
            c.err << error << '\n';
            return 1;
        }
        IDbfOrder *index = IndexOfTag(orders.all, a.tag);
        if (!index) {
            c.err << tr("Índice não encontrado: ") << a.tag << '\n';
            return 1;
        }
        QByteArray key, record;
        quint32 recno = 0;
        // SeekKey turns the KEY text into this index's key bytes, then Seek finds the record; a
        // record number of 0 means no match and exits 1 without a message.
        if (!index->SeekKey(table, a.key, key, &error) || !index->Seek(key, recno, &error)) {
            c.err << error << '\n';
            return 1;
        }
        if (recno == 0 || !table.ReadRecord(recno - 1, record, &error))
            return 1;
        PrintRecord(c, table, recno, record);
        return 0;
    }
    TDbfWriter writer;
    // The lock wait and ANSI mode are set before Open.
    writer.SetLockWait(a.waitMs);
    writer.SetAnsi(a.ansi);
    writer.KeepProductionIndex(true);
    if (!writer.Open(a.file, &error)) {
        c.err << tr("Não foi possível abrir a tabela ") << a.file << ": " << error << '\n';
        return 1;
    }
    // The production CDX opens with the table and is kept with it.
    TCdxIndex cdx;
    const QString production = ProductionIndexOf(a.file, writer.Table());
    if (!production.isEmpty()) {
        if (!cdx.Open(QFileInfo(a.file).absoluteDir().filePath(production), writer.Table(), &error, true)) {
            c.err << tr("Nada foi gravado em ") << a.file << ": " << error << '\n';
            return 1;
        }
        writer.AddIndexKeeper(&cdx);
    }
    NtxList indexes;
    // The NTX files are opened writable; --tag here adds TAG.ntx only when such a file lies beside
    // the table.
    if (!OpenIndexes(a.file, writer.Table(), a.indexes, a.tag, true, indexes, &error)) {
        c.err << tr("Nada foi gravado em ") << a.file << ": " << error << '\n';
        return 1;
    }
    for (auto &index : indexes)
        writer.AddIndexKeeper(index.get());
    // For set, delete and recall this is the RECNO given; Append overwrites it with the new
    // record's number.
    qint64 recno = a.recno;
    bool ok;
    if (a.verb == QLatin1String("set"))
        ok = writer.SetValues(recno, a.values, &error);
    else if (a.verb == QLatin1String("append"))
        ok = writer.Append(a.values, &recno, &error);
    else
        ok = writer.SetDeleted(recno, a.verb == QLatin1String("delete"), &error);
    if (!ok) {
        c.err << tr("Nada foi gravado em ") << a.file << ": " << error << '\n';
        return 1;
    }
    // The record as it now reads, as --records prints it.
    QByteArray record;
    // The record is read back through a fresh table, so what is printed is what the file now
    // holds; a failed reread still exits 0, the change having been made.
    TDbfTable table;
    if (table.Open(a.file, &error)) {
        table.SetAnsi(a.ansi);
        if (table.ReadRecord(recno - 1, record, &error))
            PrintRecord(c, table, recno, record);
    }
    return 0;
}

// The first word is matched against the verbs before it is taken as a file, so a first word equal
// to a verb always runs that verb.
int dbfCommand(Context &c, const QStringList &args)
{
    static const QStringList verbs = {QStringLiteral("set"), QStringLiteral("append"), QStringLiteral("delete"),
                                      QStringLiteral("recall"), QStringLiteral("seek")};
    if (!args.isEmpty() && verbs.contains(args.first()))
        return changeCommand(c, args);
    if (!args.isEmpty() && args.first() == QLatin1String("export"))
        return exportCommand(c, args);
    if (!args.isEmpty() && args.first() == QLatin1String("import"))
        return importCommand(c, args);
    if (!args.isEmpty() && (args.first() == QLatin1String("pack") || args.first() == QLatin1String("zap")))
        return packCommand(c, args);
    if (!args.isEmpty() && args.first() == QLatin1String("modify"))
        return modifyCommand(c, args);
    DbfArgs a;
    if (!ParseArgs(args, a)) {
        c.err << tr("uso: ") << "vorn dbf FILE [--records [FIRST [COUNT]] [--filter EXPR] | --tags | --code [--prefix P] [--scope S] "
                                "[--alias A]] [--tag TAG] [--index FILE.ntx]... [--ansi]\n";
        return 2;
    }
    TDbfTable table;
    QString error;
    if (!table.Open(a.file, &error)) {
        c.err << tr("Não foi possível abrir a tabela ") << a.file << ": " << error << '\n';
        return 1;
    }
    table.SetAnsi(a.ansi);
    // A header that claims more records than the file holds: said, and the
    // exit code says the table was not read whole.
    const bool cut = table.RecordCount() < table.HeaderRecordCount();
    if (cut)
        c.err << tr("Aviso: o cabeçalho de ") << a.file << tr(" indica ") << table.HeaderRecordCount()
              << tr(" registros; o arquivo tem ") << table.RecordCount() << tr(" (incompleto)\n");
    // --code needs only the fields: it prints and exits 0 even for a cut table.
    if (a.code) {
        TStructureSettings settings = a.settings;
        if (!a.aliasGiven)
            settings.Alias = AliasChoices(a.file).value(0);
        c.out << GenerateStructureCode(QFileInfo(a.file).absoluteFilePath(), StructureFields(table), settings,
                                       GenerationStamp(GenerationTime()));
        return 0;
    }
    Orders orders;
    // Orders are opened only for --tags, --tag or --index; a failure prints OpenOrders' error.
    if ((a.tags || !a.tag.isEmpty() || !a.indexes.isEmpty()) && !OpenOrders(a.file, table, a.indexes, a.tag, orders, &error)) {
        c.err << error << '\n';
        return 1;
    }
    if (a.tags) {
        for (IDbfOrder *index : orders.all)
            c.out << index->TagName() << '\t' << index->KeyExpression() << '\t' << index->ForExpression() << '\t'
                  << (index->Descending() ? "descending" : "ascending") << (index->Unique() ? "\tunique" : "") << '\n';
        return 0;
    }
    if (a.records) {
        // The records in the table's order or an index's, those the
        // filter takes; FIRST and COUNT count what is printed.
        std::vector<TNtxKey> keys;
        // Ordered whenever an order is open; with --index but no --tag the first open order is
        // used.
        const bool ordered = !orders.all.empty();
        if (ordered) {
            IDbfOrder *index = IndexOfTag(orders.all, a.tag);
            if (!index) {
                c.err << tr("Índice não encontrado: ") << a.tag << '\n';
                return 1;
            }
            if (!index->ReadKeys(keys, &error)) {
                c.err << error << '\n';
                return 1;
            }
        }
        TDbfKeyProgram filter;
        if (!a.filter.isEmpty() && !filter.Parse(a.filter, table, &error)) {
            c.err << tr("Filtro inválido: ") << error << '\n';
            return 1;
        }
        const qint64 total = ordered ? qint64(keys.size()) : table.RecordCount();
        qint64 taken = 0, printed = 0;
        QByteArray record;
        // taken counts the records the filter passes, deleted ones included (printed with '*');
        // printing starts at FIRST and stops after COUNT: FIRST 3 COUNT 2 skips two, prints the
        // 3rd and 4th, then ends.
        for (qint64 i = 0; i < total && (a.count < 0 || printed < a.count); ++i) {
            const qint64 recno = ordered ? qint64(keys[size_t(i)].Recno) : i + 1;
            if (!table.ReadRecord(recno - 1, record, &error)) {
                c.err << error << '\n';
                return 1;
            }
            if (!filter.IsEmpty()) {
                TDbfValue v;
                if (!filter.Evaluate(table, record, recno, v, &error)) {
                    c.err << tr("Filtro inválido: ") << error << '\n';
                    return 1;
                }
                if (v.Type != TDbfValue::Logical) {
                    c.err << tr("Filtro inválido: a expressão não é lógica") << '\n';
                    return 1;
                }
                if (!v.Flag)
                    continue;
            }
            if (++taken < a.first)
                continue;
            PrintRecord(c, table, recno, record);
            ++printed;
        }
        // A cut table exits 1 even when records were printed.
        return cut ? 1 : 0;
    }
    // The version in two uppercase hex digits (3 gives 0x03); the code page is 1252 under --ansi,
    // else the table's own.
    c.out << QStringLiteral("0x%1").arg(QString::number(table.Version(), 16).rightJustified(2, u'0').toUpper()) << '\t'
          << table.RecordCount() << '\t' << table.HeaderLength() << '\t' << table.RecordLength() << '\t'
          << (table.Ansi() ? 1252 : table.CodePage()) << '\t'
          << (table.MemoFileName().isEmpty() ? QStringLiteral("-") : QFileInfo(table.MemoFileName()).fileName()) << '\n';
    for (int f = 0; f < table.Fields().size(); ++f) {
        const TDbfField &field = table.Fields().at(f);
        // A type letter DbfTypeName does not name gets "( Desconhecido )".
        QString typeName = DbfTypeName(field, table.IsVisualFoxPro());
        if (typeName.isEmpty())
            typeName = QStringLiteral("( Desconhecido )");
        c.out << (f + 1) << '\t' << field.Name << '\t' << QLatin1Char(field.Type) << '\t' << field.Length << '\t'
              << field.Decimals << '\t' << typeName << '\n';
    }
    // A memo problem is only a warning; the exit code follows the cut check alone.
    if (!table.MemoError().isEmpty())
        c.err << "Aviso: " << table.MemoError() << '\n';
    return cut ? 1 : 0;
}

// Registered under "dbf"; dbfCommand receives the words after it, as its first-word checks show.
const CommandRegistration registration{
    "dbf",
    "  dbf FILE [--ansi]               a table's header '<version>\\t<records>\\t<header length>\\t\n"
    "                                  <record length>\\t<code page>\\t<memo file or ->' and one line\n"
    "                                  per field '<n>\\t<name>\\t<letter>\\t<length>\\t<decimals>\\t<type>'\n"
    "                                  (--ansi: text as Windows-1252, not by the language driver)\n"
    "  dbf FILE --records [FIRST [COUNT]]\n"
    "                                  one line per record '<recno>\\t<* or blank>\\t<values...>'\n"
    "                                  (tab, line breaks and backslash written \\t \\n \\r \\\\)\n"
    "  dbf FILE --code [--prefix P] [--scope S] [--alias A]\n"
    "                                  the generated structure code (dated SOURCE_DATE_EPOCH when set)\n"
    "  dbf set TABLE RECNO FIELD=VALUE...\n"
    "  dbf append TABLE [FIELD=VALUE...]\n"
    "  dbf delete|recall TABLE RECNO   change the table as a Harbour program sharing it would: each\n"
    "                                  value checked against its field (dates DD/MM/YYYY, logicals\n"
    "                                  .T./.F., numbers with a point), the record written whole under\n"
    "                                  the DBFNTX and DBFCDX locks; prints the record as --records;\n"
    "                                  a record locked elsewhere is waited for --wait SECONDS (5);\n"
    "                                  the production CDX beside the table and the NTX indexes\n"
    "                                  named with --index FILE kept right in the same change\n"
    "  dbf seek TABLE --tag TAG|--index FILE.ntx KEY\n"
    "                                  the first record whose key starts with KEY, as --records\n"
    "                                  prints it (exit 1 when none); TAG is a tag of the production\n"
    "                                  CDX, or names TAG.ntx beside the table\n"
    "  dbf FILE --records [FIRST [COUNT]] [--tag TAG|--index FILE.ntx] [--filter EXPR]\n"
    "                                  the records in the index's order; --filter: only those for\n"
    "                                  which the xBase expression is .T. (Upper, SubStr, DToS, ...)\n"
    "  dbf export TABLE --csv|--json [-o FILE] [--all] [--tag TAG] [--index FILE.ntx]... [--filter EXPR]\n"
    "                                  the records not deleted (--all: every one) as CSV (RFC 4180,\n"
    "                                  a header of field names) or a JSON array of objects (numbers\n"
    "                                  and logicals as such, dates YYYY-MM-DD); -o writes FILE whole\n"
    "  dbf import TABLE FILE.csv [--index FILE.ntx]...\n"
    "                                  appends the rows of a CSV file (RFC 4180, the first line the\n"
    "                                  field names) as the append command would, every value checked\n"
    "                                  before the first record is written; prints the count\n"
    "  dbf pack TABLE [--index FILE.ntx]... [--backup FILE]\n"
    "                                  the deleted records taken out, with the table alone (no other\n"
    "                                  program may have it open): a copy in FILE first (TABLE.bak),\n"
    "                                  the production CDX and the NTX files rebuilt; prints the count\n"
    "  dbf zap TABLE [--index FILE.ntx]... [--backup FILE]\n"
    "                                  every record taken out the same way, after a question\n"
    "  dbf modify TABLE [--add NAME:T:LEN[:DEC]]... [--drop NAME]... [--rename OLD=NEW]...\n"
    "             [--type NAME:T:LEN[:DEC]]... [--index FILE.ntx]... [--backup FILE]\n"
    "                                  the structure changed (types C N F D L M), with the table\n"
    "                                  alone: every value converted first (one that does not fit\n"
    "                                  stops it, nothing written; an added field is blank), the\n"
    "                                  table copied to FILE (TABLE.bak) and each index to INDEX.bak,\n"
    "                                  the production CDX and the NTX files rebuilt with their keys;\n"
    "                                  prints the count and the backup\n"
    "  dbf FILE --tags [--index FILE.ntx]...\n"
    "                                  '<tag>\\t<key>\\t<for>\\t<ascending or descending>[\\tunique]'\n",
    dbfCommand};

} // namespace

} // namespace vorn::cli
