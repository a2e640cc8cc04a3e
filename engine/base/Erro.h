#pragma once

#include <QString>
#include <stdexcept>

// The engine's error: a message in Portuguese, ready to be shown to the user.
class ErroTarvimel : public std::runtime_error {
public:
    explicit ErroTarvimel(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// A damaged database file (a page that cannot be read or decrypted). Every look-up touching that
// page would fail the same way, so a run stops at the first one instead of blaming each address.
class ErroBancoDanificado : public ErroTarvimel {
public:
    using ErroTarvimel::ErroTarvimel;
};

// Text of any exception, for the places that report an unexpected failure.
QString textoDoErro(const std::exception &e);
