/*
 * Gives five build and run commands their pictures: CommandIcon looks the action name up in a
 * fixed table and returns the desktop theme's icon of the listed name when the theme has one, else
 * a painted one. The painted figures, gears and play triangles, are laid out on a 32-unit grid
 * that draw scales to each pixmap size.
 */
#include "workspace/ui/programicons.h"
#include "workbench/commandids.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vorn {

namespace {

enum class Drawing { Build, BuildAndRun, BuildAll, Run, RunPlain };

// Eight teeth, each a narrow bar from the rim inward half a radius, turned 45 degrees after each
// so they ring the centre; a disc covers their inner ends and a white hole is cut last. save and
// restore keep the translation, turns and brush from reaching the next figure.
void drawGear(QPainter &p, QPointF centre, qreal radius, const QColor &colour)
{
    p.save();
    p.translate(centre);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-radius * 0.18, -radius, radius * 0.36, radius * 0.5));
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), radius * 0.72, radius * 0.72);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), radius * 0.3, radius * 0.3);
    p.restore();
}

// The box is filled by a right-pointing triangle, its outline a darker shade with a pen 6% as wide
// as the box.
void drawPlay(QPainter &p, const QRectF &box, const QColor &colour)
{
    QPainterPath triangle;
    triangle.moveTo(box.left(), box.top());
    triangle.lineTo(box.right(), box.center().y());
    triangle.lineTo(box.left(), box.bottom());
    triangle.closeSubpath();
    p.setPen(QPen(colour.darker(140), box.width() * 0.06));
    p.setBrush(colour);
    p.drawPath(triangle);
}

QPixmap draw(Drawing what, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are grid units: at size 16 a unit is half a pixel, at 48 one and a
    // half.
    p.scale(size / 32.0, size / 32.0);
    const QColor steel(0x4A, 0x6F, 0x9C), green(0x2E, 0x9D, 0x3A), amber(0xD9, 0x8A, 0x1C);
    switch (what) {
    case Drawing::Build: drawGear(p, {16, 16}, 13, steel); break;
    case Drawing::BuildAndRun:
        drawGear(p, {12, 12}, 10, steel);
        drawPlay(p, QRectF(15, 13, 14, 16), green);
        break;
    case Drawing::BuildAll:
        drawGear(p, {11, 11}, 9, amber);
        drawGear(p, {21, 21}, 9, steel);
        break;
    case Drawing::Run: drawPlay(p, QRectF(7, 4, 20, 24), green); break;
    case Drawing::RunPlain:
        drawPlay(p, QRectF(5, 4, 17, 24), green);
        p.setPen(Qt::NoPen);
        p.setBrush(green.darker(130));
        p.drawRect(QRectF(23, 4, 4, 24));
        break;
    }
    return pixmap;
}

QIcon drawnIcon(Drawing what)
{
    QIcon icon;
    // One pixmap per common size, so each use gets a sharp one.
    for (int size : {16, 22, 24, 32, 48})
        icon.addPixmap(draw(what, size));
    return icon;
}

} // namespace

QIcon CommandIcon(const QString &actionName)
{
    struct Entry { QLatin1StringView action; const char *themeName; Drawing drawing; };
    static const Entry entries[] = {
        {cmd::RunCompileOnly, "run-build", Drawing::Build},
        {cmd::RunCompileAndRun, "run-build-install", Drawing::BuildAndRun},
        {cmd::RunCompileAll, "run-build-clean", Drawing::BuildAll},
        {cmd::ProjectRun, "system-run", Drawing::Run},
        {cmd::ProjectRunWithoutDebug, "media-playback-start", Drawing::RunPlain},
    };
    // The theme's picture when it has one; the drawing is made only when not.
    for (const Entry &e : entries) {
        // A name not in the table falls through to the null icon.
        if (actionName != e.action)
            continue;
        const QString themeName = QString::fromLatin1(e.themeName);
        return QIcon::hasThemeIcon(themeName) ? QIcon::fromTheme(themeName) : drawnIcon(e.drawing);
    }
    return QIcon();
}

} // namespace vorn
