#ifndef UI_TEXTFIELD_H
#define UI_TEXTFIELD_H

#include "ui/listeners.h"
#include "ui/textcomponent.h"
#include "util/listenerlist.h"

namespace ui {

// The toolkit's single-line text input: a text component with a column
// count for its preferred width, a horizontal scroll offset that keeps the
// caret in view, caret placement by the mouse, an echo character that
// stands in for every character when set, and an action on Return.
//
// One stroke of Return sends one action, on its typed carriage return (or
// a typed line feed); its press and release do nothing, and Return never
// reaches the text. A disabled field sends no action. A listener may drop
// the last reference to the field while it is being told: the field stays
// alive until the notification returns. Main thread only.
class TextField : public TextComponent {
public:
    // The text may be null; the column count must not be negative.
    TextField(const char* text, int nColumns);
    ~TextField() override;

    int getColumnCount() const;
    // Must not be negative. Neither revalidates nor repaints.
    void setColumnCount(int nColumns);
    char getEchoChar() const;
    // 0 for none.
    void setEchoChar(char echoChar);
    bool isEchoCharSet() const;
    int getScrollOffset() const;
    // Kept within 0 and the width that the text overhangs the field.
    void setScrollOffset(int offset);
    // Also scrolls the caret into view.
    void setCaretPosition(int position) override;

    void addActionListener(ActionListener* listener);
    void removeActionListener(const ActionListener* listener);
    bool isActionListener(const ActionListener* listener) const;
    // One action event, command the current text, to every listener in
    // registration order.
    void notifyActionEvent();

protected:
    void processKeyEvent(KeyEvent& e) override;
    void processMouseEvent(MouseEvent& e) override;
    void processMouseMotionEvent(MouseEvent& e) override;

private:
    util::ListenerList<ActionListener> m_actionListeners;
    int m_columnCount;
    int m_scrollOffset;
    char m_echoChar;
};

}

#endif
