/*
 * Reads formatter settings from INI text into TFormatOptions and finds which settings file applies
 * to a source. ReadFormatSettings first decides whether the text has sections at all; a text
 * without any gets a [format] header put in front, so both kinds of file are read the same way. It
 * then walks the keys of the unnamed section and of [format]. Each known key, in either its
 * .vornformat spelling or its hbformat.ini alias, goes through the bool, int or case parser onto
 * one field, and values that fail are reported. FindFormatSettings walks folders upward from the
 * source, and FormatOptionsFor reads the file it finds (or the one given) over default options.
 */
#include "format/formatoptions.h"

#include "core/privateprofile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vorn {

namespace {

// untranslated: names of settings keys as the files write them
const char *const kSection = "format";

// Trims and lowercases first, so " TRUE " reads as true. Besides the usual words it takes 1/0 and
// the xBase logicals .T./.F. On any other text `out` is left untouched and false is returned, so
// the caller keeps the field's previous value and can report the key.
bool ParseBool(const QString &v, bool &out)
{
    const QString s = v.trimmed().toLower();
    if (s == QLatin1String("yes") || s == QLatin1String("true") || s == QLatin1String("on") || s == QLatin1String("1")
        || s == QLatin1String(".t.")) {
        out = true;
        return true;
    }
    if (s == QLatin1String("no") || s == QLatin1String("false") || s == QLatin1String("off") || s == QLatin1String("0")
        || s == QLatin1String(".f.")) {
        out = false;
        return true;
    }
    return false;
}

// `out` is written only when the whole trimmed text is an integer: "3 " gives 3, while "3x" fails
// and leaves `out` as it was.
bool ParseInt(const QString &v, int &out)
{
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (ok)
        out = n;
    return ok;
}

// Takes a name or a numeric code: 1 Upper, 2 Lower, 3 Title, -1 AsWritten. These codes are not the
// enum's own values, and "0" is not accepted.
bool ParseCase(const QString &v, TFormatOptions::Case &out)
{
    const QString s = v.trimmed().toLower();
    if (s == QLatin1String("upper") || s == QLatin1String("1"))
        out = TFormatOptions::Upper;
    else if (s == QLatin1String("lower") || s == QLatin1String("2"))
        out = TFormatOptions::Lower;
    else if (s == QLatin1String("title") || s == QLatin1String("3"))
        out = TFormatOptions::Title;
    else if (s == QLatin1String("aswritten") || s == QLatin1String("as-written") || s == QLatin1String("-1"))
        out = TFormatOptions::AsWritten;
    else
        return false;
    return true;
}

} // namespace

// Only keys present in the text change fields of `o`; every other field keeps the value it had on
// entry (the defaults, in FormatOptionsFor).
void ReadFormatSettings(const QString &iniText, TFormatOptions &o, QStringList *errors)
{
    // A .vornformat keeps its keys in [format]; hbformat.ini has no section.
    const bool sectioned = [&] {
        // Any line whose trimmed text starts with '[' counts as a section header. A text with
        // none, such as an hbformat.ini, is prefixed with "[format]\n" so that its keys land in
        // the section read below.
        for (QStringView line : QStringView(iniText).split(u'\n'))
            if (line.trimmed().startsWith(u'['))
                return true;
        return false;
    }();
    PrivateProfile ini;
    ini.LoadFromText(sectioned ? iniText : QStringLiteral("[format]\n") + iniText);
    const QStringList sections = ini.Sections();
    // Appends one translated message naming the key as written and its value, and only when the
    // caller passed an errors list.
    auto bad = [&](const QString &key, const QString &value) {
        if (errors)
            *errors << QCoreApplication::translate("vorn::TFormatter", "Valor não entendido para %1: %2").arg(key, value);
    };
    for (const QString &section : sections) {
        // Keys of the unnamed section and of [format] (compared without case) are read; every
        // other section is skipped.
        if (!section.isEmpty() && section.compare(QLatin1String(kSection), Qt::CaseInsensitive) != 0)
            continue;
        for (const QString &rawKey : ini.Keys(section)) {
            // The key is trimmed and lowercased, so matching ignores case. `rawKey` is kept for
            // reading the value and for messages.
            const QString key = rawKey.trimmed().toLower();
            // Keys beginning with '#' or ';' are treated as commented-out entries.
            if (key.startsWith(u'#') || key.startsWith(u';'))
                continue;
            const QString value = ini.ReadString(section, rawKey);
            bool b = false;
            int n = 0;
            // Scratch results shared by the three lambdas below, which write a field only when
            // parsing succeeds.
            TFormatOptions::Case c = TFormatOptions::AsWritten;
            auto boolKey = [&](bool &target) {
                if (ParseBool(value, b))
                    target = b;
                else
                    bad(rawKey, value);
            };
            // `min` bounds the accepted value. tabwidth needs at least 1, so "0" is reported.
            // maxblanklines and blanklinesbeforeroutine take -1 (as written), but -2 fails.
            auto intKey = [&](int &target, int min) {
                if (ParseInt(value, n) && n >= min)
                    target = n;
                else
                    bad(rawKey, value);
            };
            auto caseKey = [&](TFormatOptions::Case &target) {
                if (ParseCase(value, c))
                    target = c;
                else
                    bad(rawKey, value);
            };
            // The keys of .vornformat, then those of hbformat.ini.
            if (key == QLatin1String("indent") || key == QLatin1String("lindent"))
                boolKey(o.Indent);
            else if (key == QLatin1String("indentwidth") || key == QLatin1String("nindnext"))
                intKey(o.IndentWidth, 0);
            else if (key == QLatin1String("routineindent") || key == QLatin1String("nindleft"))
                intKey(o.RoutineIndent, 0);
            else if (key == QLatin1String("continuationindent") || key == QLatin1String("nindcont"))
                intKey(o.ContinuationIndent, 0);
            else if (key == QLatin1String("usetabs"))
                boolKey(o.UseTabs);
            else if (key == QLatin1String("lnotabs")) {
                // lnotabs means the opposite of usetabs, so the parsed value is inverted.
                if (ParseBool(value, b))
                    o.UseTabs = !b;
                else
                    bad(rawKey, value);
            } else if (key == QLatin1String("tabwidth"))
                intKey(o.TabWidth, 1);
            else if (key == QLatin1String("indentroutineheaders") || key == QLatin1String("lindfunc"))
                boolKey(o.IndentRoutineHeaders);
            else if (key == QLatin1String("indentdirectives") || key == QLatin1String("linddrt"))
                boolKey(o.IndentDirectives);
            else if (key == QLatin1String("indentconditionalblocks"))
                boolKey(o.IndentConditionalBlocks);
            else if (key == QLatin1String("spacing") || key == QLatin1String("lspaces"))
                boolKey(o.Spacing);
            else if (key == QLatin1String("spaceinparentheses"))
                boolKey(o.SpaceInParentheses);
            else if (key == QLatin1String("spaceinbrackets"))
                boolKey(o.SpaceInBrackets);
            else if (key == QLatin1String("keepalignment"))
                boolKey(o.KeepAlignment);
            else if (key == QLatin1String("keywordcase") || key == QLatin1String("ncasecmd"))
                caseKey(o.KeywordCase);
            else if (key == QLatin1String("logicalcase") || key == QLatin1String("ncaseboo"))
                caseKey(o.LogicalCase);
            else if (key == QLatin1String("lcase")) {
                // Only a false value acts: it turns keyword, logical and function case off. True
                // changes nothing, so case keys read before or after it keep their effect.
                if (ParseBool(value, b)) {
                    if (!b) {
                        o.KeywordCase = o.LogicalCase = TFormatOptions::AsWritten;
                        o.FunctionCaseAsDeclared = false;
                    }
                } else {
                    bad(rawKey, value);
                }
            } else if (key == QLatin1String("functioncase")) {
                // functioncase takes words rather than a boolean; any other word is reported and
                // the field is left as it was.
                const QString v = value.trimmed().toLower();
                if (v == QLatin1String("asdeclared") || v == QLatin1String("as-declared"))
                    o.FunctionCaseAsDeclared = true;
                else if (v == QLatin1String("aswritten") || v == QLatin1String("as-written"))
                    o.FunctionCaseAsDeclared = false;
                else
                    bad(rawKey, value);
            } else if (key == QLatin1String("ncasefnc")) {
                // 4: as the declarations; the others (case rules for every
                // function) are not ours: left as written.
                if (ParseInt(value, n))
                    o.FunctionCaseAsDeclared = n == 4;
                else
                    bad(rawKey, value);
            } else if (key == QLatin1String("maxblanklines"))
                intKey(o.MaxBlankLines, -1);
            else if (key == QLatin1String("blanklinesbeforeroutine"))
                intKey(o.BlankLinesBeforeRoutine, -1);
            else if (key == QLatin1String("nlinefnc")) {
                // nlinefnc 1 asks for one blank line before each routine. Any other number leaves
                // the blank lines as written (-1).
                if (ParseInt(value, n))
                    o.BlankLinesBeforeRoutine = n == 1 ? 1 : -1;
                else
                    bad(rawKey, value);
            } else if (key == QLatin1String("nottobang") || key == QLatin1String("lcnvnot"))
                boolKey(o.NotToBang);
            else if (key == QLatin1String("notequaltoangle"))
                boolKey(o.NotEqualToAngle);
            else if (key == QLatin1String("commentstoslashes"))
                boolKey(o.CommentsToSlashes);
            else if (key == QLatin1String("lcnvast") || key == QLatin1String("lcnvamp")) {
                // hbformat turns * and && comments apart; we turn both.
                if (ParseBool(value, b))
                    o.CommentsToSlashes = o.CommentsToSlashes || b;
                else
                    bad(rawKey, value);
            }
        }
    }
}

QString FindFormatSettings(const QString &sourceFile)
{
    QDir dir = QFileInfo(sourceFile).absoluteDir();
    for (int guard = 0; guard < 256; ++guard) {
        for (const char *name : {".vornformat", "hbformat.ini"}) {
            const QString p = dir.filePath(QLatin1String(name));
            if (QFileInfo(p).isFile())
                return p;
        }
        if (!dir.cdUp())
            break;
    }
    // The fallback is a .vornformat under the user's generic configuration folder. An empty string
    // is returned when that is not a file.
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vornstudio/.vornformat");
    return QFileInfo(user).isFile() ? user : QString();
}

// An explicit settingsFile skips the search. With no file at all, the defaults are returned
// without any error. An unreadable file adds a message and also returns the defaults.
TFormatOptions FormatOptionsFor(const QString &sourceFile, const QString &settingsFile, QStringList *errors)
{
    TFormatOptions o;
    const QString file = settingsFile.isEmpty() ? FindFormatSettings(sourceFile) : settingsFile;
    if (file.isEmpty())
        return o;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (errors)
            *errors << QCoreApplication::translate("vorn::TFormatter", "Não foi possível ler %1").arg(file);
        return o;
    }
    // Reads at most 1 MiB (1 << 20 bytes) and decodes it as UTF-8.
    ReadFormatSettings(QString::fromUtf8(f.read(1 << 20)), o, errors);
    return o;
}

} // namespace vorn
