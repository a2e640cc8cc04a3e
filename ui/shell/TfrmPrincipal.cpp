#include "TfrmPrincipal.h"

#include "listeditor/TfrmLista.h"

TfrmPrincipal::TfrmPrincipal(QWidget *launcher) : QMainWindow(nullptr)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Tarvimel - Validação avançada de e-mails"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_lista = new TfrmLista(this);
    setCentralWidget(m_lista);
    resize(1100, 700);
    if (launcher)
        connect(this, &QObject::destroyed, launcher, [launcher] { launcher->show(); });
}
