// Every statement the clerk's road sends (start-up, Cargar, the page turns, a
// line typed and saved through the position dialog, "Proponer" over a page)
// reads the kept balances and the movements through an index: none steps
// through the whole table, which would make each of them, and the lock a
// save holds, grow with the waiting lines. The statements are the ones the
// road really sent, caught on their way to the database, and each one's plan
// is asked of SQLite in the form the layer gives it. The file keeps no
// statistics, so a plan is the same at any number of lines.
#include "bench/BaseEnEspera.h"
#include "positions/frmDRAVELO_ASIGNAR_UBICACION.h"
#include "positions/frmPosicionEntradas.h"

#include "core/DB_Dll.h"
#include "core/Globals.h"
#include "grid/VrDbGrid.h"
#include "platform/FlexGrid.h"
#include "platform/Prompts.h"
#include "platform/TextBox.h"
#include "platform/db/ConnectionBackend.h"
#include "platform/db/SqliteBackend.h"
#include "tests/support/HostDePrueba.h"
#include "tests/support/RecordingConnection.h"
#include "tests/support/TestDatabase.h"

#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The operator agrees to every question of the road and accepts each
// position dialog with its own proposal.
class Operador : public Prompts {
public:
    Operador() : m_antes(&prompts()) { setPrompts(this); }
    ~Operador() override { setPrompts(m_antes); }
    int messageBox(const QString& text, int, const QString&) override
    {
        if (text.contains(u"Desea Continuar"))
            return prompt::Yes;
        if (text.contains(u"Desea Imprimir"))
            return prompt::No;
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
        auto& dialogo = static_cast<frmPosicionEntradas&>(d);
        ++dialogos;
        dialogo.CmdAceptar_Click();
        return dialogo.result();
    }
    int dialogos = 0;

private:
    Prompts* m_antes;
};

QStringList filas(sqlite3* db, const QString& sql, int columna = 0)
{
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return {QStringLiteral("(error: %1)").arg(QString::fromUtf8(sqlite3_errmsg(db)))};
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, columna)));
    sqlite3_finalize(st);
    return out;
}

// The names a plan may give the kept balances and the movements by: their
// own, and every alias the statement or a view gives them.
QSet<QString> nombresDeLasTablas(const QString& textos)
{
    QSet<QString> nombres = {QStringLiteral("ac_saldosdravelo"), QStringLiteral("v_mv_stock_dravelo")};
    static const QRegularExpression alias(
        QStringLiteral("\\b(?:AC_SALDOSDRAVELO|V_MV_STOCK_DRAVELO)\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QSet<QString> palabras = {"where", "join", "left", "inner", "cross", "on", "set", "group", "order",
                                           "limit", "union", "values", "select", "as", "natural", "using", "default"};
    for (auto it = alias.globalMatch(textos); it.hasNext();) {
        const QString a = it.next().captured(1).toLower();
        if (!palabras.contains(a))
            nombres.insert(a);
    }
    return nombres;
}

}  // namespace

TEST(LecturasIndexadas, EveryStatementOfTheClerksRoadReadsTheBalancesAndMovementsThroughAnIndex)
{
    TestDatabase base(QString(), true);
    base.execute(espera::script(3000, 100, 4));
    HostDePrueba maquina;
    maquina.parameters = base.parameters() + QStringLiteral("@DEPOSITO=1;");
    UsuarioLogeado = QStringLiteral("ana");
    RecordingConnection* enviadas = RecordingConnection::installInObjDB(true);
    Operador operador;
    {
        auto f = std::make_unique<frmDRAVELO_ASIGNAR_UBICACION>();
        VrDbGrid& grilla = *f->VrDbGrid1;
        FlexGrid& celdas = *grilla.MsFlexGrid;
        f->Form_Load();
        f->cmdFiltrar_Click();
        ASSERT_GT(grilla.UltimaPagina(), 3);
        for (const char* boton : {"cmdSiguiente", "cmdUltimo", "cmdAnterior"})
            grilla.findChild<QPushButton*>(QLatin1String(boton))->click();
        // The page's first line typed whole and saved through the dialog.
        celdas.setRow(1);
        celdas.setCol(8);
        TextBox& editor = *grilla.txtEdit;
        f->TextPropiedades(editor, 8);
        editor.setText(celdas.TextMatrix(1, 7));
        bool avanza = true;
        f->CampoValida(editor, avanza);
        EXPECT_EQ(operador.dialogos, 1);
        f->cmdProponer_Click();
    }
    db::ConnectionBackend* backend = ObjDB().gCnn().backend();
    ASSERT_NE(backend, nullptr);
    sqlite3* handle = static_cast<db::SqliteBackend*>(backend)->handle();

    // What the road saved: the typed line and a page of proposals.
    EXPECT_GE(filas(handle, QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK_DRAVELO WHERE TC = 'TRP' AND USUARIO = 'ana'"))
                  .value(0)
                  .toInt(),
              4);

    QStringList sentencias = enviadas->executed + enviadas->read;
    sentencias.removeDuplicates();
    const QString vistas =
        filas(handle, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view'")).join(u'\n');
    // A read that stops at its first rows met, with nothing to look for, or
    // that can take none reads no table through.
    static const QRegularExpression primeras(
        QStringLiteral("^SELECT\\s+\\*\\s+FROM\\s+\\w+\\s+(?:WHERE\\s+1\\s*=\\s*0|LIMIT\\s+\\d+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression recorrido(QStringLiteral("^SCAN ([^ ]+)(?: USING (?:COVERING )?INDEX ([^ ]+))?"));
    int leidas = 0;
    bool restante = false;
    for (const QString& enviada : sentencias) {
        for (const db::SqliteStatement& s : backend->sqliteDialect().translate(enviada)) {
            if ((s.kind != db::SqliteStatement::Kind::Sql && s.kind != db::SqliteStatement::Kind::Condition)
                || primeras.match(s.text).hasMatch())
                continue;
            const QSet<QString> tablas = nombresDeLasTablas(s.text + u'\n' + vistas);
            const QStringList plan = filas(handle, QStringLiteral("EXPLAIN QUERY PLAN ") + s.text, 3);
            ++leidas;
            restante = restante || enviada.contains(QStringLiteral("SUM(Cantidad) AS Cantidad FROM Stk_Dravelo_Sin_Asignar"));
            for (const QString& paso : plan) {
                EXPECT_FALSE(paso.startsWith(QStringLiteral("(error"))) << s.text.toStdString() << "\n" << paso.toStdString();
                const QRegularExpressionMatch m = recorrido.match(paso);
                if (!m.hasMatch() || !tablas.contains(m.captured(1).toLower()))
                    continue;
                // Only the waiting lines' own index may be read whole: the
                // count of the lines for the page list, a page's keys chosen
                // by offset.
                EXPECT_EQ(m.captured(2).toLower(), QStringLiteral("ix_ac_saldosdravelo_lineas"))
                    << "reads the whole table: " << paso.toStdString() << "\nin: " << s.text.toStdString()
                    << "\nsent as: " << enviada.toStdString();
            }
        }
    }
    EXPECT_TRUE(restante) << "the save did not read what is left of the line";
    // What lets the rewrite name the article's stretch on the lines' view,
    // and not the depot's, which no index of the lines serves.
    EXPECT_TRUE(backend->indexedColumnOfView(QStringLiteral("stk_dravelo_sin_asignar"), QStringLiteral("idarticulo")));
    EXPECT_FALSE(backend->indexedColumnOfView(QStringLiteral("stk_dravelo_sin_asignar"), QStringLiteral("iddeposito")));
    EXPECT_FALSE(backend->indexedColumnOfView(QStringLiteral("stk_dravelo_sin_asignar"), QStringLiteral("nrolote")));
    EXPECT_GT(leidas, 20);
    releaseObjDB();
}
