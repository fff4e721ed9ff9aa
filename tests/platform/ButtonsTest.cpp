// The buttons' keyboard habits in any window, with nothing installed by the
// window itself: Enter presses the focused button, and a control reached by
// a key the program moves on shows its focus mark.
#include "platform/Buttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A dialog with an entry line, two push buttons (the second the dialog's
// default), a tool button and a check box, counting what each one did.
struct Ventana : QObject {
    QDialog dialogo;
    QLineEdit* entrada = new QLineEdit(&dialogo);
    QPushButton* boton = new QPushButton(QStringLiteral("&Cargar  >>>"), &dialogo);
    QPushButton* porDefecto = new QPushButton(QStringLiteral("Aceptar"), &dialogo);
    QToolButton* herramienta = new QToolButton(&dialogo);
    QCheckBox* casilla = new QCheckBox(QStringLiteral("Todos"), &dialogo);
    int pulsados = 0;
    int pulsadosPorDefecto = 0;
    int herramientas = 0;
    bool comeEnter = false;

    Ventana()
    {
        auto* l = new QVBoxLayout(&dialogo);
        for (QWidget* w : std::initializer_list<QWidget*>{entrada, boton, porDefecto, herramienta, casilla})
            l->addWidget(w);
        boton->setAutoDefault(false);
        porDefecto->setDefault(true);
        herramienta->setFocusPolicy(Qt::StrongFocus);
        connect(boton, &QPushButton::clicked, this, [this] { ++pulsados; });
        connect(porDefecto, &QPushButton::clicked, this, [this] { ++pulsadosPorDefecto; });
        connect(herramienta, &QToolButton::clicked, this, [this] { ++herramientas; });
        boton->installEventFilter(this);
        dialogo.show();
        dialogo.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    }

    // A window's own key handler that uses Enter on the button itself.
    bool eventFilter(QObject*, QEvent* e) override
    {
        return comeEnter && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return;
    }
};

}  // namespace

TEST(ButtonsTest, EnterPressesTheFocusedButtonOfAnyWindowOnce)
{
    enum Foco { Boton, Herramienta, Casilla, Entrada };
    const struct Caso {
        const char* nombre;
        Foco foco;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        bool sostenida;  // a repeat of a key held down
        bool comeEnter;
        int pulsados, pulsadosPorDefecto, herramientas;
    } casos[] = {
        {"Return on a push button, not the dialog's default", Boton, Qt::Key_Return, Qt::NoModifier, false, false,
         1, 0, 0},
        {"the keypad's Enter", Boton, Qt::Key_Enter, Qt::KeypadModifier, false, false, 1, 0, 0},
        {"the repeats of a key held down press nothing more", Boton, Qt::Key_Return, Qt::NoModifier, true, false, 0, 0,
         0},
        {"Ctrl+Return is not Enter", Boton, Qt::Key_Return, Qt::ControlModifier, false, false, 0, 0, 0},
        {"the window's own handler used the key", Boton, Qt::Key_Return, Qt::NoModifier, false, true, 0, 0, 0},
        {"a tool button", Herramienta, Qt::Key_Return, Qt::NoModifier, false, false, 0, 0, 1},
        {"a check box is not ticked: the dialog's default takes Enter", Casilla, Qt::Key_Return, Qt::NoModifier,
         false, false, 0, 1, 0},
        {"an entry line: the dialog's default takes Enter", Entrada, Qt::Key_Return, Qt::NoModifier, false, false,
         0, 1, 0},
    };
    for (const Caso& c : casos) {
        Ventana v;
        v.comeEnter = c.comeEnter;
        QWidget* foco = c.foco == Boton ? static_cast<QWidget*>(v.boton)
                      : c.foco == Herramienta ? static_cast<QWidget*>(v.herramienta)
                      : c.foco == Casilla ? static_cast<QWidget*>(v.casilla)
                                          : static_cast<QWidget*>(v.entrada);
        foco->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), foco) << c.nombre;
        if (c.sostenida) {
            QKeyEvent sostenida(QEvent::KeyPress, c.tecla, c.modificadores, QStringLiteral("\r"), true);
            QApplication::sendEvent(foco, &sostenida);
        } else {
            QTest::keyClick(foco, c.tecla, c.modificadores);
        }
        EXPECT_EQ(v.pulsados, c.pulsados) << c.nombre;
        EXPECT_EQ(v.pulsadosPorDefecto, c.pulsadosPorDefecto) << c.nombre;
        EXPECT_EQ(v.herramientas, c.herramientas) << c.nombre;
        EXPECT_FALSE(v.casilla->isChecked()) << c.nombre;
    }
}

// A focus the program gives as a key would shows its mark, as a focus moved
// by Tab does; one given by code alone shows none.
TEST(ButtonsTest, AFocusGivenAsAKeyWouldShowsItsMark)
{
    const auto marcada = [](QWidget* w) {
        QStyleOptionButton opcion;  // what the style reads to draw the focus mark
        opcion.initFrom(w);
        return bool(opcion.state & QStyle::State_HasFocus) && bool(opcion.state & QStyle::State_KeyboardFocusChange);
    };
    Ventana v;
    v.boton->setFocus();
    EXPECT_FALSE(marcada(v.boton));
    focusFromKeyboard(*v.porDefecto);
    EXPECT_TRUE(marcada(v.porDefecto));
    EXPECT_EQ(QApplication::focusWidget(), v.porDefecto);

    Ventana tab;
    tab.entrada->setFocus();
    QTest::keyClick(tab.entrada, Qt::Key_Tab);
    EXPECT_TRUE(marcada(tab.boton)) << "the mark Tab gives, for comparison";
}
