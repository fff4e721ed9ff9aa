// What a code loses: the blanks after it, and nothing else; a typed code
// also the blanks before it, then right-justified.
#include "rules/Codigos.h"

#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

// Codigo drops trailing spaces only. A tab, a no-break space or a BOM survives at either end, and
// leading spaces stay. CodigoAlineado pads on the left to 4 and never cuts: "P1\t " gives " P1\t",
// and "ABCDE " stays five wide.
TEST(Codigos, OnlyTheBlanksAfterACodeAreDropped)
{
    const QString nbsp = QStringLiteral("\u00A0");
    const QString bom = QStringLiteral("\uFEFF");
    struct Caso {
        QString texto;
        QString codigo;
        QString alineado4;  // typed, right-justified to 4
    } casos[] = {
        {"P1  ", "P1", "  P1"},
        {"  L1 ", "  L1", "  L1"},
        {"\tL1", "\tL1", " \tL1"},
        {"P1\t ", "P1\t", " P1\t"},
        {nbsp + "A1" + nbsp, nbsp + "A1" + nbsp, nbsp + "A1" + nbsp},
        {bom + "U ", bom + "U", "  " + bom + "U"},
        {"ABCDE ", "ABCDE", "ABCDE"},
        {"   ", "", "    "},
        {"", "", "    "},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Codigo(c.texto), c.codigo) << c.texto.toStdString();
        // CodigoVacio must agree with Codigo: a text of only spaces, or an empty one, is empty.
        EXPECT_EQ(CodigoVacio(c.texto), c.codigo.isEmpty()) << c.texto.toStdString();
        EXPECT_EQ(CodigoAlineado(c.texto, 4), c.alineado4) << c.texto.toStdString();
    }
}

// Codes match regardless of case and trailing spaces only. A leading space, a trailing tab or a
// leading no-break space makes a different code.
TEST(Codigos, CodesMeetWhateverTheirCaseAndTrailingBlanksButNotWhatComesBefore)
{
    struct Caso {
        const char* a;
        const char* b;
        bool mismo;
    } casos[] = {
        {"l1", "L1  ", true},
        {" L1", "L1", false},
        {"L1\t", "L1", false},
        {"\xC2\xA0L1", "L1", false},
        {"\tl1 ", "\tL1", true},
        {"", "   ", true},
    };
    for (const Caso& c : casos) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(MismoCodigo(a, b), c.mismo) << c.a << " / " << c.b;
        // ClaveCodigo must give equal keys exactly where MismoCodigo says the codes match, so the
        // key can stand in for the comparison.
        EXPECT_EQ(ClaveCodigo(a) == ClaveCodigo(b), c.mismo) << c.a << " / " << c.b;
    }
}
