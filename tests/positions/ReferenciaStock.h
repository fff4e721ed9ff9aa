#pragma once

// The toolkit's stock balances counted from the rows of the tables they
// follow, apart from the database, as the rules say: opening balances as
// they are; a movement by lot in its article's own unit and by unit in each
// unit the article is counted in, through its equivalences (a row from the
// article's unit wins over one back to it; the highest coefficient, then
// the first row); a movement in a unit without an equivalence, or of an
// article without a unit, as it is: by lot, and by unit in that unit alone.
// The article is its master row stored under its trimmed code. Quantities
// are added up per key and per unit they were written in, in
// ten-thousandths; each sum in another unit is converted, and a balance
// with converted sums rounded once, whole. Balances are ten-thousandths,
// keyed by codes as the file compares them (case and trailing blanks
// aside); none of 0.
#include <QString>
#include <cmath>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace referencia {

using Filas = std::vector<std::vector<QString>>;
using Saldos = std::map<std::vector<QString>, long long>;

inline Filas filas(sqlite3* db, const char* sql)
{
    Filas out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QString> fila;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            fila.push_back(sqlite3_column_type(st, c) == SQLITE_NULL
                               ? QString()
                               : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
        out.push_back(std::move(fila));
    }
    sqlite3_finalize(st);
    return out;
}

// A code as the balances key it: trailing blanks and letter case aside.
inline QString clave(const QString& codigo)
{
    QString k = codigo;
    while (k.endsWith(u' '))
        k.chop(1);
    return k.toUpper();
}
// A lot, serial number or position: blank is none.
inline QString opcional(const QString& codigo)
{
    const QString k = clave(codigo);
    return k.trimmed().isEmpty() ? QString() : k;
}
inline QString unidad(const QString& u)
{
    return u.trimmed().toUpper().rightJustified(4);
}
// A stored quantity in ten-thousandths; a quantity that is none counts 0.
inline long long diezmilesimos(const QString& cantidad)
{
    return cantidad.isNull() ? 0 : std::llround(cantidad.toDouble() * 10000);
}
inline long long redondeado(double diezmil)
{
    return static_cast<long long>(diezmil < 0 ? diezmil - 0.5 : diezmil + 0.5);
}

struct Stock {
    Saldos porLote, porUnidad;
};

inline Stock calcula(sqlite3* db)
{
    // Each article's own unit, from its row stored under its trimmed code.
    std::map<QString, QString> propia;
    for (const auto& r : filas(db, "SELECT IDARTICULO, IDUNIDAD FROM V_MA_ARTICULOS"))
        if (!r[0].endsWith(u' ') && !r[1].trimmed().isEmpty())
            propia[clave(r[0])] = unidad(r[1]);
    struct Equivalencia {
        long long fila;
        QString articulo, desde, hacia;
        double coeficiente;
    };
    std::vector<Equivalencia> equivalencias;
    for (const auto& r : filas(db, "SELECT rowid, IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente FROM S_TA_EQUIV"))
        if (r[4].toDouble() != 0 && !r[2].trimmed().isEmpty() && !r[3].trimmed().isEmpty())
            equivalencias.push_back({r[0].toLongLong(), clave(r[1]), unidad(r[2]), unidad(r[3]), r[4].toDouble()});
    const auto mejor = [&](const QString& art, const QString& desde, const QString& hacia) -> const Equivalencia* {
        const Equivalencia* hallada = nullptr;
        for (const Equivalencia& e : equivalencias)
            if (e.articulo == art && e.desde == desde && e.hacia == hacia
                && (!hallada || e.coeficiente > hallada->coeficiente
                    || (e.coeficiente == hallada->coeficiente && e.fila < hallada->fila)))
                hallada = &e;
        return hallada;
    };
    // Per article: each unit and how many of it make one of its own; the
    // blank unit stands for its own.
    std::map<QString, std::map<QString, double>> unidades;
    for (const auto& [art, suya] : propia) {
        auto& u = unidades[art];
        u[suya] = 1;
        u[QStringLiteral("    ")] = 1;
        for (const Equivalencia& e : equivalencias) {
            if (e.articulo != art)
                continue;
            const QString otra = e.desde == suya ? e.hacia : e.hacia == suya ? e.desde : QString();
            if (otra.isEmpty() || otra == suya || u.count(otra))
                continue;
            if (const Equivalencia* directa = mejor(art, suya, otra))
                u[otra] = directa->coeficiente;
            else
                u[otra] = 1.0 / mejor(art, otra, suya)->coeficiente;
        }
    }
    const auto factor = [&](const QString& art, const QString& u) -> const double* {
        const auto a = unidades.find(art);
        if (a == unidades.end())
            return nullptr;
        const auto f = a->second.find(u);
        return f == a->second.end() ? nullptr : &f->second;
    };

    // The sums: by lot per key and unit ('' for the openings), by unit per
    // article, depot and unit, apart for the openings.
    std::map<std::vector<QString>, std::map<QString, long long>> lotes;
    std::map<std::vector<QString>, long long> movido, inicial;
    for (const auto& r : filas(db, "SELECT IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, CANTIDAD "
                                   "FROM STK_SERIES_Y_LOTES_INICIALES"))
        if (!r[0].trimmed().isEmpty())
            lotes[{clave(r[0]), clave(r[1]), opcional(r[2]), opcional(r[3]), opcional(r[4])}][QString()] +=
                diezmilesimos(r[5]);
    for (const auto& r : filas(db, "SELECT IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK FROM STK_SALDOS_UNIDADES_INICIALES"))
        if (!r[0].trimmed().isEmpty())
            inicial[{clave(r[0]), clave(r[1]), clave(r[2])}] += diezmilesimos(r[3]);
    for (const auto& r : filas(db, "SELECT IdArticulo, IdDeposito, NroLote, NroSerie, IdUnidad, Cantidad FROM V_MV_STOCK"))
        if (!r[0].trimmed().isEmpty()) {
            const QString u = unidad(r[4]);
            lotes[{clave(r[0]), clave(r[1]), opcional(r[2]), opcional(r[3]), QString()}][u] += diezmilesimos(r[5]);
            movido[{clave(r[0]), clave(r[1]), u}] += diezmilesimos(r[5]);
        }

    Stock s;
    for (const auto& [k, porUnidad] : lotes) {
        long long exacta = 0;
        double convertida = 0;
        for (const auto& [u, suma] : porUnidad) {
            const double* f = u.isNull() ? nullptr : factor(k[0], u);
            if (!f || *f == 1)
                exacta += suma;
            else
                convertida += suma / *f;
        }
        if (const long long total = convertida == 0 ? exacta : redondeado(exacta + convertida))
            s.porLote[k] = total;
    }
    // By unit: per article and depot, each unit it shows in.
    std::map<std::vector<QString>, std::pair<long long, double>> porUnidad;
    for (const auto& [k, suma] : inicial)
        porUnidad[k].first += suma;
    for (const auto& [k, suma] : movido) {
        const double* fu = factor(k[0], k[2]);
        if (!fu) {
            if (k[2] != QLatin1String("    "))
                porUnidad[{k[0], k[2], k[1]}].first += suma;
            continue;
        }
        for (const auto& [e, fe] : unidades[k[0]]) {
            if (e == QLatin1String("    "))
                continue;
            auto& total = porUnidad[{k[0], e, k[1]}];
            if (fe == *fu)
                total.first += suma;
            else
                total.second += suma * fe / *fu;
        }
    }
    for (const auto& [k, total] : porUnidad)
        if (const long long t = total.second == 0 ? total.first : redondeado(total.first + total.second))
            s.porUnidad[{k[0], clave(k[1]), k[2]}] += t;
    return s;
}

// What the two views show, keyed alike.
inline Stock leido(sqlite3* db)
{
    Stock s;
    for (const auto& r : filas(db, "SELECT IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, CANTIDAD FROM STK_SERIES_Y_LOTES"))
        s.porLote[{clave(r[0]), clave(r[1]), opcional(r[2]), opcional(r[3]), opcional(r[4])}] += diezmilesimos(r[5]);
    for (const auto& r : filas(db, "SELECT IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK FROM STK_SALDOS_UNIDADES"))
        s.porUnidad[{clave(r[0]), clave(r[1]), clave(r[2])}] += diezmilesimos(r[3]);
    return s;
}

inline std::string describe(const Saldos& saldos)
{
    std::string out;
    for (const auto& [k, v] : saldos) {
        QStringList celdas;
        for (const QString& c : k)
            celdas << c.trimmed();
        out += (celdas.join(u'|') + QStringLiteral("=%1\n").arg(v)).toStdString();
    }
    return out;
}

}  // namespace referencia
