/*
 * Tests KumozenCampos, the helper that binds a form's fields to table columns and drives them from
 * the keyboard. It is checked at finding a TextBox by its DataField, telling which keys advance
 * the focus, filtering typed characters by field kind, applying column limits, and moving the
 * focus along tab order. Header builds the form these tests share: a combo, five bound TextBoxes
 * and a push button, added to the layout in that order. Each test makes its own Header. The focus
 * test shows the form and waits for it to be active before moving the focus.
 */
#include "platform/Keys.h"
#include "platform/TextBox.h"
#include "platform/db/Types.h"
#include "platform/kumozen/KumozenCampos.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The header of a data-entry form: fields bound by DataField, in tab order,
// one of them locked as lines mode locks it.
struct Header {
    QWidget form;
    // Created before the fields, so the combo comes first in tab order, which makes it the target
    // when moving Up from SUCURSAL.
    QComboBox* combo = new QComboBox(&form);
    std::vector<TextBox*> fields;
    QPushButton* load = nullptr;

    Header()
    {
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(combo);
        for (const char* name : {"SUCURSAL", "NUMERO", "LETRA", "FECHA", "IdDeposito"}) {
            auto* f = new TextBox(&form);
            f->setDataField(name);
            f->setObjectName(name);
            layout->addWidget(f);
            fields.push_back(f);
        }
        load = new QPushButton(&form);
        layout->addWidget(load);
        // NUMERO gets a design limit of 8, which the binding test expects to stay when a
        // 25-character column is applied.
        fields[1]->setMaxLength(8);
    }
};

}  // namespace

TEST(KumozenCamposTest, FindsFieldsByDataFieldWithoutRegardToCase)
{
    Header h;
    const KumozenCampos campos;
    EXPECT_EQ(campos.IndiceCampo("Sucursal", h.fields), 0);
    EXPECT_EQ(campos.IndiceCampo("numero", h.fields), 1);
    // The match ignores case and surrounding spaces, so " iddeposito " finds index 4. A name no
    // field carries, or an empty list, gives -1.
    EXPECT_EQ(campos.IndiceCampo(" iddeposito ", h.fields), 4);
    EXPECT_EQ(campos.IndiceCampo("IDFormPedido", h.fields), -1);
    EXPECT_EQ(campos.IndiceCampo("LETRA", {}), -1);
}

TEST(KumozenCamposTest, AdvanceKeysAreEnterEscapeUpAndDown)
{
    const KumozenCampos campos;
    for (int code : {keys::Enter, keys::Escape, keys::Up, keys::Down})
        EXPECT_TRUE(campos.EsTeclaAvance(code)) << code;
    for (int code : {0, keys::Tab, keys::Backspace, keys::Space, keys::Left, keys::Right, keys::PageUp,
                     keys::PageDown, keys::Delete, keys::F5, int('A'), int('5')})
        EXPECT_FALSE(campos.EsTeclaAvance(code)) << code;
}

TEST(KumozenCamposTest, FiltersTypedCharactersByTheFieldKind)
{
    struct Case {
        FieldKind kind;
        int typed;
        int result;
    };
    // A rejected character comes back as 0. Number takes digits, '.' and '-', turns ',' into '.',
    // refuses letters, space, quote and the non-ASCII code point, and passes control codes 8 and
    // 13. Date takes digits and '/'. Text and Free take anything.
    const Case cases[] = {
        {FieldKind::Number, '7', '7'},  {FieldKind::Number, '.', '.'}, {FieldKind::Number, ',', '.'},
        {FieldKind::Number, '-', '-'},  {FieldKind::Number, 'a', 0},   {FieldKind::Number, ' ', 0},
        {FieldKind::Number, '\'', 0},   {FieldKind::Number, 0x0663, 0}, {FieldKind::Number, 8, 8},
        {FieldKind::Number, 13, 13},    {FieldKind::Date, '1', '1'},   {FieldKind::Date, '/', '/'},
        {FieldKind::Date, 'x', 0},      {FieldKind::Text, 'x', 'x'},   {FieldKind::Text, ',', ','},
        {FieldKind::Free, 'x', 'x'},    {FieldKind::Free, 0xF1, 0xF1},
    };
    const KumozenCampos campos;
    for (const Case& c : cases) {
        TextBox box;
        box.setKind(c.kind);
        int ascii = c.typed;
        // FiltraTecla rewrites the character in place through the reference.
        campos.FiltraTecla(&box, ascii);
        EXPECT_EQ(ascii, c.result) << "kind " << int(c.kind) << " typed " << c.typed;
    }
    // A plain editor carries no kind and takes everything.
    QLineEdit editor;
    int ascii = 'q';
    campos.FiltraTecla(&editor, ascii);
    EXPECT_EQ(ascii, 'q');
    // A null widget, like a plain QLineEdit, leaves the character as it was.
    campos.FiltraTecla(nullptr, ascii);
    EXPECT_EQ(ascii, 'q');
}

TEST(KumozenCamposTest, BindsFieldsToTheirColumnsWithoutLooseningDesignLimits)
{
    Header h;
    const KumozenCampos campos;
    // The field is set to Date first, so becoming Text after binding shows that the Char column's
    // type decides the kind.
    h.fields[0]->setKind(FieldKind::Date);
    // "OTRA" matches no field and is ignored.
    campos.ConfiguraCampos(h.fields, {FieldLimits::fromColumn("sucursal", db::type::Char, 4),
                                      FieldLimits::fromColumn("NUMERO", db::type::VarChar, 25),
                                      FieldLimits::fromColumn("letra", db::type::WChar, 1),
                                      FieldLimits::fromColumn("FECHA", db::type::DBTimeStamp, 16),
                                      FieldLimits::fromColumn("IDDEPOSITO", db::type::Integer, 4),
                                      FieldLimits::fromColumn("OTRA", db::type::VarChar, 3)});
    EXPECT_EQ(h.fields[0]->kind(), FieldKind::Text);
    EXPECT_EQ(h.fields[0]->maxLength(), 4);
    // In these cases the tighter limit wins: the column's 4 where the design set none, and the
    // design's 8 over the column's 25.
    EXPECT_EQ(h.fields[1]->maxLength(), 8);  // the design's 8, not the column's 25
    EXPECT_EQ(h.fields[2]->maxLength(), 1);
    EXPECT_EQ(h.fields[3]->kind(), FieldKind::Date);
    // The timestamp column's 16 leaves the default QLineEdit limit.
    EXPECT_EQ(h.fields[3]->maxLength(), QLineEdit().maxLength());
    EXPECT_EQ(h.fields[4]->kind(), FieldKind::Number);

    // A box bound to no column keeps what it had.
    TextBox suelto;
    // "NUMERO_IR" is not bound by the "NUMERO" column, so names must match as a whole, not by
    // prefix.
    suelto.setDataField("NUMERO_IR");
    suelto.setKind(FieldKind::Number);
    campos.ConfiguraCampos({&suelto}, {FieldLimits::fromColumn("NUMERO", db::type::VarChar, 2)});
    EXPECT_EQ(suelto.kind(), FieldKind::Number);
    EXPECT_EQ(suelto.maxLength(), QLineEdit().maxLength());
    // A LongVarChar column of 1 << 30 gives a limit of 0.
    EXPECT_EQ(FieldLimits::fromColumn("M", db::type::LongVarChar, 1 << 30).maxLength, 0);
}

TEST(KumozenCamposTest, MovesTheFocusInTabOrderSkippingLockedControlsAndMarksIt)
{
    Header h;
    h.form.show();
    h.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.form));
    const KumozenCampos campos;
    // The disabled and the hidden field are both skipped when the focus moves.
    h.fields[2]->setEnabled(false);  // LETRA locked
    h.fields[3]->hide();             // FECHA not shown

    const auto marcado = [](QWidget* w) {
        QStyleOption opcion;  // what the style reads to draw the focus mark
        opcion.initFrom(w);
        return bool(opcion.state & QStyle::State_KeyboardFocusChange);
    };
    h.fields[1]->setFocus();
    EXPECT_FALSE(marcado(h.fields[1]));
    // With no start widget given, the move starts from the current focus (NUMERO) and passes LETRA
    // and FECHA to reach IdDeposito.
    campos.AvanzaFoco(keys::Enter);
    EXPECT_EQ(h.form.focusWidget(), h.fields[4]);
    EXPECT_TRUE(marcado(h.fields[4])) << "a field reached by Enter shows its focus mark, as one reached by Tab";
    campos.AvanzaFoco(keys::Down, h.fields[4]);
    EXPECT_EQ(h.form.focusWidget(), h.load);
    // Up from IdDeposito skips the same two fields going back, landing on NUMERO.
    campos.AvanzaFoco(keys::Up, h.fields[4]);
    EXPECT_EQ(h.form.focusWidget(), h.fields[1]);
    campos.AvanzaFoco(keys::Up, h.fields[0]);
    EXPECT_EQ(h.form.focusWidget(), h.combo);
    // Keys that do not move, and a start with nothing focused anywhere.
    campos.AvanzaFoco(keys::Escape, h.combo);
    campos.AvanzaFoco(keys::Right, h.combo);
    EXPECT_EQ(h.form.focusWidget(), h.combo);
    h.form.close();
    // Processing events here lets anything queued by closing the form run while the form still
    // exists.
    QApplication::processEvents();
}
