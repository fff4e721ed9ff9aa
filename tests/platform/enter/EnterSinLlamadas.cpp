// A program built on the platform that never calls into its buttons' code:
// Enter on a focused button must press it all the same, as in every window
// of the program and of a host of the toolkit.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget ventana;
    auto* boton = new QPushButton(QStringLiteral("Cargar  >>>"), &ventana);
    int pulsados = 0;
    QObject::connect(boton, &QPushButton::clicked, [&] { ++pulsados; });
    ventana.show();
    boton->setFocus();
    QTest::keyClick(boton, Qt::Key_Return);
    QTest::keyClick(boton, Qt::Key_Enter, Qt::KeypadModifier);
    if (pulsados != 2) {
        std::fprintf(stderr, "Enter pressed the focused button %d times of 2\n", pulsados);
        return 1;
    }
    return 0;
}
