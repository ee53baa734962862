/*
 * Parses formatted text into runs and walks them with one layout routine that either draws or only
 * measures, so a measured width matches the drawn one. Text runs get a font built from their flags
 * and a colour resolved through the style, with system colour names looked up in the palette.
 * Column runs jump to the next stop, and space and image runs advance x by fixed amounts.
 */
#include "textutils/ui/formattedpainter.h"

#include <QFontMetrics>
#include <QPainter>

namespace vorn {

namespace {

QColor colorOf(const TFormatColor &c, const TFormattedStyle &style)
{
    // An unset colour and a system name the table does not know both fall back to the style's text
    // colour.
    if (!c.set)
        return style.text;
    if (!c.system)
        return QColor::fromRgb(QRgb(c.rgb));
    return SystemPaletteColor(c.name, style.palette).value_or(style.text);
}

QFont fontOf(unsigned flags, const QFont &base)
{
    // Each flag is set or cleared explicitly, so a bold or italic base font is overridden by the
    // run's own flags.
    QFont f = base;
    f.setBold(flags & fmBold);
    f.setItalic(flags & fmItalic);
    f.setUnderline(flags & fmUnderline);
    f.setStrikeOut(flags & fmStrikeOut);
    return f;
}

// Lays the runs out; draws them when `painter` is given.
int layout(QPainter *painter, const QRect &rect, const QString &formatted, const TFormattedStyle &style)
{
    const int column = style.columnWidth > 0 ? style.columnWidth
                                             : QFontMetrics(style.font).horizontalAdvance(QStringLiteral("constructor "));
    int x = 0;
    for (const TFormattedRun &run : ParseFormattedText(formatted)) {
        switch (run.kind) {
        case TFormattedRun::Kind::Column:
            // Moves to the next stop strictly after x: with a column of 80, x 0 and x 79 go to 80
            // and x 80 goes to 160, so a column run always advances.
            x = (x / column + 1) * column;
            break;
        case TFormattedRun::Kind::Space:
            x += run.amount;
            break;
        case TFormattedRun::Kind::Image:
            // An image index past the list draws nothing and takes no width.
            if (run.amount < style.images.size()) {
                const QPixmap &p = style.images.at(run.amount);
                if (painter)
                    painter->drawPixmap(rect.left() + x, rect.top() + (rect.height() - p.height()) / 2, p);
                x += p.width();
            }
            break;
        case TFormattedRun::Kind::Text: {
            const QFont font = fontOf(run.style, style.font);
            const QFontMetrics metrics(font);
            if (painter) {
                painter->setFont(font);
                painter->setPen(colorOf(run.color, style));
                // The rectangle starts at the current x, and its width is clamped to 0 once x
                // passes the right edge.
                painter->drawText(QRect(rect.left() + x, rect.top(), std::max(0, rect.width() - x), rect.height()),
                                  Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, run.text);
            }
            // The advance is measured with the run's own font, so bold text measures wider than
            // plain text.
            x += metrics.horizontalAdvance(run.text);
            break;
        }
        }
    }
    return x;
}

} // namespace

std::optional<QColor> SystemPaletteColor(QStringView name, const QPalette &palette)
{
    static const std::pair<const char *, QPalette::ColorRole> roles[] = {
        {"clWindowText", QPalette::Text},          {"clWindow", QPalette::Base},
        {"clHighlight", QPalette::Highlight},      {"clHighlightText", QPalette::HighlightedText},
        {"clBtnFace", QPalette::Button},           {"clBtnText", QPalette::ButtonText},
        {"clBtnHighlight", QPalette::Light},       {"cl3DLight", QPalette::Midlight},
        {"clBtnShadow", QPalette::Mid},            {"cl3DDkShadow", QPalette::Shadow},
        {"clInfoBk", QPalette::ToolTipBase},       {"clInfoText", QPalette::ToolTipText},
        {"clGrayText", QPalette::PlaceholderText}, {"clMenu", QPalette::Window},
        {"clMenuText", QPalette::WindowText},      {"clWindowFrame", QPalette::Shadow},
        {"clActiveCaption", QPalette::Highlight},  {"clCaptionText", QPalette::HighlightedText},
        {"clBackground", QPalette::Window},        {"clScrollBar", QPalette::Button},
        {"clAppWorkSpace", QPalette::Window},
    };
    // Matching trims the name and ignores case, so " CLWINDOW " finds the same role as "clWindow";
    // several names share one role.
    const QStringView trimmed = name.trimmed();
    for (const auto &[known, role] : roles)
        if (trimmed.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return palette.color(role);
    return std::nullopt;
}

int PaintFormattedText(QPainter &painter, const QRect &rect, const QString &formatted, const TFormattedStyle &style)
{
    // The clip keeps runs that overflow inside rect, and save and restore give the caller back its
    // font, pen and clip.
    painter.save();
    painter.setClipRect(rect);
    const int width = layout(&painter, rect, formatted, style);
    painter.restore();
    return width;
}

int FormattedTextWidth(const QString &formatted, const TFormattedStyle &style)
{
    // With a null painter layout only measures, and the empty rect is never read.
    return layout(nullptr, QRect(), formatted, style);
}

} // namespace vorn
