#pragma once

// A full disk, as SQLite meets it on this system: while one of these is
// alive, every handle opened afterwards in this process goes through a file
// layer that refuses to write past the bytes a file already holds, as the
// system does when no block is free (the write fails with ENOSPC, which SQLite
// reports as SQLITE_FULL), and, when asked, refuses to grow the shared-memory
// file of the write-ahead log, which SQLite reports as a failed read or write
// with the system's ENOSPC behind it. Nothing is refused before `lleno()`.
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>

class DiscoLleno {
public:
    explicit DiscoLleno(bool tambienMemoriaCompartida = false)
    {
        s_memoria = tambienMemoriaCompartida;
        s_lleno = false;
        s_base = sqlite3_vfs_find(nullptr);
        m_vfs = *s_base;
        m_vfs.zName = "disco_lleno";
        m_vfs.szOsFile = static_cast<int>(sizeof(Archivo)) + s_base->szOsFile;
        m_vfs.xOpen = &abrir;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~DiscoLleno()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_base, 1);
    }
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

    // From now on the disk has no byte free.
    void lleno() { s_lleno = true; }

private:
    struct Archivo {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<Archivo*>(f)->real; }

    static int escribir(sqlite3_file* f, const void* datos, int n, sqlite3_int64 desde)
    {
        sqlite3_int64 tamano = 0;
        if (s_lleno && (real(f)->pMethods->xFileSize(real(f), &tamano) != SQLITE_OK || desde + n > tamano)) {
            errno = ENOSPC;
            return SQLITE_FULL;
        }
        return real(f)->pMethods->xWrite(real(f), datos, n, desde);
    }
    static int memoria(sqlite3_file* f, int region, int tamano, int extender, void volatile** p)
    {
        if (s_lleno && s_memoria && extender) {
            errno = ENOSPC;
            return SQLITE_IOERR_SHMSIZE;
        }
        return real(f)->pMethods->xShmMap(real(f), region, tamano, extender, p);
    }

    static int cerrar(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
    static int leer(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); }
    static int truncar(sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
    static int sincronizar(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
    static int tamano(sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); }
    static int bloquear(sqlite3_file* f, int n) { return real(f)->pMethods->xLock(real(f), n); }
    static int desbloquear(sqlite3_file* f, int n) { return real(f)->pMethods->xUnlock(real(f), n); }
    static int reservado(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
    static int control(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
    static int sector(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int caracteristicas(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
    static int bloquearMemoria(sqlite3_file* f, int o, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), o, n, flags); }
    static void barrera(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
    static int soltarMemoria(sqlite3_file* f, int borrar) { return real(f)->pMethods->xShmUnmap(real(f), borrar); }

    static int abrir(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int flags, int* salida)
    {
        auto* a = reinterpret_cast<Archivo*>(f);
        a->real = reinterpret_cast<sqlite3_file*>(a + 1);
        const int rc = s_base->xOpen(s_base, nombre, a->real, flags, salida);
        if (rc != SQLITE_OK || !a->real->pMethods) {
            a->base.pMethods = nullptr;
            return rc;
        }
        static const sqlite3_io_methods metodos = {
            2,          &cerrar,         &leer,   &escribir,          &truncar,
            &sincronizar, &tamano,       &bloquear, &desbloquear,     &reservado,
            &control,   &sector,         &caracteristicas, &memoria, &bloquearMemoria,
            &barrera,   &soltarMemoria,  nullptr, nullptr,
        };
        a->base.pMethods = &metodos;
        return SQLITE_OK;
    }

    sqlite3_vfs m_vfs{};
    static inline sqlite3_vfs* s_base = nullptr;
    static inline std::atomic<bool> s_lleno{false};
    static inline std::atomic<bool> s_memoria{false};
};
