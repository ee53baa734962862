#pragma once
// The palette of page components ("Componentes"): categories of items; a
// click chooses the class the next click on the surface inserts ("TWeb" and
// the caption without blanks), "Pointer" chooses none, and an item dragged
// onto the surface inserts there. Items of classes that do not exist insert
// nothing.

#include <QToolBox>

class QListWidget;
class QListWidgetItem;

namespace vorn {

// The picture of a component kind by its image index (18: the page itself).
QIcon WebComponentIcon(int imageIndex);

class TWebPalette : public QToolBox
{
    Q_OBJECT
public:
    explicit TWebPalette(QWidget *parent = nullptr);

    // The class the chosen item stands for: empty for "Pointer" and for
    // items whose class does not exist.
    QString ChosenClass() const { return m_chosen; }
    // Back to "Pointer" (after an insertion).
    void ResetToPointer();
    // Chooses the item with that caption (as a click does); false when none.
    bool Choose(const QString &caption);
    QListWidget *Category(int index) const;

    // "TWeb" + the caption with every blank removed.
    static QString ClassOfCaption(const QString &caption);

Q_SIGNALS:
    void classChosen(const QString &className);

private:
    void choose(QListWidgetItem *item);
    QString m_chosen;
};

} // namespace vorn
