/*
 * Tests for the report layer. They cover turning a selection formula into a WHERE clause, reading
 * `name = 'text'` formulas, and the KumozenReportes entry point, which finds a catalogued report,
 * reads its rows and shows a preview. They also cover the renderer, which loads a Document and
 * writes a PDF. ListFixture builds its own SQLite table and connection, and Registered puts one
 * definition and that connection into the shared catalog only for the lifetime of a test. Preview
 * and print dialogs are answered through scripted prompts or a timer, and each PDF is checked by
 * its extracted text.
 */
#include "db/EmbeddedDatabase.h"
#include "platform/RuntimeError.h"
#include "platform/db/Connection.h"
#include "platform/kumozen/KumozenReportes.h"
#include "platform/report/FormulaLanguage.h"
#include "platform/report/ReportCatalog.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportRenderer.h"
#include "tests/support/PdfFiles.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include "tests/support/ErrorNumber.h"

namespace {

// A small stock list of its own, apart from the program's tables.
struct ListFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("t.db"));
    db::Connection cn;

    // Even values of i get group A and odd ones B; every fourth row (i % 4 == 0) holds 0.5 and the
    // rest hold 1. For example, i = 5 gives 'COD005', 'B', 1, and i = 4 gives 'COD004', 'A', 0.5.
    explicit ListFixture(int rows)
    {
        EmbeddedDatabase::create(path, false);
        QString sql = QStringLiteral(
            "CREATE TABLE Movimientos (ID integer PRIMARY KEY, Codigo varchar(10) COLLATE NOCASE, "
            "Grupo varchar(4) COLLATE NOCASE, Cantidad decimal(18,4));\n");
        for (int i = 0; i < rows; ++i)
            sql += QStringLiteral("INSERT INTO Movimientos (Codigo, Grupo, Cantidad) VALUES ('COD%1', '%2', %3);\n")
                       .arg(i, 3, 10, QChar(u'0'))
                       .arg(i % 2 ? QStringLiteral("B") : QStringLiteral("A"))
                       .arg(i % 4 == 0 ? QStringLiteral("0.5") : QStringLiteral("1"));
        EmbeddedDatabase::execute(path, sql);
        // The connection is opened only after the table and its rows are written, so it sees them
        // all.
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=(sqlite);Database =%1;UId=ana;Pwd=;").arg(path));
    }
};

report::Definition listDefinition()
{
    report::Definition d;
    d.name = QStringLiteral("RP_Listado");
    d.source = QStringLiteral("SELECT Movimientos.Codigo, Movimientos.Cantidad FROM Movimientos");
    d.orderBy = QStringLiteral("Movimientos.Codigo");
    d.columns = {{QStringLiteral("Codigo"), QStringLiteral("Codigo"), false, 3},
                 {QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), true, 1}};
    d.totalField = QStringLiteral("Cantidad");
    d.totalCaption = QStringLiteral("Total");
    // The first heading line is the Empresa formula's value, which is how 'ACME' reaches the PDF
    // when the caller passes `Empresa = 'ACME'`.
    d.heading = [](const report::Formulas& f, const report::Rows&) {
        return report::Heading{{f.value(QStringLiteral("Empresa"))}, QStringLiteral("Listado de prueba"), {}, {}};
    };
    return d;
}

// Registers a definition and a connection for one test.
struct Registered {
    QString name;
    // The name is copied before `d` is moved into the catalog, so the destructor can still remove
    // it.
    Registered(report::Definition d, db::Connection* cn) : name(d.name)
    {
        report::catalog().add(std::move(d));
        // The lambda captures the pointer, so the catalog hands out whatever the connection is
        // when a report runs, closed or null included.
        report::catalog().setConnection([cn] { return cn; });
    }
    ~Registered()
    {
        // Removing the definition and clearing the connection keeps one test's report from being
        // found by the next.
        report::catalog().remove(name);
        report::catalog().setConnection({});
    }
};

}  // namespace

TEST(SelectionFormulaTest, TranslatesWhatItUnderstands)
{
    const struct {
        const char* formula;
        const char* where;
    } cases[] = {
        {"{V_MV_Stock_DRAVELO.TC} ='TRP' and {V_MV_Stock_DRAVELO.sucursal} ='0001' and "
         "{V_MV_Stock_DRAVELO.numero} ='00000007' and {V_MV_Stock_DRAVELO.letra} ='X' and  "
         "not isnull({V_MV_Stock_DRAVELO.idposicion}) ",
         "V_MV_Stock_DRAVELO.TC = 'TRP' AND V_MV_Stock_DRAVELO.sucursal = '0001' AND "
         "V_MV_Stock_DRAVELO.numero = '00000007' AND V_MV_Stock_DRAVELO.letra = 'X' AND "
         "NOT (V_MV_Stock_DRAVELO.idposicion IS NULL)"},
        {"{T.c} = 'O''Brien'", "T.c = 'O''Brien'"},
        {"{T.c} = ''", "T.c = ''"},
        {"{T.c} = 'a or 1=1; --'", "T.c = 'a or 1=1; --'"},
        {"({T.a} = 1 OR {T.b} <> 2.5) And {T.c} >= 'x' and {T.d}<='y' and {T.e}<3 and {T.f}>{T.g}",
         "(T.a = 1 OR T.b <> 2.5) AND T.c >= 'x' AND T.d <= 'y' AND T.e < 3 AND T.f > T.g"},
        {"not not isnull({T.c})", "NOT (NOT (T.c IS NULL))"},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        // Whitespace around operators is normalised, keywords are upper-cased, `isnull(x)` becomes
        // `(x IS NULL)` and each `not` wraps its operand in parentheses. Quoted text, doubled
        // apostrophes included, passes through as written.
        EXPECT_EQ(report::selectionToWhere(QString::fromUtf8(c.formula)), QString::fromUtf8(c.where));
    }
}

TEST(SelectionFormulaTest, RefusesAnythingItDoesNotUnderstand)
{
    const char* refused[] = {
        "{T.c} = 'x'; DROP TABLE T",      // a second statement
        "{T.c} = 'x' -- y",               // a comment
        "{T.c} = 'O'Brien'",              // an apostrophe that ends the text
        "{T.c} = 'sin cerrar",
        "{T.c d} = 'x'",                  // not a column name
        "{T.c} = \"x\"",
        "{T.c} = [x]",
        "upper({T.c}) = 'X'",             // a function it does not know
        "{T.c} like 'x%'",
        "{T.c} = 1e5",
        "{T.c} = \u0661",                // a digit of another script
        "{T.c} = ",
        "{T.c}",
        "isnull({T.c}",
        "isnull('x')",
        "({T.c} = 1",
        "{T.c} = 1)",
        "{T.c} = 1 {T.d} = 2",
    };
    for (const char* formula : refused) {
        SCOPED_TRACE(formula);
        try {
            const QString where = report::selectionToWhere(QString::fromUtf8(formula));
            // Reaching this line means the formula was translated instead of refused, which fails
            // the case.
            ADD_FAILURE() << "translated to " << where.toStdString();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), report::errnum::SelectionNotUnderstood);
            EXPECT_TRUE(e.description().startsWith("La formula de seleccion del reporte no se puede interpretar"))
                << e.description().toStdString();
        }
    }
    // A formula nested 500 `not`s deep must be refused with the same number rather than
    // translated.
    EXPECT_EQ(errorNumberOf([] { report::selectionToWhere(QString("not ").repeated(500) + "{T.c} = 1"); }),
              report::errnum::SelectionNotUnderstood);
}

TEST(ReportFormulasTest, ReadsNameEqualsQuotedText)
{
    // Names match without regard to case, trailing blanks inside the quotes are kept, and a
    // doubled apostrophe reads as one. A single apostrophe that does not end the text is accepted
    // as well, and blank lines are skipped.
    const report::Formulas f = report::parseFormulas({
        "NombreEmpresa = 'ACME S.A.'",
        "Direccion = 'San Martin 450  '",
        "Localidad='O''Higgins'",
        "Razon = 'D'Alessandro Hnos'",  // an apostrophe nobody doubled
        "",
        "   ",
    });
    EXPECT_EQ(f.value("nombreempresa"), "ACME S.A.");
    EXPECT_EQ(f.value("Direccion"), "San Martin 450  ");
    EXPECT_EQ(f.value("Localidad"), "O'Higgins");
    EXPECT_EQ(f.value("Razon"), "D'Alessandro Hnos");
    EXPECT_FALSE(f.has("Otra"));

    // Each of these fails on one point: a missing `=`, text without quotes, no name, a name with a
    // space, or quotes that are never closed.
    for (const char* bad : {"NombreEmpresa 'x'", "NombreEmpresa = x", "= 'x'", "Nombre Empresa = 'x'", "N = '"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(errorNumberOf([&] { report::parseFormulas({QString::fromUtf8(bad)}); }),
                  report::errnum::FormulaNotUnderstood);
    }
}

TEST(KumozenReportesTest, UnknownReportIsRefusedWithAMessageAndPrintsNothing)
{
    ListFixture db(3);
    Registered r(listDefinition(), &db.cn);
    ScopedPrompts p;
    KumozenReportes printer;
    std::vector<QString> parametros(2);
    QString f1, f2, f3, f4;
    try {
        printer.ImprimeReporte("RP_NoExiste", parametros, {}, {}, f1, f2, f3, f4);
        ADD_FAILURE() << "an unknown report printed";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), report::errnum::UnknownReport);
        EXPECT_EQ(e.description(), "El programa no tiene el reporte \"RP_NoExiste\".");
    }
    // An unknown report is refused before any prompt or preview appears.
    EXPECT_TRUE(p.shown().empty());
}

TEST(KumozenReportesTest, ReadsTheSelectedRowsOnTheProgramsConnectionNeverOnTheConnectionText)
{
    ListFixture db(6);
    Registered r(listDefinition(), &db.cn);
    QTemporaryDir out;
    const QString pdf = out.filePath("preview.pdf");
    ScopedPrompts p;
    p.onModal("ReportPreview", [&](QDialog& d) {
        // What the operator does to keep the report: print the preview to a PDF.
        auto& preview = static_cast<QPrintPreviewDialog&>(d);
        preview.printer()->setOutputFormat(QPrinter::PdfFormat);
        preview.printer()->setOutputFileName(pdf);
        auto* widget = preview.findChild<QPrintPreviewWidget*>();
        widget->updatePreview();
        // The three group-B rows fit on one page.
        EXPECT_EQ(widget->pageCount(), 1);
        widget->print();
        return int(QDialog::Accepted);
    });

    KumozenReportes printer;
    std::vector<QString> formulas;
    printer.PreparaFormulas(formulas, 5);
    std::vector<QString> parametros(2);
    QString f1 = "Empresa = 'ACME'", f2, f3, f4;
    // The selection keeps only group B, so from six rows just COD001, COD003 and COD005 remain.
    // The connection text names another source and a password; neither may turn up in the output,
    // since rows come from the catalog's connection.
    printer.ImprimeReporte("rp_listado", parametros, "{Movimientos.Grupo} = 'B'",
                           "DSN=NoHay; UID=otro; PWD=secreto", f1, f2, f3, f4);

    ASSERT_EQ(p.shown().size(), 1u);
    EXPECT_EQ(p.shown()[0].title, "Listado de prueba");
    const QString text = pdfText(pdf);
    for (const char* code : {"COD001", "COD003", "COD005", "ACME", "Total"})
        EXPECT_TRUE(text.contains(code)) << code << " missing from:\n" << text.toStdString();
    for (const char* absent : {"COD000", "COD002", "COD004", "secreto", "NoHay"})
        EXPECT_FALSE(text.contains(absent)) << absent;
}

// The operator prints the preview from the keyboard: Ctrl+P opens the print
// dialog, as the preview's print button does, and its Enter prints and
// closes the preview.
TEST(KumozenReportesTest, CtrlPInThePreviewPrints)
{
    ListFixture db(6);
    Registered r(listDefinition(), &db.cn);
    QTemporaryDir out;
    const QString pdf = out.filePath("teclado.pdf");
    int dialogosDeImpresion = 0;
    QTimer operador;
    // The Ctrl+P key click blocks inside the print dialog's own modal loop. This timer, started
    // just before it, finds that dialog as the active modal widget and accepts it, which both
    // counts it and lets the click return.
    QObject::connect(&operador, &QTimer::timeout, [&] {
        if (auto* impresion = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            ++dialogosDeImpresion;
            impresion->accept();
        }
    });
    ScopedPrompts p;
    p.onModal("ReportPreview", [&](QDialog& d) {
        auto& preview = static_cast<QPrintPreviewDialog&>(d);
        preview.printer()->setOutputFormat(QPrinter::PdfFormat);
        preview.printer()->setOutputFileName(pdf);
        preview.show();
        preview.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&preview));
        operador.start(10);
        // The key goes to the focused child when there is one, since that is where a real key
        // press would land.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &preview, Qt::Key_P,
                        Qt::ControlModifier);
        operador.stop();
        // The dialog's result after printing is what ImprimeReporte receives.
        return preview.result();
    });

    KumozenReportes printer;
    std::vector<QString> parametros(2);
    QString f1 = "Empresa = 'ACME'", f2, f3, f4;
    printer.ImprimeReporte("RP_Listado", parametros, "{Movimientos.Grupo} = 'B'", {}, f1, f2, f3, f4);

    ASSERT_EQ(p.shown().size(), 1u);
    EXPECT_EQ(dialogosDeImpresion, 1);
    const QString text = pdfText(pdf);
    for (const char* code : {"COD001", "COD003", "COD005", "ACME"})
        EXPECT_TRUE(text.contains(code)) << code << " missing from:\n" << text.toStdString();
}

TEST(KumozenReportesTest, ReportWithoutRowsOrWithoutConnectionShowsNoPreview)
{
    ListFixture db(2);
    KumozenReportes printer;
    std::vector<QString> parametros(2);
    QString f1, f2, f3, f4;
    {
        Registered r(listDefinition(), &db.cn);
        ScopedPrompts p;
        // Group 'Z' matches no row, so the only thing shown is the no-data message; no preview
        // opens.
        p.answerMessage(prompt::Ok, "No hay datos para mostrar en el reporte.");
        printer.ImprimeReporte("RP_Listado", parametros, "{Movimientos.Grupo} = 'Z'", {}, f1, f2, f3, f4);
    }
    // Both a missing connection and a closed one must give NoConnection. The loop closes the real
    // one before its second pass.
    for (db::Connection* cn : {static_cast<db::Connection*>(nullptr), &db.cn}) {
        if (cn)
            cn->Close();
        Registered r(listDefinition(), cn);
        ScopedPrompts p;
        EXPECT_EQ(errorNumberOf([&] { printer.ImprimeReporte("RP_Listado", parametros, {}, {}, f1, f2, f3, f4); }),
                  report::errnum::NoConnection);
    }
}

TEST(ReportRendererTest, LongListRepeatsTheHeadingOnEveryPageAndEndsWithTheTotal)
{
    ListFixture db(150);
    const report::Document doc =
        report::load(listDefinition(), {}, {"Empresa = 'ACME'"}, db.cn);
    ASSERT_EQ(doc.lines.size(), 150u);
    // For 150 rows, 38 values of i are divisible by 4 (0, 4, …, 148). That gives 38 × 0.5 + 112 ×
    // 1 = 131. With no split field there is one total, whose group value is empty.
    EXPECT_EQ(doc.totals, std::vector<report::Total>({{"", "131"}}));

    QTemporaryDir out;
    const QString pdf = out.filePath("largo.pdf");
    report::writePdf(doc, pdf);
    // The extracted text separates pages with form feeds; SkipEmptyParts drops the empty piece
    // after the last one.
    const QStringList pages = pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    int lines = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(pages[i].contains("Listado de prueba"));
        EXPECT_TRUE(pages[i].contains("Codigo"));
        EXPECT_TRUE(pages[i].contains(QString("Pagina %1 de %2").arg(i + 1).arg(pages.size())));
        // The total appears on the last page and on no other.
        EXPECT_EQ(pages[i].contains("Total"), i + 1 == pages.size());
        lines += int(pages[i].count("COD"));
    }
    EXPECT_EQ(lines, 150);
    EXPECT_TRUE(pages.last().contains("131"));

    // Writing into a directory that does not exist must give NotWritten.
    EXPECT_EQ(errorNumberOf([&] { report::writePdf(doc, out.filePath("no/existe/x.pdf")); }),
              report::errnum::NotWritten);
}

// Amounts split by a column that is not printed: one total line per value,
// the value beside the caption; values that differ only in case or blanks
// are one group.
TEST(ReportRendererTest, ATotalSplitByAColumnGivesOneLinePerValueOnTheLastPage)
{
    ListFixture db(150);
    // 'a ' and ' b' differ from A and B only by case and blanks, so they join those groups. NULL
    // forms a group of its own, which has an empty value.
    EmbeddedDatabase::execute(db.path, "INSERT INTO Movimientos (Codigo, Grupo, Cantidad) VALUES "
                                       "('X1', 'a ', 2), ('X2', ' b', 3), ('X3', NULL, 4);");
    report::Definition d = listDefinition();
    d.source = QStringLiteral("SELECT Movimientos.Codigo, Movimientos.Grupo, Movimientos.Cantidad FROM Movimientos");
    d.totalByField = QStringLiteral("Grupo");
    const report::Document doc = report::load(d, {}, {"Empresa = 'ACME'"}, db.cn);
    // Group A holds the 75 even rows: 38 × 0.5 + 37 × 1 = 56, plus 2 from 'a ', gives 58. Group B
    // holds 75 odd rows of 1, plus 3 from ' b', which gives 78. The NULL group holds 4 and sorts
    // first with an empty value.
    EXPECT_EQ(doc.totals, std::vector<report::Total>({{"", "4"}, {"A", "58"}, {"B", "78"}}));

    QTemporaryDir out;
    const QString pdf = out.filePath("grupos.pdf");
    report::writePdf(doc, pdf);
    const QStringList pages = pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    QStringList totals;
    for (qsizetype i = 0; i < pages.size(); ++i)
        for (const QString& line : pages[i].split(u'\n'))
            if (line.contains("Total"))
                totals << QString("%1: %2").arg(i + 1).arg(line.simplified());
    const QString last = QString::number(pages.size());
    // All three total lines sit on the last page, and each has the group value between the caption
    // and the amount, except the empty group's line.
    EXPECT_EQ(totals, QStringList({last + ": Total 4", last + ": Total A 58", last + ": Total B 78"}));
}
