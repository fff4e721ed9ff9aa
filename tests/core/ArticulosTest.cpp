/*
 * Exercises BuscaArticulo against the two articles of kArticulos, found by code or, when asked,
 * through each barcode column. The first test runs its cases on the embedded database and again
 * with ServidorOracle installed. It checks the returned flag, the code the lookup writes back and
 * the recordset's last column. The second records the statements sent, fixing the order in which
 * the barcode columns are tried, and the third writes through the recordset obtained with
 * read-only off.
 */
#include "core/Articulos.h"
#include "core/DB_Dll.h"

#include "../support/RecordingConnection.h"
#include "../support/ServidorOracle.h"
#include "../support/TestDatabase.h"

#include "platform/Value.h"

#include <gtest/gtest.h>

namespace {

// Codes and barcodes right-justified to 25, as the articles are stored.
const char* kArticulos = R"(
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, codigobarra, CODIGOBARRADUN, UD_TTE, CODIGOBARRA2, UMCB2, IDUNIDAD)
VALUES ('                   ART001', 'Tornillo', '            7790001234567', '            1779000123456', 'CJ',
        '            2779000123456', 'PK', 'UN'),
       ('                   ART002', 'Tuerca', NULL, NULL, NULL, NULL, NULL, 'UN');
)";

// The barcode quoted as the lookup sends it: twelve blanks before the thirteen digits fill 25
// characters, so the searched text is padded before every comparison, the final one by IDARTICULO
// included.
const QString k25 = QStringLiteral("'            7790001234567'");

}  // namespace

TEST(ArticulosTest, FindsByCodeOrByAnyBarcode)
{
    struct Caso {
        const char* buscado;
        bool porCodigoBarra;
        bool encontrado;
        const char* codigo;   // Codigo afterwards
        const char* unidad;   // the unit the barcode stands for: the added IDUNIDAD, last column
    };
    // A barcode searched without porCodigoBarra is compared only as a code, so it is not found and
    // stays as given. Found by a barcode, the text becomes the stored, padded IDARTICULO. Only the
    // CODIGOBARRADUN and CODIGOBARRA2 matches carry a unit: CJ from UD_TTE and PK from UMCB2.
    const Caso casos[] = {
        {"ART001", false, true, "ART001", nullptr},
        {"7790001234567", false, false, "7790001234567", nullptr},
        {"7790001234567", true, true, "                   ART001", nullptr},
        {"1779000123456", true, true, "                   ART001", "CJ"},
        {"2779000123456", true, true, "                   ART001", "PK"},
        // A code and no barcode: found by the last statement, the text untouched.
        {"ART002", true, true, "ART002", nullptr},
        {"NADA", true, false, "NADA", nullptr},
    };
    // On the embedded database, and on an Oracle server.
    for (const bool oracle : {false, true}) {
        // A fresh database on each pass, so the Oracle pass reads the same two rows.
        TestDatabase base(kArticulos);
        ServidorOracle* servidor = oracle ? ServidorOracle::instalaEnObjDB() : nullptr;
        for (const Caso& c : casos) {
            QString codigo = QString::fromLatin1(c.buscado);
            db::Recordset rs;
            EXPECT_EQ(BuscaArticulo(codigo, &rs, true, c.porCodigoBarra), c.encontrado) << c.buscado << oracle;
            EXPECT_EQ(codigo, c.codigo) << c.buscado << oracle;
            EXPECT_EQ(rs.Eof(), !c.encontrado) << c.buscado << oracle;
            if (c.unidad) {
                // Every barcode statement except the plain codigobarra one appends the unit AS
                // IDUNIDAD after *, so the unit is the last field.
                db::Field& ultimo = rs.field(rs.FieldCount() - 1);
                EXPECT_EQ(ultimo.Name().toUpper(), "IDUNIDAD");
                EXPECT_EQ(lang::text(ultimo.Value()).trimmed(), c.unidad) << c.buscado << oracle;
            }
        }
        QString codigo = QStringLiteral("ART001");
        // A null recordset is allowed; the lookup still answers whether the article exists.
        EXPECT_TRUE(BuscaArticulo(codigo, nullptr, true, false));
        if (servidor) {
            EXPECT_EQ(servidor->rechazadas, QStringList());
        }
    }
}

TEST(ArticulosTest, TriesTheBarcodeColumnsInOrder)
{
    // The recording connection returns no rows, so the lookup tries every statement and each one
    // is recorded.
    RecordingConnection* cn = RecordingConnection::installInObjDB();
    QString codigo = QStringLiteral("7790001234567");
    EXPECT_FALSE(BuscaArticulo(codigo, nullptr, true, true));
    const QString unidad = QStringLiteral("SELECT *, %1 AS IDUNIDAD FROM V_MA_ARTICULOS WHERE %2 = ") ;
    EXPECT_EQ(cn->read, QStringList({
                            "SELECT * FROM V_MA_ARTICULOS WHERE codigobarra =  " + k25,
                            unidad.arg("UD_TTE", "CODIGOBARRADUN") + k25,
                            unidad.arg("UMCB1", "CODIGOBARRA1") + k25,
                            unidad.arg("UMCB2", "CODIGOBARRA2") + k25,
                            unidad.arg("UMCB3", "CODIGOBARRA3") + k25,
                            unidad.arg("UMCB4", "CODIGOBARRA4") + k25,
                            "SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = " + k25,
                        }));
    releaseObjDB();
}

TEST(ArticulosTest, NotReadOnlyHandsBackAnUpdatableRow)
{
    TestDatabase base(kArticulos);
    QString codigo = QStringLiteral("ART002");
    {
        db::Recordset rs;
        ASSERT_TRUE(BuscaArticulo(codigo, &rs, false, false));
        // With read-only off, the recordset comes back with cursor type 2 and lock type 3, and the
        // Update below is written to the table.
        EXPECT_EQ(rs.CursorType(), 2);
        EXPECT_EQ(rs.LockType(), 3);
        rs.setValue("DESCRIPCION", "Tuerca M8");
        rs.Update();
    }
    // The unpadded ART002 still finds the row, because DatosTabla compares the trimmed column with
    // the trimmed key.
    EXPECT_EQ(ObjDB().DatosTabla("V_MA_ARTICULOS", "ART002", "DESCRIPCION", "IDARTICULO").toString(), "Tuerca M8");
}
