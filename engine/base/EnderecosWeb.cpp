/*
 * Looks up a link's address in the installation settings and passes it to the desktop; a settings
 * error, a blank value or a refused opening ends in a message and false.
 */
#include "EnderecosWeb.h"

#include "AjustesInstalacao.h"
#include "Ambiente.h"
#include "Erro.h"
#include "Mensagens.h"

bool abrirEnderecoDoAjuste(const QString &grupo, const QString &chave, const QString &nome)
{
    QString endereco;
    try {
        // Trimmed, so a value of only blanks counts as empty below.
        endereco = AjustesInstalacao::valor(grupo, chave).trimmed();
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
        return false;
    }
    if (endereco.isEmpty()) {
        // The name goes in before the joining, so a %1 in the appended text stays untouched.
        exibirAviso(QStringLiteral("Nenhum endereço foi configurado para \"%1\" nesta instalação. ")
                        .arg(nome) +
                    AjustesInstalacao::comoPreencher(grupo, chave));
        return false;
    }
    if (abrirNoDesktop(endereco))
        return true;
    exibirAviso(
        QStringLiteral("Não foi possível abrir \"%1\" no navegador. Copie o endereço abaixo "
                       "e abra-o no seu navegador:\\n\\n%2")
            .arg(nome, endereco));
    return false;
}
