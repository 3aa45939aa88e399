#pragma once

#include <cstddef>

// Defined when the program is built with the address checker (AddressSanitizer), which then sees
// this allocator's memory as it sees its own heap.
#if defined(__SANITIZE_ADDRESS__)
#define VEL_CONTROLLO_INDIRIZZI 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEL_CONTROLLO_INDIRIZZI 1
#endif
#endif

// The engine's memory. Every allocation of the database engine goes through here; most go on to the
// C library's malloc. Those of 1 to 5 KB (the page cache's lines: a page and the engine's
// bookkeeping for it, tens of thousands while an import runs over a large callbook) come from
// blocks of 2 MB, one size of slot a block, which the system is asked to back with huge pages once
// a size has filled two blocks: one page fault and one TLB entry for 2 MB of lines instead of one
// for every 4 KB, and no heap searching on the way. A block is given back to the system when its
// last line is freed (one empty block a size is kept for the next).
namespace vel::memoria {

// Puts this allocator under the engine; called before the engine's first use (Database does).
// When the engine has already started it keeps the C library's. Idempotent, thread-safe. True when
// in use.
bool Installa();
bool InUso();

// The allocator itself, as the engine calls it (sizes in bytes, as ints), exposed for the tests.
void *Alloca(int n);
void Libera(void *p);
void *Rialloca(void *p, int n);
int Dimensione(void *p);
// Blocks of lines mapped now (all sizes together).
std::size_t BlocchiMappati();

} // namespace vel::memoria
