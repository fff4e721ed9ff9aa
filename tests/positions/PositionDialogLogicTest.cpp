// The position dialog's logic without a window: candidate rows, conversion,
// colours, the line's own positions, the quantity proposal, the check of a
// typed quantity, acceptance and the result lists.
#include "DatosFijos.h"

#include "platform/RuntimeError.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using C = PosicionEntradas;

TEST(PositionDialogRows, FollowTheProposalOrderAndEndWithAnEmptyRow)
{
    Dialogo t;
    t.datos.posicion("C", 10);
    t.datos.posicion("A", 10);
    t.datos.posicion("B", 10);
    std::swap(t.datos.filas[0], t.datos.filas[2]);  // the statement orders by entry order, not by the proposal
    t.d.Carga();
    // Header, three positions and the trailing empty row make 5 rows, listed C, A, B in the order
    // they were proposed.
    ASSERT_EQ(t.grilla.Rows(), 5);
    EXPECT_EQ(t.celda(1, C::ColPosicion), "C");
    EXPECT_EQ(t.celda(2, C::ColPosicion), "A");
    EXPECT_EQ(t.celda(3, C::ColPosicion), "B");
    EXPECT_EQ(t.celda(4, C::ColPosicion), "");
    // Row 0 holds the titles, each cell the text EncabezadoColumna returns for its column.
    for (int c = 0; c < C::Columnas; ++c)
        EXPECT_EQ(t.celda(0, c), C::EncabezadoColumna(c));
    EXPECT_EQ(C::EncabezadoColumna(7), "Cantidad");
    EXPECT_EQ(C::MuestraAncho(0), "PosicionXXXXX");
}

TEST(PositionDialogRows, ARowIsFoundByItsCodeWhateverItsCaseAndTrailingBlanks)
{
    Dialogo t;
    t.datos.propuesta = {QStringLiteral("p1"), QString::fromUtf8("ÑB"), QString::fromUtf8("\u212A2"), QString()};
    // As stored: in other cases and with blanks after them, in the
    // statement's order; the Kelvin sign of the proposal folds to the "k"
    // stored. A blank or a tab before a code makes another position, which
    // the proposal did not name.
    for (const char* id : {"k2", " p1", "P1  ", "\tP1", "ñb "})
        t.datos.filas.push_back({QString::fromUtf8(id), QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("UN"),
                                 true, 10, 0});
    // Five stored rows meet three proposed codes. " p1" and "\tP1" are other positions, and the
    // empty proposed code matches nothing, so the header, three rows and the empty row make 5.
    t.d.Carga();
    ASSERT_EQ(t.grilla.Rows(), 5);
    // Each row shows the stored code trimmed, not the proposed one: "P1  " appears as "P1". The
    // proposal's order, p1 then ÑB then K2, sets the row order.
    EXPECT_EQ(t.celda(1, C::ColPosicion), "P1");
    EXPECT_EQ(t.celda(2, C::ColPosicion), QString::fromUtf8("ñb"));
    EXPECT_EQ(t.celda(3, C::ColPosicion), "k2");
}

TEST(PositionDialogRows, NothingProposedLeavesOneEmptyRow)
{
    Dialogo t;
    t.d.eCantidadPedida = 12.5;
    t.d.eIdArticulo = QStringLiteral("  ART1");
    t.d.eUnidadArticulo = QStringLiteral("  UN");
    t.d.eDescripcion = QStringLiteral("Tornillo ");
    t.d.eIdDeposito = QStringLiteral("  1");
    t.d.eDepositoDescripcion = QStringLiteral("Central");
    t.d.Carga();
    // With nothing proposed, only the header and the empty row remain.
    EXPECT_EQ(t.grilla.Rows(), 2);
    EXPECT_EQ(t.celda(1, C::ColPosicion), "");
    // The heading gives the quantity, the unit trimmed in parentheses, then the article and the
    // description, both trimmed. The title puts the trimmed depot code in parentheses before the
    // depot's description.
    EXPECT_EQ(t.d.Encabezado(), "12.5 (UN) ART1 - Tornillo");
    EXPECT_EQ(t.d.Titulo(), "Seleccion de Posiciones Deposito: (1) Central");
}

TEST(PositionDialogRows, ColourTable)
{
    // A blank unit gives SinUnidad even when the row is enabled. A disabled row whose unit has no
    // coefficient gives SinEquivalencias. With a coefficient, a false or 0 HABILITADO paints
    // Inhabilitada, while true or null stays white.
    struct Caso {
        const char* nombre;
        const char* unidad;
        QVariant habilitado;
        std::uint32_t color;
    } casos[] = {
        {"disabled without unit is grey", "", false, colorPosicion::SinUnidad},
        {"blank unit counts as none", "  ", true, colorPosicion::SinUnidad},
        {"disabled without equivalence is light grey", "KG", false, colorPosicion::SinEquivalencias},
        {"disabled with unit and equivalence is orange", "CJ", false, colorPosicion::Inhabilitada},
        {"disabled stored as 0", "CJ", 0, colorPosicion::Inhabilitada},
        {"enabled is white", "CJ", true, colorPosicion::Habilitada},
        {"enabled unknown (null) is white", "CJ", lang::null(), colorPosicion::Habilitada},
    };
    for (const auto& c : casos) {
        Dialogo t;
        t.datos.equivalencias.insert(QStringLiteral("CJ"), 12);
        t.datos.posicion("P", 10, 0, QString::fromLatin1(c.unidad), c.habilitado);
        t.d.Carga();
        // Every column but the position column takes the row's colour.
        for (int col = 1; col < C::Columnas; ++col)
            EXPECT_EQ(t.grilla.CellBackColor(1, col), c.color) << c.nombre << ", column " << col;
        EXPECT_EQ(t.grilla.CellBackColor(1, C::ColPosicion), 0u) << c.nombre << ": the fixed column is never painted";
    }
}

TEST(PositionDialogRows, CapacityAndFreeSpaceInTheArticlesUnit)
{
    // A position with no unit, or with a unit that has no coefficient, converts to 0. The same
    // unit on both sides without a self-equivalence is shown unconverted.
    struct Caso {
        const char* nombre;
        const char* unidadLinea;
        const char* unidadPosicion;
        double capacidad, saldo;
        const char* capacidadVista;
        const char* libreVista;
        std::uint32_t color;
    } casos[] = {
        {"100 boxes of 12 units", "UN", "CJ", 100, 30, "1200", "840", colorPosicion::Habilitada},
        {"the article's own unit without a self-equivalence: unconverted, light grey", "KG", "KG", 50, 20, "50", "30",
         colorPosicion::SinEquivalencias},
        {"units compared trimmed on both sides", "  KG", "KG  ", 50, 20, "50", "30", colorPosicion::SinEquivalencias},
        {"no unit converts to 0", "UN", "", 100, 30, "0", "0", colorPosicion::SinUnidad},
        {"no equivalence converts to 0", "UN", "PL", 100, 30, "0", "0", colorPosicion::SinEquivalencias},
        {"no capacity: the free space is minus the balance", "UN", "CJ", 0, 2, "0", "-24", colorPosicion::Habilitada},
        {"fractions", "UN", "MT", 10, 1, "2.5", "2.25", colorPosicion::Habilitada},
        {"four decimals, so a full position converted has exactly 0 free", "CJ", "PZ", 185, 185, "15.4167", "0",
         colorPosicion::Habilitada},
        {"capacity and balance each rounded to four decimals", "CJ", "PZ", 120, 119.9996, "10", "0",
         colorPosicion::Habilitada},
    };
    for (const auto& c : casos) {
        Dialogo t;
        // Capacity and balance are multiplied by the coefficient of the position's unit. So 100 CJ
        // with 30 held become 1200 and (100 − 30) × 12 = 840; MT gives 10 × 0.25 = 2.5 and 9 ×
        // 0.25 = 2.25.
        t.datos.equivalencias = {{"CJ", 12}, {"MT", 0.25}, {"UN", 1}, {"PZ", 1.0 / 12}};
        t.d.eUnidadArticulo = QString::fromLatin1(c.unidadLinea);
        t.datos.posicion("P", c.capacidad, c.saldo, QString::fromLatin1(c.unidadPosicion));
        t.d.Carga();
        // Each figure is rounded to four decimals before the subtraction. 120/12 = 10, and
        // 119.9996/12 = 9.99997 rounds to 10, leaving 0 free; 185/12 shows as 15.4167, yet a full
        // position still leaves exactly 0.
        EXPECT_EQ(t.celda(1, C::ColCapacidad), c.capacidadVista) << c.nombre;
        EXPECT_EQ(t.celda(1, C::ColDisponible), c.libreVista) << c.nombre;
        EXPECT_EQ(t.grilla.CellBackColor(1, C::ColCantidad), c.color) << c.nombre;
        EXPECT_EQ(t.celda(1, C::ColUnidadPosicion), c.unidadPosicion) << c.nombre;
        EXPECT_EQ(t.celda(1, C::ColUnidadArticulo), c.unidadLinea) << c.nombre;
    }
}

// Positions: code, free space, and white unless noted.
struct Pos {
    const char* id;
    double libre;
    // False gives the row the unit KG in the loop below, so that the row is not painted white.
    bool blanca = true;
};

TEST(PositionDialogFill, Table)
{
    // Positions are filled in grid order, each up to its free space: 10 over A with 6 and B with 8
    // gives 6 and 4. Quantities the line already holds count first: with A holding 4, A ends with
    // 6 and B with 4. A held position without a candidate row keeps its 3, and the total becomes 6
    // + 3 = 9.
    struct Caso {
        const char* nombre;
        double pedida;
        std::vector<Pos> posiciones;
        const char* posicionesLinea;
        const char* cantidadesLinea;
        std::vector<std::pair<const char*, const char*>> esperadas;  // position -> quantity cell
        double total;
    } casos[] = {
        {"10 over free 6 and 8 gives 6 and 4", 10, {{"A", 6}, {"B", 8}}, "", "", {{"A", "6"}, {"B", "4"}}, 10},
        {"short capacity leaves a remainder", 10, {{"A", 6}}, "", "", {{"A", "6"}}, 6},
        {"negative free space is skipped, white with free 0 gets 0", 5, {{"N", -3}, {"Z", 0}, {"B", 9}}, "", "",
         {{"N", ""}, {"Z", "0"}, {"B", "5"}}, 5},
        {"rows that are not white are passed over", 5, {{"G", 50, false}, {"B", 9}}, "", "", {{"G", ""}, {"B", "5"}}, 5},
        {"the line's quantities come first, the proposal adds the remainder", 10, {{"A", 6}, {"B", 8}}, "|A|", "|4|",
         {{"A", "6"}, {"B", "4"}}, 10},
        {"held quantity already meets the request", 4, {{"A", 6}, {"B", 8}}, "|B|", "|4|", {{"A", ""}, {"B", "4"}}, 4},
        {"a remainder below 0 is never proposed", 5, {{"A", 6}, {"B", 8}}, "|B|", "|8|", {{"A", ""}, {"B", "8"}}, 8},
        {"a held position that is no candidate keeps its quantity and takes nothing", 10, {{"A", 6}}, "|X|", "|3|",
         {{"A", "6"}, {"X", "3"}}, 9},
        {"no candidates: the remainder sits in the empty row, the total stays 0", 10, {}, "", "", {}, 0},
        {"no candidates and a held position: it keeps its own quantity", 10, {}, "|X|", "|4|", {{"X", "4"}}, 4},
        {"fixed point: 0.1 and 0.2 fill 0.3", 0.3, {{"A", 0.1}, {"B", 0.2}}, "", "", {{"A", "0.1"}, {"B", "0.2"}}, 0.3},
    };
    for (const auto& c : casos) {
        Dialogo t;
        t.datos.equivalencias.insert(QStringLiteral("CJ"), 1);
        // A negative free space becomes a balance over capacity 0: N with -3 is a position of
        // capacity 0 holding 3.
        for (const Pos& p : c.posiciones)
            t.datos.posicion(QString::fromLatin1(p.id), std::max(p.libre, 0.0), std::max(-p.libre, 0.0),
                             p.blanca ? QStringLiteral("UN") : QStringLiteral("KG"));
        t.d.eCantidadPedida = c.pedida;
        t.d.Posiciones = QString::fromLatin1(c.posicionesLinea);
        t.d.Cantidades = QString::fromLatin1(c.cantidadesLinea);
        t.d.Carga();
        for (const auto& [id, cantidad] : c.esperadas)
            EXPECT_EQ(t.cantidad(t.fila(QString::fromLatin1(id))), cantidad) << c.nombre << ", position " << id;
        // With no candidates, the remainder sits in the empty row and the total read back is 0.
        EXPECT_DOUBLE_EQ(t.d.CantidadEnGrilla(), c.total) << c.nombre;
    }
}

TEST(PositionDialogFill, NoCandidatesWritesTheRemainderIntoTheEmptyRowAndReturnsNothing)
{
    Dialogo t;
    t.d.eCantidadPedida = 10;
    t.d.eProposicionAutomatica = true;
    t.d.Carga();
    EXPECT_EQ(t.cantidad(1), "10");
    // Automatic acceptance takes the informed total as the requested one. The empty row names no
    // position, so the request becomes 0 with empty lists, which proponeYGraba reads as nothing
    // placed.
    ASSERT_TRUE(t.d.Aceptar());
    EXPECT_EQ(t.d.eCantidadPedida, 0);
    EXPECT_EQ(t.d.Posiciones, "");
    EXPECT_EQ(t.d.Cantidades, "");
}

TEST(PositionDialogFill, AHeldPositionThatIsNoCandidateComesAfterTheEmptyRowUnpainted)
{
    Dialogo t;
    t.datos.posicion("A", 6);
    t.d.Posiciones = QStringLiteral(" |X| ");
    t.d.Cantidades = QStringLiteral("|3|");
    t.d.eCantidadPedida = 10;
    t.d.Carga();
    // The rows are the header, candidate A, the empty row, then X. A held position outside the
    // candidates is listed after the empty row, with its quantity cell unpainted.
    ASSERT_EQ(t.grilla.Rows(), 4);
    EXPECT_EQ(t.celda(2, C::ColPosicion), "");
    EXPECT_EQ(t.celda(3, C::ColPosicion), "X");
    EXPECT_EQ(t.grilla.CellBackColor(3, C::ColCantidad), 0u);
    EXPECT_EQ(t.d.Posiciones, "|X|") << "the incoming lists are kept trimmed";
}

TEST(PositionDialogLineLists, OtherLinesQuantitiesLowerTheFreeSpace)
{
    Dialogo t;
    t.datos.posicion("A", 6);
    t.datos.posicion("B", 8);
    t.d.PosicionesEnELFORMULARIO = QStringLiteral("|B|Q|");
    t.d.CantidadesEnELFORMULARIO = QStringLiteral("|5|7|");
    t.d.eCantidadPedida = 10;
    t.d.Carga();
    // Quantities the form's other lines put in B lower its free space, 8 − 5 = 3. Q names no
    // candidate and changes nothing. A takes 6 and B its 3, leaving 1 of the 10 unplaced.
    EXPECT_EQ(t.celda(t.fila("B"), C::ColDisponible), "3");
    EXPECT_EQ(t.cantidad(t.fila("A")), "6");
    EXPECT_EQ(t.cantidad(t.fila("B")), "3");
}

TEST(PositionDialogLineLists, AQuantityListShorterThanItsPositionsFailsTheLoad)
{
    Dialogo t;
    t.d.Posiciones = QStringLiteral("|A|B|");
    t.d.Cantidades = QStringLiteral("|4|");
    try {
        // Two positions with one quantity: Carga throws SubscriptOutOfRange instead of loading.
        t.d.Carga();
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), errnum::SubscriptOutOfRange);
    }
}

TEST(PositionDialogLineLists, AReopenedLineGetsItsStoredQuantityBackAsFreeSpace)
{
    for (const bool reabierto : {false, true}) {
        Dialogo t;
        // Capacity 10, and the balance of 8 includes the 6 this line stored in A.
        t.datos.posicion("A", 10, 8);
        t.d.eComprobanteExistente = reabierto;
        t.d.Posiciones = QStringLiteral("|A|");
        t.d.Cantidades = QStringLiteral("|6|");
        t.d.eCantidadPedida = 6;
        t.d.Carga();
        // Reopened, the line's own 6 comes back, so 10 − 8 + 6 = 8 is free. On a new voucher only
        // 10 − 8 = 2 is free, so typing 6 is refused there.
        EXPECT_EQ(t.celda(1, C::ColDisponible), reabierto ? "8" : "2");
        EXPECT_EQ(t.cantidad(1), "6");
        EXPECT_EQ(t.d.RechazoCantidad(1, QStringLiteral("6")).isEmpty(), reabierto);
    }
}

TEST(PositionDialogCheck, TypedQuantityTable)
{
    // Blank and 0 pass. The number must be plain, so "5x" and "1,5" are refused here, unlike in
    // the transfer cell. The sign is checked before the space, and capacity 0 lets any positive
    // number through.
    struct Caso {
        const char* texto;
        double capacidad, libre;
        const char* mensaje;
    } casos[] = {
        {"", 10, 5, ""},
        {"  ", 10, 5, ""},
        {"4", 10, 5, ""},
        {" 5 ", 10, 5, ""},
        {"0", 10, 5, ""},
        {"2.5", 10, 5, ""},
        {"abc", 10, 5, "Debe Ingresar un Valor Numerico"},
        {"5x", 10, 5, "Debe Ingresar un Valor Numerico"},
        {"1,5", 10, 5, "Debe Ingresar un Valor Numerico"},
        {"-1", 10, 5, "Debe Ingresar un Valor Positivo"},
        {"-1", 0, 5, "Debe Ingresar un Valor Positivo"},
        {"6", 10, 5, "El Valor Ingresado supera la capacidad Disponible de la Posicion "},
        {"600", 0, 5, ""},  // without capacity any number passes
    };
    for (const auto& c : casos) {
        Dialogo t;
        // The balance is the capacity minus libre, so the free space equals libre.
        t.datos.posicion("P", c.capacidad, c.capacidad - c.libre);
        t.d.Carga();
        EXPECT_EQ(t.d.RechazoCantidad(1, QString::fromLatin1(c.texto)), c.mensaje) << "\"" << c.texto << "\"";
    }
}

TEST(PositionDialogAcceptance, Table)
{
    const QString mas = QStringLiteral("Las Cantidades informadas superan a las pedidas en el formulario.");
    const QString menos = QStringLiteral("Las Cantidades informadas son inferiores a las pedidas en el formulario.");
    struct Caso {
        const char* nombre;
        double pedida;
        bool arriba, abajo, automatica;
        int respuesta;  // answer to the question; 0 = no question expected
        bool aviso;
        bool aceptada;
        double pedidaFinal;
    } casos[] = {
        {"equal: accepted at once", 10, false, false, false, 0, false, true, 10},
        {"less, lowering allowed, Yes", 14, false, true, false, prompt::Yes, false, true, 10},
        {"less, lowering allowed, No", 14, false, true, false, prompt::No, false, false, 14},
        {"less, lowering not allowed: warned", 14, true, false, false, 0, true, false, 14},
        {"more, raising allowed, Yes", 7, true, false, false, prompt::Yes, false, true, 10},
        {"more, raising not allowed: warned", 7, false, true, false, 0, true, false, 7},
        {"automatic: the requested becomes the informed", 14, false, false, true, 0, false, true, 10},
    };
    for (const auto& c : casos) {
        Dialogo t;
        t.datos.posicion("A", 6);
        t.datos.posicion("B", 8);
        // The grid is filled for 10 (A 6, B 4) before the request changes, so each case weighs an
        // informed 10 against a different request.
        t.d.eCantidadPedida = 10;
        t.d.Carga();
        t.d.eCantidadPedida = c.pedida;
        t.d.ePermiteModificarCantidadesParaArriba = c.arriba;
        t.d.ePermiteModificarCantidadesParaAbajo = c.abajo;
        t.d.eProposicionAutomatica = c.automatica;
        ScopedPrompts p;
        // A request above 10 means less was informed than requested.
        const QString primera = c.pedida > 10 ? menos : mas;
        if (c.respuesta)
            p.answerMessage(c.respuesta, primera + "\r\nDesea modificar las cantidades del formulario?");
        if (c.aviso)
            p.answerMessage(prompt::Ok, primera + "\r\nAjuste la Cantidades Informadas !\r\nCantidad Pedida= " +
                                            lang::numberText(c.pedida) + "\r\nCantidad Informada= 10");
        // Less with lowering allowed, or more with raising allowed, raises a question: Yes makes
        // the request the informed 10 and accepts, No refuses. When that direction is not allowed,
        // a warning shows both quantities and the dialog is refused. A refused dialog leaves both
        // lists empty.
        EXPECT_EQ(t.d.Aceptar(), c.aceptada) << c.nombre;
        EXPECT_EQ(t.d.eCantidadPedida, c.pedidaFinal) << c.nombre;
        EXPECT_EQ(t.d.Posiciones, c.aceptada ? "|A|B|" : "") << c.nombre;
        EXPECT_EQ(t.d.Cantidades, c.aceptada ? "|6|4|" : "") << c.nombre;
        for (const auto& s : p.shown()) {
            EXPECT_EQ(s.title, "") << c.nombre << ": the application's title shows";
            // The question defaults to its second button, No; the warning carries only OK.
            const int esperado = c.respuesta ? (prompt::YesNo | prompt::Question | prompt::DefaultButton2)
                                             : (prompt::OkOnly | prompt::Exclamation);
            EXPECT_EQ(s.style, esperado) << c.nombre;
        }
    }
}

TEST(PositionDialogAcceptance, ResultListsKeepOnlyPositiveQuantitiesInGridOrder)
{
    Dialogo t;
    for (const char* id : {"A", "B", "C", "D", "E"})
        t.datos.posicion(QString::fromLatin1(id), 100);
    t.d.Carga();
    t.grilla.setTextMatrix(1, C::ColCantidad, "007");
    t.grilla.setTextMatrix(2, C::ColCantidad, "0");
    t.grilla.setTextMatrix(3, C::ColCantidad, "-2");
    t.grilla.setTextMatrix(4, C::ColCantidad, "1.25");
    t.grilla.setTextMatrix(5, C::ColCantidad, "0.00004");  // 0 at four decimals, the precision rows are saved in
    // TomarDatos lists only rows whose quantity stays above 0 at four decimals, written plainly
    // ("007" as 7).
    t.d.TomarDatos();
    EXPECT_EQ(t.d.Posiciones, "|A|D|");
    EXPECT_EQ(t.d.Cantidades, "|7|1.25|");
    // The total is 7 − 2 + 1.25 + 0 = 6.25: the negative row is left out of the lists yet still
    // counted.
    EXPECT_DOUBLE_EQ(t.d.CantidadEnGrilla(), 6.25) << "negative quantities lower the total";

    for (int f = 1; f <= 5; ++f)
        t.grilla.setTextMatrix(f, C::ColCantidad, "");
    t.d.TomarDatos();
    EXPECT_EQ(t.d.Posiciones, "") << "no lone pipe";
    EXPECT_EQ(t.d.Cantidades, "");
}

TEST(PositionDialogAcceptance, CancelReturnsZeroAndEmptyLists)
{
    Dialogo t;
    t.datos.posicion("A", 6);
    t.d.eCantidadPedida = 5;
    t.d.Posiciones = QStringLiteral("|A|");
    t.d.Cantidades = QStringLiteral("|5|");
    t.d.Carga();
    // Cancelling discards what the line held: the request becomes 0 and both lists are empty.
    t.d.Cancelar();
    EXPECT_EQ(t.d.eCantidadPedida, 0);
    EXPECT_EQ(t.d.Posiciones, "");
    EXPECT_EQ(t.d.Cantidades, "");
}
