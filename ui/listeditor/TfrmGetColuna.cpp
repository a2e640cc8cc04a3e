/*
 * Asks the user for one column of a grid in a modal dialog. escolherColuna runs the dialog, the
 * show event fills the list, and the index picked there is turned into a column number once the
 * dialog closes with mrOk.
 */
#include "TfrmGetColuna.h"

#include "base/ListGrid.h"
#include "base/Mensagens.h"
#include "shell/ValidacaoGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// The grid is kept by reference and read at each fill, so it must outlive the dialog.
TfrmGetColuna::TfrmGetColuna(const ListGrid &grid, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_grid(grid)
{
    setObjectName(QStringLiteral("frmGetColuna"));
    setWindowTitle(QStringLiteral("Selecionar uma coluna"));

    lbColuna = new QLabel(QStringLiteral("Selecione a coluna que contém os e-mails:"), this);
    lbColuna->setObjectName(QStringLiteral("lbColuna"));
    cmbColunas = new QComboBox(this);
    cmbColunas->setObjectName(QStringLiteral("cmbColunas"));
    cmbColunas->setMinimumWidth(300);
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbColuna);
    layout->addWidget(cmbColunas);
    layout->addLayout(botoes);

    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfrmGetColuna::povoarColunas()
{
    // Emptied first, because a second show would otherwise add the same entries again.
    cmbColunas->clear();
    cmbColunas->addItems(entradasEscolhaColuna(m_grid));
    cmbColunas->setCurrentIndex(0);
}

int TfrmGetColuna::colunaEscolhida() const
{
    return colunaDaEntrada(cmbColunas->currentIndex());
}

void TfrmGetColuna::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; refilling then would reset the user's choice to the first entry.
    if (!event->spontaneous())
        povoarColunas();
    QDialog::showEvent(event);
}

int TfrmGetColuna::escolherColuna(const ListGrid &grid, QWidget *parent)
{
    TfrmGetColuna frm(grid, parent);
    // Any result other than mrOk counts as no choice.
    if (frm.exec() != mrOk)
        return -1;
    return frm.colunaEscolhida();
}
