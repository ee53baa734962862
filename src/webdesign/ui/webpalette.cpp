/*
 * Builds the component palette: a QToolBox with one dragable list per category, whose items carry
 * a web class name. Clicking or activating an item stores its class in m_chosen and emits
 * classChosen. Dragging an item sends the class name as kWebClassMime data, for the design surface
 * to receive. The Pointer item, and any caption without an existing class, carry an empty class,
 * so choosing one inserts nothing. The same small drawn icons also serve WebComponentIcon.
 */
#include "webdesign/ui/webpalette.h"

#include "webdesign/ui/designsurface.h"
#include "webdesign/webcomponents.h"

#include <QListWidget>
#include <QMimeData>
#include <QPainter>

namespace vorn {

namespace {

// Holds the class name of a palette item; it is empty when the item inserts nothing.
constexpr int kClassRole = Qt::UserRole + 1;

// A small picture for a palette item: its kind drawn in a few strokes.
QIcon paletteIcon(int index)
{
    // Every icon is a 20 by 20 transparent pixmap drawn in one ink colour. Indices without a case,
    // such as -1 or 4, get the plain square of the default branch.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 60, 110);
    p.setPen(ink);
    QFont f;
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    // The text is centred in the whole pixmap, over any strokes already drawn.
    auto text = [&](const char *t) { p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QString::fromUtf8(t)); };
    switch (index) {
    case 0: // pointer
        p.setBrush(ink);
        p.drawPolygon(QPolygon({QPoint(6, 3), QPoint(6, 16), QPoint(9, 13), QPoint(12, 18), QPoint(14, 17),
                                QPoint(11, 12), QPoint(15, 12)}));
        break;
    case 1: p.drawRect(3, 5, 9, 9); p.drawLine(5, 9, 7, 12); p.drawLine(7, 12, 11, 6); break;        // check box
    case 2: p.drawRect(2, 5, 16, 10); p.drawLine(13, 8, 15, 11); p.drawLine(15, 11, 17, 8); break;  // combo box
    case 3: p.drawRect(2, 3, 16, 14); p.drawLine(2, 8, 18, 8); p.drawLine(9, 3, 9, 17); break;      // grid
    case 5: p.drawRect(2, 6, 16, 8); p.drawLine(5, 8, 5, 12); break;                                 // text box
    case 6: p.drawRect(2, 3, 16, 14); p.drawEllipse(QPoint(7, 8), 2, 2); break;                      // image
    case 7: p.drawRoundedRect(2, 4, 16, 12, 3, 3); p.drawEllipse(QPoint(9, 10), 3, 3); break;        // image button
    case 8: text("Ab"); break;                                                                       // label
    case 9: p.drawRect(2, 2, 16, 16); for (int y = 5; y < 16; y += 4) p.drawLine(5, y, 15, y); break; // list box
    case 10: p.drawRect(2, 2, 16, 16); p.drawLine(15, 2, 15, 18); text("a"); break;                  // text area
    // The radio button's icon, as the palette table assigns index 11 to "RadioButton".
    case 11: p.drawEllipse(QPoint(10, 10), 6, 6); p.setBrush(ink); p.drawEllipse(QPoint(10, 10), 2, 2); break;
    case 12: p.drawRect(1, 6, 18, 8); text("AD"); break;                                             // banner
    case 13: p.drawRoundedRect(1, 5, 18, 10, 2, 2); text("ok"); break;                               // button
    case 14: p.drawRect(2, 3, 16, 15); p.drawLine(2, 7, 18, 7); text("  31"); break;                 // calendar
    case 15: text("www"); p.drawLine(3, 15, 17, 15); break;                                          // hyperlink
    case 16: case 17: text("✓"); break;                                                              // validators
    default: p.drawRect(4, 4, 12, 12); break;
    }
    return QIcon(pixmap);
}

} // namespace

QIcon WebComponentIcon(int imageIndex)
{
    // Lines are drawn at y 6, 9, 12 and 15, since the loop stops below 16.
    if (imageIndex == 18) { // the page: a sheet
        QPixmap pixmap(20, 20);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setPen(QColor(40, 60, 110));
        p.setBrush(Qt::white);
        p.drawRect(4, 2, 12, 16);
        for (int y = 6; y < 16; y += 3)
            p.drawLine(6, y, 14, y);
        return QIcon(pixmap);
    }
    return paletteIcon(imageIndex);
}

namespace {

class TPaletteList : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    QStringList mimeTypes() const override { return {QString::fromLatin1(kWebClassMime)}; }
    // Only the first dragged item counts. Returning null for the Pointer or an unknown class gives
    // no drag data, so such items cannot be dropped.
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override
    {
        if (items.isEmpty() || items.first()->data(kClassRole).toString().isEmpty())
            return nullptr;
        auto *data = new QMimeData;
        data->setData(QString::fromLatin1(kWebClassMime), items.first()->data(kClassRole).toString().toUtf8());
        return data;
    }
};

struct TPaletteEntry
{
    const char *caption;
    int icon;
};

} // namespace

QString TWebPalette::ClassOfCaption(const QString &caption)
{
    // The spaces are removed from a copy of the caption: "Banner Rotator" gives
    // "TWebBannerRotator".
    return QStringLiteral("TWeb") + QString(caption).remove(u' ');
}

TWebPalette::TWebPalette(QWidget *parent) : QToolBox(parent)
{
    struct Category
    {
        const char *title;
        std::vector<TPaletteEntry> items;
    };
    // QT_TR_NOOP only marks the titles for translation; tr translates them when each page is
    // added.
    const Category categories[] = {
        {QT_TR_NOOP("Componentes Web"),
         // untranslated: the components' names
         {{"Pointer", 0}, {"Banner Rotator", 12}, {"Button", 13}, {"CheckBox", 1}, {"ComboBox", 2},
          {"DataGrid", 3}, {"HyperLink", 15}, {"Image", 6}, {"ImageButton", 7}, {"Label", 8}, {"ListBox", 9},
          {"RadioButton", 11}, {"TextArea", 10}, {"TextBox", 5}}},
        {QT_TR_NOOP("Validadores"), {{"CNPJValidator", 16}, {"CPFValidator", 17}, {"RangeValidator", -1}, {"RequiredFieldValidator", -1}}},
        {QT_TR_NOOP("Audio e vídeo"), {{"Flash", -1}, {"Java", -1}, {"QuickTime", -1}, {"RealPlayer", -1}, {"Windows Media Player", -1}}}, // untranslated: names
        {QT_TR_NOOP("Componentes Adicionais"), {{"Calendário", 14}}}, // untranslated: a component's name
    };
    for (const Category &category : categories) {
        auto *list = new TPaletteList(this);
        list->setDragEnabled(true);
        list->setDragDropMode(QAbstractItemView::DragOnly);
        list->setIconSize(QSize(20, 20));
        for (const TPaletteEntry &entry : category.items) {
            const QString caption = QString::fromUtf8(entry.caption);
            auto *item = new QListWidgetItem(paletteIcon(entry.icon), caption, list);
            // The Pointer gets no class at all. Other captions are mapped, then kept only if
            // IsWebClass accepts the result.
            const QString className = caption == QLatin1String("Pointer") ? QString() : ClassOfCaption(caption);
            // Only classes that exist insert anything.
            item->setData(kClassRole, IsWebClass(className) ? WebClassName(className) : QString());
        }
        connect(list, &QListWidget::itemClicked, this, &TWebPalette::choose);
        // itemActivated also covers the keyboard (Enter or a double click), not only a mouse
        // click.
        connect(list, &QListWidget::itemActivated, this, &TWebPalette::choose);
        addItem(list, tr(category.title));
    }
    ResetToPointer();
}

// Every page is a TPaletteList, so the cast holds for any valid index; an index out of range gives
// null.
QListWidget *TWebPalette::Category(int index) const { return qobject_cast<QListWidget *>(widget(index)); }

void TWebPalette::choose(QListWidgetItem *item)
{
    // A null item or one without a class chooses nothing, with the same empty string as the
    // Pointer. The signal is emitted even when the class has not changed.
    m_chosen = item ? item->data(kClassRole).toString() : QString();
    Q_EMIT classChosen(m_chosen);
}

void TWebPalette::ResetToPointer()
{
    // Clears the selection of every page, then makes the first page's first item (the Pointer)
    // current. classChosen is not emitted here.
    for (int i = 0; i < count(); ++i)
        Category(i)->clearSelection();
    if (QListWidget *first = Category(0)) {
        first->setCurrentRow(0);
        m_chosen.clear();
    }
}

bool TWebPalette::Choose(const QString &caption)
{
    for (int i = 0; i < count(); ++i) {
        QListWidget *list = Category(i);
        // Captions match exactly but case-insensitively. The first page with a match wins, and
        // that page is opened in the tool box.
        const QList<QListWidgetItem *> found = list->findItems(caption, Qt::MatchFixedString);
        if (!found.isEmpty()) {
            setCurrentIndex(i);
            list->setCurrentItem(found.first());
            choose(found.first());
            return true;
        }
    }
    return false;
}

} // namespace vorn
