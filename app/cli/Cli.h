#pragma once

#include <QString>
#include <QStringList>

// Exit statuses of the command line.
inline constexpr int kSaidaOk = 0;
inline constexpr int kSaidaFalha = 1;
inline constexpr int kSaidaUso = 2;

// Writes a line to standard output / standard error (UTF-8).
void escreverSaida(const QString &texto);
void escreverErro(const QString &texto);

// Reads standard input line by line (UTF-8; Windows-1252 when a line is not valid UTF-8).
// Lines come without their line ending. False, with a message in `erro`, when the input
// cannot be read.
class EntradaPadrao {
public:
    EntradaPadrao();
    ~EntradaPadrao();
    bool lerLinha(QString &linha);
    bool falhou() const { return !m_erro.isEmpty(); }
    const QString &erro() const { return m_erro; }

private:
    QString m_erro;
};

int comandoCheck(const QStringList &args);
