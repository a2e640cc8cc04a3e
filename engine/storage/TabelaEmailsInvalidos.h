#pragma once

#include "ConexaoBanco.h"
#include "FiltroEmails.h"

#include <QDate>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The negative base (tbemailsinvalidos): the addresses known not to take mail, with their
// error kind, and the filter of their hashes that answers most look-ups without the table.
class TabelaEmailsInvalidos {
public:
    // How a column of a result set is shown: width 0 leaves the grid's default.
    struct CampoExibicao {
        QString titulo;
        QString campo;
        int largura = 0;
        bool visivel = true;
    };

    explicit TabelaEmailsInvalidos(ConexaoBanco &banco) : m_banco(banco) {}

    // 0 when the address is not in the negative base, else its error kind. Without
    // `compartilha` only the user's own rows count.
    int temEmailInvalido(const QString &email, bool compartilha);
    // 1 for a new row, 0 when the address was already there.
    int inserirEmailInvalido(const QString &email, const QString &textoRetorno, bool seu,
                             qint64 uid, int tipoErro, const QDate &data,
                             const QString &contaEmail);
    void inserirEmailInvalidoMass(const QStringList &emails);
    void excluirEmailInvalido(const QString &email);
    // Deletes the user's own rows (seu = 1); the rows received from the service stay.
    void apagarEmailsInvalidosProprios();
    // A new own row of kind 3 entered by the user. Throws ErroTarvimel, storing nothing, when
    // the address is already in the negative base.
    void inserirDescadastramentoManual(const QString &email, const QDate &data);

    ConexaoBanco::ResultadoConsulta consultarEmailsInvalidosProprios();
    static const QList<CampoExibicao> &camposEmailsInvalidosProprios();
    // The own rows limited to the kinds of `tipos` (1 permanent, 2 temporary, 3 unsubscribed;
    // other numbers are ignored); all own rows when none is given.
    static QString sqlEmailsInvalidosProprios(const QList<int> &tipos);
    ConexaoBanco::ResultadoConsulta consultarEmailsInvalidosProprios(const QList<int> &tipos);

    // After the table `nome` was emptied.
    void tabelaApagada(QLatin1String nome);
    // Before the connection closes.
    void descartarFiltro()
    {
        m_filtroEmails.reset();
        m_proximaVersaoMs = 0;
    }

private:
    // Most addresses of a list are not in the negative base, and the filter answers them
    // without reading the (encrypted) table; a hash that is present still asks the table,
    // which applies the own-records rule. Loaded at the first look-up, and again after another
    // connection's commit (data_version).
    //
    // Reading a big base row by row takes longer than validating a list, so the filter itself
    // is kept in the database too (FiltroEmails::guardar, up to a rowid, `ate`) and only the
    // rows added after it are read. Triggers drop the kept filter whenever a row could be
    // missing from it (an address changed, a row numbered at or below `ate`), so a filter that
    // is there is never stale; a filter that is absent or unreadable is built again from the
    // table.
    void carregarFiltroEmails(bool compartilha);
    // False, loading nothing, when without `comTodos` so many rows came after the kept filter
    // that it should be kept again.
    bool lerFiltroEmails(bool comTodos);
    void anotarNoFiltro(const QString &email, bool seu);

    ConexaoBanco &m_banco;
    std::optional<FiltroEmails> m_filtroEmails;
    qint64 m_versaoDados = -1;
    qint64 m_proximaVersaoMs = 0; // 0: look at the next look-up
};
