/*
 * Builds a Qt widget that previews a web component on a design surface. CreateComponentWidget
 * picks the widget kind by testing the component's dynamic type in a fixed order, fills it from
 * the component's properties, styles it through applyLook, then makes it ignore mouse and focus
 * and places it at ComponentRect. ComponentRect takes position and size from the control and,
 * where a size is zero or less, measures the new widget. QtColorOf and QtFontOf turn the
 * component's colour and font values into Qt's.
 */
#include "webdesign/ui/componentwidgets.h"

#include "core/datafolders.h"
#include "webdesign/webcomponents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vorn {

namespace {

// Text and background colours change only when they are not clNone, so unset colours keep the
// widget's default palette; the background is auto-filled only when a colour was set. Enabled
// follows the control.
void applyLook(QWidget *w, TWebControl &control, QPalette::ColorRole textRole, QPalette::ColorRole backRole)
{
    w->setFont(QtFontOf(control.FontValue));
    QPalette palette = w->palette();
    if (control.FontValue.color != clNone)
        palette.setColor(textRole, QtColorOf(control.FontValue.color));
    if (control.Color != clNone) {
        palette.setColor(backRole, QtColorOf(control.Color));
        w->setAutoFillBackground(true);
    }
    w->setPalette(palette);
    w->setEnabled(control.Enabled);
}

// List items show their own Text field; items of any other kind use the collection's Text(i).
QStringList itemTexts(const TWebCollectionItems &items)
{
    QStringList texts;
    for (int i = 0; i < items.Count(); ++i) {
        QString text = items.Text(i);
        if (const auto *item = dynamic_cast<const TWebListItem *>(items.Item(i)))
            text = item->Text;
        texts << text;
    }
    return texts;
}

} // namespace

// The low byte is red, the next green, the third blue: 0x00FF8040 gives red 64, green 128, blue
// 255.
QColor QtColorOf(int color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QFont QtFontOf(const TWebFont &font)
{
    // An empty font name falls back to Times New Roman, and the pixel size is at least 1 even when
    // FontPixelHeight gives zero or less.
    QFont f(font.name.isEmpty() ? QStringLiteral("Times New Roman") : font.name);
    f.setPixelSize(qMax(1, FontPixelHeight(font)));
    f.setBold(font.style & fsBold);
    f.setItalic(font.style & fsItalic);
    f.setUnderline(font.style & fsUnderline);
    f.setStrikeOut(font.style & fsStrikeOut);
    return f;
}

QWidget *CreateComponentWidget(TWebObject &component, QWidget *parent)
{
    auto *control = dynamic_cast<TWebControl *>(&component);
    QWidget *w = nullptr;
    // The tests run in order and the first match wins; TWebTextArea comes before TWebTextBox
    // because ComponentRect treats a text area as also being a text box.
    if (auto *grid = dynamic_cast<TWebDataGrid *>(&component)) {
        // Three empty rows, and at least one column, so a grid with no columns still shows one
        // header, "Coluna".
        auto *table = new QTableWidget(3, qMax(1, grid->Columns.Count()), parent);
        QStringList headers;
        for (int c = 0; c < grid->Columns.Count(); ++c) {
            const auto *column = dynamic_cast<const TWebDataGridColumn *>(grid->Columns.Item(c));
            // A column item shows its DisplayText; any other item falls back to the collection's
            // text.
            headers << (column ? column->DisplayText() : grid->Columns.Text(c));
        }
        if (headers.isEmpty())
            headers << QCoreApplication::translate("TWebDesign", "Coluna");
        table->setHorizontalHeaderLabels(headers);
        table->verticalHeader()->hide();
        w = table;
        applyLook(w, *control, QPalette::Text, QPalette::Base);
    } else if (auto *combo = dynamic_cast<TWebComboBox *>(&component)) {
        auto *box = new QComboBox(parent);
        box->addItems(itemTexts(combo->Items));
        w = box;
        applyLook(w, *control, QPalette::ButtonText, QPalette::Button);
    } else if (auto *list = dynamic_cast<TWebListBox *>(&component)) {
        auto *box = new QListWidget(parent);
        box->addItems(itemTexts(list->Items));
        w = box;
        applyLook(w, *control, QPalette::Text, QPalette::Base);
    } else if (auto *banner = dynamic_cast<TWebBannerRotator *>(&component)) {
        auto *label = new QLabel(parent);
        const QString picture = banner->PictureName();
        // An empty picture name gives an empty path and a null pixmap, so the label shows "Banner"
        // instead.
        const QString file = picture.isEmpty() ? QString()
                                               : DataFolder() + QStringLiteral("/Images/WSarp/") + picture;
        QPixmap pixmap(file);
        if (!pixmap.isNull())
            label->setPixmap(pixmap);
        else
            label->setText(QCoreApplication::translate("TWebDesign", "Banner"));
        label->setScaledContents(true);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Box);
        w = label;
        applyLook(w, *control, QPalette::WindowText, QPalette::Window);
    } else if (auto *check = dynamic_cast<TWebCheckBox *>(&component)) {
        auto *box = new QCheckBox(check->Caption, parent);
        box->setChecked(check->Checked);
        // Left alignment is shown by reversing the layout direction, which puts the text to the
        // left of the box.
        box->setLayoutDirection(check->TextAlign == TWebRadioButton::Left_Align ? Qt::RightToLeft : Qt::LeftToRight);
        w = box;
        applyLook(w, *control, QPalette::WindowText, QPalette::Window);
    } else if (auto *radio = dynamic_cast<TWebRadioButton *>(&component)) {
        auto *box = new QRadioButton(radio->Caption, parent);
        box->setChecked(radio->Checked);
        box->setLayoutDirection(radio->TextAlign == TWebRadioButton::Left_Align ? Qt::RightToLeft : Qt::LeftToRight);
        w = box;
        applyLook(w, *control, QPalette::WindowText, QPalette::Window);
    } else if (auto *button = dynamic_cast<TWebButton *>(&component)) {
        auto *push = new QPushButton(button->Caption, parent);
        // The button is drawn flat only when it has no 3D frame and has a background colour.
        push->setFlat(!button->Frame3D && button->Color != clNone);
        w = push;
        applyLook(w, *control, QPalette::ButtonText, QPalette::Button);
    } else if (auto *area = dynamic_cast<TWebTextArea *>(&component)) {
        auto *edit = new QPlainTextEdit(area->Text, parent);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        w = edit;
        applyLook(w, *control, QPalette::Text, QPalette::Base);
    } else if (auto *box = dynamic_cast<TWebTextBox *>(&component)) {
        auto *edit = new QLineEdit(box->Text, parent);
        if (box->Style == TWebTextBox::PassWord)
            edit->setEchoMode(QLineEdit::Password);
        w = edit;
        applyLook(w, *control, QPalette::Text, QPalette::Base);
    } else if (auto *link = dynamic_cast<TWebHyperLink *>(&component)) {
        auto *label = new QLabel(link->Caption, parent);
        w = label;
        applyLook(w, *control, QPalette::WindowText, QPalette::Window);
        // Blue is applied only when the font gives no colour; the underline is set after applyLook
        // so it is added whatever the font's style.
        if (control->FontValue.color == clNone) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, Qt::blue);
            label->setPalette(palette);
        }
        QFont f = label->font();
        f.setUnderline(true);
        label->setFont(f);
    } else if (auto *label = dynamic_cast<TWebLabel *>(&component)) {
        auto *text = new QLabel(label->Caption, parent);
        text->setTextFormat(Qt::PlainText);
        w = text;
        applyLook(w, *control, QPalette::WindowText, QPalette::Window);
    } else {
        // Unmatched classes show their class name in a box and skip applyLook.
        auto *other = new QLabel(component.ClassName(), parent);
        other->setFrameShape(QFrame::Box);
        w = other;
    }
    // The preview takes no mouse events or focus, so clicks go to what lies beneath it on the
    // surface.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
    w->setGeometry(ComponentRect(component, w));
    if (control && !control->Visibled)
        w->setWindowOpacity(0.5);
    w->show();
    return w;
}

QRect ComponentRect(TWebObject &component, const QWidget *widget)
{
    auto *control = dynamic_cast<TWebControl *>(&component);
    // A component that is not a control gets a fixed 80 by 24 box at the origin.
    if (!control)
        return QRect(0, 0, 80, 24);
    int width = control->Width;
    int height = control->Height;
    if ((width <= 0 || height <= 0) && widget) {
        // Labels and text boxes without a size take what their text needs.
        const QFontMetrics metrics(widget->font());
        QSize need = widget->sizeHint();
        // A label takes its caption's size plus 2 pixels, using a single space when the caption is
        // empty so the height is not zero. A plain text box takes 20 average characters plus 8 by
        // the line height plus 8: an average width of 7 and a height of 16 give 148 by 24. Other
        // widgets use their sizeHint.
        if (dynamic_cast<TWebLabel *>(&component))
            need = metrics.size(0, control->Caption.isEmpty() ? QStringLiteral(" ") : control->Caption) + QSize(2, 2);
        else if (dynamic_cast<TWebTextBox *>(&component) && !dynamic_cast<TWebTextArea *>(&component))
            need = QSize(metrics.averageCharWidth() * 20 + 8, metrics.height() + 8);
        if (width <= 0)
            width = need.width();
        if (height <= 0)
            height = need.height();
    }
    // Left and Top are used as given; each side is at least 4 pixels so the preview stays visible.
    return QRect(control->Left, control->Top, qMax(width, 4), qMax(height, 4));
}

} // namespace vorn
