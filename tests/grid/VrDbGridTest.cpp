/*
 * Tests VrDbGrid, a grid that shows a query a page at a time, against a small database built for
 * each test from a script. Host builds that database and points the grid at it, keyed and paged by
 * the id column. It also records every page number the grid raises through CargarPagina. The tests
 * drive the grid's own click and key handlers, then read back the flex grid's cells, the page list
 * and the page label. ScopedPrompts scripts and records the boxes the grid shows,
 * RecordingConnection captures the statements it sends, and the last test runs one road twice,
 * once through ServidorOracle, comparing every page.
 */
#include "grid/FrmCampos.h"
#include "grid/VrDbGrid.h"
#include "platform/FlexGrid.h"
#include "platform/Keys.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"
#include "platform/TextBox.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/RecordingConnection.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/ServidorOracle.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QListWidget>
#include <QSet>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Eleven columns, the last of them the key id. In the grid, column 0 holds the row's ordinal,
// columns 1 to 11 hold the query's columns in this order, and column 12 holds the hidden key. That
// is why the tests read ids from column 11 and find Transferir in column 8. Only lines of depot '
// 1' with a positive quantity pass the where clause.
const QString kDepotQuery = QStringLiteral(
    "SELECT IdArticulo,Descripcion,NroLote,idDeposito,idPosicion,idUnidadARTICULO,Cantidad,CantidadATransferir as "
    "Transferir, Cantidades, Posiciones,id from Stk_Dravelo_Sin_Asignar where iddeposito='   1' and Cantidad > 0");

// Rows of the test's own in place of the schema's view of the same name.
const QString kStockTable = QStringLiteral(
    "DROP VIEW Stk_Dravelo_Sin_Asignar;\n"
    "CREATE TABLE Stk_Dravelo_Sin_Asignar(IdArticulo TEXT COLLATE NOCASE, Descripcion TEXT COLLATE NOCASE, "
    "NroLote TEXT COLLATE NOCASE, idDeposito TEXT COLLATE NOCASE, idPosicion TEXT COLLATE NOCASE, "
    "idUnidadARTICULO TEXT COLLATE NOCASE, Cantidad NUMERIC, CantidadATransferir NUMERIC, Cantidades TEXT, "
    "Posiciones TEXT, id INTEGER NOT NULL UNIQUE);\n");

// `count` lines of depot 1, three lots to an article, so the article code
// repeats across page boundaries; their ids are unique but stored out of
// order. Two lines of depot 2 and one without quantity stay out of the query.
QString stockLines(int count, const QString& description = QStringLiteral("TORNILLO"))
{
    // The script begins by swapping the view for the table, so the inserts that follow land in
    // rows the test controls.
    QString sql = kStockTable;
    // The article code is ART with id modulo 4 in three digits, right-justified to 25 characters;
    // the lot is L with the id; the id is also the row's key. For id 105 that gives ART001 and lot
    // L105. The two-argument arg fills %1 and %2, and each later arg fills the lowest marker left,
    // so %3 to %6 take id, depot, quantity and id in that order.
    auto line = [&](int id, const QString& depot, int quantity, const QString& desc) {
        sql += QStringLiteral("INSERT INTO Stk_Dravelo_Sin_Asignar VALUES ('%1', '%2', 'L%3', '%4', '', '  UN', %5, 0, "
                              "'', '', %6);\n")
                   .arg(QStringLiteral("ART%1").arg(id % 4, 3, 10, QLatin1Char('0')).rightJustified(25), desc)
                   .arg(id)
                   .arg(depot)
                   .arg(quantity)
                   .arg(id);
    };
    for (int parity : {0, 1})
        for (int i = parity; i < count; i += 2)
            line(100 + i, QStringLiteral("   1"), 10 + i, description);
    // Ids 1 to 3 lie below the depot lines' 100s, so they never clash with them. The first two
    // fail the depot test and the third fails the quantity test.
    line(1, QStringLiteral("   2"), 5, description);
    line(2, QStringLiteral("   2"), 5, description);
    line(3, QStringLiteral("   1"), 0, description);
    return sql;
}

// The start-up form's grid on a fresh database: paged by the row id, with
// the page loads it raised.
struct Host {
    // Declared before grid, so it is built first and the constructor body runs with the fixture
    // already in place.
    TestDatabase db;
    VrDbGrid grid;
    // Each page number CargarPagina raised, in order; tests compare it to tell which moves loaded
    // a page and which did not.
    QList<int> loads;

    explicit Host(const QString& fixture, int pageSize = 5) : db(fixture)
    {
        grid.setObjectName(QStringLiteral("VrDbGrid1"));
        grid.setPrimaryKey(QStringLiteral("id"));
        grid.setPageSize(pageSize);
        // Connected before any load, so the first page that LoadVrDBGrid loads is recorded too.
        QObject::connect(&grid, &VrDbGrid::CargarPagina, [this](int page) { loads << page; });
        grid.setConString(ObjDB().gCnn().ConnectionString());
        grid.setSql(kDepotQuery);
        grid.setOcultarOrdenar(false);
    }

    // Reads from row 1, past the captions. A page with no rows still has one empty row, so it
    // yields a list holding one empty string.
    QStringList column(int c) const
    {
        QStringList cells;
        for (int r = 1; r < grid.MsFlexGrid->Rows(); ++r)
            cells << grid.MsFlexGrid->TextMatrix(r, c);
        return cells;
    }
    // The items of the page-selection combo, one per page of the last count.
    QStringList pageList() const
    {
        auto* combo = grid.findChild<QComboBox*>("cboPagSelect");
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    QString label() const { return grid.findChild<QLabel*>("lblPaginas")->text(); }
    // The ids of every page, walked with the next-page button.
    QStringList everyPage()
    {
        // Goes back to the first page first, so the walk covers every page whatever page was
        // shown; it then turns pages until the current one is the last.
        grid.cmdPrimero_Click();
        QStringList ids = column(11);
        while (grid.PaginaActual() < grid.UltimaPagina()) {
            grid.cmdSiguiente_Click();
            ids << column(11);
        }
        return ids;
    }
};

// Both ends are included: range(1, 5) gives "1" to "5" as text, the form the grid's cells have.
QStringList range(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

}  // namespace

// Twelve rows at 5 per page make ceil(12 / 5) = 3 pages of 5, 5 and 2 rows. A row's ordinal runs
// on across pages as (page - 1) * 5 + row, so page 2 shows 6 to 10 and page 3 shows 11 and 12.
TEST(VrDbGridTest, TwelveRowsAtFivePerPageMakeThreePagesNumberedToTwelve)
{
    Host host(stockLines(12));
    host.grid.LoadVrDBGrid();
    EXPECT_TRUE(host.grid.isEnabled());
    EXPECT_EQ(host.pageList(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(host.label(), "        Página        1 de 3");
    EXPECT_EQ(host.loads, QList<int>({1}));
    // One caption row and five data rows.
    EXPECT_EQ(host.grid.MsFlexGrid->Rows(), 6);
    EXPECT_EQ(host.grid.MsFlexGrid->Cols(), 13) << "ordinal, eleven columns, the key";
    EXPECT_EQ(host.grid.MsFlexGrid->TextMatrix(0, 8), "Transferir");
    EXPECT_EQ(host.column(0), range(1, 5));
    // Ids come in key order, though the rows were stored with even ids first.
    EXPECT_EQ(host.column(11), QStringList({"100", "101", "102", "103", "104"}));
    EXPECT_EQ(host.grid.MsFlexGrid->ColWidth(12), 0) << "the key is hidden";

    host.grid.cmdSiguiente_Click();
    EXPECT_EQ(host.column(0), range(6, 10));
    host.grid.cmdUltimo_Click();
    EXPECT_EQ(host.label(), "        Página        3 de 3");
    EXPECT_EQ(host.column(0), QStringList({"11", "12"}));
    EXPECT_EQ(host.column(11), QStringList({"110", "111"}));
    // The next-page button loaded page 2 and the last-page button loaded page 3, each once.
    EXPECT_EQ(host.loads, QList<int>({1, 2, 3}));
    // After the page turn the row cursor is back on the first data row.
    EXPECT_EQ(host.grid.MsFlexGrid->Row(), 1);
}

// A description of more than nineteen characters, in a proportional font:
// the count of characters makes the column narrower than the text. Every
// column shows its widest text and its caption whole, and is never narrower
// than the width its count of characters gives.
TEST(VrDbGridTest, ColumnsShowTheirWidestTextAndCaptionWhole)
{
    // Forty-one characters, well over nineteen, so this column is the case where a width by
    // character count falls short of the text.
    Host host(stockLines(3, QStringLiteral("TUERCA HEXAGONAL 3/8 ZINCADA CON ARANDELA")));
    host.grid.LoadVrDBGrid();
    const FlexGrid* g = host.grid.MsFlexGrid;
    const QFontMetrics metrics(host.grid.font());
    // Skips the ordinal column 0 and the last column, the hidden key of width 0.
    for (int c = 1; c <= g->Cols() - 2; ++c) {
        qsizetype longest = 0;
        for (int r = 0; r < g->Rows(); ++r) {
            EXPECT_GE(g->ColWidth(c), g->fittingWidth(g->TextMatrix(r, c)))
                << "column " << g->TextMatrix(0, c).toStdString() << " cuts " << g->TextMatrix(r, c).toStdString();
            longest = std::max(longest, g->TextMatrix(r, c).size());
        }
        // The width in twips of `longest` X characters in the grid's font. A column whose longest
        // text has more than 19 characters may fall up to 500 twips below it; any other column
        // must exceed it by 500. For the 41-character description the bound is byCount - 500.
        const int byCount = twips::fromPixels(metrics.horizontalAdvance(QString(longest, 'X')));
        EXPECT_GE(g->ColWidth(c), longest > 19 ? byCount - 500 : byCount + 500) << g->TextMatrix(0, c).toStdString();
    }
}

TEST(VrDbGridTest, EveryRowIsOnExactlyOnePageInAnyOrder)
{
    // Every line has the same description: ordered by it, the whole query is
    // one tie, and the pages are still cut by the key.
    Host host(stockLines(17));
    host.grid.LoadVrDBGrid();
    QStringList ids = host.everyPage();
    // The ids all have three digits, so sorting them as text gives numeric order and the list can
    // be compared with range(100, 116).
    ids.sort();
    // Seventeen ids from 100 to 116, each once: no row is lost or repeated at a page boundary.
    EXPECT_EQ(ids, range(100, 116));

    // Column 2 is Descripcion; the order image orders by the current column.
    host.grid.MsFlexGrid->setCol(2);
    host.grid.ImgOrdenDesc_Click();
    EXPECT_EQ(host.grid.OrderBy(), " Order by [Descripcion] Desc ");
    QStringList ordered = host.everyPage();
    ordered.sort();
    EXPECT_EQ(ordered, range(100, 116));
}

// A move by one page reads on from the page shown; it must find the rows
// that choosing the page from the list finds.
TEST(VrDbGridTest, PagesTurnedOneByOneHoldTheRowsOfThePagesChosenFromTheList)
{
    // Seventeen rows at 5 per page give four pages of 5, 5, 5 and 2, the last holding the two
    // highest ids.
    Host host(stockLines(17));
    host.grid.LoadVrDBGrid();
    auto* combo = host.grid.findChild<QComboBox*>("cboPagSelect");
    QMap<int, QStringList> chosen;
    for (int page : {2, 4, 1, 3}) {  // never one page from the one shown
        // The combo's index is the page number minus one.
        combo->setCurrentIndex(page - 1);
        host.grid.cboPagSelect_Click();
        chosen[page] = host.column(11);
    }
    QMap<int, QStringList> forward;
    host.grid.cmdPrimero_Click();
    forward[1] = host.column(11);
    for (int page = 2; page <= 4; ++page) {
        host.grid.cmdSiguiente_Click();
        forward[page] = host.column(11);
    }
    QMap<int, QStringList> back;
    // The forward walk ends on page 4, so that page is where the backward walk starts.
    back[4] = forward[4];
    for (int page = 3; page >= 1; --page) {
        host.grid.cmdAnterior_Click();
        back[page] = host.column(11);
    }
    EXPECT_EQ(forward, chosen);
    EXPECT_EQ(back, chosen);
    EXPECT_EQ(chosen[4], QStringList({"115", "116"}));
}

TEST(VrDbGridTest, ThePageStatementIsTheOneTheEngineBuilds)
{
    // The recording connection is installed in ObjDB, so the grid's statements are captured and
    // answered by rowsFor rather than by a database.
    RecordingConnection* cn = RecordingConnection::installInObjDB();
    cn->Open(QStringLiteral("(grabando)"));
    // Every statement gets one integer column named COLUMNA. Only the count gets a row, 20, so the
    // probe gives the page statement its column name and the count is 20.
    cn->rowsFor = [](const QString& source) {
        auto rows = std::make_unique<db::RowSet>();
        rows->columns.push_back({QStringLiteral("COLUMNA"), db::type::Integer, 4, false});
        if (source.startsWith("SELECT COUNT(*)"))
            rows->addInteger(20);
        return rows;
    };
    ObjDB().gOpenFlag = true;
    VrDbGrid grid;
    grid.setPrimaryKey(QStringLiteral("id"));
    grid.setPageSize(15);
    grid.setSql(kDepotQuery);
    grid.LoadVrDBGrid();
    // Three statements: the probe for the columns, the count, and the first page.
    ASSERT_EQ(cn->read.size(), 3);
    // mid(7) drops the leading "SELECT " of seven characters, so the probe is the query with TOP 1
    // after SELECT.
    EXPECT_EQ(cn->read[0], "SELECT TOP 1 " + kDepotQuery.mid(7) + "  ") << "the probe";
    EXPECT_EQ(cn->read[1], "SELECT COUNT(*) from Stk_Dravelo_Sin_Asignar where iddeposito='   1' and Cantidad > 0  ");
    // For page 1 the inner TOP 0 excludes no ids, so the page is the first 15 ids that pass the
    // query's where. The outer select takes the probe's column and the key from them, ordered by
    // the key.
    EXPECT_EQ(cn->read[2],
              "SELECT  [COLUMNA], id  FROM (SELECT TOP 15 *  FROM Stk_Dravelo_Sin_Asignar WHERE id NOT IN (SELECT TOP 0 "
              "id FROM Stk_Dravelo_Sin_Asignar where iddeposito='   1' and Cantidad > 0    Order by id )  and "
              "iddeposito='   1' and Cantidad > 0    Order by id ) AS Paginacion where iddeposito='   1' and Cantidad > 0 "
              "   Order by Paginacion.id ");
    // Lets go of ObjDB, which now holds the recording connection.
    releaseObjDB();
}

TEST(VrDbGridTest, AnEmptyResultShowsOneEmptyPage)
{
    // The table alone, with no rows.
    Host host(kStockTable);
    host.grid.LoadVrDBGrid();
    EXPECT_EQ(host.label(), "        Página        1 de 1");
    EXPECT_EQ(host.pageList(), QStringList({"1"}));
    EXPECT_EQ(host.grid.PaginaActual(), 1);
    EXPECT_EQ(host.grid.UltimaPagina(), 1);
    // Captions plus one empty row.
    EXPECT_EQ(host.grid.MsFlexGrid->Rows(), 2);
    EXPECT_EQ(host.grid.MsFlexGrid->TextMatrix(0, 1), "IdArticulo");
    EXPECT_EQ(host.grid.MsFlexGrid->TextMatrix(1, 1), "");
    EXPECT_EQ(host.loads, QList<int>({1}));
}

TEST(VrDbGridTest, ASearchThatFindsNothingShowsNoRowsAndIsDropped)
{
    ScopedPrompts prompts;
    Host host(stockLines(12));
    host.grid.LoadVrDBGrid();
    // NADA matches no row.
    host.grid.findChild<QLineEdit*>("txtBuscar")->setText("NADA");
    host.grid.Buscar();
    EXPECT_EQ(host.label(), "        Página        1 de 1");
    EXPECT_EQ(host.column(11), QStringList({""})) << "not the first page of the unfiltered query";
    // A search that found nothing is not kept as the grid's filter.
    EXPECT_TRUE(host.grid.query().searchFilter.isEmpty());
    EXPECT_EQ(host.grid.findChild<QLineEdit*>("txtBuscar")->text(), "NADA") << "what found nothing";

    // ACTUALIZAR reloads without it: the whole query's three pages again.
    host.grid.Toolbar1_ButtonClick("ACTUALIZAR");
    EXPECT_EQ(host.label(), "        Página        1 de 3");
}

TEST(VrDbGridTest, NavigationLoadsOnlyWhenThePageChanges)
{
    Host host(stockLines(12));
    host.grid.LoadVrDBGrid();
    // Already on page 1, so first and previous ask for nothing.
    host.grid.cmdPrimero_Click();
    host.grid.cmdAnterior_Click();
    EXPECT_EQ(host.loads, QList<int>({1})) << "nothing on the first page";
    host.grid.cmdUltimo_Click();
    // Last loaded page 3; next and last on page 3 do not load again.
    host.grid.cmdSiguiente_Click();
    host.grid.cmdUltimo_Click();
    EXPECT_EQ(host.loads, QList<int>({1, 3})) << "nothing more on the last page";
    host.grid.cmdAnterior_Click();
    host.grid.cmdPrimero_Click();
    // Previous from page 3 loads page 2, and first loads page 1.
    EXPECT_EQ(host.loads, QList<int>({1, 3, 2, 1}));
    EXPECT_EQ(host.label(), "        Página        1 de 3");
}

TEST(VrDbGridTest, PagingKeysTurnPagesUnlessTheHostStopsThem)
{
    Host host(stockLines(12));
    bool stopPageDown = false;
    // The handler gets the key code by reference; setting it to 0 before the grid acts swallows
    // the key.
    QObject::connect(&host.grid, &VrDbGrid::MSFlexGridKeyDown, [&](int& code, int) {
        if (stopPageDown && code == keys::PageDown)
            code = 0;
    });
    host.grid.LoadVrDBGrid();
    QTableView* view = host.grid.MsFlexGrid->view();

    stopPageDown = true;
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(host.grid.PaginaActual(), 1);
    stopPageDown = false;
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(host.grid.PaginaActual(), 2);

    // Row 5 is the last row of a full page of five.
    host.grid.MsFlexGrid->setRow(5);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(host.grid.PaginaActual(), 2) << "the first Down on the last row only counts";
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(host.grid.PaginaActual(), 2) << "an Up in between starts the count again";
    EXPECT_EQ(host.grid.MsFlexGrid->Row(), 5);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(host.grid.PaginaActual(), 3);
    EXPECT_EQ(host.grid.MsFlexGrid->Row(), 1);

    // On page 3 the cursor is on row 1. The first Up there only counts, as the first Down did on
    // the last row, and the second turns back to page 2.
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(host.grid.PaginaActual(), 2);
}

TEST(VrDbGridTest, ThePageSizeStaysBetweenOneAndTwoThousand)
{
    ScopedPrompts prompts;
    Host host(stockLines(12));
    host.grid.LoadVrDBGrid();
    // The page-size combo shows the Host's 5.
    auto* sizes = host.grid.findChild<QComboBox*>("CboRegistros");
    EXPECT_EQ(sizes->currentText(), "5");

    // Each case holds the text typed, the page size the grid keeps, and the message it shows,
    // empty when none. Out-of-range texts are clamped: 0 and the empty text to 1, and 2500 to
    // 2000.
    const struct {
        QString typed;
        int pageSize;
        QString message;
    } cases[] = {
        {"0", 1, "El tamaño de la página en registos no puede ser menor a 1 por página."},
        {"", 1, "El tamaño de la página en registos no puede ser menor a 1 por página."},
        {"2500", 2000, "El tamaño de la página en registros no puede superar los 2000 por página."},
        {"25", 25, ""},
    };
    for (const auto& c : cases) {
        // An answer is queued only where a message is due, so pending() back at 0 shows the queued
        // answer was used.
        if (!c.message.isEmpty())
            prompts.answerMessage(prompt::Ok, c.message);
        sizes->setEditText(c.typed);
        // CboRegistros_KeyDown takes the key code by reference, so it needs a variable.
        int enter = keys::Enter;
        host.grid.CboRegistros_KeyDown(enter, 0);
        EXPECT_EQ(host.grid.PageSize(), c.pageSize) << c.typed.toStdString();
        EXPECT_EQ(prompts.pending(), 0) << c.typed.toStdString();
    }
    // Three clamped cases give three messages; the valid 25 shows none.
    EXPECT_EQ(prompts.shown().size(), 3u);
    EXPECT_EQ(prompts.shown()[0].title, "Aviso al Usuario");

    sizes->setEditText("");
    sizes->lineEdit()->setFocus();
    // "1a.2" keeps only its digits, "12".
    QTest::keyClicks(sizes->lineEdit(), "1a.2");
    QTest::keyClick(sizes->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(sizes->currentText(), "12") << "digits only; Backspace is not typed either";
}

TEST(VrDbGridTest, AnotherPageSizeRecountsNothingAndKeepsTheCurrentPageInRange)
{
    Host host(stockLines(12));
    host.grid.LoadVrDBGrid();
    // Page 3 of 3 before the change.
    host.grid.cmdUltimo_Click();
    // A line added behind the grid's back: the kept count does not see it.
    host.db.execute("INSERT INTO Stk_Dravelo_Sin_Asignar VALUES ('X', 'X', '', '   1', '', '', 1, 0, '', '', 999);");
    auto* sizes = host.grid.findChild<QComboBox*>("CboRegistros");
    // Ten per page over the kept count of 12 gives ceil(12 / 10) = 2 pages. Page 3 no longer
    // exists, so the grid moves to page 2.
    sizes->setCurrentIndex(sizes->findText("10"));
    host.grid.CboRegistros_Click();
    EXPECT_EQ(host.pageList(), QStringList({"1", "2"}));
    EXPECT_EQ(host.label(), "        Página        2 de 2");
    // The page's rows are read afresh: rows 11 and 12 plus the added line, ordinal 13, though the
    // count still says 12.
    EXPECT_EQ(host.column(0), QStringList({"11", "12", "13"}));

    // The host's reload after it changed the data keeps the count too.
    host.grid.CargarPaginas();
    EXPECT_EQ(host.pageList(), QStringList({"1", "2"}));
}

// Saved lines leave the query: a fresh count drops the pages they held, so
// the operator is never left on a page that no longer exists.
TEST(VrDbGridTest, ARecountAfterRowsLeftTheQueryDropsTheirPages)
{
    Host host(stockLines(12));
    host.grid.LoadVrDBGrid();
    host.grid.cmdUltimo_Click();
    // Removes two rows of page 1 and both rows of page 3, leaving the eight ids 102 to 109.
    host.db.execute("DELETE FROM Stk_Dravelo_Sin_Asignar WHERE id IN (100, 101, 110, 111);");

    // Eight rows at 5 per page make two pages. The grid, left on page 3, lands on page 2, which
    // now holds 107 to 109 with ordinals 6 to 8.
    host.grid.RecuentaPaginas();
    EXPECT_EQ(host.pageList(), QStringList({"1", "2"}));
    EXPECT_EQ(host.label(), "        Página        2 de 2");
    EXPECT_EQ(host.column(11), QStringList({"107", "108", "109"}));
    EXPECT_EQ(host.column(0), QStringList({"6", "7", "8"}));

    // With every row of the query gone, one empty page remains.
    host.db.execute("DELETE FROM Stk_Dravelo_Sin_Asignar WHERE iddeposito = '   1';");
    host.grid.RecuentaPaginas();
    EXPECT_EQ(host.pageList(), QStringList({"1"}));
    EXPECT_EQ(host.label(), "        Página        1 de 1");
    EXPECT_EQ(host.column(11), QStringList({""}));
}

TEST(VrDbGridTest, SearchesNarrowOneAnotherAndCarryApostrophes)
{
    ScopedPrompts prompts;
    QString fixture = stockLines(12);
    // 'd''Arc' is SQL's doubled quote, so row 107 holds TUERCA d'Arc.
    fixture += "UPDATE Stk_Dravelo_Sin_Asignar SET Descripcion = 'ARANDELA' WHERE id IN (103, 104, 105, 106);\n"
               "UPDATE Stk_Dravelo_Sin_Asignar SET Descripcion = 'TUERCA d''Arc' WHERE id = 107;\n";
    Host host(fixture);
    host.grid.LoadVrDBGrid();
    auto* columns = host.grid.findChild<QComboBox*>("CboFiltroCampo");
    auto* text = host.grid.findChild<TextBox*>("txtBuscar");
    // Item 0 searches every column. From item 1 on, the item's index matches the grid column it
    // searches, so 2 is Descripcion and 3 is NroLote.
    EXPECT_EQ(columns->itemText(0), "Todos");
    EXPECT_EQ(columns->itemText(2), "Descripcion");

    columns->setCurrentIndex(2);
    // Lower case finds upper-case text because the column is COLLATE NOCASE.
    text->setText("arandela");
    int enter = keys::Enter;
    host.grid.txtBuscar_KeyDown(enter, 0);
    EXPECT_EQ(host.column(11), QStringList({"103", "104", "105", "106"}));
    EXPECT_EQ(text->text(), "arandela") << "the narrowed list shows what narrowed it";

    columns->setCurrentIndex(3);
    // Searched within the four ARANDELA rows, "5" in the lot leaves L105 alone.
    text->setText("5");
    host.grid.Buscar();
    EXPECT_EQ(host.column(11), QStringList({"105"})) << "lot L105 among the four";
    EXPECT_EQ(host.label(), "        Página        1 de 1");
    EXPECT_EQ(text->text(), "5");

    // ACTUALIZAR drops both searches and empties the box.
    host.grid.Toolbar1_ButtonClick("ACTUALIZAR");
    EXPECT_TRUE(text->text().isEmpty()) << "the whole list again, nothing searched";
    columns->setCurrentIndex(0);
    // A search text holding an apostrophe finds 107 and shows no box.
    text->setText("d'Arc");
    host.grid.Buscar();
    EXPECT_EQ(host.column(11), QStringList({"107"}));
    EXPECT_TRUE(prompts.shown().empty());

    // An empty box asks for the text, naming the column; the answer shows
    // in the box while it narrows the list.
    text->clear();
    prompts.answerInput("tuerca", "Campo seleccionado: Todos\r\nIngrese el texto");
    host.grid.Toolbar1_ButtonClick("BUSCAR");
    // Among the TORNILLO and ARANDELA rows, only 107 holds "tuerca".
    EXPECT_EQ(host.column(11), QStringList({"107"}));
    EXPECT_EQ(text->text(), "tuerca");

    // A fresh load of the grid drops the search and its text.
    host.grid.LoadVrDBGrid();
    EXPECT_TRUE(text->text().isEmpty());
}

// A NUL character never reaches a search statement: pasted into the search
// box it is refused there, given as the input box's answer it is refused
// before the search; one message each time, and the list stays as it was.
TEST(VrDbGridTest, ANulCharacterInTheSearchIsRefusedWithOneMessage)
{
    Host host(stockLines(12));
    host.grid.LoadVrDBGrid();
    auto* text = host.grid.findChild<TextBox*>("txtBuscar");
    // The explicit length of 9 keeps the NUL and the text after it.
    const QString conNulo = QString::fromUtf16(u"TORN\0ILLO", 9);
    const QStringList antes = host.column(11);
    {
        // Each block has its own ScopedPrompts, so each counts only its own boxes.
        ScopedPrompts prompts;
        prompts.answerMessage(prompt::Ok, "carácter nulo");
        QApplication::clipboard()->setText(conNulo);
        text->setFocus();
        text->paste();
        QApplication::processEvents();
        EXPECT_TRUE(text->text().isEmpty());
    }
    {
        ScopedPrompts prompts;
        prompts.answerInput(conNulo, "Ingrese el texto");
        prompts.answerMessage(prompt::Ok, "carácter nulo");
        int enter = keys::Enter;
        // With the box empty, Enter asks for the text; the NUL answer is then refused, two boxes
        // in all.
        host.grid.txtBuscar_KeyDown(enter, 0);
        EXPECT_EQ(prompts.shown().size(), 2u);
    }
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_EQ(host.column(11), antes);
    EXPECT_EQ(host.label(), "        Página        1 de 3");
}

TEST(VrDbGridTest, PageModeMarksTheMatchingCellsWithoutReloading)
{
    ScopedPrompts prompts;
    Host host(stockLines(12));
    host.grid.LoadVrDBGrid();
    // Menu item 1 makes the search mark matches on the page shown instead of loading a narrowed
    // query.
    host.grid.Toolbar1_ButtonMenuClick(1);
    host.grid.findChild<QComboBox*>("CboFiltroCampo")->setCurrentIndex(3);
    host.grid.findChild<TextBox*>("txtBuscar")->setText("l10");
    host.grid.Buscar();
    // No load beyond the first.
    EXPECT_EQ(host.loads, QList<int>({1}));
    FlexGrid* g = host.grid.MsFlexGrid;
    QStringList marked;
    for (int r = 1; r < g->Rows(); ++r) {
        g->setRow(r);
        g->setCol(3);
        // The marking colour. The lots of page 1, L100 to L104, all hold "l10" ignoring case.
        if (g->CellBackColor() == 0xE8E8C0u)
            marked << g->Text();
    }
    EXPECT_EQ(marked, QStringList({"L100", "L101", "L102", "L103", "L104"}));
}

TEST(VrDbGridTest, ATypedDateFindsTheRowsOfThatDay)
{
    ScopedPrompts prompts;
    // Dates are stored as text with a time. Rows 1 and 3 fall on 10 December, and row 4 falls on
    // 12 October.
    Host host("CREATE TABLE MOVIMIENTOS(ID INTEGER PRIMARY KEY, DETALLE TEXT, FECHA DATETIME);\n"
              "INSERT INTO MOVIMIENTOS VALUES (1, 'a', '2024-12-10T14:05:00');\n"
              "INSERT INTO MOVIMIENTOS VALUES (2, 'b', '2024-12-11T00:00:00');\n"
              "INSERT INTO MOVIMIENTOS VALUES (3, 'c', '2024-12-10T00:00:00');\n"
              "INSERT INTO MOVIMIENTOS VALUES (4, 'd', '2024-10-12T09:00:00');\n");
    host.grid.setPrimaryKey("ID");
    host.grid.setSql("SELECT DETALLE, FECHA, ID FROM MOVIMIENTOS");
    host.grid.LoadVrDBGrid();
    // Dates show as day/month/year, so 2024-10-12 shows as 12/10/2024.
    EXPECT_EQ(host.column(2), QStringList({"10/12/2024", "11/12/2024", "10/12/2024", "12/10/2024"}));

    auto* columns = host.grid.findChild<QComboBox*>("CboFiltroCampo");
    auto* text = host.grid.findChild<TextBox*>("txtBuscar");
    columns->setCurrentIndex(2);
    prompts.answerMessage(prompt::Ok, "Debe Ingresar un Formato de Fecha Válido.");
    // "10-12" is not a date the grid takes; the message is queued for it.
    text->setText("10-12");
    host.grid.Buscar();
    EXPECT_EQ(text->text(), "10-12") << "the text stays for the operator to mend";
    EXPECT_TRUE(host.grid.query().searchFilter.isEmpty());

    text->setText("10/12/2024");
    // Both rows of 10 December are found whatever their time, 14:05 or midnight, and 12 October is
    // not. Column 3 is ID.
    host.grid.Buscar();
    EXPECT_EQ(host.column(3), QStringList({"1", "3"}));
}

TEST(VrDbGridTest, OrderImagesOrderByTheCurrentColumnAndMarkIt)
{
    Host host(stockLines(12));
    host.grid.LoadVrDBGrid();
    // Column 7 is Cantidad.
    host.grid.MsFlexGrid->setCol(7);
    host.grid.ImgOrdenDesc_Click();
    EXPECT_EQ(host.grid.findChild<QStatusBar*>("StatusBar1")->findChild<QLabel*>("Panel1")->text(),
              " Orden:  Order by [Cantidad] Desc ");
    // Quantities are 10 + i, so in descending order the first page shows 21 down to 17.
    EXPECT_EQ(host.column(7), QStringList({"21", "20", "19", "18", "17"}));
    FlexGrid* g = host.grid.MsFlexGrid;
    // Row 0 is the caption row; the ordered column's caption carries this colour.
    g->setRow(0);
    EXPECT_EQ(g->CellBackColor(), 0xEED6EEu);

    // Back to the key order.
    host.grid.ImgOrdenN_Click();
    EXPECT_EQ(host.column(11), QStringList({"100", "101", "102", "103", "104"}));
}

// A date column is shown as day/month/year text; ordered by it, the pages
// follow the dates, not that text.
TEST(VrDbGridTest, PagesOrderedByADateFollowTheDates)
{
    // Page size 2. As text the dates read 02/01/2024, 01/02/2024, 03/01/2024 and 31/12/2023.
    // Ordered by that text, the first page would hold b and a; ordered by date it holds d and a,
    // then c and b.
    Host host(QStringLiteral(
                  "CREATE TABLE Entradas (Nombre TEXT, Fecha datetime, id INTEGER PRIMARY KEY);\n"
                  "INSERT INTO Entradas VALUES ('a', '2024-01-02T00:00:00', 1), ('b', '2024-02-01T00:00:00', 2), "
                  "('c', '2024-01-03T00:00:00', 3), ('d', '2023-12-31T00:00:00', 4);\n"),
              2);
    host.grid.setSql(QStringLiteral("SELECT Nombre, Fecha, id FROM Entradas"));
    host.grid.LoadVrDBGrid();
    EXPECT_EQ(host.grid.MsFlexGrid->TextMatrix(1, 2), "02/01/2024");
    host.grid.MsFlexGrid->setCol(2);
    host.grid.ImgOrdenAsc_Click();
    // The names are sorted before comparing, so the test checks which rows fall on each page, not
    // their order within it.
    QStringList names = host.column(1);
    host.grid.cmdSiguiente_Click();
    QStringList later = host.column(1);
    names.sort();
    later.sort();
    EXPECT_EQ(names, QStringList({"a", "d"}));
    EXPECT_EQ(later, QStringList({"b", "c"}));
}

TEST(VrDbGridTest, TheColumnChooserNarrowsTheColumnsAndAnEmptyChoiceShowsAll)
{
    ScopedPrompts prompts;
    Host host(stockLines(12));
    // Turns on the column chooser.
    host.grid.setColumnas(true);
    host.grid.LoadVrDBGrid();
    host.grid.MsFlexGrid->setCol(7);
    host.grid.ImgOrdenAsc_Click();

    QString received;
    // The chooser's scripted answer records the list it was handed, selects items 7 and 0, and
    // applies.
    prompts.onModal("FrmCampos", [&](QDialog& d) {
        auto& frm = static_cast<FrmCampos&>(d);
        received = frm.gCampos;
        QListWidget* list = frm.LstCampos();
        list->item(7)->setSelected(true);
        list->item(0)->setSelected(true);
        frm.cmdAplicar_Click();
        return int(QDialog::Accepted);
    });
    host.grid.cmdColumnas_Click();
    // Each column is in brackets with a bar after it, the alias Transferir under its own name, and
    // the key id last without brackets.
    EXPECT_EQ(received, "[IdArticulo]|[Descripcion]|[NroLote]|[idDeposito]|[idPosicion]|[idUnidadARTICULO]|[Cantidad]|"
                        "[Transferir]|[Cantidades]|[Posiciones]|[id]|id|");
    // The chosen columns come in list order, the alias with its source expression, and the key is
    // added.
    EXPECT_EQ(host.grid.CamposSel(), "[IdArticulo], [CantidadATransferir] as [Transferir], id");
    EXPECT_EQ(host.grid.OrdinalSel(), "0|7|");
    EXPECT_EQ(host.grid.OrdenSent(), 0) << "back to the query's own order";
    // The ordinal, the two chosen columns and the key.
    EXPECT_EQ(host.grid.MsFlexGrid->Cols(), 4);
    EXPECT_EQ(host.grid.MsFlexGrid->TextMatrix(0, 2), "Transferir");
    EXPECT_EQ(host.column(3), QStringList({"100", "101", "102", "103", "104"}));

    // Shown again, the choice comes first and selected.
    prompts.onModal("FrmCampos", [&](QDialog& d) {
        auto& frm = static_cast<FrmCampos&>(d);
        EXPECT_EQ(frm.LstCampos()->item(1)->text(), "Transferir");
        EXPECT_TRUE(frm.LstCampos()->item(1)->isSelected());
        frm.ImgCancelar_Click();
        return int(QDialog::Rejected);
    });
    // Cancelled, so the choice stays.
    host.grid.cmdColumnas_Click();
    EXPECT_EQ(host.grid.CamposSel(), "[IdArticulo], [CantidadATransferir] as [Transferir], id");

    prompts.onModal("FrmCampos", [&](QDialog& d) {
        auto& frm = static_cast<FrmCampos&>(d);
        frm.LstCampos()->clearSelection();
        frm.cmdAplicar_Click();
        return int(QDialog::Accepted);
    });
    host.grid.cmdColumnas_Click();
    // Applying an empty selection clears the choice and brings back every column.
    EXPECT_EQ(host.grid.CamposSel(), "");
    EXPECT_EQ(host.grid.MsFlexGrid->Cols(), 13) << "every column again";
    // One box per showing of the chooser.
    EXPECT_TRUE(prompts.shown().size() == 3u);
}

TEST(VrDbGridTest, AnAliasInTheQuerysOwnOrderShowsTheWholeQueryUnpaged)
{
    ScopedPrompts prompts;
    // The error that AbrirRecordset raises is answered with ErrorLeave.
    prompts.answerError(prompt::ErrorLeave, "AbrirRecordset");
    Host host(stockLines(7));
    // The query's own order names the alias Transferir rather than a column.
    host.grid.setSql(kDepotQuery + " Order by Transferir");
    host.grid.LoadVrDBGrid();
    // The count still gives 7 rows at 5 per page, two pages, yet the grid shows all seven rows at
    // once.
    EXPECT_EQ(host.label(), "        Página        1 de 2");
    EXPECT_EQ(host.grid.MsFlexGrid->Rows(), 8) << "all seven rows at once";
    EXPECT_EQ(host.column(0), range(1, 7));
}

TEST(VrDbGridTest, ARefusedQueryChangesNothing)
{
    ScopedPrompts prompts;
    Host host(stockLines(12));
    host.grid.LoadVrDBGrid();
    prompts.answerMessage(prompt::Ok, "''JOIN''");
    // A JOIN query, which the grid refuses with a message naming JOIN.
    host.grid.setSql("SELECT a FROM Stk_Dravelo_Sin_Asignar s INNER JOIN MA_POSICIONES p ON 1=1");
    host.grid.LoadVrDBGrid();
    EXPECT_EQ(prompts.shown().at(0).title, "Aviso al Usuario");
    // Still the first page of the earlier query, with no new load.
    EXPECT_EQ(host.column(11), QStringList({"100", "101", "102", "103", "104"}));
    EXPECT_EQ(host.loads, QList<int>({1}));
}

// The grid on an Oracle server: every statement of its road (the probe, the
// count, pages chosen from the list and turned, an order by a column,
// searches, a choice of columns with a date among them) reaches the server in
// Oracle's form, each row limit where Oracle applies it as meant, and every
// page holds the rows, in their order, that the same road shows on the
// embedded database.
TEST(VrDbGridTest, OnOracleEveryPageHoldsWhatItHoldsOnTheEmbeddedDatabase)
{
    QString fixture = QStringLiteral("CREATE TABLE Entradas (Articulo TEXT COLLATE NOCASE, Lote TEXT COLLATE NOCASE, "
                                     "Cantidad NUMERIC, Fecha DATETIME, id INTEGER PRIMARY KEY);\n");
    // Eighteen rows, i from 0 to 17. Because 7 and 18 share no factor, (i * 7) % 18 takes each
    // value from 0 to 17 once, so ids 100 to 117 each appear once, stored out of order (i = 1
    // gives 107, i = 2 gives 114). Quantity is i, so id 100 (i = 0) fails Cantidad > 0 and 17 rows
    // remain. The day is 1 + i % 9 in two digits.
    for (int i = 0; i < 18; ++i)
        fixture += QStringLiteral("INSERT INTO Entradas VALUES ('ART%1', 'L%2', %3, '2024-12-%4T08:30:00', %5);\n")
                       .arg(i % 4)
                       .arg(i % 5)
                       .arg(i)
                       .arg(1 + i % 9, 2, 10, QLatin1Char('0'))
                       .arg(100 + (i * 7) % 18);

    // Runs the same steps on a fresh embedded database, or with ServidorOracle installed in ObjDB,
    // and returns each step's label and every cell.
    const auto camino = [&](bool oracle) {
        ScopedPrompts prompts;
        Host host(fixture);
        ServidorOracle* servidor = oracle ? ServidorOracle::instalaEnObjDB() : nullptr;
        VrDbGrid& g = host.grid;
        g.setSql(QStringLiteral("SELECT Articulo, Lote, Cantidad as Transferir, Fecha, id FROM Entradas where "
                                "Cantidad > 0"));
        g.setColumnas(true);
        auto* columnas = g.findChild<QComboBox*>("CboFiltroCampo");
        auto* texto = g.findChild<TextBox*>("txtBuscar");
        QStringList visto;
        // One line per step: the page label, then each row's cells joined by bars, with the rows
        // joined by slashes.
        const auto anota = [&](const char* paso) {
            QStringList filas{host.label()};
            for (int r = 0; r < g.MsFlexGrid->Rows(); ++r) {
                QStringList celdas;
                for (int c = 0; c < g.MsFlexGrid->Cols(); ++c)
                    celdas << g.MsFlexGrid->TextMatrix(r, c);
                // Oracle gives the names of the columns in upper case.
                filas << (r == 0 ? celdas.join(u'|').toUpper() : celdas.join(u'|'));
            }
            visto << QString::fromLatin1(paso) + QStringLiteral(": ") + filas.join(QStringLiteral(" / "));
        };

        g.LoadVrDBGrid();
        anota("first page");
        g.cmdSiguiente_Click();
        anota("next");
        g.cmdUltimo_Click();
        anota("last");
        g.cmdAnterior_Click();
        anota("previous");
        // Index 1 is page 2.
        g.findChild<QComboBox*>("cboPagSelect")->setCurrentIndex(1);
        g.cboPagSelect_Click();
        anota("page 2 from the list");

        // Column 2 is Lote.
        g.MsFlexGrid->setCol(2);
        g.ImgOrdenDesc_Click();
        anota("by lot, descending");
        g.cmdSiguiente_Click();
        anota("by lot, next");
        // Back to key order before the searches.
        g.ImgOrdenN_Click();

        texto->setText(QStringLiteral("1"));
        g.Buscar();
        anota("'1' in any column");
        // Column 2 again, the lot; "l3" narrows the rows the first search left.
        columnas->setCurrentIndex(2);
        texto->setText(QStringLiteral("l3"));
        g.Buscar();
        anota("and 'l3' in the lot");
        g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
        anota("searches dropped");

        prompts.onModal("FrmCampos", [&](QDialog& d) {
            auto& frm = static_cast<FrmCampos&>(d);
            // Items 3 and 2 are Fecha and Transferir, the quantity under its alias, so a date is
            // among the chosen columns.
            frm.LstCampos()->item(3)->setSelected(true);
            frm.LstCampos()->item(2)->setSelected(true);
            frm.cmdAplicar_Click();
            return int(QDialog::Accepted);
        });
        g.cmdColumnas_Click();
        anota("the quantity and the date chosen");
        g.cmdUltimo_Click();
        anota("chosen, last page");

        // Only the Oracle road has a server to ask. The checks are no statement in malLimitadas or
        // rechazadas, nothing found by RestosDeSqlServer in any statement sent or read, and at
        // least twelve reads.
        if (servidor) {
            EXPECT_TRUE(servidor->malLimitadas.isEmpty()) << servidor->malLimitadas.join(u'\n').toStdString();
            EXPECT_EQ(servidor->rechazadas.join(u'\n').toStdString(), "");
            for (const QString& s : servidor->recibido + servidor->leido)
                EXPECT_EQ(RestosDeSqlServer(s).join(QStringLiteral(", ")).toStdString(), "") << s.toStdString();
            EXPECT_GE(servidor->leido.size(), 12);
        }
        // On either road the chooser is the only box shown.
        EXPECT_EQ(prompts.shown().size(), 1u) << "the column chooser alone";
        return visto;
    };
    // Embedded first, then Oracle, each on its own fresh database.
    const QStringList embebida = camino(false);
    const QStringList oracle = camino(true);
    ASSERT_EQ(oracle.size(), embebida.size());
    // Compared step by step, so a failure shows the step's own line.
    for (qsizetype i = 0; i < oracle.size(); ++i)
        EXPECT_EQ(oracle[i].toStdString(), embebida[i].toStdString());
    // Id 105 comes from i = 11: (11 * 7) % 18 = 5, day 1 + 11 % 9 = 3, quantity 11. It falls on
    // the first page, ids 101 to 105, and shows its date as 03/12/2024.
    EXPECT_TRUE(embebida[0].contains(QStringLiteral("|03/12/2024|"))) << embebida[0].toStdString();
}
