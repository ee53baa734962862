/*
 * Builds the page designer: a tool bar (font name, font size, three style buttons, grid, font and
 * back colours) above a scroll area holding the design surface, with a status row showing position
 * and size. Tool bar edits go to the surface's selected components, each wrapped in
 * BeginEdit/EndEdit so it makes one undo step, with RefreshComponents called before the step
 * closes. With nothing selected, font name and size only change the designer font that new
 * components take. refreshState runs on every selectionChanged and changed signal and reads the
 * first selected component back into the boxes; m_refreshing marks that pass so ApplyStyle writes
 * nothing during it.
 */
#include "webdesign/ui/pagedesigner.h"

#include "webdesign/componentproperties.h"
#include "webdesign/ui/colorpalette.h"
#include "webdesign/ui/designsurface.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The sizes listed in the size box; the box is editable, so other sizes can be typed too.
const char *const kSizes[] = {"6px",  "7px",  "8px",  "10px", "12px", "14px", "16px", "18px", "20px", "22px", "24px",
                              "26px", "28px", "32px", "36px", "40px", "44px", "48px", "56px", "60px", "72px"};

} // namespace

// Makes a font from the two boxes. If LeadingNumber gives zero or less (no usable number), the
// height falls back to 16.
TWebFont FontOfBoxes(const QString &name, const QString &sizeText)
{
    TWebFont font;
    font.name = name;
    const int height = LeadingNumber(sizeText);
    font.height = height > 0 ? height : 16;
    return font;
}

TPageDesigner::TPageDesigner(QWidget *parent) : QWidget(parent)
{
    auto *bar = new QToolBar(this);
    bar->setIconSize(QSize(16, 16));
    m_fontName = new QComboBox(bar);
    QStringList families = QFontDatabase::families();
    families.removeAll(QStringLiteral("Default"));
    m_fontName->addItems(families);
    m_fontName->setMinimumContentsLength(16);
    m_fontName->setToolTip(tr("Fonte"));
    m_fontSize = new QComboBox(bar);
    m_fontSize->setEditable(true);
    for (const char *s : kSizes)
        m_fontSize->addItem(QString::fromLatin1(s));
    m_fontSize->setEditText(QStringLiteral("12px"));
    m_fontSize->setToolTip(tr("Tamanho da fonte"));
    bar->addWidget(m_fontName);
    bar->addWidget(m_fontSize);
    bar->addSeparator();
    const char *styleNames[3] = {"N", "I", "S"};
    const char *styleHints[3] = {QT_TR_NOOP("Negrito"), QT_TR_NOOP("Itálico"), QT_TR_NOOP("Sublinhado")};
    // Index 0 is bold, 1 italic and 2 underline, and each button is drawn in its own style;
    // refreshState and ApplyStyle use the same index order.
    for (int i = 0; i < 3; ++i) {
        m_style[i] = new QToolButton(bar);
        m_style[i]->setText(QString::fromLatin1(styleNames[i]));
        m_style[i]->setToolTip(tr(styleHints[i]));
        m_style[i]->setCheckable(true);
        QFont f = m_style[i]->font();
        f.setBold(i == 0);
        f.setItalic(i == 1);
        f.setUnderline(i == 2);
        m_style[i]->setFont(f);
        bar->addWidget(m_style[i]);
        connect(m_style[i], &QToolButton::clicked, this, [this] { ApplyStyle(); });
    }
    bar->addSeparator();
    m_grid = new QToolButton(bar);
    m_grid->setText(tr("Grade"));
    m_grid->setToolTip(tr("Exibir a grade"));
    m_grid->setCheckable(true);
    m_grid->setChecked(true);
    bar->addWidget(m_grid);
    m_foreColor = new QToolButton(bar);
    m_foreColor->setText(tr("Cor da fonte"));
    m_backColor = new QToolButton(bar);
    m_backColor->setText(tr("Cor de fundo"));
    bar->addWidget(m_foreColor);
    bar->addWidget(m_backColor);

    // Created without a parent; QScrollArea::setWidget takes ownership of it.
    m_surface = new TDesignSurface;
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_surface);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_position = new QLabel(this);
    m_size = new QLabel(this);
    m_position->setMinimumWidth(140);
    auto *status = new QHBoxLayout;
    status->setContentsMargins(4, 1, 4, 1);
    status->addWidget(m_position);
    status->addWidget(m_size);
    status->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(status);

    m_palette = new TColorPalette(this);
    // Both colour buttons share one palette. m_paletteProperty, set by openPalette before the
    // popup opens, decides whether a picked colour goes to ForeColor or BackColor.
    connect(m_palette, &TColorPalette::colorPicked, this, [this](TColor color) { ApplyColor(m_paletteProperty, color); });
    connect(m_foreColor, &QToolButton::clicked, this, [this] { openPalette(m_foreColor, QStringLiteral("ForeColor")); });
    connect(m_backColor, &QToolButton::clicked, this, [this] { openPalette(m_backColor, QStringLiteral("BackColor")); });
    // activated fires only on a user's choice, not on the setCurrentIndex calls in refreshState,
    // so refreshing never applies a font back.
    connect(m_fontName, &QComboBox::activated, this, [this] { ApplyFontName(m_fontName->currentText()); });
    connect(m_fontSize, &QComboBox::activated, this, [this] { ApplyFontSize(m_fontSize->currentText()); });
    // Catches a typed size that is not in the list, such as "15px", when Return is pressed.
    connect(m_fontSize->lineEdit(), &QLineEdit::returnPressed, this, [this] { ApplyFontSize(m_fontSize->currentText()); });
    connect(m_grid, &QToolButton::toggled, m_surface, &TDesignSurface::SetGridVisible);
    connect(m_surface, &TDesignSurface::selectionChanged, this, &TPageDesigner::refreshState);
    connect(m_surface, &TDesignSurface::changed, this, &TPageDesigner::refreshState);
    // Nothing is selected yet, so this fills the boxes from the surface's designer font and clears
    // the status labels.
    refreshState();
}

void TPageDesigner::SetDefaults(const QString &fontName, int fontSize)
{
    // The fallback order is the given name, then Times New Roman, then Times New Roman inserted at
    // the top. findText with MatchFixedString ignores case.
    const QString name = fontName.isEmpty() ? QStringLiteral("Times New Roman") : fontName;
    int at = m_fontName->findText(name, Qt::MatchFixedString);
    if (at < 0)
        at = m_fontName->findText(QStringLiteral("Times New Roman"), Qt::MatchFixedString);
    if (at < 0) {
        // Not installed here: the name still stands (the page's reader picks its own font).
        m_fontName->insertItem(0, QStringLiteral("Times New Roman"));
        at = 0;
    }
    m_fontName->setCurrentIndex(at);
    const QString size = QStringLiteral("%1px").arg(fontSize);
    // Only a listed size is kept: a fontSize of 15 gives "15px", which is not in kSizes, so the
    // box shows "16px".
    m_fontSize->setEditText(m_fontSize->findText(size) >= 0 ? size : QStringLiteral("16px"));
    // Built from the boxes as they now read, so the designer font is exactly what the tool bar
    // shows.
    m_surface->SetDesignerFont(FontOfBoxes(m_fontName->currentText(), m_fontSize->currentText()));
    refreshState();
}

void TPageDesigner::SetGridAction(QAction *action)
{
    if (!action)
        return;
    // A default action replaces the button's text with the action's, so the label is set again
    // afterwards.
    m_grid->setDefaultAction(action);
    m_grid->setText(tr("Grade"));
    // The surface follows the action's state now and on each later toggle.
    m_surface->SetGridVisible(action->isChecked());
    connect(action, &QAction::toggled, m_surface, &TDesignSurface::SetGridVisible);
}

QList<TWebObject *> TPageDesigner::targets() const { return m_surface->Selection(); }

QString TPageDesigner::PositionText() const { return m_position->text(); }
QString TPageDesigner::SizeText() const { return m_size->text(); }

void TPageDesigner::refreshState()
{
    m_refreshing = true;
    const QList<TWebObject *> selection = targets();
    TWebObject *first = selection.isEmpty() ? nullptr : selection.first();
    if (first) {
        const QRect r = m_surface->RectOf(first);
        // Shows the rectangle of the first selected component only, even when several are
        // selected.
        m_position->setText(QStringLiteral("X: %1, Y:%2").arg(r.left()).arg(r.top()));
        m_size->setText(QStringLiteral("W: %1, H:%2").arg(r.width()).arg(r.height()));
    } else {
        m_position->clear();
        m_size->clear();
    }
    // The font of the first selected component, else the surface's.
    const TWebFont font = first && first->Font() ? *first->Font() : m_surface->Page().DesignerFont;
    const int at = m_fontName->findText(font.name, Qt::MatchFixedString);
    if (at >= 0)
        m_fontName->setCurrentIndex(at);
    // Shows the height's magnitude, so a height of -12 reads "12px".
    m_fontSize->setEditText(QStringLiteral("%1px").arg(qAbs(font.height)));
    m_style[0]->setChecked(font.style & fsBold);
    m_style[1]->setChecked(font.style & fsItalic);
    m_style[2]->setChecked(font.style & fsUnderline);
    // Font colour is offered when the component has a ForeColor property or a font, since
    // ApplyColor falls back to the font's colour. Back colour needs the property itself.
    m_foreColor->setEnabled(first && (first->FindProperty(QStringLiteral("ForeColor")) || first->Font()));
    m_backColor->setEnabled(first && first->FindProperty(QStringLiteral("BackColor")));
    m_refreshing = false;
    // Emitted after the labels are set, so listeners reading PositionText or SizeText see the new
    // values.
    Q_EMIT statusChanged();
}

void TPageDesigner::ApplyFontName(const QString &name)
{
    // With no selection, the name only sets the designer font, sized from the size box, and no
    // undo step is made.
    if (targets().isEmpty()) {
        m_surface->SetDesignerFont(FontOfBoxes(name, m_fontSize->currentText()));
        return;
    }
    m_surface->BeginEdit();
    // Components without a font are skipped, yet the edit is still one step.
    for (TWebObject *c : targets())
        if (TWebFont *font = c->Font())
            font->name = name;
    m_surface->RefreshComponents();
    m_surface->EndEdit(tr("Fonte"));
}

void TPageDesigner::ApplyFontSize(const QString &sizeText)
{
    // Parsed first: text with no leading number leaves both the selection and the designer font
    // unchanged.
    const int height = LeadingNumber(sizeText);
    if (height <= 0)
        return; // no digits: unchanged
    if (targets().isEmpty()) {
        m_surface->SetDesignerFont(FontOfBoxes(m_fontName->currentText(), sizeText));
        return;
    }
    m_surface->BeginEdit();
    for (TWebObject *c : targets())
        if (TWebFont *font = c->Font())
            font->height = height;
    m_surface->RefreshComponents();
    m_surface->EndEdit(tr("Tamanho da fonte"));
}

void TPageDesigner::ApplyStyle()
{
    // With no selection, refreshState resets the buttons from the designer font, so checking a
    // style button has no lasting effect.
    if (m_refreshing || targets().isEmpty()) {
        refreshState();
        return;
    }
    m_surface->BeginEdit();
    // The three buttons' states; strike-out stays as each font has it.
    const QList<TWebObject *> selected = targets();
    // Passes a copy of the selection as a vector.
    SetFontStyleFlags(std::vector<TWebObject *>(selected.begin(), selected.end()), m_style[0]->isChecked(),
                      m_style[1]->isChecked(), m_style[2]->isChecked());
    m_surface->RefreshComponents();
    m_surface->EndEdit(tr("Estilo da fonte"));
}

void TPageDesigner::ApplyColor(const QString &property, TColor color)
{
    // A pick of clNone, or an empty selection, changes nothing.
    if (color == clNone || targets().isEmpty())
        return;
    m_surface->BeginEdit();
    for (TWebObject *c : targets()) {
        // The property is written as text. A component without the property but with a font gets
        // the font's colour for ForeColor; any other component is left as it is.
        if (const TWebPropInfo *prop = c->FindProperty(property))
            c->SetPropertyText(*prop, ColorToText(color));
        else if (property == QLatin1String("ForeColor") && c->Font())
            c->Font()->color = color;
    }
    m_surface->RefreshComponents();
    m_surface->EndEdit(tr("Cor"));
}

void TPageDesigner::openPalette(QToolButton *button, const QString &property)
{
    m_paletteProperty = property;
    // Opens the palette just below the button's bottom-left corner, in global coordinates.
    m_palette->Popup(button->mapToGlobal(QPoint(0, button->height())));
}

} // namespace vorn
