// What is trimmed from a lot or a serial number: blanks (spaces) only.
#include "rules/LoteSerie.h"

#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

// LoteSerie trims spaces from both ends and keeps tabs, no-break spaces and CR LF.
// LoteSerieDeStock pads the trimmed value on the left to 25, leaves an empty value empty rather
// than 25 blanks, and keeps a longer one whole.
TEST(LoteSerie, OnlyBlanksAreTrimmedAndTheStockRowIsRightJustified)
{
    const QString largo(26, u'X');  // longer than a stock row's 25: stored whole
    struct Caso {
        QString texto;
        QString lote;
        QString deStock;
    } casos[] = {
        {"  L1  ", "L1", QString(23, u' ') + "L1"},
        {"\tL1", "\tL1", QString(22, u' ') + "\tL1"},
        {"L1\t ", "L1\t", QString(22, u' ') + "L1\t"},
        {QStringLiteral("\u00A0L1\u00A0"), QStringLiteral("\u00A0L1\u00A0"),
         QString(21, u' ') + QStringLiteral("\u00A0L1\u00A0")},
        {"L1\r\n", "L1\r\n", QString(21, u' ') + "L1\r\n"},
        {" " + largo + " ", largo, largo},
        {"   ", "", ""},
        {"", "", ""},
        {"\t", "\t", QString(24, u' ') + "\t"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(LoteSerie(c.texto), c.lote) << c.texto.toStdString();
        // A temporary copy goes in, so a call on an rvalue must give the same result as one on a
        // named string.
        EXPECT_EQ(LoteSerie(QString(c.texto)), c.lote) << c.texto.toStdString() << ", trimmed in place";
        EXPECT_EQ(LoteSerieVacio(c.texto), c.lote.isEmpty()) << c.texto.toStdString();
        // For example, "\tL1" is 3 characters, so its stock row gets 22 spaces in front.
        EXPECT_EQ(LoteSerieDeStock(c.texto), c.deStock) << c.texto.toStdString();
        // What is stored reads back as the code it was written from.
        EXPECT_EQ(LoteSerie(LoteSerieDeStock(c.texto)), c.lote) << c.texto.toStdString();
    }
}

// Unlike codes, leading spaces are ignored as well as trailing ones and case. A tab or a no-break
// space still makes a different lot.
TEST(LoteSerie, CodesMeetWhateverTheirCaseAndBlanksButNotTheirTabs)
{
    struct Caso {
        const char* a;
        const char* b;
        bool mismo;
    } casos[] = {
        {"l1", "  L1 ", true},
        {"\tL1", "L1", false},
        {"L1\t", "L1", false},
        {"\xC2\xA0L1", "L1", false},
        {"\tl1", "  \tL1", true},
        {"", "   ", true},
    };
    for (const Caso& c : casos) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(MismoLoteSerie(a, b), c.mismo) << c.a << " / " << c.b;
        // ClaveLoteSerie must give equal keys exactly where MismoLoteSerie says the lots match.
        EXPECT_EQ(ClaveLoteSerie(a) == ClaveLoteSerie(b), c.mismo) << c.a << " / " << c.b;
    }
}
