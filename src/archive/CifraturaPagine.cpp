/*
 * Implements the archive library's crypto-provider table with OpenSSL, registered once per process
 * through Installa. The HMAC and PBKDF2 paths precompute the SHA-1 states of the key's inner and
 * outer pads in preparaHmac and reuse them. Each cipher context (Contesto) caches its HMAC key
 * states and an EVP cipher context across pages. Random bytes come from a process-wide,
 * mutex-guarded buffer that fork handlers empty in the child. Registration happens only when an
 * in-memory probe reports the library version whose table layout TabellaPrimitive mirrors;
 * otherwise nothing is replaced.
 */
#include "archive/CifraturaPagine.h"

// SHA1_Transform and the SHA_CTX fields: the block function of SHA-1, which OpenSSL 3 still
// exports (deprecated only as an interface for applications that want a whole hash).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <pthread.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// The library's table of crypto primitives, as its 3.4 releases lay it out (every member is a
// function pointer; the order is the interface).
struct TabellaPrimitive {
    int (*activate)(void *ctx);
    int (*deactivate)(void *ctx);
    const char *(*get_provider_name)(void *ctx);
    int (*add_random)(void *ctx, void *buffer, int length);
    int (*random)(void *ctx, void *buffer, int length);
    int (*hmac)(void *ctx, unsigned char *hmac_key, int key_sz, unsigned char *in, int in_sz, unsigned char *in2,
                int in2_sz, unsigned char *out);
    int (*kdf)(void *ctx, const unsigned char *pass, int pass_sz, unsigned char *salt, int salt_sz, int workfactor,
               int key_sz, unsigned char *key);
    int (*cipher)(void *ctx, int mode, unsigned char *key, int key_sz, unsigned char *iv, unsigned char *in,
                  int in_sz, unsigned char *out);
    int (*set_cipher)(void *ctx, const char *cipher_name);
    const char *(*get_cipher)(void *ctx);
    int (*get_key_sz)(void *ctx);
    int (*get_iv_sz)(void *ctx);
    int (*get_block_sz)(void *ctx);
    int (*get_hmac_sz)(void *ctx);
    int (*ctx_copy)(void *target_ctx, void *source_ctx);
    int (*ctx_cmp)(void *c1, void *c2);
    int (*ctx_init)(void **ctx);
    int (*ctx_free)(void **ctx);
    int (*fips_status)(void *ctx);
    const char *(*get_provider_version)(void *ctx);
};

} // namespace

extern "C" {
// Exported by the library, not declared in its public header.
void sqlcipher_activate(void);
int sqlcipher_register_provider(TabellaPrimitive *p);
void *sqlcipher_malloc(int sz);
}

namespace vel::cifratura {
namespace {

constexpr int LatoSha1 = 20;
constexpr int BloccoSha1 = 64;

// HMAC-SHA1 of one key: the SHA-1 states after its inner and outer pad.
struct StatiHmac {
    SHA_CTX interno;
    SHA_CTX esterno;
};

// Builds the two pad states as HMAC defines them: a key longer than one block is first replaced by
// its SHA-1 digest, a shorter one is zero-filled to 64 bytes, and an empty or null key leaves the
// block all zero. Each state then holds exactly one compressed block, which digest() and
// Pbkdf2HmacSha1 rely on.
void preparaHmac(const unsigned char *chiave, int lunghezza, StatiHmac &s)
{
    unsigned char k[BloccoSha1] = {};
    if (lunghezza > BloccoSha1)
        SHA1(chiave, static_cast<size_t>(lunghezza), k);
    else if (lunghezza > 0)
        std::memcpy(k, chiave, static_cast<size_t>(lunghezza));
    unsigned char pad[BloccoSha1];
    for (int i = 0; i < BloccoSha1; ++i)
        pad[i] = k[i] ^ 0x36;
    SHA1_Init(&s.interno);
    SHA1_Update(&s.interno, pad, BloccoSha1);
    for (int i = 0; i < BloccoSha1; ++i)
        pad[i] = k[i] ^ 0x5c;
    SHA1_Init(&s.esterno);
    SHA1_Update(&s.esterno, pad, BloccoSha1);
    OPENSSL_cleanse(k, sizeof k);
    OPENSSL_cleanse(pad, sizeof pad);
}

// Works on a copy of the inner state, so one prepared StatiHmac serves any number of messages. The
// second input is optional; both are hashed as one message, so ("ab", "c") gives the same MAC as
// ("abc", null).
void hmacDaStati(const StatiHmac &s, const unsigned char *dati, int lunghezza, const unsigned char *dati2,
                 int lunghezza2, unsigned char out[LatoSha1])
{
    SHA_CTX c = s.interno;
    if (lunghezza > 0)
        SHA1_Update(&c, dati, static_cast<size_t>(lunghezza));
    if (dati2 && lunghezza2 > 0)
        SHA1_Update(&c, dati2, static_cast<size_t>(lunghezza2));
    unsigned char interno[LatoSha1];
    SHA1_Final(interno, &c);
    c = s.esterno;
    SHA1_Update(&c, interno, LatoSha1);
    SHA1_Final(out, &c);
    OPENSSL_cleanse(&c, sizeof c);
}

// The digest held in a state after a whole number of blocks, big-endian.
void digest(const SHA_CTX &c, unsigned char *out)
{
    // Reads the chaining words directly instead of calling SHA1_Final. This is valid only because
    // the callers have just transformed whole blocks, leaving no buffered bytes.
    const unsigned int h[5] = {c.h0, c.h1, c.h2, c.h3, c.h4};
    for (int i = 0; i < 5; ++i) {
        out[4 * i] = static_cast<unsigned char>(h[i] >> 24);
        out[4 * i + 1] = static_cast<unsigned char>(h[i] >> 16);
        out[4 * i + 2] = static_cast<unsigned char>(h[i] >> 8);
        out[4 * i + 3] = static_cast<unsigned char>(h[i]);
    }
}

// ---- Buffered random bytes --------------------------------------------------------------------

class Generatore {
public:
    // Serves requests from a 4096-byte buffer refilled by RAND_bytes only when it is used up. A
    // 5000-byte request takes whatever is left, refills, then takes the rest. Handed-out bytes are
    // wiped from the buffer, so no byte is given twice.
    bool prendi(unsigned char *out, size_t n)
    {
        std::lock_guard<std::mutex> blocco(m_mutex);
        while (n > 0) {
            if (m_usati >= sizeof m_buffer) {
                if (RAND_bytes(m_buffer, sizeof m_buffer) != 1) {
                    // The buffer stays marked empty, so the next call retries the refill instead
                    // of serving stale or partial bytes.
                    m_usati = sizeof m_buffer;
                    return false;
                }
                m_usati = 0;
            }
            const size_t k = std::min(n, sizeof m_buffer - m_usati);
            std::memcpy(out, m_buffer + m_usati, k);
            OPENSSL_cleanse(m_buffer + m_usati, k);
            m_usati += k;
            out += k;
            n -= k;
        }
        return true;
    }
    // Around a fork the lock is held, so that the child starts with it free whatever another
    // thread of the parent was doing; what is left was drawn for the parent, which may use it too.
    void primaDelFork() { m_mutex.lock(); }
    void dopoIlFork() { m_mutex.unlock(); }
    void nelFiglio()
    {
        // Marking the buffer used up makes the child's first request refill from its own
        // generator, not from the bytes copied from the parent.
        m_usati = sizeof m_buffer;
        m_mutex.unlock();
    }

private:
    std::mutex m_mutex;
    unsigned char m_buffer[4096];
    size_t m_usati = sizeof m_buffer;
};

Generatore &generatore()
{
    // Allocated once and never deleted, so the fork handlers can reach it at any point in the
    // process's life. The handlers are registered with the same first call that creates it.
    static Generatore *g = [] {
        auto *nuovo = new Generatore;
        pthread_atfork([] { generatore().primaDelFork(); }, [] { generatore().dopoIlFork(); },
                       [] { generatore().nelFiglio(); });
        return nuovo;
    }();
    return *g;
}

// ---- The primitives' context: one per cipher context of a connection ------------------------

struct Contesto {
    const EVP_CIPHER *algoritmo = nullptr;   // the library's own lookup by name: a static object
    EVP_CIPHER_CTX *cifratore = nullptr;     // owned; set up for algoritmo
    const EVP_CIPHER *preparatoPer = nullptr;
    bool hmacPronto = false;
    int lunghezzaChiaveHmac = 0;
    // Room for keys of up to 128 bytes; longer keys bypass the cache in hmac().
    unsigned char chiaveHmac[BloccoSha1 * 2];
    StatiHmac hmac;
};

constexpr int Ok = SQLITE_OK;
constexpr int Errore = SQLITE_ERROR;

int attiva(void *) { return Ok; }
int disattiva(void *) { return Ok; }
const char *nomeFornitore(void *) { return "openssl"; }

// Entropy is mixed in with an estimate of zero, so it can never make the generator count itself as
// seeded.
int aggiungiCasualita(void *, void *buffer, int lunghezza)
{
    if (lunghezza > 0)
        RAND_add(buffer, lunghezza, 0);
    return Ok;
}

int casuali(void *, void *buffer, int lunghezza)
{
    if (lunghezza < 0)
        return Errore;
    return generatore().prendi(static_cast<unsigned char *>(buffer), static_cast<size_t>(lunghezza)) ? Ok : Errore;
}

// Caches the pad states of the last key per context. A call with the same length and bytes,
// compared in constant time, skips preparaHmac. A key that does not fit the cache is prepared,
// used and wiped on every call.
int hmac(void *ctx, unsigned char *chiave, int lunghezzaChiave, unsigned char *in, int inSz, unsigned char *in2,
         int in2Sz, unsigned char *out)
{
    auto *c = static_cast<Contesto *>(ctx);
    if (lunghezzaChiave < 0 || inSz < 0)
        return Errore;
    if (lunghezzaChiave > int(sizeof c->chiaveHmac)) {
        StatiHmac s;
        preparaHmac(chiave, lunghezzaChiave, s);
        hmacDaStati(s, in, inSz, in2, in2Sz, out);
        OPENSSL_cleanse(&s, sizeof s);
        return Ok;
    }
    if (!c->hmacPronto || c->lunghezzaChiaveHmac != lunghezzaChiave
        || CRYPTO_memcmp(c->chiaveHmac, chiave, static_cast<size_t>(lunghezzaChiave)) != 0) {
        preparaHmac(chiave, lunghezzaChiave, c->hmac);
        if (lunghezzaChiave > 0)
            std::memcpy(c->chiaveHmac, chiave, static_cast<size_t>(lunghezzaChiave));
        c->lunghezzaChiaveHmac = lunghezzaChiave;
        c->hmacPronto = true;
    }
    hmacDaStati(c->hmac, in, inSz, in2, in2Sz, out);
    return Ok;
}

int derivaChiave(void *, const unsigned char *password, int lunghezza, unsigned char *sale, int lunghezzaSale,
                 int iterazioni, int lunghezzaChiave, unsigned char *chiave)
{
    // Rejects lengths and counts the derivation loop cannot handle, such as zero iterations or a
    // key length below one byte.
    if (lunghezza < 0 || lunghezzaSale < 0 || iterazioni < 1 || lunghezzaChiave < 1)
        return Errore;
    Pbkdf2HmacSha1(password, lunghezza, sale, lunghezzaSale, iterazioni, lunghezzaChiave, chiave);
    return Ok;
}

// The key-size argument is ignored: EVP takes the key length from the chosen algorithm.
int cifra(void *ctx, int modo, unsigned char *chiave, int, unsigned char *iv, unsigned char *in, int inSz,
          unsigned char *out)
{
    auto *c = static_cast<Contesto *>(ctx);
    if (!c->algoritmo || inSz < 0)
        return Errore;
    if (!c->cifratore) {
        c->cifratore = EVP_CIPHER_CTX_new();
        if (!c->cifratore)
            return Errore;
    }
    // The algorithm is fetched once; then only the key, the IV and the direction change.
    const EVP_CIPHER *algoritmo = c->preparatoPer == c->algoritmo ? nullptr : c->algoritmo;
    // modo goes straight to EVP as the direction (1 encrypt, 0 decrypt). A failure clears
    // preparatoPer, so the next call passes the algorithm again and rebuilds the context.
    if (EVP_CipherInit_ex(c->cifratore, algoritmo, nullptr, chiave, iv, modo) != 1) {
        c->preparatoPer = nullptr;
        return Errore;
    }
    c->preparatoPer = c->algoritmo;
    // whole blocks in, as many bytes out: no padding, ever
    if (EVP_CIPHER_CTX_set_padding(c->cifratore, 0) != 1)
        return Errore;
    int parte = 0;
    if (EVP_CipherUpdate(c->cifratore, out, &parte, in, inSz) != 1)
        return Errore;
    int fine = 0;
    if (EVP_CipherFinal_ex(c->cifratore, out + parte, &fine) != 1)
        return Errore;
    // With padding off, an input that is not a whole number of blocks makes the final step fail.
    // Any output length other than the input length is reported as an error.
    return parte + fine == inSz ? Ok : Errore;
}

int scegliAlgoritmo(void *ctx, const char *nome)
{
    auto *c = static_cast<Contesto *>(ctx);
    const EVP_CIPHER *a = nome ? EVP_get_cipherbyname(nome) : nullptr;
    if (!a)
        return Errore;
    // A different algorithm no longer matches preparatoPer, so the next cifra fetches it into the
    // EVP context again.
    c->algoritmo = a;
    return Ok;
}

const char *nomeAlgoritmo(void *ctx)
{
    auto *c = static_cast<Contesto *>(ctx);
    return c->algoritmo ? EVP_CIPHER_get0_name(c->algoritmo) : nullptr;
}

int lunghezzaChiave(void *ctx) { return EVP_CIPHER_get_key_length(static_cast<Contesto *>(ctx)->algoritmo); }
int lunghezzaIv(void *ctx) { return EVP_CIPHER_get_iv_length(static_cast<Contesto *>(ctx)->algoritmo); }
int lunghezzaBlocco(void *ctx) { return EVP_CIPHER_get_block_size(static_cast<Contesto *>(ctx)->algoritmo); }
int lunghezzaHmac(void *) { return LatoSha1; }

// A copy takes the configuration (the algorithm); each context keeps its own working objects.
int copia(void *destinazione, void *origine)
{
    // The destination's EVP context and HMAC cache are left untouched; they rebuild on demand for
    // the copied algorithm.
    static_cast<Contesto *>(destinazione)->algoritmo = static_cast<Contesto *>(origine)->algoritmo;
    return Ok;
}

// Non-zero when the two are alike.
int confronta(void *a, void *b)
{
    return static_cast<Contesto *>(a)->algoritmo == static_cast<Contesto *>(b)->algoritmo;
}

int creaContesto(void **ctx)
{
    *ctx = new (std::nothrow) Contesto;
    // The new context starts with no algorithm and no prepared HMAC key.
    return *ctx ? Ok : SQLITE_NOMEM;
}

int liberaContesto(void **ctx)
{
    auto *c = static_cast<Contesto *>(*ctx);
    if (c) {
        // The cached HMAC key and states are wiped before the memory is released.
        EVP_CIPHER_CTX_free(c->cifratore);
        OPENSSL_cleanse(c->chiaveHmac, sizeof c->chiaveHmac);
        OPENSSL_cleanse(&c->hmac, sizeof c->hmac);
        delete c;
    }
    *ctx = nullptr;
    return Ok;
}

// Always reports FIPS mode as off.
int statoFips(void *) { return 0; }
const char *versioneFornitore(void *) { return OpenSSL_version(OPENSSL_VERSION); }

std::atomic<bool> g_inUso{false};

// The library version in this process, read through a connection to an empty memory database.
bool versioneAttesa()
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 may hand back a connection even when it fails; closing it is needed in
        // both cases.
        sqlite3_close(db);
        return false;
    }
    bool attesa = false;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const auto *v = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        // Only a version string beginning with the expected series counts; a missing row or a
        // failed prepare also yields false.
        attesa = v && std::strncmp(v, "3.4.", 4) == 0;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return attesa;
}

} // namespace

// Computes PBKDF2 one 20-byte block at a time, with the block index big-endian after the salt. A
// 32-byte key takes block 1 whole and the first 12 bytes of block 2. Each later iteration is one
// compression from the cached inner state and one from the outer.
void Pbkdf2HmacSha1(const unsigned char *password, int lunghezzaPassword, const unsigned char *sale,
                    int lunghezzaSale, int iterazioni, int lunghezzaChiave, unsigned char *chiave)
{
    StatiHmac s;
    preparaHmac(password, lunghezzaPassword, s);
    // A step hashes one block: the previous digest, its padding and the length of key block plus
    // digest (84 bytes = 672 bits).
    unsigned char blocco[BloccoSha1] = {};
    // SHA-1 padding: an end marker right after the 20-byte digest, and the message bit length in
    // the last two bytes. Inner and outer hashes both cover a 64-byte pad plus 20 bytes, so one
    // prepared block serves both.
    blocco[LatoSha1] = 0x80;
    blocco[62] = 0x02;
    blocco[63] = 0xA0;
    unsigned char somma[LatoSha1];
    SHA_CTX c;
    for (unsigned int indice = 1, fatti = 0; int(fatti) < lunghezzaChiave; ++indice) {
        const unsigned char numero[4] = {static_cast<unsigned char>(indice >> 24), static_cast<unsigned char>(indice >> 16),
                                         static_cast<unsigned char>(indice >> 8), static_cast<unsigned char>(indice)};
        // The first HMAC writes its 20 bytes over the start of blocco, leaving the padding bytes
        // after them in place for the loop.
        hmacDaStati(s, sale, lunghezzaSale, numero, 4, blocco);
        std::memcpy(somma, blocco, LatoSha1);
        for (int i = 1; i < iterazioni; ++i) {
            c = s.interno;
            SHA1_Transform(&c, blocco);
            // Writing the digest back into blocco's first 20 bytes makes the block ready as the
            // input of the next compression.
            digest(c, blocco);
            c = s.esterno;
            SHA1_Transform(&c, blocco);
            digest(c, blocco);
            for (int j = 0; j < LatoSha1; ++j)
                somma[j] ^= blocco[j];
        }
        const int n = std::min(LatoSha1, lunghezzaChiave - int(fatti));
        std::memcpy(chiave + fatti, somma, static_cast<size_t>(n));
        fatti += static_cast<unsigned int>(n);
    }
    OPENSSL_cleanse(&s, sizeof s);
    OPENSSL_cleanse(&c, sizeof c);
    OPENSSL_cleanse(blocco, sizeof blocco);
    OPENSSL_cleanse(somma, sizeof somma);
}

void HmacSha1(const unsigned char *chiave, int lunghezzaChiave, const unsigned char *dati, int lunghezza,
              const unsigned char *dati2, int lunghezza2, unsigned char out[20])
{
    StatiHmac s;
    preparaHmac(chiave, lunghezzaChiave, s);
    hmacDaStati(s, dati, lunghezza, dati2, lunghezza2, out);
    OPENSSL_cleanse(&s, sizeof s);
}

// Shares the buffer the library uses for page IVs.
bool Casuali(unsigned char *buffer, std::size_t lunghezza) { return generatore().prendi(buffer, lunghezza); }

bool Installa()
{
    static std::once_flag una;
    // Runs the setup at most once per process. If the probe fails or the table cannot be
    // allocated, InUso stays false for good.
    std::call_once(una, [] {
        if (sqlite3_initialize() != SQLITE_OK || !versioneAttesa())
            return;
        // One activation held for the life of the process: the library frees its table when the
        // last encrypted connection closes, and would then make its own again.
        sqlcipher_activate();
        // The table comes from the library's own allocator, since the library frees provider
        // tables itself.
        auto *t = static_cast<TabellaPrimitive *>(sqlcipher_malloc(sizeof(TabellaPrimitive)));
        if (!t)
            return;
        *t = TabellaPrimitive{attiva, disattiva, nomeFornitore, aggiungiCasualita, casuali, hmac, derivaChiave, cifra,
                              scegliAlgoritmo, nomeAlgoritmo, lunghezzaChiave, lunghezzaIv, lunghezzaBlocco,
                              lunghezzaHmac, copia, confronta, creaContesto, liberaContesto, statoFips,
                              versioneFornitore};
        // Creates the generator now, which registers its fork handlers before any connection can
        // draw bytes.
        generatore();
        if (sqlcipher_register_provider(t) == SQLITE_OK)
            g_inUso = true;
    });
    return g_inUso;
}

bool InUso() { return g_inUso; }

} // namespace vel::cifratura
