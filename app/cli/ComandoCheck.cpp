#include "Cli.h"

#include "listeditor/ListGrid.h"
#include "shell/Ambiente.h"
#include "validation/FilterChain.h"

namespace {

const QString kAjuda = QStringLiteral(
    "uso: tarvimel-cli check [--grid] [--off LISTA] [--home PASTA]\n"
    "Lê endereços da entrada padrão, um por linha, e escreve para cada linha o endereço\n"
    "normalizado, uma tabulação e o motivo da rejeição (vazio quando é válido).\n"
    "  --grid         valida como a grade do editor (filtro empírico completo;\n"
    "                 um endereço repetido escreve \"(repetido)\")\n"
    "  --off LISTA    desliga filtros, separados por vírgula: sintaxe, regras,\n"
    "                 armadilhas, paises, empirico, nomesraros, mx, negativa\n"
    "  --home PASTA   pasta do programa (dados e configurações)");

} // namespace

int comandoCheck(const QStringList &args)
{
    bool modoGrid = false;
    ChavesFiltro chaves;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            escreverSaida(kAjuda);
            return kSaidaOk;
        } else if (a == QLatin1String("--grid")) {
            modoGrid = true;
        } else if (a == QLatin1String("--off") || a == QLatin1String("--home")) {
            if (i + 1 >= args.size()) {
                escreverErro(QStringLiteral("tarvimel-cli check: falta o valor de %1").arg(a));
                return kSaidaUso;
            }
            const QString valor = args[++i];
            QString desconhecido;
            if (a == QLatin1String("--home")) {
                definirPastaPrograma(valor);
            } else if (!chaves.desligar(valor, &desconhecido)) {
                escreverErro(QStringLiteral("tarvimel-cli check: filtro desconhecido \"%1\"")
                                 .arg(desconhecido));
                return kSaidaUso;
            }
        } else {
            escreverErro(QStringLiteral("tarvimel-cli check: opção desconhecida \"%1\"").arg(a));
            return kSaidaUso;
        }
    }

    FilterChain chain;
    chain.chaves = chaves;

    // The grid mode runs the real row step over a one-row list; the result grids are
    // emptied after every row so memory stays flat.
    ListGrid principal, validos, invalidos;
    principal.setCell(0, 0, QStringLiteral("E-mail"));

    EntradaPadrao entrada;
    QString linha;
    while (entrada.lerLinha(linha)) {
        if (!modoGrid) {
            QString motivo, valido;
            chain.validarEmail(linha, motivo, valido);
            const QString normal = FilterChain::normalizar(linha);
            escreverSaida(normal.isEmpty() ? QString() : normal + u'\t' + motivo);
            continue;
        }
        principal.setCell(1, 0, linha);
        const ResultadoLinha r = chain.validarLinhaGrid(principal, 1, 0, validos, invalidos);
        validos.clear();
        invalidos.clear();
        switch (r.tipo) {
        case ResultadoLinha::Vazio: escreverSaida(QString()); break;
        case ResultadoLinha::Valido: escreverSaida(r.email + u'\t'); break;
        case ResultadoLinha::Invalido: escreverSaida(r.email + u'\t' + r.motivo); break;
        case ResultadoLinha::Repetido:
            escreverSaida(r.email + QStringLiteral("\t(repetido)"));
            break;
        }
    }
    if (entrada.falhou()) {
        escreverErro(QStringLiteral("tarvimel-cli check: %1").arg(entrada.erro()));
        return kSaidaUso;
    }
    return kSaidaOk;
}
