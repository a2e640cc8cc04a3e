#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// A folder where writing fails after a few kilobytes, as on a full disk. Two ways:
// - LimiteTamanho: a file size limit (ulimit -f) on this process and the programs it starts;
//   a write past it fails with EFBIG. Works for anyone.
// - Tmpfs: a tiny tmpfs mounted on a temporary folder; a write fails with ENOSPC. Needs root,
//   so disponivel() is false otherwise (the test says why and skips).
class DiscoCheio {
public:
    enum Modo { LimiteTamanho, Tmpfs };

    DiscoCheio(Modo modo, qint64 bytes) : m_modo(modo)
    {
        if (!m_pasta.isValid())
            return;
        if (modo == Tmpfs) {
            if (geteuid() != 0) {
                m_motivo = QStringLiteral("montar um tmpfs pede root");
                return;
            }
            const QByteArray opcoes = "size=" + QByteArray::number(bytes);
            if (::mount("tmpfs", m_pasta.path().toLocal8Bit().constData(), "tmpfs", 0,
                        opcoes.constData()) != 0) {
                m_motivo = QStringLiteral("não foi possível montar o tmpfs");
                return;
            }
            m_montado = true;
        } else {
            // The signal would end the process; ignored, the write fails with EFBIG.
            m_sinalAntes = std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &m_limiteAntes);
            rlimit limite = m_limiteAntes;
            limite.rlim_cur = rlim_t(bytes);
            setrlimit(RLIMIT_FSIZE, &limite);
            m_limitado = true;
        }
    }
    ~DiscoCheio() { liberar(); }
    DiscoCheio(const DiscoCheio &) = delete;
    DiscoCheio &operator=(const DiscoCheio &) = delete;

    // Ends the limit early (files the test writes afterwards are not limited).
    void liberar()
    {
        if (m_montado)
            ::umount2(m_pasta.path().toLocal8Bit().constData(), MNT_DETACH);
        if (m_limitado) {
            setrlimit(RLIMIT_FSIZE, &m_limiteAntes);
            std::signal(SIGXFSZ, m_sinalAntes);
        }
        m_montado = m_limitado = false;
    }

    bool disponivel() const { return m_montado || m_limitado; }
    const QString &motivo() const { return m_motivo; }
    QString pasta() const { return m_pasta.path(); }
    // The system's words for the failure, as strerror gives them.
    QString erroEsperado() const
    {
        return QString::fromLocal8Bit(strerror(m_modo == Tmpfs ? ENOSPC : EFBIG));
    }

private:
    Modo m_modo;
    QTemporaryDir m_pasta;
    QString m_motivo;
    bool m_montado = false;
    bool m_limitado = false;
    rlimit m_limiteAntes{};
    void (*m_sinalAntes)(int) = SIG_DFL;
};
