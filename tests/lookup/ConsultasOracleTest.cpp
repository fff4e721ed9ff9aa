// The lookups on an Oracle server: what the list and the tree show, and
// what F5 narrows them to, is what they show on the embedded database, and
// nothing of SQL Server's dialect reaches the server.
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"

#include "core/ArchivoConsultas.h"
#include "core/Globals.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/ServidorOracle.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Builds one string from the list's rows, counting rows and header columns from 1: cells joined by
// '|', rows by " / ". Two rows "a","b" and "c","d" give "a|b / c|d", and an empty list gives an
// empty string.
QString filas(const ReportList& lista)
{
    QStringList out;
    for (int fila = 1; fila <= lista.rowCount(); ++fila) {
        QStringList celdas;
        for (int c = 1; c <= lista.columnCountHeaders(); ++c)
            celdas << lista.cell(fila, c);
        out << celdas.join(u'|');
    }
    return out.join(QStringLiteral(" / "));
}

// Walks the tree depth first, each parent before its children, and writes each node as its
// parent's Key, " > ", then its own text. Top-level items pass their null parent to Key.
QString nodos(const Lib_FrmCons3Tree& d)
{
    QStringList out;
    // A std::function is used here because a lambda declared with auto cannot call itself by name.
    std::function<void(QTreeWidgetItem*)> recorre = [&](QTreeWidgetItem* n) {
        out << d.Key(n->parent()) + QStringLiteral(" > ") + n->text(0);
        for (int i = 0; i < n->childCount(); ++i)
            recorre(n->child(i));
    };
    for (int i = 0; i < d.TreeV->topLevelItemCount(); ++i)
        recorre(d.TreeV->topLevelItem(i));
    return out.join(QStringLiteral(" / "));
}

// The lookups of the demo database as an operator runs them: the articles
// from the definition file, narrowed with F5; the positions from the table's
// own columns; the families' tree, narrowed with F5. What each showed, in
// order.
QStringList consultas(bool oracle)
{
    TestDatabase db({}, true);
    // Only the Oracle run gets a server; the pointer is kept so its logged statements can be
    // checked at the end.
    ServidorOracle* servidor = oracle ? ServidorOracle::instalaEnObjDB() : nullptr;
    QTemporaryDir dir;
    // The global path must be set before CreaArchivoConsultas so the definition file is written
    // into the temporary directory, which is removed when this function returns.
    RutaMascaraConsultas = dir.filePath(QStringLiteral("consultas.vtl"));
    CreaArchivoConsultas();
    Lib_ClsCons3 facade;
    // With definition files turned on and pointed at the same path, the articles lookup reads its
    // columns from that file.
    facade.gUsarMascarasConsultas = true;
    facade.gRutaMascaraConsultas = RutaMascaraConsultas;

    QStringList visto;
    // Each onModal handler answers the dialog of that name when it opens modally, so each one is
    // registered just before the ConsultaSearch call that opens it.
    ScopedPrompts p;
    p.onModal("Lib_FrmCons3", [&](QDialog& d) {
        auto& lista = static_cast<Lib_FrmCons3&>(d);
        visto << QStringLiteral("articles: ") + filas(*lista.ListView1);
        // Text typed into the first search combo only narrows the list once F5 is pressed on that
        // combo.
        lista.CmbSearch[0]->setEditText(QStringLiteral("ar"));
        QTest::keyClick(lista.CmbSearch[0], Qt::Key_F5);
        visto << QStringLiteral("articles with 'ar': ") + filas(*lista.ListView1);
        // Escape closes the dialog, and its result code is handed back as the answer to the modal.
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    facade.CampoDevuelto = QStringLiteral("IdArticulo");
    facade.ConsultaSearch(QStringLiteral("V_MA_ARTICULOS"), &facade.CmpsDevueltos);

    p.onModal("Lib_FrmCons3", [&](QDialog& d) {
        auto& lista = static_cast<Lib_FrmCons3&>(d);
        visto << QStringLiteral("positions: ") + filas(*lista.ListView1);
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    facade.CampoDevuelto = QStringLiteral("IdPosicion");
    facade.ConsultaSearch(QStringLiteral("MA_POSICIONES"), &facade.CmpsDevueltos);

    p.onModal("Lib_FrmCons3Tree", [&](QDialog& d) {
        auto& arbol = static_cast<Lib_FrmCons3Tree&>(d);
        visto << QStringLiteral("families: ") + nodos(arbol);
        arbol.CmbSearch[0]->setEditText(QStringLiteral("a"));
        QTest::keyClick(arbol.CmbSearch[0], Qt::Key_F5);
        visto << QStringLiteral("families with 'a': ") + nodos(arbol);
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    facade.CampoDevuelto = QStringLiteral("IDFAMILIA");
    // The handler registered just above waits for Lib_FrmCons3Tree, so this call, with a full
    // SELECT and its last flag set, opens the tree form.
    facade.ConsultaSearch(QStringLiteral("SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA"), nullptr,
                          {}, nullptr, {}, {}, true);

    if (servidor) {
        EXPECT_TRUE(servidor->malLimitadas.isEmpty()) << servidor->malLimitadas.join(u'\n').toStdString();
        EXPECT_EQ(servidor->rechazadas.join(u'\n').toStdString(), "");
        // Requiring at least six read statements keeps an empty log from passing the per-statement
        // loop below with nothing to check.
        EXPECT_GE(servidor->leido.size(), 6);
        for (const QString& s : servidor->recibido + servidor->leido)
            EXPECT_EQ(RestosDeSqlServer(s).join(QStringLiteral(", ")).toStdString(), "") << s.toStdString();
    }
    return visto;
}

}  // namespace

TEST(ConsultasOracle, ListsAndTreesShowWhatTheyShowOnTheEmbeddedDatabase)
{
    const QStringList embebida = consultas(false);
    const QStringList oracle = consultas(true);
    // The five entries are the articles, the articles narrowed by 'ar', the positions, the
    // families, and the families narrowed by 'a'.
    ASSERT_EQ(embebida.size(), 5);
    EXPECT_FALSE(embebida[0].isEmpty());
    // This check makes sure F5 really changed the list, so equal Oracle and embedded results are
    // not just two unfiltered copies.
    EXPECT_NE(embebida[1], embebida[0]) << "F5 narrowed the articles";
    ASSERT_EQ(oracle.size(), embebida.size());
    for (qsizetype i = 0; i < oracle.size(); ++i)
        EXPECT_EQ(oracle[i].toStdString(), embebida[i].toStdString());
}
