#ifndef TESTS_SUPPORT_EVENTPROBES_H
#define TESTS_SUPPORT_EVENTPROBES_H

#include "support/componentprobes.h"

#include "ui/event.h"

#include <string>

namespace qorvtest {

// One line per event: the kind, then what the receiver needs of it.
// "pressed 5 5", "pressed 5 5 popup", "wheel 3 4 units -6",
// "key pressed 48 0", "key typed 7 x", "gained from a", "lost to none".
inline std::string describe(const ui::Event& e)
{
    static const char* const MOUSE[] = {"clicked", "dragged", "entered", "exited",
                                        "moved",   "pressed", "released", "wheel"};
    static const char* const KEYS[] = {"pressed", "released", "typed"};
    const unsigned int id = e.getId();
    if (const ui::FocusEvent* focus = dynamic_cast<const ui::FocusEvent*>(&e)) {
        const ui::Component* opposite = focus->getOppositeComponent();
        const std::string name = 0 != opposite ? opposite->getName() : "none";
        return ui::FOCUS_EVENT_TYPE_GAINED == id ? "gained from " + name : "lost to " + name;
    }
    if (const ui::KeyEvent* key = dynamic_cast<const ui::KeyEvent*>(&e)) {
        const char c = key->getKeyChar();
        return std::string("key ") + KEYS[id - ui::KEY_EVENT_TYPE_PRESSED] + " " + std::to_string(key->getKeyCode()) +
               " " + (c >= 32 && c < 127 ? std::string(1, c) : std::to_string(c));
    }
    if (const ui::MouseEvent* mouse = dynamic_cast<const ui::MouseEvent*>(&e)) {
        std::string text = std::string(MOUSE[id - ui::MOUSE_EVENT_TYPE_CLICKED]) + " " +
                           std::to_string(mouse->getX()) + " " + std::to_string(mouse->getY());
        if (const ui::MouseWheelEvent* wheel = dynamic_cast<const ui::MouseWheelEvent*>(&e)) {
            text += " units " + std::to_string(wheel->getUnitsToScroll());
        } else if (mouse->isPopupTrigger()) {
            text += " popup";
        }
        return text;
    }
    return "event " + std::to_string(id);
}

// An input event's modifier bits by name, "[alt button1 ... shift]", or "[]".
inline std::string describe_modifiers(unsigned int modifiers)
{
    static const char* const NAMES[] = {"alt", "button1", "button2", "button3", "control", "meta", "shift"};
    std::string text;
    for (unsigned int bit = 0; bit < 7; ++bit) {
        if (0 != (modifiers & (1u << bit))) {
            text += (text.empty() ? "" : " ") + std::string(NAMES[bit]);
        }
    }
    return "[" + text + "]";
}

// A component or container probe that writes every event its handlers
// receive into the journal, "<name> <event>" (see describe), before handling
// it as Base does.
template <typename Base>
class EventProbe : public Base {
public:
    explicit EventProbe(const char* name, Journal* journal)
        : Base(name, journal)
        , m_events(journal)
    {
    }

    // Takes wheel events instead of passing them to the parent.
    void takeWheelEvents() { this->enableEvents(ui::EVENT_MASK_MOUSE_WHEEL); }

    // Input events are written with their modifiers (describe_modifiers).
    bool withModifiers = false;

protected:
    void processFocusEvent(ui::FocusEvent& e) override
    {
        log(e);
        Base::processFocusEvent(e);
    }
    void processKeyEvent(ui::KeyEvent& e) override
    {
        log(e);
        Base::processKeyEvent(e);
    }
    void processMouseEvent(ui::MouseEvent& e) override
    {
        log(e);
        Base::processMouseEvent(e);
    }
    void processMouseMotionEvent(ui::MouseEvent& e) override
    {
        log(e);
        Base::processMouseMotionEvent(e);
    }
    void processMouseWheelEvent(ui::MouseWheelEvent& e) override
    {
        log(e);
        Base::processMouseWheelEvent(e);
    }

private:
    void log(const ui::Event& e)
    {
        if (0 == m_events) {
            return;
        }
        std::string line = std::string(this->getName()) + " " + describe(e);
        const ui::InputEvent* input = dynamic_cast<const ui::InputEvent*>(&e);
        if (withModifiers && 0 != input) {
            line += " " + describe_modifiers(input->getModifiers());
        }
        m_events->add(line);
    }

    Journal* m_events;
};

// Writes each component notification into the journal, "<what> <name>":
// "moved panel", "resized panel".
class ComponentEventLog : public ui::ComponentListener {
public:
    explicit ComponentEventLog(Journal* journal)
        : m_journal(journal)
    {
    }

    void componentHidden(ui::ComponentEvent& e) override { note("hidden", e); }
    void componentMoved(ui::ComponentEvent& e) override { note("moved", e); }
    void componentResized(ui::ComponentEvent& e) override { note("resized", e); }
    void componentShown(ui::ComponentEvent& e) override { note("shown", e); }

private:
    void note(const char* what, ui::ComponentEvent& e)
    {
        m_journal->add(std::string(what) + " " + e.getComponent()->getName());
    }

    Journal* m_journal;
};

using EventComponent = EventProbe<ProbeComponent>;
using EventContainer = EventProbe<ProbeContainer>;

}

#endif
