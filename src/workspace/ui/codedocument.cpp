#include "workspace/ui/codedocument.h"

#include "core/userprompt.h"
#include "search/replacefiles.h"
#include "core/preferences.h"

#include <Qsci/qsciscintilla.h>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace vorn {

namespace {

QsciScintilla::EolMode eolModeOf(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::CrLf: return QsciScintilla::EolWindows;
    case LineEnd::Lf: return QsciScintilla::EolUnix;
    case LineEnd::Cr: return QsciScintilla::EolMac;
    }
    return QsciScintilla::EolWindows;
}

} // namespace

TCodeDocument::TCodeDocument(QObject *parent) : QObject(parent), m_text(std::make_unique<QsciScintilla>())
{
    m_text->setObjectName(QStringLiteral("CodeDocumentText"));
    m_text->setAttribute(Qt::WA_DontShowOnScreen);
    m_text->setUtf8(true);
    // Every view hears every change; the document counts them as they are
    // about to happen, and asks for nothing more (a change reported in full
    // costs a count of the characters before it).
    m_text->SendScintilla(QsciScintilla::SCI_SETMODEVENTMASK,
                          static_cast<unsigned long>(QsciScintilla::SC_MOD_BEFOREINSERT | QsciScintilla::SC_MOD_BEFOREDELETE));
    connect(m_text.get(), &QsciScintilla::SCN_MODIFIED, this,
            [this](int, int type, const char *, int, int, int, int, int, int, int) {
                if (type & (QsciScintilla::SC_MOD_BEFOREINSERT | QsciScintilla::SC_MOD_BEFOREDELETE)) {
                    ++m_editCount;
                    Q_EMIT edited();
                }
            });
}

TCodeDocument::~TCodeDocument() = default;

void TCodeDocument::AttachView(QsciScintilla *view) const
{
    // Showing a text hands it the line-end mode the view had: the document's own comes back.
    const QsciScintilla::EolMode mode = m_text->eolMode();
    view->setDocument(m_text->document());
    view->setEolMode(mode);
}

void TCodeDocument::setBytes(const QByteArray &utf8)
{
    // By length: the widget's own setText and text() stop at the first NUL.
    const bool readOnly = m_text->isReadOnly();
    m_text->setReadOnly(false);
    m_text->SendScintilla(QsciScintilla::SCI_CLEARALL);
    // Room for the text and for typing: without it the buffer of a large file
    // is copied whole, a key at some point (a third of a second at 200 MB).
    m_text->SendScintilla(QsciScintilla::SCI_ALLOCATE, static_cast<unsigned long>(utf8.size() + utf8.size() / 6 + 4096));
    m_text->SendScintilla(QsciScintilla::SCI_APPENDTEXT, static_cast<uintptr_t>(utf8.size()), utf8.constData());
    m_text->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    m_text->setReadOnly(readOnly);
}

bool TCodeDocument::Load(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The stamps before the bytes: a write between the two shows as a change.
    DiskState disk = diskStateOf(fileName, false);
    const QByteArray bytes = file.readAll();
    file.close();
    disk.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    // The text is held as UTF-8: a UTF-8 file goes in as it is, without a
    // round through a QString twice its size.
    m_encoding = TextEncodingOf(bytes, m_oemMode);
    // Valid UTF-8 (what the reading rule just found) is text unless it has
    // NUL bytes: a large file is not scanned a second time to learn that.
    m_binary = m_encoding == TextEncoding::Utf8 ? HasNulBytes(bytes) : LooksBinary(bytes);
    const bool bom = m_encoding == TextEncoding::Utf8 && bytes.startsWith("\xEF\xBB\xBF");
    if (!m_oemMode)
        m_utf8Bom = bom;
    QByteArray utf8 = m_encoding == TextEncoding::Utf8 ? (bom ? bytes.mid(3) : bytes)
                                                       : DecodeBytes(bytes, m_encoding).toUtf8();
    m_lineEnd = DetectLineEnd(QByteArrayView(utf8), LineEnd::CrLf);
    m_text->setEolMode(eolModeOf(m_lineEnd));
    // Lines too long to lay out in time are cut for showing; such a text is
    // not the file's any more, so it is only read.
    m_longestLine = vorn::LongestLine(utf8);
    m_linesBroken = m_longestLine > kLineLengthLimit;
    if (m_linesBroken)
        utf8 = BreakLongLines(utf8, kLineLengthLimit, LineEndText(m_lineEnd).toLatin1());
    m_large = utf8.size() > kLargeFileLimit;
    setBytes(utf8);
    utf8.clear();
    m_fileName = fileName;
    detectIndentStyle();
    m_text->setModified(false);
    m_text->setReadOnly(m_binary || m_linesBroken);
    matchDisk(disk);
    Q_EMIT loaded();
    return true;
}

void TCodeDocument::SetText(const QString &text)
{
    setBytes(text.toUtf8());
    m_lineEnd = DetectLineEnd(text, m_lineEnd);
    detectIndentStyle();
    Q_EMIT textReset();
}

void TCodeDocument::SetFormat(TextEncoding encoding, bool utf8Bom, LineEnd lineEnd)
{
    m_encoding = encoding;
    m_utf8Bom = utf8Bom && encoding == TextEncoding::Utf8;
    m_lineEnd = lineEnd;
    m_text->setEolMode(eolModeOf(m_lineEnd));
}

void TCodeDocument::ReplaceAll(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    m_text->SendScintilla(QsciScintilla::SCI_BEGINUNDOACTION);
    m_text->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, 0L);
    m_text->SendScintilla(QsciScintilla::SCI_SETTARGETEND, m_text->SendScintilla(QsciScintilla::SCI_GETLENGTH));
    m_text->SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<uintptr_t>(utf8.size()), utf8.constData());
    m_text->SendScintilla(QsciScintilla::SCI_ENDUNDOACTION);
}

void TCodeDocument::ReplaceRanges(const std::vector<TReplaceEdit> &edits)
{
    if (edits.empty())
        return;
    m_text->SendScintilla(QsciScintilla::SCI_BEGINUNDOACTION);
    // From the last to the first: the offsets before each change stay true.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        m_text->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, static_cast<long>(edit->offset));
        m_text->SendScintilla(QsciScintilla::SCI_SETTARGETEND, static_cast<long>(edit->offset + edit->length));
        m_text->SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<uintptr_t>(edit->text.size()),
                              edit->text.constData());
    }
    m_text->SendScintilla(QsciScintilla::SCI_ENDUNDOACTION);
}

QString TCodeDocument::Text() const
{
    const long length = m_text->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    QByteArray buffer(length + 1, '\0');
    m_text->SendScintilla(QsciScintilla::SCI_GETTEXT, static_cast<unsigned long>(length + 1),
                          static_cast<void *>(buffer.data()));
    return QString::fromUtf8(buffer.constData(), length);
}

qsizetype TCodeDocument::Length() const { return m_text->SendScintilla(QsciScintilla::SCI_GETLENGTH); }

QByteArray TCodeDocument::SaveBytes(bool *ok) const
{
    bool fits = false;
    QByteArray bytes = encodedBytes(Text(), &fits);
    if (ok)
        *ok = fits && !m_linesBroken;
    return bytes;
}

QByteArray TCodeDocument::encodedBytes(const QString &text, bool *ok) const
{
    // A Windows-1252 file whose text no longer fits becomes UTF-8; the DOS
    // code page has no such way out, so what it cannot hold is refused.
    const TextEncoding encoding = m_oemMode ? TextEncoding::Ibm850 : EncodingForWriting(text, m_encoding);
    QByteArray bytes = EncodeText(text, encoding, ok);
    if (m_utf8Bom && encoding == TextEncoding::Utf8)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

bool TCodeDocument::Save(const QString &path, QString *error)
{
    const QString target = path.isEmpty() ? m_fileName : path;
    bool encodable = false;
    QString text;
    QByteArray bytes;
    QString message;
    if (m_linesBroken) {
        message = tr("As linhas longas deste arquivo foram quebradas para a exibição; gravar este texto mudaria o "
                     "conteúdo, e nada foi gravado.");
    } else {
        text = Text();
        bytes = encodedBytes(text, &encodable);
        if (encodable)
            WriteFileAtomically(target, bytes, &message);
        else // reported before anything is written
            message = tr("O texto contém caracteres que a codificação do arquivo não comporta (%1); nada foi gravado.")
                          .arg(QStringLiteral("IBM850"));
    }
    if (!message.isEmpty()) {
        if (error)
            *error = tr("Ocorreu um erro durante a gravação dos dados deste arquivo no disco.") + QStringLiteral("\r\n") +
                     tr("A mensagem gerada foi:") + QStringLiteral("\r\n\r\n") + message;
        return false;
    }
    if (path.isEmpty()) {
        if (!m_oemMode)
            m_encoding = EncodingForWriting(text, m_encoding);
        m_text->setModified(false);
        DiskState disk = diskStateOf(target, false);
        disk.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        matchDisk(disk);
    }
    return true;
}

void TCodeDocument::SetOemMode(bool on)
{
    if (on == m_oemMode)
        return;
    // The same bytes, read in the other code page.
    const bool modified = m_text->isModified();
    if (const QString text = Text(); !text.isEmpty()) {
        if (on) {
            bool ok = false;
            const QByteArray bytes = EncodeText(text, m_encoding, &ok);
            if (ok)
                setBytes(OemToText(bytes).toUtf8());
        } else {
            const QByteArray bytes = TextToOem(text);
            const DecodedText decoded = DecodeTextBytes(bytes);
            setBytes(decoded.text.toUtf8());
            m_encoding = decoded.encoding;
        }
    }
    m_oemMode = on;
    m_text->setModified(modified);
    Q_EMIT textReset();
}

void TCodeDocument::detectIndentStyle()
{
    // The document's own habit wins over the preference: a file indented
    // with blanks stays so, whatever the tab width shows.
    int tabs = 0, blanks = 0;
    const int lines = m_text->lines();
    for (int line = 0; line < lines && tabs + blanks < 2000; ++line) {
        const long pos = m_text->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const int first = static_cast<int>(m_text->SendScintilla(QsciScintilla::SCI_GETCHARAT, static_cast<unsigned long>(pos)));
        if (first == '\t')
            ++tabs;
        else if (first == ' ') {
            // A blank before the first non-blank character of an otherwise
            // empty line says nothing.
            const long end = m_text->SendScintilla(QsciScintilla::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line));
            const int next = static_cast<int>(m_text->SendScintilla(QsciScintilla::SCI_GETCHARAT, static_cast<unsigned long>(end)));
            if (next != '\r' && next != '\n' && next != 0 && next != '\t')
                ++blanks;
        }
    }
    m_indentStyle = tabs == 0 && blanks == 0 ? -1 : tabs > blanks ? 1 : 0;
}

bool TCodeDocument::Modified() const { return m_text->isModified(); }
void TCodeDocument::SetModified(bool modified) { m_text->setModified(modified); }
bool TCodeDocument::ReadOnly() const { return m_text->isReadOnly(); }

void TCodeDocument::SetReadOnly(bool readOnly)
{
    if (m_linesBroken && !readOnly)
        return; // the cut lines are not the file's: never edited, never saved
    m_text->setReadOnly(readOnly);
    Q_EMIT readOnlyChanged(readOnly);
}

// ---------------------------------------------------------------------------

TCodeDocument::DiskState TCodeDocument::diskStateOf(const QString &file, bool withHash)
{
    DiskState state;
    const QFileInfo info(file);
    state.exists = info.isFile();
    if (!state.exists)
        return state;
    state.size = info.size();
    state.modified = info.lastModified();
    if (withHash) {
        QFile f(file);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        if (f.open(QIODevice::ReadOnly) && hash.addData(&f))
            state.hash = hash.result();
    }
    return state;
}

void TCodeDocument::RecordDiskState()
{
    matchDisk(m_fileName.isEmpty() ? DiskState() : diskStateOf(m_fileName, true));
}

void TCodeDocument::matchDisk(const DiskState &state)
{
    m_disk = state;
    m_removed = false;
    WatchFile();
}

bool TCodeDocument::ChangedOnDisk()
{
    if (!m_disk.exists)
        return false;
    const DiskState now = diskStateOf(m_fileName, false);
    if (!now.exists)
        return false;
    if (now.size == m_disk.size && now.modified == m_disk.modified)
        return false;
    // Touched without a change (a copy that kept the bytes, a build tool):
    // the stamps move on, the document still matches.
    const DiskState full = diskStateOf(m_fileName, true);
    if (full.hash == m_disk.hash) {
        m_disk = full;
        return false;
    }
    return true;
}

void TCodeDocument::WatchFile()
{
    if (m_fileName.isEmpty())
        return;
    if (!m_watcher) {
        // Other programs write in steps: one look once they are done.
        m_diskCheckTimer = new QTimer(this);
        m_diskCheckTimer->setSingleShot(true);
        m_diskCheckTimer->setInterval(150);
        connect(m_diskCheckTimer, &QTimer::timeout, this, &TCodeDocument::diskTouched);
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, m_diskCheckTimer, qOverload<>(&QTimer::start));
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_diskCheckTimer, qOverload<>(&QTimer::start));
    }
    // A save that replaces the file (ours too) ends the watch on the old
    // one; while the file is gone its folder is watched for its return.
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (QFileInfo(m_fileName).isFile())
        m_watcher->addPath(m_fileName);
    else if (const QString folder = QFileInfo(m_fileName).absolutePath(); QFileInfo(folder).isDir())
        m_watcher->addPath(folder);
}

TCodeDocument::DiskCheck TCodeDocument::CheckDisk()
{
    DiskCheck check;
    if (m_fileName.isEmpty())
        return check;
    if (!QFileInfo(m_fileName).isFile()) {
        if (!m_removed) {
            m_removed = true;
            check.removed = true;
            WatchFile();
        }
        return check;
    }
    if (m_removed) {
        // Back on disk: whatever is there now is compared like any change.
        m_removed = false;
        check.returned = true;
    }
    WatchFile();
    check.changed = ChangedOnDisk();
    return check;
}

} // namespace vorn
