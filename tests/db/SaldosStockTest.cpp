// The toolkit's stock balances on the embedded database (STK_SERIES_Y_LOTES
// by lot, STK_SALDOS_UNIDADES by unit) are their opening balances plus every
// movement of V_MV_STOCK: after any sequence of movements written, deleted
// and changed, opening balances, equivalences and article units changed,
// transactions rolled back, and several stations writing at once, they show
// what that sum gives, counted here apart from the database.
#include "db/EmbeddedDatabase.h"
#include "platform/db/SqliteBackend.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <random>
#include <sqlite3.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// The articles, units and equivalences the cases draw from: screws in units
// and boxes of twelve, flour in kilos and in bags of four kilos (a row back
// to the kilo), an article without a unit, and one the master does not hold.
const char* const kMaestros = R"(
INSERT INTO V_MA_ARTICULOS (IDARTICULO, IDUNIDAD) VALUES
  ('                       A1', '  UN'), ('                       A2', '  KG'), ('                       A3', NULL);
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES
  ('                       A1', '  UN', '  UN', 1),
  ('                       A1', '  CJ', '  UN', 12),
  ('                       A2', '  BL', '  KG', 4);
)";

struct Db {
    sqlite3* h = nullptr;
    explicit Db(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(h, 60000);
        db::SqliteBackend::registerCollation(h);
    }
    ~Db() { sqlite3_close(h); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Runs a statement; false (and the message) when SQLite refuses it.
    bool run(const QString& sql, QString* error = nullptr)
    {
        char* message = nullptr;
        const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK && error)
            *error = QString::fromUtf8(message ? message : "");
        sqlite3_free(message);
        return rc == SQLITE_OK;
    }
    // Every row of a query, each cell as text (NULL as a null QString).
    std::vector<std::vector<QString>> rows(const QString& sql)
    {
        std::vector<std::vector<QString>> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(h);
            return out;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<QString> row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row.push_back(sqlite3_column_type(st, c) == SQLITE_NULL
                                  ? QString()
                                  : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            out.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        return out;
    }
};

QString literal(const QString& text)
{
    return text.isNull() ? QStringLiteral("NULL") : u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// A code as the balances key it: trailing blanks and letter case aside.
QString key(const QString& code)
{
    QString k = code;
    while (k.endsWith(u' '))
        k.chop(1);
    return k.toUpper();
}
// A lot, serial number or position: blank is none.
QString optionalKey(const QString& code)
{
    const QString k = key(code);
    return k.isEmpty() ? QString() : k;
}
QString unitKey(const QString& unit)
{
    return unit.trimmed().toUpper().rightJustified(4);
}

using Balances = std::map<std::vector<QString>, double>;

// The balances counted from the tables' rows, as the rules say: opening
// balances as they are; a movement by lot in its article's own unit and by
// unit in each unit the article is counted in, through its equivalences (a
// row from the article's unit wins over one back to it; the highest
// coefficient, then the first row); a movement in a unit without an
// equivalence, or of an article without a unit, counts as it is: by lot,
// and by unit in that unit alone. Shown to 4 decimals, a balance of 0 not
// at all.
std::pair<Balances, Balances> expected(Db& db)
{
    std::map<QString, QString> ownUnit;
    for (const auto& r : db.rows(QStringLiteral("SELECT IDARTICULO, IDUNIDAD FROM V_MA_ARTICULOS")))
        if (!r[1].trimmed().isEmpty())
            ownUnit[key(r[0])] = unitKey(r[1]);
    struct Equivalence {
        long long row;
        QString article, from, to;
        double coefficient;
    };
    std::vector<Equivalence> equivalences;
    for (const auto& r : db.rows(
             QStringLiteral("SELECT rowid, IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente FROM S_TA_EQUIV")))
        if (r[4].toDouble() != 0)
            equivalences.push_back({r[0].toLongLong(), key(r[1]), unitKey(r[2]), unitKey(r[3]), r[4].toDouble()});
    // The best row from `from` to `to` of an article: highest, then first.
    const auto best = [&](const QString& article, const QString& from, const QString& to) -> const Equivalence* {
        const Equivalence* found = nullptr;
        for (const Equivalence& e : equivalences)
            if (e.article == article && e.from == from && e.to == to
                && (!found || e.coefficient > found->coefficient
                    || (e.coefficient == found->coefficient && e.row < found->row)))
                found = &e;
        return found;
    };
    // Per article: each unit and how many of it make one of its own.
    std::map<QString, std::map<QString, double>> units;
    for (const auto& [article, own] : ownUnit) {
        units[article][own] = 1;
        for (const Equivalence& e : equivalences) {
            if (e.article != article)
                continue;
            const QString other = e.from == own ? e.to : e.to == own ? e.from : QString();
            if (other.isEmpty() || other == own || units[article].count(other))
                continue;
            if (const Equivalence* direct = best(article, own, other))
                units[article][other] = direct->coefficient;
            else
                units[article][other] = 1 / best(article, other, own)->coefficient;
        }
    }

    Balances byLot, byUnit;
    for (const auto& r : db.rows(QStringLiteral(
             "SELECT IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, CANTIDAD FROM STK_SERIES_Y_LOTES_INICIALES "
             "WHERE IdArticulo IS NOT NULL")))
        byLot[{key(r[0]), key(r[1]), optionalKey(r[2]), optionalKey(r[3]), optionalKey(r[4])}] += r[5].toDouble();
    for (const auto& r : db.rows(QStringLiteral("SELECT IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK FROM "
                                                "STK_SALDOS_UNIDADES_INICIALES WHERE IDARTICULO IS NOT NULL")))
        byUnit[{key(r[0]), key(r[1]), key(r[2])}] += r[3].toDouble();
    for (const auto& r : db.rows(QStringLiteral(
             "SELECT IdArticulo, IdDeposito, NroLote, NroSerie, IdUnidad, Cantidad FROM V_MV_STOCK "
             "WHERE IdArticulo IS NOT NULL"))) {
        const QString article = key(r[0]);
        const QString depot = key(r[1]);
        const double quantity = r[5].toDouble();
        const std::vector<QString> lot{article, depot, optionalKey(r[2]), optionalKey(r[3]), QString()};
        const auto found = units.find(article);
        if (found == units.end()) {
            byLot[lot] += quantity;
            if (!r[4].trimmed().isEmpty())
                byUnit[{article, unitKey(r[4]), depot}] += quantity;
            continue;
        }
        const QString unit = r[4].trimmed().isEmpty() ? ownUnit[article] : unitKey(r[4]);
        const auto in = found->second.find(unit);
        if (in == found->second.end()) {
            byLot[lot] += quantity;
            byUnit[{article, unit, depot}] += quantity;
            continue;
        }
        byLot[lot] += quantity / in->second;
        for (const auto& [other, factor] : found->second)
            byUnit[{article, other, depot}] += quantity * factor / in->second;
    }
    for (Balances* b : {&byLot, &byUnit})
        for (auto it = b->begin(); it != b->end();) {
            it->second = std::round(it->second * 10000) / 10000;
            it = it->second == 0 ? b->erase(it) : std::next(it);
        }
    return {byLot, byUnit};
}

// What the two views show, keyed alike.
std::pair<Balances, Balances> shown(Db& db)
{
    Balances byLot, byUnit;
    for (const auto& r : db.rows(
             QStringLiteral("SELECT IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, CANTIDAD FROM STK_SERIES_Y_LOTES")))
        byLot[{key(r[0]), key(r[1]), optionalKey(r[2]), optionalKey(r[3]), optionalKey(r[4])}] += r[5].toDouble();
    for (const auto& r : db.rows(QStringLiteral("SELECT IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK FROM STK_SALDOS_UNIDADES")))
        byUnit[{key(r[0]), key(r[1]), key(r[2])}] += r[3].toDouble();
    return {byLot, byUnit};
}

std::string describe(const Balances& b)
{
    std::string out;
    for (const auto& [k, v] : b) {
        QStringList cells;
        for (const QString& c : k)
            cells << (c.isNull() ? QStringLiteral("NULL") : c.trimmed());
        out += (cells.join(u'|') + QStringLiteral("=%1\n").arg(v)).toStdString();
    }
    return out;
}

void expectBalances(Db& db, const std::string& where)
{
    const auto [lots, units] = expected(db);
    const auto [shownLots, shownUnits] = shown(db);
    EXPECT_EQ(describe(shownLots), describe(lots)) << where << ": by lot";
    EXPECT_EQ(describe(shownUnits), describe(units)) << where << ": by unit";
    // A key no row is counted in any longer keeps no row behind the views.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM STK_SERIES_Y_LOTES_SALDOS WHERE Filas = 0) "
                                     "+ (SELECT COUNT(*) FROM STK_SALDOS_UNIDADES_SALDOS WHERE Filas = 0)"))[0][0],
              QStringLiteral("0"))
        << where;
}

// Random movements and changes, drawn from codes that differ in letter case
// and trailing blanks, lots with leading blanks, units the articles have no
// equivalence for, and quantities in quarters. The coefficients (4, 6, 12,
// 36, 0.5) never put a quarter's share on a half of the fourth decimal, where
// the database and this count might round apart.
class Sorteo {
public:
    explicit Sorteo(unsigned seed) : m_random(seed) {}

    template <typename T, std::size_t N>
    const T& one(const T (&items)[N])
    {
        return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(m_random)];
    }
    int upTo(int n) { return std::uniform_int_distribution<int>(0, n)(m_random); }
    QString quantity()
    {
        int quarters = 0;
        while (quarters == 0)
            quarters = std::uniform_int_distribution<int>(-80, 80)(m_random);
        return QString::number(quarters / 4.0);
    }

    QString movement()
    {
        static const char* const articles[] = {"                       A1", "                       a1",
                                               "                       A2", "                       A3",
                                               "                       ZZ", "                       A1 "};
        static const char* const depots[] = {"   1", "   2", "   1 "};
        static const char* const lots[] = {nullptr, "", "                       L1", "                       l1",
                                           "                       L1 ", "                        9",
                                           "                       10"};
        static const char* const serials[] = {nullptr, "                       S1"};
        static const char* const unitsOf[] = {"  UN", "UN", "  CJ", "  KG", "  BL", "", nullptr, "  PAL"};
        const auto text = [](const char* t) { return t ? QString::fromLatin1(t) : QString(); };
        return QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, IdDeposito, NroLote, NroSerie, "
                              "IdUnidad, Cantidad) VALUES ('  RM', '000100000001X', %1, %2, %3, %4, %5, %6);")
            .arg(literal(text(one(articles))), literal(text(one(depots))), literal(text(one(lots))),
                 literal(text(one(serials))), literal(text(one(unitsOf))), quantity());
    }

    // One step of any kind, as SQL (several statements at times).
    QString step()
    {
        const int kind = upTo(99);
        if (kind < 40)
            return movement();
        if (kind < 50)
            return QStringLiteral("DELETE FROM V_MV_STOCK WHERE ID IN (SELECT ID FROM V_MV_STOCK ORDER BY "
                                  "(ID * %1) % 97 LIMIT 1);")
                .arg(upTo(96) + 1);
        if (kind < 60) {
            static const char* const changes[] = {
                "Cantidad = -Cantidad", "NroLote = '                       L2'", "IdUnidad = '  CJ'",
                "IdDeposito = '   2'", "IdArticulo = '                       A2'", "NroLote = NULL",
                "IdUnidad = NULL"};
            return QStringLiteral("UPDATE V_MV_STOCK SET %1 WHERE ID IN (SELECT ID FROM V_MV_STOCK ORDER BY "
                                  "(ID * %2) % 89 LIMIT 1);")
                .arg(QString::fromLatin1(one(changes)))
                .arg(upTo(88) + 1);
        }
        if (kind < 65)
            return QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, "
                                  "CANTIDAD) VALUES ('                       A1', '   1', '                       L1', "
                                  "NULL, %1, %2);")
                .arg(upTo(1) ? QStringLiteral("'P-01'") : QStringLiteral("NULL"), quantity());
        if (kind < 70)
            return QStringLiteral("INSERT INTO STK_SALDOS_UNIDADES (IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK) VALUES "
                                  "('                       A2', %1, '   1', %2);")
                .arg(upTo(1) ? QStringLiteral("'  KG'") : QStringLiteral("'  BL '"), quantity());
        if (kind < 74) {
            static const char* const openings[] = {
                "DELETE FROM STK_SERIES_Y_LOTES_INICIALES WHERE rowid IN (SELECT MIN(rowid) FROM "
                "STK_SERIES_Y_LOTES_INICIALES);",
                "UPDATE STK_SERIES_Y_LOTES_INICIALES SET NroLote = 'l1 ', CANTIDAD = CANTIDAD * 2 WHERE rowid IN "
                "(SELECT MAX(rowid) FROM STK_SERIES_Y_LOTES_INICIALES);",
                "DELETE FROM STK_SALDOS_UNIDADES_INICIALES WHERE rowid IN (SELECT MIN(rowid) FROM "
                "STK_SALDOS_UNIDADES_INICIALES);",
                "UPDATE STK_SALDOS_UNIDADES_INICIALES SET STOCK = STOCK + 1 WHERE rowid IN (SELECT MAX(rowid) FROM "
                "STK_SALDOS_UNIDADES_INICIALES);"};
            return QString::fromLatin1(one(openings));
        }
        if (kind < 84) {
            static const char* const equivalences[] = {
                "INSERT INTO S_TA_EQUIV VALUES ('                       A1', '  CJ', '  UN', 10);",
                "INSERT INTO S_TA_EQUIV VALUES ('                       A1', '  UN', '  CJ', 0.5);",
                "INSERT INTO S_TA_EQUIV VALUES ('                       a1 ', ' PAL', '  UN', 36);",
                "DELETE FROM S_TA_EQUIV WHERE rowid IN (SELECT MAX(rowid) FROM S_TA_EQUIV);",
                "UPDATE S_TA_EQUIV SET Coeficiente = 6 WHERE IDUNIDAD = '  CJ';",
                "UPDATE S_TA_EQUIV SET Coeficiente = 12 WHERE IDUNIDAD = '  CJ';",
                "INSERT INTO S_TA_EQUIV VALUES ('                       A2', '  KG', '  BL', 0.25);"};
            return QString::fromLatin1(one(equivalences));
        }
        if (kind < 90) {
            static const char* const articles[] = {
                "UPDATE V_MA_ARTICULOS SET IDUNIDAD = '  BL' WHERE IDARTICULO = '                       A2';",
                "UPDATE V_MA_ARTICULOS SET IDUNIDAD = '  KG' WHERE IDARTICULO = '                       A2';",
                "INSERT INTO V_MA_ARTICULOS (IDARTICULO, IDUNIDAD) VALUES ('                       ZZ', '  CJ');",
                "DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = '                       ZZ';",
                "UPDATE V_MA_ARTICULOS SET IDUNIDAD = 'UN ' WHERE IDARTICULO = '                       A3';"};
            return QString::fromLatin1(one(articles));
        }
        // A voucher written whole, or undone: its rows and their balances go
        // with the transaction.
        QString batch = upTo(1) ? QStringLiteral("BEGIN;") : QStringLiteral("SAVEPOINT paso;");
        for (int i = upTo(4); i >= 0; --i)
            batch += movement();
        return batch + (batch.startsWith(u'B') ? (upTo(1) ? QStringLiteral("COMMIT;") : QStringLiteral("ROLLBACK;"))
                                               : QStringLiteral("ROLLBACK TO paso; RELEASE paso;"));
    }

private:
    std::mt19937 m_random;
};

QString freshFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("saldos.db"));
    EmbeddedDatabase::create(path, false);
    EmbeddedDatabase::execute(path, QString::fromLatin1(kMaestros));
    return path;
}

}  // namespace

TEST(SaldosStock, TheBalancesAreTheOpeningsPlusEveryMovementAfterAnyChange)
{
    std::vector<unsigned> seeds = {1, 2, 3};
    seeds.push_back(std::random_device{}());
    for (const unsigned seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        QTemporaryDir dir;
        Db db(freshFile(dir));
        Sorteo sorteo(seed);
        for (int step = 0; step < 250 && !::testing::Test::HasFailure(); ++step) {
            const QString sql = sorteo.step();
            // A statement the database refuses (the article added twice)
            // leaves the balances as they were.
            QString error;
            ASSERT_TRUE(db.run(sql, &error) || error.startsWith(QStringLiteral("UNIQUE constraint failed")))
                << sql.toStdString() << ": " << error.toStdString();
            expectBalances(db, "after step " + std::to_string(step) + ": " + sql.toStdString());
        }
    }
}

// Stations writing movements into the same file at once, each in
// transactions of its own, some of them undone: the balances are the sum of
// what was written.
TEST(SaldosStock, StationsWritingAtOnceLeaveTheBalancesExact)
{
    QTemporaryDir dir;
    const QString path = freshFile(dir);
    // The stations start together when a byte each comes down the pipe; no
    // connection is open across the fork.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    constexpr int kStations = 4;
    std::vector<pid_t> children;
    for (int i = 0; i < kStations; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            char byte = 0;
            int code = read(go[0], &byte, 1) == 1 ? 0 : 2;
            {
                Db db(path);
                Sorteo sorteo(100 + static_cast<unsigned>(i));
                for (int voucher = 0; voucher < 40 && code == 0; ++voucher) {
                    QString batch = QStringLiteral("BEGIN IMMEDIATE;");
                    for (int line = sorteo.upTo(5); line >= 0; --line)
                        batch += sorteo.movement();
                    if (sorteo.upTo(3) == 0)
                        batch += QStringLiteral("DELETE FROM V_MV_STOCK WHERE ID IN (SELECT MIN(ID) FROM V_MV_STOCK);");
                    batch += voucher % 7 == 3 ? QStringLiteral("ROLLBACK;") : QStringLiteral("COMMIT;");
                    if (!db.run(batch))
                        code = 1;
                }
            }
            _exit(code);
        }
        children.push_back(pid);
    }
    const char bytes[kStations] = {};
    ASSERT_EQ(write(go[1], bytes, kStations), kStations);
    close(go[0]);
    close(go[1]);
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Db first(path);
    EXPECT_GT(first.rows(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK"))[0][0].toInt(), 100);
    expectBalances(first, "after the stations");
}
