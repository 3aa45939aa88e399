#pragma once

#include <cstddef>

// The page cryptography of the archive: the library's own primitives (AES-256-CBC, HMAC-SHA1,
// PBKDF2-HMAC-SHA1) computed the same way, byte for byte, with the work that does not depend on the
// page done once instead of once a page:
//  - the key derivation keeps the HMAC's inner and outer states of the password and hashes one
//    block a step (the library's generic PBKDF2 takes three times as long: every opening pays it);
//  - the page HMAC keeps the states of the last key; the cipher keeps its context;
//  - the page IVs come from OpenSSL's generator a few KB at a time, not one call (and one getpid)
//    a page; a forked child never reuses the parent's bytes.
// Archives written with it are the library's ordinary format and read by its shell, and back.
namespace vel::cifratura {

// Puts these primitives under every archive the process opens from now on; called before the
// first opening (Database does). Only on the library version whose interface this was written
// for; any other keeps its own. Idempotent, thread-safe. True when in use.
bool Installa();
bool InUso();

// The primitives, exposed for the tests that compare them with OpenSSL's one-shot functions.
void Pbkdf2HmacSha1(const unsigned char *password, int lunghezzaPassword, const unsigned char *sale,
                    int lunghezzaSale, int iterazioni, int lunghezzaChiave, unsigned char *chiave);
void HmacSha1(const unsigned char *chiave, int lunghezzaChiave, const unsigned char *dati, int lunghezza,
              const unsigned char *dati2, int lunghezza2, unsigned char out[20]);
// Random bytes from the buffered generator. False if OpenSSL's generator fails.
bool Casuali(unsigned char *buffer, std::size_t lunghezza);

} // namespace vel::cifratura
