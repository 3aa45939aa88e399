#include "MemoriaMotore.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <pthread.h>
#include <sys/mman.h>

#ifdef VEL_CONTROLLO_INDIRIZZI
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace vel::memoria {

namespace {

constexpr std::size_t Blocco = std::size_t(2) << 20;   // a huge page of x86-64 and arm64
constexpr std::size_t TestaBlocco = 64;                 // the block's own bookkeeping, at its start
constexpr std::size_t Granulo = 64;                     // slot sizes: multiples of this
constexpr std::size_t MinimoLinee = 1024;               // totals above this...
constexpr std::size_t MassimoLinee = 5120;              // ...up to this come from blocks
constexpr std::size_t NumeroClassi = (MassimoLinee - MinimoLinee) / Granulo;
constexpr std::size_t BlocchiSenzaHuge = 2;             // a size's first blocks keep small pages

// Before every allocation: its size as the engine asked for it (rounded to 8) and where it comes
// from, sealed with the size so that a stray write to either word is seen. The engine only needs
// 8-byte alignment, which this keeps.
struct Intestazione {
    std::uint32_t dimensione;
    std::uint32_t sigillo;
};
static_assert(sizeof(Intestazione) == 8);
constexpr std::uint32_t DaMalloc = 0x4d414c4c;
constexpr std::uint32_t DaBlocco = 0x424c4f43;
constexpr std::uint32_t Mescola = 0x9e3779b1;   // odd: a different size, a different seal

Intestazione sigillata(std::size_t dimensione, std::uint32_t origine)
{
    const auto d = static_cast<std::uint32_t>(dimensione);
    return Intestazione{d, origine ^ (d * Mescola)};
}

struct Blocco_ {
    Blocco_ *prec;
    Blocco_ *succ;
    void *liberi;             // freed slots, linked through their first word
    std::uint32_t cima;       // offset of the first slot never handed out
    std::uint32_t vivi;       // slots in use
    std::uint16_t classe;
    bool inLista;             // in its size's list of blocks with room
};
static_assert(sizeof(Blocco_) <= TestaBlocco);

struct Classe {
    Blocco_ *conPosto = nullptr;   // blocks with a free slot
    std::size_t blocchi = 0;
    std::size_t vuoti = 0;         // blocks with no slot in use (at most one is kept)
};

std::mutex g_mutex;
std::array<Classe, NumeroClassi> g_classi;
std::size_t g_mappati = 0;
bool g_inUso = false;

[[noreturn]] void rovinata(const void *p)
{
    std::fprintf(stderr, "velmorin: memoria del motore rovinata presso %p\n", p);
    std::abort();
}

constexpr std::size_t arrotonda8(std::size_t n) { return (n + 7) & ~std::size_t(7); }
constexpr std::size_t slotDellaClasse(std::size_t c) { return MinimoLinee + Granulo * (c + 1); }

// The size class of a total (header included), or -1 for malloc.
int classeDi(std::size_t totale)
{
    if (totale <= MinimoLinee || totale > MassimoLinee)
        return -1;
    return static_cast<int>((totale - MinimoLinee - 1) / Granulo);
}

// With the address checker built in, the parts of a block not handed out are poisoned as its own
// heap's are (an overrun of a line or a use after freeing is reported), and each block is a place
// its leak check looks for pointers (the engine keeps pointers to the C library's memory in lines).
void avvelena([[maybe_unused]] void *p, [[maybe_unused]] std::size_t n)
{
#ifdef VEL_CONTROLLO_INDIRIZZI
    ASAN_POISON_MEMORY_REGION(p, n);
#endif
}

void risana([[maybe_unused]] void *p, [[maybe_unused]] std::size_t n)
{
#ifdef VEL_CONTROLLO_INDIRIZZI
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}

void annunciaBlocco([[maybe_unused]] void *b)
{
#ifdef VEL_CONTROLLO_INDIRIZZI
    avvelena(static_cast<char *>(b) + TestaBlocco, Blocco - TestaBlocco);
    __lsan_register_root_region(b, Blocco);
#endif
}

void ritiraBlocco([[maybe_unused]] void *b)
{
#ifdef VEL_CONTROLLO_INDIRIZZI
    __lsan_unregister_root_region(b, Blocco);
    risana(b, Blocco);
#endif
}

void togli(Classe &k, Blocco_ *b)
{
    if (b->prec)
        b->prec->succ = b->succ;
    else
        k.conPosto = b->succ;
    if (b->succ)
        b->succ->prec = b->prec;
    b->prec = b->succ = nullptr;
    b->inLista = false;
}

void metti(Classe &k, Blocco_ *b)
{
    b->prec = nullptr;
    b->succ = k.conPosto;
    if (k.conPosto)
        k.conPosto->prec = b;
    k.conPosto = b;
    b->inLista = true;
}

// A new block, aligned to its size so that a slot finds its block by masking its address.
Blocco_ *nuovoBlocco(Classe &k, std::size_t c)
{
    void *m = mmap(nullptr, 2 * Blocco, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        return nullptr;
    const auto inizio = reinterpret_cast<std::uintptr_t>(m);
    const std::uintptr_t allineato = (inizio + Blocco - 1) & ~(Blocco - 1);
    if (allineato > inizio)
        munmap(m, allineato - inizio);
    if (inizio + 2 * Blocco > allineato + Blocco)
        munmap(reinterpret_cast<void *>(allineato + Blocco), inizio + 2 * Blocco - allineato - Blocco);
    auto *b = reinterpret_cast<Blocco_ *>(allineato);
    // A hint either way: without huge pages it works the same. The first blocks are said to want
    // none, or a system that gives huge pages to every aligned 2 MB would make each size's first
    // few lines cost 2 MB.
    madvise(b, Blocco, k.blocchi >= BlocchiSenzaHuge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
    *b = Blocco_{nullptr, nullptr, nullptr, static_cast<std::uint32_t>(TestaBlocco), 0,
                 static_cast<std::uint16_t>(c), false};
    annunciaBlocco(b);
    ++k.blocchi;
    ++k.vuoti;
    ++g_mappati;
    metti(k, b);
    return b;
}

// A line of this block already handed out once (free lines are among those).
bool lineaDelBlocco(const Blocco_ *b, const void *p, std::size_t slot)
{
    const std::uintptr_t scarto = reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(b);
    return scarto >= TestaBlocco && scarto < b->cima && (scarto - TestaBlocco) % slot == 0;
}

void *daBlocco(std::size_t c)
{
    const std::size_t slot = slotDellaClasse(c);
    std::unique_lock<std::mutex> lock(g_mutex);
    Classe &k = g_classi[c];
    Blocco_ *b = k.conPosto;
    if (!b && !(b = nuovoBlocco(k, c)))
        return nullptr;
    void *p;
    if (b->liberi) {
        p = b->liberi;
        risana(p, sizeof(void *));
        void *seguente = *static_cast<void **>(p);
        // The link is where the line's header was: an overrun of the line before it would make
        // this allocator hand out memory in use. The lock is let go first: whatever runs on the
        // way out (a crash handler that forks) must not wait for it.
        if (seguente && !lineaDelBlocco(b, seguente, slot)) {
            lock.unlock();
            rovinata(p);
        }
        b->liberi = seguente;
    } else {
        p = reinterpret_cast<char *>(b) + b->cima;
        b->cima += static_cast<std::uint32_t>(slot);
    }
    if (b->vivi++ == 0)
        --k.vuoti;
    if (!b->liberi && b->cima + slot > Blocco)
        togli(k, b);
    return p;
}

void aBlocco(void *slot)
{
    auto *b = reinterpret_cast<Blocco_ *>(reinterpret_cast<std::uintptr_t>(slot) & ~(Blocco - 1));
    std::lock_guard<std::mutex> lock(g_mutex);
    Classe &k = g_classi[b->classe];
    *static_cast<void **>(slot) = b->liberi;
    avvelena(slot, slotDellaClasse(b->classe));
    b->liberi = slot;
    if (!b->inLista)
        metti(k, b);
    if (--b->vivi > 0)
        return;
    if (k.vuoti == 0) {
        ++k.vuoti;
        return;
    }
    togli(k, b);
    --k.blocchi;
    --g_mappati;
    ritiraBlocco(b);
    munmap(b, Blocco);
}

Intestazione *intestazione(void *p) { return static_cast<Intestazione *>(p) - 1; }

// Where an allocation of ours comes from; anything else is memory not ours or overwritten.
std::uint32_t origine(void *p)
{
    const Intestazione *h = intestazione(p);
    const std::uint32_t o = h->sigillo ^ (h->dimensione * Mescola);
    if (o != DaMalloc && o != DaBlocco)
        rovinata(p);
    return o;
}

int xRoundup(int n) { return n >= 0x7ffffff8 ? n : static_cast<int>(arrotonda8(static_cast<std::size_t>(n))); }
int xInit(void *) { return SQLITE_OK; }
void xShutdown(void *) {}

} // namespace

void *Alloca(int n)
{
    if (n < 0)
        return nullptr;
    const std::size_t dimensione = arrotonda8(static_cast<std::size_t>(n));
    const std::size_t totale = dimensione + sizeof(Intestazione);
    if (dimensione > 0x7fffffff)
        return nullptr;
    const int c = classeDi(totale);
    void *m = c >= 0 ? daBlocco(static_cast<std::size_t>(c)) : nullptr;
    std::uint32_t da = DaBlocco;
    if (!m) {
        m = std::malloc(totale);
        da = DaMalloc;
        if (!m)
            return nullptr;
    }
    if (da == DaBlocco)
        risana(m, totale);
    auto *h = static_cast<Intestazione *>(m);
    *h = sigillata(dimensione, da);
    return h + 1;
}

void Libera(void *p)
{
    if (!p)
        return;
    const std::uint32_t o = origine(p);
    Intestazione *h = intestazione(p);
    *h = Intestazione{0, 0};
    if (o == DaMalloc)
        std::free(h);
    else
        aBlocco(h);
}

void *Rialloca(void *p, int n)
{
    if (!p)
        return Alloca(n);
    if (n < 0)
        return nullptr;
    const std::uint32_t o = origine(p);
    Intestazione *h = intestazione(p);
    const std::size_t dimensione = arrotonda8(static_cast<std::size_t>(n));
    const std::size_t totale = dimensione + sizeof(Intestazione);
    const int nuova = classeDi(totale);
    if (o == DaBlocco && nuova >= 0 && nuova == classeDi(h->dimensione + sizeof(Intestazione))) {
        const std::size_t slot = slotDellaClasse(static_cast<std::size_t>(nuova));
        risana(h, totale);
        avvelena(reinterpret_cast<char *>(h) + totale, slot - totale);
        *h = sigillata(dimensione, DaBlocco);
        return p;
    }
    if (o == DaMalloc && nuova < 0) {
        if (dimensione > 0x7fffffff)
            return nullptr;
        auto *r = static_cast<Intestazione *>(std::realloc(h, totale));
        if (!r)
            return nullptr;
        *r = sigillata(dimensione, DaMalloc);
        return r + 1;
    }
    void *q = Alloca(n);
    if (!q)
        return nullptr;
    std::memcpy(q, p, std::min<std::size_t>(h->dimensione, dimensione));
    Libera(p);
    return q;
}

int Dimensione(void *p)
{
    if (!p)
        return 0;
    origine(p);
    return static_cast<int>(intestazione(p)->dimensione);
}

bool Installa()
{
    static std::once_flag una;
    std::call_once(una, [] {
        static const sqlite3_mem_methods metodi{Alloca, Libera, Rialloca, Dimensione, xRoundup, xInit, xShutdown, nullptr};
        // Refused (SQLITE_MISUSE) once the engine has started: it then keeps the C library's.
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &metodi) != SQLITE_OK)
            return;
        // A child forked while another thread held the lock would wait for ever at its first
        // allocation: the lock is taken across the fork.
        pthread_atfork([] { g_mutex.lock(); }, [] { g_mutex.unlock(); }, [] { g_mutex.unlock(); });
        g_inUso = true;
    });
    return g_inUso;
}

bool InUso() { return g_inUso; }

std::size_t BlocchiMappati()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_mappati;
}

} // namespace vel::memoria
