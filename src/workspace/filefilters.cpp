#include "workspace/filefilters.h"

namespace vorn {

const QStringList &FileFilterPairs()
{
    static const QStringList pairs = {
        QStringLiteral("All supported files (*.prg, *.c, *.cc, *.cpp, *.ch, *.h, *.hpp, *.rc, *.txt, *.htm, *.Sarp, "
                       "*.dbf, *.Vorn)|*.prg; *.c; *.cc; *.cpp; *.ch; *.h; *.hpp; *.bat; *.txt; *.mmk; *.html; *.htm; "
                       "*.Sarp; *.rc; *.res; *.obj; *.lib; *.dbf; *.Vorn"),
        QStringLiteral("PRG Sources  (*.prg, *.ch)|*.prg; *.ch"),
        QStringLiteral("C/C++  (*.c, *.cc, *.cpp, *.h)|*.c; *.cc; *.cpp; *.h; *.hpp"),
        QStringLiteral("Headers (*.ch, *.h)|*.ch; *.h; *.hpp"),
        QStringLiteral("Resource files (*.rc, *.res)|*.rc; *.res"),
        QStringLiteral("Text files (*.txt, *.bat, *.mmk)|*.txt; *.bat; *.mmk"),
        QStringLiteral("HTML files (*.htm; *.Sarp)|*.htm; *.html; *.Sarp"),
        QStringLiteral("Form files (*.xForm)|*.xForm"),
        QStringLiteral("DBF files (*.dbf)|*.dbf"),
        QStringLiteral("OBJ files (*.obj)|*.obj"),
        QStringLiteral("LIB files (*.lib)|*.lib"),
        QStringLiteral("Vorn Studio project files (*.Vorn)|*.Vorn"),
    };
    return pairs;
}

QString FullFileFilter()
{
    QString out;
    for (const QString &pair : FileFilterPairs())
        out += pair + u'|';
    return out + QStringLiteral("All files (*.*)| *.*");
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
    if (dot <= slash + 1)
        return false;
    return extensions.contains(fileName.mid(dot + 1).toLower());
}

} // namespace vorn
