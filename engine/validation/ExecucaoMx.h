#pragma once

#include <QString>

#include <deque>
#include <exception>
#include <functional>

class FilterChain;
class TesteMx;

// One run of the chain over many addresses (a grid run, a bulk run, the command line's
// check), as the MX test sees it. While it lives the test remembers the domains whose query
// failed, and the loop announces the addresses of the next janela() lines so their domains
// are resolved ahead. Ending it, also by a cancel, stops every query still in flight and
// drops what was found ahead and not reached: only the chain stores verdicts.
class ExecucaoMx {
public:
    explicit ExecucaoMx(FilterChain &chain);
    ~ExecucaoMx();
    ExecucaoMx(const ExecucaoMx &) = delete;
    ExecucaoMx &operator=(const ExecucaoMx &) = delete;

    // How many lines ahead of the one being checked to announce; 0 when the MX test is off
    // or asks one domain at a time.
    int janela() const;
    // An address, as read, that the chain will check later in this run. Never throws: the
    // look-ahead only saves time.
    void antecipar(const QString &email);

private:
    TesteMx *m_teste = nullptr;
};

// Hands out the lines of a reader in their order while reading up to `janela` lines ahead,
// showing each line once to `ver` as it is read (an error of `ver` is ignored). At most
// kMaxCaracteres characters are held ahead, and with `disponivel` set nothing is read ahead that
// would have to be waited for (a person typing). With `continua` set (the reader's "the piece
// just read does not end its line"), nothing is read past such a piece, so the caller can take
// the rest of that line straight from the reader. A read error met ahead is raised when the lines
// before it have been handed out. With a window of 0 it only passes the reader's lines on.
class LinhasAntecipadas {
public:
    using Ler = std::function<bool(QString &)>;
    using Ver = std::function<void(const QString &)>;
    using Disponivel = std::function<bool()>;
    using Continua = std::function<bool()>;
    static constexpr qsizetype kMaxCaracteres = 4 * 1024 * 1024;

    LinhasAntecipadas(Ler ler, Ver ver, int janela, Disponivel disponivel = {},
                      Continua continua = {});

    // The next line; false at the end. Throws what the reader threw, in its place.
    bool proxima(QString &linha);
    // The line just handed out goes on in the reader.
    bool continua() const { return m_ultimaContinua; }

private:
    void encher();

    Ler m_ler;
    Ver m_ver;
    qsizetype m_janela;
    Disponivel m_disponivel;
    Continua m_continua;
    bool m_barrado = false; // the last line read ahead goes on in the reader
    bool m_ultimaContinua = false;
    std::deque<QString> m_linhas;
    qsizetype m_caracteres = 0;
    bool m_fim = false;
    std::exception_ptr m_erro;
};
