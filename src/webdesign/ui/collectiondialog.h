#pragma once
// "Lista de Valores": the item editor of a list box's items or a grid's
// columns. It edits a working copy: "&OK" puts the members in place (and
// frees the removed ones), "&Cancelar" leaves the list as it was.

#include <QDialog>

#include <functional>
#include <memory>

class QListWidget;

namespace vorn {

class TCollectionEditModel;
class TPropertyGrid;
class TWebCollectionItems;
class TWebPage;

class TCollectionDialog : public QDialog
{
    Q_OBJECT
public:
    // `showError` tells the user why an edit or the list was refused.
    using TShowError = std::function<void(const QString &message)>;
    TCollectionDialog(TWebCollectionItems &collection, const TWebPage *page, TShowError showError,
                      QWidget *parent = nullptr);
    ~TCollectionDialog() override;

    TCollectionEditModel &Model() { return *m_model; }
    QListWidget *Members() const { return m_members; }
    TPropertyGrid *Grid() const { return m_grid; }
    void accept() override;

    // Opens the editor; true when the user confirmed (the list then changed).
    static bool Edit(TWebCollectionItems &collection, const TWebPage *page, TShowError showError, QWidget *parent);

private:
    void refresh();
    void showMember();

    TShowError m_showError;
    std::unique_ptr<TCollectionEditModel> m_model;
    QListWidget *m_members = nullptr;
    TPropertyGrid *m_grid = nullptr;
    bool m_refreshing = false;
};

} // namespace vorn
