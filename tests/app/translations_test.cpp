// The English interface stays complete: every text the window, the command
// line and the libraries behind them show is marked for translation, and the English
// translation has an entry for each marked text, finished. A text the user
// sees is a string literal in Portuguese (an accented letter, or words of
// the language); one that is data, not interface, carries the comment
// "untranslated:" with the reason on its line or above it (it holds to the
// next blank line).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString kSource = QStringLiteral(VORN_SOURCE_DIR);

// The source with its comments blanked (lines and columns kept), and the
// lines whose comments say "untranslated:".
struct Stripped
{
    QString code;
    QList<int> exempt; // 1-based lines
};

Stripped strip(const QString &text)
{
    Stripped out{text, {}};
    QString &s = out.code;
    int line = 1;
    enum { Code, Line, Block, String, Char } state = Code;
    qsizetype commentStart = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const QChar next = i + 1 < s.size() ? s.at(i + 1) : QChar();
        switch (state) {
        case Code:
            if (c == u'/' && next == u'/') {
                state = Line;
                commentStart = i;
            } else if (c == u'/' && next == u'*') {
                state = Block;
                commentStart = i;
            } else if (c == u'"') {
                state = String;
            } else if (c == u'\'') {
                state = Char;
            }
            break;
        case String:
        case Char:
            if (c == u'\\')
                ++i;
            else if ((state == String && c == u'"') || (state == Char && c == u'\'') || c == u'\n')
                state = Code;
            break;
        case Line:
            if (c == u'\n') {
                if (QStringView(s).mid(commentStart, i - commentStart).contains(QLatin1String("untranslated:")))
                    out.exempt << line;
                for (qsizetype k = commentStart; k < i; ++k)
                    s[k] = u' ';
                state = Code;
            }
            break;
        case Block:
            if (c == u'*' && next == u'/') {
                for (qsizetype k = commentStart; k <= i + 1; ++k)
                    if (s.at(k) != u'\n')
                        s[k] = u' ';
                ++i;
                state = Code;
            }
            break;
        }
        if (c == u'\n')
            ++line;
    }
    return out;
}

bool looksPortuguese(const QString &text)
{
    static const QRegularExpression accented(QStringLiteral("[À-ÖØ-öø-ÿ]"));
    static const QRegularExpression words(
        QStringLiteral("(^|[\\s\"'(])(não|de|da|das|para|com|uma|na|nas|por|que|ao|sem|"
                       "arquivo|arquivos|projeto|projetos|pasta|pastas|erro|abrir|salvar|deseja|foi|nenhum|nenhuma|"
                       "todos|todas|novo|nova|fechar|editar|localizar|substituir|compilar|executar|linha|coluna|"
                       "texto|tabela|registro|campo|página|janela|ajuda|ferramentas|opções)([\\s,.:;!?)]|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    if (text.contains(accented))
        return true;
    // A word of the language among other words.
    return text.contains(u' ') && text.contains(words);
}

// The texts of `file` that are neither marked for translation nor exempt:
// "file:line: text".
QStringList unmarkedTexts(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {file + QStringLiteral(": cannot be read")};
    const Stripped s = strip(QString::fromUtf8(f.readAll()));
    const QString &code = s.code;
    // A comment's exemption holds from its line to the next blank one.
    const QStringList lines = code.split(u'\n');
    QSet<int> exemptLines;
    for (int from : s.exempt)
        for (int l = from; l <= lines.size() && (l == from || !lines.at(l - 1).trimmed().isEmpty()); ++l)
            exemptLines.insert(l);
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    // What may stand before a marked text: the call and an opening
    // parenthesis (with a context for the forms that take one).
    static const QRegularExpression marked(
        QStringLiteral("(\\btr|\\btranslate|QT_TR_NOOP|QT_TRANSLATE_NOOP|QT_TRANSLATE_N_NOOP)\\s*\\(\\s*"
                       "(\"[^\"]*\"\\s*,\\s*)?$"));
    static const QRegularExpression adjacent(QStringLiteral("\"\\s*$"));
    QStringList out;
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch m = literal.match(code, from);
        if (!m.hasMatch())
            break;
        // Literals written one after the other are one text.
        qsizetype end = m.capturedEnd();
        QString text = m.captured(1);
        for (;;) {
            qsizetype k = end;
            while (k < code.size() && code.at(k).isSpace())
                ++k;
            const QRegularExpressionMatch more = literal.match(code, k, QRegularExpression::NormalMatch,
                                                               QRegularExpression::AnchorAtOffsetMatchOption);
            if (!more.hasMatch())
                break;
            text += more.captured(1);
            end = more.capturedEnd();
        }
        from = end;
        const qsizetype lineStart = code.lastIndexOf(u'\n', m.capturedStart()) + 1;
        if (code.mid(lineStart, m.capturedStart() - lineStart).trimmed().startsWith(u'#'))
            continue; // #include and other directives
        if (!looksPortuguese(text))
            continue;
        const int line = int(code.left(m.capturedStart()).count(u'\n')) + 1;
        if (exemptLines.contains(line))
            continue;
        // QStringLiteral("...") and friends in front are no mark.
        QString before = code.mid(std::max<qsizetype>(0, m.capturedStart() - 200), std::min<qsizetype>(200, m.capturedStart()));
        if (before.contains(marked))
            continue;
        out << QStringLiteral("%1:%2: %3").arg(QDir(kSource).relativeFilePath(file)).arg(line).arg(text.left(100));
    }
    return out;
}

QStringList interfaceSources()
{
    QStringList files;
    QDirIterator it(kSource + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(kSource).relativeFilePath(path);
        // The build scripts' compiler and machine speak for the scripts:
        // what they say is build-script output, never translated.
        if (!rel.startsWith(QLatin1String("src/scriptc/")) && !rel.startsWith(QLatin1String("src/script/")))
            files << path;
    }
    files.sort();
    return files;
}

TEST(Translations, InterfaceTextsAreMarked)
{
    QStringList problems;
    for (const QString &file : interfaceSources())
        problems << unmarkedTexts(file);
    EXPECT_TRUE(problems.isEmpty()) << "texts not marked for translation (tr(), QT_TRANSLATE_NOOP(), or a comment "
                                       "\"untranslated: why\" for data):\n"
                                    << problems.join(u'\n').toStdString();
}

// The messages of a .ts file with no finished translation: "context: source".
QStringList unfinished(const QString &tsFile, int *total)
{
    QFile f(tsFile);
    if (!f.open(QIODevice::ReadOnly))
        return {tsFile + QStringLiteral(": cannot be read")};
    QXmlStreamReader xml(&f);
    QStringList out;
    QString context, source;
    *total = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("translation")) {
            ++*total;
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (type == QLatin1String("unfinished") || (text.trimmed().isEmpty() && !source.trimmed().isEmpty()))
                out << context + QStringLiteral(": ") + source.left(100);
        }
    }
    if (xml.hasError())
        out << tsFile + QStringLiteral(": ") + xml.errorString();
    return out;
}

// The English translation, brought up to date with the code by lupdate
// (in a copy), has every text translated.
TEST(Translations, EnglishIsComplete)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("vornstudio_en.ts"));
    ASSERT_TRUE(QFile::copy(kSource + QStringLiteral("/translations/vornstudio_en.ts"), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(VORN_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                   QStringLiteral("-source-language"), QStringLiteral("pt_BR"), QStringLiteral("-target-language"),
                   QStringLiteral("en"), kSource + QStringLiteral("/src"), QStringLiteral("-ts"), copy});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();
    int total = 0;
    const QStringList missing = unfinished(copy, &total);
    EXPECT_GT(total, 1000);
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " of " << total
                                   << " texts have no English translation (run `make translations` and translate them in "
                                      "translations/vornstudio_en.ts):\n"
                                   << missing.mid(0, 200).join(u'\n').toStdString() << "\n...\n" << missing.mid(std::max<qsizetype>(0, missing.size() - 3)).join(u'\n').toStdString();
}

} // namespace
