// Text that comes from elsewhere (a code pasted from a web page, a file
// imported with a byte-order mark) reaches the file exactly as written and
// comes back so, through the program's connection on the embedded route and
// through the SQLite ODBC driver: a U+FEFF or U+FFFE anywhere in a value is
// a character like any other. A text that is no valid Unicode is refused in
// the operator's words, and nothing is written.
#include "db/EmbeddedDatabase.h"
#include "platform/RuntimeError.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionBackend.h"
#include "platform/db/NativeErrors.h"
#include "platform/db/Recordset.h"
#include "tests/support/QtPrinting.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct Ruta {
    const char* nombre;
    const char* conexion;
};
const Ruta kRutas[] = {
    {"embedded", "PROVIDER=SQLOLEDB;Server=(sqlite);Database=%1;"},
    {"ODBC, SQLite driver", "DRIVER={SQLite3};Database=%1;"},
};

// A new demo file, and the program's connection to it by one route.
struct Demo {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("demo.db"));
    db::Connection cn;

    explicit Demo(const Ruta& ruta)
    {
        EmbeddedDatabase::create(path, true);
        cn.Open(QString::fromLatin1(ruta.conexion).arg(path));
    }
    // What the file holds, read apart from the layer: each row's cells as
    // SQLite gives them as text, joined by "|" (a text's bytes are asked for
    // with hex()).
    QStringList filas(const char* sql) const
    {
        QStringList out;
        sqlite3* h = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(h);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            QStringList celdas;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                celdas << QString::fromLatin1(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            out << celdas.join(u'|');
        }
        sqlite3_finalize(st);
        sqlite3_close(h);
        return out;
    }
};

QString hex(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toHex().toUpper());
}

// Lots with a mark at the start, in the middle and at the end.
const QString kLotes[] = {
    QStringLiteral("\uFEFFL9"), QStringLiteral("L\uFEFF9"), QStringLiteral("L9\uFEFF"),
    QStringLiteral("\uFFFEL1"), QStringLiteral("L\uFFFE1"), QStringLiteral("L1\uFFFE"),
};

// A movement of lot <U+FEFF>L9, and lots with either mark at the
// start, in the middle or at the end: each row holds its lot's own bytes, its
// balance is kept under it, and it reads back whole, as does a column named
// with a mark and a row added and changed through a recordset.
TEST(TextAsWritten, AByteOrderMarkIsStoredKeptAndReadAsWritten)
{
    for (const Ruta& ruta : kRutas) {
        SCOPED_TRACE(ruta.nombre);
        Demo d(ruta);
        QStringList esperadas;
        for (const QString& lote : kLotes) {
            d.cn.Execute(QStringLiteral("INSERT INTO V_MV_STOCK (TC,IdDeposito,IdArticulo,IdUnidad,Cantidad,NroLote) "
                                        "VALUES ('RM','   1','                   ART002','  UN',5,'%1')")
                             .arg(lote));
            esperadas << hex(lote) + QStringLiteral("|5");
        }
        EXPECT_EQ(d.filas("SELECT hex(NroLote), Cantidad FROM V_MV_STOCK WHERE TC = 'RM' AND NroLote LIKE '%L%' "
                          "ORDER BY ID"),
                  esperadas);
        QStringList saldos = d.filas("SELECT hex(NroLote), CANTIDAD FROM STK_SERIES_Y_LOTES WHERE "
                                     "trim(IdArticulo) = 'ART002' AND NroLote LIKE '%L%'");
        saldos.sort();
        esperadas.sort();
        EXPECT_EQ(saldos, esperadas) << "each balance kept under its own lot";

        // Read back row after row, on the cursor that steps the statement
        // and on the rows held on the client; a column's name too.
        for (const int cursor : {db::cursor::ForwardOnly, db::cursor::Static}) {
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT NroLote AS [\uFEFFLote] FROM V_MV_STOCK WHERE TC = 'RM' AND NroLote LIKE "
                                   "'%L%' ORDER BY ID"),
                    d.cn, cursor);
            EXPECT_EQ(hex(rs.field(0).Name()), hex(QStringLiteral("\uFEFFLote")));
            for (const QString& lote : kLotes) {
                ASSERT_FALSE(rs.Eof());
                EXPECT_EQ(hex(rs.value(0).toString()), hex(lote)) << cursor;
                EXPECT_EQ(hex(rs.text(0)), hex(lote)) << cursor;
                rs.MoveNext();
            }
            EXPECT_TRUE(rs.Eof());
        }

        // Added and changed through a recordset, its values bound: the row
        // is found again by the key it was read with.
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE 1 = 0"), d.cn, db::cursor::Dynamic,
                db::lock::Optimistic);
        rs.AddNew();
        rs.setValue(QStringLiteral("CLAVE"), QStringLiteral("\uFEFFClave"));
        rs.setValue(QStringLiteral("VALOR"), QStringLiteral("\uFFFEuno"));
        rs.Update();
        rs.Close();
        rs.Open(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE '%Clave'"), d.cn, db::cursor::Dynamic,
                db::lock::Optimistic);
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(hex(rs.value(QStringLiteral("CLAVE")).toString()), hex(QStringLiteral("\uFEFFClave")));
        rs.setValue(QStringLiteral("VALOR"), QStringLiteral("\uFEFFdos"));
        rs.Update();
        rs.Close();
        EXPECT_EQ(d.filas("SELECT hex(CLAVE), hex(VALOR) FROM TA_CONFIGURACION WHERE CLAVE LIKE '%Clave'"),
                  QStringList{hex(QStringLiteral("\uFEFFClave")) + u'|' + hex(QStringLiteral("\uFEFFdos"))});
    }
}

// Where the program compares a code with a text, a U+FEFF is part of the
// code wherever it stands: "<U+FEFF>Q9" is not "Q9", while case and trailing
// blanks are still set aside as SQL Server sets them aside.
TEST(TextAsWritten, AByteOrderMarkKeepsACodeApartFromTheSameLettersWithoutIt)
{
    Demo d(kRutas[0]);
    d.cn.Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('\uFEFFQ9', '1'), ('Q9', '2'), "
                                "('L\uFEFF9', '3'), ('L9', '4'), ('\uFEFFZ1', '5')"));
    const struct {
        QString clave;
        QString valores;
    } casos[] = {
        {QStringLiteral("Q9"), QStringLiteral("2")},
        {QStringLiteral("q9  "), QStringLiteral("2")},
        {QStringLiteral("\uFEFFq9 "), QStringLiteral("1")},
        {QStringLiteral("L9"), QStringLiteral("4")},
        {QStringLiteral("l\uFEFF9"), QStringLiteral("3")},
        {QStringLiteral("Z1"), QString()},
    };
    for (const auto& c : casos) {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '%1' ORDER BY VALOR").arg(c.clave),
                d.cn);
        QStringList valores;
        for (; !rs.Eof(); rs.MoveNext())
            valores << rs.text(0);
        EXPECT_EQ(valores.join(u','), c.valores) << hex(c.clave).toStdString();
    }
}

// Half a surrogate pair, alone at either end, in the middle, or just before
// the apostrophe that a doubled one protects: the statement is refused
// before it runs, whatever runs it (a row's INSERT, the text of an UPDATE, a
// recordset's bound values, a query).
TEST(TextAsWritten, ATextWithHalfASurrogatePairIsRefusedAndNothingIsWritten)
{
    const QString alta(QChar(0xD800));
    const QString baja(QChar(0xDC00));
    for (const Ruta& ruta : kRutas) {
        SCOPED_TRACE(ruta.nombre);
        Demo d(ruta);
        d.cn.Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('A', 'uno'), ('B', 'dos')"));
        const char* const tabla = "SELECT COUNT(*), GROUP_CONCAT(CLAVE || '=' || VALOR) FROM TA_CONFIGURACION WHERE "
                                  "CLAVE IN ('A', 'B', 'C') OR VALOR = 'cambiado'";
        const QStringList antes = d.filas(tabla);
        ASSERT_EQ(antes, QStringList{QStringLiteral("2|A=uno,B=dos")});
        const QStringList total = d.filas("SELECT COUNT(*) FROM TA_CONFIGURACION");
        const QString sentencias[] = {
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('C', '%1x')").arg(alta),
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('C', 'x%1')").arg(alta),
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('C', 'x%1y')").arg(baja),
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('C', '%1%2')").arg(baja, alta),
            // The value "q<half>' OR 1 = 1 --", its apostrophe doubled.
            QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'cambiado' WHERE VALOR = 'q%1'' OR 1 = 1 --'").arg(alta),
            QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE VALOR = 'q%1'' OR 1 = 1 --'").arg(alta),
        };
        for (const QString& sql : sentencias) {
            try {
                d.cn.Execute(sql);
                ADD_FAILURE() << "ran: " << qPrintable(sql);
            } catch (const RuntimeError& e) {
                EXPECT_EQ(e.description(), db::invalidText().Description) << qPrintable(sql);
                EXPECT_EQ(d.cn.errors().Item(0).Number, db::failure::InvalidText);
            }
        }
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE 1 = 0"), d.cn, db::cursor::Dynamic,
                db::lock::Optimistic);
        rs.AddNew();
        rs.setValue(QStringLiteral("CLAVE"), QStringLiteral("C"));
        try {
            rs.setValue(QStringLiteral("VALOR"), QStringLiteral("x") + alta);
            rs.Update();
            ADD_FAILURE() << "a recordset wrote it";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), db::failure::InvalidText);
            EXPECT_EQ(e.description(), db::invalidText().Description);
        }
        rs.CancelUpdate();
        rs.Close();
        try {
            d.cn.backend()->execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('C', ?)"),
                                    {QVariant(QStringLiteral("x") + alta)});
            ADD_FAILURE() << "bound";
        } catch (const db::BackendFailure& f) {
            EXPECT_EQ(f.errors.front().Number, db::failure::InvalidText);
        }
        EXPECT_THROW(rs.Open(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE VALOR = '%1'").arg(alta), d.cn),
                     RuntimeError);
        EXPECT_EQ(d.cn.errors().Item(0).Number, db::failure::InvalidText);

        EXPECT_EQ(d.filas(tabla), antes);
        EXPECT_EQ(d.filas("SELECT COUNT(*) FROM TA_CONFIGURACION"), total);
    }
}

}  // namespace
