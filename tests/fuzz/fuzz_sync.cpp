// The collaboration service's answers, whatever they hold, through the real HTTP layer and our
// own server on loopback: an answer is a yes only when it is exactly the word, lists are the
// answer's lines, and an HTTP error is an error.
//
// Input: a line of status choices, then the bodies of actions 2, 1, 6, 10, 7 and 3, separated
// by lines "--".

#include "Fuzz.h"
#include "Respostas.h"
#include "ServicosFuzz.h"

#include "base/AjustesInstalacao.h"
#include "base/Erro.h"
#include "net/CLNegHttp.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"

#include <memory>

namespace {

// Runs an operation that passes errors on; true when it threw ErroTarvimel.
template <typename F> bool lancou(F &&f)
{
    try {
        f();
    } catch (const ErroTarvimel &) {
        return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::preparar();
    static fuzz::ServicosFuzz s{
        {QStringLiteral("sync"), QStringLiteral("email"), QStringLiteral("eu@exemplo.com.br")}};
    const QList<QByteArray> p = fuzz::partes(fuzz::bytes(dados, tamanho), 7);
    const int acoes[] = {2, 1, 6, 10, 7, 3};
    bool erro[6];
    for (int i = 0; i < 6; ++i) {
        erro[i] = i < p[0].size() && uchar(p[0][i]) % 4 == 0;
        s.servidor.responder(acoes[i], p[i + 1], erro[i] ? 500 : 200);
    }
    const auto texto = [&](int i) { return fuzz::aparar(p[i + 1]); };

    bool pode = false;
    VERIFICAR(lancou([&] { pode = s.sync->podeSincronizar(); }) == erro[0], QString());
    VERIFICAR(pode == (!erro[0] && texto(0) == "sim"), QString::fromUtf8(p[1]));

    const bool inseriu = s.sync->sincronizarSitesValidos({QStringLiteral("a.com")});
    VERIFICAR(inseriu == (!erro[1] && texto(1) == "inseriu"), QString::fromUtf8(p[2]));

    QStringList datas;
    VERIFICAR(lancou([&] { datas = s.sync->getSitesMXDatas(); }) == erro[2], QString());
    if (!erro[2])
        VERIFICAR(datas == fuzz::linhas(texto(2)), datas.join(u'|'));

    QString data;
    VERIFICAR(lancou([&] { data = s.sync->getOnlineEmailData(); }) == erro[3], QString());
    if (!erro[3])
        VERIFICAR(data == QString::fromUtf8(texto(3)), data);

    bool ligado = false;
    VERIFICAR(lancou([&] { ligado = s.sync->setCompartilha(true); }) == erro[4], QString());
    if (!erro[4]) {
        bool esperado = false;
        for (const QByteArray &l : fuzz::linhasBrutas(texto(4))) {
            const QByteArray a = fuzz::aparar(l);
            if (a.startsWith("compartilha=")) {
                esperado = a == "compartilha=1";
                break;
            }
        }
        VERIFICAR(ligado == esperado, QString::fromUtf8(p[5]));
        VERIFICAR(s.sync->compartilha() == ligado, QString());
    }

    QStringList pagina;
    VERIFICAR(lancou([&] { pagina = s.sync->getSitesMXValidos(QStringLiteral("2024-01-01")); }) ==
                  erro[5],
              QString());
    if (!erro[5])
        VERIFICAR(pagina == fuzz::linhas(texto(5)), pagina.join(u'|'));
    return 0;
}
