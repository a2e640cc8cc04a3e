#pragma once

#include "mail/ListaContas.h"

#include <QAbstractTableModel>

// The account list of the accounts window over tbContas, as its grid shows it.
class ModeloContas : public QAbstractTableModel {
public:
    explicit ModeloContas(QObject *pai) : QAbstractTableModel(pai) {}

    void carregar(TdtmPrincipal::ResultadoConsulta r);
    const ListaContas &lista() const { return m_lista; }

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override;

private:
    ListaContas m_lista;
};
