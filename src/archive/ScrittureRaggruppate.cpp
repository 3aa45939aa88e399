#include "archive/ScrittureRaggruppate.h"

#include <sqlcipher/sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>

namespace vel::scritture {
namespace {

// The system layer writes at most 128 KiB - 1 bytes a call (it never expects more than a page).
constexpr int LatoBuffer = 64 * 1024;
constexpr const char *SuffissoGiornale = "-journal";

struct File;

// The open files of one database path: its connections' main files and journals. At most one of
// them holds gathered bytes at a time: any other operation on the group writes them first.
struct Gruppo {
    int aperti = 0;
    File *inAttesa = nullptr;
};

struct File {
    sqlite3_file base;           // its methods: ours
    Gruppo *gruppo = nullptr;    // null: a file of no database path (temporary), passed through
    std::string percorso;        // the database path of the group
    unsigned char *buffer = nullptr;   // gathered bytes, from inizio
    sqlite3_int64 inizio = 0;
    int usati = 0;
    bool giornale = false;
    bool mappaChiesta = false;   // the connection asked for reads through a memory map
    bool mappato = false;        // the system layer holds one
    sqlite3_file *sotto() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

// One lock for the groups and the buffers: the bytes one connection gathered may be written by
// an operation of another on the same path.
std::mutex g_mutex;
std::map<std::string, Gruppo> g_gruppi;
Contatori g_contatori;

sqlite3_vfs *vfsSotto(sqlite3_vfs *v) { return static_cast<sqlite3_vfs *>(v->pAppData); }
File *file(sqlite3_file *f) { return reinterpret_cast<File *>(f); }

// Under g_mutex: writes the group's gathered bytes. Bytes the system refuses (a full disk) stay
// gathered, and every later operation on the group fails until they are written: the engine may
// learn of the failure from an operation whose outcome it ignores (closing the journal, a size
// hint) or another connection may be the one to hear of it, and the journal must not go, nor the
// writer go on, as if they had been written.
int svuotaBloccato(Gruppo *g)
{
    File *f = g ? g->inAttesa : nullptr;
    if (!f)
        return SQLITE_OK;
    if (f->giornale)
        ++g_contatori.scrittureGiornale;
    const int rc = f->sotto()->pMethods->xWrite(f->sotto(), f->buffer, f->usati, f->inizio);
    if (rc == SQLITE_OK) {
        g->inAttesa = nullptr;
        f->usati = 0;
    }
    return rc;
}

// Before any operation but a gathered write.
int svuota(File *f)
{
    if (!f->gruppo)
        return SQLITE_OK;
    std::lock_guard<std::mutex> blocco(g_mutex);
    return svuotaBloccato(f->gruppo);
}

// The database path a file name belongs to (its own, or the journal's database).
std::string percorsoDi(const char *nome, bool *giornale)
{
    std::string percorso(nome);
    const size_t n = std::strlen(SuffissoGiornale);
    *giornale = percorso.size() > n && percorso.compare(percorso.size() - n, n, SuffissoGiornale) == 0;
    if (*giornale)
        percorso.resize(percorso.size() - n);
    return percorso;
}

// Before a file of a group is deleted or looked at by name.
int svuotaPercorso(const char *nome)
{
    if (!nome)
        return SQLITE_OK;
    bool giornale = false;
    const std::string percorso = percorsoDi(nome, &giornale);
    std::lock_guard<std::mutex> blocco(g_mutex);
    const auto it = g_gruppi.find(percorso);
    return it != g_gruppi.end() ? svuotaBloccato(&it->second) : SQLITE_OK;
}

int chiudi(sqlite3_file *pf)
{
    File *f = file(pf);
    int rc = svuota(f);
    const int rcChiusura = f->sotto()->pMethods ? f->sotto()->pMethods->xClose(f->sotto()) : SQLITE_OK;
    if (rc == SQLITE_OK)
        rc = rcChiusura;
    if (f->gruppo) {
        std::lock_guard<std::mutex> blocco(g_mutex);
        // bytes the system refused go with their file, as if the process had stopped before them
        if (f->gruppo->inAttesa == f)
            f->gruppo->inAttesa = nullptr;
        if (--f->gruppo->aperti == 0)
            g_gruppi.erase(f->percorso);
    }
    std::free(f->buffer);
    f->buffer = nullptr;
    f->gruppo = nullptr;
    f->percorso.~basic_string();
    return rc;
}

// An operation of the file below, after the group's gathered bytes are written.
template <typename Operazione>
int dopoSvuotato(sqlite3_file *pf, Operazione operazione)
{
    File *f = file(pf);
    const int rc = svuota(f);
    return rc != SQLITE_OK ? rc : operazione(f->sotto());
}

int leggi(sqlite3_file *pf, void *buf, int n, sqlite3_int64 pos)
{
    File *f = file(pf);
    // The system layer reads from its map once it has one; the engine itself never asks it for
    // one on an encrypted database.
    if (f->mappaChiesta && !f->mappato && f->sotto()->pMethods->iVersion >= 3) {
        void *p = nullptr;
        if (f->sotto()->pMethods->xFetch(f->sotto(), 0, 1, &p) == SQLITE_OK && p) {
            f->sotto()->pMethods->xUnfetch(f->sotto(), 0, p);
            f->mappato = true;
        }
    }
    return dopoSvuotato(pf, [&](sqlite3_file *s) { return s->pMethods->xRead(s, buf, n, pos); });
}

int scrivi(sqlite3_file *pf, const void *buf, int n, sqlite3_int64 pos)
{
    File *f = file(pf);
    if (!f->gruppo)
        return f->sotto()->pMethods->xWrite(f->sotto(), buf, n, pos);
    std::lock_guard<std::mutex> blocco(g_mutex);
    if (f->giornale)
        ++g_contatori.scrittureRichieste;
    Gruppo *g = f->gruppo;
    // a write that continues the gathered bytes joins them
    if (g->inAttesa == f && pos == f->inizio + f->usati && n <= LatoBuffer - f->usati) {
        std::memcpy(f->buffer + f->usati, buf, static_cast<size_t>(n));
        f->usati += n;
        return SQLITE_OK;
    }
    const int rc = svuotaBloccato(g);
    if (rc != SQLITE_OK)
        return rc;
    if (!f->buffer)
        f->buffer = static_cast<unsigned char *>(std::malloc(LatoBuffer));
    if (!f->buffer || n >= LatoBuffer) {
        if (f->giornale)
            ++g_contatori.scrittureGiornale;
        return f->sotto()->pMethods->xWrite(f->sotto(), buf, n, pos);
    }
    std::memcpy(f->buffer, buf, static_cast<size_t>(n));
    f->inizio = pos;
    f->usati = n;
    g->inAttesa = f;
    return SQLITE_OK;
}

int tronca(sqlite3_file *pf, sqlite3_int64 lato)
{
    return dopoSvuotato(pf, [&](sqlite3_file *s) { return s->pMethods->xTruncate(s, lato); });
}

int sincronizza(sqlite3_file *pf, int flag)
{
    return dopoSvuotato(pf, [&](sqlite3_file *s) { return s->pMethods->xSync(s, flag); });
}

int lato(sqlite3_file *pf, sqlite3_int64 *lato)
{
    return dopoSvuotato(pf, [&](sqlite3_file *s) { return s->pMethods->xFileSize(s, lato); });
}

int blocca(sqlite3_file *pf, int livello)
{
    return dopoSvuotato(pf, [&](sqlite3_file *s) { return s->pMethods->xLock(s, livello); });
}

int sblocca(sqlite3_file *pf, int livello)
{
    return dopoSvuotato(pf, [&](sqlite3_file *s) { return s->pMethods->xUnlock(s, livello); });
}

int controllaRiserva(sqlite3_file *pf, int *riservato)
{
    return file(pf)->sotto()->pMethods->xCheckReservedLock(file(pf)->sotto(), riservato);
}

int controlloFile(sqlite3_file *pf, int op, void *arg)
{
    // a size of -1 only asks for the current one
    if (op == SQLITE_FCNTL_MMAP_SIZE && arg && *static_cast<sqlite3_int64 *>(arg) >= 0 && !file(pf)->giornale) {
        file(pf)->mappaChiesta = *static_cast<sqlite3_int64 *>(arg) > 0;
        file(pf)->mappato = false;
    }
    return dopoSvuotato(pf, [&](sqlite3_file *s) { return s->pMethods->xFileControl(s, op, arg); });
}

int settore(sqlite3_file *pf) { return file(pf)->sotto()->pMethods->xSectorSize(file(pf)->sotto()); }
int caratteristiche(sqlite3_file *pf)
{
    return file(pf)->sotto()->pMethods->xDeviceCharacteristics(file(pf)->sotto());
}
// A write-ahead log announces pages to other connections through its shared memory: what is
// gathered is written first there too.
int shmMappa(sqlite3_file *pf, int regione, int lato, int estendi, void volatile **p)
{
    return dopoSvuotato(pf, [&](sqlite3_file *s) { return s->pMethods->xShmMap(s, regione, lato, estendi, p); });
}
int shmBlocca(sqlite3_file *pf, int offset, int n, int flag)
{
    return dopoSvuotato(pf, [&](sqlite3_file *s) { return s->pMethods->xShmLock(s, offset, n, flag); });
}
void shmBarriera(sqlite3_file *pf) { file(pf)->sotto()->pMethods->xShmBarrier(file(pf)->sotto()); }
int shmChiudi(sqlite3_file *pf, int elimina) { return file(pf)->sotto()->pMethods->xShmUnmap(file(pf)->sotto(), elimina); }
int prendi(sqlite3_file *pf, sqlite3_int64 pos, int n, void **p)
{
    return file(pf)->sotto()->pMethods->xFetch(file(pf)->sotto(), pos, n, p);
}
int rendi(sqlite3_file *pf, sqlite3_int64 pos, void *p)
{
    if (!p)   // the map goes
        file(pf)->mappato = false;
    return file(pf)->sotto()->pMethods->xUnfetch(file(pf)->sotto(), pos, p);
}

// One table of methods for each version the system's files may have: ours never offers more.
constexpr sqlite3_io_methods metodi(int versione)
{
    return {versione, chiudi, leggi, scrivi, tronca, sincronizza, lato, blocca, sblocca, controllaRiserva,
            controlloFile, settore, caratteristiche, shmMappa, shmBlocca, shmBarriera, shmChiudi, prendi, rendi};
}
const sqlite3_io_methods Metodi[3] = {metodi(1), metodi(2), metodi(3)};

int apri(sqlite3_vfs *vfs, const char *nome, sqlite3_file *pf, int flag, int *flagUscita)
{
    File *f = file(pf);
    new (&f->percorso) std::string;
    f->gruppo = nullptr;
    f->giornale = false;
    f->mappaChiesta = false;
    f->mappato = false;
    f->buffer = nullptr;
    f->inizio = 0;
    f->usati = 0;
    f->base.pMethods = nullptr;
    f->sotto()->pMethods = nullptr;
    const int rc = vfsSotto(vfs)->xOpen(vfsSotto(vfs), nome, f->sotto(), flag, flagUscita);
    if (rc != SQLITE_OK || !f->sotto()->pMethods) {
        if (f->sotto()->pMethods)
            f->sotto()->pMethods->xClose(f->sotto());
        f->percorso.~basic_string();
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    // Only a database and its rollback journal gather their writes.
    if (nome && (flag & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL))) {
        bool giornale = false;
        std::string percorso = percorsoDi(nome, &giornale);
        if ((flag & SQLITE_OPEN_MAIN_DB) || giornale) {
            f->giornale = (flag & SQLITE_OPEN_MAIN_JOURNAL) != 0;
            std::lock_guard<std::mutex> blocco(g_mutex);
            Gruppo &g = g_gruppi[percorso];
            ++g.aperti;
            f->gruppo = &g;
            f->percorso = std::move(percorso);
        }
    }
    int versione = f->sotto()->pMethods->iVersion;
    versione = versione < 1 ? 1 : (versione > 3 ? 3 : versione);
    f->base.pMethods = &Metodi[versione - 1];
    return SQLITE_OK;
}

int elimina(sqlite3_vfs *v, const char *nome, int sync)
{
    const int rc = svuotaPercorso(nome);
    return rc != SQLITE_OK ? rc : vfsSotto(v)->xDelete(vfsSotto(v), nome, sync);
}
int accesso(sqlite3_vfs *v, const char *nome, int flag, int *esito)
{
    const int rc = svuotaPercorso(nome);
    return rc != SQLITE_OK ? rc : vfsSotto(v)->xAccess(vfsSotto(v), nome, flag, esito);
}
int percorsoPieno(sqlite3_vfs *v, const char *nome, int n, char *out)
{
    return vfsSotto(v)->xFullPathname(vfsSotto(v), nome, n, out);
}
void *dlApri(sqlite3_vfs *v, const char *nome) { return vfsSotto(v)->xDlOpen(vfsSotto(v), nome); }
void dlErrore(sqlite3_vfs *v, int n, char *out) { vfsSotto(v)->xDlError(vfsSotto(v), n, out); }
void (*dlSimbolo(sqlite3_vfs *v, void *h, const char *s))(void) { return vfsSotto(v)->xDlSym(vfsSotto(v), h, s); }
void dlChiudi(sqlite3_vfs *v, void *h) { vfsSotto(v)->xDlClose(vfsSotto(v), h); }
int casuali(sqlite3_vfs *v, int n, char *out) { return vfsSotto(v)->xRandomness(vfsSotto(v), n, out); }
int dormi(sqlite3_vfs *v, int micro) { return vfsSotto(v)->xSleep(vfsSotto(v), micro); }
int ora(sqlite3_vfs *v, double *t) { return vfsSotto(v)->xCurrentTime(vfsSotto(v), t); }
int ultimoErrore(sqlite3_vfs *v, int n, char *out) { return vfsSotto(v)->xGetLastError(vfsSotto(v), n, out); }
int ora64(sqlite3_vfs *v, sqlite3_int64 *t) { return vfsSotto(v)->xCurrentTimeInt64(vfsSotto(v), t); }
int impostaChiamata(sqlite3_vfs *v, const char *nome, sqlite3_syscall_ptr p)
{
    return vfsSotto(v)->xSetSystemCall(vfsSotto(v), nome, p);
}
sqlite3_syscall_ptr leggiChiamata(sqlite3_vfs *v, const char *nome) { return vfsSotto(v)->xGetSystemCall(vfsSotto(v), nome); }
const char *prossimaChiamata(sqlite3_vfs *v, const char *nome) { return vfsSotto(v)->xNextSystemCall(vfsSotto(v), nome); }

} // namespace

const char *NomeVfs()
{
    static const char *nome = []() -> const char * {
        if (sqlite3_initialize() != SQLITE_OK)
            return nullptr;
        sqlite3_vfs *sotto = sqlite3_vfs_find(nullptr);
        if (!sotto || sotto->iVersion < 3)
            return nullptr;
        static sqlite3_vfs vfs = {};
        vfs.iVersion = 3;
        vfs.szOsFile = static_cast<int>(sizeof(File)) + sotto->szOsFile;
        vfs.mxPathname = sotto->mxPathname;
        vfs.zName = "velmorin";
        vfs.pAppData = sotto;
        vfs.xOpen = apri;
        vfs.xDelete = elimina;
        vfs.xAccess = accesso;
        vfs.xFullPathname = percorsoPieno;
        vfs.xDlOpen = dlApri;
        vfs.xDlError = dlErrore;
        vfs.xDlSym = dlSimbolo;
        vfs.xDlClose = dlChiudi;
        vfs.xRandomness = casuali;
        vfs.xSleep = dormi;
        vfs.xCurrentTime = ora;
        vfs.xGetLastError = ultimoErrore;
        vfs.xCurrentTimeInt64 = ora64;
        vfs.xSetSystemCall = impostaChiamata;
        vfs.xGetSystemCall = leggiChiamata;
        vfs.xNextSystemCall = prossimaChiamata;
        if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK)
            return nullptr;
        return vfs.zName;
    }();
    return nome;
}

Contatori LeggiContatori()
{
    std::lock_guard<std::mutex> blocco(g_mutex);
    return g_contatori;
}

} // namespace vel::scritture
