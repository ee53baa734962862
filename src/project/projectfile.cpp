// Reading and writing project files.
#include "project/projectfile.h"

#include "core/datetext.h"
#include "core/error.h"
#include "core/messagesink.h"
#include "core/paths.h"
#include "core/structuredtext.h"
#include "core/userprompt.h"
#include "project/project.h"
#include "project/symbolstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <exception>
#include <thread>
#include <vector>

namespace vorn {

namespace {

// Every line the writer produces ends in CR LF, whatever the platform.
const QString kEol = QStringLiteral("\r\n");
// In the root and outputpath options, this mark stands for the project file's own folder.
// ToFileText writes it, and reading turns it back into the folder.
const QString kFolderMark = QStringLiteral("($)");

QString headerStampNow()
{
    return QStringLiteral("Created @ ") + FileStampText(QDateTime::currentDateTime());
}

// Returns exactly width characters, cutting longer text and padding shorter text with spaces. For
// example, fitTo("ab", 4) gives "ab" followed by two spaces.
QString fitTo(const QString &text, int width) { return text.left(width).leftJustified(width, u' '); }

// The 44 characters of the "Created @" line of a project file header.
QString readCreatedStamp(const QString &text)
{
    // Only the text before the first "-->" is searched, so a look-alike line in the body is
    // ignored; without "-->" there is no stamp. mid(2, 44) drops the leading "# " and keeps the
    // 44-character field that ToFileText writes between "# " and " #".
    const qsizetype headerEnd = text.indexOf(QStringLiteral("-->"));
    const QString header = headerEnd < 0 ? QString() : text.left(headerEnd);
    for (const QString &line : header.split(u'\n')) {
        // CR is removed so that CR LF files match like LF ones.
        const QString l = QString(line).remove(u'\r');
        if (l.startsWith(QStringLiteral("# Created @ ")))
            return fitTo(l.mid(2, 44), 44);
    }
    return QString();
}

QString absoluteFolder(const QString &fileName) { return QFileInfo(fileName).absolutePath(); }

} // namespace

// The attribute handler of the project file.
class ProjectFileReader
{
public:
    // folder is the project file's folder. It replaces the folder mark and anchors relative names
    // when no root is set.
    ProjectFileReader(TProject &project, const QString &folder) : m_project(project), m_folder(folder) {}

    // Each opening unit element clears the skip flag; only a blank filename attribute sets it
    // again.
    void onElement(int, const QString &element, bool closing)
    {
        if (!closing && element == QLatin1String("unit"))
            m_skippingUnit = false;
    }

    // Element names are compared exactly, in lowercase. Attributes of any other element are
    // ignored.
    void onAttribute(int line, const QString &element, const QString &attribute, const QString &value)
    {
        if (element == QLatin1String("project"))
            projectAttribute(line, attribute, value);
        else if (element == QLatin1String("unit"))
            unitAttribute(line, attribute, value);
        else if (element == QLatin1String("compilerparam") || element == QLatin1String("parameters"))
            paramAttribute(line, attribute, value);
    }

    // The file name of an entry, absolute: names with a drive or starting at
    // the file system's root stay, others lie below the root (or, with no
    // root, below the project file's folder).
    QString absoluteName(const QString &value) const
    {
        // The root is the one read so far, so a unit's absolute name depends on the root option
        // coming before the units, as ToFileText writes it.
        const QString root = m_project.Root().isEmpty() ? m_folder : m_project.Root();
        return ResolveAgainstRoot(value.trimmed(), root);
    }

    // Follows the same steps as TProject::AddFile but without its blank-name check. The old-format
    // conversion uses it to append units one at a time.
    void addFile(const QString &fileName)
    {
        const int index = m_project.AddUnit();
        TUnit &unit = *m_project.UnitAt(index);
        unit.SetValue(QStringLiteral("Filename"), fileName);
        m_project.PrepareUnit(unit);
    }

private:
    // Throws, so reading stops at the first attribute that has no unit or parameter set to belong
    // to.
    [[noreturn]] static void noObject(int line, const QString &attribute)
    {
        throw VornError(QCoreApplication::translate("ProjectFile", "[Lin: %1] Nenhum objeto previamente definido para a propriedade \"%2\"")
                            .arg(line)
                            .arg(attribute));
    }

    void projectAttribute(int line, const QString &attribute, const QString &value)
    {
        // Unknown or computed names are reported to the sink, when there is one, and skipped; they
        // do not stop the read.
        if (!TProject::IsSettableProperty(attribute)) {
            if (IMessageSink *sink = m_project.Context().sink)
                sink->AddErrorText(
                    QCoreApplication::translate("ProjectFile", "[Lin: %1] Propriedade inválida para o projeto: \"%2\"").arg(line).arg(attribute));
            return;
        }
        QString v = value;
        // Root and outputpath may hold the folder mark, which becomes the project file's folder. A
        // non-empty root without the mark is resolved against that folder. An output path is kept
        // as written; OutputFolder later resolves it against the root.
        const bool isFolder = SameText(attribute.trimmed(), QStringLiteral("root")) ||
                              SameText(attribute.trimmed(), QStringLiteral("outputpath"));
        if (isFolder && v == kFolderMark)
            v = m_folder;
        else if (SameText(attribute.trimmed(), QStringLiteral("root")) && !v.isEmpty())
            v = ResolveAgainstRoot(v, m_folder); // a relative root lies below the project file
        m_project.SetValue(attribute, v);
    }

    void unitAttribute(int line, const QString &attribute, const QString &value)
    {
        if (attribute.trimmed() == QLatin1String("filename")) {
            // An entry without a file name adds no file; its other
            // attributes are passed over.
            m_skippingUnit = value.trimmed().isEmpty();
            // The name is made absolute right away, using the root read so far.
            if (!m_skippingUnit)
                m_entries.push_back({absoluteName(value), {}});
            return;
        }
        if (m_skippingUnit)
            return;
        // This check comes before the blank-value test, so even a blank attribute with nothing to
        // attach to aborts the read.
        if (m_entries.empty() && m_project.UnitCount() == 0)
            noObject(line, attribute);
        // A blank value is none: the file is written without it (and then
        // reads with the property's default), so it reads so now too.
        if (value.trimmed().isEmpty())
            return;
        // With no entry read in this pass but units already present, the attribute goes straight
        // to the last existing unit.
        if (m_entries.empty())
            m_project.UnitAt(m_project.UnitCount() - 1)->SetValue(attribute, value);
        else
            m_entries.back().settings.push_back({attribute, value});
    }

public:
    // The files read so far become the project's units, in their order,
    // each as addFile makes it and then given its settings in the order
    // read. A large project's are made on two threads (each unit on its
    // own is independent of the others).
    void addEntries()
    {
        // Below 2000 entries all the work runs on this thread. With 5000, this thread makes
        // entries 0 to 2499 and the other thread 2500 to 4999. Each thread writes only its own
        // slots of units, so no lock is taken.
        constexpr size_t kSplitFrom = 2000;
        std::vector<std::unique_ptr<TUnit>> units(m_entries.size());
        // The hints are made here, before any thread calls PrepareUnit, so the two threads never
        // create them at the same time.
        m_project.PrepareUnitHints();
        auto make = [this, &units](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k) {
                std::unique_ptr<TUnit> unit = m_project.MakeUnit();
                unit->SetValue(QStringLiteral("Filename"), m_entries[k].fileName);
                // Settings are applied after PrepareUnit, so values from the file override the
                // defaults it sets, such as Compile.
                m_project.PrepareUnit(*unit);
                for (const auto &[attribute, value] : m_entries[k].settings)
                    unit->SetValue(attribute, value);
                units[k] = std::move(unit);
            }
        };
        const size_t half = m_entries.size() >= kSplitFrom ? m_entries.size() / 2 : m_entries.size();
        // Only the other thread writes failed, and it is read only after the join.
        std::exception_ptr failed;
        std::thread other;
        if (half < m_entries.size())
            other = std::thread([&] {
                try {
                    make(half, m_entries.size());
                } catch (...) {
                    failed = std::current_exception();
                }
            });
        // If this thread throws, the other thread is joined first, because destroying a joinable
        // std::thread calls std::terminate. The other thread's error, if any, is then dropped and
        // this one is rethrown.
        try {
            make(0, half);
        } catch (...) {
            if (other.joinable())
                other.join();
            throw;
        }
        if (other.joinable())
            other.join();
        if (failed)
            std::rethrow_exception(failed);
        // Entries are cleared and units adopted only when both halves succeed. After an exception
        // no unit is added, and the units already made are freed along with the vector.
        m_entries.clear();
        m_project.AdoptUnits(units);
    }

private:
    // A file that has been read but not yet made into a unit, together with its other attributes
    // in file order.
    struct Entry
    {
        QString fileName;
        std::vector<std::pair<QString, QString>> settings;
    };
    std::vector<Entry> m_entries;

    // A name attribute selects the set of that name or creates a new one, and later attributes
    // fill the current set. Every change ticks the set. With no current set, attributes go to the
    // last existing set; if there are no sets, the read aborts.
    void paramAttribute(int line, const QString &attribute, const QString &value)
    {
        TCompilerParamsList &params = m_project.CompilerParamsList();
        if (attribute.trimmed() == QLatin1String("name")) {
            // A set without a name is a set of its own, never another unnamed one.
            int index = value.trimmed().isEmpty() ? -1 : params.IndexOfName(value);
            // An unknown name also gets -1 from IndexOfName, so it creates a new set.
            if (index < 0)
                index = params.Add();
            m_currentParam = params.Items(index);
            m_currentParam->SetValue(QStringLiteral("name"), value);
            m_currentParam->SetTick(true);
            return;
        }
        if (!m_currentParam) {
            if (params.Count() == 0)
                noObject(line, attribute);
            m_currentParam = params.Items(params.Count() - 1);
        }
        m_currentParam->SetValue(attribute, value);
        m_currentParam->SetTick(true);
    }

    TProject &m_project;
    QString m_folder;
    bool m_skippingUnit = false;
    TCompilerParam *m_currentParam = nullptr;
};

// Any one of three marker lines marks the old format. Each line is compared whole after CR is
// dropped, without trimming, so a marker with extra spaces does not count.
bool IsOldProjectFormat(const QString &text)
{
    for (const QString &raw : text.split(u'\n')) {
        const QString line = QString(raw).remove(u'\r');
        if (SameText(line, QStringLiteral("### Search Paths")) || SameText(line, QStringLiteral("BEGIN FILES")) ||
            SameText(line, QStringLiteral("### General Flags")))
            return true;
    }
    return false;
}

void ConvertOldProject(TProject &project, const QString &text, const QString &folder)
{
    QStringList lines = NormalizeLineEnds(text, LineEnd::Lf).split(u'\n');
    // Returns the rest of the first line whose first space-separated word equals the key, ignoring
    // case, with one pair of surrounding quotes removed. A missing key gives an empty string. For
    // example, OutPutName "app.exe" gives app.exe.
    auto setting = [&](const QString &key) -> QString {
        for (const QString &line : lines) {
            if (SameText(line.section(u' ', 0, 0), key)) {
                QString v = line.section(u' ', 1).trimmed();
                if (v.startsWith(u'"')) {
                    v.remove(0, 1);
                    if (v.endsWith(u'"'))
                        v.chop(1);
                }
                return v;
            }
        }
        return QString();
    };
    const QString output = setting(QStringLiteral("OutPutName"));
    project.SetOutPutName(FileNameWithoutExt(FromStoredName(output)));
    // The extension, without its dot and upper-cased, becomes the target type, so app.exe gives
    // the type EXE.
    project.SetTargetType(ExtractFileExt(output).mid(1).toUpper());
    const QString root = setting(QStringLiteral("root"));
    // The root is set before any file is added, because absoluteName resolves entry names against
    // it. An empty root becomes the old file's folder.
    project.SetRoot(root.isEmpty() ? folder : ResolveAgainstRoot(root, folder));

    ProjectFileReader reader(project, folder);
    int start = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (SameText(lines.at(i), QStringLiteral("### files in project:"))) {
            start = i + 1;
            break;
        }
    }
    if (start < 0)
        return; // no file list: a project without files
    // compile applies to the current file block: true under a plain BEGIN FILES line, false under
    // BEGIN FILES GROUP, and false before any block.
    bool compile = false;
    for (int i = start; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        if (line.left(11).compare(QLatin1String("BEGIN FILES"), Qt::CaseInsensitive) == 0) {
            compile = line.left(17).compare(QLatin1String("BEGIN FILES GROUP"), Qt::CaseInsensitive) != 0;
            continue;
        }
        if (!line.startsWith(u'"'))
            continue;
        // Only quoted lines are entries. Their first and last characters are dropped as quotes,
        // and a '*' anywhere marks the main file and is removed. So "*main.prg" gives main.prg as
        // the main unit.
        QString name = line.mid(1, line.size() - 2);
        const bool isMain = name.contains(u'*');
        name.remove(u'*');
        if (name.trimmed().isEmpty())
            continue;
        reader.addFile(reader.absoluteName(name));
        TUnit &unit = *project.UnitAt(project.UnitCount() - 1);
        if (isMain)
            unit.SetValue(QStringLiteral("main"), QStringLiteral("True"));
        // This replaces the Compile default that addFile's PrepareUnit set.
        unit.SetValue(QStringLiteral("compile"), compile ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

// Converts without asking anything, using a fresh project with no context, and saves it under
// newFile. A file not in the old format fails with an error text, and nothing is written.
bool ConvertOldProjectFile(const QString &oldFile, const QString &newFile, QString *error)
{
    DecodedText decoded;
    if (!ReadTextFile(oldFile, decoded, error))
        return false;
    if (!IsOldProjectFormat(decoded.text)) {
        if (error)
            *error = QCoreApplication::translate("ProjectFile", "O arquivo não está no formato antigo de projeto: ") + oldFile;
        return false;
    }
    TProject project;
    ConvertOldProject(project, decoded.text, absoluteFolder(oldFile));
    return project.SaveAs(QFileInfo(newFile).absoluteFilePath(), error);
}

bool TProject::LoadFromFile(const QString &fileNameIn)
{
    // The path is made absolute first, so the project folder and the stored name do not depend on
    // the working directory.
    const QString fileName = QFileInfo(fileNameIn).absoluteFilePath();
    DecodedText decoded;
    QString error;
    if (!ReadTextFile(fileName, decoded, &error)) {
        // A read failure goes through the prompt, or is dropped when there is none, and returns
        // false.
        PromptOrSilent(m_context.prompt).ShowError(fileName + QStringLiteral(": ") + error);
        return false;
    }
    return LoadFromText(decoded.text, fileName, decoded.encoding);
}

bool TProject::LoadFromText(const QString &text, const QString &fileName, TextEncoding encoding)
{
    // Nothing is cleared before reading; the settings and units read are added to what the project
    // already holds.
    m_projectFolder = absoluteFolder(fileName);
    m_fileEncoding = encoding;
    IUserPrompt &prompt = PromptOrSilent(m_context.prompt);

    // The old file is never rewritten. The user must agree and choose a new name before any
    // conversion, and either refusal returns false. The converted project is saved in UTF-8 under
    // the new name.
    if (IsOldProjectFormat(text)) {
        const QString question = QCoreApplication::translate("ProjectFile", "Este projeto aparentemente foi criado com uma versão ANTIGA da Vorn. Deseja atualiza-lo para o novo "
            "formato?\r\n\r\n* Clique em SIM para atualizar seu arquivo de projeto e salvá-lo com outro nome\r\n* "
            "Clique em NÃO para cancelar esta operação e deixar o seu arquivo intacto.");
        if (prompt.Message(question, QCoreApplication::translate("ProjectFile", "Importar projeto?"), PromptIcon::Question, PromptButtons::YesNo,
                           PromptResult::Yes) != PromptResult::Yes)
            return false;
        FileNameRequest request;
        request.save = true;
        request.title = QCoreApplication::translate("ProjectFile", "Salvar novo projeto como...");
        request.folder = m_projectFolder;
        request.fileName = ExtractFileName(fileName);
        request.filter = QCoreApplication::translate("ProjectFile", "Projetos do Vorn Studio (*.Vorn)|*.Vorn|Todos os arquivos (*.*)| *.*");
        request.defaultExt = QStringLiteral(".Vorn");
        const std::optional<QString> newName = prompt.AskFileName(request);
        if (!newName || newName->isEmpty())
            return false;
        ConvertOldProject(*this, text, m_projectFolder);
        m_fileEncoding = TextEncoding::Utf8;
        QString error;
        if (!SaveAs(QFileInfo(*newName).absoluteFilePath(), &error)) {
            prompt.ShowError(error);
            return false;
        }
        // The folder follows the new file, which SaveAs has just made m_fileName.
        m_projectFolder = absoluteFolder(m_fileName);
        return true;
    }

    // A file that is no project (empty, only a BOM, cut short, no project
    // element) is one clear error with the file and the line, never an
    // empty project.
    auto refuse = [&](int line, const QString &what) {
        prompt.ShowError(StructuredTextErrorAt(fileName, line, what));
        return false;
    };
    if (text.trimmed().isEmpty())
        return refuse(1, QCoreApplication::translate("ProjectFile", "O arquivo de projeto está vazio."));
    ProjectFileReader reader(*this, m_projectFolder);
    bool closed = false;
    QString error;
    const bool ok = ReadStructuredText(
        prompt, text,
        [&](int line, const QString &e, bool closing) {
            if (closing && e.compare(QLatin1String("project"), Qt::CaseInsensitive) == 0)
                closed = true;
            reader.onElement(line, e, closing);
        },
        [&](int line, const QString &e, const QString &a, const QString &v) { reader.onAttribute(line, e, a, v); },
        &error, fileName);
    reader.addEntries(); // what was read, also of a file that stops short
    // A failure that came with its own text was already explained. A failure without text is taken
    // to mean the file has no project element at all.
    if (!ok && !error.isEmpty())
        return false; // the reader said why
    // This is the number of lines: "a\nb" and "a\nb\n" both give 2, so an unclosed file's error
    // points at its last line.
    const int lastLine = int(text.count(u'\n')) + (text.endsWith(u'\n') ? 0 : 1);
    if (!ok)
        return refuse(1, QCoreApplication::translate("ProjectFile", "Nenhum projeto encontrado: o arquivo não tem nenhuma opção de projeto."));
    if (!closed)
        return refuse(lastLine, QCoreApplication::translate("ProjectFile", "O arquivo termina sem \"</project>\": está incompleto."));
    // The file name is taken only after a good read, because Save and SymbolFileName depend on it.
    // Any folder mark left in the root or output path is then resolved.
    m_fileName = fileName;
    if (m_root == kFolderMark)
        m_root = m_projectFolder;
    if (m_outPutPath == kFolderMark)
        m_outPutPath = m_projectFolder;
    m_createdStamp = readCreatedStamp(text);
    // Symbols are read only if a store is attached and its file exists next to the project file.
    if (m_tagList && QFileInfo::exists(SymbolFileName()))
        m_tagList->LoadFromFile(SymbolFileName());
    return true;
}

// Writes the header, the 16 options, a blank line, each parameter set followed by a blank line,
// one line per unit, and the closing element, all with CR LF. Every header line between the
// comment marks is 48 characters long: the stamp line is "# ", 44 stamp characters, then " #".
QString TProject::ToFileText() const
{
    const QString folder = ExcludeTrailingSeparator(absoluteFolder(m_fileName));
    QString out;
    out += QStringLiteral("<!--") + kEol;
    out += QString(48, u'#') + kEol;
    out += fitTo(QStringLiteral("# VornStudio Project - contato@vornstudio.dev"), 47) + u'#' + kEol;
    // With no kept stamp, the current time is written but not stored; Save stores one before
    // calling this.
    out += QStringLiteral("# ") + fitTo(m_createdStamp.isEmpty() ? headerStampNow() : m_createdStamp, 44) +
           QStringLiteral(" #") + kEol;
    out += u'#' + QString(46, u' ') + u'#' + kEol;
    out += QStringLiteral("### Standard Vorn Config - Layout v1.5 #########") + kEol;
    out += QStringLiteral("-->") + kEol;
    out += QStringLiteral("<project>") + kEol;
    for (const QString &name : GetPropertyNames()) {
        QString value = GetValue(name);
        const bool isFolder = SameText(name, QStringLiteral("root")) || SameText(name, QStringLiteral("outputpath"));
        // The project's own folder is written as ($) so the project can move;
        // an output folder equal to it too (an empty one would mean the root).
        if (isFolder && !value.isEmpty() && SamePath(ExcludeTrailingSeparator(value), folder))
            value = kFolderMark;
        // Option names are written in lowercase, and the reader looks them up ignoring case, so
        // they read back.
        out += QStringLiteral("   <option ") + name.toLower() + u'=' + QuoteAttributeValue(value) + u'>' + kEol;
    }
    out += kEol;
    for (int i = 0; i < m_params.Count(); ++i)
        out += QStringLiteral("   ") + m_params.Items(i)->Serialize() + kEol + kEol;
    for (const auto &unit : m_units) {
        // An entry without a file name cannot be read back: it is left out.
        if (unit->Filename().trimmed().isEmpty())
            continue;
        out += QStringLiteral("   ") + unit->Serialize() + kEol;
    }
    out += QStringLiteral("</project>") + kEol;
    return out;
}

bool TProject::Save(QString *error)
{
    // The stamp is fixed on the first save and kept on every later save.
    if (m_createdStamp.isEmpty())
        m_createdStamp = fitTo(headerStampNow(), 44);
    const QString text = ToFileText();
    // EncodingForWriting picks the encoding from the text and the encoding last used. It is
    // recorded only after a successful write.
    const TextEncoding encoding = EncodingForWriting(text, m_fileEncoding);
    if (!WriteTextFile(m_fileName, text, encoding, error))
        return false;
    m_fileEncoding = encoding;
    return true;
}

bool TProject::SaveAs(const QString &fileName, QString *error)
{
    // The name is set before Save, because Save writes to m_fileName and ToFileText finds the
    // folder for the mark from it. On failure the previous name is restored.
    const QString previous = m_fileName;
    m_fileName = fileName;
    if (!Save(error)) {
        m_fileName = previous;
        return false;
    }
    return true;
}

// The symbol file sits next to the project file, with its extension changed to .xTag.
QString TProject::SymbolFileName() const { return ChangeFileExt(m_fileName, QStringLiteral(".xTag")); }

bool TProject::SaveSymbols()
{
    // Returns false with no store or no file name yet; otherwise it returns the store's own
    // result.
    if (!m_tagList || m_fileName.isEmpty())
        return false;
    return m_tagList->SaveToFile(SymbolFileName());
}

} // namespace vorn
