/*
 * Exercises TextField and its TextFieldUi delegate: key editing, pasteboard commands, caret and
 * selection clamping, text replacement, mapping between pixels and character positions, scrolling,
 * echo characters, painting, action listeners and delivery through the event dispatcher. Most
 * tests open a ToolkitScope first, so that the UI manager gives each new field its delegate and
 * the clipboard and focus manager exist. TestField exposes processEvent, so its helpers hand
 * events straight to one field without focus or dispatch. Window instead sends events through the
 * dispatcher to a root container. place and mark_of set up and read back the caret and the mark
 * that each case table describes.
 */
#include "support/componentprobes.h"
#include "support/listenerregistry.h"
#include "support/recordinggraphics.h"
#include "support/widgetprobes.h"

#include "ui/clipboard.h"
#include "ui/eventdispatcher.h"
#include "ui/fontrenderer.h"
#include "ui/initialize.h"
#include "ui/textfield.h"
#include "ui/textfieldui.h"
#include "ui/uimanager.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using qorvtest::Journal;
using qorvtest::ToolkitScope;
using qorvtest::WidgetListener;
using ui::TextField;

// Key codes the tests put in the keyCode of the events they send.
const int KEY_X = 7;
const int KEY_C = 8;
const int KEY_V = 9;
const int KEY_RETURN = 0x24;
const int KEY_DELETE = 0x33;
const int KEY_FORWARD_DELETE = 0x75;
const int KEY_LEFT = 0x7B;
const int KEY_RIGHT = 0x7C;
// Short names for the modifier bits; cases combine them with |, as in META | SHIFT.
const unsigned int META = ui::EVENT_MODIFIER_META;
const unsigned int SHIFT = ui::EVENT_MODIFIER_SHIFT;

// A field whose events a test can deliver.
class TestField : public qorvtest::CountingWidget<TextField> {
public:
    using qorvtest::CountingWidget<TextField>::CountingWidget;
    using TextField::processEvent;

    // The source is this field and the time is 0.0, so action events raised from here carry that
    // time (see ReturnSendsOneActionPerStroke...).
    void key(unsigned int id, int keyCode, char keyChar, unsigned int modifiers = 0)
    {
        ui::KeyEvent e(this, id, 0.0, modifiers, keyCode, keyChar);
        processEvent(e);
    }
    // press sends no character and type sends key code 0, so each half of a stroke can be tested
    // alone.
    void press(int keyCode, unsigned int modifiers = 0) { key(ui::KEY_EVENT_TYPE_PRESSED, keyCode, 0, modifiers); }
    void type(char keyChar, unsigned int modifiers = 0) { key(ui::KEY_EVENT_TYPE_TYPED, 0, keyChar, modifiers); }
    // y is fixed at 10, inside the 24-high bounds that make_field gives, so only x chooses the
    // character; the click count is 1.
    void mouse(unsigned int id, int x, unsigned int modifiers = 0)
    {
        ui::MouseEvent e(this, id, 0.0, modifiers, x, 10, 1, false);
        processEvent(e);
    }
};

// The bounds matter: the delegate measures against the width when it limits scrolling, and the 24
// matches the fixed preferred height.
util::Ref<TestField> make_field(const char* text, int width = 200)
{
    util::Ref<TestField> field = util::adopt(new TestField(text, 10));
    field->setBounds(0, 0, width, 24);
    return field;
}

// Puts caret and mark where a case wants them.
void place(TextField& field, int caret, int mark)
{
    // The order matters: setCaretPosition collapses caret and mark to the mark, then
    // moveCaretPosition moves only the caret. place(f, 3, 1) gives selection 1..3 with the caret
    // at 3.
    field.setCaretPosition(mark);
    field.moveCaretPosition(caret);
}

// The end of the selection that is not the caret.
int mark_of(const TextField& field)
{
    // With no selection start equals end, so this returns the caret. For caret 1 and mark 3, the
    // caret is the start, so the end, 3, is returned.
    return field.getCaretPosition() == field.getSelectionStart() ? field.getSelectionEnd()
                                                                 : field.getSelectionStart();
}

std::string clipboard()
{
    // The buffer from getText belongs to the caller; it is copied into a std::string before free
    // so the tests can compare by value.
    char* text = ui::Clipboard::getText();
    const std::string copy = text;
    free(text);
    return copy;
}

const ui::TextFieldUi& delegate()
{
    // The delegate the UI manager holds for text fields, cast so tests can call its measuring and
    // painting methods directly.
    return *static_cast<const ui::TextFieldUi*>(ui::GetUiManager()->getUi(ui::UI_TYPE_TEXT_FIELD));
}

// The width of a text in the field's font, measured apart from the field.
int width_of(const TextField& field, const char* text)
{
    // Measuring through FontRenderer and not the delegate lets the tests check the delegate's
    // positions against an independent width.
    return ui::FontRenderer::getBounds(field.getFont(), text).getWidth();
}

ui::KeyboardFocusManager& focus()
{
    // The dispatcher's focus manager; tests that set a focus owner reset it to null before the
    // next case.
    return ui::GetEventDispatcher()->getKeyboardFocusManager();
}

TEST(TextField, StartsWithTheTextAtZeroFocusableAndTransparent)
{
    ToolkitScope toolkit;
    const util::Ref<TextField> field = util::adopt(new TextField("abc", 10));
    EXPECT_STREQ("abc", field->getText());
    EXPECT_EQ(0, field->getCaretPosition());
    EXPECT_FALSE(field->hasSelection());
    EXPECT_TRUE(field->isFocusable());
    EXPECT_EQ(ui::Color(0.0f, 0.0f, 0.0f, 0.0f), field->getBackgroundColor());
    EXPECT_EQ(10, field->getColumnCount());
    EXPECT_EQ(0, field->getScrollOffset());
    EXPECT_FALSE(field->isEchoCharSet());
    // A null text is kept as an empty string, and zero columns is accepted.
    const util::Ref<TextField> empty = util::adopt(new TextField(nullptr, 0));
    EXPECT_STREQ("", empty->getText());
}

// The numbers fit 8 pixels per column plus 4: 10 columns give 84 and 0 give 4. The height stays 24
// whatever the column count.
TEST(TextField, SizesComeFromTheColumnsAtAFixedHeight)
{
    ToolkitScope toolkit;
    const util::Ref<TextField> field = util::adopt(new TextField("", 10));
    EXPECT_EQ(ui::Dimension(84, 24), field->getPreferredSize());
    EXPECT_EQ(ui::Dimension(0, 24), field->getMinimumSize());
    EXPECT_EQ(ui::Dimension(ui::Dimension::MAX_WIDTH, 24), field->getMaximumSize());
    field->setColumnCount(0);
    EXPECT_EQ(ui::Dimension(4, 24), field->getPreferredSize());
    field->setColumnCount(INT_MAX);
    // The expected width is computed in double, so INT_MAX columns give INT_MAX * 8 + 4 with no
    // wrap on either side.
    EXPECT_EQ(ui::Dimension(INT_MAX * 8.0 + 4, 24), field->getPreferredSize()) << "no int overflow";
    EXPECT_EQ(ui::Dimension(2, 2), delegate().getBorderSize());
    EXPECT_EQ(ui::Dimension(1, 0), delegate().getPaddingSize());
}

TEST(TextField, KeysEditTheTextCaretAndMark)
{
    ToolkitScope toolkit;
    // One key event on a fresh field: the text and the caret and mark before it, the event fields,
    // and the text, caret and mark expected after.
    struct Case {
        const char* what;
        const char* text;
        int caret, mark;
        unsigned int id;
        int keyCode;
        char keyChar;
        unsigned int modifiers;
        const char* after;
        int caretAfter, markAfter;
    };
    const unsigned int PRESSED = ui::KEY_EVENT_TYPE_PRESSED;
    const unsigned int TYPED = ui::KEY_EVENT_TYPE_TYPED;
    const unsigned int RELEASED = ui::KEY_EVENT_TYPE_RELEASED;
    // Some rows show rules that are easy to miss. Plain Left or Right with a selection collapses
    // it to the matching end. Shift moves only the caret and keeps the mark. A typed character
    // carrying Command or Control inserts nothing, while Shift and Option insert theirs. An
    // unknown key code and any release change nothing.
    const Case cases[] = {
        {"Delete at the end", "abc", 3, 3, PRESSED, KEY_DELETE, 0, 0, "ab", 2, 2},
        {"Delete at the start", "abc", 0, 0, PRESSED, KEY_DELETE, 0, 0, "abc", 0, 0},
        {"Delete in the middle", "abc", 2, 2, PRESSED, KEY_DELETE, 0, 0, "ac", 1, 1},
        {"forward delete at the end", "abc", 3, 3, PRESSED, KEY_FORWARD_DELETE, 0, 0, "abc", 3, 3},
        {"forward delete at the start", "abc", 0, 0, PRESSED, KEY_FORWARD_DELETE, 0, 0, "bc", 0, 0},
        {"Delete a selection", "hello", 3, 1, PRESSED, KEY_DELETE, 0, 0, "hlo", 1, 1},
        {"forward delete a selection", "hello", 1, 3, PRESSED, KEY_FORWARD_DELETE, 0, 0, "hlo", 1, 1},
        {"typing over a selection", "hello", 3, 1, TYPED, 0, 'x', 0, "hxlo", 2, 2},
        {"typing at the end", "ab", 2, 2, TYPED, 0, 'c', 0, "abc", 3, 3},
        {"typing in the middle", "ac", 1, 1, TYPED, 0, 'b', 0, "abc", 2, 2},
        {"Shift types its character", "", 0, 0, TYPED, 0, 'A', SHIFT, "A", 1, 1},
        {"Option types its character", "", 0, 0, TYPED, 0, 'a', ui::EVENT_MODIFIER_ALT, "a", 1, 1},
        {"Command-X typed is no text", "hello", 3, 1, TYPED, KEY_X, 'x', META, "hello", 3, 1},
        {"Control typed is no text", "ab", 1, 1, TYPED, 0, 'a', ui::EVENT_MODIFIER_CONTROL, "ab", 1, 1},
        {"Left", "abc", 2, 2, PRESSED, KEY_LEFT, 0, 0, "abc", 1, 1},
        {"Left at the start", "abc", 0, 0, PRESSED, KEY_LEFT, 0, 0, "abc", 0, 0},
        {"Right", "abc", 1, 1, PRESSED, KEY_RIGHT, 0, 0, "abc", 2, 2},
        {"Right at the end", "abc", 3, 3, PRESSED, KEY_RIGHT, 0, 0, "abc", 3, 3},
        {"Left with a selection goes to its start", "hello", 3, 1, PRESSED, KEY_LEFT, 0, 0, "hello", 1, 1},
        {"Right with a selection goes to its end", "hello", 1, 3, PRESSED, KEY_RIGHT, 0, 0, "hello", 3, 3},
        {"Shift-Left selects", "abc", 3, 3, PRESSED, KEY_LEFT, 0, SHIFT, "abc", 2, 3},
        {"Shift-Right selects", "abc", 1, 1, PRESSED, KEY_RIGHT, 0, SHIFT, "abc", 2, 1},
        {"Shift-Left shrinks", "hello", 3, 1, PRESSED, KEY_LEFT, 0, SHIFT, "hello", 2, 1},
        {"Shift-Right at the end", "abc", 3, 1, PRESSED, KEY_RIGHT, 0, SHIFT, "abc", 3, 1},
        {"another key", "abc", 1, 1, PRESSED, 0, 0, 0, "abc", 1, 1},
        {"a release", "abc", 3, 3, RELEASED, KEY_DELETE, 0, 0, "abc", 3, 3},
    };
    // Each case builds its own field, so no caret, text or selection carries over between rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const util::Ref<TestField> field = make_field(c.text);
        place(*field, c.caret, c.mark);
        field->key(c.id, c.keyCode, c.keyChar, c.modifiers);
        EXPECT_STREQ(c.after, field->getText());
        EXPECT_EQ(c.caretAfter, field->getCaretPosition());
        // Checking the mark as well as the caret shows that Shift-arrows keep the selection's
        // other end and that edits collapse it.
        EXPECT_EQ(c.markAfter, mark_of(*field));
    }
}

TEST(TextField, CommandKeysCutCopyAndPasteThroughThePasteboard)
{
    ToolkitScope toolkit;
    // One Command-key press on a field with a given selection, enabled state and pasteboard, and
    // the text, caret and pasteboard expected after.
    struct Case {
        const char* what;
        const char* text;
        int caret, mark;
        const char* pasteboard;
        int keyCode;
        unsigned int modifiers;
        bool enabled;
        const char* after;
        int caretAfter;
        const char* pasteboardAfter;
    };
    // Only a press with exactly META acts: META | SHIFT and Control do nothing. Paste keeps only
    // the part before the first line feed or carriage return. "one\ntwo" at caret 1 of "ab"
    // inserts "one", giving "aoneb" with the caret at 1 + 3 = 4. Cut and copy with no selection
    // leave the pasteboard alone. A disabled field still copies.
    const Case cases[] = {
        {"cut", "hello", 3, 1, "old", KEY_X, META, true, "hlo", 1, "el"},
        {"copy", "hello", 1, 3, "old", KEY_C, META, true, "hello", 1, "el"},
        {"paste over the selection", "hello", 3, 1, "XY", KEY_V, META, true, "hXYlo", 3, "XY"},
        {"paste stops at a line feed", "ab", 1, 1, "one\ntwo", KEY_V, META, true, "aoneb", 4, "one\ntwo"},
        {"paste stops at a carriage return", "", 0, 0, "a\r\nb", KEY_V, META, true, "a", 1, "a\r\nb"},
        {"cut without a selection keeps the pasteboard", "hello", 2, 2, "old", KEY_X, META, true, "hello", 2, "old"},
        {"copy without a selection keeps the pasteboard", "hello", 2, 2, "old", KEY_C, META, true, "hello", 2,
         "old"},
        {"Command-Shift-X is no cut", "hello", 3, 1, "old", KEY_X, META | SHIFT, true, "hello", 3, "old"},
        {"Control-X is no cut", "hello", 3, 1, "old", KEY_X, ui::EVENT_MODIFIER_CONTROL, true, "hello", 3, "old"},
        {"disabled: no cut", "hello", 3, 1, "old", KEY_X, META, false, "hello", 3, "old"},
        {"disabled: no paste", "hello", 3, 1, "XY", KEY_V, META, false, "hello", 3, "XY"},
        {"disabled: copy still copies", "hello", 3, 1, "old", KEY_C, META, false, "hello", 3, "el"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const util::Ref<TestField> field = make_field(c.text);
        place(*field, c.caret, c.mark);
        field->setEnabled(c.enabled);
        // Seeding the pasteboard each time gives paste a known source and shows whether cut or
        // copy overwrote it.
        ui::Clipboard::setText(c.pasteboard);
        field->press(c.keyCode, c.modifiers);
        EXPECT_STREQ(c.after, field->getText());
        EXPECT_EQ(c.caretAfter, field->getCaretPosition());
        EXPECT_EQ(c.pasteboardAfter, clipboard());
    }
}

// Typing and both deletes are ignored while disabled, but Left still moves the caret from 3 to 2.
TEST(TextField, ADisabledFieldTakesNoEditsButItsCaretStillMoves)
{
    ToolkitScope toolkit;
    const util::Ref<TestField> field = make_field("abc");
    place(*field, 3, 3);
    field->setEnabled(false);
    field->type('x');
    field->press(KEY_DELETE);
    field->press(KEY_LEFT);
    field->press(KEY_FORWARD_DELETE);
    EXPECT_STREQ("abc", field->getText());
    EXPECT_EQ(2, field->getCaretPosition());
}

TEST(TextField, ReturnSendsOneActionPerStrokeWithTheTextAndIsNoText)
{
    ToolkitScope toolkit;
    const util::Ref<TestField> field = make_field("go");
    place(*field, 2, 2);
    // Journal entries join the listener's name, "action" and the field's text at the time of the
    // action, as the expected strings show.
    Journal journal;
    WidgetListener listener("field", &journal);
    field->addActionListener(&listener);
    // Set after registration; the lambda checks that the action event carries the field as source,
    // the key event's time 0.0 and no modifiers.
    listener.onAction = [&](ui::ActionEvent& e) {
        EXPECT_EQ(static_cast<ui::Component*>(field.get()), e.getSource());
        EXPECT_EQ(0.0, e.getWhen());
        EXPECT_EQ(0u, e.getModifiers());
    };
    // The native view's three events for one stroke of Return.
    field->key(ui::KEY_EVENT_TYPE_PRESSED, KEY_RETURN, 0);
    field->key(ui::KEY_EVENT_TYPE_TYPED, KEY_RETURN, '\r');
    field->key(ui::KEY_EVENT_TYPE_RELEASED, KEY_RETURN, 0);
    // Of the press, typed and release events, exactly one yields an action, and the '\r' is not
    // inserted.
    EXPECT_EQ(std::vector<std::string>({"field action go"}), journal.entries);
    field->type('\n');
    EXPECT_EQ(std::vector<std::string>({"field action go", "field action go"}), journal.entries)
        << "a typed line feed is Return too";
    EXPECT_STREQ("go", field->getText());
    EXPECT_EQ(2, field->getCaretPosition());
    journal.entries.clear();
    field->setEnabled(false);
    field->key(ui::KEY_EVENT_TYPE_TYPED, KEY_RETURN, '\r');
    // A disabled field sends no action, and the text stays as it was.
    EXPECT_TRUE(journal.entries.empty()) << "a disabled field sends no action";
    EXPECT_STREQ("go", field->getText());
    field->removeActionListener(&listener);
}

TEST(TextField, AnActionListenerMayDropTheLastReferenceToTheField)
{
    ToolkitScope toolkit;
    bool deleted = false;
    // Not sized: a revalidated field would be held by the repaint manager.
    util::Ref<TestField> field = util::adopt(new TestField("x", 10));
    // The probe sets this flag when the field is destroyed, which lets the listeners and the
    // checks see when that happens.
    field->deleted = &deleted;
    Journal journal;
    WidgetListener closer("closer", &journal);
    WidgetListener after("after", &journal);
    closer.onAction = [&](ui::ActionEvent&) { field.reset(); };
    // Runs after closer has dropped the test's reference; false here shows that the field stays
    // alive until every listener has been notified.
    after.onAction = [&](ui::ActionEvent&) { EXPECT_FALSE(deleted); };
    field->addActionListener(&closer);
    field->addActionListener(&after);
    field->type('\r');
    // The field is destroyed once type returns, and both listeners were still called in
    // registration order.
    EXPECT_TRUE(deleted);
    EXPECT_EQ(std::vector<std::string>({"closer action x", "after action x"}), journal.entries);
}

TEST(TextField, CaretAndSelectionOperationsClampEveryPosition)
{
    ToolkitScope toolkit;
    using Step = void (*)(TextField&);
    // A starting caret and mark, one operation, and the selection, caret and repaint expected
    // after.
    struct Case {
        const char* what;
        int caret, mark;
        Step step;
        int start, end, caretAfter;
        bool repainted;
    };
    // On "0123456789".
    const Case cases[] = {
        {"set caret", 2, 5, [](TextField& f) { f.setCaretPosition(7); }, 7, 7, 7, true},
        {"set caret below 0", 2, 2, [](TextField& f) { f.setCaretPosition(-4); }, 0, 0, 0, true},
        {"set caret past the end", 2, 2, [](TextField& f) { f.setCaretPosition(INT_MAX); }, 10, 10, 10, true},
        {"set caret where it is", 2, 2, [](TextField& f) { f.setCaretPosition(2); }, 2, 2, 2, false},
        {"move caret", 2, 2, [](TextField& f) { f.moveCaretPosition(6); }, 2, 6, 6, true},
        {"move caret below the mark", 5, 5, [](TextField& f) { f.moveCaretPosition(-1); }, 0, 5, 0, true},
        {"move caret where it is", 4, 2, [](TextField& f) { f.moveCaretPosition(4); }, 2, 4, 4, false},
        {"selection end", 5, 2, [](TextField& f) { f.setSelectionEnd(8); }, 2, 8, 8, true},
        {"selection end held by the mark", 2, 5, [](TextField& f) { f.setSelectionEnd(8); }, 2, 8, 2, true},
        {"selection end below the start", 4, 6, [](TextField& f) { f.setSelectionEnd(1); }, 4, 4, 4, true},
        {"selection end past the text", 2, 2, [](TextField& f) { f.setSelectionEnd(99); }, 2, 10, 10, true},
        {"selection start", 5, 2, [](TextField& f) { f.setSelectionStart(0); }, 0, 5, 5, true},
        {"selection start held by the caret", 2, 5, [](TextField& f) { f.setSelectionStart(4); }, 4, 5, 4, true},
        {"selection start beyond the end collapses there", 2, 5, [](TextField& f) { f.setSelectionStart(8); }, 8,
         8, 8, true},
        {"selection start unchanged", 2, 5, [](TextField& f) { f.setSelectionStart(2); }, 2, 5, 2, false},
        {"select", 0, 0, [](TextField& f) { f.select(3, 6); }, 3, 6, 6, true},
        {"select after the current selection", 5, 2, [](TextField& f) { f.select(8, 9); }, 8, 9, 9, true},
        {"select backwards gives an empty selection", 0, 0, [](TextField& f) { f.select(6, 3); }, 6, 6, 6, true},
        {"select all", 3, 3, [](TextField& f) { f.selectAll(); }, 0, 10, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const util::Ref<TestField> field = make_field("0123456789");
        place(*field, c.caret, c.mark);
        // The count is taken after place, so only the operation under test is judged for repaints.
        // An operation that changes nothing must not repaint.
        const int repaints = field->repaints;
        c.step(*field);
        EXPECT_EQ(c.start, field->getSelectionStart());
        EXPECT_EQ(c.end, field->getSelectionEnd());
        EXPECT_EQ(c.caretAfter, field->getCaretPosition());
        EXPECT_EQ(c.repainted, field->repaints > repaints);
    }
}

TEST(TextField, SelectedTextIsACopyForTheCaller)
{
    ToolkitScope toolkit;
    const util::Ref<TestField> field = make_field("hello");
    // Even with no selection a fresh buffer comes back, holding "", and the caller frees it.
    char* none = field->getSelectedText();
    EXPECT_STREQ("", none);
    free(none);
    place(*field, 4, 1);
    char* selected = field->getSelectedText();
    EXPECT_STREQ("ell", selected);
    // The result is a separate buffer, not a pointer into the field's own text.
    EXPECT_NE(field->getText() + 1, selected);
    free(selected);
}

TEST(TextField, SettingTheTextCopiesItAndKeepsCaretAndMarkInside)
{
    ToolkitScope toolkit;
    const util::Ref<TestField> field = make_field("hello");
    place(*field, 5, 5);
    // The caret was at 5 and is clamped to the new length 2.
    field->setText("ab");
    EXPECT_STREQ("ab", field->getText());
    EXPECT_EQ(2, field->getCaretPosition());
    EXPECT_FALSE(field->hasSelection());
    const int repaints = field->repaints;
    std::string same = "ab";
    // An equal text at a different address is recognised by content and causes no repaint.
    field->setText(same.c_str());
    EXPECT_EQ(repaints, field->repaints) << "an equal text is no change";
    // The argument points into the field's own buffer, so the field must copy it before freeing
    // the old text.
    field->setText(field->getText() + 1);
    EXPECT_STREQ("b", field->getText()) << "a text inside the current one is copied before it is freed";
    // Null is stored as "" and the caret falls back to 0.
    field->setText(nullptr);
    EXPECT_STREQ("", field->getText());
    EXPECT_EQ(0, field->getCaretPosition());
}

TEST(TextField, ClicksLandOnTheCaretAsDrawnInTheFieldsFont)
{
    ToolkitScope toolkit;
    // Narrower than its text, so that it can scroll.
    const util::Ref<TestField> field = make_field("Wil lmW", 40);
    // A proportional font at size 17 gives the characters different widths, so the mapping is
    // tested with more than one width.
    field->setFont(ui::Font("Serif", ui::FONT_STYLE_PLAIN, 17));
    const ui::TextFieldUi& ui = delegate();
    const int n = static_cast<int>(strlen(field->getText()));
    // Offset 0 and offset 5 check that the scroll offset is subtracted in both directions of the
    // mapping.
    for (int offset : {0, 5}) {
        SCOPED_TRACE(::testing::Message() << "scroll offset " << offset);
        for (int charNo = 0; charNo < n; ++charNo) {
            SCOPED_TRACE(charNo);
            // Reset on every pass, because the click at the end of the previous pass moves the
            // caret and may scroll to bring it into view.
            field->setScrollOffset(offset);
            ASSERT_EQ(offset, field->getScrollOffset());
            const int left = ui.getViewPosition(*field, charNo);
            const int right = ui.getViewPosition(*field, charNo + 1);
            // The position is the width of the first charNo characters plus 3 minus the offset; 3
            // equals the border width 2 plus the padding 1 that the delegate reports.
            EXPECT_EQ(width_of(*field, std::string(field->getText(), charNo).c_str()) + 3 - offset, left);
            const int middle = left + (right - left) / 2;
            EXPECT_EQ(charNo, ui.getModelPosition(*field, left));
            // The midpoint still maps to the left character and the pixel after it maps to the
            // next one, so a click goes to the nearer boundary.
            EXPECT_EQ(charNo, ui.getModelPosition(*field, middle)) << "the left half";
            EXPECT_EQ(charNo + 1, ui.getModelPosition(*field, middle + 1)) << "the right half";
            field->mouse(ui::MOUSE_EVENT_TYPE_PRESSED, left);
            EXPECT_EQ(charNo, field->getCaretPosition()) << "a click on the drawn caret puts the caret there";
        }
        field->setScrollOffset(offset);
        // Pixels far outside map to 0 or n, and positions past n are drawn at n.
        EXPECT_EQ(n, ui.getModelPosition(*field, 1000)) << "past the end";
        EXPECT_EQ(0, ui.getModelPosition(*field, -1000));
        EXPECT_EQ(ui.getViewPosition(*field, n), ui.getViewPosition(*field, n + 5)) << "limited to the end";
    }
}

TEST(TextField, AnEchoCharacterStandsInForEveryCharacterWhenMeasured)
{
    ToolkitScope toolkit;
    const util::Ref<TestField> field = make_field("Wi", 300);
    field->setEchoChar('*');
    EXPECT_TRUE(field->isEchoCharSet());
    EXPECT_EQ('*', field->getEchoChar());
    const ui::TextFieldUi& ui = delegate();
    // With an echo character each character is measured as the echo, so two characters are as wide
    // as "**".
    EXPECT_EQ(width_of(*field, "**") + 3, ui.getViewPosition(*field, 2));
    EXPECT_EQ(width_of(*field, "*") + 3, ui.getViewPosition(*field, 1));
    // Zero clears the echo, and measuring goes back to the real text.
    field->setEchoChar(0);
    EXPECT_FALSE(field->isEchoCharSet());
    EXPECT_EQ(width_of(*field, "Wi") + 3, ui.getViewPosition(*field, 2));
}

TEST(TextField, PressesPlaceTheCaretShiftExtendsAndDragsSelectAndScroll)
{
    ToolkitScope toolkit;
    // 26 characters in a 60-pixel field overhang the 54 pixels left after 3 on each side, so drags
    // can scroll.
    const util::Ref<TestField> field = make_field("abcdefghijklmnopqrstuvwxyz", 60);
    const ui::TextFieldUi& ui = delegate();
    field->mouse(ui::MOUSE_EVENT_TYPE_PRESSED, ui.getViewPosition(*field, 2));
    EXPECT_EQ(2, field->getCaretPosition());
    // Shift on a press extends from the caret at 2 instead of moving it.
    field->mouse(ui::MOUSE_EVENT_TYPE_PRESSED, ui.getViewPosition(*field, 4), SHIFT);
    EXPECT_EQ(2, field->getSelectionStart());
    EXPECT_EQ(4, field->getSelectionEnd());
    field->mouse(ui::MOUSE_EVENT_TYPE_DRAGGED, ui.getViewPosition(*field, 5));
    EXPECT_EQ(2, field->getSelectionStart());
    EXPECT_EQ(5, field->getSelectionEnd());
    EXPECT_EQ(0, field->getScrollOffset());
    // 70 is 10 past the right edge at 60, so the offset becomes 10. A drag to -4 is 4 past the
    // left edge and lowers it to 10 - 4 = 6.
    field->mouse(ui::MOUSE_EVENT_TYPE_DRAGGED, 70);
    EXPECT_EQ(10, field->getScrollOffset()) << "dragging 10 pixels past the right edge scrolls by 10";
    field->mouse(ui::MOUSE_EVENT_TYPE_DRAGGED, -4);
    EXPECT_EQ(6, field->getScrollOffset());
    // INT_MAX must not overflow while the offset is computed; it stops at the overhang, text width
    // minus 54, and the caret reaches the end, 26.
    field->mouse(ui::MOUSE_EVENT_TYPE_DRAGGED, INT_MAX);
    EXPECT_EQ(width_of(*field, field->getText()) - 54, field->getScrollOffset()) << "saturated, then limited";
    EXPECT_EQ(26, field->getCaretPosition());
}

TEST(TextField, ItsMouseListenersHearNothing)
{
    ToolkitScope toolkit;
    const util::Ref<TestField> field = make_field("abc");
    // The probe records itself in told whenever it is notified; an empty vector means no listener
    // call at all.
    std::vector<qorvtest::ListenerProbe*> told;
    qorvtest::ListenerProbe probe(&told);
    field->addMouseListener(&probe);
    field->addMouseMotionListener(&probe);
    // Every mouse and motion type is sent through processEvent, and none of them reaches a
    // registered listener.
    for (unsigned int id : {ui::MOUSE_EVENT_TYPE_PRESSED, ui::MOUSE_EVENT_TYPE_RELEASED, ui::MOUSE_EVENT_TYPE_CLICKED,
                            ui::MOUSE_EVENT_TYPE_ENTERED, ui::MOUSE_EVENT_TYPE_EXITED, ui::MOUSE_EVENT_TYPE_MOVED,
                            ui::MOUSE_EVENT_TYPE_DRAGGED}) {
        field->mouse(id, 5);
    }
    EXPECT_TRUE(told.empty());
    field->removeMouseListener(&probe);
    field->removeMouseMotionListener(&probe);
}

TEST(TextField, TheScrollOffsetBringsTheCaretIntoViewWithinItsLimits)
{
    ToolkitScope toolkit;
    const char* alphabet = "abcdefghijklmnopqrstuvwxyz";
    const util::Ref<TestField> field = make_field(alphabet, 60);
    const ui::TextFieldUi& ui = delegate();
    // 60 - 6 is the room for text inside the border and padding on both sides.
    const int overhang = width_of(*field, alphabet) - (60 - 6);
    ASSERT_GT(overhang, 0);
    field->setCaretPosition(26);
    // Character 26 - 10 / 2 = 21 is brought to the left edge of the text,
    // as far as the limit allows.
    EXPECT_EQ(std::min(width_of(*field, "abcdefghijklmnopqrstu"), overhang), field->getScrollOffset());
    // The caret brought into view lies between the left and right insets of 3.
    const int x = ui.getViewPosition(*field, 26);
    EXPECT_LE(3, x);
    EXPECT_LE(x, 60 - 3);
    field->setCaretPosition(0);
    EXPECT_EQ(0, field->getScrollOffset());
    // Explicit offsets are clamped to [0, overhang], and a text that fits allows only 0.
    field->setScrollOffset(100000);
    EXPECT_EQ(overhang, field->getScrollOffset());
    field->setScrollOffset(-5);
    EXPECT_EQ(0, field->getScrollOffset());
    field->setText("ab");
    field->setScrollOffset(10);
    EXPECT_EQ(0, field->getScrollOffset()) << "a text that fits cannot be scrolled";
    // Without a delegate only the lower limit holds.
    const util::Ref<TextField> bare = util::adopt(new TextField("ab", 10));
    // With no delegate there is nothing to measure, so only negative offsets are corrected.
    bare->setUi(nullptr);
    bare->setScrollOffset(-5);
    EXPECT_EQ(0, bare->getScrollOffset());
    bare->setScrollOffset(500);
    EXPECT_EQ(500, bare->getScrollOffset());
}

// One paint setup; echo 0 means no echo character.
struct PaintCase {
    const char* what;
    bool focused;
    bool enabled;
    int caret, mark;
    char echo;
};

TEST(TextField, PaintsItsBoxAndWhileFocusedTheRingWithCaretOrSelection)
{
    ToolkitScope toolkit;
    // Calls that come first in every case: the transparent background filled over the whole
    // bounds, then a grey frame inset by 1.
    const std::vector<std::string> box = {
        "setColorMask 1,1,1,1", "setBlendFactors 2,1",   "setColor 0/0/0/0",   "setColorModulateEnabled 0",
        "fillRect 0,0,100,24",  "setColor 0.8/0.8/0.8/1", "drawRect 1,1,97,21",
    };
    // The dark top line is drawn only when the field is enabled; the white interior fills the
    // 2-pixel inset; the ring covers the full bounds and only while focused.
    const std::string darkTop[] = {"setColor 0.3/0.3/0.3/1", "drawLine 1,0,98,0"};
    const std::string white[] = {"setColor 1/1/1/1", "fillRect 2,2,96,20"};
    const std::string ring[] = {"setColor 0.72/0.84/0.97/0.8", "drawRect 0,0,100,24"};
    const PaintCase cases[] = {
        {"enabled", false, true, 1, 1, 0},       {"disabled", false, false, 1, 1, 0},
        {"focused caret", true, true, 1, 1, 0},  {"focused selection", true, true, 3, 1, 0},
        {"echoed selection", true, true, 3, 1, '*'},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(c.what);
        const util::Ref<TestField> field = make_field("abc", 100);
        field->setEchoChar(c.echo);
        place(*field, c.caret, c.mark);
        if (c.focused) {
            // Focus is given before enabling, and the focus owner is cleared at the end of each
            // pass so the next case starts unfocused.
            focus().setFocusOwner(field.get());
        }
        field->setEnabled(c.enabled);
        const ui::TextFieldUi& ui = delegate();
        std::vector<std::string> expected = box;
        if (c.enabled) {
            expected.insert(expected.end(), std::begin(darkTop), std::end(darkTop));
        }
        expected.insert(expected.end(), std::begin(white), std::end(white));
        if (c.focused) {
            expected.insert(expected.end(), std::begin(ring), std::end(ring));
            const int start = ui.getViewPosition(*field, field->getSelectionStart());
            const int end = ui.getViewPosition(*field, field->getSelectionEnd());
            // A selection is filled from its start to its end position with no setColor between,
            // so in the ring's colour. Otherwise a black caret line is drawn from y 3 to 21 at the
            // caret position.
            if (field->hasSelection()) {
                expected.push_back("fillRect " + std::to_string(start) + ",2," + std::to_string(end - start) + ",20");
            } else {
                expected.push_back("setColor 0/0/0/1");
                expected.push_back("drawLine " + std::to_string(start) + ",3," + std::to_string(start) + ",21");
            }
        }
        // Text is clipped to the interior and drawn grey when disabled. It starts at x 3, the
        // border plus padding, and with an echo the stars stand for the text.
        expected.push_back("clipRect 2,2,96,20");
        expected.push_back(c.enabled ? "setColor 0/0/0/1" : "setColor 0.5/0.5/0.5/1");
        // The recording measures text 0 high: (20 - 0) / 2 + 2.
        expected.push_back(std::string("drawString \"") + (c.echo ? "***" : "abc") + "\" 3,12");
        qorvtest::RecordingGraphics g(qorvtest::RecordingGraphics::EVERY_CALL);
        ui.paint(g, *field);
        EXPECT_EQ(expected, g.calls);
        focus().setFocusOwner(nullptr);
    }
}

TEST(TextField, TheUiManagerGivesTheFieldItsDelegateOnlyWhenThereIsOne)
{
    // Made before the ToolkitScope exists, so it never gets a delegate; the later field of 3
    // columns gets 3 * 8 + 4 = 28.
    const util::Ref<TextField> early = util::adopt(new TextField("a", 3));
    EXPECT_EQ(ui::Dimension(0, 0), early->getPreferredSize()) << "no toolkit, no delegate";
    ToolkitScope toolkit;
    const util::Ref<TextField> field = util::adopt(new TextField("a", 3));
    EXPECT_EQ(ui::Dimension(28, 24), field->getPreferredSize());
}

using TextFieldDeathTest = ::testing::Test;

TEST_F(TextFieldDeathTest, ContractViolationsStopTheProcess)
{
    ToolkitScope toolkit;
    // Each call must abort with the named failed condition; the patterns escape the parentheses
    // for the regex.
    EXPECT_DEATH(util::adopt(new TextField("a", -1)), "\\(nColumns >= 0\\), function TextField");
    const util::Ref<TextField> field = util::adopt(new TextField("a", 1));
    EXPECT_DEATH(field->setColumnCount(-1), "\\(nColumns >= 0\\), function setColumnCount");
    EXPECT_DEATH(delegate().getViewPosition(*field, -1), "\\(charNo >= 0\\)");
    // Not a text field, so the delegate's methods find no TextField in it and assert.
    const util::Ref<qorvtest::ProbeComponent> other = util::adopt(new qorvtest::ProbeComponent());
    EXPECT_DEATH(delegate().getPreferredSize(*other), "\\(0 != textField\\)");
    EXPECT_DEATH(delegate().getMinimumSize(*other), "\\(0 != textField\\)");
    EXPECT_DEATH(delegate().getMaximumSize(*other), "\\(0 != textField\\)");
    qorvtest::RecordingGraphics g;
    EXPECT_DEATH(delegate().paint(g, *other), "\\(0 != textField\\)");
}

// Hooks for the shared typed registry tests: MakeField creates the field and FireAction makes it
// notify its action listeners.
struct MakeField {
    static util::Ref<TestField> make() { return util::adopt(new TestField("a", 1)); }
};
struct FireAction {
    static void fire(TextField& field) { field.notifyActionEvent(); }
};
using TextFieldRegistries =
    ::testing::Types<qorvtest::NotifyingRegistry<MakeField, &TextField::addActionListener,
                                                 &TextField::removeActionListener, FireAction>>;

TEST(TextField, TellsWhetherAListenerIsRegistered)
{
    // Needs no toolkit: registering and querying listeners works on a field with no delegate.
    const util::Ref<TextField> field = util::adopt(new TextField("a", 1));
    WidgetListener listener("l", nullptr);
    EXPECT_FALSE(field->isActionListener(&listener));
    field->addActionListener(&listener);
    EXPECT_TRUE(field->isActionListener(&listener));
    field->removeActionListener(&listener);
    EXPECT_FALSE(field->isActionListener(&listener));
}

}

namespace qorvtest {
// Runs the shared ListenerRegistry typed suite on TextField's action listener add and remove
// methods.
INSTANTIATE_TYPED_TEST_SUITE_P(TextField, ListenerRegistry, TextFieldRegistries);
}

namespace {

// A field and a focusable neighbour in a root, driven through the event
// dispatcher as the native view drives it.
struct Window {
    // The root, the field and a focusable neighbour; the neighbour gives focus a place to move
    // when Tab is pressed.
    util::Ref<qorvtest::ProbeContainer> root = util::adopt(new qorvtest::ProbeContainer("root"));
    util::Ref<TestField> field = util::adopt(new TestField("hello", 10));
    util::Ref<qorvtest::ProbeComponent> neighbour = util::adopt(new qorvtest::ProbeComponent("neighbour"));

    Window()
    {
        // No layout, so the bounds set by hand below stay as set.
        root->setLayout(nullptr);
        root->add(field.get(), nullptr);
        root->add(neighbour.get(), nullptr);
        field->setBounds(10, 10, 200, 24);
        neighbour->setBounds(10, 50, 20, 20);
        neighbour->setFocusable(true);
    }
    ui::EventDispatcher& dispatcher() { return *ui::GetEventDispatcher(); }
    // A press carrying the button 1 modifier, then a release with none, at the same root point.
    void click(int x, int y)
    {
        dispatcher().dispatchMouseEvent(*root, ui::MOUSE_EVENT_TYPE_PRESSED, 0.0, ui::EVENT_MODIFIER_BUTTON1,
                                        ui::Point(x, y), 1);
        dispatcher().dispatchMouseEvent(*root, ui::MOUSE_EVENT_TYPE_RELEASED, 0.0, 0, ui::Point(x, y), 1);
    }
    // One stroke as the native view sends it: the press, the typed
    // character when the key has one, the release.
    void stroke(int keyCode, char keyChar, unsigned int modifiers = 0)
    {
        dispatcher().dispatchKeyEvent(*root, ui::KEY_EVENT_TYPE_PRESSED, 0.0, modifiers, keyCode, 0);
        // Keys with no character, such as Delete or the arrows, send no typed event.
        if (0 != keyChar) {
            dispatcher().dispatchKeyEvent(*root, ui::KEY_EVENT_TYPE_TYPED, 0.0, modifiers, keyCode, keyChar);
        }
        dispatcher().dispatchKeyEvent(*root, ui::KEY_EVENT_TYPE_RELEASED, 0.0, modifiers, keyCode, 0);
    }
};

TEST(TextFieldDispatch, APressFocusesTheFieldWhoseKeysThenEditAndAct)
{
    ToolkitScope toolkit;
    Window window;
    focus().setFocusOwner(window.neighbour.get());
    // Root x is the field's left edge 10 plus the delegate's position of character 5, and y 20
    // lies inside the field's 10..34.
    const int x = 10 + delegate().getViewPosition(*window.field, 5);
    window.click(x, 20);
    EXPECT_EQ(window.field.get(), focus().getFocusOwner());
    EXPECT_EQ(5, window.field->getCaretPosition());
    Journal journal;
    WidgetListener listener("field", &journal);
    window.field->addActionListener(&listener);

    window.stroke(KEY_RETURN, '\r');
    EXPECT_EQ(std::vector<std::string>({"field action hello"}), journal.entries) << "one action per stroke";
    // Delete removes the 'o' before the caret, giving "hell" with the caret at 4. 'a' makes
    // "hella" with the caret at 5. Two Shift-Lefts then select "la" at 3..5.
    window.stroke(KEY_DELETE, 0);
    window.stroke(0x00, 'a');
    window.stroke(KEY_LEFT, 0, SHIFT);
    window.stroke(KEY_LEFT, 0, SHIFT);
    EXPECT_STREQ("hella", window.field->getText());
    // Command-X: the press cuts, the typed "x" is no text.
    ui::Clipboard::setText("old");
    window.stroke(KEY_X, 'x', META);
    EXPECT_STREQ("hel", window.field->getText());
    // The press cut the selection, and the typed 'x' with META was not inserted.
    EXPECT_EQ("la", clipboard());
    // Command-C without a selection keeps what the user put on the pasteboard.
    window.stroke(KEY_C, 'c', META);
    EXPECT_EQ("la", clipboard());
    EXPECT_STREQ("hel", window.field->getText());
    window.stroke(KEY_RETURN, '\r');
    // The second action carries the text as it is after the cut.
    EXPECT_EQ(std::vector<std::string>({"field action hello", "field action hel"}), journal.entries);
    // Tab moves the focus on; its typed character never reaches the text.
    window.stroke(48, '\t');
    EXPECT_EQ(window.neighbour.get(), focus().getFocusOwner());
    EXPECT_STREQ("hel", window.field->getText());
    window.field->removeActionListener(&listener);
}

}
