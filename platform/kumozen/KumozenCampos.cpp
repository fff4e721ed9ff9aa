/*
 * Helpers for text-entry controls: giving each box the limits of its column by data-field name,
 * finding a box's index by that name, moving focus along the window's focus chain on Enter, Down
 * and Up, and filtering typed characters by the box's kind. Names match after trimming both sides,
 * compared with lang::sameText. The methods keep no state between calls.
 */
#include "platform/kumozen/KumozenCampos.h"

#include "platform/Buttons.h"
#include "platform/Keys.h"
#include "platform/Value.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

// Each box takes the limits of the first column whose trimmed name matches its trimmed data field.
// Null boxes, and boxes with no matching column, get no applyLimits call.
void KumozenCampos::ConfiguraCampos(const std::vector<TextBox*>& campos,
                                    const std::vector<FieldLimits>& columnas) const
{
    for (TextBox* campo : campos) {
        if (!campo)
            continue;
        for (const FieldLimits& columna : columnas) {
            if (lang::sameText(campo->dataField().trimmed(), columna.column.trimmed())) {
                campo->applyLimits(columna);
                break;
            }
        }
    }
}

// Returns the index of the first non-null box whose data field matches, or -1 when none does, an
// empty list included.
int KumozenCampos::IndiceCampo(const QString& nombre, const std::vector<TextBox*>& campos) const
{
    const QString buscado = nombre.trimmed();
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (campos[i] && lang::sameText(campos[i]->dataField().trimmed(), buscado))
            return static_cast<int>(i);
    return -1;
}

bool KumozenCampos::EsTeclaAvance(int KeyCode) const
{
    // Escape counts as an advance key here, though AvanzaFoco moves focus for none but Enter, Down
    // and Up.
    return KeyCode == keys::Enter || KeyCode == keys::Escape || KeyCode == keys::Up || KeyCode == keys::Down;
}

namespace {

bool takesTabFocus(const QWidget* w, const QWidget* window)
{
    // The last test skips widgets of other top-level windows that share the focus chain.
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isEnabled()
        && w->isVisibleTo(window) && w->window() == window;
}

}  // namespace

void KumozenCampos::AvanzaFoco(int KeyCode, QWidget* desde) const
{
    bool adelante;
    if (KeyCode == keys::Enter || KeyCode == keys::Down)
        adelante = true;
    else if (KeyCode == keys::Up)
        adelante = false;
    else
        return;
    // With no widget given, focus moves on from whichever widget holds application focus; with
    // none at all, nothing moves.
    if (!desde)
        desde = QApplication::focusWidget();
    if (!desde)
        return;
    QWidget* window = desde->window();
    // The walk ends on returning to the starting widget, so a window with no other widget that
    // takes focus leaves focus where it was instead of circling the chain forever.
    for (QWidget* w = adelante ? desde->nextInFocusChain() : desde->previousInFocusChain(); w && w != desde;
         w = adelante ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (takesTabFocus(w, window)) {
            // The control reached shows its focus mark, as one reached by Tab.
            focusFromKeyboard(*w, adelante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void KumozenCampos::FiltraTecla(QLineEdit* control, int& KeyAscii) const
{
    // Keys below space, such as backspace, always pass unchanged.
    if (KeyAscii < keys::Space)
        return;
    const auto* box = qobject_cast<const TextBox*>(control);
    // A line edit that is not a TextBox counts as Free and takes any key.
    const FieldKind kind = box ? box->kind() : FieldKind::Free;
    const QChar c(KeyAscii);
    const bool digit = c >= u'0' && c <= u'9';
    switch (kind) {
    case FieldKind::Number:
        // In a Number box a comma becomes '.', and digits, '.', '-' and '+' pass; any other
        // printable key, such as 'a', is set to 0.
        if (c == u',')
            KeyAscii = '.';
        else if (!digit && c != u'.' && c != u'-' && c != u'+')
            KeyAscii = 0;
        break;
    case FieldKind::Date:
        // A Date box keeps digits, '/' and '-'; any other printable key is set to 0.
        if (!digit && c != u'/' && c != u'-')
            KeyAscii = 0;
        break;
    case FieldKind::Text:
    case FieldKind::Free:
        break;
    }
}
