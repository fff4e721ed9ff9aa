#include "platform/Buttons.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {

bool isEnter(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Watches Enter on its way from a focused button to the button's window: the
// key reaches the application's filters once for the button and again for
// each parent it is passed on to. A button that takes Enter itself (the
// default button of a dialog) or a form's handler that used the key keeps it
// from the parent, and then nothing more is done.
class EnterPressesTheFocusedButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            m_button = nullptr;
            m_event = nullptr;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!isEnter(*key))
            return false;
        if (qobject_cast<QPushButton*>(watched) || qobject_cast<QToolButton*>(watched)) {
            m_button = static_cast<QAbstractButton*>(watched);
            m_event = event;
            return false;
        }
        QAbstractButton* button = m_button;
        const bool passedOn = button && m_event == event && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isAncestorOf(button);
        m_button = nullptr;
        m_event = nullptr;
        if (!passedOn)
            return false;
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_button;
    const QEvent* m_event = nullptr;
};

void installEnterOnButtons()
{
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new EnterPressesTheFocusedButton(app));
}

}  // namespace

// Run when the application is built, before any window exists, so that the
// windows' own key filters on the application, installed later, see a key
// first.
Q_COREAPP_STARTUP_FUNCTION(installEnterOnButtons)

// What every program built on the platform names at link time (see
// platform/CMakeLists.txt), so that this file, and with it the filter above,
// is part of a program that never calls into it: a host showing only the
// voucher picker, say.
extern "C" void platformEnterOnButtons() {}

void focusFromKeyboard(QWidget& widget, Qt::FocusReason reason)
{
    widget.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    widget.setFocus(reason);
}
