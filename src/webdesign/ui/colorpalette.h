#pragma once
// "Paleta de Cores": a small popup of web colour swatches. It is a popup,
// not a nested event loop: a left click on a swatch reports the colour;
// a right click, Escape or leaving it closes it with no colour.

#include "webdesign/webtext.h"

#include <QWidget>

namespace vorn {

class TColorPalette : public QWidget
{
    Q_OBJECT
public:
    explicit TColorPalette(QWidget *parent = nullptr);
    // Opens with its top-left corner at a point of the screen.
    void Popup(const QPoint &globalAt);
    // The colour under a point of the popup; clNone outside the swatches.
    TColor ColorAt(const QPoint &at) const;
    static constexpr int kColumns = 12;
    static constexpr int kCell = 16;

Q_SIGNALS:
    void colorPicked(TColor color);
    // Closed without a colour.
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_picked = false;
};

} // namespace vorn
