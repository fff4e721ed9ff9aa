// Codes another program wrote with a byte-order mark at their start (a
// receipt's lot, a position loaded from a file) travel the put-away road as
// they stand: the line is placed under its own lot, and a position is filled
// under its own code, where its room is counted.
#include "PantallaAsignacion.h"

#include "platform/Prompts.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace {

QString maestros(const QString& posicion, int capacidad)
{
    return QStringLiteral(R"(
        INSERT INTO ta_usuarios (nombre, UNegocio) VALUES ('ana', '   1');
        INSERT INTO V_TA_Deposito (IdDeposito, Descripcion, UnidadNegocio) VALUES ('   1', 'Deposito Central', '   1');
        INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES ('                   ART002', 'ARANDELA', '  UN');
        INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES
            ('                   ART002', '  UN', '  UN', 1);
        INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, Descripcion, IdArticulo, ORDENINGRESO, IdUnidad, HABILITADO,
                                   CAPACIDAD) VALUES ('   1', '%1', 'Rack', '                   ART002', 1, '  UN', 1, %2);
    )")
        .arg(posicion)
        .arg(capacidad);
}

QString recibido(const QString& lote, int cantidad)
{
    return QStringLiteral("INSERT INTO V_MV_STOCK_DRAVELO (FECHA, TC, SUCURSAL, NUMERO, LETRA, IDARTICULO, IDUNIDADBASE, "
                          "CANTIDAD, NROLOTE, IDDEPOSITO, USUARIO) VALUES ('2024-12-02T08:00:00', 'IR', '0001', "
                          "'00000123', 'X', '                   ART002', '  UN', %1, '%2', '   1', 'juan');\n")
        .arg(cantidad)
        .arg(lote);
}

QString hex(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toHex().toUpper());
}

}  // namespace

// Ten of lot <U+FEFF>L1 came in; four of them go into Q1 through the
// position dialog. The transfer's rows carry the line's own lot, and six of
// it stay without position: no line of a lot "L1" appears with -4.
TEST(CodigosComoEscritos, ALotWithAByteOrderMarkIsPlacedUnderItsOwnLot)
{
    const QString lote = QStringLiteral("\uFEFFL1");
    Pantalla p({}, maestros(QStringLiteral("Q1"), 50) + recibido(lote, 10));
    p.f->Form_Load();
    p.f->cmdFiltrar_Click();
    ASSERT_EQ(p.lineas(), QStringList({QStringLiteral("ART002|%1|10").arg(lote)}));
    {
        ScopedPrompts s;
        s.onModal("frmPosicionEntradas", acepta());
        p.transfiere(p.fila(QStringLiteral("ART002"), lote), QStringLiteral("4"));
    }
    EXPECT_FALSE(p.f->HayError);
    EXPECT_EQ(p.filasDe(QStringLiteral("00000001")), QStringList({"- -4", "Q1 4"}));
    EXPECT_EQ(p.escalar(QStringLiteral("SELECT GROUP_CONCAT(hex(NROLOTE)) FROM V_MV_STOCK_DRAVELO WHERE TC = 'TRP'")),
              hex(lote) + u',' + hex(lote));
    EXPECT_EQ(p.lineas(), QStringList({QStringLiteral("ART002|%1|6").arg(lote)}));
    EXPECT_EQ(p.escalar(QStringLiteral("SELECT GROUP_CONCAT(printf('%s=%g', hex(NroLote), Cantidad)) "
                                       "FROM Stk_Dravelo_Sin_Asignar")),
              hex(lote) + QStringLiteral("=6"));
}

// Position <U+FEFF>Q9 holds 5; three lines of 4 are put into it, one after
// the other, the operator typing 4 into its row of the dialog each time. The
// first is saved under the position's own code, where the save's check of
// its room sees it: the other two are refused, and no more than 5 ever lie
// in it.
TEST(CodigosComoEscritos, APositionWithAByteOrderMarkIsFilledUnderItsOwnCodeUpToItsCapacity)
{
    const QString posicion = QStringLiteral("\uFEFFQ9");
    Pantalla p({}, maestros(posicion, 5) + recibido(QStringLiteral("L1"), 4) + recibido(QStringLiteral("L2"), 4) +
                       recibido(QStringLiteral("L3"), 4));
    p.f->Form_Load();
    p.f->cmdFiltrar_Click();
    for (const char* lote : {"L1", "L2", "L3"}) {
        SCOPED_TRACE(lote);
        ScopedPrompts s;
        s.onModal("frmPosicionEntradas", acepta({{posicion, QStringLiteral("4")}}));
        if (lote != std::string("L1"))
            s.answerMessage(prompt::Ok, QStringLiteral("la posicion %1. Le quedan 1 UN libres y la linea ocuparia 4 UN")
                                            .arg(posicion));
        p.transfiere(p.fila(QStringLiteral("ART002"), QString::fromLatin1(lote)), QStringLiteral("4"));
    }
    EXPECT_EQ(p.escalar(QStringLiteral("SELECT GROUP_CONCAT(hex(IDPOSICION) || '=' || CANTIDAD) FROM "
                                       "V_MV_STOCK_DRAVELO WHERE IDPOSICION IS NOT NULL")),
              hex(posicion) + QStringLiteral("=4"));
    EXPECT_EQ(p.escalar(QStringLiteral("SELECT GROUP_CONCAT(printf('%s=%g', hex(IdPosicion), SaldoPosicion)) "
                                       "FROM AC_SALDOSLAYOUT WHERE IdPosicion IS NOT NULL")),
              hex(posicion) + QStringLiteral("=4"));
    EXPECT_EQ(p.lineas(), QStringList({"ART002|L2|4", "ART002|L3|4"}));
}
