/*
 * Builds the open and save dialogs' filter texts and the explorer's type box from one list of
 * translated "caption|patterns" pairs, and tests file names against those masks. FileFilterPairs
 * is the single source of both lists. FullFileFilter joins the pairs with "|" for the dialogs.
 * ExplorerFilters splits each pair at its first "|" and tidies the patterns with
 * ExplorerMaskPatterns, which MatchesExplorerMask also uses. IsCSourceName stands apart and looks
 * only at the extension.
 */
#include "workspace/filefilters.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace vorn {

const QStringList &FileFilterPairs()
{
    // Built once, on the first call, so the translations in force at that moment are kept for the
    // rest of the run.
    static const QStringList pairs = {
        QCoreApplication::translate("FileFilters", "Todos os arquivos suportados (*.prg, *.c, *.cc, *.cpp, *.ch, *.h, *.hpp, *.rc, *.txt, *.htm, *.Sarp, "
                       "*.dbf, *.Vorn)|*.prg; *.c; *.cc; *.cpp; *.ch; *.h; *.hpp; *.bat; *.txt; *.mmk; *.html; *.htm; "
                       "*.Sarp; *.rc; *.res; *.obj; *.lib; *.dbf; *.Vorn"),
        QCoreApplication::translate("FileFilters", "Fontes PRG (*.prg, *.ch)|*.prg; *.ch"),
        QCoreApplication::translate("FileFilters", "Fontes C/C++ (*.c, *.cc, *.cpp, *.h)|*.c; *.cc; *.cpp; *.h; *.hpp"),
        QCoreApplication::translate("FileFilters", "Cabeçalhos (*.ch, *.h)|*.ch; *.h; *.hpp"),
        QCoreApplication::translate("FileFilters", "Arquivos de recursos (*.rc, *.res)|*.rc; *.res"),
        QCoreApplication::translate("FileFilters", "Arquivos de texto (*.txt, *.bat, *.mmk)|*.txt; *.bat; *.mmk"),
        QCoreApplication::translate("FileFilters", "Páginas HTML (*.htm; *.Sarp)|*.htm; *.html; *.Sarp"),
        QCoreApplication::translate("FileFilters", "Formulários (*.xForm)|*.xForm"),
        QCoreApplication::translate("FileFilters", "Tabelas DBF (*.dbf)|*.dbf"),
        QCoreApplication::translate("FileFilters", "Arquivos objeto (*.obj)|*.obj"),
        QCoreApplication::translate("FileFilters", "Bibliotecas (*.lib)|*.lib"),
        QCoreApplication::translate("FileFilters", "Projetos do Vorn Studio (*.Vorn)|*.Vorn"),
    };
    return pairs;
}

QString AllFilesCaption()
{
    return QCoreApplication::translate("FileFilters", "Todos os arquivos (*.*)");
}

QString FullFileFilter()
{
    QString out;
    for (const QString &pair : FileFilterPairs())
        out += pair + u'|';
    return out + AllFilesCaption() + QStringLiteral("| *.*");
}

const QList<ExplorerFilter> &ExplorerFilters()
{
    // The masks come from the patterns after "|": the captions leave some out.
    static const QList<ExplorerFilter> filters = [] {
        QList<ExplorerFilter> list;
        for (const QString &pair : FileFilterPairs()) {
            // The caption is the text before the first "|", and the patterns are the text after
            // it.
            const qsizetype bar = pair.indexOf(u'|');
            // Example: "Fontes PRG (*.prg, *.ch)|*.prg; *.ch" gives the mask "*.prg;*.ch", with
            // the blank after the ";" trimmed away.
            list.push_back({pair.left(bar), ExplorerMaskPatterns(pair.mid(bar + 1)).join(u';')});
        }
        list.push_back({AllFilesCaption(), QStringLiteral("*.*")});
        return list;
    }();
    return filters;
}

QStringList ExplorerMaskPatterns(const QString &mask)
{
    QStringList patterns;
    // A trailing or doubled ";" yields empty parts, which are dropped here, so "*.c;;" gives just
    // "*.c".
    for (const QString &part : mask.split(u';')) {
        const QString p = part.trimmed();
        if (!p.isEmpty())
            patterns << p;
    }
    return patterns;
}

bool MatchesExplorerMask(const QString &fileName, const QString &mask)
{
    for (const QString &p : ExplorerMaskPatterns(mask)) {
        // These two patterns are accepted before any regular expression so that a name without a
        // dot, such as "Makefile", also passes. The wildcard "*.*" itself would demand a dot.
        if (p == QLatin1String("*.*") || p == QLatin1String("*"))
            return true;
        // A new expression is compiled for each pattern on each call. wildcardToRegularExpression
        // anchors it to the whole name, so "*.c" does not accept "a.cpp".
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(fileName).hasMatch())
            return true;
    }
    return false;
}

bool IsCSourceName(const QString &fileName)
{
    static const QStringList extensions = {
        QStringLiteral("c"),   QStringLiteral("h"),   QStringLiteral("cpp"), QStringLiteral("cxx"),
        QStringLiteral("cc"),  QStringLiteral("c++"), QStringLiteral("hpp"), QStringLiteral("hxx"),
        QStringLiteral("hh"),  QStringLiteral("h++"), QStringLiteral("inl"),
    };
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    // The dot must come at least one character after the last separator. Thus "dir.x/file" and
    // ".c" or "dir/.h" have no extension. With neither a dot nor a slash, -1 <= 0 returns false.
    if (dot <= slash + 1)
        return false;
    // The extension is compared in lower case, so "MAIN.CPP" counts, while ".ch" is not in the
    // list.
    return extensions.contains(fileName.mid(dot + 1).toLower());
}

} // namespace vorn
