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
#include <vector>

namespace {

// A dialog with an entry line, two push buttons (the second the dialog's
// default), a tool button, a check box and a field that moves the focus on to
// the first button with Enter, as a form's fields do; it counts what each
// button did.
struct Ventana : QObject {
    QDialog dialogo;
    QLineEdit* entrada = new QLineEdit(&dialogo);
    QPushButton* boton = new QPushButton(QStringLiteral("&Cargar  >>>"), &dialogo);
    QPushButton* porDefecto = new QPushButton(QStringLiteral("Aceptar"), &dialogo);
    QToolButton* herramienta = new QToolButton(&dialogo);
    QCheckBox* casilla = new QCheckBox(QStringLiteral("Todos"), &dialogo);
    QLineEdit* campo = new QLineEdit(&dialogo);
    int pulsados = 0;
    int pulsadosPorDefecto = 0;
    int herramientas = 0;
    bool comeEnter = false;

    Ventana()
    {
        auto* l = new QVBoxLayout(&dialogo);
        for (QWidget* w : std::initializer_list<QWidget*>{entrada, boton, porDefecto, herramienta, casilla, campo})
            l->addWidget(w);
        boton->setAutoDefault(false);
        porDefecto->setDefault(true);
        herramienta->setFocusPolicy(Qt::StrongFocus);
        connect(boton, &QPushButton::clicked, this, [this] { ++pulsados; });
        connect(porDefecto, &QPushButton::clicked, this, [this] { ++pulsadosPorDefecto; });
        connect(herramienta, &QToolButton::clicked, this, [this] { ++herramientas; });
        boton->installEventFilter(this);
        campo->installEventFilter(this);
        dialogo.show();
        dialogo.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    }

    // The window's own key handlers: the field's, and the button's, which
    // uses Enter when told to.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Return)
            return false;
        if (o == campo) {
            focusFromKeyboard(*boton);
            return true;
        }
        return comeEnter;
    }
};

}  // namespace

// What the keys do, sent as the system sends them: to the control that has
// the focus at that moment.
TEST(ButtonsTest, EnterPressesTheFocusedButtonOfAnyWindowOnce)
{
    enum Foco { Boton, Herramienta, Casilla, Entrada, Campo };
    enum Paso {
        Tecla,      // pressed and released
        Baja,       // goes down
        Repite,     // a repeat of the key held down, with the repeat flag
        RepiteX11,  // the first repeat as X11 sends it: without the flag
        Sube,       // comes up
        AlBoton,    // the focus moves to the button, by code
        Desactiva,  // the program loses the activation
    };
    struct Evento {
        Paso paso;
        Qt::Key tecla = Qt::Key_Return;
        Qt::KeyboardModifiers modificadores = Qt::NoModifier;
    };
    const struct Caso {
        const char* nombre;
        Foco foco;
        std::vector<Evento> eventos;
        bool comeEnter;
        int pulsados, pulsadosPorDefecto, herramientas;
    } casos[] = {
        {"Return on a push button, not the dialog's default", Boton, {{Tecla}}, false, 1, 0, 0},
        {"the keypad's Enter", Boton, {{Tecla, Qt::Key_Enter, Qt::KeypadModifier}}, false, 1, 0, 0},
        {"held down on the button: pressed once", Boton, {{Baja}, {RepiteX11}, {Repite}, {Repite}, {Sube}}, false, 1,
         0, 0},
        {"held down from a field that moves on to the button: nothing", Campo,
         {{Baja}, {RepiteX11}, {Repite}, {Sube}}, false, 0, 0, 0},
        {"held down from a field, then pressed again on the button", Campo,
         {{Baja}, {RepiteX11}, {Sube}, {Tecla}}, false, 1, 0, 0},
        {"down on the button and up after the focus left it: nothing", Herramienta,
         {{Baja}, {AlBoton}, {Sube}}, false, 0, 0, 0},
        {"held down as the program lost the activation: the next Enter presses", Campo,
         {{Baja}, {Desactiva}, {Tecla}}, false, 1, 0, 0},
        {"Ctrl+Return is not Enter", Boton, {{Tecla, Qt::Key_Return, Qt::ControlModifier}}, false, 0, 0, 0},
        {"the window's own handler used the key", Boton, {{Tecla}}, true, 0, 0, 0},
        {"a tool button", Herramienta, {{Tecla}}, false, 0, 0, 1},
        {"a check box is not ticked: the dialog's default takes Enter", Casilla, {{Tecla}}, false, 0, 1, 0},
        {"an entry line: the dialog's default takes Enter", Entrada, {{Tecla}}, false, 0, 1, 0},
    };
    for (const Caso& c : casos) {
        Ventana v;
        v.comeEnter = c.comeEnter;
        QWidget* foco = c.foco == Boton ? static_cast<QWidget*>(v.boton)
                      : c.foco == Herramienta ? static_cast<QWidget*>(v.herramienta)
                      : c.foco == Casilla ? static_cast<QWidget*>(v.casilla)
                      : c.foco == Entrada ? static_cast<QWidget*>(v.entrada)
                                          : static_cast<QWidget*>(v.campo);
        foco->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), foco) << c.nombre;
        for (const Evento& e : c.eventos) {
            QWidget* donde = QApplication::focusWidget();
            const auto envia = [&](QEvent::Type tipo, bool repetida) {
                QKeyEvent tecla(tipo, e.tecla, e.modificadores, QStringLiteral("\r"), repetida);
                QApplication::sendEvent(donde, &tecla);
            };
            switch (e.paso) {
            case Tecla: QTest::keyClick(donde, e.tecla, e.modificadores); break;
            case Baja: envia(QEvent::KeyPress, false); break;
            case Repite: envia(QEvent::KeyPress, true); break;
            case RepiteX11: envia(QEvent::KeyPress, false); break;
            case Sube: envia(QEvent::KeyRelease, false); break;
            case AlBoton: v.boton->setFocus(); break;
            case Desactiva: {
                QApplicationStateChangeEvent desactiva(Qt::ApplicationInactive);
                QApplication::sendEvent(qApp, &desactiva);
                break;
            }
            }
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

    // Given while the window is being prepared, before it is first shown
    // (showing a window drops the mark): it shows once the window does,
    // unless the focus went elsewhere by code in between.
    for (const bool luegoPorCodigo : {false, true}) {
        QWidget ventana;
        auto* l = new QVBoxLayout(&ventana);
        auto* primero = new QPushButton(QStringLiteral("Uno"), &ventana);
        auto* segundo = new QPushButton(QStringLiteral("Dos"), &ventana);
        l->addWidget(primero);
        l->addWidget(segundo);
        focusFromKeyboard(*segundo);
        if (luegoPorCodigo)
            primero->setFocus();
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        QWidget* foco = luegoPorCodigo ? primero : segundo;
        EXPECT_EQ(QApplication::focusWidget(), foco);
        EXPECT_EQ(marcada(foco), !luegoPorCodigo) << luegoPorCodigo;
    }
}
