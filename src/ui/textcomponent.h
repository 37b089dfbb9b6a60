#ifndef UI_TEXTCOMPONENT_H
#define UI_TEXTCOMPONENT_H

#include "ui/component.h"

namespace ui {

// A single line of ASCII text with a caret and a selection mark, edited by
// key events: typing replaces the selection, Delete and forward delete,
// the arrows (with Shift they extend the selection), and Command-X, C and V
// through the system pasteboard. Positions are byte indices, 0 to the
// length; every position given is clamped into that range. The selection
// runs from the smaller to the larger of caret and mark.
//
// Typed characters that carry Command or Control are not inserted (their
// press already acted). A disabled component takes no edits from keys; its
// caret still moves and it still copies. Copy and cut without a selection
// leave the pasteboard alone. Main thread only.
class TextComponent : public Component {
public:
    virtual void copy() const;
    virtual void cut();
    virtual int getCaretPosition() const;
    // A new copy that the caller releases with free; "" without a selection.
    virtual char* getSelectedText() const;
    virtual int getSelectionEnd() const;
    virtual int getSelectionStart() const;
    // Owned by the component; never null.
    virtual const char* getText() const;
    virtual bool hasSelection() const;
    // Moves the caret only, growing or shrinking the selection.
    virtual void moveCaretPosition(int position);
    virtual void paste();
    virtual void select(int start, int end);
    virtual void selectAll();
    // Moves caret and mark together, leaving no selection.
    virtual void setCaretPosition(int position);
    virtual void setSelectionEnd(int position);
    // A start beyond the selection end collapses the selection there.
    virtual void setSelectionStart(int position);
    // Null is the empty text; the text may point into the current one.
    virtual void setText(const char* text);

protected:
    // The text is copied; null is the empty text.
    TextComponent(Container* parent, const char* text);
    ~TextComponent() override;

    void processKeyEvent(KeyEvent& e) override;

private:
    int getLength() const;
    // Replaces the selection with the text and puts the caret after it.
    void replaceSelection(const char* text);
    // Removes n characters from start and puts the caret at start.
    void removeText(int start, int n);

    char* m_text;
    int m_caret;
    int m_mark;
};

}

#endif
