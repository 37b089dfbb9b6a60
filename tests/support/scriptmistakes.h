#ifndef TESTS_SUPPORT_SCRIPTMISTAKES_H
#define TESTS_SUPPORT_SCRIPTMISTAKES_H

// Ordinary mistakes in a view's script, each a call that would break a
// native contract, with what the script gets for it: the table that the view
// factory's tests and the stand-in host's tests both run.

#include <ostream>
#include <string>
#include <vector>

namespace qorvtest {

struct ScriptMistake {
    const char* statement;
    // What the script gets, as "Type: text": the last line of the
    // traceback when nothing catches it.
    const char* error;
};

inline void PrintTo(const ScriptMistake& mistake, std::ostream* out)
{
    *out << mistake.statement;
}

// The description's top panel, holding a panel and a dial of two ticks,
// with further attributes of the top panel if given.
inline std::string script_mistake_panel(const std::string& attributes = std::string())
{
    return "<panel name='top'" + attributes
        + "><panel name='inner'/><dial name='dial'><tick/><tick/></dial></panel>\n";
}

// The script's first lines, which name what the mistakes use: the top panel
// as `top`, its inner panel as `inner`, the dial as `dial` and a timer task
// as `task`.
inline std::string script_mistake_names()
{
    return "import _ui\n"
           "from qorv import ui, util, zntl\n"
           "top = ui.castToContainer(panel.getContentPane().getComponent(0))\n"
           "inner = ui.castToContainer(top.getComponent(0))\n"
           "dial = ui.castToDial(top.getComponent(1))\n"
           "class Task(ui.TimerTask):\n"
           "    def run(self):\n"
           "        pass\n"
           "task = Task()\n";
}

inline const std::vector<ScriptMistake>& script_mistakes()
{
    static const std::vector<ScriptMistake> mistakes = {
        {"top.getComponent(999)",
         "IndexError: index out of range in method 'Container_getComponent', argument 2 of type 'unsigned int'"},
        {"top.remove(999)",
         "IndexError: index out of range in method 'Container_remove', argument 2 of type 'unsigned int'"},
        {"top.add(top, None)",
         "ValueError: component contains the container in method 'Container_add', argument 2 of type "
         "'ui::Component *'"},
        {"inner.add(top, None)",
         "ValueError: component contains the container in method 'Container_add', argument 2 of type "
         "'ui::Component *'"},
        {"top.add(None, None)",
         "ValueError: invalid null reference in method 'Container_add', argument 2 of type 'ui::Component *'"},
        {"dial.setSelectedTick(99999)",
         "IndexError: index out of range in method 'Dial_setSelectedTick', argument 2 of type 'unsigned int'"},
        {"controller.addChangeListener(None)",
         "ValueError: invalid null reference in method 'ZintelController_addChangeListener', argument 2 of type "
         "'ui::ChangeListener *'"},
        {"controller.removeChangeListener(None)",
         "ValueError: invalid null reference in method 'ZintelController_removeChangeListener', argument 2 of type "
         "'ui::ChangeListener const *'"},
        {"util.release(None)",
         "ValueError: invalid null reference in method 'release', argument 1 of type 'util::RefCount *'"},
        {"ui.Font('SansSerif', ui.FONT_STYLE_PLAIN, -5)",
         "ValueError: negative value in method 'new_Font', argument 3 of type 'int'"},
        {"ui.Font(None, ui.FONT_STYLE_PLAIN, 10)",
         "ValueError: invalid null reference in method 'new_Font', argument 1 of type 'char const *'"},
        {"controller.getPeak(2)",
         "IndexError: index out of range in method 'ZintelController_getPeak', argument 2 of type 'unsigned int'"},
        {"timer = ui.Timer.create(task, 0.0, 0.01, True)\n_ui.delete_Timer(timer)\ntimer.cancel()",
         "ValueError: invalid null reference in method 'Timer_cancel', argument 1 of type 'ui::Timer *'"},
        {"timer = ui.Timer.create(task, 0.0, 0.01, True)\n_ui.delete_Timer(timer)\n_ui.delete_Timer(timer)",
         "ValueError: invalid null reference in method 'delete_Timer', argument 1 of type 'ui::Timer *'"},
    };
    return mistakes;
}

}

#endif
