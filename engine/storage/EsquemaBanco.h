#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>

class ConexaoBanco;

// The tables of the database. The only table and index names the statements accept: text from
// elsewhere never reaches the SQL.
class EsquemaBanco {
public:
    static constexpr QLatin1String kTbConfig{"tbconfig"};
    static constexpr QLatin1String kTbMxValidos{"tbmxvalidos"};
    static constexpr QLatin1String kTbMxInvalidos{"tbmxinvalidos"};
    static constexpr QLatin1String kTbEmailsInvalidos{"tbemailsinvalidos"};
    static constexpr QLatin1String kTbContas{"tbContas"};
    static constexpr QLatin1String kIdxMxValidos{"data_cadastro_index"};
    static constexpr QLatin1String kIdxMxInvalidos{"data_cadastro_invalidos_index"};

    struct Coluna {
        QLatin1String nome;
        QLatin1String tipo;
    };
    struct Tabela {
        QLatin1String nome;
        QList<Coluna> colunas;
    };

    // In creation order; names, column order and types are part of the stored format.
    static const QList<Tabela> &tabelas();
    // The table of this name, in any case; throws ErroTarvimel for any other name.
    static const Tabela &tabelaConhecida(const QString &nome);
    // The index of this name on `tabela`; throws ErroTarvimel for any other.
    static QString indiceConhecido(const QString &nome, const QString &tabela);
    // Creates what is missing of the tables, their indexes and the triggers.
    static void criar(ConexaoBanco &banco);
};
