// The put-away program on an Oracle server: its start-up, the depots'
// lookup, Cargar and the grid's pages, a line placed through the position
// dialog, Proponer with its printed report, and a saved voucher reopened show
// what they show on the embedded database, and nothing of SQL Server's
// dialect reaches the server.
#include "PantallaAsignacion.h"

#include "lookup/Lib_FrmCons3.h"
#include "platform/Prompts.h"
#include "platform/RuntimeError.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/ServidorOracle.h"

#include <QDialog>
#include <QPrintPreviewWidget>

namespace {

// The operator of the road: takes the first row a lookup lists and every
// dialog's proposal, agrees to what the automatic proposal asks and has its
// report shown. Any other question fails the test.
class Operador : public Prompts {
public:
    Operador() : m_antes(&prompts()) { setPrompts(this); }
    ~Operador() override { setPrompts(m_antes); }
    Operador(const Operador&) = delete;
    Operador& operator=(const Operador&) = delete;

    int messageBox(const QString& text, int, const QString&) override
    {
        if (text.contains(u"Desea Continuar") || text.contains(u"Desea Imprimir"))
            return prompt::Yes;
        ADD_FAILURE() << "unexpected message: " << text.toStdString();
        return prompt::Ok;
    }
    QString inputBox(const QString& p, const QString&, const QString&) override
    {
        ADD_FAILURE() << "unexpected input box: " << p.toStdString();
        return {};
    }
    int errorDialog(const RuntimeError& e, const QString& o) override
    {
        ADD_FAILURE() << "unexpected error in " << o.toStdString() << ": " << e.description().toStdString();
        return prompt::ErrorLeave;
    }
    int showModal(QDialog& d) override
    {
        if (d.objectName() == u"Lib_FrmCons3") {
            auto& consulta = static_cast<Lib_FrmCons3&>(d);
            const ReportList& lista = *consulta.ListView1;
            for (int fila = 1; fila <= lista.rowCount(); ++fila)
                consultas << lista.cell(fila, 1) + u'|' + lista.cell(fila, 2);
            QTest::keyClick(consulta.ListView1, Qt::Key_Return);
            return d.result();
        }
        if (d.objectName() == u"ReportPreview") {
            auto* vista = d.findChild<QPrintPreviewWidget*>();
            vista->updatePreview();
            reportes << d.windowTitle() + QStringLiteral(", pages: ") + QString::number(vista->pageCount());
            return QDialog::Accepted;
        }
        return acepta()(d);
    }
    QStringList reportes;
    QStringList consultas;  // the rows of each lookup shown

private:
    Prompts* m_antes;
};

// The road on the demo database; what the operator saw at each step.
QStringList camino(bool oracle)
{
    Pantalla p({}, {}, true);
    ServidorOracle* servidor = oracle ? ServidorOracle::instalaEnObjDB() : nullptr;
    QStringList visto;
    const auto anota = [&](const char* paso, const QString& que) {
        visto << QString::fromLatin1(paso) + QStringLiteral(": ") + que;
    };
    const auto pagina = [&] {
        return QStringLiteral("%1 of %2: ").arg(p.f->VrDbGrid1->PaginaActual()).arg(p.f->VrDbGrid1->UltimaPagina())
               + p.lineas().join(QStringLiteral(", "));
    };
    {
        Operador operador;
        p.f->Form_Load();
        anota("start", p.encabezado() + QStringLiteral(" depot ") + p.campo("IdDeposito").text());
        p.f->ControlActivo = &p.campo("IdDeposito");
        p.f->CmdConsultar();
        anota("the depots' lookup", operador.consultas.join(QStringLiteral(", ")) + QStringLiteral(" picked ")
                                        + p.campo("IdDeposito").text());
        p.f->cmdFiltrar_Click();
        anota("Cargar", pagina());
        p.f->VrDbGrid1->cmdSiguiente_Click();
        anota("next page", pagina());
        p.f->VrDbGrid1->cmdPrimero_Click();

        p.transfiere(p.fila(QStringLiteral("ART001")), QStringLiteral("10"));
        anota("a line placed", p.filasDe(QStringLiteral("00000002")).join(QStringLiteral(", ")));
        anota("its page", pagina());

        p.f->cmdProponer_Click();
        anota("Proponer", p.filasDe(QStringLiteral("00000002")).join(QStringLiteral(", ")));
        anota("the report", operador.reportes.join(QStringLiteral(", ")));
    }
    p.f->VrUtil1_click(QStringLiteral("NUEVO"));
    p.campo("SUCURSAL").setText(QStringLiteral("1"));
    p.campo("NUMERO").setText(QStringLiteral("2"));
    p.campo("LETRA").setText(QStringLiteral("X"));
    bool avanza = true;
    p.f->CampoValida(p.campo("LETRA"), avanza);
    anota("reopened", p.encabezado() + QStringLiteral(" ") + pagina());

    if (servidor) {
        EXPECT_TRUE(servidor->malLimitadas.isEmpty()) << servidor->malLimitadas.join(u'\n').toStdString();
        EXPECT_EQ(servidor->rechazadas.join(u'\n').toStdString(), "");
        for (const QString& s : servidor->recibido + servidor->leido) {
            if (s.startsWith(u'['))
                continue;
            EXPECT_EQ(RestosDeSqlServer(s).join(QStringLiteral(", ")).toStdString(), "") << s.toStdString();
        }
    }
    return visto;
}

}  // namespace

TEST(CaminosOracle, ThePutAwayRoadShowsWhatItShowsOnTheEmbeddedDatabase)
{
    const QStringList embebida = camino(false);
    const QStringList oracle = camino(true);
    ASSERT_EQ(oracle.size(), embebida.size());
    for (qsizetype i = 0; i < oracle.size(); ++i)
        EXPECT_EQ(oracle[i].toStdString(), embebida[i].toStdString());
    EXPECT_EQ(embebida.value(1).toStdString(), "the depots' lookup: Deposito Central|   1 picked 1");
    EXPECT_TRUE(embebida.filter(QStringLiteral("the report: Asignacion de Posiciones - Comprobante TRP 0001-00000002-X"))
                    .size() == 1)
        << embebida.join(u'\n').toStdString();
}
