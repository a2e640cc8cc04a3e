#pragma once

// The collaboration client against our own HTTP server on loopback, for the harnesses that
// feed it answers. [sync] servidor points at the server; `ajustes` are further settings
// (group, key, value; "{base}" stands for the server's address), written before the database
// module starts.

#include "../servers/ServidorHttpFixture.h"

#include "base/AjustesInstalacao.h"
#include "net/CLNegHttp.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"

#include <QStringList>
#include <initializer_list>
#include <memory>

namespace fuzz {

struct ServicosFuzz {
    ServidorHttpFixture servidor;
    std::unique_ptr<TdtmPrincipal> dtm;
    CLNegHttp http;
    std::unique_ptr<ServicoSync> sync;

    explicit ServicosFuzz(std::initializer_list<QStringList> ajustes)
    {
        AjustesInstalacao::definir(QStringLiteral("sync"), QStringLiteral("servidor"),
                                   servidor.base());
        for (const QStringList &a : ajustes) {
            QString valor = a.at(2);
            AjustesInstalacao::definir(a.at(0), a.at(1),
                                       valor.replace(QStringLiteral("{base}"), servidor.base()));
        }
        dtm = std::make_unique<TdtmPrincipal>();
        sync = std::make_unique<ServicoSync>(*dtm, http);
    }
};

} // namespace fuzz
