#include "textutils/formattedtext.h"

namespace vorn {

namespace {

struct Named
{
    const char *name;
    uint32_t rgb;
};
constexpr Named kNamed[] = {
    {"clBlack", 0x000000},   {"clMaroon", 0x800000},  {"clGreen", 0x008000}, {"clOlive", 0x808000},
    {"clNavy", 0x000080},    {"clPurple", 0x800080},  {"clTeal", 0x008080},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0xFF0000},     {"clLime", 0x00FF00},  {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0}, {"clCream", 0xFFFBF0}, {"clMedGray", 0xA0A0A4},
};
constexpr const char *kSystem[] = {
    "clWindowText", "clWindow", "clHighlight", "clHighlightText", "clBtnFace", "clBtnText", "clBtnHighlight",
    "clBtnShadow", "cl3DLight", "cl3DDkShadow", "clInfoBk", "clInfoText", "clGrayText", "clMenu", "clMenuText",
    "clWindowFrame", "clActiveCaption", "clCaptionText", "clBackground",
};

} // namespace

bool FormatColorFromText(const QString &textIn, TFormatColor &out)
{
    const QString text = textIn.trimmed();
    for (const Named &n : kNamed)
        if (text.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            out = {true, false, n.rgb, QString()};
            return true;
        }
    for (const char *name : kSystem)
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            out = {true, true, 0, QString::fromLatin1(name)};
            return true;
        }
    if (text.startsWith(u'$') && text.size() >= 2 && text.size() <= 9) {
        bool ok = false;
        const uint32_t bgr = text.mid(1).toUInt(&ok, 16);
        if (!ok || (bgr >> 24) != 0)
            return false;
        out = {true, false, ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF), QString()};
        return true;
    }
    return false;
}

std::vector<TFormattedRun> ParseFormattedText(const QString &text)
{
    std::vector<TFormattedRun> runs;
    TFormatColor color;
    unsigned style = 0;
    QString pending;
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        TFormattedRun run;
        run.text = pending;
        run.color = color;
        run.style = style;
        runs.push_back(run);
        pending.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\\') {
            pending += c;
            continue;
        }
        if (i + 1 < n && text.at(i + 1) == u'\\') {
            pending += u'\\';
            ++i;
            continue;
        }
        // \name{argument}
        qsizetype k = i + 1;
        while (k < n && text.at(k).isLetter())
            ++k;
        const QString name = text.mid(i + 1, k - i - 1).toLower();
        const qsizetype close = k < n && text.at(k) == u'{' ? text.indexOf(u'}', k) : -1;
        if (name.isEmpty() || close < 0) {
            pending += c; // not a command: plain text
            continue;
        }
        const QString argument = text.mid(k + 1, close - k - 1);
        bool understood = true;
        if (name == QLatin1String("color")) {
            TFormatColor next;
            understood = FormatColorFromText(argument, next);
            if (understood) {
                flush();
                color = next;
            }
        } else if (name == QLatin1String("style")) {
            const QString a = argument.trimmed().toUpper();
            unsigned flag = 0;
            if (a.size() == 2)
                flag = a.at(1) == u'B' ? fmBold : a.at(1) == u'I' ? fmItalic : a.at(1) == u'U' ? fmUnderline
                                                 : a.at(1) == u'S' ? fmStrikeOut : 0;
            understood = flag != 0 && (a.at(0) == u'+' || a.at(0) == u'-' || a.at(0) == u'~');
            if (understood) {
                flush();
                style = a.at(0) == u'+' ? (style | flag) : a.at(0) == u'-' ? (style & ~flag) : (style ^ flag);
            }
        } else if (name == QLatin1String("column")) {
            flush();
            TFormattedRun run;
            run.kind = TFormattedRun::Kind::Column;
            runs.push_back(run);
        } else if (name == QLatin1String("hspace") || name == QLatin1String("image")) {
            bool ok = false;
            const int amount = argument.trimmed().toInt(&ok);
            understood = ok && amount >= 0 && amount <= 4096;
            if (understood) {
                flush();
                TFormattedRun run;
                run.kind = name == QLatin1String("image") ? TFormattedRun::Kind::Image : TFormattedRun::Kind::Space;
                run.amount = amount;
                runs.push_back(run);
            }
        } else {
            understood = false;
        }
        if (!understood) {
            pending += text.mid(i, close - i + 1); // drawn as it was written
        }
        i = close;
    }
    flush();
    return runs;
}

QString FormattedPlainText(const QString &text)
{
    QString out;
    for (const TFormattedRun &run : ParseFormattedText(text)) {
        if (run.kind == TFormattedRun::Kind::Text)
            out += run.text;
        else if (run.kind == TFormattedRun::Kind::Column)
            out += u' ';
    }
    return out;
}

} // namespace vorn
