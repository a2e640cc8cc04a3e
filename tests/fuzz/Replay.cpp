// Replays seed corpora through a harness without libFuzzer: every file of every folder named
// on the command line (or every file named) goes through LLVMFuzzerTestOneInput once. A broken
// property aborts, which fails the test.

#include "Fuzz.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char *argv[])
{
    int arquivos = 0;
    for (int i = 1; i < argc; ++i) {
        const QString caminho = QString::fromLocal8Bit(argv[i]);
        QStringList lista;
        if (QFileInfo(caminho).isDir()) {
            QDirIterator it(caminho, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                lista << it.next();
            lista.sort();
        } else {
            lista << caminho;
        }
        for (const QString &a : lista) {
            QFile f(a);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "replay: não foi possível ler %s\n", qPrintable(a));
                return 1;
            }
            const QByteArray b = f.readAll();
            std::printf("%s\n", qPrintable(a));
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()),
                                   size_t(b.size()));
            ++arquivos;
        }
    }
    std::printf("%d arquivos repetidos\n", arquivos);
    return arquivos > 0 ? 0 : 1;
}
