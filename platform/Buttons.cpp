#include "platform/Buttons.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <array>

namespace {

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isEnter(const QKeyEvent& key)
{
    return isEnterKey(key.key()) && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

QAbstractButton* pushOrToolButton(QObject* object)
{
    if (qobject_cast<QPushButton*>(object) || qobject_cast<QToolButton*>(object))
        return static_cast<QAbstractButton*>(object);
    return nullptr;
}

// Enter presses a focused button the way Space does: the key goes down on
// the button and comes up on it. Going by the key's own repeat flag is not
// enough: on X11 the first repeat of a held key comes without it, so an Enter
// held on a field that moves the focus on would press the button it reached.
// So the filter follows each Enter key from its press to its release, and a
// press that comes while the key is still down is a repeat, flagged or not.
//
// A press reaches the application's filters once for the focused control and
// again for each parent it is passed on to. A button that takes Enter itself
// (the default button of a dialog) or a window's handler that used the key
// keeps it from the parent, and then the button is not pressed.
class EnterPressesTheFocusedButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: return pressed(watched, *static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: return released(watched, *static_cast<QKeyEvent*>(event));
        case QEvent::ApplicationStateChange:
            // The releases of keys held now go to another program.
            if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
                m_down = {};
                m_armed = nullptr;
                m_press = {};
            }
            return false;
        default: return false;
        }
    }

private:
    // An Enter key on its way up from the control that took the press.
    struct Press {
        const QEvent* event = nullptr;
        QPointer<QAbstractButton> button;
        bool fresh = false;  // it went down now, it is no repeat
    };

    bool& down(int key) { return m_down[key == Qt::Key_Enter ? 1 : 0]; }

    bool pressed(QObject* watched, const QKeyEvent& key)
    {
        if (!isEnterKey(key.key()))
            return false;
        const Press press = m_press;
        const bool passedOn = press.button && press.event == &key && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isAncestorOf(press.button);
        if (!passedOn) {
            const bool fresh = !key.isAutoRepeat() && !down(key.key());
            down(key.key()) = true;
            m_press = {&key, isEnter(key) ? pushOrToolButton(watched) : nullptr, fresh};
            return false;
        }
        m_press = {};
        if (press.fresh && press.button->isEnabled()) {
            m_armed = press.button;
            m_armedKey = key.key();
        }
        return true;
    }

    bool released(QObject* watched, const QKeyEvent& key)
    {
        // A flagged release is one of the pairs some systems send between
        // the repeats of a key still held.
        if (!isEnterKey(key.key()) || key.isAutoRepeat() || !down(key.key()))
            return false;
        down(key.key()) = false;
        m_press = {};
        if (m_armedKey != key.key())
            return false;
        QPointer<QAbstractButton> button = m_armed;
        m_armed = nullptr;
        if (!button || watched != button || !button->isEnabled())
            return false;
        button->click();
        return true;
    }

    std::array<bool, 2> m_down{};  // Return and the keypad's Enter
    Press m_press;
    // The button an Enter went down on unused, to be pressed when the key
    // comes up on it.
    QPointer<QAbstractButton> m_armed;
    int m_armedKey = 0;
};

// Showing a window clears its mark of a focus moved by a key: a focus given
// before the window was first shown (by a form's load) gets it back as the
// window shows, when the control still holds the window's focus then.
class MarkWhenShown : public QObject {
public:
    // The window's one watch, told the control now given the focus.
    static void watch(QWidget& window, QWidget& control)
    {
        auto* watching = dynamic_cast<MarkWhenShown*>(
            window.findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
        if (!watching)
            watching = new MarkWhenShown(window);
        watching->m_control = &control;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent() && m_control) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->focusWidget() == m_control)
                window->setAttribute(Qt::WA_KeyboardFocusChange);
            m_control = nullptr;
        }
        return false;
    }

private:
    static constexpr const char* kName = "MarkWhenShown";

    explicit MarkWhenShown(QWidget& window) : QObject(&window)
    {
        setObjectName(QString::fromLatin1(kName));
        window.installEventFilter(this);
    }

    QPointer<QWidget> m_control;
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
    QWidget* window = widget.window();
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    widget.setFocus(reason);
    if (!window->isVisible())
        MarkWhenShown::watch(*window, widget);
}
