/*
 * Moves three text files of the program folder into in-memory lists and back, remembering the
 * encoding of each. The two phrase lists are sorted and stripped of duplicates on both load and
 * save, while the config.txt lines keep their order; single fields of those lines are read and
 * changed through CLNegHttp.
 */
#include "ArquivosConfiguracao.h"

#include "base/Ambiente.h"
#include "base/Util.h"
#include "net/CLNegHttp.h"

#include <QFileInfo>

namespace {

QString caminhoConfig(const char *nome)
{
    return caminhoPrograma(QLatin1String(nome));
}

void carregar(const char *nome, QStringList &lista, Codificacao &codificacao)
{
    const QString caminho = caminhoConfig(nome);
    // A missing file is no error: the list and its encoding stay as they were, which on a first
    // load means empty and Ansi.
    if (!QFileInfo::exists(caminho))
        return;
    TextoLido lido = lerArquivoTexto(caminho);
    lista = std::move(lido.linhas);
    codificacao = lido.codificacao;
}

} // namespace

void ArquivosConfiguracao::loadConfig()
{
    carregar("config.txt", gConfig, m_codConfig);
    carregar("config_subject.txt", gConfigSubject, m_codSubject);
    carregar("config_body.txt", gConfigBody, m_codBody);
    gConfigSubject = ordenarSemDuplicados(gConfigSubject);
    gConfigBody = ordenarSemDuplicados(gConfigBody);
}

void ArquivosConfiguracao::saveConfig()
{
    // The lists may have been edited in place since the load, so they are put in order again, in
    // memory as well as on disk.
    gConfigSubject = ordenarSemDuplicados(gConfigSubject);
    gConfigBody = ordenarSemDuplicados(gConfigBody);
    gravarArquivoTexto(caminhoConfig("config.txt"), gConfig, m_codConfig);
    gravarArquivoTexto(caminhoConfig("config_subject.txt"), gConfigSubject, m_codSubject);
    gravarArquivoTexto(caminhoConfig("config_body.txt"), gConfigBody, m_codBody);
}

QString ArquivosConfiguracao::valorConfig(const QString &nome) const
{
    return CLNegHttp::valorCampo(gConfig, nome);
}

void ArquivosConfiguracao::definirConfig(const QString &nome, const QString &valor)
{
    CLNegHttp::definirCampo(gConfig, nome, valor);
}
