#pragma once

#include "base/ConjuntoPlano.h"

#include <QStringView>
#include <optional>

class ConexaoBanco;

// Hashes of the addresses of the negative base, in two sets: of every address, and of the
// user's own (seu = 1), which alone answer when the shared records are not used: a shared
// address then costs no look-up. Without `comTodos` the first set was not loaded and stays
// empty.
//
// The filter is kept in the database too, in tbconfig (the table of the program's own
// values): a row "ate", the rowid of the negative base it reaches, and a row "hashes" of the
// category "filtro_base_negativa".
struct FiltroEmails {
    ConjuntoPlano<quint64> todos;
    ConjuntoPlano<quint64> proprios;
    bool comTodos = true;

    void anotar(QStringView email, bool seu)
    {
        const quint64 h = hashFixo(email);
        if (comTodos)
            todos.inserir(h);
        if (seu)
            proprios.inserir(h);
    }

    // The kept filter and its `ate`; nullopt when there is none (or it is not one of ours).
    // Without `comTodos` only the user's own part of it is read.
    static std::optional<FiltroEmails> lerGuardado(ConexaoBanco &banco, qint64 &ate, bool comTodos);
    // False when it could not be kept (the caller rolls back).
    bool guardar(ConexaoBanco &banco, qint64 ate) const;
    static void apagarGuardado(ConexaoBanco &banco);
};
