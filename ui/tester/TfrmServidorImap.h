#pragma once

#include <QDialog>

class QLineEdit;

namespace sondrel {

// "Servidor Imap": asks the user for the account's IMAP server when no candidate worked.
class TfrmServidorImap : public QDialog {
    Q_OBJECT
public:
    explicit TfrmServidorImap(QWidget *parent = nullptr);

    // The typed server ("Use este servidor"), or empty ("Não sei como obter essa informação").
    static QString perguntar(QWidget *parent);

    QLineEdit *edtServidor;
};

} // namespace sondrel
