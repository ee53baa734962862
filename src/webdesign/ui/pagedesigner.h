#pragma once
// The designer view of a page tab: the tool bar (font name and size, bold,
// italic, underline, the grid, font and background colours), the design
// surface in a scroll area, and the position and size panels.

#include "webdesign/webtext.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace vorn {

class TColorPalette;
class TDesignSurface;
class TWebObject;

class TPageDesigner : public QWidget
{
    Q_OBJECT
public:
    explicit TPageDesigner(QWidget *parent = nullptr);

    TDesignSurface *Surface() const { return m_surface; }
    // The designer's defaults ("WebDesigner": FontName, FontSize): the font
    // boxes select them (a name the list lacks gives "Times New Roman", a
    // size it lacks "16px") and new components take the boxes' font.
    void SetDefaults(const QString &fontName, int fontSize);
    // The show-grid command of the main window (checkable).
    void SetGridAction(QAction *action);

    QComboBox *FontNameBox() const { return m_fontName; }
    QComboBox *FontSizeBox() const { return m_fontSize; }
    QToolButton *StyleButton(int which) const { return m_style[which]; } // 0 bold, 1 italic, 2 underline
    QToolButton *ForeColorButton() const { return m_foreColor; }
    QToolButton *BackColorButton() const { return m_backColor; }
    TColorPalette *ColorPalette() const { return m_palette; }
    // "X: <l>, Y:<t>" and "W: <w>, H:<h>" of the first selected component;
    // empty when nothing (or the surface) is selected.
    QString PositionText() const;
    QString SizeText() const;

    // The tool bar's commands, on every selected component that has the property.
    void ApplyFontName(const QString &name);
    void ApplyFontSize(const QString &sizeText);
    void ApplyStyle(); // the three style buttons as they stand
    void ApplyColor(const QString &property, TColor color);

Q_SIGNALS:
    void statusChanged();

private:
    void refreshState();
    QList<TWebObject *> targets() const;
    void openPalette(QToolButton *button, const QString &property);

    TDesignSurface *m_surface = nullptr;
    QScrollArea *m_scroll = nullptr;
    QComboBox *m_fontName = nullptr;
    QComboBox *m_fontSize = nullptr;
    QToolButton *m_style[3] = {};
    QToolButton *m_grid = nullptr;
    QToolButton *m_foreColor = nullptr;
    QToolButton *m_backColor = nullptr;
    TColorPalette *m_palette = nullptr;
    QString m_paletteProperty;
    QLabel *m_position = nullptr;
    QLabel *m_size = nullptr;
    bool m_refreshing = false;
};

// The font the boxes give: name, and the height from the leading digits of
// the size text (16 when there are none).
TWebFont FontOfBoxes(const QString &name, const QString &sizeText);

} // namespace vorn
