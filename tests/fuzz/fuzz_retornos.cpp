// Classification of a message from anywhere: whatever the bytes, an address to store is a
// normalised address that passes the syntax test and is never the account's own; only a
// bounce or an unsubscribe request stores anything; an mbox holding the message reads back as
// one message or names it as unreadable.

#include "Fuzz.h"

#include "mail/ClassificacaoRetorno.h"
#include "validation/FilterChain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::preparar();
    const QByteArray bruto = fuzz::bytes(dados, tamanho);
    const QString conta = QStringLiteral("Contato@MinhaEmpresa.com.br");
    const MensagemLida m = lerMensagem(bruto);
    const ClassificacaoRetorno c = classificarRetorno(m, conta);

    if (!c.endereco.isEmpty()) {
        VERIFICAR(!c.comum(), c.endereco);
        VERIFICAR(FilterChain::sintaxeValida(c.endereco), c.endereco);
        VERIFICAR(c.endereco == FilterChain::normalizar(c.endereco), c.endereco);
        VERIFICAR(c.endereco != FilterChain::normalizar(conta), c.endereco);
    }
    VERIFICAR(c.tipo >= 0 && c.tipo <= 3, QString::number(c.tipo));
    VERIFICAR(c.remocao == (c.tipo == ClassificacaoRetorno::kDescadastramento), m.assunto);
    VERIFICAR(!c.retornoTratado() || c.ehRetorno(), m.remetente);

    // The same message as the only one of an mbox file.
    if (!bruto.contains("\nFrom ") && !bruto.startsWith("From ")) {
        const QString mbox = fuzz::pasta() + QStringLiteral("/retorno.mbox");
        fuzz::gravar(mbox, "From x@y Tue Dec 15 10:00:00 2026\n" + bruto + "\n");
        int vistas = 0;
        QStringList erros;
        lerMensagensSalvas(
            mbox,
            [&](const QString &rotulo, const MensagemLida &lida) {
                ++vistas;
                VERIFICAR(rotulo == mbox + QStringLiteral("#1"), rotulo);
                classificarRetorno(lida, conta);
            },
            &erros);
        // Read, or named as unreadable: never dropped in silence.
        VERIFICAR(vistas + erros.size() == 1, QString::number(vistas) + erros.join(u'\n'));
        VERIFICAR(erros.isEmpty() || erros.first().startsWith(mbox + QStringLiteral("#1: ")),
                  erros.join(u'\n'));
    }
    return 0;
}
