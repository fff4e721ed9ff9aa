// The voucher picker: what it lists for each kind, how it shows it, what it
// hands back, and the rules' request that opens it.
#include "voucher_dialogs/FrmConsComprobantes.h"

#include "lookup/ReportList.h"
#include "platform/RuntimeError.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/ServidorOracle.h"
#include "tests/support/TestDatabase.h"
#include "tests/voucher_dialogs/DialogosRegistrados.h"
#include "voucher_dialogs/ConsultaComprobantes.h"
#include "vouchers/ClsCmnCptes.h"
#include "vouchers/EnlaceDialogosComprobante.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sales delivery notes: 15 was invoiced (invoice 40 names it) though never
// closed, 16 was closed by hand and never invoiced, 17 is open, 18 voided.
// Invoice 41 is voided and approved; budget 8 became invoice 42; budget 9
// is not approved. Purchase orders: 21 received (a stock row names it), 22
// with guarantee, 23 with guarantee and voided, 24 plain, 25 not approved.
const char* const kComprobantes = R"(
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento, FECHA, CUENTA, Nombre, ANULADA, APROBADO, FINALIZADA, Importe,
                       comentarios, TCORIGEN, COMPROBANTEORIGEN, COMPLEMENTOORIGEN) VALUES
  ('  RM', '000100000015R', 0, '2024-12-02T00:00:00', 'C0001', 'Almacen', 0, 1, 0, 100, NULL, NULL, NULL, NULL),
  ('  RM', '000100000016R', 0, '2024-12-03T00:00:00', 'C0002', 'Ferreteria', 0, 1, 1, 200, NULL, NULL, NULL, NULL),
  ('  RM', '000100000017R', 0, '2024-12-04T00:00:00', 'C0001', 'Almacen', 0, 0, 0, 300, NULL, NULL, NULL, NULL),
  ('  RM', '000100000018R', 0, '2024-12-04T00:00:00', 'C0003', 'Kiosco', 1, 1, 0, 400, NULL, NULL, NULL, NULL),
  ('  FC', '000100000040A', 1, '2024-12-05T00:00:00', 'C0001', 'Almacen', 0, 0, 0, 100, NULL, '  RM', '000100000015R', 0),
  ('  FC', '000100000041A', 0, '2024-12-06T00:00:00', 'C0002', 'Ferreteria', 1, 1, 0, 50, NULL, NULL, NULL, NULL),
  ('  FC', '000100000042B', 3, '2024-12-07T00:00:00', 'C0002', 'Ferreteria', 0, 1, 0, 75, NULL, '  PR', '000100000008X', 0),
  ('  OT', '000100000003X', 2, '2024-12-06T00:00:00', 'C0002', 'Ferreteria', 0, 0, 0, 1800, NULL, NULL, NULL, NULL),
  ('  PR', '000100000007X', 0, '2024-12-01T00:00:00', 'C0001', 'Almacen', 0, 1, 0, 4500, 'Obra calle Cordoba', NULL, NULL, NULL),
  ('  PR', '000100000008X', 0, '2024-12-02T00:00:00', 'C0002', 'Ferreteria', 0, 1, 0, 75, 'Mostrador', NULL, NULL, NULL),
  ('  PR', '000100000009X', 0, '2024-12-08T00:00:00', 'C0003', 'Kiosco', 0, 0, 0, 120, 'Heladera', NULL, NULL, NULL),
  ('  CB', '000100000001X', 0, '2024-12-09T00:00:00', 'C0003', 'Kiosco', 0, 0, 0, 10, NULL, NULL, NULL, NULL);
INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE, ANULADA, APROBADO, Importe, comentarios, Garantia, FINALIZADO) VALUES
  ('  OC', '000100000021X', '2024-11-28T00:00:00', 'PROV01', 'Bulonera', 0, 1, 8000, 'Enero', 0, 0),
  ('  OC', '000100000022X', '2024-12-03T00:00:00', 'PROV02', 'Textil', 0, 1, 1500, NULL, 1, 0),
  ('  OC', '000100000023X', '2024-12-03T00:00:00', 'PROV02', 'Textil', 1, 1, 900, NULL, 1, 0),
  ('  OC', '000100000024X', '2024-12-04T00:00:00', 'PROV01', 'Bulonera', 0, 1, 300, NULL, 0, 0),
  ('  OC', '000100000025X', '2024-12-04T00:00:00', 'PROV01', 'Bulonera', 0, 0, 300, NULL, 0, 0),
  (' FCC', '000200000310A', '2024-12-04T00:00:00', 'PROV01', 'Bulonera', 1, 1, 8000, NULL, 0, 0),
  (' RMC', '000200000077R', '2024-12-04T00:00:00', 'PROV02', 'Textil', 0, 1, 0, NULL, 0, 0),
  (' RMC', '000200000078R', '2024-12-05T00:00:00', 'PROV02', 'Textil', 0, 1, 0, NULL, 0, 1);
INSERT INTO V_MV_STOCK (TC, IdComprobante, Tc_Origen, IdComprobante_Origen) VALUES
  ('  IR', '000100000123X', '  OC', '000100000021X');
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, FECHA, Importe) VALUES
  ('NCPE', '0002', '00000045', 'A', 'PROV01', '2024-12-05T00:00:00', 640),
  ('NCPE', '0002', '00000046', 'A', 'PROV09', '2024-12-06T00:00:00', 10);
INSERT INTO VT_PROVEEDORES (Codigo, RAZON_SOCIAL) VALUES ('PROV01', 'Bulonera Rosario S.R.L.');
INSERT INTO V_MV_CPTETERCEROS (IDCOMPROBANTE, IDCOMPLEMENTO, Fecha, FECHAENVIADO, FECHARECIBIDO) VALUES
  ('000100000040A', 1, '2024-12-05T00:00:00', '2024-12-06T00:00:00', '2024-12-09T00:00:00'),
  ('000100000041A', 0, '2024-12-06T00:00:00', '2024-12-07T00:00:00', NULL);
)";

// Each test case builds its own Picker, so every case starts from a newly seeded database and a
// dialog that has never been loaded. Settings written with ajuste and rows left by one case
// therefore never reach the next.
struct Picker {
    // This member is declared before f, so the seeded database exists before the dialog is
    // constructed and outlives it on destruction. That is the language's member order.
    TestDatabase db{QString::fromLatin1(kComprobantes)};
    // The dialog under test. The tests drive it through its public fields (TC, Filtro,
    // NroComprobante, IdComplemento, Proveedor), its handlers and ListView1.
    FrmConsComprobantes f;

    void ajuste(const char* clave, const char* valor)
    {
        // The key is deleted before it is inserted, so calling ajuste twice with the same key
        // leaves one row holding the last value. Both texts go into the statement as they are.
        db.execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'; "
                                  "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('%1', '%2')")
                       .arg(QLatin1String(clave), QLatin1String(valor)));
    }
    void carga(const QString& tc, const QString& filtro = {})
    {
        // TC is set in the form the case gives, lower case or with a suffix such as "/pendientes".
        // The pending-notes test expects Form_Load to leave "RM" in TC afterwards.
        f.TC = tc;
        f.Filtro = filtro;
        // Clears any answer from an earlier accept, so a second carga on the same Picker cannot
        // carry a voucher number over.
        f.NroComprobante = QString();
        // Form_Load reads TC and Filtro and fills ListView1. The settings written with ajuste must
        // therefore be in place before this call.
        f.Form_Load();
    }
    // The texts of one column (from 1) of every row, in the list's order.
    QStringList columna(int c) const
    {
        QStringList out;
        // Rows and columns of ListView1 count from 1, so the loop runs up to rowCount inclusive.
        for (int fila = 1; fila <= f.ListView1->rowCount(); ++fila)
            out << f.ListView1->cell(fila, c);
        return out;
    }
    QStringList encabezados() const
    {
        QStringList out;
        // Counts header columns, not cell data, so a list with no rows still gives its full header
        // set.
        for (int c = 1; c <= f.ListView1->columnCountHeaders(); ++c)
            out << f.ListView1->columnText(c);
        return out;
    }
    // The tag of each row's image; "-" for a row without one.
    QStringList imagenes() const
    {
        QStringList out;
        for (int fila = 1; fila <= f.ListView1->rowCount(); ++fila) {
            // A row without a picture gives a null icon.
            const QIcon icono = f.ListView1->rowIcon(fila);
            QString tag = QStringLiteral("-");
            // The !icono.isNull() condition keeps a row without a picture out of the loop
            // entirely, so it keeps "-". When a picture matches, its tag is taken, and a later
            // picture with the same cache key would overwrite it.
            for (int i = 1; i <= f.ImageList1.Count() && !icono.isNull(); ++i)
                if (f.ImageList1.Picture(i).cacheKey() == icono.cacheKey())
                    tag = f.ImageList1.Tag(i);
            out << tag;
        }
        return out;
    }
    int filaDe(const QString& comprobante, int columna) const
    {
        // indexOf gives -1 for a text not in the column, so the result is 0, which callers reject
        // with ASSERT_GT. A match at index 0 becomes row 1. For example, "000100000024X" at the
        // top of the OC list gives row 1.
        return static_cast<int>(this->columna(columna).indexOf(comprobante)) + 1;
    }
};

QStringList lista(std::initializer_list<const char*> textos)
{
    QStringList out;
    // Each literal is read as UTF-8, so headers such as "Nº Int." and "Inf. Recepción" compare
    // equal to the dialog's texts.
    for (const char* t : textos)
        out << QString::fromUtf8(t);
    return out;
}

}  // namespace

TEST(FrmConsComprobantes, PendingDeliveryNotesComeFromTheSourceTheSettingsChoose)
{
    // The pending view holds the notes never invoiced and not voided (16, 17);
    // the headers not closed are 15, 17 and 18.
    const struct {
        // Printed with every failed expectation, so a failure names its case.
        const char* caso;
        // The UsaRemitoContado value. Lower-case "si" is expected to count as yes.
        const char* contado;
        const char* parcial;
        const char* filtro;
        // The note numbers in column 2, newest date first.
        QStringList notas;
    } casos[] = {
        {"cash notes, whole delivery: the pending view", "SI", "NO", "", lista({"000100000017R", "000100000016R"})},
        {"\"si\" in lower case counts", "si", "no", "", lista({"000100000017R", "000100000016R"})},
        {"cash notes and partial delivery: the headers not closed", "SI", "SI", "",
         lista({"000100000018R", "000100000017R", "000100000015R"})},
        {"no cash notes: the headers not closed", "NO", "NO", "",
         lista({"000100000018R", "000100000017R", "000100000015R"})},
        {"a filter: only the cash setting decides", "SI", "SI", "CUENTA = 'C0001'", lista({"000100000017R"})},
        {"a filter without cash notes", "NO", "NO", "CUENTA = 'C0001'", lista({"000100000017R", "000100000015R"})},
        {"a filter of blanks is no filter", "SI", "NO", "   ", lista({"000100000017R", "000100000016R"})},
    };
    for (const auto& c : casos) {
        Picker p;
        // Both settings are written before carga, since the choice of source is made while
        // loading.
        p.ajuste("UsaRemitoContado", c.contado);
        p.ajuste("EntregaParcialRemito", c.parcial);
        // "rm/pendientes" is given in lower case. Take the first case as a trace: pending means
        // never invoiced and not voided. 15 drops out because invoice 40's
        // TCORIGEN/COMPROBANTEORIGEN name it, and 18 drops out as voided. That leaves 17 (04/12)
        // and 16 (03/12).
        p.carga(QStringLiteral("rm/pendientes"), QString::fromLatin1(c.filtro));
        // The kind is expected back upper case and without the suffix.
        EXPECT_EQ(p.f.TC, QStringLiteral("RM")) << c.caso;
        // In the header view, 16 is out because FINALIZADA is 1, while 15, 17 and 18 stay. With
        // CUENTA = 'C0001' and cash notes, only 17 remains, since 15 was invoiced.
        EXPECT_EQ(p.columna(2), c.notas) << c.caso;
    }
}

TEST(FrmConsComprobantes, EachKindReadsItsSourceWithItsOwnRowLayout)
{
    const struct {
        // The kind as the caller passes it. It may be lower case, carry a suffix, or start with a
        // blank.
        const char* tc;
        const char* filtro;
        // Column 1 holds a dd/MM/yyyy date for most kinds, but T3 shows its internal number there.
        QStringList columna1;
        // For NCPE the voucher number is built from MV_ASIENTOS: SUCURSAL '0002' + NUMERO
        // '00000045' + LETRA 'A' gives 000200000045A.
        QStringList columna2;
        // For OC, order 25 is missing because it is not approved. Order 23 is both voided and
        // guaranteed and shows "Anulado", while 22 shows "OCG".
        QStringList imagenes;
    } casos[] = {
        // Invoices: voided wins over approved; the complement under "ID".
        {"FC", "", lista({"07/12/2024", "06/12/2024", "05/12/2024"}),
         lista({"000100000042B", "000100000041A", "000100000040A"}), lista({"Aprobado", "Anulado", "FC"})},
        {"fc/anticipos", "", lista({"07/12/2024", "06/12/2024", "05/12/2024"}),
         lista({"000100000042B", "000100000041A", "000100000040A"}), lista({"Aprobado", "Anulado", "FC"})},
        // Third-party vouchers: every record whatever the filter, no image.
        {"T3", "CUENTA = 'nadie'", lista({"1", "2"}), lista({"05/12/2024", "06/12/2024"}), lista({"-", "-"})},
        // Purchase orders: approved and open only; voided wins over guarantee.
        {"OC", "", lista({"04/12/2024", "03/12/2024", "03/12/2024", "28/11/2024"}),
         lista({"PROV01 Bulonera", "PROV02 Textil", "PROV02 Textil", "PROV01 Bulonera"}),
         lista({"OC", "Anulado", "OCG", "OC"})},
        // Supplier notes: the number joined, the image by kind alone.
        {"NCPE", "", lista({"05/12/2024", "06/12/2024"}), lista({"000200000045A", "000200000046A"}),
         lista({"Generico", "Generico"})},
        {"FCC", "", lista({"04/12/2024"}), lista({"000200000310A"}), lista({"Anulado"})},
        {"RMC", "", lista({"05/12/2024", "04/12/2024"}), lista({"000200000078R", "000200000077R"}),
         lista({"Generico", "Generico"})},
        {"RM/PENDIENTES_COMPRAS", "", lista({"04/12/2024"}), lista({"000200000077R"}), lista({"Generico"})},
        // Pending budgets: approved, open and not turned into a voucher yet.
        {"PR/PENDIENTES", "", lista({"01/12/2024"}), lista({"000100000007X"}), lista({"PR"})},
        {"PR/PENDIENTES", "CUENTA <> 'C0009'", lista({"02/12/2024", "01/12/2024"}),
         lista({"000100000008X", "000100000007X"}), lista({"PR", "PR"})},
        {"OT", "", lista({"06/12/2024"}), lista({"000100000003X"}), lista({"OT"})},
        // A kind of no list, and a listed kind with a blank before it.
        {"CB", "", lista({"09/12/2024"}), lista({"000100000001X"}), lista({"Generico"})},
        {" OT", "", lista({"06/12/2024"}), lista({"000100000003X"}), lista({"OT"})},
    };
    // On the embedded database, and on an Oracle server.
    for (const bool oracle : {false, true}) {
        // A new Picker per case and per backend keeps an Oracle install from one case out of the
        // next.
        for (const auto& c : casos) {
            Picker p;
            // Installed after the Picker is built but before carga, so every statement the load
            // sends passes through the server object.
            ServidorOracle* servidor = oracle ? ServidorOracle::instalaEnObjDB() : nullptr;
            // With a filter, PR/PENDIENTES still shows budget 8 even though invoice 42 names it as
            // origin. Unapproved budget 9 stays out either way.
            p.carga(QString::fromLatin1(c.tc), QString::fromLatin1(c.filtro));
            EXPECT_EQ(p.columna(1), c.columna1) << c.tc << oracle;
            EXPECT_EQ(p.columna(2), c.columna2) << c.tc << oracle;
            EXPECT_EQ(p.imagenes(), c.imagenes) << c.tc << oracle;
            if (servidor) {
                // An empty leido would mean the load sent nothing through the server, and the
                // checks below would pass vacuously.
                EXPECT_FALSE(servidor->leido.isEmpty()) << c.tc;
                // The rejected statements are joined with newlines, so one failure prints all of
                // them.
                EXPECT_EQ(servidor->rechazadas.join(u'\n').toStdString(), "") << c.tc;
                // Every statement that was read is checked with RestosDeSqlServer. Any text it
                // reports fails the case, and the statement is printed.
                for (const QString& s : servidor->leido)
                    EXPECT_EQ(RestosDeSqlServer(s).join(QStringLiteral(", ")).toStdString(), "") << s.toStdString();
            }
        }
    }
}

TEST(FrmConsComprobantes, LookedUpCellsAndTheReferenceColumn)
{
    Picker p;
    p.carga(QStringLiteral("NCPE"));
    // NCPE column 3 is the account and column 4 the name found in VT_PROVEEDORES. PROV09 has no
    // supplier row, so its name cell is empty.
    EXPECT_EQ(p.columna(3), lista({"PROV01", "PROV09"}));
    EXPECT_EQ(p.columna(4), lista({"Bulonera Rosario S.R.L.", ""})) << "supplier's name; none found, empty";
    EXPECT_EQ(p.columna(6), lista({"640", "10"}));

    p.carga(QStringLiteral("OC"));
    // For OC the voucher number sits in column 3, after PROVEEDOR.
    const int recibida = p.filaDe(QStringLiteral("000100000021X"), 3);
    ASSERT_GT(recibida, 0);
    // V_MV_STOCK stores Tc_Origen as '  OC', padded to four characters. The order's own TC is
    // matched against that padded value.
    EXPECT_EQ(p.f.ListView1->cell(recibida, 6), QStringLiteral("000100000123X"))
        << "the receiving voucher of the order, its origin type stored right-justified";
    // Order 24 has no stock row naming it, so its receipt cell stays empty.
    EXPECT_EQ(p.f.ListView1->cell(p.filaDe(QStringLiteral("000100000024X"), 3), 6), QString());
    // Column 5 of an order row is COMENTARIOS.
    EXPECT_EQ(p.f.ListView1->cell(recibida, 5), QStringLiteral("Enero"));

    // The row of a voucher under each column.
    const struct {
        const char* tc;
        // The UsaReferenciaPresupuestos value. "SI" adds a Referencia column before IMPORTE.
        const char* referencia;
        // For example, the PR row with the setting "SI" shows budget 8's comentarios "Mostrador"
        // under Referencia. Invoice 42 has NULL comentarios, so its Referencia cell is empty. RM
        // and CB rows leave the ID cell empty, while FC shows complement 3.
        QStringList fila;
    } casos[] = {
        {"PR", "NO", lista({"02/12/2024", "000100000008X", "Ferreteria", "", "75"})},
        {"PR", "SI", lista({"02/12/2024", "000100000008X", "Ferreteria", "", "Mostrador", "75"})},
        {"FC", "NO", lista({"07/12/2024", "000100000042B", "3", "Ferreteria", "75"})},
        {"FC", "SI", lista({"07/12/2024", "000100000042B", "3", "Ferreteria", "", "75"})},
        {"RM", "NO", lista({"04/12/2024", "000100000018R", "", "Kiosco", "400"})},
        {"CB", "SI", lista({"09/12/2024", "000100000001X", "", "Kiosco", "", "10"})},
    };
    for (const auto& c : casos) {
        Picker q;
        // A new Picker is needed here because the setting is read while loading.
        q.ajuste("UsaReferenciaPresupuestos", c.referencia);
        q.carga(QString::fromLatin1(c.tc));
        // The voucher number is the second expected cell, and it is looked up in column 2 to find
        // the row.
        const int n = q.filaDe(c.fila[1], 2);
        ASSERT_GT(n, 0) << c.tc;
        QStringList fila;
        // The row is read across every header column, so a column added or dropped changes the
        // list's length and fails the case.
        for (int col = 1; col <= q.f.ListView1->columnCountHeaders(); ++col)
            fila << q.f.ListView1->cell(n, col);
        EXPECT_EQ(fila, c.fila) << c.tc << " " << c.referencia;
    }
}

TEST(FrmConsComprobantes, TheColumnSetOfEachKind)
{
    const QStringList ot = lista({"FECHA", "COMPROBANTE", "ID", "NOMBRE", "IMPORTE"});
    const QStringList otRef = lista({"FECHA", "COMPROBANTE", "ID", "NOMBRE", "Referencia", "IMPORTE"});
    const QStringList fcc = lista({"FECHA", "COMPROBANTE", "PROVEEDOR", "NOMBRE", "CONCEPTO", "IMPORTE"});
    const QStringList pr = lista({"FECHA", "COMPROBANTE", "NOMBRE", "ID", "IMPORTE"});
    const QStringList prRef = lista({"FECHA", "COMPROBANTE", "NOMBRE", "ID", "Referencia", "IMPORTE"});
    const QStringList t3 = lista({"Nº Int.", "FECHA", "COMPROBANTE", "ID", "FH Envio", "FH Recep"});
    const QStringList oc = lista({"FECHA", "PROVEEDOR", "COMPROBANTE", "IMPORTE", "COMENTARIOS", "Inf. Recepción"});
    const QStringList otro = lista({"FECHA", "COMPROBANTE", "CUENTA", "NOMBRE", "CONCEPTO", "IMPORTE"});
    const struct {
        // Lower-case kinds ("nc", "fcc", "oc") are expected to take the same set as upper case. "
        // OT" with a leading blank falls to the general set, as CB does.
        const char* tc;
        bool referencia;
        // A reference to the local lists above, which outlive the array.
        const QStringList& columnas;
    } casos[] = {
        {"OT", false, ot},          {"nc", false, ot},        {"GF", true, otRef},
        {"FC/ANTICIPOS", true, otRef}, {"fcc", false, fcc},     {"NDPR", true, fcc},
        {"RM/PENDIENTES_COMPRAS", false, fcc}, {"PR", false, pr}, {"PR", true, prRef},
        {"T3", true, t3},           {"oc", true, oc},         {" OT", false, otro},
        {"CB", true, otro},
    };
    for (const auto& c : casos) {
        Picker p;
        // The column set is fixed during carga, so the setting is written first.
        p.ajuste("UsaReferenciaPresupuestos", c.referencia ? "SI" : "NO");
        p.carga(QString::fromLatin1(c.tc));
        EXPECT_EQ(p.encabezados(), c.columnas) << c.tc << (c.referencia ? " with reference" : "");
    }

    // The widths are runs of X in the dialog's font; a second call leaves one set.
    Picker p;
    p.carga(QStringLiteral("T3"));
    const QFontMetrics m(p.f.font());
    // Widths are measured in the dialog's font: column 1 gets seven X's and column 4 gets four.
    EXPECT_EQ(p.f.ListView1->columnWidth(1), m.horizontalAdvance(QStringLiteral("XXXXXXX")));
    EXPECT_EQ(p.f.ListView1->columnWidth(4), m.horizontalAdvance(QStringLiteral("XXXX")));
    // Calling Encolumnar a second time on a loaded list must still leave exactly the six T3
    // headers, not twelve.
    p.f.Encolumnar();
    EXPECT_EQ(p.encabezados(), t3);
}

TEST(FrmConsComprobantes, ImagesAreFoundByTagWithTheGenericOneAsFallback)
{
    Picker p;
    const struct {
        const char* tag;
        int indice;
    } casos[] = {
        {"PR", 1}, {"Anulado", 2}, {"aprobado", 3}, {"FC", 4},   {"NC", 5},      {"ND", 6},  {"OT", 7},
        {"T3", 9}, {"oc", 10},     {"  OC  ", 10},  {"OCG", 11}, {"Generico", 8}, {"RM", 8}, {"", 8},
    };
    // The lookup ignores case ("aprobado" gives 3) and surrounding blanks ("  OC  " gives 10).
    // Tags with no picture, including "RM" and the empty text, fall back to Generico at 8.
    for (const auto& c : casos)
        EXPECT_EQ(p.f.ObtieneIndiceImagen(QString::fromLatin1(c.tag)), c.indice) << '"' << c.tag << '"';
    // Pictures are numbered 1 to 11. That is why index 8 is the generic one and 11 is the last.
    EXPECT_EQ(p.f.ImageList1.Count(), 11);
}

TEST(FrmConsComprobantes, TheAcceptHandsBackWhatEachKindGives)
{
    const struct {
        const char* tc;
        // Column 3 for OC, column 1 for T3, and column 2 for the other kinds.
        const char* seleccion;  // a text of the row to select, in column `columna`
        int columna;
        // Orders to tick, found by their number in column 3.
        std::vector<const char*> marcadas;
        const char* nro;
        // The complement comes from the row for FC and OT. It is empty for RM, CB and the supplier
        // kinds, and "0" for PR, T3 and OC.
        const char* complemento;
        // Filled only for the supplier kinds, from the row's account. For example, NCPE 46 gives
        // PROV09.
        const char* proveedor;
    } casos[] = {
        {"FC", "000100000042B", 2, {}, "000100000042B", "3", ""},
        {"FC/ANTICIPOS", "000100000040A", 2, {}, "000100000040A", "1", ""},
        {"OT/PENDIENTES", "000100000003X", 2, {}, "000100000003X", "2", ""},
        {"RM", "000100000015R", 2, {}, "000100000015R", "", ""},
        {"FCC", "000200000310A", 2, {}, "000200000310A", "", "PROV01"},
        {"RM/PENDIENTES_COMPRAS", "000200000077R", 2, {}, "000200000077R", "", "PROV02"},
        {"NCPE", "000200000046A", 2, {}, "000200000046A", "", "PROV09"},
        {"PR", "000100000009X", 2, {}, "000100000009X", "0", ""},
        {"T3", "2", 1, {}, "2", "0", ""},
        {"CB", "000100000001X", 2, {}, "000100000001X", "", ""},
        // Orders: the checked ones in the list's order, else the selected one.
        {"OC", "000100000021X", 3, {"000100000024X", "000100000022X"}, "000100000024X,000100000022X", "0", ""},
        {"OC", "000100000021X", 3, {}, "000100000021X", "0", ""},
    };
    for (const auto& c : casos) {
        Picker p;
        p.carga(QString::fromLatin1(c.tc));
        for (const char* m : c.marcadas)
            p.f.ListView1->setChecked(p.filaDe(QLatin1String(m), 3), true);
        const int fila = p.filaDe(QLatin1String(c.seleccion), c.columna);
        ASSERT_GT(fila, 0) << c.tc;
        p.f.ListView1->selectRow(fila);
        // In the first OC case, order 21 is selected but 24 and 22 are ticked. The ticks win and
        // are joined with a comma in list order: 24 sits above 22, giving
        // "000100000024X,000100000022X".
        p.f.CmdAceptar_Click();
        EXPECT_EQ(p.f.NroComprobante, QLatin1String(c.nro)) << c.tc;
        EXPECT_EQ(p.f.IdComplemento, QLatin1String(c.complemento)) << c.tc;
        EXPECT_EQ(p.f.Proveedor, QLatin1String(c.proveedor)) << c.tc;
        // Accept is expected to empty the list as well as hide the dialog.
        EXPECT_EQ(p.f.ListView1->rowCount(), 0) << c.tc << ": unloaded";
        EXPECT_TRUE(p.f.isHidden()) << c.tc;
    }
}

TEST(FrmConsComprobantes, NothingSelectedOrCancelledGivesNothing)
{
    Picker p;
    p.carga(QStringLiteral("OC"));
    // OC with no row selected and no box ticked: accept must leave the outputs empty.
    p.f.CmdAceptar_Click();
    EXPECT_EQ(p.f.NroComprobante, QString()) << "no row selected or checked: nothing";
    EXPECT_EQ(p.f.IdComplemento, QString());

    for (int forma = 0; forma < 2; ++forma) {
        Picker q;
        q.carga(QStringLiteral("FC"));
        q.f.ListView1->selectRow(1);
        if (forma == 0)
            q.f.CmdCancelar_Click();
        else
            q.f.reject();  // the window closed by its frame or Esc
        EXPECT_EQ(q.f.NroComprobante + q.f.IdComplemento + q.f.Proveedor, QString()) << forma;
        EXPECT_EQ(q.f.ListView1->rowCount(), 0) << forma;
    }

    Picker vacio;
    // No ND vouchers are seeded, so the list loads with no rows.
    vacio.carga(QStringLiteral("ND"));
    EXPECT_EQ(vacio.f.ListView1->rowCount(), 0);
    EXPECT_EQ(vacio.f.ListView1->columnCountHeaders(), 5) << "an empty list keeps its headers";
    // Accept on an empty list must not give a voucher number.
    vacio.f.CmdAceptar_Click();
    EXPECT_EQ(vacio.f.NroComprobante, QString());
}

TEST(FrmConsComprobantes, AFailingStatementLeavesTheListWithWhatItHas)
{
    Picker p;
    // Answers are used in order. The first is given to the report whose origin is
    // "AbrirRecordset".
    ScopedPrompts prompts;
    // The statement's own report, then the load's, which names no procedure.
    prompts.answerError(prompt::ErrorLeave, QStringLiteral("AbrirRecordset"));
    prompts.answerError(prompt::ErrorLeave);
    // NO_SUCH_COLUMN makes the statement fail. The list keeps its five FC headers and no rows.
    p.carga(QStringLiteral("FC"), QStringLiteral("NO_SUCH_COLUMN = 1"));
    EXPECT_EQ(p.f.ListView1->rowCount(), 0);
    EXPECT_EQ(p.encabezados().size(), 5);
    ASSERT_EQ(prompts.shown().size(), 2u);
    // The second report is the load's own, and it carries an empty origin.
    EXPECT_EQ(prompts.shown()[1].origin, QString());
}

TEST(FrmConsComprobantes, HeaderClicksToggleTheSortAndEnterOrADoubleClickAccepts)
{
    Picker p;
    p.carga(QStringLiteral("FC"));
    // Column 4 is NOMBRE for FC. The first click puts both Ferreteria rows above Almacen.
    p.f.ListView1_ColumnClick(4);  // NOMBRE
    EXPECT_EQ(p.columna(4), lista({"Ferreteria", "Ferreteria", "Almacen"}));
    // A second click on the same column reverses the order.
    p.f.ListView1_ColumnClick(4);
    EXPECT_EQ(p.columna(4), lista({"Almacen", "Ferreteria", "Ferreteria"}));
    p.f.ListView1_ColumnClick(1);  // the row text, in the order after the last
    EXPECT_EQ(p.columna(1), lista({"07/12/2024", "06/12/2024", "05/12/2024"}));

    // Enter with or without shift keys accepts the selected row.
    for (Qt::KeyboardModifiers mod : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                      Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        Picker q;
        q.carga(QStringLiteral("FC"));
        // Row 2 of the FC list, newest first, is invoice 41.
        q.f.ListView1->selectRow(2);
        // Return is sent with no modifier, then Shift, then Control. All three are expected to
        // accept.
        QTest::keyClick(q.f.ListView1, Qt::Key_Return, mod);
        EXPECT_EQ(q.f.NroComprobante, QStringLiteral("000100000041A"));
    }

    // A double click accepts even where no row lies.
    Picker d;
    d.carga(QStringLiteral("FC"));
    d.f.ListView1->selectRow(3);
    QWidget* vista = d.f.ListView1->viewport();
    // The list has three rows, and the point lies three pixels above the bottom of the viewport.
    // The double click still accepts the selected invoice 40.
    QTest::mouseDClick(vista, Qt::LeftButton, {}, QPoint(5, vista->height() - 3));
    EXPECT_EQ(d.f.NroComprobante, QStringLiteral("000100000040A"));
}

TEST(FrmConsComprobantes, OrdersAreTickedFromTheKeyboardOrTheMouseAndTheTickedOnesReturn)
{
    // Orders 24, 23, 22 and 21, newest first.
    struct Lista : Picker {
        // A reference to the same list the Picker loaded, kept for the helpers below.
        ReportList& l = *f.ListView1;
        Lista()
        {
            // Key and mouse events need a shown, exposed window and a focused list, so all three
            // steps run before any input.
            carga(QStringLiteral("OC"));
            f.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
            l.setFocus();
        }
        void clic(int fila, int x)
        {
            // Rows count from 1 while top-level items count from 0. The click lands at the row's
            // vertical centre, at the x given.
            const QRect r = l.visualItemRect(l.topLevelItem(fila - 1));
            QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
        }
        void teclas(std::initializer_list<Qt::Key> teclas)
        {
            for (Qt::Key k : teclas)
                QTest::keyClick(&l, k);
        }
    };
    {
        // The first order picked by its number, the third reached with the
        // arrows: Space ticks each, whatever column the mouse chose.
        Lista p;
        // A click in column 3, the order number, selects row 1 without ticking its box.
        p.clic(1, p.l.columnLeft(3) + 5);
        // Space ticks the current row (24), two Downs move to row 3 (22), and Space ticks it.
        p.teclas({Qt::Key_Space, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space});
        EXPECT_EQ(p.columna(3), lista({"000100000024X", "000100000023X", "000100000022X", "000100000021X"}));
        EXPECT_TRUE(p.l.isChecked(1) && !p.l.isChecked(2) && p.l.isChecked(3) && !p.l.isChecked(4));
        p.teclas({Qt::Key_Space});
        EXPECT_FALSE(p.l.isChecked(3)) << "a second Space unticks";
        // Space ticks 22 again before Return, so the answer holds 24 and 22 and not 21.
        p.teclas({Qt::Key_Space, Qt::Key_Return});
        EXPECT_EQ(p.f.NroComprobante, QStringLiteral("000100000024X,000100000022X"));
        // Orders always give complement "0".
        EXPECT_EQ(p.f.IdComplemento, QStringLiteral("0"));
    }
    {
        // Two boxes ticked with the mouse, then Enter: no row selected.
        Lista p;
        const QStyle& estilo = *p.l.style();
        // This aims at the middle of the first column's check box: the focus margin plus one, then
        // half the indicator width plus one. For instance, a margin of 1 and an indicator of 13
        // give 1 + 1 + 6 + 1 = 9.
        const int caja = estilo.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &p.l) + 1
                       + estilo.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &p.l) / 2 + 1;
        p.clic(2, caja);
        p.clic(4, caja);
        EXPECT_TRUE(p.l.isChecked(2) && p.l.isChecked(4));
        // No row was selected, so the ticked 23 and 21 alone make the answer, in list order.
        p.teclas({Qt::Key_Return});
        EXPECT_EQ(p.f.NroComprobante, QStringLiteral("000100000023X,000100000021X"));
    }
}

TEST(FrmConsComprobantes, EnterOnAFocusedButtonPressesIt)
{
    for (const bool acepta : {true, false}) {
        Picker p;
        p.carga(QStringLiteral("FC"));
        p.f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.f));
        p.f.activateWindow();
        p.f.ListView1->selectRow(2);
        p.f.ListView1->setFocus();
        // One Tab from the list reaches CmdAceptar. The second Tab, used for the cancel case,
        // reaches CmdCancelar.
        QTest::keyClick(p.f.ListView1, Qt::Key_Tab);
        if (!acepta)
            QTest::keyClick(p.f.CmdAceptar, Qt::Key_Tab);
        QPushButton* boton = acepta ? p.f.CmdAceptar : p.f.CmdCancelar;
        ASSERT_EQ(QApplication::focusWidget(), boton);
        // Return goes to the focused button. In the cancel case, row 2 stays selected but must not
        // be accepted.
        QTest::keyClick(boton, Qt::Key_Return);
        EXPECT_TRUE(p.f.isHidden()) << acepta;
        EXPECT_EQ(p.f.NroComprobante, acepta ? QStringLiteral("000100000041A") : QString());
    }
}

TEST(FrmConsComprobantes, RowTextsCannotBeEdited)
{
    Picker p;
    p.carga(QStringLiteral("FC"));
    p.f.show();
    p.f.ListView1->setFocus();
    p.f.ListView1->selectRow(1);
    // F2, and a click on the already selected row, are the usual ways to start editing a cell.
    QTest::keyClick(p.f.ListView1, Qt::Key_F2);
    QTest::mouseClick(p.f.ListView1->viewport(), Qt::LeftButton, {},
                      p.f.ListView1->visualItemRect(p.f.ListView1->topLevelItem(0)).center());
    // The wait gives any delayed editor time to open before the check.
    QTest::qWait(600);
    EXPECT_EQ(p.f.ListView1->findChild<QLineEdit*>(), nullptr);
    // The first row's text is still invoice 42's date.
    EXPECT_EQ(p.f.ListView1->rowText(1), QStringLiteral("07/12/2024"));
    p.f.hide();
}

TEST(FrmConsComprobantes, AReadyListFitsItsWindow)
{
    Picker p;
    p.carga(QStringLiteral("OC"));
    p.f.show();
    // Lets the shown dialog finish laying out before geometry is read.
    QApplication::processEvents();
    EXPECT_EQ(p.f.windowTitle(), QStringLiteral("Consulta de Comprobantes"));
    const QHeaderView* cabecera = p.f.ListView1->header();
    const QFontMetrics m(cabecera->font());
    for (int c = 0; c < cabecera->count(); ++c)
        EXPECT_GE(cabecera->sectionSize(c) + 8, m.horizontalAdvance(p.f.ListView1->columnText(c + 1)))
            << p.f.ListView1->columnText(c + 1).toStdString();
    for (QPushButton* b : {p.f.CmdAceptar, p.f.CmdCancelar}) {
        EXPECT_TRUE(p.f.rect().contains(b->geometry())) << b->objectName().toStdString();
        // Each button must at least reach its size hint, so its caption is not cut.
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(p.f.rect().contains(p.f.ListView1->geometry()));
    EXPECT_FALSE(p.f.ListView1->geometry().intersects(p.f.CmdAceptar->geometry()));
    // Saves a picture of the dialog to the working folder, for inspection.
    p.f.grab().save(QStringLiteral("FrmConsComprobantes.png"));
    p.f.hide();

    // The first column holds each row's check box (purchase orders) and
    // picture before its text: the text, a date for most kinds, shows whole.
    for (const char* tc : {"OC", "FC", "PR", "RM", "T3", "NCPE"}) {
        Picker q;
        q.carga(QString::fromLatin1(tc));
        q.f.show();
        QApplication::processEvents();
        ASSERT_GT(q.f.ListView1->rowCount(), 0) << tc;
        const QAbstractItemView& vista = *q.f.ListView1;
        // Section 0 holds the check box for orders, the picture and the text. It must be at least
        // as wide as the view's own size hint for that column.
        EXPECT_GE(q.f.ListView1->header()->sectionSize(0), vista.sizeHintForColumn(0))
            << tc << ": " << q.f.ListView1->rowText(1).toStdString();
        q.f.hide();
    }
}

TEST(ConsultaComprobante, TheRulesOpenAFreshPickerAndReadItsAnswer)
{
    Picker p;
    DialogosRegistrados dialogos;
    const ClsCmnCptes cls;
    ScopedPrompts prompts;
    QString filtroVisto;
    // The handler stands in for the user of the picker the rules open. It records the filter it
    // received, selects row 1 and accepts.
    prompts.onModal(QStringLiteral("FrmConsComprobantes"), [&](QDialog& d) {
        auto& f = static_cast<FrmConsComprobantes&>(d);
        filtroVisto = f.Filtro;
        f.ListView1->selectRow(1);
        f.CmdAceptar_Click();
        return f.result();
    });
    // "previa" shows that the answer is overwritten on accept.
    QString respuesta = QStringLiteral("previa"), complemento, proveedor;
    // With CUENTA = 'C0002', the invoices listed are 42 (07/12) and 41 (06/12). Row 1 is therefore
    // 42, with complement 3 and no supplier.
    cls.ConsultaComprobante(QStringLiteral("FC/ANTICIPOS"), respuesta, QStringLiteral("CUENTA = 'C0002'"), complemento,
                            proveedor);
    EXPECT_EQ(filtroVisto, QStringLiteral("CUENTA = 'C0002'"));
    EXPECT_EQ(respuesta, QStringLiteral("000100000042B"));
    EXPECT_EQ(complemento, QStringLiteral("3"));
    EXPECT_EQ(proveedor, QString());

    // Without a filter, cancelled: the next picker starts empty and gives "".
    prompts.onModal(QStringLiteral("FrmConsComprobantes"), [&](QDialog& d) {
        auto& f = static_cast<FrmConsComprobantes&>(d);
        filtroVisto = f.Filtro;
        // A fresh picker must not show the answer from the earlier call.
        EXPECT_EQ(f.NroComprobante + f.IdComplemento + f.Proveedor, QString());
        // With no filter, all three FC invoices are listed.
        EXPECT_EQ(f.ListView1->rowCount(), 3);
        f.CmdCancelar_Click();
        return f.result();
    });
    cls.ConsultaComprobante(QStringLiteral("FC"), respuesta, complemento, proveedor);
    EXPECT_EQ(filtroVisto, QString());
    // Cancel clears all three outputs, including "000100000042B" left by the first call.
    EXPECT_EQ(respuesta + complemento + proveedor, QString());
}

TEST(ConsultaComprobante, WithoutThePickerTheErrorDialogIsShownAndNothingChanges)
{
    // No Picker and no DialogosRegistrados are made here. The request is expected to report
    // ObjectNotSet from ConsultaComprobante.
    TestDatabase db;
    const ClsCmnCptes cls;
    ScopedPrompts prompts;
    prompts.answerError(prompt::ErrorLeave, QStringLiteral("ConsultaComprobante"));
    QString respuesta = QStringLiteral("previa"), complemento, proveedor;
    cls.ConsultaComprobante(QStringLiteral("FC"), respuesta, complemento, proveedor);
    // The error leaves respuesta as the caller set it.
    EXPECT_EQ(respuesta, QStringLiteral("previa"));
    EXPECT_EQ(prompts.shown().at(0).errorNumber, errnum::ObjectNotSet);
}
