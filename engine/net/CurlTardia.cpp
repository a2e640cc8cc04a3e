// libcurl is loaded the first time one of its functions is called, not at every start of the
// programs: it brings some forty libraries of its own (TLS, Kerberos, LDAP, SSH...), and mapping
// and relocating them at start takes longer than most command-line runs, which never touch the
// network (checking a list, say), spend on their real work. The programs are not linked
// against libcurl: the functions the code calls are defined here, each handing its call to the
// library's own function of the same name. Without the library, the first functions a use
// starts with fail as they document (no handle, an init error), so the callers' messages apply.

// The parentheses around the names below keep curl.h's type-checking macros out of them.
#include <curl/curl.h>

#include <cstdarg>
#include <dlfcn.h>

namespace {

void *biblioteca()
{
    static void *const handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    return handle;
}

// The library's function `nome`, of the type of ours; null when the library is missing.
template <typename F> F propria(F, const char *nome)
{
    void *h = biblioteca();
    return h ? reinterpret_cast<F>(dlsym(h, nome)) : nullptr;
}

} // namespace

#define CURL_PROPRIA(nome)                                                                         \
    static const auto real = propria(&(nome), #nome);                                              \
    if (!real)

extern "C" {

CURLcode(curl_global_init)(long flags)
{
    CURL_PROPRIA(curl_global_init) return CURLE_FAILED_INIT;
    return real(flags);
}

CURL *(curl_easy_init)(void)
{
    CURL_PROPRIA(curl_easy_init) return nullptr;
    return real();
}

void(curl_easy_cleanup)(CURL *curl)
{
    CURL_PROPRIA(curl_easy_cleanup) return;
    real(curl);
}

CURLcode(curl_easy_perform)(CURL *curl)
{
    CURL_PROPRIA(curl_easy_perform) return CURLE_FAILED_INIT;
    return real(curl);
}

const char *(curl_easy_strerror)(CURLcode codigo)
{
    CURL_PROPRIA(curl_easy_strerror) return "libcurl ausente";
    return real(codigo);
}

// The value after the option is read as libcurl reads it, by the range the option lies in.
CURLcode(curl_easy_setopt)(CURL *curl, CURLoption opcao, ...)
{
    CURL_PROPRIA(curl_easy_setopt) return CURLE_FAILED_INIT;
    va_list valores;
    va_start(valores, opcao);
    CURLcode r;
    if (opcao < CURLOPTTYPE_OBJECTPOINT)
        r = real(curl, opcao, va_arg(valores, long));
    else if (opcao < CURLOPTTYPE_FUNCTIONPOINT)
        r = real(curl, opcao, va_arg(valores, void *));
    else if (opcao < CURLOPTTYPE_OFF_T)
        r = real(curl, opcao, va_arg(valores, void (*)(void)));
    else if (opcao < CURLOPTTYPE_BLOB)
        r = real(curl, opcao, va_arg(valores, curl_off_t));
    else
        r = real(curl, opcao, va_arg(valores, void *));
    va_end(valores);
    return r;
}

// Every piece of information is asked for with a pointer to where it goes.
CURLcode(curl_easy_getinfo)(CURL *curl, CURLINFO info, ...)
{
    CURL_PROPRIA(curl_easy_getinfo) return CURLE_FAILED_INIT;
    va_list valores;
    va_start(valores, info);
    void *destino = va_arg(valores, void *);
    va_end(valores);
    return real(curl, info, destino);
}

struct curl_slist *(curl_slist_append)(struct curl_slist *lista, const char *texto)
{
    CURL_PROPRIA(curl_slist_append) return nullptr;
    return real(lista, texto);
}

void(curl_slist_free_all)(struct curl_slist *lista)
{
    CURL_PROPRIA(curl_slist_free_all) return;
    real(lista);
}

curl_version_info_data *(curl_version_info)(CURLversion versao)
{
    CURL_PROPRIA(curl_version_info) return nullptr;
    return real(versao);
}

curl_mime *(curl_mime_init)(CURL *curl)
{
    CURL_PROPRIA(curl_mime_init) return nullptr;
    return real(curl);
}

void(curl_mime_free)(curl_mime *mime)
{
    CURL_PROPRIA(curl_mime_free) return;
    real(mime);
}

curl_mimepart *(curl_mime_addpart)(curl_mime *mime)
{
    CURL_PROPRIA(curl_mime_addpart) return nullptr;
    return real(mime);
}

CURLcode(curl_mime_name)(curl_mimepart *parte, const char *nome)
{
    CURL_PROPRIA(curl_mime_name) return CURLE_FAILED_INIT;
    return real(parte, nome);
}

CURLcode(curl_mime_data)(curl_mimepart *parte, const char *dados, size_t tamanho)
{
    CURL_PROPRIA(curl_mime_data) return CURLE_FAILED_INIT;
    return real(parte, dados, tamanho);
}

CURLcode(curl_mime_type)(curl_mimepart *parte, const char *tipo)
{
    CURL_PROPRIA(curl_mime_type) return CURLE_FAILED_INIT;
    return real(parte, tipo);
}

} // extern "C"
