#pragma once

#include <QWidget>

// Keeps a window out of the user's hands while a long operation pumps the event loop.
class Ocupado {
public:
    explicit Ocupado(QWidget *w) : m_w(w) { m_w->setEnabled(false); }
    ~Ocupado() { m_w->setEnabled(true); }
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;

private:
    QWidget *m_w;
};
