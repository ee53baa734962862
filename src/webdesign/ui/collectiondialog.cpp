/*
 * Lays out a member list beside a property grid and sends every user action to a
 * TCollectionEditModel, which holds the editing state. After each action the model reports as
 * done, refresh() rebuilds the list from the model and showMember() loads the selected member into
 * the grid. Grid edits go to the model's EditMember, and the list is rebuilt later from a queued
 * call. OK closes the dialog only when the model's Commit succeeds; otherwise the error goes to
 * the showError callback.
 */
#include "webdesign/ui/collectiondialog.h"

#include "core/userprompt.h"
#include "webdesign/componentproperties.h"
#include "webdesign/ui/propertygrid.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

// The model is built in the initializer list from the collection and page, so it exists before the
// title and the first refresh need it; the dialog owns it through a unique_ptr.
TCollectionDialog::TCollectionDialog(TWebCollectionItems &collection, const TWebPage *page, TShowError showError,
                                     QWidget *parent)
    : QDialog(parent), m_showError(std::move(showError)), m_model(std::make_unique<TCollectionEditModel>(collection, page))
{
    setWindowTitle(m_model->Caption());
    resize(720, 420);
    m_members = new QListWidget(this);
    auto *membersLabel = new QLabel(tr("&Membros da Lista:"), this);
    membersLabel->setBuddy(m_members);
    auto *add = new QPushButton(tr("&Adicionar"), this);
    auto *remove = new QPushButton(tr("&Remover"), this);
    auto *up = new QPushButton(tr("Mover para cima"), this);
    auto *down = new QPushButton(tr("Mover para baixo"), this);
    m_grid = new TPropertyGrid(this);
    m_grid->setMinimumWidth(300);
    auto *gridLabel = new QLabel(tr("&Propriedades:"), this);
    gridLabel->setBuddy(m_grid);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("&Cancelar"), QDialogButtonBox::RejectRole);

    auto *left = new QVBoxLayout;
    left->addWidget(membersLabel);
    left->addWidget(m_members, 1);
    auto *moves = new QHBoxLayout;
    for (QPushButton *b : {add, remove, up, down})
        moves->addWidget(b);
    left->addLayout(moves);
    auto *right = new QVBoxLayout;
    right->addWidget(gridLabel);
    right->addWidget(m_grid, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 2);
    body->addLayout(right, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &TCollectionDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TCollectionDialog::reject);
    // Focus moves to the grid only when the model reports a member added, so its properties can be
    // typed at once.
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_model->Add()) {
            refresh();
            m_grid->setFocus();
        }
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_model->Remove())
            refresh();
    });
    connect(up, &QPushButton::clicked, this, [this] {
        if (m_model->MoveUp())
            refresh();
    });
    connect(down, &QPushButton::clicked, this, [this] {
        if (m_model->MoveDown())
            refresh();
    });
    // refresh() clears and refills the list, which changes the current row; the guard stops those
    // changes from reaching the model as if the user had picked a row.
    connect(m_members, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_refreshing)
            return;
        m_model->Select(row);
        showMember();
    });
    // A false return leaves the model's error in `error` for the grid to refuse the edit; on
    // success the list is rebuilt from a queued call, not inside this callback.
    m_grid->onEdit = [this](const TInspectorRow &row, const QString &text, QString *error) {
        if (!m_model->EditMember(row.path, text, error))
            return false;
        // Any change in the grid shows in the member list (after the editor closes).
        QMetaObject::invokeMethod(this, &TCollectionDialog::refresh, Qt::QueuedConnection);
        return true;
    };
    // Refusals reach the user only when a showError callback was given.
    connect(m_grid, &TPropertyGrid::editRefused, this, [this](const QString &message) {
        if (m_showError)
            m_showError(message);
    });
    // When there are members but none is selected, the first is selected so the grid shows
    // something on opening.
    if (m_model->Count() > 0 && m_model->Selected() < 0)
        m_model->Select(0);
    refresh();
}

TCollectionDialog::~TCollectionDialog() = default;

void TCollectionDialog::refresh()
{
    m_refreshing = true;
    m_members->clear();
    m_members->addItems(m_model->MemberTexts());
    // The row comes from the model, so the list follows the model's selection and not the reverse.
    m_members->setCurrentRow(m_model->Selected());
    m_refreshing = false;
    // showMember runs after the guard is cleared, so the grid is loaded once per refresh.
    showMember();
}

void TCollectionDialog::showMember()
{
    m_grid->SetRows(m_model->MemberRows(), m_model->CurrentMemberRow());
}

void TCollectionDialog::accept()
{
    QString error;
    // On a failed commit the dialog stays open with the list as edited.
    if (!m_model->Commit(&error)) {
        if (m_showError)
            m_showError(error);
        return;
    }
    QDialog::accept();
}

bool TCollectionDialog::Edit(TWebCollectionItems &collection, const TWebPage *page, TShowError showError,
                             QWidget *parent)
{
    // The dialog lives on the stack and is destroyed on return, so only the exec result leaves
    // this method.
    TCollectionDialog dialog(collection, page, std::move(showError), parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vorn
