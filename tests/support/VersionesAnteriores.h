#pragma once

// Database files of the earlier versions of the embedded schema, made as
// those versions made them: the schema the first version shipped
// (version0/schema.sql, with its demo rows when asked), then the step each
// later version shipped to bring a file of the version before up to it
// (versionN/upgrade.sql), fills and all, each in a transaction of its own.
// The folder that holds them comes as VERSIONES_ANTERIORES_DIR.
#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace versiones_anteriores {

inline QByteArray texto(const QString& nombre)
{
    QFile f(QStringLiteral(VERSIONES_ANTERIORES_DIR "/%1").arg(nombre));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("SELECT no_se_puede_leer_" + nombre.toUtf8());
}

inline bool corre(sqlite3* db, const QByteArray& sql, const QString& que, QString* error)
{
    char* mensaje = nullptr;
    const bool bien =
        sqlite3_exec(db, "BEGIN;\n" + sql + "\n;COMMIT;", nullptr, nullptr, &mensaje) == SQLITE_OK;
    if (!bien) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (error)
            *error = QStringLiteral("%1: %2").arg(que, QString::fromUtf8(mensaje ? mensaje : ""));
    }
    sqlite3_free(mensaje);
    return bien;
}

// The first version's schema, and its demo rows when `demo`, into the empty
// database `db`, kept with a write-ahead log as the program keeps its files.
inline bool primera(sqlite3* db, bool demo, QString* error = nullptr)
{
    return sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
           corre(db, texto(QStringLiteral("version0/schema.sql")), QStringLiteral("version0/schema.sql"), error) &&
           (!demo || corre(db, texto(QStringLiteral("version0/demo.sql")), QStringLiteral("version0/demo.sql"), error));
}

// Brings the file `db`, of the version its user_version says, up to
// `version` as the versions between shipped it.
inline bool sube(sqlite3* db, int version, QString* error = nullptr)
{
    sqlite3_stmt* st = nullptr;
    int desde = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        desde = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    for (int v = desde + 1; v <= version; ++v) {
        const QString paso = QStringLiteral("version%1/upgrade.sql").arg(v);
        if (!corre(db, texto(paso) + "\n;PRAGMA user_version = " + QByteArray::number(v) + ";", paso, error))
            return false;
    }
    return true;
}

// A file of `version` at `path`, without rows but its demo's when `demo`.
inline bool archivo(const QString& path, int version, bool demo = false, QString* error = nullptr)
{
    sqlite3* db = nullptr;
    const bool bien = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK && primera(db, demo, error) &&
                      sube(db, version, error);
    sqlite3_close(db);
    return bien;
}

// The steps that came after the first version, as they shipped: the text
// a file of an earlier version was made with.
inline QByteArray pasos(int hasta)
{
    QByteArray todo;
    for (int v = 1; v <= hasta; ++v)
        todo += texto(QStringLiteral("version%1/upgrade.sql").arg(v));
    return todo;
}

}  // namespace versiones_anteriores
