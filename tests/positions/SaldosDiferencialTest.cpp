// Every kept balance of the embedded database (the toolkit's stock by lot and
// by unit, the put-away lines without position and balances by position)
// against the grouping of the rows it follows, after every statement of a
// generated sequence written through a plain SQLite connection with its
// default settings, as the sqlite3 tool writes: INSERT, UPDATE and DELETE,
// REPLACE in every form (REPLACE INTO, INSERT OR REPLACE, UPDATE OR REPLACE,
// through the rowid, the INTEGER PRIMARY KEY or another key), upserts,
// INSERT OR IGNORE (also where the trim of a code meets another row), OR
// FAIL on several rows, transactions and savepoints undone, on every table
// the balances follow. A statement SQLite refuses is fine; a balance that
// differs from the grouping is not. One seed runs with recursive_triggers
// on. The sequence follows a seed: the seeds below, or APP_SEMILLA_DIFERENCIAL.
#include "tests/positions/AgrupacionSaldos.h"
#include "tests/positions/ReferenciaStock.h"

#include "db/EmbeddedDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>

namespace {

// Articles (two codes a trailing blank or letter case apart), units with
// whole and fractional equivalences (a box of three: a third), positions of
// several units, opening balances of both sides.
const char* const kMaestros = R"(
INSERT INTO V_MA_ARTICULOS (ID, IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES
  (1, '                       A1', 'TORNILLO', '  UN'), (2, '                       A2', 'HARINA', '  KG'),
  (3, '                       A3', NULL, NULL), (4, '                       B3', 'BULON', '  CJ');
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES
  ('                       A1', '  CJ', '  UN', 12), ('                       A2', '  BL', '  KG', 4),
  ('                       B3', '  CJ', '  UN', 3), ('                       A1', '  UN', '  DZ', 0.5);
INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, IdUnidad, HABILITADO, CAPACIDAD) VALUES
  ('   1', 'P1', '  UN', 1, 1e9), ('   1', 'P2', '  CJ', 1, 1e9), ('   1', 'P3', '  KG', 1, 1e9), ('   2', 'P1', NULL, 1, 1e9);
)";

// Wraps a C string as an SQL text literal, so "L1" becomes 'L1' and a null pointer becomes the
// bare word NULL; the value tables below use both to set a column to text or to no value.
QString texto(const char* t)
{
    return t ? u'\'' + QString::fromLatin1(t) + u'\'' : QStringLiteral("NULL");
}

// Every random choice comes from one engine seeded once, so a seed always yields the same sequence
// of statements, and each draw advances the engine for all the draws after it.
class Generador {
public:
    explicit Generador(unsigned semilla) : m_azar(semilla) {}

    // Both bounds are included: hasta(1) is a coin toss, hasta(5) == 0 happens one time in six,
    // and hasta(23) has 24 outcomes.
    int hasta(int n) { return std::uniform_int_distribution<int>(0, n)(m_azar); }
    template <typename T, std::size_t N>
    const T& uno(const T (&v)[N])
    {
        // The bound is N - 1 because hasta includes its upper end, so every element of the array
        // can be picked and none past it.
        return v[static_cast<std::size_t>(hasta(static_cast<int>(N) - 1))];
    }
    QString cantidad()
    {
        // Quarters, now and then a third's worth in ten-thousandths.
        if (hasta(5) == 0)
            return QStringLiteral("0.3333");
        // Any other time the result is a nonzero whole number from -60 to 60 in quarters, so -7
        // gives "-1.75" and the quantities run from -15 to 15.
        int cuartos = 0;
        // A draw of 0 is redrawn, so this path never writes a quantity of zero.
        while (cuartos == 0)
            cuartos = std::uniform_int_distribution<int>(-60, 60)(m_azar);
        return QString::number(cuartos / 4.0);
    }
    // IDs from 1 to 31 only, so inserts that give an ID and updates that move one often meet an
    // existing row and reach the conflict clauses.
    QString id() { return QString::number(hasta(30) + 1); }
    // An insert's conflict clause, the way the statement starts.
    QString inserta()
    {
        // The six starts are equally likely, so plain inserts, replacing ones, ignoring ones and
        // failing ones are all tried on the same tables.
        static const char* const formas[] = {"INSERT INTO", "INSERT OR REPLACE INTO", "REPLACE INTO",
                                             "INSERT OR IGNORE INTO", "INSERT OR FAIL INTO", "INSERT OR ABORT INTO"};
        return QString::fromLatin1(uno(formas));
    }
    QString actualiza()
    {
        static const char* const formas[] = {"UPDATE", "UPDATE OR REPLACE", "UPDATE OR IGNORE", "UPDATE OR FAIL"};
        return QString::fromLatin1(uno(formas));
    }
    QString articulo()
    {
        // Variants of one code that differ in letter case or a trailing blank, beside ZZ, which
        // has no master row in kMaestros.
        static const char* const v[] = {"                       A1", "                       a1",
                                        "                       A1 ", "                       A2",
                                        "                       A3", "                       B3",
                                        "                       ZZ"};
        return texto(uno(v));
    }
    QString deposito()
    {
        static const char* const v[] = {"   1", "   2", "   1 "};
        return texto(uno(v));
    }
    QString lote()
    {
        // A null pointer writes NULL and an empty string writes an empty literal, so both forms of
        // no lot are tried, beside lowercase and trailing-blank variants of L1.
        static const char* const v[] = {nullptr, "", "L1", "l1", "L1 ", "L2"};
        return texto(uno(v));
    }
    QString unidad()
    {
        // Covers a unit without its leading blanks, an empty one, NULL and " PAL", for which
        // kMaestros sets no equivalence.
        static const char* const v[] = {"  UN", "UN", "  CJ", "  KG", "  BL", "  DZ", "", nullptr, " PAL"};
        return texto(uno(v));
    }
    QString posicion()
    {
        static const char* const v[] = {"P1", "p1", "P2", "P3", "P9", "P1 "};
        return texto(uno(v));
    }

    QString movimiento(const QString& forma)
    {
        // Half the moves name their ID and can clash on it; the rest leave the ID column out of
        // the insert.
        const QString conId = hasta(1) ? QStringLiteral("ID, ") : QString();
        // %3 is either empty or the ID followed by a comma, so the VALUES list always matches the
        // column list that %2 chose; the serial is NULL three times in four.
        return QStringLiteral("%1 V_MV_STOCK (%2TC, IdArticulo, IdDeposito, NroLote, NroSerie, IdUnidad, Cantidad) "
                              "VALUES (%3'  RM', %4, %5, %6, %7, %8, %9)")
            .arg(forma, conId, conId.isEmpty() ? QString() : id() + QStringLiteral(", "), articulo(), deposito(),
                 lote(), hasta(3) ? QStringLiteral("NULL") : QStringLiteral("'S1'"), unidad(), cantidad());
    }
    QString recepcion(const QString& forma)
    {
        static const char* const tipos[] = {"IR", "TRP", "trp", "RM", "IR "};
        // A position is given one time in three; otherwise IDPOSICION is NULL.
        const bool conPosicion = hasta(2) == 0;
        // The last .arg fills %10 apart from the nine before it: ANULADO is 1 one time in seven,
        // NULL one time in seven of the rest, and 0 otherwise.
        return QStringLiteral("%1 V_MV_STOCK_DRAVELO (ID, TC, IDARTICULO, IDUNIDADBASE, CANTIDAD, NROLOTE, IDDEPOSITO, "
                              "IDPOSICION, ANULADO) VALUES (%2, '%3', %4, %5, %6, %7, %8, %9, %10)")
            .arg(forma, hasta(2) ? id() : QStringLiteral("NULL"), QString::fromLatin1(uno(tipos)), articulo(),
                 hasta(3) ? QStringLiteral("'  UN'") : QStringLiteral("'  CJ'"), cantidad(), lote(), deposito(),
                 conPosicion ? posicion() : QStringLiteral("NULL"))
            .arg(hasta(6) == 0 ? QStringLiteral("1") : hasta(6) == 0 ? QStringLiteral("NULL") : QStringLiteral("0"));
    }

    // One step, as SQL.
    QString paso()
    {
        // Cases 0 to 21 are single statements; the two draws left, 22 and 23, reach the default
        // and build a group of steps.
        switch (hasta(23)) {
        case 0: case 1: case 2:
            return movimiento(inserta());
        case 3:
            // The upsert either rewrites the quantity, unit and serial of the row whose ID
            // clashes, or does nothing on any conflict.
            return movimiento(QStringLiteral("INSERT INTO"))
                 + (hasta(1) ? QStringLiteral(" ON CONFLICT (ID) DO UPDATE SET Cantidad = excluded.Cantidad, "
                                              "IdUnidad = excluded.IdUnidad, NroSerie = excluded.NroSerie")
                             : QStringLiteral(" ON CONFLICT DO NOTHING"));
        case 4: {
            // The first two changes move a row to another ID or rowid, which can clash with an
            // existing row and reach the UPDATE conflict clause that actualiza draws.
            static const char* const cambios[] = {"ID = %1", "rowid = %1", "Cantidad = -Cantidad", "NroSerie = 'S2'",
                                                  "IdUnidad = '  CJ'", "IdArticulo = '                       B3'"};
            QString cambio = QString::fromLatin1(uno(cambios));
            if (cambio.contains(u'%'))
                cambio = cambio.arg(id());
            return QStringLiteral("%1 V_MV_STOCK SET %2 WHERE ID = %3").arg(actualiza(), cambio, id());
        }
        case 5:
            return QStringLiteral("DELETE FROM V_MV_STOCK WHERE ID = ") + id();
        case 6:
            // An explicit rowid from 1 to 6 makes many inserts meet an opening row already there,
            // so replace and ignore act on it.
            return QStringLiteral("%1 STK_SERIES_Y_LOTES_INICIALES (rowid, IdArticulo, IDDEPOSITO, NroLote, IdPosicion, "
                                  "CANTIDAD) VALUES (%2, %3, %4, %5, %6, %7)")
                .arg(inserta(), QString::number(hasta(5) + 1), articulo(), deposito(), lote(),
                     hasta(1) ? QStringLiteral("'Q1'") : QStringLiteral("NULL"), cantidad());
        case 7:
            return QStringLiteral("%1 STK_SALDOS_UNIDADES_INICIALES (rowid, IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK) "
                                  "VALUES (%2, %3, %4, %5, %6)")
                .arg(inserta(), QString::number(hasta(5) + 1), articulo(), unidad(), deposito(), cantidad());
        // Renumbers, doubles, deletes or adds opening rows by rowid, drawn from the same 1 to 6
        // range as their inserts.
        case 8: {
            const QString a = QString::number(hasta(5) + 1);
            const QString b = QString::number(hasta(5) + 1);
            switch (hasta(4)) {
            case 0: return QStringLiteral("%1 STK_SERIES_Y_LOTES_INICIALES SET rowid = %2 WHERE rowid = %3").arg(actualiza(), a, b);
            case 1: return QStringLiteral("%1 STK_SALDOS_UNIDADES_INICIALES SET rowid = %2 WHERE rowid = %3").arg(actualiza(), a, b);
            case 2: return QStringLiteral("%1 STK_SERIES_Y_LOTES_INICIALES SET CANTIDAD = CANTIDAD * 2, NroLote = %2 WHERE rowid = %3")
                        .arg(actualiza(), lote(), b);
            case 3: return QStringLiteral("DELETE FROM STK_SALDOS_UNIDADES_INICIALES WHERE rowid = ") + b;
            default:
                // Writes straight into STK_SERIES_Y_LOTES, the table that leido reads the balances
                // by lot from.
                return QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IdArticulo, IDDEPOSITO, NroLote, CANTIDAD) VALUES (%1, %2, %3, %4)")
                    .arg(articulo(), deposito(), lote(), cantidad());
            }
        }
        // Half the master inserts give an ID from 1 to 6, which kMaestros already uses for 1 to 4;
        // the rest leave it out.
        case 9:
            if (hasta(1))
                return QStringLiteral("%1 V_MA_ARTICULOS (ID, IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES (%2, %3, 'OTRO', %4)")
                    .arg(inserta(), QString::number(hasta(5) + 1), articulo(), unidad());
            return QStringLiteral("%1 V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES (%2, 'NUEVO', %3)")
                .arg(inserta(), articulo(), unidad());
        case 10: {
            const QString cual = QString::number(hasta(5) + 1);
            switch (hasta(5)) {
            // Changing the code or the unit of a master row changes which articles calcula takes a
            // unit from, and so every conversion of theirs.
            case 0: return QStringLiteral("%1 V_MA_ARTICULOS SET ID = %2 WHERE ID = %3").arg(actualiza(), QString::number(hasta(5) + 1), cual);
            case 1: return QStringLiteral("%1 V_MA_ARTICULOS SET rowid = %2 WHERE ID = %3").arg(actualiza(), QString::number(hasta(5) + 1), cual);
            case 2: return QStringLiteral("%1 V_MA_ARTICULOS SET IDARTICULO = %2 WHERE ID = %3").arg(actualiza(), articulo(), cual);
            case 3: return QStringLiteral("%1 V_MA_ARTICULOS SET IDUNIDAD = %2 WHERE ID = %3").arg(actualiza(), unidad(), cual);
            case 4: return QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'CAMBIADA' WHERE ID = ") + cual;
            default: return QStringLiteral("DELETE FROM V_MA_ARTICULOS WHERE ID = ") + cual;
            }
        }
        case 11: {
            // A coefficient of 0 is among the choices; calcula leaves such rows out of the
            // equivalences.
            static const char* const coeficientes[] = {"12", "3", "0.5", "6", "0"};
            const QString coeficiente = QString::fromLatin1(uno(coeficientes));
            const QString cual = QString::number(hasta(6) + 1);
            switch (hasta(3)) {
            case 0:
                // The two unit draws are independent, so a row can go from a unit to itself or
                // have NULL or an empty unit.
                return QStringLiteral("%1 S_TA_EQUIV (rowid, IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES (%2, %3, %4, %5, %6)")
                    .arg(inserta(), QString::number(hasta(6) + 1), articulo(), unidad(), unidad(), coeficiente);
            case 1: return QStringLiteral("UPDATE OR REPLACE S_TA_EQUIV SET rowid = %1 WHERE rowid = %2").arg(QString::number(hasta(6) + 1), cual);
            case 2: return QStringLiteral("UPDATE S_TA_EQUIV SET Coeficiente = %1 WHERE rowid = %2").arg(coeficiente, cual);
            default: return QStringLiteral("DELETE FROM S_TA_EQUIV WHERE rowid = ") + cual;
            }
        }
        case 12: case 13: case 14:
            return recepcion(inserta());
        case 15:
            // The reception upsert either takes the quantity and lot of the row whose ID clashes,
            // or does nothing.
            return recepcion(QStringLiteral("INSERT INTO"))
                 + (hasta(1) ? QStringLiteral(" ON CONFLICT (ID) DO UPDATE SET CANTIDAD = excluded.CANTIDAD, "
                                              "NROLOTE = excluded.NROLOTE")
                             : QStringLiteral(" ON CONFLICT DO NOTHING"));
        case 16: {
            // 1 - ANULADO turns 0 into 1 and 1 into 0, and stays NULL on NULL.
            static const char* const cambios[] = {"ID = %1", "rowid = %1", "CANTIDAD = CANTIDAD * 2", "ANULADO = 1 - ANULADO",
                                                  "IDPOSICION = 'P2'", "NROLOTE = 'l1'", "ANULADO = NULL"};
            QString cambio = QString::fromLatin1(uno(cambios));
            if (cambio.contains(u'%'))
                cambio = cambio.arg(id());
            return QStringLiteral("%1 V_MV_STOCK_DRAVELO SET %2 WHERE ID = %3").arg(actualiza(), cambio, id());
        }
        case 17:
            return QStringLiteral("DELETE FROM V_MV_STOCK_DRAVELO WHERE ID = ") + id();
        case 18: {
            const QString cual = QString::number(hasta(5) + 1);
            switch (hasta(3)) {
            case 0:
                // %6 appears twice, so Saldo and SaldoPosicion get the same quantity; the depot
                // and base unit are fixed.
                return QStringLiteral("%1 AC_SALDOSINICIALES (rowid, IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, "
                                      "Saldo, SaldoPosicion) VALUES (%2, '   1', %3, %4, %5, '  UN', %6, %6)")
                    .arg(inserta(), QString::number(hasta(5) + 1), posicion(), articulo(), lote(), cantidad());
            case 1: return QStringLiteral("UPDATE OR REPLACE AC_SALDOSINICIALES SET rowid = %1 WHERE rowid = %2").arg(QString::number(hasta(5) + 1), cual);
            case 2: return QStringLiteral("UPDATE AC_SALDOSINICIALES SET Saldo = %1 WHERE rowid = %2").arg(cantidad(), cual);
            default: return QStringLiteral("DELETE FROM AC_SALDOSINICIALES WHERE rowid = ") + cual;
            }
        }
        case 19:
            if (hasta(1))
                return QStringLiteral("%1 MA_POSICIONES (IdDeposito, IdPosicion, IdUnidad, HABILITADO, CAPACIDAD) VALUES (%2, %3, %4, 1, 1e9)")
                    .arg(inserta(), deposito(), posicion(), unidad());
            return QStringLiteral("%1 MA_POSICIONES (rowid, IdDeposito, IdPosicion, IdUnidad, HABILITADO, CAPACIDAD) VALUES "
                                  "(%2, %3, %4, %5, 1, 1e9)")
                .arg(inserta(), QString::number(hasta(5) + 1), deposito(), posicion(), unidad());
        case 20: {
            const QString cual = QString::number(hasta(5) + 1);
            switch (hasta(3)) {
            case 0: return QStringLiteral("%1 MA_POSICIONES SET IdUnidad = %2 WHERE rowid = %3").arg(actualiza(), unidad(), cual);
            case 1: return QStringLiteral("%1 MA_POSICIONES SET IdPosicion = %2 WHERE rowid = %3").arg(actualiza(), posicion(), cual);
            case 2: return QStringLiteral("%1 MA_POSICIONES SET rowid = %2 WHERE rowid = %3").arg(actualiza(), QString::number(hasta(5) + 1), cual);
            default: return QStringLiteral("DELETE FROM MA_POSICIONES WHERE rowid = ") + cual;
            }
        }
        case 21:
            // Several rows in one statement, the last of them clashing with
            // the first: OR FAIL keeps what came before.
            return QStringLiteral("INSERT OR FAIL INTO V_MV_STOCK (ID, IdArticulo, IdDeposito, IdUnidad, Cantidad) VALUES "
                                  "(%1, '                       A1', '   1', '  CJ', 1), (%2, '                       B3', "
                                  "'   1', '  UN', 1), (%1, '                       A2', '   2', '  KG', 2)")
                .arg(QString::number(100 + hasta(50)), QString::number(200 + hasta(50)));
        default: {
            // Steps undone, or kept, whole.
            const bool transaccion = hasta(1);
            // With the savepoint form the group always ends undone; with BEGIN it is committed or
            // rolled back by a coin toss.
            QString lote = transaccion ? QStringLiteral("BEGIN;") : QStringLiteral("SAVEPOINT paso;");
            // Counts down from hasta(3), so a group holds one to four steps.
            for (int i = hasta(3); i >= 0; --i) {
                QString s;
                // A drawn step that would open its own transaction or savepoint is drawn again, so
                // a group never nests another.
                do
                    s = paso();
                while (s.startsWith(QLatin1String("BEGIN")) || s.startsWith(QLatin1String("SAVEPOINT")));
                lote += s + u';';
            }
            if (transaccion)
                return lote + (hasta(1) ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
            // ROLLBACK TO undoes every step since the savepoint and RELEASE then closes it, so
            // none of them remains.
            return lote + QStringLiteral("ROLLBACK TO paso; RELEASE paso");
        }
        }
    }

private:
    std::mt19937 m_azar;
};

// The expected balances come from the source rows and the seen ones from the kept tables;
// comparing their text shows the differing keys line by line.
void comparaStock(sqlite3* db)
{
    const referencia::Stock esperado = referencia::calcula(db);
    const referencia::Stock visto = referencia::leido(db);
    EXPECT_EQ(referencia::describe(visto.porLote), referencia::describe(esperado.porLote)) << "by lot";
    EXPECT_EQ(referencia::describe(visto.porUnidad), referencia::describe(esperado.porUnidad)) << "by unit";
}

std::vector<unsigned> semillas()
{
    // When set, only that seed runs; text that is not a number gives 0.
    const QByteArray propia = qgetenv("APP_SEMILLA_DIFERENCIAL");
    if (!propia.isEmpty())
        return {propia.toUInt()};
    return {11, 12, 13, 14, 15};
}

// One run of the test per seed from semillas().
class SaldosDiferencial : public ::testing::TestWithParam<unsigned> {};

}  // namespace

TEST_P(SaldosDiferencial, EveryKeptBalanceIsTheGroupingOfItsRowsAfterEveryStatement)
{
    // The trace names the seed and the variable that reruns it alone, so a failure can be
    // reproduced.
    const unsigned semilla = GetParam();
    SCOPED_TRACE(QStringLiteral("seed %1 (APP_SEMILLA_DIFERENCIAL=%1 runs it alone)").arg(semilla).toStdString());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("diferencial.db"));
    EmbeddedDatabase::create(path, false);
    EmbeddedDatabase::execute(path, QString::fromLatin1(kMaestros));
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so the file made above must already exist; this
    // connection writes the way a plain SQLite client does.
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // The last seed's writer deletes what REPLACE overwrites through its
    // delete triggers.
    const bool recursivos = semilla == semillas().back() && qgetenv("APP_SEMILLA_DIFERENCIAL").isEmpty();
    if (recursivos) {
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA recursive_triggers = ON", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    Generador generador(semilla);
    int aceptados = 0;
    // The loop stops at the first failure, so the trace points at the statement where a balance
    // first went wrong.
    for (int paso = 1; paso <= 250 && !::testing::Test::HasFailure(); ++paso) {
        const QString sql = generador.paso();
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(paso).arg(sql).toStdString());
        char* error = nullptr;
        // A refused statement is counted out and nothing more; sqlite3_free does nothing when no
        // error message was set.
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
            ++aceptados;
        sqlite3_free(error);
        // A statement refused inside a transaction leaves it open: it ends
        // undone, as the writer would end it.
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Both checks run after every step, refused ones too, since a statement that fails partway
        // can still leave rows behind.
        comparaStock(db);
        agrupacion::comparaConLaAgrupacion(path);
    }
    // More than half of the 250 statements must be accepted, so the run cannot pass by having most
    // writes refused.
    EXPECT_GT(aceptados, 125) << "most statements should be taken";
    // The first row of the integrity check reads ok when SQLite finds the file consistent after
    // the whole sequence.
    EXPECT_EQ(referencia::filas(db, "PRAGMA integrity_check").at(0).at(0), QStringLiteral("ok"));
    sqlite3_close(db);
}

// Each seed from semillas() becomes its own named test instance.
INSTANTIATE_TEST_SUITE_P(Semillas, SaldosDiferencial, ::testing::ValuesIn(semillas()));
